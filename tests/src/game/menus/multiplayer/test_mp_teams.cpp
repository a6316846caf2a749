// The two-phone lobby screens driven through the menu factory: the player
// list (46) with its side arrows, version check and the host's move to the
// team choice, and the team choice (48) in its roles (a leader facing a
// human, the host choosing both teams, a watching client). The other phone
// is played by messages delivered to this phone's manager.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "src/Wireless/MPM3State.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/EngineObjects.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/ShellGlobals.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/multiplayer/MPPlayerListMenu.h"
#include "src/game/menus/multiplayer/MPTeamSelectionMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"
#include "tests/engine/render/NullCanvas.h"
#include "engine/render/ASprite.h"

namespace {

// This phone's manager, kept off the wire; the other phone's messages are
// delivered to it in package order.
class LobbyManager : public CMultiPlayerManager3 {
public:
    using CGameNetwork::m_nPlayerCount;
    using CGameNetwork::m_uPrvReceiveIndex;
    // Outgoing messages end here: the bytes are copied into sent and 0 goes back to the caller, so
    // the other phone's part has to come from Deliver.
    int SendData(const char* data, int size, int) override
    {
        sent.emplace_back(data, data + size);
        return 0;
    }
    // Hands one message to this phone as if the other had sent it. The package number is raised
    // and stored before the handler runs, so two deliveries in a row carry rising numbers even
    // with no frame between them. The sender is AID 1 when this phone is the host and AID 0 when
    // it is the client.
    void Deliver(const std::vector<uint8_t>& msg)
    {
        m_uPrvReceiveIndex.store(++index);
        OnDataReceived(IsHost() ? 1 : 0, const_cast<uint8_t*>(msg.data()), (int)msg.size());
    }
    bool IsHost() const { return m_bIsParent != 0; }
    std::vector<std::vector<uint8_t>> sent;
    // Number of the last package delivered. EnterTeamChoice raises it too, without a message, so
    // later deliveries carry on from there.
    uint32_t index = 0;
};

// Zero-filled, so that bytes a builder leaves out have a known value.
std::vector<uint8_t> Bytes(int size)
{
    return std::vector<uint8_t>((size_t)size, 0);
}

// The client's side-choice message: side, confirmed flag, version word.
std::vector<uint8_t> ClientSideMsg(int side, int confirmed, uint32_t version)
{
    std::vector<uint8_t> m = Bytes(kMsgSelectSideClient);
    PutU16(m.data(), 0, 9);
    // The side travels as a signed byte, so "no side yet", -1, goes out as 0xFF.
    m[2] = (uint8_t)(int8_t)side;
    m[4] = (uint8_t)confirmed;
    PutU32(m.data(), 8, version);
    return m;
}

// The host's side-choice message with both player records.
std::vector<uint8_t> HostSideMsg(const _MPM3PlayerInfo rec[2], int conf0, int conf1, uint32_t v0, uint32_t v1)
{
    std::vector<uint8_t> m = Bytes(kMsgSelectSideHost);
    PutU16(m.data(), 0, 9);
    // The two records are copied as they lie in memory, starting right after the message number. A
    // change to the layout of _MPM3PlayerInfo therefore changes this message, and the fixed
    // offsets below have to stay behind the records.
    std::memcpy(m.data() + 2, rec, 2 * sizeof(_MPM3PlayerInfo));
    // Both flags share one 16-bit word, the host's in the low byte and the client's in the high
    // byte: 1 and 0 give 0x0001, 0 and 1 give 0x0100.
    PutU16(m.data(), 520, conf0 | (conf1 << 8));
    PutU32(m.data(), 524, v0);
    PutU32(m.data(), 528, v1);
    return m;
}

// The host's team-choice message: both sides' teams and confirmed flags.
std::vector<uint8_t> HostTeamMsg(int team0, int team1, int conf0, int conf1)
{
    // Sides are told apart by position here: the team and flag of side 0 come first, then those of
    // side 1, whichever phone plays on them. The flags are single bytes at 10 and 11.
    std::vector<uint8_t> m = Bytes(kMsgSelectTeamHost);
    PutU16(m.data(), 0, 10);
    PutU16(m.data(), 2, team0);
    PutU16(m.data(), 4, team1);
    PutU16(m.data(), 6, 40);
    PutU16(m.data(), 8, 40);
    m[10] = (uint8_t)conf0;
    m[11] = (uint8_t)conf1;
    return m;
}

// A leading client's team-choice message.
std::vector<uint8_t> ClientTeamMsg(int team, int confirmed)
{
    // Shorter in content than the host's message, although it has the same number: a client names
    // one team, its own, and its confirmed flag is a 16-bit word at offset 4, where the host's
    // message has the team of side 1.
    std::vector<uint8_t> m = Bytes(kMsgSelectTeamClient);
    PutU16(m.data(), 0, 10);
    PutU16(m.data(), 2, team);
    PutU16(m.data(), 4, confirmed);
    PutU16(m.data(), 6, 40);
    return m;
}

// Boots a whole game to its menus for each test and lets the test add a session of its own through
// MakeSession. A test that needs several sessions has to clear the old one itself, in the order
// TearDown uses, because MakeSession simply overwrites m_mp.
class MPLobby : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        m_save = testsupport::MakeTempDir("mplobby");
        ASSERT_FALSE(m_save.empty());
        // Set after InitPathRoots and before the game is created, so the game starts with the save
        // path already pointing into this test's directory.
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_save.c_str());
        m_game = new CGame();
        m_game->Initialize();
        BootToMenus();
        m_f = m_game->GetMenuFactory();
        ASSERT_NE(m_f, nullptr);
        CGameNetwork::m_iNetworkMode = 1;
        CTournament* t = CTournament::GetTournament();
        // The word both phones compare: the game version in the upper 16 bits and the tournament's
        // database version in the lower 16. Game version 3 with database 5 would give 0x00030005;
        // without a tournament the lower half is 0.
        m_ownVersion = (((uint32_t)GetGameVersion() & 0xFFFFu) << 16) | (t ? (uint32_t)t->GetDBVer() & 0xFFFFu : 0u);
    }
    void TearDown() override
    {
        // The order matters. The screen is left while its manager still exists, then the menus'
        // shared pointer is cleared, and after that the manager and the game can go. m_f is null
        // when SetUp stopped before fetching it.
        if (m_f)
            m_f->ChangeMenu(0);
        CMenu::m_pMPManager = nullptr;
        delete m_mp;
        m_mp = nullptr;
        delete m_game;
        CGameNetwork::m_iNetworkMode = 0;
        InitPathRoots();
    }
    // One step of the phone: the session first, then the game, then the painting. The menus thus
    // see in the same frame what the manager made of messages delivered before it. During boot
    // there is no session yet and the manager is skipped.
    void Frame()
    {
        if (m_mp)
            m_mp->UpdateMPManager();
        m_game->Update();
        m_game->Paint();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Touch(EngineObjects::TouchPhase phase, int x, int y)
    {
        // The tests speak in landscape coordinates, while the engine takes them turned by a
        // quarter: y is mirrored at 320 and becomes the first value, x the second. A tap at (427,
        // 240) is passed on as (80, 427).
        EngineObjects::Touch(phase, (short)(320 - y), (short)x, 1);
    }
    // Runs at most limit frames and none if the state is already reached. The check is repeated
    // after the loop, so a state reached in the last permitted frame still counts.
    bool RunUntilState(int state, int limit)
    {
        for (int i = 0; i < limit && m_game->GetCurrenGameState() != state; ++i)
            Frame();
        return m_game->GetCurrenGameState() == state;
    }
    // Goes from start to main menu as a player would: wait for the splash screen, let it stand for
    // 70 frames, tap the middle of the screen, then give the menu 40 frames to settle.
    void BootToMenus()
    {
        ASSERT_TRUE(RunUntilState(CGameState::GS_SPLASH, 40));
        Frames(70);
        Touch(EngineObjects::TOUCH_BEGAN, 427, 240);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, 427, 240);
        ASSERT_TRUE(RunUntilState(CGameState::GS_MENU, 5));
        Frames(40);
    }
    // A frame runs between press and release, so the game updates once with the finger down. The
    // frames after the release give the screen time to react; TapArrow gets by with 3 of them, so
    // that a test can look soon after the choice.
    void Tap(int x, int y, int after = 20)
    {
        Touch(EngineObjects::TOUCH_BEGAN, x, y);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, x, y);
        Frames(after);
    }
    // A side arrow of a player row: left or right.
    void TapArrow(int row, bool right) { Tap(right ? 854 - 100 : 110, 150 + 39 * row + 20, 3); }

    // This phone as host (AID 0) or client (AID 1) with both players in the
    // lobby, in the side-choice state.
    void MakeSession(bool host, const char* otherName = "Ilka")
    {
        // The test owns this manager. It is filled by hand because no connection is made: role,
        // version, player count and both records are written directly.
        m_mp = new LobbyManager();
        m_mp->SetupAIManager(m_game->GetAIManager());
        m_mp->m_bIsParent = host ? 1 : 0;
        // The host keeps the AID it was created with; a client is given 1, the row its own record
        // has below.
        if (!host)
            m_mp->SetDirectAID(1);
        m_mp->SetVersionWord(m_ownVersion);
        m_mp->m_nPlayerCount = 2;
        for (int r = 0; r < 2; ++r) {
            _MPM3PlayerInfo* rec = m_mp->GetPlayerRecord(r);
            rec->valid = 1;
            // This phone's player is "Oona" in both roles: record 0 for a host, record 1 for a
            // client. The other record takes otherName.
            std::snprintf(rec->name, sizeof rec->name, "%s", r == (host ? 0 : 1) ? "Oona" : otherName);
            // -1 means that no side has been chosen; 0 and 1 are the two sides.
            rec->team = -1;
            rec->playerNo = (uint8_t)r;
        }
        // Entered last, when role, version and records are in place for whatever the state reads
        // on entry.
        m_mp->EnterMPState(MPM3_STATE_CHOOSE_SIDE, 0, 0, 0);
    }
    // Reads the current state afresh with every call, because the session moves from one state
    // object to another. The cast gives null in a different state, so Side belongs to the side
    // choice and Team to the team choice.
    CMPM3State_SelectSide* Side() { return dynamic_cast<CMPM3State_SelectSide*>(m_mp->m_pCurState); }
    CMPM3State_SelectTeam* Team() { return dynamic_cast<CMPM3State_SelectTeam*>(m_mp->m_pCurState); }
    // Changes to a screen, lets it run for 12 frames and checks that it is still the current one.
    // A function with a return value can't use the ASSERT macros, so the wrong screen is reported
    // as a plain failure and a wrong type comes back as null, which callers that use the pointer
    // test for.
    template <class T>
    T* Open(int screen)
    {
        m_f->ChangeMenu(screen);
        Frames(12);
        EXPECT_EQ(screen, m_f->GetCurrentMenuId());
        return dynamic_cast<T*>(m_f->GetCurrentMenu());
    }
    // Team choice with both players on the given sides; the other phone has
    // been heard from.
    CMPTeamSelectionMenu* EnterTeamChoice(bool host, int hostSide, int clientSide)
    {
        MakeSession(host);
        // The sides overwrite the -1 that MakeSession wrote and have to be there before the team
        // choice is entered, since the roles depend on them: equal sides make the host choose
        // twice while the client watches, different sides give each phone one team.
        m_mp->GetPlayerRecord(0)->team = (int8_t)hostSide;
        m_mp->GetPlayerRecord(1)->team = (int8_t)clientSide;
        m_mp->EnterMPState(MPM3_STATE_TEAM_SELECT, 0, 0, 0);
        // Counts as a first package from the other phone. Without it the screen stays in the
        // waiting condition that BeforeTheOtherPhoneIsHeardTheChoiceWaits checks.
        m_mp->m_uPrvReceiveIndex.store(++m_mp->index);
        return Open<CMPTeamSelectionMenu>(48);
    }
    // The match set-up of this phone, held by the AI manager's device; the tests use it both to
    // prepare values and to see what the session wrote.
    _NewMatchInfo* Info() { return m_game->GetAIManager()->GetDevice()->GetMatchInfo(); }

    std::string m_save;
    CGame* m_game = nullptr;
    // Borrowed from the game, unlike m_game and m_mp, which TearDown deletes.
    CMenuFactory* m_f = nullptr;
    LobbyManager* m_mp = nullptr;
    uint32_t m_ownVersion = 0;
};

