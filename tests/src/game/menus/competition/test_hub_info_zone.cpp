// The competition hub's info zone (screen 19) in a world cup: what it shows
// as the hub opens, and how long it stays empty while its content scrolls
// through, frame by frame, on a canvas that records the texts' boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/game/menus/competition/CupLeagueMainMenu.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "tests/engine/render/NullCanvas.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

// The info zone's rectangle on the screen.
const int kZoneX = 350, kZoneY = 230, kZoneW = 455, kZoneH = 175;

class TextBoxCanvas : public NullCanvas {
public:
    struct Text {
        std::string s;
        int x, y, w, h;
    };
    std::vector<Text> texts;
    bool WantsTextBoxes() const override { return true; }
    void NoteText(const void* text, bool wide, int x, int y, int w, int h, int) override
    {
        if (!wide && w > 0)
            texts.push_back({(const char*)text, x, y, w, h});
    }
    // The texts lying wholly inside the zone.
    int Inside() const
    {
        int n = 0;
        for (const Text& t : texts)
            n += t.y >= kZoneY && t.y + t.h <= kZoneY + kZoneH && t.x >= kZoneX && t.x + t.w <= kZoneX + kZoneW;
        return n;
    }
    // The texts of which some part shows in the zone.
    int Showing() const
    {
        int n = 0;
        for (const Text& t : texts)
            n += t.y + t.h > kZoneY && t.y < kZoneY + kZoneH;
        return n;
    }
};

class HubInfoZone : public editortest::EditorFixture {
protected:
    void TearDown() override
    {
        if (CTournament* t = CTournament::GetTournament())
            t->ExitTournament();
        EditorFixture::TearDown();
    }
    CCupLeagueMainMenu* HubOfANewCup()
    {
        CTournament* t = CTournament::GetTournament();
        t->EnterTournament(CL_WORLD_CUP);
        EXPECT_TRUE(t->NewTournament());
        IMatchRuler* r = CTournament::GetCurTournament();
        if (!r)
            return nullptr;
        r->InitTeams(5, CL_WORLD_CUP);
        Show(19);
        return Current<CCupLeagueMainMenu>();
    }
    // One frame of the zone as the hub draws it: the panel, then the offset
    // moves up a pixel.
    struct Seen {
        int inside, showing, texts;
    };
    static Seen Step(CCupLeagueMainMenu* hub)
    {
        TextBoxCanvas c;
        hub->DrawInfoZone(&c);
        --hub->m_nScroll;
        return {c.Inside(), c.Showing(), (int)c.texts.size()};
    }
};

TEST_F(HubInfoZone, ThePanelShowsItsTitleAndRowsAsTheHubOpens)
{
    CCupLeagueMainMenu* hub = HubOfANewCup();
    ASSERT_NE(hub, nullptr);
    // The table and the fixtures of the first round, each opened afresh.
    for (int panel : {0, 1}) {
        ASSERT_TRUE(hub->PanelHasContent(panel)) << "panel " << panel;
        hub->m_nPanel = panel;
        hub->OnEnter();
        ASSERT_EQ(hub->m_nPanel, panel);
        const Seen c = Step(hub);
        EXPECT_GE(c.inside, 3) << "panel " << panel << " shows " << c.inside << " of its " << c.texts
                                 << " texts in the zone at the first frame (offset " << hub->m_nScroll + 1 << ")";
    }
}

TEST_F(HubInfoZone, TheScrollingZoneIsNeverEmptyForLong)
{
    CCupLeagueMainMenu* hub = HubOfANewCup();
    ASSERT_NE(hub, nullptr);
    for (int panel : {0, 1}) {
        hub->m_nPanel = panel;
        hub->OnEnter();
        // Several times through the content: the longest run of frames
        // with nothing in the zone.
        int run = 0, longest = 0, wraps = 0, last = hub->m_nScroll;
        for (int frame = 0; frame < 20000 && wraps < 3; ++frame) {
            const Seen c = Step(hub);
            run = c.showing ? 0 : run + 1;
            longest = std::max(longest, run);
            if (hub->m_nScroll > last)
                ++wraps;
            last = hub->m_nScroll;
        }
        EXPECT_GE(wraps, 3) << "panel " << panel << " never scrolled through";
        EXPECT_LE(longest, 30) << "panel " << panel << " stayed empty for " << longest << " frames";
    }
}

}  // namespace
