// The application object: owns every manager of the game, holds the settings
// copied from the save file, runs the game-state machine one frame at a time
// and pauses and resumes the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/GameState.h"

class CResFile;
class CResourceManager;
class CDisplay;
class GlRenderer;
class GL3DCamera;
class CM3DDevice2;
class CMenuFactory;
class CKXCamera;
class CAIManager;
class CGameMatchHost;
class CGameSoundContext;
class CGraphicsGL;
class CFont;
class CKeypad;
class CTouchpad;
class CTouchScreen;
class CTournament;
class CReplaySave;
class CSoundManager;
class CTeamManager;
class cMediaPlayer;
class CMyAchievement;
class KeyConfigManager;
struct stMenuTouchList;
struct _NewMatchInfo;

enum DisplayMode { DISPLAY_MODE_854_480 = 0, DISPLAY_MODE_480_320 = 1, DISPLAY_MODE_960_640 = 2, DISPLAY_MODE_1024_768 = 3 };

// Frame-time ring of the smoothed frame time.
extern unsigned int g_uiLastTime;
extern unsigned int g_uiPassTimeList[6];
extern int g_uiBufferIndex;
// Set by the pause screen while it shows a replay.
extern bool m_inPauseMenuReplay;

class CGame {
public:
    // The multiplayer manager the game owns: forwards three notifications.
    class CMyMultiPlayerManager3 : public CMultiPlayerManager3 {
    public:
        explicit CMyMultiPlayerManager3(CGame* game) : m_pGame(game) {}
        void OnMsg_RestartMatch() override;
        void OnMsg_ChildDisconnect(unsigned short id) override;
        void OnMsg_ParentDisconnect() override;
        std::unique_ptr<CMPM3State> CreateMatchStateObject(int state, int a, int b, int c) override;
        // The lobby's view of the match set-up of this phone.
        void SetDeviceBallType(int ball) override;
        void SetMatchSideFields() override;
        bool IsSameTeamOnBothSides() override;
        int GetPackedMatchSettings() override;
        int GetStadiumId() override;
        void ApplyMatchSettings(const MPMatchSettings& settings, int stadium) override;
        // The keepers' kits both phones store for a match of the two teams
        // in a stadium: the same on each phone, the two sides' different.
        static void SharedKeeperKits(int team0, int team1, int stadium, int kits[2]);
        // The line-up record of the pre-match hub and the pause.
        void FillSubInfo(int side, _MPM3Struct_SubInfo* record) override;
        void ApplySubInfo(int side, const _MPM3Struct_SubInfo& record) override;
        // A lost or failed Bluetooth connection: the menus and the error screen.
        void OpenErrorScreen(int code) override;
        int GetShownScreenForTransport() const override;
        void EnterMenusForTransport() override;

    private:
        void WriteOwnSettings(const _MPM3Struct_SubInfo& given);
        void ApplyRecordSettings(const _MPM3Struct_SubInfo& record);
        CTeamManager* TeamManager() const;
        enum { kLastStadiumChoice = 16 };  // stadiums 0-15, 16 a random one
        _NewMatchInfo* MatchInfo() const;
        CGame* m_pGame;
    };

    enum { kFontCount = 7, kKeyMappingSize = 12 };
    // The longest wall-clock step one frame feeds the match (ms).
    static constexpr unsigned kMaxFrameMs = 100;

    CGame();
    ~CGame();

    // Creates every manager; called once by the GL widget.
    void Initialize();
    void InitFont();
    void SetupScreen(DisplayMode mode);
    void UpdateOrientation();
    void SetupLandscape(int);
    DisplayMode GetCurrentDisplayMode();
    int SaveStartUpCheckNewDB();
    int IsFileExistNewDB(const char* name);
    void SoundInitialize(bool enable);
    void DefaultKeyMapping();

    int GetViewportWidth() const;
    int GetViewportHeight() const;
    int ScreenWidth() const;
    int ScreenHeight() const;
    // The rules' random numbers (what only looks or sounds different draws
    // from Math::PresentationRandom).
    int Random(int n);
    int Random(int a, int b);

