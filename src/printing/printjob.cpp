/*
 * Runs the pages of a print view onto a printer or into a preview picture, and words the message
 * for a job the print system did not take. RunPrintJob lets the view prepare the job, settles the
 * page range, then for each page calls OnPrepareDC, applies the orientation and calls OnPrint,
 * with one painter serving the whole job. DrawPreviewPage takes the same three steps for a single
 * page on an image. CPrintInfo carries page number, printer and drawing rectangle between the
 * steps, while the orientation travels through the program's printer settings.
 */
#include "printing/printjob.h"

#include "core/inifile.h"
#include "core/language.h"
#include "platform/printjoboutput.h"
#include "platform/ui.h"
#include "printing/printerdefaults.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

int CPrintInfo::GetFromPage() const
{
    int from = m_nMinPage;
    // The printer's range counts only in page-range mode, outside a preview and above 0; otherwise
    // the job's own first page stands.
    if (m_pPrinter && !m_bPreview && m_pPrinter->printRange() == QPrinter::PageRange && m_pPrinter->fromPage() > 0)
        from = m_pPrinter->fromPage();
    return std::max(from, m_nMinPage);
}

// With job pages 1 to 5, a choice of 3 to 9 prints 3 to 5; a choice of 7 to 9 gives from 7 and to
// 5, which RunPrintJob reports as NoPages.
int CPrintInfo::GetToPage() const
{
    int to = m_nMaxPage;
    if (m_pPrinter && !m_bPreview && m_pPrinter->printRange() == QPrinter::PageRange && m_pPrinter->toPage() > 0)
        to = m_pPrinter->toPage();
    return std::min(to, m_nMaxPage);
}

bool CPrintView::DoPreparePrinting(CPrintInfo& info)
{
    // Previews and direct jobs go on without a dialog, but a missing printer gives false and so
    // ends the job.
    if (info.m_bPreview || info.m_bDirect || !info.m_pPrinter)
        return info.m_pPrinter != nullptr;
    // A job of no pages has nothing to choose; it prints nothing.
    if (info.GetMaxPage() < info.GetMinPage())
        return true;
    plat::PrintDialogRequest request;
    request.minPage = info.GetMinPage();
    request.maxPage = info.GetMaxPage();
    return plat::printDialog(*info.m_pPrinter, request, info.m_pOwner);
}

void ApplyPrinterOrientation(QPrinter& printer)
{
    // Any setting other than 2 counts as portrait.
    const QPageLayout::Orientation wanted =
        PrinterDefaults().Orientation() == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (printer.pageLayout().orientation() != wanted)
        printer.setPageOrientation(wanted);
}

namespace {

plat::DrawRect printableArea(const plat::DrawSurface& surface)
{
    return {0, 0, surface.pageWidth(), surface.pageHeight()};
}

} // namespace

PrintJobResult RunPrintJob(CPrintView& view, QPrinter& printer, bool direct, QWidget* owner,
                           const PrintProgressTexts& texts, plat::PrinterHandOver* handOver)
{
    CPrintInfo info;
    info.m_bDirect = direct;
    info.m_pPrinter = &printer;
    info.m_pOwner = owner;
    // A range chosen for an earlier job is not this job's.
    printer.setPrintRange(QPrinter::AllPages);
    // Zeros make GetFromPage and GetToPage fall back to the job's own limits.
    printer.setFromTo(0, 0);
    if (!view.OnPreparePrinting(info))
        return PrintJobResult::Cancelled;
    const int from = info.GetFromPage();
    const int to = info.GetToPage();
    // No page: no sheet leaves the printer, and no empty file is written.
    if (from > to)
        return PrintJobResult::NoPages;

    // Declared before the painter, so that on every return the painter is destroyed first, while
    // the output still exists.
    plat::PrintJobOutput output(printer);
    QPainter painter;
    CPrintProgress progress(owner, texts, to - from + 1);
    for (int page = from; page <= to; ++page) {
        // Progress counts from 1 whatever the first page is: for pages 3 to 5, page 3 is step 1 of
        // 3. A stop here can come before begin was ever called.
        if (!progress.BeforePage(page - from + 1)) {
            output.drop(painter);
            return PrintJobResult::Stopped;
        }
        info.m_nCurPage = page;
        view.OnPrepareDC(info);
        // Must come before begin or newPage, because QPrinter applies a changed orientation to the
        // next page it starts, not to the current one.
        ApplyPrinterOrientation(printer);
        if (page == from) {
            if (!output.begin(painter)) {
                if (handOver)
                    *handOver = output.handOver();
                return PrintJobResult::Failed;
            }
        } else if (!printer.newPage()) {
            output.drop(painter);
            return PrintJobResult::Failed;
        }
        // A surface per page: the page's size follows its orientation.
        plat::PainterSurface surface(painter);
        info.m_rectDraw = printableArea(surface);
        // The painter is shared by all pages, so save and restore keep one page's pen, clip or
        // transform from reaching the next.
        painter.save();
        view.OnPrint(surface, info);
        painter.restore();
    }
    // The last chance to stop: all pages are drawn, but finish has not yet run.
    if (!progress.BeforeEnd()) {
        output.drop(painter);
        return PrintJobResult::Stopped;
    }
    const bool finished = output.finish(painter);
    if (handOver)
        *handOver = output.handOver();
    return finished ? PrintJobResult::Printed : PrintJobResult::Failed;
}

