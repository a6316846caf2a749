// The cups' shared single-match mechanics on a small database: the winner
// rule, the table update, computer results that are never level, the card
// step, the pairing after a group stage, and empty bracket slots (0xFFFF)
// that nothing may look up, simulate or advance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/CupRules.h"
#include "src/system/Stream.h"
#include "tests/src/game/modes/rulers/RulerTestSupport.h"
#include "tools/lib/DatabaseWriter.h"

namespace {

const uint16_t kNone = 0xFFFF;

// Teams 0-7 hold 12 players each; team t has the rank 60 + t, so a lower id
// is the weaker team. Team 7 is the user's.
enum { kTeams = 8, kSquad = 12, kUser = 7 };

class CupRulesTest : public ::testing::Test, protected RulerTestDatabase {
protected:
    void SetUp() override
    {
        std::vector<tools::DbTeam> teams(406);
        std::vector<tools::DbPlayer> players;
        for (int t = 0; t < kTeams; ++t)
            for (int k = 0; k < kSquad; ++k) {
                tools::DbPlayer p;
                p.name = "P" + std::to_string(t * kSquad + k);
                p.positions = k == 0 ? 0x1 : 0x2;
                players.push_back(p);
                teams[(size_t)t].ids.push_back((int16_t)(t * kSquad + k));
                teams[(size_t)t].shirts.push_back((uint16_t)(k + 1));
            }
        for (int t = 0; t < 406; ++t)
            teams[(size_t)t].rank = (uint8_t)(60 + t % 20);
        ASSERT_TRUE(LoadDatabase(teams, players));
        Math::SeedRandom(3);
    }
    void TearDown() override { Math::SetRandomSource(nullptr, nullptr); }

};

// A bare knockout of eight teams: four, two and one matches.
class Bracket : public CMatchRuler {
public:
    bool IsElimination() const override { return true; }
    void CalcMatchScore(unsigned round) override { CupRules::AddRoundToTable(*this, (int)round); }
    void SetNextMatchList() override { CupRules::AdvanceWinners(*this, m_nCurRound); }
    void InitMatchRecords(std::vector<uint16_t>& teams) override
    {
        m_rounds = {std::vector<MatchResult>(4, EmptyRecord()), std::vector<MatchResult>(2, EmptyRecord()),
                    std::vector<MatchResult>(1, EmptyRecord())};
        for (size_t i = 0; i < teams.size() && i < 8; ++i)
            m_rounds[0][i / 2].m_nTeamID[i % 2] = teams[i];
    }
    void SetRedYellowCards() override { CupRules::SetComputerCards(*this, m_nCurRound); }
    void SetRandomMatchResult(int index) override { CupRules::SetRandomCupResult(*this, m_nCurRound, index); }
};

std::vector<uint16_t> EightTeams()
{
    std::vector<uint16_t> list;
    for (int t = 0; t < kTeams; ++t)
        list.push_back((uint16_t)t);
    return list;
}

TEST(CupRules, WinnerAndLoserOfASingleMatch)
{
    struct Case {
        uint16_t hg, ag, winner, loser;
    } cases[] = {
        {3, 1, 4, 5}, {1, 3, 5, 4}, {2, 2, kNone, kNone}, {0, 0, kNone, kNone},
        {kNone, kNone, kNone, kNone}, {0x8000, 1, 4, 5},  // goals compare unsigned
    };
    for (const Case& c : cases) {
        const MatchResult m = Result(4, 5, c.hg, c.ag);
        EXPECT_EQ(c.winner, CupRules::MatchWinner(m)) << c.hg << "-" << c.ag;
        EXPECT_EQ(c.loser, CupRules::MatchLoser(m)) << c.hg << "-" << c.ag;
    }
}

TEST(CupRules, TableUpdateOfWinDrawAndLossAndEmptySlots)
{
    std::vector<TeamSortItem> table(3);
    for (int i = 0; i < 3; ++i)
        table[(size_t)i].teamId = (uint16_t)(i + 1);
    CupRules::AddMatchToTable(table, Result(1, 2, 3, 1), true);
    CupRules::AddMatchToTable(table, Result(2, 3, 2, 2), true);
    CupRules::AddMatchToTable(table, Result(3, 1, 2, 2), false);
    // Empty slots and unplayed matches change nothing (and look nothing up).
    CupRules::AddMatchToTable(table, Result(kNone, 1, 1, 0), true);
    CupRules::AddMatchToTable(table, Result(1, kNone, 0, 1), true);
    CupRules::AddMatchToTable(table, Result(1, 2, kNone, kNone), true);
    struct Want {
        int points, w, d, l, gf, ga;
    } want[] = {{3, 1, 0, 0, 5, 3}, {1, 0, 1, 1, 3, 5}, {1, 0, 1, 0, 4, 4}};
    for (int i = 0; i < 3; ++i) {
        const TeamSortItem& t = table[(size_t)i];
        EXPECT_EQ(want[i].points, t.points) << i;
        EXPECT_EQ(want[i].w, t.wins) << i;
        EXPECT_EQ(want[i].d, t.draws) << i;
        EXPECT_EQ(want[i].l, t.losses) << i;
        EXPECT_EQ(want[i].gf, t.goalsFor) << i;
        EXPECT_EQ(want[i].ga, t.goalsAgainst) << i;
    }
}

TEST(CupRules, GroupStagePairsWinnersWithRunnersUp)
{
    std::vector<TeamSortItem> table(32);
    for (int i = 0; i < 32; ++i)
        table[(size_t)i].teamId = (uint16_t)(100 + i);  // group g place p = 100 + 4g + p
    auto id = [](char group, int place) { return (uint16_t)(100 + 4 * (group - 'A') + place - 1); };
    const char* world[8] = {"A1B2", "C1D2", "B1A2", "D1C2", "E1F2", "G1H2", "F1E2", "H1G2"};
    const std::vector<MatchResult> pairs = CupRules::GroupStagePairs(table, 8);
    ASSERT_EQ(8u, pairs.size());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(id(world[i][0], world[i][1] - '0'), pairs[(size_t)i].m_nTeamID[0]) << world[i];
        EXPECT_EQ(id(world[i][2], world[i][3] - '0'), pairs[(size_t)i].m_nTeamID[1]) << world[i];
        EXPECT_EQ(kNone, pairs[(size_t)i].m_nGoals[0]);
        EXPECT_EQ(kNone, pairs[(size_t)i].m_nGoals[1]);
    }
    const std::vector<MatchResult> four = CupRules::GroupStagePairs(table, 4);
    ASSERT_EQ(4u, four.size());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pairs[(size_t)i].m_nTeamID[0] | pairs[(size_t)i].m_nTeamID[1] << 16,
                  four[(size_t)i].m_nTeamID[0] | four[(size_t)i].m_nTeamID[1] << 16);
}

