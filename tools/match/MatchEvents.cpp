/*
 * Turns successive snapshots of a running match into event lines and per-side totals. The
 * constructor takes the first snapshot; Frame reads a new one, compares it with the last, prints
 * the differences, lets StateEntered report a changed match state, and then keeps the new snapshot
 * for the next call. Some totals in m_side are counted as events are found and others are copied
 * afresh from the match's own books, so a skipped logic frame can lose events of the first kind.
 * Frame ends with the watch for positions out of bounds and a still ball. Winner,
 * PossessionPercent and Finish work from what Frame left; PrintStatistics adds the tally's
 * figures.
 */
#include "tools/match/MatchEvents.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/modes/DataBase.h"
#include "tools/match/PlayTally.h"

namespace {

const char* const kSideName[2] = {"home", "away"};

// Units of the match clock in one match minute.
enum { kClockPerMinute = 12000 };

// The minute at which each period ends (1-4).
const int kPeriodEndMinute[5] = {0, 45, 90, 105, 120};

// Also guards the index into kPeriodEndMinute: only periods 1 to 4 have an entry that means
// something, so the shoot-out must not reach the table.
bool InPlayPeriod(int period) { return period >= MATCH_PERIOD_FIRST_HALF && period <= MATCH_PERIOD_EXTRA_SECOND; }

}  // namespace

// The snapshot and the ball's position are taken here so that the first Frame compares against the
// match as it stands, instead of reporting everything already booked as new.
CMatchEvents::CMatchEvents(CAIManager* ai, int frameMs) : m_pAI(ai), m_nFrameMs(frameMs)
{
    Read(m_prev);
    if (CFootBall* ball = ai->GetFootBall()) {
        m_nStillX = ball->GetPosition().x;
        m_nStillY = ball->GetPosition().y;
        m_nStillZ = ball->GetPosition().z;
    }
}

// The minute under way counts, hence the + 1: clock 0 to 11999 is minute 1. The clock alone cannot
// tell added time from the next period, so the period decides: 552000 / 12000 + 1 = 47 gives
// "45+2'" in period 1 but "47'" in period 2. Outside periods 1 to 4 the plain minute is printed.
std::string CMatchEvents::Minute(uint32_t clock, int period)
{
    const int minute = (int)(clock / kClockPerMinute) + 1;
    char buf[32];
    if (InPlayPeriod(period) && minute > kPeriodEndMinute[period])
        std::snprintf(buf, sizeof buf, "%d+%d'", kPeriodEndMinute[period], minute - kPeriodEndMinute[period]);
    else
        std::snprintf(buf, sizeof buf, "%d'", minute);
    return buf;
}

// With no output this does nothing, so callers count their events first and call it
// unconditionally. The stamp is the clock at the time of the call; in the shoot-out "pens" stands
// in for the minute.
void CMatchEvents::Line(FILE* out, const char* fmt, ...) const
{
    if (!out)
        return;
    const _TeamShareStatus* s = m_pAI->GetTeamManager()->GetShareStatus();
    if (s->m_nPeriod == MATCH_PERIOD_SHOOT_OUT)
        std::fprintf(out, "%8s ", "pens");
    else
        std::fprintf(out, "%8s ", Minute(s->m_uMatchTime, s->m_nPeriod).c_str());
    va_list args;
    va_start(args, fmt);
    std::vfprintf(out, fmt, args);
    va_end(args);
    std::fputc('\n', out);
}

// Compares by pointer with the two teams of the team manager. Null or a foreign team gives -1,
// which callers must check before using the result as an index.
int CMatchEvents::SideOf(const CTeam* t) const
{
    CTeamManager* tm = m_pAI->GetTeamManager();
    for (int side = 0; side < kSides; ++side)
        if (t && tm->GetTeam(side) == t)
            return side;
    return -1;
}

