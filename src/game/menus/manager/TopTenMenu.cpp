/*
 * Fills three sorted player lists on entry and shows one of them at a time in a scrolling table.
 * OnEnter takes the lists from the career or the current tournament and filters them into m_shown,
 * which the scrolling and drawing code reads through Shown. m_nCursor holds the category, and
 * changing it resets the scroll state. Touch input moves m_nOffset in pixels, RowShift turns that
 * into the shift used for drawing, and DrawBestPlayerLine works out a row's rank from its place in
 * the shown list.
 */
#include "src/game/menus/manager/TopTenMenu.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "engine/render/ASprite.h"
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

const int kTitle = 2113;
const int kTouchLeft = 155, kTouchRight = 709, kTouchTop = 140, kTouchBottom = 379;
const int kRowX = 170, kRowY = 198;
// The name column's offset from the rank column: clear of the rank header.
const int kNameDX = 84;
const int kHeroId = 9999;

// For these tournament types a row names the player's national team; DrawBestPlayerLine then loads
// his record with -1 instead of -2.
bool NationalTeamCompetition(int type) { return type == 0 || type == 2 || type == 3 || type == 4 || type == 5 || type == 16; }

}  // namespace

const int CTopTenMenu::kTopTenMenuText[9] = {230, 231, 232, 113, 114, 115, 233, 234, 116};
const int CTopTenMenu::kClip[4] = {155, 180, 555, 240};

CTopTenMenu::CTopTenMenu(CMenuFactory* factory)
    : CMenu(factory), m_nSelected(0), m_nOffset(0), m_nDirection(1), m_fSpeed(0.0f), m_bCoasting(false),
      m_bFingerDown(false), m_nFlow(0)
{
    m_bShowBack = false;
    m_nItemCount = kCategories;
    m_nCursor = 0;
}

void CTopTenMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nFlow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    for (auto& l : m_lists)
        l.clear();
    const SORT_TYPE sorts[kCategories] = {SORT_GOALS, SORT_ASSISTS, SORT_SCORE};
    const int component = FlowComponent(m_nFlow);
    CMasterLeague* ml = MasterLeague();
    CBecomeLegend* bl = BecomeLegend();
    for (int c = 0; c < kCategories; ++c) {
        // A career is asked for the one competition that the menu flow stands for. When the flow
        // has no component, or no career is running, the current tournament's ruler supplies the
        // lists, and without a ruler they stay empty.
        if (component >= 0 && ml)
            ml->GetPlayerSorted(m_lists[c], (CCalendar::MATCH_TYPE)component, sorts[c]);
        else if (component >= 0 && bl)
            bl->GetPlayerSorted(m_lists[c], (CCalendar::MATCH_TYPE)component, sorts[c], 20);
        else if (IMatchRuler* r = CTournament::GetCurTournament())
            r->GetPlayerSorted(m_lists[c], sorts[c]);
    }
    // The players counted are those of the first n entries, n the length of
    // the goals list (at most 100); a category shows the ones with a value
    // of their own: a goal, an assist, a rating other than the starting one.
    size_t n = m_lists[0].size();
    // The length of the goals list limits all three categories: with 120 scorers listed, only the
    // first 100 entries of the assists and ratings are looked at as well.
    if (n > (size_t)kMaxListed)
        n = kMaxListed;
    const bool everyone = CurType() == kTypeBecomeLegend;
    for (int c = 0; c < kCategories; ++c) {
        m_shown[c].clear();
        for (size_t i = 0; i < n && i < m_lists[c].size(); ++i) {
            const _OnePlayerScore& e = m_lists[c][i];
            // A rating is compared for being different from 55, not greater, so a player rated
            // below the starting value is listed too. In the player career the filter is off and
            // entries without a goal or an assist also appear.
            const bool counted = everyone || (c == 2 ? e.value != kUnrated : e.value > 0);
            if (counted)
                m_shown[c].push_back(e);
        }
    }
    m_nCursor = 0;
    ResetList();
    if (m_pMenuFactory) {
        m_pMenuFactory->SetCurrentAnimation(1, 0, true);
        m_pMenuFactory->SetCurrentAnimation(2, 0, true);
    }
    m_bShowNext = false;
    m_bShowBack = true;
}