TEST_F(CupRulesTest, ComputerResultIsNeverLevelAndALevelDrawGoesToTheStrongerSide)
{
    // Team 3 (rank 63) against 5 (rank 65) and the other way round, and a
    // team against itself (difference 0: the away side gets the goal).
    struct Case {
        uint16_t home, away;
        int favoured;  // side that gets the goal of a level draw
    } cases[] = {{3, 5, 1}, {5, 3, 0}, {4, 4, 1}};
    for (const Case& c : cases) {
        int levelDraws = 0;
        for (unsigned seed = 1; seed <= 400; ++seed) {
            Bracket r;
            r.GetRounds() = {{Result(c.home, c.away, kNone, kNone)}};
            // The same draws without the rule tell whether the draw was level.
            Math::SeedRandom(seed);
            uint16_t h = 0, a = 0;
            GetRandomResult(AbilityDifference(CDataBase::GetTeamAbility(c.home), CDataBase::GetTeamAbility(c.away)), h, a);
            Math::SeedRandom(seed);
            CupRules::SetRandomCupResult(r, 0, 0);
            const MatchResult& m = r.GetRounds()[0][0];
            ASSERT_NE(m.m_nGoals[0], m.m_nGoals[1]) << seed;
            if (h == a) {
                ++levelDraws;
                EXPECT_EQ(h + (c.favoured == 0), m.m_nGoals[0]) << seed;
                EXPECT_EQ(a + (c.favoured == 1), m.m_nGoals[1]) << seed;
            } else {
                EXPECT_EQ(h, m.m_nGoals[0]);
                EXPECT_EQ(a, m.m_nGoals[1]);
            }
        }
        EXPECT_GT(levelDraws, 0) << c.home << "-" << c.away;
    }
}

