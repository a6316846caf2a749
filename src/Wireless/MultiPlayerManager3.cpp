#include "src/Wireless/MultiPlayerManager3.h"

int CGameNetwork::m_iNetworkMode = 0;
CMultiPlayerManager3* CMultiPlayerManager3::s_pInstance = nullptr;

CMultiPlayerManager3::CMultiPlayerManager3()
    : m_nCurState(0), m_bIsParent(0), m_nPauseRequest(0), m_nPausingPlayerId(-1),
      m_pCurState(nullptr), m_pAIManager(nullptr), m_nTeamLeader{-1, -1}, m_nValidPlayerCount(0)
{
    s_pInstance = this;
}

CMultiPlayerManager3::~CMultiPlayerManager3()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

CMultiPlayerManager3* CMultiPlayerManager3::GetMultiPlayerManager3() { return s_pInstance; }

void CMultiPlayerManager3::EnterMPState(MPMANAGER3_STATE state, int, int, int) { m_nCurState = state; }

int CMultiPlayerManager3::GetTeamLeader(int team)
{
    return (team == 0 || team == 1) ? m_nTeamLeader[team] : -1;
}

int CMultiPlayerManager3::GetValidPlayerCount() { return m_nValidPlayerCount; }

void CMultiPlayerManager3::ResetPlayerInfoWhenRestartMatch() {}

void CMultiPlayerManager3::SetPauseByParent(signed char pause) { m_nPauseRequest = pause ? 1 : 0; }

void CMultiPlayerManager3::SetPauseByChild(signed char pause) { m_nPauseRequest = pause ? 2 : 0; }

void CMultiPlayerManager3::SetupAIManager(CAIManager* aiManager) { m_pAIManager = aiManager; }

void CMultiPlayerManager3::UpdateMPManager() {}
