// Roster transfers of the tournament store: the substitute chosen for a
// departing starter, releases (closing the lists up), the free agents,
// transfers between teams and their refusals, the career's per-slot records
// that follow the roster, and the slot the hero takes in a line-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/rulers/FriendlyRuler.h"
#include "src/game/modes/rulers/RulerRecords.h"
#include "src/system/Stream.h"
#include "tools/lib/DatabaseWriter.h"

namespace {

using tools::DbPlayer;
using tools::DbTeam;

enum {
    kFormation = 3,
    kTeamA = 100,   // 20 players: ids 0-19
    kTeamB = 101,   // 17 players: ids 20-36
    kTeam16 = 102,  // 16 players: ids 37-52
    kTeam15 = 103,  // 15 players: ids 53-67
    kFull = 104,    // 30 players: ids 68-97
    kSmall = 105,   // 12 players: ids 98-109
    kPlayers = 120, // ids 110-119 belong to no team
};

// Formation 3, a 4-4-2: each slot's detailed position flag and the line digits.
const FormationPositions kFormation442 = {
    {0x1, 0x4, 0x8, 0x8, 0x2, 0x20, 0x80, 0x100, 0x10, 0x1000, 0x800},
    {4, 4, 2},
};

class FakeFormations : public IFormationPositions {
public:
    bool GetFormationPositions(int formation, FormationPositions& out) const override
    {
        if (formation != kFormation)
            return false;
        out = kFormation442;
        return true;
    }
};

struct Team {
    int id, first, count;
};
const Team kTeams[] = {{kTeamA, 0, 20}, {kTeamB, 20, 17}, {kTeam16, 37, 16},
                       {kTeam15, 53, 15}, {kFull, 68, 30}, {kSmall, 98, 12}};

bool LoadDatabase(CTournament& store)
{
    std::vector<DbTeam> teams(406);
    std::vector<DbPlayer> players;
    for (int i = 0; i < kPlayers; ++i) {
        DbPlayer p;
        // Names sort in a different order than ids.
        p.name = std::string(1, (char)('Z' - i % 26)) + "name" + std::to_string(i);
        p.positions = 0x1;
        players.push_back(p);
    }
    for (const Team& t : kTeams)
        for (int k = 0; k < t.count; ++k) {
            teams[t.id].ids.push_back((int16_t)(t.first + k));
            teams[t.id].shirts.push_back((uint16_t)(k + 1));
        }
    for (DbTeam& t : teams)
        t.header[2] = kFormation;
    std::vector<uint32_t> preamble = {1, 2, 3};
    std::vector<uint8_t> team = tools::BuildTeamFile(teams, preamble), rank = tools::BuildRankFile(teams);
    std::vector<uint8_t> player, name;
    tools::BuildPlayerFiles(players, &player, &name);
    CMemoryStream ts(team.data(), (int)team.size()), rs(rank.data(), (int)rank.size());
    CMemoryStream ps(player.data(), (int)player.size()), ns(name.data(), (int)name.size());
    return store.LoadDBFromStreams(ts, rs, ps, ns, nullptr, nullptr, nullptr);
}

// A store that can take a ruler made by the test.
class TestStore : public CTournament {
public:
    using CTournament::SetCurRuler;
};

// A career's records: five components (league, league cup, champions cup,
// friendlies, national cup) of 30 morale and card entries, each entry tagged
// with its component and slot so moves can be followed.
class FakeCareer : public CFriendlyRuler, public ICareerRoster {
public:
    enum { kComponents = 5 };
    explicit FakeCareer(uint16_t team) : m_team(team)
    {
        std::memset(&m_item, 0xFF, sizeof m_item);
        for (int c = 0; c < kComponents; ++c) {
            m_morale[c].resize(30);
            m_cards[c].resize(30);
            for (int s = 0; s < 30; ++s) {
                m_morale[c][s].m_nPlayerID = (uint16_t)(1000 * c + s);
                m_morale[c][s].m_nMorale = 9;
                m_cards[c][s].m_nReserved = (int16_t)(1000 * c + s);
                m_cards[c][s].m_nYellowCards = 7;
                m_cards[c][s].m_bInjured = 1;
            }
        }
    }
    ICareerRoster* GetCareerRoster() override { return this; }
    uint16_t GetRosterTeamId() const override { return m_team; }
    SingleRuleStrategyItem* GetRosterStrategyItem() override { return &m_item; }
    std::vector<MoraleEnergy>* GetSlotMorale(int c) override { return c < kComponents ? &m_morale[c] : nullptr; }
    std::vector<PlayerCardsInjuryInfo>* GetSlotCards(int c) override { return c < kComponents ? &m_cards[c] : nullptr; }

