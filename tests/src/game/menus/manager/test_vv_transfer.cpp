// The club manager career's transfer screens, driven through the menu
// factory of a booted game: the panel's values, the release and purchase
// checks and popups, the bid lists' pages, the gestures, where each screen
// leads, and a release and a purchase carried through the season into the
// save file and the next match's squad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "engine/render/Graphics.h"
#include "src/game/Cheat.h"
#include "src/game/EngineObjects.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/manager/MasterLeagueReleaseMenu.h"
#include "src/game/menus/manager/MasterLeagueTeamValueMenu.h"
#include "src/game/menus/manager/MasterLeagueTransResultMenu.h"
#include "src/game/menus/manager/MasterLeagueTransferInfoMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/game/modes/rulers/RulerRecords.h"
#include "src/system/Touchpad.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

using editortest::EditorFixture;

// Clubs of the leagues (the national teams come first).
const uint16_t kUserTeam = 100;
const uint16_t kSellerTeam = 101;

int AlwaysZero(void*, int) { return 0; }

CPlayerInfo Record(int year, int month, int looks)
{
    CPlayerInfo p{};
    const unsigned date = (unsigned)((year - 1960) << 9 | month << 5 | 15);
    p.data[CPlayerInfo::kBirthDate] = (uint8_t)(date & 0xFF);
    p.data[CPlayerInfo::kBirthDate + 1] = (uint8_t)(date >> 8);
    p.data[CPlayerInfo::kLooks] = (uint8_t)looks;
    return p;
}

class CareerTransfer : public EditorFixture {
protected:
    void TearDown() override
    {
        Math::SetRandomSource(nullptr, nullptr);
        if (CTournament* t = CTournament::GetTournament())
            t->ExitTournament();
        EditorFixture::TearDown();
    }
    CMasterLeague* StartCareer()
    {
        CTournament* t = CTournament::GetTournament();
        t->EnterTournament(CL_MASTER_LEAGUE);
        EXPECT_TRUE(t->NewTournament());
        // As the club picker starts it.
        t->InitTournament(kUserTeam);
        return dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
    }
    static std::vector<unsigned short> Squad(int team)
    {
        std::vector<unsigned short> ids;
        CDataBase::GetTeamPlayIDs(team, ids);
        return ids;
    }
    // Brings a club's squad to n players by releasing its last ones.
    static void ShrinkTo(int team, size_t n)
    {
        CTournament* store = CDataBase::GetCurrentDataBase();
        std::vector<unsigned short> ids = Squad(team);
        while (ids.size() > n && store->ReleaseToNoneById(team, ids.back()))
            ids = Squad(team);
        ASSERT_EQ(n, Squad(team).size());
    }
    CMasterLeagueReleaseMenu* Release()
    {
        Show(85);
        return Current<CMasterLeagueReleaseMenu>();
    }
    CMasterLeagueTeamValueMenu* Market(int team)
    {
        m_f->GetTeamPanel(0).team = team;
        Show(102);
        return Current<CMasterLeagueTeamValueMenu>();
    }
    // One frame of the touch pad with the finger at (x, y), then the screen's
    // touch handling.
    void Finger(CMLTransferBaseMenu* m, int x, int y, bool down)
    {
        m_game->GetTouchpad()->Update((float)x, (float)y, down);
        m->UpdateTouchpad();
    }
};

// --- The panel's values ----------------------------------------------------------------

