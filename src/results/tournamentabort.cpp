#include "results/tournamentabort.h"

#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "event/eventframe.h"
#include "event/startnumber.h"
#include "event/viewdata.h"
#include "eventfile/eventfiles.h"
#include "eventfile/eventfilesupport.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "results/deductions.h"
#include "results/heatfiles.h"
#include "results/ranking.h"
#include "results/schedulexml.h"
#include "results/standings.h"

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

std::optional<std::string> markerRel(const CGleitorViewData& view)
{
    const auto folder = heatfile::HeatFolderName(view.m_Veranstaltungsart, view.m_Datum, false);
    if (!folder)
        return std::nullopt;
    return *folder + "/Turnierabbruch.ini";
}

std::optional<std::string> markerPath(const CGleitorViewData& view)
{
    const auto rel = markerRel(view);
    if (!rel)
        return std::nullopt;
    return heatfile::PathBesideEvent(view.m_eventFilePath, *rel);
}

// The list as it stood, to be put back when the abort cannot be completed.
class ListSnapshot {
public:
    explicit ListSnapshot(const plat::ReportList& list)
    {
        for (int r = 0; r < list.GetItemCount(); ++r)
            m_rows.push_back(list.GetRow(r));
        for (int c = 0; c < list.GetColumnCount(); ++c)
            m_marks.push_back(list.HasSortMark(c));
    }

    void Restore(plat::ReportList& list) const
    {
        for (size_t r = 0; r < m_rows.size(); ++r) {
            const int row = static_cast<int>(r);
            for (size_t c = 0; c < m_rows[r].cells.size(); ++c)
                list.SetItemText(row, static_cast<int>(c), m_rows[r].cells[c]);
            list.SetItemData(row, m_rows[r].data);
            list.SetSelected(row, m_rows[r].selected);
        }
        for (size_t c = 0; c < m_marks.size(); ++c)
            list.SetSortMark(static_cast<int>(c), m_marks[c]);
    }

private:
    std::vector<plat::ReportRow> m_rows;
    std::vector<bool> m_marks;
};

// The failure messages of the evaluation, each ending in the note that
// nothing was changed.
void reportFailure(const std::string& languageName, const char* key, const std::string& detail)
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, languageName);
    auto text = [&language](const char* k, const char* builtIn) {
        const std::string value = language.GetValue("Auswertung", k, "");
        return value.empty() ? std::string(builtIn) : value;
    };
    std::string message = text(key, "The tournament cannot be aborted.");
    if (!detail.empty())
        message += "\n" + detail;
    message += "\n" + text("Abbruch_nichts_geaendert", "Nothing was changed.");
    std::string caption = lang::captionText(language, lang::Caption::Fehler);
    if (caption.empty())
        caption = "Error";
    plat::messageBox(message, caption, plat::MB_OK | plat::MB_ICONERROR, owner());
}

// One game as the evaluation sees it.
struct Game {
    int starter = 0;
    int opponent = 0;
    std::string starterNumber, opponentNumber; // as stored
    int starterNet = 0;
    int opponentNet = 0;
    int lane = 0;                 // its section
    bool counts = false;          // the standings counted it: no disqualified or excused side
    bool starterHasStatus = false; // any row of that start number carries a status text
    bool opponentHasStatus = false;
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
    std::string otherNumber; // the other side's start number
    tournament::GameTakenBack game;
};

bool plays(const Game& game, int team)
{
    return team != 0 && game.counts && game.starter != game.opponent && (game.starter == team || game.opponent == team);
}

std::optional<std::string> takenBackRel(const CGleitorViewData& view)
{
    const auto folder = heatfile::HeatFolderName(view.m_Veranstaltungsart, view.m_Datum, false);
    if (!folder)
        return std::nullopt;
    return *folder + "/" + tournament::kTakenBackFileName;
}

// Empty where a link or a folder stands in its place.
std::optional<std::string> takenBackPath(const CGleitorViewData& view)
{
    const auto rel = takenBackRel(view);
    if (!rel)
        return std::nullopt;
    return heatfile::PathBesideEvent(view.m_eventFilePath, *rel);
}

} // namespace

