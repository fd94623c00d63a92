// The folders of a change: a put-back leaves each folder's place as it was
// before the command, wherever the program ended, and a note that names a
// place it may not reach puts nothing back.
#include "eventfile/changenote.h"
#include "platform/foldercopy.h"
#include "platform/paths.h"

#include "support/fixtures.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ChangeFolders : public testsupport::ProgramFolderTest {
protected:
    // Every entry below "ev": files with their bytes, folders as "<folder>".
    std::map<std::string, std::string> tree() const
    {
        // Keyed by relative path, so the order in which the disk lists entries does not matter.
        // The note and its copies lie below "ev" too, so comparing two trees also shows whether
        // any of them was left over or lost.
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
    // Two starting states by three stops make six rounds. With no folder standing there, putting
    // back means that "ev/H" must be gone again, not merely emptied.
    for (const bool stood : {true, false}) {
        for (const Stop stop : {Stop::AfterTheNote, Stop::AfterTheNewFolder, Stop::AfterTheEventFile}) {
            SCOPED_TRACE(std::string(stood ? "a folder stood there" : "no folder there") + ", stop "
                         + std::to_string(static_cast<int>(stop)));
            fs::remove_all(plat::fsPath(path("ev")));
            writeFile("ev/liga.dat", "former event");
            if (stood)
                writeFile("ev/H/heat.dat", "former heat");
            // Taken before Begin writes its note, so the comparison at the end demands that the
            // note and the kept folder's copy have gone as well.
            const auto before = tree();
            {
                changenote::Change change;
                ASSERT_TRUE(change.Begin(path("ev/liga.dat"), "Speichern_unter", {path("ev/liga.dat")}).ok);
                ASSERT_TRUE(change.KeepFolder(path("ev/H")).ok);
                // KeepFolder takes the standing folder out of its place rather than copying it, so
                // the command writes its new files into a place that is free.
                EXPECT_FALSE(exists("ev/H"));
                if (stop != Stop::AfterTheNote)
                    writeFile("ev/H/heat.dat", "new heat");
                if (stop == Stop::AfterTheEventFile)
                    writeFile("ev/liga.dat", "new event");
                // Ended here: neither finished nor put back.
            }
            // The change has gone out of scope without Finish, which leaves its note on disk. That
            // note is what PutBackLeft works from, as it would in a later run of the program.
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
    // The whole tree is compared, so a note or a copy still lying beside the event file would fail
    // here. The change is still in scope, so it is Finish itself that clears them and not the
    // destructor.
    EXPECT_EQ(tree(), (std::map<std::string, std::string>{
                          {"H", "<folder>"}, {"H/heat.dat", "new heat"}, {"liga.dat", "new event"}}));
    EXPECT_FALSE(changenote::PutBackLeft(path("ev/liga.dat")).has_value());
}

// A folder renamed, then a file in it: each stop of the command put back
// to the names before it, and a finished one keeps the new names.
TEST_F(ChangeFolders, MovesArePutBackHomeWhereverTheCommandStoppedAndKeptOnceFinished)
{
    // The order counts: the second move names its file by the folder's new name, a path that
    // exists only once the first move is made.
    const std::vector<changenote::Change::Move> moves = {{path("ev/A"), path("ev/B")},
                                                         {path("ev/B/x.dat"), path("ev/B/y.dat")}};
    // With two moves, made runs from 0 to 3. Rounds 0 to 2 stop after that many moves, and round 3
    // makes both and then finishes.
    for (size_t made = 0; made <= moves.size() + 1; ++made) {
        SCOPED_TRACE("moves made: " + std::to_string(made));
        fs::remove_all(plat::fsPath(path("ev")));
        writeFile("ev/liga.dat", "former event");
        writeFile("ev/A/x.dat", "heat");
        writeFile("ev/A/other.dat", "record");
        const auto before = tree();
        const bool finished = made > moves.size();
        {
            changenote::Change change;
            ASSERT_TRUE(change.Begin(path("ev/liga.dat"), "Wettkampfdaten").ok);
            // All moves are noted before the first one is made, so a stop between them leaves a
            // note that also names moves that never happened. Putting back has to cope with both:
            // with one move made, "B" goes back to "A" while "x.dat" still has its old name.
            ASSERT_TRUE(change.KeepMoves(moves).ok);
            // Round 3 is held to the two moves there are; its extra step is Finish.
            for (size_t i = 0; i < std::min(made, moves.size()); ++i)
                ASSERT_TRUE(plat::movePath(moves[i].first, moves[i].second));
            if (finished) {
                writeFile("ev/liga.dat", "new event");
                ASSERT_TRUE(change.Finish().ok);
            }
        }
        const std::optional<changenote::Left> left = changenote::PutBackLeft(path("ev/liga.dat"));
        if (finished) {
            EXPECT_FALSE(left.has_value());
            // "other.dat" has no move of its own and arrives in "B" with its folder.
            EXPECT_EQ(tree(), (std::map<std::string, std::string>{{"B", "<folder>"},
                                                                  {"B/y.dat", "heat"},
                                                                  {"B/other.dat", "record"},
                                                                  {"liga.dat", "new event"}}));
            continue;
        }
        ASSERT_TRUE(left.has_value());
        EXPECT_FALSE(left->damaged);
        EXPECT_TRUE(left->failures.empty());
        EXPECT_EQ(left->command, "Wettkampfdaten");
        EXPECT_EQ(tree(), before);
    }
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
        {"moved outside the event's folder", "Datei1=H\r\nKopie1=../H\r\nOrdner1=1\r\nVerschoben1=1\r\n"},
        {"a file's place marked moved", "Datei1=H\r\nKopie1=H2\r\nVerschoben1=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only "ev" is cleared between rounds. The "H" beside it stays and is written afresh
        // below.
        fs::remove_all(plat::fsPath(path("ev")));
        writeFile("ev/liga.dat", "event");
        writeFile("ev/H/heat.dat", "heat");
        // "H2" and the outer "H" really exist and hold bytes of their own, so a put-back that
        // followed one of these entries would find something to move or overwrite, and the checks
        // below would show it.
        writeFile("ev/H2/heat.dat", "other heat");
        writeFile("H/heat.dat", "beside the event's folder");
        // The note is written by hand with a single entry, its number 1 matching "Dateien=1"; only
        // the entry's lines differ from case to case.
        writeFile("ev/liga.dat.Aenderung",
                  std::string("[Aenderung]\r\nBefehl=Speichern_unter\r\nZeilen=0\r\nDateien=1\r\n") + c.entry);
        const auto before = tree();
        const std::optional<changenote::Left> left = changenote::PutBackLeft(path("ev/liga.dat"));
        ASSERT_TRUE(left.has_value());
        EXPECT_TRUE(left->damaged);
        EXPECT_EQ(tree(), before);
        // tree() sees nothing outside "ev", so the folder beside it needs a check of its own.
        EXPECT_EQ(readFile("H/heat.dat"), "beside the event's folder");
    }
}

TEST_F(ChangeFolders, ANoteCutShortPutsNothingBack)
{
    // A change of twelve files, the last one's copy "<note>.12": a note cut
    // at any line's end, or anywhere in its last line (where ".Aenderung.12"
    // cut to ".Aenderung.1" names the event file's copy), puts nothing back
    // and stays.
    fs::remove_all(plat::fsPath(path("ev")));
    writeFile("ev/liga.dat", "former event");
    std::vector<std::string> heats;
    // Eleven heats and the event file itself make the twelve files, enough for a copy number of
    // two digits.
    for (int i = 1; i <= 11; ++i) {
        heats.push_back(path("ev/H/heat" + std::to_string(i) + ".dat"));
        writeFile("ev/H/heat" + std::to_string(i) + ".dat", "former heat " + std::to_string(i));
    }
    {
        changenote::Change change;
        ASSERT_TRUE(change.Begin(path("ev/liga.dat"), "Speichern_unter", {"Team 1"}, heats).ok);
        for (int i = 1; i <= 11; ++i)
            writeFile("ev/H/heat" + std::to_string(i) + ".dat", "new heat " + std::to_string(i));
        writeFile("ev/liga.dat", "new event");
    }
    const std::string note = readFile("ev/liga.dat.Aenderung");
    // The cuts below rely on this ending: the last line names copy 12 and closes with ";" before
    // its line end.
    ASSERT_TRUE(note.ends_with("\r\nKopie12=liga.dat.Aenderung.12;\r\n")) << note;
    const auto after = tree();
    std::vector<size_t> cuts;
    // Each cut falls just behind a line feed, so whole lines remain. The last line feed is left
    // out, as cutting there would give the complete note.
    for (size_t at = note.find('\n'); at + 1 < note.size(); at = note.find('\n', at + 1))
        cuts.push_back(at + 1);
    // The search starts before the final line feed and so finds the start of the last line. The
    // longest cut keeps the ";" and loses only the CR LF, and even that note must count as
    // damaged.
    for (size_t at = note.rfind('\n', note.size() - 2) + 1; at + 1 < note.size(); ++at)
        cuts.push_back(at);
    for (const size_t cut : cuts) {
        SCOPED_TRACE(note.substr(0, cut));
        // Each round rebuilds the folder from the snapshot with only the note shortened, so no cut
        // sees what an earlier one did. Folders are skipped because they come back with the files
        // in them.
        fs::remove_all(plat::fsPath(path("ev")));
        for (const auto& [rel, bytes] : after)
            if (bytes != "<folder>")
                writeFile("ev/" + rel, rel == "liga.dat.Aenderung" ? note.substr(0, cut) : bytes);
        // Taken anew because the note is now shorter than in the first snapshot; the comparison
        // then shows that the cut note itself stays too.
        const auto cutAfter = tree();
        const std::optional<changenote::Left> left = changenote::PutBackLeft(path("ev/liga.dat"));
        ASSERT_TRUE(left.has_value());
        EXPECT_TRUE(left->damaged);
        EXPECT_EQ(tree(), cutAfter);
    }
}
