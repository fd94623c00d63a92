// Texts on the page: flags, wrapping, the next row, the state a text leaves,
// texts in rectangles and the format codes.
#include "pagefixture.h"

#include "platform/textfit.h"

using plat::DrawRect;
using namespace plat; // DT_ flags

namespace {

std::string words(int count, const std::string& word = "abcdefgh")
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + word;
    return text;
}

} // namespace

TEST_F(PageTest, DefaultFlagsWrapAtBlanksAndRunOnBelowTheBottomMargin)
{
    page->SetBottomMargin(1.5);
    const std::string text = words(60); // 11 words of 9 characters fit into 7.0 in
    const double next = page->Print(1.0, 1.0, "%s", text.c_str());
    ASSERT_EQ(surface->texts().size(), 1u);
    const auto t = surface->texts()[0];
    EXPECT_EQ(t.rect, (DrawRect{600, 600, 4800, 900}));
    EXPECT_EQ(t.format, DT_NOPREFIX | DT_NOCLIP | DT_WORDBREAK);
    EXPECT_EQ(t.font, (DrawFont{"Times New Roman", h10, 400, false, false, false}));
    ASSERT_EQ(t.layout.lines, 6);
    for (std::size_t i = 0; i < t.layout.segments.size(); ++i) {
        const auto& s = t.layout.segments[i];
        EXPECT_EQ(s.text, words(i < 5 ? 11 : 5));
        EXPECT_EQ(s.x, 600);
        EXPECT_EQ(s.y, 600 + static_cast<int>(i) * h10);
        EXPECT_LE(s.width, 4200);
    }
    EXPECT_DOUBLE_EQ(next, inch(600 + 6 * h10)); // below the bottom margin: nothing cut

    // 0x20 alone wraps the same way but is clipped to the margins.
    page->PrintEx(1.0, 1.0, 0x20, 0, "%s", text.c_str());
    const auto clipped = surface->texts().at(1);
    EXPECT_EQ(clipped.format, DT_NOPREFIX | DT_WORDBREAK);
    EXPECT_EQ(clipped.rect, (DrawRect{600, 600, 4800, 900}));
    EXPECT_EQ(clipped.layout.lines, 6);
}

TEST_F(PageTest, TextFlagsBecomeFontAndDrawTextFormat)
{
    struct Case {
        int flags;
        unsigned format;
        int weight;
        bool italic, underline, strikeOut;
    } cases[] = {
        {0x1, DT_NOPREFIX | DT_WORDBREAK, 700, false, false, false},
        {0xE, DT_NOPREFIX | DT_WORDBREAK, 400, true, true, true},
        {0xC0, DT_NOPREFIX | DT_CENTER | DT_WORDBREAK, 400, false, false, false}, // centring wins
        {0x40, DT_NOPREFIX | DT_RIGHT | DT_WORDBREAK, 400, false, false, false},
        {0xB00, DT_NOPREFIX | DT_VCENTER | DT_EXPANDTABS | DT_SINGLELINE, 400, false, false, false},
        {0x420, DT_NOPREFIX | DT_NOCLIP | DT_WORDBREAK, 400, false, false, false},
    };
    for (const Case& c : cases) {
        surface->clear();
        page->PrintEx(1.0, 1.0, c.flags, 12, "%s", "Text");
        ASSERT_EQ(surface->texts().size(), 1u) << c.flags;
        const auto t = surface->texts()[0];
        EXPECT_EQ(t.format, c.format) << c.flags;
        EXPECT_EQ(t.font, (DrawFont{"Times New Roman", 100, c.weight, c.italic, c.underline, c.strikeOut})) << c.flags;
    }
}

TEST_F(PageTest, TextsRightOfOrBelowTheMarginsAreSkippedAndGiveTheirRowBack)
{
    page->SetBottomMargin(2.0);
    EXPECT_DOUBLE_EQ(page->PrintEx(3.0, 1.0, 0x420, 10, "%s", "below"), 3.0);
    EXPECT_DOUBLE_EQ(page->PrintEx(1.0, 8.5, 0x420, 10, "%s", "right"), 1.0);
    EXPECT_EQ(page->PrintDev(1300, 600, "%s", "below"), 1300);
    page->SetLineSpacing(1.5); // the extra spacing still comes on top: 83 units * 0.5
    EXPECT_DOUBLE_EQ(page->Print(3.0, 1.0, "%s", "below"), inch(1800 + 41));
    EXPECT_TRUE(surface->texts().empty());
}

