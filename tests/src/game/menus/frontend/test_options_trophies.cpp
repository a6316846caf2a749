// The options table, the sound and language questions, the controls page,
// the trophy cabinet and the new-trophy popup, driven headless through the
// menu factory of a started game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/murv/src/SoundManager.h"
#include "src/game/EngineObjects.h"
#include "src/game/Game.h"
#include "src/game/MyAchievement.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/ControlMenu.h"
#include "src/game/menus/frontend/LanguageMenu.h"
#include "src/game/menus/frontend/OptionsMenu.h"
#include "src/game/menus/frontend/SoundMenu.h"
#include "src/game/menus/frontend/TrophiesMenu.h"
#include "src/game/menus/frontend/TrophyDisplayMenu.h"
#include "src/game/menus/frontend/TrophyNoneMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Paths.h"
#include "src/system/StringInGame.h"
#include "src/system/TouchScreen.h"
#include "src/system/VarsManager.h"
#include "tests/TestSupport.h"

namespace {

// A game started in a private save area over the generated sample data and
// booted to the menus.
class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The roots are set first and the save path is then replaced by the private prefix, all
        // before the game is created, so that it never starts on another save. File names are
        // appended to the prefix, as in KX2011_kxbsav.
        InitPathRoots();
        m_save = testsupport::MakeTempDir("frontend");
        ASSERT_FALSE(m_save.empty());
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_save.c_str());
        m_game = new CGame();
        m_game->Initialize();
        BootToMenus();
        m_factory = m_game->GetMenuFactory();
        ASSERT_NE(m_factory, nullptr);
    }
    // Deleting a null m_game is harmless if SetUp stopped early. The second InitPathRoots takes
    // the private save path out of the global again.
    void TearDown() override
    {
        delete m_game;
        InitPathRoots();
    }
    void Frame()
    {
        m_game->Update();
        m_game->Paint();
    }
    // Tests give points as the screen is seen; the engine takes them turned by a quarter. The
    // point (427, 240) is passed on as (80, 427).
    void Touch(EngineObjects::TouchPhase phase, int x, int y)
    {
        EngineObjects::Touch(phase, (short)(320 - y), (short)x, 1);
    }
    // A tap at (x, y) and the frames that carry out its action.
    void Tap(int x, int y)
    {
        // The frame between press and release lets the game see the press on its own. The ten
        // frames after the release give the action time to run before the test checks it.
        Touch(EngineObjects::TOUCH_BEGAN, x, y);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, x, y);
        for (int i = 0; i < 10; ++i)
            Frame();
    }
    bool RunUntilState(int state, int limit)
    {
        // The state is tested before each frame, so one already in force costs no frame, and once
        // more after the loop so that the last frame counts too.
        for (int i = 0; i < limit; ++i) {
            if (m_game->GetCurrenGameState() == state)
                return true;
            Frame();
        }
        return m_game->GetCurrenGameState() == state;
    }
    void BootToMenus()
    {
        ASSERT_TRUE(RunUntilState(CGameState::GS_SPLASH, 40));
        // These frames let the splash run before the tap that leaves it; the menus must then
        // follow within 5 frames of the release.
        for (int i = 0; i < 70; ++i)
            Frame();
        Touch(EngineObjects::TOUCH_BEGAN, 427, 240);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, 427, 240);
        ASSERT_TRUE(RunUntilState(CGameState::GS_MENU, 5));
    }
    template <class T>
    T* Open(int id, int flow = -1)
    {
        // The flow is set before the change because a screen may look at it on entry. The result
        // is null when the screen with this id is not a T, which the callers assert.
        m_factory->m_nFlow = flow;
        m_factory->ChangeMenu(id);
        return dynamic_cast<T*>(m_factory->GetCurrentMenu());
    }
    // Reads the file from disk on each call, so a test sees what was really written and not the
    // game's memory.
    std::vector<uint8_t> SaveFile() const { return testsupport::ReadFile(std::string(g_saveDataPath) + "kxbsav"); }
    // Null while there is no AI manager, so callers have to check it.
    CDevice* Device() const { return m_game->GetAIManager() ? m_game->GetAIManager()->GetDevice() : nullptr; }

    std::string m_save;
    CGame* m_game = nullptr;
    CMenuFactory* m_factory = nullptr;
};

// --- Options --------------------------------------------------------------------------

