// The screens that manage a running match from the pause menu: the pause
// menu's item sets and clock, the formation board's mapping, substitutions
// and their refusals, the formation, position tuning and tactics tabs, and
// the set-piece taker. Each test loads a match and drives the screens
// through the menu factory.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/TacticsWidgets.h"
#include "src/game/menus/match/FormationMenu.h"
#include "src/game/menus/match/PauseMenu.h"
#include "src/game/menus/match/SelectKickPlayerMenu.h"
#include "src/game/menus/match/StrategyMenu.h"
#include "src/game/menus/match/StrategyTacticsMenu.h"
#include "src/game/menus/match/StrategyTuningMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"

namespace {

// A canvas that draws nothing (the screens' frames run through it).
class NullCanvas : public CGraphics {
public:
    void FillRect(int, int, int, int) override {}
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

// Loads a real match on a game of its own, with no GL and a null second argument to the menu
// factory. Tests change match or team state first and open a screen afterwards, because the
// screens take their copies on entry.
class MatchScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string dir = testsupport::MakeTempDir("match_screens");
        ASSERT_FALSE(dir.empty());
        // Both path roots move to a fresh folder before Initialize, so nothing the game reads or
        // writes there touches a real profile. The save root is a file prefix: a folder "/t/"
        // gives "/t/KX_".
        std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", dir.c_str());
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX_", dir.c_str());
        m_game.Initialize();
        m_factory = new CMenuFactory(&m_game, nullptr);
        m_game.SetMenuFactory(m_factory);
        // Team 0 is made the controlled side before the match loads; m_team and the match info
        // entries with index 0 rely on it.
        SetCtrlTeamGameplay(0);
        m_match = StartMatch();
        ASSERT_NE(m_match, nullptr);
        m_tm = m_game.GetAIManager()->GetTeamManager();
        ASSERT_NE(m_tm, nullptr);
        m_team = m_tm->GetTeam(0);
        m_device = m_game.GetAIManager()->GetDevice();
        ASSERT_NE(m_device, nullptr);
    }
    // The path roots are globals that outlive the fixture, so they are set up again for the tests
    // that follow.
    void TearDown() override { InitPathRoots(); }

    // Updates the game until loading ends, at most 400 times so a stalled load cannot hang the
    // run, and then moves the match on to ordinary play in the first half. Without that step the
    // pause screen would choose its items for the state the loading left.
    CGSMatchPlaying* StartMatch()
    {
        m_game.SetGameState(CGameState::GS_MATCH);
        m_game.Update();
        CGSMatchPlaying* match = static_cast<CGSMatchPlaying*>(m_game.GetCurrenState());
        for (int i = 0; i < 400 && match && match->GetPhase() == CGameState::PHASE_LOADING; ++i)
            m_game.Update();
        if (CTeamManager* tm = m_game.GetAIManager()->GetTeamManager()) {
            tm->GetShareStatus()->m_eMatchState = MATCH_STATE_NORMAL;
            tm->GetShareStatus()->m_ePlacementState = (PLACEMENT_STATE)0;
            tm->GetShareStatus()->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        }
        return match;
    }
    // Pauses the match: the pause screen opens.
    CPauseMenu* Pause()
    {
        m_match->DoPause();
        // Gives null when some other screen is showing, which callers have to check.
        return dynamic_cast<CPauseMenu*>(m_factory->GetCurrentMenu());
    }
    // Presses the pause item with text `text`.
    void PressPauseItem(CPauseMenu* pause, int text)
    {
        for (int i = 0; i < pause->m_nItemCount; ++i)
            if (pause->ItemText(i) == text) {
                pause->m_nCursor = i;
                pause->OnItemPressed();
                return;
            }
        ADD_FAILURE() << "no pause item " << text;
    }
    // The line-up table as at kick-off: squad slot k at position k, the
    // eleven marked as having played.
    void KickOffLineUp()
    {
        // Covers all 30 places of the table, so nothing a previous case did to the line-up
        // survives. Cards and sent-off marks are cleared too, so a test has to hand out its cards
        // after this call.
        for (int k = 0; k < 30; ++k) {
            m_team->m_LineUp[k].squadRecord = (uint8_t)k;
            m_team->m_LineUp[k].member = (uint8_t)k;
            // The chosen mark means "has played": on a bench place it tells of a substitution
            // already made, which is how the tests below use up the allowance.
            m_team->m_LineUp[k].chosen = k < 11 ? 1 : 0;
            m_team->m_CardInfo[k] = _CardInfo();
            m_team->m_bSentOff[k] = 0;
        }
        m_device->GetMatchInfo()->m_nSubstitutions = 3;
    }
    CFormationMenu* OpenFormation()
    {
        CPauseMenu* pause = Pause();
        // EXPECT instead of ASSERT, since a fatal assertion can only return from a void function.
        // The null is handed on to the caller by hand.
        EXPECT_NE(pause, nullptr);
        if (!pause)
            return nullptr;
        PressPauseItem(pause, CPauseMenu::kTextFormation);
        return dynamic_cast<CFormationMenu*>(m_factory->GetCurrentMenu());
    }
    // Two confirmations: pick line-up position a, then exchange it with b.
    void Exchange(CFormationMenu* m, int a, int b)
    {
        m->PlaceCursor(a);
        m->GoNext();
        m->PlaceCursor(b);
        m->GoNext();
    }

