// The team and player database of the tournament store: loading from the
// database files (written here with the tools' writer), the views the match
// and screens read, the editing operations, damaged files, and the generated
// sample database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/FriendlyRuler.h"
#include "src/game/modes/rulers/SeasonRandom.h"
#include "src/game/modes/rulers/TeamGroup.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"
#include "src/system/StringInGame.h"
#include "tools/lib/DatabaseWriter.h"

namespace {

using tools::DbPlayer;
using tools::DbTeam;

// The database files as byte vectors.
struct Files {
    // Index is the team id. Teams a test does not fill stay as the writer's default.
    std::vector<DbTeam> teams = std::vector<DbTeam>(406);
    std::vector<DbPlayer> players;
    std::vector<uint32_t> preamble = {7, 8, 9};
    // What Load reads. A test that wants a damaged file cuts or changes these bytes after Build,
    // because Build makes them anew from the records above.
    std::vector<uint8_t> team, rank, player, name;
    std::vector<DbTeam> cTeams = std::vector<DbTeam>(44);
    std::vector<DbPlayer> cPlayers;
    std::vector<uint8_t> cTeam, cPlayer, cName;

    // Turns the records into file bytes. A change to teams, players or the preamble has no effect
    // on a load until this has run again.
    void Build()
    {
        team = tools::BuildTeamFile(teams, preamble);
        rank = tools::BuildRankFile(teams);
        tools::BuildPlayerFiles(players, &player, &name);
        cTeam = tools::BuildChallengeTeamFile(cTeams);
        tools::BuildPlayerFiles(cPlayers, &cPlayer, &cName);
    }
    bool Load(CTournament& store)
    {
        // Each stream takes the vector's present size, so a vector that was resized acts as a file
        // cut at that place.
        CMemoryStream t(team.data(), (int)team.size()), r(rank.data(), (int)rank.size());
        CMemoryStream p(player.data(), (int)player.size()), n(name.data(), (int)name.size());
        CMemoryStream ct(cTeam.data(), (int)cTeam.size()), cp(cPlayer.data(), (int)cPlayer.size());
        CMemoryStream cn(cName.data(), (int)cName.size());
        // The three challenge streams go in as pointers because they are optional: with null
        // pointers the store keeps the challenge data it has.
        return store.LoadDBFromStreams(t, r, p, n, &ct, &cp, &cn);
    }
};

// The default position is 1 and not 0, because a player without a position gets no value from his
// abilities.
DbPlayer Player(const std::string& name, uint16_t positions = 1)
{
    DbPlayer p;
    p.name = name;
    p.positions = positions;
    return p;
}

// A small database: 40 players; team 5 holds players 0-11 (stored count 12),
// team 200 holds players 3 and 20-35, team 7 is empty.
Files SmallDatabase()
{
    Files f;
    // The names lie one after another in the name file: ten of 8 bytes and thirty of 9 make 350
    // bytes, a size the name address test relies on.
    for (int i = 0; i < 40; ++i)
        f.players.push_back(Player("Player " + std::to_string(i)));
    for (int i = 0; i < 12; ++i) {
        f.teams[5].ids.push_back((int16_t)i);
        f.teams[5].shirts.push_back((uint16_t)(i + 1));
    }
    // Player 3 is in both teams on purpose. In team 200 he takes slot 0, so player 20 sits in slot
    // 1 with shirt 30 and player 35 in slot 16 with shirt 45, 17 players in all.
    f.teams[200].ids.push_back(3);
    f.teams[200].shirts.push_back(0x0117);  // stored as its low byte
    for (int i = 20; i < 36; ++i) {
        f.teams[200].ids.push_back((int16_t)i);
        f.teams[200].shirts.push_back((uint16_t)(i + 10));
    }
    // Ranks run from 50 to 89 and repeat every 40 teams: team 5 has 55 and team 200 has 50 again.
    for (int t = 0; t < 406; ++t) {
        f.teams[t].rank = (uint8_t)(50 + t % 40);
        f.teams[t].header[2] = (uint8_t)(t % 24);
    }
    for (int k = 0; k < 44; ++k)
        f.cTeams[k].header[0] = (uint8_t)(k + 1);
    // 484 is 44 teams of eleven, so challenge player k belongs to team k / 11.
    for (int k = 0; k < 484; ++k)
        f.cPlayers.push_back(Player("Hist " + std::to_string(k)));
    f.Build();
    return f;
}

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test gets its own files and store, so a test may edit both freely. If the load
        // fails, the assertion keeps the test body from running.
        files = SmallDatabase();
        ASSERT_TRUE(files.Load(store));
    }
    Files files;
    CTournament store;
};

TEST_F(DatabaseTest, CountsAndEmptySlots)
{
    EXPECT_EQ(40, store.GetPlayerCount());
    // The global count has to follow the store's own count.
    EXPECT_EQ(40, g_db_player_number);
    const STeamExDatabase* t5 = store.GetTeamInfo(5);
    EXPECT_EQ(12, t5->PlayerCount());
    // 255 marks a formation the user has not edited; the team view then shows the one from the
    // file.
    EXPECT_EQ(255, t5->data[STeamExDatabase::kFormation]);
    std::vector<unsigned short> ids;
    store.GetTeamPlayIDs(5, ids);
    ASSERT_EQ(12u, ids.size());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(i, ids[i]);
    // Slots past the count are clamped to the last player's slot.
    EXPECT_EQ(11, store.GetTeamMemberIndex(5, 29));
    // Slot 29 is read as slot 11, the last one filled, which holds player 11 with shirt 12.
    EXPECT_EQ(12, store.GetTeamMemberNumber(5, 29));
    std::vector<unsigned short> none;
    store.GetTeamPlayIDs(7, none);
    EXPECT_TRUE(none.empty());
    // An empty team has no last slot to fall back on, so even slot 0 answers with the marks for
    // nobody and no number.
    EXPECT_EQ(NOBODYID, store.GetTeamMemberIndex(7, 0));
    EXPECT_EQ(255, store.GetTeamMemberNumber(7, 0));
    // Team 200's first shirt is stored as 0x0117: its low byte counts.
    EXPECT_EQ(0x17, store.GetTeamMemberNumber(200, 0));
    // Ranks replace header byte 4.
    EXPECT_EQ(50 + 200 % 40, store.GetTeamInfo(200)->Rank());
}

TEST_F(DatabaseTest, ShortRosterHasPaddedSlotsInTheStore)
{
    // With the count widened the raw slots 12-29 show: 0xFFFF and 255.
    store.GetTeamInfo(5)->data[STeamExDatabase::kPlayerCount] = 30;
    // Reads normally stop at the player count, which hides the padding. Only the count was
    // changed, so what shows here is what the load wrote into the unused slots.
    for (int slot = 12; slot < 30; ++slot) {
        EXPECT_EQ(NOBODYID, store.GetTeamMemberIndex(5, slot)) << slot;
        EXPECT_EQ(255, store.GetTeamMemberNumber(5, slot)) << slot;
    }
    std::vector<unsigned short> ids;
    store.GetTeamPlayIDs(5, ids);
    // GetTeamPlayIDs does not rely on the count alone: with a count of 30 it still leaves out the
    // 18 slots that hold nobody.
    EXPECT_EQ(12u, ids.size()) << "empty slots are skipped";
}

TEST_F(DatabaseTest, PlayerListedByTwoTeams)
{
    // The record keeps two teams: DbTeam is the first team that lists the player and CurTeam the
    // last. Player 3 is in 5 and 200, so the two differ.
    const CPlayerInfo* p = store.GetPlayerInfo(3);
    EXPECT_EQ(5, p->DbTeam());
    EXPECT_EQ(200, p->CurTeam());
    EXPECT_EQ(3, p->Id());
    EXPECT_EQ(5, store.GetPlayerCurTeamID(3));  // the lowest team listing him
    const CPlayerInfo* lone = store.GetPlayerInfo(25);
    EXPECT_EQ(200, lone->DbTeam());
    EXPECT_EQ(200, lone->CurTeam());
    // Player 38 is on neither roster. The record says -1 for this, while GetPlayerCurTeamID
    // answers NOBODYID, so callers must compare with the right one.
    const CPlayerInfo* free = store.GetPlayerInfo(38);
    EXPECT_EQ(-1, free->DbTeam());
    EXPECT_EQ(-1, free->CurTeam());
    EXPECT_EQ(NOBODYID, store.GetPlayerCurTeamID(38));
    EXPECT_STREQ("Player 3", p->DbName());
}

