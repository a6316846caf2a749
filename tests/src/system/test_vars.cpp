// Tuning-variable table: contents, lighting sets, animation speed tables and
// the reactions to edits.
#include "src/system/VarsManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// A stand-in player: the table only sees it through the hooks.
struct FakePlayer {
    // Indexed by stat number, the same number that the animation rows store as their linked stat.
    unsigned char abilities[kNbStats];
    int state;
    int behaviour;
};

// These casts undo each other. A fake player's address travels through the table as a CPlayer
// pointer and is turned back in the hooks.
FakePlayer* asFake(CPlayer* p) { return reinterpret_cast<FakePlayer*>(p); }
CPlayer* asPlayer(FakePlayer* p) { return reinterpret_cast<CPlayer*>(p); }

// Does no range check, so a bad stat number has to be caught before the hook is called, as the
// test with 23 and -1 expects.
int fakeAbility(CPlayer* p, int ability) { return asFake(p)->abilities[ability]; }
int fakeState(CPlayer* p) { return asFake(p)->state; }
int fakeBehaviour(CPlayer* p) { return asFake(p)->behaviour; }

// What the edit hooks received.
std::vector<std::string> g_textures;
int g_tilingCalls = 0;
int g_fpsSet = -1;
// What the two creation hooks return. SetUp doesn't reset these values, so a test that installs
// those hooks sets them before it creates a table.
int g_fpsModify = 30;
int g_detailFlag = 1;

class VarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copies the lighting sets before a test can change them, since storing edited variables
        // writes into these globals.
        std::memcpy(savedSets, gSettingsSets, sizeof(savedSets));
        std::memcpy(savedMap, gPlayCamToSettingsSet, sizeof(savedMap));
        // Starts with empty hooks and sets just the three player ones, so the table falls back to
        // its own values for the game object unless a test adds more.
        g_varsHooks = VarsHooks{};
        g_varsHooks.playerAbility = fakeAbility;
        g_varsHooks.playerState = fakeState;
        g_varsHooks.playerBehaviour = fakeBehaviour;
        g_textures.clear();
        g_tilingCalls = 0;
        g_fpsSet = -1;
        std::memset(&player, 0, sizeof(player));
        player.state = 0;
        player.behaviour = 0;
    }
    void TearDown() override
    {
        delete mgr;
        mgr = nullptr;
        g_varsHooks = VarsHooks{};
        // A global that editing variable 214 changes and that no new fixture would reset.
        g_bIsDisableAnimationBlend = false;
        // The lighting sets live for the whole run; keep tests independent.
        std::memcpy(gSettingsSets, savedSets, sizeof(savedSets));
        std::memcpy(gPlayCamToSettingsSet, savedMap, sizeof(savedMap));
    }
    void create()
    {
        // The old manager must go before the new one is made: its destructor empties the shared
        // tables, and in the reverse order it would wipe those just filled.
        delete mgr;
        mgr = new VarsManager();
    }
    static int v(int i) { return VarsManager::m_Vars[i].value; }
    // An edit as the overlay makes it: store clamped, then report the change.
    static void edit(int i, int value)
    {
        // The old value must be read before the store, because the callback needs it: a change of
        // animation number has to know which animation the shown values belong to.
        int old = v(i);
        VarsManager::setVarClamped(i, value);
        VarsManager::varChangeCallback(i, old);
    }

    // Null until create runs. Creation is left to the test so that it can change hooks or lighting
    // sets first.
    VarsManager* mgr = nullptr;
    FakePlayer player;
    int savedSets[kNbSettingsSets][kNbSettingsVars];
    int savedMap[kNbCamPlayModes];
};

// ---------------------------------------------------------------------------
// The table as compiled in

struct Row {
    int index;
    int group;
    const char* name;
    int min, max, def, step;
};

