// Lane cards of a schedule read from XML (a special schedule, or a final in
// groups of 3 or 4): the loaders that fill the game tables from the file and
// the cards one, two and four to a page.
#include "printing/lanecardprint.h"

#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "platform/paths.h"
#include "printing/printcontext.h"
#include "printing/printlayout.h"
#include "results/schedulexml.h"

#include <algorithm>
#include <optional>

namespace {

// Keeps the low 16 bits: 65537 becomes 1 and -1 becomes 65535.
std::uint16_t low16(int value)
{
    return static_cast<std::uint16_t>(value);
}

// The file of the mode, when there is one to read.
std::optional<std::string> scheduleFile(const CGleitorViewData& view, bool finalsOnly)
{
    const bool finals3 = view.m_modeFinals && view.m_finals3;
    const bool finals4 = view.m_modeFinals && view.m_finals4;
    if (finalsOnly && !finals3 && !finals4)
        return std::nullopt;
    // For the finals alone the special schedule's mode and name are left empty, so the choice
    // rests on the two finals flags.
    const schedule::FileChoice choice = finalsOnly
        ? schedule::ChooseFile({}, {}, finals3, finals4)
        : schedule::ChooseFile(view.m_specialScheduleMode, view.m_specialScheduleName, finals3, finals4);
    if (choice.kind != schedule::FileChoice::Kind::File || !plat::fileExists(choice.path))
        return std::nullopt;
    return choice.path;
}

} // namespace

CLaneCardPrint::BahnGame CLaneCardPrint::readBahn(const schedule::ScheduleLane& bahn)
{
    return {low16(bahn.lane), low16(bahn.starter), low16(bahn.opponent)};
}

// ------------------------------------------------------------------ loaders

void CLaneCardPrint::LoadScheduleXml()
{
    // Without a file to read nothing is parsed, and the tables keep what an earlier load put
    // there.
    if (const auto path = scheduleFile(m_view, false))
        ParseScheduleXml(*path);
}

void CLaneCardPrint::LoadScheduleXmlForPrint()
{
    if (const auto path = scheduleFile(m_view, false))
        ParseScheduleXmlForPrint(*path);
}

void CLaneCardPrint::LoadFinalScheduleXml()
{
    if (const auto path = scheduleFile(m_view, true))
        ParseFinalScheduleXml(*path);
}

// Loads the one heat that HeatCounter names, so the counter must be set before the call. A game
// takes two places in m_PairingTable, starter then opponent, and its string stands at the same k
// in m_GameStrings, that is in rows 0, 2, 4 and so on. The positions k and p run on over the
// variants taken.
void CLaneCardPrint::ParseScheduleXml(const std::string& path)
{
    m_PauseTable.fill(-2);
    m_nScheduleHeatCount = 0;
    // Lanes past the heat's last game have none, whatever an earlier heat held.
    m_PairingTable.fill(0);
    size_t k = 0;
    size_t p = 0;
    auto addPause = [&](int team) {
        // The tables have fixed sizes: what a file holds beyond them is left out.
        if (p < m_PauseTable.size())
            m_PauseTable[p++] = team;
    };

    const std::shared_ptr<const schedule::Schedule> file = schedule::ReadSchedule(path);
    if (!file)
        return;
    const int rows = m_view.m_list.GetItemCount();
    const bool finals = IsFinalInGroups();
    const int typed = ReadCellInteger(m_state.m_cbTeamCount);
    for (const schedule::ScheduleVariant& art : *file) {
        const int teams = finals ? low16(rows) : low16(art.teams);
        // Set before the variant is tested, so it ends up with the team count of the last variant
        // in the file, taken or not.
        m_nScheduleTeams = low16(teams);
        // Blank stripes go by the typed count alone; otherwise the list's count is accepted as
        // well.
        const bool take = m_view.m_printBlankTeamStripes ? teams == typed : (teams == rows || teams == typed);
        if (!take)
            continue;
        // Twelve teams play on 12 / 3 = 4 lanes in groups of 3 and on 12 / 2 = 6 in groups of 4.
        if (finals)
            m_nScheduleLanes = low16(m_view.m_finals3 ? rows / 3 : rows / 2);
        else
            m_nScheduleLanes = low16(art.lanes);
        for (const schedule::ScheduleHeat& round : art.heats) {
            const int heat = round.heat;
            // Counted before the heat is compared, so the total covers every heat of the variants
            // taken.
            ++m_nScheduleHeatCount;
            if (heat != HeatCounter())
                continue;
            for (const schedule::ScheduleLane& bahn : round.lanes) {
                const BahnGame game = readBahn(bahn);
                if (finals) {
                    // Comes before the lane test, so that the pause of the first lane above the
                    // limit is still recorded.
                    addPause(bahn.pause);
                    if (game.lane > m_nScheduleLanes)
                        break;
                }
                if (k < m_GameStrings.size())
                    m_GameStrings[k] = FormatGameString(heat, game.lane, game.starter, game.opponent);
                // A pair is stored whole or not at all.
                if (k + 1 < m_PairingTable.size()) {
                    m_PairingTable[k] = game.starter;
                    m_PairingTable[k + 1] = game.opponent;
                }
                k += 2;
            }
            for (const std::vector<int>& pause : round.pauses)
                for (const int team : pause)
                    addPause(team);
        }
    }
}

