/*
 * Shows five items over two pages of four rows and turns the chosen one into a flow value in the
 * menu factory before opening screen 16. The cursor counts rows on the current page, so drawing
 * and choosing both add four per page to reach the item. A selecting flag, cleared on entry and
 * set when an item is chosen, switches the lit row from a still frame to the running animation of
 * the shared menu sprite.
 */
#include "src/game/menus/editor/EditorTeamMenu.h"

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/FrontDraw.h"

const int CEditorTeamMenu::editorTeamMenuItem[kItemCount] = {2416, 2415, 1638, 2417, 2418};

namespace {

// Null when there is no factory or the slot is empty, so callers check the result before using it.
ASprite* MenuBG(CMenuFactory* f) { return f ? f->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr; }

}  // namespace

CEditorTeamMenu::CEditorTeamMenu(CMenuFactory* factory)
    : CPagedMenu(factory), m_nItemTextIds{}, m_bSelecting(false)
{
    for (int i = 0; i < kItemCount; ++i)
        m_nItemTextIds[i] = editorTeamMenuItem[i];
    m_nItemCount = kItemCount;
    m_bShowBack = true;
    m_bShowNext = false;
}

void CEditorTeamMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    ASprite* bg = MenuBG(m_pMenuFactory);
    // A missing sprite counts as a finished animation, so the wait cannot hang when the sheet is
    // not loaded.
    if (m_bSelecting && (!bg || bg->IsAnimationDone(0)))
        OnItemPressed();
}

void CEditorTeamMenu::OnEnter()
{
    // Page, held rows and selecting flag are cleared together, so a return to this screen starts
    // on the first page with no row lit.
    m_nPage = 0;
    m_nItemCount = kItemCount;
    m_uiHeldMask = 0;
    m_bSelecting = false;
    if (ASprite* bg = MenuBG(m_pMenuFactory))
        bg->SetCurrentAnimation(0, 0, true);
    m_bShowNext = false;
    m_bShowBack = true;
    m_nCursor = -1;
}

// Turning the page keeps the back button: the list is left from either page.
void CEditorTeamMenu::OnItemPageDown()
{
    CPagedMenu::OnItemPageDown();
    m_bShowBack = true;
}

void CEditorTeamMenu::GoNext()
{
    if (ASprite* bg = MenuBG(m_pMenuFactory))
        bg->SetCurrentAnimation(0, 0, false);
    m_bSelecting = true;
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    // Switches on the item, not the row: row 0 on page 1 is item 0 + 4 * 1 = 4 and stores 42. No
    // cursor gives -1 and matches no case.
    switch (CurrentItem()) {
    case 0:
        f->m_nFlow = 39;
        f->ChangeMenu(16);
        break;
    case 1:
        f->m_nFlow = 38;
        f->ChangeMenu(16);
        break;
    case 2:
        // This item also sets the transfer step back to 0 before the picker opens.
        f->m_nTransferStep = 0;
        f->m_nFlow = 36;
        f->ChangeMenu(16);
        break;
    case 3:
        f->m_nFlow = 41;
        f->ChangeMenu(16);
        break;
    case 4:
        f->m_nFlow = 42;
        f->ChangeMenu(16);
        break;
    default:
        break;
    }
}

void CEditorTeamMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(111);
}

void CEditorTeamMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 1649); }

void CEditorTeamMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    for (int k = 0; k < 4; ++k) {
        // Page 1 draws item 4 in row 0, then stops at 5, so a part-filled page leaves its lower
        // rows empty.
        const int i = 4 * m_nPage + k;
        if (i < 0 || i >= m_nItemCount || i >= kItemCount)
            break;
        // A row is lit while its bit is held or the cursor is on it. The last two arguments are
        // ignored by DrawItem, which places rows itself.
        DrawItem(g, &m_nItemTextIds[i], k, (k < 32 && (m_uiHeldMask & (1u << k)) != 0) || m_nCursor == k, 30, 70);
    }
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 3, 0, 0);
    // The arrow that turns to the other page.
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 18, kPageArrowX, kPageArrowY);
}

void CEditorTeamMenu::DrawItem(CGraphics* g, int* textId, int row, bool selected, int, int)
{
    if (!g || !textId)
        return;
    // Each row sits 70 lower and 10 further right than the one above: row 2 is at (60, 210), its
    // text at (315, 225).
    const int fx = 40 + 10 * row, fy = 70 + 70 * row;
    g->m_color = 0xFFFFFFFF;
    ASprite* bg = MenuBG(m_pMenuFactory);
    if (selected && m_bSelecting && bg)
        bg->PaintAndUpdateCurrentAnimation(g, 0, fx, fy, 0, 0, 0);
    else
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, selected ? 5 : 4, fx, fy);
    if (CFont* f = Font(5)) {
        f->SetFontColor(0);
        f->DrawString(g, *textId, 295 + 10 * row, 85 + 70 * row, 1);
    }
}
