// Texts on the page: the row-and-column operations, texts in rectangles, and
// the format codes of PrintEx.
#include "printing/formatargs.h"
#include "printing/printlayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>


// Prints one text at m_state.top, which the caller sets first, and returns the bottom of what was
// drawn. Flags and point size go into m_state without a PushState, so they stay in force for later
// calls that pass kPrintKeep or size 0. A start beyond the right or bottom bound draws nothing and
// returns the row unchanged.
int CPrintLayout::PrintRaw(std::string_view text, int column, int flags, int pointSize)
{
    const int right = SetRightMarginDev(0);
    const int bottom = SetBottomMarginDev(0);
    if (column > right || m_state.top > bottom)
        return m_state.top;
    TakeText(text, flags, pointSize);
    // Column -1 is a marker, not a position: the text goes on at the right edge of the text before
    // it.
    m_state.left = column == -1 ? m_state.lastRight : column;
    m_primitives.DrawText(m_state, m_lineSpacing);
    m_nextColumn = m_state.lastRight;
    return m_state.lastRect.bottom;
}

// The part of the line spacing beyond one line, for the size now in m_state. At 10 points, spacing
// 1.5 and 600 dpi the size is 83 units, and 83 * 0.5 = 41.5 is truncated to 41. Spacing of 1.0 or
// less adds nothing, so rows do not move up.
int CPrintLayout::ExtraSpacing() const
{
    if (!(m_lineSpacing > 1.0))
        return 0;
    return TruncateToInt(ToDeviceUnits(m_state.pointSize / 72.0, Axis::Down) * (m_lineSpacing - 1.0));
}

// Returns the row below the text in device units. ExtraSpacing has to come after PrintRaw, which
// may have put a new point size into m_state.
int CPrintLayout::PrintAtRowDev(int row, int column, int flags, int pointSize, const std::string& text)
{
    m_state.top = row;
    const int next = PrintRaw(text, column, flags, pointSize);
    return next + ExtraSpacing();
}

double CPrintLayout::Print(double row, double column, const char* format, ...)
{
    PRINT_FORMAT_ARGS(text, format);
    ConvertPoint(row, column);
    return ToInches(PrintAtRowDev(static_cast<int>(row), static_cast<int>(column), kPrintKeep, 0, text), Axis::Down);
}

int CPrintLayout::PrintDev(int row, int column, const char* format, ...)
{
    PRINT_FORMAT_ARGS(text, format);
    return PrintAtRowDev(row, column, kPrintKeep, 0, text);
}

// A '~' in the finished text, whether from the format or from an argument, sends it to
// PrintFormatted. That happens before ConvertPoint, because PrintFormatted takes its row and
// column in inches.
double CPrintLayout::PrintEx(double row, double column, int flags, int pointSize, const char* format, ...)
{
    PRINT_FORMAT_ARGS(text, format);
    if (text.find('~') != std::string::npos)
        return PrintFormatted(row, column, flags, pointSize, std::move(text));
    ConvertPoint(row, column);
    return ToInches(PrintAtRowDev(static_cast<int>(row), static_cast<int>(column), flags, pointSize, text),
                    Axis::Down);
}

// Rounds to a millionth of an inch, so that a position added up from parts is not truncated one
// device unit short. Eight times 0.1 adds up to 0.7999999999999999, which at 100 dpi would
// truncate to 79; snapped to 0.8 it gives 80.
double CPrintLayout::Snap(double inches)
{
    return std::round(inches * 1e6) / 1e6;
}

double CPrintLayout::PrintAt(double row, double column, int flags, int pointSize, const std::string& text)
{
    double r = Snap(row);
    double c = Snap(column);
    ConvertPoint(r, c);
    return ToInches(PrintAtRowDev(static_cast<int>(r), static_cast<int>(c), flags, pointSize, text), Axis::Down);
}

// Goes through PrintEx, so '~' codes work here, unlike in PrintAt. The "%s" keeps a percent sign
// in the text from being read as a conversion.
double CPrintLayout::PrintExAt(double row, double column, int flags, int pointSize, const std::string& text)
{
    return PrintEx(Snap(row), Snap(column), flags, pointSize, "%s", text.c_str());
}

void CPrintLayout::RuleAt(double top, double left, double bottom, double right, int penWidth)
{
    Line(Snap(top), Snap(left), Snap(bottom), Snap(right), penWidth, PL_SOLID);
}

