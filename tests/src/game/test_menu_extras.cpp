// Screen base class helpers: the team style texts, the controlled side in and
// out of a networked session, the message box with its scrolling text, and
// the screen-saver requests carried out by the current screen's frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"
#include "src/Wireless/MPM3State.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/GSMenu.h"
#include "src/game/menus/Menu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/Tournament.h"

namespace {

// A screen with nothing of its own, alone or on a factory.
class PlainMenu : public CMenu {
public:
    // The default null factory suits tests that stay within the base class. The team picker test
    // passes a real one, because paging changes a factory panel.
    explicit PlainMenu(CMenuFactory* f = nullptr) : CMenu(f) {}
    // These overrides do nothing of their own, so whatever a test observes comes from the base
    // class.
    int Load() override { return 1; }
    void OnEnter() override {}
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override {}
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics*) override {}
};

// A canvas that records filled rectangles (with the colour) and clips.
class RecordingCanvas : public CGraphics {
public:
    struct Rect {
        int x, y, w, h;
        unsigned colour;
    };
    std::vector<Rect> fills;
    std::vector<Rect> clips;

    // The clip is recorded with colour 0, since no colour belongs to it, and then passed to the
    // base class so that its own clip state stays in step with the calls.
    void SetClip(int x, int y, int w, int h) override
    {
        clips.push_back({x, y, w, h, 0});
        CGraphics::SetClip(x, y, w, h);
    }
    // Takes the colour current at the time of the call, so a later colour change does not alter
    // earlier entries. Nothing is drawn.
    void FillRect(int x, int y, int w, int h) override { fills.push_back({x, y, w, h, m_color}); }
    // Both conversions return their input, so a recorded fill can be compared directly with a
    // plain ARGB value.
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

TEST(TeamStyleTexts, RegionFromTheLowNibblePassStyleFromTheHighNibble)
{
    CTournament store;  // the database the screens read
    CDataBase::ResetTeamInfo();
    // Indexed by the low nibble: 0 to 4 give 1856, 5 to 9 give 1855 and 10 to 14 give 1854. The
    // leftover value 15 shares the text of the first group.
    const int region[16] = {1856, 1856, 1856, 1856, 1856, 1855, 1855, 1855,
                            1855, 1855, 1854, 1854, 1854, 1854, 1854, 1856};
    // Indexed by the high nibble, with uneven groups: 0 to 3, 4 to 6, 7 to 10 and 11 to 14. Here
    // too 15 falls back to the first text.
    const int pass[16] = {1850, 1850, 1850, 1850, 1851, 1851, 1851, 1852,
                          1852, 1852, 1852, 1853, 1853, 1853, 1853, 1850};
    const unsigned short team = 123;
    for (int lo = 0; lo < 16; ++lo) {
        for (int hi = 0; hi < 16; ++hi) {
            // For example hi 5 and lo 11 store 0x5B, which must give pass text 1851 and region
            // text 1854. Running through all 256 bytes shows that neither nibble leaks into the
            // other's result.
            CDataBase::GetTeamInfo(team)->data[STeamExDatabase::kStyle] = (uint8_t)(hi << 4 | lo);
            EXPECT_EQ(region[lo], CMenu::GetPlayingRegion(team)) << lo << " " << hi;
            EXPECT_EQ(pass[hi], CMenu::GetPassStyle(team)) << lo << " " << hi;
        }
    }
    // Other teams keep their own byte; ids past the table read as zero.
    EXPECT_EQ(1856, CMenu::GetPlayingRegion(124));
    EXPECT_EQ(1850, CMenu::GetPassStyle(124));
    // An id past the table still yields a readable record, not null. Its zero byte selects 1856
    // and 1850, and the largest unsigned short takes the same route.
    EXPECT_EQ(0, CDataBase::GetTeamInfo(406)->data[STeamExDatabase::kStyle]);
    EXPECT_EQ(1856, CMenu::GetPlayingRegion(406));
    EXPECT_EQ(1850, CMenu::GetPassStyle(0xFFFF));
    CDataBase::ResetTeamInfo();
}

TEST(ControlledSide, SinglePhoneSideUnlessANetworkedStateNamesOne)
{
    // A manager left over from another test could supply its own side and hide the value set
    // below, so none may exist at the start.
    ASSERT_EQ(nullptr, CMultiPlayerManager3::GetMultiPlayerManager3());
    SetCtrlTeamGameplay(0);
    EXPECT_EQ(0, CMenu::GetTeamIDInCurrentState());
    SetCtrlTeamGameplay(1);
    EXPECT_EQ(1, CMenu::GetTeamIDInCurrentState());
    SetCtrlTeamGameplay(7);  // not a side: the home side
    EXPECT_EQ(0, CTRL_TEAM_GAMEPLAY());
    // The other side follows from the corrected value 0, not from the 7 that was passed in.
    EXPECT_EQ(1, CPU_TEAM_GAMEPLAY());
    SetCtrlTeamGameplay(1);
    {
        // The manager is found through its static accessor while it lives, so this block marks the
        // length of the networked session.
        CMultiPlayerManager3 mp;
        mp.m_pCurState = nullptr;
        EXPECT_EQ(1, CMenu::GetTeamIDInCurrentState()) << "a session without a state";
        CMPM3State state;
        mp.m_pCurState = &state;
        struct Case {
            int team, expected;
        };
        // The local side is 1 throughout, so the results 0 and -1 prove that the state's team
        // takes precedence. The -1 passes through unchanged, which means a caller can receive a
        // value that is no side index.
        for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{-1, -1}}) {
            state.m_nTeamID = c.team;
            EXPECT_EQ(c.expected, CMenu::GetTeamIDInCurrentState()) << c.team;
        }
        // The state was declared after the manager and is destroyed first, so the pointer is
        // cleared before it can dangle.
        mp.m_pCurState = nullptr;
    }
    // With the manager gone the locally controlled side counts again.
    EXPECT_EQ(1, CMenu::GetTeamIDInCurrentState());
    SetCtrlTeamGameplay(0);
}

