/*
 * Moves the chief and the linesmen during open play. Update asks GetRefereeDestPos for a target
 * per official and starts a run or redirects the one in progress. Linesmen follow an offside line.
 * The chief, when behind the ball, looks for a spot within his view and with a clear line to the
 * ball, on a circle round it and along the edge of his diagonal zone; his target is then corrected
 * for penalty areas and pitch limits. Nested searches share one snapshot of ball and players
 * through m_pView. Angles have 65536 steps to the turn.
 */
#include "src/game/ai/officials/RefereePoolNormal.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"

// Corners of the zone's border, which runs from the -x end along z = 50432, across the pitch on
// the diagonal vecL1 - vecR1, and on along z = -50432. Points are compared with them exactly, so
// they must agree with the penalty and zone-end constants of the class.
const M3DXVector3 vecL0(-113664, 0, 50432);
const M3DXVector3 vecL1(-92160, 0, 50432);
const M3DXVector3 vecR1(92160, 0, -50432);
const M3DXVector3 vecR0(113664, 0, -50432);

namespace {

enum {
    kOnLineTolerance = 256,   // a walked point this close to the diagonal lies on it
    kZoneTouchEndZ = 86015,   // the end pieces stop one unit short of the touch lines
    kZoneInnerSquare = 22784, // the square around the centre spot that always belongs to the zone
    kHalfTurn = 32768,
    kFullTurn = 65536,
};

M3DXVector3 Ground(const M3DXVector3& p) { return M3DXVector3(p.x, 0, p.z); }

bool SameGround(const M3DXVector3& a, const M3DXVector3& b) { return a.x == b.x && a.z == b.z; }

double GroundLength(double dx, double dz) { return std::sqrt(dx * dx + dz * dz); }

int Dist(const M3DXVector3& a, const M3DXVector3& b)
{
    return (int)GroundLength((double)b.x - a.x, (double)b.z - a.z);
}

// To the nearest whole number, halves away from zero (as lround), without
// the library call: the truncation and the fraction left are exact.
int Round(double v)
{
    const long long t = (long long)v;
    const double frac = v - (double)t;
    if (frac >= 0.5)
        return (int)(t + 1);
    if (frac <= -0.5)
        return (int)(t - 1);
    return (int)t;
}

// from + len toward to (from itself when the two coincide).
M3DXVector3 Toward(const M3DXVector3& from, const M3DXVector3& to, int len)
{
    const double dx = (double)to.x - from.x, dz = (double)to.z - from.z;
    const double l = GroundLength(dx, dz);
    if (l <= 0.0)
        return Ground(from);
    return M3DXVector3(Round(from.x + dx * len / l), 0, Round(from.z + dz * len / l));
}

// Parameter of the projection of p onto the line a -> b (0 at a, 1 at b).
double ProjectionParam(const M3DXVector3& a, const M3DXVector3& b, const M3DXVector3& p)
{
    const double wx = (double)b.x - a.x, wz = (double)b.z - a.z;
    const double l2 = wx * wx + wz * wz;
    if (l2 <= 0.0)
        return 0.0;
    return (((double)p.x - a.x) * wx + ((double)p.z - a.z) * wz) / l2;
}

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The zone's diagonal vecL1 -> vecR1, its squared length and its length.
const double kDiagWx = 2.0 * CRefereePoolNormal::kPenaltyX;
const double kDiagWz = -2.0 * CRefereePoolNormal::kPenaltyZ;
const double kDiagL2 = kDiagWx * kDiagWx + kDiagWz * kDiagWz;
const double kDiagLen = GroundLength(kDiagWx, kDiagWz);

// An angle step in radians, and the tangents of the view range less and
// more one step: between them the angle is worked out in steps.
const double kStepRadians = 2.0 * 3.14159265358979323846 / 65536.0;
const double kTanWithinView = std::tan((CRefereePoolNormal::kViewRange - 1) * kStepRadians);
const double kTanBeyondView = std::tan((CRefereePoolNormal::kViewRange + 1) * kStepRadians);

}  // namespace

// ---- free geometry of the chief's zone ---------------------------------------

bool IsBetween(int a, int b, int c) { return a <= b ? (a <= c && c <= b) : (b <= c && c <= a); }

bool IsPtInSector(const M3DXVector3& p, const M3DXVector3& origin, int a, int b)
{
    const int angle = CVectorHelper::DegreeFromCoordinate(p.x - origin.x, p.z - origin.z);
    return CVectorHelper::DegreeBetween(angle, a, b, true);
}

