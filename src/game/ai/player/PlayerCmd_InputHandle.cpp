// The human's default command. Every frame it reads the pad bound to the
// player and turns the held direction and keys into movement states (wait,
// turn, run on, dribble, turn with the ball, inertia) or into other commands
// (press or slide tackle against an opposing owner, get-ball toward a loose
// ball). Kicks go through CPlayer::CheckForInputAction.
#include "src/game/ai/player/PlayerCmd_InputHandle.h"

#include <cstdlib>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    kGoalX = 135168,
    kGoalSideAngle = 0x2000,
    kInertiaBallDistA = 2071,  // behaviours 55-58
    kInertiaBallDistB = 2001,  // any other turn
    kPlacementUnderWay = 3,
    kFrameMs = 50,
};

int AbsI(int v) { return v < 0 ? -v : v; }

// Drops the side of the turn, leaving a count of direction codes; a result of 2 means 45 degrees
// either way.
int DirDiffAbs(int a, int b) { return AbsI(CVectorHelper::DirDiff(a, b)); }

// States in which a human's finished kick is taken (a running RunTo asks
// for it in the command's own RunTo step).
bool TakesPadActions(int st)
{
    // The turn without the ball is not listed, so UpdateCommand does not ask for a kick through
    // this gate while that turn is the state.
    switch (st) {
    case PLAYER_STATE_WAIT:
    case PLAYER_STATE_RUNON:
    case PLAYER_STATE_TRAP:
    case PLAYER_STATE_INERTIA:
    case PLAYER_STATE_TURNONWITHBALL:
    case PLAYER_STATE_RUNTOWITHBALL:
    case PLAYER_STATE_DRIBBLESIDE:
    case PLAYER_STATE_SPECIALDRIBBLE:
        return true;
    default:
        return false;
    }
}

// States in which the owner's special-move code is taken.
bool TakesSpecialDribble(int st)
{
    // Narrower than TakesPadActions: the special dribble itself is left out, so one special move
    // is not replaced by another from this check, and neither a run on nor a turn with the ball
    // leads into one.
    return st == PLAYER_STATE_WAIT || st == PLAYER_STATE_INERTIA || st == PLAYER_STATE_TRAP ||
           st == PLAYER_STATE_DRIBBLESIDE || st == PLAYER_STATE_RUNTOWITHBALL;
}

}  // namespace

// Starts from "no direction" and a zero run-on timer, so time counted before an earlier exit is
// not carried over. The pad pointer stays null until UpdateCommand fetches it; the helpers that
// use it unchecked rely on being called from there.
void CPlayerCmd_InputHandle::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_nInputDir = -1;
    m_nInputDegree = -1;
    m_pCmdInput = nullptr;
    m_nRunOnTime = 0;
}

bool CPlayerCmd_InputHandle::bAutoPress() { return false; }

// Asks the shared status at each call instead of keeping the answer, so a change of owner within
// the frame is seen by the next test.
bool CPlayerCmd_InputHandle::IsOwner() const { return m_pPlayer->GetShareBallOwner() == m_pPlayer; }

// A player with no state object counts as not running, so callers are free to start one.
bool CPlayerCmd_InputHandle::StateRunning() const
{
    return m_pPlayer->m_pCurState && !m_pPlayer->m_pCurState->IsComplete();
}

int CPlayerCmd_InputHandle::GetDirection()
{
    CPlayer* p = m_pPlayer;
    CInput* pad = p ? p->m_pInput : nullptr;
    if (!pad)
        return -1;
    // These three match states silence the pad whatever the placement state; the other states
    // outside normal play silence it only below kPlacementUnderWay.
    const int ms = p->GetShareMatchState();
    if (ms == MATCH_STATE_DECISION || ms == MATCH_STATE_KICK_OFF || ms == MATCH_STATE_GOAL)
        return -1;
    if (ms != MATCH_STATE_NORMAL && p->GetSharePlacementState() < kPlacementUnderWay)
        return -1;
    // Only the owner waits out the delay; other players are steered at once. While he waits the
    // result is -1, which callers cannot tell from a released pad.
    if (IsOwner() && pad->m_nHoldTime < VarsManager::getVar(VAR_HOLD_DIR_DELAY))
        return -1;
    return pad->GetHoldDirection();
}