TEST(MessageBox, FillsAndClipsTheOrientationsBoxAndScrollsTwoPixelsACall)
{
    // Rows x, y, width, height; the game's display reports orientation 0
    // here, so only the first column may be used.
    const int box[4][4] = {{10, 99, 99, 99}, {300, 99, 99, 99}, {150, 99, 99, 99}, {20, 99, 99, 99}};
    // The scroll position is static and shared by all screens, so the old value is put back at the
    // end.
    const int saved = CMenu::m_nMessagePos;
    PlainMenu menu;
    RecordingCanvas g;
    // Far enough from the wrap limit that one call simply takes off two pixels, giving 298.
    CMenu::m_nMessagePos = 300;
    menu.DrawMessage(&g, const_cast<char*>("news"), box);
    ASSERT_EQ(1u, g.fills.size());
    EXPECT_EQ(10, g.fills[0].x);
    EXPECT_EQ(300, g.fills[0].y);
    EXPECT_EQ(150, g.fills[0].w);
    EXPECT_EQ(20, g.fills[0].h);
    // The top byte A0 is the alpha, which makes the fill translucent, and 40 is the green part.
    EXPECT_EQ(0xA0004000u, g.fills[0].colour);
    ASSERT_EQ(1u, g.clips.size());
    EXPECT_EQ(10, g.clips[0].x);
    EXPECT_EQ(300, g.clips[0].y);
    EXPECT_EQ(150, g.clips[0].w);
    EXPECT_EQ(20, g.clips[0].h);
    EXPECT_EQ(298, CMenu::m_nMessagePos);

    struct Case {
        int before, after;
    };
    // The wrap test sits between the two single-pixel steps. From -199 the first step gives -200,
    // which passes, and the second leaves -201. That value can therefore remain after a call; the
    // next call steps to -202, wraps to 150 and ends at 149.
    const Case cases[] = {
        {-198, -200},  // -199 is not below -200
        {-199, -201},  // -200 neither
        {-200, 149},   // -201 wraps to the box width, then one more step
        {-500, 149},
        {0, -2},
    };
    for (const Case& c : cases) {
        CMenu::m_nMessagePos = c.before;
        // A null text is accepted and the position advances just as it does with a text.
        menu.DrawMessage(&g, nullptr, box);
        EXPECT_EQ(c.after, CMenu::m_nMessagePos) << c.before;
    }
    CMenu::m_nMessagePos = saved;
}

