// The referee report and the target start cards as written files, read back
// with poppler's tools.
#include "pdf_fixture.h"

#include "controls/controlid.h"
#include "core/inifile.h"
#include "core/language.h"
#include "pdf/pdfreader.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using pdftest::PdfTest;
using pdftest::findWord;

namespace {

// Some word of that text stands at (x, baseline) on the page.
void expectAt(const std::vector<pdftest::Word>& all, const std::string& text, double x, double baseline,
              int page = 1)
{
    // Collects where the same word does stand on that page, so a failure tells a shifted word from
    // a missing one. The list stays empty when the page has no such word at all.
    std::string seen;
    for (const auto& w : all) {
        if (w.page != page || w.text != text)
            continue;
        // Both coordinates must fit in one and the same word: an expected x of 250 accepts 250.4
        // but not 250.7. One match is enough, further copies of the word elsewhere do no harm.
        // Since the text is compared with single words, a text of several words is looked up by
        // one of them, as "EC" for "EC Nord".
        if (std::abs(w.x - x) < 0.6 && std::abs(w.baseline - baseline) < 0.6)
            return;
        seen += " (" + std::to_string(w.x) + ", " + std::to_string(w.baseline) + ")";
    }
    ADD_FAILURE() << text << " not at (" << x << ", " << baseline << ") on page " << page << "; seen at" << seen;
}

} // namespace

// Tests set the view and refereeInput first and then call write(), which builds a fresh
// CPdfAusgabe on that view for every call. It returns the path of the document, or an empty string
// when none was written.
class RefereeReport : public PdfTest {
protected:
    std::string write()
    {
        CPdfAusgabe writer(&view);
        return writer.WriteRefereeReport(folder());
    }
};

TEST_F(RefereeReport, EmptyFormCarriesFixedTextsRulesAndCrossOuts)
{
    // The club set here has to turn up as the host the dialog is preset with, while the
    // organiser's preset stays empty.
    view.m_VeranstaltungsVerein = "EC Seeblick";
    const std::string file = write();
    ASSERT_EQ(file, path("Dokumente/Spielbericht_Schiedsrichter.pdf"));
    EXPECT_EQ(refereeRuns, 1);
    EXPECT_EQ(refereePresetHost, "EC Seeblick");
    EXPECT_EQ(refereePresetOrganiser, "");

    EXPECT_EQ(pdftest::info(file, "Pages"), "1");
    // pdfinfo can add the paper's name after the size, so only as many characters are compared as
    // the expected text has.
    EXPECT_EQ(pdftest::info(file, "Page size").substr(0, 13), "596 x 842 pts");
    const std::string raw = readFile("Dokumente/Spielbericht_Schiedsrichter.pdf");
    EXPECT_NE(raw.find("/PageMode /UseOutlines"), std::string::npos);
    EXPECT_NE(raw.find("/XYZ 0 842 1 ]"), std::string::npos);
    // The searches for path operators below read the raw bytes, so they depend on the page content
    // not being compressed.
    EXPECT_EQ(raw.find("/FlateDecode"), std::string::npos);
    // The three cross-outs of the empty sections, in the uncompressed content.
    for (const char* line : {"55 440 m\n535 500 l\nS", "55 320 m\n535 360 l\nS", "55 190 m\n535 253 l\nS"})
        EXPECT_NE(raw.find(line), std::string::npos) << line;

    // pdffonts prints name, type and encoding in padded columns, which is why the expected strings
    // carry runs of blanks. The bold face is listed twice, because each encoding makes a font of
    // its own.
    const std::string fonts = pdftest::runTool("pdffonts", {plat::fsPath(file).string()});
    EXPECT_NE(fonts.find("Helvetica-Bold                       Type 1            Standard"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Helvetica                            Type 1            WinAnsi"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Helvetica-Bold                       Type 1            WinAnsi"), std::string::npos) << fonts;
    EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), 5) << fonts; // two heading lines, three fonts
    EXPECT_EQ(fonts.find(" yes "), std::string::npos) << fonts;           // none embedded

    const auto all = pdftest::words(file);
    expectAt(all, "Spielbericht", 250, 702);
    EXPECT_NEAR(findWord(all, "Spielbericht")->size, 16, 0.6);
    expectAt(all, "Durchführer:", 310, 592);
    expectAt(all, "1a.", 55, 412);
    ASSERT_TRUE(findWord(all, "€"));
    expectAt(all, "Unterschrift", 240, 102);
    // The "1b." line belongs to the permit number and shows only with its box ticked; the next
    // test covers the ticked case.
    EXPECT_FALSE(findWord(all, "1b."));
    // What to send stands right of the wider recipient, on both lines.
    double recipientRight = 0;
    // The recipient's right edge is the start of "senden:" plus the width of that word. A value of
    // 0 means the word was not found on baseline 162, and the assertion after the loop then ends
    // the test.
    for (const auto& w : all)
        if (w.text == "senden:" && std::abs(w.baseline - 162) < 0.6)
            recipientRight = w.x + 38; // "senden:" in bold 10 pt
    ASSERT_GT(recipientRight, 0);
    int sendLines = 0;
    for (const auto& w : all) {
        if (w.text != "1" || (std::abs(w.baseline - 162) > 0.6 && std::abs(w.baseline - 152) > 0.6))
            continue;
        ++sendLines;
        EXPECT_GT(w.x, recipientRight) << w.baseline;
    }
    EXPECT_EQ(sendLines, 2);
}

