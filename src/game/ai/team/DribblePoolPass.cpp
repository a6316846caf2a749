// The dribble pool's pass selectors (short, lob, through and front pass, the
// long ball, the cross) and the receiver ratings shared with the set-piece
// pools, the goalkeeper's run with the ball and the go-for-ball pool.
//
// Every AI parameter is read through the team, so the ratings also work when
// another pool calls them without a decision running. Divisors that come
// from the AI data are guarded: a zero difference makes its fraction 0.
#include <climits>
#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/DribblePool.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

// Angles are 16-bit, with 65536 for a full turn, so 0x4000 is 90 degrees. Lengths share the scale
// of the clearance table, where 102400 is 40 metres or 2560 units a metre; kOffsideSure, 9216
// units, is thus 3.6 metres.
enum {
    kMates = 11,
    kOffsideSure = 0x2400,      // beyond the line by more: always offside
    kKickLeadFrames = 4,        // steps a running mate makes before a chosen pass is struck
    kOffsideDoubtChance = 15,   // a doubtful mate stays onside when the draw is at most this
    kConeHalf = 0x5555,         // 120 degrees either side of the facing
    kForwardAngle = 0x3000,     // 67.5 degrees from the goal angle
    kSideAngle = 0x5000,        // 112.5 degrees
    kShortMin = 0x4000,
    kShortMax = 0xF000,
    kRangeAdd = 0x3200,
    kRangeMin = 0x5F40,
    kRangeMax = 0x16800,
    kSectorHalf = 0xE38,        // 20 degrees
    kTenDegrees = 0x71C,
    kCornerX = 0x148C0,
    kCornerZ = 0x5900,
    kLobShift = 0x3000,
    kCrossShift = 0x4000,
    kNearOpponent = 0x2000,
    kThroughRunAhead = 12000,
    kThroughNear = 0x8000,
    kThroughMaxDist = 0xA800,
    kThroughBehind = 0x2000,
    kThroughSideZ = 0xE440,
    kThroughWideZ = 0xC4FF,
    kThroughSector = 0x1C71,
    kLongCornerNear = 0x7000,
    kLongCornerFar = 107520,
    kKickOffFrames = 30,
    kVarSafePass = 410,
    kVarThroughPass = 412,
    kVarFoulDelay = 396,
    kDbPassVision = 31,         // database byte: passing vision (above 80 widens the view)
    kDbThroughFlair = 51,       // database byte: through-ball flair (0 none)
    kVisionThreshold = 80,
    kDetailSweeper = 8,
    kDetailStopper = 0x4000,
    kDetailHolding = 0x40,
};

// The clearance table of SelectLongPass: team-relative direction pairs (the
// first when the carrier is on the left of the pitch, grid row negative) and
// lengths (40, 35, 20 and 15 metres).
const int kClearDirs[4][2] = {{4, 4}, {2, 6}, {0, 8}, {14, 10}};
// Entry j belongs to row j of kClearDirs, and SelectLongPass stores its result in
// m_vClearPoint[j], so the three must keep the same order and length.
const int kClearLengths[4] = {102400, 89600, 51200, 38400};

// Distance over the ground: the height y plays no part.
int Dist(const M3DXVector3& a, const M3DXVector3& b) { return CVectorHelper::Distance(b.x - a.x, b.z - a.z); }

// The order of the arguments matters: the angle points from the first position towards the second,
// and swapping them turns it by half a circle.
int Angle(const M3DXVector3& from, const M3DXVector3& to)
{
    return CVectorHelper::DegreeFromCoordinate(to.x - from.x, to.z - from.z);
}

// The product is taken before the division, so small values keep their precision, but x * p must
// fit an int. Percent(154, 10) is 154 + 15 = 169, the fraction being cut off.
int Percent(int x, int p) { return x + x * p / 100; }

// A mate a pass would find offside: beyond the team's offside line (the
// deepest opposing outfield player, or the ball when it is further on), now
// or after the steps his run carries him before the ball is struck. The
// selectors never aim a pass at him.
bool BeyondOffsideLine(const CTeam* team, const CPlayer* mate, int line)
{
    // The line must already be converted with ConvertPos, as the callers do, or the comparison
    // mixes two frames. Only a run forward is added; a mate coming back is judged where he stands.
    // With the line at 10000, a mate at 9800 moving 60 a step reaches 9800 + 240 = 10040 and is
    // left out.
    const int x = team->ConvertPos(mate->m_Move.m_vPos.x);
    const int vx = team->ConvertPos(mate->m_Move.m_vVelocity.x);
    return x + (vx > 0 ? vx * kKickLeadFrames : 0) > line;
}

// A missing player or database reads as 0, which the ratings take as no vision bonus and no flair.
// The index itself is not checked.
int DbByte(const CPlayer* p, int index)
{
    return (p && p->m_pDataBase) ? p->m_pDataBase->data[index] : 0;
}

bool BallLong(const CTeam* team)
{
    // While this holds, SelectPass offers no front or through pass and SelectLongPass knocks the
    // ball on instead of looking for a mate.
    const CFootBall* ball = team ? team->GetBall() : nullptr;
    if (!ball)
        return false;
    const int s = ball->GetBallState();
    return s == FOOTBALL_STATE_LONG_PASS || s == FOOTBALL_STATE_CROSS;
}

M3DXVector3 BallPos(const CTeam* team)
{
    const CFootBall* ball = team ? team->GetBall() : nullptr;
    return ball ? ball->GetPosition() : M3DXVector3();
}

// The last 30 frames of play after a goal or a kick-off.
bool JustAfterKickOff(const _TeamShareStatus* s)
{
    // Frame 30 still counts and frame 31 does not. In SelectPass this switches the last filter
    // from the best of each class to backward passes only.
    return s && (s->m_ePrevMatchState == MATCH_STATE_GOAL || s->m_ePrevMatchState == MATCH_STATE_KICK_OFF) &&
           s->m_nFramesSinceSetMatchState <= kKickOffFrames;
}

// The scoring loops read level 0 or a missing target as an empty entry, so a list has to be
// cleared before any mate is filled in.
void Clear(_CPUDecision& d)
{
    d = _CPUDecision();
    d.m_nType = 0;
    d.m_nScore = 0;
    d.m_nLevel = 0;
}

}  // namespace

// --- offside and lanes ------------------------------------------------------------

int8_t CDribblePool::IsPlayerOffside(CPlayer* player)
{
    if (!player || !m_pTeam)
        return 0;
    // Three cases: on or behind the line is onside, more than 9216 units beyond is offside, and
    // between the two a draw decides. That draw is made anew on each call, so asking twice about
    // the same doubtful mate can give two answers.
    const int x = m_pTeam->ConvertPos(player->m_Move.m_vPos.x);
    const int line = m_pTeam->ConvertPos(m_pTeam->m_iOffsideLineX);
    if (x <= line)
        return 0;
    if (x - line > kOffsideSure)
        return 1;
    return Draw(0, 100) > kOffsideDoubtChance ? 1 : 0;
}

int CDribblePool::GetPassPosition(M3DXVector3 point)
{
    if (!m_pTeam)
        return 1;
    // Splits the pitch across its width into lane 0 (rows below -4), lane 1 (rows -4 to 4) and
    // lane 2 (rows above 4). ComputePassTactic matches these numbers against team tactic 15.
    const int r = m_pTeam->PosToGrid(point.z);
    if (r < -4)
        return 0;
    return r > 4 ? 2 : 1;
}

