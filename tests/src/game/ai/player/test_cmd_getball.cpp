// Command GetBall: when it gives up at once, where it sends the player for
// ground and aerial balls, how it keeps the destination on the pitch, the
// earliest-frame bounds of the dummy, and the early arrival on a cross.
#include "PlayerFixture.h"
#include "../team/TeamTestFixture.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

// Runs the command of one player, p, against a ball whose flight is written straight into its
// trajectory fields, then checks the command's step, destination and the player's state. A test
// scripts the ball, places p, and calls SetCommand, which either completes the command at once or
// leaves it at STEP_PLAN; UpdateCommand then carries it on. Some tests call the planning methods
// directly instead, or start at a later step by writing m_nStep and m_vGoDest after SetCommand,
// since starting the command sets the step. No test calls an update of the ball, so it stays at
// the frame the test gave it.
class GetBallCommandTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        TeamMatchTest::SetUp();
        for (CTeam* t : {t0, t1})
            for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
                CPlayer* q = t->GetPlayer(i);
                q->SetAvailable(1);
                q->m_Move.m_nSpeedWalk = 100;
                q->m_Move.m_nSpeedRun = 250;
                q->m_Move.m_nSpeedFast = 320;
                // Ball distances are stored values that the tests set by hand. Starting everybody
                // at the same large distance means that a player is near the ball only where a
                // test says so.
                q->m_Move.m_nBallDist = 50000;
                Place(t, i, t == t0 ? -100000 : 100000, -40000 + 8000 * i);
            }
        share->m_eMatchState = MATCH_STATE_NORMAL;
        p = t0->GetPlayer(6);
        ball.ResetStatus();
    }
    // A scripted path of n entries from a to b (heights from the function).
    template <class Height>
    void Path(const M3DXVector3& a, const M3DXVector3& b, int n, FOOTBALLSTATE s, Height height)
    {
        // Entry i lies i / (n - 1) of the way from a to b, so entry 0 is a and entry n - 1 is b. n
        // must be at least 2: the division needs it, and the velocity below reads entry 1.
        for (int i = 0; i < n; ++i) {
            const int64_t k = i;
            ball.m_Trajectory[i] = M3DXVector3((int)(a.x + (b.x - a.x) * k / (n - 1)), height(i),
                                               (int)(a.z + (b.z - a.z) * k / (n - 1)));
        }
        ball.m_nFrameCount = n;
        ball.m_nCurFrame = ball.m_nFrameMs = ball.m_nPrevFrame = ball.m_nPrevFrameMs = 0;
        ball.m_nDestFrame = n - 1;
        ball.m_DestPos = ball.m_Trajectory[n - 1];
        // Target, destination and reach frame all name the last entry. A test that needs an
        // earlier target overwrites m_nTargetFrame after this call.
        ball.m_nTargetFrame = n - 1;
        ball.m_TargetPos = ball.m_Trajectory[n - 1];
        ball.m_nReachFrame = n - 1;
        ball.m_Status.m_State = s;
        ball.m_Status.m_Position = ball.m_Trajectory[0];
        ball.m_Status.m_PrevPosition = ball.m_Trajectory[0];
        // The velocity is the step between the first two entries, so it agrees with the path at
        // frame 0.
        ball.m_Status.m_Velocity = ball.m_Trajectory[1] - ball.m_Trajectory[0];
    }
    void Ground(const M3DXVector3& a, const M3DXVector3& b, int n)
    {
        Path(a, b, n, FOOTBALL_STATE_PASS, [](int) { return 0; });
    }
    void Face(CPlayer* q, int dir)
    {
        q->m_Move.m_nDir = (uint16_t)dir;
        // The angle is a 16-bit full turn and a direction is a sixteenth of it, 4,096 units:
        // direction 4 gives 0x4000 and direction 12 gives 0xC000. Both fields are set so that they
        // agree.
        q->m_Move.m_nAngle = (uint16_t)(dir * 4096);
    }
    CPlayer* p = nullptr;
};