TEST_F(RefereeReport, TypedValuesReplaceTheCrossOuts)
{
    view.m_Veranstaltungsort = "Oberau";
    RefereeReportInput in;
    // A Helvetica V is 0.667 of the type size wide, so 42 of them take about 252 points at size 9.
    // The rule runs from 125 to 300, which is 175 points, and therefore needs a size of about 6.2
    // or less.
    in.organiser = std::string(42, 'V');
    // The index picks the row, and rows lie 20 points apart: the first report line stands at 501,
    // so index 2 lands at 501 - 40 = 461. The absent players' rows start at 361 in the same way,
    // so index 1 gives 341 and index 2 gives 321.
    in.reportLines[2] = "Regen";
    in.absentClubs[1] = "EC Nord";
    in.absentBirthDates[1] = QDate(1990, 2, 1);
    in.absentPlayers[2] = "Maier";
    // Row 2 has a player and a date but no club. The date is given so that its absence from the
    // page can be checked.
    in.absentBirthDates[2] = QDate(1980, 3, 4);
    in.offenderAddress = "Weg 1";
    // The permit number itself is left unset, to show that the tick alone brings the line.
    in.showPermitNumber = true;
    refereeInput = in;
    const std::string file = write();
    ASSERT_FALSE(file.empty());

    const std::string raw = readFile("Dokumente/Spielbericht_Schiedsrichter.pdf");
    // One report line lifts the cross-out of its section, and the absent clubs and players lift
    // the second one. The third section stays crossed out.
    EXPECT_EQ(raw.find("55 440 m\n535 500 l"), std::string::npos);
    EXPECT_EQ(raw.find("55 320 m\n535 360 l"), std::string::npos);
    // Address alone does not lift the offence's cross-out.
    EXPECT_NE(raw.find("55 190 m\n535 253 l"), std::string::npos);

    const auto all = pdftest::words(file);
    expectAt(all, "Oberau", 80, 611);
    expectAt(all, "Regen", 55, 461);
    expectAt(all, "EC", 55, 341);
    // A club gets its date, a player without a club none.
    expectAt(all, "01.02.1990", 450, 341);
    expectAt(all, "Maier", 250, 321);
    EXPECT_FALSE(findWord(all, "04.03.1980"));
    // 42 wide letters start at 9 points, and are set smaller until the
    // organiser's rule holds them whole.
    const auto organiser = std::find_if(all.begin(), all.end(), [](const pdftest::Word& w) {
        // The word is found by its letters and not by its place, so that its position can be
        // checked separately. Having no blank, the run comes back as a single word.
        return w.text.size() > 20 && w.text.find_first_not_of('V') == std::string::npos;
    });
    ASSERT_NE(organiser, all.end());
    EXPECT_NEAR(organiser->x, 125, 0.6);
    EXPECT_LT(organiser->size, 9 - 0.1);
    // Equal text proves that the name was made to fit by its size and not by cutting letters off.
    EXPECT_EQ(organiser->text, in.organiser);
    EXPECT_LE(organiser->right, 300);
    // The permit line shows with the box ticked, also without a number.
    expectAt(all, "1b.", 240, 412);
}

