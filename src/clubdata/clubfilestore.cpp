// Loading and saving the club and member lists of the manager.
#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerlogic.h"

#include "core/dataxmlfile.h"
#include "core/language.h"
#include "core/xmlplains.h"
#include "platform/busywork.h"
#include "platform/idlestep.h"
#include "platform/inputguard.h"
#include "platform/paths.h"
#include "platform/steptimes.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <set>
#include <unordered_map>

using namespace clubdata;

namespace {

// Measured with size(), so in bytes: a path of 260 bytes still passes CheckedDataPath and one of
// 261 is refused.
constexpr std::size_t kLongestPath = 260;

// Member columns that neither the honours' due dates nor the reminders
// read: a full list fills them after its first box.
constexpr std::array<bool, kFixedMemberColumns> kListedLater = {
    false, false, false, false, true,  true,  true, false, true, false,
    true,  false, false, false, true,  true,  true, true,  true, true};

// A name that is no fixed member column, such as an honour's caption, gives false. ReadFullList
// negates this answer, so those fields are deciphered in the first pass along with the names and
// dates.
bool ListedLater(const XmlItem& field)
{
    // The flags are matched to kMemberColumns by index: the true at index 4 defers
    // kMemberColumns[4].field. Moving or adding a column means moving its flag as well.
    for (int c = 0; c < kFixedMemberColumns; ++c)
        if (kListedLater[static_cast<std::size_t>(c)] && field.GetName() == kMemberColumns[c].field)
            return true;
    return false;
}

// The fields of the cells a full member list fills later.
std::vector<const XmlItem*> FieldsListedLater(const XmlItem& task)
{
    // The pointers lead into the record's own nodes, so they are good only while the document
    // lives. A field that the record lacks is left out.
    std::vector<const XmlItem*> out;
    for (int c = 0; c < kFixedMemberColumns; ++c)
        if (kListedLater[static_cast<std::size_t>(c)])
            if (const XmlItem* field = task.GetItem(kMemberColumns[c].field))
                out.push_back(field);
    return out;
}

} // namespace

// --- Row records

CDatenManagerLogic::RowRecord* CDatenManagerLogic::RecordOf(int row)
{
    // The key is the row's item data, not its index, so a row keeps its record when other rows
    // come or go. Null means that no record was made for this row.
    const auto it = m_records.find(m_list.GetItemData(row));
    return it == m_records.end() ? nullptr : &it->second;
}

// Finds the row's record or makes one under the next number. Numbers only count up here, so the id
// of a deleted row does not come to point at a newer record.
CDatenManagerLogic::RowRecord& CDatenManagerLogic::MakeRecord(int row)
{
    if (RowRecord* record = RecordOf(row))
        return *record;
    const std::intptr_t id = m_nextRecord++;
    m_list.SetItemData(row, id);
    return m_records[id];
}

// Deleting a row does not touch m_records. This collects the ids the rows still carry and erases
// the rest, and LoadDataFile runs it before it reads.
void CDatenManagerLogic::ForgetUnusedRecords()
{
    std::set<std::intptr_t> used;
    for (int r = 0; r < m_list.GetItemCount(); ++r)
        used.insert(m_list.GetItemData(r));
    std::erase_if(m_records, [&used](const auto& entry) { return !used.count(entry.first); });
}

// The first entry of that name wins. The pointer leads into hiddenFields, so it must be used or
// copied before anything is added to that vector.
const std::string* CDatenManagerLogic::HiddenValue(const RowRecord* record, const std::string& name) const
{
    if (!record)
        return nullptr;
    for (const auto& [field, value] : record->hiddenFields)
        if (field == name)
            return &value;
    return nullptr;
}

// Saving passes the result to EncipheredFields::Add next to the new text. A row without a record
// simply has no stored field to offer.
const xmlplains::StoredField* CDatenManagerLogic::StoredField(const RowRecord* record, std::string_view name)
{
    return record ? xmlplains::FindField(record->storedFields, name) : nullptr;
}

bool CDatenManagerLogic::SameTexts(const Identity& a, const Identity& b)
{
    return a.nachname == b.nachname && a.vorname == b.vorname && a.gebDat == b.gebDat;
}

