/*
 * Tells the player whether the requested transfer came about. OnEnter reads the answer from the
 * hero once, DrawItems picks the text by it, and GoNext starts the next career year and returns to
 * the hub.
 */
#include "src/game/menus/hero/BaLTransferResultMenu.h"

#include "src/game/menus/hero/BaLScreens.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/system/Touchpad.h"

namespace {

enum : unsigned { kBorder = 0xFF533D85, kDim = 0xC0000000 };

}  // namespace

// ---- The answer (98) -----------------------------------------------------------------

CBaLTransferResultMenu::CBaLTransferResultMenu(CMenuFactory* factory) : CMainMenu(factory), m_bTransferDone(false)
{
    m_nItemCount = 1;
}

void CBaLTransferResultMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_nCursor = -1;
    m_nNextLabel = 0;
    m_bShowNext = false;
    m_bShowBack = false;
    CBecomeLegend* career = BaLScreens::Career();
    // Without a running career this is false, so the refusal text is shown.
    m_bTransferDone = career && career->GetHero().m_bTransferAccepted != 0;
}

void CBaLTransferResultMenu::GoNext()
{
    // The next year starts whichever answer was given, and before the hub opens, so that the hub
    // already finds the new season.
    if (CBecomeLegend* career = BaLScreens::Career())
        career->InitNextYear();
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(BaLScreens::kHub);
}

void CBaLTransferResultMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CBaLTransferResultMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = kDim;
    // kDim is black with alpha 0xC0, 192 of 255, so about a quarter of the picture behind shows
    // through. Starting at 44 leaves the title strip undimmed.
    g->FillRect(0, 44, 854, 390);
    g->m_color = 0xFFFFFFFF;
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 20, 200, 115);
    g->m_color = kBorder;
    g->DrawRect(200, 115, 455, 260);
    CFont* f = Font(3);
    if (f) {
        f->SetFontColor(5);
        f->DrawString(g, kHeader, 427, 135, 3);
        char* text = const_cast<char*>(CompDraw::Text(m_bTransferDone ? kDone : kRefused));
        f->SetFontColor(0);
        // InitPage breaks the text to a width of 350, inside the 455 wide box, and has to run
        // before DrawPage draws that same text.
        f->InitPage(text, 350);
        f->DrawPage(g, text, 427, 220, 3, 3);
    }
    g->m_color = 0xFFFFFFFF;
    // Bit 0 of the held mask stands for the single button, which shows frame 9 while held and
    // frame 8 otherwise.
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, (m_uiHeldMask & 1) ? 9 : 8, 360, 290);
    if (f) {
        f->SetFontColor(0);
        f->DrawString(g, kOk, 427, 315, 3);
    }
}

