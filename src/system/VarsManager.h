// Tuning variables of the match: one fixed table of 466 integer variables
// (lighting, stadium and camera offsets, ball physics, passes, shots,
// animation speeds, pad behaviour, computer-player difficulty, goal nets,
// scene switches) read by index everywhere in the match code, plus the
// per-camera lighting sets and the per-animation speed tables.
//
// The table is rebuilt from its defaults every time a VarsManager is
// constructed (start of a match, developer test state). Readers take
// VarsManager::m_Vars[index].value directly: one memory access, no lookup.
#pragma once

class CGame;
class CPlayer;
class CTouchpad;

// Groups of variables; every group is a contiguous run of indexes.
enum VAR_GRP {
    VAR_GRP_LIGHTS = 0,
    VAR_GRP_PLAYERS,
    VAR_GRP_STADIUM,
    VAR_GRP_AUDIENCE,
    VAR_GRP_HEIGHTS,
    VAR_GRP_GROUND,
    VAR_GRP_LINES,
    VAR_GRP_BALL,
    VAR_GRP_DEFENSE,
    VAR_GRP_PHYSIC,
    VAR_GRP_SHORT_PASS,
    VAR_GRP_TROUGH_PASS,
    VAR_GRP_CROSS_PASS,
    VAR_GRP_LONG_PASS,
    VAR_GRP_SHOOT,
    VAR_GRP_HEAD,
    VAR_GRP_HEAD_SHOOT,
    VAR_GRP_ANIMS,
    VAR_GRP_ANIMS_SPECIAL,
    VAR_GRP_SPEEDS,
    VAR_GRP_BALL_CONTROL,
    VAR_GRP_ACCELERATION,
    VAR_GRP_DPAD,
    VAR_GRP_FOG,
    VAR_GRP_CAM,
    VAR_GRP_DEBUG,
    VAR_GRP_CPU1V1_DEFEND,
    VAR_GRP_CPU_TEAM_DEFEND,
    VAR_GRP_CPU1V1_ATTACK,
    VAR_GRP_CPU_TEAM_ATTACK,
    VAR_GRP_CPU_GK,
    VAR_GRP_USER_ATTACK,
    VAR_GRP_USER_DEFEND,
    VAR_GRP_NET_EFFECT,
    VAR_GRP_PERF_CHECK,
    VAR_GRP_COUNT  // 35
};

// Sizes of the tables.
constexpr int kNbVars = 466;            // variables in the table
constexpr int kVarNameSize = 65;        // name slot: 64 characters + terminator
constexpr int gNbPlayerAnims = 314;     // player animations with a speed entry
constexpr int kNbStats = 23;            // player abilities 0..22
constexpr int kNbSettingsSets = 5;      // stored lighting sets
constexpr int kNbSettingsVars = 25;     // variables 0..24 form a lighting set
constexpr int kNbCamPlayModes = 10;     // camera play modes 0..9
constexpr int kAnimHistorySize = 10;    // lines of the overlay's animation history

// Indexes of the variables this module acts on itself.
enum {
    VAR_MULTIPLE_COLORS = 49,
    VAR_GROUND_TEX_ID = 62,
    VAR_GROUND_TILING_RATIO = 63,
    VAR_GLOBAL_SPEED = 77,
    VAR_ANIM_CPU_DEBUG = 208,
    VAR_ANIM_ID = 209,
    VAR_ANIM_STAT_ID = 210,
    VAR_ANIM_STAT_MIN = 211,
    VAR_ANIM_MIN_SPD = 212,
    VAR_ANIM_MAX_SPD = 213,
    VAR_ANIM_BLENDING = 214,
    VAR_SHOOT_KICK_SPD_MIN = 220,
    VAR_SHOOT_KICK_SPD_MAX = 221,
    VAR_SHOOT_KICK90_SPD_MIN = 222,
    VAR_SHOOT_KICK90_SPD_MAX = 223,
    VAR_SHOOT_K90_STRONG_SPD_MIN = 224,
    VAR_SHOOT_K90_STRONG_SPD_MAX = 225,
    VAR_LPASS_SPEC_SHOOT_SPD_MIN = 228,
    VAR_LPASS_SPEC_SHOOT_SPD_MAX = 229,
    VAR_TURN_45_FAST_SPD_MIN = 230,
    VAR_TURN_45_FAST_SPD_MAX = 231,
    VAR_MODIFY_FPS = 359,
    VAR_DIFFICULTY_FIRST = 372,
    VAR_DIFFICULTY_LAST = 446
};

