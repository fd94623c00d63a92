#pragma once
// The heat result files of an event (where they lie: event/heatfolder.h),
// and the lane-card record each section holds. Section names, keys and
// values are each enciphered on their own with a fresh salt, so everything
// is found by position: the k-th named section is lane k (or finals pair
// k), and a section's record is its last 46 keys. Of a heat file only the
// values are deciphered; the records beside it are read by their keys too.

#include "core/inifile.h"
#include "event/heatfolder.h"

#include <array>
#include <cerrno>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CGleitorViewData;
class CStringCipher;
class QWidget;

namespace heatfile {

// The 46 plain key names of a lane card, in file order: the starting team
// (Anspieler) first, then the opponent (Gegner), 23 values each.
constexpr int kRecordSize = 46;
constexpr int kSideSize = 23;
extern const std::array<const char*, kRecordSize> kRecordKeys;

// Positions within the record (0 = the 46th key from the end).
constexpr int kStarterNumber = 0;
constexpr int kStarterPlusEnd1 = 1;   // ends 1..6 at 1..6
constexpr int kStarterMinusEnd1 = 7;  // 7..12
constexpr int kStarterPenaltyEnd1 = 13; // 13..18
constexpr int kStarterPlusTotal = 19;
constexpr int kStarterMinusTotal = 20;
constexpr int kStarterPenaltyTotal = 21;
constexpr int kStarterNet = 22;
constexpr int kOpponentNumber = 23;
constexpr int kOpponentPlusEnd1 = 24;
constexpr int kOpponentNet = 45;

// The plain values of one lane card, in record order.
using LaneCardRecord = std::array<std::string, kRecordSize>;

// A heat file as a printout finds it: none there (the heat is not played
// yet, or the folder or file is not the event's own: PathBesideEvent), one
// that stands there but cannot be read (larger than any heat file, no right
// to read it), or one read.
enum class FileState { Missing, Unreadable, Read };
// Loads the heat file `relName` beside the event at `eventPath` into `file`,
// for reading only, and tells which it was.
FileState LoadForPrint(CIniTextFile& file, std::string_view eventPath, std::string_view relName);

// Tells the user that event kind and date do not make a usable folder name.
void ReportUnsafeEventName(std::string_view kind, std::string_view date, std::string_view languageName);

// A lane card as it is found: no section at that position, a section that
// is damaged (too short for a record, or a value that does not decipher: cut,
// altered, or written under another passphrase), or a card read whole.
enum class CardState { Missing, Damaged, Read };
CardState ReadCard(const CIniTextFile& file, const CStringCipher& cipher, int position, LaneCardRecord& record);
// ReadCard, true only for a card read whole.
bool ReadRecord(const CIniTextFile& file, const CStringCipher& cipher, int position, LaneCardRecord& record);

// The four values the standings use of one game.
struct GameValues {
    std::string starterNumber;
    std::string starterNet;
    std::string opponentNumber;
    std::string opponentNet;
    int position = 0; // of the section, from 1
};
// The game of the section at `position`; nothing when there is none or it is
// damaged (then `damaged`, when given, is set).
std::optional<GameValues> ReadGame(const CIniTextFile& file, const CStringCipher& cipher, int position,
                                   bool* damaged = nullptr);
// The values ReadGames reads of every file, deciphered together on the
// cores and kept with each file's content.
void DecipherGames(const std::vector<const CIniTextFile*>& files, const CStringCipher& cipher);
// Every game of the file in section order, each value deciphered once.
// Damaged sections (too short for a record, or one of the four values not
// deciphering) are left out; their positions go to `damaged` when given.
std::vector<GameValues> ReadGames(const CIniTextFile& file, const CStringCipher& cipher,
                                  std::vector<int>* damaged = nullptr);
// ReadGames of every file, their values deciphered together first; the
// damaged sections of file i go to (*damaged)[i].
std::vector<std::vector<GameValues>> ReadGamesOf(const std::vector<const CIniTextFile*>& files,
                                                 const CStringCipher& cipher,
                                                 std::vector<std::vector<int>>* damaged = nullptr);

// Where each team's game stands in a heat file, as a printout looks it up:
// the first of the file's first `limit` sections whose starting team's
// number, or else whose opponent's, is the team's. A section shorter than a
// record has no number where it lacks the key. The two numbers of every
// section are deciphered once, together, and kept with the file's content.
class GamesByTeam {
public:
    // `file` must stay loaded, unchanged, while the places are used.
    void Build(const CIniTextFile& file, const CStringCipher& cipher, int limit);
    // The values Build deciphers, appended to `wanted`: to be deciphered
    // together with those of other files before their Builds.
    static void WantNumbers(const CIniTextFile& file, int limit, std::vector<CIniTextFile::WantedValue>& wanted);
    struct Place {
        std::string_view section; // the stored name
        int keys = 0;             // the section's key count
        bool starter = true;      // the team is the starting team
    };
    // The place of the team `startNumber` names (event/startnumber.h).
    const Place* Find(std::string_view startNumber) const;

private:
    std::unordered_map<int, Place> m_places; // by team
};

// The damaged cards an operation met, each once, told the user in one
// message (heat, round and lane of each) at the end of the operation.
class DamagedCards {
public:
    void Add(int heat, int round, int lane);
    void Add(int heat, int round, const std::vector<int>& lanes);
    bool Empty() const { return m_cards.empty(); }
    // Shows the message when there is anything to tell, then forgets it:
    // the text of `key` in section "Auswertung", then a line per card.
    void Report(std::string_view languageName, QWidget* owner = nullptr, const char* key = "Karte_beschaedigt");
    // One line per card ("Durchgang 2, Runde 1, Bahn 3"), for a message of the caller's.
    std::string Lines(const CIniTextFile& language) const;

private:
    std::vector<std::array<int, 3>> m_cards; // heat, round, lane
};

// A heat that the round position records as finished holds a card on
// every lane of it (OK comes only on the last lane): a file of such a heat
// with fewer sections was cut, and its missing lanes are named as damaged
// cards are. Finals in pairs keep no position of their own, and a heat
// whose lane count is not known (no schedule file) is taken as it is; so is
// a heat the lane-card entry left holding some of its lanes only, or is
// entering (results/entrynote.h): a lane never stored is no damaged card.
struct FinishedHeats {
    int lastHeat = 0, lastRound = 0; // the position; 0 when there is none
    int lanes = 0;                   // the lanes of a heat; 0 when not known
    std::vector<std::pair<int, int>> inPart; // (heat, round) entered in part or being entered

