// Player state 18: goalkeeper dive, catch or deflection.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_GK_Save {
    M3DXVector3 m_vContact;  // ball relative to the hand point at contact
    _PlayerKeyFrameInfo m_KeyFrame;  // the save behaviour's record
    int32_t m_nFrames = 0;  // frames to contact
    int8_t m_bOneOnOne = 0;  // one-on-one flag
    int32_t m_nCatchType = 0;  // 0 fumble, 1 deflect, 2 catch
};

class CPlayerState_GK_Save : public CPlayerState {
public:
    enum { kState = 18 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    int8_t m_bTouched = 0;
    int8_t m_bOwnerCollision = 0;
    M3DXVector3 m_vHandPoint;
    CPlayer* m_pTarget = nullptr;
    int32_t m_nTurnPerFrame = 0;
    int32_t m_nRisePerFrame = 0;
    int32_t m_nFrame = 0;
    int32_t m_nEndFrame = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nPrevFrame = 0;
    M3DXVector3 m_vStep;
    _State_Param_GK_Save m_Param;
    int8_t m_bChain = 0;
    int32_t m_nMoveStartFrame = 0;
};