TEST_F(PageTest, TheNextRowIsTheTextsBottomPlusTheExtraSpacing)
{
    EXPECT_DOUBLE_EQ(page->Print(1.0, 1.0, "%s", "abc"), inch(683));
    // An empty text draws nothing and gives the previous text's bottom.
    EXPECT_DOUBLE_EQ(page->Print(2.0, 1.0, "%s", ""), inch(683));
    EXPECT_EQ(surface->texts().size(), 1u);
    page->SetLineSpacing(1.5);
    EXPECT_DOUBLE_EQ(page->Print(2.0, 1.0, "%s", "abc"), inch(1200 + h10 + 41));
    EXPECT_EQ(page->PrintExDev(2400, 600, 0x420, 14, "%s", "abc"), 2400 + 117 + 58); // 116 * 0.5
}

TEST_F(PageTest, FlagsAndSizeOfPrintExStayForPrint)
{
    page->PrintEx(1.0, 1.0, 0x81, 14, "%s", "Title");
    page->Print(2.0, 1.0, "%s", "Next");
    const auto t = surface->texts().at(1);
    EXPECT_TRUE(t.bold());
    EXPECT_EQ(t.font.height, 117);
    EXPECT_EQ(t.format, DT_NOPREFIX | DT_CENTER | DT_WORDBREAK);
    EXPECT_EQ(page->State().text, "Next");
    EXPECT_EQ(page->State().top, 1200);
    EXPECT_EQ(page->State().left, 600);
    // Keeping flags and size leaves them as they are.
    page->PrintEx(3.0, 1.0, kPrintKeep, 0, "%s", "Kept");
    EXPECT_EQ(surface->texts().at(2).font.height, 117);
    EXPECT_EQ(page->State().textFlags, 0x81u);
}

TEST_F(PageTest, ContinuingTextsFollowTheLastRightEdge)
{
    double column = 1.0;
    page->PrintContinue(1.0, column, 0x420, 10, "%s", "abc");
    EXPECT_DOUBLE_EQ(column, inch(600 + 3 * w10));
    int dev = 600;
    page->PrintContinueDev(1200, dev, 0x420, 10, "%s", "ab");
    EXPECT_EQ(dev, 600 + 2 * w10);
    page->PrintRaw("def", -1, kPrintKeep, 0); // right after the last text, at the state's row
    const auto t = surface->texts().at(2);
    EXPECT_EQ(t.rect.left, 600 + 2 * w10);
    EXPECT_EQ(t.rect.top, 1200);
}

TEST_F(PageTest, RectangleTextsServeOnlyThemselves)
{
    page->PrintInRect(1.0, 1.0, 0, 0, 0x210, 12, "Box"); // sized to the text, boxed
    ASSERT_EQ(surface->rectangles().size(), 1u);
    EXPECT_EQ(surface->rectangles()[0].rect, (DrawRect{600, 600, 750, 700}));
    EXPECT_EQ(surface->rectangles()[0].brush, Brush::Hollow);
    EXPECT_EQ(surface->texts().at(0).rect, (DrawRect{600, 600, 750, 700}));
    EXPECT_DOUBLE_EQ(page->GetNextColumn(0, 0), 750);

    page->PrintInRectDev(1200, 600, 1500, 1800, 0x80, 0, "centre");
    EXPECT_EQ(surface->texts().at(1).rect, (DrawRect{600, 1200, 1800, 1500}));
    EXPECT_EQ(page->State().pointSize, 10);
    EXPECT_EQ(page->State().textFlags, 0x420u);

    page->PrintInRect(1.0, 8.5, 2.0, 9.0, 0x420, 0, "beyond the right margin");
    page->SetBottomMargin(3.0);
    page->PrintInRect(3.5, 1.0, 4.0, 2.0, 0x420, 0, "below the bottom margin");
    EXPECT_EQ(surface->texts().size(), 2u);
}

TEST_F(PageTest, ProvidedTextsNeedAProvider)
{
    EXPECT_DOUBLE_EQ(page->PrintProvided(1.0, 1.0, 7), 0.0);
    EXPECT_EQ(page->PrintProvidedExDev(600, 600, 0x420, 10, 7), 0);
    page->PrintProvidedInRect(1.0, 1.0, 2.0, 2.0, 0x420, 10, 7);
    EXPECT_TRUE(surface->texts().empty());
    page->SetTextProvider([](int id) { return "Text " + std::to_string(id); });
    EXPECT_DOUBLE_EQ(page->PrintProvidedEx(1.0, 1.0, 0x1, 10, 7), inch(683));
    EXPECT_EQ(surface->texts().at(0).text, "Text 7");
    EXPECT_TRUE(surface->texts().at(0).bold());
}

