// The competition hub (19), the career hubs' common base and the history
// challenges (133-135) through the menu factory: the hub's status line and
// buttons in a real cup played round by round, the developer door behind the
// tap code, the info panels, the career calendar scans and match set-up, and
// the challenge list's locks, pages and road to the match.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuLists.h"
#include "src/game/menus/competition/ComposeMainMenu.h"
#include "src/game/menus/competition/CupLeagueMainMenu.h"
#include "src/game/menus/competition/HistoryChallengeDetailMenu.h"
#include "src/game/menus/competition/HistoryChallengeLineupMenu.h"
#include "src/game/menus/competition/HistoryChallengeMenu.h"
#include "src/game/menus/frontend/MLCheatMenu.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/Calendar.h"
#include "src/game/modes/career/ComposeMatchRuler.h"
#include "src/game/modes/rulers/RulerRecords.h"
#include "src/system/StringInGame.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

using editortest::EditorFixture;

const uint16_t kUserTeam = 5;

std::string TextNumber(int id, int n) { return std::string(StringInGame::GetText(id)) + " " + std::to_string(n); }

// Sets the developer switch for one scope.
class DeveloperDoor {
public:
    explicit DeveloperDoor(bool open)
    {
        if (open)
            setenv("TOLVANE_DEVELOPER", "1", 1);
        else
            unsetenv("TOLVANE_DEVELOPER");
    }
    ~DeveloperDoor() { unsetenv("TOLVANE_DEVELOPER"); }
};

class CompetitionScreens : public EditorFixture {
protected:
    void TearDown() override
    {
        if (CTournament* t = CTournament::GetTournament())
            t->ExitTournament();
        EditorFixture::TearDown();
    }
    CTournament* Store() { return CTournament::GetTournament(); }
    // A new competition of `type` around the user's team, as the team picker
    // leaves it.
    IMatchRuler* StartCompetition(int type)
    {
        CTournament* t = Store();
        t->EnterTournament(type);
        EXPECT_TRUE(t->NewTournament());
        IMatchRuler* r = CTournament::GetCurTournament();
        if (r)
            r->InitTeams(kUserTeam, type);
        return r;
    }
    // Plays rounds with the user's matches won (or lost) until `done` holds
    // or the competition ends; rounds without a user match go on by the ruler.
    template <class Done>
    void PlayUntil(IMatchRuler* r, bool win, Done done)
    {
        for (int i = 0; i < 40 && !done(r) && r->GetCurRound() < r->GetTotalRound(); ++i) {
            if (r->IsWin() || r->IsGameOver())
                break;
            if (r->HasMatch())
                win ? CMLCheatMenu::MakeMyTeamWin(r) : CMLCheatMenu::MakeMyTeamLose(r);
            else
                r->GotoNextRound();
        }
    }
    CCupLeagueMainMenu* Hub()
    {
        Show(19);
        return Current<CCupLeagueMainMenu>();
    }
    std::string Status(CCupLeagueMainMenu* hub)
    {
        char buf[128];
        hub->FormatStatusLine(buf, sizeof buf);
        return buf;
    }
    _NewMatchInfo* MatchInfo()
    {
        CAIManager* ai = m_game->GetAIManager();
        CDevice* d = ai ? ai->GetDevice() : nullptr;
        return d ? d->GetMatchInfo() : nullptr;
    }
};

// --- The competition hub ---------------------------------------------------------------

TEST_F(CompetitionScreens, CupStatusLineFollowsTheStageAndTheOutcome)
{
    struct Case {
        const char* name;
        bool win;
        int groupRounds;  // rounds to play; -1 to the end
        bool finished;
    };
    const Case cases[] = {
        {"group stage", true, 1, false},
        {"out in the groups", false, -1, true},
        {"won", true, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IMatchRuler* r = StartCompetition(CL_WORLD_CUP);
        ASSERT_NE(r, nullptr);
        int played = 0;
        PlayUntil(r, c.win, [&](IMatchRuler*) { return c.groupRounds >= 0 && played++ >= c.groupRounds; });
        CCupLeagueMainMenu* hub = Hub();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->m_nTitle, CCupLeagueMainMenu::kTitleCup);
        EXPECT_EQ(hub->m_bFinished, c.finished);
        // A short buffer takes a cut line and stays terminated.
        char small[6];
        std::memset(small, 'x', sizeof small);
        hub->FormatStatusLine(small, 4);
        EXPECT_LE(std::strlen(small), 3u);
        EXPECT_EQ(small[4], 'x');
        if (!c.finished) {
            ASSERT_FALSE(r->IsElimination());
            const int inGroup = (hub->m_nRanking - 1) % 4 + 1;
            EXPECT_GE(inGroup, 1);
            EXPECT_LE(inGroup, 4);
            EXPECT_EQ(Status(hub), TextNumber(1566, inGroup));
        } else if (c.win) {
            EXPECT_TRUE(r->IsWin());
            EXPECT_EQ(Status(hub), TextNumber(2124, 1));
        } else {
            EXPECT_EQ(r->GetRankingRound(kUserTeam), r->GroupEndRound());
            EXPECT_EQ(Status(hub), std::string(StringInGame::GetText(2106)));
        }
        Store()->ExitTournament();
        Show(0);
    }
}

