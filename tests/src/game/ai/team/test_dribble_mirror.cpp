// The ball carrier's decision does not depend on which team he plays for nor
// on which end that team attacks: a situation and its mirror image (every
// position turned half a turn about the centre spot) give the same
// candidates, with mirrored targets and directions, for team 0 attacking +x,
// team 1 attacking -x, team 0 attacking -x and team 1 attacking +x.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "DribbleAttackFixture.h"
#include "engine/m3d/MathRandom.h"

namespace {

struct Spot {
    int slot;
    int x, z;
    int dir;  // 16-way, for a team attacking +x
};

// One situation, written for a carrier attacking +x.
struct Situation {
    const char* name;
    Spot carrier;
    std::vector<Spot> mates;
    std::vector<Spot> opponents;
};

// What a decision is made of, seen from the attacking team.
struct Seen {
    int fieldArea = 0;
    int freedom[CTeam::kFieldPlayers] = {};
    int score[10] = {}, level[10] = {}, dir[10] = {}, target[10] = {}, forward[10] = {};
    int tx[10] = {}, tz[10] = {};
    int decision = -1;

    std::string Diff(const Seen& o) const
    {
        std::ostringstream s;
        if (fieldArea != o.fieldArea)
            s << " field area " << fieldArea << " v " << o.fieldArea << ";";
        for (int i = 0; i < CTeam::kFieldPlayers; ++i)
            if (freedom[i] != o.freedom[i])
                s << " freedom[" << i << "] " << freedom[i] << " v " << o.freedom[i] << ";";
        for (int k = 0; k < 10; ++k) {
            if (score[k] != o.score[k])
                s << " score[" << k << "] " << score[k] << " v " << o.score[k] << ";";
            if (score[k] <= 0 || o.score[k] <= 0)
                continue;
            if (level[k] != o.level[k])
                s << " level[" << k << "] " << level[k] << " v " << o.level[k] << ";";
            if (dir[k] != o.dir[k])
                s << " dir[" << k << "] " << dir[k] << " v " << o.dir[k] << ";";
            if (target[k] != o.target[k])
                s << " target[" << k << "] " << target[k] << " v " << o.target[k] << ";";
            if (forward[k] != o.forward[k])
                s << " forward[" << k << "] " << forward[k] << " v " << o.forward[k] << ";";
            // The shot's aim point within the goal mouth is left out: the
            // gap choice is compared through the shot's quality (level).
            if (k != CPU_DECIDE_SHOOT && (std::abs(tx[k] - o.tx[k]) > 1 || std::abs(tz[k] - o.tz[k]) > 1))
                s << " point[" << k << "] (" << tx[k] << "," << tz[k] << ") v (" << o.tx[k] << "," << o.tz[k]
                  << ");";
        }
        if (decision != o.decision)
            s << " decision " << decision << " v " << o.decision << ";";
        return s.str();
    }
};

class DribbleMirrorTest : public DribbleAttackTest {
protected:
    // Plays the situation for team `attacker` attacking +x (plusX) or -x and
    // returns the decision seen in +x coordinates.
    Seen Play(const Situation& sit, int attacker, bool plusX)
    {
        CTeam* att = tm->GetTeam(attacker);
        CTeam* def = tm->GetTeam(1 - attacker);
        att->m_bSide = plusX ? 1 : 0;
        def->m_bSide = plusX ? 0 : 1;
        att->m_sTeamState = 1;
        def->m_sTeamState = -1;
        att->m_iOffsideLineX = plusX ? 130000 : -130000;
        def->m_iOffsideLineX = plusX ? -130000 : 130000;
        const int m = plusX ? 1 : -1;
        auto put = [&](CPlayer* p, const Spot& s) { Put(p, m * s.x, m * s.z, plusX ? s.dir : (s.dir + 8) & 15); };
        // Everybody else far away and out of the play, mirrored as well.
        for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
            put(att->GetPlayer(s), Spot{s, -100000 + 1000 * s, -80000, 4});
            put(def->GetPlayer(s), Spot{s, -60000 - 1000 * s, 80000, 12});
        }
        put(att->GetPlayer(0), Spot{0, -130000, 0, 4});
        put(def->GetPlayer(0), Spot{0, 131000, 0, 12});
        for (const Spot& s : sit.mates)
            put(att->GetPlayer(s.slot), s);
        for (const Spot& s : sit.opponents)
            put(def->GetPlayer(s.slot), s);
        CPlayer* carrier = att->GetPlayer(sit.carrier.slot);
        put(carrier, sit.carrier);
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->m_Move.m_vPrevPos = p->m_Move.m_vPos;
                p->m_Move.m_vVelocity = M3DXVector3(0, 0, 0);
            }
        GiveBall(carrier);
        share->m_pLastBallOwner = carrier;