    // Game-state machine and frame.
    void SetGameState(CGameState::GameState id);
    CGameState* CreateGameState(CGameState::GameState id);
    // Replaces the state table by a function (tests); null restores it.
    typedef CGameState* (*StateFactory)(CGame* game, int id);
    static void SetStateFactory(StateFactory factory) { s_pfnStateFactory = factory; }
    CGameState* GetCurrenState() { return m_pCurState; }
    int GetCurrenGameState() const { return m_nCurStateId; }
    int GetPendingGameState() const { return m_nPendingStateId; }
    int GetPreviousGameState() const { return m_nPrevStateId; }
    bool IsStateReady() const { return m_bStateReady; }
    void Update();
    void Paint();
    // A frame whose picture is not drawn again (nothing on it changed)
    // counts for the frame rate as a drawn one: the rate is the logic's.
    void CountUndrawnFrame();
    void UpdateLastFrameTime();
    int GetCurMTime();
    int GetTickTimeOffset(bool) const { return m_nFrameTime; }
    unsigned GetTickTimeOffsetReal() const { return m_uiLastRawFrameTime; }
    int GetFps() const { return m_nFps; }
    // Test aid: every frame counts as ms of logic time (0: the measured frame
    // time), and the frame rate the match's replay ring samples by is the
    // one of that frame time, so a match plays the same however fast the
    // frames are drawn.
    void SetFixedFrameTime(int ms) { m_nFixedFrameMs = ms > 0 ? ms : 0; }
    int GetFixedFrameTime() const { return m_nFixedFrameMs; }
    // Test aid: the seed each match's random numbers start from at its first
    // logic frame. False when none was given.
    void SetMatchSeed(uint32_t seed) { m_uMatchSeed = seed; m_bMatchSeed = true; }
    bool GetMatchSeed(uint32_t& seed) const
    {
        seed = m_uMatchSeed;
        return m_bMatchSeed;
    }
    int GetFpsModify();
    void SetFpsModify(int v) { m_nFpsModify = v; }

    // Logic clock of the match.
    void InitLogicMTime();
    void PauseLogicMTime() { m_bLogicTimeRunning = false; }
    void ResumeLogicMTime() { m_bLogicTimeRunning = true; }
    void UpdateLogicMTime();
    int GetCurLogicMTime() const { return m_nCurLogicTime; }
    int GetLastLogicMTime() const { return m_nLastLogicTime; }
    int GetLogicTickMTimeOffset() const { return m_nCurLogicTime - m_nLastLogicTime; }

    // Pause and resume.
    void Pause(bool closeConnections);
    void Resume();
    void ResumeMP();
    bool IsPaused() const { return m_bPaused; }
    bool GetPhoneEvent() const { return m_bPhoneEvent; }
    void SetPhoneEvent(bool v) { m_bPhoneEvent = v; }
    // Platform flags copied at construction: iPod, detail (always 1),
    // Bluetooth, music-library access.
    bool GetPlatformFlag(int i) const { return m_bPlatformFlags[i]; }

    // Key queries of the local player's keypad (the game's, whichever
    // object they are called on).
    bool IsKeyPressed(int mask);
    bool IsKeyReleased(int mask);
    bool IsKeyHold(int mask);
    bool IsAnyKeyPressed();
    void ClearKeyPress();
    void SetKeyMapping(bool useDefault, int* mapping);
    // The touch-rectangle list of the current situation (language state,
    // sound state, match situations) or else of the current screen.
    stMenuTouchList* GetTouchList(int variant);
    // List id GetTouchList uses at the moment (0-140), -1 without a factory.
    int GetTouchListId();
    // Touch type hit by the touch pad, or -1.
    int UpdateReplayTouchpad(int variant);

