// The referee's decision after a stoppage: each official's signal, the wait
// of each kind of decision, the free-kick and offside cameras, the offside
// commentary, the chief's gesture for a penalty or card, the coach
// instruction's time-out, and where the decision moves the match.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "src/game/ai/Device.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/officials/RefereePoolDecision.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/KXCamera.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

// Fixture for driving the decision pool by hand. Stop records a pending restart and enters the
// decision state, which selects the pool, sets its wait and gives the officials their commands.
// The tests then call the pool's Update themselves, so time passes only in 33 ms steps, and
// officials and coach stand still unless a test advances them. A test that stops play more than
// once first puts the match state back to normal.
class DecisionTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        // The update counts expected below all follow from this step; another frame time would
        // change every one of them.
        host.SetFrameTime(33);
        camera.ResetCameraModeStack();
        // Both managers get a plain pointer to the fixture's own camera, so the tests can read the
        // mode the pool pushes.
        tm->m_pKXCamera = &camera;
        share->m_pKXCamera = &camera;
        t0->m_bSide = 1;
        t1->m_bSide = 0;
        info = device->GetMatchInfo();
        // With the scenes off, a finished decision goes straight to its restart; with them on, a
        // throw-in would go to the reposition state first.
        info->m_bStoppageScenes = 0;
        chief = tm->GetReferee(REFEREE_TYPE_CHIEF);
        // About 76,000 from the foul spot (40000, 10000), so by default the chief counts as far
        // away.
        chief->m_Motion.m_vPos = M3DXVector3(-30000, 0, -20000);
        BallAt(M3DXVector3(0, 0, 0));
    }
    void TearDown() override
    {
        // The camera is a member of this class and is destroyed before the base class's members,
        // so no manager may keep pointing at it.
        tm->m_pKXCamera = nullptr;
        share->m_pKXCamera = nullptr;
        ContactTest::TearDown();
    }

    // Play stops with the given restart pending.
    void Stop(MATCH_STATE next, CTeam* team, int x, int z)
    {
        // The record must be filled before the state change, because entering the decision state
        // already picks the wait and the signals from it.
        _PendingDecision& d = tm->m_PendingDecision;
        d.m_eNextState = next;
        d.m_pTeam = team;
        d.m_nX = x;
        d.m_nZ = z;
        // Any value but 0 would do: it lets a test see that the record is cleared once the restart
        // is applied.
        d.m_nExtra = 7;
        tm->SetMatchState(MATCH_STATE_DECISION, team, x, z);
    }
    CRefereePoolDecision* Pool()
    {
        // The cast is unchecked and relies on this slot holding the decision pool.
        return static_cast<CRefereePoolDecision*>(tm->GetRefereePool(REFEREE_POOL_DECISION));
    }
    // Updates the decision pool until the match leaves state 18; the number
    // of updates (0 when it did not within the limit).
    int RunUntilDecided(int limit = 400)
    {
        // Counting from 1 returns the number of the update that ended the decision and keeps 0
        // free for the time-out. The default 400 updates are 13,200 ms, far beyond the longest
        // wait of 4,500 ms.
        for (int i = 1; i <= limit; ++i) {
            Pool()->Update();
            if (share->m_eMatchState != MATCH_STATE_DECISION)
                return i;
        }
        return 0;
    }
    int StreamCount(int slot) const
    {
        // Only stream cues with exactly one slot count; a cue naming several slots is passed over
        // even if this slot is among them.
        return (int)std::count_if(host.cues.begin(), host.cues.end(), [slot](const RecordingMatchHost::Cue& c) {
            return c.kind == 's' && c.slots.size() == 1 && c.slots[0] == slot;
        });
    }

    CKXCamera camera;
    _NewMatchInfo* info = nullptr;
    CReferee* chief = nullptr;
};

