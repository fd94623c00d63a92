// The import of an association's address list into the club list.
#include "clubdata/httpdownload.h"

#include "platform/filewriter.h"
#include "platform/reportlist.h"
#include "platform/text.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// Club-list columns the import writes.
enum Column {
    colVerein = 0,
    colBezirk = 1,
    colVerband = 3,
    colLand = 4,
    colAnrede = 5,
    colNachname = 7,
    colVorname = 8,
    colPlz = 9,
    colOrt = 10,
    colStrasse = 11,
    colTelefon = 12,
    colEmail = 13,
    colInternet = 14,
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string TrimLeft(std::string s)
{
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return s.substr(i);
}

std::string Trim(std::string s)
{
    s = TrimLeft(std::move(s));
    while (!s.empty() && IsBlank(s.back()))
        s.pop_back();
    return s;
}

// Field k of a line split at ";" (empty when the line has fewer).
std::string Field(const std::string& line, int k)
{
    std::size_t start = 0;
    for (int i = 0; i < k; ++i) {
        const auto next = line.find(';', start);
        if (next == std::string::npos)
            return {};
        start = next + 1;
    }
    const auto end = line.find(';', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The text after `marker` in the upper-cased line, leading blanks dropped,
// up to the next ";".
std::string MarkerValue(const std::string& upper, std::string_view marker, bool keepMarker)
{
    const auto at = upper.find(marker);
    if (at == std::string::npos)
        return {};
    std::string value = TrimLeft(upper.substr(keepMarker ? at : at + marker.size()));
    const auto end = value.find(';');
    if (end != std::string::npos)
        value.erase(end);
    return value;
}

std::vector<std::string> SplitLines(const std::string& data)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        auto end = data.find('\n', start);
        std::string line = data.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// The header words, each at the start of its line.
constexpr std::string_view kHeaderWords[] = {"VERBAND ", "BUNDESLAND ", "BEZIRK "};
constexpr std::size_t kLongestHeaderWord = 11;

bool IsHeaderStart(std::string_view lineStart)
{
    for (std::string_view word : kHeaderWords)
        if (lineStart.substr(0, word.size()) == word)
            return true;
    return false;
}

} // namespace

void AddressListCheck::Feed(std::string_view block)
{
    for (const char c : block) {
        // White space and a byte-order mark may stand before the first character.
        if (!m_started && !IsBlank(c) && c != '\xEF' && c != '\xBB' && c != '\xBF') {
            m_started = true;
            m_markup = c == '<';
        }
        if (c == '\n') {
            EndLine();
            continue;
        }
        if (c == ';')
            m_found = true;
        if (m_lineStart.size() < kLongestHeaderWord)
            m_lineStart.push_back(c);
    }
}

void AddressListCheck::EndLine()
{
    m_found = m_found || IsHeaderStart(m_lineStart);
    m_lineStart.clear();
}

bool AddressListCheck::Holds() const
{
    return !m_markup && (m_found || IsHeaderStart(m_lineStart));
}

namespace {

bool IsBlankLine(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return IsBlank(c) || c == ';'; });
}

// A line that holds no club: one without a field separator (a title, a
// date, a page footer) or without a club name (the rest of a record broken
// at a line end inside a field). Read as a club it would add a row that
// names no club.
bool HoldsNoClub(const std::string& line)
{
    return line.find(';') == std::string::npos || (Trim(Field(line, 0)).empty() && Trim(Field(line, 1)).empty());
}

// A list saved as UTF-8 (accents in it, or a byte-order mark) is read as
// such; any other text byte for byte, as Windows-1252.
std::string AsCp1252(std::string data)
{
    const bool ascii = std::all_of(data.begin(), data.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii || !plat::isWellFormedUtf8(data))
        return data;
    if (data.rfind("\xEF\xBB\xBF", 0) == 0)
        data.erase(0, 3);
    return plat::utf8ToCp1252(data);
}

} // namespace

bool HttpDownloadSession::IsListPath(const std::string& path)
{
    return path.find(".csv") != std::string::npos;
}

