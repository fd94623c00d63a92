// Searching the club and member files by one field.
#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerlogic.h"

#include "core/dataxmlfile.h"
#include "core/language.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace clubdata;

bool CDatenManagerLogic::SearchMatches(const std::string& value, const std::string& text)
{
    // One character at a time, so "ß" stays one letter and lengths agree.
    const std::string upperValue = plat::toUpperCp1252(value);
    const std::string upperText = plat::toUpperCp1252(text);
    if (upperValue == upperText)
        return true;
    const std::size_t star = upperText.find('*');
    return star != std::string::npos && upperValue.starts_with(std::string_view(upperText).substr(0, star));
}

void CDatenManagerLogic::SearchClubs(ClubSearchField field, const std::string& text)
{
    m_searchText = text;
    m_searchMember = false;
    m_searchVereinsname = field == ClubSearchField::Vereinsname;
    m_searchNachname = field == ClubSearchField::Nachname;
    m_searchBezirk = field == ClubSearchField::Bezirk;
    m_searchLand = field == ClubSearchField::Land;
    m_loadClubs = true;
    m_clubListLoaded = false;
    LoadDataFile();
}

void CDatenManagerLogic::SearchMembers(const std::string& text)
{
    m_searchText = text;
    m_searchLand = m_clubListLoaded = m_searchVereinsname = m_searchNachname = m_searchBezirk = false;
    m_loadMembers = true;
    m_searchMember = true;
    m_memberListLoaded = false;
    LoadDataFile();
}

void CDatenManagerLogic::ReportNothingFound(const char* captionKey, const std::string& text)
{
    ShowMessage(Message(72) + "\n" + Text(kCaptionSection, captionKey) + " = " + text + "\n" + Message(73),
                "Titel_Information", plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

int CDatenManagerLogic::ReadClubSearch(const std::string& path, const std::string& text, const char* field,
                                       const char* captionKey)
{
    m_list.DeleteAllItems();
    DataXmlFile file(kRootName, "");
    if (!LoadWholeFile(file, path)) {
        ReportUnreadable(path);
        return 1;
    }
    bool found = false;
    for (const XmlItem* task = file.m_root.GetItemConst(kRecordName); task; task = task->GetNextSibling()) {
        if (!SearchMatches(m_cipher.Decrypt(task->GetItemValue(field)), text))
            continue;
        found = true;
        AppendClubRow(*task);
    }
    if (!found)
        ReportNothingFound(captionKey, text);
    return 1;
}

int CDatenManagerLogic::ReadClubsByVereinsname(const std::string& path, std::string text)
{
    return ReadClubSearch(path, text, "Vereinsname", "Verein");
}

int CDatenManagerLogic::ReadClubsByNachname(const std::string& path, std::string text)
{
    return ReadClubSearch(path, text, "Nachname", "Nachname");
}

int CDatenManagerLogic::ReadClubsByBezirk(const std::string& path, std::string text)
{
    return ReadClubSearch(path, text, "Bezirk", "Bezirk");
}

int CDatenManagerLogic::ReadClubsByLand(const std::string& path, std::string text)
{
    return ReadClubSearch(path, text, "Land", "Land");
}

int CDatenManagerLogic::ReadMembersByNachname(const std::string& path, std::string text)
{
    m_list.DeleteAllItems();
    DataXmlFile file(kRootName, "");
    if (!LoadWholeFile(file, path)) {
        ReportUnreadable(path);
    } else {
        const auto honours = HonourColumns(m_language);
        bool found = false;
        for (const XmlItem* task = file.m_root.GetItemConst(kRecordName); task; task = task->GetNextSibling()) {
            if (!SearchMatches(m_cipher.Decrypt(task->GetItemValue("Nachname")), text))
                continue;
            found = true;
            // The stored values as they are: a search shows the file, it computes nothing.
            const int row = m_list.InsertItem(m_list.GetItemCount(),
                                              m_cipher.Decrypt(task->GetItemValue(kMemberColumns[0].field)));
            for (int c = 1; c < kFixedMemberColumns; ++c)
                m_list.SetItemText(row, c, m_cipher.Decrypt(task->GetItemValue(kMemberColumns[c].field)));
            int column = kFixedMemberColumns;
            for (const auto& honour : honours) {
                const std::string value =
                    honour.caption.empty() ? std::string() : m_cipher.Decrypt(task->GetItemValue(honour.caption));
                m_list.SetItemText(row, column++, value);
            }
        }
        if (!found)
            ReportNothingFound("Nachname", text);
    }
    m_memberListLoaded = false;
    return 1;
}