    int32_t* Order() { return m_item.values + SingleRuleStrategyItem::kSquadOrder; }
    // The slot tags of component c's morale entries.
    std::vector<int> MoraleTags(int c) const
    {
        std::vector<int> tags;
        for (const MoraleEnergy& m : m_morale[c])
            tags.push_back(m.m_nPlayerID == 0xFFFF ? -1 : m.m_nPlayerID - 1000 * c);
        return tags;
    }

    uint16_t m_team;
    SingleRuleStrategyItem m_item;
    std::vector<MoraleEnergy> m_morale[kComponents];
    std::vector<PlayerCardsInjuryInfo> m_cards[kComponents];
};

class RosterTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadDatabase(store));
        CTournament::SetFormationPositions(&formations);
    }
    void TearDown() override
    {
        CTournament::SetFormationPositions(nullptr);
        Math::SetRandomSource(nullptr, nullptr);
    }

    void SetPositions(int player, int flags)
    {
        DataBaseLayout::PutU16(store.GetPlayerInfo((unsigned short)player)->data + CPlayerInfo::kPositionFlags,
                               (unsigned)flags);
    }
    std::vector<int> Ids(int team) const
    {
        const std::vector<unsigned short>& ids = store.GetRosterIds(team);
        return std::vector<int>(ids.begin(), ids.end());
    }
    std::vector<int> Shirts(int team) const
    {
        const std::vector<unsigned char>& s = store.GetRosterShirts(team);
        return std::vector<int>(s.begin(), s.end());
    }
    int Count(int team) { return store.GetTeamInfo((unsigned short)team)->PlayerCount(); }
    // The list a team of ids first.. should have after the given changes.
    static std::vector<int> List(std::vector<int> ids)
    {
        ids.resize(30, 0xFFFF);
        return ids;
    }
    FakeCareer* EnterCareer(int type, uint16_t team)
    {
        auto career = std::make_unique<FakeCareer>(team);
        FakeCareer* raw = career.get();
        store.SetCurRuler(std::move(career));
        store.EnterTournament(type);
        return raw;
    }

    FakeFormations formations;
    TestStore store;
};

std::vector<int> Range(int first, int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(first + i);
    return v;
}

// Which substitute replaces a starter: the starter's formation slot picks a
// row of masks, tried column by column over the bench in order.
TEST_F(RosterTransfer, SubstituteForAStarter)
{
    struct Case {
        const char* what;
        int starterSlot;
        std::vector<std::pair<int, int>> bench;  // (list slot, position flags)
        int expected;
    };
    const Case cases[] = {
        // Slot 4 plays 0x2 (row 2: 2, 8, 16).
        {"first column before the second", 4, {{11, 0x8}, {12, 0x2}}, 12},
        {"second column when the first finds none", 4, {{11, 0x10}, {12, 0x8}}, 12},
        {"earlier bench slot wins within a column", 4, {{13, 0x2}, {15, 0x2}}, 13},
        // Slot 9 plays 0x1000 (row 10: 4096, 8192, 512).
        {"third column", 9, {{11, 0x4}, {16, 0x200}}, 16},
        {"nobody fits: the last player", 9, {}, 19},
        // Slot 0, the goalkeeper (row 0: 1 only).
        {"a goalkeeper for the goalkeeper", 0, {{18, 0x1}}, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 11; s < 20; ++s)
            SetPositions(s, 0x4000);  // a position no row asks for first
        for (const auto& b : c.bench)
            SetPositions(b.first, b.second);
        EXPECT_EQ(c.expected, store.TransferFindSub(kTeamA, c.starterSlot, false));
    }
    // The row of each position index, and row 0 outside 0-13.
    const int rows[] = {0, 2, 3, 1, 4, 5, 6, 7, 8, 9, 11, 12, 10, 13};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(rows[i], CTournament::TransferConvertPos(i)) << i;
    EXPECT_EQ(0, CTournament::TransferConvertPos(14));
    EXPECT_EQ(0, CTournament::TransferConvertPos(-1));
}

