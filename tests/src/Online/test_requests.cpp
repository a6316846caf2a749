// Login, league and video requests: the texts they send, the answers they
// take, the keep-alive, and what they refuse.
#include "tests/src/Online/OnlineTestSupport.h"

#include <zlib.h>

#include <functional>

#include "src/Online/TarnPlayerKXLeague.h"
#include "src/Online/TarnPlayerLogin.h"
#include "src/Online/TarnPlayerYoutube.h"

using namespace onlinetest;

namespace {

// A loaded configuration whose service URL points at a silent listener on
// 127.0.0.1 (nothing is answered: the tests hand the answers over).
struct RequestFixture : public ::testing::Test {
    // Must stay the first member: members are initialised in order of declaration, and the
    // initialiser of env already asks silent for its address.
    SilentListener silent;
    OnlineEnv env{"GGI: 52811\r\nConfigURL: " + silent.Base() + "\r\n"};
    RecordingObserver obs;
    void SetUp() override { LoadConfig(silent.Base()); }
    // Affects the components made afterwards, so a test that wants another base URL calls it
    // before Make.
    void LoadConfig(const std::string& base)
    {
        TarnPlayerSereverConfig::ResetAll();
        // The assignment also destroys the previous configuration. The static map and flag are
        // filled only after that, so neither its destructor nor the new constructor can undo them.
        config = std::make_unique<TarnPlayerSereverConfig>("1.1.0");
        // "ZDPHPVerNo" is the source of the "&v=5" in the requests, and the version given to the
        // constructor is that of the "ver" pair in the login text.
        TarnPlayerSereverConfig::s_urlMap = {{"ZidivURL", base + "/svc.php"}, {"type", "1"}, {"ZDPHPVerNo", "5"}};
        TarnPlayerSereverConfig::s_isLoadConfig = true;
    }
    // Every component made here reports to the one shared obs, so reports of several components in
    // a test add up until they are cleared.
    template <class T>
    std::unique_ptr<T> Make()
    {
        auto c = std::make_unique<T>();
        c->RegisterObserver(&obs);
        return c;
    }
    // Hands the answer to the component and parses it at once, past the socket. This makes the
    // tests independent of timing; the silent listener never has to answer.
    template <class T>
    void Reply(T& c, const std::string& answer)
    {
        Answer(c.GetHttp(), answer);
        c.OnUpdateParse();
    }
    std::unique_ptr<TarnPlayerSereverConfig> config;
};

using LoginRequests = RequestFixture;

TEST_F(LoginRequests, LoginTextIsTheGamesAndCarriesTheVersionPair)
{
    auto login = Make<TarnPlayerLogin>();
    login->SendLogin("A", "B", nullptr, 1, nullptr, "EN", false);
    // There is no "t" pair yet, since "t" comes from an earlier login answer. The 52811 is the GGI
    // of the fixture's environment.
    EXPECT_EQ(SentText(login->GetHttp()), "f|15|i|52811|u|A|p|B|o|1|un|1|n|1|l|EN|zorvu|0|ver|1.1.0|");
    const std::string req = SentRequest(login->GetHttp());
    EXPECT_NE(req.find("&v=5 HTTP/1.1\r\n"), std::string::npos) << req;
    EXPECT_TRUE(obs.reports.empty());
}

TEST_F(LoginRequests, SuccessKeepsUserIdAndTAndTheNextLoginCarriesT)
{
    auto login = Make<TarnPlayerLogin>();
    login->SendLogin("A", "B", nullptr, 1, nullptr, "EN", false);
    // The login reads the pairs it knows, from "u" to "gct", and reports only what is left after
    // them, here "rest|".
    Reply(*login, "f|15|r|s|u|77|t|3|un|Ann|n|9|gct|x|rest|");
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].kind, Report::SUCCESS);
    EXPECT_EQ(obs.reports[0].function, 15);
    EXPECT_EQ(obs.reports[0].data, "rest|");
    EXPECT_TRUE(login->IsLogin());
    EXPECT_STREQ(login->GetUID(), "77");
    EXPECT_EQ(login->GetT(), 3);
    EXPECT_EQ(login->GetUN(), "Ann");
    EXPECT_EQ(login->GetN(), "9");
    EXPECT_EQ(login->GetGCT(), "x");
    login->SendLogin("A", "B", nullptr, 1, nullptr, "EN", false);
    // The same arguments as before, but "t|3" from the answer now stands between the language and
    // "zorvu".
    EXPECT_EQ(SentText(login->GetHttp()), "f|15|i|52811|u|A|p|B|o|1|un|1|n|1|l|EN|t|3|zorvu|0|ver|1.1.0|");
}