    // The position and lane count of the event as it stands.
    static FinishedHeats Of(const CGleitorViewData& event);
    bool Finished(int heat, int round) const;
    // The lanes of heat `heat` of round `round` that `file` lacks (none
    // when the heat is not finished).
    std::vector<int> MissingLanes(const CIniTextFile& file, int heat, int round) const;
};

// Names the lanes missing from the finished heats' files of the event as
// it stands, and the cards of any heat file cut short in the middle (fewer
// keys than a card), as damaged cards are named (Open tells so before
// anything reads the files). True when it named any: they count for
// nobody, and the rows are to be built again without them.
bool ReportCutHeatFiles(const CGleitorViewData& event, QWidget* owner = nullptr);

// The heats stored for an event kind and date: (round, heat) of every file
// "Durchgang_<kind>_<heat>_<round>.dat" in the heat folder beside the event
// (each heat once: numbers as HeatFileName writes them), ordered by round,
// then heat. Only regular files count, and only in a heat folder of the
// event's own: a heat folder that is a link (or no folder) gives none, and
// a heat file that is a link, a folder, a device or a named pipe is left
// out. What was left out so goes to `refused` (the paths), when given.
std::vector<std::pair<int, int>> StoredHeats(std::string_view eventPath, std::string_view kind,
                                            std::string_view date, bool finals,
                                            std::vector<std::string>* refused = nullptr);

// A game's place among the heat files: round, heat, and its section (lane) from 1.
struct GamePlace {
    int round = 0;
    int heat = 0;
    int lane = 0;
    bool operator==(const GamePlace&) const = default;
};

// A record kept beside the heat files, enciphered as they are (every
// section name, key and value on its own) and so read by position, each
// section by its keys in the order they were written. The
// records of the standings (results/deductions.h, results/deletedteams.h,
// results/takenback.h) are read, written and told of through this one.
class RecordFile {
public:
    // The record `name` in the event's heat folder (the finals folder with
    // `finals`).
    RecordFile(const CGleitorViewData& event, bool finals, std::string_view name);
    // Whether event kind and date name a heat folder at all.
    bool Named() const { return m_named; }
    // Its path; empty where the folder or the file is not the event's own
    // (PathBesideEvent): nothing is read or written through it.
    const std::string& Path() const { return m_path; }
    // The path as messages show it.
    const std::string& Shown() const { return m_shown; }
    // What stands in its place or its folder's and is not the event's own
    // (a link, a folder, a device); empty where there is none.
    const std::string& Refused() const { return m_refused; }

    // One section's keys and values, in order.
    using Entry = std::vector<std::pair<std::string, std::string>>;

