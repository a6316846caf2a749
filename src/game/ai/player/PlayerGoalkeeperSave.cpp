// The goalkeeper's save choice: which save behaviour meets the ball, whether
// one behaviour's hands meet the ball's path, and where his hands are in a
// save behaviour at a given frame. All three are queries: the keeper's pose
// is put back as it was after each of them.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/player/GKBonePoser.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/states/PlayerState_GK_Save.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    kGKBehaviorFirst = 150,
    kGKBehaviorLast = 189,
    kNoSaveDistance = 38400,     // beyond this the keeper finds no save
    kComingAtHimLateral = 2000,  // the ball's path passes closer than this
    kFarWideIndex = 21,
    kFarWideZ = 10240,
    kHandLimitX = 0x21000,       // hands beyond this x meet nothing
    kLowCatchMaxHeight = 1000,
    kVarCatchRange = 426,
    kTimePerFrame = 512,         // animation time per clip frame
    kLateKickFrame = 16,
    kModelToMatch = 16,
};

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool InList(int v, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), v) != list.end(); }

// The scale the body mesh is drawn at for a player of the given height
// (cm): the mesh is modelled 1.41 m tall. A player of unknown height is taken
// at the designed 1.86 m.
float ScaleFromHeight(int height)
{
    if (height <= 0)
        height = 186;
    return (float)height / 141.0f;
}

// The side a save behaviour reaches to: -1 left, +1 right, 0 neither.
int SaveSide(int b)
{
    if (InList(b, {151, 155, 157, 159, 167, 169, 171, 178, 180, 182, 184, 186, 188}))
        return -1;
    if (InList(b, {152, 156, 158, 160, 168, 170, 172, 179, 181, 183, 185, 187, 189}))
        return 1;
    return 0;
}

// Without a posed model the hands are placed from a small table: where the
// save clips put them at the behaviour's contact frame, reached linearly from
// the ready pose. The rows are the clips' designed hand points in
// centimetres for a keeper of the designed height (186 cm): sideways reach
// (to the side the unmirrored clip dives to), height, and how far in front
// of him. The match-side model axes are +x to the keeper's right and -z
// forward (what the hand rotation into the world expects).
struct HandReach {
    int behavior;
    int side, up, ahead;
};
const HandReach kHandReach[] = {
    {151, 60, 30, 100},  {152, 60, 30, 100},  {186, 60, 30, 100},  {187, 60, 30, 100},
    {154, 0, 20, 50},    {155, 190, 185, 15}, {156, 190, 185, 15}, {157, 200, 30, 15},
    {158, 200, 30, 15},  {159, 155, 80, 15},  {160, 155, 80, 15},  {165, 0, 140, 40},
    {166, 0, 255, 15},   {167, 95, 110, 30},  {168, 95, 110, 30},  {173, 0, 95, 40},
    {176, 0, 250, -35},  {177, 0, 250, -35},  {178, 75, 30, 35},   {179, 75, 30, 35},
    {180, 205, 95, 15},  {181, 205, 95, 15},  {182, 220, 30, 15},  {183, 220, 30, 15},
    {184, 215, 205, 15}, {185, 215, 205, 15}, {188, 155, 80, 15},  {189, 155, 80, 15},
};
const int kReadySide = 20, kReadyUp = 100, kReadyAhead = 25;  // hands in front of the hips, crouched
const int kDesignedHeight = 186;                               // cm
const float kCmToModel = 1.6f;  // model units per designed centimetre (16 match units a model unit, 2,560 a metre)

// The size of a keeper of the given height against the designed one.
float TableScaleFromHeight(int height)
{
    if (height <= 0)
        return 1.0f;
    return std::min(std::max((float)height / (float)kDesignedHeight, 0.85f), 1.15f);
}