// squadRecord indexes the squad list, not the field slots; callers holding a slot convert it with
// SquadRecordOf first. A record out of range gives "?" and is not read.
std::string CMatchEvents::Who(int side, int squadRecord) const
{
    CTeam* team = m_pAI->GetTeamManager()->GetTeam(side);
    if (!team || squadRecord < 0 || squadRecord >= kSquad)
        return "?";
    const _PlayerDataBase& rec = team->m_SquadPlayers[squadRecord];
    // One byte longer than the record's name field and zeroed, so the copy stays terminated even
    // when the name fills the whole field.
    char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
    std::memcpy(name, rec.Name(), sizeof name - 1);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s #%d %s", kSideName[side], rec.data[_PlayerDataBase::kShirtNumber],
                  name[0] ? name : "?");
    return buf;
}

// A player object carries no squad record here, so his field slot is searched for and converted.
// Somebody who holds none of the eleven slots comes out as "?", and null as "nobody".
std::string CMatchEvents::Who(const CPlayer* p) const
{
    if (!p)
        return "nobody";
    const int side = SideOf(p->m_pTeam);
    if (side < 0)
        return "?";
    CTeam* team = m_pAI->GetTeamManager()->GetTeam(side);
    for (int slot = 0; slot < kFieldPlayers; ++slot)
        if (team->GetPlayer(slot) == p)
            return Who(side, team->SquadRecordOf(slot));
    return "?";
}

// Copies the values that Frame compares, so that one frame is judged against a fixed picture.
// Without a team manager p keeps what it held.
void CMatchEvents::Read(Prev& p) const
{
    CTeamManager* tm = m_pAI->GetTeamManager();
    if (!tm)
        return;
    const _TeamShareStatus* s = tm->GetShareStatus();
    p.matchState = s->m_eMatchState;
    p.period = s->m_nPeriod;
    p.foulOffender = s->m_pFoulOffender;
    p.shootOutKicks = s->m_nShootOutKicks;
    for (int side = 0; side < kSides; ++side) {
        CTeam* team = tm->GetTeam(side);
        p.goals[side] = team->m_iGoals;
        p.offsides[side] = tm->GetFigures(side).m_nOffsides;
        for (int r = 0; r < kSquad; ++r) {
            // Prev::score has seven places per player, so PLY_SCORE_COUNT must not grow beyond
            // seven without widening it.
            for (int i = 0; i < PLY_SCORE_COUNT; ++i)
                p.score[side][r][i] = team->m_iOneMatchScore[r][i];
            p.yellow[side][r] = team->m_CardInfo[r].m_iYellowCards;
            p.red[side][r] = team->m_CardInfo[r].m_bRedCard;
        }
        for (int k = 0; k < kFieldPlayers; ++k)
            p.lineUp[side][k] = team->SquadRecordOf(k);
    }
}

