// Sound director. This version keeps the music, volume and pause state that
// the rest of the game reads and plays nothing yet; the sound engine itself
// is added to this class later.
#pragma once

class CTeamManager;

class CSoundManager {
public:
    CSoundManager();
    ~CSoundManager();

    // Starts the sound engine.
    void Initialize(bool enable);

    // Per-frame step with the smoothed frame time in ms.
    void Update(int frameMs);

    // Nested pause: every Pause needs one Resume; the last Resume restarts.
    void Pause(int timeMs);
    void Resume(int timeMs);

    void PlayMusic(unsigned musicId, bool loop);
    void PlaySFX(unsigned soundId, int a, int b);
    void StopBGM();
    void CloseBGM();
    void ResumeBankBGM();
    void StopBankSound(int bank);

    void SetVolume(unsigned v);
    void SetMusicVolume(unsigned v, int channel);
    void SetVoiceVolume(unsigned v);
    void SetSfxVolume(unsigned v);

    void SetTeamManager(CTeamManager* teamManager) { m_pTeamManager = teamManager; }

    int m_nCurMusicId;       // -1 when no music is current
    bool m_bPaused;          // set by Pause, cleared when the last pause ends
    int m_nPauseDepth;       // 0 = not paused
    int m_nMusicVolume;      // 0..99
    int m_nVoiceVolume;      // 0..99
    int m_nSfxVolume;        // 0..99
    int m_nMasterVolume;     // 0..99
    bool m_bInitialized;
    bool m_bMusicLoop;
    CTeamManager* m_pTeamManager;
};
