// The open-play meter: traffic is counted only between steps of one spell,
// rates come out per second of open play, and the client's lag turns into
// host frames by the mean gap between frames.
#include <gtest/gtest.h>

#include "src/Wireless/OpenPlayMeter.h"

TEST(OpenPlayMeter, CountsTrafficWithinSpellsOnly)
{
    CMPOpenPlayMeter m;
    const int a = m.NewSpell();
    m.Step(a, 1000, 500, 40);   // the spell's first step: totals noted only
    m.Step(a, 1500, 1500, 140);  // +1000 sent, +100 received in 500 ms
    m.Step(a, 2000, 2500, 240);
    // A set piece in between: its 10 s and bytes are not open play.
    const int b = m.NewSpell();
    m.Step(b, 12000, 9000, 900);
    m.Step(b, 13000, 11000, 1100);  // +2000, +200 in 1000 ms
    EXPECT_DOUBLE_EQ(m.SecondsMeasured(), 2.0);
    EXPECT_DOUBLE_EQ(m.SentPerSecond(), 2000.0);
    EXPECT_DOUBLE_EQ(m.ReceivedPerSecond(), 200.0);
}

TEST(OpenPlayMeter, EdgeCasesMeasureNothingRatherThanNonsense)
{
    struct Case {
        const char* what;
        unsigned t0, t1;
        long long sent0, sent1;
        double seconds, perSecond;
    };
    const Case cases[] = {
        {"no time passed", 500, 500, 0, 100, 0.0, 0.0},
        {"the steady clock wraps", 0xFFFFFF00u, 0x00000100u, 0, 512, 0.512, 1000.0},
        // A transport made anew restarts its totals: that step is skipped.
        {"totals went back", 100, 600, 5000, 10, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        CMPOpenPlayMeter m;
        const int s = m.NewSpell();
        m.Step(s, c.t0, c.sent0, 0);
        m.Step(s, c.t1, c.sent1, 0);
        EXPECT_DOUBLE_EQ(m.SecondsMeasured(), c.seconds) << c.what;
        EXPECT_DOUBLE_EQ(m.SentPerSecond(), c.perSecond) << c.what;
    }
}

TEST(OpenPlayMeter, LagInHostFramesAndTheReportLines)
{
    CMPOpenPlayMeter m;
    const int s = m.NewSpell();
    m.Step(s, 0, 0, 0);
    m.Step(s, 1000, 8000, 600);
    for (int i = 0; i < 40; ++i)
        m.CountFrame();  // 40 frames in 1 s: 25 ms apart
    EXPECT_EQ(m.Report(false).find("client lag"), std::string::npos);  // no sample yet
    for (int lag : {0, 50, 100, -20})  // a negative reading counts as none
        m.AddLag(lag);
    EXPECT_EQ(m.LagSamples(), 4);
    EXPECT_DOUBLE_EQ(m.MeanLagMs(), 37.5);
    EXPECT_EQ(m.MaxLagMs(), 100);
    EXPECT_DOUBLE_EQ(m.LagInFrames(m.MeanLagMs()), 1.5);
    EXPECT_DOUBLE_EQ(m.LagInFrames(m.MaxLagMs()), 4.0);
    EXPECT_EQ(m.Report(true), "open play on the host: sent 8000 B/s received 600 B/s over 1.0 s (40 frames sent)\n");
    EXPECT_EQ(m.Report(false),
              "open play on the client: sent 8000 B/s received 600 B/s over 1.0 s (40 frames received)\n"
              "client lag behind the host: mean 1.50 frames max 4.00 frames (mean 37.5 ms max 100 ms, 4 samples)\n");
    EXPECT_DOUBLE_EQ(CMPOpenPlayMeter().LagInFrames(10), 0.0);
}
