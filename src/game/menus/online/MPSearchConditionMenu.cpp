#include "src/game/menus/online/MPSearchConditionMenu.h"

#include "src/game/menus/online/MPLobbyCommon.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"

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

void CMPSearchConditionMenu::OnItemMoveLeft()
{
    if (m_nCursor >= 0 && m_nCursor < kRowCount)
        m_nOption[m_nCursor] = MPLobby::StepOption(kRows[m_nCursor], m_nOption[m_nCursor], -1);
}

void CMPSearchConditionMenu::OnItemMoveRight()
{
    if (m_nCursor >= 0 && m_nCursor < kRowCount)
        m_nOption[m_nCursor] = MPLobby::StepOption(kRows[m_nCursor], m_nOption[m_nCursor], 1);
}

// Next does nothing here.
void CMPSearchConditionMenu::GoNext() {}

// Back does nothing here.
void CMPSearchConditionMenu::GoBack() {}

void CMPSearchConditionMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPSearchConditionMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMPSearchConditionMenu::DrawItems(CGraphics* g)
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
