// Print and preview: the commands, the finals question, the page count, the
// orientation of each page and the painter it goes to, and the preview.
#include "view/gleitorview.h"

#include "core/language.h"
#include "event/columnsorter.h"
#include "platform/drawsurface.h"
#include "platform/numbertext.h"
#include "platform/ui.h"
#include "printing/mypreviewview.h"
#include "printing/printcontext.h"
#include "printing/printdialogs.h"
#include "printing/printerdefaults.h"
#include "printing/printlayout.h"
#include "view/listprintouts.h"
#include "view/mainframeaccess.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace {

// x / n, plus 1 when there is a remainder; never below 0.
int up(int x, int n)
{
    if (x <= 0)
        return 0;
    // Seven rows at three a page give 2 + 1 = 3 pages, six rows give 2.
    return x / n + (x % n != 0 ? 1 : 0);
}

} // namespace

// ----------------------------------------------------------------- commands

void CGleitorView::OnFilePrint()
{
    PrintList();
}

// The finals question comes before the job because its answer decides which standings
// ChoosePagePainter picks. Passing false keeps a yes even when the set-up dialog that follows is
// cancelled.
void CGleitorView::PrintList()
{
    m_printing = true;
    AskFinalsWithGroups(false);
    RunPrint(false);
}

void CGleitorView::OnFilePrintDirect()
{
    // The layouters place every printed page by its number alone.
    m_printing = true;
    // No finals question here: the job uses m_finalsWithGroups as it stands.
    RunPrint(true);
}

void CGleitorView::OnFilePrintPreview()
{
    RunPreview(false);
}

void CGleitorView::PreviewList()
{
    RunPreview(false);
}

void CGleitorView::OnAssociationResults()
{
    // Must be set before RunPreview, which clears it for every other preview. It stays set
    // afterwards, so in the two-heat target mode a print started from this preview takes the short
    // list too.
    m_printAssociationList = true;
    RunPreview(true);
}

void CGleitorView::OnResultListPrint()
{
    PrintList();
}

void CGleitorView::OnResultListPreview()
{
    PreviewList();
}

// Runs the job and speaks up only when it failed. The texts are read from the language file for
// each job, so a change of language takes effect with the next one.
void CGleitorView::RunPrint(bool direct)
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_languageName);
    auto text = [&texts](const char* key) { return texts.GetValue("Druckauftrag", key, ""); };
    const PrintProgressTexts progress{text("DlgText"), text("Seite"), text("von"), text("Button_Abbrechen")};
    // A job the user stopped says nothing: nothing of it was printed.
    plat::PrinterHandOver handOver;
    if (RunPrintJob(*this, JobPrinter(), direct, this, progress, &handOver) != PrintJobResult::Failed)
        return;
    // An empty text means the hand-over gives no reason of its own, and the general print error,
    // message 45, is shown instead.
    const std::string message = HandOverMessage(texts, handOver);
    if (message.empty()) {
        lang::showMessage(texts, 45, lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONERROR, this);
        return;
    }
    // A job that may still print is no certain failure.
    const bool mayPrint = handOver.outcome == plat::PrinterHandOver::Outcome::NoAnswer;
    plat::messageBox(message, lang::captionText(texts, mayPrint ? lang::Caption::Warnung : lang::Caption::Fehler),
                     plat::MB_OK | (mayPrint ? plat::MB_ICONWARNING : plat::MB_ICONERROR), this);
}

// Settles everything the choice of printout depends on before a window opens: first the finals
// answer, then the association flag, then the lane-card choices. Only then can ChoosePagePainter
// name the printout to check. OnPreparePrinting makes the last two checks again for the job
// itself.
void CGleitorView::RunPreview(bool associationList)
{
    m_printing = false;
    AskFinalsWithGroups(true);
    // Only the association list's own command previews the short list.
    if (!associationList)
        m_printAssociationList = false;
    // The dialog's choices name the printout whose heat files are checked.
    if (!TakeLaneCardPrintChoices(true))
        return;
    // Told before a preview window comes up with nothing in it.
    if (!HeatFilesReadyFor(ChoosePagePainter()))
        return;
    DoPrintPreview();
}