// --- through-pass interception --------------------------------------------------------

int CDribblePool::FindNearOpPlayerInThroughPass(CPlayer* carrier, M3DXVector3 point, int frames, int* bestFrames)
{
    // The caller may pass no pointer; the dummy lets the rest write without testing. After a full
    // search *bestFrames holds the quickest opponent's time even when the result is -1, and it
    // stays INT_MAX when there is no opposing team or carrier.
    int dummy = 0;
    if (!bestFrames)
        bestFrames = &dummy;
    *bestFrames = INT_MAX;
    CTeam* opp = m_pTeam ? m_pTeam->m_pOpponent : nullptr;
    if (!opp || !carrier)
        return -1;
    const int tactic = carrier->GetPlayerTactic(4);
    // Words 322 and 323 bound the reaction allowance added below. The width between them is turned
    // into a divisor, so it has to be checked before 40 is divided by it.
    int span = m_pTeam->AIParam(323) - m_pTeam->AIParam(322);
    // The data keep the span 1..40; a span outside makes the reaction
    // allowance only its base value.
    const int step = (span >= 1 && span <= 40) ? 40 / span : 0;
    int best = -1;
    for (int s = 0; s < kMates; ++s) {
        CPlayer* o = opp->GetPlayer(s);
        const int d = Dist(o->m_Move.m_vPos, point);
        // An opponent already within 8192 units of the point settles the search at once, whatever
        // the frame limit is.
        if (d < kNearOpponent) {
            *bestFrames = 0;
            return s;
        }
        // A speed of zero or less is replaced by 1 so that the division below is defined; such a
        // player simply gets a very long time.
        const int speed = o->m_Move.m_nSpeedFast > 0 ? o->m_Move.m_nSpeedFast : 1;
        const int dir = CVectorHelper::DirFromCoordinate(point.x - o->m_Move.m_vPos.x, point.z - o->m_Move.m_vPos.z);
        int f = d / speed + NeedTurnFrame(o, dir);
        // Slot 0 gets no reaction allowance, and with carrier tactic 0 nobody does, so opponents
        // then count as quicker and fewer run points come out free.
        if (s >= 1 && tactic != 0) {
            const int ability = o->m_pAbility ? o->m_pAbility[4] : 0;
            const int w = ability < 61 ? 40 : 100 - ability;
            // A lower ability gives a longer delay. With words 322 and 323 at 5 and 25, the span
            // is 20 and step is 2; ability 80 gives w = 20 and v = 10 + 5 = 15, while ability 60
            // or less gives 20 + 5 = 25. Tactic 2 adds the whole of v, other nonzero tactics half,
            // so tactic 2 makes more through passes look free.
            const int v = (step > 0 ? w / step : 0) + m_pTeam->AIParam(322);
            f += tactic == 2 ? v : v / 2;
        }
        // The strict comparison leaves a tie with the lower slot.
        if (f < *bestFrames) {
            *bestFrames = f;
            best = s;
        }
    }
    // An opponent needing exactly the given number of frames does not count as getting there
    // first.
    return (best >= 0 && *bestFrames < frames) ? best : -1;
}

// --- tactic raises -------------------------------------------------------------------

void CDribblePool::ComputePassTactic(_CPUDecision* list, int* best, CPlayer* carrier)
{
    // Works on one list at a time, but best is shared by the three lists and only ever goes up
    // here. All lists must be raised before SelectPass filters against best, or an early list
    // would be measured against an outdated maximum.
    if (!list || !best || !carrier || !m_pTeam)
        return;
    const int slot1 = carrier->GetPlayerTactic(1);
    const int t15 = m_pTeam->GetTeamTactic(15);
    const int t16 = m_pTeam->GetTeamTactic(16);
    const int t17 = m_pTeam->GetTeamTactic(17);
    // The lower bound is exclusive and the upper inclusive, so bands that share a limit never both
    // take the same distance. The words count in steps of 256 units.
    auto band = [this](int d, int lo, int hi) {
        return d > m_pTeam->AIParam(lo) * 256 && d <= m_pTeam->AIParam(hi) * 256;
    };
    // Values 0 to 2 favour one lane, 3 to 5 favour two, and any other value favours none.
    auto preferred = [t15](int lane) {
        switch (t15) {
        case 0: return lane == 2;
        case 1: return lane == 0;
        case 2: return lane == 1;
        case 3: return lane == 0 || lane == 2;
        case 4: return lane == 0 || lane == 1;
        case 5: return lane == 1 || lane == 2;
        default: return false;
        }
    };
    for (int i = 0; i < kMates; ++i) {
        _CPUDecision& e = list[i];
        // A rejected pass has score 0 and is skipped, so a tactic can never bring it back.
        if (e.m_nScore < 1 || !e.m_pTarget)
            continue;
        const int fwd = (e.m_nForward >= 0 && e.m_nForward <= 2) ? e.m_nForward : 0;
        // Raises compound, each working on the score the previous one left: 100 raised by 10 and
        // then by 20 percent becomes 110 and then 132.
        auto raise = [&](int p) {
            e.m_nScore = Percent(e.m_nScore, p);
            if (e.m_nScore > best[fwd])
                best[fwd] = e.m_nScore;
        };
        const int d = e.m_pTarget->m_Move.m_nBallDist;
        if ((slot1 == 0 && band(d, 152, 153)) || (slot1 == 2 && band(d, 154, 155)))
            raise(m_pTeam->AIParam(389));
        // Zero means that no player is named, so slot 0 cannot be favoured through tactic 16 or
        // 17.
        if (t16 != 0 && t16 == e.m_pTarget->m_nSlot)
            raise(m_pTeam->AIParam(395));
        if (t17 != 0 && t17 == e.m_pTarget->m_nSlot)
            raise(m_pTeam->AIParam(396));
        // The lane is taken from the aim point, so a through pass is judged by where the mate will
        // run to, not by where he stands.
        if (preferred(GetPassPosition(e.m_vTarget)))
            raise(m_pTeam->AIParam(394));
    }
}

// --- short, lob, through and front pass ---------------------------------------------------

