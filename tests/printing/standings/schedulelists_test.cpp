// The schedule by heat and lane, and the participant list.
#include "standings_fixture.h"

#include "printing/printcontext.h"
#include "printing/standings/printouts.h"
#include "results/pairing.h"
#include "support/bmpbuilder.h"

#include <gtest/gtest.h>

using namespace standingstest;

namespace {

// Both printouts are checked through the texts they leave on the recording surface: the schedule
// by its headings, heat numbers and "s : o" cells, the participant list by its " Verein <n>" or "
// Name<n>" cells. Tests that build several lists call fresh() in between, since the list makers
// add their own columns and set modes.
class ScheduleLists : public StandingsTest {
protected:
    // An empty list without a mode, for the next case.
    void fresh()
    {
        view.m_list.DeleteAllItems();
        // Deleting column 0 moves the others down, so the loop empties the list from the front.
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
        view.m_modeTeam = view.m_modeTarget = view.m_modeTarget1 = view.m_modeTarget2 = false;
    }
    // Column 3 is filled as well, so that the third column of the participant list has a text to
    // find.
    void teams(int n)
    {
        makeTeamList(n);
        for (int r = 0; r < n; ++r)
            view.m_list.SetItemText(r, 3, "AUT");
    }
    // A job of the schedule reads its games.
    std::unique_ptr<PrintContext> scheduleJob() const
    {
        auto job = std::make_unique<PrintContext>(view);
        job->ReadScheduleGames(view);
        return job;
    }
    // The games are read before the drawing starts, and the job outlives the paint call that
    // refers to it.
    void drawSchedule(int page)
    {
        const auto job = scheduleJob();
        draw([&](CPrintLayout& p) { standings::PrintSchedule(view, *job, p, pageNumber); }, page);
    }
    void drawList(int page)
    {
        draw([this](CPrintLayout& p) { standings::PrintParticipantList(view, PrintContext(view), p, pageNumber); },
             page);
    }
    std::string lane(int n) const { return german("Drucken_Mannschaft_Bahnkarten", "Bahn") + " " + std::to_string(n); }
    static double in(int device) { return device / 600.0; }

    // The cells "s : o" of the schedule's games, in drawing order.
    std::vector<Text> gameCells() const
    {
        std::vector<Text> out;
        for (const Text& t : surface->texts())
            if (t.text.find(" : ") != std::string::npos)
                out.push_back(t);
        return out;
    }
    // The participants' club cells (" Verein <n>") on the page, by number.
    std::vector<int> clubsOnPage() const
    {
        // " Verein " is eight characters long, so substr(8) starts at the number; stoi stops at
        // the blank behind it, and " Verein 12 " gives 12.
        std::vector<int> out;
        for (const Text& t : surface->texts())
            if (t.text.rfind(" Verein ", 0) == 0)
                out.push_back(std::stoi(t.text.substr(8)));
        return out;
    }
    // Both ends are included; the result is empty when from is greater than to.
    static std::vector<int> range(int from, int to)
    {
        std::vector<int> out;
        for (int i = from; i <= to; ++i)
            out.push_back(i);
        return out;
    }
};

TEST_F(ScheduleLists, TheScheduleTableFitsItsLanesOnTheirPages)
{
    struct Case {
        int teams;
        int page;
        int firstLane;
        int lastLane;
        double right;
        int cellSize;
    };
    // Half as many lanes as teams. The heat column and each lane are 0.6 in wide, so the right
    // edge is 0.6 * (lanes + 1): ten lanes end at 6.6, lanes 12 to 23 at 7.8, and a further one
    // would pass the 8 in of paper. Ten lanes get 10 point cells, more get 8. With two pages a
    // table, the fourth table of 72 teams starts on page 7.
    const Case cases[] = {
        {20, 1, 1, 10, 6.6, 10},
        {22, 1, 1, 11, 7.2, 8},
        {24, 1, 1, 11, 7.2, 8},
        {24, 2, 12, 12, 1.2, 8},
        // The second table takes all the rest while it fits the paper: 23
        // lanes. 46 heats take two pages a table.
        {46, 3, 12, 23, 7.8, 8},
        // Wider, eleven lanes a table from the second on.
        {48, 3, 12, 22, 7.2, 8},
        {48, 5, 23, 24, 1.8, 8},
        {72, 7, 34, 36, 2.4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.teams) + " teams, page " + std::to_string(c.page));
        fresh();
        teams(c.teams);
        drawSchedule(c.page);
        const auto h = headings();
        // One heading per lane and one for the heat column: lanes 12 to 23 make 23 - 12 + 2 = 13.
        // The ASSERT protects h[1] below.
        ASSERT_EQ(h.size(), static_cast<size_t>(c.lastLane - c.firstLane + 2));
        EXPECT_EQ(h.front().text, german("Mannschaft_Durchgang_Header", "zeile3"));
        EXPECT_NEAR(in(h.front().left), 0.0, 1.5 / 600);
        EXPECT_EQ(h[1].text, lane(c.firstLane));
        EXPECT_EQ(h.back().text, lane(c.lastLane));
        EXPECT_NEAR(in(h.back().right), c.right, 1.5 / 600);
        const auto cells = gameCells();
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells.front().font.height, height(c.cellSize));
    }
    // The argument is the number of lanes, the result the number of tables side by side: 23 lanes
    // split into 11 + 12, 24 into 11 + 11 + 2, 36 into 11 + 11 + 11 + 3.
    EXPECT_EQ(standings::ScheduleLaneSpans(10), 1);
    EXPECT_EQ(standings::ScheduleLaneSpans(11), 1);
    EXPECT_EQ(standings::ScheduleLaneSpans(12), 2);
    EXPECT_EQ(standings::ScheduleLaneSpans(23), 2);
    EXPECT_EQ(standings::ScheduleLaneSpans(24), 3);
    EXPECT_EQ(standings::ScheduleLaneSpans(36), 4);
}

