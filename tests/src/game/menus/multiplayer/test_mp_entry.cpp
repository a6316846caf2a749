// The way into a two-phone match and out of a failed one, driven through the
// menu factory: the entry screen's pages and roads, the host list's rows and
// pages (create row, hosts that are full or have moved on, Bluetooth), joining
// and creating, the direct-IP screen, and the error popup's message by flow
// value.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "src/Wireless/BT_Function.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/Wireless/QBluetooth_Ctr.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/menus/CustomEditBox.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/multiplayer/MPErrorMenu.h"
#include "src/game/menus/multiplayer/MPGroupListMenu.h"
#include "src/game/menus/multiplayer/MPIPAddrMenu.h"
#include "src/game/menus/multiplayer/MPMenu.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"

namespace {

// Keeps the rectangles a screen fills, so a test can check a box's place and colour without
// pixels. The other drawing calls it overrides do nothing, so art and lines leave no trace here.
class RecordingCanvas : public CGraphics {
public:
    // One entry per FillRect, as x, y, w, h and the colour current at that moment. The list grows
    // over the whole test, so a test that looks at fills[0] has to clear it before the draw it
    // means.
    std::vector<std::vector<int>> fills;
    void FillRect(int x, int y, int w, int h) override { fills.push_back({x, y, w, h, (int)m_color}); }
    // Colours pass through unchanged, so the fifth number of a fill can be compared directly with
    // an ARGB value such as 0x60000000.
    unsigned ToNativeColor(unsigned argb) override { return argb; }
    unsigned ToRGB24Color(unsigned native) override { return native; }
    void SetPixel(int, int, unsigned) override {}
    void DrawRegion_NoClip_NoTranslat(CImage*, int, int, int, int, int, int, int, unsigned) override {}
    void DrawArc(int, int, int, int) override {}
    void DrawLine_NoClip_NoTranslat(int, int, int, int) override {}
    void DrawCircle(int, int, int) override {}
    void FillCircle(int, int, int) override {}
    void FillHLineT(int, int, int, int, CImage*, void*, int, int, unsigned) override {}
};

// The platform's network answer, and the questions asked.
int g_online = 1;
// The flags in the order they were asked. The order matters: offline, local play asks with 1 and
// then with 0.
std::vector<int> g_onlineAsked;
int FakeOnline(int flag)
{
    g_onlineAsked.push_back(flag);
    return g_online;
}
// The Bluetooth layer's answer, and how often it was asked.
int g_bluetooth = 1;
int g_bluetoothAsked = 0;
int FakeBluetooth()
{
    ++g_bluetoothAsked;
    return g_bluetooth;
}

// Each test gets its own game and menu factory, with the two platform questions answered by the
// fakes above. Tests act as a player would: they set m_nCursor to an item and call GoNext or
// GoBack, then read the screen number, the flow value and the manager.
class MPEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hosts made here listen and search on loopback ports of this program.
        const int base = 21000 + (int)((getpid() * 7 + 11 * 13) % 4000) * 8;
        // The base depends on the process number, so that test programs running side by side use
        // different ports. Process 1000 gives (7000 + 143) % 4000 = 3143, times 8 is 25144, so the
        // base is 46144. The highest base is 21000 + 3999 * 8 = 52992, which leaves room below
        // 65535, and bases lie at least eight ports apart.
        setenv("TOLVANE_MP_PORT_BASE", std::to_string(base).c_str(), 1);
        setenv("TOLVANE_MP_BROADCAST_ADDR", "127.0.0.1", 1);
        InitPathRoots();
        const std::string save = testsupport::MakeTempDir("mpentry");
        // A fatal failure here ends SetUp, but gtest still calls TearDown. That works because
        // resetting the empty game and factory pointers does nothing.
        ASSERT_FALSE(save.empty());
        // Written after InitPathRoots, so that this test's folder stands whatever that call put
        // there, and before the game is made and initialised.
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", save.c_str());
        game = std::make_unique<CGame>();
        game->Initialize();
        // The factory gets plain pointers to the game and its device, so the game has to be made
        // first and has to live longer.
        factory = std::make_unique<CMenuFactory>(game.get(), game->GetM3DDevice2());
        g_online = 1;
        g_onlineAsked.clear();
        // These hooks are static and shared by all screens. They are set before a test opens one,
        // so the entry screen gets its answers from the fakes.
        CMPMenu::s_pfnIsPhoneOnline = FakeOnline;
        g_bluetooth = 1;
        g_bluetoothAsked = 0;
        CMPMenu::s_pfnIsBluetoothAvailable = FakeBluetooth;
        g_bSupportBT = true;
        // The network mode is static too. A Bluetooth test leaves it at 2, and the next one must
        // not begin with that.
        CGameNetwork::m_iNetworkMode = 1;
        // The flow value tells a screen how it was reached, and it is read as the screen opens. -1
        // stands for a plain arrival.
        factory->m_nFlow = -1;
    }
    void TearDown() override
    {
        CMPMenu::s_pfnIsPhoneOnline = nullptr;
        CMPMenu::s_pfnIsBluetoothAvailable = nullptr;
        g_bSupportBT = true;
        // The factory goes before the game whose pointer it was given.
        factory.reset();
        game.reset();
        // This static pointer would outlast the game that the manager was got from, so it is
        // cleared for the next test.
        CMenu::m_pMPManager = nullptr;
        InitPathRoots();
        unsetenv("TOLVANE_MP_PORT_BASE");
        unsetenv("TOLVANE_MP_BROADCAST_ADDR");
    }
    // Goes to the screen through the factory and returns it as T. A screen of another type gives
    // null and a failure that does not stop the test, because fatal assertions need a function
    // returning void. Callers therefore assert on the result before using it.
    template <class T>
    T* Open(int id)
    {
        factory->ChangeMenu(id, 0);
        T* screen = dynamic_cast<T*>(factory->GetCurrentMenu());
        EXPECT_NE(nullptr, screen) << "screen " << id;
        return screen;
    }
    CMultiPlayerManager3* Manager() { return game->GetMultiPlayerManager(); }
    // A fresh manager (network mode 1), as the entry screen makes one.
    CMultiPlayerManager3* NewManager()
    {
        game->InitializeMultiPlayerManager();
        return Manager();
    }
    // A host's announcement as it would come in from the network. Two players make the host full,
    // and closed set to 1 means it has gone on to the team choice. All entries made here share one
    // address and port, yet the list tests count each of them as a row of its own.
    static _Network_Discover_ParentInfo Host(const std::string& name, int players = 1, int closed = 0)
    {
        _Network_Discover_ParentInfo e;
        // Cleared first, so that the fields not set below hold zero and not stray bytes.
        std::memset(&e, 0, sizeof e);
        e.magic = kNetMagic;
        e.port = 1;
        std::snprintf(e.name, sizeof e.name, "%s", name.c_str());
        std::snprintf(e.address, sizeof e.address, "127.0.0.%d", 2);
        e.playerCount = players;
        e.lobbyClosed = closed;
        return e;
    }
    // The host list over `hosts` open hosts in a fresh manager of the mode.
    CMPGroupListMenu* HostList(int mode, int hosts)
    {
        // The manager must be fresh and hold its hosts before the screen opens. In mode 2 it is
        // first started as the Bluetooth searcher, since GoBack and the row labels differ by mode.
        // The list is drawn once at the end, so tests see it as it stands after a first frame.
        CMultiPlayerManager3* mp = NewManager();
        if (mode == 2)
            mp->StartBluetooth(false);
        for (int i = 0; i < hosts; ++i)
            mp->AddParentInfo(Host("host" + std::to_string(i)));
        CMPGroupListMenu* list = Open<CMPGroupListMenu>(45);
        if (list)
            list->DrawItems(&canvas);
        return list;
    }

    // Declared ahead of the factory, so that even without a reset the members are destroyed in the
    // right order: factory first, then game.
    std::unique_ptr<CGame> game;
    std::unique_ptr<CMenuFactory> factory;
    RecordingCanvas canvas;
};

