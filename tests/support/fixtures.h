#pragma once
// A temporary program folder per test, with the settings store beside it, so
// that tests never touch the user's home or the current directory.

#include "support/scripted_ui.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QProcess;
class QWidget;

namespace testsupport {

// Runs `open` and hands the first modal dialog it shows to `answer` as soon
// as it shows; `answer` ends it. False when none showed.
bool answerRealDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& answer);
// Runs `open`, which asks a message box or file dialog through Qt's own
// handler (not the script), and hands that dialog to `look` as soon as it
// shows; then closes it as Escape would. The script answers again afterwards.
void inspectRealDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& look);
// The texts of a dialog's shown push buttons, in their order, without "&".
QStringList buttonTexts(QWidget* dialog);
// Every shown control of `dialog` that stands inside one of its group boxes
// begins in the group's contents area, below its title and frame line (the
// line runs through none of them).
void expectGroupFramesClear(QWidget* dialog);

// Runs this test program once more, as a program of its own, with only the
// test `name` ("Suite.Test") and with `environment` set on top of this one:
// its exit code, or -1 when it crashed or had not ended after two minutes.
// Events are handled while it runs. For what shows only when a program
// ends, or only in a program's start-up.
int runThisTestProgram(const std::string& name, const std::vector<std::pair<std::string, std::string>>& environment);
// The same program started and left running: it ends on its own, or when the
// returned process is killed or destroyed. Null when it could not start.
std::unique_ptr<QProcess> startThisTestProgram(const std::string& name,
                                               const std::vector<std::pair<std::string, std::string>>& environment);

// The names in `folder` (Windows-1252), sorted; none when it cannot be read.
std::vector<std::string> namesInFolder(const std::string& folder);

// Club and team names as long as the entry fields take (they set no
// limit): a club with its section, names of eighty characters and more, one
// without a blank to break at, and a short one.
extern const std::vector<std::string> kLongClubNames;
// A person's name with titles, as long as the entry fields take. Inline, so
// that it is set before the tables of names that tests build from it.
inline const std::string kLongPersonName = "Dipl.-Ing. Maximilian-Alexander Albrecht-Schumacher-Oberhollenstein";

// The first of the English phrases the file writer once put into messages
// ("cannot replace …", "cannot create a temporary file in …") that `text`
// holds; empty when it holds none. A German message must hold none.
std::string writerEnglishIn(std::string_view text);

// The data files as the build makes them; the program folder of `make run`
// gets copies, and what the program writes there never reaches a test.
std::string shippedFolder();

// For its scope, file modes bind this thread even when it runs as root, whose
// rights would otherwise open a 0444 file for writing. Ordinary users need
// nothing dropped.
class FileModesEnforced {
public:
    FileModesEnforced();
    ~FileModesEnforced();
    FileModesEnforced(const FileModesEnforced&) = delete;
    FileModesEnforced& operator=(const FileModesEnforced&) = delete;
    // False when the rights could not be dropped (the test then skips).
    bool active() const { return m_active; }

private:
    bool m_active = false;
    bool m_dropped = false;
};

// Sets the mode of the file or folder `path` (Windows-1252) the way every
// test does, also as root: never through a link. A link in its place, or a
// place outside the temporary folder, is refused and fails the test, so a
// test changes nothing beyond its own folders.
bool setMode(const std::string& path, unsigned mode);

// For its scope, the immutable flag (chattr +i) on the file or folder `path`
// (Windows-1252) in the temporary folder: nobody, root included, writes the
// file, or makes, renames or removes a name in the folder. The flag goes
// again at the end of the scope, also when the test fails. active() is false
// where the flag cannot be set (no such flag on that file system, or no right
// to set it); the test then skips.
// Setting and clearing it stands for a new start of the program, which
// decides anew where it writes (plat::decideWriteFolderAnew).
class ImmutableFlag {
public:
    explicit ImmutableFlag(const std::string& path);
    ~ImmutableFlag();
    ImmutableFlag(const ImmutableFlag&) = delete;
    ImmutableFlag& operator=(const ImmutableFlag&) = delete;
    bool active() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary program folder (Windows-1252 path, '/' separators).
    std::string folder() const { return m_folder; }
    std::string path(std::string_view rel) const;

    // Copies the shipped data folders (Sprachen, Sonstiges, Spielplan, Startkarten).
    void copyShippedResources();
    // Chooses the language as the chooser would ("languageSys.dat", and the
    // choice of this run).
    void chooseLanguage(const std::string& name);

    void writeFile(std::string_view rel, std::string_view bytes);
    std::string readFile(std::string_view rel) const;
    bool exists(std::string_view rel) const;

    ScriptedUi& ui() { return scriptedUi(); }

private:
    QTemporaryDir m_dir;
    std::string m_folder;
};

} // namespace testsupport
