// The printed standings of a team round robin.
#include "standings_fixture.h"

#include "platform/paths.h"
#include "printing/printcontext.h"
#include "printing/standings/printouts.h"
#include "support/bmpbuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace standingstest;

namespace {

// Made up of the event's kind and date. Both have to agree with what the view holds, or the
// printout looks for its players and options in another folder.
const std::string kPlayerFolder = "ev/Spieler_Liga_12.10.2024";

// Fixture for the team standings. SetUp fills the list in the view, the write helpers put
// enciphered files for options and players beside it, and print builds a new job from both and
// draws one page. The readers then find cells by the inch at which their boxes begin. A test
// therefore has to write its files and change the view before it calls print, and read the surface
// before it prints again.
class TeamStandings : public StandingsTest {
protected:
    void SetUp() override
    {
        // The base has to be set up first, since the lines below already fill its view.
        StandingsTest::SetUp();
        makeTeamList(8);
        // Eight teams whose figures differ from row to row: the first has 16, 0, 90 and 40, the
        // last 2, 14, 83 and -30. The values 16, 90 and 40 occur once each, so a test can look
        // them up by their text.
        for (int r = 0; r < 8; ++r) {
            view.m_list.SetItemText(r, 0, std::to_string(r + 1));
            view.m_list.SetItemText(r, 3, "AUT");
            view.m_list.SetItemText(r, 4, std::to_string(16 - 2 * r));
            view.m_list.SetItemText(r, 5, std::to_string(2 * r));
            view.m_list.SetItemText(r, 6, std::to_string(90 - r));
            view.m_list.SetItemText(r, 8, std::to_string(40 - 10 * r));
        }
        view.m_VeranstaltungsVerein = "EV Seeblick";
        view.m_Veranstaltungsort = "Seeblick";
    }

    // A job of the standings as the event and the files stand now; the
    // place ranges once a job has read them.
    void print(int page = 1)
    {
        // A new job for every print, so that files written between two prints take effect.
        PrintContext job(view);
        if (placeRangesRead)
            job.ReadPlaceRanges();
        draw([&](CPrintLayout& on) { standings::PrintTeamStandings(view, job, on, page); }, page);
    }
    // Off at the start of each test, since every test gets its own fixture object. Once set, it
    // holds for all later prints of that test.
    bool placeRangesRead = false;
    std::string header(const char* key) const { return german("Mannschaft_Durchgang_Header", key); }