TEST_F(CareerTransfer, PanelValuesFromThePlayerRecord)
{
    struct Age {
        int year, month, age;
    };
    // October's players count one year more than November's of the same year.
    const Age ages[] = {{1985, 1, 25}, {1985, 10, 25}, {1985, 11, 24}, {1985, 12, 24}, {1992, 6, 18}, {1960, 3, 50}};
    for (const Age& a : ages)
        EXPECT_EQ(a.age, CMLTransferBaseMenu::AgeOf(Record(a.year, a.month, 0))) << a.year << "-" << a.month;

    struct Colour {
        int value;
        uint32_t argb;
    };
    const Colour colours[] = {{99, 0xFFB10000}, {95, 0xFFB10000}, {94, 0xFFEB3434}, {90, 0xFFEB3434},
                              {89, 0xFFE76B11}, {80, 0xFFE76B11}, {79, 0xFF00A000}, {70, 0xFF00A000},
                              {69, 0xFFFFFFFF}, {0, 0xFFFFFFFF}};
    for (const Colour& c : colours)
        EXPECT_EQ(c.argb, CMLTransferBaseMenu::AbilityColour(c.value)) << c.value;

    struct Looks {
        int byte, lean, foot;
    };
    // A build nibble past the table's five words shows the first word.
    const Looks looks[] = {{0x00, 1320, 1537}, {0x11, 1530, 1536}, {0x42, 1533, 2126}, {0x7F, 1320, 2126}};
    for (const Looks& l : looks) {
        const CPlayerInfo p = Record(1990, 1, l.byte);
        EXPECT_EQ(l.lean, CMLTransferBaseMenu::LeanText(p)) << l.byte;
        EXPECT_EQ(l.foot, CMLTransferBaseMenu::FootText(p)) << l.byte;
    }
    CPlayerInfo p = Record(1990, 1, 0);
    p.data[CPlayerInfo::kPositionFlags] = 0x41;  // keeper and a midfield flag
    const std::vector<int> names = CMLTransferBaseMenu::PositionTexts(p);
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ(3, names[0]) << "the keeper first";

    // Ids from the career's lists name a player of the database or nothing.
    const int count = CTournament::GetTournament()->GetPlayerCount();
    ASSERT_GT(count, 0);
    struct Id {
        int id;
        bool found;
    };
    const Id ids[] = {{0, true}, {count - 1, true}, {count, false}, {-1, false}, {(short)0xFFFF, false}};
    for (const Id& i : ids)
        EXPECT_EQ(i.found, CMLTransferBaseMenu::PlayerById(i.id) != nullptr) << i.id;
}

// --- Release ---------------------------------------------------------------------------

TEST_F(CareerTransfer, ReleaseAsksOrRefusesByMoneyAndSquadSize)
{
    CMasterLeague* c = StartCareer();
    ASSERT_NE(nullptr, c);
    ShrinkTo(kUserTeam, 17);
    CMasterLeagueReleaseMenu* m = Release();
    ASSERT_NE(nullptr, m);
    ASSERT_EQ(17u, m->m_players.size());
    const int value = m->m_players[0].Value();
    const unsigned short id = (unsigned short)m->m_players[0].Id();

    struct Case {
        int left;
        bool confirm;
        int message;
    };
    // The half of an odd value is rounded down; the money left must exceed it.
    const Case cases[] = {{value / 2, false, 1}, {value / 2 + 1, true, 0}};
    for (const Case& k : cases) {
        c->SetBudget(k.left);
        m = Release();
        m->GoNext();
        EXPECT_EQ(k.confirm, m->m_bConfirmOpen) << k.left;
        EXPECT_EQ(!k.confirm, m->m_bMessageOpen) << k.left;
        EXPECT_EQ(k.message, m->m_nMessageType);
        EXPECT_EQ(1, m->m_nTouchVariant);
        EXPECT_FALSE(m->m_bShowNext || m->m_bShowBack);
        // Back does nothing on a notice and closes the question unchanged.
        m->GoBack();
        EXPECT_EQ(85, m_f->GetCurrentMenuId());
        EXPECT_EQ(!k.confirm, m->m_bMessageOpen);
        if (!k.confirm)
            m->GoNext();  // the notice's button
        EXPECT_FALSE(m->m_bConfirmOpen || m->m_bMessageOpen);
        EXPECT_EQ(0, m->m_nTouchVariant);
        EXPECT_EQ(17u, Squad(kUserTeam).size());
    }

    // Confirmed: the player leaves, the club pays half his value.
    c->SetBudget(10000);
    m = Release();
    m->GoNext();
    ASSERT_TRUE(m->m_bConfirmOpen);
    m->m_nCursor = CMLTransferBaseMenu::kConfirmItem;
    m->GoNext();
    EXPECT_FALSE(m->m_bConfirmOpen);
    const std::vector<unsigned short> squad = Squad(kUserTeam);
    EXPECT_EQ(16u, squad.size());
    EXPECT_EQ(squad.end(), std::find(squad.begin(), squad.end(), id));
    EXPECT_EQ(10000 - value / 2, c->GetBudget());
    EXPECT_EQ(10000 - value / 2, m->m_nBudget) << "the header follows";
    EXPECT_EQ(16u, m->m_players.size());

    // Sixteen players: the squad cannot shrink further.
    m->GoNext();
    EXPECT_TRUE(m->m_bMessageOpen);
    EXPECT_EQ(2, m->m_nMessageType);
    m->GoNext();
    EXPECT_FALSE(m->m_bMessageOpen);
    EXPECT_EQ(16u, Squad(kUserTeam).size());
}

