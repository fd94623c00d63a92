// The completion lists "Sonstiges\Mannschaften.ini" and "Sonstiges\Spieler.ini"
// and the printout settings of the player lists.
#include "core/inifile.h"
#include "core/language.h"
#include "entry/teamentrylogic.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include "entry_fixture.h"

#include <cerrno>
#include <filesystem>

namespace {

using Items = std::vector<std::string>;

// Runs the entry logic straight on the fixture's view, without the dialog. In these tests Fill
// loads the completion lists from disk, the public fields stand in for what a user types, and OnOK
// or OnWeiter stores the team and adds new names to the list files. The results are compared with
// the exact file text, so section order, key numbers and line ends count as much as the names.
class TeamLists : public entrytest::TeamEntryTest {
protected:
    // Stores one new team through OK.
    void storeNewTeam(const std::string& club, const std::string& country)
    {
        // A fresh logic for each call, so Fill reads the list file as the call before left it.
        CTeamEntryLogic logic(view);
        logic.Fill();
        logic.m_strVereinsname = club;
        logic.m_strLand = country;
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_EQ(logic.OnOK(), CTeamEntryLogic::Result::Close);
    }
};

TEST_F(TeamLists, WithoutListFilesTheCountriesAreADI)
{
    CTeamEntryLogic logic(view);
    logic.Fill();
    // These three are offered only while there is no list file. With a file that lacks [Land] the
    // country list is empty, as ListsAreFoundByTheirSectionNames shows.
    EXPECT_EQ(logic.m_countryItems, (Items{"A", "D", "I"}));
    EXPECT_TRUE(logic.m_clubItems.empty());
    EXPECT_TRUE(logic.m_playerItems.empty());
}

TEST_F(TeamLists, StoringTeamsGrowsTheClubAndCountryLists)
{
    storeNewTeam("SV Blau", "A");
    EXPECT_EQ(readFile("Sonstiges/Mannschaften.ini"), "[Land]\r\n1=A\r\n[Vereinsname]\r\n1=SV Blau\r\n");

    storeNewTeam("SV Blau", "A");  // nothing new
    storeNewTeam("sv blau", "");   // other letter case: new; an empty country never is
    storeNewTeam("EC Rot", "D");
    // The file keeps the order in which the names were added, while the items checked below come
    // sorted: "EC Rot" is key 3 but is offered first.
    EXPECT_EQ(readFile("Sonstiges/Mannschaften.ini"),
              "[Land]\r\n1=A\r\n2=D\r\n[Vereinsname]\r\n1=SV Blau\r\n2=sv blau\r\n3=EC Rot\r\n");

    CTeamEntryLogic logic(view);
    logic.Fill();
    // "I" is gone: the built-in countries are not written to the file, so once it exists only
    // stored ones are offered.
    EXPECT_EQ(logic.m_countryItems, (Items{"A", "D"}));
    EXPECT_EQ(logic.m_clubItems, (Items{"EC Rot", "SV Blau", "sv blau"}));
}

TEST_F(TeamLists, AClubNameWithASemicolonIsOfferedWholeAndKeptOnce)
{
    storeNewTeam("EC Nord;Sued", "A;B");
    storeNewTeam("EC Nord;Sued", "A;B");
    // A name containing a semicolon is stored with one more at its end, a name without one is
    // stored bare. The added semicolon must be dropped before comparing, or the second call would
    // add the same name as key 2.
    EXPECT_EQ(readFile("Sonstiges/Mannschaften.ini"), "[Land]\r\n1=A;B;\r\n[Vereinsname]\r\n1=EC Nord;Sued;\r\n");

    CTeamEntryLogic logic(view);
    logic.Fill();
    EXPECT_EQ(logic.m_countryItems, Items{"A;B"});
    EXPECT_EQ(logic.m_clubItems, Items{"EC Nord;Sued"});
}

TEST_F(TeamLists, LineBreaksInANameNeverReachTheListFile)
{
    // A club name from an event row may hold anything.
    storeNewTeam("Neu\r\n2=X\r\n[Land]", "A");
    storeNewTeam("Neu\r\n2=X\r\n[Land]", "D\n");
    // Only the line breaks are dropped; the rest is joined into one value, so "2=X" and "[Land]"
    // can't become a key or a section of their own. The comparison uses the joined form too, so
    // the second store adds no club, and "D\n" is listed as "D".
    EXPECT_EQ(readFile("Sonstiges/Mannschaften.ini"), "[Land]\r\n1=A\r\n2=D\r\n[Vereinsname]\r\n1=Neu2=X[Land]\r\n");

    CTeamEntryLogic logic(view);
    logic.Fill();
    EXPECT_EQ(logic.m_countryItems, (Items{"A", "D"}));
    EXPECT_EQ(logic.m_clubItems, (Items{"Neu2=X[Land]"}));
}

TEST_F(TeamLists, ListsAreFoundByTheirSectionNames)
{
    // Written first by another dialog: the clubs come first, and a key is missing.
    writeFile("Sonstiges/Mannschaften.ini", "[Vereinsname]\r\n1=SV Alt\r\n3=EC Mitte\r\n");
    writeFile("Sonstiges/Spieler.ini", "[Passnummer]\r\n1=P-1\r\n[Spielername]\r\n1=Anna\r\n3=Carl\r\n");
    addTeams(1);
    activateRow(0);
    CTeamEntryLogic logic(view);
    logic.Fill();
    EXPECT_TRUE(logic.m_countryItems.empty());
    EXPECT_EQ(logic.m_clubItems, (Items{"EC Mitte", "SV Alt"}));
    EXPECT_EQ(logic.m_playerItems, (Items{"Anna", "Carl"}));
    EXPECT_EQ(logic.m_passItems, (Items{"P-1"}));

    logic.m_strVereinsname = "SV Neu";
    logic.m_strLand = "D";
    // Of the five players only Dora and Emil are new: Anna is already listed and empty fields are
    // skipped.
    logic.m_strSpieler = {"Dora", "Anna", "", "Emil", ""};
    logic.m_strPassNr = {"P-2", "", "", "", ""};
    EXPECT_EQ(logic.OnOK(), CTeamEntryLogic::Result::Close);
    // A new key follows the highest one, 3, and gives 4; the gap at 2 stays open. The missing
    // [Land] is appended after the sections already there.
    EXPECT_EQ(readFile("Sonstiges/Mannschaften.ini"),
              "[Vereinsname]\r\n1=SV Alt\r\n3=EC Mitte\r\n4=SV Neu\r\n[Land]\r\n1=D\r\n");
    EXPECT_EQ(readFile("Sonstiges/Spieler.ini"),
              "[Passnummer]\r\n1=P-1\r\n2=P-2\r\n[Spielername]\r\n1=Anna\r\n3=Carl\r\n4=Dora\r\n5=Emil\r\n");
    // Storing also updates the lists held in memory, so the same logic offers the new names
    // without another Fill.
    EXPECT_EQ(logic.m_playerItems, (Items{"Anna", "Carl", "Dora", "Emil"}));
}

TEST_F(TeamLists, PlayersAreAddedOnlyWithACaptainAndPassNumbersOnlyWithHis)
{
    addTeams(2);
    activateRow(0);
    CTeamEntryLogic logic(view);
    logic.Fill();
    // Index 0 is the captain. With his field empty, neither Berta nor the pass number P1 is
    // listed, and the file isn't even created.
    logic.m_strSpieler = {"", "Berta", "", "", ""};
    logic.m_strPassNr = {"P1", "", "", "", ""};
    EXPECT_EQ(logic.OnWeiter(), CTeamEntryLogic::Result::Stay);
    EXPECT_FALSE(exists("Sonstiges/Spieler.ini"));

    logic.m_strSpieler = {"Carl", "Carl", "", "", ""};
    // The captain has no pass number here, so P2 of the second player is left out and no
    // [Passnummer] section appears.
    logic.m_strPassNr = {"", "P2", "", "", ""};
    EXPECT_EQ(logic.OnOK(), CTeamEntryLogic::Result::Close);
    // Both compared with the file as it was, so a name twice is added twice.
    EXPECT_EQ(readFile("Sonstiges/Spieler.ini"), "[Spielername]\r\n1=Carl\r\n2=Carl\r\n");
}

TEST_F(TeamLists, AListThatCannotBeWrittenIsToldWithItsFileAndReason)
{
    // A team with a captain stored while the club list or the player list
    // cannot be opened to be written, or cannot take its old file's place:
    // each is told with the file and the system's reason, and stays as it was.
    addTeams(1);
    CIniTextFile german(4);
    // The expected messages are built from the same language file, so the test checks which text
    // is used and not its wording.
    ASSERT_TRUE(lang::loadLanguageFile(german, "deutsch"));
    // Refused at its opening, and where the new list takes the old one's place.
    const std::pair<const char*, bool> refusals[] = {
        {"Mannschaften.ini", true}, {"Spieler.ini", true},
        {"Mannschaften.ini", false}, {"Spieler.ini", false}};
    for (const auto& [name, atOpen] : refusals) {
        SCOPED_TRACE(std::string(name) + (atOpen ? " at its opening" : " at its replace step"));
        const std::string rel = std::string("Sonstiges/") + name;
        const plat::WriteFailure refused{atOpen ? plat::WriteFailure::Kind::Open : plat::WriteFailure::Kind::Replace,
                                         path(rel), atOpen ? EACCES : EPERM};
        // Written anew in each round, so that "EC Neu" or "Carl" is missing from the file again
        // and a write is attempted. For Spieler.ini the section is merely old content that has to
        // survive.
        writeFile(rel, "[Vereinsname]\r\n1=SV Alt\r\n");
        ui().reset();
        activateRow(0);
        CTeamEntryLogic logic(view);
        logic.Fill();
        logic.m_strVereinsname = "EC Neu";
        logic.m_strSpieler = {"Carl", "", "", "", ""};
        plat::setFileRefusedForTesting(name, refused.error, atOpen);
        // The team itself is stored, so a list that can't be written doesn't keep the entry open.
        EXPECT_EQ(logic.OnOK(), CTeamEntryLogic::Result::Close);
        plat::setFileRefusedForTesting("");
        EXPECT_EQ(readFile(rel), "[Vereinsname]\r\n1=SV Alt\r\n");
        // Only the named file is refused. The other list is written as usual and adds no message.
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text,
                  german.GetValue("Mannschaft eingeben", "Liste_nicht_gespeichert", "") + "\n" + path(rel) + "\n"
                      + lang::writeFailureText(german, refused));
    }
}

