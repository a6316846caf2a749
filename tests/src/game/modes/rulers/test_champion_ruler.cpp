// The club champions cup ruler: the draw by pots, the group fixtures, the
// two-legged ties (aggregate, away goals, the computer's extra goal), the
// round of 16 and the bracket, the match type, the ranking round, the ban
// threshold, the record, and what a level recorded result advances.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/RulerFactory.h"
#include "src/game/modes/rulers/TeamGroup.h"
#include "src/system/Stream.h"
#include "tests/src/game/modes/rulers/RulerTestSupport.h"
#include "tools/lib/DatabaseWriter.h"

namespace {

// Stands for "not set" in three roles: an empty team slot, goals of a match not yet played, and a
// shoot-out without a winner. Testing goals against it tells an unplayed match from a 0-0.
const uint16_t kNone = 0xFFFF;
// kSquad is also the stride of the player ids, so LoadDb and PlayerOf must go on using the same
// value.
enum { kSquad = 16, kUser = 83 };

// 32 clubs in group order; the user's club 83 heads group A.
const uint16_t kClubs[32] = {83,  127, 169, 211, 84,  128, 170, 212, 85,  129, 171,
                             213, 86,  130, 172, 251, 252, 287, 377, 378, 253, 288,
                             379, 380, 381, 382, 383, 384, 385, 386, 387, 388};

// Returns a new vector on every call, so a test may reorder its list or hand it to InitTeams
// without touching another test's clubs.
std::vector<uint16_t> ClubList() { return std::vector<uint16_t>(kClubs, kClubs + 32); }

// The place in the list also gives the group: index / 4, so 127 (index 1) is in group 0 and 84
// (index 4) in group 1. A club outside the list gives -1, which the fixture checks cast to size_t
// before dividing; the huge result then matches no group.
int ClubIndex(int team)
{
    for (int i = 0; i < 32; ++i)
        if (kClubs[i] == team)
            return i;
    return -1;
}

// Must mirror the numbering in LoadDb: PlayerOf(83, 1) is 1 and PlayerOf(127, 0) is 16. The team
// has to be one of kClubs, because the -1 of ClubIndex is not caught here.
uint16_t PlayerOf(int team, int place) { return (uint16_t)(ClubIndex(team) * kSquad + place); }

// Opens the protected state for the tests.
class TestChampion : public CChampionRuler {
public:
    using CMatchRuler::m_nCurRound;
    using CMatchRuler::m_players;
    using CMatchRuler::m_table;
};

// The database is loaded anew before each test, so a test that reloads it with other ranks leaves
// nothing behind for the next one.
class ChampionTest : public ::testing::Test, protected RulerTestDatabase {
protected:
    void SetUp() override { LoadDb({}); }
    void TearDown() override { Math::SetRandomSource(nullptr, nullptr); }

    // Every club of the list holds 16 players (place 0 a keeper, 1-4
    // defenders, 5-7 midfielders, 8-10 forwards, 11-15 defenders); ranks are
    // 60 + id % 7 unless given.
    void LoadDb(const std::map<int, int>& ranks)
    {
        // The vector is indexed by team id, so it must reach past the highest id in use. Teams
        // outside kClubs keep an empty squad and only get a rank.
        std::vector<tools::DbTeam> teams(406);
        std::vector<tools::DbPlayer> players;
        for (int c = 0; c < 32; ++c)
            for (int k = 0; k < kSquad; ++k) {
                tools::DbPlayer p;
                p.name = "P" + std::to_string(c * kSquad + k);
                p.positions = k == 0 ? 0x1 : (k <= 4 || k >= 11) ? 0x2 : k <= 7 ? 0x40 : 0x400;
                players.push_back(p);
                // The id equals the player's index in the players vector, because the two loops
                // push in the same order. Changing the loop order or the squad size breaks
                // PlayerOf.
                teams[kClubs[c]].ids.push_back((int16_t)(c * kSquad + k));
                teams[kClubs[c]].shirts.push_back((uint16_t)(k + 1));
            }
        for (int t = 0; t < 406; ++t) {
            auto it = ranks.find(t);
            // Without an entry in the map the rank follows from the id: 83 % 7 is 6, giving 66,
            // and 127 % 7 is 1, giving 61.
            teams[(size_t)t].rank = (uint8_t)(it != ranks.end() ? it->second : 60 + t % 7);
        }
        ASSERT_TRUE(LoadDatabase(teams, players));
        // Seeding after the load gives a test that sets no seed of its own the same starting point
        // on every run.
        Math::SeedRandom(5);
    }

    // The ruler started from the fixed list with the user's club 83.
    void Start(TestChampion& r)
    {
        std::vector<uint16_t> list = ClubList();
        r.InitTeams(list, kUser, CL_CHAMPIONS_CUP);
    }

