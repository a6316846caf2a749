/*
 * Shows a career's season through a window of five weeks over a flat list of 104 days, where a
 * day's index is week * 2 + day. OnEnter copies the calendar, today's date and the user's club
 * from the ruler, and the other methods work on that copy until the screen is entered again.
 * Paging and dragging move only the window, so the chosen day can lie off the page. Select is the
 * one place that changes the chosen day, because it also refreshes m_detail, which the side panel
 * reads. DrawItems puts it all together on each frame.
 */
#include "src/game/menus/manager/MasterLeagueCalendarMenu.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/menus/MenuFactory.h"
#include "engine/render/ASprite.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/ComposeMatchRuler.h"
#include "src/system/Touchpad.h"

using namespace ManagerScreens;

namespace {

const int kTitle = 1839, kTextWeek = 1456, kTextClub = 1541, kTextFixture = 107, kTextNotIn = 2080,
          kTextOut = 2081, kTextNone = 1617, kTextScore = 1498, kTextLeagueA = 2087, kTextLeagueB = 2088,
          kTextLeagueCup = 71, kTextChampions = 1618, kTextFriendly = 1809, kTextNationalCup = 47;
// The finger travel in pixels that counts as one scroll step, followed by the area in which a drag
// has to begin.
const int kStep = 14;
const int kDragLeft = 201, kDragRight = 457, kDragTop = 73, kDragBottom = 204;
// Marks a team or goal field that has no value yet.
const uint16_t kUnset = 0xFFFF;

// All four fields have to be unset. A day whose teams are known but whose score is not does not
// count, so its fixture still shows.
bool Unplayed(const MatchResult& m)
{
    return m.m_nTeamID[0] == kUnset && m.m_nTeamID[1] == kUnset && m.m_nGoals[0] == kUnset &&
           m.m_nGoals[1] == kUnset;
}

}  // namespace

CMasterLeagueCalendarMenu::CMasterLeagueCalendarMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_pRuler(nullptr), m_nTodayWeek(0), m_nTodayDay(0), m_nFirstWeek(0), m_nSelWeek(0),
      m_nSelDay(0), m_bGradeB(false), m_nMyTeam(kUnset), m_szSeason{}, m_nFrame(0), m_bDragging(false), m_nDragY(0)
{
    m_bShowBack = true;
    // OnItemMoveDown adds one to the cursor before using it. -1 would therefore pick cell 0, while
    // kNoSelection, -2, becomes -1 and is refused.
    m_nCursor = kNoSelection;
}

// Works without a career too: the list is then 104 empty days, today is week 0 and the club is
// unset, so the drawing code needs no ruler.
void CMasterLeagueCalendarMenu::OnEnter()
{
    CMenu::OnEnter();
    m_pRuler = Career();
    m_items.clear();
    if (m_pRuler)
        m_items = m_pRuler->GetCalendarItems();
    // A calendar of another length shows empty days where it has none.
    m_items.resize(kDays);
    const MatchDate today = m_pRuler ? m_pRuler->GetCurDate() : MatchDate();
    // A week outside 0 to 51 falls back to 0. This keeps week * 2 + day within the list, whose
    // last index is 51 * 2 + 1 = 103.
    m_nTodayWeek = today.week >= 0 && today.week < kWeeks ? today.week : 0;
    m_nTodayDay = today.day == MATCH_DAY_SECOND ? 1 : 0;
    m_nCursor = kNoSelection;
    // Today's week opens the page unless that would run past the season. With today in week 50 the
    // page starts at 47 and shows weeks 47 to 51, with today in the fourth column.
    m_nFirstWeek = m_nTodayWeek < kLastFirstWeek ? m_nTodayWeek : kLastFirstWeek;
    Select(m_nTodayWeek, m_nTodayDay);
    m_bGradeB = m_pRuler && m_pRuler->IsGradeB();
    m_nMyTeam = m_pRuler ? m_pRuler->GetMyTeamId() : kUnset;
    SeasonText(m_szSeason, sizeof m_szSeason, m_pRuler ? m_pRuler->GetSeasonIndex() : 0, Language(m_pGame), false);
    m_bDragging = false;
}

