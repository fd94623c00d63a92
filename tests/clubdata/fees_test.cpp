// The fee dialog: entering an amount for the marked members, saving the
// grid with the years outside the range, the save question, the sort and
// the tooltip, and the wiring of its window.
#include "clubdata_fixture.h"

#include "clubdata/beitraegedlg.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/reportlistmodel.h"
#include "platform/text.h"
#include "support/typing.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using namespace clubtest;

namespace {

// The euro sign as the single byte 80, then two spaces, which is the form amounts have in the grid
// and the file. The window test needs the same prefix as UTF-8, the bytes E2 82 AC, because it
// compares widget text.
const std::string kEuro = "\x80  ";

// Each test starts with three members and two fee records. Huber has a fee inside the range and
// one from 1999 outside it, Maier has a record without fees, and Zach has no record, so the grid
// has to add her row itself.
class Fees : public ClubDataTest {
protected:
    void SetUp() override
    {
        ClubDataTest::SetUp();
        // Eight years, 2003 to 2010.
        setText("BEITRAG", "Jahr_von", "3");
        // With three name columns in front, the column of a year is the year less 2000: 2003 is
        // column 3, 2005 is column 5 and 2010 is column 10. The column numbers in the tests rest
        // on this range.
        setText("BEITRAG", "Jahr_bis", "10");
        writeRecords("RURuvovUzudava_Mitglieder.xml",
                     {member("Huber", "Anna", "01.01.1970"), member("Maier", "Max", "02.02.1980"),
                      member("Zach", "Eva", "03.03.1990")});
        writeRecords("RURuvovUzudava_Beitraege.xml",
                     {{{"Nachname", "Huber"}, {"Vorname", "Anna"}, {"Geb.Datum", "01.01.1970"},
                       {"Year1999", kEuro + "5.-"}, {"Year2004", kEuro + "10.-"}},
                      {{"Nachname", "Maier"}, {"Vorname", "Max"}, {"Geb.Datum", "02.02.1980"}}});
        dlg = open();
        showMembers(*dlg);
        dlg->SetWindowText(dlg->PlainTitle());
    }
    // Today is fixed at 1 June 2005, so the year box starts at 2005 whatever the date of the run.
    // The messages are cleared after the window is set up, so a test counts only those of its own
    // steps.
    std::unique_ptr<CMitgliedsBeitraegeLogic> fees()
    {
        auto f = std::make_unique<CMitgliedsBeitraegeLogic>(*dlg, [] { return QDate(2005, 6, 1); });
        f->OnInitDialog();
        ui().reset();
        return f;
    }
    // Adds rows to the selection and leaves earlier ones selected. The list must not be empty,
    // because its first row is read for the selection mark.
    static void select(CMitgliedsBeitraegeLogic& f, std::initializer_list<int> rows)
    {
        for (int r : rows)
            f.m_grid.SetSelected(r, true);
        f.m_grid.SetSelectionMark(*rows.begin());
    }
    // The cells of one column from top to bottom, in the order the grid shows at the moment.
    // Column 0 gives the surnames, which is how the tests read the sort.
    static std::vector<std::string> year(const CMitgliedsBeitraegeLogic& f, int column)
    {
        std::vector<std::string> out;
        for (int r = 0; r < f.m_grid.GetItemCount(); ++r)
            out.push_back(f.m_grid.GetItemText(r, column));
        return out;
    }
    std::unique_ptr<CDatenManagerLogic> dlg;
};

} // namespace

TEST_F(Fees, TheGridListsTheFeeFileThenTheMembersItLacks)
{
    auto f = fees();
    // Three name columns and the eight years 2003 to 2010 make 11.
    ASSERT_EQ(f->m_grid.GetColumnCount(), 11);
    EXPECT_EQ(f->m_grid.GetColumnCaption(3), "2003");
    EXPECT_EQ(f->m_grid.GetColumnCaption(10), "2010");
    EXPECT_EQ(year(*f, 0), (std::vector<std::string>{"Huber", "Maier", "Zach"}));
    // Maier's record holds no fee and Zach has no record at all, yet both cells read as empty.
    // Huber's fee of 1999 has no column, so it shows nowhere in the grid.
    EXPECT_EQ(year(*f, 4), (std::vector<std::string>{kEuro + "10.-", "", ""}));
    EXPECT_EQ(f->WindowText(), text("BEITRAG", "DlgText"));
    // The boxes: "€  0" to "€  100", the year of today.
    ASSERT_EQ(f->m_amountItems.size(), 101u);
    EXPECT_EQ(f->m_amountItems.back(), kEuro + "100");
    EXPECT_EQ(f->m_amountText, kEuro + "0");
    EXPECT_EQ(f->m_yearItems.front(), "2003");
    EXPECT_EQ(f->m_yearText, "2005");
    EXPECT_TRUE(f->IsPrintEnabled());
}