    // A tie in round 6 (first leg) and 7 (second leg) for every match j:
    // clubs 2j and 2j+1 of the list, first legs played 1-0 except the given
    // one for match 0 (the user's club 83 at home against 127).
    void SetUpTies(TestChampion& r, uint16_t firstHome, uint16_t firstAway)
    {
        // Start builds the 13 rounds that the next lines write into, so it has to come first; it
        // also puts the ruler back to round 0, which is why the round is set at the end.
        Start(r);
        // A reference, not a copy: the results written below go straight into the ruler's own
        // rounds.
        auto& rounds = r.GetRounds();
        for (size_t j = 0; j < 8; ++j) {
            const uint16_t a = kClubs[2 * j], b = kClubs[2 * j + 1];
            rounds[6][j] = j == 0 ? Result(a, b, firstHome, firstAway) : Result(a, b, 1, 0);
            // The second leg swaps home and away and stays unplayed. With j = 0 this is 127 at
            // home against 83, the match the tests then record.
            rounds[7][j] = Result(b, a, kNone, kNone);
        }
        r.m_nCurRound = 7;
    }

};

// --- The draw --------------------------------------------------------------

int LeagueOf(uint16_t id)
{
    // Origins outside the range from England to Japan become -1, which the draw tests read as "no
    // league": several such clubs may share a group.
    const int l = GetOriginLeagueTypeFromeId(id);
    return l >= CL_ENGLAND_LEAGUE && l <= CL_JAPAN_LEAGUE ? l : -1;
}

// Returns the ids within first..last, both ends included. The set is sorted, so its first element
// is the smallest drawn id, which the replacement test relies on.
std::set<uint16_t> IdsOf(const std::vector<uint16_t>& list, uint16_t first, uint16_t last)
{
    std::set<uint16_t> s;
    for (uint16_t id : list)
        if (id >= first && id <= last)
            s.insert(id);
    return s;
}

TEST(ChampionDraw, NoGroupHoldsTwoClubsOfOneLeagueOverAThousandSeeds)
{
    // Users: drawn-list clubs, clubs outside the lists, other clubs in and
    // outside 377-395, and clubs of the leagues that take no part.
    const uint16_t users[] = {83, 100, 138, 200, 216, 240, 259, 300, 377, 395, 400, 310, 330, 350, 370};
    // Clubs drawn from the six leagues in enum order, counted from CL_ENGLAND_LEAGUE. They add up
    // to 20, which leaves 12 of the 32 places to clubs from elsewhere.
    const int quota[6] = {4, 4, 4, 3, 3, 2};
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
        // Cycles through the 15 users, so each is tried with at least 66 different seeds: seed 1
        // takes 100, seed 15 takes 83.
        const uint16_t user = users[seed % (sizeof users / sizeof users[0])];
        Math::SeedRandom(seed);
        const std::vector<uint16_t> list = CChampionRuler::GetEuroChampionTeamsWithMyId(user);
        ASSERT_EQ(32u, list.size()) << seed;
        // A set drops duplicates, so 32 entries left means that no club was drawn twice.
        EXPECT_EQ(32u, std::set<uint16_t>(list.begin(), list.end()).size()) << seed;
        for (size_t g = 0; g < 8; ++g) {
            std::set<int> leagues;
            for (size_t k = 0; k < 4; ++k) {
                // Groups are consecutive runs of four in the list: group 2 is list[8] to list[11].
                const int l = LeagueOf(list[4 * g + k]);
                if (l >= 0) {
                    EXPECT_TRUE(leagues.insert(l).second) << "seed " << seed << " group " << g;
                }
            }
        }
        for (int k = 0; k < 6; ++k) {
            int n = 0;
            for (uint16_t id : list)
                n += LeagueOf(id) == CL_ENGLAND_LEAGUE + k;
            EXPECT_EQ(quota[k], n) << "seed " << seed << " league " << CL_ENGLAND_LEAGUE + k;
        }
        const int origin = GetOriginLeagueTypeFromeId(user);
        // A user whose origin lies between CL_ARGENTINA_LEAGUE and CL_JAPAN_LEAGUE must be missing
        // from the list; any other user must be in it exactly once. The test depends on the order
        // of the enum.
        const bool takesPart = origin < CL_ARGENTINA_LEAGUE || origin > CL_JAPAN_LEAGUE;
        EXPECT_EQ(takesPart ? 1 : 0, (int)std::count(list.begin(), list.end(), user)) << seed;
    }
}

TEST(ChampionDraw, GroupsOfAPairShareTheirPot)
{
    // Pot k holds one club of each block of four: the English, Italian,
    // Spanish blocks give one club to each pot, so groups 2k and 2k+1 hold
    // exactly one English, one Italian and one Spanish club between them.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Math::SeedRandom(seed);
        // User 310 takes no part, so the list shows the draw itself, without a user's club
        // replacing a drawn one.
        const std::vector<uint16_t> list = CChampionRuler::GetEuroChampionTeamsWithMyId(310);
        for (size_t k = 0; k < 4; ++k)
            for (int league = CL_ENGLAND_LEAGUE; league <= CL_SPAIN_LEAGUE; ++league) {
                int n = 0;
                // Pot k covers list places 8k to 8k + 7. For k = 1 these are places 8 to 15,
                // groups 2 and 3.
                for (size_t i = 8 * k; i < 8 * k + 8; ++i)
                    n += LeagueOf(list[i]) == league;
                EXPECT_EQ(1, n) << "seed " << seed << " pot " << k << " league " << league;
            }
    }
}

TEST(ChampionDraw, UserReplacesTheSmallestDrawnClubOfItsLeague)
{
    // The same seed with an Argentine user (who changes nothing) and with a
    // user of the league: the user takes the place of the smallest drawn id.
    struct Case {
        uint16_t user, first, last;
    } cases[] = {{100, 83, 126}, {140, 127, 168}, {250, 211, 250}, {300, 287, 302}, {390, 377, 395}, {400, 377, 405}};
    // first and last bound the ids compared for that user. For 400 the range runs on to 405, since
    // IdsOf would otherwise drop the user's own club from the result.
    for (const Case& c : cases)
        for (uint32_t seed = 1; seed <= 100; ++seed) {
            Math::SeedRandom(seed);
            const std::set<uint16_t> plain = IdsOf(CChampionRuler::GetEuroChampionTeamsWithMyId(310), c.first, c.last);
            // Seeding again replays the same draw, so the user is the one difference between the
            // two sets.
            Math::SeedRandom(seed);
            const std::set<uint16_t> with = IdsOf(CChampionRuler::GetEuroChampionTeamsWithMyId(c.user), c.first, c.last);
            std::set<uint16_t> expected = plain;
            // A user who was already drawn changes nothing. Otherwise the smallest id goes: with
            // 90, 95, 110 and 120 drawn, user 100 would leave 95, 100, 110 and 120.
            if (!expected.count(c.user)) {
                expected.erase(expected.begin());
                expected.insert(c.user);
            }
            EXPECT_EQ(expected, with) << "user " << c.user << " seed " << seed;
        }
}

TEST(ChampionDraw, CareerVariantDrawsTheLeaguesFirstSixClubs)
{
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        // Alternates between a user from the 377-395 range on odd seeds and one from the 83-126
        // range on even seeds.
        const uint16_t user = seed % 2 ? 390 : 85;
        Math::SeedRandom(seed);
        const std::vector<uint16_t> list = CChampionRuler::GetLegendChampionTeamsWithMyId(user);
        ASSERT_EQ(32u, list.size());
        EXPECT_EQ(32u, std::set<uint16_t>(list.begin(), list.end()).size());
        EXPECT_EQ(1, (int)std::count(list.begin(), list.end(), user)) << seed;
        for (uint16_t id : list) {
            const int l = LeagueOf(id);
            // The user's club is exempt from the check below, because it gets its place whatever
            // its position in its league.
            if (l < 0 || id == user)
                continue;
            // Leads from the league type to its team page and from there to the first career club
            // id; the drawn ids must lie in the six from that id on.
            const int start = CMLTeamGroup::GetGroupMLStart((TEAMGROUP_INDEX)GetCLTypeTeamPageStart((CL_TYPE)l));
            EXPECT_TRUE(id >= start && id < start + 6) << "seed " << seed << " id " << id;
        }
        for (size_t g = 0; g < 8; ++g) {
            std::set<int> leagues;
            for (size_t k = 0; k < 4; ++k)
                if (LeagueOf(list[4 * g + k]) >= 0) {
                    EXPECT_TRUE(leagues.insert(LeagueOf(list[4 * g + k])).second) << seed;
                }
        }
    }
}