void CGleitorView::AskFinalsWithGroups(bool preview)
{
    // The question matters only for the standings of a final. With one of these dialogs open, the
    // pages come from that dialog's choices and m_finalsWithGroups is not looked at.
    if (!m_modeFinals || m_pPaymentDlg || m_pLaneCardPrintDlg || m_pParticipantListDlg)
        return;
    lang::loadLanguageFile(m_languageFile, m_languageName);
    const int answer = plat::messageBox(m_languageFile.GetValue(lang::kCaptionSection, "Finale_mit_Gruppe", ""),
                                        lang::captionText(m_languageFile, lang::Caption::Gruppe),
                                        plat::MB_OKCANCEL | plat::MB_ICONQUESTION, this);
    // Anything but OK means the plain standings, without group tables and without the set-up
    // dialog.
    if (answer != plat::IDOK) {
        m_finalsWithGroups = false;
        return;
    }
    // Already true while the set-up dialog runs; only a preview whose set-up is not confirmed
    // takes it back below.
    m_finalsWithGroups = true;
    const int setUp = RunModalDialog(ViewDialog::Finals);
    // A print keeps the answer whatever the set-up ends with.
    if (preview && setUp != plat::IDOK)
        m_finalsWithGroups = false;
}

// ------------------------------------------------------------ the print dialogs

IPaymentPrintDialog* CGleitorView::PaymentPrintDialog() const
{
    // Null has two meanings: the slot is empty, or the dialog in it does not offer the print
    // interface, as with a CStandInDialog. Callers therefore test the slot to learn whether a
    // dialog is open, and this result before asking it for its state.
    return dynamic_cast<IPaymentPrintDialog*>(m_pPaymentDlg);
}

ILaneCardPrintDialog* CGleitorView::LaneCardPrintDialog() const
{
    return dynamic_cast<ILaneCardPrintDialog*>(m_pLaneCardPrintDlg);
}

IParticipantListPrintDialog* CGleitorView::ParticipantListPrintDialog() const
{
    return dynamic_cast<IParticipantListPrintDialog*>(m_pParticipantListDlg);
}

// Takes ownership and destroys the printouts held before. A null argument puts the standard
// CListPrintouts back, so m_printouts is never empty after this call.
void CGleitorView::SetPrintouts(std::unique_ptr<IListPrintouts> printouts)
{
    m_printouts = printouts ? std::move(printouts) : std::make_unique<CListPrintouts>(*this);
}

// Gives the one printer that the job, the page count and the preview share; a count made on
// another printer could differ from the printed pages. The printer from the defaults comes first.
// Without it the view makes its own once and keeps it, so the reference stays good between calls.
QPrinter& CGleitorView::JobPrinter()
{
    if (QPrinter* printer = PrinterDefaults().Printer())
        return *printer;
    if (!m_ownPrinter) {
        m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_ownPrinter->setResolution(kPrintResolution);
    }
    return *m_ownPrinter;
}

// --------------------------------------------------------------- page count

std::shared_ptr<PrintContext> CGleitorView::ReadJobSettings(PagePainter printout)
{
    // A new context for each job, filled before the first page is counted. Counting and painting
    // then work from the same settings, and OnPreparePrinting hands it on as const.
    auto context = std::make_shared<PrintContext>(*this);
    // The settings dialogs may have changed them since the last job, and the
    // first job after the start has read nothing yet.
    m_printouts->ReadSponsorTexts(*context);
    // The remaining reads are made only for the printouts that use them.
    if (printout == PagePainter::TeamStandings)
        m_printouts->LoadPlaceRangeFont(*context, 1);
    if (printout == PagePainter::Schedule)
        context->ReadScheduleGames(*this);
    // Each job says once what is wrong with a group file.
    if (printout == PagePainter::FinalPairsWithGroupTables || printout == PagePainter::FinalGroupsWithGroupTables)
        m_printouts->ReadGroupTables(*context);
    return context;
}

// False only when an open lane-card dialog refuses its choices, which stops the job or the
// preview. An open payment dialog goes first, as in ChoosePagePainter, so the lane cards are not
// asked then.
bool CGleitorView::TakeLaneCardPrintChoices(bool preview)
{
    if (!m_pLaneCardPrintDlg || m_pPaymentDlg)
        return true;
    ILaneCardPrintDialog* laneCards = LaneCardPrintDialog();
    // A dialog without the print interface has no choices to take and does not hold up the job.
    return !laneCards || laneCards->TakeChoicesForJob(preview);
}

