/*
 * Plays a knockout through m_rounds, where each round has half the matches of the one before.
 * InitMatchRecords pairs the first round and leaves the later ones empty for SetNextMatchList,
 * which passes winners on through CupRules. A shoot-out winner must be set before the
 * SetCurMatchRecord without arguments, which settles level matches and then lets the base close
 * the round.
 */
#include "src/game/modes/rulers/LeagueCupRuler.h"

#include <algorithm>
#include <set>

#include "src/game/modes/rulers/CupRules.h"
#include "src/game/modes/rulers/TableOrder.h"

namespace {

const uint16_t kNone = 0xFFFF;
// The first club id; lower ids are national and special teams.
const uint16_t kFirstClub = 83;

}  // namespace

CLeagueCupRuler::CLeagueCupRuler() : m_nPenaltyWinner(kNone) {}

bool CLeagueCupRuler::MakeDistinctClubs(std::vector<uint16_t>& clubs)
{
    std::vector<uint16_t> out;
    std::set<uint16_t> seen;
    for (uint16_t id : clubs)
        if (out.size() < kClubs && id != kNone && seen.insert(id).second)
            out.push_back(id);
    // Ids already taken are passed over, so an empty list becomes 83 to 114.
    for (uint16_t id = kFirstClub; out.size() < kClubs; ++id)
        if (seen.insert(id).second)
            out.push_back(id);
    const bool changed = out != clubs;
    clubs.swap(out);
    return changed;
}

void CLeagueCupRuler::InitMatchRecords(std::vector<uint16_t>& teams)
{
    MakeDistinctClubs(teams);
    m_rounds.clear();
    // m runs 16, 8, 4, 2, 1 and then becomes 0, which ends the loop.
    for (size_t m = kClubs / 2; m >= 1; m /= 2)
        m_rounds.emplace_back(m, EmptyRecord());
    for (size_t i = 0; i < kClubs / 2; ++i) {
        m_rounds[0][i].m_nTeamID[0] = teams[2 * i];
        m_rounds[0][i].m_nTeamID[1] = teams[2 * i + 1];
    }
}

void CLeagueCupRuler::SetCurMatchRecord()
{
    if (m_nCurRound < (int)m_rounds.size())
        CupRules::SettleLevelMatches(*this, m_nCurRound, m_nPenaltyWinner);
    // The winner counts for one round only; left in place, it could decide a level match of the
    // next.
    m_nPenaltyWinner = kNone;
    CMatchRuler::SetCurMatchRecord();
}

void CLeagueCupRuler::CalcMatchScore(unsigned round)
{
    std::sort(m_table.begin(), m_table.end(), TableOrder::IdBefore);
    if (round < m_rounds.size())
        for (const MatchResult& m : m_rounds[round])
            CupRules::AddMatchToTable(m_table, m, false);
}

void CLeagueCupRuler::SortTeamScore()
{
    if (NothingPlayedYet())
        std::sort(m_table.begin(), m_table.end(), TableOrder::IdBefore);
    else
        CMatchRuler::SortTeamScore();
}

void CLeagueCupRuler::SetNextMatchList() { CupRules::AdvanceWinners(*this, m_nCurRound); }

void CLeagueCupRuler::SetRedYellowCards() { CupRules::SetComputerCards(*this, m_nCurRound); }

void CLeagueCupRuler::SetRandomMatchResult(int index) { CupRules::SetRandomCupResult(*this, m_nCurRound, index); }

bool CLeagueCupRuler::IsWin() const
{
    // The counter stands at 5 only after the final, whose index is 4, has been closed.
    return m_rounds.size() == kRounds && m_nCurRound == kRounds && !m_rounds.back().empty() &&
           CupRules::MatchWinner(m_rounds.back()[0]) == m_nMyTeamId;
}

int CLeagueCupRuler::GetRankingRound(uint16_t team)
{
    if (IsWin() && team == m_nMyTeamId)
        return kRounds;
    return LatestRoundWith(team);
}

std::vector<uint16_t> CLeagueCupRuler::GetEliminationTeams() const
{
    std::vector<uint16_t> out;
    if (!m_rounds.empty())
        for (const MatchResult& m : m_rounds[0]) {
            out.push_back(m.m_nTeamID[0]);
            out.push_back(m.m_nTeamID[1]);
        }
    return out;
}

std::list<std::vector<uint16_t>> CLeagueCupRuler::GetEliminationTree() const
{
    std::list<std::vector<uint16_t>> tree;
    // Gives one entry per round, with a flag for those already closed; the extra entry after them
    // holds 1 once the cup is over.
    for (int r = 0; r < (int)m_rounds.size(); ++r)
        tree.push_back(CupRules::RoundBits(m_rounds[(size_t)r], r < m_nCurRound));
    tree.push_back(std::vector<uint16_t>(1, m_nCurRound == (int)m_rounds.size() && !m_rounds.empty() ? 1 : 0));
    return tree;
}
