// The list's font and colour settings and the row tooltip.
#include "clubdata_fixture.h"

#include "clubdata/datenmanagerdlg.h"
#include "core/inifile.h"
#include "core/stringcipher.h"
#include "platform/filewriter.h"
#include "platform/reportlistmodel.h"
#include "platform/ui.h"

#include <gmock/gmock.h>

using namespace clubtest;
using L = CDatenManagerLogic;

namespace {

constexpr const char* kFontFile = "Sonstiges/Schrift_Vereinsdaten.ini";

// Gives the tests a way to read and write the font file outside the dialog. Both helpers pass
// names, keys and values through the cipher, so the tests compare clear text while the file stays
// enciphered.
class ListDisplay : public ClubDataTest {
protected:
    // The sections of the settings file, deciphered: names and key = value lines.
    std::vector<std::pair<std::string, std::vector<std::string>>> sections() const
    {
        const CStringCipher cipher;
        CIniTextFile file(4);
        EXPECT_TRUE(file.LoadPathReadOnly(path(kFontFile), false));
        std::vector<std::string> names;
        file.GetSectionNames(names);
        std::vector<std::pair<std::string, std::vector<std::string>>> out;
        // Entry 0 is skipped: a file with one section yields two names here, and the result has
        // one element.
        for (std::size_t i = 1; i < names.size(); ++i) {
            std::vector<std::string> keys, lines;
            file.GetKeys(names[i], keys);
            // Keys are looked up in their enciphered form and deciphered only for the output.
            // Their order is kept, since the tests address lines by index.
            for (const std::string& key : keys)
                lines.push_back(cipher.Decrypt(key) + "=" + cipher.Decrypt(file.GetValue(names[i], key, "")));
            out.emplace_back(cipher.Decrypt(names[i]), lines);
        }
        return out;
    }
    // A settings file of enciphered sections, each of key = value lines.
    void writeSettings(const std::vector<std::vector<std::pair<std::string, std::string>>>& sections)
    {
        const CStringCipher cipher;
        std::string text;
        for (const auto& section : sections) {
            // Each section gets the same clear name, so where there are two only their position
            // tells them apart.
            text += "[" + cipher.Encrypt("Schrift_Vereinsdaten") + "]\r\n";
            for (const auto& [key, value] : section)
                text += cipher.Encrypt(key) + "=" + cipher.Encrypt(value) + "\r\n";
        }
        writeFile(kFontFile, text);
    }
};

// The order matters: the tests change Bold through index 2 and drop ColorBlau, the last entry, to
// get an incomplete section.
const std::vector<std::pair<std::string, std::string>> kTimes = {
    {"Facename", "Times New Roman"}, {"Size", "120"},   {"Bold", "0"},        {"Italic", "1"},   {"Strikeout", "0"},
    {"Underline", "0"},              {"ColorRot", "255"}, {"ColorGruen", "0"}, {"ColorBlau", "0"}};

} // namespace

// Saves through one dialog, checks the raw file, then opens further dialogs to see what they take
// from it. Each open() after a write stands for a new start that has only the file to go by.
TEST_F(ListDisplay, TheSettingsAreNineEncipheredKeysReadByPosition)
{
    auto dlg = open();
    // The values before anything is saved. Arial also serves further down as the sign that a file
    // was not taken over.
    EXPECT_EQ(dlg->m_listFont.m_strFaceName, "Arial");
    EXPECT_EQ(dlg->m_listFont.m_nSize, 140);
    EXPECT_EQ(dlg->m_listFont.m_nRed + dlg->m_listFont.m_nGreen + dlg->m_listFont.m_nBlue, 0);

    dlg->m_listFont.m_strFaceName = "Times New Roman";
    dlg->m_listFont.m_nSize = 120;
    dlg->m_listFont.m_bItalic = true;
    // The low byte is red, so 0x0000FF must come out as ColorRot=255 with ColorGruen and ColorBlau
    // 0.
    dlg->m_listFont.colour = 0x0000FF; // red, as 0xBBGGRR
    ASSERT_TRUE(dlg->SaveListFontSettings());
    const auto written = sections();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].first, "Schrift_Vereinsdaten");
    EXPECT_EQ(written[0].second, (std::vector<std::string>{"Facename=Times New Roman", "Size=120", "Bold=0", "Italic=1",
                                                           "Strikeout=0", "Underline=0", "ColorRot=255",
                                                           "ColorGruen=0", "ColorBlau=0"}));
    auto fresh = open();
    EXPECT_EQ(fresh->m_listFont.m_strFaceName, "Times New Roman");
    EXPECT_EQ(fresh->m_listFont.m_nSize, 120);
    EXPECT_TRUE(fresh->m_listFont.m_bItalic);
    EXPECT_EQ(fresh->m_listFont.m_nRed, 255);

    // Eight keys: nothing changes. Two sections: the first alone counts and is rewritten.
    auto eight = kTimes;
    eight.pop_back();
    writeSettings({eight});
    EXPECT_EQ(open()->m_listFont.m_strFaceName, "Arial");
    auto bold = kTimes;
    bold[2].second = "1";
    // The incomplete section comes first. Bold staying 0 shows that the complete second one is not
    // used as a fallback.
    writeSettings({eight, bold});
    EXPECT_EQ(open()->m_listFont.m_bBold, 0);
    writeSettings({bold, eight});
    auto both = open();
    EXPECT_EQ(both->m_listFont.m_bBold, 1);
    // Changed so that the rewrite can be seen: the first section must come back with Bold=0, while
    // the second keeps its eight keys and is neither completed nor dropped.
    both->m_listFont.m_bBold = 0;
    ASSERT_TRUE(both->SaveListFontSettings());
    const auto rewritten = sections();
    ASSERT_EQ(rewritten.size(), 2u);
    EXPECT_EQ(rewritten[0].second.size(), 9u);
    EXPECT_EQ(rewritten[0].second[2], "Bold=0");
    EXPECT_EQ(rewritten[1].second.size(), 8u);
}

