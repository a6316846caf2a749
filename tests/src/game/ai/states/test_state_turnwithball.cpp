// Turning with the ball: the technique factor, the pushes of the turn
// clips, the contact at the key frame, and what the turn does without it.
#include <gtest/gtest.h>

#include "../../scene/AnimTestSource.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

// The library's clip length, (20 + 2) x 2 / 3 rounded down; it bounds the elapsed frame of a turn,
// and one less is the end frame of a chained clip.
constexpr int kClipFrames = 14;

// Puts one available field player at the origin facing +x (direction 4) in open play, with clips
// from a recording source. The tests either start the turn through SetState with a Record, or fill
// the state's fields by hand and call a single method of it.
class TurnWithBallTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        // The host is registered by address and lives in the fixture, so TearDown has to take it
        // back before the fixture is destroyed.
        SetMatchHost(&host);
        TeamMatchTest::SetUp();
        share->m_eMatchState = MATCH_STATE_NORMAL;
        lib.Initialize(&clips);
        p = t0->GetPlayer(6);
        p->SetAvailable(1);
        p->SetAnimationLibrary(&lib);
        // The player reads this array through the pointer, so a test changes a rating by writing
        // the entry, even after SetUp; entry 3 is the technique and entry 11 sets the push length.
        p->m_pAbility = ability;
        // The five speeds all differ, so a speed found in a result shows which of them was used:
        // 100 after the chained clip, 320 as the cap on a velocity.
        p->m_Move.m_nSpeedWalk = 100;
        p->m_Move.m_nSpeedRunLow = 150;
        p->m_Move.m_nSpeedRun = 250;
        p->m_Move.m_nSpeedFast = 320;
        p->m_Move.m_nSpeedFastBall = 300;
        p->SetPosition(M3DXVector3(0, 0, 0));
        p->m_Move.m_nDir = 4;
        // One direction is 4096 angle units, so the sixteen directions fill the 16-bit angle
        // exactly and 4 << 12 is 16384. Direction and angle are set together so that they agree.
        p->m_Move.m_nAngle = 4 << 12;
    }
    void TearDown() override { SetMatchHost(nullptr); }

    // A record for behaviour b toward dir with contact frame key.
    _State_Param_TurnOnWithBall Record(int b, int dir, int key)
    {
        _State_Param_TurnOnWithBall rec;
        rec.m_nBehavior = b;
        rec.m_nDir = dir;
        rec.m_nDegree = dir << 12;
        rec.m_KeyFrame.m_nBehavior = b;
        rec.m_KeyFrame.m_nKeyFrame = (int16_t)key;
        // Contact distance 600 and heights 0 to 600 mean that a ball lying on the ground 600 ahead
        // is exactly at the contact point.
        rec.m_KeyFrame.m_nContactDist = 600;
        rec.m_nContactLow = 0;
        rec.m_nContactHigh = 600;
        return rec;
    }
    // Where the last kick sends the ball.
    M3DXVector3 KickTarget() const { return M3DXVector3(ball.m_KickArgs[0], 0, ball.m_KickArgs[1]); }

    CHeadlessMatchHost host{33};
    // Declared before the library that is initialised with it: members are destroyed in reverse
    // order, so the library goes first and never outlives its source.
    RecordingClipSource clips;
    CPlayerAnimationLibrary lib;
    uint8_t ability[23] = {};
    CPlayer* p = nullptr;
};

// For technique 80 the factor is 1 + (20 / 35 x 30) / 100 = 1.1714. Ratings below 65 count as 65,
// so the factor stays between 1.0 and 1.3 over the rows.
TEST_F(TurnWithBallTest, TechniqueFactor)
{
    // (100 + (100 - t) / (100 - 65) x 30) / 100 with t raised to 65.
    const struct {
        int technique;
        float factor;
    } cases[] = {{0, 1.3f}, {60, 1.3f}, {65, 1.3f}, {80, 1.1714286f}, {99, 1.0085714f}, {100, 1.0f}};
    for (const auto& c : cases) {
        ability[3] = (uint8_t)c.technique;
        EXPECT_NEAR(c.factor, getTechniqueFactor(p), 1e-5f) << c.technique;
    }
    // Without a player the result is the weakest technique's factor, 1.3.
    EXPECT_NEAR(1.3f, getTechniqueFactor(nullptr), 1e-6f);
}

