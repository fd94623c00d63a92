// The row menu: its items, the status commands with the standings they
// recompute, the penalties, deleting a row, and opening a row's dialog.
#include "view_fixture.h"

#include "controls/captionedpopupmenu.h"
#include "eventfile/eventfiles.h"
#include "platform/commands.h"
#include "platform/paths.h"
#include "platform/reportlistmodel.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "results/deductions.h"
#include "results/ranking.h"
#include "support/enciphered.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <filesystem>

using viewtest::ViewTest;
using viewtest::heatGame;

namespace {

const std::string kHeatFolder = "ev/Durchg\xE4nge_Liga_12.10.2024";

// The command numbers of the menu's items with whether each can be chosen.
std::vector<std::pair<int, bool>> items(const QMenu& menu)
{
    std::vector<std::pair<int, bool>> out;
    for (QAction* action : menu.actions())
        if (const int id = CommandRouter::CommandOf(action))
            out.emplace_back(id, action->isEnabled());
    return out;
}

} // namespace

class RowMenu : public ViewTest {
protected:
    // A team event of kind "Liga" with a file, one row per entry: start
    // number, then the cells from column 4 on.
    void teamEvent(const std::vector<std::vector<std::string>>& rows)
    {
        view->SetupTeamGroupA();
        view->m_list.DeleteAllItems();
        view->m_Veranstaltungsart = "Liga";
        view->m_Datum = "12.10.2024";
        view->m_eventFilePath = path("ev/liga.dat");
        plat::createFolders(path("ev"));
        for (size_t r = 0; r < rows.size(); ++r) {
            const int row = view->m_list.InsertItem(static_cast<int>(r), std::to_string(r + 1));
            view->m_list.SetItemText(row, 1, rows[r][0]);
            view->m_list.SetItemText(row, 2, "Verein " + rows[r][0]);
            for (size_t c = 1; c < rows[r].size(); ++c)
                view->m_list.SetItemText(row, static_cast<int>(c) + 3, rows[r][c]);
        }
    }
    std::vector<std::vector<std::string>> allCells() const
    {
        std::vector<std::vector<std::string>> out;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            out.push_back(view->m_list.GetRow(r).cells);
        return out;
    }
    // Columns 4 to 10 of a team's row joined by "|".
    std::string standings(const std::string& startNumber) const
    {
        std::string out;
        for (int c = 4; c <= 10; ++c)
            out += (c > 4 ? "|" : "") + cell(rowOf(startNumber), c);
        return out;
    }
    std::string status(const char* key) { return text("KONTEXT", key); }
};

TEST_F(RowMenu, ItemsFollowTheModeAndTheSelectedRow)
{
    using namespace cmd;
    EXPECT_EQ(view->CreateRowContextMenu(), nullptr) << "no mode";

    view->SetupTarget1Event();
    addRows({"1", "2"});
    EXPECT_EQ(view->CreateRowContextMenu(), nullptr) << "no row selected";
    select(1);
    auto menu = view->CreateRowContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(plat::fromQString(menu->GetCaptionText()), text("KONTEXT", "Titel"));
    EXPECT_EQ(items(*menu), (std::vector<std::pair<int, bool>>{
                                {RowDisqualify, true}, {RowNotPresent, true}, {RowExcused, true},
                                {RowReadmit, false}, {RowDelete, true}}));
    view->m_list.SetItemText(1, 9, status("Disqualifizieren"));
    EXPECT_TRUE(items(*view->CreateRowContextMenu())[3].second);

    // Team competition: the four penalty items follow; lifting needs penalty points.
    view->SetupTeamGroupA();
    addRows({"1", "2"});
    select(0);
    menu = view->CreateRowContextMenu();
    EXPECT_EQ(items(*menu), (std::vector<std::pair<int, bool>>{
                                {RowDisqualify, true}, {RowNotPresent, true}, {RowExcused, true},
                                {RowReadmit, false}, {RowDelete, true}, {RowSmallPenalty, true},
                                {RowBigPenalty, true}, {RowLiftSmallPenalty, false}, {RowLiftBigPenalty, false}}));
    view->m_list.SetItemText(0, 10, "1");
    const auto withPenalty = items(*view->CreateRowContextMenu());
    EXPECT_TRUE(withPenalty[7].second && withPenalty[8].second);

    // Target shooting after the group command (which leaves the group flag
    // set): still no penalties.
    view->SetupTarget2Event();
    addRows({"1"});
    select(0);
    EXPECT_EQ(items(*view->CreateRowContextMenu()).size(), 5u);
}

