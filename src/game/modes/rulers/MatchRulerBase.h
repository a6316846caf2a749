// CMatchRuler: the base of the single-competition rulers (leagues, cups,
// friendlies). It holds the fixtures round by round with their results, the
// table, every player's statistics row, the user's morale and card lists and
// the match settings of the competition; it closes a round by simulating the
// matches the user did not play, and answers the screens' questions.
//
// A round's cycle: the user's match report goes in (cards, result, goals,
// ratings), SetCurMatchRecord closes the round, IncRound moves on. A round
// the user does not play is closed and advanced by GotoNextRound.
//
// The ruler record (Save/Load) is the settings part (307 bytes) followed by
// the rounds, the table, the player rows and the user's two 30-entry lists.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/rulers/RulerRecords.h"

class CMatchRuler : public IMatchRuler {
public:
    enum {
        kSettingsSize = 307,
        kOlderSettingsSize = 187,
        kSquadListSize = 30,
        kListBlockSize = 150,    // 30 entries of 5 bytes
        kMaxTableRows = 406,
        kMaxPlayerRows = 9999,
        kPlayerRowSize = 13,
        kTableRowSize = 20,
        kResultSize = 8,
        kOlderHeroId = 9152,
        kHeroId = 9999,
        kReportEntries = 60,     // match report: 30 home squad places, then 30 away
        kLeadersShown = 100,
    };

    CMatchRuler();
    ~CMatchRuler() override;

    // ISerialable. Load reads into a copy and takes it over only when the
    // whole record is sound (see LoadRecord), so a damaged record leaves the
    // ruler as it was.
    void Save(CStream& stream, bool settingsOnly) override;
    void Load(CStream& stream, bool settingsOnly, bool olderLayout) override;
    // Load with its outcome: false when the record's counts do not fit the
    // capacity (bytes the record may use from the stream's position; -1: the
    // bytes left in the stream) or the stream ends early; the ruler is then
    // unchanged.
    bool LoadRecord(CStream& stream, bool settingsOnly, bool olderLayout, int capacity = -1);
    // Whether the last Load took the record.
    bool LastLoadSucceeded() const { return m_bLastLoadOk; }
    // Bytes of the full record Save writes.
    int GetRecordSize() const;

