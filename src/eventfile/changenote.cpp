/*
 * Lets a command that touches several files of an event's folder be undone as a whole, even after
 * the program has ended halfway. A Change sets the originals aside beside the note and lists them
 * in that note on the disk, so Begin and the Keep calls have to come before the writes and moves
 * they cover. Finish then drops the note and the copies, while PutBack restores the originals and
 * finishes only if nothing failed. A note still standing later is read back into a fresh Change
 * and takes the same PutBack path. Notes that could not be settled wait in the event's
 * `changeNotesLeft` until SettleLeft or PutBackWhatWasLeft clears them.
 */
#include "eventfile/changenote.h"

#include "core/inifile.h"
#include "core/language.h"
#include "event/heatfolder.h"
#include "event/viewdata.h"
#include "eventfile/eventfilesupport.h"
#include "eventfile/eventfolders.h"
#include "platform/foldercopy.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace changenote {

namespace {

// Names the section in the note and also the section of the language files from which the messages
// here are read.
constexpr const char* kSection = "Aenderung";
constexpr const char* kSuffix = ".Aenderung";

std::string stored(std::string_view value)
{
    return CIniTextFile::StoredValue(value, true);
}

// The note's own folder is the base for both kinds of `copy`: a bare "<note name>.<n>" and, for a
// recorded move, a relative path that may have several steps.
std::string copyPath(const std::string& notePath, const std::string& copy)
{
    return plat::joinPath(plat::folderOf(notePath), copy);
}

// `rel` below `folder`, each step one harmless name and every folder on
// the way a folder of its own (no link): nothing is put back through a
// note that leads elsewhere. A file's place is never a folder; a folder's
// place (`folderPlace`) may hold anything.
std::optional<std::string> placeBelow(const std::string& folder, const std::string& rel, bool folderPlace = false)
{
    if (rel.empty())
        return std::nullopt;
    std::string path = folder;
    size_t start = 0;
    while (true) {
        // "a/b.txt" takes two rounds: "a" is checked as a name and as a folder, then "b.txt" only
        // as a name, because the loop ends before the folder check.
        const size_t end = rel.find('/', start);
        const std::string part = rel.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!plat::isSafePathComponent(part))
            return std::nullopt;
        path = plat::joinPath(path, part);
        if (end == std::string::npos)
            break;
        // A missing folder on the way is accepted, so a place whose parent has vanished still
        // counts as a place; a file or a link there does not.
        const plat::EntryKind kind = plat::entryKind(path);
        if (kind != plat::EntryKind::Folder && kind != plat::EntryKind::Missing)
            return std::nullopt;
        start = end + 1;
    }
    // The file itself goes back as the writer writes it (through a link,
    // never into a folder).
    if (!folderPlace && plat::entryKind(path) == plat::EntryKind::Folder)
        return std::nullopt;
    return path;
}

// The changes begun in this program whose notes stand.
std::vector<Change*>& running()
{
    static std::vector<Change*> changes;
    return changes;
}

// The copies a note names are "<note name>.<n>": nothing else is read or removed.
bool isCopyOf(const std::string& notePath, const std::string& copy)
{
    const std::string prefix = plat::fileNameOf(notePath) + ".";
    // For a note "x.Aenderung" the name "x.Aenderung.12" passes, while "x.Aenderung." and
    // "x.Aenderung.1a" do not; at most six digits may follow the dot.
    if (!copy.starts_with(prefix) || copy.size() == prefix.size() || copy.size() > prefix.size() + 6)
        return false;
    return copy.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

// A folder's place as it should be: `copy` (what was moved aside) moved
// back, or nothing where `copy` is empty. A copy the note names that is
// not there was never moved: what stands at the place is the original.
std::optional<plat::WriteFailure> putBackFolder(const std::string& place, const std::string& copy)
{
    const bool copyThere = !copy.empty() && plat::entryKind(copy) != plat::EntryKind::Missing;
    // Leaving here without touching the place also makes a second attempt harmless: a folder
    // already moved back has no copy left, and must not be removed as if it were the changed one.
    if (!copy.empty() && !copyThere)
        return std::nullopt;
    if (plat::entryKind(place) != plat::EntryKind::Missing) {
        // The outcome is judged by looking at the place again, since the move back needs it free.
        // With an empty `copy` this removal is the whole put-back.
        plat::removeTree(place);
        if (plat::entryKind(place) != plat::EntryKind::Missing)
            return plat::WriteFailure{plat::WriteFailure::Kind::Remove, place, errno};
    }
    if (copyThere && !plat::movePath(copy, place))
        return plat::WriteFailure{plat::WriteFailure::Kind::Replace, place, errno};
    plat::syncFolder(plat::folderOf(place));
    return std::nullopt;
}

} // namespace

