#pragma once
// Text in logic and files is std::string holding Windows-1252 bytes.
// These are the only conversions to and from other encodings.

#include <QString>
#include <string>
#include <string_view>

namespace plat {

// Windows-1252 -> QString. The five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value so
// that every byte survives a round trip.
QString toQString(std::string_view cp1252);

// QString -> Windows-1252. Characters the code page cannot hold become '?'.
std::string fromQString(const QString& text);

std::string cp1252ToUtf8(std::string_view cp1252);

// Fails (returns false) when the UTF-8 is malformed or holds a character the
// code page cannot hold; `out` then has '?' in those places.
bool utf8ToCp1252(std::string_view utf8, std::string& out);
std::string utf8ToCp1252(std::string_view utf8);
// Whether the bytes are well-formed UTF-8 (plain ASCII is).
bool isWellFormedUtf8(std::string_view bytes);

// Unicode code point of one Windows-1252 byte.
char32_t cp1252ToUnicode(unsigned char byte);
// The Windows-1252 byte of a code point, or -1 when there is none.
int unicodeToCp1252(char32_t cp);

// ASCII-only case folding, as the key file and the file lookups need it.
std::string toLowerAscii(std::string_view s);
bool equalsNoCase(std::string_view a, std::string_view b);

// Upper/lower case of Windows-1252 text, letters with accents included.
std::string toUpperCp1252(std::string_view s);
std::string toLowerCp1252(std::string_view s);

} // namespace plat
