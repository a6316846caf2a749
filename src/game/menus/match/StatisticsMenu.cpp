/*
 * Shows a match's figures and player ratings at a break or at full time, and decides where the
 * game goes when the player moves on. OnEnter books full-time trophies, fills the ratings window
 * and slows nothing else down until a tap, or a timer in a CPU-versus-CPU match, calls GoNext.
 * GoNext turns from the figures page to the ratings page during a break, then either resumes the
 * match through GoBack or hands the result to the competition and changes menu. In a two-phone
 * session it first sets a waiting flag, and the drawing pass polls the session until both sides
 * may leave. Opened from the online league's hub, the same screen shows the stored figures of the
 * league's last match instead of live ones.
 */
#include "src/game/menus/match/StatisticsMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/ai/net/MPMatchStates.h"
#include "src/game/Game.h"
#include "src/game/GameMatchHost.h"
#include "src/game/MyAchievement.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchEventLog.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/HistoryChallengeMenu.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/rulers/KXLeagueRuler.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

// The score is in hundredths and is rounded to the nearest tenth by adding 5 before the split. 678
// becomes 683, so whole is 6 and tenth is 8; 695 becomes 700 and carries over to 7 and 0.
void splitPlayerScore(int score, int& whole, int& tenth)
{
    whole = (score + 5) / 100;
    tenth = ((score + 5) % 100) / 10;
}

namespace {

enum {
    kTitleText = 1916,
    kStatsHeaderText = 1406,
    kRatingsHeaderText = 1728,
    kGoOnText = 1927,
    kDecimalText = 1861,
    kHeaderFrameStats = 199,
    kHeaderFrameRatings = 174,
    kScoreFrame = 178,
    kRowSeparatorFrame = 176,
    kManOfMatchFrame = 177,
    kBandColour = 0xC009160A,
    kPanelColour = 0x7F000000,
    kKickBoxColour = 0xFF006400,
    kYellowOutline = 0xFF005000,
};

// Label text of each statistics row (rows 6 and 7 draw the card squares;
// possession has a label of its own: text 161 heads the training lessons).
const int kRowLabel[8] = {156, 149, 158, 159, 160, 0, 0, 157};

// The language's pair of label frames of the interface sheet (left, right).
const int kLabelLeft[5] = {51, 53, 59, 55, 57};
// Both label tables cover languages 0 to 4 only. DrawHeader checks the range before it indexes
// them, draws a different pair of frames for language 5 and no label for higher values.
const int kLabelRight[5] = {52, 54, 60, 56, 58};

// Falls back to language 0 without a game, which is a valid index for the label tables.
int LanguageOf(CGame* g) { return g ? g->GetLanguageIndex() : 0; }

}  // namespace

// Sets the neutral state of a screen not yet entered; OnEnter sets most of these fields again, so
// one object can serve many matches.
CStatisticsMenu::CStatisticsMenu(CMenuFactory* factory)
    : CMenu(factory), m_nPage(0), m_nScoreIndex{}, m_nSavedCvCRatio(1), m_nHeroScore(0), m_bWaiting(false),
      m_bGoOn(false), m_nIdleFrames(0)
{
    m_nItemCount = 2;
    m_bShowBack = false;
    m_bShowNext = false;
    // -1 marks an empty ratings row. The zeros from the initialiser list would name squad record
    // 0, so they are replaced at once.
    for (auto& side : m_nScoreIndex)
        std::fill(std::begin(side), std::end(side), -1);
}

// Returns null when the game, its AI manager or the team manager is absent. Callers in this class
// test the result, since the screen can also be opened outside a running match.
CTeamManager* CStatisticsMenu::TeamManager() const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    return ai ? ai->GetTeamManager() : nullptr;
}

// True only while a CPU-versus-CPU match is in the match state and no session exists. The state
// test keeps the automatic page turn in Update from running when the screen is shown from a menu.
bool CStatisticsMenu::SpectatorMatch() const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    return ai && ai->IsCpuVsCpuMatch() && !m_pMPManager && m_pGame->GetCurrenGameState() == CGameState::GS_MATCH;
}

// ---- pure rules ----------------------------------------------------------------

void CStatisticsMenu::PossessionPercent(int p0, int p1, int& team0, int& team1)
{
    // Added in 64 bits, because two large int times could overflow an int sum.
    const long long sum = (long long)p0 + (long long)p1;
    // One percent of the total time, held at 1 or more so that the division below never divides by
    // zero. With times 3000 and 2000 the unit is 50 and team 0 gets 60.
    const long long unit = std::max(1LL, sum / 100);
    long long v = (long long)p0 / unit;
    // The unit is rounded down, so the quotient can pass 100: times 199 and 0 give a unit of 1 and
    // a quotient of 199, cut to 100 here.
    v = std::min(100LL, std::max(0LL, v));
    team0 = (int)v;
    // Taken as the remainder, not worked out from p1, so the two shares add up to 100 whatever the
    // rounding did.
    team1 = 100 - team0;
}

// The counter is the index of the latest kick, counted from 0, and the result is the kick in the
// list's top left cell. Clearing the low bit goes to the start of the latest pair, and 8 less is
// four pairs earlier: counter 11 gives 10, then 2, so kicks 2 to 11 fill the list. Counter 5 gives
// -4, raised to 0.
int CStatisticsMenu::PenaltyListFirstKick(int counter)
{
    if (counter < 0)
        return 0;
    // Five rows of pairs; the last row holds the latest kick.
    return std::max(0, (counter & ~1) - 8);
}

// With counter 10 the list begins at kick 2, so kicks 2 to 10 pass. Kick 11 belongs to the same
// last pair but has not been taken, and its cell stays empty.
bool CStatisticsMenu::PenaltyKickShown(int j, int counter)
{
    // The ring holds kicks counter - 9 ... counter; older slots were written
    // over by later kicks.
    return j >= 0 && j <= counter && j >= counter - 9 && j >= PenaltyListFirstKick(counter);
}

