/*
 * Lists the 22 history challenges as cards, keeps later ones locked until the one before has a
 * result, and hands the chosen one on to the match setup. The selection is the page start plus the
 * cursor, where -1 means no card. Update checks that selection and opens the locked notice, GoNext
 * either closes the notice or stores the choice, and drawing follows the same state. The static
 * functions read the rule table and tournament results, and the situation and line-up screens use
 * them too.
 */
#include "src/game/menus/competition/HistoryChallengeMenu.h"

#include <cstdio>
#include <memory>

#include "engine/m3d/MathRandom.h"
#include "engine/m3d/ScreenGeometry.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/GameMatchHost.h"
#include "src/game/Global.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/setup/SelectStadiumMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"

namespace {

const int kScreenGameModes = 11, kScreenDetail = 134;
const unsigned kLineColour = 0xFF533D85;
const int kTextLocked = 2455, kTextOk = 238, kTextCompletion = 2456, kTextVersus = 2375, kTextHome = 2624,
          kTextAway = 2625;

void LoadSlot(CMenuFactory* f, MENU_ASPRITE slot, const char* name)
{
    if (f && !f->GetMenuSprite(slot))
        f->SetMenuSprite(std::make_unique<ASprite>(name, SCALE_LEVEL_X, 1, false).release(), slot);
}

// The card layout: two columns of two cards filling the screen between
// the page arrows; `kContentW` is the width the card's inner places (flags,
// abbreviations, stars) are laid out for.
const int kCardH = 170, kContentW = 180, kCardTop = 67, kCardGap = 4;

}  // namespace

// Text ids for the first line under the teams on a card, also used as the headline of the
// situation screen.
const int CHistoryChallengeMenu::HC_MATCH_INFO1[kChallenges] = {2425, 2435, 2425, 2433, 2435, 2425, 2425, 2431,
                                                                2441, 2437, 2439, 2439, 2439, 2443, 2444, 2445,
                                                                2446, 2429, 2429, 2427, 2427, 2427};
// Text ids for the second line; -1 leaves the line out, as for the cards numbered 14, 15 and 16.
const int CHistoryChallengeMenu::HC_MATCH_INFO2[kChallenges] = {2070, 2072, 2071, 2072, 2070, 2069, 2072, 2072,
                                                                101,  2447, 2447, 2072, 2448, -1,   -1,   -1,
                                                                2449, 2072, 72,   101,  101,  2450};
// Stars lit out of five.
const int CHistoryChallengeMenu::kHistoryChallengeRanking[kChallenges] = {1, 1, 2, 2, 2, 5, 4, 4, 4, 4, 3,
                                                                          3, 3, 2, 2, 2, 3, 2, 2, 5, 5, 3};

CHistoryChallengeMenu::CHistoryChallengeMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_nPageStart(0), m_bPopup(false), m_nCardX{}, m_nCardY{}
{
    m_bShowBack = true;
    m_bShowNext = false;
    m_nCursor = -1;
    m_nItemCount = 100;
}

// The first challenge is open even without a tournament, in which case all later ones are locked.
// A result of -1 means the challenge has not been completed.
bool CHistoryChallengeMenu::IsLocked(int f)
{
    CTournament* t = CTournament::GetTournament();
    return f > 0 && (!t || t->GetChallengeResult(f - 1) == -1);
}

int CHistoryChallengeMenu::CompletedRun()
{
    CTournament* t = CTournament::GetTournament();
    int n = 0;
    // Stops at the first gap: with results for challenges 0, 1 and 3 but not 2, the run is 2.
    while (t && n < kChallenges && t->GetChallengeResult(n) != -1)
        ++n;
    return n;
}

int CHistoryChallengeMenu::UserTeam(int a) { return a; }
// User teams fill numbers 0-21 and their opponents 22-43, so challenge 5 pairs team 5 with team
// 27.
int CHistoryChallengeMenu::OtherTeam(int a) { return a + kChallenges; }

void CHistoryChallengeMenu::StartScore(int a, int& user, int& other)
{
    user = MatchInfo(a, kUserGoalsColumn);
    other = MatchInfo(a, kOtherGoalsColumn);
}

int CHistoryChallengeMenu::MarkedPosition(int a, int side)
{
    return MatchInfo(a, side == 0 ? kUserMarkColumn : kOtherMarkColumn);
}
int CHistoryChallengeMenu::ShownTeam(int challengeTeam) { return CTeam::GetChallengeTeamIndexInOldDB(challengeTeam); }