// ---------------------------------------------------------------- player list

TEST_F(MPLobby, HostPicksASideWithItsOwnArrowsConfirmsAndMovesOnWithTheClient)
{
    MakeSession(true);
    auto* list = Open<CMPPlayerListMenu>(46);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->IsWaiting());
    EXPECT_STREQ("Oona", list->GetRowName(0));
    EXPECT_STREQ("Ilka", list->GetRowName(1));
    EXPECT_FALSE(list->m_bShowNext) << "no side yet";

    // The other player's arrows do nothing here.
    TapArrow(1, false);
    EXPECT_EQ(-1, m_mp->GetPlayerRecord(0)->team);
    EXPECT_EQ(-1, m_mp->GetPlayerRecord(1)->team);

    // The right arrow of row 0 is tapped at (754, 170); row 1 lies 39 lower, at 209.
    TapArrow(0, true);
    EXPECT_EQ(1, m_mp->GetPlayerRecord(0)->team);
    // The list shows a side one higher than the record holds it: -1 becomes 0 for no side, 0
    // becomes 1, and 1 becomes 2.
    EXPECT_EQ(2, list->GetSideShown(0));
    EXPECT_EQ(1, list->GetFirstSide());
    EXPECT_TRUE(list->m_bShowNext);
    TapArrow(0, false);
    EXPECT_EQ(0, m_mp->GetPlayerRecord(0)->team);
    EXPECT_EQ(1, list->GetSideShown(0));
    EXPECT_EQ(1, list->GetFirstSide()) << "the first choice of the visit stays";

    list->GoNext();
    Frames(2);
    // The flag is set in the session's state, and the button for going on disappears with it, as a
    // confirmed host has nothing left to do but wait.
    EXPECT_EQ(1, Side()->m_Confirmed[0]);
    EXPECT_FALSE(list->m_bShowNext);
    // Confirmed: the own arrows no longer change the side.
    TapArrow(0, true);
    EXPECT_EQ(0, m_mp->GetPlayerRecord(0)->team);

    // The client chooses side 1 without confirming: still side choice.
    m_mp->Deliver(ClientSideMsg(1, 0, m_ownVersion));
    Frames(3);
    EXPECT_EQ(46, m_f->GetCurrentMenuId());
    EXPECT_EQ(2, list->GetSideShown(1));
    // Its confirmation moves both phones on within the host's frames.
    m_mp->Deliver(ClientSideMsg(1, 1, m_ownVersion));
    Frames(4);
    // With the host's flag from before and the client's flag from this message, both are
    // confirmed, so the host enters the team choice without further input and the menu follows.
    EXPECT_EQ(MPM3_STATE_TEAM_SELECT, m_mp->m_nCurState);
    EXPECT_EQ(48, m_f->GetCurrentMenuId());
}