// The real bone source: the skinned player body posed in the keeper's
// current clip (CPlayer::PoseBody); without a body, the table above.
class CGKSkinBonePoser : public IGKBonePoser {
public:
    M3DXVector3 BonePoint(CPlayer& keeper, BONE_PATCH_FRAME bone, int time, float scale) override
    {
        CM3DXSkinMesh* mesh = keeper.PoseBody();
        if (mesh && keeper.m_Action.m_pAnimSet) {
            // The rig faces +z with +x to the keeper's left; turned round
            // onto the match-side model axes (+x right, -z forward).
            const M3DXVector3 p = keeper.PosedBonePoint(mesh, bone, time, scale);
            return M3DXVector3(-p.x, p.y, -p.z);
        }
        return TablePoint(keeper, bone, time);
    }

private:
    static M3DXVector3 TablePoint(CPlayer& keeper, BONE_PATCH_FRAME bone, int time)
    {
        const int b = keeper.GetBehavior();
        const HandReach* reach = nullptr;
        for (const HandReach& r : kHandReach)
            if (r.behavior == b)
                reach = &r;
        _PlayerKeyFrameInfo key;
        GetPlayerKeyFrameInfo(b, &key);
        const int contact = std::max(1, (key.m_nKeyFrame * 3) >> 1);
        const int frame = time / (2 * kTimePerFrame);
        const int num = std::min(std::max(frame, 0), contact);
        // The table is written for the unmirrored clip; a mirrored one is
        // turned round by the caller.
        int side = SaveSide(b);
        if (keeper.IsModelFlipByBehavior(b))
            side = -side;
        if (side == 0)
            side = 1;
        const int hx = reach ? reach->side : kReadySide, hy = reach ? reach->up : kReadyUp;
        const int hz = reach ? reach->ahead : kReadyAhead;
        const float x = (float)(kReadySide + (hx - kReadySide) * num / contact) * (float)side;
        const float y = (float)(kReadyUp + (hy - kReadyUp) * num / contact);
        const float z = -(float)(kReadyAhead + (hz - kReadyAhead) * num / contact);
        // The two hands a hand's width apart: centred on the point, or for
        // the one-handed saves (the losing dives) the leading one on it.
        const float spread = 7.5f;
        const bool oneHand = b >= 180 && b <= 185;
        const float lead = x + (oneHand ? 0.0f : spread * (float)side);
        const float trail = lead - 2.0f * spread * (float)side;
        float px = 0.0f, py = 5.0f, pz = 0.0f;
        switch (bone) {
        case BONE_PATCH_L_FINGER:
            px = side > 0 ? trail : lead, py = y, pz = z;
            break;
        case BONE_PATCH_R_FINGER:
            px = side > 0 ? lead : trail, py = y, pz = z;
            break;
        case BONE_PATCH_R_TOE:
            px = 10.0f, py = 5.0f, pz = -40.0f;
            break;
        default:
            break;
        }
        const int height = keeper.m_pDataBase ? keeper.m_pDataBase->data[_PlayerDataBase::kHeight] : 0;
        const float k = kCmToModel * TableScaleFromHeight(height);
        return M3DXVector3((int32_t)std::lround(px * k), (int32_t)std::lround(py * k), (int32_t)std::lround(pz * k));
    }
};

CGKSkinBonePoser g_SkinBonePoser;

// x moved `by` further from 0.
int AwayFromZero(int x, int by) { return x < 0 ? x - by : x + by; }

}  // namespace

M3DXVector3 RotateGKHandToWorld(const M3DXVector3& v, int facing)
{
    const float rad = (float)(0xFFFF - (facing & 0xFFFF)) / 10430.3783491f;
    const float c = std::cos(rad), s = std::sin(rad);
    return M3DXVector3((int32_t)((float)v.x * c + (float)v.z * s), v.y, (int32_t)((float)-v.x * s + (float)v.z * c));
}

