// Walk-out fireworks: launching, the rocket's climb, the burst, the relaunch
// rule, the quads of the strip and the manager's set-up and release; then a
// draw on the headless GL context.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/MathRandom.h"
#include "engine/render/OpenGLES20Context.h"
#include "src/game/scene/Fireworks.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"
#include "tests/src/game/scene/WeatherTestUtil.h"

namespace {

// Drives a CFireworks with hand-set waits and climb speeds so that each stage has exact numbers to
// check: the wait counts down, the rocket climbs and slows, then burst steps apply gravity, drag
// and fading until the burst may be emitted again. One fixture records GL draws, the other reads
// back real pixels. Both work with the static CFireworksManager, whose vertex buffer a single
// burst's Draw fills, so tests that draw call Initialize first and each fixture releases the
// manager in TearDown.
const M3DXVector3 kLaunch(-512, 0, 6144);

// The manager's state is static and would carry over into the next test, so TearDown releases it
// whether or not the test set it up or already released it.
class FireworksTest : public ::testing::Test {
protected:
    // A fixed seed repeats the same random speeds, colours and waits on each run. The assertions
    // on random values still test ranges, so they do not depend on the exact sequence.
    void SetUp() override { Math::SeedRandom(4321); }
    void TearDown() override { CFireworksManager::Destory(); }

    // A burst past its wait, the rocket with the given climb speed.
    CFireworks Launched(int vy, int emitTime = 1000)
    {
        // EmitParticle picks a random wait and rocket speed, so both setters must follow it or
        // their values would be overwritten. With vy 0 there is no climb, and the first Update is
        // already a burst step.
        CFireworks f(kLaunch);
        f.EmitParticle(emitTime, kLaunch);
        f.SetDelay(0);
        f.SetRocketVelocity(M3DXVector3(0, vy, 0));
        return f;
    }

