// A heat file cut at a lane boundary in a heat the round position records
// as finished: it holds fewer cards than its heat has lanes. Open names the
// missing lanes as it names damaged cards, and so does every command that
// builds standings from the file, the status change before it writes. A
// file cut in the middle of a lane is named by Open too.
#include "robust_fixture.h"

#include "core/inifile.h"
#include "eventfile/eventfiles.h"
#include "platform/filewriter.h"
#include "results/heatfiles.h"
#include "results/lanecardresults.h"
#include "results/statuswalk.h"
#include "view/gleitorview.h"

using namespace robusttest;

namespace {

// The scripted answers, and the heat file as it stood when each message showed.
class WatchingUi : public testsupport::ScriptedUi {
public:
    std::string watched;
    std::vector<std::string> heldThen;
    int messageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned flags) override
    {
        heldThen.push_back(plat::readFile(watched, plat::FileKind::HeatFile).value_or("(none)"));
        return ScriptedUi::messageBox(owner, text, caption, flags);
    }
};

class CutHeatFiles : public RobustTest {
protected:
    // Eight teams, four lanes a heat. Heats 1 and 2 of round 1 are finished;
    // heat 2 holds two cards, heat 3 (still being entered) one.
    void SetUp() override
    {
        RobustTest::SetUp();
        writeProg(kGroupFolder + "/Durchgang_Liga_1_1.dat",
                  heatFile({card(1, 2, 9, 3), card(3, 4, 5, 5), card(5, 6, 7, 1), card(7, 8, 2, 4)}));
        writeProg(cut, heatFile({card(1, 3, 4, 4), card(2, 4, 6, 2)}));
        writeProg(kGroupFolder + "/Durchgang_Liga_3_1.dat", heatFile({card(1, 4, 8, 1)}));
        writeProg(kGroupFolder + "/Durchgang_Runde.dat", positionFile("2", "1"));
    }

    // A message names heat 2's lanes 3 and 4, and no other card.
    void expectCutNamed(const std::vector<testsupport::RecordedMessage>& messages)
    {
        int named = 0;
        for (const auto& m : messages) {
            if (m.text.find("Durchgang 2, Runde 1, Bahn 3\nDurchgang 2, Runde 1, Bahn 4") != std::string::npos)
                ++named;
            EXPECT_EQ(m.text.find("Durchgang 3,"), std::string::npos) << m.text;
            EXPECT_EQ(m.text.find("Durchgang 1,"), std::string::npos) << m.text;
        }
        EXPECT_EQ(named, 1);
    }

    // `file` up to the first `keys` key lines of lane `lane` (enciphered
    // text holds no "[" but in section lines).
    static std::string cutIn(const std::string& file, int lane, int keys)
    {
        size_t at = 0;
        for (int l = 0; l < lane; ++l)
            at = file.find('[', at) + 1;
        for (int k = 0; k <= keys; ++k)
            at = file.find('\n', at) + 1;
        return file.substr(0, at);
    }

    const std::string cut = kGroupFolder + "/Durchgang_Liga_2_1.dat";
};

} // namespace

TEST_F(CutHeatFiles, OpenNamesTheCutLanesAndTheRowsCountThemNoMore)
{
    // The event was saved with rows no heat file gives (4 | 2 | 20 : 10 for
    // every team): where Open names cut cards as counting for nobody, the
    // rows are built from what the files hold. Team 1: 9:3 won, 4:4 drawn,
    // 8:1 won (heat 3, being entered); team 5: 7:1 won, its heat 2 lane is cut.
    const std::string whole = heatFile({card(1, 3, 4, 4), card(2, 4, 6, 2), card(5, 7, 1, 1), card(6, 8, 3, 3)});
    struct Case {
        const char* name;
        std::string heat2;
    };
    const Case cases[] = {
        {"cut after lane 2", readProg(cut)},
        // Lane 3 ends after its first keys, lane 4 is gone.
        {"cut in the middle of lane 3", cutIn(whole, 3, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeProg(cut, c.heat2);
        writeProg(kEventFile, teamEventFile(kKind, kDate, 8));
        CGleitorView view;
        view.m_languageName = "deutsch";
        ui().reset();
        ui().fileAnswers.push_back(prog(kEventFile));
        eventfile::OnOpenEvent(view);
        ASSERT_EQ(ui().messages.size(), 1u);
        expectCutNamed(ui().messages);
        auto rowOf = [&view](const std::string& number) {
            for (int r = 0; r < view.m_list.GetItemCount(); ++r)
                if (view.m_list.GetItemText(r, 1) == number)
                    return r;
            return -1;
        };
        const int team1 = rowOf("1"), team5 = rowOf("5");
        ASSERT_GE(team1, 0);
        ASSERT_GE(team5, 0);
        EXPECT_EQ(view.m_list.GetItemText(team1, 4), "5");
        EXPECT_EQ(view.m_list.GetItemText(team1, 5), "1");
        EXPECT_EQ(view.m_list.GetItemText(team1, 6), "21 : 8");
        EXPECT_EQ(view.m_list.GetItemText(team5, 4), "2");
        EXPECT_EQ(view.m_list.GetItemText(team5, 5), "0");
        EXPECT_EQ(view.m_list.GetItemText(team5, 6), "7 : 1");
        view.m_eventLock.ReleaseAll();
    }

    // A heat file whole in every finished heat says nothing, and the rows
    // stay as saved.
    writeProg(cut, whole);
    CGleitorView view;
    view.m_languageName = "deutsch";
    ui().reset();
    ui().fileAnswers.push_back(prog(kEventFile));
    eventfile::OnOpenEvent(view);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(view.m_list.GetItemText(0, 4), "4");
}

TEST_F(CutHeatFiles, TheStatusChangeNamesThemBeforeItWrites)
{
    WatchingUi watching;
    watching.watched = prog(cut);
    plat::setUiHandler(&watching);
    const std::string before = readProg(cut);

    CGleitorViewData view;
    makeTeamEvent(view, 8);
    view.m_currentHeat = 2;
    view.m_currentRound = 1;
    view.m_list.SetItemText(0, 9, "Disqualifiziert");
    view.m_list.SetSelectionMark(0);
    EXPECT_NE(statuswalk::ApplyStatusToHeatFiles(view).outcome, statuswalk::Outcome::NotWalked);
    plat::setUiHandler(&ui());

    ASSERT_EQ(watching.messages.size(), 1u);
    expectCutNamed(watching.messages);
    EXPECT_EQ(watching.heldThen[0], before);
    // Then the team's game that the file holds is zeroed, the cut stays.
    const auto cards = decipher(cut);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0][cards[0].size() - heatfile::kRecordSize + heatfile::kStarterNet], "0");
}

TEST_F(CutHeatFiles, AHeatEnteredAgainNamesThemAsTheOthersAreCounted)
{
    // The standings of the teams of heat 1 come again from the other files.
    CGleitorViewData view;
    makeTeamEvent(view, 8);
    CIniTextFile iniFile(4);
    ASSERT_TRUE(iniFile.LoadPathReadOnly(prog(kGroupFolder + "/Durchgang_Liga_1_1.dat"), true));
    CLaneCardResults cards(view, iniFile);
    cards.m_nDurchgang = 1;
    cards.RemoveHeatFromStandings();
    expectCutNamed(ui().messages);
}
