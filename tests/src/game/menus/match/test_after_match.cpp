// The screens after a match driven through the menu factory: the statistics
// screen's ratings, possession and shoot-out list, the road out of a finished
// match (the ruler's calls in order, then the next screen), the rematch, the
// training choices, the penalty question and game over.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/MyAchievement.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/net/MPMatchStates.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/ConfirmMenu.h"
#include "src/game/menus/match/GameOverMenu.h"
#include "src/game/menus/match/PenaltyMenu.h"
#include "src/game/menus/match/RematchMenu.h"
#include "src/game/menus/match/StatisticsMenu.h"
#include "src/game/menus/match/TrainingMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/MatchRulerBase.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"

namespace {

// A competition ruler that records the hand-over calls in order.
class RecordingRuler : public CMatchRuler {
public:
    // One entry per recorded call, in call order. The list arguments add their length, as in
    // "cards 60", so a single comparison checks both order and sizes.
    std::vector<std::string> calls;
    MatchResult result;
    std::vector<uint16_t> scores;
    // Starts true so that a test expecting false also proves SetPlayerScore was called.
    bool national = true;
    void SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>& r) override
    {
        calls.push_back("cards " + std::to_string(r.size()));
    }
    void SetCurMatchRecord(const MatchResult& r) override
    {
        result = r;
        calls.push_back("record");
    }
    void SetCurMatchStatisticsInfo(const MatchStatisticsInfo&) override { calls.push_back("statistics"); }
    void SetPlayerScore(const std::vector<uint16_t>& s, bool flag) override
    {
        scores = s;
        national = flag;
        calls.push_back("scores " + std::to_string(s.size()));
    }
    void IncRound() override { calls.push_back("round"); }
    // The overrides from here down leave no entry in calls, so a test cannot tell from the list
    // whether they ran.
    bool IsElimination() const override { return false; }
    void CalcMatchScore(unsigned) override {}
    void SetNextMatchList() override {}
    void InitMatchRecords(std::vector<uint16_t>&) override {}
    void SetRedYellowCards() override {}
    void SetRandomMatchResult(int) override {}
};

// Reaches the protected SetCurRuler. Naming the member through the derived struct satisfies the
// access check, while the resulting pointer belongs to CTournament and so works on a store that is
// not a RulerAccess.
struct RulerAccess : CTournament {
    static void Install(CTournament* store, std::unique_ptr<IMatchRuler> ruler)
    {
        (store->*&RulerAccess::SetCurRuler)(std::move(ruler));
    }
};

// Runs a whole CGame with its menu factory. Tests set the match state by hand, open a screen by
// its number, then read the current screen and the pending game state to see where a choice led.
class AfterMatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        const std::string save = testsupport::MakeTempDir("aftermatch");
        ASSERT_FALSE(save.empty());
        // The save path is replaced before the game is created, so that saves made from Initialize
        // on go to the temporary folder.
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", save.c_str());
        game = std::make_unique<CGame>();
        game->Initialize();
        factory = std::make_unique<CMenuFactory>(game.get(), game->GetM3DDevice2());
        ai = game->GetAIManager();
        ASSERT_NE(nullptr, ai);
        CDataBase::ResetTeamInfo();
        SetCtrlTeamGameplay(0);
        // A fixed seed gives the same random numbers on each run.
        Math::SeedRandom(7);
        factory->ResetMatchSetting();
        factory->SetMatchInfo(5, 7);
        // Squads of 18: the eleven of line-up entries 0-10 play.
        for (int side = 0; side < 2; ++side) {
            CTeam* t = Team(side);
            // Line-up entry i is tied to squad record i, so an index such as 12 means the same
            // player in the line-up and in the score sheets.
            t->m_TeamInfo.data[_TeamDataBase::kPlayerCount] = 18;
            for (int i = 0; i < CTeam::kSquadSize; ++i)
                t->m_LineUp[i].squadRecord = (uint8_t)i;
        }
        // Taken last, after the set-up has done its own state changes. Comparing with it later
        // shows that a choice did not ask to leave the match.
        bootState = game->GetPendingGameState();
    }
    void TearDown() override
    {
        if (CTournament* t = CTournament::GetTournament()) {
            // The tournament store outlives the test, so the recording ruler is removed from it
            // first. The factory was built on the raw game pointer and therefore goes before the
            // game.
            RulerAccess::Install(t, nullptr);
            t->ExitTournament();
        }
        factory.reset();
        game.reset();
        CDataBase::ResetTeamInfo();
        SetCtrlTeamGameplay(0);
        InitPathRoots();
    }
    CTeamManager* TM() { return ai->GetTeamManager(); }
    _TeamShareStatus* Status() { return TM()->GetShareStatus(); }
    CTeam* Team(int side) { return TM()->GetTeam(side); }
    _NewMatchInfo* Info() { return ai->GetDevice()->GetMatchInfo(); }
    // The cast gives null when the factory shows a screen of another class. The expectation here
    // does not stop the test, so callers assert on the result before using it.
    template <class T>
    T* Open(int id)
    {
        factory->ChangeMenu(id, 0);
        T* screen = dynamic_cast<T*>(factory->GetCurrentMenu());
        EXPECT_NE(nullptr, screen) << "screen " << id;
        return screen;
    }
    // The end of a period: the break between periods after `period`.
    void EndOfPeriod(int period, int goals0, int goals1)
    {
        // Puts the match into the break without playing it, and is called before the screen is
        // opened. With the extra-time rule at zero, a level score after the second half still ends
        // the match, as the 0-0 friendly shows.
        Status()->m_eMatchState = MATCH_STATE_BETWEEN_PERIODS;
        Status()->m_nPeriod = period;
        Team(0)->m_iGoals = goals0;
        Team(1)->m_iGoals = goals1;
        Info()->m_nExtraTimeRule = 0;
    }
    RecordingRuler* EnterCompetition()
    {
        auto ruler = std::make_unique<RecordingRuler>();
        // The raw pointer is taken before ownership moves to the tournament. It stays valid until
        // TearDown installs a null ruler.
        RecordingRuler* r = ruler.get();
        CTournament* t = CTournament::GetTournament();
        RulerAccess::Install(t, std::move(ruler));
        t->SetInTournament(true);
        return r;
    }

    std::unique_ptr<CGame> game;
    std::unique_ptr<CMenuFactory> factory;
    CAIManager* ai = nullptr;
    int bootState = 0;  // the game state pending when the test starts
};

