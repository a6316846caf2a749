#include "src/game/ai/setpiece/PVManager.h"

CPVManager::CPVManager() : m_bFound{}, m_pTeamManager(nullptr) {}

void CPVManager::AddPV(PV_CONDITION, PV_RP_TYPE) {}

void CPVManager::DeletePV(PV_CONDITION, PV_RP_TYPE) {}

void CPVManager::SetPVConditionEnable(PV_CONDITION c, bool on)
{
    if (c >= 0 && c < PV_CONDITION_COUNT)
        m_Condition[c].m_bEnabled = on ? 1 : 0;
}

void CPVManager::SetPVFoundCondition(PV_FOUND_CONDITION, bool) {}

void CPVManager::SetPVFoundConditionByBallState(int) {}

void CPVManager::FoundConditionToCond() {}

bool CPVManager::IsPVConditionUsed(PV_CONDITION c) const
{
    return c >= 0 && c < PV_CONDITION_COUNT && m_Condition[c].m_bEnabled != 0;
}

bool CPVManager::IsPVConditionFinish(PV_CONDITION c) const
{
    return c >= 0 && c < PV_CONDITION_COUNT && m_Condition[c].m_bFinished != 0;
}

PV_RP_TYPE CPVManager::SelectPV(PV_CONDITION) { return 0; }

void CPVManager::CleanFoundConditon()
{
    for (uint8_t& f : m_bFound)
        f = 0;
}
