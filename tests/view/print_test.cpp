// Print and preview: the finals question, the page count, the painter and
// the orientation of every page, and the order in which pages are drawn.
#include "view_fixture.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "printing/mypreviewview.h"
#include "printing/printdialogs.h"
#include "printing/printcontext.h"
#include "printing/printerdefaults.h"
#include "printing/printlayout.h"
#include "printing/printprogress.h"
#include "settings/picturesettings.h"
#include "support/bmpbuilder.h"
#include "view/listprintouts.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using Kind = CGleitorView::ViewDialog;

struct PrintCall {
    std::string what; // the operation's name, "PrintTeamStandings"
    int page = 0;     // the page number of the call
    bool operator==(const PrintCall&) const = default;
};
using Calls = std::vector<PrintCall>;

// A recorded page: the design area's frame and the page number, so that a
// preview shows which pages come.
void DrawNumberedPage(CPrintLayout& page, int number)
{
    const double width = page.Orientation() == 2 ? 10.5 : 8.0;
    const double height = page.ToInches(page.State().pageHeight, CPrintLayout::Axis::Down);
    page.Box(0.5, 0.5, height - 0.5, width - 0.5, 3, PF_NONE, PL_DOT);
    page.PrintEx(height / 2 - 0.5, 0.0, PT_CENTER | PT_SINGLELINE | PT_NOCLIP, 48, "%d", number);
}

// The printouts of the list: each records its call and draws a numbered page.
class ListPrintoutsRecorder : public IListPrintouts {
public:
    explicit ListPrintoutsRecorder(CGleitorViewData& view)
        : m_view(view)
    {
    }
    std::vector<PrintCall> calls;
    using Job = const PrintContext&;

    void PrintTeamStandings(Job, CPrintLayout& page, int number) override { Paint("PrintTeamStandings", page, number); }
    void PrintFinalPairsStandings(Job, CPrintLayout& page, int number) override { Paint("PrintFinalPairsStandings", page, number); }
    void PrintFinalPairsWithGroupTables(Job, CPrintLayout& page, int number) override
    {
        Paint("PrintFinalPairsWithGroupTables", page, number);
    }
    void PrintFinalGroupsStandings(Job, CPrintLayout& page, int number) override { Paint("PrintFinalGroupsStandings", page, number); }
    void PrintFinalGroupsWithGroupTables(Job, CPrintLayout& page, int number) override
    {
        Paint("PrintFinalGroupsWithGroupTables", page, number);
    }
    void PrintTargetOneHeatResults(Job, CPrintLayout& page, int number) override { Paint("PrintTargetOneHeatResults", page, number); }
    void PrintTargetAssociationResults(Job, CPrintLayout& page, int number) override
    {
        Paint("PrintTargetAssociationResults", page, number);
    }
    void PrintTargetTwoHeatsResults(Job, CPrintLayout& page, int number) override
    {
        Paint("PrintTargetTwoHeatsResults", page, number);
    }
    void PrintPaymentConfirmations1(Job, CPrintLayout& page, int number) override
    {
        Paint("PrintPaymentConfirmations1", page, number);
    }
    void PrintPaymentConfirmations2(Job, CPrintLayout& page, int number) override
    {
        Paint("PrintPaymentConfirmations2", page, number);
    }
    void PrintPaymentConfirmations3(Job, CPrintLayout& page, int number) override
    {
        Paint("PrintPaymentConfirmations3", page, number);
    }
    void PrintSchedule(Job, CPrintLayout& page, int number) override { Paint("PrintSchedule", page, number); }
    void PrintParticipantList(Job, CPrintLayout& page, int number) override { Paint("PrintParticipantList", page, number); }
    // The lists count their pages as the real ones do, on the job's paper;
    // the standings of a team event or a final take one page.
    int CountStandingsPages(Standings standings, const PrintContext& context, CPrintLayout& page) override
    {
        const bool standingsOfTeams = standings == Standings::Team || standings == Standings::FinalPairs ||
                                      standings == Standings::FinalPairsWithGroupTables ||
                                      standings == Standings::FinalGroups ||
                                      standings == Standings::FinalGroupsWithGroupTables;
        return standingsOfTeams ? 1 : CListPrintouts(m_view).CountStandingsPages(standings, context, page);
    }
    void ReadSponsorTexts(PrintContext&) override { calls.push_back({"ReadSponsorTexts", 0}); }
    void LoadPlaceRangeFont(PrintContext&, int section) override { calls.push_back({"LoadPlaceRangeFont", section}); }

private:
    void Paint(const char* what, CPrintLayout& page, int number)
    {
        calls.push_back({what, number});
        DrawNumberedPage(page, number);
    }
    CGleitorViewData& m_view;
};