void CDribblePool::SelectPass(CPlayer* carrier)
{
    // Each mate may get an entry in three lists indexed by slot: A for short passes and later
    // lobs, B for front passes, C for through passes. Levels are filled first, then scored against
    // a floor, raised by tactics and thinned to the best; one draw over what is left writes a
    // single candidate. If nothing survives, m_Candidates is not touched.
    CTeam* team = m_pTeam;
    if (!carrier || !team)
        return;
    _TeamShareStatus* share = team->m_pShareStatus;
    // The AI words through the device the team reads them from, found once.
    const CDevice* device = team->GetDevice();
    auto P = [device](int n) { return device ? device->GetAIParam(n) : 0; };
    auto band = [&P](int d, int lo, int hi) { return d > P(lo) * 256 && d <= P(hi) * 256; };
    // The short, front and through passes share one lane test (the
    // blocking test tells apart only the dribble, the lob, the long pass,
    // the cross and the shot), and nobody moves while the carrier decides:
    // a lane on the ground already measured to the same point is not
    // measured again.
    enum { kLanes = 24 };
    struct Lane {
        M3DXVector3 to;
        int level;
    };
    Lane lanes[kLanes];
    int laneCount = 0, laneNext = 0;
    // Points must match exactly in all three coordinates, which works because repeated queries use
    // the same copied position. The store lives on the stack, so no level outlasts this call, in
    // which ball and opponents stand still.
    auto groundLane = [team, &lanes, &laneCount, &laneNext](const M3DXVector3& to) {
        for (int k = 0; k < laneCount; ++k)
            if (lanes[k].to.x == to.x && lanes[k].to.y == to.y && lanes[k].to.z == to.z)
                return lanes[k].level;
        const int level = team->HaveEnemyBlock(CPU_DECIDE_SHORTPASS, BallPos(team), to, -1);
        // The array is a ring: once 24 lanes are held the oldest is overwritten. A lost lane only
        // costs another measurement and never changes a result.
        lanes[laneNext] = Lane{to, level};
        laneNext = (laneNext + 1) % kLanes;
        if (laneCount < kLanes)
            ++laneCount;
        return level;
    };
    // A lob has its own lane test, so it bypasses the store; keeping its level there would hand it
    // to a ground pass aimed at the same point.
    auto block = [team, &groundLane](int type, const M3DXVector3& to) {
        if (type == CPU_DECIDE_SHORTPASS || type == CPU_DECIDE_FRONTPASS || type == CPU_DECIDE_THROUGHPASS)
            return groundLane(to);
        return team->HaveEnemyBlock((CPU_DECIDE_TYPE)type, BallPos(team), to, -1);
    };

    // 1.
    const int r = Draw(1, 100);
    // The draw r is made once for the whole call, so it admits or bars the through pass for all
    // mates together. With a setting of 60, draws from 1 to 60 admit it.
    const int throughPercent = team->getDifficultySetting(kVarThroughPass);
    const int t4 = carrier->GetPlayerTactic(4);
    const M3DXVector3& cpos = carrier->m_Move.m_vPos;
    // G is the angle that decides what counts as forward. From field area 4 on, a fixed
    // quarter-turn angle for the team's side replaces the true angle to the goal.
    int G = team->DegreeToGoal(cpos);
    if (m_iFieldArea >= 4)
        G = team->m_bSide ? 0x4000 : 0xC000;
    const int goalDir = CVectorHelper::DirFromDegree(G);
    _CPUDecision A[kMates], B[kMates], C[kMates];
    for (int i = 0; i < kMates; ++i) {
        Clear(A[i]);
        Clear(B[i]);
        Clear(C[i]);
    }
    const int offsideLine = team->ConvertPos(team->m_iOffsideLineX);
    const bool longBall = BallLong(team);

    // 2.
    for (int i = 0; i < kMates; ++i) {
        CPlayer* mate = team->GetPlayer(i);
        if (!mate || mate == carrier || mate->m_nControl == PLAYER_CONTROL_NONE)
            continue;
        const M3DXVector3& mpos = mate->m_Move.m_vPos;
        if (!CTeam::IsInPlayfield(mpos.x, mpos.z))
            continue;
        const int dist = mate->m_Move.m_nBallDist;
        const int ang = Angle(cpos, mpos);
        const int dir = CVectorHelper::DirFromDegree(ang);
        const int threat = mate->m_Move.m_nThreat;
        const int goalDiff = std::abs(CVectorHelper::DegreeDiff(ang, G));
        // Class 2 is forward, 1 is square and 0 is backward: a mate 90 degrees (0x4000) off the
        // goal angle gets 1, unless his area is 2, which makes him forward anyway. The class picks
        // the level floor in step 4 and the group he competes in at step 7.
        const int fwd = (goalDiff <= kForwardAngle || m_iMateArea[i] == 2) ? 2 : (goalDiff <= kSideAngle ? 1 : 0);
        const bool inCone = CVectorHelper::DegreeDiffAbsIn(kConeHalf, ang, carrier->m_Move.m_nAngle);

        // A touched mate ends the whole selection here: the lists built so far are dropped and no
        // lane is measured. This has to come before the offside, cone and zone tests, which would
        // otherwise refuse what the user asked for.
        if (dist < kRangeMax && IsTouchPassAsked(mate)) {
            _CPUDecision& c = m_Candidates[CPU_DECIDE_SHORTPASS];
            c.m_nType = CPU_DECIDE_SHORTPASS;
            c.m_nScore = 100;
            c.m_nLevel = 5;
            c.m_nDirection = dir;
            c.m_nTargetThreat = threat;
            c.m_pTarget = mate;
            c.m_vTarget = mpos;
            c.m_nForward = 2;
            return;
        }
        // The touched mate is passed to as the user asks; the computer's
        // choice leaves out every mate who would be offside.
        if (BeyondOffsideLine(team, mate, offsideLine))
            continue;
        // The mate in slot 0 is considered only when he is within 120 degrees of the carrier's
        // facing.
        if (i == 0 && !inCone)
            continue;
        if (mate->IsInForbiddenZone(1) && carrier->IsInForbiddenZone(1))
            continue;
        // The score stays 0 until step 4, so an entry that never passes the floor cannot be drawn.
        // Direction and threat describe the mate himself even when the point, as in a through
        // pass, lies elsewhere.
        auto fill = [&](_CPUDecision& e, int type, int level, const M3DXVector3& point) {
            e.m_nType = type;
            e.m_nScore = 0;
            e.m_nLevel = level;
            e.m_nDirection = dir;
            e.m_nTargetThreat = threat;
            e.m_pTarget = mate;
            e.m_vTarget = point;
            e.m_nForward = fwd;
        };
        if (band(dist, 152, 153)) {
            // During this loop m_iDribbleDecideFlag holds the highest short-pass level found. Step
            // 3 zeroes it when it is under the floor for the carrier's area, and the end of the
            // method overwrites it with 1 or 0 for whether a pass was drawn.
            fill(A[i], CPU_DECIDE_SHORTPASS, block(CPU_DECIDE_SHORTPASS, mpos), mpos);
            if (A[i].m_nLevel > team->m_iDribbleDecideFlag)
                team->m_iDribbleDecideFlag = A[i].m_nLevel;
        }
        if (longBall)
            continue;
        if (inCone && band(dist, 154, 155))
            fill(B[i], CPU_DECIDE_FRONTPASS, block(CPU_DECIDE_FRONTPASS, mpos), mpos);

        // Slot 0 and team direction 12, the reverse of direction 4, are never played through. A
        // mate nearer than word 154 may be outside the facing cone; one further away may not.
        if (i == 0 || !band(dist, 156, 157) || (team->ConvertDir(dir) & 15) == 12 || m_iArea > 6 ||
            !(dist < P(154) * 256 || inCone) || r > throughPercent)
            continue;
        // 2.1 Frames the ball needs.
        const int span = (P(157) - P(156)) * 256;
        // Time grows evenly from 10 frames at the near limit to 35 at the far one. With words 156
        // and 157 at 20 and 70, a mate at 45 * 256 gives 25 * 25 / 50 = 12, so F is 22. The 64-bit
        // product keeps a large distance from overflowing.
        const int F = (span != 0 ? (int)((int64_t)(dist - P(156) * 256) * 25 / span) : 0) + 10;
        // 2.2 Where the mate would run.
        int R = CVectorHelper::DirFromDegree(team->DegreeToGoal(mpos));
        // Team-relative direction of the run to goal. It is read only for field areas below 4, so
        // the replacement of R just below does not make it stale.
        const int Rt = team->ConvertDir(R) & 15;
        if (m_iMateFieldArea[i] > 3)
            R = team->ConvertDir(4) & 15;
        // 2.3 Up to three run directions.
        int Q[3] = {-1, -1, -1};
        // Q[1] and Q[2] are never both set. Q[1] is an equal alternative to Q[0], while Q[2] is a
        // fallback used only when Q[0] is not free.
        bool twoDirs = false;
        // The run crosses the line of the pass, so the goal direction comes first. The fallback is
        // turned by two of the 16 directions, 45 degrees; the mask wraps it, so that 1 - 2 becomes
        // 15.
        if (R != dir) {
            Q[0] = R;
            Q[2] = (CVectorHelper::DirDiff(dir, R) < 1 ? R - 2 : R + 2) & 15;
        } else if (m_iMateFieldArea[i] < 4 && Rt != 4) {
            // Mate and ball would move along one line, so the run is bent 45 degrees to either
            // side. For Rt = 3 direction 5 is tried first and then 1; for Rt = 6 it is 4 and then
            // 8.
            twoDirs = true;
            const int up = team->ConvertDir((Rt + 2) & 15) & 15, down = team->ConvertDir((Rt - 2) & 15) & 15;
            Q[0] = Rt < 4 ? up : down;
            Q[1] = Rt < 4 ? down : up;
        } else {
            // The two choices are team directions 6 and 2, 45 degrees either side of 4. The first
            // one crosses to the other side of the pass direction; for a pass exactly along 4 the
            // mate's grid row decides.
            twoDirs = true;
            const int Dt = team->ConvertDir(dir) & 15;
            const int six = team->ConvertDir(6) & 15, two = team->ConvertDir(2) & 15;
            const bool sixFirst = Dt == 4 ? mate->m_Move.m_nGridRow < 0 : Dt < 4;
            Q[0] = sixFirst ? six : two;
            Q[1] = sixFirst ? two : six;
        }
        // 2.4 Who gets to each run's end first.
        bool free[3] = {false, false, false};
        M3DXVector3 pt[3];
        for (int k = 0; k < 3; ++k) {
            if (Q[k] < 0)
                continue;
            // Turning uses up part of the ball's time. With F = 22 and 5 frames to turn, 17 are
            // left to run; a run of fewer than 6 frames is dropped and its direction stays not
            // free.
            const int t = F - NeedTurnFrame(mate, Q[k]);
            if (t < 6)
                continue;
            pt[k] = mpos + CVectorHelper::Vec3FromDirAndLen(mate->m_Move.m_nSpeedFast * t, Q[k]);
            int frames = 0;
            free[k] = FindNearOpPlayerInThroughPass(carrier, pt[k], t, &frames) == -1;
        }
        // 2.5 The point.
        M3DXVector3 point;
        // When both runs are free the better lane wins, and a tie goes to the first direction
        // because the comparison is strict.
        if (free[0] && free[1])
            point = block(CPU_DECIDE_SHORTPASS, pt[1]) > block(CPU_DECIDE_SHORTPASS, pt[0]) ? pt[1] : pt[0];
        else if (free[0])
            point = pt[0];
        else if (free[1])
            point = pt[1];
        else if (free[2])
            point = pt[2];
        else
            continue;
        // 2.6 Its level.
        int level = block(CPU_DECIDE_SHORTPASS, point);
        // A point beyond words 28 and 29 gets level 0, and the scoring step then rejects the
        // through pass.
        if (std::abs(point.x) > P(28) * 256 || std::abs(point.z) > P(29) * 256)
            level = 0;
        // 2.7 A through pass replaces a plain pass to the same mate only when
        // its lane is better.
        const int X = A[i].m_nLevel >= 1 ? A[i].m_nLevel : B[i].m_nLevel;
        // Take X = 3 and a run that crosses the pass line. With tactic 2 a through level of 2 is
        // enough, since 3 <= 2 + 1; with tactic 1 it takes level 3; with tactic 0, or with two
        // equal run directions, level 4. Tactic 2 never gives up an open plain pass for a blocked
        // through pass.
        bool clear = false;
        if (X < 1)
            clear = true;
        else if (twoDirs || t4 == 0)
            clear = X < level;
        else if (!(t4 == 2 && level < 1))
            clear = X <= (t4 == 2 ? level + 1 : level);
        // When the plain passes are kept, the through pass is still entered, and both compete by
        // score.
        if (clear) {
            Clear(A[i]);
            Clear(B[i]);
        }
        // 2.8
        fill(C[i], CPU_DECIDE_THROUGHPASS, level, point);
    }

    // 3.
    if (team->m_iDribbleDecideFlag < P(46 + m_iArea))
        team->m_iDribbleDecideFlag = 0;

    // 4. Scores.
    const bool unsafe = Draw(1, 100) > team->getDifficultySetting(kVarSafePass);
    // The worse-case area, the larger of carrier's and mate's, picks the floor from words 46 to
    // 52. When the draw goes against the safe-pass setting, forward passes with m_iFormationArea
    // below 3 use words 53 to 59 instead. An area outside 0 to 6 falls back to the first word.
    auto minimum = [&](int fwd, int mateSlot) {
        const int mateArea = (mateSlot >= 0 && mateSlot < kMates) ? m_iMateArea[mateSlot] : 0;
        const int a = m_iArea > mateArea ? m_iArea : mateArea;
        const int idx = (a >= 0 && a <= 6) ? a : 0;
        return (unsafe && m_iFormationArea < 3 && fwd == 2) ? P(53 + idx) : P(46 + idx);
    };
    // One maximum per forward class, shared by all three lists and by the lobs.
    int best[3] = {0, 0, 0};
    _CPUDecision* lists[3] = {A, B, C};
    for (int l = 0; l < 3; ++l)
        for (int i = 0; i < kMates; ++i) {
            _CPUDecision& e = lists[l][i];
            if (e.m_nLevel < 1 || !e.m_pTarget) {
                e.m_nScore = 0;
                continue;
            }
            if (e.m_nLevel < minimum(e.m_nForward, i)) {
                e.m_nScore = 0;
                continue;
            }
            // With word 62 at 20, word 60 at 50, level 3 and threat 40 the score is 60 + 50 + 44 =
            // 154. For a through pass with word 392 at 10, tactic 2 makes it 169 and tactic 0
            // makes it 139.
            int s = P(62) * e.m_nLevel + P(60) + e.m_nTargetThreat * 110 / 100;
            if (l == 2) {
                if (t4 == 0)
                    s = s - s * P(392) / 100;
                else if (t4 == 2)
                    s = Percent(s, P(392));
            }
            e.m_nScore = s;
            const int fwd = (e.m_nForward >= 0 && e.m_nForward <= 2) ? e.m_nForward : 0;
            if (s > best[fwd])
                best[fwd] = s;
        }

    // 5. Lob passes over a blocked lane.
    for (int i = 0; i < kMates; ++i) {
        // Only mates who got an entry in step 2 are looked at, so a lob inherits the offside, cone
        // and zone tests made there.
        const _CPUDecision* src = A[i].m_pTarget ? &A[i] : (B[i].m_pTarget ? &B[i] : (C[i].m_pTarget ? &C[i] : nullptr));
        if (!src)
            continue;
        CPlayer* mate = src->m_pTarget;
        const int dist = mate->m_Move.m_nBallDist;
        // Allows at most two of the 16 directions, 45 degrees, between the pass and the way to
        // goal.
        if (std::abs(CVectorHelper::DirDiff(src->m_nDirection, goalDir)) >= 3)
            continue;
        if (!(dist >= P(158) * 256 || dist <= P(159) * 256))
            continue;
        const M3DXVector3 mpos = mate->m_Move.m_vPos;
        // A lob is an answer to a closed ground lane only; any open level keeps the plain pass.
        if (block(CPU_DECIDE_SHORTPASS, mpos) != 0)
            continue;
        const int L0 = block(CPU_DECIDE_LOBPASS, mpos);
        if (L0 <= 0)
            continue;
        // The aim is moved 12288 units, 4.8 metres, ahead of the mate, and kept there only if that
        // lane is better than the one to his feet.
        M3DXVector3 point = mpos;
        point.x += team->m_bSide ? kLobShift : -kLobShift;
        int L = block(CPU_DECIDE_LOBPASS, point);
        if (L <= L0) {
            point = mpos;
            L = L0;
        }
        // src may point at A[i] itself, so direction and threat must be copied before the entry is
        // cleared.
        const int dir = src->m_nDirection, threat = src->m_nTargetThreat;
        Clear(A[i]);
        A[i].m_nType = CPU_DECIDE_LOBPASS;
        A[i].m_nLevel = L;
        A[i].m_nDirection = dir;
        A[i].m_nTargetThreat = threat;
        A[i].m_pTarget = mate;
        A[i].m_vTarget = point;
        A[i].m_nForward = 2;
        // Below the floor the entry keeps the score of 0 that Clear gave it.
        if (L < minimum(2, i))
            continue;
        int s = P(62) * L + threat + P(60);
        // The score is cut by word 65 percent at the near end, moving evenly to word 66 percent at
        // the far end. With 10 and 30, a mate halfway loses 10 + 10 = 20 percent, so 200 becomes
        // 160. Outside this band nothing is cut.
        const int near = P(158) * 256, far = P(153) * 256;
        if (dist >= near && dist <= far) {
            const int span = (P(153) - P(158)) * 256;
            const int fall = span != 0 ? (int)((int64_t)(P(66) - P(65)) * (dist - near) / span) : 0;
            s = s * (100 - P(65) - fall) / 100;
        }
        A[i].m_nScore = s;
        if (s > best[2])
            best[2] = s;
    }

    // 6.
    ComputePassTactic(A, best, carrier);
    ComputePassTactic(B, best, carrier);
    ComputePassTactic(C, best, carrier);

    // 7. Right after a kick-off only backward passes; otherwise only the best
    // of each forward class.
    const bool kickOff = JustAfterKickOff(share);
    // After the raises, an entry survives only by equalling the maximum of its class, so ties stay
    // in and up to three classes meet in the draw. After a kick-off every scored class 0 entry
    // stays, not just the best.
    for (int l = 0; l < 3; ++l)
        for (int i = 0; i < kMates; ++i) {
            _CPUDecision& e = lists[l][i];
            const int fwd = (e.m_nForward >= 0 && e.m_nForward <= 2) ? e.m_nForward : 0;
            if (kickOff ? (fwd == 1 || fwd == 2) : e.m_nScore < best[fwd])
                e.m_nScore = 0;
        }

    // 8.
    const int k = ChooseRotarytable(A, B, C, kMates, m_pDraw);
    // The result numbers the three lists end to end: 0 to 10 is A, 11 to 21 is B and 22 to 32 is
    // C, so 24 means C[2].
    if (k < 0) {
        team->m_iDribbleDecideFlag = 0;
        return;
    }
    team->m_iDribbleDecideFlag = 1;
    // List A holds both short passes and lobs, so the entry's type decides which candidate it
    // fills.
    if (k < kMates)
        m_Candidates[A[k].m_nType == CPU_DECIDE_LOBPASS ? CPU_DECIDE_LOBPASS : CPU_DECIDE_SHORTPASS] = A[k];
    else if (k < 2 * kMates)
        m_Candidates[CPU_DECIDE_FRONTPASS] = B[k - kMates];
    else if (k < 3 * kMates)
        m_Candidates[CPU_DECIDE_THROUGHPASS] = C[k - 2 * kMates];
}

