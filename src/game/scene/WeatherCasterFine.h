// Confetti of fine weather at national-team cups: 800 coloured paper pieces
// in two bands along the touchlines and two curtains behind the goal lines.
// They move and show only while the camera films the walk-out (mode 2) or
// the end of the match (mode 9); every shown piece gets a new random
// orientation each frame, so the pieces flicker as they tumble.
#pragma once

#include <memory>

#include "src/game/scene/WeatherCaster.h"

struct _ConfettiParticle {
    int8_t active;          // 0 = free
    M3DXVector3 spawn;      // render units
    int32_t age;
    uint8_t colour[4];      // R, G, B, A (A always 255); kept across refills
};

class CWeatherCasterFine : public CWeatherCaster {
public:
    enum { kRows = 8, kColumns = 100, kSlots = kRows * kColumns, kStep = 8, kFloor = -10,
           kHideDistance = 8000 };

    CWeatherCasterFine(CM3DDevice2* device, CKXCamera* camera);
    ~CWeatherCasterFine() override;

    void DrawWeatherPartial() override;
    void UpdateWeatherPartial() override;
    // Fills every slot (called at the end of construction).
    void InitializeConfetti();

    _ConfettiParticle& Slot(int row, int column) { return m_pSlots[row * kColumns + column]; }

private:
    // x and z of a fresh piece in row r, column j.
    void SpawnXZ(int r, int j, M3DXVector3& p) const;

    std::unique_ptr<_ConfettiParticle[]> m_pSlots;
    int32_t m_aPositions[kSlots * 4 * 3];
    int32_t m_aTexCoords[kSlots * 4 * 2];
    uint16_t m_aIndices[kSlots * 6];
    uint8_t m_aColours[kSlots * 4 * 4];
};
