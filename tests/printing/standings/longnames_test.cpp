// Every printout of the standings and lists with names as long as the entry
// fields take: each text stays in its cell or field.
#include "standings_fixture.h"

#include "printing/printcontext.h"
#include "printing/standings/printouts.h"
#include "results/pairing.h"

#include <gtest/gtest.h>

using namespace standingstest;

namespace {

// Goes into the event title and into the folder and file names below, so the files written for a
// case carry the same event name as the view.
const std::string kKind = "Landesmeisterschaft Mannschaftsspiel Herren Allgemeine Klasse Tauernblick";
const std::string kPlayerFolder = "ev/Spieler_" + kKind + "_12.10.2024";
// \xE4 is the single Windows-1252 byte for the a-umlaut. The escape ends at the n that follows,
// since n is no hex digit.
const std::string kHeatFolder = "ev/Durchg\xE4nge_" + kKind + "_12.10.2024";

// The entry fields set no limit: long club names and player names with
// titles.
const std::vector<std::string>& kClubs = testsupport::kLongClubNames;
const std::string& kPerson = testsupport::kLongPersonName;
// Five names, the longest placed first. teams() gives the same five to every club, and targets()
// hands them out row by row, starting again after the fifth.
const std::vector<std::string> kPlayers = {
    kPerson,
    "Ing. Bartholomaeus Hinterholzer-Oberwaldbacher",
    "Mag. Rosemarie-Katharina Unterwaldbach-Tauernblick",
    "Dr. Johann-Nepomuk Oberhollensteiner-Sankt-Margarethen",
    "Theresia Schwarzenbacher-Hinterhollenstein",
};

// Puts the view and its files into the state a printout needs. The tests run many cases on one
// view within a single SetUp, so the preparing methods call fresh(), directly or through another
// of them, before they fill the list. A new one has to do the same, or rows and mode flags of the
// case before remain.
class LongNames : public StandingsTest {
protected:
    void SetUp() override
    {
        // The base class goes first, so that the long texts set below are laid over whatever it
        // puts into the view.
        StandingsTest::SetUp();
        view.m_VeranstaltungsVerein = kClubs[1];
        view.m_Veranstaltungsart = kKind;
        view.m_Veranstaltungsort = "Sankt Margarethen im Lungau-Oberhollenstein am Tauernblick";
        view.m_Bahnanlage = "Eisstockhalle Raiffeisenbank Oberhollenstein-Tauernblick Bahnen 1 bis 16";
        // \x80 is the euro sign in Windows-1252.
        view.m_Startgeld = "20,00 \x80";
        // The three officials get a club in brackets after the name, which makes their lines
        // longer than a name alone would.
        view.m_Wettbewerbsleiter = kPerson + " (" + kClubs[0] + ")";
        view.m_Spielleiter = kPlayers[3] + " (" + kClubs[1] + ")";
        view.m_Wettkampfauswertung = kPlayers[2] + " (" + kClubs[2] + ")";
        // Written as plain INI text, unlike the records that go through writeEnciphered. The team
        // and the target competition have a section each.
        writeFile("Sonstiges/Zahlungsbestaetigung.txt",
                  "[Mannschaftsschiessen_deutsch]\r\nTitel=Startgeld\r\nTitel_2=Quittung\r\n1_Zeile=Betrag\r\n"
                  "2_Zeile=erhalten\r\nden=am\r\nKassier=Kassier\r\n"
                  "[Zielschiessen_deutsch]\r\nTitel=Startgeld\r\nTitel_2=Quittung\r\nKassier=Kassier\r\n");
    }

    // Clears the list and the mode flags. m_showGameResults, m_showQuotient and m_finalsGroupFile
    // are not touched, so what teams() or groupTables() put there stays for the cases that follow.
    void fresh()
    {
        view.m_list.DeleteAllItems();
        // Deleting column 0 moves the others down, so the index stays valid until no column is
        // left.
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
        view.m_modeTeam = view.m_modeTarget = view.m_modeTarget1 = view.m_modeTarget2 = false;
        view.m_modeFinals = view.m_finals3 = view.m_finals4 = false;
    }

