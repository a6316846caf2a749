// Player state 18: one goalkeeper save. The keeper plays the save behaviour,
// moves and rises so that his hands arrive where the ball will be at the
// contact frame, and resolves the contact once: a catch, a ball that comes
// out of his hands, a parry or block off his hands or body, or a collision
// with the attacker. When the clip ends he lies, gets up (with the ball, or
// without it and perhaps into a follow-up save) and hands over to
// GK_RunWithBall or the rush-out command.
#include "src/game/ai/states/PlayerState_GK_Save.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/AIType.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/ShotStatistics.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerNameSound.h"
#include "src/game/ai/setpiece/PVManager.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"

namespace {

// Clip time runs in whole frames of kFrameMs: Update derives m_nFrame as m_nElapsedMs / 50, so 370
// ms of clip is frame 7.
enum {
    kFrameMs = 50,
    kBehGetUp = 138,          // getting up without the ball
    kBehGetUpWithBall = 164,  // getting up with the ball
    kBehLowCatch = 154,
    // Tuning variables.
    kVarCatchSpeed = 425,     // "GK Can Catch Ballspeed"
    kVarCatchRange = 426,     // "GK Can Catch Range"
    kVarHandFaultMaxSpeed = 429,
    kVarWardReflectForce = 436,
    kVarSaveInertia = 447,    // "GK SaveBall Inertia Reducce"
    // Replaces kVarCatchSpeed for a team with at least one human pad; compared with BallSpeed, so
    // in the same unit.
    kHumanCatchSpeed = 800,
    // Geometry.
    kAreaInnerX = 0x16800,
    kAreaOuterX = 0x21400,
    kAreaHalfWidth = 0xC500,
    // Tested against the ball's predicted position kChainLookAhead frames on, not its present one,
    // before a block is followed by another save.
    kChainAreaX = 93361,
    kChainAreaZ = 51631,
    kChainLookAhead = 7,
    // Lies 700 short of kKeeperClampX, so a clamped ball can start nearer the pitch than the
    // keeper's own limit.
    kParryClampX = 133668,    // a parried ball is kept in front of the goal line
    kKeeperClampX = 134368,   // the keeper stays in front of his goal line
    kMaxRise = 800,
    kSlowBall = 1400,
    kReflectMinSpeed = 300,
    kBodyHeight = 4608,
    kBodyHeightTall = 5708,
    kBodyHeightLow = 3808,
    kNearBall = 5999,
    kOwnerRadius = 2400,
    kGetUpCarry = 1024,       // most the keeper is carried in 50 ms while getting up with the ball (8 m/s)
    kGetUpReach = 12800,      // a ball farther than 5 m from where he would stand is not carried to
    // Sounds.
    kSfxCatchSlow = 13,
    kSfxCrowdExcitementA = 72,
    kNameReadingFalling = 462,
    kNameReadingRising = 463,
    kStreamKnock = 4859,
    kStreamSteerAway = 4863,
    kStreamVerySharp = 5043,
    kStreamGreatSave = 4877,
    kStreamKeeperSave = 4861,
    kStreamNearlyTied = 4906,
    kStreamSmothered = 4862,
    kStreamShotMiss = 5003,
    kStreamCatchBall = 4858,
    kStreamPrevent = 4860,
    kStreamShotStop1 = 5004,
    kStreamShotStop3 = 5007,
    kCameraKeeperCatch = 32,
    kFoulStagger = 8,
};

bool In(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// These behaviours use the contact offset directly as their step, test the ball against the body
// on each update and leave through SetBallOutTo_Reflect_Hit. The four numbers recur in literal
// sets below, so a new one must be added there too.
bool IsParryOrBlock(int b) { return In(b, {167, 168, 178, 179}); }
bool IsDivingSave(int b) { return InRange(b, 155, 160) || InRange(b, 180, 185) || b == 188 || b == 189; }
// The left and right sets split the IsDivingSave numbers between them without overlap. Update
// relies on this: a diving save that is not left slides to the right.
bool IsLeftVariant(int b) { return In(b, {155, 157, 159, 180, 182, 184, 188}); }
bool IsRightVariant(int b) { return In(b, {156, 158, 160, 181, 183, 185, 189}); }

// Never answers less than 1, so a missing library or clip reads as one frame and the end-frame
// sums in Start and EndOfClip still get a usable value.
int ClipFrames(const CPlayer* p, int action)
{
    if (!p->m_pAnimLibrary)
        return 1;
    const _AnimationSetInfo* info = p->m_pAnimLibrary->GetAnimationSetInfo(action);
    return (info && info->m_nFrames > 0) ? info->m_nFrames : 1;
}

// A tuning variable as the keeper's side sees it.
int TeamVar(CPlayer* p, int var)
{
    // The difficulty setting counts only while the team has a device; without a team or device the
    // global variable is used.
    CTeam* t = p->m_pTeam;
    return (t && t->GetDevice()) ? t->getDifficultySetting(var) : VarsManager::getVar(var);
}

// +1 when the keeper's own goal is at +x, -1 at -x.
int OwnGoalSign(const CPlayer* p) { return (p->m_pTeam && p->m_pTeam->m_bSide == 1) ? -1 : 1; }

// Answers only the sign: 1 for the same general direction, -1 for opposite, 0 for a right angle or
// a zero vector. The products need 64 bits, because pitch coordinates above 130,000 squared
// overflow 32.
int Dot2(const M3DXVector3& a, const M3DXVector3& b)
{
    const int64_t d = (int64_t)a.x * b.x + (int64_t)a.z * b.z;
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

int64_t Dot3(const M3DXVector3& a, const M3DXVector3& b)
{
    return (int64_t)a.x * b.x + (int64_t)a.y * b.y + (int64_t)a.z * b.z;
}

// A box test, not a distance: a point off by r on each axis still passes. Without height, y is
// ignored altogether.
bool WithinEachAxis(const M3DXVector3& a, const M3DXVector3& b, int r, bool height)
{
    return std::abs(a.x - b.x) <= r && std::abs(a.z - b.z) <= r && (!height || std::abs(a.y - b.y) <= r);
}

// The keeper getting up with the ball is carried toward the place where the
// hand of his current pose meets the ball, resting where he caught it: one
// step of at most kGetUpCarry per 50 ms, and never more than kGetUpCarry in an
// update. Answers the step: zero once his hand is at the ball, and for a
// ball he does not hold or that lies beyond any reach of his hand.
M3DXVector3 GetUpCarryStep(CPlayer* p, const CFootBall* ball, int frameMs)
{
    // Only a captured ball is carried to; ownership without capture gives no step.
    if (!ball || ball->GetCapture() != p)
        return M3DXVector3();
    M3DXVector3 hand;
    // Uses the pose he is in now, taken from the running action time, whereas
    // CalculateHandPosition asks for the pose of the contact frame.
    p->GetGKHandPosByBehavior(&hand, p->m_Move.m_nBehavior, p->m_Action.m_nActionTime / 512, 1);
    const M3DXVector3 rot = RotateGKHandToWorld(hand, p->m_Move.m_nAngle);
    const M3DXVector3& at = ball->GetPosition();
    // Where he stands when his hand is at the ball, in front of his goal line.
    const int x = std::min(std::max(at.x - rot.x, -(int)kKeeperClampX), (int)kKeeperClampX);
    const int dx = x - p->m_Move.m_vPos.x;
    const int dz = at.z - rot.z - p->m_Move.m_vPos.z;
    // The distance is measured after x has been clamped, so a ball behind the goal line still
    // gives a spot he can reach and the carry can end.
    const int left = CVectorHelper::Distance(dx, dz);
    if (left > kGetUpReach)
        return M3DXVector3();
    // Scales the cap with the update time: 16 ms allows 327, 50 ms allows 1,024, and 100 ms is
    // still held to 1,024. The floor of 1 keeps a very short update from giving a zero step, which
    // Update would take as the end of the carry.
    const int most = std::min((int)kGetUpCarry, std::max(1, (int)kGetUpCarry * frameMs / kFrameMs));
    if (left <= most)
        return M3DXVector3(dx, 0, dz);
    // Shortens the step along the same line. With left 5,000 and most 1,024, dx 3,000 becomes 614
    // and dz 4,000 becomes 819; the division drops fractions, so the step does not exceed the cap.
    return M3DXVector3((int32_t)((int64_t)dx * most / left), 0, (int32_t)((int64_t)dz * most / left));
}

}  // namespace

// --- Small tests -------------------------------------------------------------

bool CPlayerState_GK_Save::BehaviorMustCatchBall(int b) { return b == 154 || b == 165 || b == 166; }

// 176, 177 and 182 to 185 never catch. 178 to 181 may catch only with the fumble type, and then
// IsOutOfHandNeeded still lets just a slow ball be held.
bool CPlayerState_GK_Save::BehaviorCannotCatchBall(int b) const
{
    if (b == 176 || b == 177 || InRange(b, 182, 185))
        return true;
    return InRange(b, 178, 181) && m_Param.m_nCatchType != GK_CATCH_FUMBLE;
}

// Answers 0 when the ball is held and 2 when it comes out. The order of the tests matters: a
// behaviour that cannot catch loses even a slow ball, then a slow ball or a must-catch behaviour
// holds whatever the catch type, and only then does the type decide.
int CPlayerState_GK_Save::IsOutOfHandNeeded(int speed)
{
    const int b = m_pMotion ? m_pMotion->m_nBehavior : m_Param.m_KeyFrame.m_nBehavior;
    if (BehaviorCannotCatchBall(b))
        return 2;
    const bool human = m_pPlayer && m_pPlayer->m_pTeam && m_pPlayer->m_pTeam->GetMyTeamInputCount() > 0;
    // For a human's team a ball at 799 is held and one at 800 goes on to the catch type. Without a
    // player the limit is 0, so speed alone never makes a catch.
    const int catchable = human ? kHumanCatchSpeed : (m_pPlayer ? TeamVar(m_pPlayer, kVarCatchSpeed) : 0);
    if (speed < catchable || BehaviorMustCatchBall(b))
        return 0;
    switch (m_Param.m_nCatchType) {
    case GK_CATCH_FUMBLE:
    case GK_CATCH_DEFLECT:
        return 2;
    case GK_CATCH_CATCH:
        return 0;
    default:
        // Start keeps the catch type in 0-2; a stray value is held as a catch.
        printf("PlayerState_GK_Save::IsOutOfHandNeeded: catch type %d outside 0-2, taken as a catch\n",
               (int)m_Param.m_nCatchType);
        return 0;
    }
}

// Gives the place of the hand at the contact frame, measured from where the keeper is now. He
// moves between updates, so it has to be worked out again before each test that reads
// m_vHandPoint.
void CPlayerState_GK_Save::CalculateHandPosition()
{
    M3DXVector3 hand;
    m_pPlayer->GetGKHandPosByBehavior(&hand, m_pMotion->m_nBehavior, GKContactFrame(m_Param.m_KeyFrame), 0);
    m_vHandPoint = m_pMotion->m_vPos + RotateGKHandToWorld(hand, m_pMotion->m_nAngle);
}

// The speed is the distance between the ball's last two recorded positions, not a rate per second;
// without a ball it is 0.
int CPlayerState_GK_Save::BallSpeed() const
{
    if (!m_pBall)
        return 0;
    const M3DXVector3 d = m_pBall->GetStatus().m_Position - m_pBall->GetStatus().m_PrevPosition;
    return d.Length();
}

bool CPlayerState_GK_Save::CanTouchBall()
{
    if (!m_pBall)
        return false;
    // A ball below kSlowBall gets 256 more reach on each axis: at 1,399 it applies, at 1,400 it
    // does not.
    const int r = TeamVar(m_pPlayer, kVarCatchRange) + (BallSpeed() < kSlowBall ? 256 : 0);
    // In a one-on-one the ball's height is ignored, so he can take a ball above or below the hand
    // point.
    const bool height = !m_Param.m_bOneOnOne;
    const M3DXVector3& pos = m_pBall->GetStatus().m_Position;
    if (WithinEachAxis(pos, m_vHandPoint, r, height))
        return true;
    // On short ticks the midpoint of the ball's last move is tried as well, which catches a ball
    // that passed the hand between two positions.
    if (m_pPlayer->GetTickTimeOffset(false) <= 33) {
        const M3DXVector3& prev = m_pBall->GetStatus().m_PrevPosition;
        const M3DXVector3 mid((pos.x + prev.x) / 2, (pos.y + prev.y) / 2, (pos.z + prev.z) / 2);
        if (WithinEachAxis(mid, m_vHandPoint, r, height))
            return true;
    }
    // The last chance is the ball's planned path at its current index. The index is checked
    // against both the path's own length and the array size before it is used.
    const int i = m_pBall->m_nCurFrame;
    if (m_pBall->IsBallMoving() && i >= 0 && i < m_pBall->m_nFrameCount && i < CFootBall::kMaxTrajectory)
        return WithinEachAxis(m_pBall->m_Trajectory[i], m_vHandPoint, r, height);
    return false;
}

// Treats the body as a line from a to b: finds the point on it that belongs to the ball's present
// position, then asks whether the ball's last move came near that point. The pointers may be null,
// which counts as no hit.
bool CPlayerState_GK_Save::CheckCanBodyCollideBall(const M3DXVector3* a, const M3DXVector3* b)
{
    if (!a || !b || !m_pBall)
        return false;
    const M3DXVector3& cur = m_pBall->GetStatus().m_Position;
    const M3DXVector3& prev = m_pBall->GetStatus().m_PrevPosition;
    M3DXVector3 s = *a;
    // Equal ends give no line to project on, so the single point a is used as it is.
    if (!(a->x == b->x && a->y == b->y && a->z == b->z)) {
        if (CVectorHelper::CalculateShadowPointSideInfo(*a, *b, cur) != 0)
            return false;
        s = CVectorHelper::CalculateShadowPoint(*a, *b, cur);
    }
    const int bh = m_pMotion->m_nBehavior;
    // The margin is added to the catch range. With a range of 600, behaviours 178 and 179 reach
    // 750, 167 and 168 reach 800, and the others only 400.
    const int margin = (bh == 178 || bh == 179) ? 150 : ((bh == 167 || bh == 168) ? 200 : -200);
    const int lim = margin + TeamVar(m_pPlayer, kVarCatchRange);
    // Samples the last move at one third, two thirds and its end, so a fast ball does not jump
    // over the body. A move of 3,000 along x is tested at 1,000, 2,000 and 3,000.
    for (int k = 1; k <= 3; ++k) {
        const float f = (float)k / 3.0f;
        const M3DXVector3 q((int32_t)((float)prev.x + (float)(cur.x - prev.x) * f),
                            (int32_t)((float)prev.y + (float)(cur.y - prev.y) * f),
                            (int32_t)((float)prev.z + (float)(cur.z - prev.z) * f));
        if (std::abs(q.x - s.x) < lim && std::abs(q.y - s.y) < lim && std::abs(q.z - s.z) < lim)
            return true;
    }
    return false;
}

bool CPlayerState_GK_Save::IsSideSave(int b) const { return IsDivingSave(b); }

bool CPlayerState_GK_Save::BallInOwnArea() const
{
    if (!m_pBall)
        return false;
    // Multiplying x by the goal sign mirrors the pitch, so one range serves both sides. For a
    // keeper whose goal is at -x, a ball at x -100,000 reads 100,000 and lies between 92,160 and
    // 136,192. The borders themselves are outside.
    const M3DXVector3& p = m_pBall->GetPosition();
    const int x = p.x * OwnGoalSign(m_pPlayer);
    return x > kAreaInnerX && x < kAreaOuterX && std::abs(p.z) < kAreaHalfWidth;
}

// --- Start ---------------------------------------------------------------------

void CPlayerState_GK_Save::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param || !m_pPlayer || !m_pMotion) {
        // Nothing to save: the first update ends the save.
        m_Param = _State_Param_GK_Save();
        // Both flags count as already done, so no contact or collision follows, and the end frame
        // of 0 lets the first Update go on to EndOfClip.
        m_bTouched = 1;
        m_bOwnerCollision = 1;
        m_nElapsedMs = m_nFrame = m_nPrevFrame = m_nEndFrame = 0;
        m_vStep = M3DXVector3();
        return;
    }
    CPlayer* p = m_pPlayer;
    // Keeps a copy, because the caller's record may be a local, as in StartChainedSave, and Start
    // goes on to change several fields.
    m_Param = *static_cast<const _State_Param_GK_Save*>(param);
    if (m_Param.m_nCatchType < GK_CATCH_FUMBLE || m_Param.m_nCatchType > GK_CATCH_CATCH) {
        printf("PlayerState_GK_Save::Start: catch type %d outside 0-2, taken as a catch\n", (int)m_Param.m_nCatchType);
        m_Param.m_nCatchType = GK_CATCH_CATCH;
    }
    m_bTouched = 0;
    m_bOwnerCollision = 0;
    m_bChain = 1;
    const _PlayerKeyFrameInfo& key = m_Param.m_KeyFrame;
    const int b = key.m_nBehavior;
    // The movement must not last past the contact frame. With contact 8, a given 12 or 0 becomes
    // 8, while 5 stays 5; a chained save passes 0 to get exactly this.
    const int contact = std::max(0, GKContactFrame(key));
    if (contact < m_Param.m_nFrames || m_Param.m_nFrames < 1)
        m_Param.m_nFrames = contact;
    m_nRisePerFrame = 0;
    m_nMoveStartFrame = 0;
    m_nTurnPerFrame = 0;
    M3DXVector3 offset = m_Param.m_vContact;
    bool moveNow = true;

