// What the club manager career tests share: a database in which every club
// of the leagues holds a squad, the store as the game's current database,
// and a career whose protected date and league are reachable.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "tests/src/game/modes/rulers/RulerTestSupport.h"
#include "tools/lib/DatabaseWriter.h"

// Every team id 0-405 holds kSquad players; player k of team t has the id
// t * kSquad + k, the user's club's players beyond kSquad come after all
// others. Their six value abilities are all kAbility (value 15 x kAbility),
// except player kPricedSlot of the user's club, whose value is 75. Club t
// has the rank 40 + t % 50; the user's club the rank and squad size the
// test asks for.
class MasterLeagueTest : public ::testing::Test, protected RulerTestDatabase {
protected:
    enum { kTeams = 406, kSquad = 18, kAbility = 2, kUser = 100, kPricedSlot = 15, kUserRank = 100 };

    void SetUp() override { BuildDatabase(kUserRank, kSquad); }
    void TearDown() override { Math::SetRandomSource(nullptr, nullptr); }

    void BuildDatabase(int userRank, int userSquad)
    {
        std::vector<tools::DbTeam> teams(kTeams);
        std::vector<tools::DbPlayer> players;
        auto add = [&](int t, int k) {
            tools::DbPlayer p;
            p.name = "P" + std::to_string(PlayerId(t, k));
            p.positions = k == 0 ? 0x1 : k < 5 ? 0x2 : k < 8 ? 0x40 : k < 11 ? 0x400 : (k % 2 ? 0x2 : 0x40);
            const int a = (t == kUser && k == kPricedSlot) ? 5 : kAbility;
            for (int i = 0; i < 6; ++i)
                p.abilities[i] = (uint8_t)a;
            players.push_back(p);
        };
        for (int t = 0; t < kTeams; ++t)
            for (int k = 0; k < kSquad; ++k)
                add(t, k);
        for (int k = kSquad; k < userSquad; ++k)
            add(kUser, k);
        for (int t = 0; t < kTeams; ++t) {
            const int squad = t == kUser ? userSquad : kSquad;
            for (int k = 0; k < squad; ++k) {
                teams[(size_t)t].ids.push_back((int16_t)PlayerId(t, k));
                teams[(size_t)t].shirts.push_back((uint16_t)(k + 1));
            }
            teams[(size_t)t].rank = (uint8_t)(t == kUser ? userRank : 40 + t % 50);
        }
        ASSERT_TRUE(LoadDatabase(teams, players));
        Math::SeedRandom(7);
    }

    static int PlayerId(int team, int k)
    {
        return k < kSquad ? team * kSquad + k : kTeams * kSquad + (k - kSquad);
    }
};

// The career with its date and league component reachable.
class TestCareer : public CMasterLeague {
public:
    using CComposeMatchRuler::m_curDate;
    using CComposeMatchRuler::m_nSeasonIndex;
    using CComposeMatchRuler::m_pLeagueRuler;
};

// The record as Save writes it.
inline std::vector<uint8_t> CareerBytes(CMasterLeague& c, bool shortRecord = false)
{
    CMemoryStream out(CTournament::GetRulerSlotCapacity(CL_MASTER_LEAGUE) * 2);
    c.Save(out, shortRecord);
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetPosition());
}

// Bytes of the blocks after the squad's live figures: 10 bids, 20 season
// summaries, 20 x 30 archived rows.
constexpr int kCareerTail = 20 + 1000 + 7800;