TEST_F(RowMenu, ARightClickSelectsTheRowAndRunsTheChosenCommand)
{
    teamEvent({{"1", "4"}, {"2", "4"}, {"3", "4"}});
    view->resize(900, 500);
    view->show();
    QApplication::processEvents();

    int menus = 0;
    view->SetPopupMenuRunner([&menus](QMenu& menu, const QPoint&) -> QAction* {
        ++menus;
        for (QAction* action : menu.actions())
            if (CommandRouter::CommandOf(action) == cmd::RowSmallPenalty)
                return action;
        return nullptr;
    });
    auto rightClick = [this](const QPoint& at) {
        QWidget* viewport = view->GetListView()->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
    };
    const QModelIndex second = view->GetListView()->model()->index(1, 2);
    rightClick(view->GetListView()->visualRect(second).center());
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(view->m_list.GetSelectionMark(), 1);
    EXPECT_EQ(standings("2"), "3||||||1");
    EXPECT_EQ(standings("1"), "4||||||");

    // Beside the rows no row is selected, and no menu shows.
    rightClick(QPoint(5, view->GetListView()->viewport()->height() - 5));
    EXPECT_EQ(menus, 1);
}

TEST_F(RowMenu, DisqualifyingRebuildsEveryRowWithoutAStatusAndSubtractsTheirPenalties)
{
    // Team 1 beat team 2 (which has a penalty of two); team 3 has not met
    // team 1, and no game of it is stored: the cells it holds are none the
    // heat files give.
    teamEvent({{"1", "2", "0", "6 : 2", "3.000", "4", "", ""},
               {"2", "-2", "2", "2 : 6", "0.333", "-4", "", "2"},
               {"3", "2", "4", "10 : 20", "0.500", "-10", "", ""}});
    view->m_currentRound = 1;
    writeEnciphered(kHeatFolder + "/Durchgang_Liga_1_1.dat", {heatGame(1, 2, 6, 2)});
    select(0);
    view->OnRowDisqualify();

    EXPECT_EQ(standings("1"), "||||-11000|" + status("Disqualifizieren") + "|");
    EXPECT_EQ(standings("2"), "-2|0|0 : 0|0|0||2");
    EXPECT_EQ(standings("3"), "0|0|0 : 0|0|0||");
    EXPECT_EQ(column(1), "3,1,2"); // ranked: points, then the sort key
    EXPECT_TRUE(plat::fileExists(path("ev/liga.dat")));

    // A second mark keeps the first one's sort key.
    select(rowOf("3"));
    view->OnRowExcused();
    EXPECT_EQ(standings("1"), "||||-11000|" + status("Disqualifizieren") + "|");
    EXPECT_EQ(standings("3"), "0|0|0 : 0|0|-9000|" + status("Entschuldigt") + "|");

    // Readmitting takes the sort key away, and the game the mark set to
    // 0 : 0 counts again at once: a draw for both teams.
    select(rowOf("1"));
    view->OnRowReadmit();
    EXPECT_EQ(standings("1"), "1|1|0 : 0|0.000|0||");
    EXPECT_EQ(standings("2"), "-1|1|0 : 0|0.000|0||2");
    EXPECT_EQ(column(1), "1,3,2");
}

