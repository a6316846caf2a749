/*
 * Runs one footballer: it holds his command objects, which carry an order, and his state objects,
 * which carry a movement, and keeps one of each current. Initialize must come first, since the
 * constructor leaves the tables and pointers null. UpdatePlayerAI settles whether human or
 * computer controls him, reads input, updates the state and then the command; when these are
 * finished, SwitchToDefaultCommand picks the next order by slot, controller and match state.
 * SetCommand and SetState note the previous number before they start the new object. A goalkeeper
 * holding the ball changes several of these choices.
 */
#include "src/game/ai/player/Player.h"

#include <cstdio>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"

namespace {

// Behaviours of the shoulder-to-shoulder struggle runs, during which a
// player cannot start a turn.
bool IsStruggleBehavior(int behavior) { return behavior >= 7 && behavior <= 10; }

enum {
    kBehaviorInjuredFall = 212,
    kBehaviorInjuredLying = 213,
    kSpecialDribbleDelayTurn = 5,
    kSpecialDribbleDelay = 32,
    kControlModeTouch = 1,  // one human controls one player by touch
    kControlModeCPUvsCPU = 2,
};

}  // namespace

CPlayer::CPlayer()
    : m_nTacticOverride(), m_nOwnTactic(0), m_DefendRect(), m_nTeamAIWork(), m_nDefenceLine(0), m_nTeamAIWork2(),
      m_nThreatLine(0), m_pDataBase(nullptr), m_pAbility(nullptr), m_pStatistic(nullptr), m_nInjuryChance(0),
      m_bInjured(0), m_nShootSide(0), m_pCommand(), m_pState(), m_pCurCommand(nullptr), m_pCurState(nullptr),
      m_pInput(nullptr), m_Action(), m_pTeam(nullptr), m_pOpTeam(nullptr), m_nSlot(0), m_nControl(0), m_nBaseCol(0),
      m_nBaseRow(0), m_nZoneBack(0), m_nZoneForward(0), m_nZoneSide1(0), m_nZoneSide2(0), m_nFormationLine(0),
      m_nFormationPost(0), m_nCoverSlot(0), m_nAttackTactic(0), m_nStrategyCol(0), m_nStrategyRow(0), m_Move(),
      m_pAnimManager(nullptr), m_pShare(nullptr), m_nPresenterWork(0), m_nReplaySaveTimer(-1), m_CoachPreset(),
      m_nPresetDribbleKind(0), m_nPresetDribbleParam(0), m_bGKGuardFlag(0), m_nCommandLock(-1), m_nRushDelay(-1),
      m_nRushFrames(0), m_bGKOneOnOne(0), m_nRushWork(0), m_nTouchFrames(0), m_bBallControlled(0),
      m_bAfterFastDribbled(0), m_bAccelStarted(0), m_nStateStep(0), m_GetBallSearch(), m_pAnimLibrary(nullptr), m_nBaseSpeedFast(0), m_nBaseSpeedFastBall(0), m_formationOffset()
{
}

// The state table points at objects held inside the player, so the pointers are cleared and
// nothing is deleted.
CPlayer::~CPlayer()
{
    for (CPlayerCommand*& c : m_pCommand)
        c = nullptr;
    for (CPlayerState*& s : m_pState)
        s = nullptr;
    m_pCurState = nullptr;
    m_pCurCommand = nullptr;
}

M3DXVector3 CPlayer::GetCommonPosition()
{
    // The render position; the body-following point of the stoppage and
    // celebration clips needs the presenter's skin mesh.
    return m_Action.m_vRenderPos;
}

void CPlayer::Initialize(_TeamShareStatus* share, CAnimationManager* presenter)
{
    m_pShare = share;
    m_pAnimManager = presenter;
    m_Action.m_nBlendFrames = 0;
    m_Action.m_pAnimSet = nullptr;
    m_nCoverSlot = -1;
    SetCurrentAction(0, 0, 0, 1);
    InitAllPlayerCmd();
    InitAllPlayerState();
    m_GetBallSearch.m_fGetBallWork = 32767.0f;
}

