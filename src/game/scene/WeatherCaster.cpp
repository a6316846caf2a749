// Base of the weather casters: the factory, the random drift of the fall,
// the one-quad template and the camera data every caster reads.
#include "src/game/scene/WeatherCaster.h"

#include <cstring>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/WeatherCasterFine.h"
#include "src/game/scene/WeatherCasterRain.h"
#include "src/game/scene/WeatherCasterSnow.h"

namespace {

enum { kCullNone = 0, kCullBack = 2 };
// Column counts the grid's countdown picks from; the count is capped at 30.
const int kColumnTable[4] = {10, 20, 60, 100};
// At 160 render units to the metre, kHideNear is roughly 12.5 metres. The cap turns both 60 and
// 100 from the table into 30, so the counts a draw can give are 10, 20 and 30.
enum { kMaxColumns = 30, kHideNear = 1999 };

// Competition types whose fine weather brings confetti: the world cup and
// the continental national-team cups (not the club champions cup, 1).
bool IsNationalTeamCup(int type)
{
    return type == 0 || type == 2 || type == 3 || type == 4 || type == 5;
}

}  // namespace

std::unique_ptr<CWeatherCaster> CWeatherCaster::Create(CM3DDevice2* device, CKXCamera* camera,
                                                       WEATHERPARTIAL_TYPE type)
{
    switch (type) {
    case WEATHERPARTIAL_FINE: {
        const CTournament* t = CTournament::GetTournament();
        // A missing tournament, a tournament that is not a cup and a cup of another type all end
        // in null, so the caller has to accept having no caster.
        if (t && t->IsCup() && IsNationalTeamCup(t->GetCurTourType()))
            return std::make_unique<CWeatherCasterFine>(device, camera);
        return nullptr;
    }
    case WEATHERPARTIAL_RAIN:
        return std::make_unique<CWeatherCasterRain>(device, camera);
    case WEATHERPARTIAL_SNOW:
        return std::make_unique<CWeatherCasterSnow>(device, camera);
    default:
        return nullptr;
    }
}

M3DXVector3 CWeatherCaster::SwayFromFall(int x, int z)
{
    M3DXVector3 sway(x, 0, z);
    sway.Normalize();
    // With x and z both 0 the ground part has no direction, so a full-length one along x stands
    // in. Otherwise only the ratio counts: x = 300, z = 400 gives about (2458, 0, 3277).
    if (sway.x == 0 && sway.z == 0)
        sway = M3DXVector3(4096, 0, 0);
    return sway;
}

CWeatherCaster::CWeatherCaster(CM3DDevice2* device, CKXCamera* camera)
    : m_pCamera(camera), m_pDevice(device)
{
    // A slight random drift toward -x (up to about 8 degrees) and -z (up to
    // about 14 degrees); x is drawn before z.
    const int x = 20 * Math::PresentationRandom(30);
    const int z = 20 * Math::PresentationRandom(50);
    // The positive y means down, because FallPosition subtracts this vector; that is also why
    // positive x and z drift toward the negative axes. Draws of x = 300, z = 400 normalise to
    // about (298, 4066, 397), so a slanted fall is slightly slower vertically.
    m_vFallDir = M3DXVector3(x, 4096, z);
    m_vFallDir.Normalize();
    m_vSwayDir = SwayFromFall(x, z);
}

// The display list frees its own index and vertex copies.
CWeatherCaster::~CWeatherCaster() = default;

void CWeatherCaster::LoadParticleTexture(const char* name)
{
    m_pTexture = std::make_unique<CM3DTexture2>(name, false, (int)m3dgl::LINEAR_MIPMAP_LINEAR, (int)m3dgl::LINEAR,
                                                MIPMAP_GL, false);
    // The device gets a raw pointer while m_pTexture keeps ownership. Without a device the texture
    // is still loaded.
    if (m_pDevice)
        m_pDevice->SetTexture(0, m_pTexture.get());
}

void CWeatherCaster::CullingOff() const
{
    if (m_pDevice)
        m_pDevice->SetRenderState(M3DRS_CULLMODE, kCullNone);
}

void CWeatherCaster::CullingOn() const
{
    // Sets back-face culling outright instead of restoring whatever state was in force before
    // CullingOff.
    if (m_pDevice)
        m_pDevice->SetRenderState(M3DRS_CULLMODE, kCullBack);
}

GLTmatrix CWeatherCaster::BillboardTurn() const
{
    GLTmatrix turn;
    // The yaw counts 65,536 to the turn and the matrix call takes 4,096, hence the shift: a
    // quarter turn of 16384 becomes 1024.
    turn.SetRotateY(BillboardYaw() >> 4);
    return turn;
}