// Joins three areas: a square round the centre spot, the strips beyond the penalty areas' side
// lines where x and z have opposite signs, and the two wedges between the z axis and the diagonal.
bool IsPtInChiefRefereeZone(const M3DXVector3& p)
{
    const int x = p.x, z = p.z;
    if (x == 0 && z == 0)
        return true;
    if (std::abs(x) <= kZoneInnerSquare && std::abs(z) <= kZoneInnerSquare)
        return true;
    const int az = std::abs(z);
    if (az >= CRefereePoolNormal::kPenaltyZ && az <= CRefereePoolNormal::kZoneLimitZ &&
        std::abs(x) <= CRefereePoolNormal::kZoneEndX && (x == 0 || Sign(x) == -Sign(z)))
        return true;
    const int d = CVectorHelper::DegreeFromCoordinate(360, -197);  // along the diagonal toward vecR1
    const int e = CVectorHelper::DegreeFromCoordinate(x, z);
    // d is about 11161. The point (30000, -40000) has an angle of about 6712 and lies in the
    // wedge; (60000, -10000) with about 14662 does not. The second range is the same wedge turned
    // by half a turn.
    return e <= d || (e >= kHalfTurn && e <= d + kHalfTurn);
}

// Solves p + t * u against the diagonal and, failing that, against the short edge on p's side.
// Returns 1 for a hit ahead of p, allowBack for one behind it and 0 for none. out is written in
// each case: with allowBack = 0 the caller still receives the point behind, and without a hit out
// is p on the ground.
int GetIntersectPtOfLineAndChiefZone(const M3DXVector3& p, int angle, M3DXVector3& out, int allowBack)
{
    const M3DXVector3 u = CVectorHelper::Vec3FromDegreeAndLen(4096, angle & 0xFFFF);
    const double ux = u.x, uz = u.z;
    bool hit = false;
    double t = 0.0, hx = 0.0, hz = 0.0;
    // The diagonal vecL1 - vecR1.
    const double wx = (double)vecR1.x - vecL1.x, wz = (double)vecR1.z - vecL1.z;
    const double denom = ux * wz - uz * wx;
    if (denom != 0.0) {
        const double ax = (double)vecL1.x - p.x, az = (double)vecL1.z - p.z;
        const double tt = (ax * wz - az * wx) / denom;
        const double x = p.x + tt * ux;
        if (x >= vecL1.x && x <= vecR1.x) {
            hit = true;
            t = tt;
            hx = x;
            hz = p.z + tt * uz;
        }
    }
    // The short edge on p's side.
    if (!hit && uz != 0.0) {
        const bool left = p.x <= 0;
        const double zl = left ? vecL1.z : vecR1.z;
        const double tt = (zl - p.z) / uz;
        const double x = p.x + tt * ux;
        const bool inside = left ? (x >= vecL0.x && x <= vecL1.x) : (x >= vecR1.x && x <= vecR0.x);
        if (inside) {
            hit = true;
            t = tt;
            hx = x;
            hz = zl;
        }
    }
    if (!hit) {
        out = Ground(p);
        return 0;
    }
    out = M3DXVector3(Round(hx), 0, Round(hz));
    return t >= 0.0 ? 1 : allowBack;
}

// Finds the foot q of the perpendicular from c and steps half a chord h both ways along the line.
// Returns the number of accepted points, out1 having the smaller x; a single point fills both
// outputs, and 0 leaves them alone. For a = (0, 0), b = (100, 0), c = (30, 40) and r = 50, q is
// (30, 0) and h is 30, giving x = 0 and x = 60; without keepEnds the first is refused because it
// is a.
int GetIntersectPtOfCircleAndLine(const M3DXVector3& c, int r, const M3DXVector3& a, const M3DXVector3& b,
                                  M3DXVector3& out1, M3DXVector3& out2, bool segmentOnly, bool keepEnds)
{
    const double wx = (double)b.x - a.x, wz = (double)b.z - a.z;
    const double len = GroundLength(wx, wz);
    if (len <= 0.0)
        return 0;
    const double tq = ProjectionParam(a, b, c);
    const M3DXVector3 q(Round(a.x + tq * wx), 0, Round(a.z + tq * wz));
    const int d = Dist(q, c);
    auto refused = [&](const M3DXVector3& p, double t) {
        if (segmentOnly && (t < 0.0 || t > 1.0))
            return true;
        return !keepEnds && (SameGround(p, a) || SameGround(p, b));
    };
    if (d > r)
        return 0;
    if (d == r) {
        if (refused(q, tq))
            return 0;
        out1 = out2 = q;
        return 1;
    }
    const double h = std::sqrt((double)r * r - (double)d * d);
    const double t1 = tq - h / len, t2 = tq + h / len;
    const M3DXVector3 p1(Round(q.x - h * wx / len), 0, Round(q.z - h * wz / len));
    const M3DXVector3 p2(Round(q.x + h * wx / len), 0, Round(q.z + h * wz / len));
    const bool k1 = !refused(p1, t1), k2 = !refused(p2, t2);
    if (k1 && k2) {
        out1 = p1.x <= p2.x ? p1 : p2;
        out2 = p1.x <= p2.x ? p2 : p1;
        return 2;
    }
    if (k1 || k2) {
        out1 = out2 = k1 ? p1 : p2;
        return 1;
    }
    return 0;
}

