// The history files in "Sonstiges": lists found by their section's name
// wherever it stands, entries added under the next free key, the variants for
// empty values and the group list started afresh.
#include "entry/histories.h"
#include "platform/filewriter.h"

#include "support/fixtures.h"

#include <algorithm>

namespace {

using Items = std::vector<std::string>;
using history::CHistoryFile;
using history::EmptyValue;

class Histories : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        writeFile("Sonstiges/.keep", "");
    }
    Items read(const char* file, const char* list)
    {
        CHistoryFile history;
        EXPECT_TRUE(history.OpenForReading(file));
        return history.List(list);
    }
    // Adds `value` to `list` as a dialog does, saved at once.
    Items add(const char* file, const char* list, const std::string& value, EmptyValue empty = EmptyValue::Skipped)
    {
        CHistoryFile history;
        EXPECT_TRUE(history.OpenForAdding(file));
        const Items added = history.Add(list, value, empty);
        EXPECT_TRUE(history.Save());
        return added;
    }
};

TEST_F(Histories, ListsAreFoundByTheirNamesWhateverTheirPlace)
{
    // Begun by dialogs that write other lists first, with a key missing.
    writeFile("Sonstiges/Wettkampfdaten.ini",
              "[Gruppenbezeichnung]\r\n1=Gruppe A\r\n[Veranstaltungsart]\r\n1=Liga\r\n3=Cup\r\n");
    writeFile("Sonstiges/Mannschaften.ini", "[Vereinsname]\r\n1=EC Alt\r\n2=SV Neu\r\n");
    EXPECT_EQ(read(history::kCompetitionFile, history::kKindList), (Items{"Liga", "Cup"}));
    EXPECT_EQ(read(history::kCompetitionFile, history::kGroupList), (Items{"Gruppe A"}));
    EXPECT_EQ(read(history::kCompetitionFile, history::kPlaceList), Items{});
    EXPECT_EQ(read(history::kTeamFile, history::kClubList), (Items{"EC Alt", "SV Neu"}));
    EXPECT_EQ(read(history::kTeamFile, history::kCountryList), Items{});

    CHistoryFile missing;
    EXPECT_FALSE(missing.OpenForReading(history::kPlayerFile));
    EXPECT_FALSE(exists("Sonstiges/Spieler.ini"));
}

TEST_F(Histories, AnEntryGoesUnderTheNextFreeKeyOfItsOwnList)
{
    // A place typed after a competition data dialog wrote no place: the
    // group list stands third and must not take the place.
    writeFile("Sonstiges/Wettkampfdaten.ini",
              "[Veranstaltungsart]\r\n1=Liga\r\n[Bahnart]\r\n1=\r\n[Gruppenbezeichnung]\r\n1=Gruppe A\r\n");
    EXPECT_EQ(add(history::kCompetitionFile, history::kPlaceList, "Wien"), Items{"Wien"});
    EXPECT_EQ(readFile("Sonstiges/Wettkampfdaten.ini"),
              "[Veranstaltungsart]\r\n1=Liga\r\n[Bahnart]\r\n1=\r\n[Gruppenbezeichnung]\r\n1=Gruppe A\r\n"
              "[Veranstaltungsort]\r\n1=Wien\r\n");

    // Player names after the pass numbers, with a gap in the keys.
    writeFile("Sonstiges/Spieler.ini", "[Passnummer]\r\n1=P-1\r\n[Spielername]\r\n1=Anna\r\n3=Carl\r\n");
    EXPECT_EQ(add(history::kPlayerFile, history::kPlayerList, "Huber"), Items{"Huber"});
    EXPECT_EQ(add(history::kPlayerFile, history::kPlayerList, "Anna"), Items{}); // there already
    EXPECT_EQ(add(history::kPlayerFile, history::kPlayerList, "anna"), Items{"anna"}); // letter case counts
    EXPECT_EQ(readFile("Sonstiges/Spieler.ini"),
              "[Passnummer]\r\n1=P-1\r\n[Spielername]\r\n1=Anna\r\n3=Carl\r\n4=Huber\r\n5=anna\r\n");
    EXPECT_EQ(read(history::kPlayerFile, history::kPassList), Items{"P-1"});

    // A file that is not there yet is made.
    EXPECT_EQ(add(history::kTeamFile, history::kClubList, "EC Neu"), Items{"EC Neu"});
    EXPECT_EQ(readFile("Sonstiges/Mannschaften.ini"), "[Vereinsname]\r\n1=EC Neu\r\n");
}

