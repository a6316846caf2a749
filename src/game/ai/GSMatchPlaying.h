// The match game state (id 3): loads a match in six stages, then runs one
// logic frame per Update and draws the stadium, the match scene and the
// head-up display per Render. Menus shown over the match (pause, statistics,
// confirmation) run inside this state.
//
// The class is large; its members are grouped by concern and each group's
// operations live in their own source file under src/game/ai/gs/:
//   GSMatchPlaying.cpp        lifecycle, Update, camera, moments, period breaks
//   gs/MatchFrame.cpp         Render: the scene, the interface pass, loading
//   gs/MatchPause.cpp         the pause and the two-phone pause veil
//   gs/MatchCoachProtest.cpp  the coach's protest gestures and their effect
//   gs/MatchLoading.cpp       load stages, random match, continue snapshot
//   gs/MatchReplayMode.cpp    replays inside the match state
//   gs/MatchHud.cpp           score board, clock, radar, goal board
//   gs/MatchMarkers.cpp       arrows, names, player cards
//   gs/MatchOverlays.cpp      event banners, tips, substitution board
//   gs/MatchComments.cpp      commentary triggers and on-screen comments
//   gs/MatchControls.cpp      on-screen controls and power gauge
//   gs/MatchTraining.cpp      training mode and the touch-pad tutorial
//   gs/MatchIntro.cpp         intro boards and the production-value overlay
//   gs/MatchWeather.cpp       rain, snow and screen drops
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ASprite.h"
#include "src/game/GameState.h"
#include "src/game/ai/MatchFrameHash.h"
#include "src/game/ai/match/MatchSnapshot.h"
#include "src/game/scene/PlayGround.h"
#include "src/game/ai/gs/MatchHudLayout.h"

class ASprite;
class CAIManager;
class CGame;
class CGraphics;
class CFont;
class CKXCamera;
class CM3DTexture2;
class CPlayer;
class CTeamManager;

class CGSMatchPlaying : public CGameState {
public:
    explicit CGSMatchPlaying(CGame* game);
    ~CGSMatchPlaying() override;

    // ---- lifecycle, tick, pause, coach protest (GSMatchPlaying.cpp) ----
    void Release() override;
    void Render() override;
    void Update() override;

    bool CanPauseBeShown() const;
    void DoPause();
    void BeginPauseCountDown();
    void UpdateOnPause();
    void RenderOnPause();
    void ShowHistoryChallengeInfo();
    void UpdateCamera();
    void UpdateInteraction();
    int ParseCoachDrag();
    int ReCalcFoulType(unsigned char kind);
    void RenderOnLoading();
    CPlayer* GetFocusPlayer();
    void UpdateMenu(CPlayer* focus);
    void RenderMenu(CPlayer* focus);

    void UpdatePenaltyVibration();
    // Reports the end of the loading, kick-off, the first shot, the first
    // goal, the walk-out, open play, the first corner and free kick, the
    // first replay and the goal's, half-time and the final whistle to the
    // game after a logic frame (the program's log and debug screenshots).
    void NoteMatchMoments();
    // Where the last drawn scene put the ball and each player in view, in
    // window pixels (x right, y down), one line each:
    //   "ball X Y" and "player SIDE SLOT FEET_X FEET_Y HEAD_X HEAD_Y POSED_X POSED_Y",
    // HEAD the head of a player standing upright where he stands (his size
    // on the screen), POSED the head in the pose drawn.
    // Empty when the last frame drew no scene. The program writes it beside
    // its debug screenshots, so that a picture can be checked against it.
    std::string DescribeDrawnScene() const;
    // Ends the break shown by the statistics screen: the match goes on with
    // the next period, or, after the last one, the game returns to the menus.
    void EndPeriodBreak();
    // The score and main figures at full time, for a person or a script to read.
    void ReportFullTime();
    // One line on the standard output at the kick-off and when the match
    // goes on after a pause or a break: the home side's formation, its shape
    // (defenders, midfielders, forwards) and the squad record and name of
    // each player on the pitch ("match goes on: home formation 3 (4-4-2), on
    // the pitch: 0:NAME 1:NAME ..."), so that a change made on the screens
    // can be read back.
    void ReportHomeLineUp(const char* when);
    bool m_bPausedBefore = false;
    bool m_bHomeLineUpKnown = false;
    unsigned m_nHomeLineUpSignature = 0;  // formation and field records, as last reported (a hash)