// --- Ratings, possession, shoot-out list, man of the match ----------------------------

TEST(StatisticsRules, RatingsShowWholeAndTenth)
{
    struct Case {
        int score, whole, tenth;
    };
    // Scores are in hundredths and round half up to a tenth before the split: 655 becomes 66
    // tenths, shown as 6 and 6, while 654 becomes 65. The carry reaches the whole part too, since
    // 595 becomes 60 tenths, shown as 6 and 0.
    const Case cases[] = {{655, 6, 6}, {550, 5, 5}, {1000, 10, 0}, {654, 6, 5}, {594, 5, 9}, {595, 6, 0}, {749, 7, 5}};
    for (const Case& c : cases) {
        // Starting at -1, which no case expects, exposes an output that was left unwritten.
        int whole = -1, tenth = -1;
        splitPlayerScore(c.score, whole, tenth);
        EXPECT_EQ(c.whole, whole) << c.score;
        EXPECT_EQ(c.tenth, tenth) << c.score;
    }
}

TEST(StatisticsRules, PossessionSharesAHundredFromTheTwoClocks)
{
    // Team 1 gets the rest of the hundred, so two empty clocks give 0 and 100. For 12345 and 54321
    // the unit is 666 and 12345 / 666 gives 18. For 199 and 1 the unit is 2, giving 99. The -40
    // clock is held at 0. The last pair adds up to more than a 32-bit int holds, so the sum needs
    // a wider type.
    struct Case {
        int p0, p1, team0;
    };
    // unit = max(1, (p0 + p1) / 100); team 0 = p0 / unit within 0-100.
    const Case cases[] = {{0, 0, 0},      {300, 700, 30},  {700, 300, 70}, {199, 1, 99},
                          {5000, 0, 100}, {1, 0, 1},       {50, 50, 50},   {12345, 54321, 18},
                          {-40, 10, 0},   {2000000000, 2000000000, 50}};
    for (const Case& c : cases) {
        int a = -1, b = -1;
        CStatisticsMenu::PossessionPercent(c.p0, c.p1, a, b);
        EXPECT_EQ(c.team0, a) << c.p0 << " " << c.p1;
        EXPECT_EQ(100 - c.team0, b) << c.p0 << " " << c.p1;
    }
}

TEST(StatisticsRules, PenaltyListShowsOnlyKicksTheRingStillHolds)
{
    // Latest kick 3: kicks 0-3. Past kick 9 only the last ten are live, in
    // the five rows that end with the latest, team 0's kicks on the left.
    struct Case {
        int counter, first, lowest;
    };
    // The first kick is always even, because a row is a pair. After kick 25 the last row is 24-25
    // and the five rows start at 16. After kick 10 the last row is 10-11, so the list starts at 2
    // and kick 1 is dropped although it is among the last ten.
    const Case cases[] = {{0, 0, 0}, {3, 0, 0}, {9, 0, 0}, {10, 2, 2}, {11, 2, 2}, {12, 4, 4}, {25, 16, 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.first, CStatisticsMenu::PenaltyListFirstKick(c.counter)) << c.counter;
        EXPECT_EQ(0, c.first % 2) << "even kicks stay on the left";
        // Runs two past the latest kick, so kicks not yet taken are checked to stay hidden.
        for (int j = 0; j <= c.counter + 2; ++j) {
            const bool live = j >= c.lowest && j <= c.counter && j >= c.counter - 9;
            EXPECT_EQ(live, CStatisticsMenu::PenaltyKickShown(j, c.counter)) << "kick " << j << " after " << c.counter;
        }
    }
}

