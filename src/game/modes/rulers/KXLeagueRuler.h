// CKXLeagueRuler: the online league (competition type 17). The user's club
// plays, always at home and one match per round, an endless run of club
// opponents: every cycle of 323 rounds meets the clubs 83-405 in an order
// where four weaker clubs come before one of the 64 strongest. Each result
// adds points to the online score (5 for a win, 3 for a draw, 0 for a loss,
// plus the user's goals), which the ranking screen submits to the online
// league service; the service's ranking page is kept here too.
//
// The current round keeps counting across cycles; every operation on "the
// current round" works on the cycle position (current round mod 323). There
// is no table, no cards and no player statistics.
//
// The record is the base record followed, in the full form, by 33 + 3
// reserved bytes, the online score, the last-match report and the ranking.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "src/Online/TarnPlayerKXLeague.h"
#include "src/game/modes/rulers/MatchRulerBase.h"

class CKXLeagueRuler : public CMatchRuler {
public:
    enum {
        kFirstClub = 83,
        kLastClub = 405,
        kCycleRounds = 323,                 // one round per club
        kStrongClubs = kCycleRounds / 5,    // 64
        kBlockSize = 5,                     // four weak clubs, then a strong one
        kReservedSize = 33,
        kReserved2Size = 3,
        kStatBlockSize = 24,
        kReportSize = 56,
        kRankingItems = 11,
        kRankingItemSize = 32,
        kAdditionsSize = kReservedSize + kReserved2Size + 4 + kReportSize + kRankingItems * kRankingItemSize,
        kWinPoints = 5,
        kDrawPoints = 3,
    };

    CKXLeagueRuler();
    ~CKXLeagueRuler() override;

    void Save(CStream& stream, bool settingsOnly) override;
    void Load(CStream& stream, bool settingsOnly, bool olderLayout) override;

    std::vector<MatchResult>& GetCurRoundMatchResults() override;
    std::vector<MatchResult>& GetLastRoundMatchResults() override;
    std::vector<MatchResult> GetMyResults() override;
    uint32_t GetCurMatch() override;
    bool HasMatch() override;
    void InitTeams(uint16_t myTeam, int type) override;
    using CMatchRuler::InitTeams;
    void IncRound() override;
    void SetCurMatchRecord(const MatchResult& result) override;
    void SetCurMatchStatisticsInfo(const MatchStatisticsInfo&) override {}
    void SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>&) override {}
    bool IsElimination() const override { return false; }
    void SetPlayerScore(const std::vector<uint16_t>&, bool) override {}

    void SetCurMatchStatisticsInfo() override;
    void SetCurMatchRecord() override;
    void CalcMatchScore(unsigned round) override;
    void SetNextMatchList() override {}
    void InitMatchRecords(std::vector<uint16_t>& opponents) override;
    void SetRedYellowCards() override {}
    void SetRandomMatchResult(int index) override;
    void GetCPUTeams(std::set<uint16_t>& teams) override;
    MATCH_RESULT GetLastMyMatchResult() override;
    uint32_t GetMyMatch() override;

    // The opponents of the current cycle in round order.
    std::vector<uint16_t>& GetMyOpponentList() { return m_opponents; }
    // The first record of every round, in round order.
    std::vector<MatchResult> GetMatchResults();
    // The user's club changes: it becomes the home team of the rounds still
    // to play in this cycle.
    void SetMyTeamId(uint16_t team);
    // Redraws the user's morale list.
    void RandomMoraleEnergy();
    static bool TeamAbilityComp(uint16_t a, uint16_t b);

    // The current round's place in its cycle.
    int GetCyclePosition() const { return m_nCurRound % kCycleRounds; }

    // The points not yet submitted.
    int32_t GetOnlineScore() const { return m_nOnlineScore; }
    void SetOnlineScore(int32_t score) { m_nOnlineScore = score; }
    // The ranking page (items 0-9) and the user's own row; the online league
    // component fills it directly.
    KXLeagueRankingTable& GetRankingTable() { return m_ranking; }

    // The user's last match: team ids, goals and the sides' 24-byte
    // statistics blocks, little-endian.
    const uint8_t* GetLastMatchReport() const { return m_report; }
    // The statistics blocks of the match just recorded (side 0, side 1).
    void SetLastMatchStatistics(const uint8_t* side0, const uint8_t* side1);
    uint16_t GetReportTeamId(int side) const;
    uint16_t GetReportGoals(int side) const;
    const uint8_t* GetReportStatistics(int side) const;

protected:
    bool RoundFits(int round, size_t rounds) const override;

private:
    // The clubs 83-405, strongest first (equal abilities in id order).
    static std::vector<uint16_t> ClubsByAbility();
    // Replaces the user's own club in the opponent list, from round first
    // on, by the club next to it in ability order within its strength set,
    // so that the user never meets himself.
    void ReplaceOwnClub(size_t first);

    std::vector<uint16_t> m_opponents;
    uint8_t m_reserved[kReservedSize];
    uint8_t m_reserved2[kReserved2Size];
    KXLeagueRankingTable m_ranking;
    int32_t m_nOnlineScore;
    uint8_t m_report[kReportSize];
};
