#pragma once
// The note of a command that writes several files of one event (the event
// file, heat files, the records and notes beside them). Before the
// command's first write of a file, what that file holds is kept on disk
// beside the event file and the note names it; the command then writes,
// saves the event, and removes the note last. A program ended anywhere in
// between leaves the note, and the next Open puts every file it names back
// as it was before the command: the event opens as before the command, or,
// once the note is gone, as after it.
//
// "<event file name>.Aenderung" beside the event file, the copies
// "<event file name>.Aenderung.<n>". Every write is durable before the
// next begins (the atomic writer's flush, rename and folder sync).

#include "platform/filewriter.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class CGleitorViewData;
class QWidget;

namespace changenote {

// The note's path for the event file at `eventPath` (none for an event
// without a file: nothing of it is on disk to agree with).
std::string NotePath(const std::string& eventPath);

struct Left;
struct KeptFile;

class Change {
public:
    Change() = default;
    // A change neither finished nor put back stays on disk as it is: as
    // after a program ended, the next Open puts it back.
    ~Change();
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    // Begins the command `command` (a key of section "Aenderung" of the
    // language files, told should it be put back) on the event file at
    // `eventPath`, with `detail` (lines told after it). The event file and
    // the files at `paths` are kept at once. What failed where it cannot
    // be begun (nothing is then written, nor need anything be).
    plat::WriteResult Begin(const std::string& eventPath, std::string command, std::vector<std::string> detail = {},
                            const std::vector<std::string>& paths = {});
    bool Active() const { return !m_notePath.empty(); }
    // The change this program runs on `event`'s file, begun and neither
    // finished nor put back nor left for a put-back: a step inside that
    // command (the pairs ranked as it saves, say) keeps what it writes in
    // it, since a second note cannot be begun beside it. None where no
    // command runs.
    static Change* RunningFor(const CGleitorViewData& event);
    // Before the files at `paths` are first written or removed in this
    // change: what each holds (or that it is not there) is kept, and
    // `detail`, where given, is added to what is told. Only files below the
    // event's folder; one kept already, or an empty path, is passed over.
    // Where one cannot be kept, none of them is.
    plat::WriteResult Keep(const std::vector<std::string>& paths, const std::string& detail = {});
    bool Keeps(const std::string& path) const;
    // Before the command puts a folder at `path` (below the event's folder):
    // what stands there (a folder, a file or a link) is moved aside under a
    // copy's name that the note names first. A put-back removes what the
    // command put there and moves it back (removes it where nothing stood
    // there); Finish removes what was moved aside.
    plat::WriteResult KeepFolder(const std::string& path);
    // Before the command moves each file or folder `from` to `to` (both
    // below the event's folder; nothing of ours stands at `to`): a put-back
    // moves it home again where it stands at `to`; Finish leaves it there.
    using Move = std::pair<std::string, std::string>;
    plat::WriteResult KeepMoves(const std::vector<Move>& moves);
    // Everything written: the note goes, then the copies.
    plat::WriteResult Finish();
    // The same, telling where the note cannot be removed (the next Open
    // would put the command back); the event then waits for the note to go
    // before its next save (SettleNoteLeft).
    bool FinishAndTell(CGleitorViewData& event, QWidget* owner);
    // Every kept file back as it was (removed where it was not there), the
    // last kept first, then the note goes. What could not be put back; the
    // note stays then, for the next Open.
    std::vector<plat::WriteFailure> PutBack();
    // The same for a command of `event` taken back: what could not be put
    // back is put back by the event's next save before it writes
    // (SettleNoteLeft), as by the next Open.
    std::vector<plat::WriteFailure> PutBackOrLeave(CGleitorViewData& event);
    // A change left as it is for the next Open, whose files the command
    // could not all give back: the event's next save puts them back first.
    void LeaveForPutBack(CGleitorViewData& event);
    // Where this change was so left: put back now, as that save would, so
    // that it can be begun anew. What still could not be put back (it stays
    // left then); nothing where it was not left.
    std::vector<plat::WriteFailure> PutBackWhatWasLeft(CGleitorViewData& event);

private:
    friend std::optional<Left> PutBackLeft(const std::string& eventPath);
    friend std::optional<std::vector<KeptFile>> KeptBefore(const std::string& eventPath);
    struct Kept {
        std::string rel;  // below the event's folder
        std::string copy; // the copy's name, "" where the file was not there
        bool folder = false; // a folder's place (KeepFolder)
        bool moved = false;  // `copy` is where the command moved it (KeepMoves)
    };
    // The note left beside the event file at `eventPath` read into
    // `change`; none where there is none.
    static std::optional<Left> Read(const std::string& eventPath, Change& change);
    plat::WriteResult WriteNote() const;
    void Leave(CGleitorViewData& event, bool putBack) const;

    std::string m_eventPath;
    std::string m_notePath;
    std::string m_command;
    std::vector<std::string> m_detail;
    std::vector<Kept> m_kept;
};

// What Open found of a change left: every file it names put back.
struct Left {
    std::string command;
    std::vector<std::string> detail;
    // The files that could not be put back (the note stays).
    std::vector<plat::WriteFailure> failures;
    // The note does not read whole, or names a file outside the event's
    // folder: nothing was put back and the note stays.
    bool damaged = false;
};
// The change left beside the event file at `eventPath`, put back; none
// where there is no note.
std::optional<Left> PutBackLeft(const std::string& eventPath);

// What the note left beside the event file at `eventPath` keeps: each
// file with what it held before the command (none where it was not there).
// None where there is no note, it does not read whole, a copy cannot be
// read, or it keeps a folder's place.
struct KeptFile {
    std::string path;
    std::optional<std::string> bytes;
};
std::optional<std::vector<KeptFile>> KeptBefore(const std::string& eventPath);
// Whether the file at `path` holds `bytes` (is not there, for none).
bool StandsAs(const std::string& path, const std::optional<std::string>& bytes);
// Makes it so, where it does not: `bytes` written, or the file removed.
plat::WriteResult PutAs(const std::string& path, const std::optional<std::string>& bytes);

// Copies no note names (a program ended as it made one, or as it removed
// them after its note) are removed.
void RemoveStrayCopies(const std::string& eventPath);

// Before a save of `event` to `eventPath`, the note a command left beside
// that file (CGleitorViewData::WaitingForSave::changeNotesLeft) is settled:
// a command taken back has what it names put back, one that ended has the
// note removed, each with its copies. False, told, where it still cannot
// be: the next Open would put back what the note names over the save, so
// the save is not made.
bool SettleNoteLeft(CGleitorViewData& event, const std::string& eventPath);
// The same, telling nothing: none where it is settled (or none was left),
// else whether the note's command was taken back and what failed.
struct Unsettled {
    bool putBack = false;
    std::vector<plat::WriteFailure> failures;
};
std::optional<Unsettled> SettleLeft(CGleitorViewData& event, const std::string& eventPath);

// Tells what PutBackLeft did, in the language `languageName`; what could
// not be put back under the key `notPutBackKey` of section "Aenderung"
// (Open's own by default: the event is not opened).
void ReportPutBack(const std::string& languageName, const std::string& eventPath, const Left& left,
                   const char* notPutBackKey = "Nicht_zurueckgesetzt");

} // namespace changenote
