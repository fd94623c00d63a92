// One event, one writer: the event a view shows is held, and another view or
// another copy of the program neither opens it nor writes over its file or
// into its folders, until the holder lets go of it or is gone.
#include "eventfile_support.h"

#include "core/inifile.h"
#include "eventfile/eventfiles.h"
#include "eventfile/eventhold.h"
#include "eventfile/teamplayerfile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "support/refusedplace.h"
#include "support/scripted_ui.h"

#include <QProcess>
#include <QTest>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace eftest;
using eventfile::EventKind;

namespace {

constexpr const char* kHoldEnv = "VELMORA_TEST_HOLD_EVENT";
constexpr const char* kReadyEnv = "VELMORA_TEST_HOLD_READY";
// The folders' lock of kind "Liga" and date 12.10.2024.
const std::string kFoldersLock = "Durchg\xE4nge_Liga_12.10.2024.lock";

class EventHold : public EventFileTest {
protected:
    // A team event of kind "Liga" and date 12.10.2024 with two teams,
    // written at `rel` by a view that is gone again.
    void saveEvent(const std::string& rel, const std::string& kind = "Liga")
    {
        CGleitorViewData v;
        prepare(v, kind);
        v.m_eventFilePath = path(rel);
        plat::createFolders(plat::folderOf(path(rel)));
        ASSERT_TRUE(eventfile::OnFileSave(v));
    }
    void prepare(CGleitorViewData& v, const std::string& kind = "Liga")
    {
        setMode(v, EventKind::Team);
        v.m_Veranstaltungsart = kind;
        v.m_Datum = "12.10.2024";
        fillList(v, 11, {{"1", "1", "Verein 1"}, {"2", "2", "Verein 2"}});
    }
    // The one message: `held` is open in another copy, process `process`
    // of this user on this machine, since today.
    void expectHeldMessage(const std::string& held, long long process)
    {
        ASSERT_EQ(ui().messages.size(), 1u);
        const std::string& text = ui().messages[0].text;
        EXPECT_NE(text.find("in einer anderen Kopie des Programms"), std::string::npos) << text;
        EXPECT_NE(text.find("\n" + held + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Prozess " + std::to_string(process) + ","), std::string::npos) << text;
        char machine[256] = {};
        ::gethostname(machine, sizeof machine - 1);
        EXPECT_NE(text.find(std::string("auf dem Rechner ") + machine), std::string::npos) << text;
        EXPECT_NE(text.find("Benutzer "), std::string::npos) << text;
        const std::time_t now = std::time(nullptr);
        std::tm local {};
        ::localtime_r(&now, &local);
        char today[16];
        std::strftime(today, sizeof today, "%d.%m.%Y", &local);
        EXPECT_NE(text.find(std::string("seit ") + today), std::string::npos) << text;
        EXPECT_EQ(ui().messages[0].caption, "Warnung");
    }
};

} // namespace

TEST_F(EventHold, AnEventOpenInOneViewIsNotOpenedInAnother)
{
    saveEvent("ev/liga.dat");
    const std::string bytes = readFile("ev/liga.dat");
    auto holder = std::make_unique<CGleitorViewData>();
    holder->m_languageName = "deutsch";
    ASSERT_TRUE(eventfile::OpenEventFile(*holder, path("ev/liga.dat")));
    // The markers beside the event: its file's and its folders'.
    EXPECT_TRUE(exists("ev/liga.dat.lock"));
    EXPECT_TRUE(exists("ev/Durchg\xE4nge_Liga_12.10.2024.lock"));

    // The other view keeps the event it shows, with its own file.
    CGleitorViewData other;
    prepare(other, "Pokal");
    other.m_eventFilePath = path("ev/pokal.dat");
    const Cells shown = listCells(other);
    ui().reset();
    EXPECT_FALSE(eventfile::OpenEventFile(other, path("ev/liga.dat")));
    expectHeldMessage(path("ev/liga.dat"), ::getpid());
    EXPECT_EQ(other.m_eventFilePath, path("ev/pokal.dat"));
    EXPECT_EQ(other.m_Veranstaltungsart, "Pokal");
    EXPECT_EQ(listCells(other), shown);
    EXPECT_EQ(readFile("ev/liga.dat"), bytes);

    // Closed, the event opens at once; no marker is left behind.
    holder.reset();
    EXPECT_FALSE(exists("ev/liga.dat.lock"));
    EXPECT_FALSE(exists("ev/Durchg\xE4nge_Liga_12.10.2024.lock"));
    ui().reset();
    EXPECT_TRUE(eventfile::OpenEventFile(other, path("ev/liga.dat")));
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(other.m_Veranstaltungsart, "Liga");
}

TEST_F(EventHold, AnEventOpenedThroughALinkIsHeldAsTheFileItNames)
{
    saveEvent("ev/liga.dat");
    plat::createFolders(path("link"));
    std::filesystem::create_symlink(plat::fsPath(path("ev/liga.dat")), plat::fsPath(path("link/liga.dat")));
    const std::string bytes = readFile("ev/liga.dat");

    // Either way round: the file itself held, the link refused; the link
    // held, the file refused.
    for (const auto& [held, other] : {std::pair{"ev/liga.dat", "link/liga.dat"}, std::pair{"link/liga.dat", "ev/liga.dat"}}) {
        SCOPED_TRACE(held);
        auto holder = std::make_unique<CGleitorViewData>();
        holder->m_languageName = "deutsch";
        ASSERT_TRUE(eventfile::OpenEventFile(*holder, path(held)));
        CGleitorViewData second;
        second.m_languageName = "deutsch";
        ui().reset();
        EXPECT_FALSE(eventfile::OpenEventFile(second, path(other)));
        expectHeldMessage(path("ev/liga.dat"), ::getpid());
        EXPECT_EQ(readFile("ev/liga.dat"), bytes);
        holder.reset();
    }
}

TEST_F(EventHold, NothingIsWrittenOverAnEventAnotherViewHolds)
{
    saveEvent("ev/liga.dat");
    const std::string bytes = readFile("ev/liga.dat");
    CGleitorViewData holder;
    holder.m_languageName = "deutsch";
    ASSERT_TRUE(eventfile::OpenEventFile(holder, path("ev/liga.dat")));
    // An event without a file of the same date, saved under its default name.
    saveEvent("mannschaft-12.10.2024.dat");
    const std::string defaultBytes = readFile("mannschaft-12.10.2024.dat");
    CGleitorViewData defaultHolder;
    defaultHolder.m_languageName = "deutsch";
    ASSERT_TRUE(eventfile::OpenEventFile(defaultHolder, path("mannschaft-12.10.2024.dat")));

    struct Case {
        const char* what;
        std::string kind;
        std::function<bool(CGleitorViewData&)> write;
        std::string held; // what the message names
    };
    const std::vector<Case> cases = {
        {"Save As onto the file", "Pokal",
         [this](CGleitorViewData& v) {
             ui().fileAnswers = {path("ev/liga.dat")};
             return eventfile::SaveEventAs(v);
         },
         path("ev/liga.dat")},
        // Another name beside it, but the heat folders of its kind and date.
        {"Save As into its folders", "Liga",
         [this](CGleitorViewData& v) {
             ui().fileAnswers = {path("ev/liga2.dat")};
             return eventfile::SaveEventAs(v);
         },
         path("ev/Durchg\xE4nge_Liga_12.10.2024")},
        {"first Save under the default name", "Pokal",
         [this](CGleitorViewData& v) {
             ui().answers = {plat::IDOK};
             return eventfile::OnFileSave(v);
         },
         path("mannschaft-12.10.2024.dat")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGleitorViewData writer;
        prepare(writer, c.kind);
        ui().reset();
        EXPECT_FALSE(c.write(writer));
        ASSERT_FALSE(ui().messages.empty());
        ui().messages.erase(ui().messages.begin(), ui().messages.end() - 1); // the default name's question
        expectHeldMessage(c.held, ::getpid());
        EXPECT_TRUE(writer.m_eventFilePath.empty());
        EXPECT_FALSE(exists("ev/liga2.dat"));
    }
    EXPECT_EQ(readFile("ev/liga.dat"), bytes);
    EXPECT_EQ(readFile("mannschaft-12.10.2024.dat"), defaultBytes);
}

// The event's holder is another process, killed while it holds the event.
TEST_F(EventHold, AHolderThatIsKilledBlocksNothing)
{
    if (const QByteArray held = qgetenv(kHoldEnv); !held.isEmpty()) {
        CGleitorViewData holder;
        holder.m_languageName = "deutsch";
        ASSERT_TRUE(eventfile::OpenEventFile(holder, held.toStdString()));
        plat::writeFileAtomic(qgetenv(kReadyEnv).toStdString(), "");
        // Held until killed; a parent that never kills is not waited for long.
        EXPECT_FALSE(QTest::qWaitFor([] { return false; }, 60000));
        return;
    }
    saveEvent("ev/liga.dat");
    const std::unique_ptr<QProcess> child = testsupport::startThisTestProgram(
        "EventHold.AHolderThatIsKilledBlocksNothing", {{kHoldEnv, path("ev/liga.dat")}, {kReadyEnv, path("ready")}});
    ASSERT_TRUE(child);
    ASSERT_TRUE(QTest::qWaitFor([this] { return exists("ready"); }, 60000));

    CGleitorViewData view;
    view.m_languageName = "deutsch";
    EXPECT_FALSE(eventfile::OpenEventFile(view, path("ev/liga.dat")));
    expectHeldMessage(path("ev/liga.dat"), child->processId());
    EXPECT_TRUE(view.m_eventFilePath.empty());

    // Its lock file stays, saying who held it; the lock went with the process.
    ::kill(static_cast<pid_t>(child->processId()), SIGKILL);
    ASSERT_TRUE(child->waitForFinished());
    EXPECT_TRUE(exists("ev/liga.dat.lock"));
    ui().reset();
    EXPECT_TRUE(eventfile::OpenEventFile(view, path("ev/liga.dat")));
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(view.m_Veranstaltungsart, "Liga");
}

// Where no lock file can be made, the event opens as it always did.
TEST_F(EventHold, AFolderWithoutLocksRefusesNothing)
{
    saveEvent("ev/liga.dat");
    const testsupport::FileModesEnforced modes;
    if (!modes.active())
        GTEST_SKIP() << "file modes cannot be made to bind";
    ASSERT_TRUE(testsupport::setMode(path("ev"), 0555));
    CGleitorViewData first, second;
    first.m_languageName = second.m_languageName = "deutsch";
    EXPECT_TRUE(eventfile::OpenEventFile(first, path("ev/liga.dat")));
    EXPECT_TRUE(eventfile::OpenEventFile(second, path("ev/liga.dat")));
    EXPECT_TRUE(ui().messages.empty());
    testsupport::setMode(path("ev"), 0755);
}

// A new event, before it has a file, keeps its folders where its file will
// be saved: beside the program where this user may write there, else in the
// user's own folder. Its lock lies with them, from the competition data to
// the first save, and nothing of it in the program folder.
TEST_F(EventHold, ANewEventIsHeldWhereItsFileAndFoldersWillLie)
{
    for (const bool programWritable : {true, false}) {
        SCOPED_TRACE(programWritable ? "the program folder writable" : "the program folder not the user's");
        std::optional<testsupport::ProgramFolderRefused> refused;
        if (!programWritable)
            refused.emplace(folder());
        const std::string own = programWritable ? folder() : plat::settingsFolder();
        ASSERT_EQ(plat::writeFolder(), own);
        {
            CGleitorViewData view;
            prepare(view);
            // The competition data of the new event take its folders' lock.
            ASSERT_TRUE(eventfile::PrepareEventHold(view, "", "Liga", "12.10.2024"));
            eventfile::PreparedHold(view).Commit();
            EXPECT_TRUE(plat::fileExists(plat::joinPath(own, kFoldersLock)));

            // A team's players go into its player folder there.
            const std::string players = *TeamPlayerFile::FolderName("Liga", "12.10.2024");
            ASSERT_TRUE(plat::createFolders(plat::joinPath(own, players)));
            CIniTextFile file(4);
            ASSERT_TRUE(TeamPlayerFile::Open(file, "", players + "/Verein 1_1.dat", false, true));
            TeamPlayerFile::FillPlayers(file, 1, {"Anna"}, view.m_cipher);
            file.Save(false);
            EXPECT_FALSE(file.LastSaveFailed());
            EXPECT_TRUE(plat::fileExists(plat::joinPath(own, players + "/Verein 1_1.dat")));
            EXPECT_EQ(TeamPlayerFile::Read(view, "Verein 1", "1")[0], "Anna");

            // The first save under the default name: the file beside them,
            // held by its own lock and the one the event holds already.
            ui().reset();
            ui().answers = {plat::IDOK};
            ASSERT_TRUE(eventfile::OnFileSave(view));
            EXPECT_TRUE(plat::fileExists(plat::joinPath(own, "mannschaft-12.10.2024.dat")));
            EXPECT_TRUE(plat::fileExists(plat::joinPath(own, "mannschaft-12.10.2024.dat.lock")));
            EXPECT_TRUE(plat::fileExists(plat::joinPath(own, kFoldersLock)));
            if (!programWritable) {
                for (const std::string& name : testsupport::namesInFolder(folder()))
                    EXPECT_EQ(name.find(".lock"), std::string::npos) << name;
            }
        }
        // Let go with the view.
        EXPECT_FALSE(plat::fileExists(plat::joinPath(own, kFoldersLock)));
    }
}

// Two copies with a new team event of one kind and date, one program folder:
// the administrator's copy writes beside the program, a user's copy that may
// not write there writes in the user's own folder. Each holds its event where
// it keeps its folders, so the administrator's event blocks only copies that
// keep theirs beside the program too.
TEST_F(EventHold, NewEventsOfOneKindAndDateAreHeldWhereEachCopyKeepsItsFolders)
{
    CGleitorViewData admin;
    prepare(admin);
    ASSERT_TRUE(eventfile::PrepareEventHold(admin, "", "Liga", "12.10.2024"));
    eventfile::PreparedHold(admin).Commit();
    ASSERT_TRUE(exists(kFoldersLock));
    {
        CGleitorViewData beside;
        prepare(beside);
        ui().reset();
        EXPECT_FALSE(eventfile::PrepareEventHold(beside, "", "Liga", "12.10.2024"));
        expectHeldMessage(path("Durchg\xE4nge_Liga_12.10.2024"), ::getpid());
    }

    const testsupport::ProgramFolderRefused refused(folder());
    const std::string own = plat::settingsFolder();
    CGleitorViewData user;
    prepare(user);
    ui().reset();
    EXPECT_TRUE(eventfile::PrepareEventHold(user, "", "Liga", "12.10.2024"));
    eventfile::PreparedHold(user).Commit();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(plat::fileExists(plat::joinPath(own, kFoldersLock)));
    // The user's lock holds there: the user's next copy is told.
    CGleitorViewData next;
    prepare(next);
    ui().reset();
    EXPECT_FALSE(eventfile::PrepareEventHold(next, "", "Liga", "12.10.2024"));
    expectHeldMessage(plat::joinPath(own, "Durchg\xE4nge_Liga_12.10.2024"), ::getpid());
}