// Reads the cells as they are now. TakeLoadedIdentities calls this before the deferred cells are
// filled, so none of these three columns may be set to true in kListedLater.
CDatenManagerLogic::Identity CDatenManagerLogic::CurrentIdentity(int row) const
{
    return {m_list.GetItemText(row, colNachname), m_list.GetItemText(row, colVorname),
            m_list.GetItemText(row, colGebDat)};
}

// Gives row numbers ordered by their place in the last loaded or saved file. With places 2, none
// and 0 for rows 0, 1 and 2 the result is 2, 0, 1.
std::vector<int> CDatenManagerLogic::RowsInFileOrder()
{
    std::vector<std::pair<int, int>> placed; // place in the file, row
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const RowRecord* record = RecordOf(row);
        // A row without a record or with a negative place gets the largest int, which puts it
        // after every row that has a place in the file.
        placed.emplace_back(record && record->filePlace >= 0 ? record->filePlace : std::numeric_limits<int>::max(), row);
    }
    // The sort has to be stable: rows without a place all compare equal and must keep their order
    // in the list.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> rows;
    for (const auto& [place, row] : placed)
        rows.push_back(row);
    return rows;
}

// --- Paths and messages

std::string CDatenManagerLogic::CheckedDataPath(std::string path)
{
    // An empty result means that the user has already been told, so callers just stop without
    // another message.
    if (path.size() > kLongestPath) {
        ShowError(Message(24) + "\n" + path + "\n" + Message(32) + "\n" + Message(20) + "\n" + Message(22));
        return {};
    }
    return path;
}

std::string CDatenManagerLogic::BuildDataFilePath(const std::string& fileName)
{
    return CheckedDataPath(plat::programFileToRead(DataFileRel(fileName)));
}

// Reading and writing resolve the file name through different platform calls, so a path from one
// must not stand in for the other.
std::string CDatenManagerLogic::BuildDataFileWritePath(const std::string& fileName)
{
    return CheckedDataPath(plat::programFileToWrite(DataFileRel(fileName)));
}

plat::WriteResult CDatenManagerLogic::SaveDataFile(DataXmlFile& document, xmlplains::EncipheredFields& fields,
                                                   const std::string& path,
                                                   std::function<plat::WriteResult(std::string_view bytes)> beforeWrite)
{
    // The folder comes first. If it cannot be made ready, the failure goes back before beforeWrite
    // is ever handed on, so no rename note is written either.
    if (const plat::WriteFailure unmade = PrepareDataFolder(kDataFolder); unmade.failed())
        return {false, unmade};
    return SaveEnciphered(document, fields, path, std::move(beforeWrite));
}

void CDatenManagerLogic::ShowError(const std::string& text)
{
    ShowMessage(text, "Titel_Fehler", plat::MB_OK | plat::MB_ICONERROR);
}

void CDatenManagerLogic::ReportUnreadable(const std::string& path)
{
    // Raised before the box opens, so code that runs while the box is up already sees the failed
    // load.
    m_lastLoadFailed = true;
    ShowError(Text(kManagerSection, "Datei_nicht_lesbar") + "\n" + path);
}

// --- Loading

void CDatenManagerLogic::LoadDataFile()
{
    // Starts each attempt with a clear flag; ReportUnreadable raises it again. A file that does
    // not exist yet leaves it false.
    m_lastLoadFailed = false;
    std::string path;
    if (m_loadMembers) {
        path = BuildDataFilePath(kMemberFile);
        if (path.empty())
            return;
    }
    const bool clubFile = m_loadClubs;
    // If both load flags are set, the club path replaces the member path. The local copy is needed
    // later because a club search clears m_loadClubs.
    if (clubFile) {
        path = BuildDataFilePath(kClubFile);
        if (path.empty())
            return;
    }
    if (!HasWindow() || path.empty())
        return;

    // A folder under the file's name does not count as a missing file. It goes on to the open
    // below instead of passing for an empty list.
    if (!plat::fileExists(path) && !plat::folderExists(path)) {
        // A file not made yet is an empty list, and the whole of it: the first
        // save creates it. A search in it finds nothing to show.
        const bool whole = clubFile ? !(m_searchVereinsname || m_searchNachname || m_searchBezirk || m_searchLand)
                                    : !m_searchMember;
        if (whole)
            (clubFile ? m_clubListLoaded : m_memberListLoaded) = true;
        return;
    }

    ForgetUnusedRecords();
    DataXmlFile file(kRootName, "");
    // This object only tests that the file opens. ReadDataFile gets the path, and its readers load
    // documents of their own.
    if (!file.Open(path, CXmlFile::modeRead, true)) {
        ReportUnreadable(path);
        return;
    }
    ReadDataFile(path, clubFile);
    file.Close();
}