TEST_F(ChampionTest, StandaloneStartDrawsTheClubsAndStoresTypeOne)
{
    std::unique_ptr<IMatchRuler> made = RulerFactory::CreateTypeRuler(CL_CHAMPIONS_CUP);
    ASSERT_NE(nullptr, dynamic_cast<CChampionRuler*>(made.get()));
    struct Case {
        int type;
        // CL_WORLD_CUP draws no clubs, yet the ruler must still report the champions cup type, 13
        // rounds and round 0.
        size_t clubs;
    } cases[] = {{CL_CHAMPIONS_CUP, 32}, {CL_BECOME_LEGEND, 32}, {CL_WORLD_CUP, 0}};
    for (const Case& c : cases) {
        TestChampion r;
        EXPECT_EQ(-1, r.GetRankingRound(kUser)) << "no clubs yet";
        r.InitTeams(kUser, c.type);
        // This form of InitTeams stores the cup's own type whatever type was passed, unlike the
        // list form at the end of the test.
        EXPECT_EQ(CL_CHAMPIONS_CUP, r.GetCLType());
        EXPECT_EQ(c.clubs, r.GetTeamSorted().size()) << c.type;
        EXPECT_EQ(13, (int)r.GetTotalRound());
        EXPECT_EQ(0, (int)r.GetCurRound());
        if (c.clubs) {
            EXPECT_TRUE(r.HasMatch()) << c.type;
        }
    }
    // The careers' list form keeps the type passed.
    TestChampion r;
    std::vector<uint16_t> list = ClubList();
    r.InitTeams(list, kUser, CL_BECOME_LEGEND);
    EXPECT_EQ(CL_BECOME_LEGEND, r.GetCLType());
}

TEST_F(ChampionTest, ANewSeasonsListRestartsTheCup)
{
    // A career hands a new list every season to the ruler that played the
    // last one: everything starts again from round 0.
    Math::SeedRandom(17);
    TestChampion r;
    Start(r);
    // Plays the cup to its end first, so that tables, scorers and knockout slots are filled and a
    // leftover from the old season would show.
    for (int round = 0; round < 13; ++round)
        r.GotoNextRound();
    ASSERT_TRUE(r.IsGameOver());
    std::vector<uint16_t> list = ClubList();
    // Reversing changes the club in every table row, so rows kept from the old list cannot pass.
    // It also moves club 83 from index 0 to index 31, hence rank 32 at the end.
    std::reverse(list.begin(), list.end());
    r.InitTeams(list, kUser, CL_BECOME_LEGEND);
    EXPECT_EQ(0, (int)r.GetCurRound());
    EXPECT_FALSE(r.IsGameOver());
    EXPECT_FALSE(r.IsWin());
    EXPECT_TRUE(r.HasMatch());
    ASSERT_EQ(32u, r.GetTeamSorted().size());
    for (size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(list[i], r.GetTeamSorted()[i].teamId);
        EXPECT_EQ(0, r.GetTeamSorted()[i].points);
    }
    for (const PlayerGoalAssist& p : r.GetPlayerList())
        EXPECT_EQ(0, (int)p.goals);
    // The knockout slots held clubs after the first cup; they must be empty again, because the new
    // group stage has yet to decide them.
    for (size_t i = 6; i < 13; ++i)
        for (const MatchResult& m : r.GetRounds()[i])
            EXPECT_EQ(kNone, m.m_nTeamID[0]);
    EXPECT_EQ(32, r.GetRankingRound(kUser)) << "the last row before any match";
}

// --- Fixtures --------------------------------------------------------------

TEST_F(ChampionTest, GroupRoundsPlayEveryPairHomeAndAwayOnce)
{
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        Math::SeedRandom(seed);
        TestChampion r;
        Start(r);
        std::vector<std::vector<MatchResult>>& rounds = r.GetRounds();
        ASSERT_EQ(13u, rounds.size());
        // Six group rounds of 16 matches, then two legs each for the round of 16, the
        // quarter-finals and the semi-finals, and a single final.
        const size_t sizes[13] = {16, 16, 16, 16, 16, 16, 8, 8, 4, 4, 2, 2, 1};
        for (size_t i = 0; i < 13; ++i)
            EXPECT_EQ(sizes[i], rounds[i].size()) << i;
        std::set<std::pair<uint16_t, uint16_t>> pairs;
        for (size_t i = 0; i < 6; ++i) {
            // Collects the clubs of one round. Sixteen matches with no club repeated means that
            // all 32 play once in the round.
            std::set<uint16_t> seen;
            for (size_t j = 0; j < 16; ++j) {
                const MatchResult& m = rounds[i][j];
                EXPECT_TRUE(seen.insert(m.m_nTeamID[0]).second && seen.insert(m.m_nTeamID[1]).second);
                // Matches 2g and 2g+1 stay group g's.
                EXPECT_EQ(j / 2, (size_t)ClubIndex(m.m_nTeamID[0]) / 4);
                EXPECT_EQ(j / 2, (size_t)ClubIndex(m.m_nTeamID[1]) / 4);
                // The pair is ordered, home club first, so 83-127 and 127-83 count as two fixtures
                // and a repeat with the same home club fails.
                EXPECT_TRUE(pairs.insert({m.m_nTeamID[0], m.m_nTeamID[1]}).second);
                EXPECT_EQ(kNone, m.m_nGoals[0]);
            }
        }
        // Four clubs give 4 * 3 = 12 ordered pairs per group, and 8 groups make 96, so no pairing
        // is missing.
        EXPECT_EQ(96u, pairs.size());
        for (size_t i = 6; i < 13; ++i)
            for (const MatchResult& m : rounds[i])
                EXPECT_EQ(kNone, m.m_nTeamID[0]);
    }
}

