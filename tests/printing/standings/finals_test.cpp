// The printed standings of a final, in pairs or in groups, with and without
// the tables of the qualifying groups.
#include "standings_fixture.h"

#include "printing/printcontext.h"
#include "printing/standings/printouts.h"
#include "support/scripted_ui.h"

#include <functional>
#include <gtest/gtest.h>

using namespace standingstest;

namespace {

// Relative to the folder the fixture writes into. It holds the print settings and one file for
// each team, named after the team and its number: "Team 1_1.dat".
const std::string kPlayerFolder = "ev/Spieler_Liga_12.10.2024";

// Fills the view's list and the group files with texts that name their own row, prints a final
// from them and finds the texts again on the recording surface. A test sets up the list first,
// then the files, then calls one of the print helpers.
class Finals : public StandingsTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first. The scripted UI is reached through a reference to a shared
        // object, so messages from before are dropped here and the counts start at none.
        StandingsTest::SetUp();
        ui.messages.clear();
    }
    void clearList()
    {
        view.m_list.DeleteAllItems();
        // Deleting column 0 moves the others up, so the loop ends when none is left. The columns
        // must go too, because lists of one and of two legs do not have the same ones.
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
    }

    // A final in pairs of `rows` teams "Team <r + 1>", one or two legs.
    void pairs(int rows, int legs)
    {
        makePairList(rows, legs);
        // The second leg takes column 5 and pushes the total to 6 and the quotient to 7; with one
        // leg they stand in 5 and 6.
        const int total = legs == 2 ? 6 : 5;
        for (int r = 0; r < rows; ++r) {
            // Integer division finds the pair, the remainder the place in it: r = 3 gives 3 / 2 *
            // 2 + 1 + 1 = 4, so teams are numbered from 1 without a gap.
            view.m_list.SetItemText(r, 0, std::to_string(r / 2 * 2 + 1 + r % 2));
            view.m_list.SetItemText(r, 2, "Team " + std::to_string(r + 1));
            view.m_list.SetItemText(r, 3, "AUT");
            view.m_list.SetItemText(r, 4, "L1-" + std::to_string(r + 1));
            if (legs == 2)
                view.m_list.SetItemText(r, 5, "L2-" + std::to_string(r + 1));
            view.m_list.SetItemText(r, total, "T" + std::to_string(r + 1));
            view.m_list.SetItemText(r, total + 1, "Q" + std::to_string(r + 1));
        }
    }
    // A final in groups of 3 or 4 of `rows` teams.
    void groups(int rows, int size)
    {
        // Starts from the list of a team competition and turns the view into a final by its mode
        // flags. A size other than 3 or 4 would leave both group flags off.
        makeTeamList(rows);
        view.m_modeTeam = false;
        view.m_modeFinals = true;
        view.m_finals3 = size == 3;
        view.m_finals4 = size == 4;
        for (int r = 0; r < rows; ++r) {
            view.m_list.SetItemText(r, 2, "Team " + std::to_string(r + 1));
            view.m_list.SetItemText(r, 4, "P" + std::to_string(r + 1));
            view.m_list.SetItemText(r, 5, "V" + std::to_string(r + 1));
        }
    }

    // A saved group: type, kind, then teams "<prefix><i>" with rank, points
    // "<i>:0" and quotient "q<i>"; `status` for the team numbered so.
    void groupFile(const std::string& rel, const std::string& type, const std::string& kind, int teams,
                   const std::string& prefix, int statusTeam = 0)
    {
        // The first section describes the group, and each further one is a team of eleven fields,
        // those not set here staying empty. With the prefix "A-" team 1 reads "A-1", "A-p1" and
        // "A-q1", so a text found on the page tells its group, team and field. The default
        // statusTeam of 0 matches none, as teams count from 1.
        std::vector<std::vector<std::string>> sections{{type, kind}};
        for (int i = 1; i <= teams; ++i) {
            std::vector<std::string> team(11);
            team[0] = std::to_string(i);
            team[2] = prefix + std::to_string(i);
            team[4] = prefix + "p" + std::to_string(i);
            team[7] = prefix + "q" + std::to_string(i);
            if (i == statusTeam)
                team[9] = "disqualifiziert";
            sections.push_back(team);
        }
        writeEnciphered(rel, sections);
    }
    void groupFiles(const std::string& a, const std::string& b, const std::string& c = "", const std::string& d = "")
    {
        // An empty name has to stay empty, which means that no such group is set; passed through
        // path() it would name something on the disk.
        view.m_finalsGroupFile = {a.empty() ? "" : path(a), b.empty() ? "" : path(b), c.empty() ? "" : path(c),
                                  d.empty() ? "" : path(d)};
    }

    void printPairs()
    {
        // Every call makes a new context, so a test can change the list or the files and print
        // again.
        draw([this](CPrintLayout& p) { standings::PrintFinalPairsStandings(view, PrintContext(view), p, 1); });
    }
    void printGroups()
    {
        draw([this](CPrintLayout& p) { standings::PrintFinalGroupsStandings(view, PrintContext(view), p, 1); });
    }
    // A job that reads the group tables, as the job of a final with the
    // tables does; `sameJob` draws the page again in the job before.
    PrintContext& groupJob(bool sameJob = false)
    {
        // The group files are read once, when the job is made, and errors are reported then. Files
        // and names must therefore be in place before this call, and a change to them shows only
        // in a new job. Making one destroys the job before, so a reference kept from an earlier
        // call is no longer valid.
        if (!sameJob || !job) {
            job = std::make_unique<PrintContext>(view);
            job->ReadGroupTables(view);
        }
        return *job;
    }
    void printPairsWithGroups(bool sameJob = false)
    {
        PrintContext& context = groupJob(sameJob);
        draw([&](CPrintLayout& p) { standings::PrintFinalPairsWithGroupTables(view, context, p, 1); });
    }
    void printGroupsWithGroups()
    {
        PrintContext& context = groupJob();
        draw([&](CPrintLayout& p) { standings::PrintFinalGroupsWithGroupTables(view, context, p, 1); });
    }
    // Held by the fixture so that the context outlives a single drawing and a later call can print
    // in the same job.
    std::unique_ptr<PrintContext> job;

    std::string column(const char* key) const { return german("ID_VER_MANNSCHAFTEN1", key); }
    std::string message(int n) const
    {
        // The number is part of the key: 24 looks up "msgFehler24". Expected texts come from the
        // language file, so rewording a message there does not break the tests.
        return german("Meldung_Fehler_Veranstaltung", ("msgFehler" + std::to_string(n)).c_str());
    }
    static double in(int device) { return device / 600.0; }
    // The box of the one text reading `text`: left and right in inches.
    void expectSpan(const std::string& text, double left, double right) const
    {
        // Positions are whole device units, so an edge may be off by rounding; 1.5 units let one
        // unit pass but not two.
        const Text t = only(text);
        EXPECT_NEAR(in(t.rect.left), left, 1.5 / 600) << text;
        EXPECT_NEAR(in(t.rect.right), right, 1.5 / 600) << text;
    }
    // The rules across the page (0.0 to 9.0), top to bottom.
    std::vector<Surface::Line> rules() const
    {
        // Only lines from edge to edge count, which keeps shorter lines out of the tests' counts.
        // They are returned in drawing order, without sorting.
        std::vector<Surface::Line> out;
        for (const auto& l : surface->lines())
            if (l.points.size() == 2 && l.points[0].x() == 0 && l.points[1].x() == dev(9.0))
                out.push_back(l);
        return out;
    }
    int topOf(const std::string& text) const { return only(text).rect.top; }
    // The officials' first line begins with the competition manager's label.
    int footTop() const
    {
        const std::string label = german("Mannschaft_Durchgang_Footer", "Competition_Manager") + ": ";
        for (const Text& t : surface->texts())
            if (t.text == label)
                return t.rect.top;
        // The 0 also makes the callers' comparisons fail, since they expect the officials below
        // some other text.
        ADD_FAILURE() << "no officials";
        return 0;
    }

    testsupport::ScriptedUi& ui = testsupport::scriptedUi();
};

