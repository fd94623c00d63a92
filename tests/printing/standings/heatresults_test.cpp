// The games of the current heat under the team standings, as the event's
// heat file holds them.
#include "standings_fixture.h"

#include "platform/textfit.h"
#include "printing/printcontext.h"
#include "printing/printerdefaults.h"
#include "printing/standings/printouts.h"
#include "platform/filelimits.h"
#include "platform/paths.h"
#include "results/deletedteams.h"
#include "results/pairing.h"
#include "results/statuswalk.h"
#include "results/takenback.h"
#include "support/enciphered.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace standingstest;

namespace {

class HeatResults : public StandingsTest {
protected:
    void SetUp() override
    {
        StandingsTest::SetUp();
        makeTeamList(8);
        view.m_pointsWin = 3;
        view.m_pointsDraw = 1;
        view.m_pointsLoss = 0;
    }
    // Keeps the first `count` teams: the lanes are half as many.
    void teams(int count)
    {
        while (view.m_list.GetItemCount() > count)
            view.m_list.DeleteItem(view.m_list.GetItemCount() - 1);
    }
    // The texts whose box begins at `left` inches, top to bottom.
    std::vector<std::string> column(double left) const
    {
        std::vector<std::string> out;
        for (const Text& t : surface->texts()) {
            if (t.rect.left == dev(left) && t.text != " ")
                out.push_back(t.text);
        }
        return out;
    }
    // A job of the event whose heat last worked on is 3, round 1.
    std::unique_ptr<PrintContext> job() const
    {
        auto context = std::make_unique<PrintContext>(view);
        context->heat = 3;
        context->round = 1;
        return context;
    }
    double print(double row = 2.0)
    {
        double result = 0;
        const auto context = job();
        draw([&](CPrintLayout& page) { result = standings::PrintHeatResults(view, *context, page, row); });
        return result;
    }
    std::string status(const char* key) const { return german("KONTEXT", key); }
    // The event as SetUp leaves it, without heat files or records.
    void startOver()
    {
        std::filesystem::remove_all(plat::fsPath(path(resultstest::kGroupFolder)));
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
        view.m_list.DeleteAllItems();
        makeTeamList(8);
        view.m_pointsLoss = 0;
    }
    std::string heading(const char* key) const { return german("Ergebnisliste", key); }
};

TEST_F(HeatResults, EachLaneShowsItsTeamsTheResultAndTheGamePoints)
{
    view.m_list.SetItemText(7, 9, status("Nicht_Angetreten"));
    writeHeat(3, 1, {record(1, 4, "7", "12"), record(3, 2, "10", "9"), record(5, 6, "10", "10"),
                     record(7, 8, "10", "10")});
    const double last = print();

    const Text title = only(heading("Header_Ergebnisse_fuer_Durchgang") + " 3");
    EXPECT_TRUE(title.format & plat::DT_CENTER);
    EXPECT_EQ(title.rect.right, dev(8.0));
    EXPECT_EQ(title.font.face, "Arial");

    EXPECT_EQ(column(0.7), (std::vector<std::string>{heading("Spalte0")}));
    EXPECT_EQ(column(0.8), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(column(1.4), (std::vector<std::string>{heading("Spalte2"), "Verein 1", "Verein 3", "Verein 5",
                                                      "Verein 7"}));
    EXPECT_EQ(column(3.5), (std::vector<std::string>{heading("Spalte4"), "Verein 4", "Verein 2", "Verein 6",
                                                      "Verein 8 (" + status("Nicht_Angetreten") + " )"}));
    EXPECT_EQ(column(5.6), (std::vector<std::string>{heading("Spalte5"), "  7 : 12", "10 : 9  ", "10 : 10",
                                                      "10 : 10"}));
    EXPECT_EQ(column(6.5), (std::vector<std::string>{german("Open_INI_Mannschaft", "Spalte4"), "0 : 3", "3 : 0",
                                                      "1 : 1", "3 : 0"}));
    // Every cell in 10 pt, one line of the caller's size apart; the row of
    // the last lane comes back.
    const auto lanes = textsReading("4");
    ASSERT_EQ(lanes.size(), 1u);
    EXPECT_EQ(lanes[0].font.height, height(10));
    EXPECT_NEAR(last, lanes[0].rect.top / 600.0, 1.0 / 600);
    EXPECT_EQ(only("1").rect.right, dev(1.2));
    EXPECT_EQ(only("  7 : 12").rect.right, dev(6.4));
}

TEST_F(HeatResults, OfTwoRowsWithOneStartNumberTheLastNamesTheTeam)
{
    // As on the lane cards and team stripes of the same event.
    const int late = view.m_list.InsertItem(8, "");
    view.m_list.SetItemText(late, 1, "2");
    view.m_list.SetItemText(late, 2, "Nachgemeldet");
    writeHeat(3, 1, {record(1, 4, "7", "12"), record(3, 2, "10", "9"), record(5, 6, "10", "10"),
                     record(7, 8, "10", "10")});
    print();
    EXPECT_EQ(column(3.5), (std::vector<std::string>{heading("Spalte4"), "Verein 4", "Nachgemeldet", "Verein 6",
                                                      "Verein 8"}));
}

TEST_F(HeatResults, TheBlockShowsTheEventsHeatAsStoredNeverAnotherPairing)
{
    writeHeat(3, 1, {record(1, 8, "9", "3"), record(2, 7, "4", "4"), record(3, 6, "1", "11"),
                     record(4, 5, "5", "6")});
    // What a final in groups left in the view before this event was opened
    // again, and what a restart leaves.
    for (int left : {5, -1}) {
        view.m_pairing.fill(left);
        print();
        EXPECT_EQ(column(1.4), (std::vector<std::string>{heading("Spalte2"), "Verein 1", "Verein 2", "Verein 3",
                                                          "Verein 4"}))
            << left;
        EXPECT_EQ(column(3.5), (std::vector<std::string>{heading("Spalte4"), "Verein 8", "Verein 7", "Verein 6",
                                                          "Verein 5"}))
            << left;
        EXPECT_EQ(column(5.6), (std::vector<std::string>{heading("Spalte5"), "  9 : 3  ", "  4 : 4  ", "  1 : 11",
                                                          "  5 : 6  "}))
            << left;
    }
}

TEST_F(HeatResults, ALaneWithoutAGameOrWithoutACardShowsWhatTheEventsScheduleGivesIt)
{
    // Heat 3 of four teams: lane 1 has no game, stored as the lane-card entry
    // stores it; lane 2's card is not entered yet.
    teams(4);
    PairingTable heat3;
    ASSERT_TRUE(ComputeRoundPairing(heat3, 4, 3));
    ASSERT_EQ(heat3[0], heat3[1]);
    writeHeat(3, 1, {record(0, 0, "", "")});
    print();
    const std::string bye = "SPIELFREI";
    ASSERT_EQ(german("Drucken_Mannschaft_Bahnkarten", "kein_spiel"), "Spielfrei");
    EXPECT_EQ(column(1.4), (std::vector<std::string>{heading("Spalte2"), bye, "Verein " + std::to_string(heat3[2])}));
    EXPECT_EQ(column(3.5), (std::vector<std::string>{heading("Spalte4"), bye, "Verein " + std::to_string(heat3[3])}));
    EXPECT_EQ(column(5.6), (std::vector<std::string>{heading("Spalte5"), bye,
                                                      german("Drucken_Mannschaft_Bahnkarten", "kein_ergebnis")}));
    EXPECT_EQ(column(6.5), (std::vector<std::string>{german("Open_INI_Mannschaft", "Spalte4"), bye}));
}

TEST_F(HeatResults, ALaneWithoutAResultSaysSoAndShowsNoPoints)
{
    teams(6);
    // Lane 2's card has no net points yet; lane 3 has no card at all.
    writeHeat(3, 1, {record(1, 2, "6", "6"), record(3, 4, "", "8")});
    print();
    const std::string none = german("Drucken_Mannschaft_Bahnkarten", "kein_ergebnis");
    ASSERT_FALSE(none.empty());
    const auto missing = textsReading(none);
    ASSERT_EQ(missing.size(), 2u);
    for (const Text& t : missing) {
        EXPECT_EQ(t.rect.left, dev(5.6));
        EXPECT_EQ(t.rect.right, dev(6.3));
        EXPECT_FALSE(t.format & plat::DT_CENTER);
    }
    EXPECT_EQ(column(6.5), (std::vector<std::string>{german("Open_INI_Mannschaft", "Spalte4"), "1 : 1"}));
    EXPECT_EQ(column(1.4).size(), 4u); // the teams still stand
}

TEST_F(HeatResults, ADrawnGameScoresAsTheStatusesSay)
{
    teams(2);
    view.m_pointsWin = 2;
    view.m_pointsDraw = 1;
    writeHeat(3, 1, {record(1, 2, "0", "0")});
    const std::string none;
    const std::string dis = status("Disqualifizieren");
    const std::string absent = status("Nicht_Angetreten");
    const std::string excused = status("Entschuldigt");
    struct Case {
        std::string starter, opponent, points;
    };
    // A status set while English was chosen counts alike; a text that is no
    // status counts for none.
    for (const Case& c : {Case{none, none, "1 : 1"}, Case{none, absent, "2 : 0"}, Case{absent, none, "0 : 2"},
                          Case{none, dis, "0 : 0"}, Case{none, excused, "0 : 0"}, Case{dis, none, "0 : 0"},
                          Case{excused, absent, "0 : 0"}, Case{absent, absent, "0 : 0"},
                          Case{absent, dis, "0 : 0"}, Case{none, "Not present", "2 : 0"},
                          Case{"Not present", none, "0 : 2"}, Case{"Disqualified", none, "0 : 0"},
                          Case{none, "Excused", "0 : 0"}, Case{none, "nicht angetreten", "1 : 1"}}) {
        view.m_list.SetItemText(0, 9, c.starter);
        view.m_list.SetItemText(1, 9, c.opponent);
        print();
        const auto points = column(6.5);
        ASSERT_EQ(points.size(), 2u) << c.starter << " / " << c.opponent;
        EXPECT_EQ(points[1], c.points) << c.starter << " / " << c.opponent;
    }
}

// Mended: the game of a deleted team was printed under the team entered
// later under its number, with that team's status deciding the points,
// while that team's row did not count it.
TEST_F(HeatResults, ADeletedTeamsGameIsNoGameOfTheTeamEnteredLaterUnderItsNumber)
{
    // Team 4's row was deleted after heat 3 with the status it had then; its
    // game against team 1 on lane 1 keeps that status. Points 3/1/0.
    struct Case {
        const char* what;
        std::string deletedStatus; // key in "KONTEXT", empty for none
        std::string net1, net4;
        bool entered;         // the new team "Nachgemeldet" holds number 4, else 9
        std::string newState; // its status
        std::string result, points; // lane 1, team 1 first
    };
    const std::string absent = status("Nicht_Angetreten");
    const Case cases[] = {
        // A draw against a team that did not appear is won; the new team
        // without a status would make it a draw.
        {"deleted absent, drawn", "Nicht_Angetreten", "10", "10", true, "", "10 : 10", "3 : 0"},
        // Its games were set to 0 and count for nobody.
        {"deleted disqualified", "Disqualifizieren", "0", "0", true, "", "  0 : 0  ", "0 : 0"},
        // The new team did not appear; the deleted one played: a draw.
        {"new team absent, drawn", "", "10", "10", true, absent, "10 : 10", "1 : 0"},
        {"deleted team won", "", "7", "12", true, "", "  7 : 12", "0 : 0"},
        // Nobody holds number 4 now: the deleted team's status decides all
        // the same.
        {"no team under its number", "Nicht_Angetreten", "10", "10", false, "", "10 : 10", "3 : 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        const int row4 = rowOf(4);
        view.m_list.SetItemText(row4, 1, c.entered ? "4" : "9");
        view.m_list.SetItemText(row4, 2, "Nachgemeldet");
        view.m_list.SetItemText(row4, 9, c.newState);
        writeHeat(3, 1, {record(1, 4, c.net1, c.net4), record(3, 2, "10", "9"), record(5, 6, "10", "10"),
                         record(7, 8, "10", "10")});
        deletedteams::Record deleted;
        deleted.Add({"4", c.deletedStatus, false, {{1, 3, 1}}});
        ASSERT_TRUE(deleted.Save(view, false));

        print();
        EXPECT_EQ(column(3.5), (std::vector<std::string>{heading("Spalte4"), "Verein 2", "Verein 6", "Verein 8"}));
        for (const Text& t : surface->texts())
            EXPECT_EQ(t.text.find("Nachgemeldet"), std::string::npos) << t.text;
        EXPECT_EQ(column(5.6).at(1), c.result);
        EXPECT_EQ(column(6.5).at(1), c.points);

        // Team 1's row, built from the heat file, counts what is printed.
        statuswalk::RebuildAll(view);
        EXPECT_EQ(cell(rowOf(1), 4), c.points.substr(0, 1));
    }
}

// Mended: the block decided who won by the net points alone (the statuses
// only for a draw), where the standings leave a game out or give it back.
TEST_F(HeatResults, TheGamePointsAreThoseTheRowsCount)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string net1, net4;
        std::string points; // lane 1, team 1 first
        std::string row1;   // team 1's points built from the heat file
    };
    const Case cases[] = {
        // Keyed after team 4 was disqualified: it counts for neither side.
        {"against a disqualified team", [&] { view.m_list.SetItemText(rowOf(4), 9, status("Disqualifizieren")); },
         "10", "5", "0 : 0", "0"},
        // The abort took team 1's win back.
        {"won and given back at the abort",
         [&] {
             writeFile(resultstest::kGroupFolder + "/Turnierabbruch.ini", "");
             tournament::TakenBack taken;
             taken.SetAbortedAt(1, 3);
             taken.Add("1", {1, 3, 1});
             ASSERT_TRUE(taken.Save(view));
         },
         "10", "5", "0 : 0", "0"},
        // A draw is nothing for a team that did not appear, not a loss.
        {"a draw of a team that did not appear, a loss worth 1",
         [&] {
             view.m_pointsLoss = 1;
             view.m_list.SetItemText(rowOf(4), 9, status("Nicht_Angetreten"));
         },
         "10", "10", "3 : 0", "3"},
        // Team 4 won, but no row holds its number (its row gone without a
        // record): its win is no row's points.
        {"won by a number no row holds", [&] { view.m_list.DeleteItem(rowOf(4)); }, "7", "12", "0 : 0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        writeHeat(3, 1, {record(1, 4, c.net1, c.net4), record(3, 2, "10", "9"), record(5, 6, "10", "10"),
                         record(7, 8, "10", "10")});
        writePosition(3, 1);
        c.make();

        print();
        EXPECT_EQ(column(1.4).at(1), "Verein 1");
        EXPECT_EQ(column(6.5).at(1), c.points);
        statuswalk::RebuildAll(view);
        EXPECT_EQ(cell(rowOf(1), 4), c.row1);
    }
}

