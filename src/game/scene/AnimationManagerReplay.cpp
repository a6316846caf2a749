// The replay ring: recording the live scene about 30 times a second into a
// ring of 150 frames, and posing the scene from a recorded frame while a
// replay plays.
#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/m3d/M3DXAnimation.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/KineticGoal.h"

namespace {

enum {
    kRingFrames = CAnimationManager::kReplayFrames,
    kSampleMs = 33,
    kSampleDueAbove = 32,      // a sample is due when the truncated clock passes this
    kEndReplayFrameRate = 60,  // frame-rate modifier after a replay
    kOffsideBlinkEnd = 9,      // hold counters 1-9 blink the line (1-4 drawn)
    // Camera modes during which nothing is recorded.
    kCamOffsideFlag = 21,
    kCamInjury = 29,
    kCamCard = 30,
};

// Float to int truncated toward zero, bounded to the int range.
int Trunc(float v)
{
    // NaN is the one value that differs from itself. It is caught first, because converting NaN or
    // an out-of-range float to int is undefined in C++.
    if (!(v == v))
        return 0;
    // 2147483520 is the largest float below 2^31, so from there up the result is pinned to INT_MAX
    // instead of being cast.
    if (v >= 2147483520.0f)
        return INT_MAX;
    if (v <= -2147483648.0f)
        return INT_MIN;
    return (int)v;
}

int16_t TruncTo16(float v)
{
    // Clamps rather than wraps: 40000 becomes 32767, where a plain cast would turn it into a
    // negative number.
    const int i = Trunc(v);
    return (int16_t)(i > 32767 ? 32767 : i < -32768 ? -32768 : i);
}

// b x (1 - t) + a x t in single precision.
float Mix(float a, float b, float t) { return b * (1.0f - t) + a * t; }

// t is the weight of the earlier value a, as in Mix. With a = 100, b = 110 and t = 0.25 the result
// is 82.5 + 25 = 107. If the clip restarted or changed in between, as with a = 100 and b = 20, the
// mix of 40 falls below a; it belongs to neither clip's course, so b is taken.
int32_t MixClip(int32_t a, int32_t b, float t)
{
    const int32_t v = Trunc(Mix((float)a, (float)b, t));
    return v < a ? b : v;
}

// What players and officials share between two frames: position and clip
// time mixed, facing, mirror flag and action of the later frame.
void MixPerson(_ReplayPersonRecord& o, const _ReplayPersonRecord& a, const _ReplayPersonRecord& b, float t)
{
    // With t between 0 and 1 the mix of two 16-bit positions stays between them, so the narrowing
    // cast loses nothing but the fraction.
    o.m_nX = (int16_t)Trunc(Mix(a.m_nX, b.m_nX, t));
    o.m_nY = (int16_t)Trunc(Mix(a.m_nY, b.m_nY, t));
    o.m_nZ = (int16_t)Trunc(Mix(a.m_nZ, b.m_nZ, t));
    o.m_nFacing = b.m_nFacing;
    o.m_nMirror = b.m_nMirror;
    // An action number is a label, and a value between two labels would name an unrelated clip. It
    // therefore comes whole from the later frame, together with the mirror flag that belongs to
    // it.
    o.m_nAction = b.m_nAction;
    o.m_nClipTime = MixClip(a.m_nClipTime, b.m_nClipTime, t);
}

CKineticGoalPanel* PanelOfKind(CKineticGoal* net, int kind)
{
    // kNone and unknown kinds give null, which the play-back side relies on to drop a record with
    // a bad kind. net itself must not be null.
    switch (kind) {
    case _DoorNetReplayInfo::kTop: return net->m_pTop.get();
    case _DoorNetReplayInfo::kBack: return net->m_pBack.get();
    case _DoorNetReplayInfo::kFirstSide: return net->m_pLeft.get();
    case _DoorNetReplayInfo::kSecondSide: return net->m_pRight.get();
    default: return nullptr;
    }
}

IMatchHost* GameOf(const CAIBase& links) { return links.m_pDevice ? links.m_pDevice->m_pGame : nullptr; }

bool UsesMirroredClipFiles(const CAIBase& links)
{
    IMatchHost* game = GameOf(links);
    // Without a match host the answer is true, so mirrored actions are then looked up through
    // GetMirroredAction.
    return game ? game->UsesMirroredClipFiles() : true;
}

void FillPlayerRecord(_ReplayPersonRecord& r, CPlayer* p)
{
    const _PlayerAction& a = p->m_Action;
    // Positions are cut to whole units in 16 bits. Play-back gets back these rounded values, not
    // the exact live position.
    r.m_nX = (int16_t)a.m_vRenderPos.x;
    r.m_nY = (int16_t)a.m_vRenderPos.y;
    r.m_nZ = (int16_t)a.m_vRenderPos.z;
    // The held facing while the clip in which a turn finished still plays.
    r.m_nFacing = (p->IsTurnFinished() && p->m_nTurnSavedAction == a.m_nAction) ? (uint16_t)p->m_nTurnSavedAngle
                                                                                 : a.m_nRenderAngle;
    r.m_nMirror = (int16_t)(int8_t)a.m_bActionMirror;
    r.m_nAction = (int16_t)a.m_nAction;
    r.m_nClipTime = a.m_nActionTime;
    // The blend fields say which clip, time, mirror flag and rotation the player is blending from.
    // The blended pose itself is not stored; RecoverReplayInfo_OneFrame computes it again from
    // them.
    r.m_nBlendFrames = a.m_nBlendFrames;
    r.m_nBlendFromTime = a.m_nBlendFromTime;
    r.m_nBlendFromAction = a.m_nBlendFromAction;
    r.m_bBlendFromMirror = (uint8_t)a.m_bBlendFromMirror;
    r.m_nBlendFromRotation = a.m_nBlendFromRotation;
}

void FillRefereeRecord(_ReplayPersonRecord& r, CReferee* ref)
{
    const _RefereeActionRecord& a = ref->m_Action;
    r.m_nX = (int16_t)a.m_vRenderPos.x;
    r.m_nY = (int16_t)a.m_vRenderPos.y;
    r.m_nZ = (int16_t)a.m_vRenderPos.z;
    // As with the players, the angle held at the end of a turn counts while the action that ended
    // the turn is still the current one.
    r.m_nFacing = (a.m_bTurnEnded && a.m_eTurnEndAction == a.m_eAction) ? a.m_nTurnEndAngle : a.m_nRenderAngle;
    r.m_nMirror = (int16_t)(int8_t)a.m_bMirror;
    r.m_nAction = (int16_t)a.m_eAction;
    // The time passes through 16 unsigned bits, so it is kept in the range 0 to 65535.
    // ApplyRecordedPose for officials narrows it in the same way.
    r.m_nClipTime = (int32_t)(uint16_t)a.m_nTime;
    // Bytes 16-35 of an official's record are left as they are.
}

}  // namespace

