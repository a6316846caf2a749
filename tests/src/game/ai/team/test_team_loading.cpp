// Loading a team for a networked match from the shipped database files, and
// what a new load clears.
#include <cstring>
#include <vector>

#include "src/game/ai/match/MatchHost.h"
#include "src/system/Stream.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

// Reporting a multiplayer manager is what selects the networked way of loading a squad. Everything
// else behaves as in the headless host.
class NetworkedHost : public CHeadlessMatchHost {
public:
    bool HasMultiPlayerManager() const override { return true; }
};

// The team file stores numbers with the highest byte first, so they are written byte by byte,
// whatever the order of the machine. The caller must make the vector large enough, as nothing is
// checked here.
void PutBE32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = (uint8_t)(v >> 24);
    b[at + 1] = (uint8_t)(v >> 16);
    b[at + 2] = (uint8_t)(v >> 8);
    b[at + 3] = (uint8_t)v;
}

void PutBE16(std::vector<uint8_t>& b, size_t at, unsigned v)
{
    b[at] = (uint8_t)(v >> 8);
    b[at + 1] = (uint8_t)v;
}

// The four files of a networked match, built byte by byte.
struct Files {
    // The header count kN goes into the file and also decides where the tables start, so both must
    // agree unless a test breaks the file on purpose.
    enum { kN = 15, kTeams = 406 };
    std::vector<uint8_t> team, rank, player, name;
    CMemoryStream* sTeam = nullptr;
    std::vector<std::unique_ptr<CMemoryStream>> streams;

    // The team file holds (15 + 2) * 4 = 68 bytes, then 12 bytes for each team, then 124 bytes of
    // roster for each team. The 4872 in Roster is 406 * 12, the size of the first table. Team 12
    // therefore has its header at 212 and its roster at 6428.
    size_t Header(int t) const { return (kN + 2) * 4 + 12 * (size_t)t; }
    size_t Roster(int t) const { return (kN + 2) * 4 + 4872 + 124 * (size_t)t; }

    Files()
    {
        // Everything not set later stays zero. The rank file has 4 bytes in front of one byte per
        // team, and a player record is 30 bytes, so there is room for 100 players.
        team.assign((kN + 2) * 4 + 4872 + 124 * kTeams, 0);
        PutBE32(team, 4, kN);
        rank.assign(4 + kTeams, 0);
        player.assign(30 * 100, 0);
        name.assign(64, 0);
    }
    // Can be called again after a test has changed the bytes. The streams are owned here, so this
    // object must outlive their use by the loader.
    void Install()
    {
        streams.clear();
        for (std::vector<uint8_t>* v : {&team, &rank, &player, &name})
            streams.push_back(std::make_unique<CMemoryStream>(v->data(), (int)v->size()));
        CMultiplayerDataFiles f;
        f.team = streams[0].get();
        f.rank = streams[1].get();
        f.player = streams[2].get();
        f.name = streams[3].get();
        CMultiplayerDataFiles::Install(&f);
    }
};

class Loading : public TeamMatchTest {
protected:
    void SetUp() override
    {
        TeamMatchTest::SetUp();
        SetMatchHost(&host);
        // Team 12: formation 5, rank 66, two players (database 7 and 9).
        const size_t h = files.Header(12);
        // One byte carries two values: the high half 3 and the low half 10 arrive in separate
        // fields. The byte at h + 2 is split too, with the top bit apart from the formation number
        // 5.
        files.team[h + 0] = 0x3A;
        files.team[h + 2] = 0x80 | 5;
        files.team[h + 4] = 50;
        files.rank[12 + 4] = 66;
        const size_t r = files.Roster(12);
        PutBE16(files.team, r, 2);
        // 0xFFFF marks an empty roster place. All 30 are filled with it before two are set,
        // because zero would be a valid player index.
        for (int i = 0; i < 30; ++i)
            PutBE16(files.team, r + 2 + 2 * i, 0xFFFF);
        PutBE16(files.team, r + 2, 7);
        PutBE16(files.team, r + 4, 9);
        // Shirt numbers follow at offset 64, two bytes per slot, in the same order as the player
        // indices. Slot 1 is player 9, so he gets 23.
        PutBE16(files.team, r + 64 + 2, 23);  // shirt of slot 1
        // Player 9: born 14 November 1985, name "Okoro".
        uint8_t* R = &files.player[30 * 9];
        // Unlike the team file, the player file has its lowest byte first. The name is not in the
        // record, which holds only its offset in the name file and, at byte 27, its length.
        const uint32_t nameOffset = 10;
        std::memcpy(R, &nameOffset, 4);
        R[27] = 5;
        std::memcpy(&files.name[10], "Okoro", 5);
        R[4] = 'N';
        R[5] = 'G';
        R[6] = 'A';
        // The date is packed as 7 bits of years since 1960, 4 bits of month and 5 bits of day: 25
        // * 512 + 11 * 32 + 14 = 13166.
        const unsigned date = (unsigned)(1985 - 1960) << 9 | 11u << 5 | 14u;
        R[8] = (uint8_t)date;
        R[9] = (uint8_t)(date >> 8);
        R[10] = 0x21;
        // Two look values share this byte, 1 in the low half and 2 in the high half.
        R[11] = 0x08;
        R[13] = 77;
        R[14] = 64;
        R[15] = 55;
        // One bit per skill: 0x81 sets skills 0 and 7. The ninth does not fit and has its own
        // byte.
        R[25] = 0x81;
        R[26] = 1;
        files.Install();
    }
    void TearDown() override
    {
        // The files and the host are members of the fixture, so the global pointers to them are
        // taken back before they are destroyed.
        CMultiplayerDataFiles::Install(nullptr);
        SetMatchHost(nullptr);
    }
    NetworkedHost host;
    Files files;
};

