/*
 * Picks the schedule file that fits a mode or finals group size, reads it into plain structs and
 * takes from them the games of one heat. LoadIntoView runs the whole chain: FileOf asks ChooseFile
 * for a path and checks that it exists, ReadHeat gets the parsed file from ReadSchedule and
 * filters it, and the result lands in the view. ReadSchedule keeps a few parsed files between
 * calls, shared by all its callers and handed out as const.
 */
#include "results/schedulexml.h"

#include "core/dataxmlfile.h"
#include "event/viewdata.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/schedulename.h"

#include <memory>
#include <vector>

namespace schedule {

namespace {

// A shipped file, found without regard to letter case where the exact name is missing.
std::string shippedFile(const std::string& rel)
{
    const std::string folder = plat::programFolder();
    if (const auto found = plat::findFileNoCase(folder, rel))
        return *found;
    // The plain path is returned even when nothing was found, so callers have to test for
    // existence themselves, as FileOf does.
    return plat::joinPath(folder, rel);
}

// Wraps modulo 65536 instead of clamping: 65544 becomes 8 and -1 becomes 65535.
std::uint16_t low16(int value)
{
    return static_cast<std::uint16_t>(value);
}

Schedule parse(const DataXmlFile& file)
{
    Schedule schedule;
    for (const XmlItem* art = file.m_root.GetItemConst("ART"); art; art = art->GetNextSibling()) {
        ScheduleVariant& variant = schedule.emplace_back();
        variant.teams = art->GetItemInt("MANNSCHAFTEN");
        variant.lanes = art->GetItemInt("BAHNEN");
        for (const XmlItem* round = art->GetItemConst("DURCHGANG"); round; round = round->GetNextSibling()) {
            ScheduleHeat& heat = variant.heats.emplace_back();
            heat.heat = round->GetItemInt("DURCHGANG");
            for (const XmlItem* lane = round->GetItemConst("BAHN"); lane; lane = lane->GetNextSibling())
                heat.lanes.push_back({lane->GetItemInt("BAHN"), lane->GetItemInt("ANSPIELER"),
                                      lane->GetItemInt("GEGNER"), lane->GetItemInt("PAUSE_1")});
            for (const XmlItem* pause = round->GetItemConst("PAUSE"); pause; pause = pause->GetNextSibling()) {
                std::vector<int>& teams = heat.pauses.emplace_back();
                const int names = pause->GetChildCount();
                // The names count from 1, so the loop includes the count itself: three children
                // give PAUSE_1 to PAUSE_3.
                for (int l = 1; l <= names; ++l)
                    teams.push_back(pause->GetItemInt("PAUSE_" + std::to_string(l)));
            }
        }
    }
    return schedule;
}

// The schedules are the program's own files, read again for every lane card
// and every schedule shown; taking one apart cost more than the rest of a
// card. The last few read are kept with their bytes, and used again while
// the file holds the same bytes. Encrypted ones are always read anew: their
// decryption may ask or tell the user.
struct KeptSchedule {
    std::string path;
    std::string bytes;
    std::shared_ptr<const Schedule> schedule;
};

} // namespace

std::shared_ptr<const Schedule> ReadSchedule(const std::string& path)
{
    static std::vector<KeptSchedule> kept;
    const auto bytes = plat::readFile(path, plat::FileKind::Schedule);
    if (bytes) {
        // A changed file differs in its bytes and is parsed anew, even under the same path.
        for (const KeptSchedule& known : kept)
            if (known.path == path && known.bytes == *bytes)
                return known.schedule;
    }
    DataXmlFile file("SPIELPLAN", "");
    if (!file.Load(path, true))
        return nullptr;
    auto schedule = std::make_shared<const Schedule>(parse(file));
    // Kept only when the file read as before and after the load.
    if (bytes && bytes->find(EncryptedXmlFile::kDataLenName) == std::string::npos && plat::readFile(path, plat::FileKind::Schedule) == bytes) {
        // Drops the outdated entry of this path, so a path is kept at most once.
        std::erase_if(kept, [&](const KeptSchedule& known) { return known.path == path; });
        // The front entry is the one added longest ago; a hit does not move an entry back. Callers
        // still holding the dropped schedule keep it alive through their shared_ptr.
        if (kept.size() >= 4)
            kept.erase(kept.begin());
        kept.push_back(KeptSchedule{path, *bytes, schedule});
    }
    return schedule;
}

FileChoice ChooseFile(std::string_view mode, std::string_view name, bool finals3, bool finals4)
{
    FileChoice choice;
    // Finals are settled before the mode text is looked at, and groups of 3 win if both flags are
    // set.
    if (finals3 || finals4) {
        choice.kind = FileChoice::Kind::File;
        choice.path = shippedFile(finals3 ? "Spielplan/Finale/3_Mannschaften_Finale.xml"
                                          : "Spielplan/Finale/4_Mannschaften_Finale.xml");
        return choice;
    }
    for (const char* kind : {"besondererSpielplan", "besgerade0Pausen", "besgerade2Pausen"}) {
        if (mode.find(kind) == std::string_view::npos)
            continue;
        // A bad name ends the search at once: later kind words are not tried and no path is built.
        if (!IsValidScheduleName(name)) {
            choice.kind = FileChoice::Kind::Refused;
            return choice;
        }
        choice.kind = FileChoice::Kind::File;
        choice.path = shippedFile("Spielplan/" + std::string(kind) + "/" + std::string(name) + ".xml");
        return choice;
    }
    return choice;
}

int FinalsGroupSize(const CGleitorViewData& view)
{
    if (!view.m_modeFinals)
        return 0;
    return view.m_finals3 ? 3 : (view.m_finals4 ? 4 : 0);
}

HeatGames ReadHeat(const std::string& path, int teams, int finalsGroupSize, int heat)
{
    HeatGames out;
    const std::shared_ptr<const Schedule> schedule = ReadSchedule(path);
    if (!schedule)
        return out;
    out.loaded = true;
    for (const ScheduleVariant& variant : *schedule) {
        // In group finals the rows are compared with themselves, so the variant's own team count
        // is ignored. Otherwise only variants for exactly this number pass. A row count above
        // 65535 matches nothing, since 65544 would be compared with 8.
        const std::uint16_t artTeams = finalsGroupSize ? low16(teams) : low16(variant.teams);
        if (artTeams != teams)
            continue;
        out.variantFound = true;
        // One game for each group of 3 and two for each group of 4: 9 teams need 3 lanes, 8 teams
        // need 4.
        if (finalsGroupSize == 3)
            out.lanes = low16(teams / 3);
        else if (finalsGroupSize == 4)
            out.lanes = low16(teams / 2);
        else
            out.lanes = low16(variant.lanes);
        for (const ScheduleHeat& round : variant.heats) {
            if (round.heat == heat) {
                for (const ScheduleLane& lane : round.lanes) {
                    // Leaves only this heat's lanes; further heats and variants are still read.
                    if (low16(lane.lane) > out.lanes)
                        break;
                    out.games.emplace_back(low16(lane.starter), low16(lane.opponent));
                }
            }
            // Counts all heats of the variant, not just the one asked for.
            ++out.heatCount;
        }
    }
    return out;
}

std::optional<std::string> FileOf(const CGleitorViewData& view)
{
    const int groupSize = FinalsGroupSize(view);
    const FileChoice choice =
        ChooseFile(view.m_specialScheduleMode, view.m_specialScheduleName, groupSize == 3, groupSize == 4);
    // A refused name and a missing file look the same to the caller: no path.
    if (choice.kind != FileChoice::Kind::File || !plat::fileExists(choice.path))
        return std::nullopt;
    return choice.path;
}

bool LoadIntoView(CGleitorViewData& view)
{
    const std::optional<std::string> path = FileOf(view);
    if (!path)
        return false;

    // Cleared only once a file is known to exist, and before reading. If the load then fails, the
    // pairs stay at -2 and the heat count at 0, the lane count keeps its old value, and the result
    // is still true.
    view.m_schedulePairs.fill(-2);
    view.m_scheduleHeatCount = 0;
    const HeatGames read = ReadHeat(*path, view.m_list.GetItemCount(), FinalsGroupSize(view), view.m_scheduleHeat);
    if (!read.loaded)
        return true;
    if (read.variantFound)
        view.m_scheduleLaneCount = read.lanes;
    view.m_scheduleHeatCount = read.heatCount;
    size_t j = 0;
    for (const auto& [starter, opponent] : read.games) {
        // Each game takes two neighbouring slots, starter first. Games that no longer fit as a
        // whole pair are dropped.
        if (j + 1 >= view.m_schedulePairs.size())
            break;
        view.m_schedulePairs[j] = starter;
        view.m_schedulePairs[j + 1] = opponent;
        j += 2;
    }
    return true;
}

} // namespace schedule