TEST_F(HeatResults, ALongTeamTextStaysOnItsLaneCutAtItsCellsEdge)
{
    // A club name with its status is wider than the cell: it must not wrap
    // onto the next lane's row and print over the team there.
    view.m_list.SetItemText(0, 2, "Eisstockclub Sonnenhang-Oberwald");
    view.m_list.SetItemText(0, 9, status("Disqualifizieren"));
    view.m_list.SetItemText(3, 2, "Stocksportverein Unterer Seewinkel");
    view.m_list.SetItemText(3, 9, status("Disqualifizieren"));
    writeHeat(3, 1, {record(1, 4, "0", "0"), record(3, 2, "10", "9"), record(5, 6, "10", "10"),
                     record(7, 8, "10", "10")});
    print();
    for (double left : {1.4, 3.5}) {
        std::vector<Text> cells;
        for (const Text& t : surface->texts()) {
            if (t.rect.left == dev(left) && t.text.rfind("Verein", 0) != 0 && t.text.find(" (") != std::string::npos)
                cells.push_back(t);
        }
        ASSERT_EQ(cells.size(), 1u) << left;
        const Text& cell = cells.front();
        EXPECT_EQ(cell.layout.lines, 1) << cell.text;
        EXPECT_TRUE(cell.format & plat::DT_SINGLELINE) << cell.text;
        EXPECT_FALSE(cell.format & plat::DT_NOCLIP) << "cut at the cell's edge: " << cell.text;
        EXPECT_EQ(cell.rect.right, dev(left == 1.4 ? 3.4 : 5.5));
        EXPECT_LE(cell.layout.bottom, only("2").rect.top) << "lane 2 begins below it: " << cell.text;
    }
}