void CWeatherCaster::BuildQuadTemplate(const QuadCorner corners[4])
{
    float v[4 * 5];
    for (int k = 0; k < 4; ++k) {
        // Dividing by 4096 here and multiplying by 65536 in TemplateCorner leaves a factor of 16,
        // the same scale as render value << 4. A corner at x = 50 comes back as 800. The texture
        // pair is stored undivided.
        v[5 * k + 0] = corners[k].x / 4096.0f;
        v[5 * k + 1] = corners[k].y / 4096.0f;
        v[5 * k + 2] = corners[k].z / 4096.0f;
        v[5 * k + 3] = corners[k].u;
        v[5 * k + 4] = corners[k].v;
    }
    if (m_pDevice) {
        m_pDevice->BuildPrimitive(&m_QuadTemplate, M3DPT_QUADLIST, 0, 1, M3DFVF_XYZT, v);
    } else {
        // Without a device (tools, tests) the template is the list the device
        // would build: the four vertices as given, two triangles.
        CM3DDevice2 local(nullptr);
        local.BuildPrimitive(&m_QuadTemplate, M3DPT_QUADLIST, 0, 1, M3DFVF_XYZT, v);
    }
}

namespace {

// Reads float f of vertex k of a list of position + texture-pair vertices,
// 0 when the list holds no such vertex.
float TemplateFloat(const CM3DXDisplayList& list, int k, int f)
{
    if (!list.m_pVertices || k < 0 || k >= list.m_nVertexCount)
        return 0.0f;
    // The stride comes from the list's own vertex format; anything shorter than five floats cannot
    // hold position and texture pair and reads as 0.
    const int size = CM3DDevice2::GetVertexSize(list.m_nVertexFormat);
    if (size < 5 * (int)sizeof(float))
        return 0.0f;
    float out;
    const unsigned char* src = list.m_pVertices + (size_t)k * size + (size_t)f * sizeof(float);
    // Copying the bytes avoids reading a float through a byte pointer that may not be aligned for
    // it.
    std::memcpy(&out, src, sizeof out);
    return out;
}

}  // namespace

void CWeatherCaster::TemplateCorner(int k, int32_t out[3]) const
{
    for (int c = 0; c < 3; ++c)
        out[c] = (int32_t)(TemplateFloat(m_QuadTemplate, k, c) * 65536.0f);
}

void CWeatherCaster::TemplateUV(int k, int32_t out[2]) const
{
    for (int c = 0; c < 2; ++c)
        out[c] = (int32_t)(TemplateFloat(m_QuadTemplate, k, 3 + c) * 65536.0f);
}

int CWeatherCaster::CameraMode() const
{
    return m_pCamera ? (int)m_pCamera->m_eCameraMode : 0;
}

M3DXVector3 CWeatherCaster::CameraEye() const
{
    return m_pCamera ? m_pCamera->m_vEye : M3DXVector3();
}

M3DXVector3 CWeatherCaster::CameraLookAt() const
{
    return m_pCamera ? m_pCamera->m_vLookAt : M3DXVector3();
}

int CWeatherCaster::BallX() const
{
    return (m_pCamera && m_pCamera->m_pFootBall) ? m_pCamera->m_pFootBall->GetPosition().x : 0;
}

int CWeatherCaster::BillboardYaw() const
{
    const M3DXVector3 eye = CameraEye();
    const M3DXVector3 at = CameraLookAt();
    // Dropping y keeps the quads upright however steeply the camera looks down.
    M3DXVector3 d(at.x - eye.x, 0, at.z - eye.z);
    d.Normalize();
    // With x as the first argument the angle is measured from +z: a view along +z gives 0, one
    // along +x gives 16384.
    return FX_Atan2Idx(d.x, d.z);
}

