// The editor's strategy and tactics tabs, squad list, name entry and reset
// driven through the menu factory: what each next and back stores, and that
// the edits reach the save file (the store reloads itself from the file).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "src/game/EngineObjects.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/editor/TransferPlayerSelectionMenu.h"
#include "src/game/menus/editor/TransferRenPlayerMenu.h"
#include "src/game/menus/editor/TransferResetMenu.h"
#include "src/game/menus/editor/TransferStrategyMenu.h"
#include "src/game/menus/editor/TransferTacticsMenu.h"
#include "src/game/menus/editor/TransferTransMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"

namespace {

// Boots a game of its own for each test. The tests write the factory's words a previous screen
// would have left, open a screen by number, set its cursor and call its handlers directly;
// Store()->Load() then shows what really reached the save file.
class EditorB : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        m_save = testsupport::MakeTempDir("editor_b");
        ASSERT_FALSE(m_save.empty());
        // Set after InitPathRoots() and before the game exists, so that the game starts on this
        // test's own directory and loads no saves from another test.
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_save.c_str());
        m_game = new CGame();
        m_game->Initialize();
        BootToMenus();
        m_f = m_game->GetMenuFactory();
        ASSERT_NE(m_f, nullptr);
        // The tests use Store() without checking it, so a missing store has to stop them here.
        ASSERT_NE(Store(), nullptr);
    }
    void TearDown() override
    {
        delete m_game;
        CMenuFactory::SetMenuCreator(nullptr);
        InitPathRoots();
    }
    void Frame()
    {
        m_game->Update();
        m_game->Paint();
    }
    void Touch(EngineObjects::TouchPhase phase, int x, int y)
    {
        // Takes landscape coordinates and passes them on in the portrait axes the engine expects:
        // the tap at (427, 240) arrives as (80, 427).
        EngineObjects::Touch(phase, (short)(320 - y), (short)x, 1);
    }
    bool RunUntilState(int state, int limit)
    {
        // The state is tested before each frame, so no frame runs when the state is already
        // reached, and at most `limit` frames run otherwise.
        for (int i = 0; i < limit && m_game->GetCurrenGameState() != state; ++i)
            Frame();
        return m_game->GetCurrenGameState() == state;
    }
    void BootToMenus()
    {
        ASSERT_TRUE(RunUntilState(CGameState::GS_SPLASH, 40));
        // The splash screen gets 70 frames before the tap that leaves it. A frame between press
        // and release lets the game see them as two separate events.
        for (int i = 0; i < 70; ++i)
            Frame();
        Touch(EngineObjects::TOUCH_BEGAN, 427, 240);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, 427, 240);
        ASSERT_TRUE(RunUntilState(CGameState::GS_MENU, 5));
        Settle();
    }
    void Settle()
    {
        // Runs until the shading between screens is over, at most 40 frames, and then one more so
        // that the new screen has had a full update and paint. Running out of frames is not
        // reported here; the test's own screen checks have to show it.
        for (int i = 0; i < 40 && m_game->GetMenuFactory()->GetMenuShadingCount() != 0; ++i)
            Frame();
        Frame();
    }
    void Open(int id)
    {
        m_f->ChangeMenu(id);
        Settle();
    }
    template <class T>
    T* Current()
    {
        // Gives null when another kind of screen is showing, so a wrong turn in the menus appears
        // as a failed assertion and not as a bad cast.
        return dynamic_cast<T*>(m_f->GetCurrentMenu());
    }
    CTournament* Store() { return CTournament::GetTournament(); }
    const STeamExDatabase* Record(int team) { return CDataBase::GetTeamInfo((unsigned short)team); }
    int Count(int team) { return Record(team)->data[STeamExDatabase::kPlayerCount]; }
    // A team with more than 16 players and one with fewer than 26.
    void TransferTeams(int& source, int& destination)
    {
        // The source has 17 to 29 players and the destination 1 to 25, so one can give a player
        // and the other take one. A team of 20 fits both ranges, hence the test against `source`.
        // Either stays -1 when no team fits.
        source = destination = -1;
        for (int t = 0; t < DataBaseLayout::kTeamCount && source < 0; ++t)
            if (Count(t) > 16 && Count(t) < 30)
                source = t;
        for (int t = 0; t < DataBaseLayout::kTeamCount && destination < 0; ++t)
            if (t != source && Count(t) > 0 && Count(t) < 26)
                destination = t;
    }
    // What the team picker leaves in flow 39 for the strategy tabs.
    void PickForStrategy(int team)
    {
        // The -1 values mean "not chosen yet": on entry the strategy tab replaces them with the
        // team's own formation and strategy. The switch order starts as the identity, each row
        // showing the squad slot of the same number.
        m_f->m_nFlow = 39;
        m_f->m_nEditedTeam = team;
        m_f->m_nEditedFormation = -1;
        for (int& w : m_f->m_nEditedStrategy)
            w = -1;
        m_f->m_bDefaultTactic = false;
        for (int i = 0; i < 30; ++i)
            m_f->m_nSwitchOrder[i] = i;
    }
    CTeam* WorkingTeam()
    {
        // This is the team object the tabs try their settings on. It is found through the current
        // state's team id and is not the edited team's database number.
        return m_game->GetAIManager()->GetTeamManager()->GetTeam(CMenu::GetTeamIDInCurrentState());
    }
    // The five strategy words the working team holds now.
    void WorkingStrategy(int* out)
    {
        for (int i = 0; i < 5; ++i)
            out[i] = WorkingTeam()->GetTeamTactic(CTransferStrategyMenu::kStrategyWords[i]);
    }
    // The default tactic of formation f, as the device gives it.
    void DefaultTactic(int f, int* out)
    {
        // Loading the default overwrites the working team's tactic. Call this only after the
        // screen's own values have been copied or when they are no longer read from the working
        // team.
        m_game->GetAIManager()->GetDevice()->LoadDefaultTeamTactic(WorkingTeam(), f);
        WorkingStrategy(out);
    }
    std::string PlayerName(int team, int slot)
    {
        // The slot is resolved to a player id through the store, so after a transfer the same slot
        // may name another player. Names needed later must be read before the squad changes.
        const int id = Store()->GetTeamMemberIndex(team, slot);
        return CDataBase::GetPlayerName((unsigned short)id);
    }

    std::string m_save;
    CGame* m_game = nullptr;
    CMenuFactory* m_f = nullptr;
};

