/*
 * Runs the hub of the hero's career: it shows his league place, season and week, rolls information
 * panels through a zone and leads to the other career screens. OnEnter takes the career from the
 * tournament store and gathers the sorted player lists the panels draw. Update lowers the shared
 * m_nScroll, and the table, fixture and player panels watch it while drawing, resetting it and
 * calling NextPanel once their rows have scrolled out. Choosing an item goes through DoGoNext,
 * where the first item calls Advance to move the calendar on and pick the next screen.
 */
#include "src/game/menus/hero/BecomeLegendMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/MyAchievement.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/competition/HubTapCode.h"
#include "src/game/menus/hero/BaLMiniMenus.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/career/Calendar.h"

// The order is tied to the switch in DoGoNext, where the item's index is the case number; move an
// entry here and its case must move too.
const int CBecomeLegendMenu::becomeLegendMenuItem[kItems] = {2098, 1410, 112, 1545, 78, 118, 1592};

namespace {

const int kTitle = 1622, kZoneHeader = 107, kPlaceLabel = 1566, kWeekLabel = 1456;
const int kTableTitle = 97, kFixturesTitle = 2062, kScorersTitle = 230, kAssistsTitle = 231, kRatedTitle = 232;
const int kDecimalText = 1861, kDashText = 1498;
const int kZoneX = 350, kZoneY = 230;
const uint16_t kNoTeam = 0xFFFF;

}  // namespace

CBecomeLegendMenu::CBecomeLegendMenu(CMenuFactory* factory)
    : CComposeMainMenu(factory), m_pCareer(nullptr), m_nLeaguePosition(0), m_nWeek(0), m_szSeason{}
{
}

bool CBecomeLegendMenu::IsNationalPlayer() const { return m_pCareer && m_pCareer->GetHero().m_bNationalPlayer != 0; }

// Season 0 gives 2010-2011, and language 2 writes it as 2010/2011.
void CBecomeLegendMenu::FormatSeason(char* out, size_t size, int season, int language)
{
    std::snprintf(out, size, language == 2 ? "%d/%d" : "%d-%d", 2010 + season, 2011 + season);
}

void CBecomeLegendMenu::OnEnter()
{
    CComposeMainMenu::OnEnter();
    m_nItemCount = kItems;
    for (int i = 0; i < kItems; ++i)
        m_nItemTextId[i] = becomeLegendMenuItem[i];
    CTournament* store = CTournament::GetTournament();
    m_pCareer = store ? store->GetBecomeLegend() : nullptr;
    m_nCursor = -1;
    m_bShowNext = false;
    m_bShowBack = true;
    // With no career loaded the hero counts as not a national player, so the text is set in that
    // case as well.
    m_nHighlightTextId = IsNationalPlayer() ? -1 : kNationalText;
    m_nScroll = kScrollStart;
    // The panel number carries over from the last visit and is only brought into range. The second
    // step is needed because % keeps the sign in C++: -1 would stay -1, but here it becomes the
    // last panel.
    m_nPanel = ((m_nPanel % kPanelCount) + kPanelCount) % kPanelCount;
    // Emptied before the career test, so a visit without a career can't show players from an
    // earlier one.
    m_scorers.clear();
    m_assisters.clear();
    m_rated.clear();
    if (!m_pCareer)
        return;
    m_nWeek = (uint8_t)m_pCareer->GetCurDate().week;
    m_pCareer->GetPlayerSorted(m_scorers, CCalendar::MATCH_LEAGUE, SORT_GOALS, kListMax);
    m_pCareer->GetPlayerSorted(m_assisters, CCalendar::MATCH_LEAGUE, SORT_ASSISTS, kListMax);
    m_pCareer->GetPlayerSorted(m_rated, CCalendar::MATCH_LEAGUE, SORT_SCORE, kListMax);
    FormatSeason(m_szSeason, sizeof m_szSeason, m_pCareer->GetSeasonIndex(), m_pGame ? m_pGame->GetLanguageIndex() : 0);
    m_nLeaguePosition = m_pCareer->GetRankingRound(m_pCareer->GetMyTeamId());
    // Every entry with a career autosaves, so coming back from any other screen does too.
    if (store)
        store->AutoSaveTournament();
    GetNextMatch();
}

