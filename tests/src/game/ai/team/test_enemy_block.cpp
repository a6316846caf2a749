// The team's enemy-block level (how near a player stands to the line of a
// pass, a shot or a dribble) gives, for every kind of play, threshold and
// placing, the level of the plain walk over the players that takes every
// distance and angle.
#include <cstdlib>
#include <initializer_list>
#include <random>

#include "src/game/ai/team/DribblePool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

int Dist(const M3DXVector3& a, const M3DXVector3& b) { return CVectorHelper::Distance(b.x - a.x, b.z - a.z); }

int Angle(const M3DXVector3& from, const M3DXVector3& to)
{
    return CVectorHelper::DegreeFromCoordinate(to.x - from.x, to.z - from.z);
}

// The level as the plain walk takes it: both distances and the angle off the
// line of every available player, then the tests of the kind of play.
int PlainBlockLevel(CTeam* team, CPU_DECIDE_TYPE type, M3DXVector3 from, M3DXVector3 to, int direction)
{
    const int D = Dist(from, to);
    const int A = Angle(from, to);
    int prm[9] = {};
    auto load = [&](std::initializer_list<int> words) {
        int i = 0;
        for (int w : words)
            prm[i++] = team->AIParam(w);
    };
    switch (type) {
    case CPU_DECIDE_DRIBBLE: load({6, 8, 12, 10}); break;
    case CPU_DECIDE_LOBPASS: load({42, 41, 43, 44, 45}); break;
    case CPU_DECIDE_LONGPASS: load({67, 68, 69, 70, 71, 72}); break;
    case CPU_DECIDE_CROSS: load({83, 84, 85, 86, 87, 88}); break;
    case CPU_DECIDE_SHOOT: load({96, 95}); break;
    default: load({155, 152, 40, 35, 34, 37, 39, 36, 38}); break;
    }
    int level = 5;
    auto examine = [&](CPlayer* pl, bool opponent) {
        if (pl->m_nControl == PLAYER_CONTROL_NONE)
            return;
        const int dq = Dist(from, pl->m_Move.m_vPos);
        const int dT = Dist(to, pl->m_Move.m_vPos);
        const int ad = std::abs(CVectorHelper::DegreeDiff(Angle(from, pl->m_Move.m_vPos), A));
        int n = -1;
        switch (type) {
        case CPU_DECIDE_DRIBBLE: {
            int a = prm[0], r = prm[1] * 256;
            const int k =
                std::abs(CVectorHelper::DirDiff(team->ConvertDir(CVectorHelper::DirFromDegree(A)), direction));
            if (k > 5) {
                r += 12288;
                a += 3072;
            } else if (k >= 1) {
                r += k * 8192 / 6;
                a += k * 2048 / 6;
            }
            for (int i = 0; i <= 4 && n < 0; ++i)
                if (dq < r + i * prm[2] * 256 && ad < a + i * prm[3])
                    n = i;
            break;
        }
        case CPU_DECIDE_LOBPASS:
            if ((dq <= prm[0] * 256 && ad <= prm[1]) || dT <= prm[2] * 256)
                n = 0;
            for (int i = 1; i <= 4 && n < 0; ++i)
                if (dT <= (prm[3] + (i - 1) * prm[4]) * 256)
                    n = i;
            break;
        case CPU_DECIDE_LONGPASS:
        case CPU_DECIDE_CROSS:
            for (int i = 0; i <= 4 && n < 0; ++i)
                if ((dq <= (prm[1] + i * prm[4]) * 256 && ad <= prm[0] + i * prm[3]) ||
                    (opponent && dT <= (prm[2] + i * prm[5]) * 256))
                    n = i;
            break;
        case CPU_DECIDE_SHOOT:
            n = (dq <= prm[0] * 256 && ad <= prm[1]) ? 0 : 1;
            break;
        default: {
            const int span = (prm[0] - prm[1]) * 256;
            const int q = (span != 0 ? (int)(2000LL * (D - prm[1] * 256) / span) : 0) + 500;
            const int reach = prm[2] * q < D ? prm[2] * q : D;
            if (dq <= prm[3] * 256 + D && ad <= prm[4])
                n = 0;
            for (int i = 1; i <= 4 && n < 0; ++i) {
                const int L = (prm[5] + (i - 1) * prm[6]) * 256 + D;
                const int a = prm[7] + (i - 1) * prm[8];
                const int Rn = reach - (i - 1) * (q >> 1);
                if ((dq <= L && dq > Rn && ad <= a) || (dq <= Rn && ad <= (a >> 1)))
                    n = i;
            }
            break;
        }
        }
        if (n >= 0 && n < level)
            level = n;
    };
    if (type == CPU_DECIDE_LONGPASS || type == CPU_DECIDE_CROSS)
        for (int s = 0; s < 11; ++s)
            examine(team->GetPlayer(s), false);
    if (team->m_pOpponent)
        for (int s = 0; s < 11; ++s)
            examine(team->m_pOpponent->GetPlayer(s), true);
    return level;
}

