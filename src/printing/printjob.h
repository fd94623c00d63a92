#pragma once
// Print jobs and the pages of a print preview, run over a print view: the
// view counts the pages and, through DoPreparePrinting, lets the print dialog
// choose the printer and the pages; then for each page it prepares the page
// (its number and the paper's orientation, CPrintLayout::SetPrinterOrientation)
// and draws it on a surface over the printer or over the preview's picture.

#include "platform/drawsurface.h"
#include "platform/printjoboutput.h"
#include "printing/printprogress.h"

#include <QImage>
#include <memory>

class CIniTextFile;
class PrintContext;
class QPrinter;
class QWidget;

// The resolution print jobs ask of the printer: the printouts' pen widths are
// device units, made for 600 dots per inch.
constexpr int kPrintResolution = 600;

struct CPrintInfo {
    bool m_bPreview = false;
    bool m_bDirect = false;          // printed without the print dialog
    int m_nCurPage = 1;              // the page being prepared and drawn
    plat::DrawRect m_rectDraw;       // the printable area of the page, device units
    QPrinter* m_pPrinter = nullptr;  // the job's printer
    QWidget* m_pOwner = nullptr;     // the owner of the print dialog
    // What the job read at its start (OnPreparePrinting), for all its pages.
    std::shared_ptr<const PrintContext> m_context;

    void SetMinPage(int page) { m_nMinPage = page; }
    void SetMaxPage(int page) { m_nMaxPage = page; }
    int GetMinPage() const { return m_nMinPage; }
    int GetMaxPage() const { return m_nMaxPage; }
    // The pages the job prints: those chosen in the print dialog, held
    // within the job's first and last page; none (from > to) when the job
    // has no pages.
    int GetFromPage() const;
    int GetToPage() const;

private:
    int m_nMinPage = 1;
    int m_nMaxPage = 0xFFFF;
};

class CPrintView {
public:
    virtual ~CPrintView() = default;

    // Before a job or a preview: sets the job's last page and returns what
    // DoPreparePrinting returns. False ends the job.
    virtual bool OnPreparePrinting(CPrintInfo& info) = 0;
    // Before each page: its number is info.m_nCurPage; the orientation the
    // printer settings hold afterwards is the paper's for this page.
    virtual void OnPrepareDC(CPrintInfo& info) = 0;
    // Draws page info.m_nCurPage inside info.m_rectDraw.
    virtual void OnPrint(plat::DrawSurface& dc, CPrintInfo& info) = 0;

    // A print job shows the print dialog (unless printed directly or it has
    // no pages); a preview takes the printer as it is. False when the user
    // cancelled.
    static bool DoPreparePrinting(CPrintInfo& info);
};

enum class PrintJobResult {
    Printed,   // every page chosen went to the printer
    Cancelled, // the view or the user ended the job before its first page
    NoPages,   // the job had no page to print; the printer was not opened
    Failed,    // the printer (or the file printed into) could not be opened
    Stopped,   // the user stopped it in its progress window; nothing of it stays
};

// One print job on `printer`, page by page in order. A job that runs past
// half a second shows its progress window (`texts`), from which it can be
// stopped. Only a whole job reaches the printer or its file. `handOver`
// gets what became of a job for a printer at the print system.
PrintJobResult RunPrintJob(CPrintView& view, QPrinter& printer, bool direct, QWidget* owner,
                           const PrintProgressTexts& texts = {}, plat::PrinterHandOver* handOver = nullptr);

// What to tell of a job the print system did not take, from the print job's
// texts of the language file (`texts`): the printer, the print command's
// reason, and after a hand-over that did not return whether the job may
// still print. Empty when the job did not fail at its hand-over.
std::string HandOverMessage(const CIniTextFile& texts, const plat::PrinterHandOver& handOver);

// The paper of page info.m_nCurPage as the printer prints it, white, at
// `dotsPerInch`: OnPrepareDC, then OnPrint with the printer's resolution and
// printable area on a painter scaled to the picture.
QImage DrawPreviewPage(CPrintView& view, CPrintInfo& info, QPrinter& printer, double dotsPerInch);

// The printer takes the orientation of the printer settings (1 portrait,
// 2 landscape), which the page preparation may have changed.
void ApplyPrinterOrientation(QPrinter& printer);
