/*
 * Draws a single static page whose button, like the back action, leads to the game mode screen.
 * UpdateTouchpad rebuilds the held mask from the finger position, and DrawItems reads that mask to
 * colour the button. The icon sheet sits in a sprite slot of the menu factory from OnEnter until
 * OnExit releases it.
 */
#include "src/game/menus/frontend/TrophyNoneMenu.h"

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/system/Touchpad.h"

CTrophyNoneMenu::CTrophyNoneMenu(CMenuFactory* factory) : CMainMenu(factory) {}

void CTrophyNoneMenu::OnEnter()
{
    CMainMenu::OnEnter();
    if (m_pMenuFactory && !m_pMenuFactory->GetMenuSprite(MENU_SPRITE_TROPHY))
        m_pMenuFactory->SetMenuSprite(new ASprite("Trophies", 1.0f, 1, false), MENU_SPRITE_TROPHY);
    m_nCursor = -1;
    m_nItemCount = 1;
    m_uiHeldMask = 0;
}

void CTrophyNoneMenu::OnExit()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_TROPHY);
}

void CTrophyNoneMenu::UpdateTouchpad()
{
    // The base class runs first; the mask is then rebuilt from zero, so DrawItems sees the bits
    // computed here. Without a pad, a list or a touch it stays 0.
    CMainMenu::UpdateTouchpad();
    // Bit n while the finger is inside rectangle n of the screen's list.
    m_uiHeldMask = 0;
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    stMenuTouchList* list = m_pGame ? m_pGame->GetTouchList(m_nTouchVariant) : nullptr;
    if (!pad || !list || !pad->IsPressed())
        return;
    const stTouchPoint p = pad->GetPoint();
    // The mask has 32 bits and a shift by 32 or more would be undefined, so a count of 40 becomes
    // 32 and a negative one becomes 0.
    const int count = list->count < 0 ? 0 : list->count > 32 ? 32 : list->count;
    for (int i = 0; i < count; ++i) {
        const stMenuTouchRect& r = list->rects[i];
        // Left and top edges are inside, right and bottom are not: x 100 with width 50 covers 100
        // to 149, so adjoining rectangles do not share a pixel.
        if (r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height)
            m_uiHeldMask |= 1u << i;
    }
}

void CTrophyNoneMenu::GoNext()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kGameModeScreen);
}

void CTrophyNoneMenu::GoBack() { GoNext(); }

void CTrophyNoneMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CTrophyNoneMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    const int W = m_pGame->GetViewportWidth();
    // The panel, picture, texts and button of the page, centred on the
    // landscape screen.
    g->m_color = 0xA0000000;
    g->FillRect(W / 2 - 290, 60, 580, 305);
    g->m_color = 0xFF533D85;
    g->DrawRect(W / 2 - 290, 60, 580, 305);
    g->m_color = 0xFFFFFFFF;
    ASprite* icons = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_TROPHY) : nullptr;
    // Frame 1 is the second frame, so the sheet needs at least two.
    if (icons && icons->GetFrameCount() > 1)
        icons->PaintFrame(g, 1, W / 2 - 30, 74, 0, 0, 0);
    const int texts[4] = {2134, 2132, 2164, 2133};
    // The lines are centred at y 180, 210, 240 and 270, the first two in font 5 and the others in
    // font 3. A missing font skips its own lines and leaves the rest.
    for (int i = 0; i < 4; ++i) {
        CFont* f = Font(i < 2 ? 5 : 3);
        if (!f)
            continue;
        f->SetFontColor(i < 2 ? 5 : 0);
        f->DrawString(g, texts[i], W / 2, 180 + 30 * i, 3);
    }
    // Rectangle 1 is the button; other bits in the mask do not matter here.
    const bool held = m_nCursor == 0 || (m_uiHeldMask & 2u) != 0;
    if (m_pMenuFactory)
        m_pMenuFactory->FillRoundRect(g, W / 2 - 62, 299, 124, 44, held ? 0xFFF0B020 : 0xFF1F7A3A);
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        f->DrawString(g, kButtonText, W / 2, 321, 3);
    }
    g->m_color = 0xFFFFFFFF;
}
