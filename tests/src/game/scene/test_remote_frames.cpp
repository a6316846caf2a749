// Pictures of a multiplayer host applied by the client: positions and
// movement, clip times past the clip's end, mirrored clips, the ball's
// angles, the ring recorded from the pictures, and damaged pictures.
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/m3d/M3DGL.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/scene/AnimTestSource.h"
#include "tests/src/game/scene/PresenterTestUtil.h"

namespace {

// kPeriod is 20480, so the clip clock restarts at 10240; the expected clip times below are built
// from that second value.
enum { kPeriod = 20 * 1024, kClipPeriod = kPeriod / 2 };  // clip clocks run at half the library's time

// Holds one picture, pic, that a test edits in place and applies again. Edits stay in it, so
// between two calls a test changes just the field whose effect it wants to see.
class RemoteFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend is a member of the fixture, so TearDown puts nullptr back before that member
        // is destroyed.
        m3dgl::Set(&nullGL);
        presentertest::MakeMatch(ball, device, tm, presenter);
        presenter->m_pFootBall = &ball;
        presenter->GetAnimationLibrary()->Initialize(&clips);
        presenter->GetAnimationLibrary()->InitializeReferee(&clips);
        presentertest::FillPlayerTable(*presenter, *tm);
        Status()->m_eMatchState = MATCH_STATE_NORMAL;
        Status()->m_ePlacementState = PLACEMENT_STATE_ENTERED;
        // A zeroed picture puts everyone at the origin with clip time 0. The players then get
        // action 1, while the referees stay at action 0.
        std::memset(&pic, 0, sizeof pic);
        for (auto& p : pic.m_Players)
            p.m_nAction = 1;
    }
    void TearDown() override
    {
        // Runs while the clip source and the backend still exist, since members outlive TearDown.
        presenter->GetAnimationLibrary()->Release();
        m3dgl::Set(nullptr);
        VarsManager::resetAllVars();
    }
    _TeamShareStatus* Status() { return tm->GetShareStatus(); }
    CPlayer* P(int i) { return presenter->m_pPlayerTable[i]; }

    // Members are destroyed from last to first, so the presenter goes before the match, the ball
    // and the clip source whose addresses it was given.
    m3dgl::Backend nullGL;
    RecordingClipSource clips{kPeriod};
    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CAnimationManager> presenter;
    _ReplayInfo_Remote pic;
};

// A time at or past the period loses one period and no more: 10245 becomes 5, but 20736 becomes
// 10496, which is still past the end.
TEST_F(RemoteFrames, ClipTimesPastTheEndAreReducedOnce)
{
    const struct {
        int clip, want;
    } cases[] = {
        {0, 0}, {256, 256}, {kClipPeriod - 256, kClipPeriod - 256}, {kClipPeriod, 0}, {kClipPeriod + 5, 5},
        {2 * kClipPeriod + 256, kClipPeriod + 256},  // reduced only once
    };
    for (const auto& c : cases) {
        pic.m_Players[2].m_nClipTime = c.clip;
        pic.m_Referees[0].m_nClipTime = c.clip;
        presenter->RecoverRemoteInfo_OneFrame(&pic);
        EXPECT_EQ(c.want, P(2)->m_Action.m_nActionTime) << c.clip;
        EXPECT_EQ(0, P(2)->m_Action.m_nBlendFrames);
        // The referee's clip time is kept in 16 bits, so a larger value could not come back
        // unchanged; the largest case here, 20736, fits.
        if (c.clip <= 0xFFFF) {
            EXPECT_EQ(c.want, tm->GetReferee(REFEREE_TYPE_CHIEF)->m_Action.m_nTime) << c.clip;
        }
    }
}

