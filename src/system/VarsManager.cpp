// Tuning-variable manager: builds the table from its defaults, keeps the
// lighting sets in step with the match camera, computes the animation speed
// coefficients and reacts to edits made in the developer overlay.
#include "src/system/VarsManager.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------
// Static data

TuningVar VarsManager::m_Vars[kNbVars];
// Slot i backs m_Vars[i].name, so the names stay valid whatever happens to the string passed to
// addVar.
char VarsManager::m_sVarStrings[kNbVars][kVarNameSize];
// Next free row of m_Vars. It equals kNbVars once the table is full, and addVar then refuses
// further rows.
int VarsManager::m_iCurVar = 0;
VarsManager* VarsManager::m_pVarMngr = nullptr;
CGame* VarsManager::m_pGame = nullptr;

int VarsManager::m_iCurGroupID = 0;
int VarsManager::m_iCurScroll = 0;
int VarsManager::m_iCurSelection = 0;
bool VarsManager::m_bVarSettingIsActivated = false;
bool VarsManager::m_bQuittingThisFrame = false;
bool VarsManager::m_bVisible = false;
bool VarsManager::m_bContinuous = false;
// The null start matters: the first constructor calls clearAnimHistory, which runs delete[] on
// each slot.
char* VarsManager::m_animHistory[kAnimHistorySize] = {};
int VarsManager::m_animHistoryCur = 0;
CPlayer* VarsManager::m_CPUPlayerNearestToUser = nullptr;
bool VarsManager::m_bCPUAnimHistory = false;

AnimSpeedFactor* gAnimSpeedFactors = nullptr;
unsigned char* gAnimLinkedStat = nullptr;
unsigned char* gAnimStatMinValue = nullptr;

bool g_bIsDisableAnimationBlend = false;

VarsHooks g_varsHooks = {};

// Set once the first table has been built; never cleared, so the lighting
// sets keep following the camera between matches.
static bool gInited = false;

