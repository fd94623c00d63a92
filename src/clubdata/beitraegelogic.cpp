/*
 * Holds the fees of all members in a grid and moves them between it and the fee file. OnInitDialog
 * reads the year range, builds the columns and loads the rows; LoadFees may leave fee cells to be
 * filled later, in steps, through m_gridFill. OnApply, SaveFees and the column sort therefore call
 * FinishGridFill first and work on a full grid. A row's item data, not its position, ties it to
 * the fees and stored texts kept aside for it, so sorting may move rows freely and SaveFees can
 * still write them in the filling order.
 */
#include "clubdata/beitraegelogic.h"

#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerlogic.h"
#include "core/dataxmlfile.h"
#include "core/language.h"
#include "core/xmlplains.h"
#include "platform/busywork.h"
#include "platform/inputguard.h"
#include "event/columnsorter.h"
#include "platform/paths.h"
#include "platform/steptimes.h"
#include "platform/ui.h"

#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <utility>

using namespace clubdata;

namespace {

// The euro sign of Windows-1252 and the two blanks that follow it.
constexpr const char* kEuroPrefix = "\x80  ";
constexpr int kHighestAmount = 100;
// Year k of m_years stands in grid column kNameColumns + k, so the first year is column 3.
constexpr int kNameColumns = 3;
// The values of a record whose plain text is not known yet.
std::vector<const XmlItem*> UnknownValues(const XmlItem& task)
{
    std::vector<const XmlItem*> out;
    XmlItem::Position pos = task.GetFirstChildPosition();
    while (pos) {
        const XmlItem* field = task.GetNextChild(pos);
        if (!field->IsCData() && !field->IsComment() && !field->KnownPlainOfValue())
            out.push_back(field);
    }
    return out;
}

} // namespace

CMitgliedsBeitraegeLogic::CMitgliedsBeitraegeLogic(CDatenManagerLogic& owner, Clock clock)
    : m_owner(owner)
    , m_clock(clock ? std::move(clock) : SystemClock())
{
}

CMitgliedsBeitraegeLogic::~CMitgliedsBeitraegeLogic()
{
    // The held work and the waiting steps capture this, so the fill must be gone before the object
    // is.
    CancelGridFill();
}

void CMitgliedsBeitraegeLogic::OnInitDialog()
{
    // m_years and m_yearFields run parallel: index k means the same year in both, and in the
    // columns. Both must stand before BuildGridColumns and FillGridRows use them.
    m_years = FeeYears(m_owner.m_language);
    m_yearFields.clear();
    for (int n : m_years)
        m_yearFields.push_back(FeeYearField(n));
    SetWindowText(PlainTitle());

    m_amountItems.clear();
    for (int n = 0; n <= kHighestAmount; ++n)
        m_amountItems.push_back(kEuroPrefix + std::to_string(n));
    m_amountText = m_amountItems.front();

    m_yearItems.clear();
    for (int n : m_years)
        m_yearItems.push_back(FeeYearText(n));
    // This orders the box's list alone, as text. The columns keep the order of m_years, which is
    // why ApplyFee looks for the year's text and not for a position in the box.
    std::sort(m_yearItems.begin(), m_yearItems.end());
    // The current year is preset even when it lies outside the range; ApplyFee then finds no
    // column and changes nothing.
    m_yearText = m_years.empty() ? std::string() : std::to_string(m_clock().year());

    BuildGridColumns();
    FillGridRows();
}

std::string CMitgliedsBeitraegeLogic::PlainTitle() const
{
    return m_owner.Text(kFeeSection, "DlgText");
}

bool CMitgliedsBeitraegeLogic::IsTitleMarked() const
{
    return m_windowText == PlainTitle() + " *";
}

void CMitgliedsBeitraegeLogic::BuildGridColumns()
{
    CancelGridFill();
    m_grid.DeleteAllItems();
    m_otherYears.clear();
    m_storedFields.clear();
    while (m_grid.GetColumnCount() > 0)
        m_grid.DeleteColumn(0);
    int column = 0;
    m_grid.InsertColumn(column++, m_owner.Text(kCaptionSection, "Nachname"), plat::Align::Left, 150);
    m_grid.InsertColumn(column++, m_owner.Text(kCaptionSection, "Vorname"), plat::Align::Left, 150);
    m_grid.InsertColumn(column++, m_owner.Text(kCaptionSection, "Geburtsdatum"), plat::Align::Left, 100);
    for (int n : m_years)
        m_grid.InsertColumn(column++, FeeYearText(n), plat::Align::Left, 48);
}