TEST_F(GetBallCommandTest, CompletesAtOnceWhenTheBallIsOwnedByATeamMateOrANearerOpponent)
{
    // An owner distance of -1 means that nobody has the ball. Otherwise it is compared with p's
    // own 5,000: an opponent at 1,000 ends the command and one at 9,000 does not, while a
    // team-mate ends it even at 40,000.
    const struct {
        const char* name;
        bool mate;
        int ownerDist;
        bool complete;
    } cases[] = {
        {"team-mate far away", true, 40000, true},
        {"opponent nearer", false, 1000, true},
        {"opponent farther", false, 9000, false},
        {"nobody", false, -1, false},
    };
    for (const auto& c : cases) {
        p->m_Move.m_nBallDist = 5000;
        CPlayer* owner = c.ownerDist < 0 ? nullptr : (c.mate ? t0->GetPlayer(3) : t1->GetPlayer(3));
        if (owner)
            owner->m_Move.m_nBallDist = c.ownerDist;
        share->m_pBallOwner = owner;
        // No UpdateCommand follows, so the decision to give up has to be made while the command is
        // being started.
        p->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
        EXPECT_EQ(c.complete, p->m_CmdGetBall.IsComplete()) << c.name;
        EXPECT_EQ(c.complete ? CPlayerCmd_GetBall::STEP_FINISHED : CPlayerCmd_GetBall::STEP_PLAN,
                  p->m_CmdGetBall.m_nStep)
            << c.name;
    }
}

TEST_F(GetBallCommandTest, CompletingClearsTheReceiverAndTheCoachPreset)
{
    share->m_pBallReceiver[0] = p;
    p->m_CoachPreset.m_nKind = 2;
    p->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
    // The command must still be running here; otherwise the cleared fields could come from an
    // early completion instead of the SetComplete call below.
    ASSERT_FALSE(p->m_CmdGetBall.IsComplete());
    p->m_CmdGetBall.SetComplete(true);
    EXPECT_EQ(nullptr, share->m_pBallReceiver[0]);
    EXPECT_EQ(0, p->m_CoachPreset.m_nKind);
}

TEST_F(GetBallCommandTest, AGroundPassTowardTheTouchLineIsCutAtItsEdge)
{
    // Each player stands beyond the side bound, close to the end of the pass, so a meeting point
    // near him would be off the pitch. The destination must be pulled back along the ball's path,
    // not just clamped in z: on the diagonal, x at z = 86,528 is 40,000 * 86,528 / 120,000 =
    // 28,842, whereas a clamp would keep an x nearer 38,000. That product exceeds 32 bits, hence
    // the LL.
    const struct {
        const char* name;
        M3DXVector3 from, to, player;
        int expectX;
    } cases[] = {
        {"straight across", M3DXVector3(0, 0, 40000), M3DXVector3(0, 0, 120000), M3DXVector3(3000, 0, 100000), 0},
        {"diagonal", M3DXVector3(0, 0, 0), M3DXVector3(40000, 0, 120000), M3DXVector3(38000, 0, 118000),
         (int)(40000LL * 86528 / 120000)},
        {"toward -z", M3DXVector3(5000, 0, -40000), M3DXVector3(5000, 0, -120000), M3DXVector3(2000, 0, -110000),
         5000},
    };
    for (const auto& c : cases) {
        Ground(c.from, c.to, 40);
        Place(t0, 6, c.player.x, c.player.z);
        // The ball is at entry 0 of its path, so the distance is measured from c.from.
        p->m_Move.m_nBallDist = CVectorHelper::Distance(c.from.x - c.player.x, c.from.z - c.player.z);
        // Puts him back in Wait, so that a run started for the previous case does not carry over
        // into this one.
        p->SetState(PLAYER_STATE_WAIT, nullptr);
        p->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
        ASSERT_FALSE(p->m_CmdGetBall.IsComplete()) << c.name;
        // One update is enough to plan: it fills the track and the destination and leaves
        // STEP_PLAN.
        p->UpdateCommand();
        const M3DXVector3 d = p->m_CmdGetBall.m_vGoDest;
        EXPECT_EQ(CPlayerCmd_GetBall::kBoundZ, std::abs(d.z)) << c.name;
        EXPECT_NEAR(c.expectX, d.x, 256) << c.name;
        EXPECT_EQ(CPlayerCmd_GetBall::TRACK_GROUND, p->m_CmdGetBall.m_BallTrack.m_nType) << c.name;
        EXPECT_NE(CPlayerCmd_GetBall::STEP_PLAN, p->m_CmdGetBall.m_nStep) << c.name;
    }
}

