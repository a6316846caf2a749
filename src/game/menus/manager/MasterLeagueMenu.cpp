/*
 * Runs the hub of the manager career: seven buttons beside an area of scrolling information
 * panels. OnEnter reloads everything shown from the career and autosaves, DoGoNext turns the
 * cursor into a screen change or a sub-list, and AdvanceSeason moves the calendar and picks the
 * screen that follows. The panels share m_nScroll: DoDrawItems lowers it once per draw, and a
 * panel sets it back when its rows have run out. A panel with nothing to show calls SkipPanel
 * instead, so drawing also changes state.
 */
#include "src/game/menus/manager/MasterLeagueMenu.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/MenuLists.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/menus/manager/MasterLeagueMiniMenus.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/MasterLeague.h"

using namespace ManagerScreens;

namespace {

const int kTextHeading = 2064, kTextPosition = 1566, kTextWeek = 1456, kTextTitle = 1925, kTextTable = 97,
          kTextFixtures = 2062, kTextScorers = 230, kTextAssists = 231;
const int kBudgetFrame = 50;
const int kPanelX = 350, kPanelCentre = 578;

}  // namespace

// The order is the order of the buttons, and the cases in DoGoNext use the same indices, so the
// two have to change together.
const int CMasterLeagueMenu::kMasterLeagueMenuTextID[kItems] = {2098, 1410, 1631, 78, 1632, 118, 1592};

CMasterLeagueMenu::CMasterLeagueMenu(CMenuFactory* factory)
    : CComposeMainMenu(factory), m_pCareer(nullptr), m_nSavedFlow(13), m_nRanking(0), m_szSeason{}, m_nWeek(0)
{
    m_bShowBack = true;
    m_bShowNext = false;
    m_nCursor = -1;
}

// Weeks count from 0 and both ends are included: week 8 is open and week 9 is closed. The screen
// shows week + 1, so these appear as 9 and 10.
bool CMasterLeagueMenu::IsTransferWeek(int week)
{
    return (week >= 0 && week <= 8) || (week >= 25 && week <= 29) || (week >= 45 && week <= 47);
}

void CMasterLeagueMenu::OnEnter()
{
    CComposeMainMenu::OnEnter();
    // Set again after the base class has entered, so that these values are the ones that stay.
    m_bShowNext = false;
    m_nCursor = -1;
    m_nItemCount = kItems;
    for (int i = 0; i < kItems; ++i)
        m_nItemTextId[i] = kMasterLeagueMenuTextID[i];
    m_pCareer = MasterLeague();
    m_nWeek = m_pCareer ? (int8_t)m_pCareer->GetCurDate().week : 0;
    // With a sub-list open the highlight is left as it is. Otherwise a closed week marks the
    // transfer button, and DoGoNext reads that same mark to decide whether the button works.
    // Without a career the week is 0, which counts as open.
    if (!m_pSubMenu) {
        const bool open = IsTransferWeek(m_nWeek);
        m_nHighlightTextId = open ? kNoGreyText : kTransferText;
        m_nSilentItem = open ? kNoGreyItem : kTransferItem;
    }
    // In C++ the remainder of a negative number is negative. Adding the count before the second
    // remainder brings it into range: with a count of 4, -1 becomes 3.
    m_nPanel = ((m_nPanel % kPanelCount) + kPanelCount) % kPanelCount;
    m_nScroll = kScrollStart;
    // Emptied first, so that without a career both lists stay empty and their panels are skipped.
    m_scorers.clear();
    m_assists.clear();
    if (m_pCareer) {
        m_pCareer->GetPlayerSorted(m_scorers, CCalendar::MATCH_LEAGUE, SORT_GOALS);
        m_pCareer->GetPlayerSorted(m_assists, CCalendar::MATCH_LEAGUE, SORT_ASSISTS);
    }
    SeasonText(m_szSeason, sizeof m_szSeason, m_pCareer ? m_pCareer->GetSeasonIndex() : 0, Language(m_pGame), false);
    m_nRanking = m_pCareer ? m_pCareer->GetRankingRound(m_pCareer->GetMyTeamId()) : 0;
    // Each entry to the hub saves, provided that both a tournament and a career exist.
    if (CTournament* t = CTournament::GetTournament())
        if (m_pCareer)
            t->AutoSaveTournament();
    GetNextMatch();
    // Puts back the flow value that GoBack replaced before it opened the confirm screen. The test
    // looks only at the previous screen, so it also applies after a save or a notice; m_nSavedFlow
    // then holds what GoBack last stored, or 13 if it has not run.
    if (m_pMenuFactory && m_pMenuFactory->GetPreviousMenuId() == kConfirm)
        m_pMenuFactory->m_nFlow = m_nSavedFlow;
}

