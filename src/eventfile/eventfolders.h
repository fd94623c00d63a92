#pragma once
// The folders that belong to an event beside its file: the heat folder, the
// finals heat folder and the player folder, each named by event kind and date.

#include <string>
#include <vector>

class CGleitorViewData;

namespace eventfile {

// The folder of an event file; the program folder while the event has none.
std::string eventFolderOf(const std::string& eventFilePath);

// "Durchgänge_<kind>_<date>", "Durchgänge_Finale_<kind>_<date>", "Spieler_<kind>_<date>".
std::vector<std::string> eventFolderNames(const CGleitorViewData& view);

// Copies the event's folders from `from` to `to` when the two differ. A
// folder already at `to` is replaced only when the user agrees; event kind or
// date that make no safe folder name are refused with a message. Failures
// are reported; the folders at `from` stay as they are.
void carryEventFolders(const CGleitorViewData& view, const std::string& from, const std::string& to);

} // namespace eventfile