TEST_F(RowMenu, APenaltyIsTakenOffAgainOnlyWhereTheStandingsAreBuiltAgain)
{
    teamEvent({{"1", "4", "0", "10 : 2", "5.000", "8", "", ""},
               {"2", "2", "2", "6 : 6", "1.000", "0", "", ""},
               {"3", "0", "4", "2 : 10", "0.200", "-8", "", ""}});
    view->m_currentRound = 1;
    writeEnciphered(kHeatFolder + "/Durchgang_Liga_1_1.dat", {heatGame(1, 2, 10, 2)});
    // Team 3 excused, then given a big penalty; team 1 a small one.
    select(rowOf("3"));
    view->OnRowExcused();
    select(rowOf("3"));
    view->OnRowBigPenalty();
    select(rowOf("1"));
    view->OnRowSmallPenalty();
    EXPECT_EQ(standings("3"), "-2|0|0 : 0|0|-9000|" + status("Entschuldigt") + "|2");

    // Disqualifying team 2 builds the standings of team 1, which played it,
    // again (its only game is left out) and takes its penalty off; team 3
    // keeps its cells, and its penalty stays taken off once.
    select(rowOf("2"));
    view->OnRowDisqualify();
    EXPECT_EQ(standings("1"), "-1|0|0 : 0|0|0||1");
    EXPECT_EQ(standings("3"), "-2|0|0 : 0|0|-9000|" + status("Entschuldigt") + "|2");
}

TEST_F(RowMenu, AnAbsentTeamKeepsItsCellsUnlessItPlayedTheMarkedTeam)
{
    const std::string absent = status("Nicht_Angetreten");
    auto event = [&] {
        teamEvent({{"1", "4", "0", "10 : 2", "5.000", "8", "", ""},
                   {"2", "1", "2", "9 : 4", "2.250", "-10000", absent, "1"},
                   {"3", "0", "2", "2 : 10", "0.200", "-8", "", ""}});
        view->m_currentRound = 1;
    };

    // A special schedule without its file: nothing is built again, so the
    // sums and the penalty stay as they were.
    event();
    view->m_modeSpecialSchedule = true;
    select(rowOf("1"));
    view->OnRowDisqualify();
    EXPECT_EQ(standings("2"), "1|2|9 : 4|2.250|-10000|" + absent + "|1");
    EXPECT_EQ(standings("3"), "0|2|2 : 10|0.200|-8||");

    // The absent team played team 1: its sums come from its other games,
    // less its penalty. Team 3, without a status, is built from the heat
    // files as every such row is: its loss against team 2.
    event();
    view->m_modeSpecialSchedule = false;
    writeEnciphered(kHeatFolder + "/Durchgang_Liga_1_1.dat", {heatGame(1, 2, 9, 4), heatGame(2, 3, 7, 3)});
    select(rowOf("1"));
    view->OnRowDisqualify();
    EXPECT_EQ(cell(rowOf("2"), 4), "1");
    EXPECT_EQ(cell(rowOf("2"), 6), "7 : 3");
    EXPECT_EQ(standings("3"), "0|2|3 : 7|0.428|-4||");

    // An absent team that did not play the marked one keeps its cells.
    event();
    writeEnciphered(kHeatFolder + "/Durchgang_Liga_1_1.dat", {heatGame(1, 3, 9, 4)});
    select(rowOf("1"));
    view->OnRowDisqualify();
    EXPECT_EQ(standings("2"), "1|2|9 : 4|2.250|-10000|" + absent + "|1");
}

TEST_F(RowMenu, MarksWriteTheCellsOfTheirLayout)
{
    // Two heats of target shooting: columns 3 and 9 stay, nothing is saved.
    view->SetupTarget2Event();
    addRows({"1", "2"});
    for (int c = 2; c < 17; ++c)
        view->m_list.SetItemText(0, c, "c" + std::to_string(c));
    select(0);
    view->OnRowDisqualify();
    std::string cells;
    for (int c = 3; c < 17; ++c)
        cells += cell(rowOf("1"), c) + "|";
    EXPECT_EQ(cells, "c3||||||c9||||||-3|" + status("Disqualifizieren") + "|");
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(cell(rowOf("2"), 16), "");

    // Finals in pairs with one game: ten columns, "Status" in column 8.
    view->OnNewEvent();
    for (int c = 0; c < 10; ++c)
        view->m_list.InsertColumn(c, "");
    view->m_modeFinals = true;
    addRows({"1", "2"});
    view->m_list.SetItemText(0, 9, "2");
    select(0);
    view->OnRowNotPresent();
    cells.clear();
    for (int c = 4; c < 10; ++c)
        cells += cell(0, c) + "|";
    EXPECT_EQ(cells, "0 : 0|0|0|-10000|" + status("Nicht_Angetreten") + "||");
}

