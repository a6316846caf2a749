// CPlayer: where a player stands and where he can go. Zone tests, tests
// against another player, turning toward a player or the ball, the free
// dribbling directions, the frames he needs to reach the ball's path and the
// posed foot of his current clip. All of them only read the match.
#include <algorithm>
#include <cstdlib>

#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

namespace {

// The limits are written for a team attacking toward +x, and the tests below mirror them for the
// other side. A cell is 256 units wide, so kGoalLineX is 528 * 256 = 135168, and the cell origin
// of 528 puts one goal line in cell 0 and the other in cell 1056.
enum {
    kCrossingZoneX = 74752,
    kWingZ = 45312,
    kWingDeepX = 109568,
    kNearAreaWiden = 24576,
    kGoalLineX = 135168,
    kVarMarkRadius = 388,          // "CPU Mark Radius", units of 256
    // AI parameters.
    kAINearLineX = 28,
    kAINearLineZ = 29,
    kAIBestShootDepth = 165,
    kAIBestShootWidth = 166,
    kAISupportLinks = 178,
    // Support-area grid: cells of 256 units, origin at (-528, -336) cells.
    kCellOriginX = 528,
    kCellOriginZ = 336,
    kUnsetLinkX = -528,
    kUnsetLinkZ = -336,
    kSupportAreas = 9,
    // Break-through test.
    kBreakNear = 12288,
    kBreakOwnerClose = 2048,
    kBreakOwnerFar = 8192,
    // Dribble lines.
    kDribbleGoalLineX = 110592,
    kDribbleAreaX = 92160,
    kDribbleNarrowZ = 50432,
    kDribbleWideZ = 61440,
    // Ball reach.
    kReachHeightOutfield = 3800,
    kReachHeightKeeper = 5000,
};

// The nine special support rectangles (x from, z from, x to, z to), bounds
// inclusive; where they share an edge the lower number counts.
const int SPECIAL_RECT[kSupportAreas][4] = {
    {0, 0, 528, 139},     {0, 139, 220, 533},   {0, 533, 528, 672},
    {220, 139, 426, 533}, {426, 139, 632, 533}, {632, 139, 838, 533},
    {528, 0, 838, 139},   {528, 533, 838, 672}, {838, 0, 1056, 672},
};

// A missing team counts as attacking toward +x, so the plain zone tests still answer for a player
// without one. Methods that read team parameters check m_pTeam themselves first.
bool AttacksPlus(const CTeam* t) { return !t || t->m_bSide == 1; }

// Measures on the ground: the height y of both points is left out, so a ball in the air counts by
// the spot beneath it.
int Distance2D(const M3DXVector3& a, const M3DXVector3& b) { return CVectorHelper::Distance(b.x - a.x, b.z - a.z); }

// The order here is x from, x to, z from, z to, with inclusive bounds. SPECIAL_RECT is ordered x,
// z, x, z instead, so its rows must not be passed in.
bool InRect(const int32_t* r, int x, int z) { return x >= r[0] && x <= r[1] && z >= r[2] && z <= r[3]; }

// Model scale of a player of the given height (cm, database byte 35); the
// presenter's own table replaces this when it offers one.
float HeightScale(int height)
{
    // GetCurrentFootPosInModel passes 0 when the player has no database record; he then keeps the
    // unscaled model.
    if (height <= 0)
        return 1.0f;
    // 180 gives 1.0 and 198 gives 1.1, while 150 would give 0.83 and is held at 0.85.
    return std::min(std::max((float)height / 180.0f, 0.85f), 1.15f);
}

}  // namespace

// --- Zone tests ---------------------------------------------------------------

bool CPlayer::IsMyPosInCrossingZone()
{
    // The limit itself belongs to the zone, and z plays no part: a central position this far
    // forward counts too.
    return AttacksPlus(m_pTeam) ? m_Move.m_vPos.x >= kCrossingZoneX : m_Move.m_vPos.x <= -kCrossingZoneX;
}

