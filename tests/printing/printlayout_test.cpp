// The page object: design area and offset, units, margins, settings, saved
// states, printer settings and what the page's end restores.
#include "pagefixture.h"

#include <climits>

using plat::DrawRect;

TEST_F(PageTest, TheDesignAreaIsCentredByThePrintersOrientation)
{
    // The offset is half of what the sheet has beyond the design width, 8.0 in upright and 10.5 in
    // landscape. At 300 dpi an 8.5 in sheet has 150 units to spare and gets 75; 11.4 in taken as
    // portrait has 3.4 in, or 2040 units, and gets 1020.
    struct Case {
        int orientation;
        int dpi;
        double widthInches;
        bool printing;
        int offset;
    } cases[] = {
        {2, 600, 11.4, true, 270}, // 0.9 in beyond 10.5 is 540 units, halved
        {2, 600, 10.8, true, 0},   // not wider than 10.9 in: no offset at all
        {2, 600, 11.0, true, 150},
        {1, 300, 8.5, true, 75},
        {1, 600, 8.0, true, 0},
        {1, 600, 11.4, true, 1020}, // a landscape sheet while the printer says portrait
        {2, 600, 8.5, false, 150},  // no printer: the portrait design area
    };
    for (const Case& c : cases) {
        // Set before newPage, since the page works out its offset from the orientation when it is
        // made.
        PrinterDefaults().SetOrientation(c.orientation);
        Surface::Options o;
        o.dpiX = o.dpiY = c.dpi;
        // Half a unit is added because the cast truncates, and a product such as 11.4 * 600 could
        // fall just short of the whole number.
        o.pageWidth = static_cast<int>(c.widthInches * c.dpi + 0.5);
        o.printing = c.printing;
        CPrintLayout& p = newPage(o);
        EXPECT_EQ(p.State().horizontalOffset, c.offset) << c.widthInches << " in, orientation " << c.orientation;
        EXPECT_EQ(p.Orientation(), c.printing ? c.orientation : 0);
    }
}

TEST_F(PageTest, TheOffsetMovesEveryColumnButNoValueReturned)
{
    CPrintLayout& p = newPage({600, 600, 5100, 6600, true}); // 8.5 in: offset 150
    const double next = p.Print(1.0, 1.0, "%s", "Abc");
    p.Line(2.0, 0.5, 2.0, 7.5, 3, 0);
    ASSERT_EQ(surface->texts().size(), 1u);
    // Both edges move: the left is 600 + 150, and the right is the 4800 of the page's width plus
    // 150.
    EXPECT_EQ(surface->texts()[0].rect, (DrawRect{750, 600, 5100 - 150, 6600}));
    EXPECT_DOUBLE_EQ(next, inch(600 + h10));
    // The column comes back without the 150, so it can be passed to the next call, which adds the
    // offset itself.
    EXPECT_DOUBLE_EQ(p.GetNextColumn(1, 0), inch(600 + 3 * w10));
    EXPECT_EQ(surface->lines()[0].points, (std::vector<QPoint>{{450, 1200}, {4650, 1200}}));
}

TEST_F(PageTest, MarginsAreSetOnlyByPositiveValuesAndResetByMinusOne)
{
    CPrintLayout& p = *page;
    // Each call returns the margin in force before it, so the effect of one line shows in the
    // result of the next.
    EXPECT_DOUBLE_EQ(p.SetRightMargin(7.0), 8.0);
    EXPECT_DOUBLE_EQ(p.SetRightMargin(0), 7.0);
    EXPECT_DOUBLE_EQ(p.SetRightMargin(-0.5), 7.0); // only asks
    EXPECT_DOUBLE_EQ(p.SetRightMargin(-1.0), 7.0);
    // That this gives 4800 proves the -1.0 above was a reset; the 0 here only asks.
    EXPECT_EQ(p.SetRightMarginDev(0), 4800); // back at the page width
    EXPECT_EQ(p.SetRightMarginDev(-2), 4800);

    p.SetRightMargin(6.0);
    EXPECT_DOUBLE_EQ(p.SetBottomMargin(9.0), 11.0);
    EXPECT_DOUBLE_EQ(p.SetBottomMargin(-1.0), 9.0);
    EXPECT_EQ(p.SetBottomMarginDev(0), 6600);
    EXPECT_EQ(p.SetRightMarginDev(0), 3600); // the bottom's reset leaves the right alone
}