// --- long ball ----------------------------------------------------------------------------

void CDribblePool::SelectLongPass(CPlayer* carrier)
{
    CTeam* team = m_pTeam;
    if (!carrier || !team)
        return;
    auto P = [team](int n) { return team->AIParam(n); };
    const M3DXVector3& cpos = carrier->m_Move.m_vPos;
    _CPUDecision& cand = m_Candidates[CPU_DECIDE_LONGPASS];
    // The score is a flat 100 because the choice is already made when this is called. A point
    // without a target mate gets threat 0.
    auto setPoint = [&](const M3DXVector3& point, CPlayer* target, int level, int fwd) {
        const int dir = CVectorHelper::DirFromCoordinate(point.x - cpos.x, point.z - cpos.z);
        cand.m_nType = CPU_DECIDE_LONGPASS;
        cand.m_nScore = 100;
        cand.m_nLevel = level;
        cand.m_pTarget = target;
        cand.m_nForward = fwd;
        cand.m_vTarget = point;
        cand.m_nDirection = dir;
        cand.m_nTeamDir = team->ConvertDir(dir) & 15;
        cand.m_nTargetThreat = target ? target->m_Move.m_nThreat : 0;
    };

    // 1. A long ball received: knock it on far ahead.
    if (BallLong(team)) {
        // The length is 40960 to 49152 units, about 16 to 19 metres, and the direction lies within
        // 45 degrees of team direction 4. No lane is measured, and the candidate has no target
        // mate.
        const int len = Draw(160, 192) * 256;
        const int dir = team->ConvertDir(Draw(2, 6)) & 15;
        setPoint(cpos + CVectorHelper::Vec3FromDirAndLen(len, dir), nullptr, 5, 0);
        return;
    }

    // 2.
    _CPUDecision list[kMates];
    for (_CPUDecision& e : list)
        Clear(e);
    const int offsideLine = team->ConvertPos(team->m_iOffsideLineX);
    int M = 0;
    // Slot 0 is left out, so list[0] stays empty and can never be drawn.
    for (int i = 1; i < kMates; ++i) {
        CPlayer* mate = team->GetPlayer(i);
        if (!mate || mate == carrier || mate->m_nControl == PLAYER_CONTROL_NONE)
            continue;
        const M3DXVector3& mpos = mate->m_Move.m_vPos;
        if (!CTeam::IsInPlayfield(mpos.x, mpos.z))
            continue;
        if (BeyondOffsideLine(team, mate, offsideLine))
            continue;
        const int dir = CVectorHelper::DirFromCoordinate(mpos.x - cpos.x, mpos.z - cpos.z);
        const int tdir = team->ConvertDir(dir) & 15;
        // Drops the five directions around 12, the reverse of 4, so no long ball is aimed
        // backwards.
        if (tdir >= 10 && tdir <= 14)
            continue;
        const int dist = mate->m_Move.m_nBallDist;
        if (!(dist > P(160) * 256 && dist <= P(161) * 256))
            continue;
        _CPUDecision& e = list[i];
        e.m_nType = CPU_DECIDE_LONGPASS;
        e.m_nLevel = team->HaveEnemyBlock(CPU_DECIDE_LONGPASS, BallPos(team), mpos, -1);
        e.m_pTarget = mate;
        e.m_vTarget = mpos;
        e.m_nDirection = dir;
        e.m_nTeamDir = tdir;
        e.m_nTargetThreat = mate->m_Move.m_nThreat;
        if (e.m_nLevel > M)
            M = e.m_nLevel;
    }

    // 3.
    int k = -1;
    if (M > 0) {
        // Only mates sharing the highest level M take part, all with the same score, so the lane
        // alone ranks them.
        for (_CPUDecision& e : list)
            e.m_nScore = (e.m_pTarget && e.m_nLevel == M) ? 100 : 0;
        k = ChooseRotarytable(list, kMates, m_pDraw);
        // With tactic 18 at 0, slot 10 overrides the draw, but only if he is among the best-lane
        // mates and his formation area is at most 1.
        if (team->GetTeamTactic(18) == 0 && m_iMateFormationArea[10] <= 1)
            for (int i = 0; i < kMates; ++i)
                if (list[i].m_nScore > 0 && list[i].m_pTarget && list[i].m_pTarget->m_nSlot == 10) {
                    k = i;
                    break;
                }
    }

    // 4.
    if (k >= 0 && k < kMates) {
        const _CPUDecision& e = list[k];
        setPoint(e.m_vTarget, e.m_pTarget, e.m_nLevel, (e.m_nTeamDir >= 3 && e.m_nTeamDir <= 5) ? 2 : 0);
        return;
    }

    // 5. Nobody to find: clear the ball from danger.
    bool clear = carrier->IsInLongPassZone(1) != 0;
    // In field area 6 clearing also needs m_bDirect, or possession lasting longer than the
    // opponent's delay setting; in the long-pass zone neither is asked for.
    if (!clear && m_iFieldArea == 6) {
        const _TeamShareStatus* s = team->m_pShareStatus;
        const int foulDelay = team->m_pOpponent ? team->m_pOpponent->getDifficultySetting(kVarFoulDelay) : 0;
        clear = m_bDirect != 0 || (s && s->m_fOwnerPossessionTime > (float)foulDelay);
    }
    if (!clear)
        return;
    // Points left by an earlier call are wiped first, because only directions with an open lane
    // are written below.
    for (M3DXVector3& c : m_vClearPoint)
        c = M3DXVector3();
    const int pairSide = carrier->m_Move.m_nGridRow < 0 ? 0 : 1;
    // In the small zone the last row is not tried: directions 14 and 10 lie 135 degrees from
    // direction 4.
    const int tries = carrier->IsInSmallForbiddenZone(1) ? 3 : 4;
    int first = -1;
    for (int j = 0; j < tries; ++j) {
        const int q = team->ConvertDir(kClearDirs[j][pairSide]) & 15;
        // A clearance more than 90 degrees away from the carrier's facing is skipped.
        if (std::abs(CVectorHelper::DirDiff(q, carrier->m_Move.m_nDir & 15)) > 4)
            continue;
        const M3DXVector3 point = cpos + CVectorHelper::Vec3FromDirAndLen(kClearLengths[j], q);
        // Each open point is recorded, but the first one is played, so the row order of the table
        // is the order of preference.
        if (team->HaveEnemyBlock(CPU_DECIDE_LONGPASS, BallPos(team), point, -1) > 0) {
            m_vClearPoint[j] = point;
            if (first < 0)
                first = j;
        }
    }
    if (first >= 0)
        setPoint(m_vClearPoint[first], nullptr, 5, 0);
}

