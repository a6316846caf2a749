// The match device: the one object that knows the fixed order in which
// everything on the pitch is updated in one logic frame, and that prepares
// the match objects for a new match from the match set-up record. It also
// holds the formation and AI data files, the training lesson state and the
// per-frame clock step. Created once by the match object manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "src/game/ai/match/AIBase.h"
#include "src/game/ai/match/AIType.h"
#include "src/game/ai/match/data/AIInfo.h"
#include "src/game/ai/match/data/FormationData.h"

class CSoundManager;
class CTeam;
class CTeamManager;
class IMatchHost;

// Who the user controls (a word of the set-up record).
enum CONTROL_MODE : int32_t {
    CONTROL_MODE_SIDE = 0,        // the user controls a side
    CONTROL_MODE_HERO = 1,        // the user controls one player (career of one player)
    CONTROL_MODE_CPU_VS_CPU = 2,  // the user watches
};

// Training lesson states (1 = no training; 25..41 the touch-pad tutorial).
enum _TrainingState : int32_t {
    TRAINING_STATE_NONE_SET = 0,
    TRAINING_STATE_OFF = 1,
    TRAINING_STATE_CHOICE = 2,
    TRAINING_STATE_KICK = 3,
    TRAINING_STATE_KIND8_FIRST = 11,
    TRAINING_STATE_TP_FIRST = 25,
    TRAINING_STATE_TP_UPDATE_FIRST = 26,
    TRAINING_STATE_TP_LAST = 41,
};

// Step of the touch-pad tutorial.
enum _TouchPadStep : int32_t {
    TP_STEP_RESET = 0,
    TP_STEP_SCRIPTED = 1,
    TP_STEP_HUMAN = 2,
    TP_STEP_RESULT = 3,
};

// A line-up entry of the set-up record: status byte and squad slot.
struct _NewMatchLineUp {
    uint8_t m_nStatus;  // 2 playing; 6 sent off at the start of a history challenge
    uint8_t m_nSlot;
};

// A squad record of the set-up record, copied into the team's squad list;
// byte 4 is the per-player flag that a history challenge sets.
struct _NewMatchSquadRecord {
    enum { kChallengeFlag = 4 };
    uint8_t m_Bytes[8];
};

// The 972-byte match set-up record. Its layout is fixed (the continue-match
// snapshot stores it byte for byte): little-endian fields at fixed offsets,
// every byte a named field or named reserve, no padding.
struct _NewMatchInfo {
    enum {
        kSize = 972,
        kSlots = 30,
        // Offsets of the fields (for code that addresses the record as bytes).
        kSetupValue = 0,      // int16
        kWeather = 4,         // int32: 0 clear, 1 rain, 2 snow
        kNight = 8,           // int32: 1 for a night match
        kExtraTimeRule = 12,  // int32
        kAIType = 16,         // int32
        kControlMode = 20,    // int32
        kHeroSlot = 24,       // int16
        kControlSlot = 26,    // int16
        kTutorial = 28,       // 8-bit
        kDifficulty = 32,     // int32 0..5
        kMatchLength = 36,    // int32 0..4
        kStadium = 40,        // int16
        kBallType = 42,       // int16
        kField44 = 44,        // int16
        kField46 = 46,        // int16
        kSubstitutions = 48,  // int16
        kTeam0 = 50,          // uint16
        kTeam1 = 52,          // uint16
        kFormation0 = 54,     // uint16
        kFormation1 = 56,     // uint16
        kRuleFlags = 58,      // 2 x 8-bit
        kLineUp0 = 60,        // 30 x 2 bytes
        kLineUp1 = 120,
        kKit0 = 180,          // int16
        kKit1 = 182,
        kField184 = 184,      // int32
        kField188 = 188,
        kSquad0 = 192,        // 30 x 8 bytes
        kSquad1 = 432,
        kSlotBytes0 = 672,    // 30 bytes: side 0 per-slot byte
        kSlotBytes1 = 702,    // 30 bytes: side 1 per-slot byte
        kWind = 732,          // uint16
        kTemperature = 734,   // int16
        kLastFoulCard = 736,  // int32
        kRefereeOutrage = 740,
        kCoachProtest = 741,
        kCoachProtestFlag = 742,
        kStoppageScenes = 743,
        kChallenge = 744,
        kSnapFormation = 748,  // int32
        kSnapGridColumn = 756, // 11 x int32
        kSnapGridRow = 844,    // 11 x int32
        kSnapTactic = 932,     // 5 x (int32, int32)
    };

