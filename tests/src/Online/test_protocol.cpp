// The request protocol: the 6-bit encoding, the request text and its
// refusals, the answer dispatch with the default endings, and the GET
// time-out on a fake clock, through a web component talking to a raw-bytes
// server on 127.0.0.1.
#include "src/Online/IPhoneSocket.h"
#include "src/Online/TarnPlayerWebComponent.h"
#include "tests/src/Online/LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using onlinetest::Answer;
using onlinetest::LoopbackServer;
using onlinetest::Reply;
using onlinetest::StepUntil;

namespace {

// Records every report as one line of text.
struct Recorder : TarnPlayerObserver {
    // Kept in the order of arrival. The tests compare the whole vector, so an extra, missing or
    // reordered report fails them as well as a wrong one.
    std::vector<std::string> events;
    void OnNetworkError() override { events.push_back("network"); }
    void OnRequestTimeout(int f) override { events.push_back("timeout " + std::to_string(f)); }
    void OnRequestSuccess(int f, char* data, int length) override
    {
        // Built from pointer and length, so exactly the reported bytes are taken, without relying
        // on a terminator. A null pointer is replaced because std::string must not be built from
        // one; it has to come with length 0.
        events.push_back("success " + std::to_string(f) + " " + std::string(data ? data : "", (size_t)length));
    }
    void OnRequestFailure(int f, int code) override
    {
        events.push_back("failure " + std::to_string(f) + " " + std::to_string(code));
    }
};

// A component of the default endings on a given service URL.
class TestComponent : public TarnPlayerWebComponent {
public:
    // InitClient is called in this constructor's body, where m_url is already set and virtual
    // calls reach this class's LoadConfig. Called from the base constructor, it would not see the
    // override.
    explicit TestComponent(std::string url) : m_url(std::move(url)) { InitClient(); }
    int LoadConfig() override
    {
        // The "5" is the value that later appears as "&v=5" in the request line.
        ApplyServiceUrl(m_url.c_str(), "5");
        m_ggi = 77;
        return 1;
    }
    using TarnPlayerWebComponent::OnUpdateParse;

private:
    std::string m_url;
};

// Decodes a blob to text, with "<bad>" standing for the negative return of a refused blob. The
// result may be longer than the text that was encoded, because of the padding symbols.
std::string Decode(const std::string& blob)
{
    // Each symbol carries six bits, so the decoded bytes can't outnumber the symbols; the extra
    // byte keeps data() usable for an empty blob.
    std::vector<unsigned char> out(blob.size() + 1);
    const int n = SSEncDec_Blob2ByteArray(blob.c_str(), (int)blob.size(), out.data());
    return n < 0 ? "<bad>" : std::string((const char*)out.data(), (size_t)n);
}

TEST(SSEncDec, EncodesSixBitsAtATimeLeastSignificantFirst)
{
    ASSERT_EQ(std::string(kSSEncDecAlphabet).size(), 64u);
    // find returns the first position of a symbol, so it equals i only if the symbol did not occur
    // earlier. Together with the size check this proves 64 distinct symbols.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(std::string(kSSEncDecAlphabet).find(kSSEncDecAlphabet[i]), (size_t)i);
    // Worked case "ab": the bytes 0x61 and 0x62 form the number 0x6261, whose six-bit groups from
    // the low end are 33, 9 and 6, giving h, J and G.
    struct Case { std::string text, blob; } cases[] = {
        {"", ""},
        {"A", "BB"},      // 0x41: the low six bits, then the top two
        {"\xFF", "_D"},
        {"ab", "hJG"},    // 2 bytes: 3 symbols
        {"abc", "hJ2YA"}, // 3 bytes: 4 symbols and the symbol of index 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SSEncDec_Encode(c.text), c.blob) << c.text;
        EXPECT_EQ(SSEncDec_BlobLength((int)c.text.size()), (int)c.blob.size());
    }
    // Lengths for every text length up to 40, and the round trip.
    std::string text;
    for (int n = 0; n <= 40; ++n) {
        const std::string blob = SSEncDec_Encode(text);
        // The first term is 8n/6 rounded up. Multiples of three fill their symbols exactly and get
        // one more: n = 3 gives 29/6 = 4, plus 1, so 5; n = 2 gives 21/6 = 3.
        const int expect = n == 0 ? 0 : (8 * n + 5) / 6 + (n % 3 == 0 ? 1 : 0);
        EXPECT_EQ((int)blob.size(), expect) << n;
        // Only the first n bytes are compared, as the padding bits may decode to a further byte.
        EXPECT_EQ(Decode(blob).substr(0, (size_t)n), text);
        // Grows the text after the checks, so that it holds n bytes in round n. From n = 4 on,
        // bytes above 127 come in too (4 * 37 + 11 = 159).
        text += (char)(n * 37 + 11);
    }
    EXPECT_EQ(Decode("ab*"), "<bad>");
}

TEST(RequestText, RefusesValuesThatWouldAddFields)
{
    TarnPlayerRequestText keepAlive('f', 16);
    // Each Add appends a name and a value, each closed by a separator. The text has no escaping,
    // so a value with a separator in it would be read as further fields.
    keepAlive.AddUnsigned("i", 77).Add("u", "abc");
    EXPECT_TRUE(keepAlive.Ok());
    EXPECT_EQ(keepAlive.Text(), "f|16|i|77|u|abc|");
    TarnPlayerRequestText league('g', 101);
    league.Add("s", -3LL);
    EXPECT_EQ(league.Text(), "g|101|s|-3|");
    const std::string longValue(4000, 'x');
    const char* bad[] = {"pass|word", "|", nullptr, longValue.c_str()};
    for (const char* value : bad) {
        TarnPlayerRequestText t('f', 15);
        // The good field after the bad one checks that a refusal sticks: a later valid Add must
        // not make the text acceptable again.
        t.Add("p", value).Add("o", "1");
        EXPECT_FALSE(t.Ok()) << (value ? value : "null");
    }
}

TEST(ResponseDispatch, TheDefaultEndings)
{
    // An answer is letter, number, "r", status, then data. Status "s" hands on the rest unread,
    // "e" reports the code that follows, and an unknown status such as "q" reports nothing. A
    // wrong letter or a missing "r" counts as a network error. Letter "g" adds 500 to the number,
    // so 112 is reported as 612.
    struct Case { std::string answer; std::vector<std::string> events; } cases[] = {
        {"f|16|r|s|x|42|", {"success 16 x|42|"}},
        {"g|112|r|s|n|", {"success 612 n|"}},
        {"f|15|r|e|3|", {"failure 15 3"}},
        {"f|15|r|s|", {"success 15 "}},
        {"f|15|r|q|", {}},
        {"h|15|r|s|", {"network"}},
        {"ff|15|r|s|", {"network"}},
        {"f|15|x|s|", {"network"}},
        {"", {"network"}},
        {"<html><body>500 Internal Server Error</body></html>", {"network"}},
    };
    CIPhoneSocket::Startup();
    for (const Case& c : cases) {
        TestComponent component("http://127.0.0.1:1/svc.php");
        Recorder rec;
        component.RegisterObserver(&rec);
        // The answer is put straight into the HTTP object and parsed by hand, so no request is
        // sent and nothing has to listen on the URL's port.
        component.GetHttp()->SetResponseData(const_cast<char*>(c.answer.data()), (int)c.answer.size());
        component.OnUpdateParse();
        EXPECT_EQ(rec.events, c.events) << c.answer;
    }
    // No response at all.
    TestComponent component("http://127.0.0.1:1/svc.php");
    Recorder rec;
    component.RegisterObserver(&rec);
    component.OnUpdateParse();
    EXPECT_EQ(rec.events, std::vector<std::string>{"network"});
}

TEST(ResponseDispatch, TokenReaders)
{
    TestComponent component("http://127.0.0.1:1/svc.php");
    // Holds a number, a word, an empty token, one token longer than the token buffer and a last
    // number, to be read strictly in this order, since every read moves the parser on.
    std::string answer = "12|abc||" + std::string(300, 'L') + "|7";
    component.StartResponseParser(&answer[0], (int)answer.size());
    EXPECT_TRUE(component.IsNextResponseIntToken(12));
    EXPECT_FALSE(component.IsNextResponseStringToken("abd"));  // consumed all the same
    char token[TarnPlayerWebComponent::kTokenSize];
    EXPECT_STREQ(component.GetNextResponseToken(token), "");
    // The 300-character token is cut to 255, and its remainder is skipped: the next read gives 7,
    // not the 45 characters left over.
    EXPECT_EQ(std::string(component.GetNextResponseToken(token)), std::string(255, 'L'));
    EXPECT_EQ(component.GetNextResponseIntToken(), 7);
    // Reading past the end gives an empty token and leaves the remaining count at 0 instead of
    // going negative.
    EXPECT_STREQ(component.GetNextResponseToken(token), "");
    EXPECT_EQ(component.GetResponseRemaining(), 0);
    EXPECT_EQ(TarnPlayerWebComponent::GetFunctionID('f', 15), 15);
    EXPECT_EQ(TarnPlayerWebComponent::GetFunctionID('g', 112), 612);
    EXPECT_EQ(TarnPlayerWebComponent::GetFunctionID('x', 1), -1);
}

class ProtocolTest : public ::testing::Test {
protected:
    // Startup and Clearup enclose each test, so the sockets a test makes live between the two.
    void SetUp() override { CIPhoneSocket::Startup(); }
    void TearDown() override { CIPhoneSocket::Clearup(); }
    static bool Settle(TestComponent& c)
    {
        // Drives the component by repeated Update calls until it is idle. The result must be
        // asserted, or the checks after it could look at a request still under way.
        return StepUntil([&] { c.Update(); }, [&] { return !c.IsBusy(); });
    }
};

TEST_F(ProtocolTest, ARequestAndItsAnswerOverTheLoopback)
{
    LoopbackServer server;
    // The answers are pushed in the order of the three sends below. Each Content-Length must match
    // its body exactly, here the 13 bytes of "f|16|r|s|t|5|".
    server.Push(Answer("HTTP/1.1 200 OK\r\nContent-Length: 13\r\n\r\nf|16|r|s|t|5|"));
    server.Push(Answer("HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html\r\nContent-Length: 51\r\n\r\n"
                       "<html><body>Internal Server Error</body></html>\r\n\r\n"));
    server.Push(Answer("HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\nf|1|r|e|101|"));
    TestComponent component(server.Url());
    Recorder rec;
    component.RegisterObserver(&rec);
    EXPECT_EQ(component.GetGGI(), 77u);
    EXPECT_EQ(std::string(component.GetHostText()), server.HostField());
    EXPECT_EQ(std::string(component.GetPathText()), "/svc.php");

    char text[] = "f|16|i|77|u|abc|";
    // The capture covers sending as well as receiving, so the log checks below see the output of
    // the whole exchange.
    testing::internal::CaptureStdout();
    ASSERT_EQ(component.SendByGet(text), 1);
    EXPECT_TRUE(component.IsBusy());
    ASSERT_TRUE(Settle(component));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rec.events, std::vector<std::string>{"success 16 t|5|"});
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string blob = SSEncDec_Encode(text);
    // Compares the full request, byte for byte: the request line holds the server's URL, the
    // encoded text and the version from LoadConfig.
    EXPECT_EQ(server.Requests()[0],
              "GET " + server.Url() + "?b=" + blob + "&v=5 HTTP/1.1\r\nHost: " + server.HostField() + "\r\n\r\n");
    // Neither the request text nor its blob nor the answer reach the log.
    EXPECT_EQ(log.find("abc"), std::string::npos);
    EXPECT_EQ(log.find(blob), std::string::npos);
    EXPECT_EQ(log.find("t|5|"), std::string::npos);