TEST_F(FrontEndTest, OptionValuesWrapAndOutOfRangeItemsAnswerMinusOne)
{
    COptionsMenu* m = Open<COptionsMenu>(23);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetItem(0), COptionsMenu::KIND_MATCH_LENGTH);
    ASSERT_EQ(m->GetItemValueCount(0), 4);
    struct Case {
        int item, value, stored;
    };
    // Item, value set, value expected. Item 0 has 4 values, so -1 becomes 3 and 4 becomes 0; item
    // 1 wraps at 5 and item 7 at 2, where 2 becomes 0 and -1 becomes 1.
    const Case cases[] = {{0, -1, 3}, {0, 4, 0}, {0, 2, 2}, {1, -1, 4}, {1, 5, 0}, {7, 2, 0}, {7, -1, 1}};
    for (const Case& c : cases) {
        m->SetItemValue(c.item, c.value);
        EXPECT_EQ(m->GetItemValue(c.item), c.stored) << c.item << " " << c.value;
    }
    // The title list has 11 items, 0 to 10, so 11 is the first index past its end.
    for (int item : {-1, 11, 40}) {
        EXPECT_EQ(m->GetItem(item), -1);
        EXPECT_EQ(m->GetItemText(item), -1);
        EXPECT_EQ(m->GetItemValueCount(item), -1);
        EXPECT_EQ(m->GetItemValueText(item), -1);
        EXPECT_EQ(m->GetItemValue(item), -1);
        m->SetItemValue(item, 1);  // ignored
    }
    // The value texts of the match length follow the value.
    m->SetItemValue(0, 1);
    EXPECT_EQ(m->GetItemValueText(0), 23);
}

// The opener decides first: outside the pause screen the other flags change nothing. From the
// pause screen a penalty game gets the shortest list, and training and legend each get their own.
TEST_F(FrontEndTest, OptionItemListsByOpener)
{
    struct Case {
        bool pause, penalty, training, legend;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {false, true, true, true, {0, 1, 2, 3, 4, 5, 7, 9, 8, 10, 11}},
        {true, true, false, false, {3, 4, 5, 8}},
        {true, false, true, false, {3, 4, 5, 8, 11, 6}},
        {true, false, false, true, {3, 4, 5, 9, 8, 10, 11, 6, 13, 12}},
        {true, false, false, false, {3, 4, 5, 9, 8, 10, 11, 6, 12}},
    };
    for (const Case& c : cases) {
        int kinds[COptionsMenu::kMaxItems] = {};
        // Both functions are static and take the flags as arguments, so the lists are checked
        // without opening a screen.
        const int n = COptionsMenu::FillItemList(
            COptionsMenu::ChooseItemList(c.pause, c.penalty, c.training, c.legend), kinds);
        EXPECT_EQ(std::vector<int>(kinds, kinds + n), c.kinds);
    }
    // From the title the table has two pages of seven rows.
    COptionsMenu* m = Open<COptionsMenu>(23);
    ASSERT_NE(m, nullptr);
    m->OnItemPageDown();
    EXPECT_EQ(m->GetPage(), 1);
    // Turning the page puts the cursor back on the top row.
    EXPECT_EQ(m->m_nCursor, 0);
    m->OnItemPageUp();
    EXPECT_EQ(m->GetPage(), 0);
}

