// Placement pool of the throw-in (match state 4). For the team taking the
// throw-in it places everybody at their formation places for a ball at the
// spot, gives the thrower the ThrowIn command, brings a receiver close to
// the ball and, while the throw is pending, keeps the receiver clear of
// opponents and sends a second team-mate on a short run to offer himself.
// The throw itself and the human's aim belong to the throw-in state.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlacementThrowIn : public CAIPool {
public:
    enum {
        kReceiverDistance = 16384,   // the near receiver stands this far from the ball
        kWantedDistance = 17920,     // his point ahead of the thrower while the throw waits
        kReceiverMaxZ = 77824,
        kOpponentShift = 8192,
        kSceneMs = 660,              // the throw-in stoppage scene
        kRunnerNear = 8000,
        kRunnerFar = 30000,
        kRunnerCommandLock = 6,
        kStreamPrepare = 4936,       // "vfx_prepare_throw_in"
        kStreamReady = 5040,         // "vfx_throw_in_ready"
        kNameFalling = 462,
        kNameFlat = 464,
        kSoundSlots = 5049,
    };

    void OnInitializeAction() override;
    int GetLevel() override { return 10; }
    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_THROWIN; }

    // Positions of the whole side.
    void SetPosition();
    // The angle from which the near receiver faces the ball: an angle a
    // (from him to the ball) within 45 degrees of the touch line's direction
    // is turned to 45 degrees from it; exactly along the line it stays.
    static int ReceiverApproachAngle(int a);
    // Forgets the second runner (at set-up, at a new match, and when the
    // throw-in ends without a runner on his way).
    void ResetSecondRunner();

    bool m_bKickTeam = false;
    CPlayer* m_pThrower = nullptr;     // null for the other side
    CPlayer* m_pReceiver = nullptr;
    int32_t m_nSceneCountdown = 0;     // milliseconds; 660 when staged in a stoppage scene

    // The second runner of the throwing side: the team-mate on a support
    // run (null for none), his destination and whether his run was given.
    // Kept by each side's pool, so it lives no longer than the team's
    // throw-ins of one match.
    CPlayer* m_pRunner = nullptr;
    M3DXVector3 m_vRunnerDest;
    bool m_bRunnerSent = false;
    uint32_t m_uRunnerClock = 0;       // match clock when the runner was chosen
    int32_t m_nRunnerPeriod = 0;

    // The thrower, for the stoppage scene.
    static CPlayer* s_pPVPlayer;

private:
    void UpdateNearReceiver();
    void UpdateSecondRunner();
    void PlayCommentary();
    void PlaceReceiver(const M3DXVector3& ball);
};
