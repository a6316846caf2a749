/*
 * Measures how far up the pitch each side's possessions get and how they end, then prints the
 * figures. Frame reads the match state, opens a possession when a player of another side owns the
 * ball and adds to the counters in m_r; End closes it and books its result. One possession at most
 * is open, held in m_nSide (-1 for none), m_nBest, m_bAttack and m_bShot. PrintAttackReach does
 * not touch the measurer: it sums finished per-side results by group and prints averages and
 * percentages.
 */
#include "tools/match/AttackReach.h"

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/DribblePool.h"

namespace {

// A third of the way from the centre to a goal line, so -kThird and +kThird cut the full length
// into three equal parts.
enum { kThird = CFootBall::kGoalLineX / 3, kForwardLine = 3 };

// The result is both an index into `reach` and a rank: Frame keeps the smallest value of a
// possession, so the constants must run from best to worst. The middle centre ranks above both
// flank areas, even the attacking one.
int ReachOf(int area)
{
    switch (area) {
    case 2: return AttackReach::kReachCentre;
    case 3: return AttackReach::kReachMiddle;
    case 0:
    case 1: return AttackReach::kReachFlank;
    default: return AttackReach::kReachBack;
    }
}

// Gives the cause from the state that follows the stoppage. kEndLost is not among them, as it
// comes from a change of owner in Frame; a penalty counts as a foul.
int EndOf(int state)
{
    switch (state) {
    case MATCH_STATE_THROW_IN: return AttackReach::kEndThrowIn;
    case MATCH_STATE_GOAL_KICK: return AttackReach::kEndGoalKick;
    case MATCH_STATE_CORNER: return AttackReach::kEndCorner;
    case MATCH_STATE_OFFSIDE_FREE_KICK: return AttackReach::kEndOffside;
    case MATCH_STATE_FOUL_FREE_KICK:
    case MATCH_STATE_PENALTY: return AttackReach::kEndFoul;
    case MATCH_STATE_GOAL: return AttackReach::kEndGoal;
    default: return AttackReach::kEndOther;
    }
}

// Relies on the playing periods being consecutive in the enum.
bool InPlayPeriod(int period) { return period >= MATCH_PERIOD_FIRST_HALF && period <= MATCH_PERIOD_EXTRA_SECOND; }

}  // namespace

CAttackReachMeasurer::CAttackReachMeasurer(CAIManager* ai) : m_pAI(ai) {}

void CAttackReachMeasurer::End(int cause)
{
    // Frame calls this on each frame of a stoppage. As m_nSide becomes -1 at the end, only the
    // first call counts.
    if (m_nSide < 0)
        return;
    ++m_r.ends[m_nSide][cause];
    if (m_bAttack)
        ++m_r.endsAttack[m_nSide][cause];
    // Still -1 when the owner was never in a valid area. `reach` can therefore add up to less than
    // `ends`, and the printout divides it by its own total.
    if (m_nBest >= 0)
        ++m_r.reach[m_nSide][m_nBest];
    m_r.shotPossessions[m_nSide] += m_bShot;
    m_nSide = -1;
}