// An answer without t is a failure, and the component keeps the user id it
// had (the id is applied only with both pairs).
TEST_F(LoginRequests, AnswerWithoutTFailsWithFortyAndLeavesTheUserId)
{
    auto login = Make<TarnPlayerLogin>();
    login->SendLogin("A", "B", nullptr, 1, nullptr, "EN", false);
    Reply(*login, "f|15|r|s|u|77|");
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].kind, Report::FAILURE);
    // The answer said success, but the component turns it into a failure with its own code 40,
    // because the pair "t" is missing.
    EXPECT_EQ(obs.reports[0].code, 40);
    EXPECT_FALSE(login->IsLogin());
    EXPECT_EQ(login->GetUID(), nullptr);
    // Here "t" is present and the user id's name is wrong, which gives 40 as well: both pairs are
    // required.
    Reply(*login, "f|15|r|s|x|77|t|3|");
    EXPECT_EQ(obs.reports.back().code, 40);
    // A refusal by the server keeps the server's own code, 67, and is not replaced by 40.
    Reply(*login, "f|15|r|e|67|");
    EXPECT_EQ(obs.reports.back().kind, Report::FAILURE);
    EXPECT_EQ(obs.reports.back().code, 67);
}

TEST_F(LoginRequests, KeepAliveGoesOutAfterNinetySecondsOfTheClockAndLogoutStopsIt)
{
    auto login = Make<TarnPlayerLogin>();
    login->SendLogin("A", "B", nullptr, 1, nullptr, "EN", false);
    Reply(*login, "f|15|r|s|u|77|t|3|");
    // Cancel leaves the component idle, so a true IsBusy further down can only come from a
    // keep-alive.
    login->Cancel();
    g_fakeNow = 90000;
    login->Update();
    EXPECT_FALSE(login->IsBusy()) << "not before 90 s on the clock";
    // Exactly 90000 is not enough; the keep-alive needs one millisecond more.
    g_fakeNow = 90001;
    login->Update();
    EXPECT_TRUE(login->IsBusy());
    EXPECT_EQ(SentText(login->GetHttp()), "f|16|i|52811|u|77|");
    EXPECT_EQ(login->GetLastSendTime(), 90001);
    // The keep-alive's answer brings a new "t" as well, which replaces the 3 of the login.
    Reply(*login, "f|16|r|s|t|8|");
    EXPECT_EQ(login->GetT(), 8);
    login->Cancel();
    // Counts from the keep-alive sent at 90001, so the next one is due at 180002 and not yet at
    // 180001.
    g_fakeNow = 90001 + 90000;
    login->Update();
    EXPECT_FALSE(login->IsBusy());
    g_fakeNow += 1;
    login->Update();
    EXPECT_EQ(SentText(login->GetHttp()), "f|16|i|52811|u|77|");
    login->SendLogout();
    EXPECT_EQ(SentText(login->GetHttp()), "f|17|i|52811|u|77|");
    // Logging out takes effect on sending; no answer to request 17 is handed over before this
    // check.
    EXPECT_FALSE(login->IsLogin());
    login->Cancel();
    g_fakeNow += 200000;
    login->Update();
    EXPECT_FALSE(login->IsBusy()) << "no keep-alive after logging out";
}