// Releases close the lists up: 30 slots, 0xFFFF and shirt 255 at the tail.
TEST_F(RosterTransfer, ReleaseClosesTheListsUp)
{
    for (int s = 11; s < 20; ++s)
        SetPositions(s, 0x4000);
    SetPositions(15, 0x8);  // fits slot 2 (0x8, row 1: 8 first)

    // A starter: his slot takes the substitute, whose slot is closed.
    ASSERT_EQ(1, store.TeamReleasePlayerWithSwitchOrder(kTeamA, 2, false));
    std::vector<int> expected = Range(0, 20);
    expected[2] = 15;
    expected.erase(expected.begin() + 15);
    EXPECT_EQ(List(expected), Ids(kTeamA));
    std::vector<int> shirts = Range(1, 20);
    shirts[2] = 16;
    shirts.erase(shirts.begin() + 15);
    shirts.resize(30, 255);
    EXPECT_EQ(shirts, Shirts(kTeamA));
    EXPECT_EQ(19, Count(kTeamA));

    // A substitute: starters untouched, the bench closed up.
    ASSERT_EQ(1, store.TeamReleasePlayerWithSwitchOrder(kTeamA, 12, false));
    expected.erase(std::find(expected.begin(), expected.end(), 12));
    EXPECT_EQ(List(expected), Ids(kTeamA));
    EXPECT_EQ(18, Count(kTeamA));

    // A starter nobody on the bench can replace: the last player takes his slot.
    ASSERT_EQ(1, store.TeamReleasePlayerWithSwitchOrder(kTeamA, 9, false));
    expected[9] = 19;
    expected.pop_back();
    EXPECT_EQ(List(expected), Ids(kTeamA));
    EXPECT_EQ(17, Count(kTeamA));
    EXPECT_EQ(0xFFFF, Ids(kTeamA)[29]);
}

// A player who is not in the team is refused and nothing changes.
TEST_F(RosterTransfer, PlayerNotInTheTeamIsRefused)
{
    const std::vector<int> ids = Ids(kTeamA), shirts = Shirts(kTeamA);
    EXPECT_EQ(-1, store.TransferFindSub(kTeamA, 25, false));
    EXPECT_EQ(0, store.TeamReleasePlayerWithSwitchOrder(kTeamA, 25, false));
    EXPECT_EQ(0, store.TeamReleasePlayerWithSwitchOrder(kTeamA, 0xFFFF, false));
    EXPECT_EQ(0, store.ReleaseToNoneById(kTeamA, 110));
    EXPECT_EQ(0, store.TransferPlayerByID(kTeamA, kTeamB, 25));
    EXPECT_EQ(0, store.TransferPlayerByIndex(kTeamA, kTeamB, 20));
    EXPECT_EQ(0, store.TransferPlayerByIndex(kTeamA, kTeamB, -1));
    EXPECT_EQ(0, store.TransferPlayerByID(kTeamB, 110));  // a player of no team
    EXPECT_EQ(0, store.TransferPlayerByID(kTeamB, 5000)); // no such player
    EXPECT_EQ(ids, Ids(kTeamA));
    EXPECT_EQ(shirts, Shirts(kTeamA));
    EXPECT_EQ(20, Count(kTeamA));
    EXPECT_EQ(17, Count(kTeamB));
    EXPECT_TRUE(store.GetFreeAgents().empty());
}