// --- Capture -------------------------------------------------------------------------------

void CAnimationManager::StorageReplayInfo_OneFrame(_ReplayInfo_OneFrame* frame)
{
    // Whatever is absent, be it an official, a player or the ball, leaves its part of the frame
    // untouched. In m_CurrentFrame that part then keeps the values of the last capture.
    if (!frame)
        return;
    if (m_pTeamManager)
        for (int i = 0; i < _ReplayInfo_OneFrame::kReferees; ++i)
            if (CReferee* r = m_pTeamManager->GetReferee((REFEREE_TYPE)i))
                FillRefereeRecord(frame->m_Referees[i], r);
    for (int i = 0; i < kPlayers; ++i)
        if (CPlayer* p = m_pPlayerTable[i])
            FillPlayerRecord(frame->m_Players[i], p);
    if (m_pFootBall) {
        const CFootBall& b = *m_pFootBall;
        frame->m_Ball.m_nPos[0] = (int16_t)b.m_RenderPos.x;
        frame->m_Ball.m_nPos[1] = (int16_t)b.m_RenderPos.y;
        frame->m_Ball.m_nPos[2] = (int16_t)b.m_RenderPos.z;
        frame->m_Ball.m_nAngle[0] = (int16_t)b.m_nRollAngle;
        frame->m_Ball.m_nAngle[1] = (int16_t)b.m_nYawAngle;
        frame->m_Ball.m_nAngle[2] = (int16_t)b.m_nTiltAngle;
    }
    StorageReplayInfo_OneFrame_Goal(&frame->m_Net);
}

void CAnimationManager::StorageReplayInfo_OneFrame_Goal(_DoorNetReplayInfo* net)
{
    if (!net)
        return;
    CKineticGoal* goal = nullptr;
    // A frame has room for one panel of one net. The first net that is moving is taken, and only
    // if all four panels exist, because the loop below uses PanelOfKind's result without a null
    // test.
    for (CKineticGoal* g : m_pGoalNet)
        if (g && g->m_pTop && g->m_pBack && g->m_pLeft && g->m_pRight && g->NeedUpdate()) {
            goal = g;
            break;
        }
    if (!goal) {
        // Only the kind is reset; the old node values stay in the record. Readers must therefore
        // test m_nKind before they use anything else in it.
        net->m_nKind = _DoorNetReplayInfo::kNone;
        return;
    }
    net->m_nNetId = (uint8_t)goal->m_nSide;
    // Panels are tried in kind order and the first one that is moving is recorded, so a second
    // moving panel of the same net is left out of this frame.
    for (int kind = _DoorNetReplayInfo::kTop; kind <= _DoorNetReplayInfo::kSecondSide; ++kind) {
        CKineticGoalPanel* panel = PanelOfKind(goal, kind);
        if (!panel->NeedUpdate())
            continue;
        // The smaller of the live panel's size and the record's array bound is stored, which keeps
        // the loops inside m_nNode.
        const int rows = std::min(panel->Rows(), (int)_DoorNetReplayInfo::kMaxRows);
        const int cols = std::min(panel->Columns(), (int)_DoorNetReplayInfo::kMaxColumns);
        net->m_nKind = kind;
        net->m_nColumns = cols;
        net->m_nRows = rows;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                net->m_nNode[r][c] = TruncTo16(panel->At(r, c).m_fDisplacement);
        return;
    }
    net->m_nKind = _DoorNetReplayInfo::kNone;
}

// --- Sampling ------------------------------------------------------------------------------