// Picks the reader from the search flags. The result is 0 without a window and otherwise 1, even
// if the file could not be read; m_lastLoadFailed tells that.
int CDatenManagerLogic::ReadDataFile(const std::string& path, bool clubFile)
{
    if (!HasWindow())
        return 0;
    // A search reads the file it was made for: a club search flag left from
    // an earlier search never runs over the member file.
    if (clubFile) {
        using Reader = int (CDatenManagerLogic::*)(const std::string&, std::string);
        // SearchClubs sets exactly one of these flags. The loop does not stop at the first hit,
        // and each reader empties the list before it fills it, so with two flags only the later
        // reader's rows would remain.
        const std::pair<bool CDatenManagerFlags::*, Reader> searches[] = {
            {&CDatenManagerFlags::m_searchVereinsname, &CDatenManagerLogic::ReadClubsByVereinsname},
            {&CDatenManagerFlags::m_searchNachname, &CDatenManagerLogic::ReadClubsByNachname},
            {&CDatenManagerFlags::m_searchBezirk, &CDatenManagerLogic::ReadClubsByBezirk},
            {&CDatenManagerFlags::m_searchLand, &CDatenManagerLogic::ReadClubsByLand},
        };
        bool searched = false;
        for (const auto& [flag, reader] : searches) {
            if (!(this->*flag))
                continue;
            (this->*reader)(path, m_searchText);
            // The list now holds a selection, so it must not count as the loaded club list.
            m_loadClubs = m_clubListLoaded = false;
            searched = true;
        }
        if (!searched)
            ReadFullList(path, true);
    } else if (m_searchMember) {
        ReadMembersByNachname(path, m_searchText);
    } else {
        ReadFullList(path, false);
    }
    return 1;
}

// Deciphers what the rows need first, appends them, settles the members' identities and leaves the
// remaining cells to the list fill. For members it can therefore return while deferred cells are
// still blank, whereas club rows are complete at once.
bool CDatenManagerLogic::ReadFullList(const std::string& path, bool clubFile)
{
    bool loaded = false;
    bool dueDateFilled = false;
    {
        // The boxes below come after the wait.
        const plat::WaitCursor waiting;
        // On the heap because ownership moves to the fill below: the fill holds pointers to the
        // record nodes, and these must outlive this function.
        auto file = std::make_unique<DataXmlFile>(kRootName, "");
        auto fill = std::make_shared<RowsToFill>();
        loaded = LoadWholeFile(*file, path, m_cipher,
                               [clubFile](const XmlItem& field) { return clubFile || !ListedLater(field); });
        for (const XmlItem* task = loaded ? file->m_root.GetItemConst(kRecordName) : nullptr; task;
             task = task->GetNextSibling()) {
            if (clubFile) {
                AppendClubRow(*task);
            } else {
                m_memberCount = m_list.GetItemCount() + 1;
                // The call has to stand left of the ||. The other way round, the first filled due
                // date would short-circuit it and no further rows would be appended.
                dueDateFilled = AppendMemberRow(*task, true) || dueDateFilled;
                const int row = m_list.GetItemCount() - 1;
                // AppendMemberRow has already made the record, so the item data passed here is the
                // id that identifies the row, next to its present index.
                fill->Add(m_list.GetItemData(row), row, task, FieldsListedLater(*task));
            }
        }
        if (loaded && !clubFile) {
            TakeLoadedIdentities(path);
            // The document must be in the fill before it starts, because without an owner window
            // StartListFill finishes it on the spot.
            fill->file = std::move(file);
            StartListFill(std::move(fill));
        }
    }
    if (!loaded) {
        ReportUnreadable(path);
        return false;
    }
    if (!clubFile)
        StartFeeReadAhead();
    if (clubFile) {
        m_clubListLoaded = true;
        ShowMessage(Message(74), "Titel_Information", plat::MB_OK | plat::MB_ICONINFORMATION);
        return true;
    }
    m_memberListLoaded = true;
    // Computed due dates are in the list but not in the file, so the list counts as changed right
    // after loading.
    if (dueDateFilled)
        MarkUnsaved();
    ShowDueOfficialsHonours();
    ShowDueHonours();
    ShowDueJubilees();
    ShowMessage(Message(75), "Titel_Information", plat::MB_OK | plat::MB_ICONINFORMATION);
    return true;
}