    // Five names and their pass numbers for the team of row r.
    void writePlayers(int row, const std::vector<std::string>& values)
    {
        // The file needs exactly ten values, five names and then the five pass numbers in the same
        // order. A shorter list is filled up with empty ones, so a test gives only what it needs.
        std::vector<std::string> ten = values;
        ten.resize(10);
        // The file name joins the club's name and its number; row 0 gives "Verein 1_1.dat".
        writeEnciphered(kPlayerFolder + "/Verein " + std::to_string(row + 1) + "_" + std::to_string(row + 1) + ".dat",
                        {ten});
    }
    void writeOptions(const std::string& count, const std::string& below, const std::string& beside)
    {
        writeEnciphered(kPlayerFolder + "/Einstellungen_Ausdruck.ini", {{count, below, beside}});
    }
    void playersForEveryTeam()
    {
        // The pass number is the sixth value and so belongs to the first name.
        for (int r = 0; r < 8; ++r)
            writePlayers(r, {"Kapitan" + std::to_string(r + 1), "Zweite" + std::to_string(r + 1), "", "", "",
                             "P" + std::to_string(r + 1)});
    }
    // The cells of the place column (the notes and officials begin at 0.1 too).
    std::vector<Text> placeCells() const
    {
        std::vector<Text> out;
        for (const Text& t : startingAt(0.1)) {
            // Place cells and their marks end at 0.5 in or before, while the notes and officials
            // that begin at the same edge run further right.
            if (t.rect.right <= dev(0.5))
                out.push_back(t);
        }
        return out;
    }
    // The texts whose box begins at `left` inches.
    std::vector<Text> startingAt(double left) const
    {
        std::vector<Text> out;
        for (const Text& t : surface->texts()) {
            // Exact comparison works because the expected edge goes through the same conversion
            // from inches as the drawing. A heading above the cells with the same left edge is
            // found too, and comes first.
            if (t.rect.left == dev(left) && t.text != " ")
                out.push_back(t);
        }
        return out;
    }
};

TEST_F(TeamStandings, TheHeadingTellsHowFarTheRoundRobinHasCome)
{
    struct Case {
        int heat, round;
        std::string heading;
        int size;
        bool bold;
    };
    // The round is named only from the second one on. With eight teams, heat 8 already counts as
    // the end: the heat number disappears and the heading turns bold and larger.
    for (const Case& c : {Case{3, 1, header("zeile1") + "  3", 14, false},
                          Case{3, 2, header("zeile1") + "  3 " + header("zeile2") + "  2", 14, false},
                          Case{8, 1, header("zeile4"), 16, true}}) {
        writePosition(c.heat, c.round);
        print();
        const Text heading = only(c.heading);
        EXPECT_EQ(heading.font.height, height(c.size)) << c.heading;
        EXPECT_EQ(heading.bold(), c.bold) << c.heading;
        EXPECT_TRUE(heading.format & plat::DT_CENTER);
        EXPECT_EQ(heading.rect.left, 0);
        // Centred between 0 and 8 in, so over the width of the page and not over the table.
        EXPECT_EQ(heading.rect.right, dev(8.0));
        EXPECT_EQ(heading.layout.lines, 1);
    }
    // Nothing played yet: no heading at all.
    writePosition(0, 0);
    print();
    // Both the running and the final heading are looked for in every text, as part of it, so a
    // heading joined with a number would be found as well.
    for (const char* key : {"zeile1", "zeile4"}) {
        for (const Text& t : surface->texts())
            EXPECT_EQ(t.text.find(header(key)), std::string::npos);
    }
}

TEST_F(TeamStandings, TheTableShowsEveryTeamInTheColumnsOfItsHeadings)
{
    writePosition(3, 1);
    // The sixth team, with the status in column 9 of the list.
    view.m_list.SetItemText(5, 9, german("KONTEXT", "Disqualifizieren"));
    print();
    // The headings and the cells of the first row share their columns.
    // Headings in 14 pt; the two too wide for their columns a little smaller.
    struct Column {
        // The member with a default comes last, so an entry can leave out the heading size and get
        // 14.
        const char* key;
        double left, right;
        std::string firstRow;
        int headingSize = 14;
    };
    for (const Column& c : {Column{"Spalte2", 0.7, 2.9, "Verein 1"}, Column{"Spalte1", 2.9, 3.6, "1", 12},
                            Column{"Spalte3", 3.6, 4.3, "AUT"}, Column{"Spalte4", 4.3, 5.0, "16"},
                            Column{"Spalte5", 5.0, 5.8, "0"}, Column{"Spalte6", 5.8, 6.9, "90"},
                            Column{"Spalte8", 7.0, 7.8, "40", 12}}) {
        const Text heading = only(german("ID_VER_MANNSCHAFTEN1", c.key));
        EXPECT_EQ(heading.rect.left, dev(c.left)) << c.key;
        EXPECT_EQ(heading.rect.right, dev(c.right)) << c.key;
        EXPECT_EQ(heading.font.height, height(c.headingSize)) << c.key;
        // The texts come in drawing order: index 0 is the heading, index 1 the first team's cell.
        // The size check below has to stop the test before index 1 is read.
        const auto cells = startingAt(c.left);
        ASSERT_GE(cells.size(), 2u) << c.key;
        EXPECT_EQ(cells[1].text, c.firstRow) << c.key;
        EXPECT_EQ(cells[1].rect.right, dev(c.right)) << c.key;
        EXPECT_EQ(cells[1].font.face, "Arial");
        EXPECT_EQ(cells[1].font.height, height(14));
    }
    EXPECT_TRUE(only("16").bold()); // the points
    EXPECT_FALSE(only("90").bold());
    const auto places = placeCells();
    ASSERT_EQ(places.size(), 8u);
    EXPECT_EQ(places[0].text, "1");
    // An unmarked place ends at 0.4 in; with a mark the cells are divided differently, as the test
    // of the final standings shows.
    EXPECT_EQ(places[0].rect.right, dev(0.4));
    EXPECT_TRUE(places[0].bold());
    EXPECT_TRUE(places[0].format & plat::DT_RIGHT);

    // A team with a status shows it across the point columns, which its row
    // leaves out.
    const Text status = only(german("KONTEXT", "Disqualifizieren"));
    EXPECT_EQ(status.rect.left, dev(4.3));
    // From 4.3 to 6.9 in the status covers three columns, Spalte4 to Spalte6.
    EXPECT_EQ(status.rect.right, dev(6.9));
    EXPECT_TRUE(status.bold());
    // The heading, seven teams' points and the one status, which begins at the same edge. The
    // other point columns have seven cells, because the status is not repeated there.
    EXPECT_EQ(startingAt(4.3).size(), 1u + 8u);
    for (double left : {5.0, 5.8, 7.0})
        EXPECT_EQ(startingAt(left).size(), 1u + 7u) << left;

    // Without the quotient neither stock points nor difference, headings included.
    view.m_showQuotient = false;
    print();
    EXPECT_FALSE(drawn(german("ID_VER_MANNSCHAFTEN1", "Spalte6")));
    EXPECT_FALSE(drawn(german("ID_VER_MANNSCHAFTEN1", "Spalte8")));
    EXPECT_FALSE(drawn("90"));
    EXPECT_FALSE(drawn("40"));
    // Only the two columns that belong to the quotient go; the points stay.
    EXPECT_TRUE(drawn("16"));
}

TEST_F(TeamStandings, FinalStandingsMarkPromotionAndRelegationAndGiveTheirNotes)
{
    // Marks and notes appear only once the round robin is over, so the position has to be the
    // final one.
    writePosition(8, 1);
    promote("1", "2", "+", "Aufstieg in die Landesliga");
    relegate("7", "8", "-", "Abstieg in die Kreisliga");
    print();

    const Text heading = only(header("zeile4"));
    EXPECT_TRUE(heading.bold());
    EXPECT_EQ(heading.font.height, height(16));
    const auto marks = placeCells();
    std::vector<std::string> markTexts;
    for (const Text& t : marks)
        markTexts.push_back(t.text);
    // Places 3 to 6 unmarked in their cell from 0.1; the others a mark there.
    EXPECT_EQ(markTexts, (std::vector<std::string>{"+", "+", "3", "4", "5", "6", "-", "-"}));
    // With a mark the place column is split: the mark ends at 0.3 in and the place follows from
    // 0.3 to 0.5. Without one the place has the cell from 0.1 to 0.4 to itself.
    for (const Text& t : marks)
        EXPECT_EQ(t.rect.right, dev(t.text == "+" || t.text == "-" ? 0.3 : 0.4)) << t.text;
    std::vector<std::string> markedPlaces;
    for (const Text& t : startingAt(0.3)) {
        markedPlaces.push_back(t.text);
        EXPECT_EQ(t.rect.right, dev(0.5));
        EXPECT_TRUE(t.bold());
    }
    EXPECT_EQ(markedPlaces, (std::vector<std::string>{"1", "2", "7", "8"}));

    const Text promotion = only("Aufstieg in die Landesliga");
    const Text relegation = only("Abstieg in die Kreisliga");
    EXPECT_EQ(promotion.rect.left, dev(0.1));
    EXPECT_EQ(promotion.font.height, height(12));
    // Comparing tops proves the order down the page: last team, promotion note, relegation note.
    EXPECT_GT(promotion.rect.top, only("Verein 8").rect.top);
    EXPECT_GT(relegation.rect.top, promotion.rect.top);

    // Before the last heat: no marks, no notes.
    writePosition(7, 1);
    print();
    // Nothing begins at 0.3 in any more, so the places are back in their undivided cells.
    EXPECT_TRUE(startingAt(0.3).empty());
    EXPECT_FALSE(drawn("Aufstieg in die Landesliga"));
}

TEST_F(TeamStandings, ABrokenOffTournamentShowsItsLastHeatAndThePlayersButNoMarks)
{
    writePosition(5, 1);
    writeFile(resultstest::kGroupFolder + "/Turnierabbruch.ini", "");
    // Set on purpose, although nothing of it may print: breaking off ends the competition without
    // promoting anybody.
    promote("1", "2", "+", "Aufstieg");
    writeOptions("3", "1", "0");
    playersForEveryTeam();
    print();

    const Text heading = only(header("zeile4"));
    EXPECT_TRUE(heading.bold());
    // Bold like the regular final heading but 14 pt and not 16, with a smaller second line that
    // names the last heat.
    EXPECT_EQ(heading.font.height, height(14));
    const Text second = only("(" + header("zeile5") + " 5)");
    EXPECT_EQ(second.font.height, height(12));
    EXPECT_FALSE(second.bold());
    EXPECT_GT(second.rect.top, heading.rect.top);
    EXPECT_FALSE(drawn("+"));
    EXPECT_FALSE(drawn("Aufstieg"));
    // "Anzahl" 3: the players of the first three rows only.
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(drawn("Kapitan" + std::to_string(r) + "     " + german("Mannschaft eingeben", "Text8") + "   P" +
                        std::to_string(r)),
                  r <= 3)
            << r;
}

TEST_F(TeamStandings, PlayersStandOneBelowTheOtherOrSideBySide)
{
    writePosition(8, 1);
    // With neither arrangement switched on, the players still print, one below the other.
    writeOptions("1", "0", "0");
    // Name and pass number lie five places apart: Dora at index 3 has the 44 at index 8.
    writePlayers(0, {"Anna", "Bert", "", "Dora", "", "11", "", "", "44"});
    writePlayers(1, {"Xaver"});
    print();

    const std::string label = german("Mannschaft eingeben", "Text6");
    const std::string pass = german("Mannschaft eingeben", "Text8");
    const Text labelText = only(label);
    EXPECT_EQ(labelText.rect.left, dev(0.7));
    // German at 14 pt: the names begin at 2.2 in, four points smaller.
    EXPECT_EQ(labelText.rect.right, dev(2.2));
    EXPECT_EQ(labelText.font.height, height(10));
    const Text first = only("Anna     " + pass + "   11");
    EXPECT_EQ(first.rect.left, dev(2.2));
    EXPECT_EQ(first.rect.right, dev(7.0));
    // The label and the first player share a line; the others follow below in the name column.
    EXPECT_EQ(first.rect.top, labelText.rect.top);
    const Text second = only("Bert");
    const Text fourth = only("Dora     " + pass + "   44");
    EXPECT_GT(second.rect.top, first.rect.top);
    EXPECT_GT(fourth.rect.top, second.rect.top);
    // The team rows after the players have to move down by as many lines as the players take.
    EXPECT_GT(only("Verein 2").rect.top, fourth.rect.top);
    EXPECT_FALSE(drawn("Xaver")); // only the first team

    // Side by side: one line; both set: one below the other wins.
    writeOptions("1", "0", "1");
    print();
    // Side by side, the pass number follows in brackets without its label, and a player who has
    // none is listed by name alone.
    EXPECT_TRUE(drawn("Anna (11), Bert, Dora (44)"));
    writeOptions("1", "1", "1");
    print();
    EXPECT_TRUE(drawn("Bert"));

    // A player file with nine keys gives no players.
    writeEnciphered(kPlayerFolder + "/Verein 1_1.dat", {{"Anna", "Bert", "", "", "", "", "", "", ""}});
    print();
    EXPECT_FALSE(drawn(label));
}

TEST_F(TeamStandings, KindAndDateThatAreNoFolderNameReadNoPrintOptions)
{
    // A name built without the check would lead into a folder below the
    // player folder.
    view.m_Datum = "12.10.2024/sub";
    // The file lies exactly where the unchecked name would lead, so the missing options below come
    // from the check and not from a missing file.
    writeEnciphered(kPlayerFolder + "/sub/Einstellungen_Ausdruck.ini", {{"8", "0", "1"}});
    {
        // The options are read while the job is built, so its members can be tested without
        // printing.
        const PrintContext job(view);
        EXPECT_FALSE(job.printOptionsFile);
        EXPECT_EQ(job.printOptionCount, 0);
        EXPECT_EQ(job.printOptionSideBySide, 0);
    }

    // What the program writes itself is accepted, and its players print.
    view.m_Veranstaltungsart = "Liga ( Gruppe A )";
    // Blanks and brackets are allowed in the kind, and blanks in the date; only names that would
    // leave the folder level are refused.
    view.m_Datum = "12. 10. 2024";
    const std::string folder = "ev/Spieler_Liga ( Gruppe A )_12. 10. 2024";
    writeEnciphered(folder + "/Einstellungen_Ausdruck.ini", {{"8", "0", "1"}});
    writeEnciphered(folder + "/Verein 1_1.dat", {{"Anna", "", "", "", "", "", "", "", "", ""}});
    // The position belongs to kind and date too, so it is written again under the new names. The
    // escape is the Latin-1 byte of the umlaut; it ends before the n, which is not a hexadecimal
    // digit.
    writeEnciphered("ev/Durchg\xE4nge_Liga ( Gruppe A )_12. 10. 2024/Durchgang_Runde.dat", {{"8", "1"}});
    {
        const PrintContext job(view);
        EXPECT_TRUE(job.printOptionsFile);
        EXPECT_EQ(job.printOptionCount, 8);
        EXPECT_EQ(job.printOptionSideBySide, 1);
    }
    print();
    EXPECT_TRUE(drawn("Anna"));
}

TEST_F(TeamStandings, PlaceRangesPrintInTheirFontsAfterAPreviewHasReadThem)
{
    writePosition(3, 1);
    // The first section holds the from and to places of the ranges in pairs, here 1 to 3 and 4 to
    // 6. Each section after it is the font of one range: face, size in tenths of a point, bold and
    // italic come first, and the colour's red, green and blue stand at indexes 6 to 8.
    writeEnciphered("Sonstiges/Eigenschafts_Werte.ini",
                    {{"1", "3", "4", "6", "", "", "1"},
                     {"Times New Roman", "125", "1", "0", "0", "0", "255", "0", "0", "1"},
                     {"Courier New", "160", "0", "1", "0", "0", "0", "0", "0", "1"},
                     {"Arial", "100", "0", "0", "0", "0", "0", "0", "0", "1"}});
    // A print straight after start-up: no ranges read yet.
    print();
    // The file is already there at this point, so plain type in every row shows that building a
    // job alone does not read the ranges.
    for (int r = 1; r <= 8; ++r) {
        const Text club = only("Verein " + std::to_string(r));
        EXPECT_EQ(club.font.face, "Arial");
        EXPECT_EQ(club.font.height, height(14));
        EXPECT_FALSE(club.bold() || club.font.italic);
        EXPECT_EQ(club.colour, plat::kBlack);
    }

    // The file menu's preview reads the ranges.
    placeRangesRead = true;
    print();
    for (int r = 1; r <= 8; ++r) {
        const Text club = only("Verein " + std::to_string(r));
        if (r <= 3) {
            EXPECT_EQ(club.font.face, "Times New Roman") << r;
            // The half point is dropped: 125 tenths become 12 pt.
            EXPECT_EQ(club.font.height, height(12)) << r; // 125 tenths
            EXPECT_TRUE(club.bold()) << r;
            EXPECT_EQ(club.colour, plat::rgb(255, 0, 0)) << r;
        } else if (r <= 6) {
            EXPECT_EQ(club.font.face, "Courier New") << r;
            EXPECT_TRUE(club.font.italic) << r;
            EXPECT_FALSE(club.bold()) << r;
        } else {
            // Places 7 and 8 lie in neither range and keep the plain type of the table.
            EXPECT_EQ(club.font.face, "Arial") << r;
            EXPECT_EQ(club.font.height, height(14)) << r;
            EXPECT_FALSE(club.bold() || club.font.italic) << r;
            EXPECT_EQ(club.colour, plat::kBlack) << r;
        }
    }
}

TEST_F(TeamStandings, ARangeFontReplacesTheOneBeforeAndASectionOfAnotherShapeChangesNothing)
{
    const std::vector<std::string> ranges = {"1", "3", "4", "6", "", "", "1"};
    const std::vector<std::string> red = {"Times New Roman", "125", "1", "0", "0", "0", "255", "0", "0", "1"};
    const std::vector<std::string> italic = {"Courier New", "160", "0", "1", "0", "1", "0", "0", "9", "1"};
    // Only two fonts follow the ranges here, so the third range is left without one.
    writeEnciphered("Sonstiges/Eigenschafts_Werte.ini", {ranges, red, italic});
    PrintContext job(view);
    job.ReadPlaceRanges();
    // Pairs lie one after the other, so index 3 is the upper end of the second range.
    EXPECT_EQ(job.placeRange[3], "6");
    EXPECT_TRUE(job.placeFontsInPrint);
    // Has to stop the test if the font is missing, because the next line dereferences it.
    ASSERT_TRUE(job.rangeFont[1]);
    const PrintContext::PlaceFont& font = *job.rangeFont[1];
    EXPECT_EQ(font.face, "Courier New");
    EXPECT_EQ(font.size, 16);
    EXPECT_FALSE(font.bold);
    // Underline comes from index 5 of the section. The Times section has bold set, so a font that
    // kept anything of the one before would show it here.
    EXPECT_TRUE(font.italic && font.underline);
    EXPECT_EQ(font.red, 0);
    EXPECT_EQ(font.blue, 9);

    // Six range keys, nine font keys, a section that is not there, no file:
    // what was read stays.
    std::vector<std::string> sixRanges = {"2", "2", "", "", "", ""};
    // The Times font without its last value, one key short of the ten a font section needs.
    std::vector<std::string> nineFont(red.begin(), red.end() - 1);
    writeEnciphered("Sonstiges/Eigenschafts_Werte.ini", {sixRanges, nineFont});
    // The same job reads again, since only an object that already holds values can show that they
    // are kept.
    job.ReadPlaceRanges();
    // Still 1 and not the 2 of the shorter section, so a section of the wrong length is dropped as
    // a whole and not copied as far as it goes.
    EXPECT_EQ(job.placeRange[0], "1");
    EXPECT_EQ(job.rangeFont[0]->face, "Times New Roman");
    EXPECT_EQ(job.rangeFont[1]->face, "Courier New");
    EXPECT_FALSE(job.rangeFont[2]);
    std::filesystem::remove(plat::fsPath(path("Sonstiges/Eigenschafts_Werte.ini")));
    job.ReadPlaceRanges();
    // With the file gone the reading leaves the job as it was and does not reset the switch.
    EXPECT_TRUE(job.placeFontsInPrint);
}

TEST_F(TeamStandings, TheHeatsGamesAndTheOfficialsFollowTheTable)
{
    writePosition(3, 1);
    // One game of heat 3 in round 1, the position written just before; it is printed below the
    // table with its score.
    writeHeat(3, 1, {record(1, 2, "9", "3")});
    view.m_Wettbewerbsleiter = "Anna Berger";
    print();
    const Text game = only("  9 : 3  ");
    EXPECT_GT(game.rect.top, textsReading("Verein 8").front().rect.top);
    const Text manager = only(german("Mannschaft_Durchgang_Footer", "Competition_Manager") + ": Anna Berger");
    EXPECT_GT(manager.rect.top, game.rect.top);
    EXPECT_EQ(manager.font.height, height(12)); // two points below the rows
    EXPECT_TRUE(drawn(german("Mannschaft_Durchgang_Footer", "Time") + ":  9:05:07"));

    view.m_showGameResults = false;
    print();
    // The view's switch removes the games although their heat file is still there.
    EXPECT_FALSE(drawn("  9 : 3  "));
}

TEST_F(TeamStandings, ALongClubNameStaysOnItsRowCutAtItsCellsEdge)
{
    // Too long for the 2.2 in of the club column at 14 pt.
    const std::string club = "Eisstockclub Sonnenhang-Oberwald";
    view.m_list.SetItemText(0, 2, club);
    print();
    const Text cell = only(club);
    EXPECT_EQ(cell.layout.lines, 1);
    // The single-line flag prevents wrapping into the row below, and without the no-clip flag the
    // text ends at its box.
    EXPECT_TRUE(cell.format & plat::DT_SINGLELINE);
    EXPECT_FALSE(cell.format & plat::DT_NOCLIP) << "cut at the cell's edge";
    EXPECT_EQ(cell.rect.right, dev(2.9));
    EXPECT_LE(cell.layout.bottom, only("Verein 2").rect.top) << "the row below stays clear";
}

TEST_F(TeamStandings, AnEmptyListStillPrintsItsColumnHeadingsBetweenTitleAndOfficials)
{
    view.m_list.DeleteAllItems();
    view.m_Wettbewerbsleiter = "Anna Berger";
    print();
    const int title = only("Liga").rect.top;
    const int officials =
        only(german("Mannschaft_Durchgang_Footer", "Competition_Manager") + ": Anna Berger").rect.top;
    // One baseline for them all, also under a heading set smaller.
    int baseline = -1;
    for (const char* key : {"Spalte0", "Spalte2", "Spalte1", "Spalte3", "Spalte4", "Spalte5", "Spalte6", "Spalte8"}) {
        const Text heading = only(german("ID_VER_MANNSCHAFTEN1", key));
        EXPECT_GT(heading.rect.top, title) << key;
        EXPECT_LT(heading.rect.top, officials) << key;
        // The baseline is taken as four fifths of the font height below the top. A 12 pt heading
        // therefore has to begin lower than a 14 pt one to stand on the same line.
        const int own = heading.rect.top + heading.font.height * 4 / 5;
        // The first heading has nothing to be compared with; each later one is held against the
        // heading before it.
        if (baseline >= 0) {
            EXPECT_EQ(own, baseline) << key;
        }
        baseline = own;
    }
}

TEST_F(TeamStandings, ALongTableGoesOnToFurtherPagesWithTheHeadAndTheColumnHeadings)
{
    // 64 teams, their players under the first three, and the 32 games of heat 3.
    for (int r = 8; r < 64; ++r) {
        // SetUp has made the first eight rows, so the new ones go on from index 8. They get place,
        // number and name only.
        view.m_list.InsertItem(r, std::to_string(r + 1));
        view.m_list.SetItemText(r, 1, std::to_string(r + 1));
        view.m_list.SetItemText(r, 2, "Verein " + std::to_string(r + 1));
    }
    writePosition(3, 1);
    writeFile(resultstest::kGroupFolder + "/Turnierabbruch.ini", "");
    // Three teams with players, one below the other, add lines to the first page, so the page
    // break cannot be worked out from the team rows alone.
    writeOptions("3", "1", "0");
    for (int r = 0; r < 3; ++r)
        writePlayers(r, {"Kapitan" + std::to_string(r + 1), "Zweite", "Dritte", "Vierte", "Fuenfte"});
    // Lane n pairs team n with team 65 - n, from 1 against 64 to 32 against 33, so each of the 64
    // teams plays once.
    std::vector<heatfile::LaneCardRecord> games;
    for (int lane = 1; lane <= 32; ++lane)
        games.push_back(record(lane, 65 - lane, std::to_string(lane), "0"));
    writeHeat(3, 1, games);

    int pages = 0;
    // The count runs on a real layout, because it depends on the heights of the fonts and rows
    // there.
    draw([&](CPrintLayout& page) { pages = standings::TeamStandingsPages(view, PrintContext(view), page); });
    EXPECT_TRUE(surface->ops().empty()) << "counting draws nothing";
    ASSERT_GT(pages, 1);

    // Both lists grow over all pages, so they can be compared with the full sequences after the
    // loop.
    std::vector<std::string> places, lanes;
    const std::string title = german("Ergebnisliste", "Header_Ergebnisse_fuer_Durchgang") + " 3";
    for (int p = 1; p <= pages; ++p) {
        print(p);
        SCOPED_TRACE("page " + std::to_string(p));
        // Every page: the event, the state of the competition and, while
        // the table goes on, its column headings.
        EXPECT_EQ(textsReading("Liga").size(), 1u);
        // The competition is broken off, so the final heading is expected although only heat 3 has
        // been reached.
        EXPECT_EQ(textsReading(header("zeile4")).size(), 1u);
        bool table = false;
        for (const Text& t : placeCells())
            if (t.text != " " && std::isdigit(static_cast<unsigned char>(t.text[0]))) {
                // Only texts that begin with a digit count as places. The cast in the condition is
                // needed because isdigit is undefined for negative values, which a plain char can
                // have.
                places.push_back(t.text);
                table = true;
            }
        // Holds in both directions: a page with team rows has the headings, and a page with only
        // games or officials must not show them.
        EXPECT_EQ(drawn(german("ID_VER_MANNSCHAFTEN1", "Spalte2")), table);
        bool lanesHere = false;
        // The lane numbers of the games begin at 0.8 in, an edge that no column of the standings
        // uses.
        for (const Text& t : startingAt(0.8)) {
            lanes.push_back(t.text);
            lanesHere = true;
        }
        // The title of the games is repeated on each page that has lanes and is absent from the
        // others.
        EXPECT_EQ(drawn(title), lanesHere);
        // Nothing below the paper.
        for (const Text& t : surface->texts())
            EXPECT_LE(t.layout.bottom, dev(11.0)) << t.text;
    }
    std::vector<std::string> all, allLanes;
    for (int n = 1; n <= 64; ++n)
        all.push_back(std::to_string(n));
    for (int n = 1; n <= 32; ++n)
        allLanes.push_back(std::to_string(n));
    // Equal sequences mean that no team was lost, repeated or moved at a page break; the next line
    // does the same for the lanes.
    EXPECT_EQ(places, all);
    EXPECT_EQ(lanes, allLanes);
    // The officials close the last page; a page after it is empty.
    EXPECT_TRUE(drawn(german("Mannschaft_Durchgang_Footer", "Competition_Manager") + ": "));
    // The check for the officials reads the surface left by the loop's last pass, so it has to
    // stay ahead of this print.
    print(pages + 1);
    EXPECT_TRUE(surface->ops().empty());
}

} // namespace
