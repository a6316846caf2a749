// CLeagueRuler: a national league season, a double round robin whose table
// decides the title, promotion and relegation. The store creates one for the
// club leagues (competition types 6-13 and 15) and the league of national
// teams (16); the careers own one as their league component.
//
// The leagues 6-10 have two grades, A and B; the user plays in one of them
// and at the end of a season two teams go down and two come up. The first
// grade-A season started by InitWithTrue plays the league's real-season
// fixture list; every other season plays the generic table of its size
// (12, 16, 18, 20, 22 or 24 teams).
//
// The ruler record is three bytes (grade-B flag, season counter, game-over
// flag) followed by the base record.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "src/game/modes/rulers/FixtureTable.h"
#include "src/game/modes/rulers/MatchRulerBase.h"

class CLeagueRuler : public CMatchRuler {
public:
    // An entry of the season-end list: a team going down or coming up and
    // its points (4 bytes).
    struct GradeItem {
        uint16_t teamId;
        uint16_t points;
    };

    // Season verdicts of GetGameRanked.
    enum { RANKED_PROMOTED = 0, RANKED_RELEGATED = 1, RANKED_STAYS = 2, RANKED_OUT = 3 };
    enum { kPrefixSize = 3, kRealListIdOffset = 14 };

    CLeagueRuler();
    ~CLeagueRuler() override;

    // The record: the three bytes, then the base record.
    void Save(CStream& stream, bool settingsOnly) override;
    // The three bytes, then the base record. The bytes are taken over only
    // when the base record is; with settingsOnly the game-over byte is read
    // and not applied.
    void Load(CStream& stream, bool settingsOnly, bool olderLayout) override;
    // Bytes of the full record Save writes.
    int GetLeagueRecordSize() const { return kPrefixSize + GetRecordSize(); }

    using CMatchRuler::InitTeams;
    // The base steps, then the opponent cache is emptied and the season
    // counter goes up.
    void InitTeams(std::vector<uint16_t>& teams, uint16_t myTeam, int type) override;
    bool IsElimination() const override { return false; }
    // The table's top team after the last round is the user's.
    bool IsWin() const override;
    bool IsGameOver() const override { return m_bGameOver; }
    // 1-based table position, -1 for a team without a row.
    int GetRankingRound(uint16_t team) override;
    // A 12-team table pays the lower amounts.
    int ChampionAward() override { return IsSmallLeague() ? 1000 : 2000; }
    int WinAward() override { return IsSmallLeague() ? 30 : 50; }
    int DrawAward() override { return IsSmallLeague() ? 10 : 30; }
    int GoalAward() override { return IsSmallLeague() ? 10 : 20; }
    int GoldenBootAward() override { return IsSmallLeague() ? 150 : 250; }
    int AssistLeaderAward() override { return IsSmallLeague() ? 150 : 250; }
    int MVPAward() override { return IsSmallLeague() ? 150 : 250; }
    int GetWeather() override;
    int GetDayNight() override;
    std::vector<SeasonResultInfo> GetResultInfos() override;

    void CalcMatchScore(unsigned round) override;
    // A league has no later stage to fill.
    void SetNextMatchList() override {}
    // The generic fixture table of the list's size; other sizes give no rounds.
    void InitMatchRecords(std::vector<uint16_t>& teams) override;
    // By team id until the first match is played, then the base order.
    void SortTeamScore() override;
    // Random cards of the computer teams of the current round.
    void SetRedYellowCards() override;

    // Every round is played.
    virtual bool IsLastRound() const;
    virtual bool IsGradeB() { return m_bGradeB; }

    // Starts a single-mode season of a club league (types 6-13, 15): in
    // grade A with the real-season list, else in grade B with the generic
    // table.
    void InitWithTrue(uint16_t myTeam, int type);
    static bool IsInGradeA(uint16_t team, int type);
    // The rounds of the league's real-season list (none for a type without one).
    void InitRealMatchRecords();
    // The user's opponents in round order (built on first request).
    std::vector<uint16_t>& GetMyOpponentList();
    // 0 promoted, 1 relegated, 2 stays, 3 out (and the game-over flag once
    // the season is played out).
    int GetGameRanked();
    // Entries 0 and 1: the teams going down from grade A; 2 and 3: the teams
    // coming up from grade B.
    std::vector<GradeItem>& GetUpDownGradeItems();
    // Start the next season in grade B, in grade A, in the same grade.
    void Degrade();
    void Upgrade();
    void SameGrade();
    void ApplyYellowCardsToPlayer(int n, std::set<uint16_t>& teams);
    void ApplyRedCardsToPlayer(std::set<uint16_t>& teams);

    int GetSeasonCounter() const { return m_nSeasonCounter; }

    // The fixed tables: the generic table of a league size (empty for a size
    // without one) and the real-season list of a competition type (coded ids:
    // team id less kRealListIdOffset; empty for a type without one).
    static const FixtureRounds& GetGenericTable(int teams);
    static const FixtureRounds& GetRealList(int type);

protected:
    bool IsSmallLeague() const { return m_table.size() == 12; }
    // The league's grade-A and grade-B teams together.
    std::set<uint16_t> LeagueTeams() const;
    std::set<uint16_t> TableTeams() const;
    // Starts the next season with the teams of s.
    void StartSeason(const std::set<uint16_t>& s);

    std::vector<uint16_t> m_opponents;
    std::vector<GradeItem> m_gradeItems;
    bool m_bGameOver;
    bool m_bGradeB;
    int32_t m_nSeasonCounter;
};
