// The round's fixtures before the user's match, driven through the menu
// factory: the bounded copy of the ruler's round, the plain list and the
// grouped list with their ticker, wrap and drag rules, and where next and
// back lead.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/NextMatchMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/MatchRulerBase.h"
#include "src/system/Paths.h"
#include "src/system/Touchpad.h"
#include "tests/TestSupport.h"

namespace {

// The tests run a real CGame and CMenuFactory, put a fake ruler into the tournament store and read
// back what the opened screen draws. Enter must come before Open, because screen 18 takes its
// matches from the ruler in place when it opens. After that, Touch sets the finger, UpdateTouchpad
// turns it into movement of the list, and Draw both records the line positions and lets the screen
// apply its limits to the offset. Offsets are therefore checked before or after Draw on purpose.
class FakeRuler : public CMatchRuler {
public:
    bool grouped = false;
    std::vector<MatchResult> round;
    explicit FakeRuler(int clType, int total = 10)
    {
        m_nCLType = clType;
        // Only the number of rounds matters here, as the matches come from the round member. A
        // total of 0 gives a ruler without rounds even when round is filled.
        m_rounds.resize((size_t)total);
    }
    std::vector<MatchResult>& GetCurRoundMatchResults() override { return round; }
    bool IsGrouped() override { return grouped; }
    bool IsElimination() const override { return false; }
    void CalcMatchScore(unsigned) override {}
    void SetNextMatchList() override {}
    void InitMatchRecords(std::vector<uint16_t>&) override {}
    void SetRedYellowCards() override {}
};

struct RulerAccess : CTournament {
    static void Install(CTournament* store, std::unique_ptr<IMatchRuler> ruler)
    {
        (store->*&RulerAccess::SetCurRuler)(std::move(ruler));
    }
};

// Records where the lines are drawn: the separator above each line.
class RecordingCanvas : public CGraphics {
public:
    std::vector<std::vector<int>> clips;
    std::vector<int> separators;
    void SetClip(int x, int y, int w, int h) override
    {
        clips.push_back({x, y, w, h});
        CGraphics::SetClip(x, y, w, h);
    }
    void DrawLine(int x0, int y0, int, int) override
    {
        // Only lines starting 20 pixels inside the clip's left edge count as separators. Half a
        // line step is added back, so the recorded value is the y of the match or heading itself
        // and tests can compare it with the list's layout.
        if (x0 == CNextMatchMenu::kClip[0] + 20)
            separators.push_back(y0 + CNextMatchMenu::kLineStep / 2);
    }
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

// Builds a match from two team ids. Callers pass i and i + 100, so a swapped or shifted pair shows
// up in the copied ids.
MatchResult Fixture(int home, int away)
{
    MatchResult m;
    m.m_nTeamID[0] = (uint16_t)home;
    m.m_nTeamID[1] = (uint16_t)away;
    return m;
}

class NextMatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        const std::string save = testsupport::MakeTempDir("nextmatch");
        ASSERT_FALSE(save.empty());
        // The save prefix is overwritten after InitPathRoots and before the game is created, so
        // the temporary folder is in place during Initialize. TearDown calls InitPathRoots again
        // for the next test.
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", save.c_str());
        game = std::make_unique<CGame>();
        game->Initialize();
        factory = std::make_unique<CMenuFactory>(game.get(), game->GetM3DDevice2());
        // The screen looks its touch rectangles up through the game.
        game->SetMenuFactory(factory.get());
        factory->InitTouch();
        store = CTournament::GetTournament();
        ASSERT_NE(nullptr, store);
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp has failed, so store and game may still be
        // null. The ruler is removed first, then the game's pointer to the factory is cleared
        // before the factory dies, and the factory goes before the game it was built on.
        if (store) {
            RulerAccess::Install(store, nullptr);
            store->ExitTournament();
        }
        if (game)
            game->SetMenuFactory(nullptr);
        factory.reset();
        game.reset();
        CDataBase::ResetTeamInfo();
        InitPathRoots();
    }
    FakeRuler* Enter(int type, int matches, bool grouped, int total = 10)
    {
        auto ruler = std::make_unique<FakeRuler>(type, total);
        ruler->grouped = grouped;
        for (int i = 0; i < matches; ++i)
            ruler->round.push_back(Fixture(i, i + 100));
        // The store takes ownership, so the returned pointer is valid only until another ruler is
        // installed or TearDown runs.
        FakeRuler* r = ruler.get();
        store->EnterTournament(type);
        RulerAccess::Install(store, std::move(ruler));
        return r;
    }
    CNextMatchMenu* Open()
    {
        factory->ChangeMenu(18, 0);
        auto* m = dynamic_cast<CNextMatchMenu*>(factory->GetCurrentMenu());
        // This check does not stop the test, so each caller asserts on the result before using it.
        EXPECT_NE(nullptr, m);
        return m;
    }
    // One idle frame: the ticker moves, then the list is drawn.
    std::vector<int> Frame(CNextMatchMenu* m)
    {
        m->UpdateTouchpad();
        return Draw(m);
    }
    std::vector<int> Draw(CNextMatchMenu* m)
    {
        // A fresh canvas for each call keeps the separators of one draw apart from those of
        // earlier frames.
        RecordingCanvas canvas;
        m->DrawItems(&canvas);
        EXPECT_EQ((std::vector<int>{135, 105, 766, 380}), canvas.clips.at(0));
        return canvas.separators;
    }
    void Touch(int x, int y, bool down) { game->GetTouchpad()->Update((float)x, (float)y, down); }

