// The writer's frame: the list font it reads, its error boxes and the
// helpers every document shares.
#include "pdf_fixture.h"

#include "core/language.h"
#include "core/stringcipher.h"
#include "platform/paths.h"

#include <filesystem>

using pdftest::PdfTest;

namespace {

// A key file whose section names, keys and values are enciphered.
std::string enciphered(const std::vector<std::pair<std::string, std::string>>& entries)
{
    CStringCipher cipher;
    std::string out = "[" + cipher.Encrypt("Schriftart_ZT_Daten_Manager") + "]\r\n";
    for (const auto& [key, value] : entries)
        out += cipher.Encrypt(key) + "=" + cipher.Encrypt(value) + "\r\n";
    return out;
}

// Ten entries in the order the writer takes them. The values differ from the writer's defaults,
// such as Arial, 10 and 20 rows, so a value that was read can be told from one that was kept.
std::vector<std::pair<std::string, std::string>> fontEntries(const std::string& size)
{
    return {{"Facename", "Verdana"}, {"Size", size},       {"Bold", "1"},       {"Italic", "0"},
            {"Strikeout", "0"},      {"Underline", "1"},   {"ColorRot", "200"}, {"ColorGruen", "100"},
            {"ColorBlau", "50"},     {"AnzahlZeilen", "33"}};
}

} // namespace

class PdfWriter : public PdfTest {};

TEST_F(PdfWriter, ListFontIsReadByPositionOnlyFromATenKeySection)
{
    {
        // No font file is there yet, so these are the defaults that the later checks compare with.
        CPdfAusgabe writer(nullptr);
        EXPECT_EQ(writer.m_nFontSize, 10);
        EXPECT_EQ(writer.m_nRowsPerPage, 20);
        EXPECT_EQ(writer.m_fontFace, "Arial");
    }
    writeFile("Sonstiges/ZT_Daten_Manager_Schrift.ini", enciphered(fontEntries("95")));
    {
        // The constructor reads the font file, so each change to it needs a new writer to show.
        CPdfAusgabe writer(nullptr);
        EXPECT_EQ(writer.m_fontFace, "Verdana");
        // The file holds tenths of a point and the remainder is dropped: 95 gives 9, and 8 further
        // down gives 0 rather than the default of 10.
        EXPECT_EQ(writer.m_nFontSize, 9);
        EXPECT_TRUE(writer.m_fontBold);
        EXPECT_FALSE(writer.m_fontItalic);
        EXPECT_TRUE(writer.m_fontUnderline);
        EXPECT_EQ(writer.m_nColorRed, 200);
        EXPECT_EQ(writer.m_nColorGreen, 100);
        EXPECT_EQ(writer.m_nColorBlue, 50);
        EXPECT_EQ(writer.m_nRowsPerPage, 33);
    }
    writeFile("Sonstiges/ZT_Daten_Manager_Schrift.ini", enciphered(fontEntries("8")));
    EXPECT_EQ(CPdfAusgabe(nullptr).m_nFontSize, 0);

    // Nine or eleven keys count as no file at all.
    for (int extra : {-1, 1}) {
        // Taken over, these entries would give size 12, red 200 and 33 rows. Finding 10, 0 and 20
        // shows that the whole section is passed over, not just the key too many or too few.
        auto entries = fontEntries("120");
        if (extra < 0)
            entries.pop_back();
        else
            entries.push_back({"Mehr", "1"});
        writeFile("Sonstiges/ZT_Daten_Manager_Schrift.ini", enciphered(entries));
        CPdfAusgabe writer(nullptr);
        EXPECT_EQ(writer.m_nFontSize, 10) << extra;
        EXPECT_EQ(writer.m_nColorRed, 0) << extra;
        EXPECT_EQ(writer.m_nRowsPerPage, 20) << extra;
    }
}

