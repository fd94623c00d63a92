/*
 * Turns an image into the bytes of a compressed BMP file, returned as a string. BmpFile drives the
 * work: ToPalette maps the pixels to indices, EncodeRle8 packs them row by row, and only then are
 * the headers written, since they hold the packed size. The mapping and the colour table use the
 * same Palette, so an index means the same colour in both.
 */
#include "printing/snapshotfile.h"

#include <unordered_map>

namespace snapshot {

namespace {

std::array<QRgb, 256> makePalette()
{
    std::array<QRgb, 256> palette{};
    std::size_t i = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette[i++] = qRgb(r * 51, g * 51, b * 51);
    for (int k = 1; k <= 40; ++k) {
        // Adding 20 before dividing by 41 rounds to the nearest grey: k = 1 gives 275 / 41 = 6, k
        // = 40 gives 249. With the 216 cube colours these 40 fill the array exactly.
        const int grey = (k * 255 + 20) / 41;
        palette[i++] = qRgb(grey, grey, grey);
    }
    return palette;
}

// Compares squared RGB distances, with -1 meaning no candidate yet. On a tie the lower index wins:
// (3, 3, 3) is 27 away from both black and grey 6, and gets black, index 0.
std::uint8_t nearest(QRgb colour)
{
    const auto& palette = Palette();
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const long dr = qRed(colour) - qRed(palette[static_cast<std::size_t>(i)]);
        const long dg = qGreen(colour) - qGreen(palette[static_cast<std::size_t>(i)]);
        const long db = qBlue(colour) - qBlue(palette[static_cast<std::size_t>(i)]);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// Low byte first, whatever the machine's own order: 0x1234 becomes 34 12.
void put16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// One row: runs of two or more equal pixels as (count, index); other pixels
// in absolute runs of at least three, padded to an even length; one or two
// odd pixels as runs of one.
void encodeRow(std::string& out, const std::uint8_t* row, int width)
{
    // Length of the equal run starting at `at`, which must lie inside the row. It stops at 255, as
    // the count has to fit in one byte; 300 equal pixels become runs of 255 and 45.
    auto runAt = [&](int at) {
        int run = 1;
        while (at + run < width && run < 255 && row[at + run] == row[at])
            ++run;
        return run;
    };
    int x = 0;
    while (x < width) {
        const int run = runAt(x);
        if (run >= 2) {
            out += static_cast<char>(run);
            out += static_cast<char>(row[x]);
            x += run;
            continue;
        }
        int end = x;
        // Collects single pixels until a run of two or more begins. The row 5 6 7 9 9 gives 00 03
        // 05 06 07 00, then 02 09.
        while (end < width && end - x < 255 && runAt(end) < 2)
            ++end;
        const int count = end - x;
        // After a zero byte the values 0, 1 and 2 are RLE8 escape codes, so an absolute run cannot
        // be that short.
        if (count < 3) {
            for (int i = x; i < end; ++i) {
                out += '\x01';
                out += static_cast<char>(row[i]);
            }
        } else {
            out += '\0';
            out += static_cast<char>(count);
            out.append(reinterpret_cast<const char*>(row + x), static_cast<std::size_t>(count));
            if (count % 2)
                out += '\0';
        }
        x = end;
    }
}

} // namespace

const std::array<QRgb, 256>& Palette()
{
    // Built on the first call and shared from then on.
    static const std::array<QRgb, 256> palette = makePalette();
    return palette;
}

IndexedPicture ToPalette(const QImage& picture)
{
    IndexedPicture out;
    if (picture.isNull())
        return out;
    // This format stores 32 bits per pixel, which lets a scan line be read as QRgb below.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    out.width = image.width();
    out.height = image.height();
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    // Remembers each colour's index, so the search through 256 entries runs once per distinct
    // colour.
    std::unordered_map<QRgb, std::uint8_t> known;
    std::size_t i = 0;
    for (int y = 0; y < out.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < out.width; ++x) {
            const QRgb colour = line[x] | 0xFF000000u;
            auto found = known.find(colour);
            if (found == known.end())
                found = known.emplace(colour, nearest(colour)).first;
            out.pixels[i++] = found->second;
        }
    }
    return out;
}

std::string EncodeRle8(const IndexedPicture& picture)
{
    std::string out;
    for (int y = picture.height - 1; y >= 0; --y) {
        encodeRow(out, picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width),
                  picture.width);
        out += '\0';
        // Row 0 is written last and ends the bitmap with 00 01; the others end with 00 00.
        out += y == 0 ? '\x01' : '\0';
    }
    return out;
}

std::string BmpFile(const QImage& picture)
{
    const IndexedPicture indexed = ToPalette(picture);
    // A null picture arrives here with both sizes 0 and yields an empty string.
    if (indexed.width <= 0 || indexed.height <= 0)
        return {};
    const std::string pixels = EncodeRle8(indexed);
    // File header, information header and 256 table entries of 4 bytes: the pixel data starts at
    // byte 1078.
    constexpr std::uint32_t kOffset = 14 + 40 + 1024;
    std::string out;
    out.reserve(kOffset + pixels.size());
    out += "BM";
    put32(out, kOffset + static_cast<std::uint32_t>(pixels.size()));
    put16(out, 0);
    put16(out, 0);
    put32(out, kOffset);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(indexed.width));
    // A positive height tells readers that the rows run from the bottom up, as EncodeRle8 writes
    // them.
    put32(out, static_cast<std::uint32_t>(indexed.height));
    put16(out, 1);  // planes
    put16(out, 8);  // bits per pixel
    put32(out, 1);  // RLE8
    put32(out, static_cast<std::uint32_t>(pixels.size()));
    put32(out, 0);  // resolution
    put32(out, 0);
    put32(out, 0);  // colours used: all 256
    put32(out, 0);  // important colours: all
    // Table entries are stored as blue, green, red and a zero byte.
    for (QRgb colour : Palette()) {
        out += static_cast<char>(qBlue(colour));
        out += static_cast<char>(qGreen(colour));
        out += static_cast<char>(qRed(colour));
        out += '\0';
    }
    out += pixels;
    return out;
}

std::string WithBmpExtension(const std::string& name)
{
    // The search is case-sensitive and covers the whole name: "a.bmp.old" stays as it is, "A.BMP"
    // becomes "A.BMP.bmp".
    return name.find(".bmp") == std::string::npos ? name + ".bmp" : name;
}

} // namespace snapshot