    // A round robin of the clubs at its end: standings, the players of every
    // team, and every game of the last heat stored.
    void teams(bool sideBySide)
    {
        // Has to come before makeTeamList, since it removes the columns as well as the rows.
        fresh();
        const int n = static_cast<int>(kClubs.size());
        makeTeamList(n);
        for (int r = 0; r < n; ++r) {
            view.m_list.SetItemText(r, 0, std::to_string(r + 1));
            view.m_list.SetItemText(r, 2, kClubs[static_cast<size_t>(r)]);
            view.m_list.SetItemText(r, 3, "AUT");
            // The two point columns add up to 10 in each row: row 0 reads 10 and 0, row 3 reads 4
            // and 6.
            view.m_list.SetItemText(r, 4, std::to_string(10 - 2 * r));
            view.m_list.SetItemText(r, 5, std::to_string(2 * r));
            view.m_list.SetItemText(r, 6, std::to_string(90 - r));
            view.m_list.SetItemText(r, 7, "1,234");
            // Falls by 10 a row, from 40 in row 0 over 0 in row 4 to -10 in row 5, so a minus sign
            // is printed too.
            view.m_list.SetItemText(r, 8, std::to_string(40 - 10 * r));
            // One record of ten fields: the five names first, then five numbers in the same order.
            // The file is named after the club and its place in the list, counted from 1, so row 0
            // gives "<club>_1.dat".
            std::vector<std::string> players = kPlayers;
            players.insert(players.end(), {"123456", "234567", "345678", "456789", "567890"});
            writeEnciphered(kPlayerFolder + "/" + kClubs[static_cast<size_t>(r)] + "_" + std::to_string(r + 1) +
                                ".dat",
                            {players});
        }
        // A remark in the fifth row, which needs at least five clubs. groupTables() puts the same
        // text into field 9 of its fifth team.
        view.m_list.SetItemText(4, 9, "nicht angetreten");
        // The second field works the other way round from the parameter: "0" puts the players side
        // by side, "1" puts them below.
        writeEnciphered(kPlayerFolder + "/Einstellungen_Ausdruck.ini", {{"6", sideBySide ? "0" : "1", "1"}});
        // The same two values, the number of teams and 1, end the name of the heat file written
        // below. Change them together, or the two files no longer match.
        writeEnciphered(kHeatFolder + "/Durchgang_Runde.dat", {{std::to_string(n), "1"}});
        PairingTable table{};
        // Both arguments are n: the pairing is worked out for n teams in round n, the last heat.
        ComputeRoundPairing(table, n, n);
        std::vector<std::vector<std::string>> games;
        // Lanes count from 1. n / 2 rounds down, so an odd number of teams leaves one without a
        // game: 7 teams give 3 games.
        for (int lane = 1; lane <= n / 2; ++lane) {
            const auto game = record(PairingStarter(table, lane), PairingOpponent(table, lane), "14", "9");
            games.emplace_back(game.begin(), game.end());
        }
        writeEnciphered(kHeatFolder + "/Durchgang_" + kKind + "_" + std::to_string(n) + "_1.dat", games);
        view.m_showGameResults = true;
        view.m_showQuotient = true;
    }
    // The finals, the longest club winning.
    void pairs()
    {
        fresh();
        makePairList(6, 2);
        for (int r = 0; r < 6; ++r) {
            view.m_list.SetItemText(r, 0, std::to_string(r + 1));
            // Shifted by one so that row 0, the winner, gets kClubs[1], the name the winner bar is
            // checked for. The modulo keeps the index inside the list for the last rows.
            view.m_list.SetItemText(r, 2, kClubs[static_cast<size_t>(r + 1) % kClubs.size()]);
            view.m_list.SetItemText(r, 3, "AUT");
            for (int c = 4; c <= 7; ++c)
                view.m_list.SetItemText(r, c, std::to_string(10 + c));
        }
    }
    void groups()
    {
        // teams() resets the mode flags through fresh(), so the flags for the finals have to be
        // set after it.
        teams(false);
        view.m_modeTeam = false;
        view.m_modeFinals = true;
        view.m_finals3 = true;
        // Puts kClubs[1] first, as in pairs(). Row 1 still holds the same club, so the name stands
        // in the list twice.
        view.m_list.SetItemText(0, 2, kClubs[1]);
    }
    // Two saved groups of the clubs, named after the event.
    void groupTables()
    {
        pairs();
        for (const char* rel : {"a.dat", "b.dat"}) {
            // The first record is a heading with the kind of competition and the event; one record
            // a team follows.
            std::vector<std::vector<std::string>> sections{{"Mannschaftsschiessen", kKind}};
            for (size_t i = 0; i < kClubs.size(); ++i) {
                // Eleven fields, of which those not set stay empty. The indexes used match the
                // list columns in teams(): 0 the place, 2 the club, 4 the points, 7 the quotient
                // text and 9 the remark.
                std::vector<std::string> team(11);
                team[0] = std::to_string(i + 1);
                team[2] = kClubs[i];
                team[4] = "12";
                team[7] = "1,234";
                if (i == 4)
                    team[9] = "nicht angetreten";
                sections.push_back(team);
            }
            writeEnciphered(rel, sections);
        }
        // Two of the four places are filled; the empty ones stand for groups that are not there.
        // The view gets full paths, while writeEnciphered takes the names relative to the test's
        // folder.
        view.m_finalsGroupFile = {path("a.dat"), path("b.dat"), "", ""};
    }
    void targets(int heats)
    {
        fresh();
        makeTargetList(6, heats);
        for (int r = 0; r < 6; ++r) {
            // Six rows share five names, so row 5 shows kPlayers[0] again. The clubs are taken
            // without a modulo and need at least six entries.
            view.m_list.SetItemText(r, 2, kPlayers[static_cast<size_t>(r) % kPlayers.size()]);
            view.m_list.SetItemText(r, 3, kClubs[static_cast<size_t>(r)]);
        }
    }
};

} // namespace

