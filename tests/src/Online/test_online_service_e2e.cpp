// The online library end to end against the local test service on
// 127.0.0.1 over HTTPS (its certificate made for the run, trusted through
// the CA-file setting): configuration, login and keep-alive, league ranking
// and result, replay upload, roster download, and the news feeds. The
// service checks every request's form; each test ends by asking it for the
// format errors it found.
#include "tests/src/Online/OnlineTestSupport.h"

#include <zlib.h>

#include "src/Online/IPhoneSocket.h"
#include "src/Online/KXTarnPlayerDownload.h"
#include "src/Online/OnlineManager.h"
#include "src/Online/RSSUtility.h"
#include "src/Online/TarnPlayerLogin.h"
#include "tests/online_service/ServiceProcess.h"
#include "tools/lib/PakWriter.h"

using namespace onlinetest;

namespace {

// Runs the online library against a service process started for each test, with HTTPS for the
// service requests and plain HTTP for the news feeds. SetUp starts the service and writes install
// settings that point to it; tests of later functions first call Configure, for the service
// addresses, and where a user id is needed LogIn. Waiting polls Update with short real sleeps,
// while time-outs are reached by moving g_fakeNow. Results are checked on both sides: in stage
// states, reports and files here, and in the request texts the service logged. The manager and the
// news feed are static, so TearDown destroys them between tests.
const char kCredential[] = "q7rwzp3bn0tkhd5vajx2mc9sle";

class ServiceE2E : public ::testing::Test {
protected:
    // The service has to start first, because its address and CA file go into everything set up
    // after it. If the start fails, the fatal assertion skips the test body, but TearDown still
    // runs, with env null.
    void SetUp() override
    {
        ASSERT_TRUE(svc.Start()) << svc.Failure();
        svc.Set("ggi", "52811");
        svc.Set("urls", "https");
        svc.Set("download_user", kCredential);
        svc.Set("plain_passwords", "refuse");
        // Every service run makes its own certificate authority.
        ::setenv("TOLVANE_ONLINE_CA_FILE", svc.CaFile().c_str(), 1);
        CIPhoneSocket::SetCAFile(svc.CaFile().c_str());
        // The settings name just the configuration address; the service and download addresses
        // arrive in the configuration answer.
        env = std::make_unique<OnlineEnv>("GGI: 52811\r\nConfigURL: " + svc.BaseUrl("https") +
                                          "\r\nAllowedHosts: 127.0.0.1\r\nDWCredential: " + kCredential + "\r\n");
    }
    // The manager and the fetcher go first, while the settings and the service they may be using
    // still exist. The service is a member, so its error list can still be read at the end. The CA
    // file is withdrawn because it belongs to this run's service alone.
    void TearDown() override
    {
        COnlineManager::Destory();
        CRSSUtility::Destory();
        env.reset();
        ::unsetenv("TOLVANE_ONLINE_CA_FILE");
        CIPhoneSocket::SetCAFile(nullptr);
        ::unsetenv("TOLVANE_NEWS_URL");
        EXPECT_TRUE(svc.Errors().empty()) << "the service found malformed requests";
    }
    // Runs frames (COnlineManager::Update) until the stage is no longer busy;
    // the limit is far above a loopback request's few milliseconds.
    bool WaitStage(ONLINE_STAGE n)
    {
        // Up to 2,000 rounds of 2 ms, so at least 4 s before giving up. True means the stage
        // stopped being busy, not that it succeeded; callers check GetState for that.
        for (int i = 0; i < 2000 && COnlineManager::IsBusy(n); ++i) {
            COnlineManager::Update();
            ::usleep(2000);
        }
        return !COnlineManager::IsBusy(n);
    }
    // The same wait for a component, driven by its own Update instead of the manager's. It also
    // serves objects that no stage owns.
    template <class Component>
    bool WaitComponent(Component& c)
    {
        for (int i = 0; i < 2000 && c.IsBusy(); ++i) {
            c.Update();
            ::usleep(2000);
        }
        return !c.IsBusy();
    }
    // The texts of the requests of one function the service received.
    std::vector<std::string> Texts(int function)
    {
        // Filters the service's log by function number, keeping its order. The tests use the size
        // as well: an empty result shows that no such request arrived.
        std::vector<std::string> out;
        for (const auto& r : svc.Log()) {
            if (r.function == function)
                out.push_back(r.text);
        }
        return out;
    }
    // A fatal assertion leaves just this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    void Configure()
    {
        COnlineManager::Create();
        ASSERT_TRUE(WaitStage(ONLINE_STAGE_CONFIG));
        ASSERT_EQ(COnlineManager::GetStage(ONLINE_STAGE_CONFIG)->GetState(), COnlineStage::STATE_IDLE)
            << "error " << COnlineManager::GetStage(ONLINE_STAGE_CONFIG)->GetErrorCode();
    }
    // Logs Ann in through the login stage; returns the user id.
    std::string LogIn()
    {
        COnlineManager::Add(ONLINE_STAGE_LOGIN);
        auto* login = static_cast<COnlineStageLogin*>(COnlineManager::GetStage(ONLINE_STAGE_LOGIN));
        login->Login("Ann", "Zq7-secret-pw");
        // Only EXPECT can be used here, since the ASSERT macros need a function that returns void.
        EXPECT_TRUE(WaitStage(ONLINE_STAGE_LOGIN));
        EXPECT_EQ(login->GetState(), COnlineStage::STATE_IDLE) << "error " << login->GetErrorCode();
        EXPECT_TRUE(login->IsLogin());
        // A std::string must not be built from a null pointer, so a missing id becomes an empty
        // string.
        return login->GetUID() ? login->GetUID() : "";
    }