TEST_F(CareerTransfer, ReleaseListFollowsTheLineUpOrderAndScrolls)
{
    CMasterLeague* c = StartCareer();
    ASSERT_NE(nullptr, c);
    c->SetBudget(10000);
    ShrinkTo(kUserTeam, 18);
    SingleRuleStrategyItem* item = c->GetStrateygItemForComposeRule();
    int32_t* order = item->values + SingleRuleStrategyItem::kSquadOrder;
    const std::vector<unsigned short> squad = Squad(kUserTeam);

    // A never-set order is stored as the squad order.
    order[0] = -1;
    CMasterLeagueReleaseMenu* m = Release();
    ASSERT_NE(nullptr, m);
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(k, order[k]);
    // A set order decides the rows; an order naming a member past the squad
    // (a damaged save) is not used.
    std::swap(order[0], order[3]);
    m = Release();
    EXPECT_EQ(squad[3], (unsigned short)m->m_players[0].Id());
    EXPECT_EQ(squad[0], (unsigned short)m->m_players[3].Id());
    order[5] = 40;
    m = Release();
    EXPECT_EQ(squad[0], (unsigned short)m->m_players[0].Id());
    order[5] = 5;

    // Eleven rows: the highlight walks down, then the list; it stops at the end.
    const int rows = m->VisibleRows();
    for (int i = 0; i < 30; ++i)
        m->OnItemMoveDown();
    EXPECT_EQ(rows - 1, m->m_nHighlight);
    EXPECT_EQ(18 - rows, m->m_nFirstRow);
    EXPECT_EQ(17, m->SelectedIndex());
    m->OnItemMoveUp();
    EXPECT_EQ(rows - 2, m->m_nHighlight);
    for (int i = 0; i < 30; ++i)
        m->OnItemMoveUp();
    EXPECT_EQ(0, m->m_nHighlight);
    EXPECT_EQ(0, m->m_nFirstRow);

    // Releasing the last player of the scrolled list keeps a valid selection.
    for (int i = 0; i < 30; ++i)
        m->OnItemMoveDown();
    m->GoNext();
    ASSERT_TRUE(m->m_bConfirmOpen);
    m->m_nCursor = CMLTransferBaseMenu::kConfirmItem;
    m->GoNext();
    ASSERT_EQ(17u, m->m_players.size());
    EXPECT_GE(m->SelectedIndex(), 0);
    EXPECT_LE(m->SelectedIndex(), 16);
    EXPECT_LE(m->m_nFirstRow + rows, 17);

    // Back from the list: the hub.
    m->GoBack();
    EXPECT_EQ(81, m_f->GetCurrentMenuId());
}

// --- Purchase --------------------------------------------------------------------------

