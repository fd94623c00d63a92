#include "results/tournamentabort.h"

#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "event/eventframe.h"
#include "event/startnumber.h"
#include "event/viewdata.h"
#include "eventfile/changenote.h"
#include "eventfile/eventfiles.h"
#include "eventfile/eventfilesupport.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/reportlistsnapshot.h"
#include "platform/ui.h"
#include "results/deductions.h"
#include "results/deletedteams.h"
#include "results/heatfiles.h"
#include "results/ranking.h"
#include "results/schedulexml.h"
#include "results/standings.h"
#include "results/statuswalk.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

using standings::kColStartNumber;
using standings::kColStatus;

// Asked when the language file cannot be read or holds no text for the question.
constexpr const char* kBuiltInQuestion =
    "Turnier abbrechen? Jede Mannschaft beh\xE4lt nur so viele Spiele, wie die Mannschaft mit den wenigsten "
    "gespielt hat.\n"
    "Abort the tournament? Every team keeps only as many games as the team with the fewest games played.";
constexpr const char* kBuiltInCaption = "Turnierabbruch / Tournament abort";

QWidget* owner()
{
    return mainframe::MessageOwner();
}

// The failure messages of the evaluation, each ending in the note that
// nothing was changed; or, where a file beside the heat files could not be
// put back as it was, in the files that were not, each with its cause.
// That the tournament does not count as aborted is said only where no
// abort stands (an earlier one's marker, or one not put back).
void reportFailure(const CGleitorViewData& view, const char* key, const std::string& detail,
                   const std::vector<std::string>& notPutBack = {})
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, view.m_languageName);
    auto text = [&language](const std::string& k, const char* builtIn) {
        const std::string value = language.GetValue("Auswertung", k, "");
        return value.empty() ? std::string(builtIn) : value;
    };
    std::string message = text(key, "The tournament cannot be aborted.");
    if (!detail.empty())
        message += "\n" + detail;
    if (!tournament::IsTournamentAborted(view))
        message += "\n" + text("Abbruch_gilt_nicht", "The tournament does not count as aborted.");
    if (notPutBack.empty()) {
        message += "\n" + text(view.UnchangedKey("Abbruch_nichts_geaendert"), "Nothing was changed.");
    } else {
        message += "\n" + text(view.UnchangedKey("Abbruch_nicht_zurueckgesetzt"), "These files could not be put back:");
        for (const std::string& path : notPutBack)
            message += "\n" + path;
    }
    std::string caption = lang::captionText(language, lang::Caption::Fehler);
    if (caption.empty())
        caption = "Error";
    plat::messageBox(message, caption, plat::MB_OK | plat::MB_ICONERROR, owner());
}

using CountedGame = standings::GameRule::Game;

// One stored game as the evaluation sees it: as every rebuild counts it.
struct Game {
    CountedGame counted;
    int lane = 0; // its section
};

struct StoredHeat {
    int round = 0;
    int heat = 0;
    std::vector<Game> games;
};

struct TakeBack {
    int row = 0;
    int own = 0;
    int other = 0;
    standings::Result result = standings::Result::LeftOut;
    // Won as against a team that did not appear: what may have been taken
    // off for the other side goes with it.
    bool wonAgainstAbsent = false;
    std::string otherNumber; // the other side's start number
    bool otherDeleted = false; // that side is a team deleted since
    tournament::GameTakenBack game;
};

// The side the team `team` plays in `game` where the game counts for it,
// else -1. A game of a team against itself is none of its games.
int sideOf(const CountedGame& game, int team)
{
    const auto& [starter, opponent] = game.sides;
    if (team == 0 || (starter.team == opponent.team && !starter.deleted && !opponent.deleted))
        return -1;
    for (const int s : {0, 1})
        if (game.sides[static_cast<size_t>(s)].team == team && game.CountsFor(s))
            return s;
    return -1;
}