TEST_F(DecisionTest, TheDecisionPoolIsSelectedAndEachDecisionWaitsItsTimeThenAppliesTheRestart)
{
    struct Case {
        MATCH_STATE next;
        int x, z;
        int waitMs;
        int updates;  // at 33 ms: the first update on which the wait is below 0
    };
    // The wait must drop below 0, not just reach it. For the throw-in, 75 updates use 2,475 of
    // 2,500 ms and leave 25; the 76th gives -8 and ends it.
    const Case cases[] = {
        {MATCH_STATE_CORNER, 135168, -86016, 500, 16},
        {MATCH_STATE_GOAL_KICK, 120064, 0, 500, 16},
        {MATCH_STATE_THROW_IN, 20000, 86016, 2500, 76},
        {MATCH_STATE_GOAL, 0, 0, 2000, 61},
        {MATCH_STATE_FOUL_FREE_KICK, 40000, 10000, 4000, 122},
        {MATCH_STATE_OFFSIDE_FREE_KICK, 30000, -5000, 4500, 137},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        share->m_eMatchState = MATCH_STATE_NORMAL;
        // Set back by hand, so that the check after Stop proves that the stoppage itself selected
        // the decision pool.
        tm->m_nActiveRefereePool = REFEREE_POOL_NORMAL;
        Stop(c.next, t1, c.x, c.z);
        ASSERT_EQ(REFEREE_POOL_DECISION, tm->m_nActiveRefereePool);
        EXPECT_EQ(c.waitMs, Pool()->m_nWaitMs);
        EXPECT_EQ(1, chief->m_bSignalFlag);
        EXPECT_EQ(c.updates, RunUntilDecided());
        // The recorded restart, its side and its spot.
        EXPECT_EQ(c.next, share->m_eMatchState);
        EXPECT_EQ(t1, share->m_pAwardedTeam);
        EXPECT_EQ(c.x, share->m_nRestartX);
        EXPECT_EQ(c.z, share->m_nRestartZ);
        EXPECT_EQ(0, tm->m_PendingDecision.m_nExtra);
    }
}

TEST_F(DecisionTest, EachOfficialSignalsTheDecision)
{
    struct Case {
        MATCH_STATE next;
        int linesmen, chiefKind, fourth;
    };
    const Case cases[] = {
        {MATCH_STATE_THROW_IN, 16, 4, 4},
        {MATCH_STATE_GOAL_KICK, 17, 4, 4},
        {MATCH_STATE_CORNER, 18, 4, 4},
        {MATCH_STATE_OFFSIDE_FREE_KICK, 15, 4, 4},
        {MATCH_STATE_INTERACTION, 14, 4, 4},
        {MATCH_STATE_GOAL, 4, 4, 4},
        {MATCH_STATE_FOUL_FREE_KICK, 14, 12, 14},  // the chief stands far from the spot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        share->m_eMatchState = MATCH_STATE_NORMAL;
        Stop(c.next, t0, 40000, 10000);
        // In the order of the official types: chief, the two linesmen, who share one signal, and
        // the fourth official.
        const int kinds[4] = {c.chiefKind, c.linesmen, c.linesmen, c.fourth};
        for (int t = 0; t < 4; ++t) {
            CReferee* r = tm->GetReferee((REFEREE_TYPE)t);
            EXPECT_EQ(REFEREE_COMMAND_EMOTION, r->m_nCurCommand) << "official " << t;
            EXPECT_EQ(kinds[t], r->m_CmdEmotion.m_nKind) << "official " << t;
        }
    }
}

