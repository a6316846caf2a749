/*
 * Times the user's chance to act through the coach. EnterInteractionMode restarts both counters,
 * EnterInteractionUI picks the page, and Update advances the counters and closes UI and mode when
 * the time is up. Until Initialize has run, GetInstance returns null.
 */
#include "src/game/scene/CoachInteraction.h"

#include <memory>

#include "src/game/scene/Coach.h"

CCoachInteractionManager* CCoachInteractionManager::m_pInstance = nullptr;

void CCoachInteractionManager::Initialize()
{
    if (!m_pInstance)
        m_pInstance = std::make_unique<CCoachInteractionManager>().release();
}

CCoachInteractionManager* CCoachInteractionManager::GetInstance() { return m_pInstance; }

void CCoachInteractionManager::Destory()
{
    std::unique_ptr<CCoachInteractionManager> owned(m_pInstance);
    m_pInstance = nullptr;
}

void CCoachInteractionManager::EnterInteractionUI(INTERACTION_TYPE type)
{
    if (m_pPIPDrawFlag)
        *m_pPIPDrawFlag = true;
    m_eUIType = type;
    // Opening a page ends the picture-in-picture window: the next counted tick is 91, past its
    // last tick of 90.
    if (type != INTERACTION_TYPE_NONE)
        m_nPIPTicks = kPIPTicks;
    if (type == INTERACTION_TYPE_OPERATION)
        m_nOperationTicks = 0;
}

void CCoachInteractionManager::EnterInteractionMode(INTERACTION_MODE mode)
{
    if (mode < INTERACTION_MODE_0 || mode > INTERACTION_MODE_NONE)
        return;
    m_eMode = mode;
    m_nPIPTicks = 0;
    m_nOperationTicks = 0;
}

void CCoachInteractionManager::Update(CCoach* userCoach)
{
    if (IsInteractionMode())
        ++m_nPIPTicks;
    if (m_eUIType == INTERACTION_TYPE_OPERATION)
        ++m_nOperationTicks;
    if (userCoach) {
        const int c = userCoach->GetCurCommand();
        // While one of these commands is current, a count of 150 is pulled back to 149, so the
        // timeout waits until the coach leaves it.
        if (c == 2 || c == 5 || c == 8 || c == 13 || c == 18) {
            if (m_nOperationTicks > kOperationLastTick)
                m_nOperationTicks = kOperationLastTick;
            return;
        }
    }
    if (m_nOperationTicks == kOperationTimeOut) {
        m_eUIType = INTERACTION_TYPE_NONE;
        m_eMode = INTERACTION_MODE_NONE;
        if (userCoach)
            userCoach->SetCommand(kCommandStand);
        // At 151 the equality test above cannot fire again on the next frame.
        m_nOperationTicks = kOperationTimeOut + 1;
    }
}
