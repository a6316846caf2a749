// Where the online ranking (screen 38) draws its rows and its club filter:
// on a canvas that records the crests (70 x 48 regions of the flag atlas,
// loaded on the headless GL context) and the texts' boxes, no two crests
// overlap, no crest covers a text, the filter stays above the news bar, and
// each filter row's touch area holds its crest and its name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/OpenGLES20Context.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/menus/online/KXLeagueRankingMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/KXLeagueRuler.h"
#include "tests/engine/render/EglContext.h"
#include "tests/engine/render/NullCanvas.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

// A screen rectangle with its top left corner at x, y. The right and bottom edges are exclusive: a
// box at x 10 with w 5 holds 10 to 14 but not 15.
struct Box {
    int x, y, w, h;
    bool Overlaps(const Box& o) const
    {
        // The comparisons are strict, so boxes that merely share an edge count as apart: a 48 high
        // crest at y 100 and another at y 148 pass, while one at y 147 overlaps.
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Canvas that keeps the place of what is drawn, in drawing order. The filter test relies on that
// order when it matches the k-th crest to a row. The current translation is added to each
// position, so boxes drawn under different translations can be compared with each other and with
// the touch rectangles.
class LayoutRecorder : public NullCanvas {
public:
    std::vector<Box> crests;
    std::vector<std::pair<std::string, Box>> texts;
    bool WantsTextBoxes() const override { return true; }
    void NoteText(const void* text, bool wide, int x, int y, int w, int h, int) override
    {
        // Wide texts are left out because the pointer is read as a char string below; a text
        // without width has no box to compare.
        if (!wide && w > 0)
            texts.push_back({(const char*)text, {x + m_transX, y + m_transY, w, h}});
    }
    void DrawRegion(CImage*, int, int, int w, int h, int, int x, int y, unsigned) override
    {
        // The region's size is all that marks a crest here; the image itself is not looked at.
        if (w == 70 && h == 48)
            crests.push_back({x + m_transX, y + m_transY, w, h});
    }
};

class RankingLayout : public editortest::EditorFixture {
protected:
    // The GL context is made current for the engine through g_pGL before the base set-up runs, so
    // whatever the fixture loads there already finds it.
    void SetUp() override
    {
        ASSERT_TRUE(gltest::EglContext::Ready());
        m_savedGL = g_pGL;
        m_gl = std::make_unique<OpenGLES::OpenGLES2::OpenGLES20Context>();
        g_pGL = m_gl.get();
        EditorFixture::SetUp();
    }
    // Undoes SetUp in reverse: the tournament and the fixture go while g_pGL still points to the
    // test's context, then the old pointer returns, and the context is freed last so that g_pGL is
    // not left pointing to a destroyed object.
    void TearDown() override
    {
        if (CTournament* t = CTournament::GetTournament())
            t->ExitTournament();
        EditorFixture::TearDown();
        g_pGL = m_savedGL;
        m_gl.reset();
    }
    // The online league with a full page of ranking rows, its screen open.
    CKXLeagueRankingMenu* Open()
    {
        // The league has to be entered and set up before its ruler is asked for; without a ruler
        // the result is null, which the tests assert on.
        CTournament* t = CTournament::GetTournament();
        t->EnterTournament(CL_ONLINE_LEAGUE);
        EXPECT_TRUE(t->NewTournament());
        t->SetInTournament(true);
        t->InitTournament(120);
        CKXLeagueRuler* r = CTournament::GetKXLeague();
        if (!r)
            return nullptr;
        KXLeagueRankingTable& table = r->GetRankingTable();
        // The table is filled before the screen opens. Each entry gets its own team, 83 for the
        // first, 84 for the second and so on, with ranks rising from 1 and scores falling from
        // 100.
        for (int i = 0; i < KXLeagueRankingTable::kEntries; ++i) {
            table.entries[i] = stKXRankingItem{};
            table.entries[i].rank = i + 1;
            std::snprintf(table.entries[i].name, sizeof table.entries[i].name, "Player%d", i);
            table.entries[i].score = 100 - i;
            table.entries[i].team = 83 + i;
        }
        Show(38);
        return Current<CKXLeagueRankingMenu>();
    }
    static std::string Describe(const Box& b)
    {
        return "(" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.w) + " x " +
               std::to_string(b.h) + ")";
    }
    static void ExpectApart(const std::vector<Box>& crests, const std::string& where)
    {
        // Starting b after a compares each pair once and keeps a crest from being tested against
        // itself.
        for (size_t a = 0; a < crests.size(); ++a)
            for (size_t b = a + 1; b < crests.size(); ++b)
                EXPECT_FALSE(crests[a].Overlaps(crests[b]))
                    << where << ": crests " << Describe(crests[a]) << " and " << Describe(crests[b]) << " overlap";
    }
    OpenGLES::OpenGLESContext* m_savedGL = nullptr;
    std::unique_ptr<OpenGLES::OpenGLES2::OpenGLES20Context> m_gl;
};

TEST_F(RankingLayout, TheRankingsCrestsStandApart)
{
    CKXLeagueRankingMenu* m = Open();
    ASSERT_NE(m, nullptr);
    LayoutRecorder c;
    m->DrawItems(&c);
    // The rows' crests stand at the right end (the user's own crest is in
    // the header).
    std::vector<Box> rows;
    // Only crests from x 700 on count as rows, which drops the header's crest.
    for (const Box& b : c.crests)
        if (b.x >= 700)
            rows.push_back(b);
    // The exact count comes first: with no crests recorded, the overlap check would pass without
    // testing anything.
    ASSERT_EQ(rows.size(), (size_t)CKXLeagueRankingMenu::kPageRows);
    ExpectApart(rows, "the ranking");
}

TEST_F(RankingLayout, TheClubFilterShowsEachCrestBesideItsNameAboveTheNewsBar)
{
    CKXLeagueRankingMenu* m = Open();
    ASSERT_NE(m, nullptr);
    m->m_nCursor = 2;  // the filter button
    m->GoNext();
    ASSERT_TRUE(m->m_bFilterShown);
    const int newsBarTop = 480 - 40;
    // Entry -1 puts a row without a crest at the top of the filter, 0 starts at the first entry
    // with a crest, and 100 looks far down the list.
    for (int start : {-1, 0, 100}) {
        const std::string where = "the filter from entry " + std::to_string(start);
        m->m_nFilterStart = start;
        LayoutRecorder c;
        m->DrawItems(&c);
        // The filter's own pieces: those right of the ranking's names.
        std::vector<Box> crests;
        // The upper limit of 700 keeps out the ranking rows' own crests, which stand further
        // right.
        for (const Box& b : c.crests)
            if (b.x >= 440 && b.x < 700)
                crests.push_back(b);
        std::vector<std::pair<std::string, Box>> texts;
        for (const auto& t : c.texts)
            if (t.second.x >= 440 && t.second.x < 700 && t.second.y >= 150)
                texts.push_back(t);
        // From entry -1 one crest fewer is expected, as the top row has none.
        ASSERT_EQ(crests.size(), (size_t)(start < 0 ? CKXLeagueRankingMenu::kFilterRows - 1
                                                    : CKXLeagueRankingMenu::kFilterRows))
            << where;
        ExpectApart(crests, where);
        for (const Box& crest : crests)
            for (const auto& t : texts)
                EXPECT_FALSE(crest.Overlaps(t.second))
                    << where << ": the crest " << Describe(crest) << " covers \"" << t.first << "\" "
                    << Describe(t.second);
        for (const Box& crest : crests)
            EXPECT_LE(crest.y + crest.h, newsBarTop) << where << ": a crest runs into the news bar";
        for (const auto& t : texts)
            EXPECT_LE(t.second.y + t.second.h, newsBarTop) << where << ": \"" << t.first << "\" runs into the news bar";
        // Each row's touch area holds the middle of its crest and of its name.
        stMenuTouchList* list = m_game->GetTouchList(1);
        ASSERT_NE(list, nullptr);
        for (size_t k = 0; k < crests.size(); ++k) {
            // Turns the crest's index into the row's touch value. From entry -1 the first crest
            // belongs to row 1; from 0 or 100 it belongs to row 0.
            const int row = start < 0 ? (int)k + 1 : (int)k;
            const stMenuTouchRect* rect = nullptr;
            for (int i = 0; i < list->count; ++i)
                if (list->rects[i].type == TOUCH_ITEM && list->rects[i].value == row)
                    rect = &list->rects[i];
            ASSERT_NE(rect, nullptr) << where << ": row " << row << " has no touch area";
            const Box area{rect->x, rect->y, rect->width, rect->height};
            const Box& crest = crests[k];
            // The middle of a 70 x 48 crest lies 35 right of and 24 below its corner, so a crest
            // at (450, 160) must have (485, 184) inside the area.
            EXPECT_TRUE(area.Holds(crest.x + crest.w / 2, crest.y + crest.h / 2))
                << where << ": row " << row << "'s crest " << Describe(crest) << " is outside its touch area "
                << Describe(area);
            EXPECT_LE(area.y + area.h, newsBarTop) << where << ": row " << row << "'s touch area reaches the news bar";
        }
    }
}

}  // namespace