// PushBall is called directly, without SetState or a clip. For behaviour 37 the length is (9775 -
// 35 x a) x 76 / 100: a = 60 gives 7675 x 76 / 100 = 5833, and rating 80 gives a = 70 and 5567.
// Rating 40 is raised to 60 and gives 5833 again.
TEST_F(TurnWithBallTest, ThePushesOfTheTurnClips)
{
    // Ball 1,000 ahead (+x); pushes along +x, from the ball or from the player.
    const int pct45 = VarsManager::getVar(252);
    const int pct45fast = VarsManager::getVar(254);
    const int pctHigh = VarsManager::getVar(276);
    const int pct180 = VarsManager::getVar(265);
    // The literal 5833 in the rows and in the key-frame test holds only for 76 percent, so a
    // changed variable stops the test here instead of showing up as wrong distances.
    ASSERT_EQ(76, pct45);
    const struct {
        int behavior, ability11, technique, startSpeed, expect;
    } cases[] = {
        {37, 60, 99, 0, 1000 + 5833},                                          // 45 degrees, from the ball
        {37, 40, 99, 0, 1000 + 5833},                                          // a is at least 60
        {37, 80, 99, 0, 1000 + (9775 - 35 * 70) * pct45 / 100},                // a = 60 + 20 x 50 / 100
        {39, 60, 99, 0, 1000 + (int)((22000 - 6000) * 0.91f) * pct45fast / 100},  // below the fast-with-ball speed
        {39, 60, 99, 300, 1000 + (22000 - 6000) * pct45fast / 100},            // at it: the full length
        {67, 60, 65, 0, (int)(4500 * 1.3f) * pctHigh / 100},                  // from the player, technique 1.3
        {55, 60, 99, 0, (4000 - 1800) * pct180 / 100},
        {204, 60, 99, 0, 5000},                                                // no percentage
        {150, 60, 99, 0, 6000},                                                // any other behaviour
    };
    for (const auto& c : cases) {
        ability[11] = (uint8_t)c.ability11;
        ability[3] = (uint8_t)c.technique;
        // The row before left the ball kicked, so it is reset and laid 1,000 ahead again, the
        // point from which the "from the ball" rows are measured.
        ball.ResetStatus();
        ball.PutDownFootball(1000, 0);
        share->m_pBallOwner = p;
        CPlayerState_TurnOnWithBall& s = p->m_StateTurnOnWithBall;
        s.m_nBehavior = c.behavior;
        s.m_nDir = 4;
        // Behaviour 39 compares this with the fast-with-ball speed of 300: at 0 the 16,000 is cut
        // to 0.91 of itself, at 300 it stays whole.
        s.m_nStartSpeed = c.startSpeed;
        s.m_bStopAtContact = 0;
        // The same state object serves every row, so without this the flag from the last push
        // would satisfy the check below.
        s.m_bKicked = 0;
        s.PushBall();
        EXPECT_EQ(1, s.m_bKicked) << c.behavior;
        EXPECT_EQ(FOOTBALL_STATE_REFLECT, ball.GetBallState()) << c.behavior;
        EXPECT_EQ(M3DXVector3(c.expect, 0, 0), KickTarget()) << c.behavior << " a11 " << c.ability11;
    }
}

// The capture alone has to stop the push: the behaviour, direction and cleared flag are those of a
// push that works in the test above.
TEST_F(TurnWithBallTest, ABallHeldByAnyoneIsNotPushed)
{
    ball.PutDownFootball(1000, 0);
    ball.SetCapture(t1->GetPlayer(0));
    CPlayerState_TurnOnWithBall& s = p->m_StateTurnOnWithBall;
    s.m_nBehavior = 37;
    s.m_nDir = 4;
    s.m_bKicked = 0;
    s.PushBall();
    EXPECT_EQ(0, s.m_bKicked);
    EXPECT_EQ(FOOTBALL_STATE_NONE, ball.GetBallState());
    ball.ReleaseCapture();
}

