// Trophy tracker: the player's 48 trophies in two tiers (bronze and gold),
// the counters from which most of them are earned, and the 278-byte trophy
// record that the tournament store keeps in the save file.
//
// Match, team and competition objects are read through CTrophyHooks, which
// the match code installs; without hooks the tracker sees a normal bronze
// match with no competition running.
#pragma once

#include <cstdint>
#include <vector>

class CGame;
class CPlayer;
class CTournament;

// Trophy ids 0 to 47.
enum AchievementType : int {
    ACHIEVEMENT_GOAL = 0,
    ACHIEVEMENT_HAT_TRICK = 2,
    ACHIEVEMENT_GOALS_10 = 3,
    ACHIEVEMENT_GOALS_50 = 4,
    ACHIEVEMENT_GOALS_100 = 5,
    ACHIEVEMENT_GOALS_250 = 6,
    ACHIEVEMENT_GOALS_500 = 7,
    ACHIEVEMENT_GOALS_1000 = 8,
    ACHIEVEMENT_WIN_STREAK = 9,
    ACHIEVEMENT_CLEAN_SHEETS = 10,
    ACHIEVEMENT_SHOOT_OUT = 11,
    ACHIEVEMENT_POSSESSION = 12,
    ACHIEVEMENT_EXTRA_TIME = 13,
    ACHIEVEMENT_LEAGUE_CHAMPION = 17,
    ACHIEVEMENT_UNBEATEN = 20,
    ACHIEVEMENT_FAIR_PLAY = 21,
    ACHIEVEMENT_TRAINING = 30,
    ACHIEVEMENT_STADIUMS = 31,
    ACHIEVEMENT_ONLINE_SUBMIT = 32,
    ACHIEVEMENT_KING = 36,
    ACHIEVEMENT_COMEBACK = 45,
    ACHIEVEMENT_COUNT = 48
};

enum { KX2011_STADIUM_COUNT = 17 };

// Points of each trophy: bronze row, then gold row.
extern const unsigned char kAchievementPoints[2][ACHIEVEMENT_COUNT];

// A competition ruler (cup, league or career) as the trophy rules read it.
// Every operation has a neutral answer so that a ruler implements only what
// it has.
class CTrophyRuler {
public:
    struct MatchResult {
        unsigned short team0, team1;
        unsigned short goals0, goals1;
    };
    struct CardsInfo {
        bool red;
        unsigned char yellow;
    };

    virtual ~CTrophyRuler() {}

    virtual int GetDifficult() { return 0; }
    virtual bool IsWin() { return false; }
    virtual bool IsGradeB() { return false; }
    virtual int GetMyTeamId() { return -1; }
    virtual std::vector<MatchResult> GetMyResults() { return {}; }
    virtual std::vector<CardsInfo> GetMyPlayerCardsInjurInfo() { return {}; }
    virtual int GetCurRound() { return 0; }
    virtual int GetTotalRound() { return -1; }

    // Career modes: component ruler of a match type (0 the league, 1 the
    // second component), season result codes, and the player awards, given
    // as player ids (9999 = the user's own player).
    virtual CTrophyRuler* GetTypeRuler(int /*matchType*/) { return nullptr; }
    virtual std::vector<int> GetResultInfos() { return {}; }
    virtual bool CheckManOfMatch() { return false; }
    virtual std::vector<int> GetBest11() { return {}; }
    virtual int GetBestPlayer() { return -1; }  // index into GetBest11
    virtual void InitPromisingYounger() {}
    virtual std::vector<int> GetPromisingYounger() { return {}; }
};

// What the trophy rules read of the match in progress and of the current
// competition. The defaults describe a normal bronze match without a
// competition.
class CTrophyHooks {
public:
    virtual ~CTrophyHooks() {}

    // Match device settings.
    virtual int GetAIType() { return 0; }             // 0 normal, 5 training
    virtual int GetMatchDifficulty() { return 0; }    // 0-5
    virtual int GetExtraTimeRule() { return 0; }      // 0 none, 1-3
    virtual int GetStadium() { return 0; }
    // Team manager.
    virtual int GetControlledTeam() { return 0; }     // side the user plays
    virtual int GetPeriod() { return 2; }             // 1-2 halves, 3-4 extra time, 5 shoot-out
    virtual int GetShootOutKickCount() { return 0; }
    virtual int GetPossessionTally(int /*team*/) { return 0; }
    virtual int GetTeamGoalCount(int /*team*/) { return 0; }
    virtual int GetSecondGoalTally(int /*team*/) { return -1; }
    // First of the 30 squad slots of the scorer's team holding the scorer's
    // player id; -1 when none.
    virtual int GetScorerSquadSlot(CPlayer* /*scorer*/) { return -1; }
    // Tournament store.
    virtual int GetCurTourType() { return -1; }
    virtual CTrophyRuler* GetCurTournament() { return nullptr; }
};

