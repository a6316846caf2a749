// The replay ring: recording and play-back.
#include "src/game/scene/AnimationManager.h"

// --- Replay ring -------------------------------------------------------------------------

void CAnimationManager::StorageReplayInfo() {}

void CAnimationManager::StartReplay()
{
    m_bReplayPlaying = 1;
    m_nReplayCursor = 0;
}

void CAnimationManager::EndReplay() { m_bReplayPlaying = 0; }

void CAnimationManager::SaveReplayInfo(int) {}

void CAnimationManager::ForwardReplayCursor()
{
    if (m_nReplayCursor < m_nReplayCount)
        ++m_nReplayCursor;
}

bool CAnimationManager::IsReplayCursorReachEnd() const { return m_nReplayCursor >= m_nReplayCount; }
