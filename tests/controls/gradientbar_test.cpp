// The banner bars' settings and painting.
#include "controls/gradientbar.h"

#include <QCoreApplication>
#include <QImage>
#include <QVBoxLayout>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage paint(const CGradientBar& bar, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    bar.Render(painter);
    return image;
}

} // namespace

TEST(GradientBar, EmptyFontNameKeepsTheFaceAndOtherSettingsStay)
{
    CGradientBar bar;
    EXPECT_EQ(bar.GetFontName(), "Verdana");
    bar.SetFontName("Charlesworth");
    bar.SetFontName("");
    EXPECT_EQ(bar.GetFontName(), "Charlesworth");
    bar.SetText("Finale");
    bar.SetTextFormat(1);
    EXPECT_EQ(bar.GetFontName(), "Charlesworth");
    EXPECT_EQ(bar.GetFontSize(), 140);
    EXPECT_EQ(bar.GetTextColor(), QColor(255, 255, 255));
}

TEST(GradientBar, GradientRunsColumnByColumnFromStartToEnd)
{
    // Each of the two terms is divided on its own (together they would give 13).
    EXPECT_EQ(CGradientBar::GradientColor(QColor(0, 255, 123), Qt::black, 0, 200), QColor(0, 255, 123));
    EXPECT_EQ(CGradientBar::GradientColor(QColor(0, 255, 123), Qt::black, 100, 200), QColor(0, 127, 61));
    EXPECT_EQ(CGradientBar::GradientColor(QColor(10, 10, 10), QColor(20, 20, 20), 1, 3), QColor(12, 12, 12));

    CGradientBar bar;
    bar.SetBarRect(QRect(0, 0, 200, 30));
    bar.SetGradient(1);
    bar.SetBackgroundColor(QColor(0, 255, 123));
    const QImage gradient = paint(bar, 200, 30);
    EXPECT_EQ(QColor(gradient.pixel(0, 10)), QColor(0, 255, 123));
    EXPECT_EQ(QColor(gradient.pixel(100, 10)), QColor(0, 127, 61));
    EXPECT_EQ(QColor(gradient.pixel(199, 29)), CGradientBar::GradientColor(QColor(0, 255, 123), Qt::black, 199, 200));

    // Gradient off (any value but 1): one flat colour, the default grey; an
    // empty text paints nothing over it.
    CGradientBar plain;
    plain.SetBarRect(QRect(0, 0, 50, 30));
    plain.SetGradient(2);
    const QImage flat = paint(plain, 50, 30);
    for (int x : {0, 25, 49})
        EXPECT_EQ(QColor(flat.pixel(x, 15)), QColor(128, 128, 128));
}

TEST(GradientBar, TextStaysOnOneLineInsideTheBar)
{
    CGradientBar bar;
    bar.SetBarRect(QRect(0, 0, 120, 30));
    const QImage empty = paint(bar, 120, 80);
    bar.SetText(std::string(200, 'W'));
    const QImage image = paint(bar, 120, 80);
    EXPECT_NE(image, empty);
    // Nothing below the bar: the long text is cut, not wrapped.
    for (int y = 33; y < 80; ++y)
        for (int x = 0; x < 120; x += 7)
            ASSERT_EQ(QColor(image.pixel(x, y)), QColor(Qt::magenta)) << x << "," << y;
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST(GradientBar, ASetterPaintsTheBarAtOnce)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new CGradientBar(&window);
    layout->addWidget(bar);
    layout->addWidget(new QWidget(&window));
    window.resize(400, 200);
    window.show();
    QCoreApplication::processEvents();

    PaintCounter counter;
    bar->installEventFilter(&counter);
    bar->SetText("Mannschaftsbewerb");
    EXPECT_GE(counter.paints, 1); // without waiting for the event loop
}
