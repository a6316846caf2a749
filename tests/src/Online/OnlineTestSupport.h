// Shared pieces of the online request tests: an install and save area of
// their own, a fake clock, an observer that records the reports, a
// listener on 127.0.0.1 that never answers, and the decoding of the request
// text that a component handed to its HTTP client.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "src/Online/TarnPlayerSereverConfig.h"
#include "src/Online/TarnPlayerWebComponent.h"
#include "src/Online/XPApi.h"
#include "src/system/Paths.h"

namespace onlinetest {

inline int g_fakeNow = 0;
inline int FakeClock() { return g_fakeNow; }

struct Report {
    enum Kind { NETWORK, TIMEOUT, SUCCESS, FAILURE } kind;
    int function;
    int code;
    std::string data;
    bool nullData;
};

class RecordingObserver : public TarnPlayerObserver {
public:
    void OnNetworkError() override { reports.push_back({Report::NETWORK, 0, 0, "", true}); }
    void OnRequestTimeout(int f) override { reports.push_back({Report::TIMEOUT, f, 0, "", true}); }
    void OnRequestSuccess(int f, char* data, int length) override
    {
        reports.push_back({Report::SUCCESS, f, 0, data ? std::string(data, (size_t)length) : std::string(), !data});
    }
    void OnRequestFailure(int f, int code) override { reports.push_back({Report::FAILURE, f, code, "", true}); }
    std::vector<Report> reports;
};

// A fresh install folder (with the given "oconf.bar"), save area and fake
// clock for one test; everything is put back afterwards.
class OnlineEnv {
public:
    explicit OnlineEnv(const std::string& oconf)
    {
        std::snprintf(m_oldModule, sizeof m_oldModule, "%s", g_moudlePath);
        std::snprintf(m_oldSave, sizeof m_oldSave, "%s", g_saveDataPath);
        char tmpl[] = "/tmp/online_req_testXXXXXX";
        const char* d = mkdtemp(tmpl);
        m_dir = d ? std::string(d) + "/" : std::string("/tmp/");
        if (!oconf.empty())
            WriteFile("oconf.bar", oconf);
        std::snprintf(g_moudlePath, sizeof g_moudlePath, "%s", m_dir.c_str());
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", m_dir.c_str());
        TarnPlayerSereverConfig::ResetAll();
        g_fakeNow = 1000;
        XP_API_SET_TIME_SOURCE(FakeClock);
        ::unsetenv("TOLVANE_CONFIG_URL");
        ::unsetenv("TOLVANE_NEWS_URL");
        ::unsetenv("TOLVANE_ONLINE_PLAIN_HTTP");
    }
    ~OnlineEnv()
    {
        XP_API_SET_TIME_SOURCE(nullptr);
        TarnPlayerSereverConfig::ResetAll();
        TarnPlayerWebComponent::SetConfigSource(nullptr);
        std::snprintf(g_moudlePath, sizeof g_moudlePath, "%s", m_oldModule);
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%s", m_oldSave);
        std::string cmd = "rm -rf '" + m_dir + "'";
        if (m_dir.rfind("/tmp/online_req_test", 0) == 0 && std::system(cmd.c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", m_dir.c_str());
    }
    void WriteFile(const std::string& name, const std::string& text) const
    {
        std::ofstream f(m_dir + name, std::ios::binary);
        f << text;
    }
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream f(m_dir + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    const std::string& Dir() const { return m_dir; }

private:
    std::string m_dir;
    char m_oldModule[512];
    char m_oldSave[512];
};

// A TCP listener on 127.0.0.1 that accepts nothing and answers nothing: a
// request to it stays in progress.
class SilentListener {
public:
    SilentListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(m_fd, 8) == 0) {
            socklen_t n = sizeof a;
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n);
            m_port = ntohs(a.sin_port);
        }
    }
    ~SilentListener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Port() const { return m_port; }
    std::string Base(const char* scheme = "https") const
    {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port);
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

// The request text behind the query pair b of the request that the client
// holds (empty when there is none).
inline std::string SentText(TarnPlayerHttp* http)
{
    if (!http || !http->GetRequestData())
        return std::string();
    const std::string req(http->GetRequestData(), (size_t)http->GetRequestLength());
    const size_t b = req.find("b=");
    if (b == std::string::npos)
        return std::string();
    size_t end = req.find_first_of("& \r", b + 2);
    if (end == std::string::npos)
        end = req.size();
    const std::string blob = req.substr(b + 2, end - b - 2);
    std::vector<char> out(blob.size() + 2, 0);
    const int n = SSEncDec_Blob2String(blob.c_str(), out.data());
    return n < 0 ? std::string() : std::string(out.data(), (size_t)n);
}

// The request line and headers the client holds.
inline std::string SentRequest(TarnPlayerHttp* http)
{
    if (!http || !http->GetRequestData())
        return std::string();
    return std::string(http->GetRequestData(), (size_t)http->GetRequestLength());
}

// Lets a request's look-up and connect finish in real time (a few
// milliseconds on loopback) without moving the fake clock.
template <class Component>
inline void Settle(Component& c, int rounds = 40)
{
    for (int i = 0; i < rounds; ++i) {
        c.Update();
        ::usleep(5000);
    }
}

// Hands an answer body to the client as if it had been received.
inline void Answer(TarnPlayerHttp* http, const std::string& body)
{
    std::string copy = body;
    http->SetResponseData(copy.empty() ? nullptr : &copy[0], (int)copy.size());
}

}  // namespace onlinetest
