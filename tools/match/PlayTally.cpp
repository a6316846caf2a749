#include "tools/match/PlayTally.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerTypes.h"
#include "src/game/ai/states/PlayerState_Foul.h"
#include "src/game/ai/states/PlayerState_GK_Save.h"
#include "src/game/ai/team/DribblePool.h"

namespace {

enum {
    kGoalLineX = 135168,
    kPostZ = 10140,     // the inside of a post from the middle of the goal
    kBarHeight = 6400,  // the underside of the bar
    kUnitsPerMetre = 2560,
    // A touch is the nearest player's when the ball changes its path within
    // this reach of him (a keeper's hands reach a metre farther).
    kTouchReach = 3 * 2560,
    kKeeperReach = 4 * 2560,
    // The shooter's own follow-through right after the kick is no touch.
    kFollowThroughFrames = 10,
    // A defending outfield player's first touch blocks the shot within its
    // first second and a half; later he only collects a dead shot.
    kBlockFrames = 1500 / 33,
    // A shot nothing has settled after eight seconds is given up.
    kShotFollowFrames = 8000 / 33,
};

bool IsPassState(int s)
{
    return s == FOOTBALL_STATE_PASS || s == FOOTBALL_STATE_LONG_PASS || s == FOOTBALL_STATE_THROUGH_PASS ||
           s == FOOTBALL_STATE_LONG_PASS_FIRST || s == FOOTBALL_STATE_CROSS || s == FOOTBALL_STATE_PASS_10;
}

// The shooting state's kicks. A keeper's parry or spill sends the ball on as
// an overhead path, which is no shot.
bool IsShotState(int s)
{
    return s == FOOTBALL_STATE_SHOOT || s == FOOTBALL_STATE_LOB_SHOOT;
}

// Whether the player's shooting state, the last time he was in it, kicked
// the ball (a feint touches it without a kick), and how far into that state
// he got. The state keeps both after he leaves it: a shooter knocked over
// by a tackle in the frame of his kick has still struck the shot.
bool ShotKicked(const CPlayer* p, int* elapsedMs)
{
    if (!p)
        return false;
    *elapsedMs = p->m_StateShoot.m_nElapsedMs;
    return p->m_StateShoot.m_bKicked && !p->m_StateShoot.m_bFake;
}

// Whether the ball's path, as the kick has laid it, crosses the goal line
// between the posts and under the bar (at the point between the last entry
// short of the line and the first beyond it). A path that ends short of the
// line is off target.
bool AimedOnTarget(const CFootBall* ball, bool toMinusX)
{
    _FOOTBALL_FramePosInfo past;
    ball->GetArriveEdgeInfo(toMinusX ? 1 : 0, kGoalLineX, &past);
    if (past.frame < 0)
        return false;
    M3DXVector3 at = past.position;
    if (past.frame > 0) {
        const M3DXVector3& before = ball->m_Trajectory[past.frame - 1];
        const double span = (double)at.x - before.x;
        const double line = toMinusX ? -(double)kGoalLineX : (double)kGoalLineX;
        if (span != 0) {
            const double t = (line - before.x) / span;
            at.y = (int)(before.y + t * ((double)at.y - before.y));
            at.z = (int)(before.z + t * ((double)at.z - before.z));
        }
    }
    return std::abs(at.z) < kPostZ && at.y < kBarHeight;
}

int KindOfPass(int s)
{
    switch (s) {
    case FOOTBALL_STATE_LONG_PASS:
    case FOOTBALL_STATE_LONG_PASS_FIRST: return CPlayTally::kLongBall;
    case FOOTBALL_STATE_THROUGH_PASS: return CPlayTally::kThroughPass;
    case FOOTBALL_STATE_CROSS: return CPlayTally::kCross;
    default: return CPlayTally::kShortPass;
    }
}

const char* PassName(int s)
{
    switch (s) {
    case FOOTBALL_STATE_LONG_PASS:
    case FOOTBALL_STATE_LONG_PASS_FIRST: return "a long ball";
    case FOOTBALL_STATE_THROUGH_PASS: return "a through pass";
    case FOOTBALL_STATE_CROSS: return "a cross";
    default: return "a pass";
    }
}

const char* kRestartName[CPlayTally::kMatchStates] = {
    nullptr,      nullptr,       "goal",       "kick-off", "throw-in", "goal kick",  "corner",
    "offside free kick", "foul free kick", "penalty", "half end", "card", "injury", nullptr,
    nullptr,      "walk-out",    nullptr,      "coach",    "decision", "walk back", "substitution",
};

double Metres(const M3DXVector3& a, const M3DXVector3& b)
{
    const double dx = (double)a.x - b.x, dz = (double)a.z - b.z;
    return std::sqrt(dx * dx + dz * dz) / kUnitsPerMetre;
}

// Metres from p to the segment a-b on the ground.
double MetresToSegment(const M3DXVector3& p, const M3DXVector3& a, const M3DXVector3& b)
{
    const double ax = a.x, az = a.z, bx = (double)b.x - ax, bz = (double)b.z - az;
    const double len2 = bx * bx + bz * bz;
    double t = len2 > 0 ? (((double)p.x - ax) * bx + ((double)p.z - az) * bz) / len2 : 0.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const double dx = (double)p.x - (ax + t * bx), dz = (double)p.z - (az + t * bz);
    return std::sqrt(dx * dx + dz * dz) / kUnitsPerMetre;
}

// A pass's length and how near the opponents were when it was struck: the
// one nearest the receiver (or the ball's target without one) and the one
// nearest the ball's path to it.
std::string PassDetail(CTeamManager* tm, const CFootBall* ball, const CPlayer* kicker, const CPlayer* receiver,
                       int matchState)
{
    // The receiver mark may still be the kicker's own from when he received.
    if (receiver == kicker)
        receiver = nullptr;
    const M3DXVector3& from = kicker->m_Move.m_vPos;
    const M3DXVector3 to = receiver ? receiver->m_Move.m_vPos : ball->m_TargetPos;
    double nearTo = 1e9, nearPath = 1e9, nearFrom = 1e9;
    const CPlayer* marker = nullptr;
    CTeam* opp = tm->GetTeam(1 - kicker->m_pTeam->m_iTeamIndex);
    for (int slot = 0; slot < 11; ++slot) {
        const CPlayer* o = opp->GetPlayer(slot);
        if (!o || o->m_nControl == 0)
            continue;
        if (Metres(o->m_Move.m_vPos, to) < nearTo) {
            nearTo = Metres(o->m_Move.m_vPos, to);
            marker = o;
        }
        // The passer's own marker is no interceptor: the path counts from
        // two metres out.
        if (Metres(o->m_Move.m_vPos, from) > 2.0)
            nearPath = std::min(nearPath, MetresToSegment(o->m_Move.m_vPos, from, to));
        nearFrom = std::min(nearFrom, Metres(o->m_Move.m_vPos, from));
    }
    char text[200];
    std::snprintf(text, sizeof text, " [to #%d, %.1f m, opponent %.1f m from him, %.1f m from the path, %.1f m from the passer, state %d, x %.1f, his pool %d]",
                  receiver ? receiver->m_nSlot : -1, Metres(from, to), nearTo, nearPath, nearFrom, matchState,
                  kicker->m_pTeam->ConvertPos(from.x) / (double)kUnitsPerMetre,
                  marker && marker->m_Move.m_pPool ? (int)marker->m_Move.m_pPool->GetType() : -1);
    return text;
}

}  // namespace

