// The match settings, the settings list, the pre-match hub and the loading
// screen driven through the menu factory: what confirming writes into the
// match set-up record (weather, wind and temperature, random choices, the
// players' condition), the hub's items, start and suspension popup, and the
// loading screen's sounds, tips and tips pages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <iterator>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "engine/murv/src/MurvSound.h"
#include "engine/murv/src/SoundManager.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/setup/LoadingMenu.h"
#include "src/game/menus/setup/MatchSettingsMenu.h"
#include "src/game/menus/setup/SettingMenu.h"
#include "src/game/menus/setup/StartMatchMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/MatchRulerBase.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"

namespace {

// A sound layer that records the stops it is asked for.
class StopRecorder : public ISoundLayer {
public:
    void SndInit() override {}
    void LoadSound(int) override {}
    void SndPlay(int id, int, int, int) override { played.push_back(id); }
    void PlayCrowd(int, int) override {}
    bool IsPlaying(int) override { return false; }
    // Together with IsPlaying this reports silence at all times, so code that waits for a sound to
    // end goes on at once.
    bool IsDone(int) override { return true; }
    bool IsChangeCrowd(int) override { return true; }
    void SndStopEffect(int, bool) override {}
    // Keeps the id that each stop-except call spares, one entry per call, so the length of the
    // list also tells how often it was asked.
    void SndStopExcept(int id) override { keptOnly.push_back(id); }
    void SndStopAll() override {}
    void SndStop(int group) override { stoppedGroups.push_back(group); }
    void SndUpdate(int) override {}
    void Pause() override {}
    void Resume() override {}
    void SetVolume(int) override {}
    void SetMusicVolume(int, int) override {}
    void SetSfxVolume(int) override {}
    void SetVoiceVolume(int) override {}
    void UnloadSoundEffect(int) override {}
    // The lists grow in call order and nothing in the recorder empties them; a test clears them
    // just before the step it wants to observe.
    std::vector<int> played, keptOnly, stoppedGroups;
};

class RecordingSound : public CSoundManager {
public:
    // Null until CreateSoundLayer has run, which the loading test checks right after Initialize.
    // The manager is handed the same object, so the test reads what the manager's calls recorded.
    StopRecorder* layer = nullptr;

protected:
    ISoundLayer* CreateSoundLayer(bool) override { return layer = new StopRecorder(); }
};

// A competition whose ruler names the suspensions and the ball.
class BanRuler : public CMatchRuler {
public:
    // One byte per squad slot, 30 for side 0 and then 30 for side 1: index 4 is slot 4 of side 0,
    // index 34 is slot 4 of side 1. Non-zero means suspended.
    std::vector<uint8_t> bans;
    bool IsElimination() const override { return false; }
    // Returns a copy, so a test can change `bans` through its raw pointer between two hub visits
    // and the next question gets the new list.
    std::vector<uint8_t> GetBanInfos() override { return bans; }
    void CalcMatchScore(unsigned) override {}
    void SetNextMatchList() override {}
    void InitMatchRecords(std::vector<uint16_t>&) override {}
    void SetRedYellowCards() override {}
    void SetRandomMatchResult(int) override {}
};

// Installs a ruler as the store's current one (the store keeps that step to
// itself and its competitions).
struct RulerAccess : CTournament {
    // Naming SetCurRuler through the derived struct satisfies the access check, and the member
    // pointer is then applied to a plain CTournament that is not a RulerAccess. A null ruler
    // clears the place.
    static void Install(CTournament* store, std::unique_ptr<IMatchRuler> ruler)
    {
        (store->*&RulerAccess::SetCurRuler)(std::move(ruler));
    }
};

// Each test gets its own game and menu factory with a fixed random seed, opens screens by number
// through Open, and reads the results from the match record, the teams and the store.
class KickOffRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        const std::string save = testsupport::MakeTempDir("kickoffroad");
        ASSERT_FALSE(save.empty());
        // The save path is replaced after InitPathRoots and before Boot, so the game already comes
        // up with the temporary folder in place.
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", save.c_str());
        Boot(false);
    }
    // A game started plainly, or with "--cpu" and no "--match" (the computer
    // plays every match).
    void Boot(bool cpuAid)
    {
        // The factory was built on a raw pointer to the game, so it has to go first. Both are gone
        // before the next game is made, which matters when a test boots a second time.
        factory.reset();
        game.reset();
        CGame::MatchStart start;
        start.cpu = cpuAid;
        // The start request is static and must be set before the game is constructed and
        // initialised. It is put back to the default afterwards so that a later game does not
        // inherit the computer setting.
        CGame::SetStartRequest(start);
        game = std::make_unique<CGame>();
        game->Initialize();
        CGame::SetStartRequest(CGame::MatchStart());
        factory = std::make_unique<CMenuFactory>(game.get(), game->GetM3DDevice2());
        ai = game->GetAIManager();
        ASSERT_NE(nullptr, ai);
        ASSERT_NE(nullptr, CTournament::GetTournament());
        // The computer's line-up needs the squads of the database.
        if (!cpuAid)
            CDataBase::ResetTeamInfo();
        SetCtrlTeamGameplay(0);
        // A fixed seed makes the draws repeat from run to run; tests that need varied draws seed
        // again for each round.
        Math::SeedRandom(7);
        factory->ResetMatchSetting();
        factory->SetMatchInfo(5, 7);
    }
    void TearDown() override
    {
        // The store can be null if set-up stopped early. The test's ruler is taken out before the
        // tournament is left, and both happen while the game still exists.
        if (CTournament* t = CTournament::GetTournament()) {
            RulerAccess::Install(t, nullptr);
            t->ExitTournament();
        }
        factory.reset();
        game.reset();
        CDataBase::ResetTeamInfo();
        SetCtrlTeamGameplay(0);
        InitPathRoots();
    }
    // Looked up through `ai` on each call, so after a second Boot the helpers reach the new game's
    // record and teams rather than the old ones.
    _NewMatchInfo* Info() { return ai->GetDevice()->GetMatchInfo(); }
    CTeam* Team(int side) { return ai->GetTeamManager()->GetTeam(side); }
    CTournament* Store() { return CTournament::GetTournament(); }
    template <class T>
    T* Open(int id)
    {
        // The cast gives null when the factory shows a screen of another type. The failure is
        // recorded here, but the caller still receives the null and has to stop by itself.
        factory->ChangeMenu(id, 0);
        T* screen = dynamic_cast<T*>(factory->GetCurrentMenu());
        EXPECT_NE(nullptr, screen) << "screen " << id;
        return screen;
    }
    // Steps row `row` of the settings screen to `value` with right presses.
    static void StepTo(CSettingMenu* s, int row, int value)
    {
        // A row number is page times rows per page plus cursor: with seven rows to a page, row 9
        // is page 1, cursor 2.
        s->m_nPage = row / CSettingMenu::kRowsPerPage;
        s->m_nCursor = row % CSettingMenu::kRowsPerPage;
        // Values wrap round, so right presses alone reach each of them, and a row already at its
        // value is not pressed. The cap on presses turns an unreachable value into a failed check
        // instead of an endless loop. Real presses also trigger side effects, such as snow
        // changing the ball, that a direct write to m_nValue would skip.
        for (int i = 0; i < CSettingMenu::kRows * 2 && s->m_nValue[row] != value; ++i)
            s->OnItemMoveRight();
        ASSERT_EQ(value, s->m_nValue[row]) << "row " << row;
    }

    // Declared before the factory, so that even without TearDown the factory is destroyed first.
    std::unique_ptr<CGame> game;
    std::unique_ptr<CMenuFactory> factory;
    // Borrowed from the game and fetched again by each Boot; it is not valid once the game is
    // reset.
    CAIManager* ai = nullptr;
};

