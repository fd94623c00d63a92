// The club-data manager's PDF lists and labels, read back with poppler's tools.
#include "pdf_fixture.h"

#include "core/inifile.h"
#include "event/columnsorter.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/reportlist.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <map>

using namespace pdftest;

namespace {

// Holds one list and one writer for the whole test. A test fills the list, sets the writer's
// public fields and calls one of its Write methods; the fields keep their values for later calls
// in the same test, so loops over cases set them again.
class ClubLists : public PdfTest {
protected:
    // `rows` rows under these captions; cell (r, c) reads the caption's
    // first letter and the row number from 1.
    void fill(int rows, const std::vector<std::string>& captions)
    {
        // The columns are created before any row, so that each cell written below has its column.
        // Under "Nachname" the cells read N1, N2 and so on; captions used together need different
        // first letters, or their cells could not be told apart on the page.
        for (std::size_t c = 0; c < captions.size(); ++c)
            list.InsertColumn(static_cast<int>(c), captions[c]);
        for (int r = 0; r < rows; ++r) {
            const int row = list.InsertItem(r, "");
            for (std::size_t c = 0; c < captions.size(); ++c)
                list.SetItemText(row, static_cast<int>(c), captions[c].substr(0, 1) + std::to_string(r + 1));
        }
    }
    // Six columns "Acolumn" to "Fcolumn" whose cells are some 230 points
    // wide: three fit a landscape table, two a portrait one. Their captions.
    std::vector<std::string> wideColumns(int rows)
    {
        std::vector<std::string> captions;
        for (char c = 'A'; c <= 'F'; ++c)
            captions.push_back(std::string(1, c) + "column");
        // fill() creates the columns and rows with short cells. The loop below then widens each of
        // them with forty x, so a cell reads "A1xxx..." and still names its column and row.
        fill(rows, captions);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 6; ++c)
                list.SetItemText(r, c, captions[static_cast<std::size_t>(c)].substr(0, 1) + std::to_string(r + 1) +
                                           std::string(40, 'x'));
        return captions;
    }
    // A member list as the manager shows it: Anrede, Titel, Nachname,
    // Vorname, Plz, Ort, Strasse and the rest.
    void members(int rows)
    {
        const char* captions[] = {"Anrede", "Titel", "Nachname", "Vorname", "Plz", "Ort", "Strasse", "GebDat"};
        for (int c = 0; c < 8; ++c)
            list.InsertColumn(c, captions[c]);
        for (int r = 0; r < rows; ++r) {
            // The inserted text is cell 0, which is why the inner loop starts at column 1. The
            // number in the other cells lets a test recognise a member by one word, such as Weg8
            // for row 7.
            const int row = list.InsertItem(r, "Herr");
            const std::string n = std::to_string(r + 1);
            const std::string cells[] = {"Herr", "Dr.", "Name" + n, "Vor" + n, "1000", "Ort" + n, "Weg" + n, ""};
            for (int c = 1; c < 8; ++c)
                list.SetItemText(row, c, cells[c]);
        }
    }
    // Numbered messages are stored under keys such as msgFehler50, so msg(50) looks up that key.
    std::string msg(int number) const { return msg("msgFehler" + std::to_string(number)); }
    std::string msg(const std::string& key) const
    {
        CIniTextFile file(4);
        file.LoadPathReadOnly(path("Sprachen/deutsch.dll"), false);
        return file.GetValue("Meldung_Fehler_Veranstaltung", key, "");
    }
    std::string fonts(const std::string& file) const { return runTool("pdffonts", {plat::fsPath(file).string()}); }
    // Whether the file holds a bookmark of that (ASCII) title: the library
    // writes titles as UTF-16 in hexadecimal.
    static bool hasBookmark(const std::string& file, const std::string& title)
    {
        // FEFF is the byte order mark that opens a big-endian UTF-16 string. Each ASCII character
        // follows as 00 and its code, so "S" becomes 0053.
        std::string hex = "/Title <FEFF";
        char digits[8];
        // As unsigned char a byte above 7F stays two hexadecimal digits; a negative char would be
        // widened to eight and would not fit the buffer's four characters plus terminator.
        for (const unsigned char c : title) {
            std::snprintf(digits, sizeof digits, "00%02X", c);
            hex += digits;
        }
        // The closing bracket is part of the search, so "Seite 1" does not match a bookmark "Seite
        // 10". A file that cannot be read counts as having no bookmark.
        return plat::readFile(file).value_or("").find(hex + ">") != std::string::npos;
    }