// No bytes means that nothing may stand at the path. With bytes, only a readable regular file of
// exactly that content counts; a folder or an unreadable file gives false.
bool StandsAs(const std::string& path, const std::optional<std::string>& bytes)
{
    const plat::EntryKind kind = plat::entryKind(path);
    if (!bytes)
        return kind == plat::EntryKind::Missing;
    const auto now = kind == plat::EntryKind::File ? plat::readFile(path) : std::nullopt;
    return now && *now == *bytes;
}

// Bytes are written and a missing value removes the file. What already matches is left alone, so a
// repeated put-back rewrites only what still differs.
plat::WriteResult PutAs(const std::string& path, const std::optional<std::string>& bytes)
{
    if (StandsAs(path, bytes))
        return {true, {}};
    return bytes ? plat::writeFileAtomic(path, *bytes) : plat::removeFile(path);
}

void RemoveStrayCopies(const std::string& eventPath)
{
    const std::string notePath = NotePath(eventPath);
    // While a note stands, its copies may be the only originals left, so nothing is cleared. Only
    // without a note do they belong to nobody.
    if (notePath.empty() || plat::entryKind(notePath) != plat::EntryKind::Missing)
        return;
    const std::string folder = plat::folderOf(notePath);
    std::error_code ec;
    // An error ends the walk quietly, at the opening of the folder as well as between two entries;
    // strays not reached remain for a later call.
    for (std::filesystem::directory_iterator it(plat::fsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = plat::fromFsPath(it->path().filename());
        std::error_code typeError;
        if (!isCopyOf(notePath, name))
            continue;
        // A folder's copy (KeepFolder) too: named by the note before it was
        // moved aside, it is nobody's once the note is gone.
        const std::filesystem::file_type type = it->symlink_status(typeError).type();
        if (type == std::filesystem::file_type::regular)
            plat::removeFile(plat::joinPath(folder, name));
        else if (type == std::filesystem::file_type::directory || type == std::filesystem::file_type::symlink)
            plat::removeTree(plat::joinPath(folder, name));
    }
}

// An empty result means that no note can belong to this path, and callers have to test for it
// before using it. The event file's full name, extension included, goes into the note's name.
std::string NotePath(const std::string& eventPath)
{
    if (eventPath.empty() || plat::fileNameOf(eventPath).empty())
        return {};
    return plat::joinPath(heatfile::EventFolder(eventPath), plat::fileNameOf(eventPath) + kSuffix);
}

// Rewrites the whole note from the members each time, atomically, so the disk holds either the
// previous list or the new one. Entries count from 1, and Read finds them through the two totals.
// An empty "Kopie" records that nothing stood at the place; the "Ordner" and "Verschoben" lines
// appear only where they apply. The closing line break matters, because Read requires the last
// line to be ended.
plat::WriteResult Change::WriteNote() const
{
    std::string text = std::string("[") + kSection + "]\r\nBefehl=" + stored(m_command) + "\r\nZeilen="
                       + stored(std::to_string(m_detail.size())) + "\r\n";
    for (size_t i = 0; i < m_detail.size(); ++i)
        text += "Zeile" + std::to_string(i + 1) + "=" + stored(CIniTextFile::WithoutLineBreaks(m_detail[i])) + "\r\n";
    text += "Dateien=" + stored(std::to_string(m_kept.size())) + "\r\n";
    for (size_t i = 0; i < m_kept.size(); ++i)
        text += "Datei" + std::to_string(i + 1) + "=" + stored(m_kept[i].rel) + "\r\nKopie" + std::to_string(i + 1)
                + "=" + stored(m_kept[i].copy) + (m_kept[i].folder ? "\r\nOrdner" + std::to_string(i + 1) + "=1" : "")
                + (m_kept[i].moved ? "\r\nVerschoben" + std::to_string(i + 1) + "=1" : "") + "\r\n";
    return plat::writeFileAtomic(m_notePath, text);
}

// Neither finishes nor puts back: a note still on the disk stays there with its copies, for a
// later Read to pick up.
Change::~Change()
{
    std::erase(running(), this);
}

// Gives null without a path, with a note waiting for this event, or with no active change at its
// place. The Change belongs to its holder, so the pointer must not outlive it.
Change* Change::RunningFor(const CGleitorViewData& event)
{
    if (event.m_eventFilePath.empty())
        return nullptr;
    // One left for a put-back is no command running: the next save puts it back.
    for (const CGleitorViewData::WaitingForSave::ChangeNoteLeft& left : event.m_waiting.changeNotesLeft)
        if (eventfile::samePlace(left.eventPath, event.m_eventFilePath))
            return nullptr;
    for (Change* change : running())
        if (change->Active() && eventfile::samePlace(change->m_eventPath, event.m_eventFilePath))
            return change;
    return nullptr;
}

plat::WriteResult Change::Begin(const std::string& eventPath, std::string command, std::vector<std::string> detail,
                                const std::vector<std::string>& paths)
{
    // Emptied before any check, so a Begin that is refused leaves no path or entries of an earlier
    // run behind.
    m_notePath.clear();
    m_kept.clear();
    const std::string notePath = NotePath(eventPath);
    if (notePath.empty())
        return {false, {plat::WriteFailure::Kind::NoName, eventPath, 0}};
    // One left by a change whose put-back failed is the next Open's.
    if (plat::entryKind(notePath) != plat::EntryKind::Missing)
        return {false, {plat::WriteFailure::Kind::Create, notePath, EEXIST}};
    // Numbering starts again at ".1", so strays have to be gone before the new copies take their
    // names.
    RemoveStrayCopies(eventPath);
    m_eventPath = eventPath;
    m_command = std::move(command);
    m_detail = std::move(detail);
    // Set before Keep, which does nothing on an inactive Change, and cleared again if Keep fails,
    // so a failed Begin leaves the Change inactive.
    m_notePath = notePath;
    // The event file heads the list. As PutBack walks from the end, it is the last one to be
    // restored.
    std::vector<std::string> all{eventPath};
    all.insert(all.end(), paths.begin(), paths.end());
    if (plat::WriteResult kept = Keep(all); !kept) {
        m_notePath.clear();
        return kept;
    }
    // One Change may begin again after it has finished, and must still be listed only once.
    if (std::find(running().begin(), running().end(), this) == running().end())
        running().push_back(this);
    return {true, {}};
}

// Protects the first state kept: a path asked for again after it was written would otherwise have
// its changed content taken for the original. The comparison is by normalized path text below the
// note's folder.
bool Change::Keeps(const std::string& path) const
{
    const std::string folder = plat::folderOf(m_notePath);
    for (const Kept& kept : m_kept)
        if (plat::joinPath(folder, kept.rel) == plat::normalizeSeparators(path))
            return true;
    return false;
}

// Sets aside the current state of files before they are written. Without an active change it
// succeeds and does nothing, so a caller need not ask first. On failure the list and the note
// stand as they did before the call.
plat::WriteResult Change::Keep(const std::vector<std::string>& paths, const std::string& detail)
{
    if (!Active())
        return {true, {}};
    const plat::RenamesUncountedForTesting uncounted;
    const std::string folder = plat::folderOf(m_notePath);
    const size_t keptBefore = m_kept.size();
    // Takes back only what this call added. Entries from `keptBefore` downwards keep their copies,
    // since the note on the disk still names them.
    auto undo = [&](plat::WriteResult failed) {
        for (size_t i = keptBefore; i < m_kept.size(); ++i)
            if (!m_kept[i].copy.empty())
                plat::removeFile(copyPath(m_notePath, m_kept[i].copy));
        m_kept.resize(keptBefore);
        return failed;
    };
    // The copies go to the disk together (another name of each file where
    // the file system keeps one), all of them or none.
    plat::AtomicWriteBatch copies;
    copies.SetWholeOrNothing(true);
    bool copying = false;
    for (const std::string& path : paths) {
        // Entries are added within this loop, so a path given twice in one call is also kept only
        // once.
        if (path.empty() || Keeps(path))
            continue;
        const std::string normal = plat::normalizeSeparators(path);
        // Places are stored relative to the event's folder, so a path outside it cannot be kept.
        // With the folder "/e", "/e/sub/a.txt" becomes "sub/a.txt".
        if (!normal.starts_with(folder + "/"))
            return undo({false, {plat::WriteFailure::Kind::NoName, normal, 0}});
        Kept kept{normal.substr(folder.size() + 1), {}};
        // A folder in a file's place is never written: nothing to keep.
        if (plat::entryKind(normal) == plat::EntryKind::Folder)
            continue;
        if (!placeBelow(folder, kept.rel))
            return undo({false, {plat::WriteFailure::Kind::NotRegular, normal, 0}});
        // A missing file is still entered, with an empty copy; that entry is what makes PutBack
        // remove a file the command created.
        if (plat::entryKind(normal) != plat::EntryKind::Missing) {
            // The number is the entry's position in the note. If the second of three files is
            // missing, the copies are ".1" and ".3", so a number is never used twice in one list.
            kept.copy = plat::fileNameOf(m_notePath) + "." + std::to_string(m_kept.size() + 1);
            copies.Copy(normal, copyPath(m_notePath, kept.copy));
            copying = true;
        }
        m_kept.push_back(kept);
    }
    if (copying) {
        // The copies come before the note that names them, because PutBack reports a named file
        // copy it cannot read as a failure. If the program ends between the two, they are strays
        // that RemoveStrayCopies can clear.
        copies.Commit();
        if (!copies.Failures().empty())
            return undo({false, copies.Failures().front().failure});
    }
    if (!detail.empty())
        m_detail.push_back(detail);
    // Nothing new was entered, so the note on the disk is already right and is not rewritten.
    if (m_kept.size() == keptBefore && detail.empty())
        return {true, {}};
    if (plat::WriteResult written = WriteNote(); !written) {
        if (!detail.empty())
            m_detail.pop_back();
        return undo(written);
    }
    return {true, {}};
}

// Moves a whole folder aside instead of copying it, so after success its place is free for the
// command to fill. If nothing stood there, the entry has an empty copy and putting back removes
// whatever was created.
plat::WriteResult Change::KeepFolder(const std::string& path)
{
    if (!Active() || path.empty() || Keeps(path))
        return {true, {}};
    const plat::RenamesUncountedForTesting uncounted;
    const std::string folder = plat::folderOf(m_notePath);
    const std::string normal = plat::normalizeSeparators(path);
    if (!normal.starts_with(folder + "/"))
        return {false, {plat::WriteFailure::Kind::NoName, normal, 0}};
    Kept kept{normal.substr(folder.size() + 1), {}, true};
    if (!placeBelow(folder, kept.rel, true))
        return {false, {plat::WriteFailure::Kind::NotRegular, normal, 0}};
    const bool standing = plat::entryKind(normal) != plat::EntryKind::Missing;
    if (standing)
        kept.copy = plat::fileNameOf(m_notePath) + "." + std::to_string(m_kept.size() + 1);
    // Named first: a program ended right after the move finds it in the note.
    m_kept.push_back(kept);
    if (plat::WriteResult written = WriteNote(); !written) {
        m_kept.pop_back();
        return written;
    }
    if (standing && !plat::movePath(normal, copyPath(m_notePath, kept.copy))) {
        // Taken before WriteNote, whose own file calls could overwrite errno.
        const int error = errno;
        // A copy the note names but that is not there puts nothing back.
        m_kept.pop_back();
        WriteNote();
        return {false, {plat::WriteFailure::Kind::Replace, normal, error}};
    }
    plat::syncFolder(folder);
    return {true, {}};
}

// Only records the moves; the caller carries them out afterwards. Either all pairs enter the list
// or none, and a pair whose move never happened is skipped on put-back because nothing stands at
// its destination.
plat::WriteResult Change::KeepMoves(const std::vector<Move>& moves)
{
    if (!Active() || moves.empty())
        return {true, {}};
    const plat::RenamesUncountedForTesting uncounted;
    const std::string folder = plat::folderOf(m_notePath);
    const size_t before = m_kept.size();
    for (const auto& [from, to] : moves) {
        const std::string home = plat::normalizeSeparators(from);
        const std::string away = plat::normalizeSeparators(to);
        if (!home.starts_with(folder + "/") || !away.starts_with(folder + "/")) {
            m_kept.resize(before);
            return {false, {plat::WriteFailure::Kind::NoName, home.starts_with(folder + "/") ? away : home, 0}};
        }
        // Here `copy` holds the destination's relative path and not a numbered name. Both flags
        // are set, so PutBack treats it as a folder and Finish leaves it alone.
        m_kept.push_back({home.substr(folder.size() + 1), away.substr(folder.size() + 1), true, true});
    }
    // Named before the first move: a program ended after it finds each one.
    if (plat::WriteResult written = WriteNote(); !written) {
        m_kept.resize(before);
        return written;
    }
    return {true, {}};
}

plat::WriteResult Change::Finish()
{
    if (!Active())
        return {true, {}};
    // Clearing the path makes the Change inactive. It is restored if the note cannot be removed,
    // so the change can still be put back or finished later.
    const std::string notePath = std::exchange(m_notePath, std::string());
    // The note goes first: without it the copies are nobody's.
    if (plat::WriteResult removed = plat::removeFile(notePath); !removed) {
        m_notePath = notePath;
        return removed;
    }
    for (const Kept& kept : m_kept) {
        // The `copy` of a move is the moved folder itself, at its new place. Removing it here
        // would destroy the result of the command.
        if (kept.copy.empty() || kept.moved)
            continue;
        if (kept.folder)
            plat::removeTree(copyPath(notePath, kept.copy));
        else
            plat::removeFile(copyPath(notePath, kept.copy));
    }
    m_kept.clear();
    return {true, {}};
}

bool Change::FinishAndTell(CGleitorViewData& event, QWidget* owner)
{
    const plat::WriteResult finished = Finish();
    if (finished)
        return true;
    // The command's result stands and only the note is in the way, so it is left for removal and
    // not for a put-back.
    Leave(event, false);
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, event.m_languageName);
    plat::messageBox(texts.GetValue(kSection, "Notiz_nicht_entfernt", "") + "\n"
                         + lang::writeFailureText(texts, finished.failure),
                     lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP, owner);
    return false;
}

