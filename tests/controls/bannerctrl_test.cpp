/*
 * Checks a banner laid across the top of a dialog, from its settings to the painted pixels. Sizes,
 * margins and texts are set first, then Create attaches the banner and makes the parent taller,
 * and MoveSiblingsDown shifts the other controls by the banner's height. Settings that influence
 * the height come before Create in these tests, because the parent grows by that height. The text
 * rectangles are computed from a client rectangle alone, so they can be tested without a parent,
 * and the painting test uses them to know where to look for coloured pixels.
 */
#include "controls/bannerctrl.h"

#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Pixels of exactly this colour inside the rectangle.
int countColour(const QImage& image, const QRect& rect, QRgb colour)
{
    // The rectangle is cut to the image first, since QImage::pixel must not be asked for points
    // outside it. QRect's right and bottom are inclusive, hence the <= in both loops. The mask
    // drops the alpha byte, so just red, green and blue are compared.
    int n = 0;
    for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y)
        for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++n;
    return n;
}

} // namespace

TEST(BannerCtrl, SizesAreHeldToTheirMinimums)
{
    CBannerCtrl banner;
    // Both 8 and 9 lie below the minimum and are raised to 10.
    banner.SetFontSizes(8, 9);
    EXPECT_EQ(banner.GetTitleSize(), 10);
    EXPECT_EQ(banner.GetDescriptionSize(), 10);
    banner.SetFontSizes(30, 16);
    EXPECT_EQ(banner.GetTitleSize(), 30);
    EXPECT_EQ(banner.GetDescriptionSize(), 16);

    // An unknown alignment falls back to 0 and is not cut down to the nearest valid value, 2.
    banner.SetAlignment(5);
    EXPECT_EQ(banner.GetAlignment(), 0);
    banner.SetAlignment(2);
    EXPECT_EQ(banner.GetAlignment(), 2);
    banner.SetTextMargin(1);
    EXPECT_EQ(banner.GetTextMargin(), 2);
}

TEST(BannerCtrl, HeightIsTheLargestOfRequestIconAndFonts)
{
    struct Case {
        int title, description, request, expected;
    };
    // The height is the maximum of three values. In the last row the fonts need 25 + 16 + 10 + 1 +
    // 2 = 54, which beats both the icon's 43 and the requested 50. In the first row they need just
    // 41, so the icon decides.
    const Case cases[] = {
        {15, 13, 20, 43},   // the icon's height + 2 margins + frame
        {30, 16, 20, 59},   // 30 + 16 + 10 + 1 + 2
        {15, 13, 110, 110}, // the request itself
        {25, 16, 50, 54},
    };
    for (const auto& c : cases) {
        // A fresh banner for each case, so no height carries over from the row before.
        CBannerCtrl banner;
        banner.SetFontSizes(c.title, c.description);
        banner.SetHeight(c.request);
        EXPECT_EQ(banner.GetHeight(), c.expected) << c.title << "/" << c.description << "/" << c.request;
    }
}

TEST(BannerCtrl, CreateGrowsTheParentAndMovesSiblingsDown)
{
    QDialog dialog;
    dialog.resize(400, 300);
    auto* button = new QPushButton(QStringLiteral("OK"), &dialog);
    button->setGeometry(20, 250, 80, 24);

    CBannerCtrl banner;
    banner.Create(&dialog);
    // The dialog grows by the banner's 60 pixels, from 300 to 360.
    EXPECT_EQ(dialog.height(), 360);
    EXPECT_EQ(banner.parentWidget(), &dialog);
    // Starting at -1 and being 2 wider than the 400 of the dialog puts the left, top and right
    // edges just outside the visible area.
    EXPECT_EQ(banner.geometry(), QRect(-1, -1, 402, 60));

    banner.MoveSiblingsDown(&dialog);
    // 250 + 60 = 310; the x position and the size stay as they were.
    EXPECT_EQ(button->geometry(), QRect(20, 310, 80, 24));
    // The banner is a child of the dialog too, so the move has to leave it out.
    EXPECT_EQ(banner.geometry().topLeft(), QPoint(-1, -1));

    // Widening the dialog keeps the banner across it.
    dialog.show();
    dialog.resize(500, 360);
    EXPECT_EQ(banner.width(), 502);
}

TEST(BannerCtrl, CreateWithoutParentDoesNothing)
{
    CBannerCtrl banner;
    banner.Create(nullptr);
    EXPECT_FALSE(banner.IsCreated());
    EXPECT_EQ(banner.parentWidget(), nullptr);
}