// --- Entry screen -----------------------------------------------------------------

TEST_F(MPEntry, EntryPagesHoldTheirItemsVariantAndButtons)
{
    struct Case {
        const char* what;
        int flow;
        bool bt;
        int page, items, first, second, variant;
    };
    // Without Bluetooth the second text is still 2408, but the item count of 1 leaves it off the
    // page. Tests of what a player can choose must look at the count, not at the text ids.
    const Case cases[] = {
        {"plain arrival", -1, true, 0, 3, 2407, 2408, 0},
        {"back from the Bluetooth host list", 73, true, 2, 2, 209, 1516, 1},
        {"no Bluetooth in the build", -1, false, 0, 1, 2407, 2408, 1},
    };
    for (const Case& c : cases) {
        g_bSupportBT = c.bt;
        factory->m_nFlow = c.flow;
        // Makes a session for the screen to find on arrival. Without it the two null checks at the
        // end of the loop would pass with nothing having been ended.
        NewManager();
        CMPMenu* m = Open<CMPMenu>(51);
        ASSERT_NE(nullptr, m);
        EXPECT_EQ(c.page, m->m_nState) << c.what;
        EXPECT_EQ(c.items, m->m_nItemCount) << c.what;
        EXPECT_EQ(c.first, m->m_nItemTextIds[0]) << c.what;
        EXPECT_EQ(c.second, m->m_nItemTextIds[1]) << c.what;
        EXPECT_EQ(c.variant, m->m_nTouchVariant) << c.what;
        EXPECT_FALSE(m->m_bShowNext) << c.what;
        EXPECT_TRUE(m->m_bShowBack) << c.what;
        EXPECT_EQ(-1, m->m_nCursor) << c.what;
        EXPECT_EQ(nullptr, Manager()) << c.what << ": arriving ends the session left behind";
        EXPECT_EQ(nullptr, CMenu::m_pMPManager) << c.what;
    }
}

// The pages are states of one screen: going from play mode to notice to role changes m_nState
// while the screen number stays 51. Only going back from the first page leaves the screen.
TEST_F(MPEntry, BluetoothRoadPassesTheNoticeOnTheWayInOnly)
{
    CMPMenu* m = Open<CMPMenu>(51);
    ASSERT_NE(nullptr, m);
    m->m_nCursor = 1;
    m->GoNext();
    EXPECT_EQ(CMPMenu::kPageBTNotice, m->m_nState);
    EXPECT_EQ(2, m->m_nTouchVariant);
    EXPECT_TRUE(m->m_bShowNext);
    EXPECT_EQ(0, m->m_nItemCount);
    // The notice has no items, so the cursor plays no part here and its next button alone leads on
    // to the role page.
    m->GoNext();
    EXPECT_EQ(CMPMenu::kPageBTRole, m->m_nState);
    EXPECT_FALSE(m->m_bShowNext);
    m->GoBack();
    EXPECT_EQ(CMPMenu::kPagePlayMode, m->m_nState) << "back from the role page skips the notice";
    EXPECT_EQ(51, factory->GetCurrentMenuId());
    m->GoBack();
    EXPECT_EQ(0, factory->GetCurrentMenuId()) << "back from the play-mode page goes to the title";
}