    testsupport::ServiceProcess svc;
    std::unique_ptr<OnlineEnv> env;
};

TEST_F(ServiceE2E, ConfigurationLoadsAndIsSaved)
{
    ASSERT_NO_FATAL_FAILURE(Configure());
    EXPECT_EQ(Texts(1), std::vector<std::string>{"f|1|i|52811|v|1.1.0|"});
    EXPECT_EQ(std::string(TarnPlayerSereverConfig::GetZidivURL()), svc.ServiceUrl("https"));
    EXPECT_EQ(std::string(TarnPlayerSereverConfig::GetZidivDWURL()), svc.DownloadUrl("https"));
    const std::string saved = env->ReadFile("KX2011_serverConfig.sav");
    // The saved file starts with game version, GGI and date, in that order. The comparison ends
    // after "Date: " and leaves the value open.
    EXPECT_EQ(saved.rfind("GameVer: 1.1.0\r\nGGI: 52811\r\nDate: ", 0), 0u) << saved;
    EXPECT_NE(saved.find("ZidivURL: " + svc.ServiceUrl("https") + "\r\n"), std::string::npos) << saved;
    // A second Create sends nothing.
    COnlineManager::Destory();
    // The loaded configuration is static and survives the manager, so the new stage is idle at
    // once and the log still shows the single earlier request.
    COnlineManager::Create();
    EXPECT_FALSE(COnlineManager::IsBusy(ONLINE_STAGE_CONFIG));
    EXPECT_EQ(Texts(1).size(), 1u);
}

TEST_F(ServiceE2E, ConfigurationWithoutTypeFailsWithForty)
{
    // The answer reports success with s but lacks the type entry. The stage turns that into error
    // 40, and the configuration does not count as loaded.
    svc.SetAnswer("1", "f|1|r|s|ZidivURL|" + svc.ServiceUrl("https") + "|ZDPHPVerNo|5|", 200, 1);
    COnlineManager::Create();
    ASSERT_TRUE(WaitStage(ONLINE_STAGE_CONFIG));
    EXPECT_EQ(COnlineManager::GetStage(ONLINE_STAGE_CONFIG)->GetState(), COnlineStage::STATE_FAILED);
    EXPECT_EQ(COnlineManager::GetStage(ONLINE_STAGE_CONFIG)->GetErrorCode(), 40);
    EXPECT_FALSE(TarnPlayerSereverConfig::s_isLoadConfig);
}

// The service holds the request: after 18 s of the fake clock the saved
// configuration is read and the stage succeeds.
TEST_F(ServiceE2E, TimeOutWithASavedFileSucceedsFromTheFile)
{
    // Version and GGI match the running install, 1.1.0 and 52811.
    env->WriteFile("KX2011_serverConfig.sav", "GameVer: 1.1.0\r\nGGI: 52811\r\nDate: 126-1\r\ntype: 1\r\nZidivURL: " +
                                                  svc.ServiceUrl("https") + "\r\nZDPHPVerNo: 5\r\n");
    svc.Hold("1");
    COnlineManager::Create();
    // The clock may move only after the service has the request in hand; otherwise the test could
    // time out while still connecting instead of while waiting for an answer.
    for (int i = 0; i < 2000 && svc.Held() == 0; ++i) {
        COnlineManager::Update();
        ::usleep(2000);
    }
    ASSERT_EQ(svc.Held(), 1);
    // At exactly 18,000 ms the stage is still busy; the one millisecond added below ends the wait.
    g_fakeNow += 18000;
    COnlineManager::Update();
    EXPECT_TRUE(COnlineManager::IsBusy(ONLINE_STAGE_CONFIG));
    g_fakeNow += 1;
    COnlineManager::Update();
    EXPECT_EQ(COnlineManager::GetStage(ONLINE_STAGE_CONFIG)->GetState(), COnlineStage::STATE_IDLE);
    EXPECT_TRUE(TarnPlayerSereverConfig::s_isLoadConfig);
    EXPECT_EQ(std::string(TarnPlayerSereverConfig::GetZidivURL()), svc.ServiceUrl("https"));
    svc.Release();
}

TEST_F(ServiceE2E, LoginTextTokenKeepAliveAndLogoutWithoutThePasswordInAnyOutput)
{
    ::testing::internal::CaptureStdout();
    // Output is captured from before this call, so the configuration, both logins, the keep-alive
    // and the logout are all covered by the search at the end.
    ASSERT_NO_FATAL_FAILURE(Configure());
    const std::string uid = LogIn();
    EXPECT_FALSE(uid.empty());
    auto* login = static_cast<COnlineStageLogin*>(COnlineManager::GetStage(ONLINE_STAGE_LOGIN));
    // Read before the second login, whose answer may bring a new value.
    const int t = login->GetLogin()->GetT();
    // The next login carries the t the service returned.
    login->Login("Ann", "Zq7-secret-pw");
    ASSERT_TRUE(WaitStage(ONLINE_STAGE_LOGIN));
    std::vector<std::string> logins = Texts(15);
    ASSERT_EQ(logins.size(), 2u);
    // The first login has no t field, as no value is known yet; the second has it between l and
    // zorvu.
    EXPECT_EQ(logins[0], "f|15|i|52811|u|Ann|p|Zq7-secret-pw|o|1|un|1|n|1|l|EN|zorvu|0|ver|1.1.0|");
    ASSERT_GT(t, 0) << "the service hands out a positive t";
    EXPECT_EQ(logins[1], "f|15|i|52811|u|Ann|p|Zq7-secret-pw|o|1|un|1|n|1|l|EN|t|" + std::to_string(t) +
                             "|zorvu|0|ver|1.1.0|");
    // Keep-alive: none before 90 s of the clock, one after.
    EXPECT_TRUE(Texts(16).empty());
    // 90,001 ms lies just past the interval, so the next Update sends function 16. The loop then
    // watches the login component itself until the answer is in.
    g_fakeNow = 90001;
    COnlineManager::Update();
    for (int i = 0; i < 2000 && login->GetLogin()->IsBusy(); ++i) {
        COnlineManager::Update();
        ::usleep(2000);
    }
    EXPECT_EQ(Texts(16), std::vector<std::string>{"f|16|i|52811|u|" + uid + "|"});
    login->Logout();
    ASSERT_TRUE(WaitStage(ONLINE_STAGE_LOGIN));
    EXPECT_EQ(Texts(17), std::vector<std::string>{"f|17|i|52811|u|" + uid + "|"});
    EXPECT_FALSE(login->IsLogin());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("Zq7-secret-pw"), std::string::npos);
    // The encoded form is searched for too, since printing it would also give the password away.
    EXPECT_EQ(out.find(SSEncDec_Encode("Zq7-secret-pw")), std::string::npos);
    EXPECT_EQ(out.find(kCredential), std::string::npos);
}

