// The lobby states on a host and a client linked in memory: message sizes,
// the rules of side, team, stadium, kit and loading choice, the packed
// settings word, and messages with bad sizes or indices.
#include <gtest/gtest.h>

#include "tests/src/Wireless/WirelessTestSupport.h"

namespace {

// Two managers pass messages through memory, so a test can step the lobby frame by frame and look
// at states, records and sent bytes on both phones. Pair starts a host and a client in side
// choice, Frame carries the messages, and ChooseSides brings both to team choice. From there a
// test confirms choices through the current state objects or jumps ahead with EnterMPState on the
// host, then runs more frames until the client has followed. The manager class answers the game's
// questions about equal teams and the set-piece taker from plain fields, which a test sets or
// reads.
class LobbyManager : public TestManager {
public:
    bool IsSameTeamOnBothSides() override { return sameTeam; }
    bool GetSetPieceTaker(int* side, int* index) override
    {
        *side = takerSide;
        *index = takerIndex;
        return true;
    }
    void ChangeSetPieceTaker(int side, int index) override
    {
        takerSide = side;
        takerIndex = index;
        // Counts calls rather than storing a flag, so a change applied again on a later frame
        // would show.
        ++takerChanges;
    }
    bool sameTeam = false;
    int takerSide = 0, takerIndex = 4, takerChanges = 0;
};

// A host and a client whose messages go straight to each other.
struct Pair {
    LobbyManager host, client;
    Pair()
    {
        host.wire = client.wire = false;
        host.SetSettings(LoopbackSettings(1));
        client.SetSettings(LoopbackSettings(1));
        host.SetPlayerInfo("Device1", 0);
        host.SetPlayerInfo("Device2", 1);
        client.SetLocalPlayerName("Device2");
        host.StartBluetoothHost();
        client.StartBluetoothConnect();
        // The mode is a static shared by both managers and by other tests in the program, so each
        // Pair sets it anew.
        CGameNetwork::m_iNetworkMode = 1;
    }
    // One frame on both phones: each first handles what the other sent in
    // its last frame, then updates (and sends).
    void Frame()
    {
        // Only messages sent while handling or updating inside a frame travel: what a test call
        // adds to sent between two frames is dropped here, and for the client at its own clear
        // below.
        host.sent.clear();
        for (auto& m : toHost)
            host.HandleReceivedData(1, m.data(), (int)m.size());
        host.UpdateMPManager();
        // The client handles this list in the same frame, while its own answers wait in toHost for
        // the host's next frame. A host message therefore needs one Frame and a client message
        // two.
        toClient = host.sent;
        client.sent.clear();
        for (auto& m : toClient)
            client.HandleReceivedData(0, m.data(), (int)m.size());
        client.UpdateMPManager();
        toHost = client.sent;
    }
    std::vector<std::vector<uint8_t>> toHost, toClient;
    // Gives null when the host is in a state of another type, so check the state number first or
    // test the pointer.
    template <typename S>
    S* HostState() { return dynamic_cast<S*>(host.m_pCurState); }
    template <typename S>
    S* ClientState() { return dynamic_cast<S*>(client.m_pCurState); }
    // Both players choose sides and confirm; the host leaves side choice.
    void ChooseSides(int hostSide, int clientSide)
    {
        HostState<CMPM3State_SelectSide>()->SetTeamID(hostSide);
        ClientState<CMPM3State_SelectSide>()->SetTeamID(clientSide);
        HostState<CMPM3State_SelectSide>()->SetConfirmed(1);
        ClientState<CMPM3State_SelectSide>()->SetConfirmed(1);
        // The host can leave only with a confirmation made after the client's has arrived, so it
        // confirms again after each frame. Starting from a new Pair, the first frame sends the
        // client's choice and the second delivers it. The limit of three ends the loop when the
        // choice cannot succeed.
        for (int i = 0; i < 3 && host.m_nCurState == 2; ++i) {
            Frame();
            // The host may have left side choice by now, which makes the cast give null.
            if (auto* s = HostState<CMPM3State_SelectSide>())
                s->SetConfirmed(1);
        }
        // Gives the client a frame in which to follow the host's state change.
        Frame();
    }
};

}  // namespace

