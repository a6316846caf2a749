// The goalkeeper's judgement: where he stands, whether he rushes out,
// whether he covers the shooting angle and whether an attacker is through on
// him. These are queries on the keeper (field slot 0); apart from the rush
// counters, the one-on-one flag and the rush-out point they change nothing.
//
// Several rules work in a defending frame: x is negated for a team whose own
// goal is at -x (side flag 1), so that the keeper's own goal line lies at
// x = +135,168; z never changes.
#include <cstdio>
#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/MarkPool.h"
#include "src/game/ai/team/PressPool.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

enum {
    kGoalLineX = 0x21000,        // 135,168
    kPostZ = 10240,
    kFocusX = 0x10800,           // the ball deep in the own half
    kBasePointX = 0x20200,       // where the keeper stands on his line
    kBasePointDeepX = 0x20800,   // ... when the ball is near the goal line
    kDeepBallX = 0x1D500,        // 120,064
    // The keeper comes off his line by 7,680 minus the reference ball's defending x, held between
    // 0 and kAdvanceMax. With the ball on the halfway line (x = 0) that is 7,680; at x = -7,424 or
    // beyond it is the full 15,104; from x = 7,680 toward his goal it is 0.
    kAdvanceStart = 0x1E00,
    kAdvanceMax = 0x3B00,
    kHighBallY = 2000,
    kHighBallMinX = 0x3600,
    kPivotX = 0x22800,           // a point behind the goal line's centre
    kCornerX = -0x5300,          // from the pivot to the goal-area corner
    kCornerZ = 0x5900,
    kNearPivotX = 0x18D9,
    kGuardZ = 0x1C48,            // 7,240: the keeper's lateral limit
    kAreaX = 0x16800,            // 92,160: penalty-area depth
    kLongBallClampZ = 0x2350,    // 9,040
    kLongBallEarlyFrames = 4,
    kBlockDoorEarlyFrames = 5,

    kRushKey = 0x400000,
    kRushKeyFrames = 9,          // held on more evaluations than this: a call
    kRushRetest = 20,
    kOwnerDeepX = 0x19600,
    kOwnerNearKeeper = 4096,
    kOwnerBoxZ = 0x5900,
    kPassReach = 0x6000,
    kShotMaxHeight = 5000,
    kShotMaxGroundSpeed = 1400,
    kShotStartX = 90879,
    kShotLateFrames = 4,
    kShotNear = 8000,
    kBoxX = 0x16800,
    kBoxZ = 0xC500,
    kNearBall = 16000,
    kFarRush = 30000,
    // Starting value for the frame counts in the race for the ball, so a player for whom no count
    // is found loses to one with a real count.
    kUnreachable = 0xFFFFFF,
    kAIParamRushDepth = 165,
    kAIParamRushWidth = 166,

    // Angles are 16-bit with 65,536 to the full turn, so they wrap with & 0xFFFF and half a turn
    // is 0x8000; 9102 * 360 / 65,536 is 50 degrees.
    kCareHalfWidth = 9102,       // about 50 degrees
    kOneOnOneHalfWidth = 5461,   // 30 degrees
    kStreamGoodChance = 4872,

    kBallKindRushAlways = 17,    // treated like a shot
};

int Abs(int v) { return v < 0 ? -v : v; }

// +1 when the team's own goal is at +x (side flag 0), -1 when it is at -x.
int DefendSign(const CTeam* team) { return (team && team->m_bSide == 1) ? -1 : 1; }

// Mirroring is its own inverse: the same multiplication turns a defending-frame x back into a
// field x. A null team leaves the vector unchanged.
M3DXVector3 ToDefending(const CTeam* team, M3DXVector3 v)
{
    v.x *= DefendSign(team);
    return v;
}

M3DXVector3 Ground(M3DXVector3 v)
{
    v.y = 0;
    return v;
}

int BallKind(const CFootBall* ball) { return ball ? (int)ball->GetBallState() : 0; }

// Full length of the velocity, height included, so a steeply rising or falling ball counts as fast
// even when it covers little ground.
int BallSpeed(const CFootBall* ball) { return ball ? ball->m_Status.m_Velocity.Length() : 0; }

}  // namespace