// The print dialogs of the tests: they record the pages the view asks of
// them and draw a numbered page for each.
class LaneCardRecorder : public QDialog, public ILaneCardPrintDialog {
public:
    LaneCardRecorder(CGleitorViewData& view, QWidget* parent)
        : QDialog(parent)
        , m_view(view)
    {
    }
    CLaneCardPrintState state;
    std::vector<PrintCall> calls;
    int lastPage = 0;

    CLaneCardPrintState& LaneCardPrintState() override { return state; }
    using Job = const PrintContext&;
    void PrintLaneCards1PerPage(Job, CPrintLayout& page, int number) override { Lay("PrintLaneCards1PerPage", page, number); }
    void PrintLaneCards2PerPage(Job, CPrintLayout& page, int number) override { Lay("PrintLaneCards2PerPage", page, number); }
    void PrintLaneCards4PerPage(Job, CPrintLayout& page, int number) override { Lay("PrintLaneCards4PerPage", page, number); }
    void PrintFinalLaneCards1PerPage(Job, CPrintLayout& page, int number) override { Lay("PrintFinalLaneCards1PerPage", page, number); }
    void PrintFinalLaneCards2PerPage(Job, CPrintLayout& page, int number) override { Lay("PrintFinalLaneCards2PerPage", page, number); }
    void PrintFinalLaneCards4PerPage(Job, CPrintLayout& page, int number) override { Lay("PrintFinalLaneCards4PerPage", page, number); }
    void PrintScheduleLaneCards1PerPage(Job, CPrintLayout& page, int number) override
    {
        Lay("PrintScheduleLaneCards1PerPage", page, number);
    }
    void PrintScheduleLaneCards2PerPage(Job, CPrintLayout& page, int number) override
    {
        Lay("PrintScheduleLaneCards2PerPage", page, number);
    }
    void PrintScheduleLaneCards4PerPage(Job, CPrintLayout& page, int number) override
    {
        Lay("PrintScheduleLaneCards4PerPage", page, number);
    }

private:
    void Lay(const char* what, CPrintLayout& page, int number)
    {
        calls.push_back({what, number});
        DrawNumberedPage(page, number);
        lastPage = number;
        if (onPage)
            onPage(number);
    }
    CGleitorViewData& m_view;

public:
    // Called after each page is laid out, with its number.
    std::function<void(int)> onPage;
};

class ParticipantListRecorder : public QDialog, public IParticipantListPrintDialog {
public:
    using QDialog::QDialog;
    CParticipantListPrintState state;
    CParticipantListPrintState& ParticipantListPrintState() override { return state; }
};

class PaymentRecorder : public QDialog, public IPaymentPrintDialog {
public:
    using QDialog::QDialog;
    CPaymentPrintState state;
    CPaymentPrintState& PaymentPrintState() override { return state; }
};