TEST_F(ChampionTest, GroupRoundOrderIsShuffledBySeed)
{
    std::set<uint32_t> firstMatches;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Math::SeedRandom(seed);
        TestChampion a;
        Start(a);
        Math::SeedRandom(seed);
        TestChampion b;
        Start(b);
        // Comparing the saved bytes covers the whole recorded state, so the same seed must
        // reproduce more than just the fixture order.
        EXPECT_EQ(SaveBytes(a), SaveBytes(b));
        const MatchResult& m = a.GetRounds()[0][0];
        // Packs the home club into the low 16 bits and the away club into the high 16, so one
        // number identifies the fixture including its direction.
        firstMatches.insert((uint32_t)m.m_nTeamID[0] | (uint32_t)m.m_nTeamID[1] << 16);
    }
    // Match 0 belongs to group A in every round and no fixture repeats, so each of the six rounds
    // has its own first match. Six different values show that each round came first at least once.
    EXPECT_EQ(6u, firstMatches.size()) << "each of the six rounds can come first";
}

// --- Two-legged ties -------------------------------------------------------

TEST_F(ChampionTest, TieGoesOnAggregateThenAwayGoals)
{
    // User 83 (A) at home in the first leg against 127 (B); the second leg
    // is B at home against A.
    struct Case {
        uint16_t firstA, firstB, secondB, secondA;
        uint16_t through;
        bool drawTest;  // IsDraw of the second leg's result
    } cases[] = {
        {2, 1, 1, 0, 127, false},  // 2-2, B's away goal
        {2, 1, 0, 1, 83, false},   // aggregate
        {1, 1, 0, 0, 127, false},  // 1-1, B's away goal
        {0, 0, 1, 1, 83, false},   // 1-1, A's away goal
        {0, 2, 3, 0, 127, false},  // aggregate
        {3, 1, 2, 0, 127, false},  // 3-3, B's away goal
        {2, 1, 2, 1, 127, true},   // level on both: the second leg's home club
    };
    for (const Case& c : cases) {
        TestChampion r;
        SetUpTies(r, c.firstA, c.firstB);
        const MatchResult second = Result(127, kUser, c.secondB, c.secondA);
        // IsDraw judges the tie, not the single match. A second leg of 0-0 after 1-1 is no draw,
        // as 127 has the away goal. A 2-1 after a 2-1 is one: 3-3 on aggregate with one away goal
        // each. It is asked before the result is recorded.
        EXPECT_EQ(c.drawTest, r.IsDraw(second)) << c.firstA << "-" << c.firstB << " " << c.secondB << "-" << c.secondA;
        r.SetCurMatchRecord(second);
        // The tie winner stands in quarter-final 0: home in its first leg,
        // away in its second.
        EXPECT_EQ(c.through, r.GetRounds()[8][0].m_nTeamID[0]) << c.firstA << "-" << c.firstB;
        EXPECT_EQ(c.through, r.GetRounds()[9][0].m_nTeamID[1]);
    }
}

TEST_F(ChampionTest, ComputerSecondLegNeverLeavesATieLevel)
{
    // A = 127 at home in the first leg (2-1), B = 169 at home in the second.
    // Whenever the simulated second leg would repeat 2-1 for B, one goal is
    // added: to B unless A is stronger by at least 1.
    struct Case {
        int rankA, rankB;
        uint16_t extraTo;
    } cases[] = {{70, 70, 169}, {71, 70, 127}, {69, 70, 169}, {78, 70, 127}};
    for (const Case& c : cases) {
        // The ranks come from the database, so each case needs a reload. Creating a new ruler
        // would not change them.
        LoadDb({{127, c.rankA}, {169, c.rankB}});
        int level = 0;
        // Only one particular score leaves this tie level, so many seeds are needed for it to turn
        // up.
        for (uint32_t seed = 1; seed <= 4000; ++seed) {
            TestChampion r;
            Start(r);
            auto& rounds = r.GetRounds();
            rounds[6][1] = Result(127, 169, 2, 1);
            rounds[7][1] = Result(169, 127, kNone, kNone);
            r.m_nCurRound = 7;
            // What the plain simulation draws for this seed.
            Math::SeedRandom(seed);
            // Works on a copy, so the ruler's own match is still unplayed when the ruler simulates
            // it.
            MatchResult plain = rounds[7][1];
            SetRandomMatchResult(plain, CDataBase::GetTeamAbility(169), CDataBase::GetTeamAbility(127));
            // The same seed again makes the ruler draw the same score as the prediction above.
            // This holds as long as the ruler uses no random number before simulating the match.
            Math::SeedRandom(seed);
            r.SetRandomMatchResult(1);
            const MatchResult& m = rounds[7][1];
            // 2-1 is the only score that leaves the tie level. 127 won the first leg 2-1, so equal
            // away goals need one goal from 127 here, and a 3-3 aggregate then needs two from 169.
            // The extra goal makes it 3-1 for 169 or 2-2, which sends 127 through on 4-3.
            if (plain.m_nGoals[0] == 2 && plain.m_nGoals[1] == 1) {
                ++level;
                EXPECT_EQ(c.extraTo == 169 ? 3 : 2, (int)m.m_nGoals[0]) << seed;
                EXPECT_EQ(c.extraTo == 127 ? 2 : 1, (int)m.m_nGoals[1]) << seed;
            } else {
                EXPECT_EQ(plain.m_nGoals[0], m.m_nGoals[0]);
                EXPECT_EQ(plain.m_nGoals[1], m.m_nGoals[1]);
            }
        }
        // Without this the test would pass even if no seed ever produced the level tie.
        EXPECT_GT(level, 0) << "the case occurs";
    }
}

