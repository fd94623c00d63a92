/*
 * Reads lane cards out of heat files, one section per lane, and reads and writes the enciphered
 * record files kept in the same heat folder. Readers first gather the values they want, have them
 * deciphered in one batch, and then fetch them one by one. FinishedHeats sets the saved round
 * position and the entry notes against the files, to tell a lane lost from one not entered yet.
 * RecordFile settles its path once, when it is made; Read then tells whether the content came
 * whole, and Write refuses to replace content that did not. WritesTogether keeps what stood before
 * several writes, so that they can be undone.
 */
#include "results/heatfiles.h"

#include "core/inifile.h"
#include "core/language.h"
#include "core/stringcipher.h"
#include "event/startnumber.h"
#include "event/viewdata.h"
#include "eventfile/eventfilesupport.h"
#include "platform/filerights.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "results/entrynote.h"
#include "results/schedulexml.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace heatfile {

// Two halves that run alike: 23 names for the Anspieler, then the same 23 for the Gegner, 46 in
// all. The card readers below go by a key's offset in the section and do not compare these names,
// so they would not notice a changed order.
const std::array<const char*, kRecordSize> kRecordKeys = {
    "Startnummer_Anspieler",   "Kehre_1_plus_Anspieler",  "Kehre_2_plus_Anspieler",  "Kehre_3_plus_Anspieler",
    "Kehre_4_plus_Anspieler",  "Kehre_5_plus_Anspieler",  "Kehre_6_plus_Anspieler",  "Kehre_1_minus_Anspieler",
    "Kehre_2_minus_Anspieler", "Kehre_3_minus_Anspieler", "Kehre_4_minus_Anspieler", "Kehre_5_minus_Anspieler",
    "Kehre_6_minus_Anspieler", "Kehre_1_straf_Anspieler", "Kehre_2_straf_Anspieler", "Kehre_3_straf_Anspieler",
    "Kehre_4_straf_Anspieler", "Kehre_5_straf_Anspieler", "Kehre_6_straf_Anspieler", "Plus_Punkte_Anspieler",
    "Minus_Punkte_Anspieler",  "Straf_Punkte_Anspieler",  "Punkte_Anspieler",        "Startnummer_Gegner",
    "Kehre_1_plus_Gegner",     "Kehre_2_plus_Gegner",     "Kehre_3_plus_Gegner",     "Kehre_4_plus_Gegner",
    "Kehre_5_plus_Gegner",     "Kehre_6_plus_Gegner",     "Kehre_1_minus_Gegner",    "Kehre_2_minus_Gegner",
    "Kehre_3_minus_Gegner",    "Kehre_4_minus_Gegner",    "Kehre_5_minus_Gegner",    "Kehre_6_minus_Gegner",
    "Kehre_1_straf_Gegner",    "Kehre_2_straf_Gegner",    "Kehre_3_straf_Gegner",    "Kehre_4_straf_Gegner",
    "Kehre_5_straf_Gegner",    "Kehre_6_straf_Gegner",    "Plus_Punkte_Gegner",      "Minus_Punkte_Gegner",
    "Straf_Punkte_Gegner",     "Punkte_Gegner",
};

// A failed load alone does not say whether games are lost, so the path is looked at again: a
// regular file there means Unreadable, anything else Missing.
FileState LoadForPrint(CIniTextFile& file, std::string_view eventPath, std::string_view relName)
{
    // A folder or file that is not the event's own is as a missing one
    // (Open names it).
    const std::string path = PathBesideEvent(eventPath, relName);
    if (path.empty())
        return FileState::Missing;
    if (file.LoadPathReadOnly(path, true))
        return FileState::Read;
    // A heat file there that was not read holds the heat's games.
    return plat::entryKind(path) == plat::EntryKind::File ? FileState::Unreadable : FileState::Missing;
}

void ReportUnsafeEventName(std::string_view kind, std::string_view date, std::string_view languageName)
{
    eventfile::reportUnsafeName(std::string(languageName), FolderNameOf(kind, date, false));
}