// Called by Frame once per change of state, while m_prev still holds the frame before. Staying in
// a state adds nothing, so a restart that lasts many frames is counted once.
void CMatchEvents::StateEntered(FILE* out, int state, int prevState)
{
    CTeamManager* tm = m_pAI->GetTeamManager();
    const _TeamShareStatus* s = tm->GetShareStatus();
    const int awarded = SideOf(s->m_pAwardedTeam);
    const char* to = awarded >= 0 ? kSideName[awarded] : "?";
    const bool shootOut = s->m_nPeriod == MATCH_PERIOD_SHOOT_OUT;
    switch (state) {
    case MATCH_STATE_KICK_OFF:
        Line(out, "kick-off %s (period %d)", to, s->m_nPeriod);
        break;
    case MATCH_STATE_THROW_IN:
        // Throw-ins, goal kicks and penalties are counted here, on entering the state. Corners and
        // free kicks are only printed, because Frame copies their totals from the team manager's
        // figures; counting them here too would mix two sources.
        if (awarded >= 0)
            ++m_side[awarded].throwIns;
        Line(out, "throw-in %s", to);
        break;
    case MATCH_STATE_GOAL_KICK:
        if (awarded >= 0)
            ++m_side[awarded].goalKicks;
        Line(out, "goal kick %s", to);
        break;
    case MATCH_STATE_CORNER:
        Line(out, "corner %s", to);
        break;
    case MATCH_STATE_OFFSIDE_FREE_KICK:
        Line(out, "free kick %s for offside", to);
        break;
    case MATCH_STATE_FOUL_FREE_KICK:
        Line(out, "free kick %s", to);
        break;
    case MATCH_STATE_PENALTY:
        if (shootOut) {
            // The counter holds the kicks already taken, so the one about to come is one higher:
            // with 0 taken this prints kick 1. Shoot-out kicks stay out of the penalties total.
            Line(out, "shoot-out kick %d: %s", s->m_nShootOutKicks + 1, to);
        } else {
            if (awarded >= 0)
                ++m_side[awarded].penalties;
            Line(out, "penalty %s", to);
        }
        break;
    case MATCH_STATE_CARD:
        Line(out, "the referee shows a card");
        break;
    case MATCH_STATE_INJURY:
        Line(out, "injury: %s is down", Who(s->m_pFouledPlayer).c_str());
        break;
    case MATCH_STATE_HALF_END:
        switch (s->m_nPeriod) {
        case MATCH_PERIOD_FIRST_HALF: Line(out, "half-time %d-%d", m_prev.goals[0], m_prev.goals[1]); break;
        case MATCH_PERIOD_SECOND_HALF:
            Line(out, "end of the second half %d-%d", tm->GetTeam(0)->m_iGoals, tm->GetTeam(1)->m_iGoals);
            break;
        case MATCH_PERIOD_EXTRA_FIRST:
            Line(out, "end of the first half of extra time %d-%d", tm->GetTeam(0)->m_iGoals,
                 tm->GetTeam(1)->m_iGoals);
            break;
        case MATCH_PERIOD_EXTRA_SECOND:
            Line(out, "end of extra time %d-%d", tm->GetTeam(0)->m_iGoals, tm->GetTeam(1)->m_iGoals);
            break;
        case MATCH_PERIOD_SHOOT_OUT:
            Line(out, "end of the shoot-out %d-%d", m_side[0].shootOutGoals, m_side[1].shootOutGoals);
            break;
        default: break;
        }
        break;
    case MATCH_STATE_SUBSTITUTION:
        Line(out, "substitution scene");
        break;
    case MATCH_STATE_DECISION:
    case MATCH_STATE_REPOSITION:
    case MATCH_STATE_NORMAL:
    case MATCH_STATE_GOAL:
        break;  // the events around them are printed on their own
    default:
        if (prevState != state && state == MATCH_STATE_ENTRANCE)
            Line(out, "the teams walk out");
        break;
    }
}