// Judges by the behaviour and ball distance stored in the move, so it must be asked before another
// state replaces them. Behaviours 61-64, 209 and 210 never need inertia. At a distance of 2050,
// behaviour 43 does (limit 2001) but behaviour 55 does not (limit 2071).
int8_t CPlayerCmd_InputHandle::IsTurnAngleNeedInertia()
{
    const int b = m_pMove->m_nBehavior;
    const int d = m_pMove->m_nBallDist;
    if (b >= 55 && b <= 58)
        return d >= kInertiaBallDistA;
    if ((b >= 61 && b <= 64) || b == 209 || b == 210)
        return 0;
    return d >= kInertiaBallDistB;
}

// ---- state starters ------------------------------------------------------------

void CPlayerCmd_InputHandle::StartWait()
{
    // An existing wait is left alone so that it is not restarted on each call. With no state
    // object one is set even if the state code already says wait.
    if (m_pMove->m_nState != PLAYER_STATE_WAIT || !m_pPlayer->m_pCurState)
        m_pPlayer->SetState(PLAYER_STATE_WAIT, nullptr);
}

void CPlayerCmd_InputHandle::StartInertia() { m_pPlayer->SetState(PLAYER_STATE_INERTIA, nullptr); }

void CPlayerCmd_InputHandle::StartTurnOn(int dir, int degree)
{
    _State_Param_TurnOn rec;
    rec.m_nDir = dir;
    // A negative degree means that no exact angle is known, as when TurnToBall passes -1; the
    // angle then comes from the direction code, masked to 0-15.
    rec.m_nDegree = degree >= 0 ? degree : CVectorHelper::DegreeFromDir(dir & 15);
    rec.m_nResumeState = 0;
    rec.m_bAltTurn = 0;
    m_pPlayer->SetState(PLAYER_STATE_TURNON, &rec);
}

int CPlayerCmd_InputHandle::CurrentFacingDegree() const
{
    CPlayer* p = m_pPlayer;
    // During a running turn the turn state is asked for its own current angle. Once it has
    // completed, or in other states, the angle stored in the move is used.
    if (StateRunning()) {
        if (m_pMove->m_nState == PLAYER_STATE_TURNON)
            return p->m_StateTurnOn.GetCurrentDegree();
        if (m_pMove->m_nState == PLAYER_STATE_TURNONWITHBALL)
            return p->m_StateTurnOnWithBall.GetCurrentDegree();
    }
    return m_pMove->m_nAngle;
}

// ---- the frame --------------------------------------------------------------------