void CAttackReachMeasurer::Frame(const CPlayTally& tally)
{
    CTeamManager* tm = m_pAI->GetTeamManager();
    CFootBall* ball = m_pAI->GetFootBall();
    if (!tm || !ball)
        return;
    const _TeamShareStatus* s = tm->GetShareStatus();
    // While the state is MATCH_STATE_DECISION the possession stays open, so that the next state
    // can name the cause; ending it here would book kEndOther. A normal state outside the playing
    // periods does end as kEndOther.
    if (s->m_eMatchState != MATCH_STATE_NORMAL || !InPlayPeriod(s->m_nPeriod)) {
        // The referee's decision comes before the restart it leads to.
        if (s->m_eMatchState != MATCH_STATE_DECISION)
            End(EndOf(s->m_eMatchState));
        m_decisions.Reset();
        return;
    }
    // Runs before the owner is looked at, so frames with a loose ball count too. Each frame adds
    // one to both sides, with x converted by each team; a ball exactly on a boundary belongs to
    // the middle third.
    for (int side = 0; side < 2; ++side) {
        const int x = tm->GetTeam(side)->ConvertPos(ball->GetPosition().x);
        ++m_r.thirdFrames[side][x < -kThird ? 0 : (x <= kThird ? 1 : 2)];
    }
    // Tested before the owner, because the ball may have none after a shot, and a new owner below
    // could close the possession before the shot was credited to it.
    if (m_nSide >= 0 && tally.ShotThisFrame() == m_nSide)
        m_bShot = true;
    CPlayer* owner = s->m_pBallOwner;
    // A ball without an owner leaves the possession open, so a pass between team-mates does not
    // split it.
    if (!owner || !owner->m_pTeam)
        return;
    CTeam* team = owner->m_pTeam;
    const int side = team->m_iTeamIndex;
    if (side < 0 || side > 1)
        return;
    if (side != m_nSide) {
        // Must come before the fields are reset, since End books the old side's values from them.
        // With no possession open it does nothing.
        End(AttackReach::kEndLost);
        m_nSide = side;
        m_nBest = -1;
        m_bAttack = false;
        m_bShot = false;
        ++m_r.possessions[side];
    }
    const int area = team->InFieldArea(owner);
    if (area < 0 || area >= AttackReach::kAreas)
        return;
    ++m_r.carrierFrames[side][area];
    const int reach = ReachOf(area);
    // For example, a carrier who goes from area 1 to 3 and back to 1 leaves kReachMiddle, the best
    // rank seen.
    if (m_nBest < 0 || reach < m_nBest)
        m_nBest = reach;
    // Once set, it stays set until the possession changes, so a move that reached area 0 or 2 and
    // then fell back still ends as an attack.
    m_bAttack = m_bAttack || area == 0 || area == 2;
    if (owner->m_nFormationLine == kForwardLine && (area == 2 || area == 3))
        ++m_r.forwardCarrierCentre[side];
    // Slot 0 is left out. The break counts a frame once however many forwards are there, so the
    // total cannot pass the carrier frames it is divided by in the printout.
    for (int slot = 1; slot < 11; ++slot) {
        CPlayer* p = team->GetPlayer(slot);
        if (p && p->m_nFormationLine == kForwardLine && team->InFieldArea(p) == 2) {
            ++m_r.forwardInCentre[side];
            break;
        }
    }
    CDribblePool* pool = m_decisions.Drawn(owner);
    if (!pool)
        return;
    // The area stored in the pool is used here, not the owner's area found above, so the shot
    // counters share one base with `decisions`.
    const int a = pool->m_iFieldArea;
    if (a < 0 || a >= AttackReach::kAreas)
        return;
    ++m_r.decisions[side][a];
    const _CPUDecision& shot = pool->m_Candidates[CPU_DECIDE_SHOOT];
    // A negative level means that no shot was on offer. Levels above 5 count as candidates but
    // have no place in shotLevel.
    if (shot.m_nLevel >= 0) {
        ++m_r.shotCandidates[side][a];
        if (shot.m_nLevel <= 5)
            ++m_r.shotLevel[side][shot.m_nLevel];
    }
    // The comparisons add 0 or 1. A shot can be a candidate and yet have no positive score, so the
    // two counters may differ.
    m_r.shotWeighted[side][a] += shot.m_nScore > 0;
    m_r.shotChosen[side][a] += pool->m_Decision.m_nType == CPU_DECIDE_SHOOT;
}