TEST(StatisticsRules, ManOfTheMatchTieBreaks)
{
    using Row = CStatisticsMenu::RatingRow;
    // The tie-breaks read goals from item5, assists from item3 and time from item0. The helper
    // keeps the cases below in one readable argument order.
    auto row = [](int value, int team, int goals, int assists, int yellow, int red, int time) {
        Row r;
        r.value = value;
        r.team = team;
        r.item5 = goals;
        r.item3 = assists;
        r.yellow = yellow;
        r.red = red;
        r.item0 = time;
        return r;
    };
    // The winner is a team number or -1 for a draw, and chosen holds indices into rows, not
    // players.
    struct Case {
        const char* name;
        std::vector<Row> rows;
        int winner, human;
        std::vector<int> chosen;
    };
    // Most pairs are level except for the point that decides them. In the second case the human
    // side is 1 but team 0 won, and the row of team 0 is chosen, so the winner counts before the
    // human side. When nothing separates the rows both come back, and no rows give an empty list.
    const Case cases[] = {
        {"highest rating", {row(70, 0, 0, 0, 0, 0, 5), row(80, 1, 0, 0, 0, 0, 5)}, 0, 0, {1}},
        {"winner's player on a tie", {row(80, 1, 0, 0, 0, 0, 5), row(80, 0, 0, 0, 0, 0, 5)}, 0, 1, {1}},
        {"more goals", {row(80, 0, 1, 0, 0, 0, 5), row(80, 0, 2, 0, 0, 0, 5)}, 0, 0, {1}},
        {"more assists", {row(80, 0, 1, 2, 0, 0, 5), row(80, 0, 1, 1, 0, 0, 5)}, 0, 0, {0}},
        {"human side on a draw", {row(80, 0, 0, 0, 0, 0, 5), row(80, 1, 0, 0, 0, 0, 5)}, -1, 1, {1}},
        {"no red card", {row(80, 0, 0, 0, 0, 1, 5), row(80, 0, 0, 0, 0, 0, 5)}, 0, 0, {1}},
        {"fewer yellows", {row(80, 0, 0, 0, 1, 0, 5), row(80, 0, 0, 0, 0, 0, 5)}, 0, 0, {1}},
        {"more time", {row(80, 0, 0, 0, 0, 0, 5), row(80, 0, 0, 0, 0, 0, 9)}, 0, 0, {1}},
        {"no difference", {row(80, 0, 0, 0, 0, 0, 5), row(80, 0, 0, 0, 0, 0, 5)}, 0, 0, {0, 1}},
        {"no rows", {}, 0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.chosen, CStatisticsMenu::ChooseManOfMatch(c.rows, c.winner, c.human)) << c.name;
}

// --- The statistics screen over the match -------------------------------------------------

TEST_F(AfterMatch, HalfTimeFirstTapShowsRatingsThenTheMatchGoesOn)
{
    EndOfPeriod(MATCH_PERIOD_FIRST_HALF, 1, 0);
    CStatisticsMenu* s = Open<CStatisticsMenu>(26);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(0, s->m_nPage);
    // The window holds the eleven who play, in squad order.
    for (int k = 0; k < CStatisticsMenu::kWindowRows; ++k)
        EXPECT_GE(s->m_nScoreIndex[0][k], 0) << k;
    // The first tap turns the page from 0 to 1 and leaves the screen and the pending state alone.
    s->GoNext();
    EXPECT_EQ(1, s->m_nPage);
    EXPECT_EQ(26, factory->GetCurrentMenuId());
    EXPECT_EQ(bootState, game->GetPendingGameState());
    s->GoNext();
    EXPECT_EQ(bootState, game->GetPendingGameState()) << "half time does not leave the match";
    EXPECT_EQ(26, factory->GetCurrentMenuId());
}

TEST_F(AfterMatch, TheShotsRowShowsTheTeamsShotsAndShotsOnTarget)
{
    // Shots on target are capped by the shots, so 2 shots with 5 on target show 2 and 2. Negative
    // figures show as 0.
    const struct {
        int shots, onTarget;
        int showShots, showOnTarget;
    } cases[] = {{0, 0, 0, 0}, {9, 4, 9, 4}, {3, 3, 3, 3}, {2, 5, 2, 2}, {-1, -1, 0, 0}};
    for (const auto& c : cases) {
        for (int side = 0; side < 2; ++side) {
            TM()->GetFigures(side).m_nShots = (int16_t)c.shots;
            TM()->GetFigures(side).m_nShotsOnTarget = (int16_t)c.onTarget;
            // Score sheets that tell another story: the shooters' shots
            // include the shoot-out, and the keepers' saves and the goals
            // do not make shots on target.
            Team(side)->m_iOneMatchScore[9][PLY_SCORE_SHOT] = 12;
            Team(side)->m_iOneMatchScore[9][PLY_SCORE_GOAL] = 3;
            Team(1 - side)->m_iOneMatchScore[0][PLY_SCORE_SAVE] = 7;
        }
        // Reading waits for a loop of its own, because filling side 1 also writes the keeper's
        // saves of side 0.
        for (int side = 0; side < 2; ++side) {
            const CStatisticsMenu::TeamBlock b = CStatisticsMenu::ReadTeamBlock(TM(), side);
            EXPECT_EQ(c.showShots, b.counters[0]) << c.shots << " side " << side;
            EXPECT_EQ(c.showOnTarget, b.counters[1]) << c.onTarget << " side " << side;
        }
    }
}

TEST_F(AfterMatch, ShootOutPeriodDoesNotShowTheRatingsPage)
{
    // The goals are level and the period is the shoot-out, so the tap that would turn to the
    // ratings after an ordinary period must leave page 0 showing.
    EndOfPeriod(5, 3, 3);
    CStatisticsMenu* s = Open<CStatisticsMenu>(26);
    ASSERT_NE(nullptr, s);
    s->GoNext();
    EXPECT_EQ(0, s->m_nPage);
}

TEST_F(AfterMatch, FullTimeInACompetitionHandsTheMatchToTheRulerInOrder)
{
    // The ruler goes in before the screen is opened. Without one, full time takes the friendly's
    // road to the rematch screen instead.
    RecordingRuler* ruler = EnterCompetition();
    EndOfPeriod(MATCH_PERIOD_SECOND_HALF, 2, 1);
    CStatisticsMenu* s = Open<CStatisticsMenu>(26);
    ASSERT_NE(nullptr, s);
    s->GoNext();  // the ratings
    // Showing the ratings must hand nothing over yet; the calls come with the second tap.
    EXPECT_TRUE(ruler->calls.empty());
    factory->m_nLineUp[0] = 7;
    s->GoNext();
    // The whole list is compared, so an extra call fails as well as a missing one. IncRound would
    // add "round", which is not expected on this road.
    const std::vector<std::string> expected = {"cards 60", "record", "statistics", "scores 60"};
    EXPECT_EQ(expected, ruler->calls);
    EXPECT_EQ(2, ruler->result.m_nGoals[0]);
    EXPECT_EQ(1, ruler->result.m_nGoals[1]);
    EXPECT_FALSE(ruler->national);
    EXPECT_EQ(49, factory->GetCurrentMenuId()) << "the match-day results follow";
    EXPECT_EQ(CGameState::GS_MENU, game->GetPendingGameState());
}

TEST_F(AfterMatch, FullTimeOfAFriendlyLeadsToTheRematchScreen)
{
    EndOfPeriod(MATCH_PERIOD_SECOND_HALF, 0, 0);
    CStatisticsMenu* s = Open<CStatisticsMenu>(26);
    ASSERT_NE(nullptr, s);
    // Both places start out non-zero, one in the match info and one in the team, so the zeros
    // checked after the second tap prove a clearing and not just a default.
    Info()->m_SlotByte[0][3] = 2;
    Team(1)->m_slotBytes[4] = 1;
    s->GoNext();
    s->GoNext();
    EXPECT_EQ(50, factory->GetCurrentMenuId());
    EXPECT_EQ(CGameState::GS_MENU, game->GetPendingGameState());
    EXPECT_EQ(0, Info()->m_SlotByte[0][3]) << "the card and injury carry-over is cleared";
    EXPECT_EQ(0, Team(1)->m_slotBytes[4]);
}

TEST_F(AfterMatch, FriendlyWithANewTrophyShowsTheTrophyFirst)
{
    EndOfPeriod(MATCH_PERIOD_SECOND_HALF, 3, 0);
    CStatisticsMenu* s = Open<CStatisticsMenu>(26);
    ASSERT_NE(nullptr, s);
    CMyAchievement* trophies = game->GetMyAchievement();
    ASSERT_NE(nullptr, trophies);
    trophies->m_bNewAchievement = true;
    // Setting the page directly stands for the first tap, so the next GoNext leaves the match.
    s->m_nPage = 1;
    s->GoNext();
    EXPECT_EQ(CGameState::GS_TROPHY, game->GetPendingGameState());
    // The trophy state replaces the menu state, and the rematch screen's number is kept as the
    // place to return to.
    EXPECT_EQ(50, trophies->m_nReturnScreen);
}

TEST_F(AfterMatch, RatingColumnScrollsThroughThoseWhoPlayed)
{
    EndOfPeriod(MATCH_PERIOD_SECOND_HALF, 0, 1);
    // Three substitutes who came on (time on the pitch) and one who did not.
    for (int r : {12, 14, 15})
        Team(0)->m_iOneMatchScore[r][PLY_SCORE_RUN] = 20;
    CStatisticsMenu* s = Open<CStatisticsMenu>(26);
    ASSERT_NE(nullptr, s);
    const int first = s->m_nScoreIndex[0][0];
    // The window moves by players who have time on the pitch. Its last row goes from 10 to 12,
    // then 14, then 15, passing over 13.
    s->UpScoreIndex(0);
    EXPECT_EQ(12, s->m_nScoreIndex[0][CStatisticsMenu::kWindowRows - 1]);
    s->UpScoreIndex(0);
    s->UpScoreIndex(0);
    EXPECT_EQ(15, s->m_nScoreIndex[0][CStatisticsMenu::kWindowRows - 1]);
    s->UpScoreIndex(0);  // nobody further played
    EXPECT_EQ(15, s->m_nScoreIndex[0][CStatisticsMenu::kWindowRows - 1]);
    // Three steps up took effect, so five steps down go two beyond the top and must stop there.
    for (int i = 0; i < 5; ++i)
        s->DownScoreIndex(0);
    EXPECT_EQ(first, s->m_nScoreIndex[0][0]);
}

// --- Rematch, training, penalty question, game over -------------------------------------------

TEST_F(AfterMatch, RematchRestoresTheStartOfThePreviousMatch)
{
    // The snapshot fields hold the start to return to. The live formation 3, tactic 11 at 4 and
    // the two sendings-off are set differently below, so the restore has something to overwrite.
    Info()->m_nSnapFormation = 9;
    for (int i = 0; i < 11; ++i) {
        // Columns and rows follow different patterns, so a mix-up shows: player 7 gets column 2
        // and row 3.
        Info()->m_nSnapGridColumn[i] = i % 5;
        Info()->m_nSnapGridRow[i] = 10 - i;
    }
    // Snapshot slot k belongs to tactic words[k]. Slot 1 holds 2 and must come back as tactic 11,
    // replacing the 4 set below.
    const int words[5] = {0, 11, 13, 12, 18};
    for (int k = 0; k < 5; ++k)
        Info()->m_SnapTactic[k].m_nValue = k + 1;
    Info()->m_nFormation[0] = 3;
    Team(0)->SetTeamTactic(11, 4);
    Team(0)->m_bSentOff[5] = 1;
    Team(1)->m_bSentOff[2] = 1;
    CRematchMenu* r = Open<CRematchMenu>(50);
    ASSERT_NE(nullptr, r);
    r->m_nCursor = 0;
    r->GoNext();
    EXPECT_EQ(CGameState::GS_MATCH, game->GetPendingGameState());
    EXPECT_EQ(9, Info()->m_nFormation[0]);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(i % 5, Team(0)->GetPlayer(i)->m_nBaseCol) << i;
        EXPECT_EQ(10 - i, Team(0)->GetPlayer(i)->m_nBaseRow) << i;
    }
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(k + 1, Team(0)->GetTeamTactic(words[k])) << words[k];
    EXPECT_EQ(0, Team(0)->m_bSentOff[5]);
    EXPECT_EQ(0, Team(1)->m_bSentOff[2]);
}

