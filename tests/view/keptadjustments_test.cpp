// What lives in the list alone (games taken off for a team that did not
// appear, penalties, statuses) stays when the standings are built again from
// the heat files, and rows whose games did not change keep every cell.
#include "view_fixture.h"

#include "entry/bahnkartenlogic.h"
#include "event/columnsorter.h"
#include "eventfile/eventfiles.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "results/standings.h"

#include <map>

using viewtest::ViewTest;
using L = CBahnkartenLogic;

namespace {

struct Game {
    int heat, starter, opponent, starterNet, opponentNet;
};

// Team 1 loses every game; the others play to numbers of their own.
std::pair<int, int> nets(int a, int b)
{
    if (a == 1)
        return {2, 9};
    if (b == 1)
        return {9, 2};
    return {(a * 7 + b * 3) % 9, (b * 5 + a) % 9};
}

class KeptAdjustments : public ViewTest {
protected:
    // A saved team event of kind "Liga<n>" with teams 1..n and starting standings.
    void teams(int n)
    {
        view->SetupTeamGroupA();
        view->m_list.DeleteAllItems();
        view->m_Veranstaltungsart = "Liga" + std::to_string(n);
        view->m_Datum = "12.10.2024";
        plat::createFolders(path("ev"));
        view->m_eventFilePath = path("ev/liga" + std::to_string(n) + ".dat");
        for (int t = 1; t <= n; ++t) {
            const int row = view->m_list.InsertItem(t - 1, std::to_string(t));
            const std::vector<std::string> cells = {std::to_string(t), "Verein " + std::to_string(t), "A", "0", "0",
                                                    "0 : 0", "0.000"};
            for (size_t c = 0; c < cells.size(); ++c)
                view->m_list.SetItemText(row, static_cast<int>(c) + 1, cells[c]);
        }
        ASSERT_TRUE(eventfile::OnFileSave(*view));
    }
    // The next heat keyed lane by lane in the lane-card dialog's logic, then OK.
    void keyHeat()
    {
        L cards(*view);
        ASSERT_TRUE(cards.OnInitDialog());
        const int lanes = cards.LaneCount();
        for (int lane = 1; lane <= lanes; ++lane) {
            const int a = cards.m_nStartNrAnspieler, b = cards.m_nStartNrGegner;
            const auto [na, nb] = nets(a, b);
            games.push_back({cards.m_nDurchgang, a, b, na, nb});
            cards.OnCellUpdate(L::kStarterNet, std::to_string(na));
            cards.OnCellUpdate(L::kOpponentNet, std::to_string(nb));
            if (lane < lanes)
                cards.OnWeiter();
        }
        cards.OnButtonOk();
        ASSERT_EQ(cards.m_end, L::End::Accepted);
    }
    std::map<std::string, std::vector<std::string>> rowsByTeam() const
    {
        std::map<std::string, std::vector<std::string>> rows;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            rows[cell(r, 1)] = view->m_list.GetRow(r).cells;
        return rows;
    }
    // Columns 4 to 8 as the standings of `heats` give them, less `deducted`
    // games taken off.
    std::string expected(int team, const std::set<int>& heats, int deducted, bool absent, int leftOut = 0,
                         bool cut = false) const
    {
        int points = 0, lost = 0, plus = 0, minus = 0;
        for (const Game& g : games) {
            if (!heats.count(g.heat) || (g.starter != team && g.opponent != team))
                continue;
            if (g.starter == leftOut || g.opponent == leftOut)
                continue;
            const int own = g.starter == team ? g.starterNet : g.opponentNet;
            const int opp = g.starter == team ? g.opponentNet : g.starterNet;
            if (own == opp && absent)
                continue;
            points += own > opp ? 2 : own == opp ? 1 : 0;
            lost += own < opp ? 2 : own == opp ? 1 : 0;
            plus += own;
            minus += opp;
        }
        points -= 2 * deducted;
        plus -= 6 * deducted;
        return std::to_string(points) + "|" + std::to_string(lost) + "|" + std::to_string(plus) + " : "
               + std::to_string(minus) + "|"
               + (cut ? standings::FormatQuotientCut(standings::QuotientOf(plus, minus))
                      : standings::FormatQuotient(standings::QuotientOf(plus, minus)))
               + "|" + std::to_string(plus - minus);
    }
    std::string standingsOf(const std::vector<std::string>& cells) const
    {
        return cells[4] + "|" + cells[5] + "|" + cells[6] + "|" + cells[7] + "|" + cells[8];
    }
    static std::vector<std::string> withoutPlace(std::vector<std::string> cells)
    {
        cells.erase(cells.begin());
        return cells;
    }
    int opponentOfTeam1(int heat) const
    {
        for (const Game& g : games)
            if (g.heat == heat && (g.starter == 1 || g.opponent == 1))
                return g.starter == 1 ? g.opponent : g.starter;
        return 0;
    }

