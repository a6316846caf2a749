// Command 5: the official shows a card to a player.
#pragma once

#include "src/game/ai/officials/RefereeCommand.h"

class CPlayer;

// Parameter record of the RaiseCard command and state.
struct _RefereeCardParam {
    CPlayer* m_pPlayer = nullptr;  // the booked player
    int32_t m_nCard = 0;           // 0 yellow, otherwise red
    CPlayer* m_pVictim = nullptr;  // the foul's victim (kept, not read)
};

class CRefereeCmd_RaiseCard : public CRefereeCommand {
public:
    REFEREE_COMMAND GetType() override { return REFEREE_COMMAND_RAISECARD; }
    void UpdateCommand() override;
    // param: a _RefereeCardParam, or null to keep the previous record.
    void OnCommand(void* param) override;

    int32_t m_nStep = 0;
    CPlayer* m_pPlayer = nullptr;
    int32_t m_nCard = 0;
    CPlayer* m_pVictim = nullptr;
};
