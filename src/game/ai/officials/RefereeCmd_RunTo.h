// Command 2: the official runs to a destination.
#pragma once

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/officials/RefereeCommand.h"

// Parameter record of the RunTo command; the three leading words are kept
// and not read.
struct _RefereeRunToParam {
    int32_t m_nWord[3] = {};
    M3DXVector3 m_vDest;
};

class CRefereeCmd_RunTo : public CRefereeCommand {
public:
    REFEREE_COMMAND GetType() override { return REFEREE_COMMAND_RUNTO; }
    void UpdateCommand() override;
    // param: a _RefereeRunToParam, or null to keep the previous record.
    void OnCommand(void* param) override;
    // Redirects the running state to a new destination.
    void ModifyDestination(M3DXVector3* dest);

    int32_t m_nStep = 0;
    int32_t m_nWord[3] = {};
    M3DXVector3 m_vDest;
};
