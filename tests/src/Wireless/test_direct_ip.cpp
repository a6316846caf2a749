// Direct-IP play against a relay of our own on loopback: both phones join
// as clients, send framed datagrams, take their AIDs (1 and 2) from the
// relay's team-choice message and follow its state changes.
#include <gtest/gtest.h>

#include "tests/src/Wireless/WirelessTestSupport.h"
#include "tests/src/Wireless/relay/DirectRelay.h"

TEST(DirectIP, TwoPhonesJoinTheRelayTakeTheirNumbersAndFollowItsStates)
{
    DirectRelay relay;
    TestManager a, b;
    for (TestManager* m : {&a, &b}) {
        m->SetSettings(LoopbackSettings(8));
        m->SetupAIManager(nullptr);
    }
    EXPECT_EQ(a.StartClient(nullptr, relay.Port()), 0) << "no address";
    ASSERT_EQ(a.StartClient("127.0.0.1", relay.Port()), 1);
    ASSERT_EQ(b.StartClient("127.0.0.1", relay.Port()), 1);
    EXPECT_EQ(CGameNetwork::m_iNetworkMode, 3);
    EXPECT_EQ(a.m_nCurState, 3) << "a direct-IP phone starts in team choice";
    for (int i = 0; i < 3; ++i) {
        a.UpdateMPManager();
        b.UpdateMPManager();
        relay.Poll();
    }
    ASSERT_EQ(relay.Phones(), 2);
    EXPECT_TRUE(relay.formatErrors.empty()) << relay.formatErrors.front();
    // Phone k of the relay is told index k: its AID becomes k + 1.
    relay.SendTeamChoice(0);
    relay.SendTeamChoice(1);
    for (int i = 0; i < 3; ++i) {
        a.UpdateMPManager();
        b.UpdateMPManager();
    }
    EXPECT_EQ(a.GetAID(), 1);
    EXPECT_EQ(b.GetAID(), 2);
    EXPECT_EQ(a.GetOwnAID(), 1);
    EXPECT_EQ(b.GetOwnAID(), 2);
    EXPECT_STREQ(b.GetPlayerRecord(1)->name, "Phone2");
    EXPECT_EQ(b.GetAIDForAI(), 1) << "records are indexed by AID minus 1";

    // An index that would make any other AID is refused.
    relay.SendTeamChoice(0, 7);
    for (int i = 0; i < 2; ++i)
        a.UpdateMPManager();
    EXPECT_EQ(a.GetAID(), 1);

    relay.SendStateChange(0, 4);
    relay.SendStateChange(1, 4);
    for (int i = 0; i < 3; ++i) {
        a.UpdateMPManager();
        b.UpdateMPManager();
        relay.Poll();
    }
    EXPECT_EQ(a.m_nCurState, 4);
    EXPECT_EQ(b.m_nCurState, 4);
    EXPECT_TRUE(relay.formatErrors.empty());
    ASSERT_EQ(relay.lastType.size(), 2u);
    EXPECT_EQ(relay.lastType[0], 11) << "the stadium block goes to the relay";
    CGameNetwork::m_iNetworkMode = 1;
}
