// A waiting player acts on what he is told: the human's finished kick on the
// pad, a coach preset of a computer player and a skill move asked for by the
// pad.
#include "tests/src/game/ai/player/KickTestFixture.h"

#include <vector>

#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/scene/KeyframeInfoDefine.h"

namespace {

enum {
    kKickShortPass = 2,  // the coach preset's short pass
};

class WaitInputTest : public KickMatchTest {
protected:
    void TearDown() override
    {
        ClearKeyFrameInfo();
        KickMatchTest::TearDown();
    }
    // Every behaviour meets a ball lying 500 ahead of the feet, at once.
    static void GenerousKeyFrames()
    {
        std::vector<uint8_t> buf(4 + (size_t)kBehaviorActionCount * kKeyFrameRecordSize, 0);
        buf[0] = (uint8_t)kBehaviorActionCount;
        buf[1] = (uint8_t)(kBehaviorActionCount >> 8);
        for (int b = 0; b < kBehaviorActionCount; ++b) {
            uint8_t* r = buf.data() + 4 + (size_t)b * kKeyFrameRecordSize;
            r[0] = 1;   // key frame
            r[1] = 6;   // last frame
            r[2] = 5;   // contact 500 ahead
            r[4] = 10;  // reach 1,000
            r[6] = 5;   // up to 500 high
        }
        ASSERT_EQ(1, LoadKeyFrameInfoFromBuffer(buf.data(), buf.size()));
    }
    // p holds the ball 500 ahead of him, waiting.
    void HoldAndWait(CPlayer* p)
    {
        Status().m_pBallOwner = p;
        PlaceBall(p->m_Move.m_vPos.x + 500, p->m_Move.m_vPos.z);
        p->m_Move.m_nBallDist = 500;
        p->m_Move.m_nBallDir = 4;
        p->SetState(PLAYER_STATE_WAIT, nullptr);
    }
};

TEST_F(WaitInputTest, AWaitingHumanPlaysTheKickFinishedOnHisPad)
{
    GenerousKeyFrames();
    CPlayer* human = Passer(0, 0, 4);
    human->SetInputHandle(Pad());
    Status().m_ePlacementState = 3;
    Place(Player(0, 9), 20000, 0);
    HoldAndWait(human);
    host.Frame(KEY_RIGHT);
    CActionPowerGuage* gauge = Pad()->GetPowerGuage();
    gauge->m_Result.kind = POWERGUAGE_SHORT_PASS;
    gauge->m_Result.power = 50;
    gauge->m_bCharging = 0;
    gauge->m_bReady = 1;
    human->UpdateState();
    EXPECT_EQ(PLAYER_STATE_SHORTPASS, human->m_Move.m_nState);
    EXPECT_EQ(Player(0, 9), human->m_StateShortPass.m_Param.m_pReceiver);
    EXPECT_EQ(0, gauge->m_bReady);
}

TEST_F(WaitInputTest, AWaitingComputerHolderPlaysHisCoachPreset)
{
    GenerousKeyFrames();
    Status().m_ePlacementState = 3;
    CPlayer* p = Passer(0, 0, 4);
    CPlayer* mate = Player(0, 9);
    Place(mate, 20000, 0);
    HoldAndWait(p);
    M3DXVector3 point = mate->m_Move.m_vPos;
    p->SetCoachPresetAction(kKickShortPass, 60, mate, &point);
    p->UpdateState();
    EXPECT_EQ(PLAYER_STATE_SHORTPASS, p->m_Move.m_nState);
    EXPECT_EQ(mate, p->m_StateShortPass.m_Param.m_pReceiver);
}

TEST_F(WaitInputTest, AWaitingHumanHolderStartsTheSkillMoveHisPadAsksFor)
{
    CPlayer* human = Passer(0, 0, 4);
    human->SetInputHandle(Pad());
    Status().m_ePlacementState = 3;
    HoldAndWait(human);
    Pad()->m_nSpecialMove = SPECIAL_MOVE_HOLD;
    human->UpdateState();
    EXPECT_EQ(PLAYER_STATE_SPECIALDRIBBLE, human->m_Move.m_nState);
}

}  // namespace
