/*
 * Shows the shared backdrop and a title; the two items exist only as a count for the cursor, since
 * DrawItems draws nothing for them.
 */
#include "src/game/menus/online/MPFriendlyMatchMenu.h"

#include "src/game/menus/online/MPLobbyCommon.h"

void CMPFriendlyMatchMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nItemCount = kItemCount;
}

// Back does nothing here.
void CMPFriendlyMatchMenu::GoBack() {}

void CMPFriendlyMatchMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPFriendlyMatchMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMPFriendlyMatchMenu::DrawItems(CGraphics*) {}
