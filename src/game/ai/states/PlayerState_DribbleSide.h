// Player state 9: sideways dribble.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_DribbleSide {
    int8_t m_bLeft = 0;  // 1 for the left side
};

class CPlayerState_DribbleSide : public CPlayerState {
public:
    enum { kState = 9 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void Initialize(CPlayer* player) override;

    CInput* m_pInput = nullptr;
    int32_t m_nSideDir = 0;
    int32_t m_nStep = 0;
    int32_t m_nCycleFrames = 0;
    int32_t m_nFrame = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nPrevFrame = 0;
    int8_t m_bLeft = 0;
    M3DXVector3 m_vVelocity;
    _PlayerKeyFrameInfo m_KeyFrame;
};
