// The online league's screens through the menu factory: the rules and the
// way in, the hub's buttons by round and its match set-up, the calendar's
// list, the question, and the ranking screen against the local online
// service: its pages, the club filter, the score submission and the score
// kept when a submission fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "src/Online/OnlineManager.h"
#include "src/Online/IPhoneSocket.h"
#include "src/game/MyAchievement.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/online/KXLeagueCalendarMenu.h"
#include "src/game/menus/online/KXLeagueMainMenu.h"
#include "src/game/menus/online/KXLeagueRankingMenu.h"
#include "src/game/menus/online/KXRuleMenu.h"
#include "src/game/menus/online/SubmitConfirmMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/KXLeagueRuler.h"
#include "src/system/StringInGame.h"
#include "tests/engine/render/NullCanvas.h"
#include "tests/online_service/ServiceProcess.h"
#include "tests/src/Online/OnlineTestSupport.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

using editortest::EditorFixture;

const uint16_t kUserClub = 120;

class KXLeagueScreens : public EditorFixture {
protected:
    void TearDown() override
    {
        COnlineManager::Destory();
        if (CTournament* t = CTournament::GetTournament())
            t->ExitTournament();
        EditorFixture::TearDown();
    }
    // A new online league with the user's club, as the club choice leaves it.
    CKXLeagueRuler* StartLeague()
    {
        CTournament* t = CTournament::GetTournament();
        t->EnterTournament(CL_ONLINE_LEAGUE);
        EXPECT_TRUE(t->NewTournament());
        t->SetInTournament(true);
        t->InitTournament(kUserClub);
        return CTournament::GetKXLeague();
    }
    static void Play(CKXLeagueRuler* r, int rounds, uint16_t mine = 1, uint16_t theirs = 0)
    {
        for (int i = 0; i < rounds; ++i) {
            const uint32_t m = r->GetCurMatch();
            r->SetCurMatchRecord(MatchResult{{(uint16_t)m, (uint16_t)(m >> 16)}, {mine, theirs}});
            r->IncRound();
        }
    }
    _NewMatchInfo* MatchInfo()
    {
        CAIManager* ai = m_game->GetAIManager();
        CDevice* d = ai ? ai->GetDevice() : nullptr;
        return d ? d->GetMatchInfo() : nullptr;
    }
};

TEST_F(KXLeagueScreens, RulesLeadToTheClubChoiceAndBack)
{
    RecordAt(16);
    RecordAt(11);
    Show(43);
    CKXRuleMenu* rules = Current<CKXRuleMenu>();
    ASSERT_NE(rules, nullptr);
    EXPECT_GT(rules->m_nLines, 0) << "the rules text is laid out";
    const int start = rules->m_nScroll;
    Frame();
    EXPECT_LT(rules->m_nScroll, start) << "the text creeps upwards";
    EXPECT_EQ(TapRect(TOUCH_NEXT, 0), 16);
    EXPECT_EQ(m_f->m_nFlow, 10);
    Show(43);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 11);
    EXPECT_EQ(m_f->m_nFlow, -1);
}

TEST_F(KXLeagueScreens, HubButtonsFollowTheRound)
{
    CKXLeagueRuler* r = StartLeague();
    ASSERT_NE(r, nullptr);
    struct Case {
        int round;
        int shown;
        int tappedRow;
        int screen;  // where the tap leads; 36 when nothing happens
    } cases[] = {
        {0, 3, 3, 36},  // the fourth row does not exist
        {0, 3, 1, 37},
        {5, 5, 4, 16},
        {5, 5, 3, 26},
        {7, 4, 4, 36},
        {7, 4, 3, 26},
    };
    for (int id : {16, 26, 37})
        RecordAt(id);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.round) + " row " + std::to_string(c.tappedRow));
        Play(r, c.round - r->GetCurRound());
        ASSERT_EQ(r->GetCurRound(), c.round);
        EXPECT_EQ((int)CKXLeagueMainMenu::ShownActions(c.round).size(), c.shown);
        Show(36);
        ASSERT_NE(Current<CKXLeagueMainMenu>(), nullptr);
        EXPECT_EQ(TapRect(TOUCH_ITEM, c.tappedRow), c.screen);
        if (c.screen == 16 || c.screen == 26) {
            EXPECT_EQ(m_f->m_nFlow, 10);
        }
    }
}