// Moves on one panel, so the next visit opens with a different one.
void CBecomeLegendMenu::OnExit()
{
    CComposeMainMenu::OnExit();
    NextPanel();
}

void CBecomeLegendMenu::NextPanel() { m_nPanel = (m_nPanel + 1) % kPanelCount; }

void CBecomeLegendMenu::Update()
{
    CComposeMainMenu::Update();
    --m_nScroll;
}

void CBecomeLegendMenu::OnItemMoveLeft()
{
    // The career test screen exists only for the game's developers.
    if (DeveloperDoorOpen() && m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kScreenCareerTest);
}

void CBecomeLegendMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    // The confirm screen serves leaving, saving and the no-match notice alike, and the flow number
    // tells it which; it has to be set before the change of menu.
    m_pMenuFactory->m_nFlow = kFlowLeave;
    m_pMenuFactory->ChangeMenu(kScreenConfirm);
}

void CBecomeLegendMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CBecomeLegendMenu::DoGoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    const int item = m_nCursor;
    // The choice is copied and cleared first, so no item stays selected even when the factory is
    // missing and the method returns early.
    m_nCursor = -1;
    if (!f)
        return;
    switch (item) {
    case 0: Advance(); break;
    case 1: f->ChangeMenu(kScreenCalendar); break;
    case 2: SetSubMenu(new CBalPlayerInfoMiniMenu(this, f)); break;
    case 3: SetSubMenu(new CBalTeamInfoMiniMenu(this, f)); break;
    case 4: SetSubMenu(new CBaLLeagueInfoMiniMenu(this, f)); break;
    case 5: f->ChangeMenu(kScreenSettings); break;
    case 6:
        f->m_nFlow = kFlowSave;
        f->ChangeMenu(kScreenConfirm);
        break;
    default: break;
    }
    m_nCursor = -1;
}

// Tries to move to the next match day and sends the player on by what that day holds. The order of
// the tests matters: the match questions make sense only once GoToNextMatchDay has succeeded.
void CBecomeLegendMenu::Advance()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!m_pCareer || !f)
        return;
    if (!m_pCareer->GoToNextMatchDay()) {
        // No further match day: with no results recorded the final result screen follows,
        // otherwise the season's trophies.
        if (m_pCareer->GetResultInfos().empty()) {
            f->ChangeMenu(kScreenFinalResult);
            return;
        }
        CMyAchievement* tracker = m_pGame ? m_pGame->GetMyAchievement() : nullptr;
        if (tracker) {
            tracker->UpdateAchievementInCupMode();
            // A new achievement is shown first through the trophy state, and m_nReturnScreen is
            // set beforehand so that the trophies screen can still follow.
            if (tracker->m_bNewAchievement) {
                tracker->m_nReturnScreen = kScreenSeasonTrophies;
                if (m_pGame)
                    m_pGame->SetGameState(CGameState::GS_TROPHY);
                return;
            }
        }
        f->ChangeMenu(kScreenSeasonTrophies);
        return;
    }
    if (!m_pCareer->HasMatch()) {
        f->m_nFlow = kFlowNoMatch;
        f->ChangeMenu(kScreenConfirm);
        return;
    }
    // Others play on this day but the hero's team doesn't, so the round is moved on before the
    // same notice as for an empty day.
    if (!m_pCareer->HasMyMatch()) {
        m_pCareer->GotoNextRound();
        f->m_nFlow = kFlowNoMatch;
        f->ChangeMenu(kScreenConfirm);
        return;
    }
    // The match details are set up before the kit screen opens.
    InitNewMatchInfo();
    f->ChangeMenu(kScreenKit);
}

// --- Drawing --------------------------------------------------------------------------

