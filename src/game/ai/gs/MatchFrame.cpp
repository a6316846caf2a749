// One drawn frame of the match: the 3D scene with the stadium, then the
// head-up display over it, the screens of a pause or the loading screen, and
// which of these a frame shows.
#include "src/game/ai/GSMatchPlaying.h"

#include <cstdio>

#include "engine/m3d/ScreenGeometry.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GraphicsGL.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/gs/MatchPlayingShared.h"
#include "src/game/ai/net/MPMatchStates.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/menus/Menu.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/setup/LoadingMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/CoachInteraction.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"

// Developer switch: the interface pass draws the head-up display.
bool g_bShowInterface = true;

using namespace matchplaying;

namespace {

// Camera modes that keep the pause and the controls away.
bool IsStoppageCameraMode(int mode) { return mode == 18 || mode == 19 || mode == 20 || mode == 31; }

}  // namespace

bool CGSMatchPlaying::SubstitutionBoardShown(int matchState, bool pending, bool cpuSubstitution, bool replay)
{
    return pending && !replay && (matchState == MATCH_STATE_SUBSTITUTION || cpuSubstitution);
}

bool CGSMatchPlaying::MenuCoversScene(int menuId)
{
    switch (menuId) {
    case 6: case 7: case 9: case 23: case 29: case 34: case 50: case 106:
        return true;
    default:
        return false;
    }
}

bool CGSMatchPlaying::SceneVisible(int phase, bool resumeFlag, int menuId, int matchState,
                                   int framesSinceSetMatchState, bool historyChallenge)
{
    if (phase == PHASE_RUNNING || resumeFlag)
        return true;
    if (phase == PHASE_PAUSED && !MenuCoversScene(menuId))
        return true;
    if (matchState == MATCH_STATE_BETWEEN_PERIODS && (framesSinceSetMatchState == 1 || framesSinceSetMatchState == 2))
        return true;
    return historyChallenge && menuId == kMenuConfirm;
}

