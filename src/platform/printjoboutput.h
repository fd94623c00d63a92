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

class QPainter;
class QPrinter;
class QTemporaryFile;

namespace plat {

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
};

} // namespace plat