int CPlayer::GetGKHandPosByBehavior(M3DXVector3* out, int b, int frame, int8_t rawFrames)
{
    M3DXVector3 result;
    if (!InRange(b, kGKBehaviorFirst, kGKBehaviorLast)) {
        if (out)
            *out = result;
        return 0;
    }
    if (!rawFrames)
        frame = (frame * 3) >> 1;
    if (frame < 0)
        frame = 0;

    // The pose is borrowed for the query and given back afterwards.
    const _PlayerAction savedAction = m_Action;
    const int savedBehavior = m_Move.m_nBehavior;
    const int savedPrevBehavior = m_Move.m_nPrevBehavior;
    const M3DXVector3 savedPos = m_Move.m_vPos;
    const bool changed = b != savedBehavior;
    if (changed)
        SetBehavior(b, 0);

    const bool lateKick = b == 153 && frame > kLateKickFrame;
    const int poseFrame = lateKick ? kLateKickFrame : frame;
    int T = poseFrame * kTimePerFrame;
    if (InList(b, {155, 156, 164, 166, 169, 170, 171, 172, 175, 184, 185}))
        T += 512;
    else if (InList(b, {151, 152, 186, 187}))
        T += 1024;
    const int length = m_Action.m_nActionLength;
    // A clip of unknown length (none loaded) is not limited.
    if (length > 0 && T >= length)
        T = InList(b, {161, 162, 163, 174}) ? T % length : length;

    IGKBonePoser* poser = m_pGKBonePoser ? m_pGKBonePoser : &g_SkinBonePoser;
    const int height = m_pDataBase ? m_pDataBase->data[_PlayerDataBase::kHeight] : 0;
    const float scale = ScaleFromHeight(height);
    M3DXVector3 h1 = poser->BonePoint(*this, BONE_PATCH_L_FINGER, 2 * T, scale);
    M3DXVector3 h2 = poser->BonePoint(*this, BONE_PATCH_R_FINGER, 2 * T, scale);
    if (IsModelFlipByBehavior(b)) {
        std::swap(h1, h2);
        h1.x = -h1.x;
        h2.x = -h2.x;
    }
    result = M3DXVector3((h1.x + h2.x) / 2, (h1.y + h2.y) / 2, (h1.z + h2.z) / 2);
    switch (b) {
    case 184:
        result = M3DXVector3(AwayFromZero(h1.x, 15), h1.y, h1.z - 15);
        break;
    case 185:
        result = M3DXVector3(AwayFromZero(h2.x, 15), h2.y, h2.z - 15);
        break;
    case 170:
        if (poseFrame > 9)
            result = M3DXVector3(h2.x, h2.y + 15, h2.z);
        break;
    case 169:
        if (poseFrame > 9)
            result = M3DXVector3(h1.x, h1.y + 15, h1.z);
        break;
    case 172:
    case 181:
    case 183:
        result = h2;
        break;
    case 171:
    case 180:
    case 182:
        result = h1;
        break;
    case 176:
        result = M3DXVector3(-2, h1.y + 10, 20);
        break;
    case 177:
        result = M3DXVector3(-2, h2.y + 10, 20);
        break;
    case 175:
        if (poseFrame < 21)
            result = M3DXVector3(h2.x, h2.y + 16, h2.z);
        break;
    default:
        break;
    }

    if (lateKick) {
        // The hands carry the ball down to the right foot for the kick.
        _PlayerKeyFrameInfo key;
        GetPlayerKeyFrameInfo(153, &key);
        const int K = (key.m_nKeyFrame * 3) >> 1;
        int KT = K * kTimePerFrame;
        if (length > 0 && KT >= length)
            KT = length;
        const M3DXVector3 foot = poser->BonePoint(*this, BONE_PATCH_R_TOE, 2 * KT, scale);
        if (frame < K - 1 && K > kLateKickFrame) {
            const int span = K - kLateKickFrame;
            const int done = frame - kLateKickFrame;
            const M3DXVector3 hand = result;
            result.x = hand.x + (foot.x - hand.x) * done / span;
            result.z = hand.z + (foot.z - hand.z) * done / span;
            const int rise1 = span / 3 + 15;
            const int rise2 = 2 * span / 3 + 15;
            if (frame <= rise1) {
                result.y = hand.y + 3 * frame - 48;
            } else if (frame <= rise2) {
                result.y = hand.y + (16 + 2 * span / 3 - frame) * 3;
            } else {
                const int rest = std::max(1, K - rise2);
                result.y = hand.y + (foot.y - hand.y) * (frame - rise2) / rest;
            }
        } else {
            result = foot;
        }
    }

    if (changed) {
        m_Action = savedAction;
        m_Move.m_nBehavior = savedBehavior;
        m_Move.m_nPrevBehavior = savedPrevBehavior;
        m_Move.m_vPos = savedPos;
    }
    if (m_Action.m_pAnimSet)
        m_Action.m_pAnimSet->SetTime(2 * m_Action.m_nActionTime);

    result = result * kModelToMatch;
    if (out)
        *out = result;
    return 1;
}