// An empty result means that everything is back and the note is gone. One failed entry does not
// stop the others, and any failure keeps the note and copies for another attempt.
std::vector<plat::WriteFailure> Change::PutBack()
{
    std::vector<plat::WriteFailure> failures;
    if (!Active())
        return failures;
    const std::string folder = plat::folderOf(m_notePath);
    // Backwards, because a later step may have used a place freed by an earlier one. After the
    // moves A to B and C to A, first A goes back to C and then B to A; forwards, restoring A would
    // first remove what came from C.
    for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
        const std::optional<std::string> place = placeBelow(folder, it->rel, it->folder);
        if (it->folder) {
            if (!place)
                failures.push_back({plat::WriteFailure::Kind::NotRegular, plat::joinPath(folder, it->rel), 0});
            else if (const auto failed = putBackFolder(*place, it->copy.empty() ? "" : copyPath(m_notePath, it->copy)))
                failures.push_back(*failed);
            continue;
        }
        // Stays without a value for an empty copy, which PutAs takes as an order to remove the
        // file.
        std::optional<std::string> bytes;
        if (!it->copy.empty()) {
            bytes = plat::readFile(copyPath(m_notePath, it->copy));
            if (!bytes) {
                failures.push_back({plat::WriteFailure::Kind::ReadSource, copyPath(m_notePath, it->copy), errno});
                continue;
            }
        }
        if (!place) {
            failures.push_back({plat::WriteFailure::Kind::NotRegular, plat::joinPath(folder, it->rel), 0});
            continue;
        }
        if (plat::WriteResult written = PutAs(*place, bytes); !written)
            failures.push_back(written.failure);
    }
    // Finish removes the copies, so it may run only when no entry still needs one.
    if (failures.empty())
        if (plat::WriteResult finished = Finish(); !finished)
            failures.push_back(finished.failure);
    return failures;
}

