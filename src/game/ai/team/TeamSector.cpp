// Questions a team asks about the space around a point: crowding in front of
// a player, threat of a position, free directions, opponents in a sector or
// in a ball's path, and whether a player stands in a zone.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/team/DribblePool.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

enum {
    kGoalLine256 = 528,
    kThreatStep1 = 1200,
    kThreatOther = 888,
    kPlayerThreatStep = 4,
    kConeToGoal = 4096,
    kConeForward = 5461,
    kConeBehind = 8192,
    kAttackAngle = 16384,
    kBackAngle = 49152,
    kSectorNearDistance = 2400,
    kWideCheckDist = 11999,
    kFullWidthDist = 5999,
    kFullHalfWidth = 16384,
    kKickOffFrames = 20,
    kSlotStriker = 9,
};

int Dist(const M3DXVector3& a, const M3DXVector3& b) { return CVectorHelper::Distance(b.x - a.x, b.z - a.z); }

int Angle(const M3DXVector3& from, const M3DXVector3& to)
{
    return CVectorHelper::DegreeFromCoordinate(to.x - from.x, to.z - from.z);
}

// True when angle lies strictly inside (centre - half, centre + half) on the circle.
bool InsideArc(int angle, int centre, int half)
{
    const int d = CVectorHelper::DegreeDiff(centre, angle);
    return d > -half && d < half;
}

// The tangents of a cone's half width less and more one step (half width
// below a quarter turn).
struct ConeEdge {
    int half;
    double tanIn, tanOut;
    explicit ConeEdge(int h)
        : half(h),
          tanIn(std::tan((h - 1) * (2.0 * 3.14159265358979323846 / 65536.0))),
          tanOut(std::tan((h + 1) * (2.0 * 3.14159265358979323846 / 65536.0)))
    {
    }
};

// The unit vector of a 16-bit angle (the angle of (dx, dz) is 32768 minus
// atan2(dx, dz) in steps), to tell cheaply which points lie inside a cone
// about it. A point more than a quarter turn off it has an angle, rounded
// to a step, at least 16383 steps off, far outside any cone narrower than
// that.
struct ConeAxis {
    double x, z;
    explicit ConeAxis(int angle)
    {
        const double t = angle * (2.0 * 3.14159265358979323846 / 65536.0);
        x = std::sin(t);
        z = -std::cos(t);
    }
    // Whether the angle of to - from, rounded to a step as
    // DegreeFromCoordinate gives it, lies within the cone's half width of
    // the axis (DegreeDiffAbsIn(half, angle, axis)): 1 yes, 0 no, -1 when
    // only the rounded angle can tell (to on from, or within a step of the
    // cone's edge). The rounded angle is within half a step of the true
    // one, whose tangent off the axis is the cross over the dot product, so
    // a true angle a step inside the edge is inside and one a step beyond
    // it is beyond; the double arithmetic errs by far less than a step.
    int Within(const M3DXVector3& from, const M3DXVector3& to, const ConeEdge& edge) const;
};

int ConeAxis::Within(const M3DXVector3& from, const M3DXVector3& to, const ConeEdge& edge) const
{
    const int ix = to.x - from.x, iz = to.z - from.z;
    if (ix == 0 && iz == 0)
        return -1;
    const double dx = (double)ix, dz = (double)iz;
    const double dot = x * dx + z * dz;
    if (dot <= 0.0)
        return 0;  // a quarter turn off or more: beyond any cone narrower than that
    const double cross = std::fabs(x * dz - z * dx);
    if (cross < dot * edge.tanIn)
        return 1;
    if (cross > dot * edge.tanOut)
        return 0;
    return -1;
}

const ConeEdge kGoalCone(kConeToGoal), kForwardCone(kConeForward), kBehindCone(kConeBehind);

// DegreeDiffAbsIn(edge.half, Angle(from, to), axis), the angle taken only
// where the cone's edge is too near to tell without it.
bool InCone(const ConeAxis& axisVector, int axis, const ConeEdge& edge, const M3DXVector3& from, const M3DXVector3& to)
{
    const int w = axisVector.Within(from, to, edge);
    if (w >= 0)
        return w == 1;
    return CVectorHelper::DegreeDiffAbsIn(edge.half, Angle(from, to), axis);
}

}  // namespace