int CPrintLayout::PrintExDev(int row, int column, int flags, int pointSize, const char* format, ...)
{
    PRINT_FORMAT_ARGS(text, format);
    return PrintAtRowDev(row, column, flags, pointSize, text);
}

// Prints one piece and moves column, in inches, to where the next piece of the line starts. The
// conversion works on copies, so the caller's column does not pass through device units.
double CPrintLayout::ContinueText(double row, double& column, int flags, int pointSize, const std::string& text)
{
    double r = row;
    double c = column;
    ConvertPoint(r, c);
    const int next = PrintAtRowDev(static_cast<int>(r), static_cast<int>(c), flags, pointSize, text);
    column = GetNextColumn(1, 0);
    return ToInches(next, Axis::Down);
}

double CPrintLayout::PrintContinue(double row, double& column, int flags, int pointSize, const char* format, ...)
{
    PRINT_FORMAT_ARGS(text, format);
    return ContinueText(row, column, flags, pointSize, text);
}

int CPrintLayout::PrintContinueDev(int row, int& column, int flags, int pointSize, const char* format, ...)
{
    PRINT_FORMAT_ARGS(text, format);
    const int next = PrintAtRowDev(row, column, flags, pointSize, text);
    column = static_cast<int>(GetNextColumn(0, 0));
    return next;
}

// Without a provider nothing is printed and the result is 0, not the row passed in, so it is no
// row to go on from.
double CPrintLayout::PrintProvided(double row, double column, int id)
{
    if (!m_provider)
        return 0.0;
    const std::string text = m_provider(id);
    ConvertPoint(row, column);
    return ToInches(PrintAtRowDev(static_cast<int>(row), static_cast<int>(column), kPrintKeep, 0, text), Axis::Down);
}

int CPrintLayout::PrintProvidedDev(int row, int column, int id)
{
    if (!m_provider)
        return 0;
    return PrintAtRowDev(row, column, kPrintKeep, 0, m_provider(id));
}

double CPrintLayout::PrintProvidedEx(double row, double column, int flags, int pointSize, int id)
{
    if (!m_provider)
        return 0.0;
    const std::string text = m_provider(id);
    ConvertPoint(row, column);
    return ToInches(PrintAtRowDev(static_cast<int>(row), static_cast<int>(column), flags, pointSize, text),
                    Axis::Down);
}

int CPrintLayout::PrintProvidedExDev(int row, int column, int flags, int pointSize, int id)
{
    if (!m_provider)
        return 0;
    return PrintAtRowDev(row, column, flags, pointSize, m_provider(id));
}

// Has to run before single bits are set or cleared: combined with the marker itself, a bit would
// be lost or would turn the marker into a meaningless flag word.
int CPrintLayout::KeptFlags(int flags) const
{
    return flags == kPrintKeep ? static_cast<int>(m_state.textFlags) : flags;
}

// A size of 0 or less and kPrintKeep leave the present values. Callers that must not pass their
// choice on to later texts wrap the call in PushState and PopState.
void CPrintLayout::TakeText(std::string_view text, int flags, int pointSize)
{
    m_state.text = text;
    if (pointSize > 0)
        m_state.pointSize = pointSize;
    if (flags != kPrintKeep)
        m_state.textFlags = static_cast<unsigned>(flags);
}

// A text in a rectangle of the page, or of a region (offset, held inside it
// and coloured for its fill). The page's next column follows the text.
void CPrintLayout::PrintInRectState(const CPrintRegion* region, int top, int left, int bottom, int right, int flags,
                                    int pointSize, std::string_view text)
{
    PushState();
    TakeText(text, flags, pointSize);
    if (region)
        OffsetAndLimit(region, top, left, bottom, right);
    SetStateRect(top, left, bottom, right);
    const RegionColours colours = ApplyRegionColours(region);
    m_primitives.DrawText(m_state, m_lineSpacing);
    colours.Restore();
    // Read before PopState brings back the earlier state; m_nextColumn lies outside m_state and so
    // outlasts the pop.
    m_nextColumn = m_state.lastRight;
    PopState();
}

