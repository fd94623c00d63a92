#include "eventfile/eventfilecodec.h"

#include "event/viewdata.h"
#include "platform/filewriter.h"
#include "platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace eventfile {

namespace {

using Field = std::string CGleitorViewData::*;

struct HeaderKey {
    const char* key;
    Field field;
};

// Header positions 2 to 11, then the promotion and relegation keys 12 to 19.
constexpr HeaderKey kHeaderKeys[] = {
    {"Veranstaltungsart", &CGleitorViewData::m_Veranstaltungsart},
    {"Datum", &CGleitorViewData::m_Datum},
    {"BeginnZeit", &CGleitorViewData::m_BeginnZeit},
    {"Veranstaltungsort", &CGleitorViewData::m_Veranstaltungsort},
    {"VeranstaltungsVerein", &CGleitorViewData::m_VeranstaltungsVerein},
    {"Bahnanlage", &CGleitorViewData::m_Bahnanlage},
    {"Wettbewerbsleiter", &CGleitorViewData::m_Wettbewerbsleiter},
    {"Spielleiter", &CGleitorViewData::m_Spielleiter},
    {"Wettkampfauswertung", &CGleitorViewData::m_Wettkampfauswertung},
    {"Startgeld", &CGleitorViewData::m_Startgeld},
    {"Aufsteiger_Platz", &CGleitorViewData::m_Aufsteiger_Platz},
    {"Aufsteiger_Platz_2", &CGleitorViewData::m_Aufsteiger_Platz_2},
    {"Aufsteiger_Symbol", &CGleitorViewData::m_Aufsteiger_Symbol},
    {"Aufsteiger_Eingabe", &CGleitorViewData::m_Aufsteiger_Eingabe},
    {"Absteiger_Platz", &CGleitorViewData::m_Absteiger_Platz},
    {"Absteiger_Platz_2", &CGleitorViewData::m_Absteiger_Platz_2},
    {"Absteiger_Symbol", &CGleitorViewData::m_Absteiger_Symbol},
    {"Absteiger_Eingabe", &CGleitorViewData::m_Absteiger_Eingabe},
};
constexpr int kBaseHeaderKeys = 10; // after "Typ"

struct RowKey {
    const char* key;
    int column;
};

constexpr RowKey kTeamRow[] = {
    {"Rang", 0},     {"Startnummer", 1}, {"Verein", 2},    {"Land", 3},   {"Punkte", 4},       {"Verl.Punkte", 5},
    {"Stockpunkte", 6}, {"Quotient", 7}, {"Differenz", 8}, {"Status", 9}, {"Strafpunkte", 10},
};
constexpr RowKey kFinalsGroupRow[] = {
    {"Spiel um Platz", 0}, {"Startnummer", 1}, {"Verein", 2},    {"Land", 3},   {"Punkte", 4},       {"Verl.Punkte", 5},
    {"Stockpunkte", 6},    {"Quotient", 7},    {"Differenz", 8}, {"Status", 9}, {"Strafpunkte", 10},
};
constexpr RowKey kFinalsPairRow2[] = {
    {"Rang", 0},           {"Startnummer", 1}, {"Verein", 2},   {"Land", 3},      {"Ergebnis_1_Gang", 4},
    {"Ergebnis_2_Gang", 5}, {"Punkte", 6},     {"Quotient", 7}, {"Differenz", 8}, {"Status", 9},
    {"Strafpunkte", 10},
};
constexpr RowKey kFinalsPairRow1[] = {
    {"Rang", 0},   {"Startnummer", 1}, {"Verein", 2},    {"Land", 3},   {"Ergebnis_1_Gang", 4},
    {"Punkte", 5}, {"Quotient", 6},    {"Differenz", 7}, {"Status", 8}, {"Strafpunkte", 9},
};
constexpr RowKey kTarget1Row[] = {
    {"Rang", 0},   {"Startnummer", 1}, {"Name", 2},  {"Bahn_1", 4}, {"Bahn_2", 5},
    {"Bahn_3", 6}, {"Bahn_4", 7},      {"Summe", 8}, {"Status", 9},
};
constexpr RowKey kTarget2Row[] = {
    {"Rang", 0},           {"Startnummer", 1},   {"Name", 2},           {"Bahn_1_Gang_1", 4},
    {"Bahn_2_Gang_1", 5},  {"Bahn_3_Gang_1", 6}, {"Bahn_4_Gang_1", 7},  {"Summe_1_Gang", 8},
    {"Bahn_1_Gang_2", 10}, {"Bahn_2_Gang_2", 11}, {"Bahn_3_Gang_2", 12}, {"Bahn_4_Gang_2", 13},
    {"Summe_2_Gang", 14},  {"Gesamtsumme", 15},  {"Status", 16},
};

// Written into `name` (64 bytes), which the result shows.
std::string_view rowSectionName(EventKind kind, int number, char* name)
{
    const char* pattern = "Mannschaft_%d";
    if (kind == EventKind::Target1)
        pattern = "Zielschiessen_1_Gang_%d";
    else if (kind == EventKind::Target2)
        pattern = "Zielschiessen_2_Gaenge_%d";
    const int n = std::snprintf(name, 64, pattern, number);
    return std::string_view(name, static_cast<size_t>(std::clamp(n, 0, 63)));
}

// The keys of a row section of `kind`, in file order; finals in pairs with
// one result column or two.
std::pair<const RowKey*, size_t> rowTableOf(EventKind kind, bool twoResults)
{
    switch (kind) {
    case EventKind::FinalsGroups3:
    case EventKind::FinalsGroups4:
        return {kFinalsGroupRow, std::size(kFinalsGroupRow)};
    case EventKind::FinalsPairs:
        return twoResults ? std::pair{kFinalsPairRow2, std::size(kFinalsPairRow2)}
                          : std::pair{kFinalsPairRow1, std::size(kFinalsPairRow1)};
    case EventKind::SpecialSchedule:
    case EventKind::Team:
        break;
    case EventKind::Target1:
        return {kTarget1Row, std::size(kTarget1Row)};
    case EventKind::Target2:
        return {kTarget2Row, std::size(kTarget2Row)};
    }
    return {kTeamRow, std::size(kTeamRow)};
}

// A blank line or a comment line (";" first): the key file reads it as a
// key line, but it holds no key of the event. The writers write none.
bool isBlankOrComment(std::string_view key)
{
    const size_t first = key.find_first_not_of(" \t\r");
    return first == std::string_view::npos || key[first] == ';';
}

// The keys of a section as the event is read: its key lines up to the last
// one that is no blank or comment line. Those after it (a blank line at the
// end of the file, or between sections) are no positions of the event.
size_t keysRead(const CIniTextFile& file, std::string_view section)
{
    int keys = file.GetKeyCount(section);
    while (keys > 0 && isBlankOrComment(file.KeyAt(section, keys - 1)))
        --keys;
    return static_cast<size_t>(keys);
}

} // namespace