TEST_F(ScheduleLists, RowsThatThePicturesLeaveNoRoomForGoOnToAFurtherPage)
{
    // A tall letterhead, sponsors an inch high at the foot.
    writeFile("head.bmp", testsupport::solidBmp(800, 550, 0x3060A0));
    writeFile("foot.bmp", testsupport::solidBmp(800, 100, 0x3060A0));
    struct Case {
        const char* what;
        bool schedule;
        int teams;
        bool pictures;
        // Set above what bare pages would need: 30 participants at twenty a page take two, and 24
        // teams take one page for each of two tables. For 48 teams it is three tables of two
        // pages.
        int pagesAtLeast;
    };
    for (const Case& c : {Case{"participant list", false, 30, true, 3}, Case{"schedule", true, 24, true, 4},
                          // 48 heats are more than a page holds, pictures or not.
                          Case{"schedule without pictures", true, 48, false, 6}}) {
        SCOPED_TRACE(c.what);
        fresh();
        teams(c.teams);
        // fresh() leaves the pictures alone, so those of the case before are switched off here.
        view.m_sponsorShow = {};
        if (c.pictures) {
            view.m_sponsorPaths[CGleitorViewData::ClubHeader] = path("head.bmp");
            view.m_sponsorPaths[CGleitorViewData::AssocFooter] = path("foot.bmp");
            view.m_sponsorShow[CGleitorViewData::ClubHeader] = true;
            view.m_sponsorShow[CGleitorViewData::AssocFooter] = true;
        }
        int pages = 0;
        // The page count depends on the room the layout has left, so it is taken inside a draw
        // with the same pictures as the pages drawn later.
        draw([&](CPrintLayout& p) {
            pages = c.schedule ? standings::SchedulePages(view, *scheduleJob(), p)
                               : standings::ParticipantListPages(view, PrintContext(view), p);
        });
        EXPECT_GE(pages, c.pagesAtLeast);

        // The participants in order, at most twenty a page; the schedule's
        // heats in order for each table of lanes. Every page with the
        // table's headings, above the footer picture and on the paper.
        std::vector<int> rows;
        for (int page = 1; page <= pages; ++page) {
            c.schedule ? drawSchedule(page) : drawList(page);
            const int pictureTop = c.pictures ? dev(10.4) : dev(11.0);
            int onPage = 0;
            for (const Text& t : surface->texts()) {
                EXPECT_LE(t.layout.bottom, dev(11.0)) << t.text << " on page " << page;
                // A heat number is a text of digits alone that starts within the first 0.6 in, the
                // heat column. The test for empty is needed because find_first_not_of also returns
                // npos on an empty text.
                const bool heat = c.schedule && t.rect.left < dev(0.6) && !t.text.empty() &&
                                  t.text.find_first_not_of("0123456789") == std::string::npos;
                const bool participant = !c.schedule && t.text.rfind(" Verein ", 0) == 0;
                if (!heat && !participant)
                    continue;
                EXPECT_LE(t.rect.bottom, pictureTop) << t.text << " on page " << page;
                // A heat cell is the bare number; a club cell has its number after the eight
                // characters of " Verein ".
                rows.push_back(std::stoi(t.text.substr(heat ? 0 : 8)));
                ++onPage;
            }
            // A counted page without any row would be a blank sheet in the printout.
            EXPECT_GT(onPage, 0) << "page " << page;
            if (!c.schedule) {
                EXPECT_LE(onPage, 20) << "page " << page;
            }
            const auto h = headings();
            ASSERT_FALSE(h.empty()) << "page " << page;
            EXPECT_EQ(h.front().text, c.schedule ? german("Mannschaft_Durchgang_Header", "zeile3")
                                                 : german("Open_INI_Teilnehmerliste", "Spalte1"));
        }
        std::vector<int> expected;
        // There are as many heats as teams, and each table of lanes repeats them all: 24 teams
        // have 12 lanes in two tables, so 1 to 24 is expected twice.
        const int tables = c.schedule ? standings::ScheduleLaneSpans(c.teams / 2) : 1;
        for (int t = 0; t < tables; ++t) {
            const std::vector<int> all = range(1, c.teams);
            expected.insert(expected.end(), all.begin(), all.end());
        }
        EXPECT_EQ(rows, expected);
        // Nothing further.
        c.schedule ? drawSchedule(pages + 1) : drawList(pages + 1);
        // Past the last page not even headings or pictures may be drawn, hence all operations and
        // not just the texts.
        EXPECT_TRUE(surface->ops().empty());
    }
}