    int16_t m_nSetupValue;        // drawn at defaulting: 5..15
    int16_t m_nField2;
    int32_t m_nWeather;           // 0 clear, 1 rain, 2 snow
    int32_t m_nNight;             // 1 for a night match
    int32_t m_nExtraTimeRule;     // 0 none, 1 extra time, 2 and 3 extra time with end-of-period rules
    int32_t m_nAIType;            // AI_TYPE
    int32_t m_nControlMode;       // CONTROL_MODE
    int16_t m_nHeroSlot;          // career of one player: the hero's squad slot
    int16_t m_nControlSlot;       // the slot the user controls (-1 while the hero does not play)
    uint8_t m_bFirstMatchTutorial;
    uint8_t m_Reserved29[3];
    int32_t m_nDifficulty;        // 0..5
    int32_t m_nMatchLength;       // 0 = 5, 1 = 10, 2 = 15, 3 = 20 minutes; 4 the shortest
    int16_t m_nStadium;
    int16_t m_nBallType;
    int16_t m_nField44;
    int16_t m_nField46;
    int16_t m_nSubstitutions;     // substitutes allowed per side
    uint16_t m_nTeamID[2];        // team id of side 0 and side 1
    uint16_t m_nFormation[2];     // formation index 0..23 of side 0 and side 1
    uint8_t m_bRuleFlag[2];
    _NewMatchLineUp m_LineUp[2][kSlots];
    int16_t m_nKit[2];
    int32_t m_nField184;
    int32_t m_nField188;
    _NewMatchSquadRecord m_Squad[2][kSlots];
    uint8_t m_SlotByte[2][kSlots];
    uint16_t m_nWind;
    int16_t m_nTemperature;
    int32_t m_nLastFoulCard;      // 2 after a yellow card, 3 after a red card
    uint8_t m_nRefereeOutrage;    // 0..99
    uint8_t m_nCoachProtest;      // 1..5
    uint8_t m_bCoachProtestFlag;
    uint8_t m_bStoppageScenes;    // 1 shows the stoppage scenes and event overlays
    uint8_t m_nChallenge;         // history challenge number, 0xFF outside challenges
    uint8_t m_Reserved745[3];
    int32_t m_nSnapFormation;     // snapshot: side 0's formation index
    int32_t m_nReserved752;
    int32_t m_nSnapGridColumn[11];
    int32_t m_nReserved800[11];
    int32_t m_nSnapGridRow[11];
    int32_t m_nReserved888[11];
    struct SnapTactic {
        int32_t m_nValue;
        int32_t m_nExtra;
    };
    SnapTactic m_SnapTactic[5];   // snapshot: side 0's tactic words 0, 11, 13, 12, 18

    // The record as bytes (little-endian host).
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
    int32_t GetInt(int off) const
    {
        int32_t v;
        std::memcpy(&v, Bytes() + off, 4);
        return v;
    }
    void SetInt(int off, int32_t v) { std::memcpy(Bytes() + off, &v, 4); }
    int16_t GetShort(int off) const
    {
        int16_t v;
        std::memcpy(&v, Bytes() + off, 2);
        return v;
    }
    void SetShort(int off, int16_t v) { std::memcpy(Bytes() + off, &v, 2); }
};

static_assert(sizeof(_NewMatchInfo) == _NewMatchInfo::kSize, "the set-up record is 972 bytes");
static_assert(offsetof(_NewMatchInfo, m_nDifficulty) == _NewMatchInfo::kDifficulty, "set-up record layout");
static_assert(offsetof(_NewMatchInfo, m_nTeamID) == _NewMatchInfo::kTeam0, "set-up record layout");
static_assert(offsetof(_NewMatchInfo, m_LineUp) == _NewMatchInfo::kLineUp0, "set-up record layout");
static_assert(offsetof(_NewMatchInfo, m_nKit) == _NewMatchInfo::kKit0, "set-up record layout");
static_assert(offsetof(_NewMatchInfo, m_Squad) == _NewMatchInfo::kSquad0, "set-up record layout");
static_assert(offsetof(_NewMatchInfo, m_SlotByte) == _NewMatchInfo::kSlotBytes0, "set-up record layout");
static_assert(offsetof(_NewMatchInfo, m_nWind) == _NewMatchInfo::kWind, "set-up record layout");
static_assert(offsetof(_NewMatchInfo, m_nLastFoulCard) == _NewMatchInfo::kLastFoulCard, "set-up record layout");
static_assert(offsetof(_NewMatchInfo, m_nChallenge) == _NewMatchInfo::kChallenge, "set-up record layout");
static_assert(offsetof(_NewMatchInfo, m_nSnapFormation) == _NewMatchInfo::kSnapFormation, "set-up record layout");
static_assert(offsetof(_NewMatchInfo, m_nSnapGridColumn) == _NewMatchInfo::kSnapGridColumn, "set-up record layout");
static_assert(offsetof(_NewMatchInfo, m_nSnapGridRow) == _NewMatchInfo::kSnapGridRow, "set-up record layout");
static_assert(offsetof(_NewMatchInfo, m_SnapTactic) == _NewMatchInfo::kSnapTactic, "set-up record layout");

