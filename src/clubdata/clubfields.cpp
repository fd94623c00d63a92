/*
 * Reads, deciphers and writes the club-data files, and holds the column tables and the text rules
 * for honours and fee years. Deciphering runs behind plat::runWhilePainting, while fetching the
 * passphrase and the decryption that may ask the user stay on the calling thread. RowsToFill
 * spreads the same work over steps: Add collects rows and their values, Step deciphers a portion
 * and fills the rows that are ready, and DecipherRest completes the values so that one last Step
 * can fill the remainder.
 */
#include "clubdata/clubfields.h"

#include "core/dataxmlfile.h"
#include "core/inifile.h"
#include "core/stringcipher.h"
#include "core/xmlitem.h"
#include "core/xmlplains.h"
#include "platform/busywork.h"
#include "platform/paths.h"
#include "platform/reportlist.h"

#include <algorithm>

namespace clubdata {

bool LoadDeciphered(DataXmlFile& file, const std::string& path, const CStringCipher& cipher,
                    const std::function<bool(const XmlItem&)>& wanted)
{
    // Read here, where the settings are, before the thread needs it.
    (void)CStringCipher::Passphrase();
    bool loaded = false;
    // The lambda sets loaded by reference and the code reads it right after, so this relies on
    // runWhilePainting returning only when the work is done.
    plat::runWhilePainting([&] {
        loaded = file.Load(path, false);
        if (loaded)
            file.DecipherValues(file.Values(wanted), cipher);
    });
    // The encryption plug-in's form is opened here: it may ask the user.
    if (!loaded || !file.Decrypt())
        return false;
    // A second pass, over the values as they stand after Decrypt; when all are known already, it
    // returns at once.
    DecipherWhilePainting(file, file.Values(wanted), cipher);
    return true;
}

bool LoadWholeFile(DataXmlFile& file, const std::string& path, const CStringCipher& cipher,
                   const std::function<bool(const XmlItem&)>& wanted)
{
    return LoadDeciphered(file, path, cipher, wanted) && file.RootElementRead() && file.LoadedWhole();
}

void DecipherWhilePainting(DataXmlFile& file, const std::vector<const XmlItem*>& values, const CStringCipher& cipher)
{
    if (std::none_of(values.begin(), values.end(), [](const XmlItem* v) { return !v->KnownPlainOfValue(); }))
        return;
    (void)CStringCipher::Passphrase();
    plat::runWhilePainting([&] { file.DecipherValues(values, cipher); });
}

void RowsToFill::Add(std::intptr_t data, int row, const XmlItem* task, std::vector<const XmlItem*> rowValues)
{
    values.insert(values.end(), rowValues.begin(), rowValues.end());
    rows.push_back({data, row, task, std::move(rowValues)});
}

bool RowsToFill::Step(const plat::ReportList& list, const CStringCipher& cipher,
                      const std::function<void(int row, const XmlItem& task)>& fill)
{
    const bool done = file->DecipherValues(values, cipher, kValuesAStep);
    // filled outlives the call, so a row that stops the loop is tried again at the next step. If
    // the values are worked in order with 12 to a row, a first step of 1024 completes 85 rows
    // (1020 values) and leaves the 86th waiting.
    for (; filled < rows.size(); ++filled) {
        const Row& r = rows[filled];
        if (std::any_of(r.values.begin(), r.values.end(), [](const XmlItem* v) { return !v->KnownPlainOfValue(); }))
            break;
        // Every command fills the rest first, so the rows stand as read.
        int row = r.row;
        if (list.GetItemData(row) != r.data) {
            row = -1;
            for (int i = 0; i < list.GetItemCount() && row < 0; ++i)
                if (list.GetItemData(i) == r.data)
                    row = i;
            // A row no longer in the list is passed over and counts as done, or it would hold up
            // those behind it.
            if (row < 0)
                continue;
        }
        fill(row, *r.task);
    }
    return !done;
}

void RowsToFill::DecipherRest(const CStringCipher& cipher)
{
    DecipherWhilePainting(*file, values, cipher);
}

plat::WriteResult SaveEnciphered(DataXmlFile& document, xmlplains::EncipheredFields& fields, const std::string& path,
                                 std::function<plat::WriteResult(std::string_view bytes)> beforeWrite)
{
    (void)CStringCipher::Passphrase();
    document.SetBeforeWrite(std::move(beforeWrite));
    plat::runWhilePainting([&] {
        fields.Finish();
        document.Save(path, CXmlFile::kAttributeLimit);
    });
    return document.GetLastWriteResult();
}

plat::WriteFailure PrepareDataFolder(std::string_view rel)
{
    return plat::writesBesideProgram() ? plat::WriteFailure{} : plat::prepareProgramFolder(rel);
}

// The position in this table is the column number; kClubLogoColumn, 22, relies on Logo standing
// last. Field and caption key may differ, as with Tel and Telefon.
const std::array<ColumnSpec, kClubColumnCount> kClubColumns = {{
    {"Vereinsname", "Verein", 150}, {"Bezirk", "Bezirk", 150},     {"VereinsNr", "VereinsNr", 70},
    {"Verband", "Verband", 150},    {"Land", "Land", 50},          {"Anrede", "Anrede", 50},
    {"Titel", "Titel", 100},        {"Nachname", "Nachname", 150}, {"Vorname", "Vorname", 150},
    {"Plz", "PLZ", 50},             {"Ort", "Ort", 150},           {"Strasse", "Strasse", 150},
    {"Tel", "Telefon", 100},        {"eMail", "eMail", 200},       {"Internet", "Internet", 200},
    {"Mixed", "Mixed", 30},         {"Damen", "Damen", 30},        {"Herren", "Herren", 30},
    {"Senioren", "Senioren", 30},   {"Junioren", "Junioren", 30},  {"Jugend", "Jugend", 30},
    {"Schueler", "Schueler", 40},   {"Logo", "Logo", 150},
}};

// The MemberColumn values index this table: Nachname is 2, GebDat 7, Foto 18. Inserting or moving
// an entry means changing them too, and the honour columns start right after these 20.
const std::array<ColumnSpec, kFixedMemberColumns> kMemberColumns = {{
    {"Anrede", "Anrede", 50},
    {"Titel", "Titel", 100},
    {"Nachname", "Nachname", 150},
    {"Vorname", "Vorname", 150},
    {"Plz", "PLZ", 50},
    {"Ort", "Ort", 170},
    {"Strasse", "Strasse", 170},
    {"GebDat", "Geburtsdatum", 100},
    {"Sektion", "Sektion", 100},
    {"Ausschussmitglied", "Ausschussmitglied", 110},
    {"Ausschussfunktion", "Ausschussfunktion", 110},
    {"Eintritt", "Eintritt", 100},
    {"Austritt", "Austritt", 100},
    {"Wiedereintritt", "Wiedereintritt", 100},
    {"Passnummer", "Passnummer", 100},
    {"Telefon", "Telefon", 100},
    {"Handy", "Handy", 100},
    {"eMail", "eMail", 150},
    {"Foto", "Foto", 150},
    {"Bemerkung", "Bemerkung", 200},
}};

namespace {

const char* countKey(HonourGroup group)
{
    switch (group) {
    case HonourGroup::Officials:
        return "Anzahl_Funktionaers_Ehrungen";
    case HonourGroup::Honours:
        return "Anzahl_Ehrungen";
    case HonourGroup::Jubilees:
        break;
    }
    return "Anzahl_Jubilaeum";
}

const char* captionPrefix(HonourGroup group)
{
    switch (group) {
    case HonourGroup::Officials:
        return "Funktionaers_Ehrung_";
    case HonourGroup::Honours:
        return "Ehrung_";
    case HonourGroup::Jubilees:
        break;
    }
    return "Jubilaeum_";
}

} // namespace

int HonourCount(const CIniTextFile& language, HonourGroup group)
{
    return xmltext::toInt(language.GetValue(kCaptionSection, countKey(group), ""));
}

std::string HonourCaption(const CIniTextFile& language, HonourGroup group, int index)
{
    const std::string caption = language.GetValue(kCaptionSection, captionPrefix(group) + std::to_string(index), "");
    return std::string(xmltext::trim(caption));
}

int HonourColumnWidth(HonourGroup group)
{
    return group == HonourGroup::Jubilees ? 120 : 110;
}

std::vector<HonourColumn> HonourColumns(const CIniTextFile& language)
{
    std::vector<HonourColumn> columns;
    // Captions are numbered from 0 within each group. With 2 honours for officials and 3 others,
    // the first jubilee is at index 5 of the vector, which is list column 25.
    for (HonourGroup group : kHonourGroups)
        for (int i = 0; i < HonourCount(language, group); ++i)
            columns.push_back({group, HonourCaption(language, group, i)});
    return columns;
}

bool HonourApplies(HonourGroup group, const MemberDates& dates, std::string& baseDate)
{
    switch (group) {
    case HonourGroup::Officials:
        // Committee members count while they have not left, or when they have come back; the base
        // is their committee date either way.
        if (!dates.ausschussmitglied.empty() && (dates.austritt.empty() || !dates.wiedereintritt.empty())) {
            baseDate = dates.ausschussmitglied;
            return true;
        }
        return false;
    case HonourGroup::Honours:
        // Without a leaving date the entry date counts, even where a re-entry is given too.
        // Otherwise the re-entry counts, and the years before leaving do not.
        if (dates.austritt.empty() && !dates.eintritt.empty()) {
            baseDate = dates.eintritt;
            return true;
        }
        if (!dates.wiedereintritt.empty()) {
            baseDate = dates.wiedereintritt;
            return true;
        }
        return false;
    case HonourGroup::Jubilees:
        break;
    }
    if (dates.gebDat.empty())
        return false;
    baseDate = dates.gebDat;
    return true;
}

std::string DueDate(const std::string& baseDate, const std::string& caption)
{
    // A text of four characters or fewer is taken whole as the year. A caption without a blank
    // adds 0 years, even if it begins with a number.
    const std::string yearText = baseDate.size() > 4 ? baseDate.substr(baseDate.size() - 4) : baseDate;
    const auto blank = caption.find(' ');
    const long long years = blank == std::string::npos ? 0 : xmltext::toInt(std::string_view(caption).substr(0, blank));
    const std::string newYear = std::to_string(xmltext::toInt(yearText) + years);
    // An empty text would be found at position 0 again and again, and the loop below would never
    // end.
    if (yearText.empty())
        return baseDate;
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = baseDate.find(yearText); at != std::string::npos; at = baseDate.find(yearText, from)) {
        out.append(baseDate, from, at - from);
        out += newYear;
        from = at + yearText.size();
    }
    out.append(baseDate, from, std::string::npos);
    return out;
}

