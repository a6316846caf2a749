/*
 * Draws a popup that announces a call-up, new special skills or both, as the factory's flow value
 * says. OnEnter turns the hero's new-skill flags into a short list of indexes, and DrawItems
 * prints their names from that list. GoNext is the way out and clears the flags before it opens
 * the hub.
 */
#include "src/game/menus/hero/BaLGrowthPopupMenu.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/hero/BaLScreens.h"
#include "src/game/modes/career/BecomeLegend.h"

namespace {

enum : unsigned { kBorder = 0xFF533D85, kDim = 0xC0000000 };

}  // namespace

// Looked up by skill index and not computed, because the ids have a gap: index 2 is 221 but index
// 3 is 223.
const int CBaLGrowthPopupMenu::kSkillText[kSkillCount] = {219, 220, 221, 223, 224, 225, 226};

CBaLGrowthPopupMenu::CBaLGrowthPopupMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_pCareer(nullptr), m_skills(), m_nSkills(0)
{
    m_nItemCount = 1;
}

void CBaLGrowthPopupMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_nCursor = -1;
    m_nNextLabel = 0;
    m_bShowNext = true;
    m_bShowBack = false;
    m_pCareer = BaLScreens::Career();
    m_nSkills = 0;
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    if (m_pCareer && (flow == kFlowSkills || flow == kFlowBoth)) {
        const CBecomeLegendPlayer& hero = m_pCareer->GetHero();
        // Packs the set flags to the front: flags 1 and 4 give the entries 1, 4 and a count of 2.
        // At most seven can be set, which is the array's size.
        for (int k = 0; k < kSkillCount; ++k)
            if (hero.m_newSP[k])
                m_skills[m_nSkills++] = (unsigned char)k;
    }
}

void CBaLGrowthPopupMenu::GoNext()
{
    // Flags left set would list the same skills again at the next skill popup.
    if (m_pCareer)
        m_pCareer->GetHero().ClearNewSPArray();
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(BaLScreens::kHub);
}

void CBaLGrowthPopupMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CBaLGrowthPopupMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = kDim;
    g->FillRect(0, 44, 854, 390);
    g->m_color = 0xFFFFFFFF;
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 20, 200, 95);
    g->m_color = kBorder;
    g->DrawRect(200, 95, 455, 300);
    CFont* f = Font(3);
    if (!f)
        return;
    f->SetFontColor(5);
    f->DrawString(g, kHeader, 427, 115, 3);
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    // The text position runs on through both parts. With both shown, the skill heading lands at
    // 220 and the names start at 260, so a seventh name sits at 350, inside the frame's end at
    // 395.
    int y = 160;
    f->SetFontColor(0);
    if (flow == kFlowCallUp || flow == kFlowBoth) {
        char* text = const_cast<char*>(CompDraw::Text(kCallUp));
        f->InitPage(text, 240);
        f->DrawPage(g, text, 427, y, 3, 3);
        y += 60;
    }
    if (flow == kFlowSkills || flow == kFlowBoth) {
        char* text = const_cast<char*>(CompDraw::Text(kNewSkills));
        f->InitPage(text, 350);
        f->DrawPage(g, text, 427, y, 3, 3);
        y += 40;
        for (int i = 0; i < m_nSkills; ++i, y += 15)
            f->DrawString(g, kSkillText[m_skills[i]], 427, y, 3);
    }
}
