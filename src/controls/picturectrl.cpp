/*
 * Shows a bitmap in a frame, placed by arithmetic that is kept apart from the widget. The setters
 * store mode, alignment, zoom, offsets or source rectangle and call relayout, which passes them
 * with the client size through ComputeLayout and keeps the resulting rectangle, tile origin and
 * zoom. paintEvent only draws from these stored results, so a change to any input of the layout
 * must be followed by relayout. Positions are relative to contentsRect, inside the frame.
 */
#include "controls/picturectrl.h"

#include "controls/bmpfile.h"
#include "controls/controlid.h"
#include "controls/resourceimages.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <algorithm>

namespace {

// Places a length `size` within `space`: 50 in 200 gives 75 for centre and 150 for end. A picture
// larger than the space gets a negative offset, 300 in 100 giving -100 for centre, so that its
// middle shows. Value 0, which SetAlign lets through, falls to the default and acts as AlignStart.
int alignedOffset(int align, int explicitOffset, int space, int size)
{
    switch (align) {
    case CPictureCtrl::AlignOffset:
        return explicitOffset;
    case CPictureCtrl::AlignCentre:
        return (space - size) / 2;
    case CPictureCtrl::AlignEnd:
        return space - size;
    default:
        return 0;
    }
}

// The first tile at or left of (above) the client's edge, in step with `at`.
int wrapBack(int at, int step)
{
    if (step <= 0)
        return at;
    // C++ keeps the sign of the dividend: 75 in steps of 50 leaves 25 and becomes -25, while -30
    // stays -30. Either way the result lies above -step and at most at 0.
    at %= step;
    return at > 0 ? at - step : at;
}

} // namespace

CPictureCtrl::CPictureCtrl(QWidget* parent)
    : QFrame(parent)
    , m_background(palette().color(QPalette::Window))
{
}

CPictureCtrl::~CPictureCtrl() = default;

bool CPictureCtrl::CreateFromStatic(QWidget* placeholder)
{
    if (!placeholder || !placeholder->parentWidget())
        return false;
    QWidget* parent = placeholder->parentWidget();

    // Everything wanted from the placeholder is read before it is deleted below.
    QImage taken;
    if (auto* label = qobject_cast<QLabel*>(placeholder)) {
        const QPixmap pixmap = label->pixmap();
        if (!pixmap.isNull()) {
            taken = pixmap.toImage();
            label->clear();
        }
    }
    if (auto* frame = qobject_cast<QFrame*>(placeholder)) {
        setFrameStyle(frame->frameStyle());
        setLineWidth(frame->lineWidth());
        setMidLineWidth(frame->midLineWidth());
    }
    const QRect geometry = placeholder->geometry();
    // isHidden tells whether the control itself was hidden; isVisible would also be false for a
    // shown control in a dialog not yet on screen.
    const bool hidden = placeholder->isHidden();
    SetDlgCtrlID(this, GetDlgCtrlID(placeholder));
    setObjectName(placeholder->objectName());

    setParent(parent);
    setGeometry(geometry);
    // replaceWidget hands the old layout item to the caller, who must delete it; it is null when
    // the placeholder was not in the layout, and deleting null does nothing.
    if (QLayout* layout = parent->layout())
        delete layout->replaceWidget(placeholder, this);
    // stackUnder needs both widgets under the same parent and the placeholder still alive, so it
    // stands between setParent and delete.
    stackUnder(placeholder);
    delete placeholder;
    // setParent hides a widget, so visibility is restored last.
    setVisible(!hidden);

    if (!taken.isNull()) {
        SetBitmap(taken);
        SetMode(ModeFitInside);
    }
    // Qt holds back the resize event of a hidden widget, and a new frame changes the contents
    // rectangle; this brings the placement up to date at once.
    relayout();
    return true;
}

void CPictureCtrl::Create(const QRect& rect, QWidget* parent, int id)
{
    setParent(parent);
    setGeometry(rect);
    SetDlgCtrlID(this, id);
    show();
    relayout();
}

void CPictureCtrl::SetBitmap(const QImage& bitmap)
{
    // Copies that share their pixels have the same key, and null images share one as well.
    // Returning here keeps a source rectangle set earlier, whereas a new bitmap resets it to the
    // whole picture.
    if (bitmap.cacheKey() == m_bitmap.cacheKey())
        return;
    m_bitmap = bitmap;
    m_source = bitmap.isNull() ? QRect() : bitmap.rect();
    relayout();
}

