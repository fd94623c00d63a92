#include "results/statuswalk.h"

#include "core/cipherbatch.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "event/startnumber.h"
#include "event/viewdata.h"
#include "eventfile/changenote.h"
#include "eventfile/eventfilesupport.h"
#include "platform/filerights.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/reportlist.h"
#include "platform/ui.h"
#include "results/deductions.h"
#include "results/deletedteams.h"
#include "results/entrynote.h"
#include "results/heatfiles.h"
#include "results/ranking.h"
#include "results/schedulexml.h"
#include "results/standings.h"
#include "results/statusnote.h"
#include "results/takenback.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace {

// The values of the game at `position` that the zeroing looks at: every one
// but the two start numbers.
void wantGame(const CIniTextFile& file, int position, std::vector<CIniTextFile::WantedValue>& wanted)
{
    if (position < 1 || position > file.GetSectionCount())
        return;
    const std::string_view section = file.SectionNameAt(position);
    const int keys = section.empty() ? 0 : file.GetKeyCount(section);
    if (keys < heatfile::kRecordSize)
        return;
    for (int i = 0; i < heatfile::kRecordSize; ++i)
        if (i != heatfile::kStarterNumber && i != heatfile::kOpponentNumber)
            wanted.push_back({&file, section, keys - heatfile::kRecordSize + i});
}

// The keys of the game at `position` that are set to "0": every value of
// both sides except the start numbers, net values always, the other values
// where something was stored.
struct Zeroing {
    std::string section;
    std::vector<std::string> keys;
};
Zeroing zeroing(const CIniTextFile& file, const CStringCipher& cipher, int position)
{
    Zeroing z;
    std::vector<std::string> keys;
    if (!ini::SectionKeys(file, position, z.section, keys) || keys.size() < heatfile::kRecordSize)
        return z;
    const size_t first = keys.size() - heatfile::kRecordSize;
    for (int i = 0; i < heatfile::kRecordSize; ++i) {
        if (i == heatfile::kStarterNumber || i == heatfile::kOpponentNumber)
            continue;
        const bool net = i == heatfile::kStarterNet || i == heatfile::kOpponentNet;
        if (net || !file.DecipherValueAt(z.section, static_cast<int>(first) + i, cipher).text.empty())
            z.keys.push_back(keys[first + static_cast<size_t>(i)]);
    }
    return z;
}

// Whether the numbered copy below the one `path` would get next holds what
// `path` holds: a change stopped after copying the file and before putting
// the new one in place left that copy.
bool lastCopyHoldsFile(const std::string& path, plat::AtomicWriteBatch& batch)
{
    const std::string next = CIniTextFile::MakeBackupName(path, batch.NamesIn(plat::folderOf(path)));
    const int number = std::atoi(next.c_str() + path.size() + 1);
    if (number <= 1)
        return false;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%.3d", number - 1);
    // A copy or file too large to be read holds nothing the change wrote:
    // the copy is made anew.
    const auto copy = plat::readFile(path + suffix, plat::FileKind::HeatFile);
    return copy && copy == plat::readFile(path, plat::FileKind::HeatFile);
}

// A file that could not be written, and why, for a message: the line names
// the file unless it names it already.
std::string failureLine(const std::string& path, const std::string& error)
{
    return error.find(path) != std::string::npos ? error : path + ": " + error;
}

// The key of section "KONTEXT" whose text the marked row carries.
const char* statusKeyOf(const standings::StatusTexts& status, const std::string& text)
{
    switch (status.StatusOf(text)) {
    case standings::Status::Disqualified:
        return "Disqualifizieren";
    case standings::Status::Excused:
        return "Entschuldigt";
    default:
        return "Nicht_Angetreten";
    }
}

// Whether any heat counts at all: not where a special schedule or finals in
// groups have no heats for this many teams, nor in finals in pairs.
bool anyHeatCounts(CGleitorViewData& event, bool finalsGroups)
{
    if (event.m_modeSpecialSchedule || finalsGroups) {
        if (event.m_scheduleHeatCount == 0)
            schedule::LoadIntoView(event);
        return event.m_scheduleHeatCount > 0;
    }
    return !event.m_modeFinals;
}