TEST_F(MPLobby, TheHostAloneConfirmsItsSideAndWaitsForTheClient)
{
    MakeSession(true);
    // An empty lobby place takes two changes: the record is marked invalid and the player count
    // drops to 1.
    m_mp->GetPlayerRecord(1)->valid = 0;
    m_mp->m_nPlayerCount = 1;
    auto* list = Open<CMPPlayerListMenu>(46);
    ASSERT_NE(list, nullptr);
    TapArrow(0, false);
    list->GoNext();
    Frames(3);
    EXPECT_EQ(1, Side()->m_Confirmed[0]);
    EXPECT_STREQ("", list->GetRowName(1));
    // A second press with the side already confirmed must not carry a lone host into the team
    // choice.
    list->GoNext();
    Frames(3);
    EXPECT_EQ(MPM3_STATE_CHOOSE_SIDE, m_mp->m_nCurState) << "alone, nobody to play";
    EXPECT_EQ(46, m_f->GetCurrentMenuId());
}

TEST_F(MPLobby, AGoneClientEmptiesItsRowAndLosesItsConfirmation)
{
    MakeSession(true);
    auto* list = Open<CMPPlayerListMenu>(46);
    ASSERT_NE(list, nullptr);
    // The client confirms while the host has not, so the session stays in the side choice and row
    // 1 can be watched when the client goes.
    m_mp->Deliver(ClientSideMsg(1, 1, m_ownVersion));
    Frames(2);
    EXPECT_EQ(1, list->GetRowConfirmed(1));
    // The departure is played by the record turning invalid. The following frames have to clear
    // the name, the flag and the side, or the next player to join would inherit a choice it did
    // not make.
    m_mp->GetPlayerRecord(1)->valid = 0;
    Frames(2);
    EXPECT_STREQ("", list->GetRowName(1));
    EXPECT_EQ(0, list->GetSideShown(1));
    EXPECT_EQ(0, Side()->m_Confirmed[1]);
    EXPECT_EQ(-1, m_mp->GetPlayerRecord(1)->team);
}

TEST_F(MPLobby, TheOtherPhonesVersionsDecideTheErrorScreen)
{
    // The deltas are added to this phone's own version halves to make the other phone's word. A
    // flow of -99 means that no error screen was chosen.
    struct Case {
        const char* what;
        int gameDelta, dbDelta;
        bool unknown;
        int screen, flow;
    };
    const Case cases[] = {
        {"same versions", 0, 0, false, 46, -99},
        {"not yet known", 0, 0, true, 46, -99},
        {"other database", 0, 1, false, 47, CMPPlayerListMenu::kFlowDBVersion},
        {"other game", 1, 0, false, 47, CMPPlayerListMenu::kFlowGameVersion},
        {"both differ: the game first", 1, 1, false, 47, CMPPlayerListMenu::kFlowGameVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeSession(true);
        // A value that none of the error flows uses, so that an untouched flow can be told from
        // one that was set.
        m_f->m_nFlow = -99;
        Open<CMPPlayerListMenu>(46);
        // The halves are changed separately and masked to 16 bits, so no carry runs from the
        // database into the game version. From 0x00030005, a database delta of 1 gives 0x00030006
        // and a game delta of 1 gives 0x00040005. 0xFFFFFFFF stands for a version not yet known,
        // which must not count as a difference.
        const uint32_t word = c.unknown ? 0xFFFFFFFFu
                                        : (((m_ownVersion >> 16) + c.gameDelta) & 0xFFFFu) << 16 |
                                              ((m_ownVersion + c.dbDelta) & 0xFFFFu);
        m_mp->Deliver(ClientSideMsg(-1, 0, word));
        Frames(3);
        EXPECT_EQ(c.screen, m_f->GetCurrentMenuId());
        EXPECT_EQ(c.flow, m_f->m_nFlow);
        // The same order as in TearDown, needed here because the next case makes a new session
        // over m_mp.
        m_f->ChangeMenu(0);
        CMenu::m_pMPManager = nullptr;
        delete m_mp;
        m_mp = nullptr;
    }
}

TEST_F(MPLobby, TheClientWaitsForTheSideChoiceThenFollowsTheHostsRecords)
{
    MakeSession(false, "Host");
    // Takes the session back out of the side choice MakeSession entered, so the list opens on a
    // client that has not yet been told to choose.
    m_mp->EnterMPState(MPM3_STATE_NONE, 0, 0, 0);
    auto* list = Open<CMPPlayerListMenu>(46);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsWaiting());
    EXPECT_FALSE(list->m_bShowNext);

    m_mp->EnterMPState(MPM3_STATE_CHOOSE_SIDE, 0, 0, 0);
    _MPM3PlayerInfo rec[2] = {};
    rec[0].valid = 1;
    rec[0].team = 0;
    // A long name without its end: it is cut at the record and scrolls.
    std::memset(rec[0].name, 'W', sizeof rec[0].name);
    rec[1].valid = 1;
    rec[1].team = -1;
    std::snprintf(rec[1].name, sizeof rec[1].name, "Oona");
    // The flag word says that the host has confirmed and the client has not. The client's version
    // is sent as unknown, as from a host that has not heard it yet, and must not lead to the error
    // screen.
    m_mp->Deliver(HostSideMsg(rec, 1, 0, m_ownVersion, 0xFFFFFFFFu));
    Frames(3);
    EXPECT_FALSE(list->IsWaiting());
    // The name field was filled to its last byte with no terminator. The row must still hold a
    // proper string, here of 255 characters, rather than run on into the fields behind the name.
    EXPECT_EQ(255u, std::strlen(list->GetRowName(0)));
    EXPECT_EQ(1, list->GetSideShown(0));
    EXPECT_EQ(1, list->GetRowConfirmed(0));
    // The position is compared with an earlier one instead of a fixed number, so the test does not
    // depend on the scrolling speed. The short name in row 1 has to stay at 0.
    const int before = list->GetMarquee(0);
    Frames(5);
    EXPECT_GT(list->GetMarquee(0), before) << "a name wider than its box scrolls";
    EXPECT_EQ(0, list->GetMarquee(1));

    TapArrow(1, true);
    // A client's choice is checked in its state, as its own wish, and not in the player records,
    // which come from the host's message.
    EXPECT_EQ(1, Side()->m_nMyTeam);
    list->GoNext();
    EXPECT_EQ(1, Side()->m_nMyConfirmed);
    EXPECT_FALSE(list->m_bShowNext);

    // The host moves the session on: the client's screen follows.
    m_mp->EnterMPState(MPM3_STATE_TEAM_SELECT, 0, 0, 0);
    Frames(2);
    EXPECT_EQ(48, m_f->GetCurrentMenuId());
}