std::optional<EventKind> saveKindOf(const CGleitorViewData& view)
{
    if (view.m_modeFinals) {
        if (view.m_finals3)
            return EventKind::FinalsGroups3;
        if (view.m_finals4)
            return EventKind::FinalsGroups4;
        return EventKind::FinalsPairs;
    }
    if (view.m_modeSpecialSchedule)
        return EventKind::SpecialSchedule;
    if (view.m_modeTeam)
        return EventKind::Team;
    if (view.m_modeTarget1)
        return EventKind::Target1;
    if (view.m_modeTarget2)
        return EventKind::Target2;
    return std::nullopt;
}

std::string typeText(EventKind kind, const CGleitorViewData& view)
{
    switch (kind) {
    case EventKind::FinalsGroups3:
        return "Mannschaftsschiessen_FINALE_3_Gruppen";
    case EventKind::FinalsGroups4:
        return "Mannschaftsschiessen_FINALE_4_Gruppen";
    case EventKind::FinalsPairs:
        return "Mannschaftsschiessen_FINALE";
    case EventKind::SpecialSchedule:
        return view.m_specialScheduleMode;
    case EventKind::Team:
        return "Mannschaftsschiessen";
    case EventKind::Target1:
        return "Zielschiessen_1_Gang";
    case EventKind::Target2:
        return "Zielschiessen_2_Gaenge";
    }
    return {};
}

