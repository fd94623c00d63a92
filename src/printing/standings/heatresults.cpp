#include "printing/standings/heatresults.h"

#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "printing/printcontext.h"
#include "printing/printlayout.h"
#include "printing/standings/printouts.h"
#include "results/heatfiles.h"
#include "results/pairing.h"
#include "results/statuswalk.h"
#include "results/teamrow.h"

#include <algorithm>
#include <optional>

namespace {

struct Box {
    double left;
    double right;
};
constexpr Box kLaneCell{0.8, 1.2};
constexpr Box kStarterCell{1.4, 3.4};
constexpr Box kOpponentCell{3.5, 5.5};
constexpr Box kResultCell{5.6, 6.4};
constexpr Box kNoResultCell{5.6, 6.3};
constexpr Box kPointsCell{6.5, 7.4};

// "  7 : 12", "10 : 9  ": a single digit gets two blanks on its outer side.
std::string ResultText(const std::string& starter, const std::string& opponent)
{
    std::string text = ReadCellInteger(starter) < 10 ? "  " + starter : starter;
    text += " : " + opponent;
    if (ReadCellInteger(opponent) < 10)
        text += "  ";
    return text;
}

std::string PointsText(int starter, int opponent)
{
    return std::to_string(starter) + " : " + std::to_string(opponent);
}

} // namespace

CHeatResultsBlock::CHeatResultsBlock(const CGleitorViewData& view, const PrintContext& context)
    : m_view(view)
    , m_context(context)
    , m_texts(context.texts)
{
}

bool CHeatResultsBlock::Open()
{
    const CGleitorViewData& v = m_view;
    m_lanes.clear();
    m_notice.clear();
    m_unreadable = false;
    // Kind and date name the heat folder; a name that is no harmless folder
    // name leaves the block out.
    const int heat = m_context.heat;
    const auto rel = heatfile::HeatFileName(v.m_Veranstaltungsart, v.m_Datum, false, heat, m_context.round);
    CIniTextFile heatFile(4);
    const heatfile::FileState state =
        rel ? heatfile::LoadForPrint(heatFile, v.m_eventFilePath, *rel) : heatfile::FileState::Missing;
    if (state == heatfile::FileState::Missing)
        return false;
    auto text = [this](const char* section, const char* key) { return m_texts.GetValue(section, key, ""); };
    const std::string heatWord = text("Bahnkarten eingeben", "StaticDurchgang") + " " + std::to_string(heat) + ": ";
    const std::string fileName = plat::fileNameOf(*rel);
    m_unreadable = state == heatfile::FileState::Unreadable;
    if (m_unreadable) {
        // Every game of the heat is in that file.
        m_notice = {heatWord + text("Drucken_Mannschaft_Bahnkarten", "Datei_nicht_lesbar"), fileName};
        return true;
    }

    // The heat's pairing in the event's own schedule, for the lanes whose
    // card is not stored: the round robin of its teams, or the heat of its
    // schedule file.
    const int teams = v.m_list.GetItemCount();
    int lanes = teams / 2;
    PairingTable pairing;
    pairing.fill(0);
    if (v.m_modeSpecialSchedule) {
        lanes = m_context.scheduleLanes;
        const std::vector<int>& games = m_context.ScheduleGames(heat);
        for (size_t k = 0; k + 1 < games.size() && k + 1 < pairing.size(); k += 2) {
            pairing[k] = games[k];
            pairing[k + 1] = games[k + 1];
        }
    } else if (heat == 1) {
        ComputeFirstRoundLanes(pairing, teams);
    } else {
        ComputeRoundPairing(pairing, teams, heat);
    }
    // Two entries of the pairing table a lane: no lane beyond it is read.
    lanes = std::clamp(lanes, 0, kMaxPairingLanes);

    const int sections = heatFile.GetSectionCount();
    const std::vector<int> cut =
        heatfile::FinishedHeats::Of(v).MissingLanes(heatFile, heat, m_context.round);
    std::string damagedLanes;
    for (int lane = 1; lane <= lanes; ++lane) {
        Lane shown;
        if (lane <= sections)
            shown.game = heatfile::ReadGame(heatFile, v.m_cipher, lane, &shown.damaged);
        else
            shown.damaged = std::find(cut.begin(), cut.end(), lane) != cut.end();
        if (shown.damaged)
            damagedLanes += (damagedLanes.empty() ? " " : ", ") + std::to_string(lane);
        // A stored card names its teams; a lane without a game is stored
        // with the same number on both sides.
        if (shown.game) {
            shown.starter = ReadCellInteger(shown.game->starterNumber);
            shown.opponent = ReadCellInteger(shown.game->opponentNumber);
        } else {
            shown.starter = PairingStarter(pairing, lane);
            shown.opponent = PairingOpponent(pairing, lane);
        }
        m_lanes.push_back(std::move(shown));
    }

    if (!damagedLanes.empty())
        m_notice = {heatWord + text("Drucken_Mannschaft_Bahnkarten", "Karten_beschaedigt"),
                    fileName + ", " + text("Bahnkarten eingeben", "Header_Bahn") + damagedLanes};

    m_noGame = plat::toUpperCp1252(m_texts.GetValue("Drucken_Mannschaft_Bahnkarten", "kein_spiel", ""));
    m_noResult = m_texts.GetValue("Drucken_Mannschaft_Bahnkarten", "kein_ergebnis", "");
    m_missing = m_texts.GetValue("Drucken_Mannschaft_Bahnkarten", "Ergebnis_fehlt", "");
    m_points = standings::PointsOf(v);
    std::vector<heatfile::GameValues> stored;
    for (const Lane& shown : m_lanes)
        if (shown.game)
            stored.push_back(*shown.game);
    m_count.emplace(
        statuswalk::CountOneHeat(v, m_context.round, heat, stored, standings::ReadStatusTexts(m_texts)));
    return true;
}