TEST_F(CupRulesTest, EmptySlotIsNeitherSimulatedNorCarded)
{
    Bracket r;
    std::vector<uint16_t> list = EightTeams();
    r.InitTeams(list, kUser, 27);
    r.GetRounds()[1][0] = Result(kNone, 2, kNone, kNone);
    r.GetRounds()[1][1] = Result(kNone, kNone, kNone, kNone);
    CupRules::SetRandomCupResult(r, 1, 0);
    CupRules::SetRandomCupResult(r, 1, 1);
    for (const MatchResult& m : r.GetRounds()[1]) {
        EXPECT_EQ(kNone, m.m_nGoals[0]);
        EXPECT_EQ(kNone, m.m_nGoals[1]);
    }
    // With only empty slots the card step draws nothing.
    Math::SeedRandom(9);
    const int before = Math::Random(1000000);
    Math::SeedRandom(9);
    CupRules::SetComputerCards(r, 1);
    EXPECT_EQ(before, Math::Random(1000000));
}

TEST_F(CupRulesTest, CardsGoOnlyToComputerMatchesOfTheRound)
{
    // Three computer matches a round; over the seeds a match shows 3.5-4
    // yellow cards and 0.1-0.2 red ones, never two reds for a side.
    int yellows = 0, reds = 0, matches = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Math::SeedRandom(seed);
        Bracket r;
        std::vector<uint16_t> list = EightTeams();
        r.InitTeams(list, kUser, 27);
        CupRules::SetComputerCards(r, 0);
        for (const TeamSortItem& row : r.GetTeamSorted()) {
            if (row.teamId == kUser || row.teamId == 6) {  // the user's match: 6 against 7
                EXPECT_EQ(0, row.yellowCards);
                EXPECT_EQ(0, row.redCards);
            }
            EXPECT_LE(row.yellowCards, 4);
            EXPECT_LE(row.redCards, 1);
            yellows += row.yellowCards;
            reds += row.redCards;
        }
        matches += 3;
    }
    EXPECT_GE(yellows, matches * 35 / 10);
    EXPECT_LE(yellows, matches * 4);
    EXPECT_GE(reds * 10, matches);
    EXPECT_LE(reds * 5, matches);
}

TEST_F(CupRulesTest, SettledLevelResultNeverAdvancesAnEmptySlot)
{
    // The user's level results: no penalty winner (home goes through), the
    // away team's shoot-out, and a penalty winner that is not in the match.
    struct Case {
        uint16_t penaltyWinner, through;
    } cases[] = {{kNone, 6}, {kUser, kUser}, {3, 6}};
    for (const Case& c : cases) {
        Bracket r;
        std::vector<uint16_t> list = EightTeams();
        r.InitTeams(list, kUser, 27);
        std::vector<MatchResult>& first = r.GetRounds()[0];
        for (size_t i = 0; i < 3; ++i)
            first[i].m_nGoals[0] = 1, first[i].m_nGoals[1] = 0;
        first[3].m_nGoals[0] = first[3].m_nGoals[1] = 2;
        // Unsettled, the winner rule alone leaves the slot empty.
        CupRules::AdvanceWinners(r, 0);
        EXPECT_EQ(kNone, r.GetRounds()[1][1].m_nTeamID[1]);
        EXPECT_EQ(1, CupRules::SettleLevelMatches(r, 0, c.penaltyWinner));
        EXPECT_EQ(5, first[3].m_nGoals[0] + first[3].m_nGoals[1]);
        CupRules::AdvanceWinners(r, 0);
        EXPECT_EQ(0, r.GetRounds()[1][0].m_nTeamID[0]);
        EXPECT_EQ(2, r.GetRounds()[1][0].m_nTeamID[1]);
        EXPECT_EQ(4, r.GetRounds()[1][1].m_nTeamID[0]);
        EXPECT_EQ(c.through, r.GetRounds()[1][1].m_nTeamID[1]);
    }
}

TEST(CupRules, BracketBitsOfARound)
{
    const std::vector<MatchResult> round = {Result(1, 2, 2, 0), Result(3, 4, 0, 1)};
    EXPECT_EQ((std::vector<uint16_t>{1, 0, 0, 1}), CupRules::RoundBits(round, true));
    EXPECT_EQ((std::vector<uint16_t>{0, 0, 0, 0}), CupRules::RoundBits(round, false));
}

}  // namespace
