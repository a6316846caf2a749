// Placement pool of a card being shown (match state 11): holds the booked
// player (or the goalkeeper of the side given the restart) while the chief
// shows the card. It marks the spot on the team's placement grid, takes one
// step of condition from the booked player, keeps the computer-controlled
// players turned toward the chief, and after 180 nominal frames ends the
// card phase so that the match goes on to the free kick or penalty.
#pragma once

#include "src/game/ai/team/AIPool.h"

class CPlayer;

class CPlacementCard : public CAIPool {
public:
    enum {
        kMarkRadius = 3,
        kCardFrames = 180,      // nominal 33 ms frames the card is shown
        kChiefParkZ = -50000,   // where the chief goes once the card is shown
    };

    void OnInitializeAction() override;
    int GetLevel() override { return 8; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_CARD; }

    // Whether this pool's team is the one that committed the foul (the
    // side opposed to the team given the restart).
    bool IsBookingTeam() const;
    // The booked player: the team's last fouler in the booking team's
    // pool, null otherwise.
    CPlayer* BookedPlayer() const;
};
