// The dribble pool's shot choice: the open angle at the attacked goal past
// the opponents, the shot candidate, and the open range beside the keeper.
//
// Angles are 16-bit (65,536 a turn). The goal mouth seen from the shooter
// runs from the first post's angle a1 up to the other post's a2; the gap
// search works in offsets from a1, so that the mouth never wraps round 0.
#include <cstdint>
#include <cstdlib>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/DribblePool.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

enum {
    kGoalLineX = 0x21000,
    kPostZ = 0x2800,
    kShootDirLen = 0x1000,
    kKeeperHalfWidth = 0x4B0,
    kKeeperNear = 0x4800,
    kFieldAreaCentre = 2,     // in front of goal
    kFieldAreaMiddle = 3,     // the centre of the middle third
    kMaxQuality = 5,
    kOpenQuality = 4,
    kMatchLengths = 5,
};

// The chance in percent that a decision keeps its shot, by the match-length
// setting (5, 10, 15 and 20 minutes, then the shortest match). With these a
// 20-minute match ends with a quarter to a half more goals than a 5-minute
// one, where keeping every chance gave four times as many.
const int kShotKeptPercent[kMatchLengths] = {100, 25, 13, 7, 100};

// Thirty minutes of the match clock (12,000 units a game minute).
const uint32_t kShotDroughtClock = 30u * 12000u;
// Forty-five minutes of the match clock without a shot: the side tries its
// luck from farther out.
const uint32_t kLongShotDroughtClock = 45u * 12000u;

// The match clock since the side's last shot (from the kick-off when it has
// none), or -1 without a match.
int64_t ClockWithoutShot(const CTeam* team)
{
    const _TeamShareStatus* s = team ? team->m_pShareStatus : nullptr;
    if (!s || !s->m_pTeamManager)
        return -1;
    const _MatchFigures& f = s->m_pTeamManager->GetFigures(team->m_iTeamIndex);
    const uint32_t since = f.m_nShots > 0 ? f.m_uLastShotClock : 0u;
    return s->m_uMatchTime >= since ? (int64_t)(s->m_uMatchTime - since) : -1;
}

int Angle(const M3DXVector3& from, const M3DXVector3& to)
{
    return CVectorHelper::DegreeFromCoordinate(to.x - from.x, to.z - from.z);
}

// The angles from a point to the first and the other post of the goal the
// team attacks (the first post is the one at -z for a team attacking +x).
void PostAngles(const CTeam* team, const M3DXVector3& from, int* a1, int* a2)
{
    const bool plus = team->m_bSide != 0;
    const int gx = plus ? kGoalLineX : -kGoalLineX;
    const int z1 = plus ? -kPostZ : kPostZ;
    *a1 = CVectorHelper::DegreeFromCoordinate(gx - from.x, z1 - from.z);
    *a2 = CVectorHelper::DegreeFromCoordinate(gx - from.x, -z1 - from.z);
}

struct Gap {
    int start = 0;
    int end = 0;
    bool Open() const { return start < end; }
    int Length() const { return end - start; }
    bool Holds(int x) const { return Open() && x >= start && x <= end; }
};

}  // namespace

void CDribblePool::CheckBestShootAngle(CPlayer* shooter, int* angle, int* quality)
{
    int dummyAngle = 0, dummyQuality = 0;
    if (!angle)
        angle = &dummyAngle;
    if (!quality)
        quality = &dummyQuality;
    CTeam* team = shooter ? shooter->m_pTeam : m_pTeam;
    if (!shooter || !team) {
        *angle = 0;
        *quality = 0;
        return;
    }
    const M3DXVector3& from = shooter->m_Move.m_vPos;
    int a1 = 0, a2 = 0;
    PostAngles(team, from, &a1, &a2);
    // Offsets from a1; the mouth is [0, span].
    const int span = CVectorHelper::DegreeDiff(a1, a2);
    auto onMouth = [span](int x) { return span >= 0 ? (x >= 0 && x <= span) : (x <= 0 && x >= span); };

    // 1-3. Each opponent covers [c - h, c + h]; the first in the mouth splits
    // it, later ones cut the part below them.
    CTeam* opp = team->m_pOpponent;
    bool split = false;
    Gap lower, upper;
    if (opp) {
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* o = opp->GetPlayer(s);
            if (o->m_nControl == PLAYER_CONTROL_NONE)
                continue;
            const int c = Angle(from, o->m_Move.m_vPos);
            const int side = team->AIParam(s == 0 ? 100 : 101) * 256;
            M3DXVector3 moved = o->m_Move.m_vPos;
            moved.z += side;
            const int h = std::abs(CVectorHelper::DegreeDiff(c, Angle(from, moved)));
            const int cOff = CVectorHelper::DegreeDiff(a1, c);
            const int lo = cOff - h, hi = cOff + h;
            if (!split) {
                if (onMouth(lo) || onMouth(hi)) {
                    split = true;
                    lower.start = 0;
                    lower.end = lo;
                    upper.start = hi;
                    upper.end = span;
                }
                continue;
            }
            if (lower.Open() && (lower.Holds(lo) || lower.Holds(hi)))
                lower.end = lo;
            else if (upper.Open() && (upper.Holds(lo) || upper.Holds(hi)))
                upper.end = lo;
            if (!lower.Open() && !upper.Open())
                break;
        }
    }

    // 4. The choice.
    if (!split) {
        *angle = (a1 + span / 2) & 0xFFFF;
        *quality = kMaxQuality;
        return;
    }
    const int Ll = lower.Length(), Lu = upper.Length();
    const int threshold = team->AIParam(97);
    const Gap* chosen = nullptr;
    if (lower.Open() && upper.Open()) {
        if (Ll - Lu > threshold)
            chosen = &lower;
        else if (Lu - Ll > threshold)
            chosen = &upper;
        else
            chosen = Draw(0, 1) == 0 ? &lower : &upper;
    } else if (lower.Open()) {
        chosen = &lower;
    } else if (upper.Open()) {
        chosen = &upper;
    }
    int aim = 0, width = 0;
    if (chosen) {
        aim = chosen->start + chosen->Length() / 2;
        width = chosen->Length();
    } else {
        aim = Draw(0, 1) == 0 ? team->AIParam(98) : span - team->AIParam(98);
    }

    // 5. The quality.
    CPlayer* keeper = opp ? opp->GetPlayer(0) : nullptr;
    if (!keeper || !keeper->IsBlockDoor())
        *quality = kMaxQuality;
    else if (!chosen)
        *quality = 1;
    else {
        // The data keep the divisor positive; without it the width adds nothing.
        const int per = team->AIParam(99);
        const int q = (per > 0 ? width / per : 0) + 2;
        *quality = q > kOpenQuality ? kOpenQuality : q;
    }
    // 6.
    *angle = (a1 + aim) & 0xFFFF;
}

