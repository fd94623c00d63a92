// The result list of the lane-card entry: what each lane's row shows and how
// its clubs are coloured, the final in pairs, and the window opened by
// "Ergebnisse".
#include "controls/cellstylelistctrl.h"
#include "entry/bahnkartendlg.h"
#include "entry/ergebnislistedlg.h"
#include "entry/ergebnislistelogic.h"
#include "platform/reportlist.h"

#include "lanecard_fixture.h"

#include <QLineEdit>
#include <memory>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

using resultlist::Colour;
using resultlist::Row;
using resultlist::StoredGame;
using resultlist::StoredGames;

// German chosen; a status set while English was chosen counts the same.
const resultlist::Texts kTexts{"Kein Spiel", "noch offen",
                               {"Disqualifiziert", "Nicht angetreten", "Entschuldigt",
                                {{"Disqualified", "Not present", "Excused"}}}};

// Teams with start numbers and statuses; clubs "Club <n>".
std::unique_ptr<plat::ReportList> teams(const std::vector<std::pair<int, std::string>>& rows)
{
    auto made = std::make_unique<plat::ReportList>();
    plat::ReportList& list = *made;
    // Eleven columns, so that column 9, where the status goes, exists before the rows are filled.
    for (int c = 0; c < 11; ++c)
        list.InsertColumn(c, "c");
    for (const auto& [number, status] : rows) {
        const int r = list.InsertItem(list.GetItemCount(), "");
        // The start number goes into column 1, the club into 2 and the status into 9. Column 0
        // stays empty, so a team is found by its start number and not by the row's first cell.
        list.SetItemText(r, 1, std::to_string(number));
        list.SetItemText(r, 2, "Club " + std::to_string(number));
        list.SetItemText(r, 9, status);
    }
    return made;
}

// Fills the two places of lane 1, starter before opponent. The value-initialised table leaves the
// remaining places at 0.
PairingTable pairing(int starter, int opponent)
{
    PairingTable table{};
    table[0] = starter;
    table[1] = opponent;
    return table;
}

// One stored game for the first lane. The flag marks its section as present; the two texts are the
// net values of starter and opponent, as read from a file and so not yet numbers.
StoredGames game(const char* a, const char* b)
{
    return {StoredGame{true, a, b}};
}