    // The pointers below are reached through this game and are good only while it and its match
    // live.
    CGame m_game;
    CMenuFactory* m_factory = nullptr;
    CGSMatchPlaying* m_match = nullptr;
    CTeamManager* m_tm = nullptr;
    CTeam* m_team = nullptr;
    CDevice* m_device = nullptr;
};

// ---- pause menu ----------------------------------------------------------------------

TEST(PauseItemSets, FirstMatchingRuleGivesTheSet)
{
    using S = CPauseMenu::Situation;
    struct Case {
        const char* name;
        S s;
        int set, count;
    };
    // Builds a situation from positional arguments, which keeps each case on one line. The order
    // is warmUp, penaltyGame, period, multiplayer, matchState, trainingMode, setPiece, taker.
    auto make = [](bool warm, bool pen, int period, bool mp, int ms, int training, bool piece, bool taker) {
        S s;
        s.warmUp = warm;
        s.penaltyGame = pen;
        s.period = period;
        s.multiplayer = mp;
        s.matchState = ms;
        s.trainingMode = training;
        s.setPiece = piece;
        s.taker = taker;
        return s;
    };
    // Several rows satisfy more than one rule and so pin their order. The warm-up row sets every
    // flag and still gets the training set, free training beats the kicker, and the penalty game
    // beats the kicker as well. A shoot-out gives the penalty set offline but kSetMP2 when
    // networked.
    const Case cases[] = {
        {"ordinary", make(false, false, 1, false, 1, 0, false, false), CPauseMenu::kSetNormal, 6},
        {"kicker", make(false, false, 1, false, 6, 0, true, true), CPauseMenu::kSetKicker, 7},
        {"set piece, CPU taker", make(false, false, 1, false, 6, 0, true, false), CPauseMenu::kSetNormal, 6},
        {"penalty game", make(false, true, 1, false, 9, 0, true, true), CPauseMenu::kSetPenalty, 4},
        {"shoot-out", make(false, false, 5, false, 9, 0, false, false), CPauseMenu::kSetPenalty, 4},
        {"half end", make(false, false, 1, false, 10, 0, false, false), CPauseMenu::kSetMP2, 3},
        {"between periods", make(false, false, 2, false, 13, 0, false, false), CPauseMenu::kSetMP2, 3},
        {"half-time replay", make(false, false, 2, false, 14, 0, false, false), CPauseMenu::kSetMP2, 3},
        {"entrance", make(false, false, 1, true, 15, 0, false, false), CPauseMenu::kSetMP2, 3},
        {"free training", make(false, false, 1, false, 6, 5, true, true), CPauseMenu::kSetFreeTraining, 5},
        {"warm-up", make(true, true, 5, true, 10, 7, true, true), CPauseMenu::kSetTrainingBeforeMatch, 5},
        {"networked", make(false, false, 1, true, 1, 0, false, false), CPauseMenu::kSetMP, 5},
        {"networked kicker", make(false, false, 1, true, 8, 0, true, true), CPauseMenu::kSetMP1, 6},
        {"networked shoot-out", make(false, false, 5, true, 9, 0, false, false), CPauseMenu::kSetMP2, 3},
    };
    for (const Case& c : cases) {
        const int set = CPauseMenu::ChooseItemSet(c.s);
        int n = 0;
        // Called for the count it writes to n; the texts themselves are not looked at.
        CPauseMenu::ItemTexts(set, n);
        EXPECT_EQ(c.set, set) << c.name;
        EXPECT_EQ(c.count, n) << c.name;
    }
    // The arguments are training mode, placement state and match state. Only the first call meets
    // all three conditions; each of the others breaks exactly one.
    EXPECT_TRUE(CPauseMenu::SetPieceFlag(0, 3, 8));
    EXPECT_FALSE(CPauseMenu::SetPieceFlag(5, 3, 8)) << "in training";
    EXPECT_FALSE(CPauseMenu::SetPieceFlag(0, 2, 8)) << "kick not pending";
    EXPECT_FALSE(CPauseMenu::SetPieceFlag(0, 3, 4)) << "throw-in";
}

TEST(PauseClock, CappedAtThePeriodsEndExtraTimeFromZero)
{
    struct Case {
        unsigned minutes, seconds;
        int period;
        const char* text;
    };
    // Periods 1 and 2 are capped at 45 and 90 minutes. Periods 3 and 4 count from minute 90: 98:05
    // shows 08:05, and 125 minutes would be 35 but stops at 30:00. Periods 0 and 5 have no running
    // clock and show 00:00.
    const Case cases[] = {
        {47, 30, 1, "45:00"},  {12, 34, 1, "12:34"}, {60, 30, 2, "60:30"}, {93, 0, 2, "90:00"},
        {105, 0, 3, "15:00"},  {98, 5, 3, "08:05"}, {125, 0, 4, "30:00"}, {47, 0, 0, "00:00"},
        {47, 0, 5, "00:00"},
    };
    for (const Case& c : cases) {
        char text[16];
        // The time is passed in units of 200 per second, 12000 per minute: 12:34 is 12 * 12000 +
        // 34 * 200 = 150800.
        CPauseMenu::ClockText(c.minutes * 12000 + c.seconds * 200, c.period, text, sizeof text);
        EXPECT_STREQ(c.text, text) << c.minutes << ":" << c.seconds << " period " << c.period;
    }
}