// Leaving moves on to the next panel, so the next visit opens with another one.
void CMasterLeagueMenu::OnExit() { m_nPanel = (m_nPanel + 1) % kPanelCount; }

void CMasterLeagueMenu::Update()
{
    // The touch list's items are the buttons shown now: the hub's own, or a
    // sub-list's and its closing button.
    m_nItemCount = m_pSubMenu ? m_pSubMenu->GetMenuItemCount() + 1 : kItems;
    // Comes after the count above, so the base class works with the number of buttons on screen
    // now and not that of the previous frame.
    CComposeMainMenu::Update();
}

void CMasterLeagueMenu::OnItemMoveLeft()
{
    if (DeveloperDoorOpen() && m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kDeveloper, 0);
}

void CMasterLeagueMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    // The old flow has to be kept before the next line overwrites it; OnEnter restores it after
    // the confirm screen.
    m_nSavedFlow = m_pMenuFactory->m_nFlow;
    m_pMenuFactory->m_nFlow = 13;
    m_pMenuFactory->ChangeMenu(kConfirm, 0);
}

// Sub-lists are created here and handed to SetSubMenu; this method keeps no pointer to them. The
// flow value is set before ChangeMenu wherever the confirm screen needs one.
void CMasterLeagueMenu::DoGoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    switch (m_nCursor) {
    case 0: AdvanceSeason(); break;
    case 1: f->ChangeMenu(kCalendar, 0); break;
    case 2: SetSubMenu(new CMLMyInfoMiniMenu(this, f)); break;
    case 3: SetSubMenu(new CMLLeagueInfoMiniMenu(this, f)); break;
    case 4:
        // In a closed week the press has no effect apart from resetting the cursor.
        if (m_nHighlightTextId == kNoGreyText)
            SetSubMenu(new CMLTransferMiniMenu(this, f));
        break;
    case 5: f->ChangeMenu(kSettings, 0); break;
    case 6:
        f->m_nFlow = kFlowSave;
        f->ChangeMenu(kConfirm, 0);
        break;
    default: break;
    }
    // Clears the choice so the same press is not acted on again. It runs after ChangeMenu as well,
    // so this menu has to outlive that call.
    m_nCursor = -1;
}

// Moves the career on by one match day and opens the screen that fits it. The order of the tests
// matters: transfer results, end of the calendar, a day without a match, a day on which only
// others play, and last the user's own match. GoToNextMatchDay changes the career and runs once
// per press, on one of two paths.
void CMasterLeagueMenu::AdvanceSeason()
{
    CMenuFactory* f = m_pMenuFactory;
    // Falls back to a fresh lookup when OnEnter found no career.
    CMasterLeague* c = m_pCareer ? m_pCareer : MasterLeague();
    if (!f || !c)
        return;
    // Pending bids are settled by the move to the next day; their results
    // come first.
    if (!c->GetTodoTransfers().empty()) {
        c->GoToNextMatchDay();
        f->ChangeMenu(kTransferResults, 0);
        return;
    }
    if (!c->GoToNextMatchDay()) {
        // No further match day could be reached. The results screen is opened if there are result
        // entries to show, else the summary directly.
        f->ChangeMenu(c->GetResultInfos().empty() ? kSeasonSummary : kSeasonResults, 0);
        return;
    }
    if (!c->HasMatch()) {
        f->m_nFlow = kFlowNotice;
        f->ChangeMenu(kConfirm, 0);
        return;
    }
    if (!c->HasMyMatch()) {
        // The other clubs' round; a competition whose rounds are all played
        // has none left.
        IMatchRuler* today = c->GetCurTypeRuler();
        // The round moves on only while the current one is below the total: with a total of 38,
        // round 37 advances and round 38 does not.
        if (today && today->GetCurRound() < today->GetTotalRound())
            c->GotoNextRound();
        f->m_nFlow = kFlowNotice;
        f->ChangeMenu(kConfirm, 0);
        return;
    }
    // Only a day with the user's own match gets this far; the match data is prepared before the
    // kit screen opens.
    InitNewMatchInfo();
    f->ChangeMenu(kKits, 0);
}