TEST_F(Fees, ApplyEntersTheAmountForEveryMarkedMember)
{
    auto f = fees();
    // The cases run in order on one grid with the same two rows marked, so each starts from what
    // the one before left. The case of 1999 therefore expects the 7 entered just before it, and
    // the empty amount then clears those cells.
    const struct {
        std::string amount, yearText;
        std::vector<std::string> expected; // the 2005 column afterwards
    } cases[] = {
        {"25", "2005", {kEuro + "25.-", "", kEuro + "25.-"}},
        {kEuro + "7", "2005", {kEuro + "7.-", "", kEuro + "7.-"}},
        {"1999", "1999", {kEuro + "7.-", "", kEuro + "7.-"}}, // a year outside the range changes nothing
        {"", "2005", {"", "", ""}},
    };
    select(*f, {0, 2});
    for (const auto& c : cases) {
        f->m_amountText = c.amount;
        f->m_yearText = c.yearText;
        f->OnApply();
        EXPECT_EQ(year(*f, 5), c.expected) << c.amount;
    }
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(f->IsTitleMarked());

    // No selection: the message, and the title is marked all the same.
    auto g = fees();
    // Opening the second window cleared the messages, so the one counted below comes from this
    // call alone.
    g->OnApply();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, msg(78));
    EXPECT_EQ(ui().messages[0].caption, caption("Titel_Information"));
    EXPECT_TRUE(g->IsTitleMarked());
}

TEST_F(Fees, SavingKeepsTheYearsOutsideTheRangeWithTheirMember)
{
    auto f = fees();
    // The grid shares the main list's direction bits: column 0 was sorted
    // descending there, so the grid's first click ascends.
    dlg->OnColumnClick(0);
    f->OnGridColumnClick(0);
    EXPECT_EQ(year(*f, 0), (std::vector<std::string>{"Huber", "Maier", "Zach"}));
    f->OnGridColumnClick(0);
    EXPECT_EQ(year(*f, 0), (std::vector<std::string>{"Zach", "Maier", "Huber"}));
    // After the second click Huber stands in row 2, so this marks her and not Zach. Her fee of
    // 2010 must then turn up in records[0], which shows that saving goes by the member and not by
    // the row on screen.
    select(*f, {2});
    f->m_amountText = "30";
    f->m_yearText = "2010";
    f->OnApply();
    ASSERT_TRUE(f->SaveFees());
    EXPECT_FALSE(f->IsTitleMarked());
    // The records keep the order the grid was filled in, not its sort: the
    // member file's.
    const auto records = readRecords("RURuvovUzudava_Beitraege.xml");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].at("Nachname"), "Huber");
    EXPECT_EQ(records[1].at("Nachname"), "Maier");
    EXPECT_EQ(records[2].at("Nachname"), "Zach");
    EXPECT_EQ(records[0].at("Year1999"), kEuro + "5.-");
    EXPECT_EQ(records[0].at("Year2004"), kEuro + "10.-");
    EXPECT_EQ(records[0].at("Year2010"), kEuro + "30.-");
    // Zach's record was made from the member list: years of the range are written even when empty,
    // while a year outside it appears only where the member already had one.
    EXPECT_EQ(records[2].count("Year1999"), 0u);
    EXPECT_EQ(records[2].at("Year2003"), "");

    // Opened again, the history is still there, under the grid.
    auto again = fees();
    // Saved without any change from a newly opened window, so the fee of 1999 can only have come
    // from the file the first save wrote.
    ASSERT_TRUE(again->SaveFees());
    EXPECT_EQ(readRecords("RURuvovUzudava_Beitraege.xml")[0].at("Year1999"), kEuro + "5.-");
}

TEST_F(Fees, TheSaveQuestionComesOnceAndAFailedSaveKeepsTheMark)
{
    const std::string before = readFile("Sonstiges/RURuvovUzudava_Beitraege.xml");
    auto f = fees();
    select(*f, {0});
    // The amount stays at the preselected zero. What counts here is that applying marks the window
    // as changed, which is what the save question depends on.
    f->m_yearText = "2003";
    f->OnApply();
    ui().answers = {plat::IDNO};
    // Answering no still returns true, so the caller may go on. The mark goes with the answer,
    // which is why the second call below asks nothing and the count of messages stays at one.
    EXPECT_TRUE(f->ConfirmSaveFees());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, msg(77));
    EXPECT_EQ(ui().messages[0].caption, caption("Titel_Information"));
    EXPECT_EQ(ui().messages[0].flags, plat::MB_YESNO | plat::MB_ICONQUESTION);
    EXPECT_FALSE(f->IsTitleMarked());
    EXPECT_TRUE(f->ConfirmSaveFees());
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(readFile("Sonstiges/RURuvovUzudava_Beitraege.xml"), before);

    f->OnApply();
    ui().reset();
    ui().answers = {plat::IDYES};
    plat::setWriteFaultForTesting(plat::WriteStep::Write);
    // The question is answered with yes but the write fails, so the result is false and two
    // messages are there, the question and then the error. The mark stays, so the fees still count
    // as unsaved.
    EXPECT_FALSE(f->ConfirmSaveFees());
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[1].caption, caption("Titel_Fehler"));
    EXPECT_TRUE(f->IsTitleMarked());
    EXPECT_EQ(readFile("Sonstiges/RURuvovUzudava_Beitraege.xml"), before);
}

