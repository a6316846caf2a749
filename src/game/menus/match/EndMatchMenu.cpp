/*
 * Asks a two-item question about ending the match and turns the answer into a change of screen or
 * game state. OnEnter picks one of two pairs of answers by whether a competition is running. The
 * same offset then serves DrawItems for the captions and GoNext for the action, so both must keep
 * the same order.
 */
#include "src/game/menus/match/EndMatchMenu.h"

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/match/SquadView.h"
#include "src/system/StringInGame.h"

const int CEndMatchMenu::kEndMatchMenuText[4] = {206, 207, 206, 207};
const int CEndMatchMenu::kPanel[4][4] = {{20, 80, 42, 131}, {60, 60, 82, 108}, {20, 80, 42, 151}, {60, 60, 82, 108}};

namespace {
enum { kHub = 19, kTitleScreen = 0 };
}

CEndMatchMenu::CEndMatchMenu(CMenuFactory* factory) : CMenu(factory) { m_nItemCount = kItemCount; }

void CEndMatchMenu::OnEnter()
{
    // The cursor starts on the second item, which during a pause leads back to the pause screen in
    // both pairs of answers.
    m_nCursor = 1;
    m_nOffset = MatchScreens::InCompetition() ? 0 : 2;
    m_bShowBack = m_pMenuFactory && m_pMenuFactory->m_nFlow == MatchScreens::kFlowPause;
    if (m_pMenuFactory)
        m_pMenuFactory->SetCurrentAnimation(0, 4, true);
}

void CEndMatchMenu::Update()
{
    CMenu::Update();
    // The flag is cleared as soon as it is seen, so one event moves the cursor back once and not
    // on every update.
    if (m_pMenuFactory && m_pMenuFactory->m_bPhoneEvent) {
        m_pMenuFactory->m_bPhoneEvent = false;
        m_nCursor = 1;
    }
}

// Adding kItemCount - 1 keeps the remainder from going negative: from 0, (0 + 2 - 1) % 2 gives 1.
void CEndMatchMenu::OnItemMoveUp() { m_nCursor = (m_nCursor + kItemCount - 1) % kItemCount; }

void CEndMatchMenu::OnItemMoveDown() { m_nCursor = (m_nCursor + 1) % kItemCount; }

void CEndMatchMenu::GoBack()
{
    if (m_bShowBack && m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(MatchScreens::kScreenPause);
}

void CEndMatchMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f || m_nCursor < 0 || m_nCursor >= kItemCount)
        return;
    const bool paused = f->m_nFlow == MatchScreens::kFlowPause;
    // The sum numbers the four answers: 0 and 1 in a competition, 2 and 3 outside one. Offset 2
    // with the cursor on 1 gives case 3.
    switch (m_nOffset + m_nCursor) {
    case 0:
        if (paused) {
            if (m_pGame)
                m_pGame->SetGameState(CGameState::GS_MENU);
            f->m_nFlow = -1;
            f->ChangeMenu(kHub);
        }
        break;
    case 1: f->ChangeMenu(paused ? (int)MatchScreens::kScreenPause : (int)kHub); break;
    case 2:
        if (paused && m_pGame)
            m_pGame->SetGameState(CGameState::GS_MENU);
        f->ChangeMenu(kTitleScreen);
        break;
    case 3:
        if (paused)
            f->ChangeMenu(MatchScreens::kScreenPause);
        else if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_MATCH);
        break;
    default: break;
    }
}

void CEndMatchMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pMenuFactory)
        return;
    int o = GetOrientation();
    // An orientation outside 0-3 uses the first row of kPanel, so the table is never read out of
    // bounds.
    o = (o >= 0 && o < 4) ? o : 0;
    const int px = kPanel[o][0], py = kPanel[o][1], ix = kPanel[o][2], iy = kPanel[o][3];
    const int cx = (m_pGame ? m_pGame->GetViewportWidth() : 854) / 2;
    g->m_color = 0xff808080;
    m_pMenuFactory->DrawRoundRect(g, px, py, 200, 120, 0x90159c00);
    g->m_color = 0xa0ffffff;
    m_pMenuFactory->FillRoundRect(g, px + 5, py + 5, 190, 110, 0x90159c00);
    g->m_color = 0xFFFFFFFF;
    CFont* f = Font(3);
    if (f) {
        char* text = StringInGame::GetText(kQuestionText);
        f->InitPage(text, 170);
        f->DrawPage(g, text, cx, py + 15, 17, 0);
    }
    ASprite* s = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_LIST);
    for (int i = 0; i < kItemCount; ++i) {
        const int y = iy + 30 * i;
        if (s) {
            if (i == m_nCursor)
                s->PaintAndUpdateCurrentAnimation(g, 0, ix, y, 0, 0, 0);
            else if (s->GetAFrames(2) > 0)
                s->PaintAFrame(g, 2, 0, ix, y, 0, 0, 0);
        }
        if (f)
            f->DrawString(g, kEndMatchMenuText[m_nOffset + i], cx, y + 6, 17);
    }
}