// --- Drawing --------------------------------------------------------------------------

void CMasterLeagueMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    g->m_color = 0x80000000;
    g->FillRect(340, 60, 476, 360);
    g->m_color = 0xFF533D85;
    g->DrawRect(330, 55, 494, 370);
    // One pixel high: the line that parts the heading from the panel area below it.
    g->FillRect(345, 215, 464, 1);
    g->m_color = 0xFFFFFFFF;
}

void CMasterLeagueMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTextTitle); }

void CMasterLeagueMenu::DoDrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int lang = Language(m_pGame);
    if (CFont* f = Font(4)) {
        f->SetFontColor(0);
        f->DrawString(g, kTextHeading, 348, 62, 4);
    }
    if (CFont* f = Font(2)) {
        f->SetFontColor(0);
        if (lang == 3 || lang == 4) {
            char buf[96];
            // Languages 3 and 4 put a degree sign after the number, as in "5°". It is written as
            // the single byte 0xB0, so the font has to read the text byte by byte in that
            // encoding.
            std::snprintf(buf, sizeof buf, "%s %d\xB0", CompDraw::Text(kTextPosition), m_nRanking);
            f->DrawString(g, buf, 348, 92, 4);
        } else {
            DrawTextNumber(m_pGame, f, g, kTextPosition, m_nRanking, 348, 92, 4);
        }
        g->m_color = 0xFFFFFFFF;
        CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, kBudgetFrame, 560, 88);
        DrawNumber(f, g, m_pCareer ? m_pCareer->GetBudget() : 0, 600, 92, 4);
        f->DrawString(g, m_szSeason, 700, 62, 4);
        // The stored week counts from 0, so week 0 is shown as 1.
        DrawTextNumber(m_pGame, f, g, kTextWeek, m_nWeek + 1, 700, 92, 4);
    }
    DrawInfoZone(g);
    DrawNextMatch(g);
    // One pixel per draw, after everything has been drawn at the old offset; the speed follows the
    // frame rate.
    --m_nScroll;
}

// Changes only the index. The caller returns without drawing, so the next panel can appear on a
// later draw at the earliest.
void CMasterLeagueMenu::SkipPanel() { m_nPanel = (m_nPanel + 1) % kPanelCount; }

void CMasterLeagueMenu::DrawScoreInfo(CGraphics* g)
{
    CFont* f = Font(2);
    if (!m_pCareer || !f) {
        SkipPanel();
        return;
    }
    const int s = m_nScroll;
    f->SetFontColor(0);
    f->DrawString(g, kTextTable, kPanelCentre, s + 180, 1);
    const std::vector<TeamSortItem>& table = m_pCareer->GetTeamSorted(CCalendar::MATCH_LEAGUE);
    int rows = m_pCareer->GetTeamCount(CCalendar::MATCH_LEAGUE);
    // The team count and the sorted table come from separate calls; taking the smaller number
    // keeps the index inside the table.
    if (rows > (int)table.size())
        rows = (int)table.size();
    for (int i = 0; i < rows; ++i) {
        const int y = s + 230 + kRowStep * i;
        const uint16_t team = table[i].teamId;
        DrawNumber(f, g, i + 1, kPanelX + 20, y, 4);
        if (m_pMenuFactory && ValidTeam(team))
            m_pMenuFactory->DrawFlag(g, team, kPanelX + 60, y - 12);
        char name[64];
        std::snprintf(name, sizeof name, "%s", CDataBase::GetTeamAbbrName(team));
        f->DrawString(g, name, kPanelX + 130, y, 4);
        DrawNumber(f, g, table[i].points, kPanelX + 400, y, 8);
    }
    // Restarts the scroll once the table has run out. At that moment the last row stands at y 258
    // - 2 * kRowStep, whatever the number of rows.
    if (s + kRowStep * (rows + 1) <= 28)
        m_nScroll = kScrollStart;
}

