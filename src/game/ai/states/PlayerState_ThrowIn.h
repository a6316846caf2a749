// Player state 21: throw-in.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_ThrowIn {
    int32_t m_nReceiverIndex = 0;  // receiver index, -1 none
    M3DXVector3 m_vSpot;  // where the thrower stands
};

class CPlayerState_ThrowIn : public CPlayerState {
public:
    enum { kState = 21 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void Initialize(CPlayer* player) override;

    int8_t m_bThrowInCamera = 0;
    int32_t m_nReceiverIndex = -1;
    M3DXVector3 m_vSpot;
    CInput* m_pInput = nullptr;
    CPlayer* m_pReceiver = nullptr;
    int8_t m_bNearLine = 0;
    int8_t m_bWaiting = 0;
    int32_t m_nFrame = 0;
    int32_t m_nTimeMs = 0;
    int32_t m_nPrevFrame = 0;
    int32_t m_nThrowFrames = 0;
    int32_t m_nReadyFrames = 0;
};