void CGSMatchPlaying::Render()
{
    ++m_nRenderCount;
    CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager();
    if (mp && mp->m_nCurState == 8)
        return;

    CTeamManager* tm = m_pAIManager ? m_pAIManager->GetTeamManager() : nullptr;
    const _TeamShareStatus* s = tm ? tm->GetShareStatus() : nullptr;
    CMenuFactory* factory = m_pGame->GetMenuFactory();
    const int menu = factory ? factory->GetCurrentMenuId() : -1;
    const int matchState = s ? s->m_eMatchState : 0;
    const int placement = s ? s->m_ePlacementState : 0;
    const int sinceSet = s ? s->m_nFramesSinceSetMatchState : 0;
    const int cameraMode = m_pKXCamera ? m_pKXCamera->GetCameraMode() : 0;
    const IMatchHost::Flags& flags = MatchHost()->m_flags;
    const bool replay = m_pAIManager && m_pAIManager->m_bReplayPlaying;

    m_bSceneDrawn = false;
    if (m_nPhase != PHASE_LOADING && m_pAIManager &&
        SceneVisible(m_nPhase, flags.resumeFlag != 0, menu, matchState, sinceSet, m_pGame->m_bHistoryChallenge)) {
        // Scene pass.
        UpdateCamera();
        GlRenderer* renderer = m_pGame->GetGLRender();
        if (OpenGLES::OpenGLESContext* gl = g_pGL) {
            if (renderer) {
                renderer->BeginRender();
                renderer->PerspectiveCorrection(false);
            }
            gl->glGetFloatv(GL_PROJECTION_MATRIX, m_fSceneProjection);
            if (m_pKXCamera) {
                const M3DXMatrix view = m_pKXCamera->GetViewMatrix();
                for (int i = 0; i < 16; ++i)
                    m_fSceneView[i] = view.m[i];
                m_bSceneDrawn = true;
            }
            gl->glClearColorx(0x2000, 0x3000, 0x6000, 0x10000);
            gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            gl->glDisable(GL_CULL_FACE);
            gl->glDisable(GL_DEPTH_TEST);
            gl->glDisable(GL_BLEND);
            gl->glDisable(GL_ALPHA_TEST);
        }
        // The stadium around the people, the people, ball and props, then
        // the weather and the walk-out's fireworks over them. Only the
        // stadium's own steps turn fog on.
        const bool stadium = m_PlayGround.IsInitialized();
        if (g_pGL)
            g_pGL->glDisable(GL_FOG);
        if (stadium) {
            m_PlayGround.DrawPlayGround(matchState != MATCH_STATE_THROW_IN);
            m_PlayGround.DrawPlayGround_Step3(true);
        }
        m_pAIManager->Render();
        if (stadium)
            m_PlayGround.DrawPlayGround_Step2();
        if (g_pGL)
            g_pGL->glDisable(GL_FOG);
        if (renderer && g_pGL) {
            renderer->EndRender();
            renderer->SwapBuffers();
        }

        // Interface pass.
        CPlayer* focus = GetFocusPlayer();
        if (CCoachInteractionManager* interaction = CCoachInteractionManager::GetInstance()) {
            CTeam* user = tm ? tm->GetTeam(CTRL_TEAM_GAMEPLAY()) : nullptr;
            interaction->Update(user ? user->m_pCoach.get() : nullptr);
        }
        CGraphicsGL* g = m_pGame->GetGraphics();
        if (g && g_pGL) {
            g->BeginDraw2D(GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
            g_pGL->glScalex((int)(SCALE_LEVEL_X * 65536.0f), (int)(SCALE_LEVEL_Y * 65536.0f), 0x10000);
            g->EnableBatch(!m_bTraining);
            if (m_nFade >= 0) {
                g->m_color = ((uint32_t)(m_nFade * 255 / 8 & 0xFF) << 24);
                g->FillRect(0, 0, 854, 480);
                g->m_color = 0xFFFFFFFF;
            }
        }
        if (g_bShowInterface) {
            if (m_nWeather == kWeatherRain) {
                if (WeatherCount > 50 && cameraMode == 1)
                    DrawHeavyRain();
                DrawRainrop();
            } else if (m_nWeather == kWeatherSnow) {
                DrawHeavySnow();
            }
            if (matchState != MATCH_STATE_BETWEEN_PERIODS) {
                RenderPlayerArrowInfo(focus);
                RenderMatchInfo(focus);
            }
            const bool stoppageState = matchState == 3 || matchState == 4 || matchState == 5 || matchState == 6 ||
                                       matchState == 8;
            if ((placement == 11 && (stoppageState || matchState == MATCH_STATE_REPOSITION)) ||
                IsStoppageCameraMode(cameraMode)) {
                ASprite* sheet = factory ? factory->GetMenuSprite(MENU_SPRITE_REPLAY) : nullptr;
                if (sheet && g)
                    sheet->PaintFrame(g, 32, 620, m_bTraining ? 5 : 10, 0, 0, 0);
                RenderProductionValue();
            }
            const bool quietState = matchState == MATCH_STATE_CARD || matchState == MATCH_STATE_INTERACTION ||
                                    matchState == MATCH_STATE_DECISION || matchState == MATCH_STATE_REPOSITION ||
                                    matchState == MATCH_STATE_SUBSTITUTION;
            if (m_nPhase != PHASE_PAUSED && !quietState && !(placement == 11 && stoppageState) &&
                !IsStoppageCameraMode(cameraMode) &&
                !(matchState == MATCH_STATE_GOAL && sinceSet >= 10 && sinceSet < 300)) {
                const int control = ControlMode(m_pAIManager);
                if (control == CONTROL_MODE_HERO)
                    RenderMenu(focus);
                else if (m_pAIManager->GetDevice() == nullptr ||
                         m_pAIManager->GetDevice()->GetTrainingState() != TRAINING_STATE_CHOICE)
                    RenderMenu(nullptr);
                RenderPowerGauge(nullptr);
                if (control == CONTROL_MODE_CPU_VS_CPU) {
                    if (matchState == MATCH_STATE_HALF_END || matchState == MATCH_STATE_BETWEEN_PERIODS ||
                        matchState == MATCH_STATE_ENTRANCE || replay)
                        RenderPlayerName();
                    else
                        RenderCvCRatio();
                } else {
                    RenderPlayerName();
                }
            }
            RenderReplayInterface();
            RenderFocusPlayerInfo();
            // The substitution board and the tips keep their own flags.
            if (tm && SubstitutionBoardShown(matchState, tm->GetShareStatus()->m_bSubstitutionPending != 0,
                                             tm->GetShareStatus()->m_bCPUSubstitution != 0, replay))
                RenderSubstitutionInfo();
            RenderTips();
            if (m_bTraining)
                RenderTrainingInterface();
            if (m_nPhase == PHASE_RUNNING && matchState <= MATCH_STATE_HALF_TIME_REPLAY && !replay &&
                CanPauseBeShown()) {
                ASprite* pause = factory ? factory->GetMenuSprite(MENU_SPRITE_PAUSE) : nullptr;
                if (pause && g) {
                    const bool held = m_pGame->IsKeyPressed(kPauseKey) || m_pGame->IsKeyHold(kPauseKey);
                    pause->PaintFrame(g, held ? 216 : 17, 9, 9, 0, 0, 0);
                }
            }
            if (matchState == MATCH_STATE_FOUL_FREE_KICK && s && s->m_nFreeKickKind == 1)
                RenderFreekickSwitchBtn();
            if (flags.showFrameRate && g) {
                if (CFont* f = m_pGame->GetFont(2)) {
                    char fps[16];
                    std::snprintf(fps, sizeof fps, "%d", m_pGame->GetFps());
                    f->DrawString(g, fps, 465, 40, 0);
                    f->DrawString(g, const_cast<char*>("FPS    "), 400, 40, 0);
                }
            }
        }
        if (m_nPhase != PHASE_PAUSED)
            RenderSpeakerComments();
        if (g && g_pGL)
            g->EndDraw2D(true);
    }

    if (m_nPhase == PHASE_RUNNING)
        VarsManager::displayVars();
    else if (m_nPhase == PHASE_LOADING)
        RenderOnLoading();
    else if (m_nPhase == PHASE_PAUSED)
        RenderOnPause();
    // The other phone holds the pause: the veil over the match.
    if (WaitsForOtherPhonesPause()) {
        CGraphicsGL* g = m_pGame->GetGraphics();
        CMenuFactory* veilMenus = m_pGame->GetMenuFactory();
        if (g && g_pGL) {
            g->BeginDraw2D(GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
            g_pGL->glScalex((int)(SCALE_LEVEL_X * 65536.0f), (int)(SCALE_LEVEL_Y * 65536.0f), 0x10000);
            DrawOtherPhonePause(g, veilMenus ? veilMenus->GetMenuSprite(MENU_SPRITE_PAUSE) : nullptr,
                                m_pGame->GetFont(2), m_nPauseRemainMs, m_nVeilTick++);
            g->EndDraw2D(true);
        }
    }
    if (CGraphicsGL* g = m_pGame->GetGraphics())
        DrawProfile(g);
}

void CGSMatchPlaying::RenderOnLoading()
{
    m_nLoadingSpinner = (m_nLoadingSpinner + 1) % 8;
    // The loading screen shows how far the load has come.
    CMenuFactory* menus = m_pGame->GetMenuFactory();
    if (auto* screen = menus ? dynamic_cast<CLoadingMenu*>(menus->GetMenu(kMenuLoading)) : nullptr)
        screen->SetLoadingProgress(LoadingProgress(), kLoadingProgressFull);
    CGraphicsGL* g = m_pGame->GetGraphics();
    if (!g || !g_pGL)
        return;
    g->BeginDraw2D(GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
    g_pGL->glScalex((int)(SCALE_LEVEL_X * 65536.0f), (int)(SCALE_LEVEL_Y * 65536.0f), 0x10000);
    g->m_color = 0xFF000000;
    g->FillRect(0, 55, 144, 425);
    g->m_color = 0xFFFFFFFF;
    CMenuFactory* factory = m_pGame->GetMenuFactory();
    if (CMenu* loading = factory ? factory->GetMenu(kMenuLoading) : nullptr) {
        loading->Update();
        loading->DrawBG(g);
        loading->DrawTitle(g);
        loading->DrawItems(g);
    }
    g->EndDraw2D(true);
}
