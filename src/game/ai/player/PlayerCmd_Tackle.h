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

    // Where the tackler runs: ahead of the opposing ball owner (or beside
    // him when chasing from behind), else to the ball.
    M3DXVector3 GetRuningDestination();
    // True for a computer player; a human only while he holds a tackle key.
    bool CheckWhetherPlayerPressKey();

    int32_t m_nStep = 0;

private:
    CPlayer* OpposingOwner() const;
    void DoActionOrDoRun();
    void StartRun(int runType);
};
