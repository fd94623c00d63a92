// The points and the list font read from the settings file, and the
// settings sheet's command.
#include "view_fixture.h"

#include "controls/propertysheet.h"
#include "platform/reportlistmodel.h"
#include "platform/ui.h"

using viewtest::ViewTest;

namespace {

const char* kSettings = "Sonstiges/Eigenschafts_Werte.ini";

// Eleven values, which is the key count the list font needs to be accepted. The size is in tenths
// of a pixel, cut to whole ones: "95" gives 9 and "120" gives 12. Green and blue stay "0", so a
// red of "255" gives pure red.
std::vector<std::string> listSection(const std::string& size, const std::string& colouring,
                                     const std::string& red = "0")
{
    return {"Courier", size, "1", "1", "0", "1", red, "0", "0", colouring, "0"};
}

} // namespace

// Sections are found by position: the points are the fifth and the list font is the sixth. Writing
// the file does not change the view, so a test has to call ReadPoints or ReadListFont, or run the
// properties command, afterwards.
class ViewSettings : public ViewTest {
protected:
    // Four font sections before the points, as the settings sheet writes them.
    void writeSettings(std::vector<std::vector<std::string>> after)
    {
        // Fillers that only hold the first four places; the tests here do not depend on their
        // values.
        std::vector<std::vector<std::string>> sections = {{"f", "f", "f", "f", "f", "f", "f"},
                                                          std::vector<std::string>(10, "f"),
                                                          std::vector<std::string>(10, "f"),
                                                          std::vector<std::string>(10, "f")};
        sections.insert(sections.end(), after.begin(), after.end());
        writeEnciphered(kSettings, sections);
    }
    std::string points() const
    {
        return std::to_string(view->m_pointsWin) + "/" + std::to_string(view->m_pointsDraw) + "/"
               + std::to_string(view->m_pointsLoss);
    }
};

TEST_F(ViewSettings, PointsComeFromTheFifthSectionWhenItHoldsThreeKeys)
{
    EXPECT_EQ(points(), "2/1/0") << "no settings file";

    writeSettings({});
    view->ReadPoints();
    EXPECT_EQ(points(), "2/1/0") << "four sections";

    writeSettings({{"3", "1", "-1"}});
    view->ReadPoints();
    EXPECT_EQ(points(), "3/1/-1");

    // The view holds 3/1/-1 at this point, so 2/1/0 proves that a wrong key count brings the
    // defaults back instead of keeping the last points.
    writeSettings({{"3", "1", "0", "7"}});
    view->ReadPoints();
    EXPECT_EQ(points(), "2/1/0") << "four keys in the fifth section";
}

TEST_F(ViewSettings, TheListFontAndItsColourShowOnlyWhenChosenForTheList)
{
    plat::ReportListView* list = view->GetListView();
    writeSettings({{"2", "1", "0"}, listSection("95", "1", "255")});
    view->ReadListFont(list);
    EXPECT_EQ(view->m_listFont.size, 9);
    EXPECT_EQ(list->font().pixelSize(), 9);
    EXPECT_EQ(list->font().family(), "Courier");
    EXPECT_TRUE(list->font().bold() && list->font().italic() && list->font().underline());
    EXPECT_FALSE(list->font().strikeOut());
    EXPECT_EQ(view->ListTextColour(), QColor(255, 0, 0));
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(255, 0, 0));

    // "Anzeige_in_ListView" off: the defaults, whatever else is stored.
    writeSettings({{"2", "1", "0"}, listSection("95", "0", "255")});
    // The Courier font from the first read is still set here, so this also shows that switching it
    // off resets font and colour.
    view->ReadListFont(list);
    EXPECT_EQ(list->font().family(), "Arial");
    EXPECT_EQ(list->font().pixelSize(), 14);
    EXPECT_FALSE(list->font().bold());
    EXPECT_EQ(view->m_listFont.weight, 400);
    EXPECT_FALSE(view->ListTextColour());
    EXPECT_NE(list->palette().color(QPalette::Text), QColor(255, 0, 0));

    // A list section of another key count changes nothing.
    writeSettings({{"2", "1", "0"}, listSection("95", "1", "255")});
    // Brings back size 9 first, so that the two-key section below has something other than the
    // defaults to leave alone; its "200" would give 20 if it were read.
    view->ReadListFont(list);
    writeSettings({{"2", "1", "0"}, {"Arial", "200"}});
    view->ReadListFont(list);
    EXPECT_EQ(view->m_listFont.size, 9);
}

TEST_F(ViewSettings, ThePropertiesSheetRereadsThePointsAndOnOkTheFont)
{
    writeSettings({{"3", "2", "1"}, listSection("120", "1")});
    // The sheet exists only while the command runs, so the runner notes its presence for the check
    // afterwards.
    bool sheetWhileRunning = false;
    int answer = plat::IDCANCEL;
    // Takes the place of the modal dialog. It captures `answer` by reference, so changing that
    // variable later makes the same runner answer OK.
    view->SetModalRunner([&](CGleitorView::ViewDialog kind) {
        EXPECT_EQ(kind, CGleitorView::ViewDialog::Properties);
        sheetWhileRunning = view->m_pPropertySheet != nullptr;
        // Without a sheet the page checks are skipped rather than reading through null; the
        // expectation after the command then reports it.
        if (sheetWhileRunning) {
            CMyPropertySheet& sheet = *view->m_pPropertySheet;
            EXPECT_EQ(sheet.GetPageCount(), 3);
            EXPECT_EQ(sheet.GetPage(0)->GetTitle(), text("EIGENSCHAFTEN", "Schrift_Tab_Titel"));
            EXPECT_TRUE(sheet.m_psh.dwFlags & PSH_NOAPPLYNOW);
        }
        return answer;
    });

    view->OnProperties();
    EXPECT_TRUE(sheetWhileRunning);
    EXPECT_EQ(view->m_pPropertySheet, nullptr);
    // The view started with 2/1/0, so the points were read from the file even though the sheet was
    // cancelled.
    EXPECT_EQ(points(), "3/2/1");
    EXPECT_FALSE(view->m_listColouring) << "Cancel leaves the list font";

    answer = plat::IDOK;
    view->OnProperties();
    EXPECT_TRUE(view->m_listColouring);
    // The stored "120" in tenths, applied only now that the sheet ended with OK.
    EXPECT_EQ(view->GetListView()->font().pixelSize(), 12);
}
