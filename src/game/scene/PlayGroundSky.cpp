// The stadium's atmosphere: the slowly turning sky box, the distance fog of
// stadium 16, and a fixed-function floodlight set-up that no draw step uses.
#include <cstdio>

#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/render/OpenGLESContext.h"
#include "engine/render/OpenGLESEnums.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/PlayGround.h"

using namespace m3dgl;

namespace {

// Fog colours, 16.16 fixed point.
const int kFogNight[4] = {0, 0, 7680, 65280};
// 65,280 is 255 * 256, just under the 65,536 that stands for 1.0. Dry and wet days have the same
// colour, so rain and snow change only the density.
const int kFogDay[4] = {65280, 65280, 65280, 65280};
const int kFogDayWet[4] = {65280, 65280, 65280, 65280};

// Chooses between the two sets of fog values in ComputeFog.
bool IsPlayMode(int m)
{
    return m == 1 || m == 3 || m == 6 || m == 7 || m == 10 || m == 12 || m == 13 || m == 14 || m == 16 || m == 17;
}

// An unknown tuning value keeps the mode passed in, which ComputeFog has set to GL_EXP2
// beforehand.
unsigned FogModeFromTuning(int v, unsigned current)
{
    switch (v) {
    case 0: return GL_LINEAR;
    case 1: return GL_EXP;
    case 2: return GL_EXP2;
    default: return current;
    }
}

}  // namespace

void CPlayGround::LoadSky()
{
    // Anything but day gets the night sky, whatever the weather; by day, anything but fine weather
    // gets the clouds. The choice is made at load time, so a later change of weather needs another
    // load.
    const char* pattern = m_dayNight != DAYNIGHT_DAY ? "%sStadium_Night_sky.%s"
                          : m_weather != WEATHER_FINE ? "%sStadium_Cloud_sky.%s"
                                                      : "%sStadium_Day_sky.%s";
    char name[64];
    std::snprintf(name, sizeof name, pattern, "pvr\\", "pvr");
    m_pSkyTexture = Files().LoadTexture(name, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, MIPMAP_GL);
    // The mesh is given the texture's pointer, so the texture has to be loaded first.
    Files().LoadMesh(m_skyBox, "SkyBox.mesh", m_pDevice, m_pSkyTexture.get());
}

void CPlayGround::DrawSkyBox()
{
    // The sky turns on even while it is not drawn, but stands still during a replay. At speed 250
    // a frame time of 40 adds 250 * 40 / 1,000 = 10 units, of 65,536 a turn.
    if (!m_pCamera || !m_pCamera->IsReplayPlaying())
        m_nSkyAngle += Var(kVarSkyRotSpeed, 250) * FrameTime() / 1000;
    if (!m_pCamera || !m_pCamera->needToDrawSkyBox())
        return;
    m_pDevice->PushAndRotateY((float)m_nSkyAngle / 65536.0f);
    m_skyBox.Draw(m_pSkyTexture.get(), nullptr, 0);
    m_pDevice->PopMatrix(1);
}

// Draws the sky after the rest of the scene, filling only the pixels nothing else has covered. The
// pending flag is cleared on both paths.
void CPlayGround::DrawSkyBoxBehind()
{
    m_bSkyPending = false;
    OpenGLES::OpenGLESContext* ctx = g_pGL;
    if (!ctx) {
        DrawSkyBox();
        return;
    }
    // Must be read before the changes below. The depth test switch is kept separately and put back
    // last, through the device.
    const DepthState saved = SaveDepthState();
    const bool test = ctx->glIsEnabled(GL_DEPTH_TEST) != 0;
    // The state the sky has when it is drawn first, but for the depth.
    m_pDevice->SetRenderState(M3DRS_CULLMODE, 2);
    gl().Disable(BLEND);
    gl().Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    // At the far end, and only where the depth is still the cleared one:
    // the ground left a depth just short of it, the structure its own.
    m_pDevice->SetRenderState(M3DRS_DEPTHTEST, 1);
    // The depth range squeezes every sky fragment to 1.0, so this comparison passes only where the
    // buffer still holds the cleared 1.0; GL_LESS would reject the sky everywhere. With the mask
    // at 0 the buffer stays as it was.
    ctx->glDepthFunc(GL_LEQUAL);
    ctx->glDepthMask(0);
    ctx->glDepthRangef(1.0f, 1.0f);
    DrawSkyBox();
    RestoreDepthState(saved);
    // Cull mode, blending and colour are not put back; they keep the values set for the sky.
    m_pDevice->SetRenderState(M3DRS_DEPTHTEST, test ? 1 : 0);
}