// Every stored game after `point` out of the rows that count it, as a
// rebuild adds it; a win it gave against a team not present takes off
// nothing any more. True when the record of that changed.
bool takeOutLaterHeats(CGleitorViewData& view, const tournament::AbortPoint& point,
                       const standings::StatusTexts& status, deductions::Record& deducted)
{
    const statuswalk::StoredGames all = statuswalk::ReadStoredGames(view, statuswalk::CountedHeats(view));
    statuswalk::CountedGames later;
    for (size_t i = 0; i < all.files.size(); ++i) {
        if (std::pair(all.files[i].round, all.files[i].heat) <= std::pair(point.round, point.heat))
            continue;
        const size_t index = later.heats.size();
        for (const standings::DeletedSide& side : all.deleted)
            if (side.heat == i)
                later.deleted.push_back({index, side.position, side.starter, side.status});
        for (const standings::KeptOut& kept : all.keptOut)
            if (kept.heat == i)
                later.keptOut.push_back({index, kept.position, kept.team});
        later.heats.push_back(all.games[i]);
    }
    if (later.heats.empty())
        return false;
    plat::ReportList given;
    standings::CopyCells(view.m_list, given);
    for (int r = 0; r < given.GetItemCount(); ++r)
        given.SetItemText(r, standings::kColPenalty, "");
    standings::Rebuild rule{status, standings::PointsOf(view), standings::RowMatch::FirstOnly,
                            standings::QuotientStyle::Cut, "0"};
    rule.rowsWithoutStatus = true;
    rule.keptOut = later.keptOut;
    rule.deleted = later.deleted;
    standings::AddDifference(view.m_list, standings::RebuildTeams(given, later.heats, {}, rule), nullptr, given);

    bool changed = false;
    const standings::GameRule count = later.Rule(view.m_list, status);
    for (size_t i = 0; i < later.heats.size(); ++i) {
        for (const heatfile::GameValues& values : later.heats[i]) {
            const CountedGame game = count.Of(i, values);
            for (const int s : {0, 1}) {
                if (!game.CountsFor(s) || game.ResultAgainstAbsent(s) != standings::Result::Won)
                    continue;
                const standings::GameRule::Side& winner = game.sides[static_cast<size_t>(s)];
                const standings::GameRule::Side& loser = game.sides[static_cast<size_t>(1 - s)];
                int row = -1;
                for (int r = 0; r < view.m_list.GetItemCount() && row < 0; ++r)
                    if (startnumber::Same(view.m_list.GetItemText(r, kColStartNumber), *winner.number))
                        row = r;
                int givenBack = 0;
                if (row >= 0 && !status.IsAny(view.m_list.GetItemText(row, kColStatus))
                    && deducted.TakeBackOne(view.m_list, status, *loser.number, loser.deleted, *winner.number,
                                            givenBack)) {
                    deductions::GiveBackGame(view.m_list, row, givenBack, standings::QuotientStyle::Cut);
                    changed = true;
                }
            }
        }
    }
    return changed;
}

} // namespace

int tournament::TournamentHeatBound(const CGleitorViewData& view)
{
    return view.m_modeSpecialSchedule ? view.m_scheduleHeatCount : view.m_list.GetItemCount();
}

bool tournament::TournamentAbortEnabled(CGleitorViewData& view)
{
    if (view.m_list.GetItemCount() == 0 || !view.m_modeTeam)
        return false;
    schedule::LoadIntoView(view);
    const int bound = tournament::TournamentHeatBound(view);
    if (!view.m_eventFilePath.empty())
        view.ReadRoundState(view.m_eventFilePath);
    return view.m_currentHeat > bound / 2;
}

