// The stadium's set-up: the feature predicates of stadiums 0-16, the files a
// stadium asks for while it loads (through a recording file source), the fog
// of stadium 16, the board slide and the grass tile table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/render/OpenGLESEnums.h"
#include "src/game/scene/PlayGround.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/scene/PlayGroundTestUtil.h"

namespace {

// Records every file asked for; every file is missing.
using playgroundtest::RecordingFiles;

TEST(StadiumPredicates, TableOfStadiumsZeroToSixteen)
{
    // Two rules hold across the rows and should survive an edit: tiers is empty exactly where
    // audience is false (8, 12 and 16), and highest is true exactly where tiers contains N.
    // Stadiums 8 and 12 are the two that are not new; 16 is new but has no audience.
    struct Row {
        bool isNew, d, e, o, p, g, audience, highest;
        const char* tiers;
    };
    // Adverts on (the default).
    const Row rows[17] = {
        {true, true, true, true, false, true, true, true, "JKLMN"},      // 0
        {true, true, true, true, false, true, true, false, "JKLM"},      // 1
        {true, true, true, true, false, true, true, true, "JKLMN"},      // 2
        {true, false, true, false, true, true, true, true, "JKLMN"},     // 3
        {true, false, true, false, false, true, true, true, "JKLMN"},    // 4
        {true, true, false, true, false, true, true, true, "JKLMN"},     // 5
        {true, true, true, true, false, true, true, true, "JKLMN"},      // 6
        {true, true, true, false, false, true, true, true, "JKLN"},      // 7
        {false, true, true, false, false, true, false, false, ""},       // 8
        {true, true, false, true, false, true, true, true, "JN"},        // 9
        {true, true, true, true, true, true, true, true, "JKLMN"},       // 10
        {true, true, true, false, false, true, true, true, "JKLN"},      // 11
        {false, true, true, false, false, true, false, false, ""},       // 12
        {true, true, false, true, false, true, true, true, "JKLMN"},     // 13
        {true, false, false, true, false, true, true, true, "JKLMN"},    // 14
        {true, true, true, true, false, true, true, false, "JKLM"},      // 15
        {true, true, true, false, false, false, false, false, ""},       // 16
    };
    for (int n = 0; n < 17; ++n) {
        const Row& r = rows[n];
        // The predicates tested without a column give the same answer for the whole range 0 to 16,
        // so they are checked directly.
        EXPECT_EQ(r.isNew, gStadiumIsNew(n)) << n;
        EXPECT_TRUE(gStadiumHasMesh_C(n)) << n;
        EXPECT_TRUE(gStadiumHasMesh_F(n)) << n;
        EXPECT_EQ(r.d, gStadiumHasMesh_D(n)) << n;
        EXPECT_EQ(r.e, gStadiumHasMesh_E(n)) << n;
        EXPECT_EQ(r.o, gStadiumHasMesh_O(n)) << n;
        EXPECT_EQ(r.p, gStadiumHasMesh_P(n)) << n;
        EXPECT_EQ(r.g, gStadiumHasMesh_G(n)) << n;
        EXPECT_FALSE(gStadiumHasBigScreens(n)) << n;
        EXPECT_EQ(r.audience, gStadiumHasAudience(n)) << n;
        EXPECT_EQ(r.highest, gStadiumHasHighestAudience(n)) << n;
        EXPECT_STREQ(r.tiers, gStadiumAudienceTiers(n)) << n;
    }
    // Numbers just outside both ends of the table, and 255 and 65535, which are what -1 becomes in
    // 8 and 16 unsigned bits. The predicates must not read past their table for them.
    for (int n : {-1, 17, 255, 65535}) {
        EXPECT_FALSE(gStadiumIsNew(n)) << n;
        EXPECT_FALSE(gStadiumHasAudience(n)) << n;
        EXPECT_STREQ("", gStadiumAudienceTiers(n)) << n;
    }
}

TEST(StadiumPredicates, AdvertsSwitchTurnsBoardsOff)
{
    VarsManager::createAllVars();
    // The switch is turned off and then on within one test, so the predicate has to read the
    // variable at the time of the call and cannot keep an earlier answer.
    VarsManager::setVarClamped(CPlayGround::kVarPerfAdverts, 0);
    EXPECT_FALSE(gStadiumHasMesh_G(0));
    VarsManager::setVarClamped(CPlayGround::kVarPerfAdverts, 1);
    EXPECT_TRUE(gStadiumHasMesh_G(0));
    VarsManager::resetAllVars();
}

struct LoadCase {
    int stadium, weather, night;
    std::vector<std::string> asked;     // in this order
    std::vector<std::string> notAsked;
};

TEST(StadiumSetup, AsksForTheFilesOfItsStadiumWeatherAndTime)
{
    // The expectations follow the predicate table: stadium 3 loads an E and a P mesh but no D or
    // O, stadium 5 the reverse with D and O. Stadium 3 also takes its meshes from the "mea"
    // folder. Weather 2 and 3 share tile 21 in these cases, but 2 asks for the Lign_SN line
    // textures and 3 for Lign_NM.
    const LoadCase cases[] = {
        {3, 1, 1,
         {"pvr\\BGTile_8.pvr", "mea\\stadium_03_A.mesh", "mea\\stadium_03_A_LM.mesh", "mea\\stadium_03_B.mesh",
          "mea\\stadium_03_B_LM.mesh", "mea\\stadium_03_C.mesh", "mea\\stadium_03_E.mesh", "mea\\stadium_03_F.mesh",
          "mea\\stadium_03_G.mesh", "mea\\stadium_03_P.mesh", "mea\\Stadium_03_LM_Night.pvr",
          "pvr\\Stadium_Night_sky.pvr", "SkyBox.mesh", "mea\\Stadium_03G.pvr", "Lign_NM.gtx", "Lign_DOT_NM.gtx",
          "stadium\\PGLines.mesh"},
         {"mea\\stadium_03_D.mesh", "mea\\stadium_03_O.mesh", "stadium\\Cage.mesh", "mea\\stadium_03_H.mesh"}},
        {5, 0, 0,
         {"pvr\\BGTile_11.pvr", "stadium\\stadium_05_A.mesh", "stadium\\stadium_05_A_LM.mesh",
          "stadium\\stadium_05_D.mesh", "stadium\\stadium_05_O.mesh", "pvr\\Stadium_05_LM_Day.pvr",
          "pvr\\Stadium_Day_sky.pvr", "pvr\\Adv01_noe.pvr"},
         {"stadium\\stadium_05_E.mesh", "stadium\\stadium_05_P.mesh"}},
        // Weather 3 is snow: snow tile, cloud light map and sky, snow lines.
        {14, 3, 0,
         {"pvr\\BGTile_21.pvr", "pvr\\Stadium_14_LM_Cloud.pvr", "pvr\\Stadium_Cloud_sky.pvr", "Lign_NM.gtx",
          "Lign_DOT_NM.gtx"},
         {"stadium\\stadium_14_D.mesh", "stadium\\stadium_14_E.mesh", "Lign_SN.gtx"}},
        {16, 2, 0,
         {"pvr\\BGTile_21.pvr", "stadium\\stadium_16_D.mesh", "stadium\\stadium_16_E.mesh", "Lign_SN.gtx",
          "Lign_DOT_SN.gtx"},
         {"stadium\\stadium_16_G.mesh", "stadium\\stadium_16_O.mesh"}},
        // Old stadiums: one mesh by weather and time, and the cages.
        {8, 1, 1, {"pvr\\BGTile_14.pvr", "stadium\\Stadium_08_Night.mesh", "stadium\\Cage.mesh"},
         {"stadium\\stadium_08_A.mesh", "pvr\\Stadium_08_LM_Night.pvr"}},
        {12, 1, 0, {"stadium\\Stadium_12_Dark.mesh", "stadium\\Cage.mesh", "pvr\\Stadium_Cloud_sky.pvr"}, {}},
        {12, 0, 0, {"stadium\\Stadium_12.mesh"}, {}},
        // Out of range: an old stadium, no grass tile.
        {40, 0, 0, {"stadium\\Stadium_40.mesh", "stadium\\Cage.mesh"}, {"pvr\\BGTile_0.pvr"}},
    };
    // Everything is built anew for each case, so the recorded names belong to one stadium. The
    // ground is declared last and thus destroyed first, before the texture manager, device and
    // file source it was given.
    for (const LoadCase& c : cases) {
        RecordingFiles files;
        CM3DDevice2 device(nullptr);
        CM3DTextureManager textures;
        CPlayGround pg;
        pg.SetFiles(&files);
        pg.Initialize(&device, nullptr, &textures, c.stadium, (WEATHERPARTIAL_TYPE)c.weather, (DAYNIGHT_TYPE)c.night);
        int last = -1;
        for (const std::string& n : c.asked) {
            // The list is a subsequence: other files may be asked for in between, but the
            // positions have to rise. A name that was not asked for has a negative index and fails
            // both checks.
            const int i = files.Index(n);
            EXPECT_GE(i, 0) << c.stadium << " asks for " << n;
            EXPECT_GT(i, last) << c.stadium << ": " << n << " out of order";
            // With max, a missing name leaves the last good position in place, so the names after
            // it are still checked for order.
            last = std::max(last, i);
        }
        for (const std::string& n : c.notAsked)
            EXPECT_FALSE(files.Asked(n)) << c.stadium << " does not ask for " << n;
        // Tile number 0 means that there is no tile, so it must not turn into a file name. Tile
        // numbers are written without leading zeros, so this text cannot match a real tile.
        for (const std::string& n : files.names)
            EXPECT_EQ(std::string::npos, n.find("BGTile_0")) << n;
    }
}

TEST(StadiumSetup, StoresWeatherThreeAsSnowAndAnyLaterTimeAsNight)
{
    RecordingFiles files;
    CM3DDevice2 device(nullptr);
    CPlayGround pg;
    pg.SetFiles(&files);
    EXPECT_FALSE(pg.IsInitialized());
    // Both values lie beyond the named ones and are normalised on the way in: weather 3 is stored
    // as snow and time 5 as night. The null camera and texture manager do not stop the set-up.
    pg.Initialize(&device, nullptr, nullptr, 1, (WEATHERPARTIAL_TYPE)3, (DAYNIGHT_TYPE)5);
    EXPECT_TRUE(pg.IsInitialized());
    EXPECT_EQ(WEATHER_SNOW, pg.GetWeather());
    EXPECT_EQ(DAYNIGHT_NIGHT, pg.GetDayNight());
    EXPECT_EQ(1, pg.GetSetupStadium());
    ASSERT_NE(nullptr, pg.GetWeatherCaster()) << "snow makes a caster";
    EXPECT_EQ(0, pg.GetBoardTimer());
    // 17 is the first number past the table. The requested number is kept as it came, while the
    // set-up stadium becomes -1, so the two getters differ for an unknown stadium.
    CPlayGround bad;
    bad.SetFiles(&files);
    bad.Initialize(&device, nullptr, nullptr, 17, WEATHER_FINE, DAYNIGHT_DAY);
    EXPECT_EQ(-1, bad.GetSetupStadium());
    EXPECT_EQ(17, bad.GetStadium());
}

TEST(StadiumGrass, TileTable)
{
    struct Case {
        int stadium, weather, texId, tile;
    };
    // A texture id other than 0 wins over everything, even for an unknown stadium: 40 with id 9
    // gives 9. With id 0 the stadium and weather choose, and a stadium outside 0 to 16 gives 0.
    // Weather 3 counts as snow, as the row for stadium 4 shows.
    const Case cases[] = {
        {0, 0, 0, 5},   {0, 1, 0, 6},   {0, 2, 0, 21},  {3, 1, 0, 8},  {5, 2, 0, 20}, {6, 2, 0, 20},
        {14, 0, 0, 1},  {14, 1, 0, 4},  {16, 0, 0, 5},  {13, 1, 0, 16}, {11, 0, 0, 3}, {4, 3, 0, 21},
        {0, 0, 7, 7},   {16, 2, 7, 7},  {-1, 0, 0, 0},  {17, 0, 0, 0}, {30000, 1, 0, 0}, {40, 0, 9, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tile, CPlayGround::GrassTileNumber(c.stadium, c.weather, c.texId))
            << c.stadium << "/" << c.weather << "/" << c.texId;
}

TEST(StadiumFog, Stadium16ByModeTimeAndWeather)
{
    // The fog calculation is tested against variables at their defaults first, so they are created
    // here and reset at the end; the debug values set below would otherwise change the fog in
    // later tests.
    VarsManager::createAllVars();
    struct Case {
        int mode, night, weather;
        bool enabled, set;
        float density, end;
        int colour[4];
    };
    // Colour channels are 8-bit levels times 256: 65280 is 255 and the blue of the night fog,
    // 7680, is 30. Modes 2, 8 and 9 leave the fog off.
    const Case cases[] = {
        {1, 1, 0, true, true, 0.0f, 7.0f, {0, 0, 7680, 65280}},
        {13, 1, 1, true, true, 0.0f, 7.0f, {0, 0, 7680, 65280}},
        {1, 0, 0, true, true, 0.09f, 7.0f, {65280, 65280, 65280, 65280}},
        {3, 0, 2, true, true, 0.26f, 7.0f, {65280, 65280, 65280, 65280}},
        {4, 1, 0, true, true, 0.15f, 9.0f, {0, 0, 7680, 65280}},
        {5, 0, 0, true, true, 0.08f, 8.3f, {65280, 65280, 65280, 65280}},
        {11, 0, 1, true, true, 0.1f, 8.3f, {65280, 65280, 65280, 65280}},
        {2, 1, 0, false, false, 0.0f, 0.0f, {0, 0, 0, 0}},
        {8, 0, 0, false, false, 0.0f, 0.0f, {0, 0, 0, 0}},
        {9, 0, 1, false, false, 0.0f, 0.0f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PlayGroundFog f = CPlayGround::ComputeFog(c.mode, c.night, c.weather);
        EXPECT_EQ(c.enabled, f.enabled) << c.mode;
        EXPECT_EQ(c.set, f.set) << c.mode;
        // Without set the remaining fields carry no result, so they are not compared.
        if (!c.set)
            continue;
        EXPECT_FLOAT_EQ(c.density, f.density) << c.mode;
        EXPECT_FLOAT_EQ(c.end, f.end) << c.mode;
        EXPECT_FLOAT_EQ(0.0f, f.start) << c.mode;
        EXPECT_EQ((unsigned)GL_EXP2, f.mode) << c.mode;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.colour[i], f.colour[i]) << c.mode << " channel " << i;
    }
    // The tuning values when debugging: fog follows "ACTIVE", its mode and
    // ranges come from the first and second fog settings.
    VarsManager::setVarClamped(CPlayGround::kVarFogDebugActive, 1);
    VarsManager::setVarClamped(CPlayGround::kVarFog1Mode, 0);
    VarsManager::setVarClamped(CPlayGround::kVarFogR, 10);
    // The same call as the first row of the table, which gave density 0 and night blue. Now the
    // debug values replace both: red 10 becomes 10 * 256 = 2560, and mode setting 0 becomes
    // GL_LINEAR. The values are filled in although the fog itself is off.
    PlayGroundFog f = CPlayGround::ComputeFog(1, 1, 0);
    EXPECT_FALSE(f.enabled);
    EXPECT_FLOAT_EQ(0.34f, f.density);
    EXPECT_FLOAT_EQ(7.0f, f.end);
    EXPECT_EQ((unsigned)GL_LINEAR, f.mode);
    EXPECT_EQ(2560, f.colour[0]);
    EXPECT_EQ(65280, f.colour[1]);
    VarsManager::setVarClamped(CPlayGround::kVarFogActive, 1);
    // Mode 4 reads the second group of settings, hence 0.11 and 8.3 in place of the first group's
    // 0.34 and 7.0.
    f = CPlayGround::ComputeFog(4, 0, 0);
    EXPECT_TRUE(f.enabled);
    EXPECT_FLOAT_EQ(0.11f, f.density);
    EXPECT_FLOAT_EQ(8.3f, f.end);
    VarsManager::resetAllVars();
}

TEST(StadiumBoards, HoldThreeSecondsThenSlideToNineSixteenthsThenToOne)
{
    // Timer and slide state belong to the caller and are changed by each call, so this run and the
    // one further down do not influence each other.
    int timer = 0;
    CPlayGround::BoardSlide slide;
    std::vector<float> offsets;
    // 33 ms frames for two full cycles.
    for (int f = 0; f < 260; ++f)
        offsets.push_back(CPlayGround::AdvanceBoards(timer, slide, 33));
    // No movement in the first 3 s.
    for (int f = 0; f < 90; ++f)
        ASSERT_EQ(0.0f, offsets[f]) << f;
    // Every offset is a multiple of 1/16, never decreasing inside a cycle.
    std::vector<float> ends;
    for (size_t f = 0; f < offsets.size(); ++f) {
        // Sixteenths are exact in a float, so the product must be a whole number and can be
        // compared without tolerance.
        EXPECT_EQ(0.0f, std::fmod(offsets[f] * 16.0f, 1.0f)) << f;
        EXPECT_LE(offsets[f], 1.0f) << f;
    }
    EXPECT_GT(offsets[100], 0.0f) << "sliding after 3 s";
    // The two slides end exactly on 9/16 and on 1.
    int timerA = 0;
    CPlayGround::BoardSlide a;
    float last = 0.0f;
    int changes = 0;
    for (int f = 0; f < 400 && changes < 2; ++f) {
        last = CPlayGround::AdvanceBoards(timerA, a, 33);
        // A finished slide shows as a timer back at 0 with the full slide time restored. The test
        // comes after the call, so the timer's initial 0 is not taken for an end. The limit of 400
        // frames keeps the loop finite if a slide does not finish.
        if (timerA == 0 && a.changeTime == CPlayGround::kBoardSlideMs) {
            ends.push_back(last);
            ++changes;
        }
    }
    ASSERT_EQ(2u, ends.size());
    EXPECT_EQ(9.0f / 16.0f, ends[0]);
    EXPECT_EQ(1.0f, ends[1]);
    // After the slide to 1 the index is back at its start, so the next cycle begins from the first
    // position again.
    EXPECT_EQ(0, a.cur);
}

TEST(StadiumFilters, SettingsToGlFilters)
{
    struct Case {
        int setting, gl;
    };
    // Settings 0 and 1 are GL_NEAREST and GL_LINEAR; 2 to 5 are the four mipmap filters in GL's
    // numeric order. A setting outside that range, on either side, falls back to GL_LINEAR.
    const Case cases[] = {{0, 0x2600}, {1, 0x2601}, {2, 0x2700}, {3, 0x2701}, {4, 0x2702}, {5, 0x2703}, {-1, 0x2601},
                          {6, 0x2601}};
    for (const Case& c : cases)
        EXPECT_EQ(c.gl, CPlayGround::FilterGL(c.setting)) << c.setting;
}

}  // namespace