// Reference rows typed in independently of the table, at least one per group, including the
// odd ones (min above max, defaults above max, step 0, 313 maximum).
const Row kSampleRows[] = {
    {0, 0, "CAM_LOCK", 0, 1, 1, 1},
    {6, 0, "L2_ANGLE_X", -180, 180, -112, 1},
    {14, 0, "DEBUG", 0, 1, 0, 1},
    {21, 1, "SHININESS", 0, 1280, 35, 1},
    {27, 1, "NIGHT_SHDW_ALPHA", 0, 255, 128, 1},
    {40, 2, "NOU_CAMP_OFFX", -524288, 524288, -104704, 256},
    {48, 2, "HOLSTRAD_ZOOM", 1, 10000, 546, 2},
    {49, 3, "MULTIPLE_COLORS", 0, 1, 0, 1},
    {54, 3, "HIGH_OFFY", 0, 10000, 750, 50},
    {57, 4, "COACH", 0, 200, 175, 1},
    {63, 5, "TILING_RATIO", 1, 10000, 1000, 2},
    {64, 6, "ACTIVE", 0, 1, 1, 1},
    {69, 7, "ENVMAP_ON", 1, 0, 0, 1},
    {77, 8, "GLOBAL_SPEED", 25, 200, 100, 1},
    {86, 9, "POW_TO_ANGULAR", 0, 3000, 1780, 1},
    {106, 10, "AVOID_DISPLACEMENT_CM", 0, 5000, 200, 1},
    {107, 11, "SPEED_COEF", 70, 250, 130, 1},
    {124, 12, "OFF_X_CM", -1000, 1000, 555, 1},
    {132, 13, "HEIGHT_TGT_CM_MIN", -100, 300, 65, 1},
    {160, 14, "ACCURACY_MALUS_AT_85", 0, 10000, 110, 10},
    {184, 15, "ANGLE_COEF_AT_85", 0, 100, 120, 1},
    {192, 16, "REF_POWER", 0, 10000, 2000, 50},
    {209, 17, "ID", 0, 313, 0, 1},
    {216, 17, "IPHONE4_COEF", 1, 200, 110, 1},
    {231, 18, "TURN_45_FAST_SPD_MAX", 0, 500, 160, 1},
    {252, 19, "TURN45_BALL", -1, 300, 76, 1},
    {268, 19, "TURN180_FAST_FRIC", 5, 300, 31, 1},
    {272, 20, "90", 0, 500, 56, 1},
    {301, 21, "BUTTON_LPASS_OFFY", -256, 0, -70, 1},
    {324, 22, "SPRINT_RADISU", 0, 300, 60, 1},
    {338, 23, "F1_START", -1000, 1000, 0, 1},
    {350, 24, "CAM_FOCUS_X_OFFSET", -102400, 102400, 0, 8},
    {359, 25, "MODIFY_FPS", 5, 60, 60, 1},
    {371, 25, "GRS_FREE_KICK", 0, 100, 0, 0},
    {391, 26, "CPU Getball Delay(corss pass)", 0, 10000, 12, 1},
    {398, 26, "TackleMinDist", 0, 90000, 3500, 10},
    {405, 27, "Width(%)", 10, 200, 90, 1},
    {418, 28, "PassSafeScoreAdd", -10, 10, 0, 1},
    {420, 29, "Mental Delay", 0, 10000, 0, 1},
    {425, 30, "GK Can Catch Ballspeed", 0, 10000, 800, 100},
    {427, 30, "Obsolete", 0, 100, 50, 1},
    {444, 31, "Release B Delay Frame", 0, 100, 10, 1},
    {447, 32, "GK SaveBall Inertia Reducce", 0, 100, 50, 10},
    {451, 33, "NET_ATTENUATION_SIDE_SCALE(%)", 0, 1000, 240, 10},
    {454, 34, "Coach&Bench", 0, 1, 1, 1},
    {461, 34, "LOD_PARAM1", 0, 5000, 3000, 10},
    {463, 34, "LOD_PARAM3", 0, 1, 2, 1},
    {465, 34, "LOD_PARAM5", 0, 1, 5, 1},
};

// First and last index of each group.
const int kGroupRanges[VAR_GRP_COUNT][2] = {
    {0, 14},    {15, 27},   {28, 48},   {49, 54},   {55, 58},   {59, 63},   {64, 64},
    {65, 69},   {70, 81},   {82, 87},   {88, 106},  {107, 116}, {117, 124}, {125, 146},
    {147, 178}, {179, 191}, {192, 207}, {208, 216}, {217, 231}, {232, 269}, {270, 299},
    {300, 313}, {314, 330}, {331, 343}, {344, 354}, {355, 371}, {372, 403}, {404, 409},
    {410, 418}, {419, 420}, {421, 442}, {443, 445}, {446, 447}, {448, 451}, {452, 465},
};

