// The match game state (id 3): loads a match in six stages, then runs one
// logic frame per Update and draws the stadium, the match scene and the
// head-up display per Render. Menus shown over the match (pause, statistics,
// confirmation) run inside this state.
//
// The class is large; its members are grouped by concern and each group's
// operations live in their own source file under src/game/ai/gs/:
//   GSMatchPlaying.cpp        lifecycle, Update, Render, pause, coach protest
//   gs/MatchLoading.cpp       load stages, random match, continue snapshot
//   gs/MatchReplayMode.cpp    replays inside the match state
//   gs/MatchHud.cpp           score board, clock, radar, goal board
//   gs/MatchMarkers.cpp       arrows, names, player cards
//   gs/MatchOverlays.cpp      event banners, tips, substitution board
//   gs/MatchComments.cpp      commentary triggers and on-screen comments
//   gs/MatchControls.cpp      on-screen controls and power gauge
//   gs/MatchTraining.cpp      training mode and the touch-pad tutorial
//   gs/MatchIntro.cpp         intro boards and the production-value overlay
//   gs/MatchWeather.cpp       rain, snow and screen drops
#pragma once

#include <cstdint>
#include <memory>

#include "src/game/GameState.h"

class CAIManager;
class CGraphics;
class CKXCamera;
class CPlayer;
class CTeamManager;

class CGSMatchPlaying : public CGameState {
public:
    explicit CGSMatchPlaying(CGame* game);
    ~CGSMatchPlaying() override;

    // ---- lifecycle, tick, pause, coach protest (GSMatchPlaying.cpp) ----
    void Release() override;
    void Render() override;
    void Update() override;

    bool CanPauseBeShown() const { return m_bCanPause; }
    void DoPause();
    void BeginPauseCountDown();
    void UpdateOnPause();
    void RenderOnPause();
    void ShowHistoryChallengeInfo();
    void UpdateCamera();
    void UpdateInteraction();
    int ParseCoachDrag();
    int ReCalcFoulType(unsigned char kind);
    void RenderOnLoading();
    CPlayer* GetFocusPlayer();
    void UpdateMenu(CPlayer* focus);
    void RenderMenu(CPlayer* focus);

    bool m_bCanPause = true;
    signed char m_bPauseRequest = 0;
    bool m_bReplay = false;     // the state's own replay flag
    // ---- end lifecycle ----

    // ---- load stages and continue snapshot (gs/MatchLoading.cpp) ----
    bool InitiaMatrix() override;
    bool InitiaOthers() override;
    bool InitiaMeshData() override;
    bool InitiaSound() override;
    bool InitiaTexture() override;
    bool InitiaState() override;
    void InitRandomMatch();
    void LoadMatch();
    void SaveMatch();
    void SetMatchContinueState();
    // ---- end load stages ----

    // ---- replay mode (gs/MatchReplayMode.cpp) ----
    // Ends a running replay and starts the replay view again.
    void StartReplay();
    void UpdateReplay();
    void RenderReplayInterface();
    // ---- end replay mode ----

    // ---- head-up display (gs/MatchHud.cpp) ----
    void UpdateRadar(CPlayer* focus);
    void RenderRadar(CPlayer* focus);
    void RenderMatchInfo(CPlayer* focus);
    // ---- end head-up display ----

    // ---- player markers (gs/MatchMarkers.cpp) ----
    void RenderPlayerArrowInfo(CPlayer* focus);
    void RenderPlayerName();
    void RenderFocusPlayerInfo();
    // ---- end player markers ----

    // ---- event overlays (gs/MatchOverlays.cpp) ----
    void UpdateTips();
    void RenderTips();
    void RenderSubstitutionInfo();
    void RenderCvCRatio();
    // ---- end event overlays ----

    // ---- commentary and on-screen comments (gs/MatchComments.cpp) ----
    void SpeakCurTimeScoreComments();
    void RenderSpeakerComments();
    // ---- end commentary ----

    // ---- on-screen controls (gs/MatchControls.cpp) ----
    void UpdateFreekickDefence();
    void RenderPowerGauge(CPlayer* player);
    void RenderFreekickSwitchBtn();
    // ---- end on-screen controls ----

    // ---- training (gs/MatchTraining.cpp) ----
    void UpdateTraining();
    void UpdateTrainingText();
    void RenderTrainingInterface();
    // ---- end training ----

    // ---- intro (gs/MatchIntro.cpp) ----
    void RenderProductionValue();
    // ---- end intro ----

    // ---- weather (gs/MatchWeather.cpp) ----
    void RefreshRainrop();
    void RefreshRain();
    void RefreshSnow();
    void UpdateRain();
    void UpdateRainrop();
    void UpdateSnow();
    void DrawHeavyRain();
    void DrawRainrop();
    void DrawHeavySnow();
    // ---- end weather ----
};