int CTeam::InFormationArea(CPlayer* p, bool towardGoal)
{
    if (!p || !m_pOpponent)
        return 0;
    const int r = towardGoal ? DegreeToGoal(p->m_Move.m_vPos) : ConvertDegree(kAttackAngle);
    const ConeEdge& cone = towardGoal ? kGoalCone : kForwardCone;
    const ConeAxis ahead(r);
    int count = 0;
    for (int s = 1; s < kFieldPlayers && count < 2; ++s) {
        const CPlayer* o = m_pOpponent->GetPlayer(s);
        if (InCone(ahead, r, cone, p->m_Move.m_vPos, o->m_Move.m_vPos))
            ++count;
    }
    if (count < 2)
        return count;
    if (towardGoal)
        return 3;
    const int back = ConvertDegree(kBackAngle);
    const ConeAxis behind(back);
    for (int s = 1; s < kFieldPlayers; ++s) {
        const CPlayer* m = GetPlayer(s);
        if (m == p)
            continue;
        if (InCone(behind, back, kBehindCone, p->m_Move.m_vPos, m->m_Move.m_vPos))
            return 2;
    }
    return 3;
}

int CTeam::GetThreatenFromPoint(bool positiveEnd, const M3DXVector3& point, int step) const
{
    if (step <= 0)
        step = 1;
    const int g = positiveEnd ? kGoalLine256 : -kGoalLine256;
    const int d = CVectorHelper::Distance(g - (point.x >> 8), -(point.z >> 8));
    const int q = d / step;
    const int v = (step == 1 ? kThreatStep1 : kThreatOther) - step * q;
    return v < 0 ? 0 : v;
}

int CTeam::GetPlayerThreaten(int slot)
{
    const CPlayer* p = GetPlayer(slot);
    return p ? GetThreatenFromPoint(m_bSide != 0, p->m_Move.m_vPos, kPlayerThreatStep) : 0;
}

int CTeam::GetPlayerBestDirection(CPlayer* p)
{
    int d = m_bSide ? 4 : 12;
    if (!p || p->m_Move.m_nCommand != PLAYER_COMMAND_GETBALL)
        return d;
    // Every direction counts as free until the player's own dribble test
    // exists.
    bool freeDir[16];
    for (bool& f : freeDir)
        f = true;
    if (p->m_nSlot == kSlotStriker && m_pShareStatus &&
        (m_pShareStatus->m_ePrevMatchState == MATCH_STATE_GOAL || m_pShareStatus->m_ePrevMatchState == MATCH_STATE_KICK_OFF) &&
        m_pShareStatus->m_nFrameCounter < kKickOffFrames)
        d = p->m_Move.m_nDir & 15;
    if (freeDir[d])
        return d;
    for (int k = 1; k <= 7; ++k) {
        const int lo = (d - k) & 15, hi = (d + k) & 15;
        if (freeDir[lo] && freeDir[hi])
            return Math::Random(10) > 5 ? lo : hi;
        if (freeDir[lo])
            return lo;
        if (freeDir[hi])
            return hi;
    }
    return freeDir[(d + 8) & 15] ? (d + 8) & 15 : -1;
}

bool CTeam::IsPlayerInSector(int centre, int halfWidth, int range, CPlayer* p, int* outAngle, int* outDistance,
                             int8_t fromBall, const M3DXVector3* origin)
{
    if (!p)
        return false;
    int theta;
    const M3DXVector3 o = origin ? *origin : p->m_Move.m_vPos;
    if (fromBall)
        theta = (p->m_Move.m_nBallAngle + 32768) & 65535;
    else if (o.x == p->m_Move.m_vPos.x && o.z == p->m_Move.m_vPos.z)
        theta = p->m_Move.m_nAngle ^ 32768;
    else
        theta = Angle(o, p->m_Move.m_vPos);
    if (outAngle)
        *outAngle = theta;
    if (!InsideArc(theta, centre & 65535, halfWidth))
        return false;
    const int dist = fromBall ? p->m_Move.m_nBallDist : Dist(o, p->m_Move.m_vPos);
    if (outDistance)
        *outDistance = dist;
    return dist <= range;
}

