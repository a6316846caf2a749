// Player command 12: A short pass.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

// The kinds of pass target choice (CPlayer::SelectPassPoint).
enum SELECTPASSPOINT_TYPE : int32_t {
    SELECTPASSPOINT_SHORTPASS = 0,
    SELECTPASSPOINT_LONGPASS = 1,
    SELECTPASSPOINT_CENTERPASS = 2,      // a ball played into an area (angle)
    SELECTPASSPOINT_SHORTPASS2 = 3,      // chosen as the short pass
    SELECTPASSPOINT_THROUGHPASS = 4,
    SELECTPASSPOINT_LONGTHROUGHPASS = 5,
    SELECTPASSPOINT_CORNERKICK = 6,      // as the centre pass (angle)
};

// Parameter record of the command (read only during OnCommand).
struct _CmdParam_Pass {
    CPlayer* m_pReceiver = nullptr;  // receiver
    M3DXVector3 m_vTarget;  // target point
};

class CPlayerCmd_ShortPass : public CPlayerCommand {
public:
    enum { kType = 12 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;

    int32_t m_nStep = 0;
    CPlayer* m_pReceiver = nullptr;
    M3DXVector3 m_vTarget;

private:
    // Starts the pass when it can be played from here (true), else runs with
    // the ball toward it.
    bool TestAction();
    void DoActionOrDoRun();
};