class Printing : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PrinterDefaults().SetOrientation(1);
        auto recorder = std::make_unique<ListPrintoutsRecorder>(*view);
        printouts = recorder.get();
        view->SetPrintouts(std::move(recorder));
        // The print dialogs are the recording stand-ins, never shown.
        view->SetSlotDialogFactory([this](Kind kind) -> CGleitorView::SlotDialog {
            switch (kind) {
            case Kind::LaneCardPrint:
                laneCards = new LaneCardRecorder(*view, view.get());
                return {laneCards, {}};
            case Kind::Payment:
                payment = new PaymentRecorder(view.get());
                return {payment, {}};
            case Kind::ParticipantList:
                participants = new ParticipantListRecorder(view.get());
                return {participants, {}};
            default:
                return {};
            }
        });
    }

    void setRows(int n)
    {
        view->m_list.DeleteAllItems();
        for (int i = 0; i < n; ++i) {
            const int row = view->m_list.InsertItem(i, std::to_string(i + 1));
            view->m_list.SetItemText(row, 1, std::to_string(i + 1));
            view->m_list.SetItemText(row, 2, "Team " + std::to_string(i + 1));
        }
        view->m_rowCount = n;
    }

    // The pages the printouts of the list drew.
    Calls painted() const
    {
        Calls out;
        for (const PrintCall& call : printouts->calls)
            if (call.what.rfind("Print", 0) == 0)
                out.push_back(call);
        return out;
    }

    std::string pdf() const { return path("job.pdf"); }
    void printIntoPdf()
    {
        ui().printAnswers.push_back(testsupport::PrintAnswer{pdf()});
        view->OnFilePrint();
    }
    int pdfPages() const { return viewtest::pdfPageCount(pdf()); }

    // The settings file as the picture dialog writes it: the association's
    // letterhead shown, the top margin `margin`. A fresh view of four teams
    // prints through the real printouts.
    picturesettings::Values storePicturesForAFreshView(const char* margin)
    {
        writeFile("Sonstiges/kopf.bmp", testsupport::solidBmp(600, 120, 0x3060A0));
        picturesettings::Values pictures;
        pictures.paths[CGleitorViewData::AssocHeader] = path("Sonstiges/kopf.bmp");
        pictures.flags = {"1", "0", "0", "0", "0"};
        pictures.topMargin = margin;
        EXPECT_EQ(picturesettings::Write(pictures), settings::WriteOutcome::Written);
        view->SetPrintouts(nullptr);
        printouts = nullptr;
        view->SetupTeamGroupA();
        setRows(4);
        return pictures;
    }

    ListPrintoutsRecorder* printouts = nullptr;
    LaneCardRecorder* laneCards = nullptr;
    PaymentRecorder* payment = nullptr;
    ParticipantListRecorder* participants = nullptr;
};

TEST_F(Printing, TheFinalsQuestionKeepsItsAnswerInAPrintButNotInAPreview)
{
    view->m_modeFinals = true;
    setRows(8);
    int setUps = 0;
    view->SetModalRunner([&](Kind kind) {
        if (kind == Kind::Finals) {
            ++setUps;
            EXPECT_TRUE(view->m_finalsWithGroups) << "the set-up runs for the printout";
        }
        return plat::IDCANCEL;
    });

    // OK, then Cancel in the finals set-up: printed with the group tables.
    ui().answers = {plat::IDOK};
    printIntoPdf();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, text("MESSAGE_BOX", "Finale_mit_Gruppe"));
    EXPECT_EQ(ui().messages[0].caption, text("MESSAGE_BOX", "Titel_Gruppe"));
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OKCANCEL | plat::MB_ICONQUESTION);
    EXPECT_EQ(setUps, 1);
    EXPECT_TRUE(view->m_printing);
    EXPECT_EQ(painted(), (Calls{{"PrintFinalPairsWithGroupTables", 1}}));
    EXPECT_EQ(pdfPages(), 1);

    // The same answers in a preview: without them.
    printouts->calls.clear();
    ui().answers = {plat::IDOK};
    view->PreviewList();
    EXPECT_EQ(setUps, 2);
    EXPECT_FALSE(view->m_printing);
    EXPECT_FALSE(view->m_finalsWithGroups);
    EXPECT_EQ(painted(), (Calls{{"PrintFinalPairsStandings", 1}}));
    view->OnEndPrintPreview();

    // Cancel on the question: without them, and no set-up.
    view->m_finalsWithGroups = true;
    ui().answers = {plat::IDCANCEL};
    view->PreviewList();
    EXPECT_FALSE(view->m_finalsWithGroups);
    EXPECT_EQ(setUps, 2);
    view->OnEndPrintPreview();

    // With a print dialog open nothing is asked and the answer stays.
    view->m_finalsWithGroups = true;
    view->OnPrintLaneCards();
    ui().messages.clear();
    view->PreviewList();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(view->m_finalsWithGroups);
}

TEST_F(Printing, TheAssociationListIsPortraitTheMenusTwoHeatListLandscape)
{
    view->SetupTarget2Event();
    setRows(25);
    view->OnAssociationResults();
    ASSERT_NE(view->Preview(), nullptr);
    EXPECT_EQ(painted(), (Calls{{"PrintTargetAssociationResults", 1}}));
    QImage page = view->Preview()->PageImage(1);
    EXPECT_GT(page.height(), page.width());
    view->OnEndPrintPreview();

    printouts->calls.clear();
    view->OnFilePrintPreview();
    ASSERT_NE(view->Preview(), nullptr);
    EXPECT_EQ(view->Preview()->MaxPage(), 2);
    EXPECT_EQ(printouts->calls, (Calls{{"ReadSponsorTexts", 0}, {"PrintTargetTwoHeatsResults", 1}}))
        << "the place ranges are re-read only before the standings of a team event";
    page = view->Preview()->PageImage(1);
    EXPECT_GT(page.width(), page.height());
    EXPECT_EQ(PrinterDefaults().Orientation(), 2) << "the orientation stays for later jobs";
}

