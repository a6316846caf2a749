// The Press command: the block point on the ball-to-goal line, the chance
// slide tackle of a computer presser, the run it starts, the follow speed
// alongside the dribbler and the pause of a new possession.
#include "ContactFixture.h"
#include "src/game/ai/match/input/Input.h"
#include "src/system/VarsManager.h"

namespace {

class PressTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        device->GetMatchInfo()->m_nDifficulty = 2;
        presser = P(0, 6);
        owner = P(1, 9);
        for (CPlayer* p : {presser, owner}) {
            p->SetAvailable(1);
            p->m_Move.m_nSpeedWalk = 100;
            p->m_Move.m_nSpeedRun = 250;
            p->m_Move.m_nSpeedFast = 320;
            p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        }
        // The presser's tackling tactic: "normal" (variable 402).
        presser->SetPlayerTactic(9, 1 + 1);
        share->m_fOwnerPossessionTime = 100.0f;
        cmd = &presser->m_CmdPress;
    }
    // x of the goal the owner attacks.
    int GoalX() const { return owner->m_pTeam->m_bSide ? 135168 : -135168; }
    int Toward() const { return GoalX() > 0 ? 1 : -1; }
    void Own(CPlayer* p) { share->m_pBallOwner = p; }
    void Press(int8_t assist = 0)
    {
        _CmdParam_Press rec;
        rec.m_nTargetSlot = 0;  // replaced by the owner's slot
        rec.m_bAssist = assist;
        presser->SetCommand(PLAYER_COMMAND_PRESS, &rec);
    }
    // The presser stands still with his state finished.
    void Idle()
    {
        presser->SetState(PLAYER_STATE_WAIT, nullptr);
        presser->m_pCurState->SetComplete(true);
    }
    // The ball at the centre, its owner standing still at ownerX (in
    // ownerBehavior when it is not -1) and the presser standing at presserX,
    // both facing dir, given the Press command.
    void StageStandingOwner(int ownerX, int presserX, int dir, int ownerBehavior = -1)
    {
        share->m_sDeflectionCountdown = 0;
        BallAt(M3DXVector3(0, 0, 0));
        Stand(owner, ownerX, 0, dir);
        owner->SetState(PLAYER_STATE_WAIT, nullptr);
        if (ownerBehavior != -1)
            owner->m_Move.m_nBehavior = ownerBehavior;
        Own(owner);
        Stand(presser, presserX, 0, dir);
        Idle();
        Press();
    }
    // Nobody on the ball again.
    void Unstage()
    {
        owner->LoseBall();
        presser->LoseBall();
        Own(nullptr);
    }

    CPlayer* presser = nullptr;
    CPlayer* owner = nullptr;
    CPlayerCmd_Press* cmd = nullptr;
};

TEST_F(PressTest, DefaultsOfThePressVariables)
{
    const struct {
        int var, value;
    } defaults[] = {{380, 12}, {398, 3500}, {399, 9000}, {400, 6}, {401, 10}, {402, 25}, {403, 50}};
    for (const auto& d : defaults)
        EXPECT_EQ(d.value, t0->getDifficultySetting(d.var)) << d.var;
}

TEST_F(PressTest, BlockPointOnTheLineToGoal)
{
    // Ball 40,000 from the goal, presser 9,000 from the ball and 1,000 off
    // the line: the frames to reach the line decide how far out he blocks.
    const int gx = GoalX();
    const M3DXVector3 B(gx - Toward() * 40000, 0, 0);
    const M3DXVector3 G(gx, 0, 0);
    const M3DXVector3 V(Toward() * 4096, 0, 0);
    const struct {
        float speed;  // his current speed per frame
        int run;      // his run speed
        int e;        // the block point's distance from the ball
    } cases[] = {
        {500.0f, 250, 7800},   // a = 2: 9,000 x 13 / 15
        {200.0f, 250, 7800},   // a = 5: 12,959 capped to 7,800
        {140.0f, 250, 12959},  // a = 7: 10,000 + 40,000 x 10,000 / 135,168
        {0.0f, 250, 7800},     // standing: by his run speed, a = 4
        {0.0f, 100, 12959},    // a = 10
    };
    for (const auto& c : cases) {
        presser->m_Move.m_nSpeedRun = (uint16_t)c.run;
        presser->SetPosition(M3DXVector3(B.x - Toward() * 8944, 0, 1000));
        presser->m_Move.m_nBallDist = 9000;
        presser->m_Move.m_fSpeed = c.speed;
        const M3DXVector3 d = cmd->BlockPoint(B, G, V);
        EXPECT_EQ(B.x + Toward() * c.e, d.x) << c.speed;
        EXPECT_EQ(0, d.z) << c.speed;
    }
    // Nobody can move at all: no division by zero, the far block point.
    presser->m_Move.m_nSpeedRun = 0;
    presser->m_Move.m_fSpeed = 0.0f;
    EXPECT_EQ(B.x + Toward() * 12959, cmd->BlockPoint(B, G, V).x);
}