        CDribblePool* p = static_cast<CDribblePool*>(att->GetPool(AI_POOL_DRIBBLE));
        ScriptedDraw d;
        d.cycle = true;
        p->m_pDraw = &d;
        p->m_bPending = 0;
        p->m_Decision.m_nType = -1;
        Math::SeedRandom(7);
        p->Decide(carrier, 0);
        p->m_pDraw = nullptr;

        Seen r;
        r.fieldArea = p->m_iFieldArea;
        for (int i = 0; i < CTeam::kFieldPlayers; ++i)
            r.freedom[i] = p->m_iMateFreedom[i];
        for (int k = 0; k < 10; ++k) {
            const _CPUDecision& c = p->m_Candidates[k];
            r.score[k] = c.m_nScore;
            r.level[k] = c.m_nLevel;
            r.dir[k] = c.m_nDirection < 0 ? c.m_nDirection : (plusX ? c.m_nDirection : (c.m_nDirection + 8) & 15);
            r.target[k] = c.m_pTarget ? c.m_pTarget->m_nSlot : -1;
            r.forward[k] = c.m_nForward;
            r.tx[k] = m * c.m_vTarget.x;
            r.tz[k] = m * c.m_vTarget.z;
        }
        r.decision = p->m_Decision.m_nType;
        return r;
    }

    void ExpectMirrored(const Situation& sit)
    {
        const Seen ref = Play(sit, 0, true);
        const struct {
            int team;
            bool plusX;
        } others[] = {{1, false}, {0, false}, {1, true}};
        for (const auto& o : others) {
            const Seen s = Play(sit, o.team, o.plusX);
            const std::string diff = ref.Diff(s);
            EXPECT_TRUE(diff.empty()) << sit.name << ": team 0 attacking +x v team " << o.team << " attacking "
                                      << (o.plusX ? "+x" : "-x") << ":" << diff;
        }
    }
};

TEST_F(DribbleMirrorTest, MirroredSituationsGiveMirroredDecisions)
{
    const Situation situations[] = {
        {"midfield carrier with mates ahead and aside",
         {6, -10000, 8000, 4},
         {{9, 30000, -12000, 4}, {10, 25000, 30000, 4}, {7, 0, -30000, 4}, {5, -25000, 5000, 4}},
         {{6, 5000, 4000, 12}, {5, 20000, 20000, 12}, {3, 45000, -5000, 12}, {2, 50000, 15000, 12}}},
        {"forward near the box on the left",
         {9, 85000, -20000, 4},
         {{10, 95000, 15000, 4}, {8, 70000, -45000, 4}, {7, 60000, 5000, 4}},
         {{2, 100000, -8000, 12}, {3, 105000, 10000, 12}, {4, 90000, -30000, 12}}},
        {"wide player in the attacking corner",
         {8, 110000, 60000, 4},
         {{9, 115000, 5000, 4}, {10, 100000, -15000, 4}, {7, 85000, 40000, 4}},
         {{1, 118000, 50000, 12}, {2, 120000, 4000, 12}, {3, 112000, -12000, 12}}},
        {"defender under pressure in his own third",
         {2, -95000, -25000, 4},
         {{3, -95000, 20000, 4}, {6, -60000, -5000, 4}, {5, -50000, -45000, 4}, {0, -128000, 0, 4}},
         {{9, -88000, -22000, 12}, {10, -80000, 10000, 12}, {8, -70000, -40000, 12}}},
        {"free run down the middle",
         {9, 20000, 0, 4},
         {{10, 40000, 25000, 4}, {8, 35000, -30000, 4}},
         {{2, 90000, -5000, 12}, {3, 90000, 15000, 12}}},
    };
    for (const Situation& s : situations)
        ExpectMirrored(s);
}

}  // namespace
