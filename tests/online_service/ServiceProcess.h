// Starts the local online service (tolvane_online_service) for a test: on
// free ports of 127.0.0.1, plain HTTP and HTTPS with a certificate made for
// the run, waits until it serves, and stops and reaps it on destruction.
// The admin calls read what the service received (each request's decoded
// text and the format errors found in it) and steer its answers.
//
//   testsupport::ServiceProcess svc;
//   ASSERT_TRUE(svc.Start()) << svc.Failure();
//   ... point the game at svc.ConfigUrl() (or svc.ConfigUrl("https") with svc.CaFile()) ...
//   EXPECT_TRUE(svc.Errors().empty());
//   auto log = svc.Log();   // log[k].text == "f|15|i|...|"
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/TestSupport.h"

#ifndef TOLVANE_ONLINE_SERVICE_EXE
#define TOLVANE_ONLINE_SERVICE_EXE ""
#endif

namespace testsupport {

// One request the service received.
struct ServiceRequest {
    int seq = 0;
    std::string listener;  // "http" or "https"
    std::string method;    // "GET", "POST"
    int function = -1;     // the answer id: f functions as numbered, g functions + 500 (601, 612); -1 for a feed
    int status = 0;        // the HTTP status the service answered with
    size_t bodyLength = 0;
    std::string target;    // the request line's target as received
    std::vector<std::pair<std::string, std::string>> headers;
    std::string text;      // the decoded request text ("f|15|i|...|")
    std::vector<std::string> errors;  // what the format checks found
    std::string answer;    // the answer body (first 512 bytes)