// One picture unit is 16 match units, so x = 103 becomes 1648. Velocity is the difference of two
// applied positions: (103 - 100) * 16 = 48. The render position stays in picture units.
TEST_F(RemoteFrames, PositionsMovementAndFacing)
{
    pic.m_Players[5].m_nX = 100;
    pic.m_Players[5].m_nZ = -40;
    pic.m_Players[5].m_nFacing = 0x4000;
    pic.m_Referees[2].m_nX = 7;
    pic.m_Referees[2].m_nAction = 3;
    // The first picture supplies the position that the second one will treat as the previous one.
    presenter->RecoverRemoteInfo_OneFrame(&pic);
    pic.m_Players[5].m_nX = 103;
    presenter->RecoverRemoteInfo_OneFrame(&pic);
    const _PlayerMove& m = P(5)->m_Move;
    EXPECT_EQ(M3DXVector3(103 * 16, 0, -40 * 16), m.m_vPos);
    EXPECT_EQ(M3DXVector3(100 * 16, 0, -40 * 16), m.m_vPrevPos);
    EXPECT_EQ(M3DXVector3(48, 0, 0), m.m_vVelocity);
    EXPECT_EQ(48.0f, m.m_fSpeed);
    EXPECT_EQ(0x4000, m.m_nAngle);
    // The angle is kept as received and a coarser direction is derived from it: 0x4000 gives 4.
    EXPECT_EQ(4, m.m_nDir);
    EXPECT_EQ(M3DXVector3(103, 0, -40), P(5)->m_Action.m_vRenderPos);
    EXPECT_EQ(M3DXVector3(100, 0, -40), P(5)->m_Action.m_vPrevRenderPos);
    CReferee* r = tm->GetReferee(REFEREE_TYPE_LINESMAN2);
    EXPECT_EQ(7 * 16, r->m_Motion.m_vPos.x);
    EXPECT_EQ(3, r->m_Action.m_eAction);
    // Two identical pictures: nobody moves.
    presenter->RecoverRemoteInfo_OneFrame(&pic);
    // The previous position now equals the current one even for player 5, so his speed of 48 must
    // fall back to zero instead of lingering.
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(M3DXVector3(), P(i)->m_Move.m_vVelocity) << i;
        EXPECT_EQ(0.0f, P(i)->m_Move.m_fSpeed) << i;
    }
    EXPECT_EQ(0, r->m_Motion.m_nSpeed);
}

TEST_F(RemoteFrames, MirroredClipsKeepTheReceivedActionAndTheBallTakesAllAngles)
{
    pic.m_Players[0].m_nAction = 2;
    pic.m_Players[0].m_nMirror = 1;
    pic.m_Ball.m_nPos[0] = 40;
    pic.m_Ball.m_nPos[1] = 3;
    pic.m_Ball.m_nAngle[0] = 100;
    pic.m_Ball.m_nAngle[1] = -200;
    pic.m_Ball.m_nAngle[2] = 300;
    presenter->RecoverRemoteInfo_OneFrame(&pic);
    EXPECT_EQ(2, P(0)->m_Action.m_nAction);
    EXPECT_EQ(1, P(0)->m_Action.m_bActionMirror);
    // The clip set is that of action 2 itself, so the mirror flag does not redirect the player to
    // another action's set.
    EXPECT_EQ(presenter->GetAnimationSetInfo(2)->m_pSet, P(0)->m_Action.m_pAnimSet);
    // The three received angles go to roll, yaw and tilt in that order, with their signs kept.
    EXPECT_EQ(100, ball.m_nRollAngle);
    EXPECT_EQ(-200, ball.m_nYawAngle);
    EXPECT_EQ(300, ball.m_nTiltAngle);
    EXPECT_EQ(M3DXVector3(640, 48, 0), ball.GetStatus().m_Position);
}

TEST_F(RemoteFrames, TheClientRecordsItsRingFromThePictures)
{
    for (int k = 0; k < 4; ++k) {
        pic.m_Ball.m_nPos[0] = (int16_t)(10 * k);
        presenter->RecoverRemoteInfo_OneFrame(&pic);
    }
    EXPECT_EQ(4, presenter->m_nReplayCount);
    // A stored sample may be a mix of two neighbouring frames truncated to a whole number, so 30
    // can be kept as 29.
    EXPECT_NEAR(30, presenter->m_ReplayRing[3].m_Ball.m_nPos[0], 1);
}

