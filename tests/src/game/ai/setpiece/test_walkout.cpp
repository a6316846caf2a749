// The walk-out: the order of its shots, where the players stand in the
// tunnel and in the line-up, the line-up gestures, the officials leaving the
// tunnel, skipping, and a whole walk-out ending in the kick-off.
#include <cstdlib>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/officials/RefereePoolEntrance.h"
#include "src/game/ai/setpiece/PlacementEntrance.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

// Drives the walk-out through the officials' pool, which holds the current step, and the two
// teams' entrance pools, which place the players for that step. A test either stages one step with
// Stage() or enters through SetMatchState() and advances with Frame() or Skip(). The step in the
// officials' pool is the shared state, so a test picks a shot by writing it there before the pools
// act on it. Stage() initializes the team pools alone; a test that checks where the officials
// stand also calls referees->InitializeAction().
class WalkOutTest : public ContactTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the host, both teams and tm are used right
        // after it.
        ContactTest::SetUp();
        host.SetFrameTime(33);
        t0->m_bSide = 1;
        t1->m_bSide = 0;
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s)
                t->GetPlayer(s)->SetAvailable(1);
        referees = static_cast<CRefereePoolEntrance*>(tm->GetRefereePool(REFEREE_POOL_ENTRANCE));
    }
    CPlacementEntrance* Pool(CTeam* t) { return static_cast<CPlacementEntrance*>(t->GetPool(AI_POOL_ENTRANCE)); }
    // Both teams' pools take the step s and stage it.
    void Stage(int s)
    {
        share->m_eMatchState = MATCH_STATE_ENTRANCE;
        // Written before the team pools start, since they take their step from here.
        referees->m_nEntranceStep = s;
        for (CTeam* t : {t0, t1}) {
            t->AssignAllPlayerToPool(AI_POOL_ENTRANCE, 1, 0);
            Pool(t)->Start();
            Pool(t)->InitializeAction();
        }
    }
    // One frame of the walk-out: the officials' pool, then both teams' pools.
    void Frame()
    {
        // The officials go first, so a step change made in this update is already in place when
        // the team pools run in the same frame.
        tm->UpdateRefereePool();
        Pool(t0)->Update();
        Pool(t1)->Update();
    }

    CRefereePoolEntrance* referees = nullptr;
};

TEST_F(WalkOutTest, TheFirstShotIsOneOf6To10AndTheSequenceFollowsItsOrder)
{
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        Math::SeedRandom(seed);
        std::vector<int> seq;
        int s = ENTRANCE_STEP_WAITING;
        // A do-while, because the sequence both starts from and returns to ENTRANCE_STEP_WAITING;
        // the limit of 20 stops a sequence that never returns to it.
        do {
            s = referees->GetNextEntranceMode(s);
            seq.push_back(s);
        } while (s != ENTRANCE_STEP_WAITING && seq.size() < 20);
        // Fatal, because the checks below index up to seq[8]. Nine entries also mean the loop
        // ended on ENTRANCE_STEP_WAITING and not on the limit, so the 41 expected last is that
        // step.
        ASSERT_EQ(9u, seq.size()) << seed;
        EXPECT_GE(seq[0], 6);
        EXPECT_LE(seq[0], 10);
        EXPECT_TRUE((seq[1] >= 11 && seq[1] <= 15) || seq[1] == 34 || seq[1] == 35) << seq[1];
        EXPECT_EQ(16, seq[2]);
        EXPECT_GE(seq[3], 17);
        EXPECT_LE(seq[3], 27);
        EXPECT_GE(seq[4], 29);
        EXPECT_LE(seq[4], 31);
        // The order is not numeric: 28 follows the shot from 29 to 31.
        EXPECT_EQ(28, seq[5]);
        EXPECT_EQ(33, seq[6]);
        EXPECT_GE(seq[7], 36);
        EXPECT_LE(seq[7], 40);
        EXPECT_EQ(41, seq[8]);
        for (int v : seq)
            EXPECT_TRUE(v >= 6 && v != 32) << v;
        seq.clear();
    }
}

TEST_F(WalkOutTest, EnteringTheWalkOutShowsAFirstShotOf6To10)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Math::SeedRandom(seed);
        // Each pass goes back to normal play and the waiting step, so that SetMatchState() enters
        // the walk-out afresh for the new seed.
        share->m_eMatchState = MATCH_STATE_NORMAL;
        referees->m_nEntranceStep = ENTRANCE_STEP_WAITING;
        tm->SetMatchState(MATCH_STATE_ENTRANCE, t0, 0, 0);
        EXPECT_GE(referees->m_nEntranceStep, 6) << seed;
        EXPECT_LE(referees->m_nEntranceStep, 10) << seed;
        EXPECT_EQ(referees->m_nEntranceStep, Pool(t0)->m_nEntranceStep);
        EXPECT_EQ(referees->m_nEntranceStep, Pool(t1)->m_nEntranceStep);
        EXPECT_EQ(REFEREE_POOL_ENTRANCE, tm->m_nActiveRefereePool);
    }
}

