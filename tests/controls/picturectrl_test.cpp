/*
 * Checks pictures from plain placement arithmetic up to painted pixels. The layout tests fill a
 * LayoutInput and call static functions of CPictureCtrl, so they need no widget. The decoder tests
 * build BMP files as byte strings in memory, change or shorten them, and look at the QImage that
 * DecodeBmp returns, where a null image means refusal. The control tests join the two: decoded or
 * loaded pictures go into a control, and its sizes, destination rectangle and grabbed pixels are
 * compared.
 */
#include "controls/bmpfile.h"
#include "controls/controlid.h"
#include "controls/picturectrl.h"
#include "controls/resourceimages.h"

#include "support/bmpbuilder.h"
#include "support/fixtures.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

using Pic = CPictureCtrl;
using testsupport::makeBmp;
using testsupport::put16;
using testsupport::put32;
using testsupport::solidBmp;

} // namespace

TEST(PictureLayout, DisplayModes)
{
    // One zoom value serves both axes, since each row expects them equal. Stretching reports 1.0
    // although 400 x 200 becomes 100 x 80, so the size must be read from dest there, not worked
    // out from the zoom.
    struct Case {
        int mode;
        QSize source;
        QSize client;
        QRect dest;
        double zoom;
    };
    // Fitting inside takes the smaller ratio and filling the larger: for 400 x 200 in 100 x 100
    // these are 0.25 and 0.5, so a filled picture is 200 wide and runs past the client area.
    // Without a client area dest is a null rectangle and the zoom stays 1.0.
    const Case cases[] = {
        {Pic::ModeFitInside, {400, 200}, {100, 100}, {0, 0, 100, 50}, 0.25},
        {Pic::ModeFitInside, {50, 20}, {100, 100}, {0, 0, 100, 40}, 2.0}, // enlarged until one side fits
        {Pic::ModeNatural, {400, 200}, {100, 100}, {0, 0, 400, 200}, 1.0},
        {Pic::ModeStretch, {400, 200}, {100, 80}, {0, 0, 100, 80}, 1.0},
        {Pic::ModeFitWidth, {4, 3}, {10, 100}, {0, 0, 10, 7}, 2.5}, // 7.5 truncated
        {Pic::ModeFitHeight, {400, 200}, {100, 100}, {0, 0, 200, 100}, 0.5},
        {Pic::ModeFill, {400, 200}, {100, 100}, {0, 0, 200, 100}, 0.5},
        {Pic::ModeFitInside, {400, 200}, {0, 100}, {}, 1.0}, // no client area
        {Pic::ModeTile, {30, 20}, {100, 100}, {0, 0, 100, 100}, 1.0},
    };
    for (const auto& c : cases) {
        Pic::LayoutInput in;
        in.mode = c.mode;
        in.source = QRect(QPoint(0, 0), c.source);
        in.clientWidth = c.client.width();
        in.clientHeight = c.client.height();
        const Pic::Layout out = Pic::ComputeLayout(in);
        EXPECT_EQ(out.dest, c.dest) << "mode " << c.mode;
        EXPECT_DOUBLE_EQ(out.zoomX, c.zoom) << "mode " << c.mode;
        EXPECT_DOUBLE_EQ(out.zoomY, c.zoom) << "mode " << c.mode;
    }

    Pic::LayoutInput zoom;
    zoom.mode = Pic::ModeZoom;
    zoom.source = QRect(0, 0, 10, 10);
    // The axes zoom separately and fractions are dropped: 10 * 1.55 = 15.5 gives 15, and 10 * 0.5
    // gives 5.
    zoom.zoomX = 1.55;
    zoom.zoomY = 0.5;
    zoom.clientWidth = zoom.clientHeight = 100;
    EXPECT_EQ(Pic::ComputeLayout(zoom).dest, QRect(0, 0, 15, 5));
}