TEST_F(Histories, EmptyValuesStartAListOnlyWhereTheyMay)
{
    // Skipped: never added, not even to a list not there yet.
    EXPECT_EQ(add(history::kCompetitionFile, history::kPlaceList, ""), Items{});
    // StartsList: the first entry of a list not there yet, so that it exists.
    EXPECT_EQ(add(history::kCompetitionFile, history::kKindList, "", EmptyValue::StartsList), Items{""});
    EXPECT_EQ(add(history::kCompetitionFile, history::kKindList, "", EmptyValue::StartsList), Items{});
    EXPECT_EQ(add(history::kCompetitionFile, history::kKindList, "Liga", EmptyValue::StartsList), Items{"Liga"});
    EXPECT_EQ(readFile("Sonstiges/Wettkampfdaten.ini"), "[Veranstaltungsart]\r\n1=\r\n2=Liga\r\n");

    // Several values at once are compared with the list as it was, so a
    // value given twice is added twice; empty ones are passed over.
    CHistoryFile file;
    ASSERT_TRUE(file.OpenForAdding(history::kPlayerFile));
    EXPECT_EQ(file.Add(history::kPlayerList, {"Carl", "", "Carl"}, EmptyValue::Skipped), (Items{"Carl", "Carl"}));
}

TEST_F(Histories, ATypedEntryReadsBackWholeAndIsNotAddedTwice)
{
    // What users type: a ";" inside, at either end or alone, "=" and blanks.
    const Items typed{"EC Nord;Sued", "Nord;", ";Sued", ";", "a;b;c", "x=y", "=Liga", " Wien ", "  "};
    const struct {
        const char* file;
        const char* list;
    } lists[] = {
        {history::kCompetitionFile, history::kKindList},  {history::kCompetitionFile, history::kLaneTypeList},
        {history::kCompetitionFile, history::kPlaceList}, {history::kCompetitionFile, history::kGroupList},
        {history::kTeamFile, history::kCountryList},      {history::kTeamFile, history::kClubList},
        {history::kPlayerFile, history::kPlayerList},     {history::kPlayerFile, history::kPassList},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        std::string onDisk = l.file;
        std::replace(onDisk.begin(), onDisk.end(), '\\', '/');
        for (const std::string& value : typed)
            EXPECT_EQ(add(l.file, l.list, value), Items{value});
        EXPECT_EQ(read(l.file, l.list), typed);
        // Stored again, each is found: the list does not grow.
        const std::string before = readFile(onDisk);
        for (const std::string& value : typed)
            EXPECT_EQ(add(l.file, l.list, value), Items{});
        EXPECT_EQ(readFile(onDisk), before);
    }
    // On disk a value that holds a ";" has one more behind it; every other
    // stands as it was typed.
    const std::string places = readFile("Sonstiges/Wettkampfdaten.ini");
    EXPECT_NE(places.find("[Veranstaltungsort]\r\n1=EC Nord;Sued;\r\n2=Nord;;\r\n3=;Sued;\r\n4=;;\r\n5=a;b;c;\r\n"
                          "6=x=y\r\n7==Liga\r\n8= Wien \r\n9=  \r\n"),
              std::string::npos);
}

TEST_F(Histories, AGroupListStartsWithTheTypedGroupAndTheFixedNames)
{
    CHistoryFile file;
    ASSERT_TRUE(file.OpenForAdding(history::kCompetitionFile));
    EXPECT_EQ(file.AddGroup(""), Items{});
    // Compared in upper case, umlaut and all: no second copy of the typed one.
    EXPECT_EQ(file.AddGroup("gruppe GR\xDCN"),
              (Items{"gruppe GR\xDCN", "Finale", "Gruppe A", "Gruppe B", "Gruppe C", "Gruppe D", "Gruppe blau",
                     "Gruppe rot", "Gruppe gelb"}));
    // Once the list is there a group is added like any other entry.
    EXPECT_EQ(file.AddGroup("Gruppe E"), Items{"Gruppe E"});
    EXPECT_EQ(file.AddGroup("Finale"), Items{});
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(readFile("Sonstiges/Wettkampfdaten.ini"),
              "[Gruppenbezeichnung]\r\n1=gruppe GR\xDCN\r\n2=Finale\r\n3=Gruppe A\r\n4=Gruppe B\r\n5=Gruppe C\r\n"
              "6=Gruppe D\r\n7=Gruppe blau\r\n8=Gruppe rot\r\n9=Gruppe gelb\r\n10=Gruppe E\r\n");
}

TEST_F(Histories, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    writeFile("Sonstiges/Spieler.ini", "[Spielername]\r\n1=Anna\r\n");
    CHistoryFile file;
    ASSERT_TRUE(file.OpenForAdding(history::kPlayerFile));
    file.Add(history::kPlayerList, "Berta", EmptyValue::Skipped);
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    EXPECT_FALSE(file.Save());
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    EXPECT_EQ(readFile("Sonstiges/Spieler.ini"), "[Spielername]\r\n1=Anna\r\n");
}

TEST(HistoryItems, ASortedComboKeepsItsItemsInOrderLetterCaseAside)
{
    Items items;
    for (const char* name : {"huber", "Anna", "\xC4rger", "Huber", "berta"})
        history::InsertSorted(items, name);
    EXPECT_EQ(items, (Items{"Anna", "berta", "huber", "Huber", "\xC4rger"}));
}

} // namespace
