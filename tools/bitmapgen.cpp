// bitmapgen FOLDER: draws the program's bitmaps into FOLDER as PNG files,
// named by the numbers the dialogs load them by.
//
//   144.png   the competition data dialog: a winners' podium on the ice
//   147.png   the About box: an ice stock on its lane, the target in the distance
//   156.png   the sort mark of the list captions, 9 x 9, pixel by pixel
//   172.png   the picture settings' blank picture, plain white, 48 x 48
//
// Only shapes are drawn, no text, so the pictures do not depend on the fonts
// of the machine. The build target update_bitmaps rewrites resources/bitmaps;
// the program compiles them in through Qt's resource system.

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The program's banner colours.
const QColor kGreen(0, 200, 100);
const QColor kIce(235, 244, 250);
const QColor kIceShade(196, 218, 232);
const QColor kSkyTop(120, 170, 215);
const QColor kSkyBottom(214, 232, 246);

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}


// The rink: sky above the horizon, the ice below, and the lane's two edges
// running towards the horizon.
void drawRink(QPainter& p, int width, int height, double horizon)
{
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, kSkyTop);
    sky.setColorAt(1, kSkyBottom);
    p.fillRect(QRectF(0, 0, width, horizon), sky);

    QLinearGradient ice(0, horizon, 0, height);
    ice.setColorAt(0, kIceShade);
    ice.setColorAt(1, kIce);
    p.fillRect(QRectF(0, horizon, width, height - horizon), ice);

    // Far boards: a dark green line along the horizon.
    p.setPen(QPen(kGreen.darker(160), 2));
    p.drawLine(QPointF(0, horizon), QPointF(width, horizon));

    p.setPen(QPen(QColor(150, 180, 205), 1.2));
    const double vanishX = width / 2.0;
    p.drawLine(QPointF(vanishX - 6, horizon), QPointF(width * 0.02, height));
    p.drawLine(QPointF(vanishX + 6, horizon), QPointF(width * 0.98, height));
}