TEST_F(ScheduleLists, EveryCellNamesTheRoundRobinsGameOrAFreeLane)
{
    teams(6);
    drawSchedule(1);
    const std::string free = german("Drucken_Mannschaft_Bahnkarten", "kein_spiel");
    std::vector<std::string> expected;
    for (int heat = 1; heat <= 6; ++heat) {
        // The expected cells come from the pairing code itself, heat by heat and lane by lane, the
        // order in which the table is drawn. A lane whose starter equals its opponent has no game.
        // The table is filled with -1 before each heat so that nothing carries over from the last
        // one.
        PairingTable table;
        table.fill(-1);
        ComputeRoundPairing(table, 6, heat);
        for (int l = 1; l <= 3; ++l) {
            const int s = PairingStarter(table, l);
            const int o = PairingOpponent(table, l);
            expected.push_back(s == o ? free : std::to_string(s) + " : " + std::to_string(o));
        }
    }
    // gameCells() would pass over the free lanes, so both kinds are gathered here to keep their
    // places in the order.
    std::vector<std::string> cells;
    for (const Text& t : surface->texts())
        if (t.text.find(" : ") != std::string::npos || t.text == free)
            cells.push_back(t.text);
    EXPECT_EQ(cells, expected);
    // The free lane of heat 4 as the language file writes it.
    EXPECT_EQ(expected[9], free);
    EXPECT_TRUE(drawn(free));
    // The heat numbers down the first column.
    EXPECT_TRUE(drawn("6"));
}

TEST_F(ScheduleLists, TheParticipantListPrintsEveryRowOnItsPage)
{
    teams(130);
    // Twenty rows a page: page 5 starts at (5 - 1) * 20 + 1 = 81, and page 7 holds the ten rows
    // left of 130.
    for (const auto& [page, first, last] : {std::tuple{1, 1, 20}, {5, 81, 100}, {7, 121, 130}}) {
        drawList(page);
        EXPECT_EQ(clubsOnPage(), range(first, last)) << "page " << page;
    }
    // The loop ended on page 7; the headings are read from the first page.
    drawList(1);
    EXPECT_TRUE(drawn(german("Open_INI_Teilnehmerliste", "Spalte0")));
    std::vector<std::pair<double, double>> edges;
    for (const Heading& h : headings())
        edges.emplace_back(in(h.left), in(h.right));
    const std::vector<std::pair<double, double>> team = {{1.7, 2.5}, {2.5, 5.5}, {5.5, 6.3}};
    ASSERT_EQ(edges.size(), team.size());
    for (size_t i = 0; i < team.size(); ++i) {
        EXPECT_NEAR(edges[i].first, team[i].first, 1.5 / 600);
        EXPECT_NEAR(edges[i].second, team[i].second, 1.5 / 600);
    }
    EXPECT_TRUE(drawn("AUT"));

    // A target competition: number and name only.
    fresh();
    makeTargetList(95, 1);
    drawList(5);
    std::vector<std::string> names;
    for (const Text& t : surface->texts())
        if (t.text.rfind(" Name", 0) == 0)
            names.push_back(t.text);
    // 95 rows leave 95 - 80 = 15 for the fifth page.
    ASSERT_EQ(names.size(), 15u) << "rows 81 to 95";
    EXPECT_EQ(names.front(), " Name81");
    const auto h = headings();
    // Without the third column the name column runs on to its right edge, from 2.5 to 6.3 in.
    ASSERT_EQ(h.size(), 2u);
    EXPECT_NEAR(in(h[1].left), 2.5, 1.5 / 600);
    EXPECT_NEAR(in(h[1].right), 6.3, 1.5 / 600);
}

TEST_F(ScheduleLists, TheParticipantListReadsBackFromAPdfPageByPage)
{
    teams(45);
    const Pdf pdf = renderPdf(
        [this](CPrintLayout& p) { standings::PrintParticipantList(view, PrintContext(view), p, pageNumber); }, 3,
        false);
    EXPECT_NE(pdf.info.find("Pages:           3\n"), std::string::npos) << pdf.info;
    ASSERT_EQ(pdf.pages.size(), 3u);
    for (int n = 1; n <= 45; ++n) {
        // The trailing blank keeps "Verein 4 " from being found in "Verein 45".
        const std::string name = "Verein " + std::to_string(n) + " ";
        // Whole-number division gives the page index: 20 falls on 0, 21 on 1 and 45 on 2.
        const size_t page = static_cast<size_t>((n - 1) / 20);
        EXPECT_NE(pdf.pages[page].find(name), std::string::npos) << name;
    }
}

} // namespace