// Mended: the ruled tables (target lists, short list, schedule, participant
// list), the standings' column headings and the finals' winner bar clipped
// what did not fit at their cell's or bar's edge.
TEST_F(LongNames, EveryTextOfTheStandingsAndListsStaysInItsCellWhole)
{
    using Paint = void (*)(const CGleitorViewData&, const PrintContext&, CPrintLayout&, int);
    // The printouts share one signature, so a plain function pointer is enough to list them.
    // landscape defaults to false and is given just for the target list with two heats.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        Paint paint;
        bool landscape = false;
    };
    auto teamsBelow = [this] { teams(false); };
    auto teamsBeside = [this] { teams(true); };
    const Case cases[] = {
        {"team standings, players below", teamsBelow, standings::PrintTeamStandings},
        {"team standings, players side by side", teamsBeside, standings::PrintTeamStandings},
        {"final in pairs", [this] { pairs(); }, standings::PrintFinalPairsStandings},
        {"final in groups", [this] { groups(); }, standings::PrintFinalGroupsStandings},
        {"final in pairs with the group tables", [this] { groupTables(); },
         standings::PrintFinalPairsWithGroupTables},
        {"target list, one heat", [this] { targets(1); }, standings::PrintTargetOneHeatResults},
        {"target list, two heats", [this] { targets(2); }, standings::PrintTargetTwoHeatsResults, true},
        {"association's short list", [this] { targets(2); }, standings::PrintTargetAssociationResults},
        {"schedule", teamsBelow, standings::PrintSchedule},
        {"participant list", teamsBelow, standings::PrintParticipantList},
        {"payment confirmations, 1 a page", teamsBelow, standings::PrintPaymentConfirmations1},
        {"payment confirmations, 2 a page", teamsBelow, standings::PrintPaymentConfirmations2},
        {"payment confirmations, 3 a page", teamsBelow, standings::PrintPaymentConfirmations3},
    };
    // Headings and labels differ in length between the languages, so a text that fits in one may
    // not fit in the other.
    for (const char* language : {"deutsch", "englisch"}) {
        chooseLanguage(language);
        view.m_languageName = language;
        for (const Case& c : cases) {
            c.prepare();
            // Made after prepare(), because it is built from the view and its two Read calls need
            // the files the case has just written.
            PrintContext job(view);
            job.ReadScheduleGames(view);
            job.ReadGroupTables(view);
            for (int page : {1, 2}) {
                const Surface& s = draw([&](CPrintLayout& p) { c.paint(view, job, p, page); }, page, c.landscape);
                // Page 1 must show something. Page 2 may be blank, as a short printout ends on the
                // first page.
                EXPECT_TRUE(page > 1 || !s.texts().empty()) << c.name;
                const std::string where = std::string(c.name) + ", " + language + ", page " + std::to_string(page);
                // ADD_FAILURE does not stop the test, so one run reports the faults of all cases,
                // languages and pages together.
                for (const std::string& fault : testsupport::textsOutOfPlace(s))
                    ADD_FAILURE() << where << ": " << fault;
                for (const std::string& fault : testsupport::textsCutByTheirBox(s))
                    ADD_FAILURE() << where << ": " << fault;
            }
        }
    }
}

