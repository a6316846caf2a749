// Player state 8: dribbling run.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_RunToWithBall {
    int8_t m_bFast = 0;  // ask for a fast dribble
    M3DXVector3 m_vDest;  // destination
    int32_t m_bNoInputAction = 0;  // no pad kicks during the run
    int32_t m_nWord = 0;  // reserved
    M3DXVector3 m_vVector;  // reserved
    int32_t m_nWord2 = 0;  // reserved
};

class CPlayerState_RunToWithBall : public CPlayerState {
public:
    enum { kState = 8 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void ResumeState() override;
    // Re-aims the dribbling run without restarting it.
    void ModifyDestination(M3DXVector3* dest);

    M3DXVector3 m_vStartPos;
    CInput* m_pInput = nullptr;
    int8_t m_bFast = 0;
    M3DXVector3 m_vDest;
    int32_t m_bNoInputAction = 0;
    int32_t m_nRecordWord = 0;
    M3DXVector3 m_vRecordVector;
    int32_t m_nRecordWord2 = 0;
    int8_t m_bActionStarted = 0;
};
