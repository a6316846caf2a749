// The dribble pool: the computer-run ball carrier's decision cycle (control
// the ball first, then decide every few frames between dribbling, passing
// and shooting by weighted candidates), the dribble selector and executor,
// and the priority rules that weigh the candidates against each other.
#include "src/game/ai/team/DribblePool.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/VarsManager.h"

// The row is m_iFieldArea and the column the candidate index. SelectDecide replaces the selectors'
// positive scores by these base weights, so a selector only says whether its option is open. A
// zero shuts the option out in that area: column 4, for instance, can be drawn only in rows 2 and
// 3, with 600 and 75. The later priority rules scale only positive scores, so they do not bring a
// zero back.
const int32_t STAND_POINTS[7][9] = {
    {100, 100, 100, 0, 0, 100, 600, 100, 0},
    {250, 125, 125, 0, 0, 200, 400, 125, 0},
    {100, 200, 200, 0, 600, 200, 0, 0, 0},
    {300, 125, 125, 0, 75, 250, 0, 0, 0},
    {300, 390, 390, 80, 0, 100, 0, 230, 0},
    {75, 400, 400, 200, 0, 0, 0, 100, 0},
    {10, 400, 400, 150, 0, 0, 0, 100, 0},
};

namespace {

// The kVar values are setting indices. kVarIdleCPU, kVarPassDelay and kVarPassSafeScoreAdd are
// read straight from VarsManager, the others through the team's getDifficultySetting, so those
// depend on the team as well.
enum {
    kVarIdleCPU = 78,
    kVarSafeDribble = 411,
    kVarLongShootRate = 413,
    kVarDribbleDelay = 415,
    kVarControlDelay = 416,
    kVarPassDelay = 417,
    kVarPassSafeScoreAdd = 418,

    kAfterRestartFrames = 30,    // frames after a goal or kick-off with no dribble or decision
    kActionPauseFrames = 30,     // frames the pool rests after a started kick
    // A dribble aims 20480 units ahead of the ball, while the opponent check in SelectDribble
    // probes just 2048 units ahead of the carrier.
    kDribbleTargetLength = 0x5000,
    kDribbleProbeLength = 0x800,
    kGoalEntryMinZ = 0xF00,
    kStrayBallDist = 6144,
    kNearOpponentAfterLongBall = 0x4000,
    kPressingRange = 0x2000,
    kHighBall = 0x500,
    kFastDribbleKeeperExtra = 15360,
    kFastDribbleSideExtra = 15360,
    kFastDribbleInset = 32,      // AI-parameter units (x 256) inside the dribble limits
    kActionStrength = 100,

    // Action codes of the kick test.
    kActionLongPass = 1,
    kActionShortPass = 2,
    kActionShoot = 4,
    kActionThroughPass = 0x8002,
    kActionCross = 0xC001,
};

// Detail positions of wide players (full backs, wing backs, wide midfielders,
// wingers).
const int kWideDetailPositions[] = {2, 4, 0x10, 0x20, 0x80, 0x100, 0x400, 0x800};

// Distance on the pitch plane; height is ignored, so a ball in the air counts as near when it is
// above the player.
int GroundDist(const M3DXVector3& a, const M3DXVector3& b)
{
    return CVectorHelper::Distance(b.x - a.x, b.z - a.z);
}

int AngleTo(const M3DXVector3& from, const M3DXVector3& to)
{
    return CVectorHelper::DegreeFromCoordinate(to.x - from.x, to.z - from.z);
}

// Both ends are included and there is no wrap-around, so a direction range that crosses 15 to 0
// has to be written as the negated complement, as HeadsAtNearLine does for its last side.
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// x raised (p > 0) or lowered by p percent in integer arithmetic.
int AddPercent(int x, int p) { return x + x * p / 100; }

// Doubles a weight n times: 75 with n = 3 gives 600, and n of 0 or less leaves it alone. The shift
// is capped at 20 and done in 64 bits, then held at INT_MAX, since 4000 << 20 would no longer fit
// an int and could turn a strong candidate negative.
int ShiftLeft(int x, int n)
{
    if (n <= 0)
        return x;
    if (n > 20)
        n = 20;
    const int64_t v = (int64_t)x << n;
    return v > INT_MAX ? INT_MAX : (int)v;
}

// Halves a weight n times, dropping fractions. Callers pass 5 - level, so level 5 or more keeps
// the full weight and 75 at level 2 becomes 75 >> 3 = 9. Shifts above 30 return 0 because shifting
// an int by its full width is undefined.
int ShiftRight(int x, int n)
{
    if (n <= 0)
        return x;
    return n > 30 ? 0 : x >> n;
}

// Whether a 16-way pitch direction heads at a line the ball is near:
// beyond limitX toward +x/-x or beyond limitZ toward +z/-z.
bool HeadsAtNearLine(const M3DXVector3& b, int dir, int limitX, int limitZ)
{
    // The ranges show the compass: 4 points along +x, 12 along -x, 8 along +z and 0 along -z.
    // Directions parallel to a line do not count as heading at it, so 0 and 8 pass the x tests and
    // 4 and 12 pass the z tests. dir must already be within 0-15.
    if (b.x > limitX && InRange(dir, 1, 7))
        return true;
    if (b.x < -limitX && dir > 8)
        return true;
    if (b.z > limitZ && InRange(dir, 5, 11))
        return true;
    if (b.z < -limitZ && !InRange(dir, 4, 12))
        return true;
    return false;
}

// Whether a dribble from the ball's place in pitch direction dir would end
// (at the dribble's target) nearer the team's own goal line than the near
// line, having moved toward it.
bool EndsBeyondOwnNearLine(const CTeam* t, const M3DXVector3& b, int dir, int limitX)
{
    // ConvertPos gives team coordinates, in which the own goal lies toward negative x. With limitX
    // 30000 a straight retreat from -10000 ends at -30480 and is refused, while one from -9000
    // ends at -29480 and is allowed. Testing to < from keeps a forward dribble open for a ball
    // already behind the line.
    const M3DXVector3 end = b + CVectorHelper::Vec3FromDirAndLen(kDribbleTargetLength, dir);
    const int from = t->ConvertPos(b.x), to = t->ConvertPos(end.x);
    return to < from && to < -limitX;
}

CDribblePool::CDecisionDraw g_realDraw;

}  // namespace

int CDribblePool::CDecisionDraw::Random(int a, int b) { return Math::Random(a, b); }

// m_pDraw lets a caller replace the source of chance for the whole decision; without one the
// shared g_realDraw is used. The static choosers below take the same pointer and fall back in the
// same way.
int CDribblePool::Draw(int a, int b) { return (m_pDraw ? m_pDraw : &g_realDraw)->Random(a, b); }

// --- membership -------------------------------------------------------------------

void CDribblePool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
    m_fActionTimer = 0.0f;
    Clean();
}

