#pragma once
// The drawing surface: our stand-in for a printer or preview device context.
// Printouts never draw on Qt directly; they draw through CPrintLayout on a
// DrawSurface, which is a QPainter over a QPrinter, a QPdfWriter or a QImage
// (PainterSurface below), or in tests a recording surface with fixed font
// metrics (tests/support/recordingsurface.h).
//
// Units: every position is in logical units. With MapMode::Text (the mode
// every printout uses) logical units are the device's pixels; with
// MapMode::Anisotropic the window and viewport set the scale. Font heights
// and the metrics of texts are always in device pixels.
//
// Texts are Windows-1252 bytes. DrawText lays them out by fixed rules, the
// same on every surface (see drawText), from the advance widths the surface
// reports for each of the 256 bytes.

#include <QImage>
#include <QPoint>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace plat {

// A colour as red + green * 256 + blue * 65536.
using Colour = std::uint32_t;
constexpr Colour kBlack = 0x000000;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour rgb(int red, int green, int blue)
{
    return static_cast<Colour>(red & 0xFF) | static_cast<Colour>(green & 0xFF) << 8 |
           static_cast<Colour>(blue & 0xFF) << 16;
}

struct DrawRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const DrawRect&) const = default;
};

enum class MapMode { Text = 1, Anisotropic = 8 };
enum class BkMode { Transparent = 1, Opaque = 2 };
enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot };
// The stock brushes; Hollow fills nothing.
enum class Brush { Hollow, Grey, LightGrey, DarkGrey, Black };
Colour brushColour(Brush brush);

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1; // logical units; 0 and 1 draw one device pixel
    Colour colour = kBlack;
    bool operator==(const Pen&) const = default;
};

struct DrawFont {
    std::string face;  // "Times New Roman" and "Arial" map to the Liberation faces
    int height = 0;    // character height (em) in device pixels
    int weight = 400;  // 700 is bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const DrawFont&) const = default;
};

struct FontMetrics {
    int height = 0; // ascent + descent: the height of one line
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    std::array<double, 256> advance{}; // width of each Windows-1252 byte
};

// DrawText format bits (the values of the Windows DT_ flags).
enum DrawTextFormat : unsigned {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
};

// One piece of a laid-out text: a line, or the part of a line between tabs.
struct TextSegment {
    int x = 0; // device pixels; y is the top of the line
    int y = 0;
    int width = 0;
    std::string text;
};

struct TextLayout {
    std::vector<TextSegment> segments;
    int lines = 0;
    int width = 0;  // of the widest line
    int bottom = 0; // below the last line
};

// The rules of DrawText, given the font's metrics and a rectangle in device
// pixels:
// - DT_SINGLELINE: one line, line breaks in the text are characters like any
//   other; DT_VCENTER then centres it vertically (without DT_SINGLELINE,
//   DT_VCENTER does nothing).
// - Otherwise CR, LF and CR LF break lines, and with DT_WORDBREAK a line
//   wider than the rectangle breaks at a blank only: the line ends before the
//   last blank that lies within the width, and the blanks at the break are
//   dropped. A word wider than the rectangle stands alone on its line and
//   runs past the right edge.
// - DT_CENTER or DT_RIGHT place each line in the rectangle's width.
// - DT_EXPANDTABS: tab stops every eight average character widths from the
//   rectangle's left edge.
// - Lines are one font height apart from the rectangle's top.
TextLayout layoutText(const FontMetrics& metrics, std::string_view text, const DrawRect& rect, unsigned format);

class DrawSurface {
public:
    virtual ~DrawSurface();

    // The device.
    virtual int dpiX() const = 0;
    virtual int dpiY() const = 0;
    virtual int pageWidth() const = 0; // the printable area, device pixels
    virtual int pageHeight() const = 0;
    virtual bool isPrinting() const = 0; // a printer or a print preview

    // Logical units.
    MapMode mapMode() const { return m_state.mapMode; }
    void setMapMode(MapMode mode) { m_state.mapMode = mode; }
    void setWindowOrg(int x, int y) { m_state.windowOrg = {x, y}; }
    void setWindowExt(int x, int y) { m_state.windowExt = {x, y}; }
    void setViewportOrg(int x, int y) { m_state.viewportOrg = {x, y}; }
    void setViewportExt(int x, int y) { m_state.viewportExt = {x, y}; }
    QPoint lpToDp(QPoint point) const;
    QPoint dpToLp(QPoint point) const;
    DrawRect lpToDp(const DrawRect& rect) const;
    DrawRect dpToLp(const DrawRect& rect) const;

    // Saved states: map mode, window and viewport, text colour and background
    // mode. save() returns the new level (1, 2, ...); restore(level) goes
    // back to the state that save() kept at that level and forgets it and
    // every later one; restore(-1) goes back one level.
    int save();
    bool restore(int level);

    Colour textColour() const { return m_state.textColour; }
    Colour setTextColour(Colour colour); // returns the previous colour
    BkMode bkMode() const { return m_state.bkMode; }
    BkMode setBkMode(BkMode mode); // returns the previous mode

