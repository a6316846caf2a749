// The local stand-in for the game's online services, for tests only. It
// answers the configuration, login, keep-alive, logout, league, replay
// upload, roster download and news-feed requests the game sends, on
// 127.0.0.1 over plain HTTP and over HTTPS with a certificate made at start,
// and checks every request against the form the game must use. Tests read
// what it received, and steer it, through the admin paths under /_test/.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BlobCodec.h"
#include "CommunityPages.h"
#include "RequestFormat.h"
#include "ServiceStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace onlinesvc {

struct ServiceOptions {
    int httpPort = 0;         // 0: pick a free port
    int httpsPort = 0;        // 0: pick a free port; -1: no HTTPS listener
    std::string certDir;      // where the certificates are made (needed for HTTPS)
    std::string portFile;     // written when ready: http=, https=, ca= lines
    std::string database = ":memory:";
    unsigned long ggi = 0;    // the GGI requests must carry; 0: any
    std::string phpVersion = "5";
    std::string alphabet = kDefaultAlphabet;
};

// One request as received, with what the checks found.
struct LogRecord {
    int seq = 0;
    std::string listener;  // "http" or "https"
    std::string method;
    std::string target;
    std::string version;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string query;
    std::string text;      // the decoded request text
    int function = -1;     // the answer id (g functions + 500), -1 for none
    size_t bodyLength = 0;
    std::vector<std::string> errors;
    std::string answer;    // the answer body (cut for the log)
    int status = 0;
};

class OnlineService {
public:
    explicit OnlineService(ServiceOptions options);
    ~OnlineService();
    OnlineService(const OnlineService&) = delete;
    OnlineService& operator=(const OnlineService&) = delete;

    // Makes the certificates, binds the listeners and starts serving.
    bool Start(std::string& why);
    // Stops both listeners (held requests are let go) and waits for them.
    void Stop();
    // Asks WaitForStop to return (safe from any thread).
    void RequestStop();
    // Blocks until a stop is asked for (by a signal or /_test/quit).
    void WaitForStop();

    int HttpPort() const { return httpPort_; }
    int HttpsPort() const { return httpsPort_; }
    const std::string& CaFile() const { return caFile_; }

private:
    struct Override {
        int status = 200;
        std::string body;
        std::string contentType;
        int remaining = -1;  // answers left, -1 for every request
    };

    void Route(httplib::Server& server, const std::string& listener);
    void Handle(const httplib::Request& req, httplib::Response& res, const std::string& listener);
    void HandleAdmin(const httplib::Request& req, httplib::Response& res);
    // The answer body for a checked request text (under the lock).
    std::string Answer(const httplib::Request& req, LogRecord& rec, const RequestText& text,
                       const std::string& listener, int& status, std::string& contentType);
    std::string ConfigAnswer(const httplib::Request& req, const std::string& listener);
    std::string FeedFor(const std::string& name);
    void WaitWhileHeld(std::unique_lock<std::mutex>& lock, const std::string& key);
    void ResetState();
    std::string LogText() const;
    std::string ErrorsText() const;

    ServiceOptions options_;
    BlobCodec codec_;
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<httplib::Server> https_;
    std::thread httpThread_;
    std::thread httpsThread_;
    int httpPort_ = 0;
    int httpsPort_ = 0;
    std::string caFile_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    ServiceStore store_;
    std::vector<LogRecord> log_;
    int nextSeq_ = 1;
    int64_t nextToken_ = 1;
    std::map<std::string, Override> overrides_;  // by function id ("15", "612") or "rss"
    std::map<std::string, bool> holds_;          // the same keys
    int waiting_ = 0;                             // requests held now
    std::map<std::string, std::string> feeds_;   // feed file name -> body set by a test
    std::map<std::string, std::string> settings_;
    CommunityPages community_;  // the community web app's pages (own lock)
};

// The feed files of the news service, by the game's language index 0-7.
extern const char* const kFeedFiles[8];

}  // namespace onlinesvc
