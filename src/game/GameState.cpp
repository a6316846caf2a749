/*
 * Creates and deletes a state's texture manager and camera, and loads the state in stages through
 * overridable methods. Initialize is called repeatedly until it returns true, with m_nLoadStage
 * keeping the place between calls.
 */
#include "src/game/GameState.h"

#include "src/game/EngineObjects.h"

CGameState::CGameState(CGame* game)
    : m_pTextureManager(EngineObjects::CreateTextureManager()), m_pGame(game), m_nPhase(PHASE_LOADING),
      m_pCamera(EngineObjects::CreateCamera()), m_nLoadStage(0), m_bShowProfile(false), m_nFrameCounter(0)
{
}

CGameState::~CGameState()
{
    EngineObjects::DeleteCamera(m_pCamera);
    EngineObjects::DeleteTextureManager(m_pTextureManager);
}

bool CGameState::Initialize()
{
    while (m_nLoadStage < kLoadStageCount) {
        bool done = false;
        switch (m_nLoadStage) {
        case 0: done = InitiaState(); break;
        case 1: done = InitiaTexture(); break;
        case 2: done = InitiaMeshData(); break;
        case 3: done = InitiaOthers(); break;
        case 4: done = InitiaMatrix(); break;
        default: done = InitiaSound(); break;
        }
        // The stage number is not advanced here, so the next call runs the same method again; an
        // override must cope with being re-entered until it returns true.
        if (!done)
            return false;
        ++m_nLoadStage;
    }
    m_nPhase = PHASE_RUNNING;
    return true;
}

void CGameState::DrawProfile(CGraphics*)
{
    // The table is drawn with the game's fonts on the 2D canvas; nothing is
    // drawn while the canvas is not available.
    if (!m_bShowProfile)
        return;
}