// The pool holds a single member at index 0, so a new carrier displaces the old one. Players with
// an input attached are refused, and re-adding the present member returns false before any reset,
// so his timers and pending kick run on undisturbed.
bool CDribblePool::Add(int slot)
{
    if (!m_pTeam || !m_ppPlayers || slot < 0 || slot >= CTeam::kFieldPlayers)
        return false;
    CPlayer* p = m_pTeam->GetPlayer(slot);
    if (!p || p->m_pInput)
        return false;
    if (m_iCount > 0 && m_ppPlayers[0] == p)
        return false;
    // The old member has to leave through Remove, which clears his m_pPool; simply overwriting the
    // entry would leave him pointing at a pool that no longer lists him.
    if (m_iCount > 0 && m_ppPlayers[0])
        Remove(m_ppPlayers[0]->m_nSlot);
    m_ppPlayers[0] = p;
    // The previous pool is noted and left before m_pPool is set to this one. The order matters
    // because a pool's Remove may clear m_pPool, as the one below does, and would wipe the new
    // link if it ran afterwards.
    if (CAIPool* old = p->m_Move.m_pPool) {
        p->m_Move.m_pPrevPool = old;
        if (old != this)
            old->Remove(slot);
    }
    p->m_Move.m_pPool = this;
    m_vDribbleDest = p->m_Move.m_vPos;
    // Nothing of the last carrier's cycle may carry over. With the decision delay at 0 and no
    // pending kick, the first Update past the control phase draws a fresh decision for the new
    // man.
    m_bActionStarted = 0;
    m_bFastRun = 0;
    m_fActionTimer = 0.0f;
    m_fControlTimer = 0.0f;
    m_fDecisionDelay = 0.0f;
    m_bPending = 0;
    m_fPendingFrames = 0.0f;
    m_ChosenDecision.m_nType = -1;
    m_nDecisionDelayFrames = 0;
    m_nDribbleDirChangeDelayFrames = 0;
    m_DirectDecision = _CPUDecision();
    m_nDirectAction = 0;
    m_nDirectDribbleDir = -1;
    p->m_Move.m_nWork0 = 0;
    m_iCount = 1;
    // Drawn once per possession, not per decision, so the carrier keeps one temperament while he
    // has the ball. A setting of 30 gives the safe style on draws 1 to 30; SelectDribble then uses
    // a different minimum level for forward runs.
    m_bSafeDribble = Draw(1, 100) <= m_pTeam->getDifficultySetting(kVarSafeDribble) ? 1 : 0;
    return true;
}

int CDribblePool::Remove(int slot)
{
    // The pause flag is cleared before the membership test, so a call for a slot that is not a
    // member still ends the rest after a kick.
    m_bActionStarted = 0;
    if (m_iCount > 0 && m_ppPlayers && m_ppPlayers[0] && m_ppPlayers[0]->m_nSlot == slot) {
        m_ppPlayers[0]->m_Move.m_pPool = nullptr;
        m_iCount = 0;
        m_ppPlayers[0] = nullptr;
        return 0;
    }
    return -1;
}

// InitDecide picks the device anew for each decision; until one has been set the team's own
// parameters answer, and with no team the result is 0.
int32_t CDribblePool::AIParam(int n) const
{
    if (m_pDevice)
        return m_pDevice->GetAIParam(n);
    return m_pTeam ? m_pTeam->AIParam(n) : 0;
}

// --- decision cycle ---------------------------------------------------------------

bool CDribblePool::AfterRestart(int frames) const
{
    const _TeamShareStatus* s = m_pTeam ? m_pTeam->m_pShareStatus : nullptr;
    if (!s)
        return false;
    // The limit itself is excluded: with 30 frames the block covers frames 0 to 29 after the state
    // change.
    return (s->m_ePrevMatchState == MATCH_STATE_GOAL || s->m_ePrevMatchState == MATCH_STATE_KICK_OFF) &&
           s->m_nFramesSinceSetMatchState < frames;
}

// Runs one frame in a fixed order: check ownership, sit out a started kick, advance the timers,
// then take the control phase, a saved decision or a new one, and finally act on it through
// DoDecide.
void CDribblePool::Update()
{
    if (m_iCount <= 0 || !m_ppPlayers || !m_ppPlayers[0] || !m_pTeam)
        return;
    CPlayer* m = m_ppPlayers[0];
    const _TeamShareStatus* s = m_pTeam->m_pShareStatus;
    // Membership depends on owning the ball. A carrier who has lost it leaves the pool here,
    // before any timer moves or a decision is made for him.
    if (!s || s->m_pBallOwner != m) {
        Remove(m->m_nSlot);
        return;
    }
    const float inc = getTimeBasedInc();
    // DoDecide sets the timer to 0 when a kick starts. It is tested before it is advanced, so with
    // an increment of 1 it first reads 31 on the 32nd update; that update clears the flag but
    // still returns, and decisions resume on the 33rd.
    if (m_bActionStarted) {
        // A kick was started: the pool rests while it plays out.
        if (m_fActionTimer > (float)kActionPauseFrames)
            m_bActionStarted = 0;
        m_fActionTimer += inc;
        return;
    }
    m_fActionTimer += inc;
    m_fControlTimer += inc;
    m_bDirect = 0;
    if (!SelectControl(m)) {
        // Between draws the saved decision is replayed, so the carrier does not change his mind
        // every frame. With a delay of 5 and an increment of 1 there are five replays and the
        // sixth update decides again. The delay is set after Decide because SelectControl, called
        // at its end, can reset it to 0.
        if (m_fDecisionDelay > 0.0f) {
            m_Decision = m_SavedDecision;
            m_fDecisionDelay -= inc;
            if (m_fDecisionDelay < 0.0f)
                m_fDecisionDelay = 0.0f;
        } else {
            Decide(m, 0);
            m_fDecisionDelay = (float)m_pTeam->getDifficultySetting(kVarDribbleDelay);
            m_SavedDecision = m_Decision;
        }
    }
    // With the idle setting on, team 1 in team state 1 still runs its decision and timers but
    // never carries them out.
    const bool idle = VarsManager::getVar(kVarIdleCPU) != 0 && m->m_pTeam && m->m_pTeam->m_iTeamIndex == 1 &&
                      m->m_pTeam->m_sTeamState == 1;
    if (!idle)
        DoDecide(m);
}

// Makes the carrier settle the ball first. On success it turns m_Decision into a control decision,
// which DoDecide tries no kick for and DoDribbleEX answers by making him wait. Returning 0 leaves
// m_Decision untouched. Both Update and SelectDecide call it.
int8_t CDribblePool::SelectControl(CPlayer* carrier)
{
    if (!carrier || !m_pTeam)
        return 0;
    const _TeamShareStatus* s = m_pTeam->m_pShareStatus;
    if (s && (s->m_ePrevMatchState == MATCH_STATE_GOAL || s->m_ePrevMatchState == MATCH_STATE_KICK_OFF) &&
        s->m_nFramesSinceSetMatchState <= kAfterRestartFrames - 1)
        return 0;
    const int delay = m_pTeam->getDifficultySetting(kVarControlDelay);
    // Normally control lasts while the timer is within the delay: a delay of 10 with increments of
    // 1 gives ten updates, as Update advances the timer first. A direct decision ignores the timer
    // and asks only that the delay be positive.
    if (!m_bDirect) {
        if (!(m_fControlTimer <= (float)delay))
            return 0;
    } else if (delay <= 0) {
        return 0;
    }
    const CFootBall* ball = m_pTeam->GetBall();
    const int bs = ball ? ball->GetBallState() : FOOTBALL_STATE_NONE;
    if (carrier->IsInForbiddenZone(1) || bs == FOOTBALL_STATE_LONG_PASS || bs == FOOTBALL_STATE_CROSS)
        return 0;
    m_Decision.m_nType = CPU_DECIDE_CONTROL;
    // Dropping the remaining delay makes Update draw anew as soon as control ends, instead of
    // replaying a decision saved before it.
    m_fDecisionDelay = 0.0f;
    return 1;
}

// InitDecide must run first because the selectors read its areas and freedoms and fill the
// candidates it cleared. Only SelectDecide weighs them against each other, so it comes last.
// Without a carrier or team the earlier decision type is returned unchanged.
int32_t CDribblePool::Decide(CPlayer* carrier, int8_t direct)
{
    m_bDirect = direct;
    if (!carrier || !m_pTeam)
        return m_Decision.m_nType;
    InitDecide(carrier);
    SelectDribble(carrier);
    SelectPass(carrier);
    SelectLongPass(carrier);
    SelectShoot(carrier);
    SelectCross(carrier);
    SelectDecide(carrier);
    return m_Decision.m_nType;
}

