/*
 * Shows the league's results as a list that a finger can drag, asking the ruler for them at each
 * draw instead of keeping its own copy. The finger's travel goes into m_nScroll, ClampScroll
 * bounds it, and the places of the rows and of the scroll thumb are both computed from that one
 * value. UpdateTouchpad compares each touch with the one before, so it relies on m_nLastTouchY
 * being kept between calls, with -1 for no finger down. Without a ruler the list has no rows and
 * is not drawn.
 */
#include "src/game/menus/online/KXLeagueCalendarMenu.h"

#include <cstdio>
#include <cstdlib>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/KXLeagueRuler.h"
#include "src/system/Touchpad.h"

namespace {

const unsigned kLineColour = 0xFF533D85;
const int kScreenHub = 36, kScreenNews = 110;
const int kSoundMove = 373;
const int kTextRound = 1456, kTextHeader = 1501;
const int kClipX = 154, kClipY = 150, kClipW = 663, kClipH = 252;
const int kDragLeft = 164, kDragRight = 763, kDragTop = 145, kDragBottom = 401;

bool ValidTeam(int team) { return team >= 0 && team < CMenuFactory::kTeamCount; }

// A flag at 60 % of its size, so that a row's flags do not touch the next.
void SmallFlag(CMenuFactory* f, CGraphics* g, int team, int x, int y)
{
    g->BeginScale(0.6f, 0.6f, x, y);
    f->DrawFlag(g, team, x, y);
    g->EndScale();
}

}  // namespace

CKXLeagueCalendarMenu::CKXLeagueCalendarMenu(CMenuFactory* factory)
    : CMenu(factory), m_nScroll(kScrollTop), m_nSoundY(0), m_nLastTouchY(-1), m_bDragging(false)
{
}

int CKXLeagueCalendarMenu::RowCount() const
{
    CKXLeagueRuler* r = CTournament::GetKXLeague();
    return r ? (int)r->GetMatchResults().size() : 0;
}

void CKXLeagueCalendarMenu::OnEnter()
{
    // On the way back from the news the scroll stays where it was. The base class's OnEnter is
    // skipped as well, so nothing below may be needed on that path.
    if (m_pMenuFactory && m_pMenuFactory->GetPreviousMenuId() == kScreenNews)
        return;
    CMenu::OnEnter();
    m_bShowNext = false;
    m_bShowBack = true;
    m_nCursor = 0;
    m_nScroll = kScrollTop;
    m_nSoundY = 0;
    m_nLastTouchY = -1;
    m_bDragging = false;
}

void CKXLeagueCalendarMenu::ClampScroll()
{
    // DrawItems puts the last row at m_nScroll + 50 * rows + 75, which is 365 at this limit and
    // inside the clip that ends at 402. Ten rows give a limit of -210.
    const int bottom = 290 - kRowStep * RowCount();
    if (m_nScroll < bottom)
        m_nScroll = bottom;
    // This limit has to come last: with three rows bottom is 140, and only this test brings the
    // scroll back to 40.
    if (m_nScroll > kScrollTop)
        m_nScroll = kScrollTop;
}

bool CKXLeagueCalendarMenu::ThumbY(int& y) const
{
    // With five rows or fewer the list fits and the track has no length.
    const int rows = RowCount();
    if (rows <= 5)
        return false;
    // Maps the scroll onto 176 to 292. At scroll 40 the numerator is 0; with ten rows and the
    // lowest scroll, -210, it is 29000, and 29000 / 250 adds 116. Five rows would make the divisor
    // 0.
    y = 176 + (4640 - 116 * m_nScroll) / (kRowStep * rows - 250);
    return true;
}

void CKXLeagueCalendarMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (!pad->IsPressed()) {
        m_bDragging = false;
        m_nLastTouchY = -1;
        return;
    }
    // Only the first call of a touch comes here. A finger that went down outside the list
    // therefore never drags it, even if it slides in, until it is lifted and put down again.
    if (m_nLastTouchY < 0) {
        // A drag starts only inside the list.
        m_bDragging = p.x >= kDragLeft && p.x <= kDragRight && p.y >= kDragTop && p.y <= kDragBottom;
        m_nSoundY = p.y;
    } else if (m_bDragging) {
        m_nScroll += p.y - m_nLastTouchY;
        ClampScroll();
        // The sound is spaced by the finger's distance from where it last sounded: from 200 a move
        // to 250 is silent, while 251 sounds and becomes the new reference.
        if (std::abs(p.y - m_nSoundY) > kSoundStep) {
            m_nSoundY = p.y;
            CompDraw::Sound(m_pGame, kSoundMove);
        }
    }
    m_nLastTouchY = p.y;
}

void CKXLeagueCalendarMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kScreenHub, 0);
}

void CKXLeagueCalendarMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    const int width = m_pGame ? m_pGame->GetViewportWidth() : 854;
    g->m_color = kLineColour;
    g->DrawRect(9, 60, width - 18, 370);
    g->FillRect(9, 100, width - 18, 1);
    g->m_color = 0xFFFFFFFF;
}

void CKXLeagueCalendarMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CKXLeagueCalendarMenu::DrawItems(CGraphics* g)
{
    CKXLeagueRuler* r = CTournament::GetKXLeague();
    if (!g || !r)
        return;
    CMenuFactory* mf = m_pMenuFactory;
    CompDraw::Frame(mf, MENU_SPRITE_MENUBG_02, g, 0, 20, 66);
    CFont* f = Font(3);
    if (f) {
        f->SetFontColor(0);
        f->DrawString(g, kTextHeader, 427, 80, 3);
    }
    const std::vector<MatchResult> results = r->GetMatchResults();
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    const int cycles = r->GetCurRound() / CKXLeagueRuler::kCycleRounds;
    // The clip stays set for the whole loop, so a return added before ResetClip would cut off
    // whatever is drawn next.
    g->SetClip(kClipX, kClipY, kClipW, kClipH);
    for (size_t i = 0; i < results.size(); ++i) {
        const int y = m_nScroll + kRowStep * ((int)i + 1) + 75;
        // Rows are kept from y 100 to 452, one row step beyond the clip on either side, so that a
        // row half in view is still drawn and cut by the clip.
        if (y < kClipY - kRowStep || y > kClipY + kClipH + kRowStep)
            continue;
        const MatchResult& m = results[i];
        const int home = m.m_nTeamID[0], away = m.m_nTeamID[1];
        // The round number counts on across cycles for the glyph languages.
        const int number = (int)i + 1 + (lang > 5 ? CKXLeagueRuler::kCycleRounds * cycles : 0);
        CompDraw::TextNumber(m_pGame, f, g, kTextRound, number, 170, y, 6);
        if (ValidTeam(home) && ValidTeam(away)) {
            if (mf) {
                SmallFlag(mf, g, home, 330, y - 14);
                SmallFlag(mf, g, away, 680, y - 14);
            }
            if (f) {
                char goals[8];
                f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)home)), 460, y, 10);
                // 0xFFFF marks a side without a score and leaves its place blank; 0 is a real
                // score and is drawn.
                if (m.m_nGoals[0] != 0xFFFF) {
                    std::snprintf(goals, sizeof goals, "%u", (unsigned)m.m_nGoals[0]);
                    f->DrawString(g, goals, 520, y, 10);
                }
                f->DrawString(g, const_cast<char*>("-"), 540, y, 3);
                if (m.m_nGoals[1] != 0xFFFF) {
                    std::snprintf(goals, sizeof goals, "%u", (unsigned)m.m_nGoals[1]);
                    f->DrawString(g, goals, 560, y, 6);
                }
                f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)away)), 620, y, 6);
            }
        }
        g->m_color = kLineColour;
        g->FillRect(kClipX, y + 22, kClipW, 1);
        g->m_color = 0xFFFFFFFF;
    }
    g->ResetClip();
    int thumb = 0;
    if (ThumbY(thumb)) {
        g->m_color = kLineColour;
        g->FillRect(740, 150, 4, 252);
        g->m_color = 0xFFFFFFFF;
        g->FillRect(736, thumb, 12, 24);
    }
}