// ---- Strategy and tactics tabs ------------------------------------------------------

TEST_F(EditorB, StrategyTabsNextStoresFormationAndStrategyAndBackStoresNothing)
{
    const int team = 7;
    // `flow` is the word in force when the tab is left, and `target` the screen that must follow.
    // Of these cases only "next" in flow 39 stores anything; in flow 50 "next" does not even leave
    // the tab.
    struct Case {
        int screen, flow;
        bool next;
        int target;
        bool stored;
    };
    const Case cases[] = {
        {72, 39, true, 16, true},   {72, 39, false, 16, false}, {72, 3, false, 1, false},
        {73, 39, true, 16, true},   {73, 39, false, 16, false}, {73, 3, true, 1, false},
        {73, 50, true, 73, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("screen " + std::to_string(c.screen) + " flow " + std::to_string(c.flow) +
                     (c.next ? " next" : " back"));
        // Each case starts from a save file without edited marks. Otherwise a store made by an
        // earlier case would remain in the file and the "stored nothing" cases would fail.
        Store()->ResetTeamFormation();
        ASSERT_TRUE(Store()->Save());
        PickForStrategy(team);
        Open(72);
        ASSERT_NE(Current<CTransferStrategyMenu>(), nullptr);
        // A different formation: the second main formation's first variant.
        CTransferStrategyMenu* strategy = Current<CTransferStrategyMenu>();
        const int before = m_f->m_nEditedFormation;
        // OnItemMoveDown() moves the cursor on by one and then chooses that main formation; before
        // / 3 is the current one. With before = 0 the cursor goes from 0 to 1; with before = 4,
        // which is already main formation 1, it goes from 1 to 2.
        strategy->m_nCursor = before / 3 == 1 ? 1 : 0;
        strategy->OnItemMoveDown();
        const int chosen = m_f->m_nEditedFormation;
        ASSERT_NE(chosen, before);
        if (c.screen == 73) {
            // Page up switches from the strategy tab to the tactics tab. Stepping its first option
            // then makes the strategy differ from what the strategy tab had set.
            strategy->OnItemPageUp();
            Settle();
            CTransferTacticsMenu* tactics = Current<CTransferTacticsMenu>();
            ASSERT_NE(tactics, nullptr);
            tactics->m_nCursor = 0;
            tactics->OnItemMoveRight();
        }
        int words[5];
        // Copied before the tab is left, so that the record is later compared with what the user
        // saw and not with words the next screen may have changed.
        std::memcpy(words, m_f->m_nEditedStrategy, sizeof words);
        // Changed only now, so that the preparation runs in flow 39 for every case and just the
        // leaving differs.
        m_f->m_nFlow = c.flow;
        CMenu* screen = m_f->GetCurrentMenu();
        if (c.next)
            screen->GoNext();
        else
            screen->GoBack();
        Settle();
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.target);
        if (c.flow == 39) {
            EXPECT_EQ(m_f->m_nFlow, 39);
        }
        // What the record holds after the store reads the save file again.
        ASSERT_TRUE(Store()->Load());
        const STeamExDatabase* r = Record(team);
        EXPECT_EQ(r->data[STeamExDatabase::kFormationEdited] != 0, c.stored);
        EXPECT_EQ(r->data[STeamExDatabase::kTacticsEdited] != 0, c.stored);
        if (c.stored) {
            EXPECT_EQ(r->data[STeamExDatabase::kFormation], chosen);
            // The record keeps each word in one byte, so a negative word needs the signed cast: -1
            // is stored as 255 and must be read back as -1.
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ((int8_t)r->data[STeamExDatabase::kTactics + i], words[i]) << "word " << i;
        }
    }
}

