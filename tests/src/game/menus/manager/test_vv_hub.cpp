// The manager career's screens through the menu factory on a real career:
// the hub's transfer window, the road of its advance button, its sub-lists
// and their flow values, back and the save question; the season verdicts of
// the promotion screen; the season result's win ratio and past seasons; the
// calendar's paging; and, on stand-in competitions, the standings' scroll,
// the bracket's lines, colours and scroll limits and the top ten's list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "src/game/menus/MenuLists.h"
#include "src/game/menus/frontend/MLCheatMenu.h"
#include "src/game/menus/manager/MasterLeagueCalendarMenu.h"
#include "src/game/menus/manager/MasterLeagueMenu.h"
#include "src/game/menus/manager/MasterLeagueMyTeamInfoMenu.h"
#include "src/game/menus/manager/MasterLeagueTeamInfoMenu.h"
#include "src/game/menus/manager/MasterLeagueTeamRankMenu.h"
#include "src/game/menus/manager/SeasonResultMenu.h"
#include "src/game/menus/manager/TeamTreeMenu.h"
#include "src/game/menus/manager/TopTenMenu.h"
#include "src/game/menus/manager/UpDownGradeMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/game/modes/rulers/MatchRulerBase.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

using editortest::EditorFixture;

// The careers are started with this club. It differs from club 84, whose player the hub test bids
// for, and from club 95, which the player career test writes into the hero's record, so a page
// showing the wrong source is noticed.
const uint16_t kUserTeam = 90;

// A competition whose knock-out stage, table and player lists a test sets.
class FakeRuler : public CMatchRuler {
public:
    // Only the type and four default rounds are set. Teams, tree, lists and table start empty, and
    // a test fills the ones its screen reads before it shows that screen.
    explicit FakeRuler(int clType)
    {
        m_nCLType = clType;
        m_rounds.resize(4);
    }
    std::vector<uint16_t> teams;
    // One vector per round, first round at the front. A 1 at a slot marks the club there as winner
    // of its tie, a 0 leaves it undecided.
    std::list<std::vector<uint16_t>> tree;
    std::vector<_OnePlayerScore> lists[3];
    bool grouped = false;
    std::vector<uint16_t> GetEliminationTeams() const override { return teams; }
    std::list<std::vector<uint16_t>> GetEliminationTree() const override { return tree; }
    // Appends to out without clearing or sorting it, so a test must fill the list in the order it
    // wants shown. The type is used directly as an index and must be 0, 1 or 2.
    void GetPlayerSorted(std::vector<_OnePlayerScore>& out, SORT_TYPE type) override
    {
        out.insert(out.end(), lists[type].begin(), lists[type].end());
    }
    bool IsGrouped() override { return grouped; }
    // Follows the table, not the teams member: a bracket test that fills only teams gets a count
    // of 0 here.
    int GetTeamCount() override { return (int)m_table.size(); }
    bool IsElimination() const override { return true; }
    void CalcMatchScore(unsigned) override {}
    void SetNextMatchList() override {}
    void InitMatchRecords(std::vector<uint16_t>&) override {}
    void SetRedYellowCards() override {}
    // Replaces the table with consecutive ids from 83, so 20 clubs get 83 to 102. The other fields
    // of each row keep their defaults, and the rows stay in id order.
    void SetTable(int clubs)
    {
        m_table.clear();
        for (int i = 0; i < clubs; ++i) {
            TeamSortItem t;
            t.teamId = (uint16_t)(83 + i);
            m_table.push_back(t);
        }
    }
};

struct RulerAccess : CTournament {
    // Naming SetCurRuler through the derived struct satisfies the access check for a protected
    // member, while the pointer still belongs to CTournament and so can be called on a store that
    // is no RulerAccess. The ruler's ownership moves into the store; nullptr takes the current one
    // out.
    static void Install(CTournament* store, std::unique_ptr<IMatchRuler> ruler)
    {
        (store->*&RulerAccess::SetCurRuler)(std::move(ruler));
    }
};

// Records the lines and filled boxes a screen draws with their colour, and
// the scales it draws under.
struct Line {
    int x0, y0, x1, y1;
    // Holds m_color at the moment of drawing. The canvas converts colours one to one, so this is
    // still the ARGB value, and comparisons mask off the top byte.
    unsigned colour;
};
struct Scale {
    float sx, sy;
    int cx, cy;
};
class RecordingCanvas : public CGraphics {
public:
    std::vector<Line> lines;
    std::vector<Line> rects;  // x, y, width, height
    std::vector<Scale> scales;
    // Back at 0 after a draw when every BeginScale had its EndScale. It is only a count, so it
    // says nothing about the order of the calls.
    int openScales = 0;
    // Stores the coordinates exactly as the screen passes them, with no clipping or translation,
    // which lets the tests look for literal pixel positions.
    void DrawLine(int x0, int y0, int x1, int y1) override { lines.push_back({x0, y0, x1, y1, m_color}); }
    void FillRect(int x, int y, int w, int h) override { rects.push_back({x, y, w, h, m_color}); }
    void BeginScale(float sx, float sy, int cx, int cy) override
    {
        scales.push_back({sx, sy, cx, cy});
        ++openScales;
    }
    void EndScale() override { --openScales; }
    // Both conversions return their argument, so that a recorded colour can be compared with a
    // plain 0xRRGGBB constant.
    unsigned ToNativeColor(unsigned argb) override { return argb; }
    unsigned ToRGB24Color(unsigned native) override { return native; }
    void SetPixel(int, int, unsigned) override {}
    void DrawRegion_NoClip_NoTranslat(CImage*, int, int, int, int, int, int, int, unsigned) override {}
    void DrawArc(int, int, int, int) override {}
    void DrawLine_NoClip_NoTranslat(int, int, int, int) override {}
    void DrawCircle(int, int, int) override {}
    void FillCircle(int, int, int) override {}
    void FillHLineT(int, int, int, int, CImage*, void*, int, int, unsigned) override {}
    // The colour of the line drawn from (x0, y0) to (x1, y1); 0 when none.
    unsigned ColourOf(int x0, int y0, int x1, int y1) const
    {
        // Both end points must match in the same direction, and the first match wins if a line is
        // drawn twice. A black line also gives 0, so the result cannot tell black from missing.
        for (const Line& l : lines)
            if (l.x0 == x0 && l.y0 == y0 && l.x1 == x1 && l.y1 == y1)
                return l.colour & 0xFFFFFF;
        return 0;
    }
};

