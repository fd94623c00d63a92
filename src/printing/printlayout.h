#pragma once
// The page-layout engine: every printed or previewed page is drawn through
// one CPrintLayout object on a drawing surface (platform/drawsurface.h).
//
// Positions are in inches from the top left corner of the design area, the
// row (down) before the column (across); rectangles are top, left, bottom,
// right. The design area is 8.0 inches wide on portrait paper and 10.5 on
// landscape paper (by the printer settings, see printerdefaults.h), begins at
// the top of the printable area and is centred across it: the horizontal
// offset is added to every column drawn, while every value passed in or
// returned is in the design area's own terms. Conversions to device units
// truncate. Nearly every operation has a twin ending in Dev that takes
// device units.
//
// Flag words (see PrintText, PrintFill and PrintLine below): 0xFFFF as a text
// flag word, fill flag word or line style keeps the current one; a point size
// of 0 or less keeps the current size.
//
// What an operation leaves behind:
// - the settings (margins, spacing, face, size, text colour) stay for every
//   later operation of the page;
// - the texts printed at a row and column on the page (Print, PrintEx,
//   PrintContinue, the Provided twins, PrintRaw) leave their row, column,
//   text, flags and point size in the current state: PrintEx with bold and
//   14 pt makes a later Print bold and 14 pt;
// - every other drawing operation leaves the current state as it found it;
// - every text drawn sets the next column (GetNextColumn) and the metrics of
//   its font.
//
// A page object lives for one page. Its destructor deletes the regions made
// on it and restores the surface (also the text colour set through
// SetTextColor). The engine is used on the UI thread only.

#include "platform/drawsurface.h"
#include "platform/textfit.h"

#include <cstdarg>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__GNUC__) || defined(__clang__)
#define VELMORA_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VELMORA_PRINTF(fmt, args)
#endif

class CPrintLayout;
class CPrintRegion;
struct PrintTableLayout;

// The text flag word (default 0x420).
enum PrintText : int {
    PT_BOLD = 0x1,
    PT_ITALIC = 0x2,
    PT_UNDERLINE = 0x4,
    PT_STRIKEOUT = 0x8,
    PT_BOXED = 0x10,       // the text's rectangle is outlined and filled with the fill flags' brush first
    PT_PLAIN = 0x20,       // no effect; part of the default word
    PT_RIGHT = 0x40,       // right-aligned in its rectangle
    PT_CENTER = 0x80,      // centred in its rectangle; wins over PT_RIGHT
    PT_EXPANDTABS = 0x100,
    PT_SINGLELINE = 0x200, // without it the text wraps at blanks within its rectangle
    PT_NOCLIP = 0x400,     // without it the text is clipped to its rectangle
    PT_VCENTER = 0x800,    // vertically centred; only with PT_SINGLELINE
    PT_DEFAULT = 0x420,
};
// The fill flag word: the lowest bit set decides the brush; none is hollow.
enum PrintFill : int { PF_NONE = 0, PF_GREY = 0x1, PF_LIGHTGREY = 0x2, PF_DARKGREY = 0x4, PF_BLACK = 0x8 };
// The line style word: the first bit set in this order decides. Boxes are
// drawn dashed or dotted, but never dash-dot.
enum PrintLine : int { PL_SOLID = 0, PL_DASH = 0x2, PL_DOT = 0x1, PL_DASHDOT = 0x10, PL_DASHDOTDOT = 0x20 };
constexpr int kPrintKeep = 0xFFFF;
// A cell's text that is set smaller but never cut: a number, date, score,
// total or place (PrintInCell).
constexpr plat::FitKind kPrintValue = plat::FitKind::Value;

