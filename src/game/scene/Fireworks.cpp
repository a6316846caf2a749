// Walk-out fireworks: four bursts beside the pitch, each a rocket that climbs,
// bursts into a fading cloud and is launched again with a new colour.
#include "src/game/scene/Fireworks.h"

#include <cstring>

#include "engine/m3d/FixedMatrix.h"
#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/scene/KXCamera.h"

using m3dgl::gl;

namespace {

enum : unsigned { kTriangleStrip = 0x0005, kOne = 0x0001 };

// Launch points on the ground, two on each side of the pitch near halfway.
const M3DXVector3 kLaunchPoints[CFireworksManager::kBursts] = {
    M3DXVector3(-512, 0, 6144),
    M3DXVector3(1536, 0, 6144),
    M3DXVector3(-1536, 0, -6144),
    M3DXVector3(512, 0, -6144),
};

// A cycle relaunches only after this long since its emit and once the cloud
// has faded below kRelaunchFade.
const unsigned kCycleMs = 4000;
// From 1.5, at 5 % less per burst update, the fade first drops below this on the 40th update
// (about 0.193).
const float kRelaunchFade = 0.2f;
// 0x500 is 80 << 4, the same shift DrawParticle applies to positions, so a quad is 160 position
// units wide.
const int32_t kHalfSide = 0x500;    // 80 render units in 16.16

}  // namespace

std::unique_ptr<CFireworks[]> CFireworksManager::m_pFireworks;
// One buffer serves all bursts: each burst fills it from index 0 and draws it before the next one
// overwrites it.
std::unique_ptr<_ParticleVert[]> CFireworksManager::m_pVertBuf;
std::unique_ptr<CM3DTexture2> CFireworksManager::m_pFireworksTex;
CKXCamera* CFireworksManager::s_pCamera = nullptr;

// ---------------------------------------------------------------------------
// One burst.

CFireworks::CFireworks() : m_vLaunch(), m_aParticles(), m_vRocket(), m_nDelay(0), m_nLastCount(0) {}

CFireworks::CFireworks(const M3DXVector3& position) : CFireworks()
{
    m_vLaunch = position;
}

// Prepares a whole cycle: a delay, the climb, then the burst. The position argument is not used;
// particles start from m_vLaunch, which must be set beforehand.
void CFireworks::EmitParticle(int time, const M3DXVector3&)
{
    // Every cycle starts at the launch point with a new colour (R, G, B drawn
    // in this order), then the particles' sideways speeds, then the rocket.
    const float r = (float)Math::PresentationRandom(128, 255) / 255.0f;
    const float g = (float)Math::PresentationRandom(128, 255) / 255.0f;
    const float b = (float)Math::PresentationRandom(128, 255) / 255.0f;
    for (_FireworkParticle& p : m_aParticles) {
        // All three positions start equal, so no trail from the last cycle is drawn across to the
        // launch point.
        p.current = p.previous = p.before = m_vLaunch;
        // Drawing into separate variables fixes the order of the random calls, which constructor
        // arguments would leave unspecified.
        const int vx = Math::PresentationRandom(-96, 96);
        const int vz = Math::PresentationRandom(-96, 96);
        p.velocity = M3DXVector3(vx, 0, vz);
        p.alpha = 1.0f;
        // Starting above 1 holds the centre at full alpha for a while: Draw caps it at 1, and the
        // product first falls below 1 on the eighth burst update.
        p.fade = 1.5f;
        p.r = r;
        p.g = g;
        p.b = b;
        p.emitTime = time;
    }
    const int rx = Math::PresentationRandom(-64, 64);
    const int ry = Math::PresentationRandom(768, 1024);
    const int rz = Math::PresentationRandom(-64, 64);
    m_vRocket = M3DXVector3(rx, ry, rz);
    // Counted in updates, not milliseconds. The burst is neither moved nor drawn until this
    // reaches zero.
    m_nDelay = Math::PresentationRandom(10, 30);
}