void CWeatherCaster::AppendQuad(const GLTmatrix& m, const M3DXVector3& p, int n, int32_t* positions,
                                int32_t* texCoords, uint16_t* indices) const
{
    // The shift and the sums below run in unsigned arithmetic, so negative coordinates and
    // overflow wrap instead of being undefined.
    const int32_t tx = (int32_t)((uint32_t)p.x << 4);
    const int32_t ty = (int32_t)((uint32_t)p.y << 4);
    const int32_t tz = (int32_t)((uint32_t)p.z << 4);
    for (int k = 0; k < 4; ++k) {
        int32_t c[3];
        TemplateCorner(k, c);
        // The caller's arrays need room for 12 position values, 8 texture values and 6 indices per
        // entry; nothing here checks n.
        int32_t* out = positions + (size_t)(4 * n + k) * 3;
        for (int r = 0; r < 3; ++r) {
            // The matrix is stored by columns, so row r sits at r, 4 + r and 8 + r, with its
            // translation at 12 + r.
            const uint32_t sum = (uint32_t)GLTMul(m.m[r], c[0]) + (uint32_t)GLTMul(m.m[4 + r], c[1]) +
                                 (uint32_t)GLTMul(m.m[8 + r], c[2]) + (uint32_t)m.m[12 + r];
            out[r] = (int32_t)sum;
        }
        out[0] = (int32_t)((uint32_t)out[0] + (uint32_t)tx);
        out[1] = (int32_t)((uint32_t)out[1] + (uint32_t)ty);
        out[2] = (int32_t)((uint32_t)out[2] + (uint32_t)tz);
        TemplateUV(k, texCoords + (size_t)(4 * n + k) * 2);
    }
    uint16_t* idx = indices + (size_t)n * 6;
    // Both triangles share the diagonal from corner 0 to corner 2; entry 2 gives 8, 9, 10 and 8,
    // 10, 11. Sixteen-bit indices hold up to entry 16383.
    const uint16_t b = (uint16_t)(4 * n);
    idx[0] = b;
    idx[1] = (uint16_t)(b + 1);
    idx[2] = (uint16_t)(b + 2);
    idx[3] = b;
    idx[4] = (uint16_t)(b + 2);
    idx[5] = (uint16_t)(b + 3);
}

M3DXVector3 CWeatherCaster::FallPosition(const M3DXVector3& spawn, int age, bool sway) const
{
    // Working from spawn and total age, not from the previous position, keeps rounding from
    // building up. The 64-bit product cannot overflow.
    M3DXVector3 p(spawn.x - (int32_t)((int64_t)age * m_vFallDir.x / 4096),
                  spawn.y - (int32_t)((int64_t)age * m_vFallDir.y / 4096),
                  spawn.z - (int32_t)((int64_t)age * m_vFallDir.z / 4096));
    if (sway) {
        // One sway period is 1,024 age units; the offset is -128..128.
        const int s = FX_SinIdx((age % 1024) * 64);
        const int w = s >> 5;
        p.z += m_vSwayDir.z * w / 4096;
        p.x += m_vSwayDir.x * w / 4096;
    }
    return p;
}

CWeatherCasterGrid::CWeatherCasterGrid(CM3DDevice2* device, CKXCamera* camera, int columnCount)
    : CWeatherCaster(device, camera),
      m_pSlots(std::make_unique<_WeatherParticle[]>(kSlots)),
      m_nColumnCount(columnCount),
      m_aPositions(),
      m_aTexCoords(),
      m_aIndices()
{
}

void CWeatherCasterGrid::CountDown(int& countdown)
{
    countdown -= 1;
    // A countdown starting at 300 redraws on the 301st call. The counter belongs to the caller,
    // but the new column count reaches only this caster.
    if (countdown < 0) {
        countdown = kCountdownFrames;
        const int n = kColumnTable[Math::PresentationRandom(0, 3)];
        m_nColumnCount = n > kMaxColumns ? kMaxColumns : n;
    }
}

_WeatherParticle* CWeatherCasterGrid::ReviveSlot(int r, int i)
{
    _WeatherParticle& s = m_pSlots[r * kColumns + i];
    if (s.active)
        return nullptr;
    // The slot is live from here on with its old spawn still in it, so the caller must set a new
    // one before MoveRow runs.
    s.active = 1;
    s.age = 0;
    return &s;
}

int CWeatherCasterGrid::MoveRow(int r, int step, int floor, bool sway, const M3DXVector3& eye,
                                const GLTmatrix& turn, int n)
{
    // Live particles in columns beyond a reduced count are neither aged nor drawn; they resume
    // where they stopped once the count grows again.
    for (int i = m_nColumnCount - 1; i >= 0; --i) {
        _WeatherParticle& s = m_pSlots[r * kColumns + i];
        if (!s.active)
            continue;
        // Ageing comes before placing, so a fresh particle is first drawn one step below its
        // spawn.
        s.age += step;
        const M3DXVector3 p = FallPosition(s.spawn, s.age, sway);
        if (p.y < floor) {
            s.active = 0;
            continue;
        }
        // A particle too near the eye is only left out of the batch; it keeps its slot and goes on
        // falling.
        if ((eye - p).Length() > kHideNear) {
            AppendQuad(turn, p, n, m_aPositions, m_aTexCoords, m_aIndices);
            ++n;
        }
    }
    return n;
}