bool CAnimationManager::IsReplaySampleBlocked(int m, int p, int c, int v, int prevMatchState, int nextMatchState)
{
    // The arguments are, in order, match state, placement state, frame counter and camera mode, as
    // StorageReplayInfo passes them. Each test can only block, so their order does not affect the
    // result; a frame that none of them catches is recorded.
    if (p == PLACEMENT_STATE_REPLAY || p == PLACEMENT_STATE_STOPPAGE_SCENE)
        return true;
    // The opening of the goal scene is kept: a counter of 30 still records, 31 does not.
    if (m == MATCH_STATE_GOAL &&
        (p == PLACEMENT_STATE_ENTERED || p == PLACEMENT_STATE_PENDING || p == PLACEMENT_STATE_CELEBRATION) && c > 30)
        return true;
    if (m == MATCH_STATE_ENTRANCE)
        return true;
    if (p > 0 && (m == MATCH_STATE_CARD || m == MATCH_STATE_INTERACTION))
        return true;
    if ((p == 1 || p == 2 || p == 3) && (m == MATCH_STATE_OFFSIDE_FREE_KICK || m == MATCH_STATE_FOUL_FREE_KICK))
        return true;
    // An injury that follows a card is let through by this test, though the camera test further
    // down may still block it.
    if (p > 0 && m == MATCH_STATE_INJURY && prevMatchState != MATCH_STATE_CARD)
        return true;
    if (m == MATCH_STATE_KICK_OFF || m == MATCH_STATE_HALF_END || m == MATCH_STATE_BETWEEN_PERIODS ||
        m == MATCH_STATE_REPOSITION || m == MATCH_STATE_SUBSTITUTION)
        return true;
    if (p == 0 && m == MATCH_STATE_DECISION && c > 15)
        return true;
    // The counter tests run both ways. Here the beginning, counts 0 to 14, is left out and
    // recording starts at 15, as it does from 10 for a penalty. Decisions and throw-ins record
    // from the beginning and stop once the counter passes 15.
    if (p == 0 && m == MATCH_STATE_GOAL_KICK && c <= 14)
        return true;
    if (p == 0 && m == MATCH_STATE_GOAL)
        return true;
    if (p == 0 && m == MATCH_STATE_THROW_IN && c > 15)
        return true;
    if (v == kCamOffsideFlag || v == kCamInjury || v == kCamCard)
        return true;
    if (m == MATCH_STATE_CARD)
        return true;
    if (p == 0 && m == MATCH_STATE_PENALTY && c <= 9)
        return true;
    if (p == 0 && m == MATCH_STATE_OFFSIDE_FREE_KICK && c > 10)
        return true;
    // Looks ahead at the pending decision, so that the wait before an offside free kick is already
    // left out while the match state still says decision.
    if (p == PLACEMENT_STATE_PENDING && m == MATCH_STATE_DECISION && nextMatchState == MATCH_STATE_OFFSIDE_FREE_KICK)
        return true;
    return false;
}

// Call once per game frame. The capture runs even when sampling is blocked, so that when recording
// resumes the previous frame is truly the one before the current, and a mix does not reach back
// across the gap.
void CAnimationManager::StorageReplayInfo()
{
    // 1. The previous and the current capture.
    m_PreviousFrame = m_CurrentFrame;
    StorageReplayInfo_OneFrame(&m_CurrentFrame);
    UpdateGoalLog();

    // 2. Nothing is sampled while play is not worth replaying.
    if (m_pTeamManager) {
        const _TeamShareStatus* st = m_pTeamManager->GetShareStatus();
        int mode = CKXCamera::kModeLive;
        // The camera in the shared status takes precedence and the presenter's own is the
        // fallback. With neither, the mode stays live and no camera test applies.
        if (const CKXCamera* camera = st->m_pKXCamera ? st->m_pKXCamera : m_pKXCamera)
            mode = camera->GetCameraMode();
        if (IsReplaySampleBlocked(st->m_eMatchState, st->m_ePlacementState, st->m_nFrameCounter, mode,
                                  st->m_ePrevMatchState, m_pTeamManager->m_PendingDecision.m_eNextState)) {
            // Clearing the clock keeps time from before the blocked stretch out of the next
            // sample.
            m_fReplayAccumulator = 0.0f;
            return;
        }
    }
    // 3-7.
    SampleReplayFrame(m_pReplayLink ? m_pReplayLink->GetMeasuredFrameRate() : kReplayMaxFrameRate);
}

