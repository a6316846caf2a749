// Player state 11: the short pass along the ground, the one-two and the
// through ball; and the kick cycle that the pass states share.
#include "src/game/ai/states/PlayerState_ShortPass.h"

#include <algorithm>
#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerNameSound.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

namespace {

enum {
    kFrameMs = 50,
    kTurnUnit = 4096,
    kContactTolerance = 150,
    kBodyDropStep = 200,
    kFastKickRunUp = 550,    // run-up limit of the fast kicks 218 and 219
    kEarlyEndFrames = 5,     // a running kick ends this much earlier
    kAITypeTraining = 5,
    kTrainingPass = 5,
    kTrainingPassB = 28,
    kTrainingThrough = 6,
    kTrainingThroughB = 29,
    kTrainingOneTwo = 12,
};

bool In(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

CDevice* DeviceOf(const CPlayer* p)
{
    CTeamManager* tm = p->m_pShare ? p->m_pShare->m_pTeamManager : nullptr;
    return tm ? tm->m_pDevice : nullptr;
}

// The facing of a team's attack: +x or -x.
int AttackDir(const CPlayer* p) { return (!p->m_pTeam || p->m_pTeam->m_bSide) ? 4 : 12; }

}  // namespace

// ---- the kick cycle ------------------------------------------------------------

bool KickCycle::VerticalRunUp(int state, int behavior, int* constant, int* floor)
{
    struct Row {
        int behavior, constant, floor;
    };
    static const Row kShortPass[] = {
        {91, -1500, -200}, {92, -1500, -200}, {96, -5000, -200}, {97, -4600, -200}, {98, -4600, -200},
    };
    static const Row kLongPass[] = {
        {116, -2750, 0}, {117, -2750, 0}, {114, -1600, -200}, {115, -1600, -200},
        {96, -5000, -500}, {97, -4600, -300}, {98, -4600, -300},
    };
    const Row* rows = state == PLAYER_STATE_SHORTPASS ? kShortPass : kLongPass;
    const size_t n = state == PLAYER_STATE_SHORTPASS ? sizeof kShortPass / sizeof kShortPass[0]
                                                     : sizeof kLongPass / sizeof kLongPass[0];
    for (size_t i = 0; i < n; ++i) {
        if (rows[i].behavior == behavior) {
            *constant = rows[i].constant;
            *floor = rows[i].floor;
            return true;
        }
    }
    return false;
}

int KickCycle::ClipFrames(const CPlayer* p, int action)
{
    if (!p->m_pAnimLibrary)
        return 1;
    const _AnimationSetInfo* info = p->m_pAnimLibrary->GetAnimationSetInfo(action);
    return (info && info->m_nFrames > 0) ? info->m_nFrames : 1;
}

bool KickCycle::InterruptedTurn(CPlayer* p, int* degree, int* dir)
{
    const int prev = p->m_Move.m_nPrevState;
    if (prev == PLAYER_STATE_TURNON) {
        *degree = p->m_StateTurnOn.GetCurrentDegree() & 0xFFFF;
        *dir = p->m_StateTurnOn.GetCurrentDir() & 15;
        return true;
    }
    if (prev == PLAYER_STATE_TURNONWITHBALL) {
        *degree = p->m_StateTurnOnWithBall.GetCurrentDegree() & 0xFFFF;
        *dir = p->m_StateTurnOnWithBall.GetCurrentDir() & 15;
        return true;
    }
    return false;
}

void KickCycle::Start(CPlayerState& st, int behavior, int turn, M3DXVector3& runUp, int8_t flat, bool airAlways,
                      _PlayerKeyFrameInfo& key, M3DXVector3& velocity, int32_t& endFrame, int32_t& clock,
                      int32_t& frame, int32_t& prevFrame, int32_t& startDegree, int32_t& totalTurn)
{
    CPlayer* pl = st.m_pPlayer;
    _PlayerMove& mv = *st.m_pMotion;
    CFootBall* ball = st.m_pBall;
    // 1.
    GetPlayerKeyFrameInfo(behavior, &key);
    const int K = key.m_nKeyFrame;
    const int S = (int8_t)key.m_nLeadFrames;
    const int action = key.m_nAction;
    const int state = st.GetState();
    // 2. Vertical run-up.
    int constant = 0, floor = 0;
    if (VerticalRunUp(state, behavior, &constant, &floor)) {
        M3DXVector3 at;
        if (ball)
            ball->GetFutureFramePos(pl->GetAnimRealFrame(action, (float)K), &at);
        runUp.y = std::max(at.y + constant, floor);
    }
    if (state == PLAYER_STATE_SHORTPASS && (behavior == 218 || behavior == 219)) {
        const int len = CVectorHelper::Distance(runUp.x, runUp.z);
        if (len > kFastKickRunUp) {
            const M3DXVector3 v = CVectorHelper::Vec3FromCoordinateAndLen(kFastKickRunUp, runUp.x, runUp.z);
            runUp = M3DXVector3(v.x, 0, v.z);
        }
    }
    if (flat)
        runUp.y = 0;
    // 3. The nearest opponent jumps with an airborne kicker.
    if (pl->IsAirAction(behavior) && (airAlways || !flat)) {
        M3DXVector3 point(mv.m_vPos.x + runUp.x, 0, mv.m_vPos.z + runUp.z);
        pl->BeginDefendMeHigh(&point);
    }
    // 4. Run-up velocity; a key frame or clip speed from the data that gives
    // no real frames counts as one tenth of a frame.
    if (K != S) {
        int div = (int)(10.0f * pl->GetAnimRealFrame(action, (float)(K - S)));
        if (div < 1)
            div = 1;
        velocity = M3DXVector3(runUp.x * 10 / div, runUp.y * 10 / div, runUp.z * 10 / div);
    } else {
        velocity = runUp;
    }
    // The run-up is run, not leapt: over a short run-up window a long run-up
    // would carry the kicker faster than he can sprint (a metre in one
    // frame). Its speed over the ground is held at his sprint; the kick's
    // reach meets the ball from a little farther back.
    const int sprint = std::max<int>(mv.m_nSpeedFast, mv.m_nSpeedRun);
    const int ground = CVectorHelper::Distance(velocity.x, velocity.z);
    if (sprint > 0 && ground > sprint) {
        const M3DXVector3 v = CVectorHelper::Vec3FromCoordinateAndLen(sprint, velocity.x, velocity.z);
        velocity = M3DXVector3(v.x, velocity.y, v.z);
    }
    mv.m_vVelocity = velocity;
    mv.m_nSpeed = CVectorHelper::Distance(velocity.x, velocity.z);
    // 5. A clip too short for its entry and key frames still plays past the
    // key frame, so that the kick can happen.
    endFrame = ClipFrames(pl, action) - S - 2;
    if (endFrame <= K)
        endFrame = K + 1;
    // 6. A kick out of a turn starts where the turn had got to.
    int degree = 0, dir = 0;
    if (InterruptedTurn(pl, &degree, &dir)) {
        mv.m_nAngle = (uint16_t)degree;
        mv.m_nDir = (uint16_t)dir;
    }
    startDegree = mv.m_nAngle;
    if (ball)
        ball->m_nKickerFacing = startDegree;
    totalTurn = turn * kTurnUnit;
    // 7. The kick's clip starts first, so that this frame's time counts at
    // the kick's own clip speed: counted at the speed of the clip it
    // replaces (a standing player's plays at up to twice the normal speed)
    // the key frame came up to two frames before the ball the kick was
    // chosen for, and the kick missed it.
    pl->SetBehavior(behavior, 1);
    clock = S * kFrameMs + pl->GetTickTimeOffset(true, true);
    frame = prevFrame = S;
}

void KickCycle::AfterKeyFrame(CPlayerState& st, int speed, int degree)
{
    _PlayerMove& mv = *st.m_pMotion;
    mv.m_nSpeed = speed;
    mv.m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen(speed, degree);
    int& y = mv.m_vPos.y;
    if (std::abs(y) < kBodyDropStep)
        y = 0;
    else
        y += y > 0 ? -kBodyDropStep : kBodyDropStep;
}

int KickCycle::AdvanceClock(CPlayerState& st, int32_t& clock, int32_t frame, int key, int startDegree, int totalTurn)
{
    _PlayerMove& mv = *st.m_pMotion;
    clock += st.m_pPlayer->GetTickTimeOffset(true);
    if (frame < key && key > 0) {
        const int deg = startDegree + (int)((int64_t)clock * totalTurn / (key * kFrameMs));
        mv.m_nAngle = (uint16_t)(deg & 0xFFFF);
        mv.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(mv.m_nAngle);
    }
    return clock / kFrameMs;
}

void KickCycle::WriteKickRecord(CPlayer* kicker, CPlayer* ownerBefore)
{
    _TeamShareStatus* s = kicker->m_pShare;
    CFootBall* ball = kicker->GetShareBall();
    if (!s)
        return;
    s->m_pLastKicker = kicker;
    s->m_pOwnerBeforeKick = ownerBefore;
    s->m_vLastKickBallPos = ball ? ball->GetPosition() : kicker->m_Move.m_vPos;
}

CPlayer* KickCycle::NearestTeamMate(CPlayer* kicker, const M3DXVector3& point)
{
    CTeam* team = kicker->m_pTeam;
    if (!team)
        return nullptr;
    CPlayer* best = nullptr;
    int bestDist = 0;
    for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
        CPlayer* p = team->GetPlayer(s);
        if (!p || p->m_nControl == PLAYER_CONTROL_NONE)
            continue;
        const int d = CVectorHelper::Distance(p->m_Move.m_vPos.x - point.x, p->m_Move.m_vPos.z - point.z);
        if (!best || d < bestDist) {
            best = p;
            bestDist = d;
        }
    }
    return best;
}