    // IMatchRuler.
    std::vector<MatchResult>& GetCurRoundMatchResults() override;
    std::vector<MatchResult>& GetLastRoundMatchResults() override;
    std::vector<MatchResult>& GetRoundMatchResults(int round) override;
    std::vector<MatchResult> GetMyResults() override;
    std::vector<PlayerGoalAssist>& GetPlayerSorted(SORT_TYPE type) override;
    std::vector<TeamSortItem>& GetTeamSorted() override { return m_table; }
    uint32_t GetCurMatch() override;
    uint32_t GetCurHomeSwapMatch() override;
    bool HasMatch() override;
    int GetTeamCount() override;
    void InitTeams(std::vector<uint16_t>& teams, uint16_t myTeam, int type) override;
    void InitTeams(uint16_t, int) override {}
    void GotoNextRound() override;
    void IncRound() override;
    void SetCurMatchRecord(const MatchResult& result) override;
    void SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info) override;
    void SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>& report) override;
    std::vector<PlayerCardsInjuryInfo>& GetMyPlayerCardsInjurInfo() override { return m_myCards; }
    bool IsEnd() override { return false; }
    bool IsGrouped() override { return false; }
    void SetTimeType(MATCHLENGTH_TYPE type) override { m_nTimeType = type; }
    void SetDifficult(MATCH_DIFFICULTY difficulty) override { m_nDifficult = difficulty; }
    void SetBallType(char ball) override { m_nBallType = (signed char)ball; }
    // The auto-save switch (slots 27 and 32 of the interface).
    void SetAutoSave(bool on) override { m_bAutoSave = on; }
    bool GetAutoSave() const override { return m_bAutoSave; }
    int GetMatchType() const override { return IsElimination() ? 1 : 0; }
    MATCHLENGTH_TYPE GetTimeType() const override { return m_nTimeType; }
    MATCH_DIFFICULTY GetDifficult() const override { return m_nDifficult; }
    int GetBallType() override { return m_nBallType; }
    uint16_t GetMyTeamId() const override { return m_nMyTeamId; }
    uint16_t GetCurRound() override { return (uint16_t)m_nCurRound; }
    uint16_t GetTotalRound() override { return (uint16_t)m_rounds.size(); }
    bool IsElimination() const override = 0;
    bool IsWin() const override { return false; }
    bool IsGameOver() const override { return false; }
    bool IsHomeTeam() override;
    std::vector<uint16_t> GetEliminationTeams() const override { return {}; }
    std::list<std::vector<uint16_t>> GetEliminationTree() const override { return {}; }
    void GetPlayerSorted(std::vector<_OnePlayerScore>& out, SORT_TYPE type) override;
    bool IsDraw(const MatchResult& result) override;
    std::vector<MoraleEnergy>& GetCpuMoraleEnergy() override { return m_cpuMorale; }
    std::vector<MoraleEnergy>& GetMyMoraleEnergy() override { return m_myMorale; }
    int GetRankingRound(uint16_t) override { return -1; }
    int ChampionAward() override { return 0; }
    int WinAward() override { return 0; }
    int DrawAward() override { return 0; }
    int LoseAward() override { return 0; }
    int GoalAward() override { return 0; }
    int GoldenBootAward() override { return 0; }
    int AssistLeaderAward() override { return 0; }
    int MVPAward() override { return 0; }
    uint16_t GetGoldenBootPlayer() override;
    uint16_t GetAssistLeaderPlayer() override;
    uint16_t GetMVPPlayer() override;
    int GetWeather() override { return 0; }
    int GetDayNight() override { return 0; }
    std::vector<uint8_t> GetBanInfos() override;
    int GetCLType() override { return m_nCLType; }
    bool HasWinTrophy() override;
    std::vector<SeasonResultInfo> GetResultInfos() override;
    MatchResult GetMyMatchResult(int round) override;
    void ResetForTransfer() override;
    TeamSortItem* GetMyTeamItem() override;
    void SetPlayerScore(const std::vector<uint16_t>& ratings, bool flag) override;
    std::vector<PlayerGoalAssist> GetTeamPlayerInfo(uint16_t team) override;
    int GetTeamRanking(uint16_t team) override;
    int GroupEndRound() override { return -1; }
    SingleRuleStrategyItem* GetStrateygItemForSingleRule() override { return &m_strategy; }

    // Slots the base adds.
    virtual uint16_t GetMyNationalTeamId() const { return 0; }
    // Scorers of the current round's simulated matches.
    virtual void SetCurMatchStatisticsInfo();
    // Closes the current round: simulates what the user did not play,
    // scores the round, sorts the table, fills the next round, cards.
    virtual void SetCurMatchRecord();
    // Adds one round's results to the table.
    virtual void CalcMatchScore(unsigned round) = 0;
    // Fills the next round's fixtures from the results.
    virtual void SetNextMatchList() = 0;
    // Builds every round's fixtures.
    virtual void InitMatchRecords(std::vector<uint16_t>& teams) = 0;
    virtual void SortTeamScore();
    // Cards of the simulated matches.
    virtual void SetRedYellowCards() = 0;
    // Decides record index of the current round by a random result weighted
    // by the two teams' abilities.
    virtual void SetRandomMatchResult(int index);
    virtual void GetCPUTeams(std::set<uint16_t>& teams);
    virtual MATCH_RESULT GetLastMyMatchResult();
    // Home id in bits 0-15, away id in 16-31; 0xFFFFFFFF when the user has
    // no match this round.
    virtual uint32_t GetMyMatch();

    // Set-up steps.
    void InitTeamSorted(std::vector<uint16_t>& teams);
    void InitFormationStrategySingleRule();
    bool HasMatch(int round);
    void InitMyTeamEnergy();

    // Player statistics.
    void InitPlayerList(const std::vector<uint16_t>& teams);
    void AddPlayer(uint16_t id);
    void ClearPlayerList() { m_players.clear(); }
    void SortPlayerList();
    void AddPlayerGoal(uint16_t id);
    void AddPlayerAssist(uint16_t id);
    void AddPlayerYellow(uint16_t id);
    void AddPlayerRed(uint16_t id);
    // A random scorer (assisting player) of a team among its starters; 0xFFFF
    // when the team has none.
    uint16_t GetGoalPlayer(uint16_t team);
    uint16_t GetAssistPlayer(uint16_t team);
    void CalcYellowCards();
    void AddTeamYellowCards(uint16_t team, int n);
    void AddTeamRedCards(uint16_t team, int n);
    void ApplayYellowCardToPlayer(uint16_t team, int n);
    void ApplayRedCardToPlayer(uint16_t team, int n);
    void GetYelloCardCounts(int& home, int& away);
    void GetRedCardCounts(int& home, int& away);
    // The cards one side of a simulated match gets: yellow cards 0-4, red
    // cards 0-1.
    static int DrawTeamYellowCards();
    static int DrawTeamRedCards();
    void ClearLastRedYellowCards(bool all);
    void ClearMyCardsInjuryInfos();
    std::vector<PlayerGoalAssist>& GetPlayerList() { return m_players; }
    int GetYellowCardThreshold() const { return m_nYellowThreshold; }
    void SetYellowCardThreshold(int n) { m_nYellowThreshold = n; }

    std::vector<std::vector<MatchResult>>& GetRounds() { return m_rounds; }
    static MatchResult EmptyRecord();