namespace {

using NotesLeft = std::vector<CGleitorViewData::WaitingForSave::ChangeNoteLeft>;

// The note left beside the event file at `eventPath`, if one is.
NotesLeft::iterator noteLeftAt(NotesLeft& left, const std::string& eventPath)
{
    return std::find_if(left.begin(), left.end(),
                        [&](const auto& note) { return eventfile::samePlace(note.eventPath, eventPath); });
}

} // namespace

// Keeps one entry for each event place. A wish to put back is never weakened: once `putBack` is
// true, a later call with false leaves it true.
void Change::Leave(CGleitorViewData& event, bool putBack) const
{
    NotesLeft& left = event.m_waiting.changeNotesLeft;
    const auto found = noteLeftAt(left, m_eventPath);
    if (found == left.end())
        left.push_back({m_eventPath, putBack});
    else
        found->putBack = found->putBack || putBack;
}

std::vector<plat::WriteFailure> Change::PutBackOrLeave(CGleitorViewData& event)
{
    std::vector<plat::WriteFailure> failures = PutBack();
    if (!failures.empty())
        Leave(event, true);
    return failures;
}

// Restores nothing now. From here on RunningFor gives null for this event, as its note is listed
// as waiting.
void Change::LeaveForPutBack(CGleitorViewData& event)
{
    if (Active())
        Leave(event, true);
}

