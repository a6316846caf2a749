// The kick power gauge of one virtual pad: a kick key starts a charge, the
// power climbs while the key is held and the kick is handed to the player on
// release. The charge rules are filled in with the gauge's own code; this
// version holds its data.
#pragma once

#include <cstdint>

class CInput;

// The kick handed to the player.
struct _PowerGuage {
    uint16_t kind = 0;
    float power = 0.0f;        // 0.0 to 100.0
    int32_t release = 0;       // 1 when the charging key was released
    int32_t clearance = 0;     // 0 normal, 1 immediate clearance, 2 charged from the own half
    int8_t curl = 0;
    int8_t feint = 0;
    int16_t age = 0;           // frames since the result became ready
};

class CActionPowerGuage {
public:
    CActionPowerGuage() {}
    virtual ~CActionPowerGuage() {}
    CActionPowerGuage(const CActionPowerGuage&) = delete;
    CActionPowerGuage& operator=(const CActionPowerGuage&) = delete;

    void Initialize(CInput* input) { m_pInput = input; }
    void SetPower(float power) { m_Result.power = power; }
    float GetPower() const { return m_Result.power; }

    int8_t m_bOneTwo = 0;
    CInput* m_pInput = nullptr;
    int8_t m_bCharging = 0;
    int8_t m_bReady = 0;
    _PowerGuage m_Result;
    int8_t m_bAimMode = 0;
    int32_t m_nChargeRate = -1;  // power units per 50 ms
    int16_t m_nAimDir = -1;
};