    // A fixture member is destroyed after TearDown, so the recorder is still in place while the
    // manager is being released.
    weathertest::ArrayRecorder gl;
};

TEST_F(FireworksTest, EmitStartsEveryCycleAtTheLaunchPoint)
{
    CFireworks f(kLaunch);
    for (int cycle = 0; cycle < 20; ++cycle) {
        // The point passed here differs from the constructor's. The particles must still start at
        // the constructor's point, in the first cycle and in later ones.
        f.EmitParticle(5000 + cycle, M3DXVector3(999, 999, 999));
        const _FireworkParticle& p0 = f.GetParticle(0);
        for (int i = 0; i < CFireworks::kParticles; ++i) {
            const _FireworkParticle& p = f.GetParticle(i);
            EXPECT_EQ(kLaunch.x, p.current.x);
            EXPECT_EQ(kLaunch.y, p.current.y);
            EXPECT_EQ(kLaunch.z, p.current.z);
            EXPECT_EQ(kLaunch.x, p.previous.x);
            EXPECT_EQ(kLaunch.z, p.before.z);
            // An emit gives particles sideways speed only. Their height comes from the rocket
            // during the climb and from gravity after it.
            EXPECT_LE(std::abs(p.velocity.x), 96);
            EXPECT_LE(std::abs(p.velocity.z), 96);
            EXPECT_EQ(0, p.velocity.y);
            EXPECT_FLOAT_EQ(1.0f, p.alpha);
            EXPECT_FLOAT_EQ(1.5f, p.fade);
            EXPECT_EQ(5000 + cycle, p.emitTime);
            EXPECT_EQ(p0.r, p.r);
            EXPECT_EQ(p0.g, p.g);
            EXPECT_EQ(p0.b, p.b);
        }
        // One colour is chosen per emit and shared by the whole burst. Each channel lies between
        // 128/255 and 1, so no burst is dark; the small margin allows for float rounding.
        for (float c : {p0.r, p0.g, p0.b}) {
            EXPECT_GE(c, 128.0f / 255.0f - 1e-6f);
            EXPECT_LE(c, 1.0f);
        }
        EXPECT_LE(std::abs(f.GetRocketVelocity().x), 64);
        EXPECT_GE(f.GetRocketVelocity().y, 768);
        EXPECT_LE(f.GetRocketVelocity().y, 1024);
        EXPECT_GE(f.GetDelay(), 10);
        EXPECT_LE(f.GetDelay(), 30);
    }
}

TEST_F(FireworksTest, TheRocketClimbsThenStops)
{
    // Each update takes 64 off the climb speed, stopping at 0, and then adds what is left to the
    // height. From 1024 the sixteen steps add 960, 896 and so on down to 0, which is 64 x 120 =
    // 7680. From 100 they add 36 and then 0, since the speed may not turn negative.
    struct Case {
        int vy;
        int updates;
        int height;
    };
    const Case cases[] = {{1024, 16, 7680}, {768, 12, 4224}, {64, 1, 0}, {100, 2, 36}};
    for (const Case& k : cases) {
        CFireworks f = Launched(k.vy);
        for (int u = 0; u < k.updates; ++u)
            f.Update(1000);
        EXPECT_EQ(0, f.GetRocketVelocity().y) << k.vy;
        for (int i = 0; i < CFireworks::kParticles; ++i)
            EXPECT_EQ(k.height, f.GetParticle(i).current.y) << k.vy;
        // The next update is a burst step: gravity starts.
        f.Update(1000);
        // Gravity changes the speed from 0 to -1 before the particle moves, so the first burst
        // step already lowers it by 1, for example from 7680 to 7679, while previous keeps the
        // height before the step.
        EXPECT_EQ(k.height - 1, f.GetParticle(0).current.y);
        EXPECT_EQ(k.height, f.GetParticle(0).previous.y);
    }
}

TEST_F(FireworksTest, AWaitingBurstNeitherMovesNorShows)
{
    // Draw writes its vertices into the manager's buffer, so the manager has to be set up even
    // though this burst is not one of its own.
    CFireworksManager::Initialize();
    _ParticleVert* buffer = CFireworksManager::GetParticleVertBuffer();
    ASSERT_NE(nullptr, buffer);
    CFireworks f = Launched(1024);
    f.SetDelay(2);
    // Draw runs before Update in each pass, so it is tried with waits of 2 and 1. The update that
    // brings the wait to 0 does not climb yet, which is why the height is still 0 after the second
    // pass.
    for (int wait = 2; wait >= 1; --wait) {
        f.Draw();
        EXPECT_EQ(0, f.GetLastVertexCount());
        f.Update(1000);
        EXPECT_EQ(wait - 1, f.GetDelay());
        EXPECT_EQ(0, f.GetParticle(0).current.y);
    }
    // Delay 0: drawn, first at its launch point.
    f.Draw();
    // The first quad takes 9 vertices and each further one 10, because of the joining vertex: 9 +
    // 95 x 10 = 959 for 96 particles.
    EXPECT_EQ(959, f.GetLastVertexCount());
    // Positions are scaled by 16 and the corner offset of 0x500 is added after the scaling, so x
    // is -8192 - 1280 = -9472. No camera was given, so the quad is not turned and z has no offset.
    EXPECT_EQ(16 * kLaunch.x - 0x500, buffer[0].x);
    EXPECT_EQ(16 * kLaunch.y + 0x500, buffer[0].y);
    EXPECT_EQ(16 * kLaunch.z, buffer[0].z);
    ASSERT_EQ(1u, gl.draws.size());
    // Mode 5 is GL_TRIANGLE_STRIP. The whole burst goes out in one draw call, which is what the
    // joining vertices make possible.
    EXPECT_EQ(5u, gl.draws[0].mode);
    EXPECT_EQ(959, gl.draws[0].count);
}

TEST_F(FireworksTest, RelaunchNeedsFourSecondsAndAFadedCloud)
{
    struct Case {
        int burstSteps;      // burst steps run before the decisive update
        unsigned elapsed;    // ms since the emit at the decisive update
        bool relaunch;
    };
    // Both limits are strict: more than 4,000 ms and a fade below 0.2. The fade starts at 1.5 and
    // is multiplied by 0.95 per burst step, giving about 0.203 after 39 steps and 0.193 after 40.
    const Case cases[] = {
        {60, 4000, false},   // faded but not yet 4,000 ms
        {39, 4001, false},   // 4,001 ms but still bright (fade 0.203)
        {40, 4001, true},    // both
        {40, 0xFFFFFFFFu, true},
    };
    for (const Case& k : cases) {
        const int emit = 1000;
        CFireworks f = Launched(0, emit);
        // These steps all run 10 ms after the emit, so the time condition cannot hold and no
        // relaunch resets the fade early.
        for (int s = 0; s < k.burstSteps; ++s)
            f.Update(emit + 10);
        const float fade = f.GetParticle(0).fade;
        EXPECT_EQ(k.burstSteps >= 40, fade < 0.2f) << k.burstSteps;
        // The sum is unsigned and may wrap: 1000 + 0xFFFFFFFF gives 999, a clock 1 ms behind the
        // emit. The elapsed time is unsigned too, so this counts as a very long wait and
        // relaunches.
        const unsigned now = emit + k.elapsed;
        f.Update(now);
        if (k.relaunch) {
            EXPECT_EQ((int)now, f.GetParticle(0).emitTime);
            EXPECT_FLOAT_EQ(1.5f, f.GetParticle(0).fade);
            EXPECT_EQ(kLaunch.y, f.GetParticle(0).current.y);
            EXPECT_GE(f.GetDelay(), 10);
        } else {
            EXPECT_EQ(emit, f.GetParticle(0).emitTime);
            // The fade is tested before it is reduced. At 0.203 the burst stays, although this
            // same update then takes it to about 0.193.
            EXPECT_FLOAT_EQ(fade * 0.95f, f.GetParticle(0).fade);
            EXPECT_EQ(0, f.GetDelay());
        }
    }
}

TEST_F(FireworksTest, SidewaysSpeedLosesOnePercentTruncated)
{
    struct Case {
        int v, after;
    };
    // The speed is multiplied by 0.99 and cut towards zero, alike for both signs: 96 gives 95.04
    // and so 95, -96 gives -95, and 150 gives 148.5 and so 148. A speed of 1 or -1 therefore stops
    // in one step.
    const Case cases[] = {{96, 95}, {100, 99}, {1, 0}, {0, 0}, {-96, -95}, {-1, 0}, {150, 148}};
    for (const Case& k : cases) {
        CFireworks f = Launched(0);
        f.Particle(0).velocity = M3DXVector3(k.v, 0, k.v);
        f.Update(1000);
        EXPECT_EQ(k.after, f.GetParticle(0).velocity.x) << k.v;
        EXPECT_EQ(k.after, f.GetParticle(0).velocity.z) << k.v;
        // The position moves by the reduced speed, not by the one set above, so the drag has to be
        // applied before the move.
        EXPECT_EQ(kLaunch.x + k.after, f.GetParticle(0).current.x);
        EXPECT_EQ(-1, f.GetParticle(0).velocity.y);
    }
}

TEST_F(FireworksTest, QuadsAreJoinedStripsWithABrighterCentre)
{
    std::unique_ptr<_ParticleVert[]> buf(new _ParticleVert[20]);
    float corner[4] = {0.9f, 0.5f, 0.2f, 1.0f};
    float centre[4] = {1.0f, 0.6254902f, 0.3254902f, 1.0f};
    int count = 0;
    // DrawParticle appends at count and advances it. Starting from 0 it writes 9 vertices; from
    // any later position it first writes a joining one, so two quads fill 19 of the 20 slots.
    CFireworks::DrawParticle(M3DXVector3(10, 20, 30), buf.get(), count, 0, corner, centre);
    EXPECT_EQ(9, count);
    CFireworks::DrawParticle(M3DXVector3(10, 20, 30), buf.get(), count, 0, corner, centre);
    EXPECT_EQ(19, count);
    // A, B, O, C, D, D, O, A, A; the second quad starts with a joining A.
    const int32_t h = 0x500;
    // Columns are the x and y offsets from the scaled position, a flag for the centre vertex, then
    // u and v, where 0x10000 is one full texture width and 0x8000 the middle.
    const int32_t ex[9][5] = {
        {-h, h, 0, 0, 0},           {h, h, 0, 0, 0x10000},       {0, 0, 1, 0x8000, 0x8000},
        {h, -h, 0, 0x10000, 0x10000}, {-h, -h, 0, 0x10000, 0},   {-h, -h, 0, 0x10000, 0},
        {0, 0, 1, 0x8000, 0x8000},  {-h, h, 0, 0, 0},            {-h, h, 0, 0, 0},
    };
    for (int k = 0; k < 9; ++k) {
        for (int q = 0; q < 2; ++q) {
            // The second quad's own vertices start at 10, because slot 9 holds its joining vertex.
            const _ParticleVert& v = buf[q == 0 ? k : 10 + k];
            EXPECT_EQ(160 + ex[k][0], v.x) << k;
            EXPECT_EQ(320 + ex[k][1], v.y) << k;
            EXPECT_EQ(480, v.z) << k;
            EXPECT_EQ(ex[k][3], v.u) << k;
            EXPECT_EQ(ex[k][4], v.v) << k;
            EXPECT_FLOAT_EQ(ex[k][2] ? centre[0] : corner[0], v.colour[0]) << k;
        }
    }
    // Repeating a corner gives triangles without area, so the strip passes from one quad to the
    // next without drawing anything between them.
    EXPECT_EQ(buf[9].x, buf[10].x);
    EXPECT_EQ(buf[9].y, buf[10].y);
    // A quarter turn of yaw: the square turns about the vertical axis.
    count = 0;
    // A full turn is 65536, so 16384 is a quarter. Corner A's offset moves from x to z; the
    // tolerance of 2 covers rounding in the rotation.
    CFireworks::DrawParticle(M3DXVector3(0, 0, 0), buf.get(), count, 16384, corner, centre);
    EXPECT_NEAR(0, buf[0].x, 2);
    EXPECT_NEAR(std::abs(h), std::abs(buf[0].z), 2);
}

TEST_F(FireworksTest, CentreColourSaturatesAboveTwoHundredAndTwentyThree)
{
    CFireworksManager::Initialize();
    _ParticleVert* buffer = CFireworksManager::GetParticleVertBuffer();
    struct Case {
        float colour, expected;
    };
    // The centre is 32/255 brighter than the corners. 223/255 reaches exactly 1.0, and 0.95 would
    // give about 1.075 and is capped.
    const Case cases[] = {{0.5f, 0.5f + 0.1254902f}, {223.0f / 255.0f, 1.0f}, {0.95f, 1.0f}};
    for (const Case& k : cases) {
        CFireworks f = Launched(1024);
        for (int i = 0; i < CFireworks::kParticles; ++i)
            f.Particle(i).r = f.Particle(i).g = f.Particle(i).b = k.colour;
        f.Draw();
        EXPECT_NEAR(k.expected, buffer[2].colour[0], 1e-5f);   // vertex O of the first quad
        EXPECT_FLOAT_EQ(1.0f, buffer[2].colour[3]);              // 1.0 x 1.5, capped
        EXPECT_FLOAT_EQ(k.colour, buffer[0].colour[0]);
    }
}

TEST_F(FireworksTest, ManagerSetsUpReusesAndReleases)
{
    // Before the set-up nothing runs.
    CFireworksManager::Update(100);
    CFireworksManager::Draw();
    EXPECT_TRUE(gl.draws.empty());
    EXPECT_EQ(nullptr, CFireworksManager::GetFireworks(0));

    CKXCamera camera;
    CFireworksManager::Initialize(&camera);
    // Each burst must sit at its own launch point and already have been emitted there, which
    // particle 5 and the wait of at least 10 show.
    const M3DXVector3 points[4] = {{-512, 0, 6144}, {1536, 0, 6144}, {-1536, 0, -6144}, {512, 0, -6144}};
    for (int i = 0; i < 4; ++i) {
        CFireworks* f = CFireworksManager::GetFireworks(i);
        ASSERT_NE(nullptr, f);
        EXPECT_EQ(points[i].x, f->GetLaunchPoint().x);
        EXPECT_EQ(points[i].z, f->GetLaunchPoint().z);
        EXPECT_EQ(points[i].z, f->GetParticle(5).current.z);
        EXPECT_GE(f->GetDelay(), 10);
    }
    EXPECT_NE(nullptr, CFireworksManager::GetTexture());
    EXPECT_EQ(&camera, CFireworksManager::GetCamera());
    _ParticleVert* buffer = CFireworksManager::GetParticleVertBuffer();
    CFireworks* bursts = CFireworksManager::GetFireworks(0);
    // A repeated set-up keeps the buffer and the bursts, so pointers taken earlier stay valid.
    // Leaving out the camera does not clear the one already set.
    CFireworksManager::Initialize();
    EXPECT_EQ(buffer, CFireworksManager::GetParticleVertBuffer());
    EXPECT_EQ(bursts, CFireworksManager::GetFireworks(0));
    EXPECT_EQ(&camera, CFireworksManager::GetCamera());

    // 30 updates: every burst is past its wait and drawn.
    for (int u = 0; u < 31; ++u)
        CFireworksManager::Update(100);
    // A wait is at most 30, so the 31 updates take each burst past it whatever the seed. Clearing
    // the record first leaves one draw per burst to count.
    gl.draws.clear();
    CFireworksManager::Draw();
    EXPECT_EQ(4u, gl.draws.size());
    EXPECT_EQ((unsigned)m3dgl::SRC_ALPHA, gl.blendSrc);
    // Factor 1 is GL_ONE: the sparks are added to the picture behind them, so overlapping ones
    // grow brighter.
    EXPECT_EQ(1u, gl.blendDst);

    // The second call finds everything already released and must do no harm. TearDown adds a
    // third.
    CFireworksManager::Destory();
    CFireworksManager::Destory();
    EXPECT_EQ(nullptr, CFireworksManager::GetFireworks(0));
    EXPECT_EQ(nullptr, CFireworksManager::GetParticleVertBuffer());
    EXPECT_EQ(nullptr, CFireworksManager::GetTexture());
    EXPECT_EQ(nullptr, CFireworksManager::GetCamera());
}

TEST_F(FireworksTest, ShownOnlyDuringTheWalkOut)
{
    CKXCamera camera;
    struct Case {
        int state, variant;
        bool shown;
    };
    // Only state 15 with a variant up to 15 shows the fireworks; 16 is the first variant refused.
    const Case cases[] = {{15, 0, true}, {15, 15, true}, {15, 16, false}, {14, 0, false}, {16, 3, false}};
    for (const Case& k : cases) {
        camera.m_nVariant = k.variant;
        EXPECT_EQ(k.shown, CFireworksManager::IsShowing(k.state, &camera)) << k.state << " " << k.variant;
    }
    EXPECT_FALSE(CFireworksManager::IsShowing(15, nullptr));
}

// ---------------------------------------------------------------- GL

class FireworksOnGl : public scenegltest::SampleGlTest {
protected:
    FireworksOnGl() : SampleGlTest(kFailWithoutData) {}
    void SetUp() override
    {
        scenegltest::SampleGlTest::SetUp();
        // When the base set-up has stopped, the context must not be used, so the lines below are
        // skipped.
        if (SetUpStopped())
            return;
        scenegltest::ClearFrame(gl.get());
        Math::SeedRandom(5);
    }
    void TearDown() override
    {
        // The manager is released before the base TearDown, while the GL context still exists, and
        // before the log is read, so errors during the release count as well.
        CFireworksManager::Destory();
        EXPECT_FALSE(log.Contains("ERROR:")) << log.Joined();
        SampleGlTest::TearDown();
    }

