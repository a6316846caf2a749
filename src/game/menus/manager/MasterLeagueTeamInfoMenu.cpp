/*
 * Shows one club of a competition at a time, with its table line above and its players below. The
 * flow stored in the menu factory picks the ruler, whose sorted table is copied on entry, starting
 * at the user's own club. Moves left and right change m_nPosition, and UpdatePlayerInfo then
 * brings the club, players, first row and formation into step with it. Moves up and down only
 * scroll the players.
 */
#include "src/game/menus/manager/MasterLeagueTeamInfoMenu.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Touchpad.h"

using namespace ManagerScreens;

namespace {
const int kTitle = 1546, kStep = 14, kTextDecimal = 1861;
const int kDragLeft = 105, kDragRight = 824, kDragTop = 213, kDragBottom = 450;
const int kRowsX = 110, kRowsY = 250, kRowStep = 36;
const int kLineText[8] = {94, 1999, 88, 89, 90, 91, 92, 93};
}  // namespace

CMasterLeagueTeamInfoMenu::CMasterLeagueTeamInfoMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_pRuler(nullptr), m_formation{}, m_nPosition(0), m_nClub(0xFFFF), m_nFirstRow(0)
{
    m_bShowBack = true;
}

void CMasterLeagueTeamInfoMenu::OnEnter()
{
    CMenu::OnEnter();
    // Every sub-list entry for other clubs leads to this same screen, so the flow alone decides
    // which competition is shown. Without a ruler the table stays empty.
    m_pRuler = FlowRuler(m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0);
    m_table.clear();
    m_nItemCount = 0;
    m_nPosition = 0;
    if (m_pRuler) {
        m_nItemCount = m_pRuler->GetTeamCount();
        const int rank = m_pRuler->GetTeamRanking(m_pRuler->GetMyTeamId());
        // A negative rank means the user's club was not found in the ranking; the screen then
        // starts with the first club.
        m_nPosition = rank < 0 ? 0 : rank;
        m_table = m_pRuler->GetTeamSorted();
    }
    UpdatePlayerInfo();
    m_drag.Reset();
}

// Must run after each change of m_nPosition or m_table, since the club, its players and its
// formation are all derived from them. With an empty table the club becomes 0xFFFF and the player
// list stays empty.
void CMasterLeagueTeamInfoMenu::UpdatePlayerInfo()
{
    // A position past the table (a table shorter than its count) shows the
    // first club.
    if (m_nPosition < 0 || m_nPosition >= (int)m_table.size())
        m_nPosition = 0;
    m_nClub = m_table.empty() ? 0xFFFF : m_table[m_nPosition].teamId;
    m_players.clear();
    if (m_pRuler && !m_table.empty())
        m_players = m_pRuler->GetTeamPlayerInfo(m_nClub);
    m_nFirstRow = 0;
    ClubFormationFlags(m_pGame, m_nClub, m_formation);
}

void CMasterLeagueTeamInfoMenu::OnItemMoveRight()
{
    const int n = (int)m_table.size();
    // Stops here because the remainder below would divide by zero for an empty table.
    if (n == 0)
        return;
    m_nPosition = (m_nPosition + 1) % n;
    UpdatePlayerInfo();
}

void CMasterLeagueTeamInfoMenu::OnItemMoveLeft()
{
    const int n = (int)m_table.size();
    if (n == 0)
        return;
    // Adding n before subtracting keeps the sum from going negative: in a table of 20, position 0
    // gives 19 % 20 = 19, the last club.
    m_nPosition = (m_nPosition + n - 1) % n;
    UpdatePlayerInfo();
}

void CMasterLeagueTeamInfoMenu::OnItemMoveUp()
{
    // The first row may go up to the list size less the visible rows, so the last page is always
    // full. A shorter list does not scroll.
    if (m_nFirstRow + 1 <= (int)m_players.size() - kVisibleRows)
        ++m_nFirstRow;
}

void CMasterLeagueTeamInfoMenu::OnItemMoveDown()
{
    if (m_nFirstRow > 0)
        --m_nFirstRow;
}

void CMasterLeagueTeamInfoMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    int x = 0;
    const int dir = m_drag.Update(m_pGame ? m_pGame->GetTouchpad() : nullptr, kDragLeft, kDragTop, kDragRight,
                                  kDragBottom, kStep, &x);
    if (dir == 0)
        return;
    if (dir < 0)
        OnItemMoveUp();
    else
        OnItemMoveDown();
    // Played for each drag step here, since the two move methods make no sound of their own.
    CompDraw::Sound(m_pGame, kSoundBrowse);
}

void CMasterLeagueTeamInfoMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kHub, 0);
}

void CMasterLeagueTeamInfoMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    g->m_color = 0x80000000;
    g->FillRect(100, 60, 720, 370);
    g->m_color = 0xFFFFFFFF;
}

void CMasterLeagueTeamInfoMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CMasterLeagueTeamInfoMenu::DrawBestPlayerLine(int row, CGraphics* g, int x, int y, PlayerGoalAssist& p)
{
    // This screen has no hero, so -1 is passed for his positions.
    DrawClubPlayerRow(m_pGame, m_pMenuFactory, Font(2), g, row, x, y, p, m_nClub, m_formation, -1, true, true, true);
}

void CMasterLeagueTeamInfoMenu::DrawItems(CGraphics* g)
{
    CFont* f = Font(2);
    if (!g || !f)
        return;
    char buf[64];
    f->SetFontColor(0);
    g->m_color = 0xFFFFFFFF;
    if (m_pMenuFactory && ValidTeam(m_nClub))
        m_pMenuFactory->DrawFlag(g, m_nClub, 120, 75);
    std::snprintf(buf, sizeof buf, "%s", CDataBase::GetTeamName(m_nClub));
    f->DrawString(g, buf, 200, 90, 4);
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 8, 60, 80);
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 9, 770, 80);
    // The club's table line.
    // Ten columns: position, win ratio, the six results and goal columns,
    // then the yellow and red cards under their card icons.
    for (int i = 0; i < 8; ++i)
        f->DrawString(g, kLineText[i], LineColumnX(i), 140, 1);
    for (int i = 0; i < 2; ++i) {
        g->m_color = i == 0 ? 0xFFFFFF00 : 0xFFFF0000;
        // Starting 7 left of the column centres the 14 wide card on it.
        g->FillRect(LineColumnX(8 + i) - 7, 130, 14, 20);
    }
    g->m_color = 0xFFFFFFFF;
    // Fails for an empty table, where the position is 0 and there is no line to read.
    if (m_nPosition < (int)m_table.size()) {
        const TeamSortItem& t = m_table[m_nPosition];
        const int played = t.wins + t.draws + t.losses;
        // The win ratio is held in hundredths of a percent, cut off and not rounded. 7 wins in 12
        // matches give 5833, which the code below splits into 58 and 33. A club that has not
        // played gets 0, which avoids dividing by zero.
        const int ratio = played > 0 ? (int)(t.wins * 10000.0 / played) : 0;
        const int lang = Language(m_pGame);
        char rate[32];
        // For languages above 4 other than 14, the global formatter builds the text and
        // FormatBuffer draws it. The others build it in rate, where a ratio of 0 is written as a
        // plain 0% and the decimal sign is a fixed point for 14 and a text entry for the rest.
        if (lang > 4 && lang != 14) {
            if (CGlobal* global = GetGlobal()) {
                global->FormatMultiLanguageStr("%d.%02d%c", ratio / 100, ratio % 100, '%');
                CompDraw::FormatBuffer(m_pGame, f, g, LineColumnX(1), 170, 1);
            }
        } else {
            if (played == 0 || ratio == 0)
                std::snprintf(rate, sizeof rate, "0%%");
            else if (lang == 14)
                std::snprintf(rate, sizeof rate, "%d.%02d%%", ratio / 100, ratio % 100);
            else
                std::snprintf(rate, sizeof rate, "%d%s%02d%%", ratio / 100, CompDraw::Text(kTextDecimal), ratio % 100);
            f->DrawString(g, rate, LineColumnX(1), 170, 1);
        }
        // Nine values fill ten columns, because column 1 holds the ratio drawn above. The position
        // goes to column 0 and each later value one column past its index, so the red cards at
        // index 8 land in column 9. The goal difference is taken in int so that it can be
        // negative.
        const int values[9] = {m_nPosition + 1, t.wins, t.draws, t.losses, t.goalsFor, t.goalsAgainst,
                               (int)t.goalsFor - (int)t.goalsAgainst, t.yellowCards, t.redCards};
        DrawNumber(f, g, values[0], LineColumnX(0), 170, 1);
        for (int i = 1; i < 9; ++i)
            DrawNumber(f, g, values[i], LineColumnX(i + 1), 170, 1);
    }
    for (int i = 0; i < kVisibleRows; ++i) {
        const int row = m_nFirstRow + i;
        if (row < (int)m_players.size())
            DrawBestPlayerLine(row, g, kRowsX, kRowsY + kRowStep * i, m_players[row]);
    }
}