int CTeam::GetBlockPlayerInSectorByDis(int centre, int halfWidth, int range, int* count, int8_t fromBall,
                                       const M3DXVector3* origin)
{
    if (count)
        *count = 0;
    if (!m_pOpponent)
        return -1;
    int best = -1, bestDist = 0;
    for (int s = 0; s < kFieldPlayers; ++s) {
        CPlayer* o = m_pOpponent->GetPlayer(s);
        int a = 0, dist = 0;
        if (!IsPlayerInSector(centre, halfWidth, range, o, &a, &dist, fromBall, origin))
            continue;
        if (count)
            ++*count;
        if (dist > kSectorNearDistance && (best < 0 || dist < bestDist)) {
            best = s;
            bestDist = dist;
        }
    }
    return best;
}

int CTeam::GetBlockPlayerInSector(int centre, int halfWidth, int range, int maxOffset, int8_t fromBall,
                                  const M3DXVector3* origin)
{
    if (!m_pOpponent)
        return -1;
    int best = -1, bestOffset = 0;
    for (int s = 0; s < kFieldPlayers; ++s) {
        CPlayer* o = m_pOpponent->GetPlayer(s);
        int theta = 0, dist = 0;
        bool inside = IsPlayerInSector(centre, halfWidth, range, o, &theta, &dist, fromBall, origin);
        if (!inside && o->m_Move.m_nBallDist <= kWideCheckDist && halfWidth < kFullHalfWidth) {
            const int wide = o->m_Move.m_nBallDist <= kFullWidthDist
                                 ? kFullHalfWidth
                                 : (2 * halfWidth < kFullHalfWidth ? 2 * halfWidth : kFullHalfWidth);
            inside = IsPlayerInSector(centre, wide, range, o, &theta, &dist, fromBall, origin);
        }
        if (!inside)
            continue;
        const int off = std::abs(CVectorHelper::DegreeDiff(centre, theta));
        if (off <= maxOffset && (best < 0 || off < bestOffset)) {
            best = s;
            bestOffset = off;
        }
    }
    return best;
}