TEST_F(Printing, EveryJobReadsThePicturesFirstAndTheStandingsThePlaceRanges)
{
    view->SetupTeamGroupA();
    setRows(4);
    const Calls standings{{"ReadSponsorTexts", 0}, {"LoadPlaceRangeFont", 1}, {"PrintTeamStandings", 1}};
    view->OnFilePrintPreview();
    EXPECT_EQ(printouts->calls, standings);
    view->OnEndPrintPreview();
    printouts->calls.clear();
    view->PreviewList();
    EXPECT_EQ(printouts->calls, standings);
    view->OnEndPrintPreview();
    printouts->calls.clear();
    printIntoPdf();
    EXPECT_EQ(printouts->calls, standings) << "a print reads them as a preview does";
}

TEST_F(Printing, TheFirstPrintAfterTheStartShowsThePicturesOfTheSettingsFile)
{
    // The settings as the picture dialog left them before the program
    // ended; a fresh view prints first thing.
    storePicturesForAFreshView("0.0");
    printIntoPdf();
    ASSERT_EQ(pdfPages(), 1);
    EXPECT_NE(viewtest::pdfPageText(pdf(), 1).find("Velmora"), std::string::npos)
        << "the credit line under the header picture";
    EXPECT_TRUE(view->m_sponsorShow[CGleitorViewData::AssocHeader]);
}

TEST_F(Printing, AStoredTopMarginThatDoesNotFitIsTakenAsTheNearestThatDoesAndTheJobSaysSo)
{
    // An old settings file: a margin below 0, which the dialog now refuses.
    picturesettings::Values pictures = storePicturesForAFreshView("-1,0");
    printIntoPdf();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, text("LEV_Sponsoren_Neu", "Meldung_Oberer_Rand_Ausdruck") + " 0.0");
    EXPECT_EQ(ui().messages[0].caption, text("MESSAGE_BOX", "Titel_Information"));
    EXPECT_EQ(pdfPages(), 1);
    EXPECT_DOUBLE_EQ(view->m_topMargin, 0.0);

    // A printout without the margin says nothing; nor does one that fits.
    ui().messages.clear();
    view->OnPrintParticipantList();
    participants->state.m_chk1ListPerPage = true;
    printIntoPdf();
    EXPECT_TRUE(ui().messages.empty());
    view->CloseParticipantListDialog();
    pictures.topMargin = "0,5";
    ASSERT_EQ(picturesettings::Write(pictures), settings::WriteOutcome::Written);
    printIntoPdf();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_DOUBLE_EQ(view->m_topMargin, 0.5);
}