namespace tournament {

TakenBack TakenBack::Load(const CGleitorViewData& view)
{
    TakenBack record;
    const auto path = takenBackPath(view);
    if (!path)
        return record;
    for (const std::vector<std::string>& values : heatfile::ReadRecordFile(*path, view.m_cipher)) {
        Team team{values[0], {}};
        for (size_t k = 1; k + 2 < values.size(); k += 3)
            team.games.push_back({ReadCellInteger(values[k]), ReadCellInteger(values[k + 1]),
                                  ReadCellInteger(values[k + 2])});
        record.m_teams.push_back(std::move(team));
    }
    return record;
}

bool TakenBack::Save(const CGleitorViewData& view) const
{
    const auto path = takenBackPath(view);
    if (!path || path->empty())
        return false;
    // None taken back: no record.
    if (m_teams.empty()) {
        std::error_code ec;
        std::filesystem::remove(plat::fsPath(*path), ec);
        return !ec;
    }
    std::vector<heatfile::RecordEntry> entries;
    for (const Team& team : m_teams) {
        heatfile::RecordEntry& entry = entries.emplace_back();
        entry.emplace_back("Startnummer", team.number);
        for (const GameTakenBack& game : team.games) {
            entry.emplace_back("Runde", std::to_string(game.round));
            entry.emplace_back("Durchgang", std::to_string(game.heat));
            entry.emplace_back("Bahn", std::to_string(game.lane));
        }
    }
    return heatfile::WriteRecordFile(*path, view.m_cipher, "Zurueckgenommen", entries);
}

void TakenBack::Add(const std::string& team, const GameTakenBack& game)
{
    for (Team& t : m_teams) {
        if (startnumber::Same(t.number, team)) {
            t.games.push_back(game);
            return;
        }
    }
    m_teams.push_back(Team{team, {game}});
}

bool TakenBack::Has(int team, const GameTakenBack& game) const
{
    if (team == 0)
        return false;
    for (const Team& t : m_teams) {
        if (startnumber::TeamOf(t.number) != team)
            continue;
        for (const GameTakenBack& g : t.games)
            if (g.round == game.round && g.heat == game.heat && g.lane == game.lane)
                return true;
    }
    return false;
}

} // namespace tournament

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

bool tournament::IsTournamentAborted(const CGleitorViewData& view)
{
    const auto path = markerPath(view);
    CIniTextFile marker(4);
    return path && marker.LoadPathReadOnly(*path, true);
}

