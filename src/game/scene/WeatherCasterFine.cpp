// Confetti: 800 coloured pieces along both touchlines and behind both goal
// lines, moving and shown only during the walk-out and at the end of the
// match; each shown piece tumbles with a fresh random orientation per frame.
#include "src/game/scene/WeatherCasterFine.h"

#include "engine/m3d/FixedMatrix.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/MathRandom.h"

using m3dgl::gl;

namespace {

enum { kModeEntrance = 2, kModeEndMatch = 9 };

}  // namespace

CWeatherCasterFine::CWeatherCasterFine(CM3DDevice2* device, CKXCamera* camera)
    : CWeatherCaster(device, camera),
      m_pSlots(std::make_unique<_ConfettiParticle[]>(kSlots)),
      m_aPositions(),
      m_aTexCoords(),
      m_aIndices(),
      m_aColours()
{
    LoadParticleTexture("pvr\\confetti.pvr");
    // A 100 x 60 piece of paper.
    const QuadCorner corners[4] = {
        {-50.0f, 30.0f, 0.0f, 0.0f, 0.0f},
        {50.0f, 30.0f, 0.0f, 0.96875f, 0.0f},
        {50.0f, -30.0f, 0.0f, 0.96875f, 0.96875f},
        {-50.0f, -30.0f, 0.0f, 0.0f, 0.96875f},
    };
    BuildQuadTemplate(corners);
    // Each slot keeps its colour for the caster's lifetime.
    for (int k = 0; k < kSlots; ++k) {
        _ConfettiParticle& s = m_pSlots[k];
        s.colour[0] = (uint8_t)Math::PresentationRandom(16, 192);
        s.colour[1] = (uint8_t)Math::PresentationRandom(16, 192);
        s.colour[2] = (uint8_t)Math::PresentationRandom(16, 192);
        s.colour[3] = 255;
    }
    InitializeConfetti();
}

CWeatherCasterFine::~CWeatherCasterFine() = default;

void CWeatherCasterFine::SpawnXZ(int r, int j, M3DXVector3& p) const
{
    // x is drawn before z.
    if (r <= 2) {
        // Band along the -z touchline.
        p.x = -9472 + 191 * j + Math::PresentationRandom(-191, 191);
        p.z = -7398 + 933 * r + Math::PresentationRandom(-933, 933);
    } else if (r == 3) {
        // Curtain behind the -x goal line.
        p.x = -9472 + Math::PresentationRandom(-764, 764);
        p.z = Math::PresentationRandom(-9472, 9472);
    } else if (r == 4) {
        // Curtain behind the +x goal line.
        p.x = 9472 + Math::PresentationRandom(-764, 764);
        p.z = Math::PresentationRandom(-9472, 9472);
    } else {
        // Band along the +z touchline.
        p.x = -9472 + 191 * j + Math::PresentationRandom(-191, 191);
        p.z = 5664 + 933 * (r - 5) + Math::PresentationRandom(-933, 933);
    }
}

void CWeatherCasterFine::InitializeConfetti()
{
    // The -z band starts high; the others are already filled down to the
    // ground when the effect first shows.
    for (int k = 0; k < kSlots; ++k) {
        const int r = k / kColumns, j = k % kColumns;
        _ConfettiParticle& s = m_pSlots[k];
        s.active = 1;
        s.age = 0;
        SpawnXZ(r, j, s.spawn);
        s.spawn.y = r <= 2 ? 4200 + 8 * Math::PresentationRandom(400) : Math::PresentationRandom(7400);
    }
}

void CWeatherCasterFine::UpdateWeatherPartial()
{
    const bool entrance = CameraMode() == kModeEntrance;
    const int height = entrance ? 4200 : 1200;
    const int range = entrance ? 400 : 80;
    for (int k = 0; k < kSlots; ++k) {
        _ConfettiParticle& s = m_pSlots[k];
        if (s.active)
            continue;
        s.active = 1;
        s.age = 0;
        SpawnXZ(k / kColumns, k % kColumns, s.spawn);
        s.spawn.y = height + 8 * Math::PresentationRandom(range);
    }
}

void CWeatherCasterFine::DrawWeatherPartial()
{
    const int mode = CameraMode();
    if (mode != kModeEntrance && mode != kModeEndMatch) {
        // The pieces wait where they are until the camera films the walk-out
        // or the end of the match.
        m_nLastBatch = 0;
        m_nDrawCalls = 0;
        return;
    }
    UpdateWeatherPartial();
    CullingOff();
    const M3DXVector3 eye = CameraEye();
    const GLTmatrix yaw = BillboardTurn();
    int n = 0;
    for (int k = 0; k < kSlots; ++k) {
        _ConfettiParticle& s = m_pSlots[k];
        if (!s.active)
            continue;
        s.age += kStep;
        const M3DXVector3 p = FallPosition(s.spawn, s.age, true);
        if (p.y < kFloor) {
            s.active = 0;
            continue;
        }
        if ((eye - p).Length() < kHideDistance)
            continue;
        // A fresh tumble: about z, then y, then x, then the billboard yaw.
        const int a = Math::PresentationRandom(4096);
        const int b = Math::PresentationRandom(4096);
        const int c = Math::PresentationRandom(4096);
        GLTmatrix tumble, m;
        tumble.SetRotate(a, b, c);
        m.SetProduct(yaw, tumble);
        AppendQuad(m, p, n, m_aPositions, m_aTexCoords, m_aIndices);
        uint8_t* col = m_aColours + (size_t)n * 16;
        for (int v = 0; v < 4; ++v)
            for (int ch = 0; ch < 4; ++ch)
                col[4 * v + ch] = s.colour[ch];
        ++n;
    }
    m_nLastBatch = n;
    m_nDrawCalls = 0;
    if (n > 0) {
        m3dgl::Backend& g = gl();
        g.Enable(m3dgl::TEXTURE_2D);
        g.Enable(m3dgl::BLEND);
        g.BlendFunc(m3dgl::SRC_ALPHA, m3dgl::ONE_MINUS_SRC_ALPHA);
        g.BindTexture(m3dgl::TEXTURE_2D, m_pTexture ? m_pTexture->GetGLName() : 0);
        g.EnableClientState(m3dgl::COLOR_ARRAY);
        g.ColorPointer(4, m3dgl::UNSIGNED_BYTE, 0, m_aColours);
        g.EnableClientState(m3dgl::VERTEX_ARRAY);
        g.VertexPointer(3, m3dgl::FIXED, 0, m_aPositions);
        g.EnableClientState(m3dgl::TEXTURE_COORD_ARRAY);
        g.TexCoordPointer(2, m3dgl::FIXED, 0, m_aTexCoords);
        g.DrawElements(m3dgl::TRIANGLES, 6 * n, m3dgl::UNSIGNED_SHORT, m_aIndices);
        g.DisableClientState(m3dgl::COLOR_ARRAY);
        g.Disable(m3dgl::BLEND);
        m_nDrawCalls = 1;
    }
    CullingOn();
}