double CHeatResultsBlock::DrawHeading(CPrintLayout& page, double row) const
{
    auto text = [this](const char* section, const char* key) { return m_texts.GetValue(section, key, ""); };
    page.SetFontFace("Arial");
    const double titleRow = page.Print(row - 0.05, 0.0, " ");
    page.PrintInCell(titleRow, 0.0, 8.0, PT_CENTER, 10,
                     text("Ergebnisliste", "Header_Ergebnisse_fuer_Durchgang") + " " +
                         std::to_string(m_context.heat));
    double headingRow = titleRow + 0.3;
    for (const std::string& line : m_notice)
        headingRow = page.PrintInCell(headingRow, 0.7, 7.4, PT_PLAIN, 10, line);
    if (m_unreadable)
        return headingRow;
    if (!m_notice.empty())
        headingRow += 0.1;
    auto heading = [&page, headingRow](Box box, int flags, const std::string& value) {
        page.PrintInCell(headingRow, box.left, box.right, flags, 10, value);
    };
    heading({0.7, 1.2}, PT_PLAIN, text("Ergebnisliste", "Spalte0"));
    heading(kStarterCell, PT_PLAIN, text("Ergebnisliste", "Spalte2"));
    heading(kOpponentCell, PT_PLAIN, text("Ergebnisliste", "Spalte4"));
    heading(kResultCell, PT_CENTER, text("Ergebnisliste", "Spalte5"));
    heading({6.5, 7.4}, PT_CENTER, text("Open_INI_Mannschaft", "Spalte4"));
    return page.Print(headingRow, 0.0, " ");
}

