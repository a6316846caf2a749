// Player state 10: being fouled or falling.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_Foul {
    int32_t m_nReaction = 0;  // FOOLACTION_TYPE
    CPlayer* m_pFouler = nullptr;  // the opponent who caused the contact
    int8_t m_bMild = 0;  // lowers the foul and card chances
    int8_t m_bSlide = 0;  // from a sliding tackle
    int16_t m_nDir = 0;  // direction of the tackle (reaction 4: a speed)
    int8_t m_bNoCall = 0;  // no foul is judged
    int8_t m_bSendingOff = 0;  // punished at once with a red card
};

class CPlayerState_Foul : public CPlayerState {
public:
    enum { kState = 10 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void Initialize(CPlayer* player) override;

    _State_Param_Foul m_Param;
    CPlayer* m_pFouler = nullptr;
    int32_t m_nStopFrame = 0;
    int32_t m_nEndFrame = 0;
    int8_t m_bEndEnabled = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nFrame = 0;
    int32_t m_nPrevFrame = 0;
    int8_t m_bWaiting = 0;
    int32_t m_nWaitMs = 0;
    M3DXVector3 m_vStartVelocity;
    int32_t m_nGetUpFrames = 0;
};