TEST_F(GetBallCommandTest, APointOutsideWithNoTrackToCutAlongIsMovedOntoTheBounds)
{
    const int X = CPlayerCmd_GetBall::kBoundX, Z = CPlayerCmd_GetBall::kBoundZ;
    // A track whose start equals its end has no direction to cut along, so each coordinate is
    // limited by itself: (161490, -50789) keeps its z and only x moves to the bound, while past a
    // corner both move. In the last case the cut at z = Z leaves x at 0.
    const struct {
        const char* name;
        M3DXVector3 start, end, point, expect;
    } cases[] = {
        // A track of one point (the ball at rest or just deflected).
        {"one-point track, behind the goal", M3DXVector3(130000, 0, -8000), M3DXVector3(130000, 0, -8000),
         M3DXVector3(161490, 0, -50789), M3DXVector3(X, 0, -50789)},
        {"one-point track, past a corner", M3DXVector3(-120000, 0, 80000), M3DXVector3(-120000, 0, 80000),
         M3DXVector3(-140000, 0, 90000), M3DXVector3(-X, 0, Z)},
        // The point is the track's start.
        {"the point is the start", M3DXVector3(0, 0, 100000), M3DXVector3(0, 0, 60000), M3DXVector3(0, 0, 100000),
         M3DXVector3(0, 0, Z)},
        // A real track is still cut where it crosses the line.
        {"a track across the line", M3DXVector3(0, 0, 40000), M3DXVector3(0, 0, 120000),
         M3DXVector3(0, 0, 120000), M3DXVector3(0, 0, Z)},
    };
    for (const auto& c : cases) {
        CPlayerCmd_GetBall& cmd = p->m_CmdGetBall;
        cmd.m_BallTrack.m_vStart = c.start;
        cmd.m_BallTrack.m_vEnd = c.end;
        cmd.m_vGoDest = c.point;
        cmd.CaliberateGoDestination();
        // A point exactly on a bound counts as inside, so a destination moved onto it passes. The
        // code pointer may be null when only the yes or no is wanted.
        EXPECT_FALSE(CPlayerCmd_GetBall::IsPointOutOfBound(&cmd.m_vGoDest, nullptr)) << c.name;
        EXPECT_NEAR(c.expect.x, cmd.m_vGoDest.x, 256) << c.name;
        EXPECT_NEAR(c.expect.z, cmd.m_vGoDest.z, 256) << c.name;
    }
}

TEST_F(GetBallCommandTest, OutOfBoundsCodesAroundThePitch)
{
    // Codes run round the pitch in eighths, from 0 beyond -z through 2 beyond +x, 4 beyond +z and
    // 6 beyond -x, with the odd codes at the corners. The limits are inclusive: 135,424 and 86,528
    // are inside, one unit more is out.
    const struct {
        int x, z, code;
    } cases[] = {
        {0, 0, -1},          {0, -86529, 0},      {135425, -86529, 1}, {135425, 0, 2},
        {135425, 86529, 3},  {0, 86529, 4},       {-135425, 86529, 5}, {-135425, 0, 6},
        {-135425, -86529, 7}, {135424, 86528, -1},
    };
    for (const auto& c : cases) {
        const M3DXVector3 pt(c.x, 0, c.z);
        // 99 is not a valid code, so the check also proves that -1 is written for a point inside.
        int code = 99;
        EXPECT_EQ(c.code >= 0, CPlayerCmd_GetBall::IsPointOutOfBound(&pt, &code)) << c.x << "," << c.z;
        EXPECT_EQ(c.code, code) << c.x << "," << c.z;
    }
}

