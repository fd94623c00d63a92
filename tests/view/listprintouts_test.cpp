// The running view prints its standings and result lists, not stand-ins, and
// its preview reads the pictures they frame the page with.
#include "view_fixture.h"

#include "printing/mypreviewview.h"
#include "printing/printerdefaults.h"
#include "support/bmpbuilder.h"

#include <gtest/gtest.h>

namespace {

// Prints the view's lists to PDF through OnFilePrint and checks that the rows are spread over the
// pages without loss or repetition. The tests fill the list and m_rowCount themselves, queue a
// print answer and read the page text back. Preview runs show that it reads the picture settings
// and counts the same pages as the print. The orientation is set before each test, as the page
// breaks depend on it.
class ListPrintouts : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PrinterDefaults().SetOrientation(1);
    }

    // A one-heat target list of `n` participants "Teilnehmer<i>".
    void targetList(int n)
    {
        view->m_modeTarget = true;
        view->m_modeTarget1 = true;
        // The columns are made by hand because no mode setup is called here; the mode flags alone
        // are set.
        for (int c = 0; c < 10; ++c)
            view->m_list.InsertColumn(c, "c" + std::to_string(c));
        for (int i = 0; i < n; ++i) {
            const int row = view->m_list.InsertItem(i, std::to_string(i + 1));
            view->m_list.SetItemText(row, 1, std::to_string(100 + i));
            view->m_list.SetItemText(row, 2, "Teilnehmer" + std::to_string(i + 1));
        }
        view->m_rowCount = n;
    }
};

TEST_F(ListPrintouts, APrintOfTheTargetListDrawsEveryPageWithItsOwnRows)
{
    // One row more than the first page holds: 25 rows go there, and the 26th alone makes a second
    // page.
    targetList(26);
    const std::string pdf = path("list.pdf");
    ui().printAnswers.push_back(testsupport::PrintAnswer{pdf});
    view->OnFilePrint();

    EXPECT_EQ(viewtest::pdfPageCount(pdf), 2);
    const std::string first = viewtest::pdfPageText(pdf, 1);
    const std::string second = viewtest::pdfPageText(pdf, 2);
    EXPECT_NE(first.find("Teilnehmer25"), std::string::npos);
    EXPECT_EQ(first.find("Teilnehmer26"), std::string::npos);
    EXPECT_NE(second.find("Teilnehmer26"), std::string::npos);
    // The space after the number keeps "Teilnehmer10" to "Teilnehmer19" from matching.
    EXPECT_EQ(second.find("Teilnehmer1 "), std::string::npos);
}

TEST_F(ListPrintouts, ThePreviewReadsThePicturesAPrintUsesWhatItLeft)
{
    targetList(3);
    // Picture and settings are written after the view has been set up, so the values checked below
    // can only come from the preview's own reading.
    writeFile("kopf.bmp", testsupport::solidBmp(300, 50, 0x3060A0));
    writeEnciphered("Sonstiges/Landesverband_Sponsoren_neu.ini",
                    {{path("kopf.bmp"), "1", "", "0", "", "0", "", "0", "", "0", "0.25"}});
    EXPECT_FALSE(view->m_sponsorShow[CGleitorViewData::AssocHeader]);
    view->OnFilePrintPreview();
    view->OnEndPrintPreview();
    // The flag and the margin remain after the preview has ended, so a later print finds them.
    EXPECT_TRUE(view->m_sponsorShow[CGleitorViewData::AssocHeader]);
    EXPECT_DOUBLE_EQ(view->m_topMargin, 0.25);
}

TEST_F(ListPrintouts, TheStandingsOfSixtyFourTeamsPrintEveryPlaceOnTheirPages)
{
    view->SetupTeamGroupA();
    view->m_VeranstaltungsVerein = "EV Seeblick";
    for (int i = 0; i < 64; ++i) {
        const int row = view->m_list.InsertItem(i, std::to_string(i + 1));
        view->m_list.SetItemText(row, 1, std::to_string(i + 1));
        // The "x" closes the number: atoi stops there, even if the text of the next column follows
        // without a gap.
        view->m_list.SetItemText(row, 2, "Club" + std::to_string(i + 1) + "x");
    }
    view->m_rowCount = 64;
    const std::string pdf = path("standings.pdf");
    ui().printAnswers.push_back(testsupport::PrintAnswer{pdf});
    view->OnFilePrint();

    const int pages = viewtest::pdfPageCount(pdf);
    // With a single page, the checks of page breaks and repeated heads below would prove nothing.
    ASSERT_GT(pages, 1);
    EXPECT_EQ(view->m_pageCount, pages);
    // Every team once, in order, page after page.
    std::vector<int> found;
    for (int page = 1; page <= pages; ++page) {
        const std::string text = viewtest::pdfPageText(pdf, page);
        EXPECT_NE(text.find("EV Seeblick"), std::string::npos) << "the head on page " << page;
        for (size_t at = text.find("Club"); at != std::string::npos; at = text.find("Club", at + 1))
            found.push_back(std::atoi(text.c_str() + at + 4));
    }
    std::vector<int> all;
    for (int n = 1; n <= 64; ++n)
        all.push_back(n);
    // Comparing the whole sequence catches a team that is missing, printed twice at a page break
    // or out of order.
    EXPECT_EQ(found, all);

    // The preview shows the same pages.
    view->OnFilePrintPreview();
    ASSERT_NE(view->Preview(), nullptr);
    EXPECT_EQ(view->Preview()->MaxPage(), pages);
    view->OnEndPrintPreview();
}

} // namespace