// Every row without a status, and the rows of `teams`, built again from
// `stored`, the games of the heats read as they stand now. Where heat files
// could not be read, `read` holds the games of the heats read as they stood
// when the rows were last built, with `formerStatus` at row `marked`: what
// the unread heats gave a row then is kept.
void rebuildRows(CGleitorViewData& event, const std::vector<std::vector<heatfile::GameValues>>& stored,
                 const std::vector<std::vector<heatfile::GameValues>>* read, const std::set<int>& teams,
                 const standings::Rebuild& rule, const deductions::Record& deducted, int marked,
                 const std::string& formerStatus)
{
    const auto takeOffAgain = deducted.TakingOffAgain(rule.status, rule.style);
    if (!read) {
        standings::RebuildTeams(event.m_list, stored, teams, rule, takeOffAgain);
        return;
    }
    // What the unread files gave a row cannot be had from them: it is
    // what the rows held beyond what the files read gave them before.
    plat::ReportList held, fromReadThen;
    standings::CopyCells(event.m_list, held);
    standings::CopyCells(event.m_list, fromReadThen);
    if (marked >= 0)
        fromReadThen.SetItemText(marked, standings::kColStatus, formerStatus);
    standings::RebuildTeams(fromReadThen, *read, teams, rule, takeOffAgain);
    standings::AddDifference(event.m_list, standings::RebuildTeams(event.m_list, stored, teams, rule, takeOffAgain),
                             &held, fromReadThen);
}

// The teams that played the team `number` names (not a team deleted before
// under that number) in the games counted.
std::set<int> opponentsOf(const statuswalk::CountedGames& counted, const standings::GameRule& count,
                          const std::string& number)
{
    std::set<int> opponents;
    for (size_t i = 0; i < counted.heats.size(); ++i)
        for (const heatfile::GameValues& values : counted.heats[i])
            if (const int side = count.Of(i, values).SideOf(number); side >= 0)
                opponents.insert(startnumber::TeamOf(side == 0 ? values.opponentNumber : values.starterNumber));
    return opponents;
}

// The games of `games` (those of the file at round and heat `places[i]`
// at index i) that the abort took back from a team while it is aborted
// (`aborted`), and their sides whose team's row was deleted since, with
// the status it had then.
void sidesApart(const CGleitorViewData& event, bool finalsGroups, bool aborted,
                const std::vector<std::pair<int, int>>& places,
                const std::vector<std::vector<heatfile::GameValues>>& games, std::vector<standings::KeptOut>& keptOut,
                std::vector<standings::DeletedSide>& deleted)
{
    // The games the abort took back from a team: kept out for that team.
    if (aborted) {
        const tournament::TakenBack taken = tournament::TakenBack::WhileAborted(event);
        for (const tournament::TakenBack::Team& team : taken.Teams()) {
            const int number = startnumber::TeamOf(team.number);
            if (number == 0)
                continue;
            for (const tournament::GameTakenBack& game : team.games)
                for (size_t i = 0; i < places.size(); ++i)
                    if (places[i].first == game.round && places[i].second == game.heat)
                        keptOut.push_back({i, game.lane, number});
        }
    }
    // The games of teams whose rows were deleted keep the status they had.
    const deletedteams::Record record = deletedteams::Record::Load(event, finalsGroups);
    if (!record.Empty()) {
        for (size_t i = 0; i < places.size(); ++i) {
            for (const heatfile::GameValues& game : games[i]) {
                const deletedteams::Game place{places[i].first, places[i].second, game.position};
                for (const bool starter : {true, false})
                    if (const deletedteams::DeletedTeam* team =
                            record.TeamAt(place, starter ? game.starterNumber : game.opponentNumber))
                        deleted.push_back({i, game.position, starter, team->Status()});
            }
        }
    }
}

// Whether the section at `position` holds fewer keys than a card: the file
// was cut there.
bool tooShortForACard(const CIniTextFile& file, int position)
{
    const std::string_view section = file.SectionNameAt(position);
    return section.empty() || file.GetKeyCount(section) < heatfile::kRecordSize;
}

// The marked row as it was before its mark (unknown: its status emptied).
void putBackRow(CGleitorViewData& event, int marked, const std::vector<std::string>& formerRow)
{
    if (formerRow.empty()) {
        event.m_list.SetItemText(marked, standings::kColStatus, "");
        return;
    }
    for (size_t c = 0; c < formerRow.size(); ++c)
        event.m_list.SetItemText(marked, static_cast<int>(c), formerRow[c]);
}

// The enciphered "0"s a status change writes, made while the program waits.
cipherengine::EncipheredStock& zeroStock()
{
    static cipherengine::EncipheredStock stock("0");
    return stock;
}

} // namespace