// Adds one frame's time to the clock and writes at most one ring slot per call. At 60 calls a
// second the period is 16.67 ms: the first call reaches 16 and returns, the second reaches 33 and
// samples. At 20 calls a second each call adds 50 ms and samples at once.
void CAnimationManager::SampleReplayFrame(int frameRate)
{
    // A measured rate of zero or less counts as 1, so the division below is always defined.
    const int f = frameRate < 1 ? 1 : frameRate;
    const float period = 1000.0f / (float)f;
    // 3.
    m_fReplayAccumulator += period;
    if (Trunc(m_fReplayAccumulator) <= kSampleDueAbove)
        return;
    // A write slot out of range restarts at 0, since the slot indexes three arrays below.
    if (m_nReplayHead < 0 || m_nReplayHead >= kRingFrames)
        m_nReplayHead = 0;
    const int w = m_nReplayHead;
    // 4.
    if (m_nReplayCount <= 0) {
        // The first sample is copied unmixed. After ResetReplayRing the previous frame may still
        // be all zeros, and mixing it in would pull everyone toward the origin.
        m_ReplayRing[w] = m_CurrentFrame;
    } else {
        m_fReplayAccumulator -= (float)kSampleMs;
        // What is left on the clock is how far the due moment lies behind the current capture, so
        // its share of the period is the weight of the previous frame. At 20 calls a second 50 -
        // 33 leaves 17 ms, and 17 / 50 = 0.34 of the previous frame goes in.
        float t = m_fReplayAccumulator / period;
        // The bounds keep t between 0 and 1, so Mix stays between the two captures and does not
        // run past either.
        if (t > 1.0f)
            t = 1.0f;
        if (t < 0.0000001f)
            t = 0.0f;
        InterplateTwoFrames(&m_ReplayRing[w], &m_PreviousFrame, &m_CurrentFrame, t);
    }
    // 5.
    for (int side = 0; side < kReplaySides; ++side) {
        CTeam* team = m_pTeamManager ? m_pTeamManager->GetTeam(side) : nullptr;
        for (int i = 0; i < kReplayLineUpSlots; ++i) {
            const int r = team ? team->m_LineUp[i].squadRecord : 0;
            // A squad record outside the line-up range is stored as 0, so play-back does not
            // receive an index it could not load. A missing team gives 0 as well.
            m_ReplayLineUp[w][side][i] = (uint8_t)(r < kReplayLineUpSlots ? r : 0);
        }
    }
    // 6.
    const uint8_t rate = (uint8_t)f;
    // Slower play gets one sample per call and stores its real rate, which play-back hands to
    // SetFpsModify. The clock must be emptied here: at 20 calls a second each call adds 50 ms and
    // removes 33, so the remainder would grow without end. Faster play keeps its remainder and
    // stores the cap.
    if (rate <= kReplayMaxFrameRate) {
        m_ReplayFrameTime[w] = rate;
        m_fReplayAccumulator = 0.0f;
    } else {
        m_ReplayFrameTime[w] = kReplayMaxFrameRate;
    }
    // 7.
    m_nReplayCount = std::min(m_nReplayCount + 1, (int32_t)kRingFrames);
    // The head points at the slot to write next and goes from 149 back to 0. Once the count stands
    // at 150, each new sample overwrites the oldest one.
    m_nReplayHead = w + 1 >= kRingFrames ? 0 : w + 1;
}

// a is the earlier frame and t its weight: t = 1 gives a's positions, t = 0 gives b's. Values that
// can lie between two frames are mixed; labels and flags come from b.
void CAnimationManager::InterplateTwoFrames(_ReplayInfo_OneFrame* out, _ReplayInfo_OneFrame* a,
                                            _ReplayInfo_OneFrame* b, float t)
{
    if (!out || !a || !b)
        return;
    for (int i = 0; i < _ReplayInfo_OneFrame::kPlayers; ++i) {
        const _ReplayPersonRecord& pa = a->m_Players[i];
        const _ReplayPersonRecord& pb = b->m_Players[i];
        _ReplayPersonRecord& o = out->m_Players[i];
        MixPerson(o, pa, pb, t);
        o.m_nBlendFrames = pb.m_nBlendFrames;
        // The clip being blended from also runs on, so its time gets the same treatment as the
        // main clip time, including the jump to b after a restart.
        o.m_nBlendFromTime = MixClip(pa.m_nBlendFromTime, pb.m_nBlendFromTime, t);
        o.m_nBlendFromAction = pb.m_nBlendFromAction;
        o.m_bBlendFromMirror = pb.m_bBlendFromMirror;
        o.m_nBlendFromRotation = pb.m_nBlendFromRotation;
    }
    for (int i = 0; i < _ReplayInfo_OneFrame::kReferees; ++i)
        MixPerson(out->m_Referees[i], a->m_Referees[i], b->m_Referees[i], t);
    for (int k = 0; k < 3; ++k) {
        out->m_Ball.m_nPos[k] = (int16_t)Trunc(Mix(a->m_Ball.m_nPos[k], b->m_Ball.m_nPos[k], t));
        out->m_Ball.m_nAngle[k] = (int16_t)Trunc(Mix(a->m_Ball.m_nAngle[k], b->m_Ball.m_nAngle[k], t));
    }
    // The two frames may hold different nets, panels or grid sizes, so their nodes need not
    // correspond. The later record is taken whole.
    out->m_Net = b->m_Net;
}

// --- Play-back -----------------------------------------------------------------------------

void ApplyRecordedPose(const _ReplayPersonRecord& rec, _RefereeActionRecord& a)
{
    // The old position must be saved before the new one is written; otherwise both would be equal
    // and the step between two replay frames would be lost.
    a.m_vPrevRenderPos = a.m_vRenderPos;
    a.m_vRenderPos = M3DXVector3(rec.m_nX, rec.m_nY, rec.m_nZ);
    a.m_nRenderAngle = rec.m_nFacing;
    a.m_bMirror = (int8_t)(rec.m_nMirror & 0xFF);
    a.m_eAction = rec.m_nAction;
    a.m_nTime = (int32_t)(uint16_t)rec.m_nClipTime;
}

void ApplyRecordedPose(const _ReplayPersonRecord& rec, _PlayerAction& a)
{
    // Same order as for officials: the previous position first, then the recorded one. The blend
    // fields and the animation set are left to the caller, which needs further lookups for them.
    a.m_vPrevRenderPos = a.m_vRenderPos;
    a.m_vRenderPos = M3DXVector3(rec.m_nX, rec.m_nY, rec.m_nZ);
    a.m_nRenderAngle = rec.m_nFacing;
    a.m_bActionMirror = (int8_t)(rec.m_nMirror & 0xFF);
    a.m_nAction = rec.m_nAction;
    a.m_nActionTime = rec.m_nClipTime;
}