TEST_F(GetBallCommandTest, EarliestFrameIsKeptBetweenFiveAndTwentyForTheDummy)
{
    // A long pass whose planned point the ball reaches in n frames: a dummy
    // is asked for (1) when the earliest contact seen, kept within 5-20,
    // comes later than that; otherwise the request is left as it was (7).
    const struct {
        // With n = 4, an earliest frame of 3.5 or 4.0 is raised to 5, which is later than 4, so a
        // dummy is requested. With n = 10, 12 is later and requests one; 8 is not, and 21 and
        // 65,535 fall back to 5, which is not later either.
        int n;
        float earliest;
        int8_t requested;
    } cases[] = {
        {4, 3.5f, 1},  {4, 4.0f, 1},  {4, 6.0f, 1},      // below 5 counts as 5
        {10, 12.0f, 1}, {10, 8.0f, 7}, {10, 21.0f, 7},  // above 20 counts as 5
        {10, 65535.0f, 7},
    };
    for (const auto& c : cases) {
        Path(M3DXVector3(0, 0, 0), M3DXVector3(50000, 0, 0), 20, FOOTBALL_STATE_LONG_PASS,
             [](int i) { return 400 * i * (19 - i); });
        // The ball is at frame 0, well before this target frame; the check after the loop moves it
        // to 16, just past it.
        ball.m_nTargetFrame = 15;
        Place(t0, 6, 10000, 4000);
        CPlayerCmd_GetBall& cmd = p->m_CmdGetBall;
        cmd.m_BallTrack.m_nType = CPlayerCmd_GetBall::TRACK_AERIAL;
        cmd.m_BallTrack.m_vStart = M3DXVector3(ball.m_Trajectory[c.n].x, 0, ball.m_Trajectory[c.n].z);
        cmd.m_BallTrack.m_vEnd = M3DXVector3(50000, 0, 0);
        // Confirms the premise of the case: looking up the track's start by its ground position
        // gives frame n.
        ASSERT_EQ(c.n, ball.GetBallFrameByPositionShadow(cmd.m_BallTrack.m_vStart.x, cmd.m_BallTrack.m_vStart.z));
        p->m_GetBallSearch.m_fEarliestFrame = c.earliest;
        // 7 is neither a request nor a cleared flag, so finding it afterwards means that the call
        // did not write the field.
        p->m_GetBallSearch.m_bFakeRequested = 7;
        int style = -1, frames = -1;
        cmd.FindBallTrack1Dest(&style, &frames);
        EXPECT_EQ(c.requested, p->m_GetBallSearch.m_bFakeRequested) << c.n << " " << c.earliest;
        EXPECT_NE(CPlayerCmd_GetBall::STYLE_NONE, style);
    }
    // Once the ball has passed its target point no dummy is asked for.
    ball.m_nCurFrame = 16;
    p->m_GetBallSearch.m_fEarliestFrame = 65535.0f;
    // Starting from 1 makes the expected 0 a real clearing; here the flag is not simply left as it
    // was, as in the loop.
    p->m_GetBallSearch.m_bFakeRequested = 1;
    int style = 0, frames = 0;
    p->m_CmdGetBall.FindBallTrack1Dest(&style, &frames);
    EXPECT_EQ(0, p->m_GetBallSearch.m_bFakeRequested);
}