TEST_F(WalkOutTest, TheLineUpPutsPlayerIOnHisTeamsSideOfTheHalfwayLine)
{
    for (int step = 28; step <= 31; ++step) {
        Stage(step);
        for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
            const M3DXVector3 home = P(0, i)->m_Move.m_vPos;
            const M3DXVector3 away = P(1, i)->m_Move.m_vPos;
            // The two lines mirror each other about x = 0 and grow outward by 1920 per slot: for i
            // = 3 the offset is 5632 + 5760 = 11392, so home stands at -11392 and away at 11392.
            EXPECT_EQ(-(5632 + 1920 * i), home.x) << step << " " << i;
            EXPECT_EQ(5632 + 1920 * i, away.x) << step << " " << i;
            EXPECT_EQ(-28672, home.z);
            EXPECT_EQ(-28672, away.z);
            EXPECT_EQ(0, P(0, i)->m_Move.m_nAngle);
            EXPECT_EQ(0, P(1, i)->m_Move.m_nDir);
        }
    }
    // The officials line up beside them, facing -z.
    CReferee* chief = tm->GetReferee(REFEREE_TYPE_CHIEF);
    CReferee* l1 = tm->GetReferee(REFEREE_TYPE_LINESMAN1);
    // The step is still 31 from the last pass of the loop, so this places the officials for a
    // line-up shot.
    referees->InitializeAction();
    EXPECT_EQ(M3DXVector3(0, 0, -28672), chief->m_Motion.m_vPos);
    EXPECT_EQ(M3DXVector3(-2304, 0, -28672), l1->m_Motion.m_vPos);
    EXPECT_EQ(0, chief->m_Motion.m_nAngle);
}

TEST_F(WalkOutTest, InTheTunnelTheTwoFilesStandApartWithASmallJitter)
{
    Stage(ENTRANCE_STEP_TUNNEL);
    for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
        const M3DXVector3 home = P(0, i)->m_Move.m_vPos;
        const M3DXVector3 away = P(1, i)->m_Move.m_vPos;
        EXPECT_LE(std::abs(home.x + 3584), 512) << i;
        EXPECT_LE(std::abs(away.x - 3584), 512) << i;
        // The files stretch back toward -z by 7680 per slot: slot 2 is expected at -139776 - 15360
        // = -155136, give or take 512.
        EXPECT_LE(std::abs(home.z - (-139776 - 7680 * i)), 512) << i;
        // The jitter moves in steps of 256. As -3584 is itself -14 x 256, the home x can only be
        // one of five values from -4096 to -3072.
        EXPECT_EQ(0, home.x % 256);
        EXPECT_EQ(32768, P(0, i)->m_Move.m_nAngle);
    }
}

TEST_F(WalkOutTest, OnlyNationalTeamsMakeLineUpGesture19)
{
    const struct {
        int id;
        bool national;
    } teams[] = {{100, false}, {12, true}};
    for (const auto& c : teams) {
        t0->m_iTeamID = c.id;
        std::set<int> kinds;
        // The gesture is a random choice, so one staging could miss 19; the kinds are gathered
        // over 40 seeds before judging.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            Math::SeedRandom(seed);
            Stage(28);
            for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
                ASSERT_EQ(PLAYER_COMMAND_EMOTION, P(0, i)->m_Move.m_nCommand);
                kinds.insert(P(0, i)->m_CmdEmotion.m_nEmotion);
            }
        }
        // A set counts a value as 0 or 1, so this demands that 19 turns up for team 12 and is
        // absent for team 100.
        EXPECT_EQ(c.national, kinds.count(19) == 1) << c.id;
        for (int k : kinds) {
            EXPECT_GE(k, 18);
            EXPECT_LE(k, 22);
        }
    }
}

TEST_F(WalkOutTest, TheOfficialsLeaveTheTunnelWithinTenFrames)
{
    Stage(ENTRANCE_STEP_TUNNEL);
    referees->InitializeAction();
    CReferee* chief = tm->GetReferee(REFEREE_TYPE_CHIEF);
    // The chief starts 7680 ahead of the first players' -139776, the same gap as between two
    // players in a file.
    EXPECT_EQ(M3DXVector3(0, 0, -132096), chief->m_Motion.m_vPos);
    EXPECT_EQ(M3DXVector3(3584, 0, -132608), tm->GetReferee(REFEREE_TYPE_LINESMAN2)->m_Motion.m_vPos);
    // One update more than ten, because the countdowns are expected to have run past zero to -1.
    for (int frame = 1; frame <= 11; ++frame)
        referees->Update();
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(-1, referees->m_nWalkCountdown[t]) << t;
        EXPECT_EQ(REFEREE_COMMAND_EMOTION, tm->GetReferee((REFEREE_TYPE)t)->m_nCurCommand) << t;
        EXPECT_EQ(43008, tm->GetReferee((REFEREE_TYPE)t)->m_CmdEmotion.m_vPoint.z);
    }
    // Leaving the walk-out gives every official the Wait command.
    share->m_eMatchState = MATCH_STATE_NORMAL;
    // The state was changed directly, without SetMatchState(), so it is this update that must
    // notice the walk-out is over.
    referees->Update();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(REFEREE_COMMAND_WAIT, tm->GetReferee((REFEREE_TYPE)t)->m_nCurCommand) << t;
}

