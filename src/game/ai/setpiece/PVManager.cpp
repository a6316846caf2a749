/*
 * Turns match events into stoppage scenes in two stages. Found flags are raised one by one, then
 * FoundConditionToCond combines them into enabled conditions, so it has to run after the flags are
 * set and before IsPVConditionUsed is asked. Separately, each condition holds a list of variants
 * that AddPV fills and SelectPV drains without repeats until it is empty. Both stages share the
 * condition slots, but enabling a condition leaves its list alone.
 */
#include "src/game/ai/setpiece/PVManager.h"

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/TeamManager.h"

namespace {

// The enum parameters can carry any integer, so the public methods check the range here before
// using them as array indexes.
bool ValidCondition(int c) { return c >= 0 && c < PV_CONDITION_COUNT; }
bool ValidFound(int f) { return f >= 0 && f < PV_FOUND_COUNT; }

// The flags a match without stoppage scenes never raises: the restarts
// that would show a scene, the dangerous free kick and the keeper's catch.
bool NeedsSceneOption(int f)
{
    switch (f) {
    case PV_FOUND_OUT_CORNER:
    case PV_FOUND_OUT_GOAL_KICK:
    case PV_FOUND_OUT_THROW_IN:
    case PV_FOUND_KICK_OFF:
    case PV_FOUND_FREE_KICK_NEAR_GOAL:
    case PV_FOUND_KEEPER_CATCH:
        return true;
    default:
        return false;
    }
}

}  // namespace

CPVManager::CPVManager() : m_bFound{}, m_pTeamManager(nullptr) {}

// The variants go too, so SelectPV returns 0 for a condition until AddPV has filled its list
// again.
void CPVManager::ResetCycles()
{
    for (_PVConditionSlot& slot : m_Condition)
        slot = _PVConditionSlot();
    CleanFoundConditon();
}

bool CPVManager::IsSceneOptionOn() const
{
    const _NewMatchInfo* info = m_pTeamManager ? m_pTeamManager->MatchInfo() : nullptr;
    return info && info->m_bStoppageScenes != 0;
}

bool CPVManager::AddPV(PV_CONDITION c, PV_RP_TYPE t)
{
    if (!ValidCondition(c))
        return false;
    _PVConditionSlot& slot = m_Condition[c];
    for (int i = 0; i < slot.m_nCount; ++i)
        if (slot.m_Variants[i] == t)
            return false;
    if (slot.m_nCount < 0 || slot.m_nCount >= _PVConditionSlot::kMaxVariants)
        return false;  // the list is full
    slot.m_Variants[slot.m_nCount++] = t;
    return true;
}

void CPVManager::DeletePV(PV_CONDITION c, PV_RP_TYPE t)
{
    if (!ValidCondition(c))
        return;
    _PVConditionSlot& slot = m_Condition[c];
    for (int i = 0; i < slot.m_nCount; ++i) {
        if (slot.m_Variants[i] != t)
            continue;
        // Closes the gap so the used entries stay contiguous from index 0; SelectPV relies on that
        // when it draws an index below the count.
        for (int j = i; j + 1 < slot.m_nCount; ++j)
            slot.m_Variants[j] = slot.m_Variants[j + 1];
        slot.m_Variants[slot.m_nCount - 1] = 0;
        --slot.m_nCount;
        return;
    }
}

void CPVManager::SetPVConditionEnable(PV_CONDITION c, bool on)
{
    if (ValidCondition(c))
        m_Condition[c].m_bEnabled = on ? 1 : 0;
}

void CPVManager::SetPVFoundCondition(PV_FOUND_CONDITION f, bool on)
{
    if (!ValidFound(f))
        return;
    // A refused raise still writes 0 below, so it also clears a flag that was set earlier.
    if (on && NeedsSceneOption(f) && !IsSceneOptionOn())
        on = false;
    m_bFound[f] = on ? 1 : 0;
}

// The three kick flags are cleared first, so at most one of them is up afterwards; a state not
// listed leaves all three down.
void CPVManager::SetPVFoundConditionByBallState(int ballState)
{
    SetPVFoundCondition(PV_FOUND_SHOT, false);
    SetPVFoundCondition(PV_FOUND_PASS, false);
    SetPVFoundCondition(PV_FOUND_LONG_KICK, false);
    switch (ballState) {
    case 2:
    case 3:
        SetPVFoundCondition(PV_FOUND_SHOT, true);
        break;
    case 5:
    case 7:
    case 9:
        SetPVFoundCondition(PV_FOUND_LONG_KICK, true);
        break;
    case 4:
    case 6:
    case 8:
    case 10:
    case 11:
        SetPVFoundCondition(PV_FOUND_PASS, true);
        break;
    default:
        break;
    }
}

