// Snow caster: 700 flake slots in 7 rows of 100 columns, falling 8 render
// units per drawn frame with a sideways sway; one draw per frame.
#pragma once

#include "src/game/scene/WeatherCaster.h"

class CWeatherCasterSnow : public CWeatherCasterGridOf<CWeatherCasterSnow> {
public:
    enum { kStep = 8, kFloor = -10 };

    CWeatherCasterSnow(CM3DDevice2* device, CKXCamera* camera);
    ~CWeatherCasterSnow() override;

    void DrawWeatherPartial() override;
    void UpdateWeatherPartial() override;
};
