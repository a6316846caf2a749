// Player command 9: A standing tackle.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

class CPlayerCmd_Tackle : public CPlayerCommand {
public:
    enum { kType = 9 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    void SetComplete(bool complete) override;

    int32_t m_nStep = 0;
};
