#include "results/entrynote.h"

#include "event/heatfolder.h"
#include "event/viewdata.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/heatfiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace entrynote {

namespace {

constexpr std::string_view kEntering = "Eingabe_";
constexpr std::string_view kInPart = "Teilweise_";
constexpr std::string_view kSuffix = ".offen";

std::string noteName(std::string_view prefix, const Heat& heat)
{
    return std::string(prefix) + std::to_string(heat.heat) + "_" + std::to_string(heat.round) + std::string(kSuffix);
}

// "<prefix><heat>_<round>.offen": the heat.
std::optional<Heat> parse(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix) || !name.ends_with(kSuffix))
        return std::nullopt;
    std::string_view rest = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
    Heat heat;
    int* numbers[] = {&heat.heat, &heat.round};
    for (int i = 0; i < 2; ++i) {
        const size_t end = i == 0 ? rest.find('_') : rest.size();
        // Plain decimals as noteName writes them: a leading zero names
        // no note.
        if (end == 0 || end == std::string_view::npos || end > 6
            || rest.substr(0, end).find_first_not_of("0123456789") != std::string_view::npos
            || (end > 1 && rest[0] == '0'))
            return std::nullopt;
        *numbers[i] = 0;
        for (char c : rest.substr(0, end))
            *numbers[i] = *numbers[i] * 10 + (c - '0');
        rest.remove_prefix(std::min(rest.size(), end + 1));
    }
    return heat;
}

bool exists(const std::string& path)
{
    return plat::entryKind(path) == plat::EntryKind::File;
}

} // namespace

State StateOf(const std::string& folder, const Heat& heat)
{
    if (folder.empty())
        return State::None;
    if (exists(plat::joinPath(folder, noteName(kEntering, heat))))
        return State::Entering;
    if (exists(plat::joinPath(folder, noteName(kInPart, heat))))
        return State::InPart;
    return State::None;
}

plat::WriteResult SetState(const std::string& folder, const Heat& heat, State state, bool durable)
{
    if (folder.empty())
        return {false, {plat::WriteFailure::Kind::NoName, noteName(kEntering, heat), 0}};
    const std::string entering = plat::joinPath(folder, noteName(kEntering, heat));
    const std::string inPart = plat::joinPath(folder, noteName(kInPart, heat));
    const std::string* wanted = state == State::Entering ? &entering : state == State::InPart ? &inPart : nullptr;
    plat::WriteResult result{true, {}};
    if (wanted && !exists(*wanted)) {
        const int fd = plat::openRegularFile(*wanted, O_WRONLY | O_CREAT);
        if (fd >= 0)
            ::close(fd);
        else
            result = {false, {plat::WriteFailure::Kind::Create, *wanted, errno}};
    }
    for (const std::string* other : {&entering, &inPart}) {
        if (other == wanted || !exists(*other))
            continue;
        if (plat::WriteResult removed = plat::removeFile(*other); !removed && result)
            result = removed;
    }
    if (durable)
        plat::syncFolder(folder);
    return result;
}

bool Notes::Has(const Heat& heat) const
{
    return std::find(entering.begin(), entering.end(), heat) != entering.end()
           || std::find(inPart.begin(), inPart.end(), heat) != inPart.end();
}

Notes Read(const std::string& folder)
{
    Notes notes;
    if (folder.empty())
        return notes;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(plat::fsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        // Only what setting a state makes and removes: no folder, no link.
        std::error_code typeError;
        if (it->symlink_status(typeError).type() != std::filesystem::file_type::regular)
            continue;
        const std::string name = plat::fromFsPath(it->path().filename());
        if (const auto heat = parse(name, kEntering))
            notes.entering.push_back(*heat);
        else if (const auto part = parse(name, kInPart))
            notes.inPart.push_back(*part);
    }
    // A heat that is being entered is not also in part.
    std::erase_if(notes.inPart, [&](const Heat& h) {
        return std::find(notes.entering.begin(), notes.entering.end(), h) != notes.entering.end();
    });
    auto order = [](const Heat& a, const Heat& b) { return a.round != b.round ? a.round < b.round : a.heat < b.heat; };
    std::sort(notes.entering.begin(), notes.entering.end(), order);
    std::sort(notes.inPart.begin(), notes.inPart.end(), order);
    return notes;
}

std::vector<std::string> NotePaths(const std::string& folder, const Heat& heat)
{
    return {plat::joinPath(folder, noteName(kEntering, heat)), plat::joinPath(folder, noteName(kInPart, heat))};
}

bool IsNoteName(std::string_view name)
{
    return parse(name, kEntering) || parse(name, kInPart);
}

void StopWaiting(CGleitorViewData& event, const std::string& folder, const Heat& heat)
{
    const std::string name = plat::fileNameOf(folder);
    std::erase_if(event.m_waiting.entryNotes, [&](const CGleitorViewData::EntryNoteWaiting& w) {
        return w.folderName == name && w.heat == heat.heat && w.round == heat.round;
    });
}

void WaitForSave(CGleitorViewData& event, const std::string& folder, const Heat& heat, bool inPart)
{
    StopWaiting(event, folder, heat);
    // By the folder's name: after Save As it lies beside the new file.
    event.m_waiting.entryNotes.push_back({plat::fileNameOf(folder), heat.heat, heat.round, inPart});
}

void SettleWaiting(CGleitorViewData& event, const std::string& eventPath, QWidget* owner)
{
    const std::vector<CGleitorViewData::EntryNoteWaiting> waiting = std::move(event.m_waiting.entryNotes);
    event.m_waiting.entryNotes.clear();
    for (const CGleitorViewData::EntryNoteWaiting& w : waiting) {
        // No note is written through a folder that leads elsewhere.
        const std::string folder = heatfile::PathBesideEvent(eventPath, w.folderName);
        if (folder.empty())
            continue;
        if (const plat::WriteResult set = SetState(folder, {w.heat, w.round}, w.inPart ? State::InPart : State::None);
            !set)
            heatfile::ReportNotWritten(event.m_languageName, "Bahnkarten eingeben", "Notiz_nicht_geaendert",
                                       set.failure, owner);
    }
}

} // namespace entrynote
