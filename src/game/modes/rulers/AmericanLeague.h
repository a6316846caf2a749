// CAmericanLeague: the conference league (competition type 14). The sixteen
// clubs of the American league play a 30-round regular season in one overall
// table, shown and seeded as an East (ids 343-350) and a West (ids 351-358)
// conference; the best eight then play quarter-finals, semi-finals and a
// final, whose winner is the champion.
//
// Rounds 0-29 are the regular season (eight matches each), round 30 the four
// quarter-finals, round 31 the two semi-finals and round 32 the final. The
// play-off rounds start empty (every field 0xFFFF) and are filled when the
// round before them closes.
//
// A play-off match is won by the side with more goals, and by the home team
// on equal goals: the draw of the next round, the bracket and the title all
// use this one rule. A simulated play-off match never ends level.
//
// The record is the base ruler's, followed in the full form by the East and
// the West conference block (eight 20-byte table rows each, filler rows
// after the table's own).
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "src/game/modes/rulers/MatchRulerBase.h"
#include "src/game/modes/rulers/VectorBlock.h"

// A conference block's filler row: team 0xFFFF, every other field 0.
template <>
struct EmptyBlockRecord<TeamSortItem> {
    static TeamSortItem Get()
    {
        TeamSortItem row;
        row.teamId = 0xFFFF;
        return row;
    }
};

class CAmericanLeague : public CMatchRuler {
public:
    enum {
        kTeams = 16,
        kConferenceTeams = 8,
        kRegularRounds = 30,
        kQuarterFinalRound = 30,
        kSemiFinalRound = 31,
        kFinalRound = 32,
        kFirstEastId = 343,
        kLastEastId = 350,
        kConferenceBlockSize = kConferenceTeams * kTableRowSize,  // 160 bytes
    };

    // The regular season's fixtures: 30 rounds of eight (home, away) pairs of
    // positions in the shuffled team list.
    static const uint8_t s_leagueMatrix16[kRegularRounds][kConferenceTeams][2];

    CAmericanLeague() = default;
    ~CAmericanLeague() override = default;

    // The base record, then (unless settingsOnly) the East and the West
    // conference block. Load takes the conference blocks only together with
    // the base record: a record too short for them is refused as a whole.
    void Save(CStream& stream, bool settingsOnly) override;
    void Load(CStream& stream, bool settingsOnly, bool olderLayout) override;

    // Starts the league for the user's team: fifteen clubs of the type's set
    // drawn at random, the list shuffled, the schedule, tables and players.
    void InitTeams(uint16_t myTeam, int type) override;
    using CMatchRuler::InitTeams;
    // Closes a round the user played: the user's result goes into the user's
    // records, every other record of the round is simulated.
    void SetCurMatchRecord(const MatchResult& result) override;
    using CMatchRuler::SetCurMatchRecord;

    bool IsElimination() const override { return m_nCurRound >= kRegularRounds; }
    // Every round played and the user's team won the final.
    bool IsWin() const override;
    // Every round played, or in the play-off the user's team has no match.
    bool IsGameOver() const override;
    // The quarter-finalists: home and away of each quarter-final, in order.
    std::vector<uint16_t> GetEliminationTeams() const override;
    // One bit list per play-off round (bit 2i: the home team of match i went
    // on; bit 2i+1: the away team), then one bit: the competition is over.
    std::list<std::vector<uint16_t>> GetEliminationTree() const override;
    // 1-based position in the overall table; -1 when the team is not in it.
    int GetRankingRound(uint16_t team) override;

    void CalcMatchScore(unsigned round) override;
    void SetNextMatchList() override;
    void InitMatchRecords(std::vector<uint16_t>& teams) override;
    void SortTeamScore() override;
    // The conference league hands out no cards to the computer's teams.
    void SetRedYellowCards() override {}
    void SetRandomMatchResult(int index) override;

    virtual std::vector<TeamSortItem>& GetTeamSortedEast() { return m_eastTable; }
    virtual std::vector<TeamSortItem>& GetTeamSortedWest() { return m_westTable; }

    static bool IsEastTeam(uint16_t team) { return team >= kFirstEastId && team <= kLastEastId; }
    // The overall table (one zero row per team, in list order) and the two
    // conference tables (each team's zero row in its conference, in list
    // order).
    void InitTeamSorted(std::vector<uint16_t>& teams);

    // Whether the home team goes on from a play-off record: the side with
    // more goals (unsigned 16-bit) goes on, the home team on equal goals.
    static bool HomeGoesOn(const MatchResult& m);
    // The team that goes on from a play-off record.
    static uint16_t PlayOffWinner(const MatchResult& m);

private:
    std::vector<TeamSortItem> m_eastTable;
    std::vector<TeamSortItem> m_westTable;
};