// Tests the circle against the border piece by piece and stops once two points are known. The
// short edges and end lines are tried on the centre's half of the pitch alone. The short edges
// refuse their ends because the neighbouring pieces accept them; otherwise a circle through a
// corner would count it twice.
int GetIntersectPtOfCircleAndChiefZone(const M3DXVector3& c, int r, M3DXVector3& out1, M3DXVector3& out2)
{
    struct Piece {
        M3DXVector3 a, b;
        bool keepEnds;
        bool diagonal;
    };
    Piece pieces[5];
    int n = 0;
    if (c.x < 0) {
        pieces[n++] = {vecL0, vecL1, false, false};
        pieces[n++] = {vecL0, M3DXVector3(vecL0.x, 0, CRefereePoolNormal::kZoneLimitZ), true, false};
    }
    pieces[n++] = {vecL1, vecR1, true, true};
    if (c.x > 0) {
        pieces[n++] = {vecR1, vecR0, false, false};
        pieces[n++] = {vecR0, M3DXVector3(vecR0.x, 0, -CRefereePoolNormal::kZoneLimitZ), true, false};
    }
    bool held = false;
    M3DXVector3 h;
    auto ordered = [&](const M3DXVector3& p, const M3DXVector3& q) {
        out1 = p.x <= q.x ? p : q;
        out2 = p.x <= q.x ? q : p;
        return 2;
    };
    for (int i = 0; i < n; ++i) {
        M3DXVector3 p1, p2;
        const int k = GetIntersectPtOfCircleAndLine(c, r, pieces[i].a, pieces[i].b, p1, p2, true, pieces[i].keepEnds);
        // Two points on one piece win over an earlier single one, except on the diagonal, where
        // the earlier point is kept and joined by the hit farther from it.
        if (k == 2) {
            if (held && pieces[i].diagonal)
                return ordered(h, Dist(h, p1) >= Dist(h, p2) ? p1 : p2);
            return ordered(p1, p2);
        }
        if (k == 1) {
            if (held)
                return ordered(h, p1);
            held = true;
            h = p1;
        }
    }
    if (held) {
        out1 = out2 = h;
        return 1;
    }
    return 0;
}

// ---- the pool ----------------------------------------------------------------------

void CRefereePoolNormal::OnInitializeAction()
{
    if (m_pReferee[REFEREE_TYPE_CHIEF])
        m_pReferee[REFEREE_TYPE_CHIEF]->m_bSignalFlag = 0;
    for (CReferee* r : m_pReferee) {
        if (!r)
            continue;
        CompleteCommand(r);
        CompleteState(r);
        r->SetState(REFEREE_STATE_WAIT, nullptr);
    }
}

void CRefereePoolNormal::Update()
{
    if (MatchState() != MATCH_STATE_NORMAL)
        return;
    // The fourth official is left alone.
    for (int t = REFEREE_TYPE_CHIEF; t <= REFEREE_TYPE_LINESMAN2; ++t) {
        CReferee* r = m_pReferee[t];
        if (!r || r->m_nAvailable != REFEREE_ON)
            continue;
        M3DXVector3 d = GetRefereeDestPos((REFEREE_TYPE)t);
        // Inside the dead band no order is given, so small shifts of the target do not make him
        // start again and again.
        if (Dist(r->m_Motion.m_vPos, d) <= kDeadBand)
            continue;
        CRefereeCommand* cmd = r->m_pCurCommand;
        CRefereeState* st = r->m_pCurState;
        // A run still under way is redirected in place, since a new command would cancel it and
        // start over. Both the command and the state must be live, otherwise the run is ordered
        // afresh.
        if (cmd && cmd->GetType() == REFEREE_COMMAND_RUNTO && !cmd->IsComplete() && st &&
            st->GetType() == REFEREE_STATE_RUNTO && !st->IsComplete()) {
            r->m_CmdRunTo.ModifyDestination(&d);
            continue;
        }
        if (cmd && !cmd->IsComplete())
            r->CancelCurrentCommand();
        _RefereeRunToParam run;
        run.m_nWord[0] = 0;
        run.m_nWord[1] = 1;
        run.m_nWord[2] = 1;
        run.m_vDest = d;
        r->SetCommand(REFEREE_COMMAND_RUNTO, &run);
    }
}

M3DXVector3 CRefereePoolNormal::GetRefereeDestPos(REFEREE_TYPE type)
{
    CReferee* r = (type >= 0 && type < REFEREE_TYPE_COUNT) ? m_pReferee[type] : nullptr;
    if (!r)
        return M3DXVector3();
    // While turning (or running backward) he keeps the target of his run.
    const CRefereeState* st = r->m_pCurState;
    const bool turning = st && st == &r->m_StateTurnOn && !r->m_StateTurnOn.m_bComplete;
    if (turning || r->GetBehavior() == REFEREE_BEHAVIOR_RUN_BACK)
        return r->m_StateRunTo.GetDestination();
    switch (type) {
    case REFEREE_TYPE_LINESMAN1: return GetLineTopRefereeDestPos();
    case REFEREE_TYPE_LINESMAN2: return GetLineBottomRefereeDestPos();
    default: return GetChiefRefereeDestPos();
    }
}