    // There is no view behind this writer. The lists and labels take their rows from the list
    // passed to each call.
    CPdfAusgabe writer{nullptr};
    plat::ReportList list;
};

} // namespace

TEST_F(ClubLists, RowsArePagedWithTheirBookmarksFootersAndTitle)
{
    fill(45, {"Nachname", "Vorname", "Ort"});
    writer.m_arrPrintColumns = {"Nachname", "Ort"};
    for (int lines : {20, 0}) { // below 1 counts as 20
        writer.m_nRowsPerPage = lines;
        // The third argument picks the kind, 0 for the member list and 1 for the overview, each
        // with its own title and file name. The last one picks portrait; false gives the landscape
        // page of 830 by 580.
        const std::string file = writer.WriteClubOrMemberList(folder(), list, 0, false);
        ASSERT_EQ(file, path("Dokumente/Mitgliederliste.pdf"));
        EXPECT_EQ(info(file, "Pages"), "3");
        EXPECT_EQ(info(file, "Page size"), "830 x 580 pts");
        const auto all = words(file);
        for (int page = 1; page <= 3; ++page) {
            const auto footer = findWord(all, "Seite", page);
            ASSERT_TRUE(footer) << page;
            // 415 is half of the page width of 830, so the footer starts at the middle of the
            // page.
            EXPECT_NEAR(footer->x, 415, 0.5);
            EXPECT_NEAR(footer->baseline, 10, 0.6);
            EXPECT_TRUE(findWord(all, std::to_string(page) + "/3", page)) << page;
            EXPECT_TRUE(hasBookmark(file, "Seite " + std::to_string(page))) << page;
        }
        // Row numbers run on; the third page holds rows 41 to 45.
        EXPECT_TRUE(findWord(all, "45", 3));
        EXPECT_TRUE(findWord(all, "N41", 3));
        // Row 21 is the first of the second page, so finding N21 on page 1 would mean a page holds
        // more than twenty rows.
        EXPECT_FALSE(findWord(all, "N21", 1));
        EXPECT_FALSE(findWord(all, "V1", 1)); // not chosen
        const auto title = findWord(all, "Mitgliederliste", 1);
        ASSERT_TRUE(title);
        EXPECT_NEAR(title->x, 25, 0.5);
        EXPECT_NEAR(title->baseline, 540, 0.6);
    }
}

TEST_F(ClubLists, AHugeLinesPerPageValuePutsAllRowsOnOnePage)
{
    fill(3, {"Nachname"});
    writer.m_arrPrintColumns = {"Nachname"};
    // The first value is beyond the range of a 32-bit int, the second one below its maximum. A
    // page count rounded up as rows + lines - 1 would overflow with it: 3 + 2147483646 - 1 is
    // 2147483648.
    for (const char* lines : {"99999999999", "2147483646"}) {
        // As the settings file's value is read.
        writer.m_nRowsPerPage = ReadCellInteger(lines);
        // The member list and the fee list are both written for each value, since both split their
        // rows into pages by it.
        for (const std::string& file : {writer.WriteClubOrMemberList(folder(), list, 0, true),
                                        writer.WriteFeeList(folder(), list, true)}) {
            ASSERT_FALSE(file.empty()) << lines;
            EXPECT_EQ(info(file, "Pages"), "1") << lines;
            const auto all = words(file);
            EXPECT_TRUE(findWord(all, "1/1")) << lines << " " << file;
            EXPECT_TRUE(findWord(all, "N3")) << lines << " " << file;
        }
    }
}

