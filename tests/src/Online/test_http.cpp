// The online library's socket and HTTP client against a raw-bytes server on
// 127.0.0.1: answer bodies by length and by chunks, the bound on answers,
// the request bytes of every form, TLS with a certificate made at test
// time, and the socket's own rules (look-ups, cache, cancel, restart).
#include "src/Online/IPhoneSocket.h"
#include "src/Online/TarnPlayerHttp.h"
#include "src/Online/XPApi.h"
#include "tests/src/Online/LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using onlinetest::Answer;
using onlinetest::LoopbackServer;
using onlinetest::Reply;
using onlinetest::StepUntil;

namespace {

// The local port of a TCP socket, or -1 when the descriptor is not one.
int LocalPort(int fd)
{
    // The structure starts zeroed and the capacity goes in through len, which getsockname
    // overwrites with the size it wrote. A closed number or a plain file makes the call fail, and
    // a socket of another family is turned away by the sin_family check, so all of these give -1.
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET)
        return -1;
    // sin_port is held in network byte order, so it has to be swapped before it can be compared as
    // a number.
    return ntohs(a.sin_port);
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CIPhoneSocket::Startup();
        // Clears any CA file setting, so a test that names none does not depend on which test ran
        // before it.
        CIPhoneSocket::SetCAFile(nullptr);
    }
    void TearDown() override
    {
        // The tests pass a c_str() of a certificate local to the test body, so the setting is
        // dropped here before the next test starts.
        CIPhoneSocket::SetCAFile(nullptr);
        CIPhoneSocket::Clearup();
    }

    // Steps the request to its end, as the game loop does once per frame.
    static bool Finish(TarnPlayerHttp& http)
    {
        // Callers assert the result, because the error flag and the body only describe the outcome
        // once the request is no longer in progress.
        return StepUntil([&] { http.UpdateRequest(); }, [&] { return !http.IsInProgress(); });
    }
    static std::string Body(TarnPlayerHttp& http)
    {
        // Copies by length, so zero bytes in a body survive. The "<null>" text keeps a missing
        // response apart from an empty one: the length 0 case expects "" and would fail if the
        // client returned no buffer.
        return http.GetResponse() ? std::string(http.GetResponse(), (size_t)http.GetResponseLen()) : "<null>";
    }
};

// Runs each reply twice, over plain HTTP and over TLS, as the client has to find the same end of
// the body whichever way the bytes arrive.
TEST_F(HttpTest, AnswerBodiesByLengthAndByChunks)
{
    // Holds only the status line. Each case adds its own fields and the blank line, so a case that
    // continues with "\r\n" directly has a header without fields.
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    // Chunk sizes are hexadecimal: the "1a" in the case that uses this is 1 * 16 + 10 = 26 bytes.
    const std::string chunk26(26, 'z');
    // With neither a length nor a Transfer-Encoding field, the body is still expected to be read
    // as chunks. That is why "plain text", which never completes a size line, is expected to give
    // an empty body and no error. Replies made of several strings put breaks inside a field name,
    // inside the body and between chunks.
    struct Case {
        const char* what;
        Reply reply;
        std::string body;
    } cases[] = {
        // The length is read whatever the letter case of the field, also as
        // the last field of the header: the request ends without the server
        // closing the connection.
        {"lower-case length, connection held", Reply{{ok + "content-length: 5\r\n\r\nhello"}, false, false}, "hello"},
        {"length before other fields", Reply{{ok + "CONTENT-LENGTH:   3\r\nX-A: b\r\n\r\nabc"}, false, false}, "abc"},
        {"length 0, header in one read", Reply{{ok + "Content-Length: 0\r\n\r\n"}, false, false}, ""},
        {"header split over reads", Reply{{ok + "Conte", "nt-Length: 4\r\n\r\nab", "cd"}, false, false}, "abcd"},
        {"chunks 4, 5, 0", Answer(ok + "Transfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n5\r\npedia\r\n0\r\n\r\n"),
         "Wikipedia"},
        {"chunk size with extension", Answer(ok + "\r\n1a;name=value\r\n" + chunk26 + "\r\n0\r\n\r\n"), chunk26},
        {"chunk size with a blank", Answer(ok + "\r\n3 ;x\r\nabc\r\n0\r\n\r\n"), "abc"},
        {"no length, body without a line break", Answer(ok + "\r\nplain text"), ""},
        {"no length, chunks in pieces", Reply{{ok + "\r\n2\r\nab\r\n", "2\r\ncd\r\n0\r\n\r\n"}, true, false}, "abcd"},
    };
    // Plain and over TLS.
    const onlinetest::TestCertificate cert = onlinetest::MakeCertificate();
    CIPhoneSocket::SetCAFile(cert.certFile.c_str());
    // The cast gives both list elements the same pointer type; a bare nullptr beside &cert would
    // leave the loop's initializer list without a type to deduce. The null entry selects the plain
    // server.
    for (const onlinetest::TestCertificate* tls : {(const onlinetest::TestCertificate*)nullptr, &cert})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (tls ? " (https)" : " (http)"));
            // A new server and client for each case keep a held connection or left-over bytes from
            // reaching the next one.
            LoopbackServer server(tls);
            server.Push(c.reply);
            TarnPlayerHttp http(server.HostField().c_str(), "5", "/svc.php");
            // A return of 1 means only that the request was accepted and started; network failures
            // show up later through IsErrorOccurred.
            ASSERT_EQ(http.sendByGet(server.Url().c_str(), "b=x"), 1);
            ASSERT_TRUE(Finish(http));
            EXPECT_FALSE(http.IsErrorOccurred());
            EXPECT_EQ(Body(http), c.body);
            EXPECT_EQ(http.GetResponseLen(), (int)c.body.size());
        }
}

