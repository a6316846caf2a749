// Test fixtures of the online library: a raw-bytes server on 127.0.0.1
// (plain or TLS with a certificate made at test time) that records each
// request and answers with scripted bytes, a fake clock, and a driver that
// steps a request the way the game loop does.
#pragma once

#include "src/Online/IPhoneSocket.h"
#include "src/Online/XPApi.h"
#include "tests/TestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace onlinetest {

// ---- Fake clock ----------------------------------------------------------------
inline std::atomic<int>& FakeNow()
{
    static std::atomic<int> now{1000};
    return now;
}
inline int FakeTime() { return FakeNow().load(); }

// Puts the online library on the fake clock for the lifetime of the object.
struct FakeClock {
    FakeClock() { XP_API_SET_TIME_SOURCE(&FakeTime); FakeNow() = 1000; }
    ~FakeClock() { XP_API_SET_TIME_SOURCE(nullptr); }
    void Advance(int ms) { FakeNow() += ms; }
};

// ---- Certificate made at test time ---------------------------------------------
struct TestCertificate {
    std::string certPem, keyPem, certFile;
};

// A self-signed certificate for the address 127.0.0.1 (and the name
// "localhost"), written as a PEM file that the client can be told to trust.
inline TestCertificate MakeCertificate(const std::string& names = "IP:127.0.0.1,DNS:localhost",
                                       const std::string& commonName = "127.0.0.1")
{
    TestCertificate out;
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* x = X509_new();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), (long)(std::rand() & 0x7fffffff) + 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600L * 24);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, (const unsigned char*)commonName.c_str(), -1, -1, 0);
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    const char* const exts[][2] = {{"basicConstraints", "critical,CA:TRUE"},
                             {"keyUsage", "critical,digitalSignature,keyCertSign"},
                             {"subjectAltName", names.c_str()}};
    for (const auto& e : exts) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, OBJ_txt2nid(e[0]), e[1]);
        X509_add_ext(x, ext, -1);
        X509_EXTENSION_free(ext);
    }
    X509_sign(x, key, EVP_sha256());
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, x);
    char* p = nullptr;
    long n = BIO_get_mem_data(b, &p);
    out.certPem.assign(p, (size_t)n);
    BIO_free(b);
    b = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr);
    n = BIO_get_mem_data(b, &p);
    out.keyPem.assign(p, (size_t)n);
    BIO_free(b);
    X509_free(x);
    EVP_PKEY_free(key);
    const std::string dir = testsupport::MakeTempDir("online_cert");
    out.certFile = dir + "cert.pem";
    FILE* f = std::fopen(out.certFile.c_str(), "wb");
    if (f) {
        std::fwrite(out.certPem.data(), 1, out.certPem.size(), f);
        std::fclose(f);
    }
    return out;
}

// ---- Raw-bytes server ------------------------------------------------------------
struct Reply {
    std::vector<std::string> pieces;  // sent one after another, with a short pause between
    bool close = true;                // close after the last piece; else hold the connection
    bool silent = false;              // answer nothing, hold the connection
};

inline Reply Answer(const std::string& bytes) { return Reply{{bytes}, true, false}; }

class LoopbackServer {
public:
    // tls: serve with this certificate (null for plain TCP).
    explicit LoopbackServer(const TestCertificate* tls = nullptr)
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(m_listen, (sockaddr*)&a, sizeof a);
        listen(m_listen, 8);
        socklen_t len = sizeof a;
        getsockname(m_listen, (sockaddr*)&a, &len);
        m_port = ntohs(a.sin_port);
        if (tls) {
            m_ctx = SSL_CTX_new(TLS_server_method());
            BIO* b = BIO_new_mem_buf(tls->certPem.data(), (int)tls->certPem.size());
            X509* x = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
            BIO_free(b);
            b = BIO_new_mem_buf(tls->keyPem.data(), (int)tls->keyPem.size());
            EVP_PKEY* k = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
            BIO_free(b);
            SSL_CTX_use_certificate(m_ctx, x);
            SSL_CTX_use_PrivateKey(m_ctx, k);
            X509_free(x);
            EVP_PKEY_free(k);
        }
        m_thread = std::thread([this] { Serve(); });
    }

    ~LoopbackServer()
    {
        m_stop = true;
        m_thread.join();
        close(m_listen);
        SSL_CTX_free(m_ctx);
    }

    int Port() const { return m_port; }
    std::string Url(const std::string& path = "/svc.php") const
    {
        return std::string(m_ctx ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
    }
    std::string HostField() const { return "127.0.0.1:" + std::to_string(m_port); }

    // The next connections are answered with these replies, in order; when
    // none is left a connection is answered with an empty 404.
    void Push(const Reply& r)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies.push_back(r);
    }
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    int Connections() const { return m_connections.load(); }

