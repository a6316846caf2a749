// Fireworks of the walk-out: four bursts beside the pitch. Each repeats a
// cycle: it waits, a rocket climbs, bursts into a fading cloud of particles
// and, once 4,000 ms have passed since its launch and the cloud has faded, is
// launched again with a new colour.
//
// CFireworksManager holds the bursts, one shared vertex buffer and the
// texture in static members. The match state sets them up with Initialize
// in its loading stage, calls Update once per frame while the walk-out runs,
// and frees them with Destory when it is deleted; the stadium draws them with
// Draw after the weather. Initialize on an already set-up manager relaunches
// the bursts and keeps the buffers, so every match starts from the same state.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/m3d/M3DXVector.h"

class CKXCamera;
class CM3DTexture2;

// Interleaved vertex handed to GL, 36 bytes.
struct _ParticleVert {
    float colour[4];    // R, G, B, A
    int32_t u, v;       // 16.16
    int32_t x, y, z;    // 16.16
};
static_assert(sizeof(_ParticleVert) == 36, "the GL stride is 36 bytes");

struct _FireworkParticle {
    M3DXVector3 previous;   // position one update ago
    M3DXVector3 before;     // position two updates ago
    M3DXVector3 current;
    M3DXVector3 velocity;   // render units per update
    float r, g, b;          // 0-1
    float alpha;            // always 1
    float fade;             // starts at 1.5
    int32_t emitTime;       // ms of the game clock
};

class CFireworks {
public:
    enum { kParticles = 32 };

    CFireworks();
    explicit CFireworks(const M3DXVector3& position);

    void SetPosition(const M3DXVector3& position) { m_vLaunch = position; }
    // Starts a new cycle at the launch point (the vector is not used).
    void EmitParticle(int time, const M3DXVector3& ignored);
    // One step; now in milliseconds.
    void Update(unsigned int now);
    // Draws the burst facing the manager's camera (nothing while waiting).
    void Draw();
    // Appends one camera-facing quad as a 10-vertex strip piece (11 with the
    // joining vertex when the buffer is not empty).
    static void DrawParticle(const M3DXVector3& position, _ParticleVert* buffer, int& count, int yaw,
                             float* cornerColour, float* centreColour);

    const M3DXVector3& GetLaunchPoint() const { return m_vLaunch; }
    const _FireworkParticle& GetParticle(int i) const { return m_aParticles[i]; }
    _FireworkParticle& Particle(int i) { return m_aParticles[i]; }
    const M3DXVector3& GetRocketVelocity() const { return m_vRocket; }
    void SetRocketVelocity(const M3DXVector3& v) { m_vRocket = v; }
    int GetDelay() const { return m_nDelay; }
    void SetDelay(int d) { m_nDelay = d; }
    // Vertices of the last Draw.
    int GetLastVertexCount() const { return m_nLastCount; }

private:
    M3DXVector3 m_vLaunch;
    _FireworkParticle m_aParticles[kParticles];
    M3DXVector3 m_vRocket;
    int32_t m_nDelay;
    int m_nLastCount;
};

class CFireworksManager {
public:
    enum { kBursts = 4, kVertBufSize = 2304 };
    // The walk-out match state during which the fireworks run, and the last
    // camera variant (entrance variant or step) at which they still show.
    enum { kEntranceMatchState = 15, kLastVariant = 15 };

    // Sets up the bursts (launching each from its point with the clock's
    // time), the vertex buffer and the texture. The camera gives the
    // billboard yaw and, through its match links, the millisecond clock;
    // null keeps the camera given before.
    static void Initialize(CKXCamera* camera = nullptr);
    // One step of every burst with the clock's time (or the time given).
    static void Update();
    static void Update(unsigned int now);
    // Additive blend, the texture, the four bursts.
    static void Draw();
    // Frees the bursts, the buffer and the texture and forgets the camera
    // (safe when already freed).
    static void Destory();

    // Whether the walk-out fireworks run: match state 15 and the camera's
    // variant at most 15. The match state checks this before Update, the
    // stadium before Draw.
    static bool IsShowing(int matchState, const CKXCamera* camera);

    static _ParticleVert* GetParticleVertBuffer() { return m_pVertBuf.get(); }
    static CM3DTexture2* GetTexture() { return m_pFireworksTex.get(); }
    // Burst i (0-3), null before Initialize.
    static CFireworks* GetFireworks(int i) { return m_pFireworks ? &m_pFireworks[i] : nullptr; }
    static void addVertex(_ParticleVert* buffer, int& count, int x, int y, int z, int u, int v,
                          float* colour);

    static CKXCamera* GetCamera() { return s_pCamera; }
    // Replaces the camera (billboard yaw and clock) without a new set-up.
    static void SetCamera(CKXCamera* camera) { s_pCamera = camera; }
    // The millisecond clock of the camera's match (0 without one).
    static unsigned int CurMTime();

private:
    static std::unique_ptr<CFireworks[]> m_pFireworks;
    static std::unique_ptr<_ParticleVert[]> m_pVertBuf;
    static std::unique_ptr<CM3DTexture2> m_pFireworksTex;
    static CKXCamera* s_pCamera;
};
