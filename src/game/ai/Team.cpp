#include "src/game/ai/Team.h"

#include <cstring>

CTeam::CTeam() : m_nTeamID(-1), m_info(), m_tactics{}, m_nFormation(0), m_bUserTactic(false), m_bTacticReady(false)
{
    std::memset(m_slotBytes, 0, sizeof m_slotBytes);
}

CPlayer* CTeam::GetPlayer(int slot) { return (slot >= 0 && slot < kFieldPlayers) ? &m_players[slot] : nullptr; }

void CTeam::LoadTeamInfo(int team, _TeamDataBase* out)
{
    if (!out)
        return;
    const _TeamDataBase* rec = (team >= 0 && team <= 0xFFFF) ? CDataBase::GetTeamRecord((unsigned short)team) : nullptr;
    if (rec)
        *out = *rec;
    else
        std::memset(out, 0, sizeof *out);
}

void CTeam::LoadTeamAndPlayerStatisticInfo(int team)
{
    m_nTeamID = team;
    LoadTeamInfo(team, &m_info);
    m_nFormation = m_info.Formation();
    for (CPlayer& p : m_players)
        p = CPlayer();
}

CTeamManager::CTeamManager() : m_ucMatchFlag(0) {}