// Works from the entries this Change still holds in memory and does not read the note again. An
// empty result can also mean that there was nothing to put back, because the Change is inactive or
// its note waits only for removal.
std::vector<plat::WriteFailure> Change::PutBackWhatWasLeft(CGleitorViewData& event)
{
    NotesLeft& left = event.m_waiting.changeNotesLeft;
    const auto found = Active() ? noteLeftAt(left, m_eventPath) : left.end();
    if (found == left.end() || !found->putBack)
        return {};
    std::vector<plat::WriteFailure> failures = PutBack();
    if (failures.empty())
        left.erase(found);
    return failures;
}

// The note left beside the event file at `eventPath`, read into `change`
// (the files it keeps) and `left` (what Open tells); none where there is
// no note. `left.damaged` where it does not read whole or names a file
// outside the event's folder.
std::optional<Left> Change::Read(const std::string& eventPath, Change& change)
{
    const std::string notePath = NotePath(eventPath);
    if (notePath.empty() || plat::entryKind(notePath) == plat::EntryKind::Missing)
        return std::nullopt;
    Left left;
    CIniTextFile file(4);
    const std::string folder = plat::folderOf(notePath);
    // A line break is never a value: the default tells a missing key.
    auto value = [&file](const std::string& key) -> std::optional<std::string> {
        std::string text = file.GetValue(kSection, key, "\n");
        if (text == "\n")
            return std::nullopt;
        return text;
    };
    // A count as the note writes it; -1 where it is none.
    auto count = [&](const char* key) {
        const std::optional<std::string> text = value(key);
        // At most four digits, so std::stoi cannot overflow; "10000" counts as no number and makes
        // the note damaged.
        if (!text || text->empty() || text->size() > 4 || text->find_first_not_of("0123456789") != std::string::npos)
            return -1;
        return std::stoi(*text);
    };
    // Written whole, its last line ends: one cut short may name a copy or a
    // place only in part (".Aenderung.1" of ".Aenderung.12").
    std::optional<std::string> bytes = plat::readEndedNote(notePath, plat::FileKind::KeyFile);
    const bool read = bytes.has_value();
    if (read)
        file.LoadBytesReadOnly(notePath, std::move(*bytes), false);
    const int lines = read ? count("Zeilen") : -1;
    const int files = read ? count("Dateien") : -1;
    const std::optional<std::string> command = value("Befehl");
    if (lines < 0 || files < 0 || !command) {
        left.damaged = true;
        return left;
    }
    left.command = *command;
    // A missing detail line is passed over, since it only feeds the message. A faulty file entry
    // below rejects the whole note, since it decides what is overwritten.
    for (int i = 1; i <= lines; ++i)
        if (const auto line = value("Zeile" + std::to_string(i)))
            left.detail.push_back(*line);
    for (int i = 1; i <= files; ++i) {
        const std::optional<std::string> rel = value("Datei" + std::to_string(i));
        const std::optional<std::string> copy = value("Kopie" + std::to_string(i));
        const std::optional<std::string> kind = value("Ordner" + std::to_string(i));
        const std::optional<std::string> movedMark = value("Verschoben" + std::to_string(i));
        const bool isFolder = kind == "1";
        const bool moved = isFolder && movedMark == "1";
        // The marks may only be "1", and a move must also be marked as a folder, as WriteNote
        // writes them. Both ends of a move have to lie below the event's folder; any other copy is
        // empty or one of this note's numbered names.
        if (!rel || !copy || (kind && !isFolder) || (movedMark && !moved) || !placeBelow(folder, *rel, isFolder)
            || (moved ? !placeBelow(folder, *copy, true) : !copy->empty() && !isCopyOf(notePath, *copy))) {
            left.damaged = true;
            return left;
        }
        change.m_kept.push_back({*rel, *copy, isFolder, moved});
    }
    // Set only after each entry has passed, so a damaged note leaves `change` without a note path
    // and nothing can be put back through it.
    change.m_notePath = notePath;
    change.m_eventPath = eventPath;
    return left;
}