void CPlayerCmd_InputHandle::UpdateCommand()
{
    CPlayer* p = m_pPlayer;
    if (!p)
        return;
    m_pCmdInput = p->m_pInput;
    CInput* pad = m_pCmdInput;
    if (!pad)
        return;
    const int ms = p->GetShareMatchState();
    // The entrance leaves the player's state untouched, whereas a decision or a restart not yet
    // under way puts him into the wait state.
    if (ms == MATCH_STATE_ENTRANCE)
        return;
    if (ms == MATCH_STATE_DECISION || (ms != MATCH_STATE_NORMAL && p->GetSharePlacementState() < kPlacementUnderWay)) {
        StartWait();
        return;
    }
    // A dribbler who has let the ball run too far loses it.
    if (IsOwner() && m_pMove->m_nBallDist > kLoseBallDist)
        p->LoseBall();

    // Read after the loss check, because GetDirection applies the hold delay only to the owner.
    // The degree is taken only along with a direction, so a degree of 0 or more implies a valid
    // m_nInputDir for the methods below.
    m_nInputDir = GetDirection();
    m_nInputDegree = m_nInputDir >= 0 ? pad->GetDegree() : -1;

    int st = m_pMove->m_nState;
    // The movement states that take the pad's kicks and skill moves (wait,
    // run on, run with the ball, inertia, trap, turns, dribbles) are served
    // here once a frame: a finished kick of the gauge, or a special-move
    // code of the ball owner, starts at once and ends this frame's steering.
    if (TakesPadActions(st) && p->m_CoachPreset.m_nKind == 0) {
        int8_t started = 0;
        p->CheckForInputAction(&started);
        // Steering on after a started action could set a movement state over it.
        if (started)
            return;
        if (IsOwner() && TakesSpecialDribble(st) && p->CheckSpecialDribbleInput())
            return;
        // Read again because the two checks may have changed the state even without ending the
        // frame.
        st = m_pMove->m_nState;
    }
    // A run to a point does not hold the pad back: if no kick starts, it is completed here, so the
    // running-state test further down no longer stops the steering.
    if (st == PLAYER_STATE_RUNTO && StateRunning() && p->m_CoachPreset.m_nKind == 0) {
        int8_t started = 0;
        p->CheckForInputAction(&started);
        if (!started && p->m_pCurState)
            p->m_pCurState->SetComplete(true);
    }

    st = m_pMove->m_nState;
    // These states can be redirected before they finish, so their handlers run ahead of the
    // running-state test below.
    if (st == PLAYER_STATE_WAIT || st == PLAYER_STATE_RUNON || st == PLAYER_STATE_RUNTO) {
        if (IsOwner())
            Update_WithBall_EveryFrame();
        else
            Update_NoBall_EveryFrame();
    }
    // The handlers above may have switched to a press, slide tackle, get-ball or kick. This
    // command then no longer drives the player and must not set states over the new one.
    if (m_pMove->m_nCommand != PLAYER_COMMAND_INPUTHANDLE)
        return;

    // The handlers may also have set a new state, so the tests below need the current code.
    st = m_pMove->m_nState;
    // A quarter turn with the ball begun from standing, now close enough to
    // the held direction: stop it and stand.
    if (st == PLAYER_STATE_TURNONWITHBALL && m_nInputDir >= 0 && m_pMove->m_nPrevState == PLAYER_STATE_WAIT &&
        m_pMove->m_nBehavior >= 43 && m_pMove->m_nBehavior <= 46) {
        const int target = p->m_StateTurnOnWithBall.m_nDir & 15;
        const int held = m_nInputDegree >= 0 ? CVectorHelper::DirFromDegree(m_nInputDegree) : m_nInputDir;
        // With target 4, a held direction of 6 is 2 codes off and stops the turn; a held 4 lets it
        // finish, and a held 8 is too far off to stop it.
        if (target != held && DirDiffAbs(target, held) < 3) {
            if (p->m_pCurState)
                p->m_pCurState->SetComplete(true);
            p->SetState(PLAYER_STATE_WAIT, nullptr);
            return;
        }
    }
    // Other states play to their end before the pad steers again. A run on passes through, so it
    // can be renewed while it is still running.
    if (StateRunning() && st != PLAYER_STATE_RUNON) {
        // The one running state that may be broken off is the owner's run with the ball, and only
        // with no action cached in the pad.
        if (IsOwner() && st == PLAYER_STATE_RUNTOWITHBALL && m_nInputDir >= 0 && pad->GetActionCache() == -1) {
            // The exact angle is compared when there is one, so a small shift of the stick counts
            // as different. If the direction code is still the same, DoTurnOnWithBall only looks
            // for a kick and lets the run go on.
            const bool differs =
                m_nInputDegree >= 0 ? m_nInputDegree != m_pMove->m_nAngle : m_nInputDir != m_pMove->m_nDir;
            if (differs)
                DoTurnOnWithBall();
        }
        return;
    }
    if (IsOwner())
        Update_WithBall();
    else
        Update_NoBall();
}

// ---- with the ball ---------------------------------------------------------------

void CPlayerCmd_InputHandle::Update_WithBall_EveryFrame()
{
    if (m_nInputDir < 0)
        return;
    // More than one direction code's width (4096) off the facing turns him even if the codes
    // agree. Within that slack the codes decide.
    if (m_nInputDegree >= 0 && AbsI(CVectorHelper::DegreeDiff(m_nInputDegree, m_pMove->m_nAngle)) > kTurnAngleSlack) {
        DoTurnOnWithBall();
        return;
    }
    if (m_nInputDir == m_pMove->m_nDir)
        DoDribble(false);
    else
        DoTurnOnWithBall();
}