// Checks the top left corner alone: a rectangle starting beyond the right or bottom bound is
// skipped, and the next column then stays as it was.
void CPrintLayout::PrintInRect(double top, double left, double bottom, double right, int flags, int pointSize,
                               std::string_view text)
{
    if (left > SetRightMargin(0) || top > SetBottomMargin(0))
        return;
    PrintInRectState(nullptr, ToDeviceUnits(top, Axis::Down), ToDeviceUnits(left, Axis::Across),
                     ToDeviceUnits(bottom, Axis::Down), ToDeviceUnits(right, Axis::Across), flags, pointSize, text);
}

void CPrintLayout::PrintInRectDev(int top, int left, int bottom, int right, int flags, int pointSize,
                                  std::string_view text)
{
    if (left > SetRightMarginDev(0) || top > SetBottomMarginDev(0))
        return;
    PrintInRectState(nullptr, top, left, bottom, right, flags, pointSize, text);
}

// Lays the text out from the left and top in m_state to the given right bound, without drawing.
// The font metrics are saved and put back apart from the pushed state, so that measuring in
// another size does not change them for later code. ascentOut may be null.
plat::DrawRect CPrintLayout::Measure(int right, int flags, int pointSize, std::string_view text,
                                     int* ascentOut)
{
    const plat::FontMetrics metrics = m_metrics;
    PushState();
    TakeText(text, flags, pointSize);
    m_state.right = right;
    m_primitives.MeasureText(m_state, m_lineSpacing);
    const plat::DrawRect measured = m_state.lastRect;
    const int lineHeight = m_metrics.height;
    if (ascentOut)
        *ascentOut = m_metrics.ascent;
    PopState();
    m_metrics = metrics;
    // A text without a line still has the height of one.
    plat::DrawRect out = measured;
    out.bottom = std::max(out.bottom, out.top + lineHeight);
    return out;
}

plat::DrawRect CPrintLayout::MeasureLine(int flags, int pointSize, std::string_view text)
{
    const int single = KeptFlags(flags) | PT_SINGLELINE;
    return Measure(m_state.right, single, pointSize, text);
}

// Counts by height: 120 units at 40 a line are 3 lines. The outer PushState is there for
// m_state.left, which Measure takes as the left edge. An empty text counts as one line, and so
// does any text if the line height is 0.
int CPrintLayout::LineCount(double left, double right, int flags, int pointSize, std::string_view text)
{
    PushState();
    m_state.left = ToDeviceUnits(Snap(left), Axis::Across);
    const plat::DrawRect lines = Measure(ToDeviceUnits(Snap(right), Axis::Across), flags, pointSize, text);
    const int lineHeight = MeasureLine(flags, pointSize, " ").height();
    PopState();
    return lineHeight > 0 ? std::max(1, lines.height() / lineHeight) : 1;
}

double CPrintLayout::TextWidth(int flags, int pointSize, std::string_view text)
{
    return ToInches(TextWidthDev(flags, pointSize, text), Axis::Across);
}

int CPrintLayout::TextWidthDev(int flags, int pointSize, std::string_view text)
{
    return MeasureLine(flags, pointSize, text).width();
}

double CPrintLayout::PrintInCell(double row, double left, double right, int flags, int pointSize,
                                 std::string_view text, plat::FitKind kind)
{
    plat::TextField field;
    field.kind = kind;
    return FitInCell(row, left, right, flags, pointSize, text, std::move(field), {});
}

double CPrintLayout::PrintInCell(double row, double left, double right, int flags, int pointSize,
                                 std::string_view text, std::string_view end, std::string_view endWhenCut)
{
    plat::TextField field;
    field.end = end;
    return FitInCell(row, left, right, flags, pointSize, text, std::move(field), endWhenCut);
}

