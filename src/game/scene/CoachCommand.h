// A coach's command object: which command runs and whether it is complete.
#pragma once

#include <cstdint>

class CCoach;

// A coach command number (1..20) as a record.
struct COACH_COMMAND {
    int32_t m_nCommand = 0;
};

class CCoachCommand {
public:
    void Initialize(CCoach* coach) { m_pCoach = coach; }
    void Start(const COACH_COMMAND& c);
    void Update();
    void Complete() { m_bComplete = 1; }
    bool IsComplete() const { return m_bComplete != 0; }

    CCoach* m_pCoach = nullptr;
    uint8_t m_bComplete = 1;
};
