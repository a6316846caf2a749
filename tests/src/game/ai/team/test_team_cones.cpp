// The crowding in front of a player (opponents in the cone toward the goal or
// straight ahead, and a team-mate in the cone behind) equals the plain count
// over every player's angle, for any placing and either side.
#include <cstdlib>
#include <random>

#include "src/game/ai/team/VectorHelper.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

int AngleOf(const M3DXVector3& from, const M3DXVector3& to)
{
    return CVectorHelper::DegreeFromCoordinate(to.x - from.x, to.z - from.z);
}

// The count as the plain walk takes it: every player's angle from p.
int PlainFormationArea(CTeam* t, CPlayer* p, bool towardGoal)
{
    const int r = towardGoal ? t->DegreeToGoal(p->m_Move.m_vPos) : t->ConvertDegree(16384);
    const int h = towardGoal ? 4096 : 5461;
    int count = 0;
    for (int s = 1; s < 11 && count < 2; ++s)
        if (CVectorHelper::DegreeDiffAbsIn(h, AngleOf(p->m_Move.m_vPos, t->m_pOpponent->GetPlayer(s)->m_Move.m_vPos), r))
            ++count;
    if (count < 2)
        return count;
    if (towardGoal)
        return 3;
    const int back = t->ConvertDegree(49152);
    for (int s = 1; s < 11; ++s) {
        const CPlayer* m = t->GetPlayer(s);
        if (m != p && CVectorHelper::DegreeDiffAbsIn(8192, AngleOf(p->m_Move.m_vPos, m->m_Move.m_vPos), back))
            return 2;
    }
    return 3;
}

using TeamCones = TeamMatchTest;

TEST_F(TeamCones, CrowdingInFrontMatchesThePlainConeCountForAnyPlacing)
{
    std::mt19937 rng(5461);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int seen[4] = {};
    for (int round = 0; round < 3000; ++round) {
        const int spread = round % 3 == 0 ? 10000 : round % 3 == 1 ? 40000 : 130000;
        const int cx = pick(-100000, 100000), cz = pick(-60000, 60000);
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < 11; ++s)
                Place(t, s, cx + pick(-spread, spread), cz + pick(-spread, spread));
        CTeam* t = round % 2 ? t1 : t0;
        CPlayer* p = t->GetPlayer(pick(1, 10));
        const M3DXVector3 at = p->m_Move.m_vPos;
        // Some players right beside p (a quarter turn off the axis), on p,
        // and on the edges of the cones.
        Place(t->m_pOpponent, pick(1, 10), at.x, at.z + pick(-9000, 9000));
        Place(t->m_pOpponent, pick(1, 10), at.x, at.z);
        Place(t, pick(1, 10), at.x, at.z + pick(-9000, 9000));
        Place(t->m_pOpponent, pick(1, 10), at.x + pick(-9000, 9000), at.z + pick(-9000, 9000));
        for (bool towardGoal : {true, false}) {
            const int want = PlainFormationArea(t, p, towardGoal);
            ASSERT_EQ(want, t->InFormationArea(p, towardGoal))
                << "round " << round << " toward goal " << towardGoal;
            ++seen[want];
        }
    }
    for (int c = 0; c <= 3; ++c)
        EXPECT_GT(seen[c], 50) << "count " << c;
}

}  // namespace