    // The rules behind the operations above, as pure functions.
    // Whether the pause may open in a match state, placement state and
    // camera mode while a saved replay is (or is not) being watched.
    static bool PauseAllowed(int matchState, int placementState, int cameraMode, bool watchingSavedReplay);
    // A two-phone match paused by the other phone, drawn over the match: a
    // dark veil, the pause mark (frame 17 of the pause sheet) blinking every
    // 8 ticks, and the whole seconds left of that pause (none at 0 ms).
    static void DrawOtherPhonePause(CGraphics* g, ASprite* pauseSheet, CFont* font, int remainMs, int tick);
    // Whether this phone waits for the other phone's pause (its count-down
    // runs there, not asked for here).
    bool WaitsForOtherPhonesPause() const;
    int m_nVeilTick = 0;                 // blink counter of the pause veil
    // Fills the touch controls' links to the game and the match
    // (g_inputHooks); each reads the game at the time of the call.
    static void InstallInputHooks();
    // Whether a screen shown over the match covers the whole screen, so that
    // the scene is not drawn behind it.
    static bool MenuCoversScene(int menuId);
    // Whether the 3D scene and the head-up display are drawn this frame.
    static bool SceneVisible(int phase, bool resumeFlag, int menuId, int matchState, int framesSinceSetMatchState,
                             bool historyChallenge);
    // Allowed protest gestures of an interaction mode 0-3 (bit 1 << gesture).
    static int AllowedProtestGestures(int mode);
    // One frame of the protest swipe: whether the screen is touched and where.
    // Answers the gesture (4 left, 5 right) when a swipe ends, else 0.
    int StepCoachDrag(bool touching, int x, int y);
    // A protest of `kind` against the current decision: raises the referee's
    // outrage and may soften the card, drawing `r` (0-4). Returns the card kind.
    static int ApplyProtest(int kind, int r, uint8_t& outrage, int32_t& cardKind);

    bool m_bCanPause = true;
    signed char m_bPauseRequest = 0;
    bool m_bReplay = false;     // the state's own replay flag

    enum {
        kPauseKey = 0x100000,
        kPauseCountDownMs = 9000,
        kMenuPause = 1,
        kMenuStatistics = 26,
        kMenuRematch = 50,
        kMenuConfirm = 109,
        kMenuLoading = 128,
        kSfxStatistics = 78,
        kSfxPause = 379,
        kFlowLostChallenge = 70,
        kDragMinDx = 30,        // a swipe shorter than this is no gesture
        kPenaltyVibrationMax = 61,
    };

    // The players' and officials' clips, given to them when the match first
    // runs and taken back when the state ends (the presenter will hold them).
    struct MatchClips;
    void GiveClipsToPeople(bool give);
    std::unique_ptr<MatchClips> m_pClips;

