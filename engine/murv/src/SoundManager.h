// The game's sound director: music, effects, crowd ambience and chants,
// commentary, the three volumes of the options, nested pause and resume, and
// the relay of the host's sounds to the client phone of a two-phone match.
// Sounds play through the sound layer (ISoundLayer, the real one is CSound),
// which Initialize creates; without a layer everything is silent and the
// volume setters only store their values.
//
// The director sits below the game in the library order, so what it reads of
// the game and the match (game state, match state, clock, ball, replay and
// multiplayer flags) comes through ISoundContext, which the program installs
// with SetContext. Without one it behaves as outside any match.
#pragma once

#include <vector>

class CTeamManager;
class ISoundLayer;

// What the sound director reads of the game, the match and the multiplayer
// manager. Every answer has a neutral default: no game state, no match, no
// multiplayer manager. The program implements it over CGame and the match
// objects; tests script it.
class ISoundContext {
public:
    virtual ~ISoundContext() {}

    // --- Game (CGame) --------------------------------------------------------
    // Id of the current game state (2 menus, 3 match, 13 trophies); -1 none.
    virtual int GetGameStateId() const { return -1; }
    // True once the current game state has loaded and runs (load phase 1).
    virtual bool IsGameStateRunning() const { return false; }
    // 0 outside training, else the AI type of the drill.
    virtual int GetTrainingMode() const { return 0; }
    virtual bool IsPenaltyGame() const { return false; }
    virtual bool IsHistoryChallenge() const { return false; }
    virtual bool IsContinuedMatch() const { return false; }
    // The frame-rate modifier (30 nominal).
    virtual int GetFpsModify() const { return 30; }
    // A random number 0..n, both inclusive, from the presentation stream (a
    // sound variant never moves the rules' numbers).
    virtual int Random(int n);

    // --- Match objects (CAIManager, CDevice, CTeamManager) --------------------
    virtual bool HasAIManager() const { return false; }
    // Control mode of the match set-up (2 computer against computer).
    virtual int GetControlMode() const { return 0; }
    // Logic frames per frame in an accelerated computer match (1, 2, 4, 8).
    virtual int GetCvCUpdateRatio() const { return 1; }
    // The match device's current training state.
    virtual int GetTrainingState() const { return 0; }
    virtual int GetMatchState() const { return 0; }
    // 1, 2 halves; 3, 4 extra time; 5 shoot-out.
    virtual int GetPeriod() const { return 1; }
    // 12,000 units per game minute.
    virtual int GetMatchClock() const { return 0; }
    // The ball's position along the pitch (only its sign matters).
    virtual int GetBallX() const { return 0; }
    virtual int GetEntranceStep() const { return 0; }
    // Team 0's team number: its database team id plus one.
    virtual int GetHomeTeamNumber() const { return 0; }
    virtual bool IsReplayRunning() const { return false; }
    virtual bool IsGoalReplay() const { return false; }

    // --- Multiplayer (CMultiPlayerManager3) -----------------------------------
    virtual bool HasMultiPlayerManager() const { return false; }
    virtual bool IsMultiPlayerHost() const { return false; }

    // --- Watching -------------------------------------------------------------
    // Told of every request as it arrives, before any filter: "play" (PlaySFX),
    // "music", "stream" (PlayStream), "sequence" (PlayConcat, all its ids).
    virtual void OnSoundRequest(const char* /*request*/, const int* /*ids*/, int /*count*/) {}
};

class CSoundManager {
public:
    CSoundManager();
    virtual ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Game-state ids and match states the director tests.
    enum { kGameStateMatch = 3 };
    enum { kMatchStateOpenPlay = 1 };

    // --- Life cycle --------------------------------------------------------
    // Creates the sound layer (once; a later call re-applies the volumes).
    void Initialize(bool setPackPath);
    // Per-frame step with the elapsed milliseconds.
    void Update(int frameMs);
    // Only the engine step of the layer.
    void updateEngine(int ms);

    // The game's view for the director; null restores the neutral one. Not owned.
    void SetContext(ISoundContext* context);
    ISoundContext* GetContext() const { return m_pContext; }
    void SetTeamManager(CTeamManager* teamManager) { m_pTeamManager = teamManager; }
    ISoundLayer* GetSoundLayer() const { return m_pSound; }
    bool HasSoundLayer() const { return m_pSound != nullptr; }

    // --- Volumes (0..99, larger values are clamped) --------------------------
    void SetVolume(unsigned v);
    void SetMusicVolume(unsigned v, int channel);
    void SetMusicVolumeNoPlay(unsigned v);
    void setVolumeForIpod(unsigned v);
    void SetSfxVolume(unsigned v);
    void SetVoiceVolume(unsigned v);

    // --- Music and effects ---------------------------------------------------
    void PlayMusic(unsigned musicId, bool loop);
    void StopBGM();
    void PlaySFX(unsigned soundId, int loop, int third);
    void StopSFX(int id);
    void Stop(int group);
    void StopBGSFX();
    void StopAll();
    void stopExcept(int id);
    bool isPlaying(int id);
    void UnloadAllEffect();

    // --- Nested pause: every Pause needs one Resume ----------------------------
    void Pause(int timeMs);
    void Resume(int timeMs);

    // --- Two-phone relay -------------------------------------------------------
    // Up to two queued ids, packed low/high, 0xFFFF for none.
    unsigned GetCurrnetSound();
    void PlaySoundForClient(unsigned packed);
    void ClearSoundList();