TEST_F(EditorB, ANewFormationBringsItsDefaultTacticAlsoOnTheTacticsTab)
{
    const int team = 9;
    // The team's record holds a stored strategy.
    const int stored[5] = {4, 2, 0, 2, 1};
    // These five values are the ones that must appear on entry and must no longer appear once
    // another formation is chosen.
    Store()->EditTeamStrategy(team, stored[0], stored[1], stored[2], stored[3], stored[4]);
    PickForStrategy(team);
    Open(72);
    CTransferStrategyMenu* strategy = Current<CTransferStrategyMenu>();
    ASSERT_NE(strategy, nullptr);
    // Entering shows the stored strategy and leaves the flag clear.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_f->m_nEditedStrategy[i], stored[i]) << i;
    EXPECT_FALSE(m_f->m_bDefaultTactic);
    // A tap on another main formation loads that formation's defaults.
    const int before = m_f->m_nEditedFormation;
    // Picks main formation 4, or 3 when the team already uses 4, because the cursor is moved on by
    // one before the choice is made.
    strategy->m_nCursor = before / 3 == 4 ? 2 : 3;
    strategy->OnItemMoveDown();
    const int f = m_f->m_nEditedFormation;
    ASSERT_NE(f, before);
    EXPECT_TRUE(m_f->m_bDefaultTactic);
    int defaults[5];
    // Comes after the flag check and asks the device for the same formation again, so the expected
    // values do not come from the screen under test.
    DefaultTactic(f, defaults);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_f->m_nEditedStrategy[i], defaults[i]) << i;
    // The choice must also reach the match information, not only the factory's words, since the
    // device keeps its own formation for each team.
    EXPECT_EQ(m_game->GetAIManager()->GetDevice()->GetMatchInfo()->m_nFormation[CMenu::GetTeamIDInCurrentState()], f);
    // The tactics tab then shows those defaults, not the stored strategy.
    strategy->OnItemPageUp();
    Settle();
    CTransferTacticsMenu* tactics = Current<CTransferTacticsMenu>();
    ASSERT_NE(tactics, nullptr);
    // A tactic word can be negative or beyond the option's range, while an item value counts from
    // 0. Adding the count before the second remainder brings it into range: with 3 values, -1
    // becomes (-1 + 3) % 3 = 2.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tactics->GetItemValue(i), ((defaults[i] % tactics->GetItemValueCount(i)) +
                                             tactics->GetItemValueCount(i)) % tactics->GetItemValueCount(i))
            << i;
    // Stepping an option clears the flag and copies the values.
    tactics->m_nCursor = 4;
    // From here the values are the user's own, so the default flag must go. The changed option has
    // to agree in three places: the item, the factory's word and the working team.
    tactics->OnItemMoveRight();
    EXPECT_FALSE(m_f->m_bDefaultTactic);
    EXPECT_EQ(m_f->m_nEditedStrategy[4], tactics->GetItemValue(4));
    EXPECT_EQ(WorkingTeam()->GetTeamTactic(18), tactics->GetItemValue(4));
}

TEST_F(EditorB, StoringFromTheStrategyTabUnchangedWritesBackTheStoredFormationAndStrategy)
{
    const int team = 11;
    _TeamDataBase rec;
    std::memset(&rec, 0, sizeof rec);
    // The formation is read from the database before any screen opens, so that it is independent
    // of what the strategy tab puts in the factory's words.
    CTeam::LoadTeamInfo(team, &rec);
    const int f = rec.Formation();
    // No stored strategy: the formation's default tactic is stored.
    Store()->ResetTeamFormation();
    PickForStrategy(team);
    Open(72);
    ASSERT_NE(Current<CTransferStrategyMenu>(), nullptr);
    int defaults[5];
    // Taken from the screen before DefaultTactic() reloads the working team. Both sets are
    // compared at the end: what the tab showed and what it stored must each be the default.
    std::memcpy(defaults, m_f->m_nEditedStrategy, sizeof defaults);
    int expected[5];
    DefaultTactic(f, expected);
    Current<CTransferStrategyMenu>()->GoNext();
    Settle();
    ASSERT_TRUE(Store()->Load());
    EXPECT_EQ(Record(team)->data[STeamExDatabase::kFormation], f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(defaults[i], expected[i]) << i;
        EXPECT_EQ((int8_t)Record(team)->data[STeamExDatabase::kTactics + i], expected[i]) << i;
    }
}

// ---- Squad list and transfers ----------------------------------------------------------

TEST_F(EditorB, ATransferFromTheSquadListReachesTheSaveFileAndListsTheDestination)
{
    int source, destination;
    TransferTeams(source, destination);
    // Both teams are needed, and -1 would be used as an index by Count() just below.
    ASSERT_GE(source, 0);
    ASSERT_GE(destination, 0);
    const int sourceCount = Count(source), destCount = Count(destination);
    // The picker in flow 36 with the source team.
    m_f->m_nTransferSourceTeam = source;
    m_f->m_nFlow = 36;
    for (int i = 0; i < 30; ++i)
        m_f->m_nSwitchOrder[i] = i;
    Open(70);
    CTransferPlayerSelectionMenu* list = Current<CTransferPlayerSelectionMenu>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ListedTeam(), source);
    EXPECT_EQ(list->PlayerCount(), sourceCount);
    // Rows 0 and 2 swapped, then row 0 chosen: the player shown there (squad
    // slot 2) is the one who leaves.
    list->m_nCursor = 0;
    // The first press marks the row and a press on another row swaps the two. Only the switch
    // order changes; the squad in the database stays as it is until something is stored.
    list->OnItemPressed();
    list->m_nCursor = 2;
    list->OnItemPressed();
    EXPECT_EQ(m_f->m_nSwitchOrder[0], 2);
    list->m_nCursor = 0;
    // Read before the transfer, while squad slot 2 of the source still holds this player.
    // Afterwards the id and the name are the only way to recognise him in the other team.
    const int movedId = Store()->GetTeamMemberIndex(source, 2);
    const std::string movedName = PlayerName(source, 2);
    list->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 16);
    EXPECT_EQ(m_f->m_nFlow, 37);
    // The factory gets the squad slot and not the row: row 0 was chosen, but the order holds 2
    // there, so the index is 2. Passing the row would transfer the wrong player.
    EXPECT_EQ(m_f->m_nTransferPlayerIndex, 2);
    EXPECT_EQ(std::string(m_f->m_szTransferPlayerName),
              std::string(CDataBase::GetPlayerInfo((unsigned short)movedId)->DbName()));
    // The picker's step for the destination (flow 37): the transfer, the save
    // file, flow 44 and the destination's list.
    ASSERT_EQ(Store()->TransferPlayerByIndex(source, destination, m_f->m_nTransferPlayerIndex), 1);
    // The later Load() reads the file, so without this save the transfer would vanish and the
    // counts at the end would not match.
    ASSERT_TRUE(Store()->Save());
    m_f->m_nTransferDestTeam = destination;
    m_f->m_nFlow = 44;
    // The rows swapped in the source's list must not carry over, or the destination's players
    // would be shown in the wrong places.
    for (int i = 0; i < 30; ++i)
        m_f->m_nSwitchOrder[i] = i;
    Open(70);
    list = Current<CTransferPlayerSelectionMenu>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ListedTeam(), destination);
    EXPECT_EQ(list->PlayerCount(), destCount + 1);
    // A player who arrives is added at the end. If the destination had 20 players in slots 0 to
    // 19, he is in slot 20, which is destCount.
    EXPECT_EQ(list->Player(destCount).PlayerID(), movedId);
    // The transfer is already stored at this point, so the list offers no way back, only next,
    // which returns to screen 112 with flow 35.
    EXPECT_FALSE(list->m_bShowBack);
    EXPECT_TRUE(list->m_bShowNext);
    list->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 112);
    EXPECT_EQ(m_f->m_nFlow, 35);
    ASSERT_TRUE(Store()->Load());
    EXPECT_EQ(Count(source), sourceCount - 1);
    EXPECT_EQ(Count(destination), destCount + 1);
    EXPECT_EQ(Store()->GetTeamMemberIndex(destination, destCount), movedId);
    EXPECT_EQ(PlayerName(destination, destCount), movedName);
}

