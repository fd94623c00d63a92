// The print preview in the main window: it takes the place of the menu, the
// bars and the list until it closes; its snapshot and close buttons are the
// main frame's commands. Printer setup asks through the print dialog.
#include "app/gleitorapp.h"
#include "app/mainframe.h"
#include "app/sprachendlg.h"
#include "platform/ui.h"
#include "printing/mypreviewview.h"
#include "view/gleitorview.h"

#include "support/fixtures.h"

#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

namespace {

// Starts the whole application in a temporary program folder for each test, with the language
// chooser answered by code, and then drives it through the main frame's commands and the preview's
// own buttons. Dialogs are replaced by a runner or recorded as requests, so the tests check
// visibility, kept pictures and request counts without a user.
class PreviewInFrame : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyShippedResources();
        app = std::make_unique<CGleitorApp>();
        // Has to be set before InitInstance, so that a chooser opened during the start is answered
        // here. The row number is the distance of "deutsch" from the start of the list.
        app->SetChooserRunner([](CSprachenDlg& dlg) {
            const auto rows = dlg.Rows();
            dlg.ClickRow(static_cast<int>(std::find(rows.begin(), rows.end(), "deutsch") - rows.begin()));
            dlg.OnOK();
            return dlg.result();
        });
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // frame and view without checking them.
        ASSERT_TRUE(app->InitInstance());
    }
    void TearDown() override
    {
        // The application goes before the base class tears down the folder it runs in.
        app.reset();
        ProgramFolderTest::TearDown();
    }

    std::unique_ptr<CGleitorApp> app;
};

TEST_F(PreviewInFrame, ThePreviewTakesTheListsPlaceUntilItsCloseButton)
{
    CMainFrame& frame = *app->GetMainFrame();
    CGleitorView& view = *app->GetView();
    view.SetupTarget2Event();
    for (int i = 0; i < 3; ++i)
        view.m_list.InsertItem(i, "");
    int snapshots = 0;
    // The runner stands in for the dialog and its body never runs. The picture is still kept,
    // because the view stores it before it asks for the dialog, and IDCANCEL keeps the save step
    // from following.
    view.SetModalRunner([&](CGleitorView::ViewDialog kind) {
        snapshots += kind == CGleitorView::ViewDialog::ShowCapture;
        return plat::IDCANCEL;
    });
    frame.Execute(cmd::PrintParticipantList);
    ASSERT_NE(view.m_pParticipantListDlg, nullptr);
    EXPECT_TRUE(view.m_pParticipantListDlg->isVisible());

    frame.Execute(cmd::FilePrintPreview);
    CMyPreviewView* preview = frame.GetPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(frame.GetMenu()->isVisible());
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(view.m_pParticipantListDlg->isVisible()) << "open, but hidden while the preview shows";
    EXPECT_FALSE(preview->PageImage(1).isNull());

    preview->Button(CMyPreviewView::IdSnapshot)->click();
    EXPECT_EQ(snapshots, 1);
    EXPECT_FALSE(view.m_hBackground.isNull()) << "the view keeps the picture while the preview shows";

    preview->Button(CMyPreviewView::IdClose)->click();
    EXPECT_EQ(frame.GetPreview(), nullptr);
    EXPECT_EQ(view.Preview(), nullptr);
    EXPECT_TRUE(frame.GetMenu()->isVisible());
    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(view.m_pParticipantListDlg->isVisible());
    // Closing the preview also drops the snapshot that was kept while it showed.
    EXPECT_TRUE(view.m_hBackground.isNull());

    // The preview's print button: the preview ends, then Print asks.
    frame.Execute(cmd::FilePrintPreview);
    // Cleared so that the count below belongs to this click alone.
    ui().printRequests.clear();
    frame.GetPreview()->Button(CMyPreviewView::IdPrint)->click();
    EXPECT_EQ(frame.GetPreview(), nullptr);
    EXPECT_EQ(ui().printRequests.size(), 1u);
}

TEST_F(PreviewInFrame, PrinterSetupAsksThroughThePrintDialog)
{
    ui().printRequests.clear();
    app->GetMainFrame()->Execute(cmd::FilePrintSetup);
    ASSERT_EQ(ui().printRequests.size(), 1u);
    EXPECT_TRUE(ui().printRequests[0].setup);
}

} // namespace
