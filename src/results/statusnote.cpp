#include "results/statusnote.h"

#include "core/inifile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"

#include <filesystem>

namespace statusnote {

namespace {

constexpr const char* kSection = "Statusaenderung";

// A value as the key file reads it back: on one line, and ended by ";" so
// that a ";" of its own is not taken for the start of a comment.
std::string stored(std::string_view value)
{
    return CIniTextFile::WithoutLineBreaks(value) + ";";
}

} // namespace

plat::WriteResult Write(const std::string& path, const Note& note)
{
    const std::string text = std::string("[") + kSection + "]\r\nVeranstaltung=" + stored(note.eventName)
                             + "\r\nStartnummer=" + stored(note.startNumber) + "\r\nStatus=" + stored(note.statusKey)
                             + "\r\n";
    return plat::writeFileAtomic(path, text);
}

bool Remove(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(plat::fsPath(path), ec);
    if (ec)
        return false;
    plat::syncFolder(plat::folderOf(path));
    return true;
}

std::optional<Note> Read(const std::string& path)
{
    CIniTextFile file(4);
    if (!file.LoadPathReadOnly(path, false))
        return std::nullopt;
    Note note{file.GetValue(kSection, "Veranstaltung", ""), file.GetValue(kSection, "Startnummer", ""),
              file.GetValue(kSection, "Status", "")};
    return note;
}

} // namespace statusnote