    // For these behaviours the offset already serves as the step for one frame, so it is not
    // divided by a frame count, and its height is dropped.
    if (IsParryOrBlock(b)) {
        m_vStep = M3DXVector3(offset.x, 0, offset.z);
    } else {
        offset.y = std::min(offset.y, GKHeightMax(key));
        const M3DXVector3 ground(offset.x, 0, offset.z);
        if (m_Param.m_bOneOnOne) {
            // The frame count is held in tenths so the integer division keeps one decimal: 6.5
            // real frames become 65, and an offset of 6,500 gives 65,000 / 65 = 1,000 a frame.
            const int real = (int)(10.0f * p->GetAnimRealFrame(key.m_nAction, (float)(contact - GKFirstFrame(key))));
            m_vStep = ground * 10 / std::max(1, real);
            m_nRisePerFrame = offset.y / std::max(1, m_Param.m_nFrames - 1);
        } else if (contact == 0) {
            // With contact at frame 0 there are no frames to spread the move over, so the whole
            // offset is one step.
            m_vStep = ground;
            m_nRisePerFrame = offset.y;
        } else {
            // s is the clip frame at which he leaves the ground or starts to move; until then he
            // stays put. 0 means he moves from the start.
            int s = 0;
            if (In(b, {184, 185}))
                s = 5;
            else if (InRange(b, 180, 183))
                s = 4;
            else if (InRange(b, 155, 160) || p->GetBehavior() == 188 || p->GetBehavior() == 189)
                s = 2;
            if (In(b, {166, 176, 177}))
                s = 0;
            m_nMoveStartFrame = s;
            // The arrival must not come before the movement starts, since Update spreads the rise
            // over m_nFrames - s.
            m_Param.m_nFrames = std::max(m_Param.m_nFrames, s);
            if (contact == s) {
                m_vStep = ground;
            } else {
                const int real = (int)(10.0f * p->GetAnimRealFrame(key.m_nAction, (float)(contact - s)));
                m_vStep = ground * 10 / std::max(1, real);
            }
            // He cannot cover ground faster than his running speed. The step is shortened in its
            // own direction: length 1,500 against a run speed of 1,000 turns x 900 into 600. A
            // ball too far away is therefore not reached.
            const int run = p->m_Move.m_nSpeedRun;
            const int len = m_vStep.Length();
            if (len > run && len > 0)
                m_vStep = M3DXVector3((int32_t)((int64_t)m_vStep.x * run / len), 0,
                                      (int32_t)((int64_t)m_vStep.z * run / len));
            // These saves stay on the ground, so a contact point above it does not lift him.
            if (In(b, {151, 152, 154, 159, 160, 178, 179, 180, 181, 186, 187, 188, 189}) && offset.y > 0)
                offset.y = 0;
            // Without a delay the rise starts now, over one frame less than the movement: height
            // 1,000 with m_nFrames 6 gives 200 a frame. With a delay, Update sets both rise and
            // velocity when frame s is reached.
            if (s == 0)
                m_nRisePerFrame = contact >= 2 ? offset.y / std::max(1, m_Param.m_nFrames - 1) : offset.y;
            else
                moveNow = false;
        }
    }
    m_Param.m_vContact = offset;