TEST_F(RowMenu, ATargetStatusRanksThePlacesAsSortDoes)
{
    // Three participants of one heat, ranked 40, 30, 20: the status of the
    // leader changes what its place can be.
    struct Case {
        const char* name;
        void (CGleitorView::*command)();
    };
    const std::vector<Case> cases = {{"disqualified", &CGleitorView::OnRowDisqualify},
                                     {"absent", &CGleitorView::OnRowNotPresent},
                                     {"excused", &CGleitorView::OnRowExcused},
                                     {"readmitted", &CGleitorView::OnRowReadmit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetupTarget1Event();
        view->m_list.DeleteAllItems();
        addRows({"1", "2", "3"});
        for (int r = 0; r < 3; ++r) {
            const int lane = 10 - 2 * r;
            for (int col = 4; col < 8; ++col)
                view->m_list.SetItemText(r, col, std::to_string(lane - (r == 0 ? 0 : 1)));
            view->m_list.SetItemText(r, 8, std::to_string(4 * (lane - (r == 0 ? 0 : 1))));
        }
        ranking::RankList(*view);
        ASSERT_EQ(cell(0, 1), "1");
        ASSERT_EQ(cell(0, 0), "1");

        select(0);
        (view.get()->*c.command)();
        // The places stand as Sort leaves them: the marked one is no longer
        // first (readmitted, its scores start again from 0).
        EXPECT_NE(cell(0, 1), "1");
        const auto marked = allCells();
        ranking::RankList(*view);
        EXPECT_EQ(allCells(), marked);
    }
}

TEST_F(RowMenu, StatusCommandsRefuseStatusTextsThatCannotTellAStatus)
{
    struct Case {
        const char* name;
        std::string languageFile; // empty: no language file at all
    };
    const std::vector<Case> cases = {
        {"no language file", ""},
        {"empty texts", "[KONTEXT]\r\nTitel=T\r\n"},
        {"two texts alike", "[KONTEXT]\r\nDisqualifizieren=X\r\nNicht_Angetreten=Y\r\nEntschuldigt=X\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        teamEvent({{"1", "4", "0", "20 : 10", "2.000", "10", "", ""},
                   {"2", "2", "2", "15 : 15", "1.000", "0", "", "1"}});
        const std::string language = std::string("probe_") + std::to_string(&c - cases.data());
        if (!c.languageFile.empty())
            writeFile("Sprachen/" + language + ".dll", c.languageFile);
        view->m_languageName = language;
        const auto before = allCells();
        for (auto command : {&CGleitorView::OnRowDisqualify, &CGleitorView::OnRowNotPresent,
                             &CGleitorView::OnRowExcused}) {
            ui().messages.clear();
            select(1);
            (view.get()->*command)();
            EXPECT_EQ(allCells(), before);
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_NE(ui().messages[0].text.find("Statustexte"), std::string::npos);
        }
        EXPECT_FALSE(plat::fileExists(path("ev/liga.dat")));
        view->m_languageName = "deutsch";
    }
}