bool CDribblePool::IsShotDrought() const
{
    return ClockWithoutShot(m_pTeam) >= (int64_t)kShotDroughtClock;
}

bool CDribblePool::IsLongShotDrought() const
{
    return ClockWithoutShot(m_pTeam) >= (int64_t)kLongShotDroughtClock;
}

void CDribblePool::SelectShoot(CPlayer* carrier)
{
    CTeam* team = m_pTeam;
    if (!carrier || !team)
        return;
    const int area = team->InFieldArea(carrier);
    if (area != kFieldAreaCentre && area != kFieldAreaMiddle)
        return;
    // In a longer match the carrier takes a chance less readily: the clock
    // runs slower there, and the same rate of shots a second would pile up
    // goals with the minutes. Each decision keeps the shot with the length's
    // chance.
    // A side that has gone kShotDroughtClock of the match clock without a
    // shot (from the kick-off, or from its last shot) keeps every chance, as
    // in the 5-minute match: thinned by decision, the chances of a side
    // that seldom reaches the goal came to nothing in one match in ten.
    const int length = carrier->MatchLengthSetting();
    const int keep = (length >= 0 && length < kMatchLengths) ? kShotKeptPercent[length] : 100;
    if (keep < 100 && !IsShotDrought() && Draw(1, 100) > keep)
        return;
    // 1.
    int angle = 0, quality = 0;
    CheckBestShootAngle(carrier, &angle, &quality);
    M3DXVector3 dir = CVectorHelper::Vec3FromDegreeAndLen(kShootDirLen, angle);
    M3DXVector3 aim = carrier->CovertShootDirToDest(&dir);
    // 2. A blocked path keeps the candidate with quality 0.
    const CFootBall* ball = team->GetBall();
    const M3DXVector3 from = ball ? ball->GetPosition() : carrier->m_Move.m_vPos;
    if (team->HaveEnemyBlock(CPU_DECIDE_SHOOT, from, aim, -1) == 0)
        quality = 0;
    // 3. The kick strength rides in y.
    aim.y = area == kFieldAreaMiddle ? Draw(50, 90) : Draw(10, 70);
    // 4.
    _CPUDecision& c = m_Candidates[CPU_DECIDE_SHOOT];
    c.m_nScore = 100;
    c.m_nLevel = quality;
    c.m_vTarget = aim;
    c.m_nDirection = CVectorHelper::DirFromDegree(angle);
    c.m_nTeamDir = team->ConvertDir(c.m_nDirection) & 15;
    c.m_pTarget = nullptr;
    c.m_nForward = 2;
}

int32_t CDribblePool::CheckShootAngle(CPlayer* shooter, int* low, int* high)
{
    int dummyLow = 0, dummyHigh = 0;
    if (!low)
        low = &dummyLow;
    if (!high)
        high = &dummyHigh;
    CTeam* team = shooter ? shooter->m_pTeam : m_pTeam;
    if (!shooter || !team) {
        *low = *high = 0;
        return 1;
    }
    // 1.
    int a1 = 0, a2 = 0;
    PostAngles(team, shooter->m_Move.m_vPos, &a1, &a2);
    const int lo = a1 < a2 ? a1 : a2, hi = a1 < a2 ? a2 : a1;
    *low = lo;
    *high = hi;
    // 2.
    CPlayer* keeper = team->m_pOpponent ? team->m_pOpponent->GetPlayer(0) : nullptr;
    if (!keeper || !keeper->IsBlockDoor(nullptr, nullptr))
        return 1;
    // 3. The gaps left and right of the keeper.
    const int k = (keeper->m_Move.m_nBallAngle + 0x8000) & 0xFFFF;
    const int d = keeper->m_Move.m_nBallDist;
    const int w = d <= kKeeperNear ? FX_Atan2Idx(kKeeperHalfWidth, d) : 0;
    const int gl = (k - w) - lo, gr = hi - (k + w);
    bool left;
    if (gl > 2 * gr)
        left = true;
    else if (gr > 2 * gl)
        left = false;
    else
        left = gl >= Draw(0, gl + gr > 0 ? gl + gr : 0);
    if (left)
        *high = k - w;
    else
        *low = k + w;
    return 1;
}
