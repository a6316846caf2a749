/*
 * Hosts the menu factory as game states: the menu, sound-question and trophy states pass their
 * Update and Render on to it and differ in the screen they open and the resources they load or
 * free. The store-exit state works through its lifetime instead. Its constructor frees menu
 * resources, pauses the sound and calls a page hook, its Update requests the menu state again, and
 * its destructor loads the resources back. The menu factory, the sound manager and the hooks may
 * be null, so their calls are guarded.
 */
#include "src/game/GSMenu.h"

#include <cstdio>

#include "engine/murv/src/SoundManager.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"

bool m_isTwitter = false;
bool m_isFacebook = false;
bool m_isBackFromIGP = false;
PlatformPageHooks g_platformPages = {nullptr, nullptr, nullptr, nullptr, nullptr};
bool g_currentScreenSaver = false;
bool g_bEnableScreenSaverRequest = false;
bool g_bDisableScreenSaverRequest = false;

// --- Menu state -------------------------------------------------------------------------------

CGSMenu::CGSMenu(CGame* game) : CGameState(game)
{
    // The state being left is still the game's current state here.
    const int leaving = game->GetCurrenGameState();
    CMenuFactory* f = game->GetMenuFactory();
    if (!f)
        return;
    // When a match ends, the screen may have been opened already by the code that asked for the
    // menus, such as 47 after a lost connection. Opening screen 0 here would replace it.
    if (leaving == GS_MATCH || leaving == GS_TROPHY)
        return;
    if (game->GetMultiPlayerManager() && f->GetCurrentMenuId() == 50)
        return;
    f->ChangeMenu(0);
}

bool CGSMenu::InitiaState()
{
    if (g_currentScreenSaver) {
        if (g_platformPages.enableScreenSaver)
            g_platformPages.enableScreenSaver();
    } else if (g_platformPages.disableScreenSaver) {
        g_platformPages.disableScreenSaver();
    }
    if (CSoundManager* s = m_pGame->GetSoundManager())
        s->CloseBGM();
    return true;
}

bool CGSMenu::InitiaOthers()
{
    m_pGame->m_bRandomMatch = false;
    return true;
}

void CGSMenu::Update()
{
    if (CMenuFactory* f = m_pGame->GetMenuFactory())
        f->UpdateMenu();
}

void CGSMenu::Render()
{
    if (CMenuFactory* f = m_pGame->GetMenuFactory())
        f->PaintMenu();
}

// --- Sound question ------------------------------------------------------------------------

bool CGSSound::InitiaOthers()
{
    if (CMenuFactory* f = m_pGame->GetMenuFactory())
        f->ChangeMenu(40);
    return true;
}

void CGSSound::Update()
{
    if (CMenuFactory* f = m_pGame->GetMenuFactory())
        f->UpdateMenu();
}

void CGSSound::Render()
{
    if (CMenuFactory* f = m_pGame->GetMenuFactory())
        f->PaintMenu();
}

// --- Trophy display -----------------------------------------------------------------------------

CGSTrophy::~CGSTrophy()
{
    // Gives back what InitiaState loaded. If the menu state follows, CGame::Update loads the
    // resources again after this.
    if (CMenuFactory* f = m_pGame->GetMenuFactory())
        f->FreeResource();
}

bool CGSTrophy::InitiaState()
{
    if (CMenuFactory* f = m_pGame->GetMenuFactory())
        f->LoadResource();
    return true;
}

bool CGSTrophy::InitiaOthers()
{
    m_pGame->m_bRandomMatch = false;
    return true;
}

void CGSTrophy::Update()
{
    if (CMenuFactory* f = m_pGame->GetMenuFactory())
        f->UpdateMenu();
}

void CGSTrophy::Render()
{
    if (CMenuFactory* f = m_pGame->GetMenuFactory())
        f->PaintMenu();
}

// --- Store exit -----------------------------------------------------------------------------------

int CGSIGP::StoreLanguageCode(int languageIndex)
{
    // Indexes 5 and 6 are in the table but map to 0, the same code that an unset index of -1 gets.
    static const int kCodes[7] = {0, 1, 2, 3, 4, 0, 0};
    return (languageIndex >= 0 && languageIndex < 7) ? kCodes[languageIndex] : 0;
}

CGSIGP::CGSIGP(CGame* game) : CGameState(game)
{
    if (CMenuFactory* f = game->GetMenuFactory())
        f->FreeResourceForIGP();
    const int code = StoreLanguageCode(game->GetLanguageIndex());
    if (CSoundManager* s = game->GetSoundManager())
        s->Pause(game->GetCurMTime());
    // Twitter is tested first, so it wins if both flags are set.
    if (m_isTwitter) {
        if (g_platformPages.startTwitter)
            g_platformPages.startTwitter();
    } else if (m_isFacebook) {
        if (g_platformPages.startFacebook)
            g_platformPages.startFacebook();
    } else if (g_platformPages.startIGP) {
        g_platformPages.startIGP(code);
    }
    m_isBackFromIGP = true;
}

CGSIGP::~CGSIGP()
{
    if (CMenuFactory* f = m_pGame->GetMenuFactory())
        f->LoadResource();
}

void CGSIGP::Update()
{
    // This is only a request: the next CGame::Update deletes this state, whose destructor loads
    // the menu resources, and then builds the menu state.
    m_pGame->SetGameState(GS_MENU);
    if (CMenuFactory* f = m_pGame->GetMenuFactory())
        f->ChangeMenu(0);
    // Left set, a flag would send the next exit to the same page instead of the store.
    m_isTwitter = false;
    m_isFacebook = false;
    if (CSoundManager* s = m_pGame->GetSoundManager())
        s->Resume(m_pGame->GetCurMTime());
}