TEST_F(ClubLists, SelectedRowsAloneArePrintedOnPortraitPages)
{
    fill(30, {"Nachname", "Ort"});
    // Rows count from 0, so these are the cells numbered 5, 18 and 30.
    for (int row : {4, 17, 29})
        list.SetSelected(row, true);
    writer.m_arrPrintColumns = {"Ort", "Nachname"};
    // Three selected rows fill exactly one page of three lines. If all thirty were counted, there
    // would be ten pages.
    writer.m_nRowsPerPage = 3;
    const std::string file = writer.WriteClubOrMemberList(folder(), list, 1, true);
    // The literal is split because a hexadecimal escape takes in every hex digit that follows, and
    // the b of "bersicht" is one.
    ASSERT_EQ(file, path("Dokumente/\xDC" "bersicht.pdf"));
    EXPECT_EQ(info(file, "Pages"), "1");
    EXPECT_EQ(info(file, "Page size"), "580 x 830 pts");
    const auto all = words(file);
    const auto row1 = findWord(all, "N5");
    const auto row3 = findWord(all, "N30");
    ASSERT_TRUE(row1 && row3);
    // Baselines are measured from the bottom of the page, so the row printed higher has the larger
    // value.
    EXPECT_GT(row1->baseline, row3->baseline);
    // Columns in the chosen order, not the list's.
    EXPECT_LT(findWord(all, "O5")->x, row1->x);
}

TEST_F(ClubLists, ThePrintFontChoosesTheStandardFonts)
{
    // `regular` is the font of the ordinary text and `boldName` its bold partner. With bold chosen
    // both are the same font, as for Arial Narrow. Verdana is no standard font: it falls back to
    // plain Helvetica and drops its italic and bold flags, while the differently spelt "courier
    // new" is still recognised.
    const struct {
        const char* face;
        bool italic, bold;
        const char* regular;
        const char* boldName;
    } cases[] = {
        {"Times New Roman", true, false, "Times-Italic", "Times-BoldItalic"},
        {"Arial Narrow", false, true, "Helvetica-Bold", "Helvetica-Bold"},
        {"Verdana", true, true, "Helvetica", "Helvetica-Bold"},
        {"courier new", false, false, "Courier", "Courier-Bold"},
        {"Courier New", true, true, "Courier-BoldOblique", "Courier-BoldOblique"},
    };
    for (const auto& c : cases) {
        const auto names = CPdfAusgabe::ChooseListFonts(c.face, c.italic, c.bold);
        // The names are C strings, so their characters must be compared, not their pointers.
        EXPECT_STREQ(names.regular, c.regular) << c.face;
        EXPECT_STREQ(names.bold, c.boldName) << c.face;
    }
    fill(2, {"Nachname"});
    writer.m_arrPrintColumns = {"Nachname"};
    writer.m_fontFace = "Times New Roman";
    writer.m_fontItalic = true;
    const std::string out = fonts(writer.WriteClubOrMemberList(folder(), list, 0, false));
    EXPECT_NE(out.find("Times-Italic"), std::string::npos) << out;
    EXPECT_NE(out.find("Times-BoldItalic"), std::string::npos) << out;
    // Neither title nor footer may fall back to the default face, so Helvetica must not occur in
    // the document at all.
    EXPECT_EQ(out.find("Helvetica"), std::string::npos) << out;
}

