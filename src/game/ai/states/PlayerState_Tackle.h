// Player state 16: standing tackle.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"
#include "src/game/ai/states/PlayerState_SlideTackle.h"

class CInput;
class CPlayer;

class CPlayerState_Tackle : public CPlayerState {
public:
    enum { kState = 16 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    _State_Param_Tackle m_Param;
    _PlayerKeyFrameInfo m_KeyFrame;
    CPlayer* m_pVictim = nullptr;
    int8_t m_bWon = 0;
    int8_t m_bBodyHit = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nFrame = 0;
    int32_t m_nPrevFrame = 0;
    int32_t m_nEndFrame = 0;
    int32_t m_nStartDir = 0;
    int32_t m_nStartDegree = 0;
    int32_t m_nTotalTurn = 0;
    int32_t m_nTurnPerFrame = 0;
    int32_t m_nPhase = 0;  // 0 tackling, 1 standing after a miss
};