TEST_F(Printing, PageCounts)
{
    auto count = [this] {
        view->CountPages(PrintContext(*view));
        return view->m_pageCount;
    };
    // Two heats: 20 rows a page, however many there are.
    view->m_modeTarget2 = true;
    for (const auto& [rows, pages] : {std::pair{20, 1}, {21, 2}, {200, 10}}) {
        setRows(rows);
        EXPECT_EQ(count(), pages) << rows << " participants";
    }
    view->m_modeTarget2 = false;
    // One heat: 25 a page.
    view->m_modeTarget1 = true;
    setRows(126);
    EXPECT_EQ(count(), 6);
    // The participant list prints 20 a page in every mode.
    view->OnPrintParticipantList();
    participants->state.m_chk1ListPerPage = true;
    setRows(21);
    EXPECT_EQ(count(), 2);
    setRows(130);
    EXPECT_EQ(count(), 7) << "no row is left off after the hundredth";
    // Below a tall letterhead fewer rows fit: they go on to further pages.
    writeFile("Sonstiges/kopf.bmp", testsupport::solidBmp(800, 550, 0x3060A0));
    view->m_sponsorPaths[CGleitorViewData::ClubHeader] = path("Sonstiges/kopf.bmp");
    view->m_sponsorShow[CGleitorViewData::ClubHeader] = true;
    setRows(40);
    EXPECT_GE(count(), 3);
    view->m_sponsorShow = {};
    view->CloseParticipantListDialog();
    view->m_modeTarget1 = false;

    // The computed round robin of 9 teams (4 lanes), four cards a page.
    view->m_modeTeam = true;
    setRows(9);
    view->OnPrintLaneCards();
    laneCards->state.m_chk4PerPage = true;
    laneCards->state.m_cbVon = "2";
    laneCards->state.m_cbBis = "5";
    laneCards->state.m_nHeat = 7;
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(laneCards->state.m_nHeat, 2) << "the layouters start at von";
    laneCards->state.m_cbBis = "6";
    EXPECT_EQ(count(), 5);
    // bis below von: no cards, not fewer than none.
    laneCards->state.m_cbBis = "1";
    EXPECT_EQ(count(), 0);
    // Nothing chosen: the count of the job before.
    laneCards->state.m_chk4PerPage = false;
    view->m_pageCount = 3;
    EXPECT_EQ(count(), 3);
    view->CloseLaneCardPrintDialog();

    // Blank stripes count the typed teams; four a page keeps the count.
    view->OnPrintBlankTeamStripes();
    laneCards->state.m_cbTeamCount = "7";
    laneCards->state.m_chk2PerPage = true;
    EXPECT_EQ(count(), 4);
    laneCards->state.m_chk2PerPage = false;
    laneCards->state.m_chk4PerPage = true;
    EXPECT_EQ(count(), 4);
    view->CloseLaneCardPrintDialog();

    // A schedule read from a file: its lanes, whatever the teams.
    view->m_modeSpecialSchedule = true;
    view->m_scheduleLaneCount = 5;
    view->OnPrintLaneCards();
    laneCards->state.m_chk2PerPage = true;
    laneCards->state.m_cbVon = "1";
    laneCards->state.m_cbBis = "3";
    EXPECT_EQ(count(), 8);
    view->CloseLaneCardPrintDialog();
    view->m_modeSpecialSchedule = false;

    // The schedule: two pages from 24 teams on.
    view->OnPrintSchedule();
    participants->state.m_chk1ListPerPage = true;
    setRows(23);
    EXPECT_EQ(count(), 1);
    setRows(24);
    EXPECT_EQ(count(), 2);
    // Up to 23 lanes in two tables; beyond, eleven lanes a further table.
    // 46 heats are more than a page holds: each table takes two.
    setRows(46);
    EXPECT_EQ(count(), 4);
    setRows(48);
    EXPECT_EQ(count(), 6);
    view->CloseParticipantListDialog();

    // Finals in groups of 4: six cards for every four teams.
    view->m_modeTeam = false;
    view->m_modeFinals = true;
    view->m_finals4 = true;
    setRows(12);
    view->OnPrintLaneCards();
    laneCards->state.m_chk4PerPage = true;
    EXPECT_EQ(count(), 5);
    laneCards->state.m_chk4PerPage = false;
    laneCards->state.m_chk1PerPage = true;
    EXPECT_EQ(count(), 18);
    view->CloseLaneCardPrintDialog();
    // Team stripes of 8 teams: one a team; lane cards: six a group.
    setRows(8);
    view->OnPrintTeamStripes();
    laneCards->state.m_chk1PerPage = true;
    EXPECT_EQ(count(), 8);
    view->CloseLaneCardPrintDialog();
    view->OnPrintLaneCards();
    laneCards->state.m_chk1PerPage = true;
    EXPECT_EQ(count(), 12);
    view->CloseLaneCardPrintDialog();
    setRows(12);

    // Payment confirmations with no box checked: no page.
    view->m_pageCount = 4;
    view->OnPrintPaymentConfirmation();
    EXPECT_EQ(count(), 0);
    payment->state.m_chkNamesPerPage[4] = true; // two names a page
    EXPECT_EQ(count(), 6);
}

TEST_F(Printing, WithPaymentAndLaneCardDialogsOpenEveryPageIsAPaymentConfirmation)
{
    view->SetupTeamGroupA();
    setRows(4);
    view->OnPrintLaneCards();
    laneCards->state.m_chk1PerPage = true;
    laneCards->state.m_cbVon = "1";
    laneCards->state.m_cbBis = "1";
    view->OnPrintPaymentConfirmation();
    payment->state.m_chkNamesPerPage[3] = true; // one team a page

    printIntoPdf();
    EXPECT_EQ(painted(), (Calls{{"PrintPaymentConfirmations1", 1},
                                {"PrintPaymentConfirmations1", 2},
                                {"PrintPaymentConfirmations1", 3},
                                {"PrintPaymentConfirmations1", 4}}));
    EXPECT_TRUE(laneCards->calls.empty());
    EXPECT_EQ(pdfPages(), 4);
}

