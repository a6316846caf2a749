// The player career's information screens through the menu factory: the
// offer viewer's list, toggle and swipe; the transfer question and answer
// closing the season; the club history's totals and scrolling; the season
// statistics' arrows; the awards' rows; the squad list's window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "src/game/menus/ScreenNumberMenu.h"
#include "src/game/menus/hero/BALOfferSelectionMenu.h"
#include "src/game/menus/hero/BaLAwardMenu.h"
#include "src/game/menus/hero/BaLIndividualStatisticMenu.h"
#include "src/game/menus/hero/BaLMyTeamInfoPlayerMenu.h"
#include "src/game/menus/hero/BaLTransferInfoMenu.h"
#include "src/game/menus/hero/BaLTransferPopupMenu.h"
#include "src/game/menus/hero/BaLTransferResultMenu.h"
#include "src/game/menus/hero/BaLGrowthPopupMenu.h"
#include "src/game/menus/hero/BaLViewOfferMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

using editortest::EditorFixture;

// Starts from New(club, 3) and overwrites the counted fields, so anything not listed here keeps
// the value New gave it. The national team is not a parameter; tests that need it set nationalTeam
// afterwards.
BaLHeroStatistic Season(int club, int goals, int assists, int rating, int yellow = 0, int red = 0, int games = 0)
{
    BaLHeroStatistic r = BaLHeroStatistic::New(club, 3);
    r.goals = goals;
    r.assists = assists;
    r.rating = rating;
    r.yellowCards = yellow;
    r.redCards = red;
    r.appearances = games;
    return r;
}

// Puts a player career in place before each test, since the screens read the hero and his records
// from the current tournament. A test then picks its entry point: Offers stops at the offer list,
// StartAtClub goes on to the hub.
class HeroInfo : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        CTournament* t = CTournament::GetTournament();
        ASSERT_NE(t, nullptr);
        t->EnterTournament(CL_BECOME_LEGEND);
        t->CreateTypeTournament(CL_BECOME_LEGEND);
        ASSERT_NE(Career(), nullptr);
    }
    void TearDown() override
    {
        // gtest runs TearDown even after a failed ASSERT in SetUp, so the tournament may be null
        // here. It is left before the base fixture is taken down.
        if (CTournament* t = CTournament::GetTournament())
            t->ExitTournament();
        EditorFixture::TearDown();
    }
    CBecomeLegend* Career() { return CTournament::GetTournament()->GetBecomeLegend(); }
    // The first offers of a league, as the offers screen draws them.
    CBALOfferSelectionMenu* Offers(int group)
    {
        Career()->ChooseLeague(group);
        // The flag asks screen 94 to draw new offers on entry, so it must be set before Show.
        // While it is 0 the offers already drawn stay as they are.
        m_f->m_ucOfferRegen = 1;
        Show(94);
        auto* offers = Current<CBALOfferSelectionMenu>();
        // A wrong screen gives null, which is passed on so that the caller's own ASSERT_NE reports
        // it.
        if (offers)
            offers->m_bPopupDismissed = 1;
        return offers;
    }
    // A hero who has accepted the first offer of league group 5: the hub.
    void StartAtClub()
    {
        // Name, nation, looks and abilities are registered before the offers are asked for, so the
        // hero is complete when a club takes him. A failed ASSERT in this helper returns from the
        // helper only, not from the test that called it.
        CBecomeLegend* c = Career();
        c->RegistPlayerName("Hero");
        c->RegistPlayerNation(2);
        c->RegistPlayerOtherInfo(180, 75, 0, 1, 0x0400, 0, 0, 0, 0);
        c->BaLPlayerGenRandAbility();
        CBALOfferSelectionMenu* offers = Offers(5);
        ASSERT_NE(offers, nullptr);
        // The cursor is put on the first offer because GoNext accepts the one it stands on; screen
        // 95 is reached only after the change has settled.
        offers->m_nCursor = 0;
        offers->GoNext();
        Settle();
        ASSERT_EQ(m_f->GetCurrentMenuId(), 95);
    }
    // A finger put down at (x, y), moved by (dx, dy) in `steps` frames and
    // lifted.
    void Drag(int x, int y, int dx, int dy, int steps)
    {
        // Each touch gets a frame of its own, so the menu sees the press, every move and the lift
        // separately.
        Touch(EngineObjects::TOUCH_BEGAN, x, y);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before dividing makes the last step land exactly on (x + dx, y + dy).
            // Drag(600, 200, 40, 0, 2) passes x = 620 and then 640.
            Touch(EngineObjects::TOUCH_MOVED, x + dx * i / steps, y + dy * i / steps);
            Frame();
        }
        Touch(EngineObjects::TOUCH_ENDED, x + dx, y + dy);
        Frame();
    }
};