TEST_F(Finals, PairsOfTwoLegsAndOfOneLegTakeTheirColumns)
{
    struct Case {
        int legs;
        bool secondLeg;
        std::pair<double, double> total;
        int totalSize;
        std::pair<double, double> quotient;
    };
    // The second leg needs the space from 5.0 to 5.7 in, so the total and the quotient move right,
    // and the total is set in 14 points instead of 11.
    for (const Case& c : {Case{2, true, {5.7, 7.0}, 14, {7.0, 7.7}}, Case{1, false, {5.2, 6.3}, 11, {6.5, 7.3}}}) {
        SCOPED_TRACE(c.legs);
        clearList();
        pairs(5, c.legs);
        printPairs();
        // With one leg the heading must be missing altogether, not just empty below.
        EXPECT_EQ(drawn(column("Spalte_Finale_2_Gang")), c.secondLeg);
        if (c.secondLeg) {
            expectSpan(column("Spalte_Finale_2_Gang"), 5.0, 5.7);
            expectSpan("L2-1", 5.0, 5.7);
        }
        expectSpan(column("Spalte_Finale_Gesamtpunkte"), c.total.first, c.total.second);
        expectSpan("T1", c.total.first, c.total.second);
        const Text total = only("T1");
        EXPECT_TRUE(total.bold());
        EXPECT_TRUE(total.format & plat::DT_CENTER);
        EXPECT_EQ(total.font.height, height(c.totalSize));
        expectSpan("Q1", c.quotient.first, c.quotient.second);
        expectSpan(column("Spalte7"), c.quotient.first, c.quotient.second);

        // The winner in a grey bar across the page.
        const Text title = only(german("ID_VER_MANNSCHAFTEN1", "Titel_Turniersieger") + "  Team 1");
        EXPECT_EQ(title.font.height, height(16));
        EXPECT_TRUE(title.bold());
        ASSERT_FALSE(surface->fills().empty());
        // The winner's bar is the first fill drawn. It starts at 0.05 in and ends at 7.9 in, short
        // of the rules, which run to 9.0 in.
        const auto bar = surface->fills().front().rect;
        EXPECT_EQ(bar.left, dev(0.05));
        EXPECT_EQ(bar.right, dev(7.9));

        // A solid rule under every pair: rows 1 and 3 of five.
        const auto lines = rules();
        // Five teams make two full pairs and one team left over; nothing is ruled below Team 5,
        // whose pair is incomplete.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_GT(lines[0].points[0].y(), topOf("Team 2"));
        EXPECT_LT(lines[0].points[0].y(), topOf("Team 3"));
        EXPECT_GT(lines[1].points[0].y(), topOf("Team 4"));
        EXPECT_LT(lines[1].points[0].y(), topOf("Team 5"));
        for (const auto& l : lines)
            EXPECT_EQ(l.pen.style, plat::PenStyle::Solid);
    }
}