// The games of heats "von" to "bis" of one variant into the game table from
// row `n` on; a heat's games end at a lane above `laneLimit` (0: none).
void CLaneCardPrint::AppendChosenHeats(const schedule::ScheduleVariant& art, size_t& n, int laneLimit)
{
    for (const schedule::ScheduleHeat& round : art.heats) {
        const int heat = round.heat;
        ++m_nScheduleHeatCount;
        // Both ends belong to the range: from 3 to 5 gives heats 3, 4 and 5. Heats outside it have
        // already been counted above.
        if (heat < ReadCellInteger(m_state.m_cbVon) || heat > ReadCellInteger(m_state.m_cbBis))
            continue;
        for (const schedule::ScheduleLane& bahn : round.lanes) {
            const BahnGame game = readBahn(bahn);
            if (laneLimit > 0 && game.lane > laneLimit)
                break;
            // The table's 512 rows hold what fits; the rest of the file is left out.
            if (n < m_GameStrings.size())
                m_GameStrings[n] = FormatGameString(heat, game.lane, game.starter, game.opponent);
            // Games lie row after row here, unlike the two-step rows of ParseScheduleXml, and the
            // pages with two and four cards count on that. n goes on past the table's end and
            // carries over to the next variant.
            ++n;
        }
    }
}

void CLaneCardPrint::ParseScheduleXmlForPrint(const std::string& path)
{
    m_nScheduleHeatCount = 0;
    size_t n = 0;
    const std::shared_ptr<const schedule::Schedule> file = schedule::ReadSchedule(path);
    if (!file)
        return;
    const int rows = m_view.m_list.GetItemCount();
    for (const schedule::ScheduleVariant& art : *file) {
        const int teams = low16(art.teams);
        m_nScheduleTeams = low16(teams);
        // Accepts just the variants made for the list's number of teams; a typed number plays no
        // part here.
        if (teams != rows)
            continue;
        m_nScheduleLanes = low16(art.lanes);
        AppendChosenHeats(art, n, 0);
    }
}

void CLaneCardPrint::ParseFinalScheduleXml(const std::string& path)
{
    m_nScheduleHeatCount = 0;
    size_t n = 0;
    const std::shared_ptr<const schedule::Schedule> file = schedule::ReadSchedule(path);
    if (!file)
        return;
    const int rows = m_view.m_list.GetItemCount();
    for (const schedule::ScheduleVariant& art : *file) {
        m_nScheduleTeams = low16(art.teams);
        // No variant is picked by its team count: in a final in groups all of them are added, each
        // heat ending at the lane limit.
        if (!IsFinalInGroups())
            return;
        m_nScheduleLanes = low16(m_view.m_finals3 ? rows / 3 : rows / 2);
        AppendChosenHeats(art, n, m_nScheduleLanes);
    }
}

// -------------------------------------------------------------- the cards

int CLaneCardPrint::ScheduleHeats(const PrintContext& context) const
{
    // The finals in groups are laid out from their three heats.
    return IsFinalInGroups() ? 3 : context.scheduleHeats;
}

void CLaneCardPrint::PrintScheduleLaneCards1PerPage(const PrintContext& context, CPrintLayout& page, int number)
{
    m_GameStrings.fill(std::string());
    const int current = std::max(1, number);
    if (!ListHasTeams() || !m_view.m_printLaneCards) {
        // The stripes and sheets find the heat loaded.
        if (m_view.m_printing) {
            m_lastPage = 0;
            // LoadScheduleXml reads the heat from this counter, so it is set first.
            HeatCounter() = FirstHeat;
        }
        LoadScheduleXml();
        DispatchOtherPrintout(context, page, number, false, true);
        return;
    }
    m_lastPage = current;
    int heat = 0;
    int lane = 0;
    // Pages count from 1, games from 0. PlaceGame turns the game number into heat and lane, and
    // the heat has to reach HeatCounter before LoadScheduleXml fills m_PairingTable for it.
    if (!PlaceGame(current - 1, heat, lane))
        return;
    HeatCounter() = heat;
    LaneCounter = lane + 1;
    LaneAfterLastPage = LaneCounter;
    LoadScheduleXml();
    // Lane L's game stands at 2(L - 1), for every lane the table holds.
    PairingIndex = 2 * (lane - 1);
    if (PairingIndex + 1 >= kPairingTableSize)
        return;
    // Lane 3 reads entries 4 and 5.
    const int starter = m_PairingTable[static_cast<size_t>(PairingIndex)];
    const int opponent = m_PairingTable[static_cast<size_t>(PairingIndex + 1)];
    // Equal numbers mean no game; that covers the two zeros left in lanes the heat does not use.
    if (starter == opponent)
        return;
    DrawLargeCard(page, 3.1, 4.3, ReadCardTexts(true), heat, lane, LookUpTeams(starter, opponent));
}

