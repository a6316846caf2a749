// The runner's "two-phone" scenario: a host and a client process play one
// match over loopback UDP through a relay that drops and reorders one
// datagram in twenty each. The match goes on, the client catches up with
// the host's frames and both phones end with the same score; and a client that
// turns bad (forged, silent, leaving) is let go by the host.
#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "tests/tools/RunnerHarness.h"

namespace {

using namespace runner_harness;

}  // namespace

TEST(RunnerTwoPhone, BothPhonesEndWithTheSameScoreOverALossyLink)
{
    // The goals have to travel: the first of a few seeds whose match scores
    // is the one judged (which seeds score moves with the sample data).
    RunResult r;
    std::map<std::string, std::string> res;
    for (const char* seed : {"2", "1", "3", "5", "6"}) {
        r = RunRunner(std::string("--scenario two-phone --seed ") + seed + " --drop 5 --reorder 5", true);
        ASSERT_EQ(0, r.status) << "runner at " << RunnerPath() << ", data " << DataDir() << "\n" << r.out;
        res = Results(r.out);
        ASSERT_TRUE(res.count("host-goals")) << r.out;
        EXPECT_EQ(res.at("host-goals"), res.at("client-goals")) << "seed " << seed << "\n" << r.out;
        if (res.at("host-goals") != "0-0")
            break;
    }
    EXPECT_NE(res.at("host-goals"), "0-0") << r.out;
    // The relay did drop and reorder.
    EXPECT_GT(Count(res, "dropped"), 100) << r.out;
    EXPECT_GT(Count(res, "reordered"), 100) << r.out;
    // About one 266-byte frame and its 16-byte header per host frame of open
    // play (the first frame of a spell sends nothing, a state change adds
    // its announcements).
    EXPECT_GE(Count(res, "host-bytes-per-frame"), 270) << r.out;
    EXPECT_LE(Count(res, "host-bytes-per-frame"), 290) << r.out;
    // The client keeps up: every frame it receives is on its screen (to
    // within two frame periods) a few of its own updates later, as its shown
    // frame halves the distance to the newest each update, however far the
    // host ran ahead while the client's process waited for the processor,
    // and a new spell of the host's open play whose announcement the link
    // lost replaces the old picture at once. (The lag in frames behind the host's clock is printed, not judged: it
    // measures how the machine shares its time.) Its keys reach the host.
    const long long gapMs = Count(res, "catch-up-gap-ms");
    std::printf("lag %d frames at most; catch-up %d updates at most over %lld ms\n", Count(res, "lag-max-frames"),
                Count(res, "catch-up-updates"), gapMs);
    int halvings = 0;
    for (long long g = 33; g < gapMs; g *= 2)
        ++halvings;
    EXPECT_LE(Count(res, "catch-up-updates"), 2 + halvings) << "largest distance " << gapMs << " ms\n" << r.out;
    EXPECT_GT(Count(res, "key-frames"), 1000) << r.out;
}

// A client that turns bad a while into open play: forged datagrams in place
// of its own, silence, or its player leaving on purpose. The host ends the
// link: lost, once its receive time-out passed without one valid message
// (the forged ones do not count), or left, at once, when the player said
// so. A client still running then loses the host in turn. The three runs
// play side by side.
TEST(RunnerTwoPhone, AHostEndsTheLinkToAForgedSilentOrLeavingClient)
{
    struct Case {
        const char* peer;
        const char* hostLink;
        const char* clientLink;
    };
    const Case cases[] = {{"forged", "lost", "lost"}, {"silent", "lost", "lost"}, {"leaves", "left", "none"}};
    std::vector<std::future<RunResult>> runs;
    for (const Case& c : cases)
        runs.push_back(std::async(std::launch::async, [&c] {
            return RunRunner(std::string("--scenario two-phone --seed 2 --peer ") + c.peer, true);
        }));
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.peer);
        const RunResult r = runs[i].get();
        EXPECT_EQ(0, r.status) << r.out;
        std::map<std::string, std::string> res = Results(r.out);
        ASSERT_TRUE(res.count("host-link")) << r.out;
        EXPECT_EQ(res.at("peer"), c.peer);
        EXPECT_EQ(res.at("host-link"), c.hostLink) << r.out;
        EXPECT_EQ(res.at("client-link"), c.clientLink) << r.out;
        if (std::string(c.hostLink) == "lost") {
            // Not on the first forged datagram: only after the time-out
            // (less the one update that read the client's last message).
            EXPECT_GE(Count(res, "host-after-ms"), Count(res, "host-timeout-ms") - 1000) << r.out;
            EXPECT_GT(Count(res, "client-after-ms"), Count(res, "host-after-ms")) << r.out;
        }
    }
}