TEST_F(KXLeagueScreens, NextMatchWritesTheMatchSetUp)
{
    CKXLeagueRuler* r = StartLeague();
    ASSERT_NE(r, nullptr);
    Play(r, 2);
    RecordAt(2);
    Show(36);
    _NewMatchInfo* info = MatchInfo();
    ASSERT_NE(info, nullptr);
    info->m_nControlMode = 3;
    EXPECT_EQ(TapRect(TOUCH_ITEM, 0), 2);
    const uint32_t m = r->GetCurMatch();
    EXPECT_EQ((uint16_t)m, kUserClub);
    EXPECT_EQ(info->m_nTeamID[0], kUserClub);
    EXPECT_EQ(info->m_nTeamID[1], (uint16_t)(m >> 16));
    EXPECT_EQ(info->m_nStadium, CDataBase::GetTeamHomeStadium(kUserClub));
    EXPECT_EQ(info->m_nWeather, 0);
    EXPECT_EQ(info->m_nNight, 0);
    EXPECT_EQ(info->m_nBallType, 0);
    EXPECT_EQ(info->m_nControlMode, 0) << "a normal match";
    EXPECT_EQ(m_f->m_nFlow, 10);
}

TEST_F(KXLeagueScreens, ClubChangeOfASavedLeagueKeepsItsRounds)
{
    CKXLeagueRuler* r = StartLeague();
    ASSERT_NE(r, nullptr);
    Play(r, 5, 2, 0);
    CTournament* t = CTournament::GetTournament();
    ASSERT_TRUE(t->SaveTournament());
    t->ExitTournament();
    // The rules' way in: the picker loads the saved league.
    m_f->m_nFlow = 10;
    Show(16);
    r = CTournament::GetKXLeague();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->GetCurRound(), 5);
    EXPECT_EQ(TapRect(TOUCH_NEXT, 0), 36);
    r = CTournament::GetKXLeague();
    ASSERT_NE(r, nullptr);
    const uint16_t club = r->GetMyTeamId();
    EXPECT_EQ(r->GetCurRound(), 5);
    EXPECT_EQ(r->GetOnlineScore(), 35);
    for (int i = 0; i < CKXLeagueRuler::kCycleRounds; ++i) {
        const MatchResult m = r->GetRoundMatchResults(i)[0];
        EXPECT_EQ(m.m_nGoals[0] != 0xFFFF, i < 5) << "round " << i << " keeps its result";
        if (i >= 5) {
            EXPECT_EQ(m.m_nTeamID[0], club) << i;
            EXPECT_NE(m.m_nTeamID[1], club) << i;
        }
    }
}

TEST_F(KXLeagueScreens, CalendarListScrollsWithinItsRows)
{
    CKXLeagueRuler* r = StartLeague();
    ASSERT_NE(r, nullptr);
    Show(37);
    CKXLeagueCalendarMenu* cal = Current<CKXLeagueCalendarMenu>();
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(cal->RowCount(), 323);
    EXPECT_EQ(cal->m_nScroll, 40);
    int y = 0;
    ASSERT_TRUE(cal->ThumbY(y));
    EXPECT_EQ(y, 176 + (4640 - 116 * 40) / (50 * 323 - 250));
    // A long drag upwards stops at the last row.
    for (int swipe = 0; swipe < 80; ++swipe) {
        Touch(EngineObjects::TOUCH_BEGAN, 400, 390);
        Frame();
        Touch(EngineObjects::TOUCH_MOVED, 400, 150);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, 400, 150);
        Frame();
    }
    EXPECT_EQ(cal->m_nScroll, 290 - 50 * 323);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 36);
    // Without rounds to scroll the track has no length and no thumb.
    CTournament::GetTournament()->ExitTournament();
    EXPECT_EQ(cal->RowCount(), 0);
    EXPECT_FALSE(cal->ThumbY(y));
}

