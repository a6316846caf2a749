/*
 * Drives the screen between two match days. On entry the ruler's current round is copied into
 * fixed arrays, and scrolling and drawing then work from that copy alone, so the list no longer
 * depends on the ruler. GoNext moves the ruler on first, then records trophies and achievements,
 * and last asks ChooseNext for a screen. That order matters because the navigation methods read
 * the round number as it stands after the move. Each of them writes its answer into the Menus
 * value that ChooseNext passes in.
 */
#include "src/game/menus/competition/AllMatchResultMenu.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/Global.h"
#include "src/game/MyAchievement.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/ResultsText.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "src/game/modes/rulers/RulerRecords.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

// The column is picked with GetOrientation(). In column 0 the clip starts at Y + 98 = 98, and the
// centre of a line is X + W / 2 = 240.
const int CAllMatchResultMenu::kGroupListCoord[4][4] = {
    {40, 60, 20, 60},       // X
    {0, 28, 65, 28},        // Y
    {400, 200, 200, 200},   // W
    {230, 190, 190, 190},   // S
};

namespace {

CTournament* Store() { return CTournament::GetTournament(); }

// Gives -1 without a tournament. That value fits none of the type tests in ChooseNext, so
// OtherNavigation then decides.
int TourType()
{
    CTournament* t = Store();
    return t ? t->GetCurTourType() : -1;
}

bool IsLeagueType()
{
    CTournament* t = Store();
    return t && t->IsLeague();
}

}  // namespace

CAllMatchResultMenu::CAllMatchResultMenu(CMenuFactory* factory)
    : CMenu(factory), m_nMatchCount(0), m_aMatchTeams(), m_aMatchGoals(), m_nScrollY(0), m_bDragging(false),
      m_nDragX(0), m_nDragY(0)
{
    m_bShowBack = false;
    m_bShowNext = true;
}

void CAllMatchResultMenu::CopyRound()
{
    // The count is cleared first, so that both the early return and an empty round leave an empty
    // list rather than the rows of an earlier visit.
    m_nMatchCount = 0;
    IMatchRuler* ruler = CTournament::GetCurTournament();
    // A ruler without rounds (not set up) has no round to show.
    if (!ruler || ruler->GetTotalRound() == 0)
        return;
    const std::vector<MatchResult>& round = ruler->GetCurRoundMatchResults();
    // The list holds 32 results; a longer round shows its first 32.
    const size_t n = round.size() < (size_t)kMaxResults ? round.size() : (size_t)kMaxResults;
    for (size_t i = 0; i < n; ++i) {
        m_aMatchTeams[i][0] = round[i].m_nTeamID[0];
        m_aMatchTeams[i][1] = round[i].m_nTeamID[1];
        m_aMatchGoals[i][0] = round[i].m_nGoals[0];
        m_aMatchGoals[i][1] = round[i].m_nGoals[1];
    }
    // Set last, once the arrays hold n valid rows; drawing and the scroll limit rely on indices
    // below this count being filled.
    m_nMatchCount = (int)n;
}

void CAllMatchResultMenu::OnEnter()
{
    CMenu::OnEnter();
    m_bShowBack = false;
    m_bShowNext = true;
    m_bDragging = false;
    CopyRound();
    // Starts 100 above S: 130 in column 0, 90 in the others. In column 0 the first result is then
    // drawn at 0 + 130 + 260 = 390, just inside the bottom of the clip at 410, and the list rises
    // from there.
    m_nScrollY = kGroupListCoord[3][GetOrientation()] - 100;
}

// --- Scrolling -------------------------------------------------------------------------

int CAllMatchResultMenu::LowestScroll() const
{
    // The limit grows with the list. Ten league results give -60 * 10 - 250 = -850, which puts the
    // last row of column 0 at 260 + 540 - 850 = -50, above the clip. Ten results of another type
    // give -1050.
    return (IsLeagueType() ? -60 : -80) * m_nMatchCount - 250;
}

void CAllMatchResultMenu::ClampScroll()
{
    // Passing the bottom wraps the list round instead of stopping it. The restart value, 230 or
    // 190, is below kScrollTop, so the second test leaves it alone.
    if (m_nScrollY < LowestScroll())
        m_nScrollY = kGroupListCoord[3][GetOrientation()];
    if (m_nScrollY > kScrollTop)
        m_nScrollY = kScrollTop;
}

void CAllMatchResultMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    const bool down = pad && pad->IsPressed();
    // A press is handled over several updates: the first one records the point, later ones move
    // the list by the distance from the last point, and the release ends the drag. The list creeps
    // by one in each update that begins without a drag, including the one in which the finger
    // lands.
    if (!m_bDragging) {
        if (down) {
            const stTouchPoint p = pad->GetPoint();
            m_bDragging = true;
            m_nDragX = p.x;
            m_nDragY = p.y;
        }
        --m_nScrollY;
    } else if (down) {
        const stTouchPoint p = pad->GetPoint();
        // A purely sideways move changes the stored point but adds 0 to the scroll.
        if (p.x != m_nDragX || p.y != m_nDragY) {
            m_nScrollY += p.y - m_nDragY;
            m_nDragX = p.x;
            m_nDragY = p.y;
        }
    } else {
        m_bDragging = false;
    }
    // Runs after every branch, so a drag and the slow creep obey the same limits.
    ClampScroll();
}