    CPlayGround m_PlayGround;               // the stadium of this match
    CKXCamera* m_pKXCamera = nullptr;       // the game's match camera
    CAIManager* m_pAIManager = nullptr;     // the game's match objects
    int m_nLoadingMenu = -1;                // the loading screen opened at construction
    int8_t m_bTraining = 0;                 // a training or tutorial match
    int8_t m_bInteractionDone = 0;          // the user's coach protested at this decision
    int8_t m_bHalfReplayShown = 0;          // half-time replays were shown
    int8_t m_bHalfReplayContinue = 1;       // a half-time replay may go on
    bool m_bPauseCountDown = false;         // two-phone pause count-down running
    int m_nPauseRemainMs = kPauseCountDownMs;
    int m_nPauseStamp = 0;                  // time of the last decrement (0 none)
    int m_nPauseRequester = 0;              // phone that asked for the pause
    int m_nWatchedReplayMode = 0;           // 2 once a saved replay started
    int m_nMatchTimeBackup = 0;             // clock kept over the half-time replays
    int m_nFade = -1;                       // black veil f x 255 / 8 when 0 or more
    int m_nLoadingSpinner = 0;              // 0-7
    int m_nStatisticsFrames = 0;            // frames the statistics screen has shown
    int m_nRenderCount = 0;                 // Render calls of this state
    // The view and projection of the scene drawn by the last Render (for
    // DescribeDrawnScene); m_bSceneDrawn is false when it drew none.
    bool m_bSceneDrawn = false;
    float m_fSceneView[16] = {};
    float m_fSceneProjection[16] = {};
    // Protest swipe: start point (-1 none), direction, last point.
    int m_nDragStartX = -1;
    int m_nDragStartY = -1;
    int m_nDragDir = 0;
    int m_nDragLastX = -1;
    int m_nDragLastY = -1;
    bool m_bDragTouching = false;
    // Moments of the match already reported to the game (one bit each; the
    // home side's line-up sheet of the intro is the highest).
    enum { kMomentLineUpSheet = 8192 };
    int m_nMomentsSeen = 0;
    // The logic's frame hash over this match's logic frames, printed at full
    // time; started at the first logic frame.
    MatchFrameHash::CRunning m_frameHash;
    bool m_bFrameHashStarted = false;
    // On a session's client: the host's result state (counted by the
    // session as it creates them) whose break the statistics screen was last
    // opened for. The client may leave a break before the host's kick-off
    // reaches it, so the match state and the result state still read as the
    // break just left; only the next result state opens the next break.
    int m_nBreakShownResult = 0;
    int m_nShotsSeen = 0;
    int m_nLineUpFrames = 0;  // logic frames of the entrance's line-up so far
    static int s_nPenaltyVibration;         // 0, or 1-61 while a penalty is taken
    static CGSMatchPlaying* s_pStadiumOwner;  // the match whose stadium the tuning edits change
    // ---- end lifecycle ----

    // ---- load stages and continue snapshot (gs/MatchLoading.cpp) ----
    bool InitiaMatrix() override;
    bool InitiaOthers() override;
    bool InitiaMeshData() override;
    bool InitiaSound() override;
    bool InitiaTexture() override;
    bool InitiaState() override;
    void InitRandomMatch();
    void LoadMatch();
    void SaveMatch();
    void SetMatchContinueState();

    enum {
        kSoundWaitCalls = 207,      // InitiaSound answers true on this call
        kStateStages = 6,           // InitiaState's steps
        kStadiums = 17,             // stadium numbers 0..16
        kStadiumSoundCount = 16,    // crowd streams of stadiums 0..15
        kPropTextureCount = 14,
        kTestButtonVar = 300,       // tuning variable "TEST_BUTTON"
        kEnvMapVar = 26,            // tuning variable "ENVMAP_ID"
        kTouchLineZ = 86016,        // the restart of a resumed match
    };
    // Wind minimum, wind maximum, temperature minimum, temperature maximum
    // of a weather; a weather outside 0..2 has the clear-weather row.
    static const signed char kWindTemp[3][4];
    static const signed char* WindTempRow(int weather);
    // Crowd stream of a stadium, -1 for a stadium without one.
    static const int kStadiumSoundIndex[kStadiumSoundCount];
    static int StadiumSoundStream(int stadium);
    static const char* const kPropTextures[kPropTextureCount];
    // The stadium's texture files in load order (folder and extension
    // included), for the stadium number, weather and night flag.
    static std::vector<std::string> StadiumTextureNames(int stadium, int weather, int night);
    // The period a history challenge starting at minute m begins in.
    static int ChallengePeriod(int minute);
    // The comment banner sheet and image names of a language.
    static std::string CommentSheetName(int language);
    static const char* CommentImageName(int language);
    // The loading screen's progress value: mesh-stage calls, the base
    // state's load stage and the sound stage's wait.
    int LoadingProgress() const { return m_nMeshCalls + m_nLoadStage + s_nSoundWait; }
    // The progress value at the end of a plain load: two mesh-stage calls,
    // five stages done and the sound stage's whole wait.
    enum { kLoadingProgressFull = 2 + 5 + kSoundWaitCalls - 1 };
    // Why the last LoadMatch refused the stored snapshot (null: it was used
    // or none was asked for).
    const char* SnapshotRefusal() const { return m_pSnapshotRefusal; }

