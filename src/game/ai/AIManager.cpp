#include "src/game/ai/AIManager.h"

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"

CAIManager::CAIManager()
    : m_pGame(nullptr), m_bReplayPlaying(0), m_nMatchType(0), m_bTraining(false), m_bPaused(0), m_nInitStep(0),
      m_nCvCRatioStep(0), m_pSoundManager(nullptr), m_pTeamManager(new CTeamManager()), m_pDevice(new CDevice())
{
}

CAIManager::~CAIManager()
{
    delete m_pDevice;
    delete m_pTeamManager;
}

int CAIManager::InitializeAIManagerByStep(CM3DDevice2*)
{
    // One step per call; the match objects are added as steps later.
    const int kSteps = 1;
    if (m_nInitStep < kSteps)
        ++m_nInitStep;
    return m_nInitStep < kSteps;
}

void CAIManager::InitializeSoundManager(CSoundManager* sound) { m_pSoundManager = sound; }

int CAIManager::GetCvCUpdateRatio() const
{
    if (!IsCpuVsCpuMatch())
        return 1;
    return 1 << m_nCvCRatioStep;
}

void CAIManager::IncreaseCvCUpdateRatio()
{
    if (m_nCvCRatioStep < 3)
        ++m_nCvCRatioStep;
}

void CAIManager::DecreaseCvCUpdateRatio()
{
    if (m_nCvCRatioStep > 0)
        --m_nCvCRatioStep;
}

void CAIManager::SetPaused(unsigned char paused, int) { m_bPaused = paused; }
