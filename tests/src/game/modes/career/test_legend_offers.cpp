// The one-player career's offers, transfers, template hero, special skills
// and national call-up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "tests/src/game/modes/rulers/RulerTestSupport.h"
#include "tools/lib/DatabaseWriter.h"

namespace {

typedef CBecomeLegendPlayer Hero;

// The career with its match date reachable.
class TestLegend : public CBecomeLegend {
public:
    using CComposeMatchRuler::m_curDate;
};

// Every team 0-405 holds kSquad players (player k of team t has the id
// t * kSquad + k), except kFullClub, which holds 30. The template player
// and challenge player kChallengeIndex have their own records.
class LegendOffers : public ::testing::Test, protected RulerTestDatabase {
protected:
    // Team and player numbers the tests build on. Ids from 406 up mean challenge teams, so
    // challenge team 2 has the id 408, and with eleven players a team its slot 3 is the challenge
    // player 2 x 11 + 3 = 25.
    enum {
        kTeams = 406,
        kSquad = 18,
        kFullClub = 95,  // league type 6
        kTemplateTeam = 150,
        kTemplateSlot = 2,
        kChallengeTeam = 2,  // team id 408
        kChallengeSlot = 3,
        kChallengeIndex = 2 * 11 + 3,
    };

    void SetUp() override
    {
        std::vector<tools::DbTeam> teams(kTeams);
        std::vector<tools::DbPlayer> players;
        for (int t = 0; t < kTeams; ++t) {
            const int squad = t == kFullClub ? 30 : kSquad;
            for (int k = 0; k < squad; ++k) {
                // The first 18 players of a club keep the plain id t * 18 + k. The twelve extra
                // men of the full club come after all of those: k = 18 gets 7308 and k = 29 gets
                // 7319, the last of the 7320 records made below.
                const int id = k < kSquad ? t * kSquad + k : kTeams * kSquad + (k - kSquad);
                teams[(size_t)t].ids.push_back((int16_t)id);
                teams[(size_t)t].shirts.push_back((uint16_t)(k + 1));
            }
            teams[(size_t)t].rank = 50;
        }
        players.resize((size_t)(kTeams * kSquad + 12));
        for (size_t i = 0; i < players.size(); ++i) {
            players[i].name = "P" + std::to_string(i);
            players[i].positions = 0x0002;
            for (uint8_t& a : players[i].abilities)
                a = 60;
        }
        tools::DbPlayer& m = players[(size_t)(kTemplateTeam * kSquad + kTemplateSlot)];
        m.name = "ABCDEFGHIJKLMNOP";  // sixteen characters
        m.nation = 12;
        m.positions = 0x0040;
        const uint8_t abilities[8] = {99, 90, 80, 70, 60, 50, 40, 1};  // record bytes 13-20
        std::memcpy(m.abilities, abilities, 8);
        m.height = 188;
        m.weight = 82;
        m.looks = 0x52;
        m.looks2 = 0x9C;
        m.skills = 0xB9;  // bits 0, 3, 4, 5, 7

        std::vector<tools::DbTeam> challengeTeams(DataBaseLayout::kChallengeTeamCount);
        std::vector<tools::DbPlayer> challengers(DataBaseLayout::kChallengePlayerCount);
        for (size_t k = 0; k < challengers.size(); ++k) {
            challengers[k].name = "C" + std::to_string(k);
            challengers[k].nation = 3;
            for (uint8_t& a : challengers[k].abilities)
                a = 50;
        }
        challengers[kChallengeIndex].nation = 30;
        for (uint8_t& a : challengers[kChallengeIndex].abilities)
            a = 95;

        team = tools::BuildTeamFile(teams);
        rank = tools::BuildRankFile(teams);
        tools::BuildPlayerFiles(players, &player, &name);
        challengeTeam = tools::BuildChallengeTeamFile(challengeTeams);
        tools::BuildPlayerFiles(challengers, &challengePlayer, &challengeName);
        CMemoryStream t(team.data(), (int)team.size()), r(rank.data(), (int)rank.size());
        CMemoryStream p(player.data(), (int)player.size()), n(name.data(), (int)name.size());
        CMemoryStream ct(challengeTeam.data(), (int)challengeTeam.size());
        CMemoryStream cp(challengePlayer.data(), (int)challengePlayer.size());
        CMemoryStream cn(challengeName.data(), (int)challengeName.size());
        ASSERT_TRUE(store.LoadDBFromStreams(t, r, p, n, &ct, &cp, &cn));
        // The store is given the address of the fixture's own career, which dies with the fixture;
        // TearDown therefore takes the pointer back.
        store.SetBecomeLegend(&career);
        Hero::SetAbilityCalculator(&CTeam::CalculatePlayerAllAbility);
        Math::SeedRandom(11);
    }
    void TearDown() override
    {
        store.SetBecomeLegend(nullptr);
        Hero::SetAbilityCalculator(nullptr);
        Math::SetRandomSource(nullptr, nullptr);
    }

