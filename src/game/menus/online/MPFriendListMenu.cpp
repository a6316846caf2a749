/*
 * Draws six column headings in one line and no rows beneath them. Back changes to kBackScreen when
 * there is a menu factory.
 */
#include "src/game/menus/online/MPFriendListMenu.h"

#include "engine/render/Font.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/online/MPLobbyCommon.h"

namespace {

// Paired by index with kColumnX; a new column needs an entry in both and a higher loop bound in
// DrawItems.
const char* const kHeadings[6] = {"User name", "Ranting", "Win", "Draw", "Lose", "Win%"};
const int kColumnX[6] = {102, 180, 232, 282, 342, 402};

}  // namespace

void CMPFriendListMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kBackScreen);
}

void CMPFriendListMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPFriendListMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, "FRIEND LIST"); }

void CMPFriendListMenu::DrawItems(CGraphics* g)
{
    CFont* f = Font(3);
    if (f)
        f->SetFontColor(0);
    for (int c = 0; c < 6; ++c)
        MPLobby::DrawText(g, f, kHeadings[c], kColumnX[c], 43, 1);
}