TEST_F(Finals, AStatusStandsInPlaceOfTheResultsAndTheQuotientCanBeHidden)
{
    pairs(2, 2);
    // The status is read from column 9 of the list. It replaces the legs and the total of its own
    // row and takes their room, from 4.3 to 6.9 in.
    view.m_list.SetItemText(1, 9, "disqualifiziert");
    view.m_showQuotient = false;
    printPairs();
    expectSpan("disqualifiziert", 4.3, 6.9);
    EXPECT_TRUE(only("disqualifiziert").bold());
    EXPECT_FALSE(drawn("L1-2"));
    EXPECT_FALSE(drawn("T2"));
    // Team 1 has no status, so its missing quotient is the work of m_showQuotient, which also
    // takes the heading away.
    EXPECT_FALSE(drawn("Q1"));
    EXPECT_FALSE(drawn(column("Spalte7")));
}

TEST_F(Finals, GroupsAreRuledDottedUnderEveryThirdOrFourthTeam)
{
    struct Case {
        int size;
        int rows;
        std::vector<int> under; // the teams (from 1) each rule stands under
    };
    // A full last group gets its rule too, as under team 9. In the third case team 4 begins a
    // group that is never filled, so the only rule is the one under team 3.
    for (const Case& c : {Case{3, 9, {3, 6, 9}}, Case{4, 8, {4, 8}}, Case{3, 4, {3}}}) {
        SCOPED_TRACE(c.size);
        clearList();
        groups(c.rows, c.size);
        printGroups();
        const auto lines = rules();
        ASSERT_EQ(lines.size(), c.under.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            const int team = c.under[i];
            EXPECT_GT(lines[i].points[0].y(), topOf("Team " + std::to_string(team)));
            // Below the last team there is no next row to compare with, so the rule is checked
            // from above only.
            if (team < c.rows) {
                EXPECT_LT(lines[i].points[0].y(), topOf("Team " + std::to_string(team + 1)));
            }
            EXPECT_NE(lines[i].pen.style, plat::PenStyle::Solid);
        }
        const Text points = only("P1");
        EXPECT_TRUE(points.bold());
        EXPECT_EQ(points.font.height, height(11));
        expectSpan("V1", 5.0, 5.8);
        // Groups print points where pairs print legs and a total, so the heading of the total must
        // not appear.
        EXPECT_FALSE(drawn(column("Spalte_Finale_Gesamtpunkte")));
    }
}

