// The loading screen while a match loads: the control map it shows for the
// user's control scheme (drawn under the title bar, lower than on the tips
// pages), and the progress bar that the match state feeds frame by frame
// until the match starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/ShellGlobals.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/setup/LoadingMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Paths.h"
#include "src/system/TouchScreen.h"
#include "tests/TestSupport.h"

namespace {

// A canvas that keeps its lines and filled rectangles with their colours.
class RecordingCanvas : public CGraphics {
public:
    // For a line the four numbers are its two end points. For a fill, x1 and y1 hold the width and
    // height, so the bar test reads the fill's width from x1.
    struct Shape {
        int x0, y0, x1, y1;
        unsigned colour;
    };
    std::vector<Shape> lines, fills;
    void DrawLine(int x0, int y0, int x1, int y1) override { lines.push_back({x0, y0, x1, y1, m_color}); }
    void FillRect(int x, int y, int w, int h) override { fills.push_back({x, y, w, h, m_color}); }
    // Colours pass through unchanged, so a recorded colour can be compared directly with a 32-bit
    // ARGB value such as 0xFFFFFFFF.
    unsigned ToNativeColor(unsigned argb) override { return argb; }
    unsigned ToRGB24Color(unsigned native) override { return native; }
    void SetPixel(int, int, unsigned) override {}
    void DrawRegion_NoClip_NoTranslat(CImage*, int, int, int, int, int, int, int, unsigned) override {}
    void DrawArc(int, int, int, int) override {}
    void DrawLine_NoClip_NoTranslat(int, int, int, int) override {}
    void DrawCircle(int, int, int) override {}
    void FillCircle(int, int, int) override {}
    void FillHLineT(int, int, int, int, CImage*, void*, int, int, unsigned) override {}

    // The match is exact: the same line drawn from its other end, or in a white that is not fully
    // opaque, does not count.
    bool HasWhiteLine(int x0, int y0, int x1, int y1) const
    {
        for (const Shape& l : lines)
            if (l.x0 == x0 && l.y0 == y0 && l.x1 == x1 && l.y1 == y1 && l.colour == 0xFFFFFFFFu)
                return true;
        return false;
    }
    // The rectangle filled at (x, y), or null.
    const Shape* FillAt(int x, int y) const
    {
        // The search runs to the end, so the last rectangle filled at the spot wins. The pointer
        // goes into fills and holds only until the next FillRect.
        const Shape* found = nullptr;
        for (const Shape& f : fills)
            if (f.x0 == x && f.y0 == y)
                found = &f;
        return found;
    }
};

// Runs a real game and menu factory with teams 5 and 7 chosen. The team table and the controlled
// team outlive the game object, so both are reset before and after a test.
class LoadingScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        const std::string save = testsupport::MakeTempDir("loading_screen");
        ASSERT_FALSE(save.empty());
        // Set after InitPathRoots and before the game is created, so the game starts with the
        // temporary save path in place. The text is a prefix for file names, not just a folder.
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", save.c_str());
        game = std::make_unique<CGame>();
        game->Initialize();
        factory = new CMenuFactory(game.get(), game->GetM3DDevice2());
        game->SetMenuFactory(factory);  // the game deletes it
        ASSERT_NE(nullptr, game->GetTouchScreen());
        CDataBase::ResetTeamInfo();
        SetCtrlTeamGameplay(0);
        factory->ResetMatchSetting();
        factory->SetMatchInfo(5, 7);
    }
    void TearDown() override
    {
        // The factory goes with the game, so the factory pointer dangles from here on.
        game.reset();
        CDataBase::ResetTeamInfo();
        SetCtrlTeamGameplay(0);
        InitPathRoots();
    }
    // The loading screen entered from the pre-match hub (loading mode) or
    // from the title (tips mode).
    CLoadingMenu* Enter(int from)
    {
        // The screen visited just before 128 decides the mode: 5 gives loading mode, 0 gives tips
        // mode. The cast gives null if another screen is current, which callers check before use.
        factory->ChangeMenu(from, 0);
        factory->ChangeMenu(128, 0);
        return dynamic_cast<CLoadingMenu*>(factory->GetCurrentMenu());
    }

    std::unique_ptr<CGame> game;
    // Borrowed from the game, which owns it once SetMenuFactory has run.
    CMenuFactory* factory = nullptr;
};

