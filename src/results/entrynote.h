#pragma once
// Notes of the lane-card entry in a heat folder, one name per heat. While
// the lane-card dialog runs, the heats it enters hold cards the event's
// standings do not count yet: "Eingabe_<heat>_<round>.offen" says so, made
// durable before the dialog writes the heat's file. The run ends with every
// stored card counted (OK) or put back (Cancel) and takes its notes away
// once the event file counts them too (while it cannot be saved they stay);
// a program stopped before leaves them, and the next Open counts those
// heats' cards in the standings where the rows lack them (a note OK could
// not remove is no stopped entry then). A heat left holding cards on only
// some of its lanes keeps "Teilweise_<heat>_<round>.offen": its lanes never
// stored are no damaged cards. One holding every lane was stored whole by
// OK and keeps no note.
//
// Two event files beside each other of the same kind and date share the
// heat folder, but not their rows: an entering note holds the name of the
// event file whose rows lack its cards, and only that event counts, settles
// or waits for it (an empty one, left by an earlier build, is any event's,
// and so is one naming a file that no longer stands beside it).
// A note "Teilweise_" stays empty and is every event's: it speaks of the
// heat file, which they share, as the round position does. The reset throws
// away every note with the heat files they speak of.

#include "platform/filewriter.h"

#include <string>
#include <string_view>
#include <vector>

class CGleitorViewData;
class QWidget;

namespace entrynote {

enum class State {
    None,     // every card the heat's file holds counts, and it holds every lane once finished
    Entering, // its cards are not in the event's standings yet
    InPart,   // its cards count; some lanes were never stored
};

struct Heat {
    int heat = 0;
    int round = 0;
    bool operator==(const Heat&) const = default;
};

// A note is a regular file of exactly the name this writes (heat and round
// in plain decimals): reading, setting and removing agree on that, so a
// name that only looks like a note ("Eingabe_03_1.offen", a folder) is
// none, and every note read is one that setting the state removes.

// The state of a heat of the heat folder `folder` (a path).
State StateOf(const std::string& folder, const Heat& heat);
// Sets it: the note of the other state goes. Entering, the note names
// `eventFile` (a file name alone; empty for an event without a file).
// `durable`: the folder is synced, so the note outlives a stop. What
// failed, with its path, where a note could not be made or removed.
plat::WriteResult SetState(const std::string& folder, const Heat& heat, State state, bool durable = false,
                           std::string_view eventFile = {});
// The event file the heat's entering note names; empty for none, or for a
// note of an earlier build.
std::string EventOf(const std::string& folder, const Heat& heat);
// Whether the heat's entering note, if any, is one of the event at
// `eventPath`: it names that file, none, or one not beside it.
// One that stands but cannot be read (no right to read it) says not whose
// it is: it waits for no event until an Open reads it.
bool WaitsFor(const std::string& folder, const Heat& heat, std::string_view eventPath);
bool Unreadable(const std::string& folder, const Heat& heat);

// The heats of the folder with a note, each with its state: every note
// (what the heat files hold), or those of the event at `eventPath` (the
// entering notes of other events left out).
struct Notes {
    std::vector<Heat> entering;
    std::vector<Heat> inPart;
    bool Has(const Heat& heat) const;
};
Notes Read(const std::string& folder);
Notes ReadFor(const std::string& folder, const std::string& eventPath);

// The paths both notes of the heat would have (for a change that keeps them).
std::vector<std::string> NotePaths(const std::string& folder, const Heat& heat);

// Whether `name` is the name of such a note (for the files the reset removes).
bool IsNoteName(std::string_view name);

// The note of heat `heat` in the heat folder `folder` (a path) waits for the
// first save of `event` that holds rows counting its cards
// (CGleitorViewData::m_waiting.entryNotes): that save settles it, to InPart
// with `inPart` (the heat holds cards on some lanes only), else to None.
// Entering (the heat is entered anew) it waits no more.
void WaitForSave(CGleitorViewData& event, const std::string& folder, const Heat& heat, bool inPart);
void StopWaiting(CGleitorViewData& event, const std::string& folder, const Heat& heat);
// The notes waiting settled in the heat folders beside the event file at
// `eventPath`, the one a save of the rows just wrote (after Save As the new
// file, whose heat folders came along). A note that cannot be changed is
// told to `owner` and waits no more: the next Open finds its cards counted.
// One that names another file (the former one, after Save As beside it)
// waits no more either: that file does not count its cards. Nor does one
// naming no file that a save as a file beside the former one `formerPath`
// (empty for none) finds: it is named for that file.
void SettleWaiting(CGleitorViewData& event, const std::string& eventPath, const std::string& formerPath,
                   QWidget* owner);

} // namespace entrynote
