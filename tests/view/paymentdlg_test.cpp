// The payment confirmation's window as its command opens it: its boxes, the
// page count they give, and Drucken, which prints before the window goes.
// Also what every print command says when its window cannot be made.
#include "view_fixture.h"

#include "controls/controlid.h"
#include "entry/zahlungsbestaetigung.h"
#include "platform/text.h"
#include "printing/printcontext.h"
#include "printing/printerdefaults.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Opens the payment confirmation through the view's print command over a list of seven teams and
// checks what its window allows, counts and prints. The tests reach the window through the view's
// slot m_pPaymentDlg, so a closed window reads as null and the next command fills the slot again.
// Clicks on the boxes change the print state, and CountPages turns that state and the row count
// into pages. The last test swaps in a factory whose windows fail and runs four print commands
// through it.
class PaymentDialog : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The orientation outlasts a job, so one left by an earlier job must not reach these page
        // counts.
        PrinterDefaults().SetOrientation(1);
        view->SetupTeamGroupA();
        for (int i = 0; i < 7; ++i) {
            const int row = view->m_list.InsertItem(i, std::to_string(i + 1));
            view->m_list.SetItemText(row, 1, std::to_string(i + 1));
            view->m_list.SetItemText(row, 2, "Team " + std::to_string(i + 1));
        }
        // The row count is kept apart from the list and has to match its seven rows. Seven divides
        // by neither two nor three, so the last page is only part filled in both counts below.
        view->m_rowCount = 7;
    }
    // Gives null when the slot is empty or holds a window of another class, so a test can assert
    // on it before looking up a box.
    CZahlungsbestaetigung* dialog() const { return dynamic_cast<CZahlungsbestaetigung*>(view->m_pPaymentDlg); }
    QCheckBox* box(int id) const { return qobject_cast<QCheckBox*>(FindDlgItem(dialog(), id)); }
    QPushButton* button(int id) const { return qobject_cast<QPushButton*>(GetDlgItem(dialog(), id)); }
    int pages()
    {
        view->CountPages(PrintContext(*view));
        return view->m_pageCount;
    }
    // A deferred deletion waits for its event, and no event loop runs in the test body, so the
    // pending ones are delivered by hand.
    void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(PaymentDialog, TheBoxesOfTheEventsKindChooseTheReceiptsAPage)
{
    view->OnPrintPaymentConfirmation();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(plat::fromQString(dialog()->windowTitle()), text("Zahlungsbestaetigung", "DlgText"));
    EXPECT_EQ(plat::fromQString(box(1060)->text()), text("Drucken_Mannschaft_Bahnkarten", "1_Name"));
    EXPECT_EQ(plat::fromQString(box(1062)->text()), text("Drucken_Mannschaft_Bahnkarten", "3_Namen"));
    for (int id : {1057, 1058, 1059})
        EXPECT_FALSE(box(id)->isEnabled()) << id;
    for (int id : {1060, 1061, 1062})
        EXPECT_TRUE(box(id)->isEnabled()) << id;
    EXPECT_FALSE(button(1055)->isEnabled());
    EXPECT_FALSE(button(1056)->isEnabled());

    box(1060)->click();
    // The boxes exclude each other: checking 1061 takes the mark off 1060.
    box(1061)->click();
    EXPECT_FALSE(box(1060)->isChecked());
    EXPECT_TRUE(box(1061)->isChecked());
    EXPECT_TRUE(button(1055)->isEnabled());
    // Two names a page: three full pages and one for the seventh team.
    EXPECT_EQ(pages(), 4);
    box(1062)->click();
    // Three names a page: 3 + 3 + 1 teams.
    EXPECT_EQ(pages(), 3);
    // A checked box clicked again is unchecked; printing stays possible.
    box(1062)->click();
    EXPECT_FALSE(box(1062)->isChecked());
    EXPECT_TRUE(button(1056)->isEnabled());
    EXPECT_EQ(pages(), 0) << "no box, no page";

    // The command again leaves the open window as it is.
    box(1060)->click();
    CZahlungsbestaetigung* open = dialog();
    view->OnPrintPaymentConfirmation();
    EXPECT_EQ(dialog(), open);
    EXPECT_TRUE(box(1060)->isChecked());

    // Schliessen; the next command opens a fresh window.
    button(2)->click();
    EXPECT_EQ(view->m_pPaymentDlg, nullptr);
    // The slot is already empty here; the old window is destroyed before the next command makes
    // its successor.
    flushDeletes();
    view->OnPrintPaymentConfirmation();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(box(1060)->isChecked());
}

