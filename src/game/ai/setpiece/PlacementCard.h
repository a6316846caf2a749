// Placement pool of a card being shown (match state 11): holds the booked
// player (or the goalkeeper of the side given the restart) while the chief
// shows the card.
#pragma once

#include "src/game/ai/team/AIPool.h"

class CPlacementCard : public CAIPool {
public:
    void OnInitializeAction() override;
    int GetLevel() override { return 8; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_CARD; }
};