TEST_F(Finals, ALongTeamNameStaysOnItsRowCutAtItsCellsEdge)
{
    const std::string team = "Eisstockclub Sonnenhang-Oberwald Eins";
    for (const bool inGroups : {false, true}) {
        clearList();
        inGroups ? groups(4, 4) : pairs(4, 1);
        view.m_list.SetItemText(0, 2, team);
        inGroups ? printGroups() : printPairs();
        const Text cell = only(team);
        // The full text is handed to the drawing call; a single line without DT_NOCLIP is cut at
        // the cell's edge. Wrapped, the name would run into the row of Team 2.
        EXPECT_EQ(cell.layout.lines, 1) << inGroups;
        EXPECT_TRUE(cell.format & plat::DT_SINGLELINE) << inGroups;
        EXPECT_FALSE(cell.format & plat::DT_NOCLIP) << inGroups;
        EXPECT_LE(cell.layout.bottom, only("Team 2").rect.top) << inGroups;
    }
}

TEST_F(Finals, AnEmptyFinalStillPrintsItsColumnHeadsBetweenTitleBarAndOfficials)
{
    struct Case {
        const char* what;
        // Kept as a function and run inside the loop: all cases share one view, so lists built
        // while the table is made would overwrite each other.
        std::function<void()> setUp;
        std::vector<const char*> heads;
    };
    const std::vector<Case> cases = {
        {"pairs, one leg", [this] { pairs(0, 1); },
         {"Spalte0", "Spalte2", "Spalte1", "Spalte3", "Spalte_Finale_1_Gang", "Spalte_Finale_Gesamtpunkte"}},
        {"pairs, two legs", [this] { pairs(0, 2); },
         {"Spalte0", "Spalte2", "Spalte_Finale_1_Gang", "Spalte_Finale_2_Gang", "Spalte_Finale_Gesamtpunkte"}},
        {"groups of 3", [this] { groups(0, 3); }, {"Spalte0", "Spalte2", "Spalte4", "Spalte5", "Spalte6", "Spalte8"}},
    };
    for (const Case& c : cases) {
        clearList();
        c.setUp();
        // groups(0, 3) sets m_finals3, and the flag picks the printout that belongs to the list
        // just built.
        view.m_finals3 ? printGroups() : printPairs();
        // Without a first row the winner's title is printed with no name after its two blanks.
        const int bar = only(column("Titel_Turniersieger") + "  ").rect.top;
        const int foot = footTop();
        for (const char* key : c.heads) {
            const Text head = only(column(key));
            EXPECT_GT(head.rect.top, bar) << c.what << ": " << key;
            EXPECT_LT(head.rect.top, foot) << c.what << ": " << key;
        }
        EXPECT_TRUE(rules().empty()) << c.what;
    }
}