    int m_nStateCalls = 0;              // InitiaState calls of this state
    int m_nMeshCalls = 0;               // InitiaMeshData calls of this state
    static int s_nSoundWait;            // InitiaSound's wait, shared by all match states
    bool m_bLoadConfirmed = false;      // this phone confirmed the two-phone loading
    CM3DTexture2* m_pStadium16Texture = nullptr;  // "Stadium_16D", owned by the texture manager
    std::unique_ptr<ASprite> m_pCommentSheet;     // the comment banner sheet ("feizi_..")
    std::unique_ptr<ASprite> m_pPadButtonSheet;   // "PadButton"
    // The snapshot LoadMatch accepted; its team records are applied after
    // the device's new-match set-up, its ball x by SetMatchContinueState.
    MatchSnapshot m_Snapshot;
    bool m_bSnapshotLoaded = false;
    const char* m_pSnapshotRefusal = nullptr;
    // ---- end load stages ----

    // ---- replay mode (gs/MatchReplayMode.cpp) ----
    // Starts an instant replay, or stops the one that runs.
    void StartReplay();
    void UpdateReplay();
    void RenderReplayInterface();
    // Reads the touch pad into a replay command (-1 none, 0 play/pause, 3-8
    // camera gestures, 9 exit); camera-focus buttons act at once.
    void UpdateReplayTouch(int& command);

    enum {
        kReplayNone = 0,
        kReplayStarted = 1,
        kReplayPlaying = 2,
        kReplayPaused = 3,
        kReplayNoCommand = -1,
        kReplayCmdPlay = 0,
        kReplayCmdSpread = 3,
        kReplayCmdPinch = 4,
        kReplayCmdDown = 5,
        kReplayCmdUp = 6,
        kReplayCmdLeft = 7,
        kReplayCmdRight = 8,
        kReplayCmdExit = 9,
        kReplayFocusBall = 11,
        kReplayRing = 150,
        kMenuReplays = 106,
        kMenuReplaysPrevious = 54,
    };
    // One frame of the touch pad as the replay controls read it.
    struct ReplayTouch {
        bool pressed = false;      // a finger touches now
        bool wasPressed = false;   // one touched in the previous frame
        int x = 0, y = 0;          // the touch point (landscape pixels)
        int prevX = 0, prevY = 0;  // the previous frame's point
        bool multi = false;        // two fingers
        int x0 = 0, x1 = 0;        // the two fingers' x
    };
    // Gesture and button reading of one frame; the focus buttons set
    // focusStep to +1 / -1 (0 none). Returns the command.
    int StepReplayTouch(const ReplayTouch& t, int& focusStep);
    // The key a camera gesture presses (0 for other commands).
    static int ReplayCommandKey(int command);
    // The timeline: the knob's x for cursor c of n frames, and the frame a
    // touch at x asks for (0..n).
    static int ReplayKnobX(int cursor, int frames);
    static int ReplayFrameAtX(int x, int frames);
    static bool ReplayKnobHit(int x, int y, int cursor, int frames);
    // What the replay controls draw: sheet frames of the replay sheet, and
    // filled rectangles.
    struct ReplayDraw {
        enum Kind { kFrame, kRect, kText } kind = kFrame;
        int frame = 0;           // sheet frame, or text id
        int x = 0, y = 0, w = 0, h = 0;
        uint32_t colour = 0xFFFFFFFF;
        int anchor = 0;          // text anchor (CFont flags)
    };
    // The controls of one frame: mode, cursor, frame count, whether the
    // half-time highlights screen is up (match state 14, mode 0), the
    // highlight countdown and finished flag, the AI manager's replay and
    // second replay flags.
    static std::vector<ReplayDraw> ReplayInterfaceLayout(int mode, int cursor, int frames, bool highlightsScreen,
                                                        int countdown, bool highlightsFinished, bool aiReplaying,
                                                        bool aiSecondFlag);
    // Moves the presenter's cursor to frame 0 (the ring's current index
    // steps back by the cursor).
    void RewindReplay();
    // Ends the half-time highlights: the clock comes back, match state 13.
    void EndHighlights(int countdown);

