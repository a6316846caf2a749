/*
 * Shows the hero's figures for one season, for either his club or his national team. OnEnter
 * copies the matching records and starts at the career's current year slot; the left and right
 * handlers then move the season index. TakeTeam must follow each such move, since the team id is
 * stored apart from the record. Drawing gets its record through Shown, which bounds the index.
 */
#include "src/game/menus/hero/BaLIndividualStatisticMenu.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/hero/BaLScreens.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/career/BecomeLegend.h"

namespace {

enum : unsigned { kBorder = 0xFF533D85 };
// The five columns: goals, assists, rating, yellow and red cards, under the
// icons of the pause sheet.
const int kIcons[5] = {201, 202, 206, 56, 55};

}  // namespace

CBaLIndividualStatisticMenu::CBaLIndividualStatisticMenu(CMenuFactory* factory)
    : CMenu(factory), m_nSeason(0), m_nRecordCount(0), m_nTeamId(-1), m_bNational(false)
{
}

const BaLHeroStatistic* CBaLIndividualStatisticMenu::Shown() const
{
    if (m_records.empty())
        return nullptr;
    const int last = (int)m_records.size() - 1;
    // Clamps into the list: with three records, index 5 shows record 2 and a negative index shows
    // record 0.
    const int s = m_nSeason < 0 ? 0 : m_nSeason > last ? last : m_nSeason;
    return &m_records[(size_t)s];
}

void CBaLIndividualStatisticMenu::TakeTeam()
{
    const BaLHeroStatistic* r = Shown();
    // With no record the id becomes -1, and DrawItems tests it with ValidTeam before it draws a
    // flag or name.
    m_nTeamId = r ? (m_bNational ? r->nationalTeam : r->clubTeam) : -1;
}

void CBaLIndividualStatisticMenu::OnEnter()
{
    CMenu::OnEnter();
    m_records.clear();
    m_nSeason = 0;
    // The flow is read once here; values other than kFlowNational select the club records.
    m_bNational = m_pMenuFactory && m_pMenuFactory->m_nFlow == kFlowNational;
    if (CBecomeLegend* career = BaLScreens::Career()) {
        m_nSeason = career->GetCurYearSlot();
        m_records = m_bNational ? career->GetAllHeroRecrodsNational() : career->GetAllHeroRecrodsClub();
    }
    m_nRecordCount = (int)m_records.size();
    TakeTeam();
    // Arrows make sense from two records up, and DrawItems looks at this same value before drawing
    // them.
    m_nTouchVariant = m_nRecordCount >= 2 ? kLayoutArrows : kLayoutSingle;
    m_bShowNext = false;
    m_bShowBack = true;
}

void CBaLIndividualStatisticMenu::OnItemMoveLeft()
{
    if (m_nSeason > 0)
        --m_nSeason;
    TakeTeam();
}

void CBaLIndividualStatisticMenu::OnItemMoveRight()
{
    // Stops at the last record without wrapping. With no records the limit is -1, so the index
    // stays where it is.
    if (m_nSeason < m_nRecordCount - 1)
        ++m_nSeason;
    TakeTeam();
}

void CBaLIndividualStatisticMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kHub);
}

void CBaLIndividualStatisticMenu::DrawTitle(CGraphics* g)
{
    CMenu::DrawTitle(g, kTitle);
    if (CFont* f = Font(5)) {
        f->SetFontColor(5);
        f->DrawString(g, kTitleTail, 835, 8, 24);
    }
}

void CBaLIndividualStatisticMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    CFont* f = Font(3);
    g->m_color = kBorder;
    g->DrawRect(150, 60, 554, 360);
    char season[32];
    ManagerScreens::SeasonText(season, sizeof season, m_nSeason, lang, true);
    if (f) {
        f->SetFontColor(0);
        f->DrawString(g, season, 427, 80, 1 | 2);
    }
    if (ManagerScreens::ValidTeam(m_nTeamId) && m_pMenuFactory) {
        // The flag at 80 %.
        if (g_pGL) {
            g_pGL->glPushMatrix();
            // Values are 16.16 fixed point, so 52429 / 65536 is 0.8. The move comes before the
            // scaling and the flag is then drawn at 0, 0; drawn at 200, 100 under the scale it
            // would land at 160, 80. The push and pop keep the scale from affecting later drawing.
            g_pGL->glTranslatex(200 * 65536, 100 * 65536, 0);
            g_pGL->glScalex(52429, 52429, 65536);
        }
        // Without a GL context there is no transform, so the flag gets its real position and keeps
        // its full size.
        m_pMenuFactory->DrawFlag(g, m_nTeamId, g_pGL ? 0 : 200, g_pGL ? 0 : 100);
        if (g_pGL)
            g_pGL->glPopMatrix();
        if (f)
            f->DrawString(g, const_cast<char*>(CDataBase::GetTeamName((unsigned short)m_nTeamId)), 270, 120, 4 | 2);
    }
    const BaLHeroStatistic* r = Shown();
    // A missing record shows zeros, so the page keeps its layout. The order must match kIcons.
    const int values[5] = {r ? r->goals : 0, r ? r->assists : 0, r ? r->rating : 0, r ? r->yellowCards : 0,
                           r ? r->redCards : 0};
    for (int i = 0; i < 5; ++i) {
        // Column centres run 240, 334, 428, 522 and 616, with each icon starting 12 to the left of
        // its centre.
        const int cx = 240 + 94 * i;
        g->m_color = 0xFFFFFFFF;
        CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_PAUSE, g, kIcons[i], cx - 12, 170);
        if (!f)
            continue;
        f->SetFontColor(0);
        // Column 2 holds the rating, which has its own drawing routine; the others are plain
        // counts.
        if (i == 2)
            ManagerScreens::DrawRating(m_pGame, f, g, values[i], cx, 230, 1 | 2);
        else
            ManagerScreens::DrawNumber(f, g, values[i], cx, 230, 1 | 2);
    }
    if (!f)
        return;
    const int lines[2][2] = {{kAppearances, r ? r->appearances : 0}, {kManOfMatch, r ? r->manOfMatch : 0}};
    for (int i = 0; i < 2; ++i) {
        const int y = 300 + 44 * i;
        f->SetFontColor(5);
        f->DrawString(g, lines[i][0], 200, y, 4 | 2);
        f->SetFontColor(0);
        ManagerScreens::DrawNumber(f, g, lines[i][1], 650, y, 8 | 2);
        g->m_color = kBorder;
        g->DrawLine(190, y + 20, 664, y + 20);
    }
    if (m_nTouchVariant == kLayoutArrows) {
        g->m_color = 0xFFFFFFFF;
        // Each arrow has the same condition as its move handler, so it disappears at the end where
        // a move would do nothing.
        if (m_nSeason > 0)
            g->FillTriangle(170, 80, 186, 70, 186, 90);
        if (m_nSeason < m_nRecordCount - 1)
            g->FillTriangle(684, 80, 668, 70, 668, 90);
    }
}
