/*
 * Builds the names of an event's heat folder and files, checks what stands at those paths, and
 * reads the round position and the entry notes kept there. A name grows in steps: the folder name,
 * its component check, the file within it, then the event's folder in front. PathBesideEvent sets
 * RefusedPath between name and path and answers a refusal with an empty string, so callers must
 * cope with an empty path. The path checks keep no result: the disk is asked again on each call.
 */
#include "event/heatfolder.h"

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "event/columnsorter.h"
#include "platform/filewriter.h"
#include "platform/paths.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace heatfile {

namespace {

// "Durchgänge" with the a-umlaut as the single code-page byte.
constexpr const char* kHeatFolderPrefix = "Durchg\xE4nge_";

constexpr std::string_view kEnteringPrefix = "Eingabe_";
constexpr std::string_view kInPartPrefix = "Teilweise_";
constexpr std::string_view kNoteSuffix = ".offen";

// "<prefix><heat>_<round>.offen": the heat and round.
std::optional<std::pair<int, int>> parseNote(std::string_view name, std::string_view prefix)
{
    // The prefixes end in an underscore, which the suffix lacks, so the two cannot overlap in a
    // short name and the length subtraction below cannot wrap.
    if (!name.starts_with(prefix) || !name.ends_with(kNoteSuffix))
        return std::nullopt;
    std::string_view rest = name.substr(prefix.size(), name.size() - prefix.size() - kNoteSuffix.size());
    int numbers[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // The first number ends at the underscore, the second takes all that remains: "3_2" gives
        // 3 and 2, while "3_2_1" fails because "2_1" is not all digits. The limit of six digits
        // keeps both values far within an int.
        const size_t end = i == 0 ? rest.find('_') : rest.size();
        // Plain decimals as EntryNoteName writes them: a leading zero
        // names no note.
        if (end == 0 || end == std::string_view::npos || end > 6
            || rest.substr(0, end).find_first_not_of("0123456789") != std::string_view::npos
            || (end > 1 && rest[0] == '0'))
            return std::nullopt;
        for (char c : rest.substr(0, end))
            numbers[i] = numbers[i] * 10 + (c - '0');
        // Drops the number and its underscore. After the second number end + 1 is one more than
        // what is left, and remove_prefix beyond the size is undefined, hence the min.
        rest.remove_prefix(std::min(rest.size(), end + 1));
    }
    return std::pair(numbers[0], numbers[1]);
}

} // namespace

std::string FolderNameOf(std::string_view kind, std::string_view date, bool finals)
{
    std::string name = kHeatFolderPrefix;
    if (finals)
        name += "Finale_";
    name += kind;
    name += '_';
    name += date;
    return name;
}

std::string EventFolder(std::string_view eventPath)
{
    // Not the current directory, and not the program folder the user may
    // not write: a new event's things lie where its file will go.
    const std::string folder = plat::folderOf(eventPath);
    return folder.empty() ? plat::writeFolder() : folder;
}

std::optional<std::string> HeatFolderName(std::string_view kind, std::string_view date, bool finals)
{
    std::string name = FolderNameOf(kind, date, finals);
    if (!plat::isSafePathComponent(name))
        return std::nullopt;
    return name;
}

std::optional<std::string> HeatFileName(std::string_view kind, std::string_view date, bool finals, int heat,
                                        int round)
{
    const auto folder = HeatFolderName(kind, date, finals);
    if (!folder)
        return std::nullopt;
    // Two ints of at most 11 characters, two underscores, ".dat" and the terminator need 29 bytes
    // at most.
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "_%d_%d.dat", heat, round);
    // The kind enters this name as well, so the file gets a component check of its own before the
    // joining slash is added.
    const std::string file = "Durchgang_" + std::string(kind) + numbers;
    if (!plat::isSafePathComponent(file))
        return std::nullopt;
    return *folder + "/" + file;
}

std::optional<std::string> RoundPositionFileName(std::string_view kind, std::string_view date, bool finals)
{
    const auto folder = HeatFolderName(kind, date, finals);
    if (!folder)
        return std::nullopt;
    return *folder + "/Durchgang_Runde.dat";
}

std::string BesideEvent(std::string_view eventPath, std::string_view relName)
{
    return plat::joinPath(EventFolder(eventPath), relName);
}

std::string PathBesideEvent(std::string_view eventPath, std::string_view relName)
{
    // Every reader, writer and deleter of the heat folder comes here: what
    // leads out of the event's folder gets no path to go through.
    if (RefusedPath(eventPath, relName))
        return {};
    return BesideEvent(eventPath, relName);
}

std::string DisplayPath(std::string_view eventPath, std::string_view relName)
{
    // Outside the program folder the user would not know where to look.
    if (plat::folderOf(eventPath).empty() && plat::writesBesideProgram())
        return std::string(relName);
    return BesideEvent(eventPath, relName);
}

