#include "src/game/menus/online/MPNewCreateMatchMenu.h"

#include "src/game/menus/online/MPLobbyCommon.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"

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

void CMPNewCreateMatchMenu::OnItemMoveLeft()
{
    if (m_nCursor >= 0 && m_nCursor < kRowCount)
        m_nOption[m_nCursor] = MPLobby::StepOption(kRows[m_nCursor], m_nOption[m_nCursor], -1);
}

void CMPNewCreateMatchMenu::OnItemMoveRight()
{
    if (m_nCursor >= 0 && m_nCursor < kRowCount)
        m_nOption[m_nCursor] = MPLobby::StepOption(kRows[m_nCursor], m_nOption[m_nCursor], 1);
}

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
    if (!g)
        return;
    CFont* f = Font(3);
    if (f)
        f->SetFontColor(0);
    MPLobby::DrawText(g, f, kHeadText, kHeadX, kHeadY, 0);
    for (int r = 0; r < kRowCount; ++r) {
        const int y = kRowY + kRowStep * r;
        if (r == m_nCursor) {
            g->m_color = 0x60FFD040;
            g->FillRect(kLabelX - 4, y - 1, 400, kRowStep);
            g->m_color = 0xFFFFFFFF;
        }
        MPLobby::DrawText(g, f, kRowTexts[kRows[r].label], kLabelX, y, 0);
        const int option = MPLobby::OptionTextIndex(kRows[r], m_nOption[r]);
        if (option >= 0)
            MPLobby::DrawText(g, f, kRowTexts[option], kOptionX, y, 1);
    }
}