TEST_F(Finals, PlayersStandBesideOrBelowTheirTeam)
{
    pairs(4, 1);
    // The first field, 2, limits the players to the first two rows. The other two choose the form:
    // 0 and 1 put them on one line, 1 and 0 below one another.
    writeEnciphered(kPlayerFolder + "/Einstellungen_Ausdruck.ini", {{"2", "0", "1"}});
    // Names come first and pass numbers five fields later: A has 1 at index 5. B's field at index
    // 6 is empty, so B is printed without brackets.
    writeEnciphered(kPlayerFolder + "/Team 1_1.dat", {{"A", "B", "", "", "", "1", "", "", "", ""}});
    writeEnciphered(kPlayerFolder + "/Team 3_3.dat", {{"C", "", "", "", "", "", "", "", "", ""}});
    printPairs();
    EXPECT_TRUE(drawn("A (1), B"));
    EXPECT_FALSE(drawn("C")) << "only the first two rows print their players";

    // Changed settings count for the next printout, since printPairs starts a new context.
    writeEnciphered(kPlayerFolder + "/Einstellungen_Ausdruck.ini", {{"2", "1", "0"}});
    printPairs();
    const std::string pass = german("Mannschaft eingeben", "Text8");
    const Text captain = only("A     " + pass + "   1");
    EXPECT_NEAR(in(captain.rect.left), 2.2, 1.5 / 600) << "German labels take more room";
    EXPECT_GT(only("B").rect.top, captain.rect.top);
}