// Advances one step per call, so the speed of the motion follows the call rate; the time given
// only decides when the next launch may come.
void CFireworks::Update(unsigned int now)
{
    if (m_nDelay > 0) {
        m_nDelay -= 1;
        return;
    }
    // The history shifts before any movement, leaving previous one update behind and before two,
    // which Draw needs for the trail.
    for (_FireworkParticle& p : m_aParticles) {
        p.before = p.previous;
        p.previous = p.current;
    }
    if (m_vRocket.y > 0) {
        // The rocket climbs, slowing by 64 per update; all particles ride it.
        m_vRocket.y -= 64;
        // Without the clamp the last step could go downwards: a start of 800 leaves 32 after
        // twelve updates, and the next would give -32.
        if (m_vRocket.y < 0)
            m_vRocket.y = 0;
        // Since the speed is cut before the move, a start of 768 rises 704 + 640 + ... + 64 = 4224
        // units in twelve updates.
        for (_FireworkParticle& p : m_aParticles)
            p.current = p.current + m_vRocket;
        return;
    }
    // Unsigned subtraction keeps the difference right when the millisecond count wraps. The time
    // runs from the emit, so the delay and the climb are part of it.
    const unsigned elapsed = now - (unsigned)m_aParticles[0].emitTime;
    // Particle 0 can stand for all, because every particle gets the same emit time and the same
    // fade steps.
    if (elapsed <= kCycleMs || m_aParticles[0].fade >= kRelaunchFade) {
        // Burst: gravity 1 per update, 1 % drag sideways, fading.
        for (_FireworkParticle& p : m_aParticles) {
            p.velocity.y -= 1;
            // The fall speeds up by 1 each update: 1, 2, 3 and so on, which makes 820 units after
            // 40 updates.
            p.current.y += p.velocity.y;
            // The cast drops the fraction, so at the speeds drawn here each update takes off a
            // full 1: 96 becomes 95, and 1 becomes 0.
            p.velocity.x = (int32_t)((float)p.velocity.x * 0.99f);
            p.velocity.z = (int32_t)((float)p.velocity.z * 0.99f);
            p.current.x += p.velocity.x;
            p.current.z += p.velocity.z;
            p.fade *= 0.95f;
        }
        return;
    }
    EmitParticle((int)now, M3DXVector3(0, 0, 0));
}

