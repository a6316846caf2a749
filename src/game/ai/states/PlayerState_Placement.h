// Player state 22: the taker of a free kick, goal kick, corner or penalty
// standing at the ball. He is put at his run-up point behind the ball; a
// human turns the aim within 45 degrees either way of the starting aim while
// the placement camera turns with it and the team-mate the kick would go to
// is pointed out; a computer taker waits his delay. When the kick starts the
// state sets placement state 5 and completes; the Placement command (or the
// restart's pool for a computer taker) then plays the kick.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"
#include "src/game/scene/NearByPlayerSort.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_Placement {
    M3DXVector3 m_vSpot;  // the set-piece spot
    int32_t m_nKind = 0;  // 0 free or goal kick, 1 corner, 2 penalty
};

class CPlayerState_Placement : public CPlayerState {
public:
    enum { kState = 22 };
    enum {
        kKindFreeKick = 0,  // free kick or goal kick
        kKindCorner = 1,
        kKindPenalty = 2,
        kAimSwing = 8192,            // the human may turn the aim this far either way
        kReceiverRange = 117760,     // team-mates farther from the taker are not candidates
        kBehaviorStand = 139,
        kFrameMs = 50,
        kGaugeHoldFrames = 7,        // the gauge is emptied during the first frames
        kHumanFirstKickFrame = 2,
        kDelayGoalKick = 20,
        kDelayRestart = 70,
        kDelayShootOut = 90,
        kRealtimeFreeKickFrames = 14,
        kMultiplayerHumanFrames = 600,
        kCameraPlacement = 4,        // the placement camera mode
        kCameraCorner = 18,
        kCameraFreeKick = 19,
        kCameraGoalKick = 20,
    };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void Initialize(CPlayer* player) override;

    // Starts the kick: placement state 5, cameras, completion.
    void StartAction();
    // Chooses the team-mate the aim points at (slot 10 when none).
    void LocateReceiver();
    // Keeps the human's aim within the swing and, for corners, inside the
    // pitch.
    void BoundaryAngle();
    // Camera kind of the placement camera for this kick (0 free or goal
    // kick, 1 other restarts, 2 penalty).
    int PlacementCameraKind() const;

    int8_t m_bPlacementCamera = 0;
    M3DXVector3 m_vSpot;
    int32_t m_nKind = 0;
    CInput* m_pInput = nullptr;
    CPlayer* m_pReceiver = nullptr;
    M3DXVector3 m_vStand;
    M3DXVector3 m_vAim;
    int32_t m_nAimAngle = 0;
    int32_t m_nBaseAngle = 0;
    int32_t m_nFrame = 0;
    int32_t m_nTimeMs = 0;
    int32_t m_nPrevFrame = 0;
    int8_t m_bNearSide = 0;
    int8_t m_bKeepPad = 0;

    // The ranking used by LocateReceiver.
    CNearByPlayerSort m_Sort;  // the receiver's ranking (works without a camera)

private:
    // The run-up point and aim for the kind (Start's step 3).
    void ChooseStandAndAim(int footByte);
    // Whether the pad controls this player (a human taker).
    bool IsHumanTaker() const;
    bool IsReady() const;
};