TEST_F(PageTest, FormatCodesPrintRunsEachFromTheEndOfTheOneBefore)
{
    const double next = page->PrintEx(1.0, 1.0, 0x420, 10, "%s", "A~Bbold~B plain");
    const auto t = surface->texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text, "A");
    EXPECT_EQ(t[1].text, "bold");
    EXPECT_EQ(t[2].text, " plain");
    EXPECT_EQ(t[0].rect.left, 600);
    EXPECT_EQ(t[1].rect.left, roundTrip(600 + w10));
    EXPECT_EQ(t[2].rect.left, roundTrip(t[1].rect.left + 4 * w10));
    EXPECT_FALSE(t[0].bold());
    EXPECT_TRUE(t[1].bold());
    EXPECT_FALSE(t[2].bold());
    for (const auto& run : t)
        EXPECT_EQ(run.rect.top, 600);
    EXPECT_DOUBLE_EQ(next, inch(600 + h10));
}

TEST_F(PageTest, PointSizeCodesAndTheRowAfterThem)
{
    const double next = page->PrintEx(1.0, 1.0, 0x420, 10, "%s", "~P18Big~P00small");
    const auto t = surface->texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, "Big");
    EXPECT_EQ(t[0].font.height, 150);
    EXPECT_EQ(t[1].text, "small");
    EXPECT_EQ(t[1].font.height, h10);
    EXPECT_EQ(t[1].rect.top, 600); // runs of one line share its top
    EXPECT_DOUBLE_EQ(next, inch(600 + h10)); // the next row of "small", not of "Big"
}

TEST_F(PageTest, FaceCodesGoBackToTheFaceBefore)
{
    page->SetFontFace("Courier New");
    page->PrintEx(1.0, 1.0, 0x420, 10, "%s", "~F[Arial]x~F[*]y");
    const auto t = surface->texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].font.face, "Arial");
    EXPECT_EQ(t[1].font.face, "Courier New");
    EXPECT_EQ(page->SetFontFace(nullptr), "Courier New");

    surface->clear();
    page->PrintEx(2.0, 1.0, 0x420, 10, "%s", "~F[Arial]x~F[Liberation Mono]y");
    EXPECT_EQ(surface->texts().at(1).font.face, "Liberation Mono");
    EXPECT_EQ(page->SetFontFace(nullptr), "Courier New"); // set again at the end
}

TEST_F(PageTest, NewLineCodesStartBelowTheTallestRun)
{
    double next = page->PrintEx(1.0, 1.0, 0x420, 10, "%s", "one~P18big~ntwo");
    auto t = surface->texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[2].text, "two");
    EXPECT_EQ(t[2].rect.left, 600);
    EXPECT_EQ(t[2].rect.top, 600 + 150);
    EXPECT_DOUBLE_EQ(next, inch(600 + 150 + 150));

    surface->clear();
    next = page->PrintEx(2.0, 1.0, 0x420, 10, "%s", "~n~n");
    t = surface->texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, " ");
    EXPECT_EQ(t[1].text, " ");
    EXPECT_EQ(t[0].rect.top, 1200);
    EXPECT_EQ(t[1].rect.top, 1200 + h10);
    EXPECT_EQ(t[1].rect.left, 600);
    EXPECT_DOUBLE_EQ(next, inch(1200 + 2 * h10));
}

// Mended: the blank that a new line after a code prints set the line's
// height to its own, so the next line overlapped a taller run before it.
TEST_F(PageTest, ANewLineAfterACodeStillStartsBelowTheTallestRun)
{
    page->PrintEx(1.0, 1.0, 0x420, 10, "%s", "~P18Big~P00~nsmall");
    const auto t = surface->texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].text, " ");
    EXPECT_EQ(t[2].text, "small");
    EXPECT_EQ(t[2].rect.top, 600 + 150);
}

TEST_F(PageTest, UnknownCodesAreDroppedWithTheirTilde)
{
    page->PrintEx(1.0, 1.0, 0x420, 10, "%s", "a~~b~Xc~");
    std::vector<std::string> runs;
    for (const auto& t : surface->texts())
        runs.push_back(t.text);
    EXPECT_EQ(runs, (std::vector<std::string>{"a", "b", "c"}));
    // Only PrintEx knows the codes.
    page->PrintExDev(1200, 600, 0x420, 10, "%s", "a~Bb");
    EXPECT_EQ(surface->texts().back().text, "a~Bb");
}