void CPlayerCmd_InputHandle::DoTurnOnWithBall()
{
    CPlayer* p = m_pPlayer;
    int8_t started = 0;
    // A kick goes before any turn. With a coach preset set, the preset's action is asked for
    // instead of the pad's.
    if (p->m_CoachPreset.m_nKind == 0) {
        if (p->CheckForInputAction(&started) != 0)
            return;
    } else if (p->CheckCoachPresetAction()) {
        started = 1;
    }
    if (started)
        return;
    if (m_nInputDir >= 0 && m_nInputDir != m_pMove->m_nDir) {
        _PlayerGetBallParam param;
        const int degree = IsOwner() ? m_nInputDegree : -1;
        // Looks up a touch that takes the ball into the new direction. Without one, or with a
        // special move pending in the pad, no turn is made and the dribble at the end takes over.
        if (p->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, m_nInputDir, nullptr, &param, 0, degree) &&
            (!m_pCmdInput || m_pCmdInput->m_nSpecialMove == SPECIAL_MOVE_NONE)) {
            const _PlayerKeyFrameInfo& k = param.m_KeyFrame;
            _State_Param_TurnOnWithBall rec;
            rec.m_nBehavior = k.m_nBehavior;
            rec.m_nDir = m_nInputDir;
            rec.m_nDegree = degree >= 0 ? degree : CVectorHelper::DegreeFromDir(m_nInputDir);
            rec.m_nTurnDirs = param.m_nTurnSteps;
            rec.m_nTurnDegree = param.m_nTurnAngle;
            rec.m_vContact = param.m_vContactOffset;
            rec.m_nContactLow = k.m_nLowHeight;
            rec.m_nContactHigh = k.m_nHighHeight;
            rec.m_KeyFrame = k;
            rec.m_bStopAtContact = param.m_bFake;
            rec.m_nResumeState = PLAYER_STATE_RUNTOWITHBALL;
            if (p->m_pCurState)
                p->m_pCurState->SetComplete(true);
            p->SetState(PLAYER_STATE_TURNONWITHBALL, &rec);
            return;
        }
    }
    // A run with the ball already under way is kept, since DoDribble would start it afresh.
    if (!(m_pMove->m_nState == PLAYER_STATE_RUNTOWITHBALL && StateRunning()))
        DoDribble(false);
}

void CPlayerCmd_InputHandle::DoDribble(bool fast)
{
    CPlayer* p = m_pPlayer;
    _PlayerMove& mv = *m_pMove;
    int facing;
    // With the ball near, the pad's angle is taken only beyond the slack: facing 10000, a pad
    // angle of 13000 keeps 10000, while 15000 turns him at once. With the ball beyond kNearBall he
    // faces the ball, whatever the pad says.
    if (mv.m_nBallDist <= kNearBall) {
        if (m_nInputDegree >= 0 && AbsI(CVectorHelper::DegreeDiff(m_nInputDegree, mv.m_nAngle)) > kTurnAngleSlack)
            facing = m_nInputDegree;
        else
            facing = CurrentFacingDegree();
    } else {
        facing = mv.m_nBallAngle;
    }
    // Wraps the angle into 0-65535, so -100 becomes 65436. The direction code is derived from the
    // same value to keep the two in agreement.
    facing &= 0xFFFF;
    mv.m_nAngle = (uint16_t)facing;
    mv.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(facing);
    _State_Param_RunToWithBall rec;
    rec.m_bFast = fast ? 1 : 0;
    rec.m_vDest = M3DXVector3(0, 0, 0);
    p->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
}

void CPlayerCmd_InputHandle::Update_WithBall()
{
    const int st = m_pMove->m_nState;
    // UpdateCommand gets here only with a finished state or a run on. With the pad released, a run
    // or side dribble runs out in inertia, a turn does so only if the ball is far enough away, and
    // a wait simply continues.
    if (m_nInputDir < 0) {
        switch (st) {
        case PLAYER_STATE_RUNTOWITHBALL:
        case PLAYER_STATE_DRIBBLESIDE:
            StartInertia();
            break;
        case PLAYER_STATE_SPECIALDRIBBLE:
            if (!StateRunning())
                StartInertia();
            break;
        case PLAYER_STATE_TURNONWITHBALL:
            if (IsTurnAngleNeedInertia())
                StartInertia();
            else
                StartWait();
            break;
        case PLAYER_STATE_WAIT:
            break;
        default:
            StartWait();
            break;
        }
        return;
    }
    // A cached action (anything but -1) holds back a turn but not a dribble straight on.
    const bool cached = m_pCmdInput && m_pCmdInput->GetActionCache() != -1;
    const bool differs =
        m_nInputDegree >= 0 ? m_nInputDegree != m_pMove->m_nAngle : m_nInputDir != m_pMove->m_nDir;
    if (differs && !cached) {
        DoTurnOnWithBall();
        return;
    }
    if (!differs) {
        DoDribble(false);
        return;
    }
    // Only a new direction with an action cached is left here. He slows down instead of turning:
    // through inertia if he was running with the ball or it is far from his feet, otherwise
    // straight into a wait.
    if (IsTurnAngleNeedInertia() || (cached && st == PLAYER_STATE_RUNTOWITHBALL))
        StartInertia();
    else
        StartWait();
}

