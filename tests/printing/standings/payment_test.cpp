// The payment confirmations: one, two or three receipts a page, and their
// texts from "Sonstiges\Zahlungsbestaetigung.txt".
#include "standings_fixture.h"

#include "printing/printcontext.h"
#include "printing/standings/printouts.h"
#include "support/fixtures.h"
#include "support/refusedplace.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace standingstest;

namespace {

// Each test draws pages of confirmations from a seven-row team list and checks texts and positions
// on the recording surface. Rows are told apart by the name in column 2, drawn as " Verein <n> ",
// and positions are compared in inches.
class Payment : public StandingsTest {
protected:
    void SetUp() override
    {
        StandingsTest::SetUp();
        // The scripted UI is shared, not owned by the fixture, so messages left from before must
        // go: the tests count them from zero.
        ui.messages.clear();
        makeTeamList(7);
        view.m_VeranstaltungsVerein = "EV Seeblick";
        view.m_Veranstaltungsart = "Herbstturnier";
        view.m_Veranstaltungsort = "Seeblick";
        view.m_Datum = "12.10.2024";
        // \x80 is the euro sign in Windows-1252, the encoding the texts are drawn and compared in.
        view.m_Startgeld = "20,00 \x80";
        writeFile("Sonstiges/Zahlungsbestaetigung.txt",
                  "[Mannschaftsschiessen_deutsch]\r\nTitel=Startgeld\r\nTitel_2=Quittung\r\n1_Zeile=Betrag\r\n"
                  "2_Zeile=erhalten; danke;\r\nden=am\r\nKassier=Kassier\r\n"
                  "[ZIELSCHIESSEN_ENGLISCH]\r\nTitel=Fee\r\nTitel_2=Receipt\r\nKassier=Treasurer\r\n");
    }
    // The job is built anew for each call, so changes to the list, the modes or the language since
    // the last page take effect. The lambda reads pageNumber, which draw() sets before it paints.
    // A perPage other than 1 or 2 draws three a page.
    void drawPage(int perPage, int page)
    {
        const PrintContext job(view);
        draw(
            [&](CPrintLayout& p) {
                if (perPage == 1)
                    standings::PrintPaymentConfirmations1(view, job, p, pageNumber);
                else if (perPage == 2)
                    standings::PrintPaymentConfirmations2(view, job, p, pageNumber);
                else
                    standings::PrintPaymentConfirmations3(view, job, p, pageNumber);
            },
            page);
    }
    // Inverse of dev() at 600 dpi: device row 1800 is 3.0 in.
    static double in(int device) { return device / 600.0; }
    // The rows (inches) of the texts reading `text`.
    std::vector<double> rowsOf(const std::string& text) const
    {
        std::vector<double> out;
        for (const Text& t : textsReading(text))
            out.push_back(in(t.rect.top));
        return out;
    }
    // A horizontal rule has one height, so the y of its first point is enough.
    std::vector<double> ruleRows() const
    {
        std::vector<double> out;
        for (const auto& l : surface->lines())
            out.push_back(in(l.points[0].y()));
        return out;
    }
    // The tolerance is one and a half device units, which absorbs the unit that dev() or the
    // layout may lose by cutting off fractions. The ASSERT leaves this helper, not the calling
    // test; it keeps the loop from reading past the shorter vector.
    static void expectRows(const std::vector<double>& got, const std::vector<double>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1.5 / 600) << i;
    }

    testsupport::ScriptedUi& ui = testsupport::scriptedUi();
};

TEST_F(Payment, OneAPageStandsAtItsRows)
{
    drawPage(1, 3);
    EXPECT_TRUE(ui.messages.empty());
    // One a page, page 3 shows row 3. Several lines are put together: "Betrag" with the entry fee,
    // the place with the date.
    const std::vector<std::pair<std::string, double>> lines = {
        {"EV Seeblick", 3.0},         {"Herbstturnier", 3.2}, {"Seeblick - 12.10.2024", 3.4}, {"Quittung", 4.0},
        {"Startgeld", 4.5},           {" Verein 3 ", 4.9},    {"Betrag 20,00 \x80", 5.3},
        {"erhalten; danke", 5.5}, // a value ends before its last ";"
    };
    for (const auto& [text, row] : lines)
        expectRows(rowsOf(text), {row});
    EXPECT_TRUE(only(" Verein 3 ").bold());
    EXPECT_TRUE(only("Quittung").bold());
    // The match is on the whole text, so "Seeblick - 12.10.2024" further up does not count as a
    // second hit.
    const Text place = only("Seeblick, am 12.10.2024");
    EXPECT_NEAR(in(place.rect.top), 6.0, 1.5 / 600);
    EXPECT_NEAR(in(place.rect.left), 1.9, 1.5 / 600);
    const Text cashier = only("Kassier");
    EXPECT_NEAR(in(cashier.rect.top), 6.5, 1.5 / 600);
    EXPECT_NEAR(in(cashier.rect.left), 5.5, 1.5 / 600);
    // A rule parts two slots; a confirmation alone on its page layout has none.
    EXPECT_TRUE(ruleRows().empty());
}