class ManagerScreens : public EditorFixture {
protected:
    // A failed ASSERT leaves the test body at once, so the clean-up sits here to run in that case
    // too. The ruler is taken out and the tournament left before the base fixture tears down.
    void TearDown() override
    {
        if (CTournament* t = CTournament::GetTournament()) {
            RulerAccess::Install(t, nullptr);
            t->ExitTournament();
        }
        EditorFixture::TearDown();
    }
    // The order matters: the type tournament has to be created before GetCurTournament can return
    // it, and InitTeams needs that object. Gives null when the current tournament is no
    // CMasterLeague, which callers assert against.
    CMasterLeague* StartCareer()
    {
        CTournament* t = CTournament::GetTournament();
        t->EnterTournament(CL_MASTER_LEAGUE);
        t->CreateTypeTournament(CL_MASTER_LEAGUE);
        CMasterLeague* c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
        if (c)
            c->InitTeams(kUserTeam, CL_MASTER_LEAGUE);
        return c;
    }
    // The raw pointer is taken before the move, since the store owns the ruler afterwards. It
    // stays usable only until the ruler is replaced or the tournament is left.
    FakeRuler* StartFake(int type)
    {
        CTournament* t = CTournament::GetTournament();
        auto ruler = std::make_unique<FakeRuler>(type);
        FakeRuler* r = ruler.get();
        t->EnterTournament(type);
        RulerAccess::Install(t, std::move(ruler));
        return r;
    }
    // On to the next career day and its matches as the developer screen
    // plays them: the user's with a forced result, the others by the ruler.
    // False on the season's last day.
    static bool PlayDay(CMasterLeague* c, bool win)
    {
        // Moves the date first, so the queries below are about the new day. A day without any
        // match counts as played and returns true.
        if (!c->GoToNextMatchDay())
            return false;
        if (c->HasMatch()) {
            IMatchRuler* today = c->GetCurTypeRuler();
            if (!c->HasMyMatch()) {
                // A ruler whose rounds are used up is not advanced again, and there may be no
                // ruler for the day at all.
                if (today && today->GetCurRound() < today->GetTotalRound())
                    c->GotoNextRound();
            } else if (win)
                CMLCheatMenu::MakeMyTeamWin(c);
            else
                CMLCheatMenu::MakeMyTeamLose(c);
        }
        return true;
    }
    // Stops on the first day whose 0-based week is at least the target. A week without a career
    // day would be jumped over, which is why the caller asserts the exact week. The user's club
    // wins all its matches on the way.
    static void PlayToWeek(CMasterLeague* c, int week)
    {
        for (int i = 0; i < 400 && c->GetCurDate().week < week; ++i)
            if (!PlayDay(c, true))
                break;
    }
    // Ends when GoToNextMatchDay refuses on the last day. The 400 passes are only a cap, so a
    // calendar that never ends fails the test instead of hanging it.
    static void PlaySeason(CMasterLeague* c, bool win)
    {
        for (int i = 0; i < 400; ++i)
            if (!PlayDay(c, win))
                break;
    }
    CMasterLeagueMenu* Hub()
    {
        Show(81);
        return Current<CMasterLeagueMenu>();
    }
    // Presses button k of the hub's column as a tap does.
    void Press(CMasterLeagueMenu* hub, int k)
    {
        // While a sub-list is open the same index counts that list's entries, and the index after
        // its last entry is the closing button. Settle lets the change of screen finish before the
        // test looks at the menu id.
        hub->m_nCursor = k;
        hub->GoNext();
        Settle();
    }
    // Only feeds the touchpad. A screen notices the new position when its own UpdateTouchpad runs,
    // so each TouchAt is normally followed by that call.
    void TouchAt(int x, int y, bool down) { m_game->GetTouchpad()->Update((float)x, (float)y, down); }
};

// --- The hub ---------------------------------------------------------------------------

