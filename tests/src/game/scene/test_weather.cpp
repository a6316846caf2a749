// Weather casters: the factory's choice, the drift of the fall, the column
// countdown, refills, floors, the hiding of near particles, the confetti's
// camera modes and colours, and drawing on the headless GL context.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/m3d/MathRandom.h"
#include "engine/render/OpenGLES20Context.h"
#include "engine/render/PvrtcCodec.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/WeatherCaster.h"
#include "src/game/scene/WeatherCasterFine.h"
#include "src/game/scene/WeatherCasterRain.h"
#include "src/game/scene/WeatherCasterSnow.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"
#include "tests/src/game/scene/WeatherTestUtil.h"

namespace {

enum Kind { kNone, kFine, kRain, kSnow };

Kind KindOf(const CWeatherCaster* c)
{
    // A null pointer and a caster of an unknown class both end as kNone, so a kNone in the factory
    // table stands for "no known caster".
    if (!c)
        return kNone;
    if (dynamic_cast<const CWeatherCasterFine*>(c))
        return kFine;
    if (dynamic_cast<const CWeatherCasterRain*>(c))
        return kRain;
    if (dynamic_cast<const CWeatherCasterSnow*>(c))
        return kSnow;
    return kNone;
}

// Directions are fixed-point vectors with 4096 as length 1. The fall vector is subtracted from the
// height, so a positive y points down.
const M3DXVector3 kStraightDown(0, 4096, 0);
const M3DXVector3 kSwayX(4096, 0, 0);

// A camera far above the pitch looking along +z, so every particle is more
// than 2,000 units from the eye unless a test says otherwise.
class WeatherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The casters draw random numbers as early as their constructor, so the seed has to be set
        // before a test makes one.
        Math::SeedRandom(1234);
        camera.m_eCameraMode = CAMERAMODE_PLAY;
        camera.m_vEye = M3DXVector3(0, 40000, -40000);
        camera.m_vLookAt = M3DXVector3(0, 40000, 0);
        camera.m_pFootBall = nullptr;
        // The countdowns are static and shared by all casters of a class. They are set here and
        // again in TearDown, because a value left behind by one test would change the column count
        // in the middle of another.
        CWeatherCasterRain::SetCountdown(300);
        CWeatherCasterSnow::SetCountdown(300);
    }
    void TearDown() override
    {
        CWeatherCasterRain::SetCountdown(300);
        CWeatherCasterSnow::SetCountdown(300);
    }

    weathertest::ArrayRecorder gl;
    CKXCamera camera;
};

// ---------------------------------------------------------------- factory

TEST_F(WeatherTest, FactoryGivesConfettiOnlyForNationalTeamCups)
{
    struct Case {
        int weather;
        int competition;   // -2: no store at all, -1: no competition
        Kind expected;
    };
    // The competition matters for weather 0 alone: 0 and 2 to 5 give confetti, the other values
    // none. Weather 1 and 2 give rain and snow even without a store, and a weather outside 0 to 2
    // gives no caster, even with competition 0.
    const Case cases[] = {
        {0, -2, kNone}, {0, -1, kNone}, {0, 0, kFine}, {0, 1, kNone}, {0, 2, kFine}, {0, 3, kFine},
        {0, 4, kFine},  {0, 5, kFine},  {0, 6, kNone}, {0, 12, kNone},
        {1, -2, kRain}, {1, 1, kRain},  {2, -2, kSnow}, {2, 0, kSnow},
        {3, 0, kNone},  {-1, 0, kNone}, {7, -2, kNone},
    };
    for (const Case& c : cases) {
        // The store registers itself as the global tournament when constructed and is gone again
        // at the end of the round. The ASSERT below confirms both before the factory is called, so
        // no case sees the competition of the one before.
        std::unique_ptr<CTournament> store;
        if (c.competition != -2) {
            store = std::make_unique<CTournament>();
            if (c.competition >= 0)
                store->EnterTournament(c.competition);
        }
        ASSERT_EQ(c.competition == -2, CTournament::GetTournament() == nullptr);
        const std::unique_ptr<CWeatherCaster> caster = CWeatherCaster::Create(nullptr, &camera, c.weather);
        EXPECT_EQ(c.expected, KindOf(caster.get())) << "weather " << c.weather << " competition " << c.competition;
    }
}

// ---------------------------------------------------------------- directions