TEST_F(CareerTransfer, PurchaseAsksOrRefusesAndListsABidOnce)
{
    CMasterLeague* c = StartCareer();
    ASSERT_NE(nullptr, c);
    ShrinkTo(kSellerTeam, 18);
    CMasterLeagueTeamValueMenu* m = Market(kSellerTeam);
    ASSERT_NE(nullptr, m);
    ASSERT_EQ(18u, m->m_players.size());
    const int value = m->m_players[0].Value();
    const unsigned short id = (unsigned short)m->m_players[0].Id();

    // The money left must exceed the price.
    c->SetBudget(value);
    m = Market(kSellerTeam);
    m->GoNext();
    EXPECT_TRUE(m->m_bMessageOpen);
    EXPECT_EQ(1, m->m_nMessageType);
    m->GoNext();
    EXPECT_FALSE(m->m_bMessageOpen);

    // A bid: the player leaves the list, the money is committed.
    c->SetBudget(100000);
    m = Market(kSellerTeam);
    m->GoNext();
    ASSERT_TRUE(m->m_bConfirmOpen);
    m->m_nCursor = CMLTransferBaseMenu::kConfirmItem;
    m->GoNext();
    EXPECT_EQ(std::vector<uint16_t>{id}, c->GetTodoTransfers());
    EXPECT_EQ(17u, m->m_players.size());
    EXPECT_EQ(value, m->m_nUsedMoney);
    EXPECT_EQ(100000 - value, m->m_nLeftMoney);

    // Entered again, the club's list leaves out the player already bid for.
    m = Market(kSellerTeam);
    EXPECT_EQ(17u, m->m_players.size());
    for (const CPlayerInfo& p : m->m_players)
        EXPECT_NE(id, (unsigned short)p.Id());

    // The club's list as shown falls to 16: no more from it.
    m->GoNext();
    m->m_nCursor = CMLTransferBaseMenu::kConfirmItem;
    m->GoNext();
    ASSERT_EQ(16u, m->m_players.size());
    m->GoNext();
    EXPECT_TRUE(m->m_bMessageOpen);
    EXPECT_EQ(2, m->m_nMessageType);
    m->GoNext();

    // Cancel on the question leaves everything as it was.
    ShrinkTo(kSellerTeam + 1, 18);
    m = Market(kSellerTeam + 1);
    m->GoNext();
    ASSERT_TRUE(m->m_bConfirmOpen);
    m->m_nCursor = CMLTransferBaseMenu::kCancelItem;
    m->GoNext();
    EXPECT_FALSE(m->m_bConfirmOpen);
    EXPECT_EQ(18u, m->m_players.size());
    EXPECT_EQ(2u, c->GetTodoTransfers().size());
    m->GoBack();
    EXPECT_EQ(16, m_f->GetCurrentMenuId()) << "back to the club picker";
}

TEST_F(CareerTransfer, PurchaseRefusedWhenTheSquadAndTheBidsFillThirtyPlaces)
{
    CMasterLeague* c = StartCareer();
    ASSERT_NE(nullptr, c);
    c->SetBudget(1000000);
    CTournament* store = CDataBase::GetCurrentDataBase();
    // A squad of 20 and ten bids from other clubs.
    ShrinkTo(kUserTeam, std::min<size_t>(Squad(kUserTeam).size(), 20));
    for (int t = 120; Squad(kUserTeam).size() < 20 && t < 160; ++t)
        store->TransferPlayerByID(kUserTeam, Squad(t).front());
    ASSERT_EQ(20u, Squad(kUserTeam).size());
    for (int t = 160; c->GetTodoTransfers().size() < 10 && t < 200; ++t)
        c->AddTodoTransfer(Squad(t).front());
    ASSERT_EQ(10u, c->GetTodoTransfers().size());
    ASSERT_TRUE(c->IsTodoTransferTeamFull());
    CMasterLeagueTeamValueMenu* m = Market(kSellerTeam);
    ASSERT_NE(nullptr, m);
    m->GoNext();
    EXPECT_TRUE(m->m_bMessageOpen);
    EXPECT_EQ(3, m->m_nMessageType);
}

// --- The bid lists ---------------------------------------------------------------------