void ApplyRecordedBall(const _ReplayBallRecord& rec, CFootBall& ball)
{
    ball.m_RenderPos = M3DXVector3(rec.m_nPos[0], rec.m_nPos[1], rec.m_nPos[2]);
    ball.m_nRollAngle = rec.m_nAngle[0];
    ball.m_nYawAngle = rec.m_nAngle[1];
    ball.m_nTiltAngle = rec.m_nAngle[2];
}

// Overwrites the live actors with a recorded pose, so the live state must have been saved first,
// as StartReplay does in m_ResumeFrame. lineUp is true for a frame at the ring cursor, and false
// for the resume frame, which has no ring slot of its own.
void CAnimationManager::RecoverReplayInfo_OneFrame(_ReplayInfo_OneFrame* frame, bool lineUp)
{
    if (!frame)
        return;
    IScenePresenterHost* host = Host();
    const bool multiplayer = host->HasMultiPlayerManager();
    const bool mirroredFiles = UsesMirroredClipFiles(*this);

    // 1. Officials. A record whose action has no clip is not applied.
    if (m_pTeamManager)
        for (int i = 0; i < _ReplayInfo_OneFrame::kReferees; ++i) {
            CReferee* r = m_pTeamManager->GetReferee((REFEREE_TYPE)i);
            const _ReplayPersonRecord& rec = frame->m_Referees[i];
            // The test also covers the lookup below, whose result is dereferenced without a null
            // check. A skipped official keeps his present pose.
            if (!r || !IsReplayRefereeAction(rec.m_nAction))
                continue;
            ApplyRecordedPose(rec, r->m_Action);
            r->m_Action.m_pAnimationSet = GetRefereeAnimationSetInfo(rec.m_nAction)->m_pSet;
        }

    // 2. Players.
    for (int i = 0; i < kPlayers; ++i) {
        CPlayer* p = m_pPlayerTable[i];
        const _ReplayPersonRecord& rec = frame->m_Players[i];
        if (!p || !IsReplayPlayerAction(rec.m_nAction))
            continue;
        _PlayerAction& a = p->m_Action;
        ApplyRecordedPose(rec, a);
        a.m_nBlendFrames = rec.m_nBlendFrames;
        // A count of zero means no blend is running, and the rest of the blend fields are then
        // left as they are.
        if (rec.m_nBlendFrames != 0) {
            a.m_nBlendFromTime = rec.m_nBlendFromTime;
            a.m_nBlendFromAction = rec.m_nBlendFromAction;
            a.m_bBlendFromMirror = (int8_t)rec.m_bBlendFromMirror;
            a.m_nBlendFromRotation = rec.m_nBlendFromRotation;
            // Where mirrored clips have files of their own, the mirrored action names the file to
            // load. The recorded action number in m_nBlendFromAction stays unmirrored.
            int from = rec.m_nBlendFromAction;
            if (mirroredFiles && rec.m_bBlendFromMirror)
                from = GetMirroredAction(from);
            // The action is tested again because the mapping may have changed it, and the number
            // blended from has not been checked before.
            CM3DXAnimationSet* set = IsReplayPlayerAction(from) ? GetAnimationSetInfo(from)->m_pSet : nullptr;
            enum { kPoseBones = 24, kPoseCapacity = 64 };
            // The pose goes into a fixed local array of 64 entries. A set with more interpolators
            // is skipped and m_BlendPose keeps its earlier content.
            if (set && set->GetNumInterpolators() <= kPoseCapacity) {
                M3DXVector4f pose[kPoseCapacity];
                // The set's clock is given twice the recorded time, so a record of 40 asks for 80.
                // The time must be set before the pose is calculated.
                set->SetTime(2 * rec.m_nBlendFromTime);
                set->CalculateAnimationTranform_Cache(pose);
                for (int b = 0; b < kPoseBones; ++b) {
                    a.m_BlendPose[b][0] = pose[b].x;
                    a.m_BlendPose[b][1] = pose[b].y;
                    a.m_BlendPose[b][2] = pose[b].z;
                    a.m_BlendPose[b][3] = pose[b].w;
                }
            }
        }
        int shown = rec.m_nAction;
        // Only the set is switched to the mirrored clip; m_nAction keeps the recorded number. With
        // a multiplayer manager present the unmirrored set is used, unlike the blend source above,
        // which does not test for it.
        if (mirroredFiles && !multiplayer && a.m_bActionMirror)
            shown = GetMirroredAction(shown);
        a.m_pAnimSet = GetAnimationSetInfo(shown)->m_pSet;
    }

    // 3. Ball.
    if (m_pFootBall)
        ApplyRecordedBall(frame->m_Ball, *m_pFootBall);

    // 4. Nets.
    RecoverReplayInfo_OneFrame_Goal(&frame->m_Net);

    // 5. Line-ups and frame rate of the cursor slot.
    if (!lineUp)
        return;
    // A cursor outside the ring reads slot 0 instead of memory past the arrays.
    const int cursor = (m_nReplayCursor >= 0 && m_nReplayCursor < kRingFrames) ? m_nReplayCursor : 0;
    for (int side = 0; side < kReplaySides; ++side) {
        int shownLineUp[kReplayFieldSlots];
        GetRingLineUp(cursor, side, shownLineUp);
        // m_nLoadedLineUp remembers who is loaded now, so stepping through samples with the same
        // line-up loads nobody. It must be updated after the swap, because the swap compares
        // against the old content.
        ReplaceReplayPlayers(side, m_nLoadedLineUp[side], shownLineUp);
        std::memcpy(m_nLoadedLineUp[side], shownLineUp, sizeof shownLineUp);
    }
    // Play-back runs at the rate stored with the sample, which keeps a recording made at a low
    // frame rate from playing too fast.
    if (!multiplayer)
        host->SetFpsModify(m_ReplayFrameTime[cursor]);
}