TEST_F(MPLobby, BackLeavesTheSessionForTheScreenOfItsNetworkMode)
{
    // newSession tells whether a fresh manager exists after going back; flow is the value the menu
    // factory must hold then.
    struct Case {
        int mode;
        bool host;
        int screen, flow;
        bool newSession;
    };
    const Case cases[] = {
        {2, true, 51, 73, false},   // Bluetooth host: its role page
        {2, false, 45, -1, true},   // Bluetooth client: a new search
        {1, true, 45, -1, true},    // local network
        {3, false, 51, -1, false},  // direct IP
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.host ? " host" : " client"));
        MakeSession(c.host);
        // The game's own session, which back deletes.
        m_game->InitializeMultiPlayerManager();
        // Two managers exist in this test: m_mp, which the fixture updates, and the game's own,
        // which is the one given the role and mode that going back looks at. GoBack deletes the
        // latter, so old must not be used after it.
        CMultiPlayerManager3* old = m_game->GetMultiPlayerManager();
        old->m_bIsParent = c.host ? 1 : 0;
        CGameNetwork::m_iNetworkMode = c.mode;
        auto* list = Open<CMPPlayerListMenu>(46);
        ASSERT_NE(list, nullptr);
        // A starting value different from the expected -1 and 73, so that the result shows GoBack
        // wrote the flow.
        m_f->m_nFlow = 5;
        list->GoBack();
        EXPECT_EQ(c.screen, m_f->GetCurrentMenuId());
        EXPECT_EQ(c.flow, m_f->m_nFlow);
        CMultiPlayerManager3* now = m_game->GetMultiPlayerManager();
        EXPECT_EQ(c.newSession, now != nullptr);
        // Holds in both outcomes: either the game and the class-wide accessor give the same new
        // manager, or both give null and no pointer to the deleted one is left.
        EXPECT_EQ(now, CMultiPlayerManager3::GetMultiPlayerManager3());
        // Going back leaves the network mode alone, so the next screen still knows which kind of
        // connection was chosen.
        EXPECT_EQ(c.mode, CGameNetwork::m_iNetworkMode);
        m_f->ChangeMenu(0);
        m_game->CloseAllConnections();
        CMenu::m_pMPManager = nullptr;
        delete m_mp;
        m_mp = nullptr;
    }
}

// ---------------------------------------------------------------- team choice

TEST_F(MPLobby, OnOneSideTheHostChoosesBothTeamsAndTheMatchIsPrepared)
{
    // Both players are on side 0, so the host leads: step 0 chooses the 1P team and step 1 the 2P
    // team, with one confirmation for each.
    auto* menu = EnterTeamChoice(true, 0, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsEditing1P());
    EXPECT_TRUE(menu->m_bShowNext);
    menu->OnItemMoveUp();
    Frames(2);
    const int first = menu->Get1PTeamID();
    EXPECT_GE(first, 0);
    EXPECT_EQ(first, Team()->m_SideTeam[0]) << "the host's choice travels in the state";

    // The first confirmation closes the 1P team and opens the 2P choice on the same screen. The
    // menu is not locked yet, as the second team is still open.
    menu->GoNext();
    Frames(2);
    EXPECT_EQ(1, Team()->m_SideConfirmed[0]);
    EXPECT_EQ(0, Team()->m_SideConfirmed[1]);
    EXPECT_FALSE(menu->IsEditing1P());
    EXPECT_FALSE(menu->IsLocked());
    EXPECT_EQ(1, menu->GetStep());
    EXPECT_EQ(first, menu->Get1PTeamID());
    menu->OnItemMoveUp();
    Frames(2);
    const int second = menu->Get2PTeamID();
    EXPECT_EQ(second, Team()->m_SideTeam[1]);
    EXPECT_EQ(first, Team()->m_SideTeam[0]) << "the confirmed 1P team stays";

    // The second confirmation locks the menu. The session then goes on to the stadium with no
    // message from the client, which has nothing to confirm when it watches.
    menu->GoNext();
    EXPECT_TRUE(menu->IsLocked());
    Frames(4);
    EXPECT_EQ(MPM3_STATE_SELECT_STADIUM, m_mp->m_nCurState);
    EXPECT_EQ(108, m_f->GetCurrentMenuId());
    EXPECT_EQ(first, Info()->m_nTeamID[0]);
    EXPECT_EQ(second, Info()->m_nTeamID[1]);
    // Preparing the match also resets both line-ups: the 30 squad places are in their natural
    // order, slot j holding player j, and both sides get the same status values, from 0 to 2.
    for (int j = 0; j < 30; ++j) {
        EXPECT_EQ(Info()->m_LineUp[0][j].m_nStatus, Info()->m_LineUp[1][j].m_nStatus) << j;
        EXPECT_LE(Info()->m_LineUp[0][j].m_nStatus, 2) << j;
        EXPECT_EQ(j, Info()->m_LineUp[0][j].m_nSlot) << j;
    }
}

// Stadium choice waits only for the host. A slow client reads in one frame
// the announcement of stadium choice, the host's stadium blocks and the
// announcement of kit choice: it still goes from its team screen through
// the stadium screen to the kits, with the host's stadium.
TEST_F(MPLobby, ASlowClientThatMissedStadiumChoiceFollowsTheHostToTheKitsWithItsStadium)
{
    auto* menu = EnterTeamChoice(false, 0, 1);
    ASSERT_NE(menu, nullptr);
    // A state announcement: the message number, then the new state at offset 2. The buffer is used
    // again below with just that word changed.
    std::vector<uint8_t> announce(10, 0);
    PutU16(announce.data(), 0, MPM3_MSG_STATE);
    PutU16(announce.data(), 2, MPM3_STATE_SELECT_STADIUM);
    // The stadium block has its own message number, the state's number plus 7, and carries the
    // stadium at offset 6, here 9.
    std::vector<uint8_t> block(kMsgSelectStadium, 0);
    PutU16(block.data(), 0, MPM3_STATE_SELECT_STADIUM + 7);
    PutU16(block.data(), 6, 9);
    // Seven messages arrive before the next frame: three copies of the announcement, three stadium
    // blocks and the announcement of the kits. Deliver gives the copies rising package numbers, so
    // they are distinct packages and not one repeated.
    for (int copy = 0; copy < 3; ++copy)
        m_mp->Deliver(announce);
    for (int frame = 0; frame < 3; ++frame)
        m_mp->Deliver(block);
    PutU16(announce.data(), 2, MPM3_STATE_SELECT_STRIP);
    m_mp->Deliver(announce);
    // Enough frames for the menus to pass through the stadium screen; the session's state and the
    // visible screen are both checked, since they can move at different times.
    Frames(30);
    EXPECT_EQ(MPM3_STATE_SELECT_STRIP, m_mp->m_nCurState);
    EXPECT_EQ(2, m_f->GetCurrentMenuId()) << "the kits";
    EXPECT_EQ(9, Info()->m_nStadium) << "the host's stadium";
}

