#include "src/game/ai/ball/GoalRatingManager.h"

std::unique_ptr<CGoalRatingManager> CGoalRatingManager::s_instance;

CGoalRatingManager::CGoalRatingManager() {}

CGoalRatingManager::~CGoalRatingManager() {}

CGoalRatingManager* CGoalRatingManager::Create()
{
    s_instance = std::make_unique<CGoalRatingManager>();
    return s_instance.get();
}

CGoalRatingManager* CGoalRatingManager::GetInstance() { return s_instance.get(); }

int CGoalRatingManager::Destory()
{
    s_instance.reset();
    return 0;
}

void CGoalRatingManager::UpdateGetBallPosition(const M3DXVector3&, CPlayer*) {}

void CGoalRatingManager::UpdateFootBallPosition(const M3DXVector3&, CTeamManager*, const _FootBallStatus*) {}

void CGoalRatingManager::Reset()
{
    m_nOwnerTeam = -1;
    m_nShootType = SHOOT_TYPE_NONE;
    m_nPostHits = 0;
    m_uDribbledMask = 0;
    m_nOneTwo = 0;
    m_nSpecialDribble = 0;
    m_uInstantShot = 0;
    m_uDirectFreeKick = 0;
    for (float& b : m_fBonus)
        b = 0.0f;
}

void CGoalRatingManager::Calcuate() {}

float CGoalRatingManager::GetTotalScore() const
{
    float total = 4.0f;
    for (float b : m_fBonus)
        total += b;
    return total;
}