// Hooks of the shell that count their calls.
int g_enables = 0, g_disables = 0;
// Two counters cannot tell which hook ran first, so the calls are also noted in order: "ED" means
// enable and then disable.
std::string g_order;
void CountEnable()
{
    ++g_enables;
    g_order += "E";
}
void CountDisable()
{
    ++g_disables;
    g_order += "D";
}

TEST(ScreenSaverRequests, TheScreensFrameCarriesThemOutOnce)
{
    // The hook table is global, so the whole of it is copied here and restored at the end of the
    // test.
    const PlatformPageHooks saved = g_platformPages;
    g_platformPages.enableScreenSaver = CountEnable;
    g_platformPages.disableScreenSaver = CountDisable;
    PlainMenu menu;
    struct Case {
        const char* what;
        bool enable, disable, current;
        int enables, disables;
        const char* order;
        bool currentAfter;
    };
    // Enable is handled before disable, so when both are requested the recorded state is that of
    // the later call: both hooks run and the saver ends up held off.
    const Case cases[] = {
        {"no request changes nothing", false, false, true, 0, 0, "", true},
        {"no request keeps it held off", false, false, false, 0, 0, "", false},
        {"enable", true, false, false, 1, 0, "E", true},
        {"disable", false, true, true, 0, 1, "D", false},
        {"both: enabled, then held off", true, true, true, 1, 1, "ED", false},
    };
    for (const Case& c : cases) {
        // Reset once for each case and not between its two frames, so the second round of checks
        // would notice a repeated call.
        g_enables = g_disables = 0;
        g_order.clear();
        g_bEnableScreenSaverRequest = c.enable;
        g_bDisableScreenSaverRequest = c.disable;
        g_currentScreenSaver = c.current;
        menu.Update();
        EXPECT_EQ(c.enables, g_enables) << c.what;
        EXPECT_EQ(c.disables, g_disables) << c.what;
        EXPECT_EQ(c.order, g_order) << c.what;
        EXPECT_EQ(c.currentAfter, g_currentScreenSaver) << c.what;
        // Clearing the flags is what keeps the next frame from calling the hooks again.
        EXPECT_FALSE(g_bEnableScreenSaverRequest) << c.what;
        EXPECT_FALSE(g_bDisableScreenSaverRequest) << c.what;
        // A second frame repeats nothing.
        menu.Update();
        EXPECT_EQ(c.enables, g_enables) << c.what;
        EXPECT_EQ(c.disables, g_disables) << c.what;
    }
    // Without a shell the requests still clear and the choice is recorded.
    g_platformPages.enableScreenSaver = nullptr;
    // With both hooks null the frame has to skip the call yet still do its bookkeeping: the
    // request clears and the state changes from false to true.
    g_platformPages.disableScreenSaver = nullptr;
    g_bEnableScreenSaverRequest = true;
    g_currentScreenSaver = false;
    menu.Update();
    EXPECT_FALSE(g_bEnableScreenSaverRequest);
    EXPECT_TRUE(g_currentScreenSaver);
    g_platformPages = saved;
    g_currentScreenSaver = false;
}

// ---------------------------------------------------------------------------
// Factory: boot style, match set-up, formation offsets, panels