TEST_F(VarsTest, TableMatchesSampleRows)
{
    create();
    // The fill counter must have reached the end of the table, so no row was left out or added
    // twice.
    EXPECT_EQ(VarsManager::m_iCurVar, kNbVars);
    for (const Row& r : kSampleRows) {
        SCOPED_TRACE(r.index);
        const TuningVar& var = VarsManager::m_Vars[r.index];
        EXPECT_EQ(var.group, r.group);
        EXPECT_STREQ(var.name, r.name);
        EXPECT_EQ(var.min, r.min);
        EXPECT_EQ(var.max, r.max);
        EXPECT_EQ(var.def, r.def);
        EXPECT_EQ(var.step, r.step);
    }
}

// Walks the groups in order and checks that together they cover the table without gaps or
// overlaps.
TEST_F(VarsTest, GroupsAreContiguousAndNamesFit)
{
    create();
    const char* names[VAR_GRP_COUNT] = {
        "LIGHTS", "PLAYERS", "STADIUM", "AUDIENCE", "HEIGHTS", "GROUND", "LINES", "BALL", "DEFENSE",
        "PHYSIC", "SHORT_PASS", "TROUGH_PASS", "CROSS_PASS", "LONG_PASS", "SHOOT", "HEAD", "HEAD SHOOT",
        "ANIMS", "ANIMS SPECIAL", "SPEEDS", "BALL CONTROL", "ACCELERATION", "DPAD", "FOG", "CAM", "DEBUG",
        "CPU1V1 DEFEND", "CPU TEAM DEFEND", "CPU1V1 ATTACK", "CPU TEAM ATTACK", "CPU GK", "USER ATTACK",
        "USER DEFEND", "NET EFFECT", "PERF_CHECK"};
    int expectedNext = 0;
    for (int g = 0; g < VAR_GRP_COUNT; ++g) {
        SCOPED_TRACE(g);
        EXPECT_STREQ(gVarsGroupNames[g], names[g]);
        EXPECT_EQ(kGroupRanges[g][0], expectedNext);
        // Group 0 ends at 14, so group 1 must start at 15. The first mismatch points to the group
        // whose size changed.
        expectedNext = kGroupRanges[g][1] + 1;
        EXPECT_EQ(VarsManager::getGroupFirstVar(g), kGroupRanges[g][0]);
        // Both bounds are inclusive, hence the + 1: 0 to 14 is 15 variables.
        EXPECT_EQ(VarsManager::getGroupVarCount(g), kGroupRanges[g][1] - kGroupRanges[g][0] + 1);
        std::set<std::string> inGroup;
        for (int i = kGroupRanges[g][0]; i <= kGroupRanges[g][1]; ++i) {
            const TuningVar& var = VarsManager::m_Vars[i];
            EXPECT_EQ(var.group, g) << "variable " << i;
            ASSERT_NE(var.name, nullptr);
            EXPECT_EQ(var.name, VarsManager::m_sVarStrings[i]);
            size_t len = std::strlen(var.name);
            EXPECT_GT(len, 0u) << "variable " << i;
            EXPECT_LE(len, 64u) << "variable " << i;
            // Names repeat across groups ("DEBUG", "AMBIENT", "ACTIVE"...)
            // but the overlay lists a group by name, so within one they differ.
            EXPECT_TRUE(inGroup.insert(var.name).second) << "duplicate " << var.name;
            EXPECT_STREQ(var.name, gVarDefs[i].name);
        }
    }
    // The last group must end exactly at the end of the table.
    EXPECT_EQ(expectedNext, kNbVars);

    // Spot checks at both ends and in the middle. The position in this list is the stat number
    // used as an index into the abilities.
    EXPECT_STREQ(gStatNames[0], "Attack");
    EXPECT_STREQ(gStatNames[12], "Acceleration");
    EXPECT_STREQ(gStatNames[22], "Handling");
}

