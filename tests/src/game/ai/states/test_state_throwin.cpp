// The throw-in state: where the thrower stands and which way he may face,
// the computer's wait for the ready clip, the throw at the key frame to a
// team-mate, the human's aim limits and refused gauge kinds, the automatic
// throw after 600 frames, and the waits of a substitution and a scene.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "tests/src/game/ai/player/KickTestFixture.h"

namespace {

class ThrowInStateTest : public KickMatchTest {
protected:
    enum { kReadyClip = 20, kThrowClip = 30, kKeyFrame = 10 };

    void SetUp() override
    {
        KickMatchTest::SetUp();
        ClearKeyFrameInfo();
        lib.GetAnimationSetInfo(CPlayerState_ThrowIn::kActionReady)->m_nFrames = kReadyClip;
        lib.GetAnimationSetInfo(CPlayerState_ThrowIn::kActionThrow)->m_nFrames = kThrowClip;
        std::vector<uint8_t> buf(4 + (size_t)kBehaviorActionCount * kKeyFrameRecordSize, 0);
        buf[0] = (uint8_t)kBehaviorActionCount;
        buf[1] = (uint8_t)(kBehaviorActionCount >> 8);
        buf[4 + (size_t)CPlayerState_ThrowIn::kBehaviorThrow * kKeyFrameRecordSize] = kKeyFrame;
        ASSERT_EQ(1, LoadKeyFrameInfoFromBuffer(buf.data(), buf.size()));
        ball->m_pTeamManager = tm.get();  // linked as in a match
        thrower = Player(0, 4);
        thrower->SetAnimationLibrary(&lib);
        Status().m_eMatchState = MATCH_STATE_THROW_IN;
        Status().m_ePlacementState = PLACEMENT_STATE_PENDING;
        Status().m_pAwardedTeam = tm->GetTeam(0);
        Status().m_pSetPieceTaker = thrower;
        host.Frame(0);
    }
    void TearDown() override
    {
        ClearKeyFrameInfo();
        KickMatchTest::TearDown();
    }
    CPlayerState_ThrowIn& St() { return thrower->m_StateThrowIn; }
    void Throw(int receiver, int x, int z)
    {
        _CmdParam_ThrowIn rec;
        rec.m_nReceiverSlot = receiver;
        rec.m_vSpot = M3DXVector3(x, 0, z);
        thrower->SetCommand(PLAYER_COMMAND_THROWIN, &rec);
    }
    // Updates until the throw starts (placement state 5); the update on which
    // it did, -1 within limit.
    int UpdatesUntilThrow(int limit)
    {
        for (int u = 1; u <= limit; ++u) {
            thrower->UpdateState();
            if (Status().m_ePlacementState == PLACEMENT_STATE_FINISHED)
                return u;
        }
        return -1;
    }
    CActionPowerGuage* Gauge() { return Pad()->GetPowerGuage(); }
    void Ready(uint16_t kind)
    {
        Gauge()->m_Result.kind = kind;
        Gauge()->m_Result.power = 50.0f;
        Gauge()->m_bCharging = 0;
        Gauge()->m_bReady = 1;
    }