TEST_F(PressTest, AssistingPresserBehindTheBallGoesToTheBlockPoint)
{
    const int gx = GoalX();
    const M3DXVector3 B(gx - Toward() * 40000, 0, 0);
    BallAt(B);
    Stand(owner, B.x, 0, Toward() > 0 ? 4 : 12);
    owner->m_Move.m_nBallDist = 300;
    Own(owner);
    Stand(presser, B.x, 9000, 8);
    Idle();
    presser->m_Move.m_fSpeed = 4500.0f;  // a = 2
    Press(1);
    EXPECT_EQ(PLAYER_COMMAND_PRESS, presser->m_Move.m_nCommand);
    EXPECT_EQ(9, cmd->m_nTargetSlot);
    EXPECT_EQ(3, cmd->m_nStep);
    EXPECT_EQ(B.x + Toward() * 7800, cmd->m_vGoDest.x);
    EXPECT_EQ(0, cmd->m_vGoDest.z);
}

TEST_F(PressTest, NewPossessionIsLeftAloneForTheDirectionDelay)
{
    BallAt(M3DXVector3(0, 0, 0));
    Stand(owner, 300, 0, 12);
    Own(owner);
    Stand(presser, -20000, 6000, 4);
    Idle();
    share->m_fOwnerPossessionTime = 5.0f;
    Press();
    ASSERT_FALSE(presser->bInMinPressArea(owner));
    EXPECT_EQ(presser->m_Move.m_vPos.x, cmd->m_vGoDest.x);
    EXPECT_EQ(presser->m_Move.m_vPos.z, cmd->m_vGoDest.z);
    // After 12 frames he goes.
    share->m_fOwnerPossessionTime = 13.0f;
    cmd->UpdateGoDest(false, false);
    EXPECT_GT(CVectorHelper::Distance(cmd->m_vGoDest.x - presser->m_Move.m_vPos.x,
                                      cmd->m_vGoDest.z - presser->m_Move.m_vPos.z),
              1200);
}

TEST_F(PressTest, TheGoDestinationStaysOnThePitch)
{
    // While the owner brakes the presser runs straight on: near a line and
    // facing over it, that run stops at the line.
    const struct {
        const char* what;
        int x, z, dir;
        int wantX, wantZ;
    } cases[] = {
        {"over the goal line at -x", -133000, 0, 12, -135424, 0},
        {"over the goal line at +x", 133000, 2000, 4, 135424, 2000},
        {"over the touch line", 0, 85000, 8, 0, 86528},
        {"inside the pitch", 0, 0, 4, 4096, 0},
    };
    for (const auto& c : cases) {
        BallAt(M3DXVector3(c.x / 2, 0, c.z / 2));
        Stand(owner, c.x / 2, c.z / 2 + 300, 4);
        Own(owner);
        Stand(presser, c.x, c.z, c.dir);
        cmd->m_bDestSet = 1;
        share->m_nOwnerAccDelayState = 1;
        cmd->UpdateGoDest(false, false);
        EXPECT_EQ(c.wantX, cmd->m_vGoDest.x) << c.what;
        EXPECT_EQ(c.wantZ, cmd->m_vGoDest.z) << c.what;
    }
    share->m_nOwnerAccDelayState = 0;
}

TEST_F(PressTest, ChanceSlideTackleByTheRoll)
{
    const struct {
        int difficulty;
        int roll;
        bool slides;
    } cases[] = {
        {2, 24, true},
        {2, 25, false},
        {0, 0, false},  // never at the lowest level
        {5, 0, true},
    };
    for (const auto& c : cases) {
        SetUp();
        device->GetMatchInfo()->m_nDifficulty = c.difficulty;
        BallAt(M3DXVector3(0, 0, 0));
        // Presser 5,000 behind the ball, the owner beyond it; both face +x.
        Stand(owner, 1500, 0, 4);
        Own(owner);
        Stand(presser, -5000, 0, 4);
        Idle();
        Press();
        ASSERT_EQ(PLAYER_COMMAND_PRESS, presser->m_Move.m_nCommand);
        cmd->m_nTackleRoll = c.roll;
        presser->UpdateCommand();
        EXPECT_EQ(c.slides ? PLAYER_COMMAND_SLIDETACKLE : PLAYER_COMMAND_PRESS, presser->m_Move.m_nCommand)
            << c.difficulty << " " << c.roll;
    }
}