    // Each section's keys and values deciphered, in order, as far as they
    // could be read. `damaged`: the file stands there but could not be read
    // whole (it would not load, a key or value does not decipher, a section
    // holds no key, a line stands before the first section, a section
    // repeats the stored name of one before); the record's own reader sets
    // it too where a section's keys are not those it writes. Such a record
    // is named, and no command writes it anew from what was read (one not
    // read at all is told apart by ReadRefusal).
    struct Content {
        std::vector<Entry> sections;
        bool damaged = false;

        // How many of the section's first keys are those a writer puts
        // there: every key of `head`, then of `each` again and again, counted
        // as far as the last `each` found whole (0 where `head` is not all
        // there). The section's size where it is as written.
        static size_t KeysAsWritten(const Entry& section, std::initializer_list<std::string_view> head,
                                    std::initializer_list<std::string_view> each = {});
    };
    Content Read(const CStringCipher& cipher) const;
    // What keeps the record from being read at all, though something stands
    // there: what is not the event's own in its place (Kind::NotRegular,
    // Refused), or a file that will not open for reading (Kind::ReadSource,
    // with the system's reason). None where it is missing or can be read.
    plat::WriteFailure ReadRefusal() const;

    // Writes it whole, one section of that name per entry, each entry's keys
    // and values in order (the heat folder made where it is missing). The
    // file stays as it was where this fails, and none is left where there
    // was none; `readDamaged` (the record was read so) refuses at once. A
    // record not there that cannot be made fails as Kind::Create, one there
    // that its rights keep from being written as Kind::Open.
    plat::WriteResult Write(const CStringCipher& cipher, const std::string& section, const std::vector<Entry>& entries,
                            bool readDamaged) const;

private:
    bool m_named = false;
    std::string m_path, m_shown, m_refused;
};
using RecordEntry = RecordFile::Entry;

// The files one command writes beside the heat files, all or nothing: each
// file is kept as it stood before its write, once that write succeeded, so
// that a later step that fails can put back every file changed. A write that
// failed left its own file as it was.
class WritesTogether {
public:
    // Runs `write`, which writes the file at `path`, and returns what it gave.
    plat::WriteResult Write(const std::string& path, const std::function<plat::WriteResult()>& write);
    // Every file written put back as it stood (removed where it was not
    // there), the last written first; what failed for those that could not
    // be. The paths of those put back go to `putBack` when given.
    std::vector<plat::WriteFailure> PutBack(std::vector<std::string>* putBack = nullptr) const;

private:
    struct Before {
        std::string path;
        std::optional<std::string> bytes; // none: it was not there
        bool unread = false;              // there, but it could not be read
    };
    std::vector<Before> m_written;
};

// Names the records beside the heat files that cannot be read whole, as
// damaged cards are named (a warning): the text of "Vermerk_beschaedigt" in
// section "Auswertung", then each path. Nothing when there is none.
void ReportDamagedRecords(std::string_view languageName, const std::vector<std::string>& paths,
                          QWidget* owner = nullptr);

// Names what keeps these records from being read at all
// (RecordFile::ReadRefusal): what stands in their place and is not the
// event's own, as ReportRefused does; a file that will not open for reading
// with the system's reason, after the text of "Vermerk_unlesbar" in section
// "Auswertung". True when there was any: a command that would read or write
// them changes nothing.
bool ReportRefusedRecords(std::string_view languageName, const std::vector<const RecordFile*>& records,
                          QWidget* owner = nullptr);

// Test seam: while set, a record named `name` that stands there will not
// open for reading, with `error` (as one without the right to read it).
// Empty resets.
void setRecordUnreadableForTesting(std::string name, int error = EACCES);

// Tells the user that a record or note beside the heat files could not be
// written: the text of `key` in `section`, then what failed with its path.
void ReportNotWritten(std::string_view languageName, const char* section, const char* key,
                      const plat::WriteFailure& failure, QWidget* owner = nullptr);

// A message of section "Auswertung" with the error caption: the text of
// `key`, then each of `lines` on a line of its own.
void ReportError(std::string_view languageName, const char* key, const std::vector<std::string>& lines,
                 QWidget* owner = nullptr);
// A failed write as a line of such a message, in the language `languageName`.
std::string WriteFailureLine(std::string_view languageName, const plat::WriteFailure& failure);

// Tells the user that these heat folders or files are not what they should
// be (a link, a folder, a device or a named pipe), and that the program
// neither reads nor writes through them.
void ReportRefused(std::string_view languageName, const std::vector<std::string>& paths, QWidget* owner = nullptr);

} // namespace heatfile