int8_t CPlayer::CheckGKHandCanCollideBallInFuture(_PlayerGetBallParam* param, int sideMode, int extraFrames)
{
    CFootBall* ball = GetShareBall();
    if (!param || !ball)
        return 0;
    const _PlayerKeyFrameInfo& key = param->m_KeyFrame;
    const int b = key.m_nBehavior;
    const float t = GetAnimRealFrame(key.m_nAction, (float)GKContactFrame(key)) + (float)extraFrames;
    M3DXVector3 pb;
    ball->GetFutureFramePos(t, &pb);

    const bool endsBefore =
        ball->m_nFrameCount >= 1 && ball->m_nCurFrame + GKContactFrame(key) >= ball->m_nFrameCount;
    if (endsBefore) {
        if (extraFrames != 0)
            return 0;
        CPlayer* owner = GetShareBallOwner();
        if (!owner)
            return 0;
        pb = ball->GetPosition() + owner->m_Move.m_vVelocity * (int)t;
    }
    if (b == 154 && pb.y > kLowCatchMaxHeight)
        return 0;
    if (ball->IsBallMoving() && !ball->GetCapture()) {
        const float dest = (float)ball->m_nDestFrame;
        if (dest < (float)ball->m_nCurFrame + t - (float)extraFrames)
            return 0;
        if (extraFrames > 0 && dest < (float)ball->m_nCurFrame + t)
            return 0;
    }
    if (pb.y < GKHeightMin(key) || pb.y > GKHeightMax(key))
        return 0;

    M3DXVector3 hand;
    GetGKHandPosByBehavior(&hand, b, GKContactFrame(key), 0);
    const M3DXVector3 h = m_Move.m_vPos + RotateGKHandToWorld(hand, m_Move.m_nAngle);
    if (std::abs(h.x) > kHandLimitX)
        return 0;

    const int ox = pb.x - h.x, oz = pb.z - h.z;
    int a = 0;
    if (ox != 0 || oz != 0)
        a = CVectorHelper::DegreeDiff(m_Move.m_nAngle, CVectorHelper::DegreeFromCoordinate(ox, oz));
    const int absA = std::abs(a);
    if (sideMode == 1 && InRange(absA, 0x2001, 0x5FFF))
        return 0;
    if (sideMode == 2) {
        const int hi = ball->GetBallState() == FOOTBALL_STATE_CROSS ? 0x4000 : 0x6AAA;
        if (!(absA > 0x2AA9 && absA <= hi))
            return 0;
    }
    const int r = DifficultyValue(kVarCatchRange);
    const int dist = CVectorHelper::Distance(ox, oz);
    if (absA <= 0x5FFF) {
        if (dist < GKReachMin(key) - r || dist > GKReachMax(key) + r)
            return 0;
    } else if (dist > r + std::abs(GKReachMin(key))) {
        return 0;
    }
    param->m_vContactOffset = pb - h;
    return (pb.y <= GKHeightMax(key) + r && param->m_vContactOffset.y >= -r) ? 1 : 0;
}

