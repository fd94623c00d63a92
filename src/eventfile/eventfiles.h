#pragma once
// The event file commands: Save, Save As and the default names, Open and the
// loaders of every mode, the Data menu's load and save commands, and whether
// the event holds changes not saved yet.

#include <string>

class CGleitorViewData;

namespace eventfile {

// Save (command 57603): writes the event file of the current mode under
// BuildEventFileName(). True when the file was written; a failed write is
// reported and leaves the file on disk as it was.
bool OnFileSave(CGleitorViewData& view);
// The automatic save after a change: OnFileSave and nothing else.
bool SaveEvent(CGleitorViewData& view);
// The event's path, or the mode's default name after the user confirmed
// it (Cancel runs Save As); empty when there is nothing to write to.
std::string BuildEventFileName(CGleitorViewData& view);
// Shows the default name (without ".dat") and returns IDOK or IDCANCEL.
// `replacedFile`, when not empty, is the file of that name already there:
// the box says it will be replaced, and Cancel is the default button.
int ConfirmEventFileName(const CGleitorViewData& view, std::string name, const std::string& replacedFile = {});
// Save As (command 57604). True when the file was written.
bool SaveEventAs(CGleitorViewData& view);

// Open (command 57601).
void OnOpenEvent(CGleitorViewData& view);
// Opens an event file by path and hands it to the loader of its type.
// False, with a message and the view unchanged, when the file cannot be
// read or holds no event of a known type; callers then keep their path.
bool OpenEventFile(CGleitorViewData& view, std::string path);
// The loaders. `byName`: `file` may be a default name without a folder,
// which lies where the program writes. Each sets the list's style of a loaded
// event after its columns (CGleitorViewData::SetLoadedListStyle).
void LoadTeamEvent(CGleitorViewData& view, std::string file, bool byName);
void LoadTarget1Event(CGleitorViewData& view, std::string file, bool byName);
void LoadTarget2Event(CGleitorViewData& view, std::string file, bool byName);
void LoadFinalsEvent(CGleitorViewData& view, std::string file, bool byName);
void LoadFinalsGroupsEvent(CGleitorViewData& view, std::string file, bool byName);
void LoadSpecialScheduleEvent(CGleitorViewData& view, std::string file, bool byName);
// The Data menu's load commands (32791, 32787, 32790).
void OnDatenLoadMannschaft(CGleitorViewData& view);
void OnDatenLoadZielbewerb1Gang(CGleitorViewData& view);
void OnDatenLoadZielbewerb2Gaenge(CGleitorViewData& view);
// The Data menu's save commands (32785, 32788, 32789), which say why they refuse.
void OnDatenSaveMannschaft(CGleitorViewData& view);
void SaveTarget1EventReport(CGleitorViewData& view);
void SaveTarget2EventReport(CGleitorViewData& view);

// Changes not saved yet. The event counts as changed while what Save
// would write differs from what was last written or loaded: the header
// fields, and the list's rows with the event's type once it has rows.
// Whatever command or dialog changes them, nothing has to mark it. An
// event never marked compares with a fresh event: it has nothing to lose.
bool IsEventModified(const CGleitorViewData& view);
// The event as it now stands counts as saved. Every write of the whole
// event calls it after the file was written, every loader at its end.
void MarkEventSaved(CGleitorViewData& view);
// Before the event shown is replaced or the program ends: when it holds
// changes, asks whether to save them first (Yes saves as Save does).
// False when the caller must stop: Cancel, or a save that failed.
bool SaveModified(CGleitorViewData& view);

} // namespace eventfile