TEST_F(Printing, ThePreviewDrawsThePagesInTheOrderTheUserMovesAPrintEachPageOnce)
{
    view->SetupTeamGroupA();
    setRows(8); // 4 lanes a heat
    view->OnPrintLaneCards();
    laneCards->state.m_chk1PerPage = true;
    laneCards->state.m_cbVon = "1";
    laneCards->state.m_cbBis = "1";

    view->PreviewList();
    CMyPreviewView* preview = view->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PagesShown(), 1);
    preview->Button(CMyPreviewView::IdNext)->click();
    preview->Button(CMyPreviewView::IdNext)->click();
    preview->Button(CMyPreviewView::IdPrev)->click();
    preview->repaint();
    preview->Button(CMyPreviewView::IdZoomIn)->click();
    preview->Button(CMyPreviewView::IdZoomOut)->click();
    EXPECT_EQ(laneCards->calls, (Calls{{"PrintLaneCards1PerPage", 1},
                                       {"PrintLaneCards1PerPage", 2},
                                       {"PrintLaneCards1PerPage", 3},
                                       {"PrintLaneCards1PerPage", 2}}));
    EXPECT_EQ(laneCards->lastPage, 2);
    // Two pages shown: the next one too, and both after a move.
    laneCards->calls.clear();
    preview->Button(CMyPreviewView::IdNumPage)->click();
    preview->Button(CMyPreviewView::IdNext)->click();
    EXPECT_EQ(laneCards->calls, (Calls{{"PrintLaneCards1PerPage", 3},
                                       {"PrintLaneCards1PerPage", 3},
                                       {"PrintLaneCards1PerPage", 4}}));
    EXPECT_FALSE(preview->Button(CMyPreviewView::IdNext)->isEnabled());
    EXPECT_TRUE(painted().empty());

    // The preview's print: the preview closes and Print prints page by page.
    laneCards->calls.clear();
    ui().printAnswers.push_back(testsupport::PrintAnswer{pdf()});
    preview->Button(CMyPreviewView::IdPrint)->click();
    EXPECT_EQ(view->Preview(), nullptr);
    EXPECT_TRUE(view->m_printing);
    EXPECT_EQ(laneCards->calls, (Calls{{"PrintLaneCards1PerPage", 1},
                                       {"PrintLaneCards1PerPage", 2},
                                       {"PrintLaneCards1PerPage", 3},
                                       {"PrintLaneCards1PerPage", 4}}));
    EXPECT_EQ(pdfPages(), 4);
    ASSERT_EQ(ui().printRequests.size(), 1u);
    EXPECT_EQ(ui().printRequests[0].maxPage, 4);

    // Pages 2 to 3 chosen in the print dialog; a direct print takes them all
    // without asking.
    laneCards->calls.clear();
    ui().printAnswers.push_back(testsupport::PrintAnswer{pdf(), 2, 3});
    view->OnFilePrint();
    EXPECT_EQ(laneCards->calls, (Calls{{"PrintLaneCards1PerPage", 2}, {"PrintLaneCards1PerPage", 3}}));
    laneCards->calls.clear();
    view->m_printing = false;
    view->OnFilePrintDirect();
    EXPECT_TRUE(view->m_printing);
    EXPECT_EQ(laneCards->calls.size(), 4u);
    EXPECT_EQ(ui().printRequests.size(), 2u);
}

TEST_F(Printing, APrintOfNoPagesPrintsNothingAndAFailedOneSaysSo)
{
    view->SetupTeamGroupA();
    view->OnPrintPaymentConfirmation();
    payment->state.m_chkNamesPerPage[3] = true; // a page per team, and no team
    printIntoPdf();
    EXPECT_EQ(view->m_pageCount, 0);
    EXPECT_TRUE(ui().printRequests.empty()) << "nothing to choose";
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf())));
    EXPECT_TRUE(ui().messages.empty());
    ui().printAnswers.clear();
    view->PreviewList();
    ASSERT_NE(view->Preview(), nullptr);
    EXPECT_TRUE(view->Preview()->PageImage(1).isNull());
    EXPECT_FALSE(view->Preview()->Button(CMyPreviewView::IdNext)->isEnabled());
    view->OnEndPrintPreview();
    view->ClosePaymentDialog();

    // Printing into a file that cannot be made is reported.
    setRows(2);
    ui().printAnswers.push_back(testsupport::PrintAnswer{path("no-such-folder/job.pdf")});
    view->OnFilePrint();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, text("Meldung_Fehler_Veranstaltung", "msgFehler45"));
    EXPECT_EQ(ui().messages[0].caption, text("MESSAGE_BOX", "Titel_Fehler"));
}