    int m_nReplayMode = kReplayNone;
    int m_nReplayCommand = 0;           // the last command carried out (0 none)
    // Gestures.
    bool m_bReplayDrag = false;
    int m_nReplayDragX = 0;
    int m_nReplayDragY = 0;
    int m_nReplayFingerDistance = -1;   // -1 before the first two-finger frame
    bool m_bReplaySpread = false;
    bool m_bReplayPinch = false;
    bool m_bTimelineTouch = false;
    // Seeking the timeline.
    bool m_bReplaySeek = false;
    int m_nReplayTouchX = 0;
    int m_nReplayTouchY = 0;
    // Half-time highlights.
    bool m_bHalfHighlights = false;
    int m_nHighlightsCountdown = -1;
    // Highlights shown in this break: after one round of them the break
    // goes on by itself (the skip button ends it sooner).
    int m_nHighlightsShown = 0;
    bool m_bHighlightsFinished = false;
    // The replay camera's focus (0-10 a player, 11 the ball) and whether the
    // user chose it; kept here until the replay camera takes them over.
    int m_nReplayFocus = kReplayFocusBall;
    bool m_bReplayManualFocus = false;
    // ---- end replay mode ----

    // ---- head-up display (gs/MatchHud.cpp) ----
    // Converts the ball's and the players' positions into radar dots (once
    // per logic frame) and keeps the goal log the result board lists.
    void UpdateRadar(CPlayer* focus);
    void RenderRadar(CPlayer* focus);
    // Arrows and the name over the ball holder, score board, replay label,
    // result board and shoot-out board.
    void RenderMatchInfo(CPlayer* focus);
    // The half-time and full-time board with the scorers (match state 10).
    void RenderResultBoard(CHudPen& pen, int w);
    // Draws the display into `pen` instead of the game's canvas (null: the
    // canvas again); the pen is not owned.
    void SetHudPen(CHudPen* pen) { m_pHudPen = pen; }
    // The goals of side 0 or 1 with their clock times, in goal order.
    // The goals of a side as the result board lists them, from the team
    // manager's goal records.
    std::vector<matchhud::GoalRecord> ResultBoardGoals(int side) const;

    int32_t m_radarBall[2] = {0, 0};
    int32_t m_radarDots[2][11][2] = {};
    int32_t m_radarUser[2] = {0, 0};
    int32_t m_radarFrames = 0;
    CPlayer* m_nameOnHeadPlayer = nullptr;
    int32_t m_nameOnHeadFrames = 0;
    int32_t m_nameCallCooldown = 0;
    int32_t m_scorerScroll[2][matchhud::kScorerLines] = {};
    CHudPen* m_pHudPen = nullptr;
    // Goal log: the team records keep scorer ids only, so the display notes
    // each goal's clock time as the goal count grows.
    // ---- end head-up display ----

    // ---- player markers (gs/MatchMarkers.cpp) ----
    // Screen place (x, y) of a player's marker and the screen edge it is
    // pulled to (0 on screen, 1 right, 2 top, 3 left).
    void GetArrowAnimInfo(CPlayer* player, int& dir, int& x, int& y);
    void RenderPlayerArrow(CPlayer* player, int type, bool multiplayer);
    void RenderPlayerArrowInfo(CPlayer* focus);
    void RenderPlayerNameOnHead(CPlayer* player);
    void RenderPlayerName();
    void RenderPlayerName(CPlayer* player);
    void RenderPlayerInfo(CPlayer* player);
    void DrawPkPlayerName(CGraphics* graphics, char* name, int x, int y);
    void RenderFocusPlayerInfo();
    void DrawFocusPlayerInfo();
    // The player card with his goals or assists of this match.
    void RenderPlayerScript(CGraphics* graphics, CPlayer* player, CGame* game, CTeamManager* tm);
    // Where a player stands on the screen; until the scene presenter
    // projects the players this is worked out from the match camera. A test
    // may install its own projection.
    matchhud::ScreenProjection ProjectPlayer(CPlayer* player);
    matchhud::ScreenProjection (*m_pfnProjectPlayer)(CPlayer* player) = nullptr;