    // Starting a friendly straight away from the command line ("--match
    // [HOME AWAY] [--cpu] [--length N] [--ratio N]") once the first state has
    // prepared the menus. Without "--match", "--cpu [--length N] [--ratio N]"
    // is a developer's aid: every match then started from the screens (a
    // competition's included) is played computer against computer at that
    // length and speed.
    struct MatchStart {
        bool requested = false;
        int home = -1;     // team id 0-405; -1 the default home side
        int away = -1;     // team id 0-405; -1 the default away side
        bool cpu = false;  // the user watches a CPU-versus-CPU match (every match without --match)
        int length = -1;   // match length setting 0-4 (4 the shortest); -1 the saved setting
        int ratio = 0;     // CPU-versus-CPU speed 1, 2, 4, 8, 16 or 32; 0 leaves it at 1
    };
    enum { kDefaultHome = 12, kDefaultAway = 1 };
    // Reads the match arguments among argv; a program without "--match"
    // leaves `out` unrequested. False with a message for a bad or missing
    // value, an unknown option, a number that belongs to no option, or a
    // length or speed given with neither "--match" nor "--cpu".
    static bool ParseMatchStart(int argc, char** argv, MatchStart& out, std::string& error);
    // The start the next Initialize takes up (the program's arguments).
    static void SetStartRequest(const MatchStart& start) { s_startRequest = start; }
    const MatchStart& GetMatchStart() const { return m_matchStart; }
    // True once, for the loading of the match the program's arguments asked
    // for: that match goes straight to the pitch, without the first-match
    // tutorial a match started from the screens may open with.
    bool TakeArgumentsMatch()
    {
        const bool was = m_bArgumentsMatch;
        m_bArgumentsMatch = false;
        return was;
    }
    // Sets up a friendly between two teams (-1: the default sides) through
    // the set-up code of the screens a person passes (the play menu's
    // friendly, the teams, the kits, the pre-match hub) and starts it with
    // the hub's start item.
    void StartFriendlyMatch(int home, int away, bool cpu, int length = -1, int ratio = 0);
    // True when the program was started with "--cpu" but without "--match".
    bool CpuPlaysEveryMatch() const { return m_bCpuPlaysEveryMatch; }
    // The match set-up's two steps for that aid: before the new-match set-up
    // the length asked for; after it, both sides to the computer and the
    // speed asked for once the match has loaded. Nothing without the aid.
    void ApplyCpuMatchLength(_NewMatchInfo& info) const;
    void ApplyCpuMatchControl(_NewMatchInfo& info);
    // The match reports its moments ("kickoff", "shot", "goal", "fulltime"):
    // printed at once and kept until taken (the program's debug shots).
    void ReportMatchMoment(const char* name);
    std::vector<std::string> TakeMatchMoments();
    // The statistics screen between periods is done: the match goes on or
    // ends (nothing outside the match state).
    void EndMatchBreak();

    // Multiplayer glue.
    void InitializeMultiPlayerManager();
    void CloseAllConnections();
    // Ends the session without reporting a lost host (the screens that leave
    // a set-up): deletes the manager and clears the pointer.
    void DeleteMultiPlayerManager();
    void OnMPM3Msg_RestartMatch();
    void OnMPM3Msg_ParentDisconnect();
    void OnMPM3Msg_ChildDisconnect(unsigned short id);
    void CheckRestartMatch();
    void CheckChildDisconnect();
    void CheckIfLostParent();