// --- The screens are the game's own ----------------------------------------------------

TEST_F(HeroInfo, EveryScreenOfTheseGroupsIsBuilt)
{
    for (int id : {97, 98, 99, 100, 101, 105, 129, 131}) {
        // The null check has to come first: dynamic_cast of a null pointer also gives null, so a
        // screen that was never built would pass the next check.
        ASSERT_NE(m_f->m_pMenus[id], nullptr) << id;
        EXPECT_EQ(dynamic_cast<CScreenNumberMenu*>(m_f->m_pMenus[id]), nullptr) << id;
    }
}

// --- Offer viewer -----------------------------------------------------------------------

TEST_F(HeroInfo, OfferViewerShowsTheClubTogglesItsPanelAndKeepsTheOffers)
{
    CBALOfferSelectionMenu* offers = Offers(6);
    ASSERT_NE(offers, nullptr);
    // Copied before the viewer opens, because the same menu object is compared again after coming
    // back.
    const int kept[3] = {offers->m_nOfferIndex[0], offers->m_nOfferIndex[1], offers->m_nOfferIndex[2]};
    // The flow picks the offer: 51 shows m_nOfferTeam[0] and 52 shows m_nOfferTeam[1], which is
    // why the club below is read from index 1.
    m_f->m_nFlow = 52;
    Show(105);
    auto* viewer = Current<CBaLViewOfferMenu>();
    ASSERT_NE(viewer, nullptr);
    const int club = Career()->m_nOfferTeam[1];
    EXPECT_EQ(viewer->ClubId(), club);
    _TeamDataBase info;
    CDataBase::LoadTeamInfo(club, &info);
    // More than eleven players are needed for the list to hold anyone beyond a starting line-up.
    ASSERT_GT(info.PlayerCount(), 11);
    EXPECT_EQ(viewer->PlayerCount(), info.PlayerCount());
    // Opening the viewer fills the factory's line-up with the identity order, so list row i is
    // player i of the club's record.
    for (int i = 0; i < viewer->PlayerCount(); ++i)
        EXPECT_EQ(m_f->m_nLineUp[i], i);
    EXPECT_EQ(viewer->Record(0).TeamID(), club);
    EXPECT_FALSE(viewer->m_bShowNext);
    EXPECT_TRUE(viewer->m_bShowBack);
    // First visit: the board; the toggle shows the profile page ten frames
    // later.
    EXPECT_EQ(viewer->m_view.board, 1);
    EXPECT_EQ(viewer->m_view.cardPage, 1);
    TapRect(TOUCH_PAGE_DOWN, 0);
    // Stops as soon as the toggle reports that it is done. The limit of 12 leaves two frames to
    // spare and keeps the test from hanging if the flag never comes.
    for (int i = 0; i < 12 && !viewer->m_view.toggleDone; ++i)
        Frame();
    EXPECT_EQ(viewer->m_view.board, 0);
    EXPECT_EQ(viewer->m_view.cardPage, 0);
    // A swipe right on the panel turns to the next page with the browse
    // sound; a list drag of 14 pixels moves one row with it too.
    viewer->m_sounds.clear();
    // The page turn also takes frames to finish, so the page number is read only after twelve
    // more. It goes from 0, where the toggle left it, to 1.
    Drag(600, 200, 40, 0, 2);
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_EQ(viewer->m_view.cardPage, 1);
    // Seven moves of 2 pixels add up to 14, so the list has to gather the distance over frames. A
    // finger moving down takes the selection from row 0 to row 1.
    Drag(200, 200, 0, 14, 7);
    EXPECT_EQ(viewer->Selected(), 1);
    // Exactly two sounds: one for the page turn and one for the list row. The toggle's own sounds
    // were cleared before the swipe.
    EXPECT_EQ(viewer->m_sounds, (std::vector<unsigned>{373, 373}));
    // Back: the offers stay; a second visit shows the panel again on page 1.
    RecordAt(94);
    // Going back must leave the regeneration flag at 0; otherwise screen 94 would draw new offers
    // and the kept indexes would no longer match.
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 94);
    EXPECT_EQ(m_f->m_ucOfferRegen, 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(offers->m_nOfferIndex[k], kept[k]);
    Show(105);
    // The menu object outlives the visit and remembers that the board was switched off, while the
    // page and the selection start again at 1 and 0.
    EXPECT_EQ(viewer->m_view.board, 0);
    EXPECT_EQ(viewer->m_view.cardPage, 1);
    EXPECT_EQ(viewer->Selected(), 0);
}

