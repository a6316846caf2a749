// A coach's state object: the state that picks his clip and standing spot.
#pragma once

#include <cstdint>

class CCoach;

// A coach state number as a record.
struct COACH_STATE {
    int32_t m_nState = 0;
};

class CCoachState {
public:
    enum {
        kInitialState = 8,
        kStepForward = 255,        // standing spot: home z + 255
        kStepFurther = 465,        // the furious stand: home z + 465
        kHandshakeX = 64,          // the two coaches meet 128 apart at x = 0
        kHandshakeRotation = 16834,
    };

    void Initialize(CCoach* coach)
    {
        m_pCoach = coach;
        m_nState = kInitialState;
    }
    // Starts state s: clip, standing spot, face and turn by the state's row
    // (the previous state is still current while the row is applied).
    void Start(const COACH_STATE& s);
    // Restarts or moves on once the clip has played through; copies the
    // position to the drawn position.
    void Update();
    int GetCurState() const { return m_nState; }

    int32_t m_nState = 0;
    CCoach* m_pCoach = nullptr;
};