    // Accessors.
    CDisplay* GetDisplay() { return m_pDisplay; }
    CGraphicsGL* GetGraphics() { return m_pGraphics; }
    CFont* GetFont(int i) { return m_pFonts[i]; }
    CMenuFactory* GetMenuFactory() { return m_pMenuFactory; }
    void SetMenuFactory(CMenuFactory* factory) { m_pMenuFactory = factory; }
    GlRenderer* GetGLRender() { return m_pGLRender; }
    GL3DCamera* GetGLCamera() { return m_pGLCamera; }
    CM3DDevice2* GetM3DDevice2() { return m_pDevice; }
    CKXCamera* GetKXCamera() { return m_pKXCamera; }
    void SetKXCamera(CKXCamera* camera) { m_pKXCamera = camera; }
    CResourceManager* GetResourceManager() { return m_pResourceManager; }
    CResFile* GetResFile() { return m_pResFile; }
    CResFile* GetNewDBResFile() { return m_pNewDBResFile; }
    CKeypad* GetKeypad() { return m_pKeypad; }
    // Keypad i: 0 the local user's, 1 and 2 the remote users' of a two-phone
    // match; null for any other index.
    CKeypad* GetKeypad(int i) { return i == 0 ? m_pKeypad : i == 1 ? m_pKeypad2 : i == 2 ? m_pKeypad3 : nullptr; }
    CTouchpad* GetTouchpad() { return m_pTouchpad; }
    CTouchScreen* GetTouchScreen() { return m_pTouchScreen; }
    CAIManager* GetAIManager() { return m_pAIManager; }
    // The match logic's view of the game (clock, keys, shared flags).
    CGameMatchHost* GetMatchHost() { return m_pMatchHost.get(); }
    CTournament* GetTournament() { return m_pTournament; }
    CReplaySave* GetReplaySave() { return m_pReplaySave; }
    CSoundManager* GetSoundManager() { return m_pSoundManager; }
    void SetSoundManager(CSoundManager* sound) { m_pSoundManager = sound; }
    cMediaPlayer* GetMediaPlayer() { return m_pMediaPlayer; }
    CMyAchievement* GetMyAchievement() { return m_pMyAchievement; }
    CMultiPlayerManager3* GetMultiPlayerManager() { return m_pMPManager; }
    int GetLanguageIndex() const { return m_nLanguageIndex; }
    void SetLanguageIndex(int index) { m_nLanguageIndex = index; }
    int GetMatchPlayerSwitch() const { return m_nPlayerSwitch; }
    void SetMatchPlayerSwitch(int v) { m_nPlayerSwitch = (v == 0 || v == 1) ? v : 0; }
    int GetMatchLength() const { return m_nMatchLength; }
    int GetDifficulty() const { return m_nDifficulty; }
    // Set by the options screen; the settings record keeps them on next.
    void SetMatchLength(int v) { m_nMatchLength = v; }
    void SetDifficulty(int v) { m_nDifficulty = v; }
    void SetNewsFeedEnabled(bool on) { m_bNewsFeed = on; }
    int* GetCurKeyMapping() { return m_pCurKeyMapping; }
    KeyConfigManager* GetKeyConfigMgr() { return m_pKeyConfigMgr; }
    void SetKeyConfigManager(KeyConfigManager* mgr) { m_pKeyConfigMgr = mgr; }
    bool IsInitialized() const { return m_bInitialized; }
    bool IsNewsFeedEnabled() const { return m_bNewsFeed; }
    int GetNewTeamUnlock() const { return m_nNewTeamUnlock; }
    void SetNewTeamUnlock(int v) { m_nNewTeamUnlock = v; }
    // Opens the save area's database archive afresh (after the roster update
    // replaced the file) in place of the registered one; false when it cannot
    // be opened, and then none is registered.
    bool ReopenNewDBResFile();
    int GetMultiPlayerWord() const { return m_nMPFrameWord; }
    void SetMultiPlayerWord(int v) { m_nMPFrameWord = v; }

    // Fields read and written directly by screens and the match.
    int m_nAIType;
    bool m_bRandomMatch;
    unsigned char m_optionBytes[5];
    bool m_bWatchingStoredReplay;
    int m_nStoredReplaySlot;
    bool m_bHistoryChallenge;
    bool m_bSavedMatch;
    bool m_bHostLost;
    bool m_bRestartRequest;
    bool m_bClientLeft;
    bool m_bClientDisconnectPending;
    int m_nNoticeCountdown;

private:
    void ApplySettingVolumes();

    static StateFactory s_pfnStateFactory;
    static MatchStart s_startRequest;