TEST_F(EditorB, SquadListFlowsLeadWhereTheyShould)
{
    struct Case {
        int flow;
        bool next;
        int target, flowAfter;
    };
    // Flow 47 is what a stored player rename leaves behind. The list treats it like flow 40 and
    // sets it back to 40 on leaving, in both directions.
    const Case cases[] = {
        {40, true, 75, 40}, {47, true, 75, 40}, {40, false, 16, 40}, {47, false, 16, 40},
        {36, false, 16, 36}, {67, false, 16, 67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("flow " + std::to_string(c.flow) + (c.next ? " next" : " back"));
        Open(0);
        m_f->m_nFlow = c.flow;
        // Which of these words names the team depends on the flow, so all three get the same team
        // and the cases differ only in where they lead.
        m_f->m_nPlayerEditTeam = 3;
        m_f->m_nTransferSourceTeam = 3;
        m_f->m_nHeroModelTeam = 3;
        for (int i = 0; i < 30; ++i)
            m_f->m_nSwitchOrder[i] = i;
        Open(70);
        CTransferPlayerSelectionMenu* list = Current<CTransferPlayerSelectionMenu>();
        ASSERT_NE(list, nullptr);
        list->m_nCursor = 4;
        if (c.next)
            list->GoNext();
        else
            list->GoBack();
        Settle();
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.target);
        EXPECT_EQ(m_f->m_nFlow, c.flowAfter);
        // With the identity order, row 4 is also squad slot 4, so the rename screen must be given
        // index 4.
        if (c.next) {
            EXPECT_EQ(m_f->m_nRenamePlayerIndex, 4);
        }
    }
}

TEST_F(EditorB, BackWithSwappedRowsAsksFirstAndDiscardPutsTheOrderBack)
{
    m_f->m_nFlow = 40;
    m_f->m_nPlayerEditTeam = 3;
    for (int i = 0; i < 30; ++i)
        m_f->m_nSwitchOrder[i] = i;
    Open(70);
    CTransferPlayerSelectionMenu* list = Current<CTransferPlayerSelectionMenu>();
    ASSERT_NE(list, nullptr);
    list->m_nCursor = 1;
    list->OnItemPressed();
    // The panel switch flips between board and card once its frames are
    // over; the question ignores it.
    EXPECT_TRUE(list->IsBoardShown());
    // The panel is still in its opening animation, so this switch has to be ignored. The same call
    // works after kPanelFrames frames, and again for the way back.
    list->OnItemPageDown();
    EXPECT_TRUE(list->IsBoardShown());
    for (int i = 0; i < CTransferPlayerSelectionMenu::kPanelFrames; ++i)
        Frame();
    EXPECT_FALSE(list->IsBoardShown());
    list->OnItemPageDown();
    for (int i = 0; i < CTransferPlayerSelectionMenu::kPanelFrames; ++i)
        Frame();
    EXPECT_TRUE(list->IsBoardShown());
    list->GoBack();  // unmarks first
    EXPECT_EQ(list->MarkedPosition(), -1);
    // The cursor is still on row 1, so this marks it again after GoBack() has cleared the mark.
    // The press on row 3 then makes the swap.
    list->OnItemPressed();
    list->m_nCursor = 3;
    list->OnItemPressed();
    EXPECT_EQ(m_f->m_nSwitchOrder[1], 3);
    list->GoBack();
    // With changed rows GoBack() stays on screen 70 and asks. The cursor now selects an answer
    // instead of a row, and GoNext() confirms it.
    EXPECT_TRUE(list->IsQuestionShown());
    EXPECT_EQ(m_f->GetCurrentMenuId(), 70);
    list->m_nCursor = CTransferPlayerSelectionMenu::kAnswerDiscard;
    list->GoNext();
    Settle();
    // Discarding must put the shared switch order back before leaving, because screens opened
    // later read the same array.
    EXPECT_EQ(m_f->m_nSwitchOrder[1], 1);
    EXPECT_EQ(m_f->GetCurrentMenuId(), 16);
}