TEST_F(ChampionTest, ComputerFinalNeverEndsLevel)
{
    struct Case {
        int rankHome, rankAway;
        // Side of the extra goal, 0 for home and 1 for away. With equal ranks it goes to the away
        // club; the home club gets it when it is stronger by one.
        int extraSide;
    } cases[] = {{70, 70, 1}, {71, 70, 0}, {60, 70, 1}};
    for (const Case& c : cases) {
        LoadDb({{128, c.rankHome}, {170, c.rankAway}});
        int level = 0;
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            TestChampion r;
            Start(r);
            // The final is placed directly, without playing the earlier rounds, so the ranks of
            // exactly these two clubs decide the case.
            r.GetRounds()[12][0] = Result(128, 170, kNone, kNone);
            r.m_nCurRound = 12;
            Math::SeedRandom(seed);
            MatchResult plain = r.GetRounds()[12][0];
            SetRandomMatchResult(plain, CDataBase::GetTeamAbility(128), CDataBase::GetTeamAbility(170));
            Math::SeedRandom(seed);
            r.SetRandomMatchResult(0);
            const MatchResult& m = r.GetRounds()[12][0];
            EXPECT_NE(m.m_nGoals[0], m.m_nGoals[1]);
            if (plain.m_nGoals[0] == plain.m_nGoals[1]) {
                ++level;
                // A drawn 1-1 becomes 1-2 with equal ranks and 2-1 when the home club is the
                // stronger one.
                EXPECT_EQ(plain.m_nGoals[c.extraSide] + 1, m.m_nGoals[c.extraSide]);
            }
        }
        EXPECT_GT(level, 0);
    }
}

TEST_F(ChampionTest, GroupAndFirstLegResultsMayBeLevel)
{
    int levelGroup = 0, levelFirstLeg = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        Math::SeedRandom(seed);
        TestChampion r;
        Start(r);
        // Nine calls play rounds 0 to 8, so the quarter-final first legs in round 8 have their
        // results when they are counted below.
        for (int round = 0; round < 9; ++round)
            r.GotoNextRound();
        for (int round = 0; round < 6; ++round)
            for (const MatchResult& m : r.GetRounds()[(size_t)round])
                levelGroup += m.m_nGoals[0] == m.m_nGoals[1];
        // Rounds 6 and 8 are first legs, where a level score needs no extra goal because the
        // second leg is still to come.
        for (int round : {6, 8})
            for (const MatchResult& m : r.GetRounds()[(size_t)round])
                levelFirstLeg += m.m_nGoals[0] == m.m_nGoals[1];
    }
    EXPECT_GT(levelGroup, 0);
    EXPECT_GT(levelFirstLeg, 0);
}

// --- A level recorded result -------------------------------------------------

TEST_F(ChampionTest, LevelRecordedTieGetsAGoalForTheShootOutWinnerOrTheHomeClub)
{
    // First leg 83 1-1 127; the user's second leg is recorded 127 1-1 83:
    // level on aggregate and on away goals.
    struct Case {
        uint16_t penaltyWinner;
        uint16_t through;
        uint16_t homeGoals, awayGoals;
    } cases[] = {{kNone, 127, 2, 1}, {kUser, kUser, 1, 2}, {127, 127, 2, 1}, {128, 127, 2, 1}};
    for (const Case& c : cases) {
        TestChampion r;
        SetUpTies(r, 1, 1);
        EXPECT_TRUE(r.IsDraw(Result(127, kUser, 1, 1)));
        // The shoot-out winner has to be known before the result is recorded, since recording
        // turns it into a goal.
        r.SetCurPenaltyWinner(c.penaltyWinner);
        r.SetCurMatchRecord(Result(127, kUser, 1, 1));
        r.IncRound();
        const auto& rounds = r.GetRounds();
        // The extra goal is stored in the match itself. With 83 as the winner, 1-1 is kept as 1-2,
        // and the aggregate of 3-2 for 83 sends it through without a second lookup of the
        // shoot-out.
        EXPECT_EQ(c.homeGoals, rounds[7][0].m_nGoals[0]) << c.penaltyWinner;
        EXPECT_EQ(c.awayGoals, rounds[7][0].m_nGoals[1]);
        EXPECT_EQ(c.through, rounds[8][0].m_nTeamID[0]);
        EXPECT_EQ(c.through, rounds[9][0].m_nTeamID[1]);
        // The other seven ties started with unplayed second legs, so full quarter-final slots show
        // that they were settled too.
        for (size_t i = 8; i <= 9; ++i)
            for (const MatchResult& m : rounds[i]) {
                EXPECT_NE(kNone, m.m_nTeamID[0]) << i;
                EXPECT_NE(kNone, m.m_nTeamID[1]) << i;
            }
        // The ranking round is the last round the club appears in: 8 if it reaches the
        // quarter-finals, 7 if the second leg was its last match.
        EXPECT_EQ(c.through == kUser ? 8 : 7, r.GetRankingRound(kUser));
        EXPECT_EQ(c.through != kUser, r.IsGameOver());
    }
}

TEST_F(ChampionTest, LevelRecordedFinalGetsAGoalForTheShootOutWinnerOrTheHomeClub)
{
    struct Case {
        uint16_t home, away, penaltyWinner;
        bool userWins;
        uint16_t homeGoals, awayGoals;
    } cases[] = {
        {kUser, 127, kNone, true, 3, 2},
        {127, kUser, kNone, false, 3, 2},
        {127, kUser, kUser, true, 2, 3},
        {kUser, 127, 127, false, 2, 3},
    };
    for (const Case& c : cases) {
        TestChampion r;
        Start(r);
        r.GetRounds()[12][0] = Result(c.home, c.away, kNone, kNone);
        r.m_nCurRound = 12;
        // Type 1 marks a match that has to produce a winner; the final is one although it has no
        // first leg.
        EXPECT_EQ(1, r.GetMatchType());
        r.SetCurPenaltyWinner(c.penaltyWinner);
        r.SetCurMatchRecord(Result(c.home, c.away, 2, 2));
        r.IncRound();
        EXPECT_EQ(c.homeGoals, r.GetRounds()[12][0].m_nGoals[0]);
        EXPECT_EQ(c.awayGoals, r.GetRounds()[12][0].m_nGoals[1]);
        const uint16_t winner = c.homeGoals > c.awayGoals ? c.home : c.away;
        EXPECT_EQ(winner, r.GetFinalWinner());
        EXPECT_EQ(c.userWins, r.IsWin());
        EXPECT_EQ(c.userWins ? 13 : 12, r.GetRankingRound(kUser));
        // The expression picks the user's opponent in either outcome. It ranks 12 as beaten
        // finalist and also as champion, because 13 is kept for the user's own title.
        EXPECT_EQ(12, r.GetRankingRound(winner == kUser ? (c.home == kUser ? c.away : c.home) : winner));
        const std::vector<uint16_t> final = r.GetEliminationTree().back();
        // Two flags for the final, home club first: 1, 0 when the home club won and 0, 1 when the
        // away club did.
        EXPECT_EQ((std::vector<uint16_t>{(uint16_t)(winner == c.home), (uint16_t)(winner != c.home)}), final);
    }
}