bool CPlayer::IsMyPosInSideWing(signed char* deep)
{
    // Both wings lie strictly outside the band, so z = 45312 is still the middle. On that early
    // return *deep is not written, so a caller may read it after a true result only.
    const int z = m_Move.m_vPos.z;
    if (z >= -kWingZ && z <= kWingZ)
        return false;
    const int x = m_Move.m_vPos.x;
    // Past the line, seen in the attack direction, *deep becomes 0; short of it, or exactly on it,
    // it becomes 1.
    const bool beyond = AttacksPlus(m_pTeam) ? x > kWingDeepX : x < -kWingDeepX;
    if (deep)
        *deep = beyond ? 0 : 1;
    return true;
}

bool CPlayer::bInOwnDefnedArea() { return InRect(m_DefendRect, m_Move.m_vPos.x, m_Move.m_vPos.z); }

bool CPlayer::bInOwnDefnedArea(CPlayer* other)
{
    // The rectangle is this player's own and the position is the other's; a null player is in no
    // area.
    return other && InRect(m_DefendRect, other->m_Move.m_vPos.x, other->m_Move.m_vPos.z);
}

bool CPlayer::bInOwnNearDefnedArea(CPlayer* other)
{
    if (!other)
        return false;
    // The rectangle grows by 24576 toward the attack side and to both z sides, but not toward his
    // own goal. The two new front corners stay out. With x from 0 to 1000 and z from 0 to 1000 and
    // a +x attack, (5000, 500) and (500, 5000) are inside, but (5000, 5000) is not, since x is
    // past the front edge and z is outside the original range.
    const int x = other->m_Move.m_vPos.x, z = other->m_Move.m_vPos.z;
    const int32_t* r = m_DefendRect;
    const bool zBand = z >= r[2] - kNearAreaWiden && z <= r[3] + kNearAreaWiden;
    const bool zInside = z >= r[2] && z <= r[3];
    if (AttacksPlus(m_pTeam))
        return x >= r[0] && x <= r[1] + kNearAreaWiden && zBand && (x <= r[1] || zInside);
    return x >= r[0] - kNearAreaWiden && x <= r[1] && zBand && (x >= r[0] || zInside);
}

bool CPlayer::bInBestShootArea()
{
    if (!m_pTeam)
        return false;
    // The depth is counted in cells back from the goal line and the width is the full width across
    // the middle. A depth of 100 starts the area at (528 - 100) * 256 = 109568; a width of 81
    // gives 40 cells to either side because the halving truncates.
    const int d = m_pTeam->AIParam(kAIBestShootDepth);
    const int w = m_pTeam->AIParam(kAIBestShootWidth);
    const int x = m_Move.m_vPos.x;
    const bool deepEnough = AttacksPlus(m_pTeam) ? x >= (528 - d) * 256 : x <= -(528 - d) * 256;
    return deepEnough && std::abs(m_Move.m_vPos.z) <= (w / 2) * 256;
}

int CPlayer::InSpecialSupportArea(int area)
{
    // Two questions share this method. With area -1 the answer is the number of the rectangle he
    // stands in; with 0 to 8 it is the index of the link leading from that area to the one he
    // stands in. -1 means no answer in both cases.
    if (!m_pTeam || area < -1 || area >= kSupportAreas)
        return -1;
    // The shift rounds down for negative positions as well, so cells stay equally wide across the
    // centre. A converted position of (0, 0) becomes cell (528, 336), which falls in rectangle 4.
    const int cx = (m_pTeam->ConvertPos(m_Move.m_vPos.x) >> 8) + kCellOriginX;
    const int cz = (m_pTeam->ConvertPos(m_Move.m_vPos.z) >> 8) + kCellOriginZ;
    for (int k = 0; k < kSupportAreas; ++k) {
        const int* r = SPECIAL_RECT[k];
        if (cx < r[0] || cx > r[2] || cz < r[1] || cz > r[3])
            continue;
        if (area == -1)
            return k;
        // Standing in the asked area itself ends the search, as an area has no link to itself.
        if (area == k)
            return -1;
        // The links of an area skip the area itself.
        const int j = area > k ? k : k - 1;
        // An area takes 16 words: eight links of an x and a z word. From area 2 to rectangle 5 the
        // link is j = 4, so the words are 178 + 32 + 8 = 218 and 219.
        const int word = kAISupportLinks + 16 * area + 2 * j;
        // With either word unset the loop goes on instead of returning, so on a shared edge a
        // higher-numbered rectangle can still supply the answer.
        if (m_pTeam->AIParam(word) != kUnsetLinkX && m_pTeam->AIParam(word + 1) != kUnsetLinkZ)
            return j;
    }
    return -1;
}