TEST_F(VarsTest, CreationOverridesSomeDefaults)
{
    create();
    EXPECT_TRUE(VarsManager::isInited());
    EXPECT_EQ(VarsManager::m_pVarMngr, mgr);
    EXPECT_EQ(v(77), 100);
    EXPECT_EQ(v(49), 1);  // game detail flag, though the default is 0
    EXPECT_EQ(v(0), 0);   // lighting set 0 replaces defaults of 0..24
    // The table default of this variable is 63; the value comes from lighting set 0.
    EXPECT_EQ(v(1), -159);
    EXPECT_EQ(v(17), 85);
    EXPECT_EQ(v(25), 1);  // outside the lighting set: default
    // The default in the table is 60. No hook supplies a frame rate here, so 30 is the value used
    // without a game object.
    EXPECT_EQ(v(359), 30);
    // Animation 0 is loaded into the ANIMS editing variables.
    EXPECT_EQ(v(210), 6);
    EXPECT_EQ(v(211), 50);
    EXPECT_EQ(v(212), 60);
    EXPECT_EQ(v(213), 200);
    EXPECT_EQ(VarsManager::m_iCurGroupID, VAR_GRP_SHOOT);
    // Out-of-range defaults are kept as tuned until something clamps them.
    EXPECT_EQ(v(69), 0);
    EXPECT_EQ(v(463), 2);
    EXPECT_EQ(v(465), 5);
}

TEST_F(VarsTest, CreationReadsGameObjectClamped)
{
    g_varsHooks.gameDetailFlag = [] { return g_detailFlag; };
    g_varsHooks.gameGetFpsModify = [] { return g_fpsModify; };
    // The last two rows leave the ranges on both sides: the detail flag is held to 0..1 and the
    // frame rate to 5..60, so 7 and 100 become 1 and 60, and -3 and 1 become 0 and 5.
    const struct {
        int detail, fps, want49, want359;
    } cases[] = {{1, 30, 1, 30}, {0, 45, 0, 45}, {7, 100, 1, 60}, {-3, 1, 0, 5}};
    for (const auto& c : cases) {
        g_detailFlag = c.detail;
        g_fpsModify = c.fps;
        // The hooks are read during creation, so a new table is needed for each row.
        create();
        EXPECT_EQ(v(49), c.want49);
        EXPECT_EQ(v(359), c.want359);
    }
}

TEST_F(VarsTest, RecreatingResetsEditsAndDeletionKeepsValues)
{
    create();
    edit(77, 150);
    // Stores without the callback, which shows that a plain value survives deletion just like one
    // set by a full edit.
    VarsManager::setVarClamped(400, 12);
    edit(209, 7);
    // Kept for a comparison of addresses; the object behind it is gone after the next line.
    VarsManager* first = mgr;
    delete mgr;
    mgr = nullptr;
    // Values stay readable, the animation tables are gone, the manager
    // pointer still says a table was filled.
    EXPECT_EQ(v(77), 150);
    EXPECT_EQ(v(400), 12);
    EXPECT_EQ(VarsManager::m_pVarMngr, first);
    EXPECT_EQ(VarsManager::m_iCurVar, 0);
    EXPECT_EQ(gAnimSpeedFactors, nullptr);
    player.abilities[6] = 100;
    // With the table in place, stat 6 at 100 would give animation 0 its full 200. Without the
    // tables the result is the neutral 100.
    EXPECT_EQ(VarsManager::getAnimSpeedCoef(0, asPlayer(&player)), 100u);

    create();
    EXPECT_EQ(v(77), 100);
    EXPECT_EQ(v(400), 6);
    // The chosen animation is reset too, so the editing variables show animation 0 again.
    EXPECT_EQ(v(209), 0);
    EXPECT_EQ(v(212), 60);
    ASSERT_NE(gAnimSpeedFactors, nullptr);

    VarsManager::setVarClamped(1, 5);
    // Unlike creation, this restores the bare defaults: 63 instead of the lighting set's -159, and
    // 0 for the detail flag.
    VarsManager::resetAllVars();
    EXPECT_EQ(v(1), 63);  // the table default, not the lighting set
    EXPECT_EQ(v(49), 0);
}

