// The server configuration: the request it sends, the answers it takes, the
// file it saves and the fallback when the service cannot be reached.
#include "tests/src/Online/OnlineTestSupport.h"

#include <ctime>

#include "src/Online/TarnPlayerSereverConfig.h"

using namespace onlinetest;

namespace {

// Drives the configuration component through a fixture whose environment points at a silent local
// listener, so an answer arrives only when a test hands one over. A test sends the request, then
// either injects an answer through Exchange or moves the fake clock until the request gives up.
// Results are read from the observer's reports and from the component's static table and load
// flag, which belong to the class and not to an instance. Two cases stand outside the fixture
// because they need a different installation text.
const char kGgi[] = "52811";

std::string Oconf(const std::string& configBase, const std::string& allowed = "127.0.0.1")
{
    return std::string("GGI: ") + kGgi + "\r\nConfigURL: " + configBase + "\r\nAllowedHosts: " + allowed +
           "\r\nDWCredential: q7rwzp3bn0tkhd5vajx2mc9sle\r\n";
}

// The order of the members matters: env is initialised from silent.Base(), so silent has to be
// constructed first. The component is given a plain pointer to obs; as a local of the test body it
// is destroyed before the fixture's members are.
struct ConfigFixture : public ::testing::Test {
    SilentListener silent;
    OnlineEnv env{Oconf(silent.Base())};
    RecordingObserver obs;
    std::unique_ptr<TarnPlayerSereverConfig> MakeConfig()
    {
        auto c = std::make_unique<TarnPlayerSereverConfig>("1.1.0");
        c->RegisterObserver(&obs);
        return c;
    }
    std::string Url(const char* path) const { return silent.Base() + path; }
    // Sends the request and hands the component the answer.
    void Exchange(TarnPlayerSereverConfig& c, const std::string& answer)
    {
        // 99 is neither of the results expected from a send, so the check for 0 proves that the
        // call wrote the status. A failed ASSERT in this helper leaves the helper only, and the
        // calling test runs on.
        int status = 99;
        ASSERT_EQ(c.SendGetServerConfig(status), 1);
        ASSERT_EQ(status, 0);
        Answer(c.GetHttp(), answer);
        // Parsing is called directly, so these tests need neither the update loop nor the clock.
        c.OnUpdateParse();
    }
};

TEST_F(ConfigFixture, RequestIsFunctionOneWithGgiAndVersionAndNoVersionPair)
{
    auto c = MakeConfig();
    EXPECT_EQ(TarnPlayerSereverConfig::GetGgi(), 52811u);
    int status = 99;
    ASSERT_EQ(c->SendGetServerConfig(status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SentText(c->GetHttp()), "f|1|i|52811|v|1.1.0|");
    const std::string req = SentRequest(c->GetHttp());
    // Searching backwards from position 0 can match at index 0 only, which makes this a test for
    // the beginning of the request.
    EXPECT_EQ(req.rfind("GET " + Url("/ope/ServerConfig.php") + "?b=", 0), 0u) << req;
    EXPECT_EQ(req.find("&v="), std::string::npos) << "the configuration request carries no version pair";
}

TEST_F(ConfigFixture, AnswerExampleLoadsAndSavesTheLinesInDescendingKeyOrder)
{
    auto c = MakeConfig();
    const std::string svc = Url("/svc.php");
    Exchange(*c, "f|1|r|s|ZidivURL|" + svc + "|type|1|ZDPHPVerNo|5|");
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].kind, Report::SUCCESS);
    EXPECT_EQ(obs.reports[0].function, 1);
    EXPECT_TRUE(TarnPlayerSereverConfig::s_isLoadConfig);
    EXPECT_STREQ(TarnPlayerSereverConfig::GetZidivURL(), svc.c_str());
    EXPECT_STREQ(TarnPlayerSereverConfig::GetwebURLType(), "1");
    EXPECT_STREQ(TarnPlayerSereverConfig::GetPhpVer(), "5");
    EXPECT_STREQ(TarnPlayerSereverConfig::GetZidivDWURL(), "");

    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // The lines follow the descending byte order of their keys: "type" comes first because lower
    // case sorts above upper case, then "ZidivURL" before "ZDPHPVerNo" because "i" is greater than
    // "D". The date is the raw tm fields, years since 1900 and a day of the year counted from 0,
    // so 10 February 2026 is written as 126-40.
    const std::string expected = "GameVer: 1.1.0\r\nGGI: 52811\r\nDate: " + std::to_string(local.tm_year) + "-" +
                                 std::to_string(local.tm_yday) + "\r\ntype: 1\r\nZidivURL: " + svc +
                                 "\r\nZDPHPVerNo: 5\r\n";
    EXPECT_EQ(env.ReadFile("KX2011_serverConfig.sav"), expected);