TEST_F(RefereeReport, ClubsPrintWholeOnTheirRules)
{
    const std::string club = "Eisstockverein Sankt Johann im Pongau 1952";
    const struct {
        const char* name;
        // A pointer to the member lets one loop fill either field of a fresh input, so the other
        // club stays empty and cannot disturb the result.
        std::string RefereeReportInput::*field;
        pdftest::Region rule;
    } cases[] = {
        {"organiser", &RefereeReportInput::organiser, {125, 300, 588, 602}},
        {"host", &RefereeReportInput::hostClub, {380, 535, 588, 602}},
    };
    for (const auto& c : cases) {
        RefereeReportInput in;
        in.*c.field = club;
        refereeInput = in;
        const auto all = pdftest::words(write());
        // Equality covers two failures at once: letters cut from the name, and words that fall
        // outside the rule's region.
        EXPECT_EQ(pdftest::textIn(all, c.rule), club) << c.name;
        // The next label starts at 310, only 10 points after the organiser's rule ends, so a name
        // running on would soon print over it.
        pdftest::expectNoOverprint(all, c.name);
    }
}

TEST_F(RefereeReport, ALongShortReportWrapsWithinItsRowsAndTheDialogTakesNoMoreThanFits)
{
    const std::string longLine = "Beginn wegen Nebels um zwei Stunden verschoben, die letzte Runde endete erst "
                                 "gegen 18 Uhr im Vereinsheim, wo auch die Siegerehrung stattfand.";
    // The program's own dialog: four lines whose first needs two rows are
    // refused with a message, the dialog stays; three lines are taken.
    refereeInput.reset();
    // Empty runners take the fixture's prepared answers out of the way, so that write() opens the
    // real dialog for the answer function below to fill in.
    CPdfAusgabe::SetDialogRunners({}, {});
    // The first line needs two rows and the other three one each, five rows where four exist, so
    // the first click on OK is refused. Clearing the last line leaves 2 + 2 = 4 rows, and the
    // second click is accepted.
    auto answer = [&](QWidget* dialog) {
        auto line = [dialog](int id) { return qobject_cast<QLineEdit*>(FindDlgItem(dialog, id)); };
        line(1194)->setText(plat::toQString(longLine));
        for (int id : {1195, 1196, 1197})
            line(id)->setText(QStringLiteral("Keine Einspr\u00FCche."));
        QAbstractButton* ok = qobject_cast<QAbstractButton*>(FindDlgItem(dialog, plat::IDOK));
        ok->click();
        // A dialog that is still visible after the click proves the refusal; otherwise the second
        // click would have nothing to act on.
        EXPECT_TRUE(dialog->isVisible());
        line(1197)->clear();
        ok->click();
    };
    std::string file;
    // write() runs while the dialog is open and returns only after the answer function has closed
    // it, so its result is handed out through the captured variable.
    ASSERT_TRUE(testsupport::answerRealDialog([&] { file = write(); }, answer));
    // One message for two clicks: the refused one reports, the accepted one is silent.
    ASSERT_EQ(ui().messages.size(), 1u);
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, "deutsch");
    EXPECT_EQ(ui().messages[0].text, texts.GetValue("Spielbericht eingeben", "msg_Kurzbericht_zu_lang", ""));
    // A key missing from the language file would give the empty default on the expected side. This
    // check keeps two empty texts from passing as equal.
    EXPECT_FALSE(ui().messages[0].text.empty());
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONEXCLAMATION);

    // The first line runs on in the second row, every word within the rule
    // (55 to 535); the later lines follow in the rows after it.
    const auto all = pdftest::words(file);
    // This document is never written; it only lends its font metrics to measure the words at 10
    // points.
    pdf::Document measure;
    const HPDF_Font font = measure.font("Helvetica", "WinAnsiEncoding");
    std::string printed;
    for (const auto& w : all) {
        // The band from 435 to 505 takes in the four rows at 501, 481, 461 and 441 and leaves out
        // the rest of the page.
        if (w.baseline > 505 || w.baseline < 435)
            continue;
        EXPECT_LE(w.x + measure.textWidth(font, 10, w.text), 535.5) << w.text;
        // Words of the first two rows are joined with single blanks again, so equality with the
        // entered line shows that wrapping lost, doubled or reordered nothing.
        if (std::abs(w.baseline - 501) < 0.6 || std::abs(w.baseline - 481) < 0.6)
            printed += (printed.empty() ? "" : " ") + w.text;
    }
    EXPECT_EQ(printed, longLine);
    expectAt(all, "Beginn", 55, 501);
    expectAt(all, "Keine", 55, 461);
    expectAt(all, "Keine", 55, 441);
}

