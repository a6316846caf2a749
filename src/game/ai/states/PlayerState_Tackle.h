// Player state 16: standing tackle. The tackler steps in and turns over the
// run-up, tests the ball in a window of clip frames, and on contact takes
// it from the opponent and knocks it away. A miss leaves him standing for
// a few frames.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"
#include "src/game/ai/states/PlayerState_SlideTackle.h"

class CInput;
class CPlayer;

class CPlayerState_Tackle : public CPlayerState {
public:
    enum { kState = 16 };
    enum {
        kBehaviorTackleRight = 146,
        kBehaviorTackleLeft = 220,
        kKnockDistance = 7200,
        kOtherKnockDistance = 800,
        kContactTolerance = 150,
        kBodyRadius = 2400,
        kCommentaryX = 40960,
        kStandFrames = 10,
        kStandFramesSkilled = 5,
        kSkillByte = 53,
        kMissedTackleWindow = 179,
        kRecentTackle = 60,
    };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    // Deflects the ball from where it is by distance along the facing and
    // starts its flight timer.
    void SendBallReflect(int distance);

    _State_Param_Tackle m_Param;
    _PlayerKeyFrameInfo m_KeyFrame;
    CPlayer* m_pVictim = nullptr;
    int8_t m_bWon = 0;
    int8_t m_bBodyHit = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nFrame = 0;
    int32_t m_nPrevFrame = 0;
    int32_t m_nEndFrame = 0;
    int32_t m_nStartDir = 0;
    int32_t m_nStartDegree = 0;
    int32_t m_nTotalTurn = 0;
    int32_t m_nTurnPerFrame = 0;
    int32_t m_nPhase = 0;  // 0 tackling, 1 standing after a miss

private:
    void OnMissedAtEnd(CPlayer* focus);
    void TackleCommentary();
};
