#include "src/game/ai/states/PlayerState_RunToWithBall.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_RunToWithBall::Start(void* param)
{
    CPlayerState::Start(param);
    m_vStartPos = m_pMotion->m_vPos;
    if (!param)
        return;
    const _State_Param_RunToWithBall& rec = *static_cast<const _State_Param_RunToWithBall*>(param);
    m_bFast = rec.m_bFast;
    m_vDest = rec.m_vDest;
    m_bNoInputAction = rec.m_bNoInputAction;
    m_nRecordWord = rec.m_nWord;
    m_vRecordVector = rec.m_vVector;
    m_nRecordWord2 = rec.m_nWord2;
}

void CPlayerState_RunToWithBall::Update() {}

void CPlayerState_RunToWithBall::ResumeState() { CPlayerState::ResumeState(); }

void CPlayerState_RunToWithBall::ModifyDestination(M3DXVector3* dest)
{
    if (!dest)
        return;
    m_vDest = *dest;
    m_vDest.y = 0;
    m_vStartPos = m_pMotion->m_vPos;
}