TEST_F(ManagerScreens, TransferItemIsGreyedOutsideTheTransferWindows)
{
    struct Case {
        int week;  // 0-based
        bool open;
    };
    // Both sides of each edge are tried: week 8 is open and 9 closed, 24 closed and 25 open, 29
    // open and 30 closed, 44 closed and 45 open, 47 open and 48 closed.
    const Case cases[] = {{0, true},   {8, true},  {9, false},  {24, false}, {25, true}, {29, true},
                          {30, false}, {44, false}, {45, true}, {47, true},  {48, false}, {51, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CMasterLeagueMenu::IsTransferWeek(c.week), c.open) << "week " << c.week;

    CMasterLeague* career = StartCareer();
    ASSERT_NE(career, nullptr);
    CMasterLeagueMenu* hub = Hub();
    ASSERT_NE(hub, nullptr);
    // -1 means that no text is greyed.
    EXPECT_EQ(hub->m_nHighlightTextId, -1) << "week 1 is in the first window";
    EXPECT_EQ(hub->m_nItemCount, 7);
    Press(hub, CMasterLeagueMenu::kTransferItem);
    ASSERT_NE(hub->m_pSubMenu, nullptr);
    EXPECT_EQ(hub->m_pSubMenu->StrIds(), (std::vector<int>{1632, 1637, 1602}));
    // An open sub-list would make the hub keep its old greying when shown again, as the end of
    // this test shows, so it is removed before the date moves on.
    hub->SetSubMenu(nullptr);

    // Week 9 is the first one after the opening window, so the greying must appear on the very
    // next showing of the hub.
    PlayToWeek(career, 9);
    ASSERT_EQ(career->GetCurDate().week, 9);
    hub = Hub();
    EXPECT_EQ(hub->m_nHighlightTextId, 1632);
    EXPECT_EQ(hub->m_nSilentItem, 4);
    Press(hub, CMasterLeagueMenu::kTransferItem);
    EXPECT_EQ(hub->m_pSubMenu, nullptr) << "the greyed item opens nothing";
    EXPECT_EQ(m_f->GetCurrentMenuId(), 81);
    // A sub-list open when the hub comes back keeps the greying it found.
    Press(hub, 2);
    ASSERT_NE(hub->m_pSubMenu, nullptr);
    // Set by hand to a value that is wrong for a closed week. If the hub worked the greying out
    // again on return it would be 1632, so finding -1 below shows that it did not.
    hub->m_nHighlightTextId = -1;
    Show(25);
    // The hub pointer is used again without being fetched, so this relies on the menu object
    // surviving the visit to another screen.
    Show(81);
    EXPECT_EQ(hub->m_nHighlightTextId, -1);
    ASSERT_NE(hub->m_pSubMenu, nullptr);
}

TEST_F(ManagerScreens, AdvanceGoesToTheDaysMatchTheNoticeTheTransferResultsOrTheSeasonEnd)
{
    CMasterLeague* career = StartCareer();
    ASSERT_NE(career, nullptr);
    // The screens the advance button can end on in this test: the match, the transfer results, the
    // notice and the two at the season's end.
    for (int id : {2, 104, 109, 119, 123})
        RecordAt(id);
    CMasterLeagueMenu* hub = Hub();
    ASSERT_NE(hub, nullptr);

    // A pending bid: its results first, also on a day with a match.
    std::vector<unsigned short> others;
    CDataBase::GetTeamPlayIDs(84, others);
    ASSERT_FALSE(others.empty());
    career->SetBudget(100000);
    ASSERT_TRUE(career->AddTodoTransfer(others[0]));
    Press(hub, 0);
    EXPECT_EQ(m_f->GetCurrentMenuId(), 104);
    // The press has used up the bid. Were it still pending, the loop below would end on the
    // transfer results each time instead of reaching the notice or the match.
    EXPECT_TRUE(career->GetTodoTransfers().empty());

    // Without bids: a notice on days the user does not play (the date
    // moves on), the kits on the day of the user's match.
    bool sawNotice = false, sawMatch = false;
    // The hub is shown again on each pass because every press leaves it. The loop ends at the
    // user's first match.
    for (int i = 0; i < 30 && !sawMatch; ++i) {
        hub = Hub();
        const int before = career->GetCurDate().Index();
        Press(hub, 0);
        const int now = m_f->GetCurrentMenuId();
        if (now == 109) {
            sawNotice = true;
            // Screen 109 serves several questions, and the flow value tells them apart: 56 for
            // this notice, 58 for saving and 13 for leaving the career.
            EXPECT_EQ(m_f->m_nFlow, 56);
            EXPECT_GT(career->GetCurDate().Index(), before);
            // Other clubs may still play on such a day, so HasMatch alone would not be the right
            // test.
            EXPECT_FALSE(career->HasMatch() && career->HasMyMatch());
        } else {
            ASSERT_EQ(now, 2);
            sawMatch = true;
            EXPECT_TRUE(career->HasMyMatch());
        }
    }
    EXPECT_TRUE(sawMatch);
    EXPECT_TRUE(sawNotice);
    // The match not played yet: the same button leads to it again.
    const int day = career->GetCurDate().Index();
    hub = Hub();
    Press(hub, 0);
    EXPECT_EQ(m_f->GetCurrentMenuId(), 2);
    // The date must stand still here, or an unplayed match would be skipped by visiting the hub.
    EXPECT_EQ(career->GetCurDate().Index(), day);

    // The last day played: the season's end screens.
    PlaySeason(career, true);
    hub = Hub();
    Press(hub, 0);
    // Which of the two end screens comes first depends on whether the career holds any result
    // infos, so the expected id is taken from that same list.
    EXPECT_EQ(m_f->GetCurrentMenuId(), career->GetResultInfos().empty() ? 119 : 123);
}

TEST_F(ManagerScreens, SubListsSetTheFlowValueAndOpenTheirScreens)
{
    CMasterLeague* career = StartCareer();
    ASSERT_NE(career, nullptr);
    struct Case {
        const char* name;
        int hubItem;
        std::vector<int> path;  // item presses inside the list
        int flow;               // -1: not checked
        int screen;
    };
    // For the league cup bracket, button 3 opens the competitions, entry 1 opens the league cup's
    // own list, and entry 0 there leads to screen 31 with flow 17. The top ten is screen 30 for
    // both competitions, so only flow 16 or 17 says whose it is.
    const Case cases[] = {
        {"season result", 2, {0}, -1, 115},       {"own club", 2, {1}, -1, 80},
        {"trophies", 2, {2}, -1, 25},             {"league table", 3, {0, 0}, 16, 84},
        {"league top ten", 3, {0, 1}, 16, 30},    {"league clubs", 3, {0, 2}, 16, 116},
        {"league cup bracket", 3, {1, 0}, 17, 31}, {"league cup top ten", 3, {1, 1}, 17, 30},
        {"buy", 4, {0}, 14, 16},                  {"release", 4, {1}, 34, 85},
        {"transfer list", 4, {2}, -1, 103},       {"calendar", 1, {}, -1, 83},
        {"settings", 5, {}, -1, 125},             {"save question", 6, {}, 58, 109},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordAt(c.screen);
        CMasterLeagueMenu* hub = Hub();
        ASSERT_NE(hub, nullptr);
        // A list left open by the case before would take the next press as one of its own entries.
        hub->SetSubMenu(nullptr);
        Press(hub, c.hubItem);
        for (int item : c.path)
            Press(hub, item);
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.screen);
        if (c.flow >= 0) {
            EXPECT_EQ(m_f->m_nFlow, c.flow);
        }
    }
    // The competitions' list: the champions cup is greyed and inert for a
    // club outside it; the nested list's first item follows the competition;
    // the closing button shuts the nested list, then the list, and the
    // greying in force before comes back.
    CMasterLeagueMenu* hub = Hub();
    hub->SetSubMenu(nullptr);
    // The competitions' list puts its own greying in the same two fields, so the hub's values are
    // kept here to compare with after closing.
    const int greyText = hub->m_nHighlightTextId, greyItem = hub->m_nSilentItem;
    Press(hub, 3);
    ASSERT_NE(hub->m_pSubMenu, nullptr);
    EXPECT_EQ(hub->m_pSubMenu->StrIds(), (std::vector<int>{82, 71, 2105}));
    // Whether the club is in the champions cup depends on the career, so the greyed entry is
    // checked only when it is not.
    if (!career->IsInChampionCup()) {
        EXPECT_EQ(hub->m_nHighlightTextId, 2105);
        Press(hub, 2);
        EXPECT_FALSE(hub->m_pSubMenu->InSubMenu());
    }
    Press(hub, 1);
    ASSERT_TRUE(hub->m_pSubMenu->InSubMenu());
    EXPECT_EQ(hub->m_pSubMenu->StrIds(), (std::vector<int>{2114, 1555, 1545}));
    // Three entries and the closing button, which therefore has index 3.
    EXPECT_EQ(hub->m_nItemCount, 4);
    Press(hub, 3);
    EXPECT_FALSE(hub->m_pSubMenu->InSubMenu());
    // The outer list has three entries as well, so the same index closes it after the nested one
    // has gone.
    Press(hub, 3);
    EXPECT_EQ(hub->m_pSubMenu, nullptr);
    EXPECT_EQ(hub->m_nHighlightTextId, greyText);
    EXPECT_EQ(hub->m_nSilentItem, greyItem);
}