int CTeam::HaveEnemyBlock(CPU_DECIDE_TYPE type, M3DXVector3 from, M3DXVector3 to, int direction)
{
    const int D = Dist(from, to);
    const int A = Angle(from, to);
    // The thresholds of the kind of play, read once for the whole walk over
    // the players (they do not change during it).
    int prm[9] = {};
    const CDevice* device = GetDevice();
    auto load = [&](std::initializer_list<int> words) {
        int i = 0;
        for (int w : words)
            prm[i++] = device ? device->GetAIParam(w) : 0;  // AIParam(w), through one device
    };
    int dribbleK = 0;
    switch (type) {
    case CPU_DECIDE_DRIBBLE:
        load({6, 8, 12, 10});
        dribbleK = std::abs(CVectorHelper::DirDiff(ConvertDir(CVectorHelper::DirFromDegree(A)), direction));
        break;
    case CPU_DECIDE_LOBPASS:
        load({42, 41, 43, 44, 45});
        break;
    case CPU_DECIDE_LONGPASS:
        load({67, 68, 69, 70, 71, 72});
        break;
    case CPU_DECIDE_CROSS:
        load({83, 84, 85, 86, 87, 88});
        break;
    case CPU_DECIDE_SHOOT:
        load({96, 95});
        break;
    default:
        load({155, 152, 40, 35, 34, 37, 39, 36, 38});
        break;
    }
    // The dribble's first ring, widened by how far the facing is off the
    // line; the same for every player.
    int dribbleA = prm[0], dribbleR = prm[1] * 256;
    if (type == CPU_DECIDE_DRIBBLE) {
        const int k = dribbleK;
        if (k > 5) {
            dribbleR += 12288;
            dribbleA += 3072;
        } else if (k >= 1) {
            dribbleR += k * 8192 / 6;
            dribbleA += k * 2048 / 6;
        }
    }
    // The largest angle off the line that any test below can accept.
    int widest = 0;
    auto widen = [&widest](int a) { widest = a > widest ? a : widest; };
    switch (type) {
    case CPU_DECIDE_DRIBBLE:  // ad < a, that is ad <= a - 1
        for (int i = 0; i <= 4; ++i)
            widen(dribbleA + i * prm[3] - 1);
        break;
    case CPU_DECIDE_LOBPASS:
    case CPU_DECIDE_SHOOT:
        widen(prm[1]);
        break;
    case CPU_DECIDE_LONGPASS:
    case CPU_DECIDE_CROSS:
        for (int i = 0; i <= 4; ++i)
            widen(prm[0] + i * prm[3]);
        break;
    default:
        widen(prm[4]);
        for (int i = 1; i <= 4; ++i) {
            const int a = prm[7] + (i - 1) * prm[8];
            widen(a);
            widen(a >> 1);
        }
        break;
    }
    // A player behind the kicker (a negative dot product of his offset with
    // the line) is over a quarter turn off the line. Each angle is the
    // rounded true one, so the difference of the two is at most one step
    // short of the true difference: at least kQuarterLess. When every bound
    // is below that, such a player fails every angle test, and kQuarterLess
    // fails them all too, so it stands in for his angle.
    enum { kQuarterLess = 16383 };
    const bool rejectBehind = widest < kQuarterLess;
    const int64_t lineX = (int64_t)to.x - from.x, lineZ = (int64_t)to.z - from.z;
    // The rings of the short pass, the same for every player.
    int passL[5] = {}, passA[5] = {}, passR[5] = {};
    if (type != CPU_DECIDE_DRIBBLE && type != CPU_DECIDE_LOBPASS && type != CPU_DECIDE_LONGPASS &&
        type != CPU_DECIDE_CROSS && type != CPU_DECIDE_SHOOT) {
        const int span = (prm[0] - prm[1]) * 256;
        const int q = (span != 0 ? (int)(2000LL * (D - prm[1] * 256) / span) : 0) + 500;
        const int reach = prm[2] * q < D ? prm[2] * q : D;
        for (int i = 1; i <= 4; ++i) {
            passL[i] = (prm[5] + (i - 1) * prm[6]) * 256 + D;
            passA[i] = prm[7] + (i - 1) * prm[8];
            passR[i] = reach - (i - 1) * (q >> 1);
        }
    }
    // Where every test of a player needs him nearer the kicker than some
    // ring, a player at or beyond the farthest of them passes none.
    // (The shot is left out: a player outside its ring still gives level 1.)
    bool nearOnly = false;
    int64_t farthest = INT64_MIN;  // he may pass a test only when dq < farthest
    auto reachTo = [&farthest](int64_t limit) { farthest = limit > farthest ? limit : farthest; };
    switch (type) {
    case CPU_DECIDE_DRIBBLE:  // dq < ring
        nearOnly = true;
        for (int i = 0; i <= 4; ++i)
            reachTo(dribbleR + i * prm[2] * 256);
        break;
    case CPU_DECIDE_LOBPASS:
    case CPU_DECIDE_LONGPASS:
    case CPU_DECIDE_CROSS:
    case CPU_DECIDE_SHOOT:
        break;
    default:  // dq <= ring, for the first ring and each later L and R
        nearOnly = true;
        reachTo((int64_t)(prm[3] * 256 + D) + 1);
        for (int i = 1; i <= 4; ++i) {
            reachTo((int64_t)passL[i] + 1);
            reachTo((int64_t)passR[i] + 1);
        }
        break;
    }
    const bool needsReceiver = type == CPU_DECIDE_LOBPASS || type == CPU_DECIDE_LONGPASS || type == CPU_DECIDE_CROSS;
    int level = 5;
    // The player's distance from the kicker is taken by the walk, which
    // passes over the absent and the too far without a call.
    auto examine = [&](CPlayer* pl, int dq, bool opponent) {
        const int dT = needsReceiver ? Dist(to, pl->m_Move.m_vPos) : 0;
        // The angle off the line costs the most: it is taken only when the
        // distance tests leave it to decide.
        int adTaken = -1;
        auto ad = [&]() {
            if (adTaken < 0) {
                if (rejectBehind &&
                    lineX * (pl->m_Move.m_vPos.x - from.x) + lineZ * (pl->m_Move.m_vPos.z - from.z) < 0)
                    adTaken = kQuarterLess;
                else
                    adTaken = std::abs(CVectorHelper::DegreeDiff(Angle(from, pl->m_Move.m_vPos), A));
            }
            return adTaken;
        };
        int n = -1;
        switch (type) {
        case CPU_DECIDE_DRIBBLE: {
            const int a = dribbleA, r = dribbleR;
            for (int i = 0; i <= 4 && n < 0; ++i)
                if (dq < r + i * prm[2] * 256 && ad() < a + i * prm[3])
                    n = i;
            break;
        }
        case CPU_DECIDE_LOBPASS:
            if ((dq <= prm[0] * 256 && ad() <= prm[1]) || dT <= prm[2] * 256)
                n = 0;
            for (int i = 1; i <= 4 && n < 0; ++i)
                if (dT <= (prm[3] + (i - 1) * prm[4]) * 256)
                    n = i;
            break;
        case CPU_DECIDE_LONGPASS:
        case CPU_DECIDE_CROSS: {
            const int a = prm[0], r = prm[1], e = prm[2];
            const int as = prm[3], rs = prm[4], es = prm[5];
            for (int i = 0; i <= 4 && n < 0; ++i)
                if ((dq <= (r + i * rs) * 256 && ad() <= a + i * as) || (opponent && dT <= (e + i * es) * 256))
                    n = i;
            break;
        }
        case CPU_DECIDE_SHOOT:
            n = (dq <= prm[0] * 256 && ad() <= prm[1]) ? 0 : 1;
            break;
        default: {
            if (dq <= prm[3] * 256 + D && ad() <= prm[4])
                n = 0;
            for (int i = 1; i <= 4 && n < 0; ++i) {
                const int L = passL[i];
                const int a = passA[i];
                const int Rn = passR[i];
                if ((dq <= L && dq > Rn && ad() <= a) || (dq <= Rn && ad() <= (a >> 1)))
                    n = i;
            }
            break;
        }
        }
        if (n >= 0 && n < level)
            level = n;
    };
    auto walk = [&](CTeam* side, bool opponent) {
        for (int s = 0; s < kFieldPlayers; ++s) {
            CPlayer* pl = side->GetPlayer(s);
            if (pl->m_nControl == PLAYER_CONTROL_NONE)
                continue;
            const int dq = Dist(from, pl->m_Move.m_vPos);
            if (nearOnly && dq >= farthest)
                continue;
            examine(pl, dq, opponent);
        }
    };
    if ((type == CPU_DECIDE_LONGPASS || type == CPU_DECIDE_CROSS))
        walk(this, false);
    if (m_pOpponent)
        walk(m_pOpponent, true);
    return level;
}

