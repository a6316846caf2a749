// Match owner. This version holds the links and flags that the game frame
// reads, the match device with its set-up record and the team manager with
// the two teams; the rest of the match objects are built here later.
#pragma once

class CGame;
class CM3DDevice2;
class CSoundManager;
class CTeamManager;
class CDevice;

class CAIManager {
public:
    CAIManager();
    ~CAIManager();
    CAIManager(const CAIManager&) = delete;
    CAIManager& operator=(const CAIManager&) = delete;

    // Builds the match objects one step per call; non-zero while steps remain.
    int InitializeAIManagerByStep(CM3DDevice2* device);
    void InitializeSoundManager(CSoundManager* sound);
    // Logic updates per frame in a CPU-versus-CPU match: 1, 2, 4 or 8.
    int GetCvCUpdateRatio() const;
    void IncreaseCvCUpdateRatio();
    void DecreaseCvCUpdateRatio();
    void SetPaused(unsigned char paused, int time);
    bool IsCpuVsCpuMatch() const { return m_nMatchType == 2; }
    CTeamManager* GetTeamManager() { return m_pTeamManager; }
    CDevice* GetDevice() { return m_pDevice; }

    CGame* m_pGame;
    signed char m_bReplayPlaying;  // non-zero while a replay plays
    int m_nMatchType;              // 2 = computer against computer
    bool m_bTraining;              // a training session runs
    unsigned char m_bPaused;

private:
    int m_nInitStep;
    int m_nCvCRatioStep;           // 0..3
    CSoundManager* m_pSoundManager;
    CTeamManager* m_pTeamManager;
    CDevice* m_pDevice;
};