TEST_F(WeatherTest, FallDriftsSlightlyAndSwayIsHorizontal)
{
    // The directions are random, so the limits are tried with 40 seeds. The tolerance of 3 on the
    // lengths allows for fixed-point rounding when the vector is normalised.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Math::SeedRandom(seed);
        CWeatherCasterRain rain(nullptr, &camera);
        const M3DXVector3& f = rain.GetFallDirection();
        const M3DXVector3& s = rain.GetSwayDirection();
        EXPECT_NEAR(4096, f.Length(), 3);
        EXPECT_GE(f.x, 0);
        EXPECT_GE(f.z, 0);
        // At most about 8 degrees toward x and 14 toward z.
        EXPECT_LE(f.x, 600 * 4096 / 4096 + 1);
        EXPECT_LE(f.z, 1000);
        EXPECT_EQ(0, s.y);
        EXPECT_NEAR(4096, s.Length(), 3);
    }
    // A fall without a horizontal part gives no direction to sway in. It has to fall back to +x,
    // since normalising a zero vector would divide by zero.
    const M3DXVector3 s0 = CWeatherCaster::SwayFromFall(0, 0);
    EXPECT_EQ(4096, s0.x);
    EXPECT_EQ(0, s0.y);
    EXPECT_EQ(0, s0.z);
}

// ---------------------------------------------------------------- countdown