// The taker item depends on whether the taker has an input, so the same corner is paused twice,
// first without a pad and then with one.
TEST_F(MatchScreensTest, PausingAtAHumanSetPieceShowsTheTakerItemAndResumeRunsTheMatch)
{
    _TeamShareStatus* s = m_tm->GetShareStatus();
    s->m_eMatchState = MATCH_STATE_CORNER;
    s->m_ePlacementState = (PLACEMENT_STATE)3;
    CPlayer* taker = m_team->GetPlayer(7);
    CInput pad(nullptr, 0, 0, 0);
    // The pad is a local of this test, so the player's own input is remembered and must be back in
    // place before the pad goes out of scope.
    CInput* old = taker->m_pInput;
    s->m_pSetPieceTaker = taker;
    taker->m_pInput = nullptr;
    CPauseMenu* cpu = Pause();
    ASSERT_NE(cpu, nullptr);
    EXPECT_EQ(6, cpu->m_nItemCount) << "a taker without a pad cannot be changed";
    // Resumes the match, so that the next Pause opens the screen anew and chooses the items again.
    cpu->GoBack();
    taker->m_pInput = &pad;
    CPauseMenu* pause = Pause();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(7, pause->m_nItemCount);
    // The extra item sits in fifth place, which makes seven items instead of six.
    EXPECT_EQ(CPauseMenu::kTextKicker, pause->ItemText(4));
    // Restored before the match runs on, so the play never reads from the test's pad.
    taker->m_pInput = old;
    pause->GoBack();
    // Resuming has to clear both: the state's phase and the pause flag of the AI manager.
    EXPECT_EQ(CGameState::PHASE_RUNNING, m_match->GetPhase());
    EXPECT_EQ(0, m_game.GetAIManager()->m_bPaused);
    // The break between periods offers only resume, options and quit.
    s->m_eMatchState = MATCH_STATE_BETWEEN_PERIODS;
    pause = Pause();
    EXPECT_EQ(3, pause->m_nItemCount);
}

// ---- formation board ---------------------------------------------------------------------

TEST(FormationBoardMapping, PaintFormationBoardPointsByColumnAndRow)
{
    // PaintFormation(523, 75) stores the board at (511, 39), 235 x 346.
    convCourtpos(523 - 12, 75 - 36, 235, 346);
    struct Case {
        int column, row, x, y;
    };
    const Case cases[] = {
        {0, 5, 683, 206},     // the acceptance point
        {16, 0, 628, 39},     // the top edge
        {-16, 0, 628, 374},   // a = 512
        {0, -10, 516, 206},   // across to the left
        {-15, 3, 661, 374},   // (-15 + 16) / 2 truncates to 0
    };
    for (const Case& c : cases) {
        // The column sets the height on the board and the row the sideways place. Columns go in
        // pairs: column 0 gives 512 - 32 * 8 = 256, column 16 gives 0, and -15 gives 512 just as
        // -16 does. The result lands in the shared mapping, which also keeps the board rectangle
        // set before the loop.
        convFormationPos(0, 512 - 32 * ((c.column + 16) / 2), 32 * c.row);
        EXPECT_EQ(c.x, GetFormationBoardMapping().resultX) << c.column << "," << c.row;
        EXPECT_EQ(c.y, GetFormationBoardMapping().resultY) << c.column << "," << c.row;
    }
}

// Checks the marker's visibility directly through MarkerPoint, and checks through the frame
// counter that PaintFormation really painted.
TEST_F(MatchScreensTest, BoardLeavesOutTheSlotOfASentOffPlayerUnlessDrawingBasePositions)
{
    KickOffLineUp();
    CFormationPreview board(m_factory);
    NullCanvas g;
    const int before = board.GetFrameCounter();
    // Without a control team the call must return before it counts a frame, so it is made before
    // SetControlTeam.
    board.PaintFormation(&g, 523, 75, -1, false, 0, 0, 0, nullptr);
    EXPECT_EQ(before, board.GetFrameCounter()) << "no control team: nothing drawn";
    board.SetControlTeam(m_team);
    // Cards are looked up by squad slot, not by board slot, hence the step through member. After
    // KickOffLineUp the two numbers are the same.
    m_team->m_CardInfo[m_team->m_LineUp[4].member].m_bRedCard = 1;
    // Two yellow cards count as a sending-off just as a red one does, so slot 6 must vanish like
    // slot 4.
    m_team->m_CardInfo[m_team->m_LineUp[6].member].m_iYellowCards = 2;
    for (int slot = 0; slot < 11; ++slot) {
        int x = 0, y = 0;
        // The board rectangle is shared state that MarkerPoint reads, so it is set again before
        // each slot. The corner (511, 39) is what PaintFormation derives from (523, 75).
        convCourtpos(511, 39, 235, 346);
        const bool shown = board.MarkerPoint(slot, false, 75, 8, -17, true, x, y);
        EXPECT_EQ(slot != 4 && slot != 6, shown) << "slot " << slot;
        // With base positions asked for, the cards no longer matter and each of the eleven slots
        // has a marker.
        EXPECT_TRUE(board.MarkerPoint(slot, true, 75, 8, -17, true, x, y)) << "base positions, slot " << slot;
    }
    board.PaintFormation(&g, 523, 75, -1, false, 0, 0, 0, nullptr);
    EXPECT_EQ(before + 1, board.GetFrameCounter());
}