TEST_F(TurnWithBallTest, TheBallIsTakenAndPushedAtTheKeyFrame)
{
    ability[11] = 60;
    ability[3] = 99;
    ball.PutDownFootball(600, 0);  // at the contact point, 600 ahead
    // With no owner at the start, the owner checked at the end can only come from the contact
    // during the turn.
    share->m_pBallOwner = nullptr;
    _State_Param_TurnOnWithBall rec = Record(37, 4, 4);
    p->SetState(PLAYER_STATE_TURNONWITHBALL, &rec);
    ASSERT_EQ(&p->m_StateTurnOnWithBall, p->m_pCurState);
    EXPECT_EQ(37, p->GetBehavior());
    int kickedAt = -1;
    for (int f = 0; f < 40 && p->m_pCurState == &p->m_StateTurnOnWithBall; ++f) {
        p->UpdateState();
        // Only the first update that shows the kick is recorded, as clip time in milliseconds; -1
        // stays if no kick happens.
        if (kickedAt < 0 && p->m_StateTurnOnWithBall.m_bKicked)
            kickedAt = p->m_StateTurnOnWithBall.m_nElapsedMs;
    }
    // The contact falls in the key frame's window around 4 x 50 ms.
    ASSERT_GE(kickedAt, 0);
    // With 33 ms logic frames the accepted range is 167 to 266 ms, since the contact can only fall
    // on an update and not exactly at 200.
    EXPECT_GE(kickedAt, 200 - 33);
    EXPECT_LE(kickedAt, 200 + 2 * 33);
    EXPECT_EQ(p, share->m_pBallOwner);
    EXPECT_EQ(M3DXVector3(600 + 5833, 0, 0), KickTarget());
    // At the end of the clip the turn hands over to Wait (nothing to resume).
    EXPECT_TRUE(p->m_StateTurnOnWithBall.IsComplete());
    EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState);
    EXPECT_TRUE(p->IsTurnFinished());
}

TEST_F(TurnWithBallTest, NoBallIsTakenFromAnotherHolder)
{
    ball.PutDownFootball(600, 0);
    CPlayer* mate = t0->GetPlayer(7);
    mate->m_Move.m_vPos = M3DXVector3(900, 0, 0);
    // The ball lies at the contact point, so reach cannot be what prevents the contact; the mate's
    // ownership is, and here the ball is owned, not captured.
    share->m_pBallOwner = mate;
    _State_Param_TurnOnWithBall rec = Record(2, 4, 3);
    p->SetState(PLAYER_STATE_TURNONWITHBALL, &rec);
    for (int f = 0; f < 40 && p->m_pCurState == &p->m_StateTurnOnWithBall && !p->m_StateTurnOnWithBall.IsComplete();
         ++f)
        p->UpdateState();
    EXPECT_EQ(mate, share->m_pBallOwner);
    EXPECT_EQ(FOOTBALL_STATE_NONE, ball.GetBallState());
    // A running clip that cannot take the ball gives up.
    EXPECT_TRUE(p->m_StateTurnOnWithBall.IsComplete());
}

TEST_F(TurnWithBallTest, AClipWithoutAContactFrameMovesTheBallAtOnceAndEndsAfterAFrame)
{
    ball.PutDownFootball(500, 0);
    share->m_pBallOwner = p;
    _State_Param_TurnOnWithBall rec = Record(150, 4, 0);
    rec.m_vContact = M3DXVector3(400, 0, 0);
    rec.m_KeyFrame.m_nReach = 300;
    p->SetState(PLAYER_STATE_TURNONWITHBALL, &rec);
    // Checked before any update: starting the turn already moves the ball from 500 to 800.
    EXPECT_EQ(M3DXVector3(800, 0, 0), ball.GetPosition());
    EXPECT_EQ(1, p->m_StateTurnOnWithBall.m_nEndFrame);
    EXPECT_EQ(M3DXVector3(320, 0, 0), p->m_Move.m_vVelocity);  // the displacement, capped at the fast speed
    int frames = 0;
    // The loop watches the current state, so a count of 1 means the very first update completed
    // the turn and left the state.
    while (p->m_pCurState == &p->m_StateTurnOnWithBall && frames < 10) {
        p->UpdateState();
        ++frames;
    }
    EXPECT_EQ(1, frames);
    EXPECT_TRUE(p->m_StateTurnOnWithBall.IsComplete());
}