TEST_F(MPLobby, AWatchingClientFollowsTheHostsTwoChoicesWithoutButtons)
{
    // Both on side 0 seen from the client: the host chooses both teams, and this phone has neither
    // a way on nor a way back.
    auto* menu = EnterTeamChoice(false, 0, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->m_bShowNext);
    EXPECT_FALSE(menu->m_bShowBack);

    // The teams reach three places: the menu's own values, the factory's team panels and the match
    // set-up.
    m_mp->Deliver(HostTeamMsg(5, 2, 0, 0));
    Frames(2);
    EXPECT_EQ(5, menu->Get1PTeamID());
    EXPECT_EQ(5, m_f->GetTeamPanel(0).team);
    EXPECT_EQ(2, menu->Get2PTeamID());
    EXPECT_EQ(5, Info()->m_nTeamID[0]);

    // With the first flag set the host has gone on to the second team, so the watcher's screen
    // changes to the 2P step too.
    m_mp->Deliver(HostTeamMsg(5, 7, 1, 0));
    Frames(2);
    EXPECT_EQ(1, menu->GetConfirmedCopy(0));
    EXPECT_FALSE(menu->IsEditing1P());
    EXPECT_EQ(7, menu->Get2PTeamID());
    EXPECT_EQ(7, m_f->GetTeamPanel(1).team);

    // Its own confirmation and keys do nothing.
    menu->GoNext();
    menu->OnItemMoveUp();
    Frames(2);
    EXPECT_EQ(0, Team()->m_nMyConfirmed);
    EXPECT_EQ(7, menu->Get2PTeamID());

    // A team id that no table holds is not taken.
    m_mp->Deliver(HostTeamMsg(5, 60000, 1, 0));
    Frames(2);
    // 60000 fits the 16-bit field and arrives unchanged, so it is the team lookup that has to
    // refuse it. The last good team, 7, stays in the menu and in the panel.
    EXPECT_EQ(7, menu->Get2PTeamID());
    EXPECT_EQ(7, m_f->GetTeamPanel(1).team);

    m_mp->EnterMPState(MPM3_STATE_SELECT_STADIUM, 0, 0, 0);
    Frames(2);
    EXPECT_EQ(108, m_f->GetCurrentMenuId());
    EXPECT_EQ(5, Info()->m_nTeamID[0]);
    EXPECT_EQ(7, Info()->m_nTeamID[1]);
}

TEST_F(MPLobby, OnOppositeSidesEachLeaderChoosesItsOwnTeamAndSeesTheOther)
{
    struct Case {
        bool host;
        int hostSide, clientSide;
    };
    // The four combinations of role and side. What a phone edits depends on its side alone: side 0
    // edits the 1P team at step 0, side 1 the 2P team at step 1.
    for (const Case& c : {Case{true, 0, 1}, Case{true, 1, 0}, Case{false, 0, 1}, Case{false, 1, 0}}) {
        SCOPED_TRACE(std::string(c.host ? "host" : "client") + " on side " +
                     std::to_string(c.host ? c.hostSide : c.clientSide));
        auto* menu = EnterTeamChoice(c.host, c.hostSide, c.clientSide);
        ASSERT_NE(menu, nullptr);
        const int own = c.host ? c.hostSide : c.clientSide;
        EXPECT_EQ(own == 0, menu->IsEditing1P());
        EXPECT_EQ(own == 1 ? 1 : 0, menu->GetStep());
        // Compares addresses, not values: the menu has to work directly on the panel of its own
        // side, or its changes would end up in the other's.
        EXPECT_EQ(own == 0 ? &m_f->GetTeamPanel(0) : &m_f->GetTeamPanel(1), &menu->GetCurTeamValue());
        menu->OnItemMoveUp();
        Frames(2);
        const int mine = own == 0 ? menu->Get1PTeamID() : menu->Get2PTeamID();
        EXPECT_GE(mine, 0);
        EXPECT_EQ(mine, Team()->m_nMyTeamDB);
        // The other phone's team arrives from its message.
        if (c.host)
            m_mp->Deliver(ClientTeamMsg(9, 0));
        else
            m_mp->Deliver(own == 0 ? HostTeamMsg(mine, 9, 0, 0) : HostTeamMsg(9, mine, 0, 0));
        // The client's message names one team, while the host's names both by side. When this
        // phone is the client, its own team is therefore repeated in its own place, and 9 goes
        // into the other.
        Frames(2);
        EXPECT_EQ(9, own == 0 ? menu->Get2PTeamID() : menu->Get1PTeamID());
        EXPECT_EQ(mine, own == 0 ? menu->Get1PTeamID() : menu->Get2PTeamID()) << "the own choice stays";

        menu->GoNext();
        EXPECT_TRUE(menu->IsLocked());
        EXPECT_FALSE(menu->m_bShowNext);
        EXPECT_FALSE(menu->m_bShowBack);
        const int locked = mine;
        // The lock works at once, before a frame has run, so keys pressed right after the
        // confirmation no longer move the choice.
        menu->OnItemMoveUp();
        menu->OnItemPageDown();
        Frames(2);
        EXPECT_EQ(locked, own == 0 ? menu->Get1PTeamID() : menu->Get2PTeamID());
        m_f->ChangeMenu(0);
        CMenu::m_pMPManager = nullptr;
        delete m_mp;
        m_mp = nullptr;
    }
}

TEST_F(MPLobby, BeforeTheOtherPhoneIsHeardTheChoiceWaits)
{
    MakeSession(true);
    m_mp->GetPlayerRecord(0)->team = 0;
    m_mp->GetPlayerRecord(1)->team = 1;
    // Entered as in EnterTeamChoice but without raising the receive index, so for this phone the
    // other one has not been heard yet.
    m_mp->EnterMPState(MPM3_STATE_TEAM_SELECT, 0, 0, 0);
    auto* menu = Open<CMPTeamSelectionMenu>(48);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->m_bShowNext);
    EXPECT_FALSE(menu->m_bCountDown);
    // Set by hand as if the button for going on had just been pressed. GoNext has to drop the
    // pending action although it confirms nothing, or the action would stay waiting.
    menu->m_nPendingAction = CMenu::kPendingNext;
    menu->GoNext();
    EXPECT_EQ(CMenu::kPendingNone, menu->m_nPendingAction);
    EXPECT_EQ(0, Team()->m_SideConfirmed[0]);
    const int before = menu->Get1PTeamID();
    menu->OnItemMoveUp();
    EXPECT_EQ(before, menu->Get1PTeamID());
}