TEST_F(HeroInfo, OfferViewerListScrollsWithinTheSquadAndHoldsToThirty)
{
    ASSERT_NE(Offers(6), nullptr);
    const int club = Career()->m_nOfferTeam[0];
    // The database claims 40 players and a formation that does not exist.
    _TeamDataBase* rec = CDataBase::GetTeamRecord((unsigned short)club);
    ASSERT_NE(rec, nullptr);
    // Writes straight into the loaded database. The player count stands in two records, the team's
    // and its extended one, and both are set to 40 so that the limit of 30 is tested whichever one
    // is read.
    rec->data[_TeamDataBase::kPlayerCount] = 40;
    rec->data[_TeamDataBase::kFormation] = 200;
    CDataBase::GetTeamInfo((unsigned short)club)->data[STeamExDatabase::kPlayerCount] = 40;
    m_f->m_nFlow = 51;
    Show(105);
    auto* viewer = Current<CBaLViewOfferMenu>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->PlayerCount(), 30);
    // Number of steps down, then up, followed by the expected first visible line and the cursor's
    // row inside the window.
    struct Case {
        int downs, ups, top, row;
    };
    // The window has rows 0 to 10, and the list moves only when the cursor is already at an edge.
    // After 60 steps down the selection is 19 + 10 = 29, the last of 30; of 11 steps up, ten bring
    // the row to 0 and the eleventh moves the top to 18.
    const Case cases[] = {
        {5, 0, 0, 5}, {10, 0, 0, 10}, {11, 0, 1, 10}, {60, 0, 19, 10},  // 30 - 11 rows
        {60, 3, 19, 7}, {60, 11, 18, 0}, {0, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downs * 100 + c.ups);
        // Entering again puts the list back at the top, so the cases do not build on one another.
        Show(105);
        for (int i = 0; i < c.downs; ++i)
            viewer->OnItemMoveDown();
        for (int i = 0; i < c.ups; ++i)
            viewer->OnItemMoveUp();
        EXPECT_EQ(viewer->m_view.listTop, c.top);
        EXPECT_EQ(viewer->m_view.cursorRow, c.row);
    }
    // Key steps make no sound; Next does nothing.
    EXPECT_TRUE(viewer->m_sounds.empty());
    viewer->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 105);
    // Page turns wrap both ways.
    viewer->m_view.cardPage = 2;
    // There are three pages, 0 to 2: a step right from 2 gives 0 and a step left from 0 gives 2.
    viewer->OnItemMoveRight();
    EXPECT_EQ(viewer->m_view.cardPage, 0);
    viewer->OnItemMoveLeft();
    EXPECT_EQ(viewer->m_view.cardPage, 2);
    // The skills list scrolls only past five lines and restarts below.
    EXPECT_EQ(CBaLViewOfferMenu::StepSkillScroll(0, 5, 5), 0);
    // Six skills are one more than the five lines that fit, so the offset starts to move. With
    // five skills it stays at 0, and from 75 it jumps to -70 to run in again.
    EXPECT_EQ(CBaLViewOfferMenu::StepSkillScroll(0, 6, 5), 1);
    EXPECT_EQ(CBaLViewOfferMenu::StepSkillScroll(75, 6, 5), -70);
    // A build index past the five words shows the first.
    _PlayerDataBase p;
    // All other bytes are zero, so the two texts checked below can depend only on the look bytes
    // set out of range here.
    std::memset(&p, 0, sizeof p);
    p.data[_PlayerDataBase::kLook2] = 9;
    p.data[_PlayerDataBase::kLook1] = 0xFF;
    EXPECT_EQ(CBaLViewOfferMenu::LeanText(p), 1320);
    EXPECT_EQ(CBaLViewOfferMenu::FootText(p), 2126);
}