TEST_F(TurnWithBallTest, AStartingTurnRestartsTheDefencesHoldAndTurnTimers)
{
    ball.PutDownFootball(30000, 2000);
    share->m_pBallOwner = p;
    // Three different non-zero values show which timers are cleared; the forward timer has to keep
    // its 6. The ball is far out of reach, so the reset comes from starting the turn and not from
    // a contact.
    share->m_fAssignTimer[CTeam::kPressHoldTimer] = 5.0f;
    share->m_fAssignTimer[CTeam::kPressForwardTimer] = 6.0f;
    share->m_fAssignTimer[CTeam::kPressTurnTimer] = 7.0f;
    _State_Param_TurnOnWithBall rec = Record(43, 8, 3);
    p->SetState(PLAYER_STATE_TURNONWITHBALL, &rec);
    EXPECT_EQ(0.0f, share->m_fAssignTimer[CTeam::kPressHoldTimer]);
    EXPECT_EQ(6.0f, share->m_fAssignTimer[CTeam::kPressForwardTimer]);
    EXPECT_EQ(0.0f, share->m_fAssignTimer[CTeam::kPressTurnTimer]);
}

TEST_F(TurnWithBallTest, AHumanSidesTurnIsNotedForTheOpponentsDelays)
{
    ball.PutDownFootball(30000, 2000);
    share->m_pBallOwner = p;
    // The starting values differ from those a noted turn writes (1, 0 and 0.0), so both leaving
    // the record alone and writing it can be seen.
    share->m_nOwnerDirDelayState = 0;
    share->m_nOwnerAccDelayState = 2;
    share->m_fOwnerDirDelayTimer = 9.0f;
    // A computer side's turn leaves the record alone.
    _State_Param_TurnOnWithBall rec = Record(43, 8, 3);
    p->SetState(PLAYER_STATE_TURNONWITHBALL, &rec);
    EXPECT_EQ(0, share->m_nOwnerDirDelayState);
    EXPECT_EQ(2, share->m_nOwnerAccDelayState);
    // With a pad on his side it is written.
    CInput pad(nullptr, 0, 0, 0);
    // The pad goes to a team-mate, not to the turning player: a human anywhere on the side is
    // enough.
    t0->GetPlayer(9)->m_pInput = &pad;
    p->m_Move.m_nDir = 4;
    p->m_Move.m_nAngle = 4 << 12;
    p->SetState(PLAYER_STATE_TURNONWITHBALL, &rec);
    EXPECT_EQ(1, share->m_nOwnerDirDelayState);
    EXPECT_EQ(0, share->m_nOwnerAccDelayState);
    // Direction 8 less the facing 4, which is why the facing is set back to 4 before each start.
    EXPECT_EQ(4, share->m_nOwnerLastTurn);
    EXPECT_EQ(0.0f, share->m_fOwnerDirDelayTimer);
    EXPECT_EQ(M3DXVector3(30000, 0, 2000), share->m_vPredictedBall[0]);
    EXPECT_EQ(M3DXVector3(30000, 0, 2000), share->m_vTurnBallDest);
    // Faster than the run speed: kind 2.
    p->m_Move.m_fSpeed = 300.0f;
    p->m_Move.m_nDir = 4;
    p->SetState(PLAYER_STATE_TURNONWITHBALL, &rec);
    EXPECT_EQ(2, share->m_nOwnerDirDelayState);
    // The pad is a local object, so the player's pointer to it is cleared before it goes out of
    // scope.
    t0->GetPlayer(9)->m_pInput = nullptr;
}