TEST(BannerCtrl, LaidOutDialogPutsItsControlsBelowTheBanner)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    layout->addWidget(list);

    CBannerCtrl banner;
    banner.SetHeight(50);
    banner.Create(&dialog);
    banner.MoveSiblingsDown(&dialog);
    // The layout places the list when the dialog is shown, so positions are compared only after
    // this. Moving the list by hand would not last, because the layout sets its geometry again.
    dialog.show();
    EXPECT_GE(list->y(), banner.geometry().bottom());
    EXPECT_EQ(banner.width(), dialog.width() + 2);
}

TEST(BannerCtrl, TextRectangles)
{
    CBannerCtrl banner;
    const QRect client(0, 0, 800, 100);

    // Left: the title after the icon space and the text margin; the second
    // column of descriptions at 595 whatever the margins.
    CBannerCtrl::TextRects r = banner.ComputeTextRects(client);
    // The title starts at 37 + the default margin of 10 = 47 and ends 6 pixels before the right
    // edge of the client area. The first column is indented by another 10, to 57, and begins right
    // under the title at 5 + 15 = 20.
    EXPECT_EQ(r.title, QRect(47, 5, 800 - 6 - 47, 15));
    EXPECT_EQ(r.column1.left(), 57);
    EXPECT_EQ(r.column1.top(), 20);
    EXPECT_EQ(r.column1.bottom(), 99);
    EXPECT_EQ(r.column2.left(), 595);

    banner.SetTextMargin(120);
    banner.SetDescriptionIndent(-135);
    r = banner.ComputeTextRects(client);
    // 37 + 120 = 157 for the title. The negative indent then pulls the first column back to 157 -
    // 135 = 22, left of the title.
    EXPECT_EQ(r.title.left(), 157);
    EXPECT_EQ(r.column1.left(), 22);
    EXPECT_EQ(r.column2.left(), 595);

    // Centre: as far in from the right as from the left.
    banner.SetTextMargin(10);
    banner.SetDescriptionIndent(10);
    banner.SetAlignment(1);
    r = banner.ComputeTextRects(client);
    EXPECT_EQ(r.title.left() - client.left(), client.right() - r.title.right());
    // Centred, the description indent is not added: the column spans 47 to 752, and 799 - 752 is
    // again 47.
    EXPECT_EQ(r.column1, QRect(QPoint(47, 20), QPoint(752, 99)));

    // Right: the description indent comes off the right side, twice for the
    // second column.
    banner.SetAlignment(2);
    r = banner.ComputeTextRects(client);
    // The final -1 is there because QRect::right() names the last pixel inside, not the edge
    // behind it.
    EXPECT_EQ(r.column1.right(), 800 - 6 - 10 - 1);
    EXPECT_EQ(r.column2.right(), 800 - 6 - 20 - 1);
}

TEST(BannerCtrl, TextsSetBeforeCreationShowAtTheFirstPaint)
{
    QDialog dialog;
    dialog.resize(700, 200);
    CBannerCtrl banner;
    banner.SetBackgroundColor(QColor(128, 255, 255));
    banner.SetTextColor(QColor(255, 0, 0));
    banner.SetFontSizes(25, 16);
    banner.SetTitle("Ergebnisse f\xFCr Durchgang  1");
    // This text belongs to the second column; its leading newline puts "Bahn 2" on the second
    // line.
    banner.SetDescription3("\nBahn 2");
    banner.Create(&dialog);
    EXPECT_EQ(banner.GetTitle(), "Ergebnisse f\xFCr Durchgang  1");

    // grab() renders the widget without the dialog being shown, so this is the first paint.
    const QImage image = banner.grab().toImage();
    const CBannerCtrl::TextRects r = banner.ComputeTextRects(banner.ClientRect());
    // Pixels blended at the letter edges are not pure red and don't count, so the limits are low
    // and merely prove that text was drawn.
    EXPECT_GT(countColour(image, r.title, qRgb(255, 0, 0)), 20);
    EXPECT_GT(countColour(image, r.column2, qRgb(255, 0, 0)), 5);
    // Nothing drawn in the first column, which has no text.
    EXPECT_EQ(countColour(image, QRect(r.column1.left(), r.column1.top(), 100, r.column1.height()),
                          qRgb(255, 0, 0)), 0);
    EXPECT_GT(countColour(image, banner.ClientRect(), qRgb(128, 255, 255)), 1000);
}