TEST_F(EditorB, TransferModeItemsChangeOnlyTheModeAndTheThirdOpensTheEmptyTeamScreen)
{
    for (int item = 0; item < 3; ++item) {
        SCOPED_TRACE(item);
        Open(76);
        CTransferTransMenu* menu = Current<CTransferTransMenu>();
        ASSERT_NE(menu, nullptr);
        // Cleared for each item, so that the mode found afterwards was written by this item and
        // not by the one before.
        m_f->m_nTransferMode = 0;
        menu->m_nCursor = item;
        menu->GoNext();
        Settle();
        EXPECT_EQ(m_f->m_nTransferMode, CTransferTransMenu::kItemMode[item]);
        EXPECT_EQ(m_f->GetCurrentMenuId(), item == 2 ? 77 : 76);
    }
}

// ---- Name entry -------------------------------------------------------------------------

TEST_F(EditorB, NameRules)
{
    // A name has 1 to 12 characters; these cases accept letters, digits, blanks and dots and
    // refuse apostrophes and hyphens. Team names are expected to follow the player rule in each
    // case. An abbreviation is exactly three capitals, so "abc" and "AB1" pass as names only.
    struct Case {
        const char* name;
        bool player, abbr;
    };
    const Case cases[] = {
        {"A", true, false},           {"John Smith", true, false}, {"A.B", true, false},
        {"ABCDEFGHIJKL", true, false}, {"ABCDEFGHIJKLM", false, false}, {"", false, false},
        {"O'Neil", false, false},     {"Anne-Marie", false, false}, {"ABC", true, true},
        {"AB", true, false},          {"AB1", true, false},         {"abc", true, false},
        {"ABCD", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CTransferRenPlayerMenu::CheckValidPlayerName(c.name), c.player) << c.name;
        EXPECT_EQ(CTransferRenPlayerMenu::CheckValidTeamName(c.name), c.player) << c.name;
        EXPECT_EQ(CTransferRenPlayerMenu::CheckValidAbbrName(c.name), c.abbr) << c.name;
    }
    char s[32] = "a.b c.d";
    // Works in place, and a dot starts a new word just as a blank does.
    CTransferRenPlayerMenu::UppercaseWordInitial(s);
    EXPECT_STREQ(s, "A.B C.D");
}

// Every team and player of the database is named within the rename rules and
// begins each word with a capital, so the rename screen opens each name whole
// and confirming it stores the same name back: the longest team name, the
// longest player name and a double surname go through the screen.
TEST_F(EditorB, EveryNameOfTheDatabaseOpensWholeAndIsStoredBackUnchanged)
{
    std::vector<std::string> refused;
    int longestTeam = -1, longestPlayerTeam = -1, longestPlayerSlot = -1, doubleTeam = -1, doubleSlot = -1;
    size_t teamLength = 0, playerLength = 0;
    // Collects a name when the rules refuse it or when capitalising would alter it. In either case
    // the rename screen could not store it back unchanged. Gathering them first lets one failure
    // report how many there are.
    auto check = [&refused](const std::string& what, const std::string& name, bool valid) {
        char normalised[64] = {};
        std::snprintf(normalised, sizeof normalised, "%s", name.c_str());
        CTransferRenPlayerMenu::UppercaseWordInitial(normalised);
        if (!valid || name != normalised)
            refused.push_back(what + " '" + name + "'");
    };
    for (int t = 0; t < DataBaseLayout::kTeamCount; ++t) {
        const std::string team = CDataBase::GetTeamName((unsigned short)t);
        check("team " + std::to_string(t), team, CTransferRenPlayerMenu::CheckValidTeamName(team.c_str()));
        // Only a strictly longer name replaces the current one, so of several equally long names
        // the first is kept and the choice is the same on every run.
        if (team.size() > teamLength)
            teamLength = team.size(), longestTeam = t;
        for (int slot = 0; slot < Count(t); ++slot) {
            const std::string player = PlayerName(t, slot);
            check("player of team " + std::to_string(t), player,
                  CTransferRenPlayerMenu::CheckValidPlayerName(player.c_str()));
            if (player.size() > playerLength)
                playerLength = player.size(), longestPlayerTeam = t, longestPlayerSlot = slot;
            // A blank without a ". " before it marks a double surname: "A. Smith" is passed over,
            // "Van Dorn" is taken. Only the first one found is kept.
            if (doubleTeam < 0 && player.find(". ") == std::string::npos && player.find(' ') != std::string::npos)
                doubleTeam = t, doubleSlot = slot;
        }
    }
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(refused.empty()) << refused.size() << " names the rename screen would cut or change, first: "
                                 << refused.front();
    ASSERT_GE(longestTeam, 0);
    ASSERT_GE(longestPlayerTeam, 0);
    ASSERT_GE(doubleTeam, 0) << "no double surname in the database";
    struct Case {
        int flow, team, slot;
    };
    const Case cases[] = {
        {41, longestTeam, 0},
        {40, longestPlayerTeam, longestPlayerSlot},
        {40, doubleTeam, doubleSlot},
    };
    for (const Case& c : cases) {
        const std::string name =
            c.flow == 40 ? PlayerName(c.team, c.slot) : std::string(CDataBase::GetTeamName((unsigned short)c.team));
        SCOPED_TRACE(name);
        // Leaving for screen 0 first makes screen 75 be entered anew for each case, so that it
        // reads the words set below.
        Open(0);
        m_f->m_nFlow = c.flow;
        m_f->m_nPlayerEditTeam = c.team;
        m_f->m_nRenamePlayerIndex = c.slot;
        m_f->m_nTeamRenameTeam = c.team;
        Open(75);
        CTransferRenPlayerMenu* entry = Current<CTransferRenPlayerMenu>();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(std::string(entry->GetValue()), name);
        Frame();  // the screen normalises what it shows
        EXPECT_EQ(std::string(entry->GetValue()), name);
        entry->GoNext();
        Settle();
        // A refused name would lead to the notice, screen 79. Reaching the squad list or the team
        // picker therefore shows that the name was accepted.
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.flow == 40 ? 70 : 16) << "the name was refused";
        ASSERT_TRUE(Store()->Load());
        const std::string stored =
            c.flow == 40 ? PlayerName(c.team, c.slot) : std::string(CDataBase::GetTeamName((unsigned short)c.team));
        EXPECT_EQ(stored, name);
    }
}

