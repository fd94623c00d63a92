// The certificates as written files: pages, bookmarks, the lines of a page
// by mode, players and photo, and the ranges that give no certificate.
#include "pdf_fixture.h"

#include "core/inifile.h"
#include "core/language.h"
#include "eventfile/teamplayerfile.h"
#include "pdf/urkundedlg.h"
#include "pdf/urkundefile.h"
#include "platform/paths.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>

using pdftest::PdfTest;
using pdftest::findWord;

namespace {

// The word at that baseline, if any.
std::optional<pdftest::Word> wordAt(const std::vector<pdftest::Word>& all, const std::string& text, double baseline)
{
    // The 0.6 point tolerance absorbs rounding in the read-back positions. It stays far below the
    // gap between two lines of a certificate, so a word that occurs on several lines is matched at
    // the asked height alone.
    for (const auto& w : all)
        if (w.text == text && std::abs(w.baseline - baseline) < 0.6)
            return w;
    return std::nullopt;
}

// Holds a view with three ranked teams and the settings that stand in for the dialog's answer. A
// test changes `view` or `settings` first and then calls write(), which hands both to the writer.
class Certificates : public PdfTest {
protected:
    void SetUp() override
    {
        PdfTest::SetUp();
        view.m_modeTeam = true;
        view.m_VeranstaltungsVerein = "EC Seeblick";
        view.m_Datum = "12.01.2025";
        for (int c = 0; c < 11; ++c)
            view.m_list.InsertColumn(c, "c" + std::to_string(c));
        // The second row has exactly one point, so place 2 calls for the singular wording and the
        // other two places for the plural.
        const char* points[] = {"14", "1", "9"};
        for (int i = 0; i < 3; ++i) {
            view.m_list.InsertItem(i, std::to_string(i + 1));
            // The numbers are 21, 22 and 23. Together with the team name they go into the name of
            // the player file.
            view.m_list.SetItemText(i, 1, std::to_string(21 + i));
            view.m_list.SetItemText(i, 2, "Verein" + std::to_string(i + 1));
            view.m_list.SetItemText(i, 4, points[i]);
            view.m_list.SetItemText(i, 7, "1,250");
        }
        // Both ends of the range are equal, so the default is one certificate, for the third row:
        // Verein3 with 9 points.
        settings->placeFrom = settings->placeTo = "3";
        // The lambda returns a copy of `settings` as it is when the writer asks, not as it is
        // here. So a test may still change the settings after SetUp, and an empty optional reads
        // as a dialog left without confirmation.
        CPdfAusgabe::SetCertificateRunner([this](CGleitorViewData&) {
            ++runs;
            return settings;
        });
        texts.LoadPathReadOnly(path("Sprachen/deutsch.dll"), false);
    }
    void TearDown() override
    {
        // The runner is static and holds this fixture's `this`. Each test gets a new fixture
        // object, so a runner left in place would point to a destroyed one.
        CPdfAusgabe::SetCertificateRunner({});
        CPdfAusgabe::ResetPageValues();
        PdfTest::TearDown();
    }
    std::string write()
    {
        CPdfAusgabe writer(&view);
        return writer.WriteCertificates(folder());
    }
    std::string text(const char* key) { return texts.GetValue("URKUNDE", key, ""); }
    // The first word of a language text.
    std::string first(const char* key)
    {
        const std::string t = text(key);
        // Without a space find() gives npos, and substr() then returns the whole text. One word is
        // enough because the PDF is read back word by word.
        return t.substr(0, t.find(' '));
    }
    // A readable player file for the team in `row`.
    void writePlayers(int row)
    {
        view.m_eventFilePath = path("Liga/liga.dat");
        // The name is built from the row's cells at this moment, so a test that renames the team
        // must do so before it calls writePlayers().
        const auto rel = TeamPlayerFile::FileName(view.m_Veranstaltungsart, view.m_Datum,
                                                  view.m_list.GetItemText(row, 2), view.m_list.GetItemText(row, 1));
        // A failed ASSERT leaves this helper only. The calling test runs on and then fails on the
        // players it does not find.
        ASSERT_TRUE(rel);
        plat::createFolders(plat::folderOf(path("Liga/" + *rel)));
        CIniTextFile file(4);
        ASSERT_TRUE(file.LoadPath(path("Liga/" + *rel), false, true, false, false));
        // The list counts rows from 0 and this argument counts from 1, so row 1 passes 2. Ten
        // names go in though the certificate is expected to show the first five; P1 to P5 are
        // there to reveal one too many.
        TeamPlayerFile::FillPlayers(file, row + 1,
                                    {"Anna", "Bernd", "Cora", "Dieter", "Ella", "P1", "P2", "P3", "P4", "P5"},
                                    view.m_cipher);
        file.Save(false);
    }

