// The stadium viewer (game state 8): its orbit camera, its lack of input,
// its place in the state table, the stand-in stadium it draws, and the whole
// state on the generated sample data in a headless GL context.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Image.h"
#include "engine/render/OpenGLES20Context.h"
#include "src/game/GSStadium.h"
#include "src/game/Game.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/PlayGround.h"
#include "src/system/Paths.h"
#include "src/system/Touchpad.h"
#include "src/system/VarsManager.h"
#include "tests/TestSupport.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/StateOnData.h"

namespace {

// ---------------------------------------------------------------------------
// Orbit camera

TEST(StadiumOrbit, EyeFollowsTheFixedOrbitAndKeepsTheYaw)
{
    // h = 6000 x cos(2000) / 4096; every product divided toward zero.
    const int c = FX_CosIdx(2000), s = FX_SinIdx(2000);
    // Guards on the table values: the expected positions below mean little if the cosine or sine
    // of the elevation is degenerate. Index 2000 is about 11 degrees of a 65536-step turn, so the
    // cosine is close to 4096, which stands for 1.0.
    ASSERT_GT(c, 3900);
    ASSERT_GT(s, 700);
    // The elevation splits the distance of 6000 into a ground radius h and a height y. The yaw
    // then spreads h over x (sine) and z (cosine), while y stays the same for every yaw.
    const int h = 6000 * c / 4096;
    const int y = 6000 * s / 4096;
    struct Case {
        const char* what;
        int yaw;
        int x, z;
    };
    // Quarter turns expect exactly h or 0, so a swapped axis or a wrong sign shows at once. At
    // 40000, past half a turn but short of three quarters, sine and cosine are both negative, so
    // both products test the rounding.
    const Case cases[] = {
        {"yaw 0 looks along -z from +z", 0, 0, h},
        {"a quarter turn puts the eye on +x", 16384, h, 0},
        {"half a turn puts it on -z", 32768, 0, -h},
        {"three quarters on -x", 49152, -h, 0},
        {"a negative yaw is the same angle", -16384, -h, 0},
        {"an eighth of a turn", 8192, h * FX_SinIdx(8192) / 4096, h * FX_CosIdx(8192) / 4096},
        {"negative products round toward zero", 40000, h * FX_SinIdx(40000) / 4096, h * FX_CosIdx(40000) / 4096},
    };
    for (const Case& k : cases) {
        CKXCamera cam;
        cam.m_nYaw = k.yaw;
        // Distance, elevation and look-at start with wrong values on purpose. PlaceOrbitCamera
        // must overwrite them with 6000, 2000 and the origin, and take only the yaw from the
        // camera.
        cam.m_nDistance = 123;
        cam.m_nElevation = 9999;
        cam.m_vLookAt.x = 500;
        cam.m_vLookAt.y = -70;
        cam.m_vLookAt.z = 42;
        CGSStadium::PlaceOrbitCamera(&cam);
        EXPECT_EQ(k.yaw, cam.m_nYaw) << k.what;
        EXPECT_EQ(6000, cam.m_nDistance) << k.what;
        EXPECT_EQ(2000, cam.m_nElevation) << k.what;
        EXPECT_EQ(0, cam.m_vLookAt.x) << k.what;
        EXPECT_EQ(0, cam.m_vLookAt.y) << k.what;
        EXPECT_EQ(0, cam.m_vLookAt.z) << k.what;
        EXPECT_EQ(k.x, cam.m_vEye.x) << k.what;
        EXPECT_EQ(y, cam.m_vEye.y) << k.what;
        EXPECT_EQ(k.z, cam.m_vEye.z) << k.what;
    }
    // Truncation, not flooring: a product of -1.5 units gives -1.
    CKXCamera cam;
    cam.m_nYaw = 32768 + 4;  // sine just below 0
    CGSStadium::PlaceOrbitCamera(&cam);
    // With h = 5888 and a sine of -1, for example, p is -5888. Integer division gives -1, while a
    // right shift by 12 would floor to -2 and fail the checks below.
    const long long p = (long long)h * FX_SinIdx(32768 + 4);
    ASSERT_LT(p, 0);
    EXPECT_EQ((int)(p / 4096), cam.m_vEye.x);
    EXPECT_LE(cam.m_vEye.x, 0);
    EXPECT_GT(cam.m_vEye.x, (int)(p / 4096) - 1);
    CGSStadium::PlaceOrbitCamera(nullptr);  // no camera: nothing happens
}

TEST(StadiumOrbit, EyeAndLookAtReachTheRendererTimesSixteen)
{
    CKXCamera cam;
    cam.m_vEye.x = 1142;
    cam.m_vEye.y = -3;
    cam.m_vEye.z = 5888;
    cam.m_vLookAt.x = -1;
    cam.m_vLookAt.y = 0;
    cam.m_vLookAt.z = 100000;
    // The getters scale by 16 on the way out and leave the camera's own fields in the smaller
    // unit. The values cover a negative (-3 gives -48) and one far beyond 16 bits (100000 gives
    // 1600000).
    const GLTvec3D e = cam.GetEyePos(), t = cam.GetLookAtPos();
    EXPECT_EQ(1142 * 16, e.x);
    EXPECT_EQ(-48, e.y);
    EXPECT_EQ(5888 * 16, e.z);
    EXPECT_EQ(-16, t.x);
    EXPECT_EQ(0, t.y);
    EXPECT_EQ(1600000, t.z);
}

// ---------------------------------------------------------------------------
// The state without data or GL

TEST(StadiumState, IsStateEightOfTheStateTable)
{
    CGame game;
    // The caller owns the state that CreateGameState returns, hence the delete below, which comes
    // while the game it was built on still exists.
    CGameState* s = game.CreateGameState(CGameState::GS_STADIUM);
    ASSERT_NE(nullptr, s);
    EXPECT_NE(nullptr, dynamic_cast<CGSStadium*>(s));
    delete s;
}

TEST(StadiumState, UpdateTakesNoInputAndMovesNothing)
{
    CGame game;
    CKXCamera cam;
    game.SetKXCamera(&cam);
    {
        // The inner scope destroys the state before the camera is taken away from the game again.
        CGSStadium state(&game);
        EXPECT_EQ(&cam, state.GetCamera());
        EXPECT_EQ(nullptr, state.GetSprite());
        EXPECT_EQ(nullptr, state.GetBackground());
        cam.m_nYaw = 777;
        state.Render();  // no GL, no renderer: the orbit is still placed
        const int x = cam.m_vEye.x, y = cam.m_vEye.y, z = cam.m_vEye.z;
        // At yaw 777, roughly 4 degrees, the cosine is near its maximum, so z lies close to the
        // full ground radius. This makes sure the later comparisons hold a placed eye against a
        // placed eye.
        EXPECT_NE(0, z);
        // Twenty rounds let even a drift of one unit per frame show up in the yaw or the eye.
        for (int i = 0; i < 20; ++i) {
            state.Update();
            state.Render();
        }
        EXPECT_EQ(777, cam.m_nYaw);
        EXPECT_EQ(x, cam.m_vEye.x);
        EXPECT_EQ(y, cam.m_vEye.y);
        EXPECT_EQ(z, cam.m_vEye.z);
        // Calling Update on the state directly does not run its load stages, so it is still in the
        // loading phase after all these frames.
        EXPECT_EQ(CGameState::PHASE_LOADING, state.GetPhase());
    }
    // The camera is declared after the game and so is destroyed first; without this call the game
    // would be left holding a pointer to a dead local.
    game.SetKXCamera(nullptr);
}

// ---------------------------------------------------------------------------
// The stadium against a recording GL seam

struct DrawRecorder : m3dgl::Backend {
    // Installs itself as the GL backend and keeps the previous one, which the destructor puts
    // back. Recorders must therefore end in the reverse order of their creation.
    DrawRecorder() { old = m3dgl::Set(this); }
    ~DrawRecorder() override { m3dgl::Set(old); }
    // Follows the texturing switch alone; other capabilities are ignored.
    void Enable(unsigned cap) override
    {
        if (cap == m3dgl::TEXTURE_2D)
            textured = true;
    }
    void Disable(unsigned cap) override
    {
        if (cap == m3dgl::TEXTURE_2D)
            textured = false;
    }
    // Keeps only the index count of each call. Nothing is rasterised, so the test needs no GL
    // context.
    void DrawElements(unsigned, int count, unsigned, const void*) override { draws.push_back(count); }
    std::vector<int> draws;
    // Starts as true, the state a caller hands over. Drawing code that switches texturing off must
    // switch it on again for the final check to pass.
    bool textured = true;
    m3dgl::Backend* old = nullptr;
};

TEST(ViewerStadium, DrawsNothingBeforeInitializeAndLeavesTexturingOn)
{
    // Declared first and so destroyed last: GL calls made while the other objects are torn down
    // still reach the recorder.
    DrawRecorder rec;
    CM3DDevice2 device(nullptr);
    CM3DTextureManager none;
    CPlayGround pg;
    pg.DrawPlayGround(true);
    EXPECT_TRUE(rec.draws.empty()) << "nothing is drawn before Initialize";

    // Weather and time of day go in as raw numbers cast to their enums. The playground reports 3
    // as WEATHER_SNOW and 5 as DAYNIGHT_NIGHT.
    pg.Initialize(&device, nullptr, &none, 1, (WEATHERPARTIAL_TYPE)3, (DAYNIGHT_TYPE)5);
    EXPECT_EQ(1, pg.GetStadium());
    EXPECT_EQ(WEATHER_SNOW, pg.GetWeather());
    EXPECT_EQ(DAYNIGHT_NIGHT, pg.GetDayNight());
    pg.DrawPlayGround(false);
    // Without data every part is empty; the technical areas still draw.
    EXPECT_FALSE(rec.draws.empty());
    EXPECT_TRUE(rec.textured) << "texturing is on again afterwards";
}

// ---------------------------------------------------------------------------
// The state on the generated data, drawn headless.

class StadiumOnData : public StateOnData<CGSStadium> {
protected:
    // The base fixture supplies the game, the state, the GL functions and Draw, which the tests
    // below use directly.
    StadiumOnData() : StateOnData("stadium") {}
};

TEST_F(StadiumOnData, LoadsTexturesSpriteAndPictureAndBuildsStadiumOne)
{
    // A single call runs the whole load and ends in the running phase. It is an ASSERT because the
    // lines below dereference what loading creates.
    ASSERT_TRUE(state->Initialize());
    EXPECT_EQ(CGameState::PHASE_RUNNING, state->GetPhase());
    CM3DTextureManager* t = state->GetOwnTextureManager();
    ASSERT_NE(nullptr, t);
    // Four of the state's own, and the two line textures the stadium attaches.
    EXPECT_EQ(6, t->GetTextureCount());
    for (const char* name :
         {"Stadium_01A.gtx", "Stadium_01B.gtx", "PShadow0.gtx", "PShadow1.gtx", "Lign_NM.gtx", "Lign_DOT_NM.gtx"}) {
        CM3DTexture2* tex = t->GetTextureFromName(name);
        ASSERT_NE(nullptr, tex) << name;
        EXPECT_GT(tex->GetWidth(), 0) << name;
    }
    EXPECT_TRUE(state->GetPlayGround().IsInitialized());
    EXPECT_EQ(1, state->GetPlayGround().GetStadium());
    EXPECT_EQ(WEATHER_FINE, state->GetPlayGround().GetWeather());
    EXPECT_EQ(DAYNIGHT_DAY, state->GetPlayGround().GetDayNight());
    ASSERT_NE(nullptr, state->GetSprite());
    EXPECT_GT(state->GetSprite()->GetFrameCount(), 0);
    ASSERT_NE(nullptr, state->GetBackground());
    EXPECT_EQ(512, state->GetBackground()->GetWidth());
    // The state shares the game's camera and makes none of its own, so a yaw written to the game's
    // camera affects the next drawing.
    EXPECT_EQ(game->GetKXCamera(), state->GetCamera());
}

// Counts of blue (the clear colour), green (grass) and other pixels.
struct PixelCounts {
    int blue = 0, green = 0, other = 0;
};
// Puts each RGBA pixel in exactly one group and ignores alpha. Green must lead both other channels
// by more than 30: (60, 120, 50) counts as grass, (100, 125, 90) as other.
PixelCounts Classify(const std::vector<unsigned char>& rgba)
{
    PixelCounts c;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        if (b > 200 && r < 30 && g < 30)
            ++c.blue;
        else if (g > r + 30 && g > b + 30)
            ++c.green;
        else
            ++c.other;
    }
    return c;
}