// --- Transfer question and answer ------------------------------------------------------

TEST_F(HeroInfo, DecliningTheTransferClosesTheSeasonWithoutMoving)
{
    StartAtClub();
    CBecomeLegend* c = Career();
    const int club = c->GetHero().m_nClubTeam;
    const int years = c->GetYearCount();
    // Set to a value that no club has, so the check after Show proves that opening the question
    // writes the hero's club here.
    c->m_nWindowClub = -1;
    Show(97);
    auto* question = Current<CBaLTransferPopupMenu>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(c->m_nWindowClub, club);
    EXPECT_FALSE(question->m_bShowNext);
    EXPECT_FALSE(question->m_bShowBack);
    // Item 1 is the refusal: the year count goes up by one, yet the hero's club stays the same.
    // Item 0, tested below, leaves the season open and goes to screen 16.
    EXPECT_EQ(TapRect(TOUCH_ITEM, 1), 95);
    EXPECT_EQ(c->GetYearCount(), years + 1);
    EXPECT_EQ(c->GetHero().m_nClubTeam, club);
    // Asking leads to the club picker with the transfer flow.
    Show(97);
    editortest::WordsRecorder* picker = RecordAt(16);
    EXPECT_EQ(TapRect(TOUCH_ITEM, 0), 16);
    EXPECT_EQ(picker->m_words.flow, 24);
}

TEST_F(HeroInfo, TransferAnswerShowsTheOutcomeAndItsButtonClosesTheSeason)
{
    StartAtClub();
    CBecomeLegend* c = Career();
    for (int done : {0, 1}) {
        SCOPED_TRACE(done);
        // The outcome is set by hand, so both answers can be shown without playing through a
        // transfer.
        c->GetHero().m_bTransferAccepted = (uint8_t)done;
        // Read again in each pass, because the button closes a season every time and the count
        // grows by one per pass.
        const int years = c->GetYearCount();
        Show(98);
        auto* answer = Current<CBaLTransferResultMenu>();
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->m_bTransferDone, done == 1);
        EXPECT_EQ(TapRect(TOUCH_ITEM, 0), 95);
        EXPECT_EQ(c->GetYearCount(), years + 1);
    }
}

// --- Growth popup -----------------------------------------------------------------------