// The lobby-server requests: their texts, the keep-alive they put off, the
// plain report of their answers, and what they refuse.
TEST_F(LoginRequests, LobbyServerRequestsAndTheirAnswers)
{
    // One row per call: what to send, the exact text expected, and the function number that its
    // report must carry, whether it succeeds or is refused.
    struct Case {
        std::function<void(TarnPlayerLogin&)> send;
        const char* text;  // null: refused
        int function;
    };
    // Arguments that are null leave out their pair, "ver" or "hu", while a missing user or
    // invitation refuses the request. The last row would smuggle in a second "u" pair through its
    // separators.
    const Case cases[] = {
        {[](TarnPlayerLogin& l) { l.SendGetLobbyServer(); }, "f|107|i|52811|u|77|", 107},
        {[](TarnPlayerLogin& l) { l.SendGetLobbyServerWithGameCenter("G:42", "hu7", "2.0"); },
         "f|107|i|52811|u|G:42|ver|2.0|hu|hu7|", 107},
        {[](TarnPlayerLogin& l) { l.SendGetLobbyServerWithGameCenter("G:42", nullptr, nullptr); },
         "f|107|i|52811|u|G:42|", 107},
        {[](TarnPlayerLogin& l) { l.SendGetLobbyServerWithGameCenter("G:42", "hu7", nullptr); },
         "f|107|i|52811|u|G:42|hu|hu7|", 107},
        {[](TarnPlayerLogin& l) { l.SendGameInvitationGetLobbyServer("inv9"); }, "f|108|i|52811|u|77|cn|inv9|", 108},
        {[](TarnPlayerLogin& l) { l.SendGetLobbyServerWithGameCenter(nullptr, "hu7", "2.0"); }, nullptr, 107},
        {[](TarnPlayerLogin& l) { l.SendGameInvitationGetLobbyServer(nullptr); }, nullptr, 108},
        {[](TarnPlayerLogin& l) { l.SendGameInvitationGetLobbyServer("a|u|1"); }, nullptr, 108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "refused");
        auto login = Make<TarnPlayerLogin>();
        // Each case starts with a full login, which supplies the user id 77 for the texts and
        // turns on the keep-alive examined at the end.
        login->SendLogin("A", "B", nullptr, 1, nullptr, "EN", false);
        Reply(*login, "f|15|r|s|u|77|t|3|");
        login->Cancel();
        // Removes the login's own report, so that the counts below cover the lobby request alone.
        obs.reports.clear();
        // A time of its own for the lobby request, so that GetLastSendTime tells it apart from the
        // login.
        g_fakeNow = 50000;
        c.send(*login);
        if (!c.text) {
            ASSERT_EQ(obs.reports.size(), 1u);
            EXPECT_EQ(obs.reports[0].kind, Report::FAILURE);
            EXPECT_EQ(obs.reports[0].function, c.function);
            EXPECT_EQ(obs.reports[0].code, -100);
            EXPECT_FALSE(login->IsBusy());
            continue;
        }
        EXPECT_EQ(SentText(login->GetHttp()), c.text);
        EXPECT_EQ(login->GetLastSendTime(), 50000);
        // Nothing in this answer is interpreted: all that follows the "s" is passed to the
        // observer as it is.
        Reply(*login, std::string("f|") + std::to_string(c.function) + "|r|s|127.0.0.1|4100|");
        ASSERT_EQ(obs.reports.size(), 1u);
        EXPECT_EQ(obs.reports[0].kind, Report::SUCCESS);
        EXPECT_EQ(obs.reports[0].function, c.function);
        EXPECT_EQ(obs.reports[0].data, "127.0.0.1|4100|");
        EXPECT_TRUE(login->IsLogin());
        // The keep-alive counts from the lobby request.
        login->Cancel();
        // 140000 is still too early and 140001 is due, which shows that the lobby request
        // restarted the count.
        g_fakeNow = 50000 + 90000;
        login->Update();
        EXPECT_FALSE(login->IsBusy());
        g_fakeNow += 1;
        login->Update();
        // The keep-alive names user 77 even after a request sent for "G:42", so that id did not
        // replace the one from the login.
        EXPECT_EQ(SentText(login->GetHttp()), "f|16|i|52811|u|77|");
    }
}

