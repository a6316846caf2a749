// CComposeMatchRuler: the base of the careers. A career plays several
// competitions in one season, each run by an ordinary component ruler; the
// career is itself an IMatchRuler so the tournament store and the screens
// drive it like a single competition, and the season calendar decides which
// component answers on the current match day.
//
// Operations about the match of the day go to the component of the day
// (GetCurTypeRuler(), asked anew on every call); the ranking goes to the
// league whatever the day; the season-wide lists and awards are the
// careers' own, so the base answers them empty.
//
// The career creates the components (the league one is kept here) and
// destroys them; the base never creates one.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/career/Calendar.h"
#include "src/game/modes/rulers/RulerRecords.h"

class CLeagueRuler;

class CComposeMatchRuler : public IMatchRuler {
public:
    CComposeMatchRuler();
    ~CComposeMatchRuler() override;

    // IMatchRuler. Save and Load stay abstract (the careers' records).
    std::vector<MatchResult>& GetCurRoundMatchResults() override;
    std::vector<MatchResult>& GetLastRoundMatchResults() override;
    std::vector<MatchResult>& GetRoundMatchResults(int round) override;
    std::vector<MatchResult> GetMyResults() override { return {}; }
    std::vector<PlayerGoalAssist>& GetPlayerSorted(SORT_TYPE type) override;
    std::vector<TeamSortItem>& GetTeamSorted() override;
    uint32_t GetCurMatch() override = 0;
    // The career's current match as it stands (home and away not swapped).
    uint32_t GetCurHomeSwapMatch() override { return GetCurMatch(); }
    bool HasMatch() override = 0;
    int GetTeamCount() override { return 0; }
    void InitTeams(std::vector<uint16_t>&, uint16_t, int) override {}
    void InitTeams(uint16_t myTeam, int type) override = 0;
    void GotoNextRound() override = 0;
    void IncRound() override = 0;
    void SetCurMatchRecord(const MatchResult& result) override = 0;
    void SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info) override = 0;
    void SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>& report) override;
    std::vector<PlayerCardsInjuryInfo>& GetMyPlayerCardsInjurInfo() override;
    bool IsEnd() override = 0;
    bool IsGrouped() override { return false; }
    // The base only stores the settings; the careers pass them on to their
    // components as well.
    void SetTimeType(MATCHLENGTH_TYPE type) override { m_nTimeType = type; }
    void SetDifficult(MATCH_DIFFICULTY difficulty) override { m_nDifficult = difficulty; }
    void SetBallType(char ball) override = 0;
    int GetMatchType() const override;
    MATCHLENGTH_TYPE GetTimeType() const override { return m_nTimeType; }
    MATCH_DIFFICULTY GetDifficult() const override { return m_nDifficult; }
    int GetBallType() override { return m_nBallType; }
    uint16_t GetMyTeamId() const override = 0;
    uint16_t GetCurRound() override = 0;
    uint16_t GetTotalRound() override { return 0; }
    bool IsElimination() const override { return false; }
    bool IsWin() const override { return false; }
    bool IsGameOver() const override = 0;
    bool IsHomeTeam() override = 0;
    std::vector<uint16_t> GetEliminationTeams() const override { return {}; }
    std::list<std::vector<uint16_t>> GetEliminationTree() const override { return {}; }
    void GetPlayerSorted(std::vector<_OnePlayerScore>&, SORT_TYPE) override {}
    bool IsDraw(const MatchResult& result) override;
    std::vector<MoraleEnergy>& GetCpuMoraleEnergy() override = 0;
    std::vector<MoraleEnergy>& GetMyMoraleEnergy() override = 0;
    // The league's answer whatever the day.
    int GetRankingRound(uint16_t team) override;
    int ChampionAward() override { return 0; }
    int WinAward() override { return 0; }
    int DrawAward() override { return 0; }
    int LoseAward() override { return 0; }
    int GoalAward() override { return 0; }
    int GoldenBootAward() override { return 0; }
    int AssistLeaderAward() override { return 0; }
    int MVPAward() override { return 0; }
    uint16_t GetGoldenBootPlayer() override { return 0; }
    uint16_t GetAssistLeaderPlayer() override { return 0; }
    uint16_t GetMVPPlayer() override { return 0; }
    int GetWeather() override { return 0; }
    int GetDayNight() override { return 0; }
    std::vector<uint8_t> GetBanInfos() override;
    int GetCLType() override;
    bool HasWinTrophy() override = 0;
    std::vector<SeasonResultInfo> GetResultInfos() override = 0;
    // All four fields -1 (0xFFFF), whatever the round.
    MatchResult GetMyMatchResult(int round) override;
    void ResetForTransfer() override {}
    TeamSortItem* GetMyTeamItem() override;
    void SetPlayerScore(const std::vector<uint16_t>& ratings, bool flag) override;
    std::vector<PlayerGoalAssist> GetTeamPlayerInfo(uint16_t team) override;
    int GetTeamRanking(uint16_t team) override;
    int GroupEndRound() override;
    SingleRuleStrategyItem* GetStrateygItemForSingleRule() override { return nullptr; }
    void SetAutoSave(bool on) override = 0;
    bool GetAutoSave() const override { return m_bAutoSave; }

    // Slots the careers' base adds.
    // Starts the next season.
    virtual void InitNextYear() = 0;
    virtual bool IsGradeB() { return m_bGradeB; }
    // The component of a match type; null for a type the career does not play.
    virtual IMatchRuler* GetTypeRuler(CCalendar::MATCH_TYPE type) const = 0;
    // The user's formation and strategy in the career.
    virtual SingleRuleStrategyItem* GetStrateygItemForComposeRule() { return &m_strategy; }
    // Moves to the next match day. Stays (answering true) while the user's
    // match of the day is scheduled and not played; stays at (51, 1)
    // answering false; otherwise day 0 -> day 1, day 1 -> day 0 of the next
    // week, answering true.
    virtual bool GoToNextMatchDay() = 0;
    // Whether the user's team plays on the current match day.
    virtual bool HasMyMatch() = 0;
    // The season's 104 entries in date order.
    virtual std::vector<CalendarItem> GetCalendarItems() = 0;
    // The match type the career plays on a date.
    virtual CCalendar::MATCH_TYPE GetCalendarType(MatchDate date) const = 0;
    // The component of the current match day; null on a day without match.
    virtual IMatchRuler* GetCurTypeRuler() const = 0;

    CCalendar::MATCH_TYPE GetCurMatchType() const { return GetCalendarType(m_curDate); }
    // The round of whatever competition plays on the date.
    int GetMatchRound(MatchDate date) const { return m_calendar.GetLeagueRound(date); }
    // The user's league opponents in round order (empty without a league).
    std::vector<uint16_t>& GetMyOpponentList();

    // The steps of GoToNextMatchDay that both careers share (each career
    // decides their order and what else happens on the way).
    // Whether the user's match of the current day is scheduled and not yet
    // played: the day's component has the user's match in the current round
    // (GetCurRound()) with both teams and without goals. False on a day
    // without a component.
    bool IsMyMatchPending();
    // Moves the current day on by one match day: day 0 to day 1, day 1 to
    // day 0 of the next week. False, and no move, at (51, 1).
    bool StepMatchDay();

    // Access for the careers and the screens.
    CLeagueRuler* GetLeagueRuler() const { return m_pLeagueRuler.get(); }
    const CCalendar& GetCalendar() const { return m_calendar; }
    MatchDate GetCurDate() const { return m_curDate; }
    int GetSeasonIndex() const { return m_nSeasonIndex; }
    int GetLeagueCLType() const { return m_nLeagueCLType; }

