// One event, one writer: the event a view shows is held, and another view or
// another copy of the program neither opens it nor writes over its file or
// into its folders, until the holder lets go of it or is gone.
#include "eventfile_support.h"

#include "eventfile/eventfiles.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"

#include <QProcess>
#include <QTest>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace eftest;
using eventfile::EventKind;

namespace {

constexpr const char* kHoldEnv = "VELMORA_TEST_HOLD_EVENT";
constexpr const char* kReadyEnv = "VELMORA_TEST_HOLD_READY";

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
