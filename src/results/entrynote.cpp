/*
 * Records how far a heat's lane cards have got by the mere presence of one of two small files in
 * the heat folder. SetState makes the wanted note and removes the other, StateOf looks one heat
 * up, and Read lists a whole folder. An entering note also holds an event file's name, which
 * WaitsFor compares with the asking event, so that files sharing a folder keep out of each other's
 * heats. Changes that must follow a save are queued in the event by WaitForSave, and SettleWaiting
 * carries them out once the file is written.
 */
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
#include <unistd.h>

namespace entrynote {

namespace {

std::string noteName(heatfile::EntryNoteKind kind, const Heat& heat)
{
    return heatfile::EntryNoteName(kind, heat.heat, heat.round);
}

constexpr auto kEntering = heatfile::EntryNoteKind::Entering;
constexpr auto kInPart = heatfile::EntryNoteKind::InPart;

bool exists(const std::string& path)
{
    return plat::entryKind(path) == plat::EntryKind::File;
}

} // namespace

// Entering is asked first, so it wins when both notes stand, as they do when the program stops
// halfway through SetState. Whose event the note names plays no part here.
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

plat::WriteResult SetState(const std::string& folder, const Heat& heat, State state, bool durable,
                           std::string_view eventFile)
{
    // This comes before the state is looked at, so even setting None fails without a folder.
    if (folder.empty())
        return {false, {plat::WriteFailure::Kind::NoName, noteName(kEntering, heat), 0}};
    const std::string entering = plat::joinPath(folder, noteName(kEntering, heat));
    const std::string inPart = plat::joinPath(folder, noteName(kInPart, heat));
    // Points at one of the two paths above and is compared by address below. For None it is null,
    // which matches neither, so both notes go.
    const std::string* wanted = state == State::Entering ? &entering : state == State::InPart ? &inPart : nullptr;
    plat::WriteResult result{true, {}};
    // A standing entering note is written again only when it names another event. The note in part
    // is just made where it is missing, as its content is not used.
    if (wanted == &entering && (!exists(entering) || heatfile::EntryNoteEvent(entering) != eventFile)) {
        result = heatfile::NameEntryNote(entering, eventFile);
    } else if (wanted == &inPart && !exists(inPart)) {
        const int fd = plat::openRegularFile(inPart, O_WRONLY | O_CREAT);
        if (fd >= 0)
            ::close(fd);
        else
            result = {false, {plat::WriteFailure::Kind::Create, inPart, errno}};
    }
    // The old note goes after the new one is made: a stop in between leaves both, which reads as
    // Entering, and not a heat without any note.
    for (const std::string* other : {&entering, &inPart}) {
        if (other == wanted || !exists(*other))
            continue;
        // Only the first failure is kept: a failed removal does not replace the failure to make
        // the wanted note.
        if (plat::WriteResult removed = plat::removeFile(*other); !removed && result)
            result = removed;
    }
    // One sync at the end covers both the name made and the name removed.
    if (durable)
        plat::syncFolder(folder);
    return result;
}

std::string EventOf(const std::string& folder, const Heat& heat)
{
    return folder.empty() ? std::string() : heatfile::EntryNoteEvent(plat::joinPath(folder, noteName(kEntering, heat)));
}

// Tried by really opening the note. A heat without a note, or no folder at all, is not unreadable.
bool Unreadable(const std::string& folder, const Heat& heat)
{
    const std::string path = folder.empty() ? std::string() : plat::joinPath(folder, noteName(kEntering, heat));
    if (path.empty() || !exists(path))
        return false;
    const int fd = plat::openRegularFile(path, O_RDONLY);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}

// For a folder "x/heats" and the event "x/b", a note naming "a" gives false while "x/a" stands and
// true once it is gone. A heat with no note gives true as well.
bool WaitsFor(const std::string& folder, const Heat& heat, std::string_view eventPath)
{
    // Must come before the name is compared: an empty name counts as any event's there, which a
    // note that cannot be opened must not claim.
    if (Unreadable(folder, heat))
        return false;
    const std::string event = EventOf(folder, heat);
    if (event.empty() || event == plat::fileNameOf(eventPath))
        return true;
    // The file it names is no longer beside it (renamed or removed outside
    // the program): no other event's rows wait for it, so it is any event's.
    return event.find('/') != std::string::npos
           || plat::entryKind(plat::joinPath(plat::folderOf(folder), event)) == plat::EntryKind::Missing;
}

bool Notes::Has(const Heat& heat) const
{
    return std::find(entering.begin(), entering.end(), heat) != entering.end()
           || std::find(inPart.begin(), inPart.end(), heat) != inPart.end();
}

namespace {

// With a null `eventPath` the entering notes of every event are kept.
Notes read(const std::string& folder, const std::string* eventPath)
{
    Notes notes;
    if (folder.empty())
        return notes;
    std::error_code ec;
    // Errors go to `ec` and end the loop instead of throwing: a missing folder gives no notes, a
    // listing that breaks off gives those found so far.
    for (std::filesystem::directory_iterator it(plat::fsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        // Only what setting a state makes and removes: no folder, no link.
        std::error_code typeError;
        if (it->symlink_status(typeError).type() != std::filesystem::file_type::regular)
            continue;
        if (const auto note = heatfile::ParseEntryNoteName(plat::fromFsPath(it->path().filename())))
            (note->kind == kEntering ? notes.entering : notes.inPart).push_back({note->heat, note->round});
    }
    // A heat that is being entered is not also in part.
    std::erase_if(notes.inPart, [&](const Heat& h) {
        return std::find(notes.entering.begin(), notes.entering.end(), h) != notes.entering.end();
    });
    // Done after the clean-up above: a heat with both notes whose entering note is another event's
    // then appears in neither list.
    if (eventPath)
        std::erase_if(notes.entering, [&](const Heat& h) { return !WaitsFor(folder, h, *eventPath); });
    // By round, then heat: heat 5 of round 1 comes before heat 1 of round 2.
    auto order = [](const Heat& a, const Heat& b) { return a.round != b.round ? a.round < b.round : a.heat < b.heat; };
    std::sort(notes.entering.begin(), notes.entering.end(), order);
    std::sort(notes.inPart.begin(), notes.inPart.end(), order);
    return notes;
}

} // namespace

Notes Read(const std::string& folder)
{
    return read(folder, nullptr);
}

Notes ReadFor(const std::string& folder, const std::string& eventPath)
{
    return read(folder, &eventPath);
}

std::vector<std::string> NotePaths(const std::string& folder, const Heat& heat)
{
    return {plat::joinPath(folder, noteName(kEntering, heat)), plat::joinPath(folder, noteName(kInPart, heat))};
}

bool IsNoteName(std::string_view name)
{
    return heatfile::ParseEntryNoteName(name).has_value();
}

void StopWaiting(CGleitorViewData& event, const std::string& folder, const Heat& heat)
{
    // Entries are matched by the folder's bare name, the form in which WaitForSave stores them.
    const std::string name = plat::fileNameOf(folder);
    std::erase_if(event.m_waiting.entryNotes, [&](const CGleitorViewData::EntryNoteWaiting& w) {
        return w.folderName == name && w.heat == heat.heat && w.round == heat.round;
    });
}

void WaitForSave(CGleitorViewData& event, const std::string& folder, const Heat& heat, bool inPart)
{
    // Drops an earlier entry of the same heat, so that one entry at most waits for it, with the
    // latest `inPart`.
    StopWaiting(event, folder, heat);
    // By the folder's name: after Save As it lies beside the new file.
    event.m_waiting.entryNotes.push_back({plat::fileNameOf(folder), heat.heat, heat.round, inPart});
}

void SettleWaiting(CGleitorViewData& event, const std::string& eventPath, const std::string& formerPath,
                   QWidget* owner)
{
    // The list is emptied before any note is touched. An entry gets one try even if its note
    // cannot be changed, and one queued while a message is open stays for the next save.
    const std::vector<CGleitorViewData::EntryNoteWaiting> waiting = std::move(event.m_waiting.entryNotes);
    event.m_waiting.entryNotes.clear();
    for (const CGleitorViewData::EntryNoteWaiting& w : waiting) {
        // No note is written through a folder that leads elsewhere.
        const std::string folder = heatfile::PathBesideEvent(eventPath, w.folderName);
        // A note another event's rows wait for stays that event's: after
        // Save As beside it, the former file does not count these cards.
        if (folder.empty() || !WaitsFor(folder, {w.heat, w.round}, eventPath))
            continue;
        // One of an earlier build names no file: saved as a file beside the
        // former one, it becomes the former file's, which still lacks them.
        const Heat heat{w.heat, w.round};
        // True when both files share this very heat folder: saved from "x/a" to "x/b" it holds,
        // saved to "y/b" the folders differ, and saved under the same name there is no former file
        // to keep the note for.
        const bool besideFormer = !formerPath.empty() && plat::fileNameOf(formerPath) != plat::fileNameOf(eventPath)
                                  && heatfile::PathBesideEvent(formerPath, w.folderName) == folder;
        State state = w.inPart ? State::InPart : State::None;
        std::string stillLacking;
        // Instead of being settled, the nameless note is written again with the former file's
        // name, so WaitsFor gives it to that file while it stands there.
        if (besideFormer && StateOf(folder, heat) == State::Entering && EventOf(folder, heat).empty()) {
            state = State::Entering;
            stillLacking = plat::fileNameOf(formerPath);
        }
        // Not synced to disk. A failure is told and the loop goes on with the next heat.
        if (const plat::WriteResult set = SetState(folder, heat, state, false, stillLacking); !set)
            heatfile::ReportNotWritten(event.m_languageName, "Bahnkarten eingeben", "Notiz_nicht_geaendert",
                                       set.failure, owner);
    }
}

} // namespace entrynote