// What a reader must be able to tell on each list: two teams of one club,
// two participants whose long names differ only at their end, a free lane,
// the headings and the winner. Each text is drawn whole, set smaller, or
// cut with a visible mark and, where the list shows no start number, with
// the start number after the mark.
TEST_F(LongNames, TheListsTellApartWhatTheirLongNamesHold)
{
    using Paint = void (*)(const CGleitorViewData&, const PrintContext&, CPrintLayout&, int);
    const std::string cut(1, plat::kEllipsis);
    // The changed names go in after targets(), which fills the same cells. They differ from the
    // 5th character from the end on, where a narrow cell has already cut them.
    auto twoLongNames = [this](int heats) {
        targets(heats);
        view.m_list.SetItemText(0, 2, kPerson + " sen.");
        view.m_list.SetItemText(1, 2, kPerson + " jun.");
    };
    struct Case {
        const char* name;
        std::function<void()> prepare;
        Paint paint;
        bool landscape;
        std::vector<std::string> shown;
    };
    // The expected texts show how two alike names stay apart. The short list cuts both at the same
    // letter and adds (100) and (101). The list of one heat still reaches the s or j. With two
    // heats both names shrink to one text, and the separate start numbers 100 and 101 tell them
    // apart.
    const Case cases[] = {
        {"participant list", [this] { teams(false); }, standings::PrintParticipantList, false,
         {"ESC Tauernblick-Oberhollenstein Sektion Eisstock", "ESC Tauernblick-Oberhollenstein Sektion Eisstock II",
          "Eisstocksportverein Unterwaldbach-Hinterhollenstein-Sankt Margar" + cut + " 1923"}},
        {"association's short list", [&] { twoLongNames(2); }, standings::PrintTargetAssociationResults, false,
         {"Dipl.-Ing. Maximilian-Alexander Albrecht-Schumacher-Oberhollens" + cut + " (100)",
          "Dipl.-Ing. Maximilian-Alexander Albrecht-Schumacher-Oberhollens" + cut + " (101)"}},
        {"target list, one heat", [&] { twoLongNames(1); }, standings::PrintTargetOneHeatResults, false,
         {kPerson + " s" + cut, kPerson + " j" + cut, "100", "101"}},
        {"target list, two heats", [&] { twoLongNames(2); }, standings::PrintTargetTwoHeatsResults, true,
         {"Dipl.-Ing. Maximilian-Alexander Albrecht-Schumacher-Oberh" + cut, "100", "101"}},
        {"schedule", [this] { teams(false); }, standings::PrintSchedule, false, {"Spielfrei"}},
        {"team standings", [this] { teams(false); }, standings::PrintTeamStandings, false,
         {"Startnr.", "Differenz"}},
        {"final in pairs", [this] { pairs(); }, standings::PrintFinalPairsStandings, false,
         {"Turniersieger: " + kClubs[1]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // The group tables are not read here, as none of these cases prints them. No language is
        // chosen either, so the German headings expected above rest on the language the fixture
        // starts with.
        PrintContext job(view);
        job.ReadScheduleGames(view);
        const Surface& s = draw([&](CPrintLayout& p) { c.paint(view, job, p, 1); }, 1, c.landscape);
        for (const std::string& text : c.shown)
            EXPECT_TRUE(drawn(text)) << text;
        for (const std::string& fault : testsupport::textsCutByTheirBox(s))
            ADD_FAILURE() << fault;
    }
}
