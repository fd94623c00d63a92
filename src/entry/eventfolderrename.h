#pragma once
// Moving an event's heat and player folders along when the competition data
// change its event kind (with the group) or its date. The folders beside the
// event file are named "Durchgänge_<kind>_<date>" (the finals'
// "Durchgänge_Finale_<kind>_<date>") and "Spieler_<kind>_<date>"; the heat
// files inside "Durchgang_<kind>_<heat>_<round>.dat". Every rename is planned
// before the first one is made, and a rename that fails takes back those made
// before it, so the folders always match one of the two headers.

#include "platform/filewriter.h"

#include <string>
#include <vector>

namespace contestdata {

// The two header strings the folders are named by.
struct FolderNaming {
    std::string veranstaltungsart; // "kind" or "kind ( group )"
    std::string datum;
};

struct RenameStep {
    std::string from; // full paths
    std::string to;
};

struct RenamePlan {
    enum class Status {
        Ready,        // `steps` (maybe none) can be made
        UnsafeName,   // `problem` is a name the new header would give that is no single path component
        TargetExists, // `problem` is there already and would be overwritten or mixed in
    };
    Status status = Status::Ready;
    std::string problem;
    std::vector<RenameStep> steps; // in the order they are to be made
};

// What renaming the folders of the event in `eventFolder` (the event file's
// folder) from `before` to `after` takes. In finals only the finals heat
// folder is the event's. A folder that is not there is nothing to move; only
// files named exactly as heat files of the old kind are renamed, and only
// their kind.
RenamePlan PlanEventFolderRenames(const std::string& eventFolder, bool finals, const FolderNaming& before,
                                  const FolderNaming& after);

struct RenameOutcome {
    bool done = true;
    // The path that could not be renamed, and the system's reason.
    plat::WriteFailure failure;
};
// Makes the steps in order. When one fails, those made are taken back in
// reverse order and the outcome names the one that failed.
RenameOutcome ExecuteRenames(const std::vector<RenameStep>& steps);
// Takes back steps that were all made, in reverse order (when what came
// after them could not be finished).
void UndoRenames(const std::vector<RenameStep>& steps);
// Where the file or folder at `path` stands once the steps are made, or once
// they are taken back (`undone`).
std::string PathAfterRenames(const std::vector<RenameStep>& steps, std::string path, bool undone = false);

} // namespace contestdata