// InitAllPlayerCmd calls through the result for each number from 1 to kCommandCount - 1 without a
// null test, so a new command number in that range needs a case here.
CPlayerCommand* CPlayer::CommandObject(int n)
{
    switch (n) {
    case PLAYER_COMMAND_WAIT: return &m_CmdWait;
    case PLAYER_COMMAND_INPUTHANDLE: return &m_CmdInputHandle;
    case PLAYER_COMMAND_GK_WAIT: return &m_CmdGKWait;
    case PLAYER_COMMAND_GK_RUSHOUT: return &m_CmdGKRushOut;
    case PLAYER_COMMAND_RUNTO: return &m_CmdRunTo;
    case PLAYER_COMMAND_GETBALL: return &m_CmdGetBall;
    case PLAYER_COMMAND_FOUL: return &m_CmdFoul;
    case PLAYER_COMMAND_SLIDETACKLE: return &m_CmdSlideTackle;
    case PLAYER_COMMAND_TACKLE: return &m_CmdTackle;
    case PLAYER_COMMAND_DRIBBLE: return &m_CmdDribble;
    case PLAYER_COMMAND_TURNON: return &m_CmdTurnOn;
    case PLAYER_COMMAND_SHORTPASS: return &m_CmdShortPass;
    case PLAYER_COMMAND_LONGPASS: return &m_CmdLongPass;
    case PLAYER_COMMAND_SHOOT: return &m_CmdShoot;
    case PLAYER_COMMAND_LOSEBALLINERTIA: return &m_CmdLoseBallInertia;
    case PLAYER_COMMAND_PRESS: return &m_CmdPress;
    case PLAYER_COMMAND_THROWIN: return &m_CmdThrowIn;
    case PLAYER_COMMAND_PLACEMENT: return &m_CmdPlacement;
    case PLAYER_COMMAND_EMOTION: return &m_CmdEmotion;
    case PLAYER_COMMAND_ASSISTKICK: return &m_CmdAssistKick;
    default: return nullptr;
    }
}

// The same holds for states: InitAllPlayerState stores and uses the result unchecked, so each
// number from 1 up to kStateCount - 1 needs its case.
CPlayerState* CPlayer::StateObject(int n)
{
    switch (n) {
    case PLAYER_STATE_WAIT: return &m_StateWait;
    case PLAYER_STATE_TURNON: return &m_StateTurnOn;
    case PLAYER_STATE_RUNON: return &m_StateRunOn;
    case PLAYER_STATE_RUNTO: return &m_StateRunTo;
    case PLAYER_STATE_TRAP: return &m_StateTrap;
    case PLAYER_STATE_INERTIA: return &m_StateInertia;
    case PLAYER_STATE_TURNONWITHBALL: return &m_StateTurnOnWithBall;
    case PLAYER_STATE_RUNTOWITHBALL: return &m_StateRunToWithBall;
    case PLAYER_STATE_DRIBBLESIDE: return &m_StateDribbleSide;
    case PLAYER_STATE_FOUL: return &m_StateFoul;
    case PLAYER_STATE_SHORTPASS: return &m_StateShortPass;
    case PLAYER_STATE_LONGPASS: return &m_StateLongPass;
    case PLAYER_STATE_SHOOT: return &m_StateShoot;
    case PLAYER_STATE_SPECIALDRIBBLE: return &m_StateSpecialDribble;
    case PLAYER_STATE_SLIDETACKLE: return &m_StateSlideTackle;
    case PLAYER_STATE_TACKLE: return &m_StateTackle;
    case PLAYER_STATE_GK_GUARDMOVE: return &m_StateGKGuardMove;
    case PLAYER_STATE_GK_SAVE: return &m_StateGKSave;
    case PLAYER_STATE_GK_KICKOUT: return &m_StateGKKickOut;
    case PLAYER_STATE_GK_RUNWITHBALL: return &m_StateGKRunWithBall;
    case PLAYER_STATE_THROWIN: return &m_StateThrowIn;
    case PLAYER_STATE_PLACEMENT: return &m_StatePlacement;
    case PLAYER_STATE_EMOTION: return &m_StateEmotion;
    case PLAYER_STATE_WARMUP: return &m_StateWarmUp;
    default: return nullptr;
    }
}

