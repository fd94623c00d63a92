// The special-schedule choice: the mode lists, their entries and what OK stores.
#include "entry/besspielplan.h"

#include "core/inifile.h"
#include "event/viewdata.h"
#include "platform/paths.h"
#include "platform/text.h"

#include "support/fixtures.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

namespace {

using Logic = CBesSpielplanLogic;
using schedulemodes::ModeListEntry;

// Wraps the given ART elements in a complete mode list. The root can be changed to build a file
// that is sound XML but not a mode list.
std::string modeList(const std::string& arts, const std::string& root = "SPIELPLAN")
{
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<" + root + ">\r\n" + arts + "</" + root + ">\r\n";
}

// Starts each test with a mode and a name already stored in the view, so that a choice which
// stores nothing can be told from one that clears or replaces them.
class ScheduleChoice : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyShippedResources();
        chooseLanguage("deutsch");
        view.m_languageName = "deutsch";
        view.m_specialScheduleMode = "besgerade0Pausen_8-7-4-0";
        view.m_specialScheduleName = "8-7-4-0";
    }
    // To be called before the logic or dialog is initialised, since that is when the texts are
    // looked up.
    void withoutLanguageFile() { std::filesystem::remove(plat::fsPath(path("Sprachen/deutsch.dll"))); }

    CGleitorViewData view;
};

TEST_F(ScheduleChoice, AModeListGivesOneEntryPerArtInFileOrder)
{
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::array<int, 4>> entries;
    };
    // Values may be attributes or child elements, in whatever order, and elements other than ART,
    // such as NOTIZ, give no entry. Numbers keep their low 16 bits: -1 becomes 65535 and 65537
    // becomes 1. "x4" counts 0 because it starts with no digit, while the leading space in " 2"
    // and the plus in "+3" are accepted.
    const std::vector<Case> cases = {
        {"attributes and elements alike",
         modeList("<ART MANNSCHAFTEN=\"6\" DURCHGAENGE=\"5\" BAHNEN=\"3\" PAUSE=\"2\"/>\r\n"
                  "<ART><PAUSE>1</PAUSE><BAHNEN>4</BAHNEN><MANNSCHAFTEN>9</MANNSCHAFTEN>"
                  "<DURCHGAENGE>9</DURCHGAENGE></ART>\r\n<NOTIZ MANNSCHAFTEN=\"1\"/>\r\n"),
         {{6, 5, 3, 2}, {9, 9, 4, 1}}},
        {"missing values count 0, others wrap in 16 bits",
         modeList("<ART MANNSCHAFTEN=\"8\" DURCHGAENGE=\"7\" BAHNEN=\"x4\"/>\r\n"
                  "<ART MANNSCHAFTEN=\"-1\" DURCHGAENGE=\"65537\" BAHNEN=\" 2\" PAUSE=\"+3\"/>\r\n"),
         {{8, 7, 0, 0}, {65535, 1, 2, 3}}},
        {"another root", modeList("<ART MANNSCHAFTEN=\"6\"/>\r\n", "PLAN"), {}},
        {"no XML", "MANNSCHAFTEN=6", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is overwritten for each case, so an entry left from the case before would
        // show up as a difference.
        writeFile("liste.xml", c.file);
        std::vector<std::array<int, 4>> read;
        // The order here, teams, heats, lanes, pauses, is also the order in a schedule's name such
        // as 6-5-3-2.
        for (const ModeListEntry& e : schedulemodes::ReadModeList(path("liste.xml")))
            read.push_back({e.teams, e.heats, e.lanes, e.pauses});
        EXPECT_EQ(read, c.entries);
    }
    // A missing file gives an empty list, just like one that is not XML or has another root.
    EXPECT_TRUE(schedulemodes::ReadModeList(path("fehlt.xml")).empty());
}

