// Finals in pairs keyed through the lane-card dialog and ranked by Sort: a
// first game keyed again after the second was stored ranks the pairs as the
// two games keyed in order do, tie-loss marks included.
#include "lanecard_fixture.h"

#include "platform/paths.h"
#include "platform/ui.h"
#include "results/ranking.h"

#include <filesystem>
#include <map>

using namespace lanecardtest;
using L = CBahnkartenLogic;

namespace {

class FinalsPairsTest : public LaneCardTest {
protected:
    // Two pairs of a two-game final (teams 1 and 2, teams 3 and 4), no heat
    // stored yet.
    void startFinal()
    {
        view.m_list.DeleteAllItems();
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
        makePairList(4, 2);
        std::error_code ec;
        std::filesystem::remove_all(plat::fsPath(path(kFinalsFolder)), ec);
    }

    // One game of a pair: each team's plus values of ends 1 to 6 (the net
    // value follows from them), or only its net value typed by hand.
    struct Side {
        std::vector<std::string> ends;
        std::string net;
    };
    using Game = std::map<int, Side>; // start number -> its side

    // Keys the card of every lane of the heat shown, each side as the card's
    // header puts the teams (after a Sort the second team may start), then OK.
    static void keyHeat(L& logic, const std::vector<Game>& games)
    {
        for (size_t i = 0; i < games.size(); ++i) {
            const Side sides[2] = {games[i].at(logic.m_nStartNrAnspieler), games[i].at(logic.m_nStartNrGegner)};
            for (int side = 0; side < 2; ++side) {
                for (size_t end = 0; end < sides[side].ends.size(); ++end)
                    logic.OnCellUpdate(L::EndCell(side, 0, static_cast<int>(end) + 1), sides[side].ends[end]);
                if (!sides[side].net.empty())
                    logic.OnCellUpdate(side ? L::kOpponentNet : L::kStarterNet, sides[side].net);
            }
            if (i + 1 < games.size())
                logic.OnWeiter();
        }
        logic.OnButtonOk();
        ASSERT_EQ(logic.m_end, L::End::Accepted);
    }

    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        for (int r = 0; r < view.m_list.GetItemCount(); ++r) {
            std::string line;
            for (int c = 0; c <= 8; ++c)
                line += (c ? "|" : "") + cell(r, c);
            out.push_back(line);
        }
        return out;
    }

    const std::string kFinalsFolder = "ev/Durchg\xE4nge_Finale_Liga_12.10.2024";
};

// Game 1 keyed again after game 2 was stored took its difference and quotient
// from game 1 alone, and Sort then made the team carrying the tie-loss mark
// the winner of its pair.
TEST_F(FinalsPairsTest, AFirstGameKeyedAgainRanksAsTheTwoGamesKeyedInOrder)
{
    // Pair 1 ties on points and on both games' totals (15 : 15): the ends of
    // game 2 decide, where team 2 scored in four ends and team 1 in two.
    // Pair 2 ties on points only: team 3 carries the mark but keeps first
    // place by its quotient.
    const std::vector<Game> game1 = {{{1, {{}, "10"}}, {2, {{}, "5"}}}, {{3, {{}, "12"}}, {4, {{}, "2"}}}};
    const std::vector<Game> game2 = {{{1, {{"2", "3"}, ""}}, {2, {{"2", "2", "3", "3"}, ""}}},
                                     {{3, {{"3"}, ""}}, {4, {{"1", "2", "2", "2"}, ""}}}};
    const std::vector<std::string> ranked = {"1|2|||5 : 10|10 : 5|2|1.000|0",     "2|1|||10 : 5|5 : 10|2|1.000|-1000",
                                             "3|3|||12 : 2|3 : 7|2|1.667|-1000", "4|4|||2 : 12|7 : 3|2|0.600|-6"};

    enum class Way { InOrder, KeyedAgain, SortedThenKeyedAgain };
    for (Way way : {Way::InOrder, Way::KeyedAgain, Way::SortedThenKeyedAgain}) {
        SCOPED_TRACE(static_cast<int>(way));
        startFinal();
        ui().reset();
        keyHeat(*open(), game1);
        keyHeat(*open(), game2);
        if (way != Way::InOrder) {
            if (way == Way::SortedThenKeyedAgain) {
                ranking::RankList(view);
                ASSERT_EQ(rows(), ranked);
            }
            // Heat 2 holds cards: the set-up asks first (OK: go on with it),
            // then heat 1 is chosen and entered again.
            ui().answers = {plat::IDOK, plat::IDCANCEL, plat::IDOK};
            auto logic = open();
            logic->OnSelchangeDurchgang(0);
            ASSERT_EQ(logic->m_nDurchgang, 1);
            ASSERT_FALSE(logic->m_bReadOnly);
            keyHeat(*logic, game1);
            // Both games count again, as heat 2 left them.
            EXPECT_EQ(cell(rowOf(1), 7), "1.000");
            EXPECT_EQ(cell(rowOf(2), 8), "0");
        }
        ranking::RankList(view);
        EXPECT_EQ(rows(), ranked);
    }
}

} // namespace