    // Loaded once per run: a second request sends nothing.
    int status = 99;
    EXPECT_EQ(c->SendGetServerConfig(status), 1);
    // The return value is 1 here as well as for a request that went out; the status tells them
    // apart, 0 for sent and 1 for already loaded.
    EXPECT_EQ(status, 1);
}

TEST_F(ConfigFixture, AnswerWithoutTypeFailsWithFortyAndTheNextRequestStartsAfresh)
{
    auto c = MakeConfig();
    // The URL and the PHP version are both present, so the missing type alone causes the failure.
    Exchange(*c, "f|1|r|s|ZidivURL|" + Url("/svc.php") + "|ZDPHPVerNo|5|extra|x|");
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].kind, Report::FAILURE);
    EXPECT_EQ(obs.reports[0].code, 40);
    EXPECT_FALSE(TarnPlayerSereverConfig::s_isLoadConfig);
    EXPECT_STREQ(TarnPlayerSereverConfig::GetValue("extra"), "x") << "the pairs received stay";
    int status = 99;
    ASSERT_EQ(c->SendGetServerConfig(status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(TarnPlayerSereverConfig::GetValue("extra"), "") << "a new request empties the table";
}

TEST_F(ConfigFixture, PairsKeepTheirFirstValueSkipEmptyValuesAndConfigured)
{
    auto c = MakeConfig();
    Exchange(*c, "f|1|r|s|type|1|type|2|configured|1|empty||ZidivURL|" + Url("/a") + "|ZDPHPVerNo|5|");
    EXPECT_STREQ(TarnPlayerSereverConfig::GetwebURLType(), "1");
    EXPECT_STREQ(TarnPlayerSereverConfig::GetValue("configured"), "");
    // GetValue gives an empty text for a missing key too, so the table itself is asked whether the
    // key was left out.
    EXPECT_EQ(TarnPlayerSereverConfig::s_urlMap.count("empty"), 0u);
}

TEST_F(ConfigFixture, ServiceUrlOnAHostNotAllowedIsRefused)
{
    auto c = MakeConfig();
    // The configuration's own host and the allowed hosts pass; any other
    // host, another scheme or a URL with a blank is not stored.
    for (const std::string& bad : {std::string("https://evil.example/svc"), std::string("ftp://127.0.0.1/x"),
                                   std::string("https://127.0.0.1/a b")}) {
        // The table and the load flag outlive the instance. Without this reset, what one URL left
        // behind could decide the result of the next.
        TarnPlayerSereverConfig::ResetAll();
        obs.reports.clear();
        c = MakeConfig();
        Exchange(*c, "f|1|r|s|ZidivURL|" + bad + "|type|1|ZDPHPVerNo|5|");
        ASSERT_EQ(obs.reports.size(), 1u) << bad;
        EXPECT_EQ(obs.reports[0].kind, Report::FAILURE) << bad;
        // A refused URL ends in the same code 40 as an answer that lacks the type.
        EXPECT_EQ(obs.reports[0].code, 40) << bad;
        EXPECT_STREQ(TarnPlayerSereverConfig::GetZidivURL(), "") << bad;
    }
}

TEST_F(ConfigFixture, ErrorAnswerReportsTheCodeAndCodeHundredOneKeepsItsPairs)
{
    auto c = MakeConfig();
    Exchange(*c, "f|1|r|e|101|configured|0|latest|1.2.0|");
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].kind, Report::FAILURE);
    EXPECT_EQ(obs.reports[0].code, 101);
    // In an error answer with code 101 this key is stored, whereas a successful answer skips it.
    EXPECT_STREQ(TarnPlayerSereverConfig::GetValue("configured"), "0");
    EXPECT_STREQ(TarnPlayerSereverConfig::GetGameLatestVersion(), "1.2.0");
    EXPECT_FALSE(TarnPlayerSereverConfig::s_isLoadConfig);
}