TEST_F(MPEntry, DirectIpIsAPlayModeWhoseRolesOpenTheAddressScreen)
{
    CMPMenu* m = Open<CMPMenu>(51);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(2277, m->m_nItemTextIds[2]);
    for (int role = 0; role < 2; ++role) {
        // Opened anew for each role, as the round before ended on screen 57. The flow value is
        // then still the host's, and the entry screen must start on its play-mode page all the
        // same, or item 2 would not be direct IP.
        m = Open<CMPMenu>(51);
        m->m_nCursor = 2;
        m->GoNext();
        EXPECT_EQ(CMPMenu::kPageDirectRole, m->m_nState);
        EXPECT_EQ(2, m->m_nItemCount);
        EXPECT_EQ(209, m->m_nItemTextIds[0]);
        EXPECT_EQ(1516, m->m_nItemTextIds[1]);
        EXPECT_EQ(51, factory->GetCurrentMenuId());
        m->m_nCursor = role;
        m->GoNext();
        EXPECT_EQ(57, factory->GetCurrentMenuId());
        EXPECT_EQ(role == 0 ? CMPIPAddrMenu::kFlowServer : CMPIPAddrMenu::kFlowClient, factory->m_nFlow);
        auto* addr = dynamic_cast<CMPIPAddrMenu*>(factory->GetCurrentMenu());
        ASSERT_NE(nullptr, addr);
        EXPECT_STREQ(role == 0 ? "0.0.0.0" : CMPIPAddrMenu::kDefaultAddress, addr->m_pAddressBox->GetValue());
    }
}

TEST_F(MPEntry, LocalPlayOpensTheHostListOnlineAndTheErrorPopupOffline)
{
    CMPMenu* m = Open<CMPMenu>(51);
    ASSERT_NE(nullptr, m);
    m->m_nCursor = 0;
    m->GoNext();
    EXPECT_EQ(std::vector<int>{1}, g_onlineAsked);
    EXPECT_EQ(45, factory->GetCurrentMenuId());
    ASSERT_NE(nullptr, Manager());
    EXPECT_EQ(Manager(), CMenu::m_pMPManager);
    EXPECT_EQ(1, CGameNetwork::m_iNetworkMode);

    // The first half left a manager behind. Opening the entry screen ends it, and the offline road
    // must not make a new one, which the last check of this test confirms.
    g_online = 0;
    g_onlineAsked.clear();
    m = Open<CMPMenu>(51);
    m->m_nCursor = 0;
    m->GoNext();
    EXPECT_EQ((std::vector<int>{1, 0}), g_onlineAsked) << "offline, the connection dialog is asked for";
    EXPECT_EQ(47, factory->GetCurrentMenuId());
    EXPECT_EQ(CMPMenu::kFlowNoNetwork, factory->m_nFlow);
    EXPECT_EQ(nullptr, Manager());
}

TEST_F(MPEntry, BluetoothRolesMakeAHostOrSearchForOne)
{
    // Set before the screen opens, so that it starts on the role page and the play-mode page and
    // the notice are passed by.
    factory->m_nFlow = CMPMenu::kFlowBTRole;
    CMPMenu* m = Open<CMPMenu>(51);
    ASSERT_NE(nullptr, m);
    m->m_nCursor = 0;
    m->GoNext();
    EXPECT_EQ(46, factory->GetCurrentMenuId());
    ASSERT_NE(nullptr, Manager());
    EXPECT_EQ(2, CGameNetwork::m_iNetworkMode);
    EXPECT_NE(0, Manager()->m_bIsParent);
    EXPECT_EQ(MPM3_STATE_CHOOSE_SIDE, Manager()->m_nCurState);

    factory->m_nFlow = CMPMenu::kFlowBTRole;
    m = Open<CMPMenu>(51);
    m->m_nCursor = 1;
    m->GoNext();
    EXPECT_EQ(45, factory->GetCurrentMenuId());
    ASSERT_NE(nullptr, Manager());
    EXPECT_EQ(2, CGameNetwork::m_iNetworkMode);
    // Role 2 is the side that searches for a host; a player who hosts has role 1.
    EXPECT_EQ(2, Manager()->GetRole());
}

TEST_F(MPEntry, WithoutBluetoothThePopupSaysSoInsteadOfWaitingOrSearching)
{
    // Bluetooth chosen on the play-mode page, and create or join on the role
    // page (reached back from the host list): each opens the popup with the
    // text that Bluetooth is not available, and nothing is started.
    struct Case {
        const char* what;
        int flow, cursor;
    };
    const Case cases[] = {{"Bluetooth play", -1, 1}, {"create", CMPMenu::kFlowBTRole, 0}, {"join", CMPMenu::kFlowBTRole, 1}};
    g_bluetooth = 0;
    for (const Case& c : cases) {
        // Put back each round, so that the check for a mode other than 2 speaks of this round
        // alone.
        CGameNetwork::m_iNetworkMode = 1;
        factory->m_nFlow = c.flow;
        CMPMenu* m = Open<CMPMenu>(51);
        ASSERT_NE(nullptr, m);
        m->m_nCursor = c.cursor;
        m->GoNext();
        EXPECT_EQ(47, factory->GetCurrentMenuId()) << c.what;
        EXPECT_EQ(CMPMenu::kFlowNoBluetooth, factory->m_nFlow) << c.what;
        EXPECT_EQ(nullptr, Manager()) << c.what;
        EXPECT_NE(2, CGameNetwork::m_iNetworkMode) << c.what;
        auto* popup = dynamic_cast<CMPErrorMenu*>(factory->GetCurrentMenu());
        ASSERT_NE(nullptr, popup);
        EXPECT_EQ(2278, popup->MessageTextId()) << c.what;
        popup->GoNext();
        EXPECT_EQ(51, factory->GetCurrentMenuId()) << c.what;
    }
    // One question for each of the three cases: the check is made at the tap, both on the
    // play-mode page and on the role page, and is not repeated by the popup.
    EXPECT_EQ(3, g_bluetoothAsked);
}

// --- Host list ----------------------------------------------------------------------