namespace {

// Puts a fresh object of the same class over obj (the class's defaults).
template <class T>
void Rearm(T& obj)
{
    // Assignment keeps the object's address, so pointers to it stay valid, but it wipes what
    // Initialize had set. That is why both Init methods call Initialize on their objects
    // afterwards.
    obj = T();
}

}  // namespace

void CPlayer::InitAllPlayerCmd()
{
    for (CPlayerCommand*& c : m_pCommand)
        c = nullptr;
    m_pCurCommand = nullptr;
    Rearm(m_CmdWait);
    Rearm(m_CmdInputHandle);
    Rearm(m_CmdGKWait);
    Rearm(m_CmdGKRushOut);
    Rearm(m_CmdRunTo);
    Rearm(m_CmdGetBall);
    Rearm(m_CmdFoul);
    Rearm(m_CmdSlideTackle);
    Rearm(m_CmdTackle);
    Rearm(m_CmdDribble);
    Rearm(m_CmdTurnOn);
    Rearm(m_CmdShortPass);
    Rearm(m_CmdLongPass);
    Rearm(m_CmdShoot);
    Rearm(m_CmdLoseBallInertia);
    Rearm(m_CmdPress);
    Rearm(m_CmdThrowIn);
    Rearm(m_CmdPlacement);
    Rearm(m_CmdEmotion);
    Rearm(m_CmdAssistKick);
    // This method puts nothing into m_pCommand itself; entries arrive through RegisterCommand. A
    // number without an entry makes SetCommand clear the current command.
    for (int n = 1; n < kCommandCount; ++n)
        CommandObject(n)->Initialize(this);
}

void CPlayer::InitAllPlayerState()
{
    for (CPlayerState*& s : m_pState)
        s = nullptr;
    m_pCurState = nullptr;
    Rearm(m_StateWait);
    Rearm(m_StateTurnOn);
    Rearm(m_StateRunOn);
    Rearm(m_StateRunTo);
    Rearm(m_StateTrap);
    Rearm(m_StateInertia);
    Rearm(m_StateTurnOnWithBall);
    Rearm(m_StateRunToWithBall);
    Rearm(m_StateDribbleSide);
    Rearm(m_StateFoul);
    Rearm(m_StateShortPass);
    Rearm(m_StateLongPass);
    Rearm(m_StateShoot);
    Rearm(m_StateSpecialDribble);
    Rearm(m_StateSlideTackle);
    Rearm(m_StateTackle);
    Rearm(m_StateGKGuardMove);
    Rearm(m_StateGKSave);
    Rearm(m_StateGKKickOut);
    Rearm(m_StateGKRunWithBall);
    Rearm(m_StateThrowIn);
    Rearm(m_StatePlacement);
    Rearm(m_StateEmotion);
    Rearm(m_StateWarmUp);
    // The whole table is filled before the first Initialize runs, so a state can already look up
    // another one through GetPlayerState.
    for (int n = 1; n < kStateCount; ++n)
        m_pState[n] = StateObject(n);
    for (int n = 1; n < kStateCount; ++n)
        m_pState[n]->Initialize(this);
}

void CPlayer::RegisterCommand(int type, CPlayerCommand* command)
{
    if (type > 0 && type < kCommandCount)
        m_pCommand[type] = command;
}