const char* CPlayTally::PassKindName(int k)
{
    static const char* const kNames[kPassKinds] = {"passes", "long balls", "through passes", "crosses"};
    return k >= 0 && k < kPassKinds ? kNames[k] : "?";
}

void CPlayTally::PassCompleted(int side)
{
    ++m_side[side].completed;
    ++m_side[side].completedOfKind[m_nPassKind];
}

const char* CPlayTally::ResultName(int r)
{
    static const char* const kNames[kResults] = {"goal", "held by the keeper", "parried", "blocked", "off target",
                                                 "other"};
    return r >= 0 && r < kResults ? kNames[r] : "?";
}

CPlayTally::CPlayTally(CAIManager* ai) : m_pAI(ai)
{
    if (CFootBall* ball = ai->GetFootBall())
        m_nKicks = ball->GetStatus().m_nKickCounter;
    if (CTeamManager* tm = ai->GetTeamManager()) {
        m_nMatchState = tm->GetShareStatus()->m_eMatchState;
        for (int side = 0; side < kSides; ++side) {
            m_nGoals[side] = tm->GetTeam(side)->m_iGoals;
            // A kick made before the tally began is none of its shots.
            for (int slot = 0; slot < kPlayersPerSide; ++slot) {
                const int index = side * kPlayersPerSide + slot;
                m_bShotKicked[index] = ShotKicked(tm->GetTeam(side)->GetPlayer(slot), &m_nShotElapsedMs[index]);
            }
        }
    }
}