TEST(ShortReportRows, LinesStartRowsAndNothingIsLostWhereARowBreaks)
{
    pdf::Document doc;
    const HPDF_Font font = doc.font("Helvetica", "WinAnsiEncoding");
    // A Helvetica W is 0.944 of the size wide, 9.44 points at size 10. A row from 55 to 535 holds
    // 480 / 9.44 = 50 whole letters, so 120 letters split into 50, 50 and 20.
    const std::string word(120, 'W'); // some 1130 points: cut twice
    const struct {
        // The last case has 200 blanks of 2.78 points each, about 556 points, more than the 480 of
        // a row. So "c" has to start a new row, while the two blanks between "a" and "b" remain.
        std::array<std::string, 4> lines;
        std::vector<std::string> rows;
    } cases[] = {
        {{"", "", "", ""}, {}},
        // An empty line keeps its row; trailing ones take none.
        {{"", "Regen", "", ""}, {"", "Regen"}},
        {{word, "", "", ""}, {word.substr(0, 50), word.substr(50, 50), word.substr(100)}},
        // Blanks where a row breaks are dropped, blanks inside kept.
        {{"a  b" + std::string(200, ' ') + "c", "", "", ""}, {"a  b", "c"}},
    };
    for (const auto& c : cases) {
        const auto rows = CPdfAusgabe::ShortReportRows(doc, font, c.lines);
        EXPECT_EQ(rows, c.rows) << c.lines[0].substr(0, 10);
        // The dialog's check and the printed rows must agree, or a report could be accepted that
        // does not fit. The cases here need three rows at most and so fit; the refusal is covered
        // by the dialog test above.
        EXPECT_EQ(CPdfAusgabe::ShortReportFits(c.lines), rows.size() <= 4);
    }
}

TEST_F(RefereeReport, CancelWritesNothingAndAMissingPictureFailsWithTwoBoxes)
{
    // Without an input the runner answers like a cancelled dialog: no file and no message either.
    refereeInput.reset();
    EXPECT_EQ(write(), "");
    EXPECT_FALSE(exists("Dokumente/Spielbericht_Schiedsrichter.pdf"));
    EXPECT_TRUE(ui().messages.empty());

    refereeInput = RefereeReportInput{};
    // The setting names a .bmp, but the picture is taken from the JPEG beside it. Here only the
    // .bmp exists, so the document fails although the named file is there.
    view.m_sponsorPaths[CGleitorViewData::AssocHeader] = path("kopf.bmp");
    writeFile("kopf.bmp", "BM no jpeg beside it");
    EXPECT_EQ(write(), "");
    EXPECT_FALSE(exists("Dokumente/Spielbericht_Schiedsrichter.pdf"));
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, "deutsch");
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0].text, lang::messageText(texts, 50) + "\n" + lang::messageText(texts, 51));
    // Only the message and the two blanks after it are compared; what follows them is left open.
    EXPECT_EQ(ui().messages[1].text.substr(0, lang::messageText(texts, 5).size() + 2),
              lang::messageText(texts, 5) + "  ");
}

