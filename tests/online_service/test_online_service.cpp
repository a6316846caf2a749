// The local online service's own checks: its format checks accept what the
// game must send and refuse malformed requests; it serves every function the
// game uses over plain HTTP and HTTPS (with a certificate made for the run),
// inflates an uploaded replay back to its bytes, hands out a roster file of
// n bytes, and serves a feed for every language of the feed table.
#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <zlib.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "tests/online_service/BlobCodec.h"
#include "tests/online_service/RequestFormat.h"
#include "tests/online_service/ServiceProcess.h"

namespace {

using onlinesvc::BlobCodec;
using testsupport::ServiceProcess;

// The fixture starts the service with this as its --ggi, so the request texts below carry i|1234|;
// another value would be reported as a finding.
constexpr const char* kGgi = "1234";

// ---- requests as the game's client writes them ----------------------------

struct Answer {
    // Set once a complete header block has arrived, whatever the status: a 500 answer also counts
    // as ok, while a refused connection or a failed TLS handshake leaves it false.
    bool ok = false;
    std::string head;
    std::string body;
};

// Sends `request` as it stands to the service on 127.0.0.1:port and reads
// until the service closes; with a CA file, over TLS verifying 127.0.0.1.
Answer Exchange(int port, const std::string& request, const std::string& caFile = std::string())
{
    Answer out;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        return out;
    }
    std::string raw;
    if (caFile.empty()) {
        // MSG_NOSIGNAL turns a connection the service has already closed into an error return
        // instead of a SIGPIPE that would end the test program.
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buf[65536];
        ssize_t n;
        // No length is parsed here; the loop ends when the service closes the connection, which is
        // why its answers have to close it.
        while ((n = recv(fd, buf, sizeof buf, 0)) > 0) {
            raw.append(buf, static_cast<size_t>(n));
        }
    } else {
        std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
        SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);
        // A new context trusts no authority by itself, so only a certificate issued under the
        // run's own CA file can pass.
        if (SSL_CTX_load_verify_locations(ctx.get(), caFile.c_str(), nullptr) != 1) {
            close(fd);
            return out;
        }
        std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(ctx.get()), SSL_free);
        SSL_set_fd(ssl.get(), fd);
        // Without this, any certificate from that CA would do; with it, the certificate must also
        // name the address 127.0.0.1.
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl.get()), "127.0.0.1");
        // With SSL_VERIFY_PEER set, a certificate that fails makes the handshake fail. raw then
        // stays empty and the caller sees ok as false.
        if (SSL_connect(ssl.get()) == 1 && SSL_get_verify_result(ssl.get()) == X509_V_OK) {
            SSL_write(ssl.get(), request.data(), static_cast<int>(request.size()));
            char buf[65536];
            int n;
            while ((n = SSL_read(ssl.get(), buf, sizeof buf)) > 0) {
                raw.append(buf, static_cast<size_t>(n));
            }
        }
    }
    close(fd);
    // The first blank line ends the headers. The body starts four characters later and may itself
    // contain blank lines or zero bytes.
    const size_t end = raw.find("\r\n\r\n");
    if (end != std::string::npos) {
        out.ok = true;
        out.head = raw.substr(0, end);
        out.body = raw.substr(end + 4);
    }
    return out;
}

std::string Host(const ServiceProcess& svc, const std::string& scheme)
{
    return "127.0.0.1:" + std::to_string(scheme == "https" ? svc.HttpsPort() : svc.HttpPort());
}

// The GET form of the request components: the whole URL, the blob, the version.
std::string GetRequest(const ServiceProcess& svc, const std::string& text, const std::string& scheme = "http")
{
    const BlobCodec codec;
    // The closing bar matters: "f|1|" must not match "f|15|" or "f|16|". Function 1 goes to the
    // configuration URL, 5 to the download URL and the rest to the service URL.
    const bool config = text.rfind("f|1|", 0) == 0;
    const bool download = text.rfind("f|5|", 0) == 0;
    const std::string url = config ? svc.ConfigUrl(scheme) : download ? svc.DownloadUrl(scheme) : svc.ServiceUrl(scheme);
    // The request line holds the whole URL, not just the path, and the configuration request
    // carries b alone, without &v=5. The service's checks report departures from either.
    return "GET " + url + "?b=" + codec.Encode(text) + (config ? "" : "&v=5") + " HTTP/1.1\r\nHost: " +
           Host(svc, scheme) + "\r\n\r\n";
}