// A transfer never takes a squad below 16 players nor one above 30.
TEST_F(RosterTransfer, SquadSizesRefuseATransfer)
{
    struct Case {
        int from, to, player;
        int result;
    };
    const Case cases[] = {
        {kTeamB, kTeamA, 30, 1},   // 17 players: allowed
        {kTeam16, kTeamA, 45, 0},  // exactly 16
        {kTeam15, kTeamA, 60, 0},  // fewer than 16
        {kTeamA, kFull, 15, 0},    // the target is full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const std::vector<int> fromIds = Ids(c.from), toIds = Ids(c.to);
        const int fromCount = Count(c.from), toCount = Count(c.to);
        EXPECT_EQ(c.result, store.TransferPlayerByID(c.from, c.to, c.player));
        if (c.result) {
            EXPECT_EQ(fromCount - 1, Count(c.from));
            EXPECT_EQ(toCount + 1, Count(c.to));
            EXPECT_EQ(c.player, Ids(c.to)[toCount]);
            EXPECT_EQ(c.to, store.GetPlayerInfo((unsigned short)c.player)->CurTeam());
            EXPECT_EQ(30u, Ids(c.from).size());
            EXPECT_EQ(0xFFFF, Ids(c.from)[fromCount - 1]);
        } else {
            EXPECT_EQ(fromIds, Ids(c.from));
            EXPECT_EQ(toIds, Ids(c.to));
            EXPECT_EQ(fromCount, Count(c.from));
        }
    }
    // By slot, and by id from the player's current team.
    EXPECT_EQ(1, store.TransferPlayerByIndex(kTeamA, kTeam16, 18));
    EXPECT_EQ(18, Ids(kTeam16)[16]);
    EXPECT_EQ(17, Count(kTeam16));
    EXPECT_EQ(1, store.TransferPlayerByID(kTeam15, 18));
    EXPECT_EQ(18, Ids(kTeam15)[15]);
    EXPECT_EQ(16, Count(kTeam16));
    EXPECT_EQ(0, store.TransferPlayerByID(kTeamA, 18));  // his team has 16 now
}

// The newcomer keeps his shirt number unless the new team has it already.
TEST_F(RosterTransfer, ShirtNumberOfTheNewcomer)
{
    // Player 36 wears 17 in team B, free in the small team (1-12); player 16
    // of team A wears 17 too, so he gets the first free number, 13.
    ASSERT_EQ(1, store.TransferPlayerByID(kTeamB, kSmall, 36));
    EXPECT_EQ(17, Shirts(kSmall)[12]);
    ASSERT_EQ(1, store.TransferPlayerByID(kTeamA, kSmall, 16));  // wears 17 too
    EXPECT_EQ(13, Shirts(kSmall)[13]);
}

// Released players join the free agents, which stay sorted by name.
TEST_F(RosterTransfer, FreeAgentsSortedByName)
{
    for (int p : {19, 3, 14, 7})
        ASSERT_EQ(1, store.ReleaseToNoneById(kTeamA, p));
    const std::vector<unsigned short>& agents = store.GetFreeAgents();
    ASSERT_EQ(4u, agents.size());
    for (size_t i = 1; i < agents.size(); ++i)
        EXPECT_LT(std::string(store.GetPlayerInfo(agents[i - 1])->DbName()),
                  std::string(store.GetPlayerInfo(agents[i])->DbName()));
    EXPECT_EQ(16, Count(kTeamA));
    // His current team is left as it was.
    EXPECT_EQ(kTeamA, store.GetPlayerInfo(19)->CurTeam());

    // The database loaded afresh has its players back in their teams and
    // none left over as a free agent.
    ASSERT_TRUE(LoadDatabase(store));
    EXPECT_EQ(20, Count(kTeamA));
    EXPECT_TRUE(store.GetFreeAgents().empty());
}

// Outside a career, and for the other teams of a career, no records move.
TEST_F(RosterTransfer, RecordsStayOutsideTheCareersOwnTeam)
{
    FakeCareer* career = EnterCareer(CL_ENGLAND_LEAGUE, kTeamA);  // not a career type
    ASSERT_EQ(1, store.TeamReleasePlayerWithSwitchOrder(kTeamA, 12, true));
    EXPECT_EQ(Range(0, 30), career->MoraleTags(0));

    career = EnterCareer(CL_MASTER_LEAGUE, kTeamB);
    ASSERT_EQ(1, store.TeamReleasePlayerWithSwitchOrder(kTeamA, 13, true));
    EXPECT_EQ(Range(0, 30), career->MoraleTags(0));
    EXPECT_EQ(-1, career->Order()[0]);  // the order was not touched
}

