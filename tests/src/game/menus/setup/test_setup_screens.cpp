// The road to kick-off driven through the menu factory with injected touches
// and keys: the ability chart's geometry, the stadium order, the team
// selection with its match set-up, the stadium carousel and the kit choice,
// on one phone and in a two-phone session.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/Wireless/BitPack.h"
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
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/hero/HeroPreview.h"
#include "src/game/menus/setup/Octagon.h"
#include "src/game/menus/setup/SelectStadiumMenu.h"
#include "src/game/menus/setup/StripSelectionMenu.h"
#include "src/game/menus/setup/TeamSelectionMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/TeamMatrix.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/Paths.h"
#include "src/system/Stream.h"
#include "tests/TestSupport.h"

namespace {

// ---------------------------------------------------------------- chart

TEST(AbilityChart, AxisAndDiagonalDistancesAndFrameByScale)
{
    // One value is used for all eight axes, so two distances describe the whole polygon: `axis`
    // for the four straight corners and `diag` for both coordinates of the four slanted ones.
    struct Case {
        int value;
        float scale;
        int axis, diag;  // after scaling
        int R, D;        // frame
    };
    // 99 rescales to 64: axis 26, diagonal 16; 67 and below to 0: 7 and 5.
    // Scaled coordinates are truncated single-precision products (1.4 x 7
    // gives 9, 1.4 x 26 gives 36).
    const Case cases[] = {
        {99, 1.0f, 26, 16, 25, 17}, {67, 1.0f, 7, 5, 25, 17}, {40, 1.0f, 7, 5, 25, 17},
        {99, 1.4f, 36, 22, 37, 26}, {67, 1.4f, 9, 7, 37, 26}, {0, 1.4f, 9, 7, 37, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.scale));
        // Filled afresh for each case, because Init overwrites the array it is given.
        int values[8];
        for (int& v : values)
            v = c.value;
        COctagon chart;
        chart.Init(values, c.scale);
        // Values are rescaled as twice the excess over 67, with a floor of 0: 99 gives 64, 67 and
        // 40 give 0.
        for (int v : values)
            EXPECT_EQ(v, c.value > 67 ? 2 * (c.value - 67) : 0) << "the caller's values are rewritten";
        const COctagon::Point* p = chart.ValuePolygon();
        // Nine points: the eight corners clockwise from up-left, y growing downwards, then the
        // first again to close the outline.
        const COctagon::Point expected[9] = {{-c.diag, -c.diag}, {0, -c.axis}, {c.diag, -c.diag}, {c.axis, 0},
                                             {c.diag, c.diag},   {0, c.axis},  {-c.diag, c.diag}, {-c.axis, 0},
                                             {-c.diag, -c.diag}};
        for (int k = 0; k < 9; ++k) {
            EXPECT_EQ(expected[k].x, p[k].x) << "vertex " << k;
            EXPECT_EQ(expected[k].y, p[k].y) << "vertex " << k;
        }
        const COctagon::Point* f = chart.FramePolygon();
        // Corners 0 and 4 are slanted and use D, 1 and 3 are straight and use R; the last point
        // has to repeat the first.
        EXPECT_EQ(-c.D, f[0].x);
        EXPECT_EQ(-c.R, f[1].y);
        EXPECT_EQ(c.R, f[3].x);
        EXPECT_EQ(c.D, f[4].y);
        EXPECT_EQ(f[0].x, f[8].x);
        EXPECT_EQ(f[0].y, f[8].y);
        EXPECT_FLOAT_EQ(c.scale, chart.GetScale());
    }
    // Each axis follows its own value.
    int mixed[8] = {99, 67, 80, 99, 50, 90, 68, 75};
    // The distance functions take the rescaled value, not the raw one: 80 becomes 26, 90 becomes
    // 46 and 75 becomes 16.
    COctagon chart;
    chart.Init(mixed, 1.0f);
    EXPECT_EQ(-16, chart.ValuePolygon()[0].x);                                    // up-left: 99
    EXPECT_EQ(-7, chart.ValuePolygon()[1].y);                                     // up: 67
    EXPECT_EQ(COctagon::DiagonalDistance(26), chart.ValuePolygon()[2].x);         // up-right: 80
    EXPECT_EQ(COctagon::AxisDistance(46), chart.ValuePolygon()[5].y);             // down: 90
    EXPECT_EQ(-COctagon::AxisDistance(16), chart.ValuePolygon()[7].x);            // left: 75
}

// ---------------------------------------------------------------- stadium order

TEST(StadiumOrder, TheCarouselCycleAndItsWalks)
{
    // Fifteen of the ids 0 to 16, in carousel order; the last entry, 3, leads back to 0.
    const int cycle[15] = {0, 1, 2, 5, 6, 7, 9, 10, 11, 13, 14, 15, 4, 16, 3};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(cycle[(i + 1) % 15], GetNextStadium(cycle[i])) << cycle[i];
        EXPECT_EQ(cycle[i], GetLastStadium(cycle[(i + 1) % 15])) << cycle[i];
        // From 0, four steps forward pass 1, 2 and 5 and land on 6.
        EXPECT_EQ(cycle[(i + 4) % 15], GetStadium(cycle[i], 4));
        // The added 15 keeps the index from going negative. From 0, three steps back pass 3 and 16
        // and land on 4, which is cycle[12].
        EXPECT_EQ(cycle[(i + 15 - 3) % 15], GetStadium(cycle[i], -3));
    }
    // 8 and 12 are their own neighbours and never visited.
    for (int id : {8, 12}) {
        EXPECT_EQ(id, GetNextStadium(id));
        EXPECT_EQ(id, GetLastStadium(id));
        EXPECT_EQ(id, GetStadium(id, 0));
    }
    // Twenty steps are more than one full turn of 15, so wrapping is covered in both directions,
    // and the starts include 8 and 12, which are off the cycle.
    for (int start = 0; start < 17; ++start)
        for (int steps = -20; steps <= 20; ++steps) {
            if (steps == 0)
                continue;  // no step: the id as it is
            const int s = GetStadium(start, steps);
            EXPECT_TRUE(s != 8 && s != 12 && s >= 0 && s <= 16) << start << " " << steps;
        }
    // A walk from outside the cycle starts from the random draw's base and ends.
    EXPECT_EQ(GetStadium(3, 1), GetStadium(8, 1));
    // An id off the cycle behaves as if the walk began at 3, whether it is a gap (8, 12), too
    // large (99) or negative (-4). One step from 8 therefore gives 0.
    EXPECT_EQ(GetStadium(3, -2), GetStadium(12, -2));
    EXPECT_EQ(GetStadium(3, 5), GetStadium(99, 5));
    EXPECT_EQ(GetStadium(3, 1), GetStadium(-4, 1));
    // The random stadium's draws: 3 and the next 13 stadiums of the cycle.
    for (int r = 0; r <= 13; ++r)
        EXPECT_EQ(cycle[(14 + r) % 15], GetStadium(3, r)) << r;
}