TEST_F(LoadingScreen, EachLoadShowsAControlMapOfTheUsersScheme)
{
    struct Case {
        int scheme, first;
    };
    // Scheme 1 owns pages 0 to 4 and scheme 0 owns pages 5 to 9, so first + 4 is the last page
    // allowed.
    for (const Case& c : {Case{1, 0}, Case{0, 5}}) {
        game->GetTouchScreen()->m_nControlScheme = c.scheme;
        std::set<int> pages;
        for (unsigned seed = 1; seed <= 25; ++seed) {
            Math::SeedRandom(seed);
            CLoadingMenu* loading = Enter(5);
            ASSERT_NE(nullptr, loading);
            ASSERT_FALSE(loading->IsTipsMode());
            const int page = loading->MapPage();
            ASSERT_GE(page, c.first) << "scheme " << c.scheme;
            ASSERT_LE(page, c.first + 4) << "scheme " << c.scheme;
            pages.insert(page);
            EXPECT_EQ(0, loading->m_nCursor) << "the tips pages do not turn while loading";
        }
        // The range check allows only five pages, so a set of five means that none of the scheme's
        // maps was missed in the 25 entries.
        EXPECT_EQ(5u, pages.size()) << "scheme " << c.scheme << ": every map of the scheme is drawn";
    }
    // The map is the presentation's draw: the rules' numbers see only the
    // tip's one draw, so a match set up from a seed plays as it did.
    Math::SeedRandom(3);
    factory->ChangeMenu(5, 0);
    // The state is taken after the hub is entered, so that only the draws made by entering screen
    // 128 are measured. Rewinding to it and making the tip's draw by hand must end in the same
    // state; one more draw on entry would leave the two apart.
    const uint64_t beforeEntry = Math::GetRandomState();
    factory->ChangeMenu(128, 0);
    const uint64_t afterEntry = Math::GetRandomState();
    Math::SetRandomState(beforeEntry);
    Math::Random(CLoadingMenu::kFirstTip, CLoadingMenu::kLastDraw);
    EXPECT_EQ(Math::GetRandomState(), afterEntry);
    // The tips pages show the page the user turned to, whatever the scheme.
    CLoadingMenu* tips = Enter(0);
    ASSERT_NE(nullptr, tips);
    ASSERT_TRUE(tips->IsTipsMode());
    // The loop above left scheme 0 set, whose loading maps start at page 5, yet the tips must
    // start at page 0 and go up by one with each GoNext.
    for (int page = 0; page < 10; ++page) {
        EXPECT_EQ(page, tips->MapPage());
        tips->GoNext();
    }
}

TEST_F(LoadingScreen, TheLoadingMapIsDrawnUnderTheTitleAndTheTipsMapAtTheTop)
{
    struct Case {
        // Pixels added to the y of the expected lines: with a drop of 65 the line at y 161 is
        // looked for at 226.
        int from, scheme, drop;
    };
    for (const Case& c : {Case{5, 1, 65}, Case{5, 0, 65}, Case{0, 1, 0}}) {
        SCOPED_TRACE("from screen " + std::to_string(c.from) + ", scheme " + std::to_string(c.scheme));
        game->GetTouchScreen()->m_nControlScheme = c.scheme;
        CLoadingMenu* loading = Enter(c.from);
        ASSERT_NE(nullptr, loading);
        const int page = loading->MapPage();
        RecordingCanvas canvas;
        loading->DrawItems(&canvas);
        const int d = c.drop;
        EXPECT_TRUE(canvas.HasWhiteLine(274, 161 + d, 309, 161 + d));
        EXPECT_TRUE(canvas.HasWhiteLine(274, 298 + d, 336, 298 + d));
        EXPECT_TRUE(canvas.HasWhiteLine(565, 278 + d, 604, 278 + d));
        EXPECT_TRUE(canvas.HasWhiteLine(565, 318 + d, 604, 318 + d));
        EXPECT_TRUE(canvas.HasWhiteLine(468, 130 + d, 468, 210 + d));
        // Pages 3 and 8 hold the same place in their schemes (0 + 3 and 5 + 3), and both lack this
        // line. The page is drawn at random in loading mode, so the expectation follows whichever
        // came up.
        EXPECT_EQ(page != 3 && page != 8, canvas.HasWhiteLine(496, 328 + d, 496, 358 + d)) << "page " << page;
    }
}

