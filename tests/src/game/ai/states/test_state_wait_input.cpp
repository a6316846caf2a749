// A waiting player acts on what he is told: the human's finished kick on the
// pad, a coach preset of a computer player and a skill move asked for by the
// pad. A holder carried on by his momentum (inertia) listens the same way,
// and a computer carrier running after his ball follows his dribble's new
// point when he reaches it.
#include "tests/src/game/ai/player/KickTestFixture.h"

#include <string>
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
    // A computer carrier at the centre spot running toward +x under the
    // dribble command, after the ball he pushed on ahead; then his
    // command's point moves to dest and the ball comes back to 500 ahead of
    // him, where his next update touches it. The kick counter before that
    // update is returned.
    int RunningCarrierReachesTheBall(CPlayer*& p, const M3DXVector3& dest, const std::string& what)
    {
        Status().m_ePlacementState = 3;
        p = Passer(0, 0, 4);
        p->m_nControl = PLAYER_CONTROL_CPU;
        p->SetInputHandle(nullptr);
        Status().m_pBallOwner = p;
        _PlayerMove& mv = p->m_Move;
        mv.m_nCommand = PLAYER_COMMAND_DRIBBLE;
        mv.m_fSpeed = (float)mv.m_nSpeedRun;
        mv.m_nSpeed = mv.m_nSpeedRun;
        mv.m_vVelocity = M3DXVector3(mv.m_nSpeedRun, 0, 0);
        ball->ResetStatus();
        PlaceBall(4000, 0);
        mv.m_nBallDist = 4000;
        mv.m_nBallDir = 4;
        _State_Param_RunToWithBall rec;
        rec.m_vDest = M3DXVector3(60000, 0, 0);
        p->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
        EXPECT_EQ(PLAYER_STATE_RUNTOWITHBALL, mv.m_nState) << what;
        M3DXVector3 point = dest;
        p->m_StateRunToWithBall.ModifyDestination(&point);
        PlaceBall(500, 0);
        mv.m_nBallDist = 500;
        return ball->m_Status.m_nKickCounter;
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

// A holder carried on by his momentum whose ball has come to rest ahead of
// him (a push that stopped short) is not left standing at it: the pad's
// finished kick is played, with nothing on the pad he stops the ball once it
// is within a stop's reach, and a computer holder under a coach preset walks
// up to it, stopping 1,000 short.
TEST_F(WaitInputTest, AHolderCarriedOnWithTheBallAtRestKicksTrapsOrWalksUpToIt)
{
    enum What { kPadKick, kNothing, kPreset };
    const struct {
        What what;
        int ballAhead;
        int state;
        int speed, behavior;  // the preset's walk (-1 not checked)
    } cases[] = {
        {kPadKick, 998, PLAYER_STATE_SHORTPASS, -1, -1},
        {kNothing, 300, PLAYER_STATE_TRAP, -1, -1},
        {kPreset, 998, PLAYER_STATE_INERTIA, 0, 0},
        {kPreset, 1100, PLAYER_STATE_INERTIA, 100, 2},
        {kPreset, 6000, PLAYER_STATE_INERTIA, 250, 2},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.what) + " at " + std::to_string(c.ballAhead);
        ClearKeyFrameInfo();
        GenerousKeyFrames();
        Status().m_ePlacementState = 3;
        CPlayer* p = Passer(0, 0, 4);
        if (c.what == kPreset) {
            p->m_Move.m_nSpeedWalk = 100;
            p->m_Move.m_nSpeedRun = 250;
        }
        CPlayer* mate = Player(0, 9);
        Place(mate, 20000, 0);
        p->SetInputHandle(c.what == kPreset ? nullptr : Pad());
        p->m_nControl = c.what == kPreset ? PLAYER_CONTROL_CPU : PLAYER_CONTROL_HUMAN;
        Status().m_pBallOwner = p;
        host.Frame(0);
        p->SetState(PLAYER_STATE_INERTIA, nullptr);
        // The push came to nothing: the ball lies still ahead of him.
        ball->PutDownFootball(c.ballAhead, 0);
        p->m_Move.m_nBallDist = c.ballAhead;
        p->m_Move.m_nBallDir = 4;
        CActionPowerGuage* gauge = Pad()->GetPowerGuage();
        if (c.what == kPadKick) {
            gauge->m_Result.kind = POWERGUAGE_SHORT_PASS;
            gauge->m_Result.power = 50;
            gauge->m_bCharging = 0;
            gauge->m_bReady = 1;
        }
        if (c.what == kPreset) {
            // A kick the state cannot play from a carry: he keeps the ball.
            M3DXVector3 point = mate->m_Move.m_vPos;
            p->SetCoachPresetAction(kKickShortPass, 60, mate, &point);
        }
        p->UpdateState();
        EXPECT_EQ(c.state, p->m_Move.m_nState) << what;
        if (c.state == PLAYER_STATE_SHORTPASS) {
            EXPECT_EQ(mate, p->m_StateShortPass.m_Param.m_pReceiver) << what;
        }
        if (c.speed >= 0) {
            EXPECT_EQ(c.speed, p->m_Move.m_nSpeed) << what;
            EXPECT_EQ(c.behavior, p->GetBehavior()) << what;
            EXPECT_EQ(c.speed > 0, p->m_Move.m_vVelocity.x > 0) << what;
        }
        gauge->m_bReady = 0;
        p->m_CoachPreset = _CoachPreset();
    }
}