    CPlayerAnimationLibrary lib;
    CPlayer* thrower = nullptr;
};

TEST_F(ThrowInStateTest, TheThrowerStandsOnTheTouchLineAndNoNearerTheCornerThan133632)
{
    const struct {
        int x, z, standX, standZ;
    } cases[] = {
        {134000, 88000, 133632, 89344},
        {-134000, -88000, -133632, -89344},
        {20000, 0, 20000, -89344},      // z 0 counts as the near line
        {20000, 1, 20000, 89344},
    };
    for (const auto& c : cases) {
        Throw(-1, c.x, c.z);
        ASSERT_EQ(PLAYER_STATE_THROWIN, thrower->m_Move.m_nState);
        EXPECT_EQ(M3DXVector3(c.standX, 0, c.standZ), thrower->m_Move.m_vPos) << c.x << "," << c.z;
        EXPECT_EQ(thrower->m_Move.m_vPos, St().m_vLineSpot);
        EXPECT_EQ(CPlayerState_ThrowIn::kBehaviorReady, thrower->GetBehavior());
        EXPECT_EQ(thrower, ball->GetCapture());
        EXPECT_TRUE(St().m_bWaiting);
    }
}

TEST_F(ThrowInStateTest, TheThrowerNeverFacesOutOfThePitch)
{
    // Receiver offsets from the thrower's spot and the direction he faces.
    const struct {
        int z;          // the line: +88,000 far, -88,000 near
        int dx, dz;     // where the receiver stands, from the spot
        int dir;
    } cases[] = {
        {88000, 20000, 4000, 4},     // direction 5 (out of the far line)
        {88000, 7000, 20000, 4},     // direction 7
        {88000, -12000, 12000, 12},  // direction 10
        {88000, -20000, -20000, 14}, // into the pitch: kept
        {-88000, 20000, -20000, 4},  // direction 2 out of the near line
        {-88000, -10000, -20000, 12},// direction 15
        {-88000, 0, 20000, 8},
    };
    Player(0, 9)->SetPosition(M3DXVector3(0, 0, 0));
    for (const auto& c : cases) {
        const int lineZ = c.z > 0 ? 89344 : -89344;
        Player(0, 9)->SetPosition(M3DXVector3(40000 + c.dx, 0, lineZ + c.dz));
        Throw(9, 40000, c.z);
        EXPECT_EQ(c.dir, thrower->m_Move.m_nDir) << c.dx << "," << c.dz;
        EXPECT_EQ(c.dir * 4096, thrower->m_Move.m_nAngle);
    }
    // Without a receiver he faces straight into the pitch.
    Throw(-1, 40000, 88000);
    EXPECT_EQ(0, thrower->m_Move.m_nDir);
    Throw(-1, 40000, -88000);
    EXPECT_EQ(8, thrower->m_Move.m_nDir);
}

TEST_F(ThrowInStateTest, AComputerThrowerThrowsAtTheReadyClipLengthLess2ToHisTeamMate)
{
    CPlayer* mate = Player(0, 9);
    mate->SetPosition(M3DXVector3(30000, 0, 70000));
    Throw(9, 40000, 88000);
    // 18 frames of 50 ms: seen on update 29 (28 x 33 = 924 ms).
    ASSERT_EQ(29, UpdatesUntilThrow(100));
    EXPECT_EQ(kReadyClip - 2, St().m_nReadyFrames);
    EXPECT_FALSE(St().m_bWaiting);
    EXPECT_EQ(CPlayerState_ThrowIn::kBehaviorThrow, thrower->GetBehavior());
    // He faces the receiver for the throw.
    EXPECT_EQ(CVectorHelper::DirFromCoordinate(30000 - 40000, 70000 - 89344), thrower->m_Move.m_nDir);
    // The ball leaves at the key frame as a pass.
    const int kicks = ball->m_Status.m_nKickCounter;
    int released = -1;
    for (int u = 1; u <= 40 && released < 0; ++u) {
        thrower->UpdateState();
        if (ball->GetCapture() == nullptr)
            released = u;
    }
    ASSERT_GT(released, 0);
    EXPECT_EQ(kicks + 1, ball->m_Status.m_nKickCounter);
    EXPECT_EQ(FOOTBALL_STATE_PASS, ball->GetBallState());
    // The receiver goes for the ball, which travels toward him.
    EXPECT_EQ(PLAYER_COMMAND_GETBALL, mate->m_Move.m_nCommand);
    const M3DXVector3 dest = ball->m_DestPos;
    const M3DXVector3 from = thrower->m_Move.m_vPos;
    const int toMate = CVectorHelper::DegreeFromCoordinate(30000 - from.x, 70000 - from.z);
    const int toDest = CVectorHelper::DegreeFromCoordinate(dest.x - from.x, dest.z - from.z);
    EXPECT_LT(std::abs(CVectorHelper::DegreeDiff(toMate, toDest)), 1024) << dest.x << "," << dest.z;
    EXPECT_NEAR(kKeyFrame * 50, (released - 1) * 33, 50);
    // Only one throw, and the state ends with the throw clip.
    int ended = -1;
    for (int u = 1; u <= 60 && ended < 0; ++u) {
        thrower->UpdateState();
        if (St().IsComplete())
            ended = u;
    }
    EXPECT_EQ(kicks + 1, ball->m_Status.m_nKickCounter);
    EXPECT_GT(ended, 0);
    EXPECT_GE(St().m_nFrame, kThrowClip);
}

TEST_F(ThrowInStateTest, DuringAPendingSubstitutionOrTheThrowInSceneTheThrowerWaits)
{
    Throw(-1, 40000, 88000);
    Status().m_bSubstitutionPending = 1;
    for (int u = 0; u < 60; ++u)
        thrower->UpdateState();
    EXPECT_EQ(0, St().m_nTimeMs);
    EXPECT_EQ(0, St().m_nFrame);
    Status().m_bSubstitutionPending = 0;
    Status().m_ePlacementState = PLACEMENT_STATE_STOPPAGE_SCENE;
    for (int u = 0; u < 60; ++u)
        thrower->UpdateState();
    EXPECT_EQ(0, St().m_nTimeMs);
    EXPECT_TRUE(St().m_bWaiting);
    Status().m_ePlacementState = PLACEMENT_STATE_PENDING;
    EXPECT_EQ(29, UpdatesUntilThrow(100));
}

TEST_F(ThrowInStateTest, AHumanAimsWithinTheLimitsOfHisLine)
{
    thrower->SetInputHandle(Pad());
    const struct {
        int z;
        unsigned key;
        int limit;
    } cases[] = {
        {88000, GKEY_LEFT, 53152},
        {88000, GKEY_RIGHT, 12384},
        {-88000, GKEY_LEFT, 20384},
        {-88000, GKEY_RIGHT, 45152},
    };
    for (const auto& c : cases) {
        Throw(-1, 40000, c.z);
        for (int u = 0; u < 60; ++u) {
            host.Frame(c.key);
            thrower->UpdateState();
            const int a = thrower->m_Move.m_nAngle;
            if (c.z > 0)
                ASSERT_TRUE(a <= 12384 || a >= 53152) << a;
            else
                ASSERT_TRUE(a >= 20384 && a <= 45152) << a;
        }
        EXPECT_EQ(c.limit, thrower->m_Move.m_nAngle);
        EXPECT_EQ(CVectorHelper::DirFromDegree(c.limit), thrower->m_Move.m_nDir);
        EXPECT_EQ(PLACEMENT_STATE_PENDING, Status().m_ePlacementState);
    }
}

TEST_F(ThrowInStateTest, AHumanThrowsOnlyAPassAndOnlyOnceTheReadyClipHasRun)
{
    thrower->SetInputHandle(Pad());
    Throw(-1, 40000, 88000);
    Ready(POWERGUAGE_SHORT_PASS);
    for (int u = 1; u < 29; ++u) {
        thrower->UpdateState();
        ASSERT_TRUE(St().m_bWaiting) << u;
    }
    Ready(POWERGUAGE_SHOOT);
    thrower->UpdateState();
    EXPECT_TRUE(St().m_bWaiting);
    _PowerGuage r;
    EXPECT_EQ(0, Gauge()->GetPowerGuageResult(&r));  // refused and emptied
    for (uint16_t kind : {(uint16_t)POWERGUAGE_LONG_PASS, (uint16_t)POWERGUAGE_SHORT_PASS, (uint16_t)POWERGUAGE_THROUGH}) {
        Throw(-1, 40000, 88000);
        for (int u = 0; u < 28; ++u)
            thrower->UpdateState();
        Status().m_ePlacementState = PLACEMENT_STATE_PENDING;
        Ready(kind);
        thrower->UpdateState();
        EXPECT_FALSE(St().m_bWaiting) << kind;
        EXPECT_EQ(PLACEMENT_STATE_FINISHED, Status().m_ePlacementState) << kind;
    }
}

TEST_F(ThrowInStateTest, AHumanWhoWaits600FramesThrowsAutomatically)
{
    thrower->SetInputHandle(Pad());
    Throw(-1, 40000, 88000);
    // 600 frames of 50 ms are 30 s: seen on update 911 (910 x 33 ms).
    EXPECT_EQ(910 + 1, UpdatesUntilThrow(1000));
    EXPECT_FALSE(St().m_bWaiting);
}

TEST_F(ThrowInStateTest, APeerMayBindAPadOnlyToTheCurrentTakerOfAValidSideAndSlot)
{
    Throw(-1, 40000, 88000);
    const struct {
        int team, index;
        bool bound;
    } cases[] = {
        {0, 4, true}, {1, 4, false}, {0, 5, false}, {2, 4, false},
        {-1, 4, false}, {0, 11, false}, {0, -1, false}, {0, 255, false},
    };
    for (const auto& c : cases) {
        thrower->SetInputHandle(nullptr);
        thrower->m_nControl = PLAYER_CONTROL_CPU;
        EXPECT_EQ(c.bound, St().BindPeerPad(Pad(), c.team, c.index)) << c.team << "," << c.index;
        EXPECT_EQ(c.bound ? Pad() : nullptr, thrower->m_pInput);
        EXPECT_EQ(c.bound ? PLAYER_CONTROL_HUMAN_OTHER : PLAYER_CONTROL_CPU, thrower->m_nControl);
    }
    // Not the taker any more: refused.
    Status().m_pSetPieceTaker = Player(0, 5);
    thrower->SetInputHandle(nullptr);
    EXPECT_FALSE(St().BindPeerPad(Pad(), 0, 4));
}

TEST_F(ThrowInStateTest, AStartWithoutARecordChangesNothing)
{
    Throw(-1, 40000, 88000);
    St().m_nFrame = 7;
    St().Start(nullptr);
    EXPECT_EQ(7, St().m_nFrame);
    EXPECT_EQ(89344, St().m_vLineSpot.z);
}

}  // namespace
