// Base class of every game state: staged loading over several frames, then
// one Update and one Render per frame.
#pragma once

#include "engine/m3d/M3DXMatrix.h"

class CGame;
class CGraphics;
class CM3DTextureManager;
class GL3DCamera;

class CGameState {
public:
    enum GameState {
        GS_NONE = 0,
        GS_TEST = 1,
        GS_MENU = 2,
        GS_MATCH = 3,
        GS_VIDEO = 4,
        GS_SPLASH = 5,
        GS_SOUND = 7,
        GS_STADIUM = 8,
        GS_LANGUAGE = 9,
        GS_IGP = 10,
        GS_BRENMOOR = 11,
        GS_TROPHY = 13,
    };

    enum { PHASE_LOADING = 0, PHASE_RUNNING = 1, PHASE_PAUSED = 2, PHASE_FROZEN = 3 };
    enum { kLoadStageCount = 6 };

    explicit CGameState(CGame* game);
    virtual ~CGameState();

    // Runs the load stages from the stored one; true when loading finished
    // in this call (the phase is then 1).
    virtual bool Initialize();
    virtual bool InitiaMatrix() { return true; }
    virtual bool InitiaOthers() { return true; }
    virtual bool InitiaMeshData() { return true; }
    virtual bool InitiaSound() { return true; }
    virtual bool InitiaTexture() { return true; }
    virtual bool InitiaState() { return true; }
    virtual void Release() {}
    virtual void Render() = 0;
    virtual void Update() = 0;

    void DrawProfile(CGraphics* graphics);
    void DrawTestStamp(CGraphics*) {}

    int GetPhase() const { return m_nPhase; }
    void SetPhase(int phase) { m_nPhase = phase; }
    int GetLoadStage() const { return m_nLoadStage; }
    int GetFrameCounter() const { return m_nFrameCounter; }
    void IncFrameCounter(int n) { m_nFrameCounter += n; }

protected:
    CM3DTextureManager* m_pTextureManager;
    CGame* m_pGame;
    int m_nPhase;
    GL3DCamera* m_pCamera;
    M3DXMatrix m_matProjection;
    M3DXMatrix m_matView;
    int m_nLoadStage;
    bool m_bShowProfile;
    int m_nFrameCounter;
};
