#include "support/scripted_ui.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>

namespace testsupport {

void ScriptedUi::reset()
{
    messages.clear();
    answers.clear();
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

int ScriptedUi::messageBox(QWidget*, const std::string& text, const std::string& caption, unsigned flags)
{
    messages.push_back({text, caption, flags});
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    switch (flags & 0xF) {
    case plat::MB_YESNO:
    case plat::MB_YESNOCANCEL:
        return plat::IDYES;
    case plat::MB_RETRYCANCEL:
        return plat::IDRETRY;
    default:
        return plat::IDOK;
    }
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
    if (printAnswers.empty() || !printAnswers.front()) {
        if (!printAnswers.empty())
            printAnswers.pop_front();
        return false;
    }
    const PrintAnswer answer = *printAnswers.front();
    printAnswers.pop_front();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(answer.pdfPath));
    if (answer.fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(answer.fromPage, answer.toPage);
    } else {
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(0, 0);
    }
    return true;
}

bool ScriptedUi::beginPrintJob(QPainter& painter, QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString name = QStringLiteral("Druckauftrag-%1.pdf").arg(printJobs.size() + 1);
        printer.setOutputFileName(QDir::home().filePath(name));
    }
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

} // namespace testsupport
