// The flat weather overlay of the match: rain streaks and snow flakes that
// fall across the 854 x 480 canvas, and in rain the drops that sit on the
// screen and fade out. The tables are fixed arrays of the state; every update
// and draw does a fixed amount of work per record.
#include "src/game/ai/GSMatchPlaying.h"

#include "engine/m3d/MathRandom.h"
#include "engine/render/ASprite.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsGL.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/scene/KXCamera.h"

// Static, so one intensity serves all instances of the state. InitWeather sets it; the renewal of
// falling records and the rain and snow drawing depend on it.
int CGSMatchPlaying::WeatherCount = 0;

namespace {

enum {
    kCanvasW = 854,
    kCanvasH = 480,
    kDropFirstFrame = 95,
    kDropLateFrame = 122,   // renewed drops 3 and 4 use frames 125 and 126
    kRainFrame = 146,
    kSnowFrame = 126,
    kRenewThreshold = 50,
    kSnowAllThreshold = 70,
    kPlayCameraMode = 1,
};

const uint32_t kParticleColour = 0x8FFFFFFFu;
const uint32_t kOpaqueWhite = 0xFFFFFFFFu;

ASprite* MenuSprite(CGame* game, MENU_ASPRITE slot)
{
    CMenuFactory* factory = game ? game->GetMenuFactory() : nullptr;
    return factory ? factory->GetMenuSprite(slot) : nullptr;
}

// The match camera's mode; the play camera when there is no camera.
int CameraModeOf(CGame* game)
{
    // Tries the game's own camera first, then the AI manager's.
    CKXCamera* camera = game ? game->GetKXCamera() : nullptr;
    if (!camera && game && game->GetAIManager())
        camera = game->GetAIManager()->GetKXCamera();
    return camera ? camera->GetCameraMode() : kPlayCameraMode;
}

// New falling records start at or above row 0 and stay undrawn until they have moved onto the
// canvas.
bool OnCanvas(int y) { return y >= 1 && y <= kCanvasH - 1; }

}  // namespace

// Opacity depends on the frames a drop has left. In the fading branch 150 left gives 150 / 300 *
// 153, cut to an alpha of 76; 0x99 is 153, the full value. An expired drop gets alpha 0, so it is
// invisible while it waits to be renewed.
uint32_t CGSMatchPlaying::RainropColour(int remaining)
{
    if (remaining < 0)
        return 0x00FFFFFFu;
    if (remaining >= kDropFadeSteps)
        return 0x99FFFFFFu;
    const int alpha = (int)((float)remaining / 300.0f * 153.0f);
    return ((uint32_t)alpha << 24) + 0xFFFFFFu;
}

int CGSMatchPlaying::SnowDrawCount(int intensity)
{
    // An intensity of 19 draws one flake and 59 draws ten; 60 asks for 20 and is cut to the table
    // size.
    int n = intensity < 20 ? 1 : intensity < 60 ? 10 : intensity < 100 ? 20 : 30;
    // The table holds 15 flakes; higher counts draw all of them.
    return n > kWeatherRecords ? (int)kWeatherRecords : n;
}

// The division drops the remainder: at intensity 60 records 0 to 2 come back, at 100 records 0 to
// 4. At 50 or below none do, and the others stay below the canvas once they have fallen.
bool CGSMatchPlaying::CanRenewFalling(int i, int intensity)
{
    return intensity > kRenewThreshold && i < intensity / 20;
}

void CGSMatchPlaying::InitWeather(int weather)
{
    m_nWeather = weather;
    // Clears the old drops first, because RefreshRainrop leaves them untouched when there is no
    // game.
    for (WeatherSprite& r : m_Rainrop)
        r = WeatherSprite();
    RefreshRainrop();
    // The stadium gives no intensity of its own: a rain or snow match falls
    // at one fixed intensity, a clear match at none.
    if (weather == kWeatherRain) {
        WeatherCount = kWeatherIntensity;
        RefreshRain();
    } else if (weather == kWeatherSnow) {
        WeatherCount = kWeatherIntensity;
        RefreshSnow();
    } else {
        WeatherCount = 0;
    }
}