// ---- without the ball -------------------------------------------------------------

void CPlayerCmd_InputHandle::Update_NoBall_EveryFrame()
{
    CPlayer* p = m_pPlayer;
    if (p->GetShareMatchState() != MATCH_STATE_NORMAL)
        return;
    CFootBall* ball = p->GetShareBall();
    if (ball && ball->GetCapture())
        return;
    if (HandsBallToTeamMate())
        return;
    CInput* pad = m_pCmdInput;
    // The press keys take precedence: while they are held, the slide key is not looked at.
    if (!pad->IsKeyHold(kPressKeys)) {
        if (p->CanSlideTackle() && pad->IsKeyPressed(kSlideKey))
            p->SetCommand(PLAYER_COMMAND_SLIDETACKLE, nullptr);
        return;
    }
    if (p->CanTackle()) {
        CPlayer* owner = p->GetShareBallOwner();
        _CmdParam_Press rec;
        // With a loose ball there is no owner to name, and slot 0 is handed over.
        rec.m_nTargetSlot = owner ? owner->m_nSlot : 0;
        p->SetCommand(PLAYER_COMMAND_PRESS, &rec);
        // Drops the power gathered so far, so that it does not carry over into the press.
        p->ClearPowerGuage();
    } else {
        p->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
    }
}

bool CPlayerCmd_InputHandle::HandsBallToTeamMate() const
{
    const CPlayer* p = m_pPlayer;
    const CDevice* device = p->m_pTeam ? p->m_pTeam->GetDevice() : nullptr;
    if (!device || device->GetControlMode() != CONTROL_MODE_HERO || !p->m_pInput)
        return false;
    const _TeamShareStatus* s = p->m_pShare;
    if (!s)
        return false;
    // His own kick (or the touch that followed it) is still the last one.
    if (p == s->m_pLastKicker || p == s->m_pOwnerBeforeKick)
        return true;
    // The team's receiver of the ball has the lower direction code to it
    // (the comparison of the raw codes, as the mode has always made it).
    const int side = p->m_pTeam->m_iTeamIndex == 1 ? 1 : 0;
    const CPlayer* receiver = s->m_pBallReceiver[side];
    // A receiver at code 3 takes the ball from a player at code 5. Equal codes give false, so a
    // player who is himself the receiver is not held back by this test.
    return receiver && receiver->m_Move.m_nBallDir < m_pMove->m_nBallDir;
}

void CPlayerCmd_InputHandle::Update_NoBall()
{
    CPlayer* p = m_pPlayer;
    _PlayerMove& mv = *m_pMove;
    CPlayer* owner = p->GetShareBallOwner();
    const bool mateOwns = owner && owner != p && owner->m_pTeam == p->m_pTeam;
    const bool facesBall = DirDiffAbs(mv.m_nBallDir, mv.m_nDir) <= 2;
    if (facesBall && m_nInputDir >= 0 && !mateOwns) {
        CFootBall* ball = p->GetShareBall();
        const M3DXVector3 b = ball ? ball->GetPosition() : mv.m_vPos;
        // This is the goal the player defends: the sign is the opposite of the one
        // CPlayerCmd_Placement::ShotPower uses for the goal it shoots at.
        const int goalX = (p->m_pTeam && p->m_pTeam->m_bSide) ? -kGoalX : kGoalX;
        const int toGoal = CVectorHelper::DegreeFromCoordinate(goalX - b.x, -b.z);
        const int toPlayer = CVectorHelper::DegreeFromCoordinate(mv.m_vPos.x - b.x, mv.m_vPos.z - b.z);
        // The angle is measured at the ball. With the ball at the centre, the goal at -135168 and
        // the player at x -5000, z 0, both lines point the same way and the angle is 0: he stands
        // between ball and goal.
        const int a = AbsI(CVectorHelper::DegreeDiff(toGoal, toPlayer));
        const bool sprint = m_pCmdInput->IsKeyHold(kSprintKey);
        // A goal-side player who faces the ball is not turned away from it by a pad direction more
        // than 2 codes off; he runs at the ball instead. Holding the sprint key lifts this and
        // lets him turn.
        if (a < kGoalSideAngle && DirDiffAbs(m_nInputDir, mv.m_nDir) > 2 && !sprint) {
            if (!StateRunning())
                RunToBall(0);
            return;
        }
        // One code of difference is absorbed by the run itself; more needs a turn first.
        if (DirDiffAbs(m_nInputDir, mv.m_nDir) > 1)
            StartTurnOn(m_nInputDir, m_nInputDegree);
        else
            DoRunOn();
        return;
    }
    if (m_nInputDir >= 0 && m_nInputDir != mv.m_nDir) {
        StartTurnOn(m_nInputDir, m_nInputDegree);
        return;
    }
    // The pad is now idle or agrees with the facing. DoRunOn itself passes an idle pad on to
    // TurnToBall, so a run on starts only with a direction held.
    const int st = mv.m_nState;
    if (st == PLAYER_STATE_TURNONWITHBALL || (st == PLAYER_STATE_TURNON && m_nInputDir < 0))
        TurnToBall();
    else
        DoRunOn();
}