// The percentage by which a keeper holds back, not the chance that he goes: checkRush() sends him
// when a random number exceeds it. It is 50 up to ability 60, then falls: ability 80 gives 50 -
// 1000 / 39 = 25, and ability 99 gives 50 - 1950 / 39 = 0.
int CPlayer::GKRushChance(int ability)
{
    return ability < 60 ? 50 : 50 - (ability * 50 - 3000) / 39;
}

// True once the ball is past the middle of the keeper's own half: 67,584 is half of the 135,168 to
// the goal line. The comparison is strict, and without a ball or team the answer is 0.
int8_t CPlayer::IsGKNeedFocus()
{
    CFootBall* ball = GetShareBall();
    if (!ball || !m_pTeam)
        return 0;
    const int x = ball->GetPosition().x;
    return (m_pTeam->m_bSide == 1 ? x < -kFocusX : x > kFocusX) ? 1 : 0;
}

// Returns 1 when the ball is level with the keeper or nearer to his goal line than he is. With the
// goal at +x, a ball at 130,000 and a keeper at 120,000 give 1. GetGKNeedPosition() uses this to
// send him straight back to his line.
int8_t CPlayer::IsGKBehindBall() const
{
    CFootBall* ball = GetShareBall();
    if (!ball || !m_pTeam)
        return 0;
    const int bx = ball->GetPosition().x, kx = m_Move.m_vPos.x;
    return (m_pTeam->m_bSide == 1 ? kx >= bx : bx >= kx) ? 1 : 0;
}

// Tests whether the direction from the ball to the keeper falls between the directions from the
// ball to the two posts. The angles are written even when the answer is 0, but an early return
// leaves them untouched, so a caller must not read them without initialising them first.
int8_t CPlayer::IsBlockDoor(int* minAngle, int* maxAngle) const
{
    CFootBall* ball = GetShareBall();
    if (!ball || !m_pTeam)
        return 0;
    const M3DXVector3& b = ball->GetPosition();
    // A keeper farther from the goal line than the ball cannot be covering the goal. Only
    // distances from the halfway line are compared, so this relies on both being in the same half.
    if (Abs(m_Move.m_vPos.x) < Abs(b.x))
        return 0;
    const int g = m_pTeam->m_bSide == 1 ? -kGoalLineX : kGoalLineX;
    const int a1 = CVectorHelper::DegreeFromCoordinate(g - b.x, -kPostZ - b.z);
    const int a2 = CVectorHelper::DegreeFromCoordinate(g - b.x, kPostZ - b.z);
    const int lo = a1 < a2 ? a1 : a2;
    const int hi = a1 < a2 ? a2 : a1;
    if (minAngle)
        *minAngle = lo;
    if (maxAngle)
        *maxAngle = hi;
    // m_nBallAngle points from the keeper to the ball; adding half a turn reverses it, so that it
    // can be compared with the post angles, which are also taken from the ball.
    const int fromBall = (m_Move.m_nBallAngle + 0x8000) & 0xFFFF;
    return CVectorHelper::DegreeBetween(fromBall, lo, hi, true) ? 1 : 0;
}