// The order matters: the shoot-out's starting score is saved first, then events are found against
// m_prev, then the state change is reported, and only after that is m_prev replaced and the totals
// refreshed. The two checks come last.
void CMatchEvents::Frame(FILE* out)
{
    CTeamManager* tm = m_pAI->GetTeamManager();
    if (!tm)
        return;
    ++m_nFrames;
    const _TeamShareStatus* s = tm->GetShareStatus();
    Prev now;
    Read(now);
    if (now.period > m_nHighestPeriod)
        m_nHighestPeriod = now.period;
    // Runs once, on the first frame of the shoot-out. The teams' goal counters run on through the
    // kicks, so the score of the frame before is kept to split them later.
    if (now.period == MATCH_PERIOD_SHOOT_OUT && !m_bShootOut) {
        m_bShootOut = true;
        for (int side = 0; side < kSides; ++side)
            m_nPlayGoals[side] = m_prev.goals[side];
        Line(out, "penalty shoot-out at %d-%d", m_prev.goals[0], m_prev.goals[1]);
    }

    // A foul: the offender is named when the referee stops play (he is
    // forgotten again when play goes on).
    if (now.foulOffender && now.foulOffender != m_prev.foulOffender) {
        // The offender stays set over several frames, and only a change of the pointer counts, so
        // one foul is booked once. After it has been null, the same player can be booked again.
        const int side = SideOf(now.foulOffender->m_pTeam);
        if (side >= 0)
            ++m_side[side].fouls;
        Line(out, "foul by %s on %s", Who(now.foulOffender).c_str(), Who(s->m_pFouledPlayer).c_str());
    }

    for (int side = 0; side < kSides; ++side) {
        // Substitutions: the squad record of a field slot changed.
        for (int k = 0; k < kFieldPlayers; ++k) {
            // Slots are compared by squad record: the new record is the man coming on, the old
            // one, still in m_prev, the man going off.
            if (now.lineUp[side][k] != m_prev.lineUp[side][k]) {
                ++m_side[side].substitutions;
                Line(out, "substitution %s: %s on for %s", kSideName[side],
                     Who(side, now.lineUp[side][k]).c_str(), Who(side, m_prev.lineUp[side][k]).c_str());
            }
        }
        // Offsides the team manager booked.
        if (now.offsides[side] > m_prev.offsides[side])
            Line(out, "offside: %s", Who(s->m_pOffsideCaught).c_str());
        for (int r = 0; r < kSquad; ++r) {
            // One line for each step of the counter: a sheet going from 2 to 4 within a frame
            // prints two shots. The totals are not touched here; they are summed from the sheets
            // further down.
            for (int n = m_prev.score[side][r][PLY_SCORE_SHOT]; n < now.score[side][r][PLY_SCORE_SHOT]; ++n)
                Line(out, "shot by %s", Who(side, r).c_str());
            for (int n = m_prev.score[side][r][PLY_SCORE_SAVE]; n < now.score[side][r][PLY_SCORE_SAVE]; ++n)
                Line(out, "save by %s", Who(side, r).c_str());
            if (now.yellow[side][r] > m_prev.yellow[side][r])
                Line(out, "yellow card for %s%s", Who(side, r).c_str(),
                     now.yellow[side][r] >= 2 ? " (second yellow)" : "");
            if (now.red[side][r] && !m_prev.red[side][r])
                Line(out, "red card for %s", Who(side, r).c_str());
        }
        // Goals: the scorer the ball named.
        for (int g = m_prev.goals[side]; g < now.goals[side]; ++g) {
            const CPlayer* scorer = s->m_pLastScorer;
            // An own goal is one whose scorer does not belong to the side credited with it. With
            // no scorer named it is not taken for one.
            const bool own = scorer && SideOf(scorer->m_pTeam) != side;
            if (now.period == MATCH_PERIOD_SHOOT_OUT) {
                Line(out, "shoot-out goal %s by %s", kSideName[side], Who(scorer).c_str());
            } else {
                // Booked to the side that gains the goal, not to the side of the man who put it
                // in.
                m_side[side].ownGoals += own ? 1 : 0;
                // g is the count before this goal, so g + 1 is the score after it. If a side goes
                // from 1 to 3 in one frame the lines show 2 and then 3, with the other side at its
                // current count.
                Line(out, "GOAL %s by %s%s, %d-%d", kSideName[side], Who(scorer).c_str(), own ? " (own goal)" : "",
                     side == 0 ? g + 1 : now.goals[0], side == 1 ? g + 1 : now.goals[1]);
            }
        }
    }
    // A shoot-out kick that did not go in.
    if (now.period == MATCH_PERIOD_SHOOT_OUT && now.shootOutKicks != m_prev.shootOutKicks && m_prev.shootOutKicks >= 0) {
        // The count before the change is the zero-based number of the kick just finished: when it
        // goes from 4 to 5, entry 4 modulo the ring size is read and the line says kick 5.
        const int k = ((m_prev.shootOutKicks % _TeamShareStatus::kShootOutRing) + _TeamShareStatus::kShootOutRing) %
                      _TeamShareStatus::kShootOutRing;
        // Only a result of -1 is printed; a kick that went in has already had its line from the
        // goal loop above.
        if (s->m_nShootOutResults[k] == -1)
            Line(out, "shoot-out kick %d missed", m_prev.shootOutKicks + 1);
    }

    // Reported after fouls, cards and goals, so that within a frame the cause is printed before
    // the restart it leads to.
    if (now.matchState != m_prev.matchState)
        StateEntered(out, now.matchState, m_prev.matchState);

    // Must come after StateEntered, which still reads the old goals, and after every comparison
    // above; any earlier and the differences would vanish.
    m_prev = now;
    for (int side = 0; side < kSides; ++side) {
        const CTeam* team = tm->GetTeam(side);
        Side& t = m_side[side];
        // These four are sums over the whole squad, rebuilt each frame, so they are zeroed first.
        // The totals counted from events, such as fouls and throw-ins, must not be reset here.
        t.shots = t.saves = t.yellow = t.red = 0;
        for (int r = 0; r < kSquad; ++r) {
            t.shots += team->m_iOneMatchScore[r][PLY_SCORE_SHOT];
            t.saves += team->m_iOneMatchScore[r][PLY_SCORE_SAVE];
            t.yellow += team->m_CardInfo[r].m_iYellowCards;
            t.red += team->m_CardInfo[r].m_bRedCard ? 1 : 0;
        }
        const _MatchFigures& f = tm->GetFigures(side);
        t.corners = f.m_nCorners;
        t.freeKicks = f.m_nFreeKicks;
        t.offsides = f.m_nOffsides;
        t.possessionTime = f.m_nPossessionTime;
        // Splits the running counter once the shoot-out has begun: 1-1 at its start and 5-4 now
        // gives 1-1 in play and 4-3 in the shoot-out.
        t.goals = m_bShootOut ? m_nPlayGoals[side] : now.goals[side];
        t.shootOutGoals = m_bShootOut ? now.goals[side] - m_nPlayGoals[side] : 0;
    }
    CheckBounds();
    CheckStill();
}