void tournament::OnTournamentAbort(CGleitorViewData& view)
{
    const int bound = tournament::TournamentHeatBound(view);
    if (!view.m_modeTeam)
        return;
    // The abort reads the heat files and marks the folder: one that leads
    // elsewhere (or a marker that does) is named, and nothing is changed.
    if (const auto rel = tournament::MarkerRel(view)) {
        if (const auto refused = heatfile::RefusedPath(view.m_eventFilePath, *rel)) {
            heatfile::ReportRefused(view.m_languageName, {*refused}, owner());
            return;
        }
    }
    if (!view.m_eventFilePath.empty())
        view.ReadRoundState(view.m_eventFilePath);

    CIniTextFile language(4);
    const bool haveLanguage = lang::loadLanguageFile(language, view.m_languageName);
    const unsigned info = plat::MB_OK | plat::MB_ICONEXCLAMATION;
    if (view.m_currentHeat == bound) {
        // The last heat: there is nothing left to break off.
        if (haveLanguage)
            lang::showMessage(language, 65, lang::Caption::Information, info, owner());
        return;
    }
    if (view.m_currentHeat <= bound / 2) {
        lang::showMessage(language, 60, lang::Caption::Information, info, owner());
        return;
    }

    // The games taken back are counted from the heat files, and the save
    // would finish a status change by building its teams again from them:
    // one left unfinished is finished before (and a failure after it says so).
    const SaveTroubleOnce once(view);
    if (!view.FinishStatusChangeFirst())
        return;

    const std::string first = lang::messageText(language, 61);
    const std::string second = lang::messageText(language, 64);
    const std::string third = lang::messageText(language, 63);
    std::string text = first + "\n" + second + "\n\n" + third;
    std::string caption = lang::captionText(language, lang::Caption::Information);
    // The abort cannot be taken back: it is never carried out unasked.
    if (!haveLanguage || (first.empty() && second.empty() && third.empty()))
        text = kBuiltInQuestion;
    if (caption.empty())
        caption = kBuiltInCaption;
    if (plat::messageBox(text, caption, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION, owner()) != plat::IDOK)
        return;
    view.QuestionAnswered();
    tournament::EvaluateAbortedTournament(view);
}