// The order matters. The lane-card choices can change which painter is chosen, the painter decides
// which files must be ready and which settings are read, and the settings decide how many rows fit
// a page. The page range must be known before DoPreparePrinting gets the job.
bool CGleitorView::OnPreparePrinting(CPrintInfo& info)
{
    // Dropped first, so that a preparation that stops early leaves no context from an earlier job
    // and OnPrint paints nothing.
    info.m_context.reset();
    if (!TakeLaneCardPrintChoices(info.m_bPreview))
        return false;
    const PagePainter painter = ChoosePagePainter();
    if (!HeatFilesReadyFor(painter))
        return false;
    const std::shared_ptr<const PrintContext> context = ReadJobSettings(painter);
    info.m_context = context;
    ReportTopMarginCut(*context);
    CountPages(*context);
    info.SetMaxPage(m_pageCount);
    return DoPreparePrinting(info);
}

// Tells the user that the top margin was cut, together with the margin in use. It stays silent for
// printouts outside the list below, even when the context has the mark set.
void CGleitorView::ReportTopMarginCut(const PrintContext& context)
{
    // The printouts that begin below the header picture and the top margin.
    static const PagePainter withMargin[] = {
        PagePainter::TeamStandings,           PagePainter::FinalPairsStandings,
        PagePainter::FinalPairsWithGroupTables, PagePainter::FinalGroupsStandings,
        PagePainter::FinalGroupsWithGroupTables, PagePainter::TargetOneHeatResults,
        PagePainter::TargetAssociationResults,
    };
    const PagePainter printout = ChoosePagePainter();
    if (!context.topMarginCut ||
        std::find(std::begin(withMargin), std::end(withMargin), printout) == std::end(withMargin))
        return;
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_languageName);
    plat::messageBox(texts.GetValue("LEV_Sponsoren_Neu", "Meldung_Oberer_Rand_Ausdruck", "") + " " +
                         plat::formatFixed(context.topMargin, 1),
                     lang::captionText(texts, lang::Caption::Information), plat::MB_OK | plat::MB_ICONINFORMATION,
                     this);
}

// Sets m_pageCount for the job being prepared. The first branch that matches wins, so their order
// is part of the rule: the target branches, for example, step aside for an open payment dialog,
// which is handled after them.
void CGleitorView::CountPages(const PrintContext& context)
{
    const int rows = RowCount();
    // Without a dialog, or with one that has no print interface, a default state stands in, so the
    // tests below need no null check.
    IParticipantListPrintDialog* participants = ParticipantListPrintDialog();
    const CParticipantListPrintState list =
        participants ? participants->ParticipantListPrintState() : CParticipantListPrintState{};

    // The participant list prints at most 20 rows a page, whatever the
    // mode, fewer where the pictures leave less room.
    if (m_pParticipantListDlg && !m_pPaymentDlg && !m_pLaneCardPrintDlg && !list.m_bSchedule &&
        list.m_chk1ListPerPage) {
        m_pageCount = CountListPages(PagePainter::ParticipantList, context);
        return;
    }
    // The lane-card dialog prints its own pages, whatever the mode.
    if (m_pLaneCardPrintDlg && !m_pPaymentDlg) {
        // CountLaneCardPages sets m_pageCount itself, unlike CountListPages, which returns the
        // number.
        if (ILaneCardPrintDialog* laneCards = LaneCardPrintDialog())
            CountLaneCardPages(*laneCards, rows);
        return;
    }
    // The result lists of the target modes: 20 rows a page with two heats,
    // 25 with one, fewer where the pictures leave less room.
    if (m_modeTarget2 && !m_pPaymentDlg) {
        m_pageCount = CountListPages(m_printAssociationList ? PagePainter::TargetAssociationResults
                                                            : PagePainter::TargetTwoHeatsResults,
                                     context);
        return;
    }
    if (m_modeTarget1 && !m_pPaymentDlg) {
        m_pageCount = CountListPages(PagePainter::TargetOneHeatResults, context);
        return;
    }
    if (m_pPaymentDlg) {
        IPaymentPrintDialog* payment = PaymentPrintDialog();
        const CPaymentPrintState state = payment ? payment->PaymentPrintState() : CPaymentPrintState{};
        // Boxes i and i + 3 belong to the same page density: 0 and 3 to one confirmation a page, 1
        // and 4 to two, 2 and 5 to three. If several are checked, the lowest density wins.
        const auto& names = state.m_chkNamesPerPage;
        // With no box checked there is nothing to print; a page holds one,
        // two or three, fewer where the paper is too short for them.
        PagePainter confirmations = PagePainter::None;
        if (names[0] || names[3])
            confirmations = PagePainter::PaymentConfirmations1;
        else if (names[1] || names[4])
            confirmations = PagePainter::PaymentConfirmations2;
        else if (names[2] || names[5])
            confirmations = PagePainter::PaymentConfirmations3;
        // The 0 has to be set here, because CountListPages never returns less than 1.
        m_pageCount = confirmations == PagePainter::None || rows == 0 ? 0 : CountListPages(confirmations, context);
        return;
    }
    if (m_pParticipantListDlg) {
        if (list.m_bSchedule && list.m_chk1ListPerPage)
            m_pageCount = CountListPages(PagePainter::Schedule, context);
        return;
    }
    // The standings of a team event and of a final take the pages their
    // rows need.
    m_pageCount = CountListPages(ChoosePagePainter(), context);
}

