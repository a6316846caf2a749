// Player state 17: goalkeeper guarding and choosing a save.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

class CPlayerState_GK_GuardMove : public CPlayerState {
public:
    enum { kState = 17 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    int8_t m_bDiveChosen = 0;
    int8_t m_bSaveCommitted = 0;
    int8_t m_bPenaltyRead = 0;
    int32_t m_nDiveCode = -1;
    int32_t m_nHoldCountdown = 0;
    int32_t m_nPrevBallKind = 0;
    int32_t m_nBehaviorRequests = 0;
    int32_t m_nLastBehavior = 0;
    int8_t m_bPenalty = 0;
    int32_t m_nCatchType = 0;  // GK_CATCH_TYPE_WANTED
    int8_t m_bCatchTypeDecided = 0;
};