namespace {

// An empty total gives 0 instead of a division by zero.
double Pct(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

}  // namespace

void PrintAttackReach(const std::vector<AttackReachSide>& sides, FILE* out)
{
    static const char* kGroupName[AttackReachSide::kGroups] = {"without a shot", "weaker, shot", "stronger",
                                                               "team v itself"};
    std::fprintf(out, "attack reach by side (per side; areas 0 att flank, 1 mid flank, 2 att centre, 3 mid centre, "
                      "4-6 defensive):\n");
    for (int g = 0; g < AttackReachSide::kGroups; ++g) {
        // Sums for one group. Only row 0 of each array is used, whichever side of the match a
        // result came from.
        AttackReach t;
        int n = 0;
        for (const AttackReachSide& s : sides) {
            if (s.group != g)
                continue;
            ++n;
            const AttackReach& r = *s.reach;
            const int i = s.side;
            for (int a = 0; a < AttackReach::kAreas; ++a) {
                t.carrierFrames[0][a] += r.carrierFrames[i][a];
                t.decisions[0][a] += r.decisions[i][a];
                t.shotCandidates[0][a] += r.shotCandidates[i][a];
                t.shotWeighted[0][a] += r.shotWeighted[i][a];
                t.shotChosen[0][a] += r.shotChosen[i][a];
            }
            for (int k = 0; k < 3; ++k)
                t.thirdFrames[0][k] += r.thirdFrames[i][k];
            for (int k = 0; k < AttackReach::kReaches; ++k)
                t.reach[0][k] += r.reach[i][k];
            for (int k = 0; k < AttackReach::kEnds; ++k) {
                t.ends[0][k] += r.ends[i][k];
                t.endsAttack[0][k] += r.endsAttack[i][k];
            }
            for (int k = 0; k < 6; ++k)
                t.shotLevel[0][k] += r.shotLevel[i][k];
            t.possessions[0] += r.possessions[i];
            t.shotPossessions[0] += r.shotPossessions[i];
            t.forwardCarrierCentre[0] += r.forwardCarrierCentre[i];
            t.forwardInCentre[0] += r.forwardInCentre[i];
        }
        // A group without sides prints nothing, which also keeps the divisions by n below valid.
        if (!n)
            continue;
        // The divisors are summed from the same counters they divide, so each set of shares adds
        // up to 100% before rounding.
        long carried = 0, thirds = 0, ended = 0, endedAttack = 0, reached = 0;
        for (int a = 0; a < AttackReach::kAreas; ++a)
            carried += t.carrierFrames[0][a];
        for (int k = 0; k < 3; ++k)
            thirds += t.thirdFrames[0][k];
        for (int k = 0; k < AttackReach::kEnds; ++k) {
            ended += t.ends[0][k];
            endedAttack += t.endsAttack[0][k];
        }
        for (int k = 0; k < AttackReach::kReaches; ++k)
            reached += t.reach[0][k];
        // The shot share is taken of ended possessions, because End books shots and a possession
        // still open has not been through it.
        std::fprintf(out, "  %-15s %4d sides: possessions %.1f, with a shot %.1f%%; reached att centre %.1f%%, mid centre "
                          "%.1f%%, flank only %.1f%%, defensive only %.1f%%\n",
                     kGroupName[g], n, (double)t.possessions[0] / n, Pct(t.shotPossessions[0], ended),
                     Pct(t.reach[0][0], reached), Pct(t.reach[0][1], reached), Pct(t.reach[0][2], reached),
                     Pct(t.reach[0][3], reached));
        std::fprintf(out, "      ball in own/mid/att third %.1f/%.1f/%.1f%%; carrier frames %.0f a side, by area",
                     Pct(t.thirdFrames[0][0], thirds), Pct(t.thirdFrames[0][1], thirds),
                     Pct(t.thirdFrames[0][2], thirds), (double)carried / n);
        for (int a = 0; a < AttackReach::kAreas; ++a)
            std::fprintf(out, " %d:%.1f%%", a, Pct(t.carrierFrames[0][a], carried));
        // The labels follow the numeric order of the kEnd constants, 0 to 7. A new or moved
        // constant needs the text and the arguments changed together.
        std::fprintf(out, "\n      ended (all / reaching area 0 or 2): lost %.1f/%.1f%%, throw-in %.1f/%.1f%%, goal kick "
                          "%.1f/%.1f%%, corner %.1f/%.1f%%, offside %.1f/%.1f%%, foul %.1f/%.1f%%, goal %.1f/%.1f%%, other "
                          "%.1f/%.1f%% (%.1f attacks a side)\n",
                     Pct(t.ends[0][0], ended), Pct(t.endsAttack[0][0], endedAttack), Pct(t.ends[0][1], ended),
                     Pct(t.endsAttack[0][1], endedAttack), Pct(t.ends[0][2], ended),
                     Pct(t.endsAttack[0][2], endedAttack), Pct(t.ends[0][3], ended),
                     Pct(t.endsAttack[0][3], endedAttack), Pct(t.ends[0][4], ended),
                     Pct(t.endsAttack[0][4], endedAttack), Pct(t.ends[0][5], ended),
                     Pct(t.endsAttack[0][5], endedAttack), Pct(t.ends[0][6], ended),
                     Pct(t.endsAttack[0][6], endedAttack), Pct(t.ends[0][7], ended),
                     Pct(t.endsAttack[0][7], endedAttack), (double)endedAttack / n);
        std::fprintf(out, "      forward carrying in area 2-3 %.1f frames a side; a forward in area 2 while the side "
                          "has the ball %.1f%% of its frames\n",
                     (double)t.forwardCarrierCentre[0] / n, Pct(t.forwardInCentre[0], carried));
        // Areas 4-6 are left out of the decision lines, though their counts are summed above.
        for (int a = 0; a < 4; ++a)
            std::fprintf(out, "      area %d: decisions %.1f a side, shot candidate %.1f%%, still weighed %.1f%%, drawn %.1f%%\n",
                         a, (double)t.decisions[0][a] / n, Pct(t.shotCandidates[0][a], t.decisions[0][a]),
                         Pct(t.shotWeighted[0][a], t.decisions[0][a]), Pct(t.shotChosen[0][a], t.decisions[0][a]));
        long levels = 0;
        for (int k = 0; k < 6; ++k)
            levels += t.shotLevel[0][k];
        std::fprintf(out, "      shot quality in areas 2-3:");
        for (int k = 0; k < 6; ++k)
            std::fprintf(out, " %d:%.1f%%", k, Pct(t.shotLevel[0][k], levels));
        std::fprintf(out, "\n");
    }
}
