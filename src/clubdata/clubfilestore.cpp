// Loading and saving the club and member lists of the manager.
#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerlogic.h"

#include "core/dataxmlfile.h"
#include "core/language.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <set>

using namespace clubdata;

namespace {

constexpr std::size_t kLongestPath = 260;

} // namespace

// --- Row records

CDatenManagerLogic::RowRecord* CDatenManagerLogic::RecordOf(int row)
{
    const auto it = m_records.find(m_list.GetItemData(row));
    return it == m_records.end() ? nullptr : &it->second;
}

CDatenManagerLogic::RowRecord& CDatenManagerLogic::MakeRecord(int row)
{
    if (RowRecord* record = RecordOf(row))
        return *record;
    const std::intptr_t id = m_nextRecord++;
    m_list.SetItemData(row, id);
    return m_records[id];
}

void CDatenManagerLogic::ForgetUnusedRecords()
{
    std::set<std::intptr_t> used;
    for (int r = 0; r < m_list.GetItemCount(); ++r)
        used.insert(m_list.GetItemData(r));
    std::erase_if(m_records, [&used](const auto& entry) { return !used.count(entry.first); });
}

const std::string* CDatenManagerLogic::HiddenValue(const RowRecord* record, const std::string& name) const
{
    if (!record)
        return nullptr;
    for (const auto& [field, value] : record->hiddenFields)
        if (field == name)
            return &value;
    return nullptr;
}

bool CDatenManagerLogic::SameMember(const Identity& a, const Identity& b)
{
    return plat::toUpperCp1252(a.nachname) == plat::toUpperCp1252(b.nachname) &&
           plat::toUpperCp1252(a.vorname) == plat::toUpperCp1252(b.vorname) &&
           plat::toUpperCp1252(a.gebDat) == plat::toUpperCp1252(b.gebDat);
}

CDatenManagerLogic::Identity CDatenManagerLogic::CurrentIdentity(int row) const
{
    return {m_list.GetItemText(row, colNachname), m_list.GetItemText(row, colVorname),
            m_list.GetItemText(row, colGebDat)};
}

// --- Paths and messages

std::string CDatenManagerLogic::BuildDataFilePath(const std::string& fileName)
{
    const std::string path = plat::joinPath(m_programFolder, "Sonstiges/" + fileName);
    if (path.size() > kLongestPath) {
        ShowError(Message(24) + "\n" + path + "\n" + Message(32) + "\n" + Message(20) + "\n" + Message(22));
        return {};
    }
    return path;
}

void CDatenManagerLogic::ShowError(const std::string& text)
{
    ShowMessage(text, "Titel_Fehler", plat::MB_OK | plat::MB_ICONERROR);
}

void CDatenManagerLogic::ReportUnreadable(const std::string& path)
{
    m_lastLoadFailed = true;
    ShowError(Text(kManagerSection, "Datei_nicht_lesbar") + "\n" + path);
}

// --- Loading

void CDatenManagerLogic::LoadDataFile()
{
    m_lastLoadFailed = false;
    std::string path;
    if (m_loadMembers) {
        path = BuildDataFilePath(kMemberFile);
        if (path.empty())
            return;
    }
    const bool clubFile = m_loadClubs;
    if (clubFile) {
        path = BuildDataFilePath(kClubFile);
        if (path.empty())
            return;
    }
    if (!HasWindow() || path.empty())
        return;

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
    if (!file.Open(path, CXmlFile::modeRead, true)) {
        ReportUnreadable(path);
        return;
    }
    ReadDataFile(path, clubFile);
    file.Close();
}

