/*
 * Shows a single row through the shared fan drawing and, when it is chosen, stores flow value 40
 * in the menu factory before opening screen 16. The entry animation is driven by a frame counter
 * that is reset on entry and advanced by drawing.
 */
#include "src/game/menus/editor/EditorPlayerMenu.h"

#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/editor/EditorBackground.h"
#include "src/game/menus/editor/EditorFanList.h"

const int CEditorPlayerMenu::editorPlayerMenuItem[kItemCount] = {1643};

CEditorPlayerMenu::CEditorPlayerMenu(CMenuFactory* factory) : CMainMenu(factory), m_nEntryFrame(0)
{
    m_nItemCount = kItemCount;
    m_bShowBack = true;
    m_bShowNext = false;
}

void CEditorPlayerMenu::OnEnter()
{
    m_nItemCount = kItemCount;
    m_nCursor = -1;
    m_nScrollTop = 0;
    m_nEntryFrame = 0;
}

void CEditorPlayerMenu::GoNext()
{
    // With one item, 0 is the valid cursor; the -1 set on entry means nothing is chosen yet.
    if (!m_pMenuFactory || m_nCursor != 0)
        return;
    m_pMenuFactory->m_nFlow = 40;
    m_pMenuFactory->ChangeMenu(16);
}

void CEditorPlayerMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(111);
}

void CEditorPlayerMenu::DrawBG(CGraphics* g) { EditorBackground::Draw(g, m_pMenuFactory); }

void CEditorPlayerMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 1644); }

void CEditorPlayerMenu::DrawItems(CGraphics* g)
{
    EditorFanList::Draw(g, m_pMenuFactory, Font(5), editorPlayerMenuItem, kItemCount, EditorFanList::kPlayerListPlace,
                        m_nEntryFrame, m_nCursor);
    // Counted after drawing, so the first draw uses frame 0; it stops at 7, where the row is in
    // place.
    if (m_nEntryFrame < EditorFanList::kEntryFrames)
        ++m_nEntryFrame;
}