// Returns indices into the rows, not squad records. The candidates are narrowed by one criterion
// after another, so the order of the calls is the order of priority, and more than one index comes
// back when players are still level at the end. With values 85, 85 and 80 for teams 0, 1 and 0 and
// winner 1, the first step leaves rows 0 and 1 and the second leaves row 1.
std::vector<int> CStatisticsMenu::ChooseManOfMatch(const std::vector<RatingRow>& rows, int winner, int human)
{
    std::vector<int> c;
    for (size_t i = 0; i < rows.size(); ++i)
        c.push_back((int)i);
    // The filters below read the first candidate, and callers can rely on an empty result for
    // empty input.
    if (c.empty())
        return c;
    // Keeps the candidates that share the highest key. A single candidate is left alone, since
    // later criteria can no longer change the choice.
    auto keepMax = [&](auto key) {
        if (c.size() < 2)
            return;
        int best = key(rows[c[0]]);
        for (int i : c)
            best = std::max(best, key(rows[i]));
        std::vector<int> k;
        for (int i : c)
            if (key(rows[i]) == best)
                k.push_back(i);
        c.swap(k);
    };
    // Unlike keepMax, a condition can fail for every candidate. In that case the set stays as it
    // was, so a list with rows in it never ends up with no choice.
    auto keepIf = [&](auto pred) {
        if (c.size() < 2)
            return;
        std::vector<int> k;
        for (int i : c)
            if (pred(rows[i]))
                k.push_back(i);
        if (!k.empty())
            c.swap(k);
    };
    keepMax([](const RatingRow& r) { return r.value; });
    // Any other value, such as the -1 passed for a draw, skips this step and leaves players of
    // both teams in.
    if (winner == 0 || winner == 1)
        keepIf([winner](const RatingRow& r) { return r.team == winner; });
    keepMax([](const RatingRow& r) { return r.item5; });
    keepMax([](const RatingRow& r) { return r.item3; });
    // The human side is preferred only after rating, winning team, goals and assists have failed
    // to separate the players.
    keepIf([human](const RatingRow& r) { return r.team == human; });
    keepIf([](const RatingRow& r) { return r.red == 0; });
    // The count is negated so that keepMax picks the fewest yellow cards.
    keepMax([](const RatingRow& r) { return -r.yellow; });
    keepMax([](const RatingRow& r) { return r.item0; });
    return c;
}

// Takes a squad record, not a line-up position. The bounds are tested before any array is read, so
// callers may loop over the full kSquadSize even when the squad is smaller.
bool CStatisticsMenu::MemberPlayed(CTeam* team, int r)
{
    if (!team || r < 0 || r >= CTeam::kSquadSize || r >= team->GetSquadSize())
        return false;
    // The line-up is searched first, so a player now on the pitch counts even if his score sheet
    // shows no running yet.
    for (int k = 0; k < CTeam::kFieldPlayers; ++k)
        if (team->m_LineUp[k].squadRecord == r)
            return true;
    // A player substituted off has time on the pitch in his score sheet.
    return team->m_iOneMatchScore[r][PLY_SCORE_RUN] > 0;
}

// Collects one side's live figures into the compact block that the drawing, the log and the league
// share. Without both teams it returns the block as constructed.
CStatisticsMenu::TeamBlock CStatisticsMenu::ReadTeamBlock(CTeamManager* tm, int side)
{
    TeamBlock b;
    CTeam* team = tm ? tm->GetTeam(side) : nullptr;
    CTeam* other = tm ? tm->GetTeam(1 - side) : nullptr;
    if (!team || !other)
        return b;
    const _MatchFigures& f = tm->GetFigures(side);
    // The counters are 16 bits wide, so a value is limited before it is narrowed: 40000 becomes
    // 32767 instead of wrapping to a negative number, and a negative one becomes 0.
    auto clamp16 = [](long v) { return (int16_t)std::min(32767L, std::max(0L, v)); };
    // The team's shots and, of them, those on target, as the shots booked them.
    b.counters[0] = clamp16(f.m_nShots);
    // Limited by the shot count, so the figure in brackets on the page cannot exceed the one
    // before it.
    b.counters[1] = clamp16(std::min(f.m_nShots, f.m_nShotsOnTarget));
    b.counters[2] = clamp16(f.m_nCorners);
    b.counters[3] = clamp16(f.m_nFreeKicks);
    b.counters[4] = clamp16(f.m_nPenalties);
    // Fouls and cards are kept by the team itself, while the other figures come from the manager's
    // record for the side.
    b.counters[5] = clamp16(team->m_iFoulCount);
    b.counters[6] = clamp16(f.m_nOffsides);
    b.yellow = team->m_sYellowCardCount;
    b.red = team->m_iRedCardCount;
    b.possession = f.m_nPossessionTime;
    return b;
}

// Chooses between the league's stored block and the live one; the page and the log both read
// through here, so they show the same numbers.
CStatisticsMenu::TeamBlock CStatisticsMenu::ShownTeamBlock(CTeamManager* tm, int side)
{
    // Opened from the online league's hub: the league's last match.
    CKXLeagueRuler* league = CTournament::GetKXLeague();
    // The flow alone is not enough. The back button is switched on by OnEnter just when the hub
    // was the previous menu, so it tells this case from the end of a league match being played
    // now.
    if (league && m_bShowBack && m_pMenuFactory && m_pMenuFactory->m_nFlow == kFlowOnlineLeague) {
        TeamBlock b;
        // The stored bytes are copied straight into the block. This works because GoNext saved
        // them from the same type and asserts that the sizes match; a change to TeamBlock changes
        // the stored layout too.
        std::memcpy(&b, league->GetReportStatistics(side), sizeof b);
        return b;
    }
    return ReadTeamBlock(tm, side);
}

// ---- entering and leaving ----------------------------------------------------------

void CStatisticsMenu::OnEnter()
{
    // Coming back from the news screen leaves everything as it was, including the page and the
    // ratings window, and does not report the match to the trophies a second time.
    CMenuFactory* f = m_pMenuFactory;
    if (f && f->GetPreviousMenuId() == kMenuNews)
        return;
    CMenu::OnEnter();
    const int flow = f ? f->m_nFlow : -1;
    m_nPage = 0;
    // Both the flow and the previous menu must point to the hub. The back button, the ticker and
    // the touch layout follow from this one test.
    const bool league = flow == kFlowOnlineLeague && f && f->GetPreviousMenuId() == kMenuOnlineLeague;
    m_bShowBack = league;
    m_bShowTicker = league;
    m_nTouchVariant = league ? 1 : 0;
    m_bCountDown = m_pMPManager != nullptr && CMultiPlayerManager3::m_iNetworkMode != 0;

    CTeamManager* tm = TeamManager();
    const bool penaltyGame = m_pGame && m_pGame->GetMatchHost() && m_pGame->GetMatchHost()->m_flags.penaltyShootOutMode;
    const bool challenge = m_pGame && m_pGame->m_bHistoryChallenge;
    // Results are reported to the trophies at full time only, and not for a penalty game, a
    // history challenge or the league flow.
    if (tm && !penaltyGame && !challenge && flow != kFlowOnlineLeague && tm->CanEndMatch()) {
        // In a session this phone's side comes from the current session state, otherwise from the
        // controlled team. The order matters below, since EndMatch is given the own goals first.
        int own = m_pMPManager ? (GetTeamIDInCurrentState() == 1 ? 1 : 0) : (CTRL_TEAM_GAMEPLAY() == 1 ? 1 : 0);
        CTeam* a = tm->GetTeam(own);
        CTeam* b = tm->GetTeam(1 - own);
        if (CMyAchievement* trophies = m_pGame ? m_pGame->GetMyAchievement() : nullptr)
            trophies->EndMatch(a ? a->m_iGoals : 0, b ? b->m_iGoals : 0);
    }
    // Fills the window before the first draw; GoNext fills it again when it turns to the ratings
    // page.
    initializeScoreIndex();
    if (tm && flow != kFlowOnlineLeague && !penaltyGame)
        LogShownFigures(tm);

    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    // The current ratio is saved before it is overwritten in the next step, and GoBack puts it
    // back when the match resumes. Swapping the two steps would lose the player's speed.
    m_nSavedCvCRatio = ai ? ai->GetCvCUpdateRatio() : 1;
    if (ai)
        ai->SetCvCUpdateRatio(CAIManager::CvCRatio[0]);
    // The waiting and go-on flags must be cleared on each entry. A go-on flag left from the first
    // break would let the next one pass without the other phone.
    m_bWaiting = false;
    m_bGoOn = false;
    m_nBreakEnds = 0;
    m_nHeroScore = 0;
    m_nIdleFrames = 0;
    m_nCursor = 0;
}