TEST_F(ManagerScreens, BackAsksToLeaveAndTheAnswerRestoresTheFlowValue)
{
    ASSERT_NE(StartCareer(), nullptr);
    CMasterLeagueMenu* hub = Hub();
    ASSERT_NE(hub, nullptr);
    RecordAt(109);
    // Any value other than 13 would do: GoBack overwrites the flow for its question, and the hub
    // must put this one back when it is shown again.
    m_f->m_nFlow = 17;
    hub->GoBack();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 109);
    EXPECT_EQ(m_f->m_nFlow, 13);
    Show(81);
    EXPECT_EQ(m_f->m_nFlow, 17);
}

// --- Season end ----------------------------------------------------------------------

TEST_F(ManagerScreens, PromotionScreenStartsTheNextSeasonByTheVerdict)
{
    struct Case {
        const char* name;
        bool win;
        bool gradeB;
        // Never compared with the screen's own state; it only selects the expectations below. 0 is
        // promotion, 1 relegation, 2 staying in division A and 3 losing the job.
        int verdict;
        int screen;
    };
    const Case cases[] = {
        {"top of division B", true, true, 0, 81},
        {"bottom of division A", false, false, 1, 81},
        {"top of division A", true, false, 2, 81},
        {"bottom of division B", false, true, 3, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMasterLeague* career = StartCareer();
        ASSERT_NE(career, nullptr);
        PlaySeason(career, c.win);
        // Winning or losing every match puts the club at the top or the bottom, and the division
        // is set only afterwards. One kind of season thus gives two verdicts: all wins mean
        // promotion in B but staying up in A.
        career->SetGradeB(c.gradeB);
        RecordAt(c.screen);
        Show(121);
        CUpDownGradeMenu* m = Current<CUpDownGradeMenu>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_items.size(), 4u);
        // Read before GoNext, because that call is what starts the next season.
        const int season = career->GetSeasonIndex();
        m->GoNext();
        Settle();
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.screen);
        // A new season only for a manager who keeps his job.
        EXPECT_EQ(career->GetSeasonIndex(), c.verdict == 3 ? season : season + 1);
        if (c.verdict == 0) {
            EXPECT_FALSE(career->IsGradeB());
        }
        if (c.verdict == 1) {
            EXPECT_TRUE(career->IsGradeB());
        }
        // Each case needs a career of its own, as the division and season index were changed in
        // this one.
        CTournament::GetTournament()->ExitTournament();
        RestoreScreens();
    }
}

