/*
 * Offers two rows of options for a new match. Left and right step the option of the row under the
 * cursor, and DrawItems passes the same tables and choices to the shared drawing code. Next works
 * once for each entry, until OnEnter clears m_bHidOnce.
 */
#include "src/game/menus/online/MPNewCreateMatchMenu.h"

#include "src/game/menus/online/MPLobbyCommon.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"

// Each pair is a start in kRowTexts and a number of options after the heading there: {0, 4} covers
// entries 0 to 4 and {5, 3} entries 5 to 8. Change both tables together.
const MPLobby::OptionRow CMPNewCreateMatchMenu::kRows[CMPNewCreateMatchMenu::kRowCount] = {{0, 4}, {5, 3}};
const int CMPNewCreateMatchMenu::kRowTexts[] = {1990, 22, 23, 24, 25, 1992, 1732, 1733, 1980};

CMPNewCreateMatchMenu::CMPNewCreateMatchMenu(CMenuFactory* factory) : CMenu(factory), m_nOption{}, m_bHidOnce(false) {}

void CMPNewCreateMatchMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nItemCount = kRowCount;
    for (int& o : m_nOption)
        o = 0;
    // The second row starts on its third option.
    m_nOption[1] = 2;
    m_bShowBack = true;
    m_bHidOnce = false;
}

void CMPNewCreateMatchMenu::OnItemMoveLeft() { MPLobby::StepCursorRow(kRows, kRowCount, m_nOption, m_nCursor, -1); }

void CMPNewCreateMatchMenu::OnItemMoveRight() { MPLobby::StepCursorRow(kRows, kRowCount, m_nOption, m_nCursor, 1); }

void CMPNewCreateMatchMenu::GoNext()
{
    // The first next hides both command buttons.
    if (m_bHidOnce)
        return;
    m_bHidOnce = true;
    m_bShowNext = false;
    m_bShowBack = false;
}

// Back does nothing here.
void CMPNewCreateMatchMenu::GoBack() {}

void CMPNewCreateMatchMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPNewCreateMatchMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMPNewCreateMatchMenu::DrawItems(CGraphics* g)
{
    MPLobby::DrawOptionRows(g, Font(3), kHeadText, kRows, kRowCount, kRowTexts, m_nOption, m_nCursor);
}
