/*
 * Lays out a printout part by part, deciding for each whether it still fits on the page. Place
 * first runs the part on a scratch layout over a surface that only records how far down it was
 * drawn on, then starts a new page if that passes the foot. The part is run on the real page only
 * when the current page is the one asked for; Live makes that choice. m_row carries the position
 * from one part to the next, and the flags tell whether a heading is pending, repeated or already
 * followed by a part.
 */
#include "printing/pageflow.h"

#include "printing/printlayout.h"

#include <algorithm>
#include <climits>

namespace {

// Far below any paper: nothing drawn on the blank surface is cut off.
constexpr int kEndless = INT_MAX / 4;

} // namespace

// Draws nothing; measures texts as the page's surface does, and remembers
// how far down it was drawn on.
class CPageFlow::BlankSurface : public plat::DrawSurface {
public:
    explicit BlankSurface(plat::DrawSurface& real)
        : m_real(real)
    {
    }
    int dpiX() const override { return m_real.dpiX(); }
    int dpiY() const override { return m_real.dpiY(); }
    int pageWidth() const override { return m_real.pageWidth(); }
    int pageHeight() const override { return kEndless; }
    bool isPrinting() const override { return m_real.isPrinting(); }

    // INT_MIN stands for "nothing drawn"; Place resets it before measuring each part.
    int lowest = INT_MIN;

protected:
    const plat::FontMetrics& fontMetrics(const plat::DrawFont& font) override { return m_real.metrics(font); }
    void paintText(const plat::DrawFont&, std::string_view, const plat::TextLayout& layout, const plat::DrawRect&,
                   unsigned) override
    {
        reach(layout.bottom);
    }
    void paintPolyline(const std::vector<QPoint>& points, const plat::Pen&) override { reachPoints(points); }
    void paintPolygon(const std::vector<QPoint>& points, const plat::Pen&, plat::Brush) override
    {
        reachPoints(points);
    }
    void paintRectangle(const plat::DrawRect& rect, const plat::Pen&, plat::Brush) override { reach(rect.bottom); }
    void paintFill(const plat::DrawRect& rect, plat::Brush) override { reach(rect.bottom); }
    void paintImage(const plat::DrawRect& rect, const QImage&) override { reach(rect.bottom); }

private:
    void reach(int y) { lowest = std::max(lowest, y); }
    void reachPoints(const std::vector<QPoint>& points)
    {
        for (const QPoint& p : points)
            reach(p.y());
    }
    plat::DrawSurface& m_real;
};

// What a page's drawing state is besides its surface and paper: fonts,
// flags, line spacing, text colour and background.
struct CPageFlow::Snapshot {
    PrintState state;
    double spacing = 1.0;
    plat::Colour colour = plat::kBlack;
    plat::BkMode background = plat::BkMode::Opaque;

    static Snapshot Of(const CPrintLayout& page)
    {
        return {page.State(), page.LineSpacing(), page.State().dc->textColour(), page.State().dc->bkMode()};
    }
    void ApplyTo(CPrintLayout& page) const
    {
        PrintState& to = page.State();
        // The page keeps its surface, paper, margins and offset.
        PrintState kept = state;
        // Without keeping its own surface the scratch layout would take over the real one, and
        // measuring would draw on the paper.
        kept.dc = to.dc;
        kept.right = to.right;
        kept.bottom = to.bottom;
        kept.pageWidth = to.pageWidth;
        kept.pageHeight = to.pageHeight;
        kept.horizontalOffset = to.horizontalOffset;
        to = kept;
        page.SetLineSpacing(spacing);
        page.SetTextColor(colour);
        to.dc->setBkMode(background);
    }
};

CPageFlow::CPageFlow(CPrintLayout& page, int pageToDraw, double foot, Part head)
    : m_page(page)
    , m_pageToDraw(pageToDraw)
    , m_foot(page.ToDeviceUnits(foot, CPrintLayout::Axis::Down))
    , m_head(std::move(head))
    , m_initial(std::make_unique<Snapshot>(Snapshot::Of(page)))
    , m_blank(std::make_unique<BlankSurface>(*page.State().dc))
{
    // The scratch layout draws through m_blank, so that has to exist first. StartPage comes last
    // because the head of page 1 may already go to the scratch layout.
    m_scratch = std::make_unique<CPrintLayout>(0, 0, page.State().pageWidth, kEndless, m_blank.get(), 1);
    StartPage();
}

