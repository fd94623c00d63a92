// A settings store that is no regular file: a folder, a link to a device, a
// named pipe. The program neither waits on it nor writes over it; it starts
// with its defaults and says so once.
#include "robust_fixture.h"

#include "app/gleitorapp.h"
#include "app/sprachendlg.h"
#include "core/language.h"
#include "platform/filelimits.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <sys/stat.h>

using namespace robusttest;

namespace {

class SpecialFiles : public RobustTest {
protected:
    void SetUp() override
    {
        RobustTest::SetUp();
        plat::takeRefusedFiles();
        plat::createFolders(plat::settingsFolder());
    }
    static std::string storePath() { return plat::joinPath(plat::settingsFolder(), "HKEY_CURRENT_USER.ini"); }
    static std::filesystem::file_type typeOf(const std::string& path)
    {
        return std::filesystem::symlink_status(plat::fsPath(path)).type();
    }
};

// Set in the program started by the test below: it runs the start-up.
constexpr const char* kPipeStart = "VELMORA_TEST_PIPE_STORE";

} // namespace

TEST_F(SpecialFiles, AStoreThatIsNoFileIsNeitherReadNorWrittenOver)
{
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& p) { plat::createFolders(p); }},
        {"a link to a device",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/null", plat::fsPath(p)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A store of its own: each is told once.
        plat::setSettingsFolder(this->path(std::string("settings-") + c.name));
        plat::createFolders(plat::settingsFolder());
        const std::string path = storePath();
        c.make(path);
        const auto type = typeOf(path);
        EXPECT_FALSE(plat::SettingsStore::canRead(plat::RegRoot::CurrentUser));
        EXPECT_FALSE(plat::SettingsStore::readString(plat::RegRoot::CurrentUser, plat::kProfileKey, "x"));
        EXPECT_FALSE(plat::SettingsStore::writeString(plat::RegRoot::CurrentUser, plat::kProfileKey, "x", "y"));
        EXPECT_FALSE(plat::SettingsStore::writeValues(plat::RegRoot::CurrentUser, plat::kProfileKey, {{"x", "y"}}));
        EXPECT_EQ(typeOf(path), type);
        const std::vector<plat::RefusedFile> refused = plat::takeRefusedFiles();
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].reason, plat::RefusedFile::Reason::NotRegular);
        EXPECT_EQ(refused[0].path, path);
        std::filesystem::remove(plat::fsPath(path));
    }
}

// The start-up read the recent files from a named pipe and waited for a
// writer for good, before any window. Run in a program of its own, which
// would not end.
TEST_F(SpecialFiles, TheProgramStartsOverAStoreThatIsANamedPipe)
{
    if (qgetenv(kPipeStart).isEmpty()) {
        EXPECT_EQ(testsupport::runThisTestProgram("SpecialFiles.TheProgramStartsOverAStoreThatIsANamedPipe",
                                                  {{kPipeStart, "1"}}),
                  0);
        return;
    }
    ASSERT_EQ(::mkfifo(plat::fsPath(storePath()).c_str(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    {
        CGleitorApp app;
        app.SetChooserRunner([](CSprachenDlg& dlg) {
            dlg.ClickRow(0);
            dlg.OnOK();
            return dlg.result();
        });
        ASSERT_TRUE(app.InitInstance());
        EXPECT_LT(timer.elapsed(), 10000);
        QCoreApplication::processEvents();
        // Said once, when the window stands: which store, and what follows.
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_NE(ui().messages[0].text.find("Voreinstellungen"), std::string::npos);
        EXPECT_NE(ui().messages[0].text.find(storePath()), std::string::npos);
        app.AddToRecentFileList(prog(kEventFile));
    }
    EXPECT_EQ(typeOf(storePath()), std::filesystem::file_type::fifo);
}
