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
    enum { kInitialState = 8 };

    void Initialize(CCoach* coach)
    {
        m_pCoach = coach;
        m_nState = kInitialState;
    }
    void Start(const COACH_STATE& s);
    void Update();
    int GetCurState() const { return m_nState; }

    int32_t m_nState = 0;
    CCoach* m_pCoach = nullptr;
};
