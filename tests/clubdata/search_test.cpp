// Searching the club and member files, and the two search dialogs.
#include "clubdata_fixture.h"

#include "clubdata/clubfields.h"
#include "clubdata/searchdlgs.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace clubtest;
using L = CDatenManagerLogic;

namespace {

// Fixture for the searches that go through a dialog and its record files. The pure matching test
// below does without it, since that needs neither files nor windows.
class Search : public ClubDataTest {
protected:
    // Builds the expected "nothing found" message in three lines: message 72, the field's caption
    // with the typed text, message 73. For "Bezirk" and "Nord*" the middle line is that caption
    // followed by " = Nord*", so the star has to survive into the message.
    std::string nothingFound(const std::string& captionKey, const std::string& typed) const
    {
        return msg(72) + "\n" + text("SPALTEN_BESCHRIFTUNG", captionKey) + " = " + typed + "\n" + msg(73);
    }
};

} // namespace

TEST(SearchMatch, StarEndsThePrefixAndLetterCaseDoesNotCount)
{
    // Whatever follows the star is ignored: "ab*cd" accepts "abX" because "ab" is enough, and
    // "*cd" accepts "Abel" because nothing stands before the star. Without a star the whole value
    // must be equal, so the trailing blank in "Abel " prevents a match and an empty text matches
    // just an empty value.
    const struct {
        const char* value;
        const char* text;
        bool match;
    } cases[] = {
        {"Abel", "ab*", true},       {"ABT", "ab*", true},     {"Xab", "ab*", false},
        {"Xab", "*", true},          {"", "*", true},           {"abX", "ab*cd", true},
        {"Abel", "*cd", true},       {"Abel", "abel", true},    {"Abel ", "abel", false},
        {"", "", true},              {"x", "", false},          {"A*", "a*", true},
        // One Windows-1252 character at a time: "ß" stays one letter, "ä" meets "Ä".
        {"Wei\xDF", "WEI\xDF", true}, {"Wei\xDF", "WEISS", false}, {"\xE4rger", "\xC4R*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(L::SearchMatches(c.value, c.text), c.match) << c.value << " / " << c.text;
}

TEST_F(Search, AClubSearchListsTheMatchesInFileOrderAndLeavesTheListFlagClear)
{
    // "Xab" stands between the two hits and contains "ab" without starting with it, so a search
    // for the text anywhere in the name would list three rows.
    writeRecords("RURuvovUzudava_Vereine.xml",
                 {{{"Vereinsname", "Abel"}, {"Land", "Tirol"}},
                  {{"Vereinsname", "Xab"}, {"Land", "Tirol"}},
                  {{"Vereinsname", "ABT"}, {"Land", "Salzburg"}, {"Anrede", "Herr"}, {"Nachname", "Gruber"}}});
    auto dlg = open();
    showClubs(*dlg);
    dlg->SearchClubs(L::ClubSearchField::Vereinsname, "ab*");
    EXPECT_EQ(column(*dlg, 0), (std::vector<std::string>{"Abel", "ABT"}));
    // The rows are now just a part of the file, so they must not pass for the loaded club list.
    EXPECT_FALSE(dlg->m_clubListLoaded);
    EXPECT_TRUE(dlg->m_searchVereinsname);
    EXPECT_TRUE(ui().messages.empty());

    // By Land: the whole club row, the contact person in its columns.
    dlg->SearchClubs(L::ClubSearchField::Land, "salzburg");
    ASSERT_EQ(dlg->m_list.GetItemCount(), 1);
    // The club row is wider than the searched field: the contact's Anrede lands in column 5 and
    // the Nachname in column 7.
    EXPECT_EQ(dlg->m_list.GetItemText(0, 5), "Herr");
    EXPECT_EQ(dlg->m_list.GetItemText(0, 7), "Gruber");
    // A new search must clear the field flag of the one before, otherwise two fields would count
    // as searched at once.
    EXPECT_FALSE(dlg->m_searchVereinsname);

    // Nothing found: the text as typed, under the searched field's caption.
    dlg->SearchClubs(L::ClubSearchField::Bezirk, "Nord*");
    EXPECT_EQ(dlg->m_list.GetItemCount(), 0);
    // One message after three searches: the two that found rows stayed silent.
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, nothingFound("Bezirk", "Nord*"));
    EXPECT_EQ(ui().messages[0].caption, caption("Titel_Information"));
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

TEST_F(Search, AMemberSearchShowsTheStoredHonoursAndClearsTheMemberListFlag)
{
    const std::string honour = text("SPALTEN_BESCHRIFTUNG", "Ehrung_0");
    // Huber has both left and received an honour on 01.01.2000. That combination makes the full
    // list and the search show different text in the same cell.
    writeRecords("RURuvovUzudava_Mitglieder.xml",
                 {member("Huber", "Anna", "01.01.1970",
                         {{"Eintritt", "01.01.1990"}, {"Austritt", "01.01.2000"}, {honour, "01.01.2000"}}),
                  member("Hofer", "Max", "02.02.1980"), member("Maier", "Eva", "")});
    auto dlg = open();
    showMembers(*dlg);
    const int count = dlg->m_memberCount;
    // The honour columns begin at 20 with the officials' group, whose length depends on the
    // language. Adding that count gives the column where Ehrung_0 is shown.
    const int honourColumn = 20 + clubdata::HonourCount(dlg->m_language, clubdata::HonourGroup::Officials);
    // The full list shows nothing for a member who left ...
    EXPECT_EQ(dlg->m_list.GetItemText(0, honourColumn), "");
    // Puts the unmarked title back first, so that the later check proves the search itself adds no
    // mark.
    dlg->SetWindowText(dlg->PlainTitle());

    dlg->SearchMembers("h*");
    EXPECT_EQ(column(*dlg, 2), (std::vector<std::string>{"Huber", "Hofer"}));
    // ... a search shows what the file holds.
    EXPECT_EQ(dlg->m_list.GetItemText(0, honourColumn), "01.01.2000");
    EXPECT_EQ(dlg->m_list.GetItemText(1, honourColumn), "");
    EXPECT_FALSE(dlg->m_memberListLoaded);
    EXPECT_FALSE(dlg->IsTitleMarked());
    // The count still belongs to the full list, although the search left two rows.
    EXPECT_EQ(dlg->m_memberCount, count);

    dlg->SearchMembers("Nobody");
    EXPECT_EQ(dlg->m_list.GetItemCount(), 0);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, nothingFound("Nachname", "Nobody"));
    EXPECT_FALSE(dlg->m_memberListLoaded);
}

TEST_F(Search, TheClubSearchDialogTicksOneBoxAndSearchesByIt)
{
    writeRecords("RURuvovUzudava_Vereine.xml",
                 {{{"Vereinsname", "EC Nord"}, {"Bezirk", "Nord"}}, {{"Vereinsname", "EC Sued"}, {"Bezirk", "Sued"}}});
    auto dlg = open();
    showClubs(*dlg);
    CSearch search(*dlg);
    // Called by hand because the dialog is shown with show(); the boxes, the text field and the
    // window title are used only after it.
    search.OnInitDialog();
    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    EXPECT_EQ(search.windowTitle(), plat::toQString(text("VEREIN_SUCHEN", "DlgText_Verein")));

    // No box: the message, and nothing changes.
    search.m_text->setText("x");
    QTest::mouseClick(search.m_searchButton, Qt::LeftButton);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, msg(88) + "\n" + msg(89));
    // The refused search must leave the dialog behind it untouched: no search text taken over, and
    // the full list still flagged as loaded.
    EXPECT_EQ(dlg->m_searchText, "");
    EXPECT_TRUE(dlg->m_clubListLoaded);
    // Empties the message record, so the count at the end of the test starts from zero.
    ui().reset();

    // Ticking box 2 has to untick box 0, so at most one field is chosen.
    search.m_boxes[0]->click();
    search.m_boxes[2]->click();
    EXPECT_FALSE(search.m_boxes[0]->isChecked());
    EXPECT_TRUE(search.m_boxes[2]->isChecked());
    // No star here, so "nord" has to equal the whole field. It fits the Bezirk "Nord" but not the
    // name "EC Nord", which shows that the ticked box decided the field.
    search.m_text->setText("nord");
    QTest::mouseClick(search.m_searchButton, Qt::LeftButton);
    EXPECT_TRUE(dlg->m_searchBezirk);
    EXPECT_FALSE(dlg->m_searchVereinsname || dlg->m_searchNachname || dlg->m_searchLand || dlg->m_searchMember);
    EXPECT_EQ(column(*dlg, 0), std::vector<std::string>{"EC Nord"});

    // A second search replaces the first; the dialog is still there for it.
    search.m_text->setText("sued");
    // Return in the text field starts the search just as the button does.
    QTest::keyClick(search.m_text, Qt::Key_Return);
    EXPECT_EQ(column(*dlg, 0), std::vector<std::string>{"EC Sued"});

    // Clicking the ticked box unticks it.
    search.m_boxes[2]->click();
    EXPECT_FALSE(search.m_boxes[2]->isChecked());
    QTest::mouseClick(search.m_searchButton, Qt::LeftButton);
    // The single message comes from this last click without a ticked box; the two searches since
    // the reset added none.
    EXPECT_EQ(ui().messages.size(), 1u);
}

TEST_F(Search, TheMemberSearchDialogRunsAlsoWithAnEmptyText)
{
    writeRecords("RURuvovUzudava_Mitglieder.xml", {member("Huber", "Anna", ""), member("", "Ohne", "")});
    auto dlg = open();
    showMembers(*dlg);
    CSearchMitglied search(*dlg);
    search.OnInitDialog();
    // Nothing was typed, and an empty text matches just an empty surname. That lists "Ohne" and
    // leaves Huber out, instead of showing everybody or refusing to search.
    QTest::mouseClick(search.m_searchButton, Qt::LeftButton);
    EXPECT_EQ(column(*dlg, 3), std::vector<std::string>{"Ohne"});
    EXPECT_TRUE(dlg->m_searchMember && dlg->m_loadMembers);
    EXPECT_FALSE(dlg->m_memberListLoaded || dlg->m_clubListLoaded);
}
