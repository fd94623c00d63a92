// The club and member files: their stored form, loading with the due dates
// of honours, and saving.
#include "clubdata_fixture.h"

#include "clubdata/clubfields.h"
#include "core/inifile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"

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

    // A fresh salt each time: the files differ, what they hold does not.
    ASSERT_TRUE(dlg->SaveClubsFile());
    EXPECT_NE(readFile("Sonstiges/RURuvovUzudava_Vereine.xml"), first);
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

    auto dlg = open();
    dlg->m_programFolder = base;
    showClubs(*dlg);
    EXPECT_EQ(column(*dlg, 0), std::vector<std::string>{"EC Nord"});

    // One more character: one box, nothing loaded, the flag stays clear.
    auto longer = open();
    longer->m_programFolder = base + "b";
    tree(*longer, "Vereine", "Uebersicht");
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
    const std::string damaged = "<?xml version='1.0' ?>\r\n<ANDERES><TASK Vereinsname=\"00\"/></ANDERES>\r\n";
    writeFile("Sonstiges/RURuvovUzudava_Vereine.xml", damaged);
    auto dlg = open();
    tree(*dlg, "Vereine", "Uebersicht");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].caption, caption("Titel_Fehler"));
    EXPECT_THAT(ui().messages[0].text, testing::HasSubstr(text("ZT_DATEN_MANAGER", "Datei_nicht_lesbar")));
    EXPECT_FALSE(dlg->m_clubListLoaded);

    // Save refuses; the file stays as it was.
    ui().reset();
    dlg->OnSaveList();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, msg(96));
    EXPECT_EQ(readFile("Sonstiges/RURuvovUzudava_Vereine.xml"), damaged);

    // A missing file is an empty list, and the first save makes it.
    auto fresh = open();
    std::filesystem::remove(plat::fsPath(sonstiges("RURuvovUzudava_Mitglieder.xml")));
    showMembers(*fresh);
    EXPECT_EQ(fresh->m_list.GetItemCount(), 0);
    addRow(*fresh, {"Frau", "", "Neu", "Nina"});
    fresh->OnSaveList();
    EXPECT_EQ(readRecords("RURuvovUzudava_Mitglieder.xml").size(), 1u);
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