// The career's own team without the user's order: records follow list slots.
TEST_F(RosterTransfer, CareerRecordsFollowListSlots)
{
    FakeCareer* career = EnterCareer(CL_MASTER_LEAGUE, kTeamA);
    for (int s = 11; s < 20; ++s)
        SetPositions(s, 0x4000);
    SetPositions(14, 0x2);  // fits slot 4
    ASSERT_EQ(1, store.TeamReleasePlayerWithSwitchOrder(kTeamA, 4, false));
    std::vector<int> tags = Range(0, 30);
    tags[4] = 14;
    tags.erase(tags.begin() + 14);
    tags.push_back(-1);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(tags, career->MoraleTags(c)) << c;
        EXPECT_EQ(30u, career->m_cards[c].size());
        EXPECT_EQ(14 + 1000 * c, career->m_cards[c][4].m_nReserved);
        EXPECT_EQ(-1, career->m_cards[c][29].m_nReserved);
        EXPECT_EQ(0, career->m_cards[c][29].m_nYellowCards);
        EXPECT_EQ(0, career->m_morale[c][29].m_nMorale);
    }
}

// With the user's order: a substitute leaves the order, later list slots
// are renumbered and the records follow order positions.
TEST_F(RosterTransfer, CareerReleaseOfASubstituteByOrder)
{
    FakeCareer* career = EnterCareer(CL_MASTER_LEAGUE, kTeamA);
    int32_t* order = career->Order();
    for (int k = 0; k < 30; ++k)
        order[k] = k;
    std::swap(order[3], order[15]);  // list slot 15 plays as a starter, slot 3 on the bench
    std::swap(order[12], order[17]);

    // List slot 17 (player 17) is at order position 12.
    ASSERT_EQ(1, store.ReleaseToNoneById(kTeamA, 17));
    std::vector<int> expectedOrder = {0, 1, 2, 15, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 3, 16, 12, 17, 18,
                                      19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
    EXPECT_EQ(expectedOrder, std::vector<int>(order, order + 30));
    std::vector<int> tags = Range(0, 30);
    tags.erase(tags.begin() + 12);
    tags.push_back(-1);
    EXPECT_EQ(tags, career->MoraleTags(1));
    // Every order position still names the player it named before.
    const std::vector<int> ids = Ids(kTeamA);
    EXPECT_EQ(15, ids[order[3]]);
    EXPECT_EQ(3, ids[order[14]]);
    EXPECT_EQ(12, ids[order[16]]);
    EXPECT_EQ(18, ids[order[17]]);
}

// With the user's order: a starter is replaced by the substitute found by
// order position; the substitute's old position leaves the order.
TEST_F(RosterTransfer, CareerReleaseOfAStarterByOrder)
{
    FakeCareer* career = EnterCareer(CL_MASTER_LEAGUE, kTeamA);
    int32_t* order = career->Order();
    for (int k = 0; k < 30; ++k)
        order[k] = k;
    std::swap(order[11], order[16]);  // the first bench position names list slot 16
    std::swap(order[12], order[18]);
    for (int s = 11; s < 20; ++s)
        SetPositions(s, 0x4000);
    SetPositions(18, 0x2);  // fits formation slot 4
    SetPositions(12, 0x2);  // fits too, but comes later in the order

    ASSERT_EQ(12, store.TransferFindSub(kTeamA, 4, true));
    ASSERT_EQ(1, store.TeamReleasePlayerWithSwitchOrder(kTeamA, 4, true));
    std::vector<int> expectedIds = Range(0, 20);
    expectedIds[4] = 18;
    expectedIds.erase(expectedIds.begin() + 18);
    EXPECT_EQ(List(expectedIds), Ids(kTeamA));
    std::vector<int> tags = Range(0, 30);
    tags[4] = 12;
    tags.erase(tags.begin() + 12);
    tags.push_back(-1);
    EXPECT_EQ(tags, career->MoraleTags(2));
    // The order names the same players as before, less the released one.
    const std::vector<int> ids = Ids(kTeamA);
    const int before[] = {0, 1, 2, 3, 18, 5, 6, 7, 8, 9, 10, 16, 13, 14, 15, 11, 17, 12, 19};
    for (int k = 0; k < 19; ++k)
        EXPECT_EQ(before[k], ids[order[k]]) << k;
    EXPECT_EQ(29, order[29]);
}

int ScriptedRandom(void*, int n) { return n; }  // the top of the range

// A newcomer to the manager career's own team starts with a random morale
// and no cards or injuries, in every component.
TEST_F(RosterTransfer, NewcomerRecordsInTheCareer)
{
    FakeCareer* career = EnterCareer(CL_MASTER_LEAGUE, kTeamA);
    Math::SetRandomSource(ScriptedRandom, nullptr);
    ASSERT_EQ(1, store.TransferPlayerByID(kTeamB, kTeamA, 25));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(4, career->m_morale[c][20].m_nMorale) << c;
        EXPECT_EQ(0, career->m_cards[c][20].m_nYellowCards);
        EXPECT_EQ(0, career->m_cards[c][20].m_bInjured);
        EXPECT_EQ(9, career->m_morale[c][19].m_nMorale);  // the others untouched
    }
    // By slot the records are left as they are.
    ASSERT_EQ(1, store.TransferPlayerByIndex(kFull, kTeamA, 0));
    EXPECT_EQ(9, career->m_morale[0][21].m_nMorale);
}