TEST(BootStyle, FirstMatchingRuleWinsAndTheCareerHeroKeepsHisChoice)
{
    struct Case {
        const char* what;
        // Bytes not listed stay zero, so a case contains nothing but the abilities and flags it
        // names.
        std::vector<std::pair<int, int>> bytes;  // (record byte, value)
        int style;
    };
    // The rules are tried in the order 1, 4, 3, 2, and the first match ends the search. An ability
    // counts from 90 upwards and a flag counts when it is nonzero, as the 7 in byte 51 shows.
    // Sizes are not compared between rules: ability 31 at 90 gives style 1 even though ability 24
    // stands at 95.
    const Case cases[] = {
        {"nothing outstanding", {}, 0},
        {"abilities of 89 count for nothing", {{24, 89}, {25, 89}, {31, 89}}, 0},
        {"ability 31 above 89", {{31, 90}}, 1},
        {"ability 31 of 90 beats ability 24 of 95", {{31, 90}, {24, 95}}, 1},
        {"flag 48", {{48, 1}}, 1},
        {"flag 51", {{51, 7}}, 1},
        {"ability 24", {{24, 95}}, 4},
        {"ability 28", {{28, 90}}, 4},
        {"flag 47", {{47, 1}}, 4},
        {"rule 4 before rule 3", {{24, 95}, {30, 99}}, 4},
        {"ability 30", {{30, 90}}, 3},
        {"ability 29", {{29, 99}}, 3},
        {"flag 52", {{52, 1}}, 3},
        {"rule 3 before rule 2", {{29, 99}, {27, 99}}, 3},
        {"ability 27", {{27, 90}}, 2},
        {"ability 25", {{25, 90}}, 2},
        {"ability 26", {{26, 90}}, 2},
        {"flag 49", {{49, 1}}, 2},
        {"flag 54", {{54, 1}}, 2},
        {"flag 53", {{53, 1}}, 2},
        {"flag 50 is no rule", {{50, 1}}, 0},
    };
    for (const Case& c : cases) {
        _PlayerDataBase p = {};
        // Id 17 keeps these records clear of the special case for player 9999 tested further down.
        p.SetIds(3, 17);
        for (const auto& b : c.bytes)
            p.data[b.first] = (uint8_t)b.second;
        EXPECT_EQ(c.style, CMenuFactory::GetPlayerShooeStyle(&p)) << c.what;
    }
    // A null record gives the same 0 as a player for whom no rule matches.
    EXPECT_EQ(0, CMenuFactory::GetPlayerShooeStyle(nullptr));

    // The hero (player 9999) of a running career wears what he chose.
    CTournament tour;
    CBecomeLegend career;
    // Byte 31 of this record alone would give style 1, so a result of 3 can only come from the
    // career's choice.
    career.m_nBootStyle = 3;
    _PlayerDataBase hero = {};
    hero.SetIds(0, 9999);
    hero.data[31] = 95;
    EXPECT_EQ(1, CMenuFactory::GetPlayerShooeStyle(&hero)) << "outside a competition";
    // The conditions are met one at a time: first the competition, then the career. Until both
    // hold, the bytes decide and the result stays 1.
    tour.SetInTournament(true);
    EXPECT_EQ(1, CMenuFactory::GetPlayerShooeStyle(&hero)) << "no career running";
    tour.SetBecomeLegend(&career);
    EXPECT_EQ(3, CMenuFactory::GetPlayerShooeStyle(&hero));
    // Changing nothing but the id brings back style 1, so the career's choice is tied to player
    // 9999.
    hero.SetIds(0, 9998);
    EXPECT_EQ(1, CMenuFactory::GetPlayerShooeStyle(&hero)) << "another player";
}

// A game with its AI manager and tournament store, and a menu factory.
class FactorySetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        std::string save = testsupport::MakeTempDir("menuextras");
        ASSERT_FALSE(save.empty());
        // Set after InitPathRoots, which would overwrite it, and before Initialize, which already
        // uses the save area.
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", save.c_str());
        game = new CGame();
        game->Initialize();
        factory = new CMenuFactory(game, game->GetM3DDevice2());
        ai = game->GetAIManager();
        ASSERT_NE(nullptr, ai);
        ASSERT_NE(nullptr, ai->GetDevice());
        ASSERT_NE(nullptr, ai->GetTeamManager());
        ASSERT_NE(nullptr, CTournament::GetTournament());
        CDataBase::ResetTeamInfo();
        SetCtrlTeamGameplay(0);
    }
    void TearDown() override
    {
        // The factory holds a pointer to the game, so it goes first. Both pointers start as null,
        // so this also works when an assertion stops SetUp early.
        delete factory;
        delete game;
        // Team records are static data and keep a test's edits after the game is deleted.
        CDataBase::ResetTeamInfo();
        SetCtrlTeamGameplay(0);
        InitPathRoots();
    }
    // This and the next helper reach into objects behind the game's AI manager, so their results
    // must not be kept beyond TearDown.
    _NewMatchInfo* Info() { return ai->GetDevice()->GetMatchInfo(); }
    CTeam* Team(int side) { return ai->GetTeamManager()->GetTeam(side); }

    CGame* game = nullptr;
    CMenuFactory* factory = nullptr;
    CAIManager* ai = nullptr;
};