TEST_F(PageTest, ALineFullOfCodedTextBreaksBeforeItsLastBlank)
{
    page->SetRightMargin(1.0); // 14 characters of 10 point fit
    page->PrintEx(1.0, 0.0, 0x420, 10, "%s", "~Baaaa bbbb cccc dddd");
    const auto t = surface->texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, "aaaa bbbb");
    EXPECT_EQ(t[1].text, " cccc dddd"); // the blank begins the next line
    EXPECT_EQ(t[1].rect.left, 0);
    EXPECT_EQ(t[1].rect.top, 600 + h10);
    EXPECT_TRUE(t[1].bold());
}

TEST_F(PageTest, CentringIsTakenOutOfCodedTextAndKeepMeansTheCurrentFlags)
{
    page->PrintEx(1.0, 1.0, 0x81, 10, "%s", "a~Ib");
    EXPECT_EQ(surface->texts().at(0).format & DT_CENTER, 0u);
    EXPECT_TRUE(surface->texts().at(0).bold());
    EXPECT_EQ(page->State().textFlags, 0x3u); // the last run's flags stay
    surface->clear();
    page->PrintEx(2.0, 1.0, kPrintKeep, 10, "%s", "c~Id");
    const auto t = surface->texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(t[0].bold()); // the flags in force, not every flag
    EXPECT_TRUE(t[0].font.italic);
    EXPECT_FALSE(t[0].font.underline);
    EXPECT_FALSE(t[1].font.italic);
}

// Mended: a name with its pass number that did not fit its cell took
// kPrintKeep for a flag word of its own, every style bit set.
TEST_F(PageTest, KeepInACellMeansThePagesFlagsWithOrWithoutAnEnd)
{
    struct Case {
        const char* text;
        const char* end;
    } cases[] = {
        {"Anna  P12", nullptr},
        {"Maximilian Mustermann-Oberhuber", nullptr}, // set smaller and cut
        {"Anna", "  P12"},
        {"Maximilian Mustermann-Oberhuber", "  P12"},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.text) + "|" + (c.end ? c.end : "");
        newPage({});
        page->PrintEx(1.0, 1.0, PT_BOLD | PT_ITALIC | PT_CENTER, 10, "%s", "Flags");
        surface->clear();
        if (c.end)
            page->PrintInCell(2.0, 1.0, 2.0, kPrintKeep, 10, c.text, c.end);
        else
            page->PrintInCell(2.0, 1.0, 2.0, kPrintKeep, 10, c.text);
        const auto texts = surface->texts();
        ASSERT_EQ(texts.size(), 1u) << label;
        const Surface::Text& t = texts[0];
        EXPECT_EQ(t.font.weight, 700) << label;
        EXPECT_TRUE(t.font.italic) << label;
        EXPECT_FALSE(t.font.underline || t.font.strikeOut) << label;
        EXPECT_EQ(t.format & (DT_CENTER | DT_RIGHT), DT_CENTER) << label;
        EXPECT_EQ(t.format & (DT_NOCLIP | DT_EXPANDTABS | DT_VCENTER), 0u) << label;
        EXPECT_TRUE(surface->rectangles().empty()) << label;
        EXPECT_EQ(page->State().textFlags, static_cast<unsigned>(PT_BOLD | PT_ITALIC | PT_CENTER)) << label;
    }
}

