// Lines, boxes, check boxes and regions, with everything drawn inside a region.
#include "printing/formatargs.h"
#include "printing/printlayout.h"

#include <algorithm>


// Writes only the four edges of the drawing state. Everything else in it stays, so callers push
// the state first and pop it afterwards to keep the page's own rectangle. The order is top, left,
// bottom, right, unlike CPrintRegion::Create, which takes right before bottom.
void CPrintLayout::SetStateRect(int top, int left, int bottom, int right)
{
    m_state.top = top;
    m_state.left = left;
    m_state.bottom = bottom;
    m_state.right = right;
}

// A line or a box, on the page or (offset, held inside and coloured) in a region.
void CPrintLayout::DrawShape(const CPrintRegion* region, int top, int left, int bottom, int right, int penWidth,
                             int fillFlags, int lineStyle, bool box)
{
    PushState();
    // kPrintKeep leaves the fill already in the state in force. For a line the fill argument is
    // ignored altogether, which is why the line methods can pass 0.
    if (box && fillFlags != kPrintKeep)
        m_state.fillFlags = static_cast<unsigned>(fillFlags);
    if (lineStyle != kPrintKeep)
        m_state.lineStyle = static_cast<unsigned>(lineStyle);
    // Must come before SetStateRect: it rewrites the four parameters from region to page
    // coordinates, and the state has to receive the converted ones.
    if (region)
        OffsetAndLimit(region, top, left, bottom, right);
    SetStateRect(top, left, bottom, right);
    const RegionColours colours = ApplyRegionColours(region);
    if (box)
        m_primitives.Box(m_state, penWidth);
    else
        m_primitives.Line(m_state, penWidth);
    // The colours belong to the drawing surface, not to the print state, so PopState alone does
    // not stand in for this call.
    colours.Restore();
    PopState();
}

// Passes no region, so the coordinates are taken as page coordinates and are not limited.
void CPrintLayout::LineDev(int top, int left, int bottom, int right, int penWidth, int lineStyle)
{
    DrawShape(nullptr, top, left, bottom, right, penWidth, 0, lineStyle, false);
}

void CPrintLayout::Line(double top, double left, double bottom, double right, int penWidth, int lineStyle)
{
    // ConvertRect changes its arguments in place. The casts below then drop the fraction, so 99.9
    // becomes device unit 99.
    ConvertRect(top, left, bottom, right);
    LineDev(static_cast<int>(top), static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right), penWidth,
            lineStyle);
}

void CPrintLayout::BoxDev(int top, int left, int bottom, int right, int penWidth, int fillFlags, int lineStyle)
{
    DrawShape(nullptr, top, left, bottom, right, penWidth, fillFlags, lineStyle, true);
}

void CPrintLayout::Box(double top, double left, double bottom, double right, int penWidth, int fillFlags,
                       int lineStyle)
{
    ConvertRect(top, left, bottom, right);
    BoxDev(static_cast<int>(top), static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right), penWidth,
           fillFlags, lineStyle);
}

// --- Check boxes ----------------------------------------------------------------

