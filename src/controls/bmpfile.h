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
#include <string>
#include <string_view>

QImage DecodeBmp(std::string_view bytes);
// The file at a Windows-1252 path; null when it cannot be read or decoded.
QImage LoadBmpFile(const std::string& path);