bool CPlayer::bMayOutField()
{
    if (!m_pTeam)
        return false;
    const int X = m_pTeam->AIParam(kAINearLineX) * 256;
    const int Z = m_pTeam->AIParam(kAINearLineZ) * 256;
    // He must be past a line and also be heading over it. Of the sixteen directions 4 points to
    // +x, 8 to +z, 12 to -x and 0 to -z, and the directions within three steps of these count. The
    // range around 0 wraps, which is why its test is an "or" of d <= 3 and d >= 13.
    const int x = m_Move.m_vPos.x, z = m_Move.m_vPos.z, d = m_Move.m_nDir & 15;
    return (x > X && d >= 1 && d <= 7) || (x < -X && d >= 9 && d <= 15) || (z > Z && d >= 5 && d <= 11) ||
           (z < -Z && (d <= 3 || d >= 13));
}

// --- Tests against another player ------------------------------------------------

bool CPlayer::bMakeOffside(CPlayer* attacker)
{
    if (!attacker || !m_pTeam)
        return false;
    // True when the other outfield players are all strictly further upfield than the attacker, so
    // that this player alone keeps him onside. Slot 0, the goalkeeper, and empty slots are left
    // out, and this player's own position is not looked at.
    const bool plus = AttacksPlus(m_pTeam);
    const int ax = attacker->m_Move.m_vPos.x;
    for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
        const CPlayer* mate = m_pTeam->GetPlayer(slot);
        if (!mate || mate == this)
            continue;
        const int x = mate->m_Move.m_vPos.x;
        // A team-mate level with the attacker already spoils it, hence the inclusive comparison.
        if (plus ? x <= ax : x >= ax)
            return false;
    }
    return true;
}

bool CPlayer::bInMinPressArea(CPlayer* other)
{
    // The radius comes from the difficulty setting in cells and is scaled to units here; exactly
    // on the radius is outside.
    return other && Distance2D(m_Move.m_vPos, other->m_Move.m_vPos) < DifficultyValue(kVarMarkRadius) * 256;
}

bool CPlayer::bBlockAttacker(CPlayer* attacker)
{
    if (!attacker)
        return false;
    // The angle runs from this player to the attacker, and the half circle 0 to 32767 is the +x
    // side. So the answer is true when the attacker is on the upfield side, with this player
    // between him and the goal being defended.
    const M3DXVector3 d = attacker->m_Move.m_vPos - m_Move.m_vPos;
    const int a = CVectorHelper::DegreeFromCoordinate(d.x, d.z);
    return AttacksPlus(m_pTeam) ? a <= 32767 : a >= 32768;
}

bool CPlayer::bBreakByAttacker(CPlayer* attacker)
{
    if (!attacker || !m_pTeam)
        return false;
    const M3DXVector3 toMe = m_Move.m_vPos - attacker->m_Move.m_vPos;
    const int a = CVectorHelper::DegreeFromCoordinate(toMe.x, toMe.z);
    const int b = CVectorHelper::Distance(toMe.x, toMe.z);
    // This is the goal the player defends: the -x goal line converted for his team's side.
    const M3DXVector3 goal(m_pTeam->ConvertPos(-kGoalLineX), 0, 0);
    const int c = Distance2D(attacker->m_Move.m_vPos, goal);
    const int d = Distance2D(m_Move.m_vPos, goal);
    const bool owner = GetShareBallOwner() == attacker;
    // Up to 12288 units the attacker counts as still covered, except when he owns the ball and is
    // more than 2048 away. An owner at 5000 therefore goes on to the tests below, while another
    // attacker at 5000 is refused.
    if (b <= kBreakNear && !(owner && b > kBreakOwnerClose))
        return false;
    // Without being nearer to the goal than the defender he has not broken through.
    if (c >= d)
        return false;
    if (!owner)
        return true;
    // A defender more than a quarter turn off the owner's facing is behind him, which is enough.
    // One still in front of him must be at least 8192 away: at 5000 the answer is false.
    if (!CVectorHelper::DegreeDiffAbsIn(16384, a, attacker->m_Move.m_nAngle))
        return true;
    return b >= kBreakOwnerFar;
}