    rec.events.clear();
    ASSERT_EQ(component.SendByGet(text), 1);
    ASSERT_TRUE(Settle(component));
    // The HTML error page ends as a network error, and the same component can send again
    // afterwards.
    EXPECT_EQ(rec.events, std::vector<std::string>{"network"});

    rec.events.clear();
    ASSERT_EQ(component.SendByGet(text), 1);
    ASSERT_TRUE(Settle(component));
    // The answer names function 1 although 16 was asked for: the report takes its number from the
    // answer, not from the request.
    EXPECT_EQ(rec.events, std::vector<std::string>{"failure 1 101"});
}

TEST_F(ProtocolTest, GetTimesOutAfter18000MsAndPostNever)
{
    // Created before the component, so that the component sees the fake time from its start.
    onlinetest::FakeClock clock;
    LoopbackServer server;
    server.Push(Reply{{}, false, true});
    server.Push(Reply{{}, false, true});
    TestComponent component(server.Url());
    Recorder rec;
    component.RegisterObserver(&rec);
    TarnPlayerSocket* socket = component.GetHttp()->GetSocket();

    char keepAlive[] = "f|16|i|77|u|abc|";
    ASSERT_EQ(component.SendByGet(keepAlive), 1);
    // The socket has to be waiting for the answer before the clock is moved; otherwise the
    // time-out would be tried in an earlier state.
    ASSERT_TRUE(StepUntil([&] { component.Update(); }, [&] { return socket->GetState() == TARN_SOCKET_RECEIVING; }));
    // The limit itself is still in time: only the one further millisecond below ends the request.
    clock.Advance(TarnPlayerWebComponent::kGetTimeoutMs);
    component.Update();
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(component.IsBusy());
    clock.Advance(1);
    component.Update();
    EXPECT_EQ(rec.events, std::vector<std::string>{"timeout 16"});
    EXPECT_FALSE(component.IsBusy());
    EXPECT_EQ(socket->GetState(), TARN_SOCKET_CANCELLED);

    // The league's request reports its own number, not 612.
    rec.events.clear();
    char ranking[] = "g|112|i|77|u|abc|";
    ASSERT_EQ(component.SendByGet(ranking), 1);
    ASSERT_TRUE(StepUntil([&] { component.Update(); }, [&] { return socket->GetState() == TARN_SOCKET_RECEIVING; }));
    clock.Advance(TarnPlayerWebComponent::kGetTimeoutMs + 1);
    component.Update();
    EXPECT_EQ(rec.events, std::vector<std::string>{"timeout 112"});

    rec.events.clear();
    server.Push(Reply{{}, false, true});
    ASSERT_EQ(component.SendByPost(keepAlive), 1);
    ASSERT_TRUE(StepUntil([&] { component.Update(); }, [&] { return socket->GetState() == TARN_SOCKET_RECEIVING; }));
    // Ten times the GET limit passes and ten updates run, yet the POST stays busy without a
    // report; it ends only through Cancel.
    clock.Advance(10 * TarnPlayerWebComponent::kGetTimeoutMs);
    for (int i = 0; i < 10; ++i)
        component.Update();
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(component.IsBusy());
    component.Cancel();
    EXPECT_FALSE(component.IsBusy());
}

