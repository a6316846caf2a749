/*
 * Shows the current round's pairings as a scrolling list and leads on to the kit screen. OnEnter
 * takes the current tournament as the ruler and copies its pairings into m_aTeams, so drawing
 * reads that copy and not the ruler. UpdateTouchpad then moves m_nOffset, by one pixel a frame or
 * by the finger's travel, without checking its range. DrawItems brings the offset back into range
 * with WrapList or StepLines, so drawing also advances the list's state. m_bGrouped, set on entry,
 * picks between the two layouts.
 */
#include "src/game/menus/competition/NextMatchMenu.h"

#include <cstdio>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/competition/ResultsText.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/RulerRecords.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

const int CNextMatchMenu::kClip[4] = {135, 105, 766, 380};

namespace {

const uint32_t kSeparatorColour = 0xFF533D85u;
const int kFlagW = 70, kFlagH = 48;

}  // namespace

CNextMatchMenu::CNextMatchMenu(CMenuFactory* factory)
    : CMenu(factory), m_pRuler(nullptr), m_bGrouped(false), m_nTeamCount(0), m_aTeams(), m_nOffset(0),
      m_nFirstLine(kFirstLine), m_nLastX(0), m_nLastY(0)
{
    m_bShowNext = true;
    m_bShowBack = true;
}

// Puts home ids at even and away ids at odd places of m_aTeams; three matches give a team count of
// 6.
void CNextMatchMenu::CopyFixtures()
{
    // Cleared before the early return, so without a usable ruler the list is empty instead of
    // keeping the last round.
    m_nTeamCount = 0;
    // A ruler without rounds (not set up) has no round to show.
    if (!m_pRuler || m_pRuler->GetTotalRound() == 0)
        return;
    const std::vector<MatchResult>& round = m_pRuler->GetCurRoundMatchResults();
    // The limit keeps 2 * i + 1 inside m_aTeams: 32 matches fill places 0 to 63.
    const size_t n = round.size() < (size_t)kMaxMatches ? round.size() : (size_t)kMaxMatches;
    for (size_t i = 0; i < n; ++i) {
        m_aTeams[2 * i] = round[i].m_nTeamID[0];
        m_aTeams[2 * i + 1] = round[i].m_nTeamID[1];
    }
    m_nTeamCount = (int)(2 * n);
}

void CNextMatchMenu::OnEnter()
{
    CMenu::OnEnter();
    m_bShowNext = true;
    m_bShowBack = true;
    m_nFirstLine = kFirstLine;
    m_pRuler = CTournament::GetCurTournament();
    m_bGrouped = m_pRuler && m_pRuler->IsGrouped();
    m_nOffset = m_bGrouped ? kGroupedStart : kListStart;
    CopyFixtures();
    // Takes the present touch point as the last one, so a finger still down from the screen before
    // does not make the list jump on the first update.
    if (CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr) {
        const stTouchPoint p = pad->GetPoint();
        m_nLastX = p.x;
        m_nLastY = p.y;
    }
}

void CNextMatchMenu::OnExit()
{
    if (m_pMenuFactory)
        m_pMenuFactory->m_nFlow = -1;
}

// --- Touch -----------------------------------------------------------------------------

void CNextMatchMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    // Released, newly pressed and held are told apart here. A finger held still takes none of the
    // branches, which stops the ticker.
    if (!pad->IsPressed()) {
        ++m_nOffset;  // the ticker: one pixel upward a frame
    } else if (pad->IsNewPress()) {
        // The next button answers the press itself, so a finger that starts
        // a drag there still leaves the screen.
        stMenuTouchList* list = m_pGame->GetTouchList(m_nTouchVariant);
        // A missing list or a count outside the array is read as no rectangles.
        int count = list ? list->count : 0;
        if (count < 0 || count > stMenuTouchList::kMaxRects)
            count = 0;
        for (int i = 0; i < count && m_bShowNext; ++i) {
            const stMenuTouchRect& r = list->rects[i];
            if (r.type != TOUCH_NEXT || p.x < r.x || p.x >= r.x + r.width || p.y < r.y || p.y >= r.y + r.height)
                continue;
            StartClickEffect();
            CompDraw::Sound(m_pGame, 374);
            // Only recorded here; the press itself does not call GoNext.
            m_nPendingAction = kPendingNext;
            break;
        }
    } else if (p.y != m_nLastY) {
        // A finger moving up from 300 to 290 adds 10, which draws the rows 10 pixels higher.
        m_nOffset += m_nLastY - p.y;  // the list follows the finger
    }
    // Stored on a press and on release too, so a drag is measured from the frame before and not
    // from an older touch.
    m_nLastX = p.x;
    m_nLastY = p.y;
}

// --- Drawing ---------------------------------------------------------------------------

void CNextMatchMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    if (CFont* f = Font(2)) {
        f->SetFontColor(0);
        f->DrawString(g, kHeadingText, m_pGame ? m_pGame->GetViewportWidth() / 2 : 427, 82, 1 | 2);
    }
}

void CNextMatchMenu::DrawTitle(CGraphics* g)
{
    CTournament* t = CTournament::GetTournament();
    CMenu::DrawTitle(g, (t && t->IsLeague()) ? kTitleLeague : kTitleCup);
}

