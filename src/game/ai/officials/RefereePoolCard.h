// Referee pool of a card being shown (the card placement pool drives the chief).
#pragma once

#include "src/game/ai/officials/RefereePool.h"

class CRefereePoolCard : public CRefereePool {
public:
    void OnInitializeAction() override;
    void Update() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_CARD; }
};
