// The end of a period: the order and length of the shots, the players and
// crowd reacting to the score, the linesmen sent to the tunnel once, and
// every player heading for the tunnel mouth.
#include <cstdlib>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/officials/RefereePoolHalfEnd.h"
#include "src/game/ai/setpiece/PlacementHalfTime.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

// Stages the close of the first half: both teams spread out on opposite halves, match state at
// half end, and the referee pool fetched from the match. The tests then drive that pool frame by
// frame through tm, or call its methods directly.
class HalfEndTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        host.SetFrameTime(33);
        t0->m_bSide = 1;
        t1->m_bSide = 0;
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                // Slots are spread along a slanted line so that no two players share a spot: slot
                // 0 stands 5000 from the halfway line at z -15000, slot 10 stands 75000 away at z
                // 15000, with team 0 on negative x.
                p->SetPosition(M3DXVector3((t == t0 ? -1 : 1) * (5000 + 7000 * s), 0, 3000 * s - 15000));
            }
        share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        // RunSequence loops only while this state holds, so it must be in place before a sequence
        // starts.
        share->m_eMatchState = MATCH_STATE_HALF_END;
        share->m_ePlacementState = PLACEMENT_STATE_PENDING;
        pool = static_cast<CRefereePoolHalfEnd*>(tm->GetRefereePool(REFEREE_POOL_HALFEND));
    }
    // Runs the sequence frame by frame; records the step at every change
    // and the frame it began on.
    void RunSequence(std::vector<int>& steps, std::vector<int>& starts)
    {
        tm->SetRefereePool(REFEREE_POOL_HALFEND);
        steps = {pool->GetCurStep()};
        starts = {0};
        // The cap of 2000 frames turns a sequence that never ends into a failed expectation
        // instead of a hang.
        for (int frame = 1; frame < 2000 && share->m_eMatchState == MATCH_STATE_HALF_END; ++frame) {
            tm->UpdateRefereePool();
            // The update that ends the period is left before its step is read, so only steps seen
            // during the half-end state are recorded.
            if (share->m_eMatchState != MATCH_STATE_HALF_END)
                break;
            if (pool->GetCurStep() != steps.back()) {
                steps.push_back(pool->GetCurStep());
                starts.push_back(frame);
            }
        }
    }

    CRefereePoolHalfEnd* pool = nullptr;
};

TEST_F(HalfEndTest, TheSequenceIsStepsZeroOneTwoThenAtMostThreeDistinctShots)
{
    for (uint32_t seed = 1; seed <= 500; ++seed) {
        Math::SeedRandom(seed);
        // Draws the order of the shots for this seed; GetNextStep then walks it without running
        // any frames.
        pool->InitialStepSeq(true);
        std::vector<int> seq{pool->GetCurStep()};
        // A valid sequence has at most 7 entries (three fixed steps, three shots, the end), so 12
        // only stops a walk that misses the end step.
        while (seq.back() != HALFEND_STEP_END && seq.size() < 12)
            seq.push_back(pool->GetNextStep(seq.back()));
        // Steps 0, 1, 2, one shot and the end make 5. This must be an assertion, because the
        // iterators below reach past the third entry and drop the last.
        ASSERT_GE(seq.size(), 5u) << seed;
        EXPECT_EQ(0, seq[0]);
        EXPECT_EQ(1, seq[1]);
        EXPECT_EQ(2, seq[2]);
        EXPECT_EQ(HALFEND_STEP_END, seq.back()) << seed;
        const std::vector<int> shots(seq.begin() + 3, seq.end() - 1);
        EXPECT_GE(shots.size(), 1u) << seed;
        EXPECT_LE(shots.size(), 3u) << seed;
        // The set drops duplicates, so the sizes match only if no shot is repeated.
        EXPECT_EQ(shots.size(), std::set<int>(shots.begin(), shots.end()).size()) << seed;
        for (int s : shots) {
            EXPECT_GE(s, 3);
            EXPECT_LE(s, 7);
        }
    }
}

TEST_F(HalfEndTest, EachShotLastsItsLengthAndTheEndMovesTheMatchOn)
{
    Math::SeedRandom(3);
    std::vector<int> steps, starts;
    RunSequence(steps, starts);
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), std::vector<int>(steps.begin(), steps.begin() + 3));
    // Starts are running totals: step 0 lasts 150 frames, step 1 lasts 60 and step 2 lasts 45, so
    // the first drawn shot begins on frame 255.
    EXPECT_EQ(150, starts[1]);
    EXPECT_EQ(150 + 60, starts[2]);
    EXPECT_EQ(150 + 60 + 45, starts[3]);
    for (size_t i = 4; i < starts.size(); ++i)
        EXPECT_EQ(75, starts[i] - starts[i - 1]);
    // Placement state 5 ends the scene; after the first half the match goes
    // on to the break.
    EXPECT_NE(MATCH_STATE_HALF_END, share->m_eMatchState);
}