// --- Drawing ---------------------------------------------------------------------------

void CAllMatchResultMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    const int w = m_pGame ? m_pGame->GetViewportWidth() : 854;
    // The frame leaves a margin of 9 on both sides: at a width of 854 it runs from 9 to 845.
    g->m_color = kFrameColour;
    g->DrawRect(9, 60, w - 18, 370);
}

void CAllMatchResultMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

bool CAllMatchResultMenu::ShowsGroupHeadings() const
{
    CTournament* t = Store();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    // The answer holds for the whole list, not for a single row; DrawItems applies it to the even
    // rows. Leagues and elimination rounds have no headings, nor does a missing tournament or
    // ruler.
    if (!t || !ruler || t->IsLeague() || ruler->IsElimination())
        return false;
    const int type = t->GetCurTourType();
    return type >= 0 && type <= 2;
}

void CAllMatchResultMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int o = GetOrientation();
    const int X = kGroupListCoord[0][o], Y = kGroupListCoord[1][o], W = kGroupListCoord[2][o];
    // Rows outside this area are still passed to the drawing calls and cut off here, so the clip
    // must be set before the loop and reset after it.
    g->SetClip(X - 20, Y + 98, W + 410, 312);
    const bool headings = ShowsGroupHeadings();
    const int lang = ResultsText::Language();
    int group = 0;
    for (int i = 0; i < m_nMatchCount; ++i) {
        // Two consecutive results make a group, and each heading pushes the rows after it down by
        // one step. Leaving out Y and the scroll, results 0 and 1 are at 260 and 320, the second
        // heading is at 210 + 60 * (2 + 1) = 390 and result 2 at 440.
        if (headings && i % 2 == 0) {
            group = i / 2;
            if (CFont* f = Font(3)) {
                f->SetFontColor(5);
                // With at most 32 results the last group is 15, so the letter stays within A to P.
                const int letter = 'A' + group;
                if (ResultsText::UsesFormatBuffer(lang)) {
                    // The formatted text goes into a buffer owned by the global object, so it is
                    // drawn at once, before the next heading is formatted into it.
                    if (CGlobal* global = GetGlobal()) {
                        global->FormatMultiLanguageStr("%s %c", (int)kGroupText, letter);
                        ResultsText::DrawFormatBuffer(f, g, lang, 432, Y + m_nScrollY + 215 + kRowStep * (i + group),
                                                      1);
                    }
                } else {
                    char line[64];
                    std::snprintf(line, sizeof line, "%s %c", StringInGame::GetText(kGroupText), (char)letter);
                    f->DrawString(g, line, 432, Y + m_nScrollY + 210 + kRowStep * (i + group), 1);
                }
            }
        }
        DrawMatchListLine(g, i, X + W / 2, Y + m_nScrollY + 260 + kRowStep * (i + group), o & 1);
    }
    g->ResetClip();
}

void CAllMatchResultMenu::DrawMatchListLine(CGraphics* g, int index, int cx, int y, int)
{
    if (!g || index < 0 || index >= m_nMatchCount)
        return;
    // The goals stand on either side of the dash, which is placed from the viewport width and not
    // from cx. In column 0 cx is 240, so the goals are at 332 and 537 and the dash at 427 on a
    // width of 854.
    const int home = m_aMatchTeams[index][0], away = m_aMatchTeams[index][1];
    const int w = m_pGame ? m_pGame->GetViewportWidth() : 854;
    g->m_color = 0xFFFFFFFF;
    if (m_pMenuFactory)
        m_pMenuFactory->DrawFlag(g, home, cx - kFlagOffset + 4, y);
    CFont* f = Font(3);
    if (f) {
        f->SetFontColor(0);
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)home)), cx - 88, y + 13, 8);
        f->DrawNumber(g, m_aMatchGoals[index][0], cx + 92, y + 13, 4);
    }
    g->m_color = 0xFFFFFFFF;
    if (m_pMenuFactory)
        m_pMenuFactory->DrawFlag(g, away, cx + 312 + kFlagOffset, y);
    if (f) {
        f->SetFontColor(0);
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)away)), cx + 477, y + 13, 4);
        f->DrawNumber(g, m_aMatchGoals[index][1], cx + 297, y + 13, 8);
        char dash[] = "-";
        f->DrawString(g, dash, w / 2, y + 13, 1);
    }
}

// --- Next ------------------------------------------------------------------------------

