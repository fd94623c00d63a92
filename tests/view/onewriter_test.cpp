// Two views on one event, as two copies of the program on one machine: the
// second is told who has the event and does not open it, so neither a status
// change nor a stored lane card of one undoes the other's. The event is let
// go by New, by opening another, by Save As under another name and by closing.
#include "view_fixture.h"

#include "entry/bahnkartenlogic.h"
#include "eventfile/eventfiles.h"
#include "platform/paths.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <functional>
#include <map>
#include <memory>
#include <unistd.h>

using viewtest::ViewTest;

namespace {

using L = CBahnkartenLogic;

const std::string kHeatFolder = "ev/Durchg\xE4nge_Liga_12.10.2024";

class OneWriter : public ViewTest {
protected:
    // Four teams of "Liga" on 12.10.2024 in "ev/liga.dat", no heat keyed,
    // shown in the fixture's view; a second view beside it.
    void SetUp() override
    {
        ViewTest::SetUp();
        plat::createFolders(path("ev"));
        saveTeams(*view, "Liga", "ev/liga.dat");
        second = std::make_unique<CGleitorView>();
        second->OnInitialUpdate();
        saveTeams(*second, "Pokal", "ev/pokal.dat");
        ASSERT_TRUE(eventfile::OpenEventFile(*view, path("ev/liga.dat")));
        ASSERT_TRUE(eventfile::OpenEventFile(*second, path("ev/pokal.dat")));
        view->SetStatusChangeInSteps(false);
        second->SetStatusChangeInSteps(false);
        ui().reset();
    }
    void TearDown() override
    {
        second.reset();
        ViewTest::TearDown();
    }

    void saveTeams(CGleitorView& v, const std::string& kind, const std::string& rel)
    {
        v.SetupTeamGroupA();
        v.m_list.DeleteAllItems();
        v.m_Veranstaltungsart = kind;
        v.m_Datum = "12.10.2024";
        v.m_eventFilePath = path(rel);
        for (int r = 0; r < 4; ++r) {
            const int row = v.m_list.InsertItem(r, std::to_string(r + 1));
            v.m_list.SetItemText(row, 1, std::to_string(r + 1));
            v.m_list.SetItemText(row, 2, "Verein " + std::to_string(r + 1));
        }
        v.m_rowCount = 4;
        v.m_currentRound = 1;
        ASSERT_TRUE(eventfile::OnFileSave(v));
    }

    // The "Status" of each start number as the event file holds it.
    std::map<std::string, std::string> savedStatus(const std::string& rel) const
    {
        std::map<std::string, std::string> status;
        const auto sections = testsupport::decipherFile(path(rel));
        for (size_t s = 1; s < sections.size(); ++s)
            status[sections[s].values().at(1)] = sections[s].values().at(9);
        return status;
    }

    // Whether a third view can open the event at `rel` now.
    bool opensElsewhere(const std::string& rel)
    {
        CGleitorView probe;
        ui().reset();
        const bool opened = eventfile::OpenEventFile(probe, path(rel));
        EXPECT_EQ(ui().messages.empty(), opened) << rel;
        return opened;
    }

    std::unique_ptr<CGleitorView> second;
};

} // namespace

