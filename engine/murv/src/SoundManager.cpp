#include "engine/murv/src/SoundManager.h"

namespace {
unsigned Clamp99(unsigned v) { return v > 99 ? 99 : v; }
}

CSoundManager::CSoundManager()
    : m_nCurMusicId(-1), m_bPaused(false), m_nPauseDepth(0), m_nMusicVolume(0),
      m_nVoiceVolume(0), m_nSfxVolume(0), m_nMasterVolume(0), m_bInitialized(false),
      m_bMusicLoop(false), m_pTeamManager(nullptr)
{
}

CSoundManager::~CSoundManager() {}

void CSoundManager::Initialize(bool enable) { m_bInitialized = enable; }

void CSoundManager::Update(int) {}

void CSoundManager::Pause(int)
{
    ++m_nPauseDepth;
    m_bPaused = true;
}

void CSoundManager::Resume(int)
{
    if (m_nPauseDepth > 0)
        --m_nPauseDepth;
    if (m_nPauseDepth == 0)
        m_bPaused = false;
}

void CSoundManager::PlayMusic(unsigned musicId, bool loop)
{
    if (musicId > 7 || m_nMusicVolume == 0)
        return;
    if ((int)musicId == m_nCurMusicId)
        return;
    m_nCurMusicId = (int)musicId;
    m_bMusicLoop = loop;
}

void CSoundManager::PlaySFX(unsigned, int, int) {}

void CSoundManager::StopBGM() { m_nCurMusicId = -1; }

void CSoundManager::CloseBGM() {}

void CSoundManager::ResumeBankBGM() {}

void CSoundManager::StopBankSound(int) {}

void CSoundManager::SetVolume(unsigned v)
{
    if (m_bPaused)
        return;
    v = Clamp99(v);
    m_nMusicVolume = m_nVoiceVolume = m_nSfxVolume = m_nMasterVolume = (int)v;
}

void CSoundManager::SetMusicVolume(unsigned v, int) { m_nMusicVolume = (int)Clamp99(v); }
void CSoundManager::SetVoiceVolume(unsigned v) { m_nVoiceVolume = (int)Clamp99(v); }
void CSoundManager::SetSfxVolume(unsigned v) { m_nSfxVolume = (int)Clamp99(v); }