// The sign of the slot count is opposite to that of the offset. Up to 24 either way is no turn, 25
// to 408 is one slot, and each further slot takes another 384: 409 to 792 is two and 793 begins
// the third. The same 384 is the offset the carousel has right after a key press.
TEST(StadiumOrder, DragSlotCountAgainstTheDragAndBeyondOneSlot)
{
    struct Case {
        int offset, slots;
    };
    const Case cases[] = {{0, 0},     {24, 0},     {-24, 0},    {25, -1},    {-25, 1},     {408, -1},
                          {-408, 1},  {409, -2},   {-409, 2},   {700, -2},   {-792, 2},    {-793, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(c.slots, CSelectStadiumMenu::DragSlotCount(c.offset)) << c.offset;
}

// ---------------------------------------------------------------- screens

class SetupScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The save path is redirected after InitPathRoots and before the game is created, so the
        // game starts with the temporary folder already in place.
        InitPathRoots();
        m_save = testsupport::MakeTempDir("setup");
        ASSERT_FALSE(m_save.empty());
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_save.c_str());
        m_game = new CGame();
        m_game->Initialize();
        BootToMenus();
        // Fetched only once the menus are up. During the boot m_f is still null, which Settle has
        // to allow for.
        m_f = m_game->GetMenuFactory();
        ASSERT_NE(m_f, nullptr);
    }
    void TearDown() override
    {
        // The random source and the menu creator are set through static calls and would outlast
        // the game object, so they are cleared here for the next test.
        Math::SetRandomSource(nullptr, nullptr);
        delete m_game;
        CMenuFactory::SetMenuCreator(nullptr);
        InitPathRoots();
    }
    void Frame()
    {
        // One step of the game: update first, then paint, so what is drawn reflects the touches
        // and keys of this frame.
        m_game->Update();
        m_game->Paint();
    }
    void Touch(EngineObjects::TouchPhase phase, int x, int y)
    {
        // Turns menu coordinates into the engine's: the axes are swapped and y is counted back
        // from 320. The point (427, 240) goes in as (80, 427), and a button at y 455 gives -135,
        // so the first coordinate has to stay signed.
        EngineObjects::Touch(phase, (short)(320 - y), (short)x, 1);
    }
    bool RunUntilState(int state, int limit)
    {
        // The state is tested before each frame, so nothing runs if it is already reached, and the
        // limit keeps a state that is never reached from hanging the test.
        for (int i = 0; i < limit && m_game->GetCurrenGameState() != state; ++i)
            Frame();
        return m_game->GetCurrenGameState() == state;
    }
    void BootToMenus()
    {
        // The splash state has to come up within 40 frames; it then gets 70 more before the tap
        // that leads on to the menus.
        ASSERT_TRUE(RunUntilState(CGameState::GS_SPLASH, 40));
        for (int i = 0; i < 70; ++i)
            Frame();
        // Press and release are put in different frames, so the game updates once with the finger
        // down.
        Touch(EngineObjects::TOUCH_BEGAN, 427, 240);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, 427, 240);
        ASSERT_TRUE(RunUntilState(CGameState::GS_MENU, 5));
        Settle();
    }
    void Settle()
    {
        // Waits for the menu shading to run out, 40 frames at most, then always runs one frame
        // more. With m_f still null during the boot, only that last frame runs.
        for (int i = 0; i < 40 && m_f && m_f->GetMenuShadingCount() != 0; ++i)
            Frame();
        Frame();
    }
    void Open(int screen)
    {
        m_f->ChangeMenu(screen);
        Settle();
        // A fatal assertion in a helper leaves only the helper, not the test that called it. That
        // is why the tests check the result of Current for null themselves.
        ASSERT_EQ(screen, m_f->GetCurrentMenuId());
    }
    // A tap and the frames for its action (at most 20).
    void Tap(int x, int y)
    {
        Touch(EngineObjects::TOUCH_BEGAN, x, y);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, x, y);
        // Runs all 20 frames whatever happens. A test that has to stop at an earlier moment sends
        // its own touches, as the penalty test does.
        for (int i = 0; i < 20; ++i)
            Frame();
    }
    // The two buttons mirror each other on a screen of 854 by 480: Next at (793, 455), Back at
    // (61, 455).
    void TapNext() { Tap(854 - 61, 480 - 25); }
    void TapBack() { Tap(61, 480 - 25); }
    template <class T>
    T* Current()
    {
        // Null when the open screen is of another type, so the cast also checks that the right
        // screen came up.
        return dynamic_cast<T*>(m_f->GetCurrentMenu());
    }
    CDevice* Device() { return m_game->GetAIManager()->GetDevice(); }
    _NewMatchInfo* Info() { return Device()->GetMatchInfo(); }
    CTeamManager* Teams() { return m_game->GetAIManager()->GetTeamManager(); }

    // Pages the team grid to the row holding `team` and taps its flag.
    void TapTeam(CTeamSelectionMenu* menu, int team)
    {
        CTeamMatrix* grid = CTeamMatrix::GetInstance();
        ASSERT_NE(grid, nullptr);
        // The row stays -1 until the team is found, and the outer loop stops on it, so the first
        // row holding the team is used.
        int row = -1, col = -1;
        for (int r = 0; r < grid->GetRowCount() && row < 0; ++r) {
            const std::vector<uint16_t> ids = grid->GetRowData(r);
            for (size_t c = 0; c < ids.size(); ++c)
                if (ids[c] == team) {
                    row = r;
                    col = (int)c;
                    break;
                }
        }
        ASSERT_GE(row, 0) << "team " << team << " is on no row";
        // GetCurRow is one ahead of the row numbers GetRowData takes, hence the -1. One page key
        // per row at most, so a row that cannot be reached ends in the assertion below and not in
        // an endless loop.
        for (int i = 0; i < grid->GetRowCount() && grid->GetCurRow() - 1 != row; ++i)
            menu->OnItemPageDown();
        ASSERT_EQ(row, grid->GetCurRow() - 1);
        // Turning a page slides for five frames; eight let it finish before the tap.
        for (int i = 0; i < 8; ++i)
            Frame();
        // Three lines of seven hold 21 flags; a row with more is laid out eight to a line.
        const int perRow = grid->GetColCount() > 21 ? 8 : 7;
        int gap, spacing;
        CMenuFactory::FlagRowSpacing(perRow, gap, spacing);
        // The flag block is 571 wide and centred, so it starts at x 141; the added 30 and 20 move
        // the tap inside the flag. With seven to a line, flag 9 is in column 2 of the second line,
        // at y 240 + 61 + 20 = 321.
        const int x = (854 - 571) / 2 + (col % perRow) * spacing + 30;
        const int y = 240 + (col / perRow) * 61 + 20;
        Tap(x, y);
        ASSERT_EQ(team, menu->GetCurTeamValue().team);
    }

    std::string m_save;
    // Created in SetUp and deleted in TearDown. The menu factory below is borrowed from it and is
    // not deleted here.
    CGame* m_game = nullptr;
    CMenuFactory* m_f = nullptr;
};

