// Where a player's pass or shot goes and who is meant to receive it: the
// short, long, centre, through and long through passes, the through-pass
// destination ahead of a runner, crosses into the box and the shot's aim.
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerSetPieceLinks.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/VarsManager.h"

namespace {

// The VAR_ entries are indices handed to Var(), so changing one reads a different tuning variable;
// the k entries are plain values. Lengths use 2560 units to the metre, hence 256 to the decimetre.
// Angles use 65536 to the full turn, so 16384 is a quarter turn, and directions count 16 steps of
// 4096 each.
enum {
    // Tuning variables.
    VAR_NO_RECEIVER_COEF = 102,
    VAR_CHOOSE_SQUARE_SIZE_DM = 103,
    VAR_CHOOSE_MIN_DIST_DM = 104,
    VAR_AVOID_OPPONENT_DIST_CM = 105,
    VAR_AVOID_DISPLACEMENT_CM = 106,
    VAR_DMIN = 134,
    VAR_DMAX = 135,
    VAR_UNDER_DMIN_PERCENT = 136,
    VAR_UNDER_DMIN_MIN = 137,
    VAR_SHOOT_FIXED_AIM = 147,

    kUnitsPerMetre = 2560,
    kGoalLineX = 135168,
    kFieldPlayers = 11,
    kNoSlot = -1,

    // Short pass.
    kTolerance45 = 8192,
    kTolerance90 = 16384,
    kShortPassMaxDist = 92160,
    // 100 units inside kGoalLineX, so a short pass aimed at a receiver on the line still stays in
    // play.
    kPitchInnerX = 135068,
    kPitchInnerZ = 85916,
    // Long pass.
    kLongPassAngleLimit = 5999,
    // Just under 6 m, added towards the attacked goal when a long pass is hit harder than its
    // receivers call for.
    kOvershoot = 15000,
    kOvershootPower = 70,
    kShortVariantPower = 200,
    kLongThroughMax = 27000,
    // Through pass.
    kHumanNear = 16384,
    kHumanMid = 24576,
    kHumanFar = 49152,
    // The computer's lead distances are 1.6, 6.4 and 12.8 m. They are shorter than the human ones
    // above, and the choice between the two sets is made once in GetThroughPassDestination.
    kCpuNear = 4096,
    kCpuMid = 16384,
    kCpuFar = 32768,
    kWindowZLimit = 84016,
    kWindowXLimit = 133120,
    kBehindReplacement = 18432,
    kBendHeight = 2400,
    // About 10 degrees, the least turn given to a pass that has to be bent.
    kMinBend = 1820,
    // 10 m short of the goal line, which leaves room between a through pass and the goalkeeper.
    kDepthLimitX = 109568,
    kWidthLimitZ = 81920,
    // CPU cross.
    kCrossMinBallDist = 60000,
    kCrossNoneDist = 16777215,
    kCrossBallClearance = 22784,
    kCrossInnerX = 108160,
    kCrossNearLimitX = 119808,
    kCrossFarLimitX = 132668,
    kCrossMinHeight = 45,
    // Shot.
    kPostOffset = 7680,
    kFixedAimZ = 4275,
};

// Maps a pad direction to a cell of a 3 by 3 grid stored row by row. Direction 0 is towards -z and
// gives the middle of row 0, cell 1; direction 4 is towards +x and gives the end of row 1, cell 5.
// The odd directions hold -1 and fall back to the centre cell.
const int kCrossZoneByDir[16] = {1, -1, 2, -1, 5, -1, 8, -1, 7, -1, 6, -1, 3, -1, 0, -1};
const int kCrossZoneNoDir = 4;

// Side 1 attacks towards +x and side 0 towards -x. A player without a team counts as side 1, so
// the sign choices built on this have a value even then.
int Side(const CPlayer* p) { return (p->m_pTeam && !p->m_pTeam->m_bSide) ? 0 : 1; }
// Direction 4 points along +x and 12 along -x, matching the side above.
int AttackDir(const CPlayer* p) { return Side(p) ? 4 : 12; }
int Var(int i) { return VarsManager::getVar(i); }
int Dist(const M3DXVector3& a, const M3DXVector3& b) { return (a - b).Length(); }

CPlayer* TeamPlayer(CTeam* t, int slot) { return t ? t->GetPlayer(slot) : nullptr; }
// The player's own link to the opponents wins; the team's link is only the fallback. Either may be
// null, which TeamPlayer turns into a null player.
CTeam* OpTeam(const CPlayer* p)
{
    if (p->m_pOpTeam)
        return p->m_pOpTeam;
    return p->m_pTeam ? p->m_pTeam->m_pOpponent : nullptr;
}

// Counting the team's players taking part downward from slot 10, the
// (11 - k)-th one; null when fewer take part.
CPlayer* PlayerByOffset(CTeam* t, int k)
{
    // With k = 10 one player is wanted, the highest slot taking part; with k = 9 it is the second
    // highest.
    int wanted = kFieldPlayers - k;
    for (int slot = kFieldPlayers - 1; slot >= 0 && wanted > 0; --slot) {
        CPlayer* q = TeamPlayer(t, slot);
        if (q && q->m_nControl != PLAYER_CONTROL_NONE && --wanted == 0)
            return q;
    }
    return nullptr;
}

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// |o.z| no larger than |o.x / 2|.
void LimitSideways(M3DXVector3& o)
{
    const int half = std::abs(o.x / 2);
    if (std::abs(o.z) > half)
        o.z = o.z < 0 ? -half : half;
}

}  // namespace

