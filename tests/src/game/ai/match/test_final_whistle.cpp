// The half end of the last period changes nobody: a substitution planned
// then, by the user or the computer managers, is not made, so nobody is
// counted as having played a match he never stepped into. A break between
// periods still makes it.
#include <gtest/gtest.h>

#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

class FinalWhistleTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        host.SetFrameTime(33);
        _NewMatchInfo* info = device->GetMatchInfo();
        info->m_bStoppageScenes = 0;
        info->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
        info->m_nAIType = AI_TYPE_NORMAL;
        info->m_nExtraTimeRule = 0;
        share->m_bShootOutRule = 0;
        for (CTeam* t : {t0, t1}) {
            t->m_TeamInfo.data[_TeamDataBase::kPlayerCount] = 18;
            for (int k = 0; k < CTeam::kSquadSize; ++k)
                t->m_LineUp[k].squadRecord = t->m_LineUp[k].member = (uint8_t)k;
        }
    }
    // Squad record 12 (on the bench) for the player of field slot 4.
    void PlanChange(CTeam* t)
    {
        t->m_LineUp[4].member = 12;
        t->m_LineUp[12].member = 4;
    }
};

TEST_F(FinalWhistleTest, AChangePlannedAtAHalfEndIsMadeOnlyWhenAnotherPeriodFollows)
{
    struct Case {
        int period;
        int goals0, goals1;
        bool made;
    };
    const Case cases[] = {
        {MATCH_PERIOD_FIRST_HALF, 0, 0, true},    // the half-time break
        {MATCH_PERIOD_SECOND_HALF, 2, 1, false},  // the final whistle
        {MATCH_PERIOD_SECOND_HALF, 1, 1, false},  // a friendly's draw ends there too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period * 100 + c.goals0 * 10 + c.goals1);
        SetUp();
        t0->m_iGoals = c.goals0;
        t1->m_iGoals = c.goals1;
        share->m_nPeriod = c.period;
        share->m_uMatchTime = c.period == MATCH_PERIOD_FIRST_HALF ? 45 * 12000 : 90 * 12000;
        share->m_eMatchState = MATCH_STATE_HALF_END;
        share->m_ePlacementState = PLACEMENT_STATE_PENDING;
        share->m_nFramesSinceSetMatchState = 5;
        PlanChange(t1);
        share->m_bSubstitutionsMade = 1;
        tm->UpdatePlacement();
        EXPECT_EQ(c.made ? 12 : 4, t1->m_LineUp[4].squadRecord);
        EXPECT_EQ(c.made ? 4 : 12, t1->m_LineUp[12].squadRecord);
        // The side without a plan keeps its eleven either way.
        EXPECT_EQ(4, t0->m_LineUp[4].squadRecord);
    }
}

}  // namespace
