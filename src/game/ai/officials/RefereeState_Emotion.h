// State 4: the official plays a gesture clip, moving first when the
// gesture asks for it.
#pragma once

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/officials/RefereeState.h"

// Parameter record of the Emotion state.
struct _RefereeEmotionStateParam {
    int32_t m_nKind = 0;
    int32_t m_nMoveMode = 0;
    int32_t m_nSpeed = 0;
    int32_t m_nDuration = 0;
};

class CRefereeState_Emotion : public CRefereeState {
public:
    REFEREE_STATE GetType() override { return REFEREE_STATE_EMOTION; }
    void Initialize(CReferee* owner) override;
    // param: a _RefereeEmotionStateParam.
    void Start(void* param) override;
    void Update() override;
    // Sets the behaviour of the gesture kind.
    void DoAction();
    // Stops the official and ends the gesture (standing when asked).
    void Stop(bool standStill);

    int32_t m_nKind = 0;
    int32_t m_nMoveMode = 0;
    int32_t m_nSpeed = 0;
    int32_t m_nDuration = 0;      // kept, not read
    int32_t m_nFrame = 0;         // 50 ms units
    int32_t m_nMilliseconds = 0;
    int32_t m_nPrevFrame = 0;
    int32_t m_nEndFrame = 0;
    int32_t m_nRunStopFrames = 0; // frames of the run-to-stand clip minus 1
    M3DXVector3 m_vSlowDownStep;
    M3DXVector3 m_vStartPos;
};
