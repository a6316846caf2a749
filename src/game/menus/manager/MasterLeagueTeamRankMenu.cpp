/*
 * Shows a sorted copy of a competition's table through one of three windows: rows from a scrolling
 * cursor, one group of four clubs, or one conference page. OnEnter picks the source, a career
 * component named by the factory's flow or else the current tournament, and sets m_bGrouped, on
 * which browsing, paging and drawing all branch. Drags and paging only move the cursor, group or
 * page, and DrawItems reads these on the next frame. The copy does not follow later results: it is
 * taken again on entry or when a conference page is turned.
 */
#include "src/game/menus/manager/MasterLeagueTeamRankMenu.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "engine/render/ASprite.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/game/modes/rulers/AmericanLeague.h"
#include "src/game/modes/rulers/TeamGroup.h"
#include "src/system/Touchpad.h"

using namespace ManagerScreens;

namespace {

const int kTextGroup = 101, kTextOverall = 61, kTextEast = 2318, kTextWest = 2319;
const int kColumnText[8] = {94, 87, 88, 89, 90, 91, 92, 93};
const int kColumnX[8] = {300, 400, 460, 520, 580, 640, 700, 760};
const int kRowsY = 185, kRowStep = 45, kStep = 14;
// Within the drag area, an x from kBarX up to kDragRight counts as the scroll bar.
const int kDragLeft = 50, kDragRight = 879, kDragTop = 150, kDragBottom = 434, kBarX = 780;

}  // namespace

const int CMasterLeagueTeamRankMenu::VA11_TOURNAMENT_NAME[28] = {47, 48, 49, 50, 51, 52, 53, 54, 55,   56,
                                                                 57, 58, 59, 60, 61, 62, 63, 1409, 1703, 1702,
                                                                 64, 65, 66, 67, 68, 69, 70, 71};

CMasterLeagueTeamRankMenu::CMasterLeagueTeamRankMenu(CMenuFactory* factory)
    : CMenu(factory), m_nClubs(0), m_bGrouped(false), m_nGroups(0), m_nGroup(0), m_nTitle(2112), m_nHighlight(-1),
      m_nLeagueType(0), m_nPage(0), m_nFrame(0)
{
    m_bShowNext = false;
    m_bShowBack = true;
}

// Grouping wins over the league type, so a grouped table pages by group even when the current type
// is the conference league.
bool CMasterLeagueTeamRankMenu::Conference() const { return CurType() == kConferenceLeague && !m_bGrouped; }

void CMasterLeagueTeamRankMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nCursor = 0;
    m_nGroup = 0;
    m_nPage = 0;
    IMatchRuler* current = CTournament::GetCurTournament();
    m_nHighlight = current ? current->GetMyTeamId() : -1;
    CTournament* t = CTournament::GetTournament();
    // These are starting values from the tournament; a career component found below replaces both
    // the title and the grouping.
    if (t && t->IsCup()) {
        m_nTitle = 2371;
        m_bGrouped = true;
    } else if (t && t->IsLeague()) {
        m_nTitle = 2112;
        m_bGrouped = false;
    }
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    const int component = FlowComponent(flow);
    static const int kTitles[5] = {2112, 2115, 2117, 0, 2117};
    CMasterLeague* ml = MasterLeague();
    CBecomeLegend* bl = BecomeLegend();
    m_table.clear();
    // A career component takes precedence over the current tournament, which serves only when the
    // flow names no component or neither career is running.
    if (component >= 0 && (ml || bl)) {
        const CCalendar::MATCH_TYPE c = (CCalendar::MATCH_TYPE)component;
        m_table = ml ? ml->GetTeamSorted(c) : bl->GetTeamSorted(c);
        m_nTitle = kTitles[component];
        // m_nClubs bounds the scrolling and the thumb, which apply only to tables without groups.
        if (component == CCalendar::MATCH_LEAGUE)
            m_nClubs = ml ? ml->GetTeamCount(c) : bl->GetTeamCount(c);
        m_bGrouped = ml ? ml->IsGrouped(c) : bl->IsGrouped(c);
        if (bl && component == CCalendar::MATCH_NATIONAL_CUP)
            m_nHighlight = bl->GetMyNationalTeamId();
    } else if (current) {
        m_table = current->GetTeamSorted();
        m_nClubs = current->GetTeamCount();
    }
    // Groups are four consecutive entries of the table, so 32 clubs give 8 groups; a remainder of
    // fewer than four forms no group.
    m_nGroups = (int)m_table.size() / 4;
    if (m_bGrouped) {
        m_nTouchVariant = 0;
    } else {
        m_nTouchVariant = 1;
        m_nLeagueType = GetLeagueTypeFromeId((unsigned short)m_nHighlight);
        // The conference league is paged like the groups, so it shares their touch variant 0; a
        // plain league keeps 1.
        if (CurType() == kConferenceLeague)
            m_nTouchVariant = 0;
    }
    m_drag.Reset();
}

