/*
 * Converts text between Windows-1252 bytes, UTF-8 and QString, and changes or ignores letter case.
 * The conversions to and from Windows-1252 meet in cp1252ToUnicode and unicodeToCp1252, which map
 * single characters through kHigh; the string functions loop over them. Every byte survives the
 * way to Unicode and back, whereas a character without a byte becomes '?' on the way in. Two kinds
 * of case handling stand side by side: one touches only A to Z, the other goes through Unicode and
 * so reaches accented letters too.
 */
#include "platform/text.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <cstring>

namespace plat {

namespace {

// Code points of 0x80..0x9F. Unassigned bytes keep their own value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The ranges decide the length, and each byte after the first carries six bits. U+20AC takes
// three: 0xE0 | 2 gives E2, then 82 and AC.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

char32_t cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

int unicodeToCp1252(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    // What is left can only match in the table. U+20AC is entry 0 and gives 0x80, while U+0080
    // itself is not in it and gives -1.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}

QString toQString(std::string_view cp1252)
{
    QString out;
    out.reserve(static_cast<qsizetype>(cp1252.size()));
    // Every code point a byte can map to lies below 0x10000, so one byte makes exactly one QChar.
    for (unsigned char c : cp1252)
        out.append(QChar(static_cast<char16_t>(cp1252ToUnicode(c))));
    return out;
}

std::string fromQString(const QString& text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        char32_t cp = it->unicode();
        // A surrogate pair is taken as one character and gives one '?' rather than two; half a
        // pair alone also ends as '?'.
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        const int b = unicodeToCp1252(cp);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view cp1252)
{
    // Paths and names are nearly always plain ASCII, which reads the same in
    // both: copied up to the first byte that is not, eight bytes at a time.
    size_t ascii = 0;
    // The mask picks the top bit of each of the eight bytes, so the order of bytes in the word
    // does not matter. memcpy is used because the text need not be aligned. The loop below finds
    // the exact byte in the word that stopped this one, and covers a tail shorter than eight.
    for (std::uint64_t word = 0; ascii + 8 <= cp1252.size(); ascii += 8) {
        std::memcpy(&word, cp1252.data() + ascii, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    while (ascii < cp1252.size() && static_cast<unsigned char>(cp1252[ascii]) < 0x80)
        ++ascii;
    std::string out;
    // Counts two bytes for each byte after the ASCII part; those that need three, such as 0x80,
    // may make the string grow.
    out.reserve(cp1252.size() + (cp1252.size() - ascii));
    out.append(cp1252.substr(0, ascii));
    for (unsigned char c : cp1252.substr(ascii))
        appendUtf8(out, cp1252ToUnicode(c));
    return out;
}

// Returns false when at least one '?' had to be put in, yet out still holds the converted text.
// out is emptied before utf8 is read, so utf8 must not be a view of it.
bool utf8ToCp1252(std::string_view utf8, std::string& out)
{
    out.clear();
    out.reserve(utf8.size());
    bool ok = true;
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back('?');
            ok = false;
            ++i;
            continue;
        }
        // A lead byte that asks for more bytes than are left ends the conversion, with one '?' for
        // the whole rest: E2 82 at the end gives a single '?'.
        if (extra > 0 && i + static_cast<size_t>(extra) >= utf8.size()) {
            out.push_back('?');
            ok = false;
            break;
        }
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) {
                good = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!good) {
            out.push_back('?');
            ok = false;
            // Steps over the lead byte only, so the byte that did not fit is read afresh: C3 41 42
            // gives "?AB".
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        const int b = unicodeToCp1252(cp);
        if (b < 0) {
            out.push_back('?');
            ok = false;
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    return ok;
}

bool isWellFormedUtf8(std::string_view bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call. The decoder does its work when its result is turned into a QString, so decoded is
    // needed although nothing reads it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

std::string utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    utf8ToCp1252(utf8, out);
    return out;
}

std::string toLowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Folds the same letters as toLowerAscii but makes no copies. Bytes from 0x80 up must be equal, so
// C4 and E4 (the two cases of one accented letter) differ.
bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

namespace {
// Keeps the length, one byte for one byte. A letter whose other case has no byte stays as it is:
// B5, the micro sign, has the capital U+039C, which Windows-1252 lacks.
std::string mapCase(std::string_view s, bool upper)
{
    std::string out(s);
    for (char& c : out) {
        const QChar q(static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(c))));
        const QChar m = upper ? q.toUpper() : q.toLower();
        const int b = unicodeToCp1252(m.unicode());
        if (b >= 0)
            c = static_cast<char>(b);
    }
    return out;
}
} // namespace

std::string toUpperCp1252(std::string_view s)
{
    return mapCase(s, true);
}

std::string toLowerCp1252(std::string_view s)
{
    return mapCase(s, false);
}

} // namespace plat
