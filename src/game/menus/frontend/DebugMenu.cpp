/*
 * Shows a list with a cursor bar and one working option, a flag that flips when its row is
 * current. Input reaches Toggle, which changes m_bPlayerSpeed, and DrawItems prints it as on or
 * off.
 */
#include "src/game/menus/frontend/DebugMenu.h"

#include "src/game/menus/frontend/FrontDraw.h"

CDebugMenu::CDebugMenu(CMenuFactory* factory) : CMenu(factory), m_bPlayerSpeed(false) { m_nItemCount = kItemCount; }

void CDebugMenu::OnEnter()
{
    m_nCursor = 0;
    m_nItemCount = kItemCount;
    // The flag is cleared on each entry, so a setting does not outlast a return to this screen.
    m_bPlayerSpeed = false;
}

void CDebugMenu::Toggle()
{
    if (m_nCursor == kSpeedItem)
        m_bPlayerSpeed = !m_bPlayerSpeed;
}

void CDebugMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    const int W = m_pGame->GetViewportWidth();
    const int H = m_pGame->GetViewportHeight();
    g->m_color = 0x80000000;
    g->FillRect(0, 0, W, H);
    g->m_color = 0xC0C0C0C0;
    // Rows are 10 pixels high from y 40, so kSpeedItem (3) puts the bar at 70, the y of the
    // option's text. Change them together.
    g->FillRect(0, 40 + 10 * m_nCursor, W, 10);
    g->m_color = 0xFFFFFFFF;
    if (CFont* f = Font(2)) {
        f->SetFontColor(m_nCursor == kSpeedItem ? 5 : 0);
        f->DrawString(g, const_cast<char*>("Adjust Player Speed:"), 5, 70, 20);
        f->DrawString(g, const_cast<char*>(m_bPlayerSpeed ? "on" : "off"), 160, 70, 20);
    }
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        f->DrawString(g, const_cast<char*>("Back"), W - 2, H - 15, 40);
    }
}