TEST_F(HeroInfo, GrowthPopupListsTheNewSkillsByFlowAndClearsThemOnItsWayToTheHub)
{
    StartAtClub();
    CBecomeLegendPlayer& hero = Career()->GetHero();
    // Flow 31 lists no skills even though flags are set, while 32 and 33 list all the new ones.
    struct Case {
        int flow;
        int listed;  // skills listed: indexes 0, 2 and 6 are new
    };
    const Case cases[] = {{31, 0}, {32, 3}, {33, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flow);
        // Cleared first, so each pass starts with exactly the flags 0, 2 and 6, whatever the pass
        // before left.
        hero.ClearNewSPArray();
        hero.m_newSP[0] = hero.m_newSP[2] = hero.m_newSP[6] = 1;
        m_f->m_nFlow = k.flow;
        Show(101);
        auto* popup = Current<CBaLGrowthPopupMenu>();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->m_nSkills, k.listed);
        if (k.listed == 3) {
            // The new skills are packed to the front in rising order: flags 0, 2 and 6 fill
            // entries 0, 1 and 2. The text is then looked up by the stored skill index, so entry 2
            // leads to kSkillText[6].
            EXPECT_EQ(popup->m_skills[0], 0);
            EXPECT_EQ(popup->m_skills[1], 2);
            EXPECT_EQ(popup->m_skills[2], 6);
            EXPECT_EQ(CBaLGrowthPopupMenu::kSkillText[popup->m_skills[2]], 226);
        }
        EXPECT_TRUE(popup->m_bShowNext);
        EXPECT_FALSE(popup->m_bShowBack);
        // Back does nothing; a tap on the panel clears the flags and opens the hub.
        popup->GoBack();
        EXPECT_EQ(m_f->GetCurrentMenuId(), 101);
        // The flags are cleared in every flow, also in 31 where none were listed, so old news
        // cannot appear at a later visit.
        EXPECT_EQ(TapRect(TOUCH_ITEM, 0), 95);
        for (int i = 0; i < CBaLGrowthPopupMenu::kSkillCount; ++i)
            EXPECT_EQ(hero.m_newSP[i], 0) << i;
    }
    // Once cleared, a second visit lists nothing.
    m_f->m_nFlow = 32;
    Show(101);
    auto* popup = Current<CBaLGrowthPopupMenu>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_nSkills, 0);
}

// --- Club history -----------------------------------------------------------------------

TEST_F(HeroInfo, ClubHistoryTotalsTakeTheMeanRatingOfTheSeasons)
{
    struct Case {
        std::vector<int> ratings;
        int mean;
    };
    // The mean is cut off, not rounded: 70 + 65 = 135, halved gives 67. Seasons rated 0 still
    // count in the divisor, so 99, 0, 0 gives 33, and an empty list gives 0 instead of dividing by
    // zero.
    const Case cases[] = {
        {{}, 0}, {{64}, 64}, {{1, 2, 3}, 2}, {{70, 65}, 67}, {{59, 60, 60, 61}, 60}, {{99, 0, 0}, 33},
    };
    for (const Case& c : cases) {
        std::vector<BaLHeroStatistic> records;
        for (size_t i = 0; i < c.ratings.size(); ++i)
            records.push_back(Season(20, (int)i + 1, 2, c.ratings[i], 1, (int)i % 2));
        // The totals come in the order goals, assists, mean rating, yellow cards, red cards. For
        // four seasons the goals are 1 + 2 + 3 + 4 = 10, the assists 8, the yellow cards 4, and
        // the red cards 2, from every second season.
        const auto t = CBaLTransferInfoMenu::Totals(records);
        const int n = (int)records.size();
        EXPECT_EQ(t[0], n * (n + 1) / 2);
        EXPECT_EQ(t[1], 2 * n);
        EXPECT_EQ(t[2], c.mean) << c.ratings.size();
        EXPECT_EQ(t[3], n);
        EXPECT_EQ(t[4], n / 2);
    }
    char label[32];
    // The season number counts from 2010, so 1 gives 2011-2012. The last argument chooses the
    // separator: 0 gives a hyphen and 2 a slash.
    CBaLTransferInfoMenu::SeasonLabel(label, sizeof label, 1, 0);
    EXPECT_STREQ(label, "2011-2012");
    CBaLTransferInfoMenu::SeasonLabel(label, sizeof label, 5, 2);
    EXPECT_STREQ(label, "2015/2016");
}