TEST_F(ChampionTest, UnsetMatchesAreNeitherPlayedNorCounted)
{
    // A list of 28 clubs leaves group H's matches and the slots of its first
    // two clubs in the round of 16 unset; nothing plays, scores or counts
    // them.
    Math::SeedRandom(3);
    TestChampion r;
    std::vector<uint16_t> list(kClubs, kClubs + 28);
    r.InitTeams(list, kUser, CL_CHAMPIONS_CUP);
    for (int round = 0; round < 13; ++round)
        r.GotoNextRound();
    int played = 0, goals = 0, unset = 0;
    for (const std::vector<MatchResult>& round : r.GetRounds())
        for (const MatchResult& m : round) {
            // One missing club is enough to make a match unplayable, so a tie with a single empty
            // slot must keep its goals unset as well.
            if (m.m_nTeamID[0] == kNone || m.m_nTeamID[1] == kNone) {
                ++unset;
                EXPECT_EQ(kNone, m.m_nGoals[0]);
                EXPECT_EQ(kNone, m.m_nGoals[1]);
                continue;
            }
            ++played;
            goals += m.m_nGoals[0] + m.m_nGoals[1];
        }
    // Group H leaves 6 rounds of 2 matches unset, and G1-H2 and H1-G2 lack a club in the round of
    // 16. This is a lower bound, so empty slots in further legs are allowed.
    EXPECT_GE(unset, 6 * 2 + 2);
    int games = 0;
    for (const TeamSortItem& row : r.GetTeamSorted()) {
        EXPECT_NE(kNone, row.teamId);
        games += row.wins + row.draws + row.losses;
    }
    // A played match adds one game to the rows of both clubs. An unset match that was counted
    // would push the sum above twice the number played.
    EXPECT_EQ(2 * played, games);
    int credited = 0;
    for (const PlayerGoalAssist& p : r.GetPlayerList())
        credited += p.goals;
    // An upper bound, so a goal may go without a named scorer, but goals credited for unset
    // matches would exceed it.
    EXPECT_LE(credited, goals);
}

// --- Whole cups ------------------------------------------------------------

TEST_F(ChampionTest, KnockoutFollowsTheGroupTablesAndTheTies)
{
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        Math::SeedRandom(seed);
        TestChampion r;
        Start(r);
        for (int round = 0; round < 6; ++round)
            r.GotoNextRound();
        // Group slices stay in place; the round of 16 pairs A1-B2, C1-D2,
        // B1-A2, D1-C2, E1-F2, G1-H2, F1-E2, H1-G2, legs mirrored.
        const std::vector<TeamSortItem> table = r.m_table;
        // Sorting happens inside each slice of four, so table[4g] is the winner of group g and
        // table[4g + 1] its runner-up.
        for (size_t i = 0; i < 32; ++i)
            EXPECT_EQ(i / 4, (size_t)ClubIndex(table[i].teamId) / 4) << seed;
        // Each entry holds the group of the winner and the group of the runner-up. Entry 3 is {3,
        // 2}: table[12], D1, is at home to table[9], C2.
        const int pairs[8][2] = {{0, 1}, {2, 3}, {1, 0}, {3, 2}, {4, 5}, {6, 7}, {5, 4}, {7, 6}};
        const auto& rounds = r.GetRounds();
        for (size_t j = 0; j < 8; ++j) {
            EXPECT_EQ(table[4 * (size_t)pairs[j][0]].teamId, rounds[6][j].m_nTeamID[0]);
            EXPECT_EQ(table[4 * (size_t)pairs[j][1] + 1].teamId, rounds[6][j].m_nTeamID[1]);
            EXPECT_EQ(rounds[6][j].m_nTeamID[0], rounds[7][j].m_nTeamID[1]);
            EXPECT_EQ(rounds[6][j].m_nTeamID[1], rounds[7][j].m_nTeamID[0]);
        }
        EXPECT_EQ(r.GetEliminationTeams().size(), 16u);
        // The qualified clubs are listed match by match, home club first, so the away club of
        // match 3 stands at index 2 * 3 + 1 = 7.
        EXPECT_EQ(rounds[6][3].m_nTeamID[1], r.GetEliminationTeams()[7]);
        for (int round = 6; round < 13; ++round)
            r.GotoNextRound();
        EXPECT_EQ(13, (int)r.GetCurRound());
        // Every knockout slot is filled; each tie's winner stands in the next
        // stage's match j/2 (home in its first leg for even j), and the
        // bracket bits say whether it was the first leg's home club.
        for (size_t i = 6; i < 13; ++i)
            for (const MatchResult& m : rounds[i]) {
                EXPECT_NE(kNone, m.m_nTeamID[0]);
                EXPECT_NE(kNone, m.m_nTeamID[1]);
            }
        EXPECT_NE(rounds[12][0].m_nGoals[0], rounds[12][0].m_nGoals[1]);
        const std::list<std::vector<uint16_t>> tree = r.GetEliminationTree();
        ASSERT_EQ(4u, tree.size());
        auto it = tree.begin();
        for (int first = 6; first <= 10; first += 2, ++it) {
            // Each tie has two flags, so the round of 16 with 8 ties gives 16 entries.
            ASSERT_EQ(2 * rounds[(size_t)first].size(), it->size());
            for (size_t j = 0; j < rounds[(size_t)first].size(); ++j) {
                // The computer's ties are never level on both counts.
                const MatchResult& a = rounds[(size_t)first][j];
                const MatchResult& b = rounds[(size_t)first + 1][j];
                // A is the first leg's home club, so its second-leg goals are at index 1. After
                // 2-1 and 1-0, A and B both have 2, and B goes through with one away goal against
                // none.
                const int aggA = a.m_nGoals[0] + b.m_nGoals[1], aggB = a.m_nGoals[1] + b.m_nGoals[0];
                const bool level = aggA == aggB && b.m_nGoals[1] == a.m_nGoals[1];
                if (!(a.m_nTeamID[0] == kUser || a.m_nTeamID[1] == kUser)) {
                    EXPECT_FALSE(level) << "seed " << seed << " round " << first;
                }
                // Recomputes the winner independently of the ruler. A tie level on both counts
                // falls to a.m_nTeamID[1], the home club of the second leg.
                const uint16_t winner = aggA != aggB ? (aggA > aggB ? a.m_nTeamID[0] : a.m_nTeamID[1])
                                                     : (b.m_nGoals[1] > a.m_nGoals[1] ? a.m_nTeamID[0]
                                                                                      : a.m_nTeamID[1]);
                const MatchResult& next = rounds[(size_t)first + 2][j / 2];
                EXPECT_EQ(winner, next.m_nTeamID[j % 2]) << "seed " << seed << " round " << first << " tie " << j;
                // The final is a single match: after the semi-finals, first is 10 and first + 3
                // would be 13, past the last round.
                if (first + 3 < 13) {
                    EXPECT_EQ(winner, rounds[(size_t)first + 3][j / 2].m_nTeamID[1 - j % 2]);
                }
                EXPECT_EQ(winner == a.m_nTeamID[0] ? 1 : 0, (int)(*it)[2 * j]);
                EXPECT_EQ(winner == a.m_nTeamID[0] ? 0 : 1, (int)(*it)[2 * j + 1]);
            }
        }
        const bool homeWon = rounds[12][0].m_nGoals[0] > rounds[12][0].m_nGoals[1];
        // The loop has advanced the iterator three times, so it now points at the fourth entry,
        // the final.
        EXPECT_EQ((std::vector<uint16_t>{(uint16_t)homeWon, (uint16_t)!homeWon}), *it);
        // The ranking round of every club.
        const uint16_t champion = homeWon ? rounds[12][0].m_nTeamID[0] : rounds[12][0].m_nTeamID[1];
        for (uint16_t id : kClubs) {
            int expected = 5;
            // Searches backwards and stops at the latest round that holds the club. A beaten
            // quarter-finalist is found in round 9, while a club in no knockout round keeps 5, the
            // last group round.
            for (int i = 12; i >= 6 && expected == 5; --i)
                for (const MatchResult& m : rounds[(size_t)i])
                    if (m.m_nTeamID[0] == id || m.m_nTeamID[1] == id)
                        expected = i;
            if (id == champion && id == kUser)
                expected = 13;
            EXPECT_EQ(expected, r.GetRankingRound(id)) << id;
        }
        EXPECT_EQ(champion == kUser, r.IsWin());
        EXPECT_TRUE(r.IsGameOver());
    }
}