TEST_F(MPEntry, HostListPagesCountTheCreateRowInLocalPlay)
{
    struct Case {
        int mode, hosts;
        int pages;
        std::vector<int> labels;  // of the four rows of the first page
    };
    // Text 209 is the create row and 1516 a row to join. Local play has one row more than it has
    // hosts, four to a page: 3 hosts make 4 rows and 1 page, 4 hosts make 5 rows and 2 pages, 8
    // hosts make 9 rows and 3 pages. Bluetooth has no create row, so 4 devices still fit one page
    // and 5 need two. An empty list has one page.
    const Case cases[] = {
        {1, 0, 1, {209, 209, 209, 209}},
        {1, 3, 1, {209, 1516, 1516, 1516}},
        {1, 4, 2, {209, 1516, 1516, 1516}},
        {1, 7, 2, {209, 1516, 1516, 1516}},
        {1, 8, 3, {209, 1516, 1516, 1516}},
        {2, 0, 1, {1516, 1516, 1516, 1516}},
        {2, 4, 1, {1516, 1516, 1516, 1516}},
        {2, 5, 2, {1516, 1516, 1516, 1516}},
    };
    for (const Case& c : cases) {
        CMPGroupListMenu* list = HostList(c.mode, c.hosts);
        ASSERT_NE(nullptr, list);
        const std::string what = "mode " + std::to_string(c.mode) + ", " + std::to_string(c.hosts) + " hosts";
        EXPECT_EQ(c.hosts, list->m_nRowCount) << what;
        EXPECT_EQ(1, list->m_nPageNo) << what;
        EXPECT_EQ(c.pages, list->m_nPageCount) << what;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.labels[(size_t)i], list->RowLabel(i)) << what << " row " << i;
        // Paging forward up to the last page, then no further.
        for (int p = 2; p <= c.pages + 1; ++p) {
            // Page up is the step forward, to a higher page number. The loop takes one step more
            // than there are pages: with 3 pages it expects 2, 3 and 3 again.
            list->OnItemPageUp();
            list->DrawItems(&canvas);
            EXPECT_EQ(std::min(p, c.pages), list->m_nPageNo) << what;
        }
        // The way back, again with one step too many: with 3 pages it expects 2, 1 and 1 again.
        // With a single page the loop runs once and stays on page 1.
        for (int p = c.pages - 1; p >= 0; --p) {
            list->OnItemPageDown();
            list->DrawItems(&canvas);
            EXPECT_EQ(std::max(p, 1), list->m_nPageNo) << what;
        }
        // Row i of a page shows host m_nFirstShown + i. In local play the first page starts at -1,
        // the place of the create row, so that row 1 is host 0. Bluetooth starts at host 0.
        EXPECT_EQ(c.mode == 2 ? 0 : -1, list->m_nFirstShown) << what;
    }
}

TEST_F(MPEntry, SecondPageOfLocalPlayStartsWithTheFourthHost)
{
    CMPGroupListMenu* list = HostList(1, 4);
    ASSERT_NE(nullptr, list);
    list->OnItemPageUp();
    list->DrawItems(&canvas);
    EXPECT_EQ(2, list->m_nPageNo);
    // Rows are counted with the create row: the second page begins four rows on, and -1 + 4 = 3.
    EXPECT_EQ(3, list->m_nFirstShown);
    EXPECT_STREQ("host3", list->m_Rows[list->m_nFirstShown].name);
    EXPECT_EQ(1516, list->RowLabel(0));
    EXPECT_EQ(209, list->RowLabel(1)) << "the rows after the last host are empty create rows";
}

TEST_F(MPEntry, FullHostsAndHostsInTeamChoiceAreNotListed)
{
    CMultiPlayerManager3* mp = NewManager();
    mp->AddParentInfo(Host("full", 2));
    mp->AddParentInfo(Host("open"));
    mp->AddParentInfo(Host("moved on", 1, 1));
    // A name from the wire that fills its whole field.
    _Network_Discover_ParentInfo longName = Host("");
    // No terminating zero is left in the field, so code that treats it as a string must bound its
    // reading by the field's size.
    std::memset(longName.name, 'N', sizeof longName.name);
    mp->AddParentInfo(longName);
    CMPGroupListMenu* list = Open<CMPGroupListMenu>(45);
    ASSERT_NE(nullptr, list);
    list->DrawItems(&canvas);
    ASSERT_EQ(2, list->m_nRowCount);
    EXPECT_STREQ("open", list->m_Rows[0].name);
    // The index is the host's place in the manager's list, not its row. The full host at 0 was
    // left out, so the first row points to entry 1. Joining depends on this number once hosts are
    // skipped.
    EXPECT_EQ(1, list->m_Rows[0].index);
    // The copy is cut to 255 characters to keep a place for the terminating zero.
    EXPECT_EQ(255u, std::strlen(list->m_Rows[1].name));
    EXPECT_EQ(-1, list->m_Rows[2].index);
}

TEST_F(MPEntry, EmptyRowHostsAndCursorOffTheRowsDoesNothing)
{
    CMPGroupListMenu* list = HostList(1, 0);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(kMPTimeOutDefault, Manager()->GetReceiveTimeOut());
    list->m_nCursor = -1;
    // An action is left pending on purpose, to show that GoNext clears it even when the cursor is
    // on no row and nothing starts.
    list->m_nPendingAction = 2;
    list->GoNext();
    EXPECT_EQ(CMenu::kPendingNone, list->m_nPendingAction);
    EXPECT_EQ(45, factory->GetCurrentMenuId());
    // With no hosts, row 2 stands for host -1 + 2 = 1, which does not exist, so it acts as a
    // create row like the first.
    list->m_nCursor = 2;
    list->GoNext();
    EXPECT_EQ(46, factory->GetCurrentMenuId()) << "any empty row hosts";
    EXPECT_NE(0, Manager()->m_bIsParent);
    EXPECT_EQ(1, Manager()->GetRole());
}