void CBecomeLegendMenu::DoDrawItems(CGraphics* g)
{
    CFont* f = Font(3);
    if (!g || !f)
        return;
    f->SetFontColor(0);
    f->DrawString(g, kZoneHeader, kZoneX + 220, kZoneY - 20, 3);
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    char line[64];
    // Languages 3 and 4 write the place with a degree sign after it, 0xB0 in Latin-1, so fourth
    // reads as 4 and the sign. Languages above 4 don't use this line and are drawn by TextNumber
    // below.
    if (lang == 3 || lang == 4)
        std::snprintf(line, sizeof line, "%s %d\xB0", CompDraw::Text(kPlaceLabel), m_nLeaguePosition);
    else
        std::snprintf(line, sizeof line, "%s %d", CompDraw::Text(kPlaceLabel), m_nLeaguePosition);
    if (lang > 4)
        CompDraw::TextNumber(m_pGame, f, g, kPlaceLabel, m_nLeaguePosition, 360, 70, 20);
    else
        f->DrawString(g, line, 360, 70, 20);
    f->DrawString(g, m_szSeason, 560, 70, 20);
    // Weeks are counted from 0 inside and shown from 1.
    CompDraw::TextNumber(m_pGame, f, g, kWeekLabel, m_nWeek + 1, 700, 70, 20);
    DrawInfoZone(g);
    DrawNextMatch(g);
}

void CBecomeLegendMenu::DrawScoreInfo(CGraphics* g)
{
    CFont* f = Font(2);
    if (!m_pCareer || !f) {
        NextPanel();
        return;
    }
    const std::vector<TeamSortItem>& table = m_pCareer->GetTeamSorted(CCalendar::MATCH_LEAGUE);
    int rows = m_pCareer->GetTeamCount(CCalendar::MATCH_LEAGUE);
    // The team count and the sorted table come from separate calls, so the smaller one limits the
    // loop and the index stays inside the table.
    if (rows > (int)table.size())
        rows = (int)table.size();
    const int s = m_nScroll;
    f->SetFontColor(0);
    f->DrawString(g, kTableTitle, kZoneX + 220, kZoneY + s - 30, 3);
    for (int i = 0; i < rows; ++i) {
        const int y = kZoneY + s + kRowStep * i;
        const TeamSortItem& t = table[i];
        char text[48];
        std::snprintf(text, sizeof text, "%d", i + 1);
        f->DrawString(g, text, kZoneX + 20, y, 20);
        if (m_pMenuFactory)
            m_pMenuFactory->DrawFlag(g, t.teamId, kZoneX + 60, y - 5);
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName(t.teamId)), kZoneX + 140, y, 20);
        std::snprintf(text, sizeof text, "%d", (int)t.points);
        f->DrawString(g, text, kZoneX + 380, y, 20);
    }
    // The sum is the offset just under the last row, measured from the top of the zone. At -2 or
    // less the whole table has passed that edge, and the next panel starts from a fresh scroll.
    if (s + rows * kRowStep <= -2) {
        m_nScroll = kScrollStart;
        NextPanel();
    }
}

void CBecomeLegendMenu::DrawNextMatchInfo(CGraphics* g)
{
    CFont* f = Font(2);
    if (!m_pCareer || !f) {
        NextPanel();
        return;
    }
    const std::vector<MatchResult>& matches = m_pCareer->GetCurRoundMatchResults(CCalendar::MATCH_LEAGUE);
    const int s = m_nScroll;
    f->SetFontColor(0);
    f->DrawString(g, kFixturesTitle, kZoneX + 220, kZoneY + s - 30, 3);
    const int n = (int)matches.size();
    for (int i = 0; i < n; ++i) {
        const int y = kZoneY + s + kRowStep * i;
        const uint16_t home = matches[i].m_nTeamID[0], away = matches[i].m_nTeamID[1];
        // A pairing without both teams is skipped, but its row stays empty, because the position
        // depends on i.
        if (home == kNoTeam || away == kNoTeam)
            continue;
        if (m_pMenuFactory) {
            m_pMenuFactory->DrawFlag(g, home, kZoneX + 20, y - 5);
            m_pMenuFactory->DrawFlag(g, away, kZoneX + 370, y - 5);
        }
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName(home)), kZoneX + 150, y, 24);
        f->DrawString(g, kDashText, kZoneX + 220, y, 17);
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName(away)), kZoneX + 290, y, 20);
    }
    // With no fixtures this equals the scroll itself, so the heading alone rolls up until it
    // reaches -2.
    const int end = s + n * kRowStep;
    if (end >= -276 && end <= -2) {
        m_nScroll = kScrollStart;
        NextPanel();
    }
}