TEST_F(ChampionTest, BracketAtQuarterFinalSecondLegs)
{
    Math::SeedRandom(11);
    TestChampion r;
    Start(r);
    for (int round = 0; round < 9; ++round) {
        // Nothing is known before the quarter-finals' first legs.
        if (round < 8) {
            for (const std::vector<uint16_t>& bits : r.GetEliminationTree())
                EXPECT_EQ(0, std::count(bits.begin(), bits.end(), 1)) << "round " << round;
        }
        r.GotoNextRound();
    }
    ASSERT_EQ(9, (int)r.GetCurRound());
    const std::list<std::vector<uint16_t>> tree = r.GetEliminationTree();
    const size_t sizes[4] = {16, 8, 4, 2};
    // One winner flag for each of the 8 finished ties in the round of 16. The quarter-finals have
    // played only their first leg, so they and the later stages have none.
    const long set[4] = {8, 0, 0, 0};
    size_t k = 0;
    for (const std::vector<uint16_t>& bits : tree) {
        EXPECT_EQ(sizes[k], bits.size());
        EXPECT_EQ(set[k], std::count(bits.begin(), bits.end(), 1)) << k;
        ++k;
    }
}

TEST_F(ChampionTest, RankingInTheGroupStageIsTheTablePosition)
{
    Math::SeedRandom(21);
    TestChampion r;
    Start(r);
    EXPECT_EQ(-1, r.GetRankingRound(310)) << "not taking part";
    for (int round = 0; round < 3; ++round)
        r.GotoNextRound();
    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ((int)i + 1, r.GetRankingRound(r.m_table[i].teamId));
    EXPECT_FALSE(r.IsGameOver());
    EXPECT_TRUE(r.IsGrouped());
}

TEST_F(ChampionTest, ClubOfALeagueWithoutPlacesTakesNoPart)
{
    Math::SeedRandom(4);
    TestChampion r;
    // The clubs are drawn without 310, so a cup is played that the user has no match in.
    r.InitTeams(310, CL_CHAMPIONS_CUP);
    EXPECT_EQ(-1, r.GetRankingRound(310));
    for (int round = 0; round < 6; ++round) {
        // The cup is not over for such a user during the group rounds; it ends when the knockout
        // stage begins, after the sixth call.
        EXPECT_FALSE(r.IsGameOver()) << round;
        EXPECT_FALSE(r.HasMatch());
        r.GotoNextRound();
    }
    EXPECT_TRUE(r.IsGameOver());
    EXPECT_TRUE(r.IsElimination());
    EXPECT_FALSE(r.IsGrouped());
}

TEST_F(ChampionTest, MatchTypeAndStageByRound)
{
    // 1 for the second legs in rounds 7, 9 and 11 and for the final in round 12, the matches that
    // must settle who goes on.
    const int types[13] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1};
    TestChampion r;
    Start(r);
    for (int round = 0; round <= 12; ++round) {
        r.m_nCurRound = round;
        EXPECT_EQ(types[round], r.GetMatchType()) << round;
        EXPECT_EQ(round > 5, r.IsElimination()) << round;
        // The comparison counts as 0 or 1, so the threshold is 3 up to round 5 and 2 from round 6
        // on.
        EXPECT_EQ(3 - (round > 5), CChampionRuler::YellowThresholdOfRound(round));
    }
    // Rounds count from 0, so 5 is the sixth and last group round.
    EXPECT_EQ(5, r.GroupEndRound());
    EXPECT_EQ(5000, r.ChampionAward());
    EXPECT_EQ(100, r.WinAward());
    EXPECT_EQ(50, r.DrawAward());
    EXPECT_EQ(0, r.LoseAward());
    EXPECT_EQ(30, r.GoalAward());
    EXPECT_EQ(300, r.GoldenBootAward());
    EXPECT_EQ(300, r.AssistLeaderAward());
    EXPECT_EQ(300, r.MVPAward());
}

// --- Cards -----------------------------------------------------------------