// No value means that there was no note. A damaged one is left untouched on the disk and only
// reported through `damaged`.
std::optional<Left> PutBackLeft(const std::string& eventPath)
{
    Change change;
    std::optional<Left> left = Change::Read(eventPath, change);
    if (left && !left->damaged)
        left->failures = change.PutBack();
    return left;
}

// Only reads, and leaves note and copies as they are. It is all or nothing: one unreadable copy or
// one folder entry gives no value. A file without bytes in the result did not exist before the
// change.
std::optional<std::vector<KeptFile>> KeptBefore(const std::string& eventPath)
{
    Change change;
    const std::optional<Left> left = Change::Read(eventPath, change);
    if (!left || left->damaged)
        return std::nullopt;
    std::vector<KeptFile> files;
    const std::string folder = plat::folderOf(change.m_notePath);
    for (const Change::Kept& kept : change.m_kept) {
        // A folder's place (a Save As's) or a move is no file's content.
        if (kept.folder)
            return std::nullopt;
        KeptFile file{plat::joinPath(folder, kept.rel), std::nullopt};
        if (!kept.copy.empty()) {
            file.bytes = plat::readFile(copyPath(change.m_notePath, kept.copy));
            if (!file.bytes)
                return std::nullopt;
        }
        files.push_back(std::move(file));
    }
    return files;
}

