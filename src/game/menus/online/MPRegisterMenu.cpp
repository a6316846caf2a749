/*
 * Draws a form of six labelled frames on a rounded panel, without any editing; back is the one
 * handler that leaves the screen.
 */
#include "src/game/menus/online/MPRegisterMenu.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/online/MPLobbyCommon.h"

// The order is the order of the rows, and DrawItems counts on exactly six labels.
const char* const CMPRegisterMenu::kLabels[6] = {"User ID:", "Password:", "Nationality:", "Email:", "Image:",
                                                 "Signature:"};

void CMPRegisterMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kBackScreen);
}

void CMPRegisterMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPRegisterMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, "Register"); }

void CMPRegisterMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pMenuFactory)
        return;
    m_pMenuFactory->FillRoundRect(g, 40, 50, 400, 220, 0x90159C00);
    CFont* f = Font(3);
    if (f)
        f->SetFontColor(0);
    // Frames are 28 high and 34 apart; the last runs from 232 to 260 and so stays inside the
    // panel, which ends at 270.
    for (int i = 0; i < 6; ++i) {
        const int y = 62 + 34 * i;
        MPLobby::DrawText(g, f, kLabels[i], 56, y + 14, 2);
        g->m_color = 0xFFE0E0E8;
        g->DrawRect(196, y, 228, 28);
        g->m_color = 0xFFFFFFFF;
    }
}