// --- cross ----------------------------------------------------------------------------------

void CDribblePool::SelectCross(CPlayer* carrier)
{
    CTeam* team = m_pTeam;
    if (!carrier || !team)
        return;
    auto P = [team](int n) { return team->AIParam(n); };
    const int facing = team->ConvertDir(carrier->m_Move.m_nDir) & 15;
    // Field area 0 accepts a wider range of facings than area 1, and from any other area no cross
    // is offered.
    const bool facingOk = (m_iFieldArea == 0 && facing >= 1 && facing <= 13) ||
                          (m_iFieldArea == 1 && facing >= 1 && facing <= 9);
    if (!facingOk)
        return;
    const M3DXVector3& cpos = carrier->m_Move.m_vPos;
    const int offsideLine = team->ConvertPos(team->m_iOffsideLineX);
    // Ten entries, since slot 0 is left out: slot i sits at index i - 1.
    _CPUDecision list[kMates - 1];
    for (_CPUDecision& e : list)
        Clear(e);
    int M = 0;
    for (int i = 1; i < kMates; ++i) {
        CPlayer* mate = team->GetPlayer(i);
        if (!mate || mate == carrier || mate->m_nControl == PLAYER_CONTROL_NONE || !team->IsReceiveCrossZone(mate))
            continue;
        if (BeyondOffsideLine(team, mate, offsideLine))
            continue;
        const int dist = mate->m_Move.m_nBallDist;
        if (!(dist >= P(162) * 256 || dist <= P(163) * 256))
            continue;
        // The ball is aimed 16384 units, 6.4 metres, ahead of the mate, while the lane below is
        // measured to where he stands now.
        M3DXVector3 point(mate->m_Move.m_vPos.x + (team->m_bSide ? kCrossShift : -kCrossShift), 0,
                          mate->m_Move.m_vPos.z);
        _CPUDecision& e = list[i - 1];
        e.m_nType = CPU_DECIDE_CROSS;
        e.m_nLevel = team->HaveEnemyBlock(CPU_DECIDE_CROSS, BallPos(team), mate->m_Move.m_vPos, -1);
        e.m_pTarget = mate;
        e.m_vTarget = point;
        e.m_nDirection = CVectorHelper::DirFromCoordinate(point.x - cpos.x, point.z - cpos.z);
        e.m_nTeamDir = team->ConvertDir(e.m_nDirection) & 15;
        e.m_nTargetThreat = mate->m_Move.m_nThreat;
        e.m_nForward = 2;
        if (e.m_nLevel > M)
            M = e.m_nLevel;
    }
    if (M <= 0)
        return;
    const int slot7 = carrier->GetPlayerTactic(7);
    // As with the long ball, only the best lanes are scored; here, though, threat still ranks the
    // mates within that level.
    for (_CPUDecision& e : list) {
        if (!e.m_pTarget || e.m_nLevel != M) {
            e.m_nScore = 0;
            continue;
        }
        int s = P(91) * e.m_nLevel + e.m_nTargetThreat + P(89);
        // A position with z exactly 0 belongs to neither side and so counts as a switch. Tactic 2
        // raises crosses on the carrier's own side, tactic 0 those to the other, and other values
        // raise neither.
        const bool sameSide = (cpos.z > 0 && e.m_pTarget->m_Move.m_vPos.z > 0) ||
                              (cpos.z < 0 && e.m_pTarget->m_Move.m_vPos.z < 0);
        if ((slot7 == 2 && sameSide) || (slot7 == 0 && !sameSide))
            s = Percent(s, P(393));
        e.m_nScore = s;
    }
    const int k = ChooseRotarytable(list, kMates - 1, m_pDraw);
    if (k >= 0 && k < kMates - 1)
        m_Candidates[CPU_DECIDE_CROSS] = list[k];
}