TEST(PictureLayout, Alignments)
{
    Pic::LayoutInput in;
    in.mode = Pic::ModeFitInside;
    in.source = QRect(0, 0, 400, 200);
    in.clientWidth = 100;
    in.clientHeight = 101;
    in.vAlign = Pic::AlignCentre;
    EXPECT_EQ(Pic::ComputeLayout(in).dest, QRect(0, 25, 100, 50)); // (101 - 50) / 2
    in.vAlign = Pic::AlignEnd;
    // The whole spare height goes above the picture: 101 - 50 = 51.
    EXPECT_EQ(Pic::ComputeLayout(in).dest, QRect(0, 51, 100, 50));
    in.mode = Pic::ModeNatural;
    in.hAlign = Pic::AlignCentre;
    // A picture wider than the client area is centred too, by a negative start: (100 - 400) / 2 =
    // -150, so both sides are cut equally.
    EXPECT_EQ(Pic::ComputeLayout(in).dest.left(), -150);
    // The offsets count once the alignment is AlignOffset, and they may be negative.
    in.hAlign = Pic::AlignOffset;
    in.offsetX = 7;
    in.vAlign = Pic::AlignOffset;
    in.offsetY = -3;
    EXPECT_EQ(Pic::ComputeLayout(in).dest.topLeft(), QPoint(7, -3));

    // Tiles start at the offset, or, centred, far enough left to cover the edge.
    in.mode = Pic::ModeTile;
    in.source = QRect(0, 0, 30, 20);
    EXPECT_EQ(Pic::ComputeLayout(in).tileOrigin, QPoint(7, -3));
    in.hAlign = Pic::AlignCentre;
    in.vAlign = Pic::AlignStart;
    EXPECT_EQ(Pic::ComputeLayout(in).tileOrigin, QPoint(5 - 30, 0)); // centre tile at 35
    // Columns start at -25, 5, 35, 65 and 95. Rows run from 0 to 100 in steps of 20; the sixth is
    // needed because a height of 101 leaves one pixel line at y = 100.
    const auto tiles = Pic::TileOrigins(QPoint(-25, 0), QSize(30, 20), 100, 101);
    EXPECT_EQ(tiles.size(), 5u * 6u);
    EXPECT_EQ(tiles.back(), QPoint(95, 100));
}

TEST(PictureLayout, BackgroundStrips)
{
    // Strips without area are left out: a picture as wide as the client leaves one strip below it,
    // and one that covers the client leaves none.
    EXPECT_EQ(Pic::BackgroundStrips(QRect(0, 0, 100, 50), 100, 100), std::vector<QRect>{QRect(0, 50, 100, 50)});
    EXPECT_EQ(Pic::BackgroundStrips(QRect(0, 0, 100, 100), 100, 100), std::vector<QRect>{});
    // An empty destination means no picture, so the whole client area is background.
    EXPECT_EQ(Pic::BackgroundStrips(QRect(), 80, 60), std::vector<QRect>{QRect(0, 0, 80, 60)});
    // The left and right strips take the full height, and those above and below only the picture's
    // width, so no pixel is covered twice: 1000 + 1000 + 4000 + 2500 = 10000 - 50 * 30. The
    // vectors are compared in order, so the sequence left, top, right, bottom counts as well.
    EXPECT_EQ(Pic::BackgroundStrips(QRect(10, 20, 50, 30), 100, 100),
              (std::vector<QRect>{QRect(0, 0, 10, 100), QRect(10, 0, 50, 20), QRect(60, 0, 40, 100),
                                  QRect(10, 50, 50, 50)}));
}