// Two things are checked: each arrow changes the live value at once, before next is pressed, and
// next then writes the values to the save file.
TEST_F(FrontEndTest, OptionsNextWritesTheSettingsAndSavesThem)
{
    COptionsMenu* m = Open<COptionsMenu>(23, 0);
    ASSERT_NE(m, nullptr);
    // Match length 0 - 1 wraps to 3; difficulty + 1; music down; sprint on.
    m->SetItemValue(0, 0);
    m->m_nCursor = 0;
    m->OnItemMoveLeft();
    EXPECT_EQ(m_game->GetMatchLength(), 3);
    m->SetItemValue(1, 1);
    m->m_nCursor = 1;
    m->OnItemMoveRight();
    EXPECT_EQ(m_game->GetDifficulty(), 2);
    // The volume moves in steps of 33, so going from step 2 to step 1 leaves 33. The file keeps
    // the step, the sound manager the volume.
    m->SetItemValue(3, 2);
    m->m_nCursor = 3;
    m->OnItemMoveLeft();
    ASSERT_NE(m_game->GetSoundManager(), nullptr);
    EXPECT_EQ(m_game->GetSoundManager()->m_nMusicVolume, 33);
    m->OnItemPageDown();
    m->m_nCursor = 3;  // item 10: the sprint button
    // SetItemValue takes the index in the whole list, while m_nCursor is the row on the current
    // page: row 3 of page 1 is 7 + 3 = 10.
    m->SetItemValue(10, 0);
    m->OnItemMoveRight();
    m->GoNext();
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 0);
    const std::vector<uint8_t> f = SaveFile();
    // Checked before the pointer is formed, so the indexes used below stay inside the file.
    ASSERT_GT(f.size(), (size_t)CTournament::kSettingOffset + 20);
    const uint8_t* s = f.data() + CTournament::kSettingOffset;
    EXPECT_EQ(s[0], 3);   // match length
    EXPECT_EQ(s[1], 2);   // difficulty
    EXPECT_EQ(s[4], 1);   // music volume step
    EXPECT_EQ(s[17], 1);  // sprint button
    const TuningVar& sprint = VarsManager::m_Vars[COptionsMenu::kSprintVar];
    // The tuning variable has its own limits, so the expected value is 1 clamped to them and not
    // simply 1.
    EXPECT_EQ(sprint.value, std::max(sprint.min, std::min(1, sprint.max)));
}

// Arrows act on the running game, so back has to undo them. The test takes a snapshot, changes the
// options, goes back and compares both the live values and the save file.
TEST_F(FrontEndTest, OptionsBackRestoresEveryLiveValue)
{
    CSoundManager* sound = m_game->GetSoundManager();
    CTouchScreen* touch = m_game->GetTouchScreen();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(touch, nullptr);
    // Scheme 0 with the first touch option in force at entry.
    touch->SetControlScheme(0);
    touch->SetAccelerometerOption(true);
    touch->SetFloatingStick(false);
    // Set before the screen opens, as back restores what was in force on entry. The rate is
    // checked by its exact number at the end, since getting the on/off option right would not
    // prove that it came back.
    touch->SetAccelerometerRate(15);
    sound->SetMusicVolume(66, -1);
    sound->SetVoiceVolume(33);
    sound->SetSfxVolume(99);
    struct Live {
        int length, difficulty, language, music, voice, sfx, scheme, rate, playerSwitch;
        bool first, second, news;
        bool operator==(const Live& o) const
        {
            return length == o.length && difficulty == o.difficulty && language == o.language && music == o.music &&
                   voice == o.voice && sfx == o.sfx && scheme == o.scheme && rate == o.rate &&
                   playerSwitch == o.playerSwitch && first == o.first && second == o.second && news == o.news;
        }
    };
    // Reads from the game, the sound manager and the touch screen, never from the menu, so a value
    // put back only in the table would not pass.
    auto live = [&]() {
        return Live{m_game->GetMatchLength(), m_game->GetDifficulty(), m_game->GetLanguageIndex(),
                    sound->m_nMusicVolume, sound->m_nVoiceVolume, sound->m_nSfxVolume, touch->m_nControlScheme,
                    touch->m_nAccelRate, m_game->GetMatchPlayerSwitch(), touch->m_bAccelOption,
                    touch->m_bFloatingStick, m_game->IsNewsFeedEnabled()};
    };
    const Live before = live();
    const std::vector<uint8_t> fileBefore = SaveFile();
    COptionsMenu* m = Open<COptionsMenu>(23, 0);
    ASSERT_NE(m, nullptr);
    // Every option one step on: match length, difficulty, language, the
    // volumes, ticker, player switch, scheme, touch option, sprint.
    for (int item = 0; item < 11; ++item) {
        if (item == 7 || item == 0)
            m->OnItemPageUp();
        if (item == 7)
            m->OnItemPageDown();
        // Seven rows a page: items 0 to 6 are on page 0 and 7 to 10 on page 1, so item 9 is row 2
        // there.
        m->m_nCursor = item % 7;
        m->OnItemMoveRight();
    }
    m->OnItemPageUp();
    m->m_nCursor = 0;
    m->OnItemMoveRight();  // the touch option of the new scheme as well
    const Live changed = live();
    // Without proof that the values moved, the comparison after GoBack could pass with arrows that
    // do nothing.
    EXPECT_NE(changed.length, before.length);
    EXPECT_NE(changed.language, before.language);
    EXPECT_NE(changed.music, before.music);
    EXPECT_NE(changed.scheme, before.scheme);
    EXPECT_TRUE(m->IsLanguageChanged());
    m->GoBack();
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 0);
    const Live after = live();
    EXPECT_TRUE(after == before);
    EXPECT_EQ(after.rate, 15);
    // Compared byte for byte: trying options and going back leaves no trace in the save.
    EXPECT_EQ(SaveFile(), fileBefore);
}