// Rebuilds every enable bit from the flags, overwriting what SetPVConditionEnable set before. For
// example, a pass flag with the next-throw-in flag enables KICK_OUT, while a shot flag with the
// next-goal-restart flag leaves SHOT off. The found flags themselves are not cleared here.
void CPVManager::FoundConditionToCond()
{
    for (_PVConditionSlot& slot : m_Condition)
        slot.m_bEnabled = 0;
    const uint8_t* f = m_bFound;
    auto set = [this](PV_CONDITION c, bool on) { m_Condition[c].m_bEnabled = on ? 1 : 0; };
    set(PV_CONDITION_SHOT, f[PV_FOUND_SHOT] && !f[PV_FOUND_NEXT_GOAL_RESTART]);
    set(PV_CONDITION_KICK_OUT, (f[PV_FOUND_LONG_KICK] || f[PV_FOUND_PASS]) &&
                                   (f[PV_FOUND_NEXT_THROW_IN] || f[PV_FOUND_NEXT_GOAL_KICK]));
    set(PV_CONDITION_OUT_FROM_AREA_3, f[PV_FOUND_OUT_FROM_AREA_3] && !f[PV_FOUND_NEXT_GOAL_RESTART]);
    set(PV_CONDITION_GOAL, f[PV_FOUND_GOAL] != 0);
    set(PV_CONDITION_CORNER_CAMERA, f[PV_FOUND_OUT_CORNER] && f[PV_FOUND_CORNER_FOR_HUMAN]);
    set(PV_CONDITION_GOAL_KICK_CAMERA, f[PV_FOUND_OUT_GOAL_KICK] != 0);
    set(PV_CONDITION_THROW_IN_CAMERA, f[PV_FOUND_OUT_THROW_IN] != 0);
    set(PV_CONDITION_KICK_OFF, f[PV_FOUND_KICK_OFF] != 0);
    set(PV_CONDITION_FREE_KICK, f[PV_FOUND_FREE_KICK_NEAR_GOAL] != 0);
    set(PV_CONDITION_FREE_KICK_CAMERA, f[PV_FOUND_FREE_KICK_NEAR_GOAL] != 0);
    set(PV_CONDITION_DEVELOPER, f[PV_FOUND_DEVELOPER] != 0);
    set(PV_CONDITION_KEEPER_CATCH, f[PV_FOUND_KEEPER_CATCH] != 0);
    set(PV_CONDITION_PARRY_CORNER, f[PV_FOUND_KEEPER_PARRY] && f[PV_FOUND_OUT_CORNER]);
    // Corners, goal kicks and throw-ins (conditions 4 to 6) have no scene.
}

bool CPVManager::IsPVConditionUsed(PV_CONDITION c) const
{
    return ValidCondition(c) && m_Condition[c].m_bEnabled != 0;
}

bool CPVManager::IsPVConditionFinish(PV_CONDITION c) const
{
    return ValidCondition(c) && m_Condition[c].m_bFinished != 0;
}

PV_RP_TYPE CPVManager::SelectPV(PV_CONDITION c)
{
    if (!ValidCondition(c))
        return 0;
    _PVConditionSlot& slot = m_Condition[c];
    if (slot.m_nCount <= 0) {
        // Nothing to pick: no scene, and the list wants refilling.
        slot.m_nCount = 0;
        slot.m_bFinished = 1;
        return 0;
    }
    int i = Math::Random(0, slot.m_nCount - 1);
    if (i < 0 || i >= slot.m_nCount)
        i = 0;
    // Copied before DeletePV shifts the list over this entry. With variants 7, 9, 4 and i = 1, t
    // is 9, the list becomes 7, 4 and the count 2, so the condition is not finished yet.
    const PV_RP_TYPE t = slot.m_Variants[i];
    DeletePV(c, t);
    slot.m_bFinished = slot.m_nCount == 0 ? 1 : 0;
    return t;
}

void CPVManager::CleanFoundConditon()
{
    for (uint8_t& f : m_bFound)
        f = 0;
}