TEST_F(RefereeReport, ADocumentThatCannotBeWrittenNamesItsPathAndTheReason)
{
    // Each case leaves the documents folder or the document's name so that
    // nothing can be written there; the box names the file and the reason.
    namespace fs = std::filesystem;
    const std::string documents = path("Dokumente");
    const std::string file = path("Dokumente/Spielbericht_Schiedsrichter.pdf");
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, "deutsch");
    // The box opens with message 50, the sentence about the unwritten PDF and the path, each on a
    // line of its own. The reason comes after that and differs from case to case.
    const std::string head = lang::messageText(texts, 50) + "\n"
                             + texts.GetValue(lang::kMessageSection, "PDF_nicht_geschrieben", "") + "\n" + file + "\n";
    ASSERT_NE(texts.GetValue(lang::kMessageSection, "PDF_nicht_geschrieben", ""), "");
    // A failed assertion returns from the test at once, so the mount is released by a destructor.
    // The path is set only after a successful mount and cleared after the regular unmount, which
    // rules out releasing it twice.
    struct Unmount {
        std::string at;
        ~Unmount()
        {
            if (!at.empty())
                ::umount2(at.c_str(), MNT_DETACH);
        }
    } unmount;
    const struct {
        const char* name;
        // Each function builds its obstacle when the loop calls it, not when the table is set up,
        // because the obstacles compete for the same names.
        std::function<std::string()> make; // the reason the writer gives
    } cases[] = {
        {"Dokumente a file", [&] { writeFile("Dokumente", "x"); return plat::systemErrorText(ENOTDIR); }},
        {"Dokumente a named pipe",
         [&] {
             // Opening a pipe for writing waits until somebody reads from it, so a writer that did
             // not check the kind of file first could hang here.
             EXPECT_EQ(::mkfifo(plat::nativePath(documents).c_str(), 0644), 0);
             return plat::systemErrorText(ENOTDIR);
         }},
        {"Dokumente a link to /dev/null",
         [&] {
             fs::create_symlink("/dev/null", plat::fsPath(documents));
             return plat::systemErrorText(ENOTDIR);
         }},
        {"Dokumente a folder that cannot be written",
         [&] {
             plat::createFolders(documents);
             // A read-only mount stops even root, but making one takes privileges. Where it fails,
             // the folder's mode is used instead.
             if (::mount("tmpfs", plat::nativePath(documents).c_str(), "tmpfs", MS_RDONLY, "size=16k") == 0) {
                 unmount.at = plat::nativePath(documents);
                 return plat::systemErrorText(EROFS);
             }
             testsupport::setMode(documents, 0555);
             // Root is not held back by mode bits, so no failure can be expected; the empty reason
             // makes the loop skip the case.
             return ::geteuid() == 0 ? std::string() : plat::systemErrorText(EACCES);
         }},
        {"the document's name a folder",
         [&] {
             // The folder at the document's name has a folder inside, so it cannot be removed as
             // an empty one to make room for the file.
             plat::createFolders(file + "/inner");
             return plat::systemErrorText(EISDIR);
         }},
        {"the document's name a link to /dev/zero",
         [&] {
             plat::createFolders(documents);
             fs::create_symlink("/dev/zero", plat::fsPath(file));
             // No reason of the system's: the language's words for it.
             std::string words = texts.GetValue(lang::kWriteFailureSection, "Keine_Datei", "");
             // The language's sentence has %1 where the path belongs; its two characters are
             // replaced by the file's full name.
             return words.replace(words.find("%1"), 2, file);
         }},
    };
    // The first case creates an ordinary file called Dokumente, which needs the name to be free.
    fs::remove_all(plat::fsPath(documents));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui().reset();
        const std::string reason = c.make();
        // The clean-up at the end of the loop is skipped as well. The folder keeps mode 0555,
        // which does not hinder root, the only user who gets here.
        if (reason.empty())
            continue; // nothing keeps this user from writing there
        // symlink_status looks at a link itself and not at its target, so a link replaced by a
        // regular file shows up as a change. The error code keeps the call from throwing when the
        // document's parent is not a folder.
        auto kinds = [&] {
            std::error_code ec;
            return std::pair{fs::symlink_status(plat::fsPath(documents), ec).type(),
                             fs::symlink_status(plat::fsPath(file), ec).type()};
        };
        const auto before = kinds();
        EXPECT_EQ(write(), "");
        // Nothing was put in the place of what was there.
        EXPECT_EQ(kinds(), before);
        ASSERT_EQ(ui().messages.size(), 1u);
        const std::string& text = ui().messages[0].text;
        EXPECT_EQ(text.substr(0, head.size()), head);
        // The search starts behind the head, so nothing in the path or the fixed sentences can be
        // mistaken for the reason.
        EXPECT_NE(text.find(reason, head.size()), std::string::npos) << text;
        EXPECT_EQ(ui().messages[0].caption, lang::captionText(texts, lang::Caption::Fehler));
        // The mount has to go first: while it is in place, the folder under it can be neither
        // changed nor removed.
        if (!unmount.at.empty()) {
            ::umount2(unmount.at.c_str(), MNT_DETACH);
            unmount.at.clear();
        }
        // Only a folder of the test's own gets its mode back; what a link
        // in its place points to is never touched.
        if (fs::symlink_status(plat::fsPath(documents)).type() == fs::file_type::directory)
            testsupport::setMode(documents, 0755);
        // Removes a link without following it, and frees the name for the next case.
        fs::remove_all(plat::fsPath(documents));
    }

    // A document gets the mode every file the program writes gets.
    plat::createFolders(documents);
    ui().reset();
    ASSERT_EQ(write(), file);
    ASSERT_TRUE(plat::writeFileAtomic(path("Dokumente/other.dat"), "x").ok);
    struct stat pdf {}, other {};
    ASSERT_EQ(::stat(plat::nativePath(file).c_str(), &pdf), 0);
    ASSERT_EQ(::stat(plat::nativePath(path("Dokumente/other.dat")).c_str(), &other), 0);
    // The mask keeps the permission bits and drops the file type. Both files are written under the
    // same umask, so a difference can only come from the way they are written.
    EXPECT_EQ(pdf.st_mode & 07777, other.st_mode & 07777);
}