// No value means settled, or nothing was waiting. After a failure the entry stays in the list, so
// the next call tries again.
std::optional<Unsettled> SettleLeft(CGleitorViewData& event, const std::string& eventPath)
{
    NotesLeft& left = event.m_waiting.changeNotesLeft;
    const auto found = noteLeftAt(left, eventPath);
    if (found == left.end())
        return std::nullopt;
    // Copied, because the entry it comes from is erased before the path is used for the last time.
    const std::string leftAt = found->eventPath;
    const std::string notePath = NotePath(leftAt);
    Unsettled unsettled{found->putBack, {}};
    if (found->putBack) {
        // Without a note there is nothing left to put back, and the entry counts as settled.
        if (const std::optional<Left> putBack = PutBackLeft(leftAt)) {
            unsettled.failures = putBack->failures;
            if (putBack->damaged)
                unsettled.failures.push_back({plat::WriteFailure::Kind::ReadSource, notePath, 0});
        }
    } else if (plat::entryKind(notePath) != plat::EntryKind::Missing) {
        if (const plat::WriteResult removed = plat::removeFile(notePath); !removed)
            unsettled.failures.push_back(removed.failure);
    }
    if (!unsettled.failures.empty())
        return unsettled;
    left.erase(found);
    // Clears the copies when only the note was removed above; this has to follow that removal, as
    // RemoveStrayCopies does nothing while a note stands.
    RemoveStrayCopies(leftAt);
    return std::nullopt;
}

