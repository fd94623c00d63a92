#pragma once
// A main view in a temporary program folder with the shipped language files,
// German chosen, and a main frame stand-in with real banner bars.

#include "controls/gradientbar.h"
#include "view/gleitorview.h"
#include "view/mainframeaccess.h"

#include "support/fixtures.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CBahnkartenLogic;

namespace viewtest {

class FrameStandIn : public IMainFrameAccess {
public:
    int timerKills = 0;
    std::vector<std::string> titles;
    CGradientBar banner;
    CGradientBar header;

    void KillBannerTimer() override { ++timerKills; }
    CGradientBar* GetBannerBar() override { return &banner; }
    CGradientBar* GetHeaderBar() override { return &header; }
    void SetMainWindowTitle(const std::string& title) override { titles.push_back(title); }
    void AddToRecentFileList(const std::string&) override {}
    QWidget* GetWindow() override { return nullptr; }
    CGleitorView* GetActiveView() override { return nullptr; }
    std::array<std::string, 4> recent;
    std::string GetRecentFilePath(int index) override { return recent.at(static_cast<size_t>(index)); }
};

// One game as a heat file keeps it: 46 values, the start numbers and net
// values as given, every other value "1".
std::vector<std::string> heatGame(int starter, int opponent, int starterNet, int opponentNet);

// The pages of a PDF file as pdfinfo counts them; -1 when it cannot tell.
int pdfPageCount(const std::string& path);
// The text of one page (from 1) of a PDF file as pdftotext -layout reads it.
std::string pdfPageText(const std::string& path, int page);
// The text of every page, in order, as pdftotext -layout reads them.
std::vector<std::string> pdfPageTexts(const std::string& path);

class ViewTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The text of a key in a shipped language file.
    std::string text(const std::string& section, const std::string& key, const std::string& language = "deutsch");
    std::vector<std::string> captions() const;
    // Appends rows whose column 1 holds the given start numbers.
    void addRows(const std::vector<std::string>& startNumbers);
    std::string column(int c) const; // the column's cells joined by ","
    std::string cell(int row, int c) const { return view->m_list.GetItemText(row, c); }
    // The row of `in` (the fixture's view if not given) whose column 1
    // holds the start number, or -1.
    static int rowOf(const CGleitorView& in, const std::string& startNumber);
    int rowOf(const std::string& startNumber) const { return rowOf(*view, startNumber); }
    // Selects the row of `in` (the fixture's view if not given) as a click does.
    static void select(CGleitorView& in, int row);
    void select(int row) { select(*view, row); }
    // A team event of kind "Liga" on "12.10.2024" in group A, its file to be
    // "<folder>/liga.dat": teams 1 to `teams` of clubs "Verein <n>" from
    // "AT", in round 1, not saved yet.
    void ligaEvent(int teams, const std::string& folder = "ev");
    // Net values of the games by pair of start numbers, the lower first.
    using Nets = std::map<std::pair<int, int>, std::pair<int, int>>;
    // Heats `from` to `to` keyed through the lane-card dialog, each card's
    // net values from `nets`, and OK on each heat's last lane; `again`:
    // each heat chosen in the dialog and entered again.
    void keyHeats(const Nets& nets, int from, int to, bool again = false);
    // Every lane of the heat the window shows keyed from `nets`, then OK.
    void keyLanes(CBahnkartenLogic& logic, const Nets& nets);
    // A key file below the program folder whose section names, keys and
    // values are all enciphered, one section per entry.
    void writeEnciphered(const std::string& rel, const std::vector<std::vector<std::string>>& sections);

    FrameStandIn frame;
    std::unique_ptr<CGleitorView> view;
};

} // namespace viewtest