void CPlayer::SetCommand(PLAYER_COMMAND cmd, void* param)
{
    const int n = (int)cmd;
    if (n < 0 || n >= kCommandCount) {
        printf("player %d: command %d ignored\n", (int)m_nSlot, n);
        return;
    }
    // The lock counts refused requests, not frames: at 2 it refuses three commands (2, 1, 0), and
    // at -1 the next one passes. WAIT gets through at once and leaves the count alone.
    if (m_nCommandLock >= 0 && n != PLAYER_COMMAND_WAIT) {
        --m_nCommandLock;
        return;
    }
    // A null entry still replaces the current command, and the next UpdateCommand then falls back
    // to the default. m_nCommand keeps its old number in that case.
    m_pCurCommand = m_pCommand[n];
    if (!m_pCurCommand)
        return;
    // Both numbers are written before OnCommand, so a command that sets another one from there
    // leaves a correct history.
    m_Move.m_nPrevCommand = m_Move.m_nCommand;
    m_Move.m_nCommand = n;
    m_pCurCommand->OnCommand(param);
}

void CPlayer::SetState(PLAYER_STATE state, void* param)
{
    const int n = (int)state;
    if (n < 1 || n >= kStateCount) {
        printf("player %d: state %d ignored\n", (int)m_nSlot, n);
        return;
    }
    if (n == PLAYER_STATE_TURNON && IsStruggleBehavior(m_Move.m_nBehavior))
        return;
    // A slide tackle cannot be broken off by this method: a request, even for another slide
    // tackle, is dropped until it completes.
    if (m_Move.m_nState == PLAYER_STATE_SLIDETACKLE && !IsStateFinished())
        return;
    // Waiting clears the special dribble count and delay. Running with the ball, special dribble
    // and inertia keep them, so a chain of moves carries its values across these states; the other
    // states break the chain and set the delay to 5 (turn with the ball) or 32.
    if (n == PLAYER_STATE_WAIT) {
        m_Move.m_nSpecialDribbleCount = 0;
        m_Move.m_nSpecialDribbleDelay = 0;
    } else if (n != PLAYER_STATE_RUNTOWITHBALL && n != PLAYER_STATE_SPECIALDRIBBLE && n != PLAYER_STATE_INERTIA) {
        // A run started again while the player is still locked in a struggle
        // with the ball owner goes on with the same struggle: a presser whose
        // run toward the ball ends and restarts every frame would otherwise
        // never reach the time that decides the struggle, and both players
        // would push against each other with the ball at rest for good.
        const bool sameStruggle =
            n == PLAYER_STATE_RUNTO && m_Move.m_nState == PLAYER_STATE_RUNTO && m_Move.m_nShoveLock != 0;
        if (!sameStruggle)
            m_Move.m_fPullResist = 0.0f;
        ClearSpecialDribble();
        m_Move.m_nSpecialDribbleCount = 0;
        m_Move.m_nSpecialDribbleDelay =
            (int8_t)(n == PLAYER_STATE_TURNONWITHBALL ? kSpecialDribbleDelayTurn : kSpecialDribbleDelay);
    }
    // Nothing is written after Start, so a Start that moves on to another state at once leaves
    // that later state in force.
    m_Move.m_nPrevState = m_Move.m_nState;
    m_Move.m_nState = n;
    m_pCurState = m_pState[n];
    if (m_pCurState)
        m_pCurState->Start(param);
}

// Goes back to an earlier state by calling its ResumeState in place of Start, so Start does not
// set it up afresh. The refusals and the special dribble resets of SetState do not apply here.
void CPlayer::ResumeState(PLAYER_STATE state)
{
    const int n = (int)state;
    if (n < 1 || n >= kStateCount) {
        printf("player %d: resumed state %d ignored\n", (int)m_nSlot, n);
        return;
    }
    if (n == PLAYER_STATE_RUNTOWITHBALL) {
        m_pCurState = m_pState[n];
    } else {
        m_Move.m_fPullResist = 0.0f;
        if (n == PLAYER_STATE_RUNTO)
            m_pCurState = m_pState[n];
    }
    m_Move.m_nPrevState = m_Move.m_nState;
    m_Move.m_nState = n;
    if (m_pCurState)
        m_pCurState->ResumeState();
}

void CPlayer::CancelCurrentCommand()
{
    // Only an unfinished command is told; it stays current, and UpdateCommand replaces it once it
    // reports completion.
    if (m_pCurCommand && !m_pCurCommand->IsComplete())
        m_pCurCommand->OnCancel();
}