Answer Send(ServiceProcess& svc, const std::string& text, const std::string& scheme = "http")
{
    // Port, URL and CA file all follow from the scheme, so one text can be sent unchanged over
    // either listener.
    return Exchange(scheme == "https" ? svc.HttpsPort() : svc.HttpPort(), GetRequest(svc, text, scheme),
                    scheme == "https" ? svc.CaFile() : std::string());
}

// The replay upload: the multipart POST with the packed data.
std::string UploadRequest(const ServiceProcess& svc, const std::string& text, const std::string& packed,
                          const std::string& filename)
{
    const BlobCodec codec;
    // The boundary named in the header has four leading dashes; each delimiter in the body adds
    // two more, and the closing one two at its end. Content-length below counts this whole body,
    // delimiters included.
    const std::string body = "------BM_HTTP_POST_AVI\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                             filename + "\"\r\nContent-Type: video/avi\r\n\r\n" + packed +
                             "\r\n------BM_HTTP_POST_AVI--\r\n";
    return "POST " + svc.ServiceUrl() + "?b=" + codec.Encode(text) + "&v=5 HTTP/1.1\r\nHost: " + Host(svc, "http") +
           "\r\nAccept: */*\r\nContent-Type: multipart/form-data; boundary=----BM_HTTP_POST_AVI\r\nContent-length: " +
           std::to_string(body.size()) + "\r\nProxy-Connection: Keep-Alive\r\nPragma: no-cache\r\n\r\n" + body;
}

// Builds the packed form: the unpacked size as four bytes, highest first, followed by one zlib
// stream.
std::string Pack(const std::string& replay)
{
    std::string out(4 + compressBound(replay.size()), '\0');
    // Goes in as the room available and comes out as the bytes written, which the final resize
    // uses to cut off the unused tail.
    uLongf len = compressBound(replay.size());
    compress(reinterpret_cast<Bytef*>(&out[4]), &len, reinterpret_cast<const Bytef*>(replay.data()), replay.size());
    // A replay of 100000 bytes is 0x000186A0, so the header becomes 00 01 86 A0.
    const uint32_t n = static_cast<uint32_t>(replay.size());
    out[0] = static_cast<char>(n >> 24);
    out[1] = static_cast<char>(n >> 16);
    out[2] = static_cast<char>(n >> 8);
    out[3] = static_cast<char>(n);
    out.resize(4 + len);
    return out;
}

class OnlineServiceTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test talks to a service that
    // did not start.
    void SetUp() override { ASSERT_TRUE(svc_.Start()) << svc_.Failure(); }
    // Joins the recorded findings, one per line, so a test can compare them with an empty string
    // or search for a phrase.
    std::string ErrorsText()
    {
        std::string all;
        for (const auto& e : svc_.Errors()) {
            all += e + "\n";
        }
        return all;
    }
    // googletest builds a new fixture for each test, so each one gets a service process of its
    // own.
    ServiceProcess svc_{{"--ggi", kGgi}};
};

// ---- the checks on their own ------------------------------------------------

TEST(OnlineServiceFormat, BlobCodecFollowsTheSixBitRules)
{
    const BlobCodec codec;
    ASSERT_TRUE(codec.Valid());
    // Each symbol carries six bits: one byte needs two symbols and two bytes need three. Three
    // bytes fill four symbols exactly, yet a fifth, always the first of the alphabet, is expected
    // after them; only the empty text has no symbols.
    EXPECT_EQ(codec.Encode("").size(), 0u);
    EXPECT_EQ(codec.Encode("a").size(), 2u);
    EXPECT_EQ(codec.Encode("ab").size(), 3u);
    const std::string three = codec.Encode("abc");
    ASSERT_EQ(three.size(), 5u);
    EXPECT_EQ(three[4], codec.Alphabet()[0]);
    // One byte 0xC0: the low 6 bits (0) first, then the two top bits (3).
    EXPECT_EQ(codec.Encode(std::string(1, '\xC0')), (std::string{codec.Alphabet()[0], codec.Alphabet()[3]}));
    for (const std::string text : {"f|16|i|1234|u|77|", "x", "xy", "xyz", "f|1|i|1|v|1.1.0|"}) {
        // value_or turns a refused decode into "?", which matches none of the texts and so fails
        // the comparison.
        EXPECT_EQ(codec.Decode(codec.Encode(text)).value_or("?"), text);
    }
    // Refused: a character outside the alphabet, a missing last symbol, set filler bits.
    EXPECT_FALSE(codec.Decode("ab+d"));
    // Four symbols hold all 24 bits of "abc", but without the closing fifth the text counts as cut
    // off.
    EXPECT_FALSE(codec.Decode(three.substr(0, 4)));
    // Two symbols carry 12 bits for one byte. The second one adds only its two low bits to the
    // byte, so symbol 63 also sets the four filler bits that must be zero.
    EXPECT_FALSE(codec.Decode(std::string{codec.Alphabet()[0], codec.Alphabet()[63]}));
    // An alphabet needs 64 symbols; three make the codec invalid.
    EXPECT_FALSE(BlobCodec("abc").Valid());
}

