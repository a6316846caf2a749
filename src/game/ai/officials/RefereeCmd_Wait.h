// Command 1: the official waits, for a number of frames or until told
// otherwise.
#pragma once

#include "src/game/ai/officials/RefereeCommand.h"

class CRefereeCmd_Wait : public CRefereeCommand {
public:
    REFEREE_COMMAND GetType() override { return REFEREE_COMMAND_WAIT; }
    void UpdateCommand() override;
    // param: a float duration in 33 ms frames, or null for none.
    void OnCommand(void* param) override;

    int32_t m_nStep = 0;
    float m_fDuration = -1.0f;  // -1: none
};