int8_t CPlayer::IsCommandFinished() { return (!m_pCurCommand || m_pCurCommand->IsComplete()) ? 1 : 0; }

int8_t CPlayer::IsStateFinished() { return (!m_pCurState || m_pCurState->IsComplete()) ? 1 : 0; }

void CPlayer::SwitchToDefaultCommand()
{
    const int matchState = GetShareMatchState();
    if (matchState == PLAYER_MATCHSTATE_ENTRANCE || matchState == PLAYER_MATCHSTATE_SUBSTITUTION || m_nSlot < 0)
        return;
    // An injured player stays on the ground: the fall passes into lying, and no default command is
    // given that could raise him.
    if (m_bInjured && m_Move.m_nState == PLAYER_STATE_EMOTION) {
        if (m_Move.m_nBehavior == kBehaviorInjuredFall)
            SetBehavior(kBehaviorInjuredLying, 1);
        return;
    }
    CPlayer* keeper = GetBallHoldingKeeper();
    // Outfield players: with input attached the default is INPUTHANDLE, but WAIT while the other
    // side's keeper holds the ball. A player who is neither under CPU control nor has input keeps
    // his present command.
    if (m_nSlot != 0) {
        if (m_nControl == PLAYER_CONTROL_CPU) {
            SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        } else if (m_pInput) {
            const bool opponentKeeperHolds = keeper && keeper->m_pTeam && keeper->m_pTeam != m_pTeam;
            SetCommand(opponentKeeperHolds ? PLAYER_COMMAND_WAIT : PLAYER_COMMAND_INPUTHANDLE, nullptr);
        }
        return;
    }
    if (matchState != PLAYER_MATCHSTATE_OPENPLAY) {
        const int placement = GetSharePlacementState();
        if (placement <= 2) {
            if (m_pCurCommand && m_Move.m_nCommand != PLAYER_COMMAND_WAIT && m_pCurCommand->IsComplete())
                SetCommand(PLAYER_COMMAND_WAIT, nullptr);
            else if (m_pCurCommand)
                m_pCurCommand->UpdateCommand();
        } else if (matchState == PLAYER_MATCHSTATE_PENALTY) {
            if (m_pCurCommand == &m_CmdGKWait)
                m_pCurCommand->UpdateCommand();
            else
                SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
        }
    }
    // A keeper who holds the ball gets GK_WAIT even when a human controls him.
    const bool holds = keeper == this;
    SetCommand((holds || m_nControl == PLAYER_CONTROL_CPU) ? PLAYER_COMMAND_GK_WAIT : PLAYER_COMMAND_INPUTHANDLE,
               nullptr);
}

void CPlayer::UpdateCommand()
{
    if (!m_pCurCommand || m_pCurCommand->GetType() == PLAYER_COMMAND_NONE) {
        SwitchToDefaultCommand();
        return;
    }
    const int type = m_pCurCommand->GetType();
    const bool complete = m_pCurCommand->IsComplete();
    // For the keeper a completed GK_WAIT is kept and updated. For an outfield player a completed
    // WAIT is kept unless he has input, when it gives way so that the human can get his player.
    if (m_nSlot == 0) {
        if (type != PLAYER_COMMAND_GK_WAIT && complete) {
            SwitchToDefaultCommand();
            return;
        }
    } else if ((type != PLAYER_COMMAND_WAIT && complete) || (type == PLAYER_COMMAND_WAIT && m_pInput && complete)) {
        SwitchToDefaultCommand();
        return;
    }
    if (type == PLAYER_COMMAND_INPUTHANDLE && !m_pInput) {
        SwitchToDefaultCommand();
        return;
    }
    m_pCurCommand->UpdateCommand();
}