TEST(PictureCtrl, SettersKeepTheirRanges)
{
    Pic pic;
    for (int bad : {0, 9, -1}) {
        // Starting from ModeFill each time shows that a bad number resets the mode to ModeNatural
        // and does not just leave the former one in place.
        pic.SetMode(Pic::ModeFill);
        pic.SetMode(bad);
        EXPECT_EQ(pic.GetMode(), Pic::ModeNatural) << bad;
    }
    pic.SetAlign(5, 3);
    EXPECT_EQ(pic.GetHorizontalAlign(), Pic::AlignStart);
    EXPECT_EQ(pic.GetVerticalAlign(), Pic::AlignCentre);
    // Setting a zoom also switches the mode to ModeZoom; the caller need not call SetMode.
    pic.SetZoom(2.0);
    EXPECT_EQ(pic.GetMode(), Pic::ModeZoom);
    // Setting one offset changes the alignment of that axis alone; the vertical one stays centred.
    pic.SetHorizontalOffset(4);
    EXPECT_EQ(pic.GetHorizontalAlign(), Pic::AlignOffset);
    EXPECT_EQ(pic.GetVerticalAlign(), Pic::AlignCentre);

    pic.SetBitmap(DecodeBmp(solidBmp(40, 30, 0xFF0000)));
    // The rectangle is cut to the 40 x 30 picture: from (10, 10) only 30 x 20 pixels are left.
    pic.SetSourceRect(QRect(10, 10, 100, 100));
    EXPECT_EQ(pic.GetSourceRect(), QRect(10, 10, 30, 20));
}

TEST(BmpFile, DecodesTheCommonDepths)
{
    // One marked pixel in the top right corner reveals swapped rows, columns or colour bytes.
    // Three pixels of 24 bits take 9 bytes, so the second row is found only if rows are padded to
    // 12.
    QImage image = DecodeBmp(makeBmp(3, 2, 24, [](int x, int y) { return x == 2 && y == 0 ? 0x123456u : 0xFFFFFFu; }));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(2, 0) & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(image.pixel(2, 1) & 0xFFFFFF, 0xFFFFFFu);

    // Top-down rows.
    image = DecodeBmp(makeBmp(2, -2, 24, [](int, int y) { return y == 0 ? 0x0000FFu : 0u; }));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);

    for (int bits : {1, 4, 8}) {
        const int maxIndex = (1 << bits) - 1;
        // Nine pixels make the last one start a new byte at 1 and at 4 bits, so the step from byte
        // to byte is tested along with the order of bits inside one.
        image = DecodeBmp(makeBmp(9, 3, bits, [maxIndex](int x, int) { return x == 8 ? maxIndex : 0; }));
        ASSERT_FALSE(image.isNull()) << bits;
        // Palette entry i is red 255 with green and blue 10 * i modulo 256: index 1 gives 10,
        // index 15 gives 150, and index 255 gives 2550 % 256 = 246.
        EXPECT_EQ(QColor(image.pixel(8, 1)), QColor(255, 10 * maxIndex % 256, 10 * maxIndex % 256)) << bits;
        EXPECT_EQ(QColor(image.pixel(0, 1)), QColor(255, 0, 0)) << bits;
    }

    // A short palette: indices beyond it are black.
    image = DecodeBmp(makeBmp(2, 1, 8, [](int x, int) { return x == 0 ? 1 : 200; }, 2));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(255, 10, 10));
    EXPECT_EQ(QColor(image.pixel(1, 0)), QColor(0, 0, 0));

    // 16 bits with bit-field masks 5-6-5 after the header.
    std::string s(54 + 12 + 4, '\0');
    s[0] = 'B';
    s[1] = 'M';
    // The pixels start at 66: 14 bytes of file header, 40 of info header and 12 for the three
    // masks. The one 16-bit pixel takes 2 bytes, padded to a row of 4.
    put32(s, 10, 66);
    put32(s, 14, 40);
    put32(s, 18, 1);
    put32(s, 22, 1);
    put16(s, 28, 16);
    // Compression 3 means bit fields: the masks that follow say which bits hold red, green and
    // blue.
    put32(s, 30, 3);
    put32(s, 54, 0xF800);
    put32(s, 58, 0x07E0);
    put32(s, 62, 0x001F);
    put16(s, 66, 0xF81F); // full red and blue, no green
    image = DecodeBmp(s);
    ASSERT_FALSE(image.isNull());
    // The five-bit maximum 31 must widen to the full 255; merely shifting it left by three would
    // give 248.
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(255, 0, 255));
}