void CDribblePool::InitDecide(CPlayer* carrier)
{
    // A score below 1 means closed, so a selector that finds nothing can simply return and its
    // option stays out of the draw. The level of -1 also tells DoDribbleEX that there is no
    // dribble target to follow.
    for (_CPUDecision& c : m_Candidates) {
        c.m_nType = c.m_nScore = c.m_nLevel = c.m_nDirection = c.m_nTargetThreat = c.m_nTeamDir = -1;
        c.m_pTarget = nullptr;
        c.m_vTarget = M3DXVector3(-1, -1, -1);
        c.m_nForward = -1;
    }
    CTeam* t = m_pTeam;
    const _TeamShareStatus* s = t->m_pShareStatus;
    // The device is chosen before anything below calls AIParam, so the whole decision works from
    // one set of parameters.
    m_pDevice = (s && s->m_pTeamManager) ? s->m_pTeamManager->m_pDevice : t->GetDevice();

    m_iFieldArea = t->InFieldArea(carrier);
    m_iFormationAreaIn = t->InFormationArea(carrier, true);
    m_iFormationArea = t->InFormationArea(carrier, false);
    m_iArea = CTeam::InArea(m_iFieldArea, m_iFormationArea);
    for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
        CPlayer* mate = t->GetPlayer(i);
        if (mate == carrier) {
            m_iMateFieldArea[i] = m_iFieldArea;
            m_iMateFormationArea[i] = m_iFormationArea;
            m_iMateArea[i] = m_iArea;
            continue;
        }
        m_iMateFieldArea[i] = t->InFieldArea(mate);
        m_iMateFormationArea[i] = t->InFormationArea(mate, false);
        m_iMateArea[i] = CTeam::InArea(m_iMateFieldArea[i], m_iMateFormationArea[i]);
    }

    // Freedom: 10 for a player with nobody around him, less for every
    // opponent close in front of him (toward the goal he attacks), and for
    // the carrier also for opponents close at his sides or behind him.
    CTeam* op = t->m_pOpponent;
    // The parameter is in units of 256 pitch units, like the other distance parameters in this
    // pool.
    const int nearLimit = AIParam(9) * 256;
    // An opponent counts only nearer than the widest weight's reach (768 x
    // 32) or, for the carrier, within nearLimit; f never goes below 0, so
    // one farther away leaves it as it is and his angle is not needed.
    const int weightReach = 768 * 32;
    for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
        CPlayer* mate = t->GetPlayer(i);
        const bool isCarrier = mate == carrier;
        const int sideLimit = isCarrier ? 0x3000 : 0x4000;
        const int toGoal = t->DegreeToGoal(mate->m_Move.m_vPos);
        int f = 10;
        for (int o = 0; op && o < CTeam::kFieldPlayers; ++o) {
            const CPlayer* q = op->GetPlayer(o);
            const int d = GroundDist(mate->m_Move.m_vPos, q->m_Move.m_vPos);
            if (d >= weightReach && (!isCarrier || d > nearLimit))
                continue;
            const int a = std::abs(CVectorHelper::DegreeDiff(AngleTo(mate->m_Move.m_vPos, q->m_Move.m_vPos), toGoal));
            int w = 0;
            if (a <= 0x1555)
                w = a <= 0xAAB ? 32 : 16;
            else if (a <= sideLimit)
                w = 8;
            // The more directly an opponent stands between a player and the goal, the farther he
            // counts. At weight 32 he costs 1 point within 24576, 3 within 16384 and 7 within
            // 8192; at weight 8 the same steps lie at 6144, 4096 and 2048. One man straight ahead
            // at 10000 thus leaves a freedom of 7, two at 8000 leave 0.
            if (w) {
                if (d < 768 * w) {
                    f -= 1;
                    if (d < 512 * w) {
                        f -= 2;
                        if (d < 256 * w)
                            f -= 4;
                    }
                }
                if (f <= 0)
                    f = 0;
            } else if (isCarrier) {
                if (d <= nearLimit) {
                    f -= 1;
                    if (d <= nearLimit / 2)
                        f -= 1;
                }
                if (f <= 0) {
                    f = 0;
                    break;
                }
            }
        }
        m_iMateFreedom[i] = f;
    }
    ComputePressingPlayer(carrier);
}

void CDribblePool::SelectDecide(CPlayer* carrier)
{
    // The area is clamped so that a value outside 0-6 cannot index past the table; -1 uses row 0.
    const int row = m_iFieldArea < 0 ? 0 : (m_iFieldArea > 6 ? 6 : m_iFieldArea);
    for (int k = 0; k < CPU_DECIDE_COUNT; ++k) {
        _CPUDecision& c = m_Candidates[k];
        // The table has nine columns, so candidates from index 9 up get 0 and cannot be drawn.
        c.m_nScore = (c.m_nScore >= 1 && k < 9) ? STAND_POINTS[row][k] : 0;
    }
    ComputePriority(carrier);
    const int cur = m_Decision.m_nType;
    int chosen;
    // A pending kick is kept while its candidate stays open, but not for
    // ever: a kick that has not become playable within the limit (the
    // receiver's lane closed, the shot's angle never came) is drawn anew,
    // or the carrier would dribble on waiting for it.
    if (m_bPending && cur >= 1 && cur <= 9 && m_Candidates[cur].m_nScore > 0 &&
        m_fPendingFrames < kPendingLimitFrames) {
        chosen = cur;
    } else {
        chosen = ChooseRotarytable(m_Candidates, CPU_DECIDE_COUNT, m_pDraw);
        m_fPendingFrames = 0.0f;
    }
    // The whole candidate is copied even when a pending kick is kept, so its target and level are
    // those of this decision. When nothing is open the old target stays, but the type becomes -1
    // and DoDecide just dribbles.
    if (chosen >= 0)
        m_Decision = m_Candidates[chosen];
    // The draw is recorded before SelectControl can turn m_Decision into a control decision, so
    // m_ChosenDecision still tells what was drawn.
    m_ChosenDecision = m_Decision;
    m_Decision.m_nType = chosen;
    m_ChosenDecision.m_nType = chosen;
    SelectControl(carrier);
}

// Draws an index with a chance proportional to its score. Scores 300, 0 and 125 total 425: draws
// 1-300 return 0 and 301-425 return 2. Entries at or below 0 take no share, and -1 means that none
// was positive.
int CDribblePool::ChooseRotarytable(_CPUDecision* list, int count, CDecisionDraw* draw)
{
    if (!list || count <= 0)
        return -1;
    int64_t total = 0;
    for (int i = 0; i < count; ++i)
        if (list[i].m_nScore > 0)
            total += list[i].m_nScore;
    if (total <= 0)
        return -1;
    // The sum is kept in 64 bits and cut to INT_MAX because Random takes ints; shifted scores can
    // be large enough to overflow an int sum.
    if (total > INT_MAX)
        total = INT_MAX;
    const int r = (draw ? draw : &g_realDraw)->Random(1, (int)total);
    int64_t run = 0;
    for (int i = 0; i < count; ++i) {
        if (list[i].m_nScore <= 0)
            continue;
        run += list[i].m_nScore;
        if (run >= r)
            return i;
    }
    return -1;
}

// The same draw over three lists of equal length laid end to end. The result is a joint index:
// with count 9, entry 4 of list b comes back as 13, so the caller divides by count for the list
// and takes the remainder for the entry.
int CDribblePool::ChooseRotarytable(_CPUDecision* a, _CPUDecision* b, _CPUDecision* c, int count, CDecisionDraw* draw)
{
    if (!a || !b || !c || count <= 0)
        return -1;
    _CPUDecision* lists[3] = {a, b, c};
    int64_t total = 0;
    for (_CPUDecision* l : lists)
        for (int i = 0; i < count; ++i)
            if (l[i].m_nScore > 0)
                total += l[i].m_nScore;
    if (total <= 0)
        return -1;
    if (total > INT_MAX)
        total = INT_MAX;
    const int r = (draw ? draw : &g_realDraw)->Random(1, (int)total);
    int64_t run = 0;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < count; ++i) {
            if (lists[k][i].m_nScore <= 0)
                continue;
            run += lists[k][i].m_nScore;
            if (run >= r)
                return k * count + i;
        }
    return -1;
}