TEST_F(ManagerScreens, SeasonResultShowsTheWinRatioAndStoredStagesOfPastSeasons)
{
    struct Case {
        int ratio;
        std::string shown;
    };
    // The separator comes from the game's texts, so the expected strings are built with it instead
    // of a fixed point or comma.
    const std::string sep = StringInGame::GetText(1861);
    // The ratio is in hundredths of a percent. 3333 gives 33 and 33, 505 gives 5 and a fraction
    // padded to 05, and a whole value such as 5000 drops the fraction altogether.
    const Case cases[] = {{5000, "50%"}, {3333, "33" + sep + "33%"}, {505, "5" + sep + "05%"}, {0, "0%"}};
    for (const Case& c : cases) {
        char buf[32];
        CSeasonResultMenu::FormatWinRatio(buf, sizeof buf, c.ratio, 0, false);
        EXPECT_EQ(std::string(buf), c.shown);
    }
    // Four bytes hold three characters and the terminator, so the longer text for 3333 must be cut
    // without writing past the end.
    char small[4];
    CSeasonResultMenu::FormatWinRatio(small, sizeof small, 3333, 0, false);
    EXPECT_EQ(std::string(small).size(), 3u);

    CMasterLeague* career = StartCareer();
    ASSERT_NE(career, nullptr);
    Show(115);
    CSeasonResultMenu* m = Current<CSeasonResultMenu>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_nTouchVariant, 0) << "no season arrows in the first season";
    m->OnItemMoveLeft();
    m->OnItemMoveRight();
    EXPECT_EQ(m->m_nSeason, 0);
    // The live group-stage flag belongs to the season being played only.
    m->m_bCupGrouped = 1;
    EXPECT_TRUE(m->ShowsGroupStage());
    // The page still shows season 0 while the career is now in season 1, so the shown season is a
    // past one and the live flag must be ignored.
    m->m_nCurSeason = 1;
    EXPECT_FALSE(m->ShowsGroupStage());

    // The league-cup line: its label names the cup, and a club out in the
    // first round reads the first round, not a qualification.
    EXPECT_EQ("LEAGUE CUP", std::string(StringInGame::GetText(71)));
    EXPECT_EQ("FIRST ROUND", std::string(StringInGame::GetText(CSeasonResultMenu::kLeagueCupStageText[0])));
}

// --- Calendar ------------------------------------------------------------------------

TEST_F(ManagerScreens, CalendarPagesStopAtTheLastPageAndTapsChooseADay)
{
    ASSERT_NE(StartCareer(), nullptr);
    Show(83);
    CMasterLeagueCalendarMenu* m = Current<CMasterLeagueCalendarMenu>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_nFirstWeek, 0);
    EXPECT_EQ(m->m_nSelWeek, 0);
    // A move down before any tap changes nothing.
    m->OnItemMoveDown();
    EXPECT_EQ(m->m_nSelWeek, 0);
    EXPECT_EQ(m->m_nSelDay, 0);
    m->m_nFirstWeek = 45;
    m->OnItemMoveUp();
    // A page holds five weeks of the 52, so the last one starts at week 47 and not at 50, where a
    // full step from 45 would lead.
    EXPECT_EQ(m->m_nFirstWeek, 47);
    m->OnItemMoveUp();
    EXPECT_EQ(m->m_nFirstWeek, 47);
    // A tap on the page's last cell (the touch handler leaves index - 1).
    m->m_nCursor = 8;
    m->OnItemMoveDown();
    EXPECT_EQ(m->m_nSelWeek, 51);
    EXPECT_EQ(m->m_nSelDay, 1);
    EXPECT_EQ(m->m_detail.m_nType, m->m_items[103].m_nType);
    m->OnItemMoveLeft();
    // One page back from 47. Weeks 42 to 46 are now in view, so the chosen week 51 is not.
    EXPECT_EQ(m->m_nFirstWeek, 42);
    EXPECT_FALSE(m->SelectedVisible());
    m->OnItemPressed();
    // This moves the page by a single week, where the left and right moves take five.
    EXPECT_EQ(m->m_nFirstWeek, 41);
    m->m_nFirstWeek = 3;
    m->OnItemMoveLeft();
    // 3 - 5 would be -2, so the first week is held at 0.
    EXPECT_EQ(m->m_nFirstWeek, 0);
    // A day the user's club does not play in its cup names that.
    m->m_detail = CalendarItem();
    m->m_detail.m_nType = CCalendar::MATCH_CHAMPION_CUP;
    EXPECT_EQ(m->DetailText(), 2080);
    m->m_detail.m_bTakePart = 1;
    m->m_detail.m_bOut = 1;
    EXPECT_EQ(m->DetailText(), 2081);
    m->m_detail.m_nType = CCalendar::MATCH_NONE;
    // With no match on the day, the flags still set from above no longer count.
    EXPECT_EQ(m->DetailText(), 1617);
}

// --- Standings, bracket and top ten on stand-in competitions ----------------------------

TEST_F(ManagerScreens, StandingsScrollWithinTheTable)
{
    FakeRuler* r = StartFake(CL_ENGLAND_LEAGUE);
    r->SetTable(20);
    Show(84);
    CMasterLeagueTeamRankMenu* m = Current<CMasterLeagueTeamRankMenu>();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->m_bGrouped);
    EXPECT_EQ(m->m_nTouchVariant, 1);
    // Moving up raises the cursor here. Thirty presses are more than the 16 steps a table of 20
    // allows, so this checks the stop at the end, where the thumb is 125 pixels down.
    for (int i = 0; i < 30; ++i)
        m->OnItemMoveUp();
    EXPECT_EQ(m->m_nCursor, 16);
    EXPECT_EQ(m->ThumbOffset(), 125);
    for (int i = 0; i < 30; ++i)
        m->OnItemMoveDown();
    EXPECT_EQ(m->m_nCursor, 0);
    // A table of three clubs does not scroll and its thumb stays.
    m->m_nClubs = 3;
    m->OnItemMoveUp();
    EXPECT_EQ(m->m_nCursor, 0);
    EXPECT_EQ(m->ThumbOffset(), 0);
    m->GoBack();
    Settle();
    // A competition played on its own goes back to screen 19, not to the career's hub 81.
    EXPECT_EQ(m_f->GetCurrentMenuId(), 19);
}