TEST_F(VarsTest, ClampedSetter)
{
    create();
    const struct {
        int index, value, want;
    } cases[] = {
        {379, 500, 200}, {379, -5, 2}, {379, 77, 77},  // "CPU Speed(%)" 2..200
        {418, -11, -10}, {418, 10, 10},                // "PassSafeScoreAdd" -10..10
        {69, 0, 1},      {69, 5, 1},                   // min above max: the minimum wins
    };
    for (const auto& c : cases) {
        VarsManager::setVarClamped(c.index, c.value);
        EXPECT_EQ(v(c.index), c.want) << c.index << " <- " << c.value;
    }
    // One index before the table and one just past it must be ignored. There is no value to
    // compare; the calls simply must not touch memory outside the table.
    VarsManager::setVarClamped(-1, 5);
    VarsManager::setVarClamped(kNbVars, 5);
}

// ---------------------------------------------------------------------------
// Speed coefficients

TEST_F(VarsTest, CoefFromStat)
{
    create();
    CPlayer* p = asPlayer(&player);
    // The slope is 30 over the 35 points from 65 to 100, cut to an integer: 82 gives 100 + 30 x 17
    // / 35 = 114. Below 65 the result stays at 100, but it isn't capped above: 135 gives 160.
    const struct {
        int ability, want;
    } cases[] = {{0, 100}, {50, 100}, {65, 100}, {66, 100}, {82, 114}, {99, 129}, {100, 130}, {135, 160}};
    for (const auto& c : cases) {
        player.abilities[4] = static_cast<unsigned char>(c.ability);
        EXPECT_EQ(VarsManager::getCoefFromStat(4, 65, 100, 130, p), c.want) << c.ability;
    }
    // Without a player the result is 100, the lower coefficient, and no ability is read.
    EXPECT_EQ(VarsManager::getCoefFromStat(4, 65, 100, 130, nullptr), 100);
    player.abilities[4] = 0;
    // A lowest stat value of 100 leaves a range of zero. The upper coefficient is returned even
    // for ability 0, so this case is decided before the ability is compared with the minimum.
    EXPECT_EQ(VarsManager::getCoefFromStat(4, 100, 100, 130, p), 130);  // no division by zero
    // Falling coefficient truncates toward zero.
    player.abilities[4] = 82;
    // 30 x 17 / 35 is 14.57, and the negative step is cut to -14, giving 116. Rounding down would
    // give 115.
    EXPECT_EQ(VarsManager::getCoefFromStat(4, 65, 130, 100, p), 116);

    player.abilities[22] = 77;
    EXPECT_EQ(VarsManager::getStatValue(p, 22), 77);
    // Numbers past the last stat or below zero give the neutral 100 without reaching the hook, and
    // so does a missing hook.
    EXPECT_EQ(VarsManager::getStatValue(p, 23), 100);
    EXPECT_EQ(VarsManager::getStatValue(p, -1), 100);
    g_varsHooks.playerAbility = nullptr;
    EXPECT_EQ(VarsManager::getStatValue(p, 22), 100);
}

