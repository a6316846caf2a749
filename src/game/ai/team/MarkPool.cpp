// Man-marking: where each marker stands against his man and how he gets
// there.
#include "src/game/ai/team/MarkPool.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

// Lengths are position units, 256 to one unit of an AI parameter. kGoalLineX is 528 * 256, which
// is where the 528 in the far marking distance comes from.
enum {
    kGoalLineX = 135168,
    kBehindDeepest = 10000,
    kFarFromMarker = 32768,
    kNearBallColumn = 12,
    kDefenderGoalSide = 12288,
    kLineDefender = 1,
    kLineMidfielder = 2,
    kLineForward = 3,
    kDeepFieldArea = 6,
    kMarkLenFar = 12288,
    kMarkLenHoldStep = 3840,
    kMarkLenClose = 4608,
    kForwardTimerStart = 60,
    kForwardTimerEnd = 120,
    kForwardTimerStep = 30,
    kMarkLenForwardStep = 2560,
    kMarkLenForwardMin = 7168,
    kStandDistance = 2000,
    kStandAlwaysDistance = 1000,
    kGoalSideArc = 10923,  // 60 degrees
    kReaimDistance = 1000,
    kWalkDistance = 7000,
};

// The player's facing in his own team's frame points forward (1..7).
bool FacesForward(const CPlayer* p)
{
    if (!p->m_pTeam)
        return false;
    const int d = p->m_pTeam->ConvertDir(p->m_Move.m_nDir & 15);
    return d >= 1 && d <= 7;
}

// An AI parameter in units of 256, kept inside the int range whatever the
// data file holds.
int Units256(int64_t v)
{
    // The product is formed in 64 bits and then limited, so a parameter of 5,000,000 gives
    // 1,073,741,823 instead of wrapping in the int result.
    v *= 256;
    if (v > INT32_MAX / 2)
        return INT32_MAX / 2;
    if (v < -(INT32_MAX / 2))
        return -(INT32_MAX / 2);
    return (int)v;
}

int Distance3(const M3DXVector3& a, const M3DXVector3& b)
{
    // The differences become doubles before they are squared: 200,000 squared is 40,000,000,000,
    // far beyond an int.
    const double dx = (double)a.x - b.x, dy = (double)a.y - b.y, dz = (double)a.z - b.z;
    return (int)std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

CMarkPool::CMarkPool() {}

void CMarkPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
    for (_MarkPair& pair : m_Pairs)
        pair = _MarkPair();
}

// m_Pairs runs parallel to m_ppPlayers, so the pairs must close the gap the same way the members
// do: removing position 1 of 3 moves pair 2 to 1. Otherwise later markers would take over a
// neighbour's man.
int CMarkPool::Remove(int slot)
{
    const int index = CAIPool::Remove(slot);
    if (index < 0)
        return index;
    for (int i = index; i + 1 < kCapacity; ++i)
        m_Pairs[i] = m_Pairs[i + 1];
    m_Pairs[kCapacity - 1] = _MarkPair();
    return index;
}

// Asked when a marker joins and again in his frames, so a pairing ends once none of the three
// grounds holds any more.
bool CMarkPool::MarkingAllowed(CPlayer* opponent)
{
    if (!opponent || !m_pTeam)
        return false;
    const _TeamShareStatus* share = m_pTeam->m_pShareStatus;
    if (share && share->m_pBallOwner == opponent)
        return true;
    if (m_pTeam->GetMyTeamInputCount() > 0 && m_pTeam->getDifficultySetting(kVarUserDefense) != 0)
        return true;
    // The penalty area the opponent attacks is this team's own.
    return opponent->IsInForbiddenZone(0);
}

