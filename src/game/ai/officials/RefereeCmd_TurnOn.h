// Command 3: the official turns to a direction.
#pragma once

#include "src/game/ai/officials/RefereeCommand.h"

class CRefereeCmd_TurnOn : public CRefereeCommand {
public:
    REFEREE_COMMAND GetType() override { return REFEREE_COMMAND_TURNON; }
    void UpdateCommand() override;
    // param: an int32 direction 0..15, or null to keep the previous one.
    void OnCommand(void* param) override;

    int32_t m_nStep = 0;
    int32_t m_nDir = 0;
};