// ---- substitutions ---------------------------------------------------------------------

TEST_F(MatchScreensTest, VerifySubstitutionCaseTable)
{
    struct Case {
        const char* name;
        int a, b;           // first pick, then the cursor's position
        int madeSubs;       // bench entries 11.. already marked as played
        int redSquad;       // a squad slot sent off (-1 none)
        int playedBench;    // a bench entry whose player went off earlier (-1 none)
        bool accepted;
        bool popup;         // the limit's refusal popup
    };
    // The limit counts only exchanges between pitch and bench, so two starters or two bench
    // players may still change places at three substitutions. A sent-off player may move among the
    // starters, but not into goal or to the bench. A bench player who has already played is
    // refused even against another bench player.
    const Case cases[] = {
        {"two starters at the limit", 3, 5, 3, -1, -1, true, false},
        {"sent-off starter changes places", 4, 6, 0, 4, -1, true, false},
        {"sent-off player into goal", 4, 0, 0, 4, -1, false, false},
        {"sent-off keeper changes places with a starter", 0, 5, 0, 0, -1, true, false},
        {"bench for starter", 20, 5, 0, -1, -1, true, false},
        {"bench for starter at the limit", 20, 5, 3, -1, -1, false, true},
        {"re-entry of a substituted player", 15, 3, 0, -1, 15, false, false},
        {"bench with bench", 20, 21, 3, -1, -1, true, false},
        {"bench with a bench player who played", 11, 21, 1, -1, -1, false, false},
        {"sent-off starter to the bench", 4, 20, 0, 4, -1, false, false},
    };
    for (const Case& c : cases) {
        KickOffLineUp();
        // With madeSubs 3 this marks places 11, 12 and 13, which uses up the allowance of three.
        // Place 20 stays free to come on.
        for (int k = 11; k < 11 + c.madeSubs; ++k)
            m_team->m_LineUp[k].chosen = 1;
        // Set after KickOffLineUp, which clears the cards, and before the screen opens.
        if (c.redSquad >= 0)
            m_team->m_CardInfo[c.redSquad].m_bRedCard = 1;
        if (c.playedBench >= 0)
            m_team->m_LineUp[c.playedBench].chosen = 1;
        CFormationMenu* m = OpenFormation();
        ASSERT_NE(m, nullptr) << c.name;
        Exchange(m, c.a, c.b);
        // The factory's rows are the screen's working table. They start as the identity, so an
        // accepted exchange shows as b at place a and a at place b.
        const int* lineUp = m_factory->m_nLineUp;
        if (c.accepted) {
            EXPECT_EQ(c.b, lineUp[c.a]) << c.name;
            EXPECT_EQ(c.a, lineUp[c.b]) << c.name;
            // Only member carries the wish at this point; squadRecord changes when the team
            // manager makes the substitution.
            EXPECT_EQ(c.b, m_team->m_LineUp[c.a].member) << c.name << ": the request reaches the team";
            EXPECT_EQ(c.a, m_team->m_LineUp[c.b].member) << c.name;
        } else {
            EXPECT_EQ(c.a, lineUp[c.a]) << c.name << ": the rows are restored";
            EXPECT_EQ(c.b, lineUp[c.b]) << c.name;
            EXPECT_EQ(c.a, m_team->m_LineUp[c.a].member) << c.name;
        }
        EXPECT_EQ(c.popup, m->IsRefusalPopupOpen()) << c.name;
        // The popup takes the next confirmation for itself, so it is closed before GoBack can
        // leave the screen.
        if (m->IsRefusalPopupOpen())
            m->GoNext();
        m->GoBack();
        // After an accepted exchange GoBack does not leave but opens the dialog, still under id 7.
        // A refused one changed nothing, and the pause screen is back at once.
        if (m_factory->GetCurrentMenuId() == 7) {
            m->m_nCursor = 1;  // the dialog: discard
            m->GoNext();
        }
        EXPECT_EQ(1, m_factory->GetCurrentMenuId()) << c.name;
        // The screen is used again for the next case, so the cursor moved for the dialog is put
        // back.
        m->m_nCursor = 0;
        // Resumes the match, because each case pauses it afresh through OpenFormation.
        if (CPauseMenu* pause = dynamic_cast<CPauseMenu*>(m_factory->GetCurrentMenu()))
            pause->GoBack();
    }
}