TEST_F(KXLeagueScreens, QuestionAnswersReturnToTheHub)
{
    StartLeague();
    for (int answer : {0, 1}) {
        Show(44);
        ASSERT_NE(Current<CSubmitConfirmMenu>(), nullptr);
        EXPECT_EQ(TapRect(TOUCH_ITEM, answer), 36);
    }
    Show(44);
    m_f->m_bPhoneEvent = true;
    Frame();
    EXPECT_EQ(Current<CSubmitConfirmMenu>()->m_nCursor, 1) << "a back request chooses no";
}

// --- The ranking against the local online service ----------------------------------------

const char kCredential[] = "q7rwzp3bn0tkhd5vajx2mc9sle";

class KXLeagueRanking : public KXLeagueScreens {
protected:
    void SetUp() override
    {
        KXLeagueScreens::SetUp();
        ASSERT_TRUE(svc.Start()) << svc.Failure();
        svc.Set("ggi", "52811");
        svc.Set("urls", "https");
        svc.Set("download_user", kCredential);
        ::setenv("TOLVANE_ONLINE_CA_FILE", svc.CaFile().c_str(), 1);
        CIPhoneSocket::SetCAFile(svc.CaFile().c_str());
        env = std::make_unique<onlinetest::OnlineEnv>("GGI: 52811\r\nConfigURL: " + svc.BaseUrl("https") +
                                                      "\r\nAllowedHosts: 127.0.0.1\r\nDWCredential: " + kCredential +
                                                      "\r\n");
        league = StartLeague();
        ASSERT_NE(league, nullptr);
        // As the login screen leaves it: configured, logged in, league stage.
        COnlineManager::Create();
        ASSERT_TRUE(WaitStage(ONLINE_STAGE_CONFIG));
        COnlineManager::Add(ONLINE_STAGE_LOGIN);
        auto* login = static_cast<COnlineStageLogin*>(COnlineManager::GetStage(ONLINE_STAGE_LOGIN));
        login->Login("Ann", "Zq7-secret-pw");
        ASSERT_TRUE(WaitStage(ONLINE_STAGE_LOGIN));
        ASSERT_TRUE(login->IsLogin());
        COnlineManager::Add(ONLINE_STAGE_KXLEAGUE);
        Stage()->SetUID(login->GetUID());
    }
    void TearDown() override
    {
        COnlineManager::Destory();
        env.reset();
        ::unsetenv("TOLVANE_ONLINE_CA_FILE");
        CIPhoneSocket::SetCAFile(nullptr);
        EXPECT_TRUE(svc.Errors().empty()) << "the service found malformed requests";
        KXLeagueScreens::TearDown();
    }
    COnlineStageKXLeague* Stage()
    {
        return static_cast<COnlineStageKXLeague*>(COnlineManager::GetStage(ONLINE_STAGE_KXLEAGUE));
    }
    bool WaitStage(ONLINE_STAGE n)
    {
        for (int i = 0; i < 2000 && COnlineManager::IsBusy(n); ++i) {
            COnlineManager::Update();
            ::usleep(2000);
        }
        return !COnlineManager::IsBusy(n);
    }
    // Runs frames until the ranking screen shows a table or an error.
    bool Settled(CKXLeagueRankingMenu* m)
    {
        for (int i = 0; i < 2000; ++i) {
            Frame();
            if (m->m_nPhase == CKXLeagueRankingMenu::kShowing || m->m_nPhase == CKXLeagueRankingMenu::kError)
                return true;
            ::usleep(2000);
        }
        return false;
    }
    CKXLeagueRankingMenu* OpenRanking()
    {
        Show(38);
        CKXLeagueRankingMenu* m = Current<CKXLeagueRankingMenu>();
        EXPECT_NE(m, nullptr);
        if (m) {
            EXPECT_TRUE(Settled(m)) << "waiting for the ranking";
        }
        return m;
    }
    void Tap(int type, int value, int variant = 0)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(RectOf(type, value, x, y, variant));
        Touch(EngineObjects::TOUCH_BEGAN, x, y);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, x, y);
        for (int i = 0; i < 10; ++i)
            Frame();
    }
    int Rank(int row) { return league->GetRankingTable().entries[row].rank; }

    testsupport::ServiceProcess svc;
    std::unique_ptr<onlinetest::OnlineEnv> env;
    CKXLeagueRuler* league = nullptr;
};

