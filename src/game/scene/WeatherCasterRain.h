// Rain caster: 700 streak slots in 7 rows of 100 columns, falling 100 render
// units per drawn frame; one draw per row.
#pragma once

#include "src/game/scene/WeatherCaster.h"

class CWeatherCasterRain : public CWeatherCasterGridOf<CWeatherCasterRain> {
public:
    enum { kStep = 100, kFloor = -300 };

    CWeatherCasterRain(CM3DDevice2* device, CKXCamera* camera);
    ~CWeatherCasterRain() override;

    void DrawWeatherPartial() override;
    void UpdateWeatherPartial() override;
};