// One variable, fields in this order.
struct TuningVar {
    int min;
    int max;
    int def;           // default
    int value;         // current value
    const char* name;  // points into VarsManager::m_sVarStrings
    int step;          // the editor's increment
    VAR_GRP group;
};

// One compiled-in row of the table (see VarsTable.cpp).
struct TuningVarDef {
    VAR_GRP group;
    int min;
    int max;
    int def;
    const char* name;
    int step;
};
extern const TuningVarDef gVarDefs[kNbVars];

// Speed coefficients of one animation, in percent.
struct AnimSpeedFactor {
    int min;
    int max;
};

// Names of the groups and of the player abilities.
extern const char* const gVarsGroupNames[VAR_GRP_COUNT];
extern const char* const gStatNames[kNbStats];

// Lighting sets (current values of variables 0..24) and the camera play mode
// to set map. Both writable: the camera stores edited values back into them.
extern int gSettingsSets[kNbSettingsSets][kNbSettingsVars];
extern int gPlayCamToSettingsSet[kNbCamPlayModes];

// Animation speed tables, gNbPlayerAnims entries each; allocated when a table
// is created, freed by the manager's destructor (null while freed).
extern AnimSpeedFactor* gAnimSpeedFactors;
extern unsigned char* gAnimLinkedStat;    // ability number that scales the animation
extern unsigned char* gAnimStatMinValue;  // ability value below which the minimum applies

// Set when tuning variable 214 ("BLENDING") is edited to 0: players are drawn
// without blending between actions. Read by the scene presenter; starts false.
extern bool g_bIsDisableAnimationBlend;

// Links to subsystems that sit above the tuning table. Each is filled in by
// its owner; a null hook gives the neutral answer stated beside it.
struct VarsHooks {
    // Player ability byte 0..255 of ability 0..22. Null: 100.
    int (*playerAbility)(CPlayer* player, int ability);
    // The player's current state (12 long pass, 13 shoot ...). Null: -1.
    int (*playerState)(CPlayer* player);
    // The player's current behaviour. Null: -1.
    int (*playerBehaviour)(CPlayer* player);
    // The game object's detail flag (always 1 in the game). Null: 1.
    int (*gameDetailFlag)();
    // CGame::GetFpsModify(). Null: 30, the word's value at construction.
    int (*gameGetFpsModify)();
    // Stores the game object's frame-rate modifier (edit of variable 359).
    void (*gameSetFpsModify)(int value);
    // Replaces the pitch ground texture by the named file, e.g.
    // "pvr\BGTile_3.pvr" (edit of variable 62).
    void (*replaceGroundTexture)(const char* fileName);
    // The current game state's stadium recomputes its ground tiling
    // (edit of variable 63).
    void (*setupStadiumTiling)();
};
extern VarsHooks g_varsHooks;

// Links of the editor overlay to the canvas, the fonts and the match. Null
// hooks: no touch input, scale 1, nothing drawn, no players.
struct VarsOverlayHooks {
    // The game's touch pad, whose press drives the buttons.
    CTouchpad* (*touchpad)(CGame* game);
    // The canvas scale factor.
    float (*canvasScale)(CGame* game);
    // Fills a rectangle with a 0xAARRGGBB colour on the game's canvas.
    void (*fillRect)(CGame* game, int x, int y, int w, int h, unsigned argb);
    // Draws a text with font 0..6 in a font colour at (x, y) with the
    // canvas anchor flags (1 centre horizontally, 2 centre vertically).
    void (*drawText)(CGame* game, int font, int colour, const char* text, int x, int y, int anchor);
    // True when the AI manager, the scene presenter and the team manager exist.
    bool (*matchReady)(CGame* game);
    // First of the scene presenter's 22 players controlled through a virtual pad, or null.
    CPlayer* (*padControlledPlayer)(CGame* game);
    // The team manager's ball holder, or null.
    CPlayer* (*ballHolder)(CGame* game);
    // Name of a player animation (szActName), or null.
    const char* (*actionName)(int action);
    // The player code's last move speed (gDebugMoveSpeed).
    float (*debugMoveSpeed)();
};
extern VarsOverlayHooks g_varsOverlayHooks;

// One on-screen button of the overlay.
class Button {
public:
    Button(int x, int y, int width, int height, const char* label);
    ~Button();