// Runs one lane through each outcome. A win colours the winner's club red and a draw colours both
// blue, or both green when one of the teams has a known status. Without a usable result or a known
// starter no club is coloured.
TEST(ResultListFill, OneLaneShowsItsGameResultAndColours)
{
    // Team 3's status "Ausgeschlossen" is not among kTexts, so its club is shown bare and its draw
    // stays blue. Team 4's "Disqualified" is the English word and still counts, although German is
    // chosen.
    const auto list = teams({{1, ""}, {2, "Nicht angetreten"}, {3, "Ausgeschlossen"}, {4, "Disqualified"}});
    // A team paired with itself means no game: 3 against 3 fills five cells with the upper-cased
    // text even though 5 : 5 is stored. "10" against "9" must be compared as numbers, since as
    // text "10" sorts before "9". An unknown starter blanks a stored result, but "noch offen"
    // still appears when nothing is stored.
    const struct {
        const char* what;
        int starter, opponent;
        StoredGames games;
        std::array<std::string, 5> cells; // columns 1 to 5
        Colour starterColour, opponentColour;
    } cases[] = {
        {"no game", 3, 3, game("5", "5"), {"KEIN SPIEL", "KEIN SPIEL", "KEIN SPIEL", "KEIN SPIEL", "KEIN SPIEL"},
         Colour::None, Colour::None},
        {"nothing stored", 1, 3, {}, {"1", "Club 1", "3", "Club 3", "noch offen"}, Colour::None, Colour::None},
        {"unnamed section", 1, 3, {StoredGame{}}, {"1", "Club 1", "3", "Club 3", "noch offen"}, Colour::None,
         Colour::None},
        {"net value missing", 1, 3, game("7", ""), {"1", "Club 1", "3", "Club 3", "noch offen"}, Colour::None,
         Colour::None},
        {"numbers, not texts", 1, 3, game("10", "9"), {"1", "Club 1", "3", "Club 3", "10 : 9"}, Colour::Red,
         Colour::None},
        {"opponent wins", 1, 3, game("2", "11"), {"1", "Club 1", "3", "Club 3", "2 : 11"}, Colour::None,
         Colour::Red},
        {"draw", 1, 3, game("5", "5"), {"1", "Club 1", "3", "Club 3", "5 : 5"}, Colour::Blue, Colour::Blue},
        {"draw, opponent absent", 1, 2, game("5", "5"),
         {"1", "Club 1", "2", "Club 2 ( Nicht angetreten )", "5 : 5"}, Colour::Green, Colour::Green},
        {"draw, starter disqualified under another language", 4, 3, game("0", "0"),
         {"4", "Club 4 ( Disqualified )", "3", "Club 3", "0 : 0"}, Colour::Green, Colour::Green},
        {"starter unknown", 9, 3, game("5", "1"), {"9", "", "3", "Club 3", ""}, Colour::None, Colour::None},
        {"starter unknown, nothing stored", 9, 3, {}, {"9", "", "3", "Club 3", "noch offen"}, Colour::None,
         Colour::None},
    };
    for (const auto& c : cases) {
        const std::vector<Row> rows = resultlist::FillGroupResults(*list, pairing(c.starter, c.opponent), 1, c.games,
                                                                   kTexts);
        // Asserted, not just expected, because the checks below index row 0.
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_EQ(rows[0].cells[0], "1") << c.what;
        // The expected cells start at column 1, hence the shift by one. Column 0 holds the lane
        // and was checked above.
        for (size_t column = 1; column <= 5; ++column)
            EXPECT_EQ(rows[0].cells[column], c.cells[column - 1]) << c.what << ", column " << column;
        EXPECT_EQ(rows[0].colours[2], c.starterColour) << c.what;
        EXPECT_EQ(rows[0].colours[4], c.opponentColour) << c.what;
        // Colour belongs to the two club columns, 2 and 4; the numbers, the lane and the result
        // stay plain.
        for (size_t column : {0u, 1u, 3u, 5u})
            EXPECT_EQ(rows[0].colours[column], Colour::None) << c.what;
    }
}

TEST(ResultListFill, EveryLaneReadsItsOwnSection)
{
    const auto list = teams({{1, ""}, {2, ""}, {3, ""}, {4, ""}});
    PairingTable table{};
    // Each lane takes two consecutive places: lane 1 pairs 1 with 4, lane 2 pairs 2 with 3.
    table = {1, 4, 2, 3};
    // One game for two lanes. Lane 2 has no entry of its own and must read as open, neither
    // borrowing lane 1's result nor reading past the end.
    const StoredGames games = {StoredGame{true, "3", "6"}};
    const std::vector<Row> rows = resultlist::FillGroupResults(*list, table, 2, games, kTexts);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[5], "3 : 6");
    EXPECT_EQ(rows[0].colours[4], Colour::Red);
    EXPECT_EQ(rows[1].cells[0], "2");
    EXPECT_EQ(rows[1].cells[2], "Club 2");
    EXPECT_EQ(rows[1].cells[5], "noch offen");
}

