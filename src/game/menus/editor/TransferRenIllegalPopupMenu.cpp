/*
 * Shows a framed notice about a rejected name, with m_nFlow choosing the rule: 40 for a player, 41
 * for a team, 42 for an abbreviation. The text ids are the ones the name entry uses for its own
 * hints. Going on returns to the entry with m_nFlow untouched, so the entry still knows what is
 * being renamed.
 */
#include "src/game/menus/editor/TransferRenIllegalPopupMenu.h"

#include "src/game/menus/frontend/FrontDraw.h"
#include "src/system/StringInGame.h"

namespace {

enum : unsigned { kBorder = 0xFF533D85, kPanel = 0xD0000000 };

}  // namespace

CTransferRenIllegalPopupMenu::CTransferRenIllegalPopupMenu(CMenuFactory* factory) : CMainMenu(factory)
{
    m_nItemCount = 1;
}

void CTransferRenIllegalPopupMenu::OnEnter()
{
    m_nScrollTop = 0;
    m_bShowBack = true;
    m_nCursor = -1;
    m_bShowNext = false;
}

void CTransferRenIllegalPopupMenu::GoNext()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kNameEntry);
}

void CTransferRenIllegalPopupMenu::GoBack()
{
    // Only the editor mode of a player rename leads anywhere; the editor's
    // screens never set it, so back leaves the notice up.
    if (m_pMenuFactory && m_pMenuFactory->m_nTransferMode == 5)
        m_pMenuFactory->ChangeMenu(kPlayerList);
}

void CTransferRenIllegalPopupMenu::DrawTitle(CGraphics* g)
{
    const int mode = m_pMenuFactory ? m_pMenuFactory->m_nTransferMode : 0;
    // Modes 5, 6 and 7 select titles 1664, 1665 and 1666; another mode, or no factory, leaves the
    // title out.
    if (mode >= 5 && mode <= 7)
        CMenu::DrawTitle(g, 1664 + (mode - 5));
}

void CTransferRenIllegalPopupMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = kPanel;
    g->FillRect(201, 136, 454, 239);
    g->m_color = kBorder;
    g->DrawRect(200, 135, 455, 240);
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    // The -1 survives for a flow outside 40 to 42, and the panel then stays empty.
    int textId = -1, width = 0;
    if (flow == 40) {
        textId = 1620;
        width = 350;
    } else if (flow == 41 || flow == 42) {
        textId = flow == 41 ? 1669 : 1670;
        width = 247;
    }
    CFont* f = Font(3);
    if (f && textId >= 0) {
        char* text = StringInGame::GetText(textId);
        f->SetFontColor(0);
        f->InitPage(text, width);
        f->DrawPage(g, text, 265, 250, 6, 3);
    }
}
