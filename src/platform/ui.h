#pragma once
// Every message box, question, file dialog and process start of the program
// goes through these functions. Tests replace the handler with scripted
// answers and read back what was asked.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace plat {

// Buttons, icons and answers of a message box: the numbers the program's
// callers combine (buttons in the low four bits, the icon in the next four,
// the default button above them) and the answers the box returns.
enum MessageBoxFlags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};
enum MessageBoxAnswer : int { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

struct FileDialogRequest {
    bool save = false;
    std::string title;         // Windows-1252
    std::string initialPath;   // folder or file, Windows-1252
    std::string filter;        // "Name (*.dat)|*.dat|All (*.*)|*.*": name and patterns, each pair split by "|"
    std::string defaultSuffix; // without the point, added to a typed name without one
};

// A font with its text colour, as the font-and-colour dialog shows and returns it.
struct FontChoice {
    std::string face;     // Windows-1252
    int sizeTenths = 100; // tenths of a point
    int weight = 400;     // 100 to 900; 400 normal, 700 bold
    bool italic = false;
    bool strikeOut = false;
    bool underline = false;
    int red = 0; // 0 to 255
    int green = 0;
    int blue = 0;
};

struct ProcessRequest {
    std::string program;               // path, Windows-1252
    std::vector<std::string> arguments; // each one argument, never parsed by a shell
    std::string workingFolder;
    // Called later, on the UI thread, when the started program ends with an
    // exit code other than 0 (given) or crashes (-1): for a program that
    // hands the work on (the desktop's opener, the print command, the mail
    // launcher) and says by its exit code whether it could. Without it the
    // program is started and forgotten.
    std::function<void(int exitCode)> onFailure = {};
    // Variables set for the program on top of the program's own environment.
    std::vector<std::pair<std::string, std::string>> environment = {};
    // runProcess only: how long it may run, in milliseconds (0: no limit).
    int timeLimitMs = 0;
};

// How a program that runProcess waited for ended.
struct ProcessRun {
    enum class End {
        Exited,     // by itself, with exitCode
        NotFound,   // there is no such program (on PATH)
        NotStarted, // it is there but could not be started
        Crashed,    // on a signal
        TimedOut,   // it ran past its time limit and was ended
    };
    End end = End::NotStarted;
    int exitCode = -1;
    std::string errorOutput; // what it wrote to its standard error, Windows-1252
};

// The print dialog of a print job (the printer, its settings and the pages
// to print) or of printer setup (the printer and its settings only).
struct PrintDialogRequest {
    bool setup = false;
    int minPage = 1; // the pages of the job the user may choose from
    int maxPage = 1;
};

class UiHandler {
public:
    virtual ~UiHandler() = default;
    virtual int messageBox(QWidget* owner, const std::string& text, const std::string& caption,
                           unsigned flags) = 0;
    virtual std::optional<std::string> fileDialog(QWidget* owner, const FileDialogRequest& request) = 0;
    // Starts a program and leaves it running on its own: false when it could
    // not be started. Nothing waits for its end, and the program's own end
    // neither waits for it nor ends it. It runs in a session of its own, so
    // that what its terminal or its job control signals (a text-mode
    // program that a launcher runs) never stops or ends this program.
    virtual bool startProcess(const ProcessRequest& request);
    // Shows the print dialog on `printer`; what the user chooses (printer,
    // paper, orientation, pages, a file to print into) is set on it. False
    // when the user cancelled: the printer is then as it was.
    virtual bool printDialog(QWidget* owner, QPrinter& printer, const PrintDialogRequest& request) = 0;
    // Every print job opens its printer here, as the printer settings then
    // stand, with the painter that draws its pages: false when the printer
    // (or the file printed into) cannot be opened.
    virtual bool beginPrintJob(QPainter& painter, QPrinter& printer);
    // The font-and-colour dialog (platform/fontdialog.h): the choice, or
    // nothing when cancelled.
    virtual std::optional<FontChoice> fontDialog(QWidget* owner, const FontChoice& initial);
    // Runs a program and waits for its end, or for its time limit, when it
    // is ended. Meanwhile the windows keep painting under the wait cursor
    // and the user's input waits (plat::runWhilePainting). The program is
    // found on PATH when its name holds no separator; its standard output is
    // dropped and its standard error kept.
    virtual ProcessRun runProcess(const ProcessRequest& request);
};

// Replaces the handler (nullptr restores the Qt one). Not owned.
void setUiHandler(UiHandler* handler);
UiHandler& uiHandler();

// A box or file dialog belongs to `owner`'s window; without an owner, to the
// modal dialog in front, else the active window, else the program's main
// window. It opens centred over that window.
int messageBox(const std::string& text, const std::string& caption, unsigned flags = MB_OK,
               QWidget* owner = nullptr);
std::optional<std::string> fileDialog(const FileDialogRequest& request, QWidget* owner = nullptr);

// The window a box asked for `owner` belongs to (see above); null when the
// program shows no window.
QWidget* dialogOwner(QWidget* owner);
// Moves the top-level `dialog` so that it stands centred over `over`'s
// window, kept inside that screen's free area. Nothing without `over`.
void centreOver(QWidget* dialog, QWidget* over);
bool startProcess(const ProcessRequest& request);
ProcessRun runProcess(const ProcessRequest& request);
bool printDialog(QPrinter& printer, const PrintDialogRequest& request, QWidget* owner = nullptr);
bool beginPrintJob(QPainter& painter, QPrinter& printer);
std::optional<FontChoice> fontDialog(const FontChoice& initial, QWidget* owner = nullptr);

} // namespace plat