// Runs the parser and the pair checks directly, without a service. A text with a null error must
// give no finding at all; the others must give the named one first.
TEST(OnlineServiceFormat, RequestTextsOfTheGameAreAcceptedAndMalformedOnesRefused)
{
    struct Case {
        const char* text;
        const char* error;  // a part of the first finding, or null for none
    };
    // Since only the first finding is compared, a refused text may hold further faults as long as
    // the intended one is reported before them. A GGI of 0 is refused as a value, while 999 is
    // well formed but differs from the expected 1234.
    const Case cases[] = {
        {"f|1|i|1234|v|1.1.0|", nullptr},
        {"f|15|i|1234|u|A|p|B|o|1|un|1|n|1|l|EN|zorvu|0|ver|V|", nullptr},
        {"f|15|i|1234|u|A|p|B|o|1|un|1|n|1|l|EN|t|3|zorvu|0|ver|V|", nullptr},
        {"f|16|i|1234|u|77|", nullptr},
        {"f|17|i|1234|u|77|", nullptr},
        {"g|101|i|1234|u|77|l|-5|t|1|s|3|tid|12|tname|Reds|", nullptr},
        {"g|112|i|1234|u|77|p|10|t|1|l|-5|x|0|", nullptr},
        {"g|112|i|1234|u|77|p|10|t|1|l|-5|x|11|tid|4|country|GB|", nullptr},
        {"f|105|i|1234|u|0|gu|acc|gp|Xy9|l|Title|vc|Text|p|0|pt|1|", nullptr},
        {"f|106|i|1234|u|0|vid|42|", nullptr},
        {"f|5|i|1234|u|cred|p|zi2011_zuruvo_vi_dad|", nullptr},
        {"f|16|i|1234|u|77", "does not end with '|'"},
        {"h|16|i|1234|u|77|", "neither f nor g"},
        {"f|x|i|1234|u|77|", "not a decimal number"},
        {"f|16|i|1234|u|77|x|", "not pairs"},
        {"f|16|i|0|u|77|", "not a GGI"},
        {"f|16|i|999|u|77|", "GGI 999 where 1234"},
        {"f|99|i|1234|u|77|", "unknown function"},
        {"g|15|i|1234|u|77|", "unknown function"},
        {"f|1|i|1234|u|0|v|1.1.0|", "does not belong"},
        {"f|15|i|1234|u|A|p|B|", "missing at the end"},
        {"f|15|i|1234|u|A|p|B|un|1|n|1|zorvu|0|l|EN|", "out of order"},
        {"f|15|i|1234|u||p|B|un|1|n|1|zorvu|0|", "empty value"},
        {"f|15|i|1234|u|A|p|B|un|1|n|1|t|0|zorvu|0|", "positive"},
        {"f|15|i|1234|u|A|p|B|un|2|n|1|zorvu|0|", "where \"1\" belongs"},
        {"g|101|i|1234|u|77|l|5|t|1|s|3|tid|12|tname|Reds|", "where \"-5\" belongs"},
        {"g|112|i|1234|u|77|p|10|t|1|l|-5|x|01|", "not a decimal number"},
        {"g|112|i|1234|u|77|p|10|t|1|l|-5|", "missing at the end"},
        {"f|16|i|1234|u|77|u|78|", "out of order or repeated"},
    };
    onlinesvc::CheckContext ctx;
    ctx.ggi = 1234;
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        onlinesvc::RequestText req;
        // The pairs are checked only when the text could be split; otherwise the parser's own
        // finding is the one compared.
        if (onlinesvc::ParseRequestText(c.text, req, errors)) {
            onlinesvc::CheckRequestPairs(req, ctx, errors);
        }
        if (!c.error) {
            EXPECT_TRUE(errors.empty()) << c.text << ": " << (errors.empty() ? "" : errors[0]);
        } else {
            // Must be fatal, because the next line reads errors[0].
            ASSERT_FALSE(errors.empty()) << c.text;
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.text << ": " << errors[0];
        }
    }
}

// ---- the running service ----------------------------------------------------

