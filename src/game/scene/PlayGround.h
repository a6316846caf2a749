// The stadium of a match or of the stadium viewer. This version builds a
// plain stadium in code: the grass with mown stripes, the pitch markings and
// four stands wearing the stadium's stand textures ("Stadium_NNA.gtx" on the
// long sides, "Stadium_NNB.gtx" behind the goals) taken from the texture
// manager the owning state filled. The sky is the owner's clear colour.
// Positions are in GL units of the match scene (4,096 logic units each).
#pragma once

#include "engine/m3d/M3DDevice2.h"

class CM3DTextureManager;
class CM3DTexture2;
class CKXCamera;

enum WEATHERPARTIAL_TYPE : int { WEATHER_FINE = 0, WEATHER_RAIN = 1, WEATHER_SNOW = 2 };
enum DAYNIGHT_TYPE : int { DAYNIGHT_DAY = 0, DAYNIGHT_NIGHT = 1 };

class CPlayGround {
public:
    // Scene sizes in GL units: the pitch (105 x 68 m), the grass around it and
    // the stands.
    static const float kPitchHalfLength;  // 33.0
    static const float kPitchHalfWidth;   // 21.25
    static const float kGrassHalfLength;  // 40.0
    static const float kGrassHalfWidth;   // 28.0
    static const float kStandHeight;      // 12.0
    static const float kStandDepth;       // 14.0
    enum { kDefaultTilingRatio = 1000, kVarTilingRatio = 63 };

    CPlayGround();
    virtual ~CPlayGround();

    CPlayGround(const CPlayGround&) = delete;
    CPlayGround& operator=(const CPlayGround&) = delete;

    // Builds the scene of the stadium; weather 3 counts as snow and a time of
    // day above 1 as night.
    void Initialize(CM3DDevice2* device, CKXCamera* camera, CM3DTextureManager* textures, int stadium,
                    WEATHERPARTIAL_TYPE weather, DAYNIGHT_TYPE dayNight);
    // Draws grass, markings and stands; the argument is not read.
    void DrawPlayGround(bool);
    // Recomputes the mown stripes of the grass from tuning variable 63
    // ("TILING_RATIO", 1,000 = 12 stripes over the pitch length).
    void SetupTiling();

    int GetStadium() const { return m_nStadium; }
    WEATHERPARTIAL_TYPE GetWeather() const { return m_weather; }
    DAYNIGHT_TYPE GetDayNight() const { return m_dayNight; }
    int GetStripeCount() const { return m_nStripes; }
    CM3DTexture2* GetStandTexture(int i) const { return (i == 0 || i == 1) ? m_pStandTexture[i] : nullptr; }
    bool IsInitialized() const { return m_pDevice != nullptr; }

private:
    void Release();
    void BuildGrass();
    void BuildMarkings();
    void BuildStands();

    CM3DDevice2* m_pDevice;
    CKXCamera* m_pCamera;
    CM3DTextureManager* m_pTextureManager;
    int m_nStadium;
    WEATHERPARTIAL_TYPE m_weather;
    DAYNIGHT_TYPE m_dayNight;
    int m_nStripes;
    // Not owned: the texture manager keeps them.
    CM3DTexture2* m_pStandTexture[2];
    CM3DXDisplayList m_grass;       // the whole ground, dark stripes
    CM3DXDisplayList m_lightGrass;  // the light stripes over it
    CM3DXDisplayList m_markings;
    CM3DXDisplayList m_stands[2];   // long sides, ends

    // The crowd stands and the giant screens, kept beside their own source files.
#include "src/game/scene/PlayGroundCrowd.inc"
};