// The state every operation draws with; PushState/PopState save and restore
// copies of it.
struct PrintState {
    plat::DrawSurface* dc = nullptr;
    int left = 0;   // column of the text being drawn, or left edge of the shape
    int top = 0;    // row of the text being drawn, or top edge of the shape
    int right = 0;  // the right margin while texts are printed, the right edge of a shape
    int bottom = 0; // the bottom margin while texts are printed, the bottom edge of a shape
    int pointSize = 10;
    std::string text; // the text to draw, or the path of a bitmap file
    unsigned textFlags = PT_DEFAULT;
    unsigned fillFlags = 0;
    unsigned lineStyle = 0;
    std::string face = "Times New Roman";
    int pageWidth = 0; // device units
    int pageHeight = 0;
    int lastRight = 0;  // right edge of the last text drawn
    int lastHeight = 10;
    plat::DrawRect lastRect; // what the last text drawn or measured occupies
    int horizontalOffset = 0;
    int fitCount = 0; // characters of the last measured text that fit on one line
};

// The layer that measures and draws one state through the surface. Texts go
// into the state's rectangle (offset across by the state's horizontal
// offset); lines, boxes and fills use its corners.
class CPrintPrimitives {
public:
    explicit CPrintPrimitives(plat::FontMetrics& metrics)
        : m_metrics(metrics)
    {
    }
    void MeasureText(PrintState& state, double lineSpacing);
    void DrawText(PrintState& state, double lineSpacing);
    void Line(PrintState& state, int penWidth);
    void Box(PrintState& state, int penWidth);
    void FillRect(PrintState& state);

private:
    plat::DrawFont Font(const PrintState& state) const;
    plat::FontMetrics& m_metrics;
};

// A rectangular part of a page with its own origin, bounds and fill. Made
// only by CPrintLayout::CreateRegion(Dev), owned and deleted by the page.
class CPrintRegion {
public:
    int m_innerTop = 0;  // rows inside the region count from here (below the title once there is one)
    int m_innerLeft = 0; // columns inside the region count from here
    int m_top = 0;
    int m_left = 0;
    int m_right = 0;
    int m_bottom = 0;
    int m_fillFlags = 0;
    CPrintLayout* m_page = nullptr;

    // 1 when the rectangle lies on the page, 0 otherwise; fills the region.
    int Create(CPrintLayout* page, int top, int left, int right, int bottom, int fillFlags);
    // A title bar at the top of the region, single line and vertically
    // centred; boxed and filled with the fill flags when the text flags say
    // PT_BOXED. The inner top moves below it.
    void DrawTitle(std::string_view text, int pointSize, int textFlags, int fillFlags);
    void DrawBorder(int penWidth);
};

class CPrintLayout {
public:
    // The page's rectangle in device units (MM_TEXT, map mode 1), or the
    // viewport's origin and extents (MM_ANISOTROPIC, map mode 8: the page is
    // then 1000 by 1000 logical units). Any other map mode is taken as 1.
    CPrintLayout(int left, int top, int right, int bottom, plat::DrawSurface* dc, int mapMode = 1);
    ~CPrintLayout();
    CPrintLayout(const CPrintLayout&) = delete;
    CPrintLayout& operator=(const CPrintLayout&) = delete;

    enum class Axis { Across, Down };
    using TextProvider = std::function<std::string(int id)>;

    // --- Texts on the page. Each returns the next row: the bottom of the
    // rectangle the text occupies (its row plus the height of its lines,
    // wrapped between its column and the right margin unless single-line),
    // plus the extra line spacing. A text whose column lies right of the right
    // margin or whose row lies below the bottom margin is not drawn and gives
    // its own row back; an empty text gives the bottom of the previous text.
    // Formats are printf-style and are formatted once: what they produce is
    // printed as it stands.

