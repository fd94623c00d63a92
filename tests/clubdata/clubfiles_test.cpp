// The club and member files: their stored form, loading with the due dates
// of honours, and saving.
#include "clubdata_fixture.h"

#include "clubdata/clubfields.h"
#include "core/inifile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "support/refusedplace.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

using namespace clubtest;
using clubdata::DueDate;

namespace {

class ClubFiles : public ClubDataTest {
protected:
    // German texts with one honour and one jubilee caption of the given words.
    void useHonours(int officials, const std::vector<std::string>& honours, const std::vector<std::string>& jubilees)
    {
        if (officials == 0)
            removeText("SPALTEN_BESCHRIFTUNG", "Anzahl_Funktionaers_Ehrungen");
        setText("SPALTEN_BESCHRIFTUNG", "Anzahl_Ehrungen", std::to_string(honours.size()));
        for (size_t i = 0; i < honours.size(); ++i)
            setText("SPALTEN_BESCHRIFTUNG", "Ehrung_" + std::to_string(i), honours[i]);
        setText("SPALTEN_BESCHRIFTUNG", "Anzahl_Jubilaeum", std::to_string(jubilees.size()));
        for (size_t i = 0; i < jubilees.size(); ++i)
            setText("SPALTEN_BESCHRIFTUNG", "Jubilaeum_" + std::to_string(i), jubilees[i]);
    }
};

std::vector<std::string> crlfLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", from)) {
        lines.push_back(bytes.substr(from, at - from));
        from = at + 2;
    }
    EXPECT_EQ(from, bytes.size()) << "every line ends with CR LF";
    return lines;
}

} // namespace

TEST_F(ClubFiles, OneSavedClubIsOneLineOfTwentyThreeEncipheredFields)
{
    auto dlg = open();
    showClubs(*dlg);
    ASSERT_TRUE(dlg->SaveClubsFile());
    EXPECT_EQ(crlfLines(readFile("Sonstiges/RURuvovUzudava_Vereine.xml")),
              (std::vector<std::string>{"<?xml version='1.0' encoding='windows-1252' ?>", "<RURUVOVUZUDAVA/>"}));

    std::vector<std::string> club(23);
    club[0] = "EC Nord";
    club[16] = "x";
    addRow(*dlg, club);
    ASSERT_TRUE(dlg->SaveClubsFile());
    const std::string first = readFile("Sonstiges/RURuvovUzudava_Vereine.xml");
    const auto lines = crlfLines(first);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "<?xml version='1.0' encoding='windows-1252' ?>");
    EXPECT_EQ(lines[1], "<RURUVOVUZUDAVA>");
    EXPECT_EQ(lines[3], "</RURUVOVUZUDAVA>");
    const std::regex field(R"( (\w+)="([0-9A-F]+)\")");
    ASSERT_TRUE(lines[2].starts_with("  <TASK ") && lines[2].ends_with("/>")) << lines[2];
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(lines[2].begin(), lines[2].end(), field); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    EXPECT_EQ(names.size(), 23u);
    EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), '='), 23);
    EXPECT_TRUE(names.count("Vereinsname") && names.count("Logo") && names.count("Schueler"));

    // Saved unchanged, every value keeps the text it was written with.
    ASSERT_TRUE(dlg->SaveClubsFile());
    EXPECT_EQ(readFile("Sonstiges/RURuvovUzudava_Vereine.xml"), first);
    tree(*dlg, "Mitglieder", "Mitgliederliste");
    tree(*dlg, "Vereine", "Uebersicht");
    EXPECT_EQ(rows(*dlg), (std::vector<std::vector<std::string>>{club}));
}

TEST_F(ClubFiles, HonourColumnsComeFromTheLanguageFile)
{
    useHonours(0, {"25 Jahre", "40 Jahre", "50 Jahre"}, {"50 Geburtstag", "60 Geburtstag"});
    auto dlg = open();
    dlg->BuildMemberColumns();
    ASSERT_EQ(dlg->m_list.GetColumnCount(), 25);
    EXPECT_EQ(dlg->m_list.GetColumnCaption(20), "25 Jahre");
    EXPECT_EQ(dlg->m_list.GetColumnCaption(22), "50 Jahre");
    EXPECT_EQ(dlg->m_list.GetColumnCaption(23), "50 Geburtstag");
    EXPECT_EQ(dlg->m_list.GetColumnWidth(22), 110);
    EXPECT_EQ(dlg->m_list.GetColumnWidth(24), 120);

    // The caption, blank and all, is the field's name.
    dlg->m_memberListLoaded = true;
    std::vector<std::string> cells(25);
    cells[2] = "Huber";
    cells[20] = "01.01.2000";
    addRow(*dlg, cells);
    ASSERT_TRUE(dlg->SaveMembersFile());
    EXPECT_THAT(readFile("Sonstiges/RURuvovUzudava_Mitglieder.xml"), testing::HasSubstr(" 25 Jahre=\""));
    EXPECT_EQ(readRecords("RURuvovUzudava_Mitglieder.xml")[0]["25 Jahre"], "01.01.2000");
}

