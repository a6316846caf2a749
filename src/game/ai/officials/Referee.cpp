/*
 * Runs the referee through two linked layers, a current command and a current state, both pointing
 * at objects the referee itself holds. UpdateRefereeAI advances the state and then the command,
 * and falls back to waiting when both have nothing left to do. UpdatePosition turns the velocity
 * into a position, and AdvanceFrame moves the clip time along. Behaviors are mapped to a clip and
 * a mirror flag, which SetCurrentAction loads into the action record. Initialize has to run before
 * the updates, because it hands the commands and states their referee.
 */
#include "src/game/ai/officials/Referee.h"

#include <cstdio>
#include <cstdlib>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

namespace {

// Scale of the referee skeleton's bone positions.
constexpr float kSkeletonScale = 1.2f;

}  // namespace

CReferee::CReferee() { m_Motion.m_vPos = M3DXVector3(0, 0, kOffPitchZ); }

CReferee::~CReferee()
{
    // The current pointers only refer to member objects, so they are cleared and nothing is
    // deleted.
    m_pCurCommand = nullptr;
    m_pCurState = nullptr;
}

void CReferee::Initialize(_TeamShareStatus* status, CAnimationManager* presenter)
{
    m_pShareStatus = status;
    m_pAnimationManager = presenter;
    // The clip is found only if the animation library is already set; otherwise the action starts
    // with no clip and length 0.
    SetCurrentAction(REFEREE_ACTION_STAND, 0, 0);
    CRefereeCommand* commands[] = {&m_CmdWait, &m_CmdRunTo, &m_CmdTurnOn, &m_CmdEmotion, &m_CmdRaiseCard};
    for (CRefereeCommand* c : commands)
        c->Initialize(this);
    CRefereeState* states[] = {&m_StateWait, &m_StateRunTo, &m_StateTurnOn, &m_StateEmotion, &m_StateRaiseCard};
    for (CRefereeState* s : states)
        s->Initialize(this);
    m_Motion.m_nSpeedWalk = _RefereeMotionRecord::kWalkSpeed;
    m_Motion.m_nSpeedBriskWalk = _RefereeMotionRecord::kBriskWalkSpeed;
    m_Motion.m_nSpeedRun = _RefereeMotionRecord::kRunSpeed;
    m_Motion.m_nSpeedFourth = _RefereeMotionRecord::kFourthSpeed;
    m_Motion.m_nBackPercent = _RefereeMotionRecord::kBackPercent;
    m_bSignalFlag = 0;
}

// ---- helpers -------------------------------------------------------------------

int CReferee::GetMatchState() const { return m_pShareStatus ? m_pShareStatus->m_eMatchState : MATCH_STATE_NONE; }

// The time step is held at 1 or more, so the clip time still advances when the host reports zero
// or a negative offset.
int CReferee::GetFrameTime()
{
    const int t = MatchHost()->GetTickTimeOffset(false);
    return t < 1 ? 1 : t;
}

CTeam* CReferee::GetMatchStateTeam() const { return m_pShareStatus ? m_pShareStatus->m_pAwardedTeam : nullptr; }

// Without a library, or for a slot with no frames, the count falls back to that of animation 0,
// whichever action was asked for.
int CReferee::GetClipFrameCount(int action)
{
    if (m_pAnimLibrary) {
        const _AnimationSetInfo* slot = m_pAnimLibrary->GetRefereeAnimationSetInfo(action);
        if (slot && slot->m_nFrames > 0)
            return slot->m_nFrames;
    }
    return GetAnimationFrameCount(0);
}

// ---- per frame ---------------------------------------------------------------------

void CReferee::UpdateRefereeAI()
{
    if (m_nAvailable == REFEREE_OFF)
        return;
    // The state goes first, so a command sees in the same frame that its state has just completed.
    UpdateState();
    UpdateCommand();
}