namespace {

// The same four offsets that gameAt fetches. Keep the two in step: a value left out here still
// gets read, but outside the common batch.
constexpr int kGameValues[] = {kStarterNumber, kStarterNet, kOpponentNumber, kOpponentNet};

// The section at `position` and the index of its record's first key, when
// it holds a whole record.
std::optional<std::pair<std::string_view, int>> recordAt(const CIniTextFile& file, int position)
{
    // Positions count from 1, as the lanes do.
    if (position < 1 || position > file.GetSectionCount())
        return std::nullopt;
    const std::string_view section = file.SectionNameAt(position);
    if (section.empty())
        return std::nullopt;
    const int keys = file.GetKeyCount(section);
    // A section with too few keys is told apart from no section at all: callers take -1 as a
    // damaged card and nullopt as a missing one.
    if (keys < kRecordSize)
        return std::pair{section, -1};
    // The record is the last part of the section. With 46 keys to a record, a section of 48 has
    // its record start at key 2, and the two keys before it are passed over.
    return std::pair{section, keys - kRecordSize};
}

// `damaged` is told apart from missing: no section gives nullopt with false, a section that cannot
// be read whole gives nullopt with true.
std::optional<GameValues> gameAt(const CIniTextFile& file, const CStringCipher& cipher, int position, bool& damaged)
{
    damaged = false;
    const auto record = recordAt(file, position);
    if (!record)
        return std::nullopt;
    // Set ahead of the checks, so that each early return below reports damage; it is cleared only
    // once all four values are read.
    damaged = true;
    const auto [section, first] = *record;
    if (first < 0)
        return std::nullopt;
    GameValues game;
    game.position = position;
    for (const auto& [index, value] : {std::pair{kStarterNumber, &game.starterNumber},
                                       std::pair{kStarterNet, &game.starterNet},
                                       std::pair{kOpponentNumber, &game.opponentNumber},
                                       std::pair{kOpponentNet, &game.opponentNet}}) {
        cipherengine::Deciphered text = file.DecipherValueAt(section, first + index, cipher);
        if (!text.ok)
            return std::nullopt;
        *value = std::move(text.text);
    }
    damaged = false;
    return game;
}

// The four values of every game of the files, to be deciphered together.
void wantGames(const CIniTextFile& file, std::vector<CIniTextFile::WantedValue>& wanted)
{
    // Takes the sections that gameAt would read. Missing and cut ones are left to gameAt, which
    // reports them.
    const int count = file.GetSectionCount();
    for (int position = 1; position <= count; ++position) {
        const auto record = recordAt(file, position);
        if (!record || record->second < 0)
            continue;
        for (int index : kGameValues)
            wanted.push_back({&file, record->first, record->second + index});
    }
}

} // namespace

// Returns nothing: the deciphered values stay with the files, where the later single reads find
// them. Several files in one call share one batch.
void DecipherGames(const std::vector<const CIniTextFile*>& files, const CStringCipher& cipher)
{
    std::vector<CIniTextFile::WantedValue> wanted;
    for (const CIniTextFile* file : files)
        wantGames(*file, wanted);
    CIniTextFile::DecipherValues(wanted, cipher);
}

// `record` is filled value by value, so after Damaged it may hold the first values of this card
// and old ones behind them. Use it only after Read.
CardState ReadCard(const CIniTextFile& file, const CStringCipher& cipher, int position, LaneCardRecord& record)
{
    const auto found = recordAt(file, position);
    if (!found)
        return CardState::Missing;
    const auto [section, first] = *found;
    if (first < 0)
        return CardState::Damaged;
    std::vector<CIniTextFile::WantedValue> wanted;
    for (int i = 0; i < kRecordSize; ++i)
        wanted.push_back({&file, section, first + i});
    // The whole record goes through in one batch before the loop fetches the single values.
    CIniTextFile::DecipherValues(wanted, cipher);
    for (int i = 0; i < kRecordSize; ++i) {
        cipherengine::Deciphered value = file.DecipherValueAt(section, first + i, cipher);
        if (!value.ok)
            return CardState::Damaged;
        record[static_cast<size_t>(i)] = std::move(value.text);
    }
    return CardState::Read;
}

// Missing and damaged cards both give false here; ReadCard tells them apart.
bool ReadRecord(const CIniTextFile& file, const CStringCipher& cipher, int position, LaneCardRecord& record)
{
    return ReadCard(file, cipher, position, record) == CardState::Read;
}

// For a single game no batch is made: gameAt has each value deciphered as it comes to it.
// `damaged` may be null.
std::optional<GameValues> ReadGame(const CIniTextFile& file, const CStringCipher& cipher, int position,
                                   bool* damaged)
{
    bool isDamaged = false;
    auto game = gameAt(file, cipher, position, isDamaged);
    if (damaged)
        *damaged = isDamaged;
    return game;
}

namespace {

// A lane without a readable game leaves no gap in the result: of three lanes with the second
// damaged, the games have positions 1 and 3 and `damaged` gets 2. Go by the game's position, not
// by its index. Callers run DecipherGames first.
std::vector<GameValues> readGames(const CIniTextFile& file, const CStringCipher& cipher, std::vector<int>* damaged)
{
    std::vector<GameValues> games;
    const int count = file.GetSectionCount();
    for (int position = 1; position <= count; ++position) {
        bool isDamaged = false;
        if (auto game = gameAt(file, cipher, position, isDamaged))
            games.push_back(std::move(*game));
        else if (isDamaged && damaged)
            damaged->push_back(position);
    }
    return games;
}

} // namespace

