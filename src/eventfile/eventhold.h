#pragma once
// One event, one writer: the view holds the event it shows through lock
// files (platform/eventlock.h), and a copy of the program that would open,
// save or name an event another copy holds is told who holds it and since
// when, and changes nothing.
//
// An event holds two lock files:
//   - its file's, "<event file>.lock" beside it;
//   - its folders', "Durchgänge_<kind>_<date>.lock" beside the event file:
//     the heat folders (the finals' too) and the player folder of that kind
//     and date lie there, and two events of one kind and date in one folder
//     share them. An event without a file keeps them where its file will
//     be saved (heatfile::EventFolder), so its lock file lies there.
// Open (every way an event is opened) and Save As take them before anything
// changes; the competition data take the folders' lock of a new kind or
// date; each write of the event takes the locks of what it writes (the
// first save of an event without a file, under its default name). New, and
// every command that puts a new event in place, lets them go; so does the
// end of the program.

#include <string>
#include <vector>

class CGleitorViewData;

namespace plat {
struct LockRefusal;
}

namespace eventfile {

// The lock files of the event at `eventPath` (empty: an event without a
// file) of that kind and date. No folders' lock where kind and date make no
// folder name.
std::vector<std::string> eventLockPaths(const std::string& eventPath, const std::string& kind,
                                        const std::string& date);

// Takes the locks of the event about to be shown at `eventPath`, while the
// view keeps those of the one it shows (m_eventLock.Prepare): Commit or
// DropPrepared follow. False after the message, with nothing changed, when
// another copy holds one.
bool PrepareEventHold(CGleitorViewData& view, const std::string& eventPath, const std::string& kind,
                      const std::string& date);
// Takes the locks of the event the view shows as written to `eventPath`,
// in addition to those it holds. False after the message when another copy
// holds one.
bool AddEventHold(CGleitorViewData& view, const std::string& eventPath);

// Says that another copy holds the event: what, who, on which machine, which
// process, since when; and that nothing is changed here.
void reportEventHeld(const std::string& languageName, const plat::LockRefusal& refusal);

// Gives up what PrepareEventHold took unless Commit() was called.
class PreparedHold {
public:
    explicit PreparedHold(CGleitorViewData& view) : m_view(view) {}
    ~PreparedHold();
    PreparedHold(const PreparedHold&) = delete;
    PreparedHold& operator=(const PreparedHold&) = delete;
    void Commit();

private:
    CGleitorViewData& m_view;
    bool m_done = false;
};

} // namespace eventfile
