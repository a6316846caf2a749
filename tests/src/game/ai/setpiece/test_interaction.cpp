// The coach interaction: the chief's approach (walk or run, its expected
// length, one gesture, the stop), the way the scene moves on by the foul
// grade, the visit to the user's coach, and the coach instructions.
#include <vector>

#include <gtest/gtest.h>

#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/officials/RefereePoolInteraction.h"
#include "src/game/ai/setpiece/PlacementInteraction.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/Coach.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

// Every scene here starts from one foul: side 1's slot 6 stands punished at the origin and side 0
// has the restart. A test places the chief, picks the placement state in share, initialises the
// pools or the referee pool and then steps frames. Results are read from share, the match info and
// the globals g_nCurRefereeFrame and g_nRefereeWalkFrame, so a test that runs several cases must
// set the state and stage the pools again for each.
class InteractionTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        host.SetFrameTime(33);
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                p->SetPosition(M3DXVector3(-30000 + 5000 * s, 0, t == t0 ? 10000 : -10000));
            }
        // Side 1's player 6 fouled; side 0 gets the restart.
        t1->m_iCardPlayer = 6;
        punished = P(1, 6);
        // With the punished player at the origin, the chief's z alone is his distance in the tests
        // below.
        punished->SetPosition(M3DXVector3(0, 0, 0));
        share->m_pAwardedTeam = t0;
        share->m_eMatchState = MATCH_STATE_INTERACTION;
        share->m_ePlacementState = PLACEMENT_STATE_WAITING;
        chief = tm->GetReferee(REFEREE_TYPE_CHIEF);
        referees = static_cast<CRefereePoolInteraction*>(tm->GetRefereePool(REFEREE_POOL_INTERACTION));
        info = device->GetMatchInfo();
        info->m_nLastFoulCard = 0;
        info->m_bCoachProtestFlag = 0;
        info->m_nRefereeOutrage = 0;
    }
    CPlacementInteraction* Pool(CTeam* t) { return static_cast<CPlacementInteraction*>(t->GetPool(AI_POOL_INTERACTION)); }
    // Both teams' pools staged as the team does at placement state 2.
    void StagePools()
    {
        for (CTeam* t : {t0, t1}) {
            // The card player is assigned before InitializeAction(), so the pool has him when it
            // sets up the scene.
            t->AssignCardPlayer();
            Pool(t)->InitializeAction();
        }
    }
    // One frame updates both pools, side 0 first, so the counts asserted below are match frames
    // and not single pool updates.
    void Frame()
    {
        Pool(t0)->Update();
        Pool(t1)->Update();
    }

    CPlayer* punished = nullptr;
    CReferee* chief = nullptr;
    CRefereePoolInteraction* referees = nullptr;
    _NewMatchInfo* info = nullptr;
};

