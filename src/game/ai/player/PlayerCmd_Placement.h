// Player command 18: Take a set-piece kick.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CActionPowerGuage;
class CInput;
class CPlayer;
struct _PowerGuage;

// Parameter record of the command (read only during OnCommand).
struct _CmdParam_Placement {
    M3DXVector3 m_vSpot;  // ball spot
    int32_t m_nKind = 0;  // 0 free or goal kick, 1 corner, 2 penalty
};

class CPlayerCmd_Placement : public CPlayerCommand {
public:
    enum { kType = 18 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    void Initialize(CPlayer* player) override;

    // Power added to a human-aimed penalty by the pad direction code held
    // at the gauge's release (-1 none; codes outside -1..14 give 33).
    static int PenaltyPadPower(int dir);

    M3DXVector3 m_vSpot;
    int32_t m_nKind = 0;
    int32_t m_nStep = 0;

private:
    // The set piece's kick from the human's released power gauge.
    void KickFromGauge(const _PowerGuage& result, CActionPowerGuage& gauge);
    // The shot power from the gauge power (facing, weak kicks, distance).
    int ShotPower(float gaugePower) const;
    // The player who plays the free kick's assisted touch, null for none.
    CPlayer* AssistPlayer() const;
};
