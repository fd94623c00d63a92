/*
 * Gives each test a program folder of its own and drives what surrounds the program: modal
 * dialogs, further runs of the test program, file modes and the immutable flag. ProgramFolderTest
 * points process-wide settings (folders, injected faults, language) at a temporary folder in SetUp
 * and resets them in TearDown, so its file helpers belong between the two. setMode and
 * ImmutableFlag open an entry first, then check and change it through that one descriptor, so a
 * path that changes meanwhile cannot lead them elsewhere.
 */
#include "support/fixtures.h"

#include "core/language.h"
#include "platform/filewriter.h"
#include "platform/foldercopy.h"
#include "platform/paths.h"
#include "platform/qtlanguage.h"
#include "platform/settingsstore.h"
#include "platform/ui.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

std::vector<std::string> namesInFolder(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overloads report instead of throwing: a folder that cannot be opened gives no
    // names, and an error midway ends the loop with those read so far.
    for (std::filesystem::directory_iterator it(plat::fsPath(folder), ec), end; !ec && it != end; it.increment(ec))
        names.push_back(plat::fromFsPath(it->path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

bool answerRealDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& answer)
{
    // A dialog that is already open must not be taken for the one `open` is about to show.
    QWidget* before = QApplication::activeModalWidget();
    bool shownOnce = false;
    QTimer poll;
    // With interval 0 the timer fires whenever an event loop runs, which includes the nested loop
    // of a modal dialog while open() is still blocked in it.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown || shown == before || !shown->isVisible())
            return;
        // Stopped before answering: `answer` may run events itself, and the poll would then call
        // it a second time.
        poll.stop();
        shownOnce = true;
        answer(shown);
    });
    poll.start();
    open();
    return shownOnce;
}

void inspectRealDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& look)
{
    plat::setUiHandler(nullptr);
    answerRealDialog(open, [&look](QWidget* shown) {
        look(shown);
        if (auto* dialog = qobject_cast<QDialog*>(shown))
            dialog->reject();
        else
            shown->close();
    });
    plat::setUiHandler(&scriptedUi());
}

void expectGroupFramesClear(QWidget* dialog)
{
    dialog->show();
    QCoreApplication::sendPostedEvents(); // lay the dialog out
    int groups = 0;
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
        // Only direct children of the dialog are compared, because geometry() is relative to the
        // parent and positions match only among siblings.
        if (!group->isVisible() || group->parentWidget() != dialog)
            continue;
        ++groups;
        // Below the title and the frame line lies the group's contents area.
        const int contentsTop = group->y() + group->contentsRect().top();
        const QRect area = group->geometry();
        for (QWidget* control : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect r = control->geometry();
            if (qobject_cast<QGroupBox*>(control) || !control->isVisible() || !area.contains(r))
                continue;
            // With a group at y 40 whose contents begin 22 below, contentsTop is 62: a control at
            // 62 passes, one at 60 fails.
            EXPECT_GE(r.top(), contentsTop) << group->title().toStdString() << ": "
                                            << control->metaObject()->className() << " "
                                            << control->property("text").toString().toStdString();
        }
    }
    // Without this, a dialog that shows no group box would pass with nothing compared.
    EXPECT_GT(groups, 0);
}

QStringList buttonTexts(QWidget* dialog)
{
    QStringList texts;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->isVisible())
            texts << button->text().remove(QLatin1Char('&'));
    return texts;
}

std::unique_ptr<QProcess> startThisTestProgram(const std::string& name,
                                               const std::vector<std::pair<std::string, std::string>>& environment)
{
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // insert() replaces an inherited variable of the same name.
    for (const auto& [key, value] : environment)
        env.insert(QString::fromStdString(key), QString::fromStdString(value));
    program->setProcessEnvironment(env);
    program->setProcessChannelMode(QProcess::ForwardedChannels);
    program->setStandardInputFile(QProcess::nullDevice());
    program->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=") + QString::fromStdString(name)});
    if (!program->waitForStarted())
        return nullptr;
    // The caller must keep the pointer: QProcess kills a process still running when it is
    // destroyed.
    return program;
}