// Looks in three places, most specific first: the career for the hero, the tournament's current
// teams, then the player database. 0xFFFF means no team, and anything outside the team table gives
// an empty string, so the result can always be printed.
const char* CBecomeLegendMenu::PlayerClubAbbr(uint16_t player) const
{
    if (player == CBecomeLegend::kHeroId && m_pCareer)
        return CDataBase::GetTeamAbbrName(m_pCareer->GetMyTeamId());
    CTournament* store = CTournament::GetTournament();
    int team = store ? store->GetPlayerCurTeamID(player) : 0xFFFF;
    if (team == 0xFFFF) {
        const CPlayerInfo* info = CDataBase::GetPlayer((short)player);
        // Read as unsigned, so a stored -1 becomes 65535 and fails the range test below.
        team = info ? (int)(uint16_t)info->CurTeam() : 0xFFFF;
    }
    if (team < 0 || team >= DataBaseLayout::kTeamCount)
        return "";
    return CDataBase::GetTeamAbbrName((unsigned short)team);
}

void CBecomeLegendMenu::DrawPlayerList(CGraphics* g, const std::vector<_OnePlayerScore>& list, int title, bool tenths)
{
    CFont* f = Font(2);
    int rows = 0;
    // The lists arrive sorted, so the first zero ends the useful part: values 5, 3, 0 give two
    // rows. A list that starts with zero passes the turn to the next panel at once.
    while (rows < (int)list.size() && rows < kListMax && list[rows].value != 0)
        ++rows;
    if (!f || rows == 0) {
        NextPanel();
        return;
    }
    const int s = m_nScroll;
    f->SetFontColor(0);
    f->DrawString(g, title, kZoneX + 220, kZoneY + s - 30, 3);
    const int team = m_pMenuFactory && m_pMenuFactory->m_nFlow == 30 ? -1 : -2;
    for (int i = 0; i < rows; ++i) {
        const int y = kZoneY + s + kRowStep * i;
        char text[64];
        std::snprintf(text, sizeof text, "%d", i + 1);
        f->DrawString(g, text, kZoneX + 20, y, 20);
        _PlayerDataBase p;
        std::memset(&p, 0, sizeof p);
        CDataBase::LoadPlayerDataBase(list[i].playerId, &p, team);
        // At most sixteen characters are read, so a name without a closing zero can't run past
        // that.
        std::snprintf(text, sizeof text, "%.16s", p.Name());
        f->DrawString(g, text, kZoneX + 60, y, 20);
        std::snprintf(text, sizeof text, "%s", PlayerClubAbbr(list[i].playerId));
        f->DrawString(g, text, kZoneX + 270, y, 20);
        // Ratings are held in tenths: 75 is written as 7, the language's decimal mark and 5.
        if (tenths)
            std::snprintf(text, sizeof text, "%d%s%d", list[i].value / 10, CompDraw::Text(kDecimalText),
                          list[i].value % 10);
        else
            std::snprintf(text, sizeof text, "%d", list[i].value);
        f->DrawString(g, text, kZoneX + 400, y, 20);
    }
    if (s + rows * kRowStep <= -16) {
        m_nScroll = kScrollStart;
        NextPanel();
    }
}

void CBecomeLegendMenu::DrawStrikersInfo(CGraphics* g) { DrawPlayerList(g, m_scorers, kScorersTitle, false); }

void CBecomeLegendMenu::DrawAssistsInfo(CGraphics* g) { DrawPlayerList(g, m_assisters, kAssistsTitle, false); }

void CBecomeLegendMenu::DrawBestplayersInfo(CGraphics* g) { DrawPlayerList(g, m_rated, kRatedTitle, true); }

void CBecomeLegendMenu::DrawCoachComment(CGraphics*)
{
    // Update keeps lowering the shared scroll here too, so it is put back once it falls below 149.
    if (m_nScroll < 149)
        m_nScroll = kScrollStart;
}