// Writes one line of figures per side, and at full time one event for each player who took part.
// It changes nothing in the match and stops at once when the log is off.
void CStatisticsMenu::LogShownFigures(CTeamManager* tm)
{
    if (!MatchEventLog::Enabled())
        return;
    const char* when = tm->CanEndMatch() ? "full_time_stats" : "break_stats";
    for (int side = 0; side < 2; ++side) {
        CTeam* team = tm->GetTeam(side);
        if (!team)
            continue;
        // Read through the same function as the page, so the log matches what the player sees.
        const TeamBlock b = ShownTeamBlock(tm, side);
        char line[160];
        std::snprintf(line, sizeof line, "%s %d goals %d shots %d on_target %d yellow %d red %d", when, side,
                      team->m_iGoals, b.counters[0], b.counters[1], b.yellow, (int)b.red);
        MatchEventLog::Text(line);
        // The ratings page lists these players (the same rule as its rows).
        if (tm->CanEndMatch())
            for (int r = 0; r < CTeam::kSquadSize; ++r)
                if (MemberPlayed(team, r))
                    MatchEventLog::PlayerEvent("rated", side, (uint16_t)team->m_SquadPlayers[r].PlayerID());
    }
}

// Runs when the menu is left and drops the flow, so that the next screen starts without one. The
// two exceptions are cases in which a later screen still needs it.
void CStatisticsMenu::OnExit()
{
    CMenuFactory* f = m_pMenuFactory;
    const bool challenge = m_pGame && m_pGame->m_bHistoryChallenge;
    // For a challenge GoNext stores the won or lost flow for the confirm menu, and for a visit
    // from the hub the league flow is still in use. Clearing either here would lose it.
    if (f && !challenge && !m_bShowBack)
        f->m_nFlow = -1;
    m_nPage = 0;
}

// Puts the first players who took part, in squad order, into each side's window and fills the rest
// with -1. If records 0, 1, 3 and 4 played, the rows hold 0, 1, 3, 4 and then -1.
void CStatisticsMenu::initializeScoreIndex()
{
    CTeamManager* tm = TeamManager();
    for (int side = 0; side < 2; ++side) {
        std::fill(std::begin(m_nScoreIndex[side]), std::end(m_nScoreIndex[side]), -1);
        CTeam* team = tm ? tm->GetTeam(side) : nullptr;
        int n = 0;
        for (int r = 0; team && r < CTeam::kSquadSize && n < kWindowRows; ++r)
            if (MemberPlayed(team, r))
                m_nScoreIndex[side][n++] = r;
    }
}

// Moves one side's window one player further down the squad. If the last row holds record 10,
// record 11 did not play and 12 did, the rows shift up by one and the last becomes 12.
void CStatisticsMenu::UpScoreIndex(int side)
{
    if (side != 0 && side != 1)
        return;
    CTeamManager* tm = TeamManager();
    CTeam* team = tm ? tm->GetTeam(side) : nullptr;
    int* w = m_nScoreIndex[side];
    // An empty last row means that the whole list already fits, so there is nothing to scroll to.
    if (!team || w[kWindowRows - 1] < 0)
        return;
    for (int r = w[kWindowRows - 1] + 1; r < CTeam::kSquadSize; ++r) {
        if (!MemberPlayed(team, r))
            continue;
        // Source and target overlap by all but one row, which memmove allows and memcpy does not.
        std::memmove(w, w + 1, sizeof(int) * (kWindowRows - 1));
        w[kWindowRows - 1] = r;
        // Played after an actual move, so a tap at the end of the list stays silent.
        FrontDraw::Sound(m_pGame, kSfxPage);
        return;
    }
}

// The counterpart of UpScoreIndex: it looks backwards from the first row for an earlier player who
// took part and pushes the last row out.
void CStatisticsMenu::DownScoreIndex(int side)
{
    if (side != 0 && side != 1)
        return;
    CTeamManager* tm = TeamManager();
    CTeam* team = tm ? tm->GetTeam(side) : nullptr;
    int* w = m_nScoreIndex[side];
    // An empty first row means that nobody is listed for this side, so there is no record to
    // search back from.
    if (!team || w[0] < 0)
        return;
    for (int r = w[0] - 1; r >= 0; --r) {
        if (!MemberPlayed(team, r))
            continue;
        std::memmove(w + 1, w, sizeof(int) * (kWindowRows - 1));
        w[0] = r;
        FrontDraw::Sound(m_pGame, kSfxPage);
        return;
    }
}

// ---- input -------------------------------------------------------------------------------

void CStatisticsMenu::Update()
{
    CMenu::Update();
    if (!SpectatorMatch())
        return;
    // Nobody plays in a CPU-versus-CPU match: each page goes on by itself.
    if (++m_nIdleFrames >= kSpectatorHoldFrames) {
        m_nIdleFrames = 0;
        // Takes the same path as a tap, so a spectator's match also passes through the ratings
        // page before it goes on.
        GoNext();
    }
}

// In the league flow the base class handles touches, since the screen then has ordinary menu
// buttons. Otherwise a tap goes on, unless it hits one of the areas of the ratings page.
void CStatisticsMenu::UpdateTouchpad()
{
    CMenuFactory* f = m_pMenuFactory;
    if (f && f->m_nFlow == kFlowOnlineLeague) {
        CMenu::UpdateTouchpad();
        return;
    }
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    // Acts on the release alone: the finger is up now and was down before. A held finger would
    // otherwise turn a page on each frame.
    if (!pad || pad->IsPressed() || !pad->WasPressed())
        return;
    const stTouchPoint p = pad->GetPoint();
    const int x = p.x, y = p.y;
    // A tap restarts the spectator's waiting time, so a page that has just been scrolled is not
    // turned away at once.
    m_nIdleFrames = 0;
    if (m_nPage == 0) {
        GoNext();
        return;
    }
    stMenuTouchList* list = m_pGame ? m_pGame->GetTouchList(m_nTouchVariant) : nullptr;
    if (list) {
        // Searched from the last rectangle to the first, so where two overlap the one added later
        // wins. The count is limited to the size of the array.
        for (int i = std::min<int>(list->count, stMenuTouchList::kMaxRects) - 1; i >= 0; --i) {
            const stMenuTouchRect& r = list->rects[i];
            // The right and bottom edges are outside: a rectangle at x 10 with width 20 takes 10
            // to 29, so neighbours that touch do not share a pixel.
            if (x < r.x || y < r.y || x >= r.x + r.width || y >= r.y + r.height)
                continue;
            // The team panels meet at x 442, so a rectangle that starts beyond it belongs to team
            // 1. The cursor is set before the move handlers are called.
            m_nCursor = r.x > 442 ? 1 : 0;
            if (r.type == TOUCH_UP)
                OnItemMoveUp();
            else if (r.type == TOUCH_DOWN)
                OnItemMoveDown();
            // A tap inside a rectangle ends here whatever its type, so scrolling does not also
            // leave the page.
            return;
        }
    }
    GoNext();
}