    // The state's flags and point size.
    double Print(double row, double column, const char* format, ...) VELMORA_PRINTF(4, 5);
    int PrintDev(int row, int column, const char* format, ...) VELMORA_PRINTF(4, 5);
    // The given flags and point size, which stay in force. A text holding a
    // "~" is printed with its format codes: ~B bold, ~I italic, ~U underline
    // (each toggles), ~Pnn point size nn (~P00 the call's), ~F[face] a face
    // (~F[*] the face before the first ~F), ~n a new line below the tallest
    // run; "~~" and a tilde before any other character print nothing.
    double PrintEx(double row, double column, int flags, int pointSize, const char* format, ...)
        VELMORA_PRINTF(6, 7);
    // As PrintEx, but tildes print as they are.
    int PrintExDev(int row, int column, int flags, int pointSize, const char* format, ...) VELMORA_PRINTF(6, 7);
    // As PrintEx without format codes; the column receives the text's right edge.
    double PrintContinue(double row, double& column, int flags, int pointSize, const char* format, ...)
        VELMORA_PRINTF(6, 7);
    int PrintContinueDev(int row, int& column, int flags, int pointSize, const char* format, ...)
        VELMORA_PRINTF(6, 7);
    // The core of every text on the page: the text at the state's row and at
    // the column (-1: right after the last text); result in device units.
    int PrintRaw(std::string_view text, int column, int flags, int pointSize);

    // Drawings laid out from a table of inch positions, each position
    // snapped first: a row summed from band heights or from a card's top
    // keeps the place the table gives it (3.1 + 1.6 is row 4.7, not a hair
    // above it, where the engine truncates).
    static double Snap(double inches);
    // The text as it stands: no format codes, no "%" or "~" taken up.
    double PrintAt(double row, double column, int flags, int pointSize, const std::string& text);
    // The text as PrintEx prints it, "~" codes taken up.
    double PrintExAt(double row, double column, int flags, int pointSize, const std::string& text);
    // A solid line.
    void RuleAt(double top, double left, double bottom, double right, int penWidth);

    // Texts of the provider (SetTextProvider); 0 without a provider.
    double PrintProvided(double row, double column, int id);
    int PrintProvidedDev(int row, int column, int id);
    double PrintProvidedEx(double row, double column, int flags, int pointSize, int id);
    int PrintProvidedExDev(int row, int column, int flags, int pointSize, int id);

    // A text in a rectangle, whose right and bottom replace the margins for
    // this text only; with right and bottom both 0 the rectangle is sized to
    // the text. The flags and size serve this text only. Nothing is drawn
    // when the left edge lies right of the right margin or the top below the
    // bottom margin.
    void PrintInRect(double top, double left, double bottom, double right, int flags, int pointSize,
                     std::string_view text);
    void PrintInRectDev(int top, int left, int bottom, int right, int flags, int pointSize, std::string_view text);
    // A text of one line in the cell from column `left` to `right` at `row`,
    // which leaves the cells beside and below it readable. A text that fits
    // prints as it stands; one that does not is fitted by the rule of every
    // printed text (platform/textfit.h): set smaller in whole points, on the
    // line's baseline, down to 6 pt; a value (a number, date, score, total,
    // place: FitKind::Value) is never cut, a name that 6 pt cannot hold is
    // cut with a visible "…". The positions are snapped as PrintAt's; the
    // flags and size serve this text only. Returns the row below its line
    // at the given size.
    double PrintInCell(double row, double left, double right, int flags, int pointSize, std::string_view text,
                       plat::FitKind kind = plat::FitKind::Name);
    // The same for a name followed by `end` (a number in brackets, a pass
    // number, a status), which always shows whole: a cut falls before it.
    // `endWhenCut` (a start number) shows after the mark only when the name
    // is cut, so that two names a cut would leave alike are told apart.
    double PrintInCell(double row, double left, double right, int flags, int pointSize, std::string_view text,
                       std::string_view end, std::string_view endWhenCut = {});
    // A text fitted to one line `width` device units wide by the same rule,
    // from `pointSize` (0 or less: the state's) down in whole points with
    // these flags; `field` gives its kind and end, `endWhenCut` is
    // PrintInCell's. A text that fits comes back as it stands.
    plat::FittedText FitLine(int flags, int pointSize, int width, std::string_view text, plat::TextField field,
                             std::string_view endWhenCut = {});
    // Draws fitted text into the state's rectangle with the state's flags,
    // at its size; the lines of a value broken over several stand one below
    // the other. The state keeps its flags and takes the size.
    void DrawFitted(PrintState& state, const plat::FittedText& fitted);
    // The width of a text on one line with these flags and size, in inches;
    // the page's state stays as it is.
    double TextWidth(int flags, int pointSize, std::string_view text);
    int TextWidthDev(int flags, int pointSize, std::string_view text);
    // The lines a text takes wrapped between the columns `left` and `right`.
    int LineCount(double left, double right, int flags, int pointSize, std::string_view text);
    void PrintProvidedInRect(double top, double left, double bottom, double right, int flags, int pointSize, int id);
    void PrintProvidedInRectDev(int top, int left, int bottom, int right, int flags, int pointSize, int id);