TEST(BmpFile, DamagedFilesGiveNothing)
{
    const std::string good = solidBmp(4, 4, 0x00FF00);
    // The unchanged file must decode first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_FALSE(DecodeBmp(good).isNull());
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Both helpers change one header field in a fresh copy, so damage does not add up. The offsets
    // used are 10 for the start of the pixels, 14 for the header size, 18 and 22 for width and
    // height, 28 for the bit count and 30 for the compression.
    auto with32 = [&](std::size_t at, std::uint32_t v) {
        std::string s = good;
        put32(s, at, v);
        return s;
    };
    auto with16 = [&](std::size_t at, std::uint32_t v) {
        std::string s = good;
        put16(s, at, v);
        return s;
    };
    // Some values aim at the arithmetic of the checks: height 0x80000000 is the smallest signed
    // 32-bit number, whose positive counterpart does not fit, and adding a data size to offset
    // 0xFFFFFFF0 in 32 bits would wrap to a small number that seems to lie inside the file.
    const Case cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 30)},
        {"truncated pixels", good.substr(0, good.size() - 1)},
        {"a JPEG", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + std::string(60, '\0')},
        {"zero width", with32(18, 0)},
        {"negative width", with32(18, 0xFFFFFFFC)},
        {"zero height", with32(22, 0)},
        {"huge size", with32(18, 0x7FFFFFFF)},
        {"huge height", with32(22, 0x80000000)},
        {"width beyond the data", with32(18, 4000)},
        {"bit count 7", with16(28, 7)},
        {"bit count 0", with16(28, 0)},
        {"compressed", with32(30, 1)},
        {"unknown header size", with32(14, 41)},
        {"header beyond the file", with32(14, 124)},
        {"pixels beyond the end", with32(10, static_cast<std::uint32_t>(good.size()))},
        {"pixels inside the header", with32(10, 20)},
        {"pixel offset wraps around", with32(10, 0xFFFFFFF0)},
        {"palette beyond the end", makeBmp(4, 4, 8, [](int, int) { return 0; }).substr(0, 54)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(DecodeBmp(c.bytes).isNull()) << c.what;

    // The 4 x 4 picture against a lowered pixel limit.
    BmpReadRules rules;
    rules.maxPixels = 15;
    EXPECT_TRUE(DecodeBmp(good, rules).isNull());
    // The limit itself is allowed: 16 pixels pass with maxPixels 16 and fail with 15.
    rules.maxPixels = 16;
    EXPECT_FALSE(DecodeBmp(good, rules).isNull());
}