namespace {

// On a client: the host left the break. Its kick-off, or, when the
// kick-off's announcements were lost or overtaken by the next state within
// one of this phone's frames, any later state of the match. The host leaves
// only once this phone's go-on reached it, and the result message that said
// so may never come.
bool HostPlaysOn(const CMultiPlayerManager3* mp)
{
    // The host itself always gets false. State 15 is left out of the list because it is the result
    // state, where both phones wait for each other and other tests apply. The caller must pass a
    // manager that is not null.
    const int st = mp->m_nCurState;
    return !mp->m_bIsParent && (st == 11 || st == 12 || st == 13 || st == 14 || st == 16 || st == 17);
}

}  // namespace

// Polled from DrawItems while the screen is up. It acts only for a player who has already tapped
// and is waiting, so the other phone's progress never closes the figures before he has finished
// with them.
void CStatisticsMenu::UpdateDataFromMPManager()
{
    CMultiPlayerManager3* mp = m_pMPManager;
    if (!mp)
        return;
    if (HostPlaysOn(mp) && m_bWaiting && !m_bGoOn) {
        // Set before the call, because GoNext reads it to get past its own waiting checks. It also
        // keeps the next poll from going on a second time.
        m_bGoOn = true;
        GoNext();
        return;
    }
    // After the match: the other player has gone on too (and the host's
    // ratings have arrived on the client).
    if (mp->m_nCurState == 15 && m_bWaiting && !m_bGoOn) {
        // The cast gives null when the current state object is of another type, and the wait then
        // simply continues.
        const auto* state = dynamic_cast<const CMPM3State_Result*>(mp->m_pCurState);
        if (state && state->BothContinued() && state->RatingsArrived()) {
            m_bGoOn = true;
            GoNext();
        }
    }
}

// ---- going on ------------------------------------------------------------------------------

void CStatisticsMenu::StopSounds()
{
    // Silences the break before leaving, then plays the leaving sound.
    CSoundManager* sound = m_pGame ? m_pGame->GetSoundManager() : nullptr;
    if (!sound)
        return;
    sound->StopBGM();
    CTeamManager* tm = TeamManager();
    _TeamShareStatus* s = tm ? tm->GetShareStatus() : nullptr;
    const int period = s ? s->m_nPeriod : 0;
    // After periods 1 and 3 just sounds 1 and 3 are stopped and the others keep running; in the
    // remaining cases everything stops. Without a share status the period counts as 0 and
    // everything stops.
    if (period == 1 || period == 3) {
        sound->Stop(1);
        sound->Stop(3);
    } else {
        sound->StopAll();
    }
    // This comes last, because StopAll would cut the sound off. It is left out after a wait, when
    // the leaving is not a direct answer to a tap.
    if (!m_bWaiting)
        sound->PlaySFX(kSfxLeave, 0, 0);
}