M3DXVector3 CRefereePoolNormal::LinesmanDest(REFEREE_TYPE type, int sideFlag)
{
    CReferee* r = m_pReferee[type];
    // He starts from his own place, so z is kept and x changes only if a team with the wanted side
    // flag exists; the first match wins.
    M3DXVector3 d = r ? r->m_Motion.m_vPos : M3DXVector3();
    for (int side = 0; side < 2; ++side) {
        const CTeam* t = m_pTeamManager ? m_pTeamManager->GetTeam(side) : nullptr;
        if (t && (t->m_bSide ? 1 : 0) == sideFlag) {
            d.x = t->m_iOffsideLineX;
            break;
        }
    }
    return d;
}

M3DXVector3 CRefereePoolNormal::GetLineTopRefereeDestPos() { return LinesmanDest(REFEREE_TYPE_LINESMAN1, 0); }

M3DXVector3 CRefereePoolNormal::GetLineBottomRefereeDestPos() { return LinesmanDest(REFEREE_TYPE_LINESMAN2, 1); }

M3DXVector3 CRefereePoolNormal::BallGround() const
{
    if (m_pTeamManager && m_pTeamManager->m_pFootBall)
        return Ground(m_pTeamManager->m_pFootBall->GetPosition());
    return M3DXVector3();
}

// Turns team 0's state into a direction of play. With 1, behind the ball means smaller x; with 0,
// larger x. State 1 gives team 0's side flag and -1 the opposite, so flag 1 with state -1 gives 0.
// Any other state also gives 0.
int CRefereePoolNormal::GetAttackDirection()
{
    const CTeam* t0 = m_pTeamManager ? m_pTeamManager->GetTeam(0) : nullptr;
    if (!t0)
        return 0;
    const int side0 = t0->m_bSide ? 1 : 0;
    if (t0->m_sTeamState == 1)
        return side0;
    if (t0->m_sTeamState == -1)
        return 1 - side0;
    return 0;
}

// Holds the view of one search for its length; a scope inside another
// (a search called from GetChiefRefereeDestPos) uses the outer one's.
class CRefereePoolNormal::ViewScope {
public:
    // Takes ownership if no view is set yet, and fills the snapshot before m_pView points to it.
    // Ball and players are read once here, so a move made while the scope lives would go
    // unnoticed.
    explicit ViewScope(CRefereePoolNormal* pool) : m_pool(pool), m_own(pool->m_pView == nullptr)
    {
        if (m_own) {
            pool->LookAtBall(m_view);
            pool->m_pView = &m_view;
        }
    }
    ~ViewScope()
    {
        // An inner scope must leave the pointer alone, or the outer search would lose its view
        // halfway.
        if (m_own)
            m_pool->m_pView = nullptr;
    }
    ViewScope(const ViewScope&) = delete;
    ViewScope& operator=(const ViewScope&) = delete;
    BallView& View() const { return *m_pool->m_pView; }

private:
    CRefereePoolNormal* m_pool;
    bool m_own;
    BallView m_view;
};

void CRefereePoolNormal::LookAtBall(BallView& v) const
{
    static_assert(sizeof v.blockers / sizeof v.blockers[0] >= 2 * CTeam::kFieldPlayers, "room for both teams");
    v.ball = BallGround();
    v.count = 0;
    v.chiefBallAngle = -1;
    if (const CReferee* chief = m_pReferee[REFEREE_TYPE_CHIEF])
        LookAlong(v, chief->m_Motion.m_nBallAngle & 0xFFFF);
    const _TeamShareStatus* s = ShareStatus();
    const CPlayer* owner = s ? s->m_pBallOwner : nullptr;
    for (int side = 0; side < 2; ++side) {
        CTeam* t = m_pTeamManager ? m_pTeamManager->GetTeam(side) : nullptr;
        if (!t)
            continue;
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
            const CPlayer* pl = t->GetPlayer(slot);
            // The ball owner is left out, since he has the ball himself and would hide it from
            // many points.
            if (!pl || pl == owner)
                continue;
            Blocker& k = v.blockers[v.count++];
            k.ballDist = pl->m_Move.m_nBallDist;
            k.x = pl->m_Move.m_vPos.x;
            k.z = pl->m_Move.m_vPos.z;
            k.ballAngle = pl->m_Move.m_nBallAngle;
            // -1 means not worked out yet. SeesBall fills the pair when the player first matters
            // and keeps it for later points, as it depends on ball and player alone.
            k.a1 = k.a2 = -1;
        }
    }
}