int CHistoryChallengeMenu::MatchInfo(int a, int column)
{
    if (a < 0 || a >= kChallenges || column < 0 || column >= kHistoryChallengeColumns)
        return 0;
    // The cast reads the byte as signed, so a stored 0xFF comes out as -1, the value MinimumGoals
    // uses for no minimum. A challenge or column out of range gives 0 instead of reading past the
    // table.
    return (signed char)HistoryChallengeMatchInfos[a][column];
}

int CHistoryChallengeMenu::MinimumGoals(int a)
{
    // Checked here as well because MatchInfo answers 0 for a bad index, which would look like a
    // real minimum of zero goals.
    if (a < 0 || a >= kChallenges)
        return -1;
    return MatchInfo(a, kMinimumGoalsColumn);
}

void CHistoryChallengeMenu::PlaceCards()
{
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    const int H = m_pGame ? m_pGame->GetViewportHeight() : 480;
    // Cards 0 and 1 form the upper row, 2 and 3 the lower. On an 854 by 480 viewport the columns
    // start at x 20 and 437 and the rows at y 67 and 244, leaving 20 pixels between the 397 wide
    // cards and 7 between the rows.
    m_nCardX[0] = m_nCardX[2] = 20;
    m_nCardX[1] = m_nCardX[3] = W / 2 + 10;
    m_nCardY[0] = m_nCardY[1] = kCardTop;
    m_nCardY[2] = m_nCardY[3] = H / 2 + kCardGap;
}

void CHistoryChallengeMenu::OnEnter()
{
    CMainMenu::OnEnter();
    LoadSlot(m_pMenuFactory, MENU_SPRITE_SETTINGS6, "menu_2011\\MenuBG_Settings6");
    m_nPageStart = 0;
    m_nTouchVariant = 0;
    m_nItemCount = 100;
    m_bShowBack = true;
    m_bShowNext = false;
    m_bPopup = false;
    m_nCursor = -1;
    if (m_pGame)
        m_pGame->m_bHistoryChallenge = true;
    PlaceCards();
}

void CHistoryChallengeMenu::OnExit()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS6);
}

void CHistoryChallengeMenu::Update()
{
    CMenu::Update();
    // While the notice is up the cursor stands for its button, not for a card, so it must not be
    // checked against the challenges.
    if (m_bPopup)
        return;
    // The last page starts at 20 and has only two challenges; a cursor of 2 or 3 there points at
    // nothing and is dropped.
    if (m_nCursor >= 0 && m_nPageStart + m_nCursor >= kChallenges)
        m_nCursor = -1;
    // A locked selection becomes the notice. The cursor is cleared so that the card just picked is
    // not taken for the notice's button, and back and next are hidden until GoNext closes it.
    if (m_nCursor >= 0 && IsLocked(m_nPageStart + m_nCursor)) {
        m_nCursor = -1;
        m_bPopup = true;
        m_nTouchVariant = 1;
        m_bShowNext = false;
        m_bShowBack = false;
        return;
    }
    // Only an existing, unlocked card gets this far, so next appears exactly when GoNext has
    // something to start.
    m_bShowNext = m_nCursor >= 0;
}

void CHistoryChallengeMenu::OnItemPageDown()
{
    if (m_bPopup)
        return;
    // Clamped to the last page: 16 goes to 20, and 20 stays at 20.
    m_nPageStart = m_nPageStart + kCardsPerPage > kLastPageStart ? (int)kLastPageStart : m_nPageStart + kCardsPerPage;
    // The cursor keeps its place on the page but now means another challenge. It is dropped if
    // that one is missing or locked; otherwise the next Update would open the notice although no
    // locked card was picked.
    if (m_nCursor >= 0 && (m_nPageStart + m_nCursor >= kChallenges || IsLocked(m_nPageStart + m_nCursor)))
        m_nCursor = -1;
}

void CHistoryChallengeMenu::OnItemPageUp()
{
    if (m_bPopup)
        return;
    // Paging back ends on a full page, so unlike paging down only the lock has to be tested.
    m_nPageStart = m_nPageStart - kCardsPerPage < 0 ? 0 : m_nPageStart - kCardsPerPage;
    if (m_nCursor >= 0 && IsLocked(m_nPageStart + m_nCursor))
        m_nCursor = -1;
}