TEST_F(ClubFiles, DueDatesFollowTheTextOfTheBaseDate)
{
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"07.03.1990", "25 Jahre"}, "07.03.2015"},
        {{"07.03.1990", "Silber"}, "07.03.1990"},         // no blank: the base date
        {{"07.03.1990", "Ehrung 25"}, "07.03.1990"},      // starts with a word
        {{"29.02.1996", "25 Jahre"}, "29.02.2021"},       // kept, though no such day
        {{"01.06.1990", "-10 Jahre"}, "01.06.1980"},      // before the base date
        {{"19.19.1919", "1 Jahr"}, "19.19.1920"},         // every place of the year text
        {{"01.01.9990", "25 Jahre"}, "01.01.10015"},      // past 9999
        {{"x", "25 Jahre"}, "25"},                        // not a date at all
    };
    for (const auto& [in, due] : cases)
        EXPECT_EQ(DueDate(in.first, in.second), due) << in.first << " + " << in.second;
}

TEST_F(ClubFiles, LoadingTheMembersFillsDueDatesWhereAGroupApplies)
{
    setText("SPALTEN_BESCHRIFTUNG", "Anzahl_Funktionaers_Ehrungen", "1");
    setText("SPALTEN_BESCHRIFTUNG", "Funktionaers_Ehrung_0", "10 Jahre Funktion");
    useHonours(1, {"25 Jahre", "Silber"}, {"50 Geburtstag"});
    writeRecords("RURuvovUzudava_Mitglieder.xml",
                 {member("Huber", "Anna", "01.01.1970", {{"Eintritt", "07.03.1990"}}),
                  member("Maier", "Max", "02.02.1960",
                         {{"Eintritt", "01.01.1980"},
                          {"Austritt", "01.01.2000"},
                          {"Ausschussmitglied", "01.01.1985"},
                          {"10 Jahre Funktion", "05.05.1995"},
                          {"25 Jahre", "06.06.2005"}}),
                  member("Alt", "Otto", "", {{"Eintritt", "01.01.1950"}, {"25 Jahre", "24.12.1975"}})});
    auto dlg = open();
    showMembers(*dlg);
    ASSERT_EQ(dlg->m_list.GetColumnCount(), 24);
    // Huber: due dates from Eintritt, the jubilee from the birth date, no officials' honour.
    EXPECT_EQ(dlg->m_list.GetRow(0).cells,
              (std::vector<std::string>{"Herr", "", "Huber", "Anna", "", "", "", "01.01.1970", "", "", "", "07.03.1990",
                                        "", "", "", "", "", "", "", "", "", "07.03.2015", "07.03.1990", "01.01.2020"}));
    // Maier left and never came back: his honour cells are empty, the jubilee is due.
    EXPECT_EQ(dlg->m_list.GetItemText(1, 20), "");
    EXPECT_EQ(dlg->m_list.GetItemText(1, 21), "");
    EXPECT_EQ(dlg->m_list.GetItemText(1, 22), "");
    EXPECT_EQ(dlg->m_list.GetItemText(1, 23), "02.02.2010");
    // A stored date stays; no birth date, no jubilee.
    EXPECT_EQ(dlg->m_list.GetItemText(2, 21), "24.12.1975");
    EXPECT_EQ(dlg->m_list.GetItemText(2, 23), "");
    EXPECT_TRUE(dlg->IsTitleMarked());
    EXPECT_EQ(dlg->m_memberCount, 3);

    // What the list does not show is written back with its member.
    ASSERT_TRUE(dlg->SaveMembersFile());
    const auto stored = readRecords("RURuvovUzudava_Mitglieder.xml");
    EXPECT_EQ(stored[1].at("10 Jahre Funktion"), "05.05.1995");
    EXPECT_EQ(stored[1].at("25 Jahre"), "06.06.2005");
    EXPECT_EQ(stored[0].at("25 Jahre"), "07.03.2015");
}