    std::string Header(const std::string& name) const
    {
        for (const auto& h : headers) {
            if (h.first == name) {
                return h.second;
            }
        }
        return std::string();
    }
};

class ServiceProcess {
public:
    // `extraArgs` go to the service as they stand (e.g. {"--ggi", "1234"}).
    explicit ServiceProcess(std::vector<std::string> extraArgs = {}) : extraArgs_(std::move(extraArgs)) {}
    ~ServiceProcess() { Stop(); }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // Starts the service and waits until it answers; false (see Failure())
    // when it cannot be started or does not become ready.
    bool Start()
    {
        if (pid_ > 0) {
            return true;
        }
        const char* env = std::getenv("TOLVANE_ONLINE_SERVICE");
        const std::string exe = env && *env ? env : TOLVANE_ONLINE_SERVICE_EXE;
        if (exe.empty()) {
            failure_ = "the service program is unknown (TOLVANE_ONLINE_SERVICE)";
            return false;
        }
        dir_ = MakeTempDir("online_service");
        if (dir_.empty()) {
            failure_ = "cannot make a scratch folder";
            return false;
        }
        const std::string portFile = dir_ + "ports";
        std::vector<std::string> args = {exe, "--http-port", "0", "--https-port", "0", "--cert-dir", dir_,
                                         "--port-file", portFile, "--db", dir_ + "service.sqlite"};
        args.insert(args.end(), extraArgs_.begin(), extraArgs_.end());
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(&a[0]);
        }
        argv.push_back(nullptr);
        const std::string outPath = dir_ + "service.out";
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ < 0) {
            failure_ = "fork failed";
            return false;
        }
        if (pid_ == 0) {
            // The service ends with the test program, however that ends (the
            // signal follows the thread that started it: start it from a
            // thread that lives as long as the service is needed).
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) {
                _exit(126);
            }
            const int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        // Waits for the port file; the limit is far above a normal start.
        for (int k = 0; k < 3000; ++k) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                failure_ = "the service ended at start (" + DescribeStatus(status) + "): " + ReadText(outPath);
                return false;
            }
            if (ReadPorts(portFile)) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (httpPort_ <= 0) {
            failure_ = "the service did not become ready: " + ReadText(outPath);
            Stop();
            return false;
        }
        if (Get("/_test/ping").rfind("ok", 0) != 0) {
            failure_ = "the service does not answer: " + ReadText(outPath);
            Stop();
            return false;
        }
        return true;
    }

    // Stops the service (SIGTERM, then SIGKILL if it does not end) and reaps it.
    void Stop()
    {
        if (pid_ <= 0) {
            return;
        }
        kill(pid_, SIGTERM);
        int status = 0;
        bool ended = false;
        for (int k = 0; k < 1000 && !ended; ++k) {
            ended = waitpid(pid_, &status, WNOHANG) == pid_;
            if (!ended) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (!ended) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

    bool Running() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    const std::string& Failure() const { return failure_; }
    int HttpPort() const { return httpPort_; }
    int HttpsPort() const { return httpsPort_; }
    // The certificate authority's PEM file the client must trust for HTTPS.
    const std::string& CaFile() const { return caFile_; }
    // The scratch folder (certificates, database, the service's output).
    const std::string& Dir() const { return dir_; }

    // "http://127.0.0.1:P" or "https://127.0.0.1:Q".
    std::string BaseUrl(const std::string& scheme = "http") const
    {
        return scheme + "://127.0.0.1:" + std::to_string(scheme == "https" ? httpsPort_ : httpPort_);
    }
    // The configuration service's URL; its answer hands out service URLs of
    // the same scheme (see Set("urls", ...)).
    std::string ConfigUrl(const std::string& scheme = "http") const { return BaseUrl(scheme) + "/ope/ServerConfig.php"; }
    std::string ServiceUrl(const std::string& scheme = "http") const { return BaseUrl(scheme) + "/zidiv/service.php"; }
    std::string DownloadUrl(const std::string& scheme = "http") const { return BaseUrl(scheme) + "/zidiv/download.php"; }
    // The news host ("127.0.0.1:P"): feeds are under http://<host>/rss/apple/.
    std::string NewsHost() const { return "127.0.0.1:" + std::to_string(httpPort_); }

    // Every request received since the start or the last Reset().
    std::vector<ServiceRequest> Log() { return ParseLog(Get("/_test/log")); }
    // The format errors found, one line each ("<seq> <message>").
    std::vector<std::string> Errors() { return Lines(Get("/_test/errors")); }
    // Forgets the log, the users, scores, uploads, files and every setting.
    void Reset() { Post("/_test/reset"); }

    // The next `count` answers (-1: all) to function `fn` ("1", "15", "612",
    // "5", or "rss" for the feeds) are `body` with HTTP `status`.
    void SetAnswer(const std::string& fn, const std::string& body, int status = 200, int count = -1,
                   const std::string& contentType = std::string())
    {
        std::string path = "/_test/answer?fn=" + Encode(fn) + "&status=" + std::to_string(status) +
                           "&count=" + std::to_string(count);
        if (!contentType.empty()) {
            path += "&type=" + Encode(contentType);
        }
        Post(path, body);
    }
    void ClearAnswer(const std::string& fn) { Post("/_test/answer?clear=1&fn=" + Encode(fn)); }
    // Requests of `fn` wait without an answer until Release (for time-outs).
    void Hold(const std::string& fn) { Post("/_test/hold?fn=" + Encode(fn)); }
    // The number of requests waiting in a hold now.
    int Held() { return std::atoi(Get("/_test/held").c_str()); }
    void Release(const std::string& fn = std::string()) { Post("/_test/release" + (fn.empty() ? "" : "?fn=" + Encode(fn))); }
    // The body of a feed file ("kx10_en.xml", ...) in place of the default feed.
    void SetFeed(const std::string& name, const std::string& xml) { Post("/_test/feed?name=" + Encode(name), xml); }
    // Settings: "urls" = "http"/"https" (scheme of the handed-out service URLs),
    // "download_user" (the credential downloads must carry), "ggi", "latest",
    // "plain_passwords" = "refuse" (a password over plain http is an error).
    void Set(const std::string& key, const std::string& value)
    {
        Post("/_test/set?key=" + Encode(key) + "&value=" + Encode(value));
    }
    // A user with a password (logins of an unknown name register it).
    std::string AddUser(const std::string& name, const std::string& password)
    {
        return Post("/_test/user?name=" + Encode(name) + "&password=" + Encode(password));
    }
    // A league result entered directly, to fill the ranking.
    void AddScore(const std::string& user, int score, int team = 0, const std::string& teamName = "Team",
                  const std::string& country = std::string())
    {
        Post("/_test/score?user=" + Encode(user) + "&score=" + std::to_string(score) + "&team=" + std::to_string(team) +
             "&tname=" + Encode(teamName) + "&country=" + Encode(country));
    }
    std::string Users() { return Get("/_test/users"); }
    std::string Ranking() { return Get("/_test/ranking"); }
    std::string Uploads() { return Get("/_test/uploads"); }
    // An upload's bytes: "packed" (as received), "data" (the replay the packed
    // zlib stream inflates to), "inner" (data inflated again, when it is zlib).
    std::string Upload(int vid, const std::string& part = "data")
    {
        return Get("/_test/upload?vid=" + std::to_string(vid) + "&part=" + Encode(part));
    }
    // A file of the download function (answered as "s|" + bytes).
    void SetFile(const std::string& name, const std::string& bytes) { Post("/_test/file?name=" + Encode(name), bytes); }
    // The roster archive and its version answer (unlock digit, size in
    // thousands, version); returns the version answer.
    std::string SetRoster(int version, int unlock, const std::string& archive)
    {
        std::string v = Post("/_test/roster?version=" + std::to_string(version) + "&unlock=" + std::to_string(unlock),
                             archive);
        while (!v.empty() && v.back() == '\n') {
            v.pop_back();
        }
        return v;
    }

    // The bytes the service makes for a "size" parameter.
    static std::string PatternBytes(size_t n)
    {
        std::string s(n, '\0');
        for (size_t k = 0; k < n; ++k) {
            s[k] = static_cast<char>((k * 131u + 7u) & 0xFFu);
        }
        return s;
    }

    // Plain admin requests; the answer body ("" when the request failed).
    std::string Get(const std::string& path) { return Call("GET", path, std::string()); }
    std::string Post(const std::string& path, const std::string& body = std::string()) { return Call("POST", path, body); }

private:
    // How a child ended: its exit code (127: the program could not be run,
    // 126: its parent was gone before it started) or the signal that ended it.
    static std::string DescribeStatus(int status)
    {
        if (WIFEXITED(status)) {
            return "exit code " + std::to_string(WEXITSTATUS(status));
        }
        if (WIFSIGNALED(status)) {
            return "signal " + std::to_string(WTERMSIG(status));
        }
        return "status " + std::to_string(status);
    }

    static std::string ReadText(const std::string& path)
    {
        std::ifstream f(path);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    bool ReadPorts(const std::string& path)
    {
        std::ifstream f(path);
        if (!f) {
            return false;
        }
        std::string line;
        while (std::getline(f, line)) {
            if (line.rfind("http=", 0) == 0) {
                httpPort_ = std::atoi(line.c_str() + 5);
            } else if (line.rfind("https=", 0) == 0) {
                httpsPort_ = std::atoi(line.c_str() + 6);
            } else if (line.rfind("ca=", 0) == 0) {
                caFile_ = line.substr(3);
            }
        }
        return httpPort_ > 0;
    }

    static std::string Encode(const std::string& s)
    {
        std::string out;
        for (unsigned char c : s) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out.push_back(static_cast<char>(c));
            } else {
                char buf[4];
                std::snprintf(buf, sizeof buf, "%%%02X", c);
                out += buf;
            }
        }
        return out;
    }

    static std::string Unescape(const std::string& s)
    {
        std::string out;
        for (size_t k = 0; k < s.size(); ++k) {
            if (s[k] == '\\' && k + 3 < s.size() && s[k + 1] == 'x') {
                out.push_back(static_cast<char>(std::strtol(s.substr(k + 2, 2).c_str(), nullptr, 16)));
                k += 3;
            } else {
                out.push_back(s[k]);
            }
        }
        return out;
    }

    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> out;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty()) {
                out.push_back(line);
            }
        }
        return out;
    }

    static std::vector<ServiceRequest> ParseLog(const std::string& text)
    {
        std::vector<ServiceRequest> out;
        ServiceRequest cur;
        for (const auto& line : Lines(text)) {
            const size_t sp = line.find(' ');
            const std::string tag = line.substr(0, sp);
            const std::string rest = sp == std::string::npos ? std::string() : line.substr(sp + 1);
            if (tag == "request") {
                cur = ServiceRequest();
                std::istringstream in(rest);
                in >> cur.seq >> cur.listener >> cur.method >> cur.function >> cur.status >> cur.bodyLength;
            } else if (tag == "target") {
                cur.target = Unescape(rest);
            } else if (tag == "header") {
                const size_t colon = rest.find(": ");
                cur.headers.emplace_back(Unescape(rest.substr(0, colon)),
                                         colon == std::string::npos ? std::string() : Unescape(rest.substr(colon + 2)));
            } else if (tag == "text") {
                cur.text = Unescape(rest);
            } else if (tag == "error") {
                cur.errors.push_back(Unescape(rest));
            } else if (tag == "answer") {
                cur.answer = Unescape(rest);
            } else if (tag == "end") {
                out.push_back(cur);
            }
        }
        return out;
    }

    std::string Call(const std::string& method, const std::string& path, const std::string& body)
    {
        if (httpPort_ <= 0) {
            return std::string();
        }
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) {
            return std::string();
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(httpPort_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string answer;
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            std::string req = method + " " + path + " HTTP/1.1\r\nHost: " + NewsHost() +
                              "\r\nConnection: close\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
            size_t sent = 0;
            while (sent < req.size()) {
                const ssize_t n = send(fd, req.data() + sent, req.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += static_cast<size_t>(n);
            }
            char buf[65536];
            ssize_t n;
            while ((n = recv(fd, buf, sizeof buf, 0)) > 0) {
                answer.append(buf, static_cast<size_t>(n));
            }
        }
        close(fd);
        const size_t end = answer.find("\r\n\r\n");
        if (end == std::string::npos || answer.compare(0, 12, "HTTP/1.1 200") != 0) {
            return std::string();
        }
        return answer.substr(end + 4);
    }

    std::vector<std::string> extraArgs_;
    pid_t pid_ = -1;
    std::string dir_;
    std::string caFile_;
    std::string failure_;
    int httpPort_ = 0;
    int httpsPort_ = 0;
};

}  // namespace testsupport