std::vector<GameValues> ReadGames(const CIniTextFile& file, const CStringCipher& cipher, std::vector<int>* damaged)
{
    DecipherGames({&file}, cipher);
    return readGames(file, cipher, damaged);
}

// Entry i of the result, and of `damaged`, belongs to files[i], also when that file holds no game.
// One batch serves all the files.
std::vector<std::vector<GameValues>> ReadGamesOf(const std::vector<const CIniTextFile*>& files,
                                                 const CStringCipher& cipher, std::vector<std::vector<int>>* damaged)
{
    DecipherGames(files, cipher);
    std::vector<std::vector<GameValues>> games;
    // Sized before the loop, which hands out pointers to its elements; what it held before is
    // dropped.
    if (damaged)
        damaged->assign(files.size(), {});
    for (size_t i = 0; i < files.size(); ++i)
        games.push_back(readGames(*files[i], cipher, damaged ? &(*damaged)[i] : nullptr));
    return games;
}

namespace {

// The sections of `file` a GamesByTeam looks at, each with the key counts
// back from its end where its two numbers stand (0: none).
template <typename Each> void eachNumberedSection(const CIniTextFile& file, int limit, const Each& each)
{
    // `limit` caps the sections looked at; a file with fewer ends the loop sooner.
    const int sections = std::min(file.GetSectionCount(), limit);
    for (int s = 1; s <= sections; ++s) {
        const std::string_view section = file.SectionNameAt(s);
        if (section.empty())
            continue;
        each(section, file.GetKeyCount(section));
    }
}

// Back from the section's end: the starting team's number, the opponent's.
constexpr int kStarterFromEnd = kRecordSize - kStarterNumber;
// With 46 keys to a record and the opponent's number at offset 23, that number stands 23 keys from
// the end. A section cut to 30 keys then still gives it, at key 7, while the starting team's, 46
// from the end, is out of reach.
constexpr int kOpponentFromEnd = kRecordSize - kOpponentNumber;

} // namespace

// Only appends, so the numbers of several files can be gathered into one list. It must ask for the
// same keys that Build reads, which is why both go through eachNumberedSection and the same two
// distances.
void GamesByTeam::WantNumbers(const CIniTextFile& file, int limit, std::vector<CIniTextFile::WantedValue>& wanted)
{
    eachNumberedSection(file, limit, [&](std::string_view section, int keys) {
        for (const int fromEnd : {kStarterFromEnd, kOpponentFromEnd})
            if (keys >= fromEnd)
                wanted.push_back({&file, section, keys - fromEnd});
    });
}

void GamesByTeam::Build(const CIniTextFile& file, const CStringCipher& cipher, int limit)
{
    // The places of an earlier file go first; since the first place of a number stays, they would
    // otherwise win over the new ones.
    m_places.clear();
    std::vector<CIniTextFile::WantedValue> wanted;
    WantNumbers(file, limit, wanted);
    CIniTextFile::DecipherValues(wanted, cipher);
    eachNumberedSection(file, limit, [&](std::string_view section, int keys) {
        // The first place of a number stays; in one section the starting team's.
        for (const auto& [fromEnd, starter] : {std::pair{kStarterFromEnd, true}, std::pair{kOpponentFromEnd, false}}) {
            if (keys < fromEnd)
                continue;
            // A text that gives team 0 gets no place.
            if (const int team = startnumber::TeamOf(file.DecipherValueAt(section, keys - fromEnd, cipher).text))
                m_places.emplace(team, Place{section, keys, starter});
        }
    });
}

// Compared by team, not by the text of the number. The pointer leads into m_places and must not be
// used after the next Build, which clears it. Null means that no game was found.
const GamesByTeam::Place* GamesByTeam::Find(std::string_view startNumber) const
{
    const auto it = m_places.find(startnumber::TeamOf(startNumber));
    return it == m_places.end() ? nullptr : &it->second;
}

// A card already listed is not added again, so the report names it once, in the order the cards
// were first found.
void DamagedCards::Add(int heat, int round, int lane)
{
    const std::array<int, 3> card{heat, round, lane};
    if (std::find(m_cards.begin(), m_cards.end(), card) == m_cards.end())
        m_cards.push_back(card);
}

void DamagedCards::Add(int heat, int round, const std::vector<int>& lanes)
{
    for (int lane : lanes)
        Add(heat, round, lane);
}