// Counts a frame at most once, however many are outside, and describes only the first such frame
// of the match. The reach figures grow along the way even when nothing is wrong.
void CMatchEvents::CheckBounds()
{
    CTeamManager* tm = m_pAI->GetTeamManager();
    const _TeamShareStatus* s = tm->GetShareStatus();
    std::string bad;
    char buf[160];
    if (CFootBall* ball = m_pAI->GetFootBall()) {
        const M3DXVector3& p = ball->GetPosition();
        // Widened to long before taking the absolute value, and capped to fit an int again: where
        // long has 64 bits, the lowest 32-bit value would otherwise have no positive counterpart.
        m_nBallReach[0] = std::max(m_nBallReach[0], (int)std::min(std::abs((long)p.x), (long)INT32_MAX));
        m_nBallReach[1] = std::max(m_nBallReach[1], (int)std::min(std::abs((long)p.z), (long)INT32_MAX));
        m_nBallReach[2] = std::max(m_nBallReach[2], (int)p.y);
        // Out of play nothing stops the ball before it rests or a restart
        // puts it down (the boards only stop low balls and have gaps), so a
        // clearance after the whistle may fly on past the stands: the
        // stadium's ground bounds hold in open play, the height ones always.
        const bool openPlay = s->m_eMatchState == MATCH_STATE_NORMAL;
        const bool offGround = openPlay && (std::abs((long)p.x) > kStadiumX || std::abs((long)p.z) > kStadiumZ);
        if (offGround || p.y < kBallMinY || p.y > kBallMaxY) {
            std::snprintf(buf, sizeof buf, "ball at (%d,%d,%d)", p.x, p.y, p.z);
            bad = buf;
        }
    }
    const bool walkOut = s->m_eMatchState == MATCH_STATE_ENTRANCE;
    // At the end of a period the players walk off toward the tunnel, past
    // the side boards, and go on walking through the replay and the
    // statistics that follow: the walk-out's bound holds for them then.
    const bool walkOff = s->m_eMatchState == MATCH_STATE_HALF_END ||
                         s->m_eMatchState == MATCH_STATE_HALF_TIME_REPLAY ||
                         s->m_eMatchState == MATCH_STATE_BETWEEN_PERIODS;
    // The first fault ends the search: after a ball outside, no player is looked at in this frame,
    // and m_nPlayerReach takes in nothing more.
    for (int side = 0; side < kSides && bad.empty(); ++side) {
        CTeam* team = tm->GetTeam(side);
        for (int k = 0; k < kFieldPlayers; ++k) {
            const CPlayer* pl = team->GetPlayer(k);
            if (!pl)
                continue;
            const M3DXVector3& p = pl->m_Move.m_vPos;
            // A player with m_nControl 0 is out of the match and stands beyond the touch line, so
            // he would spoil the reach figure, as the tunnel queue would.
            if (!walkOut && pl->m_nControl != 0) {
                m_nPlayerReach[0] = std::max(m_nPlayerReach[0], (int)std::min(std::abs((long)p.x), (long)INT32_MAX));
                m_nPlayerReach[1] = std::max(m_nPlayerReach[1], (int)std::min(std::abs((long)p.z), (long)INT32_MAX));
            }
            // Only the sideways limit depends on the situation; kBoardX holds throughout. At z =
            // -100000 in open play a player with control is outside (limit 96768), one without is
            // not (124416), and on the walk-out or walk-off nobody is (217088).
            const long maxZ = (walkOut || walkOff) ? kTunnelZ : pl->m_nControl != 0 ? kBoardZ : kSentOffZ;
            if (std::abs((long)p.x) > kBoardX || std::abs((long)p.z) > maxZ) {
                std::snprintf(buf, sizeof buf, "%s (slot %d) at (%d,%d,%d)", Who(side, team->SquadRecordOf(k)).c_str(),
                              k, p.x, p.y, p.z);
                bad = buf;
                break;
            }
        }
    }
    if (bad.empty())
        return;
    if (m_nOutOfBounds++ == 0) {
        // buf can be used again because bad already holds its own copy of the position text.
        std::snprintf(buf, sizeof buf, " in match state %d period %d at %s", s->m_eMatchState, s->m_nPeriod,
                      Minute(s->m_uMatchTime, s->m_nPeriod).c_str());
        m_FirstOutOfBounds = bad + buf;
    }
}