// Draws among entries 1 and up whose score reaches minimum; index 0 is never considered. With
// scores 40 and 60 at indices 1 and 2 and minimum 10, draws 0-39 pick 1, 40-99 pick 2 and 100
// picks nothing.
int CDribblePool::SelectOneDecision(_CPUDecision* list, int count, int minimum, int8_t force, CDecisionDraw* draw)
{
    if (!list || count <= 1)
        return -1;
    CDecisionDraw* d = draw ? draw : &g_realDraw;
    int64_t total = 0;
    for (int i = 1; i < count; ++i)
        if (list[i].m_nScore >= minimum)
            total += list[i].m_nScore;
    if (total <= 0)
        return -1;
    if (total > INT_MAX)
        total = INT_MAX;
    int64_t r = d->Random(0, (int)total);
    int picked = -1;
    for (int i = 1; i < count; ++i) {
        if (list[i].m_nScore < minimum || list[i].m_nType == -1)
            continue;
        if (list[i].m_nScore > r) {
            picked = i;
            break;
        }
        r -= list[i].m_nScore;
    }
    if (picked < 0)
        return -1;
    // The pick must also pass a second draw: a score of 40 with minimum 10 needs more than 10 out
    // of 0-40. force and the last entry of the list are exempt from failing it.
    if (d->Random(0, list[picked].m_nScore) > minimum || force || picked == count - 1)
        return picked;
    return -1;
}

// first receives the index of the greatest value and second that of the smallest, not the
// runner-up. For 5, 5, 7 they are 2 and 1. Ties for the greatest go to the lower index; either
// pointer may be null.
void CDribblePool::GetMaxIndex(int a, int b, int c, int* first, int* second)
{
    if (first)
        *first = (c > a && c > b) ? 2 : (b > a ? 1 : 0);
    if (second)
        *second = (c < a && c < b) ? 2 : (a < b ? 0 : 1);
}

// Tries the chosen kick and, while it cannot be played, lets the carrier dribble on with the
// decision pending. A started kick sets the flag that makes Update pause, and its return value
// reports that start.
int8_t CDribblePool::DoDecide(CPlayer* carrier)
{
    m_bActionStarted = 0;
    if (!carrier || !m_pTeam)
        return 0;
    const int type = m_Decision.m_nType;
    CPlayer* target = m_Decision.m_pTarget;
    int8_t started = 0;
    switch (type) {
    case CPU_DECIDE_SHORTPASS:
    case CPU_DECIDE_FRONTPASS:
        started = carrier->TestActionAvailable(kActionShortPass, kActionStrength, target, &m_Decision.m_vTarget, 0);
        break;
    case CPU_DECIDE_LOBPASS:
    case CPU_DECIDE_LONGPASS: {
        M3DXVector3 point = m_Decision.m_vTarget;
        started = carrier->TestActionAvailable(kActionLongPass, kActionStrength, target, &point, 0);
        if (!started && !target && m_Decision.m_nForward == 0) {
            // No receiver: clear the ball to the first clearance point that
            // can be played.
            for (int k = 0; k < 4 && !started; ++k) {
                const M3DXVector3& c = m_vClearPoint[k];
                // An all-zero point marks an unused clearance entry and is skipped, so it is not
                // taken for a kick to the centre of the pitch.
                if (c.x == 0 && c.y == 0 && c.z == 0)
                    continue;
                M3DXVector3 clear = c;
                started = carrier->TestActionAvailable(kActionLongPass, kActionStrength, nullptr, &clear, 0);
            }
        }
        break;
    }
    case CPU_DECIDE_SHOOT: {
        M3DXVector3 point = m_Decision.m_vTarget;
        // For a shot the y of the target carries the strength, not a height, so it is read out and
        // zeroed before the point is used as an aim. ComputePriority zeroes it for the same
        // reason.
        const int strength = point.y;
        point.y = 0;
        started = carrier->TestActionAvailable(kActionShoot, strength, target, &point, 0);
        break;
    }
    case CPU_DECIDE_THROUGHPASS:
        started = carrier->TestActionAvailable(kActionThroughPass, kActionStrength, target, &m_Decision.m_vTarget, 0);
        break;
    case CPU_DECIDE_CROSS: {
        M3DXVector3 point = m_Decision.m_vTarget;
        point.y = 0;
        started = carrier->TestActionAvailable(kActionCross, kActionStrength, target, &point, 0);
        break;
    }
    default:
        break;
    }
    m_bActionStarted = started ? 1 : 0;
    // Only a kick that did not start is pending. Dribbling, controlling and having no decision are
    // never waited for, and they reset the frame count that SelectDecide compares with its limit.
    m_bPending = (started || type == CPU_DECIDE_DRIBBLE || type == CPU_DECIDE_CONTROL || type == -1) ? 0 : 1;
    if (m_bPending)
        m_fPendingFrames += getTimeBasedInc();
    else
        m_fPendingFrames = 0.0f;
    if (started)
        m_fActionTimer = 0.0f;
    const _TeamShareStatus* s = m_pTeam->m_pShareStatus;
    if ((!started || type == CPU_DECIDE_DRIBBLE || type == -1) && s && s->m_pBallOwner == carrier)
        DoDribbleEX(carrier);
    return m_bActionStarted;
}

// --- dribbling ---------------------------------------------------------------------

int32_t CDribblePool::GetOpPlayerAroundMe(CPlayer* player, int radius)
{
    if (!player || !player->m_pTeam || !player->m_pTeam->m_pOpponent)
        return 0;
    if (radius < 1)
        radius = 1;
    CTeam* op = player->m_pTeam->m_pOpponent;
    const int col = op->PosToGrid(player->m_Move.m_vPos.x);
    const int row = op->PosToGrid(player->m_Move.m_vPos.z);
    int count = 0;
    for (int o = 0; o < CTeam::kFieldPlayers; ++o) {
        const CPlayer* q = op->GetPlayer(o);
        const int dc = std::abs(q->m_Move.m_nGridCol - col);
        const int dr = std::abs(q->m_Move.m_nGridRow - row);
        if (dc <= radius && dr <= radius)
            count += 2;
        else if (dc <= 2 * radius && dr <= 2 * radius)
            count += 1;
    }
    return count;
}

// The cost rises with the turn: four steps give 9. Within one step a player who is not running
// costs 5, while a runner costs nothing or gets a head start. With run speed 100 and fast speed
// 140, a speed of 110 gives -4 and one above 120 gives -8.
int32_t CDribblePool::NeedTurnFrame(CPlayer* player, int dir)
{
    if (!player)
        return 0;
    const int s = std::abs(CVectorHelper::DirDiff(dir, player->m_Move.m_nDir));
    if (s > 1)
        return s + 5;
    const int state = player->m_Move.m_nState;
    if (state == PLAYER_STATE_RUNTO || state == PLAYER_STATE_RUNON) {
        const float v = player->m_Move.m_fSpeed;
        if (v > (float)((player->m_Move.m_nSpeedFast + player->m_Move.m_nSpeedRun) / 2))
            return -8;
        if (v > (float)player->m_Move.m_nSpeedRun)
            return -4;
        return 0;
    }
    return 5;
}

int8_t CDribblePool::ComputePressingPlayer(CPlayer* carrier)
{
    CTeam* op = (carrier && carrier->m_pTeam) ? carrier->m_pTeam->m_pOpponent : nullptr;
    if (!op)
        return 0;
    for (int o = 0; o < CTeam::kFieldPlayers; ++o) {
        const CPlayer* q = op->GetPlayer(o);
        // Both conditions are strict, so an opponent who only matches the carrier's speed does not
        // count as pressing however close he is.
        if (GroundDist(carrier->m_Move.m_vPos, q->m_Move.m_vPos) < kPressingRange &&
            q->m_Move.m_fSpeed > carrier->m_Move.m_fSpeed)
            return 1;
    }
    return 0;
}

