// Placement pool of the coach interaction (match state 17): frees the
// team's players for the scene, passes the user's instruction to his coach
// and moves the scene from one placement state to the next.
#pragma once

#include "src/game/ai/team/AIPool.h"

class CPlayer;

class CPlacementInteraction : public CAIPool {
public:
    enum {
        kNoInstruction = 255,
        kMinApproachFrames = 91,
        kWithPlayerFrames = 120,
        kWithCoachFrames = 180,
        kOutrageLimit = 99,
    };

    void OnInitializeAction() override;
    int GetLevel() override { return 8; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_INTERACTION; }

    // Gives the user's coach the command of the pending instruction.
    void SetCoachCommand();
    // The coach command of an instruction 0..5; 0 for any other value.
    static int CoachCommandOf(int instruction);

private:
    // Whether this pool belongs to the punished player's side.
    bool IsPunishedSide() const;
    // After the chief has spoken to the player: to the user's coach (9) when
    // the coach was rebuked and the referee's outrage is at its limit,
    // otherwise the scene is over (1).
    void EndWithPlayer();
};