void CPlayer::UpdateState()
{
    if (!m_pCurState)
        return;
    const int state = m_Move.m_nState;
    // Waiting, and the keeper's guard movement, go on being updated after they report completion;
    // the other states stop there and need a new state or command.
    if (state == PLAYER_STATE_WAIT || (m_nSlot == 0 && state == PLAYER_STATE_GK_GUARDMOVE) ||
        !m_pCurState->IsComplete()) {
        m_pCurState->Update();
        return;
    }
    if (!m_pCurCommand || m_pCurCommand->IsComplete()) {
        SwitchToDefaultCommand();
        return;
    }
    // The state is done but its command is not. The command is normally left to go on in
    // UpdateCommand, which runs right after; two cases in open play are broken off here: a
    // computer player's repeated turn, and a finished run with the ball under GETBALL.
    if (m_nSlot == 0 || GetShareMatchState() != PLAYER_MATCHSTATE_OPENPLAY)
        return;
    const bool turning = m_nControl == PLAYER_CONTROL_CPU && m_Move.m_nCommand == PLAYER_COMMAND_TURNON &&
                         m_Move.m_nPrevCommand == PLAYER_COMMAND_TURNON;
    const bool dribbleDone = m_Move.m_nCommand == PLAYER_COMMAND_GETBALL && state == PLAYER_STATE_RUNTOWITHBALL;
    if (turning || dribbleDone)
        SwitchToDefaultCommand();
}

void CPlayer::UpdatePlayerAI()
{
    const int matchState = GetShareMatchState();
    if (matchState == PLAYER_MATCHSTATE_COACH && m_Move.m_nState != PLAYER_STATE_TURNON &&
        m_Move.m_nState != PLAYER_STATE_FOUL)
        return;
    UpdatePlayerRunSpeeds();

    CTeamManager* tm = m_pShare ? m_pShare->m_pTeamManager : nullptr;
    CDevice* device = tm ? tm->m_pDevice : nullptr;
    const int controlMode = device ? device->GetControlMode() : 0;
    if (controlMode == kControlModeTouch && m_pInput && matchState == PLAYER_MATCHSTATE_OPENPLAY) {
        const bool touch = MatchHost()->IsScreenTouched();
        const int team = GetTeamID();
        const bool inPossession = m_pTeam && m_pTeam->m_sTeamState == 1;
        const bool receiver = inPossession && m_pShare && team >= 0 && team < 2 && m_pShare->m_pBallReceiver[team] == this;
        // A touch held while he neither owns nor is due to receive the ball hands him to the
        // computer after more than kTouchTakeOverFrames updates. The count restarts when the
        // screen is let go.
        if (touch && GetShareBallOwner() != this && !receiver) {
            ++m_nTouchFrames;
            if (m_nTouchFrames > kTouchTakeOverFrames && m_nControl == PLAYER_CONTROL_HUMAN) {
                m_nControl = PLAYER_CONTROL_CPU;
                CancelCurrentCommand();
            }
        } else {
            if (!touch)
                m_nTouchFrames = 0;
            // Human control comes back here unless a keeper of either side holds the ball. Each
            // change cancels the running command, since it was chosen for the previous controller.
            if (GetBallHoldingKeeper()) {
                if (m_nControl == PLAYER_CONTROL_HUMAN) {
                    m_nControl = PLAYER_CONTROL_CPU;
                    CancelCurrentCommand();
                }
            } else if (m_nControl != PLAYER_CONTROL_HUMAN) {
                m_nControl = PLAYER_CONTROL_HUMAN;
                CancelCurrentCommand();
                m_nTouchFrames = 0;
            }
        }
    }
    if (m_nControl == PLAYER_CONTROL_NONE)
        return;
    if (m_pInput && m_nControl != PLAYER_CONTROL_CPU) {
        // Input rests while his team has the ball and he is not the owner, which also covers a
        // ball on its way with no owner.
        const bool mateHasBall = m_pTeam && m_pTeam->m_sTeamState == 1 && GetShareBallOwner() != this;
        if (!mateHasBall)
            m_pInput->UpdateInput();
    }
    // State before command: a state that ends in this update is seen by the command in the same
    // update, with no idle frame between.
    UpdateState();
    UpdateCommand();
    CheckBlockShot();
    // The pad's power gauge runs for a player the human controls, except in
    // the touch-pad tutorial's human step and in a computer-only match.
    if (m_pInput && m_nControl != PLAYER_CONTROL_CPU && controlMode != kControlModeCPUvsCPU &&
        !(device && device->m_nTPStep == TP_STEP_HUMAN)) {
        if (CActionPowerGuage* gauge = m_pInput->GetPowerGuage())
            gauge->Update();
    }
}

