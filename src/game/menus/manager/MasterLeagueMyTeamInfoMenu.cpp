/*
 * Lists the players of the user's club for one season and lets the user step through the seasons
 * and scroll the rows. Entering the screen fixes the current season as the upper limit, and
 * LoadSeason then refills m_players from whichever career is running, the manager's or the
 * player's. Moves left and right change m_nSeason and load again, while moves up and down and
 * drags only shift m_nFirstRow. The drawing code reads that state and changes none of it.
 */
#include "src/game/menus/manager/MasterLeagueMyTeamInfoMenu.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/system/Touchpad.h"

using namespace ManagerScreens;

namespace {
const int kTitle = 2110, kStep = 14;
const int kDragLeft = 105, kDragRight = 879, kDragTop = 213, kDragBottom = 450, kBarX = 760;
const int kRowsX = 110, kRowsY = 230, kRowStep = 36;
const int kColumnText[5] = {1570, 114, 233, 234, 116};
}  // namespace

CMasterLeagueMyTeamInfoMenu::CMasterLeagueMyTeamInfoMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_formation{}, m_nClub(0xFFFF), m_nCurSeason(0), m_nSeason(0), m_nFirstRow(0), m_nFlow(0)
{
    m_bShowBack = true;
}

void CMasterLeagueMyTeamInfoMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nFirstRow = 0;
    m_nFlow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    IMatchRuler* r = CTournament::GetCurTournament();
    // 0xFFFF stands for no club and stays in place when no tournament is running.
    m_nClub = r ? r->GetMyTeamId() : 0xFFFF;
    CComposeMatchRuler* career = Career();
    m_nCurSeason = m_nSeason = career ? career->GetSeasonIndex() : 0;
    // LoadSeason may replace m_nClub with the club in the hero's record, so the national team is
    // set after it, and the formation is read last, once the club is final.
    LoadSeason();
    if (CBecomeLegend* bl = BecomeLegend())
        if (m_nFlow == kFlowHeroNational)
            m_nClub = bl->GetMyNationalTeamId();
    ClubFormationFlags(m_pGame, m_nClub, m_formation);
    m_nTouchVariant = m_nCurSeason > 0 ? 0 : 1;
    m_drag.Reset();
}

// Fills m_players for m_nSeason and goes back to the first row. The list is cleared first, so a
// season without a record, or no career at all, leaves it empty instead of showing the season
// before.
void CMasterLeagueMyTeamInfoMenu::LoadSeason()
{
    m_players.clear();
    if (CMasterLeague* ml = MasterLeague()) {
        m_players = ml->GetPlayerYearRecord(m_nSeason);
    } else if (CBecomeLegend* bl = BecomeLegend()) {
        const bool national = m_nFlow == kFlowHeroNational;
        std::vector<PlayerGoalAssist>* list =
            national ? bl->GetPlayerYearRecordNational(m_nSeason) : bl->GetPlayerYearRecordClub(m_nSeason);
        if (list)
            m_players = *list;
        // In the player career the club comes from the hero's record of the season shown, so the
        // flag and name can differ from one season to another. In the national flow m_nClub is
        // left alone.
        if (!national)
            if (BaLHeroStatistic* hero = bl->GetYearHeroRecrodsClub(m_nSeason))
                m_nClub = (uint16_t)(int32_t)hero->clubTeam;
    }
    m_nFirstRow = 0;
}

int CMasterLeagueMyTeamInfoMenu::ListLength() const
{
    // Searches from the end, so unused entries (0xFFFF) behind the last player are cut off while
    // one between two players still counts. With players at 0 and 2 and unused entries at 1 and 3,
    // the length is 3.
    for (int i = (int)m_players.size() - 1; i >= 0; --i)
        if (m_players[i].playerId != 0xFFFF)
            return i + 1;
    return 0;
}

int CMasterLeagueMyTeamInfoMenu::ThumbOffset() const
{
    // The span is the largest first row. With 16 entries it is 10, so first row 4 puts the thumb
    // at 125 * 4 / 10 = 50. A list that fits in six rows has no span, which also avoids a division
    // by zero.
    const int span = ListLength() - kVisibleRows;
    return span > 0 ? kBarTravel * m_nFirstRow / span : 0;
}

void CMasterLeagueMyTeamInfoMenu::OnItemMoveUp()
{
    // Moving up raises the first row, which brings later players into view. With 8 entries it
    // stops at first row 2, showing rows 2 to 7.
    if (m_nFirstRow + 1 > ListLength() - kVisibleRows)
        return;
    ++m_nFirstRow;
    CompDraw::Sound(m_pGame, kSoundBrowse);
}

