/*
 * Keeps one chosen option for each of eight rows and draws them with their labels. Left and right
 * step the option of the cursor's row through MPLobby::StepOption, and DrawItems turns the choice
 * into a text through MPLobby::OptionTextIndex. Both rely on kMPCreateMenuData matching the order
 * of kMPCreateMenuText. Once next has been pressed, a waiting box replaces the rows until the
 * screen is entered again.
 */
#include "src/game/menus/online/MPCreateMatchMenu.h"

#include "src/game/menus/online/MPLobbyCommon.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/menus/MenuFactory.h"

// Each pair is a label's index and the number of options after it, so the next label is at label +
// count + 1. Row 1 is {4, 4}: its option 2 is text 4 + 1 + 2 = 7, "Silver goal". A text added in
// the middle shifts all later labels.
const MPLobby::OptionRow CMPCreateMatchMenu::kMPCreateMenuData[CMPCreateMatchMenu::kRowCount] = {
    {0, 3}, {4, 4}, {9, 2}, {12, 3}, {16, 0}, {17, 0}, {18, 0}, {19, 2}};
const char* const CMPCreateMatchMenu::kMPCreateMenuText[] = {
    "Match time", "5 min", "10 min", "15 min", "Extra time rules", "No Ex. Time", "Golden", "Silver goal",
    "Ext.Time+Pen.", "Choose same team", "YES", "NO", "Team type", "Nation", "Legend", "ALL", "Ranking",
    "Disconnect <", "Network delay <", "Set room password", "NO", "YES"};

CMPCreateMatchMenu::CMPCreateMatchMenu(CMenuFactory* factory)
    : CMenu(factory), m_nOption{}, m_bWaiting(false), m_nFrame(0)
{
}

void CMPCreateMatchMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nItemCount = kRowCount;
    for (int& o : m_nOption)
        o = 0;
    m_bWaiting = false;
    m_nFrame = 0;
}

bool CMPCreateMatchMenu::MayEdit() { return !m_pMPManager || m_pMPManager->m_bIsParent; }

void CMPCreateMatchMenu::OnItemMoveLeft()
{
    if (m_nCursor >= 0 && m_nCursor < kRowCount)
        m_nOption[m_nCursor] = MPLobby::StepOption(kMPCreateMenuData[m_nCursor], m_nOption[m_nCursor], -1);
}

void CMPCreateMatchMenu::OnItemMoveRight()
{
    if (m_nCursor >= 0 && m_nCursor < kRowCount)
        m_nOption[m_nCursor] = MPLobby::StepOption(kMPCreateMenuData[m_nCursor], m_nOption[m_nCursor], 1);
}

void CMPCreateMatchMenu::GoNext() { m_bWaiting = true; }

void CMPCreateMatchMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kBackScreen);
}

void CMPCreateMatchMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPCreateMatchMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, "Create Match"); }

void CMPCreateMatchMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    // Counts drawn frames, not updates; it only drives the pulsing of the arrows.
    ++m_nFrame;
    if (m_bWaiting) {
        DrawWaiting(g, true);
        return;
    }
    CFont* f = Font(3);
    if (f)
        f->SetFontColor(0);
    const bool edit = MayEdit();
    for (int r = 0; r < kRowCount; ++r) {
        const int y = kRowY + kRowStep * r;
        const int mid = y + kRowStep / 2;
        if (r == m_nCursor && edit) {
            g->m_color = 0x60FFD040;
            // The bar starts at 34 and is 786 wide, which leaves the same margin of 34 on the
            // right of a width of 854.
            g->FillRect(kLabelX - 6, y + 2, 854 - 2 * (kLabelX - 6), kRowStep - 4);
            MPLobby::DrawArrows(g, kOptionX - 110, kOptionX + 110, mid, m_nFrame);
        }
        g->m_color = 0xFFFFFFFF;
        MPLobby::DrawText(g, f, kMPCreateMenuText[kMPCreateMenuData[r].label], kLabelX, mid, 2);
        const int option = MPLobby::OptionTextIndex(kMPCreateMenuData[r], m_nOption[r]);
        if (option >= 0)
            MPLobby::DrawText(g, f, kMPCreateMenuText[option], kOptionX, mid, 3);
    }
}
