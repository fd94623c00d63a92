#pragma once
// A drawing surface for the tests of every printout: it draws nothing and
// keeps a log of what it was asked to draw, in device units (with the
// drawing's text colour and background mode), so that a test compares texts,
// lines, boxes, fills and pictures with the positions a layout must give.
//
// Its font metrics are fixed and the same for every face and weight: in a
// font h pixels high (h = MulDiv(points, dpiY, 72), see fontHeight) every
// character is h / 2 pixels wide (whole pixels), a line is h high, the
// ascent 4h / 5 and the widest character h.
//
//     testsupport::RecordingSurface surface;           // 600 dpi, 8.0 x 11.0 in
//     {
//         CPrintLayout page(0, 0, surface.pageWidth(), surface.pageHeight(), &surface);
//         page.PrintEx(1.0, 0.5, 0x420, 12, "%s", "Title");
//     }
//     EXPECT_EQ(surface.texts().at(0).text, "Title");

#include "platform/drawsurface.h"

#include <QImage>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace testsupport {

class RecordingSurface : public plat::DrawSurface {
public:
    struct Options {
        int dpiX = 600;
        int dpiY = 600;
        int pageWidth = 4800; // 8.0 in at 600 dpi
        int pageHeight = 6600; // 11.0 in
        bool printing = true;
    };

    struct Text {
        std::string text;
        plat::DrawRect rect; // the rectangle DrawText was given
        unsigned format = 0; // DrawText format bits (plat::DT_...)
        plat::DrawFont font;
        plat::Colour colour = plat::kBlack;
        plat::BkMode bkMode = plat::BkMode::Opaque;
        plat::TextLayout layout; // the lines as drawn
        bool bold() const { return font.weight >= 700; }
    };
    struct Line {
        std::vector<QPoint> points;
        plat::Pen pen;
    };
    struct Polygon {
        std::vector<QPoint> points;
        plat::Pen pen;
        plat::Brush brush = plat::Brush::Hollow;
    };
    struct Rectangle {
        plat::DrawRect rect;
        plat::Pen pen;
        plat::Brush brush = plat::Brush::Hollow;
    };
    struct Fill {
        plat::DrawRect rect;
        plat::Brush brush = plat::Brush::Hollow;
    };
    struct Image {
        plat::DrawRect rect;
        QImage image;
    };
    using Op = std::variant<Text, Line, Polygon, Rectangle, Fill, Image>;

    RecordingSurface();
    explicit RecordingSurface(const Options& options);

    int dpiX() const override { return m_options.dpiX; }
    int dpiY() const override { return m_options.dpiY; }
    int pageWidth() const override { return m_options.pageWidth; }
    int pageHeight() const override { return m_options.pageHeight; }
    bool isPrinting() const override { return m_options.printing; }

    // Everything drawn, in order.
    const std::vector<Op>& ops() const { return m_ops; }
    std::vector<Text> texts() const { return only<Text>(); }
    std::vector<Line> lines() const { return only<Line>(); }
    std::vector<Polygon> polygons() const { return only<Polygon>(); }
    std::vector<Rectangle> rectangles() const { return only<Rectangle>(); }
    std::vector<Fill> fills() const { return only<Fill>(); }
    std::vector<Image> images() const { return only<Image>(); }
    void clear() { m_ops.clear(); }

    // The first text drawn with exactly these characters.
    std::optional<Text> findText(std::string_view text) const
    {
        for (const Text& t : texts())
            if (t.text == text)
                return t;
        return std::nullopt;
    }
    // Whether a solid straight line of that width runs from one point to the other.
    bool hasSolidLine(QPoint from, QPoint to, int width) const
    {
        for (const Line& l : lines())
            if (l.points.size() == 2 && l.points[0] == from && l.points[1] == to && l.pen.width == width &&
                l.pen.style == plat::PenStyle::Solid)
                return true;
        return false;
    }

    // How often a text was measured or drawn on the surface, also through a
    // surface that only measures with its metrics: the work a drawing took.
    int textLayouts() const { return m_textLayouts; }

    // The font height the engine asks for at a point size.
    int fontHeight(int points) const { return plat::mulDiv(points, m_options.dpiY, 72); }
    // The width of a text in a font of that height.
    static int textWidthAt(int fontHeight, std::string_view text)
    {
        return static_cast<int>(text.size()) * (fontHeight / 2);
    }

protected:
    const plat::FontMetrics& fontMetrics(const plat::DrawFont& font) override;
    void paintText(const plat::DrawFont& font, std::string_view text, const plat::TextLayout& layout,
                   const plat::DrawRect& rect, unsigned format) override;
    void paintPolyline(const std::vector<QPoint>& points, const plat::Pen& pen) override;
    void paintPolygon(const std::vector<QPoint>& points, const plat::Pen& pen, plat::Brush brush) override;
    void paintRectangle(const plat::DrawRect& rect, const plat::Pen& pen, plat::Brush brush) override;
    void paintFill(const plat::DrawRect& rect, plat::Brush brush) override;
    void paintImage(const plat::DrawRect& rect, const QImage& image) override;

private:
    template <typename T>
    std::vector<T> only() const
    {
        std::vector<T> out;
        for (const Op& op : m_ops) {
            if (const T* t = std::get_if<T>(&op))
                out.push_back(*t);
        }
        return out;
    }

    Options m_options;
    std::vector<Op> m_ops;
    int m_textLayouts = 0;
    std::deque<std::pair<int, plat::FontMetrics>> m_metrics; // references stay valid
};

// The texts of a drawing that leave their place: the visible ink of one
// (its characters less the blanks at either end, cut where the text is
// clipped; from cap height to baseline) crosses a rule that runs down beside
// it, runs into the ink of another text, or passes the page's edge. One line
// for each, naming the texts.
std::vector<std::string> textsOutOfPlace(const RecordingSurface& surface);

// The texts a drawing shows only in part: a line of one (its characters less
// the blanks at either end) reaches past the rectangle it is clipped to, so
// that the page loses what lies beyond. One line for each, naming the text.
std::vector<std::string> textsCutByTheirBox(const RecordingSurface& surface);

} // namespace testsupport