// --- Match settings ---------------------------------------------------------------------

TEST_F(KickOffRoad, ConfirmedWeatherBringsWindAndTemperatureIntoItsRanges)
{
    // Whatever the words held (a snow match's, or nonsense), the confirmed
    // weather's ranges: wind 1-3, temperature 10-29 fine, 5-19 rain, -10 to -1
    // snow.
    struct Case {
        // Both temperature bounds are inclusive.
        int weather, lowTemp, highTemp;
    };
    const Case cases[] = {{0, 10, 29}, {1, 5, 19}, {2, -10, -1}};
    // Pairs of wind and temperature. They include values that suit one weather but not another,
    // such as -10, winds just outside 1 to 3, and the limits of the 16-bit words: 65535 for the
    // unsigned wind, -32768 and 32767 for the signed temperature.
    const int previous[][2] = {{3, -10}, {1, -1}, {2, -7}, {65535, -32768}, {0, 32767}, {4, 0}};
    for (const Case& c : cases) {
        for (const auto& p : previous) {
            CSettingMenu* s = Open<CSettingMenu>(3);
            ASSERT_NE(nullptr, s);
            // Written after the screen is open, so these are the values GoNext finds, whatever
            // opening the screen did to the record.
            Info()->m_nWind = (uint16_t)p[0];
            Info()->m_nTemperature = (int16_t)p[1];
            StepTo(s, CSettingMenu::kRowWeather, c.weather);
            s->GoNext();
            EXPECT_EQ(c.weather, Info()->m_nWeather);
            EXPECT_GE(Info()->m_nWind, 1) << c.weather << " " << p[0];
            EXPECT_LE(Info()->m_nWind, 3) << c.weather << " " << p[0];
            EXPECT_GE(Info()->m_nTemperature, c.lowTemp) << c.weather << " " << p[1];
            EXPECT_LE(Info()->m_nTemperature, c.highTemp) << c.weather << " " << p[1];
            EXPECT_EQ(5, factory->GetCurrentMenuId()) << "confirming returns to the hub";
        }
    }
}