void CMasterLeagueMyTeamInfoMenu::OnItemMoveDown()
{
    if (m_nFirstRow <= 0)
        return;
    --m_nFirstRow;
    CompDraw::Sound(m_pGame, kSoundBrowse);
}

void CMasterLeagueMyTeamInfoMenu::OnItemMoveLeft()
{
    if (m_nCurSeason == 0 || m_nSeason <= 0)
        return;
    --m_nSeason;
    LoadSeason();
}

void CMasterLeagueMyTeamInfoMenu::OnItemMoveRight()
{
    if (m_nCurSeason == 0 || m_nSeason >= m_nCurSeason)
        return;
    ++m_nSeason;
    LoadSeason();
}

void CMasterLeagueMyTeamInfoMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    int x = 0;
    const int dir = m_drag.Update(m_pGame ? m_pGame->GetTouchpad() : nullptr, kDragLeft, kDragTop, kDragRight,
                                  kDragBottom, kStep, &x);
    // Left of kBarX a negative step calls OnItemMoveUp; from x = 760 on, the same step calls
    // OnItemMoveDown. A step of 0 means there is nothing to scroll.
    if (dir == 0)
        return;
    // On the scroll bar the list follows the finger the other way.
    if ((dir < 0) != (x >= kBarX))
        OnItemMoveUp();
    else
        OnItemMoveDown();
}

void CMasterLeagueMyTeamInfoMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(CurType() == kTypeBecomeLegend ? kLegendHub : kHub, 0);
}

void CMasterLeagueMyTeamInfoMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    g->m_color = 0x80000000;
    g->FillRect(100, 60, 720, 370);
    g->m_color = 0xFFFFFFFF;
}

void CMasterLeagueMyTeamInfoMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CMasterLeagueMyTeamInfoMenu::DrawBestPlayerLine(int row, CGraphics* g, int x, int y, PlayerGoalAssist& p)
{
    // Past the starting eleven, the player career's hero shows the positions
    // chosen for him rather than a database record.
    CBecomeLegend* bl = BecomeLegend();
    // -1 tells the row drawing that there is no hero whose positions could replace a record.
    const int heroPositions = bl ? (int)bl->GetHero().m_nPositions : -1;
    DrawClubPlayerRow(m_pGame, m_pMenuFactory, Font(2), g, row, x, y, p, m_nClub, m_formation, heroPositions, false,
                      false, false);
}

void CMasterLeagueMyTeamInfoMenu::DrawItems(CGraphics* g)
{
    CFont* f = Font(2);
    if (!g || !f)
        return;
    char buf[64];
    f->SetFontColor(0);
    SeasonText(buf, sizeof buf, m_nSeason, Language(m_pGame), true);
    f->DrawString(g, buf, 427, 75, 1);
    g->m_color = 0xFFFFFFFF;
    // The frames on both sides of the season appear only if there is an earlier season to go to,
    // in line with the check in the left and right moves.
    if (m_nCurSeason > 0) {
        CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 8, 300, 65);
        CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 9, 530, 65);
    }
    if (m_pMenuFactory && ValidTeam(m_nClub))
        m_pMenuFactory->DrawFlag(g, m_nClub, 120, 110);
    std::snprintf(buf, sizeof buf, "%s", CDataBase::GetTeamName(m_nClub));
    f->DrawString(g, buf, 200, 125, 4);
    static const int kColumnX[5] = {kRowsX, kRowsX + 100, kRowsX + 330, kRowsX + 400, kRowsX + 480};
    for (int i = 0; i < 5; ++i)
        f->DrawString(g, kColumnText[i], kColumnX[i], kRowsY - 35, i < 2 ? 4 : 1);
    const int length = ListLength();
    for (int i = 0; i < kVisibleRows; ++i) {
        const int row = m_nFirstRow + i;
        if (row < length)
            DrawBestPlayerLine(row, g, kRowsX, kRowsY + kRowStep * i, m_players[row]);
    }
    g->m_color = 0xFF8787FB;
    // The track is 125 + 30 = 155 high and the thumb 30, so at the full offset of 125 the thumb
    // ends exactly at the foot of the track.
    g->FillRect(785, kRowsY - 10, 6, kBarTravel + 30);
    g->m_color = 0xFFFFFFFF;
    g->FillRect(781, kRowsY - 10 + ThumbOffset(), 14, 30);
}