// Works out the fog values without touching GL; SetupFog applies them. With the debug variable on,
// the tuning variables replace the built-in values.
PlayGroundFog CPlayGround::ComputeFog(int m, int dayNight, int weather)
{
    PlayGroundFog f;
    if (m == 2 || m == 8 || m == 9)
        return f;  // off, nothing set
    const bool debug = Var(kVarFogDebugActive, 0) != 0;
    f.set = true;
    // Fog is on unless debugging is active and its own switch is 0.
    f.enabled = !debug || Var(kVarFogActive, 0) != 0;
    const bool night = dayNight == DAYNIGHT_NIGHT;
    const bool wet = weather == WEATHER_RAIN || weather == WEATHER_SNOW;
    // With GL_EXP2 only the density counts; start and end matter once tuning selects GL_LINEAR.
    f.mode = GL_EXP2;
    if (IsPlayMode(m)) {
        if (debug) {
            // Tuning values are in hundredths: 34 means 0.34, and an end of 700 means 7.0.
            f.density = (float)Var(kVarFog1Density, 34) / 100.0f;
            f.start = (float)Var(kVarFog1Start, 0) / 100.0f;
            f.end = (float)Var(kVarFog1End, 700) / 100.0f;
            f.mode = FogModeFromTuning(Var(kVarFog1Mode, 2), f.mode);
        } else {
            f.end = 7.0f;
            f.start = 0.0f;
            // A density of 0 makes the fog factor 1 at any distance, so at night the play modes
            // show no fog although it is enabled.
            f.density = night ? 0.0f : wet ? 0.26f : 0.09f;
        }
    } else {
        if (debug) {
            f.density = (float)Var(kVarFog2Density, 11) / 100.0f;
            f.start = (float)Var(kVarFog2Start, 0) / 100.0f;
            f.end = (float)Var(kVarFog2End, 830) / 100.0f;
            f.mode = FogModeFromTuning(Var(kVarFog2Mode, 2), f.mode);
        } else if (night) {
            f.end = 9.0f;
            f.density = 0.15f;
        } else {
            f.end = 8.3f;
            f.density = wet ? 0.1f : 0.08f;
        }
    }
    if (debug) {
        // 255 * 256 = 65,280, the same 16.16 scale as the fixed colours.
        f.colour[0] = Var(kVarFogR, 255) * 256;
        f.colour[1] = Var(kVarFogG, 255) * 256;
        f.colour[2] = Var(kVarFogB, 255) * 256;
        f.colour[3] = 65280;
    } else {
        const int* c = night ? kFogNight : wet ? kFogDayWet : kFogDay;
        for (int i = 0; i < 4; ++i)
            f.colour[i] = c[i];
    }
    return f;
}

void CPlayGround::SetupFog()
{
    OpenGLES::OpenGLESContext* ctx = g_pGL;
    if (!ctx)
        return;
    // Without a camera, mode 1 is assumed, which is one of the play modes.
    const int mode = m_pCamera ? m_pCamera->GetCameraMode() : 1;
    const PlayGroundFog f = ComputeFog(mode, m_dayNight, m_weather);
    if (f.enabled) {
        ctx->glEnable(GL_FOG);
        ctx->glHint(GL_FOG_HINT, GL_NICEST);
    } else {
        ctx->glDisable(GL_FOG);
    }
    // Modes without fog values stop here and leave the GL fog parameters as they were.
    if (!f.set)
        return;
    ctx->glFogf(GL_FOG_MODE, (float)f.mode);
    ctx->glFogf(GL_FOG_DENSITY, f.density);
    ctx->glFogf(GL_FOG_START, f.start);
    ctx->glFogf(GL_FOG_END, f.end);
    // The x variant takes 16.16 integers, which is how the colours are stored.
    ctx->glFogxv(GL_FOG_COLOR, f.colour);
}