protected:
    // The row of a player (the list sorted by id first); null when the id is
    // not in the list.
    PlayerGoalAssist* FindPlayer(uint16_t id);
    // A random starter (squad places 1-10) of a team whose position group
    // meets the mask drawn for the goal.
    uint16_t RandomStarter(uint16_t team);
    // The player of a list of ids: the first whose id is in the user's squad
    // among the rows tied with the first (the list sorted by comp).
    uint16_t LeaderOfMyTeam(bool (*comp)(PlayerGoalAssist, PlayerGoalAssist), int (*key)(const PlayerGoalAssist&));
    bool IsMyMatch(const MatchResult& m) const;
    // Whether a loaded current round suits a record of that many rounds: from
    // 0 up to one past the last round. A ruler whose rounds repeat in cycles
    // allows more.
    virtual bool RoundFits(int round, size_t rounds) const { return round >= 0 && round <= (int)rounds; }
    // True in round 0 while the first match of the first round has both
    // teams and no result: the table then stays in team id order.
    bool NothingPlayedYet() const;
    // The team's place in the sorted table, from 1; -1 without a row.
    int TablePlace(uint16_t team);
    // The latest round up to the current one with a match of the team; -1
    // when it has none.
    int LatestRoundWith(uint16_t team) const;
    // Scores the current round's results into the table, sorts it, prepares
    // the next round and draws the cards, once every result is set.
    void ScoreRound();
    // A line of the final account for the user's team in this competition
    // (player 0xFFFF for a team title).
    SeasonResultInfo ResultLine(int kind, uint16_t player, int32_t unused = 0) const;
    // Adds the lines of the top scorer, the assist leader and the best
    // player (kinds 21-23), each when there is one.
    void AddLeaderLines(std::vector<SeasonResultInfo>& out, int32_t unused = 0);

    int m_nCLType;
    int m_nCurRound;
    uint16_t m_nMyTeamId;
    MATCHLENGTH_TYPE m_nTimeType;
    MATCH_DIFFICULTY m_nDifficult;
    signed char m_nBallType;
    bool m_bAutoSave;
    int m_nYellowThreshold;
    std::vector<std::vector<MatchResult>> m_rounds;
    // Handed out, empty, for a round the ruler does not have (a competition
    // not drawn yet, or a round index out of range).
    std::vector<MatchResult> m_noRound;
    std::vector<TeamSortItem> m_table;
    std::vector<PlayerGoalAssist> m_players;
    std::vector<MoraleEnergy> m_cpuMorale;
    std::vector<MoraleEnergy> m_myMorale;
    std::vector<PlayerCardsInjuryInfo> m_myCards;
    TeamSortItem m_spareRow;
    SingleRuleStrategyItem m_strategy;
    bool m_bLastLoadOk;
};