// Tries the chosen size first and calls FitTooWide if the text is wider than the cell. The
// returned row is worked out from one line at the chosen size, so a text set smaller does not pull
// the next row up. A cell without width prints nothing but still gives that row.
double CPrintLayout::FitInCell(double row, double left, double right, int flags, int pointSize,
                               std::string_view text, plat::TextField field, std::string_view endWhenCut)
{
    // Taken out before the alignment bits are: kPrintKeep is no flag word.
    int useFlags = KeptFlags(flags) | PT_SINGLELINE;
    const int size = pointSize > 0 ? pointSize : m_state.pointSize;
    const int top = ToDeviceUnits(Snap(row), Axis::Down);
    const int from = ToDeviceUnits(Snap(left), Axis::Across);
    const int to = ToDeviceUnits(Snap(right), Axis::Across);
    const int bottom = ToDeviceUnits(Snap(row) + 0.5, Axis::Down);
    // One line at the chosen size: its height gives the row below.
    const std::string whole = std::string(text) + field.end;
    int chosenAscent = 0;
    const plat::DrawRect line = Measure(m_state.right, useFlags, size, whole, &chosenAscent);
    const int below = top + line.height() + ExtraSpacing();
    if (to <= from)
        return ToInches(below, Axis::Down);
    // A text that fits prints as it stands, its blanks where the layout put them.
    if (line.width() <= to - from) {
        PrintInRectDev(top, from, bottom, to, useFlags, size, whole);
        return ToInches(below, Axis::Down);
    }

    const plat::FittedText fitted = FitTooWide(useFlags, size, to - from, text, std::move(field), endWhenCut);

    // Set smaller, it keeps the baseline of the texts beside it.
    const int points = static_cast<int>(std::lround(fitted.size));
    int smallerAscent = 0;
    const int smallerHeight = Measure(m_state.right, useFlags, points, " ", &smallerAscent).height();
    // With an ascent of 30 at the chosen size and 24 at the smaller one, the line starts 6 units
    // lower. It does not start above the row.
    int lineTop = top + std::max(0, chosenAscent - smallerAscent);
    for (const std::string& part : fitted.lines) {
        // Only a value that no size holds on one line is broken over several.
        int lineFlags = useFlags;
        // A part still wider than the cell is printed from the left edge, since centring or right
        // alignment would push its beginning out of the cell.
        if (MeasureLine(useFlags, points, part).width() > to - from)
            lineFlags &= ~(PT_CENTER | PT_RIGHT);
        PrintInRectDev(lineTop, from, lineTop + (bottom - top), to, lineFlags, points, part);
        lineTop += smallerHeight;
    }
    return ToInches(below, Axis::Down);
}

plat::FittedText CPrintLayout::FitLine(int flags, int pointSize, int width, std::string_view text, plat::TextField field,
                                       std::string_view endWhenCut)
{
    const int useFlags = KeptFlags(flags) | PT_SINGLELINE;
    const int size = pointSize > 0 ? pointSize : m_state.pointSize;
    const std::string whole = std::string(text) + field.end;
    if (MeasureLine(useFlags, size, whole).width() <= width)
        return plat::FittedText{static_cast<double>(size), {whole}, false};
    return FitTooWide(useFlags, size, width, text, std::move(field), endWhenCut);
}

// Expects flags already resolved by KeptFlags and a size above 0 in place of "keep". Measuring
// rounds to whole points just as the drawing does; otherwise a line could be measured in one size
// and printed in another.
plat::FittedText CPrintLayout::FitTooWide(int useFlags, int size, int width, std::string_view text,
                                          plat::TextField field, std::string_view endWhenCut)
{
    auto measure = [this, useFlags](double points, std::string_view s) {
        return static_cast<double>(MeasureLine(useFlags, static_cast<int>(std::lround(points)), s).width());
    };
    field.width = width;
    field.size = size;
    field.minSize = 6;
    field.step = 1; // the layout's sizes are whole points
    plat::FittedText fitted = plat::FitText(text, field, measure);
    // The second pass runs for a text that was cut. With end ", 3" and endWhenCut "..." the new
    // ending is "..., 3". Its result is taken if it is cut as well; otherwise the first one
    // stands.
    if (fitted.cut && !endWhenCut.empty()) {
        // A cut with the number after it; a name whose own number such a cut
        // would drop keeps the cut that shows that number instead.
        field.end = std::string(endWhenCut) + field.end;
        if (plat::FittedText numbered = plat::FitText(text, field, measure); numbered.cut)
            fitted = std::move(numbered);
    }
    return fitted;
}