// Printed pictures keep printing when their file is cut short: the rows
// beyond the end read as zero bytes, whichever way the rows run.
TEST(BmpFile, UnderThePrintingRulesRowsCutOffReadAsZeros)
{
    // The colour in missing is what a zero byte means at that depth: black at 24 bits, but palette
    // entry 0, which is red, at 8 bits.
    struct Case {
        const char* what;
        int height; // negative: top-down
        int bits;
        std::size_t rowsKept;
        QColor missing;
    };
    const QColor colour(0x12, 0x34, 0x56);
    const Case cases[] = {
        {"bottom-up, 24 bits", 4, 24, 2, QColor(0, 0, 0)},
        {"top-down, 24 bits", -4, 24, 2, QColor(0, 0, 0)},
        {"bottom-up, palette index 0", 4, 8, 1, QColor(255, 0, 0)},
        {"no pixel bytes at all", 4, 24, 0, QColor(0, 0, 0)},
        {"every row there", 4, 24, 4, QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string whole = makeBmp(3, c.height, c.bits, [&](int, int) {
            return c.bits == 8 ? 5u : 0x123456u;
        });
        // Rows are padded to 4 bytes: three pixels at 24 bits are 72 bits and take 12 bytes; at 8
        // bits they are 24 bits and take 4.
        const std::size_t stride = static_cast<std::size_t>((3 * c.bits + 31) / 32 * 4);
        const std::size_t rows = 4;
        // The pixels close the file, so cutting whole strides from its end removes the rows stored
        // last. These are the top ones of a bottom-up picture and the bottom ones of a top-down
        // one.
        const std::string cut = whole.substr(0, whole.size() - (rows - c.rowsKept) * stride);
        if (c.rowsKept < rows) {
            EXPECT_TRUE(DecodeBmp(cut).isNull()) << "pictures on screen need every row";
        }
        const QImage image = DecodeBmp(cut, BmpReadRules::Printing());
        ASSERT_EQ(image.size(), QSize(3, 4));
        // The 8-bit pictures are filled with palette index 5, which is (255, 50, 50).
        const QColor kept = c.bits == 8 ? QColor(255, 50, 50) : colour;
        for (int y = 0; y < 4; ++y) {
            // Bottom-up files hold the last rows of the picture first.
            const bool inFile = c.height < 0 ? y < static_cast<int>(c.rowsKept) : y >= 4 - static_cast<int>(c.rowsKept);
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(QColor(image.pixel(x, y)), inFile ? kept : c.missing) << x << "," << y;
        }
    }
}

class PictureFileTest : public testsupport::ProgramFolderTest {};

TEST_F(PictureFileTest, LoadFromFileWithoutAWindowGivesThePictureSize)
{
    writeFile("logo.bmp", solidBmp(120, 45, 0x336699));
    // The 100 bytes keep the headers whole but not the pixels, so the file fails only when its
    // data is checked against its size.
    writeFile("broken.bmp", solidBmp(120, 45, 0x336699).substr(0, 100));
    writeFile("logo.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(100, 'x'));

    Pic pic;
    pic.SetMode(Pic::ModeFitInside);
    EXPECT_TRUE(pic.LoadFromFile(path("logo.bmp")));
    EXPECT_EQ(pic.GetImageWidth(), 120);
    EXPECT_EQ(pic.GetBitmapHeight(), 45);

    for (const char* name : {"broken.bmp", "logo.jpg", "missing.bmp"}) {
        // The good picture is loaded again before each failure, so the zeros below show that a
        // failed load drops the former picture.
        ASSERT_TRUE(pic.LoadFromFile(path("logo.bmp")));
        EXPECT_FALSE(pic.LoadFromFile(path(name))) << name;
        EXPECT_EQ(pic.GetImageWidth(), 0) << name;
        EXPECT_EQ(pic.GetBitmapHeight(), 0) << name;
    }
    EXPECT_FALSE(pic.LoadBitmap(2140));
    EXPECT_TRUE(pic.GetBitmap().isNull());
}

TEST(PictureCtrl, EveryBitmapTheDialogsLoadIsShipped)
{
    const struct {
        int id;
        QSize size;
    } bitmaps[] = {
        {144, QSize(123, 91)}, // competition data
        {147, QSize(120, 90)}, // About box
        {156, QSize(9, 9)},    // sort mark
        {172, QSize(48, 48)},  // blank picture
    };
    for (const auto& b : bitmaps) {
        Pic pic;
        pic.resize(200, 100);
        EXPECT_TRUE(pic.LoadBitmap(b.id)) << b.id;
        EXPECT_EQ(pic.GetBitmap().size(), b.size) << b.id;
    }

    // The blank picture is white throughout; the sort mark is the triangle of dark grey and white.
    const QImage blank = ResourceBitmap(172);
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x)
            ASSERT_EQ(blank.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    // G is dark grey, W white and a dot the light grey ground; each string is one pixel row from
    // the top.
    static const char* const rows[9] = {"GGGGGGGGG", "G.......W", ".G.....W.", ".G.....W.", "..G...W..",
                                        "..G...W..", "...G.W...", "...G.W...", "....G...."};
    const QImage mark = ResourceBitmap(156);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const QRgb expected = rows[y][x] == 'G'   ? qRgb(128, 128, 128)
                                  : rows[y][x] == 'W' ? qRgb(255, 255, 255)
                                                      : qRgb(192, 192, 192);
            EXPECT_EQ(mark.pixel(x, y), expected) << x << "," << y;
        }

    // A number the program has no bitmap for leaves the control empty.
    Pic pic;
    // A picture is loaded first, so that the empty bitmap after the failure proves it was removed.
    ASSERT_TRUE(pic.LoadBitmap(147));
    EXPECT_FALSE(pic.LoadBitmap(2140));
    EXPECT_TRUE(pic.GetBitmap().isNull());
}

TEST(PictureCtrl, TakesThePlaceOfAPlaceholderAndFitsThePictureInside)
{
    QDialog dialog;
    dialog.resize(300, 200);
    // Made with new because CreateFromStatic deletes the placeholder on success; a label on the
    // stack must not be handed over successfully.
    auto* placeholder = new QLabel(&dialog);
    placeholder->setGeometry(20, 30, 100, 100);
    SetDlgCtrlID(placeholder, 1221);
    placeholder->setPixmap(QPixmap::fromImage(DecodeBmp(solidBmp(400, 200, 0xFF0000))));
    // QPointer turns null when its object is deleted, so the deletion can be seen without touching
    // the dead label.
    QPointer<QLabel> watch(placeholder);

    EXPECT_FALSE(CPictureCtrl().CreateFromStatic(nullptr));
    QLabel orphan;
    // A label without a parent is refused, as there is no window the control could be placed in.
    EXPECT_FALSE(CPictureCtrl().CreateFromStatic(&orphan));

    // The control becomes a child of the dialog but lives on the stack. It must be declared after
    // the dialog, so that it is destroyed first and leaves its parent; otherwise the dialog would
    // try to delete it.
    Pic pic;
    ASSERT_TRUE(pic.CreateFromStatic(placeholder));
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(GetDlgItem(&dialog, 1221), &pic);
    EXPECT_EQ(pic.geometry(), QRect(20, 30, 100, 100));
    EXPECT_EQ(pic.GetMode(), Pic::ModeFitInside);
    // 400 x 200 at a quarter is 100 x 50, so the lower half of the control is background. The
    // pixels read below, at y = 20 and y = 80, lie one in each half.
    EXPECT_EQ(pic.GetDestRect(), QRect(0, 0, 100, 50));

    pic.SetBackground(QColor(0, 0, 255));
    dialog.show();
    QImage shot = pic.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(50, 20)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(50, 80)), QColor(0, 0, 255));

    // Showing the same picture again keeps it; a control without one shows
    // only its background.
    pic.SetBitmap(pic.GetBitmap());
    EXPECT_EQ(pic.GetDestRect(), QRect(0, 0, 100, 50));
    pic.SetBitmap(QImage());
    shot = pic.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(50, 20)), QColor(0, 0, 255));

    // The placement follows the control's size.
    pic.SetBitmap(DecodeBmp(solidBmp(400, 200, 0xFF0000)));
    // The new width of 50 gives a zoom of 0.125, and so a height of 25, without the picture being
    // set again.
    pic.resize(50, 100);
    EXPECT_EQ(pic.GetDestRect(), QRect(0, 0, 50, 25));
}

TEST(PictureCtrl, AHiddenPlaceholderGivesAHiddenControl)
{
    QDialog dialog;
    auto* placeholder = new QLabel(&dialog);
    placeholder->hide();
    Pic pic;
    ASSERT_TRUE(pic.CreateFromStatic(placeholder));
    // Showing a parent also shows the children that were not hidden explicitly, so the control
    // must take over the hidden state itself to stay invisible here.
    dialog.show();
    EXPECT_FALSE(pic.isVisible());
    // This label had no picture, and the mode stays ModeNatural; the placeholder with a pixmap in
    // the test above gave ModeFitInside.
    EXPECT_EQ(pic.GetMode(), Pic::ModeNatural);
}
