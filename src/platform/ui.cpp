/*
 * Shows message, file and print dialogs with Qt and launches other programs, all through one
 * replaceable handler. The free functions fetch the current handler from uiHandler() at call time
 * and pass the request on, so a handler set in between takes effect with the next call. Dialogs
 * take their parent and the window they are centred over from dialogOwner, and CentredDialog moves
 * them with centreOver when they appear. Program starts live in the UiHandler base class, so a
 * replacement handler inherits them unless it overrides them. Text and paths arrive in the
 * program's own encoding and are converted just before Qt gets them.
 */
#include "platform/ui.h"

#include "platform/busywork.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <unistd.h>

namespace plat {

namespace {

QMessageBox::Icon iconOf(unsigned flags)
{
    // The mask drops the button and default-button bits: MB_YESNO | MB_ICONWARNING is 0x34, and
    // 0x34 & 0xF0 leaves 0x30, the warning icon.
    switch (flags & 0xF0) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// How long a file dialog is kept, hidden, once it has been answered.
constexpr int kFileDialogEndsAfterMs = 1000;

// "Text (*.a;*.b)|*.a;*.b|..." -> Qt's "Text (*.a *.b);;..."
QString qtFilter(const std::string& filter)
{
    // The string is read in pairs of name and patterns; a last part without a partner is ignored,
    // and so is a pair with an empty name.
    QStringList parts = toQString(filter).split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (name.isEmpty())
            continue;
        // Qt takes the patterns from the parentheses, so they must hold the second part of the
        // pair, separated by blanks. "All|*.*" becomes "All (*.*)"; in "Text (*.a;*.b)" everything
        // from the first parenthesis on is replaced by "(*.a *.b)".
        if (!name.contains(QLatin1Char('(')))
            name += QStringLiteral(" (") + patterns + QLatin1Char(')');
        else
            name = name.left(name.indexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (") + patterns
                   + QLatin1Char(')');
        out << name;
    }
    return out.join(QStringLiteral(";;"));
}

// A dialog that places itself over the window it belongs to once its size is
// final, just before it appears (a message box sizes itself only then).
template <class Dialog> class CentredDialog : public Dialog {
public:
    using Dialog::Dialog;
    // A QPointer turns null when the window is destroyed while the dialog exists, and centreOver
    // then leaves the dialog where it is.
    QPointer<QWidget> over;

protected:
    void showEvent(QShowEvent* event) override
    {
        Dialog::showEvent(event);
        centreOver(this, over);
    }
};

// The type is compared exactly, so popups, tool windows, tooltips and splash screens do not count
// as windows a dialog can belong to. The visibility test also leaves out file dialogs that are
// hidden and waiting for their deletion.
bool isShownWindow(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isVisible() && (type == Qt::Window || type == Qt::Dialog);
}

// A started program watched to its end. QProcess ends a program still
// running when it is destroyed; this one lets it go instead, to run on
// neither waited for nor ended.
class WatchedProcess final : public QProcess {
public:
    using QProcess::QProcess;
    ~WatchedProcess() override
    {
        // Disconnecting comes first because setProcessState emits stateChanged, and no slot should
        // run for a half-destroyed object. With the state at NotRunning, the QProcess destructor
        // finds nothing to kill or wait for.
        disconnect(this, nullptr, nullptr, nullptr);
        if (state() != QProcess::NotRunning)
            setProcessState(QProcess::NotRunning);
    }
};

class QtUiHandler final : public UiHandler {
public:
    int messageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned flags) override
    {
        // The parent is the owner itself when one is given, while the window to centre over goes
        // through dialogOwner, which falls back to another window when the owner's is not shown.
        // NoButton leaves the buttons to the add calls below.
        CentredDialog<QMessageBox> box(iconOf(flags), toQString(caption), toQString(text), QMessageBox::NoButton,
                                       owner ? owner : dialogOwner(nullptr));
        box.over = dialogOwner(owner);
        std::vector<std::pair<QPushButton*, int>> buttons;
        auto add = [&](QMessageBox::StandardButton b, int id) {
            buttons.emplace_back(box.addButton(b), id);
        };
        // The order of the add calls matters: the default-button flags below count along it.
        // Button values without a case get a single OK.
        switch (flags & 0xF) {
        case MB_OKCANCEL:
            add(QMessageBox::Ok, IDOK);
            add(QMessageBox::Cancel, IDCANCEL);
            break;
        case MB_YESNOCANCEL:
            add(QMessageBox::Yes, IDYES);
            add(QMessageBox::No, IDNO);
            add(QMessageBox::Cancel, IDCANCEL);
            break;
        case MB_YESNO:
            add(QMessageBox::Yes, IDYES);
            add(QMessageBox::No, IDNO);
            break;
        case MB_RETRYCANCEL:
            add(QMessageBox::Retry, IDRETRY);
            add(QMessageBox::Cancel, IDCANCEL);
            break;
        default:
            add(QMessageBox::Ok, IDOK);
            break;
        }
        // MB_YESNO | MB_DEFBUTTON2 is 0x104: the buttons are Yes and No, def is 1, and No becomes
        // the default. An index past the last button, such as MB_DEFBUTTON3 with two buttons, is
        // ignored and Qt picks the default itself.
        size_t def = 0;
        if (flags & MB_DEFBUTTON2)
            def = 1;
        if (flags & MB_DEFBUTTON3)
            def = 2;
        if (def < buttons.size())
            box.setDefaultButton(buttons[def].first);
        box.exec();
        for (const auto& [button, id] : buttons)
            if (box.clickedButton() == button)
                return id;
        // Closed with Escape or the window's close button.
        for (const auto& [button, id] : buttons)
            if (id == IDCANCEL || id == IDNO)
                return id;
        // Only a box whose sole button is OK gets here; the other sets hold a Cancel or a No.
        return IDOK;
    }

    std::optional<std::string> fileDialog(QWidget* owner, const FileDialogRequest& request) override
    {
        QWidget* parent = owner ? owner : dialogOwner(nullptr);
        // On the heap because the dialog outlives this call when it has a parent, which then owns
        // it.
        auto* dialog = new CentredDialog<QFileDialog>(parent, toQString(request.title),
                                                      QString::fromStdString(fsPath(request.initialPath).string()),
                                                      qtFilter(request.filter));
        dialog->over = dialogOwner(owner);
        // Qt's own dialog: it speaks the program's language and opens where
        // the program puts it, whatever the desktop's dialog would do.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog->setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!request.defaultSuffix.empty())
            dialog->setDefaultSuffix(toQString(request.defaultSuffix));
        std::optional<std::string> chosen;
        if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            chosen = fromFsPath(std::filesystem::path(dialog->selectedFiles().first().toStdString()));
        // A dialog that ends writes Qt's file-dialog settings to disk and
        // stops watching its folder, which would hold up the work on the
        // file chosen (Open shows the event only after it): it ends a while
        // later, hidden, with the window that keeps it at the latest. Its
        // completion list goes at once, or it would go on taking the keys.
        if (!parent) {
            // Without a parent nothing would own the dialog during the delay, so it goes now; the
            // chosen path has already been copied out.
            delete dialog;
            return chosen;
        }
        for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
            if (QCompleter* completer = field->completer(); completer && completer->popup())
                completer->popup()->hide();
        // The dialog is the timer's context object, so if its parent destroys it earlier, the
        // pending call is dropped and nothing is deleted twice.
        QTimer::singleShot(kFileDialogEndsAfterMs, dialog, &QObject::deleteLater);
        return chosen;
    }

    bool printDialog(QWidget* owner, QPrinter& printer, const PrintDialogRequest& request) override
    {
        CentredDialog<QPrintDialog> dialog(&printer, owner ? owner : dialogOwner(nullptr));
        dialog.over = dialogOwner(owner);
        QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
        if (request.setup) {
            options &= ~(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                         QAbstractPrintDialog::PrintSelection);
        } else {
            options |= QAbstractPrintDialog::PrintPageRange;
            // The upper bound is raised to the lower one when it is smaller: pages 1 to 0 become 1
            // to 1.
            dialog.setMinMax(request.minPage, std::max(request.minPage, request.maxPage));
        }
        dialog.setOptions(options);
        // A cancelled dialog leaves the printer as it was.
        const QPageLayout layout = printer.pageLayout();
        const QString name = printer.printerName();
        if (dialog.exec() == QDialog::Accepted)
            return true;
        // The name is restored before the layout, so that whatever switching printers does to the
        // page layout is overwritten by the saved one.
        printer.setPrinterName(name);
        printer.setPageLayout(layout);
        return false;
    }
};

QtUiHandler& qtHandler()
{
    static QtUiHandler handler;
    return handler;
}

UiHandler* g_handler = nullptr;

} // namespace

// Tries the candidates from the most to the least specific. An owner inside a hidden window is
// passed over, since a dialog tied to it would have no visible window to stand over.
QWidget* dialogOwner(QWidget* owner)
{
    if (owner && isShownWindow(owner->window()))
        return owner->window();
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* any = nullptr;
    // The first shown main window wins at once; another shown window is remembered and used only
    // when the loop finds no main window.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!isShownWindow(w))
            continue;
        if (qobject_cast<QMainWindow*>(w))
            return w;
        if (!any)
            any = w;
    }
    return any;
}

void centreOver(QWidget* dialog, QWidget* over)
{
    if (!dialog || !over)
        return;
    QWidget* window = over->window();
    QRect box = dialog->frameGeometry();
    box.moveCenter(window->frameGeometry().center());
    if (QScreen* screen = window->screen()) {
        const QRect free = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1. With a free area from 0 to 1919
        // and a box 400 wide at 1700, the limit is 1920 - 400 = 1520. For a box wider than the
        // screen the outer max wins, so its left edge stays visible; the same holds for the top.
        box.moveLeft(std::max(free.left(), std::min(box.left(), free.right() + 1 - box.width())));
        box.moveTop(std::max(free.top(), std::min(box.top(), free.bottom() + 1 - box.height())));
    }
    dialog->move(box.topLeft());
}

// The pointer is kept as it is, so the handler must stay alive until another one or nullptr is
// set.
void setUiHandler(UiHandler* handler)
{
    g_handler = handler;
}

UiHandler& uiHandler()
{
    return g_handler ? *g_handler : qtHandler();
}

int messageBox(const std::string& text, const std::string& caption, unsigned flags, QWidget* owner)
{
    return uiHandler().messageBox(owner, text, caption, flags);
}

std::optional<std::string> fileDialog(const FileDialogRequest& request, QWidget* owner)
{
    return uiHandler().fileDialog(owner, request);
}

bool startProcess(const ProcessRequest& request)
{
    return uiHandler().startProcess(request);
}

ProcessRun runProcess(const ProcessRequest& request)
{
    return uiHandler().runProcess(request);
}

bool UiHandler::startProcess(const ProcessRequest& request)
{
    QStringList args;
    for (const auto& a : request.arguments)
        args << toQString(a);
    const QString program = QString::fromStdString(fsPath(request.program).string());
    const QString folder = request.workingFolder.empty()
                               ? QString()
                               : QString::fromStdString(fsPath(request.workingFolder).string());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A variable the system environment already has is overwritten by the request's value.
    for (const auto& [name, value] : request.environment)
        environment.insert(toQString(name), toQString(value));
    if (!request.onFailure) {
        QProcess detached;
        detached.setProgram(program);
        detached.setArguments(args);
        detached.setWorkingDirectory(folder);
        detached.setProcessEnvironment(environment);
        detached.setStandardInputFile(QProcess::nullDevice());
        // In a session of its own, and no child of this program.
        return detached.startDetached();
    }
    // Watched to its end for its exit code; it deletes itself then. The
    // application owns it, so one still running when the program ends is let
    // go with it.
    auto* process = new WatchedProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(args);
    process->setWorkingDirectory(folder);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // Runs in the child between fork and exec, where only async-signal-safe calls are allowed;
    // setsid is one.
    process->setChildProcessModifier([] { ::setsid(); });
    // Connected before start() so that a program that ends quickly is not missed. onFailure is
    // copied into the lambda because the request may be gone by then, and deleteLater is used
    // because the process is still emitting its signal. Exit code 0 calls nothing.
    QObject::connect(process, &QProcess::finished, process,
                     [process, onFailure = request.onFailure](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit)
                             onFailure(-1);
                         else if (code != 0)
                             onFailure(code);
                     });
    process->start();
    // A program that fails to start emits no finished signal, so the process has to be deleted
    // here, and the caller learns of it by the false result instead of onFailure.
    if (!process->waitForStarted(-1)) {
        delete process;
        return false;
    }
    return true;
}