TEST_F(RowMenu, NotPresentTakesTheWonGamesOffTheOpponentsOnce)
{
    // The rows as the heat files give them.
    teamEvent({{"1", "0", "8", "0 : 24", "0.000", "-24", "", ""},
               {"2", "4", "0", "12 : 0", "100.000", "12", "", ""},
               {"3", "3", "1", "11 : 5", "2.200", "6", "", ""},
               {"4", "3", "1", "11 : 5", "2.200", "6", "", ""}});
    view->m_currentRound = 2;
    view->m_currentHeat = 1;
    writeEnciphered(kHeatFolder + "/Durchgang_Liga_1_1.dat", {heatGame(1, 2, 0, 6), heatGame(3, 4, 5, 5)});
    // A later heat of the round before the current one.
    writeEnciphered(kHeatFolder + "/Durchgang_Liga_3_1.dat", {heatGame(3, 1, 6, 0)});
    writeEnciphered(kHeatFolder + "/Durchgang_Liga_1_2.dat", {heatGame(1, 4, 0, 6)});
    // Beyond the heat reached, within the heats of a round: counted by
    // every rebuild from the heat files.
    writeEnciphered(kHeatFolder + "/Durchgang_Liga_2_2.dat", {heatGame(2, 1, 6, 0)});

    select(rowOf("1"));
    view->OnRowNotPresent();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, status("Spielpunkte_Abzug"));
    // Each won game against team 1 that the rows count goes: 2 points, 6
    // stock points; the stored one beyond the heat reached too.
    EXPECT_EQ(standings("1"), "0|0|0 : 0|0|-10000|" + status("Nicht_Angetreten") + "|");
    EXPECT_EQ(standings("2"), "0|0|0 : 0|0.000|0||");
    EXPECT_EQ(standings("3"), "1|1|5 : 5|1.000|0||");
    EXPECT_EQ(standings("4"), "1|1|5 : 5|1.000|0||");
    EXPECT_EQ(cell(0, 1), "3");
    EXPECT_TRUE(plat::fileExists(path("ev/liga.dat")));

    // Marked again: the games are not taken off a second time.
    select(rowOf("1"));
    view->OnRowNotPresent();
    EXPECT_EQ(standings("2"), "0|0|0 : 0|0.000|0||");
    EXPECT_EQ(standings("3"), "1|1|5 : 5|1.000|0||");
}

TEST_F(RowMenu, NotPresentCancelledDeductsNothingAndSavesNothing)
{
    // Without points anywhere the row is marked before the question, and
    // Cancel (no deduction) keeps the mark, unsaved.
    teamEvent({{"1", "0", "0", "0 : 0", "0", "0", "", "1"}, {"2", "0", "0", "0 : 0", "0", "0", "", ""}});
    select(0);
    ui().answers = {plat::IDCANCEL};
    view->OnRowNotPresent();
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(standings("1"), "0|0|0 : 0|0|-10000|" + status("Nicht_Angetreten") + "|");
    EXPECT_EQ(standings("2"), "0|0|0 : 0|0|0||");
    EXPECT_FALSE(plat::fileExists(path("ev/liga.dat")));

    // Once a team has points, Cancel leaves the row unmarked.
    teamEvent({{"1", "2", "0", "6 : 3", "2.000", "3", "", ""}, {"2", "0", "2", "3 : 6", "0.500", "-3", "", ""}});
    const auto before = allCells();
    select(1);
    ui().answers = {plat::IDCANCEL};
    view->OnRowNotPresent();
    EXPECT_EQ(allCells(), before);
    EXPECT_FALSE(plat::fileExists(path("ev/liga.dat")));
}