void CDatenManagerLogic::AppendClubRow(const XmlItem& task)
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), task.GetItemPlain(kClubColumns[0].field, m_cipher));
    for (int c = 1; c < kClubColumnCount; ++c)
        m_list.SetItemText(row, c, task.GetItemPlain(kClubColumns[c].field, m_cipher));
    // Keeps the fields as the file holds them, so that the next save can pass each one along with
    // the cell's text.
    xmlplains::KeepFields(task, MakeRecord(row).storedFields);
}

// With later set, the cells marked in kListedLater stay blank until StepListFill writes them. The
// result is true if at least one applicable honour had no stored value and was given its due date.
bool CDatenManagerLogic::AppendMemberRow(const XmlItem& task, bool later)
{
    std::vector<std::string> cells;
    std::set<std::string> shown;
    for (int c = 0; c < kFixedMemberColumns; ++c) {
        const char* field = kMemberColumns[c].field;
        cells.push_back(later && kListedLater[static_cast<std::size_t>(c)] ? std::string()
                                                                            : task.GetItemPlain(field, m_cipher));
        // Collects every name that has a column, so the loop at the end can tell which fields are
        // left over.
        shown.insert(field);
    }
    const int row = m_list.InsertItem(m_list.GetItemCount(), cells[0]);
    for (int c = 1; c < kFixedMemberColumns; ++c)
        m_list.SetItemText(row, c, cells[c]);

    RowRecord& record = MakeRecord(row);
    xmlplains::KeepFields(task, record.storedFields);
    const MemberDates dates{cells[colAusschussmitglied], cells[colEintritt], cells[colAustritt],
                            cells[colWiedereintritt], cells[colGebDat]};
    bool filled = false;
    // Runs on for every honour, applicable or not. The order must match HonourColumns, since
    // saving pairs honours[k] with column kFixedMemberColumns + k; skipping one would shift all
    // later values to the wrong caption.
    int column = kFixedMemberColumns;
    for (HonourGroup group : kHonourGroups) {
        for (int i = 0; i < HonourCount(m_language, group); ++i) {
            const std::string caption = HonourCaption(m_language, group, i);
            const std::string stored = caption.empty() ? std::string() : task.GetItemPlain(caption, m_cipher);
            std::string base, cell;
            // HonourApplies also sets base, from which the due date is computed. Three outcomes
            // follow: not applicable leaves the cell empty and hides a stored value, a stored
            // value is shown as it is, and a missing one is computed.
            if (!HonourApplies(group, dates, base)) {
                // Not shown, but kept with the row and written back.
                if (!stored.empty() && !HiddenValue(&record, caption))
                    record.hiddenFields.emplace_back(caption, stored);
            } else if (!stored.empty()) {
                cell = stored;
            } else {
                cell = DueDate(base, caption);
                filled = true;
            }
            if (!caption.empty())
                shown.insert(caption);
            m_list.SetItemText(row, column++, cell);
        }
    }

    // Fields stored under captions the language file no longer has.
    XmlItem::Position pos = task.GetFirstChildPosition();
    while (pos) {
        const XmlItem* field = task.GetNextChild(pos);
        // What passes this test is a real field without a column. It goes to hiddenFields so that
        // SaveMembersFile writes it back.
        if (field->IsCData() || field->IsComment() || shown.count(field->GetName()))
            continue;
        const std::string& value = field->DecipheredValue(m_cipher);
        if (!value.empty())
            record.hiddenFields.emplace_back(field->GetName(), value);
    }

    return filled;
}