// Builds the spot in the defending frame, where his line is at positive x, and mirrors it back
// only at the end. The later steps override the earlier ones, so their order matters: the line to
// the ball, then the retreat to the goal line, the lateral limit, the long ball and the final
// depth limits.
M3DXVector3 CPlayer::GetGKNeedPosition()
{
    CFootBall* ball = GetShareBall();
    const int sign = DefendSign(m_pTeam);
    // 1.
    M3DXVector3 res(Abs(m_Move.m_vPos.x), m_Move.m_vPos.y, m_Move.m_vPos.z);
    if (!ball || !m_pTeam)
        return M3DXVector3(sign * kBasePointX, 0, 0);

    // 2.
    CPlayer* owner = GetShareBallOwner();
    M3DXVector3 D;
    int Df = 0;
    ball->GetBallCurrentDest(&D, &Df);
    // With an owner the reference is the ball's current destination, otherwise the ball itself. B
    // sets the depth and the line to stand on; R, further down, is used for the height and sector
    // tests and is the destination when nobody has the ball.
    M3DXVector3 B = owner ? D : ball->GetPosition();
    const bool openPlay = GetShareMatchState() == MATCH_STATE_NORMAL;
    const int kind = BallKind(ball);

    // 3. The widest free attacker in front of goal replaces the reference.
    CTeam* opp = m_pTeam->m_pOpponent;
    if (openPlay && opp) {
        const M3DXVector3& bp = ball->GetPosition();
        if (opp->InFieldArea(opp->PosToGrid(bp.x), opp->PosToGrid(bp.z)) == 0) {
            const int g = m_pTeam->m_bSide == 1 ? -kGoalLineX : kGoalLineX;
            CPlayer* cand = nullptr;
            int candAngle = 0;
            bool candFree = false;
            for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
                CPlayer* o = opp->GetPlayer(slot);
                if (!o || o->m_nControl == PLAYER_CONTROL_NONE || opp->InFieldArea(o) != 2)
                    continue;
                const M3DXVector3& op = o->m_Move.m_vPos;
                const int a1 = CVectorHelper::DegreeFromCoordinate(g - op.x, -kPostZ - op.z);
                const int a2 = CVectorHelper::DegreeFromCoordinate(g - op.x, kPostZ - op.z);
                const int angle = CVectorHelper::DegreeDiff(a1, a2);
                const CMarkPool* marks = static_cast<CMarkPool*>(m_pTeam->GetPool(AI_POOL_MARK));
                const bool free = !marks || marks->ChechEnemyInMark(slot) == -1;
                // An unmarked attacker always beats a marked one, whatever the angles: a marked
                // man who sees 3,000 of goal gives way to a free man who sees 500. Among equals
                // the wider angle wins, and on a tie the lower slot stays.
                if (candFree && !free)
                    continue;
                bool take;
                if (!cand || (free && !candFree))
                    take = slot == 1 ? angle >= 0 : angle > 0;
                else
                    take = angle > candAngle;
                if (take) {
                    cand = o;
                    candAngle = angle;
                    candFree = free;
                }
            }
            if (cand)
                B = cand->m_Move.m_vPos;
        }
    }

    // 4.
    B = ToDefending(m_pTeam, B);
    // D must be mirrored together with B, since the steps below mix the two. The attacker search
    // above still needed field coordinates, so the conversion cannot move up.
    D = ToDefending(m_pTeam, D);
    M3DXVector3 base(kBasePointX, 0, 0);
    if (Abs(B.x) > kDeepBallX)
        base.x = kBasePointDeepX;

    int advance = 0;
    if (!openPlay) {
        // 5.
        res = base;
    } else {
        // 6.
        advance = kAdvanceStart - B.x;
        if (advance < 0)
            advance = 0;
        if (advance > kAdvanceMax)
            advance = kAdvanceMax;
        // A high ball in the keeper's own half cancels the advance, so that he does not stand off
        // his line with the ball able to drop behind him.
        const M3DXVector3 R = owner ? B : D;
        if (R.y > kHighBallY && R.x > kHighBallMinX)
            advance = 0;
        // 7.
        if (kind != FOOTBALL_STATE_SHOOT && kind != FOOTBALL_STATE_LOB_SHOOT)
            res.x = base.x - advance;
        // 8. On the line from a point behind the goal to the ball.
        const M3DXVector3 P(kPivotX, 0, 0);
        const M3DXVector3 V(B.x - P.x, 0, B.z - P.z);
        const int L = CVectorHelper::Distance(V.x, V.z);
        const int E = CVectorHelper::DegreeFromCoordinate(V.x, V.z);
        const int A = CVectorHelper::DegreeFromCoordinate(kCornerX, kCornerZ);
        // Inside the sector in front of goal, or with the reference far upfield, he stands on the
        // line to the ball. Otherwise the ball is wide and close to the goal line, and the else
        // branch keeps him on his line.
        if ((A < E && E < 0x17FFF - A) || R.x < kNearPivotX) {
            const int vx = V.x >> 8;
            if (vx == 0) {
                // The ball level with the pivot: no line to stand on, keep
                // the base point.
                res.x = base.x;
                res.z = 0;
            } else {
                // Similar triangles: the length along the pivot-to-ball line at which x equals
                // res.x. With B at (64,512, 57,600), V is (-76,800, 57,600) and L is 96,000; for
                // res.x = 131,584 this gives 96,000 * -38 / -300 = 12,160, which lands at about z
                // = 7,296. Both x values are shifted by 8, so the scale cancels out.
                const int64_t k = (int64_t)L * ((res.x - kPivotX) >> 8) / vx;
                const int len = (int)(k < 0 ? -k : k);
                res = P + CVectorHelper::Vec3FromDegreeAndLen(len, E);
            }
        } else {
            res.x = base.x;
            // Clearing the advance also matters for the last step, whose lower depth limit is
            // base.x - advance and would otherwise allow him off his line.
            advance = 0;
            // Near the centre he keeps his present z; with the reference wider than 7,240 he moves
            // to that limit on the ball's side.
            if (Abs(R.z) > kGuardZ)
                res.z = B.z > 0 ? kGuardZ : -kGuardZ;
        }
        // 9.
        if (IsGKBehindBall())
            res = M3DXVector3(base.x, D.y, D.z);
        // 10.
        const bool block = IsBlockDoor() != 0;
        // The lateral limit applies only while he is not covering the goal. If he already stands
        // between the ball and the posts, he may stay wider rather than be pulled off the angle.
        if (!block) {
            if (res.z > kGuardZ)
                res.z = kGuardZ;
            if (res.z < -kGuardZ)
                res.z = -kGuardZ;
        }
        // 11. A long ball coming down in front of goal.
        if (m_pTeam->m_sTeamState == -1 && !(!block && ball->m_nCurFrame < kBlockDoorEarlyFrames) &&
            kind == FOOTBALL_STATE_LONG_PASS && D.x >= kDeepBallX && D.z < kCornerZ) {
            M3DXVector3 S, T;
            int Tf = 0;
            ball->GetBallStartPosition(&S);
            ball->GetBallTargetPosition(&T, &Tf);
            S = Ground(ToDefending(m_pTeam, S));
            T = Ground(ToDefending(m_pTeam, T));
            const M3DXVector3 End = Ground(D);
            // Three cases by frame. If the destination comes before the target (Df 35, Tf 40), he
            // goes to the destination. If the target frame has passed, he steps to the nearest
            // point on the flight line as long as it still lies ahead of B, else to the end of the
            // line. Otherwise he waits at the target.
            if (Df < Tf) {
                res = End;
            } else if (Tf < ball->m_nCurFrame) {
                const M3DXVector3 K = Ground(ToDefending(m_pTeam, m_Move.m_vPos));
                const M3DXVector3 Sh = CVectorHelper::CalculateShadowPoint(S, End, K);
                res = CVectorHelper::IsPointBetweenTwoPoints(Sh, B, End) ? Sh : End;
            } else {
                res = T;
            }
            // In the first frames of the flight he is kept within 9,040 of the centre, so that a
            // target far to the side does not draw him out at once.
            if (ball->m_nCurFrame <= kLongBallEarlyFrames) {
                if (res.z > kLongBallClampZ)
                    res.z = kLongBallClampZ;
                if (res.z < -kLongBallClampZ)
                    res.z = -kLongBallClampZ;
            }
        }
    }

    // 12.
    if (res.x > base.x)
        res.x = base.x;
    // While the reference is outside the penalty-area depth he may not come out farther than the
    // advance. For a shot this matters because res.x started from his own depth, not from base.x -
    // advance.
    if (B.x < kAreaX && res.x < base.x - advance)
        res.x = base.x - advance;
    res.y = 0;
    res.x *= sign;
    return res;
}