TEST_F(AfterMatch, RematchLeaveAsksTheConfirmation)
{
    CRematchMenu* r = Open<CRematchMenu>(50);
    ASSERT_NE(nullptr, r);
    r->m_nCursor = 1;
    r->GoNext();
    EXPECT_EQ(109, factory->GetCurrentMenuId());
    EXPECT_EQ(12, factory->m_nFlow);
    // Choosing to leave just opens the question; the pending state must not change until it is
    // answered.
    EXPECT_EQ(bootState, game->GetPendingGameState());
}

TEST_F(AfterMatch, TrainingItemsGiveTheirModesAndOnlyTheyMarkTheStadium)
{
    struct Case {
        int cursor, mode, gameState;
        uint32_t marks[2];
    };
    // The first three items move the match to stadium 16 and set bit 16 in one of the two mark
    // words: the first word for modes 7 and 5, the second for mode 8. A gameState of 0 means the
    // pending state must still be bootState. Cursor -1 chooses nothing, so mode 4 stays as set
    // below.
    const Case cases[] = {{0, 7, CGameState::GS_MATCH, {1u << 16, 0}},
                          {1, 8, CGameState::GS_MATCH, {0, 1u << 16}},
                          {2, 5, CGameState::GS_MATCH, {1u << 16, 0}},
                          {3, 0, 0, {0, 0}},
                          {-1, 4, 0, {0, 0}}};
    for (const Case& c : cases) {
        // Rebuilds the game so that no case sees the marks or state of the one before. The
        // framework's own SetUp comes before the first of these and its TearDown after the last,
        // so the calls stay paired.
        TearDown();
        SetUp();
        CMyAchievement* trophies = game->GetMyAchievement();
        ASSERT_NE(nullptr, trophies);
        // Marks already present are kept aside, and the checks look at newly set bits alone.
        const uint32_t before[2] = {trophies->GetRecord().stadiums[0], trophies->GetRecord().stadiums[1]};
        CTrainingMenu* t = Open<CTrainingMenu>(22);
        ASSERT_NE(nullptr, t);
        // Mode 4 and stadium 3 differ from what the training items set, so a value left alone can
        // be told from one written.
        game->m_nAIType = 4;
        Info()->m_nStadium = 3;
        t->m_nCursor = c.cursor;
        t->GoNext();
        EXPECT_EQ(c.mode, game->m_nAIType) << c.cursor;
        EXPECT_EQ(c.gameState ? c.gameState : bootState, game->GetPendingGameState()) << c.cursor;
        EXPECT_EQ(c.marks[0], trophies->GetRecord().stadiums[0] & ~before[0]) << c.cursor;
        EXPECT_EQ(c.marks[1], trophies->GetRecord().stadiums[1] & ~before[1]) << c.cursor;
        if (c.cursor != 3) {  // the title screen sets up its own match
            EXPECT_EQ(c.gameState ? 16 : 3, Info()->m_nStadium) << c.cursor;
        }
        if (c.cursor == 3) {
            EXPECT_EQ(0, factory->GetCurrentMenuId()) << "the title";
        }
    }
}