TEST_F(KXLeagueRanking, PagesAndClubFilter)
{
    for (int i = 0; i < 12; ++i)
        svc.AddScore("Player" + std::to_string(i), 1000 - i, i < 8 ? 83 : 200, "Club", "GBR");
    CKXLeagueRankingMenu* m = OpenRanking();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->m_nPhase, CKXLeagueRankingMenu::kShowing);
    EXPECT_EQ(Rank(0), 1);
    EXPECT_EQ(Rank(5), 6);
    // Forward: the next five.
    Tap(TOUCH_PAGE_DOWN, 0);
    ASSERT_TRUE(Settled(m));
    EXPECT_EQ(m->m_nPageOffset, 5);
    // (The service starts a page at entry 5 or at rank 5: either is a new page.)
    EXPECT_GE(Rank(0), 5);
    EXPECT_LE(Rank(0), 6);
    // Forward again: ranks 11 and 12 only; the sixth row is empty so the
    // page stays.
    Tap(TOUCH_PAGE_DOWN, 0);
    ASSERT_TRUE(Settled(m));
    EXPECT_EQ(m->m_nPageOffset, 10);
    EXPECT_GE(Rank(0), 10);
    EXPECT_EQ(Rank(5), 0);
    Tap(TOUCH_PAGE_DOWN, 0);
    EXPECT_EQ(m->m_nPageOffset, 10);
    // The filter list: row 1 is the first club (83).
    Tap(TOUCH_PAGE_UP, 0);
    ASSERT_TRUE(Settled(m));
    Tap(TOUCH_PAGE_UP, 0);
    ASSERT_TRUE(Settled(m));
    EXPECT_EQ(m->m_nPageOffset, 0);
    Tap(TOUCH_ITEM, 2);
    ASSERT_TRUE(m->m_bFilterShown);
    Tap(TOUCH_ITEM, 1, 1);
    EXPECT_FALSE(m->m_bFilterShown);
    EXPECT_EQ(m->m_nClubFilter, 83);
    ASSERT_TRUE(Settled(m));
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(league->GetRankingTable().entries[row].team, 83) << row;
    EXPECT_EQ(Rank(8), 0);
    // Paging keeps the filter.
    Tap(TOUCH_PAGE_DOWN, 0);
    ASSERT_TRUE(Settled(m));
    EXPECT_EQ(m->m_nClubFilter, 83);
    EXPECT_EQ(league->GetRankingTable().entries[0].team, 83);
    Tap(TOUCH_PAGE_UP, 0);
    ASSERT_TRUE(Settled(m));
    EXPECT_EQ(m->m_nClubFilter, 83);
    bool filtered = false;
    for (const auto& r : svc.Log())
        filtered |= r.function == 612 && r.text.find("|tid|83|") != std::string::npos;
    EXPECT_TRUE(filtered);
}

TEST_F(KXLeagueRanking, SubmissionMovesTheScoreOnlyWhenTheServiceTakesIt)
{
    Play(league, 2, 3, 1);  // two wins 3-1: 16 points
    ASSERT_EQ(league->GetOnlineScore(), 16);
    CMyAchievement* trophies = m_game->GetMyAchievement();
    ASSERT_NE(trophies, nullptr);
    const int before = trophies->GetRecord().leagueScore;
    CKXLeagueRankingMenu* m = OpenRanking();
    ASSERT_NE(m, nullptr);

    // The service refuses: the error shows, the score stays; back returns
    // to the table, not to the hub.
    svc.SetAnswer("601", "g|101|r|e|19|", 200, 1);
    Tap(TOUCH_ITEM, 0);
    ASSERT_TRUE(Settled(m));
    EXPECT_EQ(m->m_nPhase, CKXLeagueRankingMenu::kError);
    EXPECT_EQ(league->GetOnlineScore(), 16);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 38);
    EXPECT_EQ(m->m_nPhase, CKXLeagueRankingMenu::kShowing);

    // The service is gone: no error code, and still the score stays.
    svc.Stop();
    Tap(TOUCH_ITEM, 0);
    ASSERT_TRUE(Settled(m));
    EXPECT_EQ(m->m_nPhase, CKXLeagueRankingMenu::kError);
    EXPECT_EQ(league->GetOnlineScore(), 16);
    EXPECT_EQ(trophies->GetRecord().leagueScore, before);
    ASSERT_TRUE(svc.Start()) << svc.Failure();
}

