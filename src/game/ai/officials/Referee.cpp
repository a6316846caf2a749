#include "src/game/ai/officials/Referee.h"

#include <cstdio>

#include "src/game/ai/match/TeamShareStatus.h"

CReferee::CReferee() { m_Motion.m_vPos = M3DXVector3(0, 0, kOffPitchZ); }

CReferee::~CReferee()
{
    m_pCurCommand = nullptr;
    m_pCurState = nullptr;
}

M3DXVector3 CReferee::GetCommonPosition() { return m_Action.m_vRenderPos; }

void CReferee::Initialize(_TeamShareStatus* status, CAnimationManager* presenter)
{
    m_pShareStatus = status;
    m_pAnimationManager = presenter;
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

void CReferee::UpdateRefereeAI()
{
    if (m_nAvailable == REFEREE_OFF)
        return;
    UpdateState();
    UpdateCommand();
}

void CReferee::UpdatePosition() {}

void CReferee::AdvanceFrame() {}

void CReferee::UpdateState()
{
    if (!m_pCurState)
        return;
    if (m_pCurState->GetType() == REFEREE_STATE_WAIT || !m_pCurState->IsComplete()) {
        m_pCurState->Update();
        return;
    }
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

void CReferee::SetCommand(REFEREE_COMMAND n, void* param)
{
    if (n == REFEREE_COMMAND_NONE) {
        m_pCurCommand = nullptr;
        return;
    }
    CRefereeCommand* c = GetCommandObject(n);
    if (!c) {  // only the numbers 0..5 exist
        printf("referee: command %d ignored\n", (int)n);
        return;
    }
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
    m_nPrevState = m_nCurState;
    m_nCurState = n;
    s->Start(param);
}

void CReferee::ResumeState(REFEREE_STATE n)
{
    if (n == REFEREE_STATE_RUNTO)
        m_pCurState = &m_StateRunTo;
    m_nPrevState = m_nCurState;
    m_nCurState = n;
    if (m_pCurState)
        m_pCurState->ResumeState();
}

void CReferee::CancelCurrentCommand()
{
    if (m_pCurCommand && !m_pCurCommand->IsComplete())
        m_pCurCommand->OnCancel();
}

void CReferee::SwitchToDefaultCommand()
{
    if (m_pShareStatus && m_pShareStatus->m_eMatchState == MATCH_STATE_ENTRANCE)
        return;
    if (m_pCurState) {
        const REFEREE_STATE t = m_pCurState->GetType();
        if (t == REFEREE_STATE_WAIT || t == REFEREE_STATE_EMOTION || t == REFEREE_STATE_RAISECARD)
            return;
    }
    if (m_nAvailable != REFEREE_ON)
        return;
    if (m_pCurCommand == &m_CmdWait)
        return;
    SetCommand(REFEREE_COMMAND_WAIT, nullptr);
}

bool CReferee::IsCommandFinished() { return !m_pCurCommand || m_pCurCommand->IsComplete(); }

bool CReferee::IsStateFinished() { return !m_pCurState || m_pCurState->IsComplete(); }

void CReferee::Reset()
{
    SetBehavior(REFEREE_BEHAVIOR_STAND);
    CancelCurrentCommand();
    SetCommand(REFEREE_COMMAND_WAIT, nullptr);
    if (m_pCurState)
        m_pCurState->SetComplete(true);
    SetState(REFEREE_STATE_WAIT, nullptr);
    m_Motion.m_vVelocity = M3DXVector3();
    m_Motion.m_nTargetSpeed = 0;
}

void CReferee::SetPosition(const M3DXVector3* pos)
{
    if (pos)
        m_Motion.m_vPos = *pos;
}

void CReferee::SetRotation(int angle)
{
    m_Motion.m_nAngle = (uint16_t)angle;
    m_Motion.m_nDir = (uint16_t)((m_Motion.m_nAngle >> 12) & 15);
}

void CReferee::SetBehavior(REFEREE_BEHAVIOR b)
{
    if (b < 0 || b >= REFEREE_BEHAVIOR_COUNT)
        return;
    m_Motion.m_nPrevBehavior = m_Motion.m_nBehavior;
    m_Motion.m_nBehavior = b;
}

void CReferee::SetCurrentAction(REFEREE_ACTION a, int8_t mirror, int startOffset)
{
    m_Action.m_nTime = (uint16_t)((3 * startOffset) / 4);
    m_Action.m_eAction = a;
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

int CReferee::GetBestDirTurnToBall() { return m_Motion.m_nBallDir; }