// p sees the ball unless its direction from the ball falls between the two shoulders of a player
// who is no farther from the ball than p and stands in the box spanned by both.
bool CRefereePoolNormal::SeesBall(BallView& v, const M3DXVector3& p)
{
    const M3DXVector3& b = v.ball;
    const int l = Dist(p, b);
    // The direction of p is needed only when a player stands in the box
    // between the ball and p.
    int toP = -1;
    for (int i = 0; i < v.count; ++i) {
        Blocker& k = v.blockers[i];
        if (k.ballDist > l || !IsBetween(b.x, p.x, k.x) || !IsBetween(b.z, p.z, k.z))
            continue;
        if (toP < 0)
            toP = CVectorHelper::DegreeFromCoordinate(p.x - b.x, p.z - b.z);
        if (k.a1 < 0) {
            // 16383 steps are one short of a quarter turn, so the shoulders lie kShoulder to
            // either side of the player, across his ball angle.
            const M3DXVector3 side1 = CVectorHelper::Vec3FromDegreeAndLen(kShoulder, (k.ballAngle + 16383) & 0xFFFF);
            k.a1 = CVectorHelper::DegreeFromCoordinate(k.x + side1.x - b.x, k.z + side1.z - b.z);
            k.a2 = CVectorHelper::DegreeFromCoordinate(k.x - side1.x - b.x, k.z - side1.z - b.z);
        }
        if (CVectorHelper::DegreeBetween(toP, k.a1, k.a2, true))
            return false;
    }
    return true;
}

bool CRefereePoolNormal::IsPtCanSeeBall(const M3DXVector3& p)
{
    ViewScope scope(this);
    return SeesBall(scope.View(), p);
}

bool CRefereePoolNormal::IsChiefCandidate(const M3DXVector3& c, int attackDir, BallView& view)
{
    const CReferee* chief = m_pReferee[REFEREE_TYPE_CHIEF];
    if (!chief)
        return false;
    // The cheap tests first: the view of the ball past the players costs a
    // walk over all of them.
    if (!IsBehindBall(c, view.ball, attackDir))
        return false;
    if (OutsideView(view, chief->m_Motion.m_nBallAngle & 0xFFFF, c, chief->m_Motion.m_vPos))
        return false;
    return SeesBall(view, c);
}

void CRefereePoolNormal::LookAlong(BallView& v, int viewAngle)
{
    // DegreeFromCoordinate gives 32768 - atan2(dx, dz) in steps: the angle
    // a looks along atan2(dx, dz) = (32768 - a) steps.
    v.chiefBallAngle = viewAngle;
    // Angle 16384 gives psi = pi / 2 and the unit vector (1, 0), a look along +x; angle 32768
    // gives (0, 1).
    const double psi = (32768 - viewAngle) * kStepRadians;
    v.ux = std::sin(psi);
    v.uz = std::cos(psi);
}

bool CRefereePoolNormal::IsOffChiefView(int viewAngle, const M3DXVector3& c, const M3DXVector3& r)
{
    BallView v;
    LookAlong(v, viewAngle);
    return OutsideView(v, viewAngle, c, r);
}

bool CRefereePoolNormal::OutsideView(const BallView& v, int viewAngle, const M3DXVector3& c, const M3DXVector3& r)
{
    const int dx = c.x - r.x, dz = c.z - r.z;
    if (viewAngle == v.chiefBallAngle && (dx != 0 || dz != 0)) {
        // The angle from c - r to the view direction, without working out
        // either: its tangent is the cross over the dot product. Rounding
        // c - r's angle to a step moves it by at most half a step, so an
        // angle a step inside the range is inside it and one a step beyond
        // it is beyond. The products are far more exact than the step.
        const double dot = dx * v.ux + dz * v.uz;
        const double cross = std::fabs(dx * v.uz - dz * v.ux);
        if (dot > 0.0 && cross < dot * kTanWithinView)
            return false;
        if (dot <= 0.0 || cross > dot * kTanBeyondView)
            return true;
    }
    // What the quick test leaves open, such as the thin band around the range limit, is decided by
    // the rounded angle.
    const int toC = CVectorHelper::DegreeFromCoordinate(dx, dz);
    return std::abs(CVectorHelper::DegreeDiff(viewAngle, toC)) > kViewRange;
}

// Tries points on the circle from startAngle toward endAngle and takes the first the chief could
// use. The end angle itself is not tried: 60000 to 32768 in steps of 1000 gives 27 candidates, the
// last at 34000. out is left alone on failure.
bool CRefereePoolNormal::SearchChiefDestOnCircle(const M3DXVector3& centre, int startAngle, int endAngle, int step,
                                                 M3DXVector3& out)
{
    if (step <= 0)
        return false;
    ViewScope scope(this);
    const int f = GetAttackDirection();
    const int signedStep = startAngle > endAngle ? -step : step;
    const int count = std::abs(endAngle - startAngle) / step;
    // The second condition caps the sweep short of half a turn, so a sweep from a small angle to
    // 65535 does not go round the whole circle.
    for (int k = 0; k < count && k * step < kHalfTurn - step; ++k) {
        const int angle = (startAngle + k * signedStep) & 0xFFFF;
        const M3DXVector3 v = CVectorHelper::Vec3FromDegreeAndLen(kBallCircle, angle);
        const M3DXVector3 c(centre.x + v.x, 0, centre.z + v.z);
        // The first point beyond a touch line ends the whole sweep, not just this candidate.
        if (std::abs(c.z) > kTouchLineZ)
            return false;
        if (IsChiefCandidate(c, f, scope.View())) {
            out = c;
            return true;
        }
    }
    return false;
}

