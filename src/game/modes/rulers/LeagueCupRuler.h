// CLeagueCupRuler: a domestic league cup. 32 clubs in a straight knockout of
// single matches over five rounds (16, 8, 4, 2 and 1 matches). The careers
// create one beside their league and start it every season with the list
// form InitTeams(clubs, myClub, CL_LEAGUE_CUP), the 32 clubs in the order of
// the first round's draw. The ruler record is the base ruler's.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "src/game/modes/rulers/MatchRulerBase.h"

class CLeagueCupRuler : public CMatchRuler {
public:
    enum { kClubs = 32, kRounds = 5 };

    CLeagueCupRuler();

    using CMatchRuler::SetCurMatchRecord;
    bool IsGrouped() override { return true; }
    bool IsElimination() const override { return true; }
    bool IsWin() const override;
    bool IsGameOver() const override { return false; }
    std::vector<uint16_t> GetEliminationTeams() const override;
    std::list<std::vector<uint16_t>> GetEliminationTree() const override;
    int GetRankingRound(uint16_t team) override;
    int ChampionAward() override { return 2000; }
    int WinAward() override { return 40; }
    int DrawAward() override { return 20; }
    int GoalAward() override { return 15; }
    int GoldenBootAward() override { return 250; }
    int AssistLeaderAward() override { return 250; }
    int MVPAward() override { return 250; }
    // Closes the current round; a level result recorded for the user's club
    // is settled first (see SetCurPenaltyWinner), so a winner always goes on.
    void SetCurMatchRecord() override;
    void CalcMatchScore(unsigned round) override;
    void SetNextMatchList() override;
    // The five rounds, the first from list entries 2i (home) and 2i+1. The
    // list is made 32 distinct clubs first (MakeDistinctClubs), in place, so
    // the table and the player list are built from the same clubs.
    void InitMatchRecords(std::vector<uint16_t>& teams) override;
    void SortTeamScore() override;
    void SetRedYellowCards() override;
    void SetRandomMatchResult(int index) override;

    // The shoot-out winner of the user's match, reported with its level
    // result before the round closes; without one the home club goes on.
    void SetCurPenaltyWinner(uint16_t team) { m_nPenaltyWinner = team; }

    // A list of exactly 32 distinct club ids: the first 32 distinct entries
    // in their order (0xFFFF skipped); a list that is short of 32 is filled
    // with the lowest club ids (from 83) it does not hold. Answers whether
    // the list had to change.
    static bool MakeDistinctClubs(std::vector<uint16_t>& clubs);

private:
    uint16_t m_nPenaltyWinner;
};
