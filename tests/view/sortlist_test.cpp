// The list base: single-column sorts with the sort mark, and the ranking a
// caption click starts.
#include "view_fixture.h"

#include "core/inifile.h"
#include "core/language.h"
#include "core/stringcipher.h"
#include "platform/paths.h"
#include "platform/reportlistmodel.h"
#include "results/heatfiles.h"

#include <QHeaderView>
#include <QTest>
#include <filesystem>

using viewtest::ViewTest;

namespace {

std::vector<int> marks(const plat::ReportList& list)
{
    std::vector<int> out;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        if (list.HasSortMark(c))
            out.push_back(c);
    return out;
}

} // namespace

class SortList : public ViewTest {
protected:
    // A team list: start number, then points, quotient and difference per row.
    void teamRows(const std::vector<std::vector<std::string>>& rows)
    {
        view->SetupTeamGroupA();
        for (const auto& r : rows) {
            const int row = view->m_list.InsertItem(view->m_list.GetItemCount(), "");
            view->m_list.SetItemText(row, 1, r[0]);
            view->m_list.SetItemText(row, 4, r[1]);
            view->m_list.SetItemText(row, 7, r[2]);
            view->m_list.SetItemText(row, 8, r[3]);
        }
    }
};

TEST_F(SortList, SortsMarkTheColumnDescendingOnly)
{
    teamRows({{"1", "2", "0", "0"}, {"2", "6", "0", "0"}, {"3", "4", "0", "0"}});
    view->SortColumnDescending(4);
    EXPECT_EQ(column(1), "2,3,1");
    EXPECT_EQ(marks(view->m_list), std::vector<int>{4});
    view->SortColumnAscending(1);
    EXPECT_EQ(column(1), "1,2,3");
    EXPECT_TRUE(marks(view->m_list).empty());

    // The header's marks: the same picture either way; clearing keeps captions and widths.
    CSortArrowHeader& header = view->GetSortHeader();
    EXPECT_EQ(header.SetSortArrow(2, true), 1);
    EXPECT_EQ(header.SetSortArrow(5, false), 1);
    EXPECT_EQ(header.SetSortArrow(11, false), 0);
    EXPECT_EQ(marks(view->m_list), (std::vector<int>{2, 5}));
    header.ClearSortArrow(-1);
    EXPECT_EQ(marks(view->m_list), (std::vector<int>{2, 5}));
    const std::vector<std::string> before = captions();
    header.ClearSortArrows();
    EXPECT_TRUE(marks(view->m_list).empty());
    EXPECT_EQ(captions(), before);
    EXPECT_EQ(view->m_list.GetColumnWidth(2), 250);
}

TEST_F(SortList, OnlyALeftClickOnAListWithRowsRanks)
{
    // An empty list reads no file: a missing language file goes unnoticed.
    std::filesystem::remove(plat::fsPath(path("Sprachen/deutsch.dll")));
    view->SetupTeamGroupA();
    view->OnHeaderItemClick(4, 0);
    EXPECT_TRUE(ui().messages.empty());

    teamRows({{"1", "2", "0", "0"}, {"2", "6", "0", "0"}});
    view->OnHeaderItemClick(4, 0);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].caption, "Error");
    EXPECT_EQ(ui().messages[0].text, lang::missingLanguageFileText(lang::languageFilePath("deutsch")));
    EXPECT_EQ(column(1), "1,2");

    copyShippedResources();
    view->OnHeaderItemClick(4, 1);
    EXPECT_EQ(column(1), "1,2");
    view->OnHeaderItemClick(4, 0);
    EXPECT_EQ(column(1), "2,1");
    EXPECT_EQ(column(0), "1,2");
    EXPECT_EQ(ui().messages.size(), 1u);
}

TEST_F(SortList, AClickOnTheShownCaptionReachesTheRanking)
{
    teamRows({{"1", "0", "0", "0"}, {"2", "4", "0", "0"}, {"3", "2", "0", "0"}});
    view->resize(900, 300);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QHeaderView* header = view->GetListView()->header();
    const QPoint points(header->sectionViewportPosition(4) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::RightButton, {}, points);
    EXPECT_EQ(column(1), "1,2,3");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, points);
    EXPECT_EQ(column(1), "2,3,1");
    EXPECT_EQ(marks(view->m_list), std::vector<int>{4});
}