// Calls the check directly to read its reason, without the confirmations that act on it.
TEST_F(MatchScreensTest, VerifySubstitutionReasons)
{
    struct Case {
        const char* name;
        int a, b, madeSubs, playedBench, reason;
    };
    // The limit rows sit on both sides of the edge: with two substitutions made a third is
    // allowed, with three made a fourth is refused.
    const Case cases[] = {
        {"re-entry", 15, 3, 0, 15, CFormationMenu::kReasonReEntry},
        {"limit of 3", 20, 5, 3, -1, CFormationMenu::kReasonLimit},
        {"within the limit", 20, 5, 2, -1, CFormationMenu::kReasonNone},
    };
    for (const Case& c : cases) {
        KickOffLineUp();
        for (int k = 11; k < 11 + c.madeSubs; ++k)
            m_team->m_LineUp[k].chosen = 1;
        if (c.playedBench >= 0)
            m_team->m_LineUp[c.playedBench].chosen = 1;
        CFormationMenu* m = OpenFormation();
        ASSERT_NE(m, nullptr);
        m->View().firstPick = c.a;
        m->PlaceCursor(c.b);
        // VerifySubstitution judges the rows as already exchanged, so the pick, the cursor and the
        // swap are all set up by hand first.
        std::swap(m_factory->m_nLineUp[c.a], m_factory->m_nLineUp[c.b]);
        EXPECT_EQ(c.reason == CFormationMenu::kReasonNone, m->VerifySubstitution()) << c.name;
        EXPECT_EQ(c.reason, m->GetRefusalReason()) << c.name;
        // Undone by hand together with the pick, so that GoBack finds an unchanged line-up and
        // leaves without the dialog.
        std::swap(m_factory->m_nLineUp[c.a], m_factory->m_nLineUp[c.b]);
        m->View().firstPick = -1;
        m->GoBack();
        if (CPauseMenu* pause = dynamic_cast<CPauseMenu*>(m_factory->GetCurrentMenu()))
            pause->GoBack();
    }
}

// Makes the same two exchanges twice and answers the dialog differently, then compares the
// screen's rows, the team's table and the match info.
TEST_F(MatchScreensTest, DiscardRestoresTheEntryCopiesAndKeepStoresTheLineUp)
{
    for (const bool keep : {false, true}) {
        KickOffLineUp();
        CFormationMenu* m = OpenFormation();
        ASSERT_NE(m, nullptr);
        // Bench player 20 for starter 5 is a real substitution, while 22 and 23 merely trade bench
        // places. Both have to survive a keep and vanish on a discard.
        Exchange(m, 20, 5);
        Exchange(m, 22, 23);
        EXPECT_TRUE(m->IsChanged());
        ASSERT_EQ(5, m_team->m_LineUp[20].member);
        m->GoBack();
        EXPECT_EQ(CFormationMenu::kModeDialog, m->GetMode());
        EXPECT_EQ(7, m_factory->GetCurrentMenuId()) << "the dialog asks first";
        // Entry 0 of the dialog keeps the changes and entry 1 discards them.
        m->m_nCursor = keep ? 0 : 1;
        m->GoNext();
        EXPECT_EQ(1, m_factory->GetCurrentMenuId());
        for (int k = 0; k < 30; ++k) {
            // A kept line-up is the identity with two pairs exchanged, 5 with 20 and 22 with 23; a
            // discarded one is the plain identity.
            const int expected = keep ? (k == 20 ? 5 : k == 5 ? 20 : k == 22 ? 23 : k == 23 ? 22 : k) : k;
            EXPECT_EQ(expected, m_factory->m_nLineUp[k]) << keep << " position " << k;
            EXPECT_EQ(expected, m_team->m_LineUp[k].member) << keep << " position " << k;
            // Keeping the line-up files a request only: the men on the pitch stay the same until
            // the substitution is carried out below.
            EXPECT_EQ(k, m_team->m_LineUp[k].squadRecord) << keep << " position " << k;
            if (keep) {
                EXPECT_EQ(expected, m_device->GetMatchInfo()->m_LineUp[0][k].m_nSlot) << "position " << k;
            }
        }
        if (keep) {
            EXPECT_NE(0, m_tm->GetShareStatus()->m_bSubstitutionsMade)
                << "a kept substitution is carried out at the next stoppage";
            // The team manager's substitution puts the bench player on the pitch.
            m_team->m_TeamInfo.data[_TeamDataBase::kPlayerCount] = 30;
            // Carries out the request at once instead of waiting for a stoppage. Now squadRecord
            // follows: place 5 holds player 20 and place 20 holds player 5.
            m_tm->RealDoSubstitution(true);
            EXPECT_EQ(20, m_team->m_LineUp[5].squadRecord);
            EXPECT_EQ(5, m_team->m_LineUp[20].squadRecord);
            // The mark stays with the bench place, so the man who went off counts as having played
            // and cannot come back on.
            EXPECT_EQ(1, m_team->m_LineUp[20].chosen) << "the bench entry of the substitution made";
        }
        // Cleared before the match resumes, so that no pending substitution is carried out there.
        m_tm->GetShareStatus()->m_bSubstitutionsMade = 0;
        dynamic_cast<CPauseMenu*>(m_factory->GetCurrentMenu())->GoBack();
    }
}

// ---- strategy tabs ---------------------------------------------------------------------