void CAnimationManager::RecoverReplayInfo_OneFrame_Goal(_DoorNetReplayInfo* net)
{
    if (!net || net->m_nKind == _DoorNetReplayInfo::kNone)
        return;
    CKineticGoal* goal = nullptr;
    // The side was stored as an unsigned byte, so it is turned back to signed before comparing: a
    // side of -1 is stored as 255 and read as -1 again.
    for (CKineticGoal* g : m_pGoalNet)
        if (g && g->m_nSide == (int8_t)net->m_nNetId) {
            goal = g;
            break;
        }
    // A record naming no net, or a panel that does not exist, is ignored.
    if (!goal || !goal->m_pTop || !goal->m_pBack || !goal->m_pLeft || !goal->m_pRight)
        return;
    CKineticGoalPanel* panel = PanelOfKind(goal, net->m_nKind);
    if (!panel)
        return;
    // All four panels are stopped first, so that afterwards the recorded panel alone is marked as
    // moving, just as the record holds a single one.
    goal->m_pTop->EndUpdate();
    goal->m_pBack->EndUpdate();
    goal->m_pLeft->EndUpdate();
    goal->m_pRight->EndUpdate();
    // The stored counts are bounded by the record's array, by the live panel and by zero. A
    // negative count thus gives an empty loop, and a larger grid is cut to what the panel has.
    const int rows = std::max(0, std::min({net->m_nRows, (int32_t)_DoorNetReplayInfo::kMaxRows, (int32_t)panel->Rows()}));
    const int cols =
        std::max(0, std::min({net->m_nColumns, (int32_t)_DoorNetReplayInfo::kMaxColumns, (int32_t)panel->Columns()}));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            panel->At(r, c).m_fDisplacement = (float)net->m_nNode[r][c];
    panel->SetUpdate();
    goal->m_bActive = 1;
}

// --- Line-ups ------------------------------------------------------------------------------

void CAnimationManager::GetRingLineUp(int slot, int side, int* out) const
{
    // A ring that recorded nothing (a match played without recording) has
    // no line-up of its own: the players on the pitch stay who they are.
    if (m_nReplayCount <= 0) {
        GetLiveLineUp(side, out);
        return;
    }
    // A bad slot or side fills the output with zeros, so callers always get a complete array of
    // kReplayFieldSlots entries.
    const bool ok = slot >= 0 && slot < kRingFrames && (side == 0 || side == 1);
    for (int i = 0; i < kReplayFieldSlots; ++i)
        out[i] = ok ? m_ReplayLineUp[slot][side][i] : 0;
}

void CAnimationManager::GetLiveLineUp(int side, int* out) const
{
    CTeam* team = (m_pTeamManager && (side == 0 || side == 1)) ? m_pTeamManager->GetTeam(side) : nullptr;
    for (int i = 0; i < kReplayFieldSlots; ++i) {
        const int r = team ? team->m_LineUp[i].squadRecord : 0;
        // Uses the same substitution as the ring does when recording, so live and recorded
        // line-ups can be compared slot by slot.
        out[i] = r < kReplayLineUpSlots ? r : 0;
    }
}

// Swaps the loaded players from one line-up to another. It does not touch m_nLoadedLineUp; each
// caller copies the new line-up there afterwards.
void CAnimationManager::ReplaceReplayPlayers(int side, const int* from, const int* to)
{
    if ((side != 0 && side != 1) || !from || !to)
        return;
    CTeam* team = m_pTeamManager ? m_pTeamManager->GetTeam(side) : nullptr;
    bool any = false;
    for (int slot = 0; slot < kReplayFieldSlots; ++slot) {
        // Loading is limited to slots whose player differs, so equal line-ups cost nothing and
        // leave CheckPlayerIndex uncalled.
        if (from[slot] == to[slot])
            continue;
        any = true;
        if (team && m_pReplayLink && to[slot] >= 0 && to[slot] < kReplayLineUpSlots)
            m_pReplayLink->LoadOnePlayerData(team, slot, to[slot]);
    }
    if (any)
        CheckPlayerIndex(side, from, to);
}

// --- Start, end and cursor -----------------------------------------------------------------

int CAnimationManager::OldestReplaySlot() const
{
    const int count = std::max(0, std::min(m_nReplayCount, (int32_t)kRingFrames));
    const int head = (m_nReplayHead >= 0 && m_nReplayHead < kRingFrames) ? m_nReplayHead : 0;
    // Counts back from the write slot. Head 5 with 20 samples gives -15, which wraps to 135; a
    // full ring gives the head itself, the slot due to be overwritten next.
    const int s = head - count;
    return s < 0 ? s + kRingFrames : s;
}

