#pragma once
// The games of the heat last worked on, under the team standings: one row
// per lane with the two teams, the result in net stock points and the game
// points each team's row counts for it (standings::GameRule: a game of a
// team whose row was deleted is no game of a team entered later under its
// number). Everything comes from the event shown and the
// job's context: the heat file of the heat and round the job read, and for a
// lane without a card the pairing of that heat in the event's own schedule.
// A heat file that stands there but cannot be read, and cards of it that
// are damaged or cut off, are named under the title: their games are
// missing, not shown empty. In parts, for a printout that goes on to
// further pages.

#include "results/heatfiles.h"
#include "results/standings.h"

#include <optional>
#include <string>
#include <vector>

class CGleitorViewData;
class CIniTextFile;
class CPrintLayout;
class PrintContext;

class CHeatResultsBlock {
public:
    CHeatResultsBlock(const CGleitorViewData& view, const PrintContext& context);

    // False when there is no heat file: there is no block. One that cannot
    // be read gives a block of its title and the notice, without lanes.
    bool Open();
    int Lanes() const { return static_cast<int>(m_lanes.size()); }
    // The title, the notice of games missing and the column headings from
    // `row`; returns the row of the first lane. The page's face becomes Arial.
    double DrawHeading(CPrintLayout& page, double row) const;
    // Lane `lane` (from 1) on `row`.
    void DrawLane(CPrintLayout& page, double row, int lane) const;

private:
    struct Lane {
        int starter = 0;
        int opponent = 0;
        std::optional<heatfile::GameValues> game; // the lane's card, when it is stored whole
        bool damaged = false; // its card is damaged, or cut off a finished heat
    };
    // The team of list row `listRow` in its cell from `left` to `right`.
    void DrawTeam(CPrintLayout& page, double row, double left, double right, int listRow) const;
    // The game points the rows of side `s` count for `game`: none where no
    // row is that side's team.
    int PointsOf(const standings::GameRule::Game& game, int s, bool hasRow) const;

    const CGleitorViewData& m_view;
    const PrintContext& m_context;
    const CIniTextFile& m_texts;
    std::vector<Lane> m_lanes;
    std::string m_noGame;
    std::string m_noResult;
    std::string m_missing;             // a damaged card's result cell
    std::vector<std::string> m_notice; // the lines under the title
    bool m_unreadable = false;
    standings::Points m_points;
    // How the heat's stored games count, as the rows count them.
    std::optional<standings::GameRule> m_count;
};