TEST_F(PageTest, SettingsReturnWhatTheyReplace)
{
    CPrintLayout& p = *page;
    EXPECT_DOUBLE_EQ(p.SetLineSpacing(1.5), 1.0);
    // Zero and negative spacings only ask: the next call still reports 1.5.
    EXPECT_DOUBLE_EQ(p.SetLineSpacing(0), 1.5);
    EXPECT_DOUBLE_EQ(p.SetLineSpacing(-2), 1.5);
    EXPECT_EQ(p.SetFontFace("Arial"), "Times New Roman");
    // A null face asks for the name without changing it.
    EXPECT_EQ(p.SetFontFace(nullptr), "Arial");
    EXPECT_EQ(p.SetFontFace(nullptr), "Arial");
    EXPECT_EQ(p.SetFontSize(12), 10);
    // Here 0 is stored like any other size, unlike the margins and the line spacing, where it only
    // asks.
    EXPECT_EQ(p.SetFontSize(0), 12); // every value is kept
    EXPECT_EQ(p.State().pointSize, 0);
}

TEST_F(PageTest, AFaceNameOfAnyLengthIsKeptWhole)
{
    // Sixty characters are more than the 31 that a Windows LOGFONT can hold.
    const std::string face(60, 'F');
    page->SetFontFace(face.c_str());
    EXPECT_EQ(page->SetFontFace(nullptr), face);
    page->Print(1.0, 1.0, "%s", "x");
    EXPECT_EQ(surface->texts().at(0).font.face, face);
}

TEST_F(PageTest, TheTextColourBelongsToTheSurfaceAndEndsWithThePage)
{
    const plat::Colour red = plat::rgb(255, 0, 0);
    // The fixture's page must end first, because a page's end puts back the colour it found and
    // would overwrite the one set next.
    page.reset();
    surface->setTextColour(plat::rgb(0, 0, 128));
    page = std::make_unique<CPrintLayout>(0, 0, 4800, 6600, surface.get());
    EXPECT_EQ(page->SetTextColor(red), plat::rgb(0, 0, 128));
    page->PushState();
    page->SetFontSize(20);
    page->PopState();
    EXPECT_EQ(page->State().pointSize, 10);
    // PopState brought back the font size but not the colour, which is kept by the surface and is
    // no part of the saved state.
    EXPECT_EQ(surface->textColour(), red);
    page->Line(1.0, 1.0, 1.0, 2.0, 1, 0);
    page->Print(2.0, 1.0, "%s", "red");
    EXPECT_EQ(surface->lines().at(0).pen.colour, red);
    EXPECT_EQ(surface->texts().at(0).colour, red);
    page.reset();
    // The colour given back is the one the surface had when this page was made.
    EXPECT_EQ(surface->textColour(), plat::rgb(0, 0, 128));
}

TEST_F(PageTest, SavedStatesAreKeptHoweverManyThereAre)
{
    CPrintLayout& p = *page;
    p.PopState(); // an empty stack: nothing happens
    EXPECT_EQ(p.State().pointSize, 10);
    for (int i = 1; i <= 40; ++i) {
        p.SetFontSize(i);
        // Each state has its own size and face, so one restored out of order would show.
        p.SetFontFace(("Face " + std::to_string(i)).c_str());
        p.PushState();
    }
    // Never pushed, so the first PopState has to replace it with 40.
    p.SetFontSize(99);
    for (int i = 40; i >= 1; --i) {
        p.PopState();
        ASSERT_EQ(p.State().pointSize, i);
        ASSERT_EQ(p.State().face, "Face " + std::to_string(i));
    }
    p.PopState();
    // The stack is empty again, and the extra PopState leaves the last restored values alone.
    EXPECT_EQ(p.State().pointSize, 1);
}

