// Player state 9: sideways dribble. The ball is pushed across the player's
// body for up to three steps; the dribble ends by turning to run along the
// side or by handing the ball to a turn with the ball.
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
    enum { kLastStep = 3, kEndStep = 4 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void Initialize(CPlayer* player) override;
    // Kicks the ball (a soft deflection) to the point length from the player
    // along the side; unless fromPlayerOnly the point is moved by the clip's
    // contact distance along the facing.
    void SendBallReflect(int length, int percent, int fromPlayerOnly);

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
    int8_t m_bKeyFrameDone = 0;  // the key frame of this cycle has been played

private:
    // Frames of a clip in the player's library (at least 1).
    int ClipFrames(int action) const;
};