TEST_F(DecisionTest, AFoulIsPointedAtFromNearTheSpotAndWalkedToFromFarAway)
{
    Stop(MATCH_STATE_FOUL_FREE_KICK, t0, 40000, 10000);
    EXPECT_EQ(12, chief->m_CmdEmotion.m_nKind);
    EXPECT_EQ(40000, chief->m_CmdEmotion.m_vPoint.x);
    EXPECT_EQ(10000, chief->m_Motion.m_vDest.z);

    share->m_eMatchState = MATCH_STATE_NORMAL;
    // Only 999 from the spot, he gets gesture 8 on the place instead of kind 12 with the spot as
    // his destination.
    chief->m_Motion.m_vPos = M3DXVector3(40000 + 999, 0, 10000);
    Stop(MATCH_STATE_FOUL_FREE_KICK, t0, 40000, 10000);
    EXPECT_EQ(8, chief->m_CmdEmotion.m_nKind);
}

TEST_F(DecisionTest, TheFreeKickCameraShowsForTheLast2000Ms)
{
    Stop(MATCH_STATE_FOUL_FREE_KICK, t0, 40000, 10000);
    for (int i = 1; i <= 60; ++i) {  // 1,980 ms: 2,020 left
        Pool()->Update();
        ASSERT_NE(CRefereePoolDecision::kFreeKickCameraMode, camera.GetCameraMode()) << "update " << i;
    }
    Pool()->Update();  // 2,013 ms: 1,987 left
    EXPECT_EQ(CRefereePoolDecision::kFreeKickCameraMode, camera.GetCameraMode());
    // The mode alone would look the same if it were pushed on every update; the stack depth shows
    // a repeated push.
    const int depth = camera.m_nModeDepth;
    // Update 121 makes 3,993 ms, 7 short of the wait; the 122nd ends the decision and brings back
    // the live camera.
    for (int i = 62; i <= 121; ++i) {
        Pool()->Update();
        ASSERT_EQ(MATCH_STATE_DECISION, share->m_eMatchState) << "update " << i;
        ASSERT_EQ(CRefereePoolDecision::kFreeKickCameraMode, camera.GetCameraMode()) << "update " << i;
    }
    EXPECT_EQ(depth, camera.m_nModeDepth);  // pushed once
    Pool()->Update();
    EXPECT_EQ(MATCH_STATE_FOUL_FREE_KICK, share->m_eMatchState);
    EXPECT_EQ(CKXCamera::kModeLive, camera.GetCameraMode());
}

TEST_F(DecisionTest, AnOffsideShowsItsCameraAndOneCommentaryLineAfter1000Ms)
{
    // The line may come from either of two streams, so the checks add both counts and hold for
    // whichever one a seed brings.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Math::SeedRandom(seed);
        // The host keeps its cues from one seed to the next; without this the counts would add up.
        host.cues.clear();
        share->m_eMatchState = MATCH_STATE_NORMAL;
        camera.ResetCameraModeStack();
        Stop(MATCH_STATE_OFFSIDE_FREE_KICK, t0, 30000, -5000);
        for (int i = 1; i <= 30; ++i) {  // 990 ms
            Pool()->Update();
            ASSERT_NE(CRefereePoolDecision::kOffsideCameraMode, camera.GetCameraMode()) << "update " << i;
        }
        EXPECT_EQ(0, StreamCount(4834) + StreamCount(4919));
        Pool()->Update();  // 1,023 ms
        EXPECT_EQ(CRefereePoolDecision::kOffsideCameraMode, camera.GetCameraMode());
        EXPECT_EQ(1, StreamCount(4834) + StreamCount(4919));
        // The whole wait of 4,500 ms takes 137 updates, and 31 of them have already run.
        EXPECT_EQ(137 - 31, RunUntilDecided());
        EXPECT_EQ(1, StreamCount(4834) + StreamCount(4919));
        EXPECT_EQ(MATCH_STATE_OFFSIDE_FREE_KICK, share->m_eMatchState);
    }
}