void KickCycle::TrainingStep(CPlayer* p, int step)
{
    CDevice* dev = DeviceOf(p);
    if (dev && (int)dev->GetAIType() == (int)kAITypeTraining)
        dev->WaitTrainingStateComplete((_TrainingState)step);
}

// ---- the short pass -------------------------------------------------------------

void CPlayerState_ShortPass::Start(void* param)
{
    CPlayerState::Start(param);
    m_bKicked = 0;
    m_bOneTwoDone = 0;
    m_nElapsedMs = m_nFrame = m_nPrevFrame = 0;
    if (!param) {
        // A kick needs its record; without one the player stands, kicks
        // nothing and the state ends at its first update.
        m_Param = _State_Param_ShortPass();
        m_Param.m_nKickDir = m_pMotion->m_nDir;
        m_KeyFrame = _PlayerKeyFrameInfo();
        m_bKicked = 1;
        m_nEndFrame = 0;
        m_pMotion->m_nSpeed = 0;
        m_pMotion->m_vVelocity = M3DXVector3();
        return;
    }
    m_Param = *static_cast<const _State_Param_ShortPass*>(param);
    m_nStartMatchState = m_pPlayer->GetShareMatchState();
    KickCycle::Start(*this, m_Param.m_nBehavior, m_Param.m_nTurn, m_Param.m_vRunUp, m_Param.m_bFlat, false,
                     m_KeyFrame, m_vRunUpVelocity, m_nEndFrame, m_nElapsedMs, m_nFrame, m_nPrevFrame,
                     m_nStartDegree, m_nTotalTurn);
}