TEST_F(MPEntry, BluetoothFirstRowOfTheSecondPageJoinsTheFifthDevice)
{
    CMPGroupListMenu* list = HostList(2, 5);
    ASSERT_NE(nullptr, list);
    list->OnItemPageUp();
    list->DrawItems(&canvas);
    EXPECT_EQ(4, list->m_nFirstShown);
    EXPECT_STREQ("host4", list->m_Rows[4].name);
    // An empty Bluetooth row does not host.
    list->m_nCursor = 1;
    // Row 1 of this page would be device 4 + 1 = 5, past the last one. In local play such a row
    // hosts; here the tap only drops the cursor.
    list->GoNext();
    EXPECT_EQ(-1, list->m_nCursor);
    EXPECT_EQ(45, factory->GetCurrentMenuId());
    list->m_nCursor = 0;
    list->GoNext();
    EXPECT_EQ(46, factory->GetCurrentMenuId()) << "the player list waits for the link";
}

TEST_F(MPEntry, JoiningAHostThatDoesNotAnswerStaysOnTheList)
{
    CMPGroupListMenu* list = HostList(1, 1);
    ASSERT_NE(nullptr, list);
    list->m_nCursor = 1;  // the host under the create row (its port 1 is closed)
    // A local join has to reach the host before the screen changes. A Bluetooth join differs:
    // there the player list opens first and waits for the link.
    list->GoNext();
    EXPECT_EQ(45, factory->GetCurrentMenuId());
}

TEST_F(MPEntry, BackFromTheHostListEndsTheSessionAndReturnsByMode)
{
    CMPGroupListMenu* list = HostList(1, 0);
    ASSERT_NE(nullptr, list);
    list->GoBack();
    EXPECT_EQ(51, factory->GetCurrentMenuId());
    EXPECT_EQ(CMPMenu::kPagePlayMode, dynamic_cast<CMPMenu*>(factory->GetCurrentMenu())->m_nState);
    EXPECT_EQ(nullptr, Manager());

    // Starting Bluetooth sets the network mode to 2, and by that mode the entry screen opens on
    // its role page instead of the play-mode page.
    list = HostList(2, 0);
    ASSERT_NE(nullptr, list);
    list->GoBack();
    EXPECT_EQ(51, factory->GetCurrentMenuId());
    EXPECT_EQ(CMPMenu::kPageBTRole, dynamic_cast<CMPMenu*>(factory->GetCurrentMenu())->m_nState);
    EXPECT_EQ(nullptr, Manager());
}

TEST_F(MPEntry, LongHostNamesScrollAndComeBackFromTheRightEdge)
{
    int offset = 7;
    CMPGroupListMenu::StepMarquee(offset, 270);
    EXPECT_EQ(0, offset) << "a name that fits stays centred";
    offset = 0;
    // The offset grows by one each step, so 300 steps from 0 bring it to 300, the width of the
    // name. The next step puts it at -270, the negative width of the box, and the name then moves
    // on from there by one again.
    for (int i = 0; i < 300; ++i)
        CMPGroupListMenu::StepMarquee(offset, 300);
    EXPECT_EQ(300, offset);
    CMPGroupListMenu::StepMarquee(offset, 300);
    EXPECT_EQ(-270, offset);
    CMPGroupListMenu::StepMarquee(offset, 300);
    EXPECT_EQ(-269, offset);
}

// --- Direct IP ----------------------------------------------------------------------

TEST_F(MPEntry, DirectIpHostsOrJoinsAndStaysWhenNothingStarts)
{
    // The port of the host a case makes, on loopback.
    const int port = std::atoi(std::getenv("TOLVANE_MP_PORT_BASE")) + 5;
    // The sixth port of the eight that belong to this process: a base of 46144 gives 46149. It is
    // typed into the box as text, so both forms are needed.
    const std::string portText = std::to_string(port);
    struct Case {
        const char* what;
        int flow;
        const char* address;
        std::string port;
        bool hostWaiting;  // another manager hosts at the port meanwhile
        int screen;
    };
    // The cases that stay on 57 each fail for a reason of their own. 300 is more than a part of an
    // IPv4 address can hold, 70000 is above the highest port 65535, 78x0 must not pass as 78, and
    // flow -1 is neither hosting nor joining.
    const Case cases[] = {
        {"host", CMPIPAddrMenu::kFlowServer, "127.0.0.1", portText, false, 46},
        {"host on a port taken", CMPIPAddrMenu::kFlowServer, "127.0.0.1", portText, true, 57},
        {"host at no address", CMPIPAddrMenu::kFlowServer, "127.0.0.300", portText, false, 57},
        {"join where nobody hosts", CMPIPAddrMenu::kFlowClient, "127.0.0.1", portText, false, 57},
        {"no road", -1, "127.0.0.1", portText, false, 57},
        {"port not a number", CMPIPAddrMenu::kFlowClient, "127.0.0.1", "78x0", false, 57},
        {"port out of range", CMPIPAddrMenu::kFlowClient, "127.0.0.1", "70000", false, 57},
    };
    for (const Case& c : cases) {
        // Lives for one round of the loop. When used, it holds the port while the screen tries to
        // host there, so that the second attempt to listen must fail.
        std::unique_ptr<CMultiPlayerManager3> waiting;
        if (c.hostWaiting) {
            waiting = std::make_unique<CMultiPlayerManager3>();
            ASSERT_EQ(1, waiting->StartServer("127.0.0.1", port)) << c.what;
        }
        factory->m_nFlow = c.flow;
        CMPIPAddrMenu* m = Open<CMPIPAddrMenu>(57);
        ASSERT_NE(nullptr, m);
        ASSERT_NE(nullptr, m->m_pAddressBox);
        EXPECT_STREQ(CMPIPAddrMenu::kDefaultPort, m->m_pPortBox->GetValue());
        m->m_pAddressBox->SetValue(c.address);
        m->m_pPortBox->SetValue(c.port.c_str());
        m->GoNext();
        EXPECT_EQ(c.screen, factory->GetCurrentMenuId()) << c.what;
        if (c.screen == 57) {
            EXPECT_TRUE(m->m_bShowNext) << c.what << ": the buttons come back for another try";
            EXPECT_TRUE(m->m_bShowBack) << c.what;
            EXPECT_FALSE(m->m_bConnecting) << c.what;
        } else {
            // The screen object can still be read after the change of screen, but its boxes are
            // gone and their pointers are null. Anything typed has to be read before leaving.
            EXPECT_EQ(nullptr, m->m_pAddressBox) << "leaving deletes the boxes";
            ASSERT_NE(nullptr, Manager());
            EXPECT_EQ(1, CGameNetwork::m_iNetworkMode) << "the local network's game";
            EXPECT_NE(0, Manager()->m_bIsParent);
            EXPECT_EQ(MPM3_STATE_CHOOSE_SIDE, Manager()->m_nCurState);
            EXPECT_EQ(port, Manager()->GetListenPort());
        }
        // Both possible holders of the port are dropped before the next round, since the cases
        // share one port. A host left over would make the next attempt to host fail or give the
        // joining case someone to reach.
        waiting.reset();
        game->DeleteMultiPlayerManager();
    }
}