// Checks run from the narrowest case to the general one: page turn, session, penalty game, online
// league, league and careers, tournament, then single match. Most branches return, so a new case
// must be placed before a broader one that would also catch it.
void CStatisticsMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    CTeamManager* tm = TeamManager();
    _TeamShareStatus* s = tm ? tm->GetShareStatus() : nullptr;
    const int flow = f ? f->m_nFlow : -1;
    m_nIdleFrames = 0;

    // Between periods the first tap shows the ratings.
    if (m_nPage == 0 && s && s->m_eMatchState == kMatchStateBetweenPeriods && flow != kFlowOnlineLeague &&
        s->m_nPeriod != kPeriodShootOut) {
        FrontDraw::Sound(m_pGame, kSfxPage);
        m_nPage = 1;
        // The window is built again from the top, so scrolling from an earlier visit does not
        // carry over.
        initializeScoreIndex();
        return;
    }
    if (CMultiPlayerManager3* mp = m_pMPManager) {
        // The cast is tried in state 15 alone; in other states, or if the object is of another
        // type, the branches below decide.
        auto* state = mp->m_nCurState == 15 ? dynamic_cast<CMPM3State_Result*>(mp->m_pCurState) : nullptr;
        if (state) {
            // This player goes on; both phones leave together, the client
            // only once the host's ratings are in.
            state->m_bMyContinue = 1;
            // The go-on flag replaces the check on both players but not the one on the ratings: a
            // client without the host's ratings waits in either case.
            if (!state->RatingsArrived() || (!m_bGoOn && !state->BothContinued())) {
                if (!m_bWaiting)
                    std::fprintf(stderr, "statistics: waits for the other phone (session state 15)\n");
                // The message above is printed at the first wait only, since this flag is already
                // set when later taps come through here.
                m_bWaiting = true;
                return;
            }
            m_bGoOn = true;
        } else if (HostPlaysOn(mp)) {
            // The host plays on, in whichever state: this phone follows it.
            m_bGoOn = true;
        } else {
            // Reached by the host, by a client in a state that HostPlaysOn does not list, or in
            // state 15 without a usable result object. State 11 can only be the host's here, as a
            // client in it was taken by the branch above.
            const bool result = mp->m_nCurState == 15 && (m_bGoOn || mp->m_bIsParent);
            if (!result && mp->m_nCurState != 11) {
                std::fprintf(stderr, "statistics: stays (session state %d, going on %d)\n", mp->m_nCurState,
                             m_bGoOn ? 1 : 0);
                return;
            }
        }
        std::fprintf(stderr, "statistics: goes on (session state %d)\n", mp->m_nCurState);
    }
    // Placed after the waiting returns above, so a player who is still held back keeps the sound.
    StopSounds();

    // With a flow set, the factory line-up goes back to its plain order, in which position i holds
    // squad slot i, so the next screen does not start from this match's changes.
    if (flow != -1 && f)
        for (int i = 0; i < 30; ++i)
            f->m_nLineUp[i] = i;
    if (flow == kFlowPenaltyGame) {
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_MENU);
        if (f)
            f->ChangeMenu(kMenuRematch);
        ClearCardAndInjuryInfo();
        return;
    }
    if (flow == kFlowOnlineLeague) {
        if (f)
            f->ChangeMenu(kMenuOnlineLeague);
        ClearCardAndInjuryInfo();
        return;
    }

    CTournament* t = CTournament::GetTournament();
    const bool inTournament = t && t->IsInTournament();
    // -1 outside a tournament matches none of the types tested below.
    const int type = inTournament ? t->GetCurTourType() : -1;
    const bool canEnd = tm && tm->CanEndMatch();
    CMyAchievement* trophies = m_pGame ? m_pGame->GetMyAchievement() : nullptr;
    // OnEnter has already given this object the final score, so the flag is read after that call.
    const bool newTrophy = trophies && trophies->m_bNewAchievement;

    if (type == 17 || type == 18 || type == 19) {
        // At a break the match resumes, and the card and injury bytes are not cleared, so they
        // stay in place for the next period.
        if (!canEnd) {
            GoBack();
            return;
        }
        if (type == 17) {
            // The result goes to the ruler before IncRound moves it to the next round, and the
            // automatic save follows both. In another order the result could be booked under the
            // wrong round or be missing from the save.
            SetMyMatchValue(false);
            // The league keeps the match's figures for its hub's statistics.
            if (CKXLeagueRuler* league = CTournament::GetKXLeague()) {
                static_assert(sizeof(TeamBlock) == CKXLeagueRuler::kStatBlockSize, "a side's figures block");
                const TeamBlock b0 = ReadTeamBlock(tm, 0), b1 = ReadTeamBlock(tm, 1);
                // The league takes plain bytes, so each block is copied into an array of its own
                // size. ShownTeamBlock later does the reverse.
                uint8_t s0[sizeof b0], s1[sizeof b1];
                std::memcpy(s0, &b0, sizeof b0);
                std::memcpy(s1, &b1, sizeof b1);
                league->SetLastMatchStatistics(s0, s1);
            }
            if (IMatchRuler* ruler = CTournament::GetCurTournament())
                ruler->IncRound();
            t->AutoSaveTournament();
            if (newTrophy) {
                // The trophy screen comes first, so the menu to open afterwards is stored with the
                // trophies instead of being changed here.
                trophies->m_nReturnScreen = kMenuOnlineLeague;
                if (m_pGame)
                    m_pGame->SetGameState(CGameState::GS_TROPHY);
            } else {
                if (m_pGame)
                    m_pGame->SetGameState(CGameState::GS_MENU);
                if (f)
                    f->ChangeMenu(kMenuOnlineLeague);
            }
        } else {
            // The careers' own updates come with their screens; the result
            // goes to the ruler the same way. The player career then books
            // the hero's own part of the match.
            CBecomeLegend* legend = type == 19 ? t->GetBecomeLegend() : nullptr;
            // The career object is fetched for type 19 alone, so national stays false for type 18.
            const bool national = legend && legend->IsNationalMatchDay();
            SetMyMatchValue(national);
            if (legend && tm) {
                MatchResult result;
                result.m_nTeamID[0] = result.m_nTeamID[1] = 0xFFFF;
                result.m_nGoals[0] = result.m_nGoals[1] = 0xFFFF;
                tm->GetMatchResult(result);
                std::vector<unsigned short> ratings;
                tm->GetPlayerScore(ratings);
                std::vector<PlayerCardsInjuryInfo> cards;
                tm->GetPlayerCardsInjuryInfo(cards);
                // The hero's update gets its own freshly read result, ratings and cards, after
                // SetMyMatchValue has given the ruler the same match.
                legend->UpdateHeroAfterMatch(result, ratings, cards, national);
            }
            if (f)
                f->ChangeMenu(kMenuMatchDayResults);
            if (m_pGame)
                m_pGame->SetGameState(CGameState::GS_MENU);
        }
        ClearCardAndInjuryInfo();
        return;
    }

    // In a session nothing below runs without the go-on flag, not even the return to the next
    // period.
    if (m_pMPManager && !m_bGoOn) {
        m_bWaiting = true;
        return;
    }
    if (!canEnd) {
        GoBack();
        return;
    }
    if (inTournament) {
        // The match's values are stored before the menu changes, so the results screen can read
        // them.
        SetMyMatchValue(false);
        if (f)
            f->ChangeMenu(kMenuMatchDayResults);
        initializeScoreIndex();
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_MENU);
        ClearCardAndInjuryInfo();
        return;
    }

    const bool challenge = m_pGame && m_pGame->m_bHistoryChallenge;
    // A new trophy is not shown after a challenge; the challenge's own outcome screen has
    // priority.
    if (newTrophy && !challenge) {
        trophies->m_nReturnScreen = kMenuRematch;
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_TROPHY);
    } else {
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_MENU);
        if (!challenge) {
            if (f)
                f->ChangeMenu(kMenuRematch);
        } else if (flow == kFlowChallengeInfo) {
            if (f) {
                f->ChangeMenu(kMenuChallengeList);
                // OnExit leaves the flow alone for a challenge, so it is cleared by hand here.
                f->m_nFlow = -1;
            }
        } else {
            if (f) {
                // The goal is judged while the match's teams are still available, and the flow is
                // set before the menu changes so that the confirm screen finds the outcome. The
                // call also stores a first success.
                f->m_nFlow = AchievedChallengeGoal() ? kFlowChallengeWon : kFlowChallengeLost;
                f->ChangeMenu(kMenuConfirm);
            }
        }
    }
    ClearCardAndInjuryInfo();
}

// Leaves without a final result: to the hub in the league flow, otherwise back into the running
// match.
void CStatisticsMenu::GoBack()
{
    CMenuFactory* f = m_pMenuFactory;
    const int flow = f ? f->m_nFlow : -1;
    if (flow == kFlowOnlineLeague) {
        if (f)
            f->ChangeMenu(kMenuOnlineLeague);
        ClearCardAndInjuryInfo();
        return;
    }
    // The match resumes with the next period (the match state changes ends
    // and sets up the kick-off).
    ++m_nBreakEnds;
    if (m_pGame)
        m_pGame->EndMatchBreak();
    // Restores the ratio that OnEnter replaced, so the next period runs at the speed chosen before
    // the break.
    if (CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr)
        ai->SetCvCUpdateRatio(m_nSavedCvCRatio);
}

// Hands the finished match to the current ruler as cards and injuries, result, statistics and
// player scores. The national flag travels with the scores alone. Without a ruler or a team
// manager nothing is stored.
void CStatisticsMenu::SetMyMatchValue(bool national)
{
    IMatchRuler* ruler = CTournament::GetCurTournament();
    CTeamManager* tm = TeamManager();
    if (!ruler || !tm)
        return;
    std::vector<PlayerCardsInjuryInfo> cards;
    tm->GetPlayerCardsInjuryInfo(cards);
    ruler->SetCurPlayerCardsInjurInfo(cards);
    MatchResult result;
    // The preset 0xFFFF keeps a field that was not filled apart from a real team 0 or a score of
    // 0.
    result.m_nTeamID[0] = result.m_nTeamID[1] = 0xFFFF;
    result.m_nGoals[0] = result.m_nGoals[1] = 0xFFFF;
    tm->GetMatchResult(result);
    ruler->SetCurMatchRecord(result);
    MatchStatisticsInfo info;
    tm->GetMatchStatisticsInfo(info);
    ruler->SetCurMatchStatisticsInfo(info);
    std::vector<unsigned short> scores;
    tm->GetPlayerScore(scores);
    ruler->SetPlayerScore(scores, national);
}