// Builds three quads per particle, the current place and two trailing copies, into one strip and
// submits it with a single call.
void CFireworks::Draw()
{
    m_nLastCount = 0;
    if (m_nDelay >= 1)
        return;
    _ParticleVert* buffer = CFireworksManager::GetParticleVertBuffer();
    if (!buffer)
        return;
    int count = 0;
    int yaw = 0;
    if (const CKXCamera* cam = CFireworksManager::GetCamera()) {
        // Height is left out of the view direction, so the quads turn towards the camera about the
        // vertical axis only. Without a camera the yaw stays 0.
        M3DXVector3 d(cam->m_vLookAt.x - cam->m_vEye.x, 0, cam->m_vLookAt.z - cam->m_vEye.z);
        d.Normalize();
        yaw = FX_Atan2Idx(d.x, d.z);
    }
    const _FireworkParticle& p0 = m_aParticles[0];
    const float lift = 0.1254902f;
    // The centre is a little brighter than the corners and is the vertex that carries the fade;
    // the corners use the particle's plain alpha.
    float centre[4] = {
        p0.r + lift > 1.0f ? 1.0f : p0.r + lift,
        p0.g + lift > 1.0f ? 1.0f : p0.g + lift,
        p0.b + lift > 1.0f ? 1.0f : p0.b + lift,
        p0.alpha * p0.fade > 1.0f ? 1.0f : p0.alpha * p0.fade,
    };
    for (int i = 0; i < kParticles; ++i) {
        const _FireworkParticle& p = m_aParticles[i];
        float corner[4] = {p.r, p.g, p.b, p.alpha};
        const M3DXVector3& c = p.current;
        const M3DXVector3& q = p.before;
        const M3DXVector3& pr = p.previous;
        DrawParticle(c, buffer, count, yaw, corner, centre);
        // The step points back along the last movement, and a higher index trails farther. After a
        // move of +640 in x the step is -10, so particle 32 gets its copy 320 behind its previous
        // position.
        const M3DXVector3 step = (pr - c) / 64;
        const M3DXVector3 t(pr.x + i * step.x, pr.y + i * step.y, pr.z + i * step.z);
        DrawParticle(t, buffer, count, yaw, corner, centre);
        // The same copy, shifted back by the movement of the update before.
        DrawParticle(t + (q - pr), buffer, count, yaw, corner, centre);
    }
    m3dgl::Backend& g = gl();
    g.DisableClientState(m3dgl::NORMAL_ARRAY);
    g.EnableClientState(m3dgl::VERTEX_ARRAY);
    g.VertexPointer(3, m3dgl::FIXED, (int)sizeof(_ParticleVert), &buffer[0].x);
    g.EnableClientState(m3dgl::TEXTURE_COORD_ARRAY);
    g.TexCoordPointer(2, m3dgl::FIXED, (int)sizeof(_ParticleVert), &buffer[0].u);
    g.EnableClientState(m3dgl::COLOR_ARRAY);
    g.ColorPointer(4, m3dgl::FLOAT, (int)sizeof(_ParticleVert), &buffer[0].colour[0]);
    g.DrawArrays(kTriangleStrip, 0, count);
    g.DisableClientState(m3dgl::COLOR_ARRAY);
    // Drawing with a colour array leaves the current colour undefined in GL, so white is set for
    // whatever is drawn next.
    g.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    m_nLastCount = count;
}

void CFireworks::DrawParticle(const M3DXVector3& position, _ParticleVert* buffer, int& count, int yaw,
                              float* cornerColour, float* centreColour)
{
    // The quad needs up to 10 vertices; a full buffer takes no more.
    if (!buffer || count < 0 || count + 10 > CFireworksManager::kVertBufSize)
        return;
    GLTmatrix m;
    m.SetRotateY(yaw >> 4);
    // Positions become 16.16 values: 4096 units give 1.0, and a launch z of 6144 gives 1.5.
    // Shifting and adding as unsigned avoids undefined behaviour for negative values and overflow.
    const int32_t tx = (int32_t)((uint32_t)position.x << 4);
    const int32_t ty = (int32_t)((uint32_t)position.y << 4);
    const int32_t tz = (int32_t)((uint32_t)position.z << 4);
    struct P {
        int32_t x, y, z;
    };
    auto place = [&](int32_t cx, int32_t cy) {
        P out;
        out.x = (int32_t)((uint32_t)GLTMul(m.m[0], cx) + (uint32_t)GLTMul(m.m[4], cy) + (uint32_t)tx);
        out.y = (int32_t)((uint32_t)GLTMul(m.m[1], cx) + (uint32_t)GLTMul(m.m[5], cy) + (uint32_t)ty);
        out.z = (int32_t)((uint32_t)GLTMul(m.m[2], cx) + (uint32_t)GLTMul(m.m[6], cy) + (uint32_t)tz);
        return out;
    };
    const P a = place(-kHalfSide, kHalfSide);
    const P b = place(kHalfSide, kHalfSide);
    const P c = place(kHalfSide, -kHalfSide);
    const P d = place(-kHalfSide, -kHalfSide);
    // The middle needs its own vertex so that its colour can blend out towards the four corners.
    const P o = place(0, 0);
    const int one = 0x10000, half = 0x8000;
    auto add = [&](const P& v, int u, int t, float* col) {
        CFireworksManager::addVertex(buffer, count, v.x, v.y, v.z, u, t, col);
    };
    if (count > 0)
        add(a, 0, 0, cornerColour);  // joins this strip to the previous one
    // The order a b o c d d o a a yields the four triangles around o. The repeated d and a give
    // triangles without area, which turn the strip and let the next quad join unseen.
    add(a, 0, 0, cornerColour);
    add(b, 0, one, cornerColour);
    add(o, half, half, centreColour);
    add(c, one, one, cornerColour);
    add(d, one, 0, cornerColour);
    add(d, one, 0, cornerColour);
    add(o, half, half, centreColour);
    add(a, 0, 0, cornerColour);
    add(a, 0, 0, cornerColour);
}