TEST_F(GetBallCommandTest, ALongPassStartsTheEarliestFrameRecord)
{
    Path(M3DXVector3(0, 0, 0), M3DXVector3(50000, 0, 0), 20, FOOTBALL_STATE_CROSS, [](int i) { return 400 * i * (19 - i); });
    // Leftovers of an earlier chase, a request and a frame of 3, which starting the command must
    // replace. A stale 3 would otherwise pass for the earliest contact of this ball.
    p->m_GetBallSearch.m_bFakeRequested = 1;
    p->m_GetBallSearch.m_fEarliestFrame = 3.0f;
    p->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
    EXPECT_EQ(0, p->m_GetBallSearch.m_bFakeRequested);
    EXPECT_EQ(1, p->m_GetBallSearch.m_bRecordEarliest);
    EXPECT_EQ(65535.0f, p->m_GetBallSearch.m_fEarliestFrame);
}

TEST_F(GetBallCommandTest, AComputerChaserFarTooEarlyForACrossStopsAndWaitsButTheKickerDoesNot)
{
    for (bool kicker : {false, true}) {
        // The cross comes down at x = 40,000 after 19 frames; he needs 3.
        Path(M3DXVector3(0, 0, 0), M3DXVector3(40000, 0, 0), 20, FOOTBALL_STATE_CROSS,
             [](int i) { return 400 * i * (19 - i); });
        Place(t0, 6, 40000, 1000);
        Face(p, 12);
        // The only difference between the two passes of the loop is who kicked last; position,
        // ball and step are the same, so the different end states come from that alone.
        share->m_pLastKicker = kicker ? p : t0->GetPlayer(2);
        CPlayerCmd_GetBall& cmd = p->m_CmdGetBall;
        p->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
        // Skips planning and places him in the middle of a run to the landing point, 1,000 away.
        // These writes must follow SetCommand, which sets the step itself.
        cmd.m_nStep = CPlayerCmd_GetBall::STEP_RUN_AERIAL;
        cmd.m_vGoDest = M3DXVector3(40000, 0, 0);
        _State_Param_RunTo run;
        run.m_vDest = cmd.m_vGoDest;
        p->SetState(PLAYER_STATE_RUNTO, &run);
        // 0xC000 is direction 12, the way he faces: he looks along -x, where the ball is coming
        // from.
        p->m_Move.m_nBallAngle = 0xC000;
        p->UpdateCommand();
        if (kicker)
            EXPECT_EQ(PLAYER_STATE_RUNTO, p->m_Move.m_nState);
        else
            EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState);
        EXPECT_FALSE(cmd.IsComplete());
    }
}

TEST_F(GetBallCommandTest, PlanningWithAPlayerWithoutSpeedsDoesNotDivideByZero)
{
    Ground(M3DXVector3(0, 0, 0), M3DXVector3(40000, 0, 0), 30);
    Place(t0, 6, 20000, 3000);
    // With all three speeds zero, any time worked out as distance over speed would divide by zero.
    p->m_Move.m_nSpeedWalk = p->m_Move.m_nSpeedRun = p->m_Move.m_nSpeedFast = 0;
    p->SetState(PLAYER_STATE_WAIT, nullptr);
    p->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
    p->UpdateCommand();
    // The first update plans; the second runs the command once more with the outcome of that plan.
    p->UpdateCommand();
    EXPECT_EQ(CPlayerCmd_GetBall::TRACK_GROUND, p->m_CmdGetBall.m_BallTrack.m_nType);
}