TEST_F(SetupScreens, HomeFiveAwaySevenWriteTheTeamsIdentityLineUpsAndFormationsThenTheStadium)
{
    Open(130);
    // Brings the match settings back to their defaults, which the check of the away team further
    // down relies on.
    m_f->ResetMatchSetting();
    Open(4);
    auto* menu = Current<CTeamSelectionMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(CTeamSelectionMenu::kStepHome, menu->GetStep());
    EXPECT_EQ(2, m_f->GetTeamPanel(1).team) << "the away default is team 2";
    // Line-ups left in another order by an earlier match.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 30; ++i) {
            // The reversed order differs from squad order at every place, because 29 - i equals i
            // for no whole number. All the copies are spoiled: the match info, both fields of the
            // team object and the factory's own list. An untouched entry would therefore show up
            // below.
            Info()->m_LineUp[side][i].m_nSlot = (uint8_t)(29 - i);
            Teams()->GetTeam(side)->m_LineUp[i].squadRecord = (uint8_t)(29 - i);
            Teams()->GetTeam(side)->m_LineUp[i].member = (uint8_t)(29 - i);
            m_f->m_nLineUp[i] = 29 - i;
        }
    TapTeam(menu, 5);
    TapNext();
    EXPECT_EQ(CTeamSelectionMenu::kStepAway, menu->GetStep());
    EXPECT_EQ(5, m_f->GetTeamPanel(0).team);
    // Panel 0 holds the home team, 1 the away team and 2 the candidate under the cursor.
    EXPECT_NE(m_f->GetTeamPanel(0).index, m_f->GetTeamPanel(2).index) << "the cursor moves off the home team";
    TapTeam(menu, 7);
    TapNext();
    // 108 is the stadium screen, the next stop once both teams are chosen.
    EXPECT_EQ(108, m_f->GetCurrentMenuId());
    EXPECT_EQ(5, Info()->m_nTeamID[0]);
    EXPECT_EQ(7, Info()->m_nTeamID[1]);
    EXPECT_EQ(7, m_f->GetTeamPanel(1).team);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 30; ++i) {
            EXPECT_EQ(i, Info()->m_LineUp[side][i].m_nSlot) << side << " " << i;
            EXPECT_EQ(i, Teams()->GetTeam(side)->m_LineUp[i].squadRecord) << side << " " << i;
            EXPECT_EQ(i, Teams()->GetTeam(side)->m_LineUp[i].member) << side << " " << i;
            EXPECT_EQ(i, m_f->m_nLineUp[i]) << "the user's line-up starts again in squad order";
        }
        const int formation = m_f->GetTeamPanel(side).info.Formation();
        // A formation from 0 to 23 in the team's record has to be the one the match uses. Outside
        // that range the value is compared with itself, so only the agreement with the team object
        // on the next line is tested.
        EXPECT_EQ(formation >= 0 && formation < 24 ? formation : Info()->m_nFormation[side],
                  Info()->m_nFormation[side]);
        EXPECT_EQ(Info()->m_nFormation[side], Teams()->GetTeam(side)->m_iFormation);
    }
}

TEST_F(SetupScreens, BackWalksFromTheAwayChoiceToTheHomeChoiceAndOutToItsOpener)
{
    struct Case {
        int flow, opener;
    };
    // Flow -1 is expected to lead out to screen 130 and flow 2 to screen 11, although 130 is
    // opened first in both cases: the way back depends on the flow, not on the screen shown
    // before.
    for (const Case& c : {Case{-1, 130}, Case{2, 11}}) {
        SCOPED_TRACE(c.flow);
        Open(130);
        m_f->m_nFlow = c.flow;
        Open(4);
        auto* menu = Current<CTeamSelectionMenu>();
        ASSERT_NE(menu, nullptr);
        TapTeam(menu, 5);
        TapNext();
        ASSERT_EQ(CTeamSelectionMenu::kStepAway, menu->GetStep());
        // The first Back stays on screen 4 and only returns to the home step, with the same menu
        // object; the second one leaves the screen.
        TapBack();
        EXPECT_EQ(4, m_f->GetCurrentMenuId());
        EXPECT_EQ(CTeamSelectionMenu::kStepHome, menu->GetStep());
        EXPECT_EQ(5, m_f->GetTeamPanel(2).team) << "the candidate is the home team again";
        TapBack();
        Settle();
        EXPECT_EQ(c.opener, m_f->GetCurrentMenuId());
    }
}

TEST_F(SetupScreens, PenaltyGameStartsTheMatchWithoutTheStadiumScreen)
{
    Open(130);
    m_f->m_nFlow = 2;
    Open(4);
    auto* menu = Current<CTeamSelectionMenu>();
    ASSERT_NE(menu, nullptr);
    TapTeam(menu, 5);
    TapNext();
    TapTeam(menu, 7);
    // The touch is sent by hand because Tap would run on for 20 frames. The loop below stops at
    // the first frame in which the match is pending, while that can still be read.
    Touch(EngineObjects::TOUCH_BEGAN, 854 - 61, 455);
    Frame();
    Touch(EngineObjects::TOUCH_ENDED, 854 - 61, 455);
    for (int i = 0; i < 10 && m_game->GetPendingGameState() != CGameState::GS_MATCH; ++i)
        Frame();
    EXPECT_EQ(CGameState::GS_MATCH, m_game->GetPendingGameState());
    // Still the team selection: the stadium screen was not opened in between.
    EXPECT_EQ(4, m_f->GetCurrentMenuId());
    EXPECT_EQ(5, Info()->m_nTeamID[0]);
    EXPECT_EQ(7, Info()->m_nTeamID[1]);
}

