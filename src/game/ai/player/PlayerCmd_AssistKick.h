// Player command 20: The second player's short kick at a free kick.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"
#include "src/game/ai/player/PlayerCmd_ShortPass.h"

class CInput;
class CPlayer;

class CPlayerCmd_AssistKick : public CPlayerCommand {
public:
    enum { kType = 20 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;

    int32_t m_nStep = 0;
    CPlayer* m_pReceiver = nullptr;
    M3DXVector3 m_vTarget;

private:
    // Starts the kick when it can be played from here (true), else runs
    // toward the ball first.
    bool TestAction();
    void DoActionOrDoRun();
};