// One line per card with heat, round and lane in this order, the words taken from the language
// file. There is no line break after the last, so callers can join it to their own text.
std::string DamagedCards::Lines(const CIniTextFile& language) const
{
    auto word = [&](const char* key) { return language.GetValue("Bahnkarten eingeben", key, ""); };
    std::string lines;
    for (const auto& [heat, round, lane] : m_cards) {
        if (!lines.empty())
            lines += "\n";
        lines += word("StaticDurchgang") + " " + std::to_string(heat) + ", " + word("StaticRunde") + " " +
                 std::to_string(round) + ", " + word("Header_Bahn") + " " + std::to_string(lane);
    }
    return lines;
}

// Without cards it returns before the language file is loaded and shows nothing.
void DamagedCards::Report(std::string_view languageName, QWidget* owner, const char* key)
{
    if (m_cards.empty())
        return;
    CIniTextFile language(4);
    lang::loadLanguageFile(language, languageName);
    const std::string text = language.GetValue("Auswertung", key, "") + "\n" + Lines(language);
    // The text is complete by now. Emptying the list before the box opens keeps a later Report
    // from telling the same cards again.
    m_cards.clear();
    plat::messageBox(text, lang::captionText(language, lang::Caption::Warnung), plat::MB_OK | plat::MB_ICONEXCLAMATION,
                     owner);
}

// Gathers what Finished and MissingLanes need: the last heat counted, the heats with a note, and
// the number of lanes. Each early return leaves the rest as it was at the start.
FinishedHeats FinishedHeats::Of(const CGleitorViewData& event)
{
    FinishedHeats finished;
    const bool finalsGroups = event.m_modeFinals && (event.m_finals3 || event.m_finals4);
    if (event.m_modeFinals && !finalsGroups)
        return finished;
    if (ReadRoundPosition(event.m_eventFilePath, event.m_Veranstaltungsart, event.m_Datum, event.RoundPositionPlace(),
                          event.m_cipher, finished.lastHeat, finished.lastRound)
        != PositionState::Read) {
        // Drops whatever the failed read left behind. With 0 and 0, no heat from round 1 on counts
        // as finished, so no lane is called missing.
        finished.lastHeat = finished.lastRound = 0;
        return finished;
    }
    if (const auto folder = HeatFolderName(event.m_Veranstaltungsart, event.m_Datum, finalsGroups)) {
        // Read and not ReadFor: the heat file is shared, so the notes of all events count. Heats
        // being entered go into `inPart` along with those in part, since lanes may still be open
        // in both.
        const entrynote::Notes notes = entrynote::Read(PathBesideEvent(event.m_eventFilePath, *folder));
        for (const std::vector<entrynote::Heat>* heats : {&notes.entering, &notes.inPart})
            for (const entrynote::Heat& heat : *heats)
                finished.inPart.emplace_back(heat.heat, heat.round);
    }
    const int teams = event.m_list.GetItemCount();
    if (!event.m_modeSpecialSchedule && !finalsGroups) {
        // Two teams to a lane: 9 teams give 4 lanes, and the odd team has none.
        finished.lanes = teams / 2;
        return finished;
    }
    // As the lane-card dialog takes it: the lanes of the schedule's variant.
    const std::optional<std::string> path = schedule::FileOf(event);
    if (!path)
        return finished;
    const schedule::HeatGames read = schedule::ReadHeat(*path, teams, schedule::FinalsGroupSize(event), 1);
    // Lanes are taken only from a schedule that was loaded and has the variant; otherwise the
    // count keeps its starting value.
    if (read.loaded && read.variantFound)
        finished.lanes = read.lanes;
    return finished;
}

// With heat 2 of round 3 as the last one, rounds 1 and 2 are finished, and so are heats 1 and 2 of
// round 3, but not heat 3. A heat with a note is not finished wherever it stands.
bool FinishedHeats::Finished(int heat, int round) const
{
    if (std::find(inPart.begin(), inPart.end(), std::pair(heat, round)) != inPart.end())
        return false;
    return round < lastRound || (round == lastRound && heat <= lastHeat);
}

// A file with 3 sections in an event of 5 lanes lacks lanes 4 and 5. An unfinished heat gives
// none, as its open lanes are no loss. Sections that are there but cut are not looked at here.
std::vector<int> FinishedHeats::MissingLanes(const CIniTextFile& file, int heat, int round) const
{
    std::vector<int> missing;
    if (!Finished(heat, round))
        return missing;
    for (int lane = file.GetSectionCount() + 1; lane <= lanes; ++lane)
        missing.push_back(lane);
    return missing;
}

