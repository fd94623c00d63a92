// A German desktop's locale writes "1,5" where the C locale writes "1.5".
// The program's number texts must not follow it: the same event keyed,
// ranked, saved and printed under either locale gives the same list, file
// and printouts.
#include "view_fixture.h"

#include "controls/controlid.h"
#include "eventfile/eventfiles.h"
#include "platform/numbertext.h"
#include "platform/paths.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <QCheckBox>

#include <clocale>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

using viewtest::ViewTest;

namespace {

namespace fs = std::filesystem;

// The process locale set for real, and put back as it was.
class ProcessLocale {
public:
    explicit ProcessLocale(const char* name)
        : m_before(std::setlocale(LC_ALL, nullptr))
    {
        m_set = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, m_before.c_str()); }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;
    bool set() const { return m_set; }

private:
    std::string m_before;
    bool m_set = false;
};

constexpr const char* kGerman = "de_DE.UTF-8";

const std::map<std::pair<int, int>, std::pair<int, int>> kNets = {
    {{1, 2}, {7, 7}},  {{1, 3}, {11, 5}}, {{1, 4}, {8, 10}}, {{2, 3}, {10, 4}}, {{2, 4}, {8, 10}},
    {{3, 4}, {6, 9}},  {{1, 5}, {9, 3}},  {{2, 5}, {9, 3}},  {{3, 5}, {9, 3}},  {{4, 5}, {9, 3}},
};

class GermanDesktop : public ViewTest {
protected:
    struct Outcome {
        std::vector<std::vector<std::string>> rows; // in the list's order, places included
        std::vector<std::vector<std::string>> eventFile;
        std::vector<std::string> standings;
        std::vector<std::string> sheets;
    };

    // Five teams keyed heat by heat through the lane-card dialog, team 5
    // disqualified, the event saved, the standings and the game-result
    // sheets printed.
    Outcome runEvent()
    {
        std::error_code ec;
        fs::remove_all(plat::fsPath(path("ev")), ec);
        view = std::make_unique<CGleitorView>();
        view->OnInitialUpdate();
        view->m_printClock = [] { return CGleitorViewData::PrintTime{9, 5, 7}; };
        ligaEvent(5);
        EXPECT_TRUE(eventfile::OnFileSave(*view));

        // Net values by pair, the lower start number first. Teams 1 and 2
        // end level on points (3) and difference (+4): 26 : 22 and 25 : 21,
        // which only the quotient (1.182 and 1.190) tells apart.
        keyHeats(kNets, 1, 5);
        select(rowOf("5"));
        ui().reset();
        view->OnRowDisqualify();
        EXPECT_TRUE(eventfile::OnFileSave(*view));
        EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text;

        Outcome out;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            out.rows.push_back(view->m_list.GetRow(r).cells);
        out.eventFile = testsupport::decipherValues(path("ev/liga.dat"));

        ui().printAnswers.push_back(testsupport::PrintAnswer{path("standings.pdf")});
        view->OnFilePrint();
        out.standings = viewtest::pdfPageTexts(path("standings.pdf"));

        view->OnPrintGameResults();
        if (auto* onePerPage = qobject_cast<QCheckBox*>(GetDlgItem(view->m_pLaneCardPrintDlg, 1067)))
            onePerPage->click();
        ui().printAnswers.push_back(testsupport::PrintAnswer{path("sheets.pdf")});
        view->OnFilePrint();
        out.sheets = viewtest::pdfPageTexts(path("sheets.pdf"));
        view->CloseLaneCardPrintDialog();
        return out;
    }
};

TEST_F(GermanDesktop, AnEventKeyedRankedSavedAndPrintedGivesWhatTheCLocaleGives)
{
    Outcome c, german;
    {
        ProcessLocale locale("C");
        ASSERT_TRUE(locale.set());
        c = runEvent();
    }
    {
        ProcessLocale locale(kGerman);
        ASSERT_TRUE(locale.set()) << "The locale " << kGerman << " is missing; tools/install-deps.sh makes it.";
        german = runEvent();
    }

    ASSERT_EQ(c.rows.size(), 5u);
    ASSERT_FALSE(c.standings.empty());
    ASSERT_FALSE(c.sheets.empty());

    EXPECT_EQ(german.rows, c.rows);
    EXPECT_EQ(german.eventFile, c.eventFile);
    EXPECT_EQ(german.standings, c.standings);
    EXPECT_EQ(german.sheets, c.sheets);

    // Placed by points, then difference, then quotient (cut after the
    // status change); the disqualified team last.
    std::vector<std::string> order, quotients;
    for (const auto& row : german.rows) {
        order.push_back(row[1]);
        quotients.push_back(row[7]);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"4", "2", "1", "3", "5"}));
    EXPECT_EQ(quotients, (std::vector<std::string>{"1.318", "1.190", "1.181", "0.500", ""}));
    EXPECT_EQ(german.rows[1][6], "25 : 21");
    EXPECT_EQ(german.rows[2][6], "26 : 22");

    // Every quotient in the file and on paper with a full stop ("00,00 \x80",
    // the entry fee as typed, is no number of ours).
    const std::regex comma(R"(\d,\d{3})");
    for (const auto& section : german.eventFile)
        for (const auto& value : section)
            EXPECT_FALSE(std::regex_search(value, comma)) << value;
    for (const auto* pages : {&german.standings, &german.sheets})
        for (const auto& page : *pages)
            EXPECT_FALSE(std::regex_search(page, comma)) << page;
    ASSERT_EQ(german.sheets.size(), 5u);
    EXPECT_NE(german.sheets[0].find("1.181"), std::string::npos) << german.sheets[0];
    EXPECT_NE(german.sheets[1].find("1.190"), std::string::npos) << german.sheets[1];
}

TEST(NumberText, FixedDecimalsAreWrittenWithAFullStopUnderAnyLocale)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1.3205, 6, "1.320500"},   {0.0, 6, "0.000000"}, {-0.5, 3, "-0.500"},      {2.0 / 3.0, 3, "0.667"},
        {1234.5, 6, "1234.500000"}, {0.25, 1, "0.2"},     {2.9999, 1, "3.0"},       {1e20, 0, "100000000000000000000"},
        {1.5, 0, "2"},             {100.0, 3, "100.000"}, {-12.3454, 6, "-12.345400"},
    };
    for (const char* name : {"C", kGerman}) {
        ProcessLocale locale(name);
        ASSERT_TRUE(locale.set()) << name;
        for (const auto& c : cases)
            EXPECT_EQ(plat::formatFixed(c.value, c.decimals), c.text) << name << ": " << c.value;
        // Beyond every buffer of a small number: 309 digits before the point.
        const std::string huge = plat::formatFixed(1e308, 6);
        EXPECT_EQ(huge.size(), 309u + 7u) << name;
        EXPECT_EQ(huge.substr(huge.size() - 7), ".000000") << name;
    }
}

} // namespace
