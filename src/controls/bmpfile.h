#pragma once
// Reading Windows bitmap files (".bmp") without trusting their headers:
// sizes, bit counts, palettes and the pixel data are checked against the
// file before anything is decoded. A damaged or unsupported file gives a
// null image.
//
// Read: the core (12-byte) and info (40, 52, 56, 108, 124-byte) headers;
// 1, 4 and 8 bits with a palette, 16 and 32 bits plain or with bit-field
// masks, 24 bits; bottom-up and top-down rows. Not read: compressed files.

#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>

// How far a file may stray from the plain form. The defaults suit a picture
// shown on screen: everything the headers promise must be in the file.
struct BmpReadRules {
    // The file may begin with its info header, without the "BM" file header.
    bool fileHeaderOptional = false;
    // Palette entries and pixel rows cut off by the file's end read as zeros
    // (black), as long as the headers agree with themselves: an image size
    // field too small for the rows, or more colours than the bit count
    // allows, still give nothing.
    bool readShortFiles = false;
    // Pictures with more pixels are refused: 2^26 of them take 256 MB.
    // Tests that read many damaged files lower it.
    static constexpr std::int64_t kMaxPixels = std::int64_t(1) << 26;
    std::int64_t maxPixels = kMaxPixels;

    // The rules of pictures on printed pages: header pictures cut short keep
    // printing.
    static BmpReadRules Printing() { return {true, true, kMaxPixels}; }
};

QImage DecodeBmp(std::string_view bytes, const BmpReadRules& rules = {});
// The file at a Windows-1252 path; null when it cannot be read or decoded.
QImage LoadBmpFile(const std::string& path, const BmpReadRules& rules = {});