TEST_F(StadiumOnData, ClearsToBlueWhileLoadingThenDrawsGrassLinesAndStands)
{
    // Render runs from the state's creation on: before the stadium is built
    // the frame is the blue clear colour alone.
    gl->glGetError();
    // The glGetError call above discards an error left over from set-up, so the check after this
    // Draw speaks for this frame.
    PixelCounts empty = Classify(Draw());
    EXPECT_EQ((unsigned)GL_NO_ERROR, gl->glGetError());
    // Equality with the full pixel count means that not one pixel was drawn over the clear colour.
    EXPECT_EQ(gltest::EglContext::kWidth * gltest::EglContext::kHeight, empty.blue);

    ASSERT_TRUE(state->Initialize());
    std::vector<unsigned char> rgba = Draw();
    EXPECT_EQ((unsigned)GL_NO_ERROR, gl->glGetError());
    PixelCounts c = Classify(rgba);
    std::printf("blue %d, grass %d, other %d pixels\n", c.blue, c.green, c.other);
    // Lower bounds instead of exact counts, because edge pixels may differ from one GL
    // implementation to another.
    EXPECT_GT(c.green, 100000);
    EXPECT_GT(c.other, 1000);  // stands and lines
    // A different yaw shows a different view.
    game->GetKXCamera()->m_nYaw = 16384;
    // No reload is needed: the eye is placed from the current yaw when the state renders.
    std::vector<unsigned char> turned = Draw();
    EXPECT_EQ((unsigned)GL_NO_ERROR, gl->glGetError());
    EXPECT_NE(rgba, turned);
}

TEST_F(StadiumOnData, RunsAsTheGamesStateAfterARequest)
{
    game->SetGameState(CGameState::GS_STADIUM);
    // SetGameState only files the request; this Update builds the state and makes it current.
    game->Update();
    EXPECT_EQ(CGameState::GS_STADIUM, game->GetCurrenGameState());
    ASSERT_NE(nullptr, dynamic_cast<CGSStadium*>(game->GetCurrenState()));
    // Touches change nothing; the state stays.
    if (CTouchpad* pad = game->GetTouchpad()) {
        // A press and a release, each followed by its own Update, so that the state gets a frame
        // with the finger down and one with it up.
        pad->Update(400.0f, 240.0f, true);
        game->Update();
        pad->Update(400.0f, 240.0f, false);
        game->Update();
    }
    game->Paint();
    EXPECT_EQ(CGameState::GS_STADIUM, game->GetCurrenGameState());
    EXPECT_EQ(0, game->GetPendingGameState());
    // PlaceOrbitCamera writes this distance, so the value shows that the state has placed the
    // game's camera.
    EXPECT_EQ(6000, game->GetKXCamera()->m_nDistance);
}

}  // namespace