TEST_F(MPLobby, TheCountDownConfirmsALeadersChoiceAndLeavesAWatcherAlone)
{
    for (bool leader : {true, false}) {
        SCOPED_TRACE(leader ? "leader" : "watcher");
        auto* menu = EnterTeamChoice(leader, 0, 0);  // the host leads, the client watches
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->m_bCountDown);
        // Puts the shared clock at the menu's limit, so the time runs out within the next frames
        // and the test needn't sit through it.
        CMenu::m_uiCountDownMTime = menu->m_uiCountDownLimit;
        Frames(30);
        if (leader)
            EXPECT_EQ(1, Team()->m_SideConfirmed[0]);
        else
            EXPECT_EQ(0, Team()->m_nMyConfirmed);
        // The time confirms just the leader's first team. The second is still to be chosen, so the
        // screen stays the same for the leader as well.
        EXPECT_EQ(48, m_f->GetCurrentMenuId());
        m_f->ChangeMenu(0);
        CMenu::m_pMPManager = nullptr;
        delete m_mp;
        m_mp = nullptr;
    }
}

// The game's own session reads the lobby's settings from this phone's match
// set-up and writes the stadium choice's ball and side fields into it.
TEST_F(MPLobby, TheGamesSessionReadsAndWritesThePhonesMatchSetUp)
{
    m_game->InitializeMultiPlayerManager();
    CMultiPlayerManager3* mp = m_game->GetMultiPlayerManager();
    ASSERT_NE(mp, nullptr);
    ASSERT_NE(m_game->GetAIManager(), nullptr);
    _NewMatchInfo* info = m_game->GetAIManager()->GetDevice()->GetMatchInfo();
    // The settings are packed from the lowest bit: night in bit 0, weather from bit 1, extra time
    // from bit 3 and the ball from bit 6. The second case gives 1 + 4 + 24 + 832 = 861.
    const struct {
        int night, weather, extraTime, ball, stadium, team0, team1;
        int packed;
        bool sameTeam;
    } cases[] = {
        {0, 0, 0, 0, 0, 6, 0, 0x000, false},
        {1, 2, 3, 13, 15, 4, 4, 1 | 2 << 1 | 3 << 3 | 13 << 6, true},
        {0, 1, 1, 31, 7, 0, 1, 1 << 1 | 1 << 3 | 31 << 6, false},
    };
    for (const auto& c : cases) {
        info->m_nNight = c.night;
        info->m_nWeather = c.weather;
        info->m_nExtraTimeRule = c.extraTime;
        info->m_nBallType = (int16_t)c.ball;
        info->m_nStadium = (int16_t)c.stadium;
        info->m_nTeamID[0] = (uint16_t)c.team0;
        info->m_nTeamID[1] = (uint16_t)c.team1;
        EXPECT_EQ(c.packed, mp->GetPackedMatchSettings()) << c.ball;
        EXPECT_EQ(c.stadium, mp->GetStadiumId());
        EXPECT_EQ(c.sameTeam, mp->IsSameTeamOnBothSides());
    }
    // Ball types outside the five bits that carry them are not taken.
    for (int ball : {3, 31, 32, -1}) {
        // Put back to 13 before each try, so a refused ball leaves 13: 3 and 31 are taken, 32 and
        // -1 are not.
        info->m_nBallType = 13;
        mp->SetDeviceBallType(ball);
        EXPECT_EQ(ball >= 0 && ball <= 31 ? ball : 13, info->m_nBallType) << ball;
    }
    // Loading takes the host's settings; a stadium out of range is not taken.
    for (int stadium : {5, 16, 17, -1}) {
        MPMatchSettings set;
        set.dayNight = 1;
        set.weather = 2;
        set.extraTime = 1;
        set.ballType = 4;
        // The stadium is preset to 2 to show a refusal: 5 and 16 are taken, 17 and -1 leave 2. The
        // other settings are expected in the four cases alike, so a bad stadium does not hold them
        // back.
        info->m_nStadium = 2;
        mp->ApplyMatchSettings(set, stadium);
        EXPECT_EQ(stadium >= 0 && stadium <= 16 ? stadium : 2, info->m_nStadium) << stadium;
        EXPECT_EQ(1, info->m_nNight);
        EXPECT_EQ(2, info->m_nWeather);
        EXPECT_EQ(1, info->m_nExtraTimeRule);
        EXPECT_EQ(4, info->m_nBallType);
        // With the values above this is 1 + 4 + 8 + 256 = 269, the same packing as in the table.
        EXPECT_EQ(set.dayNight | set.weather << 1 | set.extraTime << 3 | set.ballType << 6, mp->GetPackedMatchSettings());
    }
    // Loading also stores the keepers' kits, which the kit builder would
    // otherwise draw at random on each phone: the same pair for the same
    // teams and stadium, a different kit on each side, the three teams of
    // their own keeper kits keeping them.
    struct Keepers {
        int team0, team1, stadium;
    };
    for (const Keepers& k : {Keepers{3, 4, 2}, Keepers{4, 3, 2}, Keepers{5, 5, 0}, Keepers{170, 13, 7},
                             Keepers{171, 9, 16}}) {
        // Both fields start at -1, so a value of 0 or more proves that loading wrote them.
        info->m_nField44 = info->m_nField46 = -1;
        info->m_nTeamID[0] = (uint16_t)k.team0;
        info->m_nTeamID[1] = (uint16_t)k.team1;
        mp->ApplyMatchSettings(MPMatchSettings(), k.stadium);
        const int kit0 = info->GetShort(_NewMatchInfo::kField44), kit1 = info->GetShort(_NewMatchInfo::kField44 + 2);
        EXPECT_GE(kit0, 0) << k.team0;
        EXPECT_GE(kit1, 0) << k.team1;
        EXPECT_LT(kit0, 9);
        EXPECT_LT(kit1, 9);
        EXPECT_NE(kit0, kit1) << k.team0 << " " << k.team1;
        int again[2];
        // Worked out again from the teams and the stadium alone. Equal results mean that two
        // phones with the same three numbers agree on the kits without sending them.
        CGame::CMyMultiPlayerManager3::SharedKeeperKits(k.team0, k.team1, k.stadium, again);
        EXPECT_EQ(kit0, again[0]);
        EXPECT_EQ(kit1, again[1]);
        // Teams 170, 13 and 171 have fixed keeper kits: 6, 8 and 7. The case of 170 against 13
        // checks two of them in one match.
        if (k.team0 == 170) {
            EXPECT_EQ(6, kit0);
        }
        if (k.team1 == 13) {
            EXPECT_EQ(8, kit1);
        }
        if (k.team0 == 171) {
            EXPECT_EQ(7, kit0);
        }
    }
    info->m_nField44 = info->m_nField46 = -1;
    // Writes the side numbers 0 and 1 into the same two fields that held the keepers' kits, so the
    // order of this call and the loading decides what they contain.
    mp->SetMatchSideFields();
    EXPECT_EQ(0, info->m_nField44);
    EXPECT_EQ(1, info->m_nField46);
    m_game->CloseAllConnections();
}

