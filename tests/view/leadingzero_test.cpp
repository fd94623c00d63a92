// An event file written before may hold a start number with a leading zero.
// The heat files and pairings know the team by its value, so every command
// that finds a team by its number finds "05" as team 5.
#include "view_fixture.h"

#include "eventfile/eventfiles.h"
#include "platform/paths.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <map>
#include <string>
#include <vector>

using viewtest::ViewTest;

namespace {

const std::map<std::pair<int, int>, std::pair<int, int>> kNets = {
    {{1, 2}, {7, 7}}, {{1, 3}, {11, 5}}, {{1, 4}, {8, 10}}, {{2, 3}, {10, 4}}, {{2, 4}, {8, 10}},
    {{3, 4}, {6, 9}}, {{1, 5}, {9, 3}},  {{2, 5}, {9, 3}},  {{3, 5}, {9, 3}},  {{4, 5}, {9, 3}},
};

class LeadingZero : public ViewTest {
protected:
    std::string heatFile(int heat) const
    {
        return path("ev/Durchg\xE4nge_Liga_12.10.2024/Durchgang_Liga_" + std::to_string(heat) + "_1.dat");
    }
};

TEST_F(LeadingZero, ATeamStoredAs05IsTeam5ForTheCardsTheStatusChangeAndThePrintout)
{
    ligaEvent(5);
    view->m_list.SetItemText(4, 1, "05");
    ASSERT_TRUE(eventfile::OnFileSave(*view));
    view = std::make_unique<CGleitorView>();
    view->OnInitialUpdate();
    view->m_languageName = "deutsch";
    ui().fileAnswers.push_back(path("ev/liga.dat"));
    eventfile::OnOpenEvent(*view);
    ASSERT_GE(rowOf("05"), 0);
    ASSERT_EQ(rowOf("5"), -1);

    // Its cards keyed: team 5 lost each of its four games 3 : 9.
    keyHeats(kNets, 1, 5);
    // Heat 2 entered again: taken out of the standings and added anew.
    keyHeats(kNets, 2, 2, true);
    const int five = rowOf("05");
    EXPECT_EQ(cell(five, 4), "0");
    EXPECT_EQ(cell(five, 6), "12 : 36");
    EXPECT_EQ(cell(five, 8), "-24");

    std::vector<std::vector<std::vector<std::string>>> before;
    for (int heat = 1; heat <= 5; ++heat)
        before.push_back(testsupport::decipherValues(heatFile(heat)));

    select(rowOf("05"));
    ui().reset();
    view->OnRowDisqualify();
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text;

    // Its games are "0" on both sides, every other game as keyed.
    int zeroed = 0;
    for (int heat = 1; heat <= 5; ++heat) {
        const auto after = testsupport::decipherValues(heatFile(heat));
        ASSERT_EQ(after.size(), before[static_cast<size_t>(heat - 1)].size());
        for (size_t lane = 0; lane < after.size(); ++lane) {
            const auto& card = after[lane];
            const size_t n = card.size();
            ASSERT_GE(n, 46u);
            const bool ofFive = card[n - 46] == "5" || card[n - 23] == "5";
            if (!ofFive) {
                EXPECT_EQ(card, before[static_cast<size_t>(heat - 1)][lane]) << heat << " " << lane;
                continue;
            }
            ++zeroed;
            EXPECT_EQ(card[n - 24], "0");
            EXPECT_EQ(card[n - 1], "0");
        }
    }
    EXPECT_EQ(zeroed, 4);

    // The standings without its games: as with a team stored as "5".
    std::vector<std::string> order, quotients;
    for (int r = 0; r < view->m_list.GetItemCount(); ++r) {
        order.push_back(cell(r, 1));
        quotients.push_back(cell(r, 7));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"4", "2", "1", "3", "05"}));
    EXPECT_EQ(quotients, (std::vector<std::string>{"1.318", "1.190", "1.181", "0.500", ""}));
    EXPECT_EQ(cell(1, 6), "25 : 21");
    EXPECT_EQ(cell(2, 6), "26 : 22");
    EXPECT_EQ(cell(4, 9), "Disqualifiziert");

    ui().printAnswers.push_back(testsupport::PrintAnswer{path("standings.pdf")});
    view->OnFilePrint();
    const std::vector<std::string> pages = viewtest::pdfPageTexts(path("standings.pdf"));
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages[0].find("25 : 21"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("26 : 22"), std::string::npos) << pages[0];
    EXPECT_EQ(pages[0].find("12 : 36"), std::string::npos) << pages[0];
}

} // namespace