int CMitgliedsBeitraegeLogic::AppendRow(const std::string& nachname, const std::string& vorname,
                                        const std::string& gebDat)
{
    const int row = m_grid.InsertItem(m_grid.GetItemCount(), nachname);
    m_grid.SetItemText(row, 1, vorname);
    m_grid.SetItemText(row, 2, gebDat);
    // The numbers rise by one per row and are not reset when the grid is rebuilt, so no two rows
    // share one. They are the keys of m_otherYears and m_storedFields and give SaveFees the
    // filling order.
    m_grid.SetItemData(row, m_nextRow++);
    return row;
}

void CMitgliedsBeitraegeLogic::FillGridRows()
{
    const std::string path = m_owner.BuildDataFilePath(kFeeFile);
    if (path.empty())
        return;
    const plat::ReportList& members = m_owner.m_list;
    // The members in the member file's order, the order the fee file keeps.
    const std::vector<int> order = m_owner.RowsInFileOrder();
    auto appendMember = [&](std::size_t j) {
        const int row = order[j];
        AppendRow(members.GetItemText(row, colNachname), members.GetItemText(row, colVorname),
                  members.GetItemText(row, colGebDat));
    };
    if (plat::fileExists(path)) {
        LoadFees();
        // Records and members are matched by position alone: with 5 records and 7 members, the
        // last two members in file order are appended without fees.
        for (int j = m_grid.GetItemCount(); j < m_owner.m_memberCount && j < members.GetItemCount(); ++j)
            appendMember(static_cast<std::size_t>(j));
    } else {
        for (std::size_t j = 0; j < order.size(); ++j)
            appendMember(j);
    }
}

bool CMitgliedsBeitraegeLogic::LoadFees()
{
    const std::string path = m_owner.BuildDataFilePath(kFeeFile);
    if (path.empty())
        return false;
    CancelGridFill();
    const plat::WaitCursor waiting;
    const CStringCipher& cipher = m_owner.m_cipher;
    // With a window the names come first and the fees follow while it waits.
    const bool steps = m_window && m_owner.m_owner;
    // An empty function makes every value wanted, so without steps the whole file is deciphered
    // before the first row is added.
    const std::function<bool(const XmlItem&)> now = steps ? IsFeeNameField : std::function<bool(const XmlItem&)>();
    // Opened from the tree, the file is the one the synchronisation just left.
    std::shared_ptr<DataXmlFile> read = std::exchange(m_owner.m_syncedFees, nullptr);
    // The synchronised file was taken out of the owner, so it serves one load; the next one reads
    // from disk unless the owner has been given another.
    if (read) {
        DecipherWhilePainting(*read, read->Values(now), cipher);
    } else {
        read = std::make_shared<DataXmlFile>(kRootName, "");
        if (!LoadDeciphered(*read, path, cipher, now) || !read->RootElementRead())
            return true;
    }
    auto fill = std::make_shared<RowsToFill>();
    for (const XmlItem* task = read->m_root.GetItemConst(kRecordName); task; task = task->GetNextSibling()) {
        const int row = AppendRow(task->GetItemPlain(kFeeNachname, cipher), task->GetItemPlain(kFeeVorname, cipher),
                                  task->GetItemPlain(kFeeGebDatum, cipher));
        std::vector<const XmlItem*> unknown = UnknownValues(*task);
        if (unknown.empty())
            FillRowFees(row, *task);
        else
            fill->Add(m_grid.GetItemData(row), row, task, std::move(unknown));
    }
    if (fill->rows.empty())
        return true;
    // The fill now owns the file, because its tasks and values are pointers into that tree.
    fill->file = std::move(read);
    m_gridFill = fill;
    if (!steps) {
        FinishGridFill();
        return true;
    }
    // The callbacks hold the fill weakly: once it is cancelled or replaced, or this object is
    // destroyed, the pointer has expired and they leave the object alone.
    const std::weak_ptr<RowsToFill> alive = fill;
    plat::holdUntilInput(m_window, [this, alive] {
        if (!alive.expired())
            FinishGridFill();
    });
    m_owner.StepWhileWaiting([this, alive] { return !alive.expired() && StepGridFill(); });
    return true;
}