TEST_F(PressTest, NoChanceSlideOutsideTheDistanceWindow)
{
    const int dists[] = {3500, 9000, 12000};
    for (int d : dists) {
        SetUp();
        BallAt(M3DXVector3(0, 0, 0));
        Stand(owner, 1500, 0, 4);
        Own(owner);
        Stand(presser, -d, 0, 4);
        Idle();
        Press();
        cmd->m_nTackleRoll = 0;
        presser->UpdateCommand();
        EXPECT_NE(PLAYER_COMMAND_SLIDETACKLE, presser->m_Move.m_nCommand) << d;
    }
}

TEST_F(PressTest, TacklingProbabilityByTactic)
{
    const int expected[] = {10, 25, 50, 0};
    for (int t = 0; t < 4; ++t) {
        presser->SetPlayerTactic(9, t + 1);  // an override holds the value + 1
        EXPECT_EQ(expected[t], cmd->getTacklingProbability()) << t;
    }
}

TEST_F(PressTest, KeepFollowChoosesTheRun)
{
    const struct {
        int speed;
        int8_t autoTurn;
        int mode, gait, turn;
    } cases[] = {
        {320, 1, 0, 1, 1},  // fast speed: sprint class
        {250, 1, 0, 0, 1},  // run speed: run class
        {99, 1, 0, 2, 0},   // at most walking: steady, no auto-turn
        {100, 1, 0, 2, 0},
        {280, 0, 1, 280, 0},  // any other: the speed itself
    };
    for (const auto& c : cases) {
        Stand(presser, 0, 0, 4);
        cmd->m_vGoDest = M3DXVector3(20000, 0, 0);
        cmd->KeepFollow(c.speed, c.autoTurn);
        ASSERT_EQ(PLAYER_STATE_RUNTO, presser->m_Move.m_nState) << c.speed;
        const CPlayerState_RunTo& run = presser->m_StateRunTo;
        EXPECT_EQ(c.mode, run.m_nSpeedMode) << c.speed;
        EXPECT_EQ(c.gait, run.m_nGait) << c.speed;
        EXPECT_EQ(c.turn, run.m_bAutoTurn) << c.speed;
        EXPECT_EQ(1, run.m_bPadMayCancel) << c.speed;
        EXPECT_EQ(20000, run.GetDestination().x);
    }
}

TEST_F(PressTest, FollowsAlongsideAtFiveQuartersOfTheDribblersSpeed)
{
    device->GetMatchInfo()->m_nDifficulty = 0;  // no chance slides
    presser->m_Move.m_nSpeedFast = 600;
    BallAt(M3DXVector3(3000, 0, 0));
    Stand(owner, 0, 0, 4);
    owner->m_Move.m_vVelocity = M3DXVector3(400, 0, 0);
    owner->m_Move.m_nPushMode = 256;
    Own(owner);
    Stand(presser, 1500, 800, 4);  // level with the owner-to-ball segment
    presser->m_Move.m_nBallDist = 5000;
    Idle();
    Press();
    presser->m_CmdPress.m_nTackleRoll = 100;
    Idle();
    presser->UpdateCommand();
    EXPECT_EQ(0, cmd->m_nSide);
    ASSERT_EQ(PLAYER_STATE_RUNTO, presser->m_Move.m_nState);
    EXPECT_EQ(1, presser->m_StateRunTo.m_nSpeedMode);
    EXPECT_EQ(500, presser->m_StateRunTo.m_nGait);  // clamp(400 x 5 / 4, 250, 600)
}

TEST_F(PressTest, EndsWhenTheOpponentNoLongerOwnsTheBall)
{
    BallAt(M3DXVector3(0, 0, 0));
    Stand(owner, 300, 0, 12);
    Own(owner);
    Stand(presser, -8000, 0, 4);
    Idle();
    Press();
    ASSERT_FALSE(cmd->IsComplete());
    Own(P(1, 3));
    presser->UpdateCommand();
    EXPECT_TRUE(cmd->IsComplete());
    EXPECT_EQ(5, cmd->m_nStep);
    // Given with nobody on the ball it completes at once.
    Own(nullptr);
    Press();
    EXPECT_TRUE(cmd->IsComplete());
}

TEST_F(PressTest, PresserClosesDownAStandingOwnerFrameByFrame)
{
    device->GetMatchInfo()->m_nDifficulty = 0;  // no chance slides
    BallAt(M3DXVector3(0, 0, 0));
    Stand(owner, -300, 0, 12);
    Own(owner);
    Stand(presser, -20000, 3000, 4);
    Idle();
    Press();
    const int start = CVectorHelper::Distance(owner->m_Move.m_vPos.x - presser->m_Move.m_vPos.x,
                                              owner->m_Move.m_vPos.z - presser->m_Move.m_vPos.z);
    for (int f = 0; f < 90 && presser->m_Move.m_nCommand == PLAYER_COMMAND_PRESS; ++f) {
        UpdateBallRelation(presser);
        UpdateBallRelation(owner);
        presser->UpdatePlayerAI();
        presser->UpdatePosition();
    }
    const int end = CVectorHelper::Distance(owner->m_Move.m_vPos.x - presser->m_Move.m_vPos.x,
                                            owner->m_Move.m_vPos.z - presser->m_Move.m_vPos.z);
    EXPECT_LT(end, start / 2);
    EXPECT_EQ(owner, share->m_pBallOwner);
}