// --- receiver ratings ---------------------------------------------------------------------

int32_t CDribblePool::GetShortPassScore(CPlayer* receiver, int carrierCrowd)
{
    // The holder comes from the shared status, not from a decision in progress. A result of 0
    // refuses the receiver; an accepted one gets at least 100.
    CTeam* team = m_pTeam;
    _TeamShareStatus* share = team ? team->m_pShareStatus : nullptr;
    CPlayer* holder = share ? share->m_pBallOwner : nullptr;
    if (!holder || !receiver || receiver == holder)
        return 0;
    const int dist = receiver->m_Move.m_nBallDist;
    // The distance is tested first, so the offside draw is made only for receivers between 6.4 and
    // 24 metres.
    if (dist > kShortMax || dist < kShortMin || IsPlayerOffside(receiver))
        return 0;
    // 2.
    m_iCarrierCrowd = carrierCrowd >= 0 ? carrierCrowd : GetOpPlayerAroundMe(holder, 0);
    // A negative carrierCrowd means that the count around the holder is made here. It is stored in
    // m_iCarrierCrowd, which GetLongPassScore fills with a count around the receiver instead, so
    // no rating may rely on a value left by another.
    const int c = GetOpPlayerAroundMe(receiver, 0);
    // 3.
    const bool openPlay = share->m_eMatchState == MATCH_STATE_NORMAL;
    if (openPlay && c > m_iCarrierCrowd && team->IsPlayerInDefenceSide(receiver))
        return 0;
    CTeamManager* tm = team->GetTeamManager();
    const int detail = tm ? tm->GetPlayerDetailPos(team->m_iTeamIndex, receiver->m_nSlot) : 0;
    if (c > 0 && (detail == kDetailSweeper || detail == kDetailStopper))
        return 0;
    if (c > 4 && detail == kDetailHolding)
        return 0;
    // 4.
    int range = dist + kRangeAdd;
    // The search for a blocker reaches 12800 units, 5 metres, past the receiver, so that an
    // opponent just behind him counts too: 20000 becomes 32800.
    range = range < kRangeMin ? kRangeMin : (range > kRangeMax ? kRangeMax : range);
    int b = 5;
    bool touch = false;
    const CDevice* device = team->GetDevice();
    if (device && device->GetControlMode() == CONTROL_MODE_HERO && openPlay && team->GetMyTeamInputCount() != 0 &&
        m_iTouchPassSlot >= 0 && receiver->m_nSlot == m_iTouchPassSlot && dist < kRangeMax) {
        // A pending request from a human-controlled receiver outranks everything and skips the
        // lane and facing tests below. Without it the touched mate starts from b = 50, worth 100 +
        // 80 * 50 = 4100 before later changes, against 500 for the usual 5.
        if (m_bTouchPassRequest && receiver->m_nControl == PLAYER_CONTROL_HUMAN)
            return 80000;
        b = 50;
        touch = true;
    }
    // 5.
    if (receiver->m_Move.m_nGridCol < holder->m_Move.m_nGridCol - 1 && !team->IsPlayerInAttackArea(receiver))
        return 0;
    // 6.
    const bool inBox = receiver->IsInForbiddenZone(0);
    // Half a turn is added to reverse the stored angle, so that it points to the receiver and can
    // be compared with the holder's facing; the mask wraps it into 16 bits.
    const int A = (receiver->m_Move.m_nBallAngle + 0x8000) & 0xFFFF;
    const int blocker = team->GetBlockPlayerInSector(A, kSectorHalf, range, kSectorHalf, 1, nullptr);
    // Both 0 and negative results are treated as no blocker.
    if (blocker > 0 && team->m_pOpponent) {
        const CPlayer* o = team->m_pOpponent->GetPlayer(blocker);
        const int diff = std::abs(CVectorHelper::DegreeDiff(o->m_Move.m_nBallAngle, receiver->m_Move.m_nBallAngle));
        if (diff < kTenDegrees)
            return 0;
        // An opponent 20 degrees off the lane gives 3640 / 1820 = 2, which replaces b, even the 50
        // of a touched mate. A receiver in the box keeps his value.
        if (!inBox)
            b = diff / kTenDegrees;
    }
    // 7.
    const int Ad = A >> 12;
    CPlayer* member = GetMember(0);
    const int vision = DbByte(member ? member : holder, kDbPassVision);
    // Five directions are 112.5 degrees and six are 135; the wider view needs a member as well as
    // vision above 80.
    const int limit = (member && vision > kVisionThreshold) ? 6 : 5;
    const int holderDir = holder->m_Move.m_nDir & 15;
    if (std::abs(CVectorHelper::DirDiff(Ad, holderDir)) > limit && !touch && !inBox)
        return 0;
    // 8.
    const int bonus = vision > kVisionThreshold ? (vision - kVisionThreshold) * 4 : 0;
    if (dist > kRangeMax)
        b -= 2;
    else if (dist > 0x8000)
        b -= 1;
    // 9.
    if (receiver->m_Move.m_nGridCol < holder->m_Move.m_nGridCol && c > m_iCarrierCrowd && !inBox) {
        // A crowded receiver behind the holder gets the bare 100, without vision bonus, unless he
        // is close to the holder's facing and also close to direction 0 or 8. Then b is only
        // halved.
        const bool offFacing = std::abs(CVectorHelper::DirDiff(Ad, holderDir)) > 1;
        const bool offSquare = std::abs(CVectorHelper::DirDiff(Ad, 8)) > 1 && std::abs(CVectorHelper::DirDiff(Ad, 0)) > 1;
        if (offFacing || offSquare)
            return 100;
        b /= 2;
    }
    // 10.
    if ((m_iCarrierCrowd > 1 && !touch) || inBox)
        b += 2;
    // Full example: b = 5 loses 1 for a distance above 0x8000, gains 2 for a crowded holder and
    // loses 2 in the corner, leaving 4. With vision 90 the result is 40 + 100 + 320 = 460. A
    // negative b counts as 0.
    if (!inBox && std::abs(holder->m_Move.m_vPos.x) > kCornerX && std::abs(holder->m_Move.m_vPos.z) > kCornerZ)
        b -= 2;
    // 11.
    return bonus + 100 + 80 * (b > 0 ? b : 0);
}

