// The pause of a match: when it may open, opening it, the two-phone
// count-down and the veil drawn while the other phone holds the pause, and
// the screens run over the paused match.
#include "src/game/ai/GSMatchPlaying.h"

#include <cstdio>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/gs/MatchPlayingShared.h"
#include "src/game/ai/net/MPMatchStates.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/scene/KXCamera.h"

using namespace matchplaying;

// Decides whether the pause may open, opens it, and runs the screens over the paused match.
// CanPauseBeShown feeds the live match, placement and camera state into the pure test
// PauseAllowed; DoPause does not make that test itself. BeginPauseCountDown sets the flag that
// WaitsForOtherPhonesPause reads, and while that wait holds, UpdateOnPause and RenderOnPause leave
// the menu factory alone.
bool CGSMatchPlaying::PauseAllowed(int matchState, int placementState, int cameraMode, bool watchingSavedReplay)
{
    switch (matchState) {
    case MATCH_STATE_HALF_END:
    case MATCH_STATE_CARD:
    case MATCH_STATE_BETWEEN_PERIODS:
    case MATCH_STATE_HALF_TIME_REPLAY:
    case MATCH_STATE_ENTRANCE:
    case MATCH_STATE_UNUSED_16:
    case MATCH_STATE_INTERACTION:
    case MATCH_STATE_DECISION:
        return false;
    default:
        break;
    }
    if (cameraMode == 10 || watchingSavedReplay)
        return false;
    // The instant replays of a goal and of a goal kick.
    if ((matchState == MATCH_STATE_GOAL || matchState == MATCH_STATE_GOAL_KICK) && placementState == 1)
        return false;
    return true;
}

bool CGSMatchPlaying::CanPauseBeShown() const
{
    // Without a share status there is no match state to test, so m_bCanPause alone decides.
    const _TeamShareStatus* s = ShareStatus(m_pAIManager);
    if (!s)
        return m_bCanPause;
    const int cameraMode = m_pKXCamera ? m_pKXCamera->GetCameraMode() : 0;
    const bool watching = m_pGame && m_pGame->m_bWatchingStoredReplay;
    return m_bCanPause && PauseAllowed(s->m_eMatchState, s->m_ePlacementState, cameraMode, watching);
}

void CGSMatchPlaying::DoPause()
{
    m_nPhase = PHASE_PAUSED;
    // The running sounds are paused first and the pause effect is started afterwards, so the
    // effect is not among those that get paused.
    if (CSoundManager* sound = m_pGame->GetSoundManager()) {
        sound->Pause(m_pGame->GetCurMTime());
        sound->PlaySFX(kSfxPause, 1, 0);
    }
    if (CMenuFactory* factory = m_pGame->GetMenuFactory())
        factory->ChangeMenu(kMenuPause, 0, 0, 10);
    // With a multiplayer manager present, the AI manager is not paused here.
    if (!m_pGame->GetMultiPlayerManager() && m_pAIManager)
        m_pAIManager->SetPaused(1, 0);
    if (!(m_nMomentsSeen & kMomentPaused)) {
        m_nMomentsSeen |= kMomentPaused;
        m_pGame->ReportMatchMoment("paused");
    }
}

void CGSMatchPlaying::BeginPauseCountDown()
{
    m_bPauseCountDown = true;
    m_nPauseRemainMs = kPauseCountDownMs;
    m_nPauseStamp = 0;
}

bool CGSMatchPlaying::WaitsForOtherPhonesPause() const
{
    CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager();
    // In network mode 3 either phone can wait; in the other modes only the one that is not the
    // parent does.
    return mp && m_bPauseCountDown && m_bPauseRequest == 0 && mp->m_nCurState != 15 &&
           (CMultiPlayerManager3::m_iNetworkMode == 3 || !mp->m_bIsParent);
}

void CGSMatchPlaying::DrawOtherPhonePause(CGraphics* g, ASprite* pauseSheet, CFont* font, int remainMs, int tick)
{
    if (!g)
        return;
    g->m_color = 0xA0000000;
    g->FillRect(0, 0, 854, 480);
    g->m_color = 0xFFFFFFFF;
    // Blinks by the tick: ticks 0 to 7 show the frame, 8 to 15 hide it.
    if (pauseSheet && (tick / 8) % 2 == 0)
        pauseSheet->PaintFrame(g, 17, 427 - 24, 200, 0, 0, 0);
    if (font && remainMs > 0) {
        char seconds[8];
        // Rounds up to whole seconds, so 3000 ms shows 03, 3001 ms shows 04, and 01 stays until
        // the time is used up.
        std::snprintf(seconds, sizeof seconds, "%02d", (remainMs + 999) / 1000 % 100);
        font->DrawString(g, seconds, 427 - 12, 270, 0);
    }
}

void CGSMatchPlaying::UpdateOnPause()
{
    // Waiting for the other phone's pause: its screen runs there.
    if (WaitsForOtherPhonesPause())
        return;
    CMenuFactory* factory = m_pGame->GetMenuFactory();
    if (factory)
        factory->UpdateMenu();

    // The statistics screen between periods resumes the match (or ends it)
    // itself when the player goes on.
    const int menu = factory ? factory->GetCurrentMenuId() : kMenuStatistics;
    // The menu id was read after UpdateMenu, so a screen change made there counts in this frame.
    // Without a factory the menu counts as the statistics screen and the counter still runs.
    if (m_nPhase == PHASE_PAUSED && menu == kMenuStatistics)
        ++m_nStatisticsFrames;
    else
        m_nStatisticsFrames = 0;
}

void CGSMatchPlaying::RenderOnPause()
{
    if (WaitsForOtherPhonesPause())
        return;
    if (CMenuFactory* factory = m_pGame->GetMenuFactory())
        factory->PaintMenu();
}
