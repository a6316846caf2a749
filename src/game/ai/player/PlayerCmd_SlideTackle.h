// Player command 8: A sliding tackle.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

class CPlayerCmd_SlideTackle : public CPlayerCommand {
public:
    enum { kType = 8 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;

    int32_t m_nStep = 0;

private:
    // Looks for a slide that reaches the ball and starts the slide.
    void DoAction();
};