TEST_F(EditorB, RenamesReachTheSaveFileAndBadNamesOpenTheNotice)
{
    const int team = 5, slot = 2;
    // An accepted name moves the flow on (40 to 47, 41 to 48, 42 to 49), a refused one leaves it
    // alone and opens screen 79. Thirteen letters are cut to twelve on entry and then accepted,
    // and an abbreviation is raised to capitals as a whole, not just its first letter.
    struct Case {
        int flow;
        const char* typed;
        const char* stored;  // null: refused
        int target, flowAfter;
    };
    const Case cases[] = {
        {40, "john smith", "John Smith", 70, 47},
        {40, "abcdefghijklm", "Abcdefghijkl", 70, 47},
        {40, "", nullptr, 79, 40},
        {41, "a.b", "A.B", 16, 48},
        {41, "o'neil", nullptr, 79, 41},
        {42, "abc", "ABC", 16, 49},
        {42, "ab", nullptr, 79, 42},
        {42, "ab1", nullptr, 79, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flow) + " '" + c.typed + "'");
        Open(0);
        m_f->m_nFlow = c.flow;
        m_f->m_nPlayerEditTeam = team;
        m_f->m_nRenamePlayerIndex = slot;
        m_f->m_nTeamRenameTeam = team;
        m_f->m_nAbbrRenameTeam = team;
        // Read anew for each case, because an accepted name stays stored and is what the next case
        // with the same flow starts from.
        const std::string before = c.flow == 40 ? PlayerName(team, slot)
                                   : c.flow == 41 ? CDataBase::GetTeamName(team) : CDataBase::GetTeamAbbrName(team);
        Open(75);
        CTransferRenPlayerMenu* entry = Current<CTransferRenPlayerMenu>();
        ASSERT_NE(entry, nullptr);
        // The entry starts from the stored name.
        EXPECT_EQ(std::string(entry->GetValue()), before.substr(0, entry->GetMaxLength()));
        // Given a string, OnRename() replaces the whole text and cuts it to the field's length;
        // given a single character, it appends.
        entry->OnRename(c.typed);
        EXPECT_LE((int)std::strlen(entry->GetValue()), entry->GetMaxLength());
        entry->GoNext();
        Settle();
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.target);
        EXPECT_EQ(m_f->m_nFlow, c.flowAfter);
        ASSERT_TRUE(Store()->Load());
        const std::string now = c.flow == 40 ? PlayerName(team, slot)
                                : c.flow == 41 ? CDataBase::GetTeamName(team) : CDataBase::GetTeamAbbrName(team);
        // Compared after reloading the file, so a refused name must have left the old one on disk
        // and an accepted one must have been saved and not just changed in memory.
        EXPECT_EQ(now, c.stored ? std::string(c.stored) : before);
        if (!c.stored) {
            // The notice leads back to the entry.
            m_f->GetCurrentMenu()->GoNext();
            Settle();
            EXPECT_EQ(m_f->GetCurrentMenuId(), 75);
        }
    }
}

TEST_F(EditorB, OnScreenKeyboardTypesWithinTheFieldAndBackStoresNothing)
{
    m_f->m_nFlow = 42;
    m_f->m_nAbbrRenameTeam = 4;
    Open(75);
    CTransferRenPlayerMenu* entry = Current<CTransferRenPlayerMenu>();
    ASSERT_NE(entry, nullptr);
    entry->OnRename("");
    entry->OnRenameBackspace();  // nothing to delete
    EXPECT_STREQ(entry->GetValue(), "");
    // The field of flow 42 holds three characters, so the fourth is dropped without disturbing the
    // others.
    for (char c : std::string("xyzw"))
        entry->OnRename(c);
    EXPECT_STREQ(entry->GetValue(), "xyz");
    // The phone's keys: printable characters up to the field's length, erase.
    entry->OnRename("");
    // The literal is split so that the hex escape ends after 01; written in one piece, the c and d
    // would be read as more hex digits. The control character is skipped and d is beyond the
    // length, which leaves "abc".
    for (char c : std::string("ab\x01" "cd"))
        entry->OnHardwareKey(c, false);
    EXPECT_STREQ(entry->GetValue(), "abc");
    // With the second argument set the call erases the last character, whatever the first one is.
    entry->OnHardwareKey(0, true);
    EXPECT_STREQ(entry->GetValue(), "ab");
    entry->OnRename("xyzw");
    EXPECT_STREQ(entry->GetValue(), "xyz");
    // Opening the keyboard (item 1), typing and hiding it changes no screen.
    entry->m_nCursor = CTransferRenPlayerMenu::kItemKeyboard - 1;
    // OnItemMoveDown() steps the cursor before it acts, so each key in this test is reached by
    // setting the cursor one below it.
    entry->OnItemMoveDown();
    EXPECT_TRUE(CTransferRenPlayerMenu::m_isShowVirtualKeyboard);
    EXPECT_EQ(entry->m_nTouchVariant, 1);
    entry->GoNext();  // refused while the keyboard is up
    EXPECT_EQ(m_f->GetCurrentMenuId(), 75);
    // Delete turns "xyz" into "xy", then shift makes the next letter a capital, so the q key gives
    // "xyQ".
    entry->m_nCursor = CTransferRenPlayerMenu::kKeyDelete - 1;
    entry->OnItemMoveDown();
    entry->m_nCursor = CTransferRenPlayerMenu::kKeyShift - 1;
    entry->OnItemMoveDown();
    entry->m_nCursor = 2 - 1;  // q
    entry->OnItemMoveDown();
    EXPECT_STREQ(entry->GetValue(), "xyQ");
    entry->m_nCursor = CTransferRenPlayerMenu::kKeyHideToo - 1;
    entry->OnItemMoveDown();
    // The flag is static and so does not belong to this one screen object. The keyboard has to be
    // hidden before leaving, also because next is refused while it is up.
    EXPECT_FALSE(CTransferRenPlayerMenu::m_isShowVirtualKeyboard);
    const std::string before = CDataBase::GetTeamAbbrName(4);
    entry->GoBack();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 16);
    // The box held "xyQ" when it was left, so an unchanged abbreviation proves that back threw the
    // typed text away.
    EXPECT_EQ(std::string(CDataBase::GetTeamAbbrName(4)), before);
}