void CMasterLeagueCalendarMenu::Select(int week, int day)
{
    m_nSelWeek = week;
    m_nSelDay = day;
    const int i = week * 2 + day;
    // The item is copied, and an index outside the list gives an empty item.
    m_detail = i >= 0 && i < (int)m_items.size() ? m_items[i] : CalendarItem();
}

// Moves the window five weeks later and stops at the last full page: from week 44 it goes to 47,
// not 49. The sound plays only if the window moved. An upward drag ends here as well.
void CMasterLeagueCalendarMenu::OnItemMoveUp()
{
    const int before = m_nFirstWeek;
    m_nFirstWeek = m_nFirstWeek + kPageWeeks > kLastFirstWeek ? kLastFirstWeek : m_nFirstWeek + kPageWeeks;
    if (m_nFirstWeek != before)
        CompDraw::Sound(m_pGame, kSoundBrowse);
}

// The opposite of OnItemMoveUp: five weeks earlier, stopping at week 0, so from week 3 it goes to
// 0.
void CMasterLeagueCalendarMenu::OnItemMoveLeft()
{
    const int before = m_nFirstWeek;
    m_nFirstWeek = m_nFirstWeek - kPageWeeks < 0 ? 0 : m_nFirstWeek - kPageWeeks;
    if (m_nFirstWeek != before)
        CompDraw::Sound(m_pGame, kSoundBrowse);
}

// Moves the window a single week earlier without a sound, and does nothing at week 0.
// UpdateTouchpad calls it for a downward drag.
void CMasterLeagueCalendarMenu::OnItemPressed()
{
    if (m_nFirstWeek > 0)
        --m_nFirstWeek;
}

void CMasterLeagueCalendarMenu::OnItemMoveDown()
{
    // The touch handler leaves the tapped cell's index minus one.
    const int n = m_nCursor + 1;
    // Ten cells give indices 0 to 9; an untouched cursor arrives here as -1 and leaves the
    // selection as it is.
    if (n < 0 || n > 2 * kPageWeeks - 1)
        return;
    m_nCursor = n;
    // Cells are counted down each week column first. With the window at week 10, cell 7 is week 10
    // + 3 = 13, second day.
    int week = m_nFirstWeek + n / 2;
    if (week > kWeeks - 1)
        week = kWeeks - 1;
    Select(week, n % 2);
}

void CMasterLeagueCalendarMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad || !pad->IsPressed()) {
        m_bDragging = false;
        return;
    }
    const stTouchPoint p = pad->GetPoint();
    // Only the first point of a press decides whether it is a drag on the page. A press that
    // begins outside never scrolls, even if it slides in, while one that began inside goes on
    // scrolling after it leaves.
    if (pad->IsNewPress()) {
        m_bDragging = p.x >= kDragLeft && p.x <= kDragRight && p.y >= kDragTop && p.y <= kDragBottom;
        m_nDragY = p.y;
        return;
    }
    if (!m_bDragging)
        return;
    // With the mark at 150, y 137 is still too close and y 136 counts as a step. The mark then
    // moves to the finger, so the next step needs another 14 pixels.
    const int dy = p.y - m_nDragY;
    if (dy > -kStep && dy < kStep)
        return;
    if (dy <= 0)
        OnItemMoveUp();
    else
        OnItemPressed();
    m_nDragY = p.y;
}

void CMasterLeagueCalendarMenu::GoBack()
{
    const int type = CurType();
    if (!m_pMenuFactory)
        return;
    // Only the two career types have a hub to return to here; with any other type the screen
    // stays.
    if (type == kTypeMasterLeague)
        m_pMenuFactory->ChangeMenu(kHub, 0);
    else if (type == kTypeBecomeLegend)
        m_pMenuFactory->ChangeMenu(kLegendHub, 0);
}

// Not taking part is tested before being out, so it wins when both hold. Being out replaces the
// fixture only while its result is completely unset; once a team or goal is filled in, the fixture
// is shown.
int CMasterLeagueCalendarMenu::DetailText() const
{
    const CalendarItem& d = m_detail;
    const int type = (int)d.m_nType;
    if ((type == 2 || type == 3 || type == 4) && !d.m_bTakePart)
        return kTextNotIn;
    if ((type == 1 || type == 2 || type == 4) && d.m_bOut && Unplayed(d.m_result))
        return kTextOut;
    if (type == CCalendar::MATCH_NONE)
        return kTextNone;
    return 0;
}

