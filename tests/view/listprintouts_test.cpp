// The running view prints its standings and result lists, not stand-ins, and
// its preview reads the pictures they frame the page with.
#include "view_fixture.h"

#include "printing/printerdefaults.h"
#include "support/bmpbuilder.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(second.find("Teilnehmer1 "), std::string::npos);
}

TEST_F(ListPrintouts, ThePreviewReadsThePicturesAPrintUsesWhatItLeft)
{
    targetList(3);
    writeFile("kopf.bmp", testsupport::solidBmp(300, 50, 0x3060A0));
    writeEnciphered("Sonstiges/Landesverband_Sponsoren_neu.ini",
                    {{path("kopf.bmp"), "1", "", "0", "", "0", "", "0", "", "0", "0.25"}});
    EXPECT_FALSE(view->m_sponsorShow[CGleitorViewData::AssocHeader]);
    view->OnFilePrintPreview();
    view->OnEndPrintPreview();
    EXPECT_TRUE(view->m_sponsorShow[CGleitorViewData::AssocHeader]);
    EXPECT_DOUBLE_EQ(view->m_topMargin, 0.25);
}

} // namespace