// The history challenges' match rules, one row of 14 bytes per challenge:
// 0 number; 1, 2 the squad slot (1-based, 0 none) of a player of the first /
// other team who starts sent off; 3 extra time; 4 shoot-out rule; 5 starting
// minute; 6 restart at the start (0 kick-off, else goal kick); 7, 8 goals of
// the first / other team; 9 match length in minutes; 10 difficulty + 1; 11,
// 12 read by the match control; 13 weather.
enum { kHistoryChallenges = 22, kHistoryChallengeColumns = 14 };
extern const uint8_t HistoryChallengeMatchInfos[kHistoryChallenges][kHistoryChallengeColumns];

// The steps of one logic frame, called by CDevice::RunLogicFrame in the
// frame's fixed order. The device's own implementation drives the real
// match objects; tests substitute one that records the calls.
class IDeviceFrameSteps {
public:
    virtual ~IDeviceFrameSteps() {}
    virtual void CalGridCoordinates(int team) = 0;
    virtual void UpdateInfo() = 0;
    virtual void UpdateBallInfo() = 0;
    virtual void UpdatePlacement() = 0;
    virtual void UpdateRefereePool() = 0;
    virtual void UpdateRefereeAI(int official) = 0;
    virtual void UpdateRefereePosition(int official) = 0;
    virtual bool IsInteractionUIHelpMode() = 0;
    virtual void UpdateCoach(int team) = 0;
    virtual void UpdateTeamAI(int team) = 0;
    virtual void UpdateAudiences() = 0;
    virtual void UpdatePlayerAI(int team, int slot) = 0;
    virtual void UpdateFatigue(int team, int slot) = 0;
    virtual void UpdatePosition(int team, int slot) = 0;
    virtual int GetMatchState() = 0;
    // The incoming substitute of a substitution (false when there is none).
    virtual bool HasSubstitute() = 0;
    virtual void UpdateSubstitutePlayerAI() = 0;
    virtual void UpdateSubstitutePosition() = 0;
    virtual bool IsBallCaptured() = 0;
    virtual void ShoveAll() = 0;
    virtual void UpdateTPTraining() = 0;
    virtual void SwitchNextTrainingState() = 0;
    // Animation and movement one frame on.
    virtual void AdvancePlayer(int team, int slot) = 0;
    virtual void AdvanceReferee(int official) = 0;
    virtual void AdvanceCoach(int team) = 0;
    virtual void AdvanceSubstitute() = 0;
};

class CDevice : public CAIBase {
public:
    enum {
        kOfficials = 4,
        kFieldPlayers = 11,
        kTrainingSwitchFrames = 60,  // frames a finished lesson waits before the next
    };

    CDevice();
    virtual ~CDevice();
    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;

    // One logic frame on the host or in a single-phone match.
    void UpdateAI();
    // One logic frame over the given steps (UpdateAI runs it over the real
    // match objects).
    void RunLogicFrame(IDeviceFrameSteps& steps);
    void AdvanceFrame();
    void UpdateAIForClient();
    void AdvanceFrameForClient();
    // The same three over the given steps.
    void RunAdvanceFrame(IDeviceFrameSteps& steps);
    void RunClientFrame(IDeviceFrameSteps& steps);
    void RunClientAdvanceFrame(IDeviceFrameSteps& steps);

    // Prepares every match object for a new match.
    void NewMatch(AI_TYPE requested, signed char client);
    // Writes the set-up defaults into info, or into the device's own record
    // when info is null.
    void InitializeNewMatchInfo(_NewMatchInfo* info);
    void InitBaLMatch();
    void InitTactic();

