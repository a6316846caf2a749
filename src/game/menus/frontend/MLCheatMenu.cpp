/*
 * Runs a grid of buttons that force match results, advance a career or change career values, then
 * returns to the menu matching the competition type. Entering attaches the current competition and
 * its type, which the operations share. A selection is acted on from drawing or from the item
 * press, and a flag makes sure that it runs once per visit. Items that play matches go through
 * SetMatchScore, which files a complete made-up report and advances the round, while the career
 * items repeat this day by day until their stop condition holds.
 */
#include "src/game/menus/frontend/MLCheatMenu.h"

#include "engine/m3d/MathRandom.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/MyAchievement.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/career/BecomeLegendPlayer.h"
#include "src/game/modes/career/ComposeMatchRuler.h"
#include "src/game/modes/career/MasterLeague.h"

// Indexed by the Item enum, so the order must match it. A label has at most 19 characters plus the
// terminator, and an empty one leaves its box blank.
const char CMLCheatMenu::kLabels[kItemCount][kLabelSize] = {
    "ML Season End",    "BAL Season End",  "Win Group Match", "Win to Final",      "Bal to Week6",
    "Bal to Week8",     "Win one Match",   "Lose one Match",  "Draw one Match",    "Bal +1000 points",
    "Bal grow fast",    "Unlock trophy",   "Goto Week 22",    "Goto League Cup",   "Lose Euro Cup",
    "BaLGoalAssistKing", "Lose to Group",  "show me the money", "",                "Exit"};

namespace {

const int kMenuSelf = 120;
const int kHubMasterLeague = 81;
const int kHubBecomeLegend = 95;
const int kHubCompetition = 19;

bool IsCareer(int type) { return type == CL_MASTER_LEAGUE || type == CL_BECOME_LEGEND; }

}  // namespace

CMLCheatMenu::CMLCheatMenu(CMenuFactory* factory)
    : CMenu(factory), m_pRuler(nullptr), m_nType(CL_NONE), m_bLeft(false), m_nLastItem(-1), m_nPerformCount(0)
{
    m_nItemCount = kItemCount;
}

void CMLCheatMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nItemCount = kItemCount;
    // DrawItems acts on any cursor other than -1, so a selection left from an earlier visit would
    // run on the first frame.
    m_nCursor = -1;
    m_bShowNext = false;
    m_bShowBack = false;
    m_bLeft = false;
    CTournament* store = CTournament::GetTournament();
    // Without a store the type is CL_NONE, for which HubOf gives the competition hub, 19.
    Attach(CTournament::GetCurTournament(), store ? store->GetCurTourType() : CL_NONE);
}

void CMLCheatMenu::Attach(IMatchRuler* ruler, int type)
{
    m_pRuler = ruler;
    m_nType = type;
}

void CMLCheatMenu::OnItemPressed()
{
    if (m_nCursor >= 0 && m_nCursor < kItemCount)
        GoNext();
}

void CMLCheatMenu::GoNext()
{
    // The item runs once: the frame that draws the selection and the end of
    // the click effect both come here, and the selection stays lit while
    // the screen fades out.
    if (m_bLeft)
        return;
    const int item = m_nCursor;
    if (item >= 0 && item < kItemCount) {
        m_nLastItem = item;
        ++m_nPerformCount;
        Perform(item);
    }
    // Leaving does not depend on the item having acted: Exit, the blank button and items barred by
    // the competition type all come here too.
    LeaveToHub();
}

void CMLCheatMenu::GoBack()
{
    if (!m_bLeft)
        LeaveToHub();
}

void CMLCheatMenu::LeaveToHub()
{
    // Only OnEnter clears this again, so later calls of GoNext and GoBack in the same visit do
    // nothing.
    m_bLeft = true;
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(HubOf(m_nType));
}

int CMLCheatMenu::HubOf(int type)
{
    if (type == CL_MASTER_LEAGUE)
        return kHubMasterLeague;
    if (type == CL_BECOME_LEGEND)
        return kHubBecomeLegend;
    return kHubCompetition;
}