// Returns 0 to stay, 1 to rush by his own judgement and 2 when a human calls him. Refusals go
// through noRush(), which restarts the waiting count, or through checkRush(), which runs it down,
// so asking has a side effect and the number of calls matters.
int CPlayer::IsGKNeedRushOut()
{
    CFootBall* ball = GetShareBall();
    if (!ball || !m_pTeam)
        return noRush();
    // 1.
    if (!m_pTeam->m_bKeeperRushFlag || GetShareMatchState() != MATCH_STATE_NORMAL)
        return noRush();

    CPlayer* owner = GetShareBallOwner();
    const int kind = BallKind(ball);
    const M3DXVector3& bp = ball->GetPosition();
    const int sign = DefendSign(m_pTeam);
    const int d = m_Move.m_nBallDist;

    if (m_pTeam->m_sTeamStateEx == -1 && owner) {
        // 2. An attacker with the ball in the box.
        const M3DXVector3& op = owner->m_Move.m_vPos;
        const int ownerDir = owner->m_pTeam ? owner->m_pTeam->ConvertDir(owner->m_Move.m_nDir) : owner->m_Move.m_nDir;
        // An owner whose converted direction is outside 1 to 7 is worth a rush only when he is
        // very deep, |x| at least 103,936, and within 4,096 of the keeper.
        if (ownerDir < 1 || ownerDir > 7) {
            const int gap = CVectorHelper::Distance(op.x - m_Move.m_vPos.x, op.z - m_Move.m_vPos.z);
            if (Abs(op.x) < kOwnerDeepX || gap > kOwnerNearKeeper)
                return noRush();
        }
        if (!owner->IsInForbiddenZone(0) || Abs(op.z) > kOwnerBoxZ)
            return noRush();
        const int kdir = m_pTeam->ConvertDir(m_Move.m_nBallDir);
        // This is the one rush by his own judgement that skips the guard-move check in step 4.
        // Between 17 and 32 units from the ball it also needs the owner at |x| of 120,064 or more;
        // if the test fails, the steps below still decide.
        if ((kdir < 2 || kdir > 6) && d > 16) {
            if (d > 32 || Abs(op.x) >= kDeepBallX)
                return 1;
        }
    } else {
        // 3.
        if (owner)
            return noRush();
        const bool shot = kind == FOOTBALL_STATE_SHOOT || kind == FOOTBALL_STATE_LOB_SHOOT || kind == kBallKindRushAlways;
        if (!shot && (kind == FOOTBALL_STATE_PASS || kind == FOOTBALL_STATE_THROUGH_PASS)) {
            M3DXVector3 aim = bp;
            // A pass still under way is judged by where it will arrive, one that has arrived by
            // where the ball is. Either point must be within 24,576 of the keeper.
            if (!ball->IsBallArriveTarget())
                ball->GetBallTargetPosition(&aim, nullptr);
            if (CVectorHelper::Distance(aim.x - m_Move.m_vPos.x, aim.z - m_Move.m_vPos.z) > kPassReach)
                return noRush();
        }
    }

    // 4.
    if (m_Move.m_nState != PLAYER_STATE_GK_GUARDMOVE)
        return noRush();

    // 5. A human calls the keeper out.
    CInputManager* inputs = m_pTeam->m_pInputManager;
    const int inputCount = inputs ? inputs->GetInputCount() : 0;
    CDevice* device = m_pTeam->GetDevice();
    const int controlMode = device ? device->GetControlMode() : 0;
    bool held = false;
    for (int i = 0; i < inputCount; ++i) {
        CInput* in = inputs->GetInput(i);
        if (!in || in->GetTeamID() != GetTeamID() || !in->IsKeyHold(kRushKey) || controlMode != 0)
            continue;
        held = true;
        const int c = m_nRushFrames;
        m_nRushFrames = c + 1;
        // Ten evaluations with the key held raise the count from 0 to 10; from the eleventh on he
        // is called out. The count is then put back to 10, so it stops growing and the call
        // repeats while the key is held. Each input of the team that holds the key adds its own
        // step.
        if (c > kRushKeyFrames) {
            m_nRushFrames = c;
            return 2;
        }
    }
    if (!held && inputCount != 0)
        m_nRushFrames = 0;

    // 6.
    if (!IsGKNeedFocus() || Abs(bp.x) > kGoalLineX)
        return noRush();
    // 7.
    if (kind == FOOTBALL_STATE_SHOOT || kind == FOOTBALL_STATE_LOB_SHOOT || kind == kBallKindRushAlways)
        return 1;
    // 8.
    if (owner) {
        if (owner->m_pTeam == m_pTeam)
            return noRush();
        // 528 * 256 is the goal line at 135,168, so the parameter is a distance from that line in
        // steps of 256. A value of 100 gives 109,568: the attacker must be within 25,600 of the
        // line. A width parameter of 60 gives 30 * 256 + 8,192 = 15,872 to either side.
        const int depth = (528 - m_pTeam->AIParam(kAIParamRushDepth)) * 256;
        const int width = (m_pTeam->AIParam(kAIParamRushWidth) >> 1) * 256 + 0x2000;
        const M3DXVector3& op = owner->m_Move.m_vPos;
        if (sign * op.x < depth || Abs(op.z) > width)
            return noRush();
    }
    // 9. Race for the ball against the team-mates.
    int fk = kUnreachable, slow = 0;
    M3DXVector3 p1, p2;
    GetBallFrames(&fk, &slow, &p1, &p2);
    int fm = kUnreachable;
    for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* mate = m_pTeam->GetPlayer(slot);
        if (!mate || mate->m_nControl == PLAYER_CONTROL_NONE)
            continue;
        int f = kUnreachable, s = 0;
        mate->GetBallFrames(&f, &s, &p1, &p2);
        if (f < fm)
            fm = f;
    }
    // The lead in frames he needs over his fastest team-mate grows with his distance to the ball:
    // 1 below 16,384, then up to 5. At 40,000 it is (40,000 >> 13) - 1 = 3. As the lead is at
    // least 1, the test fails when neither side has a frame count.
    const int m = d < 0x4000 ? 1 : (d <= 0xC000 ? (d >> 13) - 1 : 5);
    if ((int64_t)fk + m <= (int64_t)fm)
        return 1;

    const int sprint2 = 2 * (int)m_Move.m_nSpeedFast;
    const int speed = BallSpeed(ball);
    // 10. Shots.
    if (kind == FOOTBALL_STATE_SHOOT || kind == FOOTBALL_STATE_LOB_SHOOT) {
        const M3DXVector3& v = ball->m_Status.m_Velocity;
        M3DXVector3 start;
        ball->GetBallStartPosition(&start);
        if (bp.y > kShotMaxHeight || CVectorHelper::Distance(v.x, v.z) > kShotMaxGroundSpeed ||
            (Abs(start.x) > kShotStartX && bp.x == start.x))
            return noRush();
        if (ball->m_nCurFrame < ball->m_nTargetFrame - kShotLateFrames || d < kShotNear) {
            if (m_Move.m_nCommand == PLAYER_COMMAND_GK_RUSHOUT)
                return checkRush();
            if (speed > sprint2)
                return noRush();
        }
    }
    // 11. Long balls.
    if (kind == FOOTBALL_STATE_LONG_PASS) {
        if (ball->IsBallArriveTarget()) {
            if (speed > sprint2)
                return noRush();
        } else {
            // A long ball still in flight is left alone unless it will come down within the box's
            // depth and width.
            M3DXVector3 t;
            ball->GetBallTargetPosition(&t, nullptr);
            if (Abs(t.x) < kBoxX || Abs(t.z) > kBoxZ)
                return noRush();
        }
    }
    // 12. The ball is nearer the goal line than the keeper.
    if (Abs(m_Move.m_vPos.x) < Abs(bp.x)) {
        if (owner)
            return noRush();
        if (kind != FOOTBALL_STATE_SHOOT && (d < kNearBall || Abs(bp.z) < kOwnerBoxZ))
            return checkRush();
    }
    // 13.
    if (!IsBlockDoor()) {
        if (owner || speed > sprint2)
            return noRush();
    }
    // 14.
    if (AIType() == AI_TYPE_NORMAL || !owner)
        return noRush();
    const int side = CVectorHelper::CalculateShadowPointSideInfo(bp, owner->m_Move.m_vPos, m_Move.m_vPos);
    if (side != 1 && d < kFarRush && Abs(m_Move.m_vPos.x) > Abs(bp.x))
        return checkRush();
    return noRush();
}