namespace {

// The event's sections as Save writes them, handed out one by one:
// `section(name)` opens a section, `entry(key, value)` adds its keys in order
// (a C string and a std::string). The texts are valid during the call only.
template <typename OnSection, typename OnEntry>
void visitEventSections(const CGleitorViewData& view, const WriteOptions& options, const OnSection& section,
                        const OnEntry& entry)
{
    const EventKind kind = options.kind;
    const bool finals = kind == EventKind::FinalsGroups3 || kind == EventKind::FinalsGroups4
                        || kind == EventKind::FinalsPairs;
    const bool twoResults = options.pairsColumnCount == 11;

    static const std::string none, one("1"), two("2");
    section(std::string_view("Veranstaltungstyp"));
    entry("Typ", typeText(kind, view));
    for (int i = 0; i < kBaseHeaderKeys; ++i)
        entry(kHeaderKeys[i].key, view.*kHeaderKeys[i].field);
    if (kind == EventKind::FinalsPairs)
        entry("Spaltenanzahl", twoResults ? two : one);
    else if (!finals && options.promotionKeys) {
        for (size_t i = kBaseHeaderKeys; i < std::size(kHeaderKeys); ++i)
            entry(kHeaderKeys[i].key, view.*kHeaderKeys[i].field);
    }

    const auto [row, rowKeys] = rowTableOf(kind, twoResults);

    const plat::ReportList& list = *view.m_pList;
    const int columns = list.GetColumnCount();
    char name[64];
    for (int r = 0; r < options.rowCount; ++r) {
        section(rowSectionName(kind, r + 1, name));
        // A row or column the list does not have gives "".
        const std::vector<std::string>& cells = list.GetRow(r).cells;
        for (size_t i = 0; i < rowKeys; ++i) {
            const RowKey& k = row[i];
            if (!options.statusKey && std::string_view(k.key) == "Status")
                continue;
            const bool held = k.column < columns && static_cast<size_t>(k.column) < cells.size();
            entry(k.key, held ? cells[static_cast<size_t>(k.column)] : none);
        }
    }
}

} // namespace

std::vector<Section> buildEventSections(const CGleitorViewData& view, const WriteOptions& options)
{
    std::vector<Section> sections;
    sections.reserve(static_cast<size_t>(std::max(options.rowCount, 0)) + 1);
    visitEventSections(
        view, options, [&](std::string_view name) { sections.push_back(Section{std::string(name), {}}); },
        [&](const char* key, const std::string& value) { sections.back().entries.emplace_back(key, value); });
    return sections;
}

std::string eventState(const CGleitorViewData& view)
{
    std::string state;
    for (const HeaderKey& key : kHeaderKeys) {
        state += view.*key.field;
        state += '\0';
    }
    const auto kind = saveKindOf(view);
    if (!kind || view.m_pList->GetItemCount() == 0)
        return state;
    WriteOptions options;
    options.kind = *kind;
    options.rowCount = view.m_pList->GetItemCount();
    options.pairsColumnCount = view.GetColumnCount();
    // Straight into one text: the state is taken after every load and save.
    visitEventSections(
        view, options,
        [&](std::string_view name) {
            state += '\1';
            state += name;
        },
        [&](const char* key, const std::string& value) {
            state += '\2';
            state += key;
            state += '\3';
            state += value;
        });
    return state;
}

