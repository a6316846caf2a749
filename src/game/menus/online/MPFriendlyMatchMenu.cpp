#include "src/game/menus/online/MPFriendlyMatchMenu.h"

void CMPFriendlyMatchMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nItemCount = kItemCount;
}

// Back does nothing here.
void CMPFriendlyMatchMenu::GoBack() {}

void CMPFriendlyMatchMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMPFriendlyMatchMenu::DrawItems(CGraphics*) {}