TEST_F(GetBallCommandTest, AHumanDefenderFarFromAnOpponentsPassTakesOverThePad)
{
    CInputManager im(nullptr);
    im.InitializeInput(1);
    ASSERT_NE(nullptr, im.GetInput(0));
    im.m_nHumanCount[0] = 1;
    t0->m_pInputManager = &im;
    device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_SIDE;
    t0->m_sTeamState = -1;
    t1->m_sTeamState = 1;
    CPlayer* other = t0->GetPlayer(9);
    // The only pad starts with a team-mate, so taking it over must both give it to p and remove it
    // from this player.
    other->SetInputHandle(im.GetInput(0));
    // An opponents' pass whose receiver is 1,000 from the ball.
    Ground(M3DXVector3(0, 0, 0), M3DXVector3(30000, 0, 0), 30);
    CPlayer* receiver = t1->GetPlayer(3);
    // The receiver is nearer to the ball than p in both halves of the test, so only p's own
    // distance changes between them.
    receiver->m_Move.m_nBallDist = 1000;
    share->m_pBallReceiver[1] = receiver;
    Place(t0, 6, 0, 5000);
    p->m_Move.m_nBallDist = 5000;
    p->SetState(PLAYER_STATE_WAIT, nullptr);
    p->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
    p->UpdateCommand();
    EXPECT_EQ(im.GetInput(0), p->m_pInput);
    EXPECT_EQ(nullptr, other->m_pInput);
    EXPECT_EQ(PLAYER_COMMAND_INPUTHANDLE, p->m_Move.m_nCommand);
    // 4,096 from the ball he keeps running GetBall himself.
    p->SetInputHandle(nullptr);
    // The first half moved the pad to p, so it is handed back before the second try. p's position
    // stays 5,000 from the ball and only the stored distance changes: 5,000 takes the pad over,
    // exactly 4,096 does not.
    other->SetInputHandle(im.GetInput(0));
    p->m_Move.m_nBallDist = 4096;
    p->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
    p->UpdateCommand();
    EXPECT_EQ(PLAYER_COMMAND_GETBALL, p->m_Move.m_nCommand);
    EXPECT_EQ(nullptr, p->m_pInput);
    // im is local to this test, so the team's pointer to it is cleared before im is destroyed.
    t0->m_pInputManager = nullptr;
}

}  // namespace

TEST_F(GetBallCommandTest, OnTheBallsLineHeWaitsForTheBallWithoutEndingTheCommand)
{
    // A ground pass along -x comes straight at him (a line too short to run
    // up it); he stands on its line facing it, his run there finished.
    Ground(M3DXVector3(20000, 0, 0), M3DXVector3(-10000, 0, 0), 30);
    Place(t0, 6, 0, 0);
    Face(p, 4);
    p->m_Move.m_nBallDir = 4;
    p->m_Move.m_nBallDist = 20000;
    _State_Param_RunTo run;
    run.m_vDest = p->m_Move.m_vPos;
    p->SetState(PLAYER_STATE_RUNTO, &run);  // there already: complete at once
    p->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
    CPlayerCmd_GetBall& cmd = p->m_CmdGetBall;
    // Planning is skipped, so the track it would have filled is read from the ball here, before
    // the step is set to standing on the line.
    cmd.GetBallTrack(&cmd.m_BallTrack);
    cmd.m_vGoDest = p->m_Move.m_vPos;
    cmd.m_nStep = CPlayerCmd_GetBall::STEP_ON_BALL_LINE;
    // The ball stays at frame 0, 20,000 away, so every round sees the same approaching ball and
    // none has a reason to leave the step.
    for (int frame = 0; frame < 6; ++frame) {
        p->UpdateCommand();
        ASSERT_FALSE(cmd.IsComplete()) << frame;
        EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState) << frame;
        EXPECT_EQ(CPlayerCmd_GetBall::STEP_ON_BALL_LINE, cmd.m_nStep) << frame;
    }
    // One Wait for the whole stand, not a new one every frame.
    EXPECT_EQ(PLAYER_STATE_RUNTO, p->m_Move.m_nPrevState);
    // Once somebody holds the ball the command ends.
    share->m_pBallOwner = p;
    // The owner is p himself, so holding the ball also ends his own command, and it ends in an
    // update, not only at the start.
    p->UpdateCommand();
    EXPECT_TRUE(cmd.IsComplete());
}