TEST_F(DecisionTest, APenaltyOrCardSendsTheChiefToAPointNearTheSpotAndEndsAfter1000Ms)
{
    for (MATCH_STATE next : {MATCH_STATE_PENALTY, MATCH_STATE_CARD, MATCH_STATE_INJURY}) {
        SCOPED_TRACE(next);
        share->m_eMatchState = MATCH_STATE_NORMAL;
        // He starts 20,000 short of the spot and so 15,904 from his target, far enough to be sent
        // running. Since only the pool is updated he never arrives, and the time limit ends the
        // decision: 31 updates make 1,023 ms.
        chief->m_Motion.m_vPos = M3DXVector3(100000 - 20000, 0, 0);
        Stop(next, t0, 100000, 0);
        // 4,096 from the spot on his own side.
        EXPECT_EQ(REFEREE_COMMAND_RUNTO, chief->m_nCurCommand);
        EXPECT_EQ(100000 - 4096, chief->m_Motion.m_vDest.x);
        EXPECT_EQ(0, chief->m_Motion.m_vDest.z);
        EXPECT_EQ(31, RunUntilDecided());
    }
}

TEST_F(DecisionTest, AChiefAlreadyNearThePointGesturesAtItAndTheDecisionEndsWithHisGesture)
{
    // 500 from the target point, so he gestures at once instead of running.
    chief->m_Motion.m_vPos = M3DXVector3(100000 - 4096 - 500, 0, 0);
    Stop(MATCH_STATE_PENALTY, t0, 100000, 0);
    EXPECT_EQ(REFEREE_COMMAND_EMOTION, chief->m_nCurCommand);
    EXPECT_EQ(8, chief->m_CmdEmotion.m_nKind);
    EXPECT_EQ(100000 - 4096, chief->m_CmdEmotion.m_vPoint.x);
    // His gesture has played: the decision ends at the next update.
    chief->m_pCurState = &chief->m_StateEmotion;
    // Set by hand because the officials are not updated here. The decision then ends on the first
    // update rather than on the 31st.
    chief->m_StateEmotion.SetComplete(true);
    EXPECT_EQ(1, RunUntilDecided());
    EXPECT_EQ(MATCH_STATE_PENALTY, share->m_eMatchState);
}

