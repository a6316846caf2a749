// Player state 20: the goalkeeper holds the ball in his hands. He turns to
// face the attack, walks to his distribution spot, waits for the pad when a
// human controls him, and decides how the ball goes back into play: a kick
// upfield, a long throw or a short throw, and to whom. The release itself is
// played by GK_KickOut (19); both end in GK_GuardMove (17).
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"
#include "src/game/ai/team/DribblePool.h"

class CInput;
class CPlayer;

class CPlayerState_GK_RunWithBall : public CPlayerState {
public:
    enum { kState = 20 };

    enum {
        // Distribution band: |x| from kBandOuterX to kBandInnerX on his own half.
        kBandOuterX = 102400,
        kBandInnerX = 114944,
        kHumanWaitFrames = 100,     // a human's longest hold before the release
        kHumanSideLimitZ = 29952,   // a human's moves toward a touch line stop beyond
        kMaxKickLength = 180224,    // a kick's target is at most this far
        kReceiverNear = 51200,      // a receiver this near the target gets the ball ahead of him
        kReceiverLead = 11000,      // how far ahead of him
        kThrowShortOffset = 8000,   // short throw: nearer than DMIN x 2,560 - this
    };

    // The release kinds of _State_Param_GK_KickOut.
    enum { kReleaseKick = 0, kReleaseLongThrow = 1, kReleaseShortThrow = 2 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    // The computer keeper's choice of receiver: scores the team-mates as
    // throw (kind 1, score 100) or kick (kind 3, score 400) candidates and
    // draws one in proportion to its score. All fields 0 when none qualifies.
    static _CPUDecision DoDecisionEX(CPlayer* keeper);

    // The direction the keeper's team attacks: 4 (+x) or 12 (-x).
    static int ForwardDir(const CPlayer* keeper);

    // Pure rules of the release, shared with the tests.
    // The kick direction from the pad's cached direction (-1 none).
    static int KickDirFromPad(int pad, bool attacksPlusX);
    // The throw direction from the pad's direction, folded into the forward
    // half; facing without a direction.
    static int ThrowDirFromPad(int pad, bool attacksPlusX, int facing);
    // The kick target: a receiver near the chosen point gets it ahead of
    // him; a target too far from the keeper is pulled back along the line.
    static M3DXVector3 AdjustKickTarget(const M3DXVector3& keeper, M3DXVector3 target, const CPlayer* receiver,
                                        int forwardSign);
    // Long (1) or short (2) throw to a target this far away.
    static int ThrowKind(int distance);

    int32_t m_nPhase = 0;  // 0 turn, 1 go to the spot, 2 hold, 3 release
    int32_t m_nWaitFrames = 0;
    int32_t m_nSpeed = 0;

private:
    void TurnToOpTeam();
    void RunToDefault();
    void RunWithBall();
    void RunByInput();
    void KickOutBall();
    bool IsHuman() const;
};