    // --- Settings. Each returns the previous value.
    double SetLineSpacing(double factor);             // > 0 sets
    std::string SetFontFace(const char* face);        // null only asks
    plat::Colour SetTextColor(plat::Colour colour);   // on the surface: survives Push/PopState
    int SetFontSize(int points);
    int SetRightMarginDev(int value);   // > 0 sets, -1 resets to the page width, else asks
    int SetBottomMarginDev(int value);  // > 0 sets, -1 resets to the page height, else asks
    double SetRightMargin(double value);  // inches; > 0 sets, exactly -1.0 resets, else asks
    double SetBottomMargin(double value);
    // The right edge of the last text drawn, plus the widest character of its
    // font when plusWidest is not 0; in inches when inInches is not 0.
    double GetNextColumn(int inInches, int plusWidest) const;
    void SetTextProvider(TextProvider provider) { m_provider = std::move(provider); }

    void PushState();
    void PopState(); // nothing on an empty stack

    int ToDeviceUnits(double value, Axis axis) const; // 0 or less gives 0
    double ToInches(int value, Axis axis) const;      // 0 or less gives 0.0
    void ConvertPoint(double& row, double& column) const;
    void ConvertRect(double& top, double& left, double& bottom, double& right) const;

    // --- Printer settings of the program (printerdefaults.h).
    // 0 when the surface does not print, else 1 portrait or 2 landscape.
    static int GetPrinterOrientation(const plat::DrawSurface* dc);
    // 1 or 2 becomes the orientation of later pages and print jobs; other values do nothing.
    static void SetPrinterOrientation(plat::DrawSurface* dc, int orientation);
    static std::string GetPrinterName();

    // --- Lines and boxes, not limited by the margins. Pen widths are in
    // device units; lines and outlines are drawn in the text colour.
    void Line(double top, double left, double bottom, double right, int penWidth, int lineStyle);
    void LineDev(int top, int left, int bottom, int right, int penWidth, int lineStyle);
    void Box(double top, double left, double bottom, double right, int penWidth, int fillFlags, int lineStyle);
    void BoxDev(int top, int left, int bottom, int right, int penWidth, int fillFlags, int lineStyle);

    // A check box as high and wide as the point size. Mode 1: the caption
    // first, the box one widest character after it; otherwise the box first,
    // the caption two box widths to the right. Checked: a cross with fill 0,
    // else the box filled with the fill flags. The caption prints as it stands.
    void PrintCheckBox(std::string_view caption, int checked, double row, double column, int pointSize, int mode,
                       int penWidth, int fillFlags, int textFlags);
    void PrintCheckBoxDev(std::string_view caption, int checked, int row, int column, int pointSize, int mode,
                          int penWidth, int fillFlags, int textFlags);

    // --- Regions: null when the rectangle does not lie on the page; cut off
    // at the margins; filled at once. Owned by the page.
    CPrintRegion* CreateRegion(double top, double left, double bottom, double right, int fillFlags);
    CPrintRegion* CreateRegionDev(int top, int left, int bottom, int right, int fillFlags);