void CHistoryChallengeMenu::GoNext()
{
    // With the notice open this closes it and goes no further, restoring card touch and the back
    // button. The next button returns through Update once a card is selected.
    if (m_bPopup) {
        m_bPopup = false;
        m_bShowBack = true;
        m_nTouchVariant = 0;
        m_nCursor = -1;
        return;
    }
    const int f = m_nPageStart + m_nCursor;
    // Repeats the checks of Update, since a press can arrive with no card selected. The bounds
    // come before IsLocked, so it is not asked about a challenge that does not exist.
    if (m_nCursor < 0 || m_nCursor >= kCardsPerPage || f >= kChallenges || IsLocked(f))
        return;
    // The situation and line-up screens read the choice back from the tournament, so it is stored
    // before the menu changes.
    if (CTournament* t = CTournament::GetTournament())
        t->SetPlayingChallenge(f);
    if (m_pGame) {
        m_pGame->m_bHistoryChallenge = true;
        if (CGameMatchHost* host = m_pGame->GetMatchHost()) {
            // The match host gets its own copy of the index along with the flag that marks a
            // history challenge.
            host->m_flags.historyChallenge = 1;
            host->m_flags.challengeIndex = f;
        }
        CAIManager* ai = m_pGame->GetAIManager();
        // The stadium is drawn at random each time a card is confirmed, so going back and
        // confirming the same card again can change it.
        if (CDevice* d = ai ? ai->GetDevice() : nullptr)
            d->GetMatchInfo()->SetShort(_NewMatchInfo::kStadium, (int16_t)GetStadium(3, Math::Random(0, 13)));
    }
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kScreenDetail, 0);
}

void CHistoryChallengeMenu::GoBack()
{
    // The notice has to be closed through GoNext before the list can be left.
    if (m_bPopup || !m_pMenuFactory)
        return;
    m_pMenuFactory->ChangeMenu(kScreenGameModes, 0);
}

void CHistoryChallengeMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CHistoryChallengeMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    const int H = m_pGame ? m_pGame->GetViewportHeight() : 480;
    CFont* f3 = Font(3);
    // The notice replaces the cards, arrows and page count; its button shows frame 9 while the
    // cursor is on it and frame 8 otherwise.
    if (m_bPopup) {
        g->m_color = 0x80000000;
        g->FillRect(141, 126, W - 279, 234);
        g->m_color = kLineColour;
        g->DrawRect(140, 125, W - 280, 235);
        g->m_color = 0xFFFFFFFF;
        if (f3) {
            f3->SetFontColor(0);
            f3->InitPage(CompDraw::Text(kTextLocked), 400);
            f3->DrawPage(g, const_cast<char*>(CompDraw::Text(kTextLocked)), W / 2, H / 2 - 15, 3, 4);
        }
        CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_nCursor == 0 ? 9 : 8, W / 2 - 67, 285);
        if (f3)
            f3->DrawString(g, kTextOk, W / 2 - 4, 320, 33);
        return;
    }
    // Computed again on each draw, so the cards follow the current viewport size.
    PlaceCards();
    for (int k = 0; k < kCardsPerPage; ++k)
        if (m_nPageStart + k < kChallenges)
            DrawItem(g, k == m_nCursor, k);
    g->m_color = 0xFFFFFFFF;
    ASprite* arrows = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr;
    if (arrows) {
        // Each arrow shows only when there is a page in its direction: none to the left at page
        // start 0, none to the right at 20.
        if (m_nPageStart > 0)
            arrows->PaintAFrame(g, 2, 0, 75, H / 2, 0, 0, 0);
        if (m_nPageStart < kLastPageStart)
            arrows->PaintAFrame(g, 3, 0, W - 75, H / 2, 0, 0, 0);
    }
    if (f3) {
        char buf[64];
        // Page start 20 gives 20 / 4 + 1, shown as 6/6.
        std::snprintf(buf, sizeof buf, "%d/%d", m_nPageStart / kCardsPerPage + 1, (int)kPages);
        f3->SetFontColor(5);
        f3->DrawString(g, buf, W - 40, H - 70, 40);
        // Rounded down: 7 completed challenges give 31 percent and 21 give 95, so 100 appears only
        // when all 22 are done.
        const int percent = CompletedRun() * 100 / kChallenges;
        const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
        CGlobal* global = GetGlobal();
        // As on the situation screen, the global formatter is given the text id, while snprintf
        // needs the string.
        if (CompDraw::GlyphLanguage(lang) && global) {
            global->FormatMultiLanguageStr("%s %d%c", kTextCompletion, percent, (int)'%');
            CompDraw::FormatBuffer(m_pGame, f3, g, W - 10, 10, 24);
        } else {
            std::snprintf(buf, sizeof buf, "%s %d%%", CompDraw::Text(kTextCompletion), percent);
            f3->DrawString(g, buf, W - 10, 10, 24);
        }
    }
}