// With an empty installation text the GGI reads as 0 and nothing is sent: the call returns 0 and
// sets the status to -1.
TEST(ConfigWithoutInstallFile, RefusesToSendWithStatusMinusOne)
{
    OnlineEnv env("");
    TarnPlayerSereverConfig c("1.1.0");
    int status = 0;
    EXPECT_EQ(c.SendGetServerConfig(status), 0);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(TarnPlayerSereverConfig::GetGgi(), 0u);
}

// The same installation text as in the fixture, but with an http base, is refused with the same
// return value and status as a missing one.
TEST(ConfigOverPlainHttp, IsRefusedOutsideTheDeveloperSetting)
{
    SilentListener silent;
    OnlineEnv env(Oconf(silent.Base("http")));
    TarnPlayerSereverConfig c("1.1.0");
    int status = 0;
    EXPECT_EQ(c.SendGetServerConfig(status), 0);
    EXPECT_EQ(status, -1);
}

// When the service does not answer within 18 s the saved copy is read, and
// the request ends as a success without data.
TEST_F(ConfigFixture, TimeOutFallsBackToTheSavedFile)
{
    env.WriteFile("KX2011_serverConfig.sav", "GameVer: 1.1.0\r\nGGI: 52811\r\nDate: 126-40\r\ntype: 1\r\nZidivURL: " +
                                                 Url("/svc.php") + "\r\nZDPHPVerNo: 5\r\n");
    auto c = MakeConfig();
    int status = 99;
    ASSERT_EQ(c->SendGetServerConfig(status), 1);
    Settle(*c);
    ASSERT_TRUE(obs.reports.empty());
    // Twenty steps of 1000 ms give 20 s of fake time, enough to pass the 18 s limit, and the loop
    // ends at the first report. The bound keeps a component that never reports from hanging the
    // test.
    for (int i = 0; i < 20 && obs.reports.empty(); ++i) {
        g_fakeNow += 1000;
        c->Update();
    }
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].kind, Report::SUCCESS);
    EXPECT_EQ(obs.reports[0].function, 1);
    // The missing data is what distinguishes a success taken from the file from one taken from an
    // answer.
    EXPECT_TRUE(obs.reports[0].nullData);
    EXPECT_GT(g_fakeNow - 1000, 18000) << "no report before the time-out";
    EXPECT_TRUE(TarnPlayerSereverConfig::s_isLoadConfig);
    EXPECT_STREQ(TarnPlayerSereverConfig::GetValue("GameVer"), "1.1.0");
    // The saved date is fixed while the test may run on any later day, so the two limits are
    // chosen far apart.
    EXPECT_FALSE(c->isOutOfDate(100000));
    EXPECT_TRUE(c->isOutOfDate(0));
}

// With neither a saved nor an installed copy the same wait ends as a time-out, and the load flag
// stays false, so the configuration does not count as loaded.
TEST_F(ConfigFixture, TimeOutWithoutAnyFileReportsTheTimeOut)
{
    auto c = MakeConfig();
    int status = 99;
    ASSERT_EQ(c->SendGetServerConfig(status), 1);
    Settle(*c);
    ASSERT_TRUE(obs.reports.empty());
    for (int i = 0; i < 20 && obs.reports.empty(); ++i) {
        g_fakeNow += 1000;
        c->Update();
    }
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].kind, Report::TIMEOUT);
    EXPECT_EQ(obs.reports[0].function, 1);
    EXPECT_FALSE(TarnPlayerSereverConfig::s_isLoadConfig);
}

// The install-folder copy is the second choice; a line's value keeps every
// ":" after the first.
TEST_F(ConfigFixture, FallbackReadsTheInstalledCopyWhenNoSavedOneExists)
{
    // This copy ends its lines with LF alone and puts three blanks before the URL; both must be
    // accepted, and the blanks must not become part of the value.
    env.WriteFile("serverConfig.sav", "GGI: 1\nDate: 126-3\ntype: 2\nZidivURL:   " + Url("/x.php") +
                                          "\nZDPHPVerNo: 5\n\nafter: empty line\n");
    auto c = MakeConfig();
    EXPECT_EQ(c->loadConfigFromLocal(), 1);
    EXPECT_STREQ(TarnPlayerSereverConfig::GetZidivURL(), Url("/x.php").c_str());
    EXPECT_STREQ(TarnPlayerSereverConfig::GetValue("after"), "") << "reading stops at the first empty line";
    // The file does hold a GGI line, yet its value does not reach the table.
    EXPECT_STREQ(TarnPlayerSereverConfig::GetValue("GGI"), "");
}

}  // namespace