TEST_F(SetupScreens, UpAndDownStepOverTheShownRowAndPageKeysSlideForFiveFrames)
{
    Open(4);
    auto* menu = Current<CTeamSelectionMenu>();
    ASSERT_NE(menu, nullptr);
    CTeamMatrix* grid = CTeamMatrix::GetInstance();
    ASSERT_NE(grid, nullptr);
    // A reference to the menu's own candidate, so the checks below see what each key does to it,
    // and writing its index moves the cursor.
    TeamValue& cur = menu->GetCurTeamValue();
    const int n = grid->GetColCount();
    ASSERT_GT(n, 1);
    // The cursor is put on the last flag so that both keys have to wrap: Up counts forward from n
    // - 1 to 0, and Down goes from 0 back to n - 1.
    cur.index = n - 1;
    menu->OnItemMoveUp();
    EXPECT_EQ(0, cur.index);
    EXPECT_EQ(grid->GetTeam((unsigned char)cur.area, 0), cur.team) << "the candidate is the flag shown";
    menu->OnItemMoveDown();
    EXPECT_EQ(n - 1, cur.index);
    EXPECT_EQ(grid->GetTeam((unsigned char)cur.area, (unsigned char)(n - 1)), cur.team);
    const int row = grid->GetCurRow();
    menu->OnItemPageDown();
    EXPECT_NE(row, grid->GetCurRow());
    // A page key starts a slide of five frames, and the direction falls back to 0 together with
    // the count.
    EXPECT_EQ(2, menu->GetSlideDirection());
    EXPECT_EQ(5, menu->GetSlideFrames());
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(0, menu->GetSlideFrames());
    EXPECT_EQ(0, menu->GetSlideDirection());
    // The chart of the candidate follows its record's abilities.
    int values[8];
    // kChartBytes says which bytes of the team record feed the eight axes. They are copied in raw,
    // since Init does the rescaling; the menu's chart has to match one built here at scale 1.4 in
    // all nine points.
    for (int k = 0; k < 8; ++k)
        values[k] = cur.info.data[CTeamSelectionMenu::kChartBytes[k]];
    COctagon expected;
    expected.Init(values, 1.4f);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(expected.ValuePolygon()[k].x, cur.octagon.ValuePolygon()[k].x);
        EXPECT_EQ(expected.ValuePolygon()[k].y, cur.octagon.ValuePolygon()[k].y);
    }
}

// Returns 5 whatever it is asked for, which makes the draw predictable: five steps from stadium 3
// pass 0, 1, 2 and 5 and end at 6.
int ScriptedFive(void*, int) { return 5; }

TEST_F(SetupScreens, ConfirmingTheRandomStadiumStoresSixteenAndPlaysADrawnStadium)
{
    Open(108);
    auto* menu = Current<CSelectStadiumMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(16, menu->GetSelected()) << "the stored stadium of a new save";
    // The scripted source is in place only while the choice is confirmed, so other draws are not
    // affected.
    Math::SetRandomSource(ScriptedFive, nullptr);
    TapNext();
    Math::SetRandomSource(nullptr, nullptr);
    EXPECT_EQ(2, m_f->GetCurrentMenuId());
    // Two values are kept apart here: the setting remembers 16, the random choice itself, while
    // the match gets the stadium that was drawn.
    EXPECT_EQ(16, m_game->GetTournament()->GetMainSetting().optionByte16);
    EXPECT_EQ(GetStadium(3, 5), Info()->m_nStadium);

    // Stadium 12 plays in fine weather; the choice is kept on the next entry.
    Info()->m_nWeather = 2;
    // The pointer from the start of the test is used again after the screen is reopened, so this
    // relies on the factory keeping one object for screen 108.
    Open(108);
    menu->SetSelected(12);
    TapNext();
    EXPECT_EQ(12, Info()->m_nStadium);
    // The weather was set to 2 beforehand, so the 0 has to come from confirming stadium 12.
    EXPECT_EQ(0, Info()->m_nWeather);
    Open(108);
    EXPECT_EQ(12, menu->GetSelected());
    menu->SetSelected(40);  // not a stadium: brought back into range
    menu->GoNext();
    // An id out of range is brought back by the remainder: 40 % 17 is 6.
    EXPECT_EQ(40 % 17, Info()->m_nStadium);
}

TEST_F(SetupScreens, CarouselKeysWaitForRestAndADragTurnsAgainstItsDirection)
{
    Open(108);
    auto* menu = Current<CSelectStadiumMenu>();
    ASSERT_NE(menu, nullptr);
    menu->SetSelected(0);
    // Down moves on to the next stadium of the cycle. The selection changes at once, while the
    // offset starts a full slot away at 384 and runs down to 0 over the following frames.
    menu->OnItemMoveDown();
    EXPECT_EQ(1, menu->GetSelected());
    EXPECT_EQ(384, menu->GetOffset());
    menu->OnItemMoveDown();
    EXPECT_EQ(1, menu->GetSelected()) << "ignored until the carousel rests";
    // Ten frames are enough for one slot to come to rest; until then another key would be ignored.
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(0, menu->GetOffset());
    menu->OnItemMoveUp();
    EXPECT_EQ(0, menu->GetSelected());
    for (int i = 0; i < 10; ++i)
        Frame();

    struct Case {
        int from, to, moves, selected;
    };
    // Slow drags (twelve moves) and one fast swipe (two moves), which turns
    // one stadium further.
    const Case cases[] = {{450, 350, 12, 1}, {350, 450, 12, 3}, {430, 415, 12, 0},
                          {670, 230, 12, 2}, {660, 220, 2, 5}};
    // The results follow from DragSlotCount and the cycle. A drag of -100 turns one slot on, 0 to
    // 1, and +100 one back, 0 to 3; -15 is within the dead zone. A slow -440 turns two, to 2, and
    // the same distance in two moves turns three, to 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        menu->SetSelected(0);
        Touch(EngineObjects::TOUCH_BEGAN, c.from, 300);
        Frame();
        for (int k = 1; k <= c.moves; ++k) {
            // The moves are spread evenly in whole pixels, and the last one lands exactly on the
            // end point: from 660 to 220 in two moves goes through 440.
            Touch(EngineObjects::TOUCH_MOVED, c.from + (c.to - c.from) * k / c.moves, 300);
            Frame();
        }
        Touch(EngineObjects::TOUCH_ENDED, c.to, 300);
        Frame();
        EXPECT_EQ(c.selected, menu->GetSelected());
        // However far the drag went, the carousel has to be back at offset 0 within 30 frames,
        // which also leaves it at rest for the next case.
        for (int i = 0; i < 30; ++i)
            Frame();
        EXPECT_EQ(0, menu->GetOffset());
    }
}