TEST_F(RowMenu, NotPresentCancelledAsksAgainAndDeductsOnlyOnce)
{
    // Finals in groups of three: the row is marked before the question.
    // Team 3 drew 4 : 4 with team 1 in heat 2.
    teamEvent({{"1", "1", "3", "4 : 10", "0.400", "-6", "", ""},
               {"2", "2", "0", "6 : 0", "100.000", "6", "", ""},
               {"3", "1", "1", "4 : 4", "1.000", "0", "", ""}});
    view->m_modeTeam = view->m_groupA = false;
    view->m_modeFinals = view->m_finals3 = true;
    view->m_currentRound = 1;
    view->m_currentHeat = 2;
    writeEnciphered("ev/Durchg\xE4nge_Finale_Liga_12.10.2024/Durchgang_Liga_1_1.dat", {heatGame(2, 1, 6, 0)});
    writeEnciphered("ev/Durchg\xE4nge_Finale_Liga_12.10.2024/Durchgang_Liga_2_1.dat", {heatGame(3, 1, 4, 4)});
    const std::string question = status("Spielpunkte_Abzug");

    // Cancel: marked, nothing taken off; the draw against the team that did
    // not appear counts as a win, as every later rebuild counts it.
    select(rowOf("1"));
    ui().answers = {plat::IDCANCEL};
    view->OnRowNotPresent();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(cell(rowOf("1"), 9), status("Nicht_Angetreten"));
    EXPECT_EQ(standings("2"), "2|0|6 : 0|100.000|6||");
    EXPECT_EQ(standings("3"), "2|0|4 : 4|1.000|0||");
    EXPECT_FALSE(plat::fileExists(path("ev/Durchg\xE4nge_Finale_Liga_12.10.2024/Abzug_Nicht_Angetreten.dat")));

    // Chosen again: asked again, and OK takes both games off.
    ui().reset();
    select(rowOf("1"));
    view->OnRowNotPresent();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, question);
    EXPECT_EQ(standings("2"), "0|0|0 : 0|0.000|0||");
    EXPECT_EQ(standings("3"), "0|0|-2 : 4|-0.500|-6||");

    // Never a second time, also once the event was opened again.
    ASSERT_TRUE(eventfile::OpenEventFile(*view, path("ev/liga.dat")));
    view->m_currentRound = view->m_currentHeat = 1;
    for (int time = 0; time < 2; ++time) {
        ui().reset();
        select(rowOf("1"));
        view->OnRowNotPresent();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, status("Abzug_schon_gemacht"));
        EXPECT_EQ(standings("2"), "0|0|0 : 0|0.000|0||");
    }
}

TEST_F(RowMenu, NotPresentDropsTheRecordOfAReadmittedTeamBeforeItAsks)
{
    // The record still names team 1, whose row is not marked: the lifting
    // of its deduction could not be written when it was readmitted. Marked
    // again, its section goes before the question, so that Cancel leaves it
    // gone too. Else, where the row is marked before the question (finals
    // in groups), the rows take off team 2 what the section names, and the
    // next time the team is not asked about.
    struct Case {
        const char* name;
        int groupSize; // 0: a team event, its rows holding points
    };
    for (const Case& c : {Case{"team event", 0}, Case{"finals in groups of three", 3},
                          Case{"finals in groups of four", 4}}) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        std::filesystem::remove_all(plat::fsPath(path("ev")), ec);
        teamEvent({{"1", "1", "3", "4 : 10", "0.400", "-6", "", ""},
                   {"2", "2", "0", "6 : 0", "100.000", "6", "", ""},
                   {"3", "1", "1", "4 : 4", "1.000", "0", "", ""},
                   {"4", "0", "0", "0 : 0", "0", "0", "", ""}});
        const bool finals = c.groupSize != 0;
        view->m_modeTeam = view->m_groupA = !finals;
        view->m_modeFinals = finals;
        view->m_finals3 = c.groupSize == 3;
        view->m_finals4 = c.groupSize == 4;
        view->m_currentRound = 1;
        view->m_currentHeat = 2;
        const std::string folder = finals ? "ev/Durchg\xE4nge_Finale_Liga_12.10.2024" : kHeatFolder;
        writeEnciphered(folder + "/Durchgang_Liga_1_1.dat", {heatGame(2, 1, 6, 0)});
        writeEnciphered(folder + "/Durchgang_Liga_2_1.dat", {heatGame(3, 1, 4, 4)});
        deductions::Record left;
        left.Add({"1", {{"2", 2}}});
        left.Add({"7", {}}); // a team whose row was deleted: it stays
        ASSERT_TRUE(left.Save(*view, finals));
        ui().reset();

        select(rowOf("1"));
        ui().answers = {plat::IDCANCEL};
        view->OnRowNotPresent();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, status("Spielpunkte_Abzug"));
        EXPECT_EQ(testsupport::decipherValues(path(folder + "/Abzug_Nicht_Angetreten.dat")),
                  (std::vector<std::vector<std::string>>{{"7"}}));
        EXPECT_EQ(standings("2"), "2|0|6 : 0|100.000|6||");
    }
}