TEST_F(KickOffRoad, RandomWeatherAndTimeOfDayAreDrawnWhileTheSavedSettingsKeepRandom)
{
    // Collects the outcomes over 40 seeds; the sizes checked at the end, 3 and 2, show that each
    // weather and each time of day came up at least once.
    std::set<int> weathers, nights;
    for (int seed = 1; seed <= 40; ++seed) {
        Math::SeedRandom((unsigned)seed);
        CSettingMenu* s = Open<CSettingMenu>(3);
        ASSERT_NE(nullptr, s);
        StepTo(s, CSettingMenu::kRowWeather, CSettingMenu::kRandomWeather);
        StepTo(s, CSettingMenu::kRowDayNight, CSettingMenu::kRandomDayNight);
        // Set after the weather row has been stepped, because stepping can change the ball:
        // passing snow selects ball 16.
        s->m_nValue[CSettingMenu::kRowBall] = 5;
        s->GoNext();
        ASSERT_GE(Info()->m_nWeather, 0);
        ASSERT_LE(Info()->m_nWeather, 2);
        ASSERT_GE(Info()->m_nNight, 0);
        ASSERT_LE(Info()->m_nNight, 1);
        weathers.insert(Info()->m_nWeather);
        nights.insert(Info()->m_nNight);
        // The store keeps 3 and 2, the settings for random, while the record holds the drawn
        // result, 0 to 2 and 0 to 1.
        EXPECT_EQ(3, Store()->GetWeatherType());
        EXPECT_EQ(2, Store()->GetDayNightType());
        // Bit 6 is 64, so ball 5 with random weather is stored as 69. Readers must mask with 0x3F
        // to get the ball back.
        EXPECT_EQ(5 + 64, Info()->m_nBallType) << "the ball word carries the random-weather bit";
    }
    EXPECT_EQ(3u, weathers.size());
    EXPECT_EQ(2u, nights.size());
    // A chosen weather leaves bit 6 clear; the screen shows the saved random
    // setting again on the next visit.
    CSettingMenu* s = Open<CSettingMenu>(3);
    EXPECT_EQ(CSettingMenu::kRandomWeather, s->m_nValue[CSettingMenu::kRowWeather]);
    // The row shows plain 5, not 69: the random-weather bit does not leak into the setting.
    EXPECT_EQ(5, s->m_nValue[CSettingMenu::kRowBall]);
    StepTo(s, CSettingMenu::kRowWeather, 1);
    s->GoNext();
    EXPECT_EQ(1, Info()->m_nWeather);
    EXPECT_EQ(5, Info()->m_nBallType);
}

TEST_F(KickOffRoad, SnowTakesTheWinterBallAndStadiumTwelveStaysFine)
{
    CSettingMenu* s = Open<CSettingMenu>(3);
    EXPECT_EQ(13, s->m_nValue[CSettingMenu::kRowBall]) << "the friendly's ball";
    StepTo(s, CSettingMenu::kRowWeather, 2);
    // The ball row changes as soon as snow is selected, before anything is confirmed.
    EXPECT_EQ(16, s->m_nValue[CSettingMenu::kRowBall]);
    // Stadium 12 is always fine: on entry and on confirmation.
    Store()->SetWeatherType(1);
    // Rain is saved and the stadium set before the screen opens, so the 0 on the weather row shows
    // that the stadium overrides the saved setting.
    Info()->m_nStadium = 12;
    s = Open<CSettingMenu>(3);
    EXPECT_EQ(0, s->m_nValue[CSettingMenu::kRowWeather]);
    // The row can still be stepped to snow; it is the confirmation that turns the weather back to
    // fine.
    StepTo(s, CSettingMenu::kRowWeather, 2);
    s->GoNext();
    EXPECT_EQ(0, Info()->m_nWeather);
}