    // The match start asked for (command line), taken up when the first
    // state moves on; the speed is applied once the match has loaded.
    MatchStart m_matchStart;
    int m_nStartCvCRatio = 0;
    // Logic updates per CPU-versus-CPU step beyond the match's fastest speed
    // (the test aid's "--ratio 16" and "--ratio 32"); 1 otherwise.
    int m_nCpuMatchBoost = 1;
    enum { kMatchMaxRatio = 8, kMaxCpuMatchRatio = 32 };
    // The speed a match started now runs at, from a test aid's ratio.
    void SetStartSpeed(int ratio);
    // "--cpu" without "--match": the length (-1: the match's own) and speed
    // (0: normal) of every match.
    bool m_bCpuPlaysEveryMatch = false;
    bool m_bArgumentsMatch = false;
    int m_nCpuMatchLength = -1;
    int m_nCpuMatchRatio = 0;
    // Match steps per drawn frame of a two-phone session under "--cpu
    // --ratio N" (1 otherwise): both phones run the same number, each step
    // with its own message exchange, so the client keeps pace with the host.
    int SessionMatchSteps() const;
    std::vector<std::string> m_matchMoments;

    // Multiplayer.
    CMultiPlayerManager3* m_pMPManager;
    // Archives and screen.
    CResFile* m_pResFile;
    CResourceManager* m_pResourceManager;
    CDisplay* m_pDisplay;
    GlRenderer* m_pGLRender;
    GL3DCamera* m_pGLCamera;
    CM3DDevice2* m_pDevice;
    CMenuFactory* m_pMenuFactory;
    CKXCamera* m_pKXCamera;
    int m_nScreenHeight;
    int m_nScreenWidth;
    int m_nLanguageIndex;
    CResFile* m_pNewDBResFile;
    CAIManager* m_pAIManager;
    std::unique_ptr<CGameMatchHost> m_pMatchHost;
    // The sound director's view of the game (set on the director at start).
    std::unique_ptr<CGameSoundContext> m_pSoundContext;
    bool m_bInitialized;
    // State machine.
    CGameState* m_pCurState;
    int m_nCurStateId;
    int m_nPendingStateId;
    int m_nPrevStateId;
    bool m_bStateReady;
    // Canvas, fonts, input.
    CGraphicsGL* m_pGraphics;
    CFont* m_pFonts[kFontCount];
    CKeypad* m_pKeypad2;
    CKeypad* m_pKeypad3;
    CKeypad* m_pKeypad;
    CTouchpad* m_pTouchpad;
    // Frame rate and frame time.
    void CountFrame(unsigned now);
    unsigned m_uiLastFpsTime;
    int m_nFpsFrames;
    int m_nFps;
    int m_nFpsModify;
    int m_nFrameTime;
    unsigned m_uiLastRawFrameTime;
    int m_nFixedFrameMs = 0;
    uint32_t m_uMatchSeed = 0;
    bool m_bMatchSeed = false;
    // Owned managers.
    CTournament* m_pTournament;
    CReplaySave* m_pReplaySave;
    CSoundManager* m_pSoundManager;
    cMediaPlayer* m_pMediaPlayer;
    CMyAchievement* m_pMyAchievement;
    int m_defaultKeyMapping[kKeyMappingSize];
    int m_customKeyMapping[kKeyMappingSize];
    int* m_pCurKeyMapping;
    KeyConfigManager* m_pKeyConfigMgr;
    int m_nMatchLength;
    int m_nDifficulty;
    int m_nPlayerSwitch;
    bool m_bPhoneEvent;
    bool m_bPaused;
    CTouchScreen* m_pTouchScreen;
    int m_nMPFrameWord;
    int m_nNewTeamUnlock;
    bool m_bPlatformFlags[4];
    bool m_bNewsFeed;
    // Logic clock.
    int m_nLastLogicTime;
    int m_nCurLogicTime;
    bool m_bLogicTimeRunning;
};