// The expected counts are the lengths of the pause lists in OptionItemListsByOpener: 9 for a plain
// match, 4 for a penalty game and 6 for training.
TEST_F(FrontEndTest, OptionsFromThePauseScreenShowTheMatchListAndReturnThere)
{
    struct Case {
        bool penalty, training;
        int count, variant, firstKind;
    };
    const Case cases[] = {{false, false, 9, 1, 3}, {true, false, 4, 2, 3}, {false, true, 6, 1, 3}};
    for (const Case& c : cases) {
        // Fetched without opening it, because the flags must be in place when the screen is
        // entered and builds its list.
        COptionsMenu* m = dynamic_cast<COptionsMenu*>(m_factory->GetMenu(23));
        ASSERT_NE(m, nullptr);
        m->m_bPenaltyGame = c.penalty;
        m->m_bTrainingForm = c.training;
        Open<COptionsMenu>(23, COptionsMenu::kFromPauseFlow);
        EXPECT_EQ(m->m_nItemCount, c.count);
        EXPECT_EQ(m->m_nTouchVariant, c.variant);
        EXPECT_EQ(m->GetItem(0), c.firstKind);
        EXPECT_FALSE(m->m_bCountDown);
        m->GoBack();
        EXPECT_EQ(m_factory->GetCurrentMenuId(), COptionsMenu::kPauseScreen);
        // GoBack has left the screen, so it is opened again to check that next returns to the same
        // place.
        Open<COptionsMenu>(23, COptionsMenu::kFromPauseFlow);
        m->GoNext();
        EXPECT_EQ(m_factory->GetCurrentMenuId(), COptionsMenu::kPauseScreen);
        // The same menu object serves the next case, so flags left set would change its list.
        m->m_bPenaltyGame = m->m_bTrainingForm = false;
    }
}

// Item 9 is one row with two meanings: under scheme 0 it shows the accelerometer option, under
// scheme 1 the floating stick.
TEST_F(FrontEndTest, ControlSchemeSwapsTheTouchOptionNameAndValue)
{
    CTouchScreen* touch = m_game->GetTouchScreen();
    ASSERT_NE(touch, nullptr);
    touch->SetControlScheme(0);
    // The two options get opposite values, so the value shown for item 9 tells which of them is
    // being read.
    touch->SetAccelerometerOption(false);
    touch->SetFloatingStick(true);
    COptionsMenu* m = Open<COptionsMenu>(23, 0);
    ASSERT_NE(m, nullptr);
    // Items 8 and 9: scheme and touch option (page 1, rows 1 and 2).
    EXPECT_EQ(m->GetItemText(9), 1935);
    EXPECT_EQ(m->GetItemValue(9), 0);
    m->OnItemPageDown();
    m->m_nCursor = 1;
    m->OnItemMoveRight();
    EXPECT_EQ(touch->m_nControlScheme, 1);
    EXPECT_EQ(m->GetItemText(9), 2389);
    EXPECT_EQ(m->GetItemValue(9), 1);
    m->m_nCursor = 2;
    // Under scheme 1 the arrow has to change the floating stick, taking it from 1 to 0.
    m->OnItemMoveLeft();
    EXPECT_FALSE(touch->m_bFloatingStick);
    EXPECT_EQ(touch->m_nAccelRate, 1);
}

TEST_F(FrontEndTest, OptionArrowsAreTappedThroughTheTouchLayout)
{
    COptionsMenu* m = Open<COptionsMenu>(23, 0);
    ASSERT_NE(m, nullptr);
    const int length = m->GetItemValue(0);
    const int difficulty = m->GetItemValue(1);
    // Rows are 54 apart, so row n is tapped at y = 50 + 54 * n + 24: 74 for row 0 and 128 for row
    // 1.
    Tap(720, 50 + 24);        // row 0, right arrow
    Tap(450, 50 + 54 + 24);   // row 1, left arrow
    EXPECT_EQ(m->GetItemValue(0), (length + 1) % 4);
    // One step left in a list of 5 is the same as 4 steps right, which keeps the sum positive: 0
    // gives 4.
    EXPECT_EQ(m->GetItemValue(1), (difficulty + 4) % 5);
    EXPECT_EQ(m_game->GetMatchLength(), (length + 1) % 4);
    Tap(800, 20);  // page 2 tab
    EXPECT_EQ(m->GetPage(), 1);
}

