// Player state 19: the goalkeeper releases the ball from his hands: a kick
// upfield, a long throw or a short throw, as GK_RunWithBall (20) chose it.
// The clip turns him toward the target; at its key frame the ball is sent;
// at the clip's end he goes back to guarding (GK_GuardMove, 17).
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_GK_KickOut {
    int32_t m_nKind = 0;  // 0 kick, 1 long throw, 2 short throw
    CPlayer* m_pReceiver = nullptr;  // may be null
    M3DXVector3 m_vTarget;  // where the ball is to go
};

class CPlayerState_GK_KickOut : public CPlayerState {
public:
    enum { kState = 19 };

    enum {
        // He stays inside his penalty area while he releases.
        kAreaHalfWidth = 50432,
        kAreaNearX = 92160,
    };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    // The behaviour of a release kind; releaseSide < 0 when the release
    // direction lies to the negative side of the facing.
    static int BehaviorOfRelease(int kind, int releaseSide);

    _State_Param_GK_KickOut m_Param;
    int32_t m_nReleaseDir = 0;
    int32_t m_nStartDegree = 0;
    int32_t m_nKeyFrame = 0;   // K': key frame less the entry frame
    int32_t m_nEndFrame = 0;   // E, counted from the entry frame
    int32_t m_nEntryFrame = 0; // S: the clip frame the release starts at
    int32_t m_nElapsedMs = 0;
    int32_t m_nFrame = 0;
    int32_t m_nPrevFrame = 0;
    int32_t m_nTotalTurn = 0;
    int32_t m_nTurnPerFrame = 0;
    int8_t m_bReleased = 0;    // the ball has been sent
    int32_t m_nReleaseFrame = -1;  // clip frame of the release, -1 before

private:
    void Release();
    void PlayThrowCommentary();
};