void CReferee::UpdatePosition()
{
    if (m_nAvailable == REFEREE_OFF)
        return;
    _RefereeMotionRecord& m = m_Motion;
    m.m_vPrevPos = m.m_vPos;
    // Speed ramp: only a run that did not come out of a turn accelerates.
    if (m_nCurState == REFEREE_STATE_RUNTO && m_nPrevState != REFEREE_STATE_TURNON) {
        // The ramp adds 1/56 of the run speed per call, whatever the frame time. The last step may
        // pass the target by less than one step; the next call clamps it.
        if (m.m_nSpeed >= m.m_nTargetSpeed)
            m.m_nSpeed = m.m_nTargetSpeed;
        else
            m.m_nSpeed += m.m_nSpeedRun / 56;
    } else {
        m.m_nSpeed = m.m_nTargetSpeed;
    }
    // The velocity is a displacement per 50 ms.
    const int t = GetFrameTime();
    // The product is taken in 64 bits so that a large velocity cannot overflow before the
    // division. With a velocity of 800 and 33 ms, the step is 26400 / 50 = 528.
    m.m_vPos.x += (int32_t)((int64_t)m.m_vVelocity.x * t / 50);
    m.m_vPos.y += (int32_t)((int64_t)m.m_vVelocity.y * t / 50);
    m.m_vPos.z += (int32_t)((int64_t)m.m_vVelocity.z * t / 50);
    m_Action.m_vPrevRenderPos = m_Action.m_vRenderPos;
    // The rendered position is the motion position divided by 16, so a step of 528 shows as 33.
    // The shift rounds negative values down, not toward zero.
    m_Action.m_vRenderPos = M3DXVector3(m.m_vPos.x >> 4, m.m_vPos.y >> 4, m.m_vPos.z >> 4);
    m_Action.m_nRenderAngle = m.m_nAngle;
}

void CReferee::AdvanceFrame()
{
    _RefereeActionRecord& a = m_Action;
    const int t = GetFrameTime();
    // The clip clock gains 512 units per 33 ms; a 50 ms frame gives 25600 / 33 = 775.
    a.m_nTime += t * 512 / 33;
    if (a.m_nTime >= a.m_nLength) {
        // A looping clip keeps the time left over past its end, so the cycle does not drift. Only
        // one length is taken off per call.
        if (IsLoopingBehavior(m_Motion.m_nBehavior)) {
            // An empty looping clip stays at its start.
            a.m_nTime = a.m_nLength > 0 ? a.m_nTime - a.m_nLength : 0;
            ++a.m_nLoop;
        } else {
            // A clip that does not loop holds its last moment, and a loop count of 1 marks it as
            // played through.
            a.m_nTime = a.m_nLength;
            a.m_nLoop = 1;
        }
    }
}

void CReferee::UpdateState()
{
    if (!m_pCurState)
        return;
    // The wait state is updated even when it is complete, as it has no end of its own here.
    if (m_pCurState->GetType() == REFEREE_STATE_WAIT || !m_pCurState->IsComplete()) {
        m_pCurState->Update();
        return;
    }
    // A completed state stays in place while its command is unfinished, leaving the command to
    // choose the next state.
    if (m_pCurCommand && !m_pCurCommand->IsComplete())
        return;
    SwitchToDefaultCommand();
}

void CReferee::UpdateCommand()
{
    if (m_pCurCommand && m_pCurCommand->GetType() != REFEREE_COMMAND_NONE && !m_pCurCommand->IsComplete())
        m_pCurCommand->UpdateCommand();
    else
        SwitchToDefaultCommand();
}

// ---- command and state switching ---------------------------------------------------

CRefereeCommand* CReferee::GetCommandObject(int n)
{
    switch (n) {
    case REFEREE_COMMAND_WAIT: return &m_CmdWait;
    case REFEREE_COMMAND_RUNTO: return &m_CmdRunTo;
    case REFEREE_COMMAND_TURNON: return &m_CmdTurnOn;
    case REFEREE_COMMAND_EMOTION: return &m_CmdEmotion;
    case REFEREE_COMMAND_RAISECARD: return &m_CmdRaiseCard;
    default: return nullptr;
    }
}

CRefereeState* CReferee::GetStateObject(int n)
{
    switch (n) {
    case REFEREE_STATE_WAIT: return &m_StateWait;
    case REFEREE_STATE_RUNTO: return &m_StateRunTo;
    case REFEREE_STATE_TURNON: return &m_StateTurnOn;
    case REFEREE_STATE_EMOTION: return &m_StateEmotion;
    case REFEREE_STATE_RAISECARD: return &m_StateRaiseCard;
    default: return nullptr;
    }
}