TEST_F(CompetitionScreens, AFinishedCompetitionBlocksTheNextMatchButton)
{
    IMatchRuler* r = StartCompetition(CL_WORLD_CUP);
    ASSERT_NE(r, nullptr);
    PlayUntil(r, false, [](IMatchRuler*) { return false; });
    ASSERT_TRUE(r->IsGameOver());
    CCupLeagueMainMenu* hub = Hub();
    ASSERT_NE(hub, nullptr);
    editortest::WordsRecorder* next = RecordAt(18);
    // The cursor cannot rest on the button...
    hub->m_nCursor = 0;
    Frame();
    EXPECT_EQ(hub->m_nCursor, -1);
    // ...and confirming it opens nothing.
    hub->m_nCursor = 0;
    hub->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 19);
    EXPECT_EQ(next->m_nEntries, 0);
    // Touching it does nothing either.
    int x = 0, y = 0;
    ASSERT_TRUE(RectOf(TOUCH_ITEM, 0, x, y));
    EXPECT_EQ(TapAndWait(x, y), 19);
    EXPECT_EQ(next->m_nEntries, 0);
}

TEST_F(CompetitionScreens, NextMatchSetsUpTheUsersMatchWithAValidBall)
{
    for (int ball : {-1, 5}) {
        SCOPED_TRACE(ball);
        IMatchRuler* r = StartCompetition(CL_WORLD_CUP);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->HasMatch());
        r->SetBallType((char)ball);
        CCupLeagueMainMenu* hub = Hub();
        ASSERT_NE(hub, nullptr);
        _NewMatchInfo* info = MatchInfo();
        ASSERT_NE(info, nullptr);
        info->m_nBallType = (int16_t)0x7F;
        editortest::WordsRecorder* next = RecordAt(18);
        EXPECT_EQ(TapRect(TOUCH_ITEM, 0), 18);
        EXPECT_EQ(next->m_nEntries, 1);
        const uint32_t m = r->GetCurMatch();
        EXPECT_EQ(info->m_nTeamID[0], (uint16_t)(m & 0xFFFF));
        EXPECT_EQ(info->m_nTeamID[1], (uint16_t)(m >> 16));
        const int expected = ball < 0 ? Store()->GetBallType() : ball;
        const int bits = info->m_nBallType & 0x3F;
        EXPECT_GE(bits, 0);
        EXPECT_LE(bits, 16);
        if (expected >= 0 && expected <= 16) {
            EXPECT_EQ(bits, expected);
        }
        RestoreScreens();
        Store()->ExitTournament();
        Show(0);
    }
}

