/*
 * Paints a fixed list of eight phrases on a rounded panel and takes no input. DrawItems walks
 * kLines once per frame, and the background and the text drawing come from MPLobby.
 */
#include "src/game/menus/online/MPChatConfigMenu.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/online/MPLobbyCommon.h"

const char* const CMPChatConfigMenu::kLines[kLineCount] = {
    "You played well", "Nice shoot", "Good game", "Well done", "Unlucky", "Thanks", "See you", "Play one more match?"};

void CMPChatConfigMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPChatConfigMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, "CHAT CONFIG"); }

void CMPChatConfigMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pMenuFactory)
        return;
    m_pMenuFactory->FillRoundRect(g, 30, 50, 420, 220, 0x90159C00);
    CFont* f = Font(3);
    if (f)
        f->SetFontColor(0);
    for (int i = 0; i < kLineCount; ++i) {
        // Rows are 24 high at a step of 26, leaving a gap of 2. The last starts at 240 and ends at
        // 264, inside the panel's lower edge at 270.
        const int y = 58 + 26 * i;
        g->m_color = (i & 1) ? 0x40FFFFFF : 0x40000000;
        g->FillRect(40, y, 400, 24);
        g->m_color = 0xFFFFFFFF;
        MPLobby::DrawText(g, f, kLines[i], 52, y + 12, 2);
    }
}