// Names the border piece p lies on: 1 the diagonal, 2 a short edge, 3 an end line, 0 none. A
// corner belongs to two pieces, so dir decides which of them is reported.
int CRefereePoolNormal::OnWhichPartOfChiefZoneEdge(const M3DXVector3& p, signed char dir)
{
    if (SameGround(p, vecL0))
        return dir == 1 ? 3 : 2;
    if (SameGround(p, vecR0))
        return dir == 1 ? 2 : 3;
    if (SameGround(p, vecL1))
        return dir == 1 ? 2 : 1;
    if (SameGround(p, vecR1))
        return dir == 1 ? 1 : 2;
    // On the diagonal: the projection's parameter within 0..1 and the
    // distance from the line within the tolerance. The parameter's
    // numerator and the cross product are whole numbers held exactly (far
    // below 2^53), and a numerator above the squared length gives a quotient
    // clearly above 1, so comparing the numerator decides as the quotient
    // does.
    const double px = (double)p.x - vecL1.x, pz = (double)p.z - vecL1.z;
    const double along = px * kDiagWx + pz * kDiagWz;
    if (along >= 0.0 && along <= kDiagL2 && std::fabs(px * kDiagWz - pz * kDiagWx) / kDiagLen <= kOnLineTolerance)
        return 1;
    const int ax = std::abs(p.x), az = std::abs(p.z);
    // The short edges: vecL1 - vecL0 at z = +50432, vecR1 - vecR0 at z = -50432.
    if (az == kPenaltyZ && Sign(p.x) == -Sign(p.z) && ax > kPenaltyX && ax < kZoneEndX)
        return 2;
    if (az <= kPenaltyZ || az > kZoneTouchEndZ)
        return 0;
    if (ax == kZoneEndX)
        return 3;
    return 0;
}

bool CRefereePoolNormal::GetNextPtOnChiefZoneEdge(const M3DXVector3& p, signed char dir, int step, M3DXVector3& out)
{
    int part = 0;
    return NextOnEdge(p, OnWhichPartOfChiefZoneEdge(p, dir), dir, step, out, part);
}

// Moves p by step along its piece: dir 1 lowers the coordinate (x on the diagonal and the short
// edges, z on the end lines), another dir raises it. A step past a corner is pulled back onto it,
// so the corner gets tried as a candidate too. Returns false when p lies on no piece or the step
// passes the touch-line end.
bool CRefereePoolNormal::NextOnEdge(const M3DXVector3& p, int part, signed char dir, int step, M3DXVector3& out,
                                    int& outPart)
{
    const int s = dir == 1 ? -1 : 1;
    M3DXVector3 q = Ground(p);
    int qPart = 0;
    switch (part) {
    case 2:
        q.x += s * step;
        qPart = OnWhichPartOfChiefZoneEdge(q, dir);
        if (qPart == 0) {
            // From (-93000, 50432) with dir 0 and step 2000, x becomes -91000, which lies on no
            // piece; the point snaps to vecL1 and the walk continues on the diagonal.
            if (std::abs(q.x) <= kPenaltyX) {
                q = q.x < 0 ? vecL1 : vecR1;
                qPart = OnWhichPartOfChiefZoneEdge(q, dir);
            } else if (std::abs(q.x) >= kZoneEndX) {
                q = q.x < 0 ? vecL0 : vecR0;
                qPart = OnWhichPartOfChiefZoneEdge(q, dir);
            }
        }
        break;
    case 3:
        q.z += s * step;
        qPart = OnWhichPartOfChiefZoneEdge(q, dir);
        if (qPart == 0) {
            if (std::abs(q.z) > kZoneTouchEndZ)
                return false;
            if (std::abs(q.z) <= kPenaltyZ) {
                q = q.x < 0 ? vecL0 : vecR0;
                qPart = OnWhichPartOfChiefZoneEdge(q, dir);
            }
        }
        break;
    case 1: {
        // step is a length along the diagonal, split by its unit direction: 1000 with dir 0 gives
        // about +877 in x and -480 in z.
        q = M3DXVector3(Round(p.x + s * step * kDiagWx / kDiagLen), 0, Round(p.z + s * step * kDiagWz / kDiagLen));
        qPart = OnWhichPartOfChiefZoneEdge(q, dir);
        if (qPart == 0) {
            q = q.x < 0 ? vecL1 : vecR1;
            qPart = OnWhichPartOfChiefZoneEdge(q, dir);
        }
        break;
    }
    default:
        return false;
    }
    out = Ground(q);
    outPart = qPart;
    return true;
}