CPlayerCommand* CPlayer::GetPlayerCommand(int n) { return (n > 0 && n < kCommandCount) ? m_pCommand[n] : nullptr; }

CPlayerState* CPlayer::GetPlayerState(int n) { return (n > 0 && n < kStateCount) ? m_pState[n] : nullptr; }

void CPlayer::SetInputHandle(CInput* input)
{
    if (m_nControl == PLAYER_CONTROL_NONE) {
        m_pInput = nullptr;
        return;
    }
    CPlayer* keeper = input ? GetBallHoldingKeeper() : nullptr;
    const bool shootOut = m_pShare && m_pShare->m_nPeriod == MATCH_PERIOD_SHOOT_OUT &&
                          GetShareMatchState() == PLAYER_MATCHSTATE_OPENPLAY;
    // Input is refused while another player, a keeper, holds the ball and in open play of a
    // shoot-out; he then stays with the computer and the input keeps its present player.
    if (!input || (keeper && keeper != this) || shootOut) {
        m_nControl = PLAYER_CONTROL_CPU;
        m_pInput = nullptr;
        return;
    }
    CPlayer* other = input->GetAssociatePlayer();
    // The previous holder is released first, or two players would read one input. The call passes
    // null, takes one of the early returns above and so goes no deeper.
    if (other && other != this)
        other->SetInputHandle(nullptr);
    input->SetAssociatePlayer(nullptr);
    input->SetAssociatePlayer(this);
    input->ClearCache(1, 1);
    m_pInput = input;
    m_nControl = input->GetInputType() == 0 ? PLAYER_CONTROL_HUMAN : PLAYER_CONTROL_HUMAN_OTHER;
}

// A player made available starts under the computer; this must come before SetInputHandle, which
// drops the input of an unavailable player.
void CPlayer::SetAvailable(int8_t flag) { m_nControl = flag ? PLAYER_CONTROL_CPU : PLAYER_CONTROL_NONE; }

int CPlayer::GetTeamID() { return m_pTeam ? m_pTeam->m_iTeamIndex : 0; }

void CPlayer::SetPosition(const M3DXVector3& pos)
{
    m_Move.m_vPos = pos;
    // Both positions are set, so the jump does not look like movement between two updates.
    m_Move.m_vPrevPos = pos;
}

void CPlayer::ClearSpecialDribble()
{
    m_Move.m_bSpecialDribbleHeld = 0;
    // A human's pending special move is dropped; a computer player's preset
    // special dribble is forgotten.
    if (m_pInput) {
        m_pInput->m_nSpecialMove = SPECIAL_MOVE_NONE;
        m_pInput->m_nSpecialMoveDir = -1;
        m_pInput->m_bDoubleTap = 0;
        m_pInput->m_nSpecialMoveClass = 0;
    } else {
        m_nPresetDribbleKind = 0;
    }
}

bool CPlayer::IsOneTwoPassPlayer()
{
    if (!m_pShare)
        return false;
    for (int t = 0; t < 2; ++t)
        if (m_pShare->m_pOneTwoStarter[t] == this || m_pShare->m_pOneTwoWall[t] == this)
            return true;
    return false;
}

// Gives the keeper of either side, so callers compare him with this or his team; an outfield
// player holding the ball gives null.
CPlayer* CPlayer::GetBallHoldingKeeper() const
{
    CFootBall* ball = GetShareBall();
    CPlayer* holder = ball ? ball->GetCapture() : nullptr;
    return (holder && holder->m_nSlot == 0) ? holder : nullptr;
}