TEST_F(HeroInfo, ClubHistoryScrollsOneSeasonPerFourteenPixelsWithinFifteen)
{
    StartAtClub();
    // A reference to the career's own list, so the menu sees the six seasons when it is opened
    // afterwards.
    std::vector<BaLHeroStatistic>& records = Career()->GetAllHeroRecrodsClub();
    records.clear();
    for (int s = 0; s < 6; ++s)
        records.push_back(Season(20 + s, s, 0, 60, 0, 0, 30 + s));
    Show(99);
    auto* history = Current<CBaLTransferInfoMenu>();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->m_records.size(), 6u);
    // The goals are 0 to 5, and their sum is 15.
    EXPECT_EQ(history->m_totals[0], 15);
    // A finger moving up 14 pixels scrolls one season: rows show records 1-5.
    Drag(400, 300, 0, -14, 7);
    EXPECT_EQ(history->m_nScroll, 1);
    EXPECT_EQ(history->m_sounds, std::vector<unsigned>{373});
    // 13 pixels do nothing; outside the table nothing starts.
    Drag(400, 300, 0, -13, 13);
    Drag(100, 300, 0, -60, 6);
    EXPECT_EQ(history->m_nScroll, 1);
    // Down brings it back and stops at 0 without a sound.
    Drag(400, 200, 0, 60, 6);
    // The 60 pixels are worth four seasons, but only one is left to scroll back. Only that step
    // sounds, which makes two sounds in all.
    EXPECT_EQ(history->m_nScroll, 0);
    EXPECT_EQ(history->m_sounds.size(), 2u);
    for (int i = 0; i < 30; ++i)
        history->OnItemSlideUp();
    // The limit is a fixed 15 and does not follow the number of records; six are loaded here.
    EXPECT_EQ(history->m_nScroll, 15);
    for (int i = 0; i < 30; ++i)
        history->OnItemSlideDown();
    EXPECT_EQ(history->m_nScroll, 0);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 95);
}

// --- Season statistics ------------------------------------------------------------------

TEST_F(HeroInfo, SeasonStatisticsStepThroughTheKeptSeasons)
{
    StartAtClub();
    CBecomeLegend* c = Career();
    // One season: no arrows.
    m_f->m_nFlow = 62;
    Show(129);
    auto* stats = Current<CBaLIndividualStatisticMenu>();
    ASSERT_NE(stats, nullptr);
    // A hero who has just joined his club has one season, so there is nothing to step to and touch
    // variant 0 is used. Several seasons give variant 1.
    EXPECT_EQ(stats->m_nRecordCount, 1);
    EXPECT_EQ(stats->m_nTouchVariant, 0);
    EXPECT_EQ(stats->m_nTeamId, c->GetHero().m_nClubTeam);
    // Three club seasons and two national ones.
    std::vector<BaLHeroStatistic>& club = c->GetAllHeroRecrodsClub();
    club = {Season(20, 1, 0, 50), Season(21, 2, 0, 60), Season(22, 3, 0, 70)};
    std::vector<BaLHeroStatistic>& national = c->GetAllHeroRecrodsNational();
    national = {Season(20, 0, 0, 0), Season(21, 0, 0, 0)};
    // Season fills in the club only, so the national team, which flow 63 shows instead, is set
    // separately.
    national[0].nationalTeam = 7;
    national[1].nationalTeam = 8;
    // The lists were replaced while the screen was open. It is entered again so that it counts
    // them and picks its touch variant anew.
    Show(129);
    EXPECT_EQ(stats->m_nTouchVariant, 1);
    stats->m_nSeason = 0;
    struct Case {
        bool right;
        int season, team;
    };
    // Steps stop at both ends without wrapping: left from season 0 stays at club 20, and a second
    // step right from season 2 stays at club 22.
    const Case steps[] = {{false, 0, 20}, {true, 1, 21}, {true, 2, 22}, {true, 2, 22}, {false, 1, 21}};
    for (const Case& s : steps) {
        if (s.right)
            stats->OnItemMoveRight();
        else
            stats->OnItemMoveLeft();
        EXPECT_EQ(stats->m_nSeason, s.season);
        EXPECT_EQ(stats->m_nTeamId, s.team);
    }
    // A season past the kept records shows the last one.
    stats->m_nSeason = 9;
    // Shown limits the index by itself: season 9 of three gives the third record, the one with 3
    // goals.
    ASSERT_NE(stats->Shown(), nullptr);
    EXPECT_EQ((int)stats->Shown()->goals, 3);
    m_f->m_nFlow = 63;
    Show(129);
    stats->m_nSeason = 1;
    // In the national flow, season 1 steps back to season 0, whose national team is 7; the club
    // list would have given 20.
    stats->OnItemMoveLeft();
    EXPECT_EQ(stats->m_nTeamId, 7);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0, 1), 95);
}