void CMitgliedsBeitraegeLogic::FillRowFees(int row, const XmlItem& task)
{
    const CStringCipher& cipher = m_owner.m_cipher;
    for (std::size_t k = 0; k < m_yearFields.size(); ++k)
        m_grid.SetItemText(row, kNameColumns + static_cast<int>(k), task.GetItemPlain(m_yearFields[k], cipher));
    // The fee history before and after the range stays with the row.
    auto& kept = m_otherYears[m_grid.GetItemData(row)];
    kept.clear();
    xmlplains::KeepFields(task, m_storedFields[m_grid.GetItemData(row)]);
    XmlItem::Position pos = task.GetFirstChildPosition();
    while (pos) {
        const XmlItem* field = task.GetNextChild(pos);
        const std::string& name = field->GetName();
        if (!name.starts_with(kFeeYearPrefix))
            continue;
        if (std::find(m_yearFields.begin(), m_yearFields.end(), name) == m_yearFields.end())
            kept.emplace_back(name, field->DecipheredValue(cipher));
    }
}

bool CMitgliedsBeitraegeLogic::StepGridFill()
{
    const std::shared_ptr<RowsToFill> fill = m_gridFill;
    if (!fill)
        return false;
    if (fill->Step(m_grid, m_owner.m_cipher, [this](int row, const XmlItem& task) { FillRowFees(row, task); }))
        return true;
    if (m_gridFill == fill)
        CancelGridFill();
    return false;
}

bool CMitgliedsBeitraegeLogic::FinishGridFill()
{
    const std::shared_ptr<RowsToFill> fill = m_gridFill;
    if (!fill)
        return false;
    const plat::WaitCursor waiting;
    // With every value known, no row can stop the loop in RowsToFill::Step, so the single call
    // below fills all that are left.
    fill->DecipherRest(m_owner.m_cipher);
    StepGridFill();
    return true;
}

void CMitgliedsBeitraegeLogic::CancelGridFill()
{
    if (!m_gridFill)
        return;
    m_gridFill.reset();
    if (m_window)
        plat::releaseHeldWork(m_window);
}

void CMitgliedsBeitraegeLogic::ApplyFee(int row)
{
    // The year is matched as text against the columns: with years 10 to 15 and the text "2012", k
    // is 2 and the column is 5. Text that names no year of the range leaves the row as it is.
    int column = -1;
    for (std::size_t k = 0; k < m_years.size() && column < 0; ++k)
        if (FeeYearText(m_years[k]) == m_yearText)
            column = kNameColumns + static_cast<int>(k);
    if (column < 0)
        return;
    std::string amount = m_amountText;
    // The sign is added only where it is missing: "25" and the list entry for 25 both end as the
    // euro sign, two blanks and "25.-". An empty box clears the cell.
    if (!amount.empty()) {
        if (amount.find('\x80') == std::string::npos)
            amount = kEuroPrefix + amount;
        amount += ".-";
    }
    m_grid.SetItemText(row, column, amount);
}

void CMitgliedsBeitraegeLogic::OnApply()
{
    // Fees still to come from the file would otherwise overwrite the amounts entered below.
    FinishGridFill();
    if (m_grid.GetFirstSelected() != -1 && m_grid.GetSelectionMark() != -1) {
        for (int row = 0; row < m_grid.GetItemCount(); ++row)
            if (m_grid.IsSelected(row))
                ApplyFee(row);
    } else {
        plat::messageBox(m_owner.Message(78), m_owner.Text(lang::kCaptionSection, "Titel_Information"),
                         plat::MB_OK | plat::MB_ICONEXCLAMATION, m_window);
    }
    SetWindowText(PlainTitle() + " *");
}

