// 0 stands for the free side of a lane. A row without a team number (none,
// or 0) is no team, so the lane card never shows it there.
#include "lanecard_fixture.h"

namespace {

using namespace lanecardtest;

// A schedule whose one heat leaves a side free: team 3 against nobody on
// lane 1, team 1 against team 2 on lane 2.
class FreeSideLogic : public CBahnkartenLogic {
public:
    using CBahnkartenLogic::CBahnkartenLogic;

protected:
    void LoadScheduleXml() override
    {
        m_nScheduleDurchgaenge = 1;
        m_nScheduleBahnen = 2;
        m_Pairing[0] = 3;
        m_Pairing[1] = 0;
        m_Pairing[2] = 1;
        m_Pairing[3] = 2;
    }
};

class FreeSide : public LaneCardTest {};

TEST_F(FreeSide, ALaneCardShowsNoRowWithoutATeamNumberOnTheFreeSide)
{
    makeTeamList(4);
    view.m_modeSpecialSchedule = true;
    for (const char* none : {"", "0"}) {
        SCOPED_TRACE(std::string("the fourth row's number: \"") + none + "\"");
        view.m_list.SetItemText(3, 1, none);
        // Its status would show in place of a club.
        view.m_list.SetItemText(3, 9, "Entschuldigt");
        FreeSideLogic logic(view);
        logic.OnInitDialog();
        ASSERT_EQ(logic.m_end, CBahnkartenLogic::End::None);
        ASSERT_EQ(logic.m_nBahn, 1);
        EXPECT_EQ(logic.m_nStartNrAnspieler, 3);
        EXPECT_EQ(logic.m_nStartNrGegner, 0);
        EXPECT_EQ(logic.m_banner.description[3], "\n\n\n\nClub 3");
        EXPECT_EQ(logic.m_banner.description[4], "");
        EXPECT_FALSE(logic.m_banner.red);
        EXPECT_EQ(logic.Cell(CBahnkartenLogic::kStarterNet), "");
        logic.OnButtonCancel();
    }
}

} // namespace
