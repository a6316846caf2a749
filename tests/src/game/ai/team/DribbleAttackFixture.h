// A match set up for the ball carrier's decisions: team 0 attacks +x with the
// ball, team 1 defends; every player is computer-run and far from the play
// unless a test places him; the AI parameter words the pass and shot choices
// read hold the sample data's values; the pool's draws can be scripted.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "src/game/ai/team/DribblePool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

// Answers the pool's draws from a script (a..b clamped), then falls back to
// the lower bound.
class ScriptedDraw : public CDribblePool::CDecisionDraw {
public:
    int Random(int a, int b) override
    {
        const int lo = a < b ? a : b, hi = a < b ? b : a;
        ++calls;
        if (next >= values.size())
            return cycle ? Cycle(lo, hi) : lo;
        int v = values[next++];
        return v < lo ? lo : (v > hi ? hi : v);
    }
    int Cycle(int lo, int hi)
    {
        const int v = lo + (counter % (hi - lo + 1));
        ++counter;
        return v;
    }
    std::vector<int> values;
    size_t next = 0;
    bool cycle = false;
    int counter = 0;
    int calls = 0;
};

class DribbleAttackTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        TeamMatchTest::SetUp();
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
                p->m_Move.m_nState = PLAYER_STATE_WAIT;
                p->m_Move.m_nSpeedFast = 300;
                p->m_Move.m_nSpeedRun = 200;
            }
        // Sample-data AI words used by the pass, shot and area rules.
        const std::vector<std::pair<int, std::vector<int>>> words = {
            {0, {6, 5, -5, 4, -12, -9}},
            {6, {4096, 0, 20, 40, 1024, 0, 10, 0}},
            {14, {1, 2, 1, 2, 2, 3, 3}},
            {21, {2, 3, 2, 3, 3, 4, 4}},
            {28, {490, 300, 4096, 8192, 50, 25}},
            {34, {1820, 10, 2730, 20, 910, 10, 6}},
            {41, {2048, 20, 15, 25, 15}},
            {46, {1, 1, 1, 2, 2, 3, 3}},
            {53, {2, 2, 2, 3, 3, 4, 4}},
            {60, {100, 0, 40, 0, 0}},
            {65, {10, 50}},
            {67, {1820, 15, 20, 910, 10, 10}},
            {83, {1820, 15, 15, 910, 10, 8, 100, 0, 40}},
            {92, {16, 10, 5}},
            {95, {2048, 25}},
            {97, {1024, 512, 1000, 15, 6}},
            {152, {40, 200, 100, 350, 80, 300, 120, 400, 250, 500, 100, 450}},
            {322, {5, 25}},
            {389, {20, 20, 25, 25, 25, 20, 30, 30}},
        };
        for (const auto& w : words) {
            int i = w.first;
            for (int v : w.second)
                SetAIParam(i++, v);
        }
        // Nobody offside unless a test moves the line.
        t0->m_iOffsideLineX = 130000;
        t1->m_iOffsideLineX = -130000;
        share->m_eMatchState = MATCH_STATE_NORMAL;
        share->m_ePrevMatchState = MATCH_STATE_NORMAL;
        share->m_nFramesSinceSetMatchState = 1000;
        t0->m_sTeamState = 1;
        t1->m_sTeamState = -1;
        ClearPitch();
        pool = static_cast<CDribblePool*>(t0->GetPool(AI_POOL_DRIBBLE));
        pool->m_pDraw = &draw;
    }
    void TearDown() override
    {
        if (pool)
            pool->m_pDraw = nullptr;
    }

    void SetAIParam(int word, int value) { const_cast<int*>(device->m_AIInfo.GetAIParamBlock())[word] = value; }
    CPlayer* M(int slot) { return t0->GetPlayer(slot); }  // a team-mate of the carrier
    CPlayer* O(int slot) { return t1->GetPlayer(slot); }  // an opponent
    void Put(CPlayer* p, int x, int z, int dir = 4)
    {
        p->m_Move.m_vPos = M3DXVector3(x, 0, z);
        p->m_Move.m_nDir = (uint16_t)dir;
        p->m_Move.m_nAngle = (uint16_t)(dir * 4096);
    }
    // Everybody out of the way: team 0 deep on its own left, team 1 deep on
    // the far side of its own half, both keepers on their lines.
    void ClearPitch()
    {
        for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
            Put(M(s), -100000 + 1000 * s, -80000, 4);
            Put(O(s), -60000 - 1000 * s, 80000, 12);
        }
        Put(M(0), -130000, 0, 4);
        Put(O(0), -20000, -84000, 12);
    }
    // The carrier with the ball at his feet, then every player's relation
    // to the ball and grid cell.
    void GiveBall(CPlayer* p)
    {
        ball.PutDownFootball(p->m_Move.m_vPos.x, p->m_Move.m_vPos.z);
        share->m_pBallOwner = p;
        Relate();
    }
    void Relate()
    {
        const M3DXVector3 b = ball.GetPosition();
        for (CTeam* t : {t0, t1}) {
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                const int dx = b.x - p->m_Move.m_vPos.x, dz = b.z - p->m_Move.m_vPos.z;
                p->m_Move.m_nBallDist = CVectorHelper::Distance(dx, dz);
                p->m_Move.m_nBallAngle = CVectorHelper::DegreeFromCoordinate(dx, dz);
                p->m_Move.m_nBallDir = (uint16_t)CVectorHelper::DirFromCoordinate(dx, dz);
            }
            t->CalGridCoordinates();
        }
    }

    ScriptedDraw draw;
    CDribblePool* pool = nullptr;
};