int CPlayTally::SideOf(const CPlayer* p) const
{
    return p && p->m_pTeam ? p->m_pTeam->m_iTeamIndex : -1;
}

void CPlayTally::Frame(FILE* events, const char* clock)
{
    CTeamManager* tm = m_pAI->GetTeamManager();
    CFootBall* ball = m_pAI->GetFootBall();
    if (!tm || !ball)
        return;
    const _TeamShareStatus* s = tm->GetShareStatus();

    const int stateBefore = m_nMatchState;
    if (s->m_eMatchState != m_nMatchState) {
        m_nMatchState = s->m_eMatchState;
        if (m_nMatchState >= 0 && m_nMatchState < kMatchStates)
            ++m_entered[m_nMatchState];
        if (m_pPasser && events)
            std::fprintf(events, "%s play side %d #%d's pass ends: play stopped (state %d)\n", clock,
                         SideOf(m_pPasser), m_pPasser->m_nSlot, m_nMatchState);
        m_pPasser = nullptr;
    }

    m_nShotThisFrame = -1;
    for (int side = 0; side < kSides; ++side) {
        const bool t = KeeperSaveTouched(side);
        m_bKeeperTouchedNow[side] = t && !m_bKeeperTouched[side];
        m_bKeeperTouched[side] = t;
    }
    // The shot struck in this frame, if any: a player of either side whose
    // shooting state has just kicked the ball. The ball's own state cannot
    // say it, for the keeper may already hold or parry the shot when the
    // frame ends, nor can the shooter's present state.
    const CPlayer* shooter = nullptr;
    // An offside called in this frame: the side's count went up. (The
    // player last caught offside stays named after play goes on, so the
    // name alone does not tell a new call.)
    bool offsideNow[kSides];
    for (int side = 0; side < kSides; ++side) {
        const int n = tm->GetFigures(side).m_nOffsides;
        offsideNow[side] = n > m_nOffsidesSeen[side];
        m_nOffsidesSeen[side] = n;
    }
    for (int side = 0; side < kSides; ++side)
        for (int slot = 0; slot < kPlayersPerSide; ++slot) {
            const int index = side * kPlayersPerSide + slot;
            const CPlayer* p = tm->GetTeam(side)->GetPlayer(slot);
            int elapsed = 0;
            const bool kicked = ShotKicked(p, &elapsed);
            // A shooting state started again since the last frame has
            // kicked anew, though the flag was set then too. A kick whose
            // own touch was called offside comes after the whistle: no shot.
            const bool whistled = stateBefore == MATCH_STATE_NORMAL && s->m_eMatchState != MATCH_STATE_NORMAL &&
                                  offsideNow[side] && s->m_pOffsideCaught == p;
            if (kicked && (!m_bShotKicked[index] || elapsed < m_nShotElapsedMs[index]) && !whistled)
                shooter = p;
            m_bShotKicked[index] = kicked;
            m_nShotElapsedMs[index] = elapsed;
        }
    bool touched = false;
    const int kicks = ball->GetStatus().m_nKickCounter;
    if (kicks != m_nKicks) {
        touched = true;
        m_nKicks = kicks;
        // The last kicker names the player of a pass, long pass or keeper's
        // kick, but a throw-in leaves him as he was: the player who let the
        // ball go, thrower or kicker, is the last ball owner.
        const CPlayer* kicker = s->m_pLastBallOwner ? s->m_pLastBallOwner : s->m_pLastKicker;
        const int side = SideOf(kicker);
        const int bs = ball->GetBallState();
        // A team-mate who plays a pass on first time (a volley, a header
        // onward) has received it as much as one who stops it.
        // Any other touch ends the pass, won or lost; the passer's own
        // record of his kick is not a touch.
        if (m_pPasser && kicker && kicker != m_pPasser) {
            if (side >= 0 && side < kSides && side == SideOf(m_pPasser)) {
                PassCompleted(side);
                if (events)
                    std::fprintf(events, "%s play side %d #%d takes the pass from #%d first time\n", clock, side,
                                 kicker->m_nSlot, m_pPasser->m_nSlot);
            } else if (events) {
                std::fprintf(events, "%s play side %d #%d's pass ends: side %d #%d plays the ball\n", clock,
                             SideOf(m_pPasser), m_pPasser->m_nSlot, side, kicker->m_nSlot);
            }
            m_pPasser = nullptr;
        }
        // The shot first: a defender may play the ball on in the frame it
        // was struck, which leaves his kick as the ball's state.
        if (shooter && s->m_nPeriod != MATCH_PERIOD_SHOOT_OUT) {
            const int shotSide = SideOf(shooter);
            // The shot's own path while the ball is still in its shooting
            // state (only the shot's kick sets it) and nobody holds it; a
            // shot stopped in the frame it was struck is on target when
            // the defending keeper stopped it.
            const bool ownPath = IsShotState(bs) && !s->m_pBallOwner;
            const bool on = ownPath ? AimedOnTarget(ball, shooter->m_pTeam->ConvertPos(kGoalLineX) < 0)
                                    : m_bKeeperTouchedNow[1 - shotSide] ||
                                          s->m_pBallOwner == tm->GetTeam(1 - shotSide)->GetPlayer(0);
            (on ? m_side[shotSide].shotsOn : m_side[shotSide].shotsOff)++;
            if (m_pShooter)
                SettleShot(events, clock, kOther);
            // The distance to the middle of the goal line the shooter attacks.
            const int goalX = shooter->m_pTeam->ConvertPos(kGoalLineX);
            const double dx = (double)goalX - shooter->m_Move.m_vPos.x, dz = shooter->m_Move.m_vPos.z;
            const int metres = (int)(std::sqrt(dx * dx + dz * dz) / kUnitsPerMetre);
            ++m_distance[metres < kDistanceBins ? metres : kDistanceBins - 1];
            m_pShooter = shooter;
            m_pLastOwnerAtShot = shooter;
            m_nShotSide = shotSide;
            m_nShotFrames = 0;
            m_bShotAimedOn = on;
            m_nShotThisFrame = shotSide;
            touched = false;
            if (events)
                std::fprintf(events, "%s play side %d #%d shoots from %d m, %s\n", clock, shotSide, shooter->m_nSlot,
                             metres, on ? "on target" : "off target");
        }
        if (side >= 0 && side < kSides && IsPassState(bs) && kicker != shooter) {
            if (m_pPasser && events)
                std::fprintf(events, "%s play side %d #%d's pass ends: the passer plays the ball again\n", clock,
                             SideOf(m_pPasser), m_pPasser->m_nSlot);
            ++m_side[side].passes;
            m_nPassKind = KindOfPass(bs);
            ++m_side[side].passesOfKind[m_nPassKind];
            m_pPasser = kicker;
            if (events)
                std::fprintf(events, "%s play side %d #%d plays %s%s\n", clock, side, kicker->m_nSlot, PassName(bs),
                             PassDetail(tm, ball, kicker, s->m_pBallReceiver[side], s->m_eMatchState).c_str());
        }
    }
    FollowShot(events, clock, touched);

    const CPlayer* now = s->m_pBallOwner;
    if (now && now != m_pOwner) {
        const int side = SideOf(now);
        if (m_pPasser && now != m_pPasser && side >= 0 && side < kSides && side == SideOf(m_pPasser)) {
            PassCompleted(side);
            if (events)
                std::fprintf(events, "%s play side %d #%d receives from #%d\n", clock, SideOf(now), now->m_nSlot,
                             m_pPasser->m_nSlot);
        } else if (m_pPasser && events) {
            std::fprintf(events, "%s play side %d #%d's pass ends: side %d #%d takes the ball\n", clock,
                         SideOf(m_pPasser), m_pPasser->m_nSlot, side, now->m_nSlot);
        }
        m_pPasser = nullptr;
        m_nLastCommand = 0;
        m_pOwner = now;
    }
    const int ownerSide = SideOf(now);
    if (ownerSide >= 0 && ownerSide < kSides && s->m_eMatchState == MATCH_STATE_NORMAL) {
        const int cmd = now->m_Move.m_nCommand;
        if (cmd == PLAYER_COMMAND_DRIBBLE && m_nLastCommand != PLAYER_COMMAND_DRIBBLE) {
            ++m_side[ownerSide].dribbles;
            if (events)
                std::fprintf(events, "%s play side %d #%d dribbles\n", clock, ownerSide, now->m_nSlot);
        }
        m_nLastCommand = cmd;
    }

    if (events && ownerSide >= 0 && ownerSide < kSides && s->m_eMatchState == MATCH_STATE_NORMAL)
        DecisionFrame(events, clock, now);

    for (int side = 0; side < kSides; ++side)
        for (int slot = 0; slot < kPlayersPerSide; ++slot)
            TackleFrame(tm->GetTeam(side)->GetPlayer(slot), side, side * kPlayersPerSide + slot);

    for (int side = 0; side < kSides; ++side) {
        const int g = tm->GetTeam(side)->m_iGoals;
        if (g > m_nGoals[side])
            m_side[side].goals += g - m_nGoals[side];
        m_nGoals[side] = g;
    }
}