class CMyAchievement {
public:
    enum {
        kBlockSize = 278,
        kSquadSlots = 30,
        kCareerPlayerId = 9999,
    };
    // Where the pending (not yet shown) trophies are kept in the record:
    // the first 16 of its reserved bytes at 68, bronze then gold.
    enum { kPendingOffset = 68 };

    // The trophy record; serialised little-endian into the 278-byte block.
    struct Record {
        uint64_t owned[2];             // 0, 8: bronze, gold
        unsigned char reserved16[4];   // 16
        int32_t goalCount[2];          // 20, 24
        int32_t winStreak[2];          // 28, 32 (0-10)
        int32_t cleanSheetStreak[2];   // 36, 40 (0-5)
        uint32_t stadiums[2];          // 44, 48
        unsigned char reserved52[8];   // 52
        uint32_t footballs;            // 60
        int32_t leagueScore;           // 64
        unsigned char reserved68[208]; // 68 (68-83: pending trophies)
        unsigned char training[2];     // 276, 277
    };

    explicit CMyAchievement(CGame* game);
    ~CMyAchievement();

    void Initialize();

    // Record from and to the tournament store's trophy block. Both Save and
    // SaveLastRecord write the owned trophies and the pending new ones, so a
    // trophy won and not yet shown survives a restart.
    void Load();
    void Save();
    void SaveLastRecord();

    bool GetAchievement(AchievementType id, bool tier) const;
    void SetAchievement(AchievementType id, bool tier);
    int CalcTotalPoint(bool tier) const;

    void Goal(CPlayer* scorer, unsigned flags);
    void Goal(int slot, unsigned flags);
    void ResetMatchGoals();
    void EndMatch(int ownGoals, int conceded);

    void UpdateAchievementInCupMode();
    void CheckChampionTrophyInLeagueMode(CTrophyRuler* ruler, bool tier);
    void CheckFairPlayTrophyInCupMode(bool tier);
    void CheckKingTrophy(bool tier);

    void SetStadiumPlayed(int stadium, bool tier);
    void CheckStadiumPlayed();
    void SetFootballPlayed(int ball);
    void SetTrainingFinished(int course, bool finished);
    void UpdateTraining();
    void SubmitKXLeagueScore(int points);

    void ResetNewAchievement();
    void ResetNewAchievement(AchievementType id, bool tier);
    int CheatViewTrophies();

    // Match and competition hooks (not owned); null restores the defaults.
    void SetHooks(CTrophyHooks* hooks);
    const Record& GetRecord() const { return m_record; }
    uint64_t GetNewMask(bool tier) const { return m_newMask[tier ? 1 : 0]; }
    int GetMatchGoals(int slot) const;

    // Block layout helpers (little-endian), used by Load/Save and tests.
    static void ReadBlock(const unsigned char* block, Record* out, uint64_t* pending);
    static void WriteBlock(const Record& in, unsigned char* block);

    // Fields read and written by the screens, the match and the ball code.
    bool m_bNewAchievement;     // a trophy was won and not shown yet
    int m_nReturnScreen;        // screen to go back to after the trophy display
    bool m_bViewAll;            // the developer view of all trophies runs
    bool m_bComeback;           // the human side trailed by two goals or more
    uint64_t m_newMask[2];      // won and not yet shown: bronze, gold

private:
    CTournament* Store() const;
    CTrophyHooks* Hooks() const { return m_pHooks ? m_pHooks : &m_defaultHooks; }
    bool MatchTier();
    bool InNetworkSession() const;
    void CountGoal(bool tier);
    void AwardGoalThresholds();
    void AwardGoalTypes(unsigned flags, int bits, bool tier);
    void CountSlotGoal(int slot, bool tier);
    bool StadiumTrophyDue(bool tier) const;
    void UnbeatenCheck(CTrophyRuler* ruler, bool tier);
    static bool NoCards(CTrophyRuler* ruler);
    void WriteToStore();
    void MirrorMasks();

    CGame* m_pGame;
    Record m_record;
    uint64_t m_savedMask[2];
    unsigned short m_matchGoals[kSquadSlots];
    CTrophyHooks* m_pHooks;
    mutable CTrophyHooks m_defaultHooks;
};
