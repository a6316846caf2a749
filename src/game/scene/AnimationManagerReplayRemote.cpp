// The pictures of a multiplayer host: the client poses its players,
// officials and ball from each received picture and records its own replay
// ring from them.
#include "engine/m3d/M3DXAnimation.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"

namespace {

enum { kPredictClipStep = 512 };

// The 16-way direction of a 16-bit facing.
int DirFromFacing(int a) { return ((a + 2048) >> 12) & 15; }

// Clip time reduced once by the clip's period when it has reached it.
int32_t WrapOnce(int32_t time, int32_t period)
{
    return (period > 0 && time >= period) ? time - period : time;
}

// The clip's period in the units of the people's clip clocks: the match
// runs them at half the animation library's time (the drawing poses a clip
// at twice the clip time), so the period is halved.
int32_t PeriodOf(CM3DXAnimationSet* set, const _AnimationSetInfo* info)
{
    const int32_t period = (info && info->m_nPeriod > 0) ? info->m_nPeriod : (set ? set->GetPeriod() : 0);
    return period >> 1;
}

}  // namespace

void CAnimationManager::RecoverRemoteInfo_OneFrame(_ReplayInfo_Remote* frame)
{
    if (!frame)
        return;
    // 1. Officials. A record whose action has no clip is skipped: that
    // official keeps the pose of the previous picture.
    if (m_pTeamManager)
        for (int i = 0; i < _ReplayInfo_OneFrame::kReferees; ++i) {
            CReferee* r = m_pTeamManager->GetReferee((REFEREE_TYPE)i);
            const _ReplayPersonRecord& rec = frame->m_Referees[i];
            if (!r || !RemotePersonValid(rec, true))
                continue;
            _RefereeActionRecord& a = r->m_Action;
            ApplyRecordedPose(rec, a);
            _AnimationSetInfo* info = GetRefereeAnimationSetInfo(rec.m_nAction);
            a.m_pAnimationSet = info->m_pSet;
            a.m_nTime = WrapOnce(a.m_nTime, PeriodOf(info->m_pSet, info));
            _RefereeMotionRecord& m = r->m_Motion;
            const M3DXVector3 pos(rec.m_nX * 16, rec.m_nY * 16, rec.m_nZ * 16);
            m.m_vVelocity = pos - m.m_vPos;
            m.m_nSpeed = m.m_vVelocity.Length();
            m.m_vPrevPos = m.m_vPos;
            m.m_vPos = pos;
            m.m_nAngle = rec.m_nFacing;
            m.m_nDir = (uint16_t)DirFromFacing(rec.m_nFacing);
        }

    // 2. Players, in table order.
    for (int i = 0; i < kPlayers; ++i) {
        CPlayer* p = m_pPlayerTable[i];
        const _ReplayPersonRecord& rec = frame->m_Players[i];
        if (!p || !RemotePersonValid(rec, false))
            continue;
        _PlayerAction& a = p->m_Action;
        ApplyRecordedPose(rec, a);
        // The action as received: the mirror flag does not change the clip.
        _AnimationSetInfo* info = GetAnimationSetInfo(rec.m_nAction);
        a.m_pAnimSet = info->m_pSet;
        a.m_nBlendFrames = 0;
        a.m_nActionTime = WrapOnce(a.m_nActionTime, PeriodOf(info->m_pSet, info));
        _PlayerMove& m = p->m_Move;
        const M3DXVector3 pos(rec.m_nX * 16, rec.m_nY * 16, rec.m_nZ * 16);
        m.m_vVelocity = pos - m.m_vPos;
        m.m_fSpeed = (float)m.m_vVelocity.Length();
        m.m_vPrevPos = m.m_vPos;
        m.m_vPos = pos;
        m.m_nAngle = rec.m_nFacing;
        m.m_nDir = (uint16_t)DirFromFacing(rec.m_nFacing);
    }

    // 3. Ball.
    if (m_pFootBall) {
        CFootBall& b = *m_pFootBall;
        ApplyRecordedBall(frame->m_Ball, b);
        const M3DXVector3 pos(b.m_RenderPos.x * 16, b.m_RenderPos.y * 16, b.m_RenderPos.z * 16);
        b.GetStatus().m_Velocity = pos - b.GetStatus().m_Position;
        b.GetStatus().m_Position = pos;
    }

    // 4. The client records what it has just shown.
    StorageReplayInfo();
}

void CAnimationManager::PredictRemoteInfo_OneFrame(_VectorDiffToLastFrame* diff)
{
    if (!diff)
        return;
    for (int i = 0; i < kPlayers; ++i) {
        CPlayer* p = m_pPlayerTable[i];
        if (!p)
            continue;
        _PlayerMove& m = p->m_Move;
        const int32_t* d = diff->m_nDiff[i];
        m.m_vVelocity = M3DXVector3((int32_t)((uint32_t)d[0] << 4) >> 1, (int32_t)((uint32_t)d[1] << 4) >> 1,
                                    (int32_t)((uint32_t)d[2] << 4) >> 1);
        m.m_vPrevPos = m.m_vPos;
        m.m_vPos = m.m_vPos + m.m_vVelocity;
        p->m_Action.m_vRenderPos = M3DXVector3(m.m_vPos.x / 16, m.m_vPos.y / 16, m.m_vPos.z / 16);
        p->m_Action.m_nActionTime += kPredictClipStep;
        if (!IsReplayPlayerAction(p->m_Action.m_nAction))
            continue;
        _AnimationSetInfo* info = GetAnimationSetInfo(p->m_Action.m_nAction);
        p->m_Action.m_pAnimSet = info->m_pSet;
        p->m_Action.m_nActionTime = WrapOnce(p->m_Action.m_nActionTime, PeriodOf(info->m_pSet, info));
    }
    if (m_pFootBall) {
        _FootBallStatus& s = m_pFootBall->GetStatus();
        s.m_Position = s.m_Position + s.m_Velocity;
        m_pFootBall->m_RenderPos = M3DXVector3(s.m_Position.x / 16, s.m_Position.y / 16, s.m_Position.z / 16);
    }
    StorageReplayInfo();
}