// An ice stock seen from the side: the round body with its running sole and
// the curved grip on top. `centre` is the middle of the body's top face.
void drawStock(QPainter& p, QPointF centre, double radius, const QColor& body)
{
    const double flat = radius * 0.38; // the top face seen at an angle
    const double depth = radius * 0.55;

    // Shadow on the ice.
    QRadialGradient shadow(centre + QPointF(radius * 0.15, depth + flat * 0.6), radius * 1.2);
    shadow.setColorAt(0, QColor(40, 60, 80, 90));
    shadow.setColorAt(1, QColor(40, 60, 80, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(centre + QPointF(radius * 0.15, depth + flat * 0.6), radius * 1.25, flat * 1.1);

    // The sole: a dark ring at the bottom.
    p.setBrush(QColor(45, 45, 50));
    p.drawEllipse(centre + QPointF(0, depth), radius * 0.98, flat * 0.98);

    // The body's side.
    QLinearGradient side(centre.x() - radius, 0, centre.x() + radius, 0);
    side.setColorAt(0, body.darker(150));
    side.setColorAt(0.45, body.lighter(125));
    side.setColorAt(1, body.darker(170));
    QPainterPath wall;
    wall.moveTo(centre + QPointF(-radius, 0));
    wall.lineTo(centre + QPointF(-radius * 0.98, depth * 0.85));
    wall.arcTo(QRectF(centre.x() - radius * 0.98, centre.y() + depth * 0.85 - flat, radius * 1.96, flat * 2), 180,
               180);
    wall.lineTo(centre + QPointF(radius, 0));
    wall.closeSubpath();
    p.setBrush(side);
    p.drawPath(wall);

    // The top face.
    QRadialGradient top(centre - QPointF(radius * 0.3, flat * 0.4), radius);
    top.setColorAt(0, body.lighter(140));
    top.setColorAt(1, body);
    p.setBrush(top);
    p.setPen(QPen(body.darker(180), 1));
    p.drawEllipse(centre, radius, flat);

    // The grip: a bent handle rising from the middle.
    const QPointF foot = centre + QPointF(radius * 0.05, -flat * 0.05);
    QPainterPath grip;
    grip.moveTo(foot + QPointF(-radius * 0.08, 0));
    grip.cubicTo(foot + QPointF(-radius * 0.1, -radius * 0.7), foot + QPointF(radius * 0.25, -radius * 0.95),
                 foot + QPointF(radius * 0.75, -radius * 0.8));
    p.setPen(QPen(QColor(60, 40, 25), radius * 0.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(grip);
    p.setPen(QPen(QColor(150, 105, 65), radius * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(grip);
}

// The target ("Daube"): a small wooden block far down the lane.
void drawTarget(QPainter& p, QPointF at, double size)
{
    p.setPen(QPen(QColor(110, 70, 30), 0.8));
    p.setBrush(QColor(214, 160, 90));
    p.drawRect(QRectF(at.x() - size / 2, at.y() - size, size, size));
    p.setBrush(QColor(180, 125, 60));
    p.drawRect(QRectF(at.x() - size / 2, at.y() - size, size, size * 0.35));
}

// A picture of the rink, `horizon` pixels below its top: `scene` draws on it,
// then a green frame goes round it.
QImage rinkPicture(int width, int height, double horizon, const std::function<void(QPainter&)>& scene)
{
    QImage image = canvas(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawRink(p, width, height, horizon);
    scene(p);
    p.setPen(QPen(kGreen.darker(130), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, width - 2, height - 2));
    return image;
}

QImage drawAbout()
{
    return rinkPicture(120, 90, 30, [](QPainter& p) {
        drawTarget(p, QPointF(60, 36), 4);
        drawStock(p, QPointF(48, 62), 17, QColor(30, 100, 175));
        drawStock(p, QPointF(84, 46), 8, QColor(200, 45, 45));
    });
}

QImage drawContestData()
{
    return rinkPicture(123, 91, 28, [](QPainter& p) {
        // The podium: the winner in the middle, second to the left, third to the right.
        struct Step {
            double x, height;
            QColor colour;
        };
        const Step steps[] = {{22, 20, QColor(192, 196, 204)}, {48, 30, QColor(224, 182, 60)},
                              {74, 13, QColor(196, 128, 72)}};
        const double floor = 82;
        for (const Step& s : steps) {
            QLinearGradient face(s.x, 0, s.x + 27, 0);
            face.setColorAt(0, s.colour.lighter(115));
            face.setColorAt(1, s.colour.darker(120));
            p.setPen(QPen(s.colour.darker(170), 1));
            p.setBrush(face);
            p.drawRect(QRectF(s.x, floor - s.height, 27, s.height));
            // A star on each step's front.
            QPainterPath star;
            const QPointF c(s.x + 13.5, floor - s.height / 2);
            const double r = std::min(5.0, s.height / 3);
            for (int i = 0; i < 10; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 5;
                const double rr = i % 2 ? r * 0.45 : r;
                const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
                i ? star.lineTo(pt) : star.moveTo(pt);
            }
            star.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 200));
            p.drawPath(star);
        }
        // The winners' stocks on their steps.
        drawStock(p, QPointF(35.5, floor - 20 - 6), 9, QColor(30, 100, 175));
        drawStock(p, QPointF(61.5, floor - 30 - 6), 10, QColor(200, 45, 45));
        drawStock(p, QPointF(87.5, floor - 13 - 6), 8, QColor(40, 140, 80));
    });
}

QImage drawSortMark()
{
    // G dark grey, W white, '.' the light grey of a button's face.
    static const char* const rows[9] = {"GGGGGGGGG", "G.......W", ".G.....W.", ".G.....W.", "..G...W..",
                                        "..G...W..", "...G.W...", "...G.W...", "....G...."};
    QImage image(9, 9, QImage::Format_RGB32);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const char c = rows[y][x];
            image.setPixel(x, y, c == 'G' ? qRgb(128, 128, 128) : c == 'W' ? qRgb(255, 255, 255) : qRgb(192, 192, 192));
        }
    return image;
}

QImage drawBlank()
{
    return canvas(48, 48);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bitmapgen FOLDER\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const std::pair<int, std::function<QImage()>> pictures[] = {
        {144, drawContestData}, {147, drawAbout}, {156, drawSortMark}, {172, drawBlank}};
    for (const auto& [id, draw] : pictures) {
        const QString file = folder + QStringLiteral("/%1.png").arg(id);
        if (!draw().save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