// Decides by type alone and does not look at the ruler, so the operations still check their
// pointer. The blank and Exit items fall to the default and are refused.
bool CMLCheatMenu::ItemActs(int item, int type)
{
    switch (item) {
    case kMLSeasonEnd:
    case kShowMeTheMoney: return type == CL_MASTER_LEAGUE;
    case kBaLSeasonEnd:
    case kBalAdd1000:
    case kBalGrowFast:
    case kUnlockTrophy:
    case kBalGoalAssistKing: return type == CL_BECOME_LEGEND;
    case kWinGroupMatch: return type >= 0 && type < CL_ENGLAND_LEAGUE;
    case kWinToFinal: return true;
    case kBalToWeek6:
    case kBalToWeek8:
    case kGotoWeek22:
    case kGotoLeagueCup:
    case kLoseEuroCup:
    case kLoseToGroup: return IsCareer(type);
    case kWinOneMatch:
    case kLoseOneMatch:
    case kDrawOneMatch: return !IsCareer(type);
    default: return false;
    }
}

void CMLCheatMenu::Perform(int item)
{
    // The type test sits here rather than in GoNext, so a direct call of Perform is held to the
    // same condition.
    if (!ItemActs(item, m_nType))
        return;
    switch (item) {
    case kMLSeasonEnd: GotoSeasonEnd(); break;
    case kBaLSeasonEnd: BaLSeasonEnd(); break;
    case kWinGroupMatch: WinGroupMatch(); break;
    case kWinToFinal: WinToFinal(); break;
    case kBalToWeek6: BalToWeek6(); break;
    case kBalToWeek8: BalToWeek8(); break;
    case kWinOneMatch:
        if (m_pRuler)
            MakeMyTeamWin(m_pRuler);
        break;
    case kLoseOneMatch:
        if (m_pRuler)
            MakeMyTeamLose(m_pRuler);
        break;
    case kDrawOneMatch:
        if (m_pRuler)
            MakeMyTeamDraw(m_pRuler);
        break;
    case kBalAdd1000: BalAdd1000(); break;
    case kBalGrowFast: BalGrowFast(); break;
    case kUnlockTrophy: UnlockTrophy(); break;
    case kGotoWeek22: GotoWeek22(); break;
    case kGotoLeagueCup: GotoLeagueCup(); break;
    case kLoseEuroCup: LoseEuroCup(); break;
    case kBalGoalAssistKing: BalGoalAssistKing(); break;
    case kLoseToGroup: LoseToGroup(); break;
    case kShowMeTheMoney: ShowMeTheMoney(); break;
    default: break;
    }
}

// ---- forced results ------------------------------------------------------------------