    // Inside a region, rows and columns count from its inner top and left; the
    // region's edges bound the texts; on a fill other than 0 everything is
    // drawn transparently, and white on a fill above 2. Rows returned count
    // from the inner top.
    double PrintInRegion(CPrintRegion* region, double row, double column, int flags, int pointSize,
                         const char* format, ...) VELMORA_PRINTF(7, 8);
    int PrintInRegionDev(CPrintRegion* region, int row, int column, int flags, int pointSize, const char* format,
                         ...) VELMORA_PRINTF(7, 8);
    double PrintProvidedInRegion(CPrintRegion* region, double row, double column, int flags, int pointSize, int id);
    int PrintProvidedInRegionDev(CPrintRegion* region, int row, int column, int flags, int pointSize, int id);
    void PrintInRectInRegion(CPrintRegion* region, double top, double left, double bottom, double right, int flags,
                             int pointSize, std::string_view text);
    void PrintInRectInRegionDev(CPrintRegion* region, int top, int left, int bottom, int right, int flags,
                                int pointSize, std::string_view text);
    void PrintProvidedInRectInRegion(CPrintRegion* region, double top, double left, double bottom, double right,
                                     int flags, int pointSize, int id);
    void PrintProvidedInRectInRegionDev(CPrintRegion* region, int top, int left, int bottom, int right, int flags,
                                        int pointSize, int id);
    void LineInRegion(CPrintRegion* region, double top, double left, double bottom, double right, int penWidth,
                      int lineStyle);
    void LineInRegionDev(CPrintRegion* region, int top, int left, int bottom, int right, int penWidth, int lineStyle);
    void BoxInRegion(CPrintRegion* region, double top, double left, double bottom, double right, int penWidth,
                     int fillFlags, int lineStyle);
    void BoxInRegionDev(CPrintRegion* region, int top, int left, int bottom, int right, int penWidth, int fillFlags,
                        int lineStyle);
    void PrintCheckBoxInRegion(CPrintRegion* region, std::string_view caption, int checked, double row, double column,
                               int pointSize, int mode, int penWidth, int fillFlags, int textFlags);
    void PrintCheckBoxInRegionDev(CPrintRegion* region, std::string_view caption, int checked, int row, int column,
                                  int pointSize, int mode, int penWidth, int fillFlags, int textFlags);
    // The next column measured from the region's left edge.
    double GetNextColumnInRegion(const CPrintRegion* region, int inInches, int plusWidest) const;

    // --- Tables (printtable.h): PrintTable draws the frame and writes the
    // table's bottom back; PrintTableCell prints one cell's text (row and
    // column from 0; a point size below 1 takes the table's). A heading or
    // a cell's line too long for its column is fitted as PrintInCell fits
    // it, a heading and PrintTableCell's text as a name; a column without
    // width shows nothing.
    void PrintTable(PrintTableLayout& table);
    void PrintTableCell(PrintTableLayout& table, int row, int column, int pointSize, int flags, const char* format,
                        ...) VELMORA_PRINTF(7, 8);
    // The text as it stands, of its kind; `endWhenCut` as for PrintInCell.
    void PrintTableCellText(PrintTableLayout& table, int row, int column, int pointSize, int flags,
                            std::string_view text, plat::FitKind kind = plat::FitKind::Name,
                            std::string_view endWhenCut = {});

    // --- A Windows bitmap file stretched into the rectangle. A file that
    // cannot be read, or whose header does not agree with itself, draws
    // nothing; pixel rows cut short at the file's end are drawn black.
    void PrintBitmap(double top, double left, double bottom, double right, const std::string& path);
    void PrintBitmapDev(int top, int left, int bottom, int right, const std::string& path);

