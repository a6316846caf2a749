// What the competition ruler tests share: a small database built from the
// teams and players a test lays out, match records, the saved record of a
// ruler and the user's match of a round.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/MatchRulerBase.h"
#include "src/system/Stream.h"
#include "tools/lib/DatabaseWriter.h"

// The database files built from a test's teams and players (kept for as
// long as the store may read them) and the store they are loaded into.
struct RulerTestDatabase {
    std::vector<uint8_t> team, rank, player, name;
    CTournament store;

    // Builds the files and loads them into the store; false when the store
    // refuses them.
    bool LoadDatabase(const std::vector<tools::DbTeam>& teams, const std::vector<tools::DbPlayer>& players)
    {
        team = tools::BuildTeamFile(teams);
        rank = tools::BuildRankFile(teams);
        tools::BuildPlayerFiles(players, &player, &name);
        CMemoryStream t(team.data(), (int)team.size()), r(rank.data(), (int)rank.size());
        CMemoryStream p(player.data(), (int)player.size()), n(name.data(), (int)name.size());
        return store.LoadDBFromStreams(t, r, p, n, nullptr, nullptr, nullptr);
    }
};

// A match record between two teams with its goals.
inline MatchResult Result(uint16_t home, uint16_t away, uint16_t hg, uint16_t ag)
{
    MatchResult m;
    m.m_nTeamID[0] = home;
    m.m_nTeamID[1] = away;
    m.m_nGoals[0] = hg;
    m.m_nGoals[1] = ag;
    return m;
}

// The ruler record as Save writes it.
inline std::vector<uint8_t> SaveBytes(CMatchRuler& r, bool settingsOnly = false)
{
    CMemoryStream out(r.GetRecordSize());
    r.Save(out, settingsOnly);
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetPosition());
}

// Records the user's match of the current round with the given goals for
// the user's team and its opponent, then goes to the next round.
inline void RecordMine(CMatchRuler& r, uint16_t mine, uint16_t theirs)
{
    const uint32_t m = r.GetMyMatch();
    const bool home = (uint16_t)m == r.GetMyTeamId();
    r.SetCurMatchRecord(Result((uint16_t)m, (uint16_t)(m >> 16), home ? mine : theirs, home ? theirs : mine));
    MatchStatisticsInfo info;
    r.SetCurMatchStatisticsInfo(info);
    r.IncRound();
}