// Decides which side SelectDribble lists first. The role gives a first opinion, which the crowd
// count at the end can override in either direction.
bool CDribblePool::IsWideDribbler(CPlayer* carrier)
{
    CTeam* t = m_pTeam;
    bool wide = false;
    if (m_iFieldArea != 2) {
        CTeamManager* tm = t->GetTeamManager();
        const int side = t->m_iTeamIndex == 1 ? 1 : 0;
        const int detail = tm ? tm->GetPlayerDetailPos(side, carrier->m_nSlot) : 0;
        bool wideRole = false;
        for (int v : kWideDetailPositions)
            if (detail == v)
                wideRole = true;
        if (wideRole) {
            if (InRange(m_iFieldArea, 4, 6))
                wide = true;
            else if ((m_iFieldArea == 0 || m_iFieldArea == 1 || m_iFieldArea == 3) && carrier->m_pAbility &&
                     carrier->m_pAbility[11] < carrier->m_pAbility[17])
                wide = true;
        }
    }
    if (m_iFormationAreaIn == 0)
        wide = false;
    // Crowded attacking area: go wide when it is full, keep the choice while
    // the opponents outnumber the team-mates there, else stay central.
    int m2 = 0, m23 = 0, o2 = 0;
    // Slot 0 is left out of the counts on both sides, as is the carrier himself.
    for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
        if (t->GetPlayer(s) == carrier)
            continue;
        if (m_iMateFieldArea[s] == 2)
            ++m2;
        if (m_iMateFieldArea[s] == 2 || m_iMateFieldArea[s] == 3)
            ++m23;
    }
    if (CTeam* op = t->m_pOpponent)
        for (int s = 1; s < CTeam::kFieldPlayers; ++s)
            if (op->InFieldArea(op->GetPlayer(s)) == 2)
                ++o2;
    // The order of tests decides. With nobody in areas 2 and 3 the answer is no; 3 team-mates and
    // 5 opponents in area 2 make 8 and force yes; 2 against 4 keep the choice made from the role;
    // 3 against 3 give no.
    if (m23 == 0)
        return false;
    if (m2 + o2 > 7)
        return true;
    if (m2 < o2)
        return wide;
    return false;
}

void CDribblePool::SelectDribble(CPlayer* carrier)
{
    CTeam* t = m_pTeam;
    const bool wide = IsWideDribbler(carrier);

    // Danger per pitch direction from the opponents near the carrier.
    int danger[16] = {};
    if (CTeam* op = t->m_pOpponent) {
        const int range = AIParam(9) * 256;
        for (int o = 0; o < CTeam::kFieldPlayers; ++o) {
            const CPlayer* q = op->GetPlayer(o);
            const int dx = q->m_Move.m_vPos.x - carrier->m_Move.m_vPos.x;
            const int dz = q->m_Move.m_vPos.z - carrier->m_Move.m_vPos.z;
            if (CVectorHelper::Distance(dx, dz) > range)
                continue;
            // An opponent in direction 6 adds 2 to directions 4-8 and 1 to 2, 3, 9 and 10. Adding
            // 16 before the second modulo wraps negative indices: 1 - 4 = -3 becomes 13.
            const int k = CVectorHelper::DirFromCoordinate(dx, dz);
            static const int kAdd[9] = {1, 1, 2, 2, 2, 2, 2, 1, 1};  // k-4 .. k+4
            for (int j = -4; j <= 4; ++j)
                danger[((k + j) % 16 + 16) % 16] += kAdd[j + 4];
        }
    }

    // The nine candidate team directions (-1: the entry is not offered).
    const int row = carrier->m_Move.m_nGridRow;
    const bool low = row <= 0;
    int teamDir[9];
    int pitchDir[9];
    teamDir[0] = -1;
    // Entry 0 heads for the goal and is offered only in areas 0-3 and more than 3840 away from the
    // centre line in z. The mask drops the lowest bit, so 7 becomes 6, one of the eight even
    // directions.
    if (InRange(m_iFieldArea, 0, 3) && std::abs(carrier->m_Move.m_vPos.z) > kGoalEntryMinZ) {
        const int w = CVectorHelper::DirFromDegree(t->DegreeToGoal(carrier->m_Move.m_vPos)) & 14;
        pitchDir[0] = w;
        teamDir[0] = t->ConvertDir(w);
    }
    // In team directions 4 is straight forward and 12 straight back. Entries 1-3 go forward, 4 and
    // 5 sideways, 6-8 back. The order matters: the selection below takes the first entry that
    // qualifies, so low and wide settle which side wins a tie, and a coin toss settles it for the
    // back diagonals.
    teamDir[1] = 4;
    teamDir[2] = low != wide ? 6 : 2;
    teamDir[3] = low != wide ? 2 : 6;
    teamDir[4] = low == wide ? 0 : 8;
    teamDir[5] = low == wide ? 8 : 0;
    teamDir[6] = 12;
    const bool tenFirst = Draw(0, 1) == 0;
    teamDir[7] = tenFirst ? 10 : 14;
    teamDir[8] = tenFirst ? 14 : 10;
    for (int i = 1; i < 9; ++i)
        pitchDir[i] = t->ConvertDir(teamDir[i]);

    const CFootBall* ball = t->GetBall();
    const M3DXVector3 b = ball ? ball->GetPosition() : carrier->m_Move.m_vPos;
    const int limitX = AIParam(28) * 256, limitZ = AIParam(29) * 256;
    const bool endLine = t->m_bSide ? b.x > limitX : b.x < -limitX;
    const int facing = t->ConvertDir(carrier->m_Move.m_nDir);

    _CPUDecision list[9];
    bool built[9] = {};
    bool anyBuilt = false;
    int levelAll = -1, levelFwd = -1;
    for (int i = 0; i < 9; ++i) {
        list[i].m_nScore = 0;
        if (teamDir[i] < 0)
            continue;
        const int w = pitchDir[i];
        if (HeadsAtNearLine(b, w, limitX, limitZ))
            continue;
        // Back toward his own goal line he dribbles only as far as the near
        // line: a retreat whose run ends beyond it takes the ball into his
        // own goal mouth (or the net).
        if (EndsBeyondOwnNearLine(t, b, w, limitX))
            continue;
        const M3DXVector3 probe = carrier->m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(kDribbleProbeLength, w);
        // The level drops by the danger of that direction: 5 with two opponents near it becomes 5
        // - 4 = 1. Past the end-line limit the level is first capped at 3, and the same case then
        // ends at 0.
        int level = t->HaveEnemyBlock(CPU_DECIDE_DRIBBLE, carrier->m_Move.m_vPos, probe, facing);
        if (endLine && level > 3)
            level = 3;
        level -= danger[w];
        if (level < 0)
            level = 0;
        _CPUDecision& e = list[i];
        e.m_nType = CPU_DECIDE_DRIBBLE;
        e.m_nLevel = level;
        e.m_nDirection = w;
        e.m_nTeamDir = teamDir[i];
        e.m_vTarget = b + CVectorHelper::Vec3FromDirAndLen(kDribbleTargetLength, w);
        e.m_nForward = i <= 3 ? 2 : 0;
        built[i] = anyBuilt = true;
        if (level > levelAll)
            levelAll = level;
        if (InRange(teamDir[i], 1, 7) && level > levelFwd)
            levelFwd = level;
    }
    if (!anyBuilt)
        return;

    const int a = m_iArea;
    const int minForward = m_bSafeDribble ? AIParam(21 + a) : AIParam(14 + a);
    const int minBack = AIParam(21 + a);
    int pick = -1;
    // In area 2 the run at goal is preferred even when it is one level worse than the best forward
    // run; the loops below demand the best level.
    if (m_iFieldArea == 2 && levelFwd >= 1 && built[0] &&
        (list[0].m_nLevel >= minForward || list[0].m_nLevel >= levelFwd - 1))
        pick = 0;
    // A forward run is taken when it meets its minimum and equals the best forward level.
    // Otherwise a side or back run may serve, but it must match the best level of all nine. With
    // forward 1, back 4 and both minimums 2, the carrier turns back.
    for (int i = 0; i <= 3 && pick < 0 && levelFwd >= 1; ++i)
        if (built[i] && list[i].m_nLevel >= minForward && list[i].m_nLevel >= levelFwd)
            pick = i;
    for (int i = 4; i <= 8 && pick < 0; ++i)
        if (built[i] && list[i].m_nLevel >= minBack && list[i].m_nLevel >= levelAll)
            pick = i;
    if (pick >= 0)
        list[pick].m_nScore = 100;

    // At most one entry has a score, so this returns the picked entry, or -1 when none met its
    // minimum.
    const int i = ChooseRotarytable(list, 9, m_pDraw);
    _CPUDecision& cand = m_Candidates[CPU_DECIDE_DRIBBLE];
    if (i < 0 || AfterRestart(kAfterRestartFrames) || carrier->m_nSlot == 0) {
        m_bFastDribbleFlag = 0;
        if (i >= 0 && levelAll > 0)
            cand = list[i];
        // Right after a restart, or for slot 0, the dribble is closed for the draw, but its level
        // and target may stay so that DoDribbleEX still has somewhere to run while a kick is
        // pending.
        cand.m_nScore = -1;
        return;
    }
    cand = list[i];
    m_bFastDribbleFlag = bFastDribble(carrier, CVectorHelper::DegreeFromDir(list[i].m_nDirection));
}