TEST_F(ProtocolTest, RequestsThatDoNotFitAreRefusedUnsent)
{
    LoopbackServer server;
    TestComponent component(server.Url());
    Recorder rec;
    component.RegisterObserver(&rec);
    // Fits the 4,096-byte query area but not the 1,024-byte GET request.
    std::string big = "f|15|i|77|u|" + std::string(1000, 'x') + "|";
    // The text has 12 + 1000 + 1 = 1013 bytes and encodes to 8109/6 = 1351 symbols, which is over
    // 1,024 but under 4,096.
    EXPECT_EQ(component.SendByGet(&big[0]), 0);
    // Does not fit the query area.
    std::string huge = "f|16|i|77|u|" + std::string(4000, 'x') + "|";
    // Here 4013 bytes become 5351 symbols, more than 4,096.
    EXPECT_EQ(component.SendByGet(&huge[0]), 0);
    // The code -100 marks a refusal made locally; the function number is still taken from the
    // request text.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"failure 15 -100", "failure 16 -100"}));
    EXPECT_FALSE(component.IsBusy());
    EXPECT_EQ(server.Connections(), 0);

    // A component without a usable service URL refuses too.
    TestComponent broken("http://bad host/x");
    broken.RegisterObserver(&rec);
    rec.events.clear();
    char text[] = "f|17|i|77|u|abc|";
    EXPECT_EQ(broken.SendByGet(text), 0);
    EXPECT_EQ(rec.events, std::vector<std::string>{"failure 17 -100"});
}