TEST_F(CompetitionScreens, HubButtonsAndBackOpenTheirScreens)
{
    struct Case {
        int item;  // -1: back
        int target, flow;
    };
    // In a cup's group stage the standings are the table (84).
    const Case cases[] = {{1, 84, 77}, {2, 30, 77}, {3, 125, 77}, {4, 109, 0}, {-1, 109, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_NE(StartCompetition(CL_WORLD_CUP), nullptr);
        CCupLeagueMainMenu* hub = Hub();
        ASSERT_NE(hub, nullptr);
        m_f->m_nFlow = 77;
        editortest::WordsRecorder* r = RecordAt(c.target);
        if (c.item >= 0)
            EXPECT_EQ(TapRect(TOUCH_ITEM, c.item), c.target);
        else
            EXPECT_EQ(TapRect(TOUCH_BACK, 0), c.target);
        EXPECT_EQ(r->m_words.flow, c.flow);
        RestoreScreens();
        Store()->ExitTournament();
        Show(0);
    }
}

TEST(HubTapCode, SpellsTheCodeOnlyInOrder)
{
    struct Case {
        const char* taps;  // L, R, or x for a tap elsewhere
        bool opens;
        const char* left;
    };
    const Case cases[] = {
        {"LLLLRRRR", true, ""},   {"LLLRRRRR", false, ""},   {"LLLLRRR", false, "LLLLRRR"},
        {"LLxLLRRRR", false, ""}, {"RLLLLRRRR", true, ""},   {"LLLLLRRRR", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        CHubTapCode code(40, 440);
        bool opened = false;
        for (const char* p = c.taps; *p; ++p)
            opened = code.Tap(*p == 'L' ? 20 : *p == 'R' ? 460 : 300, *p == 'x' ? 300 : 20);
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(code.Sequence(), c.left);
    }
    // The regions' edges.
    CHubTapCode code(40, 440);
    EXPECT_FALSE(code.Tap(39, 39));
    EXPECT_EQ(code.Sequence(), "L");
    code.Tap(40, 0);
    EXPECT_EQ(code.Sequence(), "");
}

TEST_F(CompetitionScreens, TheTapCodeOpensTheTestMenuOnlyBehindTheDeveloperDoor)
{
    for (bool door : {false, true}) {
        SCOPED_TRACE(door);
        DeveloperDoor scope(door);
        ASSERT_NE(StartCompetition(CL_WORLD_CUP), nullptr);
        ASSERT_NE(Hub(), nullptr);
        editortest::WordsRecorder* test = RecordAt(120);
        for (int i = 0; i < 4; ++i)
            TapAndWait(20, 20);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(TapAndWait(460, 20), 19);
        EXPECT_EQ(TapAndWait(460, 20), door ? 120 : 19);
        EXPECT_EQ(test->m_nEntries, door ? 1 : 0);
        // The move-left action is the same door.
        Show(19);
        Current<CCupLeagueMainMenu>()->OnItemMoveLeft();
        Settle();
        EXPECT_EQ(m_f->GetCurrentMenuId(), door ? 120 : 19);
        RestoreScreens();
        Store()->ExitTournament();
        Show(0);
    }
}

TEST_F(CompetitionScreens, EmptyPanelsAreSkippedAndFixturesStay)
{
    IMatchRuler* r = StartCompetition(CL_WORLD_CUP);
    ASSERT_NE(r, nullptr);
    CCupLeagueMainMenu* hub = Hub();
    ASSERT_NE(hub, nullptr);
    // Nothing played yet: no last results and no scorers, a table and fixtures.
    EXPECT_TRUE(hub->PanelHasContent(0));
    EXPECT_TRUE(hub->PanelHasContent(1));
    EXPECT_FALSE(hub->PanelHasContent(2));
    EXPECT_FALSE(hub->PanelHasContent(3));
    EXPECT_FALSE(hub->PanelHasContent(4));
    // The first panel with something to show after the last results: the
    // best players when the ruler rates players before their first match,
    // else the table.
    const int settled = hub->PanelHasContent(5) ? 5 : 0;
    hub->m_nPanel = 2;
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(hub->m_nPanel, settled);
    // Leaving moves the next visit on by one panel.
    Show(0);
    EXPECT_EQ(Hub()->m_nPanel, (settled + 1) % 6);
    // Dragging the zone down past its start clamps the offset.
    hub->m_nScroll = 270;
    Touch(EngineObjects::TOUCH_BEGAN, 500, 250);
    Frame();
    Touch(EngineObjects::TOUCH_MOVED, 500, 300);
    Frame();
    EXPECT_LE(hub->m_nScroll, (int)CCupLeagueMainMenu::kDragClamp);
    EXPECT_GE(hub->m_nScroll, CCupLeagueMainMenu::kDragClamp - 2);
    Touch(EngineObjects::TOUCH_ENDED, 500, 300);
    Frame();
}

// --- The career hubs' base -------------------------------------------------------------

class TestCareerHub : public CComposeMainMenu {
public:
    explicit TestCareerHub(CMenuFactory* f) : CComposeMainMenu(f) {}
    int Load() override { return 1; }
    void DoGoNext() override { ++m_nOwnActions; }
    void DoDrawItems(CGraphics* g) override
    {
        DrawInfoZone(g);
        DrawNextMatch(g);
        --m_nScroll;
    }
    void DrawScoreInfo(CGraphics*) override {}
    void DrawNextMatchInfo(CGraphics*) override {}
    void DrawStrikersInfo(CGraphics*) override {}
    void DrawAssistsInfo(CGraphics*) override {}
    void DrawBestplayersInfo(CGraphics*) override {}
    void DrawCoachComment(CGraphics*) override {}
    int m_nOwnActions = 0;
};

class TestList : public CMiniMenu {
public:
    TestList(CComposeMainMenu* owner, int* word, int items) : CMiniMenu(owner, nullptr, word)
    {
        for (int i = 0; i < items; ++i)
            m_vStrIds.push_back(100 + i);
    }
    void GoNext(int item) override { m_nLast = item; }
    int m_nLast = -1;
};

TEST_F(CompetitionScreens, CareerBaseReadsTheCalendarAndSetsUpTheMatch)
{
    CTournament* t = Store();
    t->EnterTournament(CL_MASTER_LEAGUE);
    t->CreateTypeTournament(CL_MASTER_LEAGUE);
    CComposeMatchRuler* c = CComposeMainMenu::ComposeRuler();
    ASSERT_NE(c, nullptr);
    c->InitTeams(kUserTeam, CL_MASTER_LEAGUE);
    TestCareerHub hub(m_f);
    hub.OnEnter();
    // The first day of the season has no last result.
    ASSERT_EQ(c->GetCurDate().Index(), 0);
    EXPECT_EQ(hub.m_nLastResultWeek, 0);
    EXPECT_EQ(hub.m_nLastResultDay, 0);
    hub.GetNextMatch();
    EXPECT_NE(hub.m_nNextMatchKind, (int)CComposeMainMenu::kNoMatchKind);
    // On to the first day the user plays.
    for (int i = 0; i < 104 && !c->HasMyMatch(); ++i)
        c->GoToNextMatchDay();
    ASSERT_TRUE(c->HasMyMatch());
    // The set-up keeps all thirty line-up places of the user's team and a
    // valid ball.
    SingleRuleStrategyItem* item = c->GetStrateygItemForComposeRule();
    ASSERT_NE(item, nullptr);
    for (int i = 0; i < 30; ++i)
        item->values[SingleRuleStrategyItem::kSquadOrder + i] = -1;
    c->SetBallType((char)-1);
    _NewMatchInfo* info = MatchInfo();
    ASSERT_NE(info, nullptr);
    info->m_nBallType = 0x7F;
    hub.InitNewMatchInfo();
    for (int i = 0; i < 30; ++i)
        EXPECT_GE(item->values[SingleRuleStrategyItem::kSquadOrder + i], 0) << i;
    EXPECT_LE(info->m_nBallType & 0x3F, 16);
    const uint32_t m = c->GetCurMatch();
    EXPECT_EQ(info->m_nTeamID[0], (uint16_t)(m & 0xFFFF));
    EXPECT_EQ(info->m_nTeamID[1], (uint16_t)(m >> 16));
    for (int i = 0; i < 30; ++i)
        EXPECT_LE(info->Bytes()[_NewMatchInfo::kSlotBytes0 + i], 4);
}

TEST_F(CompetitionScreens, CareerBaseSubListsCloseFromTheirExtraButton)
{
    TestCareerHub hub(m_f);
    hub.m_nItemCount = 2;
    // No sub-list: the hub's own action.
    hub.m_nCursor = 1;
    hub.GoNext();
    EXPECT_EQ(hub.m_nOwnActions, 1);
    // A sub-list with a nested one: items act on the nested list, the extra
    // button closes the nested list, then the sub-list itself.
    hub.m_nSilentItem = 7;
    TestList* list = new TestList(&hub, &hub.m_nSilentItem, 3);
    hub.SetSubMenu(list);
    TestList* nested = new TestList(&hub, nullptr, 2);
    list->SetSubMenu(nested);
    hub.m_nCursor = 1;
    hub.GoNext();
    EXPECT_EQ(nested->m_nLast, 1);
    EXPECT_EQ(hub.m_nCursor, -1);
    hub.m_nCursor = 2;  // the nested list's extra button
    hub.GoNext();
    EXPECT_FALSE(list->InSubMenu());
    EXPECT_EQ(hub.m_pSubMenu, list);
    hub.m_nCursor = 3;  // the sub-list's extra button
    hub.GoNext();
    EXPECT_EQ(hub.m_pSubMenu, nullptr);
    EXPECT_EQ(hub.m_nSilentItem, 7);
    EXPECT_EQ(hub.m_nOwnActions, 1);
}

// --- History challenges ----------------------------------------------------------------

TEST_F(CompetitionScreens, ChallengeListOpensOnlyTheNextChallenge)
{
    CTournament* t = Store();
    for (int i = 0; i < 22; ++i)
        t->SetChallengeResult(i, -1);
    Show(133);
    CHistoryChallengeMenu* list = Current<CHistoryChallengeMenu>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(m_game->m_bHistoryChallenge);
    // A locked card shows the notice; its OK button closes it.
    EXPECT_EQ(TapRect(TOUCH_ITEM_SELECT, 1), 133);
    Frame();
    EXPECT_TRUE(list->m_bPopup);
    EXPECT_EQ(list->m_nCursor, -1);
    EXPECT_FALSE(list->m_bShowBack);
    EXPECT_EQ(TapRect(TOUCH_ITEM, 0, 1), 133);
    EXPECT_FALSE(list->m_bPopup);
    EXPECT_TRUE(list->m_bShowBack);
    // The first challenge is open and leads to its situation.
    EXPECT_EQ(TapRect(TOUCH_ITEM_SELECT, 0), 133);
    Frame();
    EXPECT_FALSE(list->m_bPopup);
    EXPECT_TRUE(list->m_bShowNext);
    EXPECT_EQ(TapRect(TOUCH_NEXT, 0), 134);
    EXPECT_EQ(t->GetPlayingChallenge(), 0);
    CHistoryChallengeDetailMenu* detail = Current<CHistoryChallengeDetailMenu>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Challenge(), 0);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(TapRect(TOUCH_NEXT, 0), 135);
    CHistoryChallengeLineupMenu* lineup = Current<CHistoryChallengeLineupMenu>();
    ASSERT_NE(lineup, nullptr);
    // Challenge 1's user plays challenge team 0, on the away side.
    EXPECT_NE(lineup->m_players[0][0].Name()[0], 0);
    EXPECT_NE(lineup->m_players[1][0].Name()[0], 0);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 134);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 133);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 11);
}

