// The interface of the competition rulers that the tournament store creates
// and owns. The rulers themselves and their operations come with the
// competitions; the store owns one, writes its record into the type's slot
// of the save file and reads it back.
#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <vector>

#include "src/game/modes/Serialable.h"

class ICareerRoster;
struct MatchResult;
struct MatchStatisticsInfo;
struct MoraleEnergy;
struct PlayerCardsInjuryInfo;
struct PlayerGoalAssist;
struct SeasonResultInfo;
struct SingleRuleStrategyItem;
struct TeamSortItem;
struct _OnePlayerScore;
enum SORT_TYPE : int;
enum MATCH_RESULT : int;
typedef int32_t MATCHLENGTH_TYPE;
typedef int32_t MATCH_DIFFICULTY;

class IMatchRuler : public ISerialable {
public:
    ~IMatchRuler() override {}

    // Fixtures and results. Rounds are 0-based; a user's match is the first
    // record of a round with the user's team on either side.
    virtual std::vector<MatchResult>& GetCurRoundMatchResults() = 0;
    virtual std::vector<MatchResult>& GetLastRoundMatchResults() = 0;
    virtual std::vector<MatchResult>& GetRoundMatchResults(int round) = 0;
    virtual std::vector<MatchResult> GetMyResults() = 0;
    virtual std::vector<PlayerGoalAssist>& GetPlayerSorted(SORT_TYPE type) = 0;
    virtual std::vector<TeamSortItem>& GetTeamSorted() = 0;
    // Home id in bits 0-15, away id in bits 16-31.
    virtual uint32_t GetCurMatch() = 0;
    // The user's team in bits 0-15, the opponent in 16-31; 0xFFFFFFFF none.
    virtual uint32_t GetCurHomeSwapMatch() = 0;
    virtual bool HasMatch() = 0;
    virtual int GetTeamCount() = 0;
    // type: a CL_TYPE.
    virtual void InitTeams(std::vector<uint16_t>& teams, uint16_t myTeam, int type) = 0;
    virtual void InitTeams(uint16_t myTeam, int type) = 0;
    // Closes a round the user did not play and moves on.
    virtual void GotoNextRound() = 0;
    virtual void IncRound() = 0;
    // The user's result of the current round; closes the round.
    virtual void SetCurMatchRecord(const MatchResult& result) = 0;
    virtual void SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info) = 0;
    virtual void SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>& report) = 0;
    virtual std::vector<PlayerCardsInjuryInfo>& GetMyPlayerCardsInjurInfo() = 0;
    virtual bool IsEnd() = 0;
    virtual bool IsGrouped() = 0;
    virtual void SetTimeType(MATCHLENGTH_TYPE type) = 0;
    virtual void SetDifficult(MATCH_DIFFICULTY difficulty) = 0;
    virtual void SetBallType(char ball) = 0;
    virtual int GetMatchType() const = 0;
    virtual MATCHLENGTH_TYPE GetTimeType() const = 0;
    virtual MATCH_DIFFICULTY GetDifficult() const = 0;
    // -1: none chosen.
    virtual int GetBallType() = 0;
    virtual uint16_t GetMyTeamId() const = 0;
    virtual uint16_t GetCurRound() = 0;
    virtual uint16_t GetTotalRound() = 0;
    // Whether the current stage is a knock-out stage.
    virtual bool IsElimination() const = 0;
    virtual bool IsWin() const = 0;
    virtual bool IsGameOver() const = 0;
    virtual bool IsHomeTeam() = 0;
    virtual std::vector<uint16_t> GetEliminationTeams() const = 0;
    virtual std::list<std::vector<uint16_t>> GetEliminationTree() const = 0;
    virtual void GetPlayerSorted(std::vector<_OnePlayerScore>& out, SORT_TYPE type) = 0;
    virtual bool IsDraw(const MatchResult& result) = 0;
    virtual std::vector<MoraleEnergy>& GetCpuMoraleEnergy() = 0;
    virtual std::vector<MoraleEnergy>& GetMyMoraleEnergy() = 0;
    virtual int GetRankingRound(uint16_t team) = 0;
    virtual int ChampionAward() = 0;
    virtual int WinAward() = 0;
    virtual int DrawAward() = 0;
    virtual int LoseAward() = 0;
    virtual int GoalAward() = 0;
    virtual int GoldenBootAward() = 0;
    virtual int AssistLeaderAward() = 0;
    virtual int MVPAward() = 0;
    // Player ids; 0xFFFF when the leader is not one of the user's players.
    virtual uint16_t GetGoldenBootPlayer() = 0;
    virtual uint16_t GetAssistLeaderPlayer() = 0;
    virtual uint16_t GetMVPPlayer() = 0;
    virtual int GetWeather() = 0;
    virtual int GetDayNight() = 0;
    // 60 bytes: 1 for each squad place of the user's match barred from it.
    virtual std::vector<uint8_t> GetBanInfos() = 0;
    // A CL_TYPE.
    virtual int GetCLType() = 0;
    virtual bool HasWinTrophy() = 0;
    virtual std::vector<SeasonResultInfo> GetResultInfos() = 0;
    virtual MatchResult GetMyMatchResult(int round) = 0;
    virtual void ResetForTransfer() = 0;
    virtual TeamSortItem* GetMyTeamItem() = 0;
    virtual void SetPlayerScore(const std::vector<uint16_t>& ratings, bool flag) = 0;
    virtual std::vector<PlayerGoalAssist> GetTeamPlayerInfo(uint16_t team) = 0;
    virtual int GetTeamRanking(uint16_t team) = 0;
    virtual int GroupEndRound() = 0;
    virtual SingleRuleStrategyItem* GetStrateygItemForSingleRule() = 0;
    // A career's per-slot records of its own team, which the store's roster
    // operations keep in step; none for the other competitions.
    virtual ICareerRoster* GetCareerRoster() { return nullptr; }
    // Whether the store saves the competition on its own after each round
    // (set when a competition starts without a saved game).
    virtual void SetAutoSave(bool on) { m_bAutoSave = on; }
    virtual bool GetAutoSave() const { return m_bAutoSave; }

private:
    bool m_bAutoSave = false;
};