TEST_F(ManagerScreens, BracketOfEightDrawsItsSlotsInTheColoursOfTheResults)
{
    FakeRuler* r = StartFake(CL_EUROPE_CUP);
    for (int i = 0; i < 8; ++i)
        r->teams.push_back((uint16_t)(83 + i));
    // One vector for each round of eight clubs, with 8, 4, 2 and 1 slots, all undecided.
    r->tree = {std::vector<uint16_t>(8, 0), std::vector<uint16_t>(4, 0), std::vector<uint16_t>(2, 0),
               std::vector<uint16_t>(1, 0)};
    Show(31);
    CTeamTreeMenu* m = Current<CTeamTreeMenu>();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->m_pos.size(), 4u);
    EXPECT_EQ(m->m_pos[0][7], 74 + 48 * 7);
    // From the second round on a slot sits midway between the two that feed it: the first round
    // has 74 and 122 at the top, so this is 98.
    EXPECT_EQ(m->m_pos[1][0], (74 + 122) / 2);
    EXPECT_EQ(m->m_pos[3][0], (m->m_pos[2][0] + m->m_pos[2][1]) / 2);
    const unsigned cyan = 0x00FFFF, purple = 0x8787FB;
    {
        RecordingCanvas canvas;
        m->DrawItems(&canvas);
        ASSERT_FALSE(canvas.lines.empty());
        for (const Line& l : canvas.lines)
            EXPECT_EQ(l.colour & 0xFFFFFF, purple) << "nothing played yet";
        // Left slots of the first round at x 211-246, rows 67 apart from 172;
        // the right half mirrored at 615-651; round two starts at 206.
        EXPECT_EQ(canvas.ColourOf(211, 172, 247, 172), purple);
        // The fourth row: 172 + 3 * 67 = 373.
        EXPECT_EQ(canvas.ColourOf(211, 373, 247, 373), purple);
        EXPECT_EQ(canvas.ColourOf(615, 172, 651, 172), purple);
        EXPECT_EQ(canvas.ColourOf(246, 206, 282, 206), purple);
        EXPECT_EQ(canvas.ColourOf(246, 340, 282, 340), purple);
        // Even slots reach down to their partner, odd ones up.
        EXPECT_EQ(canvas.ColourOf(246, 172, 246, 206), purple);
        // The slot of the second row, 239, draws its upright from 208 to 241, towards the slot
        // above it.
        EXPECT_EQ(canvas.ColourOf(246, 239 - 33 + 2, 246, 239 + 2), purple);
    }
    // The first two ties played: their winners' lines turn cyan.
    r->tree.front()[0] = 1;
    r->tree.front()[3] = 1;
    // The bracket is left and opened again so that it picks up the changed tree.
    Show(30);
    Show(31);
    m = Current<CTeamTreeMenu>();
    RecordingCanvas canvas;
    m->DrawItems(&canvas);
    EXPECT_EQ(canvas.ColourOf(211, 172, 247, 172), cyan);
    EXPECT_EQ(canvas.ColourOf(211, 239, 247, 239), purple);
    EXPECT_EQ(canvas.ColourOf(211, 306, 247, 306), purple);
    EXPECT_EQ(canvas.ColourOf(211, 373, 247, 373), cyan);
    EXPECT_EQ(canvas.ColourOf(615, 172, 651, 172), purple);
    // Dragging moves nothing in this layout; next returns to the hub.
    TouchAt(600, 200, true);
    m->UpdateTouchpad();
    TouchAt(100, 200, true);
    m->UpdateTouchpad();
    EXPECT_EQ(m->m_nScroll, 0);
    TouchAt(100, 200, false);
    m->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 19);
}

TEST_F(ManagerScreens, BracketScrollStaysWithinItsLimits)
{
    struct Case {
        int clubs, limit;
    };
    // Limits grow with the bracket: 382 pixels for 16 clubs and 1576 for 32, while eight clubs do
    // not scroll at all.
    for (const Case& c : {Case{16, 382}, Case{32, 1576}}) {
        SCOPED_TRACE(c.clubs);
        FakeRuler* r = StartFake(CL_CHAMPIONS_CUP);
        for (int i = 0; i < c.clubs; ++i)
            r->teams.push_back((uint16_t)(83 + i));
        Show(31);
        CTeamTreeMenu* m = Current<CTeamTreeMenu>();
        ASSERT_NE(m, nullptr);
        TouchAt(800, 200, true);
        m->UpdateTouchpad();
        for (int i = 0; i < 6; ++i) {
            // The six drags cover 150, 300, 450, 600, 750 and 150 pixels, 2400 together, which is
            // more than the larger limit of 1576.
            TouchAt(800 - 150 * ((i % 5) + 1), 200, true);
            m->UpdateTouchpad();
            // The finger is lifted before it goes back to 800, so that the way back is not taken
            // as a drag in the other direction.
            TouchAt(800, 200, false);
            m->UpdateTouchpad();
            TouchAt(800, 200, true);
            m->UpdateTouchpad();
        }
        EXPECT_EQ(m->m_nScroll, c.limit);
        // A drag the other way stops at the start.
        TouchAt(0, 200, true);
        m->UpdateTouchpad();
        for (int i = 0; i < 6; ++i) {
            TouchAt(800, 200, true);
            m->UpdateTouchpad();
            TouchAt(0, 200, false);
            m->UpdateTouchpad();
            TouchAt(0, 200, true);
            m->UpdateTouchpad();
        }
        EXPECT_EQ(m->m_nScroll, 0);
        TouchAt(0, 200, false);
        // The bracket screen is left before the tournament is, since the ruler it shows belongs to
        // that tournament.
        Show(19);
        CTournament::GetTournament()->ExitTournament();
    }
}