std::optional<std::string> RefusedPath(std::string_view eventPath, std::string_view relName)
{
    // The split looks for '/' alone, so separators are unified first. Without a slash the whole
    // name is taken as the folder.
    const std::string rel = plat::normalizeSeparators(relName);
    const auto slash = rel.find('/');
    const std::string folder = BesideEvent(eventPath, rel.substr(0, slash));
    const plat::EntryKind folderKind = plat::entryKind(folder);
    // A missing folder can hold no file, so the file is not looked at.
    if (folderKind == plat::EntryKind::Missing)
        return std::nullopt;
    if (folderKind != plat::EntryKind::Folder)
        return folder;
    if (slash == std::string::npos)
        return std::nullopt;
    const std::string file = BesideEvent(eventPath, rel);
    const plat::EntryKind fileKind = plat::entryKind(file);
    if (fileKind == plat::EntryKind::Missing || fileKind == plat::EntryKind::File)
        return std::nullopt;
    return file;
}

PositionState ReadRoundPosition(std::string_view eventPath, std::string_view kind, std::string_view date,
                                PositionPlace place, const CStringCipher& cipher, int& heat, int& round)
{
    // Both finals places look in the finals folder first. The fallback below calls again with
    // Group, which has no fallback, so it goes one step deep at most.
    const auto rel = RoundPositionFileName(kind, date, place != PositionPlace::Group);
    // Finals in pairs recorded their position beside the group heats
    // before: an event whose finals folder holds none reads it there.
    if (place == PositionPlace::FinalsInPairs
        && (!rel || plat::entryKind(BesideEvent(eventPath, *rel)) == plat::EntryKind::Missing))
        return ReadRoundPosition(eventPath, kind, date, PositionPlace::Group, cipher, heat, round);
    CIniTextFile file(4);
    if (!rel || !file.LoadPathReadOnly(PathBesideEvent(eventPath, *rel), false))
        return PositionState::NoFile;
    // No section, or one too short to hold both values.
    const std::string_view section = file.GetSectionCount() >= 1 ? file.SectionNameAt(1) : std::string_view();
    const int n = section.empty() ? 0 : file.GetKeyCount(section);
    if (n < 2)
        return PositionState::Empty;
    // The check above keeps n - 2 from going below 0; with five keys, indexes 3 and 4 are read.
    // Only here are heat and round written: for NoFile and Empty they keep the caller's values.
    heat = ReadCellInteger(file.DecipherValueAt(section, n - 2, cipher).text);
    round = ReadCellInteger(file.DecipherValueAt(section, n - 1, cipher).text);
    return PositionState::Read;
}

std::string EntryNoteName(EntryNoteKind kind, int heat, int round)
{
    return std::string(kind == EntryNoteKind::Entering ? kEnteringPrefix : kInPartPrefix) + std::to_string(heat) + "_"
           + std::to_string(round) + std::string(kNoteSuffix);
}

std::optional<EntryNote> ParseEntryNoteName(std::string_view name)
{
    // No name starts with both prefixes, so the order of the kinds does not matter.
    for (const EntryNoteKind kind : {EntryNoteKind::Entering, EntryNoteKind::InPart})
        if (const auto heat = parseNote(name, kind == EntryNoteKind::Entering ? kEnteringPrefix : kInPartPrefix))
            return EntryNote{kind, heat->first, heat->second};
    return std::nullopt;
}

std::string EntryNoteEvent(const std::string& path)
{
    const int fd = plat::openRegularFile(path, O_RDONLY);
    if (fd < 0)
        return {};
    // A file name is far shorter: more names no event anyway.
    char buffer[1024];
    std::string content;
    ssize_t n = 0;
    // Ends at the end of the file, on a read error, or once 1024 bytes are gathered. The size is
    // tested before each read, so short reads can bring the text to 2047 bytes at most (1023 +
    // 1024).
    while (content.size() < sizeof buffer && (n = ::read(fd, buffer, sizeof buffer)) > 0)
        content.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return content;
}

plat::WriteResult NameEntryNote(const std::string& path, std::string_view eventFileName)
{
    return plat::writeFileAtomic(path, eventFileName);
}

plat::WriteResult NameEntryNotes(const std::string& folder, std::string_view eventFileName)
{
    // Listed whole first: the writes add and rename files in the folder.
    std::vector<std::string> notes;
    std::error_code ec;
    // The error_code overloads report a listing error instead of throwing; a missing folder thus
    // gives no notes and a successful result.
    for (std::filesystem::directory_iterator it(plat::fsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        // symlink_status does not follow links, so a link to a regular file is passed over, as is
        // an entry whose type cannot be read.
        std::error_code typeError;
        if (it->symlink_status(typeError).type() != std::filesystem::file_type::regular)
            continue;
        const std::string name = plat::fromFsPath(it->path().filename());
        if (const auto note = ParseEntryNoteName(name); note && note->kind == EntryNoteKind::Entering)
            notes.push_back(plat::joinPath(folder, name));
    }
    plat::WriteResult result{true, {}};
    for (const std::string& path : notes) {
        // Notes that already name this event are not written again.
        if (EntryNoteEvent(path) == eventFileName)
            continue;
        // Only the first failure is kept, and the loop goes on, so one note that cannot be written
        // does not stop the others from being named.
        if (const plat::WriteResult named = NameEntryNote(path, eventFileName); !named && result)
            result = named;
    }
    return result;
}

} // namespace heatfile