// The screens show the team the match gives the user: challenge team a on
// the side kHumanHomeAway names, with the row's first goal count and first
// marked player; the other side is team a + 22.
TEST_F(CompetitionScreens, ChallengeScreensShowTheTeamTheUserPlays)
{
    for (int a = 0; a < CHistoryChallengeMenu::kChallenges; ++a) {
        EXPECT_EQ(CHistoryChallengeMenu::UserTeam(a), a);
        EXPECT_EQ(CHistoryChallengeMenu::OtherTeam(a), a + CHistoryChallengeMenu::kChallenges);
    }
    // challenge, the user's goals and the other side's at the start, the
    // marked line-up position on the user's side and on the other
    const int rows[][5] = {
        {0, 0, 1, 0, 0},   // the user plays the away side, a goal behind
        {9, 0, 1, 0, 0},   // away, behind: a draw is the goal
        {6, 1, 1, 7, 0},   // away, his own number 7 marked
        {3, 0, 1, 0, 10},  // home, the other side's number 10 marked
        {5, 0, 0, 6, 0},
        {12, 3, 1, 4, 0},
        {20, 0, 2, 0, 0},
    };
    for (const auto& r : rows) {
        int user = -9, other = -9;
        CHistoryChallengeMenu::StartScore(r[0], user, other);
        EXPECT_EQ(user, r[1]) << r[0];
        EXPECT_EQ(other, r[2]) << r[0];
        EXPECT_EQ(CHistoryChallengeMenu::MarkedPosition(r[0], 0), r[3]) << r[0];
        EXPECT_EQ(CHistoryChallengeMenu::MarkedPosition(r[0], 1), r[4]) << r[0];
    }
    // Challenges 2 and 6 ask for a goal of one player of the user's team
    // (ids 54 and 117): the line-ups list him on the user's side.
    CTournament* t = Store();
    const int scorers[][2] = {{1, 54}, {5, 117}};
    for (const auto& sc : scorers) {
        t->SetPlayingChallenge(sc[0]);
        Show(135);
        CHistoryChallengeLineupMenu* lineup = Current<CHistoryChallengeLineupMenu>();
        ASSERT_NE(lineup, nullptr);
        int found = -1;
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < CHistoryChallengeLineupMenu::kPlayers; ++k)
                if (lineup->m_players[side][k].PlayerID() == sc[1])
                    found = side;
        EXPECT_EQ(found, 0) << "challenge " << sc[0] << " player " << sc[1];
        Show(133);
    }
    t->SetPlayingChallenge(-1);
}