namespace {

// Rewrites the file whole with what `fill` puts into an empty key file; the
// file as the program knows it, when it does, lends its enciphered texts.
template <typename Fill>
WriteOutcome writeWhole(const std::string& path, bool backup, const Fill& fill)
{
    using Kind = plat::WriteFailure::Kind;
    if (path.empty())
        return {false, {Kind::NoName, {}, 0}};
    const bool existed = plat::fileExists(path);
    CIniTextFile previous(4);
    const bool known = existed && previous.LoadPathKnown(path, true);
    CIniTextFile file(4);
    // A new file appears only whole, through the writer: one made empty here
    // first would stay empty where the program stops before its write.
    if (!existed)
        file.StartAnew(path, true);
    // Nothing of the earlier content survives, so none of it is read.
    else if (!file.LoadPathEmptied(path, false, true)) {
        // A folder, a device or a named pipe is refused as no regular file.
        const int err = errno;
        if (err == EISDIR || err == EINVAL)
            return {false, {Kind::NotRegular, path, err == EISDIR ? err : 0}};
        return {false, {Kind::Open, path, err}};
    }
    fill(file, known ? &previous : nullptr);
    file.Save(backup && existed);
    if (file.LastSaveFailed())
        return {false, file.LastSaveFailure()};
    return {true, {}};
}

} // namespace

WriteOutcome writeEventFile(const std::string& path, const CStringCipher& cipher,
                            const std::vector<Section>& sections, bool backup)
{
    return writeWhole(path, backup, [&](CIniTextFile& file, const CIniTextFile* previous) {
        file.SetEnciphered(sections, cipher, previous);
    });
}

WriteOutcome writeEventFile(const std::string& path, const CStringCipher& cipher, const CGleitorViewData& view,
                            const WriteOptions& options, bool backup)
{
    return writeEventFile(path, cipher, buildEventSections(view, options), backup);
}

const std::vector<std::string>* EventFileContent::header() const
{
    if (sections.empty() || !sections.front())
        return nullptr;
    return &*sections.front();
}

std::vector<const std::vector<std::string>*> EventFileContent::rows() const
{
    std::vector<const std::vector<std::string>*> out;
    for (size_t i = 1; i < sections.size(); ++i)
        if (sections[i])
            out.push_back(&*sections[i]);
    return out;
}

EventFileContent readEventContent(const CIniTextFile& file, const CStringCipher& cipher, ReadLimits limits)
{
    EventFileContent content;
    const int count = static_cast<int>(std::min<size_t>(static_cast<size_t>(file.GetSectionCount()), limits.sections));
    // Every value wanted, deciphered together first.
    std::vector<CIniTextFile::WantedValue> wanted;
    for (int i = 1; i <= count; ++i) {
        const std::string_view name = file.SectionNameAt(i);
        if (name.empty())
            continue;
        const int keys = static_cast<int>(std::min(keysRead(file, name), limits.values));
        for (int k = 0; k < keys; ++k)
            wanted.push_back({&file, name, k});
    }
    CIniTextFile::DecipherValues(wanted, cipher);
    for (int i = 1; i <= count; ++i) {
        // A section without key lines has no entry of its own in the names
        // list (an empty name would find the unnamed leading part).
        const std::string_view name = file.SectionNameAt(i);
        if (name.empty()) {
            content.sections.emplace_back(std::nullopt);
            continue;
        }
        const int keys = static_cast<int>(std::min(keysRead(file, name), limits.values));
        std::vector<std::string> values;
        values.reserve(static_cast<size_t>(keys));
        for (int k = 0; k < keys; ++k)
            values.push_back(file.DecipherValueAt(name, k, cipher).text);
        content.sections.emplace_back(std::move(values));
    }
    return content;
}

std::optional<std::string> readEventType(const CIniTextFile& file, const CStringCipher& cipher)
{
    if (file.GetSectionCount() < 1)
        return std::nullopt;
    const std::string_view name = file.SectionNameAt(1);
    if (name.empty() || keysRead(file, name) < 1)
        return std::nullopt;
    return file.DecipherValueAt(name, 0, cipher).text;
}