TEST_F(AfterMatch, PenaltyQuestionNeedsTwoConfirmations)
{
    CPenaltyMenu* p = Open<CPenaltyMenu>(35);
    ASSERT_NE(nullptr, p);
    // The first GoNext on this item keeps the screen and the pending state; the second goes to the
    // title.
    p->m_nCursor = 1;
    p->GoNext();
    EXPECT_EQ(35, factory->GetCurrentMenuId());
    EXPECT_EQ(bootState, game->GetPendingGameState());
    p->GoNext();
    EXPECT_EQ(0, factory->GetCurrentMenuId());
    EXPECT_EQ(CGameState::GS_MENU, game->GetPendingGameState());
}

TEST_F(AfterMatch, GameOverWithoutARulerShowsTeamZeroAndStays)
{
    // Set before the screen opens; with no ruler installed, the kit shown comes from this team.
    Team(0)->m_iTeamID = 42;
    CGameOverMenu* g = Open<CGameOverMenu>(32);
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(42, g->m_nKitTeam);
    g->GoNext();
    EXPECT_EQ(32, factory->GetCurrentMenuId());
    struct Case {
        int height, factor;
    };
    // The factor stays at 3248 up to height 160 and then grows by 783 over 36 steps, with integer
    // division. Height 178 gives 783 * 18 / 36 = 391, so 3639, and height 195 gives 4009. Height
    // 196 reaches the full 4031.
    for (const Case& c : {Case{150, 3248}, Case{159, 3248}, Case{160, 3248}, Case{178, 3248 + 783 * 18 / 36},
                          Case{195, 3248 + 783 * 35 / 36}, Case{196, 4031}})
        EXPECT_EQ(c.factor, CGameOverMenu::HeightFactor(c.height)) << c.height;
    // The prompt blinks: over 30 frames counted from 1 it is shown in 20.
    int shown = 0;
    for (int f = 1; f <= 30; ++f)
        shown += CGameOverMenu::PromptVisible(f) ? 1 : 0;
    EXPECT_EQ(20, shown);
    struct Hub {
        int type, menu;
    };
    // Types 18 and 19 have hubs of their own; the other two types tried here share menu 19.
    for (const Hub& h : {Hub{18, 81}, Hub{19, 95}, Hub{0, 19}, Hub{7, 19}})
        EXPECT_EQ(h.menu, CGameOverMenu::HubOf(h.type)) << h.type;
}

}  // namespace

