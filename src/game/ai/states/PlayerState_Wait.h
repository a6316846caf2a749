// Player state 1: standing; reacts to the ball, the pad and tackles.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;
struct _PlayerGetBallParam;

class CPlayerState_Wait : public CPlayerState {
public:
    enum { kState = 1 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    // Shows and holds the cover stance while the player is in body contact.
    void CheckNeedCover();
    // A loose ball coming near: a trap facing as he stands, a turn toward
    // the wanted direction or a reception with a turn, or a fake's dummy;
    // true when one of them started.
    bool TryTrapComingBall();
    // The direction a computer player running for the ball wants to take
    // it toward: his side's dribble choice while the difficulty leaves no
    // control delay, or in his own penalty area; -1 for none.
    static int CpuWantedDirection(CPlayer* pl);
    // A standing tackle on the opposing holder when the opponents have no
    // human player; true when it started.
    bool TryStandingTackle();
    // Completes Wait and starts Trap with a reception found for it.
    void StartTrap(const _PlayerGetBallParam& reception);

    int32_t m_nCoverFrameLimit = 0;  // frames of the cover-stance clip minus 2
    int32_t m_nCoverFrame = 0;  // frames the cover stance has been shown
    int32_t m_nWantedDir = -1;  // direction to face or receive toward; -1 none
    int32_t m_nStateBeforeWait = 0;  // previous state, kept for a ball holder or receiver
};