TEST_F(ManagerScreens, TopTenListStopsAtItsEndAndSettlesOnWholeRowsAfterAFlick)
{
    FakeRuler* r = StartFake(CL_ENGLAND_LEAGUE);
    for (int i = 0; i < 20; ++i) {
        r->lists[0].push_back({(uint16_t)(100 + i), (uint16_t)(20 - i)});
        // Only five entries have a value above 0, and the screen leaves out the rest, so this
        // category shows 5 of its 20.
        r->lists[1].push_back({(uint16_t)(100 + i), (uint16_t)(i < 5 ? 3 : 0)});
        // Rated players below the starting 5.5 and unrated ones at 5.5.
        r->lists[2].push_back({(uint16_t)(100 + i), (uint16_t)(i < 10 ? 70 : i < 15 ? 55 : 40)});
    }
    Show(30);
    CTopTenMenu* m = Current<CTopTenMenu>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_shown[0].size(), 20u);
    EXPECT_EQ(m->m_shown[1].size(), 5u);
    // The rated players are shown, the unrated ones left out, in order.
    ASSERT_EQ(m->m_shown[2].size(), 15u);
    EXPECT_EQ(m->m_shown[2][10].value, 40);
    m->OnListScroll(-10000);
    // Twenty rows of 35 pixels are 700 high in a view of 222, so the list can move up by 478 at
    // most, and the offset is never positive.
    EXPECT_EQ(m->m_nOffset, 222 - 35 * 20);
    m->OnListScroll(20000);
    EXPECT_EQ(m->m_nOffset, 0);
    // A flick of 20 pixels upwards: about 7 pixels a frame, a tenth less
    // each frame, then at rest on a whole row.
    TouchAt(400, 300, true);
    m->UpdateTouchpad();
    TouchAt(400, 280, false);
    m->UpdateTouchpad();
    // -200 * 6.5 / 183 is about -7.10, and the first frame has already taken off 0.1, which leaves
    // about -7.00.
    EXPECT_NEAR(m->m_fSpeed, -200 * 6.5f / 183.0f + 0.1f, 0.01f);
    int frames = 0;
    TouchAt(400, 280, false);
    for (; frames < 100; ++frames) {
        m->UpdateTouchpad();
        if (!m->m_bCoasting)
            break;
        EXPECT_EQ(m->RowShift(), m->m_nOffset);
    }
    // Losing 0.1 a frame, a speed of 7 would need some 70 frames to reach 0. The range of 38 to 45
    // means that coasting ends earlier, at roughly 3 pixels a frame.
    EXPECT_GE(frames, 38);
    EXPECT_LE(frames, 45);
    EXPECT_LT(m->m_nOffset, -200);
    // While coasting the rows follow the raw offset exactly; only at rest does RowShift have to be
    // a multiple of the row height.
    EXPECT_EQ(m->RowShift() % 35, 0);
    EXPECT_LE(m->RowShift(), 0);
    // Categories wrap and start from the top; a short list stands still.
    m->OnItemMoveLeft();
    EXPECT_EQ(m->Category(), 2);
    EXPECT_EQ(m->m_nOffset, 0);
    m->OnItemMoveRight();
    m->OnItemMoveRight();
    // Two steps right from category 2 pass 0 and end at 1. Its five rows are 175 pixels high and
    // fit into the view of 222, so the scroll below has no effect.
    EXPECT_EQ(m->Category(), 1);
    m->OnListScroll(-100);
    EXPECT_EQ(m->RowShift(), 0);
    m->GoBack();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 19);
}

// --- Drawing sizes and columns ---------------------------------------------------------

TEST_F(ManagerScreens, PromotionFlagsAreDrawnAtEightyPercent)
{
    CMasterLeague* career = StartCareer();
    ASSERT_NE(career, nullptr);
    PlaySeason(career, true);
    Show(121);
    CUpDownGradeMenu* m = Current<CUpDownGradeMenu>();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->m_items.size(), 4u);
    RecordingCanvas canvas;
    m->DrawItems(&canvas);
    // One scale for each of the four clubs listed. Flags drawn outside a scale, or under a shared
    // one, would change this number.
    ASSERT_EQ(canvas.scales.size(), 4u);
    EXPECT_EQ(canvas.openScales, 0);
    for (const Scale& s : canvas.scales) {
        EXPECT_FLOAT_EQ(s.sx, 0.8f);
        EXPECT_FLOAT_EQ(s.sy, 0.8f);
        EXPECT_EQ(s.cx, 315) << "about the centre of the flag drawn at x 280";
    }
    // One flag per line, the lines 50 apart within a panel.
    EXPECT_EQ(canvas.scales[1].cy - canvas.scales[0].cy, 50);
}