TEST_F(PressTest, DecideSpeedCases)
{
    BallAt(M3DXVector3(0, 0, 0));
    Stand(owner, 300, 0, 12);
    Own(owner);
    Stand(presser, -6000, 0, 4);
    Idle();
    presser->m_Move.m_vDest = M3DXVector3(-20000, 0, 0);
    presser->m_Move.m_nSpeed = 200;
    // Jockeying in front of the ball: walk while it lies still, between
    // walk and run while it moves.
    cmd->m_bGoodBlock = 1;
    cmd->m_vGoDest = M3DXVector3(-2000, 0, 0);
    EXPECT_EQ(100, cmd->DecideSpeed());
    ball.SetBallState(FOOTBALL_STATE_DRIBBLE);
    EXPECT_EQ((100 + 250) / 2, cmd->DecideSpeed());
    // Arriving: half the remaining way.
    presser->m_Move.m_vDest = M3DXVector3(-5700, 0, 0);
    EXPECT_EQ(150, cmd->DecideSpeed());
    // A human always runs flat out.
    CInput pad(nullptr, 0, 0, 0);
    presser->m_pInput = &pad;
    EXPECT_EQ(320, cmd->DecideSpeed());
    presser->m_pInput = nullptr;
}

TEST_F(PressTest, HumanFarFromTheBallWithoutTheKeyGoesBackToHisPad)
{
    BallAt(M3DXVector3(0, 0, 0));
    Stand(owner, 300, 0, 12);
    Own(owner);
    Stand(presser, -6000, 0, 4);
    CInput pad(nullptr, 0, 0, 0);
    presser->m_pInput = &pad;
    Press();
    EXPECT_EQ(PLAYER_COMMAND_INPUTHANDLE, presser->m_Move.m_nCommand);
    presser->m_pInput = nullptr;
}

// A computer presser who has come to stand on the ball behind its owner, who
// stands a step off it facing the same way, knocks it away: his standing
// tackle is refused from behind the owner and his run has ended on the ball,
// so before he stood on it for as long as the owner stood (a user who
// pressed nothing kept the ball for minutes). Off the ball he leaves it.
TEST_F(PressTest, APresserStandingOnTheBallBehindItsOwnerKnocksItAway)
{
    device->GetMatchInfo()->m_nDifficulty = 0;  // no chance slides
    const struct {
        const char* what;
        int presserX;
        bool loose;
    } cases[] = {
        {"on the ball", 0, true},
        {"a body's width past it", 400, true},
        {"a stride past it", 1500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StageStandingOwner(-2900, c.presserX, 4);
        ASSERT_EQ(PLAYER_COMMAND_PRESS, presser->m_Move.m_nCommand);
        presser->UpdateCommand();
        EXPECT_EQ(c.loose, share->m_pBallOwner != owner);
        Unstage();
    }
}

// A computer presser whose run ended beside the ball of an owner who stands
// still and shields it, nearer to it than the owner, steps onto it and knocks
// it away: his standing tackle is refused from behind the owner, no tackle
// clip meets a ball that near, and the shield lets only a player right on the
// ball touch it, so before he stood there for as long as the owner stood (an
// idle user once kept the ball 99 s with the presser 0.43 m from it and
// himself 0.45 m). A presser farther from the ball than its owner leaves it.
TEST_F(PressTest, APresserBesideTheBallOfAShieldingOwnerStepsOntoItAndKnocksItAway)
{
    device->GetMatchInfo()->m_nDifficulty = 0;  // no chance slides
    const struct {
        const char* what;
        int presserX;
        bool loose;
    } cases[] = {
        {"nearer than the owner, within a tackle's reach", 1100, true},
        {"farther than the owner", 1400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both face the owner's way: the presser comes from behind him; the
        // owner shields the ball (behaviour 6).
        StageStandingOwner(-1200, c.presserX, 12, 6);
        ASSERT_EQ(PLAYER_COMMAND_PRESS, presser->m_Move.m_nCommand);
        for (int f = 0; f < 60 && share->m_pBallOwner == owner; ++f) {
            UpdateBallRelation(presser);
            UpdateBallRelation(owner);
            owner->m_Move.m_nBehavior = 6;
            presser->UpdatePlayerAI();
            presser->UpdatePosition();
        }
        EXPECT_EQ(c.loose, share->m_pBallOwner != owner);
        Unstage();
    }
}

}  // namespace