int CMasterLeagueCalendarMenu::NextFixtureDay() const
{
    // Today itself counts. Week 3, second day, starts the search at index 7. The loop indexes up
    // to kDays without asking the list for its size, which relies on the resize in OnEnter.
    for (int i = m_nTodayWeek * 2 + m_nTodayDay; i < kDays; ++i)
        if (m_items[i].m_nType != CCalendar::MATCH_NONE)
            return i;
    return -1;
}

bool CMasterLeagueCalendarMenu::SelectedVisible() const
{
    // The end is exclusive: a window at week 10 covers weeks 10 to 14.
    return m_nSelWeek >= m_nFirstWeek && m_nSelWeek < m_nFirstWeek + kPageWeeks;
}

// Returns 0 for a day without a competition, which callers use as the sign to draw no label. The
// league has two names, chosen by the grade read in OnEnter.
int CMasterLeagueCalendarMenu::CellText(const CalendarItem& c) const
{
    switch (c.m_nType) {
    case CCalendar::MATCH_LEAGUE: return m_bGradeB ? kTextLeagueB : kTextLeagueA;
    case CCalendar::MATCH_LEAGUE_CUP: return kTextLeagueCup;
    case CCalendar::MATCH_CHAMPION_CUP: return kTextChampions;
    case CCalendar::MATCH_FRIENDLY: return kTextFriendly;
    case CCalendar::MATCH_NATIONAL_CUP: return kTextNationalCup;
    default: return 0;
    }
}

void CMasterLeagueCalendarMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    g->m_color = 0x80000000;
    g->FillRect(60, 60, 734, 370);
    // Back to white, so what is drawn next is not tinted by the half-transparent black of the
    // panel.
    g->m_color = 0xFFFFFFFF;
}

void CMasterLeagueCalendarMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CMasterLeagueCalendarMenu::DrawItems(CGraphics* g)
{
    CFont* f = Font(2);
    if (!g || !f)
        return;
    CMenuFactory* mf = m_pMenuFactory;
    char buf[96];
    f->SetFontColor(0);
    f->DrawString(g, m_szSeason, 427, 68, 1);
    g->m_color = 0xFFFFFFFF;
    // The week arrows: the menu's page arrows, centred in their touch areas
    // (62-124 and 742-804, y 160-230).
    if (ASprite* arrows = mf ? mf->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr) {
        // An arrow is drawn only while there are weeks left in its direction.
        if (m_nFirstWeek > 0)
            arrows->PaintAFrame(g, 2, 0, 93, 195, 0, 0, 0);
        if (m_nFirstWeek < kLastFirstWeek)
            arrows->PaintAFrame(g, 3, 0, 773, 195, 0, 0, 0);
    }
    // The user's club and the labels of the side panel.
    if (mf && ValidTeam(m_nMyTeam))
        mf->DrawFlag(g, m_nMyTeam, 90, 300);
    std::snprintf(buf, sizeof buf, "%s", CDataBase::GetTeamName(m_nMyTeam));
    f->DrawString(g, buf, 170, 315, 4);
    f->DrawString(g, kTextClub, 90, 285, 4);
    f->DrawString(g, kTextFixture, 450, 285, 4);

    // The fixture of the chosen day.
    if (const int text = DetailText()) {
        f->DrawString(g, text, 600, 330, 1);
    } else {
        const MatchResult& m = m_detail.m_result;
        // The two sides are tested separately, so a pairing with one known team shows that team
        // alone.
        if (m.m_nTeamID[0] != kUnset) {
            if (mf && ValidTeam(m.m_nTeamID[0]))
                mf->DrawFlag(g, m.m_nTeamID[0], 460, 315);
            std::snprintf(buf, sizeof buf, "%s", CDataBase::GetTeamAbbrName(m.m_nTeamID[0]));
            f->DrawString(g, buf, 530, 330, 4);
        }
        if (m.m_nTeamID[1] != kUnset) {
            if (mf && ValidTeam(m.m_nTeamID[1]))
                mf->DrawFlag(g, m.m_nTeamID[1], 720, 315);
            std::snprintf(buf, sizeof buf, "%s", CDataBase::GetTeamAbbrName(m.m_nTeamID[1]));
            f->DrawString(g, buf, 710, 330, 8);
        }
        // A score needs both goals. Languages above 4 use the game's own formatter, whose result
        // FormatBuffer draws, so those two calls belong together.
        if (m.m_nGoals[0] != kUnset && m.m_nGoals[1] != kUnset) {
            if (Language(m_pGame) > 4) {
                if (CGlobal* global = GetGlobal()) {
                    global->FormatMultiLanguageStr("%d%c%d", (int)m.m_nGoals[0], ':', (int)m.m_nGoals[1]);
                    CompDraw::FormatBuffer(m_pGame, f, g, 620, 330, 1);
                }
            } else {
                std::snprintf(buf, sizeof buf, "%d%s%d", (int)m.m_nGoals[0], CompDraw::Text(kTextScore),
                              (int)m.m_nGoals[1]);
                f->DrawString(g, buf, 620, 330, 1);
            }
        }
    }

    // The page: week labels and the ten cells.
    for (int c = 0; c < kPageWeeks; ++c) {
        const int week = m_nFirstWeek + c;
        // Five columns, 122 pixels apart, at x 130, 252, 374, 496 and 618; the two match days sit
        // at y 105 and 189.
        const int x = 130 + 122 * c;
        DrawTextNumber(m_pGame, f, g, kTextWeek, week + 1, x + 60, 95, 1);
        for (int r = 0; r < 2; ++r) {
            const int y = 105 + 84 * r;
            const bool selected = week == m_nSelWeek && r == m_nSelDay;
            g->m_color = selected ? 0xFFFFE070 : 0xFF533D85;
            // The frame comes before the blink test, so today's cell keeps its outline while its
            // content is hidden.
            g->DrawRect(x, y, 120, 80);
            if (week >= kWeeks)
                continue;
            const bool today = week == m_nTodayWeek && r == m_nTodayDay;
            // Out of every 20 frames, the content shows for remainders 0 to 10 and is hidden for
            // 11 to 19.
            if (today && m_nFrame % 20 > 10)
                continue;
            const CalendarItem& item = m_items[week * 2 + r];
            // Has to follow the frame, whose colour would otherwise tint the flag or icon.
            g->m_color = 0xFFFFFFFF;
            // A league day is shown by its opponent. The other competitions get an icon, frame 20
            // plus the type, with their name below.
            if (item.m_nType == CCalendar::MATCH_LEAGUE) {
                if (mf && ValidTeam(item.m_nOpponent))
                    mf->DrawFlag(g, item.m_nOpponent, x + 30, y + 8);
                std::snprintf(buf, sizeof buf, "%s", CDataBase::GetTeamAbbrName(item.m_nOpponent));
                f->DrawString(g, buf, x + 60, y + 62, 1);
            } else if (const int text = CellText(item)) {
                CompDraw::Frame(mf, MENU_SPRITE_INTERFACE, g, 20 + (int)item.m_nType, x + 40, y + 8);
                f->DrawString(g, text, x + 60, y + 62, 1);
            } else {
                f->DrawString(g, const_cast<char*>("---"), x + 60, y + 40, 1);
            }
        }
    }

    // While the chosen day is on the page: the next fixture from today and
    // the chosen day's own label.
    if (SelectedVisible()) {
        const int next = NextFixtureDay();
        if (next >= 0) {
            const CalendarItem& n = m_items[next];
            // Only a league fixture names its opponent here; the label of the competition follows
            // for every type that has one.
            if (n.m_nType == CCalendar::MATCH_LEAGUE) {
                std::snprintf(buf, sizeof buf, "%s", CDataBase::GetTeamName(n.m_nOpponent));
                f->DrawString(g, buf, 90, 350, 4);
            }
            if (const int text = CellText(n))
                f->DrawString(g, text, 90, 380, 4);
        }
        if (const int text = CellText(m_detail))
            f->DrawString(g, text, 600, 380, 1);
    }
    // Counts drawn frames and not time, so the blink follows the frame rate.
    ++m_nFrame;
}