    // Puts the hero into a club as the offer screen does.
    void JoinClub(int club)
    {
        hero.m_nClubTeam = club;
        hero.m_nClubSlot = (uint8_t)store.InsertBaLHeroToTeam(club, false, false);
        // 9999 is the id by which the tests find the hero in a squad list. It lies above the 7320
        // ids of the database, so no ordinary player can be mistaken for him.
        hero.GetPlayerInfo()->SetId(9999);
    }
    std::vector<unsigned short> Ids(int team)
    {
        std::vector<unsigned short> ids;
        store.GetTeamPlayIDs(team, ids);
        return ids;
    }
    static bool Holds(const std::vector<unsigned short>& ids, int id)
    {
        for (unsigned short v : ids)
            if (v == id)
                return true;
        return false;
    }

    std::vector<uint8_t> challengeTeam, challengePlayer, challengeName;
    TestLegend career;
    Hero& hero = career.GetHero();
};

// A random source for Math::SetRandomSource whose results are known: each draw gives the bound
// itself when top is set and 0 otherwise. The bounds asked for are kept in order, so a test can
// also check how many draws were made.
struct Script {
    bool top = true;
    std::vector<int> asked;
    static int Draw(void* ctx, int n)
    {
        Script* s = static_cast<Script*>(ctx);
        s->asked.push_back(n);
        return s->top ? n : 0;
    }
};

}  // namespace

TEST_F(LegendOffers, FirstOffersRanges)
{
    // The bound n itself can be drawn, so the draws with bounds 2, 2 and 1 give 5 + 2, 8 + 2 and
    // 11 + 1 at the top, and 5, 8 and 11 at the bottom. The three ranges do not overlap, so the
    // offers never coincide.
    for (bool top : {true, false}) {
        Script script;
        script.top = top;
        Math::SetRandomSource(&Script::Draw, &script);
        int a = 0, b = 0, c = 0;
        career.GenFirstOffer(a, b, c);
        Math::SetRandomSource(nullptr, nullptr);
        EXPECT_EQ(top ? 7 : 5, a);
        EXPECT_EQ(top ? 10 : 8, b);
        EXPECT_EQ(top ? 12 : 11, c);
        EXPECT_EQ((std::vector<int>{2, 2, 1}), script.asked);
    }
    for (int i = 0; i < 200; ++i) {
        int a = 0, b = 0, c = 0;
        career.GenFirstOffer(a, b, c);
        for (int v : {a, b, c}) {
            EXPECT_GE(v, 5);
            EXPECT_LE(v, 12);
        }
    }
}

TEST_F(LegendOffers, RegistrationThroughTheCareer)
{
    career.ChooseLeague(8);
    EXPECT_EQ(8, hero.m_nChosenLeague);
    career.RegistPlayerName("Hero");
    career.RegistPlayerNation(5);
    // The template fields start out set, because only then can the checks below show that
    // RegistPlayerOtherInfo clears them for a hero entered by hand.
    hero.m_bTemplate = 1;
    hero.m_nTemplateTeam = 150;
    hero.m_nTemplateSlot = 3;
    career.RegistPlayerOtherInfo(180, 75, 1, 2, 0x0400, 3, 4, 5, 6);
    EXPECT_STREQ("Hero", hero.m_name);
    EXPECT_EQ(5, career.GetMyNationalTeamId());
    EXPECT_EQ(16, hero.m_nAge);
    EXPECT_EQ(0, hero.m_bTemplate);
    EXPECT_EQ(0, hero.m_nTemplateTeam);
    EXPECT_EQ(0, hero.m_nTemplateSlot);
    Math::SeedRandom(3);
    career.BaLPlayerGenRandAbility();
    for (int i = 0; i < Hero::kAbilities; ++i) {
        // The position 0x0400 is bit 10 and selects row 10 of the range table. Column 0 is the
        // lowest and column 1 the highest value an ability may get, both included.
        EXPECT_GE(hero.m_abilities[i], Hero::BaLHeroRanAbility[10][i][0]);
        EXPECT_LE(hero.m_abilities[i], Hero::BaLHeroRanAbility[10][i][1]);
    }
}