TEST_F(PaymentDialog, ATargetCompetitionOffersTheTargetBoxes)
{
    view->SetupTarget1Event();
    view->OnPrintPaymentConfirmation();
    ASSERT_NE(dialog(), nullptr);
    for (int id : {1057, 1058, 1059})
        EXPECT_TRUE(box(id)->isEnabled()) << id;
    for (int id : {1060, 1061, 1062})
        EXPECT_FALSE(box(id)->isEnabled()) << id;
    // The rules refuse a box of the other kind.
    CPaymentPrintState state;
    // The rules write into the state they are given, so the clicks can be checked there without a
    // window.
    CPaymentBoxes rules(state);
    rules.SetTargetEvent(true);
    // Indexes 0 to 2 are the target boxes, 3 to 5 the team boxes. A refused click must not enable
    // printing either.
    EXPECT_FALSE(rules.Click(3));
    EXPECT_FALSE(rules.PrintEnabled());
    EXPECT_TRUE(rules.Click(0));
    EXPECT_TRUE(rules.Click(2));
    EXPECT_EQ(state.m_chkNamesPerPage, (std::array<bool, 6>{false, false, true, false, false, false}));
}

TEST_F(PaymentDialog, DruckenPrintsEveryReceiptThenCloses)
{
    view->OnPrintPaymentConfirmation();
    box(1061)->click();
    const std::string pdf = path("receipts.pdf");
    // The answer has to be queued before the click, because the click itself runs the whole print.
    ui().printAnswers.push_back(testsupport::PrintAnswer{pdf});
    button(1055)->click();
    EXPECT_EQ(viewtest::pdfPageCount(pdf), 4) << "seven teams, two a page";
    EXPECT_EQ(view->m_pPaymentDlg, nullptr);
}

TEST_F(PaymentDialog, APrintWindowThatCannotBeMadeIsSaidAndLeavesItsSlotEmpty)
{
    using Kind = CGleitorView::ViewDialog;
    int made = 0;
    view->SetSlotDialogFactory([&](Kind) -> CGleitorView::SlotDialog {
        ++made;
        auto* dialog = new QDialog(view.get());
        // The window object exists, but its creation step reports failure. The view is its parent,
        // so Qt deletes it with the view at the latest.
        return {dialog, [] { return false; }};
    });
    struct Case {
        const char* name;
        std::function<void()> command;
        // Points at the view's slot, so each check reads what it holds after the command. The last
        // two cases share one slot.
        DialogSlot* slot;
    };
    const Case cases[] = {
        {"payment", [this] { view->OnPrintPaymentConfirmation(); }, &view->m_pPaymentDlg},
        {"lane cards", [this] { view->OnPrintLaneCards(); }, &view->m_pLaneCardPrintDlg},
        {"schedule", [this] { view->OnPrintSchedule(); }, &view->m_pParticipantListDlg},
        {"participant list", [this] { view->OnPrintParticipantList(); }, &view->m_pParticipantListDlg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui().messages.clear();
        const int before = made;
        c.command();
        EXPECT_EQ(*c.slot, nullptr);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, text("MESSAGE_BOX", "Dialog_nicht_erstellt"));
        EXPECT_EQ(ui().messages[0].caption, text("MESSAGE_BOX", "Titel_Fehler"));
        // The command tries again.
        c.command();
        // Two runs of the command, two attempts: a failed window left in the slot would pass for
        // an open one and stop the second.
        EXPECT_EQ(made, before + 2);
    }
    EXPECT_FALSE(text("MESSAGE_BOX", "Dialog_nicht_erstellt", "englisch").empty());
}

} // namespace
