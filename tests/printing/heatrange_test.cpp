// The heat boxes of the lane-card print dialog refuse a heat the event does
// not have while the user types, and put a valid one back.
#include "event/viewdata.h"
#include "printing/heatrange.h"

#include "support/fixtures.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Connects a heat check to two editable boxes and types into them as a user would. The limit comes
// from the view, which each test fills before typing.
class HeatRange : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyShippedResources();
        view.m_languageName = "deutsch";
        // A combo box has no line edit until it is editable, and type() needs one.
        for (QComboBox* box : {&von, &bis})
            box->setEditable(true);
        check.Connect(&von, &bis);
    }
    void setRows(int n)
    {
        for (int i = 0; i < n; ++i)
            view.m_list.InsertItem(i, "");
    }
    // Selecting everything first lets the first key replace the old text. The keys arrive one by
    // one, so the check also sees each unfinished entry.
    static void type(QComboBox& box, const char* keys)
    {
        box.lineEdit()->selectAll();
        QTest::keyClicks(box.lineEdit(), keys);
    }
    std::string heatMessage()
    {
        CIniTextFile texts(4);
        texts.Load("Sprachen\\deutsch.dll", false, false, false, false);
        return texts.GetValue("Meldung_Fehler_Veranstaltung", "msgFehler11", "");
    }

    CGleitorViewData view;
    CHeatRangeCheck check{view, nullptr};
    QComboBox von;
    QComboBox bis;
};

TEST_F(HeatRange, TypingAHeatBeyondTheTeamsGivesTheLastHeatBackOnce)
{
    // With nine teams the last heat is 9: "1" passes, and the "0" added to it makes 10, which is
    // put back to 9.
    setRows(9);
    type(bis, "1");
    EXPECT_TRUE(ui().messages.empty());
    QTest::keyClicks(bis.lineEdit(), "0");
    EXPECT_EQ(bis.currentText(), QStringLiteral("9"));
    ASSERT_EQ(ui().messages.size(), 1u) << "putting 9 back asks nothing";
    EXPECT_EQ(ui().messages[0].text, heatMessage());
    EXPECT_EQ(ui().messages[0].caption, "Information");
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONEXCLAMATION);

    // An emptied "von" is heat 0.
    type(von, "3");
    // The empty text counts as 0, below the first heat, so 1 is put back and a second message
    // appears.
    QTest::keyClick(von.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(von.currentText(), QStringLiteral("1"));
    EXPECT_EQ(ui().messages.size(), 2u);
    // Only the user's edits are checked.
    bis.setEditText(QStringLiteral("40"));
    EXPECT_EQ(ui().messages.size(), 2u);
}

TEST_F(HeatRange, ASchedulesHeatsBoundTheBoxesWhateverTheTeams)
{
    // Heat 8 would fit the twelve teams, yet it is refused because the schedule has only seven
    // heats.
    view.m_modeSpecialSchedule = true;
    view.m_scheduleHeatCount = 7;
    setRows(12);
    type(bis, "7");
    EXPECT_TRUE(ui().messages.empty());
    type(bis, "8");
    EXPECT_EQ(bis.currentText(), QStringLiteral("7"));
    EXPECT_EQ(ui().messages.size(), 1u);
    // The return value is the text to put back, or nothing if the entry may stay. "x" holds no
    // number and gives "1", while " 7th" is read as 7 despite the blank and the letters.
    EXPECT_EQ(check.OnEditChangeVon("x"), std::optional<std::string>("1"));
    EXPECT_EQ(check.OnEditChangeVon(" 7th"), std::nullopt);
}

} // namespace
