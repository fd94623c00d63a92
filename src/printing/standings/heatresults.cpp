// The games of the heat last worked on, under the team standings: one row per
// lane with the two teams, the result in net stock points and the game
// points each team earned.
#include "controls/columnsorter.h"
#include "core/inifile.h"
#include "core/language.h"
#include "platform/text.h"
#include "printing/printlayout.h"
#include "results/heatfiles.h"
#include "results/pairing.h"
#include "results/schedulexml.h"
#include "results/standings.h"
#include "view/viewdata.h"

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

// How a team stands in the competition, by its status cell.
enum class Standing { InCompetition, Disqualified, Absent, Excused };

Standing StandingOf(const std::string& status, const standings::StatusTexts& texts)
{
    if (status.empty())
        return Standing::InCompetition;
    if (status == texts.disqualified)
        return Standing::Disqualified;
    if (status == texts.absent)
        return Standing::Absent;
    if (status == texts.excused)
        return Standing::Excused;
    return Standing::InCompetition;
}

// The game points of a drawn game (equal net points) as the statuses decide
// them; nothing when the other team's status takes the decision elsewhere.
std::optional<std::string> DrawPoints(Standing starter, Standing opponent, const standings::Points& p)
{
    if (starter == Standing::Disqualified || starter == Standing::Excused)
        return PointsText(p.loss, p.loss);
    if (starter == Standing::Absent)
        return opponent == Standing::InCompetition ? PointsText(p.loss, p.win) : PointsText(p.loss, p.loss);
    switch (opponent) {
    case Standing::InCompetition:
        return PointsText(p.draw, p.draw);
    case Standing::Absent:
        return PointsText(p.win, p.loss);
    case Standing::Disqualified:
    case Standing::Excused:
        return PointsText(p.loss, p.loss);
    }
    return std::nullopt;
}

} // namespace

double CGleitorViewData::PrintHeatResults(CPrintLayout& page, double row)
{
    if (m_pairing[0] == -1)
        return row;
    // Kind and date name the heat folder; a name that is no harmless folder
    // name leaves the block out.
    const auto rel = heatfile::HeatFileName(m_Veranstaltungsart, m_Datum, false, m_currentHeat, m_currentRound);
    CIniTextFile heatFile(4);
    if (!rel || !heatFile.LoadPathReadOnly(heatfile::PathBesideEvent(m_eventFilePath, *rel), true))
        return row;

    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_languageName);
    auto text = [&texts](const char* section, const char* key) { return texts.GetValue(section, key, ""); };
    const std::string noGame =
        plat::toUpperCp1252(text("Drucken_Mannschaft_Bahnkarten", "kein_spiel"));
    const std::string noResult = text("Drucken_Mannschaft_Bahnkarten", "kein_ergebnis");
    const standings::StatusTexts statusTexts = standings::LoadStatusTexts(m_languageName);
    const standings::Points points = standings::PointsOf(*this);

    page.SetFontFace("Arial");
    auto cell = [&page](double top, Box box, int flags, const std::string& value) {
        page.PrintInRect(top, box.left, top + 0.5, box.right, flags, 10, value);
    };
    const double titleRow = page.Print(row - 0.05, 0.0, " ");
    page.PrintInRect(titleRow, 0.0, titleRow + 0.5, 8.0, PT_CENTER, 10,
                     text("Ergebnisliste", "Header_Ergebnisse_fuer_Durchgang") + " " + std::to_string(m_currentHeat));
    const double headingRow = titleRow + 0.3;
    auto heading = [&page, headingRow](Box box, int flags, const std::string& value) {
        page.PrintInRect(headingRow, box.left, headingRow + 0.2, box.right, flags, 10, value);
    };
    heading({0.7, 1.2}, PT_PLAIN, text("Ergebnisliste", "Spalte0"));
    heading(kStarterCell, PT_PLAIN, text("Ergebnisliste", "Spalte2"));
    heading(kOpponentCell, PT_PLAIN, text("Ergebnisliste", "Spalte4"));
    heading(kResultCell, PT_CENTER, text("Ergebnisliste", "Spalte5"));
    heading({6.5, 7.4}, PT_CENTER, text("Open_INI_Mannschaft", "Spalte4"));
    double laneRow = page.Print(headingRow, 0.0, " ");

    int lanes = m_list.GetItemCount() / 2;
    if (m_modeSpecialSchedule) {
        schedule::LoadIntoView(*this);
        lanes = m_scheduleLaneCount;
    }
    // Two entries of the pairing table a lane: no lane beyond it is read.
    lanes = std::clamp(lanes, 0, kMaxPairingLanes);

    const int sections = heatFile.GetSectionCount();
    for (int lane = 1; lane <= lanes; ++lane) {
        if (lane > 1)
            laneRow = page.Print(laneRow, 0.0, " ");
        cell(laneRow, kLaneCell, PT_PLAIN, std::to_string(lane));
        const int starter = PairingStarter(m_pairing, lane);
        const int opponent = PairingOpponent(m_pairing, lane);
        if (starter == opponent) {
            for (Box box : {kStarterCell, kOpponentCell})
                cell(laneRow, box, PT_PLAIN, noGame);
            cell(laneRow, kResultCell, PT_CENTER, noGame);
            cell(laneRow, kPointsCell, PT_CENTER, noGame);
            continue;
        }
        // The first row of each start number is the team; its cell shows
        // its status beside the club.
        auto findTeam = [this](int number) -> std::optional<int> {
            for (int r = 0; r < m_list.GetItemCount(); ++r) {
                if (ReadCellInteger(m_list.GetItemText(r, 1)) == number)
                    return r;
            }
            return std::nullopt;
        };
        auto teamText = [this](int r) {
            const std::string status = m_list.GetItemText(r, 9);
            const std::string club = m_list.GetItemText(r, 2);
            return status.empty() ? club : club + " (" + status + " )";
        };
        const auto starterRow = findTeam(starter);
        const auto opponentRow = findTeam(opponent);
        if (starterRow)
            cell(laneRow, kStarterCell, PT_PLAIN, teamText(*starterRow));
        if (opponentRow)
            cell(laneRow, kOpponentCell, PT_PLAIN, teamText(*opponentRow));
        if (!starterRow && !opponentRow)
            continue;

        // The result: a lane without one shows no game points.
        const auto game = sections >= lane ? heatfile::ReadGame(heatFile, m_cipher, lane) : std::nullopt;
        if (!game || game->starterNet.empty() || game->opponentNet.empty()) {
            cell(laneRow, kNoResultCell, PT_PLAIN, noResult);
            continue;
        }
        if (!starterRow)
            continue;
        cell(laneRow, kResultCell, PT_CENTER, ResultText(game->starterNet, game->opponentNet));
        const int a = ReadCellInteger(game->starterNet);
        const int b = ReadCellInteger(game->opponentNet);
        std::optional<std::string> shown;
        if (a > b) {
            shown = PointsText(points.win, points.loss);
        } else if (a < b) {
            if (opponentRow)
                shown = PointsText(points.loss, points.win);
        } else {
            const Standing own = StandingOf(m_list.GetItemText(*starterRow, 9), statusTexts);
            const Standing other = opponentRow ? StandingOf(m_list.GetItemText(*opponentRow, 9), statusTexts)
                                               : Standing::InCompetition;
            shown = DrawPoints(own, other, points);
        }
        if (shown)
            cell(laneRow, kPointsCell, PT_CENTER, *shown);
    }
    return laneRow;
}
