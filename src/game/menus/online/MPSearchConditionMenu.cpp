/*
 * Lets the player set two search conditions, one for each row. Left and right step the row under
 * the cursor through shared lobby code, which reads kRows and changes m_nOption; DrawItems shows
 * the result from the same arrays.
 */
#include "src/game/menus/online/MPSearchConditionMenu.h"

#include "src/game/menus/online/MPLobbyCommon.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"

// The first row takes entries 0 to 5 of kRowTexts, a heading and five options; the second takes 6
// to 9. A text added to the first row also moves the second row's start.
const MPLobby::OptionRow CMPSearchConditionMenu::kRows[CMPSearchConditionMenu::kRowCount] = {{0, 5}, {6, 3}};
const int CMPSearchConditionMenu::kRowTexts[] = {99, 2015, 22, 23, 24, 25, 115, 2015, 1732, 1733};

CMPSearchConditionMenu::CMPSearchConditionMenu(CMenuFactory* factory) : CMenu(factory), m_nOption{} {}

void CMPSearchConditionMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nItemCount = kRowCount;
    for (int& o : m_nOption)
        o = 0;
    m_bShowNext = true;
    m_bShowBack = true;
}

void CMPSearchConditionMenu::OnItemMoveLeft() { MPLobby::StepCursorRow(kRows, kRowCount, m_nOption, m_nCursor, -1); }

void CMPSearchConditionMenu::OnItemMoveRight() { MPLobby::StepCursorRow(kRows, kRowCount, m_nOption, m_nCursor, 1); }

// Next does nothing here.
void CMPSearchConditionMenu::GoNext() {}

// Back does nothing here.
void CMPSearchConditionMenu::GoBack() {}

void CMPSearchConditionMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPSearchConditionMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMPSearchConditionMenu::DrawItems(CGraphics* g)
{
    MPLobby::DrawOptionRows(g, Font(3), kHeadText, kRows, kRowCount, kRowTexts, m_nOption, m_nCursor);
}
