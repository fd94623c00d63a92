/*
 * Builds a bitmap in memory as one zero-filled string, sized in advance from the header, palette
 * and padded rows, and then fills it in place by offset. Header fields go through the
 * little-endian writers, which tests can also use to alter a finished picture. The colours come
 * from a callback that sees y = 0 as the top row, whatever order the rows have in the file.
 */
#include "support/bmpbuilder.h"

namespace testsupport {

// Low byte first: 0x1234 is stored as 34 12. Higher bits are dropped, and both bytes must already
// exist in the string.
void put16(std::string& s, std::size_t at, std::uint32_t v)
{
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& s, std::size_t at, std::uint32_t v)
{
    put16(s, at, v & 0xFFFF);
    put16(s, at + 2, v >> 16);
}

std::string makeBmp(const BmpSpec& spec, const std::function<std::uint32_t(int x, int y)>& pixel)
{
    const int bits = spec.bits;
    // An explicit count wins; otherwise 4 bits give 16 entries and 24 bits none.
    const int paletteSize = spec.colours ? spec.colours : (bits <= 8 ? 1 << bits : 0);
    const std::size_t entry = spec.coreHeader ? 3 : 4;
    const std::size_t headerAt = spec.fileHeader ? 14 : 0;
    const std::size_t headerSize = spec.coreHeader ? 12 : 40;
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits need 9 bytes and take 12.
    const int stride = ((spec.width * bits + 31) / 32) * 4;
    const int rows = spec.height < 0 ? -spec.height : spec.height;
    const std::size_t offset = headerAt + headerSize + static_cast<std::size_t>(paletteSize) * entry;
    std::string s(offset + static_cast<std::size_t>(stride * rows), '\0');
    if (spec.fileHeader) {
        s[0] = 'B';
        s[1] = 'M';
        put32(s, 2, static_cast<std::uint32_t>(s.size()));
        put32(s, 10, static_cast<std::uint32_t>(offset));
    }
    put32(s, headerAt, static_cast<std::uint32_t>(headerSize));
    if (spec.coreHeader) {
        put16(s, headerAt + 4, static_cast<std::uint32_t>(spec.width));
        put16(s, headerAt + 6, static_cast<std::uint32_t>(spec.height));
        put16(s, headerAt + 8, 1);
        put16(s, headerAt + 10, static_cast<std::uint32_t>(bits));
    } else {
        put32(s, headerAt + 4, static_cast<std::uint32_t>(spec.width));
        put32(s, headerAt + 8, static_cast<std::uint32_t>(spec.height));
        put16(s, headerAt + 12, 1);
        put16(s, headerAt + 14, static_cast<std::uint32_t>(bits));
        // Written as given, not calculated, so a test can choose any value.
        put32(s, headerAt + 20, spec.imageSize);
        put32(s, headerAt + 32, static_cast<std::uint32_t>(spec.colours));
    }
    const std::size_t paletteAt = headerAt + headerSize;
    for (int i = 0; i < paletteSize; ++i) {
        const auto v = static_cast<char>((10 * i) & 0xFF);
        const std::size_t at = paletteAt + static_cast<std::size_t>(i) * entry;
        s[at] = v;                        // blue
        s[at + 1] = v;                    // green
        s[at + 2] = static_cast<char>(0xFF); // red
    }
    for (int y = 0; y < rows; ++y) {
        // With a positive height the rows are stored bottom-up: of 3 rows, y = 0 goes to file row
        // 2.
        const int fileRow = spec.height < 0 ? y : rows - 1 - y;
        const std::size_t row = offset + static_cast<std::size_t>(fileRow * stride);
        for (int x = 0; x < spec.width; ++x) {
            const std::uint32_t v = pixel(x, y);
            if (bits == 24) {
                s[row + static_cast<std::size_t>(x) * 3] = static_cast<char>(v & 0xFF);
                s[row + static_cast<std::size_t>(x) * 3 + 1] = static_cast<char>((v >> 8) & 0xFF);
                s[row + static_cast<std::size_t>(x) * 3 + 2] = static_cast<char>((v >> 16) & 0xFF);
            } else if (bits <= 8) {
                const int perByte = 8 / bits;
                const std::size_t at = row + static_cast<std::size_t>(x / perByte);
                // The leftmost pixel takes the highest bits: at 4 bits x = 0 shifts by 4 and x = 1
                // by 0. The index must fit into its bits, or it spills into a neighbour.
                const int shift = 8 - bits * (x % perByte + 1);
                s[at] = static_cast<char>(static_cast<unsigned char>(s[at]) | (v << shift));
            }
        }
    }
    return s;
}

} // namespace testsupport
