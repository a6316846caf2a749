#include "src/game/ai/match/input/InputManager.h"

#include "src/game/ai/match/MatchHost.h"
#include "src/game/modes/Tournament.h"

CInputManager::CInputManager(CAIManager* owner) : m_nHumanCount{0, 0}, m_nInputCount(0), m_pOwner(owner)
{
    AllocInputManagerByUserCount();
}

CInputManager::~CInputManager() { ReleaseAllInput(); }

void CInputManager::AllocInputManagerByUserCount()
{
    ReleaseAllInput();
    // One local input; remote users join with the networked match.
    InitializeInput(1);
    CalculateInputCountOfTeam();
}

void CInputManager::InitializeInput(int count)
{
    if (count < 0)
        count = 0;
    if (count > kMaxInputs)
        count = kMaxInputs;
    m_nInputCount = count;
    for (int i = 0; i < count; ++i) {
        int side = 0;
        if (i == 0) {
            const IMatchHost::Flags& f = MatchHost()->m_flags;
            if (f.historyChallenge && f.challengeIndex >= 0 && f.challengeIndex < DataBaseLayout::kChallengeCount)
                side = kHumanHomeAway[f.challengeIndex];
        }
        m_pInputs[i] = std::make_unique<CInput>(this, i, 0, side);
    }
}

CInput* CInputManager::GetInput(int i) const
{
    if (i < 0 || i >= m_nInputCount)
        return nullptr;
    return m_pInputs[i].get();
}

void CInputManager::CalculateInputCountOfTeam()
{
    m_nHumanCount[0] = m_nHumanCount[1] = 0;
    for (int i = 0; i < m_nInputCount; ++i) {
        const CInput* in = m_pInputs[i].get();
        if (in && in->m_bActive && (in->m_nSide == 0 || in->m_nSide == 1))
            ++m_nHumanCount[in->m_nSide];
    }
}

void CInputManager::ReAllocInputManagerByUserValidState()
{
    // Departed users exist only in a networked match.
    CalculateInputCountOfTeam();
}

void CInputManager::ReleaseAllInput()
{
    for (auto& in : m_pInputs)
        in.reset();
    m_nInputCount = 0;
}