// The starting slot the hero takes: the first slot whose row accepts his
// position, else a slot chosen by his line from the formation's digits.
TEST_F(RosterTransfer, HeroStartingSlot)
{
    struct Case {
        int positions, expected;
    };
    const Case cases[] = {
        {0x8, 4},     // row 1: bit 1 of the slot masks, slot 4 (0x2) accepts it first
        {0x200, 9},   // row 9: 512 in the third column of slot 9
        {0x1, 10},    // a goalkeeper: no outfield slot accepts him
        {0x8000, 8},  // a forward beyond the rows: defenders + midfielders
        {0x4000, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, store.BaLFindSubHeroUpPlayerDown(c.positions, kTeamA)) << c.positions;
}

class HeroRoster : public RosterTransfer {
protected:
    void SetUp() override
    {
        RosterTransfer::SetUp();
        hero.m_nClubTeam = kTeamA;
        store.SetBecomeLegend(&career);
    }
    void TearDown() override
    {
        store.SetBecomeLegend(nullptr);
        RosterTransfer::TearDown();
    }
    CBecomeLegend career;
    CBecomeLegendPlayer& hero = career.GetHero();
};

enum { kHero = 9999 };

// The hero joins the club at the end, then takes a starting slot whose
// starter goes to the hero's old slot, shirts exchanged.
TEST_F(HeroRoster, JoinAtTheEndThenIntoTheLineup)
{
    hero.m_nPositions = 0x8;
    EXPECT_EQ(0, store.BaLHeroJoinMainLineup(false));  // not in the club yet
    EXPECT_EQ(20, store.InsertBaLHeroToTeam(kTeamA, false, false));
    EXPECT_EQ(21, Count(kTeamA));
    EXPECT_EQ(kHero, Ids(kTeamA)[20]);
    EXPECT_EQ(21, Shirts(kTeamA)[20]);
    EXPECT_EQ(0, hero.m_bInClubLineup);

    EXPECT_EQ(4, store.BaLHeroJoinMainLineup(false));
    EXPECT_EQ(kHero, Ids(kTeamA)[4]);
    EXPECT_EQ(4, Ids(kTeamA)[20]);
    EXPECT_EQ(21, Shirts(kTeamA)[4]);
    EXPECT_EQ(5, Shirts(kTeamA)[20]);
    EXPECT_EQ(1, hero.m_bInClubLineup);
}

// Into the line-up: the starter moves to a new last slot with his records;
// the hero's slot gets a newcomer's records. A full team refuses.
TEST_F(HeroRoster, InsertIntoTheLineup)
{
    FakeCareer* career = EnterCareer(CL_BECOME_LEGEND, kTeamA);
    for (int c = 0; c < FakeCareer::kComponents; ++c)
        career->m_morale[c][9].m_nMorale = 2;
    Math::SetRandomSource(ScriptedRandom, nullptr);
    hero.m_nPositions = 0x200;  // slot 9

    EXPECT_EQ(9, store.InsertBaLHeroToTeam(kTeamA, true, false));
    EXPECT_EQ(kHero, Ids(kTeamA)[9]);
    EXPECT_EQ(9, Ids(kTeamA)[20]);
    EXPECT_EQ(10, Shirts(kTeamA)[9]);
    EXPECT_EQ(21, Shirts(kTeamA)[20]);  // his 10 is the hero's now
    EXPECT_EQ(21, Count(kTeamA));
    EXPECT_EQ(1, hero.m_bInClubLineup);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(2, career->m_morale[c][20].m_nMorale) << c;
        EXPECT_EQ(7, career->m_cards[c][20].m_nYellowCards);
        EXPECT_EQ(4, career->m_morale[c][9].m_nMorale);
        EXPECT_EQ(0, career->m_cards[c][9].m_nYellowCards);
        EXPECT_EQ(0, career->m_cards[c][9].m_bInjured);
    }
    for (int c = 3; c < 5; ++c)
        EXPECT_EQ(2, career->m_morale[c][9].m_nMorale) << c;

    // 29 players take the hero, 30 refuse.
    ASSERT_EQ(1, store.TransferPlayerByID(kTeamA, kSmall, 0));
    for (int p = 97; p > 83; --p)
        ASSERT_EQ(1, store.TransferPlayerByID(kFull, kSmall, p)) << p;
    for (int p = 19; p > 17; --p)
        ASSERT_EQ(1, store.TransferPlayerByID(kTeamA, kSmall, p)) << p;
    ASSERT_EQ(29, Count(kSmall));
    EXPECT_EQ(29, store.InsertBaLHeroToTeam(kSmall, false, false));
    EXPECT_EQ(30, Count(kSmall));
    const std::vector<int> ids = Ids(kSmall);
    EXPECT_EQ(CTournament::kTeamFull, store.InsertBaLHeroToTeam(kSmall, false, false));
    EXPECT_EQ(ids, Ids(kSmall));
}