TEST_F(PageTest, ConversionsTruncateAndStopAtZero)
{
    CPrintLayout& p = *page;
    using A = CPrintLayout::Axis;
    // 0.999 * 600 is 599.4, and the fraction is dropped rather than rounded.
    EXPECT_EQ(p.ToDeviceUnits(0.999, A::Across), 599);
    EXPECT_EQ(p.ToDeviceUnits(-1.0, A::Down), 0);
    // A plain cast of so large a double to int would be undefined, so the result stops at the
    // largest int.
    EXPECT_EQ(p.ToDeviceUnits(1e30, A::Down), INT_MAX);
    EXPECT_DOUBLE_EQ(p.ToInches(300, A::Down), 0.5);
    EXPECT_DOUBLE_EQ(p.ToInches(-5, A::Down), 0.0);
    double row = 1.2345, column = -1.0;
    // Both values are overwritten in place, changing from inches to device units: 1.2345 * 600 is
    // 740.7 and becomes 740, and the negative column becomes 0.
    p.ConvertPoint(row, column);
    EXPECT_EQ(row, 740.0);
    EXPECT_EQ(column, 0.0);
}

TEST_F(PageTest, AnAnisotropicPageIsAThousandUnitsEachWay)
{
    // The page goes before its surface is replaced, since its end still writes to that surface.
    page.reset();
    surface = std::make_unique<Surface>();
    {
        // The viewport: 2000 by 3000 device units from (100, 50).
        CPrintLayout p(100, 50, 2000, 3000, surface.get(), 8);
        EXPECT_EQ(p.State().pageWidth, 1000);
        // The 1000 logical units cover 2000 device units, 3.33 in at 600 an inch, which makes 300
        // to the inch. Downwards 3000 device units are 5 in, hence 200.
        EXPECT_EQ(p.ToDeviceUnits(1.0, CPrintLayout::Axis::Across), 300); // 2000 units are 3.33 in
        EXPECT_EQ(p.ToDeviceUnits(1.0, CPrintLayout::Axis::Down), 200);
        p.Line(1.0, 1.0, 1.0, 2.0, 1, 0);
        // Row 1.0 is 200 logical units of 3 device units each, so 600; the columns are 300 and 600
        // units of 2 each. The viewport's origin, (100, 50), is then added.
        EXPECT_EQ(surface->lines().at(0).points, (std::vector<QPoint>{{100 + 600, 50 + 600}, {100 + 1200, 50 + 600}}));
    }
    // The page's end gives back the mapping it found; the map mode stays.
    EXPECT_EQ(surface->lpToDp(QPoint(10, 10)), QPoint(10, 10));
    EXPECT_EQ(surface->mapMode(), plat::MapMode::Anisotropic);
    CPrintLayout other(0, 0, 4800, 6600, surface.get(), 5); // an unknown map mode is MM_TEXT
    EXPECT_EQ(surface->mapMode(), plat::MapMode::Text);
}

TEST_F(PageTest, WithoutAPrinterTheProgramKeepsItsOwnOrientationAndNoName)
{
    EXPECT_EQ(CPrintLayout::GetPrinterName(), "");
    EXPECT_EQ(CPrintLayout::GetPrinterOrientation(surface.get()), 1);
    CPrintLayout::SetPrinterOrientation(surface.get(), 2);
    EXPECT_EQ(CPrintLayout::GetPrinterOrientation(surface.get()), 2);
    // Only 1 and 2 are orientations; 3 is ignored and the 2 set before stays.
    CPrintLayout::SetPrinterOrientation(surface.get(), 3);
    EXPECT_EQ(CPrintLayout::GetPrinterOrientation(surface.get()), 2);
    // A later page takes the landscape design area.
    CPrintLayout& p = newPage({600, 600, 6840, 5100, true});
    // The sheet is 11.4 in wide, 0.9 in more than the landscape design width; half of those 540
    // units is 270.
    EXPECT_EQ(p.State().horizontalOffset, 270);

    Surface screen(Surface::Options{600, 600, 4800, 6600, false});
    // A surface that is not printing reports 0, whatever orientation the program has kept.
    EXPECT_EQ(CPrintLayout::GetPrinterOrientation(&screen), 0);
}

TEST_F(PageTest, TheNextColumnIsTheRightEdgeOfTheLastText)
{
    CPrintLayout& p = *page;
    p.Print(1.0, 1.0, "%s", "Hello");
    // The first argument chooses device units (0) or inches (1), and the second adds the widest
    // character as a gap.
    EXPECT_DOUBLE_EQ(p.GetNextColumn(0, 0), 600 + 5 * w10);
    EXPECT_DOUBLE_EQ(p.GetNextColumn(1, 1), inch(600 + 5 * w10 + h10)); // plus the widest character
}