namespace {

// The keys a writer puts into the header section of `kind`, at the least.
size_t headerKeysOf(EventKind kind)
{
    switch (kind) {
    case EventKind::Team:
    case EventKind::SpecialSchedule:
        return 1 + std::size(kHeaderKeys);
    case EventKind::FinalsPairs:
        return 1 + kBaseHeaderKeys + 1;
    case EventKind::FinalsGroups3:
    case EventKind::FinalsGroups4:
    case EventKind::Target1:
    case EventKind::Target2:
        // Target events saved by the Data menu leave the promotion keys out.
        return 1 + kBaseHeaderKeys;
    }
    return 0;
}

// The keys of a row section of `kind`; finals pairs by their result columns.
size_t rowKeysOf(EventKind kind, int resultColumns)
{
    switch (kind) {
    case EventKind::Team:
    case EventKind::SpecialSchedule:
        return std::size(kTeamRow);
    case EventKind::FinalsGroups3:
    case EventKind::FinalsGroups4:
        return std::size(kFinalsGroupRow);
    case EventKind::FinalsPairs:
        return std::size(kFinalsPairRow2) - 2 + static_cast<size_t>(std::clamp(resultColumns, 0, 2));
    case EventKind::Target1:
        return std::size(kTarget1Row);
    case EventKind::Target2:
        return std::size(kTarget2Row);
    }
    return 0;
}

} // namespace

bool isCutShort(const CIniTextFile& file, bool lastLineEnded, EventKind kind, const CStringCipher& cipher)
{
    // Every line a writer writes ends with CR LF.
    if (!lastLineEnded)
        return true;
    const int count = file.GetSectionCount();
    if (count < 1)
        return false;
    auto keysOf = [&](int i) {
        // A section without key lines has no name of its own in the list.
        const std::string_view name = file.SectionNameAt(i);
        return name.empty() ? size_t{0} : keysRead(file, name);
    };
    const size_t keys = keysOf(count);
    if (count == 1)
        return keys < headerKeysOf(kind);
    int resultColumns = 0;
    if (kind == EventKind::FinalsPairs) {
        const size_t headerKeys = keysOf(1);
        if (headerKeys == headerKeysOf(kind)) {
            // "Spaltenanzahl": its leading digits, as the loader reads them.
            for (char c : file.DecipherValueAt(file.SectionNameAt(1), static_cast<int>(headerKeys) - 1, cipher).text) {
                if (c < '0' || c > '9' || resultColumns > 2)
                    break;
                resultColumns = resultColumns * 10 + (c - '0');
            }
        }
    }
    return keys < rowKeysOf(kind, resultColumns);
}

namespace {

// The plain name of key `index` of section `section` (from 1) as `kind`
// writes it; a position the writers do not fill gives its number.
std::string placeOf(EventKind kind, int section, int index, size_t keys)
{
    const auto [row, rowKeys] = rowTableOf(kind, keys == std::size(kFinalsPairRow2));
    const size_t i = static_cast<size_t>(index);
    if (section == 1) {
        const char* key = i == 0 ? "Typ" : (i - 1 < std::size(kHeaderKeys) ? kHeaderKeys[i - 1].key : nullptr);
        // Finals in pairs write their column count after the base header.
        if (kind == EventKind::FinalsPairs && i == 1 + kBaseHeaderKeys)
            key = "Spaltenanzahl";
        return std::string("Veranstaltungstyp: ") + (key ? key : std::to_string(index + 1));
    }
    char name[64];
    const std::string_view rowName = rowSectionName(kind, section - 1, name);
    return std::string(rowName) + ": " + (i < rowKeys ? row[i].key : std::to_string(index + 1));
}

} // namespace

