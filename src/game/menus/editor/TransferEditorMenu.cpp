/*
 * Draws seven rows and sends the chosen one on: the first six store a flow value in the menu
 * factory and open screen 16, the last stores a transfer mode and opens screen 78. The cursor
 * links the two halves, as drawing lights its row and choosing reads it. Entry sets it to -1,
 * which lights no row and leads nowhere.
 */
#include "src/game/menus/editor/TransferEditorMenu.h"

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/editor/EditorBackground.h"

const int CTransferEditorMenu::transferEditorMenuItem[kItemCount] = {1652, 1645, 1646, 1653, 1647, 1648, 1641};

CTransferEditorMenu::CTransferEditorMenu(CMenuFactory* factory) : CMainMenu(factory)
{
    m_nItemCount = kItemCount;
    m_bShowBack = true;
    m_bShowNext = false;
}

void CTransferEditorMenu::OnEnter()
{
    m_nItemCount = kItemCount;
    m_nCursor = -1;
    m_nScrollTop = 0;
}

void CTransferEditorMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    // The editing tasks in item order; the last item resets the database.
    static const int kFlow[kItemCount - 1] = {36, 38, 39, 40, 41, 42};
    // The first item also restarts the transfer step, before the screen changes.
    if (m_nCursor == 0)
        f->m_nTransferStep = 0;
    // The table has one entry fewer than the list, so the last row must stay out of this branch.
    // Row 3 stores 40; row 6 goes to the branch below.
    if (m_nCursor >= 0 && m_nCursor < kItemCount - 1) {
        f->m_nFlow = kFlow[m_nCursor];
        f->ChangeMenu(16);
    } else if (m_nCursor == kItemCount - 1) {
        f->m_nTransferMode = 8;
        f->ChangeMenu(78);
    }
}

void CTransferEditorMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(0);
}

void CTransferEditorMenu::DrawBG(CGraphics* g) { EditorBackground::Draw(g, m_pMenuFactory); }

void CTransferEditorMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 1654); }

void CTransferEditorMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    // Half of this width is the text centre: 427 with the fallback of 854.
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    // The row plates come from the factory's list-item sheet when it is loaded.
    ASprite* list = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_LIST) : nullptr;
    // The menu's own item font is preferred; if neither font exists, the plates are still drawn
    // without text.
    CFont* font = m_pItemFont ? m_pItemFont : Font(3);
    for (int i = 0; i < m_nItemCount && i < kItemCount; ++i) {
        const int y = kRowY + kRowStep * i;
        const bool selected = i == m_nCursor;
        g->m_color = 0xFFFFFFFF;
        const int frame = selected ? 0 : 1;
        // The frame number is checked against the sheet, so a sheet with too few frames falls back
        // to the strip.
        if (list && frame < list->GetFrameCount()) {
            g->BeginScale(selected ? 0.9f : 0.8f, selected ? 1.2f : 1.0f, selected ? 110 : 125, y);
            list->PaintFrame(g, frame, selected ? 110 : 125, y, 0, 0, 0);
            g->EndScale();
        } else {
            // Without the list-item sheet a plain strip keeps the row readable.
            g->m_color = selected ? 0xE02A5FB0 : 0xA0101828;
            // Both strips are centred on 427: 110 + 634 / 2 and 125 + 604 / 2. They match the text
            // centre at a width of 854 and do not follow other widths.
            g->FillRect(selected ? 110 : 125, y - 2, selected ? 634 : 604, 34);
            g->m_color = 0xFFFFFFFF;
        }
        if (!font)
            continue;
        font->SetFontColor(selected ? 5 : 0);
        // The lit row's text is drawn at 1.2 times its size, and EndScale must follow so that
        // later rows are not enlarged as well.
        if (selected) {
            g->BeginScale(1.2f, 1.2f, W / 2, y + 10);
            font->DrawString(g, transferEditorMenuItem[i], W / 2, y + 10, 1);
            g->EndScale();
        } else {
            font->DrawString(g, transferEditorMenuItem[i], W / 2 + 6, y + 10, 1);
        }
    }
}