    _NewMatchInfo* GetMatchInfo() { return &m_NewMatchInfo; }
    const _NewMatchInfo* GetMatchInfo() const { return &m_NewMatchInfo; }
    AI_TYPE GetAIType() const { return (AI_TYPE)m_NewMatchInfo.m_nAIType; }
    int GetControlMode() const { return m_NewMatchInfo.m_nControlMode; }
    int GetClockStep() const { return m_nClockStep; }
    bool IsClient() const { return m_bClient != 0; }
    void SetSoundManager(CSoundManager* sound) { m_pSoundManager = sound; }
    CSoundManager* GetSoundManager() const { return m_pSoundManager; }

    // Formation record 0..23 (an index outside gives record 0), grid lines
    // 0..3 (outside: 0).
    const _TeamFormation* GetTeamFormationInfo(int index) const { return m_FormationData.GetTeamFormationInfo(index); }
    short GetRowGridLine(int index) const { return m_FormationData.GetRowGridLine(index); }
    short GetColumnGridLine(int index) const { return m_FormationData.GetColumnGridLine(index); }
    const CFormationData& GetFormationData() const { return m_FormationData; }
    const CAIInfo& GetAIInfo() const { return m_AIInfo; }
    int GetAIParam(int word) const { return m_AIInfo.GetAIParam(word); }

    // Data files (constructor) and difficulty.
    void LoadFormationInfo();
    void InitAIInfo();
    int getDifficultySetting(int var, int level) const;
    void setDifficultySetting(int var, int level);
    void setAllDifficultySetting(int level);
    // Sets up the tactic of the team the user controls for the coming match.
    void InitTeamTacticForUser(CTeam* team);
    // Gives a team the default tactic of formation f.
    void LoadDefaultTeamTactic(CTeam* team, int formation);
    // Loads both sides' teams from the database (ids[side]) with their own
    // formations (0 when the record's is out of range) and the formations'
    // default tactics, and writes teams and formations into the set-up record.
    void LoadSidesFromDatabase(CTeamManager* tm, const int ids[2]);

    // Direction of the auto-run arrow of the local user's player.
    int bFocusPlayerAutoFastRun(int* dir);

    // Training lessons and the touch-pad tutorial.
    AI_TYPE InitTrainingState(AI_TYPE ai);
    void SetTrainingState(_TrainingState s);
    void SetNextTrainingState(_TrainingState s);
    void SwitchNextTrainingState();
    int WaitTrainingStateComplete(_TrainingState s);
    int IsWaitingStateComplete(_TrainingState s, unsigned n);
    int IsTrainingStateComplete(_TrainingState s, unsigned n);
    // The touch-pad tutorial (TouchPadTraining.cpp). Start turns a match set
    // up by NewMatch into tutorial state s (25-41) and gives its scripted
    // command; false (nothing changed) for another state or without the
    // team manager and ball.
    bool StartTouchPadTutorial(_TrainingState s);
    // A tutorial state whose script runs every logic frame (26-41).
    bool InTouchPadTutorial() const
    {
        return m_nTrainingState >= TRAINING_STATE_TP_UPDATE_FIRST && m_nTrainingState <= TRAINING_STATE_TP_LAST;
    }
    void InitializeTouchPadTraining(_TouchPadStep step);
    void SetTPStep(_TouchPadStep step);
    void SetNextTPStep() { SetTPStep((_TouchPadStep)(m_nTPStep + 1)); }
    void SetResult(int8_t r);
    int8_t GetTPResult() const { return m_nTPResult; }
    _TouchPadStep GetTPStep() const { return m_nTPStep; }
    void UpdateTPTraining();
    _TrainingState GetTrainingState() const { return m_nTrainingState; }

    // Members in the order of the device's record.
    int32_t m_nClockStep;             // match-clock units per logic frame
    _NewMatchInfo m_NewMatchInfo;
    int8_t m_bClient;                 // the client of a two-phone match
    CSoundManager* m_pSoundManager;   // not owned
    CFormationData m_FormationData;   // formations, tactics, header bytes, grid lines
    // Training block.
    int32_t m_nTrainingCounter;
    _TrainingState m_nNextTrainingState;
    _TrainingState m_nWaitedTrainingState;
    _TrainingState m_nTrainingState;
    int8_t m_bTrainingPending;
    int8_t m_bTutorial;
    int8_t m_nTPResult;
    int8_t m_bTPResultEnable;
    _TouchPadStep m_nTPStep;
    IMatchHost* m_pGame;              // the program around the match, not owned
    CAIInfo m_AIInfo;                 // the AI parameter block
};

// Frame-time factor for per-frame counters: 1.0 near 33 ms and above, else t / 33.
float getTimeBasedInc();