// spot is both input and output: night or set-up 12 clears it, and the caller sees the change. It
// selects between narrow spots and lights that shine in all directions.
void CPlayGround::BeginStadiumLights(signed char& spot)
{
    OpenGLES::OpenGLESContext* ctx = g_pGL;
    if (!ctx)
        return;
    ctx->glShadeModel(GL_SMOOTH);
    ctx->glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.0f);
    if (m_dayNight == DAYNIGHT_NIGHT || m_nSetupStadium == 12)
        spot = 0;
    // The four floodlight masts stand behind the corners (scene units).
    static const float kPos[4][4] = {
        {-2.4f, 1.2f, -1.7f, 1.0f}, {2.4f, 1.2f, -1.7f, 1.0f}, {-2.4f, 1.2f, 1.7f, 1.0f}, {2.4f, 1.2f, 1.7f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const unsigned light = GL_LIGHT2 + (unsigned)i;
        // GL transforms the position by the modelview matrix current at this call, so the view has
        // to be set before. The fourth component, 1, makes it a point light and not a direction.
        ctx->glLightfv(light, GL_POSITION, kPos[i]);
        // The negated position aims the light at the centre of the pitch.
        const float dir[3] = {-kPos[i][0], -kPos[i][1], -kPos[i][2]};
        ctx->glLightfv(light, GL_SPOT_DIRECTION, dir);
        if (spot) {
            // Narrow spots whose ambient level follows the match clock.
            const int clock = m_pCamera ? m_pCamera->MatchPeriod() : 0;
            // Takes the period modulo 4, so the level runs from 0.2 to 0.5: period 2 gives 0.4 and
            // period 4 is back at 0.2.
            const float a = 0.2f + 0.1f * (float)(clock & 3);
            const float amb[4] = {a, a, a, 1.0f};
            const float dif[4] = {0.2f, 0.2f, 0.2f, 1.0f};
            ctx->glLightf(light, GL_SPOT_CUTOFF, 48.0f);
            ctx->glLightf(light, GL_SPOT_EXPONENT, 10.0f);
            ctx->glLightfv(light, GL_DIFFUSE, dif);
            ctx->glLightfv(light, GL_AMBIENT, amb);
        } else {
            const float amb[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            const float dif[4] = {0.8f, 0.8f, 0.8f, 1.0f};
            // 180 switches the cone off, so an exponent left from the spot branch has no effect.
            ctx->glLightf(light, GL_SPOT_CUTOFF, 180.0f);
            ctx->glLightfv(light, GL_DIFFUSE, dif);
            ctx->glLightfv(light, GL_AMBIENT, amb);
        }
    }
    const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float specular[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    ctx->glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, half);
    ctx->glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, half);
    ctx->glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, half);
    ctx->glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    ctx->glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 30.0f);
    // From here the material values above decide the surface colour; glColor has no say unless
    // GL_COLOR_MATERIAL is enabled.
    ctx->glEnable(GL_LIGHTING);
    for (int i = 0; i < 4; ++i)
        ctx->glEnable(GL_LIGHT2 + (unsigned)i);
}

// Counterpart of BeginStadiumLights. It switches off lights 2 to 5 and lighting, while the
// material, shade model and light settings stay as they were set.
void CPlayGround::EndStadiumLights(signed char)
{
    OpenGLES::OpenGLESContext* ctx = g_pGL;
    if (!ctx)
        return;
    for (int i = 0; i < 4; ++i)
        ctx->glDisable(GL_LIGHT2 + (unsigned)i);
    ctx->glDisable(GL_LIGHTING);
}
