// Snow caster: 700 flake slots in 7 rows of 100 columns, falling 8 render
// units per drawn frame with a sideways sway; one draw per frame.
#pragma once

#include <memory>

#include "src/game/scene/WeatherCaster.h"

class CWeatherCasterSnow : public CWeatherCaster {
public:
    enum { kRows = 7, kColumns = 100, kSlots = kRows * kColumns, kStep = 8, kFloor = -10 };

    CWeatherCasterSnow(CM3DDevice2* device, CKXCamera* camera);
    ~CWeatherCasterSnow() override;

    void DrawWeatherPartial() override;
    void UpdateWeatherPartial() override;

    // Shared countdown of every snow caster (frames until the column count
    // is drawn again); runs on across casters and matches.
    static int GetCountdown() { return s_nTime; }
    static void SetCountdown(int t) { s_nTime = t; }

    int GetColumnCount() const { return m_nColumnCount; }
    void SetColumnCount(int n) { m_nColumnCount = n < 0 ? 0 : (n > kColumns ? kColumns : n); }
    _WeatherParticle& Slot(int row, int column) { return m_pSlots[row * kColumns + column]; }
    const CM3DTexture2* GetTexture() const { return m_pTexture.get(); }
    // Flakes in the last frame's batch, and the draws it issued (0 or 1).
    int GetLastBatchCount() const { return m_nLastBatch; }
    int GetDrawCallCount() const { return m_nDrawCalls; }

private:
    static int s_nTime;

    std::unique_ptr<CM3DTexture2> m_pTexture;
    std::unique_ptr<_WeatherParticle[]> m_pSlots;
    int m_nColumnCount;
    int32_t m_aPositions[kSlots * 4 * 3];
    int32_t m_aTexCoords[kSlots * 4 * 2];
    uint16_t m_aIndices[kSlots * 6];
    int m_nLastBatch;
    int m_nDrawCalls;
};