int CDatenManagerLogic::ReadDataFile(const std::string& path, bool clubFile)
{
    if (!HasWindow())
        return 0;
    // A search reads the file it was made for: a club search flag left from
    // an earlier search never runs over the member file.
    if (clubFile) {
        using Reader = int (CDatenManagerLogic::*)(const std::string&, std::string);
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

bool CDatenManagerLogic::ReadFullList(const std::string& path, bool clubFile)
{
    DataXmlFile file(kRootName, "");
    if (!LoadWholeFile(file, path)) {
        ReportUnreadable(path);
        return false;
    }
    bool dueDateFilled = false;
    for (const XmlItem* task = file.m_root.GetItemConst(kRecordName); task; task = task->GetNextSibling()) {
        if (clubFile) {
            AppendClubRow(*task);
        } else {
            m_memberCount = m_list.GetItemCount() + 1;
            dueDateFilled = AppendMemberRow(*task) || dueDateFilled;
        }
    }
    if (clubFile) {
        m_clubListLoaded = true;
        ShowMessage(Message(74), "Titel_Information", plat::MB_OK | plat::MB_ICONINFORMATION);
        return true;
    }
    m_memberListLoaded = true;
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
    const int row = m_list.InsertItem(m_list.GetItemCount(), m_cipher.Decrypt(task.GetItemValue(kClubColumns[0].field)));
    for (int c = 1; c < kClubColumnCount; ++c)
        m_list.SetItemText(row, c, m_cipher.Decrypt(task.GetItemValue(kClubColumns[c].field)));
}

bool CDatenManagerLogic::AppendMemberRow(const XmlItem& task)
{
    std::vector<std::string> cells;
    std::set<std::string> shown;
    for (const auto& spec : kMemberColumns) {
        cells.push_back(m_cipher.Decrypt(task.GetItemValue(spec.field)));
        shown.insert(spec.field);
    }
    const int row = m_list.InsertItem(m_list.GetItemCount(), cells[0]);
    for (int c = 1; c < kFixedMemberColumns; ++c)
        m_list.SetItemText(row, c, cells[c]);

    RowRecord& record = MakeRecord(row);
    const MemberDates dates{cells[colAusschussmitglied], cells[colEintritt], cells[colAustritt],
                            cells[colWiedereintritt], cells[colGebDat]};
    bool filled = false;
    int column = kFixedMemberColumns;
    for (HonourGroup group : kHonourGroups) {
        for (int i = 0; i < HonourCount(m_language, group); ++i) {
            const std::string caption = HonourCaption(m_language, group, i);
            const std::string stored = caption.empty() ? std::string() : m_cipher.Decrypt(task.GetItemValue(caption));
            std::string base, cell;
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
        if (field->IsCData() || field->IsComment() || shown.count(field->GetName()))
            continue;
        const std::string value = m_cipher.Decrypt(field->GetValue());
        if (!value.empty())
            record.hiddenFields.emplace_back(field->GetName(), value);
    }

    record.hasIdentity = true;
    record.identity = CurrentIdentity(row);
    for (const auto& [inMemberFile, inFeeFile] : m_pendingRenames) {
        if (SameMember(inMemberFile, record.identity)) {
            record.identity = inFeeFile;
            break;
        }
    }
    return filled;
}

// --- Saving

bool CDatenManagerLogic::SaveListFile(CXmlFile& document, const char* fileName)
{
    const std::string path = BuildDataFilePath(fileName);
    if (path.empty())
        return false;
    if (!document.Save(path, CXmlFile::kAttributeLimit)) {
        ShowError(Text(kManagerSection, "Speichern_fehlgeschlagen") + "\n" + path);
        return false;
    }
    return true;
}

bool CDatenManagerLogic::SaveMembersFile()
{
    m_memberCount = m_list.GetItemCount();
    CXmlFile document(kRootName);
    document.SetDeclaration(kDeclaration);
    const auto honours = HonourColumns(m_language);
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        XmlItem* task = document.AddItem(kRecordName, "");
        std::set<std::string> written;
        // One field per name: a second column of the same caption shares the first one's field.
        auto add = [&](const std::string& name, const std::string& value) {
            if (!name.empty() && written.insert(name).second)
                task->AddItem(name, m_cipher.Encrypt(value));
        };
        const RowRecord* record = RecordOf(row);
        for (int c = 0; c < kFixedMemberColumns; ++c)
            add(kMemberColumns[c].field, m_list.GetItemText(row, c));
        for (std::size_t k = 0; k < honours.size(); ++k) {
            std::string value = m_list.GetItemText(row, kFixedMemberColumns + static_cast<int>(k));
            if (const std::string* hidden = value.empty() ? HiddenValue(record, honours[k].caption) : nullptr)
                value = *hidden;
            add(honours[k].caption, value);
        }
        if (record)
            for (const auto& [name, value] : record->hiddenFields)
                add(name, value);
    }
    if (!SaveListFile(document, kMemberFile))
        return false;

    // The member file now holds the current names; until the fee file is
    // brought along, a reload must find each member's fees under the old one.
    m_pendingRenames.clear();
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const RowRecord* record = RecordOf(row);
        if (record && record->hasIdentity && !SameMember(record->identity, CurrentIdentity(row)))
            m_pendingRenames.emplace_back(CurrentIdentity(row), record->identity);
    }
    return true;
}

bool CDatenManagerLogic::SaveClubsFile()
{
    CXmlFile document(kRootName);
    document.SetDeclaration(kDeclaration);
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        XmlItem* task = document.AddItem(kRecordName, "");
        for (int c = 0; c < kClubColumnCount; ++c)
            task->AddItem(kClubColumns[c].field, m_cipher.Encrypt(m_list.GetItemText(row, c)));
    }
    return SaveListFile(document, kClubFile);
}