void CMasterLeagueMenu::DrawNextMatchInfo(CGraphics* g)
{
    CFont* f = Font(2);
    if (!m_pCareer || !f) {
        SkipPanel();
        return;
    }
    const int s = m_nScroll;
    f->SetFontColor(0);
    f->DrawString(g, kTextFixtures, kPanelCentre, s + 180, 1);
    const std::vector<MatchResult>& round = m_pCareer->GetCurRoundMatchResults(CCalendar::MATCH_LEAGUE);
    const int rows = (int)round.size();
    for (int i = 0; i < rows; ++i) {
        const int y = s + 230 + kRowStep * i;
        const MatchResult& m = round[i];
        char name[64];
        if (m_pMenuFactory) {
            // Ids outside the known teams get no flag, but their name is still looked up and
            // drawn.
            if (ValidTeam(m.m_nTeamID[0]))
                m_pMenuFactory->DrawFlag(g, m.m_nTeamID[0], kPanelX + 15, y - 12);
            if (ValidTeam(m.m_nTeamID[1]))
                m_pMenuFactory->DrawFlag(g, m.m_nTeamID[1], kPanelX + 370, y - 12);
        }
        std::snprintf(name, sizeof name, "%s", CDataBase::GetTeamAbbrName(m.m_nTeamID[0]));
        f->DrawString(g, name, kPanelX + 90, y, 4);
        f->DrawString(g, const_cast<char*>("-"), kPanelCentre, y, 1);
        std::snprintf(name, sizeof name, "%s", CDataBase::GetTeamAbbrName(m.m_nTeamID[1]));
        f->DrawString(g, name, kPanelX + 360, y, 8);
    }
    const int end = s + kRowStep * rows + 276;
    // The offset falls one pixel at a time, so the range is entered from above, at 274. The last
    // row is then at y 228 - kRowStep.
    if (end >= 0 && end <= 274)
        m_nScroll = kScrollStart;
}

void CMasterLeagueMenu::DrawStrikersInfo(CGraphics* g) { DrawPlayerPanel(g, m_scorers, kTextScorers); }

void CMasterLeagueMenu::DrawAssistsInfo(CGraphics* g) { DrawPlayerPanel(g, m_assists, kTextAssists); }

// Draws both the scorers and the assists. It relies on the list being sorted with the highest
// value first: a first value of 0 means there is nothing to show, and the loop stops at the first
// 0 or at kMaxPlayerRows.
void CMasterLeagueMenu::DrawPlayerPanel(CGraphics* g, const std::vector<_OnePlayerScore>& list, int titleText)
{
    CFont* f = Font(2);
    if (!f || list.empty() || list[0].value == 0) {
        SkipPanel();
        return;
    }
    const int s = m_nScroll;
    f->SetFontColor(0);
    f->DrawString(g, titleText, kPanelCentre, s + 180, 1);
    CTournament* t = CTournament::GetTournament();
    int rows = 0;
    for (size_t i = 0; i < list.size() && rows < kMaxPlayerRows && list[i].value != 0; ++i, ++rows) {
        const int y = s + 230 + kRowStep * rows;
        const uint16_t id = list[i].playerId;
        // The tournament's answer comes first, since it knows the player's current club. 0xFFFF
        // means it has none, or that no tournament exists, and the team then comes from the
        // player's database record.
        int team = t ? t->GetPlayerCurTeamID(id) : 0xFFFF;
        if (team == 0xFFFF) {
            _PlayerDataBase record;
            CDataBase::LoadPlayerDataBase(id, &record, -2);
            team = record.TeamID();
        }
        DrawNumber(f, g, rows + 1, kPanelX + 15, y, 4);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s", CDataBase::GetPlayerName(id));
        f->DrawString(g, buf, kPanelX + 55, y, 4);
        std::snprintf(buf, sizeof buf, "%s", CDataBase::GetTeamAbbrName((unsigned short)team));
        f->DrawString(g, buf, kPanelX + 300, y, 4);
        DrawNumber(f, g, list[i].value, kPanelX + 420, y, 8);
    }
    // Both callers pass one of these two titles, so 34 applies to them and the scroll restarts six
    // draws sooner than it would with 28.
    const int limit = titleText == kTextScorers || titleText == kTextAssists ? 34 : 28;
    if (s + kRowStep * (rows + 1) <= limit)
        m_nScroll = kScrollStart;
}
