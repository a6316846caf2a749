// Player state 23: celebrations and reactions.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_Emotion {
    int32_t m_nKind = 0;  // EMOTION_TYPE
    int32_t m_nMode = 0;  // 0 walk to the target, 2 in place
    int32_t m_nSpeed = 0;  // units per 50 ms
    int32_t m_nFrameLimit = 0;  // 0 or less: none
};

class CPlayerState_Emotion : public CPlayerState {
public:
    enum { kState = 23 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void Initialize(CPlayer* player) override;
    // The behaviour Start sets for an emotion kind; -1 keeps the current one.
    int BehaviorOfKind(int kind) const;

    enum {
        kBehaviorWalk = 1,
        kBehaviorSlowDown = 17,
        kBehaviorFreeKickStand = 139,
        kBehaviorPose = 195,
        kBehaviorAngry = 196,
        kBehaviorStandPose = 197,
        kBehaviorEmotion = 199,
        kBehaviorInjuredFall = 212,
        kBehaviorInjuredLying = 213,
        kBehaviorCelebration1 = 245,
        kBehaviorCelebration2 = 246,
        kBehaviorStandPose2 = 247,
        kBehaviorEmotionWalk = 249,
        kBehaviorGetUp = 138,
    };
    enum {
        kModeWalk = 0,
        kModeInPlace = 2,
        kKindGetUp = 6,
        kKindCelebration2 = 7,
        kKindCelebration1 = 8,
        kKindHoldPose = 9,
        kKindInjured = 11,
        kKindWalkFirst = 14,
        kKindWalkLast = 17,
        kActionGetUp = 81,
        kActionDecelerate = 12,
        kFrameMs = 50,
        kFallFrames = 14,            // the fall turns into lying after this frame
        kGetUpWait = 15,             // frames on the ground before getting up
        kCelebration2StopFrame = 35,
        kPitchX = 134912,
        kPitchZ = 85761,
        kMatchStateGoal = 2,
        kMatchStateThrowIn = 4,
        kMatchStateCorner = 6,
        kMatchStateFreeKickFoul = 8,
        kMatchStatePenalty = 9,
        kMatchStateHalfEnd = 10,
    };

private:
    int ClipFrames(int action) const;
    int CurrentClipFrames() const;
    // The get-up and slowing-down lengths from the clip library.
    void RefreshLengths();

public:
    int32_t m_nAnimFrames = 1;
    int32_t m_nFrame = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nPrevFrame = 0;
    M3DXVector3 m_vStep;
    int32_t m_nKind = 0;
    int32_t m_nMode = 0;
    int32_t m_nSpeed = 0;
    int32_t m_nFrameLimit = 0;
    M3DXVector3 m_vStartPos;
    int32_t m_nGetUpFrames = 0;
    int32_t m_nDecelFrames = 0;
    int8_t m_bGotUp = 0;
};
