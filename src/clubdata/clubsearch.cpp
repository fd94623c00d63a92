// Searching the club and member files by one field.
#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerlogic.h"

#include "core/dataxmlfile.h"
#include "core/language.h"
#include "platform/busywork.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace clubdata;

namespace {

// The records whose field matches the search text, in file order.
std::vector<const XmlItem*> Matches(const DataXmlFile& file, const char* field, const std::string& text,
                                    const CStringCipher& cipher)
{
    // Reads just the searched field, the one the callers had deciphered for every record. The
    // pointers lead into the document and end with it.
    std::vector<const XmlItem*> out;
    for (const XmlItem* task = file.m_root.GetItemConst(kRecordName); task; task = task->GetNextSibling())
        if (CDatenManagerLogic::SearchMatches(task->GetItemPlain(field, cipher), text))
            out.push_back(task);
    return out;
}

// Every field of the records.
std::vector<const XmlItem*> FieldsOf(const std::vector<const XmlItem*>& records)
{
    // Lets the callers decipher the matching records in full and leave the others alone.
    std::vector<const XmlItem*> out;
    for (const XmlItem* task : records) {
        XmlItem::Position pos = task->GetFirstChildPosition();
        while (pos)
            out.push_back(task->GetNextChild(pos));
    }
    return out;
}

} // namespace

// Ignores case. Without a star the whole value must match; with one, only the text before the
// first star counts, as a beginning. So "ab*" finds "Abend", "a*b" finds "axc", and "*" alone
// finds every record.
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
    // Completes a pending fill before the flags change and the reader empties the list it writes
    // to.
    FinishListFill();
    m_searchText = text;
    m_searchMember = false;
    // Exactly one of the four comparisons is true, so ReadDataFile runs a single reader.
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
    FinishListFill();
    m_searchText = text;
    // Clears all club search flags and marks the club list as not loaded, since its rows are about
    // to make way for members.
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

// Works in two passes to spare deciphering: first the searched field of every record, then all
// fields of the matches. field names the entry in the file, captionKey the label in the message.
// The result is 1 in every case.
int CDatenManagerLogic::ReadClubSearch(const std::string& path, const std::string& text, const char* field,
                                       const char* captionKey)
{
    m_list.DeleteAllItems();
    bool loaded = false, found = false;
    {
        const plat::WaitCursor waiting;
        DataXmlFile file(kRootName, "");
        loaded = LoadWholeFile(file, path, m_cipher, [field](const XmlItem& item) { return item.GetName() == field; });
        const std::vector<const XmlItem*> matches = loaded ? Matches(file, field, text, m_cipher) : std::vector<const XmlItem*>();
        // Must come before the rows are appended, because AppendClubRow reads every column and
        // keeps the records' fields.
        DecipherWhilePainting(file, FieldsOf(matches), m_cipher);
        for (const XmlItem* task : matches)
            AppendClubRow(*task);
        // Only this flag leaves the block; the matches point into the document, which ends here
        // together with the wait cursor, before a box opens.
        found = !matches.empty();
    }
    if (!loaded)
        ReportUnreadable(path);
    else if (!found)
        ReportNothingFound(captionKey, text);
    return 1;
}

int CDatenManagerLogic::ReadClubsByVereinsname(const std::string& path, std::string text)
{
    // The one club search whose field name and caption key differ.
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

// The same two passes as ReadClubSearch, but the rows are built here: AppendMemberRow would put
// computed due dates into honours that have none stored.
int CDatenManagerLogic::ReadMembersByNachname(const std::string& path, std::string text)
{
    m_list.DeleteAllItems();
    bool loaded = false, found = false;
    {
        const plat::WaitCursor waiting;
        DataXmlFile file(kRootName, "");
        loaded = LoadWholeFile(file, path, m_cipher, [](const XmlItem& item) { return item.GetName() == "Nachname"; });
        const std::vector<const XmlItem*> matches = loaded ? Matches(file, "Nachname", text, m_cipher) : std::vector<const XmlItem*>();
        DecipherWhilePainting(file, FieldsOf(matches), m_cipher);
        const auto honours = HonourColumns(m_language);
        for (const XmlItem* task : matches) {
            // The stored values as they are: a search shows the file, it computes nothing.
            const int row = m_list.InsertItem(m_list.GetItemCount(), task->GetItemPlain(kMemberColumns[0].field, m_cipher));
            for (int c = 1; c < kFixedMemberColumns; ++c)
                m_list.SetItemText(row, c, task->GetItemPlain(kMemberColumns[c].field, m_cipher));
            int column = kFixedMemberColumns;
            for (const auto& honour : honours) {
                // An honour without a caption still takes up its column, with an empty cell, so
                // the ones after it stay under their own headings.
                const std::string value = honour.caption.empty() ? std::string() : task->GetItemPlain(honour.caption, m_cipher);
                m_list.SetItemText(row, column++, value);
            }
        }
        found = !matches.empty();
    }
    if (!loaded)
        ReportUnreadable(path);
    else if (!found)
        ReportNothingFound("Nachname", text);
    // The rows are a selection by surname and must not pass for the whole member list.
    m_memberListLoaded = false;
    return 1;
}