TEST_F(ClubFiles, ValuesUnderAnOldCaptionStayInTheMemberFile)
{
    writeRecords("RURuvovUzudava_Mitglieder.xml",
                 {member("Huber", "Anna", "01.01.1970", {{"Eintritt", "07.03.1990"}, {"25 Jahre Mitglied", "07.03.2015"}})});
    auto dlg = open();
    showMembers(*dlg);
    dlg->m_list.SetItemText(0, 5, "Dorf");
    ASSERT_TRUE(dlg->SaveMembersFile());
    const auto stored = readRecords("RURuvovUzudava_Mitglieder.xml");
    EXPECT_EQ(stored[0].at("25 Jahre Mitglied"), "07.03.2015");
    EXPECT_EQ(stored[0].at("Ort"), "Dorf");

    // Back under its caption, the stored date shows again.
    setText("SPALTEN_BESCHRIFTUNG", "Ehrung_1", "25 Jahre Mitglied");
    auto again = open();
    showMembers(*again);
    EXPECT_EQ(again->m_list.GetItemText(0, 20 + 3 + 1), "07.03.2015");
}

TEST_F(ClubFiles, APathOfTwoHundredSixtyCharactersIsTheLongestThatLoads)
{
    // Program folder + "/Sonstiges/RURuvovUzudava_Vereine.xml" (37 characters).
    const size_t wanted = 260 - 37;
    std::string base = folder();
    for (size_t left = wanted - base.size(); left > 0;) {
        const size_t take = left <= 101 ? left : (left - 100 == 1 ? 99 : 100);
        base += "/" + std::string(take - 1, 'a');
        left -= take;
    }
    ASSERT_EQ(base.size(), wanted);
    plat::createFolders(base + "/Sonstiges");
    writeRecords("RURuvovUzudava_Vereine.xml", {{{"Vereinsname", "EC Nord"}}});
    plat::writeFileAtomic(base + "/Sonstiges/RURuvovUzudava_Vereine.xml", readFile("Sonstiges/RURuvovUzudava_Vereine.xml"));

    // The manager's texts come from the test's program folder; its files
    // from the one named here.
    auto dlg = open();
    plat::setProgramFolder(base);
    showClubs(*dlg);
    plat::setProgramFolder(folder());
    EXPECT_EQ(column(*dlg, 0), std::vector<std::string>{"EC Nord"});

    // One more character: one box, nothing loaded, the flag stays clear.
    auto longer = open();
    plat::setProgramFolder(base + "b");
    tree(*longer, "Vereine", "Uebersicht");
    plat::setProgramFolder(folder());
    ASSERT_EQ(ui().messages.size(), 1u);
    const std::string shown = base + "b/Sonstiges/RURuvovUzudava_Vereine.xml";
    EXPECT_EQ(ui().messages[0].text,
              msg(24) + "\n" + shown + "\n" + msg(32) + "\n" + msg(20) + "\n" + msg(22));
    EXPECT_EQ(ui().messages[0].caption, caption("Titel_Fehler"));
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONERROR);
    EXPECT_FALSE(longer->m_clubListLoaded);
    EXPECT_EQ(longer->m_list.GetItemCount(), 0);
}

TEST_F(ClubFiles, AFileThatDoesNotLoadIsNeverSavedOver)
{
    // A foreign root element; and a tree that the program would write so
    // that it reads back otherwise: an element named like a CDATA section
    // before a comment that holds the section's end.
    const struct {
        const char* file;
        const char* top;
        const char* item;
        std::string damaged;
    } files[] = {
        {"RURuvovUzudava_Vereine.xml", "Vereine", "Uebersicht",
         "<?xml version='1.0' ?>\r\n<ANDERES><TASK Vereinsname=\"00\"/></ANDERES>\r\n"},
        {"RURuvovUzudava_Mitglieder.xml", "Mitglieder", "Mitgliederliste",
         "<RURUVOVUZUDAVA ![CDATA[x=\"\" ![CDATA[x=\"v\"><!--]]>\r\n  <!--D-->\r\n  <TASK Nachname=\"00\"/>\r\n"
         "</RURUVOVUZUDAVA>\r\n"},
    };
    for (const auto& f : files) {
        writeFile(std::string("Sonstiges/") + f.file, f.damaged);
        auto dlg = open();
        tree(*dlg, f.top, f.item);
        ASSERT_EQ(ui().messages.size(), 1u) << f.file;
        EXPECT_EQ(ui().messages[0].caption, caption("Titel_Fehler"));
        EXPECT_EQ(ui().messages[0].text, text("ZT_DATEN_MANAGER", "Datei_nicht_lesbar") + "\n" + sonstiges(f.file));
        EXPECT_FALSE(dlg->m_clubListLoaded || dlg->m_memberListLoaded) << f.file;
        EXPECT_EQ(dlg->m_list.GetItemCount(), 0) << f.file;

        // Save refuses; the file stays as it was.
        ui().reset();
        dlg->MarkUnsaved();
        dlg->OnSaveList();
        ASSERT_EQ(ui().messages.size(), 1u) << f.file;
        EXPECT_EQ(ui().messages[0].text, msg(96));
        EXPECT_EQ(readFile(std::string("Sonstiges/") + f.file), f.damaged);
        ui().reset();
    }

    // A missing file is an empty list, and the first save makes it.
    auto fresh = open();
    std::filesystem::remove(plat::fsPath(sonstiges("RURuvovUzudava_Mitglieder.xml")));
    showMembers(*fresh);
    EXPECT_EQ(fresh->m_list.GetItemCount(), 0);
    addRow(*fresh, {"Frau", "", "Neu", "Nina"});
    fresh->OnSaveList();
    EXPECT_EQ(readRecords("RURuvovUzudava_Mitglieder.xml").size(), 1u);
}

