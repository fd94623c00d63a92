// The team start card's front, back and both sides as written files.
#include "pdf_fixture.h"

#include "controls/controlid.h"
#include "core/inifile.h"
#include "core/language.h"
#include "platform/ui.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>

#include <algorithm>
#include <cmath>
#include <functional>

using pdftest::PdfTest;
using pdftest::findWord;

namespace {

// Matches whole words only, in the order of the list, and returns an empty vector when there is
// none. Callers can therefore count hits or loop over them without a check first.
std::vector<pdftest::Word> wordsAt(const std::vector<pdftest::Word>& all, const std::string& text)
{
    std::vector<pdftest::Word> found;
    for (const auto& w : all)
        if (w.text == text)
            found.push_back(w);
    return found;
}

// Passes as soon as one occurrence of the text lies within 0.6 pt of both coordinates, since the
// same word may also stand elsewhere on the page. ADD_FAILURE does not end the test, so the
// remaining positions are still checked.
void expectAt(const std::vector<pdftest::Word>& all, const std::string& text, double x, double baseline)
{
    for (const auto& w : wordsAt(all, text))
        if (std::abs(w.x - x) < 0.6 && std::abs(w.baseline - baseline) < 0.6)
            return;
    ADD_FAILURE() << text << " not at (" << x << ", " << baseline << ")";
}

// Replaces the start card dialog with a runner that hands out prepared input. Tests change input,
// call write() with one of the three writer methods and examine the PDF that comes out. The card
// member stays as the unchanged pattern from which a test can start again.
class StartCards : public PdfTest {
protected:
    void SetUp() override
    {
        PdfTest::SetUp();
        card.startNumber = "7";
        card.date = QDate(2024, 3, 5);
        card.club = "EC Au";
        card.fontSize = "10";
        card.refereeEntries = "Verwarnung";
        // Text is in a single-byte encoding here, with \xE4 for ä, while words read back from the
        // PDF compare as UTF-8 "Kapitän".
        card.players[0] = {"Kapit\xE4n", "Karl", "P-1", QDate(1980, 1, 2), "", ""};
        // Player 3 has both a penalty and a fine, player 5 below only a fine. The pair shows that
        // a fine prints only beside a penalty.
        card.players[3] = {"Dritter", "Dora", "P-4", QDate(1991, 4, 5), "Gelb", "5,00  \x80"};
        // No surname but a birth date: the declaration has to leave this date out.
        card.players[4] = {"", "Ohne", "", QDate(1992, 6, 7), "", ""};
        card.players[5] = {"Vierter", "Vera", "P-6", QDate(1993, 8, 9), "", "9,00  \x80"};
        // The runner is static and captures this, so it must not outlive the fixture. It reads
        // input when it is called, which lets a test change the data between two writes, and it
        // returns a copy.
        CPdfAusgabe::SetStartCardRunner([this](CGleitorViewData&) {
            ++runs;
            return input;
        });
        input = card;
    }
    void TearDown() override
    {
        // Removes the runner that points to this object before the object goes away. An empty
        // runner also brings back the program's own dialog.
        CPdfAusgabe::SetStartCardRunner({});
        PdfTest::TearDown();
    }
    // Takes the writer method as a member pointer, so a table of cases can choose front, back or
    // both. A new CPdfAusgabe for every call keeps writer state from passing between cases. The
    // result is the path of the written file, or an empty string when no card was made.
    std::string write(std::string (CPdfAusgabe::*method)(const std::string&))
    {
        CPdfAusgabe writer(&view);
        return (writer.*method)(folder());
    }
    StartCardInput card;
    // An empty optional stands for a cancelled dialog.
    std::optional<StartCardInput> input;
    int runs = 0;
};

TEST_F(StartCards, FrontCarriesTheCardsDataInTheFormsPlaces)
{
    const std::string file = write(&CPdfAusgabe::WriteStartCardFront);
    ASSERT_EQ(file, path("Dokumente/Mannschaftsstartkarte_Vorderseite.pdf"));
    EXPECT_EQ(pdftest::info(file, "Pages"), "1");
    // Only the first 13 characters count, exactly "596 x 842 pts", because pdfinfo may add a paper
    // name after them.
    EXPECT_EQ(pdftest::info(file, "Page size").substr(0, 13), "596 x 842 pts");
    // Searches the raw file for the destination: left 0, top 842, zoom 1, which is the top left
    // corner of the page at full size.
    EXPECT_NE(readFile("Dokumente/Mannschaftsstartkarte_Vorderseite.pdf").find("/XYZ 0 842 1 ]"), std::string::npos);

    const auto all = pdftest::words(file);
    const auto title = findWord(all, "STARTKARTE");
    ASSERT_TRUE(title);
    EXPECT_NEAR(title->size, 14, 0.6);
    EXPECT_NEAR(title->baseline, 792, 0.6);
    // Centred on the page.
    pdf::Document measure;
    const std::string titleText = "STARTKARTE : MANNSCHAFTSSPIEL";
    const HPDF_TextWidth width = HPDF_Font_TextWidth(measure.font("Helvetica-Bold", "WinAnsiEncoding"),
                                                     reinterpret_cast<const HPDF_BYTE*>(titleText.c_str()),
                                                     static_cast<HPDF_UINT>(titleText.size()));
    // The width comes in thousandths of the font size. A width of 17000 would be 238 pt at 14 pt,
    // and the title would start at (596 - 238) / 2 = 179. The first word's x is the left edge of
    // the whole title.
    EXPECT_NEAR(title->x, (596 - width.width * 14 / 1000.0) / 2, 0.6);
    const std::string fonts = pdftest::runTool("pdffonts", {file});
    // The blanks reproduce the columns of pdffonts, so name, type and encoding must stand together
    // in one row.
    EXPECT_NE(fonts.find("Helvetica-Bold                       Type 1            WinAnsi"), std::string::npos);

    expectAt(all, "Start", 478, 760);
    expectAt(all, "05.03.2024", 376, 732);
    expectAt(all, "Kapitän", 126, 637);
    // Player rows are 20 pt apart, counted down from the captain at 637. Player 5 is therefore at
    // 637 - 5 * 20 = 537.
    expectAt(all, "Vierter", 126, 537);
    const auto referee = findWord(all, "Verwarnung");
    ASSERT_TRUE(referee);
    EXPECT_NEAR(referee->x, 377, 0.6);
    EXPECT_NEAR(referee->baseline, 685, 0.6);
    // On the front alone the entries print at 8 pt although the card asks for 10. The card with
    // both sides uses the chosen size.
    EXPECT_NEAR(referee->size, 8, 0.6);
    // A penalty shows with its fine; a fine alone shows nothing.
    expectAt(all, "Gelb", 378, 576);
    EXPECT_TRUE(findWord(all, "5,00"));
    EXPECT_FALSE(findWord(all, "9,00"));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(StartCards, RemarksFinesEntriesNamesAndReasonsPrintWholeInTheirBoxes)
{
    // A referee's remarks as the entry field takes them, up to 360 characters.
    const std::string remarks =
        "Protest der Mannschaft ESC Tauernblick gegen die Wertung der Kehre 4 auf Bahn 3 eingelegt; der "
        "Schiedsrichter hat nach R\xFC" "cksprache mit dem Wettbewerbsleiter entschieden: Wertung bleibt. "
        "Spielerpass Nr. 40711 von Spieler C einbehalten, Bussgeld 25,00 \x80 bis 15.03.2024 an den Veranstalter "
        "zu zahlen. Spieler E am Handgelenk verletzt, in Runde 2 durch Spieler F ersetzt, Arzt verst\xE4ndigt "
        "und Bericht folgt.";
    // The literal above is split after \xFC because the c that follows would be read as a further
    // hex digit. The length is asserted first since substr returns a shorter text without
    // complaint, and the 360 character cases would then test less than they say.
    ASSERT_GE(remarks.size(), 360u);
    const std::string remarks200 = remarks.substr(0, 200);
    const std::string remarks360 = remarks.substr(0, 360);
    const std::string entries = "Gelbe Karte Spieler C wegen Unsportlichkeit in Kehre 4, Spieler A verwarnt wegen "
                                "Verz\xF6gerung des Spiels";
    const std::string reason = "Pass vergessen, Nachreichung per Fax bis 10.03.2024 zugesagt";
    using Write = std::string (CPdfAusgabe::*)(const std::string&);
    const Write front = &CPdfAusgabe::WriteStartCardFront;
    const Write back = &CPdfAusgabe::WriteStartCardBack;
    const Write both = &CPdfAusgabe::WriteStartCardBothSides;
    // Each field between the texts around it: the remarks above the box's
    // caption, the referee's entries below their label, the captain's row,
    // the reason on its rule.
    const pdftest::Region remarksBox{44, 375, 503, 531};
    const pdftest::Region entriesBox{377, 536, 667, 698};
    const pdftest::Region penaltyBox{378, 536, 633, 655};
    const pdftest::Region surnameBox{126, 206, 633, 655};
    const pdftest::Region reasonRule{116, 346, 546, 565};
    // With both sides on one page the declaration stands 350 pt lower than on the back alone, so
    // the rule's band moves from 546..565 to 196..215.
    const pdftest::Region reasonRuleBelowFront{116, 346, 546 - 350, 565 - 350};
    // One row per layout case: the method to call, the font size, a change to the pattern card,
    // and the text that must be found complete inside the field.
    const struct Case {
        const char* name;
        Write write;
        const char* size;
        std::function<void(StartCardInput&)> set;
        pdftest::Region field;
        std::string expected;
    } cases[] = {
        {"remarks of 200 characters at 10 pt", front, "10", [&](auto& in) { in.remarks = remarks200; }, remarksBox,
         remarks200},
        {"remarks of 360 characters at 10 pt", front, "10", [&](auto& in) { in.remarks = remarks360; }, remarksBox,
         remarks360},
        {"remarks of 200 characters at 12 pt", front, "12", [&](auto& in) { in.remarks = remarks200; }, remarksBox,
         remarks200},
        {"remarks of 360 characters at 12 pt", front, "12", [&](auto& in) { in.remarks = remarks360; }, remarksBox,
         remarks360},
        {"remarks of 360 characters at 8 pt", front, "8", [&](auto& in) { in.remarks = remarks360; }, remarksBox,
         remarks360},
        {"remarks of 360 characters at 19 pt", front, "19", [&](auto& in) { in.remarks = remarks360; }, remarksBox,
         remarks360},
        {"remarks with typed line breaks", both, "10",
         [&](auto& in) { in.remarks = "Protest eingelegt\r\n" + remarks200; }, remarksBox,
         "Protest eingelegt " + remarks200},
        {"a fine beside a long penalty", front, "10",
         [](auto& in) {
             // The expected text names the penalty first and then the fine, so both must fit the
             // one box without losing a word.
             in.players[0].penalty = "Verwarnung wegen Unsportlichkeit";
             in.players[0].fine = "25,00 \x80";
         },
         penaltyBox, "Verwarnung wegen Unsportlichkeit 25,00 \x80"},
        {"a fine beside a long penalty at 12 pt", front, "12",
         [](auto& in) {
             in.players[0].penalty = "Verwarnung wegen Unsportlichkeit";
             in.players[0].fine = "125,00 \x80";
         },
         penaltyBox, "Verwarnung wegen Unsportlichkeit 125,00 \x80"},
        {"the referee's entries over their box", front, "10", [&](auto& in) { in.refereeEntries = entries; },
         entriesBox, entries},
        {"the referee's entries at 12 pt on both sides", both, "12", [&](auto& in) { in.refereeEntries = entries; },
         entriesBox, entries},
        {"a double surname", front, "10", [](auto& in) { in.players[0].surname = "Gruber-Hintersteiner"; },
         surnameBox, "Gruber-Hintersteiner"},
        {"a double surname at 12 pt", front, "12", [](auto& in) { in.players[0].surname = "Gruber-Hintersteiner"; },
         surnameBox, "Gruber-Hintersteiner"},
        {"the pass reason on the back", back, "10", [&](auto& in) { in.passReason = reason; }, reasonRule, reason},
        {"the pass reason under the front", both, "10", [&](auto& in) { in.passReason = reason; },
         reasonRuleBelowFront, reason},
    };
    for (const Case& c : cases) {
        // Starting from the pattern again keeps one case's long text out of the next. The size is
        // set after the change, so the table's size column decides.
        input = card;
        c.set(*input);
        input->fontSize = c.size;
        const auto all = pdftest::words(write(c.write));
        // Compares all the text inside the field, which reveals a word that was cut, dropped or
        // moved outside the box.
        EXPECT_EQ(pdftest::textIn(all, c.field), pdftest::asRead(c.expected)) << c.name;
        // Never larger than chosen, and nothing runs into another text.
        for (const auto& w : all) {
            if (w.x >= c.field.left - 0.5 && w.right <= c.field.right + 0.01 && w.baseline > c.field.bottom &&
                w.baseline < c.field.top) {
                // A smaller size is accepted, because long text may shrink to fit. The 0.1 only
                // allows for rounding in the measured size.
                EXPECT_LE(w.size, std::stod(c.size) + 0.1) << c.name << ": " << w.text;
            }
        }
        // Checks the words of the whole page, so text leaving its box and running into a neighbour
        // is noticed too.
        pdftest::expectNoOverprint(all, c.name);
    }
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(StartCards, ShortRemarksKeepTheFormsLinesAndMoreThanThreeHundredSixtyPrintNone)
{
    const struct {
        const char* size;
        // Baselines from the top line down. The distance equals the font size: 518 to 510 at 8 pt,
        // 518 to 508 at 10 pt.
        std::vector<double> baselines;
    } cases[] = {{"8", {518, 510}}, {"10", {518, 508}}};
    for (const auto& c : cases) {
        input->remarks = "Spielerpass Nr. 40711 einbehalten, Bussgeld 25,00 \x80 bis 15.03.2024 zu zahlen, Spieler E "
                         "am Handgelenk verletzt";
        input->fontSize = c.size;
        const auto all = pdftest::words(write(&CPdfAusgabe::WriteStartCardFront));
        std::vector<double> lines;
        // Only words at the left edge, x = 44, are collected. That gives one entry per printed
        // line, so the size of the vector is the number of lines.
        for (const auto& w : all)
            if (std::abs(w.x - 44) < 0.6 && w.baseline > 500 && w.baseline < 531) {
                lines.push_back(w.baseline);
                EXPECT_NEAR(w.size, std::stod(c.size), 0.1) << c.size;
            }
        // Sorting through reverse iterators puts the highest baseline first, the order used in the
        // table.
        std::sort(lines.rbegin(), lines.rend());
        ASSERT_EQ(lines.size(), c.baselines.size()) << c.size;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_NEAR(lines[i], c.baselines[i], 0.6) << c.size;
    }

    // One character over the limit. The card is still written, but without any part of the
    // remarks, and a message tells the user.
    input->remarks = std::string(361, 'd');
    const std::string file = write(&CPdfAusgabe::WriteStartCardFront);
    ASSERT_FALSE(file.empty());
    for (const auto& w : pdftest::words(file))
        EXPECT_EQ(w.text.find("ddd"), std::string::npos) << w.text;
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, "deutsch");
    // The count covers the whole test, so it also shows that the two short remarks raised no
    // message.
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, lang::messageText(texts, 52));
}

TEST_F(StartCards, BothSidesPutTheDeclarationUnderTheFront)
{
    input->refereeEntries = "Verwarnung";
    const std::string file = write(&CPdfAusgabe::WriteStartCardBothSides);
    ASSERT_EQ(file, path("Dokumente/Mannschaftsstartkarte_Vor_Rueckseite.pdf"));
    const auto all = pdftest::words(file);
    expectAt(all, "E", 41, 432);
    // "E" can occur more than once on the page, so the size is checked only for the one on the
    // line at 432.
    for (const auto& w : wordsAt(all, "E")) {
        if (std::abs(w.baseline - 432) < 0.6) {
            EXPECT_NEAR(w.size, 11, 0.6);
        }
    }
    expectAt(all, "Mannschaftsführer(in)", 421, 98);
    // The referee's entries at the chosen size here.
    EXPECT_NEAR(findWord(all, "Verwarnung")->size, 10, 0.6);
    // Five declaration lines: the captain's with birth date, none for player 4,
    // and a line without surname shows no date.
    EXPECT_EQ(wordsAt(all, "Spieler(in):").size(), 5u);
    // Declaration lines are 20 pt apart. The captain is at 328, so player 3 stands at 328 - 3 * 20
    // = 268.
    expectAt(all, "02.01.1980", 416, 328);
    expectAt(all, "05.04.1991", 416, 268);
    EXPECT_FALSE(findWord(all, "07.06.1992"));
    EXPECT_FALSE(findWord(all, "09.08.1993"));
}

TEST_F(StartCards, BackAloneHoldsOnlyTheDeclaration)
{
    const std::string file = write(&CPdfAusgabe::WriteStartCardBack);
    ASSERT_EQ(file, path("Dokumente/Mannschaftsstartkarte_Rueckseite.pdf"));
    const auto all = pdftest::words(file);
    // The same heading as on the card with both sides, 350 pt higher: 432 + 350 = 782.
    expectAt(all, "E", 41, 782);
    // The club "EC Au" is read back as two words, and the first one marks where the name starts.
    expectAt(all, "EC", 116, 720);
    EXPECT_FALSE(findWord(all, "STARTKARTE"));
}

TEST_F(StartCards, ABirthDateNotSetInTheDialogPrintsEmpty)
{
    // The program's own dialog: a captain typed by name without a birth
    // date, a deputy with one chosen in the picker.
    CPdfAusgabe::SetStartCardRunner({});
    // Runs on the open dialog. Only the second date field is set, the captain's stays as the
    // dialog opened it, and the click on OK lets the writer continue.
    auto fill = [](QWidget* dialog) {
        auto combo = [dialog](int id) { return qobject_cast<QComboBox*>(FindDlgItem(dialog, id)); };
        combo(1253)->setEditText(QStringLiteral("Moser"));
        combo(1254)->setEditText(QStringLiteral("Huber"));
        qobject_cast<QDateTimeEdit*>(FindDlgItem(dialog, 1292))->setDate(QDate(1990, 5, 6));
        qobject_cast<QAbstractButton*>(FindDlgItem(dialog, plat::IDOK))->click();
    };
    std::string file;
    ASSERT_TRUE(testsupport::answerRealDialog([&] { file = write(&CPdfAusgabe::WriteStartCardBack); }, fill));
    const auto all = pdftest::words(file);
    expectAt(all, "Moser", 116, 678);
    // The deputy's line is one 20 pt step below the captain's at 678.
    expectAt(all, "06.05.1990", 416, 658);
    // Nothing after the captain's "geb:", today's date nowhere.
    for (const auto& w : all)
        EXPECT_FALSE(std::abs(w.baseline - 678) < 0.6 && w.x > 400 && w.text != "geb:") << w.text;
    EXPECT_FALSE(findWord(all, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString()));
}

TEST_F(StartCards, CancelWritesNothingAndAnUnusableSizeOrPictureFailsTheCard)
{
    // The runner now reports a cancelled dialog, which must leave neither a file nor a message.
    input.reset();
    EXPECT_EQ(write(&CPdfAusgabe::WriteStartCardFront), "");
    EXPECT_FALSE(exists("Dokumente/Mannschaftsstartkarte_Vorderseite.pdf"));
    EXPECT_TRUE(ui().messages.empty());

    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, "deutsch");
    const std::string kind1 = lang::messageText(texts, 50) + "\n" + lang::messageText(texts, 51);
    // input is empty after the reset above and has to be filled before its fields can be touched.
    input = card;
    input->fontSize = "gross";
    EXPECT_EQ(write(&CPdfAusgabe::WriteStartCardBack), "");
    // The size is valid again, so the picture alone can make the next card fail.
    input->fontSize = "10";
    view.m_sponsorPaths[CGleitorViewData::AssocPdf] = path("verband.bmp");
    EXPECT_EQ(write(&CPdfAusgabe::WriteStartCardBothSides), "");
    // One message for each of the two failed cards, both with the same text.
    ASSERT_EQ(ui().messages.size(), 2u);
    for (const auto& message : ui().messages)
        EXPECT_EQ(message.text, kind1);
    EXPECT_FALSE(exists("Dokumente/Mannschaftsstartkarte_Rueckseite.pdf"));
    EXPECT_FALSE(exists("Dokumente/Mannschaftsstartkarte_Vor_Rueckseite.pdf"));
}

} // namespace