CDribblePool* CDecisionWatch::Drawn(const CPlayer* owner)
{
    CTeam* team = owner ? owner->m_pTeam : nullptr;
    CDribblePool* pool = team ? static_cast<CDribblePool*>(team->GetPool(AI_POOL_DRIBBLE)) : nullptr;
    if (!pool || pool->GetMember(0) != owner) {
        m_fLastDelay = 0;
        return nullptr;
    }
    const bool drawn = pool->m_fDecisionDelay > m_fLastDelay;
    m_fLastDelay = pool->m_fDecisionDelay;
    return drawn ? pool : nullptr;
}

void CPlayTally::DecisionFrame(FILE* events, const char* clock, const CPlayer* owner)
{
    CDribblePool* pool = m_decisions.Drawn(owner);
    if (!pool)
        return;
    // A decision drawn again alike (the same carrier, kind and area) is not
    // printed again.
    if (owner == m_pLastDecider && pool->m_Decision.m_nType == m_nLastDecision && pool->m_iFieldArea == m_nLastArea)
        return;
    m_pLastDecider = owner;
    m_nLastDecision = pool->m_Decision.m_nType;
    m_nLastArea = pool->m_iFieldArea;
    const _CPUDecision& shot = pool->m_Candidates[CPU_DECIDE_SHOOT];
    const int goalX = owner->m_pTeam->ConvertPos(kGoalLineX);
    const double dx = (double)goalX - owner->m_Move.m_vPos.x, dz = owner->m_Move.m_vPos.z;
    std::fprintf(events, "%s play side %d #%d decides %d in area %d at %.1f m (shot weight %d level %d)\n", clock,
                 SideOf(owner), owner->m_nSlot, pool->m_Decision.m_nType, pool->m_iFieldArea,
                 std::sqrt(dx * dx + dz * dz) / kUnitsPerMetre, shot.m_nScore, shot.m_nLevel);
}

