#include "src/game/menus/online/MPQuickModeMenu.h"

void CMPQuickModeMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nItemCount = kItemCount;
}

// Back does nothing here.
void CMPQuickModeMenu::GoBack() {}

void CMPQuickModeMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMPQuickModeMenu::DrawItems(CGraphics*) {}