TEST_F(ClubLists, ColumnsThatDoNotFitTheWidthGoOnInASecondTableBelowInEveryList)
{
    // The first three fit the landscape page, the rest go below.
    writer.m_arrPrintColumns = wideColumns(10);
    // The second table counts as room too. Three columns go on top and three below, so nothing is
    // reported as left over.
    EXPECT_TRUE(writer.ColumnsThatDoNotFit(list, false).empty());
    // The three documents are all written before the first is read back, so each kind needs a file
    // name of its own; a shared name would leave just the last one written.
    const struct {
        const char* kind;
        std::string file;
    } lists[] = {{"club overview", writer.WriteClubOrMemberList(folder(), list, 1, false)},
                 {"member list", writer.WriteClubOrMemberList(folder(), list, 0, false)},
                 {"fee list", writer.WriteFeeList(folder(), list, false)}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.kind);
        const auto all = words(l.file);
        const auto top = findWord(all, "Ccolumn");
        const auto below = findWord(all, "Dcolumn");
        ASSERT_TRUE(top && below);
        // The top table's rule lies 70 points under the upper edge of the 580 point page, and the
        // caption stands 2 points above it, at 512.
        EXPECT_NEAR(top->baseline, 580 - 70 + 2, 0.6);
        // The second table's top rule at 70 + 15 * 10 = 220, its last row just above 70.
        EXPECT_NEAR(below->baseline, 222, 0.6);
        EXPECT_NEAR(below->x, findWord(all, "Acolumn")->x, 0.5);
        const auto last = findWord(all, "F10" + std::string(40, 'x'));
        ASSERT_TRUE(last);
        // The first row stands 12 points under the rule at 220 and each further row 15 lower, so
        // the tenth is at 220 - 12 - 135 = 73, just above the margin of 70.
        EXPECT_NEAR(last->baseline, 220 - 12 - 15 * 9, 0.6);
        // Both tables number the rows.
        EXPECT_NEAR(findWord(all, "Nr.")->baseline, 512, 0.6);
    }
}