TEST_F(HalfEndTest, PlayersAndCrowdReactToTheScore)
{
    // Goals are given as team 0 then team 1, and the expected actions belong to team 0's slots 10
    // (forward) and 9 (partner), so the rows are a win, a loss and a draw for them.
    const struct {
        int g0, g1;
        int forward, partner, homeCrowd, awayCrowd;
    } cases[] = {
        {1, 0, 186, 185, 3, 9},
        {0, 2, 183, 182, 4, 10},
        {1, 1, 180, 179, 6, 12},
    };
    for (const auto& c : cases) {
        t0->m_iGoals = c.g0;
        t1->m_iGoals = c.g1;
        // Setting the pool again restarts the sequence at step 0, so each score is played from the
        // beginning and the frame counts below hold for every row.
        tm->SetRefereePool(REFEREE_POOL_HALFEND);
        for (int frame = 1; frame <= 150; ++frame)
            tm->UpdateRefereePool();
        ASSERT_EQ(HALFEND_STEP_PLAYERS, pool->GetCurStep());
        int action = -1;
        int8_t mirror = 0;
        P(0, 10)->GetCurrentAction(&action, &mirror);
        EXPECT_EQ(c.forward, action) << c.g0 << "-" << c.g1;
        P(0, 9)->GetCurrentAction(&action, &mirror);
        EXPECT_EQ(c.partner, action);
        EXPECT_EQ(P(0, 10), tm->m_pEntranceFocusPlayer);
        // Another 60 updates use up the players' step and land on the first frame of the crowd's.
        for (int frame = 1; frame <= 60; ++frame)
            tm->UpdateRefereePool();
        ASSERT_EQ(HALFEND_STEP_CROWD, pool->GetCurStep());
        EXPECT_EQ(c.homeCrowd, CRefereePoolHalfEnd::CrowdAction(pool->m_nCrowdResult, 0));
        EXPECT_EQ(c.homeCrowd, CRefereePoolHalfEnd::CrowdAction(pool->m_nCrowdResult, 1));
        EXPECT_EQ(c.awayCrowd, CRefereePoolHalfEnd::CrowdAction(pool->m_nCrowdResult, 2));
    }
}

TEST_F(HalfEndTest, ALinesmanIsSentToTheTunnelOnceHeReachesTheMiddleStrip)
{
    tm->SetRefereePool(REFEREE_POOL_HALFEND);
    CReferee* l1 = tm->GetReferee(REFEREE_TYPE_LINESMAN1);
    CReferee* chief = tm->GetReferee(REFEREE_TYPE_CHIEF);
    EXPECT_EQ(-132096, chief->m_CmdEmotion.m_vPoint.z);
    EXPECT_EQ(M3DXVector3(-3584, 0, -88064), l1->m_CmdEmotion.m_vPoint);
    // Still far from the halfway line: nothing changes.
    l1->m_Motion.m_vPos = M3DXVector3(-40000, 0, -86016);
    // Only the pool is updated here, so the linesman's position and destination are set by hand.
    // This destination is his first target, not yet the tunnel.
    l1->m_Motion.m_vDest = M3DXVector3(-3584, 0, -88064);
    pool->Update();
    EXPECT_EQ(-88064, l1->m_CmdEmotion.m_vPoint.z);
    // In the strip: to the tunnel.
    l1->m_Motion.m_vPos = M3DXVector3(-3584, 0, -86016);
    // He stands at the target's x but 2048 short of its z, so he need not reach the exact point to
    // be sent on.
    pool->Update();
    EXPECT_EQ(M3DXVector3(-3584, 0, -132096), l1->m_CmdEmotion.m_vPoint);
    // Once headed there he is left alone.
    l1->m_Motion.m_vDest = M3DXVector3(-3584, 0, -132096);
    // A marker no real target would match: if the pool wrote a new point, the last check would
    // show it.
    l1->m_CmdEmotion.m_vPoint = M3DXVector3(1, 2, 3);
    pool->Update();
    EXPECT_EQ(M3DXVector3(1, 2, 3), l1->m_CmdEmotion.m_vPoint);
}

TEST_F(HalfEndTest, All22PlayersHeadForTheTunnelMouth)
{
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        Math::SeedRandom(seed);
        for (CTeam* t : {t0, t1}) {
            t->AssignAllPlayerToPool(AI_POOL_HALFTIME, 1, 0);
            // The pool needs its members before this call, which gives each of them his command
            // and target.
            t->GetPool(AI_POOL_HALFTIME)->InitializeAction();
            for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
                CPlayer* p = t->GetPlayer(i);
                ASSERT_EQ(PLAYER_COMMAND_EMOTION, p->m_Move.m_nCommand);
                EXPECT_EQ(14, p->m_CmdEmotion.m_nEmotion);
                const M3DXVector3 target = p->m_CmdEmotion.m_vTarget;
                // The targets must fall in a square 8192 on each side, centred on x 0 and z
                // -90112; bounds are checked rather than exact points, under several seeds.
                EXPECT_GE(target.x, -4096) << i;
                EXPECT_LE(target.x, 4096) << i;
                EXPECT_GE(target.z, -94208) << i;
                EXPECT_LE(target.z, -86016) << i;
            }
            // Player 10 walks beside player 9, 4096 to the side of his walk.
            const M3DXVector3 d = t->GetPlayer(10)->m_Move.m_vPos - t->GetPlayer(9)->m_Move.m_vPos;
            // SetUp left these two about 7616 apart (7000 in x, 3000 in z), so a distance of 4096
            // shows that the pool moved them. The tolerance of 8 allows for integer rounding.
            EXPECT_NEAR(4096, CVectorHelper::Distance(d.x, d.z), 8);
        }
    }
}

TEST_F(HalfEndTest, TheHalfTimePoolEmptiesItselfWhenTheMatchStateMovesOnAndItsSkipEndsTheScene)
{
    CAIPool* half = t0->GetPool(AI_POOL_HALFTIME);
    t0->AssignAllPlayerToPool(AI_POOL_HALFTIME, 1, 0);
    EXPECT_EQ(11, half->m_iCount);
    // While the match is still at half end, an update must keep all the members.
    half->Update();
    EXPECT_EQ(11, half->m_iCount);
    half->Skip();
    EXPECT_NE(MATCH_STATE_HALF_END, share->m_eMatchState);
    // Skip has moved the match state on, and this update is the one that sees the change and
    // releases the players.
    half->Update();
    EXPECT_EQ(0, half->m_iCount);
}

}  // namespace
