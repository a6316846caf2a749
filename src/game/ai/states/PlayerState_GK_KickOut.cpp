// Player state 19: the goalkeeper's release from the hands.
#include "src/game/ai/states/PlayerState_GK_KickOut.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/murv/src/SoundTables.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

namespace {

enum {
    kFrameMs = 50,
    kBehKickOut = 153,          // "091_GK_KICK_OUT"
    kBehThrow = 169,            // "103_GK_THROW_BALL" (170 mirrored)
    kBehThrowMirrored = 170,
    kBehThrowShort = 171,       // "104_GK_THROW_BALL_SHORT" (172 mirrored)
    kBehThrowShortMirrored = 172,
    kNameRising = 463,          // the rising reading of a recorded name
    kNullKickLength = 51200,    // a release without a record goes this far ahead
};

const char kThrowPhrase[] = "vfx_goalkeeper_throws_ball";

// The sound slot of the throw phrase, -1 when the sound table has none.
int ThrowPhraseSlot()
{
    static const int slot = [] {
        for (int i = kSndPhraseFirst; i <= kSndPhraseLast; ++i)
            if (std::strcmp(SoundFileName(i), kThrowPhrase) == 0)
                return i;
        return -1;
    }();
    return slot;
}

// Frame count of a clip from the player's library; 0 when unknown.
int ClipFrames(const CPlayer* p, int action)
{
    if (!p->m_pAnimLibrary)
        return 0;
    const _AnimationSetInfo* info = p->m_pAnimLibrary->GetAnimationSetInfo(action);
    return (info && info->m_nFrames > 0) ? info->m_nFrames : 0;
}

bool AttacksPlusX(const CPlayer* p) { return !p->m_pTeam || p->m_pTeam->m_bSide != 0; }

}  // namespace

int CPlayerState_GK_KickOut::BehaviorOfRelease(int kind, int releaseSide)
{
    switch (kind) {
    case 1: return releaseSide < 0 ? kBehThrowMirrored : kBehThrow;
    case 2: return releaseSide < 0 ? kBehThrowShortMirrored : kBehThrowShort;
    default: return kBehKickOut;
    }
}

void CPlayerState_GK_KickOut::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    m_bReleased = 0;
    m_nReleaseFrame = -1;
    if (param) {
        m_Param = *static_cast<const _State_Param_GK_KickOut*>(param);
    } else {
        // No record: a kick along his facing.
        m_Param = _State_Param_GK_KickOut();
        m_Param.m_vTarget = mv.m_vPos + CVectorHelper::Vec3FromDirAndLen(kNullKickLength, mv.m_nDir);
    }
    if (m_Param.m_nKind < 0 || m_Param.m_nKind > 2) {
        std::printf("GK_KickOut: release kind %d unknown, kicked instead\n", (int)m_Param.m_nKind);
        m_Param.m_nKind = 0;
    }
    if (pl->m_pShare)
        pl->m_pShare->m_pLastKicker = pl;

    CPlayer* receiver = m_Param.m_pReceiver;
    if (receiver) {
        const M3DXVector3& at = receiver->m_Move.m_vPos;
        m_nReleaseDir = CVectorHelper::DirFromCoordinate(at.x - mv.m_vPos.x, at.z - mv.m_vPos.z);
    } else {
        m_nReleaseDir = mv.m_nDir & 15;
    }
    m_nStartDegree = mv.m_nAngle;

    const int side = CVectorHelper::DirDiff(mv.m_nDir, m_nReleaseDir);
    const int b = BehaviorOfRelease(m_Param.m_nKind, side);
    pl->SetBehavior(b, 0);
    mv.m_nSpeed = mv.m_nSpeedRunLow;
    if (m_Param.m_nKind != 0)
        PlayThrowCommentary();
    if (m_pBall)
        m_pBall->UpdateBallInfo();

    // Key frame and end frame from the behaviour's record and the clip,
    // kept inside the clip before they index or divide.
    _PlayerKeyFrameInfo key;
    GetPlayerKeyFrameInfo(b, &key);
    const int frames = ClipFrames(pl, key.m_nAction);
    int S = (int8_t)key.m_nLeadFrames;
    if (S < 0)
        S = 0;
    if (frames > 0 && S > frames - 1)
        S = frames - 1;
    int K = key.m_nKeyFrame - S;
    if (b != kBehThrowShort && b != kBehThrowShortMirrored)
        K -= 1;
    if (K < 0)
        K = 0;
    // K' and E count from the entry frame, where the clip starts; the clock
    // starts at the entry frame's time, so both are compared with it
    // shifted by S (measured from 0 the release would be missed whenever the
    // entry frame lies past half of K').
    m_nKeyFrame = K;
    m_nEndFrame = frames - S - 1;
    if (m_nEndFrame <= K)
        m_nEndFrame = K + 1;  // the release always comes before the end
    m_nEntryFrame = S;
    m_nElapsedMs = S * kFrameMs;
    m_nFrame = m_nPrevFrame = S;
    mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, mv.m_nDir);

    const M3DXVector3& t = m_Param.m_vTarget;
    const int toTarget = CVectorHelper::DegreeFromCoordinate(t.x - mv.m_vPos.x, t.z - mv.m_vPos.z);
    m_nTotalTurn = CVectorHelper::DegreeDiff(m_nStartDegree, toTarget);
    m_nTurnPerFrame = m_nTotalTurn / (K > 0 ? K : 1);
}