    // Fonts and texts. A font's height and its metrics are in device pixels.
    const FontMetrics& metrics(const DrawFont& font) { return fontMetrics(font); }
    int textWidth(const DrawFont& font, std::string_view text);
    // How many characters from the start of the text fit into maxExtent pixels.
    int fitCount(const DrawFont& font, std::string_view text, int maxExtent);
    // Draws the text into the rectangle by the rules of layoutText. With
    // DT_CALCRECT it draws nothing and sets the rectangle to the text's:
    // right = left + width of the widest line, bottom below the last line.
    // Without DT_NOCLIP the drawing is clipped to the rectangle. In opaque
    // background mode each piece of text is drawn on white. Returns the
    // height of the text.
    int drawText(const DrawFont& font, std::string_view text, DrawRect& rect, unsigned format);

    // Shapes, in the text colour unless a pen says otherwise.
    void polyline(const std::vector<QPoint>& points, const Pen& pen);
    void polygon(const std::vector<QPoint>& points, const Pen& pen, Brush brush);
    // The outline covers left .. right - 1 and top .. bottom - 1.
    void rectangle(const DrawRect& rect, const Pen& pen, Brush brush);
    // Fills left .. right - 1, top .. bottom - 1: without the right and bottom edges.
    void fillRect(const DrawRect& rect, Brush brush);
    // The picture stretched into the rectangle, whatever its proportions.
    void stretchImage(const DrawRect& rect, const QImage& image);

protected:
    // Each surface keeps the metrics of the fonts it was asked for; the
    // reference stays valid until the surface is destroyed.
    virtual const FontMetrics& fontMetrics(const DrawFont& font) = 0;
    // The drawing itself, in device pixels.
    virtual void paintText(const DrawFont& font, std::string_view text, const TextLayout& layout,
                           const DrawRect& rect, unsigned format) = 0;
    virtual void paintPolyline(const std::vector<QPoint>& points, const Pen& pen) = 0;
    virtual void paintPolygon(const std::vector<QPoint>& points, const Pen& pen, Brush brush) = 0;
    virtual void paintRectangle(const DrawRect& rect, const Pen& pen, Brush brush) = 0;
    virtual void paintFill(const DrawRect& rect, Brush brush) = 0;
    virtual void paintImage(const DrawRect& rect, const QImage& image) = 0;

    // A pen's width in device pixels under the current mapping.
    int devicePenWidth(int logicalWidth) const;

private:
    struct State {
        MapMode mapMode = MapMode::Text;
        QPoint windowOrg{0, 0};
        QPoint windowExt{1, 1};
        QPoint viewportOrg{0, 0};
        QPoint viewportExt{1, 1};
        Colour textColour = kBlack;
        BkMode bkMode = BkMode::Opaque;
    };
    State m_state;
    std::vector<State> m_saved;
};

// A surface over a QPainter. The painter's coordinates are the device's
// pixels, with (0, 0) the top left corner of the printable area. A preview
// passes the printer's Device and scales the painter to its picture: fonts
// are sized in pixels and laid out from unhinted advances, so the page comes
// out as the printer would print it.
class PainterSurface : public DrawSurface {
public:
    struct Device {
        int dpiX = 0;
        int dpiY = 0;
        int pageWidth = 0;
        int pageHeight = 0;
        bool printing = true;
    };
    // The painter's own device: a QPrinter, a QPdfWriter or a QImage. Its
    // resolution and size become the surface's.
    explicit PainterSurface(QPainter& painter, bool printing = true);
    PainterSurface(QPainter& painter, const Device& device);
    ~PainterSurface() override;

    int dpiX() const override { return m_device.dpiX; }
    int dpiY() const override { return m_device.dpiY; }
    int pageWidth() const override { return m_device.pageWidth; }
    int pageHeight() const override { return m_device.pageHeight; }
    bool isPrinting() const override { return m_device.printing; }

protected:
    const FontMetrics& fontMetrics(const DrawFont& font) override;
    void paintText(const DrawFont& font, std::string_view text, const TextLayout& layout, const DrawRect& rect,
                   unsigned format) override;
    void paintPolyline(const std::vector<QPoint>& points, const Pen& pen) override;
    void paintPolygon(const std::vector<QPoint>& points, const Pen& pen, Brush brush) override;
    void paintRectangle(const DrawRect& rect, const Pen& pen, Brush brush) override;
    void paintFill(const DrawRect& rect, Brush brush) override;
    void paintImage(const DrawRect& rect, const QImage& image) override;

private:
    struct CachedFont;
    CachedFont& cached(const DrawFont& font);

    QPainter& m_painter;
    Device m_device;
    std::vector<std::unique_ptr<CachedFont>> m_fonts;
};

// The installed face that stands for a face name of the printouts:
// "Times New Roman", "Arial" and "Courier New" become their metric-compatible
// Liberation faces; other names stay as they are.
std::string installedFace(const std::string& face);

// MulDiv of Windows: a * b / c rounded half away from zero; -1 when c is 0.
int mulDiv(int a, int b, int c);

} // namespace plat