TEST_F(WeatherTest, RainShowsAHundredColumnsThenAtMostThirty)
{
    CWeatherCasterRain rain(nullptr, &camera);
    EXPECT_EQ(100, rain.GetColumnCount());
    for (int frame = 1; frame <= 300; ++frame)
        rain.DrawWeatherPartial();
    // 300 frames bring the countdown from 300 to 0 without touching the count. The new count is
    // drawn in the frame that finds the countdown at 0, which also restarts it at 300.
    EXPECT_EQ(100, rain.GetColumnCount());
    EXPECT_EQ(0, CWeatherCasterRain::GetCountdown());
    rain.DrawWeatherPartial();   // frame 301: the count is drawn again
    EXPECT_EQ(300, CWeatherCasterRain::GetCountdown());
    bool seen[3] = {false, false, false};
    for (int cycle = 0; cycle < 40; ++cycle) {
        const int n = rain.GetColumnCount();
        EXPECT_TRUE(n == 10 || n == 20 || n == 30) << n;
        // Maps 10, 20 and 30 to the indices 0, 1 and 2, so that the end of the test can tell
        // whether each count turned up at least once.
        seen[n / 10 - 1] = true;
        // Setting 0 makes the next draw choose a new count at once, without waiting for 300
        // frames.
        CWeatherCasterRain::SetCountdown(0);
        rain.DrawWeatherPartial();
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(WeatherTest, SnowStartsWithNoColumnsAndSharesItsCountdown)
{
    // Shortens the wait: five frames count from 5 to 0 and the sixth draws a new column count.
    CWeatherCasterSnow::SetCountdown(5);
    CWeatherCasterSnow snow(nullptr, &camera);
    EXPECT_EQ(0, snow.GetColumnCount());
    // Play mode: nothing spawned or drawn while the count is 0.
    for (int frame = 0; frame < 5; ++frame) {
        snow.DrawWeatherPartial();
        EXPECT_EQ(0, snow.GetDrawCallCount());
    }
    for (int r = 0; r < CWeatherCasterSnow::kRows; ++r)
        for (int c = 0; c < CWeatherCasterSnow::kColumns; ++c)
            ASSERT_EQ(0, snow.Slot(r, c).active);
    // The countdown runs out at the sixth frame; a second caster sees it.
    snow.DrawWeatherPartial();
    EXPECT_GE(snow.GetColumnCount(), 10);
    EXPECT_LE(snow.GetColumnCount(), 30);
    EXPECT_EQ(300, CWeatherCasterSnow::GetCountdown());
    EXPECT_EQ(300, CWeatherCasterRain::GetCountdown());   // the rain's own one is untouched
    // New flakes are spawned and drawn in the same frame, one in each of the 7 rows per column: a
    // count of 20 gives 140 flakes.
    EXPECT_EQ(7 * snow.GetColumnCount(), snow.GetLastBatchCount());
}

TEST_F(WeatherTest, SnowOutsidePlayFillsThirtyColumnsButShowsOnlyTheCount)
{
    camera.m_eCameraMode = CAMERAMODE_ENTRANCE;
    CWeatherCasterSnow snow(nullptr, &camera);
    // Outside play the refill fills 30 columns in 7 rows, 210 slots, whatever the column count is.
    // Moving and drawing still go by the count, which is 0 here, so the flakes stay at age 0 and
    // no draw call is made.
    snow.DrawWeatherPartial();
    int active = 0;
    for (int r = 0; r < CWeatherCasterSnow::kRows; ++r)
        for (int c = 0; c < CWeatherCasterSnow::kColumns; ++c) {
            const _WeatherParticle& s = snow.Slot(r, c);
            if (!s.active)
                continue;
            ++active;
            EXPECT_LT(c, 30);
            EXPECT_EQ(0, s.age);   // column count 0: they neither move nor show
            EXPECT_GE(s.spawn.y, 4200);
            EXPECT_LE(s.spawn.y, 4200 + 8 * 400);
            // Rows lie 2133 apart and columns 191, and a flake may stray by one spacing either
            // way. In row 0 z thus runs from -3933 to 333, and in column 0 x runs from -9663 to
            // -9281.
            EXPECT_GE(s.spawn.z, -1800 + 2133 * r - 2133);
            EXPECT_LE(s.spawn.z, -1800 + 2133 * r + 2133);
            EXPECT_GE(s.spawn.x, -9472 + 191 * c - 191);
            EXPECT_LE(s.spawn.x, -9472 + 191 * c + 191);
        }
    EXPECT_EQ(210, active);
    EXPECT_EQ(0, snow.GetDrawCallCount());
    EXPECT_TRUE(gl.draws.empty());
}

// ---------------------------------------------------------------- refill

TEST_F(WeatherTest, RainSpawnsFollowTheBallInPlayAndRiseHigherAtTheEntrance)
{
    CFootBall ball;
    // Match units are 16 to a render unit: 32000 / 16 = 2000.
    ball.m_Status.m_Position.x = 32000;   // match units: 2000 render units
    camera.m_pFootBall = &ball;
    struct Case {
        CAMERAMODE mode;
        int xBase;    // x of column 0
        int yLow;
    };
    // In play the columns start 3788 to the left of the ball, here at -1788. The two other modes
    // ignore the ball and start at the fixed -9472. The entrance alone raises the lowest height,
    // from 2000 to 5000.
    const Case cases[] = {
        {CAMERAMODE_PLAY, 2000 - 3788, 2000},
        {CAMERAMODE_ENTRANCE, -9472, 5000},
        {CAMERAMODE_ENDMATCH, -9472, 2000},
    };
    for (const Case& k : cases) {
        camera.m_eCameraMode = k.mode;
        CWeatherCasterRain rain(nullptr, &camera);
        // The update on its own fills the empty slots without moving them, so age is still 0 and
        // spawn can be compared with the ranges.
        rain.UpdateWeatherPartial();
        for (int r = 0; r < CWeatherCasterRain::kRows; ++r)
            for (int i = 0; i < CWeatherCasterRain::kColumns; ++i) {
                const _WeatherParticle& s = rain.Slot(r, i);
                ASSERT_EQ(1, s.active);
                EXPECT_EQ(0, s.age);
                EXPECT_GE(s.spawn.x, k.xBase + 191 * i - 191);
                EXPECT_LE(s.spawn.x, k.xBase + 191 * i + 191);
                EXPECT_GE(s.spawn.y, k.yLow);
                EXPECT_LE(s.spawn.y, k.yLow + 4000);
                // Heights come in steps of 100 above the lowest one.
                EXPECT_EQ(0, (s.spawn.y - k.yLow) % 100);
                EXPECT_GE(s.spawn.z, -1800 + 1066 * r - 1066);
                EXPECT_LE(s.spawn.z, -1800 + 1066 * r + 1066);
            }
    }
    // The ball is local to this test while the camera belongs to the fixture, so the pointer is
    // cleared before the ball is destroyed.
    camera.m_pFootBall = nullptr;
}

// ---------------------------------------------------------------- floors

// Slot (0, 0) alone is live (the other slots of column 0 fall out in the
// same frame); the particle is placed so that after one step it stands at
// the given height.
template <class Caster>
bool SurvivesAt(Caster& caster, int height, int step)
{
    // Without drift the particle falls by exactly one step in a frame, so its height after the
    // draw is known to the unit.
    caster.SetDirections(kStraightDown, kSwayX);
    for (int r = 0; r < Caster::kRows; ++r)
        for (int c = 0; c < Caster::kColumns; ++c) {
            auto& s = caster.Slot(r, c);
            // Occupied slots are not refilled, so no random particle joins the scene. The height
            // of -100000 puts them far below the floor, and those within the column count are
            // freed in this draw.
            s.active = 1;
            s.age = 0;
            s.spawn = M3DXVector3(0, -100000, 0);
        }
    auto& s = caster.Slot(0, 0);
    s.spawn = M3DXVector3(0, height + step, 0);
    caster.DrawWeatherPartial();
    // This relies on a freed slot staying empty until the next draw. If slots were refilled after
    // the move, the result would be true in every case.
    return caster.Slot(0, 0).active != 0;
}

TEST_F(WeatherTest, ParticlesAreFreedJustBelowTheirFloor)
{
    // A countdown of 1000 keeps the draws below from replacing the column count that each test
    // sets by hand.
    CWeatherCasterSnow::SetCountdown(1000);
    CWeatherCasterRain::SetCountdown(1000);
    CWeatherCasterRain rain(nullptr, &camera);
    rain.SetColumnCount(1);
    // The last argument is the fall in one frame: 100 for rain, 8 for snow and confetti. A
    // particle exactly on its floor, -300 or -10, stays; one unit lower it is freed.
    EXPECT_TRUE(SurvivesAt(rain, -300, 100));
    EXPECT_FALSE(SurvivesAt(rain, -301, 100));
    CWeatherCasterSnow snow(nullptr, &camera);
    snow.SetColumnCount(1);
    EXPECT_TRUE(SurvivesAt(snow, -10, 8));
    EXPECT_FALSE(SurvivesAt(snow, -11, 8));
    // Confetti stands still in play mode, so the mode has to change before its floor can be
    // tested.
    camera.m_eCameraMode = CAMERAMODE_ENTRANCE;
    CWeatherCasterFine confetti(nullptr, &camera);
    EXPECT_TRUE(SurvivesAt(confetti, -10, 8));
    EXPECT_FALSE(SurvivesAt(confetti, -11, 8));
}

// ---------------------------------------------------------------- near particles

TEST_F(WeatherTest, ParticlesNearTheEyeAreNotDrawn)
{
    CWeatherCasterRain::SetCountdown(1000);
    CWeatherCasterSnow::SetCountdown(1000);
    camera.m_eCameraMode = CAMERAMODE_ENTRANCE;
    // The eye is straight above the particle, so their distance is the difference in height alone:
    // for 8000 the particle stands at 12000 - 8000 = 4000.
    camera.m_vEye = M3DXVector3(0, 12000, 0);
    camera.m_vLookAt = M3DXVector3(0, 12000, 4000);
    struct Case {
        int distance;
        bool rainDrawn;
        bool confettiDrawn;
    };
    // The limit itself is still drawn: rain appears from 2000 on and confetti from 8000 on.
    const Case cases[] = {
        {1999, false, false}, {2000, true, false}, {7999, true, false}, {8000, true, true},
    };
    for (const Case& k : cases) {
        CWeatherCasterRain rain(nullptr, &camera);
        rain.SetColumnCount(1);
        gl.draws.clear();
        // Called for its draw alone. The particle is above the floor at all four distances, so
        // whether it survives says nothing here.
        SurvivesAt(rain, 12000 - k.distance, 100);
        EXPECT_EQ(k.rainDrawn ? 1 : 0, rain.GetDrawCallCount()) << k.distance;
        // Checked before the confetti is drawn, since its draw call would go into the same
        // recorder.
        EXPECT_EQ(k.rainDrawn ? 1u : 0u, gl.draws.size());

        CWeatherCasterFine confetti(nullptr, &camera);
        SurvivesAt(confetti, 12000 - k.distance, 8);
        EXPECT_EQ(k.confettiDrawn ? 1 : 0, confetti.GetLastBatchCount()) << k.distance;
    }
}

// ---------------------------------------------------------------- geometry

TEST_F(WeatherTest, SnowFlakesAreCameraFacingSquaresAtTheirPosition)
{
    CWeatherCasterSnow::SetCountdown(1000);
    CWeatherCasterSnow snow(nullptr, &camera);
    snow.SetColumnCount(1);
    gl.draws.clear();
    // The camera looks along +z: the billboard is not turned.
    ASSERT_TRUE(SurvivesAt(snow, 3000, 8));
    ASSERT_EQ(1u, gl.draws.size());
    const weathertest::DrawCall& d = gl.draws[0];
    EXPECT_EQ(6, d.count);
    // Two triangles that share the diagonal from corner 0 to corner 2, so four vertices are enough
    // for a flake.
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(idx[k], d.indices[k]);
    // Age 8: the sway is s / 32 with s = sin(8 * 64 / 65536 turn).
    const int sway = FX_SinIdx(8 * 64) >> 5;
    const int px = 4096 * sway / 4096, py = 3000, pz = 0;
    const int corners[4][2] = {{-20, 20}, {20, 20}, {20, -20}, {-20, -20}};
    // Texture coordinates are 16.16 fixed point, where 63488 is 31/32.
    const int32_t uv[4][2] = {{0, 0}, {63488, 0}, {63488, 63488}, {0, 63488}};
    ASSERT_EQ(12u, d.positions.size());
    for (int k = 0; k < 4; ++k) {
        // Positions go to GL in 16.16 fixed point, while 4096 units make 1.0, hence the factor 16.
        // Corner 0 is at (6 - 20, 3000 + 20), which becomes (-224, 48320). One unit of tolerance
        // covers the rounding of the billboard's rotation.
        EXPECT_NEAR(16 * (px + corners[k][0]), d.positions[3 * k], 1) << k;
        EXPECT_NEAR(16 * (py + corners[k][1]), d.positions[3 * k + 1], 1) << k;
        EXPECT_NEAR(16 * pz, d.positions[3 * k + 2], 1) << k;
        EXPECT_EQ(uv[k][0], d.texCoords[2 * k]);
        EXPECT_EQ(uv[k][1], d.texCoords[2 * k + 1]);
    }
}

TEST_F(WeatherTest, RainDrawsOneBatchPerRowAndSnowOnePerFrame)
{
    CWeatherCasterRain::SetCountdown(1000);
    CWeatherCasterSnow::SetCountdown(1000);
    CWeatherCasterRain rain(nullptr, &camera);
    rain.DrawWeatherPartial();
    ASSERT_EQ(7u, gl.draws.size());
    for (const weathertest::DrawCall& d : gl.draws)
        EXPECT_EQ(600, d.count);   // 100 streaks per row
    gl.draws.clear();
    CWeatherCasterSnow snow(nullptr, &camera);
    // A new snow caster has no columns and would draw nothing. With 30 columns and 7 rows it sends
    // 210 flakes of 6 indices in a single call, where rain needs one call for each of its 7 rows.
    snow.SetColumnCount(30);
    snow.DrawWeatherPartial();
    ASSERT_EQ(1u, gl.draws.size());
    EXPECT_EQ(6 * 210, gl.draws[0].count);
    EXPECT_EQ((unsigned)m3dgl::SRC_ALPHA, gl.blendSrc);
    EXPECT_EQ((unsigned)m3dgl::ONE_MINUS_SRC_ALPHA, gl.blendDst);
}

// ---------------------------------------------------------------- confetti

TEST_F(WeatherTest, ConfettiStartsFullAndKeepsItsColours)
{
    CWeatherCasterFine confetti(nullptr, &camera);
    for (int k = 0; k < CWeatherCasterFine::kSlots; ++k) {
        // Slots are numbered row by row, 100 to a row. Rows 0 to 2 lie toward negative z and start
        // high, 3 and 4 lie along the two x sides, and those from 5 on lie toward positive z.
        const int r = k / 100, j = k % 100;
        const _ConfettiParticle& s = confetti.Slot(r, j);
        ASSERT_EQ(1, s.active);
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_GE(s.colour[ch], 16);
            EXPECT_LE(s.colour[ch], 192);
        }
        EXPECT_EQ(255, s.colour[3]);
        if (r <= 2) {
            EXPECT_GE(s.spawn.y, 4200);
            EXPECT_LE(s.spawn.z, -7398 + 933 * r + 933);
        } else {
            EXPECT_GE(s.spawn.y, 0);
        }
        EXPECT_LE(s.spawn.y, 7400);
        if (r == 3) {
            // Row 3 stays at or beyond x = -8708, and row 4 at or beyond x = 8708 on the other
            // side.
            EXPECT_LE(s.spawn.x, -9472 + 764);
        }
        if (r == 4) {
            EXPECT_GE(s.spawn.x, 9472 - 764);
        }
        if (r >= 5) {
            EXPECT_GE(s.spawn.z, 5664 + 933 * (r - 5) - 933);
        }
    }
}

TEST_F(WeatherTest, ConfettiMovesOnlyAtTheWalkOutAndTheEnd)
{
    struct Case {
        CAMERAMODE mode;
        bool moves;
        int refillLow, refillHigh;
    };
    const Case cases[] = {
        {CAMERAMODE_PLAY, false, 0, 0},
        {CAMERAMODE_REPLAY, false, 0, 0},
        {CAMERAMODE_HALFMATCH, false, 0, 0},
        {CAMERAMODE_ENTRANCE, true, 4200, 7400},
        {CAMERAMODE_ENDMATCH, true, 1200, 1840},
    };
    for (const Case& k : cases) {
        camera.m_eCameraMode = k.mode;
        CWeatherCasterFine confetti(nullptr, &camera);
        uint8_t colour[4];
        std::memcpy(colour, confetti.Slot(1, 7).colour, 4);
        // Empties one slot so that the draw shows whether the mode refills it. Its colour was
        // saved just before, because a respawn has to give a new position but keep the slot's
        // colour.
        confetti.Slot(1, 7).active = 0;
        gl.draws.clear();
        confetti.DrawWeatherPartial();
        const _ConfettiParticle& s = confetti.Slot(1, 7);
        EXPECT_EQ(0, std::memcmp(colour, s.colour, 4));
        // Slot (0, 0) was occupied from the start, so its age shows movement: 8 after one frame,
        // or 0 in the modes where confetti stands still.
        EXPECT_EQ(k.moves ? 8 : 0, confetti.Slot(0, 0).age) << k.mode;
        if (!k.moves) {
            EXPECT_EQ(0, s.active);
            EXPECT_TRUE(gl.draws.empty());
            continue;
        }
        ASSERT_EQ(1, s.active);
        EXPECT_GE(s.spawn.y, k.refillLow);
        EXPECT_LE(s.spawn.y, k.refillHigh);
        ASSERT_EQ(1u, gl.draws.size());
        const weathertest::DrawCall& d = gl.draws[0];
        EXPECT_EQ(6 * confetti.GetLastBatchCount(), d.count);
        EXPECT_GT(confetti.GetLastBatchCount(), 400);
        // A sheet has 6 indices but 4 vertices of 4 colour bytes, so count / 6 * 16 bytes are
        // expected. Every fourth byte is the alpha.
        ASSERT_EQ((size_t)d.count / 6 * 16, d.colours.size());
        for (size_t v = 0; v < d.colours.size(); v += 4)
            EXPECT_EQ(255, d.colours[v + 3]);
    }
}

TEST_F(WeatherTest, SameSeedGivesTheSameConfetti)
{
    camera.m_eCameraMode = CAMERAMODE_ENTRANCE;
    std::vector<int32_t> first;
    for (int run = 0; run < 2; ++run) {
        // Seeded before the constructor, which already draws the start positions and colours. The
        // third frame is compared, so refills and movement have to repeat as well.
        Math::SeedRandom(77);
        gl.draws.clear();
        CWeatherCasterFine confetti(nullptr, &camera);
        for (int f = 0; f < 3; ++f)
            confetti.DrawWeatherPartial();
        ASSERT_EQ(3u, gl.draws.size());
        if (run == 0)
            first = gl.draws[2].positions;
        else
            EXPECT_EQ(first, gl.draws[2].positions);
    }
}

// ---------------------------------------------------------------- GL

// The sample data's archive and a GL ES 2.0 context as g_pGL.
class WeatherOnGl : public scenegltest::SampleGlTest {
protected:
    WeatherOnGl() : SampleGlTest(kFailWithoutData) {}
    void SetUp() override
    {
        scenegltest::SampleGlTest::SetUp();
        // The base class may have stopped the set-up, and then there is no GL context to clear.
        if (SetUpStopped())
            return;
        scenegltest::ClearFrame(gl.get());
        Math::SeedRandom(99);
        CWeatherCasterRain::SetCountdown(300);
        CWeatherCasterSnow::SetCountdown(300);
    }
    void TearDown() override
    {
        // The log is checked while the context still exists; the base class takes it down
        // afterwards.
        EXPECT_FALSE(log.Contains("ERROR:")) << log.Joined();
        SampleGlTest::TearDown();
    }
    int LitPixels()
    {
        std::vector<uint8_t> px((size_t)gltest::EglContext::kWidth * gltest::EglContext::kHeight * 4);
        gl->glReadPixels(0, 0, gltest::EglContext::kWidth, gltest::EglContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                         px.data());
        int n = 0;
        // Counts pixels with some red, green or blue and leaves alpha out, so the number is
        // meaningful only against a frame cleared to black.
        for (size_t i = 0; i < px.size(); i += 4)
            n += (px[i] | px[i + 1] | px[i + 2]) ? 1 : 0;
        return n;
    }

    gltest::LogCollector log;
};

TEST_F(WeatherOnGl, EveryCasterDrawsWithoutAGlError)
{
    // No projection; a view that shrinks the scene five times, so that GL
    // units are render units / 20,480 and the whole pitch with the weather
    // above it fits the view. The eye stands far off so nothing is hidden.
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadIdentity();
    gl->glScalef(0.2f, 0.2f, 0.2f);
    CKXCamera camera;
    camera.m_eCameraMode = CAMERAMODE_ENTRANCE;
    camera.m_vEye = M3DXVector3(0, 3000, -30000);
    camera.m_vLookAt = M3DXVector3(0, 3000, 0);
    camera.m_pFootBall = nullptr;
    CTournament store;
    // Competition 0 is needed for weather 0; without it the factory would return null and the
    // ASSERT below would end the test.
    store.EnterTournament(0);
    for (int weather = 0; weather <= 2; ++weather) {
        std::unique_ptr<CWeatherCaster> caster = CWeatherCaster::Create(nullptr, &camera, weather);
        ASSERT_NE(nullptr, caster);
        if (auto* snow = dynamic_cast<CWeatherCasterSnow*>(caster.get()))
            snow->SetColumnCount(30);
        // Cleared for each weather, so that the lit pixels come from this caster and not from the
        // one before.
        gl->glClear(GL_COLOR_BUFFER_BIT);
        for (int frame = 0; frame < 3; ++frame)
            caster->DrawWeatherPartial();
        EXPECT_EQ(0u, (unsigned)gl->glGetError()) << "weather " << weather;
        EXPECT_GT(LitPixels(), 0) << "weather " << weather;
    }
}

// The generator's particle textures read back: 32 x 32, a soft round flake
// and spark (opaque middle, clear corners) and an opaque sheet of paper.
TEST_F(WeatherOnGl, ParticleTexturesAreSoftSpotsAndPaper)
{
    struct Case {
        const char* name;
        bool clearCorner;
    };
    const Case cases[] = {{"pvr\\snow.pvr", true}, {"pvr\\firework.pvr", true}, {"pvr\\confetti.pvr", false}};
    for (const Case& k : cases) {
        CMemoryStream stream(k.name);
        ASSERT_GT(stream.GetLength(), 52) << k.name;
        std::vector<uint8_t> file((size_t)stream.GetLength());
        ASSERT_EQ((int)file.size(), stream.Read(file.data(), (int)file.size()));
        std::vector<uint8_t> rgba;
        // A PVR file of version 3 starts with a header of 52 bytes, and the compressed 32 x 32
        // image follows it. The length check above keeps the subtraction from wrapping around.
        ASSERT_TRUE(PvrtcDecode(file.data() + 52, file.size() - 52, 32, 32, false, &rgba)) << k.name;
        // Four bytes to a pixel in rows of 32, alpha last: pixel (15, 15) has its alpha at (15 *
        // 32 + 15) * 4 + 3 = 1983.
        auto alpha = [&](int x, int y) { return rgba[((size_t)y * 32 + x) * 4 + 3]; };
        auto red = [&](int x, int y) { return rgba[((size_t)y * 32 + x) * 4]; };
        // PVRTC is lossy, so the middle and the corners are checked against limits and not against
        // exact values.
        EXPECT_GT(alpha(15, 15), 200) << k.name;
        EXPECT_GT(red(15, 15), 200) << k.name;
        if (k.clearCorner)
            EXPECT_LT(alpha(1, 1), 40) << k.name;
        else
            EXPECT_GT(alpha(8, 24), 200) << k.name;
    }
}

}  // namespace
