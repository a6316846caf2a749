// The freedom the carrier's decision gives each team-mate (10 with nobody
// around, less for opponents close in front and, for the carrier, close at
// his sides or behind) equals the plain count over every opponent's distance
// and angle, for any placing and near limit.
#include <cstdlib>
#include <random>

#include "DribbleAttackFixture.h"

namespace {

// The freedom as the plain walk takes it: both the distance and the angle of
// every opponent, for every mate.
int PlainFreedom(CTeam* t, CPlayer* mate, bool isCarrier, int nearLimit)
{
    CTeam* op = t->m_pOpponent;
    const int sideLimit = isCarrier ? 0x3000 : 0x4000;
    const int toGoal = t->DegreeToGoal(mate->m_Move.m_vPos);
    int f = 10;
    for (int o = 0; op && o < CTeam::kFieldPlayers; ++o) {
        const CPlayer* q = op->GetPlayer(o);
        const M3DXVector3& a0 = mate->m_Move.m_vPos;
        const M3DXVector3& b0 = q->m_Move.m_vPos;
        const int d = CVectorHelper::Distance(b0.x - a0.x, b0.z - a0.z);
        const int a = std::abs(CVectorHelper::DegreeDiff(CVectorHelper::DegreeFromCoordinate(b0.x - a0.x, b0.z - a0.z), toGoal));
        int w = 0;
        if (a <= 0x1555)
            w = a <= 0xAAB ? 32 : 16;
        else if (a <= sideLimit)
            w = 8;
        if (w) {
            if (d < 768 * w) {
                f -= 1;
                if (d < 512 * w) {
                    f -= 2;
                    if (d < 256 * w)
                        f -= 4;
                }
            }
            if (f <= 0)
                f = 0;
        } else if (isCarrier) {
            if (d <= nearLimit) {
                f -= 1;
                if (d <= nearLimit / 2)
                    f -= 1;
            }
            if (f <= 0) {
                f = 0;
                break;
            }
        }
    }
    return f;
}

using DribbleFreedom = DribbleAttackTest;

TEST_F(DribbleFreedom, MatesFreedomMatchesThePlainCountForAnyPlacing)
{
    std::mt19937 rng(2011);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int seen[11] = {};
    for (int round = 0; round < 600; ++round) {
        // A crowd of every size: from a tight knot to half the pitch, so that
        // distances fall on both sides of each weight's reach.
        const int spread = round % 4 == 0 ? 8000 : round % 4 == 1 ? 20000 : round % 4 == 2 ? 40000 : 120000;
        const int cx = pick(-100000, 100000), cz = pick(-60000, 60000);
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            Put(M(s), cx + pick(-spread, spread), cz + pick(-spread, spread), pick(0, 15));
            Put(O(s), cx + pick(-spread, spread), cz + pick(-spread, spread), pick(0, 15));
        }
        // Some opponents right on a reach: 24576 (the widest weight) and
        // the near limit, straight ahead and straight behind.
        CPlayer* carrier = M(pick(1, 10));
        const int nearLimitWord = round % 3 == 0 ? pick(-5, 5) : pick(0, 150);
        SetAIParam(9, nearLimitWord);
        const int reaches[] = {24576, 24575, nearLimitWord * 256, nearLimitWord * 128, 12288, 8192};
        for (int k = 0; k < 3; ++k) {
            const int r = reaches[pick(0, 5)] * (pick(0, 1) ? 1 : -1);
            Put(O(pick(0, 10)), carrier->m_Move.m_vPos.x + r, carrier->m_Move.m_vPos.z, 4);
        }
        ball.PutDownFootball(carrier->m_Move.m_vPos.x, carrier->m_Move.m_vPos.z);
        share->m_pBallOwner = carrier;
        pool->InitDecide(carrier);
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* mate = M(s);
            const int want = PlainFreedom(t0, mate, mate == carrier, nearLimitWord * 256);
            ASSERT_EQ(want, pool->m_iMateFreedom[s]) << "round " << round << " slot " << s;
            ++seen[want];
        }
    }
    // The placings reach every freedom from none to full.
    for (int f : {0, 3, 6, 7, 9, 10})
        EXPECT_GT(seen[f], 10) << "freedom " << f;
}

}  // namespace
