/*
 * Checks the conversions between Windows-1252 bytes, UTF-8 and QString, and the case functions
 * that work on the single-byte form. Valid bytes must survive a round trip, while input that
 * cannot be converted yields "?" and, from the two-argument utf8ToCp1252, a false result.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteSurvivesTheRoundTrips)
{
    // The string includes the zero byte, so a conversion that stopped at a terminator would return
    // it too short.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));

    EXPECT_EQ(plat::fromQString(plat::toQString(all)), all);
    EXPECT_EQ(plat::utf8ToCp1252(plat::cp1252ToUtf8(all)), all);
}

TEST(Cp1252, KnownCharacters)
{
    EXPECT_EQ(plat::toQString("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(plat::cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(plat::cp1252ToUtf8("\xE4"), "\xC3\xA4");             // ä
    EXPECT_EQ(plat::utf8ToCp1252("Durchg\xC3\xA4nge"), "Durchg\xE4nge");
    EXPECT_EQ(plat::fromQString(QString::fromUtf8("\xE2\x80\x9E" "a\xE2\x80\x9C")), "\x84" "a\x93");
    // The unassigned bytes stand for the C1 controls of the same value.
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(plat::cp1252ToUnicode(b), static_cast<char32_t>(b));
}

// Plain ASCII runs are copied whole; the first other byte may stand anywhere
// in or after them.
TEST(Cp1252, ToUtf8WhereverTheFirstNonAsciiByteStands)
{
    // The lengths lie on both sides of 8 and 16, where a copy done in blocks of eight would change
    // over to its remainder.
    for (size_t length : {0u, 1u, 7u, 8u, 9u, 16u, 23u}) {
        // When at equals length no byte is replaced, which covers the pure ASCII text and the
        // empty one.
        for (size_t at = 0; at <= length; ++at) {
            std::string text(length, 'a');
            std::string expected = text;
            if (at < length) {
                text[at] = '\xE4';
                expected = std::string(at, 'a') + "\xC3\xA4" + std::string(length - at - 1, 'a');
            }
            EXPECT_EQ(plat::cp1252ToUtf8(text), expected) << length << " " << at;
        }
    }
    // The lengths are given because the text holds a zero byte: 7 + 4 = 11 bytes in, and 7 + 3 + 1
    // + 1 + 2 = 14 out.
    EXPECT_EQ(plat::cp1252ToUtf8(std::string("Turnier\x80\x00x\xFF", 11)), std::string("Turnier\xE2\x82\xAC\x00x\xC3\xBF", 14));
}

TEST(Cp1252, UnrepresentableAndMalformedInput)
{
    // The same string serves all three calls, so each must replace its content and not append to
    // it.
    std::string out;
    EXPECT_FALSE(plat::utf8ToCp1252("\xE4\xB8\xAD", out)); // a CJK character
    EXPECT_EQ(out, "?");
    EXPECT_FALSE(plat::utf8ToCp1252("a\xC3", out)); // cut off in the middle
    EXPECT_EQ(out, "a?");
    EXPECT_FALSE(plat::utf8ToCp1252("\xFF" "b", out));
    EXPECT_EQ(out, "?b");
    EXPECT_EQ(plat::fromQString(QString(QChar(0x4E2D))), "?");
}

TEST(Cp1252, CaseMapping)
{
    // The distance between the cases varies: 0xFC to 0xDC is 0x20, but 0x9A to 0x8A is only 0x10.
    EXPECT_EQ(plat::toUpperCp1252("m\xFC" "ller \x9A"), "M\xDC" "LLER \x8A");
    EXPECT_EQ(plat::toLowerCp1252("\xC4Z"), "\xE4z");
    EXPECT_TRUE(plat::equalsNoCase("Choosen", "CHOOSEN"));
    EXPECT_FALSE(plat::equalsNoCase("a", "ab"));
}