// The hub's line-up record: what one phone fills from its set-up arrives in
// the other's; a record that would index past the formations or the squad is
// refused whole, and settings outside their range are left as they were.
TEST_F(MPLobby, TheLineUpRecordCarriesFormationMentalityOffsetsAndLineUp)
{
    m_game->InitializeMultiPlayerManager();
    CMultiPlayerManager3* mp = m_game->GetMultiPlayerManager();
    ASSERT_NE(mp, nullptr);
    CTeamManager* tm = m_game->GetAIManager()->GetTeamManager();
    ASSERT_NE(tm, nullptr);
    _NewMatchInfo* info = Info();
    CTeam* team = tm->GetTeam(1);
    ASSERT_NE(team->GetPlayer(10), nullptr);
    // Side 1's set-up, as the other phone has it.
    info->m_nFormation[1] = 17;
    team->SetTeamMentality(3);
    for (int k = 0; k < 30; ++k) {
        // The order is reversed and the status runs 0, 1, 2, so a swapped or shifted entry shows
        // up at once.
        info->m_LineUp[1][k].m_nSlot = (uint8_t)(29 - k);
        info->m_LineUp[1][k].m_nStatus = (uint8_t)(k % 3);
    }
    for (int i = 0; i < 11; ++i) {
        // Small and large negative offsets, from -5 and from -100 upwards, to see that the sign
        // survives the trip through single bytes.
        team->GetPlayer(i)->m_formationOffset[0] = i - 5;
        team->GetPlayer(i)->m_formationOffset[1] = 2 * i - 100;
    }
    _MPM3Struct_SubInfo sent{};
    mp->FillSubInfo(1, &sent);
    EXPECT_EQ(17, sent.Formation());
    EXPECT_EQ(3, sent.Word(64));
    // Two squad entries share a word, the even one in the high byte: entries 0 and 1 are 29 and
    // 28. The 15 words from offset 2 to 30 hold the 30 entries.
    EXPECT_EQ(29 << 8 | 28, sent.Word(2));
    // Player 0's offsets, -5 and -100, are packed as the bytes 0xFB and 0x9C, making 0xFB9C.
    EXPECT_EQ((uint8_t)-5 << 8 | (uint8_t)-100, sent.Word(66));
    for (int k = 0; k < 15; ++k)  // the hub screen writes the status words
        sent.SetWord(32 + 2 * k, (2 * k) % 3 << 8 | (2 * k + 1) % 3);

    // Overwrites what the record would set with values it does not contain, such as status 9, so
    // both a full transfer and a half-finished one can be recognised.
    const auto scramble = [&] {
        info->m_nFormation[1] = 2;
        info->m_nField188 = 0;
        for (int k = 0; k < 30; ++k)
            info->m_LineUp[1][k] = {9, (uint8_t)k};
        for (int i = 0; i < 11; ++i)
            team->GetPlayer(i)->m_formationOffset[0] = team->GetPlayer(i)->m_formationOffset[1] = 0;
    };
    // One word is changed per case. Offset 62 is the formation, where 23 is the last valid one.
    // Offset 30 is the last squad word, whose low byte is entry 29, so index 255 there checks that
    // the test for bad players reaches the end of the list.
    const struct {
        const char* name;
        int side, offset, value;  // offset < 0: the record as filled
        bool taken;
    } cases[] = {
        {"as filled", 1, -1, 0, true},
        {"last formation", 1, 62, 23, true},
        {"formation 24", 1, 62, 24, false},
        {"player index 30 in slot 0", 1, 2, 30 << 8 | 1, false},
        {"player index 255 in slot 29", 1, 30, 1 << 8 | 255, false},
        {"side 2", 2, -1, 0, false},
        {"side -1", -1, -1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scramble();
        _MPM3Struct_SubInfo rec = sent;
        if (c.offset >= 0)
            rec.SetWord(c.offset, c.value);
        mp->ApplySubInfo(c.side, rec);
        // A refused record may not leave a trace: formation, mentality, line-up and offsets still
        // have their scrambled values, even where the bad word comes late in the record.
        if (!c.taken) {
            EXPECT_EQ(2, info->m_nFormation[1]);
            EXPECT_EQ(0, info->m_nField188);
            EXPECT_EQ(0, info->m_LineUp[1][0].m_nSlot);
            EXPECT_EQ(9, info->m_LineUp[1][0].m_nStatus);
            EXPECT_EQ(0, team->GetPlayer(0)->m_formationOffset[0]);
            continue;
        }
        EXPECT_EQ(rec.Formation(), info->m_nFormation[1]);
        EXPECT_EQ(3, info->m_nField188);
        for (int k = 0; k < 30; ++k) {
            EXPECT_EQ(29 - k, info->m_LineUp[1][k].m_nSlot) << k;
            EXPECT_EQ(k % 3, info->m_LineUp[1][k].m_nStatus) << k;
        }
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(i - 5, team->GetPlayer(i)->m_formationOffset[0]) << i;
            EXPECT_EQ(2 * i - 100, team->GetPlayer(i)->m_formationOffset[1]) << i;
        }
    }
    m_game->CloseAllConnections();
}