class EnemyBlock : public TeamMatchTest {
protected:
    void SetAIParam(int word, int value) { const_cast<int*>(device->m_AIInfo.GetAIParamBlock())[word] = value; }
};

TEST_F(EnemyBlock, LevelMatchesThePlainWalkForAnyThresholdsAndPlacing)
{
    // Angle thresholds (65,536 steps a turn) and distances (256 units a step).
    const int angleWords[] = {6, 10, 41, 67, 70, 83, 86, 95, 34, 36, 38};
    const int distanceWords[] = {8, 12, 42, 43, 44, 45, 68, 69, 71, 72, 84, 85, 87, 88, 96, 155, 152, 35, 37, 39};
    std::mt19937 rng(20111);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto spot = [&]() { return M3DXVector3(pick(-140000, 140000), 0, pick(-90000, 90000)); };
    int levelsSeen[6] = {};
    for (int round = 0; round < 400; ++round) {
        // Narrow angles in some rounds (players behind the kicker fail every
        // angle test), beyond a quarter turn in others.
        const int widestAngle = round % 3 == 0 ? 20000 : round % 3 == 1 ? 8000 : 2000;
        for (int w : angleWords)
            SetAIParam(w, pick(-50, widestAngle));
        for (int w : distanceWords)
            SetAIParam(w, pick(-4, 70));
        SetAIParam(40, pick(0, 6));
        for (int side = 0; side < 2; ++side)
            for (int s = 0; s < 11; ++s) {
                CTeam* t = side ? t1 : t0;
                t->GetPlayer(s)->SetAvailable(pick(0, 5) != 0);
                t->GetPlayer(s)->m_Move.m_vPos = spot();
            }
        for (int trial = 0; trial < 40; ++trial) {
            CTeam* team = trial % 2 ? t1 : t0;
            CTeam* other = trial % 2 ? t0 : t1;
            M3DXVector3 from = spot(), to = spot();
            if (trial % 10 == 0)
                to = from;  // a line of no length
            else if (trial % 10 == 1)
                to = M3DXVector3(from.x + pick(-3000, 3000), 0, from.z + pick(-3000, 3000));
            else if (trial % 10 == 2 || trial % 10 == 3) {
                // Along the x axis in whole steps, with players on the line at
                // whole steps too: distances fall right on the rings.
                to = M3DXVector3(from.x + 256 * pick(1, 150), 0, from.z);
                for (int k = 0; k < 4; ++k)
                    other->GetPlayer(pick(0, 10))->m_Move.m_vPos = M3DXVector3(from.x + 256 * pick(-20, 150), 0, from.z);
            }
            // Some players on the kicker, across the line from him and close
            // behind and ahead of him.
            other->GetPlayer(pick(0, 10))->m_Move.m_vPos = from;
            other->GetPlayer(pick(0, 10))->m_Move.m_vPos =
                M3DXVector3(from.x - (to.z - from.z) / 4, 0, from.z + (to.x - from.x) / 4);
            other->GetPlayer(pick(0, 10))->m_Move.m_vPos =
                M3DXVector3(from.x + pick(-6000, 6000), 0, from.z + pick(-6000, 6000));
            other->GetPlayer(pick(0, 10))->m_Move.m_vPos =
                M3DXVector3(from.x + (to.x - from.x) / 3, 0, from.z + (to.z - from.z) / 3 + pick(-2000, 2000));
            for (int type = 0; type < CPU_DECIDE_COUNT; ++type) {
                const int direction = type == CPU_DECIDE_DRIBBLE ? pick(0, 15) : -1;
                const int want = PlainBlockLevel(team, (CPU_DECIDE_TYPE)type, from, to, direction);
                ASSERT_EQ(want, team->HaveEnemyBlock((CPU_DECIDE_TYPE)type, from, to, direction))
                    << "round " << round << " trial " << trial << " type " << type;
                ++levelsSeen[want];
            }
        }
    }
    // The placings reach every level, so each ring of each test was tried.
    for (int level = 0; level <= 5; ++level)
        EXPECT_GT(levelsSeen[level], 100) << "level " << level;
}

}  // namespace
