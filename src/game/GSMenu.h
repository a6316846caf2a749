// Game states that host the menu factory (menus, sound question, trophy
// display) and the one-frame store-exit state that opens a web page and
// comes back to the title screen.
#pragma once

#include "src/game/GameState.h"

// Store-exit flags shared with the title screen: which page to open (neither
// set: the store) and whether the game has just come back from it.
extern bool m_isTwitter;
extern bool m_isFacebook;
extern bool m_isBackFromIGP;

// Platform calls of the program shell; null while no shell installed them
// (tests, tools). The screen-saver choice is re-applied by the menu state.
struct PlatformPageHooks {
    void (*startIGP)(int languageCode);
    void (*startTwitter)();
    void (*startFacebook)();
    void (*enableScreenSaver)();
    void (*disableScreenSaver)();
};
extern PlatformPageHooks g_platformPages;
// The screen-saver choice now in force (true: allowed) and the requests that
// screens and the match leave for the current screen's next frame, which
// carries them out.
extern bool g_currentScreenSaver;
extern bool g_bEnableScreenSaverRequest;
extern bool g_bDisableScreenSaverRequest;

class CGSMenu : public CGameState {
public:
    explicit CGSMenu(CGame* game);
    bool InitiaState() override;
    bool InitiaOthers() override;
    void Update() override;
    void Render() override;
};

class CGSSound : public CGameState {
public:
    explicit CGSSound(CGame* game) : CGameState(game) {}
    bool InitiaOthers() override;
    void Update() override;
    void Render() override;
};

class CGSTrophy : public CGameState {
public:
    explicit CGSTrophy(CGame* game) : CGameState(game) {}
    ~CGSTrophy() override;
    bool InitiaState() override;
    bool InitiaOthers() override;
    void Update() override;
    void Render() override;
};

class CGSIGP : public CGameState {
public:
    explicit CGSIGP(CGame* game);
    ~CGSIGP() override;
    void Update() override;
    void Render() override {}
    // Store language code of a language index (0 for indexes outside 0-4).
    static int StoreLanguageCode(int languageIndex);
};
