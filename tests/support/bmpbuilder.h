#pragma once
// Windows bitmap files built byte by byte, for the tests of the readers and
// of printed pictures.

#include <cstdint>
#include <functional>
#include <string>

namespace testsupport {

struct BmpSpec {
    int width = 1;
    int height = 1; // negative: rows top-down
    int bits = 24;
    int colours = 0;            // the colours-used field; the palette then has that many entries
    bool coreHeader = false;    // the 12-byte header with 3-byte palette entries
    bool fileHeader = true;     // the 14-byte "BM" header with the pixels' offset
    std::uint32_t imageSize = 0; // the image size field (40-byte header)
};

// `pixel(x, y)` gives the colour (0xRRGGBB) of a 24-bit picture, or the
// palette index at 1, 4 and 8 bits. Palette entry i is red 255, green and
// blue 10 * i (mod 256).
std::string makeBmp(const BmpSpec& spec, const std::function<std::uint32_t(int x, int y)>& pixel);
inline std::string makeBmp(int width, int height, int bits, const std::function<std::uint32_t(int, int)>& pixel,
                           int colours = 0)
{
    return makeBmp(BmpSpec{width, height, bits, colours}, pixel);
}
inline std::string solidBmp(int width, int height, std::uint32_t rgb)
{
    return makeBmp(width, height, 24, [rgb](int, int) { return rgb; });
}

void put16(std::string& s, std::size_t at, std::uint32_t v);
void put32(std::string& s, std::size_t at, std::uint32_t v);

} // namespace testsupport