    uint8_t m_focusInfoActive = 0;
    uint8_t m_focusInfoDrawn = 0;
    CPlayer* m_focusInfoPlayer = nullptr;
    int32_t m_focusInfoCard = -1;
    int32_t m_focusInfoPlacement = -1;
    int32_t m_focusInfoMatchState = -1;
    int32_t m_nameScroll[2] = {0, 0};
    // Marquee offsets of the player card's name (replay card, script card).
    static int32_t nPlayerNameReplay;
    static int32_t nPlayerNameScript;
    // The "arrow" sheet (its frames give the arrows' sizes), loaded on first use.
    std::unique_ptr<ASprite> m_pArrowSprite;
    bool m_bArrowSpriteTried = false;
    // ---- end player markers ----

    // ---- event overlays (gs/MatchOverlays.cpp) ----
    void UpdateTips();
    void RenderTips();
    void RenderSubstitutionInfo();
    // The substitution board is drawn while its flag is set, no replay runs
    // and either the substitution stoppage is on or the computer's change
    // (the second flag) is being shown: a change planned at the final
    // whistle does not cover the result board.
    static bool SubstitutionBoardShown(int matchState, bool pending, bool cpuSubstitution, bool replay);
    void RenderCvCRatio();
    void DrawGoalRating();
    void RenderPenaltyScore(CGraphics* g, int result, int x, int y);
    void RenderExtraTimeHint();

    // What the overlays and the comment banner draw with and read, gathered
    // from the game once per call (gs/MatchOverlaysContext.h). Any pointer
    // may be null; a step whose canvas or sheet is missing draws nothing.
    struct OverlayContext;
    OverlayContext GetOverlayContext();
    void UpdateTips(const OverlayContext& ctx);
    void RenderTips(const OverlayContext& ctx);
    void RenderSubstitutionInfo(const OverlayContext& ctx);
    void RenderCvCRatio(const OverlayContext& ctx);
    void DrawGoalRating(const OverlayContext& ctx);
    void RenderExtraTimeHint(const OverlayContext& ctx);

    // The goal rating board's state; one for the whole program run.
    struct GoalRatingBoard {
        int32_t nDrawTick = 0;             // frames shown in a row, 0 while hidden
        int32_t nBGOffset = 0;             // x of the board, -150 on its first frame
        int32_t nCurScore = 0;             // rating shown, tenths
        int32_t nScoreConfirmedFrame = 0;  // flash frames still to come
    };
    static GoalRatingBoard s_goalRating;

    int32_t m_tipState = 0;                  // 0 no tip, 1 the throw-in tip
    int32_t m_substitutionScroll[2] = {0, 0};  // name marquee: incoming, outgoing row
    // ---- end event overlays ----

    // ---- commentary and on-screen comments (gs/MatchComments.cpp) ----
    void SpeakCurTimeScoreComments();
    void RenderSpeakerComments();
    int GetMatchResultComments();
    void DrawComments(int code);
    void SpeakCurTimeScoreComments(const OverlayContext& ctx);
    void RenderSpeakerComments(const OverlayContext& ctx);
    int GetMatchResultComments(const OverlayContext& ctx);
    void DrawComments(const OverlayContext& ctx, int code);

    enum { kTimeComments = 6 };
    int32_t m_commentCode = -1;    // code the banner shows, -1 none
    int32_t m_commentFrames = 0;   // frames since m_commentCode changed
    // One flag per time remark (minutes 21-24, 26, 41-44, 47, 66, 71); the
    // load stage clears them.
    uint8_t m_timeCommentDone[kTimeComments] = {};
    // ---- end commentary ----

    // ---- on-screen controls (gs/MatchControls.cpp) ----
    void UpdateFreekickDefence();
    void RenderPowerGauge(CPlayer* player);
    void RenderFreekickSwitchBtn();
    void RenderVirtualPad();
    // The player the local user controls (GetFocusPlayer): input 0's player on
    // a single phone and on the host; null on a two-phone client, whose own
    // player-info record names no player number here.
    CPlayer* LocalFocusPlayer();