void CDatenManagerLogic::TakeLoadedIdentities(const std::string& path)
{
    // A new run, or a list read anew after its fees were brought along:
    // only a note left by an unfinished save says otherwise.
    m_damagedNote.clear();
    const std::string note = plat::programFileToRead(DataFileRel(kRenameNote));
    // Saved rows in memory come from a save in this run and take precedence over the note. The
    // checksum is of the file's bytes on disk, because the note tells its blocks of names apart by
    // the member file's checksum.
    if (m_savedRows.empty() && plat::entryKind(note) != plat::EntryKind::Missing)
        if (const std::optional<std::string> bytes = plat::readFile(path, plat::FileKind::ClubData))
            ReadRenameNote(plat::contentChecksum(*bytes));
    // As saved, while the fee file has not followed the save; otherwise each
    // row is the member it names, namesakes in row order.
    std::unordered_map<std::string, int> namesakes;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        RowRecord& record = MakeRecord(row);
        // The rows were appended in file order, so the index is the place in the file.
        record.filePlace = row;
        const Identity current = CurrentIdentity(row);
        const SavedRow* saved = static_cast<std::size_t>(row) < m_savedRows.size()
                                    ? &m_savedRows[static_cast<std::size_t>(row)]
                                    : nullptr;
        // Both place and texts must agree. If a member was renamed from A to B and saved, the file
        // reads B, the saved texts read B, and the identity taken over is still A, under which the
        // fee file knows the member.
        if (saved && SameTexts(saved->saved, current)) {
            record.hasIdentity = saved->hasIdentity;
            record.identity = saved->identity;
            record.namesake = saved->namesake;
        } else {
            record.hasIdentity = true;
            record.identity = current;
            // Counts up per key: three rows with the same key get 0, 1 and 2, and the map ends at
            // 3, the number of records that m_heldRecords then keeps for that name.
            record.namesake = namesakes[MemberKey(current, false)]++;
        }
    }
    // The records under each name that belong to members; a saved list's
    // are still those of the last synchronisation.
    if (m_savedRows.empty())
        m_heldRecords = std::map<std::string, int>(namesakes.begin(), namesakes.end());
}

// --- The rest of a member list, while the window waits

void CDatenManagerLogic::StartListFill(std::shared_ptr<RowsToFill> fill)
{
    // An older fill refers to rows of the previous list and must be gone before the new one is
    // set.
    CancelListFill();
    m_listFill = std::move(fill);
    if (!m_owner) {
        FinishListFill();
        return;
    }
    // The callback may outlive this object. It holds only a weak pointer to m_alive, so once that
    // has expired the call does nothing.
    plat::holdUntilInput(m_owner, [this, alive = std::weak_ptr<int>(m_alive)] {
        if (!alive.expired())
            FinishListFill();
    });
    ScheduleIdleWork();
}

// Drops the fill without writing the cells still open. StepListFill also comes here after the last
// step, to release the work held for the window.
void CDatenManagerLogic::CancelListFill()
{
    if (!m_listFill)
        return;
    m_listFill.reset();
    if (m_owner)
        plat::releaseHeldWork(m_owner);
}

bool CDatenManagerLogic::StepListFill()
{
    // The local copy keeps the fill and its document alive through the step, even if m_listFill is
    // reset or replaced meanwhile.
    const std::shared_ptr<RowsToFill> fill = m_listFill;
    if (!fill)
        return false;
    const bool more = fill->Step(m_list, m_cipher, [this](int row, const XmlItem& task) {
        for (int c = 0; c < kFixedMemberColumns; ++c)
            if (kListedLater[static_cast<std::size_t>(c)])
                m_list.SetItemText(row, c, task.GetItemPlain(kMemberColumns[c].field, m_cipher));
        // AppendMemberRow kept the fields once already, before the deferred ones were deciphered;
        // this takes them again now that they are.
        xmlplains::KeepFields(task, MakeRecord(row).storedFields);
    });
    if (more)
        return true;
    // Only the fill that was stepped may be ended here. One started in the meantime has to go on.
    if (m_listFill == fill)
        CancelListFill();
    return false;
}

// Deciphers whatever is still open and then writes it into the rows. Both saves call this first,
// since they read the cells and would store a blank that was merely not filled yet. The result
// tells whether a fill was pending.
bool CDatenManagerLogic::FinishListFill()
{
    const std::shared_ptr<RowsToFill> fill = m_listFill;
    if (!fill)
        return false;
    const plat::WaitCursor waiting;
    fill->DecipherRest(m_cipher);
    StepListFill();
    return true;
}