// Every reader of a team's kit file (the kit choice, the match, the hero
// screens) names it by team id + 1, with the "_MEA" set for teams 169 and
// 170, and the game data holds the file of that name; the kit choice shows
// teams 12, 169 and 170 on the wide shirt.
TEST_F(SetupScreens, KitFilesAreNamedByTeamIdPlusOneEverywhere)
{
    struct Case {
        int team, kit;
        const char* name;
        bool wide;
    };
    // The number in the name is padded to three digits and the second kit has the letter B. Teams
    // 13 and 171 are there to show that the wide shirt, and for 171 the suffix too, stop right
    // beside the special teams.
    const Case cases[] = {
        {0, 0, "Texture\\Texture_001_A.gtx", false},      {5, 1, "Texture\\Texture_006_B.gtx", false},
        {12, 0, "Texture\\Texture_013_A.gtx", true},      {13, 1, "Texture\\Texture_014_B.gtx", false},
        {169, 0, "Texture\\Texture_170_A_MEA.gtx", true}, {170, 1, "Texture\\Texture_171_B_MEA.gtx", true},
        {171, 0, "Texture\\Texture_172_A.gtx", false},
    };
    CAnimationManager* am = m_game->GetAIManager()->GetAnimationManager();
    ASSERT_NE(am, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.team) + (c.kit ? " B" : " A"));
        char name[96];
        CStripSelectionMenu::StripFileName(c.team, c.kit, name, sizeof name);
        EXPECT_STREQ(c.name, name) << "kit choice";
        EXPECT_EQ(c.wide, CStripSelectionMenu::UsesNewStripMesh(c.team));
        // The match's name comes from the side's team object and the kit stored in the match info,
        // so both are set by hand for side 1.
        Teams()->GetTeam(1)->m_iTeamID = c.team;
        Info()->m_nKit[1] = (uint8_t)c.kit;
        ASSERT_EQ(1, am->GetPlayerStripName(1, name, sizeof name));
        EXPECT_STREQ(c.name, name) << "match";
        // KitFileName takes no kit number, so the hero screens are compared for the first kit
        // only.
        if (c.kit == 0) {
            CHeroPreview::KitFileName(c.team, name, sizeof name);
            EXPECT_STREQ(c.name, name) << "hero";
        }
        // A file that does not exist opens with length 0, as the check after the loop shows, so a
        // positive length proves the file is there.
        CMemoryStream file(c.name);
        EXPECT_GT(file.GetLength(), 0) << "no " << c.name << " in the game data";
    }
    CMemoryStream none("Texture\\Texture_000_A.gtx");
    EXPECT_EQ(0, none.GetLength()) << "no kit file is numbered 0";
    Info()->m_nKit[1] = 0;
}

TEST_F(SetupScreens, KitCombinationsAndTheSameTeamOnBothSides)
{
    struct Case {
        int home, away, combination, homeKit, awayKit;
    };
    // A team against itself starts on combination 2, the second kit at home and the first away, so
    // the two sides differ. Different teams start on 0, both in their first kit.
    for (const Case& c : {Case{5, 5, 2, 1, 0}, Case{5, 7, 0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.home) + " v " + std::to_string(c.away));
        // Screen 2 is opened directly, without the team selection, so the panels and the match
        // info have to be filled with the teams here.
        CTeamSelectionMenu::LoadTeamValue(m_f->GetTeamPanel(0), c.home);
        CTeamSelectionMenu::LoadTeamValue(m_f->GetTeamPanel(1), c.away);
        Info()->m_nTeamID[0] = (uint16_t)c.home;
        Info()->m_nTeamID[1] = (uint16_t)c.away;
        Open(2);
        auto* menu = Current<CStripSelectionMenu>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(c.combination, menu->GetCombination());
        EXPECT_EQ(c.homeKit, menu->GetHomeKit());
        EXPECT_EQ(c.awayKit, menu->GetAwayKit());
        for (int i = 0; i < CStripSelectionMenu::kTextureCount; ++i)
            EXPECT_NE(nullptr, menu->GetStripTexture(i)) << i;
        // Cleared after the screen has opened, so the kits found after Next have to come from the
        // confirmation. For 5 against 5 the home side must go from 0 to 1.
        Info()->m_nKit[0] = Info()->m_nKit[1] = 0;
        TapNext();
        EXPECT_EQ(5, m_f->GetCurrentMenuId());
        EXPECT_EQ(c.homeKit, Info()->m_nKit[0]);
        EXPECT_EQ(c.awayKit, Info()->m_nKit[1]);
        // The match composes the kits it wears from the same files.
        CAnimationManager* am = m_game->GetAIManager()->GetAnimationManager();
        ASSERT_NE(am, nullptr);
        // The file the match would load for each side is compared with the one the screen showed.
        // For 5 against 5 that is Texture_006_B at home and Texture_006_A away.
        for (int side = 0; side < 2; ++side) {
            const int team = side == 0 ? c.home : c.away;
            Teams()->GetTeam(side)->m_iTeamID = team;
            char worn[96], shown[96];
            ASSERT_EQ(1, am->GetPlayerStripName(side, worn, sizeof worn));
            CStripSelectionMenu::StripFileName(team, side == 0 ? c.homeKit : c.awayKit, shown, sizeof shown);
            EXPECT_STREQ(shown, worn) << side;
        }
    }
}

TEST_F(SetupScreens, KitKeysTouchesAndWhereBackLeads)
{
    CTeamSelectionMenu::LoadTeamValue(m_f->GetTeamPanel(0), 5);
    CTeamSelectionMenu::LoadTeamValue(m_f->GetTeamPanel(1), 7);
    Open(2);
    auto* menu = Current<CStripSelectionMenu>();
    ASSERT_NE(menu, nullptr);
    // The combination is twice the home kit plus the away kit, so 1 is first against second and 3
    // is second against second. Down flips the away kit, 0 to 1, and Up then flips the home kit, 1
    // to 3.
    menu->OnItemMoveDown();
    EXPECT_EQ(1, menu->GetCombination());
    menu->OnItemMoveUp();
    EXPECT_EQ(3, menu->GetCombination());
    EXPECT_EQ(1, menu->GetHomeKit());
    EXPECT_EQ(1, menu->GetAwayKit());
    // Right and Left step through the four combinations and wrap: 3 goes on to 0, and 0 goes back
    // to 3.
    menu->OnItemMoveRight();
    EXPECT_EQ(0, menu->GetCombination());
    menu->OnItemMoveLeft();
    EXPECT_EQ(3, menu->GetCombination());
    // A tap on the home shirt flips the home kit.
    Tap(200, 320);
    // Only the home kit changes: combination 3 loses its 2 and becomes 1, with the away side still
    // in its second kit.
    EXPECT_EQ(0, menu->GetHomeKit());
    EXPECT_EQ(1, menu->GetCombination());
    // The spin angle stays within a turn.
    for (int i = 0; i < 120; ++i)
        Frame();
    // Angles run from 0 to 4095; 120 frames of spinning must not carry the value out of that
    // range.
    EXPECT_GE(menu->GetSpinAngle(), 0);
    EXPECT_LT(menu->GetSpinAngle(), 4096);
    // Coming back from the strategy screen keeps the choice.
    Open(6);
    Open(2);
    EXPECT_EQ(1, menu->GetCombination());
    // Back leads to the stadium screen in the ordinary flow. In flow 2, set below, the stadium
    // screen is not part of the way, so Back goes to the team selection.
    TapBack();
    Settle();
    EXPECT_EQ(108, m_f->GetCurrentMenuId());
    m_f->m_nFlow = 2;
    Open(2);
    TapBack();
    Settle();
    EXPECT_EQ(4, m_f->GetCurrentMenuId());
}