// --- Turning ---------------------------------------------------------------------

int CPlayer::GetBestDirTurnToPos(M3DXVector3 pos)
{
    // Returns a 16-bit angle, unlike the two methods below, which return one of the sixteen
    // directions.
    return CVectorHelper::DegreeFromCoordinate(pos.x - m_Move.m_vPos.x, pos.z - m_Move.m_vPos.z);
}

int CPlayer::GetBestDirTurnToPlayer(CPlayer* other)
{
    if (!other)
        return m_Move.m_nDir;
    // The present direction s is the fallback; a runner's predicted place replaces it only if the
    // check on the angle agrees.
    const M3DXVector3 d = other->m_Move.m_vPos - m_Move.m_vPos;
    const int s = CVectorHelper::DirFromCoordinate(d.x, d.z);
    const int st = other->m_Move.m_nState;
    if (st == PLAYER_STATE_RUNON || st == PLAYER_STATE_RUNTO || st == PLAYER_STATE_RUNTOWITHBALL) {
        // Turn to where the runner will be once the turn is done.
        const int n = 2 * std::abs(CVectorHelper::DirDiff(m_Move.m_nDir, s));
        const M3DXVector3 predicted = other->m_Move.m_vPos + other->m_Move.m_vVelocity * n;
        const int l = CVectorHelper::DegreeFromCoordinate(predicted.x - m_Move.m_vPos.x, predicted.z - m_Move.m_vPos.z);
        // The prediction is used only when it lies between his facing and his angle to the ball;
        // otherwise he would turn past the range he is already turning through.
        if (CVectorHelper::DegreeBetween(l, m_Move.m_nAngle, m_Move.m_nBallAngle, false))
            return CVectorHelper::DirFromDegree(l);
    }
    return s;
}

int CPlayer::GetBestDirTurnToBall()
{
    const int s = m_Move.m_nBallDir;
    CFootBall* ball = GetShareBall();
    if (!ball || ball->GetBallState() == FOOTBALL_STATE_NONE)
        return s;
    // The same estimate as for a runner, two frames per direction step, but the ball's own
    // predicted path supplies the position.
    const int n = 2 * std::abs(CVectorHelper::DirDiff(m_Move.m_nDir, s));
    M3DXVector3 p;
    ball->GetFutureFramePos(n, &p);
    const int l = CVectorHelper::DegreeFromCoordinate(p.x - m_Move.m_vPos.x, p.z - m_Move.m_vPos.z);
    if (CVectorHelper::DegreeBetween(l, m_Move.m_nAngle, m_Move.m_nBallAngle, false))
        return CVectorHelper::DirFromDegree(l);
    return s;
}

bool CPlayer::IsFaceAttackDirection() const
{
    // Three steps to either side of the attack direction pass: 1 to 7 for a +x attack, 9 to 15 for
    // the other.
    return CVectorHelper::DirDiffAbsIn(3, m_Move.m_nDir, AttacksPlus(m_pTeam) ? 4 : 12);
}

// --- Dribbling directions ---------------------------------------------------------

void CPlayer::SetDirectionFlag(signed char* flags, int from, int to, signed char value)
{
    if (!flags)
        return;
    // Masking lets callers pass values outside 0 to 15, such as h - half = -2, which becomes 14.
    // The sweep runs upward and includes both ends: 13 to 3 writes 13, 14, 15, 0, 1, 2 and 3.
    // flags must hold 16 entries.
    int i = from & 15;
    const int last = to & 15;
    for (;;) {
        flags[i] = value;
        if (i == last)
            break;
        i = (i + 1) & 15;
    }
}