TEST_F(ServiceE2E, LobbyProductAndPushServiceRequestsReachTheServiceAndTakeItsAnswers)
{
    ASSERT_NO_FATAL_FAILURE(Configure());
    const std::string uid = LogIn();
    // A login component outside the manager: it knows nothing of the login stage, so it gets the
    // user id and an observer by hand, and WaitComponent has to run it.
    TarnPlayerLogin lobby;
    RecordingObserver obs;
    lobby.RegisterObserver(&obs);
    lobby.SetUID(uid.c_str());
    lobby.SendGetLobbyServer();
    // Each request is waited for before the next is sent, which also fixes the order of the
    // reports checked below.
    ASSERT_TRUE(WaitComponent(lobby));
    lobby.SendGameInvitationGetLobbyServer("inv9");
    ASSERT_TRUE(WaitComponent(lobby));
    EXPECT_EQ(Texts(107), std::vector<std::string>{"f|107|i|52811|u|" + uid + "|"});
    EXPECT_EQ(Texts(108), std::vector<std::string>{"f|108|i|52811|u|" + uid + "|cn|inv9|"});
    ASSERT_EQ(obs.reports.size(), 2u);
    const int functions[] = {107, 108};
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(obs.reports[k].kind, Report::SUCCESS);
        EXPECT_EQ(obs.reports[k].function, functions[k]);
        EXPECT_EQ(obs.reports[k].data.rfind("127.0.0.1|", 0), 0u) << obs.reports[k].data;
    }
    lobby.SendGetProductInfo("EN");
    ASSERT_TRUE(WaitComponent(lobby));
    EXPECT_EQ(Texts(95), std::vector<std::string>{"f|95|i|52811|u|" + uid + "|l|EN|"});
    ASSERT_EQ(lobby.getProductListCount(), 1);
    ASSERT_EQ(obs.reports.size(), 3u);
    // The report joins GGI, product id and name with ^ and closes the record with a bar; the
    // getters give the same fields by index.
    EXPECT_EQ(obs.reports[2].data, std::to_string(lobby.getProductGGI(0)) + "^1^Tolvane 2011|");
    EXPECT_EQ(lobby.getProductID(0), 1);
    EXPECT_STREQ(lobby.getProductName(0), "Tolvane 2011");
    lobby.SendGetAPNSInfo(0);
    ASSERT_TRUE(WaitComponent(lobby));
    EXPECT_EQ(Texts(83), std::vector<std::string>{"f|83|i|52811|u|" + uid + "|t|0|"});
    EXPECT_STREQ(lobby.getAPNSIP(), "127.0.0.1");
    EXPECT_EQ(lobby.getAPNSPort(), 2195);
    EXPECT_EQ(lobby.getAPNSFeedBackPort(), 2196);
    EXPECT_STREQ(lobby.getAPNSPrivateKeyPemPath(), "/push/key.pem");
    ASSERT_EQ(obs.reports.size(), 4u);
    EXPECT_EQ(obs.reports[3].function, 83);
    // For function 83 the report carries no data; the address, ports and key path have to be
    // fetched through the getters.
    EXPECT_EQ(obs.reports[3].data, "");
}