TEST_F(MPEntry, DirectIpKeypadTypesIntoTheBoxUnderTheCursor)
{
    factory->m_nFlow = CMPIPAddrMenu::kFlowClient;
    CMPIPAddrMenu* m = Open<CMPIPAddrMenu>(57);
    ASSERT_NE(nullptr, m);
    // A key's tap: the cursor just before its item, then a move down.
    auto key = [&](int k) {
        // One less than the key's item, because the move down first steps onto the item and then
        // takes it as tapped. Afterwards the cursor is back on the box that received the key.
        m->m_nCursor = CMPIPAddrMenu::kKeyBase + k - 1;
        m->OnItemMoveDown();
    };
    // Nothing selected: the address box takes the keys.
    for (int i = 0; i < 20; ++i)
        key(CMPIPAddrMenu::kKeyErase);
    EXPECT_STREQ("", m->m_pAddressBox->GetValue());
    EXPECT_EQ(0, m->m_nCursor);
    // Keys 0 to 8 type the digits 1 to 9 and key 10 types 0. The sequence below therefore reads 1,
    // 2, 7, dot, 0, dot, 0, dot, 1.
    const int dot = CMPIPAddrMenu::kKeyDot;
    for (int k : {0, 1, 6, dot, 10, dot, 10, dot, 0})
        key(k);
    EXPECT_STREQ("127.0.0.1", m->m_pAddressBox->GetValue());
    for (int i = 0; i < 10; ++i)
        key(3);
    EXPECT_EQ(15u, std::strlen(m->m_pAddressBox->GetValue())) << "an address is at most 15 characters";
    // The port box: selected by its tap, digits only, five at most.
    m->m_nCursor = 0;
    m->OnItemMoveDown();
    EXPECT_EQ(1, m->m_nCursor);
    // A port has at most five digits, so six erasures empty the box, and at least one falls on an
    // empty box and must do no harm.
    for (int i = 0; i < 6; ++i)
        key(CMPIPAddrMenu::kKeyErase);
    m->OnHardwareKey('9', false);
    m->OnHardwareKey('.', false);
    m->OnHardwareKey('x', false);
    // The box holds 9 by now, as the dot and the x were refused. These keys type 0, 2, 3, 4, 5 and
    // 6; after 0, 2, 3 and 4 it has its five digits, and the last two are dropped.
    for (int k : {10, 1, 2, 3, 4, 5})
        key(k);
    EXPECT_STREQ("90234", m->m_pPortBox->GetValue());
    EXPECT_EQ(1, m->m_nCursor) << "a key leaves the cursor on its box";
}

TEST_F(MPEntry, DirectIpBoxesFollowTheCursorAndPulse)
{
    CMPIPAddrMenu* m = Open<CMPIPAddrMenu>(57);
    ASSERT_NE(nullptr, m);
    // The first move down lands on the address box and the second on the port box; the box under
    // the cursor is the active one, and the other is switched off.
    m->OnItemMoveDown();
    EXPECT_TRUE(m->m_pAddressBox->IsActive());
    EXPECT_FALSE(m->m_pPortBox->IsActive());
    m->OnItemMoveDown();
    EXPECT_FALSE(m->m_pAddressBox->IsActive());
    EXPECT_TRUE(m->m_pPortBox->IsActive());
    // Only the green part changes. It falls from 0xb0, 176, to 0x80, 128, over 16 steps, which is
    // 3 a step. At step 33 it is 0xad, 173, or 176 - 3: one step into the next round of 32.
    EXPECT_EQ(0xa000b000u, CMPIPAddrMenu::CursorBoxColour(0));
    EXPECT_EQ(0xa0008000u, CMPIPAddrMenu::CursorBoxColour(16));
    EXPECT_EQ(0xa000ad00u, CMPIPAddrMenu::CursorBoxColour(33));
    m->GoBack();
    EXPECT_EQ(51, factory->GetCurrentMenuId());
}

// --- Error popup --------------------------------------------------------------------