// A connection that closes early must not pass off the part received as an answer. Each case ends
// before the length or the last chunk says the body is complete, and must leave an error, no
// response and no open socket.
TEST_F(HttpTest, AnAnswerCutShortIsAFailedRequest)
{
    XP_DEBUG_SET_ENABLED(false);
    // Turns the log back on in a destructor because a failing ASSERT returns from the test at once
    // and would skip a plain call at the end.
    struct LogBack {
        ~LogBack() { XP_DEBUG_SET_ENABLED(true); }
    } logBack;
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    // A news feed of 2,000 items in chunks of one item each.
    std::string feed, chunked;
    for (int i = 0; i < 2000; ++i) {
        const std::string item = "<item><title>Item " + std::to_string(i) + "</title></item>";
        char size[16];
        // Writes the size in hexadecimal, as chunked coding requires. Item 0 is 34 bytes long and
        // gets "22"; an item with a four-digit number is 37 bytes and gets "25".
        std::snprintf(size, sizeof size, "%zx", item.size());
        chunked += std::string(size) + "\r\n" + item + "\r\n";
        feed += item;
    }
    const std::string head = ok + "Transfer-Encoding: chunked\r\n\r\n";
    // The chunks add up to 84,890 bytes, so the cut is at 42,452. That is three bytes into the
    // chunk of item 1013, between the "\r" and the "\n" of its size line, so the reader is left
    // with an unfinished size.
    const size_t cut = chunked.size() / 2 + 7;
    // The server closes after every one of these replies. In "4\r\nWiki" all four data bytes have
    // arrived and only the line end after them is absent, which must still count as incomplete.
    struct Case {
        const char* what;
        Reply reply;
    } cases[] = {
        {"short of the announced length", Reply{{ok + "Content-Length: 10\r\n\r\nhello"}, true, false}},
        {"announced length, nothing of the body", Reply{{ok + "Content-Length: 3\r\n\r\n"}, true, false}},
        {"a feed ending inside a chunk", Reply{{head + chunked.substr(0, cut)}, true, false}},
        {"a feed ending after a chunk, before the last one", Reply{{head + chunked}, true, false}},
        {"a chunk without its line end", Reply{{head + "4\r\nWiki"}, true, false}},
        {"closed inside the header", Reply{{ok + "Content-Le"}, true, false}},
        {"closed before any byte", Reply{{""}, true, false}},
    };
    const onlinetest::TestCertificate cert = onlinetest::MakeCertificate();
    CIPhoneSocket::SetCAFile(cert.certFile.c_str());
    for (const onlinetest::TestCertificate* tls : {(const onlinetest::TestCertificate*)nullptr, &cert})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (tls ? " (https)" : " (http)"));
            LoopbackServer server(tls);
            server.Push(c.reply);
            TarnPlayerHttp http(server.HostField().c_str(), "5", "/svc.php");
            ASSERT_EQ(http.sendByGet(server.Url().c_str(), "b=x"), 1);
            ASSERT_TRUE(Finish(http));
            EXPECT_TRUE(http.IsErrorOccurred());
            EXPECT_EQ(http.GetResponse(), nullptr);
            EXPECT_EQ(http.GetResponseLen(), 0);
            // The descriptor must be given up along with the error, not kept until the client
            // object is destroyed.
            EXPECT_EQ(http.GetSocket()->GetSocket(), -1);
        }
    // The whole feed, with its last chunk, is delivered.
    LoopbackServer server;
    // Uses the same cut as the failing case, but here it only separates two pieces of one reply.
    // Together with the final "0" chunk this shows that the failures above come from the missing
    // end and not from the split or the size of the feed.
    server.Push(Reply{{head + chunked.substr(0, cut), chunked.substr(cut) + "0\r\n\r\n"}, true, false});
    TarnPlayerHttp http(server.HostField().c_str(), "5", "/svc.php");
    ASSERT_EQ(http.sendByGet(server.Url().c_str(), "b=x"), 1);
    ASSERT_TRUE(Finish(http));
    EXPECT_FALSE(http.IsErrorOccurred());
    EXPECT_EQ(Body(http), feed);
}

