/*
 * Supplies the program's small pictures in two ways: some are painted here with QPainter, others
 * are loaded by number from the compiled-in resources. The painted images are made on first
 * request and kept for the run, while loaded ones and the window icon are built anew on each call.
 * An id without a picture gives a null QImage.
 */
#include "controls/resourceimages.h"

#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QImage openFolderIcon()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QColor outline(128, 96, 0);
    // The back of the folder with its tab.
    p.setPen(outline);
    p.setBrush(QColor(240, 200, 80));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(5.5, 3.5);
    back.lineTo(6.5, 4.5);
    back.lineTo(12.5, 4.5);
    back.lineTo(12.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    // The open front, tilted towards the viewer.
    p.setBrush(QColor(255, 230, 130));
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(4.5, 7.5);
    front.lineTo(15.5, 7.5);
    front.lineTo(12.5, 13.5);
    front.closeSubpath();
    p.drawPath(front);
    return image;
}

// An upright sheet with a folded corner and a few lines of text.
QImage portraitPageIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    QPainterPath sheet;
    sheet.moveTo(7.5, 1.5);
    sheet.lineTo(19.5, 1.5);
    sheet.lineTo(25.5, 7.5);
    sheet.lineTo(25.5, 30.5);
    sheet.lineTo(7.5, 30.5);
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.drawLine(QPointF(19.5, 1.5), QPointF(19.5, 7.5));
    p.drawLine(QPointF(19.5, 7.5), QPointF(25.5, 7.5));
    p.setPen(QColor(0, 0, 160));
    // Six text lines, at rows 11, 14, 17, 20, 23 and 26, inside the sheet's edges at 7.5 and 25.5.
    for (int row = 11; row <= 26; row += 3)
        p.drawLine(10, row, 22, row);
    return image;
}

} // namespace

QImage ResourceIcon(int id)
{
    // Drawn once: every settings page and dialog shows them again.
    switch (id) {
    case 2149: {
        // Callers get copies that share the kept pixels; painting on such a copy detaches it
        // first, so the kept one stays as drawn.
        static const QImage icon = openFolderIcon();
        return icon;
    }
    case 186: {
        static const QImage icon = portraitPageIcon();
        return icon;
    }
    default:
        return {};
    }
}

QImage ResourceBitmap(int id)
{
    if (id <= 0)
        return {};
    // Id 144 asks for :/bitmaps/144.png; a path that cannot be loaded gives a null image.
    return QImage(QStringLiteral(":/bitmaps/%1.png").arg(id));
}

QIcon VelmoraIcon()
{
    QIcon icon;
    // The measures are shares of the size: at 48 the corner radius is 8, the white disc spans
    // 10.56 to 37.44 and the dark centre 19.2 to 28.8, both around the middle at 24.
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The banner's green fading to black, with an ice stock seen from above.
        QLinearGradient gradient(0, 0, size, 0);
        gradient.setColorAt(0, QColor(0, 255, 123));
        gradient.setColorAt(1, QColor(0, 0, 0));
        p.setBrush(gradient);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(size * 0.22, size * 0.22, size * 0.56, size * 0.56));
        p.setBrush(QColor(25, 25, 25));
        p.drawEllipse(QRectF(size * 0.40, size * 0.40, size * 0.20, size * 0.20));
        icon.addPixmap(pixmap);
    }
    return icon;
}