// Decides by chance, and against an owner only after waiting. From the 20 set by noRush() it takes
// 21 calls to reach -1, and the next call rolls. A failed roll then sets a short wait of p / 20,
// so p = 50 gives 2. With no owner he rolls on every call.
int8_t CPlayer::checkRush()
{
    // Once the rush is under way it is confirmed without a new roll, so that he does not stop
    // halfway.
    if (m_Move.m_nCommand == PLAYER_COMMAND_GK_RUSHOUT)
        return 1;
    const int p = GKRushChance(AbilityByte(21));
    // Drawn before the wait is tested, so waiting calls use up a random number too; moving it
    // would change the sequence for later draws.
    const int r = Math::Random(100);
    CFootBall* ball = GetShareBall();
    if (m_nRushDelay < 0 || !GetShareBallOwner()) {
        if (p < r) {
            if (ball) {
                m_Move.m_vDest = ball->GetPosition();
                m_Move.m_vDest.y = 0;
            }
            m_nRushDelay = -1;
            return 1;
        }
        if (m_nRushDelay < 0) {
            m_nRushDelay = p / 20;
            return 0;
        }
    }
    --m_nRushDelay;
    return 0;
}

int8_t CPlayer::noRush()
{
    m_nRushDelay = kRushRetest;
    return 0;
}