TEST_F(ProtocolTest, SecretsOnlyOverHttpsAndTheConfigurationSource)
{
    // Cleared first, since the variable may be set in the environment the tests are run from.
    unsetenv("TOLVANE_ONLINE_PLAIN_HTTP");
    EXPECT_FALSE(TestComponent("http://127.0.0.1/svc.php").MaySendSecrets());
    EXPECT_TRUE(TestComponent("https://127.0.0.1/svc.php").MaySendSecrets());
    setenv("TOLVANE_ONLINE_PLAIN_HTTP", "1", 1);
    EXPECT_TRUE(TestComponent("http://127.0.0.1/svc.php").MaySendSecrets());
    unsetenv("TOLVANE_ONLINE_PLAIN_HTTP");

    struct Source : TarnPlayerConfigSource {
        const char* GetZidivURL() override { return "https://svc.example:8443/a/b.php"; }
        const char* GetPhpVer() override { return "7"; }
        unsigned long GetGgi() override { return 12345; }
    } source;
    // Does not override LoadConfig, so the base class's own way of loading, through the
    // configuration source, is what gets tested.
    struct Plain : TarnPlayerWebComponent {
        Plain() { InitClient(); }
    };
    {
        Plain none;
        EXPECT_STREQ(none.GetServiceURL(), "");
        EXPECT_STREQ(none.GetHostText(), "");
    }
    TarnPlayerWebComponent::SetConfigSource(&source);
    Plain c;
    // The source is static and would outlive the local object it points to, so it is taken back
    // here. The checks that follow also show that c keeps what it loaded at construction.
    TarnPlayerWebComponent::SetConfigSource(nullptr);
    EXPECT_STREQ(c.GetServiceURL(), "https://svc.example:8443/a/b.php");
    EXPECT_STREQ(c.GetHostText(), "svc.example:8443");
    EXPECT_STREQ(c.GetPathText(), "/a/b.php");
    EXPECT_STREQ(c.GetPhpVersion(), "7");
    EXPECT_EQ(c.GetGGI(), 12345u);
    EXPECT_STREQ(c.GetHttp()->GetServerAddress(), "svc.example:8443");
}

}  // namespace

namespace {

TEST_F(ProtocolTest, AnAnswerBeyondTheComponentsBoundIsANetworkError)
{
    LoopbackServer server;
    // A well-formed success in every way but size: 9 bytes of head, kAnswerLimit bytes and a
    // separator make it 10 bytes over the limit.
    const std::string body = "f|16|r|s|" + std::string(TarnPlayerWebComponent::kAnswerLimit, 'x') + "|";
    server.Push(Answer("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body));
    TestComponent component(server.Url());
    Recorder rec;
    component.RegisterObserver(&rec);
    char text[] = "f|16|i|77|u|abc|";
    ASSERT_EQ(component.SendByGet(text), 1);
    ASSERT_TRUE(Settle(component));
    EXPECT_EQ(rec.events, std::vector<std::string>{"network"});
    // The oversized answer is dropped whole; no cut-off part stays behind as a response.
    EXPECT_EQ(component.GetHttp()->GetResponse(), nullptr);
}

}  // namespace