namespace {

// The client of a two-phone match, kept off the wire.
class ClientManager : public CMultiPlayerManager3 {
public:
    int SendData(const char*, int, int) override { return 0; }
    // Creates the game's own match states, so the tests exercise their message handling while
    // SendData drops what they send.
    std::unique_ptr<CMPM3State> CreateMatchStateObject(int state, int a, int b, int c) override
    {
        return CreateMatchMPState(this, GetAID(), state, a, b, c);
    }
};

}  // namespace

TEST_F(AfterMatch, TwoPhoneClientLeavesTheStatisticsOnlyOnceTheRatingsArrived)
{
    ClientManager mp;
    mp.m_pAIManager = ai;
    mp.StartBluetoothConnect();
    mp.EnterMPState(MPM3_STATE_RESULT, 0, 0, 0);
    ASSERT_TRUE(mp.IsCurrentMPState(MPM3_STATE_RESULT));
    CMenu::m_pMPManager = &mp;
    EndOfPeriod(MATCH_PERIOD_SECOND_HALF, 0, 0);
    CStatisticsMenu* s = Open<CStatisticsMenu>(26);
    ASSERT_NE(nullptr, s);
    s->GoNext();  // the ratings page
    // Setting the flag by hand leaves the missing ratings as the one thing that can hold the
    // screen.
    s->m_bGoOn = true;  // both players confirmed
    s->GoNext();
    EXPECT_EQ(26, factory->GetCurrentMenuId()) << "no ratings yet";
    EXPECT_EQ(bootState, game->GetPendingGameState());

    MPResultMessage m;
    m.ratingsReady = 1;
    uint8_t msg[kMsgResultBytes];
    BuildResultMessage(m, msg);
    // The message is handed straight to the current state, as if it had come from player 0, the
    // host.
    mp.m_pCurState->OnReceivedData(0, msg, kMsgResultBytes);
    s->GoNext();
    EXPECT_NE(26, factory->GetCurrentMenuId()) << "the ratings are in";
    // The menu's manager pointer is static and mp is local to this test, so it is cleared before
    // mp is destroyed.
    CMenu::m_pMPManager = nullptr;
}

namespace {

// Either phone of a two-phone match, kept off the wire; counts the restarts
// it sends and those it starts on itself.
class PhoneManager : public CMultiPlayerManager3 {
public:
    explicit PhoneManager(bool host)
    {
        // The host is marked as the parent directly, while the client takes its role from the
        // connect call.
        if (host)
            m_bIsParent = 1;
        else
            StartBluetoothConnect();
    }
    int SendData(const char* data, int size, int) override
    {
        // The first two bytes carry the message number, low byte first: 0x01 then 0x02 reads as
        // 0x0201. The size test comes first, so shorter data is not read.
        if (size >= 2 && (data[0] | (data[1] << 8)) == MPM3_MSG_RESTART)
            ++restartsSent;
        if (size >= 2 && (data[0] | (data[1] << 8)) == MPM3_MSG_LEAVE)
            ++leavesSent;
        return 0;
    }
    std::unique_ptr<CMPM3State> CreateMatchStateObject(int state, int a, int b, int c) override
    {
        return CreateMatchMPState(this, GetAID(), state, a, b, c);
    }
    // Counts the request in place of restarting, so the match under test stays as it is. It is
    // kept apart from restartsSent, which counts messages to the other phone.
    void OnMsg_RestartMatch() override { ++restarts; }
    int restartsSent = 0;
    int restarts = 0;
    int leavesSent = 0;
};

}  // namespace