CPageFlow::~CPageFlow() = default;

CPrintLayout& CPageFlow::Live()
{
    // Pages count from 1, so with m_pageToDraw 0 everything goes to the scratch layout.
    return m_pages == m_pageToDraw ? m_page : *m_scratch;
}

void CPageFlow::StartPage()
{
    ++m_pages;
    CPrintLayout& page = Live();
    // Every page starts from the state found at construction; fonts or colours left by the page
    // before would otherwise change its head.
    m_initial->ApplyTo(page);
    m_row = m_head ? m_head(page, 0.0) : 0.0;
    m_afterHeading = false;
    // Only a heading already shown is repeated here. One still pending is drawn by Place together
    // with its first part.
    if (m_heading && m_headingDrawn) {
        m_blockTop = m_row;
        m_row = m_heading(page, m_row);
        m_afterHeading = true;
    }
    // Head and repeated heading do not count as content. A part too tall for any page is therefore
    // placed on a fresh one instead of starting page after page.
    m_pageEmpty = true;
}

void CPageFlow::SetHeading(Part heading, Frame frame)
{
    // A block without parts still shows its heading: the column headings of
    // an empty list.
    if (m_heading && !m_headingDrawn)
        Place([](CPrintLayout&, double row) { return row; });
    // Closes the old block while its heading, frame and rows are still in the members.
    DrawFrame(true);
    m_heading = std::move(heading);
    m_frame = std::move(frame);
    m_headingDrawn = false;
}

void CPageFlow::DrawFrame(bool ends)
{
    // Only the page drawn shows it; it lies within what its parts reached.
    if (m_frame && m_headingDrawn && m_pages == m_pageToDraw)
        m_frame(m_page, m_blockTop, m_row, ends);
}

// Leaves m_row alone, so the measuring run and the real one start from the same row.
double CPageFlow::Run(CPrintLayout& on, const BlockPart& part, bool withHeading)
{
    double row = m_row;
    if (withHeading)
        row = m_heading(on, row);
    return part(on, row, withHeading || m_afterHeading);
}

void CPageFlow::Place(const BlockPart& part)
{
    const bool withHeading = m_heading && !m_headingDrawn;
    CPrintLayout& live = Live();
    // The real page may have changed fonts or spacing since the last part; the scratch layout
    // takes these over so that it measures what will be drawn.
    if (&live != m_scratch.get())
        Snapshot::Of(live).ApplyTo(*m_scratch);
    m_blank->lowest = INT_MIN;
    double end = Run(*m_scratch, part, withHeading);
    // The returned row counts as well as the ink, so space a part leaves below itself must fit
    // too. Ending exactly on the foot still fits.
    const int reach = std::max(m_blank->lowest, m_scratch->ToDeviceUnits(end, CPrintLayout::Axis::Down));
    if ((reach > m_foot || m_break) && !m_pageEmpty) {
        // Below the head (and the heading of its block) of a page of its own.
        DrawFrame(false);
        // The frame above has to be drawn before this, while m_pages and m_row still belong to the
        // page being left.
        StartPage();
        if (withHeading)
            m_blockTop = m_row;
        end = Run(Live(), part, withHeading);
    } else {
        if (withHeading)
            m_blockTop = m_row;
        // On a page that is not drawn, the measuring run has already placed the part.
        if (&live != m_scratch.get())
            end = Run(live, part, withHeading);
    }
    m_row = end;
    m_headingDrawn = m_headingDrawn || withHeading;
    m_afterHeading = false;
    m_pageEmpty = false;
    m_break = false;
}

void CPageFlow::Place(const Part& part)
{
    Place(BlockPart([&part](CPrintLayout& page, double row, bool) { return part(page, row); }));
}