// Each challenge's story tells the starting minute and score as the user's
// side sees them, and its goal the rules the end of the match applies: the
// draw that is enough, the player of the user's team who must score, the
// minimum of goals where winning does not already ask for it, and the goal
// limit that loses the challenge.
TEST_F(CompetitionScreens, ChallengeTextsTellTheRulesOfTheMatch)
{
    auto has = [](int id, const std::string& part) {
        return std::string(StringInGame::GetText(id)).find(part) != std::string::npos;
    };
    // Challenges 2 and 6 ask for a goal of player 54 and 117: his shirt in
    // the challenge is his place in the team's eleven plus one.
    const int scorer[CHistoryChallengeMenu::kChallenges] = {0, 54, 0, 0, 0, 117};
    for (int a = 0; a < CHistoryChallengeMenu::kChallenges; ++a) {
        const int story = 2460 + a, goal = 2482 + a;
        int user = 0, other = 0;
        CHistoryChallengeMenu::StartScore(a, user, other);
        const std::string score = std::to_string(user) + "-" + std::to_string(other);
        EXPECT_TRUE(has(story, score)) << a << ": " << StringInGame::GetText(story);
        const int minute = CHistoryChallengeMenu::MatchInfo(a, 5);
        if (minute > 0) {
            EXPECT_TRUE(has(story, "minute " + std::to_string(minute))) << a;
        }
        const bool draw = a == 9 || a == 13;
        EXPECT_EQ(has(goal, "draw"), draw) << a << ": " << StringInGame::GetText(goal);
        if (scorer[a]) {
            const int place = scorer[a] - CTeam::GetChallengeTeamIndexInDB(CHistoryChallengeMenu::UserTeam(a)) * 11;
            ASSERT_TRUE(place >= 0 && place < 11) << a;
            EXPECT_TRUE(has(goal, "number " + std::to_string(place + 1) + " must score")) << a;
        }
        const int minimum = CHistoryChallengeMenu::MinimumGoals(a);
        const bool asked = minimum > user && minimum > (draw ? other : other + 1);
        EXPECT_EQ(has(goal, "at least"), asked) << a << ": " << StringInGame::GetText(goal);
        if (asked) {
            EXPECT_TRUE(has(goal, "at least " + std::to_string(minimum) + " goals")) << a;
        }
        const int limit = CHistoryChallengeMenu::MatchInfo(a, 12);
        if (limit > 0) {
            EXPECT_TRUE(has(goal, "has " + std::to_string(limit) + (limit == 1 ? " goal." : " goals."))) << a;
        } else {
            EXPECT_FALSE(has(goal, "lost")) << a;
        }
    }
}