void CHeatResultsBlock::DrawTeam(CPrintLayout& page, double row, double left, double right, int listRow) const
{
    // Its status beside the club, whole; a club too long for its cell even
    // when set small shows its start number after the cut, so that two
    // teams of one club cut alike are told apart.
    const std::string status = m_view.m_list.GetItemText(listRow, 9);
    page.PrintInCell(row, left, right, PT_PLAIN, 10, m_view.m_list.GetItemText(listRow, 2),
                     status.empty() ? std::string() : " (" + status + " )",
                     " (" + m_view.m_list.GetItemText(listRow, 1) + ")");
}

void CHeatResultsBlock::DrawLane(CPrintLayout& page, double row, int lane) const
{
    if (lane < 1 || lane > Lanes())
        return;
    const Lane& shown = m_lanes[static_cast<size_t>(lane - 1)];
    // Numbers, results and what stands in their place: set smaller, never cut.
    auto cell = [&page, row](Box box, int flags, const std::string& value) {
        page.PrintInCell(row, box.left, box.right, flags, 10, value, kPrintValue);
    };
    cell(kLaneCell, PT_PLAIN, std::to_string(lane));
    if (shown.starter == shown.opponent) {
        for (Box box : {kStarterCell, kOpponentCell})
            cell(box, PT_PLAIN, m_noGame);
        cell(kResultCell, PT_CENTER, m_noGame);
        cell(kPointsCell, PT_CENTER, m_noGame);
        return;
    }
    // A stored game names its sides as the rule of the standings takes them:
    // a side whose team's row was deleted since is no row's, whoever holds
    // its start number now.
    std::optional<standings::GameRule::Game> counted;
    if (shown.game)
        counted = m_count->Of(0, *shown.game);
    auto rowOf = [&](int s, int number) -> std::optional<int> {
        if (!counted)
            return standings::TeamRowOf(m_view.m_list, number);
        const standings::GameRule::Side& side = counted->sides[static_cast<size_t>(s)];
        if (side.deleted || side.team == 0)
            return std::nullopt;
        return standings::TeamRowOf(m_view.m_list, side.team);
    };
    const auto starterRow = rowOf(0, shown.starter);
    const auto opponentRow = rowOf(1, shown.opponent);
    if (starterRow)
        DrawTeam(page, row, kStarterCell.left, kStarterCell.right, *starterRow);
    if (opponentRow)
        DrawTeam(page, row, kOpponentCell.left, kOpponentCell.right, *opponentRow);
    if (!starterRow && !opponentRow)
        return;

    // The result: a lane without one shows no game points.
    if (shown.damaged) {
        cell(kNoResultCell, PT_PLAIN, m_missing);
        return;
    }
    const auto& game = shown.game;
    if (!game || game->starterNet.empty() || game->opponentNet.empty()) {
        cell(kNoResultCell, PT_PLAIN, m_noResult);
        return;
    }
    cell(kResultCell, PT_CENTER, ResultText(game->starterNet, game->opponentNet));
    cell(kPointsCell, PT_CENTER,
         PointsText(PointsOf(*counted, 0, starterRow.has_value()), PointsOf(*counted, 1, opponentRow.has_value())));
}

int CHeatResultsBlock::PointsOf(const standings::GameRule::Game& game, int s, bool hasRow) const
{
    if (!hasRow || !game.CountsFor(s))
        return 0;
    switch (game.ResultFor(s)) {
    case standings::Result::Won:
        return m_points.win;
    case standings::Result::Drawn:
        return m_points.draw;
    case standings::Result::Lost:
        return m_points.loss;
    case standings::Result::LeftOut:
    case standings::Result::AbsentDraw:
        break;
    }
    return 0;
}

double standings::PrintHeatResults(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                   double row)
{
    CHeatResultsBlock block(event, context);
    if (!block.Open())
        return row;
    double laneRow = block.DrawHeading(page, row);
    for (int lane = 1; lane <= block.Lanes(); ++lane) {
        if (lane > 1)
            laneRow = page.Print(laneRow, 0.0, " ");
        block.DrawLane(page, laneRow, lane);
    }
    return laneRow;
}
