// Player command 19: Celebrations, disappointment, warm-up gestures, walks on and off.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

// Parameter record of the command (read only during OnCommand).
struct _CmdParam_Emotion {
    int32_t m_nEmotion = 0;  // EMOTION_TYPE
    int32_t m_nDuration = 0;  // frames; below 1 unlimited
    M3DXVector3 m_vTarget;  // x and z both -1: none
};

class CPlayerCmd_Emotion : public CPlayerCommand {
public:
    enum { kType = 19 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;

    int32_t m_nStep = 0;
    int32_t m_nEmotion = 0;
    int32_t m_nDuration = 0;
    M3DXVector3 m_vTarget;
    int32_t m_nFrames = 0;  // frames in the Emotion state
    int32_t m_nMoveMode = 0;
    int32_t m_nMoveSpeed = 0;
    int8_t m_bEndWithClip = 0;
};