// Makes a command current and starts it with its parameter. The command being replaced gets no
// OnCancel here, so a caller that needs one calls CancelCurrentCommand first, as Reset does.
void CReferee::SetCommand(REFEREE_COMMAND n, void* param)
{
    // Clearing leaves the current and previous command numbers as they were; only the pointer
    // goes.
    if (n == REFEREE_COMMAND_NONE) {
        m_pCurCommand = nullptr;
        return;
    }
    CRefereeCommand* c = GetCommandObject(n);
    if (!c) {  // only the numbers 0..5 exist
        printf("referee: command %d ignored\n", (int)n);
        return;
    }
    // Pointer and numbers are set before OnCommand, so the command already finds itself current
    // when it starts.
    m_pCurCommand = c;
    m_nPrevCommand = m_nCurCommand;
    m_nCurCommand = n;
    c->OnCommand(param);
}

void CReferee::SetState(REFEREE_STATE n, void* param)
{
    if (n == REFEREE_STATE_NONE) {
        m_pCurState = nullptr;
        return;
    }
    CRefereeState* s = GetStateObject(n);
    if (!s) {
        printf("referee: state %d ignored\n", (int)n);
        return;
    }
    m_pCurState = s;
    // UpdatePosition reads the previous state to decide on the speed ramp, so it must be kept on
    // each switch. A turn followed by a run therefore takes the target speed at once.
    m_nPrevState = m_nCurState;
    m_nCurState = n;
    s->Start(param);
}

// Returns to a state through its ResumeState instead of Start, so it takes no parameter. The
// previous state number still moves on as in SetState.
void CReferee::ResumeState(REFEREE_STATE n)
{
    if ((int)n < REFEREE_STATE_NONE || (int)n >= REFEREE_STATE_COUNT) {
        printf("referee: resume of state %d ignored\n", (int)n);
        return;
    }
    if (n == REFEREE_STATE_RUNTO)
        m_pCurState = &m_StateRunTo;
    m_nPrevState = m_nCurState;
    m_nCurState = n;
    if (m_pCurState)
        m_pCurState->ResumeState();
}

// A finished command is not cancelled again, and the pointer stays set after the cancel.
void CReferee::CancelCurrentCommand()
{
    if (m_pCurCommand && !m_pCurCommand->IsComplete())
        m_pCurCommand->OnCancel();
}

// Gives the wait command only when nothing would be disturbed: not during the entrance, not while
// waiting, showing emotion or raising a card, and only for a referee that is fully on.
void CReferee::SwitchToDefaultCommand()
{
    if (GetMatchState() == MATCH_STATE_ENTRANCE)
        return;
    if (m_pCurState) {
        const REFEREE_STATE t = m_pCurState->GetType();
        if (t == REFEREE_STATE_WAIT || t == REFEREE_STATE_EMOTION || t == REFEREE_STATE_RAISECARD)
            return;
    }
    if (m_nAvailable != REFEREE_ON)
        return;
    // UpdateCommand comes here in each frame once the command is finished, so without this test
    // the wait command would be restarted over and over.
    if (m_pCurCommand == &m_CmdWait)
        return;
    SetCommand(REFEREE_COMMAND_WAIT, nullptr);
}

// Having no command at all counts as finished; IsStateFinished follows the same rule.
bool CReferee::IsCommandFinished() { return !m_pCurCommand || m_pCurCommand->IsComplete(); }

bool CReferee::IsStateFinished() { return !m_pCurState || m_pCurState->IsComplete(); }

void CReferee::Reset()
{
    SetBehavior(REFEREE_BEHAVIOR_STAND);
    // The cancel must come before SetCommand, which would replace the old command without telling
    // it.
    CancelCurrentCommand();
    SetCommand(REFEREE_COMMAND_WAIT, nullptr);
    if (m_pCurState)
        m_pCurState->SetComplete(true);
    SetState(REFEREE_STATE_WAIT, nullptr);
    // Motion is cleared last, so nothing the cancel or the starts above have set can keep the
    // referee moving.
    m_Motion.m_vVelocity = M3DXVector3();
    m_Motion.m_nTargetSpeed = 0;
}

// Moves only the motion position; the rendered one follows at the next UpdatePosition. A null
// pointer is ignored.
void CReferee::SetPosition(const M3DXVector3* pos)
{
    if (pos)
        m_Motion.m_vPos = *pos;
}