bool CPictureCtrl::LoadBitmap(int resourceId)
{
    // A failed load gives a null image, which also takes away the picture shown before.
    SetBitmap(ResourceBitmap(resourceId));
    return !m_bitmap.isNull();
}

bool CPictureCtrl::LoadFromFile(const std::string& path)
{
    SetBitmap(LoadBmpFile(path));
    return !m_bitmap.isNull();
}

void CPictureCtrl::SetMode(int mode)
{
    if (mode < ModeZoom || mode > ModeTile)
        mode = ModeNatural;
    if (mode == m_mode)
        return;
    // The zoom factors stay: going from a fit mode to ModeZoom goes on with the factor last
    // fitted.
    m_mode = mode;
    relayout();
}

void CPictureCtrl::SetAlign(int horizontal, int vertical)
{
    // Each direction is judged by itself, so a value out of range in one does not stop a change in
    // the other.
    const bool h = horizontal >= 0 && horizontal <= 4 && horizontal != m_hAlign;
    const bool v = vertical >= 0 && vertical <= 4 && vertical != m_vAlign;
    if (!h && !v)
        return;
    if (h)
        m_hAlign = horizontal;
    if (v)
        m_vAlign = vertical;
    relayout();
}

void CPictureCtrl::SetZoom(double factor)
{
    SetZoom(factor, factor);
}

void CPictureCtrl::SetZoom(double horizontal, double vertical)
{
    m_zoomX = horizontal;
    m_zoomY = vertical;
    m_mode = ModeZoom;
    relayout();
}

void CPictureCtrl::SetOffset(int horizontal, int vertical)
{
    // Offsets count only under AlignOffset, so the alignment is switched along with them.
    m_offsetX = horizontal;
    m_offsetY = vertical;
    m_hAlign = AlignOffset;
    m_vAlign = AlignOffset;
    relayout();
}

void CPictureCtrl::SetHorizontalOffset(int offset)
{
    m_offsetX = offset;
    m_hAlign = AlignOffset;
    relayout();
}

void CPictureCtrl::SetVerticalOffset(int offset)
{
    m_offsetY = offset;
    m_vAlign = AlignOffset;
    relayout();
}

void CPictureCtrl::SetSourceRect(const QRect& rect)
{
    // Without a bitmap the cut leaves an empty rectangle, so the bitmap must be set first. A
    // rectangle given with negative width or height is turned round before the cut.
    m_source = rect.normalized().intersected(m_bitmap.rect());
    relayout();
}

void CPictureCtrl::SetBackground(const QBrush& brush)
{
    m_background = brush;
    update();
}

// Works from its input alone. With an empty source or client the rectangle stays empty, except in
// tile mode, and the zoom is returned as given. Example: a 400 x 200 source in a 200 x 200 client
// has fx 0.5 and fy 1.0; ModeFitInside takes the smaller and gives 200 x 100, ModeFill the larger
// and gives 400 x 200. Centred, the first lies at (0, 50), the second at (-100, 0).
CPictureCtrl::Layout CPictureCtrl::ComputeLayout(const LayoutInput& in)
{
    Layout out;
    out.zoomX = in.zoomX;
    out.zoomY = in.zoomY;
    const int cw = in.clientWidth;
    const int ch = in.clientHeight;
    if (cw > 0 && ch > 0 && !in.source.isEmpty()) {
        const int sw = in.source.width();
        const int sh = in.source.height();
        int dw = sw;
        int dh = sh;
        auto fit = [&](double f) {
            dw = static_cast<int>(sw * f);
            dh = static_cast<int>(sh * f);
            out.zoomX = out.zoomY = f;
        };
        const double fx = static_cast<double>(cw) / sw;
        const double fy = static_cast<double>(ch) / sh;
        switch (in.mode) {
        case ModeZoom:
            dw = static_cast<int>(sw * in.zoomX);
            dh = static_cast<int>(sh * in.zoomY);
            break;
        case ModeStretch:
            dw = cw;
            dh = ch;
            break;
        case ModeFitWidth:
            fit(fx);
            break;
        case ModeFitHeight:
            fit(fy);
            break;
        case ModeFitInside:
            fit(std::min(fx, fy));
            break;
        case ModeFill:
            fit(std::max(fx, fy));
            break;
        // ModeNatural and ModeTile keep the source's size; for tiles, the alignment below thus
        // places a single tile.
        default:
            break;
        }
        const int ox = alignedOffset(in.hAlign, in.offsetX, cw, dw);
        const int oy = alignedOffset(in.vAlign, in.offsetY, ch, dh);
        out.dest = QRect(ox, oy, dw, dh);
        // An aligned tile is moved back by whole tiles so the pattern starts at or before the
        // edge; an explicit offset is used as it stands.
        out.tileOrigin = QPoint(in.hAlign == AlignOffset ? ox : wrapBack(ox, sw),
                                in.vAlign == AlignOffset ? oy : wrapBack(oy, sh));
    }
    if (in.mode == ModeTile)
        out.dest = QRect(0, 0, std::max(cw, 0), std::max(ch, 0));
    return out;
}