TEST_F(RowMenu, PenaltiesChangePointsAndPenaltyPointsOfTheLayout)
{
    struct Step {
        void (CGleitorView::*command)();
        const char* points;
        const char* penalty;
    };
    const std::vector<Step> steps = {
        {&CGleitorView::OnRowSmallPenalty, "3", "1"},     {&CGleitorView::OnRowBigPenalty, "1", "3"},
        {&CGleitorView::OnRowLiftSmallPenalty, "2", "2"}, {&CGleitorView::OnRowLiftBigPenalty, "4", ""},
        {&CGleitorView::OnRowSmallPenalty, "3", "1"},
        // A big lift gives back only the point that was taken.
        {&CGleitorView::OnRowLiftBigPenalty, "4", ""},
    };
    struct Layout {
        const char* name;
        int columns;
        bool finals;
        int pointsColumn;
        int penaltyColumn;
    };
    for (const Layout& layout : {Layout{"team", 11, false, 4, 10}, Layout{"pairs, one game", 10, true, 5, 9},
                                 Layout{"pairs, two games", 11, true, 6, 10}}) {
        SCOPED_TRACE(layout.name);
        view->OnNewEvent();
        for (int c = 0; c < layout.columns; ++c)
            view->m_list.InsertColumn(c, "");
        view->m_modeTeam = !layout.finals;
        view->m_modeFinals = layout.finals;
        addRows({"1", "2"});
        for (int c = 2; c < layout.columns; ++c)
            view->m_list.SetItemText(0, c, "r");
        view->m_list.SetItemText(0, layout.pointsColumn, "4");
        view->m_list.SetItemText(0, layout.penaltyColumn, "");
        select(0);
        for (const Step& step : steps) {
            (view.get()->*step.command)();
            EXPECT_EQ(cell(0, layout.pointsColumn), step.points);
            EXPECT_EQ(cell(0, layout.penaltyColumn), step.penalty);
        }
        for (int c = 2; c < layout.columns; ++c) {
            if (c != layout.pointsColumn && c != layout.penaltyColumn) {
                EXPECT_EQ(cell(0, c), "r") << c;
            }
        }
        EXPECT_EQ(cell(1, layout.pointsColumn), "");
    }

    // Target shooting has no penalties.
    view->SetupTarget1Event();
    addRows({"1"});
    view->m_list.SetItemText(0, 4, "4");
    select(0);
    view->OnRowBigPenalty();
    EXPECT_EQ(cell(0, 4), "4");
}

TEST_F(RowMenu, DeletingARowAsksFirst)
{
    for (bool team : {true, false}) {
        SCOPED_TRACE(team ? "team" : "target");
        team ? view->SetupTeamGroupA() : view->SetupTarget1Event();
        addRows({"1", "2", "3"});
        const char* section = team ? "Message_Mannschaft_Kontext" : "Message_Zielschiessen_Kontext";
        select(1);
        ui().reset();
        ui().answers = {plat::IDCANCEL};
        view->OnRowDelete();
        EXPECT_EQ(column(1), "1,2,3");
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, text(section, "Meldung1") + "\n" + text(section, "Meldung2"));
        view->OnRowDelete();
        EXPECT_EQ(column(1), "1,3");
    }
}

TEST_F(RowMenu, ActivatingARowOpensItsEntryDialogOnlyForAnEventWithAFile)
{
    auto activate = [this](int row) {
        view->GetListView()->activated(view->GetListView()->model()->index(row, 1));
    };
    view->SetupTeamGroupA();
    addRows({"1", "2"});
    view->m_activatedRow = 7;
    activate(1);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, text("Meldung_Fehler_Veranstaltung", "msgFehler3") + "\n"
                                         + text("Meldung_Fehler_Veranstaltung", "msgFehler4"));
    EXPECT_FALSE(view->m_saveOnDialogClose);
    EXPECT_EQ(view->m_activatedRow, 7);
    EXPECT_EQ(view->m_pTeamEntryDlg, nullptr);

    view->m_eventFilePath = path("liga.dat");
    activate(1);
    EXPECT_TRUE(view->m_saveOnDialogClose);
    EXPECT_EQ(view->m_activatedRow, 1);
    EXPECT_NE(view->m_pTeamEntryDlg, nullptr);
    view->CloseTeamEntryDialog();

    view->SetupTarget1Event();
    addRows({"1"});
    view->m_eventFilePath = path("ziel.dat");
    activate(0);
    EXPECT_NE(view->m_pTarget1Dlg, nullptr);
    EXPECT_EQ(view->m_pTeamEntryDlg, nullptr);
}