bool CAllMatchResultMenu::CheckSeasonTrophies()
{
    CTournament* t = Store();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (!t || !ruler)
        return false;
    // Remembers whether anything changed, so the settings are written once after the loop, however
    // many trophies are new, and not at all when there are none.
    bool stored = false;
    for (const SeasonResultInfo& entry : ruler->GetResultInfos()) {
        const int index = entry.kind;
        // The list comes from the saved ruler: an index outside the 28
        // trophies is skipped.
        if (index < 0 || index >= ResultsText::kTrophyCount)
            continue;
        if (t->GetTrophyInfo(index).won)
            continue;  // the first win of a trophy is the one kept
        STrophyInfo info;
        info.won = 1;
        info.teamId = entry.teamId;
        info.matchLength = (uint8_t)ruler->GetTimeType();
        info.difficulty = (uint8_t)ruler->GetDifficult();
        t->SetTrophy(index, info);
        stored = true;
    }
    // The trophies live in the save file's header: write it now, so that a
    // new trophy is kept even when the competition itself is not saved.
    if (stored && !t->SaveSetting())
        std::fprintf(stderr, "match-day results: the new trophy could not be written to the save file\n");
    // True means that a trophy was set in the tournament, even if writing the file failed.
    return stored;
}

void CAllMatchResultMenu::LeagueNavigation(Menus& next)
{
    IMatchRuler* ruler = CTournament::GetCurTournament();
    // A dynamic_cast of a null pointer gives null, so the cast may stand before the null test. A
    // ruler of another class also gives null and is judged by its round numbers below.
    CLeagueRuler* league = dynamic_cast<CLeagueRuler*>(ruler);
    if (!ruler) {
        next = kMenuHub;
        return;
    }
    // The season goes on while rounds remain: a ruler that is not a CLeagueRuler, at round 9 of
    // 10, leads back to the hub. After the last round a win leads to the trophies, except in grade
    // B, where it leads to the results as a lost season does.
    if (league ? !league->IsLastRound() : ruler->GetCurRound() < ruler->GetTotalRound())
        next = kMenuHub;
    else if (!ruler->IsWin())
        next = kMenuResults;
    else if (league && league->IsGradeB())
        next = kMenuResults;
    else
        next = kMenuSeasonTrophies;
}

void CAllMatchResultMenu::USALeagueNavigation(Menus& next)
{
    IMatchRuler* ruler = CTournament::GetCurTournament();
    // GoNext has already raised the round, so equality means that the last round has just been
    // closed. With 10 rounds, 9 leads to the hub and 10 lets IsWin decide.
    if (!ruler || ruler->GetCurRound() != ruler->GetTotalRound())
        next = kMenuHub;
    else
        next = ruler->IsWin() ? kMenuSeasonTrophies : kMenuResults;
}

void CAllMatchResultMenu::MasterLeagueNavigation(Menus& next)
{
    IMatchRuler* ruler = CTournament::GetCurTournament();
    // The win is tested before the end of the game, so a ruler that reports both leads to the
    // trophies.
    if (ruler && ruler->IsWin())
        next = kMenuSeasonTrophies;
    else if (ruler && ruler->IsGameOver())
        next = kMenuResults;
    else
        next = kMenuMasterHub;
}

void CAllMatchResultMenu::BecomeLegendNavigation(Menus& next)
{
    IMatchRuler* ruler = CTournament::GetCurTournament();
    next = (ruler && ruler->IsWin()) ? kMenuSeasonTrophies : kMenuLegendHub;
}

void CAllMatchResultMenu::OtherNavigation(Menus& next)
{
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (ruler && ruler->IsWin()) {
        next = kMenuSeasonTrophies;
    } else if (ruler && ruler->IsGameOver()) {
        next = kMenuResults;
    } else if (ruler && ruler->GetCLType() == 16) {
        // A ruler of this type that is not a CLeagueRuler casts to null and goes to the hub, like
        // one that is not ranked out.
        CLeagueRuler* league = dynamic_cast<CLeagueRuler*>(ruler);
        next = (league && league->GetGameRanked() == CLeagueRuler::RANKED_OUT) ? kMenuResults : kMenuHub;
    } else {
        next = kMenuHub;
    }
}

Menus CAllMatchResultMenu::ChooseNext()
{
    Menus next = kMenuHub;
    const int type = TourType();
    // Types outside these tests, such as 0 to 5, 17 and the -1 of a missing tournament, go to
    // OtherNavigation.
    if ((type >= 6 && type <= 13) || type == 15 || type == 16)
        LeagueNavigation(next);
    else if (type == 14)
        USALeagueNavigation(next);
    else if (type == 18)
        MasterLeagueNavigation(next);
    else if (type == 19)
        BecomeLegendNavigation(next);
    else
        OtherNavigation(next);
    return next;
}

void CAllMatchResultMenu::GoNext()
{
    // Must come before ChooseNext. If the round were raised later, a finished league would still
    // look one round short and lead back to the hub.
    if (IMatchRuler* ruler = CTournament::GetCurTournament())
        ruler->IncRound();
    CheckSeasonTrophies();
    CMyAchievement* tracker = m_pGame ? m_pGame->GetMyAchievement() : nullptr;
    if (tracker)
        tracker->UpdateAchievementInCupMode();
    const Menus next = ChooseNext();
    // The chosen screen is handed to the tracker and the menu is left unchanged, since the trophy
    // state takes over first. The return keeps ChangeMenu from running as well.
    if (tracker && tracker->m_bNewAchievement) {
        tracker->m_nReturnScreen = next;
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_TROPHY);
        return;
    }
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(next, 0);
}