// True when cards were reported. A heat file that cannot be loaded is passed over and does not
// count.
bool ReportCutHeatFiles(const CGleitorViewData& event, QWidget* owner)
{
    const FinishedHeats finished = FinishedHeats::Of(event);
    const bool finalsGroups = event.m_modeFinals && (event.m_finals3 || event.m_finals4);
    // Finals in pairs and target events keep no heat files of their own.
    if (event.m_modeTarget || (event.m_modeFinals && !finalsGroups))
        return false;
    DamagedCards damaged;
    // StoredHeats puts the round first, while DamagedCards::Add takes the heat first: mind the
    // order when passing them on.
    for (const auto& [round, heat] :
         StoredHeats(event.m_eventFilePath, event.m_Veranstaltungsart, event.m_Datum, finalsGroups)) {
        const auto rel = HeatFileName(event.m_Veranstaltungsart, event.m_Datum, finalsGroups, heat, round);
        CIniTextFile file(4);
        if (!rel || !file.LoadPathReadOnly(PathBesideEvent(event.m_eventFilePath, *rel), true))
            continue;
        // A card cut in the middle, in any heat; only its key count is
        // looked at here, the values are read when the program waits.
        for (int lane = 1; lane <= file.GetSectionCount(); ++lane) {
            const std::string_view section = file.SectionNameAt(lane);
            if (section.empty() || file.GetKeyCount(section) < kRecordSize)
                damaged.Add(heat, round, lane);
        }
        // Without a known number of lanes nothing can be said to be missing; only cut cards are
        // reported then.
        if (finished.lanes > 0)
            damaged.Add(heat, round, finished.MissingLanes(file, heat, round));
    }
    // Asked before Report, which empties the list.
    const bool any = !damaged.Empty();
    damaged.Report(event.m_languageName, owner);
    return any;
}

// Leaves one of three cases for the other methods: no folder name could be formed (m_named false),
// the place is not the event's own (m_path empty, m_shown kept for messages), or m_path can be
// used.
RecordFile::RecordFile(const CGleitorViewData& event, bool finals, std::string_view name)
{
    const auto folder = HeatFolderName(event.m_Veranstaltungsart, event.m_Datum, finals);
    m_named = folder.has_value();
    if (!m_named)
        return;
    const std::string rel = *folder + "/" + std::string(name);
    m_path = PathBesideEvent(event.m_eventFilePath, rel);
    m_shown = m_path.empty() ? DisplayPath(event.m_eventFilePath, rel) : m_path;
    if (m_path.empty())
        m_refused = RefusedPath(event.m_eventFilePath, rel).value_or(std::string());
}

namespace {

std::string g_unreadableName;
int g_unreadableError = EACCES;

// Answers 0 until a test has set a name, and also for a file that is not there. Read and
// ReadRefusal both ask it, so they agree on which record fails.
int unreadableForTesting(std::string_view path)
{
    return !g_unreadableName.empty() && plat::fileNameOf(path) == g_unreadableName
                   && plat::entryKind(path) != plat::EntryKind::Missing
               ? g_unreadableError
               : 0;
}

} // namespace

// Stays in force for every record of that file name until it is set again.
void setRecordUnreadableForTesting(std::string name, int error)
{
    g_unreadableName = std::move(name);
    g_unreadableError = error;
}

// A record that is not there gives no sections and no damage; one that is there but cannot be
// loaded gives no sections with `damaged` set. Damage found further on does not stop the reading,
// so the sections that can be used come back with it.
RecordFile::Content RecordFile::Read(const CStringCipher& cipher) const
{
    Content content;
    CIniTextFile file(4);
    if (m_path.empty())
        return content;
    if (unreadableForTesting(m_path) || !file.LoadPathReadOnly(m_path, true)) {
        // Not there is no record yet; there and not read, one not read whole,
        // or not at all.
        content.damaged = plat::entryKind(m_path) != plat::EntryKind::Missing;
        return content;
    }
    // The writer puts nothing before the first section, no section without
    // a key, and a name enciphered anew for each section.
    content.damaged = file.KeyLineCountAt(0) > 0;
    std::vector<std::pair<std::string_view, int>> sections; // stored name, key count
    std::vector<CIniTextFile::WantedValue> wanted;
    for (int position = 1; position <= file.GetSectionCount(); ++position) {
        const std::string_view name = file.SectionNameAt(position);
        const int keys = file.KeyLineCountAt(position);
        // Keys and values are fetched by section name below. A name that leads to another
        // position, as a repeated one does, would yield that other section's keys, so the section
        // is left out and counts as damage.
        if (name.empty() || keys == 0 || file.SectionNumberOf(name) != position) {
            content.damaged = true;
            continue;
        }
        sections.emplace_back(name, keys);
        for (int k = 0; k < keys; ++k)
            wanted.push_back({&file, name, k});
    }
    // Keys and values deciphered together, and kept with the file's content:
    // a record read again unchanged is not deciphered again.
    CIniTextFile::DecipherKeys(wanted, cipher);
    CIniTextFile::DecipherValues(wanted, cipher);
    for (const auto& [name, keys] : sections) {
        Entry& entry = content.sections.emplace_back();
        entry.reserve(static_cast<size_t>(keys));
        for (int k = 0; k < keys; ++k) {
            cipherengine::Deciphered key = file.DecipherKeyAt(name, k, cipher);
            cipherengine::Deciphered value = file.DecipherValueAt(name, k, cipher);
            // A key or value that cannot be deciphered still gets its place in the entry, so the
            // positions stay those of the file.
            content.damaged = content.damaged || !key.ok || !value.ok;
            entry.emplace_back(std::move(key.text), std::move(value.text));
        }
    }
    return content;
}