// Finds the team-mate who is dealing with the ball. With nobody on the ball it is the first in the
// go-for-ball pool. Against an owner he must also stand in the sector between ball and keeper, and
// a null result tells IsGKDef1On1() that no one is helping.
CPlayer* CPlayer::GetCareAboutPlayer()
{
    if (!m_pTeam)
        return nullptr;
    CPlayer* owner = GetShareBallOwner();
    if (!owner) {
        CAIPool* pool = m_pTeam->GetPool(AI_POOL_GOFORBALL);
        return (pool && pool->m_iCount > 0) ? pool->GetMember(0) : nullptr;
    }
    // The sector seen from the ball toward the keeper, as deep as the keeper.
    const int centre = (m_Move.m_nBallAngle + 0x8000) & 0xFFFF;
    const int range = m_Move.m_nBallDist;
    if (m_pTeam->GetMyTeamInputCount() == 0) {
        CPressPool* press = static_cast<CPressPool*>(m_pTeam->GetPool(AI_POOL_PRESS));
        // Without human inputs only the presser, or the assistant if there is none, is considered;
        // when he is outside the sector no other player is tried.
        int pressSlot = press ? press->GetPressPlayerID() : -1;
        if (pressSlot < 0 && press)
            pressSlot = press->GetAsistPlayerID();
        CPlayer* presser = pressSlot >= 0 ? m_pTeam->GetPlayer(pressSlot) : nullptr;
        if (presser && m_pTeam->IsPlayerInSector(centre, kCareHalfWidth, range, presser, nullptr, nullptr, 1, nullptr))
            return presser;
        return nullptr;
    }
    CPlayer* best = nullptr;
    // Starting from the keeper's own distance means a team-mate must be strictly nearer to the
    // ball than the keeper.
    int bestDist = range;
    for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* mate = m_pTeam->GetPlayer(slot);
        if (!mate || mate->m_nControl == PLAYER_CONTROL_NONE)
            continue;
        if (!m_pTeam->IsPlayerInSector(centre, kCareHalfWidth, range, mate, nullptr, nullptr, 1, nullptr))
            continue;
        if (mate->m_Move.m_nBallDist < bestDist) {
            best = mate;
            bestDist = mate->m_Move.m_nBallDist;
        }
    }
    return best;
}