// Tells whether the challenge being played has been met, and stores its first success. A missing
// match, a challenge number out of range or a lost-challenge flag gives false before any goals are
// compared.
bool CStatisticsMenu::AchievedChallengeGoal()
{
    CTournament* t = CTournament::GetTournament();
    CTeamManager* tm = TeamManager();
    if (!t || !tm)
        return false;
    const int c = t->GetPlayingChallenge();
    if (c < 0 || c >= DataBaseLayout::kChallengeCount)
        return false;
    if (tm->IsHistoryChallengeLose())
        return false;
    const int human = kHumanHomeAway[c] == 1 ? 1 : 0;
    CTeam* own = tm->GetTeam(human);
    CTeam* other = tm->GetTeam(1 - human);
    if (!own || !other)
        return false;
    // The minimum number of goals applies to every challenge, so even a win fails below it. The
    // cases that follow add their own conditions.
    if (own->m_iGoals < CHistoryChallengeMenu::MinimumGoals(c))
        return false;
    const bool won = own->m_iGoals > other->m_iGoals;
    const bool lost = own->m_iGoals < other->m_iGoals;
    bool achieved = false;
    switch (c) {
    case 1:
    case 5: {
        // Challenges 1 and 5 need a win in which one particular player, given by his id, scores
        // for the human side.
        const uint16_t scorer = c == 1 ? 54 : 117;
        MatchStatisticsInfo info;
        tm->GetMatchStatisticsInfo(info);
        bool scored = false;
        // One matching goal is enough, and later goals by others do not undo it.
        for (const TeamGoalInfo& gl : info.m_Goals[human])
            scored = scored || gl.m_nScorer == scorer;
        achieved = won && own->m_iGoals >= 1 && scored;
        break;
    }
    case 7: {
        const int shootOutStart = tm->GetFigures(1 - human).m_nShootOutGoals;
        // With 3 goals or fewer for the other side a win is enough. With 5, say, the win counts
        // only if the other side's shoot-out figure is at most 4.
        achieved = won && (other->m_iGoals <= 3 || shootOutStart <= 4);
        break;
    }
    case 9:
    // These two are also met by a draw.
    case 13: achieved = !lost; break;
    default: achieved = won; break;
    }
    if (!achieved)
        return false;
    // Cleared first, so a repeated success does not count as a first one. A stored result of -1
    // means not yet achieved; it then becomes 0 and is saved, and later successes return true
    // without saving again.
    t->SetChallengeFirstTimeUnlock(false);
    if (t->GetChallengeResult(c) == -1) {
        t->SetChallengeFirstTimeUnlock(true);
        t->SetChallengeResult(c, 0);
        t->SaveChallengeResults();
    }
    return true;
}

// Zeroes the slot bytes in two places, the device's match info and the teams themselves. Both must
// be cleared, or one copy would carry over into the next match.
void CStatisticsMenu::ClearCardAndInjuryInfo()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = TeamManager();
    for (int side = 0; side < 2; ++side) {
        if (d)
            std::fill(std::begin(d->GetMatchInfo()->m_SlotByte[side]), std::end(d->GetMatchInfo()->m_SlotByte[side]),
                      0);
        if (CTeam* team = tm ? tm->GetTeam(side) : nullptr)
            std::fill(std::begin(team->m_slotBytes), std::end(team->m_slotBytes), 0);
    }
}

// ---- drawing ---------------------------------------------------------------------------------

void CStatisticsMenu::DrawTitle(CGraphics* g)
{
    // Elsewhere the match header takes the place of a title.
    if (m_pMenuFactory && m_pMenuFactory->m_nFlow == kFlowOnlineLeague)
        CMenu::DrawTitle(g, kTitleText);
}

void CStatisticsMenu::DrawBG(CGraphics* g)
{
    CMenuFactory* f = m_pMenuFactory;
    if (!g || !f)
        return;
    if (f->m_nFlow == kFlowOnlineLeague) {
        CMenu::DrawBG(g);
        return;
    }
    // No panels are drawn during a wait, since DrawItems then shows the waiting display instead of
    // the pages.
    if (m_bWaiting)
        return;
    const bool penaltyGame = m_pGame && m_pGame->GetMatchHost() && m_pGame->GetMatchHost()->m_flags.penaltyShootOutMode;
    if (m_nPage == 0) {
        // The list of a penalty game gets a panel 66 pixels taller than the figures page.
        f->FillRoundRect(g, 172, 102, 540, penaltyGame ? 360 : 294, kPanelColour);
    } else {
        f->FillRoundRect(g, 174, 104, 536, 356, kPanelColour);
        // The two team panels are 243 wide: the left one ends at 440 and the right one starts at
        // 444, which leaves a gap around the centre line at 442.
        f->FillRoundRect(g, 197, 122, 243, 310, kPanelColour);
        f->FillRoundRect(g, 444, 122, 243, 310, kPanelColour);
    }
}

// Draws the part common to both pages: heading frame, labels, flags, short names and score. t
// shifts the flags and the score vertically, so with -20 the flags are at y 47 and with -10 at 57.
void CStatisticsMenu::DrawHeader(CGraphics* g, int t)
{
    CMenuFactory* f = m_pMenuFactory;
    CTeamManager* tm = TeamManager();
    CTeam* a = tm ? tm->GetTeam(0) : nullptr;
    CTeam* b = tm ? tm->GetTeam(1) : nullptr;
    const bool penaltyGame = m_pGame && m_pGame->GetMatchHost() && m_pGame->GetMatchHost()->m_flags.penaltyShootOutMode;
    const int lang = LanguageOf(m_pGame);
    FrontDraw::Frame(f, MENU_SPRITE_PAUSE, g, m_nPage == 0 && !penaltyGame ? kHeaderFrameStats : kHeaderFrameRatings,
                     172, 3);
    if (!penaltyGame) {
        const int y = m_nPage == 0 ? 249 : 285;
        if (lang == 5) {
            FrontDraw::Frame(f, MENU_SPRITE_INTERFACE, g, 168, 172, y - 37);
            FrontDraw::Frame(f, MENU_SPRITE_INTERFACE, g, 169, 683, y - 43);
        } else if (lang >= 0 && lang < 5) {
            FrontDraw::Frame(f, MENU_SPRITE_INTERFACE, g, kLabelLeft[lang], 186, y);
            FrontDraw::Frame(f, MENU_SPRITE_INTERFACE, g, kLabelRight[lang], 696, y);
        }
    }
    // A missing team is drawn with id 0 and, below, with 0 goals, so the header needs no special
    // case.
    const int id0 = a ? a->m_iTeamID : 0;
    const int id1 = b ? b->m_iTeamID : 0;
    f->DrawFlag(g, id0, 238, t + 67);
    f->DrawFlag(g, id1, 580, t + 67);
    FrontDraw::Frame(f, MENU_SPRITE_PAUSE, g, kScoreFrame, 387, t + 72);
    const int abbrY = (lang == 5 || lang == 16) ? 24 : 22;
    if (CFont* font = Font(5)) {
        font->SetFontColor(0);
        font->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)id0)), 238, abbrY, 1);
        font->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)id1)), 580, abbrY, 1);
    }
    if (CFont* font = Font(6)) {
        font->SetFontColor(lang > 4 ? 1 : 0);
        char text[16];
        std::snprintf(text, sizeof text, "%d", a ? a->m_iGoals : 0);
        font->DrawString(g, text, 412, t + 86, 3);
        font->DrawString(g, const_cast<char*>("-"), 442, t + 86, 3);
        std::snprintf(text, sizeof text, "%d", b ? b->m_iGoals : 0);
        font->DrawString(g, text, 472, t + 86, 3);
    }
}