// Entry point that settles defaults and dispatches by pass type. Null outputs are redirected to
// local scratch variables so the selectors can write without checks. For the short, long and
// through passes dir is a direction 0-15, while the centre pass and corner kick read the same
// argument as a full 16-bit angle.
int8_t CPlayer::SelectPassPoint(int dir, SELECTPASSPOINT_TYPE type, int power, M3DXVector3* point, CPlayer** receiver)
{
    M3DXVector3 scratchPoint;
    CPlayer* scratchReceiver = nullptr;
    if (!point)
        point = &scratchPoint;
    if (!receiver)
        receiver = &scratchReceiver;
    if (dir == -1)
        dir = m_Move.m_nDir;
    *receiver = nullptr;

    const int matchState = GetShareMatchState();
    // At a kick-off or after a goal the requested type, direction and power are ignored: the ball
    // goes to a partner picked by slot, second highest for side 0 and highest for side 1.
    if (matchState == MATCH_STATE_GOAL || matchState == MATCH_STATE_KICK_OFF) {
        CPlayer* partner = PlayerByOffset(m_pTeam, Side(this) ? 10 : 9);
        if (partner) {
            *receiver = partner;
            *point = partner->m_Move.m_vPos;
        }
        return 1;
    }
    switch (type) {
    case SELECTPASSPOINT_SHORTPASS:
    case SELECTPASSPOINT_SHORTPASS2:
        return SelectPassPoint_ShortPass(dir, type, power, point, receiver, false, nullptr);
    case SELECTPASSPOINT_LONGPASS: return SelectPassPoint_LongPass(dir, power, point, receiver);
    case SELECTPASSPOINT_CENTERPASS: return SelectPassPoint_CenterPass(dir, power, point, receiver);
    case SELECTPASSPOINT_THROUGHPASS: return SelectPassPoint_ThroughPass(dir, power, point, receiver);
    case SELECTPASSPOINT_LONGTHROUGHPASS: return SelectPassPoint_LongThroughPass(dir, power, point, receiver);
    case SELECTPASSPOINT_CORNERKICK: return SelectPassPoint_CornerKick(dir, power, point, receiver);
    default: return 0;
    }
}

// Picks a team mate by a mix of distance and angle, widening the search in stages: 45 degrees, 90
// degrees, then a square around the passer. Returns 1 with a receiver and 0 with only a spot in
// the given direction. A forced receiver skips the whole search, including its distance and angle
// limits.
int8_t CPlayer::SelectPassPoint_ShortPass(int dir, SELECTPASSPOINT_TYPE, int, M3DXVector3* point, CPlayer** receiver,
                                          bool avoidOpponents, CPlayer* forcedReceiver)
{
    M3DXVector3 scratchPoint;
    CPlayer* scratchReceiver = nullptr;
    if (!point)
        point = &scratchPoint;
    if (!receiver)
        receiver = &scratchReceiver;
    if (dir == -1)
        dir = m_Move.m_nDir;
    *receiver = nullptr;
    // The minimum distance divides the score: never below one unit.
    int minDist = Var(VAR_CHOOSE_MIN_DIST_DM) * 256;
    if (minDist < 1)
        minDist = 1;
    const bool keeper = m_nSlot == 0;
    const M3DXVector3& me = m_Move.m_vPos;
    const int dirDegree = CVectorHelper::DegreeFromDir(dir & 15);

    int chosen = kNoSlot;
    if (forcedReceiver) {
        // Only the slot number is kept; the receiver is looked up again in this player's own team
        // below, which is why the range check comes first.
        if (forcedReceiver->m_nSlot >= 0 && forcedReceiver->m_nSlot < kFieldPlayers)
            chosen = forcedReceiver->m_nSlot;
    } else {
        // The goalkeeper starts with the wide cone and so gets a single pass through the loop.
        int tolerance = keeper ? kTolerance90 : kTolerance45;
        for (;;) {
            unsigned bestScore = UINT_MAX;
            int bestAngle = INT_MAX;
            for (int i = 0; i < kFieldPlayers; ++i) {
                CPlayer* q = TeamPlayer(m_pTeam, i);
                if (!q || q == this || q->m_nControl == PLAYER_CONTROL_NONE)
                    continue;
                const M3DXVector3& qp = q->m_Move.m_vPos;
                const int a = std::abs(CVectorHelper::DegreeDiff(
                    dirDegree, CVectorHelper::DegreeFromCoordinate(qp.x - me.x, qp.z - me.z)));
                const int d = Dist(qp, me);
                if (a > tolerance || d < minDist || d > kShortPassMaxDist)
                    continue;
                // Lower is better. Each extra minimum distance costs 4 points and each 22.5
                // degrees costs 10. With a minimum of 2560, a player at 12800 and 4096 off the
                // direction scores 16 + 10 = 26. The range test above guarantees d >= minDist, so
                // the unsigned subtraction cannot wrap.
                const unsigned score = (unsigned)(4 * (d - minDist)) / (unsigned)minDist + (unsigned)((a * 10) >> 12);
                bool take = false;
                // Equal scores go to the smaller angle, and a tie on both is settled by a random
                // draw so the lower slot is not favoured every time.
                if (score < bestScore)
                    take = true;
                else if (score == bestScore && a < bestAngle)
                    take = true;
                else if (score == bestScore && a == bestAngle)
                    take = Math::Random(10) > 5;
                if (take) {
                    chosen = i;
                    bestScore = score;
                    bestAngle = a;
                }
            }
            // The second condition ends the search after the 90 degree pass; without it an empty
            // result would loop forever.
            if (chosen != kNoSlot || tolerance != kTolerance45)
                break;
            tolerance = kTolerance90;
        }
        // Last resort for outfield players. The untouched UINT_MAX in bestScore is the sign that
        // the square held nobody.
        if (chosen == kNoSlot && !keeper) {
            unsigned best = 0, bestScore = UINT_MAX, bestAngle = 0, bestLength = 0;
            SelectPassPoint_InSquare(dir, (unsigned)minDist, best, bestScore, bestAngle, bestLength);
            if (bestScore != UINT_MAX)
                chosen = (int)best;
        }
    }

    CPlayer* r = chosen == kNoSlot ? nullptr : TeamPlayer(m_pTeam, chosen);
    if (!r) {
        // The coefficient is a percentage of 10 m: 100 gives 25600 units. The ball is simply
        // played that far in the wanted direction.
        const int len = (int)(Var(VAR_NO_RECEIVER_COEF) * 25600 / 100.0);
        *point = me + CVectorHelper::Vec3FromDirAndLen(len, dir & 15);
        point->y = 0;
        return 0;
    }
    *receiver = r;
    *point = M3DXVector3(r->m_Move.m_vPos.x, 0, r->m_Move.m_vPos.z);

    if (!keeper && avoidOpponents) {
        // Metres from here on.
        const float m = (float)kUnitsPerMetre;
        // Unit vector from passer to receiver. The length test avoids dividing by zero when both
        // stand on the same spot.
        float ux = (float)(r->m_Move.m_vPos.x - me.x) / m;
        float uz = (float)(r->m_Move.m_vPos.z - me.z) / m;
        const float len = std::sqrt(ux * ux + uz * uz);
        if (len >= 1e-7f) {
            ux /= len;
            uz /= len;
        }
        const float f = (float)Dist(r->m_Move.m_vPos, me) / m - 1.0f;
        const float reach = (float)Var(VAR_AVOID_OPPONENT_DIST_CM) / 100.0f;
        CTeam* op = OpTeam(this);
        for (int i = 0; i < kFieldPlayers; ++i) {
            CPlayer* o = TeamPlayer(op, i);
            if (!o)
                continue;
            const float dx = (float)(o->m_Move.m_vPos.x - me.x) / m;
            const float dz = (float)(o->m_Move.m_vPos.z - me.z) / m;
            // Splits the opponent's position into the distance along the pass line and the signed
            // distance to its side. Only opponents more than 2 m from the passer and over 1 m
            // short of the receiver can be in the way.
            const float along = dx * ux + dz * uz;
            const float lateral = uz * dx - ux * dz;
            if (along > 2.0f && along < f && std::fabs(lateral) <= reach) {
                const float s = (float)Var(VAR_AVOID_DISPLACEMENT_CM) / 100.0f;
                // Shifts the target to the side away from the opponent. For a pass along +x, an
                // opponent 1 m towards +z has lateral -1 and the target moves towards -z. The
                // first blocking slot decides and the loop stops, so shifts never add up.
                const float sx = lateral <= 0.0f ? uz * s : -uz * s;
                const float sz = lateral <= 0.0f ? -ux * s : ux * s;
                point->x += (int)(sx * m);
                point->z += (int)(sz * m);
                break;
            }
        }
    }
    // Done last because the sidestep above can push the target over a line.
    if (point->x < -kPitchInnerX)
        point->x = -kPitchInnerX;
    if (point->x > kPitchInnerX)
        point->x = kPitchInnerX;
    if (point->z < -kPitchInnerZ)
        point->z = -kPitchInnerZ;
    if (point->z > kPitchInnerZ)
        point->z = kPitchInnerZ;
    return 1;
}