bool tournament::EvaluateAbortedTournament(CGleitorViewData& view)
{
    if (!view.m_eventFilePath.empty())
        view.ReadRoundState(view.m_eventFilePath);
    if (view.m_modeSpecialSchedule && view.m_scheduleHeatCount == 0)
        schedule::LoadIntoView(view);
    if (!heatfile::HeatFolderName(view.m_Veranstaltungsart, view.m_Datum, false)) {
        heatfile::ReportUnsafeEventName(view.m_Veranstaltungsart, view.m_Datum, view.m_languageName);
        return false;
    }
    // The records it reads and writes: one that cannot be read is named,
    // and nothing is changed. (The record of take-backs is read also where
    // no abort stands yet: this abort writes it.)
    const heatfile::RecordFile takenPlace = tournament::TakenBackPlace(view);
    const heatfile::RecordFile deductionsPlace = deductions::RecordPlace(view, false);
    if (statuswalk::RecordsRefused(view, owner(), {{takenPlace}}))
        return false;

    // The heat the games are counted up to: the heat reached, or where an
    // earlier abort stopped the counting. A record of take-backs without
    // the marker counts for nothing: this abort replaces it.
    const bool abortedBefore = IsTournamentAborted(view);
    const TakenBack takenBefore = abortedBefore ? TakenBack::Load(view) : TakenBack{};
    AbortPoint point{view.m_currentRound, view.m_currentHeat};
    if (takenBefore.HasAbortPoint())
        point = {takenBefore.Round(), takenBefore.Heat()};

    const standings::StatusTexts status = standings::LoadStatusTexts(view.m_languageName);
    const int rows = view.m_list.GetItemCount();

    // Every stored heat of every round up to that heat, as every rebuild
    // counts them, in the order games are taken back: the current round
    // from the current heat down, then the earlier rounds from their last
    // heat down.
    const statuswalk::StoredGames read = statuswalk::ReadStoredGames(view, statuswalk::CountedHeats(view, point));
    // A heat not played has no file; one that is there must be read.
    if (!read.unread.empty()) {
        reportFailure(view, "Abbruch_Datei_unlesbar", read.unread.front());
        return false;
    }
    // A game a team gave back at an earlier abort is no longer its own.
    const standings::GameRule count =
        statuswalk::CountedGames{read.games, read.keptOut, read.deleted}.Rule(view.m_list, status);
    std::vector<StoredHeat> stored;
    heatfile::DamagedCards damaged;
    // A finished heat's file that lacks lanes was cut: named as the other
    // commands name it, but its games count as they stand, as they do there.
    heatfile::DamagedCards cut;
    const heatfile::FinishedHeats finished = heatfile::FinishedHeats::Of(view);
    for (size_t i = read.files.size(); i-- > 0;) {
        const statuswalk::StoredGames::File& file = read.files[i];
        StoredHeat entry{file.round, file.heat, {}};
        for (const heatfile::GameValues& values : read.games[i])
            entry.games.push_back({count.Of(i, values), values.position});
        damaged.Add(file.heat, file.round, read.damaged[i]);
        cut.Add(file.heat, file.round, finished.MissingLanes(*file.file, file.heat, file.round));
        stored.push_back(std::move(entry));
    }
    cut.Report(view.m_languageName, owner());
    // A damaged card hides a game: the counts would be wrong.
    if (!damaged.Empty()) {
        CIniTextFile language(4);
        lang::loadLanguageFile(language, view.m_languageName);
        reportFailure(view, "Abbruch_Karten_beschaedigt", damaged.Lines(language));
        return false;
    }

    // Games of every team without a status, and the fewest of them.
    std::vector<int> teamRows;
    std::vector<int> counts;
    for (int r = 0; r < rows; ++r) {
        if (status.IsAny(view.m_list.GetItemText(r, kColStatus)))
            continue;
        // A row without a team number plays no game: counted, it would take
        // every other team's games back.
        const int team = startnumber::TeamOf(view.m_list.GetItemText(r, kColStartNumber));
        if (team == 0)
            continue;
        int games = 0;
        for (const StoredHeat& heat : stored)
            games += static_cast<int>(std::count_if(heat.games.begin(), heat.games.end(),
                                                    [&](const Game& g) { return sideOf(g.counted, team) >= 0; }));
        teamRows.push_back(r);
        counts.push_back(games);
    }
    const int fewest = counts.empty() ? 0 : *std::min_element(counts.begin(), counts.end());

    // Every game to be taken back is found before the list is touched.
    std::vector<TakeBack> plan;
    for (size_t i = 0; i < teamRows.size(); ++i) {
        const int team = startnumber::TeamOf(view.m_list.GetItemText(teamRows[i], kColStartNumber));
        int surplus = counts[i] - fewest;
        for (const StoredHeat& heat : stored) {
            for (const Game& game : heat.games) {
                const int s = sideOf(game.counted, team);
                if (surplus == 0 || s < 0)
                    continue;
                const standings::GameRule::Side& own = game.counted.sides[static_cast<size_t>(s)];
                const standings::GameRule::Side& other = game.counted.sides[static_cast<size_t>(1 - s)];
                const standings::Result result = game.counted.ResultFor(s);
                // A draw counted as won (against a team that did not appear)
                // stays, and an earlier game goes instead.
                if (own.net == other.net && result != standings::Result::Drawn)
                    continue;
                plan.push_back(TakeBack{teamRows[i], own.net, other.net, result,
                                        game.counted.ResultAgainstAbsent(s) == standings::Result::Won,
                                        *other.number, other.deleted, {heat.round, heat.heat, game.lane}});
                --surplus;
            }
        }
        if (surplus > 0) {
            reportFailure(view, "Abbruch_Spiele_fehlen",
                          view.m_list.GetItemText(teamRows[i], kColStartNumber));
            return false;
        }
    }

    // The list as it stood, to be put back when the abort cannot be completed.
    const plat::ReportListSnapshot before(view.m_list);
    const standings::Points points = standings::PointsOf(view);
    // What was taken off for a team that did not appear goes with the won
    // (or drawn: a draw against it counts as won) game taken back: the game
    // no longer counts at all.
    deductions::Record deducted = deductions::Record::Load(view, false);
    bool deductionsChanged = false;
    TakenBack taken = takenBefore;
    taken.SetAbortedAt(point.round, point.heat);
    for (const TakeBack& game : plan) {
        const std::string number = view.m_list.GetItemText(game.row, kColStartNumber);
        standings::ApplyResult(view.m_list, game.row, game.own, game.other, game.result, -1, points,
                               standings::QuotientStyle::Cut);
        taken.Add(number, game.game);
        int givenBack = 0;
        if (game.wonAgainstAbsent
            && deducted.TakeBackOne(view.m_list, status, game.otherNumber, game.otherDeleted, number, givenBack)) {
            deductions::GiveBackGame(view.m_list, game.row, givenBack, standings::QuotientStyle::Cut);
            deductionsChanged = true;
        }
    }
    // The cards stored after the heat reached (lanes of an entry the program
    // stopped in, which the next Open counted) count no more: they leave
    // the rows as they came in, with what was taken off for them.
    if (!abortedBefore)
        deductionsChanged = takeOutLaterHeats(view, point, status, deducted) || deductionsChanged;
    ranking::RankList(view);

    // The records first, then the marker, the event file last: the event
    // file is never aborted without both beside it, and a record without
    // the marker counts for nothing. A step that fails puts back the list
    // and every file written before it; the write that failed left its own
    // file as it was.
    const auto marker = tournament::MarkerPath(view);
    heatfile::WritesTogether writes;
    // The files as they stand are kept beside the event before the first
    // write: a program ended before the event file is saved opens as before
    // the abort, not aborted with rows that still count the games.
    changenote::Change change;
    auto fail = [&](const char* key, const std::string& detail) {
        before.Restore(view.m_list);
        // The marker first (it was written last): without it, a record not
        // put back counts for nothing.
        std::vector<std::string> notPutBack;
        for (const plat::WriteFailure& failure : writes.PutBack())
            notPutBack.push_back(heatfile::WriteFailureLine(view.m_languageName, failure));
        // What could not be put back now stays for the next Open.
        if (notPutBack.empty())
            change.PutBackOrLeave(view);
        else
            change.LeaveForPutBack(view);
        reportFailure(view, key, detail, notPutBack);
        return false;
    };
    auto why = [&view](const plat::WriteResult& written) {
        return heatfile::WriteFailureLine(view.m_languageName, written.failure);
    };
    if (!view.m_eventFilePath.empty()) {
        // What the save settles beside the event goes back with it too.
        std::vector<std::string> paths = statuswalk::FilesTheSaveSettles(view);
        paths.insert(paths.end(), {takenPlace.Path(), deductionsPlace.Path(), marker.value_or(std::string())});
        if (const plat::WriteResult kept = change.Begin(view.m_eventFilePath, "Turnierabbruch", {}, paths); !kept) {
            before.Restore(view.m_list);
            reportFailure(view, "Abbruch_Markierung_fehlt", why(kept));
            return false;
        }
    }
    if (const plat::WriteResult written =
            writes.Write(takenPlace.Path(), [&] { return taken.Save(view); });
        !written)
        return fail("Abbruch_Markierung_fehlt", why(written));
    if (deductionsChanged) {
        if (const plat::WriteResult written =
                writes.Write(deductionsPlace.Path(), [&] { return deducted.Save(view, false); });
            !written)
            return fail("Abbruch_Markierung_fehlt", why(written));
    }
    if (!abortedBefore) {
        plat::WriteResult written{true, {}};
        if (marker && !plat::fileExists(*marker))
            written = writes.Write(*marker, [&] { return plat::writeFileAtomic(*marker, ""); });
        if (!tournament::IsTournamentAborted(view))
            return fail("Abbruch_Markierung_fehlt",
                        written ? heatfile::DisplayPath(view.m_eventFilePath,
                                                        tournament::MarkerRel(view).value_or(std::string()))
                                : why(written));
    }

    // Saved as the Data menu's team save does, with a numbered copy of the file before.
    const std::string name = eventfile::BuildEventFileName(view);
    eventfile::WriteOptions options;
    options.kind = view.m_modeSpecialSchedule ? eventfile::EventKind::SpecialSchedule : eventfile::EventKind::Team;
    options.rowCount = view.m_list.GetItemCount();
    options.promotionKeys = true;
    if (name.empty() || !eventfile::writeEventOrReport(view, name, options, true, view.m_cipher))
        return fail("Abbruch_nicht_gespeichert", "");
    change.FinishAndTell(view, owner());
    return true;
}
