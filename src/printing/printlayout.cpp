// The page object: construction, units, settings, saved states, printer
// settings, and the primitives that draw one state on the surface.
#include "printing/printlayout.h"

#include "printing/printerdefaults.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

// Converting a double outside the range of int is undefined in C++, so the limits are tested
// before the cast. 3.9 gives 3, -3.9 gives -3, 1e12 gives INT_MAX and NaN gives 0.
int TruncateToInt(double value)
{
    if (!(value > INT_MIN)) // NaN too
        return value != value ? 0 : INT_MIN;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

std::string FormatPrintText(const char* format, va_list args)
{
    if (!format)
        return {};
    // The arguments are read twice, once to measure and once to write. A va_list is used up by
    // vsnprintf, so the measuring pass works on a copy.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A negative length is a formatting error and gives an empty string, like a text of no
    // characters.
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    // The size includes the terminator, which lands on the string's own closing null; with
    // text.size() alone the last character would be lost.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

// --- The primitives ---------------------------------------------------------

namespace {

// The order of the tests settles combined flags: 0x6, light and dark grey together, gives light
// grey.
plat::Brush BrushOf(unsigned fillFlags)
{
    if (fillFlags & PF_GREY)
        return plat::Brush::Grey;
    if (fillFlags & PF_LIGHTGREY)
        return plat::Brush::LightGrey;
    if (fillFlags & PF_DARKGREY)
        return plat::Brush::DarkGrey;
    if (fillFlags & PF_BLACK)
        return plat::Brush::Black;
    return plat::Brush::Hollow;
}

unsigned DrawTextFormat(unsigned flags)
{
    // DT_NOPREFIX lets an ampersand print as itself instead of underlining the next character. The
    // default word 0x420 ends up as no prefix, no clipping and word wrap; bold, italic and the
    // like are handled in Font.
    unsigned format = plat::DT_NOPREFIX;
    if (flags & PT_CENTER)
        format |= plat::DT_CENTER;
    else if (flags & PT_RIGHT)
        format |= plat::DT_RIGHT;
    if (flags & PT_VCENTER)
        format |= plat::DT_VCENTER;
    if (flags & PT_EXPANDTABS)
        format |= plat::DT_EXPANDTABS;
    if (flags & PT_NOCLIP)
        format |= plat::DT_NOCLIP;
    format |= (flags & PT_SINGLELINE) ? plat::DT_SINGLELINE : plat::DT_WORDBREAK;
    return format;
}

} // namespace

plat::DrawFont CPrintPrimitives::Font(const PrintState& state) const
{
    plat::DrawFont font;
    font.face = state.face;
    // A point is 1/72 inch, so 10 points at 600 dpi give a height of 83 units.
    font.height = std::abs(plat::mulDiv(state.pointSize, state.dc->dpiY(), 72));
    font.weight = (state.textFlags & PT_BOLD) ? 700 : 400;
    font.italic = state.textFlags & PT_ITALIC;
    font.underline = state.textFlags & PT_UNDERLINE;
    font.strikeOut = state.textFlags & PT_STRIKEOUT;
    return font;
}

// Draws nothing; it leaves the text's extent and fit count in the state and the font's metrics in
// m_metrics, which the page object shares by reference.
void CPrintPrimitives::MeasureText(PrintState& state, double)
{
    plat::DrawSurface* dc = state.dc;
    const int offset = state.horizontalOffset;
    const plat::DrawFont font = Font(state);
    const unsigned format = DrawTextFormat(state.textFlags);
    const plat::DrawRect rect{state.left + offset, state.top, state.right + offset, state.bottom};
    // DT_CALCRECT overwrites the rectangle it is given, so a copy is measured and the original
    // stays for the fit count.
    plat::DrawRect measured = rect;
    dc->drawText(font, state.text, measured, format | plat::DT_CALCRECT);
    state.fitCount = dc->fitCount(font, state.text, dc->lpToDp(rect).width());
    m_metrics = dc->metrics(font);
    // State values are in the design area's terms, without the offset. Left in, it would be added
    // a second time when a later text is placed from lastRight.
    measured.left -= offset;
    measured.right -= offset;
    state.lastRect = measured;
    state.lastRight = measured.right;
    state.lastHeight = measured.height();
}

void CPrintPrimitives::DrawText(PrintState& state, double)
{
    // An empty text returns before anything is changed, so lastRect, lastRight and lastHeight
    // still describe the previous text.
    if (state.text.empty())
        return;
    plat::DrawSurface* dc = state.dc;
    const int offset = state.horizontalOffset;
    plat::DrawRect rect{state.left + offset, state.top, state.right + offset, state.bottom};
    // The offset lies on both sides of the design area: on a page 5100 units wide with offset 150,
    // texts end at 4950 at the latest, even if the right margin is set further out.
    rect.right = std::min(rect.right, state.pageWidth - offset); // the design area's right edge
    const plat::DrawFont font = Font(state);
    const unsigned format = DrawTextFormat(state.textFlags);
    // Right and bottom both 0 ask for a rectangle sized to the text; it must be known before the
    // box is drawn around it.
    if (state.right == 0 && state.bottom == 0)
        dc->drawText(font, state.text, rect, format | plat::DT_CALCRECT);
    plat::DrawRect measured = rect;

    // Background mode and text colour belong to the surface, not to the state, so they are
    // remembered here and put back after drawing.
    const plat::BkMode oldBk = dc->bkMode();
    const plat::Colour oldColour = dc->textColour();
    if (state.textFlags & PT_BOXED) {
        // Transparent, so that the text's background does not cover the brush of the box.
        if (state.fillFlags & (PF_LIGHTGREY | PF_DARKGREY | PF_BLACK))
            dc->setBkMode(plat::BkMode::Transparent);
        if (state.fillFlags & (PF_DARKGREY | PF_BLACK))
            dc->setTextColour(plat::kWhite);
        // The box is drawn with the surface's own pen: black, one pixel.
        dc->rectangle(rect, plat::Pen{}, BrushOf(state.fillFlags));
    }
    dc->drawText(font, state.text, rect, format);
    dc->setBkMode(oldBk);
    dc->setTextColour(oldColour);

    // Measures only, and records what the text itself occupies, which can be smaller than its box.
    dc->drawText(font, state.text, measured, format | plat::DT_CALCRECT);
    m_metrics = dc->metrics(font);
    measured.left -= offset;
    measured.right -= offset;
    state.lastRect = measured;
    state.lastRight = measured.right;
    state.lastHeight = measured.height();
}

void CPrintPrimitives::Line(PrintState& state, int penWidth)
{
    plat::PenStyle style = plat::PenStyle::Solid;
    if (state.lineStyle & PL_DASH)
        style = plat::PenStyle::Dash;
    else if (state.lineStyle & PL_DOT)
        style = plat::PenStyle::Dot;
    else if (state.lineStyle & PL_DASHDOT)
        style = plat::PenStyle::DashDot;
    else if (state.lineStyle & PL_DASHDOTDOT)
        style = plat::PenStyle::DashDotDot;
    // The pen takes the surface's text colour, so SetTextColor also colours lines and box
    // outlines.
    const int offset = state.horizontalOffset;
    state.dc->polyline({{state.left + offset, state.top}, {state.right + offset, state.bottom}},
                       {style, penWidth, state.dc->textColour()});
}

// Dash-dot styles have no case here and come out solid. A fill word of 0 gives a hollow brush, so
// only the outline is drawn.
void CPrintPrimitives::Box(PrintState& state, int penWidth)
{
    plat::PenStyle style = plat::PenStyle::Solid;
    if (state.lineStyle & PL_DASH)
        style = plat::PenStyle::Dash;
    else if (state.lineStyle & PL_DOT)
        style = plat::PenStyle::Dot;
    const int l = state.left + state.horizontalOffset;
    const int r = state.right + state.horizontalOffset;
    state.dc->polygon({{l, state.top}, {r, state.top}, {r, state.bottom}, {l, state.bottom}},
                      {style, penWidth, state.dc->textColour()}, BrushOf(state.fillFlags));
}

void CPrintPrimitives::FillRect(PrintState& state)
{
    const plat::Brush brush = BrushOf(state.fillFlags);
    // Without a fill flag the area keeps what is already drawn there.
    if (brush == plat::Brush::Hollow)
        return;
    const int offset = state.horizontalOffset;
    state.dc->fillRect({state.left + offset, state.top, state.right + offset, state.bottom}, brush);
}

// --- The page -----------------------------------------------------------------

CPrintLayout::CPrintLayout(int left, int top, int right, int bottom, plat::DrawSurface* dc, int mapMode)
{
    if (mapMode != 1 && mapMode != 8)
        mapMode = 1;
    const bool anisotropic = mapMode == 8;
    dc->setMapMode(anisotropic ? plat::MapMode::Anisotropic : plat::MapMode::Text);
    // Saved before the window and viewport are set, so that the destructor's restore undoes them.
    // The surface must outlive the page object, which keeps only the pointer.
    m_savedContext = dc->save();
    m_orientation = GetPrinterOrientation(dc);

    m_state.dc = dc;
    if (anisotropic) {
        dc->setWindowOrg(0, 0);
        // The page is 1000 by 1000 units whatever its real size; right and bottom serve as the
        // viewport's extents here, not as corner coordinates.
        dc->setWindowExt(1000, 1000);
        dc->setViewportOrg(left, top);
        dc->setViewportExt(right, bottom);
        m_state.pageWidth = 1000;
        m_state.pageHeight = 1000;
        m_state.left = 0;
        m_state.top = 0;
        m_state.right = 1000;
        m_state.bottom = 1000;
    } else {
        // Right and bottom serve as both margins and page size, which fits a rectangle starting at
        // 0, 0 as RunPrintJob and DrawPreviewPage supply it.
        m_state.pageWidth = right;
        m_state.pageHeight = bottom;
        m_state.left = left;
        m_state.top = top;
        m_state.right = right;
        m_state.bottom = bottom;
    }
    m_dpiX = dc->dpiX();
    m_dpiY = dc->dpiY();
    // Needed before the offset is computed, since ToDeviceUnits divides by these sizes in the
    // anisotropic mode. A landscape page of 6600 units at 600 dpi is 11.0 inches wide; the 0.5
    // inch beyond 10.5 is 300 units, halved to an offset of 150. Landscape paper up to 10.9 inches
    // and portrait paper up to 8.0 get no offset.
    m_pageWidthInches = m_dpiX > 0 ? static_cast<double>(right) / m_dpiX : 0.0;
    m_pageHeightInches = m_dpiY > 0 ? static_cast<double>(bottom) / m_dpiY : 0.0;

    // The design area, centred across the page by the printer's orientation
    // (not by the page's shape).
    if (m_orientation == 2 && m_pageWidthInches > 10.9)
        m_state.horizontalOffset = ToDeviceUnits(m_pageWidthInches - 10.5, Axis::Across) / 2;
    else if (m_orientation != 2 && m_pageWidthInches > 8.0)
        m_state.horizontalOffset = ToDeviceUnits(m_pageWidthInches - 8.0, Axis::Across) / 2;
}

CPrintLayout::~CPrintLayout()
{
    m_regions.clear();
    m_state.dc->restore(m_savedContext);
}

// In text mode 1.5 inches at 600 dpi give 900. In the anisotropic mode a page 8.0 inches wide has
// 0.008 inch per unit, so 2.0 inches give 250.
int CPrintLayout::ToDeviceUnits(double value, Axis axis) const
{
    // Written as a negation so that NaN also gives 0.
    if (!(value > 0))
        return 0;
    const bool across = axis == Axis::Across;
    if (m_state.dc->mapMode() == plat::MapMode::Text)
        return TruncateToInt(value * (across ? m_dpiX : m_dpiY));
    const double inches = across ? m_pageWidthInches : m_pageHeightInches;
    const int units = across ? m_state.pageWidth : m_state.pageHeight;
    if (!(inches > 0) || units <= 0)
        return 0;
    return TruncateToInt(value / (inches / units));
}

// The inverse of ToDeviceUnits, except for what truncation took: 0.333 inch becomes 199 units at
// 600 dpi and comes back as about 0.3317.
double CPrintLayout::ToInches(int value, Axis axis) const
{
    if (value <= 0)
        return 0.0;
    const bool across = axis == Axis::Across;
    if (m_state.dc->mapMode() == plat::MapMode::Text) {
        const int dpi = across ? m_dpiX : m_dpiY;
        return dpi > 0 ? static_cast<double>(value) / dpi : 0.0;
    }
    const double inches = across ? m_pageWidthInches : m_pageHeightInches;
    const int units = across ? m_state.pageWidth : m_state.pageHeight;
    return units > 0 ? value * inches / units : 0.0;
}

// Converts in place: afterwards the doubles hold whole device units, so a second call on the same
// values would scale them again.
void CPrintLayout::ConvertPoint(double& row, double& column) const
{
    row = ToDeviceUnits(row, Axis::Down);
    column = ToDeviceUnits(column, Axis::Across);
}

void CPrintLayout::ConvertRect(double& top, double& left, double& bottom, double& right) const
{
    top = ToDeviceUnits(top, Axis::Down);
    bottom = ToDeviceUnits(bottom, Axis::Down);
    left = ToDeviceUnits(left, Axis::Across);
    right = ToDeviceUnits(right, Axis::Across);
}

double CPrintLayout::SetLineSpacing(double factor)
{
    const double old = m_lineSpacing;
    if (factor > 0)
        m_lineSpacing = factor;
    return old;
}

std::string CPrintLayout::SetFontFace(const char* face)
{
    // Copied before the change, so the caller can hand it back later to restore the face.
    std::string old = m_state.face;
    if (face)
        m_state.face = face;
    return old;
}

plat::Colour CPrintLayout::SetTextColor(plat::Colour colour)
{
    // Kept on the surface, so PopState does not bring the old colour back; the destructor's
    // restore does.
    return m_state.dc->setTextColour(colour);
}

int CPrintLayout::SetFontSize(int points)
{
    const int old = m_state.pointSize;
    // Unlike the other setters this one takes every value, 0 included, so it cannot be called just
    // to ask.
    m_state.pointSize = points;
    return old;
}

namespace {

// A margin: a value above 0 sets it, -1 puts it back at the page's edge,
// anything else only asks.
int SetBound(int& bound, int pageEdge, int value)
{
    // Values are not held to the page edge: 6000 on a page 4800 wide is stored as given.
    const int old = bound;
    if (value > 0)
        bound = value;
    else if (value == -1)
        bound = pageEdge;
    return old;
}

} // namespace

int CPrintLayout::SetRightMarginDev(int value)
{
    return SetBound(m_state.right, m_state.pageWidth, value);
}

int CPrintLayout::SetBottomMarginDev(int value)
{
    return SetBound(m_state.bottom, m_state.pageHeight, value);
}

// In inches the reset is -1.0 exactly; other values of 0 or less only ask.
double CPrintLayout::SetRightMargin(double value)
{
    const double old = ToInches(m_state.right, Axis::Across);
    // Assigned directly because a tiny value can truncate to 0, which SetRightMarginDev would
    // treat as a question and ignore.
    if (value > 0)
        m_state.right = ToDeviceUnits(value, Axis::Across);
    else if (value == -1.0)
        SetRightMarginDev(-1);
    return old;
}

double CPrintLayout::SetBottomMargin(double value)
{
    const double old = ToInches(m_state.bottom, Axis::Down);
    if (value > 0)
        m_state.bottom = ToDeviceUnits(value, Axis::Down);
    else if (value == -1.0)
        SetBottomMarginDev(-1);
    return old;
}

double CPrintLayout::GetNextColumn(int inInches, int plusWidest) const
{
    // Column 900 with a widest character of 60 gives 960, or 1.6 inches at 600 dpi. The width
    // comes from the font last drawn or measured.
    const int column = m_nextColumn + (plusWidest ? m_metrics.maxCharWidth : 0);
    return inInches ? ToInches(column, Axis::Across) : column;
}

void CPrintLayout::PushState()
{
    // Copies margins, font, flags and text; line spacing, next column and font metrics live
    // outside the state and are not saved.
    m_savedStates.push_back(m_state);
}

void CPrintLayout::PopState()
{
    if (m_savedStates.empty())
        return;
    // Moving is enough, since the saved entry is removed right after.
    m_state = std::move(m_savedStates.back());
    m_savedStates.pop_back();
}

int CPrintLayout::GetPrinterOrientation(const plat::DrawSurface* dc)
{
    // 0 means no printing surface; the constructor then centres the page by the portrait rule.
    if (!dc || !dc->isPrinting())
        return 0;
    return PrinterDefaults().Orientation();
}

// Changes the program's printer settings and leaves the surface alone. A page object already built
// keeps the orientation it read in its constructor, so a view calls this in OnPrepareDC, before
// ApplyPrinterOrientation reads the settings.
void CPrintLayout::SetPrinterOrientation(plat::DrawSurface*, int orientation)
{
    if (orientation == 1 || orientation == 2)
        PrinterDefaults().SetOrientation(orientation);
}

std::string CPrintLayout::GetPrinterName()
{
    return PrinterDefaults().PrinterName();
}