void CMLCheatMenu::SetMatchScore(IMatchRuler* ruler, int mine, int theirs)
{
    if (!ruler)
        return;
    const uint32_t match = ruler->GetCurMatch();
    const bool home = ruler->IsHomeTeam();
    MatchResult result;
    // The match value packs two team ids, side 0 in the low 16 bits and side 1 in the high 16. For
    // example, 0x0005000A gives team 10 on side 0 and team 5 on side 1.
    result.m_nTeamID[0] = (uint16_t)match;
    result.m_nTeamID[1] = (uint16_t)(match >> 16);
    // Goals are stored by side, not by user. A 4:0 win is stored as {4, 0} when the user is at
    // home and as {0, 4} when away.
    result.m_nGoals[0] = (uint16_t)(home ? mine : theirs);
    result.m_nGoals[1] = (uint16_t)(home ? theirs : mine);

    // The user's side gets one red card and one yellow card.
    std::vector<PlayerCardsInjuryInfo> cards(kReportEntries);
    // The entry index depends on the side, as the away half of the report starts at 30. The two
    // draws are independent, so one player can receive both cards.
    if (home) {
        cards[(size_t)Math::Random(1, 11)].m_bRedCard = 1;
        cards[(size_t)Math::Random(1, 11)].m_nYellowCards = 1;
    } else {
        cards[(size_t)Math::Random(31, 41)].m_bRedCard = 1;
        cards[(size_t)Math::Random(30, 41)].m_nYellowCards = 1;
    }

    std::vector<uint16_t> ratings(kReportEntries, (uint16_t)kBaseRating);
    // Only the user's half gets random ratings: entries 0-29 at home, 30-59 away. The opponent's
    // half stays at the base of 550.
    const int first = home ? 0 : kReportEntries / 2;
    for (int i = first; i < first + kReportEntries / 2; ++i)
        ratings[(size_t)i] = (uint16_t)Math::Random(kBaseRating, 999);

    const MatchStatisticsInfo info = GetMsiInfo(result);

    ruler->SetCurPlayerCardsInjurInfo(cards);
    ruler->SetCurMatchRecord(result);
    ruler->SetCurMatchStatisticsInfo(info);
    ruler->SetPlayerScore(ratings, false);
    // The round advances last, because the calls above hand over the report of the current match.
    // The loops that force several results rely on this step to reach the next match.
    ruler->IncRound();
}

// Builds one goal entry per goal, so a 4:0 result gives four entries for side 0 and none for side
// 1. Scorer and assistant are drawn independently and can be the same player.
MatchStatisticsInfo CMLCheatMenu::GetMsiInfo(const MatchResult& result)
{
    MatchStatisticsInfo info;
    for (int side = 0; side < 2; ++side) {
        const int team = result.m_nTeamID[side];
        info.m_nTeamID[side] = result.m_nTeamID[side];
        for (int g = 0; g < result.m_nGoals[side]; ++g) {
            TeamGoalInfo goal;
            // Team 10 gives numbers from 10 * 21 + 1 = 211 to 221. The result fits 16 bits for
            // team ids up to 3120.
            goal.m_nScorer = (uint16_t)(team * 21 + Math::Random(1, 11));
            goal.m_nAssist = (uint16_t)(team * 21 + Math::Random(1, 11));
            goal.m_nScorerSide = (uint16_t)side;
            info.m_Goals[side].push_back(goal);
        }
    }
    return info;
}

// ---- ordinary competitions -----------------------------------------------------------

void CMLCheatMenu::WinGroupMatch()
{
    if (!m_pRuler)
        return;
    // A cup's stages are its rounds: after that many wins the knock-out
    // stage has come, or the cup has no group stage to leave.
    for (int left = m_pRuler->GetTotalRound(); left > 0 && !m_pRuler->IsElimination(); --left)
        MakeMyTeamWin(m_pRuler);
}

void CMLCheatMenu::WinToFinal()
{
    if (!m_pRuler)
        return;
    // The number of wins is fixed before the loop, since each win moves the current round. With 7
    // rounds in total and current round 2, 7 - 1 - 2 = 4 wins are played, which leaves the last
    // round to the user.
    const int round = m_pRuler->GetCurRound();
    for (int n = m_pRuler->GetTotalRound() - 1 - round; n > 0; --n)
        MakeMyTeamWin(m_pRuler);
}

// ---- careers ---------------------------------------------------------------------------

CComposeMatchRuler* CMLCheatMenu::Career() const
{
    // Returns null for a non-career type as well as for a ruler of another class. The career loops
    // test the pointer in their condition, so they then do nothing.
    return IsCareer(m_nType) ? dynamic_cast<CComposeMatchRuler*>(m_pRuler) : nullptr;
}

// Expects a non-null career; the callers check it in their loop condition. It does not change the
// day itself, so each caller follows or precedes it with GoToNextMatchDay.
void CMLCheatMenu::PlayCareerDay(CComposeMatchRuler* c, Force force)
{
    if (!c->HasMatch())
        return;
    if (!c->HasMyMatch())
        c->GotoNextRound();
    else if (force == kForceWin)
        MakeMyTeamWin(c);
    else
        MakeMyTeamLose(c);
}