// Installed by the administrator, "Sonstiges" is the user's to read only: the
// club list is shown from it, saved into the user's own copy, and shown from
// that copy from then on.
TEST_F(ClubFiles, AClubListTheUserCannotWriteBesideTheProgramIsSavedInTheUsersCopy)
{
    writeRecords("RURuvovUzudava_Vereine.xml", {{{"Vereinsname", "EC Nord"}}});
    const std::string installed = readFile("Sonstiges/RURuvovUzudava_Vereine.xml");
    testsupport::RefusedPlace locked(path("Sonstiges"));
    auto dlg = open();
    showClubs(*dlg);
    EXPECT_EQ(column(*dlg, 0), std::vector<std::string>{"EC Nord"});
    addRow(*dlg, {"EC Sued"});
    ui().reset();
    dlg->MarkUnsaved();
    dlg->OnSaveList();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, msg(76));
    EXPECT_EQ(readFile("Sonstiges/RURuvovUzudava_Vereine.xml"), installed);
    EXPECT_EQ(readRecords("../.settings/Sonstiges/RURuvovUzudava_Vereine.xml").size(), 2u);

    auto again = open();
    showClubs(*again);
    EXPECT_EQ(again->m_list.GetItemCount(), 2);
}

TEST_F(ClubFiles, ASearchOfClubsNeverRunsOverTheMemberFile)
{
    writeRecords("RURuvovUzudava_Mitglieder.xml", {member("Huber", "Anna", "")});
    writeRecords("RURuvovUzudava_Vereine.xml", {{{"Vereinsname", "EC Nord"}, {"Nachname", "Huber"}}});
    auto dlg = open();
    showClubs(*dlg);
    dlg->m_searchNachname = dlg->m_loadClubs = true;
    dlg->m_clubListLoaded = false;
    dlg->m_searchText = "Huber";
    dlg->LoadDataFile();
    EXPECT_EQ(column(*dlg, 0), std::vector<std::string>{"EC Nord"});

    // The club search flag stays set; the member list is read whole all the same.
    tree(*dlg, "Mitglieder", "Mitgliederliste");
    EXPECT_EQ(column(*dlg, 2), std::vector<std::string>{"Huber"});
    EXPECT_TRUE(dlg->m_memberListLoaded);
}