void CDatenManagerLogic::ScheduleIdleWork()
{
    // At most one step is posted at a time, however often this is called, and none if no work is
    // left.
    if (!m_owner || m_idleStepPosted || (!m_listFill && !m_feeReadAhead && !m_windowSteps))
        return;
    m_idleStepPosted = true;
    plat::postIdleStep(m_owner, [this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.expired())
            return;
        // Cleared before any branch, because both the timer and the call at the end post anew and
        // would otherwise be turned away.
        m_idleStepPosted = false;
        // Not while a command waits for its own work: that needs the cores.
        if (plat::workRunning()) {
            // Looks again after 20 ms instead of posting at once, which would keep the event loop
            // spinning while the command works.
            QTimer::singleShot(20, m_owner, [this, alive] {
                if (!alive.expired())
                    ScheduleIdleWork();
            });
            return;
        }
        // One piece of work per posting, in this order: the window's own steps, the list fill,
        // then reading ahead the fees. A later kind waits until the earlier ones are done.
        if (m_windowSteps) {
            // The step may end itself: it runs from a copy.
            const std::function<bool()> step = m_windowSteps;
            if (!step())
                m_windowSteps = nullptr;
        } else if (m_listFill) {
            StepListFill();
        } else {
            StepFeeReadAhead();
        }
        ScheduleIdleWork();
    });
}

void CDatenManagerLogic::StepWhileWaiting(std::function<bool()> step)
{
    // Replaces any earlier step. The function is called again and again until it returns false.
    m_windowSteps = std::move(step);
    ScheduleIdleWork();
}

// --- Saving

bool CDatenManagerLogic::SaveListFile(DataXmlFile& document, xmlplains::EncipheredFields& fields,
                                      const std::vector<XmlItem*>& tasks, const char* fileName,
                                      std::function<plat::WriteResult(std::string_view bytes)> beforeWrite)
{
    const std::string path = BuildDataFileWritePath(fileName);
    if (path.empty())
        return false;
    if (const plat::WriteResult written = SaveDataFile(document, fields, path, std::move(beforeWrite)); !written) {
        ShowError(SaveFailureText(kManagerSection, "Speichern_fehlgeschlagen", written.failure));
        return false;
    }
    // Only after a successful write do the rows take over the new document's fields. tasks[row]
    // must belong to list row row, so the list may not be reordered between building the document
    // and this point.
    for (int row = 0; row < m_list.GetItemCount() && row < static_cast<int>(tasks.size()); ++row)
        xmlplains::KeepFields(*tasks[static_cast<std::size_t>(row)], MakeRecord(row).storedFields);
    return true;
}

