// The match's frame timing keeps the loading screen's frames apart from the
// walk-out that follows them, and gives each frame's process CPU time to the
// moment that frame showed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/FrameTiming.h"
#include "src/game/ai/match/TeamShareStatus.h"

namespace {

using namespace FrameTimingMoments;

TEST(FrameTiming, TellsTheMomentOfAFrame)
{
    struct Case {
        Facts facts;
        Moment moment;
    } cases[] = {
        // Before the first logic frame, whatever the match state says.
        {{false, true, MATCH_STATE_ENTRANCE, false, false}, kLoading},
        {{false, false, -1, false, false}, kLoading},
        {{false, true, MATCH_STATE_NORMAL, true, false}, kLoading},
        {{true, false, MATCH_STATE_ENTRANCE, false, false}, kOther},
        {{true, true, MATCH_STATE_ENTRANCE, false, false}, kWalkOut},
        {{true, true, MATCH_STATE_ENTRANCE, true, false}, kWalkOut},
        {{true, true, MATCH_STATE_NORMAL, false, false}, kOther},
        {{true, true, MATCH_STATE_NORMAL, true, false}, kOpenPlay},
        {{true, true, MATCH_STATE_NORMAL, true, true}, kOther},
        {{true, true, MATCH_STATE_CORNER, true, false}, kOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loaded " << c.facts.loaded << " teams " << c.facts.teams << " state "
                                        << c.facts.matchState << " kicked off " << c.facts.kickedOff << " replay "
                                        << c.facts.replay);
        EXPECT_EQ(c.moment, MomentOf(c.facts));
    }
}

// Loading frames cost 20 ms of CPU each, walk-out frames 30 and open-play
// frames 10: the report gives each moment its own frames and means.
TEST(FrameTiming, ReportsTheLoadingApartFromTheWalkOut)
{
    FrameTimes t;
    double cpu = 1000;
    auto frame = [&](Moment m, double cpuMs) {
        t.FrameStarts(cpu);
        t.AddFrame(m, 1, 2, 3, 6);
        cpu += cpuMs;
    };
    for (int i = 0; i < 214; ++i)
        frame(kLoading, 20);
    for (int i = 0; i < 100; ++i)
        frame(kWalkOut, 30);
    for (int i = 0; i < 50; ++i)
        frame(kOpenPlay, 10);
    t.FrameStarts(cpu);  // the next frame's start closes the last one

    EXPECT_EQ(214u, t.Frames(kLoading));
    EXPECT_EQ(100u, t.Frames(kWalkOut));
    EXPECT_EQ(50u, t.Frames(kOpenPlay));
    EXPECT_EQ(214u, t.CpuSamples(kLoading));
    EXPECT_EQ(100u, t.CpuSamples(kWalkOut));
    EXPECT_EQ(50u, t.CpuSamples(kOpenPlay));

    const std::vector<std::string> lines = t.TakeReport();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(0u, lines[0].find("timing: loading: 214 frames;")) << lines[0];
    EXPECT_EQ(0u, lines[1].find("timing: walk-out: 100 frames;")) << lines[1];
    EXPECT_EQ(0u, lines[2].find("timing: open play: 50 frames;")) << lines[2];
    EXPECT_NE(std::string::npos, lines[0].find("process CPU per frame mean 20.00 ")) << lines[0];
    EXPECT_NE(std::string::npos, lines[1].find("process CPU per frame mean 30.00 ")) << lines[1];
    EXPECT_NE(std::string::npos, lines[2].find("process CPU per frame mean 10.00 ")) << lines[2];

    // Everything was forgotten with the report.
    EXPECT_TRUE(t.TakeReport().empty());
    EXPECT_EQ(0u, t.Frames(kWalkOut));
}

// An untimed frame (the match state left, a frame of another state) takes
// no CPU sample: the time up to the next timed frame goes nowhere.
TEST(FrameTiming, GivesNoCpuToAFrameNotTimed)
{
    FrameTimes t;
    t.FrameStarts(0);
    t.AddFrame(kWalkOut, 0, 0, 0, 0);
    t.FrameStarts(25);  // untimed frame follows
    t.FrameStarts(500);
    t.AddFrame(kWalkOut, 0, 0, 0, 0);
    t.FrameStarts(530);
    EXPECT_EQ(2u, t.Frames(kWalkOut));
    ASSERT_EQ(2u, t.CpuSamples(kWalkOut));
    const std::vector<std::string> lines = t.TakeReport();
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("process CPU per frame mean 27.50 ")) << lines[0];
}

}  // namespace