    // During the delay the velocity is zero, while m_vStep keeps the planned step for Update to
    // put in later.
    m_pMotion->m_vVelocity = moveNow ? m_vStep : M3DXVector3();
    m_pMotion->m_nSpeed = moveNow ? m_vStep.Length() : 0;
    p->SetBehavior(b, 1);

    // The attacker he may collide with.
    m_pTarget = p->GetShareBallOwner();
    if (!m_pTarget && p->m_pOpTeam && m_pBall) {
        const M3DXVector3& bp = m_pBall->GetPosition();
        CPlayer* nearest = nullptr;
        int best = 0x7FFFFFFF;
        for (int i = 0; i < CTeam::kFieldPlayers && !m_pTarget; ++i) {
            CPlayer* o = p->m_pOpTeam->GetPlayer(i);
            if (!o)
                continue;
            // The first opponent found within 1,200 of the ball is taken at once and ends the
            // search, even if a later one is closer; otherwise the nearest is used. Empty slots
            // are skipped.
            const int d = CVectorHelper::Distance(o->m_Move.m_vPos.x - bp.x, o->m_Move.m_vPos.z - bp.z);
            if (d <= 1200)
                m_pTarget = o;
            else if (d < best) {
                best = d;
                nearest = o;
            }
        }
        if (!m_pTarget)
            m_pTarget = nearest;
    }

    if (b != kBehGetUp)
        CalculateHandPosition();

    // Playing starts at the record's first key frame, not at 0, so time, frame and previous frame
    // all have to begin there.
    const int first = GKFirstFrame(key);
    m_nElapsedMs = first * kFrameMs;
    m_nFrame = first;
    m_nPrevFrame = first;
    const int clipFrames = ClipFrames(p, key.m_nAction);
    // With a clip of 30 frames and first frame 4 the save ends at 25, or at 22 for the low catch.
    // If the contact were at 26, the check below would move the end to 29.
    m_nEndFrame = clipFrames - first - 1 - (b == kBehLowCatch ? 3 : 0);
    // A record whose first frame lies late in the clip would end the save
    // before its contact: the clip then plays to its last frame.
    if (m_nEndFrame <= std::max(contact, first))
        m_nEndFrame = std::max(clipFrames - 1, contact + 1);
}