    std::optional<CertificateSettings> settings = CertificateSettings{};
    int runs = 0;
    CIniTextFile texts{4};
};

TEST_F(Certificates, OnePlaceGivesOnePageWithItsBookmarkAndTheTeamsLines)
{
    const std::string file = write();
    ASSERT_EQ(file, path("Dokumente/Urkunde.pdf"));
    EXPECT_EQ(g_pdfPageWidth, 580);
    EXPECT_EQ(g_pdfLinePosition, 820);
    EXPECT_EQ(pdftest::info(file, "Pages"), "1");
    // The comparison stops after the 13 characters of "580 x 830 pts", so a paper name that
    // pdfinfo may append does not matter.
    EXPECT_EQ(pdftest::info(file, "Page size").substr(0, 13), "580 x 830 pts");
    // Bookmark titles, destinations and filter names lie outside the compressed page streams, so
    // they can be searched in the raw bytes.
    const std::string raw = readFile("Dokumente/Urkunde.pdf");
    EXPECT_NE(raw.find("/FlateDecode"), std::string::npos);
    EXPECT_NE(raw.find("(" + text("pdf_Titel") + ")"), std::string::npos);
    EXPECT_NE(raw.find("(3. " + text("pdf_Subtitel") + ")"), std::string::npos);
    // The bookmark's destination: left edge 0, top 830, which is the upper edge of the page, at
    // zoom 1.
    EXPECT_NE(raw.find("/XYZ 0 830 1 ]"), std::string::npos);
    const std::string fonts = pdftest::runTool("pdffonts", {file});
    // The run of spaces is pdffonts' column padding. It ties the font name, its type and its
    // encoding to one row of the table.
    EXPECT_NE(fonts.find("Helvetica-Oblique                    Type 1            WinAnsi"), std::string::npos)
        << fonts;
    EXPECT_NE(fonts.find("Helvetica-Bold                       Type 1            WinAnsi"), std::string::npos);

    const auto all = pdftest::words(file);
    const auto club = wordAt(all, "EC", 755);
    ASSERT_TRUE(club);
    EXPECT_NEAR(club->size, 27, 0.6);
    EXPECT_TRUE(wordAt(all, first("pdf_erreichte"), 340));
    const auto points = wordAt(all, "9", 300);
    ASSERT_TRUE(points);
    EXPECT_NEAR(points->size, 18, 0.6);
    EXPECT_TRUE(wordAt(all, first("pdf_Punkten_Quote"), 300));
    EXPECT_TRUE(wordAt(all, "1,250", 300));
    EXPECT_TRUE(wordAt(all, first("pdf_den"), 280));
    EXPECT_TRUE(wordAt(all, "3.", 240));
    const auto leader = wordAt(all, first("pdf_Wettbewerbsleiter"), 150);
    ASSERT_TRUE(leader);
    EXPECT_NEAR(leader->size, 10, 0.6);
}

TEST_F(Certificates, ASharedPlacePrintsThePlaceItShares)
{
    // Target ranking leaves the place cell of a row that ties with the one
    // above empty: places 1, 2, 2, 2, 5.
    view.m_modeTeam = false;
    // The two rows added below bring the list to five, and clearing cells 2 and 3 leaves the place
    // column as "1", "2", "", "", "5". Pages 3 and 4 must therefore take their "2." from the
    // nearest filled cell above.
    view.m_modeTarget1 = true;
    for (int i = 3; i < 5; ++i)
        view.m_list.InsertItem(i, "");
    view.m_list.SetItemText(2, 0, "");
    view.m_list.SetItemText(3, 0, "");
    view.m_list.SetItemText(4, 0, "5");
    settings->placeFrom = "1";
    settings->placeTo = "5";
    const auto all = pdftest::words(write());
    const char* places[] = {"1.", "2.", "2.", "2.", "5."};
    for (int page = 1; page <= 5; ++page) {
        SCOPED_TRACE(page);
        // The place line's first word.
        const auto place = std::find_if(all.begin(), all.end(), [page](const pdftest::Word& w) {
            return w.page == page && std::abs(w.baseline - 240) < 0.6;
        });
        ASSERT_NE(place, all.end());
        EXPECT_EQ(place->text, places[page - 1]);
    }
}

TEST_F(Certificates, ExactlyOnePointReadsSingularAndPlayersMoveTheRestDown)
{
    settings->placeFrom = settings->placeTo = "2";
    settings->playerNames = true;
    // Row 1 is place 2. Its five names run from 350 down to 270 in steps of 20, and the closing
    // lines stand 100 points lower than without players: 300 becomes 200, 240 becomes 140 and 150
    // becomes 50.
    writePlayers(1);
    const auto all = pdftest::words(write());
    EXPECT_TRUE(wordAt(all, first("pdf_Spieler"), 380));
    EXPECT_TRUE(wordAt(all, "Anna", 350));
    EXPECT_TRUE(wordAt(all, "Ella", 270));
    EXPECT_FALSE(findWord(all, "P1"));
    EXPECT_TRUE(wordAt(all, first("pdf_Punkt_Quote"), 200));
    EXPECT_TRUE(wordAt(all, "2.", 140));
    EXPECT_TRUE(wordAt(all, first("pdf_Wettbewerbsleiter"), 50));
}

TEST_F(Certificates, ThePhotoIsScaledByItsChosenResolution)
{
    ASSERT_TRUE(QImage(800, 600, QImage::Format_RGB32).save(QString::fromStdString(path("foto.jpg")), "JPG"));
    // The settings name foto.bmp while the picture on disk is foto.jpg. The writer has to find the
    // JPEG of the same base name.
    settings->photoPath = path("foto.bmp");
    // This choice divides the pixels by 3: 800 / 3 = 266.67 points, and 800 / 266.67 * 72 = 216
    // pixels per inch, the figure looked for in pdfimages' table.
    settings->res800x600 = 1;
    std::string images = pdftest::runTool("pdfimages", {"-list", write()});
    // 800 pixels over 266.67 points.
    EXPECT_NE(images.find(" 216   216 "), std::string::npos) << images;
    // 800 / 3.84 = 208.33 points, and 800 / 208.33 * 72 is about 276 pixels per inch.
    settings->res800x600 = 0;
    images = pdftest::runTool("pdfimages", {"-list", write()});
    // No resolution chosen divides by 3.84, as 1024 x 768 does: 208.33 points.
    EXPECT_NE(images.find(" 276   276 "), std::string::npos) << images;
    // With a photo and without players the closing lines stand right-centred.
    const auto all = pdftest::words(path("Dokumente/Urkunde.pdf"));
    const auto place = wordAt(all, "3.", 240);
    ASSERT_TRUE(place);
    EXPECT_GT(place->x, 300);
    EXPECT_TRUE(wordAt(all, first("pdf_Wettbewerbsleiter"), 120));
}

TEST_F(Certificates, PointsQuotientAndTeamNamePrintWholeBesideAPhotoAndWithout)
{
    ASSERT_TRUE(QImage(800, 600, QImage::Format_RGB32).save(QString::fromStdString(path("foto.jpg")), "JPG"));
    const std::string club = "ESC Tauernblick-Oberhollenstein Sektion Eisstock";
    const std::string plural = text("pdf_Punkten_Quote");
    // `line` is the whole points line as it must read on the page, so a quotient that is cut off
    // or pushed to another line shows up. The cases vary the width of the number, the wording, the
    // photo and the players.
    const struct Case {
        const char* points;
        const char* quotient;
        int team; // the club's first or second team
        bool photo;
        bool players;
        std::string line;
    } cases[] = {
        {"14", "1.857", 1, true, false, "14 " + plural + " 1.857"},
        {"14", "1.125", 2, true, false, "14 " + plural + " 1.125"},
        {"12", "0.857", 1, true, false, "12 " + plural + " 0.857"},
        {"6", "0.333", 2, true, false, "6 " + plural + " 0.333"},
        {"1", "0.125", 1, true, false, "1 " + text("pdf_Punkt_Quote") + " 0.125"},
        {"114", "1.857", 2, true, false, "114 " + plural + " 1.857"},
        {"14", "1.857", 1, true, true, "14 " + plural + " 1.857"},
        {"114", "1.857", 2, false, false, "114 " + plural + " 1.857"},
    };
    settings->placeFrom = settings->placeTo = "1";
    settings->res800x600 = 1;
    for (const Case& c : cases) {
        const std::string context = std::string(c.points) + " " + c.quotient + (c.photo ? ", photo" : "") +
                                    (c.players ? ", players" : "");
        // Both teams share the long club name and differ in its last digit, so a name cut at the
        // end could not pass.
        const std::string name = club + " " + std::to_string(c.team);
        view.m_list.SetItemText(0, 2, name);
        view.m_list.SetItemText(0, 4, c.points);
        view.m_list.SetItemText(0, 7, c.quotient);
        // The settings live on from case to case, so photo and players are set anew each time,
        // also to switch them off.
        settings->photoPath = c.photo ? path("foto.bmp") : "";
        settings->playerNames = c.players;
        if (c.players)
            writePlayers(0);
        const auto all = pdftest::words(write());
        // Between "pdf_erreichte" and "pdf_den", in the half beside the
        // photo (it ends at 297) or across the frame.
        const double k = c.players ? 100 : 0;
        // The region is left, right, bottom, top. From 290 to 336 it takes in the points line at
        // 300 but neither the line at 340 nor the one at 280; with players it is 190 to 236 around
        // 200.
        const pdftest::Region points{c.photo ? 297.0 : 20.0, 560, 290 - k, 336 - k};
        EXPECT_EQ(pdftest::textIn(all, points), pdftest::asRead(c.line)) << context;
        // Over the photo, under the wording line.
        EXPECT_EQ(pdftest::textIn(all, {20, 560, 400, 446}), pdftest::asRead(name)) << context;
        pdftest::expectNoOverprint(all, context);
    }
}

TEST_F(Certificates, NoRangeNoConfirmationOrAMissingPhotoWriteNothing)
{
    // A range that runs backwards is refused with message 29, and no process is started to show a
    // document.
    settings->placeFrom = "3";
    settings->placeTo = "2";
    EXPECT_EQ(write(), "");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, lang::messageText(texts, 29));
    EXPECT_TRUE(ui().processes.empty());