// --- Sound, language and controls -------------------------------------------------------------

TEST_F(FrontEndTest, SoundAndLanguageAnswersLeadToTheSplash)
{
    CSoundMenu* sound = Open<CSoundMenu>(40);
    ASSERT_NE(sound, nullptr);
    // With no answer chosen next must do nothing, so the game is still in the menus a frame later.
    sound->m_nCursor = -1;
    sound->GoNext();
    Frame();
    EXPECT_EQ(m_game->GetCurrenGameState(), CGameState::GS_MENU);
    sound->m_nCursor = CSoundMenu::kItemOff;
    sound->GoNext();
    Frame();
    EXPECT_EQ(m_game->GetCurrenGameState(), CGameState::GS_SPLASH);

    CLanguageMenu* language = Open<CLanguageMenu>(41);
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(m_game->GetLanguageIndex(), 0);
    language->m_nCursor = 2;
    // The choice reaches the game, the tournament store and the save file within this call; no
    // frame is run before the checks.
    language->GoNext();
    EXPECT_EQ(m_game->GetLanguageIndex(), 2);
    EXPECT_EQ(m_game->GetTournament()->GetLanguage(), 2);
    const std::vector<uint8_t> f = SaveFile();
    ASSERT_GT(f.size(), (size_t)CTournament::kSettingOffset + 2);
    EXPECT_EQ(f[CTournament::kSettingOffset + 2], 2);
}

TEST_F(FrontEndTest, ControlsPageScrollsWithinItsRange)
{
    CControlMenu* m = Open<CControlMenu>(29);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetScroll(), 60);
    // Without a touch the page creeps up by one a call. It starts at 60, the upper end of its
    // range.
    m->StepScroll(false, 0, 0);
    EXPECT_EQ(m->GetScroll(), 59);
    m->StepScroll(true, 100, 200);  // a drag starts
    // The first touch sets the start of the drag; this one pulls 300 further down and is held at
    // 60.
    m->StepScroll(true, 100, 500);  // pulled far down
    EXPECT_EQ(m->GetScroll(), 60);
    // Twelve steps from 500 to -2800, a pull of 3300. The range from 60 to -1300 is 1360 long, so
    // the lower end is surely reached.
    for (int y = 500; y > -3000; y -= 300)
        m->StepScroll(true, 100, y);
    EXPECT_EQ(m->GetScroll(), -1300);
    m->StepScroll(false, 0, 0);  // lifting ends the drag
    EXPECT_FALSE(m->IsDragging());
    m->GoBack();
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 23);
}

// --- Trophy cabinet -----------------------------------------------------------------------------

