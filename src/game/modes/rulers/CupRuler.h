// CCupRuler: the cups of national teams. The world cup (32 teams: eight
// groups of four, then the round of 16, quarter-finals, semi-finals and the
// final), the Europe cup (16 teams: four groups, then quarter-finals onwards)
// and the Asia, America and Africa cups (8 teams, knockout only). Every match
// is a single match; a group plays a single round robin over three rounds and
// its first two go through. The careers' national cup can add a third-place
// match (SetHas3rd).
//
// The ruler record is the base ruler's; m_bPlaysFinal and m_bHas3rd are not
// part of it (the owner sets them again).
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "src/game/modes/rulers/MatchRulerBase.h"

class CCupRuler : public CMatchRuler {
public:
    // The European candidates of the world cup after its fixed qualifiers,
    // in the order they are taken.
    static const int32_t kWorldCupEuroNextQualifiers[17];

    CCupRuler();

    using CMatchRuler::InitTeams;
    using CMatchRuler::SetCurMatchRecord;
    // Draws the participants of the cup of `type` around the user's team and
    // starts it (any type but 0 and 2-5 gives a cup without teams).
    void InitTeams(uint16_t myTeam, int type) override;
    bool IsGrouped() override { return !IsElimination(); }
    bool IsElimination() const override;
    bool IsWin() const override;
    bool IsGameOver() const override;
    std::vector<uint16_t> GetEliminationTeams() const override;
    std::list<std::vector<uint16_t>> GetEliminationTree() const override;
    int GetRankingRound(uint16_t team) override;
    int GetWeather() override;
    int GetDayNight() override;
    std::vector<SeasonResultInfo> GetResultInfos() override;
    int GroupEndRound() override;
    // Closes the current round. A level result recorded in a knockout round
    // is settled first (see SetCurPenaltyWinner), so a winner always goes on.
    void SetCurMatchRecord() override;
    void CalcMatchScore(unsigned round) override;
    void SetNextMatchList() override;
    void InitMatchRecords(std::vector<uint16_t>& teams) override;
    void SortTeamScore() override;
    void SetRedYellowCards() override;
    void SetRandomMatchResult(int index) override;

    // The third-place match: when on, the user's team that loses its
    // semi-final of the world cup plays the other loser in the last round.
    void SetHas3rd(bool on) { m_bHas3rd = on ? 1 : 0; }
    bool GetHas3rd() const { return m_bHas3rd != 0; }
    // With the third-place match: 1 when the user's team reached the final,
    // 0 when it plays the third-place match.
    uint8_t GetPlaysFinal() const { return m_bPlaysFinal; }
    void SetPlaysFinal(uint8_t v) { m_bPlaysFinal = v; }
    // The shoot-out winner of the user's knockout match, reported with its
    // level result before the round closes; a level result without one goes
    // to the home team. The round's close consumes it.
    void SetCurPenaltyWinner(uint16_t team) { m_nPenaltyWinner = team; }

    // The participants of each cup: the user's team first, then the drawn
    // teams (the world cup in group order, group g = entries 4g to 4g+3).
    static std::vector<uint16_t> GetWorldCupTeams(uint16_t myTeam);
    static std::vector<uint16_t> GetEuropeCupTeamIds(uint16_t myTeam);
    static std::vector<uint16_t> GetAsiaCupTeamIds(uint16_t myTeam);
    static std::vector<uint16_t> GetAmericaCupTeamIds(uint16_t myTeam);
    static std::vector<uint16_t> GetAfricaCupTeamIds(uint16_t myTeam);

protected:
    // The first knockout round: 3 after a group stage, else 0.
    int FirstKnockoutRound() const;
    bool HasGroupStage() const { return m_rounds.size() == 6 || m_rounds.size() == 7; }

    uint8_t m_bPlaysFinal;
    uint8_t m_bHas3rd;
    uint16_t m_nPenaltyWinner;
};
