// Where the editor's screens draw their panels, strips and clips, recorded on
// a canvas that keeps filled rectangles: the line-up editor's two panels, its
// board, the clip of the list's partial twelfth row and its popup box; the
// empty-team screen's panels; the combined list's rows 40 pixels apart.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <algorithm>
#include <vector>

#include "engine/render/Graphics.h"
#include "src/game/menus/editor/TransferEmptyTeamMenu.h"
#include "src/game/menus/editor/TransferLineupMenu.h"
#include "src/game/modes/DataBase.h"

namespace {

using editortest::EditorFixture;

// Stands in for the real canvas so a test can ask what a screen drew. Fills and clips are kept in
// call order, while images, lines, arcs and circles are dropped by empty overrides. Nothing clears
// the lists, so each draw that is checked separately needs its own canvas.
class RecordingCanvas : public CGraphics {
public:
    struct Rect {
        int x, y, w, h;
        unsigned colour;
        bool operator==(const Rect& o) const
        {
            return x == o.x && y == o.y && w == o.w && h == o.h && colour == o.colour;
        }
    };
    std::vector<Rect> fills, clips;

    // Matches position, size and colour exactly; a larger fill covering the same area does not
    // count.
    bool Filled(const Rect& r) const { return std::find(fills.begin(), fills.end(), r) != fills.end(); }
    bool Clipped(int x, int y, int w, int h) const
    {
        return std::find(clips.begin(), clips.end(), Rect{x, y, w, h, 0}) != clips.end();
    }
    void SetClip(int x, int y, int w, int h) override
    {
        // Clips are stored with colour 0, the value Clipped searches for, so one Rect type serves
        // both lists.
        clips.push_back({x, y, w, h, 0});
        // The base class still receives the clip, so its own clip state stays current while the
        // screen draws.
        CGraphics::SetClip(x, y, w, h);
    }
    // The colour is the one set at the moment of the call, and the rectangle is stored as passed,
    // not cut to the clip.
    void FillRect(int x, int y, int w, int h) override { fills.push_back({x, y, w, h, m_color}); }
    // Colours pass through unchanged, which lets the tests compare fills with plain ARGB values.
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

using EditorDrawing = EditorFixture;

TEST_F(EditorDrawing, LineupPanelsBoardListAndPopup)
{
    int team = 74;
    // Finds the longest list from team 74 up; on a tie the lower id stays. A partial twelfth row
    // needs more than 11 players.
    for (int t = 74; t < CMenuFactory::kTeamCount; ++t)
        if (CDataBase::GetTeamPlayerCount(t) > CDataBase::GetTeamPlayerCount(team))
            team = t;
    ASSERT_GT(CDataBase::GetTeamPlayerCount(team), 11);
    // Set before the screen opens, because entry loads the team named here.
    m_f->m_nLineupTeamId = team;
    Show(71);
    CTransferLineupMenu* m = Current<CTransferLineupMenu>();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->IsBoardShown());
    RecordingCanvas c;
    m->DrawItems(&c);
    using R = RecordingCanvas::Rect;
    EXPECT_TRUE(c.Filled(R{40, 55, 426, 2, 0xFF533D85})) << "the list's frame";
    EXPECT_TRUE(c.Filled(R{495, 55, 330, 2, 0xFF533D85})) << "the panel's frame";
    EXPECT_TRUE(c.Filled(R{523, 75, 274, 340, 0xFF2E8B3A})) << "the board";
    // Eleven rows 29 pixels apart from y 100, then a 15-pixel strip of the twelfth.
    EXPECT_TRUE(c.Clipped(CTransferLineupMenu::kListX - 14, 100 + 11 * 29, 412, 15));
    for (int r = 0; r < 11; ++r)
        EXPECT_TRUE(c.Clipped(CTransferLineupMenu::kListX + 123, 100 + 29 * r, 126, 29)) << r;
    // The popup's box.
    m->SetListPosition(0, 0);
    // The first next marks row 0 and moves the cursor to row 1, the second swaps the two, and back
    // then finds a change and asks.
    m->GoNext();
    m->GoNext();
    m->GoBack();
    ASSERT_EQ(m->GetPopup(), (int)CTransferLineupMenu::kPopupOpen);
    // A fresh canvas, since the board's fill from the first draw would break the negative check
    // below.
    RecordingCanvas p;
    m->DrawItems(&p);
    EXPECT_TRUE(p.Filled(R{240, 128, 387, 224, 0x80000000}));
    EXPECT_FALSE(p.Filled(R{523, 75, 274, 340, 0xFF2E8B3A})) << "the popup hides the panels";
}

TEST_F(EditorDrawing, EmptyTeamPanelsAndCombinedListRows)
{
    Show(77);
    CMenu* m = m_f->GetCurrentMenu();
    ASSERT_NE(dynamic_cast<CTransferEmptyTeamMenu*>(m), nullptr);
    RecordingCanvas c;
    m->DrawBG(&c);
    using R = RecordingCanvas::Rect;
    EXPECT_TRUE(c.Filled(R{10, 35, 460, 258, 0x90159C00}));
    EXPECT_EQ(std::count_if(c.fills.begin(), c.fills.end(), [](const R& r) { return r.colour == 0x70FFFFFF; }), 2)
        << "the list's and the card's light panels";
    Show(69);
    RecordingCanvas l;
    m_f->GetCurrentMenu()->DrawItems(&l);
    // Only the top edge is checked, 2 pixels above each row: 33 for the first, 273 for the
    // seventh.
    for (int i = 0; i < 7; ++i) {
        const int y = 35 + 40 * i;
        EXPECT_TRUE(std::any_of(l.fills.begin(), l.fills.end(), [y](const R& r) { return r.y == y - 2; })) << i;
    }
}

}  // namespace