    std::unique_ptr<CGame> game;
    std::unique_ptr<CMenuFactory> factory;
    CTournament* store = nullptr;
};

TEST_F(NextMatch, FixturesAreCopiedWithABound)
{
    struct Case {
        int matches, total, copied;
    };
    // A ruler without rounds shows nothing; a round longer than the list
    // (a damaged save) shows its first 32 matches.
    const Case cases[] = {{0, 10, 0}, {1, 10, 1}, {10, 10, 10}, {32, 10, 32}, {50, 10, 32}, {5, 0, 0}};
    for (const Case& c : cases) {
        Enter(6, c.matches, false, c.total);
        CNextMatchMenu* m = Open();
        ASSERT_NE(nullptr, m);
        ASSERT_EQ(c.copied, m->MatchCount()) << c.matches;
        for (int i = 0; i < c.copied; ++i) {
            // Ids are stored in pairs: match 3 has its home team at index 6 and its away team at
            // index 7.
            EXPECT_EQ(i, m->m_aTeams[2 * i]);
            EXPECT_EQ(i + 100, m->m_aTeams[2 * i + 1]);
        }
        // Every copied match is drawn, nothing past the copy.
        EXPECT_EQ((size_t)c.copied, Draw(m).size());
        // Moves to another screen, so that the next case enters screen 18 again and copies its own
        // round.
        factory->ChangeMenu(0, 0);
    }
}

