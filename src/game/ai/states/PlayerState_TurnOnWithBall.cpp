#include "src/game/ai/states/PlayerState_TurnOnWithBall.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_TurnOnWithBall::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_TurnOnWithBall& rec = *static_cast<const _State_Param_TurnOnWithBall*>(param);
    m_nBehavior = rec.m_nBehavior;
    m_nDir = rec.m_nDir;
    m_nDegree = rec.m_nDegree;
    m_nTurnDirs = rec.m_nTurnDirs;
    m_nTurnDegree = rec.m_nTurnDegree;
    m_vContact = rec.m_vContact;
    m_nContactLow = rec.m_nContactLow;
    m_nContactHigh = rec.m_nContactHigh;
    m_KeyFrame = rec.m_KeyFrame;
    m_bStopAtContact = rec.m_bStopAtContact;
    m_nResumeState = rec.m_nResumeState;
}

void CPlayerState_TurnOnWithBall::Update() {}
