// A match for the pass, shot and kick tests: side 0 attacks +x, side 1 -x,
// everybody taking part and parked behind the halfway line out of the way,
// so that each test places only the players it looks at.
#pragma once

#include "tests/src/game/ai/match/input/PadTestHost.h"

#include "src/game/ai/ball/GoalRatingManager.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/team/VectorHelper.h"

class KickMatchTest : public PadMatchTest {
protected:
    void SetUp() override
    {
        PadMatchTest::SetUp();
        tm->GetTeam(0)->m_bSide = 1;
        tm->GetTeam(1)->m_bSide = 0;
        for (int side = 0; side < 2; ++side)
            for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
                Place(Player(side, slot), -120000 + 2000 * side, -60000 + 11000 * slot);
        PlaceBall(0, 0);
        Math::SeedRandom(1234);
    }
    // The passer: side 0, slot 5, at (x, z) facing direction dir.
    CPlayer* Passer(int x = 0, int z = 0, int dir = 4)
    {
        CPlayer* p = Player(0, 5);
        Place(p, x, z);
        Face(p, dir);
        return p;
    }
    static void Face(CPlayer* p, int dir)
    {
        p->m_Move.m_nDir = (uint16_t)dir;
        p->m_Move.m_nAngle = (uint16_t)(dir << 12);
    }
};