TEST_F(LegendOffers, HeroTransferGrade)
{
    // Both sides of each border are tried: 70 and more is grade 0, 66 to 69 grade 1, 61 to 65
    // grade 2, exactly 60 grade 3, and anything lower grade 4. The grade is read from the club
    // average.
    const int cases[][2] = {{99, 0}, {70, 0}, {69, 1}, {66, 1}, {65, 2}, {61, 2}, {60, 3}, {59, 4}, {0, 4}};
    for (const auto& c : cases) {
        hero.m_nClubAverage = c[0];
        EXPECT_EQ(c[1], career.TransCheckPlayer()) << c[0];
    }
}

// Counted along a league's id range, the first seven clubs have grade 0,
// then five each of grades 1, 2 and 3, the rest 4.
TEST_F(LegendOffers, ClubTransferGrade)
{
    // The count starts anew at each league's first id. From 83, club 89 is the seventh and still
    // grade 0, and 90 the eighth with grade 1; 127 begins the next league with grade 0. The range
    // from 359 holds only 18 clubs, so it ends at 376 with grade 3 and never reaches 4.
    const int cases[][2] = {
        {83, 0},  {89, 0},  {90, 1},  {94, 1},  {95, 2},  {99, 2},  {100, 3}, {104, 3}, {105, 4}, {126, 4},
        {127, 0}, {133, 0}, {134, 1}, {359, 0}, {376, 3}, {377, 0}, {383, 0}, {384, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c[1], career.TransCheckTeam(c[0])) << c[0];
}

TEST_F(LegendOffers, TransferAcceptance)
{
    struct Case {
        int rating, club;
        bool accepted;
    };
    // A club takes him when his grade number is not above its own and it has room. A rating of 60
    // is grade 3, good enough for club 104 with grade 3 but not for club 89 with grade 0. The full
    // club refuses even a 99, whose grade 0 would fit its grade 2.
    const Case cases[] = {
        {60, 104, true},        // 22nd club of its league (d = 20): grade 3
        {60, 89, false},        // 7th club (d = 5): grade 0
        {70, 83, true},         // the best hero goes anywhere with room
        {70, 150, true},
        {99, kFullClub, false},  // 30 players
        {61, 96, true},         // grade 2 each
        {59, 96, false},        // grade 4 asked, 2 offered
        {66, 90, true},         // grade 1 each
    };
    for (const Case& c : cases) {
        // The fixture's hooks are run by hand around each case, so that every case starts from a
        // reloaded database without the hero inserted by the case before.
        SetUp();
        const int from = 120;
        JoinClub(from);
        const uint8_t oldSlot = hero.m_nClubSlot;
        hero.m_nClubAverage = c.rating;
        hero.m_nClubScoreSum = 1234;
        hero.m_nNationalAverage = 71;
        hero.m_nNationalScoreSum = 710;
        hero.m_nGrowthPoints = 55;
        // The flag starts with the opposite of the expected outcome, so a DoTransfer that leaves
        // it untouched fails the check.
        hero.m_bTransferAccepted = c.accepted ? 0 : 1;
        career.DoTransfer(c.club);
        EXPECT_EQ(c.accepted ? 1 : 0, hero.m_bTransferAccepted) << c.rating << " to " << c.club;
        EXPECT_EQ(55, hero.m_nGrowthPoints);
        if (c.accepted) {
            EXPECT_EQ(c.club, hero.m_nClubTeam);
            // The ratings earned at the old club end with the move: all four fields were non-zero
            // before, and one sum of 0 checks them together. The growth points are not among them
            // and stay at 55.
            EXPECT_EQ(0, hero.m_nClubAverage + hero.m_nClubScoreSum + hero.m_nNationalAverage + hero.m_nNationalScoreSum);
            EXPECT_FALSE(Holds(Ids(from), 9999));
            ASSERT_LT(hero.m_nClubSlot, Ids(c.club).size());
            EXPECT_EQ(9999, Ids(c.club)[hero.m_nClubSlot]);
        } else {
            EXPECT_EQ(from, hero.m_nClubTeam);
            EXPECT_EQ(oldSlot, hero.m_nClubSlot);
            EXPECT_EQ(c.rating, hero.m_nClubAverage);
            EXPECT_TRUE(Holds(Ids(from), 9999));
            EXPECT_FALSE(Holds(Ids(c.club), 9999));
        }
        TearDown();
    }
}

// The own club accepts him and nothing else changes.
TEST_F(LegendOffers, TransferToTheOwnClub)
{
    JoinClub(104);
    const uint8_t slot = hero.m_nClubSlot;
    // An average of 40 is grade 4 and club 104 only takes grade 3 or better, so acceptance here
    // shows that the own club is recognised before the grades count.
    hero.m_nClubAverage = 40;
    hero.m_nClubScoreSum = 400;
    hero.m_nNationalScoreSum = 9;
    const std::vector<unsigned short> before = Ids(104);
    career.DoTransfer(104);
    EXPECT_EQ(1, hero.m_bTransferAccepted);
    EXPECT_EQ(104, hero.m_nClubTeam);
    EXPECT_EQ(slot, hero.m_nClubSlot);
    EXPECT_EQ(40, hero.m_nClubAverage);
    EXPECT_EQ(400, hero.m_nClubScoreSum);
    EXPECT_EQ(9, hero.m_nNationalScoreSum);
    EXPECT_EQ(before, Ids(104));
}

// The call-up: every ability at least the standard of the position's row.
TEST_F(LegendOffers, NationalCallUp)
{
    auto meet = [&](int row) {
        for (int i = 0; i < Hero::kAbilities; ++i)
            hero.m_abilities[i] = CBecomeLegend::BaLNationalTeamStandard[row][i];
    };
    struct Case {
        uint16_t positions;
        int rowMet;
        int lowered;  // array position one below its standard, -1 none
        bool called;
    };
    const Case cases[] = {
        {0x0002, 1, -1, true},
        {0x0002, 1, 12, false},   // 79 where 80 is asked
        {0x0010, 1, -1, true},    // rows 1-4 are the same
        {0x0040, 5, -1, true},
        {0x0040, 5, 13, false},
        {0x2000, 12, 0, false},
        {0x2000, 12, -1, true},
        {0x4002, 1, -1, false},   // bit 14 wins: row 0, which asks 75 at position 1
        {0x4002, 0, -1, true},
        {0x8000, 0, -1, true},    // bit 15 is not looked at: row 0
        {0x8000, 12, -1, false},
    };
    for (const Case& c : cases) {
        hero.m_bNationalPlayer = 0;
        hero.m_nPositions = c.positions;
        meet(c.rowMet);
        if (c.lowered >= 0)
            hero.m_abilities[c.lowered] = (uint8_t)(hero.m_abilities[c.lowered] - 1);
        career.m_curDate = MatchDate(12, MATCH_DAY_FIRST);
        const MatchDate before = career.GetCallUpDate();
        EXPECT_EQ(c.called, career.JoinNationalTeamTest()) << std::hex << c.positions << " row " << c.rowMet;
        const MatchDate after = career.GetCallUpDate();
        EXPECT_EQ(c.called ? 12 : before.week, after.week);
        EXPECT_EQ(c.called ? MATCH_DAY_FIRST : before.day, after.day);
        // Back to "not called up".
        career.m_curDate = MatchDate(CBecomeLegend::kNoCallUpWeek, MATCH_DAY_SECOND);
        // The test does not itself mark him as a national player, so the same hero passes again
        // and the date stored is now the no-call-up week. In a refused case the second call is
        // refused too and changes nothing.
        career.JoinNationalTeamTest();
    }
    EXPECT_EQ(CBecomeLegend::kNoCallUpWeek, career.GetCallUpDate().week);

    // Already called up: false, and the date stays.
    hero.m_nPositions = 0x0002;
    meet(1);
    career.m_curDate = MatchDate(20, MATCH_DAY_FIRST);
    // Position and abilities are those of the first case, which passed, so only the mark set by
    // JoinNationalTeam can cause the refusal.
    hero.JoinNationalTeam();
    EXPECT_FALSE(career.JoinNationalTeamTest());
    EXPECT_EQ(CBecomeLegend::kNoCallUpWeek, career.GetCallUpDate().week);
}

// A special skill is gained once when every threshold is met.
TEST_F(LegendOffers, SpecialSkillTest)
{
    // With everything else at 0, the six pairs of position and value below meet the thresholds of
    // skill 4 and of no other.
    std::memset(hero.m_abilities, 0, sizeof hero.m_abilities);
    const int sp4[][2] = {{0, 75}, {2, 85}, {3, 85}, {7, 75}, {8, 75}, {9, 75}};
    for (const auto& a : sp4)
        hero.m_abilities[a[0]] = (uint8_t)a[1];
    EXPECT_TRUE(career.GetNewSPTest());
    for (int s = 0; s < Hero::kSkills; ++s) {
        EXPECT_EQ(s == 4 ? 1 : 0, hero.m_ownedSP[s]) << s;
        EXPECT_EQ(s == 4 ? 1 : 0, hero.m_newSP[s]) << s;
        EXPECT_EQ(0, hero.m_specialSkills[s]) << s;  // only AssignSPFromArray sets them
    }
    EXPECT_EQ(0, hero.GetPlayerInfo()->data[CPlayerInfo::kSkills]);
    // The skill is already owned, so the same abilities bring nothing a second time and the answer
    // is false.
    EXPECT_FALSE(career.GetNewSPTest());

    // One point short of a threshold: nothing.
    hero.m_ownedSP[4] = 0;
    // Ownership was cleared first, so the refusal comes from the 74 against the threshold of 75
    // and not from having the skill already.
    hero.m_abilities[9] = 74;
    EXPECT_FALSE(career.GetNewSPTest());
    EXPECT_EQ(0, hero.m_ownedSP[4]);
}

// A template hero from a club player: his name (15 characters), nation,
// body, position and skills, and 80 % of his abilities.
TEST_F(LegendOffers, TemplateHeroFromAClubPlayer)
{
    career.CreateTemplateHero(kTemplateTeam, kTemplateSlot);
    EXPECT_EQ(1, hero.m_bTemplate);
    EXPECT_EQ(kTemplateTeam, hero.m_nTemplateTeam);
    EXPECT_EQ(kTemplateSlot, hero.m_nTemplateSlot);
    EXPECT_STREQ("ABCDEFGHIJKLMNO", hero.m_name);
    EXPECT_EQ(12, hero.m_nNation);
    EXPECT_EQ(12, hero.m_nNationalTeam);
    EXPECT_EQ(188, hero.m_nHeight);
    EXPECT_EQ(82, hero.m_nWeight);
    EXPECT_EQ(0x0040, hero.m_nPositions);
    EXPECT_EQ(2, hero.m_nLook1);  // looks byte low nibble
    EXPECT_EQ(5, hero.m_nLook2);
    EXPECT_EQ(9, hero.m_nLook3);  // looks2 high nibble
    EXPECT_EQ(12, hero.m_nLook4);
    EXPECT_EQ(0, hero.m_nLook6);
    EXPECT_EQ(16, hero.m_nAge);
    // Record bytes 13, 14, 15, 16, 17, 18, 19, 20 are array positions
    // 0, 1, 7, 12, 10, 2, 9, 13.
    const int pos[8] = {0, 1, 7, 12, 10, 2, 9, 13};
    const int real[8] = {99, 90, 80, 70, 60, 50, 40, 1};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(real[k] * 4 / 5, hero.m_abilities[pos[k]]) << k;
    // Skill bits 0, 4, 5, 7 are SP 0, 3, 4, 6.
    const uint8_t owned[Hero::kSkills] = {1, 0, 0, 1, 1, 0, 1};
    for (int s = 0; s < Hero::kSkills; ++s) {
        EXPECT_EQ(owned[s], hero.m_ownedSP[s]) << s;
        EXPECT_EQ(owned[s], hero.m_newSP[s]) << s;
        EXPECT_EQ(owned[s], hero.m_specialSkills[s]) << s;
    }
    // The hero's byte is 0xB9 without 0x08: bit 3 of the source player belongs to none of the
    // seven special skills and is lost on the way.
    EXPECT_EQ(0xB1, hero.GetPlayerInfo()->data[CPlayerInfo::kSkills]);
}

// A challenge team's player is the store's challenge player
// 11 x (team - 406) + slot.
TEST_F(LegendOffers, TemplateHeroFromAChallengeTeam)
{
    career.CreateTemplateHero(DataBaseLayout::kTeamCount + kChallengeTeam, kChallengeSlot);
    EXPECT_STREQ(("C" + std::to_string(kChallengeIndex)).c_str(), hero.m_name);
    EXPECT_EQ(30, hero.m_nNation);
    EXPECT_EQ(95 * 4 / 5, hero.m_abilities[0]);
    EXPECT_EQ(-1, store.GetPlayingChallenge());
    EXPECT_EQ(1, hero.m_bTemplate);
    EXPECT_EQ(DataBaseLayout::kTeamCount + kChallengeTeam, hero.m_nTemplateTeam);

    // A slot past the eleven reads nobody.
    career.CreateTemplateHero(DataBaseLayout::kTeamCount + kChallengeTeam, 11);
    // By the formula slot 11 would be 11 x 2 + 11 = 33, the first man of the next challenge team.
    // The name must be empty instead, and the one from the first call must not remain.
    EXPECT_STREQ("", hero.m_name);
}
