// Weather particles of the stadium scene: rain streaks, snow flakes and the
// confetti of national-team cups. The stadium asks the factory for one caster
// when it is set up and calls DrawWeatherPartial once in every stadium draw.
//
// A caster has no clock: each DrawWeatherPartial first refills free particle
// slots (UpdateWeatherPartial) and then moves every live particle by one fixed
// step, so speeds are per drawn frame. Particles live in a fixed grid of slots
// (rows across the pitch, columns along it); a slot whose particle fell out of
// the scene is refilled at the top of its own cell.
//
// Units: positions are render units (20.12 M3DXVector3, 160 to the metre,
// x along the pitch, y up, z across); GL vertex data are 16.16 fixed point,
// i.e. render value << 4.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/m3d/FixedMatrix.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXVector.h"

class CKXCamera;
class CM3DTexture2;

// Weather of a match as the stadium hands it to the factory.
typedef int32_t WEATHERPARTIAL_TYPE;
enum : int32_t {
    WEATHERPARTIAL_FINE = 0,   // confetti in national-team cups, otherwise nothing
    WEATHERPARTIAL_RAIN = 1,
    WEATHERPARTIAL_SNOW = 2,
};

// One particle slot of the rain and snow casters.
struct _WeatherParticle {
    int8_t active;          // 0 = free
    M3DXVector3 spawn;      // render units
    int32_t age;            // grows by the caster's step per frame
};

class CWeatherCaster {
public:
    CWeatherCaster(CM3DDevice2* device, CKXCamera* camera);
    virtual ~CWeatherCaster();

    CWeatherCaster(const CWeatherCaster&) = delete;
    CWeatherCaster& operator=(const CWeatherCaster&) = delete;

    // The caster for a weather value, or null when none is made: fine weather
    // gives confetti only in the world cup and the continental national-team
    // cups (competition types 0, 2, 3, 4, 5), rain and snow give their casters,
    // any other value nothing.
    static std::unique_ptr<CWeatherCaster> Create(CM3DDevice2* device, CKXCamera* camera,
                                                  WEATHERPARTIAL_TYPE type);

    // One frame of the effect: refill, move, cull and draw (view matrix in force).
    virtual void DrawWeatherPartial() {}
    // Refill of free slots; called only from the start of DrawWeatherPartial.
    virtual void UpdateWeatherPartial() {}

    const CM3DTexture2* GetTexture() const { return m_pTexture.get(); }
    // Quads in the batch of the last draw issued (0 when none), and the
    // number of draws the last frame issued.
    int GetLastBatchCount() const { return m_nLastBatch; }
    int GetDrawCallCount() const { return m_nDrawCalls; }

    const M3DXVector3& GetFallDirection() const { return m_vFallDir; }
    const M3DXVector3& GetSwayDirection() const { return m_vSwayDir; }
    const CM3DXDisplayList& GetQuadTemplate() const { return m_QuadTemplate; }

    // Sets both directions (fall of length 4096, sway with y = 0); for tests
    // and tools that want a fixed drift instead of the random one.
    void SetDirections(const M3DXVector3& fall, const M3DXVector3& sway)
    {
        m_vFallDir = fall;
        m_vSwayDir = sway;
    }