// In the menus a client takes the host's settings from side 0's record; the
// random weather and time of day come from the record's own draws.
TEST_F(MPLobby, AClientTakesTheHostsSettingsFromSideZerosRecord)
{
    m_game->InitializeMultiPlayerManager();
    CMultiPlayerManager3* mp = m_game->GetMultiPlayerManager();
    ASSERT_NE(mp, nullptr);
    ASSERT_FALSE(mp->m_bIsParent);
    CTeamManager* tm = m_game->GetAIManager()->GetTeamManager();
    _NewMatchInfo* info = Info();
    _MPM3Struct_SubInfo base{};
    // Side 0's present formation and line-up go into the record first. They have to be valid, or
    // the record would be refused before its settings were looked at.
    base.SetWord(62, info->m_nFormation[0]);
    for (int k = 0; k < 15; ++k)
        base.SetWord(2 + 2 * k, info->m_LineUp[0][2 * k].m_nSlot << 8 | info->m_LineUp[0][2 * k + 1].m_nSlot);
    base.SetWord(116, 1);  // drawn night
    base.SetWord(118, 2);  // drawn snow
    // The items are the 11 words from offset 88, in the order of the expected values but with one
    // extra word before the last. Substitutions are sent less 3, so item 1 means 4. Weather 3 and
    // night 2 mean random and take the draws 2 and 1 from the record. Ball 80, which is 16 | 64,
    // is accepted, while 32 is not.
    const struct {
        const char* name;
        int side;
        int items[11];
        // expected: length, difficulty, weather, night, extra time, shoot-out, ball, rule flags, substitutions, switch
        int want[10];
    } cases[] = {
        {"as chosen", 0, {2, 3, 1, 0, 2, 1, 5, 2, 1, 0, 1}, {2, 3, 1, 0, 2, 1, 5, 2, 4, 1}},
        {"random weather and night", 0, {4, 5, 3, 2, 3, 0, 16 | 64, 3, 2, 0, 0}, {4, 5, 2, 1, 3, 0, 80, 3, 5, 0}},
        {"out of range", 0, {5, 6, 4, 3, 4, 0, 32, 4, 3, 0, 7}, {1, 1, 0, 0, 0, 0, 13, 1, 3, 0}},
        {"side 1's record", 1, {2, 3, 1, 0, 2, 1, 5, 2, 1, 0, 1}, {1, 1, 0, 0, 0, 0, 13, 1, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting values are the ones expected in the last two cases, where nothing of the
        // settings may be taken over.
        info->m_nMatchLength = 1;
        info->m_nDifficulty = 1;
        info->m_nWeather = 0;
        info->m_nNight = 0;
        info->m_nExtraTimeRule = 0;
        tm->GetShareStatus()->m_bShootOutRule = 0;
        info->m_nBallType = 13;
        info->m_bRuleFlag[0] = 1;
        info->m_bRuleFlag[1] = 0;
        info->m_nSubstitutions = 3;
        m_game->SetMatchPlayerSwitch(0);
        info->m_bStoppageScenes = 1;
        _MPM3Struct_SubInfo rec = base;
        // Side 1's record gets side 1's own formation and line-up, so it is a valid record and the
        // settings are passed over because of the side.
        if (c.side == 1) {
            rec.SetWord(62, info->m_nFormation[1]);
            for (int k = 0; k < 15; ++k)
                rec.SetWord(2 + 2 * k, info->m_LineUp[1][2 * k].m_nSlot << 8 | info->m_LineUp[1][2 * k + 1].m_nSlot);
        }
        for (int i = 0; i < 11; ++i)
            rec.SetWord(88 + 2 * i, c.items[i]);
        mp->ApplySubInfo(c.side, rec);
        EXPECT_EQ(c.want[0], info->m_nMatchLength);
        EXPECT_EQ(c.want[1], info->m_nDifficulty);
        EXPECT_EQ(c.want[2], info->m_nWeather);
        EXPECT_EQ(c.want[3], info->m_nNight);
        EXPECT_EQ(c.want[4], info->m_nExtraTimeRule);
        EXPECT_EQ(c.want[5], tm->GetShareStatus()->m_bShootOutRule);
        EXPECT_EQ(c.want[6], info->m_nBallType);
        // The two rule flags travel as bits of one word: 2 clears the first and sets the second, 3
        // sets both.
        EXPECT_EQ(c.want[7], info->m_bRuleFlag[0] | info->m_bRuleFlag[1] << 1);
        EXPECT_EQ(c.want[8], info->m_nSubstitutions);
        EXPECT_EQ(c.want[9], m_game->GetMatchPlayerSwitch());
        // Preset to 1 and expected to be 0 in the four cases, including those whose settings are
        // not taken.
        EXPECT_EQ(0, info->m_bStoppageScenes);
    }
    // The host instead writes its own settings into side 0's record, its
    // random choices as the received record's draws.
    mp->m_bIsParent = 1;
    // The host needs the hub's state, since its outgoing record for side 0 is kept there.
    mp->EnterMPState(MPM3_STATE_SUB_MAIN, 0, 0, 0);
    auto* st = dynamic_cast<CMPM3State_SubMain*>(mp->m_pCurState);
    ASSERT_NE(st, nullptr);
    info->m_nMatchLength = 3;
    info->m_nDifficulty = 2;
    info->m_nWeather = 3;
    info->m_nNight = 2;
    info->m_nExtraTimeRule = 1;
    tm->GetShareStatus()->m_bShootOutRule = 1;
    info->m_nBallType = 7;
    info->m_bRuleFlag[0] = 0;
    info->m_bRuleFlag[1] = 1;
    info->m_nSubstitutions = 5;
    m_game->SetMatchPlayerSwitch(1);
    _MPM3Struct_SubInfo rec = base;
    rec.SetWord(62, info->m_nFormation[1]);
    for (int k = 0; k < 15; ++k)
        rec.SetWord(2 + 2 * k, info->m_LineUp[1][2 * k].m_nSlot << 8 | info->m_LineUp[1][2 * k + 1].m_nSlot);
    mp->ApplySubInfo(1, rec);
    // The open choices are already settled here: weather 3 and night 2 go out as 2 and 1, the
    // draws found in the client's record. Rule flags 0 and 1 pack to 2, and 5 substitutions go out
    // as 5 - 3 = 2.
    const int want[11] = {3, 2, 2, 1, 1, 1, 7, 2, 2, 0, 1};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(want[i], st->SideRecord(0).Word(88 + 2 * i)) << i;
    EXPECT_EQ(3, info->m_nMatchLength);  // the host's own settings stay
    m_game->CloseAllConnections();
}

// ---------------------------------------------------------------- the side tags

// Records the source rectangles of the art painted on it.
class SourceRecorder : public NullCanvas {
public:
    // Keyed by image and source rectangle. The place on the screen is left out, so the recorder
    // tells whether a piece of art was drawn but not where.
    std::set<std::tuple<const CImage*, int, int, int, int>> sources;
    void DrawRegion(CImage* image, int sx, int sy, int w, int h, int, int, int, unsigned) override
    {
        sources.insert({image, sx, sy, w, h});
    }
};

TEST_F(MPLobby, TheCursorCarriesTheTagOfTheSideThisPhoneChooses)
{
    // The English tags of the flag cursor: HOME (frame 23) and AWAY (24).
    auto tagSources = [this](int frame) {
        // Paints the tag's frame alone on a fresh recorder to learn which pieces it consists of.
        // If the sprite is missing the set stays empty, and the checks below stop the test instead
        // of letting an empty tag count as shown.
        SourceRecorder r;
        if (ASprite* sel = m_f->GetMenuSprite(MENU_SPRITE_FLAG_SELECT))
            sel->PaintFrame(&r, frame, 0, 0, 0, 0, 0);
        return r.sources;
    };
    struct Case {
        bool host;
        int hostSide, clientSide;
        bool away;  // this phone chooses the away team
    };
    for (const Case& c : {Case{true, 0, 1, false}, Case{false, 0, 1, true}, Case{false, 1, 0, false},
                          Case{true, 1, 0, true}}) {
        const std::string what = std::string(c.host ? "host" : "client") + " choosing the " +
                                 (c.away ? "away" : "home") + " team";
        auto* menu = EnterTeamChoice(c.host, c.hostSide, c.clientSide);
        ASSERT_NE(menu, nullptr) << what;
        const auto home = tagSources(23), away = tagSources(24);
        ASSERT_FALSE(home.empty());
        ASSERT_FALSE(away.empty());
        // If both tags used the same pieces, finding one would say nothing about the side.
        ASSERT_NE(home, away);
        // The cursor on a team of the page other than the home side's.
        const int homeTeam = menu->Get1PTeamID();
        SourceRecorder canvas;
        menu->DrawItems(&canvas);
        auto shows = [&canvas](const std::set<std::tuple<const CImage*, int, int, int, int>>& tag) {
            // A tag counts as shown when the canvas has its every piece; one missing rectangle is
            // enough to say no.
            for (const auto& s : tag)
                if (!canvas.sources.count(s))
                    return false;
            return true;
        };
        if (c.away) {
            EXPECT_TRUE(shows(away)) << what << ": the cursor has no AWAY tag";
        } else {
            EXPECT_TRUE(shows(home)) << what << ": the cursor has no HOME tag";
            // On the home side the AWAY tag must also be absent. The away case above makes no
            // demand on the HOME tag.
            EXPECT_FALSE(shows(away)) << what << ": an AWAY tag is drawn (home team " << homeTeam << ")";
        }
        m_f->ChangeMenu(0);
        CMenu::m_pMPManager = nullptr;
        delete m_mp;
        m_mp = nullptr;
    }
}

}  // namespace