bool CPlayer::CheckAvailDribbleDir(signed char* flags, signed char)
{
    signed char local[16];
    signed char* f = flags ? flags : local;
    // A 1 marks a direction as open, and the steps below only close directions, so their order
    // does not change the result.
    std::fill(f, f + 16, (signed char)1);

    const int x = m_Move.m_vPos.x, z = m_Move.m_vPos.z;
    // How far forward he is gets judged in his team's view, but the flags are field directions, so
    // the side to close follows from the raw x.
    const int px = m_pTeam ? m_pTeam->ConvertPos(x) : x;
    int across = kDribbleWideZ;
    if (px > kDribbleGoalLineX) {
        if (x > 0)
            SetDirectionFlag(f, 1, 7, 0);
        else
            SetDirectionFlag(f, 9, 15, 0);
        across = kDribbleNarrowZ;
    } else if (px > kDribbleAreaX) {
        across = kDribbleNarrowZ;
    }
    // Near the opposing goal line the side limit tightens. At z = 55000 he may still go outward in
    // midfield, where the limit is 61440, but not once px is above 92160, where it is 50432.
    if (z > across)
        SetDirectionFlag(f, 5, 11, 0);
    if (z < -across)
        SetDirectionFlag(f, 13, 3, 0);

    // On the defending side opponents are respected from further away, with an outer radius of
    // 23040 instead of 12800.
    const bool defending = m_pTeam && m_pTeam->IsPlayerInDefenceSide(this);
    const int R1 = defending ? 23040 : 12800;
    const int R2 = defending ? 12800 : 10240;
    if (m_pOpTeam) {
        const bool nearArea = IsNearForbiddenZone(0);
        const bool fast = m_Move.m_nSpeed > (int)m_Move.m_nSpeedRun;
        // Slot 0 is skipped, so the opposing goalkeeper closes no direction.
        for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
            const CPlayer* op = m_pOpTeam->GetPlayer(slot);
            if (!op)
                continue;
            const M3DXVector3 d = op->m_Move.m_vPos - m_Move.m_vPos;
            const int r = CVectorHelper::Distance(d.x, d.z);
            const int h = CVectorHelper::DirFromCoordinate(d.x, d.z);
            const bool towardBall = CVectorHelper::DirDiffAbsIn(4, h, m_Move.m_nBallDir);
            // half is the number of directions closed on either side of the one toward the
            // opponent: 1 closes 3 of them, 5 closes 11, and -1 closes none. The near-area case
            // comes first because it overrides the wider ranges.
            int half = -1;
            if (nearArea && r < R2)
                half = 1;
            else if (r >= R1)
                half = -1;
            else if (!towardBall)
                half = r < R2 ? 5 : 3;
            else if (!fast)
                half = r < R2 ? 3 : -1;
            else
                half = r < R2 ? 2 : 1;
            if (half >= 0)
                SetDirectionFlag(f, h - half, h + half, 0);
        }
    }
    // The array carries the detailed answer; the result only tells whether a direction is left.
    return std::find(f, f + 16, (signed char)1) != f + 16;
}

// --- Ball reach ------------------------------------------------------------------

