#pragma once
// Whole-file reads and the one writer for whole files: a temporary file in the
// same folder is written, flushed and renamed over the old one, and the folder
// is synced, so a failed write leaves the old file as it was and a finished
// one survives a power loss.

#include "platform/filelimits.h"

#include <cerrno>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// What the file system says of a file, enough to tell that it changed or
// was replaced: the same stamp at two moments means the same file, unless it
// was written again within the resolution of its times (see fileStamp).
struct FileStamp {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long mtimeSeconds = 0;
    long long mtimeNanoseconds = 0;
    long long ctimeSeconds = 0;
    long long ctimeNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` (links followed), or nothing when it cannot be had.
std::optional<FileStamp> fileStamp(std::string_view path);
// The stamp of an open file.
std::optional<FileStamp> fileStampOf(int fd);
// The clock the file times follow, in nanoseconds.
long long fileClockNow();
// Whether a file whose stamp was taken at `takenAt` (fileClockNow) can have
// changed since without its stamp changing: its modification time is too
// close to that moment for the coarsest time resolution of the file systems
// the program meets (two seconds).
bool stampMayHideChange(const FileStamp& stamp, long long takenAt);

// What a write could not do, by kind, so that a message can tell it in the
// user's language (lang::writeFailureText); this layer reads no language file.
struct WriteFailure {
    enum class Kind {
        None,
        NoName,        // no file named to write to
        TemporaryFile, // nothing temporary could be made beside the file or folder
        Create,        // a file or folder could not be made
        Open,          // the file could not be opened for writing
        Write,         // the data could not be written
        Flush,         // the data could not be made durable
        Replace,       // the new file could not take the old one's name
        NotRegular,    // a folder, a device, a pipe or a socket has the name
        ReadBack,      // the content would not read back as it is: nothing written
        ReadSource,    // what was to be copied could not be read
        ReadOnly,      // the file is open for reading only
        HeldBack,      // not put in place: another file of the same write failed
        Remove,        // the file could not be removed
        Rename,        // the file or folder could not be given its new name
        NotReadWhole,  // the file there could not be read whole: written anew from
                       // what was read, the rest of it would be lost
    };
    Kind kind = Kind::None;
    // The file or folder concerned (Windows-1252 like every text).
    std::string path;
    // The system's error number; 0 where the system gave none.
    int error = 0;
    bool failed() const { return kind != Kind::None; }
};

struct WriteResult {
    bool ok = false;
    // When !ok: what failed, where, and the system's error number.
    WriteFailure failure;
    // When ok: the stamp of the file written, when it could be had and was
    // still that file after the rename.
    std::optional<FileStamp> stamp = std::nullopt;
    explicit operator bool() const { return ok; }
};

// A link is written through: the file it names gets the data and the link
// stays. What is no regular file (a folder, a device, a named pipe, a
// socket, or a link to one) is refused and stays as it was. The file keeps
// the mode of the one it replaces, a new one gets 0666 & ~umask; in the
// user's own folder (inUsersOwnFolder) neither keeps a right for others.
WriteResult writeFileAtomic(std::string_view path, std::string_view data);

// The file a write of `path` lands in: `path` itself, or the file its links
// lead to (`path` when they go round).
std::string fileWrittenFor(std::string_view path);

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
    // In place of open() and write(): the temporary file is another name of
    // the file `existing` (a hard link), so that commit() puts that file's
    // content under `path` without copying it. False, with nothing made,
    // where the file system cannot do that, and where `existing` is a link
    // or a file with a name elsewhere too: the copy would be another name of
    // a file outside, not a copy.
    bool openAsLinkTo(std::string_view path, std::string_view existing);
    WriteResult write(std::string_view data);
    // Starts putting what was written on the disk without waiting for it, so
    // that the flush of several files waits for their writes together.
    void startFlush();
    // flush(), rename(), then the folder synced.
    WriteResult commit();
    // The data made durable; the temporary file closed and kept.
    WriteResult flush();
    // The temporary file renamed over the old one (the folder not synced);
    // the result carries the new file's stamp.
    WriteResult rename();
    // Drops what was written; the old file stays.
    void discard();
    const std::string& folder() const { return m_folder; }
    // The file-system name of the temporary file while it stands, for a
    // writer of its own that writes it by name (a print engine).
    const std::string& temporaryName() const { return m_temp; }
    const std::string& shownPath() const { return m_shown; }

private:
    // Sets the names for a write of `path` (a link followed to the file it
    // names); refuses a folder, a device, a named pipe or a socket.
    WriteResult aim(std::string_view path);

    std::optional<FileStamp> m_written; // of the temporary file, taken at flush()
    int m_fd = -1;
    // Holds the lock on the temporary file from its making to its rename, so
    // that no clean-up of leftovers takes it for one.
    int m_lockFd = -1;
    std::string m_temp;   // file-system name of the temporary file
    std::string m_target; // file-system name of the file to replace
    std::string m_folder;       // of the file to replace
    std::string m_nativeFolder; // the same, the file system's name
    std::string m_shown; // the path as the caller gave it
    std::string m_targetShown; // the file written (through a link: the file it names)
};

// The names in a folder, lower-cased (Windows-1252) and kept in order, so
// that the names beginning with a text are found without a look at every
// name: a folder of numbered copies grows all day.
class FolderNames {
public:
    using Names = std::set<std::string, std::less<>>;
    // A run of the names, for a range-for.
    struct Run {
        Names::const_iterator first, last;
        Names::const_iterator begin() const { return first; }
        Names::const_iterator end() const { return last; }
    };
    void add(std::string_view name);
    // The names beginning with `lowerPrefix` (lower-cased already), lower-cased.
    Run beginningWith(std::string_view lowerPrefix) const;
    const Names& all() const { return m_lower; }

private:
    Names m_lower;
};

// The writes of one command, put in place together: Commit writes every
// file aside (a temporary file beside it) and makes all of them durable
// together, then renames them in the order they were given and syncs each
// folder once. Until Commit the files on disk stay as they were; a file
// whose write fails keeps its old content. A batch destroyed without Commit
// writes nothing.
class AtomicWriteBatch {
public:
    AtomicWriteBatch();
    ~AtomicWriteBatch();
    AtomicWriteBatch(const AtomicWriteBatch&) = delete;
    AtomicWriteBatch& operator=(const AtomicWriteBatch&) = delete;

    // `data` is to become the content of `path`; a later Write of the same
    // path takes its place. `written` is told the outcome at Commit (not when
    // a later Write took its place).
    void Write(std::string_view path, std::string data, std::function<void(const WriteResult&)> written = {});
    // The same with the data made at Commit by `make`, on any thread, with
    // the other files' (it must not touch what the caller changes meanwhile).
    void Write(std::string_view path, std::function<std::string()> make,
               std::function<void(const WriteResult&)> written = {});
    // What `path` holds at this point of the batch (the data last given for
    // it, else the file on disk) is to stand under `copyPath` as well. A copy
    // that cannot be made leaves the rest of the batch as it is. Where a
    // Write of `path` in the batch does not take its place, the copy is
    // removed again once the names have changed.
    void Copy(std::string_view path, std::string_view copyPath);
    // The names in `folder`: what it held when the batch first looked, and
    // the files the batch will put there. The folder is listed once per
    // batch. (Valid until the next call.)
    const FolderNames& NamesIn(std::string_view folder);
    // Puts everything in place; the outcome of each Write goes to its
    // `written`. Returns the paths whose data did not reach them.
    // `beforeRenames`, when given, runs once every file is written aside and
    // durable, before the first name changes (only when a name is to
    // change); when it returns false no name changes, and every file keeps
    // its old content.
    std::vector<std::string> Commit(const std::function<bool()>& beforeRenames = {});
    // With `whole` set, Commit changes no name unless every file and copy of
    // the batch was written aside: one that cannot be keeps every file as it
    // was, and `beforeRenames` does not run.
    void SetWholeOrNothing(bool whole) { m_whole = whole; }
    // The files and copies of the last Commit that failed by themselves (not
    // those a failure of another held back), and the copies that could not be
    // removed again: the path given, and what failed.
    struct Failure {
        std::string path;
        WriteFailure failure;
    };
    const std::vector<Failure>& Failures() const { return m_failures; }

private:
    struct Entry;
    std::vector<Entry> m_entries;
    struct Folder;
    std::vector<Folder> m_names;
    bool m_whole = false;
    std::vector<Failure> m_failures;
};

// The whole file, or nothing when it cannot be read, is no regular file or
// is larger than a file of `kind` can be (then it is not read at all, and
// noted as refused: platform/filelimits.h).
std::optional<std::string> readFile(std::string_view path, FileKind kind);
// The same for a file of no kind the program reads (tests and tools):
// however large it is.
std::optional<std::string> readFile(std::string_view path);
// A note the program writes whole: its bytes where `path` is a regular file
// itself (no link, no folder) that reads and whose last line ends; nothing
// where it was cut within a line, which may hold a value only in part.
std::optional<std::string> readEndedNote(std::string_view path, FileKind kind);

// open(2) of `path` with `flags` (O_CLOEXEC added), kept only when what it
// opened is a regular file (a link to one counts as one): a folder, a device
// or a named pipe is refused, and never waited for. -1 with errno set when
// it cannot be opened or is refused (EISDIR for a folder, EINVAL otherwise).
// A file it makes gets modeToMake's mode (platform/paths.h).
int openRegularFile(std::string_view path, int flags, unsigned mode = 0666);

// Removes the temporary files of this writer that a program killed while
// writing left in `folder`: regular files named as the writer names them
// (".velmora-" and six letters or digits) that no write holds, in this
// process or another. Nothing else is touched, links and folders neither.
void removeLeftoverTemporaryFiles(std::string_view folder);

// Removes the file at `path` (a link itself, never what it names) and
// makes that durable. Nothing to do where it is not there, unless it
// `mustStand` (then that fails with ENOENT); where it stays, what failed
// with the system's reason (Kind::Remove).
WriteResult removeFile(std::string_view path, bool mustStand = false);

// Makes the folder's entries (a file renamed or made in it) durable. A file
// system that cannot sync a folder is no error: the entries are written anyway.
void syncFolder(std::string_view folder);

// The CRC-32 of `bytes` as eight hex digits: a note names with it the
// content a file is to hold, or held when the note was written.
std::string contentChecksum(std::string_view bytes);

// The system's text for an error number, as Windows-1252.
std::string systemErrorText(int err);

// Test seam: the next writes fail at the given step until reset to None.
enum class WriteStep { None, CreateTemp, Write, Flush, Rename };
void setWriteFaultForTesting(WriteStep step);
// Test seam: as if the program stopped at the n-th rename from now (counted
// from 1): that rename and every later one fail, until reset to 0.
void setRenameStopForTesting(int nth);
// For a rename the program makes itself (a folder's): whether that seam
// stops it, counted with the writer's.
bool renameStopsForTesting();
// While one lives, renames are neither counted nor stopped by that seam:
// the copies and the note a command keeps of what it changes, so that a
// count stops the command's own writes wherever they begin.
class RenamesUncountedForTesting {
public:
    RenamesUncountedForTesting();
    ~RenamesUncountedForTesting();
    RenamesUncountedForTesting(const RenamesUncountedForTesting&) = delete;
    RenamesUncountedForTesting& operator=(const RenamesUncountedForTesting&) = delete;
};
// Test seam: while set, every write of a file named `name` fails where it
// would take that file's place with `error`, as for a file that may not be
// replaced (immutable) or a full disk: the file stays as it is. With
// `atOpen`, its opening for writing (or its making, where it is missing)
// and its removal fail with `error` too, as for a read-only file or folder
// (EACCES), an immutable file (EPERM) or a write-protected card (EROFS).
// Empty resets.
void setFileRefusedForTesting(std::string name, int error = EPERM, bool atOpen = false);
// Test seam: while set, only the removal of a file named `name` fails
// (EPERM), and the file stays. Empty resets.
void setRemoveRefusedForTesting(std::string name);
// Whether that seam refuses `path` now, and with which error (0: not).
int refusedForTesting(std::string_view path, bool opening);

// Test seam: while set, every step that makes data durable is appended to
// `log` as "<step> <path>": "flush" (a file's data), "rename" (its final
// name), "sync" (a folder).
void setDurabilityLogForTesting(std::vector<std::string>* log);
void logDurableStep(std::string_view step, std::string_view path);
// Test seam: while set, `watch` is called right after each of those steps
// (on the thread that made it), when the disk stands as a program stopped
// there would leave it. Empty resets.
void setDurableStepWatchForTesting(std::function<void(std::string_view step, std::string_view path)> watch);

} // namespace plat