TEST_F(RowMenu, AfterASaveUnderTheDefaultNameTheEventIsToldToUseSaveAs)
{
    // Saved under its default name the event still has no file of its own;
    // Save would change nothing, so the messages name the Save As item as
    // the File menu shows it.
    for (const std::string language : {"deutsch", "englisch"}) {
        SCOPED_TRACE(language);
        chooseLanguage(language);
        view->m_languageName = language;
        view->SetupTeamGroupA();
        view->m_list.DeleteAllItems();
        addRows({"1", "2"});
        view->m_Datum = "14.02.2026";
        ui().reset();
        ASSERT_TRUE(eventfile::OnFileSave(*view));
        ASSERT_TRUE(exists("mannschaft-14.02.2026.dat"));
        ASSERT_EQ(view->m_eventFilePath, "");

        std::string saveAs = text("Menue_Leiste", "Speichern_unter", language);
        std::erase(saveAs, '&');
        saveAs = saveAs.substr(0, saveAs.find("..."));
        ASSERT_FALSE(saveAs.empty());

        ui().reset();
        view->GetListView()->activated(view->GetListView()->model()->index(1, 1));
        view->OnInputLaneCards();
        ASSERT_EQ(ui().messages.size(), 2u);
        for (const auto& message : ui().messages)
            EXPECT_NE(message.text.find(saveAs), std::string::npos) << message.text;
        EXPECT_EQ(view->m_pTeamEntryDlg, nullptr);
    }
}

TEST_F(RowMenu, ADoubleClickOnARowIsTwoClicksOnTheList)
{
    // After a save under the default name the event has no file of its own:
    // a row activation warns.
    view->SetupTeamGroupA();
    addRows({"1", "2", "3"});
    view->m_Datum = "14.02.2026";
    ASSERT_TRUE(eventfile::OnFileSave(*view));
    ASSERT_EQ(view->m_eventFilePath, "");
    view->resize(800, 600);
    view->show();
    QWidget* rows = view->GetListView()->viewport();
    const QPoint at = view->GetListView()->visualRect(view->GetListView()->model()->index(1, 1)).center();
    QPushButton okOfTheBox;
    okOfTheBox.show();
    auto mouse = [&](QWidget* target, QEvent::Type type, quint64 time) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(target, &event);
    };
    // The press of the second click comes before its double-click event, as
    // the window system delivers them.
    auto secondClick = [&](quint64 time) {
        mouse(rows, QEvent::MouseButtonPress, time);
        mouse(rows, QEvent::MouseButtonDblClick, time);
        mouse(rows, QEvent::MouseButtonRelease, time + 40);
    };

    ui().reset();
    mouse(rows, QEvent::MouseButtonPress, 10000);
    mouse(rows, QEvent::MouseButtonRelease, 10050);
    secondClick(10150);
    EXPECT_EQ(ui().messages.size(), 1u);

    // OK of the warning clicked, and at once the row under it: Qt takes the
    // two clicks for a double click; the warning does not come again.
    mouse(&okOfTheBox, QEvent::MouseButtonPress, 12000);
    mouse(&okOfTheBox, QEvent::MouseButtonRelease, 12050);
    secondClick(12150);
    EXPECT_EQ(ui().messages.size(), 1u);
    // A double click on the list later warns again.
    mouse(rows, QEvent::MouseButtonPress, 14000);
    mouse(rows, QEvent::MouseButtonRelease, 14050);
    secondClick(14150);
    EXPECT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(view->m_pTeamEntryDlg, nullptr);
}