TEST_F(ListDisplay, ASettingsFileThatCannotBeWrittenIsReported)
{
    auto dlg = open();
    dlg->m_listFont.m_strFaceName = "Times New Roman";
    // Makes the save fail at its rename step. The fault is taken back right after the call, before
    // an ASSERT could leave the test with it still set.
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    EXPECT_FALSE(dlg->SaveListFontSettings());
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    ASSERT_EQ(ui().messages.size(), 1u);
    // Only the start is compared, the text and the file's path; whatever follows them is left
    // open.
    EXPECT_THAT(ui().messages[0].text, testing::StartsWith(text("ZT_DATEN_MANAGER", "Schrift_nicht_gespeichert") + "\n"
                                                           + sonstiges("Schrift_Vereinsdaten.ini")));
    EXPECT_EQ(ui().messages[0].caption, caption("Titel_Fehler"));
    // A new dialog still has the default, so the failed save left nothing behind that would be
    // loaded.
    EXPECT_EQ(open()->m_listFont.m_strFaceName, "Arial");
}

TEST_F(ListDisplay, TheWindowShowsTheStoredFontAndColour)
{
    // Must be written before OnInitDialog, after which the view is expected to have the font
    // already.
    writeSettings({kTimes});
    CDatenManagerDlg window;
    ASSERT_TRUE(window.OnInitDialog());
    const QFont font = window.ListView()->font();
    EXPECT_EQ(font.family(), QStringLiteral("Times New Roman"));
    // The stored size is in tenths: 120 gives 12 pixels.
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(window.ListView()->palette().color(QPalette::Text), QColor(255, 0, 0));
}

TEST_F(ListDisplay, TheRowTooltipListsEveryColumnInTwoTables)
{
    // The values sit on the edges of the rules: 31 characters is one too many for a tooltip cell,
    // 30 just fits, and the club name has an angle bracket that must not reach the markup.
    writeRecords("RURuvovUzudava_Vereine.xml", {{{"Vereinsname", "EC <Nord>"}, {"Internet", std::string(31, 'w')},
                                                {"eMail", std::string(30, 'm')}}});
    auto dlg = open();
    showClubs(*dlg);
    dlg->OnListHotTrack(0);
    const plat::ReportList& list = dlg->m_list;
    std::string left, right;
    // The 23 columns are split into 0 to 10 on the left and 11 to 22 on the right.
    for (int c = 0; c < 11; ++c)
        left += L::FormatTooltipRow(list.GetColumnCaption(c), list.GetItemText(0, c));
    for (int c = 11; c < 23; ++c)
        right += L::FormatTooltipRow(list.GetColumnCaption(c), list.GetItemText(0, c));
    // The expected rows come from FormatTooltipRow itself, so this checks the split and the frame
    // around them; the literal strings below check the row format and the shortening.
    EXPECT_EQ(dlg->BuildRowTooltip(), "<table><tr><td><font color=darkblue></font><table border=1>" + left +
                                          "</table></td><td><font color=darkblue></font><table border=1>" + right +
                                          "</table></td></tr></table>");
    // Only the opening bracket is replaced, by a question mark; the closing one stays.
    EXPECT_EQ(L::FormatTooltipRow("Verein", "EC <Nord>"),
              "<tr><td width=70 bgcolor=buttonface>Verein</td><td width=130 bgcolor=window>EC ?Nord></td></tr>");
    // 26 characters plus the four of " ..." make 30, the longest length that is left alone.
    EXPECT_EQ(L::ShortenTooltipValue(std::string(31, 'w')), std::string(26, 'w') + " ...");
    EXPECT_EQ(L::ShortenTooltipValue(std::string(30, 'm')), std::string(30, 'm'));
}

// Runs the button twice in one window, first cancelled and then with a choice, and checks the
// request, the file and the visible list.
TEST_F(ListDisplay, TheFontButtonStoresTheChoiceAndTheListShowsIt)
{
    CDatenManagerDlg window;
    ASSERT_TRUE(window.OnInitDialog());
    CDatenManagerLogic& dlg = window.Logic();
    EXPECT_EQ(window.ListView()->font().pixelSize(), 14);

    // Cancelled: nothing written, the dialog started from the stored font.
    dlg.OnListFont();
    // No answer was queued in fontAnswers, which counts as cancelling; the request is recorded all
    // the same.
    ASSERT_EQ(ui().fontRequests.size(), 1u);
    EXPECT_EQ(ui().fontRequests[0].face, "Arial");
    EXPECT_EQ(ui().fontRequests[0].sizeTenths, 140);
    EXPECT_FALSE(exists(kFontFile));

    plat::FontChoice times;
    times.face = "Times New Roman";
    times.sizeTenths = 120;
    times.italic = true;
    times.weight = 600; // semi-bold is not bold
    times.red = 255;
    ui().fontAnswers.push_back(times);
    // The window is not reopened, so the checks on its view below show that the choice reaches the
    // list at once.
    dlg.OnListFont();
    EXPECT_EQ(sections().at(0).second.size(), 9u);
    // Index 2 is the Bold line: a weight of 600 is stored as 0.
    EXPECT_EQ(sections().at(0).second[2], "Bold=0");
    const QFont font = window.ListView()->font();
    EXPECT_EQ(font.family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_TRUE(font.italic());
    EXPECT_FALSE(font.bold());
    EXPECT_EQ(window.ListView()->palette().color(QPalette::Text), QColor(255, 0, 0));
}