// Works in pixels over the whole list. With 16 matches the span is 880, and an offset of 981 puts
// the last row at y 74, above the clip's top of 105, so the list restarts at -180 with its first
// row at y 410. Dragging below -180 sets 880, which puts the last row at y 175.
void CNextMatchMenu::WrapList()
{
    const int span = MatchCount() * kLineStep;
    if (m_nOffset < kListRestart)
        m_nOffset = span;  // dragged down past the first match: the end
    else if (span - m_nOffset + 80 <= -21)
        m_nOffset = kListRestart;  // passed the top: in again from below
}

// Here m_nFirstLine counts whole lines and m_nOffset the pixels within one. At 56 the first line
// goes up by one and the offset returns to 0, without the remainder. The entry offset of -130
// divides to -2, giving line -6, which the range check turns back into kFirstLine.
void CNextMatchMenu::StepLines()
{
    if (m_nOffset >= kLineStep + 1 || m_nOffset <= -(kLineStep + 1)) {
        m_nFirstLine += m_nOffset / kLineStep;
        m_nOffset = 0;
    }
    if (m_nFirstLine > LineCount() || m_nFirstLine < kFirstLine)
        m_nFirstLine = kFirstLine;
}

void CNextMatchMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int cx = m_pGame ? m_pGame->GetViewportWidth() / 2 : 427;
    g->SetClip(kClip[0], kClip[1], kClip[2], kClip[3]);
    if (m_bGrouped) {
        // With offset 0, k runs from 0 to 3. DrawGroupListLine leaves out lines below 0 or past
        // the end, which gives the blank lead-in from line -4.
        for (int k = 0; 80 + kLineStep * k - m_nOffset <= 259; ++k)
            DrawGroupListLine(g, m_nFirstLine + k, cx, 190 + kLineStep * k - m_nOffset, 0);
        StepLines();
    } else {
        // Wrapped before drawing, unlike the grouped branch, which draws first and steps
        // afterwards for the next frame.
        WrapList();
        for (int i = 0; i < MatchCount(); ++i)
            DrawMatchLine(g, i, cx, 230 + kLineStep * i - m_nOffset);
    }
    g->ResetClip();
}

// Mirrors the two sides about cx: at 427 the home flag starts at x 177 and the away flag ends at
// 677.
void CNextMatchMenu::DrawSide(CGraphics* g, int team, int cx, int y, bool home)
{
    g->m_color = 0xFFFFFFFF;
    const int flagX = home ? cx - 250 : cx + 250 - kFlagW;
    if (m_pMenuFactory)
        m_pMenuFactory->DrawFlag(g, team, flagX, y - kFlagH / 2);
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        char* name = const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)team));
        if (home)
            f->DrawString(g, name, cx - 40, y, 8 | 2);
        else
            f->DrawString(g, name, cx + 40, y, 4 | 2);
    }
}

void CNextMatchMenu::DrawGroupListLine(CGraphics* g, int line, int cx, int y, int)
{
    if (!g || line < 0 || line >= LineCount())
        return;
    g->m_color = kSeparatorColour;
    g->DrawLine(kClip[0] + 20, y - kLineStep / 2, 2 * cx - kClip[0] - 20, y - kLineStep / 2);
    const int group = line / 3;
    if (line % 3 == 0) {
        CFont* f = Font(3);
        if (!f)
            return;
        f->SetFontColor(5);
        const int letter = 'A' + group;
        const int lang = ResultsText::Language();
        if (ResultsText::UsesFormatBuffer(lang)) {
            if (CGlobal* global = GetGlobal()) {
                // Fills the shared format buffer, so the draw has to follow before other text is
                // formatted into it.
                global->FormatMultiLanguageStr("%s   %c", (int)kGroupText, letter);
                ResultsText::DrawFormatBuffer(f, g, lang, cx, y, 1 | 2);
            }
        } else {
            char heading[64];
            std::snprintf(heading, sizeof heading, "%s   %c", StringInGame::GetText(kGroupText), (char)letter);
            f->DrawString(g, heading, cx, y, 1 | 2);
        }
        return;
    }
    const int match = 2 * group + (line % 3) - 1;
    if (match >= MatchCount())
        return;
    DrawSide(g, m_aTeams[2 * match], cx, y, true);
    DrawSide(g, m_aTeams[2 * match + 1], cx, y, false);
}

void CNextMatchMenu::DrawMatchLine(CGraphics* g, int match, int cx, int y)
{
    if (!g || match < 0 || match >= MatchCount())
        return;
    g->m_color = kSeparatorColour;
    g->DrawLine(kClip[0] + 20, y - kLineStep / 2, 2 * cx - kClip[0] - 20, y - kLineStep / 2);
    DrawSide(g, m_aTeams[2 * match], cx, y, true);
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        char dash[] = "-";
        f->DrawString(g, dash, cx, y, 1 | 2);
    }
    DrawSide(g, m_aTeams[2 * match + 1], cx, y, false);
}

// --- Next and back ---------------------------------------------------------------------

void CNextMatchMenu::GoNext()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kMenuKits, 0);
}

void CNextMatchMenu::GoBack()
{
    CTournament* t = CTournament::GetTournament();
    // Without a tournament in progress there is no hub to return to, and the user stays on this
    // screen.
    if (m_pMenuFactory && t && t->IsInTournament())
        m_pMenuFactory->ChangeMenu(kMenuHub, 0);
}
