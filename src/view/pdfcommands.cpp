// The PDF commands of the menu "Drucken_": each writes one document into
// "Dokumente" (beside the program, or in the user's own folder where the
// program writes there) and shows it in the external reader.
#include "pdf/pdfausgabe.h"
#include "pdf/pdfreader.h"
#include "view/gleitorview.h"

namespace {

// Builds the writer, runs one document method and shows what it wrote.
void writeAndShow(CGleitorView& view, std::string (CPdfAusgabe::*write)(const std::string&), bool show)
{
    // The documents take the pictures from the event, into which the job's
    // start reads them.
    view.ReadJobSettings(CGleitorView::PagePainter::None);
    const std::string base = pdf::GetDocumentsFolder(view);
    if (base.empty())
        return;
    CPdfAusgabe writer(&view);
    const std::string path = (writer.*write)(base);
    if (show && !path.empty())
        pdf::OpenPdfInReader(view, path);
}

} // namespace

void CGleitorView::OnPdfRefereeReport()
{
    m_pdfPrintOnly = false;
    writeAndShow(*this, &CPdfAusgabe::WriteRefereeReport, true);
}

void CGleitorView::OnPdfStartCardFront()
{
    writeAndShow(*this, &CPdfAusgabe::WriteStartCardFront, true);
}

void CGleitorView::OnPdfStartCardBack()
{
    writeAndShow(*this, &CPdfAusgabe::WriteStartCardBack, true);
}

void CGleitorView::OnPdfStartCardBothSides()
{
    writeAndShow(*this, &CPdfAusgabe::WriteStartCardBothSides, true);
}

void CGleitorView::OnPdfTargetStartCards()
{
    // The document shows or prints itself.
    writeAndShow(*this, &CPdfAusgabe::WriteTargetStartCards, false);
}

void CGleitorView::OnPdfCertificates()
{
    m_pdfPrintOnly = false;
    writeAndShow(*this, &CPdfAusgabe::WriteCertificates, true);
}
