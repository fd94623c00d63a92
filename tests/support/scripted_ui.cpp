/*
 * Plays the user's part in tests: dialog requests are recorded and then answered from queues the
 * test fills beforehand, process starts by two flags. With an empty queue a message box gets a
 * default button and the other dialogs count as cancelled. For printing, printDialog sets the PDF
 * file on the printer and beginPrintJob later opens it. One shared object holds all this, so
 * scripts and records last until reset() is called.
 */
#include "support/scripted_ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

namespace testsupport {

void ScriptedUi::reset()
{
    messages.clear();
    answers.clear();
    whileShown = nullptr;
    fileRequests.clear();
    fileAnswers.clear();
    processes.clear();
    processResult = true;
    runStarts = false;
    printRequests.clear();
    printAnswers.clear();
    printJobs.clear();
    fontRequests.clear();
    fontAnswers.clear();
}

// The callback runs from a copy, so it may replace whileShown or call reset() while it is running.
int ScriptedUi::messageBox(QWidget*, const std::string& text, const std::string& caption, unsigned flags)
{
    messages.push_back({text, caption, flags});
    int answer = plat::IDOK;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    } else {
        // Only the low four bits choose the buttons; masking keeps other flags from hiding a
        // match. An unlisted set keeps IDOK.
        switch (flags & 0xF) {
        case plat::MB_YESNO:
        case plat::MB_YESNOCANCEL:
            answer = plat::IDYES;
            break;
        case plat::MB_RETRYCANCEL:
            answer = plat::IDRETRY;
            break;
        default:
            break;
        }
    }
    // Taken before: a box opened meanwhile takes the answers after this one.
    if (const std::function<void()> meanwhile = whileShown)
        meanwhile();
    return answer;
}

std::optional<std::string> ScriptedUi::fileDialog(QWidget*, const plat::FileDialogRequest& request)
{
    fileRequests.push_back(request);
    if (fileAnswers.empty())
        return std::nullopt;
    auto a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

bool ScriptedUi::startProcess(const plat::ProcessRequest& request)
{
    processes.push_back(request);
    return runStarts ? plat::UiHandler::startProcess(request) : processResult;
}

plat::ProcessRun ScriptedUi::runProcess(const plat::ProcessRequest& request)
{
    processes.push_back(request);
    if (runStarts)
        return plat::UiHandler::runProcess(request);
    plat::ProcessRun run;
    run.end = processResult ? plat::ProcessRun::End::Exited : plat::ProcessRun::End::NotFound;
    run.exitCode = processResult ? 0 : -1;
    return run;
}

bool ScriptedUi::printDialog(QWidget*, QPrinter& printer, const plat::PrintDialogRequest& request)
{
    printRequests.push_back(request);
    // An empty queue and a queued nullopt both cancel, but only the nullopt is used up.
    if (printAnswers.empty() || !printAnswers.front()) {
        if (!printAnswers.empty())
            printAnswers.pop_front();
        return false;
    }
    // Copied because pop_front destroys the queued element.
    const PrintAnswer answer = *printAnswers.front();
    printAnswers.pop_front();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(answer.pdfPath));
    if (answer.fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(answer.fromPage, answer.toPage);
    } else {
        printer.setPrintRange(QPrinter::AllPages);
        // Clears a page range the printer may still hold from an earlier dialog.
        printer.setFromTo(0, 0);
    }
    return true;
}

bool ScriptedUi::beginPrintJob(QPainter& painter, QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The number counts all recorded jobs, also those into a chosen file: after two jobs the
        // next name is Druckauftrag-3.pdf. After reset() it starts at 1 again.
        const QString name = QStringLiteral("Druckauftrag-%1.pdf").arg(printJobs.size() + 1);
        printer.setOutputFileName(QDir::home().filePath(name));
    }
    // Recorded before the painter begins, so a job that fails to open is listed too.
    printJobs.push_back(printer.outputFileName().toStdString());
    return painter.begin(&printer);
}

std::optional<plat::FontChoice> ScriptedUi::fontDialog(QWidget*, const plat::FontChoice& initial)
{
    fontRequests.push_back(initial);
    if (fontAnswers.empty())
        return std::nullopt;
    auto a = fontAnswers.front();
    fontAnswers.pop_front();
    return a;
}

ScriptedUi& scriptedUi()
{
    static ScriptedUi ui;
    return ui;
}

void answerAsAUser()
{
    QCoreApplication::processEvents();
    QWidget box;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &key);
    }
    // Runs what handling the key has posted, before the box's answer is returned.
    QCoreApplication::processEvents();
}

} // namespace testsupport