// Permission is settled before the base takes the player, so a refusal leaves nothing to undo.
bool CMarkPool::Add(int slot, int opponentSlot)
{
    if (!m_pTeam || !m_pTeam->m_pOpponent)
        return false;
    CPlayer* opponent = m_pTeam->m_pOpponent->GetPlayer(opponentSlot);
    if (!MarkingAllowed(opponent))
        return false;
    if (!CAIPool::Add(slot))
        return false;
    m_Pairs[m_iCount - 1].opponentSlot = opponentSlot;
    m_Pairs[m_iCount - 1].reached = 0;
    // Forgets the position stored for this slot in an earlier pairing; otherwise a delay in the
    // first frame would send him to the old man's place.
    m_bHasMarkPos[slot] = 0;
    return true;
}

int CMarkPool::ChechEnemyInMark(int opponentSlot) const
{
    for (int i = 0; i < m_iCount && i < kCapacity; ++i)
        if (m_Pairs[i].opponentSlot == opponentSlot && m_ppPlayers[i])
            return m_ppPlayers[i]->m_nSlot;
    return -1;
}

int CMarkPool::GetPlayerMarkID(int slot) const
{
    for (int i = 0; i < m_iCount && i < kCapacity; ++i)
        if (m_ppPlayers[i] && m_ppPlayers[i]->m_nSlot == slot)
            return m_Pairs[i].opponentSlot;
    return -1;
}

// reached is set by UpdateOnePlayer and not taken back while the pair lasts, so the answer stays
// true even if the marker drops off again.
bool CMarkPool::CheckEnemyBeMarked(int opponentSlot) const
{
    for (int i = 0; i < m_iCount && i < kCapacity; ++i)
        if (m_Pairs[i].opponentSlot == opponentSlot)
            return m_Pairs[i].reached != 0;
    return false;
}

void CMarkPool::Update()
{
    if (m_iCount <= 0 || !m_pTeam)
        return;
    CTeam* t = m_pTeam;
    // The deepest outfield player in the team's frame (lower slot on a tie).
    CPlayer* deepest = nullptr;
    for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
        CPlayer* p = t->GetPlayer(s);
        if (!deepest || t->ConvertPos(p->m_Move.m_vPos.x) < t->ConvertPos(deepest->m_Move.m_vPos.x))
            deepest = p;
    }
    // The index is advanced by hand because Remove moves the next member down into position i.
    for (int i = 0; i < m_iCount;) {
        CPlayer* m = m_ppPlayers[i];
        if (!m)
            break;
        if (m->m_Move.m_nCommand == PLAYER_COMMAND_GETBALL) {
            Remove(m->m_nSlot);
            continue;
        }
        // A marker steered by a human keeps his pairing, but the pool gives him no orders.
        if (m->m_Move.m_nCommand == PLAYER_COMMAND_INPUTHANDLE) {
            ++i;
            continue;
        }
        UpdateOnePlayer(m, i, deepest);
        if (i >= m_iCount)
            break;
        ++i;
    }
}