void CLaneCardPrint::PrintScheduleLaneCards2PerPage(const PrintContext& context, CPrintLayout& page, int number)
{
    if (!ListHasTeams() || !m_view.m_printLaneCards) {
        DispatchOtherPrintout(context, page, number, true, true);
        return;
    }
    const int current = std::max(1, number);
    m_lastPage = current;
    const CardTexts texts = ReadCardTexts(false);
    // Page 3 shows rows 4 and 5. The strings are read as they stand, so the heats must be loaded
    // before the page is printed.
    const size_t first = 2 * static_cast<size_t>(current - 1);
    PairingIndex = static_cast<int>(first);
    if (first >= m_GameStrings.size())
        return;
    // The tests for the lower card use the heat set from this upper row.
    const Game upper = ParseGame(m_GameStrings[first]);
    if (upper.hasSeparator)
        HeatCounter() = upper.heat;
    if (upper.played()) {
        DrawLargeCard(page, 0.1, 4.3, texts, upper.heat, upper.lane, LookUpTeams(upper.starter, upper.opponent));
        if (m_chkCutLine)
            DrawCutLine(page, 5.7);
    }
    PairingIndex = static_cast<int>(first + 1);
    const int heats = ScheduleHeats(context);
    if (heats < HeatCounter() || first + 1 >= m_GameStrings.size())
        return;
    const Game lower = ParseGame(m_GameStrings[first + 1]);
    if (!lower.played())
        return;
    const int lastHeat = ReadCellInteger(m_state.m_cbBis);
    // Stops at a heat change past the chosen end: with 10 heats, a last heat of 4 and the counter
    // at 5, a lower card on lane 1 is left out.
    if (lower.lane == 1 && lastHeat < heats && lastHeat < HeatCounter())
        return;
    const double below =
        DrawLargeCard(page, 6.0, 4.3, texts, lower.heat, lower.lane, LookUpTeams(lower.starter, lower.opponent));
    if (m_chkCutLine)
        DrawCutLine(page, below + 0.9);
}

void CLaneCardPrint::PrintScheduleLaneCards4PerPage(const PrintContext& context, CPrintLayout& page, int number)
{
    const int current = std::max(1, number);
    // Page 2 starts at row 4 and covers rows 4 to 7.
    size_t row = 4 * static_cast<size_t>(current - 1);
    PairingIndex = static_cast<int>(row);
    if (!ListHasTeams() || !m_view.m_printLaneCards)
        return;
    m_lastPage = current;
    const CardTexts texts = ReadCardTexts(false);
    // Rows past the table's end give a default Game instead of an access out of range.
    auto gameAt = [this](size_t at) { return at < m_GameStrings.size() ? ParseGame(m_GameStrings[at]) : Game{}; };
    const Game first = gameAt(row);
    if (first.hasSeparator)
        HeatCounter() = first.heat;
    // Stays 0.0 if the first game is not played, so the next card starts at 0.1, near the top.
    double below = 0.0;
    if (first.played())
        below = DrawSmallCard(page, 0.0, texts, first.heat, first.lane, LookUpTeams(first.starter, first.opponent),
                              m_chkCutLine);
    const int heats = ScheduleHeats(context);
    const int lastHeat = ReadCellInteger(m_state.m_cbBis);
    for (int card = 2; card <= 4; ++card) {
        PairingIndex = static_cast<int>(++row);
        // The counter was set from the page's first row; this loop does not move it on to the
        // later cards' heats.
        if (HeatCounter() > heats)
            return;
        const Game game = gameAt(row);
        if (!game.played())
            continue; // the next card moves up into its place
        if (lastHeat < heats && lastHeat < HeatCounter() && game.lane == 1)
            return;
        // Each card looks its teams up afresh: a number no row holds prints no name.
        below = DrawSmallCard(page, below + 0.1, texts, game.heat, game.lane,
                              LookUpTeams(game.starter, game.opponent), m_chkCutLine);
    }
}