TEST_F(NextMatch, LeagueListRisesWrapsAndJumpsToTheEndWhenDragged)
{
    Enter(6, 10, false);
    CNextMatchMenu* m = Open();
    ASSERT_NE(nullptr, m);
    EXPECT_FALSE(m->Grouped());
    // A match's y is 230 + 55 x index - offset, so the opening offset of -140 puts match 0 at 370.
    EXPECT_EQ(-140, m->m_nOffset);
    EXPECT_EQ(370, Draw(m).at(0)) << "the first match starts at y 370";
    Touch(0, 0, false);
    EXPECT_EQ(369, Frame(m).at(0)) << "one pixel a frame upward";
    // The last match leaves the top when 10 x 55 - offset + 80 reaches -21.
    m->m_nOffset = 650;
    EXPECT_EQ(230 - 650, Draw(m).at(0));
    // At 650 the sum is 550 - 650 + 80 = -20, still short of the limit. The next frame makes the
    // offset 651 and the sum -21, so it restarts at -180, which gives y 230 + 180 = 410.
    EXPECT_EQ(-180, (Frame(m), m->m_nOffset));
    EXPECT_EQ(410, Draw(m).at(0)) << "the list enters again from below";

    // A finger dragging down past the first match carries the list to its end.
    m->m_nOffset = -170;
    Touch(400, 200, true);
    m->UpdateTouchpad();
    EXPECT_EQ(-170, m->m_nOffset) << "a fresh press does not move the list";
    Touch(400, 215, true);
    m->UpdateTouchpad();
    EXPECT_EQ(-185, m->m_nOffset) << "the list follows the finger";
    Touch(400, 215, true);
    m->UpdateTouchpad();
    EXPECT_EQ(-185, m->m_nOffset) << "a resting finger holds the list";
    Draw(m);
    // The jump happens in Draw, not in UpdateTouchpad: -185 lies beyond the restart value of -180,
    // so the offset becomes 10 x 55 = 550.
    EXPECT_EQ(550, m->m_nOffset);
    Touch(400, 215, false);
}

TEST_F(NextMatch, GroupStageTicksThroughItsLinesAndStartsAgain)
{
    // Eight groups of four: 16 matches, 24 lines.
    Enter(0, 16, true);
    CNextMatchMenu* m = Open();
    ASSERT_NE(nullptr, m);
    EXPECT_TRUE(m->Grouped());
    // 16 matches hold 32 ids, which make 8 groups of 4, each with a heading and two match lines: 8
    // x 3 = 24.
    EXPECT_EQ(24, m->LineCount());
    EXPECT_EQ(-130, m->m_nOffset);
    EXPECT_EQ(-4, m->m_nFirstLine);
    Draw(m);
    EXPECT_EQ(-4, m->m_nFirstLine) << "the start offset cannot move the list above line -4";
    EXPECT_EQ(0, m->m_nOffset);

    Touch(0, 0, false);
    // Lines -4..-1 draw nothing; the ticker carries line 0 into view.
    int frames = 0;
    // The limit of 1000 ends the loop if the ticker stalls; the expected count is 4 x 56 = 224.
    while (m->m_nFirstLine != 0 && frames < 1000) {
        Frame(m);
        ++frames;
    }
    EXPECT_EQ(4 * 56, frames) << "a line each 56 frames";
    // Four lines are visible from y 190 at offset 0: 0 to 3.
    EXPECT_EQ((std::vector<int>{190, 245, 300, 355}), Draw(m));

    // The ticker passes line 23 and starts again from line -4.
    std::vector<int> firsts;
    for (int i = 0; i < 60 * 56 && firsts.size() < 40; ++i) {
        const int before = m->m_nFirstLine;
        Frame(m);
        if (m->m_nFirstLine != before)
            firsts.push_back(m->m_nFirstLine);
    }
    ASSERT_GE(firsts.size(), 26u);
    EXPECT_EQ(24, firsts[23]);
    EXPECT_EQ(-4, firsts[24]) << "restarts from the top after the last line";
    EXPECT_EQ(-3, firsts[25]);

    // A drag moves the list by whole lines; above the top it stays at line -4.
    m->m_nFirstLine = 2;
    m->m_nOffset = 0;
    Touch(400, 120, true);
    m->UpdateTouchpad();
    Touch(400, 230, true);
    m->UpdateTouchpad();
    Draw(m);
    EXPECT_EQ(0, m->m_nFirstLine) << "110 pixels down: two lines back";
    Touch(400, 450, true);
    m->UpdateTouchpad();
    Touch(400, 450, false);
    // The move from 230 to 450 has been taken up but not yet drawn. Setting the top line now makes
    // Draw apply that upward move where no line is left above.
    m->m_nFirstLine = -4;
    Draw(m);
    EXPECT_EQ(-4, m->m_nFirstLine) << "above line -4: the first line again";
}

