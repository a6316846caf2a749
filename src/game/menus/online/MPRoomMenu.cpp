/*
 * Gives the screen eight items on entry, yet draws only the shared background and the title; back
 * is ignored.
 */
#include "src/game/menus/online/MPRoomMenu.h"

#include "src/game/menus/online/MPLobbyCommon.h"

void CMPRoomMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nItemCount = kItemCount;
}

// Back does nothing here.
void CMPRoomMenu::GoBack() {}

void CMPRoomMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPRoomMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMPRoomMenu::DrawItems(CGraphics*) {}