TEST_F(FactorySetup, ResetMatchSettingWritesTheFriendlyDefaults)
{
    CTournament* tour = CTournament::GetTournament();
    _NewMatchInfo* info = Info();
    std::set<int> nights;
    for (int type : {0, 1, 2}) {
        for (int seed = 1; seed <= 12; ++seed) {
            // Fixed seeds make each round repeatable, and twelve of them give the random day or
            // night choice enough draws to show both results.
            Math::SeedRandom((unsigned)seed);
            // The filler exposes fields that were not written: an untouched int reads 0x77777777
            // and an untouched byte 119, which is above the limit of 4 checked for the slots.
            std::memset(info->Bytes(), 0x77, sizeof *info);
            // A stale value other than the default, like the weather 2 below, so that the reset to
            // 0 is visible.
            ai->GetTeamManager()->GetShareStatus()->m_bShootOutRule = 9;
            tour->SetDayNightType((signed char)type);
            tour->SetWeatherType(2);
            factory->ResetMatchSetting();
            for (int side = 0; side < 2; ++side) {
                const int base = side ? _NewMatchInfo::kSlotBytes1 : _NewMatchInfo::kSlotBytes0;
                for (int i = 0; i < 30; ++i) {
                    ASSERT_LE(info->Bytes()[base + i], 4) << side << " " << i;
                    // Each slot byte must also be present in the team object, since the reset
                    // keeps the two copies equal.
                    ASSERT_EQ(info->Bytes()[base + i], Team(side)->m_slotBytes[i]) << side << " " << i;
                }
            }
            const int night = info->GetInt(_NewMatchInfo::kNight);
            // Types 0 and 1 are written as they are, while 2 asks for a random pick. Just the
            // picks are collected for the check after the loops.
            if (type == 2) {
                EXPECT_TRUE(night == 0 || night == 1);
                nights.insert(night);
            } else {
                EXPECT_EQ(type, night);
            }
            EXPECT_EQ(0, info->GetInt(_NewMatchInfo::kWeather));
            EXPECT_EQ(0, tour->GetWeatherType());
            EXPECT_EQ(0, info->GetShort(_NewMatchInfo::kStadium));
            EXPECT_EQ(13, info->GetShort(_NewMatchInfo::kBallType));
            EXPECT_EQ(0, info->GetShort(_NewMatchInfo::kField44));
            EXPECT_EQ(0, info->GetShort(_NewMatchInfo::kField46));
            EXPECT_EQ(3, info->GetShort(_NewMatchInfo::kSubstitutions));
            // Difficulty and match length come from the game's current settings, not from fixed
            // defaults.
            EXPECT_EQ(game->GetDifficulty(), info->GetInt(_NewMatchInfo::kDifficulty));
            EXPECT_EQ(game->GetMatchLength(), info->GetInt(_NewMatchInfo::kMatchLength));
            EXPECT_EQ(0, ai->GetTeamManager()->GetShareStatus()->m_bShootOutRule);
            // Fields the reset does not own stay as they were.
            EXPECT_EQ(0x77777777, info->GetInt(_NewMatchInfo::kAIType));
        }
    }
    EXPECT_EQ(2u, nights.size()) << "the random choice gives day and night";
    // The line-up bytes differ between slots (not one value repeated).
    std::set<int> values(Info()->Bytes() + _NewMatchInfo::kSlotBytes0, Info()->Bytes() + _NewMatchInfo::kSlotBytes0 + 60);
    EXPECT_GT(values.size(), 2u);
}