TEST(ResultListFill, FinalPairsEndAtTheFirstPairWithoutResult)
{
    // Finals need no pairing table: neighbours in the list meet, 1 with 2, 3 with 4 and 5 with 6.
    const auto six = teams({{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}});
    std::vector<Row> rows = resultlist::FillFinalPairResults(*six, {StoredGame{true, "4", "4"}}, kTexts);
    // Two rows, not three: the pair 3 and 4 has no result, is shown as open and ends the list, so
    // 5 and 6 do not appear.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells, (std::array<std::string, 6>{"1", "1", "Club 1", "2", "Club 2", "4 : 4"}));
    EXPECT_EQ(rows[0].colours[2], Colour::Blue);
    EXPECT_EQ(rows[0].colours[4], Colour::Blue);
    // The first cell is "3" for the second pair, so it does not count pairs as the lane column
    // does in a group.
    EXPECT_EQ(rows[1].cells, (std::array<std::string, 6>{"3", "3", "Club 3", "4", "Club 4", "noch offen"}));

    // An odd list: the last pair has no second team.
    const auto three = teams({{1, ""}, {2, "Nicht angetreten"}, {3, ""}});
    rows = resultlist::FillFinalPairResults(*three, {StoredGame{true, "1", "2"}, StoredGame{true, "9", "0"}},
                                            kTexts);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[4], "Club 2"); // the status is not shown in finals
    // Club 2 wins 2 to 1 and is red in spite of its status.
    EXPECT_EQ(rows[0].colours[4], Colour::Red);
    // The missing opponent leaves two empty cells, yet the stored 9 : 0 is shown and team 3 is
    // coloured as the winner.
    EXPECT_EQ(rows[1].cells, (std::array<std::string, 6>{"3", "3", "Club 3", "", "", "9 : 0"}));
    EXPECT_EQ(rows[1].colours[2], Colour::Red);
}

// ---------------------------------------------------------------- the window

class ResultListWindow : public lanecardtest::LaneCardTest {
protected:
    void SetUp() override
    {
        LaneCardTest::SetUp();
        // The card opens its list through this factory. It is set on the class, not on one card,
        // so it must be in place before "Ergebnisse" is pressed.
        CBahnkartenDlg::SetResultListFactory(&CErgebnisListeDlg::Open);
    }
    void TearDown() override
    {
        // The factory outlives the test because it is static. Clearing it keeps later tests in the
        // same program from opening real result windows.
        CBahnkartenDlg::SetResultListFactory(nullptr);
        LaneCardTest::TearDown();
    }
};

