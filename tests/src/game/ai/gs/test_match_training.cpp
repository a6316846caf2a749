// The lesson panel of a training match: page texts, titles and counters,
// the visited rules, paging, skipping and closing through the touch input,
// and what the panel draws.
#include <gtest/gtest.h>

#include <cstring>

#include "src/game/Game.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/GameState.h"
#include "src/game/MyAchievement.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/modes/Tournament.h"
#include "src/system/TouchScreen.h"
#include "tests/src/game/StateOnData.h"
#include "tests/src/game/ai/gs/MatchDrawRecorder.h"

using matchtest::RecordingCanvas;

namespace {

// Checks the lesson panel of CGSMatchPlaying in three layers: the lookups for text, title and
// counter, the input handler, and the drawing. The current lesson is kept in the device, while the
// visited flags and the panel's open or closed state are kept in the match state, so the tests set
// up both sides before they send input. HandleTrainingInput gets the device, a touched item from
// this enum (or -1), a released flag and a pause-key flag. The last group runs on a booted game,
// because leaving a training also reaches trophies, the pending screen, settings and the team.
enum { kInfo = 0, kSkip = 1, kClose = 8, kBack = 9, kForward = 10 };

TEST(MatchTrainingText, PageTextByState)
{
    // The rows run state, visited, pending, preMatch, stick, then the expected text. State 4 shows
    // the interplay: unvisited it gives 180 or 1857 depending on the stick, and once visited with
    // stick 1 it gives 195. State 3 gives 179 whether visited or not.
    struct Case {
        int state;
        bool visited, pending, preMatch;
        int stick, text;
    } cases[] = {
        {0, false, false, false, 0, 237},  {1, false, false, false, 0, 237},   {13, false, false, false, 0, 237},
        {2, false, false, true, 0, 1920},  {2, true, true, true, 0, 1920},     {3, false, false, false, 0, 179},
        {3, true, false, false, 0, 179},   {4, false, false, false, 0, 180},   {4, false, false, false, 1, 1857},
        {4, true, false, false, 1, 195},   {9, false, false, false, 0, 185},   {11, true, false, false, 0, 187},
        {12, false, false, false, 0, 188}, {14, false, false, false, 0, 190},  {17, false, false, false, 0, 193},
        {17, true, false, false, 0, 195},  {10, false, true, false, 0, 196},   {10, true, true, true, 0, 197},
        {10, true, false, false, 0, 197},  {18, true, true, false, 0, 199},    {18, false, false, false, 0, 197},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGSMatchPlaying::TrainingTextId(c.state, c.visited, c.pending, c.preMatch, c.stick), c.text)
            << "state " << c.state << " visited " << c.visited;
    EXPECT_EQ(CGSMatchPlaying::TrainingTitleId(2), 1814);
    // States 10 and 18 are the summaries of the two lesson kinds and share one title.
    EXPECT_EQ(CGSMatchPlaying::TrainingTitleId(10), 171);
    EXPECT_EQ(CGSMatchPlaying::TrainingTitleId(18), 171);
    EXPECT_EQ(CGSMatchPlaying::TrainingTitleId(7), 168);
}

TEST(MatchTrainingText, PageCounter)
{
    // Kind 7 numbers states 4 to 9, so state 7 is 7 - 4 + 1 = 4 of 6. Kind 8 has five pages for
    // states 12 to 17, because 12 and 13 both count as page 1; state 17 is then 5 of 5. States
    // that are no lesson of the kind, such as the summaries, get an empty text.
    struct Case {
        int state, kind;
        const char* text;
    } cases[] = {
        {7, 7, "4/6"}, {4, 7, "1/6"}, {9, 7, "6/6"}, {12, 8, "1/5"}, {13, 8, "1/5"}, {17, 8, "5/5"},
        {10, 7, ""},   {18, 8, ""},   {3, 7, ""},    {11, 8, ""},
    };
    for (const Case& c : cases) {
        // The buffer starts with a text in it, so the empty cases pass only if the function really
        // writes the terminator.
        char buf[16] = "x";
        CGSMatchPlaying::TrainingPageCounter(c.state, c.kind, buf, (int)sizeof(buf));
        EXPECT_STREQ(buf, c.text) << c.state;
    }
}

// Works on a game that has not been booted, with a device of its own that is handed to each input
// call. This is enough for paging and drawing, which need no running match.
class MatchTraining : public ::testing::Test {
protected:
    CGame game;
    // Holds the address of game, so it must stay declared after it: members are built in order and
    // destroyed in reverse.
    CGSMatchPlaying state{&game};
    CDevice device;
    // Sets the raw flags for both ends of the range and all between, bypassing the rules that
    // IsTrainingVisited adds.
    void Visit(int from, int to)
    {
        for (int s = from; s <= to; ++s)
            state.m_bTrainingVisited[s] = 1;
    }
};

TEST_F(MatchTraining, SummaryCountsAsVisitedOnlyAfterItsSixLessons)
{
    // The summary's own flag is set first, so the answer below depends on the lessons alone. With
    // 4 to 8 visited one of the six is still open, and lesson 9 tips the result.
    state.m_bTrainingVisited[10] = 1;
    Visit(4, 8);
    EXPECT_FALSE(state.IsTrainingVisited(10));
    Visit(9, 9);
    EXPECT_TRUE(state.IsTrainingVisited(10));
    state.m_bTrainingVisited[18] = 1;
    // The second summary follows the same rule for its own range, which ends at 17 and includes
    // the trap page 13.
    Visit(12, 16);
    EXPECT_FALSE(state.IsTrainingVisited(18));
    Visit(17, 17);
    EXPECT_TRUE(state.IsTrainingVisited(18));
    // Numbers outside the lesson range answer false instead of failing.
    EXPECT_FALSE(state.IsTrainingVisited(42));
    EXPECT_FALSE(state.IsTrainingVisited(-1));
}

TEST_F(MatchTraining, CompletedDribblingLessonPagesOn)
{
    device.SetTrainingState((_TrainingState)4);
    // The third dribble touch completes the lesson; later touches do not count.
    const int answers[] = {0, 0, 1, 0};
    // Each call counts a touch as well as answering, so the order matters: the third returns 1 and
    // the fourth is back to 0, which reports the completion once.
    for (int a : answers)
        EXPECT_EQ(device.IsTrainingStateComplete((_TrainingState)4, 2), a);
    // Not visited yet: the forward arrow does nothing.
    state.HandleTrainingInput(&device, kForward, true, false);
    EXPECT_EQ(device.GetTrainingState(), 4);
    state.m_bTrainingVisited[4] = 1;  // the panel text marks a pending state visited
    state.HandleTrainingInput(&device, kForward, false, false);  // held, not released
    EXPECT_EQ(device.GetTrainingState(), 4);
    state.HandleTrainingInput(&device, kForward, true, false);
    EXPECT_EQ(device.GetTrainingState(), 5);
    // Turning the page must leave the pending flag clear. If it carried over, lesson 5 would
    // already count as done and the skip item could pass it.
    EXPECT_EQ(device.m_bTrainingPending, 0);
}

TEST_F(MatchTraining, PagingSkipsTheTrapPageBothWays)
{
    device.SetTrainingState((_TrainingState)12);
    // The forward arrow needs the current lesson visited, so the flag is set before paging.
    state.m_bTrainingVisited[12] = 1;
    state.HandleTrainingInput(&device, kForward, true, false);
    EXPECT_EQ(device.GetTrainingState(), 14);
    // The page that was jumped over is marked visited although it was never the current one.
    EXPECT_EQ(state.m_bTrainingVisited[13], 1);
    // State 14 has no visited flag here, so paging back does not depend on finishing the lesson,
    // unlike paging forward.
    state.HandleTrainingInput(&device, kBack, true, false);
    EXPECT_EQ(device.GetTrainingState(), 12);
    // No page back from the first lesson of a kind.
    state.HandleTrainingInput(&device, kBack, true, false);
    EXPECT_EQ(device.GetTrainingState(), 12);
    // Away from the first lesson, back moves a single step, here 7 to 6.
    device.SetTrainingState((_TrainingState)7);
    state.HandleTrainingInput(&device, kBack, true, false);
    EXPECT_EQ(device.GetTrainingState(), 6);
}

TEST_F(MatchTraining, SkipOnlyWhileTheLessonIsDone)
{
    device.SetTrainingState((_TrainingState)6);
    // Skip is sent with released false throughout this test. It reacts to the touch itself, while
    // the arrows wait for the release.
    state.HandleTrainingInput(&device, kSkip, false, false);
    EXPECT_EQ(device.GetTrainingState(), 6);
    device.m_bTrainingPending = 1;
    state.HandleTrainingInput(&device, kSkip, false, false);
    EXPECT_EQ(device.GetTrainingState(), 7);
    device.SetTrainingState((_TrainingState)10);
    // Set after the state change, so the flag holds whatever SetTrainingState does to it. Even
    // then a summary cannot be skipped and has to be left by its arrow.
    device.m_bTrainingPending = 1;
    state.HandleTrainingInput(&device, kSkip, false, false);
    EXPECT_EQ(device.GetTrainingState(), 10);
}

TEST_F(MatchTraining, PanelClosesOpensAndPauses)
{
    device.SetTrainingState((_TrainingState)5);
    state.HandleTrainingInput(&device, kClose, true, false);
    EXPECT_EQ(state.m_nTrainingPanel, CGSMatchPlaying::kTrainingPanelClosed);
    EXPECT_NE(state.GetPhase(), CGameState::PHASE_PAUSED);
    // The info button opens it again, without pausing.
    state.HandleTrainingInput(&device, kInfo, true, false);
    EXPECT_EQ(state.m_nTrainingPanel, CGSMatchPlaying::kTrainingPanelOpen);
    EXPECT_NE(state.GetPhase(), CGameState::PHASE_PAUSED);
    // While blocked the panel neither opens nor stays open.
    state.m_nTrainingPanelBlock = 1;
    // Item -1 stands for no touched item: handling any input while blocked is enough to close an
    // open panel.
    state.HandleTrainingInput(&device, -1, false, false);
    EXPECT_EQ(state.m_nTrainingPanel, CGSMatchPlaying::kTrainingPanelClosed);
    state.HandleTrainingInput(&device, kInfo, true, false);
    EXPECT_EQ(state.m_nTrainingPanel, CGSMatchPlaying::kTrainingPanelClosed);
    // The pause key pauses the match state.
    state.HandleTrainingInput(&device, -1, false, true);
    EXPECT_EQ(state.GetPhase(), CGameState::PHASE_PAUSED);
}

TEST_F(MatchTraining, ChoicePanelCannotBeClosedOrPaused)
{
    device.m_NewMatchInfo.m_bFirstMatchTutorial = 1;
    device.SetTrainingState(TRAINING_STATE_CHOICE);
    // Sends a released close and the pause key in one call; both must be refused, because the
    // player has to choose first.
    state.HandleTrainingInput(&device, kClose, true, true);
    EXPECT_EQ(state.m_nTrainingPanel, CGSMatchPlaying::kTrainingPanelOpen);
    EXPECT_NE(state.GetPhase(), CGameState::PHASE_PAUSED);
    // The left choice turns the tutorial into a normal match.
    state.HandleTrainingInput(&device, kBack, true, false);
    EXPECT_EQ(device.GetTrainingState(), TRAINING_STATE_OFF);
    EXPECT_EQ(device.GetAIType(), AI_TYPE_NORMAL);
    EXPECT_EQ(device.m_NewMatchInfo.m_bFirstMatchTutorial, 0);
}

TEST_F(MatchTraining, PanelDrawing)
{
    std::unique_ptr<ASprite> sheet = matchtest::MakeSheet();
    // Centres a 440 wide panel on the 854 wide canvas, giving 207. The 207 passed to Drew and Of
    // below is a sheet frame and only coincides with this number.
    const int x0 = (854 - 440) / 2;
    {
        RecordingCanvas g;  // a lesson page not yet done
        state.DrawTrainingPanel(&g, sheet.get(), 5, 7, 0);
        ASSERT_EQ(g.fills.size(), 1u);
        EXPECT_EQ(g.fills[0].x, x0);
        EXPECT_EQ(g.fills[0].y, 92);
        EXPECT_EQ(g.fills[0].w, 430);
        EXPECT_EQ(g.fills[0].h, 210);
        // Black with alpha 0x80, about half transparent, so the match stays visible behind the
        // text.
        EXPECT_EQ(g.fills[0].colour, 0x80000000u);
        // Must be a fatal check: Of(207)[0] would index an empty list if the frame had not been
        // drawn.
        ASSERT_TRUE(g.Drew(207));
        EXPECT_EQ(g.Of(207)[0].x, x0);
        EXPECT_EQ(g.Of(207)[0].y, 60);
        EXPECT_TRUE(g.Drew(208));
        ASSERT_TRUE(g.Drew(209));
        // Frame 209 is the back arrow, 55 in from the panel's left edge.
        EXPECT_EQ(g.Of(209)[0].x, x0 + 55);
        EXPECT_FALSE(g.Drew(matchtest::kAnimFrameBase + 0));  // no forward arrow
    }
    {
        RecordingCanvas g;  // the first page of a kind has no back arrow; done: forward arrow
        // The flag turns page 4 into a finished one, which is what brings the forward arrow into
        // the drawing.
        state.m_bTrainingVisited[4] = 1;
        state.DrawTrainingPanel(&g, sheet.get(), 4, 7, 0);
        EXPECT_FALSE(g.Drew(209));
        EXPECT_TRUE(g.Drew(213));
        ASSERT_TRUE(g.Drew(matchtest::kAnimFrameBase + 0));
        EXPECT_EQ(g.Of(matchtest::kAnimFrameBase + 0)[0].x, x0 + 360);
    }
    {
        RecordingCanvas g;  // the choice panel
        state.DrawTrainingPanel(&g, sheet.get(), 2, 7, 0);
        EXPECT_TRUE(g.Drew(217));
        EXPECT_FALSE(g.Drew(209));
        EXPECT_FALSE(g.Drew(208));
    }
    {
        RecordingCanvas g;  // closed: the info button only
        state.m_nTrainingPanel = CGSMatchPlaying::kTrainingPanelClosed;
        state.DrawTrainingPanel(&g, sheet.get(), 5, 7, 0);
        // Exactly one draw and no fill proves that nothing of the panel itself is left when it is
        // closed.
        ASSERT_EQ(g.draws.size(), 1u);
        EXPECT_EQ(g.draws[0].frame, matchtest::kAnimFrameBase + 1);
        EXPECT_EQ(g.draws[0].x, 54);
        EXPECT_EQ(g.draws[0].y, 9);
        EXPECT_TRUE(g.fills.empty());
    }
    // Without match objects the frame steps do nothing.
    state.UpdateTraining();
    // These steps give no result to compare; the check is that they return on a game without a
    // match.
    state.UpdateTrainingText();
    state.RenderTrainingInterface();
    EXPECT_EQ(state.UpdateTrainingTouch(), 0);
}

// The end of a training on a booted game: trophies, screens and settings.
class TrainingEnd : public StateOnData<CGSMatchPlaying> {
protected:
    TrainingEnd() : StateOnData<CGSMatchPlaying>("training_end") {}
    // The device belongs to the booted game, so input sent with it acts on the same training the
    // game sees.
    CDevice* Device() { return game->GetAIManager()->GetDevice(); }
    // Brings the first course to its summary with every lesson visited and presses forward, which
    // ends the course. Without the loop the summary would not count as visited and the arrow would
    // do nothing.
    void LastPage()
    {
        CDevice* d = Device();
        d->m_NewMatchInfo.m_bFirstMatchTutorial = 0;
        d->SetTrainingState((_TrainingState)10);
        for (int t = 4; t <= 10; ++t)
            state->m_bTrainingVisited[t] = 1;
        state->HandleTrainingInput(d, kForward, true, false);
    }
};

TEST_F(TrainingEnd, LastPageOfACourseShowsTheTrophyItWins)
{
    // Leaves before game is used when the fixture has marked the test as skipped.
    if (IsSkipped())
        return;
    CMyAchievement* trophies = game->GetMyAchievement();
    ASSERT_NE(trophies, nullptr);
    // The second course is done already: finishing the first wins the trophy.
    trophies->SetTrainingFinished(1, true);
    LastPage();
    EXPECT_EQ(trophies->GetRecord().training[0], 1);
    EXPECT_TRUE(trophies->m_bNewAchievement);
    EXPECT_EQ(game->GetPendingGameState(), CGameState::GS_TROPHY);
    EXPECT_EQ(trophies->m_nReturnScreen, 22);
}

TEST_F(TrainingEnd, LastPageWithoutATrophyGoesToTheTrainingScreen)
{
    if (IsSkipped())
        return;
    LastPage();
    // The finished course is recorded even though no trophy follows; only the next screen differs
    // from the test above.
    EXPECT_EQ(game->GetMyAchievement()->GetRecord().training[0], 1);
    EXPECT_EQ(game->GetPendingGameState(), CGameState::GS_MENU);
}

TEST_F(TrainingEnd, TutorialTurnedIntoAMatchRestoresThePadAndClearsTheSetting)
{
    if (IsSkipped())
        return;
    CDevice* d = Device();
    CTournament* store = game->GetTournament();
    CTouchScreen* ts = game->GetTouchScreen();
    ASSERT_NE(store, nullptr);
    ASSERT_NE(ts, nullptr);
    store->GetMainSetting().touchTutorial = 1;
    // The saved stick setting is on while the live one is switched off below, so the final check
    // can pass only if the live value is changed.
    store->GetMainSetting().floatingStick = 1;
    ts->SetAccelerometerOption(true);
    ts->SetFloatingStick(false);
    CTeamManager* tm = game->GetAIManager()->GetTeamManager();
    // Any value other than -1 works here, as the end of the tutorial has to reset it.
    tm->GetTeam(0)->m_iCardPlayer = 5;
    d->m_NewMatchInfo.m_bFirstMatchTutorial = 1;
    d->SetTrainingState((_TrainingState)2);
    state->HandleTrainingInput(d, kBack, true, false);
    EXPECT_EQ(d->m_NewMatchInfo.m_bFirstMatchTutorial, 0);
    EXPECT_EQ(store->GetMainSetting().touchTutorial, 0);
    EXPECT_FALSE(ts->m_bAccelOption);
    EXPECT_TRUE(ts->m_bFloatingStick);
    EXPECT_EQ(tm->GetTeam(0)->m_iCardPlayer, -1);
}

}  // namespace