// Each view disqualifies a team: the first team 1, the second team 2 of the
// event it shows. Team 1 stays disqualified in the file.
TEST_F(OneWriter, StatusAgainstStatus)
{
    {
        L logic(*view);
        ASSERT_TRUE(logic.OnInitDialog());
        logic.OnCellUpdate(L::kStarterNet, "10");
        logic.OnCellUpdate(L::kOpponentNet, "4");
        logic.OnWeiter();
        logic.OnCellUpdate(L::kStarterNet, "7");
        logic.OnCellUpdate(L::kOpponentNet, "7");
        logic.OnButtonOk();
        ASSERT_EQ(logic.m_end, L::End::Accepted);
    }
    ui().reset();
    EXPECT_FALSE(eventfile::OpenEventFile(*second, path("ev/liga.dat")));
    EXPECT_EQ(ui().messages.size(), 1u);
    for (const auto& m : ui().messages)
        EXPECT_NE(m.text.find("Prozess " + std::to_string(::getpid())), std::string::npos);
    EXPECT_EQ(second->m_eventFilePath, path("ev/pokal.dat"));
    EXPECT_EQ(second->m_Veranstaltungsart, "Pokal");

    select(*view, rowOf(*view, "1"));
    view->OnRowDisqualify();
    if (second->m_eventFilePath == path("ev/liga.dat")) {
        select(*second, rowOf(*second, "2"));
        second->OnRowDisqualify();
    }
    const std::string disqualified = text("KONTEXT", "Disqualifizieren");
    const auto status = savedStatus("ev/liga.dat");
    EXPECT_EQ(status.at("1"), disqualified);
    EXPECT_EQ(status.at("2"), "");
    // The second view's own event is its own still.
    EXPECT_EQ(savedStatus("ev/pokal.dat").at("2"), "");
}

// Both have the lane cards of heat 1 open; each stores lane 1. The first
// view's card stays.
TEST_F(OneWriter, CardAgainstCard)
{
    L first(*view);
    ASSERT_TRUE(first.OnInitDialog());
    ui().reset();
    EXPECT_FALSE(eventfile::OpenEventFile(*second, path("ev/liga.dat")));
    L other(*second);
    const bool otherOpened = second->m_eventFilePath == path("ev/liga.dat") && other.OnInitDialog();
    EXPECT_FALSE(otherOpened);

    first.OnCellUpdate(L::kStarterNet, "32");
    first.OnCellUpdate(L::kOpponentNet, "5");
    first.OnWeiter();
    if (otherOpened) {
        other.OnCellUpdate(L::kStarterNet, "32");
        other.OnCellUpdate(L::kOpponentNet, "4");
        other.OnWeiter();
    }
    const auto lanes = testsupport::decipherValues(path(kHeatFolder + "/Durchgang_Liga_1_1.dat"));
    ASSERT_FALSE(lanes.empty());
    EXPECT_EQ(lanes[0].at(L::kStarterNet), "32");
    EXPECT_EQ(lanes[0].at(L::kOpponentNet), "5");
}

TEST_F(OneWriter, TheEventIsLetGoWhenAnotherTakesItsPlace)
{
    // The recent-file list leads to it no more than Open does.
    frame.recent[0] = path("ev/liga.dat");
    second->OnOpenRecentFile(0);
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(second->m_eventFilePath, path("ev/pokal.dat"));
    second.reset();

    struct Case {
        const char* what;
        std::function<void()> replace;
        const char* heldNow; // what the view holds afterwards, when a file
    };
    const std::vector<Case> cases = {
        {"New", [this] { view->OnNewEvent(); }, nullptr},
        {"Open of another event", [this] { ASSERT_TRUE(eventfile::OpenEventFile(*view, path("ev/pokal.dat"))); },
         "ev/pokal.dat"},
        {"Save As under another name",
         [this] {
             plat::createFolders(path("neu"));
             ui().fileAnswers = {path("neu/liga.dat")};
             ASSERT_TRUE(eventfile::SaveEventAs(*view));
         },
         "neu/liga.dat"},
        {"a mode that empties the list", [this] { view->SetupTarget1Event(); }, nullptr},
        {"closing", [this] { view.reset(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!view) {
            view = std::make_unique<CGleitorView>();
            view->OnInitialUpdate();
        }
        ASSERT_TRUE(eventfile::OpenEventFile(*view, path("ev/liga.dat")));
        EXPECT_FALSE(opensElsewhere("ev/liga.dat"));
        c.replace();
        EXPECT_TRUE(opensElsewhere("ev/liga.dat"));
        if (c.heldNow) {
            EXPECT_FALSE(opensElsewhere(c.heldNow));
        }
    }
}