// Rain and snow share the falling table, so just one of them may move it in a match. The screen
// drops have their own table and run with rain alone.
void CGSMatchPlaying::UpdateWeather()
{
    if (m_nWeather == kWeatherRain) {
        UpdateRain();
        UpdateRainrop();
    } else if (m_nWeather == kWeatherSnow) {
        UpdateSnow();
    }
}

void CGSMatchPlaying::RenderWeather()
{
    if (m_nWeather == kWeatherRain) {
        DrawHeavyRain();
        DrawRainrop();
    } else if (m_nWeather == kWeatherSnow) {
        DrawHeavySnow();
    }
}

void CGSMatchPlaying::RefreshRainrop()
{
    if (!m_pGame)
        return;
    const int now = GetFrameCounter();
    for (int k = 0; k < kWeatherRecords; ++k) {
        WeatherSprite& r = m_Rainrop[k];
        r.frame = kDropFirstFrame + Math::PresentationRandom(0, 29) / 10;
        r.x = Math::PresentationRandom(0, kCanvasW);
        r.y = Math::PresentationRandom(0, kCanvasH);
        // The first drops appear 60 frames apart: record 0 at once, record 14 after 840 frames.
        // Until its start a drop is neither drawn nor renewed.
        r.start = now + 60 * k;
        r.life = Math::PresentationRandom(40, 70);
    }
}

void CGSMatchPlaying::UpdateRainrop()
{
    if (!m_pGame)
        return;
    const int now = GetFrameCounter();
    for (WeatherSprite& r : m_Rainrop) {
        if (r.start + r.life > now)
            continue;
        // Gives 0 to 4: the first three are frames 95 to 97, and 3 and 4 land on 125 and 126.
        const int c = Math::PresentationRandom(0, 49) / 10;
        r.frame = c <= 2 ? c + kDropFirstFrame : c + kDropLateFrame;
        r.x = Math::PresentationRandom(0, kCanvasW);
        r.y = Math::PresentationRandom(0, kCanvasH);
        r.start = now;
        // Renewed drops last far longer than the 40 to 70 frames of the first set, long enough to
        // stay at full strength before they fade.
        r.life = Math::PresentationRandom(800, 1000);
        // Drops that expire together therefore come back over several updates instead of all at
        // once.
        return;  // one drop per update
    }
}

void CGSMatchPlaying::RefreshRain()
{
    if (!m_pGame)
        return;
    for (int i = 0; i < kRainRecords; ++i) {
        WeatherSprite& r = m_Falling[i];
        r.frame = kRainFrame + Math::PresentationRandom(0, 19) / 10;
        r.x = Math::PresentationRandom(0, kCanvasW);
        // Random heights above the canvas spread the arrival of the streaks. Falling records are
        // renewed by their position, so start and life stay zero.
        r.y = -Math::PresentationRandom(0, kCanvasH);
        r.start = 0;
        r.life = 0;
    }
}

void CGSMatchPlaying::RefreshSnow()
{
    if (!m_pGame)
        return;
    // Fills the whole table, not just the rain records, because heavy snow uses all of it.
    for (WeatherSprite& r : m_Falling) {
        r.frame = kSnowFrame;
        r.x = Math::PresentationRandom(0, kCanvasW);
        r.y = -Math::PresentationRandom(0, kCanvasH);
        r.start = 0;
        r.life = 0;
    }
}

// A particle that reaches the bottom edge exactly counts as below it, so it is
// renewed like the others instead of resting on the edge.
void CGSMatchPlaying::UpdateRain()
{
    if (!m_pGame)
        return;
    for (int i = 0; i < kRainRecords; ++i) {
        WeatherSprite& r = m_Falling[i];
        if (r.y < kCanvasH) {
            // A streak starting at -480 needs at most 12 of these steps of 85 or more to pass the
            // bottom edge at 480.
            r.y += 85 + Math::PresentationRandom(0, 30);
        } else if (CanRenewFalling(i, WeatherCount)) {
            r.frame = kRainFrame + Math::PresentationRandom(0, 19) / 10;
            r.x = Math::PresentationRandom(0, kCanvasW);
            r.y = -Math::PresentationRandom(0, kCanvasH);
        }
    }
}