TEST_F(AfterMatch, TwoPhonesLeaveTheStatisticsTogetherAndTheClientShowsTheHostsRatings)
{
    for (bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "client");
        PhoneManager mp(host);
        mp.m_pAIManager = ai;
        mp.EnterMPState(MPM3_STATE_RESULT, 0, 0, 0);
        auto* state = dynamic_cast<CMPM3State_Result*>(mp.m_pCurState);
        ASSERT_NE(nullptr, state);
        CMenu::m_pMPManager = &mp;
        EndOfPeriod(MATCH_PERIOD_SECOND_HALF, 1, 0);
        CStatisticsMenu* s = Open<CStatisticsMenu>(26);
        ASSERT_NE(nullptr, s);
        s->GoNext();  // the ratings page

        MPResultMessage m;
        // Ratings travel in tenths, so 72 stands for 7.2. Two different players on two different
        // sides would show a swapped index.
        m.ratings[0][3] = 72;
        m.ratings[1][0] = 55;
        uint8_t msg[kMsgResultBytes];
        // Captures the message by reference, so flags changed in m later go out with the next
        // call.
        auto deliver = [&]() {
            BuildResultMessage(m, msg);
            state->OnReceivedData(0, msg, kMsgResultBytes);
        };
        if (host) {
            // The host has no message to wait for and shows its own team's score, reduced to the
            // same byte form.
            EXPECT_EQ(RatingByte(Team(0)->GetPlyTotalScoreInOneMatch(3)), s->RatingTenths(0, 3));
        } else {
            deliver();
            EXPECT_EQ(72, s->RatingTenths(0, 3)) << "the host's ratings, not the client's own";
            EXPECT_EQ(55, s->RatingTenths(1, 0));
        }

        s->GoNext();
        EXPECT_EQ(1, state->m_bMyContinue);
        // DrawItems is also where the screen checks whether both players have gone on, so each
        // call here stands for one frame of waiting.
        s->DrawItems(nullptr);
        EXPECT_EQ(26, factory->GetCurrentMenuId()) << "the other player has not gone on";

        if (host) {
            uint8_t confirm[kMsgResultConfirmBytes];
            // The first 1 says the client goes on and the 0 that it has not asked for a rematch.
            // The host takes the confirmation into account in UpdateMPMState, before the next
            // frame is drawn.
            BuildResultConfirm(1, 0, confirm);
            state->OnReceivedData(1, confirm, kMsgResultConfirmBytes);
            state->UpdateMPMState();
        } else {
            // Both go-on flags arrive before the ratings do, and the client must still hold the
            // screen until ratingsReady follows.
            m.continueFlag[0] = m.continueFlag[1] = 1;
            deliver();
            s->DrawItems(nullptr);
            EXPECT_EQ(26, factory->GetCurrentMenuId()) << "both went on, but no ratings yet";
            m.ratingsReady = 1;
            deliver();
        }
        s->DrawItems(nullptr);
        EXPECT_NE(26, factory->GetCurrentMenuId()) << "both went on";
        // The menu is changed while the manager is still set, and the next pass then opens the
        // statistics afresh.
        factory->ChangeMenu(0, 0);
        CMenu::m_pMPManager = nullptr;
    }
}

TEST_F(AfterMatch, TwoPhoneRematchRestartsOnlyFromTheHostOnceBothAsked)
{
    for (bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "client");
        PhoneManager mp(host);
        mp.m_pAIManager = ai;
        mp.EnterMPState(MPM3_STATE_RESULT, 0, 0, 0);
        auto* state = dynamic_cast<CMPM3State_Result*>(mp.m_pCurState);
        ASSERT_NE(nullptr, state);
        CMenu::m_pMPManager = &mp;
        CRematchMenu* r = Open<CRematchMenu>(50);
        ASSERT_NE(nullptr, r);
        r->m_nCursor = 0;
        r->GoNext();
        // The choice has to be in the network state after this update, where the host's logic and
        // messages read it.
        r->UpdateDataFromMPManager();
        EXPECT_EQ(1, state->m_bMyRematch);
        if (host) {
            state->UpdateMPMState();
            r->UpdateDataFromMPManager();
            EXPECT_EQ(0, mp.restarts) << "the client has not asked";
            uint8_t confirm[kMsgResultConfirmBytes];
            // This time both values are 1: the client goes on and asks for the rematch.
            BuildResultConfirm(1, 1, confirm);
            state->OnReceivedData(1, confirm, kMsgResultConfirmBytes);
            // Several updates after both have asked must still give one restart message and one
            // local restart.
            for (int i = 0; i < 3; ++i)
                r->UpdateDataFromMPManager();
            EXPECT_EQ(1, mp.restartsSent);
            EXPECT_EQ(1, mp.restarts);
        } else {
            MPResultMessage m;
            // Even told that both players asked, the client neither sends a restart nor starts one
            // itself.
            m.rematchFlag[0] = m.rematchFlag[1] = 1;
            uint8_t msg[kMsgResultBytes];
            BuildResultMessage(m, msg);
            state->OnReceivedData(0, msg, kMsgResultBytes);
            r->UpdateDataFromMPManager();
            EXPECT_EQ(0, mp.restartsSent);
            EXPECT_EQ(0, mp.restarts) << "the host restarts both phones";
        }
        factory->ChangeMenu(0, 0);
        CMenu::m_pMPManager = nullptr;
    }
}

