// Snow: flakes that sink 8 render units per drawn frame, swaying sideways
// with a period of 128 frames.
#include "src/game/scene/WeatherCasterSnow.h"

#include "engine/m3d/FixedMatrix.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/MathRandom.h"

using m3dgl::gl;

namespace {

// In these off-play modes the 30 columns start from x -9472 to -9472 + 191 * 29 = -3933, before
// the random shift.
enum { kOffPlayColumns = 30 };
enum { kModePlay = 1, kModeEntrance = 2 };

}  // namespace

CWeatherCasterSnow::CWeatherCasterSnow(CM3DDevice2* device, CKXCamera* camera)
    : CWeatherCasterGridOf(device, camera, 0)
{
    LoadParticleTexture("pvr\\snow.pvr");
    // A 40 x 40 flake.
    const QuadCorner corners[4] = {
        {-20.0f, 20.0f, 0.0f, 0.0f, 0.0f},
        {20.0f, 20.0f, 0.0f, 0.96875f, 0.0f},
        {20.0f, -20.0f, 0.0f, 0.96875f, 0.96875f},
        {-20.0f, -20.0f, 0.0f, 0.0f, 0.96875f},
    };
    // The corners lie around the origin, so a flake is centred on its position, where the rain
    // streak stands on it.
    BuildQuadTemplate(corners);
}

CWeatherCasterSnow::~CWeatherCasterSnow() = default;

void CWeatherCasterSnow::UpdateWeatherPartial()
{
    // The countdown is shared by every snow caster and runs across matches.
    CountDown();
    // Mode and ball position are read once, so the flakes revived in one frame share the same
    // layout.
    const int mode = CameraMode();
    const int ballX = BallX();
    for (int r = 0; r < kRows; ++r) {
        // Row centres run from -1800 in steps of 2133; the random z shift is a full step either
        // way, so neighbouring rows overlap and no gaps show.
        const int zr = -1800 + 2133 * r;
        if (mode == kModePlay) {
            for (int i = m_nColumnCount - 1; i >= 0; --i) {
                _WeatherParticle* s = ReviveSlot(r, i);
                // A null slot gets no new spawn point and draws no random numbers.
                if (!s)
                    continue;
                // The ball's x is divided by 16 first. Column 16 then lies 101 units below it and
                // column 17 lies 90 above, so a ball at 16000 puts them at 899 and 1090.
                s->spawn.x = (ballX >> 4) - 3157 + 191 * i + Math::PresentationRandom(-191, 191);
                // The random part is a multiple of 8, the same as kStep, so flakes start whole
                // frames of fall apart.
                s->spawn.y = 1200 + 8 * Math::PresentationRandom(80);
                s->spawn.z = zr + Math::PresentationRandom(-2133, 2133);
            }
        } else {
            // Outside play always the first 30 columns, whatever the count;
            // those at or above the count wait until it grows.
            const int height = mode == kModeEntrance ? 4200 : 1200;
            // Entrance flakes are spread over about 3200 units of height, the others over about
            // 640.
            const int range = mode == kModeEntrance ? 400 : 80;
            for (int j = 0; j < kOffPlayColumns; ++j) {
                _WeatherParticle* s = ReviveSlot(r, j);
                if (!s)
                    continue;
                s->spawn.x = -9472 + 191 * j + Math::PresentationRandom(-191, 191);
                s->spawn.y = height + 8 * Math::PresentationRandom(range);
                s->spawn.z = zr + Math::PresentationRandom(-2133, 2133);
            }
        }
    }
}

void CWeatherCasterSnow::DrawWeatherPartial()
{
    // Slots are revived first so that MoveRow below already finds their new spawn points.
    UpdateWeatherPartial();
    CullingOff();
    const M3DXVector3 eye = CameraEye();
    const GLTmatrix turn = BillboardTurn();
    // The running count goes into MoveRow and comes back larger, so the rows lie one behind
    // another in the shared arrays and one draw covers them; the rain restarts at 0 for each row.
    int n = 0;
    for (int r = 0; r < kRows; ++r)
        n = MoveRow(r, kStep, kFloor, true, eye, turn, n);
    m_nLastBatch = n;
    m_nDrawCalls = 0;
    if (n > 0) {
        m3dgl::Backend& g = gl();
        g.EnableClientState(m3dgl::TEXTURE_COORD_ARRAY);
        g.Enable(m3dgl::TEXTURE_2D);
        g.Enable(m3dgl::BLEND);
        g.BlendFunc(m3dgl::SRC_ALPHA, m3dgl::ONE_MINUS_SRC_ALPHA);
        g.EnableClientState(m3dgl::VERTEX_ARRAY);
        g.BindTexture(m3dgl::TEXTURE_2D, m_pTexture ? m_pTexture->GetGLName() : 0);
        g.VertexPointer(3, m3dgl::FIXED, 0, m_aPositions);
        g.TexCoordPointer(2, m3dgl::FIXED, 0, m_aTexCoords);
        // Each flake takes 6 indices, two triangles on 4 corners.
        g.DrawElements(m3dgl::TRIANGLES, 6 * n, m3dgl::UNSIGNED_SHORT, m_aIndices);
        g.Disable(m3dgl::BLEND);
        m_nDrawCalls = 1;
    }
    CullingOn();
}
