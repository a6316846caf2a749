// Player state 22: the kick of a set piece.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_Placement {
    M3DXVector3 m_vSpot;  // the set-piece spot
    int32_t m_nKind = 0;  // 0 free or goal kick, 1 corner, 2 penalty
};

class CPlayerState_Placement : public CPlayerState {
public:
    enum { kState = 22 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void Initialize(CPlayer* player) override;

    int8_t m_bPlacementCamera = 0;
    M3DXVector3 m_vSpot;
    int32_t m_nKind = 0;
    CInput* m_pInput = nullptr;
    CPlayer* m_pReceiver = nullptr;
    M3DXVector3 m_vStand;
    M3DXVector3 m_vAim;
    int32_t m_nAimAngle = 0;
    int32_t m_nBaseAngle = 0;
    int32_t m_nFrame = 0;
    int32_t m_nTimeMs = 0;
    int32_t m_nPrevFrame = 0;
    int8_t m_bNearSide = 0;
    int8_t m_bKeepPad = 0;
};