// The client waits on its half-time statistics for the host to go on. The
// host leaves the break once the client's go-on reached it; its result
// message that says so may be lost, and on a slow client the host's
// kick-off may be lost or overtaken within one frame by the state after it.
// Any state of play the host moves on to ends the client's wait; the break
// itself and a rematch do not.
TEST_F(AfterMatch, TwoPhoneClientLeavesTheBreakForWhicheverStateOfPlayTheHostMovedOnTo)
{
    struct Case {
        int state;
        bool goesOn;
    };
    // The two false cases are the result state, which is the break itself, and the choice of
    // sides, which belongs to a rematch.
    const Case cases[] = {{MPM3_STATE_KICK_OFF, true}, {MPM3_STATE_PLAYING, true}, {MPM3_STATE_PLACEMENT, true},
                          {MPM3_STATE_PENALTY, true},  {MPM3_STATE_CARD, true},    {MPM3_STATE_HALF_END, true},
                          {MPM3_STATE_RESULT, false},  {MPM3_STATE_CHOOSE_SIDE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        PhoneManager mp(false);
        mp.m_pAIManager = ai;
        mp.EnterMPState(MPM3_STATE_RESULT, 0, 0, 0);
        auto* state = dynamic_cast<CMPM3State_Result*>(mp.m_pCurState);
        ASSERT_NE(nullptr, state);
        CMenu::m_pMPManager = &mp;
        EndOfPeriod(MATCH_PERIOD_FIRST_HALF, 1, 0);
        CStatisticsMenu* s = Open<CStatisticsMenu>(26);
        ASSERT_NE(nullptr, s);
        MPResultMessage m;
        // The ratings are delivered first, so the wait below can be due to nothing but the host.
        m.ratingsReady = 1;
        uint8_t msg[kMsgResultBytes];
        BuildResultMessage(m, msg);
        state->OnReceivedData(0, msg, kMsgResultBytes);
        s->GoNext();  // the ratings page
        s->GoNext();  // this player goes on
        ASSERT_TRUE(s->m_bWaiting);
        s->DrawItems(nullptr);
        ASSERT_FALSE(s->m_bGoOn) << "the host has not gone on";

        // The host's go-on never arrives; its next state does.
        mp.EnterMPState((MPMANAGER3_STATE)c.state, 1, 0, 0);
        // Three frames are drawn but m_nBreakEnds must be 1, so the break is ended once and not
        // again on each frame.
        for (int frame = 0; frame < 3; ++frame)
            s->DrawItems(nullptr);
        EXPECT_EQ(c.goesOn, s->m_bGoOn);
        EXPECT_EQ(c.goesOn ? 1 : 0, s->m_nBreakEnds) << "the screen hands the match back for the next period";
        factory->ChangeMenu(0, 0);
        CMenu::m_pMPManager = nullptr;
    }
}

// Leaving from the rematch screen: the phone tells the other one that its
// player leaves, and goes to the title.
TEST_F(AfterMatch, TwoPhoneRematchLeaveTellsTheOtherPhone)
{
    for (bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "client");
        PhoneManager mp(host);
        mp.m_pAIManager = ai;
        mp.EnterMPState(MPM3_STATE_RESULT, 0, 0, 0);
        CMenu::m_pMPManager = &mp;
        CRematchMenu* r = Open<CRematchMenu>(50);
        ASSERT_NE(nullptr, r);
        r->m_nCursor = 1;
        // Opens the question; no leave message may go out at this point, which the count below
        // checks.
        r->GoNext();
        auto* confirm = dynamic_cast<CConfirmMenu*>(factory->GetCurrentMenu());
        ASSERT_NE(nullptr, confirm);
        ASSERT_EQ(CConfirmMenu::kKindQuitRematch, confirm->GetKind());
        EXPECT_EQ(0, mp.leavesSent) << "not before the player confirms";
        confirm->m_nCursor = 0;  // yes
        confirm->GoNext();
        // At least one message is required, as the leave may be sent more than once.
        EXPECT_GE(mp.leavesSent, 1);
        EXPECT_EQ(0, factory->GetCurrentMenuId());
        EXPECT_EQ(CGameState::GS_MENU, game->GetPendingGameState());
        // The title is already showing here, so the pointer can be cleared without a further menu
        // change.
        CMenu::m_pMPManager = nullptr;
    }
}

// The rematch screen's count-down runs out while neither player has chosen
// on this phone (the other may be choosing, or leaving): in a two-phone game
// of any link the screen stays with both choices open, asks nothing and
// tells the other phone nothing; the player can still choose afterwards.
TEST_F(AfterMatch, TwoPhoneRematchCountDownEndAsksNoQuestion)
{
    for (int mode : {1, 2, 3})
        for (bool host : {true, false}) {
            SCOPED_TRACE(std::string(host ? "host" : "client") + " mode " + std::to_string(mode));
            PhoneManager mp(host);
            mp.m_pAIManager = ai;
            mp.EnterMPState(MPM3_STATE_RESULT, 0, 0, 0);
            CMenu::m_pMPManager = &mp;
            // The link mode is static and read by the screen, so it is set before the screen opens
            // and put back to 0 at the end of the pass.
            CMultiPlayerManager3::m_iNetworkMode = mode;
            CRematchMenu* r = Open<CRematchMenu>(50);
            ASSERT_NE(nullptr, r);
            ASSERT_TRUE(r->m_bCountDown);
            // Read anew in each pass and compared after the count-down, since just a change caused
            // by the count-down matters here.
            const int gameState = game->GetPendingGameState();
            // Moves the clock to the screen's own limit, so one update fires the count-down
            // without waiting in real time.
            CMenu::m_uiCountDownMTime = r->m_uiCountDownLimit;
            r->UpdateCountDown();
            // Asserted first, because the checks that nothing happened would prove nothing if the
            // count-down had not fired.
            ASSERT_TRUE(r->m_bCountDownFired) << "the count-down ran out";
            EXPECT_EQ(50, factory->GetCurrentMenuId()) << "no question nobody asked for";
            EXPECT_EQ(gameState, game->GetPendingGameState());
            EXPECT_EQ(0, mp.leavesSent);
            EXPECT_FALSE(r->m_bWaiting) << "nor a rematch nobody asked for";
            // The player chooses later: LEAVE asks the question as ever.
            r->m_nCursor = 1;
            r->GoNext();
            EXPECT_EQ(109, factory->GetCurrentMenuId());
            factory->ChangeMenu(0, 0);
            CMenu::m_pMPManager = nullptr;
            CMultiPlayerManager3::m_iNetworkMode = 0;
        }
}
