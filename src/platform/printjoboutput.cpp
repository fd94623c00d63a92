#include "platform/printjoboutput.h"

#include "platform/text.h"
#include "platform/ui.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <string>
#include <vector>

namespace plat {

namespace {

// The print command, and how long it may take to hand a job over: a print
// system that answers takes a job in moments, even a paused queue.
const char* const kPrintCommand = "lp";
constexpr int kHandOverLimitMs = 30000;
int g_handOverLimitMs = kHandOverLimitMs;

// The printer as the print system knows it (without an instance).
QString queueName(const QPrinter& printer)
{
    return printer.printerName().section(QLatin1Char('/'), 0, 0);
}

// The print system's own command with what the print dialog chose: the
// printer (without an instance), copies, sides, paper and its options, as
// the print engine would hand its own spool file over.
std::vector<std::string> printCommandArguments(QPrinter& printer, const QString& file)
{
    std::vector<std::string> args;
    auto option = [&args](const QString& text) {
        args.push_back("-o");
        args.push_back(fromQString(text));
    };
    args.push_back("-d");
    args.push_back(fromQString(queueName(printer)));
    if (!printer.docName().isEmpty()) {
        args.push_back("-t");
        args.push_back(fromQString(printer.docName()));
    }
    if (printer.copyCount() > 1) {
        args.push_back("-n");
        args.push_back(std::to_string(printer.copyCount()));
        if (printer.collateCopies())
            option(QStringLiteral("Collate=True"));
    }
    const QPageLayout layout = printer.pageLayout();
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        option(QStringLiteral("sides=one-sided"));
        break;
    case QPrinter::DuplexAuto:
        option(landscape ? QStringLiteral("sides=two-sided-short-edge") : QStringLiteral("sides=two-sided-long-edge"));
        break;
    case QPrinter::DuplexLongSide:
        option(QStringLiteral("sides=two-sided-long-edge"));
        break;
    case QPrinter::DuplexShortSide:
        option(QStringLiteral("sides=two-sided-short-edge"));
        break;
    }
    option(QStringLiteral("media=") + layout.pageSize().key());
    if (landscape)
        option(QStringLiteral("landscape"));
    // The options the print dialog's printer properties set, name and value
    // in turn, under the key Qt's print dialog and engine share for them.
    const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    const QStringList chosen = printer.printEngine()->property(cupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        option(chosen[i + 1].isEmpty() ? chosen[i] : chosen[i] + QLatin1Char('=') + chosen[i + 1]);
    args.push_back("--");
    args.push_back(fromQString(file));
    return args;
}

} // namespace

PrinterHandOver handOverToPrinter(const std::string& printer, const std::vector<std::string>& arguments)
{
    ProcessRequest request{kPrintCommand, arguments, ""};
    request.timeLimitMs = g_handOverLimitMs;
    const ProcessRun run = runProcess(request);
    PrinterHandOver handOver;
    handOver.printer = printer;
    handOver.reason = run.errorOutput;
    handOver.exitCode = run.exitCode;
    switch (run.end) {
    case ProcessRun::End::Exited:
        handOver.outcome = run.exitCode == 0 ? PrinterHandOver::Outcome::HandedOver : PrinterHandOver::Outcome::Refused;
        break;
    case ProcessRun::End::NotFound:
        handOver.outcome = PrinterHandOver::Outcome::NoCommand;
        break;
    case ProcessRun::End::TimedOut:
        handOver.outcome = PrinterHandOver::Outcome::NoAnswer;
        handOver.limitSeconds = (g_handOverLimitMs + 999) / 1000;
        break;
    case ProcessRun::End::NotStarted:
    case ProcessRun::End::Crashed:
        handOver.outcome = PrinterHandOver::Outcome::Refused;
        handOver.exitCode = -1;
        break;
    }
    return handOver;
}

void setPrintHandOverLimitForTesting(int milliseconds)
{
    g_handOverLimitMs = milliseconds > 0 ? milliseconds : kHandOverLimitMs;
}

PrintJobOutput::PrintJobOutput(QPrinter& printer)
    : m_printer(printer)
{
}

PrintJobOutput::~PrintJobOutput()
{
    restore();
    m_file.discard();
}

bool PrintJobOutput::begin(QPainter& painter)
{
    m_outputName = m_printer.outputFileName();
    m_kind = Kind::AsIs;
    m_inPlace = false;
    m_handOver = {};
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_outputName.isEmpty()) {
        // A name the program's paths cannot hold is written in place.
        const std::string path = fromQString(m_outputName);
        if (toQString(path) == m_outputName) {
            if (!m_file.open(path))
                return false;
            m_jobName = QFile::decodeName(QByteArray::fromStdString(m_file.temporaryName()));
            m_kind = Kind::File;
        } else {
            m_inPlace = true;
        }
    } else if (m_printer.outputFormat() == QPrinter::NativeFormat) {
        m_spool = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/velmora-XXXXXX.prn"));
        if (!m_spool->open())
            return false;
        m_spool->close();
        m_jobName = m_spool->fileName();
        m_kind = Kind::Spool;
    }
    if (m_kind != Kind::AsIs)
        m_printer.setOutputFileName(m_jobName);
    m_open = beginPrintJob(painter, m_printer);
    // A handler that sent the job elsewhere keeps it there.
    if (m_kind != Kind::AsIs && m_printer.outputFileName() != m_jobName)
        m_kind = Kind::AsIs;
    // Without the print command no page is drawn for nothing.
    if (m_open && m_kind == Kind::Spool && QStandardPaths::findExecutable(QLatin1String(kPrintCommand)).isEmpty()) {
        m_handOver.outcome = PrinterHandOver::Outcome::NoCommand;
        m_handOver.printer = fromQString(queueName(m_printer));
        painter.end();
        m_open = false;
    }
    if (!m_open) {
        restore();
        m_file.discard();
        m_spool.reset();
    }
    return m_open;
}

void PrintJobOutput::restore()
{
    if (m_kind != Kind::AsIs && !m_printer.paintingActive())
        m_printer.setOutputFileName(m_outputName);
}

bool PrintJobOutput::finish(QPainter& painter)
{
    if (!m_open)
        return false;
    m_open = false;
    const bool ended = painter.end();
    restore();
    switch (m_kind) {
    case Kind::AsIs:
        return ended;
    case Kind::File:
        if (!ended) {
            m_file.discard();
            return false;
        }
        return bool(m_file.commit());
    case Kind::Spool: {
        if (ended)
            m_handOver = handOverToPrinter(fromQString(queueName(m_printer)),
                                           printCommandArguments(m_printer, m_spool->fileName()));
        m_spool.reset();
        return m_handOver.outcome == PrinterHandOver::Outcome::HandedOver;
    }
    }
    return false;
}

void PrintJobOutput::drop(QPainter& painter)
{
    if (!m_open)
        return;
    m_open = false;
    painter.end();
    restore();
    m_file.discard();
    m_spool.reset();
    // Written in place: no half file stays under the name.
    if (m_inPlace)
        QFile::remove(m_outputName);
}

} // namespace plat