TEST_F(KickOffRoad, ConditionRowsReadTheTeamsAndConfirmingWritesThem)
{
    struct Case {
        int homeRow, awayRow;  // row values confirmed
        int homeCondition;     // -1: drawn per player
        int awayCondition;
    };
    // A row value r from 1 to 5 stands for condition 5 - r, so rows 3, 1 and 5 give 2, 4 and 0.
    // Row 0 draws a condition for each player. The three cases cover both sides fixed and either
    // side random.
    const Case cases[] = {{3, 1, 2, 4}, {5, 0, 0, -1}, {0, 2, -1, 3}};
    for (const Case& c : cases) {
        CSettingMenu* s = Open<CSettingMenu>(3);
        ASSERT_NE(nullptr, s);
        s->m_nValue[CSettingMenu::kRowHomeCondition] = c.homeRow;
        s->m_nValue[CSettingMenu::kRowAwayCondition] = c.awayRow;
        s->GoNext();
        const int expected[2] = {c.homeCondition, c.awayCondition};
        for (int side = 0; side < 2; ++side) {
            std::set<int> seen;
            for (int k = 0; k < 30; ++k) {
                const int v = Team(side)->m_slotBytes[k];
                // Team and record must agree slot by slot even when the conditions are random, so
                // a draw has to be made once and stored in both places; two separate draws would
                // differ.
                ASSERT_EQ(v, Info()->m_SlotByte[side][k]) << side << " " << k;
                ASSERT_LE(v, 4);
                if (expected[side] >= 0) {
                    ASSERT_EQ(expected[side], v) << side << " " << k;
                }
                seen.insert(v);
            }
            if (expected[side] < 0) {
                EXPECT_GT(seen.size(), 1u) << "random conditions differ between players";
            }
        }
        // The next visit shows what the teams hold: one condition c as 5 - c,
        // mixed ones as random (0).
        s = Open<CSettingMenu>(3);
        // The mapping undoes itself: row 3 is stored as condition 2 and read back as 5 - 2 = 3.
        EXPECT_EQ(c.homeRow, s->m_nValue[CSettingMenu::kRowHomeCondition]);
        EXPECT_EQ(c.awayRow, s->m_nValue[CSettingMenu::kRowAwayCondition]);
    }
}

TEST_F(KickOffRoad, ConfirmingWritesEveryRowAndGoingBackWritesNothing)
{
    CSettingMenu* s = Open<CSettingMenu>(3);
    StepTo(s, CSettingMenu::kRowMatchLength, 2);
    StepTo(s, CSettingMenu::kRowDifficulty, 4);
    StepTo(s, CSettingMenu::kRowExtraTime, 3);
    StepTo(s, CSettingMenu::kRowShootOut, 1);
    StepTo(s, CSettingMenu::kRowAutoLineUp, 2);
    StepTo(s, CSettingMenu::kRowSubstitutions, 2);
    StepTo(s, CSettingMenu::kRowPlayerSwitch, 1);
    StepTo(s, CSettingMenu::kRowOption, 0);
    // What confirming would write, before and after going back.
    auto written = [this] {
        // Read afresh on each call. The values are flattened into ints so that words of different
        // widths compare in one step, and the player switch and shoot-out rule are added because
        // they are kept outside the record.
        const _NewMatchInfo* i = Info();
        std::vector<int> v = {i->m_nWeather, i->m_nNight, i->m_nMatchLength, i->m_nDifficulty, i->m_nExtraTimeRule,
                              i->m_nBallType, i->m_nSubstitutions, i->m_bRuleFlag[0], i->m_bRuleFlag[1], i->m_nWind,
                              i->m_nTemperature, i->m_bStoppageScenes, game->GetMatchPlayerSwitch(),
                              ai->GetTeamManager()->GetShareStatus()->m_bShootOutRule};
        for (int side = 0; side < 2; ++side)
            v.insert(v.end(), std::begin(i->m_SlotByte[side]), std::end(i->m_SlotByte[side]));
        return v;
    };
    // Taken with the rows already stepped, so the comparison isolates what GoBack does.
    const std::vector<int> before = written();
    s->GoBack();
    EXPECT_EQ(before, written()) << "back writes nothing";
    EXPECT_EQ(5, factory->GetCurrentMenuId());

    // The abandoned choices are stepped in again on a new visit, so the values checked below come
    // from this confirmation.
    s = Open<CSettingMenu>(3);
    StepTo(s, CSettingMenu::kRowMatchLength, 2);
    StepTo(s, CSettingMenu::kRowDifficulty, 4);
    StepTo(s, CSettingMenu::kRowExtraTime, 3);
    StepTo(s, CSettingMenu::kRowShootOut, 1);
    StepTo(s, CSettingMenu::kRowAutoLineUp, 2);
    StepTo(s, CSettingMenu::kRowSubstitutions, 2);
    StepTo(s, CSettingMenu::kRowPlayerSwitch, 1);
    StepTo(s, CSettingMenu::kRowOption, 0);
    s->GoNext();
    EXPECT_EQ(2, Info()->m_nMatchLength);
    EXPECT_EQ(4, Info()->m_nDifficulty);
    EXPECT_EQ(3, Info()->m_nExtraTimeRule);
    EXPECT_EQ(1, ai->GetTeamManager()->GetShareStatus()->m_bShootOutRule);
    EXPECT_EQ(0, Info()->m_bRuleFlag[0]);
    EXPECT_EQ(1, Info()->m_bRuleFlag[1]);
    // The substitutions row does not store its own number: row value 2 becomes 5, while match
    // length, difficulty and extra time go into the record as they stand.
    EXPECT_EQ(5, Info()->m_nSubstitutions);
    EXPECT_EQ(1, game->GetMatchPlayerSwitch());
    EXPECT_EQ(0, Info()->m_bStoppageScenes);
    // Every row steps round its own values both ways.
    s = Open<CSettingMenu>(3);
    // The ball row is left out because a left press there opens the ball panel instead of stepping
    // a value.
    for (int row = 0; row < CSettingMenu::kRows; ++row) {
        if (row == CSettingMenu::kRowBall)
            continue;
        s->m_nPage = row / 7;
        s->m_nCursor = row % 7;
        const int start = s->m_nValue[row];
        s->OnItemMoveLeft();
        // Adding the row count first keeps the remainder from going negative: with four values, a
        // start of 0 gives (0 + 4 - 1) % 4 = 3.
        EXPECT_EQ((start + CSettingMenu::RowCount(row) - 1) % CSettingMenu::RowCount(row), s->m_nValue[row]) << row;
        s->OnItemMoveRight();
        EXPECT_EQ(start, s->m_nValue[row]) << row;
        EXPECT_GE(s->RowValueText(row), 0) << row;
    }
}