TEST_F(ScheduleChoice, OkStoresTheKindWordAndTheNameOfTheEntryChosen)
{
    // Replaces the shipped list for two pauses with two entries, the second written with child
    // elements, so its values are seen to reach the stored name from that form too.
    writeFile("Spielplan/Modus_gerade_2_pausen.xml",
              modeList("<ART MANNSCHAFTEN=\"4\" DURCHGAENGE=\"4\" BAHNEN=\"1\" PAUSE=\"2\"/>\r\n"
                       "<ART><MANNSCHAFTEN>6</MANNSCHAFTEN><DURCHGAENGE>5</DURCHGAENGE><BAHNEN>3</BAHNEN>"
                       "<PAUSE>2</PAUSE></ART>\r\n"));
    withoutLanguageFile();
    Logic logic(view);
    logic.OnInitDialog();
    // The default words, as no language file gives others.
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].caption, "Error");
    EXPECT_EQ(logic.GetTexts().caption, "besonderer Spielplan");
    EXPECT_EQ(logic.GetTexts().cancel, "Abbrechen");
    // No kind is chosen yet, so there is no entry that OK could store.
    EXPECT_FALSE(logic.OkEnabled());

    logic.OnChooseKind(Logic::Gerade0Pausen);
    EXPECT_EQ(logic.m_entries.size(), 14u); // the shipped list
    // Choosing another kind replaces the 14 entries instead of adding to them.
    logic.OnChooseKind(Logic::Gerade2Pausen);
    ASSERT_EQ(logic.m_entries.size(), 2u);
    // The text ends with the name in brackets. The escape is the Windows-1252 byte for the umlaut,
    // as the logic works with byte strings.
    EXPECT_EQ(logic.m_entries[1], "6 Mannschaften - 5 Durchg\xE4nge - 3 Bahnen - 2 Pause(n) [6-5-3-2]");
    // The first entry is selected at once, so OK is usable without a pick; the test then moves to
    // index 1 to see that the selection counts.
    EXPECT_EQ(logic.m_selected, 0);
    logic.OnSelectEntry(1);
    ASSERT_TRUE(logic.OkEnabled());
    logic.OnButtonOk();
    // The mode is the kind's word, an underscore and the entry's name. The name is also stored
    // alone, and the two must agree.
    EXPECT_EQ(view.m_specialScheduleMode, "besgerade2Pausen_6-5-3-2");
    EXPECT_EQ(view.m_specialScheduleName, "6-5-3-2");
}

// With an empty list OK stored the kind word and "_" and kept the old name,
// so the event followed a schedule that names no file.
TEST_F(ScheduleChoice, NoEntryNoOk)
{
    // The two ways to have no entries: this list exists but holds no ART, and the file removed
    // next does not exist at all.
    writeFile("Spielplan/Modus_besonderer_Spielplan.xml", modeList(""));
    std::filesystem::remove(plat::fsPath(path("Spielplan/Modus_gerade_ohne_pause.xml")));
    CBesSpielplan dialog(view);
    dialog.InitDialog();
    dialog.show();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    // The kind can still be chosen and stays checked; the empty list alone keeps OK disabled.
    for (Logic::Kind kind : {Logic::BesondererSpielplan, Logic::Gerade0Pausen}) {
        QTest::mouseClick(dialog.KindButton(kind), Qt::LeftButton);
        EXPECT_TRUE(dialog.KindButton(kind)->isChecked());
        EXPECT_EQ(dialog.ScheduleList()->count(), 0);
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
    }
    // A kind with schedules replaces the list and offers OK.
    QTest::mouseClick(dialog.KindButton(Logic::Gerade2Pausen), Qt::LeftButton);
    EXPECT_FALSE(dialog.KindButton(Logic::Gerade0Pausen)->isChecked());
    // This kind still has its shipped list, as its file was not replaced in this test.
    EXPECT_EQ(dialog.ScheduleList()->count(), 14);
    EXPECT_EQ(dialog.ScheduleList()->currentIndex(), 0);
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Nothing was picked by hand, so OK takes entry 0: 4 teams, 4 heats, 1 lane, 2 pauses.
    EXPECT_EQ(view.m_specialScheduleMode, "besgerade2Pausen_4-4-1-2");
    EXPECT_EQ(view.m_specialScheduleName, "4-4-1-2");
}

TEST_F(ScheduleChoice, TheLanguageFileGivesTheTextsAndWords)
{
    CIniTextFile language(4);
    language.LoadPath(path("Sprachen/deutsch.dll"), false, false, false, false);
    // Reads the expected text from the same file as the dialog, so the test does not break when a
    // wording changes. A missing key gives an empty text.
    auto text = [&language](const char* section, const char* key) {
        return plat::toQString(language.GetValue(section, key, ""));
    };
    CBesSpielplan dialog(view);
    dialog.InitDialog();
    dialog.show();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(dialog.windowTitle(), text("BESONDERER_SPIELPLAN", "DlgText"));
    EXPECT_EQ(dialog.KindButton(Logic::Gerade2Pausen)->text(), text("BESONDERER_SPIELPLAN", "GeraderSpiegel2Pausen"));
    // The OK caption comes from another section of the language file than the dialog's other
    // texts.
    EXPECT_EQ(dialog.OkButton()->text(), text("VEREIN_ANLEGEN", "Button_Uebernehmen"));
    // Also selects the first entry, so Cancel below has a pending choice to discard.
    QTest::mouseClick(dialog.KindButton(Logic::Gerade0Pausen), Qt::LeftButton);
    // The word for the pauses comes from the language file, while the rest of the entry is spelled
    // out here. The bytes are joined first and then converted as a whole.
    EXPECT_EQ(dialog.ScheduleList()->itemText(0), plat::toQString("4 Mannschaften - 3 Durchg\xE4nge - 2 Bahnen - 0 " +
                                                                 language.GetValue("BESONDERER_SPIELPLAN", "Pause", "") +
                                                                 " [4-3-2-0]"));

    // Cancel stores nothing.
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(view.m_specialScheduleMode, "besgerade0Pausen_8-7-4-0");
    EXPECT_EQ(view.m_specialScheduleName, "8-7-4-0");
}

} // namespace