    // --- crowd ambience and chants ---
    // (Declared here first so that the game's callers and the director's own
    // Update, Pause and Resume compile; defined in SoundManagerCrowd.cpp.)
    void StartBankBGM();
    void StopBankSound(int);
    void ResumeBankBGM();
    void CloseBGM();
    // The per-frame crowd and chant step, called by Update.
    void UpdateBGSFX(unsigned);
    // The crowd's share of Pause (after the pause mark is set, before the
    // layer pauses) and of Resume (after the layer resumed, in every case).
    void CrowdOnPause();
    void CrowdOnResume();
    // Starts one crowd sound; crowd segments never cut each other.
    void PlayBankSound(int id);
    // Chooses the next crowd segment into m_nCurCrowdSegment.
    void DecideNoise();
    // Queues a segment id (81 or 29) that DecideNoise takes first.
    void pushNoise(int id);
    // Records the requested mood (49 busy, 78 quiet) as the crowd target.
    void SetBusyNoiseFlag(bool busy);
    // A chant or ambience id for the home team (always one outside training
    // modes 5, 7 and 8, which give -1).
    int DecideChants();
    static bool isSouthAmericanTeam(int teamId);
    // The next counted frame starts a chant.
    void SetBeginBGSFX();

    // Crowd segments, chained one after another.
    enum {
        kCrowdBusyLoop = 49,
        kCrowdQuietLoop = 78,
        kCrowdBusyToQuiet = 29,
        kCrowdQuietToBusy = 81,
        kChantTimerFrames = 1200,  // frames without a chant before the next
    };

    bool m_bAmbienceOn = false;         // crowd scheduling switched on
    bool m_bAmbienceSuspended = false;  // paused by the match code
    int m_nCurCrowdSegment = kCrowdBusyLoop;  // -1 after CloseBGM
    int m_nCrowdTarget = -1;            // mood of SetBusyNoiseFlag (49 or 78)
    int m_nCurBankSound = -1;           // id last started by PlayBankSound
    std::vector<int> m_vCrowdQueue;     // pushed segment ids, oldest first
    int m_nChosenChant = -1;            // result of the last DecideChants
    int m_nCurChant = -1;               // chant last started by the timer
    int m_nChantTimer = 0;              // frames counted without a chant
    // --- end crowd ---

    // --- commentary ---
    // (Declared here first for the director's Update, Pause and StopAll;
    // defined in SoundManagerCommentary.cpp.)
    void StopStream(signed char);
    // Advances an active sequence; Update calls it with a layer, unpaused.
    void UpdateConcat();
    // Ends the sequence: inactive, not in music mode, items emptied.
    void EndConcat();
    // One commentary piece as the current stream; goal calls and the first
    // goal line cut in, anything else waits for silence.
    void PlayStream(int id, signed char);
    bool isPlayingCurrentStream();
    // Plays the ids one after another (an empty list is ignored).
    void PlayConcat(std::vector<int> ids, bool music);
    // Called once per frame: first now, second 33 calls later.
    void Play2Sounds(int first, int second);
    void Clear2Sounds();

    // Name lookup over the compiled-in tables (SoundNameTables.h).
    typedef char NameKey[16];
    // Sound id of score n (0..40) said high (low 0) or low (low 1); -1 for
    // a number without a recording.
    static int FindScoreSound(int n, int low);
    // The kcNameList row of a surname, or -1; adds the number of recorded
    // intonations found (1..3) to variants.
    static int FindSoundIndex(const char* name, int& variants);
    // The kcTeamNameList row of a team's recording in variant 0..4, or -1.
    static int FindTeamSound(const char* name, int variant);
    // The lowest of the first count rows (team or surname table) matching
    // key, or -1.
    static int BinarySearch(const char* key, int count, bool teams);
    // The same lookups over a given sorted table.
    static int FindSoundIndexIn(const NameKey* table, int rows, const char* name, int& variants);
    static int FindTeamSoundIn(const NameKey* table, int rows, const char* name, int variant);
    static int BinarySearchIn(const NameKey* table, int rows, const char* key, int count);
    // 0 when name matches key (a key may go on with a '.' suffix), else the
    // difference of the first differing bytes, unsigned.
    static int KX_strcmp(const char* name, const char* key);
    static bool IsLetter(char c);

    enum {
        kStreamEnd = 4796,
        kStreamFirstGoal = 4830,
        kStreamGoalFirst = 4854,
        kStreamGoalLast = 4857,
        kStreamHalfTime = 4878,
        kPairDelayCalls = 33,
    };

    int m_nCurStream = -1;            // commentary id last started, -1 none
    bool m_bConcatActive = false;     // a sequence is being played
    bool m_bConcatMusic = false;      // the sequence plays music tracks
    int m_nConcatIndex = -1;          // position of the current item
    std::vector<int> m_vConcat;       // the sequence's ids
    bool m_bPairFirstPlayed = false;  // Play2Sounds state
    bool m_bPairSecondPlayed = false;
    int m_nPairDelay = kPairDelayCalls;
    // --- end commentary ---

    int m_nCurMusicId;       // -1 when no music is current
    bool m_bPaused;          // set by the first Pause, cleared when the last pause ends
    int m_nPauseDepth;       // Pause calls not yet matched by Resume
    int m_nMusicVolume;      // 0..99
    int m_nVoiceVolume;      // 0..99
    int m_nSfxVolume;        // 0..99
    CTeamManager* m_pTeamManager;  // the match control (not owned)
    std::vector<int> m_vRelayQueue;  // ids waiting for the client phone

protected:
    // Makes the sound layer; tests return a recording one.
    virtual ISoundLayer* CreateSoundLayer(bool setPackPath);
    // The installed context, or the neutral one.
    const ISoundContext& Ctx() const { return *m_pContext; }
    ISoundContext& MutableCtx() { return *m_pContext; }
    // True in the match game state while it runs.
    bool InRunningMatch() const;

    ISoundLayer* m_pSound;   // owned
    ISoundContext* m_pContext;  // never null
};