// Mended: both long clubs of a lane were cut at their cells' edge to the
// same "ESC Tauernblick-Oberhollenstei", and a reader could not tell who
// won.
TEST_F(HeatResults, LongClubsOfALaneShowWholeOrCutVisiblyAndToldApart)
{
    const std::string e(1, plat::kEllipsis);
    const std::string disqualified = status("Disqualifizieren");
    struct Case {
        std::string starter, starterStatus, opponent, opponentStatus;
        // What the two cells read: whole names set smaller, or names cut
        // before the start number.
        std::string starterShown, opponentShown;
        std::string points; // a disqualified team's game counts for nobody
    };
    const Case cases[] = {
        {"ESC Tauernblick-Oberhollenstein Sektion Eisstock", "", "ESC Tauernblick-Oberhollenstein Sektion Eisstock II",
         "", "ESC Tauernblick-Oberhollenstein Sektion Eisstock",
         "ESC Tauernblick-Oberhollenstein Sektion Eis" + e + " (4)", "0 : 3"},
        {"ESC Tauernblick-Oberhollenstein Sektion Eisstock", disqualified,
         "ESC Tauernblick-Oberhollenstein Sektion Eisstock II", "",
         "ESC Tauernblick-Oberholl" + e + " (1) (" + disqualified + " )",
         "ESC Tauernblick-Oberhollenstein Sektion Eis" + e + " (4)", "0 : 0"},
        {"ESC Tauernblick-Oberhollensteiner", "", "ESC Tauernblick-Oberhollensteiner 2", "",
         "ESC Tauernblick-Oberhollensteiner", "ESC Tauernblick-Oberhollensteiner 2", "0 : 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starterShown + " / " + c.opponentShown);
        view.m_list.SetItemText(0, 2, c.starter);
        view.m_list.SetItemText(0, 9, c.starterStatus);
        view.m_list.SetItemText(3, 2, c.opponent);
        view.m_list.SetItemText(3, 9, c.opponentStatus);
        writeHeat(3, 1, {record(1, 4, "13", "14"), record(3, 2, "10", "9"), record(5, 6, "10", "10"),
                         record(7, 8, "10", "10")});
        print();
        EXPECT_EQ(column(1.4).at(1), c.starterShown);
        EXPECT_EQ(column(3.5).at(1), c.opponentShown);
        EXPECT_EQ(column(5.6).at(1), "13 : 14");
        EXPECT_EQ(column(6.5).at(1), c.points);
        for (const std::string& fault : testsupport::textsCutByTheirBox(*surface))
            ADD_FAILURE() << fault;
    }
}

TEST_F(HeatResults, WithoutTheHeatFileOfTheCurrentHeatTheBlockIsLeftOut)
{
    EXPECT_EQ(print(3.25), 3.25);
    EXPECT_TRUE(surface->ops().empty());
    writeHeat(2, 1, {record(1, 2, "6", "6")});
    EXPECT_EQ(print(3.25), 3.25);
    EXPECT_TRUE(surface->ops().empty());
}

TEST_F(HeatResults, AHeatFileThatCannotBeReadIsNamedOnEveryPrintoutAndItsGamesAreMissing)
{
    // The standings as printed under the table, twice in one run: the
    // refusal of the oversized file was told once, the page says it each time.
    const std::string file = resultstest::kGroupFolder + "/Durchgang_Liga_3_1.dat";
    const std::string name = "Durchgang_Liga_3_1.dat";
    const std::string title = heading("Header_Ergebnisse_fuer_Durchgang") + " 3";
    const std::string noResult = german("Drucken_Mannschaft_Bahnkarten", "kein_ergebnis");
    const std::string missing = german("Drucken_Mannschaft_Bahnkarten", "Ergebnis_fehlt");
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string notice, named; // the two lines under the title
        std::vector<std::string> results; // the result column below its heading
    };
    const Case cases[] = {
        {"larger than any heat file",
         [&] {
             std::filesystem::resize_file(plat::fsPath(path(file)),
                                          static_cast<std::uintmax_t>(plat::maxFileSize(plat::FileKind::HeatFile) + 1));
         },
         "Durchgang 3: " + german("Drucken_Mannschaft_Bahnkarten", "Datei_nicht_lesbar"), name, {}},
        {"damaged", [&] { writeFile(file, testsupport::withValuesDamaged(readFile(file))); },
         "Durchgang 3: " + german("Drucken_Mannschaft_Bahnkarten", "Karten_beschaedigt"), name + ", Bahn 1, 2, 3, 4",
         {heading("Spalte5"), missing, missing, missing, missing}},
    };
    writePosition(3, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeHeat(3, 1, {record(1, 4, "7", "12"), record(3, 2, "10", "9"), record(5, 6, "10", "10"),
                         record(7, 8, "10", "10")});
        c.make();
        for (int job = 1; job <= 2; ++job) {
            const PrintContext context(view);
            draw([&](CPrintLayout& page) { standings::PrintTeamStandings(view, context, page, 1); });
            const Text shown = only(title);
            const Text notice = only(c.notice);
            const Text named = only(c.named);
            EXPECT_GT(notice.rect.top, shown.rect.top);
            EXPECT_GT(named.rect.top, notice.rect.top);
            EXPECT_EQ(column(5.6), c.results) << job;
            EXPECT_FALSE(drawn(noResult)) << job;
            EXPECT_FALSE(drawn("  7 : 12")) << job;
            // No game points without a result.
            EXPECT_EQ(column(6.5).size(), c.results.empty() ? 0u : 1u) << job;
        }
    }
    plat::takeRefusedFiles();
}

