// The screens of a paused match drawn on the headless GL context through the
// menu factory and kept as pictures (folder TOLVANE_ARTIFACTS, else
// TOLVANE_TEST_TMP/match_pictures): the line-up with a pick open and after an
// exchange, the strategy tab. Each picture must show more than a handful of
// colours.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/OpenGLES20Context.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/match/FormationMenu.h"
#include "src/game/menus/match/PauseMenu.h"
#include "src/game/menus/match/StrategyMenu.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/player/Player.h"
#include "src/system/StringInGame.h"
#include "tests/PngWriter.h"
#include "tests/engine/render/EglContext.h"

namespace {

// Picks the folder for the pictures and creates it on demand. TOLVANE_ARTIFACTS is used as it
// stands when set and not empty, and the temp folder is the fallback.
std::string PicturesDir()
{
    const char* art = std::getenv("TOLVANE_ARTIFACTS");
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    // The + binds tighter than the ?:, so "/match_pictures" is appended only to the temp branch.
    // With both variables unset the result is "/tmp/match_pictures"; with TOLVANE_ARTIFACTS=/a it
    // is "/a".
    const std::string dir =
        art && *art ? std::string(art) : std::string(tmp && *tmp ? tmp : "/tmp") + "/match_pictures";
    // The result is ignored because the folder usually exists from an earlier picture. mkdir makes
    // only the last level, so the parent folder has to be there already.
    mkdir(dir.c_str(), 0755);
    return dir;
}

// Runs the editor fixture on a real GL context, so that a drawn frame can be read back as pixels.
// The global g_pGL is swapped for the fixture's own context during a test and put back afterwards.
class MatchPictures : public editortest::EditorFixture {
protected:
    void SetUp() override
    {
        // Without the game data no screen can be loaded, so the test is skipped before the GL
        // context is replaced or the base fixture is set up.
        const char* data = std::getenv("TOLVANE_DATA_DIR");
        if (!data || !*data)
            GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
        ASSERT_TRUE(gltest::EglContext::Ready());
        m_savedGL = g_pGL;
        m_gl = std::make_unique<OpenGLES::OpenGLES2::OpenGLES20Context>();
        // The new context has to be installed before the base SetUp runs, so that whatever the
        // base creates through g_pGL belongs to this context.
        g_pGL = m_gl.get();
        EditorFixture::SetUp();
    }
    void TearDown() override
    {
        // The order mirrors SetUp: the base goes down while its context still lives, and g_pGL
        // leaves the context before reset() frees it, so the global never points at a freed
        // object.
        EditorFixture::TearDown();
        g_pGL = m_savedGL;
        m_gl.reset();
    }
    // Draws one more frame, reads it back, writes it as a PNG and returns the number of distinct
    // colours found. A failed write is reported but does not stop the count.
    int Shot(const std::string& name)
    {
        Frame();
        const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
        std::vector<unsigned char> rgba((size_t)w * h * 4);
        m_gl->glFinish();
        m_gl->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_TRUE(testpng::WritePng(PicturesDir() + "/" + name + ".png", rgba, w, h, 4, true)) << name;
        std::set<uint32_t> colours;
        // Every fourth pixel in both directions is enough to tell a drawn screen from a blank one,
        // and it looks at a sixteenth of the pixels.
        for (int y = 0; y < h; y += 4)
            for (int x = 0; x < w; x += 4) {
                const unsigned char* p = &rgba[((size_t)y * w + x) * 4];
                // Packs the colour as 0xRRGGBB, so (255, 128, 0) becomes 0xFF8000. Alpha is left
                // out, and pixels that differ in nothing else count as one colour.
                colours.insert((uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]);
            }
        return (int)colours.size();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Loads a friendly and pauses it: the pause screen shows.
    CPauseMenu* PausedMatch()
    {
        m_game->m_nAIType = 0;  // a match, not the title's training
        m_game->SetGameState(CGameState::GS_MATCH);
        m_game->Update();
        auto* match = dynamic_cast<CGSMatchPlaying*>(m_game->GetCurrenState());
        // Loading advances with the frames. The limit of 600 ends the wait when a load never
        // finishes, so the test fails later instead of hanging.
        for (int i = 0; i < 600 && match && match->GetPhase() == CGameState::PHASE_LOADING; ++i)
            Frame();
        // The cast gives null when the game state is no running match; callers have to check the
        // result before they press an item.
        if (!match)
            return nullptr;
        match->DoPause();
        Frames(3);
        // The pause came during the walk-out: the play stands in the first
        // half, and the pause screen offers the match's items.
        if (CTeamManager* tm = m_game->GetAIManager()->GetTeamManager()) {
            tm->GetShareStatus()->m_eMatchState = MATCH_STATE_NORMAL;
            tm->GetShareStatus()->m_ePlacementState = (PLACEMENT_STATE)0;
            tm->GetShareStatus()->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        }
        m_game->m_nAIType = 0;
        auto* pause = dynamic_cast<CPauseMenu*>(m_f->GetCurrentMenu());
        // DoPause opened the screen before the match state above was written, so the screen is
        // entered again to choose its items from the new values.
        if (pause)
            pause->OnEnter();
        return pause;
    }
    // Finds the item by its text id instead of its index, because the index depends on the item
    // set the pause screen chose. A missing item is a non-fatal failure, so callers go on to
    // assert the screen they expected.
    void PressPauseItem(CPauseMenu* pause, int text)
    {
        for (int i = 0; i < pause->m_nItemCount; ++i)
            if (pause->ItemText(i) == text) {
                // OnItemPressed acts on the item under the cursor, so the cursor is moved first.
                pause->m_nCursor = i;
                pause->OnItemPressed();
                Settle();
                return;
            }
        ADD_FAILURE() << "no pause item " << text << " (items " << pause->m_nItemCount << ", first " << pause->ItemText(0) << ", training " << m_game->m_nAIType << ")";
    }

    // Only borrowed, to be put back into g_pGL; the fixture owns m_gl alone.
    OpenGLES::OpenGLESContext* m_savedGL = nullptr;
    std::unique_ptr<OpenGLES::OpenGLES2::OpenGLES20Context> m_gl;
};

// Walks one session through both tabs. Each picture must show at least nine sampled colours, which
// a blank or single-coloured frame cannot reach.
TEST_F(MatchPictures, LineUpAndStrategy)
{
    CPauseMenu* pause = PausedMatch();
    ASSERT_NE(pause, nullptr);
    PressPauseItem(pause, CPauseMenu::kTextFormation);
    CFormationMenu* m = Current<CFormationMenu>();
    ASSERT_NE(m, nullptr);
    Frames(5);
    EXPECT_GT(Shot("match_007_lineup"), 8);
    // The first confirmation opens a pick on position 3. Moving on to 12 without confirming leaves
    // the pick open for the picture, and the next GoNext completes the exchange.
    m->PlaceCursor(3);
    m->GoNext();
    m->PlaceCursor(12);
    Frames(3);
    EXPECT_GT(Shot("match_007_lineup_pick"), 8);
    m->GoNext();
    Frames(3);
    EXPECT_GT(Shot("match_007_lineup_swapped"), 8);
    m->OnItemPageDown();
    Frames(15);
    EXPECT_GT(Shot("match_007_lineup_card"), 8);
    // The line-up has been changed, so going back opens the keep-or-discard dialog on the same
    // screen. Entry 1 discards, and the pause screen returns.
    m->GoBack();
    Frames(2);
    m->m_nCursor = 1;
    m->GoNext();
    Settle();
    pause = Current<CPauseMenu>();
    ASSERT_NE(pause, nullptr);
    PressPauseItem(pause, CPauseMenu::kTextStrategy);
    ASSERT_NE(Current<CStrategyMenu>(), nullptr);
    Frames(5);
    EXPECT_GT(Shot("match_006_strategy"), 8);
}

}  // namespace

namespace {

// A canvas that draws nothing and keeps the texts the screen draws with
// their boxes.
class TextCanvas : public CGraphics {
public:
    struct Text {
        std::string s;
        int x, y, w, h;
    };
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
    // Asks the drawing code to report its text boxes, which arrive in NoteText.
    bool WantsTextBoxes() const override { return true; }
    void NoteText(const void* text, bool wide, int x, int y, int w, int h, int) override
    {
        // The text comes as an untyped pointer. Wide strings are passed over because reading them
        // as char would cut them at the first zero byte.
        if (!wide)
            texts.push_back({static_cast<const char*>(text), x, y, w, h});
    }
    // The stamina figure of list row r (right-aligned at x 423).
    std::string StaminaOfRow(int r) const
    {
        const int b = SquadView::kListY + 7 + SquadView::kRowStep * r;
        // Matches the right edge, not x, since the figure's width varies: a text at x 400 with
        // width 23 ends at 423. The first match in drawing order wins, and a row without a figure
        // gives the empty string.
        for (const Text& t : texts)
            if (std::abs(t.x + t.w - 423) <= 3 && std::abs(t.y - b) <= 8)
                return t.s;
        return "";
    }
    std::vector<Text> texts;
};

// The caption the command bar gives the next button's label kind.
std::string NextCaption(int kind)
{
    static const int kCaptions[8] = {238, 1371, 194, 1504, 206, 1527, 2370, 1592};
    // A kind outside 0 to 7 falls back to text 238, the same one kind 0 has, so the table is never
    // read out of range.
    return StringInGame::GetText(kind >= 0 && kind < 8 ? kCaptions[kind] : 238);
}

// Opens the formation screen on a paused match, so each test starts browsing the line-up with no
// pick open.
class LineUp : public MatchPictures {
protected:
    void SetUp() override
    {
        MatchPictures::SetUp();
        // A skip or a fatal assertion in the base SetUp returns only from that function. Without
        // this check the code below would go on with a half-built fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        CPauseMenu* pause = PausedMatch();
        ASSERT_NE(pause, nullptr);
        PressPauseItem(pause, CPauseMenu::kTextFormation);
        m = Current<CFormationMenu>();
        ASSERT_NE(m, nullptr);
        Frames(5);
    }
    // A press and a release at the same point, with a frame between them so the screen sees both,
    // then 15 frames for the reaction to play out.
    void Tap(int x, int y)
    {
        Touch(EngineObjects::TOUCH_BEGAN, x, y);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, x, y);
        Frames(15);
    }
    // Two confirmations: pick line-up position a, then exchange it with b.
    void Exchange(int a, int b)
    {
        m->PlaceCursor(a);
        m->GoNext();
        m->PlaceCursor(b);
        m->GoNext();
    }
    CFormationMenu* m = nullptr;
};

TEST_F(LineUp, TheNextButtonSaysSelectThenSwap)
{
    EXPECT_EQ("SELECT", NextCaption(m->m_nNextLabel)) << "browsing, the button picks the cursor's player";
    // Positions 20 and 21 both lie on the bench, so this exchange is no substitution and cannot
    // run into the limit.
    m->PlaceCursor(20);
    m->GoNext();
    EXPECT_EQ(20, m->View().firstPick);
    EXPECT_EQ("SWAP", NextCaption(m->m_nNextLabel)) << "with a pick open, the button exchanges two players";
    m->PlaceCursor(21);
    m->GoNext();
    EXPECT_EQ(21, m_f->m_nLineUp[20]);
    EXPECT_EQ(20, m_f->m_nLineUp[21]);
    EXPECT_EQ("SELECT", NextCaption(m->m_nNextLabel));
}

TEST_F(LineUp, TheFitnessFigureFollowsThePlayerThroughAnExchange)
{
    CTeam* team = m->GetControlledTeam();
    ASSERT_NE(team, nullptr);
    CPlayer* tired = team->GetPlayer(3);
    ASSERT_NE(tired, nullptr);
    ASSERT_NE(tired->m_pStatistic, nullptr);
    const int squad = team->m_LineUp[3].squadRecord;
    ASSERT_EQ(squad, m_f->m_nLineUp[3]);
    // Only the run fatigue is left to lower the figure: 100 - 40 = 60. The other two terms are
    // cleared so that they cannot shift it.
    tired->m_pStatistic->m_iRunFatigue = 40;
    tired->m_pStatistic->m_fActionFatigue = 0;
    tired->m_pStatistic->m_iRestRecovery = 0;
    struct Case {
        int pos;
        const char* before;
        const char* after;
    };
    // Positions 3 and 20 trade their figures, while 4 takes no part and must read 100 both times.
    const Case cases[] = {{3, "60", "100"}, {20, "100", "60"}, {4, "100", "100"}};
    // Reads the figure as drawn. The cursor is placed first so the list scrolls the position into
    // view, the row is counted from listTop, and a fresh canvas keeps texts of earlier draws out.
    auto shown = [&](int pos) {
        m->PlaceCursor(pos);
        TextCanvas g;
        m->DrawItems(&g);
        return g.StaminaOfRow(pos - m->View().listTop);
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.before, shown(c.pos)) << "position " << c.pos << " before the exchange";
    Exchange(3, 20);
    ASSERT_EQ(squad, m_f->m_nLineUp[20]);
    for (const Case& c : cases)
        EXPECT_EQ(c.after, shown(c.pos)) << "position " << c.pos << " after the exchange";
}

TEST_F(LineUp, TappingThePanelSwitchOrItsCaptionSwitchesThePanel)
{
    struct Case {
        const char* what;
        int x, y;
    };
    const Case cases[] = {{"the icon", 440, 77}, {"the caption", 360, 73}, {"the caption's start", 300, 73}};
    for (const Case& c : cases) {
        // Each tap starts from the panel the previous one left, so the value is read anew and only
        // a change is asked for.
        const int before = m->View().board;
        Tap(c.x, c.y);
        EXPECT_NE(before, (int)m->View().board) << "a tap on " << c.what;
    }
}

// A canvas that keeps where the sprite regions land on the screen, through
// the scale a screen asks for.
class RegionCanvas : public TextCanvas {
public:
    struct Region {
        float x, y, w, h;
    };
    void BeginScale(float sx, float sy, int cx, int cy) override { m_s = {sx, sy, (float)cx, (float)cy}; }
    // Back to the identity scale. Scales are not stacked, so a nested BeginScale would replace the
    // outer one for good.
    void EndScale() override { m_s = {1, 1, 0, 0}; }
    void DrawRegion(CImage*, int, int, int w, int h, int, int x, int y, unsigned) override
    {
        // Scales about the centre: with sx 0.5 and cx 100, a region at x 120 and 20 wide lands at
        // 110 and is 10 wide.
        regions.push_back({m_s.cx + (x - m_s.cx) * m_s.sx, m_s.cy + (y - m_s.cy) * m_s.sy, w * m_s.sx, h * m_s.sy});
    }
    std::vector<Region> regions;

private:
    struct {
        float sx, sy, cx, cy;
    } m_s{1, 1, 0, 0};
};

TEST_F(MatchPictures, TheStrategyTabsBoardEndsAboveTheCommandBarAndShowsTheKeeper)
{
    CPauseMenu* pause = PausedMatch();
    ASSERT_NE(pause, nullptr);
    PressPauseItem(pause, CPauseMenu::kTextStrategy);
    CStrategyMenu* strategy = Current<CStrategyMenu>();
    ASSERT_NE(strategy, nullptr);
    Frames(3);
    const int barTop = 480 - 47;
    // The same checks run on screen 6 and then on 10, which page up opens from the strategy tab.
    for (const int screen : {6, 10}) {
        if (screen == 10) {
            strategy->OnItemPageUp();
            Settle();
        }
        ASSERT_EQ(screen, m_f->GetCurrentMenuId());
        RegionCanvas g;
        m_f->GetCurrentMenu()->DrawItems(&g);
        int boardRegions = 0;
        float bottom = 0;
        for (const RegionCanvas::Region& r : g.regions)
            if (r.x >= 500) {
                ++boardRegions;
                bottom = std::max(bottom, r.y + r.h);
            }
        // Also guards the next check: with no region recorded, bottom would stay 0 and pass as
        // above the bar.
        EXPECT_GT(boardRegions, 10) << "screen " << screen << ": the board and its markers";
        EXPECT_LE(bottom, barTop) << "screen " << screen << ": the board runs under the command bar";
        // Shirt numbers on the board: the ten outfield players and the keeper.
        int numbers = 0;
        // The test for an empty text is needed because find_first_not_of returns npos for it too,
        // which would count it as a number.
        for (const TextCanvas::Text& t : g.texts)
            numbers += (t.x >= 500 && !t.s.empty() && t.s.find_first_not_of("0123456789") == std::string::npos) ? 1 : 0;
        EXPECT_EQ(11, numbers) << "screen " << screen;
    }
}

}  // namespace