TEST_F(VarsTest, AnimationTablesAndSpeedCoef)
{
    create();
    CPlayer* p = asPlayer(&player);
    // Specific rows and untouched defaults.
    EXPECT_EQ(gAnimSpeedFactors[0].min, 60);
    EXPECT_EQ(gAnimSpeedFactors[0].max, 200);
    EXPECT_EQ(gAnimLinkedStat[0], 6);
    // These four neighbouring animations share one row.
    for (int a = 92; a <= 95; ++a) {
        EXPECT_EQ(gAnimLinkedStat[a], 5);
        EXPECT_EQ(gAnimStatMinValue[a], 65);
        EXPECT_EQ(gAnimSpeedFactors[a].min, 145);
        EXPECT_EQ(gAnimSpeedFactors[a].max, 155);
    }
    EXPECT_EQ(gAnimSpeedFactors[128].max, 200);
    EXPECT_EQ(gAnimStatMinValue[127], 70);
    // Animations without a row of their own run at 100 whatever the stat, since their lowest and
    // highest speeds are equal. The last valid index is among them.
    for (int a : {4, 96, 129, gNbPlayerAnims - 1}) {
        EXPECT_EQ(gAnimSpeedFactors[a].min, 100);
        EXPECT_EQ(gAnimSpeedFactors[a].max, 100);
        EXPECT_EQ(gAnimLinkedStat[a], 0);
        EXPECT_EQ(gAnimStatMinValue[a], 50);
    }

    EXPECT_EQ(VarsManager::getAnimSpeedCoef(0, nullptr), 100u);
    player.abilities[6] = 75;  // stamina: 60 + 140 * 25 / 50
    EXPECT_EQ(VarsManager::getAnimSpeedCoef(0, p), 130u);
    // The count itself is one past the last animation and gives the neutral speed.
    EXPECT_EQ(VarsManager::getAnimSpeedCoef(gNbPlayerAnims, p), 100u);

    // Attack and technique at 100 make their rows return the highest speed, while pass at 65 lies
    // low enough to tell neighbouring rows apart.
    player.abilities[0] = 100;  // attack
    player.abilities[3] = 100;  // technique
    player.abilities[9] = 65;   // pass
    // Some animations take their speeds from variables in one state or behaviour and from their
    // row elsewhere. Animation 63 outside the long pass gives 110 + 70 x 5 / 40, cut to 118.
    // Animation 53 gives its lowest speed of 130, because 65 lies below its minimum of 70.
    const struct {
        int state, behaviour;
        unsigned anim, want;
    } cases[] = {
        {12, 0, 63, 110},  // long pass: ability 9 from 65, LPASS_SPEC_SHOOT_SPD_MIN
        {0, 0, 63, 118},   // outside it: its row (9, 60, 110, 180)
        {12, 0, 53, 130},  // long pass, other animation: its row (9, 70, 130, 135)
        {13, 0, 50, 140},  // shoot: SHOOT_KICK_SPD_MAX
        {13, 0, 51, 160},  // SHOOT_KICK90_SPD_MAX
        {13, 0, 67, 160},  // SHOOT_K90_STRONG_SPD_MAX
        {13, 0, 52, 150},  // shoot, other animation: its row
        {0, 39, 25, 160},  // fast turn behaviour: TURN_45_FAST_SPD_MAX
        {0, 225, 26, 160},
        {0, 5, 25, 130},   // other behaviour: row 25 (3, 65, 100, 130)
        {13, 39, 25, 130}, // the turn rule is not applied in the shoot state
        {0, 0, 50, 140},   // outside the shoot state animation 50 uses its row
    };
    for (const auto& c : cases) {
        player.state = c.state;
        player.behaviour = c.behaviour;
        EXPECT_EQ(VarsManager::getAnimSpeedCoef(c.anim, p), c.want)
            << "state " << c.state << " behaviour " << c.behaviour << " anim " << c.anim;
    }
    player.state = 13;
    // At the lowest stat value the result is the lower speed, so the variable changed below can be
    // read off directly.
    player.abilities[0] = 65;
    EXPECT_EQ(VarsManager::getAnimSpeedCoef(50, p), 125u);  // SHOOT_KICK_SPD_MIN
    VarsManager::setVarClamped(VAR_SHOOT_KICK_SPD_MIN, 111);
    EXPECT_EQ(VarsManager::getAnimSpeedCoef(50, p), 111u);  // read live
    // Outside the shoot state the row is used, and it still holds 125: the edited variable doesn't
    // write into it.
    player.state = 0;
    EXPECT_EQ(VarsManager::getAnimSpeedCoef(50, p), 125u);  // row 50 (0, 65, 125, 140)
}

