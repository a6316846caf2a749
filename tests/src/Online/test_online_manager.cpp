// The online manager and its stages, the download component, and the
// atomic replacement of a downloaded file.
#include "tests/src/Online/OnlineTestSupport.h"

#include <zlib.h>

#include "src/Online/KXTarnPlayerDownload.h"
#include "src/Online/OnlineManager.h"

using namespace onlinetest;

namespace {

// Exercises the online manager, its stages and the download component without a real service.
// Create sets up the configuration stage and Add fills further slots; a stage starts a request on
// its component, Answer supplies the reply and OnUpdateParse reads it, after which the result
// shows in the stage's state and error code or in an observer's reports. The manager and the
// configuration table are static, so a test that wants a loaded configuration calls Loaded before
// Create, and TearDown destroys the manager while the fixture's members still exist. The last test
// replaces a file on disk and needs neither.
struct ManagerFixture : public ::testing::Test {
    SilentListener silent;
    OnlineEnv env{"GGI: 52811\r\nConfigURL: " + silent.Base() + "\r\nDWCredential: q7rwzp3bn0tkhd5vajx2mc9sle\r\n"};
    void TearDown() override { COnlineManager::Destory(); }
    // A configuration loaded from the install's settings (the GGI) and a
    // received table.
    void Loaded(const std::string& base)
    {
        // Built before the table is assigned, so whatever the constructor leaves in the static
        // table is replaced by the values below.
        config = std::make_unique<TarnPlayerSereverConfig>("1.1.0");
        TarnPlayerSereverConfig::s_urlMap = {{"ZidivURL", base + "/svc.php"},
                                             {"ZidivDWURL", base + "/dw.php"},
                                             {"type", "1"},
                                             {"ZDPHPVerNo", "5"}};
        TarnPlayerSereverConfig::s_isLoadConfig = true;
    }
    // Held by the fixture so that it outlives the manager, which TearDown destroys first.
    std::unique_ptr<TarnPlayerSereverConfig> config;
};

TEST_F(ManagerFixture, NothingExistsBeforeCreateAndAfterDestroy)
{
    EXPECT_EQ(COnlineManager::GetInstance(), nullptr);
    EXPECT_EQ(COnlineManager::GetStage(ONLINE_STAGE_CONFIG), nullptr);
    EXPECT_FALSE(COnlineManager::IsBusy(ONLINE_STAGE_CONFIG));
    EXPECT_FALSE(COnlineManager::IsBusy());
    // Update and Add have to tolerate a missing manager; Add must not create one on the side, as
    // the null stage below shows.
    COnlineManager::Update();
    COnlineManager::Add(ONLINE_STAGE_LOGIN);
    EXPECT_EQ(COnlineManager::GetStage(ONLINE_STAGE_LOGIN), nullptr);
    COnlineManager::Create();
    ASSERT_NE(COnlineManager::GetInstance(), nullptr);
    EXPECT_EQ(COnlineManager::IsInitialized(), 0);
    EXPECT_EQ(COnlineManager::Destory(), 0);
    EXPECT_EQ(COnlineManager::GetInstance(), nullptr);
    EXPECT_EQ(COnlineManager::GetStage(ONLINE_STAGE_CONFIG), nullptr);
}

TEST_F(ManagerFixture, CreateRequestsTheConfigurationAndAddKeepsAFilledSlot)
{
    COnlineManager::Create();
    COnlineStage* config = COnlineManager::GetStage(ONLINE_STAGE_CONFIG);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetState(), COnlineStage::STATE_BUSY);
    EXPECT_EQ(config->GetErrorCode(), 0);
    EXPECT_TRUE(COnlineManager::IsBusy(ONLINE_STAGE_CONFIG));
    EXPECT_TRUE(COnlineManager::IsBusy());
    // Adding a stage twice keeps the same object, so the request it has in progress is not lost.
    COnlineManager::Add(ONLINE_STAGE_CONFIG);
    EXPECT_EQ(COnlineManager::GetStage(ONLINE_STAGE_CONFIG), config);
    EXPECT_EQ(COnlineManager::GetStage((ONLINE_STAGE)7), nullptr);
    // Destroying with the request in progress cancels it first.
    auto* component = static_cast<TarnPlayerWebComponent*>(config->GetComponent());
    // Makes sure that Destory really meets a running request; otherwise the test could pass with
    // nothing to cancel.
    EXPECT_TRUE(component->IsBusy());
    COnlineManager::Destory();
}