int CTeam::isPlayerInNextActiveZone(int slot, const _TeamFormation_PlayerInfo* info, int, int)
{
    const CPlayer* P = GetPlayer(slot);
    if (!P || !info)
        return 0;
    const int c = info->m_nCol + P->m_nStrategyCol / 2;
    const int w = info->m_nRow + P->m_nStrategyRow / 2;
    const int x0 = GridToPos(2 * (c - info->m_nBack) - 1) >> 1;
    const int x1 = GridToPos(2 * (c + info->m_nForward) + 1) >> 1;
    const int z0 = GridToPos(2 * (w - info->m_nSideLeft) - 1) >> 1;
    const int z1 = GridToPos(2 * (w + info->m_nSideRight) + 1) >> 1;
    const int px = P->m_Move.m_vPos.x, pz = P->m_Move.m_vPos.z;
    const bool inX = std::abs(px - x0) + std::abs(px - x1) == std::abs(GridToPos(info->m_nBack + info->m_nForward + 1));
    const bool inZ =
        std::abs(pz - z0) + std::abs(pz - z1) == std::abs(GridToPos(info->m_nSideLeft + info->m_nSideRight + 1));
    if (inX && inZ)
        return -1;
    return CVectorHelper::Distance(px - 256 * c, pz - 256 * w);
}

int CTeam::GetCloseDir(int centre, int halfWidth, int dir)
{
    const int lo = (centre - halfWidth) & 15, hi = (centre + halfWidth) & 15;
    const int fromLo = CVectorHelper::DirDiff(lo, dir), fromHi = CVectorHelper::DirDiff(hi, dir);
    if (fromLo > 0 && fromHi < 0)
        return std::abs(fromLo) < std::abs(fromHi) ? lo : hi;
    return dir;
}

int CTeam::CheckSector(CPlayer* p, M3DXVector3, CPU_DECIDE_TYPE type)
{
    enum { kPassHalfWidth = 5461, kPassMaxOffset = 2703 };
    if (type != CPU_DECIDE_SHORTPASS || !p)
        return -1;
    return GetBlockPlayerInSector(p->m_Move.m_nBallAngle, kPassHalfWidth, p->m_Move.m_nBallDist, kPassMaxOffset, 1,
                                  nullptr);
}