void CPrintLayout::PrintCheckBoxDev(std::string_view caption, int checked, int row, int column, int pointSize,
                                    int mode, int penWidth, int fillFlags, int textFlags)
{
    // The state is held over the caption and the box together; the shapes drawn below push and pop
    // their own copy on top of it.
    PushState();
    // The box is as large as the type: 12 points are 12/72, a sixth of an inch, or 100 units at
    // 600 units an inch. Width and height are converted separately because the two axes may have
    // different resolutions.
    const int width = ToDeviceUnits(pointSize / 72.0, Axis::Across);
    const int height = ToDeviceUnits(pointSize / 72.0, Axis::Down);
    const std::string text(caption);
    int left = column;
    if (mode == 1) {
        PrintAtRowDev(row, column, textFlags, pointSize, text);
        // With mode 1 the box follows its caption, so the caption must be printed first: its end
        // sets the next column that is read here.
        left = TruncateToInt(GetNextColumn(0, 1));
    } else {
        // In every other mode the box stands at the column and the caption starts two box widths
        // further on. With column 300 and width 100 the box covers 300 to 400 and the text begins
        // at 500, leaving one box width between them.
        PrintAtRowDev(row, column + 2 * width, textFlags, pointSize, text);
    }
    const int top = row;
    // The empty outline is drawn whether checked or not; the mark goes over it.
    BoxDev(top, left, top + height, left + width, penWidth, 0, 0);
    if (checked) {
        // A checked box is either drawn again with the fill or, with fill 0, crossed by its two
        // diagonals.
        if (fillFlags != 0) {
            BoxDev(top, left, top + height, left + width, penWidth, fillFlags, 0);
        } else {
            LineDev(top, left, top + height, left + width, penWidth, 0);
            LineDev(top + height, left, top, left + width, penWidth, 0);
        }
    }
    PopState();
}

void CPrintLayout::PrintCheckBox(std::string_view caption, int checked, double row, double column, int pointSize,
                                 int mode, int penWidth, int fillFlags, int textFlags)
{
    ConvertPoint(row, column);
    PrintCheckBoxDev(caption, checked, static_cast<int>(row), static_cast<int>(column), pointSize, mode, penWidth,
                     fillFlags, textFlags);
}

// --- Regions ------------------------------------------------------------------------

int CPrintRegion::Create(CPrintLayout* page, int top, int left, int right, int bottom, int)
{
    m_page = page;
    m_top = top;
    m_left = left;
    m_right = right;
    m_bottom = bottom;
    PrintState& state = page->State();
    // The region is refused if it starts before the page's origin or ends beyond the page's size.
    // Nothing has been painted by then, and CreateRegionDev turns the 0 into a null pointer.
    if (top < 0 || left < 0 || right > state.pageWidth || bottom > state.pageHeight)
        return 0;
    // A region that fits the page may still reach into the margins; it is trimmed here rather than
    // refused. This has to happen before the fill, which uses the trimmed edges.
    m_bottom = std::min(m_bottom, page->SetBottomMarginDev(0));
    m_right = std::min(m_right, page->SetRightMarginDev(0));
    // Content starts one unit inside the outer edge, so row 0, column 0 does not fall on the edge
    // that DrawBorder draws. DrawTitle later moves the inner top further down.
    m_innerTop = m_top + 1;
    m_innerLeft = m_left + 1;
    page->PushState();
    page->SetStateRect(m_top, m_left, m_bottom, m_right);
    state.fillFlags = static_cast<unsigned>(m_fillFlags);
    page->Primitives().FillRect(state);
    page->PopState();
    return 1;
}

void CPrintRegion::DrawTitle(std::string_view text, int pointSize, int textFlags, int fillFlags)
{
    // The title always starts at the region's outer top, whatever the inner top is. Call this
    // before printing the region's contents, as it shifts the origin of all rows that come after.
    CPrintLayout& page = *m_page;
    PrintState& state = page.State();
    page.PushState();
    page.SetStateRect(m_top, m_left, m_bottom, m_right);
    // A title too long for the region is set smaller on its one line, or
    // cut visibly; the bar keeps the height of the size asked for.
    const int flags = textFlags | PT_SINGLELINE | PT_VCENTER;
    // The width available is the region's full width, not the part from the inner left edge.
    const plat::FittedText fitted = page.FitLine(flags, pointSize, m_right - m_left, text, {});
    state.text = fitted.lines.front();
    // The size asked for, not the fitted one, so that the measurement below gives the bar its full
    // height even when the title is set smaller.
    state.pointSize = pointSize;
    // A boxed title gets a bar as high as its measured text plus 10 device units. Any other gets
    // twice the type size: 18 points make 36/72, half an inch.
    if (textFlags & PT_BOXED) {
        state.fillFlags = 0;
        state.textFlags |= PT_SINGLELINE;
        page.Primitives().MeasureText(state, 1.0);
        state.bottom = state.lastRect.bottom + 10;
    } else {
        state.bottom = m_top + page.ToDeviceUnits(pointSize * 2 / 72.0, CPrintLayout::Axis::Down);
    }
    // Set only now, since the measurement above works with its own fill and text flags.
    state.textFlags = static_cast<unsigned>(flags);
    state.fillFlags = static_cast<unsigned>(fillFlags);
    page.DrawFitted(state, fitted);
    // Has to be read before PopState, which brings back the old bottom. From here on row 0 of the
    // region lies one unit below the title bar.
    m_innerTop = state.bottom + 1;
    page.PopState();
}