TEST_F(CareerTransfer, BidListsPageByElevenRows)
{
    CMasterLeague* c = StartCareer();
    ASSERT_NE(nullptr, c);
    // An empty list: no panel, and both buttons lead to the hub.
    Show(103);
    auto* info = Current<CMasterLeagueTransferInfoMenu>();
    ASSERT_NE(nullptr, info);
    EXPECT_TRUE(info->m_players.empty());
    EXPECT_EQ(-1, info->SelectedIndex());
    EXPECT_FALSE(info->m_bShowNext);
    info->OnItemMoveDown();
    EXPECT_EQ(0, info->m_nHighlight);
    info->GoNext();
    EXPECT_EQ(81, m_f->GetCurrentMenuId());

    c->SetBudget(1000000);
    for (int t = 160; c->GetTodoTransfers().size() < 3 && t < 200; ++t)
        c->AddTodoTransfer(Squad(t).front());
    Show(103);
    info = Current<CMasterLeagueTransferInfoMenu>();
    ASSERT_EQ(3u, info->m_players.size());
    EXPECT_EQ(c->GetTodoTransfers()[1], (uint16_t)info->m_players[1].Id());

    // Twelve entries and fourteen: the second page holds what is left.
    for (CMLTransferBaseMenu* m : {(CMLTransferBaseMenu*)info, (CMLTransferBaseMenu*)nullptr}) {
        if (!m) {
            Show(104);
            m = Current<CMasterLeagueTransResultMenu>();
            ASSERT_NE(nullptr, m);
            EXPECT_TRUE(m->m_bShowNext);
            EXPECT_FALSE(m->m_bShowBack);
        }
        const CPlayerInfo one = info->m_players.empty() ? CPlayerInfo{} : info->m_players[0];
        m->m_players.assign(m == info ? 12 : 14, one);
        m->m_nHighlight = 10;
        m->OnItemMoveDown();
        EXPECT_EQ(11, m->m_nHighlight);
        EXPECT_EQ(11, m->m_nFirstRow);
        EXPECT_EQ(11, m->SelectedIndex());
        for (int i = 0; i < 5; ++i)
            m->OnItemMoveDown();
        EXPECT_EQ((int)m->m_players.size() - 1, m->m_nHighlight) << "the last entry stays selected";
        // The bid list sounds only when the selection moves; the results list
        // sounds on every step of a drag, moved or not.
        m->m_sounds.clear();
        m->OnItemMoveDown();
        EXPECT_TRUE(m->m_sounds.empty());
        if (m != info) {
            Finger(m, 200, 150, true);
            Finger(m, 200, 170, true);
            Finger(m, 200, 170, false);
            EXPECT_EQ(std::vector<unsigned>{373}, m->m_sounds);
            EXPECT_EQ((int)m->m_players.size() - 1, m->m_nHighlight);
        }
        m->OnItemMoveUp();
        m->OnItemMoveUp();
        m->OnItemMoveUp();
        m->OnItemMoveUp();
        EXPECT_EQ(m == info ? 7 : 9, m->m_nHighlight);
        EXPECT_EQ(0, m->m_nFirstRow);
    }
}