// The list is filled before each test, and write() makes the cards from it and from targetInput.
// Places run from 1 to 3 and start numbers from 11 to 13, so a card that mixes up the two columns
// is noticed.
class TargetCards : public PdfTest {
protected:
    void SetUp() override
    {
        PdfTest::SetUp();
        view.m_list.InsertColumn(0, "Platz");
        view.m_list.InsertColumn(1, "Nr");
        view.m_list.InsertColumn(2, "Name");
        // The club stands in brackets behind the name. The three rows cover a complete entry, one
        // without a club and one whose bracket is never closed.
        const char* names[] = {"Huber Max (EC Au)", "Moser Eva", "Berger Tom (SV Tal"};
        for (int i = 0; i < 3; ++i) {
            view.m_list.InsertItem(i, std::to_string(i + 1));
            view.m_list.SetItemText(i, 1, std::to_string(11 + i));
            view.m_list.SetItemText(i, 2, names[i]);
        }
        putOnPath("xdg-open");
    }
    std::string write()
    {
        CPdfAusgabe writer(&view);
        return writer.WriteTargetStartCards(folder());
    }
};

TEST_F(TargetCards, AllRowsGiveOneLandscapeCardEachWithBookmarksAndThePicture)
{
    // Zero in both fields stands for all rows, so three rows give three pages.
    targetInput->fromNumber = "0";
    targetInput->toNumber = "0";
    // In the all-rows mode the names come from the list; this one is entered only to show that it
    // appears nowhere on the first card.
    targetInput->name = "Vorgabe";
    targetInput->competition = "Winterpokal";
    targetInput->date = QDate(2026, 1, 17);
    view.m_sponsorPaths[CGleitorViewData::AssocPdf] = path("x.bmp");
    // The view names x.bmp, and the picture is read from x.jpg beside it. Its unusual size of 300
    // by 150 makes it recognisable in the list of images.
    ASSERT_TRUE(QImage(300, 150, QImage::Format_RGB32).save(QString::fromStdString(path("x.jpg")), "JPG"));

    const std::string file = write();
    ASSERT_EQ(file, path("Dokumente/Zielbewerb.pdf"));
    EXPECT_EQ(targetFrom, "0");
    EXPECT_EQ(targetTo, "0");
    EXPECT_EQ(pdftest::info(file, "Pages"), "3");
    EXPECT_EQ(pdftest::info(file, "Page size").substr(0, 13), "842 x 640 pts");
    const std::string raw = readFile("Dokumente/Zielbewerb.pdf");
    // Unlike the referee report this document is compressed, so page texts are checked through the
    // extracted words. The bookmark titles can still be found in the raw file.
    EXPECT_NE(raw.find("/FlateDecode"), std::string::npos);
    EXPECT_NE(raw.find("/PageMode /UseOutlines"), std::string::npos);
    for (const char* title : {"(Zielbewerb - Startkarten)", "(Platz 1)", "(Platz 2)", "(Platz 3)"})
        EXPECT_NE(raw.find(title), std::string::npos) << title;
    EXPECT_NE(raw.find("/XYZ 0 842 1 ]"), std::string::npos);

    const std::string images = pdftest::runTool("pdfimages", {"-list", plat::fsPath(file).string()});
    EXPECT_NE(images.find("300   150  rgb     3   8  jpeg"), std::string::npos) << images;
    EXPECT_NE(images.find(" 108   108 "), std::string::npos) << images;

    const auto all = pdftest::words(file);
    expectAt(all, "ZIELBEWERB", 342, 580);
    EXPECT_NEAR(findWord(all, "ZIELBEWERB")->size, 11, 0.6);
    // Gives the x positions of every "10" on baseline 448 of a page, rounded to whole points.
    // Comparing the whole list also fails on a third one or a missing one.
    const auto tens = [&all](int page) {
        std::vector<double> xs;
        for (const auto& w : all)
            if (w.page == page && w.text == "10" && std::abs(w.baseline - 448) < 0.6)
                xs.push_back(std::round(w.x));
        return xs;
    };
    EXPECT_EQ(tens(1), (std::vector<double>{179, 574}));
    // Every card takes name, club and start number from its own row.
    expectAt(all, "Huber", 82, 540, 1);
    expectAt(all, "EC", 82, 520, 1);
    EXPECT_TRUE(findWord(all, "Au", 1));
    expectAt(all, "Moser", 82, 540, 2);
    EXPECT_FALSE(findWord(all, "Vorgabe", 1));
    // A club without its closing bracket loses its last letter.
    expectAt(all, "SV", 82, 520, 3);
    EXPECT_TRUE(findWord(all, "Ta", 3));
    expectAt(all, "Winterpokal", 82, 500, 3);
    expectAt(all, "17.01.2026", 470, 520, 2);
    expectAt(all, "13", 372, 456, 3);

    // Shown once in the reader.
    ASSERT_EQ(ui().processes.size(), 1u);
    EXPECT_EQ(ui().processes[0].arguments, std::vector<std::string>{file});
}