TEST_F(MPEntry, ErrorPopupShowsTheMessageOfTheFlowValue)
{
    struct Case {
        int flow;
        bool manager;
        const char* otherName;
        int text;
    };
    // Some flow values are themselves the text to show, such as 1821 and 2046. The others depend
    // on the other player's name: with a name, 30400, -1 and 3 give the disconnection text 2052,
    // and without one the general text 1511 is used. 2055 gives 1511 even when the name is known.
    const Case cases[] = {
        {2046, false, "", 2046},      {1821, true, "Device2", 1821}, {1822, true, "Device2", 1822},
        {2055, true, "Device2", 1511}, {30400, true, "Device2", 2052}, {30400, true, "", 1511},
        {-1, true, "Device2", 2052},   {3, true, "Device2", 2052},     {-1, false, "", 1511},
    };
    for (const Case& c : cases) {
        if (c.manager) {
            CMultiPlayerManager3* mp = NewManager();
            mp->StartHost();
            mp->SetPlayerInfo(c.otherName, 1);
        } else {
            // A round before may have left a manager, and the popup would take the name from it.
            game->DeleteMultiPlayerManager();
        }
        // Set by hand so that the check below shows that opening the popup clears it.
        game->m_bHostLost = true;
        factory->m_nFlow = c.flow;
        CMPErrorMenu* e = Open<CMPErrorMenu>(47);
        ASSERT_NE(nullptr, e);
        EXPECT_STREQ(c.otherName, e->m_szOtherName) << c.flow;
        EXPECT_FALSE(game->m_bHostLost) << c.flow;
        EXPECT_EQ(c.text, e->MessageTextId()) << c.flow;
        // Opening and earlier rounds may have drawn on the shared canvas. After this, fills[0] is
        // the first rectangle of this popup, 797 wide and 366 high.
        canvas.fills.clear();
        e->DrawItems(&canvas);
        ASSERT_FALSE(canvas.fills.empty());
        EXPECT_EQ((std::vector<int>{29, 64, 854 - 57, 366, 0x60000000}), canvas.fills[0]) << c.flow;
        // For the disconnection text m_nWaitTextId is left unchecked, so this test promises
        // nothing about its value in that case.
        if (c.text != CMPErrorMenu::kDisconnectText) {
            EXPECT_EQ(c.text, e->m_nWaitTextId) << c.flow;
        }
        if (c.manager) {
            ASSERT_NE(nullptr, Manager()) << "the popup keeps the manager until its button";
            EXPECT_EQ(MPM3_STATE_NONE, Manager()->m_nCurState) << "but the session has left its states";
        }
    }
}

// A player who left on purpose is named as having left, not as lost.
TEST_F(MPEntry, ErrorPopupSaysThatTheOtherPlayerLeftWhenHisPhoneSaidSo)
{
    CMultiPlayerManager3* mp = NewManager();
    mp->StartHost();
    mp->SetPlayerInfo("Device2", 1);
    mp->EnterMPState(MPM3_STATE_RESULT, 0, 0, 0);
    const uint8_t leave[2] = {MPM3_MSG_LEAVE, 0};
    // The leave message comes from player 1 as two bytes, its type and a zero. The manager is
    // updated after it has been received, and only then is the other player asked about.
    mp->HandleReceivedData(1, const_cast<uint8_t*>(leave), 2);
    mp->UpdateMPManager();
    ASSERT_TRUE(mp->PeerLeft());
    // The other player no longer counts as valid, yet the popup below still has to name him, so
    // his name must outlast his leaving.
    EXPECT_EQ(1, mp->GetValidPlayerCount());
    CMPErrorMenu* e = Open<CMPErrorMenu>(47);
    ASSERT_NE(nullptr, e);
    EXPECT_STREQ("Device2", e->m_szOtherName);
    EXPECT_EQ(CMPErrorMenu::kLeftText, e->MessageTextId());
    canvas.fills.clear();
    e->DrawItems(&canvas);
    EXPECT_FALSE(canvas.fills.empty());
    // A session lost without a word keeps the disconnection message.
    e->GoNext();
    // A new manager has received no leave message. With the same name and flow value, the text now
    // goes back to the disconnection one, so the mark of having left must not carry over from the
    // old session.
    mp = NewManager();
    mp->StartHost();
    mp->SetPlayerInfo("Device2", 1);
    e = Open<CMPErrorMenu>(47);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(CMPErrorMenu::kDisconnectText, e->MessageTextId());
}

TEST_F(MPEntry, ErrorPopupButtonEndsTheSessionAndOpensTheEntry)
{
    CMultiPlayerManager3* mp = NewManager();
    mp->StartHost();
    // The other player's name as received, filling the whole record.
    std::memset(mp->GetPlayerRecord(1)->name, 'X', sizeof mp->GetPlayerRecord(1)->name);
    factory->m_nFlow = 30400;
    CMPErrorMenu* e = Open<CMPErrorMenu>(47);
    ASSERT_NE(nullptr, e);
    // The record holds no terminating zero, so the popup's copy must stop by itself and add one.
    EXPECT_EQ(255u, std::strlen(e->m_szOtherName));
    EXPECT_TRUE(e->m_bShowNext);
    EXPECT_FALSE(e->m_bShowBack);
    e->GoNext();
    EXPECT_EQ(nullptr, Manager());
    EXPECT_EQ(51, factory->GetCurrentMenuId());
    // Back at -1, the entry screen opens on its play-mode page and does not take the old error
    // code for a road of its own.
    EXPECT_EQ(-1, factory->m_nFlow);
    EXPECT_FALSE(game->m_bHostLost) << "leaving a session is not a lost host";
}

TEST_F(MPEntry, ErrorPopupNameScrollsWhenWiderThanItsBox)
{
    int offset = 3;
    // The box is 60 less than the screen: 854 - 60 = 794. A name 700 wide fits, so its offset goes
    // to 0 whatever it was before.
    CMPErrorMenu::StepMarquee(offset, 700, 854);
    EXPECT_EQ(0, offset);
    // One step short of the limit: the first step reaches 794, and the second jumps to -794, as
    // far on the other side.
    offset = 793;
    CMPErrorMenu::StepMarquee(offset, 900, 854);
    EXPECT_EQ(794, offset);
    CMPErrorMenu::StepMarquee(offset, 900, 854);
    EXPECT_EQ(60 - 854, offset);
}

// --- Bluetooth reports ----------------------------------------------------------------