// The push-service information holds a key password: asked for only where
// passwords may go, kept out of the report and the output, and replaced whole
// by the next answer.
TEST_F(LoginRequests, PushServiceInformationIsKeptButNeverHandedOnOrLogged)
{
    auto login = Make<TarnPlayerLogin>();
    // Sets the user id directly, so the request can be sent without a login before it.
    login->SetUID("77");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    login->SendGetAPNSInfo(5);
    EXPECT_EQ(SentText(login->GetHttp()), "f|83|i|52811|u|77|t|5|");
    // 40 characters for a field that keeps 31, to check the cut. The fields after it must still be
    // read from their own places.
    const std::string longAddress(40, '9');
    // The order is fixed: address and port, feedback address and port, the two file paths, then
    // the password.
    Reply(*login, "f|83|r|s|10.0.0.5|2195|" + longAddress + "|2196|/push/cert.pem|/push/key.pem|Kp-9secret|");
    const std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("Kp-9secret"), std::string::npos);
    EXPECT_STREQ(login->getAPNSIP(), "10.0.0.5");
    EXPECT_EQ(login->getAPNSPort(), 2195);
    EXPECT_EQ(std::string(login->getAPNSFeedBackIP()), longAddress.substr(0, 31));
    EXPECT_EQ(login->getAPNSFeedBackPort(), 2196);
    EXPECT_STREQ(login->getAPNSPublicPemPath(), "/push/cert.pem");
    EXPECT_STREQ(login->getAPNSPrivateKeyPemPath(), "/push/key.pem");
    EXPECT_STREQ(login->getAPNSPrivateKeyPassword(), "Kp-9secret");
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].kind, Report::SUCCESS);
    EXPECT_EQ(obs.reports[0].function, 83);
    // The observer learns only that the answer came; the values are available through the getters
    // and not in the report.
    EXPECT_EQ(obs.reports[0].data, "");

    // A shorter answer leaves nothing of the earlier one.
    login->SendGetAPNSInfo(0);
    // The answer stops after two fields. The others must become empty or 0 rather than keep the
    // values of the first answer.
    Reply(*login, "f|83|r|s|10.0.0.7|2300|");
    EXPECT_STREQ(login->getAPNSIP(), "10.0.0.7");
    EXPECT_EQ(login->getAPNSPort(), 2300);
    EXPECT_STREQ(login->getAPNSFeedBackIP(), "");
    EXPECT_EQ(login->getAPNSFeedBackPort(), 0);
    EXPECT_STREQ(login->getAPNSPrivateKeyPemPath(), "");
    EXPECT_STREQ(login->getAPNSPrivateKeyPassword(), "");

    // Not over plain http.
    LoadConfig(silent.Base("http"));
    // Made after the reload, because the new URL counts for new components only. The refusal
    // carries number 83 and code -100, and nothing is sent.
    auto plain = Make<TarnPlayerLogin>();
    obs.reports.clear();
    plain->SendGetAPNSInfo(5);
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].function, 83);
    EXPECT_EQ(obs.reports[0].code, -100);
    EXPECT_FALSE(plain->IsBusy());
}

TEST_F(LoginRequests, ProductListOfTheAnswerWithItsBounds)
{
    auto login = Make<TarnPlayerLogin>();
    login->SetUID("77");
    // Before the first answer the list is empty, and its getters give -1 or null instead of
    // reading an entry.
    EXPECT_EQ(login->getProductListCount(), 0);
    EXPECT_EQ(login->getProductGGI(0), -1);
    EXPECT_EQ(login->getProductName(0), nullptr);

    login->SendGetProductInfo("EN");
    EXPECT_EQ(SentText(login->GetHttp()), "f|95|i|52811|u|77|l|EN|");
    const std::string longName(300, 'n');
    // Products are divided by "|" and their three fields by "^", as in "52811^1^Tolvane 2011". The
    // second has a name of 300 characters, which is cut to 255; the third has no name and gets an
    // empty one.
    Reply(*login, "f|95|r|s|52811^1^Tolvane 2011|7^2^" + longName + "|9^3|");
    ASSERT_EQ(login->getProductListCount(), 3);
    EXPECT_EQ(login->getProductGGI(0), 52811);
    EXPECT_EQ(login->getProductID(0), 1);
    EXPECT_STREQ(login->getProductName(0), "Tolvane 2011");
    EXPECT_EQ(login->getProductGGI(1), 7);
    EXPECT_EQ(std::string(login->getProductName(1)), longName.substr(0, 255));
    EXPECT_EQ(login->getProductID(2), 3);
    EXPECT_STREQ(login->getProductName(2), "");
    // One index below the range and the first one above it, the list having three entries.
    for (int bad : {-1, 3}) {
        EXPECT_EQ(login->getProductGGI(bad), -1);
        EXPECT_EQ(login->getProductID(bad), -1);
        EXPECT_EQ(login->getProductName(bad), nullptr);
    }
    ASSERT_FALSE(obs.reports.empty());
    EXPECT_EQ(obs.reports.back().kind, Report::SUCCESS);
    EXPECT_EQ(obs.reports.back().function, 95);

    // Without a language; an answer of more products than the bound keeps
    // the first ones, and each answer replaces the list.
    login->SendGetProductInfo(nullptr);
    EXPECT_EQ(SentText(login->GetHttp()), "f|95|i|52811|u|77|");
    std::string many;
    // Product i carries i as its GGI, so the check on the last kept index shows that the first
    // products are kept and the surplus 40 dropped.
    for (int i = 0; i < TarnPlayerLogin::kMaxProducts + 40; ++i)
        many += std::to_string(i) + "^" + std::to_string(i + 1) + "^P|";
    Reply(*login, "f|95|r|s|" + many);
    ASSERT_EQ(login->getProductListCount(), (int)TarnPlayerLogin::kMaxProducts);
    EXPECT_EQ(login->getProductGGI(TarnPlayerLogin::kMaxProducts - 1), TarnPlayerLogin::kMaxProducts - 1);
    Reply(*login, "f|95|r|s|4^5^Only|");
    ASSERT_EQ(login->getProductListCount(), 1);
    EXPECT_STREQ(login->getProductName(0), "Only");
}

