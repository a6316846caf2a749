/*
 * Chases the ball or its opposing owner until a tackle can be made. Step 0 waits for the player's
 * state to finish and then decides, step 1 runs, step 2 tackles and step 3 is done. While he runs,
 * UpdateCommand tries the tackle each frame and otherwise re-aims the run with
 * GetRuningDestination, so the chase follows a moving target. The re-aiming goes through the
 * player's RunTo command, which reaches the same RunTo state that StartRun set.
 */
#include "src/game/ai/player/PlayerCmd_Tackle.h"

#include <cstdlib>

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

enum {
    kTackleKeys = 0x10421,   // press and chase keys of the pad
    kRunTypeClass = 0,
    kRunTypeFullSpeed = 3,
    kSpeedFast = 1,
    // Lead of the run toward a dribbler.
    kLeadDistanceStep = 1200,
    kLeadMin = 4,
    kLeadMax = 20,
    kLeadSpeedStep = 100,
    kLeadSpeedMax = 6,
    kAheadNear = 1200,
    kAheadFar = 2400,
    kBesideOwner = 1000,
    kUnit = 4096,
};

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void CPlayerCmd_Tackle::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_nStep = 0;
}

bool CPlayerCmd_Tackle::CheckWhetherPlayerPressKey()
{
    CInput* in = m_pPlayer->m_pInput;
    return !in || in->IsKeyHold(kTackleKeys);
}

CPlayer* CPlayerCmd_Tackle::OpposingOwner() const
{
    CPlayer* owner = m_pPlayer->GetShareBallOwner();
    // Null stands for a free ball as well as for one held by his own team, himself included.
    return (owner && owner->m_pTeam != m_pPlayer->m_pTeam) ? owner : nullptr;
}

M3DXVector3 CPlayerCmd_Tackle::GetRuningDestination()
{
    // Without a ball his own position stands in for it.
    const M3DXVector3 ball = m_pBall ? m_pBall->GetPosition() : m_pMove->m_vPos;
    CPlayer* owner = OpposingOwner();
    if (!m_pPlayer->CanTackle() || !owner)
        return ball;
    const _PlayerMove& o = owner->m_Move;
    // The lead counts multiples of the owner's velocity. A ball distance of 12000 gives 10 and an
    // owner speed of 250 gives 2, so 10 + 2 - 4 = 8. The clamps keep the result between 0 and 22.
    const int lead = Clamp(m_pMove->m_nBallDist / kLeadDistanceStep, kLeadMin, kLeadMax) +
                     Clamp(o.m_nSpeed / kLeadSpeedStep, 0, kLeadSpeedMax) - 4;
    M3DXVector3 p = ball + o.m_vVelocity * lead;
    const M3DXVector3& me = m_pMove->m_vPos;
    const int ownerDir = o.m_nDir & 15;
    // Directions count 0 to 15 around the circle. This compares the bearing from the tackler to
    // the owner with the way the owner faces.
    const int m = CVectorHelper::DirDiff(CVectorHelper::DirFromCoordinate(o.m_vPos.x - me.x, o.m_vPos.z - me.z),
                                         ownerDir);
    const int facing = CVectorHelper::DirDiff(m_pMove->m_nDir & 15, ownerDir);
    if (std::abs(m) > 6 || std::abs(facing) > 1) {
        // Not chasing him from behind in line: get in front of him.
        const int ahead = (p - o.m_vPos).Length() < kAheadNear ? kAheadFar : kAheadNear;
        // A point less than 1200 from the owner is moved 2400 along his direction, a farther one
        // only 1200.
        return p + CVectorHelper::Vec3FromDirAndLen(ahead, ownerDir);
    }
    // Chasing from behind: come up beside him, on the line parallel to his run.
    const int besideDir = (ownerDir + (m >= 0 ? 4 : -4)) & 15;
    // Four of the sixteen directions make a quarter turn, and the mask wraps the sum: 14 + 4 gives
    // 2, and 2 - 4 gives 14.
    const M3DXVector3 s = o.m_vPos + CVectorHelper::Vec3FromDirAndLen(kBesideOwner, besideDir);
    // Only the direction from s to s2 matters for the line; kUnit just sets the two points apart.
    const M3DXVector3 s2 = s + CVectorHelper::Vec3FromDirAndLen(kUnit, ownerDir);
    return CVectorHelper::CalculateShadowPoint(s, s2, p);
}