void CPlayerCmd_InputHandle::DoRunOn()
{
    if (m_nInputDir < 0) {
        TurnToBall();
        return;
    }
    // A run on is not held up by the running-state test, so this can set it anew frame after
    // frame, and angle and sprint follow the pad.
    _State_Param_RunOn rec;
    rec.m_nDir = m_nInputDir;
    rec.m_nDegree = m_nInputDegree >= 0 ? m_nInputDegree : CVectorHelper::DegreeFromDir(m_nInputDir);
    rec.m_bSprint = m_pCmdInput->IsKeyHold(kSprintKey) ? 1 : 0;
    m_pPlayer->SetState(PLAYER_STATE_RUNON, &rec);
}

void CPlayerCmd_InputHandle::RunToBall(int8_t)
{
    CPlayer* p = m_pPlayer;
    CFootBall* ball = p->GetShareBall();
    _State_Param_RunOn rec;
    rec.m_nDir = m_nInputDir;
    rec.m_nDegree = m_nInputDegree >= 0 ? m_nInputDegree : CVectorHelper::DegreeFromDir(m_nInputDir & 15);
    // The target is an offset from the player, not a spot on the pitch; TurnToBall fills the same
    // field with a velocity. Height is then cleared to keep the run level.
    if (ball)
        rec.m_vTarget = ball->GetPosition() - m_pMove->m_vPos;
    rec.m_vTarget.y = 0;
    rec.m_bSprint = m_pCmdInput->IsKeyHold(kSprintKey) ? 1 : 0;
    p->SetState(PLAYER_STATE_RUNON, &rec);
}

void CPlayerCmd_InputHandle::TurnToBall()
{
    CPlayer* p = m_pPlayer;
    _PlayerMove& mv = *m_pMove;
    // Facing the ball to within one code comes first; the run-on time is not counted while he
    // still has to turn.
    if (DirDiffAbs(mv.m_nBallDir, mv.m_nDir) > 1) {
        StartTurnOn(p->GetBestDirTurnToBall(), -1);
        return;
    }
    const int d = p->m_pTeam ? p->m_pTeam->getDifficultySetting(VAR_RELEASE_B_DELAY_FRAME) : 10;
    // The setting is in frames of 50 ms: 10, the value used without a team, lets him run on for
    // 500 ms.
    const int limit = d * kFrameMs;
    const int st = mv.m_nState;
    if (st == PLAYER_STATE_RUNON || st == PLAYER_STATE_RUNTO) {
        m_nRunOnTime += p->GetTickTimeOffset(false);
        if (m_nRunOnTime < limit) {
            // Keep running along the current velocity.
            _State_Param_RunOn rec;
            rec.m_nDir = -1;
            rec.m_nDegree = mv.m_nAngle;
            rec.m_vTarget = mv.m_vVelocity;
            rec.m_vTarget.y = 0;
            // A run on already under way is left to continue while the timer counts.
            if (st != PLAYER_STATE_RUNON || !StateRunning())
                p->SetState(PLAYER_STATE_RUNON, &rec);
            return;
        }
    } else {
        // From any other state there is no run to let out, so the timer jumps to the limit and the
        // wait follows at once.
        m_nRunOnTime = limit;
    }
    if (m_nRunOnTime >= limit) {
        if (st != PLAYER_STATE_WAIT)
            p->SetState(PLAYER_STATE_WAIT, nullptr);
        // A later run without a direction counts from zero again.
        m_nRunOnTime = 0;
    }
}