// Translates the printout into the matching Standings value and lets the printouts lay it out on
// the job's paper. The number so follows from real heights, not from a fixed count of rows.
int CGleitorView::CountListPages(PagePainter printout, const PrintContext& context)
{
    using Standings = IListPrintouts::Standings;
    // Covers the same printouts as listPainters in PaintPage. A new list printout needs an entry
    // in both: without this one it counts as a single page, without the other nothing is painted.
    static const std::pair<PagePainter, Standings> standingsOf[] = {
        {PagePainter::TeamStandings, Standings::Team},
        {PagePainter::FinalPairsStandings, Standings::FinalPairs},
        {PagePainter::FinalPairsWithGroupTables, Standings::FinalPairsWithGroupTables},
        {PagePainter::FinalGroupsStandings, Standings::FinalGroups},
        {PagePainter::FinalGroupsWithGroupTables, Standings::FinalGroupsWithGroupTables},
        {PagePainter::TargetOneHeatResults, Standings::TargetOneHeat},
        {PagePainter::TargetTwoHeatsResults, Standings::TargetTwoHeats},
        {PagePainter::TargetAssociationResults, Standings::TargetAssociation},
        {PagePainter::Schedule, Standings::Schedule},
        {PagePainter::ParticipantList, Standings::ParticipantList},
        {PagePainter::PaymentConfirmations1, Standings::Payments1},
        {PagePainter::PaymentConfirmations2, Standings::Payments2},
        {PagePainter::PaymentConfirmations3, Standings::Payments3},
    };
    const auto found = std::find_if(std::begin(standingsOf), std::end(standingsOf),
                                    [printout](const auto& entry) { return entry.first == printout; });
    // Lane cards and None are not in the table and count as one page.
    if (found == std::end(standingsOf))
        return 1;
    // Even a list that needs no page is given one.
    return std::max(1, CountOnJobPaper([this, found, &context](CPrintLayout& page) {
                           return m_printouts->CountStandingsPages(found->second, context, page);
                       }));
}