int ReadYearNumber(std::string_view value)
{
    // White space is skipped, then digits are read up to the first other character: " 12 x" gives
    // 12, while "x", "-3" and an empty value give 0. The cap at 99999 is applied at each digit, so
    // n cannot overflow.
    std::size_t i = 0;
    while (i < value.size() && xmltext::isSpace(value[i]))
        ++i;
    long long n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = std::min<long long>(n * 10 + (value[i] - '0'), 99999);
    return static_cast<int>(n);
}

std::vector<int> FeeYears(const CIniTextFile& language)
{
    // Two empty values both read as 0 and yield a single year, 2000, not an empty range.
    const int from = ReadYearNumber(language.GetValue(kFeeSection, "Jahr_von", ""));
    const int to = ReadYearNumber(language.GetValue(kFeeSection, "Jahr_bis", ""));
    std::vector<int> years;
    for (int n = from; n <= to; ++n)
        years.push_back(n);
    return years;
}

std::string FeeYearText(int number)
{
    // The number is put behind the digits, not added to 2000: 9 gives "2009" and 10 gives "2010",
    // but 100 gives "20100".
    return (number <= 9 ? "200" : "20") + std::to_string(number);
}

bool IsFeeNameField(const XmlItem& field)
{
    const std::string& name = field.GetName();
    return name == kFeeNachname || name == kFeeVorname || name == kFeeGebDatum;
}

std::string FeeYearField(int number)
{
    return std::string(kFeeYearPrefix) + FeeYearText(number);
}

} // namespace clubdata
