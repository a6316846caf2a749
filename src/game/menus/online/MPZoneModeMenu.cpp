/*
 * Steers a two-entry menu in which the cursor decides what a confirm does. A pressed item and the
 * next command both end in GoNext, which either raises m_bWaitBox or asks the factory for another
 * screen. DrawItems reads that flag and puts the waiting text in place of the buttons until
 * OnEnter clears it.
 */
#include "src/game/menus/online/MPZoneModeMenu.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/online/MPLobbyCommon.h"

const int CMPZoneModeMenu::kMPZoneModeMenuTextID[2] = {125, 2368};

CMPZoneModeMenu::CMPZoneModeMenu(CMenuFactory* factory) : CMainMenu(factory), m_bWaitBox(false) {}

void CMPZoneModeMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_nItemCount = 2;
    m_bWaitBox = false;
    // The list base hides the command bar; back leads on from here.
    m_bShowBack = true;
}

void CMPZoneModeMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    if (m_nCursor == 0)
        m_bWaitBox = true;
    else if (m_nCursor == 1)
        m_pMenuFactory->ChangeMenu(kRankScreen);
}

void CMPZoneModeMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kBackScreen);
}

void CMPZoneModeMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPZoneModeMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMPZoneModeMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    if (m_bWaitBox) {
        m_nWaitTextId = kWaitText;
        DrawWaiting(g, false);
        return;
    }
    CFont* f = Font(3);
    for (int i = 0; i < 2; ++i) {
        // The cursor's button is drawn 1.2 times larger.
        const bool cursor = i == m_nCursor;
        const int w = cursor ? kButtonW * 6 / 5 : kButtonW;
        // Integer maths drops the fraction: 48 * 6 / 5 gives 57, while the width becomes 360. The
        // box is placed from its centre, so it grows around the same point.
        const int h = cursor ? kButtonH * 6 / 5 : kButtonH;
        const int cy = kButtonY + kButtonStep * i + kButtonH / 2;
        g->m_color = cursor ? 0xFFFFD040 : 0xFF533D85;
        g->FillRect(kButtonX - w / 2, cy - h / 2, w, h);
        g->m_color = 0xFFFFFFFF;
        g->DrawRect(kButtonX - w / 2, cy - h / 2, w, h);
        if (f)
            f->SetFontColor(cursor ? 5 : 0);
        MPLobby::DrawText(g, f, kMPZoneModeMenuTextID[i], kButtonX, cy, 3);
    }
    // With the cursor on the last button the loop leaves colour 5 set on the font.
    if (f)
        f->SetFontColor(0);
}