bool CPlayTally::KeeperSaveTouched(int side) const
{
    CTeamManager* tm = m_pAI->GetTeamManager();
    const CPlayer* keeper = tm ? tm->GetTeam(side)->GetPlayer(0) : nullptr;
    return keeper && keeper->m_pCurState == &keeper->m_StateGKSave && keeper->m_StateGKSave.m_bTouched;
}

void CPlayTally::SettleShot(FILE* events, const char* clock, int result)
{
    Side& t = m_side[m_nShotSide];
    ++t.results[result];
    const bool reached = result == kGoal || result == kHeld || result == kParried;
    if ((reached && !m_bShotAimedOn) || (result == kWide && m_bShotAimedOn))
        ++t.aimMisjudged;
    if (events)
        std::fprintf(events, "%s play side %d #%d's shot: %s\n", clock, m_nShotSide, m_pShooter->m_nSlot,
                     ResultName(result));
    m_pShooter = nullptr;
    m_nShotSide = -1;
}

void CPlayTally::FollowShot(FILE* events, const char* clock, bool kicked)
{
    if (!m_pShooter)
        return;
    ++m_nShotFrames;
    CTeamManager* tm = m_pAI->GetTeamManager();
    CFootBall* ball = m_pAI->GetFootBall();
    const _TeamShareStatus* s = tm->GetShareStatus();
    const int side = m_nShotSide;
    if (tm->GetTeam(side)->m_iGoals > m_nGoals[side] || s->m_eMatchState == MATCH_STATE_GOAL) {
        SettleShot(events, clock, kGoal);
        return;
    }
    CTeam* defenders = tm->GetTeam(1 - side);
    const CPlayer* keeper = defenders->GetPlayer(0);
    const CPlayer* owner = s->m_pBallOwner;
    const int keeperResult = owner == keeper ? kHeld : kParried;
    switch (s->m_eMatchState) {
    case MATCH_STATE_NORMAL:
    case MATCH_STATE_DECISION:  // the referee has yet to say what follows
    case MATCH_STATE_REPOSITION:
        break;
    case MATCH_STATE_GOAL_KICK:
        SettleShot(events, clock, kWide);
        return;
    default:
        // Play stopped (a foul on the shooter, say) in the frame the keeper
        // reached the shot: he stopped it all the same.
        SettleShot(events, clock, m_bKeeperTouchedNow[1 - side] ? keeperResult : kOther);
        return;
    }
    const CPlayer* toucher = nullptr;
    if (m_bKeeperTouchedNow[1 - side]) {
        toucher = keeper;
    } else if (owner && (owner != m_pShooter || m_nShotFrames > kFollowThroughFrames)) {
        toucher = owner;
    } else if (s->m_pLastBallOwner != m_pLastOwnerAtShot && s->m_pLastBallOwner) {
        // A player who had the ball for a moment and let it go again.
        toucher = s->m_pLastBallOwner;
    } else if (kicked) {
        // The ball changed its path without an owner: the nearest player
        // within reach touched it; none near is the goal frame or a board.
        const M3DXVector3& b = ball->GetPosition();
        double best = 0;
        for (int k = 0; k < kSides; ++k)
            for (int slot = 0; slot < kPlayersPerSide; ++slot) {
                const CPlayer* p = tm->GetTeam(k)->GetPlayer(slot);
                if (!p || p->m_nControl == 0 || (p == m_pShooter && m_nShotFrames <= kFollowThroughFrames))
                    continue;
                const double dx = (double)p->m_Move.m_vPos.x - b.x, dz = (double)p->m_Move.m_vPos.z - b.z;
                const double d = std::sqrt(dx * dx + dz * dz);
                const double reach = p == keeper ? kKeeperReach : kTouchReach;
                if (d <= reach && (!toucher || d - reach < best)) {
                    toucher = p;
                    best = d - reach;
                }
            }
    }
    if (!toucher) {
        if (m_nShotFrames > kShotFollowFrames)
            SettleShot(events, clock, kOther);
        return;
    }
    if (toucher == keeper)
        SettleShot(events, clock, keeperResult);
    else if (SideOf(toucher) != side && m_nShotFrames <= kBlockFrames)
        SettleShot(events, clock, kBlocked);
    else
        SettleShot(events, clock, kOther);
}

