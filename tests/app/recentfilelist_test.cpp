// The recent-file names as the File menu shows them.
#include "app/recentfilelist.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

class RecentFileNames : public testsupport::ProgramFolderTest {};

TEST_F(RecentFileNames, LongPathsGiveWayFromTheLeft)
{
    CRecentFileList empty("Software\\Test\\Recent File List", "File%d", 4, 30);
    EXPECT_EQ(empty.GetDisplayName(0), "");
    struct Case {
        const char* path;
        const char* shown;
    };
    const Case cases[] = {
        {"/home/verein/a.dat", "&1 /home/verein/a.dat"},
        {"/home/verein/turniere/2024/mannschaft.dat", "&1 /.../2024/mannschaft.dat"},
        {"/home/verein/turniere/eine_sehr_lange_veranstaltung.dat", "&1 eine_sehr_lange_veranstaltung.dat"},
        {"C:\\Turniere\\Verein\\Jahr\\Finale.dat", "&1 C:\\...\\Verein\\Jahr\\Finale.dat"},
        {"/home/Schuster & Co/x.dat", "&1 /home/Schuster && Co/x.dat"},
    };
    for (const Case& c : cases) {
        CRecentFileList one("Software\\Test\\Recent File List", "File%d", 4, 30);
        one.Add(c.path);
        EXPECT_EQ(one.GetDisplayName(0), c.shown) << c.path;
    }
}