TEST_F(OnlineServiceTest, AnswersTheGamesSessionOverPlainHttpAndHttps)
{
    // Plays one session twice, from configuration to logout, to show that both listeners give the
    // same answers.
    for (const std::string scheme : {"http", "https"}) {
        SCOPED_TRACE(scheme);
        // Starts the pass from nothing: Ann becomes user 1001 with token 1 again, and neither the
        // log nor the finding provoked at the end of the plain pass may carry over into the counts
        // below.
        svc_.Reset();
        if (scheme == "https") {
            svc_.Set("plain_passwords", "refuse");  // the login below goes over TLS: no finding
        }
        const Answer config = Send(svc_, "f|1|i|1234|v|1.1.0|", scheme);
        ASSERT_TRUE(config.ok);
        const std::string start = "f|1|r|s|ZidivURL|" + svc_.ServiceUrl(scheme) + "|type|1|ZDPHPVerNo|5|ZidivDWURL|" +
                                  svc_.DownloadUrl(scheme) + "|";
        // Compares only the beginning, so the service may add further pairs after the download
        // URL.
        EXPECT_EQ(config.body.substr(0, start.size()), start);
        // Exchange reads until the connection closes, so this header states what the helper
        // depends on.
        EXPECT_NE(config.head.find("Connection: close"), std::string::npos) << config.head;

        // Ann is unknown until now; the login itself creates her, and the first id is 1001.
        const Answer login = Send(svc_, "f|15|i|1234|u|Ann|p|pw|o|1|un|1|n|1|l|EN|zorvu|0|ver|1.1.0|", scheme);
        EXPECT_EQ(login.body, "f|15|r|s|u|1001|t|1|un|Ann|n|Ann|gct|0|");
        // The next login carries the token it was given.
        const Answer again = Send(svc_, "f|15|i|1234|u|Ann|p|pw|o|1|un|1|n|1|l|EN|t|1|zorvu|0|ver|1.1.0|", scheme);
        EXPECT_EQ(again.body, "f|15|r|s|u|1001|t|2|un|Ann|n|Ann|gct|0|");
        // A wrong password is answered with error 67 and must leave the session alone: the
        // keep-alive that follows still reports token 2.
        EXPECT_EQ(Send(svc_, "f|15|i|1234|u|Ann|p|wrong|un|1|n|1|zorvu|0|", scheme).body, "f|15|r|e|67|");
        EXPECT_EQ(Send(svc_, "f|16|i|1234|u|1001|", scheme).body, "f|16|r|s|t|2|");
        EXPECT_EQ(Send(svc_, "g|101|i|1234|u|1001|l|-5|t|1|s|30|tid|12|tname|Reds|", scheme).body, "g|101|r|s|r|1|");
        // Bob's 50 points go in through the test interface, not as a game request, and push Ann's
        // 30 down to second place.
        svc_.AddScore("Bob", 50, 7, "Blues", "FR");
        // The asking user's own entry comes first, as y and rank 2, followed by the list in rank
        // order: Bob 1, Ann 2.
        EXPECT_EQ(Send(svc_, "g|112|i|1234|u|1001|p|10|t|1|l|-5|x|0|", scheme).body,
                  "g|112|r|s|y|2|Ann|30|12|Reds|EN|1|Bob|50|7|Blues|FR|2|Ann|30|12|Reds|EN|");
        // User 9 has no score, so n stands where the own entry would be, and tid 7 narrows the
        // list to Bob.
        EXPECT_EQ(Send(svc_, "g|112|i|1234|u|9|p|10|t|1|l|-5|x|0|tid|7|", scheme).body,
                  "g|112|r|s|n|1|Bob|50|7|Blues|FR|");
        EXPECT_EQ(Send(svc_, "f|17|i|1234|u|1001|", scheme).body, "f|17|r|s|");
        EXPECT_EQ(ErrorsText(), "");

        const auto log = svc_.Log();
        // One configuration request, three logins, a keep-alive, a score, two rankings and the
        // logout make nine. ASSERT protects the indexed reads below.
        ASSERT_EQ(log.size(), 9u);
        EXPECT_EQ(log[1].text, "f|15|i|1234|u|Ann|p|pw|o|1|un|1|n|1|l|EN|zorvu|0|ver|1.1.0|");
        EXPECT_EQ(log[1].function, 15);
        EXPECT_EQ(log[1].listener, scheme);
        // Functions sent with g are logged 500 higher, which separates them from the f ones: g|101
        // appears as 601 and g|112 as 612.
        EXPECT_EQ(log[5].function, 601);
        EXPECT_EQ(log[6].function, 612);
        EXPECT_EQ(log[6].Header("Host"), Host(svc_, scheme));
        // A keep-alive after the logout is a fault of the game.
        EXPECT_EQ(Send(svc_, "f|16|i|1234|u|1001|", scheme).body, "f|16|r|e|68|");
        EXPECT_NE(ErrorsText().find("not logged in"), std::string::npos);
    }
}