TEST_F(KickOffRoad, TheBallRowOpensAPanelWhoseIconsChooseTheBall)
{
    CSettingMenu* s = Open<CSettingMenu>(3);
    s->m_nPage = 0;
    s->m_nCursor = CSettingMenu::kRowBall;
    s->OnItemMoveLeft();
    ASSERT_TRUE(s->m_bBallPanel);
    EXPECT_EQ(1, s->m_nTouchVariant);
    // One icon for each ball from 0 to 16, with the cursor equal to the ball number. The panel
    // replaces the rows, so the item count and cursor change meaning until it closes.
    EXPECT_EQ(17, s->m_nItemCount);
    EXPECT_EQ(13, s->m_nCursor) << "the current ball is selected";
    EXPECT_FALSE(s->m_bShowNext);
    EXPECT_FALSE(s->m_bShowBack);
    // Moving down from 8 puts the cursor on 9, and the ball row takes that value at once, without
    // a separate confirmation.
    s->m_nCursor = 8;
    s->OnItemMoveDown();
    EXPECT_EQ(9, s->m_nValue[CSettingMenu::kRowBall]);
    s->OnItemPageUp();
    EXPECT_TRUE(s->m_bBallPanel) << "still opening: the panel stays";
    // The panel refuses to close until its opening counter has run far enough; writing 21 reaches
    // that point without running the frames.
    s->m_nPanelCounter = 21;
    s->OnItemPageUp();
    EXPECT_FALSE(s->m_bBallPanel);
    EXPECT_EQ(0, s->m_nTouchVariant);
    EXPECT_EQ(14, s->m_nItemCount);
    EXPECT_TRUE(s->m_bShowNext);
    s->GoNext();
    // The panel changes just the screen's row; it is GoNext that carries the ball into the record.
    EXPECT_EQ(9, Info()->m_nBallType);
}

TEST_F(KickOffRoad, SettingsListShowsTwoItemsInLeaguesAndThreeDrawsForTypeTwo)
{
    struct Case {
        int type, flow, items, draws;
    };
    // Type 0 without a flow shows three items and two draws, and type 2 offers a third draw. Type
    // 7, or flow 13 or 19 even with type 0, drops the last item and leaves one draw.
    const Case cases[] = {{0, -1, 3, 2}, {2, -1, 3, 3}, {7, -1, 2, 1}, {0, 13, 2, 1}, {0, 19, 2, 1}};
    for (const Case& c : cases) {
        Store()->EnterTournament(c.type);
        factory->m_nFlow = c.flow;
        // Set before the screen opens, because the list takes its two values from the record; 3
        // and 1 then lead to texts 25 and 27.
        Info()->m_nMatchLength = 3;
        Info()->m_nDifficulty = 1;
        CMatchSettingsMenu* m = Open<CMatchSettingsMenu>(15);
        ASSERT_NE(nullptr, m);
        EXPECT_EQ(c.items, m->m_nItemCount) << c.type << " " << c.flow;
        EXPECT_EQ(c.draws, m->m_nItem[2][1]) << c.type << " " << c.flow;
        EXPECT_EQ(3, m->m_nValue[0]);
        EXPECT_EQ(1, m->m_nValue[1]);
        EXPECT_EQ(25, m->ItemValueText(0));
        EXPECT_EQ(27, m->ItemValueText(1));
        // Each round leaves its tournament so that the next type is entered from the same state.
        Store()->ExitTournament();
    }
}