// --- Contact ---------------------------------------------------------------------

void CPlayerState_GK_Save::CatchCommentary(int speed)
{
    IMatchHost* host = MatchHost();
    CPlayer* keeper = m_pPlayer;
    const int name = PlayerNameStreamEntry(keeper);
    // Read before the keeper takes the ball, so an opponent here is the attacker he takes it from.
    CPlayer* owner = keeper->GetShareBallOwner();
    const int b = m_pMotion->m_nBehavior;
    bool said = false;
    const int r = Math::PresentationRandom(100);
    if (owner && owner->m_pTeam != keeper->m_pTeam && r >= 61) {
        if (name >= 0) {
            PlayMatchConcat({kStreamSmothered, name + kNameReadingFalling});
            said = true;
        }
    } else if (In(b, {154, 165, 173})) {
        // In this chain the slow-catch sound is played only when neither the attacker line nor
        // this behaviour set applies.
        if (name >= 0) {
            PlayMatchConcat({kStreamShotMiss, name + kNameReadingFalling});
            said = true;
        }
    } else if (speed <= kSlowBall) {
        host->PlayMatchSFX(kSfxCatchSlow);
    }
    const int kind = m_pBall ? m_pBall->GetBallState() : 0;
    // The crowd and the remaining lines belong to shots; a caught cross or loose ball ends here.
    if (kind != FOOTBALL_STATE_SHOOT && kind != FOOTBALL_STATE_LOB_SHOOT)
        return;
    host->PlayMatchSFX(kSfxCrowdExcitementA + Math::PresentationRandom(1));
    if (speed <= kSlowBall || said)
        return;
    CPlayer* shooter = keeper->m_pShare ? keeper->m_pShare->m_pLastBallOwner : nullptr;
    const int other = shooter && shooter != keeper ? PlayerNameStreamEntry(shooter) : -1;
    const int r2 = Math::PresentationRandom(100);
    // One draw picks the line: 10 in a dive gives kStreamCatchBall, 25 kStreamKeeperSave, 35
    // kStreamGreatSave, and 50 the line with both names if both have a recording. Whatever is left
    // unsaid falls to the pair at the end.
    if ((InRange(b, 155, 160) || b == 176 || b == 177) && r2 <= 19) {
        host->PlayMatchStream(kStreamCatchBall);
        said = true;
    } else if (r2 < 30) {
        host->PlayMatchStream(kStreamKeeperSave);
        said = true;
    } else if (r2 < 40) {
        host->PlayMatchStream(kStreamGreatSave);
        said = true;
    } else if (r2 < 70 && name >= 0 && other >= 0) {
        PlayMatchConcat({name + kNameReadingRising, kStreamPrevent, other + kNameReadingFalling});
        said = true;
    }
    if (said)
        return;
    // The last resort needs name recordings too; when they are missing it stays silent.
    if (Math::PresentationRandom(1) == 0) {
        if (name >= 0)
            PlayMatchConcat({kStreamShotStop1, name + kNameReadingFalling});
    } else if (name >= 0 && other >= 0) {
        PlayMatchConcat({kStreamShotStop3 + Math::PresentationRandom(2), name + kNameReadingRising, other + kNameReadingFalling});
    }
}

void CPlayerState_GK_Save::CatchBall(int speed)
{
    CPlayer* keeper = m_pPlayer;
    // Has to come before GetBall and SetCapture, because it reads the old owner and the ball's
    // state as a shot.
    CatchCommentary(speed);
    keeper->GetBall(true);
    if (m_pBall)
        m_pBall->SetCapture(keeper);
    m_pMotion->m_vVelocity = M3DXVector3();
    // Only the low catch raises the keeper-catch condition. When the resulting condition is in
    // use, the camera mode is pushed and the found flag taken back, so it does not count a second
    // time.
    if (m_pMotion->m_nBehavior == kBehLowCatch) {
        CTeamManager* tm = keeper->m_pTeam ? keeper->m_pTeam->GetTeamManager() : nullptr;
        if (tm) {
            CPVManager* pv = tm->GetPVManager();
            pv->SetPVFoundCondition(PV_FOUND_KEEPER_CATCH, true);
            pv->FoundConditionToCond();
            if (pv->IsPVConditionUsed(PV_CONDITION_KEEPER_CATCH)) {
                if (keeper->m_pShare && keeper->m_pShare->m_pKXCamera)
                    keeper->m_pShare->m_pKXCamera->PushCameraMode(kCameraKeeperCatch);
                pv->SetPVFoundCondition(PV_FOUND_KEEPER_CATCH, false);
            }
        }
    }
}

void CPlayerState_GK_Save::ProcessOutOfHand(int speed)
{
    if (m_pBall) {
        M3DXVector3 p = m_vHandPoint;
        // Puts the ball at the hand but 100 units toward the pitch, away from his own goal, before
        // the rebound is worked out from that position.
        p.x -= 100 * OwnGoalSign(m_pPlayer);
        m_pBall->SetPosition(p);
    }
    ProcessReflectBall(speed, 0);
}

void CPlayerState_GK_Save::ProcessCollideBody(int speed)
{
    // ProcessReflectBall itself does nothing once m_bTouched is set, so the callers set the flag
    // after this call, not before.
    if (!m_bTouched)
        ProcessReflectBall(speed, 1);
    if (m_pBall && In(m_pMotion->m_nBehavior, {165, 167, 168, 173, 178, 179}))
        m_pBall->UpdateBallInfo();
}