struct RefusedLogin {
    const char* user;
    const char* password;
};

TEST_F(LoginRequests, MissingArgumentsAndSeparatorsAreRefusedWithoutSending)
{
    // Two rows lack an argument. The other two hold separators that would add a second "p" or "o"
    // pair to the login text.
    for (const RefusedLogin& r : {RefusedLogin{nullptr, "B"}, RefusedLogin{"A", nullptr},
                                  RefusedLogin{"A|p|x", "B"}, RefusedLogin{"A", "B|o|2"}}) {
        auto login = Make<TarnPlayerLogin>();
        obs.reports.clear();
        login->SendLogin(r.user, r.password, nullptr, 1, nullptr, "EN", false);
        ASSERT_EQ(obs.reports.size(), 1u);
        EXPECT_EQ(obs.reports[0].kind, Report::FAILURE);
        EXPECT_EQ(obs.reports[0].function, 15);
        EXPECT_EQ(obs.reports[0].code, -100);
        EXPECT_FALSE(login->IsBusy());
    }
}

TEST_F(LoginRequests, PasswordGoesOverPlainHttpOnlyUnderTheDeveloperSetting)
{
    // Comes before Make, so that the component is built on the plain http URL.
    LoadConfig(silent.Base("http"));
    auto login = Make<TarnPlayerLogin>();
    login->SendLogin("A", "B", nullptr, 1, nullptr, "EN", false);
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].code, -100);
    EXPECT_FALSE(login->IsBusy());
    ::setenv("TOLVANE_ONLINE_PLAIN_HTTP", "1", 1);
    // The component was built while the variable was unset, yet this login goes out: the setting
    // is looked up when sending, not only at construction.
    login->SendLogin("A", "B", nullptr, 1, nullptr, "EN", false);
    ::unsetenv("TOLVANE_ONLINE_PLAIN_HTTP");
    EXPECT_TRUE(login->IsBusy());
    // Still the single report of the first attempt; the second was sent and added no refusal.
    EXPECT_EQ(obs.reports.size(), 1u);
}

TEST_F(LoginRequests, ThePasswordAppearsInNoOutput)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Made after the captures start, so output from construction, sending and the answer is all
    // searched.
    auto login = Make<TarnPlayerLogin>();
    login->SendLogin("Ann", "Zq7-secret-pw", nullptr, 1, nullptr, "EN", false);
    Settle(*login, 5);
    Reply(*login, "f|15|r|s|u|77|t|3|");
    const std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("Zq7-secret-pw"), std::string::npos);
    EXPECT_EQ(out.find(SSEncDec_Encode("Zq7-secret-pw")), std::string::npos);
    EXPECT_EQ(out.find("f|15|i|"), std::string::npos) << "no request text in the log";
}

using LeagueRequests = RequestFixture;

// Builds n ranking rows of rank, name, score, team, a "z" field and country; row 1 is
// "1|P1|999|31|z|GBR|". A given name is used for all the rows.
std::string Entries(int n, const char* name = nullptr)
{
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += std::to_string(i) + "|" + (name ? std::string(name) : "P" + std::to_string(i)) + "|" +
             std::to_string(1000 - i) + "|" + std::to_string(30 + i) + "|z|GBR|";
    return s;
}

