#include "src/game/ai/GSMatchPlaying.h"

#include "engine/murv/src/SoundManager.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/menus/MenuFactory.h"

CGSMatchPlaying::CGSMatchPlaying(CGame* game)
    : CGameState(game), m_bCanPause(true), m_bPauseRequest(0), m_bReplay(false)
{
}

CGSMatchPlaying::~CGSMatchPlaying() {}

void CGSMatchPlaying::Render() {}

void CGSMatchPlaying::Update() {}

void CGSMatchPlaying::DoPause()
{
    m_nPhase = PHASE_PAUSED;
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->Pause(m_pGame->GetCurMTime());
    if (CMenuFactory* factory = m_pGame->GetMenuFactory())
        factory->ChangeMenu(1);
    if (!m_pGame->GetMultiPlayerManager() && m_pGame->GetAIManager())
        m_pGame->GetAIManager()->SetPaused(1, 0);
}

void CGSMatchPlaying::StartReplay()
{
    if (CAIManager* ai = m_pGame->GetAIManager())
        ai->m_bReplayPlaying = 1;
}