TEST_F(Finals, APlayerFileNameThatLeavesThePlayerFolderReadsNoPlayers)
{
    pairs(2, 1);
    // Joined to the player folder, this name with its number leads one folder up, to
    // "ev/Geheim_1.dat". A readable file is put there on purpose: its absence from the page then
    // shows that it was not opened, not merely that it was missing.
    view.m_list.SetItemText(0, 2, "../Geheim");
    writeEnciphered(kPlayerFolder + "/Einstellungen_Ausdruck.ini", {{"2", "0", "1"}});
    // Where the club's name would lead the file name.
    writeEnciphered("ev/Geheim_1.dat", {{"Fremd", "", "", "", "", "", "", "", "", ""}});
    printPairs();
    EXPECT_FALSE(drawn("Fremd"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Finals, GroupTablesStandSideBySideBelowTheFinal)
{
    pairs(2, 2);
    // The two files differ in type and length: both types are taken as groups, and team 2 of A has
    // a status.
    groupFile("a.dat", "Mannschaftsschiessen", "Gruppe A", 3, "A-", 2);
    groupFile("b.dat", "besonderer Spielplan", "Gruppe B", 5, "B-");
    groupFiles("a.dat", "b.dat");
    printPairsWithGroups();
    EXPECT_TRUE(ui.messages.empty());

    expectSpan("Gruppe A", 0.2, 4.0);
    expectSpan("Gruppe B", 4.2, 7.7);
    EXPECT_EQ(topOf("Gruppe A"), topOf("Gruppe B"));
    // B's columns are those of A moved right by 4.0 in: 0.5 becomes 4.5 and 2.7 becomes 6.7. The
    // rows of both tables share their tops, although B goes on for two more.
    expectSpan("A-1", 0.5, 2.7);
    expectSpan("B-1", 4.5, 6.7);
    EXPECT_EQ(topOf("A-1"), topOf("B-1"));
    EXPECT_EQ(topOf("A-3"), topOf("B-3"));
    expectSpan("A-p1", 2.7, 3.0);
    EXPECT_TRUE(only("A-p1").bold());
    expectSpan("A-q1", 3.2, 3.9);
    expectSpan("B-p1", 6.7, 7.0);
    expectSpan("B-q1", 7.2, 7.9);
    // A disqualified team: its status over points and quotient.
    expectSpan("disqualifiziert", 2.5, 4.0);
    // The status box covers the places of both values, so printing them as well would put one text
    // over the other.
    EXPECT_FALSE(drawn("A-p2"));
    EXPECT_FALSE(drawn("A-q2"));
    // The total of a two-leg final is no larger than the rest here.
    EXPECT_EQ(only("T1").font.height, height(11));
    // The officials below the longer table, B.
    EXPECT_GT(footTop(), topOf("B-5"));
}

TEST_F(Finals, AGroupFileThatCannotBeReadOrIsNoGroupIsReportedOncePerJob)
{
    pairs(2, 1);
    groupFile("b.dat", "Mannschaftsschiessen", "Gruppe B", 4, "B-");
    groupFile("ziel.dat", "Zielschiessen_1_Durchgang", "Ziel", 4, "Z-");
    groupFiles("fehlt.dat", "b.dat");
    printPairsWithGroups();
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message is put together from three language texts around the full path of the file, in
    // this order.
    EXPECT_EQ(ui.messages[0].text, message(24) + " " + path("fehlt.dat") + " " + message(25) + " " + message(22));
    EXPECT_EQ(ui.messages[0].caption, german("MESSAGE_BOX", "Titel_Fehler"));
    EXPECT_EQ(ui.messages[0].flags, plat::MB_OK | plat::MB_ICONERROR);
    // The left half stays empty; the foot follows group B.
    EXPECT_TRUE(drawn("B-4"));
    // Below the final's last row, a text must stand in the right half or, like the officials,
    // under group B. Single blanks are passed over, as they show nothing on paper.
    for (const Text& t : surface->texts()) {
        if (t.rect.top > topOf("T2") && t.text != " ") {
            EXPECT_TRUE(t.rect.left >= dev(4.0) || t.rect.top > topOf("B-4")) << t.text;
        }
    }
    EXPECT_GT(footTop(), topOf("B-4"));

    // The preview draws the page again: no second message in the same job.
    printPairsWithGroups(true);
    // The second drawing uses the context made before, which has already tried the files and
    // reported the missing one.
    EXPECT_EQ(ui.messages.size(), 1u);

    // A new job; a target competition as group B.
    ui.messages.clear();
    // This time both files can be read, but the type of the second is not a group's. It gets
    // another message and is left out, while group A is still printed.
    groupFile("a.dat", "Mannschaftsschiessen", "Gruppe A", 2, "A-");
    groupFiles("a.dat", "ziel.dat");
    printPairsWithGroups();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, message(58) + " " + path("ziel.dat") + " " + message(59));
    EXPECT_FALSE(drawn("Ziel"));
    EXPECT_FALSE(drawn("Z-1"));
    EXPECT_TRUE(drawn("A-2"));
}

TEST_F(Finals, GroupsCAndDStandOneLineBelowTheLongerOfAAndB)
{
    groups(6, 3);
    groupFile("a.dat", "Mannschaftsschiessen", "Gruppe A", 5, "A-");
    groupFile("b.dat", "Mannschaftsschiessen", "Gruppe B", 3, "B-");
    groupFile("d.dat", "Mannschaftsschiessen", "Gruppe D", 2, "D-");
    groupFile("c.dat", "Mannschaftsschiessen", "Gruppe C", 1, "C-");

    // C empty, D set: D alone on the right of the lower band.
    groupFiles("a.dat", "b.dat", "", "d.dat");
    // The lower tables keep their sides: D stays on the right even when C is not set, and an unset
    // group is not reported as an error.
    printGroupsWithGroups();
    EXPECT_TRUE(ui.messages.empty());
    expectSpan("Gruppe D", 4.2, 7.7);
    expectSpan("D-1", 4.5, 6.7);
    const int step = topOf("A-2") - topOf("A-1");
    // The blank line, then the title's own line.
    EXPECT_GT(topOf("Gruppe D"), topOf("A-5"));
    // The row height is measured in table A. One blank row and then the title put "Gruppe D" about
    // two steps below "A-5", so it must come before the third.
    EXPECT_LT(topOf("Gruppe D"), topOf("A-5") + 3 * step);
    EXPECT_GT(footTop(), topOf("D-2"));

    // Both set: side by side.
    groupFiles("a.dat", "b.dat", "c.dat", "d.dat");
    printGroupsWithGroups();
    EXPECT_EQ(topOf("Gruppe C"), topOf("Gruppe D"));
    expectSpan("Gruppe C", 0.2, 4.0);
    // D has one team more than C, so the officials have to follow the longer table of the lower
    // band as well.
    EXPECT_GT(footTop(), topOf("D-2"));
}

TEST_F(Finals, GroupTablesReadBackFromAPdfSideBySide)
{
    pairs(4, 2);
    groupFile("a.dat", "Mannschaftsschiessen", "Gruppe A", 3, "Alpha");
    groupFile("b.dat", "Mannschaftsschiessen", "Gruppe B", 3, "Beta");
    groupFiles("a.dat", "b.dat");
    // Read before the rendering starts; the drawing function keeps a reference to this job, which
    // has to live until the PDF is finished.
    PrintContext& context = groupJob();
    const Pdf pdf = renderPdf(
        [&](CPrintLayout& p) { standings::PrintFinalPairsWithGroupTables(view, context, p, pageNumber); }, 1, false);
    EXPECT_NE(pdf.info.find("Pages:           1\n"), std::string::npos) << pdf.info;
    ASSERT_EQ(pdf.pages.size(), 1u);
    const std::string& text = pdf.pages[0];
    for (const char* name : {"Team 1", "Team 4", "Alpha1", "Beta3"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    // One line holds a team of each group.
    bool sideBySide = false;
    size_t start = 0;
    // Goes through the page line by line. For a last line without a line break find gives npos:
    // substr then takes the rest, and start is set to the end so that the loop stops.
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        // Finding both names in one line shows that the tables share their rows, and their order
        // there shows that A stands on the left.
        if (line.find("Alpha2") != std::string::npos && line.find("Beta2") != std::string::npos)
            sideBySide = line.find("Alpha2") < line.find("Beta2");
        start = end == std::string::npos ? text.size() : end + 1;
    }
    EXPECT_TRUE(sideBySide) << text;
}

TEST_F(Finals, ALongFinalGoesOnToFurtherPagesAndTheGroupTablesFollowIt)
{
    pairs(64, 2);
    groupFile("a.dat", "Mannschaftsschiessen", "Gruppe A", 12, "A-");
    groupFile("b.dat", "Mannschaftsschiessen", "Gruppe B", 12, "B-");
    // Group A is pointed at a file that does not exist, although "a.dat" was written, so the count
    // of messages can be followed through counting and printing.
    groupFiles("fehlt.dat", "b.dat");
    int pages = 0;
    PrintContext& context = groupJob();
    // Pages are counted with the same context that prints them below, and on a layout, because the
    // room on the page decides how many there are.
    draw([&](CPrintLayout& page) { pages = standings::FinalStandingsPages(view, context, page, false, true); });
    EXPECT_TRUE(surface->ops().empty()) << "counting draws nothing";
    ASSERT_GT(pages, 1);
    // The job reports the missing group file once, while counting.
    ASSERT_EQ(ui.messages.size(), 1u);

    std::vector<std::string> teams;
    std::vector<int> groupPages;
    for (int p = 1; p <= pages; ++p) {
        draw([&](CPrintLayout& page) { standings::PrintFinalPairsWithGroupTables(view, context, page, pageNumber); },
             p);
        SCOPED_TRACE("page " + std::to_string(p));
        EXPECT_EQ(textsReading("Liga").size(), 1u) << "the event on every page";
        EXPECT_EQ(drawn(column("Titel_Turniersieger") + "  Team 1"), p == 1) << "the winner on the first";
        bool rows = false;
        // Collects the teams across all pages in the order printed. The winner's title also
        // contains "Team 1" but begins with other words, so it is not taken for a row.
        for (const Text& t : surface->texts())
            if (t.text.rfind("Team ", 0) == 0) {
                teams.push_back(t.text);
                rows = true;
            }
        // The headings must be there exactly when the page has rows of the final: a page with only
        // group tables or officials goes without them.
        EXPECT_EQ(drawn(column("Spalte2")), rows) << "the column headings above the final's rows";
        for (const Text& t : surface->texts())
            EXPECT_LE(t.layout.bottom, dev(11.0)) << t.text;
        // The last team of group B marks the page on which its table ends; seen on two pages, the
        // tables would have been printed twice.
        if (drawn("B-12"))
            groupPages.push_back(p);
    }
    // After the loop the surface still holds the last page drawn.
    EXPECT_GT(footTop(), 0) << "the officials close the last page";
    EXPECT_EQ(groupPages.size(), 1u) << "the group tables follow the final once";
    std::vector<std::string> all;
    for (int n = 1; n <= 64; ++n)
        all.push_back("Team " + std::to_string(n));
    // Comparing the whole list finds a team lost at a page break, one printed on both sides of it,
    // and a wrong order.
    EXPECT_EQ(teams, all);
    EXPECT_EQ(ui.messages.size(), 1u);
}

} // namespace
