// What the event overlays and the comment banner of the match state draw
// with and read. GetOverlayContext fills it from the game once per call; a
// test fills it by hand. Every pointer may be null (no window, no menu
// factory, no sound device, no match objects): a step whose canvas or sheet
// is missing draws nothing, and one without the team manager does nothing.
#pragma once

#include <cstdint>

#include "src/game/ai/GSMatchPlaying.h"

class CFont;
class CMultiPlayerManager3;
class CSoundManager;
class CTeamManager;

struct CGSMatchPlaying::OverlayContext {
    CGraphics* g = nullptr;
    ASprite* pauseSheet = nullptr;    // menu sprite slot 4
    ASprite* replaySheet = nullptr;   // menu sprite slot 5
    ASprite* bannerSheet = nullptr;   // the language's comment banner sheet
    CFont* font11 = nullptr;          // font 2, "menu_2011\\font_11"
    CFont* font14 = nullptr;          // font 3, "menu_2011\\font_14"
    CTeamManager* tm = nullptr;
    CSoundManager* sound = nullptr;   // for the current-stream test and looped effects
    CMultiPlayerManager3* mp = nullptr;
    int width = 854;                  // the logical canvas
    int height = 480;
    int languageIndex = 0;
    int phase = CGameState::PHASE_RUNNING;  // the match state's phase
    int replayMode = 0;               // the match state's replay mode, 0 none
    bool replayRunning = false;       // a replay of the match objects plays
    bool shootOutGame = false;        // a shoot-out played on its own
    int cvcRatio = 1;                 // logic frames per tick, CPU against CPU
    bool cvcSlowerHeld = false;       // the touch screen's speed buttons
    bool cvcFasterHeld = false;
    int clockUnitsPerFrame = 0;       // match clock units of one 33 ms frame
};
