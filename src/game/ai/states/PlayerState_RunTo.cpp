#include "src/game/ai/states/PlayerState_RunTo.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_RunTo::Start(void* param)
{
    CPlayerState::Start(param);
    m_vStartPos = m_pMotion->m_vPos;
    m_bSteer = 1;
    if (!param)
        return;
    const _State_Param_RunTo& rec = *static_cast<const _State_Param_RunTo*>(param);
    m_nSpeedMode = rec.m_nSpeedMode;
    m_nGait = rec.m_nGait;
    m_bAutoTurn = rec.m_bAutoTurn;
    m_vDest = rec.m_vDest;
    m_vDest.y = 0;
    m_bPadMayCancel = rec.m_bPadMayCancel;
}

void CPlayerState_RunTo::Update() {}

void CPlayerState_RunTo::ResumeState() { CPlayerState::ResumeState(); }

void CPlayerState_RunTo::SetComplete(bool complete) { CPlayerState::SetComplete(complete); }

void CPlayerState_RunTo::ModifyDestination(M3DXVector3* dest)
{
    if (!dest)
        return;
    m_vDest = *dest;
    m_vDest.y = 0;
    m_bSteer = 1;
}

void CPlayerState_RunTo::ModifyDestination(M3DXVector3* dest, int speed, bool autoTurn, bool steer)
{
    ModifyDestination(dest);
    m_nSpeedMode = 1;
    m_nGait = speed;
    m_bAutoTurn = autoTurn ? 1 : 0;
    m_bSteer = steer ? 1 : 0;
}