void CPlayerState_ShortPass::Update()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const int K = m_KeyFrame.m_nKeyFrame;
    const int beh = m_Param.m_nBehavior;
    // 1. The contact attempt inside the key-frame window.
    if (!m_bKicked && pl->IsCanEnterKeyFrame(m_nElapsedMs, K * kFrameMs, pl->GetTickTimeOffset(false))) {
        m_bKicked = TryKick() ? 1 : 0;
        if (m_bKicked)
            pl->CancelGetBallCommandAfterDirect();
    }
    // A running kick ends early.
    if (m_nFrame == K + 1 && mv.m_nCommand == PLAYER_COMMAND_RUNTO && In(mv.m_nBehavior, {82, 83, 88, 221}))
        m_nEndFrame -= kEarlyEndFrames;
    // 2. The speed after the key frame.
    if (m_nFrame >= K) {
        int speed = 0;
        if (In(beh, {82, 83, 89, 90}))
            speed = mv.m_nSpeedRun / 2;
        else if (beh >= 84 && beh <= 87)
            speed = 10;
        else if (beh == 91 || beh == 92)
            speed = mv.m_nSpeedWalk;
        KickCycle::AfterKeyFrame(*this, speed, mv.m_nAngle);
    }
    // 3.
    m_nPrevFrame = m_nFrame;
    m_nFrame = KickCycle::AdvanceClock(*this, m_nElapsedMs, m_nFrame, K, m_nStartDegree, m_nTotalTurn);
    // 4. The end of the clip.
    if (m_nFrame < m_nEndFrame)
        return;
    if (!In(beh, {89, 90, 97, 98, 99})) {
        const int d = m_Param.m_nKickDir & 15;
        mv.m_nDir = (uint16_t)d;
        mv.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(d);
    }
    if (pl->IsOneTwoPassPlayer()) {
        const int d = AttackDir(pl);
        mv.m_nDir = (uint16_t)d;
        mv.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(d);
    }
    mv.m_nSpeed = 0;
    mv.m_vVelocity = M3DXVector3();
    SetComplete(true);
    if (!m_bKicked)
        pl->CancelGetBallCommandAfterDirect();
    CheckOneTwo();
    pl->ClearPowerGuage();
    if (m_Param.m_nResumeState != 0)
        pl->ResumeState((PLAYER_STATE)m_Param.m_nResumeState);
}

