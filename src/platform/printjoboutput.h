#pragma once
// Where the pages of a print job go until the job is whole. A job printed
// into a file writes it under the file writer's temporary name beside it and
// renames it over the file only after its last page; a job for a printer is
// spooled into a temporary file that goes to the print system only then. A
// job ended early (stopped, or a page that failed) leaves neither a half file
// nor half a job at the printer: what was drawn goes away.

#include "platform/filewriter.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPrinter;
class QTemporaryFile;

namespace plat {

// What became of a job for a printer when it went to the print system.
struct PrinterHandOver {
    enum class Outcome {
        None,       // no job for a printer went this far
        HandedOver, // the print system took it (a paused queue prints it later)
        NoCommand,  // the print command is not installed: nothing printed
        Refused,    // the print command refused it, for `reason`: nothing printed
        NoAnswer,   // it had not returned after `limitSeconds` and was ended: the job may still print
    };
    Outcome outcome = Outcome::None;
    std::string printer; // as the print system names it, Windows-1252
    std::string reason;  // the print command's own words, Windows-1252; may be empty
    int exitCode = -1;   // Refused: the command's exit code, -1 when it crashed
    int limitSeconds = 0;
};

// Hands a spooled job to the print command for `printer` with `arguments`
// (the command's, the spool file last) and waits for it while the windows
// keep painting under the wait cursor. A command that has not returned
// within the hand-over limit is ended.
PrinterHandOver handOverToPrinter(const std::string& printer, const std::vector<std::string>& arguments);
// How long a hand-over may take before it is ended; 0 puts the program's
// own limit back.
void setPrintHandOverLimitForTesting(int milliseconds);

class PrintJobOutput {
public:
    explicit PrintJobOutput(QPrinter& printer);
    // A job neither finished nor dropped is dropped.
    ~PrintJobOutput();
    PrintJobOutput(const PrintJobOutput&) = delete;
    PrintJobOutput& operator=(const PrintJobOutput&) = delete;

    // Opens the job on `painter` (plat::beginPrintJob) as the printer
    // settings then stand. False when the printer, the file or its
    // temporary file cannot be opened.
    bool begin(QPainter& painter);
    // Ends the painter and puts the job in place: the file under its name,
    // the spooled job at the printer. False when that fails.
    bool finish(QPainter& painter);
    // Ends the painter and throws away what was drawn.
    void drop(QPainter& painter);
    // For a job for a printer: how its hand-over went (or, when begin
    // failed for want of the print command, that it is missing).
    const PrinterHandOver& handOver() const { return m_handOver; }

private:
    enum class Kind { AsIs, File, Spool };
    // The printer's own output name again, once the painter is done.
    void restore();

    QPrinter& m_printer;
    Kind m_kind = Kind::AsIs;
    bool m_open = false;
    bool m_inPlace = false; // a file whose name the temporary file's way cannot take
    QString m_outputName; // the printer's own, put back at the end
    QString m_jobName;    // what the job was given in its place
    AtomicFileWriter m_file;
    std::unique_ptr<QTemporaryFile> m_spool;
    PrinterHandOver m_handOver;
};

} // namespace plat