// Adds up the time of consecutive open-play frames with the ball at exactly the same position; one
// unit of movement on one axis starts it afresh.
void CMatchEvents::CheckStill()
{
    CFootBall* ball = m_pAI->GetFootBall();
    const _TeamShareStatus* s = m_pAI->GetTeamManager()->GetShareStatus();
    if (!ball)
        return;
    const M3DXVector3& p = ball->GetPosition();
    const bool moved = p.x != m_nStillX || p.y != m_nStillY || p.z != m_nStillZ;
    // Stored in every match state, so that when open play resumes the ball is compared with the
    // frame just before and not with an old position.
    m_nStillX = p.x;
    m_nStillY = p.y;
    m_nStillZ = p.z;
    if (moved || s->m_eMatchState != MATCH_STATE_NORMAL) {
        m_nStillMs = 0;
        return;
    }
    m_nStillMs += m_nFrameMs;
    // Renewed on each frame that extends the record, so the text gives the latest moment of the
    // longest stretch, not its start. A later stretch of equal length does not replace it.
    if (m_nStillMs > m_nLongestStillMs) {
        m_nLongestStillMs = m_nStillMs;
        char buf[96];
        std::snprintf(buf, sizeof buf, "period %d at %s, ball at (%d,%d,%d)", s->m_nPeriod,
                      Minute(s->m_uMatchTime, s->m_nPeriod).c_str(), p.x, p.y, p.z);
        m_LongestStillAt = buf;
    }
}

