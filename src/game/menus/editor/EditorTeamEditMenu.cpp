/*
 * Shows four rows through the shared fan drawing and turns the chosen one into a flow value in the
 * menu factory, then opens screen 16. The frame counter restarts on entry and moves on once per
 * draw, so the slide follows drawn frames rather than elapsed time.
 */
#include "src/game/menus/editor/EditorTeamEditMenu.h"

#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/editor/EditorBackground.h"
#include "src/game/menus/editor/EditorFanList.h"

const int CEditorTeamEditMenu::editorTeamEditMenuItem[kItemCount] = {1645, 1646, 1647, 1648};

CEditorTeamEditMenu::CEditorTeamEditMenu(CMenuFactory* factory) : CMainMenu(factory), m_nEntryFrame(0)
{
    m_nItemCount = kItemCount;
    m_bShowBack = true;
    m_bShowNext = false;
}

void CEditorTeamEditMenu::OnEnter()
{
    m_nItemCount = kItemCount;
    m_nCursor = -1;
    m_nScrollTop = 0;
    m_nEntryFrame = 0;
}

void CEditorTeamEditMenu::GoNext()
{
    // Indexed by cursor row, so it must keep the order of the item texts: row 2 stores 41. The
    // range check below also rejects the -1 set on entry.
    static const int kFlow[kItemCount] = {38, 39, 41, 42};
    if (!m_pMenuFactory || m_nCursor < 0 || m_nCursor >= kItemCount)
        return;
    m_pMenuFactory->m_nFlow = kFlow[m_nCursor];
    m_pMenuFactory->ChangeMenu(16);
}

void CEditorTeamEditMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(112);
}

void CEditorTeamEditMenu::DrawBG(CGraphics* g) { EditorBackground::Draw(g, m_pMenuFactory); }

void CEditorTeamEditMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 1649); }

void CEditorTeamEditMenu::DrawItems(CGraphics* g)
{
    EditorFanList::Draw(g, m_pMenuFactory, Font(5), editorTeamEditMenuItem, kItemCount, EditorFanList::kTeamListPlace,
                        m_nEntryFrame, m_nCursor);
    // Stops at 7, the frame from which the rows are opaque and in place.
    if (m_nEntryFrame < EditorFanList::kEntryFrames)
        ++m_nEntryFrame;
}