    // What the virtual pad is drawn from in one frame.
    struct PadView {
        int stickMode = 0;            // 0 fixed pad, 1 floating stick
        int centreX = 0, centreY = 0; // floating stick centre
        int knobX = 0, knobY = 0;     // floating stick knob
        unsigned heldKeys = 0;        // direction key bits held
        bool shootTouched = false, passTouched = false, sprintTouched = false;
        int matchState = 0;
        bool shootOutMode = false;    // the penalty-shoot-out-only game mode
        bool focusIsKeeper = false;   // the local player is a goalkeeper ...
        bool focusIsTaker = false;    // ... who is not the set-piece taker
        bool sprintSetting = false;   // pass button raised above the sprint button
        bool sprintButton = false;    // the sprint-button option
        bool secondColumn = false;    // camera play preset other than 0
    };
    // The pad, shoot, pass and sprint buttons from the interface sheet.
    static void DrawVirtualPad(CGraphics* g, ASprite* ui, const PadView& v);
    // Kick gauge: the shown value of a power (4 to 90) and its fill in pixels.
    static int GaugeValueOf(float power);
    static int GaugeFillWidth(int value);
    // Does a charging or ready kick of this kind refresh the shown value.
    static bool GaugeRefreshes(int kind, int matchState);
    // Offset of the gauge from the head marker in the placement camera.
    static void GaugeOffset(int matchState, int cameraMode, int viewDistance, int* dx, int* dy);
    // Steps the gauge's hold-over and value for the focus player f this frame;
    // ready is 1 while f's kick is charging or ready with result r.
    void StepPowerGauge(CPlayer* f, bool shown, bool active, const struct _PowerGuage* r, int matchState);
    // Paints a gauge of the current value at the head-marker anchor.
    void DrawPowerGauge(CGraphics* g, ASprite* pauseSheet, int anchorX, int anchorY, int dx, int dy) const;
    // The free-kick defence choice from the held keys.
    static int FreekickDefenceChoice(unsigned heldKeys);

    ASprite* m_pInterfaceSprite = nullptr;  // the match interface sheet, not owned
    CPlayer* m_pGaugePlayer = nullptr;
    int m_nGaugeHoldOver = -1;
    int m_nGaugeValue = 0;
    int m_nShotOffset = 0;
    signed char m_bShotOffsetUp = 1;
    signed char m_bDeveloperScreen = 0;
    // ---- end on-screen controls ----

    // ---- training (gs/MatchTraining.cpp) ----
    void UpdateTraining();
    void UpdateTrainingText();
    void RenderTrainingInterface();
    int UpdateTrainingTouch() { return 0; }

    enum {
        kTrainingStates = 42,     // lesson states 0-41
        kTrainingPanelOpen = 0,
        kTrainingPanelClosed = 1,
    };
    // Acts on one frame's input: the touched record type h (-1 none), whether
    // the touch was released this frame, and the pause key's release.
    void HandleTrainingInput(class CDevice* d, int h, bool released, bool pauseReleased);
    // The last page of a course (0 the first, 1 the second) ends the
    // training: the course is marked finished and the game goes to the
    // trophy screen when a trophy waits, otherwise to the training screen.
    void EndTraining(int course);
    // Text id of the lesson panel's page.
    static int TrainingTextId(int state, bool visited, bool pending, bool preMatch, int stickMode);
    static int TrainingTitleId(int state);
    // Page counter of a lesson ("4/6"); empty for the summaries and the
    // states without a counter.
    static void TrainingPageCounter(int state, int kind, char* out, int size);
    // Does a lesson state count as visited (the summaries 10 and 18 only once
    // the six lessons before them are).
    bool IsTrainingVisited(int state) const;
    // Draws the panel onto a canvas with the pause sheet (fonts may be null).
    void DrawTrainingPanel(CGraphics* g, ASprite* pauseSheet, int state, int kind, int languageIndex);

    int m_nTrainingPanel = kTrainingPanelOpen;
    int m_nTrainingTextId = -1;
    char* m_pTrainingText = nullptr;  // the page's text in the language table
    signed char m_bTrainingVisited[kTrainingStates] = {};
    int m_nTrainingPanelBlock = 0;
    // ---- end training ----

    // ---- intro (gs/MatchIntro.cpp) ----
    void RenderProductionValue();
    void RenderProductionValue(CGraphics* g);
    // The walk-out presentation of the current frame.
    void RenderIntro();
    // Board 0 the line-up sheet of a side, 1 its formation board, 2 the
    // featured player's card; t the frame within the board.
    void DrawMatchIntroKeyFrame(CGraphics* g, int side, int board, int t);