    // Visible buttons only: follows the touch pad (0 up, 1 pressed this frame, 2 held).
    void update();
    void draw();

    bool m_bVisible;
    CGame* m_pGame;
    int m_x, m_y, m_width, m_height;
    int m_r, m_g, m_b;
    int m_alpha;
    int m_pressedR, m_pressedG, m_pressedB;
    int m_state;
    char* m_label;

    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;
};

// The overlay's buttons: "Debug", "L", "R", "U", "D", "A", "B".
enum {
    VAR_BUTTON_DEBUG = 0,
    VAR_BUTTON_L,
    VAR_BUTTON_R,
    VAR_BUTTON_U,
    VAR_BUTTON_D,
    VAR_BUTTON_A,
    VAR_BUTTON_B,
    kNbVarButtons
};
extern Button* gVarButtons[kNbVarButtons];

// Buffer size formatAnimName writes at most.
constexpr int kAnimNameSize = 64;

class VarsManager {
public:
    VarsManager();
    ~VarsManager();

    // Table building.
    static void createAllVars();
    static void addVar(VAR_GRP group, int min, int max, int def, const char* name, int step);
    static void resetAllVars();
    static bool isInited();
    static void init();

    // Value access. setVarClamped stores min(v, max) raised to min; it is the
    // setter the match driver uses for the difficulty rows 372..446.
    static int getVar(int index) { return m_Vars[index].value; }
    static void setVarClamped(int index, int value);
    static int clampToVar(int index, int value);

    // First index and number of variables of a group (0 for a bad group).
    static int getGroupFirstVar(int group);
    static int getGroupVarCount(int group);

    // Animation speed tables.
    static void synchroniseAnimTo(unsigned anim);
    static void synchroniseAnimFrom(unsigned anim);
    static unsigned getAnimSpeedCoef(unsigned anim, CPlayer* player);
    static int getCoefFromStat(int ability, int abilityMin, int coefMin, int coefMax, CPlayer* player);
    static int getStatValue(CPlayer* player, int ability);
    static void setupAnimScale(unsigned anim, int ability, int abilityMin, int coefMin, int coefMax);
    static void initAnimSpeeds();
    static void initAnimLinkedStat();
    static void initSpecificAnimScales();
    static void freeAnimTables();

    // Reaction to an edit of variable index whose previous value was oldValue.
    static void varChangeCallback(int index, int oldValue);

    // Editor state handling shared with the overlay.
    static void setGamePtr(CGame* game);
    static void reset();
    static void clearAnimHistory();

    // Editor overlay, once per match frame: input, then drawing.
    static void handleVars();
    static void displayVars();
    static void pushAnimInHistory(int action, CPlayer* player);
    static CPlayer* getCurrentPlayer();
    static CPlayer* getBallOwner();
    static void drawAnimHistory();
    static void drawCurrentAnmIDInfo();
    static void extraDisplays(bool activated);
    static void drawPhysicInfo();
    // Copies src without its last 5 characters, lower-cased, into dst
    // (kAnimNameSize bytes).
    static void formatAnimName(const char* src, char* dst);

    // The table.
    static TuningVar m_Vars[kNbVars];
    static char m_sVarStrings[kNbVars][kVarNameSize];
    static int m_iCurVar;
    static VarsManager* m_pVarMngr;
    static CGame* m_pGame;

    // Editor state (overlay).
    static int m_iCurGroupID;
    static int m_iCurScroll;
    static int m_iCurSelection;
    static bool m_bVarSettingIsActivated;
    static bool m_bQuittingThisFrame;
    static bool m_bVisible;
    static bool m_bContinuous;
    static char* m_animHistory[kAnimHistorySize];  // owned, allocated with new[]
    static int m_animHistoryCur;
    static CPlayer* m_CPUPlayerNearestToUser;
    static bool m_bCPUAnimHistory;
    static int m_iRepeatCounter;  // frames "U"/"D" have been held

private:
    static void setupButtons(CGame* game);
    static void freeButtons();
};

// Lighting sets follow the match camera: called with the old camera state
// before a change (To) and with the new one after it (From). playMode is a
// CAMERA_PLAY_MODE, camMode a CAMERAMODE.
bool camModeUsesReplaySettings(int camMode);
void gSynchroniseSettingsTo(int playMode, int camMode);
void gSynchroniseSettingsFrom(int playMode, int camMode);