TEST_F(CompetitionScreens, ChallengePagesAndCompletion)
{
    CTournament* t = Store();
    for (int i = 0; i < 22; ++i)
        t->SetChallengeResult(i, -1);
    struct Case {
        std::vector<int> done;
        int run, percent;
    };
    const Case cases[] = {{{}, 0, 0}, {{0, 1, 3}, 2, 9}, {{1, 2}, 0, 0}};
    for (const Case& c : cases) {
        for (int i = 0; i < 22; ++i)
            t->SetChallengeResult(i, -1);
        for (int i : c.done)
            t->SetChallengeResult(i, 1);
        EXPECT_EQ(CHistoryChallengeMenu::CompletedRun(), c.run);
        EXPECT_EQ(CHistoryChallengeMenu::CompletedRun() * 100 / 22, c.percent);
    }
    for (int i = 0; i < 22; ++i)
        t->SetChallengeResult(i, 1);
    Show(133);
    CHistoryChallengeMenu* list = Current<CHistoryChallengeMenu>();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 7; ++i)
        list->OnItemPageDown();
    EXPECT_EQ(list->m_nPageStart, 20);
    // The last page has two cards: a third is no choice.
    list->m_nCursor = 2;
    Frame();
    EXPECT_EQ(list->m_nCursor, -1);
    list->m_nCursor = 1;
    Frame();
    EXPECT_EQ(list->m_nCursor, 1);
    EXPECT_EQ(TapRect(TOUCH_NEXT, 0), 134);
    EXPECT_EQ(t->GetPlayingChallenge(), 21);
    // Three challenges have no second info line.
    for (int a : {13, 14, 15}) {
        EXPECT_EQ(CHistoryChallengeMenu::HC_MATCH_INFO2[a], -1);
    }
}

}  // namespace