void tournament::OnTournamentAbort(CGleitorViewData& view)
{
    const int bound = tournament::TournamentHeatBound(view);
    if (!view.m_modeTeam)
        return;
    // The abort reads the heat files and marks the folder: one that leads
    // elsewhere (or a marker that does) is named, and nothing is changed.
    if (const auto rel = markerRel(view)) {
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
    // one left unfinished is finished before.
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
    const int currentHeat = view.m_currentHeat;
    const int currentRound = view.m_currentRound;
    const int bound = std::max(tournament::TournamentHeatBound(view), currentHeat);

    const standings::StatusTexts status = standings::LoadStatusTexts(view.m_languageName);
    const int rows = view.m_list.GetItemCount();
    auto statusOf = [&view, rows](const std::string& number, bool& leavesOut, bool& any, const auto& texts) {
        for (int r = 0; r < rows; ++r) {
            if (!startnumber::Same(view.m_list.GetItemText(r, kColStartNumber), number))
                continue;
            const std::string state = view.m_list.GetItemText(r, kColStatus);
            leavesOut = leavesOut || texts.LeavesGameOut(state);
            any = any || texts.IsAny(state);
        }
    };

    // Every heat file of every round up to the current heat, each read once,
    // in the order games are taken back: the current round from the current
    // heat down, then the earlier rounds from their last heat down. Only the
    // files that are there are visited: heat and round come from the round
    // position file and may lie far beyond the heats ever played.
    if (!heatfile::HeatFolderName(view.m_Veranstaltungsart, view.m_Datum, false)) {
        heatfile::ReportUnsafeEventName(view.m_Veranstaltungsart, view.m_Datum, view.m_languageName);
        return false;
    }
    std::vector<std::pair<int, int>> heats; // (round, heat)
    for (const auto& [round, heat] :
         heatfile::StoredHeats(view.m_eventFilePath, view.m_Veranstaltungsart, view.m_Datum, false)) {
        if (round < currentRound ? heat <= bound : round == currentRound && heat <= currentHeat)
            heats.emplace_back(round, heat);
    }
    std::sort(heats.rbegin(), heats.rend());
    std::vector<StoredHeat> stored;
    heatfile::DamagedCards damaged;
    // A finished heat's file that lacks lanes was cut: named as the other
    // commands name it, but its games count as they stand, as they do there.
    heatfile::DamagedCards cut;
    const heatfile::FinishedHeats finished = heatfile::FinishedHeats::Of(view);
    for (const auto& [round, heat] : heats) {
        const auto rel = heatfile::HeatFileName(view.m_Veranstaltungsart, view.m_Datum, false, heat, round);
        if (!rel) {
            heatfile::ReportUnsafeEventName(view.m_Veranstaltungsart, view.m_Datum, view.m_languageName);
            return false;
        }
        const std::string path = heatfile::PathBesideEvent(view.m_eventFilePath, *rel);
        CIniTextFile file(4);
        if (!file.LoadPathReadOnly(path, true)) {
            // A heat not played has no file; one that is there must be read.
            if (plat::fileExists(path)) {
                reportFailure(view.m_languageName, "Abbruch_Datei_unlesbar", path);
                return false;
            }
            continue;
        }
        StoredHeat entry{round, heat, {}};
        std::vector<int> lanes;
        for (const heatfile::GameValues& values : heatfile::ReadGames(file, view.m_cipher, &lanes)) {
            Game game;
            game.starter = startnumber::TeamOf(values.starterNumber);
            game.opponent = startnumber::TeamOf(values.opponentNumber);
            game.starterNumber = values.starterNumber;
            game.opponentNumber = values.opponentNumber;
            game.lane = values.position;
            game.starterNet = ReadCellInteger(values.starterNet);
            game.opponentNet = ReadCellInteger(values.opponentNet);
            bool leftOut = false;
            statusOf(values.starterNumber, leftOut, game.starterHasStatus, status);
            statusOf(values.opponentNumber, leftOut, game.opponentHasStatus, status);
            game.counts = !leftOut;
            entry.games.push_back(game);
        }
        damaged.Add(heat, round, lanes);
        cut.Add(heat, round, finished.MissingLanes(file, heat, round));
        stored.push_back(std::move(entry));
    }
    cut.Report(view.m_languageName, owner());
    // A damaged card hides a game: the counts would be wrong.
    if (!damaged.Empty()) {
        CIniTextFile language(4);
        lang::loadLanguageFile(language, view.m_languageName);
        reportFailure(view.m_languageName, "Abbruch_Karten_beschaedigt", damaged.Lines(language));
        return false;
    }

    // A game a team gave back at an earlier abort is no longer its own.
    const TakenBack takenBefore = TakenBack::Load(view);
    auto counted = [&takenBefore](const StoredHeat& heat, const Game& game, int team) {
        return plays(game, team) && !takenBefore.Has(team, {heat.round, heat.heat, game.lane});
    };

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
        int count = 0;
        for (const StoredHeat& heat : stored)
            count += static_cast<int>(std::count_if(heat.games.begin(), heat.games.end(),
                                                    [&](const Game& g) { return counted(heat, g, team); }));
        teamRows.push_back(r);
        counts.push_back(count);
    }
    const int fewest = counts.empty() ? 0 : *std::min_element(counts.begin(), counts.end());

    // Every game to be taken back is found before the list is touched.
    std::vector<TakeBack> plan;
    for (size_t i = 0; i < teamRows.size(); ++i) {
        const int team = startnumber::TeamOf(view.m_list.GetItemText(teamRows[i], kColStartNumber));
        int surplus = counts[i] - fewest;
        for (const StoredHeat& heat : stored) {
            for (const Game& game : heat.games) {
                if (surplus == 0 || !counted(heat, game, team))
                    continue;
                const bool starter = game.starter == team;
                const int own = starter ? game.starterNet : game.opponentNet;
                const int other = starter ? game.opponentNet : game.starterNet;
                // A draw against a team with a status counted as a win or not
                // at all; it stays, and an earlier game goes instead.
                if (own == other && (starter ? game.opponentHasStatus : game.starterHasStatus))
                    continue;
                plan.push_back(TakeBack{teamRows[i], own, other, starter ? game.opponentNumber : game.starterNumber,
                                        {heat.round, heat.heat, game.lane}});
                --surplus;
            }
        }
        if (surplus > 0) {
            reportFailure(view.m_languageName, "Abbruch_Spiele_fehlen",
                          view.m_list.GetItemText(teamRows[i], kColStartNumber));
            return false;
        }
    }

    const ListSnapshot before(view.m_list);
    const standings::Points points = standings::PointsOf(view);
    // What was taken off for a team that did not appear goes with the won
    // game taken back: the game no longer counts at all.
    const deductions::Record deductedBefore = deductions::Record::Load(view, false);
    deductions::Record deducted = deductedBefore;
    bool deductionsChanged = false;
    TakenBack taken = takenBefore;
    for (const TakeBack& game : plan) {
        const std::string number = view.m_list.GetItemText(game.row, kColStartNumber);
        standings::ApplyGame(view.m_list, game.row, game.own, game.other, false, false, -1, points,
                             standings::QuotientStyle::Cut);
        taken.Add(number, game.game);
        int givenBack = 0;
        if (game.own >= game.other && deductions::Record::StillTakenOff(view.m_list, game.otherNumber, status)
            && deducted.TakeBackOne(game.otherNumber, number, givenBack)) {
            deductions::GiveBackGame(view.m_list, game.row, givenBack, standings::QuotientStyle::Cut);
            deductionsChanged = true;
        }
    }
    ranking::RankList(view);

    // Saved as the Data menu's team save does, with a numbered copy of the file before.
    const std::string name = eventfile::BuildEventFileName(view);
    auto save = [&view, &name](bool backup) {
        if (name.empty())
            return false;
        eventfile::WriteOptions options;
        options.kind = view.m_modeSpecialSchedule ? eventfile::EventKind::SpecialSchedule : eventfile::EventKind::Team;
        options.rowCount = view.m_list.GetItemCount();
        options.promotionKeys = true;
        return eventfile::writeEventOrReport(view, name, options, backup, view.m_cipher);
    };
    if (!save(true)) {
        before.Restore(view.m_list);
        reportFailure(view.m_languageName, "Abbruch_nicht_gespeichert", "");
        return false;
    }

    // The games taken back are recorded beside the heat files before the
    // marker: a rebuild of an aborted tournament keeps them out. Only a
    // completed evaluation marks the tournament aborted.
    const auto marker = markerPath(view);
    const bool recorded = taken.Save(view) && (!deductionsChanged || deducted.Save(view, false));
    if (recorded && marker && !plat::fileExists(*marker))
        plat::writeFileAtomic(*marker, "");
    if (!recorded || !tournament::IsTournamentAborted(view)) {
        before.Restore(view.m_list);
        save(false);
        takenBefore.Save(view);
        if (deductionsChanged)
            deductedBefore.Save(view, false);
        const std::string where =
            !recorded ? heatfile::DisplayPath(view.m_eventFilePath, takenBackRel(view).value_or(std::string()))
                      : marker.value_or(std::string());
        reportFailure(view.m_languageName, "Abbruch_Markierung_fehlt", where);
        return false;
    }
    return true;
}
