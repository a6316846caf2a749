/*
 * Draws the starting situation of the selected history challenge, between the challenge list and
 * the line-ups. Each draw asks Challenge() for the index and looks up teams, score and rules
 * through the static functions of CHistoryChallengeMenu, so no copy of them is kept here. The
 * state this screen adds is a pair of scroll offsets, which OnEnter resets and DrawPagedText moves
 * while drawing. The background sprite is loaded on entry and released on exit.
 */
#include "src/game/menus/competition/HistoryChallengeDetailMenu.h"

#include <cstdio>
#include <memory>

#include "engine/m3d/ScreenGeometry.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/competition/HistoryChallengeMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"

namespace {

const int kScreenList = 133, kScreenLineup = 135;
const unsigned kLineColour = 0xFF533D85;
const int kTextLength = 99, kTextDifficulty = 100, kTextLengthBase = 21, kTextDifficultyBase = 25,
          kTextExtraLabel = 1608, kTextYes = 1398, kTextNo = 136, kTextStory = 2452, kTextGoal = 2453,
          kTextStoryBase = 2460, kTextGoalBase = 2482, kTextDash = 1498;
// Match-length texts exist for 5, 10, 15 and 20 minutes; difficulty texts
// for 1-5.
const int kLengthSteps = 5, kDifficulties = 6;
// In pixels: a long text starts 19 below the top of its clip band and rises 0.2 per draw, so its
// first line takes about 95 draws to reach the top.
const float kScrollStart = 19.0f, kScrollStep = 0.2f;

void LoadSlot(CMenuFactory* f, MENU_ASPRITE slot, const char* name)
{
    // Only an empty slot is filled, so a sprite already there is not loaded twice. release() gives
    // up the unique_ptr's ownership, and the slot holds the raw pointer until ReleaseMenuSprite.
    if (f && !f->GetMenuSprite(slot))
        f->SetMenuSprite(std::make_unique<ASprite>(name, SCALE_LEVEL_X, 1, false).release(), slot);
}

}  // namespace

CHistoryChallengeDetailMenu::CHistoryChallengeDetailMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_fTextScroll{kScrollStart, kScrollStart}
{
    m_bShowBack = true;
    m_bShowNext = true;
    m_nCursor = 0;
}

int CHistoryChallengeDetailMenu::Challenge() const
{
    // With no tournament, or a stored index outside 0-21, this falls back to challenge 0, so
    // callers can index the per-challenge tables without a check of their own.
    CTournament* t = CTournament::GetTournament();
    const int c = t ? t->GetPlayingChallenge() : 0;
    return (c >= 0 && c < CHistoryChallengeMenu::kChallenges) ? c : 0;
}

void CHistoryChallengeDetailMenu::OnEnter()
{
    CMainMenu::OnEnter();
    LoadSlot(m_pMenuFactory, MENU_SPRITE_SETTINGS6, "menu_2011\\MenuBG_Settings6");
    m_bShowBack = true;
    m_bShowNext = true;
    m_nCursor = 0;
    // Both texts start from the bottom of their bands again, since the screen may now show another
    // challenge.
    m_fTextScroll[0] = m_fTextScroll[1] = kScrollStart;
}

void CHistoryChallengeDetailMenu::OnExit()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS6);
}

void CHistoryChallengeDetailMenu::GoNext()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kScreenLineup, 0);
}

void CHistoryChallengeDetailMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kScreenList, 0);
}

void CHistoryChallengeDetailMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    g->m_color = kLineColour;
    // Two outlined panels, 9 pixels from either side: the upper one holds teams and score, the
    // lower one the rules and both texts. At a width of 854 each is 836 wide.
    g->DrawRect(9, 60, W - 18, 135);
    g->DrawRect(9, 205, W - 18, 225);
    g->m_color = 0xFFFFFFFF;
}

void CHistoryChallengeDetailMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, CHistoryChallengeMenu::kTitleText); }

// Draws one text in a band 50 pixels high. `which` selects the scroll offset, so the two texts
// move independently; stillY is used only when the text is short enough not to scroll.
void CHistoryChallengeDetailMenu::DrawPagedText(CGraphics* g, int which, int textId, int clipY, int stillY)
{
    CFont* f = Font(2);
    if (!f)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    char* text = const_cast<char*>(CompDraw::Text(textId));
    // The text has to be laid out at its wrap width of 800 first, because the line count read next
    // decides between standing still and scrolling.
    f->InitPage(text, 800);
    const int lines = f->GetPageLines();
    g->SetClip(0, clipY, W - 18, 50);
    if (lines <= 2) {
        f->DrawPage(g, text, 20, stillY, 4, 3);
    } else {
        // The height uses the font's line spacing plus 3 per line; with a spacing of 17, four
        // lines make 80. The text restarts once its offset reaches minus that height, when its
        // last line has left the band at the top.
        const int height = lines * (f->GetLineSpacing() + 3);
        f->DrawPage(g, text, 20, clipY + (int)m_fTextScroll[which], 4, 3);
        m_fTextScroll[which] -= kScrollStep;
        if (m_fTextScroll[which] <= -(float)height)
            m_fTextScroll[which] = kScrollStart;
    }
    // Without this the band's clip would stay in force for whatever is drawn next.
    g->ResetClip();
}

void CHistoryChallengeDetailMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    const int a = Challenge();
    const int u = CHistoryChallengeMenu::UserTeam(a), o = CHistoryChallengeMenu::OtherTeam(a);
    const int shownU = CHistoryChallengeMenu::ShownTeam(u), shownO = CHistoryChallengeMenu::ShownTeam(o);
    CMenuFactory* mf = m_pMenuFactory;
    g->m_color = 0xFFFFFFFF;
    CompDraw::Frame(mf, MENU_SPRITE_INTERFACE, g, 19, 128, 65);
    if (CFont* f = Font(4)) {
        f->SetFontColor(0);
        f->DrawString(g, CHistoryChallengeMenu::HC_MATCH_INFO1[a], W / 2, 85, 17);
    }
    if (mf) {
        mf->DrawFlag(g, shownU, 232, 120);
        mf->DrawFlag(g, shownO, 560, 120);
    }
    // Rule column 13 selects the weather icon: 1 gives frame 18, 2 gives frame 17, and any other
    // value gives frame 16.
    const int weather = CHistoryChallengeMenu::MatchInfo(a, 13);
    CompDraw::Frame(mf, MENU_SPRITE_INTERFACE, g, weather == 1 ? 18 : weather == 2 ? 17 : 16, 675, 130);
    CFont* f2 = Font(2);
    if (f2) {
        f2->SetFontColor(0);
        f2->DrawString(g, const_cast<char*>(CDataBase::GetTeamName((unsigned short)shownU)), 268, 180, 3);
        f2->DrawString(g, const_cast<char*>(CDataBase::GetTeamName((unsigned short)shownO)), 595, 180, 3);
        char minute[16];
        std::snprintf(minute, sizeof minute, "%d:00", CHistoryChallengeMenu::MatchInfo(a, 5));
        f2->DrawString(g, minute, W / 2, 180, 3);
    }
    // The score at the start, the user's side first.
    int first = 0, second = 0;
    CHistoryChallengeMenu::StartScore(a, first, second);
    if (CFont* f3 = Font(3)) {
        f3->SetFontColor(0);
        CGlobal* global = GetGlobal();
        // These three languages go through the global formatter, whose %s is given a text id here,
        // while the snprintf branch needs the string itself. Language 5 gets a plain hyphen in
        // place of the dash text.
        if ((lang == 6 || lang == 14 || lang == 16) && global) {
            global->FormatMultiLanguageStr("%d %s %d", first, kTextDash, second);
            CompDraw::FormatBuffer(m_pGame, f3, g, W / 2, 92, 3);
        } else {
            char score[64];
            std::snprintf(score, sizeof score, "%d %s %d", first, lang == 5 ? "-" : CompDraw::Text(kTextDash), second);
            f3->DrawString(g, score, W / 2, 137, 3);
        }
    }
    if (f2) {
        f2->SetFontColor(5);
        f2->DrawString(g, kTextLength, 20, 227, 6);
        f2->DrawString(g, kTextDifficulty, 20, 250, 6);
        // Values from the rule table pick texts only within their ranges.
        const int length = CHistoryChallengeMenu::MatchInfo(a, 9) / kLengthSteps;
        const int difficulty = CHistoryChallengeMenu::MatchInfo(a, 10);
        // The division drops the remainder: a rule value of 15 gives 3 and text 24, and 12 gives 2
        // and text 23. A value below 5 or from 25 up draws no length at all.
        if (length >= 1 && length <= 4)
            f2->DrawString(g, kTextLengthBase + length, W / 2 - 5, 227, 10);
        if (difficulty >= 0 && difficulty < kDifficulties)
            f2->DrawString(g, kTextDifficultyBase + difficulty, W / 2 - 5, 250, 10);
        f2->DrawString(g, kTextExtraLabel, W / 2 + 60, 227, 6);
        f2->DrawString(g, CHistoryChallengeMenu::MatchInfo(a, 3) ? kTextYes : kTextNo, W - 20, 227, 10);
        f2->DrawString(g, kTextStory, 20, 280, 6);
        f2->DrawString(g, kTextGoal, 20, 361, 6);
        f2->SetFontColor(0);
    }
    // Story and goal texts each form a run of consecutive ids in challenge order, so challenge 3
    // uses 2463 and 2485.
    DrawPagedText(g, 0, kTextStoryBase + a, 295, 297);
    DrawPagedText(g, 1, kTextGoalBase + a, 375, 378);
}
