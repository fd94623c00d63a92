// Windows bitmap files stretched into a rectangle of the page.
#include "pagefixture.h"

#include "support/bmpbuilder.h"

#include <QTemporaryDir>
#include <fstream>

using namespace plat;
using testsupport::BmpSpec;
using testsupport::makeBmp;

namespace {

class BitmapTest : public PageTest {
protected:
    std::string file(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_dir.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // What a picture file draws, or a null image when it draws nothing.
    QImage drawn(const std::string& bytes)
    {
        surface->clear();
        page->PrintBitmap(1.0, 1.0, 2.0, 2.0, file("picture.bmp", bytes));
        const auto images = surface->images();
        return images.empty() ? QImage() : images[0].image;
    }

private:
    QTemporaryDir m_dir;
};

std::uint32_t stripes(int x, int y)
{
    return x < 150 ? 0xFF0000u : (y < 50 ? 0x00FF00u : 0x0000FFu);
}

std::uint32_t paletteIndex(int x, int y)
{
    return static_cast<std::uint32_t>((x + 3 * y) % 7);
}

} // namespace

TEST_F(BitmapTest, APictureFillsItsRectangleFromTheOffset)
{
    CPrintLayout& p = newPage({600, 600, 5100, 6600, true}); // offset 150
    p.PrintBitmap(0.0, 0.0, 1.0, 3.0, file("header.bmp", makeBmp(300, 100, 24, stripes)));
    ASSERT_EQ(surface->images().size(), 1u);
    const auto image = surface->images()[0];
    EXPECT_EQ(image.rect, (DrawRect{150, 0, 150 + 1800, 600}));
    ASSERT_EQ(image.image.size(), QSize(300, 100));
    EXPECT_EQ(QColor(image.image.pixel(0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.image.pixel(299, 0)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(image.image.pixel(299, 99)), QColor(0, 0, 255));
    EXPECT_EQ(p.State().text, "");

    p.PrintBitmapDev(100, 200, 300, 700, file("header.bmp", makeBmp(300, 100, 24, stripes)));
    EXPECT_EQ(surface->images().at(1).rect, (DrawRect{350, 100, 850, 300}));
}

TEST_F(BitmapTest, EveryHeaderFormDrawsTheSamePicture)
{
    const QImage twin = drawn(makeBmp(BmpSpec{9, 4, 8}, paletteIndex));
    ASSERT_FALSE(twin.isNull());
    EXPECT_EQ(QColor(twin.pixel(1, 0)), QColor(255, 10, 10));
    BmpSpec core{9, 4, 8};
    core.coreHeader = true; // 12 bytes, 256 colours of 3 bytes
    EXPECT_EQ(drawn(makeBmp(core, paletteIndex)), twin);
    BmpSpec bare{9, 4, 8};
    bare.fileHeader = false; // the info header first, the pixels after the colours
    EXPECT_EQ(drawn(makeBmp(bare, paletteIndex)), twin);
    BmpSpec fewColours{9, 4, 8, 7}; // only the seven colours used
    EXPECT_EQ(drawn(makeBmp(fewColours, paletteIndex)), twin);

    // A newer, larger header is read as well.
    std::string v5 = makeBmp(BmpSpec{9, 4, 8}, paletteIndex);
    v5.insert(14 + 40, std::string(84, '\0'));
    testsupport::put32(v5, 14, 124);
    testsupport::put32(v5, 10, 14 + 124 + 256 * 4);
    EXPECT_EQ(drawn(v5), twin);
}

TEST_F(BitmapTest, APictureCutShortStillPrints)
{
    const std::string whole = makeBmp(300, 100, 24, stripes);
    const QImage cut = drawn(whole.substr(0, whole.size() / 2)); // the lower rows come first
    ASSERT_FALSE(cut.isNull());
    EXPECT_EQ(QColor(cut.pixel(0, 99)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(cut.pixel(0, 0)), QColor(0, 0, 0));
}

TEST_F(BitmapTest, FilesThatAreNoPictureDrawNothing)
{
    surface->clear();
    page->PrintBitmap(1.0, 1.0, 2.0, 2.0, "/nonexistent/folder/picture.bmp");
    EXPECT_TRUE(surface->images().empty());
    EXPECT_TRUE(drawn("").isNull());
    EXPECT_TRUE(drawn(std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + std::string(60, '\0')).isNull());
    EXPECT_TRUE(drawn(makeBmp(300, 100, 24, stripes).substr(0, 40)).isNull()); // shorter than its header
}

// Mended: the image size and the number of colours came from the file and
// were trusted, so a crafted picture made the drawing read past its data.
TEST_F(BitmapTest, APictureWhoseHeadersDisagreeDrawsNothing)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    BmpSpec small{300, 100, 24};
    small.imageSize = 100; // below its 100 rows of 900 bytes
    std::string nineBits = makeBmp(BmpSpec{8, 8, 8}, paletteIndex);
    testsupport::put16(nineBits, 28, 9);
    BmpSpec manyColours{8, 8, 8, 300};
    const Case cases[] = {
        {"image size below its rows", makeBmp(small, stripes)},
        {"9 bits per pixel", nineBits},
        {"300 colours at 8 bits", makeBmp(manyColours, paletteIndex)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(drawn(c.bytes).isNull()) << c.what;
    BmpSpec enough{300, 100, 24};
    enough.imageSize = 300 * 3 * 100;
    EXPECT_FALSE(drawn(makeBmp(enough, stripes)).isNull());
}