TEST_F(LeagueRequests, RankingTextAndTwelveEntriesStoreTen)
{
    auto league = Make<TarnPlayerKXLeague>();
    league->SetUID("77");
    league->sendGetKXLeagueRandking(20, 31, "GB");
    EXPECT_EQ(SentText(league->GetHttp()), "g|112|i|52811|u|77|p|10|t|1|l|-5|x|20|tid|31|country|GB|");
    // A team of -1 and an empty country drop their pairs, while the 0 for "x" is still sent.
    league->sendGetKXLeagueRandking(0, -1, "");
    EXPECT_EQ(SentText(league->GetHttp()), "g|112|i|52811|u|77|p|10|t|1|l|-5|x|0|");
    // The "n" says that no row for the user comes first, so the rows start at once. Twelve are
    // offered to a table of ten.
    Reply(*league, "g|112|r|s|n|" + Entries(12));
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].kind, Report::SUCCESS);
    EXPECT_EQ(obs.reports[0].function, 612);
    const KXLeagueRankingTable* t = league->GetRankingTable();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(t->entries[i].rank, i + 1);
        EXPECT_EQ(t->entries[i].score, 1000 - (i + 1));
        EXPECT_EQ(t->entries[i].team, 31 + i);
        EXPECT_STREQ(t->entries[i].country, "GBR");
    }
    // The tenth place still holds P10, so rows 11 and 12 did not overwrite it.
    EXPECT_STREQ(t->entries[9].name, "P10");
    EXPECT_EQ(t->user.rank, 0);
}

TEST_F(LeagueRequests, ThreeEntriesLeaveTheOtherRanksAtZeroAndLongFieldsAreCut)
{
    auto league = Make<TarnPlayerKXLeague>();
    league->sendGetKXLeagueRandking(0, -1, "");
    // Fills all ten ranks first; without this, the zeros checked below could simply be those of a
    // fresh table.
    Reply(*league, "g|112|r|s|n|" + Entries(12));
    league->sendGetKXLeagueRandking(0, -1, "");
    // With "y", the first row is the user's own and goes to t->user; the three that follow fill
    // the table from its start.
    Reply(*league, "g|112|r|s|y|5|Me|700|3|z|ITA|" + Entries(3, "ABCDEFGHIJKLMNOPQRST"));
    const KXLeagueRankingTable* t = league->GetRankingTable();
    EXPECT_EQ(t->user.rank, 5);
    EXPECT_STREQ(t->user.name, "Me");
    EXPECT_STREQ(t->user.country, "ITA");
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(t->entries[i].name, "ABCDEFGHIJKLMNO") << "a 20-character name is cut to 15";
    for (int i = 3; i < 10; ++i)
        EXPECT_EQ(t->entries[i].rank, 0) << i;
    // Ten letters of country are cut to three.
    Reply(*league, "g|112|r|s|n|1|N|5|6|z|LONGCOUNTRY|");
    EXPECT_STREQ(t->entries[0].country, "LON");
}

TEST_F(LeagueRequests, SubmitTextAndItsAnswerSetTheUsersRank)
{
    auto league = Make<TarnPlayerKXLeague>();
    league->SetUID("77");
    league->sendSubmitKXLeageuScore(12, "Reds", 30);
    // The call takes team, team name and score, but the text puts the score "s" before "tid" and
    // "tname".
    EXPECT_EQ(SentText(league->GetHttp()), "g|101|i|52811|u|77|l|-5|t|1|s|30|tid|12|tname|Reds|");
    // The answer's "r" pair after the status is the new rank and is stored in the user's row of
    // the ranking table.
    Reply(*league, "g|101|r|s|r|42|");
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].function, 601);
    EXPECT_EQ(league->GetRankingTable()->user.rank, 42);
    league->sendSubmitKXLeageuScore(12, "Reds|s|99", 30);
    EXPECT_EQ(obs.reports.back().code, -100);
}

using VideoRequests = RequestFixture;