// Looks in an axis-aligned box around the passer and takes the smallest angle to the direction,
// whatever the distance beyond minDist. The caller must set bestScore to the maximum beforehand:
// the outputs are written only on an improvement, and with the strict comparison the lower slot
// keeps a tie.
void CPlayer::SelectPassPoint_InSquare(int dir, unsigned minDist, unsigned& best, unsigned& bestScore,
                                       unsigned& bestAngle, unsigned& bestLength)
{
    const int square = Var(VAR_CHOOSE_SQUARE_SIZE_DM) * 256;
    const M3DXVector3& me = m_Move.m_vPos;
    const int dirDegree = CVectorHelper::DegreeFromDir(dir & 15);
    for (int i = 0; i < kFieldPlayers; ++i) {
        CPlayer* q = TeamPlayer(m_pTeam, i);
        // Only players taking part: a pass to somebody off the pitch would
        // go nowhere.
        if (!q || q == this || q->m_nControl == PLAYER_CONTROL_NONE)
            continue;
        const M3DXVector3& qp = q->m_Move.m_vPos;
        if (std::abs(qp.x - me.x) > square || std::abs(qp.z - me.z) > square)
            continue;
        const int d = Dist(qp, me);
        if ((unsigned)d < minDist)
            continue;
        const unsigned a = (unsigned)std::abs(
            CVectorHelper::DegreeDiff(dirDegree, CVectorHelper::DegreeFromCoordinate(qp.x - me.x, qp.z - me.z)));
        if (a < bestScore) {
            best = (unsigned)i;
            bestScore = a;
            bestAngle = a;
            bestLength = (unsigned)d;
        }
    }
}