// ---- Reset --------------------------------------------------------------------------------

TEST_F(EditorB, ResetRestoresTheDatabaseAndTheSaveFileKeepLeavesItAlone)
{
    int source, destination;
    TransferTeams(source, destination);
    ASSERT_GE(source, 0);
    // Read before the loop makes any edit. The reset case has to arrive at exactly these values.
    const std::string playerBefore = PlayerName(source, 0);
    const std::string teamBefore = CDataBase::GetTeamName(source);
    const std::string abbrBefore = CDataBase::GetTeamAbbrName(source);
    const int count = Count(source);
    // Keep (1) runs first and leaves its edits in the save file; the second pass clears them
    // before editing again and then takes the reset answer (0).
    for (int answer : {1, 0}) {
        SCOPED_TRACE(answer == 0 ? "reset" : "keep");
        // Edits of every kind, saved.
        Store()->ResetTeamPlayerInfo();
        Store()->RenamePlayer(source, 0, "Edited Name");
        Store()->RenameTeam(source, "Edited Team");
        Store()->RenameTeamAbbr(source, "EDT");
        Store()->EditTeamFormation(source, 5);
        Store()->EditTeamStrategy(source, 1, 1, 1, 1, 1);
        // The last squad slot is moved so that the renamed player stays in slot 0. The squad must
        // be back at its full count when the second pass gets here, or slot count - 1 would no
        // longer exist.
        ASSERT_EQ(Store()->TransferPlayerByIndex(source, destination, count - 1), 1);
        ASSERT_TRUE(Store()->Save());
        m_f->m_nTransferMode = 8;
        Open(78);
        CTransferResetMenu* reset = Current<CTransferResetMenu>();
        ASSERT_NE(reset, nullptr);
        reset->GoNext();  // no answer chosen: nothing
        EXPECT_EQ(m_f->GetCurrentMenuId(), 78);
        reset->m_nCursor = answer;
        reset->GoNext();
        Settle();
        EXPECT_EQ(m_f->GetCurrentMenuId(), 111);
        // The result is judged from the file, so the reset must have been saved too and not only
        // applied to the database in memory.
        ASSERT_TRUE(Store()->Load());
        if (answer == 0) {
            EXPECT_EQ(PlayerName(source, 0), playerBefore);
            EXPECT_EQ(std::string(CDataBase::GetTeamName(source)), teamBefore);
            EXPECT_EQ(std::string(CDataBase::GetTeamAbbrName(source)), abbrBefore);
            EXPECT_EQ(Count(source), count);
            EXPECT_EQ(Record(source)->data[STeamExDatabase::kFormationEdited], 0);
            EXPECT_EQ(Record(source)->data[STeamExDatabase::kTacticsEdited], 0);
        } else {
            EXPECT_EQ(PlayerName(source, 0), "Edited Name");
            EXPECT_EQ(std::string(CDataBase::GetTeamName(source)), "Edited Team");
            EXPECT_EQ(Count(source), count - 1);
        }
    }
}

}  // namespace

