// The match object manager: owns the objects that make up a match (device,
// virtual pads, link record, ball, team manager, scene presenter, body
// contact), builds them in numbered steps, wires each to every other through
// the link block, runs one logic frame on request, draws the match or the
// replay, starts and ends replays, pauses and resumes the logic clock and
// keeps the speed ratio of a computer-against-computer match. Created once by
// the program and kept for its whole life; every match reuses the objects.
#pragma once

#include <cstdint>
#include <memory>

class CGame;
class CM3DDevice2;
class CM3DTextureManager;
class CSoundManager;
class CTeamManager;
class CDevice;
class CInputManager;
struct CAILinkRecord;
class CFootBall;
class CAnimationManager;
class CPlayerShove;
class CKXCamera;

class CAIManager {
public:
    enum : uint32_t { kStepsRemain = 0x80004005u };
    enum {
        kCreateDevice = 0,
        kCreatePresenter = 1,
        kCreateInputManager = 2,
        kCreateLinkRecord = 3,
        kCreateShove = 4,
        kCreateBall = 5,
        kCreateTeamManager = 6,
        kTakeCamera = 7,
        kWire = 8,
        kSetupStatus = 9,
    };
    // Logic frames per tick in a computer-against-computer match, by step.
    static const int32_t CvCRatio[4];

    CAIManager();
    ~CAIManager();
    CAIManager(const CAIManager&) = delete;
    CAIManager& operator=(const CAIManager&) = delete;

    // Runs the next creation step; 0 once creation is complete, 0x80004005
    // while steps remain.
    int InitializeAIManagerByStep(CM3DDevice2* device);
    void InitializeSoundManager(CSoundManager* sound);
    // One logic frame; record 1 also stores the frame for the instant replay.
    void Update(int record);
    // One frame of the match as the program runs it, without drawing: while
    // an instant replay shows, the logic stands, the replay frame under the
    // cursor poses the scene as drawing it would, and the replay moves on one
    // sample (AdvanceReplay); otherwise one logic frame, recorded for the
    // replays (Update(1)). Returns true when a logic frame ran. The match
    // runner, the benchmarks and the tests step a match with it.
    bool StepFrame();
    // What the program's drawing of a replay frame does besides drawing: the
    // replay cursor moves on, and a replay the user may skip ends at its last
    // sample, at the skip key or at a tap outside the replay button.
    void AdvanceReplay();
    void Render();
    void Render_Game();
    void Render_Replay();
    void StartReplay(signed char skippable);
    void EndReplay();
    void SetPaused(unsigned char paused, int phone);
    // Logic frames per tick in a computer-against-computer match: 1, 2, 4 or 8.
    int GetCvCUpdateRatio();
    void SetCvCUpdateRatio(int ratio);
    void IncreaseCvCUpdateRatio();
    void DecreaseCvCUpdateRatio();
    int LoadMeshAndTexture(CM3DTextureManager* textures);
    int ReleaseAIManager();

    // The device's control mode is 2 (the user watches).
    bool IsCpuVsCpuMatch() const;
    bool IsInitialized() const { return m_bInitialized != 0; }
    bool IsPaused() const { return m_bPaused != 0; }
    // The replay was started as one the user may skip (StartReplay's flag).
    bool IsReplaySkippable() const { return m_bReplaySkippable != 0; }
    int GetCvCStep() const { return m_nCvCStep; }

    CDevice* GetDevice() const { return m_pDevice.get(); }
    CInputManager* GetInputManager() const { return m_pInputManager.get(); }
    CAILinkRecord* GetLinkRecord() const { return m_pLinkRecord.get(); }
    CFootBall* GetFootBall() const { return m_pFootBall.get(); }
    CTeamManager* GetTeamManager() const { return m_pTeamManager.get(); }
    CAnimationManager* GetAnimationManager() const { return m_pAnimationManager.get(); }
    CPlayerShove* GetPlayerShove() const { return m_pPlayerShove.get(); }
    CKXCamera* GetKXCamera() const { return m_pKXCamera; }
    CSoundManager* GetSoundManager() const { return m_pSoundManager; }

    // The game application; set by the game right after construction.
    CGame* m_pGame;

private:
    std::unique_ptr<CDevice> m_pDevice;
    std::unique_ptr<CInputManager> m_pInputManager;
    std::unique_ptr<CAILinkRecord> m_pLinkRecord;
    std::unique_ptr<CFootBall> m_pFootBall;
    std::unique_ptr<CTeamManager> m_pTeamManager;
    std::unique_ptr<CAnimationManager> m_pAnimationManager;
    std::unique_ptr<CPlayerShove> m_pPlayerShove;
    CKXCamera* m_pKXCamera;  // the game's camera, not owned

public:
    unsigned char m_bPaused;        // 0 running; otherwise the first argument of SetPaused
    int32_t m_nPausingPhone;        // second argument of the last SetPaused

private:
    uint8_t m_bInitialized;
    int32_t m_nInitStep;            // next creation step
    int32_t m_nCvCStep;             // 0..3, index into CvCRatio
    int8_t m_bReplaySkippable;

public:
    int32_t m_nReplayFramesShown;   // render frames drawn since the replay started
    signed char m_bReplayPlaying;   // 1 while a replay plays

private:
    int8_t m_bReplaySaved;          // this replay's moment is in the replay store
    CSoundManager* m_pSoundManager; // not owned
};