TEST_F(ManagerFixture, CreateWithTheConfigurationLoadedSendsNothing)
{
    // Has to come before Create, which decides at that moment whether a request is needed.
    Loaded(silent.Base());
    COnlineManager::Create();
    COnlineStage* config = COnlineManager::GetStage(ONLINE_STAGE_CONFIG);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetState(), COnlineStage::STATE_IDLE);
    EXPECT_FALSE(static_cast<TarnPlayerWebComponent*>(config->GetComponent())->IsBusy());
}

TEST_F(ManagerFixture, ConfigurationThatCannotBeSentFailsAtOnce)
{
    // Replaces the fixture's environment for this test with one whose settings are empty, so there
    // is no GGI to send. The stage fails inside Create, before any Update.
    OnlineEnv noInstall("");
    COnlineManager::Create();
    COnlineStage* config = COnlineManager::GetStage(ONLINE_STAGE_CONFIG);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetState(), COnlineStage::STATE_FAILED);
    EXPECT_EQ(config->GetErrorCode(), -1);
}

TEST_F(ManagerFixture, StagesCondenseReportsIntoStateAndErrorCode)
{
    Loaded(silent.Base());
    COnlineManager::Create();
    COnlineManager::Add(ONLINE_STAGE_LOGIN);
    auto* login = static_cast<COnlineStageLogin*>(COnlineManager::GetStage(ONLINE_STAGE_LOGIN));
    ASSERT_NE(login, nullptr);
    login->Login("A", "B");
    EXPECT_EQ(login->GetState(), COnlineStage::STATE_BUSY);
    // The reply names function 15, result e and error code 67; the code travels from the
    // component's report into the stage.
    Answer(login->GetLogin()->GetHttp(), "f|15|r|e|67|");
    login->GetLogin()->OnUpdateParse();
    EXPECT_EQ(login->GetState(), COnlineStage::STATE_FAILED);
    EXPECT_EQ(login->GetErrorCode(), 67);
    // Clears the 67 before the retry, whose error code must read 0 while the request is running.
    login->ResetErrorCode();
    login->Login("A", "B");
    EXPECT_EQ(login->GetState(), COnlineStage::STATE_BUSY);
    EXPECT_EQ(login->GetErrorCode(), 0);
    // Result s with user id 77 in field u; the stage hands the same id out through GetUID.
    Answer(login->GetLogin()->GetHttp(), "f|15|r|s|u|77|t|1|");
    login->GetLogin()->OnUpdateParse();
    EXPECT_EQ(login->GetState(), COnlineStage::STATE_IDLE);
    EXPECT_TRUE(login->IsLogin());
    EXPECT_STREQ(login->GetUID(), "77");
    login->OnNetworkError();
    EXPECT_EQ(login->GetState(), COnlineStage::STATE_FAILED);
    // State and code are separate: after a network error the state is FAILED while the code still
    // says 0, so a caller can't detect failure from the code alone.
    EXPECT_EQ(login->GetErrorCode(), 0) << "a network error leaves the code";
}

