#include "platform/textfit.h"

#include <gtest/gtest.h>

namespace {

// Every character half the size wide: at 10 pt a character takes 5.
double Measure(double size, std::string_view text)
{
    return size * 0.5 * static_cast<double>(text.size());
}

std::string Joined(const plat::FittedText& fitted)
{
    std::string out;
    for (const std::string& line : fitted.lines)
        out += (out.empty() ? "" : "|") + line;
    return out;
}

plat::TextField Field(double width, plat::FitKind kind = plat::FitKind::Name, int lines = 1)
{
    plat::TextField field;
    field.width = width;
    field.size = 10;
    field.kind = kind;
    if (lines > 1)
        field.lines = [lines](double) { return lines; };
    return field;
}

TEST(TextFit, ATextIsWrappedThenSetSmallerThenANameIsCutVisibly)
{
    struct Case {
        const char* text;
        double width;
        plat::FitKind kind;
        int lines;
        double size;
        const char* expected;
        bool cut;
    };
    const std::string e(1, plat::kEllipsis);
    const Case cases[] = {
        // Fits as it stands.
        {"ESV Au", 40, plat::FitKind::Name, 1, 10, "ESV Au", false},
        // Set smaller until the line holds it: 12 characters in 40 need 6.5 pt.
        {"ESV Rottau 2", 40, plat::FitKind::Name, 1, 6.5, "ESV Rottau 2", false},
        // Wrapped over two lines at the chosen size first.
        {"Gelbe Karte Spieler C", 60, plat::FitKind::Name, 2, 10, "Gelbe Karte|Spieler C", false},
        // Typed line breaks are blanks.
        {"Gelbe\r\nKarte", 60, plat::FitKind::Name, 1, 10, "Gelbe Karte", false},
        // A word no line holds breaks after its hyphen where the field has
        // lines enough: whole, nothing marked as cut.
        {"Hinterwaldbacher-Unterholzer", 54, plat::FitKind::Name, 2, 6, "Hinterwaldbacher-|Unterholzer", false},
        // 6 pt cannot hold it: cut with a visible mark.
        {"Tauernblick Oberhollensteiner", 30, plat::FitKind::Name, 1, 6, "Tauernbli", true},
        // A value is never cut, however small it must be set.
        {"Gesamtpunkte 45:17", 30, plat::FitKind::Value, 1, 3, "Gesamtpunkte 45:17", false},
        {"bis 10.03.2024 zugesagt", 40, plat::FitKind::Value, 2, 5.5, "bis 10.03.2024|zugesagt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const plat::FittedText fitted = plat::FitText(c.text, Field(c.width, c.kind, c.lines), Measure);
        EXPECT_DOUBLE_EQ(fitted.size, c.size);
        EXPECT_EQ(fitted.cut, c.cut);
        EXPECT_EQ(Joined(fitted), std::string(c.expected) + (c.cut ? e : ""));
        for (const std::string& line : fitted.lines)
            EXPECT_LE(Measure(fitted.size, line), c.width);
    }
}

TEST(TextFit, ACutKeepsTheEndAndEveryNumberSoTwoTeamsOfOneClubStayApart)
{
    const std::string e(1, plat::kEllipsis);
    // The start number given as the end stays after the mark.
    plat::TextField field = Field(45);
    field.end = " (5)";
    plat::FittedText fitted = plat::FitText("Tauernblick Oberhollensteiner", field, Measure);
    EXPECT_EQ(Joined(fitted), "Tauernblic" + e + " (5)");
    EXPECT_TRUE(fitted.cut);

    // The team's number at the name's end is kept by itself.
    const std::string one = Joined(plat::FitText("Tauernblick Oberhollensteiner 1", Field(45), Measure));
    const std::string two = Joined(plat::FitText("Tauernblick Oberhollensteiner 2", Field(45), Measure));
    EXPECT_EQ(one, "Tauernblick" + e + " 1");
    EXPECT_NE(one, two);
    // Both: the team's number before the given end.
    field = Field(55);
    field.end = " (4)";
    fitted = plat::FitText("Tauernblick Oberhollensteiner 2", field, Measure);
    EXPECT_EQ(Joined(fitted), "Tauernblick" + e + " 2 (4)");
    EXPECT_TRUE(fitted.cut);

    // A number inside the name would be dropped by a cut: set smaller instead.
    fitted = plat::FitText("Sankt Johann im Pongau SV 1952 Eisstock", Field(40), Measure);
    EXPECT_FALSE(fitted.cut);
    EXPECT_LT(fitted.size, 6);
    EXPECT_EQ(Joined(fitted), "Sankt Johann im Pongau SV 1952 Eisstock");
}

TEST(TextFit, AFieldWhoseLinesDependOnTheSizeTakesMoreLinesWhenSetSmaller)
{
    // A box 24 high with lines as high as the size: 2 lines at 10 pt, 4 at 6.
    plat::TextField field = Field(50, plat::FitKind::Value);
    field.lines = [](double size) { return static_cast<int>(24 / size); };
    const std::string remark = "Protest der Mannschaft 3 wegen Bahn 4 eingelegt, Strafe 25,00";
    const plat::FittedText fitted = plat::FitText(remark, field, Measure);
    EXPECT_FALSE(fitted.cut);
    EXPECT_LE(static_cast<int>(fitted.lines.size()), static_cast<int>(24 / fitted.size));
    std::string back;
    for (const std::string& line : fitted.lines)
        back += (back.empty() ? "" : " ") + line;
    EXPECT_EQ(back, remark);
}

} // namespace