TEST_F(FactorySetup, SetMatchInfoFillsPanelsTeamsFormationsAndTactics)
{
    // Team 5 (area 0, index 5) plays formation 7; team 200 (area 7, index
    // 31) formation 3 with edited tactics.
    CTournament* tour = CTournament::GetTournament();
    tour->EditTeamFormation(5, 7);
    tour->EditTeamFormation(200, 3);
    // The values include both ends of the signed byte range, so a lost sign would show: -128 must
    // arrive as -128 and not as 128.
    const int8_t awayTactics[5] = {-2, 0, 9, -128, 127};
    tour->EditTeamStrategy(200, awayTactics[0], awayTactics[1], awayTactics[2], awayTactics[3], awayTactics[4]);
    _TeamDataBase awayRecord;
    // Loaded after the edits above, so the expected record already contains formation 3.
    CDataBase::LoadTeamInfo(200, &awayRecord);
    const _TeamDataBase* away = &awayRecord;

    for (int user : {0, 1}) {
        SetCtrlTeamGameplay(user);
        // 55 is not among the edited tactics, so it marks values that SetMatchInfo left alone.
        for (int side = 0; side < 2; ++side)
            for (int& v : Team(side)->m_tactics)
                v = 55;
        factory->SetMatchInfo(5, 200);
        const MenuTeamPanel& p0 = factory->GetTeamPanel(0);
        const MenuTeamPanel& p1 = factory->GetTeamPanel(1);
        EXPECT_EQ(0, p0.area);
        EXPECT_EQ(5, p0.index);
        EXPECT_EQ(5, p0.team);
        EXPECT_EQ(7, p0.info.Formation());
        EXPECT_EQ(7, p1.area);
        EXPECT_EQ(31, p1.index);
        EXPECT_EQ(200, p1.team);
        EXPECT_EQ(3, p1.info.Formation());
        // Compares the whole record, because a matching formation alone would not prove that the
        // rest was copied.
        EXPECT_EQ(0, std::memcmp(p1.info.data, away->data, sizeof away->data));

        EXPECT_EQ(5, Team(0)->m_nTeamID);
        EXPECT_EQ(200, Team(1)->m_nTeamID);
        EXPECT_EQ(7, Info()->GetShort(_NewMatchInfo::kFormation0));
        EXPECT_EQ(3, Info()->GetShort(_NewMatchInfo::kFormation1));
        // The user's side gets the user's tactic, the other the default one
        // of its formation.
        EXPECT_TRUE(Team(user)->m_bUserTactic) << user;
        EXPECT_FALSE(Team(1 - user)->m_bUserTactic) << user;
        EXPECT_TRUE(Team(1 - user)->m_bTacticReady) << user;
        // With user 0 the other side is team 200 in formation 3; with user 1 it is team 5 in
        // formation 7.
        EXPECT_EQ(user ? 7 : 3, Team(1 - user)->m_nFormation) << user;
        // Only the edited team takes its own tactic values.
        for (int i = 0; i < 5; ++i) {
            // Team 5 had its formation edited but not its strategy, so the filler stays. Team 200
            // receives its values whichever side the user controls.
            EXPECT_EQ(55, Team(0)->m_tactics[i]) << user << " " << i;
            EXPECT_EQ(awayTactics[i], Team(1)->m_tactics[i]) << user << " " << i;
        }
    }
}