void CPlayTally::TackleFrame(CPlayer* p, int side, int index)
{
    if (!p)
        return;
    const void* last = m_pLastState[index];
    const void* now = p->m_pCurState;
    FoulSeen& seen = m_lastFoul[index];
    if (now == &p->m_StateFoul) {
        const _State_Param_Foul& f = p->m_StateFoul.m_Param;
        const bool restarted =
            now == last && (f.m_pFouler != seen.fouler || f.m_nReaction != seen.reaction || (f.m_bNoCall != 0) != seen.noCall);
        seen.fouler = f.m_pFouler;
        seen.reaction = f.m_nReaction;
        seen.noCall = f.m_bNoCall != 0;
        if (restarted)
            last = nullptr;  // counted below as a new reaction
    }
    if (now == last)
        return;
    m_pLastState[index] = now;
    Side& t = m_side[side];
    // A tackle that has just ended: what it did.
    if (last == &p->m_StateSlideTackle) {
        t.slidesWon += p->m_StateSlideTackle.m_bWon ? 1 : 0;
        t.slideBodyHits += p->m_StateSlideTackle.m_bBodyHit ? 1 : 0;
    } else if (last == &p->m_StateTackle) {
        t.tacklesWon += p->m_StateTackle.m_bWon ? 1 : 0;
        t.tackleBodyHits += p->m_StateTackle.m_bBodyHit ? 1 : 0;
    }
    if (now == &p->m_StateSlideTackle)
        ++t.slides;
    else if (now == &p->m_StateTackle)
        ++t.tackles;
    else if (now == &p->m_StateFoul) {
        const _State_Param_Foul& f = p->m_StateFoul.m_Param;
        const CPlayer* fouler = f.m_pFouler;
        if (fouler && fouler != p && SideOf(fouler) != side &&
            (f.m_nReaction == FOOLACTION_STUMBLE || f.m_nReaction == FOOLACTION_STAGGER ||
             f.m_nReaction == FOOLACTION_STAGGER_FAST)) {
            ++t.reactions;
            t.reactionsNoCall += f.m_bNoCall ? 1 : 0;
            // The contact is judged even without a call; only a called one is a foul.
            t.foulsJudged += !f.m_bNoCall && p->m_StateFoul.m_nLastFoulType > 0 ? 1 : 0;
        }
    }
}