// Follows the outer edges, so it encloses the title bar too, and moves no inner edge.
void CPrintRegion::DrawBorder(int penWidth)
{
    CPrintLayout& page = *m_page;
    PrintState& state = page.State();
    page.PushState();
    page.SetStateRect(m_top, m_left, m_bottom, m_right);
    page.Primitives().Box(state, penWidth);
    page.PopState();
}

CPrintRegion* CPrintLayout::CreateRegionDev(int top, int left, int bottom, int right, int fillFlags)
{
    auto region = std::make_unique<CPrintRegion>();
    // Must be set before Create, which paints the background from this member and ignores the
    // flags passed as its last argument.
    region->m_fillFlags = fillFlags;
    if (!region->Create(this, top, left, right, bottom, fillFlags))
        return nullptr;
    // The page owns the region; callers get a plain pointer and must not delete it. The pointer
    // stays valid while m_regions grows, because only the unique_ptr moves, not the region.
    m_regions.push_back(std::move(region));
    return m_regions.back().get();
}

CPrintRegion* CPrintLayout::CreateRegion(double top, double left, double bottom, double right, int fillFlags)
{
    // The result may be null, as with CreateRegionDev. The text, line, box and check box methods
    // taking a region accept null and draw nothing.
    ConvertRect(top, left, bottom, right);
    return CreateRegionDev(static_cast<int>(top), static_cast<int>(left), static_cast<int>(bottom),
                           static_cast<int>(right), fillFlags);
}

CPrintLayout::RegionColours CPrintLayout::ApplyRegionColours(const CPrintRegion* region) const
{
    plat::DrawSurface* dc = m_state.dc;
    // The current colours are saved before any change and also without a region, so that callers
    // can call Restore in either case.
    RegionColours saved{dc, dc->bkMode(), dc->textColour()};
    if (!region)
        return saved;
    // On a filled region the text background must be transparent, or each text would paint its own
    // background over the fill. Fill flags above 2 also switch the text to white.
    if (region->m_fillFlags != 0)
        dc->setBkMode(plat::BkMode::Transparent);
    if (region->m_fillFlags > 2)
        dc->setTextColour(plat::kWhite);
    return saved;
}

void CPrintLayout::RegionColours::Restore() const
{
    dc->setBkMode(bk);
    dc->setTextColour(colour);
}

void CPrintLayout::OffsetAndLimit(const CPrintRegion* region, int& top, int& left, int& bottom, int& right) const
{
    // Moves the rectangle to the inner origin and caps it at the region's bottom and right edges.
    // With inner top 101 and bottom 500, a top of 450 gives 551 and becomes 500. A shape wholly
    // below the region thus collapses onto its bottom edge. Negative offsets are not limited.
    top = std::min(top + region->m_innerTop, region->m_bottom);
    bottom = std::min(bottom + region->m_innerTop, region->m_bottom);
    left = std::min(left + region->m_innerLeft, region->m_right);
    right = std::min(right + region->m_innerLeft, region->m_right);
}

