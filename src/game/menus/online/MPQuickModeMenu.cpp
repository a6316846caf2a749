/*
 * Draws only the shared background and a title; entering sets the item count to zero after the
 * base class has run, and back is ignored.
 */
#include "src/game/menus/online/MPQuickModeMenu.h"

#include "src/game/menus/online/MPLobbyCommon.h"

void CMPQuickModeMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nItemCount = kItemCount;
}

// Back does nothing here.
void CMPQuickModeMenu::GoBack() {}

void CMPQuickModeMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPQuickModeMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMPQuickModeMenu::DrawItems(CGraphics*) {}
