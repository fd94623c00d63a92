#pragma once
// Paths in logic are Windows-1252 strings with '/' as separator. Names from
// the data ("Sprachen\deutsch.dll") may use '\'; joinPath accepts both.
// Only fsPath()/fromFsPath() touch the file system's own (UTF-8) names.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/filewriter.h"

namespace plat {

// The folder of the running executable, without a trailing separator.
std::string programFolder();
// Tests point the program folder at a temporary folder.
void setProgramFolder(const std::string& folder);

// Where this user keeps what the program makes or writes beside itself
// ("languageSys.dat", "Sonstiges", "Dokumente", a new event's file): decided
// once a run, at the first ask. The program folder where this user can
// write it and its "Sonstiges" (the folder and its files) and has kept
// nothing in a folder of the user's own before; else the user's settings
// folder (settingsFolder()), the folder that also holds the user's settings.
// A file and its work files and copies always lie in the one folder.
std::string writeFolder();
// Whether writeFolder() is the program folder.
bool writesBesideProgram();

// Whether `path` is the user's own folder (settingsFolder()) or lies below
// it, links followed as far as they stand. What the program makes there is
// this user's alone: it holds member lists and login data, and a home
// folder is often open to every local user.
bool inUsersOwnFolder(std::string_view path);
// The mode for a file or folder made at `path`: `usual` (the umask takes
// its part as ever), without any right for group and others in the user's
// own folder.
unsigned modeToMake(std::string_view path, unsigned usual);
// The next ask decides anew, as a new start of the program would (tests;
// setProgramFolder and setSettingsFolder do it too).
void decideWriteFolderAnew();

// A file or folder the program keeps beside itself (`rel` below it:
// "languageSys.dat", "Sonstiges/Eigenschafts_Werte.ini").
// Where it is read: the user's copy where the program writes in the user's
// folder and the copy is there; else the program folder's, as it stands.
// Reading makes no copy.
std::string programFileToRead(std::string_view rel);
// Where it is written: below writeFolder(). Nothing is made here.
std::string programFileToWrite(std::string_view rel);
// Makes `rel` ready to be written below writeFolder(): its folders made,
// and a file this user has no copy of yet copied there from the program
// folder, so that a writer that changes a part of it in place starts from
// what was read. What failed (a folder, the copy), with the system's reason.
WriteFailure prepareProgramFile(std::string_view rel);
// The same for a folder (the downloads): it and its parents made.
WriteFailure prepareProgramFolder(std::string_view rel);

// Both '\' and '/' become '/'; runs of separators collapse.
std::string normalizeSeparators(std::string_view path);

// base + '/' + rel, with rel's separators normalised. An empty base gives rel.
std::string joinPath(std::string_view base, std::string_view rel);

// Folder part of a path (up to, not including, the last separator); "" if none.
std::string folderOf(std::string_view path);
// Last component of a path.
std::string fileNameOf(std::string_view path);

std::filesystem::path fsPath(std::string_view cp1252Path);
// fsPath(...).native() without the path object (which takes the path apart
// into its components), for the system calls.
std::string nativePath(std::string_view cp1252Path);
std::string fromFsPath(const std::filesystem::path& path);

bool fileExists(std::string_view path);
bool folderExists(std::string_view path);

// What stands under a name, the name itself looked at: a link is a link,
// wherever it leads. The program's own folders and files are a Folder or a
// File; anything else (a link, a named pipe, a device) is none of its own.
enum class EntryKind { Missing, File, Folder, Other };
EntryKind entryKind(std::string_view path);
// `error`, when given, gets the system's error number where it fails. Each
// folder made gets modeToMake's mode; one already there keeps its own.
bool createFolders(std::string_view path, int* error = nullptr);
// Makes one folder level. True when it was made; false with `ec` clear when
// something of that name is there already; false with the cause in `ec`
// when it could not be made.
bool createFolder(std::string_view path, std::error_code& ec);
// Test seam: while set, createFolder fails with this cause (clear: off).
void setCreateFolderFaultForTesting(std::error_code fault);

// Finds `rel` below `folder`, each component matched without regard to case
// when the exact name is missing. Returns the path as it exists on disk.
std::optional<std::string> findFileNoCase(std::string_view folder, std::string_view rel);

// One path component built from data or typing (event kind, date, club names,
// schedule names, downloaded file names): not empty, no separators, not "."
// or "..", no control characters, and short enough for the file system.
bool isSafePathComponent(std::string_view name);

} // namespace plat