// ---------------------------------------------------------------- session

// This phone's session manager, kept off the wire; the other phone's
// messages are handed to it directly.
class SessionManager : public CMultiPlayerManager3 {
public:
    using CGameNetwork::m_nPlayerCount;
    using CGameNetwork::m_uPrvReceiveIndex;
    // Drops what the session wants to send, so a test can only see outgoing data by reading the
    // current state's fields.
    int SendData(const char*, int, int) override { return 0; }
    // Takes the message by value, so the bytes handed on belong to this call alone. The sender is
    // given as the other phone: 1 when this one is the host, 0 when it is the client.
    void Deliver(std::vector<uint8_t> msg)
    {
        // The receive index is raised before the message is handed over, so each delivery carries
        // a number of its own.
        m_uPrvReceiveIndex.store(++m_nIndex);
        OnDataReceived(m_bIsParent ? 1 : 0, msg.data(), (int)msg.size());
    }

private:
    uint32_t m_nIndex = 0;
};

// The host's stadium block: the stadium choice, the random step and the raw
// temperature and wind values.
std::vector<uint8_t> HostStadiumMsg(int stadium, int step, int temperature, int wind)
{
    // The block starts as zeros at its full length, and only the fields the tests need are filled.
    // Offsets 6, 40, 46 and 47 are the ones the host test reads back from its own block, so the
    // two have to be changed together.
    std::vector<uint8_t> m(kMsgSelectStadium, 0);
    PutU16(m.data(), 0, 11);
    PutU16(m.data(), 6, stadium);
    PutU16(m.data(), 40, step);
    m[46] = (uint8_t)temperature;
    m[47] = (uint8_t)wind;
    return m;
}

std::vector<uint8_t> HostKitMsg(int kit0, int kit1, int confirmed0, int confirmed1)
{
    // The host sends the kits of both sides as two-byte numbers, then one confirmation byte for
    // each.
    std::vector<uint8_t> m(kMsgSelectStripHost, 0);
    PutU16(m.data(), 0, 13);
    PutU16(m.data(), 2, kit0);
    PutU16(m.data(), 4, kit1);
    m[6] = (uint8_t)confirmed0;
    m[7] = (uint8_t)confirmed1;
    return m;
}

std::vector<uint8_t> ClientKitMsg(int kit, int confirmed)
{
    // The client's block is laid out differently: it carries only its own kit, and its
    // confirmation is a two-byte number at offset 4, where the host's block has the second kit.
    std::vector<uint8_t> m(kMsgSelectStripClient, 0);
    PutU16(m.data(), 0, 13);
    PutU16(m.data(), 2, kit);
    PutU16(m.data(), 4, confirmed);
    return m;
}

class SessionScreens : public SetupScreens {
protected:
    void TearDown() override
    {
        // Leaves the current screen while the session manager still exists. The shared pointer is
        // cleared before the manager is deleted, and the game goes last, because the manager was
        // given the game's AI manager.
        if (m_f)
            m_f->ChangeMenu(0);
        CMenu::m_pMPManager = nullptr;
        delete m_mp;
        m_mp = nullptr;
        CGameNetwork::m_iNetworkMode = 0;
        SetupScreens::TearDown();
    }
    // This phone as host (AID 0) or client (AID 1); the host on side 0, the
    // client on side 1, each its side's leader; the session in `state`.
    void MakeSession(bool host, int state)
    {
        // May be called again within a test: the menus' pointer is cleared before the old manager
        // is deleted. State pointers taken from the old session must then be fetched again.
        CMenu::m_pMPManager = nullptr;
        delete m_mp;
        m_mp = new SessionManager();
        m_mp->SetupAIManager(m_game->GetAIManager());
        m_mp->m_bIsParent = host ? 1 : 0;
        if (!host)
            m_mp->SetDirectAID(1);
        // Two players, with record r standing for player r on side r, marked valid before the
        // state is entered.
        m_mp->m_nPlayerCount = 2;
        for (int r = 0; r < 2; ++r) {
            _MPM3PlayerInfo* rec = m_mp->GetPlayerRecord(r);
            rec->valid = 1;
            rec->team = (int8_t)r;
            rec->playerNo = (uint8_t)r;
        }
        CGameNetwork::m_iNetworkMode = 1;
        CMenu::m_pMPManager = m_mp;
        // Entered last, when the role, the records, the network mode and the menus' pointer are
        // all in place.
        m_mp->EnterMPState(state, 0, 0, 0);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The session is updated before the game, so the screen sees the new session state in
            // the same round. Tap and Settle use plain Frame and do not make this call themselves.
            m_mp->UpdateMPManager();
            Frame();
        }
    }
    // Null once the session is in another state. It is looked up on each call because the current
    // state object changes as the session moves on.
    CMPM3State_SelectStadium* StadiumState() { return dynamic_cast<CMPM3State_SelectStadium*>(m_mp->m_pCurState); }
    CMPM3State_SelectStrip* KitState() { return dynamic_cast<CMPM3State_SelectStrip*>(m_mp->m_pCurState); }

    SessionManager* m_mp = nullptr;
};

TEST_F(SessionScreens, TheHostChoosesTheStadiumAndConfirmingTakesBothPhonesToTheKits)
{
    struct Case {
        int turns;    // carousel steps the host takes from the random stadium
        int played;   // the stadium the match is set to
    };
    // The random stadium lies between 4 and 3 in the cycle, so one turn from it reaches 3 and
    // three turns reach 1. With no turn the played stadium depends on the draw, marked by -1.
    for (const Case& c : {Case{0, -1}, Case{1, 3}, Case{3, 1}}) {
        SCOPED_TRACE("turns " + std::to_string(c.turns));
        MakeSession(true, MPM3_STATE_SELECT_STADIUM);
        Open(108);
        auto* menu = Current<CSelectStadiumMenu>();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->m_bShowNext);
        EXPECT_TRUE(menu->m_bShowBack);
        EXPECT_TRUE(menu->m_bCountDown);
        menu->SetSelected(kRandomStadium);
        for (int i = 0; i < c.turns; ++i) {
            menu->OnItemMoveDown();
            // Lets the carousel come to rest, as the next key would otherwise be ignored.
            Frames(10);
        }
        Frames(1);
        // The host's choice goes out in its block every frame.
        ASSERT_NE(StadiumState(), nullptr);
        EXPECT_EQ(menu->GetSelected(), StadiumState()->Field(6));
        // The step lies between 0 and 13. Fourteen steps from stadium 3 would end on 16, the
        // random choice itself, so 13 is the last step that gives a real stadium.
        const int step = StadiumState()->Field(40);
        EXPECT_GE(step, 0);
        EXPECT_LE(step, 13);
        const int played = c.played < 0 ? GetStadium(3, step) : c.played;
        if (c.played < 0) {
            EXPECT_EQ(played, Info()->m_nStadium) << "the random stadium resolves from the shared step";
            // Temperature and wind also come out of the block, at offsets 46 and 47, so both
            // phones can play under the same conditions.
            EXPECT_EQ(StadiumState()->m_Block[46], Info()->m_nTemperature);
            EXPECT_EQ(StadiumState()->m_Block[47], Info()->m_nWind);
        }
        TapNext();
        // Confirming has to create the kit state exactly once. Each case has a new session
        // manager.
        EXPECT_EQ(1, m_mp->GetStateObjectsCreated(MPM3_STATE_SELECT_STRIP));
        Settle();
        EXPECT_EQ(2, m_f->GetCurrentMenuId());
        EXPECT_EQ(played, Info()->m_nStadium);
        // The setting keeps the choice, random included, while the match info above holds the
        // stadium actually played.
        EXPECT_EQ(c.played < 0 ? kRandomStadium : c.played,
                  (int)CTournament::GetTournament()->GetMainSetting().optionByte16);
    }
}