namespace statuswalk {

bool HeatRange::Holds(int round, int heat) const
{
    if (m_none || round < 1 || heat < 1)
        return false;
    return !m_last || std::pair(round, heat) <= *m_last;
}

HeatRange CountedHeats(CGleitorViewData& event, const std::optional<tournament::AbortPoint>& upTo)
{
    const bool finalsGroups = event.m_modeFinals && (event.m_finals3 || event.m_finals4);
    HeatRange range;
    range.m_none = !anyHeatCounts(event, finalsGroups);
    if (range.m_none)
        return range;
    // Only a team competition is aborted; its marker lies in the group folder.
    if (const std::optional<tournament::AbortPoint> point = upTo ? upTo : tournament::AbortedAt(event))
        range.m_last = std::pair(point->round, point->heat);
    return range;
}

StoredGames ReadStoredGames(CGleitorViewData& event, const HeatRange& range, bool toWrite,
                            const std::vector<std::string>& leftOut)
{
    StoredGames stored;
    if (range.Empty())
        return stored;
    const bool finalsGroups = event.m_modeFinals && (event.m_finals3 || event.m_finals4);
    for (const auto& [round, heat] : heatfile::StoredHeats(event.m_eventFilePath, event.m_Veranstaltungsart,
                                                           event.m_Datum, finalsGroups, &stored.unread)) {
        if (!range.Holds(round, heat))
            continue;
        const auto rel = heatfile::HeatFileName(event.m_Veranstaltungsart, event.m_Datum, finalsGroups, heat, round);
        if (!rel)
            continue;
        const std::string path = heatfile::PathBesideEvent(event.m_eventFilePath, *rel);
        if (std::find(leftOut.begin(), leftOut.end(), path) != leftOut.end())
            continue;
        // A file of our own: the view's key file keeps the language file.
        auto file = std::make_unique<CIniTextFile>(4);
        if (!(toWrite && file->LoadPath(path, false, false, true, false)) && !file->LoadPathReadOnly(path, true)) {
            stored.unread.push_back(path);
            continue;
        }
        stored.files.push_back(StoredGames::File{path, std::move(file), heat, round});
    }
    std::vector<const CIniTextFile*> files;
    for (const StoredGames::File& f : stored.files)
        files.push_back(f.file.get());
    stored.games = heatfile::ReadGamesOf(files, event.m_cipher, &stored.damaged);

    std::vector<std::pair<int, int>> places;
    for (const StoredGames::File& f : stored.files)
        places.emplace_back(f.round, f.heat);
    sidesApart(event, finalsGroups, range.Bounded(), places, stored.games, stored.keptOut, stored.deleted);
    return stored;
}

standings::GameRule CountOneHeat(const CGleitorViewData& event, int round, int heat,
                                  const std::vector<heatfile::GameValues>& games,
                                  const standings::StatusTexts& status)
{
    const bool finalsGroups = event.m_modeFinals && (event.m_finals3 || event.m_finals4);
    std::vector<standings::KeptOut> keptOut;
    std::vector<standings::DeletedSide> deleted;
    sidesApart(event, finalsGroups, tournament::AbortedAt(event).has_value(), {{round, heat}}, {games}, keptOut,
               deleted);
    return standings::GameRule(event.m_list, status, keptOut, deleted);
}

void StoredGames::NameDamaged(const CGleitorViewData& event, heatfile::DamagedCards& damaged) const
{
    const heatfile::FinishedHeats finished = heatfile::FinishedHeats::Of(event);
    for (size_t i = 0; i < files.size(); ++i) {
        damaged.Add(files[i].heat, files[i].round, this->damaged[i]);
        damaged.Add(files[i].heat, files[i].round, finished.MissingLanes(*files[i].file, files[i].heat,
                                                                         files[i].round));
    }
}

standings::GameRule CountedGames::Rule(const plat::ReportList& list, const standings::StatusTexts& status) const
{
    return standings::GameRule(list, status, keptOut, deleted);
}

deductions::Wins WinsAgainst(const CountedGames& counted, const standings::GameRule& rule)
{
    deductions::Wins wins;
    for (size_t i = 0; i < counted.heats.size(); ++i) {
        for (const heatfile::GameValues& values : counted.heats[i]) {
            const standings::GameRule::Game game = rule.Of(i, values);
            for (const int s : {0, 1}) {
                const standings::GameRule::Side& winner = game.sides[static_cast<size_t>(s)];
                const standings::GameRule::Side& loser = game.sides[static_cast<size_t>(1 - s)];
                if (winner.team == 0 || loser.team == 0 || !game.CountsFor(s)
                    || game.ResultAgainstAbsent(s) != standings::Result::Won)
                    continue;
                ++wins[{loser.team, loser.deleted, winner.team}];
            }
        }
    }
    return wins;
}

bool KeepDeductionsToWins(const CGleitorViewData& event, bool finalsGroups, const CountedGames& counted,
                          const standings::StatusTexts& status, deductions::Record& record, bool write)
{
    if (record.Teams().empty()
        || !record.KeepToWins(WinsAgainst(counted, counted.Rule(event.m_list, status)), event.m_list, status))
        return false;
    // The rows take off what the record kept either way; where it could not
    // be written, the next rebuild keeps it so again. One not read whole was
    // named at Open and is not written from what was read.
    if (!write || record.Damaged())
        return true;
    if (const plat::WriteResult written = record.Save(event, finalsGroups); !written)
        heatfile::ReportNotWritten(event.m_languageName, "Auswertung", "Vermerk_nicht_geschrieben", written.failure,
                                   eventfile::messageOwner());
    return true;
}

namespace {

// The records the standings of the event go by: none where they are not
// built from the heat files (finals in pairs, the target layouts); the
// record of games taken back only while the tournament is aborted.
std::vector<heatfile::RecordFile> countedRecords(const CGleitorViewData& event)
{
    const bool finalsGroups = event.m_modeFinals && (event.m_finals3 || event.m_finals4);
    std::vector<heatfile::RecordFile> records;
    if (!event.m_modeTeam && !finalsGroups)
        return records;
    records.push_back(deductions::RecordPlace(event, finalsGroups));
    records.push_back(deletedteams::RecordPlace(event, finalsGroups));
    if (!event.m_modeTeam)
        return records;
    // Something not the event's own in the abort's marker's place leaves it
    // unknown whether the games it took back count.
    if (heatfile::RecordFile marker(event, false, tournament::kMarkerFileName); !marker.Refused().empty())
        records.push_back(std::move(marker));
    if (tournament::IsTournamentAborted(event))
        records.push_back(tournament::TakenBackPlace(event));
    return records;
}

} // namespace

std::vector<std::string> DamagedRecords(const CGleitorViewData& event)
{
    const bool finalsGroups = event.m_modeFinals && (event.m_finals3 || event.m_finals4);
    std::vector<std::string> damaged;
    // Only the standings of team layouts are built from the heat files.
    if (!event.m_modeTeam && !finalsGroups)
        return damaged;
    // One not read at all is named as such (RecordsRefused).
    auto add = [&damaged](const heatfile::RecordFile& place, bool notWhole) {
        if (notWhole && !place.ReadRefusal().failed())
            damaged.push_back(place.Shown());
    };
    add(deductions::RecordPlace(event, finalsGroups), deductions::Record::Load(event, finalsGroups).Damaged());
    add(deletedteams::RecordPlace(event, finalsGroups), deletedteams::Record::Load(event, finalsGroups).Damaged());
    if (event.m_modeTeam)
        add(tournament::TakenBackPlace(event), tournament::TakenBack::WhileAborted(event).Damaged());
    return damaged;
}

bool RecordsRefused(const CGleitorViewData& event, QWidget* owner, const std::vector<RecordUse>& uses)
{
    std::vector<heatfile::RecordFile> records = countedRecords(event);
    for (const RecordUse& use : uses)
        records.push_back(use.place);
    std::vector<const heatfile::RecordFile*> places;
    for (const heatfile::RecordFile& record : records)
        places.push_back(&record);
    if (heatfile::ReportRefusedRecords(event.m_languageName, places, owner))
        return true;
    for (const RecordUse& use : uses) {
        if (!use.key || !use.place.Named())
            continue;
        const plat::WriteFailure refused =
            plat::writeRefusedByRights(use.place.Path(), plat::RightsAsked::FileAndFoldersMade);
        if (!refused.failed())
            continue;
        heatfile::ReportNotWritten(event.m_languageName, use.section, use.key, refused, owner);
        return true;
    }
    return false;
}

bool MakeZerosAhead(const CGleitorViewData& event)
{
    // Every value of every game of one team but the start numbers: the
    // games of one round against every other team, for the rounds played,
    // within what a few seconds of waiting make.
    constexpr size_t kMost = 4096;
    constexpr size_t kStep = 64;
    const size_t perGame = heatfile::kRecordSize - 2;
    const size_t games = static_cast<size_t>(std::max(event.m_list.GetItemCount(), 1))
                         * static_cast<size_t>(std::max(event.m_currentRound, 1));
    return zeroStock().Fill(event.m_cipher, std::min(kMost, perGame * games), kStep);
}

void ForgetZerosMadeAhead()
{
    zeroStock().Clear();
}

void RecomputeStandings(CGleitorViewData& event)
{
    if (event.m_languageFile.GetSectionCount() == 0)
        return;
    standings::AddGames(event.m_list, heatfile::ReadGames(event.m_languageFile, event.m_cipher),
                        standings::LoadStatusTexts(event.m_languageName),
                        standings::PointsOf(event), standings::RowMatch::FirstOnly, standings::QuotientStyle::Cut);
    ranking::RankList(event);
}

void RebuildAll(CGleitorViewData& event)
{
    RebuildAfterStatus(event, -1, std::string());
}

void RebuildAfterStatus(CGleitorViewData& event, int row, const std::string& formerStatus,
                        heatfile::DamagedCards* damaged, CountedGames* counted, deductions::Record* kept)
{
    if (row < -1 || row >= event.m_list.GetItemCount())
        return;
    const bool finalsGroups = event.m_modeFinals && (event.m_finals3 || event.m_finals4);
    const HeatRange range = CountedHeats(event);
    if (range.Empty())
        return;
    if (!heatfile::HeatFolderName(event.m_Veranstaltungsart, event.m_Datum, finalsGroups)) {
        heatfile::ReportUnsafeEventName(event.m_Veranstaltungsart, event.m_Datum, event.m_languageName);
        return;
    }
    const StoredGames stored = ReadStoredGames(event, range);

    heatfile::DamagedCards found;
    heatfile::DamagedCards& named = damaged ? *damaged : found;
    stored.NameDamaged(event, named);
    standings::Rebuild rule{standings::LoadStatusTexts(event.m_languageName), standings::PointsOf(event),
                            standings::RowMatch::FirstOnly, standings::QuotientStyle::Cut, "0"};
    rule.rowsWithoutStatus = true;
    rule.keptOut = stored.keptOut;
    rule.deleted = stored.deleted;
    const CountedGames read{stored.games, stored.keptOut, stored.deleted};
    std::set<int> opponents;
    if (row >= 0)
        opponents = opponentsOf(read, read.Rule(event.m_list, rule.status),
                                event.m_list.GetItemText(row, standings::kColStartNumber));
    deductions::Record deducted = deductions::Record::Load(event, finalsGroups);
    // What the files that cannot be read hold is not known: nothing goes then.
    if (stored.unread.empty())
        KeepDeductionsToWins(event, finalsGroups, read, rule.status, deducted, !kept);
    // The files read gave the rows the same games before, with the former
    // status; what the others gave them is kept.
    rebuildRows(event, stored.games, stored.unread.empty() ? nullptr : &stored.games, opponents, rule, deducted, row,
                formerStatus);
    if (counted)
        *counted = CountedGames{stored.games, rule.keptOut, rule.deleted};
    if (kept)
        *kept = std::move(deducted);
    if (!damaged)
        found.Report(event.m_languageName, eventfile::messageOwner());
    if (!stored.unread.empty())
        heatfile::ReportError(event.m_languageName, "Wertung_Dateien_unlesbar", stored.unread,
                              eventfile::messageOwner());
}

WalkResult ApplyStatusToHeatFiles(CGleitorViewData& event, const WalkOptions& options)
{
    WalkResult result;
    const standings::StatusTexts status = standings::LoadStatusTexts(event.m_languageName);
    // The team of a change being finished whose row is gone has none.
    const std::optional<CGleitorViewData::StatusChangeLeft>& withoutRow = options.teamWithoutRow;
    const int marked = withoutRow ? -1 : event.m_list.GetSelectionMark();
    if (!withoutRow) {
        if (marked < 0 || marked >= event.m_list.GetItemCount())
            return result;
        if (!status.IsAny(event.m_list.GetItemText(marked, standings::kColStatus)))
            return result;
    }
    const std::string previousStatus = options.formerRow.size() > static_cast<size_t>(standings::kColStatus)
                                           ? options.formerRow[static_cast<size_t>(standings::kColStatus)]
                                           : std::string();
    // Taken once: the rankings during the walk move the rows.
    const std::string number =
        withoutRow ? withoutRow->startNumber : event.m_list.GetItemText(marked, standings::kColStartNumber);

    const bool finalsGroups = event.m_modeFinals && (event.m_finals3 || event.m_finals4);
    const HeatRange range = CountedHeats(event);
    if (range.Empty())
        return result;

    // Event kind and date that name no heat folder reach no heat file: the
    // standings stay as they are rather than being rebuilt from nothing.
    const auto folderName = heatfile::HeatFolderName(event.m_Veranstaltungsart, event.m_Datum, finalsGroups);
    if (!folderName) {
        heatfile::ReportUnsafeEventName(event.m_Veranstaltungsart, event.m_Datum, event.m_languageName);
        return result;
    }
    // Nor is anything read or written through a heat folder that is a link,
    // and the note of the change must have a place of its own there.
    const std::string noteRel = *folderName + "/" + statusnote::kFileName;
    if (const auto refused = heatfile::RefusedPath(event.m_eventFilePath, noteRel)) {
        heatfile::ReportRefused(event.m_languageName, {*refused}, eventfile::messageOwner());
        return result;
    }

    const standings::Points points = standings::PointsOf(event);
    heatfile::DamagedCards damaged;
    struct Heat {
        std::string path;
        std::unique_ptr<CIniTextFile> file;
        int heat = 0, round = 0;
        // The games as the file held them, and as it is to hold them.
        std::vector<heatfile::GameValues> before, after;
        std::vector<int> marked; // positions of the marked team's games
        bool staged = false;     // a change of it is in the batch
        bool written = false;    // and reached the disk
        plat::WriteFailure refusal; // why a change of it was refused at once (read-only, too)
    };
    std::vector<Heat> visited;
    // The heat files whose games cannot be read at all: no regular file
    // stands under their name, or it cannot be opened. One that cannot be
    // written is read all the same: its games count.
    StoredGames stored = ReadStoredGames(event, range, true);
    // A finished heat's file that lacks lanes was cut: named with the
    // damaged cards before anything is written. Its games are zeroed as
    // any others, the lanes it lacks stay missing until entered again.
    stored.NameDamaged(event, damaged);
    // A file not read whole (no regular file, too large, a card cut short)
    // may hold games of the team that would keep counting: the change is
    // refused whole before anything is written. A card whose values were
    // altered counts for nobody and is named only, as at Open.
    std::vector<std::string> notWhole = stored.unread;
    for (size_t i = 0; i < stored.files.size(); ++i)
        if (std::any_of(stored.damaged[i].begin(), stored.damaged[i].end(),
                        [&file = *stored.files[i].file](int position) { return tooShortForACard(file, position); }))
            notWhole.push_back(stored.files[i].path);
    if (!notWhole.empty() && !options.finishing && marked >= 0) {
        result.outcome = Outcome::Undone;
        putBackRow(event, marked, options.formerRow);
        heatfile::ReportError(event.m_languageName, event.UnchangedKey("Status_Dateien_nicht_ganz").c_str(), notWhole,
                              eventfile::messageOwner());
        return result;
    }
    std::vector<std::string>& unread = stored.unread;
    const std::vector<standings::KeptOut> keptOut = stored.keptOut;
    const std::vector<standings::DeletedSide> deleted = stored.deleted;
    // Whose games are the marked team's: not those of a team deleted before
    // under its number.
    const standings::GameRule count(event.m_list, status, keptOut, deleted);
    for (StoredGames::File& h : stored.files)
        visited.push_back(Heat{std::move(h.path), std::move(h.file), h.heat, h.round, {}, {}, {}, false, false, {}});

    // Each value is deciphered once, all of them together: the games, then
    // the marked team's games whole.
    std::vector<std::vector<heatfile::GameValues>>& games = stored.games;
    std::vector<CIniTextFile::WantedValue> wanted;
    // The teams that played the marked one: their games change. Their rows
    // are built again with every row without a status.
    std::set<int> opponents;
    for (size_t i = 0; i < visited.size(); ++i) {
        Heat& h = visited[i];
        h.before = std::move(games[i]);
        for (const heatfile::GameValues& game : h.before) {
            const int side = count.Of(i, game).SideOf(number);
            if (side < 0)
                continue;
            opponents.insert(startnumber::TeamOf(side == 0 ? game.opponentNumber : game.starterNumber));
            h.marked.push_back(game.position);
            wantGame(*h.file, game.position, wanted);
        }
    }
    CIniTextFile::DecipherValues(wanted, event.m_cipher);
    damaged.Report(event.m_languageName, eventfile::messageOwner());

    // What is to become "0", and the encipherments of "0" that takes: those
    // made while the program waited, the rest made together now (a value
    // that holds "0" already keeps its text). A change being finished leaves
    // the games that hold it already alone.
    struct Planned {
        size_t heat;
        int position;
        Zeroing zero;
    };
    std::vector<Planned> planned;
    size_t zeroes = 0;
    for (size_t i = 0; i < visited.size(); ++i) {
        for (const int position : visited[i].marked) {
            Planned p{i, position, zeroing(*visited[i].file, event.m_cipher, position)};
            size_t toZero = 0;
            for (const std::string& key : p.zero.keys)
                if (!visited[i].file->HoldsPlainValue(p.zero.section, key, "0"))
                    ++toZero;
            if (options.finishing && toZero == 0)
                continue;
            zeroes += toZero;
            planned.push_back(std::move(p));
        }
    }
    const std::vector<std::string> made = zeroStock().Take(event.m_cipher, zeroes);

    // The zeroed games are changed in memory as in the file; every file with
    // a game of the marked team is written anew (also when its values were
    // "0" already), behind a numbered copy of what it held before each
    // game's change. All of them reach the disk together, or none does (one
    // that may not be written, read-only say, keeps every one as it is).
    plat::AtomicWriteBatch batch;
    batch.SetWholeOrNothing(true);
    size_t nextMade = 0;
    for (const Planned& p : planned) {
        Heat& h = visited[p.heat];
        std::vector<heatfile::GameValues> after = h.staged ? h.after : h.before;
        for (const std::string& key : p.zero.keys)
            if (!h.file->HoldsPlainValue(p.zero.section, key, "0"))
                h.file->SetEncipheredValue(p.zero.section, key, made[nextMade++], "0");
        for (heatfile::GameValues& game : after) {
            if (game.position != p.position)
                continue;
            game.starterNet = "0";
            game.opponentNet = "0";
        }
        h.file->MarkChanged();
        // The old values stay in the numbered copy (made already where a
        // change being finished stopped after it).
        const bool copy = !options.finishing || h.staged || !lastCopyHoldsFile(h.path, batch);
        const size_t i = p.heat;
        h.file->Save(copy, batch, [&visited, i](const plat::WriteResult& r) { visited[i].written = r.ok; });
        if (h.file->LastSaveFailed()) {
            h.refusal = h.file->LastSaveFailure();
            continue;
        }
        h.staged = true;
        h.after = std::move(after);
    }
    // The change is noted, durably, once every file is written aside and
    // before the first of them changes: a program stopped before the event
    // is saved finishes it at the next Open. A change being finished has its
    // note already.
    const std::string notePath = heatfile::PathBesideEvent(event.m_eventFilePath, noteRel);
    // The event file as the change found it: no save came since it began.
    const statusnote::Note note{
        CIniTextFile::WithoutLineBreaks(plat::fileNameOf(event.m_eventFilePath)), number,
        withoutRow ? withoutRow->statusKey
                   : statusKeyOf(status, event.m_list.GetItemText(marked, standings::kColStatus)),
        options.finishing ? std::nullopt : std::optional(statusnote::EventFileDigest(event.m_eventFilePath))};
    // Why a file did not change: the first reason.
    std::string why;
    for (const Heat& h : visited)
        if (why.empty() && h.refusal.failed())
            why = failureLine(h.path, heatfile::WriteFailureLine(event.m_languageName, h.refusal));
    // A change being finished waits where a file is not read whole: its
    // note stays for a later save or Open.
    for (const std::string& path : notWhole)
        why += (why.empty() ? "" : "\n") + path;
    const bool anyFailed = !why.empty();
    bool noted = options.finishing;
    if (!anyFailed) {
        batch.Commit([&] {
            if (options.finishing)
                return true;
            // What the change replaces is kept beside the event first: a
            // program ended before the event is saved with it opens as
            // before it. (What the save settles, it keeps at the save.)
            if (options.change && !event.m_eventFilePath.empty()) {
                std::vector<std::string> kept{notePath, deductions::RecordPlace(event, finalsGroups).Path()};
                for (const Heat& h : visited)
                    if (h.staged)
                        kept.push_back(h.path);
                const std::string team =
                    marked >= 0 ? number + " " + event.m_list.GetItemText(marked, 2) : number;
                if (const plat::WriteResult begun =
                        options.change->Begin(event.m_eventFilePath, note.statusKey, {team}, kept);
                    !begun) {
                    why = failureLine(begun.failure.path,
                                      heatfile::WriteFailureLine(event.m_languageName, begun.failure));
                    return false;
                }
            }
            const plat::WriteResult written = statusnote::Write(notePath, note);
            if (!written)
                why = failureLine(notePath, heatfile::WriteFailureLine(event.m_languageName, written.failure));
            return noted = written.ok;
        });
        if (const auto& failures = batch.Failures(); why.empty() && !failures.empty())
            why = failureLine(failures.front().path,
                              heatfile::WriteFailureLine(event.m_languageName, failures.front().failure));
    }
    int staged = 0;
    for (const Heat& h : visited) {
        staged += h.staged ? 1 : 0;
        result.filesWritten += h.staged && h.written ? 1 : 0;
    }
    if (!anyFailed && result.filesWritten == staged) {
        result.outcome = Outcome::Done;
    } else if (result.filesWritten == 0 && !options.finishing && marked >= 0
               && (!noted || statusnote::Remove(notePath))) {
        // No heat file changed: neither does the row.
        result.outcome = Outcome::Undone;
        putBackRow(event, marked, options.formerRow);
        heatfile::ReportError(event.m_languageName, event.UnchangedKey("Status_nicht_geaendert").c_str(), {why},
                              eventfile::messageOwner());
        return result;
    } else {
        result.outcome = Outcome::Unfinished;
    }
    if (noted && staged > 0)
        event.m_waiting.statusChangeNote = notePath;
    if (result.outcome == Outcome::Unfinished)
        event.m_waiting.statusChangeFilesLeft = CGleitorViewData::StatusChangeLeft{number, note.statusKey};
    else
        event.m_waiting.statusChangeFilesLeft.reset();

    // The standings take the games as they are on disk: where a change could
    // not be written, as they were before it (the games of a team with a
    // status count for nobody either way).
    std::vector<std::vector<heatfile::GameValues>> onDisk, read;
    const bool keepUnread = !unread.empty();
    for (Heat& h : visited) {
        const bool changed = h.staged && h.written;
        if (keepUnread)
            read.push_back(h.before);
        onDisk.push_back(changed ? std::move(h.after) : std::move(h.before));
    }

    // The marked team's games count for nobody now, so nothing is taken off
    // for it any more: a record that keeps it takes nothing off while the
    // team has this status. (The view forgets it there once the event is
    // saved without the team's former mark.)
    deductions::Record deducted = deductions::Record::Load(event, finalsGroups);
    if (!keepUnread)
        KeepDeductionsToWins(event, finalsGroups, CountedGames{onDisk, keptOut, deleted}, status, deducted);
    standings::Rebuild rule{status, points, standings::RowMatch::FirstOnly, standings::QuotientStyle::Cut, "0"};
    // Every row without a status is built whole, not only those whose games
    // change now: a row the heat files contradict (a team readmitted, say)
    // would otherwise keep counting a game its opponent no longer counts.
    rule.rowsWithoutStatus = true;
    // No row tells by its status that these games count for nobody.
    if (withoutRow)
        rule.gamesLeftOut = number;
    rule.keptOut = keptOut;
    rule.deleted = deleted;
    rebuildRows(event, onDisk, keepUnread ? &read : nullptr, opponents, rule, deducted, marked, previousStatus);
    ranking::RankList(event);
    if (result.outcome == Outcome::Unfinished && event.TellStatusChangeLeft())
        heatfile::ReportError(event.m_languageName, "Status_nicht_abgeschlossen", {why}, eventfile::messageOwner());
    return result;
}

std::vector<std::string> FilesTheSaveSettles(const CGleitorViewData& event)
{
    std::vector<std::string> files;
    const CGleitorViewData::WaitingForSave& waiting = event.m_waiting;
    if (!waiting.statusChangeNote.empty())
        files.push_back(waiting.statusChangeNote);
    for (const CGleitorViewData::EntryNoteWaiting& note : waiting.entryNotes)
        if (const std::string folder = heatfile::PathBesideEvent(event.m_eventFilePath, note.folderName);
            !folder.empty())
            for (std::string& path : entrynote::NotePaths(folder, {note.heat, note.round}))
                files.push_back(std::move(path));
    const bool finalsGroups = event.m_modeFinals && (event.m_finals3 || event.m_finals4);
    if (waiting.liftedDeductions)
        files.push_back(deductions::RecordPlace(event, finalsGroups).Path());
    if (!waiting.deletionLeftForOpen.empty())
        if (const std::string record = deletedteams::RecordPlace(event, finalsGroups).Path(); !record.empty())
            files.push_back(plat::joinPath(plat::folderOf(record), statusnote::kDeletionFileName));
    return files;
}

} // namespace statuswalk