// Walks the lobby through states 2, 3, 4, 6, 7 and 8. Since sent holds one frame only, a further
// frame runs after each state change before the new state's message is measured.
TEST(LobbyStates, MessagesHaveTheirSizesOnHostAndClient)
{
    Pair p;
    p.Frame();
    ASSERT_EQ(p.host.SentOfType(9).size(), 1u);
    EXPECT_EQ(p.host.SentOfType(9)[0].size(), 532u);
    EXPECT_EQ(p.client.SentOfType(9)[0].size(), 12u);
    EXPECT_EQ(p.host.SentOfType(1).at(0).size(), 10u) << "the state change";

    p.ChooseSides(0, 1);
    ASSERT_EQ(p.host.m_nCurState, 3);
    ASSERT_EQ(p.client.m_nCurState, 3);
    p.Frame();
    EXPECT_EQ(p.host.SentOfType(10).at(0).size(), 530u);
    EXPECT_EQ(p.client.SentOfType(10).at(0).size(), 268u) << "the client leads side 1";
    const auto lead = p.client.SentOfType(10).at(0);
    // The name starts at byte 9 of the message and is read as zero-terminated text.
    EXPECT_STREQ((const char*)lead.data() + 9, "Device2");

    p.HostState<CMPM3State_SelectTeam>()->SetConfirmed(1);
    p.ClientState<CMPM3State_SelectTeam>()->SetConfirmed(1);
    // The first frame sends the client's confirmation, the second brings it to the host, which
    // then moves on.
    p.Frame();
    p.Frame();
    ASSERT_EQ(p.host.m_nCurState, 4);
    p.Frame();
    ASSERT_EQ(p.client.m_nCurState, 4);
    p.Frame();
    EXPECT_EQ(p.host.SentOfType(11).at(0).size(), 58u);
    EXPECT_EQ(p.client.SentOfType(11).at(0).size(), 58u);

    // The host's confirmation alone ends stadium choice, and the next state is 6, not 5.
    p.HostState<CMPM3State_SelectStadium>()->SetConfirmed();
    p.Frame();
    p.Frame();
    ASSERT_EQ(p.client.m_nCurState, 6);
    p.Frame();
    EXPECT_EQ(p.host.SentOfType(13).at(0).size(), 8u);
    EXPECT_EQ(p.client.SentOfType(13).at(0).size(), 6u);

    p.HostState<CMPM3State_SelectStrip>()->SetConfirmed();
    p.ClientState<CMPM3State_SelectStrip>()->SetConfirmed();
    p.Frame();
    p.Frame();
    ASSERT_EQ(p.host.m_nCurState, 7);
    p.Frame();
    ASSERT_EQ(p.client.m_nCurState, 7);
    p.Frame();
    EXPECT_EQ(p.host.SentOfType(14).at(0).size(), 272u);
    EXPECT_EQ(p.client.SentOfType(14).at(0).size(), 138u);

    // Both line-ups ready: the host enters loading, the client follows.
    p.HostState<CMPM3State_SubMain>()->SideRecord(0).SetWord(0, 1);
    // The client can mark only its own record; the mark has to travel before the host sees both
    // sides ready.
    p.ClientState<CMPM3State_SubMain>()->OwnRecord().SetWord(0, 1);
    p.Frame();
    p.Frame();
    ASSERT_EQ(p.host.m_nCurState, 8);
    p.Frame();
    ASSERT_EQ(p.client.m_nCurState, 8);
    p.Frame();
    EXPECT_EQ(p.host.SentOfType(15).at(0).size(), 4u);
    EXPECT_EQ(p.client.SentOfType(15).at(0).size(), 4u);
}

TEST(LobbyStates, SideChoiceNeedsASideAndBothConfirmationsToLeave)
{
    Pair p;
    auto* hs = p.HostState<CMPM3State_SelectSide>();
    hs->SetConfirmed(1);
    EXPECT_EQ(hs->m_nMyConfirmed, 0) << "no side, no confirmation";
    hs->SetTeamID(0);
    hs->SetConfirmed(1);
    hs->SetTeamID(1);
    EXPECT_EQ(p.host.GetPlayerRecord(0)->team, 0) << "a confirmed side stays";
    for (int i = 0; i < 5; ++i) {
        p.Frame();
        // Fetched afresh and confirmed every frame, to show that repeating the host's confirmation
        // never replaces the client's.
        p.HostState<CMPM3State_SelectSide>()->SetConfirmed(1);
    }
    EXPECT_EQ(p.host.m_nCurState, 2) << "the client has not confirmed";
    p.ClientState<CMPM3State_SelectSide>()->SetTeamID(1);
    p.ClientState<CMPM3State_SelectSide>()->SetConfirmed(1);
    p.Frame();
    p.Frame();
    EXPECT_EQ(p.host.GetPlayerRecord(1)->team, 1) << "the client's side reaches record 1";
    // The host leaves inside this call, with no frame in between, because the client's
    // confirmation is already there.
    p.HostState<CMPM3State_SelectSide>()->SetConfirmed(1);
    EXPECT_EQ(p.host.m_nCurState, 3);
    EXPECT_TRUE(p.host.IsLobbyClosed());
}