// Damage is judged per person. ValidateRemoteFrame refuses the picture as a whole, but
// RecoverRemoteInfo_OneFrame, called regardless, skips the bad record and applies the sound ones.
TEST_F(RemoteFrames, DamagedPersonRecordsKeepThePreviousPose)
{
    pic.m_Players[4].m_nX = 50;
    pic.m_Referees[1].m_nX = 60;
    presenter->RecoverRemoteInfo_OneFrame(&pic);
    const struct {
        bool referee;
        int action;
    } cases[] = {{false, 999}, {false, 237}, {false, -1}, {false, 314}, {true, 36}, {true, -5}, {true, 999}};
    for (const auto& c : cases) {
        _ReplayInfo_Remote bad = pic;
        _ReplayPersonRecord& rec = c.referee ? bad.m_Referees[1] : bad.m_Players[4];
        rec.m_nAction = (int16_t)c.action;
        // Had the damaged record been applied, its owner would stand at 900 instead of 50 or 60.
        rec.m_nX = 900;
        bad.m_Players[6].m_nX = 77;  // a sound record in the same picture
        std::string why;
        EXPECT_FALSE(ValidateRemoteFrame(reinterpret_cast<const uint8_t*>(&bad), sizeof bad, &why)) << c.action;
        EXPECT_FALSE(why.empty());
        presenter->RecoverRemoteInfo_OneFrame(&bad);
        EXPECT_EQ(50, P(4)->m_Action.m_vRenderPos.x) << c.action;
        EXPECT_EQ(1, P(4)->m_Action.m_nAction) << c.action;
        EXPECT_EQ(60, tm->GetReferee(REFEREE_TYPE_LINESMAN1)->m_Action.m_vRenderPos.x) << c.action;
        EXPECT_EQ(77, P(6)->m_Action.m_vRenderPos.x) << c.action;
    }
    // The reason string is optional, and the size must match: one byte less is refused, as is a
    // null buffer.
    EXPECT_TRUE(ValidateRemoteFrame(reinterpret_cast<const uint8_t*>(&pic), sizeof pic, nullptr));
    EXPECT_FALSE(ValidateRemoteFrame(reinterpret_cast<const uint8_t*>(&pic), sizeof pic - 1, nullptr));
    EXPECT_FALSE(ValidateRemoteFrame(nullptr, sizeof pic, nullptr));
}

// Half of a 5 unit step is 5 * 16 / 2 = 40 match units, and -3 gives -24, so x goes from 1600 to
// 1640.
TEST_F(RemoteFrames, PredictionMovesOnByHalfTheLastStep)
{
    P(1)->m_Move.m_vPos = M3DXVector3(1600, 0, 0);
    P(1)->m_Action.m_nAction = 1;
    P(1)->m_Action.m_nActionTime = kClipPeriod - 100;
    _VectorDiffToLastFrame diff = {};
    diff.m_nDiff[1][0] = 5;
    diff.m_nDiff[1][2] = -3;
    presenter->PredictRemoteInfo_OneFrame(&diff);
    EXPECT_EQ(M3DXVector3(40, 0, -24), P(1)->m_Move.m_vVelocity);
    EXPECT_EQ(M3DXVector3(1640, 0, -24), P(1)->m_Move.m_vPos);
    // Render positions truncate toward zero: 1640 / 16 = 102.5 becomes 102 and -24 / 16 = -1.5
    // becomes -1.
    EXPECT_EQ(M3DXVector3(102, 0, -1), P(1)->m_Action.m_vRenderPos);
    // The clip moves on by 512 and wraps: 10140 + 512 - 10240 = 412.
    EXPECT_EQ(412, P(1)->m_Action.m_nActionTime);
}

}  // namespace