TEST_F(VarsTest, EditingAnimationIdKeepsOldAnimationsValues)
{
    create();
    // Changing the number writes the shown values back to the old animation and then loads the new
    // one's.
    edit(209, 5);  // animation 0's values go back unchanged, 5's are shown
    EXPECT_EQ(v(210), 13);
    EXPECT_EQ(v(211), 65);
    EXPECT_EQ(v(212), 120);
    EXPECT_EQ(v(213), 130);

    edit(210, 2);
    edit(211, 70);
    // The maximum was 130, so the edit raises it to 150 to keep the speeds in order. Both reach
    // the table at once, before another animation is chosen.
    edit(212, 150);  // above the maximum speed: the maximum follows
    EXPECT_EQ(v(213), 150);
    EXPECT_EQ(gAnimSpeedFactors[5].min, 150);
    EXPECT_EQ(gAnimSpeedFactors[5].max, 150);

    // Leaving animation 5 must keep its edits in the table, the linked stat and lowest stat value
    // included.
    edit(209, 6);
    EXPECT_EQ(gAnimLinkedStat[5], 2);
    EXPECT_EQ(gAnimStatMinValue[5], 70);
    EXPECT_EQ(gAnimSpeedFactors[5].min, 150);
    EXPECT_EQ(gAnimSpeedFactors[5].max, 150);
    // Animation 6 has the same values that 5 had before its edits, so these checks show that
    // nothing leaked from 5 into 6.
    EXPECT_EQ(v(210), 13);
    EXPECT_EQ(v(211), 65);
    EXPECT_EQ(v(212), 120);
    EXPECT_EQ(v(213), 130);

    // Going back shows the edited values again, not the ones the table started with.
    edit(209, 5);
    EXPECT_EQ(v(210), 2);
    EXPECT_EQ(v(212), 150);
    // Animation 0 was never edited.
    EXPECT_EQ(gAnimSpeedFactors[0].min, 60);
    EXPECT_EQ(gAnimSpeedFactors[0].max, 200);
    EXPECT_EQ(gAnimLinkedStat[0], 6);
}

TEST_F(VarsTest, EditHooks)
{
    create();
    // The hooks are installed after creation, so the counts below come from the edits alone. The
    // name is copied into a string, since the pointer need not stay valid after the call.
    g_varsHooks.replaceGroundTexture = [](const char* n) { g_textures.push_back(n); };
    g_varsHooks.setupStadiumTiling = [] { ++g_tilingCalls; };
    g_varsHooks.gameSetFpsModify = [](int f) { g_fpsSet = f; };

    edit(62, 7);
    // Fatal on failure, because the next line reads the first entry.
    ASSERT_EQ(g_textures.size(), 1u);
    EXPECT_EQ(g_textures[0], "pvr\\BGTile_7.pvr");
    edit(63, 1200);
    EXPECT_EQ(g_tilingCalls, 1);
    edit(359, 25);
    EXPECT_EQ(g_fpsSet, 25);

    EXPECT_FALSE(g_bIsDisableAnimationBlend);
    // The flag has the opposite sense of the variable: 0 turns blending off and sets the flag.
    edit(214, 0);
    EXPECT_TRUE(g_bIsDisableAnimationBlend);
    edit(214, 1);
    EXPECT_FALSE(g_bIsDisableAnimationBlend);

    edit(208, 1);
    EXPECT_TRUE(VarsManager::m_bCPUAnimHistory);
    edit(208, 0);
    EXPECT_FALSE(VarsManager::m_bCPUAnimHistory);

    // Other variables touch nothing; no hooks set is harmless.
    edit(61, 2);
    // With empty hooks the same edits must run through without a call, so the three records below
    // keep their earlier contents.
    g_varsHooks = VarsHooks{};
    edit(62, 3);
    edit(63, 5);
    edit(359, 40);
    EXPECT_EQ(g_textures.size(), 1u);
    EXPECT_EQ(g_tilingCalls, 1);
    EXPECT_EQ(g_fpsSet, 25);
}

// ---------------------------------------------------------------------------
// Lighting sets