// r is the vertical offset of the table. The heading uses a third of it, so going from 35 to 45
// moves the rows by 10 pixels but the heading by 4, from 105 to 109.
void CStatisticsMenu::DrawTeamStatistics(CGraphics* g, int r, const TeamBlock& b0, const TeamBlock& b1)
{
    CMenuFactory* f = m_pMenuFactory;
    if (CFont* font = Font(3)) {
        font->SetFontColor(0);
        font->DrawString(g, kStatsHeaderText, 442, r / 3 + 94, 1);
    }
    for (int k = 0; k < 8; ++k) {
        g->m_color = kBandColour;
        // Bands are 27 high and 28 apart, which leaves a one-pixel line between rows. With r at 35
        // the first starts at 132 and the last at 328.
        g->FillRect(217, r + 97 + 28 * k, 450, 27);
    }
    int p0 = 0, p1 = 0;
    // Worked out once for both sides, since each share depends on the other side's time.
    PossessionPercent(b0.possession, b1.possession, p0, p1);
    CFont* font = Font(2);
    for (int row = 0; row < 8; ++row) {
        const int y = r + 102 + 28 * row;
        char v0[24], v1[24];
        const TeamBlock* blocks[2] = {&b0, &b1};
        char* out[2] = {v0, v1};
        for (int s = 0; s < 2; ++s) {
            const TeamBlock& b = *blocks[s];
            switch (row) {
            // Two rows hold a pair of figures: shots with those on target in brackets, and, in row
            // 4, fouls with offsides.
            case 0: std::snprintf(out[s], 24, "%d (%d)", b.counters[0], b.counters[1]); break;
            case 1: std::snprintf(out[s], 24, "%d", b.counters[2]); break;
            case 2: std::snprintf(out[s], 24, "%d", b.counters[3]); break;
            case 3: std::snprintf(out[s], 24, "%d", b.counters[4]); break;
            case 4: std::snprintf(out[s], 24, "%d (%d)", b.counters[5], b.counters[6]); break;
            case 5: std::snprintf(out[s], 24, "%d", b.yellow); break;
            case 6: std::snprintf(out[s], 24, "%d", (int)b.red); break;
            default: std::snprintf(out[s], 24, "%d%%", s == 0 ? p0 : p1); break;
            }
        }
        if (row == 5 || row == 6) {
            // Row 5 has its text at r + 242, so the 18-pixel square starts two pixels above it and
            // lies inside the band.
            const int sy = r + 240 + 28 * (row - 5);
            g->m_color = row == 5 ? 0xFFFFD800 : 0xFFD01010;
            g->FillRect(436, sy, 18, 18);
            g->m_color = row == 5 ? (uint32_t)kYellowOutline : 0xFF000000;
            g->DrawRect(436, sy, 18, 18);
        }
        // Tested after the card squares, so these still appear when the font is missing.
        if (!font)
            continue;
        font->SetFontColor(0);
        if (kRowLabel[row] > 0)
            font->DrawString(g, kRowLabel[row], 442, y, 1);
        font->DrawString(g, v0, 262, y, 1);
        font->DrawString(g, v1, 622, y, 1);
    }
    (void)f;
}

// Draws five rows of kicks, one pair per row. The boxes are drawn for all five rows, while the
// marks and names appear just for kicks that PenaltyKickShown accepts.
void CStatisticsMenu::DrawPenaltyList(CGraphics* g, int r)
{
    CTeamManager* tm = TeamManager();
    _TeamShareStatus* s = tm ? tm->GetShareStatus() : nullptr;
    if (!s)
        return;
    const int counter = s->m_nShootOutKicks;
    const int first = PenaltyListFirstKick(counter);
    CFont* font = Font(2);
    for (int k = 0; k < 5; ++k) {
        const int y = r + 107 + 28 * k;
        g->m_color = kKickBoxColour;
        g->FillRect(233, y, 19, 18);
        g->FillRect(633, y, 19, 18);
        g->FillRect(317, y, 125, 18);
        g->FillRect(443, y, 125, 18);
        for (int side = 0; side < 2; ++side) {
            // Even kicks go to team 0 on the left and odd ones to team 1 on the right. With the
            // first kick at 2, row 1 shows kicks 4 and 5.
            const int j = first + 2 * k + side;
            if (!PenaltyKickShown(j, counter) || !font)
                continue;
            // Kicks are stored in a ring, so the running number is reduced to its slot.
            // PenaltyKickShown has already ruled out kicks whose slot now holds a later one.
            const int slot = j % _TeamShareStatus::kShootOutRing;
            const bool scored = s->m_nShootOutResults[slot] == 1;
            CTeam* team = tm->GetTeam(side);
            const int taker = s->m_nShootOutTakers[slot];
            font->SetFontColor(0);
            font->DrawString(g, const_cast<char*>(scored ? "O" : "X"), side == 0 ? 243 : 643, y + 4, 17);
            // The taker is checked against the squad size before he is used as an index; an
            // unknown taker keeps his mark but gets no name.
            if (team && taker >= 0 && taker < CTeam::kSquadSize) {
                char name[20];
                // At most 16 bytes of the name are copied, which fits the buffer with its end
                // mark.
                std::snprintf(name, sizeof name, "%.16s", team->m_SquadPlayers[taker].Name());
                font->DrawString(g, name, side == 0 ? 262 : 622, y + 3, side == 0 ? 20 : 24);
            }
        }
    }
}

// Gives a rating as whole tenths, so 68 stands for 6.8. On a client in the result state the host's
// value is used, so both phones show the same ratings; otherwise a score of 678 splits into 6 and
// 8 and makes 68. An unknown team or record gives 0.
int CStatisticsMenu::RatingTenths(int side, int rec)
{
    // The client shows the ratings the host worked out.
    if (m_pMPManager && !m_pMPManager->m_bIsParent && m_pMPManager->m_nCurState == 15 && rec >= 0 &&
        rec < kRatingsPerTeam)
        if (const auto* state = dynamic_cast<const CMPM3State_Result*>(m_pMPManager->m_pCurState))
            return state->RatingOf(side, rec);
    CTeamManager* tm = TeamManager();
    CTeam* team = tm && (side == 0 || side == 1) ? tm->GetTeam(side) : nullptr;
    if (!team || rec < 0 || rec >= CTeam::kSquadSize)
        return 0;
    int whole = 0, tenth = 0;
    splitPlayerScore(team->GetPlyTotalScoreInOneMatch(rec), whole, tenth);
    return whole * 10 + tenth;
}

