// The game program on an X display without a window manager, as under Xvfb:
// another program's window that opens on the same display takes the focus
// and the game pauses; when that window goes away, the focus rests with
// nobody, and the game takes its window back and draws on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/shell/PrivateDisplay.h"
#include "tests/shell/WalkLib.h"

namespace fs = std::filesystem;

namespace {

// A game program on its own session bus, printing a line every 10 frames.
pid_t StartGame(const fs::path& work, const std::string& name)
{
    return walk::Spawn({"dbus-run-session", "--", TOLVANE_GAME_BIN}, (work / (name + ".log")).string(), false,
                       {{"TOLVANE_DEBUG_FRAMES", "10"},
                        {"TOLVANE_SAVE_PREFIX", (work / (name + "_KX2011_")).string()},
                        {"TOLVANE_COMPANION", (work / "no-companion").string()}});
}

void Stop(pid_t pid)
{
    kill(-pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Waits up to `seconds` for `what` in the log after position `from`; its
// position, or npos.
size_t WaitFor(const std::string& path, const std::string& what, size_t from, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        const std::string log = walk::ReadFile(path);
        const size_t at = log.size() > from ? log.find(what, from) : std::string::npos;
        if (at != std::string::npos)
            return at;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return std::string::npos;
}

TEST(FocusReturnWalk, TheGameDrawsOnOnceTheWindowThatTookTheFocusIsGone)
{
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    const fs::path work = fs::path(tmp && *tmp ? tmp : "/tmp") / "focus_return_work";
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    ASSERT_FALSE(ec) << ec.message();
    PrivateDisplay display;
    ASSERT_TRUE(display.Start()) << "no Xvfb";
    const std::string log = (work / "game.log").string();

    const pid_t game = StartGame(work, "game");
    ASSERT_GT(game, 0);
    size_t at = WaitFor(log, "frames 30 ", 0, 30);
    ASSERT_NE(at, std::string::npos) << "the game drew no frames\n" << walk::ReadFile(log);

    // The other program's window takes the focus: the game pauses.
    const pid_t other = StartGame(work, "other");
    ASSERT_GT(other, 0);
    at = WaitFor(log, "game paused", at, 30);
    Stop(other);
    ASSERT_NE(at, std::string::npos) << "the other window did not take the focus\n" << walk::ReadFile(log);

    // It has gone: the game takes its window back and draws on.
    at = WaitFor(log, "game resumed", at, 15);
    ASSERT_NE(at, std::string::npos) << "the game stayed paused\n" << walk::ReadFile(log);
    EXPECT_NE(WaitFor(log, "frames ", at, 15), std::string::npos) << "no frame after the resume\n" << walk::ReadFile(log);
    Stop(game);
    fs::remove_all(work, ec);
}

}  // namespace