TEST_F(VarsTest, ReplayCameraAndBackRestoresEditedLighting)
{
    create();
    // Changes the variables only. The lighting set itself takes the values over when they are
    // stored below.
    edit(1, 10);
    edit(17, 200);

    // Play camera (mode 1, play mode 0) to the replay camera (mode 11).
    gSynchroniseSettingsTo(0, 1);
    gSynchroniseSettingsFrom(0, 11);
    EXPECT_EQ(v(0), 1);
    EXPECT_EQ(v(1), 65);
    EXPECT_EQ(v(17), 88);
    EXPECT_EQ(v(19), 300);
    edit(1, 70);

    // Stores the 70 into the replay set and brings back the play set with its edited 10 and 200.
    gSynchroniseSettingsTo(0, 11);
    gSynchroniseSettingsFrom(0, 1);
    EXPECT_EQ(v(0), 0);
    EXPECT_EQ(v(1), 10);
    EXPECT_EQ(v(17), 200);
    EXPECT_EQ(v(19), 256);

    // The replay set kept its own edit.
    gSynchroniseSettingsTo(0, 1);
    // Camera mode 4 is neither the play camera nor mode 11, yet it loads the same replay set.
    gSynchroniseSettingsFrom(0, 4);
    EXPECT_EQ(v(1), 70);

    // The edited play set survives a new table.
    create();
    EXPECT_EQ(v(1), 10);
}

TEST_F(VarsTest, SettingsSetSelection)
{
    EXPECT_FALSE(camModeUsesReplaySettings(1));
    EXPECT_TRUE(camModeUsesReplaySettings(0));
    EXPECT_TRUE(camModeUsesReplaySettings(11));

    create();
    // Writes past the variable's maximum of 180 directly into the set, so the limit can only be
    // applied on loading.
    gSettingsSets[1][1] = 999;  // loaded values are clamped
    gSettingsSets[2][1] = -33;
    // In the play camera, play mode 4 picks set 1, play mode 5 picks set 2 and play mode 9 picks
    // set 0.
    gSynchroniseSettingsFrom(4, 1);
    EXPECT_EQ(v(1), 180);
    gSynchroniseSettingsFrom(5, 1);
    EXPECT_EQ(v(1), -33);
    gSynchroniseSettingsFrom(9, 1);
    EXPECT_EQ(v(1), -159);

    // Play modes beyond 9 (and negative ones) select no set in the play camera.
    edit(1, 12);
    gSynchroniseSettingsFrom(10, 1);
    gSynchroniseSettingsFrom(-1, 1);
    EXPECT_EQ(v(1), 12);
    // Storing must find no set either: neither set 0 nor the replay set, number 3, may take the
    // 12.
    gSynchroniseSettingsTo(10, 1);
    EXPECT_EQ(gSettingsSets[0][1], -159);
    EXPECT_EQ(gSettingsSets[3][1], 65);
    // ...but any play mode uses the replay set outside it.
    gSynchroniseSettingsFrom(10, 2);
    EXPECT_EQ(v(1), 65);
}

TEST_F(VarsTest, EditorStateResets)
{
    create();
    // The test keeps no pointer of its own, so the text belongs to the history from here on, and
    // the reset has to release it and clear the slot.
    VarsManager::m_animHistory[3] = new char[8];
    std::strcpy(VarsManager::m_animHistory[3], "abc");
    VarsManager::m_animHistoryCur = 3;
    VarsManager::m_bVarSettingIsActivated = true;
    VarsManager::m_bVisible = true;
    VarsManager::m_bContinuous = true;
    VarsManager::reset();
    EXPECT_EQ(VarsManager::m_animHistory[3], nullptr);
    EXPECT_EQ(VarsManager::m_animHistoryCur, 0);
    EXPECT_FALSE(VarsManager::m_bVarSettingIsActivated);
    EXPECT_FALSE(VarsManager::m_bVisible);
    EXPECT_FALSE(VarsManager::m_bContinuous);

    VarsManager::setGamePtr(reinterpret_cast<CGame*>(&player));
    EXPECT_NE(VarsManager::m_pGame, nullptr);
    VarsManager::m_animHistory[0] = new char[4];
    std::strcpy(VarsManager::m_animHistory[0], "x");
    VarsManager::m_iCurSelection = 4;
    // Deleting the manager has to clear the static editor state as well, because statics would
    // otherwise carry the game pointer, the history and the selection into the next table.
    delete mgr;
    mgr = nullptr;
    EXPECT_EQ(VarsManager::m_pGame, nullptr);
    EXPECT_EQ(VarsManager::m_animHistory[0], nullptr);
    EXPECT_EQ(VarsManager::m_iCurSelection, 0);
}

}  // namespace