TEST_F(FrontEndTest, CabinetCategoriesCupListAndDetailPage)
{
    CTrophiesMenu* m = Open<CTrophiesMenu>(25);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetCategory(), 0);
    EXPECT_EQ(m->GetTrophy(), 1);
    EXPECT_FALSE(m->IsDetailPage());
    EXPECT_FALSE(m->m_bShowNext);
    enum Op { LEFT, RIGHT, UP, DOWN, NEXT };
    struct Step {
        Op op;
        int cursor;
        int category, first, trophy;
        bool detail;
    };
    // Each step goes on from the state the one before left, so the order matters. Down goes one
    // cup back and up one forward, wrapping at the ends. A tap adds its row to the first cup: in
    // the last step (11 + 4) mod 12 = 3.
    const Step steps[] = {
        {LEFT, 1, 1, 0, 0, false},    // category 1, first cup
        {DOWN, 0, 1, 5, 5, false},    // scrolling down from position 0 shows position 5
        {UP, 0, 1, 0, 0, false},      // and back
        {UP, 0, 1, 1, 16, false},
        {RIGHT, 2, 1, 3, 3, true},    // a tap on row 2 opens its cup
        {NEXT, 0, 1, 3, 3, false},    // next returns to the list
        {NEXT, 2, 2, 0, 20, false},   // next on a category button chooses it
        {DOWN, 0, 2, 6, 26, false},
        {LEFT, 3, 0, 0, 1, false},    // the cursor mod 3
        {DOWN, 0, 0, 11, 15, false},
        {RIGHT, 4, 0, 3, 9, true},
    };
    for (const Step& s : steps) {
        // The handlers act on the row or button under the cursor, so it is set before each call.
        m->m_nCursor = s.cursor;
        switch (s.op) {
        case LEFT: m->OnItemMoveLeft(); break;
        case RIGHT: m->OnItemMoveRight(); break;
        case UP: m->OnItemMoveUp(); break;
        case DOWN: m->OnItemMoveDown(); break;
        case NEXT: m->GoNext(); break;
        }
        EXPECT_EQ(m->GetCategory(), s.category);
        EXPECT_EQ(m->GetFirstCup(), s.first);
        EXPECT_EQ(m->GetTrophy(), s.trophy);
        EXPECT_EQ(m->IsDetailPage(), s.detail);
        // The two buttons exclude each other: next belongs to the detail page, back to the list.
        EXPECT_EQ(m->m_bShowNext, s.detail);
        EXPECT_EQ(m->m_bShowBack, !s.detail);
    }
    // Next with the cursor past the categories leaves for the game modes.
    m->GoNext();
    // The walk ended on a detail page, so the first next returned to the list. With the cursor at
    // 3 the second one leaves the cabinet.
    m->m_nCursor = 3;
    m->GoNext();
    EXPECT_EQ(m_factory->GetCurrentMenuId(), CTrophiesMenu::kGameModeScreen);
}

TEST_F(FrontEndTest, CabinetCupModelTextureAndWinnerDetails)
{
    CTournament* store = m_game->GetTournament();
    STrophyInfo won = {1, 12, 4, 3};
    // Stored before the cabinet is opened, so trophy 6 counts as won from the first look.
    store->SetTrophy(6, won);
    CTrophiesMenu* m = Open<CTrophiesMenu>(25);
    ASSERT_NE(m, nullptr);
    // Trophy 1 is not won: its model without a texture.
    EXPECT_FALSE(m->IsCupWon());
    EXPECT_TRUE(m->HasCupMesh());
    // In both cups checked here the model number is the trophy number plus one: 1 loads 2, and 6
    // loads 7.
    EXPECT_EQ(m->GetLoadedModel(), 2);
    EXPECT_FALSE(m->HasCupTexture());
    m->m_nCursor = 1;
    m->OnItemMoveRight();  // row 1 of category 0: trophy 6, model 7
    EXPECT_EQ(m->GetTrophy(), 6);
    EXPECT_TRUE(m->IsCupWon());
    EXPECT_EQ(m->GetLoadedModel(), 7);
    EXPECT_TRUE(m->HasCupTexture());
    // The hidden match length has its own text; out-of-range values none.
    EXPECT_EQ(CTrophiesMenu::MatchLengthText(won.matchLength), 256);
    EXPECT_EQ(CTrophiesMenu::MatchLengthText(2), 24);
    EXPECT_EQ(CTrophiesMenu::MatchLengthText(9), -1);
    EXPECT_EQ(CTrophiesMenu::DifficultyText(3), 29);
    // The difficulty may be any byte from the save, so values past the table must give -1 and not
    // an index outside it.
    EXPECT_EQ(CTrophiesMenu::DifficultyText(200), -1);
    EXPECT_EQ(CTrophiesMenu::TrophyNameText(28), -1);
    EXPECT_EQ(CTrophiesMenu::TrophyNameText(19), 1702);
    // The 1/16 texture-coordinate rule and the file names.
    const int scaled[] = {1, 5, 11, 15};
    const int kept[] = {6, 12, 14, 16, 25};
    for (int n : scaled)
        EXPECT_TRUE(CTrophiesMenu::ScalesUV(n)) << n;
    for (int n : kept)
        EXPECT_FALSE(CTrophiesMenu::ScalesUV(n)) << n;
    char name[32];
    CTrophiesMenu::CupMeshName(7, name, sizeof(name));
    // Numbers below ten get a leading zero, so 7 becomes 07.
    EXPECT_STREQ(name, "07.mesh");
    CTrophiesMenu::CupTextureName(23, name, sizeof(name));
    EXPECT_STREQ(name, "pvr/23.pvr");
    // The spin stays within one turn.
    const int start = m->GetCupAngle();
    for (int i = 0; i < 300; ++i)
        m->RenderCup();
    // Each RenderCup turns the cup by 40 and a full turn is 4096. After 300 calls that is 12000,
    // which leaves 3808 from a start of 0.
    EXPECT_EQ(m->GetCupAngle(), (start + 300 * 40) % 4096);
    // Leaving the screen must release both the mesh and the texture.
    m->OnExit();
    EXPECT_FALSE(m->HasCupMesh());
    EXPECT_FALSE(m->HasCupTexture());
}

