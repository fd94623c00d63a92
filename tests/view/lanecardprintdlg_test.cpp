// The lane-card print dialog as the print commands open it: its choices,
// the refusals of Drucken and Seitenansicht, and the print run it starts.
#include "view_fixture.h"

#include "controls/controlid.h"
#include "platform/text.h"
#include "printing/druckenbahnkartendlg.h"
#include "printing/mypreviewview.h"
#include "printing/printerdefaults.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// Opens the lane-card print dialog through the view's print commands, works it by control id and
// checks the messages, print requests and pages that follow. A typical test fills the list with
// setRows, calls a command such as OnPrintLaneCards and reaches the widgets through dialog(). The
// answer for a print run is queued in ui().printAnswers before the run starts, and the PDF it
// names is then counted or read. flushDeletes carries out the pending deletion of a closed dialog.
// The fixture starts in team mode; the tests of the final and of the target event switch that off
// first.
class LaneCardPrintDialog : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PrinterDefaults().SetOrientation(1);
        view->m_modeTeam = true;
        view->m_Veranstaltungsart = "Herbstturnier";
    }
    // The view keeps m_rowCount beside the list, so both are set together here. Row indexes start
    // at 0 and start numbers at 1: setRows(10) gives "1" to "10". Rows already in the list are not
    // cleared, so a second call would leave the count too low.
    void setRows(int n)
    {
        for (int i = 0; i < n; ++i) {
            const int row = view->m_list.InsertItem(i, std::to_string(i + 1));
            view->m_list.SetItemText(row, 1, std::to_string(i + 1));
            view->m_list.SetItemText(row, 2, "Team " + std::to_string(i + 1));
        }
        view->m_rowCount = n;
    }
    // Null when no dialog is open, which is how the tests tell an open dialog from a closed one.
    // Ask again after a close or a new command instead of keeping the pointer.
    CDruckenBahnkartenDlg* dialog() const { return dynamic_cast<CDruckenBahnkartenDlg*>(view->m_pLaneCardPrintDlg); }
    // An id of another widget type gives null, and the tests use the result unchecked, so id and
    // helper (box, combo, button) must match.
    template <typename W> W* item(int id) const { return qobject_cast<W*>(GetDlgItem(dialog(), id)); }
    QCheckBox* box(int id) const { return item<QCheckBox>(id); }
    QComboBox* combo(int id) const { return item<QComboBox>(id); }
    QPushButton* button(int id) const { return item<QPushButton>(id); }
    // A deleteLater takes effect when an event loop handles it, and the tests run none. Sending
    // the posted deletions by hand does it at once.
    void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // A number of cards a page (its box) and the heats from and to.
    void choose(int perPage, const char* from, const char* to)
    {
        box(perPage)->click();
        // setEditText puts in text without choosing an entry, so heats out of order or numbers
        // missing from the list can be entered too.
        combo(1054)->setEditText(QString::fromLatin1(from));
        combo(1056)->setEditText(QString::fromLatin1(to));
    }

    std::string pdf() const { return path("cards.pdf"); }
    int pdfPages() const { return viewtest::pdfPageCount(pdf()); }
};

TEST_F(LaneCardPrintDialog, TheLaneCardCommandOpensItReadyForLaneCards)
{
    setRows(10);
    view->OnPrintLaneCards();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(view->m_printLaneCards);
    EXPECT_EQ(dialog()->windowTitle().toStdString(), text("Drucken_Mannschaft_Bahnkarten", "DlgText"));
    EXPECT_EQ(box(1067)->text().toStdString(), text("Drucken_Mannschaft_Bahnkarten", "1_Bahnkarte"));
    EXPECT_EQ(plat::fromQString(button(2)->text()), text("Drucken_Mannschaft_Bahnkarten", "Button_Schliessen"));
    EXPECT_EQ(combo(1054)->currentText(), QStringLiteral("1"));
    // With ten teams the preset range is the whole event, heats 1 to 10, and the list of last
    // heats has an entry for each.
    EXPECT_EQ(combo(1056)->currentText(), QStringLiteral("10"));
    EXPECT_EQ(combo(1056)->count(), 10);
    EXPECT_TRUE(box(1077)->isChecked());
    EXPECT_TRUE(box(1075)->isChecked());
    EXPECT_EQ(combo(1058)->count(), 4);
    EXPECT_EQ(combo(1059)->count(), 14);
    EXPECT_EQ(combo(1059)->currentText(), QStringLiteral("9"));
    EXPECT_FALSE(combo(1057)->isEnabled()) << "the blank stripes' count";
    EXPECT_FALSE(combo(1058)->isEnabled()) << "stripe settings";
    EXPECT_TRUE(combo(1054)->isEnabled());

    // Drucken and Seitenansicht wait for a number per page; one box at most.
    EXPECT_FALSE(button(1055)->isEnabled());
    EXPECT_FALSE(button(1066)->isEnabled());
    box(1067)->click();
    EXPECT_TRUE(button(1055)->isEnabled());
    EXPECT_TRUE(button(1066)->isEnabled());
    box(1068)->click();
    EXPECT_FALSE(box(1067)->isChecked());
    EXPECT_TRUE(box(1068)->isChecked());
    // The box is checked already, so a plain check box would be cleared by this click; the dialog
    // has to set it again.
    box(1075)->click();
    EXPECT_TRUE(box(1075)->isChecked()) << "Hochformat stays checked";

    // A second print command leaves the open dialog as it is.
    view->OnPrintTeamStripes();
    // If the second command had changed the kind of printout, the dialog still on screen for lane
    // cards would no longer match what the view prints.
    EXPECT_TRUE(view->m_printLaneCards);
}