// Sends requests that each break a rule and looks for the matching finding. Most are written out
// by hand, because GetRequest would only build the correct form.
TEST_F(OnlineServiceTest, RecordsEveryMalformedRequest)
{
    const BlobCodec codec;
    const std::string host = Host(svc_, "http");
    // Well formed, but nobody is logged in after the Reset before each case. A case built on it
    // can therefore record more than the finding it is after.
    const std::string keepAlive = codec.Encode("f|16|i|1234|u|1001|");
    struct Case {
        std::string request;
        const char* error;
    };
    // Most rows change one detail of a correct request. In the long one, 700 x's make a text of
    // 715 characters and 954 symbols, which together with the URL and headers takes the request
    // past 1,023 bytes.
    const std::vector<Case> cases = {
        {"GET /zidiv/service.php?b=" + keepAlive + "&v=5 HTTP/1.1\r\nHost: " + host + "\r\n\r\n", "whole http URL"},
        {"GET " + svc_.ServiceUrl() + "?b=" + keepAlive + "&v=5 HTTP/1.1\r\nHost: " + host +
             "\r\nUser-Agent: x\r\n\r\n",
         "unexpected header User-Agent"},
        {"GET " + svc_.ServiceUrl() + "?b=" + keepAlive + "&v=5 HTTP/1.1\r\nHost: example.com\r\n\r\n",
         "is not the URL's host"},
        {"GET " + svc_.ServiceUrl() + "?b=" + keepAlive + "&v=5 HTTP/1.1\r\n\r\n", "one Host header"},
        {"GET " + svc_.ServiceUrl() + "?b=" + keepAlive + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n",
         "where \"&v=5\" belongs"},
        {"GET " + svc_.ConfigUrl() + "?b=" + codec.Encode("f|1|i|1234|v|1.1.0|") + "&v=5 HTTP/1.1\r\nHost: " + host +
             "\r\n\r\n",
         "carries more than b"},
        {"GET " + svc_.ServiceUrl() + "?q=" + keepAlive + "&v=5 HTTP/1.1\r\nHost: " + host + "\r\n\r\n",
         "does not start with b="},
        {"GET " + svc_.ServiceUrl() + "?b=" + keepAlive.substr(0, keepAlive.size() - 1) + "&v=5 HTTP/1.1\r\nHost: " +
             host + "\r\n\r\n",
         "cannot be decoded"},
        {"GET " + svc_.ServiceUrl() + "?b=ab.cd&v=5 HTTP/1.1\r\nHost: " + host + "\r\n\r\n", "not in the alphabet"},
        {"GET " + svc_.ConfigUrl() + "?b=" + keepAlive + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n",
         "instead of /zidiv/service.php"},
        {"GET " + svc_.ServiceUrl() + "?b=" + codec.Encode("f|106|i|1234|u|0|vid|41|") + "&v=5 HTTP/1.1\r\nHost: " +
             host + "\r\n\r\n",
         "sent by GET"},
        {"GET " + svc_.ServiceUrl() + "?b=" + codec.Encode("f|16|i|1234|u|" + std::string(700, 'x') + "|") +
             "&v=5 HTTP/1.1\r\nHost: " + host + "\r\n\r\n",
         "holds 1,023"},
        {"GET " + svc_.BaseUrl() + "/rss/apple/kx10_xx.xml HTTP/1.1\r\nHost: " + host + "\r\n\r\n", "no feed"},
        {"GET " + svc_.BaseUrl() + "/rss/apple/kx10_en.xml?b=1 HTTP/1.1\r\nHost: " + host + "\r\n\r\n",
         "feed request with a query"},
        {"GET " + svc_.BaseUrl() + "/other.php?b=" + keepAlive + "&v=5 HTTP/1.1\r\nHost: " + host + "\r\n\r\n",
         "unknown path"},
        {GetRequest(svc_, "f|15|i|1234|u|Ann|p|pw|un|1|n|1|t|5|zorvu|0|"), "the login carries t 5"},
        {GetRequest(svc_, "f|15|i|1234|u|Ann|p|pw|un|1|n|1|zorvu|0|"), "password sent over plain http"},
        {GetRequest(svc_, "f|105|i|1234|u|0|gu|a|gp|b|l|T|vc|D|p|0|"), "password sent over plain http"},
        {"POST " + svc_.ServiceUrl() + "?b=" + keepAlive + "&v=5 HTTP/1.1\r\nHost: " + host +
             "\r\nContent-Type: multipart/form-data\r\nContent-length: 4\r\n\r\nabcd",
         "the HTTP layer refused"},
        {GetRequest(svc_, "g|101|i|1234|u|1001|l|-5|t|1|s|30|tid|12|tname|Reds|"), "not logged in"},
    };
    for (const auto& c : cases) {
        // Clears the findings of the case before, which could otherwise satisfy this one's search.
        svc_.Reset();
        svc_.Set("plain_passwords", "refuse");
        const Answer a = Exchange(svc_.HttpPort(), c.request);
        // Even a malformed request has to get a complete answer; ok says nothing about its status.
        EXPECT_TRUE(a.ok) << c.request;
        const std::string errors = ErrorsText();
        // Searches all findings, not just the first, so the order in which the service reports
        // them does not matter here.
        EXPECT_NE(errors.find(c.error), std::string::npos) << c.request << "\nfound:\n" << errors;
    }
}