// Tells why an existing record cannot be read; an empty failure means nothing stands in the way,
// which includes a record not yet made.
plat::WriteFailure RecordFile::ReadRefusal() const
{
    using Kind = plat::WriteFailure::Kind;
    if (!m_refused.empty())
        return {Kind::NotRegular, m_refused, 0};
    if (m_path.empty())
        return {};
    if (const int error = unreadableForTesting(m_path))
        return {Kind::ReadSource, m_path, error};
    // The file is really opened instead of judged by its rights, and closed at once: only the
    // outcome counts.
    const int fd = plat::openRegularFile(m_path, O_RDONLY);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    const int error = errno;
    if (error == ENOENT)
        return {};
    // Something came in its place since it was looked at.
    if (error == EISDIR || error == EINVAL)
        return {Kind::NotRegular, m_path, 0};
    return {Kind::ReadSource, m_path, error};
}

// Counts the leading keys that fit `head` once and then whole rounds of `each`. With 2 keys in
// `head`, 3 in `each` and a section of 9, at most 2 + 3 + 3 = 8 can fit; a result below the
// section's size tells the caller that something else follows. 0 is also the answer when `head`
// does not fit.
size_t RecordFile::Content::KeysAsWritten(const Entry& section, std::initializer_list<std::string_view> head,
                                          std::initializer_list<std::string_view> each)
{
    auto fits = [&](size_t at, std::initializer_list<std::string_view> keys) {
        // The subtraction cannot wrap: `at` starts at 0 or at the number of keys already matched,
        // which is never more than the section holds.
        if (section.size() - at < keys.size())
            return false;
        for (const std::string_view key : keys)
            if (section[at++].first != key)
                return false;
        return true;
    };
    if (!fits(0, head))
        return 0;
    size_t found = head.size();
    // An empty `each` would fit without end, so its size is asked first. A round that fits only in
    // part is not counted.
    while (each.size() > 0 && fits(found, each))
        found += each.size();
    return found;
}

// Replaces the whole file with `entries`, one section for each entry that has keys. The refusals
// that need no disk change come first, then the folder is made, and the file is written last.
// `readDamaged` is what Read said of the content the entries were made from.
plat::WriteResult RecordFile::Write(const CStringCipher& cipher, const std::string& section,
                                    const std::vector<Entry>& entries, bool readDamaged) const
{
    using Kind = plat::WriteFailure::Kind;
    if (!m_named)
        return {false, {Kind::NoName, m_shown, 0}};
    // A link or a folder in its place is not written through.
    if (m_path.empty())
        return {false, {Kind::NotRegular, m_shown, 0}};
    // The file is written anew from the entries alone, so whatever Read could not take in would be
    // lost for good.
    if (readDamaged)
        return {false, {Kind::NotReadWhole, m_path, 0}};
    // The heat folder, when no heat was entered yet. Made for a record that
    // then cannot be written, it goes again: nothing new is left.
    const std::string folder = plat::folderOf(m_path);
    // Must be asked before createFolders, after which a new folder and an old one look alike.
    const bool folderMade = plat::entryKind(folder) == plat::EntryKind::Missing;
    if (int error = 0; !plat::createFolders(folder, &error))
        return {false, {Kind::Create, folder, error}};
    auto failed = [&](plat::WriteResult result) {
        if (folderMade) {
            std::error_code ec;
            // Removes the folder only while it is empty, so anything that has been put there
            // meanwhile stays. Its own failure is dropped: the caller learns why the record was
            // not written.
            std::filesystem::remove(plat::fsPath(folder), ec);
        }
        return result;
    };
    // A record not there is made in the heat folder: the folder's rights
    // decide, and what fails is that it cannot be made. One that stands is
    // refused by its own rights where the writer opens it (Kind::Open).
    const bool wasThere = plat::entryKind(m_path) != plat::EntryKind::Missing;
    if (const plat::WriteFailure refused =
            wasThere ? plat::WriteFailure{} : plat::writeRefusedByRights(m_path, plat::RightsAsked::FileAndFolder);
        refused.failed())
        return failed({false, refused});
    CIniTextFile file(4);
    for (const Entry& entry : entries) {
        // Enciphered inside the loop on purpose: each entry gets a stored name of its own. One
        // name for all would put every entry into a single section, where equal keys meet.
        const std::string name = cipher.Encrypt(section);
        for (const auto& [key, value] : entry)
            file.SetValue(name, cipher.Encrypt(key), cipher.Encrypt(value));
    }
    // Written anew also when no entry is left.
    plat::WriteResult written = plat::writeFileAtomic(m_path, file.SaveByCaller().bytes);
    // For a record that did not stand before, a failed temporary file or replacing is told as the
    // record that could not be made, with the system's error kept.
    if (!written && !wasThere
        && (written.failure.kind == Kind::TemporaryFile || written.failure.kind == Kind::Replace))
        written.failure = {Kind::Create, m_path, written.failure.error};
    return written ? written : failed(written);
}

