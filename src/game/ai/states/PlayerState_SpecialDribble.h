// Player state 14: skill moves.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_SpecialDribble {
    int32_t m_nBehavior = 0;  // 140-145
    int8_t m_bFlag = 0;  // not used by the state
    M3DXVector3 m_vMove;  // drag-back displacement
};

class CPlayerState_SpecialDribble : public CPlayerState {
public:
    enum { kState = 14 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void Initialize(CPlayer* player) override;

    _State_Param_SpecialDribble m_Param;
    int32_t m_nBehavior = 0;
    M3DXVector3 m_vBallTarget;
    int32_t m_nElapsedMs = 0;
    int32_t m_nFrame = 0;
    int32_t m_nPrevFrame = 0;
    int32_t m_nEndFrame = 0;
    int8_t m_bTouched[3] = {};  // one per touch
    int8_t m_bRanWithBall = 0;
};