    std::vector<Game> games;
};

} // namespace

TEST_F(KeptAdjustments, TakingAHeatOutKeepsTheGamesTakenOffForAnAbsentTeam)
{
    // Six teams (every team plays every heat), and seven (one pauses).
    for (const int count : {6, 7}) {
        SCOPED_TRACE(std::to_string(count) + " teams");
        games.clear();
        teams(count);
        for (int heat = 1; heat <= 3; ++heat)
            keyHeat();

        // Team 1 did not appear: the games won against it are taken off.
        select(rowOf("1"));
        view->OnRowNotPresent();
        const int beaten = opponentOfTeam1(1) ? opponentOfTeam1(1) : opponentOfTeam1(2);
        ASSERT_NE(beaten, 0);
        const auto before = rowsByTeam();
        EXPECT_EQ(standingsOf(before.at(std::to_string(beaten))), expected(beaten, {1, 2, 3}, 1, false));

        // Heat 2 chosen again in the lane-card dialog and entered anew.
        ui().reset();
        L cards(*view);
        ASSERT_TRUE(cards.OnInitDialog());
        cards.OnSelchangeDurchgang(1);
        ASSERT_EQ(ui().messages.size(), 1u); // "enter again?", answered OK
        ASSERT_FALSE(cards.m_bReadOnly);

        const auto after = rowsByTeam();
        for (int team = 1; team <= count; ++team) {
            SCOPED_TRACE("team " + std::to_string(team));
            const std::string number = std::to_string(team);
            const bool inHeat2 = std::any_of(games.begin(), games.end(), [team](const Game& g) {
                return g.heat == 2 && (g.starter == team || g.opponent == team);
            });
            if (!inHeat2) {
                // Its place follows the ranking of the others; every other cell stays.
                EXPECT_EQ(withoutPlace(after.at(number)), withoutPlace(before.at(number)));
                continue;
            }
            // Still not present, and its games are in the standings without heat 2.
            if (team == 1) {
                EXPECT_EQ(after.at(number)[9], text("KONTEXT", "Nicht_Angetreten"));
                EXPECT_EQ(standingsOf(after.at(number)), expected(1, {1, 3}, 0, true));
                continue;
            }
            // Every game taken off for team 1 stays taken off.
            int deducted = 0;
            for (int heat = 1; heat <= 3; ++heat)
                deducted += opponentOfTeam1(heat) == team ? 1 : 0;
            EXPECT_EQ(standingsOf(after.at(number)), expected(team, {1, 3}, deducted, false));
            EXPECT_EQ(after.at(number)[3], before.at(number)[3]);
        }
        cards.OnButtonCancel();
    }
}

TEST_F(KeptAdjustments, DisqualifyingATeamKeepsTheGamesTakenOffForAnAbsentTeam)
{
    teams(6);
    for (int heat = 1; heat <= 3; ++heat)
        keyHeat();
    select(rowOf("1"));
    view->OnRowNotPresent();
    const auto before = rowsByTeam();

    // Team 6 disqualified: the teams that met it are built again from the heat
    // files, and what was taken off for team 1 stays taken off.
    select(rowOf("6"));
    view->OnRowDisqualify();
    const auto after = rowsByTeam();
    for (int team = 1; team <= 5; ++team) {
        SCOPED_TRACE("team " + std::to_string(team));
        const std::string number = std::to_string(team);
        const bool metTeam6 = std::any_of(games.begin(), games.end(), [team](const Game& g) {
            return (g.starter == team && g.opponent == 6) || (g.starter == 6 && g.opponent == team);
        });
        if (!metTeam6) {
            EXPECT_EQ(withoutPlace(after.at(number)), withoutPlace(before.at(number)));
            continue;
        }
        int deducted = 0;
        for (int heat = 1; heat <= 3; ++heat)
            deducted += opponentOfTeam1(heat) == team ? 1 : 0;
        EXPECT_EQ(standingsOf(after.at(number)), expected(team, {1, 2, 3}, team == 1 ? 0 : deducted, team == 1, 6, true));
    }
}