// Draws both sides' ratings windows and, at full time, marks the man of the match. The loop also
// collects a row of figures for each player drawn, which ChooseManOfMatch then compares.
void CStatisticsMenu::drawPlayerScore(CGraphics* g, int, int)
{
    CMenuFactory* f = m_pMenuFactory;
    CTeamManager* tm = TeamManager();
    if (!tm || !g)
        return;
    // The table starts lower when the screen was opened from the hub. Rows are 27 apart and
    // counted from 1, so with 107 the first is at 134.
    const int b = m_bShowBack ? 142 : 107;
    CFont* font2 = Font(2);
    if (font2) {
        font2->SetFontColor(0);
        font2->DrawString(g, kRatingsHeaderText, 442, b + 3, 1);
    }
    const int lang = LanguageOf(m_pGame);
    // These languages print a plain point; for the others the separator is taken from the text
    // table.
    const bool dot = lang == 5 || lang == 6 || lang == 14 || lang == 16;
    std::vector<RatingRow> rows;
    std::vector<std::pair<int, int>> where;  // (side, row)
    for (int k = 0; k < kWindowRows; ++k) {
        const int y = b + 27 * (k + 1);
        for (int side = 0; side < 2; ++side) {
            // Is -1 in an empty row, which the test below skips before the record is used as an
            // index.
            const int rec = m_nScoreIndex[side][k];
            CTeam* team = tm->GetTeam(side);
            if (!team || rec < 0 || rec >= CTeam::kSquadSize)
                continue;
            const _PlayerDataBase& p = team->m_SquadPlayers[rec];
            const int score = team->GetPlyTotalScoreInOneMatch(rec);
            const int tenths = RatingTenths(side, rec);
            const int whole = tenths / 10, tenth = tenths % 10;
            RatingRow row;
            // The comparison uses the rounded value, so two players who show the same rating count
            // as level even if their raw scores differ.
            row.value = whole * 10 + tenth;
            row.team = side;
            row.item5 = team->m_iOneMatchScore[rec][PLY_SCORE_GOAL];
            row.item3 = team->m_iOneMatchScore[rec][PLY_SCORE_ASSIST];
            row.yellow = team->m_CardInfo[rec].m_iYellowCards;
            row.red = team->m_CardInfo[rec].m_bRedCard;
            row.item0 = team->m_iOneMatchScore[rec][PLY_SCORE_RUN];
            // The two lists must grow together: an index returned by ChooseManOfMatch is used to
            // look up the side and row of the same player.
            rows.push_back(row);
            where.push_back({side, k});
            if (p.PlayerID() == kHeroPlayerId)
                m_nHeroScore = score;
            // Comes after the figures are collected, so the mark is placed correctly even without
            // the font.
            if (!font2)
                continue;
            char text[24];
            std::snprintf(text, sizeof text, "%d", p.data[_PlayerDataBase::kShirtNumber]);
            font2->DrawString(g, text, side == 0 ? 217 : 464, y, 1);
            char name[20];
            std::snprintf(name, sizeof name, "%.16s", p.Name());
            f->DrawScrollingName(g, name, side == 0 ? 259 : 507, y - 2, 125, 22, font2, 0, 4, side == 1, 0);
            if (dot) {
                std::snprintf(text, sizeof text, "%d.%d", whole, tenth);
            } else {
                const char* sep = StringInGame::GetText(kDecimalText);
                std::snprintf(text, sizeof text, "%d%s%d", whole, sep ? sep : ".", tenth);
            }
            font2->DrawString(g, text, side == 0 ? 395 : 642, y, 1);
        }
        // Separators go between rows, so none follows the last one.
        if (k < kWindowRows - 1) {
            FrontDraw::Frame(f, MENU_SPRITE_PAUSE, g, kRowSeparatorFrame, 215, y + 13);
            FrontDraw::Frame(f, MENU_SPRITE_PAUSE, g, kRowSeparatorFrame, 462, y + 13);
        }
    }
    if (tm->CanEndMatch()) {
        CTeam* a = tm->GetTeam(0);
        CTeam* bb = tm->GetTeam(1);
        // A draw gives -1, which turns off the preference for the winning team.
        const int winner = (a && bb && a->m_iGoals != bb->m_iGoals) ? (a->m_iGoals > bb->m_iGoals ? 0 : 1) : -1;
        std::vector<int> mom = ChooseManOfMatch(rows, winner, CTRL_TEAM_GAMEPLAY() == 1 ? 1 : 0);
        // Row order: row 0 left, row 0 right, row 1 left ...; the rows were
        // collected in that order.
        const size_t marks = m_pMPManager ? mom.size() : std::min<size_t>(1, mom.size());
        // In a session all players still level get the mark; otherwise just the first in this
        // order does.
        std::sort(mom.begin(), mom.end());
        for (size_t i = 0; i < marks; ++i) {
            const auto& w = where[(size_t)mom[i]];
            // The same formula as for the rows above: row 2 with b at 107 is at 188, and the mark
            // is drawn at 186.
            const int y = b + 27 * (w.second + 1);
            FrontDraw::Frame(f, MENU_SPRITE_PAUSE, g, kManOfMatchFrame, w.first == 0 ? 195 : 443, y - 2);
        }
    }
    if (font2 && (!f || f->m_nFlow != kFlowOnlineLeague))
        font2->DrawString(g, kGoOnText, 442, lang == 5 ? 449 : 459, 1);
}

void CStatisticsMenu::DrawItems(CGraphics* g)
{
    // The session is polled here, before the test for graphics, so a waiting phone can go on even
    // in a pass that draws nothing. The call may change the menu through GoNext.
    UpdateDataFromMPManager();
    if (!g)
        return;
    if (m_bWaiting) {
        DrawWaiting(g, true);
        return;
    }
    CMenuFactory* f = m_pMenuFactory;
    const int flow = f ? f->m_nFlow : -1;
    // Both offsets are 10 pixels larger when the screen was opened from the hub, which moves the
    // header and the table down together.
    const int r = m_bShowBack ? 45 : 35;
    const int t = m_bShowBack ? -10 : -20;
    DrawHeader(g, t);
    const bool penaltyGame = m_pGame && m_pGame->GetMatchHost() && m_pGame->GetMatchHost()->m_flags.penaltyShootOutMode;
    if (m_nPage == 0) {
        CTeamManager* tm = TeamManager();
        // A penalty game lists its kicks in place of the team figures.
        if (penaltyGame)
            DrawPenaltyList(g, r);
        else
            DrawTeamStatistics(g, r, ShownTeamBlock(tm, 0), ShownTeamBlock(tm, 1));
        // The prompt to go on is left out in the league flow, where the menu's own buttons are
        // used.
        if (flow != kFlowOnlineLeague)
            if (CFont* font = Font(2)) {
                font->SetFontColor(0);
                font->DrawString(g, kGoOnText, 432, 380, 1);
            }
        return;
    }
    CTeamManager* tm = TeamManager();
    CTeam* a = tm ? tm->GetTeam(0) : nullptr;
    CTeam* b = tm ? tm->GetTeam(1) : nullptr;
    drawPlayerScore(g, a ? a->m_iTeamID : 0, b ? b->m_iTeamID : 0);
}