// Page 0 is the whole table, 1 the east and 2 the west. The last two exist only on a
// CAmericanLeague: for another ruler, or none, the cast gives null and the table stays empty.
void CMasterLeagueTeamRankMenu::SetConferencePage(int page)
{
    m_nPage = page;
    IMatchRuler* r = CTournament::GetCurTournament();
    CAmericanLeague* conf = dynamic_cast<CAmericanLeague*>(r);
    m_table.clear();
    if (page == 0 && r)
        m_table = r->GetTeamSorted();
    else if (page == 1 && conf)
        m_table = conf->GetTeamSortedEast();
    else if (page == 2 && conf)
        m_table = conf->GetTeamSortedWest();
    m_nClubs = (int)m_table.size();
    // A cursor kept from the previous page could lie past the end of a shorter table.
    m_nCursor = 0;
}

void CMasterLeagueTeamRankMenu::OnItemPageUp()
{
    if (m_bGrouped) {
        // Adding m_nGroups before the modulo keeps the result from going negative: with 8 groups,
        // group 0 steps back to (0 + 8 - 1) % 8 = 7. The test avoids a modulo by zero when the
        // table is empty.
        if (m_nGroups > 0)
            m_nGroup = (m_nGroup + m_nGroups - 1) % m_nGroups;
        m_nCursor = 4 * m_nGroup;
    } else if (Conference()) {
        // Adding 2 modulo 3 is one step back: page 0 goes to 2, 2 to 1 and 1 to 0.
        SetConferencePage((m_nPage + 2) % 3);
    }
}

void CMasterLeagueTeamRankMenu::OnItemPageDown()
{
    if (m_bGrouped) {
        if (m_nGroups > 0)
            m_nGroup = (m_nGroup + 1) % m_nGroups;
        m_nCursor = 4 * m_nGroup;
    } else if (Conference()) {
        SetConferencePage((m_nPage + 1) % 3);
    }
}

// The list itself moves up, so the cursor, which is the first row shown, grows. It stops at
// m_nClubs - 4: with 20 clubs the last cursor is 16. Tables of four clubs or fewer do not scroll.
void CMasterLeagueTeamRankMenu::OnItemMoveUp()
{
    if (m_bGrouped || m_nCursor >= m_nClubs - 4)
        return;
    ++m_nCursor;
    CompDraw::Sound(m_pGame, kSoundBrowse);
}

void CMasterLeagueTeamRankMenu::OnItemMoveDown()
{
    if (m_bGrouped || m_nCursor <= 0)
        return;
    --m_nCursor;
    CompDraw::Sound(m_pGame, kSoundBrowse);
}

void CMasterLeagueTeamRankMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    int x = 0;
    const int dir = m_drag.Update(m_pGame ? m_pGame->GetTouchpad() : nullptr, kDragLeft, kDragTop, kDragRight,
                                  kDragBottom, kStep, &x);
    // With dir -1 at x 400 the test below compares true with false and the list moves up; at x 800
    // it compares true with true and the list moves down.
    if (dir == 0)
        return;
    // On the scroll bar the list follows the finger the other way.
    if ((dir < 0) != (x >= kBarX))
        OnItemMoveUp();
    else
        OnItemMoveDown();
}

void CMasterLeagueTeamRankMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(HubScreen(), 0);
}

int CMasterLeagueTeamRankMenu::ThumbOffset() const
{
    const int span = m_nClubs - 4;
    if (span <= 0)
        return 0;
    // Multiplying before dividing keeps the precision: with 20 clubs and cursor 8 the thumb sits
    // at 125 * 8 / 16 = 62, and at the last cursor, 16, at the full 125.
    return kBarTravel * m_nCursor / span;
}

void CMasterLeagueTeamRankMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    g->m_color = 0x80000000;
    g->FillRect(50, 100, 754, 330);
    // The colour stays set on the graphics object, so white is restored for whatever is drawn
    // after the half-transparent black panel.
    g->m_color = 0xFFFFFFFF;
}

void CMasterLeagueTeamRankMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, m_nTitle); }

// A negative row draws the column headings; a row past the table draws nothing, so callers need
// not clip. The position is passed separately because it restarts at 1 in each group.
void CMasterLeagueTeamRankMenu::DrawTeamDetail(CGraphics* g, int row, int x, int y, int position)
{
    CFont* f = Font(2);
    if (!g || !f)
        return;
    f->SetFontColor(0);
    if (row < 0) {
        for (int i = 0; i < 8; ++i)
            f->DrawString(g, kColumnText[i], kColumnX[i], y, 1);
        return;
    }
    if (row >= (int)m_table.size())
        return;
    const TeamSortItem& t = m_table[row];
    // m_nFrame runs from 0 to 31, so the highlighted club's flag and name vanish for 16 draws and
    // show for 16. Its numbers stay.
    const bool hidden = t.teamId == m_nHighlight && m_nFrame <= 15;
    if (!hidden) {
        g->m_color = 0xFFFFFFFF;
        if (m_pMenuFactory && ValidTeam(t.teamId))
            m_pMenuFactory->DrawFlag(g, t.teamId, x, y - 14);
        char name[64];
        std::snprintf(name, sizeof name, "%s", CDataBase::GetTeamAbbrName(t.teamId));
        f->DrawString(g, name, x + 70, y, 4);
    }
    const int values[8] = {position, t.points, t.wins, t.draws, t.losses, t.goalsFor, t.goalsAgainst,
                           (int)t.goalsFor - (int)t.goalsAgainst};
    for (int i = 0; i < 8; ++i)
        DrawNumber(f, g, values[i], kColumnX[i], y, 1);
}

void CMasterLeagueTeamRankMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    // The blink advances once per draw, so its speed follows the frame rate.
    m_nFrame = (m_nFrame + 1) % 32;
    DrawTeamDetail(g, -1, 70, kRowsY - 40, 0);
    CFont* heading = Font(3);
    if (heading)
        heading->SetFontColor(0);
    if (m_bGrouped) {
        if (heading) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s %c", CompDraw::Text(kTextGroup), 'A' + m_nGroup % 26);
            if (Language(m_pGame) == 5)
                heading->DrawString(g, buf, 427, 110, 1);
            else
                heading->DrawStringEN(g, buf, 427, 110, 1, false, false);
        }
        // Group 2 takes table rows 8 to 11 and numbers them 1 to 4.
        for (int i = 0; i < 4; ++i)
            DrawTeamDetail(g, 4 * m_nGroup + i, 70, kRowsY + kRowStep * i, i + 1);
    } else {
        if (heading) {
            // A league type outside the 28 entries falls back to the first name instead of reading
            // past the array.
            int text = VA11_TOURNAMENT_NAME[m_nLeagueType >= 0 && m_nLeagueType < 28 ? m_nLeagueType : 0];
            if (Conference())
                text = m_nPage == 1 ? kTextEast : m_nPage == 2 ? kTextWest : kTextOverall;
            heading->DrawString(g, text, 427, 110, 1);
        }
        for (int i = 0; i < kVisibleRows; ++i)
            DrawTeamDetail(g, m_nCursor + i, 70, kRowsY + kRowStep * i, m_nCursor + i + 1);
        g->m_color = 0xFF8787FB;
        // The track is kBarTravel + 30 high because the thumb is 30 high: at offset 125 the thumb
        // ends exactly where the track does.
        g->FillRect(805, kRowsY - 10, 6, kBarTravel + 30);
        g->m_color = 0xFFFFFFFF;
        g->FillRect(801, kRowsY - 10 + ThumbOffset(), 14, 30);
    }
    // The same condition decides whether the page handlers do anything, so arrows appear only
    // where paging works.
    if (m_bGrouped || Conference()) {
        g->m_color = 0xFFFFFFFF;
        // The group arrows: the menu's page arrows, centred in their touch
        // areas (40-120 and 740-820, y 90-150).
        if (ASprite* arrows = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr) {
            arrows->PaintAFrame(g, 2, 0, 80, 120, 0, 0, 0);
            arrows->PaintAFrame(g, 3, 0, 780, 120, 0, 0, 0);
        }
    }
}