    ui().reset();
    // The runner now returns an empty optional. That counts as the user's own choice, so no
    // message appears.
    settings.reset();
    EXPECT_EQ(write(), "");
    EXPECT_TRUE(ui().messages.empty());

    // The optional was emptied above and needs a value again before `->` may be used on it.
    settings = CertificateSettings{};
    settings->placeFrom = settings->placeTo = "1";
    settings->photoPath = path("fehlt.bmp");
    EXPECT_EQ(write(), "");
    ASSERT_EQ(ui().messages.size(), 1u);
    // Only the beginning is compared, because the message may go on after the language text.
    EXPECT_EQ(ui().messages[0].text.substr(0, lang::messageText(texts, 5).size()), lang::messageText(texts, 5));
    EXPECT_FALSE(exists("Dokumente/Urkunde.pdf"));
}

TEST_F(Certificates, AReadOnlyPlayerFileShowsItsPlayers)
{
    settings->placeFrom = settings->placeTo = "2";
    settings->playerNames = true;
    writePlayers(1);
    const auto rel = TeamPlayerFile::FileName(view.m_Veranstaltungsart, view.m_Datum, "Verein2", "22");
    ASSERT_TRUE(rel);
    // Mode 0400 leaves the owner the right to read alone. It is set after writePlayers(), which
    // has to save the file first.
    testsupport::setMode(path("Liga/" + *rel), 0400);
    testsupport::FileModesEnforced modes;
    // A user such as root opens files whatever their mode, and the test would then prove nothing.
    if (!modes.active())
        GTEST_SKIP() << "the rights to ignore file modes cannot be dropped here";
    const auto all = pdftest::words(write());
    EXPECT_TRUE(wordAt(all, first("pdf_Spieler"), 380));
    EXPECT_TRUE(wordAt(all, "Anna", 350));
    EXPECT_TRUE(wordAt(all, "Ella", 270));
}

TEST_F(Certificates, AColourStoredOutOfRangeStillGivesTheCertificate)
{
    // The settings as the dialog reads them from its file and hands them on.
    pdftest::writeCertificateSettings({{urkundefile::HintergrundJa, "1"},
                                       {urkundefile::ColorRotSchrift, "300"},
                                       {urkundefile::ColorRot, "300"},
                                       {urkundefile::ColorBlau, "-1"}});
    // Replaces the fixture's runner, so `settings` plays no part here. OnInitDialog() reads the
    // stored values, OnClickedOk() takes them over, and Settings() is asked last.
    CPdfAusgabe::SetCertificateRunner([](CGleitorViewData& v) {
        CUrkundeDlg dialog(v);
        dialog.OnInitDialog();
        dialog.OnClickedOk();
        return std::optional<CertificateSettings>(dialog.Settings());
    });

    EXPECT_EQ(write(), path("Dokumente/Urkunde.pdf"));
    EXPECT_TRUE(ui().messages.empty());
    // The stored settings name no places, and the dialog then covers all three rows of the list,
    // one page each.
    EXPECT_EQ(pdftest::info(path("Dokumente/Urkunde.pdf"), "Pages"), "3");
}

} // namespace