TEST_F(CareerTransfer, ResultsListTheBoughtPlayersAndContinueTheSeason)
{
    CMasterLeague* c = StartCareer();
    ASSERT_NE(nullptr, c);
    // A day whose round goes on without the user's club: the round is played
    // and the hub opens.
    int guard = 0;
    while (!(c->HasMatch() && !c->HasMyMatch()) && guard++ < 104) {
        if (c->HasMyMatch())
            c->GotoNextRound();
        c->GoToNextMatchDay();
    }
    ASSERT_TRUE(c->HasMatch() && !c->HasMyMatch()) << "no such day in the first season";
    {
        Show(104);
        auto* m = Current<CMasterLeagueTransResultMenu>();
        ASSERT_NE(nullptr, m);
        m->GoBack();
        EXPECT_EQ(104, m_f->GetCurrentMenuId()) << "back does nothing";
        IMatchRuler* today = c->GetCurTypeRuler();
        ASSERT_NE(nullptr, today);
        const int before = today->GetCurRound();
        m->GoNext();
        EXPECT_EQ(81, m_f->GetCurrentMenuId());
        EXPECT_EQ(before + 1, (int)today->GetCurRound()) << "the day's round is played";
    }
    // A day of the user's match: both clubs and their formations are set up
    // and the kit selection opens.
    for (int i = 0; i < 104 && !c->HasMyMatch(); ++i)
        c->GoToNextMatchDay();
    ASSERT_TRUE(c->HasMyMatch());
    Show(104);
    auto* m = Current<CMasterLeagueTransResultMenu>();
    ASSERT_NE(nullptr, m);
    m->GoNext();
    EXPECT_EQ(2, m_f->GetCurrentMenuId());
    const uint32_t match = c->GetCurMatch();
    _NewMatchInfo* info = m_game->GetAIManager()->GetDevice()->GetMatchInfo();
    for (int side = 0; side < 2; ++side) {
        const int id = side == 0 ? (int)(match & 0xFFFF) : (int)(match >> 16);
        EXPECT_EQ(id, m_f->GetTeamPanel(side).team);
        EXPECT_EQ(id, info->m_nTeamID[side]);
        EXPECT_EQ(m_f->GetTeamPanel(side).info.Formation(), info->m_nFormation[side]);
    }
}

// --- Gestures --------------------------------------------------------------------------

TEST_F(CareerTransfer, ListDragStepsAndPanelSwipeTurnsThePage)
{
    CMasterLeague* c = StartCareer();
    ASSERT_NE(nullptr, c);
    CMasterLeagueReleaseMenu* m = Release();
    ASSERT_NE(nullptr, m);
    // One pixel a frame: a step every 14 pixels.
    Finger(m, 200, 150, true);
    for (int y = 151; y <= 150 + 28; ++y)
        Finger(m, 200, y, true);
    EXPECT_EQ(2, m->m_nHighlight);
    // A jump of 40 pixels steps once.
    Finger(m, 200, 218, true);
    EXPECT_EQ(3, m->m_nHighlight);
    Finger(m, 200, 218, false);
    EXPECT_FALSE(m->m_bListGesture);

    struct Case {
        int page;
        bool right;
        int after;
    };
    // Right from page 2 wraps to 0, left from page 0 to 2.
    const Case cases[] = {{2, true, 0}, {0, false, 2}, {1, true, 2}, {1, false, 0}};
    for (const Case& k : cases) {
        m->m_nPage = k.page;
        Finger(m, 600, 200, true);
        Finger(m, k.right ? 640 : 560, 200, true);
        Finger(m, k.right ? 640 : 560, 200, false);
        EXPECT_FALSE(m->SlideSettled());
        for (int i = 0; i < 9; ++i)
            m->Update();
        EXPECT_EQ(k.page, m->m_nPage) << "the page holds for ten frames";
        m->Update();
        EXPECT_TRUE(m->SlideSettled());
        EXPECT_EQ(k.after, m->m_nPage);
    }
    // A swipe during a running slide only turns its direction.
    m->m_nPage = 1;
    Finger(m, 600, 200, true);
    Finger(m, 640, 200, true);
    for (int i = 0; i < 5; ++i)
        m->Update();
    Finger(m, 600, 200, true);
    EXPECT_EQ(5, m->m_nSlideCount);
    Finger(m, 600, 200, false);
    for (int i = 0; i < 5; ++i)
        m->Update();
    EXPECT_EQ(0, m->m_nPage);

    // With the developer door shut a drag feeds nothing to the developer
    // switches.
    unsetenv("TOLVANE_DEVELOPER");
    const int before = g_cheatInputPos[0];
    Finger(m, 200, 150, true);
    Finger(m, 200, 170, true);
    Finger(m, 200, 170, false);
    EXPECT_EQ(before, g_cheatInputPos[0]);
}

// --- Through the season ----------------------------------------------------------------