TEST_F(Payment, APageStopsAtItsFirstSlotWithoutAName)
{
    // A4, which holds three in their places.
    paperHeight = 11.69;
    struct Case {
        int rows;
        int perPage;
        int page;
        std::vector<double> nameRows; // the rows of the names on the page
        std::vector<double> rules;
    };
    // Page p starts at row (p - 1) * perPage + 1: page 3 at three a page starts at row 7, page 4
    // at row 10, past the end. The rule under an upper slot is drawn even when the slot below
    // stays empty, as {7, 3, 3} shows; the last slot has none. Rows are only deleted between
    // cases, so cases with more rows must come first.
    const Case cases[] = {
        {7, 3, 3, {1.9}, {3.7}}, // row 7 alone
        {7, 3, 2, {1.9, 5.7, 9.5}, {3.7, 7.5}},
        {7, 3, 4, {}, {}},            // past the end
        {5, 2, 3, {2.9}, {5.7}},      // row 5 above, nothing below
        {5, 2, 2, {2.9, 8.3}, {5.7}}, // rows 3 and 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.perPage) + " a page, page " +
                     std::to_string(c.page));
        while (view.m_list.GetItemCount() > c.rows)
            view.m_list.DeleteItem(view.m_list.GetItemCount() - 1);
        drawPage(c.perPage, c.page);
        std::vector<double> names;
        // rfind with position 0 can match at the start alone, which makes it a prefix test.
        for (const Text& t : surface->texts())
            if (t.text.rfind(" Verein ", 0) == 0)
                names.push_back(in(t.rect.top));
        expectRows(names, c.nameRows);
        expectRows(ruleRows(), c.rules);
    }

    // An upper slot without a name leaves the page blank.
    view.m_list.SetItemText(4, 2, "");
    // At two a page, page 3 starts at row (3 - 1) * 2 + 1 = 5, index 4, the name just cleared.
    drawPage(2, 3);
    EXPECT_TRUE(surface->texts().empty());
}

