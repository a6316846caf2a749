// Command 4: the official gives a gesture (signals, pointing, whistling),
// walking or running to a point first when the gesture asks for it.
#pragma once

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/officials/RefereeCommand.h"

// Parameter record of the Emotion command.
struct _RefereeEmotionParam {
    int32_t m_nKind = 0;       // gesture kind 0..18
    int32_t m_nDuration = 0;   // frames; below 1 means none
    M3DXVector3 m_vPoint;      // x and z both -1: none
    int32_t m_nFlag = 0;       // 1: brisk walk for kinds 0 and 1
};

class CRefereeCmd_Emotion : public CRefereeCommand {
public:
    enum { kKindCount = 19 };

    REFEREE_COMMAND GetType() override { return REFEREE_COMMAND_EMOTION; }
    void UpdateCommand() override;
    // param: a _RefereeEmotionParam; without one the command is complete
    // at once.
    void OnCommand(void* param) override;
    // The direction the official faces before a gesture of the current kind
    // (the restart team's attack direction or the direction to the ball).
    int GetFacing();

    int32_t m_nKind = 0;
    int32_t m_nDuration = -1;  // frames; -1 none
    M3DXVector3 m_vPoint;
    int32_t m_nFlag = 0;
    int32_t m_nStep = 0;
    int32_t m_nMoveMode = 0;   // 0 go to the point first, 2 gesture in place
    int32_t m_nSpeed = 0;
    int32_t m_nFrame = 0;
    int8_t m_bFinishWithState = 0;
};