double CPrintLayout::GetNextColumnInRegion(const CPrintRegion* region, int inInches, int plusWidest) const
{
    // The next column is kept in page coordinates, so the region's left edge is taken off. With
    // next column 850, left edge 200 and a widest character of 30 the result is 680 with
    // plusWidest, otherwise 650. Without a region it stays a page column.
    const int left = region ? region->m_left : 0;
    const int column = m_nextColumn - left + (plusWidest ? m_metrics.maxCharWidth : 0);
    return inInches ? ToInches(column, Axis::Across) : column;
}

// --- Texts in a region ----------------------------------------------------------------

int CPrintLayout::PrintInRegionText(CPrintRegion* region, int row, int column, int flags, int pointSize,
                                    const std::string& text)
{
    PushState();
    // The state's edges confine the text to the region while it prints; row and column count from
    // the inner origin.
    m_state.top = row + region->m_innerTop;
    m_state.bottom = region->m_bottom;
    m_state.right = region->m_right;
    m_state.left = region->m_innerLeft;
    const RegionColours colours = ApplyRegionColours(region);
    const int next = PrintRaw(text, column + region->m_innerLeft, flags, pointSize);
    colours.Restore();
    // Read before PopState, while the state the text was printed with is still in force.
    const int extra = ExtraSpacing();
    PopState();
    // The returned row is relative to the region again, so it can be passed straight on as the row
    // of the next text. With inner top 101, a next page row of 151 and no extra spacing it is 50.
    return next + extra - region->m_innerTop;
}

double CPrintLayout::RegionTextInches(CPrintRegion* region, double row, double column, int flags, int pointSize,
                                      const std::string& text)
{
    // Row and column come in as page units and are converted in place; the row returned is in
    // inches, whatever was passed.
    ConvertPoint(row, column);
    return ToInches(PrintInRegionText(region, static_cast<int>(row), static_cast<int>(column), flags, pointSize, text),
                    Axis::Down);
}

double CPrintLayout::PrintInRegion(CPrintRegion* region, double row, double column, int flags, int pointSize,
                                   const char* format, ...)
{
    if (!region)
        return 0.0;
    PRINT_FORMAT_ARGS(text, format);
    // The check runs on the finished text, so a '~' brought in by an argument also leads to the
    // formatted printing. PrintInRegionDev and the provided texts do not make this check.
    if (text.find('~') != std::string::npos)
        return PrintFormattedInRegion(region, row, column, flags, pointSize, std::move(text));
    return RegionTextInches(region, row, column, flags, pointSize, text);
}

int CPrintLayout::PrintInRegionDev(CPrintRegion* region, int row, int column, int flags, int pointSize,
                                   const char* format, ...)
{
    if (!region)
        return 0;
    PRINT_FORMAT_ARGS(text, format);
    return PrintInRegionText(region, row, column, flags, pointSize, text);
}

double CPrintLayout::PrintProvidedInRegion(CPrintRegion* region, double row, double column, int flags, int pointSize,
                                           int id)
{
    // Tested first, so the provider is not asked for a text that has no region to go to.
    if (!region || !m_provider)
        return 0.0;
    return RegionTextInches(region, row, column, flags, pointSize, m_provider(id));
}

int CPrintLayout::PrintProvidedInRegionDev(CPrintRegion* region, int row, int column, int flags, int pointSize, int id)
{
    if (!region || !m_provider)
        return 0;
    return PrintInRegionText(region, row, column, flags, pointSize, m_provider(id));
}

void CPrintLayout::PrintInRectInRegion(CPrintRegion* region, double top, double left, double bottom, double right,
                                       int flags, int pointSize, std::string_view text)
{
    if (!region)
        return;
    ConvertRect(top, left, bottom, right);
    PrintInRectState(region, static_cast<int>(top), static_cast<int>(left), static_cast<int>(bottom),
                     static_cast<int>(right), flags, pointSize, text);
}

