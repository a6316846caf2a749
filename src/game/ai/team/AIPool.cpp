#include "src/game/ai/team/AIPool.h"

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"

CAIPool::~CAIPool() { m_ppPlayers.reset(); }

bool CAIPool::Add(int slot)
{
    if (!m_ppPlayers || !m_pTeam || m_iCount >= m_iMaxCount || slot < 0 || slot > 10)
        return false;
    for (int i = 0; i < m_iCount; ++i)
        if (m_ppPlayers[i] && m_ppPlayers[i]->m_nSlot == slot)
            return false;
    CPlayer* p = m_pTeam->GetPlayer(slot);
    m_ppPlayers[m_iCount] = p;
    if (p->m_Move.m_pPool) {
        CAIPool* old = p->m_Move.m_pPool;
        p->m_Move.m_pPrevPool = old;
        old->Remove(slot);
    }
    p->m_Move.m_pPool = this;
    ++m_iCount;
    return true;
}

int CAIPool::Remove(int slot)
{
    if (!m_ppPlayers || m_iCount <= 0)
        return -1;
    int index = -1;
    for (int i = 0; i < m_iCount; ++i)
        if (m_ppPlayers[i] && m_ppPlayers[i]->m_nSlot == slot) {
            index = i;
            break;
        }
    if (index < 0)
        return -1;
    m_ppPlayers[index]->m_Move.m_pPool = nullptr;
    m_ppPlayers[index] = nullptr;
    --m_iCount;
    for (int i = index; i < m_iCount; ++i) {
        m_ppPlayers[i] = m_ppPlayers[i + 1];
        m_ppPlayers[i + 1] = nullptr;
    }
    return index;
}

void CAIPool::Clean()
{
    m_iCount = 0;
    for (int i = 0; i < kCapacity; ++i)
        m_ppPlayers[i] = nullptr;
    if (!m_pTeam)
        return;
    const AI_POOL_TYPE type = GetType();
    for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* p = m_pTeam->GetPlayer(slot);
        if (p->m_Move.m_pPool && p->m_Move.m_pPool->GetType() == type)
            p->m_Move.m_pPool = nullptr;
    }
}

void CAIPool::InitializePool(CTeam* team)
{
    m_pTeam = team;
    m_iMaxCount = kCapacity;
    m_ppPlayers = std::make_unique<CPlayer*[]>(kCapacity);
    Clean();
}

void CAIPool::InitializeAction()
{
    m_fTimer = 0.0f;
    OnInitializeAction();
}

bool CAIPool::CanCover(int level) { return GetLevel() > level; }

bool CAIPool::CanCover(AI_POOL_TYPE type)
{
    CAIPool* other = m_pTeam ? m_pTeam->GetPool(type) : nullptr;
    return other ? GetLevel() > other->GetLevel() : false;
}

int CAIPool::GetDifficult()
{
    CTeamManager* tm = (m_pTeam && m_pTeam->m_pShareStatus) ? m_pTeam->m_pShareStatus->m_pTeamManager : nullptr;
    CDevice* device = tm ? tm->m_pDevice : nullptr;
    return device ? device->GetMatchInfo()->m_nDifficulty : 0;
}

void CAIPool::SetPlayerInputHandle(CPlayer*) {}

void CAIPool::SelectPosition(CPlayer*, int8_t, int*, int*) {}

void CAIPool::InitializePositionGrid() {}

void CAIPool::SetPlacementState(int state)
{
    CTeamManager* tm = (m_pTeam && m_pTeam->m_pShareStatus) ? m_pTeam->m_pShareStatus->m_pTeamManager : nullptr;
    if (tm)
        tm->SetPlacementState((PLACEMENT_STATE)state);
}

void CAIPool::ResetPlayer(CPlayer* player)
{
    if (!player)
        return;
    player->SetBehavior(0, 1);
    player->CancelCurrentCommand();
    player->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    if (player->m_pCurState)
        player->m_pCurState->SetComplete(true);
    player->SetState(PLAYER_STATE_WAIT, nullptr);
    player->m_Move.m_vVelocity = M3DXVector3();
    player->m_Move.m_nSpeed = 0;
    player->m_Move.m_nShoveLock = 0;
}
