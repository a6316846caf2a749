// Player command 4: The goalkeeper rushes out toward the ball or its owner.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

// Parameter record of the command (read only during OnCommand).
struct _CmdParam_GK_RushOut {
    int8_t m_bGoToBall = 0;  // go straight for the ball
};

class CPlayerCmd_GK_RushOut : public CPlayerCommand {
public:
    enum { kType = 4 };
    // Where the keeper runs.
    enum TowardType : int32_t {
        TOWARD_NONE = 0,
        TOWARD_BALL_OWNER = 1,
        TOWARD_FALL_POINT = 2,
        TOWARD_INTERSECT_POINT = 3,
        TOWARD_BALL_STOP_POINT = 4,
        TOWARD_BALL = 5,
    };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;

    // Chooses the toward type from the ball's movement.
    void CheckTowardType();
    // The rush-out test still says yes.
    bool CheckWhetherGoonRushOut();
    // Per-frame destination updates of the five toward types.
    void UpdateGuardDest_TowardBallOwner();
    void UpdateGuardDest_TowardFallPoint();
    void UpdateGuardDest_TowardIntersectPoint();
    void UpdateGuardDest_TowardBallStopPoint();
    void UpdateGuardDest_TowardBall();

    CPlayer* m_pBallOwner = nullptr;  // the owner seen at the last classification
    M3DXVector3 m_vStart;  // kick start or ball position
    M3DXVector3 m_vEnd;  // the ball's current destination
    M3DXVector3 m_vIntercept;  // the point to run to
    int32_t m_nTowardType = 0;  // 0 none, 1 owner, 2 fall point, 3 intersection, 4 stop point, 5 ball
    int8_t m_bGoToBall = 0;  // go straight for the ball

private:
    // The match ball (the player's shared one when not linked yet).
    CFootBall* Ball() const;
    // The shared ball owner, else the remembered one.
    CPlayer* Owner() const;
    // With a ball owner: toward the ball when near it, else toward the
    // owner. True when an owner was found.
    bool SwitchForOwner();
    void SetDest(const M3DXVector3& p);
};
