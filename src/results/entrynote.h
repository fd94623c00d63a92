#pragma once
// Notes of the lane-card entry in a heat folder, one name per heat, no
// content. While the lane-card dialog runs, the heats it enters hold cards
// the event's standings do not count yet: "Eingabe_<heat>_<round>.offen"
// says so, made durable before the dialog writes the heat's file. The run
// ends with every stored card counted (OK) or put back (Cancel) and takes
// its notes away once the event file counts them too (while it cannot be
// saved they stay); a program stopped before leaves them, and the next Open
// counts those heats' cards in the standings where the rows lack them (a
// note OK could not remove is no stopped entry then). A heat left holding
// cards on only some of its lanes keeps "Teilweise_<heat>_<round>.offen":
// its lanes never stored are no damaged cards. One holding every lane was
// stored whole by OK and keeps no note.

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
// Sets it: the note of the other state goes. `durable`: the folder is
// synced, so the note outlives a stop. What failed, with its path, where a
// note could not be made or removed.
plat::WriteResult SetState(const std::string& folder, const Heat& heat, State state, bool durable = false);

// The heats of the folder with a note, each with its state.
struct Notes {
    std::vector<Heat> entering;
    std::vector<Heat> inPart;
    bool Has(const Heat& heat) const;
};
Notes Read(const std::string& folder);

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
void SettleWaiting(CGleitorViewData& event, const std::string& eventPath, QWidget* owner);

} // namespace entrynote
