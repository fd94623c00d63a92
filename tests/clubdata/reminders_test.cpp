// After every full member load, boxes name the honours that fall due this month.
#include "clubdata_fixture.h"

using namespace clubtest;

namespace {

// Feeds a member file to a freshly opened manager whose clock stands at 20 March 2024, then checks
// the recorded message boxes in their order. The boxes for due honours come first and msg(75)
// closes the load. One test varies a single official's title and starting date, the other checks
// how boxes and their blocks are ordered.
class Reminders : public ClubDataTest {
protected:
    // The boxes of a member load in March 2024.
    std::vector<testsupport::RecordedMessage> loadInMarch2024(const std::vector<Record>& members)
    {
        writeRecords("RURuvovUzudava_Mitglieder.xml", members);
        auto dlg = open();
        // The clock must be set before the tree entry is chosen, because that choice loads the
        // members and the reminders are worked out during the load.
        dlg->m_clock = [] { return QDate(2024, 3, 20); };
        tree(*dlg, "Mitglieder", "Mitgliederliste");
        return ui().messages;
    }
    std::string officialsLine(const std::string& line) const
    {
        return text("SPALTEN_BESCHRIFTUNG", "Text_Funktionaers_Ehrungen") + "\n\n" +
               text("SPALTEN_BESCHRIFTUNG", "Funktionaers_Ehrung_0") + ":\n" + line + "\n";
    }
};

} // namespace

TEST_F(Reminders, AnOfficialsHonourDueThisMonthIsNamedWithTheMember)
{
    // Month and year must both match: 15.03.2013 gives 15.03.2023, right month but wrong year. An
    // empty title keeps its separating space, hence the two spaces in "Herr  Maier".
    const struct {
        const char* titel;
        const char* since; // the honour falls due ten years later
        std::string line;  // "" when nothing is due
    } cases[] = {
        {"Dr.", "15.03.2014", "15.03.2024 - Herr Dr. Maier Hans"},
        {"", "15.03.2014", "15.03.2024 - Herr  Maier Hans"},
        {"Dr.", "15.03.2013", ""}, // due a year ago
        {"Dr.", "15.04.2014", ""}, // due next month
    };
    for (const auto& c : cases) {
        const auto boxes = loadInMarch2024(
            {member("Maier", "Hans", "", {{"Titel", c.titel}, {"Ausschussmitglied", c.since}})});
        // The closing msg(75) box is taken off, so this counts honour boxes alone.
        const std::size_t loaded = boxes.size() - 1;
        EXPECT_EQ(boxes.back().text, msg(75)) << c.since;
        if (c.line.empty()) {
            EXPECT_EQ(loaded, 0u) << c.since;
            continue;
        }
        ASSERT_EQ(loaded, 1u) << c.since;
        EXPECT_EQ(boxes[0].caption, text("SPALTEN_BESCHRIFTUNG", "MsgBox_Funktionaers_Ehrungen"));
        EXPECT_EQ(boxes[0].text, officialsLine(c.line));
    }
}

TEST_F(Reminders, EachGroupHasItsBoxWithABlockPerHonourInTheirOrder)
{
    // Alt turns 60 and Jung 50. Alt stands first in the file, yet Jung's block leads, since blocks
    // follow the honour's number.
    const auto boxes = loadInMarch2024({
        member("Alt", "Anna", "10.03.1964", {{"Ausschussmitglied", "02.03.2014"}}),
        member("Jung", "Jan", "11.03.1974"),
    });
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].caption, text("SPALTEN_BESCHRIFTUNG", "MsgBox_Funktionaers_Ehrungen"));
    EXPECT_EQ(boxes[1].caption, text("SPALTEN_BESCHRIFTUNG", "MsgBox_Jubilaeum"));
    EXPECT_EQ(boxes[1].text, text("SPALTEN_BESCHRIFTUNG", "Text_Jubilaeum") + "\n\n" +
                                 text("SPALTEN_BESCHRIFTUNG", "Jubilaeum_0") + ":\n11.03.2024 - Herr  Jung Jan\n\n" +
                                 text("SPALTEN_BESCHRIFTUNG", "Jubilaeum_1") + ":\n10.03.2024 - Herr  Alt Anna\n");
    EXPECT_EQ(boxes[2].text, msg(75));
}