// Allows the fast run only when the carrier already faces forward within one step of the wanted
// direction and no controlled opponent stands in the two sectors ahead.
int8_t CDribblePool::bFastDribble(CPlayer* carrier, int degree)
{
    CTeam* t = m_pTeam;
    if (!carrier || !t)
        return 0;
    const int f = t->ConvertDir(carrier->m_Move.m_nDir);
    const int dt = t->ConvertDir(CVectorHelper::DirFromDegree(degree));
    if (!InRange(f, 2, 6) || m_iFormationArea == 3 || std::abs(CVectorHelper::DirDiff(f, dt)) >= 2)
        return 0;
    const CFootBall* ball = t->GetBall();
    const M3DXVector3 b = ball ? ball->GetPosition() : carrier->m_Move.m_vPos;
    // The limits are drawn in by 32 x 256 = 8192 units, so a sprint is given up well before the
    // line at which an ordinary dribble stops.
    const int limitX = (AIParam(28) - kFastDribbleInset) * 256, limitZ = (AIParam(29) - kFastDribbleInset) * 256;
    if (HeadsAtNearLine(b, carrier->m_Move.m_nDir, limitX, limitZ))
        return 0;
    if (!InRange(dt, 1, 7))
        return 0;
    CTeam* op = t->m_pOpponent;
    for (int o = 0; op && o < CTeam::kFieldPlayers; ++o) {
        const CPlayer* q = op->GetPlayer(o);
        if (q->m_nControl == PLAYER_CONTROL_NONE)
            continue;
        const int m = GroundDist(carrier->m_Move.m_vPos, q->m_Move.m_vPos);
        const int g = std::abs(CVectorHelper::DegreeDiff(AngleTo(carrier->m_Move.m_vPos, q->m_Move.m_vPos), degree));
        // The narrow sector ahead reaches farther for the opponents' slot 0, and the wider one
        // reaches farther when the run is not straight at their goal. A man beyond the angle
        // AIParam(31) does not matter here.
        const int nearRange = AIParam(32) * 256 + (o == 0 ? kFastDribbleKeeperExtra : 0);
        if (m < nearRange && g < AIParam(30))
            return 0;
        const int sideRange = AIParam(33) * 256 + (dt != 4 ? kFastDribbleSideExtra : 0);
        if (AIParam(30) <= g && g < AIParam(31) && m < sideRange)
            return 0;
    }
    return 1;
}

void CDribblePool::DoDribbleEX(CPlayer* carrier)
{
    CTeam* t = m_pTeam;
    if (!carrier || !t || AfterRestart(kAfterRestartFrames))
        return;
    const _TeamShareStatus* s = t->m_pShareStatus;
    const CFootBall* ball = t->GetBall();
    const M3DXVector3 b = ball ? ball->GetPosition() : carrier->m_Move.m_vPos;
    _CPUDecision& cand = m_Candidates[CPU_DECIDE_DRIBBLE];

    // Where to: the dribble candidate's point, else a short way on in the
    // direction he faces (or toward the ball when it lies off to his side).
    M3DXVector3 dest;
    int dir;
    if (cand.m_nLevel > 0) {
        dest = cand.m_vTarget;
        dir = cand.m_nDirection & 15;
    } else {
        const int facing = carrier->m_Move.m_nDir, ballDir = carrier->m_Move.m_nBallDir;
        // The facing is used while the ball lies within two steps of it, otherwise the direction
        // of the ball, so that he does not run away from a ball at his side.
        const int e = std::abs(CVectorHelper::DirDiff(facing, ballDir)) <= 2 ? facing : ballDir;
        dir = e & 14;
        dest = b + CVectorHelper::Vec3FromDirAndLen(4096, dir);
    }
    if (cand.m_nType == CPU_DECIDE_DRIBBLE)
        m_ChosenDecision = cand;
    m_vDribbleDest = dest;
    m_ChosenDecision.m_nType = CPU_DECIDE_DRIBBLE;
    m_ChosenDecision.m_vTarget = dest;
    m_ChosenDecision.m_nDirection = dir;
    m_ChosenDecision.m_nTeamDir = t->ConvertDir(dir);

    // Stop with the ball: while controlling it, before a line he is heading
    // at, or heading back inside his own goal area.
    const int state = carrier->m_Move.m_nState;
    // A player already in one of the turning states is let off the line test, otherwise he would
    // be stopped before he could turn away from the line.
    const bool lineCase = HeadsAtNearLine(b, dir, AIParam(28) * 256, AIParam(29) * 256) &&
                          state != PLAYER_STATE_TURNONWITHBALL && state != PLAYER_STATE_TURNON;
    const bool ownBox = carrier->IsInSmallForbiddenZone(1) && t->ConvertDir(dir) > 8;
    if (m_Decision.m_nType == CPU_DECIDE_CONTROL || lineCase || ownBox) {
        if (state == PLAYER_STATE_WAIT)
            return;
        // The wait command is given once and not renewed every frame. Only at a line is the state
        // forced as well, which stops him at once.
        if (carrier->m_Move.m_nCommand != PLAYER_COMMAND_WAIT || !carrier->m_pCurCommand) {
            carrier->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
            if (lineCase)
                carrier->SetState(PLAYER_STATE_WAIT, nullptr);
        }
        return;
    }

    // Run type.
    m_bFastRun = m_bFastDribbleFlag;
    if (cand.m_nScore < 1 || m_bPending || m_Decision.m_nType != CPU_DECIDE_DRIBBLE)
        m_bFastRun = m_bFastDribbleFlag = 0;
    if (s && s->m_pBallOwner == carrier && carrier->m_Move.m_nBallDist > kStrayBallDist)
        m_bFastRun = m_bFastDribbleFlag = 1;
    if (GetDifficult() < 1)
        m_bFastRun = m_bFastDribbleFlag = 0;

    // Command.
    CPlayerCommand* cmd = carrier->m_pCurCommand;
    // A finished or waiting command is cancelled and replaced in this same call. Any other command
    // is cancelled too, but the dribble then begins on a later update.
    if (state == PLAYER_STATE_WAIT) {
        if (cmd)
            carrier->CancelCurrentCommand();
    } else if (cmd) {
        if (cmd->GetType() == PLAYER_COMMAND_WAIT || cmd->IsComplete()) {
            carrier->CancelCurrentCommand();
        } else if (cmd->GetType() != PLAYER_COMMAND_DRIBBLE) {
            carrier->CancelCurrentCommand();
            return;
        }
    }
    // The pointer is read again because the cancelling above may have changed the current command.
    cmd = carrier->m_pCurCommand;
    if (!cmd || cmd->IsComplete()) {
        _CmdParam_Dribble param;
        param.m_nRunType = m_bFastRun;
        param.m_vDest = dest;
        carrier->SetCommand(PLAYER_COMMAND_DRIBBLE, &param);
        carrier->m_Move.m_vDest = dest;
    } else if (cmd->GetType() == PLAYER_COMMAND_DRIBBLE) {
        CPlayerCmd_Dribble& d = carrier->m_CmdDribble;
        // A dribble under way is altered only when its destination differs on the ground. Below
        // difficulty 2 this change also sets the run type to 0, while a newly given command takes
        // m_bFastRun as it is.
        if (d.m_vDest.x != m_vDribbleDest.x || d.m_vDest.z != m_vDribbleDest.z) {
            d.ModifyRunType(GetDifficult() < 2 ? 0 : m_bFastRun);
            d.ModifyDestination(&dest);
        }
    }
}