void CGSMatchPlaying::UpdateSnow()
{
    if (!m_pGame)
        return;
    // Above intensity 70 the whole table moves, otherwise the same records as in rain.
    const int n = WeatherCount > kSnowAllThreshold ? (int)kWeatherRecords : (int)kRainRecords;
    for (int i = 0; i < n; ++i) {
        WeatherSprite& r = m_Falling[i];
        if (r.y < kCanvasH) {
            r.y += 10 + Math::PresentationRandom(0, 10);
            // A sideways drift of up to 5 either way. It is not clamped, but a renewed flake gets
            // a fresh x.
            r.x += Math::PresentationRandom(0, 10) - 5;
        } else if (CanRenewFalling(i, WeatherCount)) {
            r.frame = kSnowFrame;
            r.x = Math::PresentationRandom(0, kCanvasW);
            r.y = -Math::PresentationRandom(0, kCanvasH);
        }
    }
}

void CGSMatchPlaying::DrawHeavyRain()
{
    DrawHeavyRain(m_pGame ? m_pGame->GetGraphics() : nullptr, MenuSprite(m_pGame, MENU_SPRITE_PAUSE),
                  CameraModeOf(m_pGame));
}

// Streaks show in the play camera and above intensity 50. The loop covers the records UpdateRain
// moves.
void CGSMatchPlaying::DrawHeavyRain(CGraphics* g, ASprite* pauseSheet, int cameraMode)
{
    if (!g || !pauseSheet || WeatherCount <= kRenewThreshold || cameraMode != kPlayCameraMode)
        return;
    g->m_color = kParticleColour;
    for (int i = 0; i < kRainRecords; ++i) {
        const WeatherSprite& r = m_Falling[i];
        if (OnCanvas(r.y))
            pauseSheet->PaintFrame(g, r.frame, r.x, r.y, 0, 0, 0);
    }
    // The colour is state of the graphics object, so it is put back for whatever draws next.
    g->m_color = kOpaqueWhite;
}

void CGSMatchPlaying::DrawRainrop()
{
    DrawRainrop(m_pGame ? m_pGame->GetGraphics() : nullptr, MenuSprite(m_pGame, MENU_SPRITE_REPLAY),
                GetFrameCounter(), CameraModeOf(m_pGame));
}

// The opposite camera test to the streaks: drops on the screen show in the other camera modes, so
// one frame never has both.
void CGSMatchPlaying::DrawRainrop(CGraphics* g, ASprite* replaySheet, int now, int cameraMode)
{
    if (!g || !replaySheet || cameraMode == kPlayCameraMode)
        return;
    for (const WeatherSprite& r : m_Rainrop) {
        if (r.start > now)
            continue;
        // The colour is set per drop because each has its own time left.
        g->m_color = RainropColour(r.start + r.life - now);
        replaySheet->PaintFrame(g, r.frame, r.x, r.y, 0, 0, 0);
    }
    g->m_color = kOpaqueWhite;
}

void CGSMatchPlaying::DrawHeavySnow()
{
    DrawHeavySnow(m_pGame ? m_pGame->GetGraphics() : nullptr, MenuSprite(m_pGame, MENU_SPRITE_REPLAY));
}

// Snow has no camera test and is drawn in all modes. The sheet is the replay one, unlike the rain
// streaks, so the snow frame number belongs to that sheet.
void CGSMatchPlaying::DrawHeavySnow(CGraphics* g, ASprite* replaySheet)
{
    if (!g || !replaySheet)
        return;
    g->m_color = kParticleColour;
    const int n = SnowDrawCount(WeatherCount);
    for (int i = 0; i < n; ++i) {
        const WeatherSprite& r = m_Falling[i];
        if (OnCanvas(r.y))
            replaySheet->PaintFrame(g, r.frame, r.x, r.y, 0, 0, 0);
    }
    g->m_color = kOpaqueWhite;
}
