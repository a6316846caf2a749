#include "src/game/ai/GSMatchPlaying.h"

#include "engine/murv/src/SoundManager.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/menus/MenuFactory.h"

CGSMatchPlaying::CGSMatchPlaying(CGame* game)
    : CGameState(game)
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

void CGSMatchPlaying::Release() {}
void CGSMatchPlaying::BeginPauseCountDown() {}
void CGSMatchPlaying::UpdateOnPause() {}
void CGSMatchPlaying::RenderOnPause() {}
void CGSMatchPlaying::ShowHistoryChallengeInfo() {}
void CGSMatchPlaying::UpdateCamera() {}
void CGSMatchPlaying::UpdateInteraction() {}
int CGSMatchPlaying::ParseCoachDrag() { return 0; }
int CGSMatchPlaying::ReCalcFoulType(unsigned char kind) { return kind; }
void CGSMatchPlaying::RenderOnLoading() {}
CPlayer* CGSMatchPlaying::GetFocusPlayer() { return nullptr; }
void CGSMatchPlaying::UpdateMenu(CPlayer* focus) { UpdateRadar(focus); }
void CGSMatchPlaying::RenderMenu(CPlayer* focus) { RenderRadar(focus); }