TEST_F(LoadingScreen, TheProgressBarFillsWithTheReportedValue)
{
    CLoadingMenu* loading = Enter(5);
    ASSERT_NE(nullptr, loading);
    // The fill sits two pixels inside the frame on every side, hence 4 off the width here and off
    // the height below.
    const int inside = CLoadingMenu::kBarWidth - 4;
    struct Case {
        int value, full;
        bool bar;
        int fill;  // 0: no fill drawn
    };
    // A total of 0 means nothing was reported, so there is no bar even for a value of 50. With a
    // total of 213, 1 is still too little for a pixel, 500 is held at the full width and -5 at
    // empty.
    const Case cases[] = {
        {0, 0, false, 0},   {50, 0, false, 0},       {0, 213, true, 0},        {1, 213, true, 0},
        {106, 213, true, 96}, {213, 213, true, inside}, {500, 213, true, inside}, {-5, 213, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.full));
        loading->SetLoadingProgress(c.value, c.full);
        EXPECT_EQ(c.fill, loading->ProgressFillWidth());
        RecordingCanvas canvas;
        loading->DrawItems(&canvas);
        const RecordingCanvas::Shape* frame = canvas.FillAt(CLoadingMenu::kBarX, CLoadingMenu::kBarY);
        EXPECT_EQ(c.bar, frame != nullptr);
        const RecordingCanvas::Shape* fill = canvas.FillAt(CLoadingMenu::kBarX + 2, CLoadingMenu::kBarY + 2);
        // An empty bar must draw no fill at all, not one of zero width. The last branch records a
        // missing fill without reading through null, so the remaining cases still run.
        if (c.fill == 0) {
            EXPECT_EQ(nullptr, fill);
        } else if (fill) {
            EXPECT_EQ(c.fill, fill->x1);
            EXPECT_EQ(CLoadingMenu::kBarHeight - 4, fill->y1);
        } else {
            ADD_FAILURE() << "no fill";
        }
    }
    // A new load starts empty.
    loading = Enter(5);
    EXPECT_EQ(0, loading->ProgressFillWidth());
    RecordingCanvas canvas;
    loading->DrawItems(&canvas);
    // The last case above left a total of 213, which draws a frame even at value 0. No frame here
    // shows that the total was cleared along with the value.
    EXPECT_EQ(nullptr, canvas.FillAt(CLoadingMenu::kBarX, CLoadingMenu::kBarY)) << "no bar before a report";
}

TEST_F(LoadingScreen, TheMatchStateReportsItsLoadUntilTheMatchStarts)
{
    factory->ChangeMenu(5, 0);
    game->SetGameState(CGameState::GS_MATCH);
    game->Update();
    ASSERT_EQ(128, factory->GetCurrentMenuId());
    auto* loading = dynamic_cast<CLoadingMenu*>(factory->GetCurrentMenu());
    ASSERT_NE(nullptr, loading);
    auto* match = dynamic_cast<CGSMatchPlaying*>(game->GetCurrenState());
    ASSERT_NE(nullptr, match);
    // last starts at -1 so that a first report of 0 passes the check that the bar never goes back.
    int frames = 0, last = -1, reports = 0, widest = 0;
    // Loading can end in Paint as well as in Update, so the phase is tested again after painting,
    // before the loading screen is read. The limit of 1000 frames turns a load that never ends
    // into a failure, not a hang.
    for (; frames < 1000 && match->GetPhase() == CGameState::PHASE_LOADING; ++frames) {
        game->Paint();
        if (match->GetPhase() != CGameState::PHASE_LOADING)
            break;
        ASSERT_EQ(match->LoadingProgress(), loading->m_nProgress) << "frame " << frames;
        ASSERT_EQ((int)CGSMatchPlaying::kLoadingProgressFull, loading->m_nProgressFull);
        EXPECT_GE(loading->m_nProgress, last) << "the bar never goes back, frame " << frames;
        last = loading->m_nProgress;
        widest = std::max(widest, loading->ProgressFillWidth());
        ++reports;
        game->Update();
    }
    ASSERT_NE(CGameState::PHASE_LOADING, match->GetPhase()) << "the match was still loading after 1000 frames";
    EXPECT_GT(reports, 200) << "one report a drawn frame";
    EXPECT_EQ(CLoadingMenu::kBarWidth - 4, widest) << "the bar is full as the match starts";
}

}  // namespace