TEST(PlayerValue, Formula)
{
    struct Case {
        const char* what;
        uint16_t positions;
        uint8_t a[6];
        uint8_t skills, skill9;
        int value;
    };
    // The first case has high abilities but no position, and only its skills count. Bits 0 and 2
    // give 600, and so do the three bits 1, 3 and 7, so the value is not a plain count of skills.
    // All eight bits add 2400 and the ninth skill 400, which takes 855 to 3655.
    const Case cases[] = {
        {"no position, skills 0 and 2", 0, {99, 99, 99, 99, 99, 99}, 0x05, 0, 600},
        {"abilities 80..30", 1, {80, 70, 60, 50, 40, 30}, 0, 0, 855},
        {"abilities 80..30 and every skill", 1, {80, 70, 60, 50, 40, 30}, 0xFF, 1, 855 + 2400 + 400},
        {"c1 largest", 2, {90, 10, 10, 10, 10, 10}, 0, 0, (270 + 10 + 60) * 3 / 2},
        {"c2 largest", 2, {10, 10, 10, 10, 10, 90}, 0, 0, (10 + 10 + 10 + 270 + 40) * 3 / 2},
        {"odd maximum rounds down", 4, {1, 0, 0, 0, 0, 0}, 0, 0, 3 + 1},
        {"skill bits 1, 3, 7", 0, {0, 0, 0, 0, 0, 0}, 0x8A, 0, 600},
        {"ninth skill alone", 0, {0, 0, 0, 0, 0, 0}, 0, 1, 400},
    };
    for (const Case& c : cases) {
        // A raw player record of 30 bytes with only the fields the formula needs: positions at 11
        // and 12 with the low byte first, six abilities from 13, the skill bits at 25 and the
        // ninth skill at 26.
        uint8_t r[30] = {};
        r[11] = (uint8_t)c.positions;
        r[12] = (uint8_t)(c.positions >> 8);
        std::memcpy(r + 13, c.a, 6);
        r[25] = c.skills;
        r[26] = c.skill9;
        EXPECT_EQ(c.value, CTournament::CalcPlayerValue(r)) << c.what;
    }
}

TEST(PlayerValue, StoredInTheRecordAtLoad)
{
    Files f = SmallDatabase();
    // Players 4 and 6 repeat two cases of the formula test, this time through the file and the
    // load, which has to store the result in the record.
    f.players[4].positions = 0;
    f.players[4].skills = 0x05;
    f.players[6].positions = 1;
    // The last two abilities are 99 and yet the value stays 855, so only the first six count.
    const uint8_t a[8] = {80, 70, 60, 50, 40, 30, 99, 99};
    std::memcpy(f.players[6].abilities, a, 8);
    f.Build();
    CTournament store;
    ASSERT_TRUE(f.Load(store));
    EXPECT_EQ(600, store.GetPlayerInfo(4)->Value());
    EXPECT_EQ(855, store.GetPlayerInfo(6)->Value());
}

TEST_F(DatabaseTest, StarTable)
{
    struct Case {
        unsigned short team;
        int rank, stars;
    };
    // Two scales are tested, split between ids 82 and 83. From 83 on, 72 gives five stars, 69
    // four, 66 three and 63 two. Up to 82 the limits are 73, 70, 67 and 65, so rank 72 is worth
    // five stars for team 83 but four for team 82.
    const Case cases[] = {
        {300, 72, 5}, {300, 90, 5}, {300, 71, 4}, {300, 69, 4}, {300, 68, 3}, {300, 66, 3}, {300, 65, 2},
        {300, 63, 2}, {300, 62, 1}, {300, 0, 1},  {83, 72, 5},  {83, 64, 2},  {82, 72, 4},  {10, 73, 5},
        {10, 72, 4},  {10, 70, 4},  {10, 69, 3},  {10, 67, 3},  {10, 66, 2},  {10, 65, 2},  {10, 64, 1},
        {0, 64, 1},
    };
    for (const Case& c : cases) {
        // The rank is written into the store's record, and the static CDataBase functions have to
        // see it at once without being handed the store.
        store.GetTeamInfo(c.team)->data[STeamExDatabase::kRank] = (uint8_t)c.rank;
        EXPECT_EQ(c.stars, CDataBase::GetTeamStarRange(c.team)) << c.team << " rank " << c.rank;
        EXPECT_EQ(c.rank, CDataBase::GetTeamAbility(c.team));
    }
    store.GetTeamInfo(100)->data[STeamExDatabase::kRank] = 80;
    store.GetTeamInfo(101)->data[STeamExDatabase::kRank] = 60;
    // The comparison is strictly "greater": a team compared with itself gives false, as a sort
    // predicate needs.
    EXPECT_TRUE(CDataBase::TeamAbilityComp(100, 101));
    EXPECT_FALSE(CDataBase::TeamAbilityComp(101, 100));
    EXPECT_FALSE(CDataBase::TeamAbilityComp(100, 100));
}