TEST_F(MatchScreensTest, FormationIdFromMainAndVariantReachesTheControlledTeam)
{
    NullCanvas g;
    struct Case {
        int main, variant;
    };
    // Covers both ends of the table: 0/0 is formation 0 and 7/2 is formation 23, the last one. In
    // between, 3/1 gives 3 * 3 + 1 = 10.
    const Case cases[] = {{0, 0}, {3, 1}, {7, 2}, {5, 0}, {2, 2}};
    for (const Case& c : cases) {
        CPauseMenu* pause = Pause();
        ASSERT_NE(pause, nullptr);
        PressPauseItem(pause, CPauseMenu::kTextStrategy);
        CStrategyMenu* s = dynamic_cast<CStrategyMenu*>(m_factory->GetCurrentMenu());
        ASSERT_NE(s, nullptr);
        // A tap on main row r: cursor r - 1, then down.
        s->m_nCursor = c.main - 1;
        // Moving down from r - 1 lands on r, so row 0 is reached from a cursor of -1.
        s->OnItemMoveDown();
        EXPECT_EQ(c.main, s->GetMainFormation());
        // The selected row again, once the closing animation has ended,
        // opens the variants.
        s->DrawItems(&g);
        s->DrawItems(&g);
        s->m_nCursor = c.main - 1;
        s->OnItemMoveDown();
        ASSERT_EQ(1, s->m_nTouchVariant) << "the variants are open";
        s->m_nCursor = c.variant - 1;
        s->OnItemMoveDown();
        const int f = (c.main * 3 + c.variant) % 24;
        // The choice reaches the team at once as a preview; the match info takes it only when
        // GoNext commits it.
        EXPECT_EQ(f, m_team->m_iFormation) << c.main << "/" << c.variant;
        s->GoNext();
        EXPECT_EQ(1, m_factory->GetCurrentMenuId());
        EXPECT_EQ(f, m_device->GetMatchInfo()->m_nFormation[0]);
        EXPECT_EQ(f, m_team->m_iFormation);
        dynamic_cast<CPauseMenu*>(m_factory->GetCurrentMenu())->GoBack();
    }
    // Back restores the committed formation.
    CPauseMenu* pause = Pause();
    PressPauseItem(pause, CPauseMenu::kTextStrategy);
    CStrategyMenu* s = dynamic_cast<CStrategyMenu*>(m_factory->GetCurrentMenu());
    const int committed = m_team->m_iFormation;
    // Three rows further on, wrapping at 8, is never the committed row. The last case left
    // formation 8, which is row 2, so the cursor is set to 4 and moves down to row 5.
    s->m_nCursor = (committed / 3 + 3) % 8 - 1;
    s->OnItemMoveDown();
    EXPECT_NE(committed, m_team->m_iFormation);
    // Going back has to undo the preview on the team and must leave the stored formation as it
    // was.
    s->GoBack();
    EXPECT_EQ(committed, m_team->m_iFormation);
    EXPECT_EQ(committed, m_device->GetMatchInfo()->m_nFormation[0]);
}

// The pitch starts at (207, 136) and is 447 by 276 pixels, divided into 33 columns and 21 rows.
// Integer division gives the cell, and a point outside is pulled to the nearest edge.
TEST(PositionTuning, DropsMapToColumnsAndRows)
{
    struct Case {
        int x, y, column, row;
    };
    const Case cases[] = {
        {655, 413, 32, 20},  // beyond the right and bottom edges
        {206, 135, 0, 0},    // beyond the left and top edges
        {207, 136, 0, 0},    {654, 412, 32, 20}, {430, 274, 16, 10},
        {221, 150, 1, 1},    // (14 x 33) / 447 = 1, (14 x 21) / 276 = 1
        {220, 149, 0, 0},    {500, 300, 21, 12},
    };
    for (const Case& c : cases) {
        // Starts outside the valid range, so a cell that was never written cannot pass for column
        // or row 0.
        int column = -1, row = -1;
        CStrategyTuningMenu::DropCell(c.x, c.y, column, row);
        EXPECT_EQ(c.column, column) << c.x << "," << c.y;
        EXPECT_EQ(c.row, row) << c.x << "," << c.y;
    }
}

// Drags a player to the far corner, checks the offset stored for him, and then leaves with Back,
// which must restore the offset from before the drag.
TEST_F(MatchScreensTest, TuningDragMovesAPlayerAndBackPutsHimBack)
{
    CPauseMenu* pause = Pause();
    PressPauseItem(pause, CPauseMenu::kTextStrategy);
    CStrategyMenu* s = dynamic_cast<CStrategyMenu*>(m_factory->GetCurrentMenu());
    ASSERT_NE(s, nullptr);
    s->OnItemPageDown();
    CStrategyTuningMenu* t = dynamic_cast<CStrategyTuningMenu*>(m_factory->GetCurrentMenu());
    ASSERT_NE(t, nullptr);
    CPlayer* p = m_team->GetPlayer(9);
    // Base place and offset together give the place on the pitch. Adding 16 and 10 turns columns
    // -16 to 16 and rows -10 to 10 into grid cells 0 to 32 and 0 to 20.
    const int gx = p->m_nBaseCol + p->m_formationOffset[0] + 16, gz = p->m_nBaseRow + p->m_formationOffset[1] + 10;
    // Inside player 9's touch box, and nobody of a lower slot there.
    const int bx = gx * 447 / 33 + 189, bz = gz * 276 / 21 + 118;
    t->Press(bx + 24, bz + 24);
    // Slot 0, the keeper, does not count as a valid catch. Everything after this follows the slot
    // that was really caught instead of assuming 9.
    ASSERT_GE(t->GetDragged(), 1);
    const int dragged = t->GetDragged();
    CPlayer* q = m_team->GetPlayer(dragged);
    const int oldX = q->m_formationOffset[0], oldZ = q->m_formationOffset[1];
    t->Release(700, 100);  // beyond the right and top edges: column 32, row 0
    EXPECT_EQ(-1, t->GetDragged());
    // Only the offset changes, never the base place. With a base column of 4, for example, cell 32
    // is stored as 32 - 4 - 16 = 12.
    EXPECT_EQ(32 - q->m_nBaseCol - 16, q->m_formationOffset[0]);
    EXPECT_EQ(0 - q->m_nBaseRow - 10, q->m_formationOffset[1]);
    t->GoBack();
    EXPECT_EQ(1, m_factory->GetCurrentMenuId());
    EXPECT_EQ(oldX, q->m_formationOffset[0]);
    EXPECT_EQ(oldZ, q->m_formationOffset[1]);
}

