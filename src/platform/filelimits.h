#pragma once
// How large a file of each kind the program reads: no file it writes (or
// ships) comes near these sizes, so a larger one is damaged or was put there
// by someone else, and reading it whole would hold the program up for
// seconds or minutes. The readers look at the size of the open file before
// they read a byte of it, refuse a file over its kind's size, and note the
// refusal here; the user is told of each refused file once (which file, how
// large), when the program is next idle.
//
// Where the figures come from (an enciphered text of n characters is
// 2 * (24 + 8 * ((n + 20) / 8)) hex digits; a typed value is taken as up to
// 255 characters, a number up to 8 digits):
// - heat file: at most 127 lanes (the pairing's limit), each a section of 46
//   lines: two start numbers as typed values, 44 numbers; some 11.4 KB a
//   lane, 1.5 MB a file;
// - round position: one section of two numbers, under 1 KB;
// - event file: the header (19 values, the promotion texts of many lines
//   taken as 4096 characters) and up to 1000 rows (teams or participants) of
//   at most 17 values as typed; some 13 MB;
// - language file: the shipped ones hold 45 KB;
// - other key files (settings, team players, the lists the typing learns
//   from): grow with use, 100000 entries take 4 MB; a key file whose name
//   does not tell its kind may be an event file, and is allowed as much;
// - schedule: shipped, the largest 23 KB; one of 255 heats on 127 lanes
//   would take 1.5 MB;
// - club data: some 4 KB a member, 10000 members 40 MB;
// - the settings store: the recent files (4 paths) and a few values;
// - picture (".bmp"): the decoder takes at most 2^26 pixels of 4 bytes.
// Each limit is well above its figure.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class FileKind {
    HeatFile,
    RoundPosition,
    EventFile,
    LanguageFile,
    KeyFile,
    Schedule,
    ClubData,
    SettingsStore,
    Picture,
};

// The largest file of `kind` that is read, in bytes.
long long maxFileSize(FileKind kind);

// A file a reader did not read.
struct RefusedFile {
    enum class Reason { TooLarge, NotRegular };
    Reason reason = Reason::TooLarge;
    std::string path; // as the reader was given it (Windows-1252)
    long long size = 0;
    long long limit = 0;
};

// Whether the open file `fd` is larger than `kind` allows; a file that is
// gets noted as refused under `path`. Looks only at the size the file
// system gives (nothing is read).
bool refuseIfTooLarge(int fd, std::string_view path, FileKind kind);
// Notes a file refused for another reason.
void noteRefusedFile(RefusedFile refused);

// The files refused since the last call, each once (also when it was
// refused again meanwhile), oldest first; `path` given: only that file's.
std::vector<RefusedFile> takeRefusedFiles(std::optional<std::string_view> path = std::nullopt);

// Who tells the user: called on the thread that runs the program's events,
// when refused files wait to be told (at once, for those noted before it is
// set). Empty: they wait.
void setRefusedFileReporter(std::function<void()> reporter);

} // namespace plat