TEST_F(ChampionTest, BanThresholdIsThreeInGroupsAndTwoInKnockout)
{
    struct Case {
        int round;
        int yellows;
        bool banned;
    } cases[] = {{0, 2, false}, {3, 2, false}, {5, 2, false}, {0, 3, true}, {5, 3, true},
                 {6, 2, true},  {7, 2, true},  {9, 2, true},  {12, 2, true}, {6, 1, false}};
    for (const Case& c : cases) {
        TestChampion r;
        Start(r);
        r.m_nCurRound = c.round;
        // Start leaves the knockout slots empty, so the user needs a match placed here for
        // HasMatch and the ban list to work with.
        if (c.round > 5)
            r.GetRounds()[(size_t)c.round][0] = Result(kUser, 127, kNone, kNone);
        for (PlayerGoalAssist& row : r.m_players)
            if (row.playerId == PlayerOf(kUser, 1))
                row.yellowCount = (uint8_t)c.yellows;
        ASSERT_TRUE(r.HasMatch());
        // GetMyMatch holds the home club in its low 16 bits, which the cast extracts. The ban list
        // has 30 places per side, home first, so the user's players start at 0 or at 30.
        const size_t side = (uint16_t)r.GetMyMatch() == kUser ? 0 : 30;
        const std::vector<uint8_t> bans = r.GetBanInfos();
        EXPECT_EQ(c.banned, bans[side + 1] != 0) << "round " << c.round << " yellows " << c.yellows;
        // The next player has no cards and must stay free, which shows that the ban falls on the
        // right place and not on the whole squad.
        EXPECT_EQ(0, bans[side + 2]);
    }
}

TEST_F(ChampionTest, ReportedYellowsBanByTheStagesThreshold)
{
    // Two yellows for the user's player 1 in one match: no ban in the group
    // stage, a ban in the knockout stage.
    for (int round : {2, 6}) {
        TestChampion r;
        Start(r);
        r.m_nCurRound = round;
        if (round > 5)
            r.GetRounds()[(size_t)round][0] = Result(kUser, 127, kNone, kNone);
        std::vector<PlayerCardsInjuryInfo> report(CMatchRuler::kReportEntries);
        const uint32_t m = r.GetMyMatch();
        const bool home = (uint16_t)m == kUser;
        for (int k = 0; k < kSquad; ++k) {
            // In this report m_nReserved carries the player id, so every squad member needs it set
            // on both sides: home from index 0, away from index 30.
            report[(size_t)k].m_nReserved = (int16_t)PlayerOf((uint16_t)m, k);
            report[30 + (size_t)k].m_nReserved = (int16_t)PlayerOf((uint16_t)(m >> 16), k);
        }
        report[(home ? 0 : 30) + 1].m_nYellowCards = 2;
        r.SetCurPlayerCardsInjurInfo(report);
        // The ban shows in m_bRedCard although the report held no red card. Two yellows reach the
        // knockout threshold of 2 but not the group threshold of 3.
        EXPECT_EQ(round > 5, r.GetMyPlayerCardsInjurInfo()[1].m_bRedCard != 0) << round;
    }
}

TEST_F(ChampionTest, YellowCountsAreClearedAfterTheGroupStage)
{
    Math::SeedRandom(8);
    TestChampion r;
    Start(r);
    for (int round = 0; round < 6; ++round) {
        // The count is set again before each round, so a single yellow is pending at every change
        // of round. It must survive the first five and be gone after the sixth.
        for (PlayerGoalAssist& row : r.m_players)
            if (row.playerId == PlayerOf(kUser, 2))
                row.yellowCount = 1;
        r.GotoNextRound();
        for (PlayerGoalAssist& row : r.m_players)
            if (row.playerId == PlayerOf(kUser, 2)) {
                EXPECT_EQ(round < 5 ? 1 : 0, (int)row.yellowCount) << round;
            }
    }
}

// --- The record -------------------------------------------------------------

TEST_F(ChampionTest, RecordReloadsToTheSameStateEveryRound)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        Math::SeedRandom(seed);
        TestChampion plain;
        plain.InitTeams(kUser, CL_CHAMPIONS_CUP);
        std::vector<uint8_t> first = SaveBytes(plain);
        // This twin is replaced by its own reloaded copy after every round, while plain plays
        // through without a reload. Any state the record loses makes the two drift apart.
        std::unique_ptr<TestChampion> saved(new TestChampion);
        {
            CMemoryStream in(first.data(), (int)first.size());
            ASSERT_TRUE(saved->LoadRecord(in, false, false, (int)first.size()));
        }
        EXPECT_EQ(first, SaveBytes(*saved));
        for (int round = 0; round < 13; ++round) {
            Math::SeedRandom(seed * 100 + (uint32_t)round);
            plain.GotoNextRound();
            // Both rulers must play the round from the same seed; without the second call the twin
            // would continue with random numbers further along the sequence and differ for that
            // reason alone.
            Math::SeedRandom(seed * 100 + (uint32_t)round);
            saved->GotoNextRound();
            // Give one of the user's players two yellows toward a ban: the
            // reloaded ruler must ban by the same threshold.
            for (TestChampion* r : {&plain, saved.get()})
                for (PlayerGoalAssist& row : r->m_players)
                    if (row.playerId == PlayerOf(kUser, 3))
                        row.yellowCount = 2;
            const std::vector<uint8_t> bytes = SaveBytes(*saved);
            std::unique_ptr<TestChampion> back(new TestChampion);
            CMemoryStream in(const_cast<uint8_t*>(bytes.data()), (int)bytes.size());
            ASSERT_TRUE(back->LoadRecord(in, false, false, (int)bytes.size()));
            // Compares the uninterrupted ruler with the reloaded one, not with the one just saved,
            // so errors from earlier reloads show up too.
            EXPECT_EQ(SaveBytes(plain), SaveBytes(*back)) << "round " << round;
            EXPECT_EQ(plain.GetBanInfos(), back->GetBanInfos()) << "round " << round;
            EXPECT_EQ(plain.IsGameOver(), back->IsGameOver());
            EXPECT_EQ(plain.GetMatchType(), back->GetMatchType());
            EXPECT_EQ(plain.GetEliminationTree(), back->GetEliminationTree());
            // The reloaded ruler plays the next round, so the state passes through 13 further
            // saves and loads in a row.
            saved = std::move(back);
        }
        EXPECT_EQ(plain.IsWin(), saved->IsWin());
    }
}

}  // namespace
