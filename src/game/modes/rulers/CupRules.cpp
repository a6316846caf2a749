/*
 * Works in place on the ruler's own rounds and table, so a change shows up in the ruler at once. A
 * knockout round goes through in a fixed order: results are written, level ones are broken by one
 * extra goal, and only then are winners copied into the next round, since a level match has no
 * winner to copy. After a group stage the pairs are read by row position, so the table has to be
 * sorted within its groups beforehand.
 */
#include "src/game/modes/rulers/CupRules.h"

#include "src/game/modes/DataBase.h"
#include "src/game/modes/rulers/SeasonRandom.h"
#include "src/game/modes/rulers/TableOrder.h"

namespace CupRules {

bool HasTeams(const MatchResult& m) { return m.m_nTeamID[0] != kNoTeam && m.m_nTeamID[1] != kNoTeam; }

bool HasResult(const MatchResult& m) { return m.m_nGoals[0] != kNoTeam && m.m_nGoals[1] != kNoTeam; }

uint16_t MatchWinner(const MatchResult& m)
{
    // The check for unset goals has to come first: 0xFFFF is also the largest unsigned count, so a
    // half-filled record would otherwise pass as a huge win.
    if (!HasResult(m) || m.m_nGoals[0] == m.m_nGoals[1])
        return kNoTeam;
    return m.m_nGoals[0] > m.m_nGoals[1] ? m.m_nTeamID[0] : m.m_nTeamID[1];
}

uint16_t MatchLoser(const MatchResult& m)
{
    if (!HasResult(m) || m.m_nGoals[0] == m.m_nGoals[1])
        return kNoTeam;
    return m.m_nGoals[0] > m.m_nGoals[1] ? m.m_nTeamID[1] : m.m_nTeamID[0];
}

void AddMatchToTable(std::vector<TeamSortItem>& table, const MatchResult& m, bool levelPoints)
{
    if (!HasTeams(m) || !HasResult(m))
        return;
    TeamSortItem* home = nullptr;
    TeamSortItem* away = nullptr;
    for (TeamSortItem& row : table) {
        if (row.teamId == m.m_nTeamID[0])
            home = &row;
        else if (row.teamId == m.m_nTeamID[1])
            away = &row;
    }
    // Both rows are needed before anything is added, so a match against a team outside the table
    // leaves the other row unchanged too.
    if (!home || !away)
        return;
    TableOrder::AddResult(*home, *away, m.m_nGoals[0], m.m_nGoals[1], levelPoints);
}

void AddRoundToTable(CMatchRuler& r, int round)
{
    std::vector<std::vector<MatchResult>>& rounds = r.GetRounds();
    if (round < 0 || round >= (int)rounds.size())
        return;
    // Results are added to whatever the rows already hold, so running the same round twice counts
    // it twice.
    for (const MatchResult& m : rounds[(size_t)round])
        AddMatchToTable(r.GetTeamSorted(), m, true);
}

void SetRandomCupResult(CMatchRuler& r, int round, int match)
{
    std::vector<std::vector<MatchResult>>& rounds = r.GetRounds();
    if (round < 0 || round >= (int)rounds.size() || match < 0 || match >= (int)rounds[(size_t)round].size())
        return;
    MatchResult& m = rounds[(size_t)round][(size_t)match];
    if (!HasTeams(m))
        return;
    // The same difference weights the random result and later breaks a tie: 1-1 becomes 2-1 for d
    // = 5, but 1-2 for d = 0 or d = -3.
    const signed char d =
        AbilityDifference(CDataBase::GetTeamAbility(m.m_nTeamID[0]), CDataBase::GetTeamAbility(m.m_nTeamID[1]));
    GetRandomResult(d, m);
    if (m.m_nGoals[0] == m.m_nGoals[1]) {
        if (d > 0)
            ++m.m_nGoals[0];
        else
            ++m.m_nGoals[1];
    }
}

void SetComputerCards(CMatchRuler& r, int round)
{
    r.SortPlayerList();
    std::vector<std::vector<MatchResult>>& rounds = r.GetRounds();
    if (round < 0 || round >= (int)rounds.size())
        return;
    const uint16_t me = r.GetMyTeamId();
    for (const MatchResult& m : rounds[(size_t)round]) {
        if (m.m_nTeamID[0] == me || m.m_nTeamID[1] == me || !HasTeams(m))
            continue;
        int home = 0, away = 0;
        r.GetYelloCardCounts(home, away);
        r.AddTeamYellowCards(m.m_nTeamID[0], home);
        r.ApplayYellowCardToPlayer(m.m_nTeamID[0], home);
        r.AddTeamYellowCards(m.m_nTeamID[1], away);
        r.ApplayYellowCardToPlayer(m.m_nTeamID[1], away);
        // The two counters are reused, so the yellow cards must reach both teams before this call.
        r.GetRedCardCounts(home, away);
        r.AddTeamRedCards(m.m_nTeamID[0], home);
        r.ApplayRedCardToPlayer(m.m_nTeamID[0], home);
        r.AddTeamRedCards(m.m_nTeamID[1], away);
        r.ApplayRedCardToPlayer(m.m_nTeamID[1], away);
    }
}

std::vector<MatchResult> GroupStagePairs(const std::vector<TeamSortItem>& table, int groups)
{
    std::vector<MatchResult> out;
    auto row = [&](int group, int place) -> uint16_t {
        // A place beyond the end of the table gives an empty slot instead of a read past the
        // vector.
        const size_t i = (size_t)(4 * group + place);
        return i < table.size() ? table[i].teamId : kNoTeam;
    };
    auto pair = [&](int first, int second) {
        MatchResult m = CMatchRuler::EmptyRecord();
        m.m_nTeamID[0] = row(first, 0);
        m.m_nTeamID[1] = row(second, 1);
        out.push_back(m);
    };
    // The order of the four matches fits AdvanceWinners, which joins neighbours: A1-B2 is match 0
    // and B1-A2 is match 2, so with four groups two teams from one group can meet again only in
    // the final. Groups left over after the last full block of four get no pairs.
    for (int b = 0; b + 3 < groups; b += 4) {
        pair(b, b + 1);
        pair(b + 2, b + 3);
        pair(b + 1, b);
        pair(b + 3, b + 2);
    }
    return out;
}

void AdvanceWinners(CMatchRuler& r, int round)
{
    std::vector<std::vector<MatchResult>>& rounds = r.GetRounds();
    if (round < 0 || round + 1 >= (int)rounds.size())
        return;
    const std::vector<MatchResult>& cur = rounds[(size_t)round];
    std::vector<MatchResult>& next = rounds[(size_t)round + 1];
    // The winner of match 5 becomes the away team of match 2. Slots are overwritten even when
    // there is no winner, so running this before the round is decided clears them.
    for (size_t i = 0; i < cur.size(); ++i)
        if (i / 2 < next.size())
            next[i / 2].m_nTeamID[i % 2] = MatchWinner(cur[i]);
}

int SettleLevelMatches(CMatchRuler& r, int round, uint16_t penaltyWinner)
{
    std::vector<std::vector<MatchResult>>& rounds = r.GetRounds();
    if (round < 0 || round >= (int)rounds.size())
        return 0;
    int settled = 0;
    for (MatchResult& m : rounds[(size_t)round]) {
        if (!HasTeams(m) || !HasResult(m) || m.m_nGoals[0] != m.m_nGoals[1])
            continue;
        // Only the away team's id selects side 1; the home team, 0xFFFF or an unrelated id all
        // fall to side 0. The extra goal ends the tie, so a second call skips the match.
        const int side = penaltyWinner == m.m_nTeamID[1] ? 1 : 0;
        ++m.m_nGoals[side];
        ++settled;
    }
    return settled;
}

std::vector<uint16_t> RoundBits(const std::vector<MatchResult>& round, bool played)
{
    std::vector<uint16_t> bits(2 * round.size(), 0);
    if (played)
        for (size_t i = 0; i < round.size(); ++i) {
            // A level record would be written as an away win, so ties have to be settled before
            // the bits are taken.
            const bool homeWon = round[i].m_nGoals[0] > round[i].m_nGoals[1];
            bits[2 * i] = homeWon ? 1 : 0;
            bits[2 * i + 1] = homeWon ? 0 : 1;
        }
    return bits;
}

}  // namespace CupRules