// The national team's records are those of the friendlies and the national
// cup, morale and cards alike; the club's components are left alone.
TEST_F(HeroRoster, NationalRecordsOfTheNationalComponents)
{
    FakeCareer* career = EnterCareer(CL_BECOME_LEGEND, kTeamA);
    Math::SetRandomSource(ScriptedRandom, nullptr);
    hero.m_nPositions = 0x200;
    EXPECT_EQ(9, store.InsertBaLHeroToTeam(kTeamB, true, true));
    EXPECT_EQ(1, hero.m_bInNationalLineup);
    for (int c = 0; c < 5; ++c) {
        const bool national = c >= 3;
        EXPECT_EQ(national ? 4 : 9, career->m_morale[c][9].m_nMorale) << c;
        EXPECT_EQ(national ? 0 : 7, career->m_cards[c][9].m_nYellowCards) << c;
        // The bytes move, the entries keep their tags.
        EXPECT_EQ(1, career->m_cards[c][17].m_bInjured) << c;
        EXPECT_EQ(1000 * c + 17, career->m_cards[c][17].m_nReserved) << c;
    }
    // At the end: a newcomer's records only where a morale vector exists.
    career->m_morale[4].clear();
    EXPECT_EQ(18, store.InsertBaLHeroToTeam(kTeamB, false, true));
    EXPECT_EQ(4, career->m_morale[3][18].m_nMorale);
    EXPECT_EQ(0, career->m_cards[3][18].m_nYellowCards);
    EXPECT_EQ(7, career->m_cards[4][18].m_nYellowCards);
    EXPECT_EQ(0, hero.m_bInNationalLineup);
}

// Leaving the club: a starting hero is replaced by the first substitute of
// the template player's line, whose place the last player takes; a hero on
// the bench by the last player.
TEST_F(HeroRoster, LeaveTheClub)
{
    hero.m_nTemplateTeam = kTeamB;
    hero.m_nTemplateSlot = 3;  // player 23
    SetPositions(23, 0x8);     // a defender
    for (int s = 11; s < 20; ++s)
        SetPositions(s, 0x200);  // midfielders
    SetPositions(14, 0x10);      // and one defender

    hero.m_nPositions = 0x8;
    ASSERT_EQ(20, store.InsertBaLHeroToTeam(kTeamA, false, false));
    ASSERT_EQ(4, store.BaLHeroJoinMainLineup(false));
    hero.m_nClubSlot = 4;
    store.DelBaLHeroFromTeam(false);
    std::vector<int> expected = Range(0, 20);
    expected[4] = 14;
    expected[14] = 4;  // the last player (the starter the hero had replaced)
    EXPECT_EQ(List(expected), Ids(kTeamA));
    EXPECT_EQ(20, Count(kTeamA));
    EXPECT_EQ(255, Shirts(kTeamA)[20]);

    // On the bench (or with a slot that does not hold him: nothing happens).
    ASSERT_EQ(20, store.InsertBaLHeroToTeam(kTeamA, false, false));
    hero.m_nClubSlot = 19;
    store.DelBaLHeroFromTeam(false);
    EXPECT_EQ(21, Count(kTeamA));
    hero.m_nClubSlot = 20;
    store.DelBaLHeroFromTeam(false);
    EXPECT_EQ(List(expected), Ids(kTeamA));
}