private:
    struct Conn {
        int fd = -1;
        SSL* ssl = nullptr;
        int Read(char* buf, int n) { return ssl ? SSL_read(ssl, buf, n) : (int)recv(fd, buf, (size_t)n, 0); }
        bool Write(const std::string& s)
        {
            size_t off = 0;
            while (off < s.size()) {
                const int n = ssl ? SSL_write(ssl, s.data() + off, (int)(s.size() - off))
                                  : (int)send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
                if (n <= 0)
                    return false;
                off += (size_t)n;
            }
            return true;
        }
    };

    bool Waiting(int fd, int ms)
    {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, ms) > 0;
    }

    // Reads the header and, when it announces one, the body.
    std::string ReadRequest(Conn& c)
    {
        std::string req;
        char buf[4096];
        size_t need = std::string::npos;
        for (int idle = 0; idle < 500 && !m_stop;) {
            if (!c.ssl || SSL_pending(c.ssl) == 0) {
                if (!Waiting(c.fd, 10)) {
                    ++idle;
                    continue;
                }
            }
            const int n = c.Read(buf, (int)sizeof buf);
            if (n <= 0)
                break;
            req.append(buf, (size_t)n);
            const size_t end = req.find("\r\n\r\n");
            if (end != std::string::npos && need == std::string::npos) {
                std::string lower = req.substr(0, end);
                for (char& ch : lower)
                    ch = (char)std::tolower((unsigned char)ch);
                const size_t at = lower.find("\r\ncontent-length:");
                need = end + 4 + (at == std::string::npos ? 0 : (size_t)std::atol(lower.c_str() + at + 17));
            }
            if (need != std::string::npos && req.size() >= need)
                break;
        }
        return req;
    }

    void Handle(int fd)
    {
        Conn c;
        c.fd = fd;
        if (m_ctx) {
            c.ssl = SSL_new(m_ctx);
            SSL_set_fd(c.ssl, fd);
            if (SSL_accept(c.ssl) != 1) {
                SSL_free(c.ssl);
                close(fd);
                return;
            }
        }
        const std::string req = ReadRequest(c);
        Reply r;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(req);
            if (!m_replies.empty()) {
                r = m_replies.front();
                m_replies.pop_front();
            } else {
                r = Answer("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            }
        }
        bool ok = true;
        if (!r.silent)
            for (size_t i = 0; i < r.pieces.size() && ok; ++i) {
                if (i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ok = c.Write(r.pieces[i]);
            }
        if (r.silent || !r.close) {
            // Hold the connection until the client goes or the server stops.
            char b[256];
            while (!m_stop) {
                if (Waiting(fd, 10) && c.Read(b, sizeof b) <= 0)
                    break;
            }
        }
        if (c.ssl) {
            SSL_shutdown(c.ssl);
            SSL_free(c.ssl);
        }
        close(fd);
    }

    void Serve()
    {
        while (!m_stop) {
            if (!Waiting(m_listen, 10))
                continue;
            const int fd = accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++m_connections;
            Handle(fd);
        }
    }

    int m_listen = -1;
    int m_port = 0;
    SSL_CTX* m_ctx = nullptr;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::mutex m_mutex;
    std::deque<Reply> m_replies;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// Steps until the predicate holds or the step budget is used up (the
// loopback server runs on its own thread; each step yields briefly to it).
inline bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done, int budget = 20000)
{
    for (int i = 0; i < budget; ++i) {
        if (done())
            return true;
        step();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
}

}  // namespace onlinetest
