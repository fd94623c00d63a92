#pragma once
// The note of a status change under way. A status change rewrites the heat
// files one by one and then saves the event; a program stopped in between
// leaves some files zeroed and the event without the status. So before the
// first heat file is renamed into place, the change is written down in the
// heat folder, durably, and the note goes once the event is saved. The next
// Open that finds it finishes the change, which reaches the same state
// whether none, some or all of the files were zeroed. Other copies of the
// program look for no file of this name and pass over it.
//
// The note also records the event file as it stood when the change began,
// by a digest of its content: the event is never saved while the change is
// unfinished, so Open tells a change that no save held (the event file as
// recorded) from one that a save held or went past (any other content).
// File times do not come into it: a copy or a clock may change them.

#include "platform/filewriter.h"

#include <optional>
#include <string>
#include <string_view>

namespace statusnote {

inline constexpr const char* kFileName = "Statusaenderung.ini";

// The note of a row's deletion under way, in the same form: the deletion
// writes the records of deleted teams and of games taken off, then saves the
// event without the row. Written before the records and removed once the
// save is done or all is put back, it tells the next Open that a deletion
// stopped in between (the event file as recorded) left the row in the event
// file that the records may already count as gone. Its status key is
// kDeletionKey.
inline constexpr const char* kDeletionFileName = "Loeschung.ini";
inline constexpr const char* kDeletionKey = "Loeschen";

struct Note {
    std::string eventName;   // the event file's name, without its folder ("" for an event without file)
    std::string startNumber; // the marked team's, as its row shows it
    std::string statusKey;   // "Disqualifizieren" or "Entschuldigt" (the keys of section "KONTEXT")
    // EventFileDigest of the event file when the change began; none in a
    // note of the earlier program, which recorded no content.
    std::optional<std::string> eventDigest = std::nullopt;
};

// The digest of the event file at `eventPath` (SHA-256 of its bytes, in
// lower-case hex); "" when there is no such file or it cannot be read.
std::string EventFileDigest(const std::string& eventPath);

// Writes the note at `path`, made durable before it returns.
plat::WriteResult Write(const std::string& path, const Note& note);
// Removes the note at `path`, durably; false when one is left there.
bool Remove(const std::string& path);
// What stands at a note's path: nothing; something that is no note the
// program wrote, or not whole (it does not read, a key is missing, the
// status is none of the two, the digest is no digest); or a note read whole.
enum class NoteState { None, Damaged, Whole };
struct FoundNote {
    NoteState state = NoteState::None;
    Note note; // what could be read of it
};
FoundNote Find(const std::string& path);
// The note at `path` when it reads whole; nothing otherwise.
std::optional<Note> Read(const std::string& path);
// The same for the note of a deletion, whose status is kDeletionKey.
FoundNote FindDeletion(const std::string& path);

} // namespace statusnote