bool CDatenManagerLogic::SaveMembersFile()
{
    FinishListFill();
    // Checked before anything is built, so a refused save leaves both files and the note
    // untouched.
    if (RefusedForDamagedNote())
        return false;
    // From the press on: building the document is itself work.
    const plat::WaitCursor waiting;
    m_memberCount = m_list.GetItemCount();
    DataXmlFile document(kRootName);
    document.SetDeclaration(kDeclaration);
    xmlplains::EncipheredFields fields(m_cipher);
    std::vector<XmlItem*> tasks;
    const auto honours = HonourColumns(m_language);
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        XmlItem* task = document.AddItem(kRecordName, "");
        tasks.push_back(task);
        const RowRecord* record = RecordOf(row);
        std::set<std::string> written;
        // One field per name: a second column of the same caption shares the first one's field.
        auto add = [&](const std::string& name, const std::string& value) {
            if (!name.empty() && written.insert(name).second)
                fields.Add(*task, name, value, StoredField(record, name));
        };
        for (int c = 0; c < kFixedMemberColumns; ++c)
            add(kMemberColumns[c].field, m_list.GetItemText(row, c));
        for (std::size_t k = 0; k < honours.size(); ++k) {
            std::string value = m_list.GetItemText(row, kFixedMemberColumns + static_cast<int>(k));
            // An honour that does not apply has an empty cell, but its stored value waits in
            // hiddenFields. It must be fetched here: add would write the empty text and claim the
            // name, and the loop over hiddenFields below would then come too late.
            if (const std::string* hidden = value.empty() ? HiddenValue(record, honours[k].caption) : nullptr)
                value = *hidden;
            add(honours[k].caption, value);
        }
        // Last, so that a name already written from a column is not written twice; what remains
        // are fields without a column.
        if (record)
            for (const auto& [name, value] : record->hiddenFields)
                add(name, value);
    }
    plat::markStep("document built", kMemberFile);

    // The member file will hold the current names, in the list's order;
    // until the fee file is brought along, a reload must find each member's
    // fees as the fee file knows them.
    std::vector<SavedRow> savedRows;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const RowRecord* record = RecordOf(row);
        SavedRow& saved = savedRows.emplace_back();
        saved.saved = CurrentIdentity(row);
        if (record && record->hasIdentity) {
            saved.hasIdentity = true;
            // The name in the fee file, not the one in the cells. Several saves in a row thus
            // still lead back to the same fee record.
            saved.identity = record->identity;
            saved.namesake = record->namesake;
        }
    }
    // So must a new run, whether this write or the fee file's is the last
    // to happen: the note names the member file as it stands and as it will.
    std::string lines = m_savedRows.empty() ? std::string() : RenameNoteLines(m_savedRows);
    if (!lines.empty())
        lines = "Mitglieder=" + m_savedChecksum + "\n" + lines;
    const std::string newLines = RenameNoteLines(savedRows);
    // A note that stands may be for the fee file that does not read now: its
    // load could not take it, and the member file must not move away from it.
    const bool noteNeeded = !lines.empty() || !newLines.empty();
    plat::WriteFailure feesUnread;
    std::optional<std::string> fees;
    // The fee file is also tried when no note is needed but one stands. If it cannot be read,
    // feesUnread makes beforeWrite refuse the save.
    if (noteNeeded || plat::entryKind(plat::programFileToRead(DataFileRel(kRenameNote))) != plat::EntryKind::Missing)
        fees = FeeFileChecksum(&feesUnread);
    if (!noteNeeded)
        fees.reset();
    std::string checksum;
    auto beforeWrite = [&](std::string_view bytes) {
        // Taken from the very bytes about to be written, which exist only now that the document is
        // finished.
        checksum = plat::contentChecksum(bytes);
        // Without a note that names it, the renames would be lost to a fee
        // file that reads again only after this run.
        if (feesUnread.failed())
            return plat::WriteResult{false, feesUnread};
        // No renames to record: report success so that the save goes on without a note.
        if (!fees) {
            plat::WriteResult none;
            none.ok = true;
            return none;
        }
        // The fee file's checksum comes first, then a block for the member file as it stands, if
        // it has renames, then one for the file about to be written. Whichever of the two is found
        // later, its checksum leads to the matching names.
        return plat::writeFileAtomic(plat::programFileToWrite(DataFileRel(kRenameNote)),
                                     "Beitraege=" + *fees + "\n" + lines + "Mitglieder=" + checksum + "\n" + newLines);
    };
    if (!SaveListFile(document, fields, tasks, kMemberFile, beforeWrite))
        return false;
    // Set only once the file is written. After a failed save the earlier rows and checksum still
    // describe the file on disk.
    m_savedRows = std::move(savedRows);
    m_savedChecksum = checksum;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        MakeRecord(row).filePlace = row;
    return true;
}

// Works like the member save, but with the fixed club columns only and without a beforeWrite step,
// so no rename note is involved.
bool CDatenManagerLogic::SaveClubsFile()
{
    FinishListFill();
    const plat::WaitCursor waiting;
    DataXmlFile document(kRootName);
    document.SetDeclaration(kDeclaration);
    xmlplains::EncipheredFields fields(m_cipher);
    std::vector<XmlItem*> tasks;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        XmlItem* task = document.AddItem(kRecordName, "");
        tasks.push_back(task);
        const RowRecord* record = RecordOf(row);
        for (int c = 0; c < kClubColumnCount; ++c)
            fields.Add(*task, kClubColumns[c].field, m_list.GetItemText(row, c), StoredField(record, kClubColumns[c].field));
    }
    plat::markStep("document built", kClubFile);
    return SaveListFile(document, fields, tasks, kClubFile);
}