void CReferee::SetRotation(int angle)
{
    m_Motion.m_nAngle = (uint16_t)angle;
    // The top four bits of the 16-bit angle give one of 16 directions, each 4096 wide. The value
    // is cut, not rounded: 0x4000 and 0x4FFF are both direction 4.
    m_Motion.m_nDir = (uint16_t)((m_Motion.m_nAngle >> 12) & 15);
}

// ---- animation --------------------------------------------------------------------

bool CReferee::IsLoopingBehavior(REFEREE_BEHAVIOR b)
{
    switch (b) {
    case 3: case 4: case 6: case 7: case 18: case 21: return true;
    default: return false;
    }
}

// Several behaviors share one clip and differ only in the mirror flag. A number outside the ranges
// below gives the unmirrored stand, and either output may be null.
void CReferee::GetActionOfBehavior(REFEREE_BEHAVIOR b, REFEREE_ACTION* action, int8_t* mirror)
{
    int a = REFEREE_ACTION_STAND;
    int m = 0;
    if (b >= 1 && b <= 8) {
        a = b;
    } else if (b == 9 || b == 10) {
        a = REFEREE_ACTION_BACKRUN_TURN180;
        // Here the lower number of the pair is the mirrored one, as with 43 and 44; in the other
        // pairs it is the higher.
        m = b == 9;
    } else if (b == 11 || b == 12) {
        a = REFEREE_ACTION_TURN90;
        m = b == 12;
    } else if (b == 13 || b == 14) {
        a = REFEREE_ACTION_TURN90_TO_RUN;
        m = b == 14;
    } else if (b == 15 || b == 16) {
        a = REFEREE_ACTION_TURN180;
        m = b == 16;
    } else if (b >= 17 && b <= 19) {
        a = REFEREE_ACTION_SIDEWALK_START + (b - 17);
    } else if (b >= 20 && b <= 22) {
        // These are the mirrored forms of 17 to 19, so 21 plays the same clip as the side-step
        // loop 18.
        a = REFEREE_ACTION_SIDEWALK_START + (b - 20);
        m = 1;
    } else if (b == 23 || b == 24) {
        a = REFEREE_ACTION_KICK_OFF;
        m = b == 24;
    } else if (b >= 25 && b <= 27) {
        a = REFEREE_ACTION_DIRECTIONAL + (b - 25);
    } else if (b == 28 || b == 29) {
        a = REFEREE_ACTION_POINT_OUT;
        m = b == 29;
    } else if (b == 30 || b == 31) {
        a = REFEREE_ACTION_POINT_OUT_RUN;
        m = b == 31;
    } else if (b >= 32 && b <= 42) {
        // Behaviors 32 to 42 map to actions 22 to 32.
        a = b - 10;
    } else if (b == 43 || b == 44) {
        a = REFEREE_ACTION_THROW_IN;
        m = b == 43;
    } else if (b == 45) {
        a = REFEREE_ACTION_GOAL_KICK;
    } else if (b == 46) {
        a = REFEREE_ACTION_CORNER_KICK;
    }
    if (action)
        *action = (REFEREE_ACTION)a;
    if (mirror)
        *mirror = (int8_t)m;
}

void CReferee::SetBehavior(REFEREE_BEHAVIOR b)
{
    if (b < 0 || b >= REFEREE_BEHAVIOR_COUNT)
        return;
    const REFEREE_BEHAVIOR cur = m_Motion.m_nBehavior;
    // Standing, walking, running and the side-step loop continue without a
    // restart when asked again.
    if (b == cur && (cur == 0 || cur == 4 || cur == 6 || cur == 18))
        return;
    // Any other behavior starts again from time 0 when repeated, and then becomes its own previous
    // behavior.
    m_Motion.m_nPrevBehavior = cur;
    m_Motion.m_nBehavior = b;
    REFEREE_ACTION a;
    int8_t mirror;
    GetActionOfBehavior(b, &a, &mirror);
    SetCurrentAction(a, mirror, 0);
}

void CReferee::SetCurrentAction(REFEREE_ACTION a, int8_t mirror, int startOffset)
{
    const _AnimationSetInfo* slot = m_pAnimLibrary ? m_pAnimLibrary->GetRefereeAnimationSetInfo(a) : nullptr;
    m_Action.m_nTime = (3 * startOffset) / 4;
    // The length is half the clip's period, and the clip time counts in the same halved units.
    // With no slot it is 0, so AdvanceFrame finds the clip at its end on the next call.
    m_Action.m_nLength = slot ? slot->m_nPeriod >> 1 : 0;
    m_Action.m_eAction = a;
    m_Action.m_pAnimationSet = slot ? slot->m_pSet : nullptr;
    m_Action.m_nLoop = 0;
    m_Action.m_bMirror = mirror;
}