// --- priority rules ----------------------------------------------------------------

void CDribblePool::ComputePriority(CPlayer* carrier)
{
    // The rules work on the table weights in order, and a score of 0 takes an option out. Later
    // rules see what earlier ones removed, so moving a rule changes the outcome.
    CTeam* t = m_pTeam;
    if (!carrier || !t)
        return;
    _CPUDecision* c = m_Candidates;
    const _TeamShareStatus* s = t->m_pShareStatus;
    const CFootBall* ball = t->GetBall();
    auto kill = [c](int k) { c[k].m_nScore = 0; };
    auto killAllBut = [this](int keep) { DelOtherDecide(keep); };
    auto slotOf = [](const CPlayer* p) {
        return (p && p->m_nSlot >= 0 && p->m_nSlot < CTeam::kFieldPlayers) ? (int)p->m_nSlot : -1;
    };

    // The pass: the first positive of the short, front, through and lob pass.
    int pIdx = -1;
    for (int k : {CPU_DECIDE_SHORTPASS, CPU_DECIDE_FRONTPASS, CPU_DECIDE_THROUGHPASS, CPU_DECIDE_LOBPASS})
        if (c[k].m_nScore > 0) {
            pIdx = k;
            break;
        }
    // The score is checked again at each use because rules below may kill the pass. pIdx stays
    // fixed, so the next kind of pass does not step in for it.
    auto passExists = [&]() { return pIdx >= 0 && c[pIdx].m_nScore > 0; };
    CPlayer* T = pIdx >= 0 ? c[pIdx].m_pTarget : nullptr;
    const int tSlot = slotOf(T);
    const int cSlot = slotOf(carrier);
    const int FC = cSlot >= 0 ? m_iMateFreedom[cSlot] : 0;
    const int FT = tSlot >= 0 ? m_iMateFreedom[tSlot] : 0;
    // From here C stands for the carrier and T for the receiver. Without a receiver in a valid
    // slot his freedom is 0, and the comparisons then favour keeping the ball.
    const int HC = carrier->m_Move.m_nThreat;
    const int HT = T ? T->m_Move.m_nThreat : 0;
    const int bD = c[0].m_nLevel, dD = c[0].m_nDirection, fD = c[0].m_nForward;
    const int bP = pIdx >= 0 ? c[pIdx].m_nLevel : 0;
    const int dP = pIdx >= 0 ? c[pIdx].m_nDirection : 0;
    const int fP = pIdx >= 0 ? c[pIdx].m_nForward : 0;
    const int fieldArea = m_iFieldArea;
    const bool restarted = s && (s->m_ePrevMatchState == MATCH_STATE_GOAL || s->m_ePrevMatchState == MATCH_STATE_KICK_OFF) &&
                           s->m_nFramesSinceSetMatchState <= kAfterRestartFrames;

    // 1. Touch control: the team-mate the user touched gets the short pass.
    if (c[CPU_DECIDE_SHORTPASS].m_nScore > 0 && IsTouchPassAsked(c[CPU_DECIDE_SHORTPASS].m_pTarget)) {
        killAllBut(CPU_DECIDE_SHORTPASS);
        return;
    }

    // 2. The carrier got a long ball.
    bool nearOpponent = false;
    const int ballState = ball ? ball->GetBallState() : FOOTBALL_STATE_NONE;
    if (ballState == FOOTBALL_STATE_LONG_PASS || ballState == FOOTBALL_STATE_CROSS) {
        if (fieldArea == 6 && c[CPU_DECIDE_LONGPASS].m_nScore > 0) {
            for (int k : {CPU_DECIDE_DRIBBLE, CPU_DECIDE_LOBPASS, CPU_DECIDE_FRONTPASS, CPU_DECIDE_CONTROL})
                kill(k);
            return;
        }
        CTeam* op = t->m_pOpponent;
        for (int o = 0; op && o < CTeam::kFieldPlayers && !nearOpponent; ++o)
            if (GroundDist(carrier->m_Move.m_vPos, op->GetPlayer(o)->m_Move.m_vPos) < kNearOpponentAfterLongBall)
                nearOpponent = true;
        // A close opponent rules out the dribble only if a short pass, long pass or shot is open;
        // otherwise the carrier would be left without it for no gain.
        if (nearOpponent && !(c[CPU_DECIDE_SHORTPASS].m_nScore <= 0 && c[CPU_DECIDE_LONGPASS].m_nScore <= 0 &&
                              c[CPU_DECIDE_SHOOT].m_nScore <= 0))
            kill(CPU_DECIDE_DRIBBLE);
    }

    // 3. A shooting chance near the goal pushes everything else aside. So
    // does an open one (its path not blocked) of a side that has gone most
    // of a half without a shot: in a short match a side pinned back may
    // reach the middle third only a few times, and the long-shot rate alone
    // left one side in fourteen without a shot.
    if (fieldArea == 3 && c[CPU_DECIDE_SHOOT].m_nScore > 0 &&
        (Draw(1, 100) <= t->getDifficultySetting(kVarLongShootRate) ||
         (c[CPU_DECIDE_SHOOT].m_nLevel > 0 && IsLongShotDrought())))
        killAllBut(CPU_DECIDE_SHOOT);

    // 4. Pass and dribble together.
    bool both;
    if (m_bDirect && !nearOpponent) {
        if (passExists()) {
            // A direct decision keeps the pass only if it goes forward, the dribble is forward or
            // closed, the receiver is freer than the carrier and no restart has just happened. The
            // long pass falls with it, except a level 5 one that is not forward.
            const bool keep = fP == 2 && (fD == 2 || c[0].m_nScore <= 0) && FT > FC && !restarted;
            if (!keep) {
                kill(pIdx);
                if (!(c[CPU_DECIDE_LONGPASS].m_nLevel == 5 && c[CPU_DECIDE_LONGPASS].m_nForward == 0))
                    kill(CPU_DECIDE_LONGPASS);
            }
        }
        // A ball higher than 1280 leaves the short pass as the one pass that can survive.
        if (ball && ball->GetPosition().y > kHighBall) {
            if (passExists() && pIdx != CPU_DECIDE_SHORTPASS)
                kill(pIdx);
            kill(CPU_DECIDE_CROSS);
            kill(CPU_DECIDE_LONGPASS);
        }
    }
    both = passExists() && c[0].m_nScore > 0;

    // 5. The receiver's own shooting chance.
    int TS = 0;
    if (passExists() && T && tSlot >= 0 && (m_iMateFieldArea[tSlot] == 2 || m_iMateFieldArea[tSlot] == 3)) {
        int angle = 0, quality = 0;
        // The receiver is judged by the same GetShootDegree measure as the carrier, so TS and SC
        // can be compared in the shot rule. TS stays 0 when he is outside areas 2 and 3.
        CheckBestShootAngle(T, &angle, &quality);
        M3DXVector3 dir = CVectorHelper::Vec3FromDegreeAndLen(0x1000, angle);
        const M3DXVector3 aim = T->CovertShootDirToDest(&dir);
        int mid = 0;
        TS = T->GetShootDegree(T->m_Move.m_vPos, aim, &mid);
    }

    // 6. Pass or keep the ball.
    if (both && !(m_iArea == 2 && tSlot >= 0 && m_iMateArea[tSlot] == 2)) {
        // The setting is in milliseconds and becomes whole 33 ms frames: 500 gives 15. For that
        // long after receiving the ball the pass yields to an open dribble.
        const float passDelayFrames = (float)(VarsManager::getVar(kVarPassDelay) / 33);
        if (m_fActionTimer < passDelayFrames) {
            kill(pIdx);
        } else if (fD == 2 && fieldArea != 6 &&
                   ((FT <= FC && HT < HC + AIParam(102)) ||
                    (bD > 2 && FT + VarsManager::getVar(kVarPassSafeScoreAdd) + AIParam(103) <= FC &&
                     std::abs(CVectorHelper::DirDiff(dD, dP)) > 1) ||
                    (bD > 4 && FT < FC))) {
            kill(pIdx);
        } else if (((fD != 2 || fP != 0) && FC < FT + AIParam(105)) ||
                   (HC < HT + AIParam(104) && FC <= FT + AIParam(105) && (fP == 2 || fD != 2))) {
            kill(CPU_DECIDE_DRIBBLE);
        }
    }

    // 7. The shot.
    bool dribbleCountsZero = false;
    if (c[CPU_DECIDE_SHOOT].m_nScore > 0) {
        _CPUDecision& shot = c[CPU_DECIDE_SHOOT];
        M3DXVector3 aim = shot.m_vTarget;
        aim.y = 0;
        int mid = 0;
        const int SC = carrier->GetShootDegree(carrier->m_Move.m_vPos, aim, &mid);
        // A shot this good ends the rules at once, so the long ball and the cross keep their
        // scores and can still be drawn against it.
        if (shot.m_nLevel >= AIParam(106)) {
            if (passExists())
                kill(pIdx);
            kill(CPU_DECIDE_DRIBBLE);
            return;
        }
        bool skip = false;
        if (passExists()) {
            if (TS > 0 && (SC == 0 || TS - SC > AIParam(109)) && bP > 1) {
                kill(CPU_DECIDE_SHOOT);
                // From here on the dribble counts as 0 through sD, so it neither holds back the
                // long ball nor gains its own bonus, but its score stays in the draw.
                dribbleCountsZero = true;
                skip = true;
            } else if (fieldArea == 2 && SC > 0 && SC > TS + AIParam(108)) {
                kill(pIdx);
            }
        }
        if (!skip) {
            if (c[0].m_nScore > 0 && bD >= AIParam(107)) {
                const int toGoal = CVectorHelper::DirFromDegree(t->DegreeToGoal(carrier->m_Move.m_vPos));
                if (std::abs(CVectorHelper::DirDiff(dD, toGoal)) <= 1)
                    kill(CPU_DECIDE_SHOOT);
            }
            if (shot.m_nScore > 0) {
                // In area 2 the weight doubles per level, so 600 at level 2 becomes 2400.
                // Elsewhere it is halved per level short of 5, so 75 at level 3 becomes 18 and a
                // poor long shot all but vanishes.
                if (fieldArea == 2) {
                    shot.m_nScore = ShiftLeft(shot.m_nScore, shot.m_nLevel);
                } else {
                    shot.m_nScore = ShiftRight(shot.m_nScore, 5 - shot.m_nLevel);
                    const int tactic = carrier->GetPlayerTactic(3);
                    if (tactic == 0)
                        shot.m_nScore = AddPercent(shot.m_nScore, -AIParam(391));
                    else if (tactic == 2)
                        shot.m_nScore = AddPercent(shot.m_nScore, AIParam(391));
                }
            }
        }
    }
    const int sD = dribbleCountsZero ? 0 : c[0].m_nScore;

    // 8. The long ball.
    if (c[CPU_DECIDE_LONGPASS].m_nScore > 0) {
        _CPUDecision& lb = c[CPU_DECIDE_LONGPASS];
        if (m_bDirect && !(lb.m_nForward == 2 || sD <= 0))
            kill(CPU_DECIDE_LONGPASS);
        if (lb.m_nScore > 0) {
            // For a forward ball of weight 230 and level 3 the outcomes are 1840 toward slot 10
            // under the right tactic, 57 when a forward dribble or pass exists, and 530 otherwise.
            // A ball that is not forward survives only without a forward dribble and without a
            // pass.
            if (lb.m_nForward == 2) {
                const CPlayer* target = lb.m_pTarget;
                if (t->GetTeamTactic(18) == 0 && target && target->m_nSlot == 10 && m_iMateFormationArea[10] < 2)
                    lb.m_nScore = ShiftLeft(lb.m_nScore, lb.m_nLevel);
                else if ((sD > 0 && fD == 2) || (passExists() && fP == 2))
                    lb.m_nScore = ShiftRight(lb.m_nScore, 5 - lb.m_nLevel);
                else
                    lb.m_nScore += lb.m_nLevel * 100;
            } else {
                lb.m_nScore = ShiftRight(lb.m_nScore, 5 - lb.m_nLevel);
                if (sD > 0 && fD == 2)
                    kill(CPU_DECIDE_LONGPASS);
                if (passExists())
                    kill(CPU_DECIDE_LONGPASS);
            }
        }
    }

    // 9. The cross.
    if (c[CPU_DECIDE_CROSS].m_nScore > 0) {
        _CPUDecision& cr = c[CPU_DECIDE_CROSS];
        // In area 0 a cross gives way to a pass to the same man only if that pass is above level
        // 3; in area 1 it gives way to it at any level. Here the weight doubles per level before
        // the tactics adjust it by a percentage.
        if (fieldArea == 0) {
            if (passExists() && bP > 3 && cr.m_pTarget == T) {
                kill(CPU_DECIDE_CROSS);
            } else {
                cr.m_nScore = ShiftLeft(cr.m_nScore, cr.m_nLevel);
                const int t5 = carrier->GetPlayerTactic(5);
                if (t5 == 0)
                    cr.m_nScore = AddPercent(cr.m_nScore, -AIParam(393));
                else if (t5 == 2)
                    cr.m_nScore = AddPercent(cr.m_nScore, AIParam(393));
                if (carrier->GetPlayerTactic(6) == 2)
                    cr.m_nScore = AddPercent(cr.m_nScore, AIParam(393));
            }
        } else if (fieldArea == 1) {
            if (passExists() && cr.m_pTarget == T)
                kill(CPU_DECIDE_CROSS);
        }
    }

    // 10. Final weights by the combined area.
    const int a = m_iArea < 0 ? 0 : (m_iArea > 6 ? 6 : m_iArea);
    if (sD > 0 && fD == 2)
        c[0].m_nScore += HC + bD * AIParam(110 + a) + FC * AIParam(117 + a);
    if (sD > 0 && passExists() && carrier->m_nSlot == 7) {
        const int t2 = carrier->GetPlayerTactic(2);
        if (t2 == 0)
            c[0].m_nScore = AddPercent(c[0].m_nScore, -AIParam(390));
        else if (t2 == 2)
            c[0].m_nScore = AddPercent(c[0].m_nScore, AIParam(390));
    }
    // The pass gains the same kind of bonus as the dribble, from the receiver's threat, the pass
    // level and his freedom. It is added to the score, not multiplied, so it shifts the odds
    // without closing either option.
    if (passExists())
        c[pIdx].m_nScore += HT + bP * AIParam(131 + a) + FT * AIParam(138 + a);
}