// Draws into the rectangle of state. The flags are put back at the end, but size, text and, with
// several lines, top and bottom stay changed, so a caller that still needs them has to save them.
void CPrintLayout::DrawFitted(PrintState& state, const plat::FittedText& fitted)
{
    state.pointSize = static_cast<int>(std::lround(fitted.size));
    if (fitted.lines.size() == 1) {
        state.text = fitted.lines.front();
        m_primitives.DrawText(state, m_lineSpacing);
        return;
    }
    // A value that no size holds on one line: its lines one below the
    // other, left-aligned, as a block where the line would stand; a box
    // drawn once around them all.
    const unsigned flags = state.textFlags;
    // The box is drawn around a blank in the whole rectangle. The line flags below leave PT_BOXED
    // out, or each line would get a box of its own.
    if (flags & PT_BOXED) {
        state.text = " ";
        m_primitives.DrawText(state, m_lineSpacing);
    }
    const int lineHeight = MeasureLine(static_cast<int>(flags), state.pointSize, " ").height();
    const int block = lineHeight * static_cast<int>(fitted.lines.size());
    const int bottom = state.bottom;
    int top = state.top;
    // Centred as a block: between 100 and 200, two lines of 30 start at (300 - 60) / 2 = 120. A
    // block of 120 would start at 90, above the rectangle, so it is held at 100.
    if ((flags & PT_VCENTER) && (flags & PT_SINGLELINE))
        top = std::max(state.top, (state.top + state.bottom - block) / 2);
    state.textFlags = (flags & ~(PT_BOXED | PT_CENTER | PT_RIGHT | PT_VCENTER)) | PT_SINGLELINE;
    for (const std::string& line : fitted.lines) {
        state.top = top;
        state.bottom = std::min(bottom, top + lineHeight);
        state.text = line;
        m_primitives.DrawText(state, m_lineSpacing);
        top += lineHeight;
    }
    state.textFlags = flags;
}

void CPrintLayout::PrintProvidedInRect(double top, double left, double bottom, double right, int flags, int pointSize,
                                       int id)
{
    if (m_provider)
        PrintInRect(top, left, bottom, right, flags, pointSize, m_provider(id));
}

void CPrintLayout::PrintProvidedInRectDev(int top, int left, int bottom, int right, int flags, int pointSize, int id)
{
    if (m_provider)
        PrintInRectDev(top, left, bottom, right, flags, pointSize, m_provider(id));
}

// --- Format codes -------------------------------------------------------------

double CPrintLayout::PrintFormatted(double row, double column, int flags, int pointSize, std::string text)
{
    return RunFormattedText(nullptr, row, column, flags, pointSize, std::move(text));
}

double CPrintLayout::PrintFormattedInRegion(CPrintRegion* region, double row, double column, int flags,
                                            int pointSize, std::string text)
{
    return RunFormattedText(region, row, column, flags, pointSize, std::move(text));
}

// The text is printed in runs between the codes, each from the right edge of
// the run before; the runs of one line share its row. On the page a run
// goes through PrintContinue, in a region through PrintInRegion.
double CPrintLayout::RunFormattedText(CPrintRegion* region, double row, double column, int flags, int pointSize,
                                      std::string text)
{
    // Wrapping adds further "~n" codes to the text, so the loop below treats wrapped and written
    // line ends alike.
    WrapFormattedText(row, column, flags, pointSize, text, region);

    // "Keep the flags" must not become every flag once centring is taken out.
    const int startFlags = KeptFlags(flags) & ~PT_CENTER;
    const int startPointSize = pointSize;
    int runFlags = startFlags;
    int runPointSize = pointSize;
    double runRow = row;
    double runColumn = column;
    // The lowest row reached so far: a tall run pushes the next line down even when a smaller run
    // follows it.
    double highest = row;
    std::string faceToReturnTo;
    bool faceRemembered = false;
    std::string run;

    // Returns the row below the piece and, as a side effect, moves runColumn to the piece's end,
    // which places the next run beside it.
    auto printRun = [&](const std::string& piece) {
        if (!region)
            return ContinueText(runRow, runColumn, runFlags, runPointSize, piece);
        const double next = RegionTextInches(region, runRow, runColumn, runFlags, runPointSize, piece);
        runColumn = GetNextColumnInRegion(region, 1, 0);
        return next;
    };

    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (text[i] != '~') {
            run += text[i++];
            continue;
        }
        // Text gathered before a code is printed first, because it belongs to the flags, size and
        // font before the change.
        if (!run.empty()) {
            const double next = printRun(run);
            if (next >= highest)
                highest = next;
            run.clear();
        } else if (i + 1 < n && (text[i + 1] == 'n' || text[i + 1] == 'N')) {
            // An empty line still takes a line's height; a taller run
            // before it on the same line keeps its height.
            const double next = printRun(" ");
            if (next >= highest)
                highest = next;
        }
        if (i + 1 >= n)
            break;
        const char code = text[i + 1];
        i += 2;
        switch (code) {
        case 'P':
        case 'p': {
            // Two characters are taken, digits or not: "~P14" sets 14 points and "~P08" sets 8.
            // "~P00" returns to the size the call was given.
            const std::string digits = text.substr(i, 2);
            const int size = std::atoi(digits.c_str());
            runPointSize = size != 0 ? size : startPointSize;
            i += digits.size();
            break;
        }
        case 'F':
        case 'f': {
            // The name stands in brackets, as in "~F[Arial]"; without a closing bracket the rest
            // of the text is taken as the name. "~F[*]" brings back the face in force before the
            // first change.
            if (i < n)
                ++i; // the "["
            const std::size_t close = text.find(']', i);
            const std::string face = text.substr(i, close == std::string::npos ? std::string::npos : close - i);
            i = close == std::string::npos ? n : close + 1;
            if (face == "*") {
                if (faceRemembered)
                    SetFontFace(faceToReturnTo.c_str());
            } else {
                std::string previous = SetFontFace(face.c_str());
                // Remembered once, or a second change would replace the page's own face with the
                // first change's.
                if (!faceRemembered) {
                    faceToReturnTo = std::move(previous);
                    faceRemembered = true;
                }
            }
            break;
        }
        case 'B':
        case 'b':
            // A toggle: "~B" turns bold on and the next one off, or the other way round if the
            // caller's flags are bold already. A line break does not reset it.
            runFlags ^= PT_BOLD;
            break;
        case 'I':
        case 'i':
            runFlags ^= PT_ITALIC;
            break;
        case 'U':
        case 'u':
            runFlags ^= PT_UNDERLINE;
            break;
        case 'N':
        case 'n':
            runRow = highest;
            runColumn = column;
            break;
        // An unknown code is swallowed with its tilde, so "~~" prints no tilde.
        default:
            break;
        }
    }
    const double result = run.empty() ? highest : printRun(run);
    // The face outlives this call, so one changed by the text has to be put back.
    if (faceRemembered)
        SetFontFace(faceToReturnTo.c_str());
    return result;
}