// Runs `write` and, if it succeeds, remembers what stood at `path` before. A failed write is not
// remembered and is left out of PutBack.
plat::WriteResult WritesTogether::Write(const std::string& path, const std::function<plat::WriteResult()>& write)
{
    Before before{path, std::nullopt, false};
    // Without a path the write still runs, but there is nothing to put back.
    if (!path.empty()) {
        before.bytes = plat::readFile(path);
        // Keeps three cases apart for PutBack: bytes to write back, a file that was there but
        // could not be read, and no file at all, where the new one is to be removed.
        before.unread = !before.bytes && plat::entryKind(path) != plat::EntryKind::Missing;
    }
    plat::WriteResult written = write();
    if (written && !path.empty())
        m_written.push_back(std::move(before));
    return written;
}

std::vector<plat::WriteFailure> WritesTogether::PutBack(std::vector<std::string>* putBack) const
{
    std::vector<plat::WriteFailure> failed;
    // Backwards, so that a file written twice ends with its oldest content: going from A to B to
    // C, B is put back first and then A.
    for (auto file = m_written.rbegin(); file != m_written.rend(); ++file) {
        plat::WriteResult back{true, {}};
        // The earlier content is not known, so the file is left as it is now and named among the
        // failures.
        if (file->unread)
            back = {false, {plat::WriteFailure::Kind::ReadSource, file->path, 0}};
        else if (file->bytes)
            back = plat::writeFileAtomic(file->path, *file->bytes);
        else
            back = plat::removeFile(file->path);
        // A failure does not end the loop; the other files are still put back.
        if (!back)
            failed.push_back(back.failure);
        else if (putBack)
            putBack->push_back(file->path);
    }
    return failed;
}

void ReportDamagedRecords(std::string_view languageName, const std::vector<std::string>& paths, QWidget* owner)
{
    if (paths.empty())
        return;
    CIniTextFile language(4);
    lang::loadLanguageFile(language, languageName);
    std::string text = language.GetValue("Auswertung", "Vermerk_beschaedigt", "");
    for (const std::string& path : paths)
        text += "\n" + path;
    plat::messageBox(text, lang::captionText(language, lang::Caption::Warnung), plat::MB_OK | plat::MB_ICONEXCLAMATION,
                     owner);
}

// Sorts the records into those whose place is refused and those that cannot be read, with a
// message box for each group that is not empty. True when either had an entry.
bool ReportRefusedRecords(std::string_view languageName, const std::vector<const RecordFile*>& records,
                          QWidget* owner)
{
    std::vector<std::string> refused, unreadable;
    for (const RecordFile* record : records) {
        const plat::WriteFailure why = record->ReadRefusal();
        if (!why.failed())
            continue;
        std::vector<std::string>& lines = why.kind == plat::WriteFailure::Kind::ReadSource ? unreadable : refused;
        // A refused place is shown by its path alone, an unreadable record with the reason for it.
        // The comparison is by address: it asks which of the two lists was chosen.
        const std::string line = &lines == &refused ? why.path : WriteFailureLine(languageName, why);
        // Records refused for the same path, such as a shared folder, give one line.
        if (std::find(lines.begin(), lines.end(), line) == lines.end())
            lines.push_back(line);
    }
    ReportRefused(languageName, refused, owner);
    if (!unreadable.empty())
        ReportError(languageName, "Vermerk_unlesbar", unreadable, owner);
    return !refused.empty() || !unreadable.empty();
}