int runThisTestProgram(const std::string& name, const std::vector<std::pair<std::string, std::string>>& environment)
{
    const std::unique_ptr<QProcess> started = startThisTestProgram(name, environment);
    if (!started)
        return -1;
    QProcess& program = *started;
    // Events are handled meanwhile: the program may talk to this one.
    if (!QTest::qWaitFor([&program] { return program.state() == QProcess::NotRunning; }, 120000)) {
        // kill() only asks for the end; waiting afterwards lets the process be gone before its
        // QProcess is destroyed.
        program.kill();
        program.waitForFinished();
        return -1;
    }
    // exitCode() means something only after a normal exit, so a crash is mapped to -1.
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

const std::vector<std::string> kLongClubNames = {
    "ESC Tauernblick-Oberhollenstein Sektion Eisstock",
    "Eisstocksportverein Unterwaldbach-Hinterhollenstein-Sankt Margarethen im Lungau 1923",
    "SU Raiffeisenbank Oberhollenstein-Tauernblick Stockschuetzen Damen und Herren",
    "ESV-Tauernblick-Oberhollenstein-Unterwaldbach-Hinterhollenstein-Sankt-Margarethen",
    "ESC Tauernblick-Oberhollenstein Sektion Eisstock II",
    "Team 6",
};

std::string writerEnglishIn(std::string_view text)
{
    static const char* const phrases[] = {
        "cannot create", "cannot write", "cannot replace", "cannot flush", "cannot close", "cannot read",
        "cannot open", "temporary file", "would not read back", "not a regular file", "empty file name",
        "no file loaded", "no file name", "opened for reading only",
    };
    // The order of the table decides, not the order in the text: "no file name, cannot open" gives
    // "cannot open".
    for (const char* phrase : phrases)
        if (text.find(phrase) != std::string_view::npos)
            return phrase;
    return {};
}

std::string shippedFolder()
{
    return VELMORA_SHIPPED_DIR;
}

namespace {

// The thread's capabilities with CAP_DAC_OVERRIDE set or cleared in the
// effective set; false when the kernel refuses.
bool setFileOverride(bool on)
{
    // Pid 0 means the calling thread. Version 3 of the interface spreads the capability bits over
    // two 32-bit blocks; CAP_DAC_OVERRIDE is in the first.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned bit = 1u << CAP_DAC_OVERRIDE;
    // Only a permitted capability may become effective; asking for more would make capset fail.
    // Clearing touches the effective set alone, so the permitted bit remains and the right can be
    // taken back later.
    if (on)
        data[0].effective |= bit & data[0].permitted;
    else
        data[0].effective &= ~bit;
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

FileModesEnforced::FileModesEnforced()
{
    if (::geteuid() != 0) {
        m_active = true;
        return;
    }
    m_dropped = setFileOverride(false);
    m_active = m_dropped;
}

FileModesEnforced::~FileModesEnforced()
{
    // Rights are taken back only if this object dropped them; for an ordinary user nothing was
    // changed.
    if (m_dropped)
        setFileOverride(true);
}

namespace {

// Whether the entry open at `fd` lies in the temporary folder, wherever
// links among the folders of its path lead.
bool inTemporaryFolder(int fd)
{
    const std::string handle = "/proc/self/fd/" + std::to_string(fd);
    char real[PATH_MAX];
    // readlink() writes no terminating zero, so the text is built from the returned length.
    const ssize_t n = ::readlink(handle.c_str(), real, sizeof real - 1);
    // Both sides are free of links: /proc names the real path, canonicalPath() resolves the
    // folder's. The slash keeps a sibling such as "/tmpx" from matching "/tmp", and leaves out the
    // temporary folder itself.
    const QString temp = QDir(QDir::tempPath()).canonicalPath() + QLatin1Char('/');
    return n > 0 && QString::fromLocal8Bit(real, n).startsWith(temp);
}

} // namespace

ImmutableFlag::ImmutableFlag(const std::string& path)
{
    // O_NOFOLLOW makes a link in the last place fail to open, O_NONBLOCK keeps a FIFO from
    // blocking, and O_CLOEXEC keeps programs started meanwhile from inheriting the descriptor.
    const int fd = ::open(plat::fsPath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        ADD_FAILURE() << "cannot open " << path << ": " << std::strerror(errno);
        return;
    }
    if (!inTemporaryFolder(fd)) {
        ADD_FAILURE() << path << " lies outside the temporary folder: no flag is set on it";
        ::close(fd);
        return;
    }
    int flags = 0;
    // Not a test failure: the file system may know no such flags. m_fd stays -1, so active() is
    // false and the destructor does nothing.
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        ::close(fd);
        return;
    }
    // The flags are read, changed and written back, so that the entry's other flags survive.
    flags |= FS_IMMUTABLE_FL;
    if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) {
        ::close(fd);
        return;
    }
    // The descriptor stays open for the whole scope, and the destructor clears the flag through it
    // without looking up the path again.
    m_fd = fd;
    // The program decides at its start where it writes: a flag set stands
    // for a start with it.
    plat::decideWriteFolderAnew();
}

ImmutableFlag::~ImmutableFlag()
{
    if (m_fd < 0)
        return;
    int flags = 0;
    if (::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        if (::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) != 0)
            ADD_FAILURE() << "the immutable flag stays: " << std::strerror(errno);
    }
    ::close(m_fd);
    plat::decideWriteFolderAnew();
}