TEST(LobbyStates, BothUsersOnOneSideLetTheHostChooseBothTeamsAndKitsAlone)
{
    Pair p;
    p.ChooseSides(0, 0);
    ASSERT_EQ(p.client.m_nCurState, 3);
    auto* ht = p.HostState<CMPM3State_SelectTeam>();
    // One SetTeamIDInDB serves both sides in turn: 101 goes to side 0, the confirmation fixes it,
    // and 202 then goes to side 1. The second confirmation further down ends the choice.
    ht->SetTeamIDInDB(101);
    ht->SetConfirmed(1);
    ht->SetTeamIDInDB(202);
    p.Frame();
    EXPECT_EQ(p.client.SentOfType(10).size(), 0u);
    EXPECT_EQ(p.client.sent.at(0).size(), 4u) << "a client that leads no side sends four zero bytes";
    EXPECT_EQ(std::vector<uint8_t>(4, 0), p.client.sent.at(0));
    ht->SetConfirmed(1);
    p.Frame();
    EXPECT_EQ(p.host.m_nCurState, 4);
    auto* ct = p.ClientState<CMPM3State_SelectTeam>();
    // The host is already in state 4 while the client is still in team choice, so both team
    // numbers can be read from its state object.
    ASSERT_NE(ct, nullptr);
    EXPECT_EQ(ct->m_SideTeam[0], 101);
    EXPECT_EQ(ct->m_SideTeam[1], 202);

    // Kits: the host cycles both sides' kits as a two-digit counter.
    Pair k;
    k.ChooseSides(0, 0);
    // Jumps over team and stadium choice; no frame follows, since only the host's object is
    // examined.
    k.host.EnterMPState(MPM3_STATE_SELECT_STRIP, 0, 0, 0);
    auto* hs = k.HostState<CMPM3State_SelectStrip>();
    std::vector<std::pair<int, int>> seen{{hs->m_SideStrip[0], hs->m_SideStrip[1]}};
    for (int i = 0; i < 4; ++i) {
        hs->SwitchStripType(0);
        seen.emplace_back(hs->m_SideStrip[0], hs->m_SideStrip[1]);
    }
    // Side 0 is the low digit: from {1, 0} it wraps to 0 and carries into side 1, giving {0, 1},
    // and {1, 1} wraps to {0, 0}.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}}));
    // The argument is a direction and not a side: 1 steps the counter back, from {0, 0} round to
    // {1, 1}.
    hs->SwitchStripType(1);
    EXPECT_EQ(std::make_pair((int)hs->m_SideStrip[0], (int)hs->m_SideStrip[1]), std::make_pair(1, 1));
    hs->SetConfirmed();
    EXPECT_EQ(k.host.m_nCurState, 7) << "the host alone confirms both sides";
}

TEST(LobbyStates, TheSameTeamOnBothSidesStartsWithTheFirstAndSecondKit)
{
    for (bool same : {false, true}) {
        Pair p;
        // Set on both phones before kit choice is entered, because the starting kits are checked
        // on both.
        p.host.sameTeam = p.client.sameTeam = same;
        p.ChooseSides(0, 1);
        p.host.EnterMPState(MPM3_STATE_SELECT_STRIP, 0, 0, 0);
        p.Frame();
        p.Frame();
        auto* hs = p.HostState<CMPM3State_SelectStrip>();
        auto* cs = p.ClientState<CMPM3State_SelectStrip>();
        ASSERT_NE(cs, nullptr);
        EXPECT_EQ(hs->m_SideStrip[0], 0);
        EXPECT_EQ(hs->m_SideStrip[1], same ? 1 : 0);
        EXPECT_EQ(cs->m_nMyStrip, same ? 1 : 0) << "the client plays side 1";
    }
}

TEST(LobbyStates, LoadingEndsOnlyWhenBothConfirmationBytesAreSet)
{
    Pair p;
    p.ChooseSides(0, 1);
    p.host.EnterMPState(MPM3_STATE_LOADING, 0, 3, 0);
    p.Frame();
    p.Frame();
    ASSERT_EQ(p.client.m_nCurState, 8);
    // Only the client confirms at first, so four frames must leave both phones in loading.
    p.ClientState<CMPM3State_Loading>()->SetConfirmed();
    for (int i = 0; i < 4; ++i)
        p.Frame();
    EXPECT_EQ(p.host.m_nCurState, 8);
    EXPECT_EQ(p.client.m_nCurState, 8) << "the client keeps sending 1 until the host's value shows both";
    EXPECT_EQ(p.client.SentOfType(15).at(0)[2], 1);
    p.HostState<CMPM3State_Loading>()->SetConfirmed();
    p.Frame();
    EXPECT_EQ(p.host.m_nCurState, 9);
    // The client ends loading one frame after the host.
    p.Frame();
    EXPECT_EQ(p.client.m_nCurState, 9);
}

