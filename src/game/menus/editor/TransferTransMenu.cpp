/*
 * Shows a short list whose chosen item sets the transfer editor's mode through the menu factory,
 * and for the last item also opens another screen. Pressing an item goes straight to GoNext.
 */
#include "src/game/menus/editor/TransferTransMenu.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/frontend/FrontDraw.h"

const int transferTransMenuItem[3] = {1692, 1693, 1694};
// Indexed by the cursor, so the order must match the item texts above.
const int CTransferTransMenu::kItemMode[kItemCount] = {1, 9, 10};

namespace {

// The multiplayer menu's item words, which this screen keeps but does not draw.
const int kMPMenuTextID[3] = {1523, 1524, 1523};

}  // namespace

CTransferTransMenu::CTransferTransMenu(CMenuFactory* factory) : CMainMenu(factory) { m_nItemCount = kItemCount; }

void CTransferTransMenu::OnEnter()
{
    m_nItemCount = kItemCount;
    // With no item chosen, GoNext does nothing until the cursor moves to a valid one.
    m_nCursor = -1;
    m_nScrollTop = 0;
    for (int i = 0; i < 3; ++i)
        m_nItemText[i] = kMPMenuTextID[i];
}

void CTransferTransMenu::GoNext()
{
    if (!m_pMenuFactory || m_nCursor < 0 || m_nCursor >= kItemCount)
        return;
    // The mode is set before any screen change. Items 0 and 1 stay on this screen with mode 1 or
    // 9; item 2 sets mode 10 and opens screen 77.
    m_pMenuFactory->m_nTransferMode = kItemMode[m_nCursor];
    if (m_nCursor == 2)
        m_pMenuFactory->ChangeMenu(kEmptyTeamScreen);
}

void CTransferTransMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kTransferEditor);
}

void CTransferTransMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 1695); }

void CTransferTransMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    const int W = m_pGame->GetViewportWidth();
    CFont* f = Font(5);
    for (int i = 0; i < kItemCount; ++i) {
        // Plates start at y = 80, 125 and 170, with labels 20 pixels lower. The selected plate
        // starts 30 pixels further left and 2 higher.
        const int y = 40 + 45 * i + 40;
        g->m_color = 0xFFFFFFFF;
        if (i == m_nCursor) {
            // The chosen item's plate and label, drawn larger.
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_LIST, g, 0, W / 2 - 230, y - 2);
        } else {
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_LIST, g, 1, W / 2 - 200, y);
        }
        if (f) {
            f->SetFontColor(i == m_nCursor ? 5 : 0);
            f->DrawString(g, transferTransMenuItem[i], W / 2, 10 + 50 + 45 * i + 40, 3);
        }
    }
}
