// Player state 18: one goalkeeper save (dive, catch, parry or block) chosen
// by the guarding state or by a save before it. The keeper plays the save
// behaviour, moves and rises so that his hands arrive where the ball will be
// at the contact frame, resolves the contact (catch, ball out of his hands,
// parry, body block, collision with the attacker) and, when the clip ends,
// gets up with or without the ball.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerTypes.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// The outcome the keeper is meant to reach with a save.
enum GK_CATCH_TYPE_WANTED : int32_t {
    GK_CATCH_FUMBLE = 0,   // the ball comes out of his hands
    GK_CATCH_DEFLECT = 1,  // he parries it away
    GK_CATCH_CATCH = 2,    // he holds it
};

// How a goalkeeper save reads a behaviour's key-frame record: the contact
// frame, the frame by which the movement after the contact has ended, the
// clip's first frame, the reach range (horizontal distance of the ball from
// the hands), the height range of the ball and the clip's end frame.
inline int GKContactFrame(const _PlayerKeyFrameInfo& k) { return k.m_nKeyFrame; }
inline int GKSecondKeyFrame(const _PlayerKeyFrameInfo& k) { return k.m_nLastFrame; }
inline int GKFirstFrame(const _PlayerKeyFrameInfo& k) { return (int8_t)k.m_nLeadFrames; }
inline int GKReachMin(const _PlayerKeyFrameInfo& k) { return k.m_nContactDist; }
inline int GKReachMax(const _PlayerKeyFrameInfo& k) { return k.m_nReach; }
inline int GKHeightMin(const _PlayerKeyFrameInfo& k) { return k.m_nLowHeight; }
inline int GKHeightMax(const _PlayerKeyFrameInfo& k) { return k.m_nHighHeight; }
inline int GKEndFrame(const _PlayerKeyFrameInfo& k) { return k.m_nContactDir; }

// A point of the keeper's model space turned into the pitch's axes for a
// keeper facing `facing` (16-bit angle).
M3DXVector3 RotateGKHandToWorld(const M3DXVector3& v, int facing);

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_GK_Save {
    M3DXVector3 m_vContact;  // ball relative to the hand point at contact (parry, low block: ground step per frame)
    _PlayerKeyFrameInfo m_KeyFrame;  // the save behaviour's record
    int32_t m_nFrames = 0;  // frames to contact
    int8_t m_bOneOnOne = 0;  // one-on-one flag
    int32_t m_nCatchType = 0;  // GK_CATCH_TYPE_WANTED: 0 fumble, 1 deflect, 2 catch
};

class CPlayerState_GK_Save : public CPlayerState {
public:
    enum { kState = 18 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    // The small tests of a save.
    static bool BehaviorMustCatchBall(int behavior);
    bool BehaviorCannotCatchBall(int behavior) const;
    // 0: the keeper holds the ball; 2: it comes out of his hands.
    int IsOutOfHandNeeded(int speed);
    void CalculateHandPosition();
    bool CanTouchBall();
    bool CheckCanBodyCollideBall(const M3DXVector3* a, const M3DXVector3* b);
    bool CheckReflectBall();
    void CheckCollideWithBallOwner();
    void ProcessOutOfHand(int speed);
    void ProcessCollideBody(int speed);
    void ProcessReflectBall(int speed, int8_t bodyFlag);

    int8_t m_bTouched = 0;
    int8_t m_bOwnerCollision = 0;
    M3DXVector3 m_vHandPoint;
    CPlayer* m_pTarget = nullptr;
    int32_t m_nTurnPerFrame = 0;
    int32_t m_nRisePerFrame = 0;
    int32_t m_nFrame = 0;
    int32_t m_nEndFrame = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nPrevFrame = 0;
    M3DXVector3 m_vStep;
    _State_Param_GK_Save m_Param;
    int8_t m_bChain = 0;
    int32_t m_nMoveStartFrame = 0;

private:
    // The ball's movement over its last update.
    int BallSpeed() const;
    // The keeper takes the ball (catch commentary, hold, stoppage flags).
    void CatchBall(int speed);
    void CatchCommentary(int speed);
    // The end of the clip: lying, getting up, a follow-up save or the end.
    void EndOfClip();
    void Finish();
    // Starts a new save from a found behaviour.
    void StartChainedSave(const _PlayerGetBallParam& found);
    bool BallInOwnArea() const;
    bool IsSideSave(int b) const;
};