void CMLCheatMenu::BalToWeek6()
{
    CComposeMatchRuler* c = Career();
    // The week is tested before a day is played, so nothing happens if the career is already at
    // week value 5 or later. The step limit also ends the loop if the date stops advancing.
    for (int step = 0; c && step < kMaxSteps && c->GetCurDate().week < 5; ++step) {
        PlayCareerDay(c, kForceWin);
        if (!c->GoToNextMatchDay())
            break;
    }
}

void CMLCheatMenu::BalToWeek8()
{
    CComposeMatchRuler* c = Career();
    for (int step = 0; c && step < kMaxSteps; ++step) {
        PlayCareerDay(c, kForceWin);
        const bool moved = c->GoToNextMatchDay();
        // The date is tested after the move, so at least one day is handled and the target day
        // itself stays unplayed. The comparison is for equality: from a later date the loop runs
        // until the calendar cannot move or the step limit is reached.
        if (c->GetCurDate() == MatchDate(7, MATCH_DAY_SECOND) || !moved)
            break;
    }
}

void CMLCheatMenu::GotoWeek22()
{
    CComposeMatchRuler* c = Career();
    for (int step = 0; c && step < kMaxSteps; ++step) {
        // Unlike the two walks above, this one loses the user's matches 0:4.
        PlayCareerDay(c, kForceLose);
        const bool moved = c->GoToNextMatchDay();
        if (c->GetCurDate() == MatchDate(48, MATCH_DAY_FIRST) || !moved)
            break;
    }
}

void CMLCheatMenu::GotoLeagueCup()
{
    CComposeMatchRuler* c = Career();
    for (int step = 0; c && step < kMaxSteps; ++step) {
        // Moving comes before playing, so the day the career stands on is skipped and the league
        // cup day that is found stays unplayed. Starting on a league cup day therefore looks for
        // the next one.
        if (!c->GoToNextMatchDay() || c->GetCalendarType(c->GetCurDate()) == CCalendar::MATCH_LEAGUE_CUP)
            break;
        PlayCareerDay(c, kForceWin);
    }
}

// Shared walk behind the four season items. It moves to the next match day first, plays rounds
// without the user normally, and forces the user's matches to a win unless the rule asks for a
// loss.
void CMLCheatMenu::PlayToSeasonEnd(SeasonRule rule)
{
    CComposeMatchRuler* c = Career();
    for (int step = 0; c && step < kMaxSteps; ++step) {
        if (!c->GoToNextMatchDay())
            break;
        if (!c->HasMatch())
            continue;
        if (!c->HasMyMatch()) {
            c->GotoNextRound();
            continue;
        }
        // Read before the match is played, because forcing the result advances the round and the
        // current match type may then be a different one.
        const bool champions = c->GetCurMatchType() == CCalendar::MATCH_CHAMPION_CUP;
        bool lose = false;
        switch (rule) {
        case kLoseChampionsSixSeven: {
            // With this rule a champions cup match in round 5 is won 4:0, those in rounds 6 and 7
            // are lost 0:4, and matches of other types are won.
            const int round = c->GetCurRound();
            lose = champions && (round == 6 || round == 7);
            break;
        }
        case kLoseChampionsTwelve: lose = champions && c->GetCurRound() == 12; break;
        case kLoseChampions: lose = champions; break;
        case kWinToChampions: lose = false; break;
        }
        if (lose)
            MakeMyTeamLose(c);
        else
            MakeMyTeamWin(c);
        // Tested after the result is set, so the first champions cup match is itself played and
        // won before the walk stops.
        if (rule == kWinToChampions && champions)
            break;
    }
}

