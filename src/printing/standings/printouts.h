#pragma once
// The standings printouts and the lists of the event: each draws page
// `number` (from 1) of its printout on `page` from the event and the job's
// context, and reads or changes nothing else; each counts the pages it takes
// on paper like `paper`, which stays blank. What does not fit on a page goes
// on to the next (printing/pageflow.h).

class CGleitorViewData;
class CPrintLayout;
class PrintContext;

namespace standings {

// The standings of a team round robin: letterhead, event title, how far the
// competition has come, the table with the top places in their own fonts,
// promotion and relegation at the end, the players of the leading teams,
// the games of the heat just played and the officials.
void PrintTeamStandings(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page, int number);
int TeamStandingsPages(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& paper);
// The games of the heat last worked on under the standings, from `row`;
// returns the row of the last lane printed, or `row` when nothing was.
double PrintHeatResults(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page, double row);

// The result lists of a target competition: one heat (portrait), two heats
// (landscape) and the association's short list of the two-heat competition
// (portrait); the pages one takes, with `heats` 1 or 2.
void PrintTargetOneHeatResults(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                               int number);
void PrintTargetTwoHeatsResults(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                int number);
void PrintTargetAssociationResults(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                   int number);
int TargetListPages(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& paper, int heats,
                    bool associationList);

// The standings of a final, in pairs (one or two legs) or in groups of 3 or
// 4, each on its own or with the tables of the qualifying groups that the
// job read (PrintContext::ReadGroupTables); the pages one of them takes.
void PrintFinalPairsStandings(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                              int number);
void PrintFinalGroupsStandings(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                               int number);
void PrintFinalPairsWithGroupTables(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                    int number);
void PrintFinalGroupsWithGroupTables(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                     int number);
int FinalStandingsPages(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& paper, bool groups,
                        bool withGroupTables);

// The schedule by heat and lane, and the participant list, and the pages
// each takes. The schedule of a special schedule shows the games the job
// read (PrintContext::ReadScheduleGames).
void PrintSchedule(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page, int number);
int SchedulePages(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& paper);
void PrintParticipantList(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page, int number);
int ParticipantListPages(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& paper);
// The schedule's lanes: half the teams, or the special schedule's lanes.
int ScheduleLanes(const CGleitorViewData& event, const PrintContext& context);
// The schedule's tables side by side in lanes, each beginning a page:
// eleven lanes in the first; the second takes the rest up to 23 lanes,
// beyond that every one eleven, so that no table is wider than the paper.
// Each table's heats go on to further pages as the paper needs.
int ScheduleLaneSpans(int lanes);
struct LaneSpan {
    int first = 1;
    int last = 0; // below first: no lane in that table
};
// The lanes of table `number` (from 1).
LaneSpan ScheduleLanesOfSpan(int lanes, int number);

// The payment confirmations, one, two or three to a page, in the texts the
// job read (PrintContext::payment): a page drawn without them says so and
// stays empty. The pages they take, `perPage` (1 to 3) to a page: 0 without
// rows.
void PrintPaymentConfirmations1(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                int number);
void PrintPaymentConfirmations2(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                int number);
void PrintPaymentConfirmations3(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                int number);
int PaymentPages(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& paper, int perPage);

} // namespace standings