namespace {

enum {
    kNameFalling = 462,           // readings of a recorded name: + entry
    kNameRising = 463,
    kNameFlat = 464,
    kStreamSmartPass = 5010,      // "vfx_smart_pass"
    kStreamAmbitiousPass = 4754,  // "vfx_ambitious_pass"
    kStreamGoodSolution = 4874,   // "vfx_good_solution"
    kStreamBackwardPass = 4755,   // "vfx_backward_pass"
    kStreamCentering = 4771,      // "vfx_centering"
    kStreamOneTwo = 4923,         // "vfx_one_two"
    kStreamOneTwo1 = 4924,        // "vfx_one_two_pass_01"
    kStreamOneTwo2 = 4926,        // "vfx_one_two_pass_02"
    kPitchX = 135168,             // the pitch: |x| and |z| at most
    kPitchZ = 86016,
    kBoxX = 92160,                // the box: beyond this x toward the attacked goal
    kBoxZ = 50431,                // ... with |z| at most this
    kBackwardPass = 12800,        // a midfielder's pass this far back is remarked on
    kMidfieldLine = 2,
};

// The line that comments a short pass: after a cross, into the box, a
// backward pass of a midfielder, the wall's return of a one-two.
void PlayShortPassCommentary(CPlayer* pl, bool wall, bool through, int ballBefore, CPlayer* receiver,
                             const M3DXVector3& target)
{
    _TeamShareStatus* share = pl->m_pShare;
    if (!share)
        return;
    IMatchHost* host = MatchHost();
    const int kicker = PlayerNameStreamEntry(pl);
    if (ballBefore == FOOTBALL_STATE_CROSS) {
        CPlayer* last = share->m_pLastBallOwner;
        const int other = last && last != pl ? PlayerNameStreamEntry(last) : -1;
        if (kicker >= 0 && other >= 0)
            PlayMatchConcat({kicker + kNameRising, kStreamCentering, other + kNameFalling});
        return;
    }
    if (wall && through) {
        const int side = pl->GetTeamID();
        CPlayer* starter = (side == 0 || side == 1) ? share->m_pOneTwoStarter[side] : nullptr;
        const int first = PlayerNameStreamEntry(starter);
        if (Math::PresentationRandom(1) == 0 || first < 0 || kicker < 0)
            host->PlayMatchStream(kStreamOneTwo);
        else
            PlayMatchConcat({first + kNameRising, kStreamOneTwo1, kicker + kNameFlat, kStreamOneTwo2});
        return;
    }
    if (!receiver || std::abs(target.x) > kPitchX || std::abs(target.z) > kPitchZ)
        return;
    const int attackX = pl->m_pTeam ? pl->m_pTeam->ConvertPos(kBoxX) : kBoxX;
    const bool beyond = attackX > 0 ? target.x > attackX : target.x < attackX;
    if (beyond && std::abs(target.z) <= kBoxZ) {
        if (through)
            host->PlayMatchStream(kStreamAmbitiousPass);
        else if (Math::PresentationRandom(100) < 35)
            host->PlayMatchStream(kStreamSmartPass);
        return;
    }
    if (beyond && receiver->IsInForbiddenZone(0)) {
        host->PlayMatchStream(kStreamGoodSolution);
        return;
    }
    const int back = attackX > 0 ? pl->m_Move.m_vPos.x - target.x : target.x - pl->m_Move.m_vPos.x;
    if (pl->m_nFormationLine == kMidfieldLine && back > kBackwardPass) {
        const int to = PlayerNameStreamEntry(receiver);
        if (kicker >= 0 && to >= 0)
            PlayMatchConcat({kicker + kNameRising, kStreamBackwardPass, to + kNameFalling});
    }
}

}  // namespace