void CPlayer::GetBallFrames(int* fastFrames, int* runFrames, M3DXVector3* fastPoint, M3DXVector3* runPoint)
{
    // Without a ball the outputs are left as the caller set them.
    CFootBall* ball = GetShareBall();
    if (!ball)
        return;
    // A speed of 0 never closes any distance: it is counted as 1 unit per frame.
    const int fast = std::max((int)m_Move.m_nSpeedFast, 1);
    const int run = std::max((int)m_Move.m_nSpeedRun, 1);
    const int h = m_nSlot == 0 ? kReachHeightKeeper : kReachHeightOutfield;
    bool fastFound = false, runFound = false;
    // Frames are counted from the ball's current one, so the answer n = 0 means now.
    const int first = std::max(ball->m_nCurFrame, 0);
    const int count = std::min(ball->m_nFrameCount, (int)CFootBall::kMaxTrajectory);
    for (int i = first; i < count && !runFound; ++i) {
        const M3DXVector3& e = ball->m_Trajectory[i];
        const int n = i - first;
        const int r = Distance2D(m_Move.m_vPos, e);
        if (e.y > h)
            continue;
        // The division truncates: at 1050 units and a speed of 100 he needs 10 frames and the ball
        // must be at least 10 frames away. The first match is kept, while the search goes on for
        // the slower speed.
        if (!fastFound && r / fast <= n) {
            fastFound = true;
            if (fastFrames)
                *fastFrames = n;
            if (fastPoint)
                *fastPoint = M3DXVector3(e.x, 0, e.z);
        }
        if (r / run <= n) {
            runFound = true;
            if (runFrames)
                *runFrames = n;
            if (runPoint)
                *runPoint = M3DXVector3(e.x, 0, e.z);
        }
    }
    // The loop ends at the running answer. The fast one is filled by then as long as the fast
    // speed is not below the running speed.
    if (runFound)
        return;
    // No reachable point on the path: he goes to the ball's destination, and the time is the plain
    // distance over speed plus one, so 1050 units at 100 take 11 frames. A fast answer found on
    // the path is kept.
    M3DXVector3 q;
    int frame = 0;
    ball->GetBallCurrentDest(&q, &frame);
    q.y = 0;
    const int dist = Distance2D(m_Move.m_vPos, q);
    if (runPoint)
        *runPoint = q;
    if (runFrames)
        *runFrames = dist / run + 1;
    if (!fastFound) {
        if (fastPoint)
            *fastPoint = q;
        if (fastFrames)
            *fastFrames = dist / fast + 1;
    }
}

// --- Animation ---------------------------------------------------------------------

CM3DXSkinMesh* CPlayer::PoseBody() const
{
    // The match's own player mesh is preferred; the library's body stands in, and null means there
    // is nothing to pose.
    if (m_pAnimManager && m_pAnimManager->m_pPlayerMesh[0])
        return m_pAnimManager->m_pPlayerMesh[0];
    return m_pAnimLibrary ? m_pAnimLibrary->PoseBody() : nullptr;
}

M3DXVector3 CPlayer::PosedBonePoint(CM3DXSkinMesh* body, int bone, int time, float scale)
{
    const BONE_PATCH_FRAME which = (BONE_PATCH_FRAME)bone;
    if (m_pAnimLibrary)
        return m_pAnimLibrary->PosedBonePoint(body, m_Action.m_pAnimSet, time, which, scale);
    // Without a library the clip has to be set to the time before the bone is read, or the point
    // would belong to an earlier pose. The caller makes sure that the animation set exists.
    m_Action.m_pAnimSet->SetTime(time);
    return body->GetPatchFramePos(which, scale, true);
}

M3DXVector3 CPlayer::GetCurrentFootPosInModel(signed char which)
{
    CM3DXSkinMesh* mesh = PoseBody();
    if (!mesh || !m_Action.m_pAnimSet)
        return M3DXVector3();
    const int height = m_pDataBase ? m_pDataBase->data[_PlayerDataBase::kHeight] : 0;
    // A nonzero argument picks the left toe. The clip time is twice the action time, and the point
    // is scaled by 16 on return.
    const M3DXVector3 p = PosedBonePoint(mesh, which ? BONE_PATCH_L_TOE : BONE_PATCH_R_TOE,
                                         2 * m_Action.m_nActionTime, HeightScale(height));
    return M3DXVector3(p.x * 16, p.y * 16, p.z * 16);
}

bool CPlayer::IsModelFlipByBehavior(int behavior)
{
    if (!IsFlipBehavior(behavior))
        return false;
    // Without the high-quality setting a flip behaviour mirrors the model. With it, the model is
    // mirrored only if the action has no separate mirrored counterpart, that is, if it maps to
    // itself.
    if (!MatchHost()->m_flags.highQualityDevice)
        return true;
    const int action = GetPlayerActionFromBehavior(behavior);
    return GetMirroredAction(action) == action;
}

// --- Commands ------------------------------------------------------------------------

void CPlayer::CancelGetBallCommandAfterDirect()
{
    // The type is checked first so that a different command given in the meantime survives.
    if (m_pCurCommand && m_pCurCommand->GetType() == PLAYER_COMMAND_GETBALL)
        CancelCurrentCommand();
}