// Steps through the items in both directions, each step starting from the value the one before
// left, and then compares leaving with Back and with Next.
TEST_F(MatchScreensTest, TacticsWrapAndReachTheTeamBackRestoresTheEntryValues)
{
    // Fixed starting values, since the expected wraps depend on them: word 0 starts on its last
    // value 4, the others on 0.
    for (int w : {0, 11, 12, 13, 18})
        m_team->SetTeamTactic(w, w == 0 ? 4 : 0);
    CPauseMenu* pause = Pause();
    PressPauseItem(pause, CPauseMenu::kTextStrategy);
    m_factory->GetCurrentMenu()->OnItemPageUp();
    CStrategyTacticsMenu* t = dynamic_cast<CStrategyTacticsMenu*>(m_factory->GetCurrentMenu());
    ASSERT_NE(t, nullptr);
    struct Step {
        int item, dir, value, word;
    };
    // Items and team words do not run in the same order: item 2 writes word 13 and item 3 word 12.
    // The items also wrap at different lengths: item 0 has five values, items 1 to 3 wrap from 0
    // to 2, and item 4 has just two.
    const Step steps[] = {
        {0, +1, 0, 0},  // 4 -> 0
        {0, -1, 4, 0},  // 0 -> 4
        {0, -1, 3, 0},
        {1, -1, 2, 11}, // 0 -> 2
        {1, +1, 0, 11},
        {2, -1, 2, 13},
        {3, -1, 2, 12},
        {4, -1, 1, 18}, // 0 -> 1
        {4, +1, 0, 18},
    };
    for (const Step& st : steps) {
        t->m_nCursor = st.item;
        if (st.dir > 0)
            t->OnItemMoveRight();
        else
            t->OnItemMoveLeft();
        EXPECT_EQ(st.value, t->GetItemValue(st.item)) << "item " << st.item;
        // Each step goes straight to the team, so Back has to write the entry values back and
        // cannot simply drop the screen.
        EXPECT_EQ(st.value, m_team->GetTeamTactic(st.word)) << "item " << st.item;
    }
    t->GoBack();
    EXPECT_EQ(1, m_factory->GetCurrentMenuId());
    EXPECT_EQ(4, m_team->GetTeamTactic(0));
    EXPECT_EQ(0, m_team->GetTeamTactic(11));
    EXPECT_EQ(0, m_team->GetTeamTactic(13));
    // Next keeps the stepped values.
    pause = dynamic_cast<CPauseMenu*>(m_factory->GetCurrentMenu());
    PressPauseItem(pause, CPauseMenu::kTextStrategy);
    m_factory->GetCurrentMenu()->OnItemPageUp();
    // Fetched again, because the screen was left and opened anew in between.
    t = dynamic_cast<CStrategyTacticsMenu*>(m_factory->GetCurrentMenu());
    t->m_nCursor = 1;
    // Word 11 is back at 0 after GoBack, so one step to the right makes it 1, and GoNext has to
    // leave it there.
    t->OnItemMoveRight();
    t->GoNext();
    EXPECT_EQ(1, m_team->GetTeamTactic(11));
}

