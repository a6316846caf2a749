// Corner flags, tournament flags and flash lights: the flag-picture lookup,
// when the tournament flags are built, the flag clocks, how many flashes a
// match state shows (none in stadium 16 or with the switch off), where a
// flash may appear and how its quad is turned.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/VarsManager.h"
#include "tests/engine/m3d/M3DTestUtil.h"
#include "tests/src/game/scene/PresenterTestUtil.h"

namespace {

TEST(FlagPictures, LookUpTheAtlasCell)
{
    struct Case {
        int id;
        const char* file;
        const char* small;
        // Ids 0 to 82 are their own cell, and 83 to 127 move up by 7, so 83 gives 90 and 127 gives
        // 134. From 128 the second picture is used with the count starting again at 0, so 130
        // gives 2. Any negative id falls back to cell 115.
        int cell, columns;
    } cases[] = {
        {-1, "flag_all.gtx", "flag_all_small.gtx", 115, 9},
        {-300, "flag_all.gtx", "flag_all_small.gtx", 115, 9},
        {0, "flag_all.gtx", "flag_all_small.gtx", 0, 9},
        {82, "flag_all.gtx", "flag_all_small.gtx", 82, 9},
        {83, "flag_all.gtx", "flag_all_small.gtx", 90, 9},
        {127, "flag_all.gtx", "flag_all_small.gtx", 134, 9},
        {128, "cup_all_MEA.gtx", "cup_all_MEA_small.gtx", 0, 10},
        {130, "cup_all_MEA.gtx", "cup_all_MEA_small.gtx", 2, 10},
    };
    for (const Case& c : cases) {
        char file[CAnimationManager::kFlagFileNameSize];
        // The start values are no valid result, so a lookup that left them unset would fail the
        // first comparison.
        int cell = -7, columns = -7;
        CAnimationManager::GetFlagImageIndex(c.id, file, cell, columns);
        EXPECT_STREQ(c.file, file) << c.id;
        EXPECT_EQ(c.cell, cell) << c.id;
        // The column count turns a cell into a row and column: with 9 columns, cell 134 is row 14,
        // column 8, both counted from 0.
        EXPECT_EQ(c.columns, columns) << c.id;
        CAnimationManager::GetFlagImageIndexSmall(c.id, file, cell, columns);
        EXPECT_STREQ(c.small, file) << c.id;
        EXPECT_EQ(c.cell, cell) << c.id;
    }
}

TEST(FlagPictures, TournamentFlagsOnlyInAWorldCupStand)
{
    // All three conditions must hold: the cup flag, type 0 and a stadium that has such flags. The
    // stadium numbers -1 and 999 lie outside the table and must be refused before it is indexed.
    struct Case {
        bool cup;
        int type, stadium;
        bool want;
    } cases[] = {
        {true, 0, 1, true},   {true, 0, 14, true},  {true, 0, 12, true},   {true, 0, 0, false},
        {true, 0, 4, false},  {true, 0, 16, false}, {true, 0, -1, false},  {true, 0, 999, false},
        {true, 1, 1, false},  {false, 0, 1, false}, {true, -1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, CAnimationManager::WantWorldCupFlags(c.cup, c.type, c.stadium))
            << c.cup << " " << c.type << " " << c.stadium;
    // Valid stadiums run from 0 to 16 inclusive; anything else becomes -1, which callers can test
    // for.
    EXPECT_EQ(-1, CAnimationManager::ValidStadium(17));
    EXPECT_EQ(-1, CAnimationManager::ValidStadium(-1));
    EXPECT_EQ(16, CAnimationManager::ValidStadium(16));
}

TEST(FlashLights, CountByStateSwitchAndStadium)
{
    // State 15 asks for 150 lights, state 2 for 100 and state 1 for none. The switch at 0, stadium
    // 16 or an invalid stadium brings the count to 0 whatever the state.
    struct Case {
        int state, var, stadium, count;
    } cases[] = {
        {15, 1, 0, 150}, {2, 1, 0, 100},  {1, 1, 0, 0},   {15, 0, 0, 0},  {2, 0, 3, 0},
        {15, 1, 15, 150}, {15, 1, 16, 0}, {2, 1, 16, 0},  {15, 1, -1, 0}, {15, 1, 4000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.count, CAnimationManager::FlashLightCount(c.state, c.var, c.stadium))
            << c.state << " " << c.var << " " << c.stadium;
}

TEST(FlashLights, TurnByPosition)
{
    // Up to 10000 from the middle in x, both ends included, the quad turns about x, and z picks
    // the direction; z = 0 counts as negative. Further out it turns about z, and x picks the
    // direction. Values are parts of a full turn, so 0.25 is 90 degrees.
    struct Case {
        int x, z;
        char axis;
        float turns;
    } cases[] = {
        {0, -5, 'x', -0.25f},   {0, 0, 'x', -0.25f},     {9000, 9000, 'x', 0.25f}, {10000, 1, 'x', 0.25f},
        {-10000, -1, 'x', -0.25f}, {10001, -9, 'z', 0.25f}, {-12000, 5, 'z', -0.25f},
    };
    for (const Case& c : cases) {
        char axis = '?';
        float turns = 0.0f;
        CAnimationManager::FlashLightTurn(M3DXVector3(c.x, 0, c.z), &axis, &turns);
        EXPECT_EQ(c.axis, axis) << c.x << " " << c.z;
        EXPECT_FLOAT_EQ(c.turns, turns) << c.x << " " << c.z;
    }
}

TEST(FlashLights, NewPositionsStayNearTheStadiumsSpots)
{
    Math::SeedRandom(7);
    for (int stadium = 0; stadium < 16; ++stadium)
        for (int n = 0; n < 200; ++n) {
            // The spots are picked at random, so 200 picks per stadium are each compared with all
            // 16 spots; one match is enough.
            const M3DXVector3 p = CAnimationManager::PickFlashLightPosition(stadium);
            bool near = false;
            for (int k = 0; k < 16 && !near; ++k) {
                const int16_t* s = CAnimationManager::nTeamFlagPos[stadium][k];
                // The window is wide enough for the offsets of all 16 stadiums and is not even: x
                // may fall 4000 below a spot but only 2000 above, and y 2000 below but 2500 above.
                near = p.x >= s[0] - 4000 && p.x <= s[0] + 2000 && p.y >= s[1] - 2000 && p.y <= s[1] + 2500 &&
                       p.z >= s[2] - 2000 && p.z <= s[2] + 2000;
            }
            ASSERT_TRUE(near) << stadium << ": " << p.x << " " << p.y << " " << p.z;
        }
    // Stadium 0: a touch-line spot moves along x only, a goal-line spot
    // along z only; both up or down by at most 1,500.
    for (int n = 0; n < 300; ++n) {
        const M3DXVector3 p = CAnimationManager::PickFlashLightPosition(0);
        bool match = false;
        for (int k = 0; k < 16 && !match; ++k) {
            const int16_t* s = CAnimationManager::nTeamFlagPos[0][k];
            // A spot with x from -9999 to 9999 is a touch-line spot. The other coordinate must
            // equal the spot's exactly, so a pick that moved along both axes would fail here
            // although it passes the wider window above.
            const bool touch = s[0] >= -9999 && s[0] <= 9999;
            const bool dy = p.y >= s[1] - 1500 && p.y <= s[1] + 1500;
            match = dy && (touch ? (p.z == s[2] && std::abs(p.x - s[0]) <= 2000)
                                 : (p.x == s[0] && std::abs(p.z - s[2]) <= 2000));
        }
        ASSERT_TRUE(match) << p.x << " " << p.y << " " << p.z;
    }
    // Stadium 16 has no flashes, and asking for a position there still returns a vector with x at
    // 0.
    EXPECT_EQ(0, CAnimationManager::PickFlashLightPosition(16).x);
    // Stadium 12 shares stadium 0's spots, 14 and 15 stadium 13's.
    EXPECT_EQ(0, std::memcmp(CAnimationManager::nTeamFlagPos[12], CAnimationManager::nTeamFlagPos[0],
                             sizeof CAnimationManager::nTeamFlagPos[0]));
    EXPECT_EQ(0, std::memcmp(CAnimationManager::nTeamFlagPos[15], CAnimationManager::nTeamFlagPos[13],
                             sizeof CAnimationManager::nTeamFlagPos[0]));
}

class FlagsDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        presentertest::MakeMatch(ball, device, tm, am);
        // The manager gets the 3D device, host and loader by address, so they must stay alive
        // while a test calls its Render methods.
        device3D = std::make_unique<CM3DDevice2>(nullptr);
        M3DXMatrix view;
        view.LoadIdentity();
        view.Translate(0.0f, 0.0f, -40000.0f / 4096.0f);  // everything well in front of the camera
        device3D->SetTransform(M3DTS_VIEW, &view);
        am->m_pDevice3D = device3D.get();
        am->SetHost(&host);
        // The value 45 is neither of the states 0 and 1 that drawing sets, so a light still at 45
        // has not been touched.
        am->SetAssetLoader(&loader);
        for (uint8_t& s : am->m_FlashLightState)
            s = 45;
    }
    // The flash switch is global and would otherwise carry over into later tests.
    void TearDown() override { VarsManager::resetAllVars(); }

    m3dtest::RecordingGL gl;
    presentertest::RecordingHost host;
    presentertest::RecordingLoader loader;
    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CAnimationManager> am;
    std::unique_ptr<CM3DDevice2> device3D;
};

TEST_F(FlagsDraw, NoFlashesWithTheSwitchOffOrInStadium16)
{
    tm->m_ShareStatus.m_eMatchState = 15;
    // Stadium 3 in state 15 would show 150 lights, so here the switch alone holds them back.
    device->m_NewMatchInfo.m_nStadium = 3;
    VarsManager::setVarClamped(CAnimationManager::kVarFlashLights, 0);
    // Two calls cover both halves of the alternation, so a flash that shows only on every second
    // call would be noticed too.
    am->RenderFlashLight();
    am->RenderFlashLight();
    EXPECT_EQ(0, gl.Count("DrawElements"));
    EXPECT_EQ(45, am->m_FlashLightState[0]);

    VarsManager::setVarClamped(CAnimationManager::kVarFlashLights, 1);
    device->m_NewMatchInfo.m_nStadium = 16;
    am->RenderFlashLight();
    am->RenderFlashLight();
    EXPECT_EQ(0, gl.Count("DrawElements"));
    // Light 149 is the last one that state 15 would use.
    EXPECT_EQ(45, am->m_FlashLightState[149]);
    // A negative stadium must be refused before it is used as a table index.
    device->m_NewMatchInfo.m_nStadium = -5;  // a damaged set-up record
    am->RenderFlashLight();
    EXPECT_EQ(45, am->m_FlashLightState[0]);
}

TEST_F(FlagsDraw, FlashesAlternateBetweenMovingAndShowing)
{
    VarsManager::setVarClamped(CAnimationManager::kVarFlashLights, 1);
    device->m_NewMatchInfo.m_nStadium = 0;
    tm->m_ShareStatus.m_eMatchState = 2;  // a goal: 100 lights
    am->RenderFlashLight();
    // Only the first 100 lights take part in state 2; the rest keep 45. Any state other than 0
    // becomes 0, so no special start value is needed.
    for (int i = 0; i < CAnimationManager::kFlashLights; ++i)
        EXPECT_EQ(i < 100 ? 0 : 45, am->m_FlashLightState[i]) << i;
    // 0x302 is GL_SRC_ALPHA and 0x1 is GL_ONE, so flashes brighten what lies behind them.
    EXPECT_TRUE(gl.Has("BlendFunc(0x302,0x1)")) << gl.Joined();
    am->RenderFlashLight();
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(1, am->m_FlashLightState[i]) << i;
    tm->m_ShareStatus.m_eMatchState = 15;  // the walk-out: all 150
    // The first 100 lights go from 1 back to 0 and the last 50 from 45 to 0, so lights that join
    // later fall into step with the others.
    am->RenderFlashLight();
    for (int i = 0; i < CAnimationManager::kFlashLights; ++i)
        EXPECT_EQ(0, am->m_FlashLightState[i]) << i;
}

TEST_F(FlagsDraw, CornerFlagClockAdvancesOnlyWhenDrawn)
{
    am->m_nCornerFlagPeriod = 1000;
    am->m_nCornerFlagFrame = 0;
    // Each draw adds 600 and wraps at the period of 1000: 600, then 1200 gives 200, 800, then 1400
    // gives 400, and 1000 gives exactly 0.
    const int expected[] = {600, 200, 800, 400, 0, 600};
    for (int f : expected) {
        am->RenderCornerFlag();
        EXPECT_EQ(f, am->m_nCornerFlagFrame);
    }
    // Without its clip the clock stays at 0.
    am->m_nCornerFlagPeriod = 0;
    am->RenderCornerFlag();
    // The clock stood at 600 after the loop, so a period of 0 sets it back instead of being used
    // as a divisor.
    EXPECT_EQ(0, am->m_nCornerFlagFrame);
}

TEST_F(FlagsDraw, NoTournamentFlagsOutsideAWorldCup)
{
    // Stadium 1 is one that may have tournament flags, so the refusal comes from the match not
    // being a cup match.
    device->m_NewMatchInfo.m_nStadium = 1;
    am->InitializeWorldCupFlag(nullptr);
    EXPECT_EQ(0, am->m_bWorldCupFlagsOn);
    EXPECT_FALSE(loader.Saw("TeamFlag.anim"));
    EXPECT_FALSE(loader.Saw("worldcup.gtx"));
    // Calls recorded during the set-up are dropped, so the empty list below speaks for the render
    // call alone.
    gl.calls.clear();
    am->RenderWorldCupFlag();
    EXPECT_TRUE(gl.calls.empty());
}

TEST_F(FlagsDraw, TournamentFlagRowsOfTheStand)
{
    EXPECT_EQ(-8000, CAnimationManager::nWorldCupFlagPos[1][0]);
    EXPECT_EQ(8100, CAnimationManager::nWorldCupFlagPos[1][1]);
    EXPECT_EQ(550, CAnimationManager::nWorldCupFlagPos[1][3]);
    EXPECT_EQ(16500, CAnimationManager::nWorldCupFlagPos[14][2]);
    // These stadiums share one row of values. Stadiums 0 and 4 are among them, and
    // WantWorldCupFlags refuses both, while 1 and 14, which it accepts, have values of their own.
    for (int s : {0, 4, 5, 7, 9, 11, 13, 15}) {
        EXPECT_EQ(-8500, CAnimationManager::nWorldCupFlagPos[s][0]) << s;
        EXPECT_EQ(3000, CAnimationManager::nWorldCupFlagPos[s][1]) << s;
    }
}

}  // namespace