TEST_F(Printing, ThePainterOfEachPage)
{
    using P = CGleitorView::PagePainter;
    struct Case {
        const char* name;
        std::function<void()> setUp;
        P painter;
    };
    CGleitorView& v = *view;
    const Case cases[] = {
        {"no mode, no dialog", [] {}, P::None},
        {"target, one heat", [&] { v.m_modeTarget1 = true; }, P::TargetOneHeatResults},
        {"finals in groups with the group tables",
         [&] { v.m_modeFinals = v.m_finals3 = v.m_finalsWithGroups = true; }, P::FinalGroupsWithGroupTables},
        {"finals in groups", [&] { v.m_modeFinals = v.m_finals4 = true; }, P::FinalGroupsStandings},
        {"the schedule",
         [&] {
             v.m_modeTeam = true;
             v.OnPrintSchedule();
             participants->state.m_chk1ListPerPage = true;
         },
         P::Schedule},
        {"the participant list, no list a page chosen", [&] { v.OnPrintParticipantList(); }, P::None},
        {"lane cards of finals pairs, two a page",
         [&] {
             v.m_modeFinals = true;
             v.OnPrintLaneCards();
             laneCards->state.m_chk2PerPage = true;
         },
         P::FinalLaneCards2PerPage},
        {"lane cards of a schedule, four a page",
         [&] {
             v.m_modeTeam = v.m_modeSpecialSchedule = true;
             v.OnPrintLaneCards();
             laneCards->state.m_chk4PerPage = true;
         },
         P::ScheduleLaneCards4PerPage},
        {"payment of teams, three a page",
         [&] {
             v.m_modeTeam = true;
             v.OnPrintPaymentConfirmation();
             payment->state.m_chkNamesPerPage[5] = true;
         },
         P::PaymentConfirmations3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v.m_modeTarget1 = v.m_modeFinals = v.m_finals3 = v.m_finals4 = v.m_finalsWithGroups = false;
        v.m_modeTeam = v.m_modeSpecialSchedule = false;
        v.ClosePaymentDialog();
        v.CloseLaneCardPrintDialog();
        v.CloseParticipantListDialog();
        setRows(6);
        c.setUp();
        EXPECT_EQ(v.ChoosePagePainter(), c.painter);
    }
}

// Records the event's schedule heat count while the finals' lane cards are laid out.
class HeatCountRecorder : public LaneCardRecorder {
public:
    using LaneCardRecorder::LaneCardRecorder;
    std::vector<int> heats;
    void PrintScheduleLaneCards1PerPage(const PrintContext& context, CPrintLayout& page, int number) override
    {
        heats.push_back(view->m_scheduleHeatCount);
        LaneCardRecorder::PrintScheduleLaneCards1PerPage(context, page, number);
    }
    CGleitorView* view = nullptr;
};

TEST_F(Printing, FinalsInGroupsLaneCardsLeaveTheEventsHeatCount)
{
    HeatCountRecorder* recorder = nullptr;
    view->SetSlotDialogFactory([&](Kind) -> CGleitorView::SlotDialog {
        recorder = new HeatCountRecorder(*view, view.get());
        recorder->view = view.get();
        return {recorder, {}};
    });
    view->m_modeFinals = view->m_finals3 = true;
    setRows(6);
    view->OnPrintLaneCards();
    ASSERT_NE(recorder, nullptr);
    recorder->state.m_chk1PerPage = true;
    view->m_scheduleHeatCount = 5;
    view->PreviewList();
    EXPECT_EQ(recorder->heats, std::vector<int>{5});
    EXPECT_EQ(view->m_scheduleHeatCount, 5) << "the layouter takes its three heats itself";
}


// --- Long jobs: their progress window and their stop

// Print jobs on a clock the test moves: each page takes as long as the test says.
class LongJobs : public Printing {
protected:
    void SetUp() override
    {
        Printing::SetUp();
        CPrintProgress::SetClockForTesting([this] { return now; });
        view->SetupTeamGroupA();
        setRows(8); // 4 lanes a heat
        view->OnPrintLaneCards();
        laneCards->state.m_chk1PerPage = true;
        laneCards->state.m_cbVon = "1";
        laneCards->state.m_cbBis = "8"; // 32 pages
    }
    void TearDown() override
    {
        CPrintProgress::SetClockForTesting(nullptr);
        Printing::TearDown();
    }
    // What the screen shows after each page: the progress window's line, or
    // nothing while there is none.
    void watchPages(long long msPerPage, int stopAfter = 0)
    {
        laneCards->onPage = [=, this](int number) {
            now += msPerPage;
            QWidget* modal = QApplication::activeModalWidget();
            shown.push_back(modal && modal->isVisible() ? plat::fromQString(modal->findChild<QLabel*>()->text()) : "");
            if (number == stopAfter) {
                auto* stop = modal ? modal->findChild<QPushButton*>() : nullptr;
                ASSERT_NE(stop, nullptr);
                EXPECT_EQ(plat::fromQString(stop->text()), text("Druckauftrag", "Button_Abbrechen"));
                stop->click();
            }
        };
    }
    // The files the job left beside its file.
    std::vector<std::string> filesBeside() const { return testsupport::namesInFolder(folder()); }
    std::string page(int n)
    {
        return text("Druckauftrag", "Seite") + " " + std::to_string(n) + " " + text("Druckauftrag", "von") + " 32";
    }
    long long now = 0;
    std::vector<std::string> shown;
};

TEST_F(LongJobs, PastHalfASecondTheJobShowsItsPageAndAStopLeavesTheOldFileAsItWas)
{
    writeFile("job.pdf", "alt");
    const std::vector<std::string> before = filesBeside();
    bool eventsLetThrough = false;
    QTimer::singleShot(0, view.get(), [&] { eventsLetThrough = true; });
    watchPages(100, 10);
    printIntoPdf();

    // Pages 1 to 5 take half a second: the window stands from page 6 on,
    // and the job ends with the page the stop came in.
    ASSERT_EQ(laneCards->calls.size(), 10u);
    const std::vector<std::string> expected = {"", "", "", "", "", page(6), page(7), page(8), page(9), page(10)};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(eventsLetThrough) << "the other windows paint meanwhile";
    EXPECT_EQ(readFile("job.pdf"), "alt");
    EXPECT_EQ(filesBeside(), before) << "no temporary file stays";
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(LongJobs, TheWindowKeepsInputFromTheOtherWindowsAndItsCloseBoxStopsToo)
{
    bool modal = false;
    laneCards->onPage = [&](int number) {
        now += 600;
        QWidget* window = QApplication::activeModalWidget();
        if (number == 3 && window) {
            modal = window->windowModality() == Qt::ApplicationModal;
            window->close();
        }
    };
    printIntoPdf();
    EXPECT_TRUE(modal);
    EXPECT_EQ(laneCards->calls.size(), 3u);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf())));
}