// Leaving the national team: the slot of the template player, or of a
// player whose id is next to his with the same record, is cleared.
TEST_F(HeroRoster, LeaveTheNationalTeam)
{
    hero.m_nTemplateTeam = kFull;
    hero.m_nTemplateSlot = 29;  // player 97
    hero.m_bNationalPlayer = 1;
    hero.m_bInNationalLineup = 1;
    store.DelBaLHeroFromTeam(true);  // his nation (team 0) has no players
    EXPECT_EQ(1, hero.m_bNationalPlayer);

    // Player 98, next to 97 with the same record, starts for team kSmall.
    store.GetPlayerInfo(97)->data[CPlayerInfo::kNation] = kSmall;
    store.GetPlayerInfo(98)->data[CPlayerInfo::kNation] = kSmall;
    // Every player is a goalkeeper here: the first substitute, slot 11 (the
    // last player), takes the place.
    store.DelBaLHeroFromTeam(true);
    EXPECT_EQ(0, hero.m_bNationalPlayer);
    EXPECT_EQ(0, hero.m_bInNationalLineup);
    std::vector<int> expected = Range(98, 12);
    expected[0] = 109;
    expected.pop_back();
    EXPECT_EQ(List(expected), Ids(kSmall));
    EXPECT_EQ(11, Count(kSmall));

    // A record that differs is not his.
    hero.m_bNationalPlayer = 1;
    store.GetPlayerInfo(97)->data[CPlayerInfo::kAbilities] = 77;
    store.GetPlayerInfo(98)->data[CPlayerInfo::kNation] = 0;
    store.DelBaLHeroFromTeam(true);
    EXPECT_EQ(1, hero.m_bNationalPlayer);
    EXPECT_EQ(List(expected), Ids(kSmall));
}

// The hero in the template player's place: a bench slot simply becomes his;
// a starter's place goes to his substitute and the hero takes the
// substitute's slot with the starter's shirt.
TEST_F(HeroRoster, TemplateHeroInTheOriginalTeam)
{
    EXPECT_EQ(15, store.InsertTemplateHeroToOriginalTeam(kTeamA, 15));
    EXPECT_EQ(kHero, Ids(kTeamA)[15]);
    EXPECT_EQ(16, Shirts(kTeamA)[15]);

    for (int s = 11; s < 20; ++s)
        SetPositions(s, 0x4000);
    SetPositions(17, 0x2);  // fits slot 4
    EXPECT_EQ(17, store.InsertTemplateHeroToOriginalTeam(kTeamA, 4));
    EXPECT_EQ(17, Ids(kTeamA)[4]);
    EXPECT_EQ(kHero, Ids(kTeamA)[17]);
    EXPECT_EQ(18, Shirts(kTeamA)[4]);
    EXPECT_EQ(5, Shirts(kTeamA)[17]);
    EXPECT_EQ(20, Count(kTeamA));
    EXPECT_EQ(-1, store.InsertTemplateHeroToOriginalTeam(kTeamA, 20));
}

// The hero in another team: the template player leaves his team, the hero
// joins the other at the end.
TEST_F(HeroRoster, TemplateHeroInAnotherTeam)
{
    hero.m_nTemplateTeam = kTeamB;
    hero.m_nTemplateSlot = 12;  // player 32, a substitute
    store.InsertTemplateHeroToOtherTeam(kSmall);
    std::vector<int> b = Range(20, 17);
    b.erase(b.begin() + 12);
    EXPECT_EQ(List(b), Ids(kTeamB));
    EXPECT_EQ(kHero, Ids(kSmall)[12]);
    EXPECT_EQ(13, Count(kSmall));
}

}  // namespace