TEST_F(NextMatch, GroupLinesAreHeadingsAndTheGroupsTwoMatches)
{
    // Three groups but only five matches: the third group's second match
    // line has nothing to show.
    Enter(0, 5, true);
    CNextMatchMenu* m = Open();
    ASSERT_NE(nullptr, m);
    ASSERT_EQ(6, m->LineCount()) << "(10 ids / 4) x 3";
    struct Case {
        int line;
        bool drawn;
    };
    // Whole division gives 10 / 4 = 2 groups, so the valid lines are 0 to 5, with headings at 0
    // and 3. Lines -1 and 6 test both sides of that range.
    const Case cases[] = {{-1, false}, {0, true}, {1, true}, {2, true}, {3, true}, {5, true}, {6, false}};
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        m->DrawGroupListLine(&canvas, c.line, 427, 300, 0);
        EXPECT_EQ(c.drawn ? 1u : 0u, canvas.separators.size()) << c.line;
    }
    RecordingCanvas canvas;
    // Match indexes start at 0, so five matches end at index 4 and index 5 must draw nothing.
    m->DrawMatchLine(&canvas, 5, 427, 300);
    EXPECT_TRUE(canvas.separators.empty()) << "no sixth match";
}

TEST_F(NextMatch, NextGoesToTheKitsAndBackToTheHubOnlyInACompetition)
{
    Enter(6, 10, false);
    CNextMatchMenu* m = Open();
    ASSERT_NE(nullptr, m);
    // Any value other than -1 would do, so that the check after GoNext can see the flow being
    // reset.
    factory->m_nFlow = 7;
    m->GoNext();
    EXPECT_EQ(2, factory->GetCurrentMenuId());
    EXPECT_EQ(-1, factory->m_nFlow) << "leaving clears the flow";

    m = Open();
    ASSERT_NE(nullptr, m);
    m->GoBack();
    EXPECT_EQ(19, factory->GetCurrentMenuId());

    m = Open();
    ASSERT_NE(nullptr, m);
    // The competition is ended while the screen is open, so GoBack has to look at the state of the
    // moment, not at the one the screen opened with.
    RulerAccess::Install(store, nullptr);
    store->ExitTournament();
    m->GoBack();
    EXPECT_EQ(18, factory->GetCurrentMenuId()) << "no competition: back stays";
}

TEST_F(NextMatch, APressOnTheNextButtonLeavesAtOnce)
{
    Enter(6, 10, false);
    CNextMatchMenu* m = Open();
    ASSERT_NE(nullptr, m);
    // A frame with the finger up comes first, so the touch that follows counts as a new press.
    Touch(0, 0, false);
    m->UpdateTouchpad();
    ASSERT_EQ(CMenu::kPendingNone, m->m_nPendingAction);
    Touch(854 - 61, 480 - 25, true);
    m->UpdateTouchpad();
    EXPECT_EQ(CMenu::kPendingNext, m->m_nPendingAction) << "on the press, before any release";
    Touch(100, 200, false);
    // The finger is already up elsewhere, so the pending action alone must carry the change
    // through. The menu id is tested before each Update, which stops calls on m once the screen
    // has changed.
    for (int i = 0; i < 20 && factory->GetCurrentMenuId() == 18; ++i)
        m->Update();
    EXPECT_EQ(2, factory->GetCurrentMenuId());

    // A press elsewhere only grabs the list.
    m = Open();
    ASSERT_NE(nullptr, m);
    Touch(400, 200, true);
    m->UpdateTouchpad();
    EXPECT_EQ(CMenu::kPendingNone, m->m_nPendingAction);
    Touch(400, 200, false);
}

}  // namespace