TEST_F(OnlineServiceTest, InflatesAnUploadedReplayBackToItsBytes)
{
    // The video information: the password combined with the account name and encoded.
    const BlobCodec codec;
    const std::string account = "ab";
    std::string scrambled = "12345";
    for (size_t k = 0; k < scrambled.size(); ++k) {
        // XORs the password with the account name, repeated as needed: "12345" with "ababa" gives
        // "PPRVT". The same step undoes it, and pt|1 in the request marks the password as treated
        // this way.
        scrambled[k] = static_cast<char>(scrambled[k] ^ account[k % account.size()]);
    }
    const Answer info = Send(svc_, "f|105|i|1234|u|0|gu|" + account + "|gp|" + codec.Encode(scrambled) +
                                       "|l|Title|vc|Text|p|0|pt|1|");
    // The first upload after a reset is number 41. The steps below use that number literally,
    // hence the fatal check.
    ASSERT_EQ(info.body, "f|105|r|s|vid|41|");

    std::string replay(100000, '\0');
    for (size_t k = 0; k < replay.size(); ++k) {
        // A fixed pattern that starts 0, 247, 238, so a shifted or cut result would differ from
        // the original and each run compares the same bytes.
        replay[k] = static_cast<char>((k * 7919u) >> 5);
    }
    const std::string packed = Pack(replay);
    // The explicit length is needed because the expected header begins with a zero byte, where a
    // plain C string would end.
    ASSERT_EQ(packed.substr(0, 4), std::string("\x00\x01\x86\xA0", 4));
    const Answer data = Exchange(svc_.HttpPort(), UploadRequest(svc_, "f|106|i|1234|u|0|vid|41|", packed, "41"));
    EXPECT_EQ(data.body, "f|106|r|s|");
    EXPECT_EQ(ErrorsText(), "");
    // The service keeps the file as received, length header included, next to the inflated bytes.
    EXPECT_EQ(svc_.Upload(41, "packed"), packed);
    EXPECT_EQ(svc_.Upload(41, "data"), replay);
    const std::string uploads = svc_.Uploads();
    // The password reads 12345 again, so the service undid the XOR, and declared shows the size
    // taken from the four header bytes.
    EXPECT_NE(uploads.find("41 user=0 account=ab password=12345 title=Title description=Text p=0 pt=1 received=1 "
                           "declared=100000"),
              std::string::npos)
        << uploads;

    // A replay compressed once more before packing is inflated twice.
    const std::string twice = Pack(Pack(replay).substr(4));
    ASSERT_EQ(Send(svc_, "f|105|i|1234|u|0|gu|a|gp|b|l|T|vc|D|p|0|").body, "f|105|r|s|vid|42|");
    EXPECT_EQ(Exchange(svc_.HttpPort(), UploadRequest(svc_, "f|106|i|1234|u|0|vid|42|", twice, "42")).body,
              "f|106|r|s|");
    EXPECT_EQ(svc_.Upload(42, "inner"), replay);

    // Refused: a wrong length header, a filename other than the video id, a
    // Content-length that does not match the framing.
    ASSERT_EQ(Send(svc_, "f|105|i|1234|u|0|gu|a|gp|b|l|T|vc|D|p|0|").body, "f|105|r|s|vid|43|");
    std::string wrongLength = packed;
    // Lowers the last header byte from A0 to 9F, so it announces 99999 while the stream still
    // inflates to 100000 bytes.
    wrongLength[3] = '\x9F';
    // Breaks two rules at once: the wrong length, and filename 7 for video 43. Both must be
    // recorded, though the game gets a single error answer.
    const Answer bad = Exchange(svc_.HttpPort(), UploadRequest(svc_, "f|106|i|1234|u|0|vid|43|", wrongLength, "7"));
    EXPECT_EQ(bad.body, "f|106|r|e|4|");
    const std::string errors = ErrorsText();
    EXPECT_NE(errors.find("the header says 99999"), std::string::npos) << errors;
    EXPECT_NE(errors.find("filename \"7\""), std::string::npos) << errors;
}