// Called whenever another list comes into view, since an offset or a speed left from a longer list
// would not fit a shorter one.
void CTopTenMenu::ResetList()
{
    m_nSelected = 0;
    m_nOffset = 0;
    m_fSpeed = 0.0f;
    m_bCoasting = false;
}

void CTopTenMenu::OnListScroll(int pixels)
{
    const int c = (int)Shown().size();
    m_nOffset += pixels;
    if (m_nOffset > 0)
        m_nOffset = 0;
    // The lower limit lets the last rows come into view: 20 rows stop at 222 - 700 = -478. Below
    // seven rows the limit is positive and the offset ends above 0, for instance at 12 for six
    // rows; RowShift ignores the offset for such short lists.
    if (m_nOffset <= 221 - kRowStep * c)
        m_nOffset = 222 - kRowStep * c;
}

void CTopTenMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    const bool down = pad && pad->IsPressed();
    // Touching the screen stops a list that is still coasting.
    if (pad && pad->IsNewPress()) {
        m_bFingerDown = true;
        m_fSpeed = 0.0f;
    } else if (down) {
        const stTouchPoint p = pad->GetPoint(), q = pad->GetPrevPoint();
        if (p.y != q.y && p.x >= kTouchLeft && p.x <= kTouchRight && p.y >= kTouchTop && p.y <= kTouchBottom)
            OnListScroll(p.y - q.y + 10);
    } else if (pad && pad->IsReleased()) {
        const int d = pad->GetPoint().y - pad->GetPrevPoint().y;
        OnListScroll(d);
        // A last movement of more than 3 pixels counts as a flick. The 180 added in its direction
        // gives even a weak one a clear start: 10 pixels give 190 * 6.5 / 183, about 6.7 pixels a
        // call.
        if (std::abs(d) > 3) {
            m_nDirection = d > 0 ? 1 : -1;
            m_fSpeed = (d + 180 * m_nDirection) * 6.5f / 183.0f;
        }
        m_bFingerDown = false;
    }
    // The speed loses 0.1 a call and the list stops once it is down to 3, so a start of 6.7 lasts
    // for some 38 calls. Clearing m_bCoasting afterwards makes RowShift settle on whole rows.
    if (!down && (m_fSpeed > 3.0f || m_fSpeed < -3.0f)) {
        OnListScroll((int)m_fSpeed);
        m_bCoasting = true;
        m_fSpeed += m_nDirection * -0.1f;
    } else {
        m_bCoasting = false;
    }
}

void CTopTenMenu::OnItemMoveUp()
{
    const int c = (int)Shown().size();
    // Adding c - 1 instead of subtracting 1 keeps the value from going negative as it wraps from
    // the first row to the last. The test keeps an empty list from causing a division by zero.
    if (c > 0)
        m_nSelected = (m_nSelected + c - 1) % c;
}

void CTopTenMenu::OnItemMoveDown()
{
    const int c = (int)Shown().size();
    if (c > 0)
        m_nSelected = (m_nSelected + 1) % c;
}

void CTopTenMenu::OnItemMoveLeft()
{
    // The start value goes through Category, so a cursor out of range is treated as 0 before it
    // moves on.
    m_nCursor = (Category() + kCategories - 1) % kCategories;
    ResetList();
}

void CTopTenMenu::OnItemMoveRight()
{
    m_nCursor = (Category() + 1) % kCategories;
    ResetList();
}

void CTopTenMenu::GoNext()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(HubScreen(), 0);
}

void CTopTenMenu::GoBack() { GoNext(); }

int CTopTenMenu::RowShift() const
{
    if ((int)Shown().size() < kStillRows)
        return 0;
    if (m_bCoasting)
        return m_nOffset;
    // Integer division rounds towards zero, so a row leaves the top only after a full 35 pixels:
    // -34 gives 0 and -478 gives -455. With 20 rows that last shift puts row 14 at the top, y 198,
    // and row 20 at 408.
    return m_nOffset / kRowStep * kRowStep;
}

void CTopTenMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    g->m_color = 0x80000000;
    g->FillRect(140, 90, 584, 340);
    g->m_color = 0xFFFFFFFF;
}

void CTopTenMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CTopTenMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int c = Category();
    // A landscape and a portrait origin of the list.
    static const int kOrigin[2][2] = {{kRowX, kRowY}, {kRowX, kRowY}};
    const int* origin = kOrigin[GetOrientation() == 0 ? 0 : 1];
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        f->DrawString(g, kTopTenMenuText[c], 427, 100, 1);
    }
    if (CFont* f = Font(2)) {
        f->SetFontColor(0);
        f->DrawString(g, kTopTenMenuText[3], origin[0], 150, 4);
        f->DrawString(g, kTopTenMenuText[4], origin[0] + kNameDX, 150, 4);
        f->DrawString(g, kTopTenMenuText[5], origin[0] + 290, 150, 4);
        // The texts 0 to 2 are the category names, 3 to 5 the fixed column heads and 6 to 8 the
        // head of the value column. Category 1 therefore uses 231 above the table and 234 here.
        f->DrawString(g, kTopTenMenuText[6 + c], origin[0] + 530, 150, 8);
    }
    g->SetClip(kClip[0], kClip[1], kClip[2], kClip[3]);
    const std::vector<_OnePlayerScore>& list = Shown();
    const int shift = RowShift();
    for (int i = 1; i <= (int)list.size(); ++i) {
        const int at = kRowStep * (i - 1) + m_nOffset;
        // Rows are skipped by the exact offset but drawn with the shift from RowShift, which can
        // be almost a row further down. The margin of one row at the top keeps a row that is moved
        // into view by this.
        if (at < -kRowStep || at > 280)
            continue;
        DrawBestPlayerLine(g, origin[0], origin[1] + kRowStep * (i - 1) + shift,
                           const_cast<_OnePlayerScore*>(&list[i - 1]));
    }
    g->ResetClip();
    g->m_color = 0xFFFFFFFF;
    // The category arrows: the menu's page arrows, centred in their touch
    // areas (100-180 and 690-770, y 90-140).
    if (ASprite* arrows = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr) {
        arrows->PaintAFrame(g, 2, 0, 140, 115, 0, 0, 0);
        arrows->PaintAFrame(g, 3, 0, 730, 115, 0, 0, 0);
    }
}

void CTopTenMenu::DrawBestPlayerLine(CGraphics* g, int x, int y, _OnePlayerScore* entry)
{
    CFont* f = Font(2);
    if (!g || !f || !entry)
        return;
    const std::vector<_OnePlayerScore>& list = Shown();
    f->SetFontColor(0);
    // The row's rank is its place in the shown list.
    const std::ptrdiff_t index = entry - list.data();
    // The rank comes from pointer arithmetic, so entry has to point into the list that Shown
    // returns; for a copy of an entry it would mean nothing.
    if (index >= 0 && index < (std::ptrdiff_t)list.size())
        DrawNumber(f, g, (int)index + 1, x, y, 4);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s", CDataBase::GetPlayerName(entry->playerId));
    f->DrawString(g, buf, x + kNameDX, y, 4);
    // The player's side: his national team in national-team competitions,
    // the hero's club or national team in the player career, else his club.
    const int type = CurType();
    int team = 0xFFFF;
    CBecomeLegend* bl = BecomeLegend();
    // The hero's team is asked of the career and his id is not looked up in the player database.
    if (bl && entry->playerId == kHeroId)
        team = m_nFlow == kFlowHeroNationalCup ? bl->GetMyNationalTeamId() : bl->GetMyTeamId();
    else {
        _PlayerDataBase record;
        const bool national = NationalTeamCompetition(type) || (bl && m_nFlow == kFlowHeroNationalCup);
        CDataBase::LoadPlayerDataBase(entry->playerId, &record, national ? -1 : -2);
        team = record.TeamID();
    }
    std::snprintf(buf, sizeof buf, "%s", CDataBase::GetTeamName((unsigned short)team));
    f->DrawString(g, buf, x + 290, y, 4);
    if (Category() == 2)
        DrawRating(m_pGame, f, g, entry->value, x + 530, y, 8);
    else
        DrawNumber(f, g, entry->value, x + 530, y, 8);
}