TEST_F(LaneCardPrintDialog, HeatsOutOfOrderAreRefusedAndTheDialogStaysOpen)
{
    setRows(10);
    view->OnPrintLaneCards();
    choose(1067, "3", "2");
    // The answer is queued although none should be taken: a print that got past the check would
    // then leave a print request, and the test would see it.
    ui().printAnswers.push_back(testsupport::PrintAnswer{pdf()});
    button(1055)->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, text("Meldung_Fehler_Veranstaltung", "msgFehler42"));
    EXPECT_EQ(ui().messages[0].caption, text("MESSAGE_BOX", "Titel_Information"));
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    EXPECT_TRUE(ui().printRequests.empty()) << "nothing printed";
    EXPECT_NE(dialog(), nullptr);

    // Seitenansicht makes the same check. Its message is the second one, and no preview may have
    // been opened.
    button(1066)->click();
    EXPECT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(view->Preview(), nullptr);
}

TEST_F(LaneCardPrintDialog, DruckenPrintsTheChosenHeatAndCloses)
{
    setRows(10);
    view->OnPrintLaneCards();
    // Ten teams make five pairs, so heat 2 alone gives five cards, and at one card a page five
    // pages.
    choose(1067, "2", "2");
    ui().printAnswers.push_back(testsupport::PrintAnswer{pdf()});
    button(1055)->click();
    EXPECT_TRUE(ui().messages.empty());
    // The view's pointer is already null after the click, before the pending deletions are carried
    // out; that lets the next command open a new dialog.
    EXPECT_EQ(view->m_pLaneCardPrintDlg, nullptr);
    flushDeletes();
    EXPECT_EQ(pdfPages(), 5) << "one heat of five lanes";

    // The command opens a new one.
    view->OnPrintLaneCards();
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(LaneCardPrintDialog, SeitenansichtPreviewsAndStaysOpen)
{
    setRows(6);
    view->OnPrintLaneCards();
    box(1068)->click();
    // A page number set beforehand must not become the page count. Six heats of three lanes are 18
    // cards, at two a page 9 pages.
    dialog()->m_lastPage = 7;
    button(1066)->click();
    ASSERT_NE(view->Preview(), nullptr);
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(view->m_pageCount, 9) << "six heats of three lanes, two to a page";
    view->OnEndPrintPreview();
}

TEST_F(LaneCardPrintDialog, BlankStripesRefuseATeamCountThePairingCannotHold)
{
    view->OnPrintBlankTeamStripes();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(combo(1057)->isEnabled());
    EXPECT_EQ(combo(1057)->count(), 29);
    EXPECT_EQ(combo(1057)->currentText(), QStringLiteral("2"));
    EXPECT_FALSE(box(1071)->isEnabled());
    EXPECT_FALSE(combo(1054)->isEnabled());
    box(1067)->click();
    // The list ends at 30, so 600 can only come in as edited text, and the check has to happen
    // when Drucken is pressed.
    combo(1057)->setEditText(QStringLiteral("600"));
    ui().printAnswers.push_back(testsupport::PrintAnswer{pdf()});
    button(1055)->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    // rfind from position 0 compares the start of the message alone; further text may follow the
    // fixed wording.
    EXPECT_EQ(ui().messages[0].text.rfind(text("Auswertung", "Zu_viele_Mannschaften"), 0), 0u);
    EXPECT_TRUE(ui().printRequests.empty());
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(LaneCardPrintDialog, TheNumberBoxesTakeNoLettersSoBlankStripesKeepTheirTeamCount)
{
    setRows(4);
    // Four teams are in the list, yet two stripes are expected at the end: the number comes from
    // the team count box, not from the rows.
    view->OnPrintBlankTeamStripes();
    ASSERT_NE(dialog(), nullptr);
    // The stripes' font size, and the heats and round of the other printouts.
    for (int id : {1059, 1054, 1056, 1060}) {
        // Some of these boxes are disabled for blank stripes, and a disabled widget takes no key
        // input.
        combo(id)->setEnabled(true);
        // The text is typed, not set, because a line edit applies its validator to typing but not
        // to text set by the program. From "a1b" the digit alone remains.
        EXPECT_EQ(testsupport::typeOver(combo(id), QStringLiteral("a1b")), "1") << id;
    }
    // Letters over the team count leave it at two teams, and two are printed.
    EXPECT_EQ(testsupport::typeOver(combo(1057), QStringLiteral("abc")), "2");
    box(1067)->click();
    ui().printAnswers.push_back(testsupport::PrintAnswer{pdf()});
    button(1055)->click();
    EXPECT_TRUE(ui().messages.empty());
    flushDeletes();
    EXPECT_EQ(pdfPages(), 2) << "one stripe a team";
}

TEST_F(LaneCardPrintDialog, TheFinalOffersNoHeats)
{
    view->m_modeTeam = false;
    view->m_modeFinals = true;
    setRows(4);
    view->OnPrintLaneCards();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(combo(1054)->isEnabled());
    EXPECT_EQ(combo(1054)->currentText(), QString());
    // Without heats to choose, the number of cards a page can still be set, so the dialog stays
    // usable.
    EXPECT_TRUE(box(1067)->isEnabled());
}


TEST_F(LaneCardPrintDialog, GameResultsOfferTheRoundsBlankStripesTheTeamCounts)
{
    setRows(6);
    view->m_currentRound = 5;
    view->OnPrintGameResults();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(view->m_printGameResults);
    EXPECT_EQ(combo(1060)->count(), 2);
    EXPECT_EQ(combo(1060)->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(combo(1060)->itemText(1), QStringLiteral("2"));
    // The current round 5 is shown although the list holds just 1 and 2, so the text of this box
    // need not be one of its entries.
    EXPECT_EQ(combo(1060)->currentText(), QStringLiteral("5"));
    // A command leaves an open dialog as it is, so this one must be closed before blank stripes
    // can get their own.
    view->CloseLaneCardPrintDialog();
    flushDeletes();

    // Blank stripes need neither a mode nor rows.
    view->m_modeTeam = false;
    view->m_list.DeleteAllItems();
    view->m_rowCount = 0;
    view->OnPrintBlankTeamStripes();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(view->m_printBlankTeamStripes);
    EXPECT_FALSE(view->m_printGameResults);
    EXPECT_EQ(combo(1057)->count(), 29);
    EXPECT_EQ(combo(1057)->itemText(28), QStringLiteral("30"));
    EXPECT_EQ(combo(1057)->currentText(), QStringLiteral("2"));
}

TEST_F(LaneCardPrintDialog, PrintAndPreviewOfTheMainWindowTakeTheChoicesAsTheDialogShowsThem)
{
    view->SetupTeamGroupA(); // the list's columns
    setRows(10);
    view->OnPrintLaneCards();
    choose(1067, "2", "2");

    // Ctrl+P, the toolbar's and the menu's Print: the chosen heat's five cards.
    ui().printAnswers.push_back(testsupport::PrintAnswer{pdf()});
    view->OnFilePrint();
    EXPECT_EQ(pdfPages(), 5);
    for (int page = 1; page <= 5; ++page)
        EXPECT_NE(viewtest::pdfPageText(pdf(), page).find("Team"), std::string::npos) << page;
    EXPECT_NE(dialog(), nullptr) << "the dialog stays open";

    // The file menu's preview: two cards a page, heats 1 to 3.
    choose(1068, "1", "3");
    view->OnFilePrintPreview();
    ASSERT_NE(view->Preview(), nullptr);
    // Three heats of five lanes are 15 cards; at two a page they need 8 pages, the last one half
    // filled.
    EXPECT_EQ(view->Preview()->MaxPage(), 8);
    view->OnEndPrintPreview();

    // The last heat before the first: refused as the dialog's buttons refuse it.
    combo(1054)->setEditText(QStringLiteral("3"));
    combo(1056)->setEditText(QStringLiteral("2"));
    // A new file name is needed, since cards.pdf exists from the print above and would hide a
    // refusal.
    ui().printAnswers.push_back(testsupport::PrintAnswer{path("refused.pdf")});
    view->OnFilePrint();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, text("Meldung_Fehler_Veranstaltung", "msgFehler42"));
    EXPECT_EQ(viewtest::pdfPageCount(path("refused.pdf")), -1) << "nothing printed";
}

TEST_F(LaneCardPrintDialog, SixtyFourTeamsPrintEveryStripeAndSheetWholeOnThePagesCounted)
{
    view->SetupTeamGroupA();
    setRows(64);
    struct Case {
        const char* name;
        // A pointer to the view's command, so that one loop body serves all three printouts.
        void (CGleitorView::*command)();
        const char* title;
        bool blank;
    };
    for (const Case& c : {Case{"stripes", &CGleitorView::OnPrintTeamStripes, "Mannschaftsstreifen", false},
                          Case{"results", &CGleitorView::OnPrintGameResults, "Spielergebnisse", false},
                          Case{"blank", &CGleitorView::OnPrintBlankTeamStripes, "Mannschaftsstreifen", true}}) {
        (view.get()->*c.command)();
        ASSERT_NE(dialog(), nullptr) << c.name;
        box(1067)->click();
        if (c.blank)
            combo(1057)->setEditText(QStringLiteral("64"));
        const std::string file = path(std::string(c.name) + ".pdf");
        ui().printAnswers.push_back(testsupport::PrintAnswer{file});
        view->OnFilePrint();
        const std::vector<std::string> pages = viewtest::pdfPageTexts(file);
        // 64 heats take two pages a sheet.
        EXPECT_EQ(pages.size(), 128u) << c.name;
        EXPECT_EQ(view->m_pageCount, static_cast<int>(pages.size())) << c.name;

        // Each page: the titles, the team's line and the column headings;
        // each team: its line on its pages, with the heats 1 to 64 below it.
        std::vector<int> teams;
        std::map<int, std::vector<int>> heats;
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_NE(pages[p].find(c.title), std::string::npos) << c.name << ", page " << p + 1;
            EXPECT_NE(pages[p].find("Gegner"), std::string::npos) << c.name << ", page " << p + 1;
            std::istringstream lines(pages[p]);
            // The team lines found on this page. Number lines above the first of them are ignored,
            // as they belong to no team yet.
            std::vector<int> lineTeams;
            for (std::string line; std::getline(lines, line);) {
                std::istringstream words(line);
                std::string first;
                words >> first;
                // A first word of digits is a heat, and one ending in a colon a team: "12:" opens
                // team 12, where stoi stops at the colon, and "12" below it is heat 12.
                const bool number = !first.empty() && first.find_first_not_of("0123456789:") == std::string::npos;
                if (number && first.back() == ':')
                    lineTeams.push_back(std::stoi(first));
                else if (number && !lineTeams.empty())
                    heats[lineTeams.back()].push_back(std::stoi(first));
            }
            ASSERT_EQ(lineTeams.size(), 1u) << c.name << ", page " << p + 1;
            // A team's two pages follow each other and count once. A team that came back later
            // would be added again and break the comparison with 1 to 64.
            if (teams.empty() || teams.back() != lineTeams[0])
                teams.push_back(lineTeams[0]);
        }
        std::vector<int> all;
        for (int n = 1; n <= 64; ++n)
            all.push_back(n);
        EXPECT_EQ(teams, all) << c.name;
        // The heats were gathered over both pages in reading order, so a row lost, doubled or
        // misplaced at the page break shows here.
        for (const int team : all)
            EXPECT_EQ(heats[team], all) << c.name << ", team " << team;

        // The preview shows the same pages.
        view->OnFilePrintPreview();
        ASSERT_NE(view->Preview(), nullptr);
        EXPECT_EQ(view->Preview()->MaxPage(), static_cast<int>(pages.size())) << c.name;
        view->OnEndPrintPreview();
        // OnFilePrint and the preview leave the dialog open, and the next case's command would
        // otherwise keep this one with its old choices.
        view->CloseLaneCardPrintDialog();
        flushDeletes();
    }
}

TEST_F(LaneCardPrintDialog, BlankStripesOfATargetEventPrintTheirTeams)
{
    view->m_modeTeam = false;
    view->SetupTarget1Event();
    view->OnPrintBlankTeamStripes();
    box(1067)->click();
    // No rows were added for this event, so the eight teams come from this box alone.
    combo(1057)->setEditText(QStringLiteral("8"));
    ui().printAnswers.push_back(testsupport::PrintAnswer{pdf()});
    button(1055)->click();
    EXPECT_TRUE(ui().messages.empty());
    flushDeletes();
    ASSERT_EQ(pdfPages(), 8) << "one stripe a team";
    for (int team = 1; team <= 8; ++team)
        EXPECT_NE(viewtest::pdfPageText(pdf(), team).find(std::to_string(team) + ":"), std::string::npos) << team;
}

} // namespace