int32_t CDribblePool::GetLongPassScore(CPlayer* receiver, int carrierCrowd)
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* share = team ? team->m_pShareStatus : nullptr;
    CPlayer* holder = share ? share->m_pBallOwner : nullptr;
    if (!holder || !receiver || receiver == holder || receiver->m_nSlot == 0 || IsPlayerOffside(receiver))
        return 0;
    // 2.
    const bool recvAttack = team->IsPlayerInAttackArea(receiver);
    // Here the count is taken around the receiver, with a different second argument depending on
    // whether he is in the attack area.
    m_iCarrierCrowd = carrierCrowd >= 0 ? carrierCrowd : GetOpPlayerAroundMe(receiver, recvAttack ? 0 : 2);
    // r is the crowd a receiver may have before the pass loses its base value; the box and the
    // corner cases raise it.
    int r = receiver->IsInForbiddenZone(0) ? 4 : 2;
    // 3.
    const bool corner = team->IsInOpCorner(holder);
    const bool nearBox = receiver->IsNearForbiddenZone(0);
    // From the corner only receivers near the box count, and the facing and column tests further
    // down are skipped. Elsewhere a receiver away from the box must have nobody around him, and a
    // holder in the attack area is refused.
    if (!corner) {
        if (!nearBox && m_iCarrierCrowd > 0)
            return 0;
        if (share->m_eMatchState == MATCH_STATE_NORMAL &&
            (GetOpPlayerAroundMe(receiver, 0) > m_iCarrierCrowd || carrierCrowd > 2))
            return 0;
        if (team->IsPlayerInAttackArea(holder))
            return 0;
    } else if (!nearBox) {
        return 0;
    }
    // 4.
    const int vision = DbByte(holder, kDbPassVision);
    const int toRecv = CVectorHelper::DirFromDegree((receiver->m_Move.m_nBallAngle + 0x8000) & 0xFFFF);
    const int limit = vision > kVisionThreshold ? 4 : 3;
    if (!corner) {
        if (std::abs(CVectorHelper::DirDiff(toRecv, holder->m_Move.m_nDir & 15)) > limit)
            return 0;
        if (receiver->m_Move.m_nGridCol < holder->m_Move.m_nGridCol - 1)
            return 0;
    }
    // 5.
    if (!team->IsPlayerInDefenceSide(receiver))
        ++m_iCarrierCrowd;
    // 6.
    int o = 20, bonus = 0;
    if (corner) {
        const int dist = receiver->m_Move.m_nBallDist;
        o = (dist >= kLongCornerNear && dist <= kLongCornerFar) ? 20 : 10;
        // A receiver up to two columns behind the holder gains 6 on r, three columns behind gains
        // 4, and further back is refused.
        const int colDiff = receiver->m_Move.m_nGridCol - holder->m_Move.m_nGridCol;
        if (colDiff >= -2)
            r += 6;
        else if (colDiff == -3)
            r += 4;
        else
            return 0;
        bonus = 5 * o;
    }
    // 7.
    if (vision > kVisionThreshold)
        bonus = (vision - kVisionThreshold) * 4;
    // From a corner with r = 2 + 6 = 8, one opponent and o = 20, the base is 20 + 20 * 7 = 160,
    // and the bonus of 100 makes 260. Once the crowd exceeds r only the bonus is left.
    return bonus + (m_iCarrierCrowd <= r ? o + o * (r - m_iCarrierCrowd) : 0);
}

