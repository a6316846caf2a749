#include "src/game/modes/rulers/FriendlyRuler.h"

void CFriendlyRuler::InitMatchRecords(std::vector<uint16_t>& teams)
{
    // A list of fewer than eight teams gives one round per entry.
    const size_t rounds = teams.size() < kRounds ? teams.size() : (size_t)kRounds;
    m_rounds.clear();
    m_rounds.resize(rounds, std::vector<MatchResult>(1, EmptyRecord()));
    for (size_t i = 0; i < rounds; ++i) {
        m_rounds[i][0].m_nTeamID[0] = m_nMyTeamId;
        m_rounds[i][0].m_nTeamID[1] = teams[i];
    }
}