TEST_F(FrontEndTest, NoTrophyPageLeadsToTheGameModes)
{
    CTrophyNoneMenu* m = Open<CTrophyNoneMenu>(24);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_nCursor, -1);
    EXPECT_EQ(m->m_nItemCount, 1);
    // The sprite belongs to the visit: it is there after entry and gone once GoBack has left the
    // page.
    EXPECT_NE(m_factory->GetMenuSprite(MENU_SPRITE_TROPHY), nullptr);
    m->GoBack();
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 11);
    EXPECT_EQ(m_factory->GetMenuSprite(MENU_SPRITE_TROPHY), nullptr);
}

// --- New-trophy popup ---------------------------------------------------------------------------

class TrophyPopupTest : public FrontEndTest {
protected:
    // New achievements in both tiers, saved as pending, and the trophy state.
    void Start(uint64_t bronze, uint64_t gold, int difficulty, int aiType, bool expectPopup = true)
    {
        CDevice* d = Device();
        ASSERT_NE(d, nullptr);
        // The popup chooses its tier from the match info, so this is filled in before the state
        // changes.
        d->GetMatchInfo()->m_nDifficulty = difficulty;
        d->GetMatchInfo()->m_nAIType = aiType;
        m_tracker = m_game->GetMyAchievement();
        ASSERT_NE(m_tracker, nullptr);
        // Bit n of a mask stands for achievement n; index 0 is bronze and 1 is gold.
        m_tracker->m_newMask[0] = bronze;
        m_tracker->m_newMask[1] = gold;
        m_tracker->m_bNewAchievement = true;
        m_tracker->m_nReturnScreen = 11;
        // Puts the marks on disk, so that a test can tell whether the popup rewrites them while
        // its pages are shown.
        m_tracker->Save();
        m_game->SetGameState(CGameState::GS_TROPHY);
        Frame();
        ASSERT_EQ(m_game->GetCurrenGameState(), CGameState::GS_TROPHY);
        // With nothing to show, the popup has already left in the frame above, so its screen id
        // cannot be expected.
        if (expectPopup) {
            ASSERT_EQ(m_factory->GetCurrentMenuId(), 27);
        }
    }
    CTrophyDisplayMenu* Popup() { return dynamic_cast<CTrophyDisplayMenu*>(m_factory->GetCurrentMenu()); }
    uint64_t SavedPending(bool gold) const
    {
        const std::vector<uint8_t> f = SaveFile();
        // The bronze mask takes 8 bytes and the gold mask follows it.
        const size_t at = CTournament::kAchievementOffset + CMyAchievement::kPendingOffset + (gold ? 8 : 0);
        if (f.size() < at + 8)
            return ~0ULL;
        uint64_t v = 0;
        // The lowest byte is stored first, so the value is built from the highest down. Bits 4, 9
        // and 30 make 0x40000210, stored as 10 02 00 40.
        for (int i = 7; i >= 0; --i)
            v = v << 8 | f[at + i];
        return v;
    }
    // Pages shown until the popup returns to the menus: (gold, id) each.
    std::vector<std::pair<bool, int>> Walk(std::vector<uint64_t>* pendingDuring = nullptr)
    {
        std::vector<std::pair<bool, int>> pages;
        // The guard ends the walk if the popup never closes. Two tiers of 48 achievements give at
        // most 96 pages, so 100 cuts off no real walk.
        for (int guard = 0; guard < 100 && m_factory->GetCurrentMenuId() == 27; ++guard) {
            CTrophyDisplayMenu* p = Popup();
            if (!p)
                break;
            // Noted before GoNext, which moves on to the next page or leaves the popup.
            pages.push_back({p->IsGold(), p->GetAchievement()});
            p->GoNext();
            // Sampled while the popup is still open, so a walk of three pages adds two entries.
            if (pendingDuring && m_factory->GetCurrentMenuId() == 27)
                pendingDuring->push_back(SavedPending(true));
        }
        return pages;
    }