TEST_F(FactorySetup, ClearPlayerFormationOffsetSparesTheGoalkeepersAndStrategyOutsideCompetitions)
{
    CTournament* tour = CTournament::GetTournament();
    for (bool inside : {false, true}) {
        for (int side = 0; side < 2; ++side)
            for (int slot = 0; slot < 11; ++slot) {
                // The offsets are nonzero for each slot, the goalkeeper's 100 and -1 included, so
                // a cleared value cannot be mistaken for the starting one.
                Team(side)->GetPlayer(slot)->m_formationOffset[0] = 100 + slot;
                Team(side)->GetPlayer(slot)->m_formationOffset[1] = -slot - 1;
            }
        StrategyItem* s = tour->GetStrategyItem();
        std::memset(s, 0x11, sizeof *s);
        tour->SetInTournament(inside);
        // This accessor is null outside a competition, although the store still holds the item.
        // The same condition decides whether the item is cleared below.
        EXPECT_EQ(inside ? s : nullptr, GetCurrentStrategyItem());
        factory->ClearPlayerFormationOffset();
        for (int side = 0; side < 2; ++side) {
            // Slot 0 is the goalkeeper and keeps both values.
            EXPECT_EQ(100, Team(side)->GetPlayer(0)->m_formationOffset[0]);
            EXPECT_EQ(-1, Team(side)->GetPlayer(0)->m_formationOffset[1]);
            for (int slot = 1; slot < 11; ++slot) {
                EXPECT_EQ(0, Team(side)->GetPlayer(slot)->m_formationOffset[0]) << side << " " << slot;
                EXPECT_EQ(0, Team(side)->GetPlayer(slot)->m_formationOffset[1]) << side << " " << slot;
            }
        }
        // Two sample rows and the extra word must all be zero inside a competition; outside one,
        // the filler bytes read back as 0x11111111.
        EXPECT_EQ(inside ? 0 : 0x11111111, s->offsets[9][1]) << inside;
        EXPECT_EQ(inside ? 0 : 0x11111111, s->offsets[0][0]) << inside;
        EXPECT_EQ(inside ? 0 : 0x11111111, s->word) << inside;
    }
    tour->SetInTournament(false);
    // Valid slots run from 0 to 10, and an index on either side of that range gives null.
    EXPECT_EQ(nullptr, Team(0)->GetPlayer(11));
    EXPECT_EQ(nullptr, Team(0)->GetPlayer(-1));
}

TEST_F(FactorySetup, LoadResourceMakesOneFormationPreviewAndLoadsTheChartTexture)
{
    // The texture is shared by all charts, so one loaded earlier would make the check below pass
    // without any load.
    COctagon::UnloadTexture();
    // The preview is not made together with the factory but by the first LoadResource.
    EXPECT_EQ(nullptr, factory->GetFormationPreview());
    factory->LoadResource();
    CFormationPreview* preview = factory->GetFormationPreview();
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(factory, preview->GetMenuFactory());
    EXPECT_TRUE(COctagon::IsTextureLoaded());
    // Freeing keeps the preview object, and the second load reuses it, so the pointer taken above
    // must still match.
    factory->FreeResource();
    factory->LoadResource();
    EXPECT_EQ(preview, factory->GetFormationPreview());
    // No team has been put into the third panel yet, so both polygons of its chart must still be
    // at zero.
    const COctagon& chart = factory->GetTeamPanel(2).octagon;
    for (int k = 0; k < COctagon::kPointCount; ++k) {
        EXPECT_EQ(0, chart.ValuePolygon()[k].x);
        EXPECT_EQ(0, chart.ValuePolygon()[k].y);
        EXPECT_EQ(0, chart.FramePolygon()[k].x);
        EXPECT_EQ(0, chart.FramePolygon()[k].y);
    }
}

TEST_F(FactorySetup, TeamPickersStepTheThirdPanelsArea)
{
    PlainMenu menu(factory);
    MenuTeamPanel& p = factory->GetTeamPanel(2);
    p.area = 0;
    // A nonzero index shows that changing the area also returns the selection to the first team.
    p.index = 7;
    // Page up steps backwards and wraps from area 0 to 2, and page down wraps from 2 to 0. The
    // picker thus cycles through three areas, although teams can lie in higher ones, such as team
    // 200 in area 7.
    menu.OnItemPageUp();
    EXPECT_EQ(2, p.area);
    EXPECT_EQ(0, p.index);
    p.index = 4;
    menu.OnItemPageDown();
    EXPECT_EQ(0, p.area);
    EXPECT_EQ(0, p.index);
    menu.OnItemPageDown();
    EXPECT_EQ(1, p.area);
    EXPECT_EQ(0, factory->GetTeamPanel(0).area) << "the other panels stay";
}

}  // namespace