bool CRefereePoolNormal::SearchChiefDestOnChiefZoneEdge(const M3DXVector3& start, signed char dir, int step,
                                                        M3DXVector3& out)
{
    ViewScope scope(this);
    const int f = GetAttackDirection();
    const M3DXVector3 b = scope.View().ball;
    const bool startBelow = start.x < b.x;
    M3DXVector3 c = Ground(start);
    int part = -1;  // the part of the line c lies on, once needed
    for (int i = 0; i < kEdgeCandidates; ++i) {
        if (IsChiefCandidate(c, f, scope.View())) {
            out = c;
            return true;
        }
        // A point not behind the ball ends the walk when start lay below the ball's x with dir 1,
        // or not below it with dir 0. A walk begun on the other side of the ball goes on, because
        // its steps first lead toward the ball's x.
        if (!IsBehindBall(c, b, f) && (dir != 0) == startBelow)
            return false;
        if (part < 0)
            part = OnWhichPartOfChiefZoneEdge(c, dir);
        M3DXVector3 next;
        if (!NextOnEdge(c, part, dir, step, next, part))
            return false;
        c = next;
    }
    return false;
}

// Moves z alone, to the side line of the penalty areas on the side where r stands, with z = 0
// counting as positive; x is kept.
void CRefereePoolNormal::KeepOutOfPenaltyAreas(M3DXVector3& d, const M3DXVector3& r)
{
    for (int side = 0; side < 2; ++side) {
        const CTeam* t = m_pTeamManager ? m_pTeamManager->GetTeam(side) : nullptr;
        if (t && t->IsPointInMyFBZ(d.x, d.z)) {
            d.z = r.z < 0 ? -kPenaltyZ : kPenaltyZ;
            return;
        }
    }
}