void CPlayerState_GK_KickOut::Update()
{
    if (IsComplete())
        return;
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;

    // He stays inside his penalty area.
    mv.m_vPos.z = std::clamp(mv.m_vPos.z, (int)-kAreaHalfWidth, (int)kAreaHalfWidth);
    const int own = AttacksPlusX(pl) ? -1 : 1;
    if (mv.m_vPos.x * own < kAreaNearX)
        mv.m_vPos.x = own * kAreaNearX;

    const int K = m_nKeyFrame;
    const int S = m_nEntryFrame;
    const int tick = pl->GetTickTimeOffset(true);
    if (pl->IsCanEnterKeyFrame(m_nElapsedMs, (S + K) * kFrameMs, tick)) {
        if (!m_bReleased)
            Release();
        mv.m_nSpeed = 0;
        mv.m_vVelocity = M3DXVector3();
    }

    m_nElapsedMs += tick;
    m_nPrevFrame = m_nFrame;
    m_nFrame = m_nElapsedMs / kFrameMs;
    if (m_nFrame < S + K && K > 0) {
        const int turned = (int)((int64_t)(m_nElapsedMs - S * kFrameMs) * m_nTotalTurn / (K * kFrameMs));
        mv.m_nAngle = (uint16_t)((m_nStartDegree + turned) & 0xFFFF);
        mv.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(mv.m_nAngle);
    }
    if (m_nFrame >= S + m_nEndFrame) {
        SetComplete(true);
        pl->SetState(PLAYER_STATE_GK_GUARDMOVE, pl);
    }
}

void CPlayerState_GK_KickOut::Release()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    _TeamShareStatus* share = pl->m_pShare;
    CFootBall* ball = m_pBall ? m_pBall : pl->GetShareBall();
    m_bReleased = 1;
    // Only the focus player sends the ball.
    if (!share || !ball || share->m_pBallOwner != pl)
        return;
    if (m_Param.m_nKind == 2) {
        M3DXVector3 target = m_Param.m_vTarget;
        CPlayer* receiver = nullptr;
        if (pl->SelectPassPoint(mv.m_nDir, SELECTPASSPOINT_SHORTPASS, 100, &target, &receiver)) {
            m_Param.m_vTarget = target;
            m_Param.m_pReceiver = receiver;
        }
    }
    const M3DXVector3& t = m_Param.m_vTarget;
    if (m_Param.m_nKind == 0)
        ball->SetBallOutTo(FOOTBALL_STATE_LONG_PASS, t.x, t.z, -1, -1, -1, 1, -1, -1);
    else
        ball->SetBallOutTo(FOOTBALL_STATE_PASS, t.x, t.z, 0, 0, 0, 0, -1, -1);
    pl->LoseBall();
    ball->UpdateBallInfo();
    share->m_pOwnerBeforeKick = share->m_pLastBallOwner;
    m_nReleaseFrame = m_nFrame;
    if (m_Param.m_nKind != 0) {
        mv.m_nSpeed = 0;
        mv.m_vVelocity = M3DXVector3();
    }
    if (CPlayer* receiver = m_Param.m_pReceiver) {
        receiver->SetBallReceiver();
        // He looks after the ball he played.
        const M3DXVector3& at = receiver->m_Move.m_vPos;
        const M3DXVector3& from = ball->GetPosition();
        mv.m_nDir = (uint16_t)CVectorHelper::DirFromCoordinate(at.x - from.x, at.z - from.z);
        mv.m_nAngle = (uint16_t)(mv.m_nDir * 4096);
    }
}

void CPlayerState_GK_KickOut::PlayThrowCommentary()
{
    CPlayer* pl = m_pPlayer;
    const int phrase = ThrowPhraseSlot();
    if (phrase < 0 || !pl->m_pDataBase)
        return;
    char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
    std::copy(pl->m_pDataBase->Name(), pl->m_pDataBase->Name() + sizeof name - 1, name);
    const int i = MatchHost()->FindSurnameSound(name);
    if (i < 0)
        return;
    const int slots[2] = {MatchHost()->GetSurnameStreamOffset(i) + kNameRising, phrase};
    MatchHost()->PlayMatchConcat(slots, 2);
}