void CPrintLayout::PrintInRectInRegionDev(CPrintRegion* region, int top, int left, int bottom, int right, int flags,
                                          int pointSize, std::string_view text)
{
    if (region)
        PrintInRectState(region, top, left, bottom, right, flags, pointSize, text);
}

void CPrintLayout::PrintProvidedInRectInRegion(CPrintRegion* region, double top, double left, double bottom,
                                               double right, int flags, int pointSize, int id)
{
    // Only the provider is tested here; a null region is caught by the method called, after the
    // provider has delivered its text.
    if (m_provider)
        PrintInRectInRegion(region, top, left, bottom, right, flags, pointSize, m_provider(id));
}

void CPrintLayout::PrintProvidedInRectInRegionDev(CPrintRegion* region, int top, int left, int bottom, int right,
                                                  int flags, int pointSize, int id)
{
    if (m_provider)
        PrintInRectInRegionDev(region, top, left, bottom, right, flags, pointSize, m_provider(id));
}

// --- Lines, boxes and check boxes in a region -------------------------------------------

void CPrintLayout::LineInRegionDev(CPrintRegion* region, int top, int left, int bottom, int right, int penWidth,
                                   int lineStyle)
{
    if (region)
        DrawShape(region, top, left, bottom, right, penWidth, 0, lineStyle, false);
}

void CPrintLayout::LineInRegion(CPrintRegion* region, double top, double left, double bottom, double right,
                                int penWidth, int lineStyle)
{
    ConvertRect(top, left, bottom, right);
    LineInRegionDev(region, static_cast<int>(top), static_cast<int>(left), static_cast<int>(bottom),
                    static_cast<int>(right), penWidth, lineStyle);
}

void CPrintLayout::BoxInRegionDev(CPrintRegion* region, int top, int left, int bottom, int right, int penWidth,
                                  int fillFlags, int lineStyle)
{
    if (region)
        DrawShape(region, top, left, bottom, right, penWidth, fillFlags, lineStyle, true);
}

void CPrintLayout::BoxInRegion(CPrintRegion* region, double top, double left, double bottom, double right,
                               int penWidth, int fillFlags, int lineStyle)
{
    ConvertRect(top, left, bottom, right);
    BoxInRegionDev(region, static_cast<int>(top), static_cast<int>(left), static_cast<int>(bottom),
                   static_cast<int>(right), penWidth, fillFlags, lineStyle);
}

void CPrintLayout::PrintCheckBoxInRegionDev(CPrintRegion* region, std::string_view caption, int checked, int row,
                                            int column, int pointSize, int mode, int penWidth, int fillFlags,
                                            int textFlags)
{
    if (!region)
        return;
    // PrintCheckBoxDev knows no region: it draws with page coordinates. So the region's limits go
    // into the state and its colours onto the surface beforehand, and the inner origin is added to
    // row and column. The shapes inside save and restore the colours they find, which leaves the
    // region's colours in force until Restore.
    PushState();
    m_state.bottom = region->m_bottom;
    m_state.right = region->m_right;
    m_state.left = region->m_innerLeft;
    const RegionColours colours = ApplyRegionColours(region);
    PrintCheckBoxDev(caption, checked, row + region->m_innerTop, column + region->m_innerLeft, pointSize, mode,
                     penWidth, fillFlags, textFlags);
    colours.Restore();
    PopState();
}

void CPrintLayout::PrintCheckBoxInRegion(CPrintRegion* region, std::string_view caption, int checked, double row,
                                         double column, int pointSize, int mode, int penWidth, int fillFlags,
                                         int textFlags)
{
    // Converting before the region is tested does no harm: only the local copies change, and the
    // method called returns at once for null.
    ConvertPoint(row, column);
    PrintCheckBoxInRegionDev(region, caption, checked, static_cast<int>(row), static_cast<int>(column), pointSize,
                             mode, penWidth, fillFlags, textFlags);
}