// The caller names both section and key of the leading text, so dialogs with texts outside
// "Auswertung" can use it; the cause follows on the next line.
void ReportNotWritten(std::string_view languageName, const char* section, const char* key,
                      const plat::WriteFailure& failure, QWidget* owner)
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, languageName);
    plat::messageBox(language.GetValue(section, key, "") + "\n" + lang::writeFailureText(language, failure),
                     lang::captionText(language, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP, owner);
}

// The key is looked up in "Auswertung" only. Lines are shown as given, without a check for an
// empty list.
void ReportError(std::string_view languageName, const char* key, const std::vector<std::string>& lines,
                 QWidget* owner)
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, languageName);
    std::string text = language.GetValue("Auswertung", key, "");
    for (const std::string& line : lines)
        text += "\n" + line;
    plat::messageBox(text, lang::captionText(language, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONERROR,
                     owner);
}

std::string WriteFailureLine(std::string_view languageName, const plat::WriteFailure& failure)
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, languageName);
    return lang::writeFailureText(language, failure);
}

void ReportRefused(std::string_view languageName, const std::vector<std::string>& paths, QWidget* owner)
{
    if (!paths.empty())
        ReportError(languageName, "Keine_eigene_Datei", paths, owner);
}

// Lists the heats by file name alone and opens none of them. Pairs hold the round first, then the
// heat. `refused`, if given, gets the paths that have a fitting name but are no regular file.
std::vector<std::pair<int, int>> StoredHeats(std::string_view eventPath, std::string_view kind,
                                            std::string_view date, bool finals, std::vector<std::string>* refused)
{
    std::vector<std::pair<int, int>> heats;
    const auto folder = HeatFolderName(kind, date, finals);
    if (!folder)
        return heats;
    const std::string folderPath = BesideEvent(eventPath, *folder);
    // A link in place of the folder would lead anywhere.
    if (const plat::EntryKind folderKind = plat::entryKind(folderPath); folderKind != plat::EntryKind::Folder) {
        // A folder not there just means that no heat was entered yet, so it is not refused.
        if (refused && folderKind != plat::EntryKind::Missing)
            refused->push_back(folderPath);
        return heats;
    }
    const std::string prefix = "Durchgang_" + std::string(kind) + "_";
    // "<heat>_<round>.dat" after the prefix, both plain decimal numbers as
    // HeatFileName writes them: a leading zero would name a heat twice.
    auto number = [](std::string_view text, size_t& at, int& value) {
        const size_t start = at;
        // "0" alone passes and "03" does not; a heat or round of 0 is sorted out further down.
        if (at + 1 < text.size() && text[at] == '0' && text[at + 1] >= '0' && text[at + 1] <= '9')
            return false;
        long long n = 0;
        // Nine digits at most, so the value fits an int. With a tenth digit the loop stops in
        // front of it, and the last check then rejects the number.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 9)
            n = n * 10 + (text[at++] - '0');
        value = static_cast<int>(n);
        return at > start && (at == text.size() || text[at] < '0' || text[at] > '9');
    };
    std::error_code ec;
    // A folder that cannot be listed gives no heats instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(plat::fsPath(folderPath), ec)) {
        const std::string name = plat::fromFsPath(entry.path().filename());
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        // For "12_3.dat" the first number ends at 2, the underscore moves it to 3, and the second
        // number ends at 4, which leaves ".dat" and gives heat 12 of round 3.
        size_t at = 0;
        int heat = 0, round = 0;
        if (!number(rest, at, heat) || at >= rest.size() || rest[at] != '_')
            continue;
        ++at;
        // The rest must be exactly ".dat", so a copy with something added to its name is not taken
        // for a heat.
        if (!number(rest, at, round) || rest.substr(at) != ".dat" || heat < 1 || round < 1)
            continue;
        // The type the folder listing tells, mostly without a look at the file.
        std::error_code typeError;
        if (entry.symlink_status(typeError).type() != std::filesystem::file_type::regular) {
            if (refused)
                refused->push_back(plat::joinPath(folderPath, name));
            continue;
        }
        heats.emplace_back(round, heat);
    }
    // With the round first, the plain order of pairs is by round, then heat: heat 4 of round 1
    // comes before heat 1 of round 2.
    std::sort(heats.begin(), heats.end());
    return heats;
}

} // namespace heatfile