bool HttpDownloadSession::ImportAddressListCsv(std::string path, plat::ReportList& list, CDownloadProgress* dialog,
                                               std::string waitText)
{
    m_clubsRead = 0;
    m_linesNotRead.clear();
    if (!IsListPath(path))
        return false;
    const std::optional<std::string> data = plat::readFile(path, plat::FileKind::ClubData);
    if (!data)
        return false;
    if (dialog)
        dialog->ShowWaitText(waitText);
    const std::string text = AsCp1252(*data);
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.empty())
        return false;
    // A page lying there in the list's place brings no clubs.
    AddressListCheck check;
    check.Feed(text);
    if (!check.Holds())
        return false;

    m_bListChanged = false;
    std::string verband, bundesland, bezirk;
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        const std::string& line = lines[number - 1];
        if (IsBlankLine(line))
            continue;
        if (line.find("VERBAND ") != std::string::npos) {
            verband = Trim(line.substr(7));
            continue;
        }
        if (line.find("BUNDESLAND ") != std::string::npos) {
            bundesland = Trim(line.substr(10));
            continue;
        }
        if (line.find("BEZIRK ") != std::string::npos) {
            bezirk = Trim(line.substr(6));
            continue;
        }

        if (HoldsNoClub(line)) {
            m_linesNotRead.push_back({static_cast<int>(number), line});
            continue;
        }
        ++m_clubsRead;

        std::string field[8];
        for (int k = 0; k < 8; ++k)
            field[k] = Field(line, k);
        const std::string name = field[0] + " " + field[1];
        const std::string upper = plat::toUpperCp1252(line);
        const std::string telefon = MarkerValue(upper, "TEL.:", false);
        const std::string handy = MarkerValue(upper, "HY:", false);
        const std::string email = MarkerValue(upper, "EMAIL:", false);
        const std::string homepage = plat::toLowerCp1252(MarkerValue(upper, "HTTP://", true));

        std::string key = name + field[3] + field[4] + field[5] + field[6] + field[7] + telefon;
        if (!handy.empty())
            key += " Handy:" + handy;
        key += email + homepage;

        std::string telefonCell = Trim(telefon);
        if (!handy.empty())
            telefonCell += " Handy:" + Trim(handy);
        std::string emailCell = Trim(email);
        for (char& c : emailCell)
            if (c == ' ')
                c = ';';
        // Only what the list brings is written: a row's club number, title,
        // teams and logo stay as they are.
        auto write = [&](int row) {
            const std::pair<int, std::string> cells[] = {
                {colVerein, Trim(name)},      {colBezirk, bezirk},          {colVerband, verband},
                {colLand, bundesland},        {colAnrede, Trim(field[2])}, {colNachname, Trim(field[3])},
                {colVorname, Trim(field[4])}, {colPlz, Trim(field[5])},    {colOrt, Trim(field[6])},
                {colStrasse, Trim(field[7])}, {colTelefon, telefonCell},   {colEmail, emailCell},
                {colInternet, Trim(homepage)},
            };
            for (const auto& [column, text] : cells)
                list.SetItemText(row, column, text);
            m_bListChanged = true;
        };

        const std::string trimmedName = Trim(name);
        const std::string trimmedPlace = Trim(field[6]);
        const std::string trimmedKey = Trim(key);
        bool found = false;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (Trim(list.GetItemText(row, colVerein)) != trimmedName ||
                Trim(list.GetItemText(row, colOrt)) != trimmedPlace)
                continue;
            found = true;
            std::string compared;
            for (int column : {colVerein, colNachname, colVorname, colPlz, colOrt, colStrasse, colTelefon, colEmail,
                               colInternet})
                compared += list.GetItemText(row, column);
            if (Trim(compared) != trimmedKey)
                write(row);
        }
        if (!found)
            write(list.InsertItem(list.GetItemCount(), trimmedName));
    }
    if (dialog)
        dialog->ShowWaitText("");
    return true;
}
