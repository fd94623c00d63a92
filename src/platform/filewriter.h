#pragma once
// Whole-file reads and the one writer for whole files: a temporary file in the
// same folder is written, flushed and renamed over the old one, and the folder
// is synced, so a failed write leaves the old file as it was and a finished
// one survives a power loss.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct WriteResult {
    bool ok = false;
    // When !ok: what failed, the path (Windows-1252 like every text) and the
    // system's reason, for messages and tests.
    std::string error;
    explicit operator bool() const { return ok; }
};

WriteResult writeFileAtomic(std::string_view path, std::string_view data);

// The same writer for data that arrive in pieces: open() makes the temporary
// file beside `path`, write() appends, commit() makes it durable and renames
// it over the old file. Until commit() succeeds the old file stays as it was;
// a writer destroyed without commit() removes its temporary file.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    WriteResult open(std::string_view path);
    WriteResult write(std::string_view data);
    WriteResult commit();
    // Drops what was written; the old file stays.
    void discard();

private:
    int m_fd = -1;
    std::string m_temp;   // file-system name of the temporary file
    std::string m_target; // file-system name of the file to replace
    std::string m_folder;
    std::string m_shown; // the path as the caller gave it
};

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readFile(std::string_view path);

// Makes the folder's entries (a file renamed or made in it) durable. A file
// system that cannot sync a folder is no error: the entries are written anyway.
void syncFolder(std::string_view folder);

// The system's text for an error number, as Windows-1252.
std::string systemErrorText(int err);

// Test seam: the next writes fail at the given step until reset to None.
enum class WriteStep { None, CreateTemp, Write, Flush, Rename };
void setWriteFaultForTesting(WriteStep step);

// Test seam: while set, every step that makes data durable is appended to
// `log` as "<step> <path>": "flush" (a file's data), "rename" (its final
// name), "sync" (a folder).
void setDurabilityLogForTesting(std::vector<std::string>* log);
void logDurableStep(std::string_view step, std::string_view path);

} // namespace plat