// A computer carrier running after his pushed ball whose dribble is turned
// round (the command's new point lies behind him) does not push the ball on
// the old way when he reaches it: he turns with it, or stops it. Pushed on,
// a defender's retreat ran on into his own net.
TEST_F(WaitInputTest, AComputerCarrierWhoseDribbleTurnsRoundTurnsWithTheBallInsteadOfPushingItOn)
{
    const struct {
        int destX, destZ;
        bool pushedOn;
    } cases[] = {
        {60000, 0, true},       // still ahead: the next push along the run
        {-60000, 0, false},     // behind him
        {-20000, -40000, false},  // back and to the side
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.destX) + "," + std::to_string(c.destZ);
        ClearKeyFrameInfo();
        GenerousKeyFrames();
        CPlayer* p = nullptr;
        const int kicks = RunningCarrierReachesTheBall(p, M3DXVector3(c.destX, 0, c.destZ), what);
        _PlayerMove& mv = p->m_Move;
        p->UpdateState();
        const bool pushed = ball->m_Status.m_nKickCounter != kicks;
        EXPECT_EQ(c.pushedOn, pushed) << what;
        if (!c.pushedOn) {
            EXPECT_TRUE(mv.m_nState == PLAYER_STATE_TURNONWITHBALL || mv.m_nState == PLAYER_STATE_TRAP)
                << what << " state " << mv.m_nState;
        }
    }
}

TEST_F(WaitInputTest, AComputerCarrierWhoCanNeitherTurnNorStopTheBallCutsItTowardHisDribble)
{
    // No clip meets the ball (none is loaded): neither a turn with the ball
    // nor a stop can be played at his touch. A dribble still ahead gets the
    // push along his run; one more than a quarter turn away an eighth of a
    // turn toward it, so that the next touches bring him round.
    const struct {
        int destX, destZ;
        int turn;  // sixteenths from his facing the push goes
    } cases[] = {
        {60000, 0, 0},
        {60000, 30000, 0},    // within a quarter turn: straight on
        {-40000, 40000, 2},    // back and to one side
        {-40000, -40000, -2},  // back and to the other
        {-20000, -40000, -2},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.destX) + "," + std::to_string(c.destZ);
        ClearKeyFrameInfo();
        CPlayer* p = nullptr;
        const int kicks = RunningCarrierReachesTheBall(p, M3DXVector3(c.destX, 0, c.destZ), what);
        p->UpdateState();
        ASSERT_NE(kicks, ball->m_Status.m_nKickCounter) << what << ": no push";
        const int pushed = CVectorHelper::DirFromCoordinate(ball->m_KickArgs[0] - 500, ball->m_KickArgs[1]);
        EXPECT_EQ((4 + c.turn) & 15, pushed) << what;
    }
}

}  // namespace
