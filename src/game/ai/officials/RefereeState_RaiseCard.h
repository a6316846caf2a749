// State 5: the official shows a yellow or red card to a player.
#pragma once

#include "src/game/ai/officials/RefereeCmd_RaiseCard.h"
#include "src/game/ai/officials/RefereeState.h"

class CRefereeState_RaiseCard : public CRefereeState {
public:
    REFEREE_STATE GetType() override { return REFEREE_STATE_RAISECARD; }
    // param: a _RefereeCardParam (card 0 yellow, 1 red).
    void Start(void* param) override;
    void Update() override;

    CPlayer* m_pPlayer = nullptr;
    int32_t m_nCard = 0;
    CPlayer* m_pVictim = nullptr;  // kept, not read
    int32_t m_nFrame = 0;          // 50 ms units
    int32_t m_nEndFrame = 0;
    int32_t m_nMilliseconds = 0;
    int32_t m_nPrevFrame = 0;
};