int8_t CPlayer::IsGKDef1On1()
{
    CPlayer* owner = GetShareBallOwner();
    if (!owner || !m_pTeam) {
        m_bGKOneOnOne = 0;
        return 0;
    }
    if (AIType() != AI_TYPE_NORMAL)
        return 1;
    if (owner->m_pTeam == m_pTeam) {
        m_bGKOneOnOne = 0;
        return 0;
    }
    if (!GetCareAboutPlayer())
        return 1;
    bool found = false;
    for (int slot = 1; slot < CTeam::kFieldPlayers && !found; ++slot) {
        CPlayer* mate = m_pTeam->GetPlayer(slot);
        if (!mate || mate->m_nControl == PLAYER_CONTROL_NONE)
            continue;
        found = m_pTeam->IsPlayerInSector(m_Move.m_nBallAngle, kOneOnOneHalfWidth, m_Move.m_nBallDist, mate, nullptr,
                                          nullptr, 0, &m_Move.m_vPos);
    }
    if (!found) {
        m_bGKOneOnOne = 0;
        return 0;
    }
    // The stream plays only when the flag goes from 0 to 1, not on every query. The flag is set
    // even if the owner is outside the zone, so his entering it later plays nothing until the flag
    // has been cleared.
    if (!m_bGKOneOnOne && m_pTeam->IsPointInMyFBZ(owner->m_Move.m_vPos.x, owner->m_Move.m_vPos.z))
        MatchHost()->PlayMatchStream(kStreamGoodChance);
    m_bGKOneOnOne = 1;
    return 1;
}