TEST_F(TeamLists, BrowsingKeepsEachEntryOnce)
{
    writeFile("Sonstiges/Mannschaften.ini", "[Land]\r\n1=A\r\n[Vereinsname]\r\n1=SV Blau\r\n");
    addTeams(3);
    activateRow(0);
    CTeamEntryLogic logic(view);
    logic.Fill();
    EXPECT_EQ(logic.m_countryItems, (Items{"A"}));
    // Each step shows the next team and brings its lists up to date; items appended without
    // clearing would give "A" twice.
    logic.OnWeiter();
    EXPECT_EQ(logic.m_countryItems, (Items{"A"}));
    logic.OnWeiter();
    EXPECT_EQ(logic.m_countryItems, (Items{"A"}));
}

TEST_F(TeamLists, ForbiddenCharactersEmptyTheClubName)
{
    CTeamEntryLogic logic(view);
    logic.Fill();
    for (const char* typed : {"SV (Blau", "a/b", "x:y", "Q?", "<", "|"}) {
        ui().reset();
        logic.m_strVereinsname = typed;
        // The handler runs on every change of the field. One forbidden character empties the whole
        // name, not just that character.
        logic.OnEditchangeVereinsname();
        EXPECT_EQ(logic.m_strVereinsname, "") << typed;
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].caption, "Fehler");
        // rfind with position 0 matches only at the start, so this is a prefix check.
        EXPECT_EQ(ui().messages[0].text.rfind("Veranstaltung, Gruppenbezeichnung und Vereinsname werden Teil", 0), 0u);
    }
    ui().reset();
    logic.m_strVereinsname = "EC St. Johann-Ost";
    logic.OnEditchangeVereinsname();
    EXPECT_EQ(logic.m_strVereinsname, "EC St. Johann-Ost");
    EXPECT_TRUE(ui().messages.empty());
}

