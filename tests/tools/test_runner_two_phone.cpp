// The runner's "two-phone" scenario: a host and a client process play one
// match over loopback UDP through a relay that drops and reorders one
// datagram in twenty each. The match goes on, the client keeps up with the
// host's frames and both phones end with the same score.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/RunnerHarness.h"

namespace {

using namespace runner_harness;

}  // namespace

TEST(RunnerTwoPhone, BothPhonesEndWithTheSameScoreOverALossyLink)
{
    // Seed 2 scores (0-1), so the goals have to travel.
    const RunResult r = RunRunner("--scenario two-phone --seed 2 --drop 5 --reorder 5", true);
    ASSERT_EQ(0, r.status) << "runner at " << RunnerPath() << ", data " << DataDir() << "\n" << r.out;
    const auto res = Results(r.out);
    ASSERT_TRUE(res.count("host-goals")) << r.out;
    EXPECT_EQ(res.at("host-goals"), res.at("client-goals")) << r.out;
    EXPECT_NE(res.at("host-goals"), "0-0") << r.out;
    // The relay did drop and reorder.
    EXPECT_GT(Count(res, "dropped"), 100) << r.out;
    EXPECT_GT(Count(res, "reordered"), 100) << r.out;
    // About one 266-byte frame and its 16-byte header per host frame of open
    // play (the first frame of a spell sends nothing, a state change adds
    // its announcements).
    EXPECT_GE(Count(res, "host-bytes-per-frame"), 270) << r.out;
    EXPECT_LE(Count(res, "host-bytes-per-frame"), 290) << r.out;
    // The client stays within a few frames of the host, and its keys reach it.
    EXPECT_LE(Count(res, "lag-max-frames"), 100) << r.out;
    EXPECT_GT(Count(res, "key-frames"), 1000) << r.out;
}
