/*
 * Turns the bytes of an uncompressed Windows bitmap into an RGB32 QImage, or a null image when a
 * check fails. LoadBmpFile() fetches the file and hands it to DecodeBmp(), which works front to
 * back: headers, channel masks, colour table, position of the pixels, then the rows. Numbers and
 * pixels are read through Reader, which yields 0 past the end, so a file cut short can still be
 * decoded when the rules allow it.
 */
#include "controls/bmpfile.h"

#include "platform/filewriter.h"

#include <algorithm>
#include <cstdint>

namespace {

// Keeps the 64-bit sizes below from overflowing: at 32 bits a pixel, 32768 x 32768 comes to 2^32
// bytes.
constexpr std::int64_t kMaxSide = 32768;

struct Reader {
    std::string_view bytes;
    // Compares by subtraction because offset + n could wrap round when the offset comes from the
    // file.
    bool has(std::size_t offset, std::size_t n) const { return offset <= bytes.size() && n <= bytes.size() - offset; }
    // Bytes beyond the end read as 0.
    std::uint32_t u8(std::size_t o) const { return o < bytes.size() ? static_cast<unsigned char>(bytes[o]) : 0u; }
    std::uint32_t u16(std::size_t o) const { return u8(o) | (u8(o + 1) << 8); }
    std::uint32_t u32(std::size_t o) const { return u16(o) | (u16(o + 2) << 16); }
    std::int32_t i32(std::size_t o) const { return static_cast<std::int32_t>(u32(o)); }
};

// One colour channel held under a bit mask, scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Channel(std::uint32_t m = 0)
        : mask(m)
    {
        // A zero mask has no set bit, so the loop below would not end. The channel keeps 0 bits
        // and value() gives 0.
        if (!m)
            return;
        while (!(m & 1)) {
            m >>= 1;
            ++shift;
        }
        while (m & 1) {
            m >>= 1;
            ++bits;
        }
        // A 10-bit mask 0x3FF00000 has shift 20; it becomes shift 22 with 8 bits, and the mask is
        // rebuilt as 0x3FC00000.
        if (bits > 8) { // keep the 8 most significant bits
            shift += bits - 8;
            bits = 8;
        }
        mask = ((1u << bits) - 1) << shift;
    }
    int value(std::uint32_t pixel) const
    {
        if (!bits)
            return 0;
        // Scales with rounding so that full intensity gives 255: with 5 bits, 31 gives 255 and 16
        // gives (16 * 255 + 15) / 31 = 132.
        const std::uint32_t v = (pixel & mask) >> shift;
        const std::uint32_t max = (1u << bits) - 1;
        return static_cast<int>((v * 255 + max / 2) / max);
    }
};

} // namespace

