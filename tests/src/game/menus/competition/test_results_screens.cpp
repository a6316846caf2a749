// The screens that close a competition match day and a season, driven
// through the menu factory: the match-day results (the bounded copy of the
// round, the scrolling list, closing the day with the season's trophies and
// the choice of the next screen), the competition results (verdict line,
// leaders, routing), the season trophies pages and the career's season
// summary.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/MyAchievement.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/AllMatchResultMenu.h"
#include "src/game/menus/competition/FinalSeasonResultMenu.h"
#include "src/game/menus/competition/GameResultsMenu.h"
#include "src/game/menus/competition/GameSeasonResultsMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "src/game/modes/rulers/MatchRulerBase.h"
#include "src/system/Paths.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"
#include "tests/TestSupport.h"

namespace {

// The answers a screen asks a ruler for, set by the test.
struct Verdict {
    // Read through the ruler on each call, so a test can change an answer after the ruler is
    // installed. A screen that has already copied an answer on entry, such as the round, keeps its
    // copy.
    bool win = false;
    bool gameOver = false;
    bool elimination = false;
    int ranking = -1;
    int groupEnd = -1;
    std::vector<MatchResult> round;
    std::vector<SeasonResultInfo> results;
};

// Stands in for a real competition: the queries return what the test put in v, and the steps that
// would play, score or schedule matches are empty, so closing a day cannot disturb the prepared
// state.
class FakeRuler : public CMatchRuler {
public:
    Verdict v;
    // Counts the calls without moving m_nCurRound, so a test can check that the day was closed
    // once while the round stays where the test put it.
    int incRounds = 0;
    // A test makes the competition finished by passing cur equal to total, as in 5 of 5, and
    // leaves it running with a smaller cur, as in 2 of 5.
    FakeRuler(int clType, int cur, int total)
    {
        m_nCLType = clType;
        m_nCurRound = cur;
        // The rounds exist but hold no matches. A test that fills one through Rounds() must have
        // asked for enough of them: index 4 needs a total of at least 5.
        m_rounds.resize((size_t)total);
        // The trophy test reads these three values back from the store: team 3, match length 2 and
        // difficulty 1. Changing one here means changing its expectations too.
        m_nMyTeamId = 3;
        m_nTimeType = 2;
        m_nDifficult = 1;
    }
    // Hands out the vector itself, not a copy, so a test fills v.round directly. It has to do so
    // before opening the match-day screen, which takes its copy on entry.
    std::vector<MatchResult>& GetCurRoundMatchResults() override { return v.round; }
    std::vector<SeasonResultInfo> GetResultInfos() override { return v.results; }
    void IncRound() override { ++incRounds; }
    bool IsElimination() const override { return v.elimination; }
    bool IsWin() const override { return v.win; }
    bool IsGameOver() const override { return v.gameOver; }
    int GetRankingRound(uint16_t) override { return v.ranking; }
    int GroupEndRound() override { return v.groupEnd; }
    void CalcMatchScore(unsigned) override {}
    void SetNextMatchList() override {}
    void InitMatchRecords(std::vector<uint16_t>&) override {}
    void SetRedYellowCards() override {}
    // Rounds() and Table() open the inherited containers to the tests, which write finished
    // matches and table rows straight into them instead of playing a season.
    std::vector<std::vector<MatchResult>>& Rounds() { return m_rounds; }
    std::vector<TeamSortItem>& Table() { return m_table; }
};

// Derives from the league ruler because the league cases also turn on the last round and the
// second division, answers that FakeRuler has no override for. The two empty rounds only give it a
// schedule of some length.
class FakeLeague : public CLeagueRuler {
public:
    bool lastRound = false, win = false, gradeB = false;
    FakeLeague() { m_rounds.resize(2); }
    bool IsLastRound() const override { return lastRound; }
    bool IsWin() const override { return win; }
    bool IsGradeB() override { return gradeB; }
    void IncRound() override {}
    std::vector<SeasonResultInfo> GetResultInfos() override { return {}; }
};

// Reaches the store's ruler setter from outside. Naming the member through the derived struct
// satisfies access control, and the resulting pointer to member belongs to CTournament, so it can
// be applied to the plain store without ever creating a RulerAccess object.
struct RulerAccess : CTournament {
    static void Install(CTournament* store, std::unique_ptr<IMatchRuler> ruler)
    {
        (store->*&RulerAccess::SetCurRuler)(std::move(ruler));
    }
};

// Keeps the clips and fills a screen asks for and draws no pixels. Colours pass through both
// conversions unchanged, so a recorded colour can be compared with the ARGB value the screen set.
class RecordingCanvas : public CGraphics {
public:
    std::vector<std::vector<int>> fills, clips;
    // Records the rectangle as requested, then passes it on, so the base class still keeps its own
    // clip state for later drawing calls.
    void SetClip(int x, int y, int w, int h) override
    {
        clips.push_back({x, y, w, h});
        CGraphics::SetClip(x, y, w, h);
    }
    // The fifth number is the current colour cast to int; an expected value such as 0x80000000
    // needs the same cast to compare equal.
    void FillRect(int x, int y, int w, int h) override { fills.push_back({x, y, w, h, (int)m_color}); }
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

MatchResult Result(int home, int away, int g0, int g1)
{
    MatchResult m;
    m.m_nTeamID[0] = (uint16_t)home;
    m.m_nTeamID[1] = (uint16_t)away;
    m.m_nGoals[0] = (uint16_t)g0;
    m.m_nGoals[1] = (uint16_t)g1;
    return m;
}

// The kind serves as the trophy index in the store and as the page's m_nTrophy. Without a player
// argument the entry carries 0xFFFF, and the season lands in the field called unused.
SeasonResultInfo Entry(int kind, int competition, int team, int player = 0xFFFF, int season = 0)
{
    SeasonResultInfo e;
    e.unused = season;
    e.kind = kind;
    e.competition = competition;
    e.teamId = (uint16_t)team;
    e.playerId = (uint16_t)player;
    return e;
}

class ResultsScreens : public ::testing::Test {
protected:
    // The save path must point into a fresh temporary directory before the game is initialized,
    // because the game makes its save file at that point. InitPathRoots comes first so that it
    // cannot overwrite the redirected path.
    void SetUp() override
    {
        InitPathRoots();
        const std::string save = testsupport::MakeTempDir("results");
        ASSERT_FALSE(save.empty());
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", save.c_str());
        game = std::make_unique<CGame>();
        game->Initialize();
        factory = std::make_unique<CMenuFactory>(game.get(), game->GetM3DDevice2());
        store = CTournament::GetTournament();
        ASSERT_NE(nullptr, store);
        tracker = game->GetMyAchievement();
        ASSERT_NE(nullptr, tracker);
        // Starts with no pending achievement, since a raised flag makes GoNext show the trophy
        // state instead of changing the menu.
        tracker->m_bNewAchievement = false;
    }
    // GoogleTest runs this even when an ASSERT in SetUp failed, hence the check on store. The fake
    // ruler is taken out before the tournament is left, and the factory goes before the game whose
    // pointer it was given. The last call puts the save path back for later tests.
    void TearDown() override
    {
        if (store) {
            RulerAccess::Install(store, nullptr);
            store->ExitTournament();
        }
        factory.reset();
        game.reset();
        CDataBase::ResetTeamInfo();
        InitPathRoots();
    }
    // The raw pointer is taken before ownership moves to the store, so the test can keep adjusting
    // the ruler. It must not be used once another ruler is installed. The tournament is entered
    // first, so the fake is the ruler left in place afterwards.
    template <class R>
    R* Enter(int type, std::unique_ptr<R> ruler)
    {
        R* r = ruler.get();
        store->EnterTournament(type);
        RulerAccess::Install(store, std::move(ruler));
        return r;
    }
    // Uses one number both as the store's type and as the ruler's m_nCLType. A test that needs
    // them to differ, such as a career playing a league, builds the ruler itself and calls the
    // template.
    FakeRuler* Enter(int type, int cur = 0, int total = 10)
    {
        return Enter(type, std::make_unique<FakeRuler>(type, cur, total));
    }
    // Returns null when the factory shows a screen of another class. GoogleTest's ASSERT macros
    // cannot be used in a function that returns a value, so this only records the failure and each
    // caller asserts on the pointer.
    template <class T>
    T* Open(int id)
    {
        factory->ChangeMenu(id, 0);
        T* screen = dynamic_cast<T*>(factory->GetCurrentMenu());
        EXPECT_NE(nullptr, screen) << "screen " << id;
        return screen;
    }
    // Only updates the touchpad; the screen reacts when the test calls its UpdateTouchpad, so each
    // pair of calls stands for one frame.
    void Touch(int x, int y, bool down) { game->GetTouchpad()->Update((float)x, (float)y, down); }

