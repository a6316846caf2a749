/*
 * Holds one chaser at a time: Add swaps out the previous member, and Update then either drives him
 * or drops him. Update lets him go once the shared status names a ball owner or the ball leaves
 * the playfield. Otherwise it branches on whether he had a pad when he was added, not on whether
 * he has one now. DoDirect runs from the computer branch only, and its result is kept until the
 * next Add.
 */
#include "src/game/ai/team/GoForBallPool.h"

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/DribblePool.h"
#include "src/system/VarsManager.h"

namespace {

// Tuning variable 79 with its default (1) while the table is not built.
int TeammatesGetBall()
{
    return VarsManager::isInited() ? VarsManager::getVar(CGoForBallPool::kVarTeammatesGetBall) : 1;
}

}  // namespace

void CGoForBallPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
    m_bHumanAtAdd = 0;
}

bool CGoForBallPool::Add(int slot)
{
    if (!m_ppPlayers || !m_pTeam || slot < 0 || slot >= CTeam::kFieldPlayers)
        return false;
    CPlayer* p = m_pTeam->GetPlayer(slot);
    if (!p || p->m_nControl == PLAYER_CONTROL_NONE)
        return false;
    if (TeammatesGetBall() == 0 && !p->m_pInput && m_pTeam->m_iTeamIndex == 0)
        return false;
    if (m_iCount > 0 && m_ppPlayers[0]) {
        // Adding the current member again must stop here: going on would call Remove on him and
        // cancel the chase he is already running.
        if (m_ppPlayers[0] == p)
            return false;
        Remove(m_ppPlayers[0]->m_nSlot);
    }
    m_ppPlayers[0] = p;
    // The player leaves his old pool; unlike the base, the pointer to the
    // pool he was in before stays as it was.
    if (p->m_Move.m_pPool && p->m_Move.m_pPool != this)
        p->m_Move.m_pPool->Remove(slot);
    // Set only after the old pool's Remove, which is found through this same pointer.
    p->m_Move.m_pPool = this;
    m_iCount = 1;
    m_bHumanAtAdd = p->m_pInput ? 1 : 0;
    m_bDecided = 0;
    return true;
}

int CGoForBallPool::Remove(int slot)
{
    CPlayer* m = (m_ppPlayers && m_iCount > 0) ? m_ppPlayers[0] : nullptr;
    // Only the member's own slot ends a chase; for another slot the call goes straight to the
    // base.
    if (m && m->m_nSlot == slot) {
        if (m->m_pCurCommand && m->m_pCurCommand->GetType() == PLAYER_COMMAND_GETBALL)
            m->CancelCurrentCommand();
        if (m->m_Move.m_nState == PLAYER_STATE_RUNTO && m->m_pCurState)
            m->m_pCurState->SetComplete(true);
    }
    return CAIPool::Remove(slot);
}

void CGoForBallPool::Update()
{
    CPlayer* m = (m_ppPlayers && m_iCount > 0) ? m_ppPlayers[0] : nullptr;
    if (!m || !m_pTeam)
        return;
    const _TeamShareStatus* share = m_pTeam->m_pShareStatus;
    const CFootBall* ball = m_pTeam->GetBall();
    bool leave = share && share->m_pBallOwner;
    if (!leave && ball) {
        const M3DXVector3& bp = ball->GetPosition();
        leave = !CTeam::IsInPlayfield(bp.x, bp.z);
    }
    if (leave) {
        Remove(m->m_nSlot);
        return;
    }
    if (!m_bHumanAtAdd) {
        m->SetBallReceiver();
        // A GetBall command already running is left alone, so the chase is not begun again on each
        // update.
        if (!m->m_pCurCommand || m->m_pCurCommand->GetType() != PLAYER_COMMAND_GETBALL) {
            if (m->m_pCurCommand)
                m->CancelCurrentCommand();
            m->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
        }
        if (m_pTeam->GetMyTeamInputCount() < 1)
            DoDirect();
        return;
    }
    const int side = m_pTeam->m_iTeamIndex == 1 ? 1 : 0;
    const CPlayer* receiver = share ? share->m_pBallReceiver[side] : nullptr;
    // With the limit at 600, a distance of 599 returns here and 600 goes on to the pad check.
    if ((receiver && receiver->m_Move.m_nCommand == PLAYER_COMMAND_GETBALL) || m->m_Move.m_nBallDist < kHumanNearBall)
        return;
    // The pad is read afresh: a member who has lost it since Add, and is not running GetBall,
    // gives up the receiver mark and his place.
    if (m->m_pInput) {
        m->SetBallReceiver();
    } else if (m->m_Move.m_nCommand != PLAYER_COMMAND_GETBALL) {
        m->ClearBallReceivers();
        Remove(m->m_nSlot);
    }
}

int8_t CGoForBallPool::DoDirect()
{
    // While the result is 0 the decision is repeated on each call; a non-zero one sticks.
    if (m_bDecided)
        return m_bDecided;
    // The dribble pool's first-time decision: the pending flag is cleared so
    // that the decision is made anew, and its kick starts as soon as it can.
    CPlayer* m = (m_ppPlayers && m_iCount > 0) ? m_ppPlayers[0] : nullptr;
    if (CDribblePool* dribble = m_pTeam ? static_cast<CDribblePool*>(m_pTeam->GetPool(AI_POOL_DRIBBLE)) : nullptr) {
        dribble->m_bPending = 0;
        if (m) {
            dribble->Decide(m, 1);
            m_bDecided = dribble->DoDecide(m);
        }
    }
    return m_bDecided;
}

int CGoForBallPool::GetPlayerID()
{
    return (m_ppPlayers && m_iCount > 0 && m_ppPlayers[0]) ? m_ppPlayers[0]->m_nSlot : -1;
}