// ---------------------------------------------------------------------------
// The manager.

void CFireworksManager::addVertex(_ParticleVert* buffer, int& count, int x, int y, int z, int u, int v,
                                  float* colour)
{
    // There is no bounds check here; DrawParticle makes sure of room for ten vertices before its
    // first call.
    _ParticleVert& out = buffer[count];
    std::memcpy(out.colour, colour, sizeof out.colour);
    out.u = u;
    out.v = v;
    out.x = x;
    out.y = y;
    out.z = z;
    ++count;
}

// Gives 0 when any link from camera to game is absent. If that lasts, the elapsed time stays 0 and
// a burst is not relaunched.
unsigned int CFireworksManager::CurMTime()
{
    if (s_pCamera && s_pCamera->m_pDevice && s_pCamera->m_pDevice->m_pGame)
        return (unsigned)s_pCamera->m_pDevice->m_pGame->GetCurMTime();
    return 0u;
}

void CFireworksManager::Initialize(CKXCamera* camera)
{
    // The camera is stored first because CurMTime below reads the emit time through it. A null
    // argument keeps the earlier camera.
    if (camera)
        s_pCamera = camera;
    if (!m_pFireworks)
        m_pFireworks = std::make_unique<CFireworks[]>(kBursts);
    // Runs on every call, so a repeated Initialize restarts all bursts while reusing their
    // storage.
    for (int i = 0; i < kBursts; ++i) {
        m_pFireworks[i].SetPosition(kLaunchPoints[i]);
        m_pFireworks[i].EmitParticle((int)CurMTime(), kLaunchPoints[i]);
    }
    if (!m_pVertBuf)
        m_pVertBuf = std::make_unique<_ParticleVert[]>(kVertBufSize);
    // A texture of an earlier set-up is replaced (and freed).
    m_pFireworksTex = std::make_unique<CM3DTexture2>("pvr\\firework.pvr", false, (int)m3dgl::LINEAR_MIPMAP_LINEAR,
                                                     (int)m3dgl::LINEAR, MIPMAP_GL, false);
}

void CFireworksManager::Update()
{
    Update(CurMTime());
}

void CFireworksManager::Update(unsigned int now)
{
    if (!m_pFireworks)
        return;
    for (int i = 0; i < kBursts; ++i)
        m_pFireworks[i].Update(now);
}

void CFireworksManager::Draw()
{
    if (!m_pFireworks || !m_pVertBuf)
        return;
    m3dgl::Backend& g = gl();
    g.Enable(m3dgl::BLEND);
    // Additive blending: overlapping quads only brighten the picture, so they need no sorting by
    // depth.
    g.BlendFunc(m3dgl::SRC_ALPHA, kOne);
    g.Enable(m3dgl::TEXTURE_2D);
    g.BindTexture(m3dgl::TEXTURE_2D, m_pFireworksTex ? m_pFireworksTex->GetGLName() : 0);
    for (int i = 0; i < kBursts; ++i)
        m_pFireworks[i].Draw();
    g.Disable(m3dgl::BLEND);
}

// Afterwards Update and Draw return at once, until Initialize builds everything again.
void CFireworksManager::Destory()
{
    m_pFireworks.reset();
    m_pVertBuf.reset();
    m_pFireworksTex.reset();
    s_pCamera = nullptr;
}

// A null camera counts as not showing, and the test on the variant has only an upper limit.
bool CFireworksManager::IsShowing(int matchState, const CKXCamera* camera)
{
    return matchState == kEntranceMatchState && camera && camera->m_nVariant <= kLastVariant;
}