TEST_F(Loading, DecodesTheTeamAndItsPlayers)
{
    _TeamDataBase info;
    CTeam::LoadTeamInfo(12, &info);
    // The stored team number is one higher than the index used for loading.
    EXPECT_EQ(13, DataBaseLayout::GetU16(info.data));
    EXPECT_EQ(5, info.Formation());
    EXPECT_EQ(1, info.data[16]);
    EXPECT_EQ(66, info.Rank());
    EXPECT_EQ(3, info.data[12]);
    EXPECT_EQ(10, info.data[14]);
    EXPECT_EQ(2, info.PlayerCount());

    _PlayerDataBase p;
    std::memset(&p, 0, sizeof p);
    CTeam::LoadPlayerDataBase(9, &p, 12);
    EXPECT_STREQ("Okoro", p.Name());
    EXPECT_EQ(0, std::memcmp(p.data + _PlayerDataBase::kCode, "NGA", 3));
    EXPECT_EQ(24, p.data[_PlayerDataBase::kAge]);  // November: 2010 - 1985 - 1
    EXPECT_EQ(1985, DataBaseLayout::GetU16(p.data + _PlayerDataBase::kBirthYear));
    EXPECT_EQ(11, p.data[_PlayerDataBase::kBirthMonth]);
    EXPECT_EQ(14, p.data[_PlayerDataBase::kBirthDay]);
    EXPECT_EQ(1, p.data[_PlayerDataBase::kLook1]);
    EXPECT_EQ(2, p.data[_PlayerDataBase::kLook2]);
    EXPECT_EQ(8, DataBaseLayout::GetU16(p.data + _PlayerDataBase::kPositionFlags));
    EXPECT_EQ(77, p.data[_PlayerDataBase::kAbilities + 0]);
    EXPECT_EQ(64, p.data[_PlayerDataBase::kAbilities + 1]);
    // The abilities are not stored in the order of the file: the third byte, 55, belongs to
    // ability 4.
    EXPECT_EQ(55, p.data[_PlayerDataBase::kAbilities + 4]);
    EXPECT_EQ(1, p.data[_PlayerDataBase::kSkills + 0]);
    EXPECT_EQ(1, p.data[_PlayerDataBase::kSkills + 7]);
    EXPECT_EQ(0, p.data[_PlayerDataBase::kSkills + 3]);
    EXPECT_EQ(1, p.data[_PlayerDataBase::kSkill9]);
    // The shirt number comes from the roster of the team passed in and not from the player record,
    // so the load needs the right team id.
    EXPECT_EQ(23, p.data[_PlayerDataBase::kShirtNumber]);
    EXPECT_EQ(12, p.TeamID());
    EXPECT_EQ(9, p.PlayerID());
}

TEST_F(Loading, BornInMarchIsOneYearOlder)
{
    // The bytes are changed in place without a new Install, so the test relies on the stream
    // reading the vector's own memory. Resizing the vector here would break that.
    uint8_t* R = &files.player[30 * 9];
    const unsigned date = (unsigned)(1985 - 1960) << 9 | 3u << 5 | 2u;
    R[8] = (uint8_t)date;
    R[9] = (uint8_t)(date >> 8);
    _PlayerDataBase p;
    CTeam::LoadPlayerDataBase(9, &p, 12);
    // Age is counted for a day in 2010 that lies after 2 March and before 14 November: 25 here,
    // against 24 for the November birthday.
    EXPECT_EQ(25, p.data[_PlayerDataBase::kAge]);
}

