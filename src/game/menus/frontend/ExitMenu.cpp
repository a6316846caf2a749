/*
 * Asks whether to leave and picks the next screen from the answer, the screen the player came from
 * and the flow number. The cursor holds the answer: 0 is yes, 1 is no and -1 means none yet.
 * GoNext acts on it and DrawItems highlights it.
 */
#include "src/game/menus/frontend/ExitMenu.h"

#include "engine/m3d/ScreenGeometry.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/menus/frontend/FrontDraw.h"

CExitMenu::CExitMenu(CMenuFactory* factory) : CMenu(factory) { m_nItemCount = 2; }

void CExitMenu::OnEnter()
{
    CMenu::OnEnter();
    // With no answer marked, GoNext does nothing until the cursor moves to an item.
    m_nCursor = -1;
}

void CExitMenu::Update()
{
    CMenu::Update();
    // Back from a phone call or a pause of the program: "no" is current.
    if (m_pMenuFactory && m_pMenuFactory->m_bPhoneEvent) {
        // Clearing the flag makes this happen once per event; otherwise the cursor would be forced
        // back to "no" on every update.
        m_pMenuFactory->m_bPhoneEvent = false;
        m_nCursor = 1;
    }
}

void CExitMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    const int previous = m_pMenuFactory->GetPreviousMenuId();
    const int flow = m_pMenuFactory->m_nFlow;
    // Yes is handled for previous screens 1 and 50 and has no effect from others. From screen 1,
    // AI types 5, 7 and 8 lead to screen 22 if the flow is 4; every other case goes to screen 0.
    if (m_nCursor == 0) {
        if (previous == 1) {
            if (m_pGame)
                m_pGame->SetGameState(CGameState::GS_MENU);
            const int ai = m_pGame ? m_pGame->m_nAIType : 0;
            const bool training = ai == 5 || ai == 7 || ai == 8;
            m_pMenuFactory->ChangeMenu(training && flow == 4 ? 22 : 0);
        } else if (previous == 50) {
            CMultiPlayerManager3* mp = CMultiPlayerManager3::GetMultiPlayerManager3();
            if (mp && m_pGame)
                m_pGame->SetGameState(CGameState::GS_MENU);
            m_pMenuFactory->ChangeMenu(0);
        }
    } else if (m_nCursor == 1) {
        // No goes back to where the question came from: screen 1 if that was the previous one,
        // else 50 in flow 12, else 0.
        m_pMenuFactory->ChangeMenu(previous == 1 ? 1 : flow == 12 ? 50 : 0);
    }
}

void CExitMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 98); }

void CExitMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    const int W = m_pGame->GetViewportWidth();
    const int H = m_pGame->GetViewportHeight();
    if (m_pMenuFactory)
        m_pMenuFactory->FillRoundRect(g, 40, 50, 400, 230, 0x90159c00);
    if (CFont* f = Font(5)) {
        f->SetFontColor(0);
        f->DrawString(g, 1367, W / 2, H / 2 - 80, 3);
    }
    static const int kAnswer[2] = {206, 207};
    for (int i = 0; i < 2; ++i) {
        g->m_color = 0xFFFFFFFF;
        const bool current = m_nCursor == i;
        // The current answer uses another frame with its own offset, so its text moves up 2
        // pixels: 208 instead of 210 for the second item.
        if (current)
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 4, 110, 137 + 60 * i);
        else
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 5, 125, 140 + 60 * i);
        if (CFont* f = Font(5)) {
            f->SetFontColor(0);
            f->DrawString(g, kAnswer[i], W / 2, (current ? 148 : 150) + 60 * i, 3);
        }
    }
}