void CAnimationManager::ResetReplayRing()
{
    std::memset(m_ReplayRing, 0, sizeof m_ReplayRing);
    std::memset(m_ReplayLineUp, 0, sizeof m_ReplayLineUp);
    std::memset(m_ReplayFrameTime, 0, sizeof m_ReplayFrameTime);
    m_nReplayHead = 0;
    m_nReplayCount = 0;
    m_nReplayCursor = 0;
    m_nReplayCursorStep = 0;
    // The two captures are cleared along with the ring, so no pose from before the reset remains
    // in either of them.
    std::memset(&m_CurrentFrame, 0, sizeof m_CurrentFrame);
    std::memset(&m_PreviousFrame, 0, sizeof m_PreviousFrame);
    m_fReplayAccumulator = 0.0f;
    m_nOffsideHoldCounter = 0;
    m_bOffsideHold = 0;
    m_bReplayOffsideLine = 0;
    m_nGoalLogCount[0] = m_nGoalLogCount[1] = 0;
}

void CAnimationManager::StartReplay()
{
    // 1.
    if (m_pReplayLink)
        m_pReplayLink->ClearKeyPress();
    // 2.
    StorageReplayInfo_OneFrame(&m_ResumeFrame);
    // 3.
    m_nReplayCursorStep = 0;
    m_nReplayCursor = OldestReplaySlot();
    m_nOffsideHoldCounter = 0;
    m_bOffsideHold = 0;
    m_bReplayOffsideLine = 0;
    // 4.
    IMatchHost* game = GameOf(*this);
    // True when the match on screen is itself a saved replay being watched. The teams' live
    // line-up is then overwritten with the recorded one.
    const bool savedReplay = game && game->m_flags.watchingReplay;
    for (int side = 0; side < kReplaySides; ++side) {
        int live[kReplayFieldSlots], shown[kReplayFieldSlots];
        GetLiveLineUp(side, live);
        // The cursor already stands on the oldest sample, so this is the line-up at the start of
        // the replay. With an empty ring it equals the live one and no player is swapped.
        GetRingLineUp(m_nReplayCursor, side, shown);
        CTeam* team = m_pTeamManager ? m_pTeamManager->GetTeam(side) : nullptr;
        if (savedReplay) {
            // Each slot is loaded and its texture rebuilt, even where the number has not changed.
            // Comparing with the live line-up is no shortcut here, as it is in the other branch.
            for (int slot = 0; slot < kReplayFieldSlots; ++slot) {
                if (team) {
                    team->m_LineUp[slot].squadRecord = (uint8_t)shown[slot];
                    if (m_pReplayLink)
                        m_pReplayLink->LoadOnePlayerData(team, slot, shown[slot]);
                }
                BuildPlayerTexture(nullptr, side, slot, nullptr, nullptr);
            }
        } else {
            ReplaceReplayPlayers(side, live, shown);
        }
        std::memcpy(m_nLoadedLineUp[side], shown, sizeof shown);
    }
    m_bReplayPlaying = 1;
}

void CAnimationManager::EndReplay()
{
    // The resume pose and the live players come back only after a replay
    // that was started; a new match's call finds nothing to restore.
    if (m_bReplayPlaying) {
        // 1.
        RecoverReplayInfo_OneFrame(&m_ResumeFrame, false);
        // 2.
        const int cursor = (m_nReplayCursor >= 0 && m_nReplayCursor < kRingFrames) ? m_nReplayCursor : 0;
        for (int side = 0; side < kReplaySides; ++side) {
            int live[kReplayFieldSlots], shown[kReplayFieldSlots];
            GetLiveLineUp(side, live);
            // The slot under the cursor tells who is on the pitch at the moment the replay stops,
            // which may differ from the line-up it started with.
            GetRingLineUp(cursor, side, shown);
            // The arguments run opposite to StartReplay: from the shown players back to those in
            // the team's line-up.
            ReplaceReplayPlayers(side, shown, live);
            std::memcpy(m_nLoadedLineUp[side], live, sizeof live);
        }
    }
    // 3.
    IScenePresenterHost* host = Host();
    // From here on the steps run even if no replay was playing, so a new match also begins with
    // the normal frame rate and the flags cleared.
    if (!host->HasMultiPlayerManager())
        host->SetFpsModify(kEndReplayFrameRate);
    // 4.
    if (m_pReplayLink)
        m_pReplayLink->ClearKeyPress();
    m_bReplayOffsideLine = 0;
    m_bReplayPlaying = 0;
}

void CAnimationManager::BackwardReplayCursor()
{
    // The step counts samples from the oldest one. At 0 the cursor stays put, because the slot
    // before it holds the newest sample or none at all.
    if (m_nReplayCursorStep <= 0)
        return;
    --m_nReplayCursorStep;
    m_nReplayCursor = m_nReplayCursor - 1 < 0 ? kRingFrames - 1 : m_nReplayCursor - 1;
}

// The newest sample is at step count - 1. An empty ring compares 0 with -1 and so counts as ended.
bool CAnimationManager::IsReplayCursorReachEnd() const { return m_nReplayCursorStep >= m_nReplayCount - 1; }