// --- Pre-match hub ----------------------------------------------------------------------

TEST_F(KickOffRoad, FriendlyHubOffersFourItemsAndItsFirstStartsTheMatch)
{
    CStartMatchMenu* hub = Open<CStartMatchMenu>(5);
    ASSERT_NE(nullptr, hub);
    EXPECT_EQ(4, hub->m_nItemCount);
    EXPECT_EQ(162, hub->m_nItemText[0]);
    EXPECT_EQ(83, hub->m_nItemText[3]);
    // -1 means nothing is chosen yet; GoNext then acts on the first item, which the end of this
    // test relies on.
    EXPECT_EQ(-1, hub->m_nCursor);
    EXPECT_EQ(-1, factory->m_nFlow);
    // The line-ups agree: the record's and the teams' tables follow the
    // factory's.
    for (int i = 0; i < 30; ++i) {
        // The user's side must match in three places: factory, record and team. Side 1 is expected
        // in plain order, slot i at position i.
        EXPECT_EQ(factory->m_nLineUp[i], Info()->m_LineUp[0][i].m_nSlot) << i;
        EXPECT_EQ(factory->m_nLineUp[i], Team(0)->m_LineUp[i].member) << i;
        EXPECT_EQ(i, Team(1)->m_LineUp[i].member) << i;
    }
    // Item 2 opens the match settings, item 3 the strategy.
    hub->m_nCursor = 2;
    // Choosing takes two calls: GoNext accepts the item and DoGoNext carries out the change of
    // screen or state.
    hub->GoNext();
    hub->DoGoNext();
    EXPECT_EQ(3, factory->GetCurrentMenuId());
    hub = Open<CStartMatchMenu>(5);
    hub->GoNext();  // nothing chosen: the first item
    hub->DoGoNext();
    // The match state is only pending here; the test does not run the game on to enter it.
    EXPECT_EQ(CGameState::GS_MATCH, game->GetPendingGameState());
    EXPECT_EQ(CONTROL_MODE_SIDE, Info()->m_nControlMode);
}

TEST_F(KickOffRoad, SuspendedStarterOpensThePopupInsteadOfStarting)
{
    auto owned = std::make_unique<BanRuler>();
    // The raw pointer is taken before ownership moves to the store and stays usable while this
    // ruler is installed, which lets the test change the bans later on.
    BanRuler* ruler = owned.get();
    ruler->bans.assign(60, 0);
    ruler->bans[4] = 1;  // squad slot 4 of side 0, a starter
    ruler->SetBallType(-1);
    RulerAccess::Install(Store(), std::move(owned));
    Store()->EnterTournament(0);
    game->SetGameState(CGameState::GS_MENU);
    // Kept for comparison, so that the check after the popup proves no change of state was
    // requested.
    const int pendingBefore = game->GetPendingGameState();

    CStartMatchMenu* hub = Open<CStartMatchMenu>(5);
    ASSERT_NE(nullptr, hub);
    EXPECT_TRUE(hub->m_bSuspendedStarter);
    hub->m_nCursor = 0;
    hub->GoNext();
    hub->DoGoNext();
    EXPECT_TRUE(hub->m_bSuspensionPopup);
    EXPECT_EQ(1, hub->m_nTouchVariant);
    EXPECT_FALSE(hub->m_bShowNext);
    EXPECT_EQ(pendingBefore, game->GetPendingGameState()) << "the match does not start";
    // The left button returns to a fresh hub, which warns again.
    hub->m_nCursor = 1;
    // While the popup is open the cursor counts its buttons: 1 is the left, 0 the right. The left
    // one takes effect in GoNext alone, whereas the right one below needs DoGoNext as well.
    hub->GoNext();
    EXPECT_EQ(5, factory->GetCurrentMenuId());
    EXPECT_FALSE(hub->m_bSuspensionPopup);
    hub->m_nCursor = 0;
    hub->GoNext();
    hub->DoGoNext();
    EXPECT_TRUE(hub->m_bSuspensionPopup);
    // The right button opens the formation screen.
    hub->m_nCursor = 0;
    hub->GoNext();
    hub->DoGoNext();
    EXPECT_EQ(7, factory->GetCurrentMenuId());

    // A suspended substitute does not stop the start; the competition's
    // unset ball gives way to the competition's own.
    ruler->bans.assign(60, 0);
    ruler->bans[20] = 1;
    // Index 34 is 30 + 4, slot 4 of side 1: a starter's slot, but on the side the user does not
    // manage, so it must raise no warning.
    ruler->bans[34] = 1;  // the other side's
    hub = Open<CStartMatchMenu>(5);
    EXPECT_FALSE(hub->m_bSuspendedStarter);
    hub->m_nCursor = 0;
    hub->GoNext();
    hub->DoGoNext();
    EXPECT_EQ(CGameState::GS_MATCH, game->GetPendingGameState());
    // The mask drops the random-weather bit (64) so that just the ball numbers are compared; 16 is
    // the highest ball.
    EXPECT_EQ(Store()->GetBallType() & 0x3F, Info()->m_nBallType & 0x3F);
    EXPECT_LE(Info()->m_nBallType & 0x3F, 16);
}

