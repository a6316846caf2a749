/*
 * Follows a match frame by frame and gathers what it shows of restarts, waits, early shots, team
 * shape, running speeds and the ball's reach. Frame is the way in: it moves the clock on, compares
 * the match state with the one seen last, passes a restart just taken to RestartTaken and open
 * play to Shape and Speeds. They add to one running record, and a ring of recent positions gives
 * Speeds its distances. Get copies that record and fills in totals from the tally and the event
 * reader, which must have read the frame before Frame does.
 */
#include "tools/match/MatchMeasures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/states/PlayerState.h"
#include "tools/match/MatchEvents.h"
#include "tools/match/PlayTally.h"

namespace {

// The goal lines lie at x = -135168 and +135168, at 2560 units a metre 52.8 m either side of the
// centre spot.
enum { kGoalLineX = 135168, kUnitsPerMetre = 2560 };

// Get copies these arrays index by index, so a size changed in one class alone would drop entries
// or read past the end.
static_assert((int)MatchMeasures::kResults == (int)CPlayTally::kResults, "one count per way a shot ends");
static_assert((int)MatchMeasures::kDistanceBins == (int)CPlayTally::kDistanceBins, "the tally's distance bins");
static_assert((int)MatchMeasures::kPassKinds == (int)CPlayTally::kPassKinds, "one count per kind of pass");

// The states that end with a kick or a throw that puts the ball back in
// play; the kick-off after a goal is taken in the goal's state.
bool IsRestart(int state)
{
    switch (state) {
    case MATCH_STATE_GOAL:
    case MATCH_STATE_KICK_OFF:
    case MATCH_STATE_THROW_IN:
    case MATCH_STATE_GOAL_KICK:
    case MATCH_STATE_CORNER:
    case MATCH_STATE_OFFSIDE_FREE_KICK:
    case MATCH_STATE_FOUL_FREE_KICK:
    case MATCH_STATE_PENALTY:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Returns string literals, so the pointer stays valid. Open play has no case and gives "?", so
// BallReach names that state itself.
const char* MatchRestartName(int state)
{
    switch (state) {
    case MATCH_STATE_GOAL: return "kick-off after a goal";
    case MATCH_STATE_KICK_OFF: return "kick-off";
    case MATCH_STATE_THROW_IN: return "throw-in";
    case MATCH_STATE_GOAL_KICK: return "goal kick";
    case MATCH_STATE_CORNER: return "corner";
    case MATCH_STATE_OFFSIDE_FREE_KICK: return "offside free kick";
    case MATCH_STATE_FOUL_FREE_KICK: return "free kick";
    case MATCH_STATE_PENALTY: return "penalty";
    case MATCH_STATE_HALF_END: return "end of a period";
    case MATCH_STATE_CARD: return "card";
    case MATCH_STATE_INJURY: return "injury";
    case MATCH_STATE_INTERACTION: return "coach";
    case MATCH_STATE_DECISION: return "referee's decision";
    case MATCH_STATE_REPOSITION: return "walk back";
    case MATCH_STATE_SUBSTITUTION: return "substitution";
    case MATCH_STATE_BETWEEN_PERIODS:
    case MATCH_STATE_HALF_TIME_REPLAY: return "break";
    case MATCH_STATE_ENTRANCE: return "walk-out";
    default: return "?";
    }
}

namespace {

const char* RestartName(int state) { return MatchRestartName(state); }

// The ball is out of play and waits for the match to go on: every state but
// open play, the breaks between periods (the runner leaves them at once)
// and the walk-out.
bool IsDeadBall(int state)
{
    return state != MATCH_STATE_NONE && state != MATCH_STATE_NORMAL && state != MATCH_STATE_BETWEEN_PERIODS &&
           state != MATCH_STATE_HALF_TIME_REPLAY && state != MATCH_STATE_ENTRANCE;
}

// The range test relies on the periods being numbered in playing order. The shoot-out lies outside
// it, so its kicks count neither as restarts nor as open play.
bool InPlayPeriod(int period) { return period >= MATCH_PERIOD_FIRST_HALF && period <= MATCH_PERIOD_EXTRA_SECOND; }

}  // namespace

CMatchMeasurer::CMatchMeasurer(CAIManager* ai, int frameMs) : m_pAI(ai), m_nFrameMs(frameMs)
{
    if (CTeamManager* tm = ai->GetTeamManager())
        m_nMatchState = tm->GetShareStatus()->m_eMatchState;
}

// Call once per logic frame: the clock, the wait and the open-play time each grow by m_nFrameMs in
// a call.
void CMatchMeasurer::Frame(const CPlayTally& tally, const CMatchEvents& events)
{
    CTeamManager* tm = m_pAI->GetTeamManager();
    if (!tm)
        return;
    m_nMs += m_nFrameMs;
    ++m_nFrame;
    const _TeamShareStatus* s = tm->GetShareStatus();
    const int state = s->m_eMatchState;
    const bool inPlay = InPlayPeriod(s->m_nPeriod);

    // A restart counts when the state goes from it straight to open play. One that gives way to
    // another state first, such as a card, is not counted at that change.
    if (state != m_nMatchState) {
        if (IsRestart(m_nMatchState) && state == MATCH_STATE_NORMAL && inPlay)
            RestartTaken(m_nMatchState, events);
        m_nMatchState = state;
    }
    // The wait runs on across changes between dead-ball states: 40 frames of a goal and 60 of the
    // kick-off make 100 * 33 = 3300 ms.
    if (IsDeadBall(state)) {
        m_nRestartMs += m_nFrameMs;
        // The newest restart names the wait; another state does so while nothing else has. A card
        // followed by a free kick is called a free kick, and a card after the free kick state does
        // not rename it.
        if (IsRestart(state) || !m_nWaitKind)
            m_nWaitKind = state;
        if (m_nRestartMs > m_m.longestRestartMs) {
            m_m.longestRestartMs = m_nRestartMs;
            std::snprintf(m_m.longestRestartAt, sizeof m_m.longestRestartAt, "%s in period %d at %s",
                          RestartName(m_nWaitKind), s->m_nPeriod,
                          CMatchEvents::Minute(s->m_uMatchTime, s->m_nPeriod).c_str());
        }
    } else {
        m_nRestartMs = 0;
        m_nWaitKind = 0;
    }

    // Has to follow RestartTaken, which sets m_nKickOffAt in the frame of the kick. At 33 ms a
    // frame, the 151st frame after it (4983 ms) is still in time and the 152nd (5016 ms) is not.
    // The flag limits a kick-off to one counted shot.
    if (tally.ShotThisFrame() >= 0 && m_nKickOffAt >= 0 && !m_bKickOffShot &&
        m_nMs - m_nKickOffAt <= kKickOffShotMs) {
        m_bKickOffShot = true;
        ++m_m.kickOffShots;
    }

    BallReach();
    if (state == MATCH_STATE_NORMAL && inPlay) {
        m_m.openMs += m_nFrameMs;
        Shape();
        Speeds();
    } else {
        // Ends the run of open frames, so Speeds does not measure across a stoppage. The ring
        // keeps its old rows, but they are not compared.
        m_nOpenFrames = 0;
    }
}

void CMatchMeasurer::RestartTaken(int restart, const CMatchEvents& events)
{
    CTeamManager* tm = m_pAI->GetTeamManager();
    const _TeamShareStatus* s = tm->GetShareStatus();
    ++m_m.restarts;
    if (restart == MATCH_STATE_KICK_OFF || restart == MATCH_STATE_GOAL) {
        ++m_m.kickOffs;
        m_nKickOffAt = m_nMs;
        m_bKickOffShot = false;
    }
    for (int side = 0; side < kSides; ++side) {
        CTeam* team = tm->GetTeam(side);
        // The goal the side attacks lies at +x when this is positive.
        const int attacked = team->ConvertPos(kGoalLineX);
        // Starts at 1 because slot 0 is the keeper, who may well stand behind his line.
        for (int slot = 1; slot < kFieldPlayers; ++slot) {
            const CPlayer* p = team->GetPlayer(slot);
            if (!p || p->m_nControl == 0)
                continue;
            const int x = p->m_Move.m_vPos.x;
            // Negative between the goal lines. A player at x = -138000 is 2832 units past, or 1.1
            // m, which is over the 1280 allowed.
            const int past = std::abs(x) - kGoalLineX;
            if (past <= kBeyondLine)
                continue;
            ++m_m.beyondLine;
            if (restart >= 0 && restart < MatchMeasures::kRestartStates)
                ++m_m.beyondByState[restart];
            if (m_m.beyondLine > 1)
                continue;
            // Opposite signs mean his own end: attacking +135168 and standing at -138000 gives
            // false != true, so own is true.
            const bool own = (x > 0) != (attacked > 0);
            std::snprintf(m_m.firstBeyond, sizeof m_m.firstBeyond, "%s %s in period %d: %s (slot %d) %.1f m beyond %s",
                          CMatchEvents::Minute(s->m_uMatchTime, s->m_nPeriod).c_str(), RestartName(restart),
                          s->m_nPeriod, events.Who(p).c_str(), slot, (double)past / kUnitsPerMetre,
                          own ? "his own goal line" : "the opponents' goal line");
        }
    }
}

void CMatchMeasurer::BallReach()
{
    CFootBall* ball = m_pAI->GetFootBall();
    if (!ball)
        return;
    const M3DXVector3& p = ball->GetPosition();
    // Worked in double because the squares outgrow 32 bits: 135168 squared is about 1.8e10.
    const double d = std::sqrt((double)p.x * p.x + (double)p.z * p.z);
    if (d <= m_m.ballFarthest)
        return;
    m_m.ballFarthest = d < 2e9 ? (int)d : 2000000000;
    const _TeamShareStatus* s = m_pAI->GetTeamManager()->GetShareStatus();
    const int state = s->m_eMatchState;
    std::snprintf(m_m.ballFarthestAt, sizeof m_m.ballFarthestAt, "%s in period %d at %s, ball at (%d,%d,%d)",
                  state == MATCH_STATE_NORMAL ? "open play" : RestartName(state), s->m_nPeriod,
                  CMatchEvents::Minute(s->m_uMatchTime, s->m_nPeriod).c_str(), p.x, p.y, p.z);
}

// Adds one frame's spread of the side without the ball. A loose ball adds nothing, so a mean has
// to be taken over shapeFrames and not over the open-play time.
void CMatchMeasurer::Shape()
{
    CTeamManager* tm = m_pAI->GetTeamManager();
    const CPlayer* owner = tm->GetShareStatus()->m_pBallOwner;
    if (!owner || !owner->m_pTeam)
        return;
    const int defending = owner->m_pTeam == tm->GetTeam(0) ? 1 : owner->m_pTeam == tm->GetTeam(1) ? 0 : -1;
    if (defending < 0)
        return;
    CTeam* team = tm->GetTeam(defending);
    int minX = 0, maxX = 0, minZ = 0, maxZ = 0, n = 0;
    for (int slot = 1; slot < kFieldPlayers; ++slot) {
        const CPlayer* p = team->GetPlayer(slot);
        if (!p || p->m_nControl == 0)
            continue;
        const int x = p->m_Move.m_vPos.x, z = p->m_Move.m_vPos.z;
        // The first player found sets both ends; starting from the zeros would stretch the spread
        // to the centre spot.
        minX = n ? std::min(minX, x) : x;
        maxX = n ? std::max(maxX, x) : x;
        minZ = n ? std::min(minZ, z) : z;
        maxZ = n ? std::max(maxZ, z) : z;
        ++n;
    }
    if (n < 2)
        return;
    m_m.depthSum += (int64_t)maxX - minX;
    m_m.widthSum += (int64_t)maxZ - minZ;
    ++m_m.shapeFrames;
}

// Stores this frame in the ring, then compares it with the row before for jumps and with the
// oldest row for speed. m_nOpenFrames tells how many earlier rows belong to the same run of open
// play.
void CMatchMeasurer::Speeds()
{
    CTeamManager* tm = m_pAI->GetTeamManager();
    const int now = m_nRing;
    for (int side = 0; side < kSides; ++side)
        for (int slot = 0; slot < kFieldPlayers; ++slot) {
            const CPlayer* p = tm->GetTeam(side)->GetPlayer(slot);
            const int i = side * kFieldPlayers + slot;
            // Null marks an entry not to be measured. Comparing these pointers between rows also
            // rejects a slot that changed hands, where the distance would lie between two
            // different players.
            m_who[now][i] = p && p->m_nControl != 0 ? p : nullptr;
            m_pos[now][i][0] = p ? p->m_Move.m_vPos.x : 0;
            m_pos[now][i][1] = p ? p->m_Move.m_vPos.z : 0;
            m_state[now][i] = (int16_t)(p && p->m_pCurState ? p->m_pCurState->GetState() : -1);
            m_behavior[now][i] = (int16_t)(p ? p->GetBehavior() : -1);
        }
    // One frame's step, when the frame before was open play too (a restart's
    // placement is not a step).
    if (m_nOpenFrames >= 1) {
        // The previous row in a ring of 31: row 5 gives 35 % 31 = 4 and row 0 gives 30.
        const int before = (now + kSpeedFrames) % (kSpeedFrames + 1);
        for (int i = 0; i < kSides * kFieldPlayers; ++i) {
            if (!m_who[now][i] || m_who[now][i] != m_who[before][i])
                continue;
            const double dx = (double)m_pos[now][i][0] - m_pos[before][i][0];
            const double dz = (double)m_pos[now][i][1] - m_pos[before][i][1];
            const double step = std::sqrt(dx * dx + dz * dz);
            if (step <= kJumpStep)
                continue;
            ++(i % kFieldPlayers == 0 ? m_m.keeperJumps : m_m.jumps);
            if (m_pJumpLog) {
                const _TeamShareStatus* s = tm->GetShareStatus();
                std::fprintf(m_pJumpLog,
                             "%sjump: frame %d (%s of period %d) side %d slot %d %.2f m from (%d,%d) to (%d,%d); "
                             "state %d behaviour %d before, state %d behaviour %d now\n",
                             m_sJumpPrefix.c_str(), m_nFrame,
                             CMatchEvents::Minute(s->m_uMatchTime, s->m_nPeriod).c_str(), s->m_nPeriod,
                             i / kFieldPlayers, i % kFieldPlayers, step / kUnitsPerMetre, m_pos[before][i][0],
                             m_pos[before][i][1], m_pos[now][i][0], m_pos[now][i][1], m_state[before][i],
                             m_behavior[before][i], m_state[now][i], m_behavior[now][i]);
            }
            // Steps up to kJumpStep have been skipped above, so longestStep stays 0 in a match
            // without a jump.
            if (step <= m_m.longestStep)
                continue;
            m_m.longestStep = (int)std::min(step, 2e9);
            const _TeamShareStatus* s = tm->GetShareStatus();
            std::snprintf(m_m.longestStepAt, sizeof m_m.longestStepAt, "side %d slot %d, %.2f m in one frame at %s of period %d",
                          i / kFieldPlayers, i % kFieldPlayers, step / kUnitsPerMetre,
                          CMatchEvents::Minute(s->m_uMatchTime, s->m_nPeriod).c_str(), s->m_nPeriod);
        }
    }
    m_nRing = (m_nRing + 1) % (kSpeedFrames + 1);
    // A speed needs 31 rows from one run of open play; before that the oldest row is unfilled or
    // left over from an earlier run.
    if (++m_nOpenFrames <= kSpeedFrames)
        return;
    // The oldest entry is the one the ring writes next.
    const int then = m_nRing;
    for (int i = 0; i < kSides * kFieldPlayers; ++i) {
        if (!m_who[now][i] || m_who[now][i] != m_who[then][i])
            continue;
        const double dx = (double)m_pos[now][i][0] - m_pos[then][i][0];
        const double dz = (double)m_pos[now][i][1] - m_pos[then][i][1];
        // 30 steps of 33 ms are 990 ms, so 6000 units give 6060 units a second, about 2.4 m/s. The
        // distance is the straight line between the two ends, so a curved run reads slower.
        const int speed = (int)(std::sqrt(dx * dx + dz * dz) * 1000.0 / (kSpeedFrames * m_nFrameMs));
        m_m.topSpeed = std::max(m_m.topSpeed, speed);
        // Keepers can set the top speed but stay out of the sum for the mean.
        if (i % kFieldPlayers != 0) {
            m_m.speedSum += speed;
            ++m_m.speedSamples;
        }
    }
}

// Adds to a copy, so repeated calls do not count the totals twice. Rank, formation and reach keep
// their defaults here; RunMatch sets them.
MatchMeasures CMatchMeasurer::Get(const CPlayTally& tally, const CMatchEvents& events) const
{
    MatchMeasures m = m_m;
    for (int side = 0; side < kSides; ++side) {
        const CPlayTally::Side& t = tally.GetSide(side);
        m.shots[side] = t.shotsOn + t.shotsOff;
        for (int r = 0; r < MatchMeasures::kResults; ++r)
            m.results[side][r] = t.results[r];
        m.aimMisjudged += t.aimMisjudged;
        m.gameShots[side] = events.GetSide(side).shots;
        m.gameSaves[side] = events.GetSide(side).saves;
        m.reachingGoal[side] = tally.ShotsReachingGoal(side);
        m.slides += t.slides;
        m.slidesWon += t.slidesWon;
        m.tackles += t.tackles;
        m.tacklesWon += t.tacklesWon;
        const CMatchEvents::Side& e = events.GetSide(side);
        m.fouls += e.fouls;
        m.yellow += e.yellow;
        m.offsides += e.offsides;
        m.goals += e.goals;
        m.ownGoals += e.ownGoals;
        for (int k = 0; k < MatchMeasures::kPassKinds; ++k) {
            m.passesOfKind[k] += t.passesOfKind[k];
            m.completedOfKind[k] += t.completedOfKind[k];
        }
    }
    for (int b = 0; b < MatchMeasures::kDistanceBins; ++b)
        m.distance[b] = tally.ShotDistances()[b];
    m.shootOut = events.HighestPeriod() >= MATCH_PERIOD_SHOOT_OUT;
    m.possession = events.PossessionPercent(0);
    return m;
}