TEST(VideoPassword, IsCombinedWithTheNameBytesInTurn)
{
    const char pw[] = {'\x11', '\x22', '\x33', '\x44', '\x55', 0};
    const std::string s = TarnPlayerYoutube::ScramblePassword(pw, "ab");
    // The two name bytes are repeated over the five password bytes by exclusive or: 0x11 with 'a'
    // (0x61) gives 0x70, 0x22 with 'b' (0x62) gives 0x40, and so on.
    const unsigned char expect[] = {0x11 ^ 'a', 0x22 ^ 'b', 0x33 ^ 'a', 0x44 ^ 'b', 0x55 ^ 'a'};
    // The length 5 is given because the combined bytes are binary and have no terminator.
    EXPECT_EQ(s, SSEncDec_Encode(std::string(reinterpret_cast<const char*>(expect), 5)));
}

TEST(VideoPacking, AHundredThousandByteReplayIsItsLengthThenAZlibStream)
{
    std::vector<char> replay(100000);
    for (size_t i = 0; i < replay.size(); ++i)
        replay[i] = (char)((i * 7 + i / 300) & 0xFF);
    std::vector<char> packed;
    ASSERT_EQ(TarnPlayerYoutube::PackReplay(replay.data(), (int)replay.size(), packed), 0);
    ASSERT_GT(packed.size(), 4u);
    // The first four bytes are the unpacked length, highest byte first: 100000 is 0x000186A0.
    EXPECT_EQ((unsigned char)packed[0], 0x00);
    EXPECT_EQ((unsigned char)packed[1], 0x01);
    EXPECT_EQ((unsigned char)packed[2], 0x86);
    EXPECT_EQ((unsigned char)packed[3], 0xA0);
    std::vector<char> back(replay.size());
    // uncompress reads n as the room in the buffer and writes back the number of bytes produced,
    // so it must be set before the call.
    uLongf n = back.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &n, reinterpret_cast<const Bytef*>(packed.data() + 4),
                         packed.size() - 4),
              Z_OK);
    EXPECT_EQ(n, replay.size());
    EXPECT_EQ(back, replay);
}

TEST_F(VideoRequests, InformationThenDataNeedTheVideoId)
{
    auto yt = Make<TarnPlayerYoutube>();
    yt->SetUID("0");
    std::vector<char> replay(1000, 'r');
    int len = (int)replay.size();
    // Data can only follow the information request, whose answer supplies the video id; without
    // one it is refused with -100.
    yt->sendAddVideoData(replay.data(), len);
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].function, 106);
    EXPECT_EQ(obs.reports[0].code, -100) << "no video id yet";

    yt->sendAddVideoInfo("ab", "pw", "Title", "Text", false, true, nullptr);
    EXPECT_EQ(SentText(yt->GetHttp()), "f|105|i|52811|u|0|gu|ab|gp|" + TarnPlayerYoutube::ScramblePassword("pw", "ab") +
                                           "|l|Title|vc|Text|p|0|pt|1|");
    // The "vid" pair is stored by the component and is what opens the way for the data request.
    Reply(*yt, "f|105|r|s|vid|V42|");
    EXPECT_STREQ(yt->GetVideoId(), "V42");
    obs.reports.clear();
    // Set again because the earlier call was given the same variable; this one must start from the
    // full 1000 whatever happened to it.
    len = (int)replay.size();
    yt->sendAddVideoData(replay.data(), len);
    EXPECT_TRUE(obs.reports.empty());
    // The replay travels by POST: the video id serves as its file name, and also as the "vid" pair
    // in the encoded text.
    EXPECT_TRUE(yt->GetHttp()->IsSendByPost());
    const std::string req = SentRequest(yt->GetHttp());
    EXPECT_NE(req.find("filename=\"V42\""), std::string::npos);
    EXPECT_EQ(SentText(yt->GetHttp()), "f|106|i|52811|u|0|vid|V42|");
    // Leaves out one of the four arguments per round and keeps the others valid, so each refusal
    // is due to that argument alone.
    for (const char* missing : {"user", "password", "l", "vc"}) {
        obs.reports.clear();
        const std::string m = missing;
        yt->sendAddVideoInfo(m == "user" ? nullptr : "ab", m == "password" ? nullptr : "pw",
                             m == "l" ? nullptr : "T", m == "vc" ? nullptr : "D", false, true, nullptr);
        ASSERT_EQ(obs.reports.size(), 1u);
        EXPECT_EQ(obs.reports[0].code, -100) << missing;
    }
}

}  // namespace