// --- Awards and squad list --------------------------------------------------------------

TEST_F(HeroInfo, AwardsShowTheirRowsAndBackKeepsTheLeagueList)
{
    StartAtClub();
    struct Case {
        int flow, rows, height, maxShown;
    };
    // The flow decides which list is shown, along with its number of rows and their height.
    const Case cases[] = {{64, 10, 21, 10}, {65, 11, 19, 11}, {66, 6, 24, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        m_f->m_nFlow = c.flow;
        Show(131);
        auto* awards = Current<CBaLAwardMenu>();
        ASSERT_NE(awards, nullptr);
        EXPECT_EQ(awards->m_nRows, c.rows);
        EXPECT_EQ(awards->m_nRowHeight, c.height);
        // Only an upper bound holds for all flows, since a list may have fewer entries than the
        // screen has rows.
        EXPECT_LE(awards->ShownRows(), c.maxShown);
        EXPECT_EQ(awards->m_nCursor, 0);
        EXPECT_FALSE(awards->m_bShowNext);
        if (c.flow == 64) {
            EXPECT_EQ(awards->ShownRows(), std::min<int>(10, (int)awards->m_promising.size()));
        } else if (c.flow == 65) {
            EXPECT_EQ(awards->ShownRows(), (int)std::min<size_t>(11, awards->m_best11.size()));
        }
        EXPECT_EQ(TapRect(TOUCH_BACK, 0), 95);
        // Leaving sets flow 27, whichever of the three award lists was open.
        EXPECT_EQ(m_f->m_nFlow, 27);
    }
    // Fewer young players than ten: only those.
    m_f->m_nFlow = 64;
    Show(131);
    auto* awards = Current<CBaLAwardMenu>();
    awards->m_promising.resize(3);
    EXPECT_EQ(awards->ShownRows(), 3);
    // A player-of-the-season index outside the eleven shows nothing.
    m_f->m_nFlow = 66;
    Show(131);
    // The menu object is the same one for all three flows, so the earlier pointer still serves. An
    // index outside the eleven must give no rows instead of being used for a lookup.
    awards->m_nBestPlayer = 40;
    EXPECT_EQ(awards->ShownRows(), 0);
}

TEST_F(HeroInfo, SquadListWindowStaysWithinTheList)
{
    StartAtClub();
    m_f->m_nFlow = 25;
    Show(100);
    auto* squad = Current<CBaLMyTeamInfoPlayerMenu>();
    ASSERT_NE(squad, nullptr);
    const int n = (int)squad->m_players.size();
    // The window is six lines high, so a longer list is needed for it to move at all.
    ASSERT_GT(n, 6);
    EXPECT_EQ(squad->m_nTeamId, Career()->GetMyTeamId());
    EXPECT_FALSE(squad->Step(-1));
    for (int i = 0; i < 40; ++i)
        squad->OnItemMoveDown();
    // The last position keeps six players in view, hence n - 6; further steps down change nothing.
    // A step left then moves the window up by one line.
    EXPECT_EQ(squad->m_nFirstLine, n - 6);
    squad->OnItemMoveLeft();
    EXPECT_EQ(squad->m_nFirstLine, n - 7);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 95);
}


// --- The hero's part of a match ------------------------------------------------------------