TEST_F(ManagerScreens, OnlyTheSixteenClubBracketHalvesItsTrophy)
{
    for (int clubs : {8, 16, 32}) {
        SCOPED_TRACE(clubs);
        FakeRuler* r = StartFake(CL_CHAMPIONS_CUP);
        for (int i = 0; i < clubs; ++i)
            r->teams.push_back((uint16_t)(83 + i));
        Show(31);
        CTeamTreeMenu* m = Current<CTeamTreeMenu>();
        ASSERT_NE(m, nullptr);
        RecordingCanvas canvas;
        m->DrawItems(&canvas);
        EXPECT_EQ(canvas.openScales, 0);
        if (clubs == 16) {
            ASSERT_EQ(canvas.scales.size(), 1u);
            EXPECT_FLOAT_EQ(canvas.scales[0].sx, 0.5f);
            EXPECT_FLOAT_EQ(canvas.scales[0].sy, 0.5f);
            // The last round has a single slot, and the trophy's centre is placed 47 pixels before
            // it.
            EXPECT_EQ(canvas.scales[0].cx, m->SlotPos((int)m->m_pos.size() - 1, 0) - 47);
            EXPECT_EQ(canvas.scales[0].cy, 235);
        } else {
            EXPECT_TRUE(canvas.scales.empty());
        }
        Show(19);
        CTournament::GetTournament()->ExitTournament();
    }
}

TEST_F(ManagerScreens, ClubTableLineHasCardColumnsAfterTheGoals)
{
    CMasterLeague* career = StartCareer();
    ASSERT_NE(career, nullptr);
    // The club page reads its competition from the flow; 16 is the value the hub sets for the
    // league.
    m_f->m_nFlow = 16;
    Show(116);
    CMasterLeagueTeamInfoMenu* m = Current<CMasterLeagueTeamInfoMenu>();
    ASSERT_NE(m, nullptr);
    RecordingCanvas canvas;
    m->DrawItems(&canvas);
    // Ten columns that fit the screen, the two card icons last.
    EXPECT_GE(CMasterLeagueTeamInfoMenu::LineColumnX(0), 0);
    // The column's x is the middle of a 14 pixel wide icon, so 7 are added here for its right edge
    // and taken off below for its left one. The screen is 854 wide.
    EXPECT_LE(CMasterLeagueTeamInfoMenu::LineColumnX(9) + 7, 854);
    struct Icon {
        int column;
        unsigned colour;
    };
    for (const Icon& icon : {Icon{8, 0xFFFF00}, Icon{9, 0xFF0000}}) {
        const int x = CMasterLeagueTeamInfoMenu::LineColumnX(icon.column) - 7;
        bool found = false;
        // Compares only the left edge, top and colour of a box, not its size.
        for (const Line& r : canvas.rects)
            found = found || (r.x0 == x && r.y0 == 130 && (r.colour & 0xFFFFFF) == icon.colour);
        EXPECT_TRUE(found) << "card icon of column " << icon.column;
    }
}

TEST_F(ManagerScreens, PlayerCareerClubPageFollowsTheHerosClubOrNation)
{
    CTournament* t = CTournament::GetTournament();
    t->EnterTournament(CL_BECOME_LEGEND);
    t->CreateTypeTournament(CL_BECOME_LEGEND);
    CBecomeLegend* career = dynamic_cast<CBecomeLegend*>(CTournament::GetCurTournament());
    ASSERT_NE(career, nullptr);
    career->InitTeams(kUserTeam, CL_BECOME_LEGEND);
    const int season = career->GetSeasonIndex();
    BaLHeroStatistic* record = career->GetYearHeroRecrodsClub(season);
    if (!record) {
        // A new career may have no record for the running season yet. The list is grown to season
        // + 1 entries so that the season is a valid index, and the record is then fetched again.
        career->GetAllHeroRecrodsClub().resize((size_t)season + 1, BaLHeroStatistic::New(kUserTeam, 0));
        record = career->GetYearHeroRecrodsClub(season);
    }
    ASSERT_NE(record, nullptr);
    // Unlike the club the career was started with, so flow 25 can show 95 only by reading this
    // record.
    record->clubTeam = 95;
    struct Case {
        int flow;
        int club;
    };
    for (const Case& c : {Case{25, 95}, Case{26, (int)career->GetMyNationalTeamId()}}) {
        SCOPED_TRACE(c.flow);
        m_f->m_nFlow = c.flow;
        Show(80);
        CMasterLeagueMyTeamInfoMenu* m = Current<CMasterLeagueMyTeamInfoMenu>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_nClub, c.club);
        m->GoBack();
        Settle();
        // This 95 is a screen id and only by chance the same number as the club above.
        EXPECT_EQ(m_f->GetCurrentMenuId(), 95);
    }
}

TEST_F(ManagerScreens, CareerBracketFlowsChooseTitleAndTrophy)
{
    struct Case {
        int type, flow, title, trophy;
    };
    // Flows 29 and 30 share title 2117 and differ only in the trophy, so both values have to be
    // checked.
    const Case cases[] = {
        {CL_MASTER_LEAGUE, 17, 2115, 27}, {CL_MASTER_LEAGUE, 18, 2117, 1},  {CL_BECOME_LEGEND, 28, 2115, 27},
        {CL_BECOME_LEGEND, 29, 2117, 1},  {CL_BECOME_LEGEND, 30, 2117, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        CTournament* t = CTournament::GetTournament();
        t->EnterTournament(c.type);
        t->CreateTypeTournament(c.type);
        // The common base of both career types, which lets one loop start either of them.
        CComposeMatchRuler* career = dynamic_cast<CComposeMatchRuler*>(CTournament::GetCurTournament());
        ASSERT_NE(career, nullptr);
        career->InitTeams(kUserTeam, c.type);
        m_f->m_nFlow = c.flow;
        Show(31);
        CTeamTreeMenu* m = Current<CTeamTreeMenu>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_nTitle, c.title);
        EXPECT_EQ(m->m_nTrophy, c.trophy);
        Show(19);
        t->ExitTournament();
    }
}

}  // namespace