    CMyAchievement* m_tracker = nullptr;
};

TEST_F(TrophyPopupTest, GoldPagesInOrderThenTheStoredScreenAndOneSave)
{
    const uint64_t gold = (1ULL << 4) | (1ULL << 9) | (1ULL << 30);
    // Difficulty 3 outside training selects gold, so bronze 2 gets no page although it is new.
    Start(1ULL << 2, gold, 3, 0);
    std::vector<uint64_t> pending;
    const auto pages = Walk(&pending);
    EXPECT_EQ(pages, (std::vector<std::pair<bool, int>>{{true, 4}, {true, 9}, {true, 30}}));
    // Nothing written while the pages are shown; the tracker saved at the end
    // with nothing pending (the other tier's new marks cleared unseen).
    EXPECT_EQ(pending, (std::vector<uint64_t>{gold, gold}));
    EXPECT_EQ(SavedPending(true), 0u);
    EXPECT_EQ(SavedPending(false), 0u);
    EXPECT_FALSE(m_tracker->m_bNewAchievement);
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 11);
    EXPECT_EQ(m_factory->m_nFlow, -1);
    // GoNext changes the screen at once; the game state follows in the next frame.
    Frame();
    EXPECT_EQ(m_game->GetCurrenGameState(), CGameState::GS_MENU);
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 11);
}

TEST_F(TrophyPopupTest, TierRulesAndEmptyTiers)
{
    struct Case {
        uint64_t bronze, gold;
        int difficulty, aiType;
        std::vector<std::pair<bool, int>> pages;
    };
    // AI type 5 is training. The pages are listed in the order they must appear: ascending ids
    // within a tier and, where both tiers are shown, gold before bronze.
    const Case cases[] = {
        // Training above difficulty 2: gold first, then bronze.
        {(1ULL << 1) | (1ULL << 40), 1ULL << 8, 3, 5, {{true, 8}, {false, 1}, {false, 40}}},
        // Training with no new gold: bronze whatever the difficulty.
        {1ULL << 47, 0, 4, 5, {{false, 47}}},
        // Bronze below difficulty 3.
        {1ULL << 3, 1ULL << 5, 2, 0, {{false, 3}}},
        // The chosen tier has nothing new: the other tier's pages, no stale one.
        {1ULL << 7, 0, 3, 0, {{false, 7}}},
    };
    for (const Case& c : cases) {
        Start(c.bronze, c.gold, c.difficulty, c.aiType);
        EXPECT_EQ(Walk(), c.pages) << c.bronze << " " << c.gold;
        EXPECT_EQ(m_factory->GetCurrentMenuId(), 11);
        // Lets the game go back to the menu state before the next case asks for the trophy state
        // again.
        Frame();
    }
    // Nothing new at all: back to the stored screen in the popup's first
    // frame, with no page shown.
    m_factory->ChangeMenu(0);
    // Screen 0 was opened first, so finding screen 11 afterwards shows that the popup itself moved
    // there.
    Start(0, 0, 3, 0, false);
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 11);
    Frame();
    EXPECT_EQ(m_game->GetCurrenGameState(), CGameState::GS_MENU);
}

TEST(TrophyPopupTexts, NamesSkipTwoTextsAfterId35AndPointsFollowTheTier)
{
    struct Case {
        int id, name, description;
    };
    // Names start at 2134 and skip two texts after id 35: 35 gives 2169 and 36 gives 2134 + 36 + 2
    // = 2172. Descriptions lie 50 above the names. Id 48 is the first with no text.
    const Case cases[] = {{0, 2134, 2184}, {35, 2169, 2219}, {36, 2172, 2222}, {47, 2183, 2233}, {48, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(CTrophyDisplayMenu::NameText(c.id), c.name);
        EXPECT_EQ(CTrophyDisplayMenu::DescriptionText(c.id), c.description);
    }
    EXPECT_EQ(kAchievementPoints[0][8], 40);
    EXPECT_EQ(kAchievementPoints[1][8], 60);
    // Bits from 48 up name no achievement: bit 50 is passed over in favour of 12, and alone it
    // gives -1.
    EXPECT_EQ(CTrophyDisplayMenu::LowestNew((1ULL << 50) | (1ULL << 12)), 12);
    EXPECT_EQ(CTrophyDisplayMenu::LowestNew(1ULL << 50), -1);
}

}  // namespace