TEST_F(ResultListWindow, ErgebnisseShowsTheHeatAsStoredSoFar)
{
    makeTeamList(7); // seven teams play on three lanes
    CBahnkartenDlg card(view);
    ASSERT_TRUE(card.InitDialog());
    card.show();
    // "Ergebnisse" opens from the heat's last lane.
    card.CellEdit(CBahnkartenLogic::kStarterNet)->setText("10");
    card.CellEdit(CBahnkartenLogic::kOpponentNet)->setText("9");
    // "Weiter" stores the typed card and moves on to the next lane. With three lanes it is pressed
    // twice to reach the last, where "Ergebnisse" is enabled.
    QTest::mouseClick(card.WeiterButton(), Qt::LeftButton);
    card.CellEdit(CBahnkartenLogic::kStarterNet)->setText("5");
    card.CellEdit(CBahnkartenLogic::kOpponentNet)->setText("5");
    QTest::mouseClick(card.WeiterButton(), Qt::LeftButton);
    ASSERT_TRUE(card.ErgebnisseButton()->isEnabled());
    // The card being typed is stored first.
    card.CellEdit(CBahnkartenLogic::kStarterNet)->setText("2");
    card.CellEdit(CBahnkartenLogic::kOpponentNet)->setText("7");
    QTest::mouseClick(card.ErgebnisseButton(), Qt::LeftButton);

    // A QPointer turns null when the window is destroyed, which is how the end of the test sees
    // that it was released.
    QPointer<CErgebnisListeDlg> window = qobject_cast<CErgebnisListeDlg*>(card.GetResultList());
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ergebnisliste"));
    // The escape is the single Windows-1252 byte for the umlaut; the title is a byte string,
    // unlike the QString window title. Two spaces stand before the heat number.
    EXPECT_EQ(window->Banner().GetTitle(), "Ergebnisse f\xFCr Durchgang  1");
    CCellStyleListCtrl* list = window->ResultList();
    // One row per lane. The seventh team has no partner on these three lanes and gets no row.
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 2), "Club 1");
    EXPECT_EQ(list->GetItemText(0, 5), "10 : 9");
    const CCellStyleListCtrl::CellStyle* winner = list->GetCellStyle(0, 2);
    ASSERT_NE(winner, nullptr);
    // The style carries a text colour and nothing else, so the cell's other looks stay those of
    // the list.
    EXPECT_EQ(winner->flags, CCellStyleListCtrl::StyleTextColor);
    EXPECT_EQ(winner->textColor, QColor(255, 0, 0));
    EXPECT_EQ(list->GetItemText(1, 5), "5 : 5");
    EXPECT_EQ(list->GetCellStyle(1, 4)->textColor, QColor(0, 0, 255));
    EXPECT_EQ(list->GetItemText(2, 5), "2 : 7");
    // A losing club has a style without flags, so no colour of its own is applied.
    EXPECT_EQ(list->GetCellStyle(2, 2)->flags, 0u);
    EXPECT_EQ(list->GetCellStyle(2, 4)->textColor, QColor(255, 0, 0));

    // A second press neither opens another list nor fills this one again.
    card.CellEdit(CBahnkartenLogic::kStarterNet)->setText("1");
    QTest::mouseClick(card.ErgebnisseButton(), Qt::LeftButton);
    EXPECT_EQ(card.GetResultList(), window.data());
    EXPECT_EQ(list->GetItemText(0, 5), "10 : 9");

    // OK has the owner release it.
    QPushButton* ok = window->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    // The window goes away while events are processed, not inside the click, so the check is
    // repeated until it holds or times out.
    QTRY_VERIFY(window.isNull());
    EXPECT_EQ(card.GetResultList(), nullptr);
}

TEST_F(ResultListWindow, TheListOfTheModalCardStandsInFrontAndItsOkWorks)
{
    makeTeamList(4); // two lanes
    CBahnkartenDlg card(view);
    ASSERT_TRUE(card.InitDialog());
    // As the view runs it: modal for the whole program.
    card.setWindowModality(Qt::ApplicationModal);
    card.show();
    card.CellEdit(CBahnkartenLogic::kStarterNet)->setText("8");
    card.CellEdit(CBahnkartenLogic::kOpponentNet)->setText("4");
    QTest::mouseClick(card.WeiterButton(), Qt::LeftButton);
    ASSERT_TRUE(card.ErgebnisseButton()->isEnabled());
    card.CellEdit(CBahnkartenLogic::kStarterNet)->setText("3");
    card.CellEdit(CBahnkartenLogic::kOpponentNet)->setText("3");
    QTest::mouseClick(card.ErgebnisseButton(), Qt::LeftButton);

    QPointer<CErgebnisListeDlg> window = qobject_cast<CErgebnisListeDlg*>(card.GetResultList());
    ASSERT_FALSE(window.isNull());
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    // Kept in front of the card by the window system, and not blocked by it.
    ASSERT_NE(window->windowHandle(), nullptr);
    // The transient parent ties the list's native window to the card's. It is set on the native
    // windows, which exist once both have been shown.
    EXPECT_EQ(window->windowHandle()->transientParent(), card.windowHandle());
    // A click through the window system, which holds back input to windows
    // a modal dialog blocks.
    QPushButton* ok = window->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    // The click goes to the native window, so the button's centre is first mapped to window
    // coordinates. Clicking the widget directly would bypass the modal block this test is about.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, ok->mapTo(window.data(), ok->rect().center()));
    // Waits with events running until the window is gone. If the modal card had swallowed the
    // click, the pointer would stay set and the wait would time out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
    EXPECT_EQ(card.GetResultList(), nullptr);
    card.hide();
}

} // namespace