bool setMode(const std::string& path, unsigned mode)
{
    // The entry itself, not what a link in its place points to.
    const int fd = ::open(plat::fsPath(path).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        ADD_FAILURE() << "cannot set the mode of " << path << ": " << std::strerror(errno);
        return false;
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // O_PATH with O_NOFOLLOW opens a link itself instead of failing, so links must be turned away
    // here.
    if (::fstat(fd, &st) != 0 || S_ISLNK(st.st_mode)) {
        ADD_FAILURE() << path << " is a link: no mode is set through it";
        return false;
    }
    if (!inTemporaryFolder(fd)) {
        ADD_FAILURE() << path << " lies outside the temporary folder: its mode is not set";
        return false;
    }
    // fchmod() does not accept an O_PATH descriptor; the /proc name leads chmod() to the very
    // entry that was checked.
    const std::string handle = "/proc/self/fd/" + std::to_string(fd);
    if (::chmod(handle.c_str(), mode) != 0) {
        ADD_FAILURE() << "cannot set the mode of " << path << ": " << std::strerror(errno);
        return false;
    }
    return true;
}

void ProgramFolderTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_folder = plat::fromFsPath(std::filesystem::path(m_dir.path().toStdString()));
    plat::setProgramFolder(m_folder);
    plat::setSettingsFolder(plat::joinPath(m_folder, ".settings"));
    scriptedUi().reset();
    // These settings belong to the process, not to the fixture, so each test begins by clearing
    // them.
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    plat::setCopyFaultForTesting(0);
    lang::setChosenLanguage({});
}

void ProgramFolderTest::TearDown()
{
    plat::setQtLanguage({});
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    plat::setCopyFaultForTesting(0);
    plat::setDurabilityLogForTesting(nullptr);
    lang::setChosenLanguage({});
    // TearDown runs before the fixture is destroyed, so the paths are cleared before m_dir deletes
    // the folder they name.
    plat::setProgramFolder({});
    plat::setSettingsFolder({});
}

std::string ProgramFolderTest::path(std::string_view rel) const
{
    return plat::joinPath(m_folder, rel);
}

void ProgramFolderTest::copyShippedResources()
{
    namespace fs = std::filesystem;
    for (const char* sub : {"Sprachen", "Sonstiges", "Spielplan", "Startkarten"}) {
        const fs::path from = fs::path(shippedFolder()) / sub;
        if (!fs::exists(from))
            continue;
        fs::copy(from, plat::fsPath(path(sub)), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

void ProgramFolderTest::chooseLanguage(const std::string& name)
{
    writeFile("languageSys.dat", "[choosen]\r\nlanguage=" + name + "\r\n");
    // The file alone would not change the choice held for this run, so both are set.
    lang::setChosenLanguage(name);
}

void ProgramFolderTest::writeFile(std::string_view rel, std::string_view bytes)
{
    const std::string p = path(rel);
    plat::createFolders(plat::folderOf(p));
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(plat::writeFileAtomic(p, bytes).ok) << p;
}

std::string ProgramFolderTest::readFile(std::string_view rel) const
{
    // A missing file and an empty one both give an empty string; exists() tells them apart.
    return plat::readFile(path(rel)).value_or(std::string());
}

bool ProgramFolderTest::exists(std::string_view rel) const
{
    return plat::fileExists(path(rel)) || plat::folderExists(path(rel));
}

} // namespace testsupport