TEST_F(HeatResults, KindAndDateThatAreNoFolderNameFindNoHeatFile)
{
    teams(2);
    // Where a name built without the check would lead: a folder below the
    // heat folder.
    view.m_Datum = "12.10.2024/sub";
    writeHeat(3, 1, {record(1, 2, "6", "6")});
    writeFile(resultstest::kGroupFolder + "/sub/Durchgang_Liga_3_1.dat", readFile(resultstest::kGroupFolder +
                                                                                   "/Durchgang_Liga_3_1.dat"));
    EXPECT_EQ(print(3.0), 3.0);
    EXPECT_TRUE(surface->ops().empty());

    // What the program itself writes is a folder name.
    view.m_Veranstaltungsart = "Liga ( Gruppe A )";
    view.m_Datum = "12. 10. 2024";
    writeFile("ev/Durchg\xE4nge_Liga ( Gruppe A )_12. 10. 2024/Durchgang_Liga ( Gruppe A )_3_1.dat",
              readFile(resultstest::kGroupFolder + "/Durchgang_Liga_3_1.dat"));
    print(3.0);
    EXPECT_EQ(column(6.5).size(), 2u);
}

TEST_F(HeatResults, NoLaneIsReadBeyondThePairingTable)
{
    // 300 teams would make 150 lanes, a schedule may claim more: the table
    // holds 127.
    for (int r = 8; r < 300; ++r) {
        view.m_list.InsertItem(r, "");
        view.m_list.SetItemText(r, 1, std::to_string(r + 1));
    }
    writeHeat(3, 1, {record(1, 2, "6", "6")});
    auto laneNumbers = [this] { return column(0.8).size(); };
    Surface::Options tall;
    tall.pageHeight = dev(200.0);
    auto drawTall = [&] {
        PrinterDefaults().SetOrientation(1);
        surface = std::make_unique<Surface>(tall);
        CPrintLayout page(0, 0, tall.pageWidth, tall.pageHeight, surface.get());
        standings::PrintHeatResults(view, *job(), page, 1.0);
    };
    drawTall();
    EXPECT_EQ(laneNumbers(), 127u);

    view.m_modeSpecialSchedule = true;
    view.m_scheduleLaneCount = 1000;
    drawTall();
    EXPECT_EQ(laneNumbers(), 127u);
}

} // namespace
