#pragma once
// Where the heat files of an event lie and what its round position file
// holds. The event files, the results engine and the printouts all go
// through these names and paths: every path into an event's heat folder
// comes from PathBesideEvent.

#include "platform/filewriter.h"

#include <optional>
#include <string>
#include <string_view>

class CStringCipher;

namespace heatfile {

// The folder an event keeps its things in: its heat, finals and player
// folders, their locks and records. The folder of its file; while it has no
// file, or a path without a folder, the folder the program writes in
// (plat::writeFolder), where its file will be saved. Every path beside an
// event starts here.
std::string EventFolder(std::string_view eventPath);

// "Durchgänge_<kind>_<date>" or, for finals, "Durchgänge_Finale_<kind>_<date>".
// Event kind and date come from typing or from an event file, so the name is
// refused (nullopt) when it is not one harmless path component.
std::optional<std::string> HeatFolderName(std::string_view kind, std::string_view date, bool finals);
// "<heat folder>/Durchgang_<kind>_<heat>_<round>.dat".
std::optional<std::string> HeatFileName(std::string_view kind, std::string_view date, bool finals, int heat,
                                        int round);
// "<heat folder>/Durchgang_Runde.dat".
std::optional<std::string> RoundPositionFileName(std::string_view kind, std::string_view date, bool finals);

// Where an event records its round position: beside its heat files, so
// that finals never touch the position of the group event whose kind and
// date they share.
enum class PositionPlace {
    Group,  // group heats and special schedules: the group heat folder
    Finals, // finals in groups of 3 or 4: the finals folder
    // Finals in pairs: the finals folder. They once recorded it in the group
    // heat folder, which is read as before while the finals folder holds none.
    FinalsInPairs,
};

// The round position file's values: the heat and round the last OK recorded.
enum class PositionState {
    NoFile, // the file cannot be opened
    Empty,  // it holds no section with two values
    Read,
};
PositionState ReadRoundPosition(std::string_view eventPath, std::string_view kind, std::string_view date,
                                PositionPlace place, const CStringCipher& cipher, int& heat, int& round);

// The path a relative name of the heat folder is opened under, in the
// event's folder (EventFolder). Empty when the heat folder or the file there
// is not what the program keeps there (RefusedPath): nothing is read,
// written or deleted through it, and a reader finds nothing, as in a missing
// folder. The user is told at Open and by each command that would write
// there (the status change, the reset, the absent team's deduction, the
// tournament abort, the lane-card entry); printouts, rankings and other
// readers stay silent.
std::string PathBesideEvent(std::string_view eventPath, std::string_view relName);
// The path as messages show it: the full path, or the relative name alone
// where an event without a file keeps its things beside the program.
std::string DisplayPath(std::string_view eventPath, std::string_view relName);

// The heat folder's name as event kind and date give it, whether or not it
// is a harmless path component (for the message that says it is not).
std::string FolderNameOf(std::string_view kind, std::string_view date, bool finals);
// Where a relative name of the heat folder lies, whatever stands there:
// PathBesideEvent without its check.
std::string BesideEvent(std::string_view eventPath, std::string_view relName);

// The heat folder of `relName` ("<heat folder>/..." as PathBesideEvent places
// it) and the file itself, when one of them stands there but is not what the
// program keeps there: the folder must be a folder of its own (no link), the
// file a regular file (no link). The path of the first such; nothing when
// both are as they should be or missing.
std::optional<std::string> RefusedPath(std::string_view eventPath, std::string_view relName);

// The notes of the lane-card entry in a heat folder (results/entrynote.h):
// "Eingabe_<heat>_<round>.offen" while the heat's cards wait to be counted,
// "Teilweise_<heat>_<round>.offen" for a heat held in part, heat and round
// in plain decimals. Their names live here since Save As, below the
// results, names the notes of a heat folder it carries.
enum class EntryNoteKind { Entering, InPart };
struct EntryNote {
    EntryNoteKind kind = EntryNoteKind::Entering;
    int heat = 0;
    int round = 0;
};
std::string EntryNoteName(EntryNoteKind kind, int heat, int round);
// The note `name` is the name of; none for any other name (a leading zero,
// say).
std::optional<EntryNote> ParseEntryNoteName(std::string_view name);
// An entering note holds the name of the event file whose rows wait for its
// cards (the file name alone, Windows-1252). An empty one, as an earlier
// build left them, waits for any event of the folder, as does one naming a
// file no longer beside it (results/entrynote.h). What the note at
// `path` holds; empty where it cannot be read either.
std::string EntryNoteEvent(const std::string& path);
// Writes the note at `path` naming `eventFileName`, durably.
plat::WriteResult NameEntryNote(const std::string& path, std::string_view eventFileName);
// Every entering note of `folder` named for `eventFileName`: a heat folder
// carried to another event's file is that event's, and so are its notes.
plat::WriteResult NameEntryNotes(const std::string& folder, std::string_view eventFileName);

} // namespace heatfile
