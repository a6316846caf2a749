// CChampionRuler: the club champions cup (competition type 1). 32 clubs in
// eight groups of four play home and away (rounds 0-5); the first two of each
// group go into two-legged ties decided on aggregate and then away goals
// (round of 16 in rounds 6-7, quarter-finals 8-9, semi-finals 10-11), and a
// single final (round 12) ends the cup.
//
// The standalone cup draws its clubs itself (InitTeams(myTeam, type)); the
// careers and the manual group draw hand a list of 32 clubs in group order
// to the list form of InitTeams every season. The record is the base
// ruler's, unchanged.
#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <vector>

#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/MatchRulerBase.h"

class CChampionRuler : public CMatchRuler {
public:
    enum {
        kClubs = 32,
        kGroups = 8,
        kGroupRounds = 6,
        kGroupEndRound = 5,
        kRoundOf16 = 6,
        kFinalRound = 12,
        kRounds = 13,
    };

    CChampionRuler();

    // The standalone cup: draws the clubs by type (1 the club draw, 19 the
    // career variant, any other type none) and stores type 1.
    void InitTeams(uint16_t myTeam, int type) override;
    using CMatchRuler::InitTeams;

    bool IsGrouped() override { return !IsElimination(); }
    // 0 for a match that may end level (groups, first legs), 1 for one that
    // needs a winner (second legs, the final).
    int GetMatchType() const override;
    bool IsElimination() const override { return m_nCurRound > kGroupEndRound; }
    bool IsWin() const override;
    bool IsGameOver() const override;
    std::vector<uint16_t> GetEliminationTeams() const override;
    std::list<std::vector<uint16_t>> GetEliminationTree() const override;
    // In a second leg, the score that leaves the user's tie level on
    // aggregate and on away goals (the first leg's score repeated).
    bool IsDraw(const MatchResult& result) override;
    int GetRankingRound(uint16_t team) override;
    int ChampionAward() override { return 5000; }
    int WinAward() override { return 100; }
    int DrawAward() override { return 50; }
    int GoalAward() override { return 30; }
    int GoldenBootAward() override { return 300; }
    int AssistLeaderAward() override { return 300; }
    int MVPAward() override { return 300; }
    int GetWeather() override;
    int GetDayNight() override;
    int GroupEndRound() override { return kGroupEndRound; }
    void CalcMatchScore(unsigned round) override;
    void SetNextMatchList() override;
    void InitMatchRecords(std::vector<uint16_t>& teams) override;
    void SortTeamScore() override;
    void SetRedYellowCards() override;
    void SetRandomMatchResult(int index) override;
    // Settles a level recorded result that needs a winner, then closes the
    // round as the base ruler does.
    void SetCurMatchRecord() override;
    using CMatchRuler::SetCurMatchRecord;
    // Scorers of the simulated matches; unset records are skipped.
    void SetCurMatchStatisticsInfo() override;
    using CMatchRuler::SetCurMatchStatisticsInfo;
    // The winner of the shoot-out that decided the user's match of the
    // current round, when the match reports one; used once by the next
    // closing of the round.
    void SetCurPenaltyWinner(uint16_t team) { m_nPenaltyWinner = team; }

    // The yellow-card ban threshold follows the current round (3 in the
    // group stage, 2 after it). The record does not hold it, so every step
    // that reads it sets it first: a reloaded ruler bans as the saved one.
    std::vector<uint8_t> GetBanInfos() override;
    void SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>& report) override;
    void IncRound() override;

    // The club that goes through from the tie whose second leg is match
    // `match` of the current round; 0xFFFF while a leg is unset or unplayed.
    uint16_t GetWinTeamId(int match) const;
    // The winner of the final once it is played, else 0xFFFF.
    uint16_t GetFinalWinner() const;
    static int YellowThresholdOfRound(int round) { return round <= kGroupEndRound ? 3 : 2; }

    // The clubs of a national league that may be drawn (league types 6-11;
    // any other type gives an empty set).
    static std::set<uint16_t> GetCandidateTeamsForClubChampion(CL_TYPE league);
    // The standalone draw: 32 clubs in group order, no two clubs of one
    // league in a group; the user's club among them unless it comes from
    // the leagues of types 12-15.
    static std::vector<uint16_t> GetEuroChampionTeamsWithMyId(uint16_t myTeam);
    // The career variant: the leagues' first six clubs are the candidates.
    static std::vector<uint16_t> GetLegendChampionTeamsWithMyId(uint16_t myTeam);

private:
    // The winner of a tie: first leg in round secondLeg - 1, second leg in
    // round secondLeg, match `match` of both.
    uint16_t TieWinner(int secondLeg, int match) const;

    int m_nRankingFound;
    uint16_t m_nPenaltyWinner;
};
