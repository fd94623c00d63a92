#pragma once
// A child window that shows one bitmap, scaled and placed by a display mode
// and an alignment, over a background brush. Dialogs put it in the place of
// a placeholder control; printouts use it without showing it, only to load
// a ".bmp" file and read the picture's size.

#include <QBrush>
#include <QFrame>
#include <QImage>
#include <string>
#include <vector>

class CPictureCtrl : public QFrame {
    Q_OBJECT
public:
    enum Mode {
        ModeZoom = 1,      // the source times the zoom factors
        ModeNatural = 2,   // the source's own size
        ModeStretch = 3,   // the whole client area
        ModeFitWidth = 4,  // the client's width, proportions kept
        ModeFitHeight = 5, // the client's height, proportions kept
        ModeFitInside = 6, // as large as fits, proportions kept
        ModeFill = 7,      // covering the client, proportions kept
        ModeTile = 8,      // repeated over the client area
    };
    // Horizontal: left, centre, right; vertical: top, centre, bottom.
    enum Align { AlignOffset = 1, AlignStart = 2, AlignCentre = 3, AlignEnd = 4 };

    explicit CPictureCtrl(QWidget* parent = nullptr);
    ~CPictureCtrl() override;

    // Takes the place of a placeholder control: its rectangle, visibility,
    // frame, control number and name; a picture the placeholder (a label)
    // holds is taken over and fitted inside. The placeholder is destroyed.
    // False when there is no placeholder or it has no parent.
    bool CreateFromStatic(QWidget* placeholder);
    void Create(const QRect& rect, QWidget* parent, int id);

    // A null image means none. Showing the picture already shown changes nothing.
    void SetBitmap(const QImage& bitmap);
    const QImage& GetBitmap() const { return m_bitmap; }
    // False, and no picture, when the resource or file cannot be loaded.
    bool LoadBitmap(int resourceId);
    bool LoadFromFile(const std::string& path);

    void SetMode(int mode); // outside 1 to 8 means 2
    int GetMode() const { return m_mode; }
    // Values outside 0 to 4 leave that direction as it is.
    void SetAlign(int horizontal, int vertical);
    int GetHorizontalAlign() const { return m_hAlign; }
    int GetVerticalAlign() const { return m_vAlign; }
    void SetZoom(double factor);
    void SetZoom(double horizontal, double vertical);
    void SetOffset(int horizontal, int vertical);
    void SetHorizontalOffset(int offset);
    void SetVerticalOffset(int offset);
    void SetSourceRect(const QRect& rect); // cut to the bitmap
    QRect GetSourceRect() const { return m_source; }
    // Qt::NoBrush paints no background.
    void SetBackground(const QBrush& brush);

    int GetImageWidth() const { return m_bitmap.width(); }
    int GetBitmapHeight() const { return m_bitmap.height(); }
    QRect GetDestRect() const { return m_dest; }
    double GetZoomX() const { return m_zoomX; }
    double GetZoomY() const { return m_zoomY; }

    // The placement arithmetic, in client coordinates.
    struct LayoutInput {
        int mode = ModeNatural;
        int hAlign = AlignStart;
        int vAlign = AlignStart;
        QRect source;
        double zoomX = 1.0;
        double zoomY = 1.0;
        int offsetX = 0;
        int offsetY = 0;
        int clientWidth = 0;
        int clientHeight = 0;
    };
    struct Layout {
        QRect dest;         // in tile mode the whole client area
        QPoint tileOrigin;  // where the first tile of tile mode starts
        double zoomX = 1.0; // the fit modes store their factor here
        double zoomY = 1.0;
    };
    static Layout ComputeLayout(const LayoutInput& in);
    // The parts of the client area that a picture in `dest` leaves bare.
    static std::vector<QRect> BackgroundStrips(const QRect& dest, int clientWidth, int clientHeight);
    // Top left corners of the tiles that cover the client area.
    static std::vector<QPoint> TileOrigins(QPoint origin, QSize tile, int clientWidth, int clientHeight);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    QImage m_bitmap;
    int m_mode = ModeNatural;
    int m_hAlign = AlignStart;
    int m_vAlign = AlignStart;
    QRect m_source;
    double m_zoomX = 1.0;
    double m_zoomY = 1.0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    QRect m_dest;
    QPoint m_tileOrigin;
    QBrush m_background;
};