void CPlayerState_GK_Save::ProcessReflectBall(int speed, int8_t bodyFlag)
{
    if (m_bTouched || !m_pBall)
        return;
    CPlayer* keeper = m_pPlayer;
    IMatchHost* host = MatchHost();
    // The keeper gives up both ownership and capture before the ball is sent off; otherwise it
    // would still be tied to him while it flies.
    keeper->GetBall(false);
    keeper->LoseBall();
    if (m_pBall->GetCapture() == keeper)
        m_pBall->ReleaseCapture();
    // Limits the strength to 1,000 to 4,200: a ball at 300 still bounces away with 1,000, and one
    // at 6,000 counts as 4,200.
    int s = std::min(std::max(speed, 1000), 0x1068);
    // Turn of the rebound in steps of a sixteenth circle: 3 off the body is 67.5 degrees, 5 off
    // the hands is 112.5.
    const int k = bodyFlag ? 3 : 5;
    const int b = m_pMotion->m_nBehavior;

    // Commentary and crowd.
    const int name = PlayerNameStreamEntry(keeper);
    const int r = Math::PresentationRandom(100);
    if (name >= 0 && r < 40) {
        if (Math::PresentationRandom(100) < 40)
            PlayMatchConcat({name + kNameReadingRising, kStreamKnock});
        else
            PlayMatchConcat({kStreamSteerAway, name + kNameReadingFalling});
    }
    if (s <= kSlowBall)
        host->PlayMatchSFX(kSfxCatchSlow);
    host->PlayMatchSFX(kSfxCrowdExcitementA + Math::PresentationRandom(1));
    if (!In(b, {167, 168, 173, 178, 179}) && r <= 19)
        host->PlayMatchStream(kStreamVerySharp);
    else if (s > kSlowBall)
        host->PlayMatchStream(r < 51 ? kStreamGreatSave : kStreamKeeperSave);
    // Plays only when his team leads by exactly one goal.
    if (keeper->m_pTeam && keeper->m_pOpTeam && keeper->m_pTeam->m_iGoals == keeper->m_pOpTeam->m_iGoals + 1)
        host->PlayMatchStream(kStreamNearlyTied);

    const M3DXVector3 bp = m_pBall->GetPosition();
    const int d = m_pMotion->m_nDir & 15;
    // Only a fumble from the hands comes here; off the body the catch type has no say. With s at
    // 1,000 and direction 4 the ball goes 2,000 units toward direction 12 with a power of 9,000.
    if (!bodyFlag && m_Param.m_nCatchType == GK_CATCH_FUMBLE) {
        // The ball spills out of his hands and drops behind him.
        s = std::min(s, TeamVar(keeper, kVarHandFaultMaxSpeed));
        const M3DXVector3 t = bp + CVectorHelper::Vec3FromDirAndLen(2 * s, (d + 8) & 15);
        m_pBall->SetBallOutTo(FOOTBALL_STATE_OVERHEAD, t.x, t.z, 0, 0, 3 * s + 6000, 0, -1, -1);
        return;
    }

    // Hands scatter the ball by up to two direction steps either way, the body not at all. This
    // draw changes play and comes from Math::Random, while the sounds use PresentationRandom.
    const int dev = bodyFlag ? 0 : Math::Random(-2, 2);
    // The two clamps of the side rows.
    auto clampLeft = [&](int dir) {
        // Directions 0 and 8 run along the goal line, so stopping there keeps a left rebound on
        // the side he faces: 2 - 5 = -3 becomes 0, and 10 - 5 = 5 becomes 8.
        if (dir < 0)
            dir = 0;
        if (d > 8 && dir < 8)
            dir = 8;
        return dir;
    };
    auto clampRight = [&](int dir) {
        // The same limits for turns to the right: 13 + 5 = 18 becomes 0, and 6 + 5 = 11 becomes 8.
        if (dir >= 16)
            dir = 0;
        if (dir > 8 && d < 8)
            dir = 8;
        return dir;
    };
    int dir = d, length = 0, power = 0;
    FOOTBALLSTATE kind = FOOTBALL_STATE_REFLECT;
    M3DXVector3 from = bp;
    // These two behaviours send the ball a fixed 10,800, however hard it came; most rows below
    // scale with s.
    if (b == 151 || b == 186) {
        dir = clampLeft(d - k + dev);
        length = 10800;
    } else if (b == 152 || b == 187) {
        dir = clampRight(d + k + dev);
        length = 10800;
    } else if (In(b, {155, 157, 180, 182, 184})) {
        dir = clampLeft(d - k + (b == 157 ? 0 : dev));
        length = 20 * s;
    } else if (In(b, {156, 158, 181, 183, 185})) {
        dir = clampRight(d + k + dev);
        length = 20 * s;
    } else if (b == 159 || b == 188) {
        dir = (d - k + dev) & 15;
        length = 20 * s;
    } else if (b == 160 || b == 189) {
        dir = clampRight(d + k + dev);
        length = 20 * s;
    } else if (b == 166) {
        // Sent up and over behind him: with s at 2,000 the target is 12,000 away and the power
        // 16,000. Behaviours 176 and 177 differ only in a power of 18,000.
        dir = d + 8 + dev;
        length = 6 * s;
        kind = FOOTBALL_STATE_OVERHEAD;
        power = 5 * s + 6000;
    } else if (b == 176 || b == 177) {
        dir = d + 8 + dev;
        length = 6 * s;
        kind = FOOTBALL_STATE_OVERHEAD;
        power = 6 * s + 6000;
    } else if (b == 173) {
        // The ball goes out in front, and the target is measured from his feet instead of from the
        // ball. It is first lowered to at most 3,500 and stopped, and he stops too.
        dir = d + dev;
        length = 8 * s;
        from = m_pMotion->m_vPos;
        M3DXVector3 held = bp;
        held.y = std::min(held.y, 3500);
        m_pBall->SetPosition(held);
        m_pBall->GetStatus().m_Velocity = M3DXVector3();
        m_vStep = M3DXVector3();
        m_pMotion->m_vVelocity = M3DXVector3();
    } else if (IsParryOrBlock(b)) {
        const int raw = (b == 167 || b == 178) ? d - 3 + dev : d + 3 + dev;
        const int wrapped = raw & 15;
        // The length is a velocity here, not a distance to a target. With s at 3,000, behaviour
        // 167 starts from 1,000 and 178 from 300; a force setting of 80 percent makes them 800 and
        // 240.
        const int base = (b == 167 || b == 168) ? s / 3 : s / 10;
        const int len = base * TeamVar(keeper, kVarWardReflectForce) / 100;
        M3DXVector3 pos = bp;
        if (b == 178 || b == 179)
            pos.y = 0;
        // True when the rebound turns across the goal-line direction, so the ball may head to the
        // goal side. It is then set in front of the line before it is released. Example: facing 14
        // plus 3 gives 17, which wraps to 1.
        const bool crosses = (d < 8 && wrapped > 8) || (d > 8 && wrapped < 8);
        if (raw < 0 || raw > 15 || crosses || wrapped == 0 || wrapped == 8)
            pos.x = std::min(std::max(pos.x, -(int)kParryClampX), (int)kParryClampX);
        m_vStep = M3DXVector3();
        m_pMotion->m_vVelocity = M3DXVector3();
        m_pBall->SetPosition(pos);
        M3DXVector3 velocity = CVectorHelper::Vec3FromDirAndLen(len, wrapped);
        // The ball is launched by velocity, so this branch must return before the common
        // SetBallOutTo, which would replace it with a flight to a target.
        m_pBall->SetBallOutTo_Reflect_Hit(&pos, &velocity);
        return;
    } else {
        dir = d + 8 + dev;
        length = 6 * s;
    }
    // The mask brings sums such as 12 + 8 + 2 = 22 back to direction 6. A plain reflection is sent
    // without power; only the overhead kinds use it.
    const M3DXVector3 t = from + CVectorHelper::Vec3FromDirAndLen(length, dir & 15);
    m_pBall->SetBallOutTo(kind, t.x, t.z, 0, 0, kind == FOOTBALL_STATE_REFLECT ? 0 : power, 0, -1, -1);
}