TEST_F(ServiceE2E, RankingOfTwelveStoresTenAndCutsLongNames)
{
    ASSERT_NO_FATAL_FAILURE(Configure());
    const std::string uid = LogIn();
    // Scores fall from 1000 to 989, so the expected ranking is the order of insertion and the long
    // name comes first.
    for (int i = 0; i < 12; ++i)
        svc.AddScore("Player" + std::string(i == 0 ? "WithAVeryLongName" : std::to_string(i)), 1000 - i, 10 + i,
                     "Team", "GBR");
    COnlineManager::Add(ONLINE_STAGE_KXLEAGUE);
    auto* league = static_cast<COnlineStageKXLeague*>(COnlineManager::GetStage(ONLINE_STAGE_KXLEAGUE));
    league->SetUID(uid.c_str());
    league->UpdateScoreTable(0, -1, "");
    ASSERT_TRUE(WaitStage(ONLINE_STAGE_KXLEAGUE));
    ASSERT_EQ(league->GetState(), COnlineStage::STATE_IDLE) << league->GetErrorCode();
    const KXLeagueRankingTable* t = league->League()->GetRankingTable();
    for (int i = 0; i < 10; ++i)
        EXPECT_GT(t->entries[i].rank, 0) << i;
    // The name has 23 characters and is stored with its first 15.
    EXPECT_STREQ(t->entries[0].name, "PlayerWithAVery");
    EXPECT_EQ(t->entries[0].score, 1000);
    // The text opens with g|112, yet the service logs this request under 612, so that is the
    // number to ask for.
    EXPECT_EQ(Texts(612), std::vector<std::string>{"g|112|i|52811|u|" + uid + "|p|10|t|1|l|-5|x|0|"});
    league->SubmitScore(12, "Reds", 2000);
    ASSERT_TRUE(WaitStage(ONLINE_STAGE_KXLEAGUE));
    EXPECT_EQ(league->GetState(), COnlineStage::STATE_IDLE);
    // 2,000 beats the best stored score of 1,000. The pointer t dates from before the submission,
    // so the table must have been updated in place for this to show.
    EXPECT_EQ(t->user.rank, 1) << "the best score ranks first";
}