// Picks a raw target by case, then passes it through corrections whose order matters: each works
// on what the one before left, and the last can take back a crossing of the long axis. The scope
// opened here lets the nested searches work on one snapshot.
M3DXVector3 CRefereePoolNormal::GetChiefRefereeDestPos()
{
    CReferee* chief = m_pReferee[REFEREE_TYPE_CHIEF];
    if (!chief)
        return M3DXVector3();
    ViewScope scope(this);
    const M3DXVector3 b = scope.View().ball;
    const M3DXVector3 r = Ground(chief->m_Motion.m_vPos);
    const int f = GetAttackDirection();
    const int ballDist = chief->m_Motion.m_nBallDist;
    M3DXVector3 d = r;

    // 1. A goalkeeper holding the ball: the game restarts from his hands,
    // the chief goes toward the centre.
    const CFootBall* ball = m_pTeamManager ? m_pTeamManager->m_pFootBall : nullptr;
    const CPlayer* holder = ball ? ball->GetCapture() : nullptr;
    if (holder && holder->m_nSlot == 0)
        return M3DXVector3();

    bool skipToLimits = false;
    // With f = 1 this holds for r.x <= b.x, with f = 0 for r.x > b.x.
    if ((b.x < r.x) != (f == 1)) {
        // 2. He is behind the ball.
        bool haveK = false, haveV = false;
        // k is the point found on the circle, and v the place on the zone border where the walk of
        // 2.4 starts.
        M3DXVector3 k, v;
        M3DXVector3 e1, e2;
        const int n = GetIntersectPtOfCircleAndChiefZone(b, kBallCircle, e1, e2);
        auto behind = [&](const M3DXVector3& e) { return f == 1 ? e.x < b.x : e.x > b.x; };
        if (n > 0) {
            if (behind(e1) || behind(e2)) {
                v = behind(e1) ? e1 : e2;
                haveV = true;
                const int a = CVectorHelper::DegreeFromCoordinate(v.x - b.x, v.z - b.z);
                // The flag picks the way round the circle: b = (-20000, 10000) sweeps toward 32768
                // and b = (-20000, 45000) toward 65535.
                const bool halfSweep = (b.x < 0 && b.z < kPenaltyZ - 7999) || (b.x > 0 && b.z <= -kPenaltyZ + 7999) ||
                                       (b.x == 0 && b.z > 0);
                haveK = SearchChiefDestOnCircle(b, a, halfSweep ? kHalfTurn : kFullTurn - 1, kCircleStep, k);
            } else {
                GetIntersectPtOfLineAndChiefZone(b, 0, v, 1);  // v = b without a hit
                haveV = true;
            }
        } else {
            // The circle misses the border. h is the direction from the ball to the chief, and the
            // sweeps start there, or at the nearer end if h lies outside the half turn behind the
            // ball: 32768..65535 for f = 1, 0..32768 otherwise. With f = 1, h = 10000 becomes
            // 65535 and h = 20000 becomes 32768.
            const int h = (chief->m_Motion.m_nBallAngle + kHalfTurn) & 0xFFFF;
            int s, e;
            if (f == 1) {
                s = h < 16384 ? kFullTurn - 1 : (h < kHalfTurn ? kHalfTurn : h);
                e = kFullTurn - 1;
            } else {
                s = (h > kHalfTurn && h <= 49152) ? kHalfTurn : (h > 49152 ? 0 : h);
                e = 0;
            }
            M3DXVector3 k1, k2;
            bool h1 = SearchChiefDestOnCircle(b, s, e, kCircleStep, k1) && IsPtInChiefRefereeZone(k1);
            bool h2 = SearchChiefDestOnCircle(b, s, kHalfTurn, kCircleStep, k2) && IsPtInChiefRefereeZone(k2);
            if (h1 && h2) {
                k = Dist(k1, r) <= Dist(k2, r) ? k1 : k2;
                haveK = true;
            } else if (h1 || h2) {
                k = h1 ? k1 : k2;
                haveK = true;
            }
            if (GetIntersectPtOfLineAndChiefZone(b, 0, v, 1)) {
                haveV = true;
            } else {
                // Without a border point there is nothing to walk along, so the target is settled
                // here and 2.4 is passed over.
                d = haveK ? k : r;
                skipToLimits = true;
            }
        }
        if (!skipToLimits) {
            // 2.4 The walk along the zone line.
            M3DXVector3 z;
            const bool haveZ = haveV && SearchChiefDestOnChiefZoneEdge(v, (signed char)f, kEdgeStep, z);
            if (haveK && haveZ)
                d = Dist(k, r) <= Dist(z, r) ? k : z;
            else if (haveK)
                d = k;
            else if (haveZ)
                d = z;
            else
                d = r;
        }
    } else if (ballDist > kBallCircle) {
        // 3. Ahead of the ball and far from it.
        const M3DXVector3 g = Toward(b, r, kBallCircle);
        // On the ball's half of the pitch he heads for the zone border if it lies ahead of g, else
        // for g itself; with g on the other half or either point on the halfway line he goes to
        // the centre.
        if (g.x != 0 && b.x != 0 && Sign(g.x) == Sign(b.x)) {
            M3DXVector3 hit;
            d = GetIntersectPtOfLineAndChiefZone(g, g.x > 0 ? 0 : kHalfTurn, hit, 0) ? hit : g;
        } else {
            d = M3DXVector3();
        }
    }

    // 4. Not farther from the ball than the circle, where the zone allows.
    if (Dist(d, b) > kBallCircle) {
        const M3DXVector3 g = Toward(b, d, kBallCircle);
        if (IsPtInChiefRefereeZone(g))
            d = g;
    }
    // 5. His run does not pass close to the ball.
    if (!SameGround(d, r)) {
        const double t = ProjectionParam(r, d, b);
        const M3DXVector3 q(Round(r.x + t * ((double)d.x - r.x)), 0, Round(r.z + t * ((double)d.z - r.z)));
        // With t outside 0..1 the line comes nearest to the ball beyond the run, so the end point
        // is set on the circle. Otherwise the target becomes the circle point on the side where
        // the run passes: from (0, 0) to (20000, 0) with the ball at (10000, 500), q is (10000, 0)
        // and the target lies kBallCircle from the ball toward -z.
        if (Dist(q, b) < kNearBall)
            d = (t < 0.0 || t > 1.0) ? Toward(b, d, kBallCircle) : Toward(b, q, kBallCircle);
    } else if (ballDist < kNearBall) {
        d = Toward(b, r, kBallCircle);
    }
    // 6. Never inside a penalty area.
    KeepOutOfPenaltyAreas(d, r);
    // 7. Pitch limits.
    bool haveH = false, haveI = false;
    M3DXVector3 hPt, iPt;
    if (std::abs(d.x) > kZoneEndX) {
        const int x0 = d.x > 0 ? kZoneEndX : -kZoneEndX;
        int z = d.z;
        if (d.x != r.x) {
            // The run is cut where it meets the limit, so he keeps his line: from (100000, 0) to
            // (120000, 20000), with the limit at 113664, z becomes 13664.
            const int zz = CVectorHelper::CalculateIntersectYByLine(r.x, r.z, d.x, d.z, x0);
            if (zz != CVectorHelper::kNoIntersection)
                z = zz;
        }
        hPt = M3DXVector3(x0, 0, z);
        // This cut counts if it lies within the z limit; if not, the cut at the side below can
        // take over.
        haveH = std::abs(z) < kZoneLimitZ + 1;
    }
    if (std::abs(d.z) > kZoneLimitZ) {
        const int z0 = d.z > 0 ? kZoneLimitZ : -kZoneLimitZ;
        int x = d.x;
        if (d.z != r.z) {
            const int xx = CVectorHelper::CalculateIntersectXByLine(r.x, r.z, d.x, d.z, z0);
            if (xx != CVectorHelper::kNoIntersection)
                x = xx;
        }
        iPt = M3DXVector3(x, 0, z0);
        haveI = std::abs(d.x) < kGoalLineX + 1;
    }
    if (haveH)
        d = hPt;
    else if (haveI)
        d = iPt;
    // 8. Near the ends he does not cross the long axis.
    if ((std::abs(d.x) > kPenaltyX || std::abs(r.x) > kPenaltyX) && Sign(d.z) * Sign(r.z) < 0) {
        d.z = r.z;
        // Keeping his side of the pitch must not take him into a penalty
        // area either: he then stands on its side line on his side.
        KeepOutOfPenaltyAreas(d, r);
    }
    return M3DXVector3(d.x, 0, d.z);
}