// True lets the caller go on. False is returned even when no message is shown, as
// TellEventWriteFailure decides only about the telling.
bool SettleNoteLeft(CGleitorViewData& event, const std::string& eventPath)
{
    const std::optional<Unsettled> unsettled = SettleLeft(event, eventPath);
    if (!unsettled)
        return true;
    if (event.TellEventWriteFailure(eventPath)) {
        CIniTextFile texts(4);
        lang::loadLanguageFile(texts, event.m_languageName);
        const char* key = unsettled->putBack ? "Zuruecksetzen_offen_nicht_gespeichert" : "Notiz_bleibt_nicht_gespeichert";
        std::string message = texts.GetValue(kSection, key, "") + "\n" + eventPath;
        for (const plat::WriteFailure& failure : unsettled->failures)
            message += "\n" + lang::writeFailureText(texts, failure);
        plat::messageBox(message, lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP,
                         eventfile::messageOwner());
    }
    return false;
}

void ReportPutBack(const std::string& languageName, const std::string& eventPath, const Left& left,
                   const char* notPutBackKey)
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, languageName);
    auto text = [&](const char* key) { return texts.GetValue(kSection, key, ""); };
    std::string message;
    unsigned icon = plat::MB_ICONINFORMATION;
    lang::Caption caption = lang::Caption::Information;
    // A damaged note gives no command to name, so the message shows the path of the note instead.
    if (left.damaged) {
        message = text("Notiz_beschaedigt") + "\n" + NotePath(eventPath);
        icon = plat::MB_ICONERROR;
        caption = lang::Caption::Fehler;
    } else {
        // The command stored in the note is itself the key of its text in the language file; with
        // "_zurueckgesetzt" added it is the key of its own closing line, and the general text
        // stands in where that is empty.
        message = texts.GetValue(kSection, left.command, "");
        for (const std::string& line : left.detail)
            message += "\n" + line;
        if (left.failures.empty()) {
            // A command may say of its own what stands again.
            const std::string own = texts.GetValue(kSection, left.command + "_zurueckgesetzt", "");
            message += "\n" + (own.empty() ? text("Zurueckgesetzt") : own);
        } else {
            message += "\n" + text(notPutBackKey);
            for (const plat::WriteFailure& failure : left.failures)
                message += "\n" + failure.path + "\n" + lang::writeFailureText(texts, failure);
            icon = plat::MB_ICONERROR;
            caption = lang::Caption::Fehler;
        }
    }
    plat::messageBox(message, lang::captionText(texts, caption), plat::MB_OK | icon, eventfile::messageOwner());
}

} // namespace changenote