TEST_F(KXLeagueRanking, SubmittedScoreReachesTheRanking)
{
    svc.AddScore("Bob", 5, 200, "Club", "GBR");
    Play(league, 1, 4, 0);  // 9 points
    CMyAchievement* trophies = m_game->GetMyAchievement();
    const int before = trophies->GetRecord().leagueScore;
    CKXLeagueRankingMenu* m = OpenRanking();
    ASSERT_NE(m, nullptr);
    Tap(TOUCH_ITEM, 0);
    ASSERT_TRUE(Settled(m));
    ASSERT_EQ(m->m_nPhase, CKXLeagueRankingMenu::kShowing);
    EXPECT_EQ(league->GetOnlineScore(), 0);
    EXPECT_EQ(trophies->GetRecord().leagueScore, before + 9);
    EXPECT_EQ(league->GetRankingTable().user.rank, 1) << "9 points beat 5";
    // A second submission of nothing leaves the trophies alone.
    Tap(TOUCH_ITEM, 0);
    ASSERT_TRUE(Settled(m));
    EXPECT_EQ(trophies->GetRecord().leagueScore, before + 9);
    // The ranking asked again holds the user's row at the top.
    m->m_nPhase = CKXLeagueRankingMenu::kRankingDue;
    ASSERT_TRUE(Settled(m));
    EXPECT_STREQ(league->GetRankingTable().entries[0].name, "Ann");
    EXPECT_EQ(league->GetRankingTable().entries[0].score, 9);
    EXPECT_EQ(league->GetRankingTable().entries[0].team, kUserClub);
    // Back logs out and leaves the online services.
    trophies->m_bNewAchievement = false;
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 36);
    EXPECT_EQ(COnlineManager::GetInstance(), nullptr);
}

// Records the texts drawn on it with their places.
class TextCanvas : public NullCanvas {
public:
    struct Text {
        std::string s;
        int x, y;
    };
    std::vector<Text> texts;
    bool WantsTextBoxes() const override { return true; }
    void NoteText(const void* text, bool wide, int x, int y, int, int, int) override
    {
        if (!wide)
            texts.push_back({(const char*)text, x, y});
    }
};

TEST_F(KXLeagueRanking, TheUsersOwnRowShowsTheScoreTheRankingHolds)
{
    Play(league, 1, 4, 0);  // 9 points
    CKXLeagueRankingMenu* m = OpenRanking();
    ASSERT_NE(m, nullptr);
    // The points of the user's row in the header (the row above the list).
    auto headerPoints = [m]() {
        TextCanvas c;
        m->DrawItems(&c);
        const std::string unit = std::string(" ") + StringInGame::GetText(87);
        for (const TextCanvas::Text& t : c.texts)
            if (t.y < 140 && t.s.size() > unit.size() && t.s.compare(t.s.size() - unit.size(), unit.size(), unit) == 0)
                return t.s;
        return std::string("no points in the header");
    };
    // Before the points are sent: the points the submission will bring.
    EXPECT_EQ(headerPoints(), "9 PTS");
    Tap(TOUCH_ITEM, 0);
    ASSERT_TRUE(Settled(m));
    ASSERT_EQ(m->m_nPhase, CKXLeagueRankingMenu::kShowing);
    ASSERT_EQ(league->GetOnlineScore(), 0);
    // After: the ranking's own score for the user, as the list shows it.
    EXPECT_EQ(headerPoints(), "9 PTS");
    EXPECT_EQ(league->GetRankingTable().user.score, 9);
    // Points of a later match, not yet sent, come on top of them.
    Play(league, 1, 2, 2);  // a draw 2-2: 5 points
    EXPECT_EQ(headerPoints(), "14 PTS");
}

}  // namespace