// Mended: a cell cut every text wider than itself at its edge, a score or a
// total as much as a name ("45:17" printed "45:1"), and two long names of
// one club cut alike could not be told apart.
TEST_F(PageTest, ACellSetsATooWideTextSmallerOnItsBaselineAndCutsOnlyANameVisibly)
{
    const std::string e(1, plat::kEllipsis);
    struct Case {
        const char* text;
        const char* end;        // null: a text without an end
        const char* endWhenCut; // the start number after a cut
        plat::FitKind kind;
        int flags;
        const std::string drawn;
        int size;
    } cases[] = {
        // Fits: printed as it stands, its blanks too.
        {"  :  ", nullptr, nullptr, kPrintValue, PT_PLAIN, "  :  ", 10},
        // Too wide: set smaller until it is whole, centred as it was asked;
        // a name that is whole so needs no start number.
        {"Gesamtpunkte 45:17", nullptr, nullptr, kPrintValue, PT_PLAIN, "Gesamtpunkte 45:17", 8},
        {"Gesamtpunkte 45:17", nullptr, nullptr, kPrintValue, PT_CENTER, "Gesamtpunkte 45:17", 8},
        {"ESC Tauernblick", "", " (5)", plat::FitKind::Name, PT_PLAIN, "ESC Tauernblick", 9},
        // 6 pt cannot hold the name: cut with a mark, before its end.
        {"Maximilian Mustermann-Oberhuber", nullptr, nullptr, plat::FitKind::Name, PT_PLAIN,
         "Maximilian Mustermann-O" + e, 6},
        {"ESV-Tauernblick-Oberhollenstein", "   (4)", nullptr, plat::FitKind::Name, PT_PLAIN,
         "ESV-Tauernblick-O" + e + "   (4)", 6},
        {"ESC Tauernblick-Oberhollenstein Sektion Eisstock II", "", " (5)", plat::FitKind::Name, PT_PLAIN,
         "ESC Tauernblick-Obe" + e + " (5)", 6},
        {"ESC Tauernblick-Oberhollenstein Sektion Eisstock II", " (disq. )", " (5)", plat::FitKind::Name,
         PT_RIGHT, "ESC Tauern" + e + " (5) (disq. )", 6},
        // The number that ends a name stays after the cut, the start number after it.
        {"Eisstocksportverein Unterwaldbach-Hinterhollenstein-Sankt Margarethen im Lungau 1923", "   (3)", nullptr,
         plat::FitKind::Name, PT_PLAIN, "Eisstockspor" + e + " 1923   (3)", 6},
        {"Eisstocksportverein Unterwaldbach-Hinterhollenstein-Sankt Margarethen im Lungau 1923", "", " (3)",
         plat::FitKind::Name, PT_PLAIN, "Eisstocksportv" + e + " 1923 (3)", 6},
        // A cut that would drop a number sets the whole name smaller still.
        {"Sankt Johann im Pongau 1952 Eisstockverein", nullptr, nullptr, plat::FitKind::Name, PT_PLAIN,
         "Sankt Johann im Pongau 1952 Eisstockverein", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.end ? c.end : ""));
        newPage({});
        const double below = c.end ? page->PrintInCell(2.0, 1.0, 2.0, c.flags, 10, c.text, c.end,
                                                       c.endWhenCut ? c.endWhenCut : "")
                                   : page->PrintInCell(2.0, 1.0, 2.0, c.flags, 10, c.text, c.kind);
        ASSERT_EQ(surface->texts().size(), 1u);
        const Surface::Text t = surface->texts()[0];
        EXPECT_EQ(t.text, c.drawn);
        EXPECT_EQ(t.font.height, surface->fontHeight(c.size));
        EXPECT_EQ(t.format & (DT_CENTER | DT_RIGHT),
                  c.flags == PT_CENTER ? DT_CENTER : c.flags == PT_RIGHT ? DT_RIGHT : 0u);
        EXPECT_TRUE(testsupport::textsCutByTheirBox(*surface).empty());
        EXPECT_EQ(t.rect.left, 600);
        EXPECT_EQ(t.rect.right, 1200);
        // The baselines of a text set smaller and of its neighbours agree;
        // the row below is the chosen size's.
        EXPECT_EQ(t.rect.top + surface->fontHeight(c.size) * 4 / 5, 1200 + h10 * 4 / 5);
        EXPECT_DOUBLE_EQ(below, inch(1200 + h10));
    }
}

// Mended: the formatted text went through printf a second time, so a "%" in
// a name or a language text read arguments that were never passed.
TEST_F(PageTest, FormattedTextIsPrintedAsItStands)
{
    page->PrintEx(1.0, 1.0, 0x420, 10, "%s", "10%s~Bx");
    const auto t = surface->texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, "10%s");
    EXPECT_FALSE(t[0].bold());
    EXPECT_EQ(t[1].text, "x");
    EXPECT_TRUE(t[1].bold());
}

// Mended: formatted texts, texts with codes and their lines lived in buffers
// of 5119 and 8191 characters.
TEST_F(PageTest, TextsOfAnyLengthPrintWhole)
{
    std::string text;
    while (text.size() < 20000)
        text += "word ";
    page->SetBottomMargin(100.0);
    page->Print(0.0, 0.0, "%s", text.c_str());
    ASSERT_EQ(surface->texts().size(), 1u);
    EXPECT_EQ(surface->texts()[0].text, text);

    surface->clear();
    page->PrintEx(0.0, 0.0, 0x420, 10, "~B%s", text.c_str());
    std::string printed;
    for (const auto& t : surface->texts())
        printed += t.text;
    EXPECT_EQ(printed, text);
    EXPECT_GT(surface->texts().size(), 150u); // one run a line
}