void CPlayerCmd_Tackle::StartRun(int runType)
{
    _State_Param_RunTo rec;
    rec.m_nSpeedMode = runType;
    // Handed straight to the state, so class 1 stays 1 here, unlike in the RunTo command, which
    // turns it into 0.
    rec.m_nGait = kSpeedFast;
    rec.m_bAutoTurn = 1;
    rec.m_vDest = GetRuningDestination();
    // The pad does not stop this run by itself; UpdateCommand watches the tackle keys and ends it
    // when they are released.
    rec.m_bPadMayCancel = 0;
    m_pPlayer->SetState(PLAYER_STATE_RUNTO, &rec);
}

void CPlayerCmd_Tackle::DoActionOrDoRun()
{
    CPlayer* owner = m_pPlayer->GetShareBallOwner();
    if (owner && owner->m_pTeam != m_pPlayer->m_pTeam) {
        if (m_pPlayer->CanTackle() && m_pPlayer->CheckForTackleAction()) {
            m_nStep = 2;
        } else {
            m_nStep = 1;
            StartRun(kRunTypeFullSpeed);
        }
    } else if (owner) {
        // The ball is with his own team, so there is nobody to tackle.
        m_nStep = 3;
        SetComplete(true);
    } else {
        m_nStep = 1;
        // With no owner, GetRuningDestination gives the ball's own position.
        StartRun(kRunTypeClass);
    }
}

void CPlayerCmd_Tackle::UpdateCommand()
{
    if (m_nStep == 0) {
        if (!CheckWhetherPlayerPressKey() || !m_pPlayer->CanTackle()) {
            m_nStep = 3;
            SetComplete(true);
        }
        if (m_pMove->m_nState == PLAYER_STATE_RUNTO && m_pPlayer->m_pCurState)
            m_pPlayer->m_pCurState->SetComplete(true);
        if (m_pPlayer->IsStateFinished())
            DoActionOrDoRun();
        return;
    }
    // A turn started below leaves the RunTo state, so this block is then skipped and the end of
    // the turn completes the command.
    if (m_nStep == 1 && m_pMove->m_nState == PLAYER_STATE_RUNTO) {
        if (m_pPlayer->m_pInput && !CheckWhetherPlayerPressKey()) {
            if (m_pPlayer->m_pCurState)
                m_pPlayer->m_pCurState->SetComplete(true);
            m_nStep = 3;
            SetComplete(true);
            return;
        }
        if (m_pPlayer->CanTackle() && m_pPlayer->CheckForTackleAction()) {
            m_nStep = 2;
        } else if (m_pPlayer->IsStateFinished() && (m_pMove->m_nDir & 15) != (m_pMove->m_nBallDir & 15)) {
            // The run has ended with the player facing away from the ball: he turns to it, with no
            // state to resume afterwards.
            _State_Param_TurnOn turn;
            turn.m_nDir = m_pMove->m_nBallDir & 15;
            turn.m_nResumeState = 0;
            m_pPlayer->SetState(PLAYER_STATE_TURNON, &turn);
        } else {
            M3DXVector3 dest = GetRuningDestination();
            m_pPlayer->m_CmdRunTo.ModifyDestination(&dest);
        }
    }
    if ((m_nStep == 1 || m_nStep == 2) && m_pPlayer->IsStateFinished()) {
        SetComplete(true);
        m_nStep = 3;
    }
}

void CPlayerCmd_Tackle::SetComplete(bool complete)
{
    // OnCancel and the base OnCommand write the flag directly, so they do not pass through here
    // and leave the gauge alone.
    CPlayerCommand::SetComplete(complete);
    // A charge made while holding the tackle keys is not a kick.
    if (m_pPlayer)
        m_pPlayer->ClearPowerGuage();
}