std::vector<QRect> CPictureCtrl::BackgroundStrips(const QRect& dest, int cw, int ch)
{
    std::vector<QRect> strips;
    const int left = dest.x();
    const int top = dest.y();
    // QRect::right() and bottom() name the last pixel inside, one less than the edges needed here.
    const int right = dest.x() + dest.width();
    const int bottom = dest.y() + dest.height();
    auto add = [&](const QRect& r) {
        if (!r.isEmpty())
            strips.push_back(r);
    };
    // The side strips take the full height, and those above and below only the picture's width, so
    // they do not overlap. For an empty rectangle at (0, 0) the right strip alone covers the whole
    // client.
    if (left > 0)
        add(QRect(0, 0, left, ch));
    if (top > 0)
        add(QRect(left, 0, right - left, top));
    if (right < cw)
        add(QRect(right, 0, cw - right, ch));
    if (bottom < ch)
        add(QRect(left, bottom, right - left, ch - bottom));
    return strips;
}

std::vector<QPoint> CPictureCtrl::TileOrigins(QPoint origin, QSize tile, int cw, int ch)
{
    std::vector<QPoint> tiles;
    // A tile without width or height would never move the loops below forward.
    if (tile.isEmpty())
        return tiles;
    for (int y = origin.y(); y < ch; y += tile.height())
        for (int x = origin.x(); x < cw; x += tile.width())
            tiles.emplace_back(x, y);
    return tiles;
}

void CPictureCtrl::relayout()
{
    LayoutInput in;
    in.mode = m_mode;
    in.hAlign = m_hAlign;
    in.vAlign = m_vAlign;
    in.source = m_source;
    in.zoomX = m_zoomX;
    in.zoomY = m_zoomY;
    in.offsetX = m_offsetX;
    in.offsetY = m_offsetY;
    in.clientWidth = contentsRect().width();
    in.clientHeight = contentsRect().height();
    const Layout out = ComputeLayout(in);
    m_dest = out.dest;
    m_tileOrigin = out.tileOrigin;
    // The fit modes' factor is written back here, which is how GetZoomX and GetZoomY report it.
    m_zoomX = out.zoomX;
    m_zoomY = out.zoomY;
    update();
}

void CPictureCtrl::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    relayout();
}

void CPictureCtrl::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const QRect client = contentsRect();
    QPainter p(this);
    p.setClipRect(client);
    // From here on (0, 0) is the client's corner, as the stored rectangles expect.
    p.translate(client.topLeft());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int cw = client.width();
    const int ch = client.height();

    if (m_mode == ModeTile) {
        if (!m_source.isEmpty() && !m_bitmap.isNull()) {
            for (const QPoint& at : TileOrigins(m_tileOrigin, m_source.size(), cw, ch))
                p.drawImage(at, m_bitmap, m_source);
        } else if (m_background.style() != Qt::NoBrush) {
            p.fillRect(QRect(0, 0, cw, ch), m_background);
        }
        return;
    }
    if (!m_dest.isEmpty() && !m_source.isEmpty() && !m_bitmap.isNull())
        p.drawImage(m_dest, m_bitmap, m_source);
    if (m_background.style() != Qt::NoBrush)
        for (const QRect& strip : BackgroundStrips(m_dest, cw, ch))
            p.fillRect(strip, m_background);
}