    // The sway direction derived from a fall direction: its ground part made
    // 4096 long, (4096, 0, 0) when the fall is straight down.
    static M3DXVector3 SwayFromFall(int x, int z);

protected:
    // Template corner as the caster's quad is built from: x, y, z in render
    // units and u, v.
    struct QuadCorner {
        float x, y, z, u, v;
    };
    // Loads the caster's particle texture (mip-mapped, linear) and hands it
    // to the device's first stage.
    void LoadParticleTexture(const char* name);
    // Particles are seen from both sides: culling is off while they draw.
    void CullingOff() const;
    void CullingOn() const;
    // The billboard turn about y that faces the quads to the camera.
    GLTmatrix BillboardTurn() const;
    // Builds the one-quad template (quad list, position + one texture pair).
    void BuildQuadTemplate(const QuadCorner corners[4]);
    // Corner k of the template in 16.16 (the list's floats x 65536, truncated).
    void TemplateCorner(int k, int32_t out[3]) const;
    void TemplateUV(int k, int32_t out[2]) const;
    // Camera data the casters read (null camera: eye and look-at zero, mode 0).
    int CameraMode() const;
    M3DXVector3 CameraEye() const;
    M3DXVector3 CameraLookAt() const;
    // Current ball x in match units (0 without a ball).
    int BallX() const;
    // The billboard yaw (65,536 a turn) from the camera's horizontal view.
    int BillboardYaw() const;
    // Appends the template quad as batch entry n: each corner turned by m and
    // moved to 16 x p (16.16), the template texture coordinates and the six
    // indices of its two triangles.
    void AppendQuad(const GLTmatrix& m, const M3DXVector3& p, int n, int32_t* positions,
                    int32_t* texCoords, uint16_t* indices) const;
    // Drift of a particle of the given age along the fall, with the sideways
    // sway of snow and confetti when sway is set (render units).
    M3DXVector3 FallPosition(const M3DXVector3& spawn, int age, bool sway) const;

    CKXCamera* m_pCamera;
    CM3DDevice2* m_pDevice;
    M3DXVector3 m_vFallDir;
    M3DXVector3 m_vSwayDir;
    CM3DXDisplayList m_QuadTemplate;
    std::unique_ptr<CM3DTexture2> m_pTexture;
    int m_nLastBatch = 0;
    int m_nDrawCalls = 0;
};

// The slot grid of rain and snow: 7 rows across the pitch of 100 columns
// along it, of which the caster fills the first "column count". Each kind
// of weather redraws the count when its own countdown (shared by all its
// casters, across matches) runs out.
class CWeatherCasterGrid : public CWeatherCaster {
public:
    enum { kRows = 7, kColumns = 100, kSlots = kRows * kColumns, kCountdownFrames = 300 };

    int GetColumnCount() const { return m_nColumnCount; }
    void SetColumnCount(int n) { m_nColumnCount = n < 0 ? 0 : (n > kColumns ? kColumns : n); }
    _WeatherParticle& Slot(int row, int column) { return m_pSlots[row * kColumns + column]; }

protected:
    CWeatherCasterGrid(CM3DDevice2* device, CKXCamera* camera, int columnCount);

    // One frame of a countdown: when it passes zero it starts again and a new
    // column count is drawn (10, 20, 60 or 100, capped at 30).
    void CountDown(int& countdown);
    // Slot (r, i) made live with age 0 when it was free, for the caller to
    // place; null when its particle is still falling.
    _WeatherParticle* ReviveSlot(int r, int i);
    // Moves the live particles of row r (its used columns, last first) on by
    // step along the fall: a particle below floor frees its slot, one
    // farther than the hiding distance from the eye is appended to the batch
    // as entry n, n + 1, ... Returns the entry count after the row.
    int MoveRow(int r, int step, int floor, bool sway, const M3DXVector3& eye, const GLTmatrix& turn, int n);

    std::unique_ptr<_WeatherParticle[]> m_pSlots;
    int m_nColumnCount;
    int32_t m_aPositions[kSlots * 4 * 3];
    int32_t m_aTexCoords[kSlots * 4 * 2];
    uint16_t m_aIndices[kSlots * 6];
};

// The grid of one kind of weather: every caster of Kind shares one countdown
// (frames until the column count is drawn again), which runs on across
// casters and matches.
template <class Kind>
class CWeatherCasterGridOf : public CWeatherCasterGrid {
public:
    static int GetCountdown() { return s_nTime; }
    static void SetCountdown(int t) { s_nTime = t; }

protected:
    CWeatherCasterGridOf(CM3DDevice2* device, CKXCamera* camera, int columnCount)
        : CWeatherCasterGrid(device, camera, columnCount)
    {
    }
    // One frame of the kind's countdown.
    void CountDown() { CWeatherCasterGrid::CountDown(s_nTime); }

private:
    static inline int s_nTime = kCountdownFrames;
};
