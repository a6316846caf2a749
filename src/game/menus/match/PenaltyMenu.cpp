/*
 * Draws a centred list of two items and acts on the one under the cursor: the first goes to the
 * match, the second to the title menu. OnEnter clears the cursor, so GoNext has nothing to carry
 * out until an item is chosen.
 */
#include "src/game/menus/match/PenaltyMenu.h"

#include "src/game/menus/frontend/FrontDraw.h"

const int CPenaltyMenu::kItemText[kItemCount] = {155, 124};
const int CPenaltyMenu::kOffsetX[4] = {-25, -20, -25, -20};
const int CPenaltyMenu::kOffsetY[4] = {6, 6, 40, 6};

CPenaltyMenu::CPenaltyMenu(CMenuFactory* factory) : CMainMenu(factory), m_nParentMenu(kParentNone)
{
    m_nItemCount = kItemCount;
    m_bShowNext = true;
    m_bShowBack = true;
}

void CPenaltyMenu::OnEnter() { m_nCursor = -1; }

// The first call only records this screen as the previous menu and returns; a later call acts on
// the cursor, provided the record still stands. A cursor of -1 does nothing.
void CPenaltyMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    if (f->m_nPrevMenu != kOwnId) {
        f->m_nPrevMenu = kOwnId;
        return;
    }
    if (m_nCursor == 0) {
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_MATCH);
    } else if (m_nCursor == 1) {
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_MENU);
        f->ChangeMenu(kMenuTitle, 0);
    }
}

void CPenaltyMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kMenuStatistics, 0);
}

void CPenaltyMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CPenaltyMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    ASprite* list = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_LIST) : nullptr;
    const int o = GetOrientation() & 3;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    const int H = m_pGame ? m_pGame->GetViewportHeight() : 480;
    const int w = list && list->GetModuleCount() > 8 ? list->GetModuleWidth(8) : 0;
    const int x0 = (W - w) / 2 + kOffsetX[o];
    // Rows are 43 pixels apart. With height 480 and orientation 0 the list starts at (480 - 86) /
    // 2 + 6 = 203 and the second row at 246.
    const int y0 = (H - 43 * m_nItemCount) / 2 + kOffsetY[o];
    CFont* font = Font(5);
    for (int i = 0; i < m_nItemCount && i < kItemCount; ++i) {
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_LIST, g, i == m_nCursor ? 7 : 8, x0, y0 + 43 * i);
        if (font) {
            font->SetFontColor(0);
            font->DrawString(g, kItemText[i], x0 + 18, y0 + 9 + 43 * i, 4);
        }
    }
}