// Uses power to choose among the team mates in a narrow cone, not to set the exact length: a weak
// pass goes to the nearest and a strong one to the farthest. Only when the cone is empty does the
// length computed from power decide the target.
int8_t CPlayer::SelectPassPoint_LongPass(int dir, int power, M3DXVector3* point, CPlayer** receiver)
{
    M3DXVector3 scratchPoint;
    CPlayer* scratchReceiver = nullptr;
    if (!point)
        point = &scratchPoint;
    if (!receiver)
        receiver = &scratchReceiver;
    if (dir == -1)
        dir = m_Move.m_nDir;
    dir &= 15;
    *receiver = nullptr;
    const int minLen = Var(VAR_DMIN) * kUnitsPerMetre;
    const int maxLen = Var(VAR_DMAX) * kUnitsPerMetre;
    int p = power;
    int ceiling = maxLen;
    // Powers from 200 upwards encode a shorter variant: 260 becomes p = 30, and the upper length
    // drops to a third of the maximum.
    if (power >= kShortVariantPower) {
        p = (power - kShortVariantPower) / 2;
        ceiling = maxLen / 3;
    }
    // Linear between the two lengths. With limits of 20 and 60 m, power 50 gives 40 m.
    int len = (int)(minLen + (int64_t)p * (ceiling - minLen) / 100);
    const M3DXVector3& me = m_Move.m_vPos;
    const M3DXVector3 aim = me + CVectorHelper::Vec3FromDirAndLen(len, dir);

    struct Candidate {
        int slot, angle, dist;
    } cands[kFieldPlayers];
    int count = 0;
    const int dirDegree = CVectorHelper::DegreeFromDir(dir);
    // Starts at slot 1, so the goalkeeper is never a candidate in the cone, though the fallback
    // below does consider him.
    for (int i = 1; i < kFieldPlayers; ++i) {
        CPlayer* q = TeamPlayer(m_pTeam, i);
        if (!q || q == this || q->m_nControl == PLAYER_CONTROL_NONE)
            continue;
        const M3DXVector3& qp = q->m_Move.m_vPos;
        const int angle = CVectorHelper::DegreeFromCoordinate(qp.x - me.x, qp.z - me.z);
        if (std::abs(CVectorHelper::DegreeDiff(dirDegree, angle)) > kLongPassAngleLimit)
            continue;
        cands[count++] = {i, angle, Dist(qp, me)};
    }

    // With nobody in the cone the ball goes to the aimed spot itself, and the receiver is whoever
    // stands nearest to that spot.
    if (count == 0) {
        int best = INT_MAX;
        for (int i = 0; i < kFieldPlayers; ++i) {
            CPlayer* q = TeamPlayer(m_pTeam, i);
            if (!q || q == this || q->m_nControl == PLAYER_CONTROL_NONE)
                continue;
            const int d = Dist(q->m_Move.m_vPos, aim);
            if (d < best) {
                best = d;
                *receiver = q;
            }
        }
        *point = aim;
        return 1;
    }

    // Nearest first (stable, so equal distances keep slot order).
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && cands[j].dist < cands[j - 1].dist; --j) {
            const Candidate t = cands[j];
            cands[j] = cands[j - 1];
            cands[j - 1] = t;
        }
    // Cuts the power range into count + 1 bands. With three candidates a band is 25: p = 60 gives
    // index 2, the farthest, and p = 80 gives 3, which is clamped to 2 but still marks a possible
    // overshoot. At most ten candidates exist, so the inner quotient is at least 9 and never zero.
    const int h = p / (100 / (count + 1));
    const int index = h < 0 ? 0 : (h > count - 1 ? count - 1 : h);
    len = cands[index].dist;
    const int angle = cands[index].angle;
    const int convertedDir = m_pTeam ? m_pTeam->ConvertDir(dir) : dir;
    // The extra length needs power past the last candidate's band, more than 70, and a converted
    // direction within two steps of 4.
    const bool overshoot = h >= count && p > kOvershootPower && CVectorHelper::DirDiffAbsIn(2, convertedDir, 4);
    // A receiver nearer than the minimum length has his distance rescaled by a percentage and then
    // held above a separate floor. The angle stays his, so the target slides along the line to
    // him.
    if (len < minLen) {
        len = (int)((int64_t)len * Var(VAR_UNDER_DMIN_PERCENT) / 100);
        const int floor = Var(VAR_UNDER_DMIN_MIN) * kUnitsPerMetre;
        if (len < floor)
            len = floor;
    }
    *point = me + CVectorHelper::Vec3FromDegreeAndLen(len, angle);
    if (overshoot)
        *point += CVectorHelper::Vec3FromDirAndLen(kOvershoot, AttackDir(this));
    *receiver = TeamPlayer(m_pTeam, cands[index].slot);
    return 1;
}

// Computes a spot only and leaves the receiver null. The angle is a 16-bit one, and the length is
// measured from the ball, or from the player when there is no ball.
int8_t CPlayer::SelectPassPoint_CenterPass(int angle, int power, M3DXVector3* point, CPlayer** receiver)
{
    if (receiver)
        *receiver = nullptr;
    const int minLen = Var(VAR_DMIN) * kUnitsPerMetre;
    const int maxLen = Var(VAR_DMAX) * kUnitsPerMetre;
    int d;
    // Power -1 asks for the middle of the range. Otherwise power 100 adds about two thirds of the
    // maximum: with limits of 20 and 60 m, power 60 gives 51200 + 61440 = 112640 units, or 44 m.
    if (power == -1)
        d = (minLen + maxLen) / 2;
    else
        d = minLen + (int)(((int64_t)power * ((maxLen / 100) * 2)) / 3);
    int len;
    if (d > maxLen) {
        len = maxLen;
    } else {
        // 3840 is one and a half metres in units, so the floor is 1.5 times the minimum length: 30
        // m for a minimum of 20.
        const int floor = Var(VAR_DMIN) * 3840;
        len = d > floor ? d : floor;
    }
    CFootBall* ball = GetShareBall();
    const M3DXVector3 from = ball ? ball->GetPosition() : m_Move.m_vPos;
    if (point) {
        *point = from + CVectorHelper::Vec3FromDegreeAndLen(len, angle & 0xFFFF);
        point->y = 0;
    }
    return 1;
}

// Shares the centre pass calculation, so here too the angle is 16-bit and no receiver is named.
int8_t CPlayer::SelectPassPoint_CornerKick(int angle, int power, M3DXVector3* point, CPlayer** receiver)
{
    return SelectPassPoint_CenterPass(angle, power, point, receiver);
}

// The short pass picks the receiver first, then his position is replaced by a spot ahead of him.
// Without a receiver the short pass's own spot and its result 0 go back unchanged.
int8_t CPlayer::SelectPassPoint_ThroughPass(int dir, int power, M3DXVector3* point, CPlayer** receiver)
{
    M3DXVector3 scratchPoint;
    CPlayer* scratchReceiver = nullptr;
    if (!point)
        point = &scratchPoint;
    if (!receiver)
        receiver = &scratchReceiver;
    const int8_t result =
        SelectPassPoint_ShortPass(dir, SELECTPASSPOINT_SHORTPASS, power, point, receiver, false, nullptr);
    if (*receiver)
        GetThroughPassDestination(*receiver, this, power, point, 0);
    return result;
}

int8_t CPlayer::SelectPassPoint_LongThroughPass(int dir, int power, M3DXVector3* point, CPlayer** receiver)
{
    M3DXVector3 scratchPoint;
    CPlayer* scratchReceiver = nullptr;
    if (!point)
        point = &scratchPoint;
    if (!receiver)
        receiver = &scratchReceiver;
    const int8_t result = SelectPassPoint_ThroughPass(dir, power, point, receiver);
    if (*receiver) {
        const M3DXVector3& r = (*receiver)->m_Move.m_vPos;
        // Works on the offset from the receiver, so the lead grows and not the whole pass. A lead
        // of 16000 becomes 20000, while 24576 would become 30720 and is cut to 27000.
        M3DXVector3 o = *point - r;
        o = M3DXVector3(o.x * 5 / 4, o.y * 5 / 4, o.z * 5 / 4);
        if (o.Length() > kLongThroughMax)
            o = CVectorHelper::Vec3FromCoordinateAndLen(kLongThroughMax, o.x, o.z);
        *point = r + o;
    }
    return result;
}