void CReferee::GetCurrentAction(REFEREE_ACTION* out, int8_t* mirrorOut) const
{
    if (out)
        *out = (REFEREE_ACTION)m_Action.m_eAction;
    if (mirrorOut)
        *mirrorOut = m_Action.m_bMirror;
}

M3DXVector3 CReferee::GetCommonPosition()
{
    M3DXVector3 r = m_Action.m_vRenderPos;
    const int a = m_Action.m_eAction;
    // For the other actions the rendered position is already the answer.
    if (a != REFEREE_ACTION_DIRECT_FREE_KICK && a != REFEREE_ACTION_POINT_WALK)
        return r;
    // The body's middle: between the head and the middle of the two toes,
    // in the clip's pose at the current clip time.
    int X = 0;
    int Z = 0;
    CM3DXSkinMesh* mesh = nullptr;
    if (m_pAnimationManager) {
        // An appearance outside 0 to 3 uses the first mesh.
        const int k = (m_nAppearance >= 0 && m_nAppearance < 4) ? m_nAppearance : 0;
        mesh = m_pAnimationManager->m_pRefereeMesh[k];
    }
    CM3DXAnimationSet* set = static_cast<CM3DXAnimationSet*>(m_Action.m_pAnimationSet);
    if (mesh && set) {
        // Doubling undoes the halving in SetCurrentAction. The time has to be set before the bones
        // are read, or they would show another moment of the clip.
        set->SetTime(m_Action.m_nTime * 2);
        const M3DXVector3 head = mesh->GetPatchFramePos(BONE_PATCH_HEAD, kSkeletonScale, true);
        const M3DXVector3 left = mesh->GetPatchFramePos(BONE_PATCH_L_TOE, kSkeletonScale, false);
        const M3DXVector3 right = mesh->GetPatchFramePos(BONE_PATCH_R_TOE, kSkeletonScale, false);
        // With the head at x 100 and the toes at 20 and 40, the middle is (100 + 30) / 2 = 65.
        X = (head.x + (left.x + right.x) / 2) / 2;
        Z = (head.z + (left.z + right.z) / 2) / 2;
    }
    const int angle = m_Action.m_nRenderAngle;
    const int c = FX_CosIdx(angle);
    const int s = FX_SinIdx(angle);
    r.y = (int)((float)r.y + 252.00002f);
    // Turns the offset from the model's axes to the pitch by the render angle. Sine and cosine
    // carry 12 fraction bits, hence the shift: at angle 0 the offset is added unchanged, at a
    // quarter turn X goes to z and -Z to x.
    r.z += (X * s + Z * c) >> 12;
    r.x += (X * c - Z * s) >> 12;
    return r;
}

// Aims at where the ball will be once the turn is done, and falls back to its present direction
// when there is no ball in play or the forecast does not fit.
int CReferee::GetBestDirTurnToBall()
{
    const int toBall = m_Motion.m_nBallDir & 15;
    CFootBall* ball = m_pShareStatus ? m_pShareStatus->m_pFootBall : nullptr;
    if (!ball || ball->GetBallState() == FOOTBALL_STATE_NONE)
        return toBall;
    // The look-ahead is two frames per direction step to turn, so a turn of 4 steps looks 8 frames
    // ahead.
    const int n = 2 * std::abs(CVectorHelper::DirDiff(m_Motion.m_nDir, toBall));
    M3DXVector3 p = ball->GetPosition();
    ball->GetFutureFramePos(n, &p);
    const int g = CVectorHelper::DegreeFromCoordinate(p.x - m_Motion.m_vPos.x, p.z - m_Motion.m_vPos.z);
    // The forecast counts only if it lies between the present facing and the ball's present angle,
    // so it can shorten the turn but not lead it past the ball or the other way.
    if (CVectorHelper::DegreeBetween(g, m_Motion.m_nAngle, m_Motion.m_nBallAngle & 0xFFFF, false))
        return CVectorHelper::DirFromDegree(g);
    return toBall;
}
