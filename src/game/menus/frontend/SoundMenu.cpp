/*
 * Asks whether sound should be on, applies the answer and moves the game to the splash state.
 * OnEnter clears the cursor, so GoNext has no effect until one of the two answers is selected. The
 * title pass paints the whole viewport first, and the item pass draws the question, answers and
 * note over it.
 */
#include "src/game/menus/frontend/SoundMenu.h"

#include "engine/murv/src/SoundManager.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/system/StringInGame.h"

CSoundMenu::CSoundMenu(CMenuFactory* factory) : CMenu(factory)
{
    m_nItemCount = 2;
    m_bShowBack = false;
    m_bShowNext = false;
}

void CSoundMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nCursor = -1;
    m_nItemCount = 2;
    m_bShowBack = false;
    m_bShowNext = false;
}

void CSoundMenu::GoNext()
{
    if (!m_pGame)
        return;
    CSoundManager* sound = m_pGame->GetSoundManager();
    if (m_nCursor == kItemOn) {
        m_pGame->SoundInitialize(true);
        if (sound)
            sound->SetVolume(kOnVolume);
    } else if (m_nCursor == kItemOff) {
        // Turning sound off sets the volume to zero and does not call SoundInitialize.
        if (sound)
            sound->SetVolume(0);
    } else {
        // With no answer selected the game state must stay as it is, or the question would be
        // skipped.
        return;
    }
    m_pGame->SetGameState(CGameState::GS_SPLASH);
}

void CSoundMenu::DrawTitle(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    // A light page under a title bar: the question is written in dark ink.
    g->m_color = 0xFFE4E8F0;
    g->FillRect(0, 0, m_pGame->GetViewportWidth(), m_pGame->GetViewportHeight());
    g->m_color = 0xFF1E4E9A;
    g->FillRect(0, 0, m_pGame->GetViewportWidth(), 44);
    if (CFont* f = Font(5)) {
        f->SetFontColor(0);
        f->DrawString(g, kTitleText, 19, 22, 6);
    }
    g->m_color = 0xFFFFFFFF;
}

void CSoundMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    const int W = m_pGame->GetViewportWidth();
    const int H = m_pGame->GetViewportHeight();
    CFont* f = Font(5);
    if (f) {
        f->SetFontColor(1);
        f->DrawString(g, kQuestionText, W / 2, H / 2 - 120, 3);
    }
    const int answers[2] = {206, 207};
    for (int i = 0; i < 2; ++i) {
        // A held answer lights up as well as the one under the cursor, so touch gets feedback
        // before the cursor moves.
        const bool selected = i == m_nCursor || (m_nHeldItem == i);
        const int y = 180 + 70 * i;
        // The selected button grows evenly about its centre: 300 by 50 becomes 340 by 58, shifted
        // 20 left and 4 up, so the label at y + 25 stays centred.
        if (m_pMenuFactory)
            m_pMenuFactory->FillRoundRect(g, W / 2 - (selected ? 170 : 150), y - (selected ? 4 : 0),
                                          selected ? 340 : 300, selected ? 58 : 50,
                                          selected ? 0xFFF0B020 : 0xFF1E4C8C);
        if (f) {
            f->SetFontColor(0);
            f->DrawString(g, answers[i], W / 2, y + 25, 3);
        }
    }
    if (CFont* small = Font(3)) {
        small->SetFontColor(1);
        small->InitPage(StringInGame::GetText(kNoteText), 600);
        small->DrawPage(g, StringInGame::GetText(kNoteText), W / 2, 360, 17, 3);
    }
    g->m_color = 0xFFFFFFFF;
}