// Works in stages: check that the pairing may go on, choose a distance from the man, turn it into
// a point on the line to the own goal, hold that point during a delay, then stand, turn or run.
// Each early return leaves the marker's current command as it is, unless that branch has just
// changed it.
void CMarkPool::UpdateOnePlayer(CPlayer* m, int i, CPlayer* deepest)
{
    CTeam* t = m_pTeam;
    CPlayer* O = t->m_pOpponent ? t->m_pOpponent->GetPlayer(m_Pairs[i].opponentSlot) : nullptr;
    _TeamShareStatus* S = t->m_pShareStatus;
    // The man may still be marked.
    if (!MarkingAllowed(O)) {
        Remove(m->m_nSlot);
        return;
    }
    const M3DXVector3& op = O->m_Move.m_vPos;
    const M3DXVector3& mp = m->m_Move.m_vPos;
    // A man well behind the deepest defender is left this frame.
    if (deepest && t->ConvertPos(op.x) < t->ConvertPos(deepest->m_Move.m_vPos.x) - kBehindDeepest)
        return;
    // From the man toward the centre of the team's own goal.
    const int gx = t->ConvertPos(-kGoalLineX);
    // The goal centre lies at z 0, so the z part of the vector is simply -op.z.
    const int vx = gx - op.x, vz = -op.z;
    // Near: the ball is short of the far end, the man not far ahead of it
    // in his own direction, and the marker not in the deepest area.
    const bool owner = S && S->m_pBallOwner == O;
    CFootBall* ball = t->GetBall();
    const M3DXVector3 bp = ball ? ball->GetPosition() : M3DXVector3();
    const int ballCol = t->PosToGrid(bp.x);
    const int manCol = O->m_pTeam ? O->m_pTeam->PosToGrid(op.x) : 0;
    const bool near = !owner && ballCol < kNearBallColumn && manCol - 2 <= ballCol && t->InFieldArea(m) != kDeepFieldArea;
    // The marking distance.
    const bool receiver = O->IsBallReceiver();
    int b = 0;
    if (m->GetPlayerTactic(10) == 0 || receiver) {
        b = Units256(t->AIParam(kParamMarkNear));
    } else {
        const int64_t far = t->AIParam(kParamMarkFar);
        const int64_t a = std::llabs((int64_t)gx - op.x);
        // The distance grows in proportion to the man's distance from the own goal line. With a
        // parameter of 40 and the man 67,584 away, 40 * 264 / 528 gives 20, or 5,120 units.
        // Multiplying before dividing keeps the fraction from being lost.
        b = a > kGoalLineX ? Units256(far) : Units256(far * (a / 256) / 528);
        if (CVectorHelper::Distance(op.x - mp.x, op.z - mp.z) > kFarFromMarker)
            b = Units256(far);
        const int least = Units256(t->AIParam(kParamMarkMin));
        if (b < least)
            b = least;
    }
    // Here the distance can only grow: b is raised to the marker's present distance from the man,
    // so he is not drawn in closer while the ball is near.
    if (near && !receiver) {
        int c = mp.x;
        if (m->m_nFormationLine == kLineDefender && ballCol >= -kNearBallColumn) {
            // A defender at least 12,288 goal-side of the ball is measured from where he stands,
            // others from exactly that depth. With the ball at 0 in the team's frame, -12,288
            // passes and -12,287 does not.
            const bool wellGoalSide = t->ConvertPos(mp.x) < t->ConvertPos(bp.x) - (kDefenderGoalSide - 1);
            if (!wellGoalSide)
                c = t->ConvertPos(t->ConvertPos(bp.x) - kDefenderGoalSide);
        }
        const int e = CVectorHelper::Distance(op.x - c, op.z - mp.z);
        if (e > b)
            b = e;
    }
    // The marking position.
    int len = b;
    // For the man with the ball the distance found so far is dropped, and the press timers set it
    // instead.
    if (owner) {
        const int f = t->getDifficultySetting(m->m_nFormationLine == kLineMidfielder ? kVarMidFirstPosition
                                              : m->m_nFormationLine == kLineForward  ? kVarAttFirstPosition
                                                                                     : kVarDefFirstPosition);
        if (O->m_Move.m_nState == PLAYER_STATE_WAIT && !FacesForward(O)) {
            const int hold = S ? (int)S->m_fAssignTimer[CTeam::kPressHoldTimer] : 0;
            // Guards the division below, since a setting of 0 would make the divisor 0. With f =
            // 10 the length is 12,288 up to a hold of 29, 8,448 from 30 to 59, and 4,608 from 60
            // on.
            if (3 * f <= 0)
                len = kMarkLenFar;
            else if (hold > 6 * f)
                len = kMarkLenClose;
            else
                len = kMarkLenFar - (hold / (3 * f)) * kMarkLenHoldStep;
        } else {
            const int u = S ? (int)S->m_fAssignTimer[CTeam::kPressForwardTimer] : 0;
            if (!FacesForward(O) || u <= kForwardTimerStart)
                len = kMarkLenFar;
            else if (u <= kForwardTimerEnd)
                len = kMarkLenFar - ((u - kForwardTimerStart) / kForwardTimerStep) * kMarkLenForwardStep;
            else
                len = kMarkLenForwardMin;
        }
    }
    M3DXVector3 p = op + CVectorHelper::Vec3FromCoordinateAndLen(len, vx, vz);
    // While the man is in a turn or acceleration delay the marker holds
    // the position he had.
    const int slot = m->m_nSlot;
    if (slot >= 0 && slot < kCapacity) {
        // In the first frame of a pairing there is no earlier position to hold, so the fresh one
        // is used even during a delay.
        if (!m_bHasMarkPos[slot]) {
            m_bHasMarkPos[slot] = 1;
        } else {
            const bool delayed = owner ? (S && (S->m_nOwnerDirDelayState != 0 || S->m_nOwnerAccDelayState != 0))
                                       : (O->m_Move.m_nReactionPhase[0] != 0 || O->m_Move.m_nReactionPhase[1] != 0);
            if (delayed)
                p = m_vMarkPos[slot];
        }
        // Stored in delayed frames too, where it writes back the held point, so the point stays
        // fixed until the delay ends.
        m_vMarkPos[slot] = p;
    }
    const int d = Distance3(mp, p);
    if (d < kReachedDistance)
        m_Pairs[i].reached = 1;
    // Moving the marker: stand, turn to the man, or run.
    const int turnDir = m->GetBestDirTurnToPlayer(O);
    const int ga = O->m_pTeam ? O->m_pTeam->DegreeToGoal(op) : 0;
    const int ma = CVectorHelper::DegreeFromCoordinate(mp.x - op.x, mp.z - op.z);
    // Two limits keep him from flickering between standing and running: at 1,500 a waiting marker
    // stays put, while a running one carries on until he is within 1,000.
    if (d < kStandDistance && (m->m_Move.m_nState == PLAYER_STATE_WAIT || d < kStandAlwaysDistance)) {
        m->SetState(PLAYER_STATE_WAIT, nullptr);
        return;
    }
    // He turns on the spot only when he is already goal-side, within 60 degrees of the man's line
    // to goal. Elsewhere he must run first, whichever way he faces.
    if (!CVectorHelper::DirDiffAbsIn(1, m->m_Move.m_nDir, turnDir) && CVectorHelper::DegreeDiffAbsIn(kGoalSideArc, ma, ga)) {
        if (m->m_Move.m_nCommand != PLAYER_COMMAND_TURNON) {
            int32_t dir = turnDir;
            m->SetCommand(PLAYER_COMMAND_TURNON, &dir);
        }
        return;
    }
    if (m->m_pCurCommand) {
        if (m->m_Move.m_nCommand == PLAYER_COMMAND_RUNTO) {
            const M3DXVector3& old = m->m_CmdRunTo.m_vDest;
            CAIPool* prev = m->m_Move.m_pPrevPool;
            // A run under way is re-aimed only when the point has moved by more than 1,000. Within
            // 5,000 of it, a marker whose previous pool was also this kind is left on his old
            // course.
            if (CVectorHelper::Distance(p.x - old.x, p.z - old.z) > kReaimDistance &&
                (d > kReachedDistance || !prev || prev->GetType() != AI_POOL_MARK)) {
                m->m_CmdRunTo.m_vDest.x = p.x;
                m->m_CmdRunTo.m_vDest.z = p.z;
                m->m_CmdRunTo.ModifyDestination(&p);
            }
        } else {
            m->CancelCurrentCommand();
        }
        if (!m->IsCommandFinished())
            return;
    }
    _CmdParam_RunTo run;
    run.m_nRunType = 1;
    run.m_nSpeed = d < kWalkDistance ? m->m_Move.m_nSpeedWalk : m->m_Move.m_nSpeedRun;
    run.m_nAutoTurn = 1;
    run.m_vDest = p;
    m->SetCommand(PLAYER_COMMAND_RUNTO, &run);
}
