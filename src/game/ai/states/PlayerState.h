// The base of the twenty-four player states. A state carries out what a
// command intends frame by frame (run, turn, trap, dribble, pass, shoot,
// tackle, save, throw in, celebrate). Every player owns one object of each
// state for his whole life; switching state makes another of his objects
// current and calls its Start with a record the caller keeps on its stack.
#pragma once

#include <cstdint>

#include "src/game/ai/player/PlayerTypes.h"

class CAnimationManager;
class CFootBall;
class CPlayer;

class CPlayerState {
public:
    CPlayerState() {}
    virtual ~CPlayerState() {}

    virtual void PauseState();
    virtual void ResumeState();
    // Links the state to its player, the ball and the presenter.
    virtual void Initialize(CPlayer* player);
    // The state's PLAYER_STATE number.
    virtual int GetState() = 0;
    // Clears the paused and complete flags; overrides then read their record.
    virtual void Start(void* param);
    // One logic frame of the state.
    virtual void Update() = 0;
    virtual bool IsComplete();
    virtual void SetComplete(bool complete);

    // A ball on its way to a receiver (pass or through pass).
    static bool IsPassState(int ballState);
    // Ball steps until the ball reaches the player: the distance to the ball
    // over the length of its last displacement, at least 1. A ball that did
    // not move last frame never arrives (INT_MAX); the goalkeeper always
    // counts 0.
    static int BallStepsToPlayer(const CPlayer* p, CFootBall* ball);

    CFootBall* m_pBall = nullptr;
    CPlayer* m_pPlayer = nullptr;
    CAnimationManager* m_pAnimationManager = nullptr;
    bool m_bPaused = false;
    bool m_bComplete = false;
    _PlayerAction* m_pAction = nullptr;  // the player's animation record
    _PlayerMove* m_pMotion = nullptr;    // the player's motion record
};