    std::unique_ptr<CGame> game;
    std::unique_ptr<CMenuFactory> factory;
    CTournament* store = nullptr;
    CMyAchievement* tracker = nullptr;
};

// --- Match-day results --------------------------------------------------------------

TEST_F(ResultsScreens, RoundCopyIsBoundedToThirtyTwoResults)
{
    struct Case {
        int results, copied;
    };
    // Covers the empty round, the exact limit and an overflow: with 40 results the first 32 are
    // kept and the rest are dropped.
    const Case cases[] = {{0, 0}, {1, 1}, {16, 16}, {32, 32}, {40, 32}};
    for (const Case& c : cases) {
        FakeRuler* r = Enter(0);
        // Teams and goals vary with the index so that a swapped side or shifted row shows up.
        // Result 7, for example, is team 7 against 107 with goals 7 % 5 = 2 and 8 % 4 = 0.
        for (int i = 0; i < c.results; ++i)
            r->v.round.push_back(Result(i, i + 100, i % 5, (i + 1) % 4));
        auto* m = Open<CAllMatchResultMenu>(49);
        ASSERT_NE(nullptr, m);
        ASSERT_EQ(c.copied, m->m_nMatchCount) << c.results;
        for (int i = 0; i < c.copied; ++i) {
            EXPECT_EQ(i, m->m_aMatchTeams[i][0]);
            EXPECT_EQ(i + 100, m->m_aMatchTeams[i][1]);
            EXPECT_EQ(i % 5, m->m_aMatchGoals[i][0]);
            EXPECT_EQ((i + 1) % 4, m->m_aMatchGoals[i][1]);
        }
        // S is 230, the restart position that the scrolling test checks, so the list begins at 230
        // - 100 = 130.
        EXPECT_EQ(130, m->m_nScrollY) << "starts at S - 100";
        EXPECT_FALSE(m->m_bShowBack);
        EXPECT_TRUE(m->m_bShowNext);
        // The list draws every copied line without reading past the copy.
        RecordingCanvas canvas;
        m->DrawItems(&canvas);
        ASSERT_FALSE(canvas.clips.empty());
        EXPECT_EQ((std::vector<int>{20, 98, 810, 312}), canvas.clips[0]);
        factory->ChangeMenu(0, 0);
    }
}

TEST_F(ResultsScreens, ListCreepsWrapsAndFollowsTheFinger)
{
    FakeRuler* r = Enter(6);
    r->v.round = {Result(1, 2, 0, 0), Result(3, 4, 1, 1)};
    auto* m = Open<CAllMatchResultMenu>(49);
    ASSERT_NE(nullptr, m);
    // Two rows of 60 plus 250 give -370. After the switch to a cup the same open screen answers
    // with rows of 80, -410, so the row height follows the store's current type and is not fixed
    // on entry.
    EXPECT_EQ(-60 * 2 - 250, m->LowestScroll()) << "a league's rows";
    store->EnterTournament(0);
    EXPECT_EQ(-80 * 2 - 250, m->LowestScroll()) << "a cup's rows";

    Touch(0, 0, false);
    m->m_nScrollY = 10;
    m->UpdateTouchpad();
    EXPECT_EQ(9, m->m_nScrollY) << "one pixel a frame upward";
    // One more step up from the limit of -410 passes it, which sends the list back to 230.
    m->m_nScrollY = m->LowestScroll();
    m->UpdateTouchpad();
    EXPECT_EQ(230, m->m_nScrollY) << "below the limit the list restarts at S";

    m->m_nScrollY = 0;
    Touch(400, 200, true);
    m->UpdateTouchpad();
    EXPECT_TRUE(m->m_bDragging);
    EXPECT_EQ(-1, m->m_nScrollY) << "the frame that starts the drag still creeps";
    // The finger moved from 200 to 250, so the list goes from -1 to -1 + 50 = 49.
    Touch(400, 250, true);
    m->UpdateTouchpad();
    EXPECT_EQ(49, m->m_nScrollY) << "the list follows the finger, no creep";
    Touch(400, 250, true);
    m->UpdateTouchpad();
    EXPECT_EQ(49, m->m_nScrollY) << "a resting finger holds the list";
    // A move of 350 would put the list at 49 + 350 = 399; it is held at 240.
    Touch(400, 600, true);
    m->UpdateTouchpad();
    EXPECT_EQ(240, m->m_nScrollY) << "never above the top";
    Touch(400, 600, false);
    m->UpdateTouchpad();
    EXPECT_FALSE(m->m_bDragging);
}

TEST_F(ResultsScreens, GroupHeadingsOnlyInCupGroupRounds)
{
    struct Case {
        int type;
        bool elimination, headings;
    };
    // Types 0 to 2 show headings outside elimination rounds, and type 0 is repeated with
    // elimination set to show that the round's kind matters as well as the type.
    const Case cases[] = {{0, false, true}, {1, false, true}, {2, false, true}, {3, false, false},
                          {5, false, false}, {0, true, false}, {6, false, false}};
    for (const Case& c : cases) {
        FakeRuler* r = Enter(c.type);
        r->v.elimination = c.elimination;
        auto* m = Open<CAllMatchResultMenu>(49);
        ASSERT_NE(nullptr, m);
        EXPECT_EQ(c.headings, m->ShowsGroupHeadings()) << c.type << " " << c.elimination;
        factory->ChangeMenu(0, 0);
    }
}

TEST_F(ResultsScreens, NextScreenByCompetitionAndVerdict)
{
    struct Case {
        const char* what;
        int type, cur, total;
        bool win, gameOver;
        int next;
    };
    // The conference league needs its rounds finished before a win counts: 3 of 10 with win set
    // still leads to 19. The careers are decided by the verdict alone here, and a player career
    // that is over goes on to 95 where a club career goes to 122.
    const Case cases[] = {
        {"conference league mid-season", 14, 3, 10, true, false, 19},
        {"conference league won", 14, 10, 10, true, false, 123},
        {"conference league lost", 14, 10, 10, false, false, 122},
        {"club career won", 18, 0, 1, true, false, 123},
        {"club career over", 18, 0, 1, false, true, 122},
        {"club career goes on", 18, 0, 1, false, false, 81},
        {"player career won", 19, 0, 1, true, false, 123},
        {"player career goes on", 19, 0, 1, false, true, 95},
        {"cup won", 0, 5, 5, true, false, 123},
        {"cup out", 3, 2, 5, false, true, 122},
        {"cup goes on", 5, 2, 5, false, false, 19},
        {"online league", 17, 2, 5, false, false, 19},
    };
    for (const Case& c : cases) {
        FakeRuler* r = Enter(c.type, c.cur, c.total);
        r->v.win = c.win;
        r->v.gameOver = c.gameOver;
        auto* m = Open<CAllMatchResultMenu>(49);
        ASSERT_NE(nullptr, m);
        EXPECT_EQ(c.next, m->ChooseNext()) << c.what;
    }

    struct LeagueCase {
        const char* what;
        bool last, win, gradeB;
        int next;
    };
    // Each row runs for all four league types below. A title leads to the trophies at 123 only
    // outside the second division; with gradeB set the same win goes to 122.
    const LeagueCase leagues[] = {
        {"season goes on", false, false, false, 19},
        {"season lost", true, false, false, 122},
        {"second division title", true, true, true, 122},
        {"title", true, true, false, 123},
    };
    for (int type : {6, 13, 15, 16}) {
        for (const LeagueCase& c : leagues) {
            auto league = std::make_unique<FakeLeague>();
            league->lastRound = c.last;
            league->win = c.win;
            league->gradeB = c.gradeB;
            Enter(type, std::move(league));
            auto* m = Open<CAllMatchResultMenu>(49);
            ASSERT_NE(nullptr, m);
            EXPECT_EQ(c.next, m->ChooseNext()) << c.what << " in type " << type;
        }
    }
}

TEST_F(ResultsScreens, NextClosesTheDayAndKeepsANewTrophyInTheSaveFile)
{
    ASSERT_TRUE(std::ifstream(CTournament::SaveFilePath()).good()) << "the game made its save file";
    // The old win uses team 77 and zero length and difficulty, all different from the fake ruler's
    // values, so overwriting it would be noticed.
    STrophyInfo old;
    old.won = 1;
    old.teamId = 77;
    old.matchLength = 0;
    old.difficulty = 0;
    store->SetTrophy(4, old);

    FakeRuler* r = Enter(4, 5, 5);
    // With autosave off, a matching file afterwards can only come from the save made for the new
    // trophy.
    r->SetAutoSave(false);
    r->v.win = true;
    // The cup (index 4, won before), the top scorer and an index the store
    // has no trophy for.
    r->v.results = {Entry(4, 4, 3), Entry(21, 4, 3, 1234), Entry(99, 4, 3)};
    auto* m = Open<CAllMatchResultMenu>(49);
    ASSERT_NE(nullptr, m);
    m->GoNext();
    EXPECT_EQ(1, r->incRounds);

    const STrophyInfo kept = store->GetTrophyInfo(4);
    EXPECT_EQ(77, (int)kept.teamId) << "the first win of a trophy is kept";
    EXPECT_EQ(0, (int)kept.matchLength);
    const STrophyInfo scorer = store->GetTrophyInfo(21);
    EXPECT_EQ(1, (int)scorer.won);
    EXPECT_EQ(3, (int)scorer.teamId);
    EXPECT_EQ(2, (int)scorer.matchLength);
    EXPECT_EQ(1, (int)scorer.difficulty);

    // The header in the file matches the store's: the new trophy is saved
    // although the competition does not save itself.
    uint8_t header[512];
    store->BuildHeader(header);
    std::ifstream in(CTournament::SaveFilePath(), std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(file.size(), sizeof header);
    // Compares only the header from the trophy offset on; the bytes before it are left out of the
    // check.
    EXPECT_EQ(0, std::memcmp(file.data() + CTournament::kTrophyOffset, header + CTournament::kTrophyOffset,
                             sizeof header - CTournament::kTrophyOffset));

    // Closing the day may itself raise an achievement, and then the menu does not change, so the
    // next screen is checked only when none was raised.
    if (!tracker->m_bNewAchievement) {
        EXPECT_EQ(123, factory->GetCurrentMenuId()) << "a won cup goes to the season trophies";
    }
}

TEST_F(ResultsScreens, NewAchievementShowsTheTrophyFirst)
{
    FakeRuler* r = Enter(3, 2, 5);
    auto* m = Open<CAllMatchResultMenu>(49);
    ASSERT_NE(nullptr, m);
    r->v.win = false;
    // Raised after the screen is open and just before GoNext. The competition is at 2 of 5 and not
    // over, so the next screen would be 19; that number is kept as the return screen while the
    // trophy state is pending.
    tracker->m_bNewAchievement = true;
    m->GoNext();
    EXPECT_EQ(49, factory->GetCurrentMenuId()) << "the screen does not change";
    EXPECT_EQ(19, tracker->m_nReturnScreen);
    EXPECT_EQ((int)CGameState::GS_TROPHY, game->GetPendingGameState());
}

// --- Competition results ------------------------------------------------------------

TEST_F(ResultsScreens, VerdictNamesHowFarTheTeamCame)
{
    const char* name = StringInGame::GetText(47);
    // Builds the expected line with the formats the cases give. A negative n means the format has
    // no %d, so the number is not passed.
    auto line = [](const char* fmt, const char* a, const char* b, int n = -1) {
        char out[64];
        if (n < 0)
            std::snprintf(out, sizeof out, fmt, a, b);
        else
            std::snprintf(out, sizeof out, fmt, a, b, n);
        return std::string(out);
    };
    struct Case {
        const char* what;
        bool win;
        int ranking, groupEnd;
        std::string expected;
    };
    // A ranking no later than the group end, 2 against 2, gives the group text without a number.
    // Ranking 4 points at the round filled below, which has one match, and expects 2; 99 lies
    // beyond the five rounds and expects 0.
    const Case cases[] = {
        {"won", true, -1, 2, line("%s: %s", name, StringInGame::GetText(1618))},
        {"out in the groups", false, 2, 2, line("%s: %s", name, StringInGame::GetText(2106))},
        {"lost the final", false, 4, 2, line("%s: %s %d", name, StringInGame::GetText(2107), 2)},
        {"round the ruler does not have", false, 99, 2, line("%s: %s %d", name, StringInGame::GetText(2107), 0)},
    };
    for (const Case& c : cases) {
        FakeRuler* r = Enter(0, 5, 5);
        r->v.win = c.win;
        r->v.ranking = c.ranking;
        r->v.groupEnd = c.groupEnd;
        r->Rounds()[4] = {Result(3, 9, 0, 1)};
        auto* m = Open<CGameResultsMenu>(122);
        ASSERT_NE(nullptr, m);
        char verdict[CGameResultsMenu::kVerdictSize];
        m->BuildVerdict(verdict, sizeof verdict);
        EXPECT_EQ(c.expected, verdict) << c.what;
        factory->ChangeMenu(0, 0);
    }
}

TEST_F(ResultsScreens, LeagueTitleCountsAsWonAndTheTableIsCopied)
{
    // The ruler's own win answer stays false, so the title has to come from the table: all 4
    // rounds are played and team 3, the ruler's own team, stands first.
    FakeRuler* r = Enter(11, 4, 4);
    TeamSortItem first, second;
    first.teamId = 3;
    first.points = 12;
    second.teamId = 8;
    r->Table() = {first, second};
    auto* m = Open<CGameResultsMenu>(122);
    ASSERT_NE(nullptr, m);
    EXPECT_TRUE(m->IsWin()) << "top of the table after the last round";
    EXPECT_EQ(1, m->m_bWin);
    ASSERT_EQ(2u, m->m_vTeamTable.size());
    // Two rows of 50 give -100 - 60 + 100 = -60. The -77 set further down lies past that limit, so
    // it survives only if entering leaves the position alone.
    EXPECT_EQ(-50 * 2 - 60 + 100, m->m_nScrollMin);
    RecordingCanvas canvas;
    m->DrawItems(&canvas);

    // Back from the news reader the page is kept as it was.
    m->m_nScrollY = -77;
    factory->m_nPrevMenu = CGameResultsMenu::kNewsReader;
    m->OnEnter();
    EXPECT_EQ(-77, m->m_nScrollY);
}

TEST_F(ResultsScreens, ResultsLeadOnByCompetitionType)
{
    struct Case {
        const char* what;
        int type, clType;
        bool win;
        int next;
    };
    // The careers pass a league type to the ruler, 12 or 16, while the store holds 18 or 19; the
    // expected screens 81 and 95 follow the store's type.
    const Case cases[] = {
        {"two-division league, champion", 6, 6, true, 121},
        {"two-division league, lost", 10, 10, false, 121},
        {"cup lost", 0, 0, false, 32},
        {"cup won", 2, 2, true, 19},
        {"club career title", 18, 12, true, 81},
        {"player career title", 19, 16, true, 95},
        {"online league stays", 17, 17, false, 122},
    };
    for (const Case& c : cases) {
        auto ruler = std::make_unique<FakeRuler>(c.clType, 5, 5);
        ruler->v.win = c.win;
        Enter(c.type, std::move(ruler));
        auto* m = Open<CGameResultsMenu>(122);
        ASSERT_NE(nullptr, m);
        m->GoNext();
        EXPECT_EQ(c.next, factory->GetCurrentMenuId()) << c.what;
        factory->ChangeMenu(0, 0);
    }
}

// --- Season trophies and summary ----------------------------------------------------

TEST_F(ResultsScreens, SeasonTrophiesPageByPage)
{
    for (int type : {0, 18}) {
        FakeRuler* r = Enter(type);
        // Two entries make two pages, and GoNext steps through them on the same screen. Only after
        // the second does it leave, to 119 for a club career and 122 for the cup.
        r->v.results = {Entry(0, 0, 3), Entry(21, 0, 3, 55)};
        auto* m = Open<CGameSeasonResultsMenu>(123);
        ASSERT_NE(nullptr, m);
        EXPECT_EQ(0, m->m_nTrophy);
        EXPECT_EQ(2u, m->m_nNextLabel) << "more pages follow";
        m->GoNext();
        EXPECT_EQ(123, factory->GetCurrentMenuId());
        EXPECT_EQ(21, m->m_nTrophy);
        EXPECT_EQ(0u, m->m_nNextLabel) << "the last page";
        m->GoNext();
        EXPECT_EQ(type == 18 ? 119 : 122, factory->GetCurrentMenuId());
        factory->ChangeMenu(0, 0);
    }
}

TEST_F(ResultsScreens, SeasonTrophiesDrawOnlyKnownTrophies)
{
    FakeRuler* r = Enter(0);
    // Neither -3 nor 40 is a trophy the page can draw, yet both pages must draw without reading
    // out of range, and the panel is still the first fill recorded.
    r->v.results = {Entry(-3, 0, 3), Entry(40, 0, 3)};
    auto* m = Open<CGameSeasonResultsMenu>(123);
    ASSERT_NE(nullptr, m);
    RecordingCanvas canvas;
    m->DrawItems(&canvas);
    m->GoNext();
    m->DrawItems(&canvas);
    EXPECT_EQ((std::vector<int>{242, 81, 380, 300, (int)0x80000000}), canvas.fills.at(0));
    r->v.results.clear();
    m->OnEnter();
    m->DrawItems(&canvas);
    EXPECT_EQ(-1, m->m_nTrophy);
}

TEST(SeasonSummaryRules, CupStagesWinRateAndHeight)
{
    // Only -1 has the text 2097. Stages 6 to 11 share a text in pairs, and 13 as well as 0 and -7
    // fall back to 2125.
    const int second[][2] = {{-1, 2097}, {5, 2120}, {6, 2121}, {7, 2121}, {8, 2122}, {9, 2122},
                             {10, 2123}, {11, 2123}, {12, 2124}, {13, 2125}, {0, 2125}, {-7, 2125}};
    for (const auto& c : second)
        EXPECT_EQ(c[1], CFinalSeasonResultMenu::SecondCupStageText(c[0])) << c[0];
    const int first[][2] = {{0, 2120}, {5, 2125}, {6, -1}, {-1, -1}};
    for (const auto& c : first)
        EXPECT_EQ(c[1], CFinalSeasonResultMenu::FirstCupStageText(c[0])) << c[0];

    struct Rate {
        int rate, lang;
        std::string text;
    };
    const std::string mark = StringInGame::GetText(1861);
    // The rate counts hundredths of a percent, so 6667 is 66.67%. The 5005 case checks that the
    // fraction keeps its leading zero and that language 0 takes its decimal mark from the game's
    // texts; a zero rate is written without decimals.
    const Rate rates[] = {{0, 0, "0%"}, {6667, 5, "66.67%"}, {10000, 6, "100.00%"}, {5005, 0, "50" + mark + "05%"}};
    for (const Rate& c : rates) {
        char out[32];
        CFinalSeasonResultMenu::WinRateText(out, sizeof out, c.rate, c.lang);
        EXPECT_EQ(c.text, out) << c.rate;
    }
}

TEST_F(ResultsScreens, SummaryWithoutAwardsIsTwoHundredPixelsHigh)
{
    auto* m = Open<CFinalSeasonResultMenu>(119);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(200, m->ContentHeight());
    // Two competitions: each name takes a row of its own.
    m->m_vAwards = {Entry(21, 6, 3, 1), Entry(22, 6, 3, 2), Entry(23, 1, 3, 0xFFFF)};
    // Three awards plus the names of competitions 6 and 1 make five rows, so the height is 30 * 11
    // + 50 = 380.
    EXPECT_EQ(5, m->AwardRows());
    EXPECT_EQ(30 * (6 + 5) + 50, m->ContentHeight());
    // Puts the report at the end of its travel, so the next draw has to wrap it round.
    m->m_nScrollY = m->ContentHeight();
    RecordingCanvas canvas;
    m->DrawItems(&canvas);
    EXPECT_EQ(CFinalSeasonResultMenu::kRestartAt, m->m_nScrollY) << "the report enters again from below";
}

}  // namespace
