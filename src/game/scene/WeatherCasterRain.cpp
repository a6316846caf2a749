// Rain: thin streaks that fall 100 render units per drawn frame and follow
// the ball along the pitch during play.
#include "src/game/scene/WeatherCasterRain.h"

#include "engine/m3d/FixedMatrix.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/MathRandom.h"

using m3dgl::gl;

namespace {

enum { kModePlay = 1, kModeEntrance = 2 };

}  // namespace

CWeatherCasterRain::CWeatherCasterRain(CM3DDevice2* device, CKXCamera* camera)
    : CWeatherCasterGridOf(device, camera, kColumns)
{
    // The rain draws its streaks with the snow texture.
    LoadParticleTexture("pvr\\snow.pvr");
    // A 6 x 200 streak whose top edge leans along the drift across the pitch.
    const float c = (float)(200 * m_vFallDir.z / 4096);
    const QuadCorner corners[4] = {
        {-3.0f, 200.0f, c, 0.0f, 0.0f},
        {3.0f, 200.0f, c, 0.96875f, 0.0f},
        {3.0f, 0.0f, 0.0f, 0.96875f, 0.96875f},
        {-3.0f, 0.0f, 0.0f, 0.0f, 0.96875f},
    };
    BuildQuadTemplate(corners);
}

CWeatherCasterRain::~CWeatherCasterRain() = default;

void CWeatherCasterRain::UpdateWeatherPartial()
{
    // The countdown is shared by every rain caster and runs across matches.
    CountDown();
    const int mode = CameraMode();
    const int h = mode == kModeEntrance ? 5000 : 2000;
    const int ballX = BallX();
    for (int r = 0; r < kRows; ++r) {
        const int zr = -1800 + 1066 * r;
        for (int i = m_nColumnCount - 1; i >= 0; --i) {
            _WeatherParticle* s = ReviveSlot(r, i);
            if (!s)
                continue;
            // Drawn in the order x, y, z.
            if (mode == kModePlay)
                s->spawn.x = (ballX >> 4) - 3788 + 191 * i + Math::PresentationRandom(-191, 191);
            else
                s->spawn.x = 191 * i - 9472 + Math::PresentationRandom(-191, 191);
            s->spawn.y = h + 100 * Math::PresentationRandom(40);
            s->spawn.z = zr + Math::PresentationRandom(-1066, 1066);
        }
    }
}

void CWeatherCasterRain::DrawWeatherPartial()
{
    UpdateWeatherPartial();
    CullingOff();
    const M3DXVector3 eye = CameraEye();
    const GLTmatrix turn = BillboardTurn();
    m_nDrawCalls = 0;
    m_nLastBatch = 0;
    for (int r = 0; r < kRows; ++r) {
        const int n = MoveRow(r, kStep, kFloor, false, eye, turn, 0);
        if (n > 0) {
            m3dgl::Backend& g = gl();
            g.EnableClientState(m3dgl::TEXTURE_COORD_ARRAY);
            g.Enable(m3dgl::TEXTURE_2D);
            g.Enable(m3dgl::BLEND);
            g.BindTexture(m3dgl::TEXTURE_2D, m_pTexture ? m_pTexture->GetGLName() : 0);
            g.TexEnvf(m3dgl::TEXTURE_ENV, m3dgl::TEXTURE_ENV_MODE, (float)m3dgl::MODULATE);
            g.EnableClientState(m3dgl::VERTEX_ARRAY);
            g.Color4f(1.0f, 1.0f, 1.0f, 0.5f);
            g.PushMatrix();
            g.VertexPointer(3, m3dgl::FIXED, 0, m_aPositions);
            g.TexCoordPointer(2, m3dgl::FIXED, 0, m_aTexCoords);
            g.DrawElements(m3dgl::TRIANGLES, 6 * n, m3dgl::UNSIGNED_SHORT, m_aIndices);
            g.PopMatrix();
            g.Disable(m3dgl::BLEND);
            m_nLastBatch = n;
            ++m_nDrawCalls;
        }
    }
    CullingOn();
}