void CMLCheatMenu::GotoSeasonEnd() { PlayToSeasonEnd(kLoseChampionsSixSeven); }
void CMLCheatMenu::BaLSeasonEnd() { PlayToSeasonEnd(kLoseChampionsTwelve); }
void CMLCheatMenu::LoseEuroCup() { PlayToSeasonEnd(kLoseChampions); }
void CMLCheatMenu::LoseToGroup() { PlayToSeasonEnd(kWinToChampions); }

void CMLCheatMenu::BalAdd1000()
{
    // Both the type and the cast must agree; otherwise the item changes nothing. The other career
    // value items follow the same pattern.
    if (CBecomeLegend* c = m_nType == CL_BECOME_LEGEND ? dynamic_cast<CBecomeLegend*>(m_pRuler) : nullptr)
        c->GetHero().m_nGrowthPoints += 1000;
}

void CMLCheatMenu::BalGrowFast()
{
    if (CBecomeLegend* c = m_nType == CL_BECOME_LEGEND ? dynamic_cast<CBecomeLegend*>(m_pRuler) : nullptr)
        c->m_bGrowFast = 1;
}

void CMLCheatMenu::BalGoalAssistKing()
{
    if (CBecomeLegend* c = m_nType == CL_BECOME_LEGEND ? dynamic_cast<CBecomeLegend*>(m_pRuler) : nullptr)
        c->m_bGoalAssistKing = 1;
}

void CMLCheatMenu::ShowMeTheMoney()
{
    if (CMasterLeague* c = m_nType == CL_MASTER_LEAGUE ? dynamic_cast<CMasterLeague*>(m_pRuler) : nullptr)
        c->SetBudget(c->GetBudget() + 1000);
}

void CMLCheatMenu::UnlockTrophy()
{
    CMyAchievement* trophies = m_pGame ? m_pGame->GetMyAchievement() : nullptr;
    if (!trophies)
        return;
    // The trophy object gets this screen's own number before the game state changes. When called
    // through GoNext, the hub menu is still requested afterwards.
    trophies->m_nReturnScreen = kMenuSelf;
    trophies->CheatViewTrophies();
    m_pGame->SetGameState(CGameState::GS_TROPHY);
}

// ---- drawing -------------------------------------------------------------------------

void CMLCheatMenu::DrawItems(CGraphics* g)
{
    // Drawing also triggers the selected item. This stands before the graphics check, so the item
    // runs even when there is nothing to draw on, and m_bLeft stops it from repeating on later
    // frames.
    if (m_nCursor != -1)
        OnItemPressed();
    if (!g)
        return;
    if (g_pGL) {
        g_pGL->glPushMatrix();
        // The shift is in 16.16 fixed point, so 48 << 16 means 48.0. Together with the box
        // offsets, the first box starts at (48 + 60, 30 + 55) = (108, 85).
        g_pGL->glTranslatex(kOriginX << 16, kOriginY << 16, 0);
    }
    CFont* f = Font(2);
    const int colour = (m_pGame && m_pGame->GetLanguageIndex() > 13) ? 1 : 0;
    for (int i = 0; i < kItemCount; ++i) {
        // Boxes fill row by row. Item 7 is in column 1 of row 2, so x = 60 + 245 = 305 and y = 55
        // + 2 * 45 = 145 before the shift.
        const int x = kBoxX + kStepX * (i % kColumns);
        const int y = kBoxY + kStepY * (i / kColumns);
        g->m_color = m_nCursor == i ? 0xC0FF0000u : 0xC0FFFF00u;
        g->FillRect(x, y, kBoxW, kBoxH);
        g->m_color = 0xFF000000u;
        g->DrawRect(x, y, kBoxW, kBoxH);
        if (f && kLabels[i][0]) {
            f->SetFontColor(colour);
            f->DrawString(g, const_cast<char*>(kLabels[i]), x + kBoxW / 2, y + 8, 1);
        }
    }
    g->m_color = 0xFFFFFFFFu;
    // Must stay paired with the push above under the same condition, or the shift would carry over
    // into later drawing.
    if (g_pGL)
        g_pGL->glPopMatrix();
}