// The limit has to hold however the excess shows itself: in the announced length, in the bytes
// received, in a body without a length, or in a header that never reaches its blank line.
TEST_F(HttpTest, AnAnswerBeyondTheBoundFailsCleanly)
{
    // Thousands of reads: their log lines would only bury the test's output.
    XP_DEBUG_SET_ENABLED(false);
    struct LogBack {
        ~LogBack() { XP_DEBUG_SET_ENABLED(true); }
    } logBack;
    // Taken from the client's own constant, so the cases stay just above the limit if that value
    // changes.
    const size_t big = TarnPlayerSocket::kDefaultResponseLimit + 1024;
    // The first case sends only 4096 bytes and leaves the connection open, so the request can end
    // only if the announced length alone is enough to refuse it. The others send the full
    // oversized amount.
    struct Case {
        const char* what;
        Reply reply;
    } cases[] = {
        {"announced length", Reply{{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(big) + "\r\n\r\n" +
                                    std::string(4096, 'a')},
                                   false, false}},
        {"length reached", Reply{{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(big) + "\r\n\r\n",
                                  std::string(big, 'a')},
                                 true, false}},
        {"until close", Reply{{"HTTP/1.1 200 OK\r\n\r\n", std::string(big, 'a')}, true, false}},
        {"header without end", Reply{{"HTTP/1.1 200 OK\r\n", std::string(big, 'h')}, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server;
        server.Push(c.reply);
        TarnPlayerHttp http(server.HostField().c_str(), "5", "/svc.php");
        ASSERT_EQ(http.sendByGet(server.Url().c_str(), "b=x"), 1);
        ASSERT_TRUE(Finish(http));
        EXPECT_TRUE(http.IsErrorOccurred());
        EXPECT_EQ(http.GetResponse(), nullptr);
        EXPECT_EQ(http.GetResponseLen(), 0);
        EXPECT_EQ(http.GetSocket()->GetSocket(), -1);
    }
}

// Compares whole requests byte for byte, so a change in field order, spacing or letter case fails
// here. The request line carries the full URL except in the ranged GET, which sends only the path.
TEST_F(HttpTest, TheRequestBytesOfEveryForm)
{
    LoopbackServer server;
    const std::string url = server.Url();
    const std::string host = server.HostField();
    // The "5" given to the constructor comes back as "v=5". For the form POST it joins the body,
    // so the length covers "b=abc&v=5", which is 9 bytes and not the 5 that the caller passed.
    struct Case {
        const char* what;
        // Each form has its own method and arguments, so the call is stored with the case. The
        // lambdas refer to url and host, which therefore have to be declared before the table and
        // outlive it.
        std::function<int(CHTTPLauncher&)> send;
        std::string request;
    } cases[] = {
        {"GET with version", [&](CHTTPLauncher& h) { return h.sendByGet(url.c_str(), "b=Qx9"); },
         "GET " + url + "?b=Qx9&v=5 HTTP/1.1\r\nHost: " + host + "\r\n\r\n"},
        {"GET without version", [&](CHTTPLauncher& h) { return h.sendByGetWithNoVer(url.c_str(), "b=Qx9"); },
         "GET " + url + "?b=Qx9 HTTP/1.1\r\nHost: " + host + "\r\n\r\n"},
        {"GET of a whole URL", [&](CHTTPLauncher& h) { return h.sendByGet((url + "?lang=en").c_str()); },
         "GET " + url + "?lang=en HTTP/1.1\r\nHost: " + host + "\r\n\r\n"},
        {"form POST", [&](CHTTPLauncher& h) { return h.sendByPost(url.c_str(), "b=abc"); },
         "POST " + url + " HTTP/1.1\r\nHost: " + host +
             "\r\nContent-type: application/x-www-form-urlencoded\r\nContent-length: 9\r\n\r\nb=abc&v=5"},
        {"ranged GET", [&](CHTTPLauncher& h) { return h.downloadFile(host.c_str(), "/f.bin", nullptr, "r", 10, 20); },
         "GET /f.bin HTTP/1.1\r\nHost:" + host +
             "\r\nReferer:r\r\nAccept:*/*\r\nUser-Agent:Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\n"
             "Connection:Keep-Alive\r\nRange: bytes=10-20\r\n\r\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.Push(Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
        CHTTPLauncher http(host.c_str(), "5", "/svc.php");
        ASSERT_EQ(c.send(http), 1);
        ASSERT_TRUE(Finish(http));
        EXPECT_EQ(Body(http), "ok");
        // One server collects the requests of all cases. The count must grow by exactly one each
        // time, or back() could still be the request of the case before.
        ASSERT_EQ(server.Requests().size(), (size_t)++n);
        EXPECT_EQ(server.Requests().back(), c.request);
    }
}

TEST_F(HttpTest, MultipartUploadLengths)
{
    LoopbackServer server;
    server.Push(Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
    std::string data(1000, '\0');
    // Since 7 is odd, i * 7 runs through all 256 byte values before it repeats. The data therefore
    // holds zeros, the first at index 0, as well as line breaks, and an upload that treated it as
    // text would be cut short.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (char)(i * 7);
    TarnPlayerHttp http(server.HostField().c_str(), "5", "/svc.php");
    // Passed by address and used both ways: it goes in as the 1000 bytes of data and comes back as
    // the size of the whole request, header included.
    int length = (int)data.size();
    ASSERT_EQ(http.sendVideoByPost(server.Url().c_str(), "b=q", data.data(), &length, "42"), 1);
    const std::string prefix =
        "------BM_HTTP_POST_AVI\r\nContent-Disposition: form-data; name=\"file\"; filename=\"42\"\r\n"
        "Content-Type: video/avi\r\n\r\n";
    const std::string suffix = "\r\n------BM_HTTP_POST_AVI--\r\n";
    // The boundary line is 22 characters, the closing "--" adds 2 and the two line breaks add 4,
    // which makes 28.
    EXPECT_EQ(suffix.size(), 28u);
    // Content-length counts the part header and the closing boundary as well as the data; with the
    // data alone, a server would stop reading before the closing boundary.
    const size_t bodyLength = prefix.size() + 1000 + 28;
    const std::string header = "POST " + server.Url() + "?b=q&v=5 HTTP/1.1\r\nHost: " + server.HostField() +
                               "\r\nAccept: */*\r\nContent-Type: multipart/form-data; boundary=----BM_HTTP_POST_AVI"
                               "\r\nContent-length: " + std::to_string(bodyLength) +
                               "\r\nProxy-Connection: Keep-Alive\r\nPragma: no-cache\r\n\r\n";
    EXPECT_EQ(length, (int)(header.size() + bodyLength));
    EXPECT_TRUE(http.IsSendByPost());
    ASSERT_TRUE(Finish(http));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], header + prefix + data + suffix);
}

// These inputs must be turned down by the send call itself, which returns 0 and leaves nothing in
// progress.
TEST_F(HttpTest, RequestsThatCannotBeSentAreRefusedWithoutAConnection)
{
    LoopbackServer server;
    const std::string longQuery(1100, 'a');
    TarnPlayerHttp http(server.HostField().c_str(), "5", "/svc.php");
    const std::string url = server.Url();
    // Covers null arguments, a foreign scheme, an empty host, a port above 65535, and a blank in
    // the URL. A line break in the URL or query would end the request line and let the rest pass
    // as a header field. The last entry is a query too long for a GET.
    const char* refused[][2] = {
        {nullptr, "b=x"}, {url.c_str(), nullptr}, {"ftp://127.0.0.1/x", "b=x"}, {"http:///x", "b=x"},
        {"http://127.0.0.1:99999/x", "b=x"}, {"http://127.0.0.1/a b", "b=x"}, {"http://127.0.0.1/a\r\nX: y", "b=x"},
        {url.c_str(), "b=x\r\nX-Injected: 1"}, {url.c_str(), longQuery.c_str()},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(http.sendByGet(r[0], r[1]), 0) << (r[0] ? r[0] : "null");
        EXPECT_FALSE(http.IsInProgress());
    }
    // This URL is 317 characters long, 17 before the path letters and 300 of them, and is
    // otherwise well formed, so its length is the only reason to refuse it.
    const std::string longUrl = "http://127.0.0.1/" + std::string(300, 'p');
    EXPECT_EQ(http.sendByGet(longUrl.c_str(), "b=x"), 0);
    // Counted after all the attempts, this shows that none of them got as far as connecting.
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(HttpTest, HttpsWithATrustedTestCertificate)
{
    const onlinetest::TestCertificate cert = onlinetest::MakeCertificate();
    LoopbackServer server(&cert);
    server.Push(Answer("HTTP/1.1 200 OK\r\nContent-Length: 13\r\n\r\nf|16|r|s|t|5|"));
    server.Push(Answer("HTTP/1.1 200 OK\r\n\r\n3\r\nabc\r\n0\r\n\r\n"));
    CIPhoneSocket::SetCAFile(cert.certFile.c_str());
    TarnPlayerHttp http(server.HostField().c_str(), "5", "/svc.php");
    ASSERT_EQ(http.sendByGet(server.Url().c_str(), "b=Qx9"), 1);
    // Checked before the first UpdateRequest: the scheme and port of the URL are already applied
    // to the socket when the send call returns.
    EXPECT_TRUE(http.GetSocket()->IsTls());
    EXPECT_EQ(http.GetSocket()->GetPort(), server.Port());
    ASSERT_TRUE(Finish(http));
    EXPECT_FALSE(http.IsErrorOccurred());
    EXPECT_EQ(Body(http), "f|16|r|s|t|5|");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0],
              "GET " + server.Url() + "?b=Qx9&v=5 HTTP/1.1\r\nHost: " + server.HostField() + "\r\n\r\n");
    // A body that ends with the connection (and the server's close_notify).
    ASSERT_EQ(http.sendByGet(server.Url().c_str(), "b=2"), 1);
    ASSERT_TRUE(Finish(http));
    EXPECT_FALSE(http.IsErrorOccurred());
    EXPECT_EQ(Body(http), "abc");
}

// The CA file must be looked up again for each connection and not kept from the first one. SetUp
// has cleared the SetCAFile setting, so the environment variable decides here.
TEST_F(HttpTest, HttpsTrustsTheCertificateFileNamedAtEachConnection)
{
    // Two servers with certificates of their own, each trusted in turn
    // through the environment.
    const onlinetest::TestCertificate first = onlinetest::MakeCertificate();
    const onlinetest::TestCertificate second = onlinetest::MakeCertificate();
    // The third case names the first certificate while the second server answers, and must fail.
    // The fourth repeats the first, to show that neither a success nor a failure in between
    // affects a later connection.
    struct Case {
        const onlinetest::TestCertificate* server;
        const onlinetest::TestCertificate* trusted;
        bool ok;
    } cases[] = {{&first, &first, true}, {&second, &second, true}, {&second, &first, false}, {&first, &first, true}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        ::setenv("TOLVANE_ONLINE_CA_FILE", c.trusted->certFile.c_str(), 1);
        LoopbackServer server(c.server);
        server.Push(Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
        TarnPlayerHttp http(server.HostField().c_str(), "5", "/svc.php");
        ASSERT_EQ(http.sendByGet(server.Url().c_str(), "b=x"), 1);
        ASSERT_TRUE(Finish(http));
        EXPECT_EQ(http.IsErrorOccurred(), !c.ok);
        EXPECT_EQ(Body(http), c.ok ? "ok" : "<null>");
    }
    ::unsetenv("TOLVANE_ONLINE_CA_FILE");
}

TEST_F(HttpTest, ASlowHandshakeHasItsOwnLimitBeyondTheConnectOne)
{
    // A server that takes the connection and never answers the handshake.
    onlinetest::FakeClock clock;
    LoopbackServer server;
    server.Push(Reply{{}, false, true});
    TarnPlayerHttp http(server.HostField().c_str(), "5", "/svc.php");
    // The https scheme is written out because the server was created without a certificate. The
    // client starts a handshake that nobody answers.
    const std::string url = "https://" + server.HostField() + "/svc.php";
    ASSERT_EQ(http.sendByGet(url.c_str(), "b=x"), 1);
    ASSERT_TRUE(StepUntil([&] { http.UpdateRequest(); }, [&] { return http.GetSocket()->GetConnectPhase() == 4; }))
        << "the handshake never began";
    // Past the connect limit, the handshake goes on.
    clock.Advance(TarnPlayerSocket::kConnectLimitMs + 1000);
    for (int i = 0; i < 5; ++i)
        http.UpdateRequest();
    EXPECT_TRUE(http.IsInProgress());
    EXPECT_FALSE(http.IsErrorOccurred());
    // Past its own limit, counted from its start, it ends.
    clock.Advance(TarnPlayerSocket::kHandshakeLimitMs - TarnPlayerSocket::kConnectLimitMs);
    http.UpdateRequest();
    EXPECT_TRUE(http.IsErrorOccurred());
    EXPECT_EQ(http.GetSocket()->GetSocket(), -1);
}

TEST_F(HttpTest, HttpsRefusesCertificatesItCannotVerify)
{
    const onlinetest::TestCertificate cert = onlinetest::MakeCertificate();
    const onlinetest::TestCertificate other = onlinetest::MakeCertificate();
    // This certificate is named as its own CA file in the case below, so the signature holds and
    // only the mismatch between its name and the host can make the connection fail.
    const onlinetest::TestCertificate wrongName = onlinetest::MakeCertificate("DNS:example.invalid", "example.invalid");
    struct Case {
        const char* what;
        const onlinetest::TestCertificate* served;
        std::string trusted;
    } cases[] = {
        {"signed by an untrusted key", &cert, other.certFile},
        {"for another name", &wrongName, wrongName.certFile},
        {"no trust file: the system store", &cert, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server(c.served);
        server.Push(Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
        CIPhoneSocket::SetCAFile(c.trusted.c_str());
        TarnPlayerHttp http(server.HostField().c_str(), "5", "/svc.php");
        ASSERT_EQ(http.sendByGet(server.Url().c_str(), "b=x"), 1);
        ASSERT_TRUE(Finish(http));
        EXPECT_TRUE(http.IsErrorOccurred());
        EXPECT_EQ(http.GetResponse(), nullptr);
        // The server may have recorded nothing or an empty entry for the broken connection. Either
        // will do, as long as no request text was sent before the certificate was checked.
        EXPECT_TRUE(server.Requests().empty() || server.Requests()[0].empty());
    }
}

TEST_F(HttpTest, SendPercentageRisesInStepsOfTheChunk)
{
    LoopbackServer server;
    server.Push(Answer("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"));
    TarnPlayerHttp http(server.HostField().c_str(), "5", "/svc.php");
    const std::string body(5000, 'b');
    ASSERT_EQ(http.sendByPost(server.Url().c_str(), body.c_str()), 1);
    std::vector<int> seen;
    // Records a value only when it changes, so the many updates spent on look-up and connect add a
    // single 0. Stepping stops at RECEIVING, when the whole request has gone out.
    StepUntil(
        [&] {
            http.UpdateRequest();
            if (seen.empty() || seen.back() != http.GetSendPercentage())
                seen.push_back(http.GetSendPercentage());
        },
        [&] { return http.GetSocket()->GetState() >= TARN_SOCKET_RECEIVING; });
    const int total = http.GetRequestLength();
    // The list below needs exactly three sends of at most 2048 bytes, so the total must lie above
    // 4096 and not above 6144. With a total of 5200, for example, the integer divisions give 0,
    // 39, 78 and 100.
    ASSERT_GT(total, 4096);
    EXPECT_EQ(seen, (std::vector<int>{0, 2048 * 100 / total, 4096 * 100 / total, 100}));
    ASSERT_TRUE(Finish(http));
}

TEST_F(HttpTest, CancelActsOnlyOnARunningRequest)
{
    LoopbackServer server;
    server.Push(Reply{{}, false, true});
    TarnPlayerHttp http(server.HostField().c_str(), "5", "/svc.php");
    TarnPlayerSocket* s = http.GetSocket();
    // Cancelling before any request must leave the state at IDLE; CANCELLED is kept for a request
    // that was really stopped.
    s->Cancel();
    EXPECT_EQ(s->GetState(), TARN_SOCKET_IDLE);
    ASSERT_EQ(http.sendByGet(server.Url().c_str(), "b=x"), 1);
    // The server takes the request but holds back its answer, so the client stays in RECEIVING and
    // the cancel below is sure to meet a running request.
    ASSERT_TRUE(StepUntil([&] { http.UpdateRequest(); }, [&] { return s->GetState() == TARN_SOCKET_RECEIVING; }));
    http.Cancel();
    EXPECT_EQ(s->GetState(), TARN_SOCKET_CANCELLED);
    EXPECT_EQ(s->GetSocket(), -1);
    EXPECT_EQ(http.GetResponse(), nullptr);
    // A game loop may go on updating after a cancel, and that must neither restart the request nor
    // change its state.
    http.UpdateRequest();
    EXPECT_EQ(s->GetState(), TARN_SOCKET_CANCELLED);
}

TEST_F(HttpTest, ANewRequestClosesTheConnectionOfTheOneItReplaces)
{
    LoopbackServer server;
    server.Push(Reply{{}, false, true});
    server.Push(Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
    TarnPlayerHttp http(server.HostField().c_str(), "5", "/svc.php");
    ASSERT_EQ(http.sendByGet(server.Url().c_str(), "b=1"), 1);
    TarnPlayerSocket* s = http.GetSocket();
    ASSERT_TRUE(StepUntil([&] { http.UpdateRequest(); }, [&] { return s->GetState() == TARN_SOCKET_RECEIVING; }));
    const int old = s->GetSocket();
    ASSERT_GE(old, 0);
    // The port is noted while the connection is open, because a descriptor number can be reused at
    // once and does not identify the connection by itself.
    const int oldPort = LocalPort(old);
    ASSERT_GT(oldPort, 0);
    // Sent without a Cancel, so the send call itself has to let go of the old connection.
    ASSERT_EQ(http.sendByGet(server.Url().c_str(), "b=2"), 1);
    // Closed, not leaked: the number is either free or already taken by a
    // new descriptor (the next connection may be opened at once and get it).
    EXPECT_TRUE(fcntl(old, F_GETFD) == -1 || LocalPort(old) != oldPort);
    // The server holds the first connection until the client lets it go and
    // only then accepts the next, so the second answer arriving also shows
    // the first connection was closed.
    ASSERT_TRUE(Finish(http));
    EXPECT_EQ(Body(http), "ok");
    EXPECT_EQ(server.Connections(), 2);
}

TEST_F(HttpTest, LookUpsAndTheHostCache)
{
    LoopbackServer server;
    // Five spellings of the loopback address fill the four cache slots; the
    // fifth name still reaches its socket without being cached.
    const char* names[] = {"127.0.0.1", "127.1", "127.0.1", "2130706433", "0x7f000001"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        server.Push(Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
        const std::string url = "http://" + std::string(names[i]) + ":" + std::to_string(server.Port()) + "/x";
        TarnPlayerHttp http(names[i], "5", "/x");
        ASSERT_EQ(http.sendByGet(url.c_str(), "b=x"), 1);
        TarnPlayerSocket* s = http.GetSocket();
        http.UpdateRequest();
        EXPECT_EQ(s->GetState(), TARN_SOCKET_RESOLVING);  // the look-up runs on its worker
        ASSERT_TRUE(Finish(http));
        EXPECT_EQ(Body(http), "ok");
        // The count rises from 1 to 4 and then stays at 4: the fifth name is neither added nor put
        // in place of an older one.
        EXPECT_EQ(CIPhoneSocket::GetHostCacheCount(), i < 4 ? i + 1 : 4);
        // The second request to a cached host creates its socket at once.
        if (i < 4) {
            server.Push(Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
            ASSERT_EQ(http.sendByGet(url.c_str(), "b=x"), 1);
            http.UpdateRequest();
            // After the same single update that left the first request in RESOLVING, the state is
            // already CONNECTING, which shows that the look-up was skipped.
            EXPECT_EQ(s->GetState(), TARN_SOCKET_CONNECTING);
            ASSERT_TRUE(Finish(http));
        }
    }
}

TEST_F(HttpTest, ASocketMayGoWhileItsLookUpRuns)
{
    // The worker keeps its own share of the look-up; it outlives the socket
    // and still fills the cache. The test waits for every worker to end: a
    // thread still starting while the process exits can hang the leak
    // checker of the sanitizer build.
    for (int i = 0; i < 20; ++i) {
        // Each socket is dropped at the end of its round, just after Run has started the look-up,
        // so a worker may finish when its socket no longer exists.
        auto socket = TarnPlayerSocketFactory::GetSocket("127.0.0.1", 80, nullptr);
        socket->SetTarget("127.0.0.1", 80, false);
        socket->Start();
        socket->Run();
    }
    // The step is empty because the workers advance on their own threads. Twenty look-ups of one
    // name must leave one cache entry, and the running count is needed too, as the first worker to
    // finish already brings the cache to 1.
    EXPECT_TRUE(StepUntil([] {}, [] {
        return CIPhoneSocket::GetHostCacheCount() == 1 && CIPhoneSocket::GetLookupsRunning() == 0;
    }));
}

TEST_F(HttpTest, AnOverlongHostNameFailsAfterTheLookUpLimit)
{
    onlinetest::FakeClock clock;
    const std::string name(1100, 'a');
    // Drives the socket directly, without an HTTP client, so Start and Run take the place of the
    // send call and UpdateRequest.
    CIPhoneSocket socket(name.c_str(), 80, nullptr);
    socket.SetTarget(name.c_str(), 80, false);
    ASSERT_EQ(socket.Start(), 1);
    // With the clock standing still, repeated runs must not end the look-up early; the failure is
    // reported only once the limit has passed.
    for (int i = 0; i < 5; ++i)
        socket.Run();
    EXPECT_EQ(socket.GetState(), TARN_SOCKET_RESOLVING);
    clock.Advance(TarnPlayerSocket::kLookupLimitMs);
    socket.Run();
    EXPECT_EQ(socket.GetState(), TARN_SOCKET_ERROR);
    EXPECT_TRUE(socket.IsErrorOccurred());
    // Cancelling a request that has already failed must keep ERROR, so the reason it ended is not
    // overwritten.
    socket.Cancel();
    EXPECT_EQ(socket.GetState(), TARN_SOCKET_ERROR);
}

}  // namespace