// Day or night is bit 0, weather starts at bit 1, extra time at bit 3, the shoot-out is bit 5 and
// the ball type starts at bit 6. Snow gives 2 x 2 = 4, and the full case gives 1 + 2 + 24 + 32 +
// 832 = 891.
TEST(LobbyStates, PackedSettingsWord)
{
    struct Case {
        MPMatchSettings s;
        int word;
    };
    MPMatchSettings night;
    night.dayNight = 1;
    MPMatchSettings snow;
    snow.weather = 2;
    MPMatchSettings all;
    all.dayNight = 1;
    all.weather = 1;
    all.extraTime = 3;
    all.shootOut = 1;
    all.ballType = 13;
    for (const Case& c : {Case{night, 1}, Case{snow, 4}, Case{all, 1 | 2 | 24 | 32 | (13 << 6)}}) {
        EXPECT_EQ(PackMatchSettings(c.s), c.word);
        // Only the low 16 bits are read.
        const MPMatchSettings back = UnpackMatchSettings(c.word | 0x7FFF0000 | (1 << 11));
        // Bit 11 was set as well. It lies within the low 16 bits but above the ball type, so 13
        // must still come back as 13.
        EXPECT_EQ(back.dayNight, c.s.dayNight);
        EXPECT_EQ(back.weather, c.s.weather);
        EXPECT_EQ(back.extraTime, c.s.extraTime);
        EXPECT_EQ(back.shootOut, c.s.shootOut);
        EXPECT_EQ(back.ballType, c.s.ballType);
    }
}

TEST(LobbyStates, ShortMessagesAndOutOfRangeIndicesAreIgnored)
{
    Pair p;
    p.ChooseSides(0, 1);
    p.host.EnterMPState(MPM3_STATE_SELECT_STRIP, 0, 0, 0);
    p.Frame();
    p.Frame();
    auto* hs = p.HostState<CMPM3State_SelectStrip>();
    struct Case {
        const char* name;
        std::vector<uint8_t> msg;
    };
    // Bytes are low first: type 13, the kit, then a confirmation of 1. The first two have the
    // right size and fail on the kit alone; the third names a valid kit but is one byte short.
    const Case cases[] = {
        {"kit 2", {13, 0, 2, 0, 1, 0}},
        {"kit -1", {13, 0, 0xFF, 0xFF, 1, 0}},
        {"five bytes", {13, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        // A copy, because the cases are const and the handler is given a writable buffer.
        std::vector<uint8_t> m = c.msg;
        p.host.HandleReceivedData(1, m.data(), (int)m.size());
        // The sender has AID 1 and leads side 1, so an accepted message would show in that side's
        // entries.
        EXPECT_EQ(hs->m_SideStrip[1], 0) << c.name;
        EXPECT_EQ(hs->m_SideConfirmed[1], 0) << c.name;
    }
    // A side byte of 5 in a side-choice message leaves the record alone.
    Pair q;
    std::vector<uint8_t> side{9, 0, 5, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    q.host.HandleReceivedData(1, side.data(), (int)side.size());
    // Minus 1 means no side chosen yet. The message has the full 12 bytes, so its side value is
    // the sole ground for refusal.
    EXPECT_EQ(q.host.GetPlayerRecord(1)->team, -1);
    // A state change naming no state is ignored.
    std::vector<uint8_t> bad{1, 0, 200, 0, 0, 0, 0, 0, 0, 0};
    // Ten bytes is the proper length of a state change, which leaves the number 200 as the reason
    // to ignore it.
    q.client.HandleReceivedData(0, bad.data(), (int)bad.size());
    EXPECT_EQ(q.client.GetRepeatCount(), 0);
}

TEST(LobbyStates, ASetPieceTakerOfTheOtherSideWithTheSameIndexIsAChange)
{
    struct Case {
        int code;        // 1 + 11 x side + index
        int changes;
    };
    // The current taker is side 0, index 4 (code 5).
    for (const Case& c : {Case{5, 0}, Case{16, 1}, Case{6, 1}, Case{0, 0}, Case{23, 0}, Case{255, 0}}) {
        Pair p;
        p.ChooseSides(0, 1);
        p.host.EnterMPState(MPM3_STATE_SUB_MAIN, 0, 0, 0);
        p.Frame();
        p.Frame();
        ASSERT_NE(p.ClientState<CMPM3State_SubMain>(), nullptr);
        auto* cs = p.ClientState<CMPM3State_SubMain>();
        // The code travels in the high byte of the word.
        cs->SetOwnTakerWord(c.code << 8);
        for (int i = 0; i < 3; ++i)
            p.Frame();
        // Three frames give at most one change, because the host's taker then already equals the
        // one asked for.
        EXPECT_EQ(p.host.takerChanges, c.changes) << c.code;
    }
}
