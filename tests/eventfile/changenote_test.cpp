// The folders of a change: a put-back leaves each folder's place as it was
// before the command, wherever the program ended, and a note that names a
// place it may not reach puts nothing back.
#include "eventfile/changenote.h"
#include "platform/paths.h"

#include "support/fixtures.h"

#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

class ChangeFolders : public testsupport::ProgramFolderTest {
protected:
    // Every entry below "ev": files with their bytes, folders as "<folder>".
    std::map<std::string, std::string> tree() const
    {
        std::map<std::string, std::string> out;
        const fs::path root = plat::fsPath(path("ev"));
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            const std::string rel = plat::fromFsPath(fs::relative(e.path(), root));
            out[rel] = e.is_directory() ? "<folder>" : readFile("ev/" + rel);
        }
        return out;
    }
};

} // namespace

TEST_F(ChangeFolders, APutBackLeavesEachFolderPlaceAsBeforeWhereverTheCommandStopped)
{
    enum class Stop { AfterTheNote, AfterTheNewFolder, AfterTheEventFile };
    for (const bool stood : {true, false}) {
        for (const Stop stop : {Stop::AfterTheNote, Stop::AfterTheNewFolder, Stop::AfterTheEventFile}) {
            SCOPED_TRACE(std::string(stood ? "a folder stood there" : "no folder there") + ", stop "
                         + std::to_string(static_cast<int>(stop)));
            fs::remove_all(plat::fsPath(path("ev")));
            writeFile("ev/liga.dat", "former event");
            if (stood)
                writeFile("ev/H/heat.dat", "former heat");
            const auto before = tree();
            {
                changenote::Change change;
                ASSERT_TRUE(change.Begin(path("ev/liga.dat"), "Speichern_unter", {path("ev/liga.dat")}).ok);
                ASSERT_TRUE(change.KeepFolder(path("ev/H")).ok);
                EXPECT_FALSE(exists("ev/H"));
                if (stop != Stop::AfterTheNote)
                    writeFile("ev/H/heat.dat", "new heat");
                if (stop == Stop::AfterTheEventFile)
                    writeFile("ev/liga.dat", "new event");
                // Ended here: neither finished nor put back.
            }
            const std::optional<changenote::Left> left = changenote::PutBackLeft(path("ev/liga.dat"));
            ASSERT_TRUE(left.has_value());
            EXPECT_FALSE(left->damaged);
            EXPECT_TRUE(left->failures.empty());
            EXPECT_EQ(left->command, "Speichern_unter");
            EXPECT_EQ(tree(), before);
        }
    }
}

TEST_F(ChangeFolders, AFinishedChangeKeepsTheNewFoldersAndLeavesNoCopy)
{
    writeFile("ev/liga.dat", "former event");
    writeFile("ev/H/heat.dat", "former heat");
    changenote::Change change;
    ASSERT_TRUE(change.Begin(path("ev/liga.dat"), "Speichern_unter").ok);
    ASSERT_TRUE(change.KeepFolder(path("ev/H")).ok);
    writeFile("ev/H/heat.dat", "new heat");
    writeFile("ev/liga.dat", "new event");
    ASSERT_TRUE(change.Finish().ok);
    EXPECT_EQ(tree(), (std::map<std::string, std::string>{
                          {"H", "<folder>"}, {"H/heat.dat", "new heat"}, {"liga.dat", "new event"}}));
    EXPECT_FALSE(changenote::PutBackLeft(path("ev/liga.dat")).has_value());
}

TEST_F(ChangeFolders, ANoteNamingAPlaceItMayNotReachPutsNothingBack)
{
    const struct {
        const char* name;
        const char* entry;
    } cases[] = {
        {"not a folder's mark", "Datei1=liga.dat\r\nKopie1=\r\nOrdner1=2\r\n"},
        {"outside the event's folder", "Datei1=../H\r\nKopie1=\r\nOrdner1=1\r\n"},
        {"a copy that is no copy of the note", "Datei1=H\r\nKopie1=H2\r\nOrdner1=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(plat::fsPath(path("ev")));
        writeFile("ev/liga.dat", "event");
        writeFile("ev/H/heat.dat", "heat");
        writeFile("ev/H2/heat.dat", "other heat");
        writeFile("H/heat.dat", "beside the event's folder");
        writeFile("ev/liga.dat.Aenderung",
                  std::string("[Aenderung]\r\nBefehl=Speichern_unter\r\nZeilen=0\r\nDateien=1\r\n") + c.entry);
        const auto before = tree();
        const std::optional<changenote::Left> left = changenote::PutBackLeft(path("ev/liga.dat"));
        ASSERT_TRUE(left.has_value());
        EXPECT_TRUE(left->damaged);
        EXPECT_EQ(tree(), before);
        EXPECT_EQ(readFile("H/heat.dat"), "beside the event's folder");
    }
}