TEST_F(SessionScreens, TheClientShowsTheHostsStadiumAndFollowsItToTheKits)
{
    MakeSession(false, MPM3_STATE_SELECT_STADIUM);
    Open(108);
    auto* menu = Current<CSelectStadiumMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->m_bShowNext);
    EXPECT_FALSE(menu->m_bShowBack);
    // The client cannot turn the carousel, confirm or leave.
    const int before = menu->GetSelected();
    // Three calls that work on the host must do nothing here: the screen stays open and no kit
    // state is created.
    menu->OnItemMoveDown();
    menu->GoNext();
    menu->GoBack();
    Frames(2);
    EXPECT_EQ(108, m_f->GetCurrentMenuId());
    EXPECT_EQ(0, m_mp->GetStateObjectsCreated(MPM3_STATE_SELECT_STRIP));

    struct Case {
        int stadium, step;
        int shown, played;  // -1: unchanged
    };
    // The last case brings the screen back to the stadium it began with. If that was the random
    // one, stadium 0 is used, so the case is still an ordinary stadium.
    const int s0 = before == kRandomStadium ? 0 : before;
    // Stadium 17 and step 14 lie just past the ranges 0 to 16 and 0 to 13. Those messages are
    // ignored, so the screen keeps the random stadium and the draw from the case before, five
    // steps from 3, which is stadium 6.
    for (const Case& c : {Case{9, 0, 9, -1}, Case{kRandomStadium, 5, kRandomStadium, GetStadium(3, 5)},
                          Case{17, 0, kRandomStadium, GetStadium(3, 5)}, Case{2, 14, kRandomStadium, GetStadium(3, 5)},
                          Case{s0, 0, s0, -1}}) {
        SCOPED_TRACE("host's stadium " + std::to_string(c.stadium) + " step " + std::to_string(c.step));
        m_mp->Deliver(HostStadiumMsg(c.stadium, c.step, 31, 12));
        Frames(2);
        EXPECT_EQ(c.shown, menu->GetSelected());
        // For an ordinary stadium the match info is not looked at here; it is checked after the
        // host's confirmation below.
        if (c.played >= 0) {
            EXPECT_EQ(c.played, Info()->m_nStadium);
            EXPECT_EQ(31, Info()->m_nTemperature);
            EXPECT_EQ(12, Info()->m_nWind);
        }
    }
    // Stadium 13 has to arrive and be shown before the state changes, because the client then
    // stores it without pressing anything.
    m_mp->Deliver(HostStadiumMsg(13, 0, 31, 12));
    Frames(2);
    // The host confirmed: the client stores the same stadium and goes on.
    m_mp->EnterMPState(MPM3_STATE_SELECT_STRIP, 0, 0, 0);
    Frames(1);
    Settle();
    EXPECT_EQ(2, m_f->GetCurrentMenuId());
    EXPECT_EQ(13, Info()->m_nStadium);
    EXPECT_EQ(13, (int)CTournament::GetTournament()->GetMainSetting().optionByte16);
}

TEST_F(SessionScreens, EachLeaderChoosesItsOwnKitAndBothGoToTheHubTogether)
{
    // Screen 2 is opened directly, so the teams that the team selection would have chosen are
    // loaded into the panels first.
    CTeamSelectionMenu::LoadTeamValue(m_f->GetTeamPanel(0), 5);
    CTeamSelectionMenu::LoadTeamValue(m_f->GetTeamPanel(1), 7);
    // Host on side 0.
    MakeSession(true, MPM3_STATE_SELECT_STRIP);
    Open(2);
    auto* menu = Current<CStripSelectionMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->m_bShowNext);
    menu->OnItemMoveDown();  // the away side's key: not the host's
    Frames(1);
    EXPECT_EQ(0, menu->GetAwayKit());
    // Up flips the home kit, which belongs to the host's side, and the match info follows at once,
    // before any confirmation.
    menu->OnItemMoveUp();
    Frames(1);
    EXPECT_EQ(1, menu->GetHomeKit());
    EXPECT_EQ(1, Info()->m_nKit[0]);
    // A choice not yet confirmed already shows on the host's screen; only the second number, the
    // confirmation, is still 0.
    m_mp->Deliver(ClientKitMsg(1, 0));
    Frames(1);
    EXPECT_EQ(1, menu->GetAwayKit());
    EXPECT_EQ(1, Info()->m_nKit[1]);
    // Confirming hides both buttons and locks the kit, but the session stays where it is until the
    // other leader has confirmed too.
    TapNext();
    EXPECT_FALSE(menu->m_bShowNext);
    EXPECT_FALSE(menu->m_bShowBack);
    EXPECT_EQ(2, m_f->GetCurrentMenuId()) << "waits for the other leader";
    menu->OnItemMoveUp();  // confirmed: the kit stays
    Frames(1);
    EXPECT_EQ(1, menu->GetHomeKit());
    // The same kit again, now confirmed. With both sides confirmed, the session goes on to the
    // hub, screen 5.
    m_mp->Deliver(ClientKitMsg(1, 1));
    Frames(1);
    Settle();
    EXPECT_EQ(5, m_f->GetCurrentMenuId());
    EXPECT_EQ(1, Info()->m_nKit[0]);
    EXPECT_EQ(1, Info()->m_nKit[1]);

    // Client on side 1: its own key changes only its own choice; the kits
    // shown are the host's.
    MakeSession(false, MPM3_STATE_SELECT_STRIP);
    Open(2);
    menu = Current<CStripSelectionMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->m_bShowNext);
    // Up is the home side's key and has no effect for the client. Only Down counts, so its own
    // choice ends at 1.
    menu->OnItemMoveUp();
    menu->OnItemMoveDown();
    EXPECT_EQ(1, KitState()->m_nMyStrip);
    m_mp->Deliver(HostKitMsg(0, 1, 1, 0));
    Frames(1);
    // The host's message sets both kits on the client's screen, its own side included.
    EXPECT_EQ(0, menu->GetHomeKit());
    EXPECT_EQ(1, menu->GetAwayKit());
    m_mp->Deliver(HostKitMsg(1, 7, 1, 0));  // not a kit: dropped
    Frames(1);
    // The home kit stays 0 although the 1 sent for it was valid: one impossible kit, the 7,
    // rejects the whole message.
    EXPECT_EQ(0, menu->GetHomeKit());
    menu->GoNext();
    EXPECT_EQ(1, KitState()->m_nMyConfirmed);
    EXPECT_FALSE(menu->m_bShowNext);
    // The host's move to the hub is played by entering the state directly on this manager; the
    // screen then follows it to 5.
    m_mp->EnterMPState(MPM3_STATE_SUB_MAIN, 0, 0, 0);
    Frames(1);
    Settle();
    EXPECT_EQ(5, m_f->GetCurrentMenuId());
}

