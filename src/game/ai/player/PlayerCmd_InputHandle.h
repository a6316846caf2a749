// Player command 2: The human's default command: moves and kicks from the virtual pad.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

class CPlayerCmd_InputHandle : public CPlayerCommand {
public:
    enum { kType = 2 };
    enum {
        VAR_RELEASE_B_DELAY_FRAME = 444,  // difficulty-dependent frames before a lone run stops
        VAR_HOLD_DIR_DELAY = 445,         // ms the owner must hold a new direction
    };
    enum {
        kSprintKey = 0x1000000,
        kPressKeys = 0x10421,
        kSlideKey = 0x800,
        kLoseBallDist = 8000,
        kNearBall = 2400,
        kTurnAngleSlack = 4096,
    };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    // The pad asks for an automatic press of the ball owner: never (no
    // automatic pressing); also asked by the Press command.
    bool bAutoPress();
    // The direction the pad gives this player now (even codes 0-14), -1 for
    // none: none at kick-offs, during decisions and while a restart is not
    // yet under way, and none for the ball owner until a new direction has
    // been held for the hold delay.
    int GetDirection();
    // Whether the turn with the ball just played ends in inertia (the ball
    // has run far enough from the feet).
    int8_t IsTurnAngleNeedInertia();

    int32_t m_nInputDir = -1;  // direction from the pad this frame (even codes 0-14), -1 none
    int32_t m_nInputDegree = -1;  // the pad's angle this frame, -1 none
    CInput* m_pCmdInput = nullptr;  // the player's pad, refreshed every frame
    int32_t m_nRunOnTime = 0;  // ms run on without a direction

private:
    void RunToBall(int8_t sprint);
    void TurnToBall();
    void DoRunOn();
    void DoDribble(bool fast);
    void DoTurnOnWithBall();
    void Update_WithBall_EveryFrame();
    void Update_NoBall_EveryFrame();
    void Update_WithBall();
    void Update_NoBall();
    // One user playing one player (control mode 1): his pad neither presses
    // nor chases while his own last kick is still the last touch, nor while
    // the team's receiver of the ball has the smaller direction to it.
    bool HandsBallToTeamMate() const;
    void StartTurnOn(int dir, int degree);
    void StartWait();
    void StartInertia();
    bool IsOwner() const;
    bool StateRunning() const;
    // The facing the player has now (a running turn's current angle).
    int CurrentFacingDegree() const;
};