// Places the ball ahead of the receiver. The computer reads the defenders near him and looks for a
// spot equally far from him and from them; a human's pass, or a forced one, goes straight ahead.
// The result may then be bent off the passer's line and is last held inside the depth and width
// limits, in that order, since each step works on the previous one's result.
void CPlayer::GetThroughPassDestination(CPlayer* receiver, CPlayer* passer, int, M3DXVector3* point, int8_t force)
{
    if (!receiver || !point)
        return;
    if (!passer)
        passer = this;
    // Taken from the player this is called on, while the side, team and starting point come from
    // the passer; the two can differ.
    const bool human = m_pInput != nullptr;
    const int nearLen = human ? kHumanNear : kCpuNear;
    const int midLen = human ? kHumanMid : kCpuMid;
    const int farLen = human ? kHumanFar : kCpuFar;
    const int side = Side(passer);
    const int f = side ? 1 : -1;
    const M3DXVector3 R = receiver->m_Move.m_vPos;
    const M3DXVector3 P = passer->m_Move.m_vPos;

    // From here on O is the offset from the receiver and D the destination, with D = R + O. A step
    // that changes one has to bring the other back in line before the next step uses it.
    M3DXVector3 O(f * nearLen, 0, 0);
    M3DXVector3 D = R + O;
    if (!human && !force) {
        // 1-2. The windows in which defenders bend the pass.
        const int dz = R.z - P.z;
        int zLo, zHi;
        // The window leans according to which side of the passer the receiver is on. With P.z = 0
        // and R.z = 2000 it runs from -4096 to 6096.
        if (dz < 1) {
            zLo = R.z - 4096;
            zHi = R.z + 8192;
        } else if (dz <= 4096) {
            zLo = P.z - 4096;
            zHi = R.z + 4096;
        } else {
            zLo = R.z - 8192;
            zHi = R.z + 4096;
        }
        // Taken before the clamping, so near a touchline the split between low and high defenders
        // does not shift with the cut window.
        const int zMid = (int)(((int64_t)zLo + zHi) / 2);
        zLo = zLo < -kWindowZLimit ? -kWindowZLimit : (zLo > kWindowZLimit ? kWindowZLimit : zLo);
        zHi = zHi < -kWindowZLimit ? -kWindowZLimit : (zHi > kWindowZLimit ? kWindowZLimit : zHi);
        // Reaches forward from the receiver only. Both sides look equally deep: in this
        // computer-only branch twice midLen and farLen are both 32768.
        int xLo = side ? R.x : R.x - 2 * midLen;
        int xHi = side ? R.x + farLen : R.x;
        xLo = xLo < -kWindowXLimit ? -kWindowXLimit : (xLo > kWindowXLimit ? kWindowXLimit : xLo);
        xHi = xHi < -kWindowXLimit ? -kWindowXLimit : (xHi > kWindowXLimit ? kWindowXLimit : xHi);
        // 3. The nearest defender on each side of the window's middle.
        CPlayer* low = nullptr;
        CPlayer* high = nullptr;
        // Starting at farLen also discards defenders in the window's corners who are farther away
        // than that.
        int lowDist = farLen, highDist = farLen;
        CTeam* op = OpTeam(passer);
        // Slot 0, the opposing goalkeeper, is left out, so he never bends the pass.
        for (int i = 1; i < kFieldPlayers; ++i) {
            CPlayer* q = TeamPlayer(op, i);
            if (!q)
                continue;
            const M3DXVector3& qp = q->m_Move.m_vPos;
            if (qp.x < xLo || qp.x > xHi || qp.z < zLo || qp.z > zHi)
                continue;
            const int d = Dist(qp, R);
            if (qp.z < zMid) {
                if (d < lowDist) {
                    lowDist = d;
                    low = q;
                }
            } else if (d < highDist) {
                highDist = d;
                high = q;
            }
        }
        int len = midLen;
        if (!low && !high) {
            O = M3DXVector3(f * midLen, 0, 0);
        } else if (!low || !high) {
            // 5. One defender: the point at zRef on the perpendicular
            // bisector of the receiver and the defender.
            const M3DXVector3 Q = low ? low->m_Move.m_vPos : high->m_Move.m_vPos;
            M3DXVector3 u = Q - R;
            u.Normalize();
            // A defender level with the receiver has a bisector running along x that never crosses
            // a chosen z, so the pass goes straight ahead instead of dividing by zero.
            if (u.x == 0) {
                O = M3DXVector3(f * midLen, 0, 0);
            } else {
                // With the defender on the low side the spot takes the larger z of receiver and
                // passer, otherwise the smaller, which leans it away from him.
                int zRef = low ? (R.z > P.z ? R.z : P.z) : (R.z < P.z ? R.z : P.z);
                zRef = zRef < zLo ? zLo : (zRef > zHi ? zHi : zRef);
                const int64_t midX = ((int64_t)R.x + Q.x) / 2;
                const int64_t midZ = ((int64_t)R.z + Q.z) / 2;
                // Solves the bisector for x at zRef. With R = (0, 0), Q = (8000, -4000) and zRef =
                // 0, the midpoint is (4000, -2000) and x comes to about 5000, which is 5000 units
                // from both men. Only the ratio u.z / u.x matters, so the scale of the unit vector
                // cancels out.
                const int dx = (int)((int64_t)u.z * (midZ - zRef) / u.x + midX);
                O = M3DXVector3(dx - R.x, 0, zRef - R.z);
                LimitSideways(O);
            }
            len = O.Length();
        } else {
            // 6. Two defenders: the centre of the circle through the
            // receiver and both of them.
            const int64_t bx = (int64_t)low->m_Move.m_vPos.x - R.x, bz = (int64_t)low->m_Move.m_vPos.z - R.z;
            const int64_t cx = (int64_t)high->m_Move.m_vPos.x - R.x, cz = (int64_t)high->m_Move.m_vPos.z - R.z;
            const int64_t det = 2 * (bx * cz - bz * cx);
            // Zero means that all three stand on one line and no circle passes through them.
            if (det == 0) {
                O = M3DXVector3(f * midLen, 0, 0);
            } else {
                const int64_t b2 = bx * bx + bz * bz, c2 = cx * cx + cz * cz;
                O = M3DXVector3((int)((cz * b2 - bz * c2) / det), 0, (int)((bx * c2 - cx * b2) / det));
                // A centre behind the receiver would send the ball backwards, so it is replaced by
                // 7.2 m straight ahead.
                if ((side && O.x < 0) || (!side && O.x > 0))
                    O = M3DXVector3(f * kBehindReplacement, 0, 0);
            }
            LimitSideways(O);
            len = O.Length();
        }
        // 7. Length by the receiver's column against the passer's.
        CTeam* own = passer->m_pTeam;
        const int colR = own ? own->PosToGrid(R.x) : 0;
        const int colP = own ? own->PosToGrid(P.x) : 0;
        // A receiver in a lower column than the passer gets at most the near length; any other
        // gets between near and mid. Without a team both columns are 0 and the second rule
        // applies.
        if (colR < colP)
            len = len < nearLen ? len : nearLen;
        else
            len = len < nearLen ? nearLen : (len > midLen ? midLen : len);
        // The bisector with a single defender can still point backwards here; only the sideways
        // part is kept.
        if ((side && O.x < 0) || (!side && O.x > 0))
            O.x = 0;
        // A destination with no ground direction left goes straight ahead.
        if (O.x == 0 && O.z == 0)
            O = M3DXVector3(f * len, 0, 0);
        else
            O = CVectorHelper::Vec3FromCoordinateAndLen(len, O.x, O.z);
        D = R + O;
    } else {
        // Straight ahead without looking at defenders. A receiver farther than farLen gets half as
        // much lead again: for a human 36864 units instead of 24576.
        O = M3DXVector3(Dist(R, P) > farLen ? f * (midLen * 3 / 2) : f * midLen, 0, 0);
        D = R + O;
    }

    // 4. Bend a pass straight up the pitch away from the passer's line.
    int bend = FX_Atan2Idx(kBendHeight, Dist(R, P));
    if (bend < kMinBend)
        bend = kMinBend;
    const int attack = AttackDir(passer);
    const int oDir = CVectorHelper::DirFromCoordinate(O.x, O.z);
    // Bends only when both the whole pass and the lead run along the pitch, the case in which
    // passer, receiver and destination are nearly in line.
    if (CVectorHelper::DirFromCoordinate(D.x - P.x, D.z - P.z) == attack && (oDir == 4 || oDir == 12)) {
        // A growing angle turns towards +z when facing +x but towards -z when facing -x, so the
        // sign rule is reversed between the sides. A destination exactly level with the passer is
        // bent too.
        int a;
        if (side)
            a = D.z < P.z ? -bend : bend;
        else
            a = D.z - P.z < 1 ? bend : -bend;
        D = P + CVectorHelper::Vec3FromVecAndDegree(D - P, a);
    }
    // The bend moved D, and both limits below scale the offset from the receiver.
    O = D - R;

    // 5. Depth limit.
    D.y = 0;
    const bool tooDeep = side ? D.x > kDepthLimitX : D.x < -kDepthLimitX;
    if (tooDeep) {
        // First tries the near length past the receiver, then a third of the way from him to the
        // limit. For side 1 and the computer, R.x = 107568 gives 111664, which is too deep, so the
        // result is 107568 + 666 = 108234.
        int newX = side ? R.x + nearLen : R.x - nearLen;
        if (side && newX > kDepthLimitX)
            newX = R.x + (kDepthLimitX - R.x) / 3;
        if (!side && newX < -kDepthLimitX)
            newX = R.x + (-kDepthLimitX - R.x) / 3;
        const int oldOx = O.x;
        if (oldOx == 0) {
            D = R;
        } else {
            const int newOx = newX - R.x;
            // z shrinks in the same ratio as x, so the ball keeps its direction from the receiver.
            // An offset without x offers no ratio, and that case plays the ball to his feet.
            O.z = (int)((int64_t)O.z * newOx / oldOx);
            O.x = newOx;
            D.x = newX;
            D.z = R.z + O.z;
        }
        O = D - R;
    }
    // 6. Width limit.
    if (O.z != 0 && (D.z > kWidthLimitZ || D.z < -kWidthLimitZ)) {
        // Cuts the line from the receiver at the edge and keeps its direction. With R.z = 80000
        // and an offset of (16000, 8000), the edge 81920 leaves 16000 * 1920 / 8000 = 3840 in x.
        // The test for a non-zero O.z above protects this division.
        const int edge = D.z > kWidthLimitZ ? kWidthLimitZ : -kWidthLimitZ;
        O.x = (int)((int64_t)O.x * (edge - R.z) / O.z);
        D = M3DXVector3(R.x + O.x, R.y + O.y, edge);
    }
    *point = D;
}