// ---------------------------------------------------------------- printout settings

class PrintSettings : public entrytest::TeamEntryTest {
protected:
    // Has to name the same folder as kPlayerFolder, which the last test removes to make the write
    // fail. The folder carries the contest's kind and date but no team, so the settings hold for
    // all its teams.
    static constexpr const char* kFile = "Liga/Spieler_Mannschaftsbewerb_12.01.2025/Einstellungen_Ausdruck.ini";
    std::vector<std::pair<std::string, std::string>> stored()
    {
        const auto sections = entrytest::decipherFile(path(kFile));
        // ASSERT can't be used in a function that returns a value, so the empty case is caught by
        // hand before sections[0] is read.
        EXPECT_EQ(sections.size(), 1u);
        if (sections.empty())
            return {};
        EXPECT_EQ(sections[0].name, "Einstellungen");
        return sections[0].entries;
    }
    using Entries = std::vector<std::pair<std::string, std::string>>;
    static Entries settings(const std::string& count, const char* below, const char* beside)
    {
        // The entries are compared as a vector, so the order of the three keys matters too.
        return {{"Anzahl", count}, {"Untereinander", below}, {"Nebeneinander", beside}};
    }
};

TEST_F(PrintSettings, EveryChangeRewritesTheFileAndOpeningReadsIt)
{
    addTeams(12);
    activateRow(0);
    {
        CTeamEntryLogic logic(view);
        logic.Fill();
        EXPECT_EQ(logic.m_strAnzahl, "0");
        EXPECT_TRUE(logic.m_bUntereinander);
        // Opening only puts the defaults into the fields; the file first appears with a change.
        EXPECT_FALSE(exists(kFile));

        // Clicking the box that is checked leaves it so and writes the file.
        logic.OnUntereinander();
        EXPECT_EQ(stored(), settings("0", "1", "0"));
        logic.OnNebeneinander();
        EXPECT_FALSE(logic.m_bUntereinander);
        EXPECT_EQ(stored(), settings("0", "0", "1"));

        // The argument is the index in the list, from which the handler sets the text itself.
        logic.OnSelchangeAnzahl(3);
        EXPECT_EQ(logic.m_strAnzahl, "3");
        EXPECT_EQ(stored(), settings("3", "0", "1"));

        // Typed: 12 teams are fine, 13 are one too many.
        logic.m_strAnzahl = "1";
        logic.OnEditchangeAnzahl();
        logic.m_strAnzahl = "12";
        // The handler runs per keystroke, so "1" on the way to "12" is accepted too. 12 equals the
        // number of teams and is the highest number allowed.
        logic.OnEditchangeAnzahl();
        EXPECT_EQ(stored(), settings("12", "0", "1"));
        logic.m_strAnzahl = "13";
        logic.OnEditchangeAnzahl();
        EXPECT_EQ(logic.m_strAnzahl, "0");
        // The refused 13 sets the field to "0" but writes nothing, so the file still holds 12
        // until the next accepted change.
        EXPECT_EQ(stored(), settings("12", "0", "1"));
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, "Die Anzahl ist gr\xF6\xDF" "er als die Zahl der Mannschaften!");

        // Text that is no number is stored as typed, without the comparison with the team count.
        logic.m_strAnzahl = "alle";
        logic.OnEditchangeAnzahl();
        EXPECT_EQ(stored(), settings("alle", "0", "1"));
        logic.m_strAnzahl = "7";
        logic.OnEditchangeAnzahl();
    }
    // The first logic is out of scope, so these values can only come from the file.
    CTeamEntryLogic again(view);
    again.Fill();
    EXPECT_EQ(again.m_strAnzahl, "7");
    EXPECT_FALSE(again.m_bUntereinander);
    EXPECT_TRUE(again.m_bNebeneinander);
}

TEST_F(PrintSettings, AFileOfAnotherShapeIsReplacedAndOneThatCannotBeWrittenIsReported)
{
    addTeams(2);
    activateRow(0);
    writeFile(kFile, "[a]\r\nx=1\r\n[b]\r\ny=2\r\n");
    CTeamEntryLogic logic(view);
    logic.Fill();
    // Not three keys: nothing is taken, and no defaults are put in either.
    EXPECT_EQ(logic.m_strAnzahl, "");
    EXPECT_FALSE(logic.m_bUntereinander);
    logic.OnUntereinander();
    // The whole file is replaced: sections [a] and [b] are gone, and the count left empty by Fill
    // is written as empty.
    EXPECT_EQ(stored(), settings("", "1", "0"));

    // Writing the settings doesn't create the folder again, so the next change fails.
    std::filesystem::remove_all(plat::fsPath(path(kPlayerFolder)));
    logic.OnNebeneinander();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].caption, "Warnung");
    EXPECT_NE(ui().messages[0].text.find(path(kFile) + " ("), std::string::npos);
    // The choice stays in effect in the open entry although it couldn't be saved.
    EXPECT_TRUE(logic.m_bNebeneinander);
}

} // namespace