bool CMitgliedsBeitraegeLogic::SaveFees()
{
    // Cells not yet filled would be saved as empty, and the years outside the range would still be
    // missing from m_otherYears.
    FinishGridFill();
    const std::string path = m_owner.BuildDataFileWritePath(kFeeFile);
    if (path.empty())
        return false;
    const plat::WaitCursor waiting;
    DataXmlFile document(kRootName);
    document.SetDeclaration(kDeclaration);
    xmlplains::EncipheredFields fields(m_owner.m_cipher);
    // The rows in the order the grid was filled, however it is sorted now:
    // the n-th record of a name stays with the n-th member of it in the
    // member file.
    std::vector<int> order(static_cast<std::size_t>(m_grid.GetItemCount()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return m_grid.GetItemData(a) < m_grid.GetItemData(b); });
    std::vector<XmlItem*> tasks;
    for (int row : order) {
        XmlItem* task = document.AddItem(kRecordName, "");
        tasks.push_back(task);
        // The stored text of a field goes along with its value, so that an unchanged value can
        // keep it. Rows appended from the member list have none until their first save.
        const auto stored = m_storedFields.find(m_grid.GetItemData(row));
        auto add = [&](const std::string& name, const std::string& value) {
            fields.Add(*task, name, value,
                       stored != m_storedFields.end() ? xmlplains::FindField(stored->second, name) : nullptr);
        };
        add(kFeeNachname, m_grid.GetItemText(row, 0));
        add(kFeeVorname, m_grid.GetItemText(row, 1));
        add(kFeeGebDatum, m_grid.GetItemText(row, 2));
        // The years by their names, so that the history outside the range
        // stands in order with the years the grid shows.
        std::map<std::string, std::string> years;
        if (const auto it = m_otherYears.find(m_grid.GetItemData(row)); it != m_otherYears.end())
            for (const auto& [name, value] : it->second)
                years[name] = value;
        // The grid is entered last, so its cell wins over a kept value of the same name. Blank
        // cells are entered too, so every year of the range is handed on.
        for (std::size_t k = 0; k < m_yearFields.size(); ++k)
            years[m_yearFields[k]] = m_grid.GetItemText(row, kNameColumns + static_cast<int>(k));
        for (const auto& [name, value] : years)
            add(name, value);
    }
    plat::markStep("document built", kFeeFile);
    if (const plat::WriteResult written = m_owner.SaveDataFile(document, fields, path); !written) {
        plat::messageBox(m_owner.SaveFailureText(kManagerSection, "Speichern_fehlgeschlagen", written.failure),
                         m_owner.Text(lang::kCaptionSection, "Titel_Fehler"), plat::MB_OK | plat::MB_ICONERROR,
                         m_window);
        return false;
    }
    // Every row now stands in the file as written.
    for (std::size_t i = 0; i < order.size(); ++i)
        xmlplains::KeepFields(*tasks[i], m_storedFields[m_grid.GetItemData(order[i])]);
    SetWindowText(PlainTitle());
    return true;
}

bool CMitgliedsBeitraegeLogic::ConfirmSaveFees()
{
    if (!IsTitleMarked())
        return true;
    const int answer = plat::messageBox(m_owner.Message(77), m_owner.Text(lang::kCaptionSection, "Titel_Information"),
                                        plat::MB_YESNO | plat::MB_ICONQUESTION, m_window);
    // After a No the mark goes while the cells keep the entered amounts; after a failed save the
    // mark stays, and the question comes again at the next attempt to close.
    if (answer == plat::IDYES && !SaveFees())
        return false;
    SetWindowText(PlainTitle());
    return true;
}

void CMitgliedsBeitraegeLogic::OnGridColumnClick(int column)
{
    FinishGridFill();
    // The fee grid shares the main list's direction memory column by column.
    const bool ascending = m_owner.IsSortDescending(column);
    // The direction alternates: a column remembered as descending is sorted ascending now and
    // remembered as false, so the next click sorts it descending and remembers true.
    CColumnSorter sorter(m_grid, column, false);
    sorter.Sort(ascending);
    m_owner.SetSortDescending(column, !ascending);
}

std::string CMitgliedsBeitraegeLogic::BuildTooltipHtml() const
{
    return CDatenManagerLogic::BuildTooltipTable(m_grid, m_hotRow);
}