// Tests the ball against the body and, on a hit, resolves the contact and books the save. Parries
// and blocks call it on each update; other saves call it only while the ball is untouched and has
// no owner.
bool CPlayerState_GK_Save::CheckReflectBall()
{
    if (m_bTouched || !m_pBall)
        return false;
    const int b = m_pMotion->m_nBehavior;
    const int contact = GKContactFrame(m_Param.m_KeyFrame);
    if (b == kBehGetUp || b == kBehGetUpWithBall)
        return false;
    // The low catch leaves the ball to the hands up to and including the contact frame.
    if (b == kBehLowCatch && m_nFrame <= contact)
        return false;
    const int speed = BallSpeed();
    const M3DXVector3 pos = m_pMotion->m_vPos;
    const int facing = m_pMotion->m_nAngle;
    int top = kBodyHeight;
    if (b == 165 || b == 173)
        top = kBodyHeightTall;
    else if (b == 167 || b == 168)
        top = kBodyHeightLow;
    // The body line starts as an upright from the feet to the height chosen above; the cases below
    // bend or replace it for the pose.
    M3DXVector3 f = pos, t = pos;
    t.y += top;
    if (b == 173) {
        const M3DXVector3 back = CVectorHelper::Vec3FromDegreeAndLen(500, facing);
        f = f - back;
        t = t - back;
    }
    bool hit = false;
    if (!IsDivingSave(b)) {
        // Here the lower end moves 500 forward, so the line leans, and a ball slower than
        // kReflectMinSpeed is not blocked.
        if (In(b, {151, 152, 186, 187})) {
            if (speed < kReflectMinSpeed)
                return false;
            f = f + CVectorHelper::Vec3FromDegreeAndLen(500, facing);
        }
        // From the arrival frame on he is stretched out, so the line runs from his feet to his
        // hands.
        if (In(b, {166, 176, 177}) && m_nFrame >= m_Param.m_nFrames) {
            f = pos;
            t = m_vHandPoint;
        }
        t.y = std::max(t.y, 0);
        hit = CheckCanBodyCollideBall(&f, &t);
    } else {
        if (speed < kReflectMinSpeed)
            return false;
        // Before he has arrived he is still taken as upright.
        if (m_nFrame < m_Param.m_nFrames && m_nFrame < contact) {
            hit = CheckCanBodyCollideBall(&f, &t);
        } else if (m_nFrame >= contact) {
            // From the contact frame on the line runs from feet to hands, and a hit moves the ball
            // to the hand point so that the rebound starts there.
            M3DXVector3 h = m_vHandPoint;
            h.y = std::max(h.y, 0);
            hit = CheckCanBodyCollideBall(&pos, &h);
            if (hit)
                m_pBall->SetPosition(m_vHandPoint);
        } else {
            // Between arrival and contact the stretched body is tested in pieces. Along a body of
            // 1,200, m lies at 400 and q at 900; q to the hand and q to m are tested each time,
            // the pieces from the feet only in the first two frames of the clip.
            const M3DXVector3 a = pos;
            M3DXVector3 h = m_vHandPoint;
            h.y = std::max(h.y - 256, a.y);
            const M3DXVector3 m = a + (h - a) / 3;
            const M3DXVector3 q = h - (h - a) / 4;
            const bool early = m_nFrame <= GKFirstFrame(m_Param.m_KeyFrame) + 1;
            hit = (early && CheckCanBodyCollideBall(&a, &m)) || CheckCanBodyCollideBall(&q, &h) ||
                  (early && CheckCanBodyCollideBall(&a, &h)) || CheckCanBodyCollideBall(&q, &m);
            const M3DXVector3 bp = m_pBall->GetPosition();
            // A second look for a near ball that missed all pieces. The second product is zero or
            // less only when the ball lies in the sphere that has r and q as the ends of its
            // diameter; the first also wants its next position to lie back across from its offset
            // to r.
            if (!hit && CVectorHelper::Distance(bp.x - pos.x, bp.z - pos.z) <= kNearBall) {
                const M3DXVector3 r = early ? a : m;
                M3DXVector3 ahead;
                m_pBall->GetFutureFramePos(1, &ahead);
                hit = Dot3(bp - r, ahead - a) <= 0 && Dot3(bp - r, bp - q) <= 0;
            }
        }
    }
    if (!hit)
        return false;
    // Asked before the contact is resolved, because catching or deflecting changes the ball's
    // state; BookSave gets the answer afterwards.
    const bool shot = CShotStatistics::IsOpenShotOnTarget(*m_pPlayer);
    // Behaviour 165 holds a ball that hits the body, without asking IsOutOfHandNeeded.
    if (b == 165) {
        if (speed <= kSlowBall)
            MatchHost()->PlayMatchSFX(kSfxCatchSlow);
        m_pPlayer->GetBall(true);
        m_pBall->SetCapture(m_pPlayer);
    } else {
        ProcessCollideBody(speed);
    }
    m_bTouched = 1;
    CShotStatistics::BookSave(*m_pPlayer, shot);
    return true;
}

// Runs the keeper into the attacker chosen in Start, once per save. The attacker loses the ball
// and is knocked by a foul command, and the keeper takes or spills the ball if his hand is near
// it.
void CPlayerState_GK_Save::CheckCollideWithBallOwner()
{
    CPlayer* keeper = m_pPlayer;
    CPlayer* target = m_pTarget;
    // Only an opponent is run into; a team-mate on the ball is left alone.
    if (m_bOwnerCollision || !target || target == keeper || target->m_pTeam == keeper->m_pTeam ||
        keeper->GetShareBallOwner() == keeper)
        return;
    const int b = m_pMotion->m_nBehavior;
    const M3DXVector3 tp = target->m_Move.m_vPos;
    bool hit;
    if (IsDivingSave(b) || b == 178 || b == 179) {
        const M3DXVector3 feet = m_pMotion->m_vPos;
        // A stretched keeper hits with feet or hands. The feet reach 2,399; the hands reach 3,599
        // in a dive but only 1,200 in behaviours 178 and 179.
        const int handReach = (b == 178 || b == 179) ? 1200 : 3599;
        hit = CVectorHelper::Distance(tp.x - feet.x, tp.z - feet.z) <= 2399 ||
              CVectorHelper::Distance(tp.x - m_vHandPoint.x, tp.z - m_vHandPoint.z) <= handReach;
    } else {
        hit = keeper->CheckCanCollidePoint(tp, kOwnerRadius, 0, 0, 0, kBodyHeight);
    }
    if (!hit)
        return;
    m_bOwnerCollision = 1;
    // Taking the ball off an attacker's feet is no save of a shot.
    const bool targetHadBall = target->GetShareBallOwner() == target;
    if (targetHadBall)
        target->LoseBall();
    // An attacker already in a foul reaction keeps it, unless that reaction is kFoulStagger, which
    // may be replaced.
    const bool fouled = target->m_Move.m_nCommand == PLAYER_COMMAND_FOUL &&
                        target->m_CmdFoul.m_FoulParam.m_nReaction != kFoulStagger;
    if (!fouled) {
        _CmdParam_Foul rec;
        rec.m_bSlide = In(b, {151, 152, 159, 160, 178, 179, 180, 181, 186, 187, 188, 189}) ? 1 : 0;
        rec.m_pOther = keeper;
        rec.m_bReactionGiven = 0;
        // Tells the reaction whether the keeper had touched the ball before he ran into the man.
        rec.m_bFlag = m_bTouched;
        rec.m_nDir = (int16_t)CVectorHelper::DirFromCoordinate(m_pMotion->m_vPos.x - tp.x, m_pMotion->m_vPos.z - tp.z);
        target->SetCommand(PLAYER_COMMAND_FOUL, &rec);
    }
    // The ball may be within reach at the collision, earlier than the contact frame. Taking it
    // here sets m_bTouched, so Update does not resolve a second contact.
    if (!m_bTouched && CanTouchBall()) {
        const int speed = BallSpeed();
        const bool shot = !targetHadBall && CShotStatistics::IsOpenShotOnTarget(*keeper);
        if (IsOutOfHandNeeded(speed) == 0)
            CatchBall(speed);
        else
            ProcessOutOfHand(speed);
        m_bTouched = 1;
        CShotStatistics::BookSave(*keeper, shot);
    }
}

// --- Update ----------------------------------------------------------------------

void CPlayerState_GK_Save::StartChainedSave(const _PlayerGetBallParam& found)
{
    _State_Param_GK_Save rec;
    rec.m_vContact = found.m_vContactOffset;
    rec.m_vContact.y = 0;
    rec.m_KeyFrame = found.m_KeyFrame;
    // Zero makes Start use the contact frame of the new record as the arrival frame.
    rec.m_nFrames = 0;
    rec.m_bOneOnOne = 0;
    rec.m_nCatchType = m_Param.m_nCatchType;
    m_pPlayer->SetState(PLAYER_STATE_GK_SAVE, &rec);
    // Start sets this flag to 1, so it is cleared after SetState and not before.
    m_bChain = 0;
}

