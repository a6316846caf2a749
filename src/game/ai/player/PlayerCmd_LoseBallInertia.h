// Player command 15: A player who has just lost the ball stumbles or falls.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

// Parameter record of the command (read only during OnCommand).
struct _CmdParam_LoseBallInertia {
    int32_t m_bSlide = 0;  // slide flag
    CPlayer* m_pOther = nullptr;  // the other player
    int8_t m_bFlag = 0;  // flag
    int16_t m_nDir = 0;  // direction
};

class CPlayerCmd_LoseBallInertia : public CPlayerCommand {
public:
    enum { kType = 15 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;

    int32_t m_nFrames = 0;  // frames left, 40 at entry
    int32_t m_bSlide = 0;
    CPlayer* m_pOther = nullptr;
    int8_t m_bFlag = 0;
    int16_t m_nFoulDir = 0;
};