// Mended: the window was only as wide as its page line, and the title bar
// showed "Dr… en" beside its buttons.
TEST_F(LongJobs, TheWindowLeavesItsTitleRoomBesideTheTitleBarsIconAndButtons)
{
    int width = 0;
    QString title;
    laneCards->onPage = [&](int number) {
        now += 600;
        if (QWidget* window = QApplication::activeModalWidget(); window && number == 2) {
            width = window->width();
            title = window->windowTitle();
            QFont bold = window->font();
            bold.setBold(true);
            const QFontMetrics metrics(bold);
            // An icon and three buttons, each at least two lines of the title high.
            EXPECT_GE(width, metrics.horizontalAdvance(title) + 4 * 2 * metrics.height());
        }
    };
    printIntoPdf();
    EXPECT_GT(width, 0) << "the window stood";
    EXPECT_EQ(plat::fromQString(title), text("Druckauftrag", "DlgText"));
}

TEST_F(LongJobs, AShortJobShowsNothingAndAWholeJobTakesTheFilesPlace)
{
    writeFile("job.pdf", "alt");
    const std::vector<std::string> before = filesBeside();
    watchPages(15); // 32 pages in under half a second
    printIntoPdf();
    EXPECT_EQ(shown, std::vector<std::string>(32, ""));
    EXPECT_EQ(pdfPages(), 32);
    EXPECT_EQ(filesBeside(), before);
}

} // namespace