// Two separate methods: with a pad and an animation manager the held direction picks a zone in the
// box, otherwise a spot is drawn at random and the nearest suitable team mate takes it. Both
// return 1 even when no receiver is found, and the point is then the bare spot.
int8_t CPlayer::SelectPassPoint_Cross(M3DXVector3* point, CPlayer** receiver)
{
    M3DXVector3 scratchPoint;
    CPlayer* scratchReceiver = nullptr;
    if (!point)
        point = &scratchPoint;
    if (!receiver)
        receiver = &scratchReceiver;
    *receiver = nullptr;
    const int side = Side(this);
    CAnimationManager* presenter = m_pAnimManager ? m_pAnimManager : (m_pShare ? m_pShare->m_pAnimationManager : nullptr);

    if (m_pInput && presenter) {
        const int held = m_pInput->GetHoldDirection();
        int k = kCrossZoneNoDir;
        // No held direction, or a diagonal between the mapped ones, keeps the centre cell 4.
        if (held >= 0 && held < 16 && kCrossZoneByDir[held] >= 0)
            k = kCrossZoneByDir[held];
        presenter->m_nCrossZone = k;
        const bool mirrored = side == 0;
        presenter->FindPlayersInsideCrossPassZone(this, mirrored, GetTeamID());
        CAnimationManager::s_CrossPassZone* zones = presenter->m_CrossPassZones[mirrored ? 1 : 0];
        int count = 0, nearest = 0;
        CPlayer* r = presenter->SelectCrossPassReceiverInCrossPassZone(&zones[k], count, nearest);
        if (!r) {
            static const int kNeighbours[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                  {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
            int bestCount = 99, bestNearest = 1280000;
            const int row = k / 3, col = k % 3;
            for (const auto& n : kNeighbours) {
                const int nr = row + n[0], nc = col + n[1];
                if (nr < 0 || nr > 2 || nc < 0 || nc > 2)
                    continue;
                int c = 0, d = 0;
                CPlayer* q = presenter->SelectCrossPassReceiverInCrossPassZone(&zones[nr * 3 + nc], c, d);
                // When the chosen zone yields nobody, the surrounding cells are compared: the
                // lower count wins, and on equal counts the larger nearest value. Cells outside
                // the grid are skipped, so corner cell 0 has only cells 1, 3 and 4 to offer.
                if (q && (c < bestCount || (c == bestCount && d > bestNearest))) {
                    r = q;
                    bestCount = c;
                    bestNearest = d;
                }
            }
        }
        // With no receiver anywhere near, the cross still goes to the centre of the zone that was
        // asked for.
        if (r) {
            *point = r->m_Move.m_vPos;
            *receiver = r;
        } else {
            *point = presenter->GetZoneCenter(mirrored, k);
        }
        return 1;
    }

    // The computer's cross: a drawn spot in front of the attacked goal.
    int d = Math::Random(0, 16);
    if (d == 16)
        d = -1;
    const int myZ = m_Move.m_vPos.z;
    int z = 0;
    // Directions towards -z choose a spot 13.1 m from the middle when the crosser is on the +z
    // half and 6.9 m when he is not; the next branch mirrors this.
    if ((d >= 0 && d <= 2) || (d >= 14 && d <= 15))
        z = myZ > 0 ? -131 : -69;
    else if (d >= 6 && d <= 10)
        z = myZ < 1 ? 131 : 69;
    int added = 0;
    if (d >= 2 && d <= 6)
        added = 36;
    else if (d >= 10 && d <= 14)
        added = -56;
    // The shift follows the drawn direction on the pitch, not the side: +36 gives 480 for side 1
    // and -408 for side 0, both moved towards +x.
    int x = side ? 444 + added : -(444 - added);
    // Moves the spot until it is more than 13.1 m across from the crosser. With him at 50 and the
    // spot at 69 the gap is 19, so it goes to 0, where the gap is 50, and then to -131, where 181
    // is enough. The break on a non-zero z ends the loop when even the far spot is not enough.
    while (std::abs(z - (myZ >> 8)) <= 131) {
        if (z == 69 || z == -69) {
            z = 0;
            continue;
        }
        if (z != 0)
            break;
        z = myZ > 0 ? -131 : 131;
    }
    M3DXVector3 target(x * 256, 0, z * 256);
    CFootBall* ball = GetShareBall();
    const M3DXVector3 ballPos = ball ? ball->GetPosition() : m_Move.m_vPos;
    // A spot within 19.6 m across from the ball is moved to 8.9 m from it, towards the middle:
    // ball z 38400 gives 15616.
    if (std::abs((target.z - ballPos.z) >> 8) <= 196)
        target.z = ballPos.z >= 0 ? ballPos.z - kCrossBallClearance : ballPos.z + kCrossBallClearance;

    CPlayer* r = nullptr;
    int best = kCrossNoneDist;
    for (int i = 0; i < kFieldPlayers; ++i) {
        CPlayer* q = TeamPlayer(m_pTeam, i);
        // Team mates closer than about 23 m to the ball are too near for a cross.
        if (!q || q == this || q->m_nControl == PLAYER_CONTROL_NONE || q->m_Move.m_nBallDist < kCrossMinBallDist)
            continue;
        const int dist = Dist(q->m_Move.m_vPos, target);
        if (dist < best) {
            best = dist;
            r = q;
        }
    }
    if (r) {
        const int ballDist = r->m_Move.m_nBallDist;
        target = r->m_Move.m_vPos;
        // The height word carries the pass power: farther balls harder.
        int divisor = Var(VAR_DMAX) * kUnitsPerMetre / 100;
        if (divisor < 1)
            divisor = 1;
        const int power = ballDist / divisor;
        target.y = power > kCrossMinHeight ? power : kCrossMinHeight;
        const int f = side ? 1 : -1;
        // Leads the receiver towards the goal by an amount that grows with the ball's distance:
        // 76800 units give 16071 + 4000 = 20071, nearly 8 m.
        target.x += f * (int)((int64_t)(ballDist >> 8) * 36000 / 672 + 4000);
        if (std::abs(target.x) <= kCrossInnerX - 1)
            target.x = target.x > 0 ? kCrossInnerX : -kCrossInnerX;
        // A target not clearly over on the far side from the crosser stops 6 m before the goal
        // line; one beyond that may go to within 2500 units of it. With the crosser at z = -60000,
        // a target at 10000 is near and one at 30000 is far.
        const bool nearPost = (myZ < 0 && target.z < kCrossBallClearance) || (myZ >= 0 && target.z > -kCrossBallClearance);
        const int limit = nearPost ? kCrossNearLimitX : kCrossFarLimitX;
        if (target.x > limit)
            target.x = limit;
        if (target.x < -limit)
            target.x = -limit;
    }
    *point = target;
    *receiver = r;
    return 1;
}

// Chooses the point on the attacked goal line by one of three routes: a penalty direction with a
// drawn offset, the plain goal centre for a player without a pad, or the human's direction with an
// error that depends on ability and situation.
int8_t CPlayer::SelectShootPoint(int, int, M3DXVector3* point)
{
    M3DXVector3 scratch;
    if (!point)
        point = &scratch;
    const int side = Side(this);
    const int f = side ? 1 : -1;
    const M3DXVector3 goal(f * kGoalLineX, 0, 0);
    CActionPowerGuage* gauge = m_pInput ? m_pInput->GetPowerGuage() : nullptr;

    if (GetShareMatchState() == MATCH_STATE_PENALTY) {
        int dir;
        if (m_pInput) {
            dir = gauge ? gauge->m_nAimDir : -1;
        } else {
            // Two draws build the computer's direction: the first picks a group, with bounds 4700
            // and 8300 of 13000, and the second one of its three entries, with bounds 4000 and
            // 6000 of 10000.
            const int r1 = Math::Random(13000);
            const int r2 = Math::Random(10000);
            const int pick = r2 < 4000 ? 0 : (r2 < 6000 ? 1 : 2);
            static const int kLeft[3] = {14, 0, 2}, kMiddle[3] = {12, -1, 4}, kRight[3] = {10, 8, 6};
            dir = r1 < 4700 ? kLeft[pick] : (r1 < 8300 ? kMiddle[pick] : kRight[pick]);
        }
        // Stored before the offset is drawn, so the shared word holds the chosen direction and not
        // the exact spot.
        if (m_pShare)
            PlayerSetPiece::PenaltyAimDir(*m_pShare) = dir;
        int low, high;
        // Bounds in hundredths of a unit. Level 3 puts the ball 12000 to 14000 units from the
        // middle, about 4.7 to 5.5 m; the default gives 6000 to 7000. Without a shared status the
        // default applies.
        switch (m_pShare ? PlayerSetPiece::ThreatLevel(*m_pShare) : 0) {
        case 1: low = 600000; high = 800000; break;
        case 2: low = 800000; high = 1200000; break;
        case 3: low = 1200000; high = 1400000; break;
        default: low = 600000; high = 700000; break;
        }
        int z;
        if (dir == 10 || dir == 12 || dir == 14) {
            z = -Math::Random(low, high) / 100;
        } else if (dir == 2 || dir == 4 || dir == 6) {
            z = Math::Random(low, high) / 100;
        } else if (dir == -1 || dir == 0 || dir == 8) {
            z = 0;
        } else {
            // The remaining directions are the odd ones, which get only a small offset of up to
            // 500 units to either side.
            z = Math::Random(500);
            if (Math::Random(1000) < 500)
                z = -z;
        }
        *point = side ? M3DXVector3(kGoalLineX, 0, z) : M3DXVector3(-kGoalLineX, 0, -z);
        // The aim has been used up, so aim mode ends here; the normal shot does the same on its
        // way out.
        if (gauge)
            gauge->m_bAimMode = 0;
        return 1;
    }

    if (!m_pInput) {
        *point = goal;
        return 1;
    }
    const M3DXVector3& me = m_Move.m_vPos;
    // Three angles from the shooter: to the goal centre and to points 3 m either side of it, u
    // towards -z and v towards +z. The held direction picks one of them as the base.
    const int g = CVectorHelper::DegreeFromCoordinate(goal.x - me.x, goal.z - me.z);
    const int u = CVectorHelper::DegreeFromCoordinate(goal.x - me.x, -kPostOffset - me.z);
    const int v = CVectorHelper::DegreeFromCoordinate(goal.x - me.x, kPostOffset - me.z);
    const int L = Dist(goal, me);
    const int attack = AttackDir(this);
    int q = m_pInput->GetDirectionCache();
    // No held direction counts as the attacking one, which makes S zero and the centre the base.
    if (q == -1)
        q = attack;
    const int S = Sign(CVectorHelper::DirDiff(attack, q));
    const int base = S < 0 ? u : (S == 0 ? g : v);
    // Kept on the player so that the chosen side outlives this call.
    m_nShootSide = S;
    // A non-zero tuning value bypasses the whole error calculation and gives a repeatable aim.
    if (Var(VAR_SHOOT_FIXED_AIM) != 0) {
        *point = goal;
        point->z = side ? kFixedAimZ * S : -kFixedAimZ * S;
    } else {
        // The error in angle units: ability 100 gives 300 and ability 50 gives 1800. The
        // percentage then raises it with distance. At 33792 units, 25 percent, and facing well
        // away from goal, another 20, 1800 grows to 2610.
        int X = (100 - AbilityByte(14)) * 30 + 300;
        int pct = (int)((int64_t)L * 100 / kGoalLineX);
        if (m_Move.m_nSpeed > m_Move.m_nSpeedRun)
            pct -= 20;
        if (std::abs(CVectorHelper::DirDiff(m_Move.m_nDir, CVectorHelper::DirFromDegree(g))) > 5)
            pct += 20;
        if (m_pDataBase && m_pDataBase->data[49])
            pct -= 10;
        X = X * pct / 100 + X;
        // Gives the error a likely direction: it stays positive for draws under 5000 of 6000 when
        // S is 1, and turns negative for the same draws otherwise.
        if ((S == 1) != (Math::Random(6000) < 5000))
            X = -X;
        const int aim = Math::Random(base, base + X / 2);
        // Angle off the straight line to the goal line. The subtraction is mirrored for side 0, so
        // a positive t leans towards +z for both sides, and the mask wraps negative values into
        // the 16-bit range.
        const int t = (side ? aim - 16384 : 49152 - aim) & 0xFFFF;
        const int c = FX_CosIdx(t);
        // A zero cosine means that the shot runs parallel to the goal line and never meets it, so
        // the goal centre is used.
        if (c == 0) {
            *point = goal;
        } else {
            const int64_t run = (int64_t)(kGoalLineX - f * me.x) * FX_SinIdx(t) / c;
            *point = M3DXVector3(f * kGoalLineX, 0, (int)(me.z + run / 2));
        }
    }
    if (gauge)
        gauge->m_bAimMode = 0;
    return 1;
}