std::string HandOverMessage(const CIniTextFile& texts, const plat::PrinterHandOver& handOver)
{
    using Outcome = plat::PrinterHandOver::Outcome;
    auto text = [&](const char* key, std::initializer_list<std::string_view> values) {
        return lang::fillIn(texts.GetValue("Druckauftrag", key, ""), values);
    };
    switch (handOver.outcome) {
    case Outcome::None:
    case Outcome::HandedOver:
        return {};
    case Outcome::NoCommand:
        return text("Druckbefehl_fehlt", {handOver.printer});
    case Outcome::Refused: {
        std::string reason = handOver.reason;
        // The command's own reason wins. Without one, an exit code of 0 or more is named in the
        // text, and a negative code selects the text without a number.
        if (reason.empty())
            reason = handOver.exitCode >= 0 ? text("Druckbefehl_ohne_Grund", {std::to_string(handOver.exitCode)})
                                            : text("Druckbefehl_abgebrochen", {});
        return text("Nicht_angenommen", {handOver.printer}) + "\n" + reason;
    }
    case Outcome::NoAnswer:
        return text("Keine_Antwort", {handOver.printer, std::to_string(handOver.limitSeconds)});
    }
    return {};
}

// The caller must have set info.m_nCurPage and let the view prepare the job; only the page's own
// steps run here.
QImage DrawPreviewPage(CPrintView& view, CPrintInfo& info, QPrinter& printer, double dotsPerInch)
{
    view.OnPrepareDC(info);
    ApplyPrinterOrientation(printer);
    const int resolution = printer.resolution();
    // Read after the orientation was applied, so that width and height belong to this page.
    const QPageLayout layout = printer.pageLayout();
    const QRect paper = layout.fullRectPixels(resolution);
    const QRect printable = layout.paintRectPixels(resolution);
    // Picture pixels per printer dot: 96 dpi over 600 gives 0.16, so paper 4960 dots wide becomes
    // 794 pixels.
    const double scale = resolution > 0 ? dotsPerInch / resolution : 1.0;

    QImage image(std::max(1, qRound(paper.width() * scale)), std::max(1, qRound(paper.height() * scale)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dpm = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaling comes first, so the translation is given in printer dots: a 100 dot margin moves the
    // origin by 16 pixels at scale 0.16. The origin then lies at the printable area's corner, as
    // printableArea expects.
    painter.scale(scale, scale);
    painter.translate(printable.topLeft() - paper.topLeft());
    // Nothing is printed beside the printable area.
    painter.setClipRect(QRect(QPoint(0, 0), printable.size()));
    // The surface reports the printer's resolution and printable size, not the picture's, so the
    // view computes the same layout as for paper.
    plat::PainterSurface::Device device;
    device.dpiX = resolution;
    device.dpiY = resolution;
    device.pageWidth = printable.width();
    device.pageHeight = printable.height();
    device.printing = true;
    plat::PainterSurface surface(painter, device);
    info.m_rectDraw = printableArea(surface);
    view.OnPrint(surface, info);
    return image;
}
