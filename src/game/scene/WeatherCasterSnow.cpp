// Snow: flakes that sink 8 render units per drawn frame, swaying sideways
// with a period of 128 frames.
#include "src/game/scene/WeatherCasterSnow.h"

#include "engine/m3d/FixedMatrix.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/MathRandom.h"

using m3dgl::gl;

namespace {

const int kColumnTable[4] = {10, 20, 60, 100};
enum { kCountdownFrames = 300, kMaxColumns = 30, kHideNear = 1999, kOffPlayColumns = 30 };
enum { kModePlay = 1, kModeEntrance = 2 };
enum { kCullNone = 0, kCullBack = 2 };

}  // namespace

int CWeatherCasterSnow::s_nTime = kCountdownFrames;

CWeatherCasterSnow::CWeatherCasterSnow(CM3DDevice2* device, CKXCamera* camera)
    : CWeatherCaster(device, camera),
      m_pTexture(std::make_unique<CM3DTexture2>("pvr\\snow.pvr", false, (int)m3dgl::LINEAR_MIPMAP_LINEAR,
                                                (int)m3dgl::LINEAR, MIPMAP_GL, false)),
      m_pSlots(std::make_unique<_WeatherParticle[]>(kSlots)),
      m_nColumnCount(0),
      m_aPositions(),
      m_aTexCoords(),
      m_aIndices(),
      m_nLastBatch(0),
      m_nDrawCalls(0)
{
    if (m_pDevice)
        m_pDevice->SetTexture(0, m_pTexture.get());
    // A 40 x 40 flake.
    const QuadCorner corners[4] = {
        {-20.0f, 20.0f, 0.0f, 0.0f, 0.0f},
        {20.0f, 20.0f, 0.0f, 0.96875f, 0.0f},
        {20.0f, -20.0f, 0.0f, 0.96875f, 0.96875f},
        {-20.0f, -20.0f, 0.0f, 0.0f, 0.96875f},
    };
    BuildQuadTemplate(corners);
}

CWeatherCasterSnow::~CWeatherCasterSnow() = default;

void CWeatherCasterSnow::UpdateWeatherPartial()
{
    // The countdown is shared by every snow caster and runs across matches.
    s_nTime -= 1;
    if (s_nTime < 0) {
        s_nTime = kCountdownFrames;
        const int n = kColumnTable[Math::Random(0, 3)];
        m_nColumnCount = n > kMaxColumns ? kMaxColumns : n;
    }
    const int mode = CameraMode();
    const int ballX = BallX();
    for (int r = 0; r < kRows; ++r) {
        const int zr = -1800 + 2133 * r;
        if (mode == kModePlay) {
            for (int i = m_nColumnCount - 1; i >= 0; --i) {
                _WeatherParticle& s = m_pSlots[r * kColumns + i];
                if (s.active)
                    continue;
                s.active = 1;
                s.age = 0;
                s.spawn.x = (ballX >> 4) - 3157 + 191 * i + Math::Random(-191, 191);
                s.spawn.y = 1200 + 8 * Math::Random(80);
                s.spawn.z = zr + Math::Random(-2133, 2133);
            }
        } else {
            // Outside play always the first 30 columns, whatever the count;
            // those at or above the count wait until it grows.
            const int height = mode == kModeEntrance ? 4200 : 1200;
            const int range = mode == kModeEntrance ? 400 : 80;
            for (int j = 0; j < kOffPlayColumns; ++j) {
                _WeatherParticle& s = m_pSlots[r * kColumns + j];
                if (s.active)
                    continue;
                s.active = 1;
                s.age = 0;
                s.spawn.x = -9472 + 191 * j + Math::Random(-191, 191);
                s.spawn.y = height + 8 * Math::Random(range);
                s.spawn.z = zr + Math::Random(-2133, 2133);
            }
        }
    }
}

void CWeatherCasterSnow::DrawWeatherPartial()
{
    UpdateWeatherPartial();
    if (m_pDevice)
        m_pDevice->SetRenderState(M3DRS_CULLMODE, kCullNone);
    const M3DXVector3 eye = CameraEye();
    GLTmatrix rot;
    rot.SetRotateY(BillboardYaw() >> 4);
    int n = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int i = m_nColumnCount - 1; i >= 0; --i) {
            _WeatherParticle& s = m_pSlots[r * kColumns + i];
            if (!s.active)
                continue;
            s.age += kStep;
            const M3DXVector3 p = FallPosition(s.spawn, s.age, true);
            if (p.y < kFloor) {
                s.active = 0;
                continue;
            }
            if ((eye - p).Length() > kHideNear) {
                AppendQuad(rot, p, n, m_aPositions, m_aTexCoords, m_aIndices);
                ++n;
            }
        }
    }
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
        g.DrawElements(m3dgl::TRIANGLES, 6 * n, m3dgl::UNSIGNED_SHORT, m_aIndices);
        g.Disable(m3dgl::BLEND);
        m_nDrawCalls = 1;
    }
    if (m_pDevice)
        m_pDevice->SetRenderState(M3DRS_CULLMODE, kCullBack);
}