// Draws one card; `card` is its place on the page, 0-3, and the challenge number follows from the
// page start. Offsets are relative to the card's corner, so PlaceCards must have run first.
void CHistoryChallengeMenu::DrawItem(CGraphics* g, bool selected, int card)
{
    const int f = m_nPageStart + card;
    if (card < 0 || card >= kCardsPerPage || f < 0 || f >= kChallenges)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    const int fw = kContentW;
    const int x = m_nCardX[card], y = m_nCardY[card];
    CMenuFactory* mf = m_pMenuFactory;
    CFont* font = Font(2);
    // The card: a translucent panel, framed in gold when selected.
    g->m_color = 0x80000000;
    g->FillRect(x, y, W / 2 - 30, kCardH);
    g->m_color = selected ? 0xFFF0C020 : kLineColour;
    g->DrawRect(x, y, W / 2 - 30, kCardH);
    // A second outline one pixel further in makes the frame two pixels thick.
    g->DrawRect(x + 1, y + 1, W / 2 - 32, kCardH - 2);
    g->m_color = 0xFFFFFFFF;
    if (font) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", f + 1);
        // The tighter spacing is for the card number only. The font object is used again for the
        // other texts, so its former spacing is put back afterwards.
        const int spacing = font->GetCharSpacing();
        font->SetCharSpacing(-5);
        font->SetFontColor(0);
        font->DrawString(g, number, x + 12, y + 16, 20);
        font->SetCharSpacing(spacing);
    }
    // The sides under the two flags, in the language's own words: the
    // user's team plays at home.
    if (font) {
        font->SetFontColor(0);
        font->DrawString(g, kTextHome, x + 90, y + 78, 3);
        font->DrawString(g, kTextAway, x + fw + 183, y + 78, 3);
    }
    const bool locked = IsLocked(f);
    const int user = ShownTeam(UserTeam(f)), other = ShownTeam(OtherTeam(f));
    if (mf) {
        const unsigned tint = locked ? 0x80808080 : 0xFFFFFFFF;
        g->m_color = tint;
        mf->DrawFlag(g, user, x + 55, y + 17);
        // Set again so that the second flag's tint does not depend on what the first DrawFlag left
        // in the colour.
        g->m_color = tint;
        mf->DrawFlag(g, other, x + fw + 148, y + 17);
        g->m_color = 0xFFFFFFFF;
    }
    if (font) {
        font->SetFontColor(0);
        font->DrawString(g, kTextVersus, x + fw / 2 + 137, y + 43, 3);
        font->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)user)), x + fw / 2 + 86,
                         y + 78, 3);
        font->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)other)), x + fw / 2 + 190,
                         y + 78, 3);
        font->DrawString(g, HC_MATCH_INFO1[f], x + fw / 2 + 134, y + 108, 3);
        if (HC_MATCH_INFO2[f] != -1)
            font->DrawString(g, HC_MATCH_INFO2[f], x + fw / 2 + 134, y + 133, 3);
    }
    if (locked)
        CompDraw::Frame(mf, MENU_SPRITE_MENUBG_01, g, 18, x + fw / 2 + 49, y + 150);
    // Five stars, 22 pixels apart: frame 4 is drawn for each and frame 3 over it up to the
    // ranking, so a ranking of 2 covers the first two.
    for (int k = 0; k < 5; ++k) {
        const int sx = x + fw / 2 + 79 + 22 * k, sy = y + 152;
        CompDraw::Frame(mf, MENU_SPRITE_MENUBG_01, g, 4, sx, sy);
        if (kHistoryChallengeRanking[f] >= k + 1)
            CompDraw::Frame(mf, MENU_SPRITE_MENUBG_01, g, 3, sx, sy);
    }
}