QImage DecodeBmp(std::string_view bytes, const BmpReadRules& rules)
{
    const Reader r{bytes};
    const bool fileHeader = r.has(0, 2) && bytes[0] == 'B' && bytes[1] == 'M';
    if (!fileHeader && !rules.fileHeaderOptional)
        return {};
    // Where the info header begins.
    const std::size_t base = fileHeader ? 14 : 0;
    if (!r.has(base, 4))
        return {};
    const std::uint32_t dataOffset = fileHeader ? r.u32(10) : 0;
    const std::uint32_t headerSize = r.u32(base);
    const bool core = headerSize == 12;
    if (!(core || headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124))
        return {};
    // This holds under every rule set: even with readShortFiles the info header must be whole.
    if (!r.has(base, headerSize))
        return {};

    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t colorsUsed = 0;
    if (core) {
        width = r.u16(base + 4);
        height = r.u16(base + 6);
        bitCount = static_cast<int>(r.u16(base + 10));
    } else {
        width = r.i32(base + 4);
        height = r.i32(base + 8);
        bitCount = static_cast<int>(r.u16(base + 14));
        compression = r.u32(base + 16);
        imageSize = r.u32(base + 20);
        colorsUsed = r.u32(base + 32);
    }
    // A negative height marks rows stored from top to bottom. In 64 bits even the most negative
    // 32-bit value can be negated.
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > rules.maxPixels)
        return {};
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return {};
    if (core && (bitCount == 16 || bitCount == 32))
        return {};
    const bool bitFields = compression == 3;
    if (compression != 0 && !(bitFields && (bitCount == 16 || bitCount == 32)))
        return {};

    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 gives 4 words,
    // so 16 bytes.
    const std::int64_t stride = ((width * bitCount + 31) / 32) * 4;
    const auto rowBytes = static_cast<std::size_t>(stride * height);
    if (rules.readShortFiles) {
        // The headers must agree with themselves: every row inside the image
        // size, no more colours than the bit count can address.
        if (imageSize != 0 && imageSize < rowBytes)
            return {};
        if (bitCount <= 8 ? colorsUsed > (1u << bitCount) : colorsUsed > 256)
            return {};
    }

    // Bit-field masks: inside the larger headers, after the 40-byte one.
    std::size_t afterHeader = base + headerSize;
    Channel red, green, blue;
    if (bitFields) {
        // Offset 40 fits both layouts. After a 40-byte header the 12 mask bytes lie outside it, so
        // whatever follows starts 12 bytes later. Masks missing from a short file read as 0 and
        // give black.
        const std::size_t maskAt = base + 40;
        if (headerSize == 40) {
            if (!r.has(afterHeader, 12) && !rules.readShortFiles)
                return {};
            afterHeader += 12;
        }
        red = Channel(r.u32(maskAt));
        green = Channel(r.u32(maskAt + 4));
        blue = Channel(r.u32(maskAt + 8));
    } else if (bitCount == 16) {
        red = Channel(0x7C00);
        green = Channel(0x03E0);
        blue = Channel(0x001F);
    } else if (bitCount == 32) {
        red = Channel(0x00FF0000);
        green = Channel(0x0000FF00);
        blue = Channel(0x000000FF);
    }

    // The colour table: the colours used, or as many as the bit count addresses.
    const std::size_t entry = core ? 3 : 4;
    // Above 8 bits no pixel looks into the table, but its size still counts when the pixels are
    // located by what precedes them.
    std::uint32_t tableEntries = core ? 0 : colorsUsed;
    QList<QRgb> palette;
    if (bitCount <= 8) {
        const std::uint32_t maxColors = 1u << bitCount;
        tableEntries = (colorsUsed == 0 || colorsUsed > maxColors) ? maxColors : colorsUsed;
        // Entries missing from a short palette count as black.
        if (!r.has(afterHeader, entry) && !rules.readShortFiles)
            return {};
        const std::size_t available = r.has(afterHeader, 0) ? (bytes.size() - afterHeader) / entry : 0;
        const auto present = static_cast<std::uint32_t>(std::min<std::size_t>(tableEntries, available));
        // The palette gets an entry for every value the bit count can hold, not just for those in
        // the file, so the lookups in pixel() stay in range.
        palette.fill(qRgb(0, 0, 0), static_cast<qsizetype>(maxColors));
        for (std::uint32_t i = 0; i < present; ++i) {
            const std::size_t o = afterHeader + i * entry;
            palette[static_cast<qsizetype>(i)] = qRgb(static_cast<int>(r.u8(o + 2)), static_cast<int>(r.u8(o + 1)),
                                                      static_cast<int>(r.u8(o)));
        }
    }

    // The pixels: at the file header's offset, else right after the colour table.
    std::size_t bitsAt = 0;
    // Offset 0 counts as not given only when the file header is optional; otherwise it goes to the
    // check below and is refused.
    if (fileHeader && (dataOffset != 0 || !rules.fileHeaderOptional)) {
        if (dataOffset < afterHeader)
            return {};
        bitsAt = dataOffset;
    } else {
        bitsAt = afterHeader + static_cast<std::size_t>(tableEntries) * entry;
    }
    if (!r.has(bitsAt, rowBytes) && !rules.readShortFiles)
        return {};

    // The leftmost pixel sits in the highest bits: at 1 bit, x = 10 is in byte 1, shifted down by
    // 5; at 4 bits an even x takes the upper half of its byte.
    auto pixel = [&](std::size_t row, std::int64_t x) -> QRgb {
        switch (bitCount) {
        case 1:
            return palette[(r.u8(row + static_cast<std::size_t>(x / 8)) >> (7 - x % 8)) & 1];
        case 4:
            return palette[(r.u8(row + static_cast<std::size_t>(x / 2)) >> (x % 2 ? 0 : 4)) & 0xF];
        case 8:
            return palette[r.u8(row + static_cast<std::size_t>(x))];
        case 16: {
            const std::uint32_t p = r.u16(row + static_cast<std::size_t>(x * 2));
            return qRgb(red.value(p), green.value(p), blue.value(p));
        }
        case 24: {
            const std::size_t o = row + static_cast<std::size_t>(x * 3);
            return qRgb(static_cast<int>(r.u8(o + 2)), static_cast<int>(r.u8(o + 1)), static_cast<int>(r.u8(o)));
        }
        default: {
            const std::uint32_t p = r.u32(row + static_cast<std::size_t>(x * 4));
            return qRgb(red.value(p), green.value(p), blue.value(p));
        }
        }
    };

    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // Rows beyond the end of a file cut short are all zero bytes. A short
    // header can promise millions of them: one fill of the whole image is
    // far quicker than row by row, and the rows in the file overwrite it.
    const bool rowsMissing = bitsAt + static_cast<std::size_t>((height - 1) * stride) >= bytes.size();
    // Reading at bytes.size() yields zeros, so the fill is palette entry 0, or black above 8 bits.
    if (rowsMissing)
        image.fill(pixel(bytes.size(), 0));
    for (std::int64_t y = 0; y < height; ++y) {
        const std::size_t row = bitsAt + static_cast<std::size_t>((topDown ? y : height - 1 - y) * stride);
        // Skip rather than stop: in a bottom-up file the top of the image is stored last, so the
        // missing rows come first in this loop. A row cut midway is still decoded, its lost bytes
        // as zeros.
        if (row >= bytes.size())
            continue;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (std::int64_t x = 0; x < width; ++x)
            out[x] = pixel(row, x);
    }
    return image;
}

QImage LoadBmpFile(const std::string& path, const BmpReadRules& rules)
{
    const std::optional<std::string> bytes = plat::readFile(path, plat::FileKind::Picture);
    if (!bytes)
        return {};
    return DecodeBmp(*bytes, rules);
}