protected:
    // Swaps the fields this base keeps with another career's (the careers'
    // record loaders take a soundly loaded career over this way).
    void SwapComposeFields(CComposeMatchRuler& o);
    // What a forwarded operation answers on a day without a component: the
    // same lists, values and null as the base's fixed answers.
    std::vector<MatchResult>& NoResults();

    MATCHLENGTH_TYPE m_nTimeType;
    MATCH_DIFFICULTY m_nDifficult;
    // The league component; created and released by the career (the base's
    // destructor leaves it to the career, which resets it first).
    std::unique_ptr<CLeagueRuler> m_pLeagueRuler;
    CCalendar m_calendar;
    MatchDate m_curDate;
    int32_t m_nSeasonIndex;
    bool m_bGradeB;
    int32_t m_nLeagueCLType;  // the national league of the user's club
    signed char m_nBallType;
    bool m_bAutoSave;
    SingleRuleStrategyItem m_strategy;

private:
    // Backing of the empty lists handed out by reference; cleared on every
    // answer so a caller's change does not stick.
    std::vector<MatchResult> m_noResults;
    std::vector<PlayerGoalAssist> m_noPlayers;
    std::vector<TeamSortItem> m_noTeams;
    std::vector<PlayerCardsInjuryInfo> m_noCards;
    std::vector<uint16_t> m_noOpponents;
};