// With the computer playing the user's side nobody can change the line-up:
// each suspended starter goes to the bench for the first bench place that
// holds a player free to play, and the match starts.
TEST_F(KickOffRoad, WithTheComputerPlayingTheUsersSideSuspendedStartersAreBenched)
{
    // Replaces the game that SetUp made with one in which the computer plays every match.
    Boot(true);
    ASSERT_TRUE(game->CpuPlaysEveryMatch());
    Info()->m_nTeamID[0] = 5;
    // The expected swaps use bench places 12 and 13, and 14 is checked as untouched, so the squad
    // needs more than 14 players for the trace to hold.
    ASSERT_GT(CDataBase::GetTeamPlayerCount(5), 14);
    for (int i = 0; i < CStartMatchMenu::kSquad; ++i)
        factory->m_nLineUp[i] = i;
    auto owned = std::make_unique<BanRuler>();
    BanRuler* ruler = owned.get();
    ruler->bans.assign(60, 0);
    ruler->bans[0] = 1;   // the goalkeeper
    ruler->bans[4] = 1;   // a field starter
    ruler->bans[11] = 1;  // the first bench place, suspended too
    RulerAccess::Install(Store(), std::move(owned));
    Store()->EnterTournament(0);
    game->SetGameState(CGameState::GS_MENU);

    CStartMatchMenu* hub = Open<CStartMatchMenu>(5);
    ASSERT_NE(nullptr, hub);
    EXPECT_FALSE(hub->m_bSuspendedStarter);
    // Pairs of position and squad slot. For position 0, bench place 11 is suspended, so it swaps
    // with 12. For position 4, place 11 is still suspended and 12 now holds the suspended
    // goalkeeper, so it swaps with 13. Places 11 and 14 stay as they were.
    const int expected[][2] = {{0, 12}, {4, 13}, {11, 11}, {12, 0}, {13, 4}, {14, 14}};
    for (const auto& e : expected) {
        EXPECT_EQ(e[1], factory->m_nLineUp[e[0]]) << "position " << e[0];
        EXPECT_EQ(e[1], Info()->m_LineUp[0][e[0]].m_nSlot) << "position " << e[0];
        EXPECT_EQ(e[1], Team(0)->m_LineUp[e[0]].member) << "position " << e[0];
    }
    hub->m_nCursor = 0;
    hub->GoNext();
    hub->DoGoNext();
    EXPECT_FALSE(hub->m_bSuspensionPopup);
    EXPECT_EQ(CGameState::GS_MATCH, game->GetPendingGameState());

    // No bench player free to play: the starter stays and the user is told.
    ruler->bans.assign(60, 0);
    // Suspends starter 3 and everybody from the first bench place on, so no replacement can be
    // found.
    for (int i = 0; i < CStartMatchMenu::kSquad; ++i)
        ruler->bans[i] = i == 3 || i >= CStartMatchMenu::kStarters;
    // The earlier visit moved players about, so the line-up goes back to plain order before the
    // hub opens again.
    for (int i = 0; i < CStartMatchMenu::kSquad; ++i)
        factory->m_nLineUp[i] = i;
    hub = Open<CStartMatchMenu>(5);
    ASSERT_NE(nullptr, hub);
    EXPECT_EQ(3, factory->m_nLineUp[3]);
    EXPECT_TRUE(hub->m_bSuspendedStarter);
}

TEST_F(KickOffRoad, ShortBanListsCountAsNoBans)
{
    auto owned = std::make_unique<BanRuler>();
    // Read as far as it goes, this list would suspend slots 0 to 9, all starters. The unset flag
    // therefore shows that a short list is dropped whole.
    owned->bans.assign(10, 1);  // a damaged answer: fewer than 60 bytes
    RulerAccess::Install(Store(), std::move(owned));
    Store()->EnterTournament(0);
    CStartMatchMenu* hub = Open<CStartMatchMenu>(5);
    EXPECT_FALSE(hub->m_bSuspendedStarter);
}