TEST_F(TargetCards, AfterSortingEveryCardCarriesItsParticipantsStartNumberNotItsRank)
{
    // Ranked: the first column holds the places, the second the start numbers.
    const char* startNumbers[] = {"3", "1", "2"};
    // Only the start numbers change while the places stay 1, 2, 3. The card of place 1 must
    // therefore show 3.
    for (int i = 0; i < 3; ++i)
        view.m_list.SetItemText(i, 1, startNumbers[i]);
    targetInput->fromNumber = "0";
    targetInput->toNumber = "0";
    const auto all = pdftest::words(write());
    for (int page = 1; page <= 3; ++page) {
        // The number is looked up by its position, since a lone digit may occur elsewhere on the
        // card.
        const auto number = std::find_if(all.begin(), all.end(), [page](const pdftest::Word& w) {
            return w.page == page && std::abs(w.x - 372) < 0.6 && std::abs(w.baseline - 456) < 0.6;
        });
        ASSERT_NE(number, all.end()) << page;
        EXPECT_EQ(number->text, startNumbers[page - 1]) << page;
    }
}

TEST_F(TargetCards, PositionsFarPastTheListAreRefusedWithTheirBound)
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, "deutsch");
    // Covers the ends of a 32-bit int, where counting on or subtracting would overflow, negative
    // positions, and 1000 as the first value past the bound. A zero in one field alone does not
    // select all rows.
    const std::pair<const char*, const char*> refused[] = {
        {"1", "999999"}, {"0", "2147483647"}, {"2147483647", "2147483647"}, {"-2147483648", "1"}, {"-1", "2"},
        {"1000", "1000"}};
    for (const auto& [from, to] : refused) {
        ui().reset();
        targetInput->fromNumber = from;
        targetInput->toNumber = to;
        EXPECT_EQ(write(), "") << from << " " << to;
        ASSERT_EQ(ui().messages.size(), 1u) << from << " " << to;
        EXPECT_EQ(ui().messages[0].text, texts.GetValue("Zielbewerb eingeben", "msg_Bereich", "") + "\n999");
        EXPECT_FALSE(exists("Dokumente/Zielbewerb.pdf"));
        EXPECT_TRUE(ui().processes.empty());
    }

    // Up to the bound, positions past the list still give cards.
    ui().reset();
    // Places 2 to 5 are four cards, though the list ends at 3: the last two have no row behind
    // them.
    targetInput->fromNumber = "2";
    targetInput->toNumber = "5";
    targetInput->name = "Nachmeldung";
    EXPECT_EQ(pdftest::info(write(), "Pages"), "4");
    // The bound itself is still allowed.
    targetInput->fromNumber = targetInput->toNumber = "999";
    EXPECT_EQ(pdftest::info(write(), "Pages"), "1");
    EXPECT_TRUE(ui().messages.empty());

    // A list longer than the bound reaches to its end.
    for (int i = 3; i < 1200; ++i)
        view.m_list.InsertItem(i, std::to_string(i + 1));
    // The list now has 1200 rows, more than 999, so its length becomes the bound: 1200 gives a
    // card, and 1201 is refused with 1200 in the message.
    targetInput->fromNumber = targetInput->toNumber = "1200";
    EXPECT_EQ(pdftest::info(write(), "Pages"), "1");
    targetInput->fromNumber = targetInput->toNumber = "1201";
    EXPECT_EQ(write(), "");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, texts.GetValue("Zielbewerb eingeben", "msg_Bereich", "") + "\n1200");
}