TEST_F(TurnWithBallTest, KeyFrameValuesOutsideTheClipAreKeptWithinIt)
{
    // Frame numbers from the key-frame table: negative, beyond the clip,
    // a lead longer than the clip; the turn still ends in bounded time.
    const struct {
        int behavior, key, last, lead, second;
    } cases[] = {
        {37, -5, 0, 0, 0}, {43, 3, -7, 0, 0}, {44, 127, 127, 255, 127}, {207, 0, 0, 200, -3},
        {71, 90, 0, 30, 0}, {65, 2, 0, 0, -1},
    };
    for (const auto& c : cases) {
        ball.ResetStatus();
        ball.PutDownFootball(600, 0);
        share->m_pBallOwner = p;
        p->m_Move.m_nDir = 4;
        p->m_Move.m_nAngle = 4 << 12;
        _State_Param_TurnOnWithBall rec = Record(c.behavior, 6, c.key);
        rec.m_KeyFrame.m_nLastFrame = (int16_t)c.last;
        rec.m_KeyFrame.m_nLeadFrames = (uint8_t)c.lead;
        rec.m_KeyFrame.m_nSecondFrame = (int16_t)c.second;
        rec.m_vContact = M3DXVector3(900, 0, 300);
        p->SetState(PLAYER_STATE_TURNONWITHBALL, &rec);
        CPlayerState_TurnOnWithBall& s = p->m_StateTurnOnWithBall;
        EXPECT_GE(s.m_nEndFrame, 1) << c.behavior;
        // Read straight after SetState, so it limits the frame a turn starts on: leads of 255 and
        // 200 must not start it beyond the 14 frames of the clip.
        EXPECT_LE(s.m_nElapsedFrames, kClipFrames) << c.behavior;
        int frames = 0;
        // The limit of 300 turns a turn that never ends into a failed check instead of a hanging
        // test.
        while (p->m_pCurState == &p->m_StateTurnOnWithBall && !s.IsComplete() && frames < 300) {
            p->UpdateState();
            ++frames;
        }
        EXPECT_LT(frames, 300) << c.behavior;
    }
}

// From 1 to 15 the short way is two directions down, through 0. Halfway is 4096 - 4096 = 0, and
// the end is 4096 - 8192, which wraps to 61440 = 15 x 4096. The long way would give 8 x 4096 at
// the half.
TEST_F(TurnWithBallTest, TheReportedAngleTurnsTheShortWayRound)
{
    CPlayerState_TurnOnWithBall& s = p->m_StateTurnOnWithBall;
    s.m_nStartDir = 1;
    s.m_nDir = 15;
    s.m_nEndFrame = 2;
    s.m_nElapsedFrames = 1;
    EXPECT_EQ(0, s.GetCurrentDegree());
    EXPECT_EQ(0, s.GetCurrentDir());
    s.m_nElapsedFrames = 2;
    EXPECT_EQ(15 * 4096, s.GetCurrentDegree());
    s.m_nEndFrame = 0;  // no frames counts as one
    s.m_nElapsedFrames = 1;
    EXPECT_EQ(15 * 4096, s.GetCurrentDegree());
}

TEST_F(TurnWithBallTest, ANinetyDegreeTurnChainsItsFollowOnClip)
{
    ball.PutDownFootball(30000, 0);  // out of reach: no contact
    share->m_pBallOwner = p;
    _State_Param_TurnOnWithBall rec = Record(43, 8, 3);
    // The last frame of the record ends the first clip at 6, well before the clip's own 14 frames;
    // the follow-on clip instead runs to 13.
    rec.m_KeyFrame.m_nLastFrame = 6;
    p->SetState(PLAYER_STATE_TURNONWITHBALL, &rec);
    EXPECT_EQ(6, p->m_StateTurnOnWithBall.m_nEndFrame);
    int frames = 0;
    // The loop watches the behaviour because the follow-on clip plays within the same state: the
    // state pointer does not change and the turn is not yet complete.
    while (p->GetBehavior() == 43 && frames < 40) {
        p->UpdateState();
        ++frames;
    }
    EXPECT_EQ(47, p->GetBehavior());
    EXPECT_EQ(&p->m_StateTurnOnWithBall, p->m_pCurState);
    EXPECT_FALSE(p->m_StateTurnOnWithBall.IsComplete());
    EXPECT_EQ(kClipFrames - 1, p->m_StateTurnOnWithBall.m_nEndFrame);
    // The follow-on clip goes on at the walk speed from SetUp.
    EXPECT_EQ(100, p->m_Move.m_nSpeed);
}

}  // namespace