TEST_F(WalkOutTest, AtTheEndPlayersFarFromTheirPlaceRunAndTheOthersWalk)
{
    Stage(36);
    for (CTeam* t : {t0, t1}) {
        const int keeperX = t->m_bSide == 1 ? -135168 : 135168;
        CPlayer* keeper = t->GetPlayer(0);
        EXPECT_EQ(M3DXVector3(keeperX, 0, 0), keeper->m_Move.m_vDest);
        for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
            CPlayer* p = t->GetPlayer(i);
            const M3DXVector3 d = p->m_Move.m_vDest - p->m_Move.m_vPos;
            // The limit is strict: a player exactly 49152 from his place still walks. The
            // expectation is worked out from each player's own staged position, so it holds
            // wherever the shot puts him.
            const bool far = CVectorHelper::Distance(d.x, d.z) > 49152;
            EXPECT_EQ(far ? PLAYER_COMMAND_RUNTO : PLAYER_COMMAND_EMOTION, p->m_Move.m_nCommand) << i;
        }
    }
}

TEST_F(WalkOutTest, SkippingJumpsToTheFinalShotsThenToTheKickOff)
{
    share->m_eMatchState = MATCH_STATE_NORMAL;
    tm->SetMatchState(MATCH_STATE_ENTRANCE, t0, 0, 0);
    // A tap in an early shot: step 33, and the pool moves on to 36..40.
    referees->m_nEntranceStep = ENTRANCE_STEP_COACHES_BACK;
    referees->Skip();
    EXPECT_EQ(MATCH_STATE_ENTRANCE, share->m_eMatchState);
    EXPECT_GE(referees->m_nEntranceStep, 36);
    EXPECT_LE(referees->m_nEntranceStep, 40);
    EXPECT_EQ(referees->m_nEntranceStep, tm->m_nEntranceCameraStep);
    // A tap in the final shots: the kick-off.
    referees->Skip();
    EXPECT_EQ(MATCH_STATE_KICK_OFF, share->m_eMatchState);
    EXPECT_EQ(t0, share->m_pAwardedTeam);
}

TEST_F(WalkOutTest, EveryFinalShotEndsInTheKickOffForSide0)
{
    // Step 40 ends with its own skip (placement state 5); 36 to 39 pass
    // through step 41, whose skip sets placement state 5.
    for (int last = 36; last <= 40; ++last) {
        // The previous pass ended in the kick-off, so the state is reset before the walk-out is
        // entered again.
        share->m_eMatchState = MATCH_STATE_NORMAL;
        tm->SetMatchState(MATCH_STATE_ENTRANCE, t0, 0, 0);
        // Forces each final shot in turn, where a played sequence would reach just one of them at
        // random.
        referees->m_nEntranceStep = last;
        referees->Skip();
        EXPECT_EQ(MATCH_STATE_KICK_OFF, share->m_eMatchState) << last;
        EXPECT_EQ(t0, share->m_pAwardedTeam) << last;
    }
}

TEST_F(WalkOutTest, AWholeWalkOutEndsInTheKickOff)
{
    Math::SeedRandom(7);
    share->m_eMatchState = MATCH_STATE_NORMAL;
    tm->SetMatchState(MATCH_STATE_ENTRANCE, t0, 0, 0);
    // SetMatchState() has already chosen the first shot, so it is recorded before any frame runs.
    std::vector<int> steps{referees->m_nEntranceStep};
    int frames = 0;
    // The limit of 4000 frames ends the loop if the walk-out never reaches the kick-off; the state
    // check after it then fails.
    while (share->m_eMatchState == MATCH_STATE_ENTRANCE && frames < 4000) {
        Frame();
        ++frames;
        // The state is tested again because Frame() may just have ended the walk-out, and a step
        // left behind by that is not a shot.
        if (share->m_eMatchState == MATCH_STATE_ENTRANCE && referees->m_nEntranceStep != steps.back())
            steps.push_back(referees->m_nEntranceStep);
    }
    EXPECT_EQ(MATCH_STATE_KICK_OFF, share->m_eMatchState);
    // One fewer than the nine steps of the full order: the closing 41 is not seen as a shot of its
    // own here.
    ASSERT_EQ(8u, steps.size());
    EXPECT_EQ(16, steps[2]);
    EXPECT_EQ(33, steps[6]);
    // Every shot lasts its length: the sum of the eight lengths.
    int total = 0;
    // A shot of length n is counted as n + 1 frames, so one of length 100 adds 101.
    for (int s : steps)
        total += CRefereePoolEntrance::StepLength(s) + 1;
    // The tolerance allows one frame of difference for each of the eight shots.
    EXPECT_NEAR(total, frames, 8);
}

}  // namespace