std::optional<Damage> findDamage(const CIniTextFile& file, EventKind kind, const CStringCipher& cipher)
{
    // The file as the key file read it: every line is a section line or a
    // key line of the section before, so a line's number follows from the
    // count of key lines of each section.
    const int count = file.GetSectionCount();
    struct Place {
        int section;
        int index;
        int line; // in the file, from 1
        size_t keys; // of the section, as read
    };
    std::vector<Place> places;
    std::vector<CIniTextFile::WantedValue> wanted;
    // The section line of each row, and the row it stands for: a file that
    // lost a row's section in between (or holds one out of order) would
    // open with that team gone, without a word.
    struct RowSection {
        int line;
        int row; // from 1
        std::string_view stored;
    };
    std::vector<RowSection> rowSections;
    // The first line that is read in a wrong place; the lines before it are
    // deciphered, as one of them may be the damage that comes first.
    std::optional<Damage> misplaced;
    int line = 1;
    for (int s = 0; s <= count && !misplaced; ++s) {
        if (s > 0)
            ++line; // its section line
        const int first = line;
        const int lines = file.KeyLineCountAt(s);
        line += lines;
        // A section line alone is passed over, by the loaders too.
        if (lines == 0)
            continue;
        // Lines that stand under no name of their own, or under a name an
        // earlier section has, are read as that section's, not where they are.
        const std::string_view name = file.SectionNameAt(s);
        if (file.SectionNumberOf(name) != s) {
            misplaced = Damage{Damage::What::NoKeyLine, first - 1, {}};
            break;
        }
        if (s >= 2)
            rowSections.push_back({first - 1, static_cast<int>(rowSections.size()) + 1, name});
        const size_t keys = keysRead(file, name);
        for (int k = 0; k < static_cast<int>(keys); ++k) {
            // Before the first section nothing is read: blank and comment
            // lines may stand anywhere there. Within a section they would
            // move the keys after them to other places.
            if (isBlankOrComment(file.KeyAt(name, k))) {
                if (s == 0)
                    continue;
                misplaced = Damage{Damage::What::NoKeyLine, first + k, {}};
                break;
            }
            // A key given twice: its value is read from the later line.
            const int own = file.LineOfValueAt(name, k);
            if (own != k) {
                misplaced = Damage{Damage::What::NoKeyLine, first + own, {}};
                break;
            }
            places.push_back({s, k, first + k, keys});
            wanted.push_back({&file, name, k});
        }
    }

    // Every key and value deciphers under its check value, as the cipher
    // reads them (blanks, and anything after a value's last ";", left out).
    CIniTextFile::DecipherKeys(wanted, cipher);
    CIniTextFile::DecipherValues(wanted, cipher);
    std::optional<Damage> first;
    for (size_t i = 0; i < places.size() && !first; ++i) {
        const Place& p = places[i];
        const std::string_view name = wanted[i].section;
        if (!cipherengine::IsEnciphered(file.KeyAt(name, p.index)) || !file.DecipherKeyAt(name, p.index, cipher).ok)
            first = Damage{Damage::What::NoKeyLine, p.line, {}};
        else if (!file.DecipherValueAt(name, p.index, cipher).ok)
            // Before the first section a line is no part of the event.
            first = p.section == 0 ? Damage{Damage::What::NoKeyLine, p.line, {}}
                                   : Damage{Damage::What::NoValue, p.line, placeOf(kind, p.section, p.index, p.keys)};
    }
    if (!first)
        first = misplaced;

    // Each row's section under its own number, as the writers name them.
    std::vector<std::string_view> names;
    names.reserve(rowSections.size());
    for (const RowSection& r : rowSections)
        names.push_back(r.stored);
    const std::vector<cipherengine::Deciphered> plain = cipher.DecryptMany(names);
    for (size_t i = 0; i < rowSections.size(); ++i) {
        const RowSection& r = rowSections[i];
        // A damage found in a line before it, or in this one, comes first.
        if (first && first->line <= r.line)
            break;
        char name[64];
        const std::string_view expected = rowSectionName(kind, r.row, name);
        if (!plain[i].ok || plain[i].text != expected)
            return Damage{Damage::What::NoSection, r.line, std::string(expected)};
    }
    return first;
}

void applyHeader(CGleitorViewData& view, const std::vector<std::string>& header, int lastPosition)
{
    // Position p (counted from 1) holds kHeaderKeys[p - 2]; position 1 is "Typ".
    for (int position = 2; position <= lastPosition && position <= static_cast<int>(header.size()); ++position) {
        const size_t index = static_cast<size_t>(position - 2);
        if (index >= std::size(kHeaderKeys))
            break;
        view.*kHeaderKeys[index].field = header[static_cast<size_t>(position - 1)];
    }
}

} // namespace eventfile