// A Bluetooth client whose discovery listed one host (peer 1), the game's
// menus being the factory under test; its links are Unix stream sockets in
// a folder where no host listens, so a connection attempt fails at once.
class MPBluetoothReports : public MPEntry {
protected:
    // The base class goes first, because the game and the factory must exist before they are
    // joined at the end.
    void SetUp() override
    {
        MPEntry::SetUp();
        const std::string dir = testsupport::MakeTempDir("mpbt");
        ASSERT_FALSE(dir.empty());
        // The fixture owns the sockets and lends the Bluetooth layer a plain pointer, so that
        // pointer has to be taken back before they are destroyed.
        sockets.reset(BT_UnixSockets(QString::fromStdString(dir)));
        BT_SetLinkSockets(sockets.get());
        BT_SetNameFile(QString::fromStdString(dir + "/BTNAME.SAV"));
        // Reports that arrive outside any screen change menus through the game's factory, so the
        // game has to be given the one whose screen the tests read.
        game->SetMenuFactory(factory.get());
    }
    void TearDown() override
    {
        // The session ends first, while its sockets and the factory are still in place. The game
        // then gives up the factory before the base class destroys it.
        game->DeleteMultiPlayerManager();
        game->SetMenuFactory(nullptr);
        BT_SetLinkSockets(nullptr);
        BT_SetNameFile(QString());
        MPEntry::TearDown();
    }
    // The client on the host list: its discovery's host first, then a second
    // host entry (peer 2) as another discovery would have listed it.
    CMPGroupListMenu* Listed()
    {
        CMultiPlayerManager3* mp = NewManager();
        mp->StartBluetooth(false);
        QBluetooth_Ctr* c = Net_GetController(CGameNetwork::m_iBluetoochHandle);
        // A fatal assertion cannot be used in a function that returns a pointer, so the failure is
        // noted and null is returned for the caller to assert on.
        EXPECT_NE(nullptr, c);
        if (!c)
            return nullptr;
        c->onDeviceFound(QStringLiteral("AA:00:00:00:00:01"), QVariantMap{{QStringLiteral("Name"), "VA11 one"}});
        _Network_Discover_ParentInfo e = Host("VA11 two");
        // The port field carries the peer number over Bluetooth. This entry goes straight into the
        // manager's list, so the controller does not know the device and its reports leave the
        // entry alone.
        e.port = 2;
        mp->AddParentInfo(e);
        CMPGroupListMenu* list = Open<CMPGroupListMenu>(45);
        if (list)
            list->DrawItems(&canvas);
        return list;
    }
    // A change of game state can still be waiting to take effect, as no game update is run here,
    // so a state that is current or pending counts.
    bool InMenusState() const
    {
        return game->GetCurrenGameState() == CGameState::GS_MENU || game->GetPendingGameState() == CGameState::GS_MENU;
    }
    QBluetooth_Ctr* Controller() { return Net_GetController(CGameNetwork::m_iBluetoochHandle); }

    std::unique_ptr<IBTLinkSockets> sockets;
};

TEST_F(MPBluetoothReports, AHostOutOfReachLeavesTheHostList)
{
    ASSERT_NE(nullptr, Listed());
    ASSERT_EQ(2, Manager()->GetParentCount());
    Controller()->onDeviceDisappeared(QStringLiteral("AA:00:00:00:00:01"));
    EXPECT_EQ(45, factory->GetCurrentMenuId());
    // Nobody was connected to the lost host, so this is no error: no popup opens and the flow
    // value stays as it was.
    EXPECT_EQ(-1, factory->m_nFlow);
    ASSERT_EQ(1, Manager()->GetParentCount());
    // The entry after it moved up into its place.
    EXPECT_EQ(2, Manager()->GetParentInfo(0).port);
    EXPECT_STREQ("VA11 two", Manager()->GetParentInfo(0).name);

    // The adapter switched off: every listed host without a link goes.
    ASSERT_NE(nullptr, Listed());
    Controller()->onAdapterPropertyChanged(QStringLiteral("Powered"), QDBusVariant(false));
    EXPECT_EQ(1, Manager()->GetParentCount());
    EXPECT_EQ(2, Manager()->GetParentInfo(0).port) << "only the controller's own host was out of reach";
    EXPECT_EQ(45, factory->GetCurrentMenuId());
}

TEST_F(MPBluetoothReports, LostOrFailedLinksOpenTheErrorScreenFromTheMenusState)
{
    struct Case {
        const char* what;
        int flow;  // the error code screen 47 shows
    };
    // The flow value also chooses the way the test goes: 1 is a connection that never came about,
    // and 30400 is a host lost after it was chosen.
    const Case cases[] = {
        {"the chosen host goes out of reach while the player list waits", 30400},
        {"the connection to the chosen host fails", 1},
        {"the host's link ends", 30400},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        factory->m_nFlow = -1;
        // Started outside the menus, so that the later check shows the report itself bringing the
        // game back to them.
        game->SetGameState(CGameState::GS_SPLASH);
        CMPGroupListMenu* list = Listed();
        ASSERT_NE(nullptr, list);
        ASSERT_FALSE(InMenusState());
        if (k.flow == 1) {
            // A tap on the host's row: the player list opens, the attempt fails.
            list->m_nCursor = 0;
            list->GoNext();
        } else {
            // The player list is opened directly, with no attempt to connect. A tap would fail at
            // once in this folder and give flow 1 before the report under test.
            factory->ChangeMenu(46, 0);
            int peer = 1;
            // The two cases with 30400 are told apart by the words of their description, so
            // rewording the first one would send it down the other branch.
            if (std::string(k.what).find("out of reach") != std::string::npos)
                Controller()->onDeviceDisappeared(QStringLiteral("AA:00:00:00:00:01"));
            else
                Manager()->ConnectionStateChanged(NET_STATE_DISCONNECTED, &peer, 0);
        }
        EXPECT_EQ(47, factory->GetCurrentMenuId());
        EXPECT_EQ(k.flow, factory->m_nFlow);
        EXPECT_TRUE(InMenusState());
        // Ends this round's session before the next one sets the splash state and starts a new
        // search.
        game->DeleteMultiPlayerManager();
    }
}

}  // namespace