void CPlayerState_GK_Save::Update()
{
    if (!m_pPlayer || !m_pMotion)
        return;
    CPlayer* p = m_pPlayer;
    CFootBall* ball = m_pBall;
    const int b = m_pMotion->m_nBehavior;
    const _PlayerKeyFrameInfo& key = m_Param.m_KeyFrame;
    const int contact = GKContactFrame(key);
    const bool gettingUp = b == kBehGetUp || b == kBehGetUpWithBall;
    CPlayer* owner = p->GetShareBallOwner();
    // Taken before the collision check, which can move or capture the ball and so change what
    // BallSpeed answers.
    const int speed = BallSpeed();
    const int frameMs = p->GetTickTimeOffset(true);

    // EndOfClip takes the first carry step and this continues it. Once a step comes out zero the
    // carry is over for good, even if the pose later moves the hand away from the ball.
    if (b == kBehGetUpWithBall && (m_vStep.x != 0 || m_vStep.z != 0)) {
        m_vStep = GetUpCarryStep(p, ball, frameMs);
        m_pMotion->m_vPos = m_pMotion->m_vPos + m_vStep;
    }

    if (IsParryOrBlock(b)) {
        CalculateHandPosition();
        CheckReflectBall();
        CheckCollideWithBallOwner();
        const bool pathEnded = !ball || !ball->IsBallMoving();
        // He stops at whichever comes first: the record's end frame if it has one, the arrival
        // frame, a touch, or the end of the ball's flight.
        if ((GKEndFrame(key) > 0 && m_nFrame >= GKEndFrame(key)) || m_nFrame >= m_Param.m_nFrames || m_bTouched ||
            pathEnded) {
            m_pMotion->m_vVelocity = M3DXVector3();
            m_pMotion->m_nSpeed = 0;
        }
    } else {
        if (b != kBehGetUp)
            CalculateHandPosition();
        CheckCollideWithBallOwner();
    }

    if (!gettingUp && ball) {
        // Contact at the contact frame.
        owner = p->GetShareBallOwner();
        // The owner is read again because the collision above may have changed it. A team-mate on
        // the ball keeps it.
        const bool mateOwns = owner && owner != p && owner->m_pTeam == p->m_pTeam;
        // The contact is due at contact * 50 ms, for frame 8 at 400 ms, with two update lengths
        // passed as the window. m_bTouched keeps it from being resolved again in the next update.
        if (!m_bTouched && p->IsCanEnterKeyFrame(m_nElapsedMs, contact * kFrameMs, 2 * frameMs) && CanTouchBall() &&
            !mateOwns) {
            const bool shot = CShotStatistics::IsOpenShotOnTarget(*p);
            if (IsOutOfHandNeeded(speed) == 0) {
                CatchBall(speed);
            } else {
                ProcessOutOfHand(speed);
                CTeamManager* tm = p->m_pTeam ? p->m_pTeam->GetTeamManager() : nullptr;
                if (tm)
                    tm->GetPVManager()->SetPVFoundCondition(PV_FOUND_KEEPER_PARRY, true);
            }
            m_bTouched = 1;
            CShotStatistics::BookSave(*p, shot);
        }
        owner = p->GetShareBallOwner();
        // Parries and blocks have already been tested above in this update. For the others the
        // body is tried only when the hands got nothing.
        if (!owner && !m_bTouched && b != kBehLowCatch && !IsParryOrBlock(b))
            CheckReflectBall();

        // Movement toward the contact point.
        const int s = m_nMoveStartFrame;
        if (!m_Param.m_bOneOnOne) {
            // Starts the delayed movement in the update that crosses frame s, or while the clip
            // still stands on its first key frame.
            if (s > 0 && m_nFrame >= s && (m_nPrevFrame < s || m_nFrame == GKFirstFrame(key))) {
                // Height 3,000 with arrival at 8 and s at 4 gives 750 a frame; height 4,000 would
                // give 1,000 and is held to 800. A negative height gives no rise.
                m_nRisePerFrame =
                    std::min(std::max(m_Param.m_vContact.y / std::max(1, m_Param.m_nFrames - s), 0), (int)kMaxRise);
                m_pMotion->m_vVelocity = m_vStep;
                m_pMotion->m_nSpeed = m_vStep.Length();
            } else if (m_nFrame < contact && In(b, {165, 166, 167, 168, 173, 178, 179})) {
                const M3DXVector3 toBall = ball->GetPosition() - m_pMotion->m_vPos;
                const M3DXVector3 facing = CVectorHelper::Vec3FromDegreeAndLen(4096, m_pMotion->m_nAngle);
                // He stops running forward once the ball is level with him or behind, or when the
                // arrival frame comes.
                if (Dot2(toBall, facing) <= 0 || m_nFrame == m_Param.m_nFrames) {
                    m_pMotion->m_vVelocity = M3DXVector3();
                    m_pMotion->m_nSpeed = 0;
                }
            }
            if (m_nFrame >= contact && m_nPrevFrame < contact) {
                // From contact on he sinks evenly until the second key frame: height 1,200 with
                // contact 8 and second key frame 12 gives -300 a frame.
                const int fall = -m_Param.m_vContact.y / std::max(1, GKSecondKeyFrame(key) - contact);
                m_nRisePerFrame = std::min(fall, 0);
                m_pMotion->m_vVelocity.y = 0;
                if (IsDivingSave(b)) {
                    // A dive slides on to the side he dives to, a quarter turn (16,384 of 65,536)
                    // from his facing.
                    const int side = IsLeftVariant(b) ? -16384 : 16384;
                    const M3DXVector3 dir = CVectorHelper::Vec3FromDegreeAndLen(4096, m_pMotion->m_nAngle + side);
                    // The slide keeps a percentage of the step: 800 at a setting of 50 gives 400.
                    // When the step led away from the diving side, the low running speed is used
                    // instead.
                    int slide = m_vStep.Length() * VarsManager::getVar(kVarSaveInertia) / 100;
                    if (Dot2(m_vStep, dir) < 0)
                        slide = m_pMotion->m_nSpeedRunLow;
                    m_pMotion->m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen(slide, m_pMotion->m_nAngle + side);
                    m_pMotion->m_nSpeed = slide;
                } else {
                    m_pMotion->m_vVelocity = M3DXVector3();
                    m_pMotion->m_nSpeed = 0;
                }
            }
        } else if (m_nElapsedMs >= (contact - 1) * kFrameMs) {
            m_pMotion->m_vVelocity = M3DXVector3();
            m_pMotion->m_nSpeed = 0;
        }

        // Height.
        if (m_nFrame >= s && m_nRisePerFrame != 0) {
            // The rise is per 50 ms, so it is scaled to the update: -300 becomes -96 in 16 ms.
            // Reaching the ground also clears the rise, which ends the fall.
            int y = m_pMotion->m_vPos.y + m_nRisePerFrame * frameMs / kFrameMs;
            y = std::min(y, GKHeightMax(key));
            if (y < 0) {
                y = 0;
                m_nRisePerFrame = 0;
            }
            m_pMotion->m_vPos.y = y;
        }

        // A block or a low save that leaves the ball loose in the area may
        // be followed at once by another save.
        CDevice* device = p->m_pTeam ? p->m_pTeam->GetDevice() : nullptr;
        const bool training = device && device->GetAIType() == AI_TYPE_TRAINING;
        owner = p->GetShareBallOwner();
        // Behaviour 173 can be followed up only if he did not keep the ball.
        const bool chainKind = b == 178 || b == 179 || (b == 173 && owner != p);
        // The follow-up waits until frame 10 for behaviour 173 and frame 14 for the two blocks,
        // and is dropped when an opponent has the ball. Training does without it.
        if (!training && chainKind && BallInOwnArea() && (!owner || owner->m_pTeam == p->m_pTeam) &&
            m_nFrame > (b == 173 ? 9 : 13)) {
            // True from |x| 134,912 on, which is beyond kKeeperClampX; he is then moved 800 the
            // way he faces before the new save is chosen.
            if ((b == 178 || b == 179) && (std::abs(m_pMotion->m_vPos.x) >> 8) > 526)
                m_pMotion->m_vPos = m_pMotion->m_vPos + CVectorHelper::Vec3FromDegreeAndLen(800, m_pMotion->m_nAngle);
            _PlayerGetBallParam found;
            if (p->GetGKSaveBallAction(0, &found, 0, m_Param.m_nCatchType) &&
                !InRange(found.m_KeyFrame.m_nBehavior, 180, 185)) {
                M3DXVector3 ahead;
                ball->GetFutureFramePos(kChainLookAhead, &ahead);
                if (std::abs(ahead.x) >= kChainAreaX && std::abs(ahead.z) <= kChainAreaZ) {
                    // The update must end here: the remaining lines would advance the frame
                    // counters with values that belong to the save just left.
                    StartChainedSave(found);
                    return;
                }
            }
        }
    }

    // Clip time.
    m_nPrevFrame = m_nFrame;
    m_nElapsedMs += frameMs;
    // Dividing the running total keeps the remainder between updates: steps of 33 ms give frames
    // 0, 1, 1, 2. The frame can stand still or skip, which is why the tests above compare it with
    // m_nPrevFrame.
    m_nFrame = m_nElapsedMs / kFrameMs;
    // Turns by the number of whole frames passed, so the total turn does not depend on the update
    // rate.
    if (b == kBehGetUp && m_nTurnPerFrame != 0 && m_nFrame > m_nPrevFrame)
        p->SetRotation((m_pMotion->m_nAngle + m_nTurnPerFrame * (m_nFrame - m_nPrevFrame)) & 0xFFFF);

    // Getting up with the ball ends once his hand is at the ball.
    const bool carried = b == kBehGetUpWithBall && (m_vStep.x != 0 || m_vStep.z != 0);
    if (m_nFrame >= m_nEndFrame && !carried)
        EndOfClip();
}

