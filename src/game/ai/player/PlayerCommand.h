// The base of the twenty player commands. A command is an intention given to
// one player (run somewhere, wait, dribble, pass, shoot, tackle ...); it is
// carried out over many frames by starting player states. Every player owns
// one object of each command for the whole match: giving a command re-arms
// that object with a parameter record that is read only during OnCommand.
#pragma once

#include <cstdint>

#include "src/game/ai/player/PlayerTypes.h"

class CFootBall;
class CPlayer;

class CPlayerCommand {
public:
    CPlayerCommand() {}
    virtual ~CPlayerCommand() {}

    // Cancels the command: marks it complete.
    virtual void OnCancel();
    // The command's PLAYER_COMMAND number.
    virtual int GetType() = 0;
    // One frame of work.
    virtual void UpdateCommand() = 0;
    // Entry with the command's parameter record (may be null for some); the
    // base clears the completion flag.
    virtual void OnCommand(void* param);
    virtual bool IsComplete();
    virtual void SetComplete(bool complete);
    // Links the command to its player and registers it in the player's
    // command table at the index GetType gives.
    virtual void Initialize(CPlayer* player);

    // --- Kick commands that act at once or run with the ball first ---------
    // (short pass, long pass, shot)
    // Starts the run with the ball toward the ball, carrying the kick's code,
    // power and target so that the run can take the kick when it may.
    void RunWithBallToKick(int action, int power, const M3DXVector3& target);
    // Their steps: 0 waits for the current state to finish (and ends the
    // command once the player no longer owns the ball), then acts or runs
    // (actOrRun sets step 1 or 2); 1 runs until the kick can be taken (test),
    // then looks at once at 2; 2 waits for the kick state to complete
    // (kickState, or any state when 0); 3 is done.
    void UpdateKickSteps(int32_t& step, int kickState, bool (*test)(CPlayerCommand*),
                         void (*actOrRun)(CPlayerCommand*));

    CFootBall* m_pBall = nullptr;       // the match ball
    CPlayer* m_pPlayer = nullptr;       // the owning player
    int8_t m_bComplete = 0;             // completion flag
    _PlayerAction* m_pAction = nullptr; // the player's action record
    _PlayerMove* m_pMove = nullptr;     // the player's move record
};