// Adding both kinds of goals is enough, as a shoot-out follows a level score: 1-1 with 4-3 on
// kicks compares 5 with 4 and gives side 0.
int CMatchEvents::Winner() const
{
    const int a = m_side[0].goals + m_side[0].shootOutGoals;
    const int b = m_side[1].goals + m_side[1].shootOutGoals;
    return a > b ? 0 : b > a ? 1 : -1;
}

int CMatchEvents::PossessionPercent(int side) const
{
    const long a = m_side[0].possessionTime, b = m_side[1].possessionTime;
    if (a + b <= 0)
        return 50;
    // Side 1 gets the remainder instead of its own rounding, so the two always add up to 100. For
    // times 1 and 7, 208 / 16 = 13 for side 0 and 87 for side 1; rounding 87.5 separately would
    // make 101.
    const long p0 = (200 * a + (a + b)) / (2 * (a + b));  // rounded
    return side == 0 ? (int)p0 : (int)(100 - p0);
}

// An unfinished match gets the goals in play and the highest period seen, without a winner. Call
// it after the last Frame, since it reads only the stored totals.
void CMatchEvents::Finish(FILE* out, bool fullTime)
{
    if (!out)
        return;
    if (!fullTime) {
        std::fprintf(out, "not finished: %d-%d in period %d\n", m_side[0].goals, m_side[1].goals, m_nHighestPeriod);
        return;
    }
    const int w = Winner();
    std::fprintf(out, "full time: home %d-%d away", m_side[0].goals, m_side[1].goals);
    // Tested before extra time, so a match that went through both mentions only the shoot-out. The
    // result after it comes from Winner, so 1-1 may still read "home win".
    if (m_bShootOut)
        std::fprintf(out, " (shoot-out %d-%d)", m_side[0].shootOutGoals, m_side[1].shootOutGoals);
    else if (m_nHighestPeriod >= MATCH_PERIOD_EXTRA_FIRST)
        std::fprintf(out, " (after extra time)");
    std::fprintf(out, ", %s\n", w < 0 ? "draw" : w == 0 ? "home win" : "away win");
}

// Passes and shots on target come from the tally, the rest from m_side, so the tally must have
// followed the same match over the same frames. Unlike Finish, this needs an open output.
void CMatchEvents::PrintStatistics(FILE* out, const CPlayTally& tally) const
{
    auto row = [out](const char* name, int a, int b) { std::fprintf(out, "  %-22s %5d %5d\n", name, a, b); };
    std::fprintf(out, "statistics:              home  away\n");
    row("goals", m_side[0].goals, m_side[1].goals);
    if (m_bShootOut)
        row("shoot-out goals", m_side[0].shootOutGoals, m_side[1].shootOutGoals);
    row("possession %", PossessionPercent(0), PossessionPercent(1));
    row("shots", m_side[0].shots, m_side[1].shots);
    // On target: the shots that went in or that the keeper stopped.
    row("shots on target", tally.ShotsReachingGoal(0), tally.ShotsReachingGoal(1));
    row("saves", m_side[0].saves, m_side[1].saves);
    row("passes", tally.GetSide(0).passes, tally.GetSide(1).passes);
    row("passes completed", tally.GetSide(0).completed, tally.GetSide(1).completed);
    row("fouls", m_side[0].fouls, m_side[1].fouls);
    row("yellow cards", m_side[0].yellow, m_side[1].yellow);
    row("red cards", m_side[0].red, m_side[1].red);
    row("offsides", m_side[0].offsides, m_side[1].offsides);
    row("corners", m_side[0].corners, m_side[1].corners);
    row("throw-ins", m_side[0].throwIns, m_side[1].throwIns);
    row("goal kicks", m_side[0].goalKicks, m_side[1].goalKicks);
    row("free kicks", m_side[0].freeKicks, m_side[1].freeKicks);
    row("penalties", m_side[0].penalties, m_side[1].penalties);
    row("substitutions", m_side[0].substitutions, m_side[1].substitutions);
}