int8_t CPlayer::GetGKSaveBallAction(int, _PlayerGetBallParam* param, int extraFrames, int wanted)
{
    CFootBall* ball = GetShareBall();
    if (!param || !ball)
        return 0;
    const M3DXVector3 pos = m_Move.m_vPos;
    const M3DXVector3 bp = ball->GetPosition();
    if (CVectorHelper::Distance(bp.x - pos.x, bp.z - pos.z) > kNoSaveDistance)
        return 0;

    // Where the ball crosses the keeper's line.
    M3DXVector3 pc = bp;
    int fc = ball->m_nCurFrame;
    if (ball->m_nFrameCount >= 1) {
        const M3DXVector3& first = ball->m_Trajectory[0];
        const M3DXVector3& last = ball->m_Trajectory[std::min(ball->m_nFrameCount, (int)CFootBall::kMaxTrajectory) - 1];
        const M3DXVector3 s = CVectorHelper::CalculateShadowPoint(first, last, pos);
        fc = ball->GetBallState() == FOOTBALL_STATE_CROSS ? ball->GetBallFrameByPositionShadowInCross(s.z)
                                                          : ball->GetBallFrameByPositionShadow(s.x, s.z);
        if (fc > ball->m_nDestFrame || fc < ball->m_nCurFrame)
            fc = ball->m_nDestFrame - 1;
        ball->GetFutureFramePos(fc - ball->m_nCurFrame, &pc);
    }

    const int facing = m_Move.m_nAngle;
    const M3DXVector3 d = pc - pos;
    const M3DXVector3 f = CVectorHelper::Vec3FromDegreeAndLen(4096, facing);
    const int64_t cross = (int64_t)d.x * f.z - (int64_t)d.z * f.x;
    const int64_t lateral = (cross < 0 ? -cross : cross) / 4096;
    const int w = (d.x == 0 && d.z == 0) ? 0 : CVectorHelper::DegreeDiff(facing, CVectorHelper::DegreeFromCoordinate(d.x, d.z));
    const bool farWide = ball->m_nCurFrame >= kFarWideIndex && std::abs(pc.z) > kFarWideZ;
    const bool catchWanted = wanted >= 2;
    CPlayer* owner = GetShareBallOwner();

    // Loads b; tries it when `when` holds.
    auto attempt = [&](int b, int sideMode, bool when) -> bool {
        GetPlayerKeyFrameInfo(b, &param->m_KeyFrame);
        return when && CheckGKHandCanCollideBallInFuture(param, sideMode, extraFrames);
    };

    if (lateral < kComingAtHimLateral) {
        const int kind = ball->GetBallState();
        const bool noLowCatch = kind == FOOTBALL_STATE_DRIBBLE ||
                                ((kind == FOOTBALL_STATE_NONE || kind == FOOTBALL_STATE_REFLECT) && owner) ||
                                m_Move.m_nState == PLAYER_STATE_GK_SAVE;
        if (!noLowCatch) {
            if (attempt(154, 0, true))
                return 1;
            if (param->m_KeyFrame.m_nBehavior == 154 && GKContactFrame(param->m_KeyFrame) >= fc) {
                if (attempt(w < 0 ? 151 : 152, 0, catchWanted))
                    return 1;
            }
        }
        if (attempt(165, 0, catchWanted))
            return 1;
        if (catchWanted && (attempt(173, 0, true) || attempt(166, 0, true)))
            return 1;
        const int toBall = CVectorHelper::DegreeFromCoordinate(bp.x - pos.x, bp.z - pos.z);
        if (attempt(CVectorHelper::DegreeDiff(facing, toBall) >= 0 ? 177 : 176, 0, true))
            return 1;
        if (!owner)
            return 0;
    }

    static const int kLeft[7] = {151, 159, 180, 157, 182, 155, 184};
    static const int kRight[7] = {152, 160, 181, 158, 183, 156, 185};
    const int* order = w < 0 ? kLeft : kRight;
    for (int i = 0; i < 7; ++i) {
        const int b = order[i];
        // Dives that hold the ball only when a catch is wanted; the far
        // deflections not for a ball far wide late in its path.
        const bool catchDive = i == 0 || i == 1 || i == 3 || i == 5;
        const bool when = catchDive ? catchWanted : !farWide;
        if (attempt(b, i == 0 ? 0 : 2, when))
            return 1;
    }
    return 0;
}