TEST_F(TargetCards, ARangeUsesTheDialogsTextsAndPrintingGoesToTheSystemsPrintCommand)
{
    // The mark counts from 0 and places count from 1, so the marked row 1 presets the dialog with
    // "2".
    view.m_list.SetSelectionMark(1);
    targetInput->fromNumber = "2";
    targetInput->toNumber = "3";
    targetInput->name = "Gast";
    targetInput->startNumber = "77";
    view.m_pdfPrintOnly = true;
    const std::string file = write();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(targetFrom, "2");
    EXPECT_EQ(pdftest::info(file, "Pages"), "2");
    const auto all = pdftest::words(file);
    // With a range, the entered name replaces the list's on the cards, yet the club still comes
    // from each card's own row: the second card is row 3 with its "SV".
    expectAt(all, "Gast", 82, 540, 2);
    expectAt(all, "77", 372, 456, 1);
    expectAt(all, "SV", 82, 520, 2);

    ASSERT_EQ(ui().processes.size(), 1u);
    EXPECT_EQ(ui().processes[0].program, "lp");
    // "--" ends the options, so a path beginning with a dash could not be read as one.
    EXPECT_EQ(ui().processes[0].arguments, (std::vector<std::string>{"--", file}));
    // The wish to print holds for one document; left set, it would send the following ones to the
    // printer too.
    EXPECT_FALSE(view.m_pdfPrintOnly);
    // The next document is shown again.
    pdf::OpenPdfInReader(view, file);
    ASSERT_EQ(ui().processes.size(), 2u);
    EXPECT_NE(ui().processes[1].program, "lp");
}

TEST_F(TargetCards, ARangeWithoutCardsAndMissingLanguageWriteNothing)
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, "deutsch");
    // A range that runs backwards contains no position and is reported like an empty list.
    targetInput->fromNumber = "3";
    targetInput->toNumber = "2";
    EXPECT_EQ(write(), "");
    // An empty list in the all-rows mode has no card either.
    view.m_list.DeleteAllItems();
    targetInput->fromNumber = "0";
    targetInput->toNumber = "0";
    EXPECT_EQ(write(), "");
    ASSERT_EQ(ui().messages.size(), 2u);
    for (const auto& m : ui().messages)
        EXPECT_EQ(m.text, lang::messageText(texts, 29));
    EXPECT_FALSE(exists("Dokumente/Zielbewerb.pdf"));
    EXPECT_TRUE(ui().processes.empty());

    ui().reset();
    std::filesystem::remove(plat::fsPath(path("languageSys.dat")));
    lang::setChosenLanguage("");
    EXPECT_EQ(write(), "");
    // Still two runs after three calls: the missing language stops the third one before its dialog
    // opens.
    EXPECT_EQ(targetRuns, 2);
    ASSERT_EQ(ui().messages.size(), 1u);
    // Without a language file there is no translated text to take, so this message is fixed in
    // English.
    EXPECT_EQ(ui().messages[0].text, "File \nlanguageSys.dat\ndoesn't exist!");
    EXPECT_EQ(ui().messages[0].caption, "Error");
}

TEST_F(TargetCards, AFileThatCannotBeWrittenIsNamedInTheFirstBox)
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, "deutsch");
    targetInput->fromNumber = "1";
    targetInput->toNumber = "1";
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    EXPECT_EQ(write(), "");
    // The fault is switched off before the first assertion, because a failing one leaves the test
    // and would carry the fault into later tests.
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    // One box, with the path and the writer's reason.
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("\n" + path("Dokumente/Zielbewerb.pdf") + "\n"), std::string::npos);
    EXPECT_NE(ui().messages[0].text.find(plat::systemErrorText(EIO)), std::string::npos) << ui().messages[0].text;
    EXPECT_TRUE(ui().processes.empty());

    // A picture that fails fails before the file: no name in the box.
    ui().reset();
    view.m_sponsorPaths[CGleitorViewData::AssocPdf] = path("fehlt.bmp");
    EXPECT_EQ(write(), "");
    // Two boxes, as with the referee report's missing picture, where a failed write gives just
    // one.
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0].text.find("Zielbewerb.pdf"), std::string::npos);
}
