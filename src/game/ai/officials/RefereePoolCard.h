// Referee pool of a card being shown (match state 11): the chief stops in
// front of the booked player and shows the card; the card placement pool
// ends the phase.
#pragma once

#include "src/game/ai/officials/RefereePool.h"

class CPlayer;

class CRefereePoolCard : public CRefereePool {
public:
    void OnInitializeAction() override;
    void Update() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_CARD; }

    // The player in the last-fouler slot of the side opposed to the one
    // given the restart; null when there is none.
    CPlayer* GetBookedPlayer() const;
};
