#include "src/game/menus/online/MPRoomMenu.h"

void CMPRoomMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nItemCount = kItemCount;
}

// Back does nothing here.
void CMPRoomMenu::GoBack() {}

void CMPRoomMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMPRoomMenu::DrawItems(CGraphics*) {}
