#include "src/game/ai/Device.h"

#include "src/game/ai/Team.h"

CDevice::CDevice()
{
    std::memset(m_matchInfo.data, 0, sizeof m_matchInfo.data);
    m_matchInfo.SetInt(_NewMatchInfo::kAIType, 1);
    m_matchInfo.SetShort(_NewMatchInfo::kBallType, 13);
    m_matchInfo.SetShort(_NewMatchInfo::kField44, -1);
    m_matchInfo.SetShort(_NewMatchInfo::kField46, -1);
    m_matchInfo.SetShort(_NewMatchInfo::kSubstitutions, 3);
    m_matchInfo.SetShort(_NewMatchInfo::kTeam1, 1);
}

void CDevice::InitTeamTacticForUser(CTeam* team)
{
    if (!team)
        return;
    team->m_nFormation = team->m_info.Formation();
    team->m_bUserTactic = true;
    team->m_bTacticReady = true;
}

void CDevice::LoadDefaultTeamTactic(CTeam* team, int formation)
{
    if (!team)
        return;
    team->m_nFormation = formation;
    team->m_bUserTactic = false;
    team->m_bTacticReady = true;
}