// A second, larger replay after a first small one: the stage's buffer is
// sized for each call, and the packed bytes inflate twice back to the
// replay (the stage compresses, the component packs).
TEST_F(ManagerFixture, VideoStageCompressesEveryReplayWhateverItsSize)
{
    Loaded(silent.Base());
    COnlineManager::Create();
    COnlineManager::Add(ONLINE_STAGE_YOUTUBE);
    auto* yt = static_cast<COnlineStageYoutube*>(COnlineManager::GetStage(ONLINE_STAGE_YOUTUBE));
    ASSERT_NE(yt, nullptr);
    yt->AddVideoInfo((char*)"ab", (char*)"pw", (char*)"T", (char*)"D", false, true, nullptr);
    // The reply supplies the video id, V1, before any replay data is sent.
    Answer(yt->Youtube()->GetHttp(), "f|105|r|s|vid|V1|");
    yt->Youtube()->OnUpdateParse();
    EXPECT_EQ(yt->GetState(), COnlineStage::STATE_IDLE);
    std::vector<unsigned char> small(100, 1);
    yt->AddVideoData(small.data(), (int)small.size());
    EXPECT_EQ(yt->GetState(), COnlineStage::STATE_BUSY);
    // The small upload is cancelled instead of answered, and the stage must then take a new
    // replay.
    yt->Cancel();
    std::vector<unsigned char> big(334449);
    uint32_t x = 12345;
    for (auto& b : big) {
        // Pseudo-random bytes hardly compress, so the result stays near 334,449 bytes and would
        // overrun a buffer sized for the first 100. The fixed seed gives the same replay in each
        // run, and the top eight bits are used because the low bits of such a generator repeat
        // quickly.
        x = x * 1103515245u + 12345u;
        b = (unsigned char)(x >> 24);
    }
    yt->AddVideoData(big.data(), (int)big.size());
    EXPECT_EQ(yt->GetState(), COnlineStage::STATE_BUSY);
    // GetBufferSize tells the length of the replay before compression, while the buffer itself has
    // room for zlib's worst case, which is slightly more.
    EXPECT_EQ(yt->GetBufferSize(), 334449);
    EXPECT_GE(yt->GetBuffer().size(), (size_t)compressBound(334449));
    std::vector<unsigned char> back(big.size());
    uLongf n = back.size();
    // On entry n is the room in back. The whole buffer may be passed although the stream can be
    // shorter, because inflating stops at the end of the stream.
    ASSERT_EQ(uncompress(back.data(), &n, yt->GetBuffer().data(), yt->GetBuffer().size()), Z_OK);
    EXPECT_EQ(back, big);
}

// Adds an observer that records what the download component reports. It belongs to the fixture, so
// it outlives the components that the tests create locally and register it with.
struct DownloadFixture : public ManagerFixture {
    RecordingObserver obs;
    std::unique_ptr<KXTarnPlayerDownload> Make()
    {
        auto d = std::make_unique<KXTarnPlayerDownload>();
        d->RegisterObserver(&obs);
        return d;
    }
};

TEST_F(DownloadFixture, RefusedWithoutFileUserOrGgiAndSendsNothing)
{
    Loaded(silent.Base());
    auto d = Make();
    // A refusal is told twice, by the return value 0 and by a failure report with code -100, and
    // no request is started.
    EXPECT_EQ(d->SendDownloadFile(63517, KXTarnPlayerDownload::GetDownloadCredential(), nullptr), 0);
    EXPECT_EQ(d->SendDownloadFile(63517, nullptr, "kx2011_update_res_db"), 0);
    ASSERT_EQ(obs.reports.size(), 2u);
    for (const Report& r : obs.reports) {
        EXPECT_EQ(r.kind, Report::FAILURE);
        EXPECT_EQ(r.function, 5);
        EXPECT_EQ(r.code, -100);
    }
    EXPECT_FALSE(d->IsBusy());
    EXPECT_EQ(d->CalcProgress(1000.0f), 0);
}

TEST_F(DownloadFixture, TextCarriesTheCredentialFromTheSettingsAndTheFileName)
{
    Loaded(silent.Base());
    auto d = Make();
    EXPECT_STREQ(KXTarnPlayerDownload::GetDownloadCredential(), "q7rwzp3bn0tkhd5vajx2mc9sle");
    ASSERT_EQ(d->SendDownloadFile(63517, KXTarnPlayerDownload::GetDownloadCredential(), "kx2011_update_res_db"), 1);
    // Field i holds the GGI from the settings, 52811; the 63517 passed as first argument does not
    // appear in the text.
    EXPECT_EQ(SentText(d->GetHttp()), "f|5|i|52811|u|q7rwzp3bn0tkhd5vajx2mc9sle|p|kx2011_update_res_db|");
    // rfind with position 0 can match just at the start, so this is a prefix test. The download
    // goes to the ZidivDWURL address, with the text in parameter b.
    EXPECT_EQ(SentRequest(d->GetHttp()).rfind("GET " + silent.Base() + "/dw.php?b=", 0), 0u);
}