// Lets a layouter measure without printing. It builds a page with the printer's resolution and
// printable size and passes it to count. Everything it builds lives only for this call, so count
// must not keep the page.
int CGleitorView::CountOnJobPaper(const std::function<int(CPrintLayout&)>& count)
{
    // The job's paper as the pages will have it, drawn on nothing: the
    // printer's resolution and printable area in the printout's orientation.
    QPrinter& printer = JobPrinter();
    // A copy: turning it leaves the printer's own layout as it was.
    QPageLayout layout = printer.pageLayout();
    // Both 1 and 0, no orientation of its own, are measured as portrait.
    layout.setOrientation(PageOrientation() == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    const int resolution = printer.resolution();
    const QRect printable = layout.paintRectPixels(resolution);
    // One pixel is enough, since only measurements are wanted; the page size comes from the device
    // values below.
    QImage paper(1, 1, QImage::Format_RGB32);
    // An inch is 0.0254 m, so 600 dots per inch become 23622 per metre. Without this, text would
    // be measured at the image's default resolution and rows would come out with the wrong height.
    const int dotsPerMeter = qRound(resolution / 0.0254);
    paper.setDotsPerMeterX(dotsPerMeter);
    paper.setDotsPerMeterY(dotsPerMeter);
    // Declared after the image and so destroyed before it, as a painter must not outlive what it
    // paints on.
    QPainter painter(&paper);
    plat::PainterSurface::Device device;
    device.dpiX = resolution;
    device.dpiY = resolution;
    device.pageWidth = printable.width();
    device.pageHeight = printable.height();
    plat::PainterSurface surface(painter, device);
    CPrintLayout page(0, 0, device.pageWidth, device.pageHeight, &surface, 1);
    return count(page);
}

void CGleitorView::CountLaneCardPages(ILaneCardPrintDialog& dialog, int rows)
{
    CLaneCardPrintState& state = dialog.LaneCardPrintState();
    // The number of cards a page, with the smallest checked density winning; 0 means no box is
    // checked. ChoosePagePainter picks None in that case, and the count is left alone.
    const int density = state.m_chk1PerPage ? 1 : state.m_chk2PerPage ? 2 : state.m_chk4PerPage ? 4 : 0;
    if (density == 0)
        return;

    if (m_modeFinals) {
        if (m_finals3) {
            // Groups of three have as many cards as rows. Nine rows give 9 pages at one card a
            // page and up(9, 2) = 5 at two. The four-card layout takes one page for every three
            // rows, here 3.
            m_pageCount = density == 1 ? rows : density == 2 ? up(rows, 2) : up(rows, 3);
        } else if (m_finals4) {
            // A group of four plays six games: rows + rows / 2 cards.
            const int extra = rows % 4 != 0 ? 1 : 0;
            // Eight rows give 8 + 4 = 12 cards: 12 pages at one a page, 4 + 2 = 6 at two, and
            // up(12, 4) = 3 at four. Team stripes for the same rows take 2 * 4 = 8 pages at one a
            // page and 2 * 2 = 4 at two.
            if (density == 1)
                m_pageCount = m_printTeamStripes ? 2 * (rows / 2) : rows + rows / 2;
            else if (density == 2)
                m_pageCount = (m_printTeamStripes ? 2 * (rows / 4) : rows / 2 + rows / 4) + extra;
            else
                m_pageCount = up(rows + rows / 2, 4);
        } else {
            // Two rows share a card here. Eight rows give 4 cards, on 4 pages, up(8, 4) = 2 or
            // up(8, 8) = 1.
            m_pageCount = density == 1 ? rows / 2 : density == 2 ? up(rows, 4) : up(rows, 8);
        }
        return;
    }

    // The computed round robin, or a schedule read from XML.
    const int lanes = m_modeSpecialSchedule ? int(m_scheduleLaneCount) : rows / 2;
    if (m_printLaneCards) {
        const int from = ReadCellInteger(state.m_cbVon);
        const int to = ReadCellInteger(state.m_cbBis);
        // Leaves the first heat of the chosen range in the dialog's own state, which is held by
        // reference.
        state.m_nHeat = from;
        // One card for each lane in each heat of the range, both ends included: heats 2 to 4 on 5
        // lanes give 3 * 5 = 15 cards, so 15, 8 or 4 pages. A range that runs backwards gives 0.
        // The sum is done in long long because the typed numbers could overflow an int.
        const long long cards = std::max(0LL, (static_cast<long long>(to) - from + 1) * lanes);
        // Capped at 16777216, so the narrowing to int cannot change the value.
        const int n = static_cast<int>(std::min<long long>(cards, 1 << 24));
        m_pageCount = density == 1 ? n : density == 2 ? up(n, 2) : up(n, 4);
    } else if (m_printTeamStripes || m_printGameResults || m_printBlankTeamStripes) {
        // A stripe or sheet whose heats do not fit its page goes on to further pages.
        const int sheets =
            m_printTeamStripes || m_printGameResults ? rows : std::max(0, ReadCellInteger(state.m_cbTeamCount));
        // The dialog lays the sheets out on the job's paper and returns their pages; the last
        // argument tells it whether two share a page.
        if (density != 4)
            m_pageCount = CountOnJobPaper(
                [&](CPrintLayout& paper) { return dialog.SheetPages(paper, sheets, density == 2); });
    }
}

// ------------------------------------------------------------- page dispatch

void CGleitorView::OnPrepareDC(CPrintInfo&)
{
    // Zero leaves the printer's orientation alone. For 1 and 2 the pages get the orientation that
    // CountOnJobPaper measured with, which the page count relies on.
    if (const int orientation = PageOrientation())
        CPrintLayout::SetPrinterOrientation(nullptr, orientation);
}

// Returns 1 for portrait, 2 for landscape and 0 when neither a dialog nor a mode decides. Open
// dialogs go before the event mode, in the same order as in ChoosePagePainter.
int CGleitorView::PageOrientation() const
{
    if (m_pPaymentDlg)
        return 1;
    if (m_pLaneCardPrintDlg) {
        ILaneCardPrintDialog* laneCards = LaneCardPrintDialog();
        // Landscape needs both a dialog with the print interface and its box checked.
        return laneCards && laneCards->LaneCardPrintState().m_chkLandscape ? 2 : 1;
    }
    if (m_pParticipantListDlg)
        return 1;
    if (m_modeTeam || m_modeTarget1)
        return 1;
    // The two-heat result list is the one list printed in landscape; the association list of the
    // same mode is portrait.
    if (m_modeTarget2)
        return m_printAssociationList ? 1 : 2;
    if (m_modeFinals)
        return 1;
    return 0;
}

// Paints one page. The painter is chosen afresh for each page, so the mode flags, the dialog slots
// and the dialogs' boxes must stay as they are while a job runs, or later pages would belong to
// another printout than the one counted.
void CGleitorView::OnPrint(plat::DrawSurface& dc, CPrintInfo& info)
{
    const plat::DrawRect& rect = info.m_rectDraw;
    CPrintLayout page(rect.left, rect.top, rect.right, rect.bottom, &dc, 1);
    // Only a prepared job has pages.
    if (info.m_context)
        PaintPage(ChoosePagePainter(), *info.m_context, page, info.m_nCurPage);
}

// Names the printout from the open dialogs and the event mode, without changing anything. Payment
// goes before lane cards, lane cards before the participant list, and the modes count only when
// none of the three is open. None means that nothing is painted.
CGleitorView::PagePainter CGleitorView::ChoosePagePainter() const
{
    const bool rows = RowCount() > 0;
    if (m_pPaymentDlg) {
        IPaymentPrintDialog* payment = PaymentPrintDialog();
        const CPaymentPrintState state = payment ? payment->PaymentPrintState() : CPaymentPrintState{};
        const auto& names = state.m_chkNamesPerPage;
        // The first three boxes work without any rows in the list; the last three need at least
        // one.
        if (names[0] || (names[3] && rows))
            return PagePainter::PaymentConfirmations1;
        if (names[1] || (names[4] && rows))
            return PagePainter::PaymentConfirmations2;
        if (names[2] || (names[5] && rows))
            return PagePainter::PaymentConfirmations3;
        return PagePainter::None;
    }
    if (m_pLaneCardPrintDlg) {
        ILaneCardPrintDialog* laneCards = LaneCardPrintDialog();
        if (!laneCards)
            return PagePainter::None;
        const CLaneCardPrintState& state = laneCards->LaneCardPrintState();
        // An index into the choices of pick, not a number of cards as in CountLaneCardPages: 0, 1
        // and 2 stand for one, two and four a page, and -1 for no box checked.
        const int density = state.m_chk1PerPage ? 0 : state.m_chk2PerPage ? 1 : state.m_chk4PerPage ? 2 : -1;
        if (density < 0)
            return PagePainter::None;
        auto pick = [density](PagePainter one, PagePainter two, PagePainter four) {
            return density == 0 ? one : density == 1 ? two : four;
        };
        if (m_modeFinals) {
            if (!rows)
                return PagePainter::None;
            // Finals in groups of three or four share the painters of the special schedules; other
            // finals have their own.
            if (m_finals3 || m_finals4)
                return pick(PagePainter::ScheduleLaneCards1PerPage, PagePainter::ScheduleLaneCards2PerPage,
                            PagePainter::ScheduleLaneCards4PerPage);
            return pick(PagePainter::FinalLaneCards1PerPage, PagePainter::FinalLaneCards2PerPage,
                        PagePainter::FinalLaneCards4PerPage);
        }
        if (m_modeSpecialSchedule) {
            if (rows)
                return pick(PagePainter::ScheduleLaneCards1PerPage, PagePainter::ScheduleLaneCards2PerPage,
                            PagePainter::ScheduleLaneCards4PerPage);
            // Blank stripes need no teams, so they can be printed from an empty list, but not at
            // four a page.
            if (m_printBlankTeamStripes)
                return pick(PagePainter::ScheduleLaneCards1PerPage, PagePainter::ScheduleLaneCards2PerPage,
                            PagePainter::None);
            return PagePainter::None;
        }
        // Past this point an empty list means blank stripes, which is why the four-card layout is
        // offered only with rows.
        if (!rows && !m_printBlankTeamStripes)
            return PagePainter::None;
        return pick(PagePainter::LaneCards1PerPage, PagePainter::LaneCards2PerPage,
                    rows ? PagePainter::LaneCards4PerPage : PagePainter::None);
    }
    if (m_pParticipantListDlg) {
        IParticipantListPrintDialog* participants = ParticipantListPrintDialog();
        // The participant list and the schedule both need their box checked and at least one row.
        if (!participants || !participants->ParticipantListPrintState().m_chk1ListPerPage || !rows)
            return PagePainter::None;
        return participants->ParticipantListPrintState().m_bSchedule ? PagePainter::Schedule
                                                                      : PagePainter::ParticipantList;
    }
    if (m_modeTarget2)
        return m_printAssociationList ? PagePainter::TargetAssociationResults : PagePainter::TargetTwoHeatsResults;
    if (m_modeTarget1)
        return PagePainter::TargetOneHeatResults;
    if (m_modeTeam)
        return PagePainter::TeamStandings;
    if (m_modeFinals) {
        // Groups of three and of four share one printout; the finals answer then decides whether
        // the group tables are added.
        const bool groups = m_finals3 || m_finals4;
        if (m_finalsWithGroups)
            return groups ? PagePainter::FinalGroupsWithGroupTables : PagePainter::FinalPairsWithGroupTables;
        return groups ? PagePainter::FinalGroupsStandings : PagePainter::FinalPairsStandings;
    }
    return PagePainter::None;
}

// Returns true at once for a printout that reads no heat files. Otherwise FinishStatusChangeFirst
// decides, and on false the callers give up the preview or the job.
bool CGleitorView::HeatFilesReadyFor(PagePainter painter)
{
    using P = PagePainter;
    bool readsHeatFiles = false;
    switch (painter) {
    case P::TeamStandings:
        // The standings need the heat files only while they show the game results.
        readsHeatFiles = m_showGameResults;
        break;
    case P::LaneCards1PerPage:
    case P::LaneCards2PerPage:
    case P::LaneCards4PerPage:
    case P::FinalLaneCards1PerPage:
    case P::FinalLaneCards2PerPage:
    case P::FinalLaneCards4PerPage:
    case P::ScheduleLaneCards1PerPage:
    case P::ScheduleLaneCards2PerPage:
    case P::ScheduleLaneCards4PerPage:
        // The lane-card print dialog's game-result sheets; its lane cards
        // and team stripes show no result.
        readsHeatFiles = m_printGameResults;
        break;
    default:
        break;
    }
    return !readsHeatFiles || FinishStatusChangeFirst();
}

// Paints page `number` by looking the painter up in two tables of member functions, one for the
// list printouts and one for the lane-card dialog. A painter found in neither, such as None,
// leaves the page empty.
void CGleitorView::PaintPage(PagePainter painter, const PrintContext& context, CPrintLayout& page, int number)
{
    using ListPainter = void (IListPrintouts::*)(const PrintContext&, CPrintLayout&, int);
    using LaneCardPainter = void (ILaneCardPrintDialog::*)(const PrintContext&, CPrintLayout&, int);
    static const std::pair<PagePainter, ListPainter> listPainters[] = {
        {PagePainter::TeamStandings, &IListPrintouts::PrintTeamStandings},
        {PagePainter::FinalPairsStandings, &IListPrintouts::PrintFinalPairsStandings},
        {PagePainter::FinalPairsWithGroupTables, &IListPrintouts::PrintFinalPairsWithGroupTables},
        {PagePainter::FinalGroupsStandings, &IListPrintouts::PrintFinalGroupsStandings},
        {PagePainter::FinalGroupsWithGroupTables, &IListPrintouts::PrintFinalGroupsWithGroupTables},
        {PagePainter::TargetOneHeatResults, &IListPrintouts::PrintTargetOneHeatResults},
        {PagePainter::TargetAssociationResults, &IListPrintouts::PrintTargetAssociationResults},
        {PagePainter::TargetTwoHeatsResults, &IListPrintouts::PrintTargetTwoHeatsResults},
        {PagePainter::PaymentConfirmations1, &IListPrintouts::PrintPaymentConfirmations1},
        {PagePainter::PaymentConfirmations2, &IListPrintouts::PrintPaymentConfirmations2},
        {PagePainter::PaymentConfirmations3, &IListPrintouts::PrintPaymentConfirmations3},
        {PagePainter::Schedule, &IListPrintouts::PrintSchedule},
        {PagePainter::ParticipantList, &IListPrintouts::PrintParticipantList},
    };
    static const std::pair<PagePainter, LaneCardPainter> laneCardPainters[] = {
        {PagePainter::LaneCards1PerPage, &ILaneCardPrintDialog::PrintLaneCards1PerPage},
        {PagePainter::LaneCards2PerPage, &ILaneCardPrintDialog::PrintLaneCards2PerPage},
        {PagePainter::LaneCards4PerPage, &ILaneCardPrintDialog::PrintLaneCards4PerPage},
        {PagePainter::FinalLaneCards1PerPage, &ILaneCardPrintDialog::PrintFinalLaneCards1PerPage},
        {PagePainter::FinalLaneCards2PerPage, &ILaneCardPrintDialog::PrintFinalLaneCards2PerPage},
        {PagePainter::FinalLaneCards4PerPage, &ILaneCardPrintDialog::PrintFinalLaneCards4PerPage},
        {PagePainter::ScheduleLaneCards1PerPage, &ILaneCardPrintDialog::PrintScheduleLaneCards1PerPage},
        {PagePainter::ScheduleLaneCards2PerPage, &ILaneCardPrintDialog::PrintScheduleLaneCards2PerPage},
        {PagePainter::ScheduleLaneCards4PerPage, &ILaneCardPrintDialog::PrintScheduleLaneCards4PerPage},
    };
    // The lists go first because they need no dialog; m_printouts must be set by now.
    for (const auto& [which, paint] : listPainters)
        if (which == painter) {
            (m_printouts.get()->*paint)(context, page, number);
            return;
        }
    // The dialog paints its own cards, so without one that has the print interface nothing is
    // painted.
    ILaneCardPrintDialog* laneCards = LaneCardPrintDialog();
    if (!laneCards)
        return;
    for (const auto& [which, paint] : laneCardPainters)
        if (which == painter) {
            (laneCards->*paint)(context, page, number);
            return;
        }
}

// ------------------------------------------------------------------ preview

CMyPreviewView* CGleitorView::Preview() const
{
    return m_preview.data();
}

// Opens the preview inside the main frame, or as a window of its own when there is no frame or the
// frame declines. Returns false when the preview cannot set up its pages; it has been closed again
// by then.
bool CGleitorView::DoPrintPreview()
{
    // One preview at a time.
    if (m_preview) {
        // The old preview is closed in the same two steps as by its Close command, before
        // m_preview is overwritten and the view loses hold of it.
        ReleaseViewResources();
        OnEndPrintPreview();
    }
    auto* preview = new CMyPreviewView(*this, JobPrinter());
    // Stored before the set-up, so that OnEndPrintPreview finds the preview and can remove it if
    // SetPrintView fails.
    m_preview = preview;
    IMainFrameAccess* frame = MainFrameAccess();
    if (!frame || !frame->ShowPrintPreview(preview)) {
        // Without a main frame the preview is a window of its own whose
        // commands the view carries out.
        connect(preview, &CMyPreviewView::commandRequested, this, [this](int id) { OnPreviewCommand(id); });
        preview->resize(900, 700);
        preview->show();
    }
    preview->OnCreate();
    if (!preview->SetPrintView()) {
        OnEndPrintPreview();
        return false;
    }
    preview->setFocus();
    return true;
}

// Carries out the commands of a preview that has its own window; unknown ids are ignored. Printing
// leaves the preview open and goes through OnFilePrint, so in a final the question about the
// groups comes up again.
void CGleitorView::OnPreviewCommand(int id)
{
    switch (id) {
    case cmd::PreviewClose:
        ReleaseViewResources();
        OnEndPrintPreview();
        break;
    case cmd::PreviewSnapshot:
        SnapshotPreview();
        break;
    case cmd::FilePrint:
        OnFilePrint();
        break;
    default:
        break;
    }
}

// Closes the current preview and does nothing when there is none, so a second call is harmless.
void CGleitorView::OnEndPrintPreview()
{
    CMyPreviewView* preview = m_preview.data();
    // Cleared before the frame is told, so that a call coming back here from EndPrintPreview finds
    // nothing left to close.
    m_preview = nullptr;
    if (!preview)
        return;
    if (IMainFrameAccess* frame = MainFrameAccess())
        frame->EndPrintPreview();
    // Hidden at once, because the deletion below waits until control is back in the event loop.
    preview->hide();
    // It may be inside one of its own button handlers.
    preview->deleteLater();
}