namespace {

// ---- More edges of the strategy tab, the squad list and the name entry ------------------

TEST_F(EditorB, VariantsOpenOnlyAfterTheirClosingAnimationAndTheirButtonsOnlyOnceOpen)
{
    PickForStrategy(7);
    Open(72);
    CTransferStrategyMenu* s = Current<CTransferStrategyMenu>();
    ASSERT_NE(s, nullptr);
    const int main = s->GetMainFormation();
    // A tap on the chosen main formation opens its variants once the
    // transition counter has run below 0 (it counts down while drawn closed).
    for (int i = 0; i < 3; ++i)
        Frame();
    ASSERT_LT(s->GetTransition(), 0);
    // Moving down steps from main - 1 to main, which is the formation already chosen. Choosing it
    // again opens its variants; choosing another would change the formation instead.
    s->m_nCursor = main - 1;
    s->OnItemMoveDown();
    ASSERT_TRUE(s->IsSubListOpen());
    EXPECT_FALSE(s->m_bShowNext);
    EXPECT_FALSE(s->m_bShowBack);
    // The buttons wait for the opening animation.
    s->OnItemMoveRight();
    // The button was pressed during the opening animation and must have had no effect. Two frames
    // more than the animation needs bring the counter past kTransitionFrames, after which the
    // buttons work.
    EXPECT_TRUE(s->IsSubListOpen());
    for (int i = 0; i < CTransferStrategyMenu::kTransitionFrames + 2; ++i)
        Frame();
    ASSERT_GT(s->GetTransition(), CTransferStrategyMenu::kTransitionFrames);
    // The second variant, then the choose button keeps it and closes.
    s->m_nCursor = 0;
    s->OnItemMoveDown();
    // Moving down took the cursor from 0 to 1, and that is the variant. A formation number is main
    // * 3 + variant, so variant 1 of main formation 2 would be 7.
    EXPECT_EQ(s->GetVariant(), 1);
    EXPECT_EQ(m_f->m_nEditedFormation, main * 3 + 1);
    s->OnItemMoveLeft();
    EXPECT_FALSE(s->IsSubListOpen());
    EXPECT_EQ(s->GetVariant(), 1);
    // While the variants are open the cursor counts variants. On closing it must return to the
    // main formation, or the next move would start from the wrong row.
    EXPECT_EQ(s->m_nCursor, main);
    EXPECT_TRUE(s->m_bShowNext);
    // Right after closing, a tap on the main formation does not reopen it.
    s->m_nCursor = main - 1;
    s->OnItemMoveDown();
    // The counter has to run below 0 again first, as it did in the frames at the start of this
    // test.
    EXPECT_FALSE(s->IsSubListOpen());
}

TEST_F(EditorB, AGoalkeeperCannotBeTheHerosModel)
{
    // Flow 67 is the one in which the list picks the hero's model, and it takes its team from
    // m_nHeroModelTeam.
    m_f->m_nFlow = 67;
    m_f->m_nHeroModelTeam = 3;
    for (int i = 0; i < 30; ++i)
        m_f->m_nSwitchOrder[i] = i;
    Open(70);
    CTransferPlayerSelectionMenu* list = Current<CTransferPlayerSelectionMenu>();
    ASSERT_NE(list, nullptr);
    int keeper = -1, outfield = -1;
    for (int p = 0; p < list->PlayerCount(); ++p) {
        // The lowest bit of the position flags marks a goalkeeper. The search takes the first
        // player with it and the first without it.
        const bool gk = DataBaseLayout::GetU16(list->Player(p).data + _PlayerDataBase::kPositionFlags) & 1;
        if (gk && keeper < 0)
            keeper = p;
        if (!gk && outfield < 0)
            outfield = p;
    }
    ASSERT_GE(keeper, 0);
    ASSERT_GE(outfield, 0);
    ASSERT_LT(keeper, 11);
    ASSERT_LT(outfield, 11);
    list->m_nCursor = keeper;
    // The next button follows the cursor during a frame, so a frame has to run between moving the
    // cursor and looking at the button. The second half shows that the button comes back for an
    // outfield player.
    Frame();
    EXPECT_FALSE(list->m_bShowNext);
    list->m_nCursor = outfield;
    Frame();
    EXPECT_TRUE(list->m_bShowNext);
}

TEST_F(EditorB, InLaterLanguagesATeamRenameStartsEmptyAndAPlayerRenameFromHisName)
{
    Store()->SetLanguage(5);
    struct Case {
        int flow;
        bool empty;
    };
    for (const Case& c : {Case{41, true}, Case{42, true}, Case{40, false}}) {
        SCOPED_TRACE(c.flow);
        Open(0);
        m_f->m_nFlow = c.flow;
        m_f->m_nTeamRenameTeam = 6;
        m_f->m_nAbbrRenameTeam = 6;
        m_f->m_nPlayerEditTeam = 6;
        m_f->m_nRenamePlayerIndex = 0;
        Open(75);
        CTransferRenPlayerMenu* entry = Current<CTransferRenPlayerMenu>();
        ASSERT_NE(entry, nullptr);
        // A first character of 0 means an empty box. In this language the two team flows must
        // start that way, while the player flow still starts from the stored name.
        EXPECT_EQ(entry->GetValue()[0] == 0, c.empty);
        // An empty box hides next.
        entry->OnRename("");
        Frame();
        EXPECT_FALSE(entry->m_bShowNext);
    }
    // The language belongs to the store and not to the screen, so it is set back before the test
    // ends.
    Store()->SetLanguage(0);
}

TEST_F(EditorB, TheTacticsTabWithoutAChosenFormationStoresOnlyTheStrategy)
{
    const int team = 12;
    Store()->ResetTeamFormation();
    // Leaves the formation at -1. Opening the tactics tab directly skips the strategy tab, which
    // would have filled it in, so next has no formation to store.
    PickForStrategy(team);
    Open(73);
    CTransferTacticsMenu* tactics = Current<CTransferTacticsMenu>();
    ASSERT_NE(tactics, nullptr);
    tactics->m_nCursor = 1;
    tactics->OnItemMoveRight();
    // Read after the step and before GoNext(), which leaves the tab; this is the value the record
    // must hold.
    const int pressing = tactics->GetItemValue(1);
    tactics->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 16);
    ASSERT_TRUE(Store()->Load());
    // The two marks are independent: the formation stays unedited, so the team keeps following its
    // database formation, while the strategy is marked as edited and its second byte holds the
    // stepped value.
    EXPECT_EQ(Record(team)->data[STeamExDatabase::kFormationEdited], 0);
    EXPECT_EQ(Record(team)->data[STeamExDatabase::kTacticsEdited], 1);
    EXPECT_EQ((int8_t)Record(team)->data[STeamExDatabase::kTactics + 1], pressing);
}

}  // namespace