TEST_F(DecisionTest, WithStoppageScenesOnARestartPassesThroughTheSceneButACardOrGoalDoesNot)
{
    info->m_bStoppageScenes = 1;
    struct Case {
        MATCH_STATE next;
        MATCH_STATE after;
    };
    const Case cases[] = {
        {MATCH_STATE_THROW_IN, MATCH_STATE_REPOSITION},
        {MATCH_STATE_CARD, MATCH_STATE_CARD},
        {MATCH_STATE_INJURY, MATCH_STATE_INJURY},
        {MATCH_STATE_GOAL, MATCH_STATE_GOAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        share->m_eMatchState = MATCH_STATE_NORMAL;
        Stop(c.next, t1, 20000, 86016);
        // An expired wait lets the single call below make the decision, so only the choice of the
        // following state is tested.
        Pool()->m_nWaitMs = -1;
        chief->m_pCurCommand = nullptr;  // the card's gesture plays no part here
        Pool()->UpdateForWaitingRefereeDecision();
        EXPECT_EQ(c.after, share->m_eMatchState);
    }
}

TEST_F(DecisionTest, WithoutACoachInstructionTheInteractionEndsOnlyByTheOperationTimeOut)
{
    Stop(MATCH_STATE_INTERACTION, t0, 0, 0);
    share->m_ePlacementState = PLACEMENT_STATE_INTERACTION_PANEL;
    // This limit counts updates, not milliseconds: the full number of frames still waits, and the
    // next update ends it.
    for (int i = 1; i <= CRefereePoolDecision::kOperationFrames; ++i) {
        Pool()->Update();
        ASSERT_EQ(MATCH_STATE_DECISION, share->m_eMatchState) << "update " << i;
    }
    Pool()->Update();
    EXPECT_EQ(MATCH_STATE_INTERACTION, share->m_eMatchState);
}

TEST_F(DecisionTest, TheUsersCoachInstructionGoesToHisCoachAndTheSceneEndsAfterThePictureInPicture)
{
    CTeam* user = tm->GetTeam(CTRL_TEAM_GAMEPLAY());
    ASSERT_NE(nullptr, user);
    if (!user->m_pCoach)
        user->m_pCoach = std::make_unique<CCoach>(user);
    // The coach command for each instruction from 0 to 5, in that order.
    const int expected[] = {1, 2, 5, 8, 13, 18};
    for (int instruction = 0; instruction < 6; ++instruction) {
        SCOPED_TRACE(instruction);
        share->m_eMatchState = MATCH_STATE_NORMAL;
        Stop(MATCH_STATE_INTERACTION, t0, 0, 0);
        share->m_ePlacementState = PLACEMENT_STATE_INTERACTION_PANEL;
        tm->m_ucCoachInstruction = (uint8_t)instruction;
        Pool()->Update();
        // The command waits for the running one, or (a reaction that may
        // cut it short) starts at once.
        CCoach* coach = user->m_pCoach.get();
        // A pending command of 0 means that none is waiting, so the instruction must then be the
        // command already running.
        const int given = coach->m_nPendingCommand ? coach->m_nPendingCommand : coach->GetCurCommand();
        EXPECT_EQ(expected[instruction], given);
        // The coach acts it out; the scene ends once the picture-in-picture
        // time is over.
        int updates = 1;
        // The count starts at 1 for the update that handed over the instruction. The limit of 400
        // keeps a scene that never ends from hanging the test.
        while (share->m_eMatchState == MATCH_STATE_DECISION && updates < 400) {
            coach->AdvanceFrame();
            coach->Update();
            Pool()->Update();
            ++updates;
        }
        EXPECT_EQ(CRefereePoolDecision::kPIPFrames + 1, updates);
        EXPECT_EQ(15, user->m_pCoach->m_nPendingCommand);
    }
    // An instruction outside the six gives the coach nothing.
    user->m_pCoach->m_nPendingCommand = 0;
    tm->m_ucCoachInstruction = 6;
    Pool()->SetCoachCommand();
    EXPECT_EQ(0, user->m_pCoach->m_nPendingCommand);
    tm->m_ucCoachInstruction = CTeamManager::kCoachInstructionNone;
}

TEST_F(DecisionTest, AChiefWithoutACommandOrStateStillLetsTheDecisionEndByTime)
{
    Stop(MATCH_STATE_CARD, t0, 100000, 0);
    tm->EnableAllReferee(0);
    // With no gesture to wait for, the answer depends on the time: false while some is left, true
    // once it is below 0. A null chief is accepted too.
    EXPECT_FALSE(Pool()->SetRefereeAct(chief));
    Pool()->m_nWaitMs = -1;
    EXPECT_TRUE(Pool()->SetRefereeAct(chief));
    EXPECT_TRUE(Pool()->SetRefereeAct(nullptr));
}

TEST_F(DecisionTest, ADecisionWithoutARecordedRestartChangesNothing)
{
    Stop(MATCH_STATE_NONE, t0, 0, 0);
    // Called directly, without waiting; with no restart recorded the match stays in the decision
    // state.
    Pool()->SetNextMatchState(chief);
    EXPECT_EQ(MATCH_STATE_DECISION, share->m_eMatchState);
}

TEST_F(DecisionTest, OutsideMatchState18ThePoolOnlyWaits)
{
    Stop(MATCH_STATE_CORNER, t0, 135168, 86016);
    share->m_eMatchState = MATCH_STATE_NORMAL;
    // 40 updates are 1,320 ms, more than twice the corner's wait, yet the wait must still read its
    // full 500.
    for (int i = 0; i < 40; ++i)
        Pool()->Update();
    EXPECT_EQ(500, Pool()->m_nWaitMs);
    EXPECT_EQ(MATCH_STATE_NORMAL, share->m_eMatchState);
}

}  // namespace