int32_t CDribblePool::GetThroughPassScore(CPlayer* receiver, M3DXVector3* destination)
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* share = team ? team->m_pShareStatus : nullptr;
    CPlayer* holder = share ? share->m_pBallOwner : nullptr;
    if (GetDifficult() <= 0 || !holder || !receiver || receiver == holder || receiver->m_nSlot == 0 ||
        receiver->m_Move.m_nState == PLAYER_STATE_TURNON || IsPlayerOffside(receiver))
        return 0;
    // 2. Only receivers with room to run onto the ball: not already at the
    // goal line (grid column above 14), and a receiver short of the
    // attacking zone (column below 10) only near the holder's line across.
    const int col = team->PosToGrid(receiver->m_Move.m_vPos.x);
    const int row = team->PosToGrid(receiver->m_Move.m_vPos.z);
    const int holderRow = team->PosToGrid(holder->m_Move.m_vPos.z);
    if (col > 14 || (col < 10 && std::abs(row - holderRow) > 4))
        return 0;
    // 3.
    m_iCarrierCrowd = GetOpPlayerAroundMe(holder, 0);
    const int c = GetOpPlayerAroundMe(receiver, 0);
    const bool attack = team->IsPlayerInAttackArea(receiver);
    const bool nearBox = receiver->IsNearForbiddenZone(0);
    const int dist = receiver->m_Move.m_nBallDist;
    if ((attack && !nearBox && c > 3) || dist > kThroughMaxDist)
        return 0;
    // The receiver may be at most 8192 units, 3.2 metres, behind the holder in the team's
    // direction of play.
    if (team->ConvertPos(holder->m_Move.m_vPos.x) - team->ConvertPos(receiver->m_Move.m_vPos.x) > kThroughBehind)
        return 0;
    if (!attack && std::abs(receiver->m_Move.m_vPos.z - holder->m_Move.m_vPos.z) > kThroughSideZ)
        return 0;
    // 4.
    M3DXVector3 dest = receiver->m_Move.m_vPos;
    // dest starts as the receiver's own position, so it is defined before the call. The caller's
    // destination is written from here on even if a later test returns 0, whereas the earlier
    // refusals leave it alone; the score has to be checked first.
    holder->GetThroughPassDestination(receiver, holder, 100, &dest, 0);
    if (destination)
        *destination = dest;
    // 5.
    const M3DXVector3& hpos = holder->m_Move.m_vPos;
    const int flair = DbByte(holder, kDbThroughFlair);
    // A holder without flair must have the destination within 90 degrees of m_nBallDir; any flair
    // lifts this test and the crowd limits below.
    if (flair == 0) {
        const int toDest = CVectorHelper::DirFromCoordinate(dest.x - hpos.x, dest.z - hpos.z);
        if (std::abs(CVectorHelper::DirDiff(toDest, holder->m_Move.m_nBallDir & 15)) > 4)
            return 0;
    }
    const int toRecv = CVectorHelper::DirFromDegree((receiver->m_Move.m_nBallAngle + 0x8000) & 0xFFFF);
    const int limit = (flair != 0 && GetMember(0)) ? 6 : 5;
    if (std::abs(CVectorHelper::DirDiff(toRecv, holder->m_Move.m_nDir & 15)) > limit)
        return 0;
    // 6.
    int level = Dist(dest, hpos) <= kThroughNear ? 5 : 4;
    // Without flair, two to four opponents around the receiver push the level down to 2, and five
    // or more refuse him.
    if (flair == 0) {
        if (c > 4)
            return 0;
        if (c > 1)
            level = 2;
    }
    const int vision = DbByte(holder, kDbPassVision);
    const int bonus = vision > kVisionThreshold ? (vision - kVisionThreshold) * 4 : 0;
    // 7.
    if (team->IsPlayerInDefenceSide(receiver)) {
        // On the defence side only a wide receiver with at most one opponent near is accepted, and
        // then one level lower.
        if (std::abs(receiver->m_Move.m_vPos.z) <= kThroughWideZ || c > 1)
            return 0;
        --level;
    } else {
        // The lane is tested to a point 12000 units, about 4.7 metres, ahead of the receiver,
        // where the ball is meant to meet him. If it is open the level rises by 2, or by 5 close
        // to the box.
        M3DXVector3 ahead = receiver->m_Move.m_vPos;
        ahead.x += team->m_bSide ? kThroughRunAhead : -kThroughRunAhead;
        const int blocker =
            team->GetBlockPlayerInSector(Angle(hpos, ahead), kThroughSector, Dist(hpos, ahead), kSectorHalf, 1, nullptr);
        if (blocker <= 0)
            level += (nearBox && dist <= 0x5FFF) ? 5 : 2;
    }
    // 8.
    if (m_iCarrierCrowd > 1 && attack)
        level += 2;
    // A near destination gives 5, an open lane 2 and a crowded holder with an attacking receiver 2
    // more: level 9, and with vision 90 a score of 940.
    return 100 * level + bonus;
}

// Rates each receiver 0, the value the other ratings use for a refusal, and does not write the
// destination.
int32_t CDribblePool::GetLongThroughPassScore(CPlayer*, M3DXVector3*) { return 0; }