TEST_F(Payment, ConfirmationsThePaperCannotHoldInTheirPlacesGoOnToTheNextPage)
{
    // The third of a page reaches 11.09 in: below Letter paper, not A4.
    struct Case {
        double paper;
        int pages;
        std::vector<std::vector<double>> nameRows; // the names' rows, page by page
    };
    // Seven names on Letter go two a page, 2 + 2 + 2 + 1, which makes four pages; on A4 3 + 3 + 1
    // makes three.
    for (const Case& c : {Case{11.0, 4, {{1.9, 5.7}, {1.9, 5.7}, {1.9, 5.7}, {1.9}}},
                          Case{11.69, 3, {{1.9, 5.7, 9.5}, {1.9, 5.7, 9.5}, {1.9}}}}) {
        SCOPED_TRACE(std::to_string(c.paper) + " in");
        paperHeight = c.paper;
        int pages = 0;
        // Counting pages needs a layout to measure on, so it runs inside a draw whose picture is
        // not looked at.
        draw([&](CPrintLayout& p) { pages = standings::PaymentPages(view, PrintContext(view), p, 3); });
        // Must stop the test on a mismatch: the loop below indexes nameRows by page.
        ASSERT_EQ(pages, c.pages);
        std::vector<std::string> names;
        for (int page = 1; page <= pages; ++page) {
            drawPage(3, page);
            std::vector<double> rows;
            for (const Text& t : surface->texts()) {
                EXPECT_LE(t.layout.bottom, dev(c.paper)) << t.text << " on page " << page;
                if (t.text.rfind(" Verein ", 0) == 0) {
                    names.push_back(t.text);
                    rows.push_back(in(t.rect.top));
                }
            }
            expectRows(rows, c.nameRows[static_cast<size_t>(page - 1)]);
            // Every confirmation whole: its cashier line below its name.
            EXPECT_EQ(textsReading("Kassier").size(), rows.size()) << "page " << page;
        }
        // Names gathered over all pages must be 1 to 7 in order, so a confirmation moved to the
        // next page is neither lost nor printed twice.
        std::vector<std::string> expected;
        for (int n = 1; n <= 7; ++n)
            expected.push_back(" Verein " + std::to_string(n) + " ");
        EXPECT_EQ(names, expected);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Payment, APageLaysOutItsOwnRowsHoweverLongTheList)
{
    // The work of a page is the texts laid out for it, measured or drawn.
    auto work = [&](int rows, int perPage, int page) {
        // Clears the rows but leaves the columns, so column 2 can be filled again at once.
        view.m_list.DeleteAllItems();
        for (int r = 0; r < rows; ++r) {
            view.m_list.InsertItem(r, "");
            view.m_list.SetItemText(r, 2, "Verein " + std::to_string(r + 1));
        }
        drawPage(perPage, page);
        return surface->textLayouts();
    };
    for (const double paper : {11.0, 11.69}) {
        paperHeight = paper;
        for (int perPage = 1; perPage <= 3; ++perPage) {
            // Page 21 of 64 rows is full in each layout: row 21 at one a page, rows 41 and 42 at
            // two, rows 61 to 63 at three on A4. The equal counts show that the work does not grow
            // with the list or the page number.
            SCOPED_TRACE(std::to_string(perPage) + " a page on " + std::to_string(paper) + " in");
            // A full page: the second of 8 rows, the second and the 21st of 64.
            const int full = work(8, perPage, 2);
            // Blank pages would agree at 0 and pass the comparisons below.
            EXPECT_GT(full, 0);
            EXPECT_EQ(work(64, perPage, 2), full);
            EXPECT_EQ(work(64, perPage, 21), full);
        }
    }
}

TEST_F(Payment, OnPaperShorterThanTheSlotsEveryNamedRowKeepsAPage)
{
    // 4 in: each confirmation alone on its page, and its rule lies below the
    // paper's foot. Row 4 has no name: it ends the page of row 3, and row 5
    // begins the next.
    paperHeight = 4.0;
    view.m_list.SetItemText(3, 2, "");
    std::vector<std::string> names;
    // Six rows have names; the seventh page is drawn as well, so that a repeated or extra name
    // would lengthen the list.
    for (int page = 1; page <= 7; ++page) {
        drawPage(2, page);
        for (const Text& t : surface->texts())
            if (t.text.rfind(" Verein ", 0) == 0)
                names.push_back(t.text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{" Verein 1 ", " Verein 2 ", " Verein 3 ", " Verein 5 ", " Verein 6 ",
                                               " Verein 7 "}));
}

TEST_F(Payment, TheTextsFollowKindAndLanguageAndAMissingFileIsSaid)
{
    // These two flags switch the texts from the team section to the target shooting section; the
    // language picks the other half of the section name.
    view.m_modeTeam = false;
    view.m_modeTarget1 = true;
    chooseLanguage("englisch");
    drawPage(1, 1);
    EXPECT_TRUE(drawn("Receipt")) << "section names ignore case";
    EXPECT_TRUE(drawn("Treasurer"));
    // Installed by the administrator, the file is the user's to read only.
    {
        // The block ends the guard's life before the file is removed below.
        testsupport::RefusedPlace readOnly(path("Sonstiges/Zahlungsbestaetigung.txt"));
        drawPage(1, 1);
        EXPECT_TRUE(drawn("Treasurer"));
        EXPECT_TRUE(ui.messages.empty());
    }

    std::filesystem::remove(path("Sonstiges/Zahlungsbestaetigung.txt"));
    drawPage(1, 1);
    EXPECT_TRUE(surface->texts().empty());
    // Exactly one message, and an ASSERT because ui.messages[0] is read next.
    ASSERT_EQ(ui.messages.size(), 1u);
    CIniTextFile english(4);
    english.LoadPath(path("Sprachen/englisch.dll"), false, false, false, false);
    auto msg = [&english](const char* key) { return english.GetValue("Meldung_Fehler_Veranstaltung", key, ""); };
    EXPECT_EQ(ui.messages[0].text, msg("msgFehler24") + "\nSonstiges\\Zahlungsbestaetigung.txt\n" + msg("msgFehler25"));
    EXPECT_EQ(ui.messages[0].caption, english.GetValue("MESSAGE_BOX", "Titel_Fehler", ""));
}

TEST_F(Payment, TheShippedTextsHoldEveryKeyForBothKindsAndLanguages)
{
    // The file SetUp wrote has two of the four sections, so the checks below need the shipped one
    // in its place.
    copyShippedResources();
    CIniTextFile file(4);
    ASSERT_TRUE(file.Load("Sonstiges\\Zahlungsbestaetigung.txt", false, false, true, false));
    for (const char* section : {"Zielschiessen_deutsch", "Mannschaftsschiessen_deutsch", "Zielschiessen_englisch",
                                "Mannschaftsschiessen_englisch"})
        for (const char* key : {"Titel", "Titel_2", "1_Zeile", "2_Zeile", "den", "Kassier"})
            EXPECT_FALSE(file.GetValue(section, key, "").empty()) << section << " " << key;
    const std::string bytes = readFile("Sonstiges/Zahlungsbestaetigung.txt");
    // \xE4 is the single byte for a-umlaut in Windows-1252; UTF-8 would hold two bytes here and
    // the search would fail.
    EXPECT_NE(bytes.find("Zahlungsbest\xE4tigung\r\n"), std::string::npos) << "Windows-1252 with CR LF";
    // A value is cut at its last semicolon, so one inside a shipped text would lose it and what
    // follows.
    EXPECT_EQ(bytes.find(';'), std::string::npos);
}

} // namespace