TEST_F(DatabaseTest, ShirtNumberForTheLastPlayer)
{
    struct Case {
        const char* what;
        std::vector<int> taken;  // numbers of the players before the last
        int last, expected;
    };
    std::vector<int> upTo29;
    for (int n = 1; n <= 29; ++n)
        upTo29.push_back(n);
    // The last player keeps his number if it is from 1 to 99 and no one before him wears it.
    // Otherwise he gets the lowest free one: with 1, 2, 4 and 5 taken and a wish for 2, that is 3.
    const Case cases[] = {
        {"1-29 taken, wears 5", upTo29, 5, 30},
        {"free number stays", {1, 2, 3}, 77, 77},
        {"99 is a number", {1, 2, 3}, 99, 99},
        {"0 is no number", {1, 2, 3}, 0, 4},
        {"above 99 is no number", {2, 3}, 120, 1},
        {"gap filled first", {1, 2, 4, 5}, 2, 3},
        {"alone keeps his", {}, 9, 9},
        {"alone without a number", {}, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<int> ids, shirts;
        for (size_t i = 0; i < c.taken.size(); ++i) {
            ids.push_back((int)i);
            shirts.push_back(c.taken[i]);
        }
        // The others have ids 0 to 28 at most, so id 39 cannot be one of them.
        ids.push_back(39);
        shirts.push_back(c.last);
        const int n = (int)ids.size();
        store.EditTeamLineup(7, ids.data(), shirts.data(), n);
        // Team 7 starts empty, and the lineup edit is followed by setting its count by hand. The
        // count says which slot is the last, so it must be right before the number is calculated
        // and read back.
        store.GetTeamInfo(7)->data[STeamExDatabase::kPlayerCount] = (uint8_t)n;
        store.CalcuatePlayerNumber(7);
        EXPECT_EQ(c.expected, store.GetTeamMemberNumber(7, n - 1)) << c.what;
        // The players before the last must come out with the numbers they went in with.
        for (int i = 0; i + 1 < n; ++i)
            EXPECT_EQ(c.taken[i], store.GetTeamMemberNumber(7, i)) << c.what;
    }
}

TEST_F(DatabaseTest, TeamNameRenameAndReset)
{
    // Without a user name the answer is entry 496 + team id of the text table. The comparison is
    // between pointers, so it has to be that very text and not a copy.
    const char* localized = CDataBase::GetTeamName(5);
    EXPECT_EQ(StringInGame::GetText(496 + 5), localized);
    store.RenameTeam(5, "My Club");
    EXPECT_STREQ("My Club", CDataBase::GetTeamName(5));
    // A reset clears only the flag that selects the user name, which is why setting the flag by
    // hand below brings the old text back.
    store.ResetOneTeamName(5);
    EXPECT_EQ(StringInGame::GetText(496 + 5), CDataBase::GetTeamName(5));
    // The text stays and comes back with the flag.
    store.GetTeamInfo(5)->data[STeamExDatabase::kUserNameSet] = 1;
    EXPECT_STREQ("My Club", CDataBase::GetTeamName(5));
    store.ResetTeamRename();
    EXPECT_EQ(StringInGame::GetText(496 + 5), CDataBase::GetTeamName(5));

    // Abbreviations work like the names but start at entry 905, and only the first three letters
    // are kept.
    store.RenameTeamAbbr(5, "MYCLUB");
    EXPECT_STREQ("MYC", CDataBase::GetTeamAbbrName(5));
    store.ResetOneTeamAbbr(5);
    EXPECT_EQ(StringInGame::GetText(905 + 5), CDataBase::GetTeamAbbrName(5));
}

TEST_F(DatabaseTest, RenamesCopyAtMostTheFieldAndStopAtTheEnd)
{
    // A short source is not read past its end and the field is zero-filled.
    store.RenameTeam(5, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The long name before this one filled the whole field. If the rest were not zeroed, its
    // letters from the third on would still be there.
    store.RenameTeam(5, "AB");
    const STeamExDatabase* t = store.GetTeamInfo(5);
    EXPECT_STREQ("AB", t->UserName());
    for (int i = 2; i <= 16; ++i)
        EXPECT_EQ(0, t->data[STeamExDatabase::kUserName + i]) << i;
    // 26 letters are cut to 16, and the zero after them has to remain, since the name is read as a
    // C string.
    store.RenameTeam(5, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_STREQ("ABCDEFGHIJKLMNOP", t->UserName());
    EXPECT_EQ(0, t->data[37]);
    EXPECT_EQ(255, t->data[STeamExDatabase::kFormation]) << "the field after the name is untouched";

    // Renaming goes by team and slot, reading by player id. In team 5 slot and id are the same
    // number, so slot 2 is player 2. The first 16 characters are kept.
    store.RenamePlayer(5, 2, "A very long player name");
    EXPECT_STREQ("A very long play", CDataBase::GetPlayerName(2));
    store.RenamePlayer(5, 2, "Al");
    EXPECT_STREQ("Al", CDataBase::GetPlayerName(2));
    // A reset uncovers the name from the database, which the rename had left intact.
    store.ResetOnePlayerName(5, 2);
    EXPECT_STREQ("Player 2", CDataBase::GetPlayerName(2));
    store.RenamePlayer(5, 2, "Bo");
    store.ResetPlayerRename();
    EXPECT_STREQ("Player 2", CDataBase::GetPlayerName(2));
    // Slots without a player and teams out of range change nothing.
    store.RenamePlayer(5, 20, "X");
    // A slot below 0 and a team past the table have no player behind them and must be ignored
    // without touching memory.
    store.RenamePlayer(5, -1, "X");
    store.RenamePlayer(999, 0, "X");
    store.RenameTeam(-3, "X");
}

TEST_F(DatabaseTest, TeamView)
{
    STeamExDatabase* t = store.GetTeamInfo(200);
    // The first bytes pack two values each, which the view spreads out: 0xA3 becomes 0xA at byte
    // 12 and 3 at byte 14, and 0x5C becomes 5 at byte 13 and 0xC at byte 15. 0x9E ends up as 9 and
    // 0xE at bytes 26 and 27.
    const uint8_t header[12] = {0xA3, 0x5C, 0x87, 0x9E, 0, 11, 12, 13, 14, 15, 16, 17};
    std::memcpy(t->data, header, 12);
    // The rank sits in header byte 4, which the copy above has just set to 0, so it has to be
    // written after the copy.
    t->data[STeamExDatabase::kRank] = 77;
    _TeamDataBase v;
    // The fill pattern shows which bytes LoadTeamInfo does not write. Five of them are expected to
    // still hold 0x55, so a caller must not count on the call to clear the whole view.
    std::memset(&v, 0x55, sizeof v);
    store.LoadTeamInfo(200, &v);
    const uint8_t expected[36] = {201, 0, 0, 0, 200, 0, 0, 0, 200, 0, 0, 0, 0xA, 0x5, 0x3, 0xC, 1, 7,
                                  77, 11, 12, 13, 14, 15, 16, 17, 0x9, 0xE, 0x55, 0x55, 0x55, 0x55, 0x55, 0, 0, 17};
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(expected[i], v.data[i]) << "byte " << i;

    // Edited formation and tactics replace the file's.
    store.EditTeamFormation(200, 19);
    // The five values are stored as signed bytes; -128 and 127 are the ends of that range.
    store.EditTeamStrategy(200, 1, -2, 3, 127, -128);
    store.RenameTeam(200, "N");
    store.LoadTeamInfo(200, &v);
    EXPECT_EQ(19, v.Formation());
    const int8_t tactics[5] = {1, -2, 3, 127, -128};
    EXPECT_EQ(0, std::memcmp(v.data + _TeamDataBase::kTactics, tactics, 5));
    EXPECT_EQ(1, v.data[_TeamDataBase::kUserNameSet]);
    // With the edit dropped the formation is 7 again, as the file has it.
    store.ResetTeamFormation();
    store.LoadTeamInfo(200, &v);
    EXPECT_EQ(7, v.Formation());

    // A history challenge being played counts eleven.
    store.SetPlayingChallenge(3);
    // Team 200 has 17 players, but while a challenge is played the view reports eleven.
    store.LoadTeamInfo(200, &v);
    EXPECT_EQ(11, v.PlayerCount());
    store.SetPlayingChallenge(-1);
}

TEST_F(DatabaseTest, PlayerView)
{
    // The fixture's store is loaded a second time from these changed files, so the expected values
    // below come from f and not from the fixture's own files.
    Files f = SmallDatabase();
    DbPlayer& p = f.players[21];
    // Sixteen letters fill the name field completely.
    p.name = "Exactly16Letters";
    std::memcpy(p.code, "XYZ", 3);
    p.nation = 42;
    p.birthYear = 1985;
    p.birthMonth = 10;
    p.birthDay = 31;
    p.looks = 0x52;
    p.positions = 0x0403;
    // The view changes the order of the abilities: the third one, 63, moves behind the fifth. The
    // ninth value, 69, comes from looks3.
    const uint8_t a[8] = {61, 62, 63, 64, 65, 66, 67, 68};
    std::memcpy(p.abilities, a, 8);
    p.looks2 = 0xC4;
    p.looks3 = 69;
    p.height = 191;
    p.weight = 84;
    p.skills = 0xA5;
    p.skill9 = 1;
    f.Build();
    ASSERT_TRUE(f.Load(store));

    _PlayerDataBase v;
    // Marks bytes the call does not write; byte 45 is expected to keep this value.
    std::memset(&v, 0x33, sizeof v);
    // With -1 as the last argument the player's DbTeam is used, here 200.
    store.LoadPlayerDataBase(21, &v, -1);
    EXPECT_EQ(200, v.TeamID());
    EXPECT_EQ(21, v.PlayerID());
    // Compared as raw bytes, because a name of 16 letters leaves no zero in its field and the next
    // field starts right after it.
    EXPECT_EQ(0, std::memcmp(v.data + 4, "Exactly16Letters", 16));
    EXPECT_EQ(0, std::memcmp(v.data + 20, "XYZ", 3));
    EXPECT_EQ(42, v.data[23]);
    const uint8_t abilities[9] = {61, 62, 64, 65, 63, 66, 67, 68, 69};
    EXPECT_EQ(0, std::memcmp(v.data + 24, abilities, 9));
    // looks2 is split into halves: 0xC4 gives 0xC and 4. looks is split the same way further down,
    // where 0x52 gives 2 at byte 44 and 5 at byte 46.
    EXPECT_EQ(0xC, v.data[33]);
    EXPECT_EQ(0x4, v.data[34]);
    EXPECT_EQ(191, v.data[35]);
    EXPECT_EQ(84, v.data[36]);
    // The age is 2010 less the year of birth, and one less again for births from October on: 1985
    // gives 25 - 1 = 24, while September 1990 below gives 20.
    EXPECT_EQ(24, v.data[37]) << "born in October: one year less";
    // Year and positions are stored with the low byte first.
    EXPECT_EQ(1985, v.data[38] | v.data[39] << 8);
    EXPECT_EQ(10, v.data[40]);
    EXPECT_EQ(31, v.data[41]);
    EXPECT_EQ(0x0403, v.data[42] | v.data[43] << 8);
    EXPECT_EQ(2, v.data[44]);
    EXPECT_EQ(0x33, v.data[45]) << "left as the caller had it";
    EXPECT_EQ(5, v.data[46]);
    // One byte per skill, starting from the lowest bit: 0xA5 is 1, 0, 1, 0, 0, 1, 0, 1, and the
    // ninth skill follows.
    const uint8_t skills[9] = {1, 0, 1, 0, 0, 1, 0, 1, 1};
    EXPECT_EQ(0, std::memcmp(v.data + 47, skills, 9));
    EXPECT_EQ(31, v.data[56]) << "slot 1 of team 200 wears 21 + 10";

    // Team choice: a given team, -2 the current team; the shirt of slot 0
    // when the team does not list him.
    store.LoadPlayerDataBase(3, &v, -2);
    // Player 3 is listed by two teams, so the choice shows: -2 takes the last one with shirt 0x17,
    // and -1 below takes the first, team 5, with shirt 4.
    EXPECT_EQ(200, v.TeamID());
    EXPECT_EQ(0x17, v.data[56]);
    store.LoadPlayerDataBase(3, &v, -1);
    EXPECT_EQ(5, v.TeamID());
    EXPECT_EQ(4, v.data[56]);
    // The team asked for is reported even though it does not list player 30; only the shirt number
    // then has to come from elsewhere.
    store.LoadPlayerDataBase(30, &v, 5);
    EXPECT_EQ(5, v.TeamID());
    EXPECT_EQ(1, v.data[56]) << "not in team 5: the number of slot 0";

    // September keeps the plain difference; unknown ids leave the record.
    f.players[22].birthMonth = 9;
    f.players[22].birthYear = 1990;
    f.Build();
    ASSERT_TRUE(f.Load(store));
    store.LoadPlayerDataBase(22, &v, -1);
    EXPECT_EQ(20, v.data[37]);
    std::memset(&v, 0x44, sizeof v);
    // The table holds 40 players, so 40 is the first id past its end.
    store.LoadPlayerDataBase(40, &v, -1);
    store.LoadPlayerDataBase(-5, &v, -1);
    store.LoadPlayerDataBase(9999, &v, -1);
    for (uint8_t b : v.data)
        EXPECT_EQ(0x44, b);

    // While a challenge is played the challenge table answers.
    store.SetPlayingChallenge(0);
    // The same id now names a different player: entry 25 of the challenge table, which is in
    // challenge team 25 / 11 = 2.
    store.LoadPlayerDataBase(25, &v, -1);
    EXPECT_EQ(25 / 11, v.TeamID());
    EXPECT_EQ(25, v.PlayerID());
    EXPECT_STREQ("Hist 25", v.Name());
    // Ends the challenge, so that ids refer to the main table again.
    store.SetPlayingChallenge(-1);
}

TEST_F(DatabaseTest, AccessorsOutsideTheTables)
{
    // Ids past the main table name the challenge teams; beyond them an
    // empty record.
    EXPECT_EQ(1, store.GetTeamInfo(406)->data[0]);
    // Team id 406 + k is challenge team k, so 449 is the last of the 44. Its first header byte was
    // written as k + 1 = 44.
    EXPECT_EQ(44, store.GetTeamInfo(449)->data[0]);
    EXPECT_EQ(11, store.GetTeamInfo(449)->PlayerCount());
    // An id past both tables still gives a record to read, not a null pointer, and all its bytes
    // are zero.
    const STeamExDatabase* none = store.GetTeamInfo(450);
    for (uint8_t b : none->data)
        EXPECT_EQ(0, b);
    // For a player outside the table the empty record carries the id -1, which is how a caller can
    // tell.
    EXPECT_EQ(-1, store.GetPlayerInfo(40)->Id());
    EXPECT_EQ(-1, store.GetPlayer(-1)->Id());
    EXPECT_EQ(NOBODYID, store.GetTeamMemberIndex(-1, 0));
    // The roster calls cover only the 406 teams of the main table, unlike GetTeamInfo, which
    // answers for 406 with a challenge team.
    EXPECT_EQ(NOBODYID, store.GetTeamMemberIndex(406, 0));
    EXPECT_EQ(0, store.GetTeamMemberIndex(5, -4)) << "a negative slot reads slot 0";
    std::vector<unsigned short> ids;
    store.GetTeamPlayIDs(-1, ids);
    store.GetTeamPlayIDs(406, ids);
    EXPECT_TRUE(ids.empty());
    // A team past the table gets stadium 0 instead of a read beyond HOME_STADIUMS.
    EXPECT_EQ(0, CDataBase::GetTeamHomeStadium(406));
    EXPECT_EQ(2, CDataBase::GetTeamHomeStadium(0));
    EXPECT_EQ(11, CDataBase::GetTeamHomeStadium(9));
    EXPECT_EQ(5, CDataBase::GetTeamHomeStadium(405));
    // Every entry has to be at most 15, and 8 and 12 must not occur at all.
    for (int t = 0; t < 406; ++t) {
        EXPECT_LE(HOME_STADIUMS[t], 15);
        EXPECT_NE(8, HOME_STADIUMS[t]);
        EXPECT_NE(12, HOME_STADIUMS[t]);
    }
}

TEST_F(DatabaseTest, FreshDatabaseChallengesAndNameOrder)
{
    EXPECT_EQ(44, store.GetChallengeTeamCount());
    EXPECT_EQ(484, store.GetChallengePlayerCount());
    EXPECT_EQ(39 / 11, store.GetChallengePlayer(39)->DbTeam());
    // There are 22 results, and each is -1 until one is set.
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(-1, store.GetChallengeResult(i));
    // Only the low byte is kept and read back as signed: 0x1FE becomes 0xFE, which is -2.
    store.SetChallengeResult(4, 0x1FE);
    EXPECT_EQ(-2, store.GetChallengeResult(4));
    // Keeping the challenges keeps the results.
    Files f = SmallDatabase();
    // The streams are made by hand here because Files::Load hands over the challenge files as
    // well, and this test is about leaving them out.
    CMemoryStream t(f.team.data(), (int)f.team.size()), r(f.rank.data(), (int)f.rank.size());
    CMemoryStream p(f.player.data(), (int)f.player.size()), n(f.name.data(), (int)f.name.size());
    ASSERT_TRUE(store.LoadDBFromStreams(t, r, p, n, nullptr, nullptr, nullptr));
    EXPECT_EQ(-2, store.GetChallengeResult(4));

    EXPECT_TRUE(store.PlayerNameComp(1, 2));   // "Player 1" < "Player 2"
    EXPECT_TRUE(store.PlayerNameComp(10, 2));  // byte order: "Player 10" < "Player 2"
    // A player compared with himself gives false, so the order is strict and can be used for
    // sorting.
    EXPECT_FALSE(store.PlayerNameComp(2, 2));
}

TEST_F(DatabaseTest, StoreIndexesAreChecked)
{
    // The first field, won, is 0 on purpose: SetTrophy has to store 1 there whatever it is given.
    STrophyInfo info = {0, 0x1234, 3, 2};
    store.SetTrophy(6, info);
    EXPECT_TRUE(store.HasTrophy(6));
    EXPECT_EQ(1, store.GetTrophyInfo(6).won) << "stored as won";
    EXPECT_EQ(0x1234, (int)store.GetTrophyInfo(6).teamId);
    // 27 is the last valid trophy index; 28 in the list below is the first one outside.
    store.SetTrophy(27, info);
    EXPECT_TRUE(store.HasTrophy(27));
    // Writes with a bad index are ignored, and reads answer as if nothing had been stored: no
    // trophy, a result of -1, nothing saved.
    for (int bad : {-1, 28, 1000}) {
        store.SetTrophy(bad, info);
        EXPECT_FALSE(store.HasTrophy(bad));
        EXPECT_EQ(0, store.GetTrophyInfo(bad).won);
        store.SetChallengeResult(bad, 5);
        EXPECT_EQ(-1, store.GetChallengeResult(bad));
        EXPECT_FALSE(store.HasSaved(bad));
    }
    // Results have their own, smaller range: 0-21.
    EXPECT_EQ(-1, store.GetChallengeResult(22));
    EXPECT_FALSE(store.HasSaved());  // no competition

    // The online user name keeps 31 characters and its end.
    store.SetBMUserName("0123456789012345678901234567890123456789");
    // The 40 characters are cut to 31, which leaves one byte for the end mark.
    EXPECT_STREQ("0123456789012345678901234567890", store.GetBMUserName());
    // A shorter name must replace the long one without any of its old characters showing.
    store.SetBMUserName("me");
    EXPECT_STREQ("me", store.GetBMUserName());
}

TEST(Store, CompetitionTypeAndBall)
{
    CTournament store;
    EXPECT_FALSE(store.IsCup());
    EXPECT_FALSE(store.IsLeague());
    // Outside a competition the ball is 13.
    EXPECT_EQ(13, store.GetBallType());
    struct Case {
        int type;
        bool cup, league;
        int ball;
    };
    // The types 0 and 5 are cups, and 6, 14 and 16 leagues. Types 17-20 are neither, so code must
    // not take "not a cup" to mean a league.
    const Case cases[] = {{0, true, false, 14},   {5, true, false, 15},   {6, false, true, 7},
                          {14, false, true, 15},  {16, false, true, 13},  {17, false, false, 15},
                          {18, false, false, 6},  {19, false, false, 14}, {20, false, false, 13}};
    for (const Case& c : cases) {
        store.EnterTournament(c.type);
        EXPECT_TRUE(store.IsInTournament());
        EXPECT_EQ(c.cup, store.IsCup()) << c.type;
        EXPECT_EQ(c.league, store.IsLeague()) << c.type;
        EXPECT_EQ(c.ball, store.GetBallType()) << c.type;
        // Entering records the type but sets no ruler, so there is no current tournament object
        // yet.
        EXPECT_EQ(nullptr, CTournament::GetCurTournament());
        store.ExitTournament();
        EXPECT_FALSE(store.IsInTournament());
        // Leaving sets the type back to -1, which lets the loop enter the next one from a clean
        // start.
        EXPECT_EQ(-1, store.GetCurTourType());
    }
    EXPECT_EQ(28127, GetGameVersion());
}

TEST(Store, SideOfTheUser)
{
    CTournament store;
    // The side is a global value, so it is set first rather than taken as an earlier test left it.
    SetCtrlTeamGameplay(0);
    EXPECT_EQ(0, CTRL_TEAM_GAMEPLAY());
    // The computer's side is the other one of 0 and 1, so the two answers have to change together.
    EXPECT_EQ(1, CPU_TEAM_GAMEPLAY());
    store.SetPlayingChallenge(2);
    EXPECT_EQ(0, CTRL_TEAM_GAMEPLAY());
    // Challenge 0 puts the user on side 1, whereas challenge 2 above left him on the side that was
    // set.
    store.SetPlayingChallenge(0);
    EXPECT_EQ(1, CTRL_TEAM_GAMEPLAY());
    EXPECT_EQ(0, CPU_TEAM_GAMEPLAY());
    // Ending the challenge brings back the side set at the start, so the challenge does not
    // overwrite it.
    store.SetPlayingChallenge(-1);
    EXPECT_EQ(0, CTRL_TEAM_GAMEPLAY());
}

// A ruler whose user's team is at home or away as the test says.
class CSidedRuler : public CFriendlyRuler {
public:
    explicit CSidedRuler(bool home) : m_bHome(home) {}
    // The one answer the side depends on in a competition; everything else stays as in
    // CFriendlyRuler.
    bool IsHomeTeam() override { return m_bHome; }

private:
    bool m_bHome;
};

// The store with its ruler set directly.
class CRulerStore : public CTournament {
public:
    using CTournament::SetCurRuler;
};

// In a competition the ruler decides the sides: the user plays away (side 1)
// when his team is not at home, whatever a history challenge says.
TEST(Store, SideOfTheUserInACompetition)
{
    CRulerStore store;
    SetCtrlTeamGameplay(0);
    for (bool home : {true, false}) {
        // Outside a competition challenge 0 would move the user to side 1. Trying it next to -1
        // and 2 shows that here it makes no difference.
        for (int challenge : {-1, 0, 2}) {
            store.EnterTournament(7);
            store.SetPlayingChallenge(challenge);
            // The ruler goes in after the competition is entered and is taken out again before it
            // is left. The store owns it from here on, as it is handed over as a unique_ptr.
            store.SetCurRuler(std::make_unique<CSidedRuler>(home));
            EXPECT_EQ(home ? 0 : 1, CTRL_TEAM_GAMEPLAY()) << home << " " << challenge;
            EXPECT_EQ(home ? 1 : 0, CPU_TEAM_GAMEPLAY()) << home << " " << challenge;
            store.SetCurRuler(nullptr);
            store.ExitTournament();
        }
    }
    store.SetPlayingChallenge(-1);
    // With neither ruler nor challenge the side set at the top counts again.
    EXPECT_EQ(0, CTRL_TEAM_GAMEPLAY());
}

// The ruler's chosen ball wins over the competition's default; an unchosen
// one (-1) leaves the default.
TEST(Store, TheRulersBallWinsOverTheDefault)
{
    CRulerStore store;
    // Ball 0 is a real choice, so {0, 0, 0} has to give 0 and not the default of 14. Only -1 means
    // that nothing was chosen: type 7 then gives 6.
    const struct {
        int type, rulerBall, ball;
    } cases[] = {{7, 3, 3}, {7, -1, 6}, {0, 0, 0}, {0, -1, 14}, {18, -1, 6}, {16, 9, 9}};
    for (const auto& c : cases) {
        store.EnterTournament(c.type);
        auto r = std::make_unique<CFriendlyRuler>();
        r->SetBallType((char)c.rulerBall);
        store.SetCurRuler(std::move(r));
        EXPECT_EQ(c.ball, store.GetBallType()) << c.type << " " << c.rulerBall;
        store.SetCurRuler(nullptr);
        store.ExitTournament();
    }
}

// Damaged and hostile database files load clamped, never reading outside
// the data.
TEST(DamagedDatabase, ClampedRosterAndIds)
{
    // Team 10 will claim more players than it has slots, and team 11 will list ids that do not
    // exist. The other teams stay as they were.
    Files f = SmallDatabase();
    // Count word 40 with 30 valid ids: clamped to 30.
    f.teams[10].ids.clear();
    for (int i = 0; i < 30; ++i) {
        f.teams[10].ids.push_back((int16_t)i);
        f.teams[10].shirts.push_back((uint16_t)i);
    }
    // Makes the writer store this count in place of the true number of ids, so count and list
    // disagree in the file.
    f.teams[10].storedCount = 40;
    // Ids outside the player table are dropped and the rest close up.
    f.teams[11].ids = {2, 40, -7, 9999, -1, 4, 32767};
    // Each shirt has to move with its id. Only ids 2 and 4 survive, with shirts 1 and 6, so slot 1
    // must show 6 and not 2.
    f.teams[11].shirts = {1, 2, 3, 4, 5, 6, 7};
    f.Build();
    CTournament store;
    ASSERT_TRUE(f.Load(store));
    EXPECT_EQ(30, store.GetTeamInfo(10)->PlayerCount());
    std::vector<unsigned short> ids;
    store.GetTeamPlayIDs(11, ids);
    EXPECT_EQ((std::vector<unsigned short>{2, 4}), ids);
    // The count is lowered to the ids that were kept, not left at the seven the file lists.
    EXPECT_EQ(2, store.GetTeamInfo(11)->PlayerCount());
    EXPECT_EQ(6, store.GetTeamMemberNumber(11, 1));
}

TEST(DamagedDatabase, NameAddresses)
{
    Files f = SmallDatabase();
    struct Case {
        int player;
        int32_t offset;
        int length;
        const char* name;
    };
    // The name file starts "Player 0Player 1...".
    const Case cases[] = {
        {0, -1, 5, ""},                 // negative offset
        {1, 100000, 5, ""},             // beyond the file
        {2, 345, 10, ""},               // runs past the end (350 bytes)
        {8, 341, 9, "Player 39"},       // ends at the end
        {3, 0, 0, ""},                  // empty
        {4, 0, 24, "Player 0Player 1"}, // long: 16 kept
        {5, 2, 3, "aye"},
        {6, INT32_MIN, 8, ""},
    };
    for (const Case& c : cases) {
        // The given address replaces the one the writer would compute, while the names are still
        // written as usual. The file therefore stays 350 bytes long: 345 + 10 runs past its end,
        // and 341 + 9 just fits.
        f.players[c.player].addressGiven = true;
        f.players[c.player].nameOffset = c.offset;
        f.players[c.player].nameLength = c.length;
    }
    f.Build();
    CTournament store;
    ASSERT_TRUE(f.Load(store));
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, store.GetPlayerInfo((unsigned short)c.player)->DbName()) << c.player;
    // A player with a good address is unaffected by the bad ones around him.
    EXPECT_STREQ("Player 7", store.GetPlayerInfo(7)->DbName());
}

TEST(DamagedDatabase, ShortOversizedAndEmptyFiles)
{
    Files good = SmallDatabase();
    // whole is the answer expected from Load. It may be false while part of the data is still
    // usable: with a cut team file all 40 players are there.
    struct Case {
        const char* what;
        size_t teamLen, rankLen, playerLen;
        bool whole;
        int players;
    };
    // Every case cuts a fresh copy of these good files, so the damage does not add up from one
    // case to the next.
    const size_t full = good.team.size();
    const Case cases[] = {
        {"complete", full, good.rank.size(), good.player.size(), true, 40},
        {"team file cut in the rosters", full - 500, good.rank.size(), good.player.size(), false, 40},
        {"team file cut in the headers", 100, good.rank.size(), good.player.size(), false, 40},
        {"empty team file", 0, good.rank.size(), good.player.size(), false, 40},
        {"short rank file", full, 10, good.player.size(), false, 40},
        {"player file with a partial record", full, good.rank.size(), 30 * 5 + 7, true, 5},
        {"empty player file", full, good.rank.size(), 0, false, 0},
    };
    for (const Case& c : cases) {
        Files f = good;
        // resize here only shortens the files. In the partial record case, 30 * 5 + 7 bytes are
        // five whole records and seven bytes of a sixth, which is dropped without failing the
        // load.
        f.team.resize(c.teamLen);
        f.rank.resize(c.rankLen);
        f.player.resize(c.playerLen);
        CTournament store;
        EXPECT_EQ(c.whole, f.Load(store)) << c.what;
        EXPECT_EQ(c.players, store.GetPlayerCount()) << c.what;
        // Every listed id is a player of the table; every team is there.
        for (int t = 0; t < 406; ++t) {
            std::vector<unsigned short> ids;
            store.GetTeamPlayIDs(t, ids);
            EXPECT_LE(ids.size(), 30u);
            // The rule that must hold after any load, even a failed one: the stored count is the
            // number of ids listed, and each of these ids is in the player table. With only five
            // players, rosters have to lose every id from 5 up.
            EXPECT_EQ(store.GetTeamInfo((unsigned short)t)->PlayerCount(), (int)ids.size());
            for (unsigned short id : ids)
                ASSERT_LT(id, store.GetPlayerCount()) << c.what;
        }
    }

    // A count word past the file: the headers read as empty.
    Files f = good;
    // Without a preamble the count word begins at byte 4, high byte first, so the single byte
    // changed below makes the count enormous.
    f.preamble.clear();
    f.Build();
    f.team[4] = 0x7F;  // count 0x7F000000
    {
        CTournament store;
        EXPECT_FALSE(f.Load(store));
        // Team 5 had twelve players in the good file. None may be left, since no header could be
        // read.
        EXPECT_EQ(0, store.GetTeamInfo(5)->PlayerCount());
    }
    // A player file beyond what the save image holds: 9,999 players.
    Files big = good;
    // 10,050 records, 51 more than the limit. The surplus is cut off, in the store and in the
    // global count alike.
    big.player.assign(30 * 10050, 0);
    {
        CTournament store;
        big.Load(store);
        EXPECT_EQ(9999, store.GetPlayerCount());
        EXPECT_EQ(9999, g_db_player_number);
    }
}

// The store's database as its saved image.
std::vector<uint8_t> SavedImage(CTournament& store)
{
    // The image has the same size whatever the store holds, so two stores can be compared byte by
    // byte.
    std::vector<uint8_t> bytes(CTournament::kImageSize);
    CMemoryStream s(bytes.data(), (int)bytes.size());
    EXPECT_TRUE(store.SaveDataBase(s));
    return bytes;
}

// A store that already holds a database and loads another ends up as a new
// store loading that one: teams, rosters and players are all rewritten,
// whatever the first database held (same or other player count, fuller
// rosters, cut files).
TEST(DamagedDatabase, ReloadMatchesALoadIntoANewStore)
{
    const Files good = SmallDatabase();
    Files full = good;  // same player count, other records, every slot used
    // Every third team gets a full roster. The ids are 30 consecutive numbers modulo 40, so no
    // player appears twice in a team: team 39 lists 39, then 0 to 28.
    for (int t = 0; t < 406; t += 3) {
        full.teams[t].ids.clear();
        full.teams[t].shirts.clear();
        for (int i = 0; i < 30; ++i) {
            full.teams[t].ids.push_back((int16_t)((t + i) % 40));
            full.teams[t].shirts.push_back((uint16_t)(i + 2));
        }
    }
    for (DbPlayer& p : full.players) {
        p.name += " Senior";
        p.positions = 6;
    }
    full.Build();
    Files cut = good;
    // Cuts the team file near its end and leaves five whole player records, so ids that were valid
    // before now point past the table.
    cut.team.resize(cut.team.size() - 500);
    cut.player.resize(30 * 5 + 7);
    Files more = good;
    // 300 records with every byte 1: far more players than the other files hold, which must not
    // remain after a smaller load.
    more.player.assign(30 * 300, 1);
    Files empty = good;
    empty.team.clear();
    empty.player.clear();
    const struct {
        const char* name;
        const Files* files;
    } loads[] = {{"good", &good}, {"full", &full}, {"cut", &cut}, {"more", &more}, {"empty", &empty}};
    // The outer loop picks the file loaded last, because the wanted image depends only on that
    // one. All 25 pairs are tried, including the same files twice.
    for (const auto& second : loads) {
        CTournament fresh;
        // A copy, because Load is not const and the table holds pointers to const files.
        Files f = *second.files;
        f.Load(fresh);
        const std::vector<uint8_t> want = SavedImage(fresh);
        for (const auto& first : loads) {
            CTournament store;
            Files g = *first.files;
            g.Load(store);
            f.Load(store);
            EXPECT_EQ(fresh.GetPlayerCount(), store.GetPlayerCount()) << first.name << " then " << second.name;
            // Compared outside the macro, so that a failure names the two loads instead of
            // printing the images.
            EXPECT_TRUE(want == SavedImage(store)) << first.name << " then " << second.name;
        }
    }
}

// The lists of a store that has gone (every slot of every team written) never
// show in a store made after it, whichever way that store fills its lists;
// and a saved image that is refused leaves the lists as they were.
TEST(DamagedDatabase, RostersOfAStoreThatWentDoNotShowInTheNext)
{
    const Files good = SmallDatabase();
    CTournament reference;
    Files r = good;
    ASSERT_TRUE(r.Load(reference));
    const std::vector<uint8_t> want = SavedImage(reference);
    // The same image with team 0's id list claiming 31 entries.
    std::vector<uint8_t> refused = want;
    // Where the first roster's count begins in the image: 4 bytes, the 406 team records, the 9,999
    // player records, and 4 bytes more.
    const size_t firstCount = 4 + 406 * STeamExDatabase::kSize + 9999 * CPlayerInfo::kSize + 4;
    // The count is four bytes with the high byte first, so its value 30 is in the last one. The
    // assertion notices if the image is laid out differently, before the wrong byte is changed.
    ASSERT_EQ(30, refused[firstCount + 3]);
    // One more than a team has slots, which LoadDataBase has to refuse.
    refused[firstCount + 3] = 31;
    // The ways a store can fill its lists. The images are passed by value, so every call has bytes
    // of its own to open a stream on.
    const struct {
        const char* name;
        void (*fill)(CTournament& store, const Files& files, std::vector<uint8_t> good, std::vector<uint8_t> bad);
        bool emptied;  // every slot empty rather than the reference's rosters
    } fills[] = {
        {"database files", [](CTournament& s, const Files& f, std::vector<uint8_t>, std::vector<uint8_t>) {
             Files g = f;
             EXPECT_TRUE(g.Load(s));
         }, false},
        {"saved image", [](CTournament& s, const Files&, std::vector<uint8_t> good, std::vector<uint8_t>) {
             CMemoryStream in(good.data(), (int)good.size());
             EXPECT_TRUE(s.LoadDataBase(in));
         }, false},
        {"files, then a refused image", [](CTournament& s, const Files& f, std::vector<uint8_t>, std::vector<uint8_t> bad) {
             // The good load comes first, so that there is something for the refused image to
             // damage. The expected lists are those of the files.
             Files g = f;
             EXPECT_TRUE(g.Load(s));
             CMemoryStream in(bad.data(), (int)bad.size());
             EXPECT_FALSE(s.LoadDataBase(in));
         }, false},
        {"emptied", [](CTournament& s, const Files&, std::vector<uint8_t>, std::vector<uint8_t>) { s.ResetRosters(); },
         true},
        {"teams cleared", [](CTournament& s, const Files&, std::vector<uint8_t>, std::vector<uint8_t>) { s.ClearTeams(); },
         true},
    };
    for (const auto& fill : fills) {
        // The second round runs after a store filled in the same way has itself been destroyed.
        for (int round = 0; round < 2; ++round) {
            {
                // The inner block ends this store's life before the next one is made. Without it
                // both would exist side by side and nothing could be handed on.
                CTournament gone;
                Files g = good;
                ASSERT_TRUE(g.Load(gone));
                // The ids start at 0x1234 = 4660, far beyond the 40 players, and no shirt in the
                // good files is 77. Any slot left over would stand out.
                int ids[30], numbers[30];
                for (int i = 0; i < 30; ++i)
                    ids[i] = 0x1234 + i, numbers[i] = 77;
                for (int t = 0; t < 406; ++t)
                    gone.EditTeamLineup(t, ids, numbers, 30);
                // Makes sure the marks really reached the lists; otherwise the comparison below
                // would prove nothing.
                ASSERT_EQ(0x1234, gone.GetRosterIds(7)[0]);
            }
            CTournament next;
            fill.fill(next, good, want, refused);
            // The 12,180 slots of a round are counted instead of checked one by one, so a failure
            // gives one line with the number of wrong slots.
            int wrong = 0;
            for (int t = 0; t < 406; ++t) {
                const std::vector<unsigned short>& ids = next.GetRosterIds(t);
                const std::vector<unsigned char>& shirts = next.GetRosterShirts(t);
                // The sizes are asserted because the loop below reads 30 entries from both lists.
                ASSERT_EQ(30u, ids.size()) << fill.name << " team " << t;
                ASSERT_EQ(30u, shirts.size()) << fill.name << " team " << t;
                for (int i = 0; i < 30; ++i) {
                    const unsigned wantId = fill.emptied ? (unsigned)NOBODYID : reference.GetRosterIds(t)[i];
                    const unsigned wantShirt = fill.emptied ? 255u : reference.GetRosterShirts(t)[i];
                    wrong += ids[i] != wantId || shirts[i] != wantShirt;
                }
            }
            EXPECT_EQ(0, wrong) << fill.name << " round " << round;
            if (!fill.emptied) {
                // The emptied stores are left out, because their image cannot match that of loaded
                // files.
                EXPECT_TRUE(want == SavedImage(next)) << fill.name << " round " << round;
            }
        }
    }
}

// What a load makes of files whose bytes vary everywhere, whole and cut at
// many places: the saved image of the loaded tables (team records with their
// ranks and player counts, player records with their teams, ids and values,
// rosters, shirts), the challenge image and the load's answer, all taken
// together as one checksum known from a straightforward reader that took
// every team, rank and player record one at a time.
TEST(DamagedDatabase, CutAndNoisyFilesLoadToKnownTables)
{
    // The noise must be the same on every run, as the checksums below were taken from it.
    uint32_t seed = 12345;
    const auto next = [&seed]() {
        // A linear congruential step whose overflow is wanted and well defined for unsigned
        // numbers. The upper 16 bits are returned. Every call moves the seed on, so adding,
        // dropping or reordering a call changes all later bytes and with them every checksum.
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    Files base;
    for (int i = 0; i < 150; ++i)
        base.players.push_back(Player("P" + std::to_string(i)));
    for (int t = 0; t < 406; ++t) {
        DbTeam& team = base.teams[t];
        for (uint8_t& b : team.header)
            b = (uint8_t)next();
        team.rank = (uint8_t)next();
        // Players listed by several teams (first and last listing differ),
        // ids outside the table, counts above the slots.
        const int n = (int)(next() % 34);
        // n is at most 33, more than the 30 slots. Ids run from 0 to 169 while the table has 150
        // players, so 150-169 have to be dropped.
        for (int i = 0; i < n; ++i) {
            team.ids.push_back((int16_t)(next() % 170));
            team.shirts.push_back((uint16_t)next());
        }
        // Every 17th team also states a false count, between 31 and 35.
        if (t % 17 == 0)
            team.storedCount = 31 + t % 5;
    }
    for (int k = 0; k < 484; ++k)
        base.cPlayers.push_back(Player("H" + std::to_string(k)));
    base.Build();
    // Noise over the player records; their name addresses (first four
    // bytes) are kept.
    for (size_t i = 0; i < base.player.size(); ++i)
        if (i % 30 >= 4)
            base.player[i] = (uint8_t)next();

    const size_t team = base.team.size(), rank = base.rank.size(), player = base.player.size();
    // Equal checksums in the table are meant. A team file of 7 bytes loads like an empty one, a
    // rank file of 3 bytes like none, and 29 bytes after the 64th player record change nothing,
    // while the 30th makes it 65 players and a different result.
    const struct {
        size_t teamLen, rankLen, playerLen, nameLen;
        uint64_t checksum;
    } cases[] = {
        {team, rank, player, base.name.size(), 0x48f071b1dbceb67bull},
        {team - 1, rank, player, base.name.size(), 0xafa15f6c0746c7c7ull},
        {team - 3000, rank, player, base.name.size(), 0xf08f4572ace9e157ull},
        {16 + 12 * 200 + 5, rank, player, base.name.size(), 0xa685dfbcc85d2163ull},
        {7, rank, player, base.name.size(), 0xeda9eb59dead7fa3ull},
        {0, rank, player, base.name.size(), 0xeda9eb59dead7fa3ull},
        {team, 4 + 300, player, base.name.size(), 0xd261291ff8d67a47ull},
        {team, 3, player, base.name.size(), 0x3e3a6a6eb4101fc7ull},
        {team, 0, player, base.name.size(), 0x3e3a6a6eb4101fc7ull},
        {team, rank, 30 * 64, base.name.size(), 0x4d1cb99ed3b0b9bull},
        {team, rank, 30 * 64 + 29, base.name.size(), 0x4d1cb99ed3b0b9bull},
        {team, rank, 30 * 65, base.name.size(), 0x59e36723ef4bbb6full},
        {team, rank, 30 * 129 + 1, 100, 0xa541ba69623c824full},
        {team, rank, 30, base.name.size(), 0x2cb448ba6e7016efull},
        {team, rank, 0, base.name.size(), 0x176daca3f62d79c7ull},
        {team - 200, 100, 30 * 100 + 3, 50, 0x70c54817e07d41ffull},
    };
    for (const auto& c : cases) {
        Files f = base;
        f.team.resize(c.teamLen);
        f.rank.resize(c.rankLen);
        f.player.resize(c.playerLen);
        f.name.resize(c.nameLen);
        uint64_t h = 1469598103934665603ull;
        // Each byte is xored in and the result multiplied by the 64-bit FNV prime, so the position
        // of a byte counts as well as its value.
        const auto add = [&h](const std::vector<uint8_t>& bytes) {
            for (uint8_t b : bytes)
                h = (h ^ b) * 1099511628211ull;
        };
        // Loaded into a new store and into one that held the whole files.
        for (int reused = 0; reused < 2; ++reused) {
            CTournament store;
            if (reused) {
                Files whole = base;
                // Changes the challenge players of the earlier load, so that any of them left in
                // the store would alter the challenge image and the checksum.
                for (uint8_t& b : whole.cPlayer)
                    b ^= 0x5A;
                whole.Load(store);
            }
            const bool loaded = f.Load(store);
            std::vector<uint8_t> image(CTournament::kImageSize), challenge(CTournament::kChallengeImageSize);
            CMemoryStream is(image.data(), (int)image.size()), cs(challenge.data(), (int)challenge.size());
            EXPECT_TRUE(store.SaveDataBase(is));
            EXPECT_TRUE(store.SaveChallengeDataBase(cs));
            // The checksum runs on over both rounds, the new store and the reused one. A
            // difference in either changes the final value.
            add(image);
            add(challenge);
            // The answer of the load and the player count go in too; the count needs two bytes,
            // low byte first.
            add({(uint8_t)loaded, (uint8_t)store.GetPlayerCount(), (uint8_t)(store.GetPlayerCount() >> 8)});
        }
        EXPECT_EQ(c.checksum, h) << c.teamLen << " " << c.rankLen << " " << c.playerLen << " " << c.nameLen
                                 << " 0x" << std::hex << h;
    }
}

// The generated sample database through the game's archives.
class SampleDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        // The archives must be open before they are registered, and the manager must have both
        // before it becomes the game's manager, through which LoadDBFromPak finds its files.
        ASSERT_EQ(1, res.Open("res.pak"));
        ASSERT_EQ(1, db.Open("res_db.pak"));
        manager.AddResFile(&res, 2);
        manager.AddResFile(&db, 2);
        SetGameResourceManager(&manager);
    }
    void TearDown() override
    {
        // The texts are released while the manager is still set. The global pointer is then
        // cleared, because the manager it points to is a member that goes away with the test.
        StringInGame::Free();
        SetGameResourceManager(nullptr);
    }
    // Members are destroyed in reverse order, so the manager, declared after the two archives it
    // refers to, goes first.
    CResFile res, db;
    CResourceManager manager;
};

// The first divisions of the generated leagues spread their clubs' ranks
// alike: a league played as a whole division (of 16, 18 or 20 clubs) spans
// no more ranks than the top 20 of the large leagues, or its table runs away.
TEST_F(SampleDatabase, FirstDivisionsSpreadTheirRanksAlike)
{
    CTournament store;
    ASSERT_TRUE(store.LoadDBFromPak(false));
    // The start values lie outside what a rank byte can hold, so the first club replaces both. An
    // empty league would give -1000 and fail the lower limits below.
    auto span = [&store](int type) {
        int lo = 999, hi = -1;
        for (uint16_t t : GetCLTypeGradeATeamSet((CL_TYPE)type)) {
            const int r = store.GetTeamInfo(t)->Rank();
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
        return hi - lo;
    };
    // The widest spread among the five leagues that have a second division becomes the limit for
    // the five that do not.
    int widest = 0;
    for (int type = CL_ENGLAND_LEAGUE; type < CL_ENGLAND_LEAGUE + 5; ++type)
        widest = std::max(widest, span(type));
    // Keeps the comparison meaningful: if the large leagues had no spread, the limit would be
    // useless.
    EXPECT_GE(widest, 6);
    for (int type = CL_PORTUGAL_LEAGUE; type <= CL_JAPAN_LEAGUE; ++type) {
        EXPECT_LE(span(type), widest) << "league type " << type;
        EXPECT_GE(span(type), 6) << "league type " << type;
    }
}

// Seasons of every first division simulated from the clubs' ratings, each
// club meeting each other at home and away, spread their points like real
// leagues (a standard deviation of about 15): no runaway champion and no
// bottom club on a handful of points.
TEST_F(SampleDatabase, SimulatedSeasonsSpreadThePointsLikeRealLeagues)
{
    CTournament store;
    ASSERT_TRUE(store.LoadDBFromPak(false));
    const int kSeasons = 40;
    for (int type = CL_ENGLAND_LEAGUE; type <= CL_JAPAN_LEAGUE; ++type) {
        const std::set<uint16_t> set = GetCLTypeGradeATeamSet((CL_TYPE)type);
        // The same clubs as a vector, so that a club's index also finds its points.
        const std::vector<uint16_t> clubs(set.begin(), set.end());
        ASSERT_GE(clubs.size(), 16u) << "league type " << type;
        // Seeded for each league, so its result can be repeated and does not depend on the leagues
        // simulated before it.
        Math::SeedRandom(0x5EA50u + (uint32_t)type);
        double sdSum = 0.0;
        double bottomSum = 0.0;
        for (int season = 0; season < kSeasons; ++season) {
            std::vector<int> points(clubs.size(), 0);
            // Every ordered pair is one match, h at home and a away, so each pair of clubs meets
            // twice. 20 clubs play 380 matches a season, 38 for each club.
            for (size_t h = 0; h < clubs.size(); ++h)
                for (size_t a = 0; a < clubs.size(); ++a) {
                    if (h == a)
                        continue;
                    uint16_t gh = 0, ga = 0;
                    // The result depends only on the difference of the two ranks, home club first,
                    // and on the random sequence. The goals come back through gh and ga.
                    GetRandomResult(AbilityDifference(store.GetTeamInfo(clubs[h])->Rank(),
                                                      store.GetTeamInfo(clubs[a])->Rank()),
                                    gh, ga);
                    // Three points for a win and one each for a draw.
                    points[h] += gh > ga ? 3 : (gh == ga ? 1 : 0);
                    points[a] += ga > gh ? 3 : (gh == ga ? 1 : 0);
                }
            double mean = 0.0, var = 0.0;
            for (int p : points)
                mean += p;
            mean /= (double)points.size();
            for (int p : points)
                var += (p - mean) * (p - mean);
            // The deviation over all clubs of the season, dividing by their number, since the
            // table is the whole population and not a sample.
            sdSum += std::sqrt(var / (double)points.size());
            bottomSum += *std::min_element(points.begin(), points.end());
        }
        const double sd = sdSum / kSeasons;
        const double bottom = bottomSum / kSeasons;
        // The averages over 40 seasons are tested, not single ones, so one odd season does not
        // fail the test. Too small a spread means ranks hardly matter, too large a one that the
        // strongest run away.
        EXPECT_GE(sd, 10.0) << "league type " << type;
        EXPECT_LE(sd, 20.0) << "league type " << type;
        EXPECT_GE(bottom, 14.0) << "league type " << type << ": the bottom club's points";
    }
}

TEST_F(SampleDatabase, AllTeamsLoad)
{
    CTournament store;
    ASSERT_TRUE(store.LoadDBFromPak(false));
    const int players = store.GetPlayerCount();
    // With at least 16 players in each of the 406 teams there are 6,496 listings or more. A player
    // can be in a club and a national team, so half of that, 3,248, is the least to expect.
    EXPECT_GT(players, 406 * 16 / 2);
    EXPECT_LE(players, 9999);
    std::set<int> stars[2];
    std::set<int> ranks;
    int listedTwice = 0;
    // How many teams list each player; it serves both the call-up count and the search for
    // released players.
    std::vector<int> listings(players, 0);
    for (int t = 0; t < 406; ++t) {
        std::vector<unsigned short> ids;
        store.GetTeamPlayIDs(t, ids);
        ASSERT_GE(ids.size(), 16u) << t;
        ASSERT_LE(ids.size(), 30u) << t;
        std::set<int> shirts;
        for (size_t i = 0; i < ids.size(); ++i) {
            // Asserted before the id is used as an index into listings.
            ASSERT_LT(ids[i], players);
            ++listings[ids[i]];
            const int shirt = store.GetTeamMemberNumber(t, (int)i);
            EXPECT_GE(shirt, 1);
            EXPECT_LE(shirt, 99);
            // insert reports false for a number already present, so no two players of a team may
            // share a shirt.
            EXPECT_TRUE(shirts.insert(shirt).second) << "team " << t << " shirt " << shirt;
        }
        // A goalkeeper in goal.
        EXPECT_EQ(1, store.GetPlayerInfo(ids[0])->PositionFlags() & 1) << t;
        ranks.insert(store.GetTeamInfo((unsigned short)t)->Rank());
        // Index 0 collects the ids up to 82 and index 1 the clubs from 83 on, the same split at
        // which the star scale changes.
        stars[t > 82].insert(CDataBase::GetTeamStarRange((unsigned short)t));
    }
    for (int n : listings)
        listedTwice += n == 2;
    EXPECT_GT(listedTwice, 100) << "national teams call up club players";
    EXPECT_GT(ranks.size(), 15u) << "teams differ in strength";
    EXPECT_EQ(5u, stars[1].size()) << "clubs of every star rating";
    EXPECT_GE(stars[0].size(), 3u);
    // Every listed player belongs to a team; the few the generated clubs
    // released (squads are cut to 25) belong to none.
    int released = 0;
    for (int id = 0; id < players; ++id) {
        const CPlayerInfo* p = store.GetPlayerInfo((unsigned short)id);
        ASSERT_GT(std::strlen(p->DbName()), 3u) << id;
        ASSERT_LE(std::strlen(p->DbName()), 16u) << id;
        ASSERT_NE(0, p->PositionFlags()) << id;
        // The player's record has to agree with the rosters: no listing means no team, and any
        // listing means one.
        if (listings[id] == 0) {
            ASSERT_EQ(-1, p->DbTeam()) << id;
            ++released;
        } else {
            ASSERT_NE(-1, p->DbTeam()) << id;
        }
    }
    EXPECT_GT(released, 0);
    // Fewer than one player in twenty may be without a team.
    EXPECT_LT(released, players / 20);
    EXPECT_EQ(44, store.GetChallengeTeamCount());
    EXPECT_EQ(484, store.GetChallengePlayerCount());
    EXPECT_GT(std::strlen(store.GetChallengePlayer(483)->DbName()), 3u);

    // Names and abbreviations in every 8-bit language table (the Arabic
    // table holds glyph codes).
    for (int lang = 0; lang < 5; ++lang) {
        ASSERT_NE(nullptr, StringInGame::Load(lang));
        std::set<std::string> names;
        for (int t = 0; t < 406; ++t) {
            const std::string name = StringInGame::GetText(496 + t);
            EXPECT_EQ(std::string::npos, name.find("TEXT")) << t;
            // Collected in a set to count different names. More than 400 of the 406 have to be
            // distinct, which leaves room for a few that are alike.
            names.insert(name);
            EXPECT_EQ(3u, std::strlen(StringInGame::GetText(905 + t))) << t;
        }
        EXPECT_GT(names.size(), 400u) << lang;
    }

    // The store's names over the English table.
    ASSERT_NE(nullptr, StringInGame::Load(0));
    // Copied into a string before the rename, so the comparison at the end does not depend on
    // where the name pointer leads by then.
    const std::string original = CDataBase::GetTeamName(100);
    EXPECT_EQ(std::string(StringInGame::GetText(496 + 100)), original);
    store.RenameTeam(100, "Renamed");
    EXPECT_STREQ("Renamed", CDataBase::GetTeamName(100));
    store.ResetOneTeamName(100);
    EXPECT_EQ(original, CDataBase::GetTeamName(100));
    EXPECT_EQ(std::string(StringInGame::GetText(905 + 100)), CDataBase::GetTeamAbbrName(100));
}

}  // namespace
