/*
 * Gathers what the printouts need from the event, the settings and several files into one object.
 * The constructor reads the language first, then the event's pictures, print options, round state,
 * schedule and payment texts; later steps use the language name and the heat set by earlier ones.
 * Place ranges, the games of the remaining heats and the group tables are read by calls of their
 * own. Most files that cannot be read just leave their fields as they were; message boxes come
 * only from ReportMissingPaymentTexts and ReadGroupTables.
 */
#include "printing/printcontext.h"

#include "core/language.h"
#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "eventfile/eventfilecodec.h"
#include "eventfile/teamplayerfile.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "results/heatfiles.h"
#include "results/schedulexml.h"
#include "results/tournamentabort.h"
#include "settings/settingsfile.h"

#include <set>
#include <tuple>

PrintContext::PrintContext(const CGleitorViewData& event)
{
    languageName = lang::readLanguageName(texts, lang::SysFileMode::CreateAndKeep);
    lang::loadLanguageFile(texts, languageName);
    TakePictures(event);
    ReadPrintOptions(event);
    // Has to come before ReadSchedule, which reads the games of the heat set here.
    ReadRoundState(event);
    ReadSchedule(event);
    ReadPaymentTexts(event);
}

std::string PrintContext::Text(const char* section, const char* key) const
{
    return texts.GetValue(section, key, "");
}

void PrintContext::TakePictures(const CGleitorViewData& event)
{
    pictures = event.m_sponsorPaths;
    showPicture = event.m_sponsorShow;
    topMargin = event.m_topMargin;
    topMarginCut = event.m_topMarginCut;
    ruleRight = event.ViewWindowRight();
}

void PrintContext::ReadPlaceRanges()
{
    const settingsfile::SectionRead ranges = settingsfile::ReadSection(settingsfile::kPlaceRanges);
    if (ranges.values) {
        const std::vector<std::string>& v = *ranges.values;
        for (size_t i = 0; i < placeRange.size(); ++i)
            placeRange[i] = v[i];
        placeFontsInPrint = settings::IsFlagSet(v[6]);
    }
    // The three font sections are addressed by counting up from kFontRange1, so their identifiers
    // must stay consecutive and in the order of the ranges. A section without values leaves its
    // range's font unchanged.
    for (int range = 0; range < 3; ++range) {
        const settingsfile::SectionRead read = settingsfile::ReadSection(settingsfile::kFontRange1 + range);
        if (!read.values)
            continue;
        const std::vector<std::string>& v = *read.values;
        PlaceFont font;
        font.face = v[0];
        // The file holds ten times the size: 120 gives 12.
        font.size = ReadCellInteger(v[1]) / 10;
        font.bold = settings::IsFlagSet(v[2]);
        font.italic = settings::IsFlagSet(v[3]);
        font.strikeOut = settings::IsFlagSet(v[4]);
        font.underline = settings::IsFlagSet(v[5]);
        font.red = ReadCellInteger(v[6]);
        font.green = ReadCellInteger(v[7]);
        font.blue = ReadCellInteger(v[8]);
        rangeFont[static_cast<size_t>(range)] = font;
    }
}

void PrintContext::ReadPrintOptions(const CGleitorViewData& event)
{
    // Kind and date that make no harmless folder name have no options.
    const auto rel = TeamPlayerFile::PrintSettingsName(event.m_Veranstaltungsart, event.m_Datum);
    if (!rel)
        return;
    const TeamPlayerFile::PrintSettings options =
        TeamPlayerFile::ReadPrintSettings(event.m_eventFilePath, *rel, event.m_cipher);
    // Kept apart from the values, so that a file that opened without giving options can be told
    // from one that did not open.
    printOptionsFile = options.opened;
    if (!options.values)
        return;
    const auto& values = *options.values;
    printOptionCount = ReadCellInteger(values[0]);
    printOptionOneBelowOther = ReadCellInteger(values[1]);
    printOptionSideBySide = ReadCellInteger(values[2]);
}

void PrintContext::ReadRoundState(const CGleitorViewData& event)
{
    std::tie(heat, round) = event.RoundStateAt(event.m_eventFilePath);
    aborted = tournament::IsTournamentAborted(event);
}

namespace {

// The games read of a heat, as many as the event's table of a heat's games
// holds.
std::vector<int> GamesOf(const schedule::HeatGames& read)
{
    constexpr size_t kHeatTable = std::tuple_size_v<decltype(CGleitorViewData::m_schedulePairs)>;
    std::vector<int> games;
    for (const auto& [starter, opponent] : read.games) {
        // A pair is added only if both its numbers fit. A table of 10 takes five pairs; a table of
        // 9 stops after four, as 8 + 1 reaches 9. The result is flat, with starter and opponent
        // alternating.
        if (games.size() + 1 >= kHeatTable)
            break;
        games.push_back(starter);
        games.push_back(opponent);
    }
    return games;
}

schedule::HeatGames ReadHeat(const CGleitorViewData& event, const std::string& path, int heat)
{
    return schedule::ReadHeat(path, event.m_list.GetItemCount(), schedule::FinalsGroupSize(event), heat);
}

} // namespace