TEST_F(CareerTransfer, AReleaseAndAPurchaseReachTheSaveFileAndTheNextMatch)
{
    CMasterLeague* c = StartCareer();
    ASSERT_NE(nullptr, c);
    c->SetBudget(100000);
    CTournament* store = CTournament::GetTournament();

    // Release the first row's player by taps.
    CMasterLeagueReleaseMenu* rel = Release();
    ASSERT_NE(nullptr, rel);
    const unsigned short released = (unsigned short)rel->m_players[0].Id();
    EXPECT_EQ(85, TapRect(TOUCH_NEXT, 0));
    ASSERT_TRUE(rel->m_bConfirmOpen);
    int x = 0, y = 0;
    ASSERT_TRUE(RectOf(TOUCH_ITEM, CMLTransferBaseMenu::kConfirmItem, x, y, 1));
    EXPECT_EQ(85, TapAndWait(x, y));
    EXPECT_FALSE(rel->m_bConfirmOpen);
    std::vector<unsigned short> squad = Squad(kUserTeam);
    ASSERT_EQ(squad.end(), std::find(squad.begin(), squad.end(), released));

    // Bid for the first row's player of another club by taps.
    CMasterLeagueTeamValueMenu* buy = Market(kSellerTeam);
    ASSERT_NE(nullptr, buy);
    const unsigned short bought = (unsigned short)buy->m_players[0].Id();
    EXPECT_EQ(102, TapRect(TOUCH_NEXT, 0));
    ASSERT_TRUE(buy->m_bConfirmOpen);
    EXPECT_EQ(102, TapAndWait(x, y));
    ASSERT_EQ(std::vector<uint16_t>{bought}, c->GetTodoTransfers());

    // The season moves on: the bid succeeds (the draw is scripted).
    Math::SetRandomSource(AlwaysZero, nullptr);
    int guard = 0;
    do {
        if (c->HasMyMatch())
            c->GotoNextRound();
        c->GoToNextMatchDay();
    } while (!c->GetTodoTransfers().empty() && guard++ < 10);
    Math::SetRandomSource(nullptr, nullptr);
    ASSERT_EQ(1u, c->GetTransferResults().size());
    squad = Squad(kUserTeam);
    ASSERT_NE(squad.end(), std::find(squad.begin(), squad.end(), bought));
    Show(104);
    auto* results = Current<CMasterLeagueTransResultMenu>();
    ASSERT_NE(nullptr, results);
    ASSERT_EQ(1u, results->m_players.size());
    EXPECT_EQ(bought, (unsigned short)results->m_players[0].Id());

    // Saved, left and loaded again from the save file.
    ASSERT_TRUE(store->SaveTournament());
    store->ExitTournament();
    store->EnterTournament(CL_MASTER_LEAGUE);
    ASSERT_TRUE(store->LoadTournament());
    c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
    ASSERT_NE(nullptr, c);
    squad = Squad(kUserTeam);
    EXPECT_NE(squad.end(), std::find(squad.begin(), squad.end(), bought));
    EXPECT_EQ(squad.end(), std::find(squad.begin(), squad.end(), released));

    // The user's next match loads that squad.
    for (int i = 0; i < 104 && !c->HasMyMatch(); ++i)
        c->GoToNextMatchDay();
    ASSERT_TRUE(c->HasMyMatch());
    CTeamManager* tm = m_game->GetAIManager()->GetTeamManager();
    ASSERT_NE(nullptr, tm);
    CTeam* team = tm->GetTeam(0);
    team->LoadTeamAndPlayerStatisticInfo(kUserTeam);
    bool hasBought = false, hasReleased = false;
    for (const _PlayerDataBase& p : team->m_SquadPlayers) {
        hasBought |= (unsigned short)p.PlayerID() == bought;
        hasReleased |= (unsigned short)p.PlayerID() == released;
    }
    EXPECT_TRUE(hasBought);
    EXPECT_FALSE(hasReleased);
}

}  // namespace