TEST_F(PdfWriter, ErrorBoxesComposeTheirKindsFromTheChosenLanguage)
{
    CIniTextFile texts(4);
    ASSERT_TRUE(lang::loadLanguageFile(texts, "deutsch"));
    auto msg = [&texts](int n) { return lang::messageText(texts, n); };
    // If the texts were not found, the expected strings below would be little but line breaks and
    // prove nothing about the wording.
    ASSERT_FALSE(msg(55).empty());
    const std::string caption = lang::captionText(texts, lang::Caption::Fehler);

    CPdfAusgabe writer(nullptr);
    struct Case {
        int kind;
        std::string path;
        std::string text;
    };
    // In kind 3 the path stands between two blanks, so an empty path leaves both of them side by
    // side. The other kinds are given no path here.
    const Case cases[] = {
        {1, "", msg(50) + "\n" + msg(51)},
        {2, "", msg(52)},
        {3, "", msg(5) + "  " + msg(55) + "\n" + msg(56) + "\n" + msg(57)},
        {3, "Zielbewerb.pdf", msg(5) + " Zielbewerb.pdf " + msg(55) + "\n" + msg(56) + "\n" + msg(57)},
        {4, "", msg(53) + "\n" + msg(54) + "\n" + msg(51)},
    };
    for (const Case& c : cases) {
        ui().reset();
        writer.ReportError(c.kind, c.path);
        ASSERT_EQ(ui().messages.size(), 1u) << c.kind;
        EXPECT_EQ(ui().messages[0].text, c.text) << c.kind;
        EXPECT_EQ(ui().messages[0].caption, caption);
        EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONSTOP);
    }
    ui().reset();
    // A kind outside 1 to 4 shows no box at all.
    writer.ReportError(5, "");
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(PdfWriter, ErrorBoxWithoutLanguageNamesTheMissingFile)
{
    // With no file for this language there are no translated texts to take, so the box falls back
    // on fixed English wording and names the file it looked for.
    chooseLanguage("klingonisch");
    CPdfAusgabe(nullptr).ReportError(1, "");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "File \nSprachen\\klingonisch.dll\ndoesn't exist!");
    EXPECT_EQ(ui().messages[0].caption, "Error");

    // Without "languageSys.dat" the language chosen in this run speaks; with
    // none chosen either, the box names the missing file.
    ui().reset();
    std::filesystem::remove(plat::fsPath(path("languageSys.dat")));
    lang::setChosenLanguage("deutsch");
    CPdfAusgabe(nullptr).ReportError(3, "");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].caption, "Fehler");
    ui().reset();
    // With the language file's name neither stored nor chosen, the missing file is now
    // "languageSys.dat" itself and the caption is English again.
    lang::setChosenLanguage("");
    CPdfAusgabe(nullptr).ReportError(3, "");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "File \nlanguageSys.dat\ndoesn't exist!");
    EXPECT_EQ(ui().messages[0].caption, "Error");
}

TEST_F(PdfWriter, FittedSizesAndJpegTwins)
{
    // The lengths sit on both sides of each step: up to 41 characters give 10 points, 42 and 43
    // give 9, and from 44 on it is 8. The 90 shows that the size does not shrink further.
    for (auto [length, size] : {std::pair{0, 10.0}, {41, 10.0}, {42, 9.0}, {43, 9.0}, {44, 8.0}, {90, 8.0}})
        EXPECT_EQ(CPdfAusgabe::FittedTextSize(length), size) << length;

    EXPECT_EQ(CPdfAusgabe::JpegTwin("/bilder/kopf.bmp"), "/bilder/kopf.jpg");
    // Each ".bmp" in the path is replaced, in folder names as well as at the end, so a folder with
    // that ending leads to another folder.
    EXPECT_EQ(CPdfAusgabe::JpegTwin("/a.bmp/kopf.bmp"), "/a.jpg/kopf.jpg");
    // Only these lower-case letters: the file itself goes to the JPEG reader.
    EXPECT_EQ(CPdfAusgabe::JpegTwin("/bilder/KOPF.BMP"), "/bilder/KOPF.BMP");
    EXPECT_EQ(CPdfAusgabe::JpegTwin(""), "");
}