    enum {
        kIntroBoards = 2,            // sequence: the opening board, then the sheets
        kIntroCard = 3,              // sequence: the featured player's card
        kIntroBoardsFrames = 480,
        kIntroCardFrames = 210,
        kIntroOpeningFrames = 40,
    };
    // Board sequence of an entrance camera step (-1 none, 1 nothing drawn).
    static int IntroSequenceOf(int step);
    // Text id of a stadium's name; -1 for ids the name table does not cover.
    static int StadiumTextId(int stadium);
    // Frame and text id of the weather board; -1 outside weathers 0-2.
    static int WeatherFrameId(int weather);
    static int WeatherTextId(int weather);
    // Side and board shown at a frame (40 and above) of the boards sequence;
    // false past its end.
    static bool IntroBoardOf(int frame, int* side, int* board, int* t);
    // Next scroll offset of a team name w pixels wide.
    static int IntroNameScroll(int offset, int w, bool home);
    // Restarts the timing when the step changes and gives the running
    // sequence (-1 none) and the frame within it.
    int StepIntroTiming(int step, int now, int* frame);
    // The featured-player card's midpoint: the featured player becomes side
    // 1's player 10 once per card.
    void UpdateIntroFeatured(int frame);

    int m_nIntroLastStep = -1;
    int m_nIntroTime[2] = {-1, -1};
    signed char m_bIntroSpecialPlayerChanged = 0;
    int m_nIntroScroll[2] = {0, 0};
    int m_nIntroChantStart = -1;  // the board whose chant was started
    // ---- end intro ----

    // ---- weather (gs/MatchWeather.cpp) ----
    void RefreshRainrop();
    void RefreshRain();
    void RefreshSnow();
    void UpdateRain();
    void UpdateRainrop();
    void UpdateSnow();
    void DrawHeavyRain();
    void DrawRainrop();
    void DrawHeavySnow();

    // One weather sprite: a frame of a sheet at a canvas point; screen drops
    // also have the clock value they start at and the steps they live.
    struct WeatherSprite {
        int32_t frame = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t start = 0;
        int32_t life = 0;
    };
    enum {
        kWeatherRecords = 15,    // screen drops, and falling snow flakes
        kRainRecords = 7,        // falling rain streaks (records 0-6)
        kWeatherRain = 1,
        kWeatherSnow = 2,
        kDropFadeSteps = 300,    // a drop fades over its last steps
        kWeatherIntensity = 100, // intensity of a rain or snow match
    };
    // Fills the tables at load for the match's weather and sets the intensity.
    void InitWeather(int weather);
    // The per-Update and per-Render steps of the current weather.
    void UpdateWeather();
    void RenderWeather();
    // The same draws onto a given canvas and sheets at a given clock and
    // camera mode (null canvas or sheet: nothing is drawn).
    void DrawHeavyRain(CGraphics* g, ASprite* pauseSheet, int cameraMode);
    void DrawRainrop(CGraphics* g, ASprite* replaySheet, int now, int cameraMode);
    void DrawHeavySnow(CGraphics* g, ASprite* replaySheet);
    // Canvas colour of a screen drop with `remaining` clock steps to live.
    static uint32_t RainropColour(int remaining);
    // Snow flakes drawn at an intensity, never more than the table holds.
    static int SnowDrawCount(int intensity);
    // May falling record i be renewed at an intensity.
    static bool CanRenewFalling(int i, int intensity);

    // Weather intensity: renewal starts above 50, record i renews from i x 20.
    static int WeatherCount;
    int m_nWeather = 0;          // 0 clear, 1 rain, 2 snow (3 and others: none)
    WeatherSprite m_Rainrop[kWeatherRecords];
    WeatherSprite m_Falling[kWeatherRecords];
    // ---- end weather ----
};

// The location line of a stadium (ids 0-16): "city, country", the city alone
// for the random stadium 16; empty for other ids. At most size - 1 characters.
void GetStadiumPositionByStadiumID(char* buf, int size, int id);
