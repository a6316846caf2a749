/*
 * Sets ten items on entry but draws only two column headings over the shared background; back
 * clears m_nTouchVariant and stays on the screen.
 */
#include "src/game/menus/online/MPRoomListMenu.h"

#include "engine/render/Font.h"
#include "src/game/menus/online/MPLobbyCommon.h"

void CMPRoomListMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nItemCount = kItemCount;
}

void CMPRoomListMenu::GoBack() { m_nTouchVariant = 0; }

void CMPRoomListMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPRoomListMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMPRoomListMenu::DrawItems(CGraphics* g)
{
    CFont* f = Font(3);
    if (f)
        f->SetFontColor(0);
    MPLobby::DrawText(g, f, 1521, 30, 43, 0);
    MPLobby::DrawText(g, f, 1580, 204, 43, 0);
}
