// The note of a status change under way, as the earlier program wrote it and
// reads it: every value ended by ";", so that one of its own survives.
#include "results/statusnote.h"

#include "support/fixtures.h"

namespace {

class StatusNote : public testsupport::ProgramFolderTest {};

} // namespace

TEST_F(StatusNote, EveryValueIsEndedAndReadsBackWhole)
{
    const std::string digest(64, 'a');
    const statusnote::Note note{"Liga;Nord.dat", "7", "Entschuldigt", digest};
    ASSERT_TRUE(statusnote::Write(path("note.ini"), note).ok);
    EXPECT_EQ(readFile("note.ini"), "[Statusaenderung]\r\nVeranstaltung=Liga;Nord.dat;\r\nStartnummer=7;\r\n"
                                    "Status=Entschuldigt;\r\nPruefsumme_Veranstaltung=" + digest + ";\r\n");
    const std::optional<statusnote::Note> read = statusnote::Read(path("note.ini"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->eventName, note.eventName);
    EXPECT_EQ(read->startNumber, note.startNumber);
    EXPECT_EQ(read->statusKey, note.statusKey);
    EXPECT_EQ(read->eventDigest, note.eventDigest);
}
