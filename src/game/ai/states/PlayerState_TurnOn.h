// Player state 2: turning on the spot or out of a run without the ball.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_TurnOn {
    int32_t m_nDir = 0;  // target direction 0-15; -1 the direction to the ball
    int32_t m_nDegree = 0;  // target angle (not used)
    int32_t m_nResumeState = 0;  // state to resume: 4 RunTo, 8 RunToWithBall, 0 none
    int8_t m_bAltTurn = 0;  // a standing-to-run 180-degree turn may use behaviours 26/27
};

class CPlayerState_TurnOn : public CPlayerState {
public:
    enum { kState = 2 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void SetComplete(bool complete) override;

    // The body angle the turn has reached, interpolated the short way round.
    int GetCurrentDegree() const;
    // The nearest direction (0-15) of GetCurrentDegree.
    int GetCurrentDir() const;
    // Frames a turn by dirs directions (0-8) would take from the player's
    // present situation; the second argument is not used.
    int GetTurnOnAnimFrameCount(int dirs, signed char unused) const;
    // A human who may slide and presses the slide key starts a slide
    // tackle; true when it did (the turn is then over).
    bool CheckSlideTackle();
    // Play is stopped for an opponent's set piece and the player stands
    // inside the distance he must keep from the ball.
    bool CheckWhetherNotNearBall() const;
    // Puts such a player back on the circle around the ball.
    void CheckRunOnRange();

    enum {
        kKeepOffSetPiece = 22400,  // distance from the ball at an opponent's set piece
    };

    int8_t m_bTurnClip = 0;  // a large turn played with a turn clip
    int32_t m_nTurnFrames = 0;  // length of the turn in 50 ms frames
    int32_t m_nStartDegree = 0;
    int32_t m_nDegreePerFrame = 0;
    int32_t m_nElapsedFrames = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nPrevElapsedFrames = 0;
    int32_t m_nTargetDir = 0;
    int32_t m_nTargetDegree = 0;
    int32_t m_nResumeState = 0;
    int8_t m_bAltTurn = 0;
    int8_t m_bSpeedApplied = 0;
    int32_t m_nSpeedFrame = 0;
    int32_t m_nDegreePerMs = 0;
    int8_t m_bSpeedUp = 0;
};