// The tabs share one editing session: a formation changed on the strategy tab is still uncommitted
// when the tactics tab opens, and Back there has to undo it.
TEST_F(MatchScreensTest, TacticsTabCommitsNothingWhileDrawnAndBackKeepsTheTunedPositions)
{
    NullCanvas g;
    CPlayer* p = m_team->GetPlayer(5);
    // Tuned before the pause, so that the offsets belong to the state the screens find on entry.
    p->m_formationOffset[0] = 2;
    p->m_formationOffset[1] = 1;
    const int committed = m_device->GetMatchInfo()->m_nFormation[0];
    CPauseMenu* pause = Pause();
    PressPauseItem(pause, CPauseMenu::kTextStrategy);
    CStrategyMenu* s = dynamic_cast<CStrategyMenu*>(m_factory->GetCurrentMenu());
    ASSERT_NE(s, nullptr);
    // Two rows further on, wrapping at 8, so the formation is sure to differ from the committed
    // one.
    s->m_nCursor = (committed / 3 + 2) % 8 - 1;
    s->OnItemMoveDown();
    const int changed = m_team->m_iFormation;
    ASSERT_NE(committed, changed);
    s->OnItemPageUp();
    CStrategyTacticsMenu* t = dynamic_cast<CStrategyTacticsMenu*>(m_factory->GetCurrentMenu());
    ASSERT_NE(t, nullptr);
    // Drawing several frames must not store anything: the match info keeps the old formation until
    // the player confirms.
    for (int i = 0; i < 5; ++i)
        t->DrawItems(&g);
    EXPECT_EQ(committed, m_device->GetMatchInfo()->m_nFormation[0]) << "drawing the tab commits nothing";
    t->GoBack();
    EXPECT_EQ(1, m_factory->GetCurrentMenuId());
    EXPECT_EQ(committed, m_team->m_iFormation);
    // Restoring the formation alone would not be enough; the offsets have to come back as they
    // were too.
    EXPECT_EQ(2, p->m_formationOffset[0]) << "the tuned place found on entry";
    EXPECT_EQ(1, p->m_formationOffset[1]);
}

// ---- set-piece taker -------------------------------------------------------------------

TEST_F(MatchScreensTest, ASentOffPlayerIsNeverChosenAsTaker)
{
    KickOffLineUp();
    _TeamShareStatus* s = m_tm->GetShareStatus();
    s->m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    // With the placement state at 3 the kick is still pending, the only state in which the taker
    // may be changed.
    s->m_ePlacementState = (PLACEMENT_STATE)3;
    s->m_pAwardedTeam = m_team;
    s->m_pSetPieceTaker = m_team->GetPlayer(1);
    // Squad slot 0, set after KickOffLineUp because that call clears the cards.
    m_team->m_CardInfo[0].m_bRedCard = 1;  // the goalkeeper
    m_match->DoPause();
    m_factory->m_nFlow = 3;
    // Opens the taker screen directly by its id, without going through the pause item.
    m_factory->ChangeMenu(8);
    CSelectKickPlayerMenu* k = dynamic_cast<CSelectKickPlayerMenu*>(m_factory->GetCurrentMenu());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(1, k->View().cursorRow) << "the cursor starts on the taker";
    // The list does not skip the sent-off keeper: the cursor may stand on him, and the refusal
    // comes at the confirmation.
    k->OnItemMoveUp();
    EXPECT_EQ(0, k->View().cursorRow) << "the clamp at the top lands on the sent-off keeper";
    k->GoNext();
    EXPECT_EQ(m_team->GetPlayer(1), s->m_pSetPieceTaker) << "the taker is unchanged";
    EXPECT_EQ(8, m_factory->GetCurrentMenuId()) << "the screen stays";
    EXPECT_EQ(CGameState::PHASE_PAUSED, m_match->GetPhase());
    // Two steps down from row 0 pass the present taker in row 1 and reach row 2, an eligible
    // player.
    k->OnItemMoveDown();
    k->OnItemMoveDown();
    EXPECT_EQ(2, k->View().cursorRow);
    k->GoNext();
    // An accepted choice sets the taker and resumes the match in one go, whereas the refused one
    // above left it paused.
    EXPECT_EQ(m_team->GetPlayer(2), s->m_pSetPieceTaker);
    EXPECT_EQ(CGameState::PHASE_RUNNING, m_match->GetPhase()) << "straight back into the match";
}


// ---- values from the set-up record ---------------------------------------------------

TEST_F(MatchScreensTest, OutOfRangeSquadSlotsAndFormationFallBackToTheIdentityAndFormationZero)
{
    KickOffLineUp();
    // Formations run from 0 to 23, so 99 has no row or variant of its own.
    m_device->GetMatchInfo()->m_nFormation[0] = 99;
    // Slots run from 0 to 29. 250 lies far outside, while 30 in the next place is the first value
    // past the end and tests the edge.
    m_team->m_LineUp[3].squadRecord = 250;
    m_team->m_LineUp[4].squadRecord = 30;
    m_team->m_TeamInfo.data[_TeamDataBase::kPlayerCount] = 200;  // a squad size past the 30 places
    CFormationMenu* m = OpenFormation();
    ASSERT_NE(m, nullptr);
    // The squad size is capped at the 30 places of the table, so the 200 cannot lead the list past
    // its end.
    EXPECT_EQ(30, m->View().squadSize);
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(k, m_factory->m_nLineUp[k]) << "position " << k;
    // The corrected rows do not count as a change by the user, so the screen closes without the
    // dialog.
    m->GoBack();
    CPauseMenu* pause = dynamic_cast<CPauseMenu*>(m_factory->GetCurrentMenu());
    ASSERT_NE(pause, nullptr);
    PressPauseItem(pause, CPauseMenu::kTextStrategy);
    CStrategyMenu* s = dynamic_cast<CStrategyMenu*>(m_factory->GetCurrentMenu());
    ASSERT_NE(s, nullptr);
    // The unusable formation is read as 0, which is main row 0 with variant 0; dividing 99 by 3
    // would have given row 33.
    EXPECT_EQ(0, s->GetMainFormation());
    EXPECT_EQ(0, s->GetVariant());
}

}  // namespace