TEST_F(Fees, TheTooltipListsHalfTheColumnsLeftAndTheRestRight)
{
    auto f = fees();
    // The tooltip is built for the row under the mouse, so a row has to be tracked first; row 0 is
    // Huber.
    f->OnGridHotTrack(0);
    const std::string tip = f->BuildTooltipHtml();
    const std::size_t split = tip.find("</table></td><td>");
    ASSERT_NE(split, std::string::npos);
    auto rowsIn = [](const std::string& part) {
        int n = 0;
        for (std::size_t at = part.find("<tr><td width"); at != std::string::npos; at = part.find("<tr><td width", at + 1))
            ++n;
        return n;
    };
    // Eleven columns halved as whole numbers give 5 on the left, and the remaining 6 go to the
    // right.
    EXPECT_EQ(rowsIn(tip.substr(0, split)), 5);
    EXPECT_EQ(rowsIn(tip.substr(split)), 6);
    EXPECT_NE(tip.find(CDatenManagerLogic::FormatTooltipRow("2004", kEuro + "10.-")), std::string::npos);
}

TEST_F(Fees, TheWindowSavesWithCtrlSAndKeepsItselfOpenWhenTheSaveFails)
{
    CMitgliedsBeitraege window(*dlg, nullptr, [] { return QDate(2005, 6, 1); });
    window.OnInitDialog();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.m_amountCombo->currentText(), QString::fromUtf8("\xE2\x82\xAC  0"));
    EXPECT_EQ(window.m_yearCombo->currentText(), QStringLiteral("2005"));
    EXPECT_TRUE(window.m_printButton->isEnabled());

    window.m_gridView->setFocus();
    // Row 1 is Maier, whose record is also the second one in the saved file, so the last check
    // reads index 1.
    window.Logic().m_grid.SetSelected(1, true);
    window.Logic().m_grid.SetSelectionMark(1);
    window.m_amountCombo->setEditText(QStringLiteral("12"));
    window.OnApply();
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" *")));

    plat::setWriteFaultForTesting(plat::WriteStep::Write);
    // The first Ctrl+S meets a failing write: the window must stay open with its star, or the
    // entered fee would be gone. The same key without the fault then saves and closes.
    QTest::keyClick(window.m_gridView, Qt::Key_S, Qt::ControlModifier);
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" *")));

    QTest::keyClick(window.m_gridView, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(readRecords("RURuvovUzudava_Beitraege.xml")[1].at("Year2005"), kEuro + "12.-");
}

TEST_F(Fees, TheBoxesTakeNumbersOnlyAndTheAmountKeepsItsComma)
{
    CMitgliedsBeitraege window(*dlg, nullptr, [] { return QDate(2005, 6, 1); });
    window.OnInitDialog();
    window.Logic().m_grid.SetSelected(0, true);
    window.Logic().m_grid.SetSelectionMark(0);
    const struct {
        const char* amount;
        const char* year;
        std::string cell; // the member's fee of 2005
    } cases[] = {
        {"abc", "2005", kEuro + "0.-"}, // nothing of it lands: the box keeps its amount
        {"12,50", "2005", kEuro + "12,50.-"},
        {"12.50", "2005", kEuro + "12,50.-"},
        {"7", "20x05", kEuro + "7.-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // Puts the amount back to zero before each case, so the first case shows that typed
        // letters leave this text standing and no case inherits the amount before it.
        window.m_amountCombo->setEditText(QString::fromUtf8("\xE2\x82\xAC  0"));
        testsupport::typeOver(window.m_amountCombo, QString::fromLatin1(c.amount));
        testsupport::typeOver(window.m_yearCombo, QString::fromLatin1(c.year));
        window.m_applyButton->click();
        // Column 5 is 2005. The point typed in 12.50 arrives as a comma, and the year typed as
        // 20x05 still lands here because the letter is not taken.
        EXPECT_EQ(window.Logic().m_grid.GetItemText(0, 5), c.cell);
    }
}

TEST_F(Fees, PrintIsDisabledOnAnEmptyGrid)
{
    std::filesystem::remove(plat::fsPath(sonstiges("RURuvovUzudava_Beitraege.xml")));
    // The grid takes its rows from the fee file and from the member list, so both have to be
    // emptied to get a grid without rows.
    dlg->m_list.DeleteAllItems();
    CMitgliedsBeitraege window(*dlg);
    window.OnInitDialog();
    EXPECT_EQ(window.Logic().m_grid.GetItemCount(), 0);
    EXPECT_FALSE(window.m_printButton->isEnabled());
}