    gltest::LogCollector log;
};

TEST_F(FireworksOnGl, BurstsDrawWithoutAGlError)
{
    CKXCamera camera;
    camera.m_vEye = M3DXVector3(0, 3000, -30000);
    camera.m_vLookAt = M3DXVector3(0, 3000, 0);
    // A view that shrinks the scene five times (no projection), so the
    // launch points and the climb fit the view.
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadIdentity();
    gl->glScalef(0.2f, 0.2f, 0.2f);
    CFireworksManager::Initialize(&camera);
    ASSERT_NE(nullptr, CFireworksManager::GetTexture());
    EXPECT_GT(CFireworksManager::GetTexture()->GetGLName(), 0u);
    // The longest wait of 30 leaves 15 updates for the climb. The earliest burst waits 10 and
    // climbs for 12, leaving at most 23 burst steps, too few for the 40 a relaunch needs, so all
    // bursts are still in their first cycle and visible.
    for (int u = 0; u < 45; ++u)
        CFireworksManager::Update(100 + 33 * u);
    CFireworksManager::Draw();
    EXPECT_EQ(0u, (unsigned)gl->glGetError());
    std::vector<uint8_t> px((size_t)gltest::EglContext::kWidth * gltest::EglContext::kHeight * 4);
    gl->glReadPixels(0, 0, gltest::EglContext::kWidth, gltest::EglContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     px.data());
    int lit = 0;
    // Alpha is left out, since a cleared pixel may have a non-zero alpha without showing anything.
    for (size_t i = 0; i < px.size(); i += 4)
        lit += (px[i] | px[i + 1] | px[i + 2]) ? 1 : 0;
    EXPECT_GT(lit, 0);
}

}  // namespace
