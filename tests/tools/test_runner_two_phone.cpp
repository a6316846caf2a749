// The runner's "two-phone" scenario: a host and a client process play one
// match over loopback UDP through a relay that drops and reorders one
// datagram in twenty each. The match goes on, the client keeps up with the
// host's frames and both phones end with the same score.
#include <gtest/gtest.h>

#include <map>
#include <string>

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
    // The client stays within a few frames of the host, and its keys reach it.
    EXPECT_LE(Count(res, "lag-max-frames"), 100) << r.out;
    EXPECT_GT(Count(res, "key-frames"), 1000) << r.out;
}
