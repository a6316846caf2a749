// Player state 19: goalkeeper's kick from the hands.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_GK_KickOut {
    int32_t m_nKind = 0;  // 0 kick, 1 long throw, 2 short throw
    CPlayer* m_pReceiver = nullptr;  // may be null
    M3DXVector3 m_vTarget;  // where the ball is to go
};

class CPlayerState_GK_KickOut : public CPlayerState {
public:
    enum { kState = 19 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    _State_Param_GK_KickOut m_Param;
    int32_t m_nReleaseDir = 0;
    int32_t m_nStartDegree = 0;
    int32_t m_nKeyFrame = 0;
    int32_t m_nEndFrame = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nFrame = 0;
    int32_t m_nPrevFrame = 0;
    int32_t m_nTotalTurn = 0;
    int32_t m_nTurnPerFrame = 0;
};