void CPlayTally::Print(FILE* out) const
{
    for (int side = 0; side < kSides; ++side) {
        const Side& t = m_side[side];
        std::fprintf(out,
                     "side %d: passes %d (completed %d), dribbles %d, shots on target %d, off target %d, goals %d; "
                     "shots ended: goal %d, held %d, parried %d, blocked %d, wide %d, other %d (aim misjudged %d)\n",
                     side, t.passes, t.completed, t.dribbles, t.shotsOn, t.shotsOff, t.goals, t.results[kGoal],
                     t.results[kHeld], t.results[kParried], t.results[kBlocked], t.results[kWide], t.results[kOther],
                     t.aimMisjudged);
    }
    std::fprintf(out, "restarts:");
    for (int st = 0; st < kMatchStates; ++st)
        if (kRestartName[st])
            std::fprintf(out, " %s %d%s", kRestartName[st], m_entered[st], st + 1 < kMatchStates ? "," : "");
    std::fprintf(out, "\n");
    for (int side = 0; side < kSides; ++side) {
        const Side& t = m_side[side];
        std::fprintf(out,
                     "tackles side %d: slides %d (won %d, body hits %d), standing tackles %d (won %d, body hits %d), "
                     "tackled %d (no call %d, fouls %d)\n",
                     side, t.slides, t.slidesWon, t.slideBodyHits, t.tackles, t.tacklesWon, t.tackleBodyHits,
                     t.reactions, t.reactionsNoCall, t.foulsJudged);
    }
}