TEST_F(DownloadFixture, AnswerHandsOverExactlyTheFileBytes)
{
    Loaded(silent.Base());
    auto d = Make();
    std::string file;
    for (int i = 0; i < 5000; ++i)
        file.push_back((char)(i * 31));  // holds NULs and '|'
    ASSERT_NE(file.find('|'), std::string::npos);
    // The file begins after "s|", whether that marker opens the answer or follows another field.
    for (const std::string& prefix : {std::string("s|"), std::string("x|s|")}) {
        obs.reports.clear();
        Answer(d->GetHttp(), prefix + file);
        d->OnUpdateParse();
        ASSERT_EQ(obs.reports.size(), 1u) << prefix;
        EXPECT_EQ(obs.reports[0].kind, Report::SUCCESS);
        EXPECT_EQ(obs.reports[0].function, 5);
        EXPECT_EQ(obs.reports[0].data.size(), file.size()) << prefix;
        EXPECT_EQ(obs.reports[0].data, file) << prefix;
    }
    obs.reports.clear();
    Answer(d->GetHttp(), "e|12|");
    d->OnUpdateParse();
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].code, 12);
    obs.reports.clear();
    // An answer with neither s nor e produces no report at all, whereas the empty one below counts
    // as a network error.
    Answer(d->GetHttp(), "q|junk");
    d->OnUpdateParse();
    EXPECT_TRUE(obs.reports.empty());
    Answer(d->GetHttp(), "");
    d->OnUpdateParse();
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].kind, Report::NETWORK);
}

// Over plain http (the developer setting) the request is sent at once and
// then waits for an answer that does not come.
TEST_F(DownloadFixture, TimesOutAfterThreeMinutesOfTheClock)
{
    ::setenv("TOLVANE_ONLINE_PLAIN_HTTP", "1", 1);
    Loaded(silent.Base("http"));
    auto d = Make();
    ASSERT_EQ(d->SendDownloadFile(0, "cred", "f"), 1);
    Settle(*d);
    ::unsetenv("TOLVANE_ONLINE_PLAIN_HTTP");
    // 179,000 ms stay within the three minutes; the 1,001 ms added below make 180,001, one more
    // than the limit.
    g_fakeNow += 179000;
    d->Update();
    EXPECT_TRUE(obs.reports.empty());
    g_fakeNow += 1001;
    d->Update();
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].kind, Report::TIMEOUT);
    EXPECT_EQ(obs.reports[0].function, 5);
    EXPECT_FALSE(d->IsBusy());
}

// Checks the length first, so memcmp never reads past an answer shorter than four bytes.
bool AcceptsMagic(const char* data, int length) { return length >= 4 && std::memcmp(data, "PAK1", 4) == 0; }

TEST(ReplaceFileAtomically, ReplacesOnlyAfterValidationAndLeavesNoTemporaryFile)
{
    OnlineEnv env("");
    const std::string path = env.Dir() + "res_new_db.pak";
    env.WriteFile("res_new_db.pak", "OLD CONTENT");
    // The rejected data must leave the old file as it was, which the next line reads back.
    EXPECT_FALSE(ReplaceFileAtomically(path.c_str(), "JUNKJUNK", 8, AcceptsMagic));
    EXPECT_EQ(env.ReadFile("res_new_db.pak"), "OLD CONTENT");
    EXPECT_TRUE(ReplaceFileAtomically(path.c_str(), "PAK1data", 8, AcceptsMagic));
    EXPECT_EQ(env.ReadFile("res_new_db.pak"), "PAK1data");
    // access returns nonzero when the .part file is absent, here after one refused and one
    // successful replacement.
    EXPECT_NE(::access((path + ".part").c_str(), F_OK), 0);
}

}  // namespace
