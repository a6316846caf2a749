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
    // Starts the state of the command; the command is then incomplete (also
    // for a command that starts no state).
    void Start(const COACH_COMMAND& c);
    // Completes the command once the coach's clip has wrapped.
    void Update();
    void Complete() { m_bComplete = 1; }
    bool IsComplete() const { return m_bComplete != 0; }

    // The state a command starts; 0 for none (command 12 and unknown ones).
    static int StateOfCommand(int command);

    CCoach* m_pCoach = nullptr;
    uint8_t m_bComplete = 1;
};
