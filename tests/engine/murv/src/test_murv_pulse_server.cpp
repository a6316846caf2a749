// The output driver against sound servers that misbehave: one that accepts
// the connection and never answers must not hold up the game thread's calls
// into the driver, and a server that is missing and comes back is reported
// once each way.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/murv/src/DriverPulse.h"
#include "tests/TestSupport.h"

using namespace murv;

namespace {

// A unix socket that accepts every connection and never says a word.
class SilentServer {
public:
    explicit SilentServer(const std::string& path) : m_path(path)
    {
        m_listen = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
        unlink(path.c_str());
        m_ok = m_listen >= 0 && bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
               listen(m_listen, 8) == 0;
        // The accepting thread gets its own copy of the socket: Close changes
        // the member while that thread may still be waiting in accept.
        if (m_ok) m_thread = std::thread([this, fd = m_listen] { Run(fd); });
    }
    ~SilentServer() { Close(); }
    bool Ok() const { return m_ok; }
    int Accepted() const { return m_accepted.load(); }
    // Closes the listening socket and every accepted connection: a client
    // still waiting then fails at once.
    void Close()
    {
        // The shutdown wakes the accepting thread; the socket is closed once
        // that thread has left, so its number cannot be reused under it.
        if (m_listen >= 0) shutdown(m_listen, SHUT_RDWR);
        if (m_thread.joinable()) m_thread.join();
        if (m_listen >= 0) {
            close(m_listen);
            m_listen = -1;
        }
        std::lock_guard<std::mutex> hold(m_lock);
        for (int fd : m_conns) close(fd);
        m_conns.clear();
        unlink(m_path.c_str());
    }

private:
    void Run(int listenFd)
    {
        for (;;) {
            const int fd = accept(listenFd, nullptr, nullptr);
            if (fd < 0) return;
            std::lock_guard<std::mutex> hold(m_lock);
            m_conns.push_back(fd);
            ++m_accepted;
        }
    }
    std::string m_path;
    int m_listen = -1;
    bool m_ok = false;
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<int> m_conns;
    std::atomic<int> m_accepted{0};
};

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_had) setenv(m_name, m_old.c_str(), 1);
        else unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

// Waits for `done`, giving up after `seconds` (a bound far above the normal
// run, only so that a stuck test ends).
template <class F>
bool WaitUpTo(double seconds, F done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(PulseServerTest, SilentServerDoesNotHoldTheGameThread)
{
    const std::string dir = testsupport::MakeTempDir("pulse_silent");
    ASSERT_FALSE(dir.empty());
    SilentServer server(dir + "native");
    ASSERT_TRUE(server.Ok());
    ScopedEnv env("PULSE_SERVER", "unix:" + dir + "native");
    m_isInterrupt = 0;

    // The game thread: creates the driver (the engine does so when it is
    // initialised), waits until the driver's connection is held by the
    // server, then makes and drops voices as the engine does every frame.
    constexpr int kCalls = 300;
    std::atomic<int> done{0};
    std::atomic<bool> connected{false};
    DriverInterface* driver = nullptr;
    testing::internal::CaptureStdout();
    std::thread game([&] {
        driver = CreateDriver();
        ++done;
        connected = WaitUpTo(20.0, [&] { return server.Accepted() > 0; });
        for (int i = 0; i < kCalls; ++i) {
            TrackParams p{1, 22050, 16, 100};
            DriverSourceInterface* voice = driver->CreateDriverSource(&p, nullptr, 0);
            driver->DestroyDriverSource(voice);
            ++done;
        }
    });
    // The server's client library waits about 30 s for an answer; the calls
    // must all be done long before (the limit only ends a stuck run).
    const bool finished = WaitUpTo(20.0, [&] { return done.load() == kCalls + 1; });
    const int callsDone = done.load();
    const int accepted = server.Accepted();
    // Closing the server makes a waiting connect fail at once, so that a
    // stuck game thread can end.
    server.Close();
    game.join();
    const bool streamOpen = static_cast<DriverPulse*>(driver)->HasStream();
    MurvDelete(driver);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(connected.load()) << "the driver never connected to the silent server";
    EXPECT_GE(accepted, 1);
    EXPECT_TRUE(finished) << "the game thread's calls were held: " << callsDone << " of " << kCalls + 1 << " done";
    EXPECT_FALSE(streamOpen) << "a server that never answers gives no stream";
    EXPECT_EQ(g_pSoundThread, nullptr);
}

// Stream calls whose opening fails until the test lets it succeed.
class FlakyServer : public PulseStreamOps {
public:
    void* Open(int* error) override
    {
        ++opens;
        if (!up) {
            *error = 6;  // connection refused
            return nullptr;
        }
        return this;
    }
    int Write(void*, const void*, size_t, int*) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ++writes;
        return 0;
    }
    void Flush(void*) override {}
    void Free(void*) override {}
    std::atomic<bool> up{false};
    std::atomic<int> opens{0}, writes{0};
};

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(PulseServerTest, MissingServerAndItsReturnAreOneLineEach)
{
    m_isInterrupt = 0;
    FlakyServer server;
    testing::internal::CaptureStdout();
    {
        DriverPulse driver(&server);
        // Several failed attempts (the retries back off from 0.1 s).
        ASSERT_TRUE(WaitUpTo(20.0, [&] { return server.opens >= 3; }));
        EXPECT_FALSE(driver.HasStream());
        server.up = true;
        ASSERT_TRUE(WaitUpTo(20.0, [&] { return server.writes > 3; }));
        EXPECT_TRUE(driver.HasStream());
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(out, "Pulse audio: no sound server answers"), 1u) << out;
    EXPECT_EQ(Count(out, "Pulse audio: sound server reached; sound is back\n"), 1u) << out;
    EXPECT_EQ(Count(out, "recreate sound"), 0u) << out;
    EXPECT_EQ(Count(out, "Pulse audio is not init"), 0u) << out;
}

}  // namespace
