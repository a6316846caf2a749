/*
 * Shows one page of rules text in a dark box between the settings screen and the choice of the
 * club. The only state is the text's vertical offset, which is set again on each entry.
 */
#include "src/game/menus/manager/MasterLeagueRulesMenu.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/manager/ManagerCommon.h"

namespace {
const int kTitle = 1608, kRulesText = 2057, kPageWidth = 515;
}

CMasterLeagueRulesMenu::CMasterLeagueRulesMenu(CMenuFactory* factory) : CMenu(factory), m_nTextOffset(-15) {}

void CMasterLeagueRulesMenu::OnEnter()
{
    CMenu::OnEnter();
    m_bShowNext = true;
    m_bShowBack = true;
    m_nCursor = -1;
    m_nTextOffset = -15;
}

void CMasterLeagueRulesMenu::GoNext()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(ManagerScreens::kTeamPicker, 0);
}

void CMasterLeagueRulesMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(ManagerScreens::kSettings, 0);
}

void CMasterLeagueRulesMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    g->m_color = 0x80000000;
    // The box runs from x = 150 to 704. The text starts at 170 and is 515 wide, so it ends by 685
    // and stays inside.
    g->FillRect(150, 70, 554, 340);
    g->m_color = 0xFFFFFFFF;
}

void CMasterLeagueRulesMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CMasterLeagueRulesMenu::DrawItems(CGraphics* g)
{
    CFont* f = Font(2);
    if (!g || !f)
        return;
    f->SetFontColor(0);
    const char* text = CompDraw::Text(kRulesText);
    // The page width is given here and not to DrawPage, so this call has to come first.
    f->InitPage(text, kPageWidth);
    f->DrawPage(g, const_cast<char*>(text), 170, 100 + m_nTextOffset, 20, 0);
}