TEST_F(HeroInfo, AMatchBooksTheHerosRatingGrowthCardsAndManOfTheMatch)
{
    struct Points {
        int rating, points;
    };
    // The pairs sit on both sides of the limits, such as 599 and 600 or 649 and 650. Ratings are a
    // hundred times the usual mark, so 720 stands for 7.2 and earns 50 points.
    const Points table[] = {{0, 20}, {599, 20}, {600, 25}, {649, 25}, {650, 30}, {700, 50}, {750, 60}, {799, 60},
                            {800, 80}, {1000, 80}};
    for (const Points& p : table)
        EXPECT_EQ(CBecomeLegend::GrowthPointsForRating(p.rating), p.points) << p.rating;

    StartAtClub();
    CBecomeLegend* c = Career();
    CBecomeLegendPlayer& hero = c->GetHero();
    const int club = c->GetMyTeamId();
    // The average shown comes from this score and not from the match ratings: 684 / 10 gives 68 in
    // every case below.
    for (PlayerGoalAssist& p : c->GetClubPlayers())
        if (p.playerId == CBecomeLegend::kHeroId)
            p.score = 684;  // 6.8 shown
    struct Case {
        int side, slot, heroRating, best, growth, manOfMatch;
    };
    const Case cases[] = {
        {0, 3, 720, 720, 50, 1},   // a tie counts for the hero
        {1, 5, 640, 700, 25, 0},   // the away side's ratings start at 30
        {0, 200, 0, 700, 20, 0},   // a slot past the list: no rating
    };
    int manOfMatch = 0, yellow = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.side * 1000 + k.slot);
        hero.m_nClubSlot = (uint8_t)k.slot;
        hero.m_bInClubLineup = 1;
        MatchResult result;
        result.m_nTeamID[k.side] = (uint16_t)club;
        // The other side gets a different id, so the hero's club is found on side k.side only.
        result.m_nTeamID[1 - k.side] = (uint16_t)(club + 1);
        std::vector<uint16_t> ratings(60, 500);
        ratings[7] = (uint16_t)k.best;
        // Both teams share one list with 30 places a side. Slot 5 of the away side is 30 + 5 = 35,
        // while slot 200 gives 200, past the 60 entries, so no rating or card is written for it.
        const size_t at = (size_t)(30 * k.side + k.slot);
        if (at < ratings.size())
            ratings[at] = (uint16_t)k.heroRating;
        std::vector<PlayerCardsInjuryInfo> cards(60);
        if (at < cards.size())
            cards[at].m_nYellowCards = 1;
        // Points and score sum run on from match to match, so the values before the call are kept
        // and only the differences are checked.
        const int growth = hero.m_nGrowthPoints, sum = hero.m_nClubScoreSum;
        c->UpdateHeroAfterMatch(result, ratings, cards, false);
        EXPECT_EQ(hero.m_nGrowthPoints - growth, k.growth);
        EXPECT_EQ(hero.m_nClubScoreSum - sum, k.heroRating);
        EXPECT_EQ(c->GetMatchCommentData()->score, k.heroRating);
        EXPECT_EQ(hero.m_nClubAverage, 68);
        // The season record adds up over the three matches: man of the match goes 1, 1, 1 and
        // yellow cards 1, 2, 2. CheckManOfMatch, in contrast, answers for the latest match alone.
        manOfMatch += k.manOfMatch;
        yellow += at < cards.size() ? 1 : 0;
        const BaLHeroStatistic* rec = c->GetYearHeroRecrodsClub(c->GetCurYearSlot());
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ((int)rec->rating, 68);
        EXPECT_EQ((int)rec->manOfMatch, manOfMatch);
        EXPECT_EQ((int)rec->yellowCards, yellow);
        EXPECT_EQ(c->CheckManOfMatch(), k.manOfMatch == 1);
    }
    // From the bench after a good match: into the starting line-up.
    hero.m_nClubSlot = 20;
    hero.m_bInClubLineup = 0;
    MatchResult result;
    result.m_nTeamID[0] = (uint16_t)club;
    c->UpdateHeroAfterMatch(result, std::vector<uint16_t>(60, 500), std::vector<PlayerCardsInjuryInfo>(60), false);
    // Slots 0 to 10 are the starting eleven, so any result below 11 shows that he left slot 20 on
    // the bench.
    EXPECT_LT(hero.m_nClubSlot, 11);
}

}  // namespace
