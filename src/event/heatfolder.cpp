#include "event/heatfolder.h"

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "event/columnsorter.h"
#include "platform/paths.h"

#include <cstdio>

namespace heatfile {

namespace {

// "Durchgänge" with the a-umlaut as the single code-page byte.
constexpr const char* kHeatFolderPrefix = "Durchg\xE4nge_";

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
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "_%d_%d.dat", heat, round);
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
    const std::string rel = plat::normalizeSeparators(relName);
    const auto slash = rel.find('/');
    const std::string folder = BesideEvent(eventPath, rel.substr(0, slash));
    const plat::EntryKind folderKind = plat::entryKind(folder);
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
    heat = ReadCellInteger(file.DecipherValueAt(section, n - 2, cipher).text);
    round = ReadCellInteger(file.DecipherValueAt(section, n - 1, cipher).text);
    return PositionState::Read;
}

} // namespace heatfile
