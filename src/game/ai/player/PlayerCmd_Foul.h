// Player command 7: React to a foul or a tackle: fall, stagger or stand in the wall.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

// Parameter record of the command (read only during OnCommand).
struct _CmdParam_Foul {
    int32_t m_bSlide = 0;  // the contact came from a sliding tackle
    CPlayer* m_pOther = nullptr;  // the other player
    int32_t m_bReactionGiven = 0;  // the reaction field is to be used
    int32_t m_nReaction = 0;  // the reaction
    int8_t m_bFlag = 0;  // first flag byte
    int16_t m_nDir = 0;  // direction of the contact
    int8_t m_bFlag2 = 0;  // second flag byte
};

class CPlayerCmd_Foul : public CPlayerCommand {
public:
    enum { kType = 7 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;

    _CmdParam_Foul m_FoulParam;  // copy of the parameter record
    int32_t m_nStep = 0;
};