void PrintContext::ReadSchedule(const CGleitorViewData& event)
{
    // The event's own counts stand when it has no schedule file.
    scheduleLanes = event.m_scheduleLaneCount;
    scheduleHeats = event.m_scheduleHeatCount;
    const std::optional<std::string> path = schedule::FileOf(event);
    if (!path)
        return;
    const schedule::HeatGames read = ReadHeat(event, *path, heat);
    // A schedule file that exists but does not load gives 0 heats, not the event's count, and
    // ReadScheduleGames then reads none. The lanes keep the event's count unless the file has the
    // variant.
    scheduleHeats = read.loaded ? read.heatCount : 0;
    if (read.variantFound)
        scheduleLanes = read.lanes;
    // Without a current heat the call above still supplies the counts, but there are no games to
    // store.
    if (heat >= 1)
        m_scheduleGames[heat] = GamesOf(read);
}

void PrintContext::ReadScheduleGames(const CGleitorViewData& event)
{
    const std::optional<std::string> path = schedule::FileOf(event);
    if (!path)
        return;
    // Relies on scheduleHeats from ReadSchedule, and skips the heat already stored there, so a
    // repeated call reads no heat twice.
    for (int h = 1; h <= scheduleHeats; ++h)
        if (!m_scheduleGames.contains(h))
            m_scheduleGames[h] = GamesOf(ReadHeat(event, *path, h));
}

const std::vector<int>& PrintContext::ScheduleGames(int heat) const
{
    // Gives callers a lasting empty list to refer to for a heat that was not read; looking a heat
    // up does not add it to the map.
    static const std::vector<int> none;
    const auto games = m_scheduleGames.find(heat);
    return games == m_scheduleGames.end() ? none : games->second;
}

void PrintContext::ReadPaymentTexts(const CGleitorViewData& event)
{
    CIniTextFile file(4);
    // Only read: installed by the administrator, the file is not the user's to write.
    if (!file.LoadPathReadOnly(CIniTextFile::PathForName(kPaymentFile), true))
        return;
    // The section is chosen by kind of event and language: without a target mode and with the
    // language "englisch" it is "Mannschaftsschiessen_englisch".
    const std::string section =
        ((event.m_modeTarget1 || event.m_modeTarget2) ? "Zielschiessen_" : "Mannschaftsschiessen_") + languageName;
    auto value = [&](const char* key) { return file.GetValue(section, key, ""); };
    // The values are assigned by position, so their order must match the members of PaymentTexts.
    payment = PaymentTexts{value("Titel"), value("Titel_2"), value("1_Zeile"),
                           value("2_Zeile"), value("den"),   value("Kassier")};
}

void PrintContext::ReportMissingPaymentTexts() const
{
    plat::messageBox(lang::messageText(texts, 24) + "\n" + kPaymentFile + "\n" + lang::messageText(texts, 25),
                     lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONERROR);
}

namespace {

// A qualifying group's file: a round robin, or a special schedule.
bool IsGroupEventType(const std::string& type)
{
    // The first name must match in full, while "bes" may stand anywhere in the type; both
    // comparisons are case-sensitive.
    return type == "Mannschaftsschiessen" || type.find("bes") != std::string::npos;
}

} // namespace

void PrintContext::ReadGroupTables(const CGleitorViewData& event)
{
    // Remembers the messages shown during this call, so two groups that name the same unreadable
    // file bring up one box, not two.
    std::set<std::string> reported;
    auto report = [&](const std::string& text) {
        if (!reported.insert(text).second)
            return;
        plat::messageBox(text, lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONERROR);
    };
    auto message = [this](int number) { return lang::messageText(texts, number); };
    const bool groups = event.m_finals3 || event.m_finals4;
    for (size_t g = 0; g < groupTables.size(); ++g) {
        GroupTable& table = groupTables[g];
        // Starts each group afresh; otherwise a second call would append its teams to those of the
        // first. If the file does not load, the table also keeps this initial state.
        table = GroupTable{};
        const std::string& path = event.m_finalsGroupFile[g];
        // Groups C and D only where a final in groups names them.
        if (g >= 2 && (!groups || path.empty())) {
            table.read = GroupTable::Read::Empty;
            continue;
        }
        CIniTextFile file(4);
        if (!file.LoadPath(path, false, false, false, false)) {
            report(message(24) + " " + path + " " + message(25) + " " + message(22));
            continue;
        }
        eventfile::ReadLimits limits;
        // The highest value used below has index 9, so ten values per section are enough. Reading
        // a further column means raising this limit.
        limits.values = 10;
        const eventfile::EventFileContent content = eventfile::readEventContent(file, event.m_cipher, limits);
        if (content.sections.empty()) {
            table.read = GroupTable::Read::Empty;
            continue;
        }
        // Gives an empty string for a section that is absent or too short, so the indexes below
        // need no checks of their own.
        auto value = [](const std::optional<std::vector<std::string>>& section, size_t key) {
            return section && key < section->size() ? (*section)[key] : std::string();
        };
        // The first section describes the event, with its type at 0 and its title at 1; every
        // section after it becomes one team row.
        const auto& type = content.sections.front();
        if (!IsGroupEventType(value(type, 0))) {
            table.read = GroupTable::Read::NotAGroup;
            report(message(58) + " " + path + " " + message(59));
            continue;
        }
        table.read = GroupTable::Read::Table;
        table.title = value(type, 1);
        // A section with fewer values prints empty cells.
        for (size_t i = 1; i < content.sections.size(); ++i) {
            const auto& team = content.sections[i];
            table.teams.push_back({value(team, 0), value(team, 2), value(team, 4), value(team, 7), value(team, 9)});
        }
    }
}