// Called when the clip has run out, and twice for a save that ends lying down: first to start
// getting up, which reuses this state with a new clip, then to finish once that clip is over.
void CPlayerState_GK_Save::EndOfClip()
{
    CPlayer* p = m_pPlayer;
    const int b = m_pMotion->m_nBehavior;
    m_pMotion->m_vVelocity = M3DXVector3();
    m_pMotion->m_nSpeed = 0;
    m_pMotion->m_vPos.y = 0;
    m_nRisePerFrame = 0;

    const bool lies =
        m_Param.m_KeyFrame.m_nBehavior != 0 && (In(b, {151, 152, 154, 176, 177, 186, 187}) || IsDivingSave(b));
    if (!lies) {
        Finish();
        return;
    }
    // The facing is changed before the next behaviour starts: half a turn for 176 and 177, a
    // quarter to the dive side for the dives.
    int turn = 0;
    if (b == 176 || b == 177)
        turn = 32768;
    else if (IsLeftVariant(b))
        turn = -16384;
    else if (IsRightVariant(b))
        turn = 16384;
    if (turn != 0)
        p->SetRotation((m_pMotion->m_nAngle + turn) & 0xFFFF);

    const bool holds = (m_pBall && m_pBall->GetCapture() == p) || p->GetShareBallOwner() == p;
    if (holds) {
        p->SetBehavior(kBehGetUpWithBall, 1);
        // From here the record describes the getting up, so key frames read in later updates are
        // those of the new clip and no longer of the save.
        GetPlayerKeyFrameInfo(kBehGetUpWithBall, &m_Param.m_KeyFrame);
        m_Param.m_nFrames = 0;
        m_Param.m_vContact = M3DXVector3();
        // His hand goes to the ball over the first frames of getting up:
        // m_vStep holds each update's carry, and the ball rests while it is
        // not zero.
        m_vStep = GetUpCarryStep(p, m_pBall, p->GetTickTimeOffset(true));
        m_pMotion->m_vPos = m_pMotion->m_vPos + m_vStep;
    } else {
        // With the ball loose in the area another save is tried before he gets up. Here 184 and
        // 185 are allowed as the follow-up, which the check in Update refuses.
        if (m_pBall && BallInOwnArea() && !In(b, {176, 177}) && !InRange(b, 180, 185)) {
            _PlayerGetBallParam found;
            if (p->GetGKSaveBallAction(0, &found, 0, m_Param.m_nCatchType) &&
                !InRange(found.m_KeyFrame.m_nBehavior, 180, 183)) {
                StartChainedSave(found);
                return;
            }
        }
        p->SetBehavior(kBehGetUp, 1);
        GetPlayerKeyFrameInfo(kBehGetUp, &m_Param.m_KeyFrame);
        // Without the ball he drifts forward at half his low running speed while he gets up.
        const int half = m_pMotion->m_nSpeedRunLow / 2;
        m_pMotion->m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen(half, m_pMotion->m_nAngle);
        m_pMotion->m_nSpeed = half;
        m_bChain = 1;
    }
    // The new clip starts at 0; without this reset m_nFrame would still be past the end and the
    // getting up would finish at once.
    m_nElapsedMs = 0;
    m_nFrame = 0;
    m_nPrevFrame = 0;
    m_nEndFrame = ClipFrames(p, m_pAction ? m_pAction->m_nAction : m_Param.m_KeyFrame.m_nAction) - 1;
    if (m_pMotion->m_nBehavior == kBehGetUp) {
        int toBall = m_pMotion->m_nAngle;
        if (m_pBall) {
            const M3DXVector3 d = m_pBall->GetPosition() - m_pMotion->m_vPos;
            toBall = CVectorHelper::DegreeFromCoordinate(d.x, d.z);
        }
        // Spreads the turn toward the ball over the clip: 16,384 over 20 frames is 819 a frame,
        // and the remainder of 4 is dropped. Without a ball he is given his own angle as the goal.
        m_nTurnPerFrame = CVectorHelper::DegreeDiff(m_pMotion->m_nAngle, toBall) / std::max(1, m_nEndFrame);
    }
}

void CPlayerState_GK_Save::Finish()
{
    CPlayer* p = m_pPlayer;
    const int b = m_pMotion->m_nBehavior;
    // The keeper never ends a save behind his goal line: he is set back in
    // front of it, but by at most kGetUpCarry in this frame (setting him on
    // the line at once moved him more than half a metre in one frame); the
    // state he goes on in takes him the rest of the way to a place in front
    // of the line. The move is this frame's step.
    const int x = m_pMotion->m_vPos.x;
    const int front = std::min(std::max(x, -(int)kKeeperClampX), (int)kKeeperClampX);
    // At x 135,800 the line is 1,432 away, so he moves 1,024 to 134,776 and 408 remain. In front
    // of the line the step is 0.
    const int back = std::min(std::max(front - x, -(int)kGetUpCarry), (int)kGetUpCarry);
    m_pMotion->m_vPos.x = x + back;
    p->m_nStateStep += std::abs(back);
    SetComplete(true);
    if (b == kBehGetUp) {
        // The turn while getting up changed only the angle, so the sixteen-step direction is
        // brought into line before the next command reads it.
        m_pMotion->m_nDir = (uint16_t)CVectorHelper::DirFromDegree(m_pMotion->m_nAngle);
        // Rushing out comes first and returns, because the hand-over below would replace the
        // command just given.
        if (p->IsGKNeedRushOut()) {
            p->SetCommand(PLAYER_COMMAND_GK_RUSHOUT, nullptr);
            return;
        }
        m_pMotion->m_vDest = p->GetGKNeedPosition();
    }
    // Capture or ownership alone is enough to count as holding the ball, the same test EndOfClip
    // uses to choose how he gets up.
    const bool holds = (m_pBall && m_pBall->GetCapture() == p) || p->GetShareBallOwner() == p;
    if (holds)
        p->SetState(PLAYER_STATE_GK_RUNWITHBALL, nullptr);
    else
        p->SwitchToDefaultCommand();  // back to guarding, toward his destination
}