TEST_F(Loading, NewLoadClearsCardsAndKeepsUnlistedSlots)
{
    // These values stand for a match already played. Each is set to something other than its
    // cleared value, so that a missed reset shows.
    t0->m_CardInfo[4].m_iYellowCards = 1;
    t0->m_CardInfo[6].m_bRedCard = 1;
    t0->m_bSentOff[6] = 1;
    t0->m_bInjured[2] = 1;
    t0->m_iSubstitutions = 3;
    t0->m_SquadPlayers[5].data[_PlayerDataBase::kShirtNumber] = 99;
    // Differs from the 5 in the team file, to tell which of the two the team ends up using.
    device->GetMatchInfo()->m_nFormation[0] = 4;
    t0->LoadTeamAndPlayerStatisticInfo(12);
    EXPECT_EQ(0, t0->m_CardInfo[4].m_iYellowCards);
    EXPECT_EQ(0, t0->m_CardInfo[6].m_bRedCard);
    EXPECT_EQ(0, t0->m_bSentOff[6]);
    EXPECT_EQ(0, t0->m_bInjured[2]);
    EXPECT_EQ(0, t0->m_iSubstitutions);
    EXPECT_EQ(12, t0->m_iTeamID);
    EXPECT_EQ(5, t0->m_TeamInfo.Formation());
    EXPECT_EQ(4, t0->m_iFormation);  // the formation of the match set-up
    EXPECT_EQ(66, t0->m_TeamInfo.Rank());
    // Roster place 1 holds player 9, so his name and abilities must arrive in squad record 1.
    EXPECT_STREQ("Okoro", t0->m_SquadPlayers[1].Name());
    EXPECT_EQ(77, t0->m_PlayerAbility[1][0]);
    // A networked squad leaves the records of slots its roster does not fill.
    EXPECT_EQ(99, t0->m_SquadPlayers[5].data[_PlayerDataBase::kShirtNumber]);
    // The players point at their squad records.
    EXPECT_EQ(&t0->m_SquadPlayers[t0->m_LineUp[1].squadRecord], t0->GetPlayer(1)->m_pDataBase);
}

// Team ids 0 to 405 are read from the files; any other id leaves the
// caller's record untouched.
TEST_F(Loading, TeamsOutsideTheFilesLeaveTheRecordUntouched)
{
    // Team 405 has the last byte of the rank file. A rank of its own shows that the final entry is
    // really read and not merely allowed.
    files.rank[405 + 4] = 41;
    files.Install();
    struct Case {
        int team;
        bool read;
    } cases[] = {{12, true}, {0, true}, {405, true}, {406, false}, {407, false}, {408, false}, {100000, false},
                 {-1, false}};
    for (const Case& c : cases) {
        _TeamDataBase info;
        // The fill pattern reveals any write. A record that was cleared for a rejected team would
        // fail as well.
        std::memset(&info, 0x5A, sizeof info);
        CTeam::LoadTeamInfo(c.team, &info);
        if (c.read) {
            EXPECT_EQ(c.team + 1, DataBaseLayout::GetU16(info.data)) << c.team;
            EXPECT_EQ(c.team == 12 ? 66 : (c.team == 405 ? 41 : 0), info.Rank()) << c.team;
        } else {
            for (uint8_t b : info.data)
                ASSERT_EQ(0x5A, b) << c.team;
        }
    }
}

TEST_F(Loading, CorruptedFilesLoadWithinBounds)
{
    // Name length 255, a header count that overflows, team 407 and a roster
    // count of 200.
    files.player[30 * 9 + 27] = 255;
    std::memcpy(&files.name[10], "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26 > 54 ? 54 : 26);
    PutBE16(files.team, files.Roster(12), 200);
    files.Install();
    _PlayerDataBase p;
    std::memset(&p, 0x55, sizeof p);
    CTeam::LoadPlayerDataBase(9, &p, 12);
    EXPECT_EQ(15u, std::strlen(p.Name()));
    EXPECT_EQ(0, p.data[_PlayerDataBase::kName + 15]);
    _TeamDataBase info;
    CTeam::LoadTeamInfo(12, &info);
    // The count of 200 is cut to the 30 places that a roster has.
    EXPECT_EQ(30, info.PlayerCount());

    // A team outside the table leaves the record as it was.
    std::memset(&info, 0x77, sizeof info);
    CTeam::LoadTeamInfo(407, &info);
    for (uint8_t b : info.data)
        EXPECT_EQ(0x77, b);
    // An unknown team gives the same value as an empty roster place, so a caller needs only one
    // test for both.
    EXPECT_EQ(0xFFFF, CTeam::GetTeamMemberIndex(407, 0));

    // n = 0x7FFFFFFF puts every header past the file: the reads give zeros.
    PutBE32(files.team, 4, 0x7FFFFFFF);
    files.Install();
    CTeam::LoadTeamInfo(12, &info);
    EXPECT_EQ(0, info.Formation());
    // The rank survives because it comes from a file of its own, whose layout does not depend on
    // the broken header count.
    EXPECT_EQ(66, info.Rank());
    EXPECT_EQ(0, CTeam::GetTeamMemberIndex(12, 1));
    // An id outside the table must not be kept as the team's own, since later lookups would use it
    // as an index.
    t0->LoadTeamAndPlayerStatisticInfo(407);
    EXPECT_GE(t0->m_iTeamID, 0);
    EXPECT_LE(t0->m_iTeamID, 405);
    t0->LoadTeamAndPlayerStatisticInfo(12);
    EXPECT_LE(t0->GetSquadSize(), 30);

    // A negative name offset and a huge player index read nothing.
    const int32_t negative = -5;
    std::memcpy(&files.player[30 * 9], &negative, 4);
    files.Install();
    CTeam::LoadPlayerDataBase(9, &p, 12);
    EXPECT_STREQ("", p.Name());
    CTeam::LoadPlayerDataBase(0x7FFFFFFF, &p, 12);
    // The record still held 77 from the load just before, so a zero proves that a failed read
    // clears it.
    EXPECT_EQ(0, p.data[_PlayerDataBase::kAbilities]);
}

}  // namespace