ProcessRun UiHandler::runProcess(const ProcessRequest& request)
{
    ProcessRun run;
    QString program = QString::fromStdString(fsPath(request.program).string());
    // A bare name is searched on this program's own PATH; a PATH set in request.environment does
    // not affect the search. An empty result means it was not found.
    if (!program.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(program);
    if (program.isEmpty() || !QFileInfo::exists(program)) {
        run.end = ProcessRun::End::NotFound;
        return run;
    }
    QStringList args;
    for (const auto& a : request.arguments)
        args << toQString(a);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : request.environment)
        environment.insert(toQString(name), toQString(value));
    QByteArray errorOutput;
    // The QProcess is created inside the callable because it has to be used in the thread it was
    // made in. run and errorOutput are captured by reference and read only after runWhilePainting
    // returns.
    runWhilePainting([&] {
        QProcess process;
        if (!request.workingFolder.empty())
            process.setWorkingDirectory(QString::fromStdString(fsPath(request.workingFolder).string()));
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, args);
        if (!process.waitForStarted(-1)) {
            run.end = ProcessRun::End::NotStarted;
            return;
        }
        // waitForFinished also returns false when the process has already ended, so the state
        // decides whether this is a timeout. A limit of 0 or less waits without end. After kill()
        // the second wait collects the ended process; exitCode stays -1, as it does after a crash.
        if (!process.waitForFinished(request.timeLimitMs > 0 ? request.timeLimitMs : -1)
            && process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(-1);
            run.end = ProcessRun::End::TimedOut;
        } else if (process.exitStatus() != QProcess::NormalExit) {
            run.end = ProcessRun::End::Crashed;
        } else {
            run.end = ProcessRun::End::Exited;
            run.exitCode = process.exitCode();
        }
        errorOutput = process.readAllStandardError();
    });
    // Whatever was written before a crash or a timeout is kept too. Characters Windows-1252 cannot
    // hold become '?'.
    run.errorOutput = fromQString(QString::fromLocal8Bit(errorOutput).trimmed());
    return run;
}

bool printDialog(QPrinter& printer, const PrintDialogRequest& request, QWidget* owner)
{
    return uiHandler().printDialog(owner, printer, request);
}

// The default opens the painter directly on the printer; a replacement handler can override it to
// send the pages elsewhere.
bool UiHandler::beginPrintJob(QPainter& painter, QPrinter& printer)
{
    return painter.begin(&printer);
}

bool beginPrintJob(QPainter& painter, QPrinter& printer)
{
    return uiHandler().beginPrintJob(painter, printer);
}

} // namespace plat
