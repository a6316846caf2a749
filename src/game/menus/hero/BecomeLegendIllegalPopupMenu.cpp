/*
 * Shows a fixed message with a single button, and both pressing it and going back end in GoNext,
 * which returns to the name entry. Nothing is kept between visits.
 */
#include "src/game/menus/hero/BecomeLegendIllegalPopupMenu.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/system/StringInGame.h"

namespace {

const int kTitle = 1621, kHeader = 1580, kMessage = 1620, kOk = 238;
enum : unsigned { kBorder = 0xFF533D85, kPanel = 0xD0000000 };

}  // namespace

CBecomeLegendIllegalPopupMenu::CBecomeLegendIllegalPopupMenu(CMenuFactory* factory) : CMainMenu(factory)
{
    m_nItemCount = 1;
}

void CBecomeLegendIllegalPopupMenu::OnEnter()
{
    CMainMenu::OnEnter();
    // The ordinary next and back buttons are hidden, leaving the drawn button as the visible way
    // out.
    m_bShowNext = false;
    m_bShowBack = false;
    m_nCursor = -1;
    m_nScrollTop = 0;
}

void CBecomeLegendIllegalPopupMenu::GoNext()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kNameEntry);
}

void CBecomeLegendIllegalPopupMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CBecomeLegendIllegalPopupMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = kPanel;
    g->FillRect(201, 116, 454, 259);
    g->m_color = kBorder;
    g->DrawRect(200, 115, 455, 260);
    CFont* f = Font(3);
    // Without a font the panel and button still appear, only without words; the label further down
    // needs the same test.
    if (f) {
        f->SetFontColor(5);
        f->DrawString(g, kHeader, 427, 135, 3);
        char* text = StringInGame::GetText(kMessage);
        f->SetFontColor(0);
        f->InitPage(text, 350);
        f->DrawPage(g, text, 427, 220, 3, 3);
    }
    // Clears the border colour before the button sprite is drawn.
    g->m_color = 0xFFFFFFFF;
    // Bit 0 of the held mask belongs to the one item, and it switches the button to its pressed
    // frame.
    const bool held = m_uiHeldMask & 1;
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, held ? 9 : 8, 360, 290);
    if (f) {
        f->SetFontColor(0);
        f->DrawString(g, kOk, 427, 315, 3);
    }
}