TEST_F(ServiceE2E, ReplayUploadInflatesBackToTheSameBytes)
{
    ASSERT_NO_FATAL_FAILURE(Configure());
    COnlineManager::Add(ONLINE_STAGE_YOUTUBE);
    auto* yt = static_cast<COnlineStageYoutube*>(COnlineManager::GetStage(ONLINE_STAGE_YOUTUBE));
    // Has to succeed before any data is sent: its answer brings the video id under which the
    // service files the uploads.
    yt->AddVideoInfo("ab", "pw", "Goal", "A goal", false, true, nullptr);
    ASSERT_TRUE(WaitStage(ONLINE_STAGE_YOUTUBE));
    ASSERT_EQ(yt->GetState(), COnlineStage::STATE_IDLE) << yt->GetErrorCode();
    const char* vid = yt->Youtube()->GetVideoId();
    ASSERT_NE(vid, nullptr);
    std::string replay(100000, '\0');
    uint32_t x = 7;
    for (char& c : replay) {
        x = x * 1664525u + 1013904223u;
        // The mask limits bytes to 0 to 63, about six bits of content in eight, so the replay is
        // irregular but still compresses.
        c = (char)((x >> 24) & 0x3F);
    }
    // The component packs the bytes it is given: header and one zlib stream.
    int length = (int)replay.size();
    yt->Youtube()->sendAddVideoData(replay.data(), length);
    ASSERT_TRUE(WaitComponent(*yt->Youtube()));
    const std::string packed = svc.Upload(std::atoi(vid), "packed");
    ASSERT_GT(packed.size(), 4u);
    // The header is the unpacked length, high byte first: 0x000186A0 is 100,000. The explicit
    // length 4 is needed because the literal starts with a NUL, which would otherwise end the
    // string at once.
    EXPECT_EQ(packed.substr(0, 4), std::string("\x00\x01\x86\xA0", 4));
    EXPECT_EQ(svc.Upload(std::atoi(vid), "data"), replay);
    // The stage compresses first: the service's inner stream is the replay.
    yt->AddVideoData(replay.data(), (int)replay.size());
    ASSERT_TRUE(WaitStage(ONLINE_STAGE_YOUTUBE));
    EXPECT_EQ(yt->GetState(), COnlineStage::STATE_IDLE) << yt->GetErrorCode();
    EXPECT_EQ(svc.Upload(std::atoi(vid), "inner"), replay);
}

class DownloadObserver : public RecordingObserver {};

TEST_F(ServiceE2E, RosterDownloadHandsOverExactlyTheFileAndReplacesItAtomically)
{
    ASSERT_NO_FATAL_FAILURE(Configure());
    // A genuine archive is needed instead of arbitrary bytes, because SaveDownloadedArchive checks
    // what it is given before replacing the file.
    tools::PakWriter pak;
    pak.Add("db\\teams.bin", std::string(40000, 't'));
    pak.Add("db\\players.bin", testsupport::ServiceProcess::PatternBytes(70000));
    const std::vector<uint8_t> image = pak.Build(tools::kPakZlib);
    ASSERT_FALSE(image.empty());
    const std::string archive(image.begin(), image.end());
    // SetRoster returns the version text that the first download, of the version file, has to
    // deliver.
    const std::string version = svc.SetRoster(101, 1, archive);

    RecordingObserver obs;
    KXTarnPlayerDownload dl;
    dl.RegisterObserver(&obs);
    ASSERT_EQ(dl.SendDownloadFile(63517, KXTarnPlayerDownload::GetDownloadCredential(), "zi2011_zuruvo_vi_dad"), 1);
    ASSERT_TRUE(WaitComponent(dl));
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].data, version);

    // Zeroed by hand so that the bytes of the version answer do not count towards the progress of
    // the archive download.
    dl.m_receivedBytes = 0;
    ASSERT_EQ(dl.SendDownloadFile(63517, KXTarnPlayerDownload::GetDownloadCredential(), "kx2011_update_res_db"), 1);
    ASSERT_TRUE(WaitComponent(dl));
    ASSERT_EQ(obs.reports.size(), 2u);
    EXPECT_EQ(obs.reports[1].kind, Report::SUCCESS);
    EXPECT_EQ(obs.reports[1].data.size(), archive.size());
    EXPECT_EQ(obs.reports[1].data, archive);
    EXPECT_GE(dl.CalcProgress((float)archive.size()), 100);

    env->WriteFile("KX2011_res_new_db.pak", "old archive");
    std::string broken = archive;
    // Losing its last 100 bytes leaves the beginning of the archive intact, so looking at the
    // start alone would not be enough to refuse it.
    broken.resize(broken.size() - 100);
    // The name is passed without its prefix; the file on disk is KX2011_res_new_db.pak.
    EXPECT_FALSE(SaveDownloadedArchive("res_new_db.pak", broken.data(), (int)broken.size()));
    EXPECT_EQ(env->ReadFile("KX2011_res_new_db.pak"), "old archive");
    EXPECT_TRUE(SaveDownloadedArchive("res_new_db.pak", obs.reports[1].data.data(), (int)archive.size()));
    EXPECT_EQ(env->ReadFile("KX2011_res_new_db.pak"), archive);
    // The version file and the archive both use function 5, so the last logged text is the archive
    // request.
    EXPECT_EQ(Texts(5).back(), std::string("f|5|i|52811|u|") + kCredential + "|p|kx2011_update_res_db|");
}