TEST_F(OnlineServiceTest, HandsOutARosterFileOfNBytes)
{
    // The sizes probe the rounding up to thousands: 0 gives 000, 1 gives 001 and 250000 gives 250.
    for (const size_t n : {size_t{0}, size_t{1}, size_t{250000}}) {
        const std::string archive = ServiceProcess::PatternBytes(n);
        const std::string version = svc_.SetRoster(101, 1, archive);
        char want[16];
        // Unlock digit 1, three digits of size, then version 101: the middle case expects
        // "1001101".
        std::snprintf(want, sizeof want, "1%03d101", static_cast<int>((n + 999) / 1000));
        EXPECT_EQ(version, want);
        EXPECT_EQ(Send(svc_, "f|5|i|1234|u|cred|p|zi2011_zuruvo_vi_dad|").body, std::string("s|") + want);
        const Answer a = Send(svc_, "f|5|i|1234|u|cred|p|kx2011_update_res_db|");
        // Two bytes longer than the archive because of the "s|" in front. Being fatal, it stops
        // before the comparison when the length is already wrong.
        ASSERT_EQ(a.body.size(), n + 2);
        EXPECT_EQ(a.body, "s|" + archive);
        EXPECT_NE(a.head.find("Content-Length: " + std::to_string(n + 2)), std::string::npos);
    }
    // An unknown name gets an error in place of the "s|" prefix, which sets it apart from the
    // empty archive above, answered with "s|" alone.
    EXPECT_EQ(Send(svc_, "f|5|i|1234|u|cred|p|no_such_file|").body, "e|44|");
    // Function 5 belongs on the download URL.
    Exchange(svc_.HttpPort(), "GET " + svc_.ServiceUrl() + "?b=" + BlobCodec().Encode("f|5|i|1234|u|c|p|x|") +
                                  "&v=5 HTTP/1.1\r\nHost: " + Host(svc_, "http") + "\r\n\r\n");
    EXPECT_NE(ErrorsText().find("instead of /zidiv/download.php"), std::string::npos);
}

TEST_F(OnlineServiceTest, ServesTheFeedOfEveryLanguage)
{
    struct Case {
        const char* file;
        const char* language;
    };
    // The file name does not always show the language: the Spanish feed ends in sp but declares
    // es, and the Japanese one begins with kq10 instead of kx10.
    const Case cases[] = {{"kx10_en.xml", "en"}, {"kx10_fr.xml", "fr"}, {"kx10_de.xml", "de"},
                          {"kx10_it.xml", "it"}, {"kx10_sp.xml", "es"}, {"kq10_ja.xml", "ja"}};
    for (const std::string scheme : {"http", "https"}) {
        for (const auto& c : cases) {
            const std::string request = "GET " + svc_.BaseUrl(scheme) + "/rss/apple/" + c.file +
                                        " HTTP/1.1\r\nHost: " + Host(svc_, scheme) + "\r\n\r\n";
            const Answer a = Exchange(scheme == "https" ? svc_.HttpsPort() : svc_.HttpPort(), request,
                                      scheme == "https" ? svc_.CaFile() : std::string());
            ASSERT_TRUE(a.ok) << c.file;
            // rfind with position 0 tests only the start of the text, so this is a prefix check on
            // the status line.
            EXPECT_EQ(a.head.rfind("HTTP/1.1 200", 0), 0u) << a.head;
            EXPECT_NE(a.body.find("<rss version=\"2.0\">"), std::string::npos);
            EXPECT_NE(a.body.find(std::string("<language>") + c.language + "</language>"), std::string::npos);
            size_t items = 0;
            // Searching on from at + 1 finds each opening tag once; "</item>" does not contain the
            // searched text.
            for (size_t at = a.body.find("<item>"); at != std::string::npos; at = a.body.find("<item>", at + 1)) {
                ++items;
            }
            EXPECT_EQ(items, 3u) << c.file;
            // The markup inside an item has to arrive escaped, or it would become elements of the
            // feed itself.
            EXPECT_NE(a.body.find("&lt;b&gt;Goal&lt;/b&gt;"), std::string::npos);
        }
    }
    // The twelve feed requests, six files over two schemes, must leave no finding.
    EXPECT_EQ(ErrorsText(), "");
    // A feed set by a test replaces the default one.
    svc_.SetFeed("kx10_en.xml", "<rss><channel><title>T</title></channel></rss>");
    const Answer a = Exchange(svc_.HttpPort(), "GET " + svc_.BaseUrl() + "/rss/apple/kx10_en.xml HTTP/1.1\r\nHost: " +
                                                   Host(svc_, "http") + "\r\n\r\n");
    EXPECT_EQ(a.body, "<rss><channel><title>T</title></channel></rss>");
}