TEST_F(ClubLists, WhatNeitherTableHoldsIsNamedAndLeftOut)
{
    wideColumns(20);
    // Fcolumn comes first here though it is last in the list. What gets a place is decided in the
    // chosen order, so the landscape page holds F, A and B before it runs out of width.
    writer.m_arrPrintColumns = {"Fcolumn", "Acolumn", "Bcolumn", "Ccolumn", "Dcolumn", "Ecolumn"};
    struct Case {
        int lines;
        bool portrait;
        std::vector<std::string> lost;
    };
    // `lost` lists what neither table can hold, in the chosen order. The height decides on the
    // second table: 14 rows of 15 points take 210, and twice that fits the 580 of a landscape
    // page, while 20 rows take 300 and would need 600.
    const Case cases[] = {
        // 20 rows of 15 points twice do not fit a landscape page: no table below.
        {20, false, {"Ccolumn", "Dcolumn", "Ecolumn"}},
        {14, false, {}},
        // Portrait holds two columns a table: four of six.
        {10, true, {"Dcolumn", "Ecolumn"}},
        // Portrait is high enough for two tables of 20 rows.
        {20, true, {"Dcolumn", "Ecolumn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + (c.portrait ? " portrait" : " landscape"));
        writer.m_nRowsPerPage = c.lines;
        // The question is asked before anything is written, and the document below must then leave
        // out exactly the captions named here.
        EXPECT_EQ(writer.ColumnsThatDoNotFit(list, c.portrait), c.lost);
        const auto all = words(writer.WriteClubOrMemberList(folder(), list, 0, c.portrait));
        for (const std::string& caption : writer.m_arrPrintColumns) {
            const bool lost = std::find(c.lost.begin(), c.lost.end(), caption) != c.lost.end();
            // Both directions are checked: a caption reported as lost must be missing from the
            // page, and one not reported must be on it.
            EXPECT_EQ(findWord(all, caption).has_value(), !lost) << caption;
        }
    }
    // Selected rows alone are measured: short ones fit.
    list.InsertItem(20, "");
    for (int c = 0; c < 6; ++c)
        list.SetItemText(20, c, "kurz");
    // The wide rows stay in the list, but with a selection they do not count. Twenty lines on a
    // landscape page lost three columns above; now six narrow ones fit side by side.
    list.SetSelected(20, true);
    writer.m_nRowsPerPage = 20;
    EXPECT_TRUE(writer.ColumnsThatDoNotFit(list, false).empty());
}

TEST_F(ClubLists, AFirstColumnThatDoesNotFitLeavesAnEmptyTable)
{
    fill(3, {"Nachname"});
    // Two hundred wide letters exceed the width of any page used here, so not even the first
    // column can be placed.
    list.SetItemText(0, 0, std::string(200, 'W'));
    writer.m_arrPrintColumns = {"Nachname", "fehlt"};
    // A caption the list does not have is no column that fails to fit.
    EXPECT_EQ(writer.ColumnsThatDoNotFit(list, true), std::vector<std::string>{"Nachname"});
    const auto all = words(writer.WriteClubOrMemberList(folder(), list, 1, true));
    // Without a single column the row numbers and their heading go too. The title remains, and the
    // document is still written.
    EXPECT_FALSE(findWord(all, "Nr."));
    EXPECT_FALSE(findWord(all, "1"));
    EXPECT_TRUE(findWord(all, "\xC3\x9C" "bersicht"));
}

TEST_F(ClubLists, LabelsStandThreeAcrossAndEightDown)
{
    members(25);
    // The second member's name line must then begin with the surname at the left edge of the
    // label, as the case for Name2 checks below.
    list.SetItemText(1, 1, ""); // no title
    const std::string file = writer.WriteAddressLabels(folder(), list, 0);
    ASSERT_EQ(file, path("Dokumente/Etiketten Mitglieder.pdf"));
    // A sheet holds 3 * 8 = 24 labels, so the twenty-fifth member opens a second page.
    EXPECT_EQ(info(file, "Pages"), "2");
    EXPECT_EQ(info(file, "Page size"), "580 x 830 pts");
    const auto all = words(file);
    const struct {
        const char* word;
        int page;
        double x, baseline;
    } cases[] = {
        {"An", 1, 27, 780},     {"Dr.", 1, 27, 770},   {"Weg1", 1, 27, 760},  {"1000", 1, 27, 750},
        {"Name2", 1, 227, 770}, {"Weg3", 1, 427, 760}, {"Weg4", 1, 27, 660},  {"Weg24", 1, 427, 60},
        {"Weg25", 2, 27, 760},
    };
    for (const auto& c : cases) {
        const auto w = findWord(all, c.word, c.page);
        ASSERT_TRUE(w) << c.word;
        EXPECT_NEAR(w->x, c.x, 0.5) << c.word;
        EXPECT_NEAR(w->baseline, c.baseline, 0.6) << c.word;
    }
    EXPECT_TRUE(findWord(all, "Herr"));
    EXPECT_NE(fonts(file).find("Helvetica-Bold"), std::string::npos);
    EXPECT_TRUE(hasBookmark(file, "Seite 2"));
    EXPECT_FALSE(hasBookmark(file, "Seite 3"));

    // Two selected rows: one page, top left and top middle.
    list.SetSelected(7, true);
    list.SetSelected(20, true);
    // The selected labels move up to the first free places instead of keeping the gaps of their
    // rows, so rows 7 and 20 stand side by side.
    const auto selected = words(writer.WriteAddressLabels(folder(), list, 0));
    const auto left = findWord(selected, "Weg8");
    const auto middle = findWord(selected, "Weg21");
    ASSERT_TRUE(left && middle);
    EXPECT_NEAR(left->x, 27, 0.5);
    EXPECT_NEAR(middle->x, 227, 0.5);
    EXPECT_NEAR(middle->baseline, 760, 0.6);
    EXPECT_FALSE(findWord(selected, "Weg1"));
}

TEST_F(ClubLists, EveryLineOfThreeThousandLabelsStaysWholeOnItsLabelAndThePaper)
{
    // An association's members: titles, double surnames, double first
    // names and long streets and places, in every column of the sheet.
    const char* titles[] = {"", "Dr.", "Dipl.-Ing.", "Mag. Dr.", "Univ.-Prof. Dipl.-Ing. Dr."};
    const char* surnames[] = {"Huber", "Albrecht-Schumacher", "Oberhollensteiner-Tauernblick", "Maier",
                              "Hinterwaldbacher-Unterholzer-Sankt-Margarethen"};
    const char* firstNames[] = {"Rosemarie", "Maximilian-Alexander", "Jo", "Johann-Nepomuk Bartholomaeus"};
    const char* streets[] = {"Weg 1", "Sankt-Margarethen-Strasse 123a/4/15",
                             "Untere Hinterhollensteiner Waldbachgasse 17 Stiege 3 Tuer 12"};
    const char* places[] = {"Wien", "Sankt Margarethen im Lungau", "Oberhollenstein am Tauernblick-Unterwaldbach"};
    const char* captions[] = {"Anrede", "Titel", "Nachname", "Vorname", "Plz", "Ort", "Strasse", "GebDat"};
    for (int c = 0; c < 8; ++c)
        list.InsertColumn(c, captions[c]);
    const int members = 3000;
    std::vector<std::string> labels;
    for (int r = 0; r < members; ++r) {
        const int row = list.InsertItem(r, "");
        // Each part changes at its own pace, so long and short ones meet in many combinations. Row
        // 182 gets title 182 % 5 = 2, surname 36 % 5 = 1 and first name 60 % 4 = 0: Dipl.-Ing.
        // Albrecht-Schumacher Rosemarie.
        const std::string cells[] = {r % 2 ? "Frau" : "Herr", titles[r % 5], surnames[(r / 5) % 5],
                                     firstNames[(r / 3) % 4], "5582", places[(r / 7) % 3], streets[(r / 2) % 3], ""};
        for (int c = 0; c < 8; ++c)
            list.SetItemText(row, c, cells[c]);
        // The order is that of the printed label, not of the columns: the street, cell 6, comes
        // before postcode and place, cells 4 and 5.
        labels.push_back("An " + cells[0] + " " + cells[1] + " " + cells[2] + " " + cells[3] + " " + cells[6] + " " +
                         cells[4] + " " + cells[5]);
    }
    const std::string file = writer.WriteAddressLabels(folder(), list, 0);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(info(file, "Pages"), "125");

    const std::vector<Word> all = words(file);
    // Even the shortest label has eight words, counting "An" and the two of "Weg 1". A reading
    // that lost whole labels stops here, before thousands of comparisons fail.
    ASSERT_GT(all.size(), static_cast<std::size_t>(members) * 8);
    // Grouped by page, so that a label is compared with the words of its own sheet and not with
    // all 125.
    std::map<int, std::vector<Word>> pages;
    for (const Word& w : all) {
        pages[w.page].push_back(w);
        // Text may be set smaller to fit, but not below 6 points; the 0.1 allows for rounding in
        // the read-back size.
        EXPECT_GE(w.size, 6 - 0.1) << w.text << " on page " << w.page;
    }
    // Each label's lines whole inside it: its column ends where the next
    // label begins, the right-hand column at the paper's edge.
    auto label = [](int row) {
        const int k = row % 24;
        const double top = 830 - 100 * (k / 3);
        return Region{27.0 + 200 * (k % 3), std::min(200.0 * (k % 3 + 1), 580.0), top - 100, top, row / 24 + 1};
    };
    for (int row = 0; row < members; ++row)
        EXPECT_EQ(textIn(pages[row / 24 + 1], label(row)), asRead(labels[static_cast<std::size_t>(row)]))
            << "row " << row;
    // Nor does a line run into the neighbour's: no two words overlap.
    expectNoOverlap(
        all,
        [](const Word& a, const Word& b) {
            // Words count as apart in height when their baselines differ by at least 0.7 of the
            // larger size, which is 7 points at 10 point type. Closer ones must not overlap
            // sideways.
            return std::abs(a.baseline - b.baseline) >= std::max(a.size, b.size) * 0.7;
        },
        "labels");

    // The name line of a label in the right-hand column: wrapped over the
    // label's lines at the print size (row 182), set smaller only where a
    // word needs it (row 137).
    auto wordsOf = [&](int row, const std::string& text) {
        // Collects all matches inside the label, so that the caller can also demand exactly one.
        // The same names recur on many labels of a page, and a search by text alone could hit a
        // neighbour's.
        std::vector<Word> found;
        const Region r = label(row);
        for (const Word& w : pages[r.page])
            if (w.text == text && w.x >= r.left - 0.5 && w.right <= r.right && w.baseline < r.top &&
                w.baseline > r.bottom)
                found.push_back(w);
        return found;
    };
    std::vector<double> baselines;
    for (const char* word : {"Dipl.-Ing.", "Albrecht-Schumacher", "Rosemarie"}) {
        const std::vector<Word> found = wordsOf(182, word);
        ASSERT_EQ(found.size(), 1u) << word;
        EXPECT_NEAR(found[0].size, 10, 0.1) << word;
        baselines.push_back(found[0].baseline);
    }
    // At a line step of 10 points a gap above 9 means that each of the three words stands on a
    // line of its own, from top to bottom.
    EXPECT_GT(baselines[0], baselines[1] + 9);
    EXPECT_GT(baselines[1], baselines[2] + 9);
    const std::vector<Word> longest = wordsOf(137, "Oberhollensteiner-Tauernblick");
    ASSERT_EQ(longest.size(), 1u);
    // Row 137 has the longer double surname. It cannot be broken to fit the narrower right-hand
    // column, so it is expected below the print size of 10.
    EXPECT_LT(longest[0].size, 10 - 0.1);
    EXPECT_EQ(wordsOf(137, "Maximilian-Alexander").size(), 1u);
}

TEST_F(ClubLists, ALargePrintSizeSpacesTheLinesOfALabelAndRaisesThemWhereItsLabelNeedsTheRoom)
{
    members(6);
    // The line step equals the print size. At 14 the lines run 776, 762, 748, 734. At 20 a start
    // at 770 would put the fourth line at 710, below the label's lower edge at 730, so the block
    // is raised until it ends at 735.1.
    const struct {
        int size;
        std::vector<std::pair<const char*, double>> lines; // word and baseline on the first label
    } cases[] = {
        {14, {{"An", 776}, {"Dr.", 762}, {"Weg1", 748}, {"1000", 734}}},
        // Below the form's first line there is room for three: all four stand higher.
        {20, {{"An", 795.1}, {"Dr.", 775.1}, {"Weg1", 755.1}, {"1000", 735.1}}},
    };
    for (const auto& c : cases) {
        writer.m_nFontSize = c.size;
        const std::vector<Word> all = words(writer.WriteAddressLabels(folder(), list, 0));
        ASSERT_FALSE(all.empty()) << c.size;
        for (const auto& [text, baseline] : c.lines) {
            const auto w = findWord(all, text);
            ASSERT_TRUE(w) << c.size << ": " << text;
            EXPECT_NEAR(w->baseline, baseline, 0.6) << c.size << ": " << text;
        }
        // Each word within its label's hundred points, and no two overlap.
        for (const Word& w : all) {
            // Finds the upper edge of the label a word stands on from its baseline: for 776, (830
            // - 776) / 100 rounds down to 0 and the edge is 830; for 676 it is 1 and the edge 730.
            const double top = 830 - 100 * std::floor((830 - w.baseline) / 100);
            // A letter is taken to reach 0.207 of its size below the baseline and 0.718 above it.
            // The last line at 20 points ends at 735.1 - 4.14 = 730.96, still on the label.
            EXPECT_GE(w.baseline - 0.207 * w.size, top - 100 - 0.01) << c.size << ": " << w.text;
            EXPECT_LE(w.baseline + 0.718 * w.size, top + 0.01) << c.size << ": " << w.text;
        }
        expectNoOverlap(
            all,
            [](const Word& a, const Word& b) {
                // Two words are apart when the lower reach of one lies at or above the upper reach
                // of the other, tried both ways round because either may be the higher one.
                return a.baseline - 0.207 * a.size >= b.baseline + 0.718 * b.size - 0.01 ||
                       b.baseline - 0.207 * b.size >= a.baseline + 0.718 * a.size - 0.01;
            },
            std::to_string(c.size) + " pt");
    }
}

TEST_F(ClubLists, EveryLineOfALabelPrintsWholeOnItAtAnyPrintSize)
{
    // Three members on the top row of labels, left, middle and right.
    const char* captions[] = {"Anrede", "Titel", "Nachname", "Vorname", "Plz", "Ort", "Strasse", "GebDat"};
    for (int c = 0; c < 8; ++c)
        list.InsertColumn(c, captions[c]);
    // The umlaut and the sharp s are single Latin-1 bytes. The literal is split after the second
    // one, since the following e would be read as part of its hexadecimal escape.
    const std::string street = "B\xFCrgermeister-Hinterberger-Stra\xDF" "e 12a/Stiege 3/Top 14";
    const std::string cells[] = {"Herr", "Dr.", "Gruber-Hintersteiner", "Franz", "5600", "Sankt Johann im Pongau",
                                 street, ""};
    // Three equal members make the column the only difference, and the right-hand one is the
    // narrowest because the paper ends at 580.
    for (int r = 0; r < 3; ++r) {
        list.InsertItem(r, "");
        for (int c = 0; c < 8; ++c)
            list.SetItemText(r, c, cells[c]);
    }
    const std::string label =
        "An Herr Dr. Gruber-Hintersteiner Franz " + street + " 5600 Sankt Johann im Pongau";
    // The sizes go from small to far too large for a label. At 36 points four lines alone would
    // need more than its height of 100, so the text has to shrink.
    for (const int size : {8, 10, 12, 15, 16, 20, 36}) {
        writer.m_nFontSize = size;
        const std::vector<Word> all = words(writer.WriteAddressLabels(folder(), list, 0));
        // The region is the full label, from 730 to 830 in height, and the comparison covers its
        // whole text in order, so a missing, cut or misplaced word fails.
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(textIn(all, {27.0 + 200 * column, std::min(200.0 * (column + 1), 580.0), 730, 830}),
                      asRead(label))
                << size << " pt, label " << column + 1;
        // Fitting may make text smaller but not larger than the size asked for, which matters for
        // 8 points.
        for (const Word& w : all)
            EXPECT_LE(w.size, size + 0.1) << size << " pt: " << w.text;
        expectNoOverprint(all, std::to_string(size) + " pt");
    }
}

TEST_F(ClubLists, ADocumentThatCannotBeWrittenShowsTheWritersBoxAndGivesNoPath)
{
    members(2);
    // With the target folder gone the file cannot be created, and the system reports ENOENT. The
    // list is intact, so the failure comes from writing alone.
    std::filesystem::remove_all(plat::fsPath(path("Dokumente")));
    EXPECT_EQ(writer.WriteAddressLabels(folder(), list, 0), "");
    writer.m_arrPrintColumns = {"Nachname"};
    EXPECT_EQ(writer.WriteClubOrMemberList(folder(), list, 0, false), "");
    // Each names its file and why it could not be written.
    ASSERT_EQ(ui().messages.size(), 2u);
    const std::string reason = plat::systemErrorText(ENOENT);
    for (const auto& [message, name] : {std::pair{ui().messages[0], "Etiketten Mitglieder.pdf"},
                                        std::pair{ui().messages[1], "Mitgliederliste.pdf"}}) {
        // The message opens with the general text, the line saying that the PDF was not written,
        // and the full path of the document, each on its own line.
        const std::string head = msg(50) + "\n" + msg("PDF_nicht_geschrieben") + "\n" + path("Dokumente/" + std::string(name)) + "\n";
        EXPECT_EQ(message.text.substr(0, head.size()), head);
        // The search starts behind the head, so the system's reason has to follow the path.
        EXPECT_NE(message.text.find(reason, head.size()), std::string::npos) << message.text;
    }
}
