/*
 * Plans, makes and takes back the renames that keep an event's folders in step with its header.
 * PlanEventFolderRenames only looks at the disk and returns an ordered list of steps, or a status
 * with the name or path that stands in the way. ExecuteRenames carries the steps out and calls
 * UndoRenames on those already made when one fails. PathAfterRenames touches no file: it follows
 * one path through the same steps, forwards or backwards. The order of the steps matters
 * throughout, because the file steps are written with paths inside the folder's new place.
 */
#include "entry/eventfolderrename.h"

#include "eventfile/teamplayerfile.h"
#include "platform/foldercopy.h"
#include "platform/paths.h"
#include "results/heatfiles.h"

#include <filesystem>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace contestdata {

namespace {

bool isDigits(std::string_view text)
{
    // An empty part is no number, so a middle such as "_2" or "3_" is refused in heatAndRound.
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// "<heat>_<round>" of a heat file name of `kind`, or nothing when the name is
// no heat file of that kind ("Durchgang_Runde.dat" never is).
std::optional<std::string> heatAndRound(const std::string& name, const std::string& kind)
{
    const std::string prefix = "Durchgang_" + kind + "_";
    const std::string suffix = ".dat";
    // The length is checked first so that prefix and suffix cannot overlap and at least one
    // character is left between them.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const size_t bar = middle.find('_');
    // For kind "X", "Durchgang_X_3_1.dat" gives "3_1". The split is at the first underscore and
    // the rest must be digits, so "Durchgang_X_B_3_1.dat", a file of the kind "X_B", is refused.
    if (bar == std::string::npos || !isDigits(middle.substr(0, bar)) || !isDigits(middle.substr(bar + 1)))
        return std::nullopt;
    return middle;
}

bool present(const std::string& path)
{
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as present
    // and blocks a rename onto it.
    return fs::symlink_status(plat::fsPath(path), ec).type() != fs::file_type::not_found && !ec;
}

bool isFolder(const std::string& path)
{
    std::error_code ec;
    // A symbolic link to a folder is not taken for a folder here, so the planner leaves it where
    // it is.
    return fs::is_directory(fs::symlink_status(plat::fsPath(path), ec));
}

} // namespace

RenamePlan PlanEventFolderRenames(const std::string& eventFolder, bool finals, const FolderNaming& before,
                                  const FolderNaming& after)
{
    RenamePlan plan;
    using Status = RenamePlan::Status;
    // With neither string changed, the plan is Ready without steps, and ExecuteRenames reports it
    // as done.
    if (before.veranstaltungsart == after.veranstaltungsart && before.datum == after.datum)
        return plan;

    const auto newHeat = heatfile::HeatFolderName(after.veranstaltungsart, after.datum, finals);
    const auto newPlayers = TeamPlayerFile::FolderName(after.veranstaltungsart, after.datum);
    // The new names are checked before the disk is looked at, so an unusable header is refused
    // even when there is no folder to move.
    if (!newHeat || !newPlayers) {
        plan.status = Status::UnsafeName;
        plan.problem = !newHeat ? "Durchg\xE4nge_" + after.veranstaltungsart + "_" + after.datum
                                : "Spieler_" + after.veranstaltungsart + "_" + after.datum;
        return plan;
    }
    // A stored name that is no single component names no folder of ours.
    const auto oldHeat = heatfile::HeatFolderName(before.veranstaltungsart, before.datum, finals);
    const auto oldPlayers = TeamPlayerFile::FolderName(before.veranstaltungsart, before.datum);

    // Clears the steps gathered so far, so that a refused plan never carries a part that could be
    // carried out. The plan is returned as a copy, which lets callers write return blocked(path).
    auto blocked = [&plan](const std::string& path) {
        plan.status = Status::TargetExists;
        plan.problem = path;
        plan.steps.clear();
        return plan;
    };

    if (oldHeat && *oldHeat != *newHeat) {
        const std::string from = plat::joinPath(eventFolder, *oldHeat);
        const std::string to = plat::joinPath(eventFolder, *newHeat);
        if (isFolder(from)) {
            if (present(to))
                return blocked(to);
            plan.steps.push_back({from, to});
            // The names of heat files hold the kind but not the date, so a change of date alone
            // moves the folder and leaves the files in it untouched.
            if (before.veranstaltungsart != after.veranstaltungsart) {
                // The heat files, renamed in their folder once it has moved.
                std::vector<RenameStep> files;
                // names holds everything found in the folder, renamedAway only the files that will
                // give up their name. Together they tell a name that stays occupied from one that
                // becomes free.
                std::set<std::string> names;
                std::set<std::string> renamedAway;
                std::error_code ec;
                for (const auto& entry : fs::directory_iterator(plat::fsPath(from), ec)) {
                    const std::string name = plat::fromFsPath(entry.path().filename());
                    names.insert(name);
                    const auto numbers = heatAndRound(name, before.veranstaltungsart);
                    if (!numbers)
                        continue;
                    const std::string newName = "Durchgang_" + after.veranstaltungsart + "_" + *numbers + ".dat";
                    if (!plat::isSafePathComponent(newName)) {
                        plan.status = Status::UnsafeName;
                        plan.problem = newName;
                        plan.steps.clear();
                        return plan;
                    }
                    renamedAway.insert(name);
                    // Both paths lie in the new folder although the files were listed in the old
                    // one: by the time this step runs, the folder step before it has moved them.
                    files.push_back({plat::joinPath(to, name), plat::joinPath(to, newName)});
                }
                for (const RenameStep& file : files) {
                    const std::string newName = plat::fileNameOf(file.to);
                    // Checked after the whole folder has been read, since the file that holds the
                    // wanted name may be listed later than the one to be renamed. The path
                    // reported is in the old folder, where the file stands now.
                    if (names.count(newName) && !renamedAway.count(newName))
                        return blocked(plat::joinPath(from, newName));
                }
                plan.steps.insert(plan.steps.end(), files.begin(), files.end());
            }
        }
    }
    // The player folder moves as a whole, with no steps for the files in it. If its target exists,
    // the heat steps planned above are dropped as well.
    if (oldPlayers && *oldPlayers != *newPlayers) {
        const std::string from = plat::joinPath(eventFolder, *oldPlayers);
        const std::string to = plat::joinPath(eventFolder, *newPlayers);
        if (isFolder(from)) {
            if (present(to))
                return blocked(to);
            plan.steps.push_back({from, to});
        }
    }
    return plan;
}

RenameOutcome ExecuteRenames(const std::vector<RenameStep>& steps)
{
    RenameOutcome outcome;
    size_t made = 0;
    for (; made < steps.size(); ++made) {
        // The target is looked at again right before each move, as the disk may have changed since
        // the plan was made.
        const RenameStep& step = steps[made];
        std::error_code ec;
        // A rename replaces what stands at its target; nothing of ours may be replaced.
        if (present(step.to))
            ec = std::make_error_code(std::errc::file_exists);
        else if (plat::renameStopsForTesting())
            ec = std::make_error_code(std::errc::io_error);
        else if (!plat::movePath(step.from, step.to))
            ec = std::error_code(errno, std::generic_category());
        if (ec) {
            outcome.done = false;
            outcome.failure = {plat::WriteFailure::Kind::Rename, step.from, ec.value()};
            break;
        }
    }
    if (outcome.done)
        return outcome;
    // made is the index of the failed step and so also the number of finished ones: if the third
    // step fails, made is 2 and the first two are taken back.
    UndoRenames({steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(made)});
    return outcome;
}

void UndoRenames(const std::vector<RenameStep>& steps)
{
    // Going backwards returns the files to their old names while their folder still stands at its
    // new place; with the folder moved first, their paths would lead nowhere.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        plat::movePath(step->to, step->from);
}

std::string PathAfterRenames(const std::vector<RenameStep>& steps, std::string path, bool undone)
{
    auto move = [&path](const std::string& from, const std::string& to) {
        // A path below `from` moves with it, but only at a slash: a step from "e/A" changes
        // "e/A/f.dat" and leaves "e/AB/f.dat" alone.
        if (path == from)
            path = to;
        else if (path.size() > from.size() && path.compare(0, from.size(), from) == 0 && path[from.size()] == '/')
            path = to + path.substr(from.size());
    };
    if (undone) {
        for (auto step = steps.rbegin(); step != steps.rend(); ++step)
            move(step->to, step->from);
    } else {
        // Each step works on the result of the one before. A heat file's path first gets its new
        // folder and then, matching the file step exactly, its new name.
        for (const RenameStep& step : steps)
            move(step.from, step.to);
    }
    return path;
}

} // namespace contestdata