// The click tells layouts by the mode, never by captions: a caption that
// happens to read like the finals result column must not make a list of
// groups rank as pairs, which exchanges rows and rewrites their games.
TEST_F(SortList, TheModeNotACaptionDecidesTheLayout)
{
    view->SetupTeamGroupA();
    view->m_modeTeam = false;
    view->m_modeFinals = true;
    view->m_finals3 = true;
    view->m_Veranstaltungsart = "Liga";
    view->m_Datum = "12.10.2024";
    view->m_eventFilePath = path("ev/finale.dat");
    // Start number, Punkte, Verl.Punkte, Stockpunkte, Quotient, Differenz.
    const std::vector<std::vector<std::string>> rows = {
        {"1", "2", "4", "3 : 9", "0.333", "-6"}, {"2", "6", "0", "9 : 3", "3.000", "6"},
        {"3", "4", "2", "5 : 5", "1.000", "0"},  {"4", "4", "2", "4 : 6", "0.666", "-2"},
        {"5", "6", "0", "6 : 4", "1.500", "2"},  {"6", "2", "4", "2 : 8", "0.250", "-6"},
    };
    for (const auto& r : rows) {
        const int row = view->m_list.InsertItem(view->m_list.GetItemCount(), "");
        view->m_list.SetItemText(row, 1, r[0]);
        for (int c = 4; c <= 8; ++c)
            view->m_list.SetItemText(row, c, r[static_cast<size_t>(c - 3)]);
    }
    view->m_list.SetColumnCaption(4, text("ID_VER_MANNSCHAFTEN1", "Spalte_Finale_1_Gang"));

    // The first game of pair 1 in the finals heat file of heat 1.
    const auto rel = heatfile::HeatFileName("Liga", "12.10.2024", true, 1, 1);
    ASSERT_TRUE(rel);
    const std::string heatFile = heatfile::PathBesideEvent(view->m_eventFilePath, *rel);
    plat::createFolders(plat::joinPath(folder(), "ev/Durchg\xE4nge_Finale_Liga_12.10.2024"));
    {
        CStringCipher cipher;
        CIniTextFile file(4);
        ASSERT_TRUE(file.LoadPath(heatFile, true, true, false, false));
        const std::string section = cipher.Encrypt("Bahn_1");
        for (int k = 0; k < 46; ++k)
            file.SetValue(section, cipher.Encrypt("k" + std::to_string(k)), cipher.Encrypt(std::to_string(k)));
        file.Save(false);
    }
    const std::string heatBefore = readFile("ev/Durchg\xE4nge_Finale_Liga_12.10.2024/Durchgang_Liga_1_1.dat");
    ASSERT_FALSE(heatBefore.empty());

    for (int columnClicked : {6, 5})
        view->OnHeaderItemClick(columnClicked, 0);
    EXPECT_EQ(column(1), "1,2,3,4,5,6");
    EXPECT_TRUE(marks(view->m_list).empty());
    EXPECT_EQ(readFile("ev/Durchg\xE4nge_Finale_Liga_12.10.2024/Durchgang_Liga_1_1.dat"), heatBefore);
    EXPECT_FALSE(exists("ev/finale.dat"));

    // Its own caption ranks the groups.
    view->OnHeaderItemClick(4, 0);
    EXPECT_EQ(column(1), "2,3,1,5,4,6");
    EXPECT_EQ(column(0), "1,2,3,4,5,6");

    // Finals in pairs rank on their points caption, whatever the captions read.
    view->m_finals3 = false;
    for (int c = 0; c < 11; ++c)
        view->m_list.SetColumnCaption(c, "Spalte" + std::to_string(c));
    view->OnHeaderItemClick(6, 0);
    EXPECT_EQ(column(1), "2,3,5,1,4,6");
    EXPECT_EQ(marks(view->m_list), std::vector<int>{6});
    EXPECT_TRUE(exists("ev/finale.dat"));
}
