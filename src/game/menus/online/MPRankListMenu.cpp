/*
 * Draws a ranking table's headings and row bars, with a title chosen by the cursor. Page down and
 * page up move m_nFirstRow by seven, and a value above zero brings up the arrow over the table.
 * Leaving goes back to the lobby screen and puts it on its rank list.
 */
#include "src/game/menus/online/MPRankListMenu.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/online/MPLobbyCommon.h"
#include "src/game/menus/online/MPOnlineMainMenu.h"

namespace {

const int kHeadings[6] = {1995, 2012, 1996, 1997, 1998, 1999};
const int kColumnX[6] = {100, 210, 276, 328, 376, 438};

}  // namespace

CMPRankListMenu::CMPRankListMenu(CMenuFactory* factory) : CMainMenu(factory), m_nFirstRow(0) {}

void CMPRankListMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_nFirstRow = 0;
    // The list base hides the command bar; back leads on from here.
    m_bShowBack = true;
}

int CMPRankListMenu::TitleTextId(int cursor)
{
    static const int kTitles[5] = {2027, 2026, 2025, 2024, 2023};
    // Cursor 3 gives text 2024; a cursor outside 0 to 4 gives 2368 instead of reading past the
    // table.
    return (cursor >= 0 && cursor < 5) ? kTitles[cursor] : 2368;
}

void CMPRankListMenu::OnItemPageDown() { m_nFirstRow += kPageRows; }

void CMPRankListMenu::OnItemPageUp()
{
    m_nFirstRow -= kPageRows;
    // Page up on the first page would give -7, so the row is held at 0.
    if (m_nFirstRow < 0)
        m_nFirstRow = 0;
}

void CMPRankListMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    // The order matters: entering the lobby selects its main list, so the rank list must be set
    // after the change.
    m_pMenuFactory->ChangeMenu(kBackScreen);
    if (auto* lobby = dynamic_cast<CMPOnlineMainMenu*>(m_pMenuFactory->GetMenu(kBackScreen)))
        lobby->SetState(CMPOnlineMainMenu::OL_RANK);
}

void CMPRankListMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPRankListMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, TitleTextId(m_nCursor)); }

void CMPRankListMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    CFont* f = Font(3);
    if (f)
        f->SetFontColor(0);
    for (int c = 0; c < 6; ++c)
        MPLobby::DrawText(g, f, kHeadings[c], kColumnX[c], kHeadY, 1);
    for (int r = 0; r < kRows; ++r) {
        // The last row is set 6 lower than the even step: row 7 starts at 78 + 140 + 6 = 224.
        const int y = kRowY + kRowStep * r + (r == kRows - 1 ? 6 : 0);
        g->m_color = (r & 1) ? 0x60000000 : 0x40FFFFFF;
        // The rows are empty: the lobby has no service to fill them.
        g->FillRect(40, y, 440, kRowStep - 2);
    }
    g->m_color = 0xFFFFFFFF;
    if (m_nFirstRow > 0) {
        // The up arrow: more rows above.
        g->m_color = 0xFFFFD040;
        // The triangle is built from lines one pixel high: the first is 1 wide at y 66, the last
        // 15 wide at y 73, all centred on x 470.
        for (int i = 0; i < 8; ++i)
            g->FillRect(470 - i, kRowY - 12 + i, 2 * i + 1, 1);
        g->m_color = 0xFFFFFFFF;
    }
}