TEST_F(KickOffRoad, HubTitlesAndStadiumNames)
{
    struct Case {
        int type, career, text;
    };
    // Text 122 is the general title for types outside the known ones, such as -1 and 40. For type
    // 19 the career number decides: 0 has its own title, while 7 falls back to 122.
    const Case cases[] = {{-1, -1, 122}, {0, -1, 47}, {13, -1, 60}, {17, -1, 63}, {18, 2, 2105}, {19, 0, 82},
                          {19, 7, 122}, {40, -1, 122}};
    for (const Case& c : cases)
        EXPECT_EQ(c.text, CStartMatchMenu::CompetitionTitle(c.type, c.career)) << c.type;
    // The samples fit two runs: 1781 + n up to stadium 12 (1793), then 2274 + (n - 13) up to 15
    // (2276). Numbers outside, 16 and -3, get 1794.
    const int stadiums[][2] = {{0, 1781}, {12, 1793}, {13, 2274}, {15, 2276}, {16, 1794}, {-3, 1794}};
    for (const auto& s : stadiums)
        EXPECT_EQ(s[1], CStartMatchMenu::StadiumNameText(s[0])) << s[0];
}

// --- Loading screen ---------------------------------------------------------------------

TEST_F(KickOffRoad, LoadingModeSilencesAllButSlot374AndDrawsATip)
{
    RecordingSound sound;
    sound.Initialize(false);
    ASSERT_NE(nullptr, sound.layer);
    CSoundManager* before = game->GetSoundManager();
    game->SetSoundManager(&sound);
    std::set<int> tips;
    for (int seed = 1; seed <= 200; ++seed) {
        Math::SeedRandom((unsigned)seed);
        // Each round comes from the hub, because the screen opened from the title shows the tips
        // pages instead of loading.
        factory->ChangeMenu(5, 0);
        // Cleared after the hub has opened, so the lists hold just what opening the loading screen
        // asks for; the ambience flag is reset for the same reason.
        sound.layer->keptOnly.clear();
        sound.layer->stoppedGroups.clear();
        sound.m_bAmbienceSuspended = false;
        CLoadingMenu* loading = Open<CLoadingMenu>(128);
        ASSERT_NE(nullptr, loading);
        EXPECT_FALSE(loading->m_bShowNext);
        EXPECT_FALSE(loading->m_bShowBack);
        ASSERT_EQ(std::vector<int>{374}, sound.layer->keptOnly);
        EXPECT_FALSE(sound.layer->stoppedGroups.empty()) << "the music stops";
        EXPECT_TRUE(sound.m_bAmbienceSuspended) << "the bank sound stops";
        const int tip = loading->m_nTipText;
        // The two ranges hold 46 and 115 texts, 161 together.
        ASSERT_TRUE((tip >= 1734 && tip <= 1779) || (tip >= 2627 && tip <= 2741)) << tip;
        tips.insert(tip);
        loading->GoNext();
        EXPECT_EQ(0, loading->m_nCursor) << "no pages while loading";
    }
    // 200 even draws from 161 tips would give about 115 different ones, so 90 leaves room for
    // chance. It is also more than the 46 of the first range, so tips from the second must have
    // appeared.
    EXPECT_GT(tips.size(), 90u) << "the tips are drawn from all 161";
    // `sound` lives on this test's stack, so the game gets its own manager back before it goes out
    // of scope.
    game->SetSoundManager(before);
    struct Case {
        int draw, text;
    };
    // Draws run without a gap from 1734 to 1894. Those above 1779 are moved up by 847 to the
    // second range: 1780 becomes 2627 and 1894 becomes 2741. The four cases are the ends of both
    // ranges.
    for (const Case& c : {Case{1734, 1734}, Case{1779, 1779}, Case{1780, 2627}, Case{1894, 2741}})
        EXPECT_EQ(c.text, CLoadingMenu::TipTextFor(c.draw)) << c.draw;
}

TEST_F(KickOffRoad, TipsPagesTurnThroughTenMapsAndBackGoesToTheTitle)
{
    // Opening the screen from the title is what selects the tips mode.
    factory->ChangeMenu(0, 0);
    CLoadingMenu* tips = Open<CLoadingMenu>(128);
    ASSERT_NE(nullptr, tips);
    EXPECT_TRUE(tips->IsTipsMode());
    EXPECT_EQ(0, tips->m_nCursor);
    EXPECT_EQ(10, tips->m_nItemCount);
    for (int page = 1; page <= 10; ++page) {
        tips->GoNext();
        // The tenth press gives 10 % 10 = 0, so the last page turns back to the first.
        EXPECT_EQ(page % 10, tips->m_nCursor);
    }
    // Every page names its headings and labels.
    for (const CLoadingMenu::TipPage& p : CLoadingMenu::kTipPages) {
        EXPECT_TRUE(p.right == 1940 || p.right == 1962);
        EXPECT_GE(p.labelCount, 4);
        EXPECT_LE(p.labelCount, 8);
    }
    tips->GoBack();
    EXPECT_EQ(0, factory->GetCurrentMenuId());
}

}  // namespace