bool CPlayerState_ShortPass::TryKick()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    CFootBall* ball = m_pBall;
    if (!ball)
        return false;
    const int K = m_KeyFrame.m_nKeyFrame;
    // 1. - 2.
    CPlayer* holder = ball->GetCapture();
    if (holder != pl &&
        !pl->CheckCanCollideBall(m_KeyFrame.m_nContactDist, (m_KeyFrame.m_nContactDir + mv.m_nDir) & 15,
                                 m_Param.m_nContactLow, m_Param.m_nContactHigh, kContactTolerance, K, m_nElapsedMs))
        return false;
    CPlayer* focus = pl->GetShareBallOwner();
    if ((focus && focus != pl) || (holder && holder != pl))
        return false;
    // 3. (How the ball came: the commentary remarks on a pass after a cross.)
    const int ballBefore = ball->GetBallState();
    CPlayer* ownerBefore = pl->m_pShare ? pl->m_pShare->m_pLastBallOwner : nullptr;
    const bool wall = pl->IsOneTwoPassWall();
    if (wall)
        m_Param.m_bThrough = 1;
    pl->GetBall(false);
    // 4. The target.
    CPlayer* receiver = m_Param.m_pReceiver;
    M3DXVector3 target(m_Param.m_vTarget.x, 0, m_Param.m_vTarget.z);
    if (receiver && !m_Param.m_bThrough) {
        M3DXVector3 point = target;
        CPlayer* chosen = nullptr;
        if (pl->SelectPassPoint_ShortPass(mv.m_nDir, (SELECTPASSPOINT_TYPE)0, 0, &point, &chosen, true, receiver))
            target = M3DXVector3(point.x, 0, point.z);
    }
    // 5.
    KickCycle::WriteKickRecord(pl, ownerBefore);
    if (pl->GetShareMatchState() != MATCH_STATE_NORMAL)
        pl->ClearInputCache(1, 1);
    // 6. The kick.
    const bool through = m_Param.m_bThrough && receiver;
    if (through)
        ball->SetBallOutTo(FOOTBALL_STATE_THROUGH_PASS, target.x, target.z, receiver->GetTeamID(), receiver->m_nSlot, 0,
                           0, -1, -1);
    else
        ball->SetBallOutTo(FOOTBALL_STATE_PASS, target.x, target.z, 0, 0, 0, 0, -1, -1);
    // 7. The fast kicks are already on their way.
    const int beh = m_Param.m_nBehavior;
    if (beh == 88 || beh == 221) {
        ball->UpdateBallInfo();
    } else if (beh == 218 || beh == 219) {
        ball->UpdateBallInfo();
        ball->UpdateBallInfo();
    }
    // 8.
    PlayShortPassCommentary(pl, wall, through, ballBefore, receiver, target);
    pl->LoseBall();
    if (through && pl->m_pInput && pl->m_pInput->GetPowerGuage())
        pl->m_pInput->GetPowerGuage()->m_bOneTwo = 0;
    if (pl->m_pShare && pl->m_pShare->m_pTeamManager && pl->m_pTeam)
        pl->m_pShare->m_pTeamManager->FindAllOffsidePlayer(pl->m_pTeam);
    if (m_nStartMatchState == MATCH_STATE_NORMAL) {
        KickCycle::TrainingStep(pl, through ? kTrainingThrough : kTrainingPass);
        KickCycle::TrainingStep(pl, through ? kTrainingThroughB : kTrainingPassB);
    }
    // 9. The receiver.
    CheckOneTwo();
    if (!receiver)
        receiver = KickCycle::NearestTeamMate(pl, target);
    if (receiver)
        receiver->SetBallReceiver();
    return true;
}

void CPlayerState_ShortPass::CheckOneTwo()
{
    if (m_bOneTwoDone)
        return;
    CPlayer* pl = m_pPlayer;
    CPlayer* receiver = m_Param.m_pReceiver;
    if (!receiver || receiver->m_pInput || !pl->m_pInput)
        return;
    CActionPowerGuage* gauge = pl->m_pInput->GetPowerGuage();
    if (!gauge || !gauge->m_bOneTwo)
        return;
    m_bOneTwoDone = 1;
    pl->SetOneTwoPass(receiver);
    if (m_nStartMatchState == MATCH_STATE_NORMAL)
        KickCycle::TrainingStep(pl, kTrainingOneTwo);
}