namespace {

// Player states and behaviours that change an animation's speed rule.
const int kStateLongPass = 12;
const int kStateShoot = 13;

// Animations whose speed follows the player's ability rather than 100 %:
// {animation, ability, ability minimum, minimum coefficient, maximum coefficient}.
struct AnimScaleRow {
    int anim;
    int ability;
    int abilityMin;
    int coefMin;
    int coefMax;
};

// Row {61, 11, 65, 75, 180} plays animation 61 at 75 % while ability 11 is 65 or less and at 180 %
// when it is 100. Equal coefficients, as for animation 1, give a fixed 145 %. Animations without a
// row keep the 100/100 from initAnimSpeeds.
const AnimScaleRow kSpecificAnimScales[] = {
    {0, 6, 50, 60, 200}, {1, 2, 60, 145, 145}, {2, 2, 65, 130, 145}, {3, 2, 65, 100, 110},
    {5, 13, 65, 120, 130}, {6, 13, 65, 120, 130}, {7, 18, 60, 160, 180}, {10, 2, 65, 120, 140},
    {13, 4, 50, 100, 150}, {14, 4, 50, 140, 170}, {15, 4, 50, 145, 160}, {16, 4, 50, 100, 150},
    {18, 3, 70, 140, 160}, {19, 3, 65, 133, 166}, {20, 3, 65, 100, 110}, {21, 3, 50, 100, 133},
    {23, 3, 50, 110, 110}, {24, 3, 50, 125, 140}, {25, 3, 65, 100, 130}, {26, 3, 65, 100, 130},
    {28, 3, 65, 110, 125}, {29, 3, 65, 110, 125}, {30, 3, 65, 115, 130}, {31, 3, 65, 115, 130},
    {32, 3, 65, 140, 160}, {33, 3, 50, 100, 125}, {34, 3, 50, 100, 125}, {35, 3, 50, 50, 160},
    {36, 3, 65, 125, 175}, {37, 3, 65, 100, 133}, {38, 3, 65, 100, 150}, {39, 3, 65, 110, 135},
    {40, 3, 65, 133, 166}, {41, 3, 70, 130, 155}, {42, 3, 70, 120, 150}, {43, 3, 65, 120, 150},
    {50, 0, 65, 125, 140}, {51, 3, 65, 150, 150}, {52, 3, 65, 125, 150}, {53, 9, 70, 130, 135},
    {55, 3, 65, 110, 120}, {56, 10, 65, 100, 133}, {57, 10, 65, 100, 133}, {58, 10, 65, 120, 140},
    {59, 10, 65, 100, 133}, {61, 11, 65, 75, 180}, {62, 11, 65, 75, 180}, {63, 9, 60, 110, 180},
    {64, 9, 60, 130, 180}, {66, 9, 65, 100, 120}, {67, 9, 65, 115, 130}, {68, 0, 65, 170, 200},
    {69, 3, 65, 100, 140}, {72, 0, 65, 180, 210}, {73, 0, 65, 135, 170}, {74, 0, 65, 100, 166},
    {77, 6, 50, 133, 145}, {78, 13, 65, 100, 133}, {80, 13, 65, 133, 145}, {82, 11, 65, 90, 140},
    {83, 11, 65, 100, 150}, {84, 11, 65, 100, 140}, {86, 19, 65, 120, 140}, {87, 5, 50, 150, 170},
    {88, 5, 50, 130, 170}, {90, 5, 50, 130, 130}, {92, 5, 65, 145, 155}, {93, 5, 65, 145, 155},
    {94, 5, 65, 145, 155}, {95, 5, 65, 145, 155}, {97, 5, 50, 120, 130}, {99, 4, 65, 200, 220},
    {100, 5, 65, 145, 155}, {101, 4, 65, 140, 150}, {102, 4, 65, 140, 150}, {106, 6, 50, 60, 100},
    {117, 2, 65, 100, 135}, {124, 3, 65, 108, 130}, {125, 3, 65, 120, 140}, {127, 3, 70, 100, 145},
    {128, 3, 65, 100, 200},
};

// Lighting set used by a camera state, or -1 when none applies.
int settingsSetFor(int playMode, int camMode)
{
    // Tested before playMode, so a replay camera gets set 3 even when its play mode is out of
    // range.
    if (camModeUsesReplaySettings(camMode))
        return 3;
    if (playMode < 0 || playMode >= kNbCamPlayModes)
        return -1;
    // The map can be written at run time, so its entry is range-checked as well before it indexes
    // gSettingsSets.
    int set = gPlayCamToSettingsSet[playMode];
    if (set < 0 || set >= kNbSettingsSets)
        return -1;
    return set;
}

bool animIndexValid(unsigned anim)
{
    // The index is unsigned, so a negative int converted by a caller becomes huge and fails this
    // one test. The null checks cover the time after freeAnimTables.
    return anim < static_cast<unsigned>(gNbPlayerAnims) && gAnimSpeedFactors != nullptr &&
           gAnimLinkedStat != nullptr && gAnimStatMinValue != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

VarsManager::VarsManager()
{
    m_iCurVar = 0;
    clearAnimHistory();
    m_pVarMngr = this;
    createAllVars();
    m_pGame = nullptr;
}

// The values stay readable with their last contents; m_pVarMngr stays set.
VarsManager::~VarsManager()
{
    clearAnimHistory();
    m_iCurGroupID = 0;
    m_iCurScroll = 0;
    m_iCurSelection = 0;
    m_bVarSettingIsActivated = false;
    m_bQuittingThisFrame = false;
    m_bVisible = false;
    m_bContinuous = false;
    m_CPUPlayerNearestToUser = nullptr;
    m_bCPUAnimHistory = false;
    m_pGame = nullptr;
    m_iCurVar = 0;
    freeAnimTables();
    freeButtons();
}

void VarsManager::createAllVars()
{
    // addVar appends at this counter, so starting from 0 puts gVarDefs[i] in m_Vars[i]. The VAR_
    // index constants rely on that match.
    m_iCurVar = 0;
    for (int i = 0; i < kNbVars; ++i) {
        const TuningVarDef& d = gVarDefs[i];
        addVar(d.group, d.min, d.max, d.def, d.name, d.step);
        // These two variables start from the game's state instead of their default. This has to
        // follow addVar, because clampToVar reads the limits of the row just added.
        if (i == VAR_MULTIPLE_COLORS) {
            int flag = g_varsHooks.gameDetailFlag ? g_varsHooks.gameDetailFlag() : 1;
            m_Vars[i].value = clampToVar(i, flag);
        } else if (i == VAR_MODIFY_FPS) {
            int fps = g_varsHooks.gameGetFpsModify ? g_varsHooks.gameGetFpsModify() : 30;
            m_Vars[i].value = clampToVar(i, fps);
        }
    }

    // Must come before the next call, which returns at once while the flag is false.
    gInited = true;
    // Camera mode 1 avoids the replay set, so variables 0 to 24 take the set mapped to play mode 0
    // in place of their defaults.
    gSynchroniseSettingsFrom(0, 1);

    // The order counts: setupAnimScale rejects a row until all three tables exist, and either of
    // the first two calls made later would wipe what the specific scales stored.
    initAnimSpeeds();
    initAnimLinkedStat();
    initSpecificAnimScales();

    m_iCurGroupID = VAR_GRP_SHOOT;
    init();
}

void VarsManager::addVar(VAR_GRP group, int min, int max, int def, const char* name, int step)
{
    int i = m_iCurVar;
    if (i < 0 || i >= kNbVars) {
        printf("VarsManager: table full, variable \"%s\" dropped\n", name ? name : "");
        return;
    }
    // strncpy writes no terminator when the source has 64 characters or more, so the last byte is
    // set by hand. Longer names are cut to 64 characters.
    std::strncpy(m_sVarStrings[i], name ? name : "", kVarNameSize - 1);
    m_sVarStrings[i][kVarNameSize - 1] = '\0';

    TuningVar& v = m_Vars[i];
    v.min = min;
    v.max = max;
    v.def = def;
    v.value = def;
    v.name = m_sVarStrings[i];
    v.step = step;
    v.group = group;
    m_iCurVar = i + 1;
}

// Touches the current values alone. The lighting sets and animation tables keep their contents,
// and varChangeCallback is not run.
void VarsManager::resetAllVars()
{
    for (int i = 0; i < kNbVars; ++i)
        m_Vars[i].value = m_Vars[i].def;
}

bool VarsManager::isInited()
{
    return gInited;
}

void VarsManager::init()
{
    // Fills the ANIMS editing variables from animation 0, so they start from its table entries,
    // within each variable's own limits.
    synchroniseAnimFrom(0);
}

// ---------------------------------------------------------------------------
// Values

int VarsManager::clampToVar(int index, int value)
{
    // The index is not checked here; callers must pass a valid one. The minimum is applied last,
    // so it wins if the limits ever cross.
    const TuningVar& v = m_Vars[index];
    if (value > v.max)
        value = v.max;
    if (value < v.min)
        value = v.min;
    return value;
}

// Stores the value without calling varChangeCallback, so code that needs the side effects of an
// edit has to trigger them itself.
void VarsManager::setVarClamped(int index, int value)
{
    if (index < 0 || index >= kNbVars) {
        printf("VarsManager: no variable %d\n", index);
        return;
    }
    m_Vars[index].value = clampToVar(index, value);
}

// Searches the compiled-in rows, so it works before the table is built. A group without rows gives
// 0, which is also a real index; getGroupVarCount tells the two cases apart.
int VarsManager::getGroupFirstVar(int group)
{
    for (int i = 0; i < kNbVars; ++i)
        if (gVarDefs[i].group == group)
            return i;
    return 0;
}

int VarsManager::getGroupVarCount(int group)
{
    int n = 0;
    for (int i = 0; i < kNbVars; ++i)
        if (gVarDefs[i].group == group)
            ++n;
    return n;
}

// ---------------------------------------------------------------------------
// Lighting sets

bool camModeUsesReplaySettings(int camMode)
{
    // Mode 1 takes its lighting set from the play mode; the other modes share set 3.
    return camMode != 1;
}

void gSynchroniseSettingsTo(int playMode, int camMode)
{
    // Before the first build m_Vars is all zeros, and copying it would overwrite the stored
    // lighting set.
    if (!gInited)
        return;
    int set = settingsSetFor(playMode, camMode);
    if (set < 0)
        return;
    // Saves edits under the camera state passed in, so the old state must be given before the
    // switch. With the new one, the old camera's values would land in the wrong set.
    for (int i = 0; i < kNbSettingsVars; ++i)
        gSettingsSets[set][i] = VarsManager::m_Vars[i].value;
}

void gSynchroniseSettingsFrom(int playMode, int camMode)
{
    if (!gInited)
        return;
    int set = settingsSetFor(playMode, camMode);
    if (set < 0)
        return;
    // A stored value outside its variable's limits is clamped on the way in; the set itself is
    // left unchanged.
    for (int i = 0; i < kNbSettingsVars; ++i)
        VarsManager::setVarClamped(i, gSettingsSets[set][i]);
}

// ---------------------------------------------------------------------------
// Animation speed tables

void VarsManager::freeAnimTables()
{
    // Deleting null does nothing, so repeated calls are harmless. Clearing the pointers makes
    // animIndexValid fail, and getAnimSpeedCoef then falls back to 100 %.
    delete[] gAnimSpeedFactors;
    gAnimSpeedFactors = nullptr;
    delete[] gAnimLinkedStat;
    gAnimLinkedStat = nullptr;
    delete[] gAnimStatMinValue;
    gAnimStatMinValue = nullptr;
}

void VarsManager::initAnimSpeeds()
{
    // Frees the table of an earlier build, since createAllVars runs for every manager constructed.
    delete[] gAnimSpeedFactors;
    gAnimSpeedFactors = new AnimSpeedFactor[gNbPlayerAnims];
    for (int i = 0; i < gNbPlayerAnims; ++i) {
        gAnimSpeedFactors[i].min = 100;
        gAnimSpeedFactors[i].max = 100;
    }
}

void VarsManager::initAnimLinkedStat()
{
    delete[] gAnimLinkedStat;
    delete[] gAnimStatMinValue;
    gAnimLinkedStat = new unsigned char[gNbPlayerAnims];
    gAnimStatMinValue = new unsigned char[gNbPlayerAnims];
    // Each entry is one byte, so the animation count is also the size in bytes. Ability 0 with
    // minimum 50 has no effect on an animation still at 100/100.
    std::memset(gAnimLinkedStat, 0, gNbPlayerAnims);
    std::memset(gAnimStatMinValue, 50, gNbPlayerAnims);
}

void VarsManager::initSpecificAnimScales()
{
    for (const AnimScaleRow& r : kSpecificAnimScales)
        setupAnimScale(static_cast<unsigned>(r.anim), r.ability, r.abilityMin, r.coefMin, r.coefMax);
}

void VarsManager::setupAnimScale(unsigned anim, int ability, int abilityMin, int coefMin, int coefMax)
{
    // Also taken when any of the three tables is not allocated, whatever the animation number.
    if (!animIndexValid(anim)) {
        printf("VarsManager: assertion failed: animID<gNbPlayerAnims (%u)\n", anim);
        return;
    }
    gAnimSpeedFactors[anim].min = coefMin;
    gAnimSpeedFactors[anim].max = coefMax;
    gAnimLinkedStat[anim] = static_cast<unsigned char>(ability);
    gAnimStatMinValue[anim] = static_cast<unsigned char>(abilityMin);
}

// Stores the ANIMS editing variables into the tables of one animation.
void VarsManager::synchroniseAnimTo(unsigned anim)
{
    // Keeps the pair in order before it is stored: with minimum 120 and maximum 100, the maximum
    // is raised to 120, or to its own limit if that is lower. This happens even when the animation
    // turns out to be unknown.
    if (m_Vars[VAR_ANIM_MAX_SPD].value < m_Vars[VAR_ANIM_MIN_SPD].value)
        setVarClamped(VAR_ANIM_MAX_SPD, m_Vars[VAR_ANIM_MIN_SPD].value);
    if (!animIndexValid(anim))
        return;
    gAnimSpeedFactors[anim].min = m_Vars[VAR_ANIM_MIN_SPD].value;
    gAnimSpeedFactors[anim].max = m_Vars[VAR_ANIM_MAX_SPD].value;
    gAnimLinkedStat[anim] = static_cast<unsigned char>(m_Vars[VAR_ANIM_STAT_ID].value);
    gAnimStatMinValue[anim] = static_cast<unsigned char>(m_Vars[VAR_ANIM_STAT_MIN].value);
}

// Loads one animation's table entries into the ANIMS editing variables.
void VarsManager::synchroniseAnimFrom(unsigned anim)
{
    // For an unknown animation the editing variables keep what they held.
    if (!animIndexValid(anim))
        return;
    // Values are clamped to the editing variables' limits, so a table entry outside them changes
    // if synchroniseAnimTo later writes it back.
    setVarClamped(VAR_ANIM_MIN_SPD, gAnimSpeedFactors[anim].min);
    setVarClamped(VAR_ANIM_MAX_SPD, gAnimSpeedFactors[anim].max);
    setVarClamped(VAR_ANIM_STAT_ID, gAnimLinkedStat[anim]);
    setVarClamped(VAR_ANIM_STAT_MIN, gAnimStatMinValue[anim]);
}

int VarsManager::getStatValue(CPlayer* player, int ability)
{
    // The fallback of 100 counts as full ability, for which getCoefFromStat gives coefMax.
    if (ability < 0 || ability >= kNbStats || player == nullptr || g_varsHooks.playerAbility == nullptr)
        return 100;
    return g_varsHooks.playerAbility(player, ability);
}

// Rises linearly from coefMin at abilityMin to coefMax at ability 100.
int VarsManager::getCoefFromStat(int ability, int abilityMin, int coefMin, int coefMax, CPlayer* player)
{
    // Without a player the result is plain 100 %, whatever coefficients were passed.
    if (player == nullptr)
        return 100;
    // Also keeps the division below from dividing by zero.
    if (abilityMin == 100)
        return coefMax;
    int v = getStatValue(player, ability);
    int excess = v >= abilityMin ? v - abilityMin : 0;
    // Multiplying before dividing keeps the integer fraction. For animation 61 with ability 80: 75
    // + 105 * 15 / 35 = 120, whereas 15 / 35 taken first would be 0. An ability at or below the
    // minimum has excess 0 and gives coefMin.
    return coefMin + (coefMax - coefMin) * excess / (100 - abilityMin);
}

// Works out the coefficient from the tables first, then lets the player's state or behaviour
// replace it with one based on tuning variables. Those replacements don't read the tables, so they
// still apply after the tables are freed.
unsigned VarsManager::getAnimSpeedCoef(unsigned anim, CPlayer* player)
{
    // Without a table entry (unknown animation, tables freed) the animation
    // plays at the 100 % every entry starts with.
    int base = 100;
    if (animIndexValid(anim))
        base = getCoefFromStat(gAnimLinkedStat[anim], gAnimStatMinValue[anim], gAnimSpeedFactors[anim].min,
                               gAnimSpeedFactors[anim].max, player);
    // The base is 100 here, and returning now keeps a null player away from the hooks below.
    if (player == nullptr)
        return static_cast<unsigned>(base);

    const TuningVar* v = m_Vars;
    int state = g_varsHooks.playerState ? g_varsHooks.playerState(player) : -1;
    // Both paths return, so the turn rule for animations 25 and 26 is not reached during a long
    // pass.
    if (state == kStateLongPass) {
        if (anim == 63)
            return static_cast<unsigned>(getCoefFromStat(9, 65, v[VAR_LPASS_SPEC_SHOOT_SPD_MIN].value,
                                                         v[VAR_LPASS_SPEC_SHOOT_SPD_MAX].value, player));
        return static_cast<unsigned>(base);
    }
    if (state == kStateShoot) {
        int lo, hi;
        // lo and hi are variable indexes, not speeds. The three kicks share ability 0 with minimum
        // 65, replacing the ability in their own rows; animation 51, for example, normally follows
        // ability 3.
        switch (anim) {
        case 50: lo = VAR_SHOOT_KICK_SPD_MIN; hi = VAR_SHOOT_KICK_SPD_MAX; break;
        case 51: lo = VAR_SHOOT_KICK90_SPD_MIN; hi = VAR_SHOOT_KICK90_SPD_MAX; break;
        case 67: lo = VAR_SHOOT_K90_STRONG_SPD_MIN; hi = VAR_SHOOT_K90_STRONG_SPD_MAX; break;
        default: return static_cast<unsigned>(base);
        }
        return static_cast<unsigned>(getCoefFromStat(0, 65, v[lo].value, v[hi].value, player));
    }
    // These turns already follow ability 3 from 65 in their rows, so the listed behaviours change
    // just the two coefficients. A missing hook gives -1, which matches none of them.
    if (anim == 25 || anim == 26) {
        int behaviour = g_varsHooks.playerBehaviour ? g_varsHooks.playerBehaviour(player) : -1;
        if (behaviour == 3 || behaviour == 39 || behaviour == 40 || behaviour == 224 || behaviour == 225)
            return static_cast<unsigned>(getCoefFromStat(3, 65, v[VAR_TURN_45_FAST_SPD_MIN].value,
                                                         v[VAR_TURN_45_FAST_SPD_MAX].value, player));
    }
    return static_cast<unsigned>(base);
}

// ---------------------------------------------------------------------------
// Edits

void VarsManager::varChangeCallback(int index, int oldValue)
{
    if (index < 0 || index >= kNbVars)
        return;
    int value = m_Vars[index].value;
    switch (index) {
    case VAR_GROUND_TEX_ID:
        if (g_varsHooks.replaceGroundTexture) {
            char name[64];
            // The buffer lives for this call alone, so a hook that needs the name later must copy
            // it.
            snprintf(name, sizeof(name), "pvr\\BGTile_%d.pvr", value);
            g_varsHooks.replaceGroundTexture(name);
        }
        break;
    case VAR_GROUND_TILING_RATIO:
        if (g_varsHooks.setupStadiumTiling)
            g_varsHooks.setupStadiumTiling();
        break;
    case VAR_ANIM_CPU_DEBUG:
        m_bCPUAnimHistory = value != 0;
        break;
    case VAR_ANIM_ID:
        // The order matters: the editing variables still describe the old animation and must be
        // saved under its number before the next call overwrites them.
        synchroniseAnimTo(static_cast<unsigned>(oldValue));
        synchroniseAnimFrom(static_cast<unsigned>(value));
        break;
    case VAR_ANIM_MIN_SPD:
    case VAR_ANIM_MAX_SPD:
        // Writes both limits, not just the edited one, because synchroniseAnimTo may have raised
        // the maximum to the minimum.
        synchroniseAnimTo(static_cast<unsigned>(m_Vars[VAR_ANIM_ID].value));
        break;
    case VAR_ANIM_BLENDING:
        // The flag is the inverse of the variable: 0 switches blending off, any other value leaves
        // it on.
        g_bIsDisableAnimationBlend = value == 0;
        break;
    case VAR_MODIFY_FPS:
        if (g_varsHooks.gameSetFpsModify)
            g_varsHooks.gameSetFpsModify(value);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Editor state

void VarsManager::setGamePtr(CGame* game)
{
    setupButtons(game);
    m_pGame = game;
}

// Closes the editor but keeps the selected group, scroll position and selection, as well as the
// variables' values.
void VarsManager::reset()
{
    clearAnimHistory();
    m_bVarSettingIsActivated = false;
    m_bContinuous = false;
    m_bVisible = false;
}

void VarsManager::clearAnimHistory()
{
    for (int i = 0; i < kAnimHistorySize; ++i) {
        // The slots own their strings. Setting each to null afterwards lets reset, the constructor
        // and the destructor all call this without freeing a string twice.
        delete[] m_animHistory[i];
        m_animHistory[i] = nullptr;
    }
    m_animHistoryCur = 0;
}