// With q = d / h in whole numbers, the result is q + 35 * (q / 90 + 1). A distance of 705 * 200 at
// 705 gives q = 200, two full nineties and so three pauses: 200 + 105 = 305. A step of 0 counts as
// 1, which gives 1000 + 35 * 12.
TEST_F(InteractionTest, TheApproachFrameCountIsQPlus35ForEvery90FramesStarted)
{
    const struct {
        int d, h, frames;
    } cases[] = {
        {0, 412, 35},        {412 * 89, 412, 89 + 35},  {412 * 90, 412, 90 + 70},
        {705 * 200, 705, 200 + 105}, {411, 412, 35}, {1000, 0, 1000 + 35 * 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.frames, CRefereePoolInteraction::ApproachFrames(c.d, c.h)) << c.d << "/" << c.h;
}

// The switch lies just above 86016. At that distance the walk takes 86016 / 412 = 208 steps plus 3
// * 35, or 313 frames; one unit further the run takes 122 steps plus 2 * 35, or 192.
TEST_F(InteractionTest, AFarPlayerIsApproachedAtARunANearOneAtAWalk)
{
    const struct {
        int distance;
        int kind;
        int speed;
    } cases[] = {{86016, 1, 412}, {86017, 2, 705}, {20000, 1, 412}};
    for (const auto& c : cases) {
        chief->m_Motion.m_vPos = M3DXVector3(0, 0, c.distance);
        referees->InitializeAction();
        EXPECT_EQ(REFEREE_COMMAND_EMOTION, chief->m_nCurCommand);
        EXPECT_EQ(c.kind, chief->m_CmdEmotion.m_nKind) << c.distance;
        EXPECT_EQ(c.kind == 2, referees->m_bApproachRun != 0);
        EXPECT_EQ(0, g_nCurRefereeFrame);
        EXPECT_EQ(CRefereePoolInteraction::ApproachFrames(c.distance, c.speed), g_nRefereeWalkFrame);
        // Both face each other; the punished player is at rest.
        EXPECT_EQ(0, chief->m_Motion.m_nAngle);  // toward -z
        // Angles are 16-bit, so 32768 is half a turn from the chief's 0: the player looks toward
        // +z, where the chief comes from.
        EXPECT_EQ(32768, punished->m_Move.m_nAngle);
        EXPECT_EQ(PLAYER_STATE_WAIT, punished->m_Move.m_nState);
        EXPECT_EQ(M3DXVector3(0, 0, 0), chief->m_Motion.m_vDest);
    }
}

TEST_F(InteractionTest, TheChiefGesturesOnceWithin10000AndStopsWithin5000)
{
    chief->m_Motion.m_vPos = M3DXVector3(0, 0, 20000);
    referees->InitializeAction();
    std::vector<int> gestures;
    // The values straddle the limit: 10001 must not trigger the gesture, 10000 must, and the
    // nearer ones must not repeat it.
    for (int z : {15000, 10001, 10000, 9000, 7000, 5001}) {
        chief->m_Motion.m_vPos.z = z;
        referees->UpdateRefereePosition();
        const int b = chief->GetBehavior();
        if (b == 28 || b == 29)
            gestures.push_back(z);
        // Without this reset the gesture would still be read at the next distance and counted
        // twice.
        chief->SetBehavior(4);  // walking on between the checks
    }
    EXPECT_EQ((std::vector<int>{10000}), gestures);
    EXPECT_EQ(6, g_nCurRefereeFrame);
    // A velocity other than zero, so that the check below shows the stop clearing it.
    chief->m_Motion.m_vVelocity = M3DXVector3(0, 0, -400);
    chief->m_Motion.m_vPos.z = 5000;
    referees->UpdateRefereePosition();
    EXPECT_EQ(0, chief->GetBehavior());
    EXPECT_EQ(M3DXVector3(), chief->m_Motion.m_vVelocity);
    EXPECT_EQ(0, chief->m_Motion.m_nTargetSpeed);
}

TEST_F(InteractionTest, WithoutABookingTheSceneEndsAfterTheApproach)
{
    chief->m_Motion.m_vPos = M3DXVector3(0, 0, 20000);  // a short approach: the 91-frame floor counts
    referees->InitializeAction();
    // The walk is 20000 / 412 = 48 steps plus 35, or 83 frames, so the floor and not the approach
    // decides the length.
    ASSERT_LT(g_nRefereeWalkFrame, 91);
    const struct {
        int grade;
        int after;
    } cases[] = {{0, PLACEMENT_STATE_REPLAY}, {1, PLACEMENT_STATE_REPLAY}, {2, PLACEMENT_STATE_INTERACTION_WAIT_TOUCH}};
    for (const auto& c : cases) {
        info->m_nLastFoulCard = c.grade;
        // The case before has moved the state on, and the loop below would not run without this.
        share->m_ePlacementState = PLACEMENT_STATE_WAITING;
        StagePools();
        int frames = 0;
        // The limit of 500 ends the loop if the state never changes; the count check then fails
        // instead of the test hanging.
        while (share->m_ePlacementState == PLACEMENT_STATE_WAITING && frames < 500) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(c.after, share->m_ePlacementState) << c.grade;
        // The scene leaves on the first frame past the floor, 91 + 1.
        EXPECT_EQ(92, frames) << c.grade;
    }
}

// Both conditions are needed: a rebuke at 98 or an outrage of 99 without a rebuke goes straight to
// the replay. The wait lasts 121 frames in each case, so only the state after it differs.
TEST_F(InteractionTest, TheChiefVisitsTheCoachOnlyWhenRebukedAtFullOutrage)
{
    const struct {
        int rebuke, outrage, after;
    } cases[] = {{1, 99, PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH}, {1, 98, PLACEMENT_STATE_REPLAY},
                 {0, 99, PLACEMENT_STATE_REPLAY}};
    for (const auto& c : cases) {
        info->m_bCoachProtestFlag = (uint8_t)c.rebuke;
        info->m_nRefereeOutrage = (uint8_t)c.outrage;
        share->m_ePlacementState = PLACEMENT_STATE_INTERACTION_WAIT_TOUCH;
        StagePools();
        int frames = 0;
        while (share->m_ePlacementState == PLACEMENT_STATE_INTERACTION_WAIT_TOUCH && frames < 500) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(c.after, share->m_ePlacementState) << c.rebuke << " " << c.outrage;
        EXPECT_EQ(121, frames);
    }
    // With the coach: 180 frames, then the rebuke is over.
    info->m_bCoachProtestFlag = 1;
    info->m_nRefereeOutrage = 99;
    share->m_ePlacementState = PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH;
    StagePools();
    int frames = 0;
    while (share->m_ePlacementState == PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH && frames < 500) {
        Frame();
        ++frames;
    }
    // The change comes on the frame after the 180 have passed.
    EXPECT_EQ(181, frames);
    EXPECT_EQ(PLACEMENT_STATE_REPLAY, share->m_ePlacementState);
    EXPECT_EQ(0, info->m_bCoachProtestFlag);
}

TEST_F(InteractionTest, AtTheCoachTheChiefStandsBesideHim)
{
    CTeam* user = tm->GetTeam(CTRL_TEAM_GAMEPLAY());
    ASSERT_NE(nullptr, user->m_pCoach);
    user->m_pCoach->SetPosition(M3DXVector3(-20000, 0, 90000));
    share->m_ePlacementState = PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH;
    referees->InitializeAction();
    EXPECT_EQ(M3DXVector3(-500, 0, 100000), chief->m_Motion.m_vPos);
    EXPECT_EQ(2, user->m_pCoach->m_nPendingCommand);
    // These are 119 updates, during which the chief stays in behaviour 0; the 120th, below, starts
    // behaviour 27.
    for (int i = 1; i < 120; ++i)
        referees->Update();
    EXPECT_EQ(0, chief->GetBehavior());
    referees->Update();
    EXPECT_EQ(27, chief->GetBehavior());
}

TEST_F(InteractionTest, CoachInstructionsMapToCoachCommands)
{
    // Instructions 0 to 5 have a command each; values outside that range, such as 6 and 255, give
    // 0.
    const int expected[] = {1, 2, 5, 8, 13, 18, 0, 0};
    const int instructions[] = {0, 1, 2, 3, 4, 5, 6, 255};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], CPlacementInteraction::CoachCommandOf(instructions[i])) << instructions[i];
    CTeam* user = tm->GetTeam(CTRL_TEAM_GAMEPLAY());
    // Cleared first, so the 8 below can only come from SetCoachCommand(), which turns instruction
    // 3 into it by the table above.
    user->m_pCoach->m_nPendingCommand = 0;
    tm->m_ucCoachInstruction = 3;
    Pool(t1)->SetCoachCommand();
    EXPECT_EQ(8, user->m_pCoach->m_nPendingCommand);
}

TEST_F(InteractionTest, TheTeamsPlayersLeaveTheirJobsButTheKeeperAndThePunishedPlayer)
{
    // Everybody gets a formation job first, so a null pool afterwards means that
    // InitializeAction() released the player.
    t1->AssignAllPlayerToPool(AI_POOL_FORMATION, 1, 0);
    chief->m_Motion.m_vPos = M3DXVector3(0, 0, 20000);
    t1->AssignCardPlayer();
    Pool(t1)->InitializeAction();
    EXPECT_NE(nullptr, P(1, 0)->m_Move.m_pPool);
    EXPECT_EQ(Pool(t1), punished->m_Move.m_pPool);
    for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
        if (s != 6) {
            EXPECT_EQ(nullptr, P(1, s)->m_Move.m_pPool) << s;
        }
    }
    // The punished player faces the chief.
    EXPECT_EQ(32768, punished->m_Move.m_nAngle);
}

}  // namespace