TEST_F(OnlineServiceTest, AnswersSetByATestAndHeldRequests)
{
    // The last argument limits the set answer to one use, so the second request below gets the
    // service's own answer again.
    svc_.SetAnswer("1", "f|1|r|s|ZidivURL|U|ZDPHPVerNo|5|", 200, 1);
    EXPECT_EQ(Send(svc_, "f|1|i|1234|v|1.1.0|").body, "f|1|r|s|ZidivURL|U|ZDPHPVerNo|5|");
    EXPECT_EQ(Send(svc_, "f|1|i|1234|v|1.1.0|").body.rfind("f|1|r|s|ZidivURL|http://", 0), 0u);
    svc_.SetAnswer("15", "<html><body>Internal error</body></html>", 500, -1, "text/html");
    const Answer html = Send(svc_, "f|15|i|1234|u|A|p|B|un|1|n|1|zorvu|0|");
    // A status other than 200 and a body that is not in the game's format must both come through
    // unchanged.
    EXPECT_EQ(html.head.rfind("HTTP/1.1 500", 0), 0u);
    EXPECT_EQ(html.body, "<html><body>Internal error</body></html>");
    // Service URLs of the other scheme.
    svc_.Set("urls", "https");
    // The request goes over plain HTTP, yet the answer now names the https URL.
    EXPECT_NE(Send(svc_, "f|1|i|1234|v|1.1.0|").body.find("ZidivURL|" + svc_.ServiceUrl("https") + "|"),
              std::string::npos);
    // A held request is answered once released.
    svc_.Hold("16");
    std::string body;
    // Needs its own thread, because Send does not return until the service has answered and
    // closed.
    std::thread t([&] { body = Send(svc_, "f|16|i|1234|u|5|").body; });
    // Waits at most 2000 times 5 ms, about ten seconds, for the request to arrive. The check after
    // the loop reports a timeout.
    for (int k = 0; k < 2000 && svc_.Held() != 1; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(svc_.Held(), 1);
    // The four are the three configuration requests and the login.
    EXPECT_EQ(svc_.Log().size(), 4u);  // the held request is logged when answered
    // Has to come before join, which would otherwise wait for an answer that is still held back.
    svc_.Release("16");
    // body is written by the other thread, so it may be read only after the join.
    t.join();
    EXPECT_EQ(body, "f|16|r|e|68|");
}

TEST(OnlineServiceProcess, StopsAndReapsWhatItStarted)
{
    pid_t pid = -1;
    {
        ServiceProcess svc;
        ASSERT_TRUE(svc.Start()) << svc.Failure();
        pid = svc.Pid();
        // Checked before kill is used, since zero or a negative id would address whole process
        // groups.
        ASSERT_GT(pid, 0);
        // Signal 0 sends nothing and only asks whether the process exists.
        EXPECT_EQ(kill(pid, 0), 0);
        EXPECT_EQ(svc.Get("/_test/ping").rfind("ok http=" + std::to_string(svc.HttpPort()), 0), 0u);
    }
    // Gone and reaped: no zombie is left behind under that id.
    EXPECT_EQ(kill(pid, 0), -1);
    // A process that has ended but was not waited for would still be found by kill. ESRCH
    // therefore shows that the destructor both stopped the service and collected its exit status.
    EXPECT_EQ(errno, ESRCH);
    ServiceProcess missing;
    // The variable names the program to start. A path that does not exist must make Start fail
    // with 127, the customary exit code for a command that cannot be run.
    setenv("TOLVANE_ONLINE_SERVICE", "/nonexistent/tolvane_online_service", 1);
    EXPECT_FALSE(missing.Start());
    // The environment belongs to the whole test program, so it is cleared before other tests start
    // a service.
    unsetenv("TOLVANE_ONLINE_SERVICE");
    EXPECT_NE(missing.Failure().find("exit code 127"), std::string::npos) << missing.Failure();
    EXPECT_FALSE(missing.Running());
}

}  // namespace