TEST_F(SessionScreens, AKitChangeThatArrivesWithItsConfirmationIsKeptOnBothPhones)
{
    CTeamSelectionMenu::LoadTeamValue(m_f->GetTeamPanel(0), 5);
    CTeamSelectionMenu::LoadTeamValue(m_f->GetTeamPanel(1), 7);
    // Host: confirmed first; the client's flip to its second kit comes in
    // the same message as its confirmation, and the session moves on to the
    // hub before the screen's next look at it.
    MakeSession(true, MPM3_STATE_SELECT_STRIP);
    Open(2);
    ASSERT_NE(Current<CStripSelectionMenu>(), nullptr);
    Frames(1);
    // The host confirms with its first kit before anything has come from the client, so the away
    // kit is still 0 at this point.
    TapNext();
    m_mp->Deliver(ClientKitMsg(1, 1));
    // This single round has to take in the kit, the confirmation and the change of state. Had the
    // screen relied on an earlier look at the client's kit, the away side would stay at 0.
    Frames(1);
    Settle();
    EXPECT_EQ(5, m_f->GetCurrentMenuId());
    EXPECT_EQ(0, Info()->m_nKit[0]);
    EXPECT_EQ(1, Info()->m_nKit[1]) << "the away leader's last kit";

    // Client: it flips and confirms; the host's last kit message it heard
    // still shows the first kit for its side, then the host moves on.
    MakeSession(false, MPM3_STATE_SELECT_STRIP);
    Open(2);
    auto* menu = Current<CStripSelectionMenu>();
    ASSERT_NE(menu, nullptr);
    // The host shows its own second kit, and the first kit for the client's side, which is what
    // the client has before its flip.
    m_mp->Deliver(HostKitMsg(1, 0, 1, 0));
    Frames(1);
    menu->OnItemMoveDown();
    menu->GoNext();
    ASSERT_EQ(1, KitState()->m_nMyStrip);
    // The same message again, after the client has confirmed. Its 0 for the away side is out of
    // date and must not undo the client's own 1.
    m_mp->Deliver(HostKitMsg(1, 0, 1, 0));
    Frames(1);
    m_mp->EnterMPState(MPM3_STATE_SUB_MAIN, 0, 0, 0);
    Frames(1);
    Settle();
    EXPECT_EQ(5, m_f->GetCurrentMenuId());
    // The two sides come from different sources: the home kit from the host's message, the away
    // kit from what the client itself confirmed.
    EXPECT_EQ(1, Info()->m_nKit[0]);
    EXPECT_EQ(1, Info()->m_nKit[1]) << "the client's own confirmed kit";
}

TEST_F(SessionScreens, TheHubDeclaresReadyHostFirstAndTheHostStartsLoadingOnceBothAre)
{
    // Host: its side's record carries the formation until it is ready.
    MakeSession(true, MPM3_STATE_SUB_MAIN);
    Open(5);
    Frames(25);
    auto* sub = dynamic_cast<CMPM3State_SubMain*>(m_mp->m_pCurState);
    ASSERT_NE(sub, nullptr);
    // Before Next the record is not ready and holds the formation of side 0 from the match info.
    EXPECT_EQ(0, sub->SideRecord(0).Ready());
    EXPECT_EQ(Info()->m_nFormation[0], sub->SideRecord(0).Formation());
    ASSERT_NE(m_f->GetCurrentMenu(), nullptr);
    // On the hub, Next declares this side ready. It does not start loading on its own, as the
    // count of loading states below shows.
    m_f->GetCurrentMenu()->GoNext();
    Frames(2);
    EXPECT_EQ(1, sub->SideRecord(0).Ready());
    EXPECT_EQ(0, m_mp->GetStateObjectsCreated(MPM3_STATE_LOADING)) << "the client is not ready yet";
    // The client's message marks it ready with a 1 at offset 2; the rest of the block stays zero.
    std::vector<uint8_t> ready(kMsgSubMainClient, 0);
    PutU16(ready.data(), 0, 14);
    PutU16(ready.data(), 2, 1);
    m_mp->Deliver(ready);
    // Only the session is stepped here, with no game frames, so the change to loading comes from
    // the manager alone.
    m_mp->UpdateMPManager();
    m_mp->UpdateMPManager();
    EXPECT_EQ(1, m_mp->GetStateObjectsCreated(MPM3_STATE_LOADING));

    // Client: ready waits for the host's side to be ready first.
    MakeSession(false, MPM3_STATE_SUB_MAIN);
    Open(5);
    Frames(25);
    // The session was replaced, and its state objects with it, so the pointer has to be fetched
    // again before use.
    sub = dynamic_cast<CMPM3State_SubMain*>(m_mp->m_pCurState);
    ASSERT_NE(sub, nullptr);
    m_f->GetCurrentMenu()->GoNext();
    Frames(2);
    // Next was pressed, but the client's record must not say ready while the host's side is still
    // not.
    EXPECT_EQ(0, sub->OwnRecord().Ready());
    std::vector<uint8_t> host(kMsgSubMainHost, 0);
    PutU16(host.data(), 0, 14);
    PutU16(host.data(), 2, 1);
    // Once the host's readiness arrives, the client's earlier press takes effect by itself; Next
    // is not pressed a second time.
    m_mp->Deliver(host);
    Frames(2);
    EXPECT_EQ(1, sub->OwnRecord().Ready());
}

}  // namespace