struct FeedCase {
    int language;
    const char* file;
};

TEST_F(ServiceE2E, NewsFeedsOfTheLanguagesAndTheFirstChannel)
{
    ::setenv("TOLVANE_NEWS_URL", svc.BaseUrl("http").c_str(), 1);
    for (const FeedCase& c : {FeedCase{5, "kq10_ja.xml"}, FeedCase{9, "kx10_en.xml"}}) {
        // Clears the log of the previous language, so that the size of 1 below counts this fetch
        // alone.
        svc.Reset();
        CRSSUtility::GetRSS(c.language, RSS_TYPE_NEWS);
        for (int i = 0; i < 2000 && CRSSUtility::IsBusy(); ++i) {
            CRSSUtility::UpdateNet();
            ::usleep(2000);
        }
        EXPECT_FALSE(CRSSUtility::IsBusy());
        ASSERT_NE(CRSSUtility::m_rss, nullptr) << c.language;
        EXPECT_GT(CRSSUtility::GetCount(), 0) << c.language;
        const auto log = svc.Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].target, svc.BaseUrl("http") + "/rss/apple/" + c.file) << c.language;
    }
    // The feeds have two items in the first channel and three in the second, so the count of 2
    // comes from the first alone.
    svc.SetFeed("kx10_en.xml", "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>A</title>"
                               "<item><title>One</title><pubDate>Mon</pubDate></item>"
                               "<item><title>Two</title><pubDate>Tue</pubDate></item></channel>"
                               "<channel><item><title>X</title></item><item/><item/></channel></rss>");
    CRSSUtility::GetRSS(0, RSS_TYPE_NEWS);
    for (int i = 0; i < 2000 && CRSSUtility::IsBusy(); ++i) {
        CRSSUtility::UpdateNet();
        ::usleep(2000);
    }
    EXPECT_EQ(CRSSUtility::GetCount(), 2);
}

TEST_F(ServiceE2E, NewsTimeOutAfterThirtySecondsFreesTheFeed)
{
    ::setenv("TOLVANE_NEWS_URL", svc.BaseUrl("http").c_str(), 1);
    svc.Hold("rss");
    CRSSUtility::GetRSS(0, RSS_TYPE_NEWS);
    for (int i = 0; i < 2000 && svc.Held() == 0; ++i) {
        CRSSUtility::UpdateNet();
        ::usleep(2000);
    }
    // Proves that the request reached the service and is waiting there, so the time-out below
    // comes from a missing answer.
    ASSERT_EQ(svc.Held(), 1);
    // One millisecond past the limit; a single UpdateNet then has to end the fetcher and free the
    // feed.
    g_fakeNow += 30001;
    CRSSUtility::UpdateNet();
    EXPECT_FALSE(CRSSUtility::IsBusy());
    EXPECT_EQ(CRSSUtility::GetInstance(), nullptr);
    EXPECT_EQ(CRSSUtility::m_rss, nullptr);
    // Lets the held request go before TearDown asks the service for its errors.
    svc.Release();
}

}  // namespace