// Inserts "~n" where a line of the text is full: before the last blank (or
// tilde) before that point, so that the blank begins the next line. The
// width of a line is the number of characters of the whole text, in its
// starting font and size, that fit between the column and the right bound.
void CPrintLayout::WrapFormattedText(double row, double column, int flags, int pointSize, std::string& text,
                                     const CPrintRegion* region)
{
    std::string work;
    work.reserve(text.size() + text.size() / 16);
    // m_state is set up here just for measuring; row and column are copies, so the caller's inches
    // stay as they are.
    PushState();
    ConvertPoint(row, column);
    if (!region) {
        m_state.top = static_cast<int>(row);
        m_state.left = static_cast<int>(column);
    } else {
        m_state.top = static_cast<int>(row) + region->m_innerTop;
        m_state.left = static_cast<int>(column) + region->m_innerLeft;
        m_state.bottom = region->m_bottom;
        m_state.right = region->m_right;
    }
    TakeText(text, flags, pointSize);
    m_primitives.MeasureText(m_state, m_lineSpacing);
    const int fit = m_state.fitCount;

    int count = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        work += c;
        if (i == 0 || text[i - 1] != '~') {
            // Codes must not use up line width. A tilde and its letter are not counted, and the
            // characters that follow as part of the code are subtracted in advance: for "~P14" the
            // count drops by 2 at the P and rises by 2 at the digits.
            if (c != '~')
                ++count;
        } else if (c == 'n' || c == 'N') {
            count = 0;
        } else if (c == 'P' || c == 'p') {
            count -= 2;
        } else if (c == 'F' || c == 'f') {
            const std::size_t close = i + 2 <= n ? text.find(']', i + 2) : std::string::npos;
            // From the opening to the closing bracket, both included: "[Arial]" is 7 characters.
            const std::size_t length = close == std::string::npos ? n - (i + 1) : close - i;
            count -= static_cast<int>(length);
        }
        if (count + 1 == fit) {
            std::size_t at = work.size();
            bool found = false;
            // When nothing is found, at has wrapped round below zero, so found has to tell whether
            // there is a place.
            while (at-- > 0) {
                if (work[at] == ' ' || work[at] == '~') {
                    found = true;
                    break;
                }
            }
            work.insert(found ? at : 0, "~n");
            count = 0;
        }
    }
    text = std::move(work);
    PopState();
}