void CAnimationManager::ForwardReplayCursor()
{
    // 1.
    if (m_nReplayCursorStep >= m_nReplayCount - 1)
        return;
    // 2. The offside hold: the sample after the offside moment stays on
    // screen for 51 calls while the offside line blinks and then stays.
    if (CurrentMatchState() == MATCH_STATE_OFFSIDE_FREE_KICK) {
        // The line has to be asked for anew on each call; the flag is set again below only if this
        // call draws it.
        m_bReplayOffsideLine = 0;
        if (m_bOffsideHold) {
            ++m_nOffsideHoldCounter;
            bool draw = false;
            // The call that ends the hold still draws the line and does not move the cursor. The
            // next call steps on.
            if (m_nOffsideHoldCounter > kOffsideHoldCalls) {
                m_nOffsideHoldCounter = 0;
                m_bOffsideHold = 0;
                draw = true;
            } else if (m_nOffsideHoldCounter <= kOffsideBlinkEnd) {
                // Counters 1 to 4 divide to 0 and draw; 5 to 9 divide to 1 and do not. From 10 on
                // the line is drawn on every call until the hold ends.
                draw = (m_nOffsideHoldCounter / 5) % 2 == 0;
            } else {
                draw = true;
            }
            if (draw) {
                RenderOffsideLine();
                m_bReplayOffsideLine = 1;
            }
            return;
        }
        // Without a team manager the slot is -1, which no cursor value matches, so no hold begins.
        const int offsideSlot = m_pTeamManager ? m_pTeamManager->GetShareStatus()->m_nLastOffsideCheck : -1;
        if (m_nReplayCursor == offsideSlot) {
            // The hold is armed here, yet the cursor still advances below, so the picture freezes
            // one sample later. As the cursor has then left the offside slot, the end of the hold
            // does not arm it again.
            m_bOffsideHold = 1;
            m_nOffsideHoldCounter = 0;
        }
    }
    // 3.
    ++m_nReplayCursorStep;
    m_nReplayCursor = m_nReplayCursor + 1 >= kRingFrames ? 0 : m_nReplayCursor + 1;
}

// --- The ring block as bytes ---------------------------------------------------------------

void CAnimationManager::WriteReplayRing(uint8_t* out) const
{
    if (!out)
        return;
    // The frames sit at the start of the block and the remaining fields at their offsets in
    // _ReplayRingBlock. The buffer must hold at least sizeof(_ReplayRingBlock) bytes.
    std::memcpy(out, m_ReplayRing, sizeof m_ReplayRing);
    std::memcpy(out + offsetof(_ReplayRingBlock, m_nWriteSlot), &m_nReplayHead, 4);
    std::memcpy(out + offsetof(_ReplayRingBlock, m_nCount), &m_nReplayCount, 4);
    std::memcpy(out + offsetof(_ReplayRingBlock, m_nCursorSlot), &m_nReplayCursor, 4);
    std::memcpy(out + offsetof(_ReplayRingBlock, m_nCursorStep), &m_nReplayCursorStep, 4);
    std::memcpy(out + offsetof(_ReplayRingBlock, m_LineUps), m_ReplayLineUp, sizeof m_ReplayLineUp);
    std::memcpy(out + offsetof(_ReplayRingBlock, m_FrameRate), m_ReplayFrameTime, sizeof m_ReplayFrameTime);
    // The padding is written as zeros so that no stray bytes from the caller's buffer remain in
    // the block.
    std::memset(out + offsetof(_ReplayRingBlock, m_Pad), 0, sizeof(_ReplayRingBlock::m_Pad));
}

bool CAnimationManager::ReadReplayRing(const uint8_t* in, std::string* why, bool check)
{
    if (!in)
        return false;
    auto ring = std::make_unique<_ReplayRingBlock>();
    // Copying into a block of its own means the input needs no alignment, and the ring in use
    // stays untouched until the data has been accepted.
    std::memcpy(ring.get(), in, sizeof(_ReplayRingBlock));
    if (check && !ValidateReplayRing(*ring, why))
        return false;
    // Unchecked rings (this presenter's own) still keep the words in range.
    if (!check) {
        // The double remainder brings negative numbers into range as well: -1 gives -1, then 149,
        // then 149.
        ring->m_nWriteSlot = ((ring->m_nWriteSlot % kRingFrames) + kRingFrames) % kRingFrames;
        ring->m_nCount = std::max(0, std::min(ring->m_nCount, (int32_t)kRingFrames));
        ring->m_nCursorSlot = ((ring->m_nCursorSlot % kRingFrames) + kRingFrames) % kRingFrames;
        // The step is bounded after the count, because its limit is the last sample, count - 1, or
        // 0 for an empty ring.
        ring->m_nCursorStep = std::max(0, std::min(ring->m_nCursorStep, std::max(0, ring->m_nCount - 1)));
    }
    std::memcpy(m_ReplayRing, ring->m_Frames, sizeof m_ReplayRing);
    // From here nothing can fail, so frames, positions, line-ups and rates are replaced together.
    // The two captures and the sampling clock are not part of the block and keep their values.
    m_nReplayHead = ring->m_nWriteSlot;
    m_nReplayCount = ring->m_nCount;
    m_nReplayCursor = ring->m_nCursorSlot;
    m_nReplayCursorStep = ring->m_nCursorStep;
    std::memcpy(m_ReplayLineUp, ring->m_LineUps, sizeof m_ReplayLineUp);
    std::memcpy(m_ReplayFrameTime, ring->m_FrameRate, sizeof m_ReplayFrameTime);
    return true;
}