TEST_F(ClubFiles, EveryCaptionKeepsEveryMemberAndTheirFees)
{
    // Captions as a user may edit them into the language file, one with a
    // comment after it.
    useHonours(0, {"10 Jahre <Bronze>", "10 Jahre Gold>Silber ;neu", "25 Jahre \"Gold\" = Ehre"},
               {"50 <Jubel> & mehr"});
    writeRecords("RURuvovUzudava_Beitraege.xml",
                 {{{"Nachname", "Huber"}, {"Vorname", "Anna"}, {"Geb.Datum", "01.01.1960"}, {"Year2020", "a"}},
                  {{"Nachname", "Maier"}, {"Vorname", "Max"}, {"Geb.Datum", "02.02.1961"}, {"Year2020", "b"}},
                  {{"Nachname", "Moser"}, {"Vorname", "Eva"}, {"Geb.Datum", "03.03.1962"}, {"Year2020", "c"}}});
    const std::vector<std::vector<std::string>> members = {
        {"Huber", "Anna", "01.01.1960", "01.01.2000", "01.01.2000", "01.01.2015", "01.01.2010"},
        {"Maier", "Max", "02.02.1961", "02.02.2001", "02.02.2001", "02.02.2016", "02.02.2011"},
        {"Moser", "Eva", "03.03.1962", "03.03.2002", "03.03.2002", "03.03.2017", "03.03.2012"},
    };
    auto dlg = open();
    showMembers(*dlg);
    for (const auto& m : members) {
        std::vector<std::string> cells(24);
        cells[2] = m[0];
        cells[3] = m[1];
        cells[7] = m[2];
        cells[11] = m[3]; // Eintritt: the honours apply
        for (int k = 0; k < 3; ++k)
            cells[20 + k] = m[4 + k];
        cells[23] = "01.01.2010";
        addRow(*dlg, cells);
    }
    dlg->MarkUnsaved();
    dlg->OnSaveList();

    // Read back and saved twice more: every member, every date, every fee.
    for (int round = 0; round < 2; ++round) {
        auto again = open();
        showMembers(*again);
        ASSERT_EQ(again->m_list.GetItemCount(), 3) << "round " << round;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(again->m_list.GetItemText(r, 20 + k), members[r][4 + k]) << "round " << round;
        EXPECT_EQ(again->m_list.GetItemText(2, 23), "01.01.2010");
        again->MarkUnsaved();
        again->OnSaveList();
        EXPECT_EQ(readRecords("RURuvovUzudava_Mitglieder.xml").size(), 3u);
        const auto fees = readRecords("RURuvovUzudava_Beitraege.xml");
        ASSERT_EQ(fees.size(), 3u) << "round " << round;
        EXPECT_EQ(fees[0].at("Year2020") + fees[1].at("Year2020") + fees[2].at("Year2020"), "abc");
    }
    const auto stored = readRecords("RURuvovUzudava_Mitglieder.xml");
    EXPECT_EQ(stored[1].at("10 Jahre Gold>Silber"), "02.02.2016");
    EXPECT_EQ(stored[2].at("50 <Jubel> & mehr"), "01.01.2010");
}

TEST_F(ClubFiles, ACutFileIsRefusedByNameAndNeverWrittenOver)
{
    // Three clubs and three members, saved by the program.
    auto dlg = open();
    showClubs(*dlg);
    for (const char* name : {"EC Nord", "EC Sued", "EC West"})
        addRow(*dlg, {name, "Bezirk"});
    dlg->MarkUnsaved();
    dlg->OnSaveList();
    tree(*dlg, "Mitglieder", "Mitgliederliste");
    for (const char* name : {"Huber", "Maier", "Moser"})
        addRow(*dlg, {"Herr", "", name, "Hans"});
    dlg->MarkUnsaved();
    dlg->OnSaveList();
    ui().reset();

    const struct {
        const char* file;
        const char* top;
        const char* item;
    } files[] = {{"RURuvovUzudava_Vereine.xml", "Vereine", "Uebersicht"},
                 {"RURuvovUzudava_Mitglieder.xml", "Mitglieder", "Mitgliederliste"}};
    for (const auto& f : files) {
        const std::string whole = readFile(std::string("Sonstiges/") + f.file);
        ASSERT_EQ(readRecords(f.file).size(), 3u);
        // After the second record's line (declaration, root, two records), or 40 bytes before the end.
        std::size_t afterSecond = 0;
        for (int line = 0; line < 4; ++line)
            afterSecond = whole.find("\r\n", afterSecond) + 2;
        for (const std::string& cut : {whole.substr(0, afterSecond), whole.substr(0, whole.size() - 40)}) {
            writeFile(std::string("Sonstiges/") + f.file, cut);
            auto again = open();
            tree(*again, f.top, f.item);
            ASSERT_EQ(ui().messages.size(), 1u) << f.file << " cut at " << cut.size();
            EXPECT_EQ(ui().messages[0].caption, caption("Titel_Fehler"));
            EXPECT_EQ(ui().messages[0].text,
                      text("ZT_DATEN_MANAGER", "Datei_nicht_lesbar") + "\n" + sonstiges(f.file));
            EXPECT_EQ(again->m_list.GetItemCount(), 0) << f.file;
            EXPECT_FALSE(again->m_clubListLoaded || again->m_memberListLoaded) << f.file;

            // Neither Save nor the question on closing writes over it.
            ui().reset();
            again->MarkUnsaved();
            again->OnSaveList();
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text, msg(96));
            ui().reset();
            ui().answers = {plat::IDYES};
            again->OnButtonCancel();
            EXPECT_EQ(readFile(std::string("Sonstiges/") + f.file), cut) << f.file;
            ui().reset();
        }
        writeFile(std::string("Sonstiges/") + f.file, whole);
    }
}