    // What the page is made of; for the engine's own parts and for tests.
    PrintState& State() { return m_state; }
    const PrintState& State() const { return m_state; }
    int DpiX() const { return m_dpiX; }
    int DpiY() const { return m_dpiY; }
    int Orientation() const { return m_orientation; }
    const plat::FontMetrics& TextMetrics() const { return m_metrics; }
    CPrintPrimitives& Primitives() { return m_primitives; }
    double LineSpacing() const { return m_lineSpacing; }
    void SetNextColumn(int column) { m_nextColumn = column; }

private:
    friend class CPrintRegion;

    double PrintFormatted(double row, double column, int flags, int pointSize, std::string text);
    double PrintFormattedInRegion(CPrintRegion* region, double row, double column, int flags, int pointSize,
                                  std::string text);
    void WrapFormattedText(double row, double column, int flags, int pointSize, std::string& text,
                           const CPrintRegion* region);
    int ExtraSpacing() const;
    int PrintAtRowDev(int row, int column, int flags, int pointSize, const std::string& text);
    double ContinueText(double row, double& column, int flags, int pointSize, const std::string& text);
    double RegionTextInches(CPrintRegion* region, double row, double column, int flags, int pointSize,
                            const std::string& text);
    double RunFormattedText(CPrintRegion* region, double row, double column, int flags, int pointSize,
                            std::string text);
    // `flags`, or the state's text flags for kPrintKeep.
    int KeptFlags(int flags) const;
    // The text, flags and point size a text is drawn or measured with
    // (kPrintKeep and a size of 0 or less keep the state's).
    void TakeText(std::string_view text, int flags, int pointSize);
    // The rectangle a text takes on one line at the state's row and column.
    plat::DrawRect MeasureLine(int flags, int pointSize, std::string_view text);
    // The rectangle a text takes from the state's row and column, wrapped
    // at `right` unless the flags say single line; `ascentOut` receives its
    // font's ascent.
    plat::DrawRect Measure(int right, int flags, int pointSize, std::string_view text, int* ascentOut = nullptr);
    double FitInCell(double row, double left, double right, int flags, int pointSize, std::string_view text,
                     plat::TextField field, std::string_view endWhenCut);
    // FitLine for a text known not to fit at `size`, with the flags resolved.
    plat::FittedText FitTooWide(int useFlags, int size, int width, std::string_view text, plat::TextField field,
                                std::string_view endWhenCut);
    void PrintInRectState(const CPrintRegion* region, int top, int left, int bottom, int right, int flags,
                          int pointSize, std::string_view text);
    void SetStateRect(int top, int left, int bottom, int right);
    void DrawShape(const CPrintRegion* region, int top, int left, int bottom, int right, int penWidth, int fillFlags,
                   int lineStyle, bool box);
    int PrintInRegionText(CPrintRegion* region, int row, int column, int flags, int pointSize,
                          const std::string& text);
    void OffsetAndLimit(const CPrintRegion* region, int& top, int& left, int& bottom, int& right) const;
    int PrintBitmapFile(PrintState& state);

    // The colours of drawing on a region's fill; Restore sets them back.
    struct RegionColours {
        plat::DrawSurface* dc;
        plat::BkMode bk;
        plat::Colour colour;
        void Restore() const;
    };
    RegionColours ApplyRegionColours(const CPrintRegion* region) const;

    plat::FontMetrics m_metrics;
    CPrintPrimitives m_primitives{m_metrics};
    PrintState m_state;
    std::vector<PrintState> m_savedStates;
    int m_dpiX = 0;
    int m_dpiY = 0;
    int m_nextColumn = 0;
    int m_orientation = 0;
    TextProvider m_provider;
    double m_lineSpacing = 1.0;
    double m_pageWidthInches = 0;
    double m_pageHeightInches = 0;
    std::vector<std::unique_ptr<CPrintRegion>> m_regions;
    int m_savedContext = 0;
};

// printf-style formatting into a string of any length.
std::string FormatPrintText(const char* format, va_list args);
// A double truncated towards zero, held within the range of int.
int TruncateToInt(double value);
