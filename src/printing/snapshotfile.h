#pragma once
// The picture file of a preview snapshot: a Windows BMP file with 8 bits per
// pixel, RLE8 compression and a colour table of 256 entries from a fixed
// palette, to which every pixel is mapped by its nearest colour.

#include <QImage>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace snapshot {

// The 216 colours of the colour cube (0, 51, 102, 153, 204 and 255 in red,
// green and blue) and 40 greys between its six.
const std::array<QRgb, 256>& Palette();

// A picture as indices into the palette, rows from the top.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};
// Each pixel as its nearest palette colour; empty for a null picture.
IndexedPicture ToPalette(const QImage& picture);

// The pixel data as the file holds it: rows from the bottom, each run of
// equal pixels as a count and an index, other pixels in absolute runs,
// "end of line" after each row but the last and "end of bitmap" after it.
std::string EncodeRle8(const IndexedPicture& picture);

// The whole file: file header, information header, colour table, pixel
// data. Empty for a null picture.
std::string BmpFile(const QImage& picture);

// The name a typed name is saved under: ".bmp" is appended unless the name
// holds ".bmp" in those letters somewhere.
std::string WithBmpExtension(const std::string& name);

} // namespace snapshot
