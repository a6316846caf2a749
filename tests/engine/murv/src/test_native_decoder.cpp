// Playing interactive music: the first segment, passes and loops, hand-overs
// with pre-roll and tail, state changes through transition rules with their
// cross-fades, the request queue, and the PCM and IMA ADPCM segment readers.
// Segments hold ramps (segment k, frame f = k x 1000 + f) so that every
// output sample tells where it came from.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/murv/src/DecoderMSWav.h"
#include "engine/murv/src/DecoderNative.h"
#include "engine/murv/src/DecoderNativeCursor.h"
#include "engine/murv/src/EmitterObj.h"
#include "engine/murv/src/MurvNativeSubDecoder.h"
#include "engine/murv/src/MurvNativeSubDecoderIMAADPCM.h"
#include "engine/murv/src/StreamMemoryBuffer.h"
#include "tests/engine/murv/src/MurvTestUtil.h"
#include "tools/lib/MrvnWriter.h"
#include "tools/lib/WavWriter.h"

using namespace murv;
using tools::MrvnRule;
using tools::MrvnWriter;
using Samples = std::vector<int16_t>;

namespace {

// A decoder and one cursor over a file in memory.
class Music {
public:
    // The bytes are copied into m_bytes before the stream gets a pointer to them, so callers can
    // pass the temporary that Build() returns. The cursors are raw pointers that the destructor
    // hands back by hand.
    explicit Music(const std::vector<uint8_t>& file) : m_bytes(file)
    {
        StreamMemoryBufferParams p{m_bytes.data(), (int)m_bytes.size(), false};
        m_stream = std::make_unique<StreamMemoryBuffer>(p);
        m_sc = m_stream->CreateNewCursor();
        cursor = static_cast<DecoderNativeCursor*>(decoder.CreateNewCursor(m_sc));
    }
    ~Music()
    {
        // The decoder cursor was created on top of m_sc, so it goes first, then the stream cursor.
        // The stream and the bytes are members and are destroyed after this body has run.
        decoder.DestroyCursor(cursor);
        m_stream->DestroyCursor(m_sc);
    }
    // Decodes `frames` in calls of at most `step` frames; stops early when a
    // call gives nothing.
    Samples Decode(int frames, int step = 1 << 20)
    {
        // Three units meet here: `frames` and `step` count frames, `out` holds interleaved
        // samples, and the cursor takes and returns bytes. One stereo frame is 2 samples or 4
        // bytes.
        const int ch = cursor->GetTrackParams().channels;
        Samples out;
        while ((int)out.size() < frames * ch) {
            // The last call is shortened so that the result never exceeds `frames`: 100 frames in
            // steps of 64 ask for 64 and then 36.
            const int want = std::min(step, frames - (int)out.size() / ch);
            Samples buf((size_t)want * ch);
            const int n = cursor->Decode(buf.data(), want * ch * 2);
            if (n <= 0) break;
            // Only the part the cursor reports as written is kept, n / 2 samples of 2 bytes each.
            // A short call at the end of the music thus adds no zeros from the unused rest of the
            // buffer.
            out.insert(out.end(), buf.begin(), buf.begin() + n / 2);
        }
        return out;
    }
    MurvNativeSubDecoder* Player() { return cursor->GetSubDecoder(); }

    DecoderNative decoder;
    DecoderNativeCursor* cursor = nullptr;

private:
    std::vector<uint8_t> m_bytes;
    std::unique_ptr<StreamMemoryBuffer> m_stream;
    StreamCursorInterface* m_sc = nullptr;
};

// Mono ramp of segment k.
Samples Ramp(int k, int frames)
{
    // Values identify segment and frame only while frames stay below 1000 and k * 1000 + f fits in
    // 16 bits, so k = 20 with 40 frames ends at 20039 while k = 33 would overflow.
    Samples s;
    for (int f = 0; f < frames; ++f) s.push_back((int16_t)(k * 1000 + f));
    return s;
}

Samples Constant(int16_t v, int frames)
{
    // A flat level shows a fade's gain directly in the output, where a ramp would mix its own
    // slope into it.
    return Samples((size_t)frames, v);
}

// Frames [from, to] of segment k's ramp.
Samples Span(int k, int from, int to)
{
    // Both ends are included, as exit cues are in the expected output: Span(1, 10, 80) has 71
    // frames.
    Samples s;
    for (int f = from; f <= to; ++f) s.push_back((int16_t)(k * 1000 + f));
    return s;
}

Samples Join(std::initializer_list<Samples> parts)
{
    Samples out;
    for (const Samples& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(NativeDecoder, FirstDecodePlaysStateZerosFirstSegmentFromItsEntryCue)
{
    struct Case {
        int32_t preRoll;
        Samples expected;
    };
    // Cues {10, 80} are entry and exit. Without pre-roll the music starts at frame 10, giving 71 +
    // 50 = 121 frames; with it, at frame 0, giving 81 + 50 = 131. The exit frame 80 still sounds,
    // and the next segment follows on the sample after it.
    const Case cases[] = {
        {0, Join({Span(1, 10, 80), Span(2, 0, 49)})},
        {1, Join({Span(1, 0, 80), Span(2, 0, 49)})},
    };
    for (const Case& c : cases) {
        // The output must not depend on how it is cut into calls. Steps of 7 and 64 put the
        // segment change inside a buffer, and 1000 puts the whole music into one call.
        for (int step : {7, 64, 1000}) {
            MrvnWriter w(MrvnWriter::kFormatPcm, 1, 22050);
            w.AddSegment(Ramp(1, 100), {10, 80});
            w.AddSegment(Ramp(2, 50));
            w.AddPlaylist();
            w.AddGroup(0);
            w.AddElement(0, 0, 0, c.preRoll);
            w.AddElement(0, 0, 1);
            w.AddState("only", 0);
            Music m(w.Build());
            ASSERT_TRUE(m.cursor->HasSubDecoder());
            EXPECT_TRUE(m.cursor->HasData());
            EXPECT_EQ(m.Decode(1000, step), c.expected) << "pre-roll " << c.preRoll << " step " << step;
            EXPECT_FALSE(m.cursor->HasData());
            EXPECT_EQ(m.Player()->GetActiveSegmentCount(), 0);
        }
    }
}

TEST(NativeDecoder, PassCountThreeLoopsFromTheEntryCue)
{
    // One pass from cue 10 to cue 30 is 21 frames. Steps of 5 and 21 spread the passes over
    // several calls, while 4096 holds all 31 + 21 + 21 + 20 = 93 frames at once.
    for (int step : {5, 21, 4096}) {
        MrvnWriter w(MrvnWriter::kFormatPcm, 1, 22050);
        w.AddSegment(Ramp(1, 40), {10, 30});
        w.AddSegment(Ramp(2, 20));
        w.AddPlaylist();
        w.AddGroup(0);
        // The last three arguments are the pre-roll flag, the tail flag and the number of passes.
        // Pre-roll affects only the first pass here: the repeats go back to the entry cue and not
        // to frame 0.
        w.AddElement(0, 0, 0, 1, 0, 3);  // pre-roll, 3 passes
        w.AddElement(0, 0, 1);
        w.AddState("only", 0);
        Music m(w.Build());
        // 0..b, then a..b twice, then the next segment without a gap.
        EXPECT_EQ(m.Decode(1000, step), Join({Span(1, 0, 30), Span(1, 10, 30), Span(1, 10, 30), Span(2, 0, 19)}))
            << "step " << step;
    }
}

TEST(NativeDecoder, APreRolledSegmentMeetsTheExitCueWithItsEntryCue)
{
    MrvnWriter w(MrvnWriter::kFormatPcm, 1, 22050);
    w.AddSegment(Ramp(1, 100), {0, 60});
    w.AddSegment(Ramp(2, 40), {10});
    w.AddPlaylist();
    w.AddGroup(0);
    w.AddElement(0, 0, 0);
    w.AddElement(0, 0, 1, 1);  // pre-roll
    w.AddState("only", 0);
    Music m(w.Build());
    const Samples out = m.Decode(1000, 25);
    // The second segment starts at output frame 50 and runs for its 40 frames, hence 90 in all.
    ASSERT_EQ(out.size(), 90u);
    for (int k = 0; k < 90; ++k) {
        int expected = 0;
        // Both conditions hold from k = 50 to k = 60, where the segments are summed. At k = 60 the
        // exit frame 1060 and the entry frame 2010 sound together as 3070.
        if (k <= 60) expected += 1000 + k;         // the first segment up to its exit cue
        if (k >= 50) expected += 2000 + (k - 50);  // the second from frame 0, entry cue at k = 60
        EXPECT_EQ(out[(size_t)k], expected) << k;
    }
}

TEST(NativeDecoder, ATailSegmentPlaysOnWhileTheNextStartsAtItsExitCue)
{
    MrvnWriter w(MrvnWriter::kFormatPcm, 1, 22050);
    w.AddSegment(Ramp(1, 100), {0, 60});
    w.AddSegment(Ramp(20, 40));
    w.AddPlaylist();
    w.AddGroup(0);
    w.AddElement(0, 0, 0, 0, 1);  // tail
    w.AddElement(0, 0, 1);
    w.AddState("only", 0);
    Music m(w.Build());
    const Samples out = m.Decode(1000);
    // The next segment enters at frame 60 and lasts 40 frames, so it ends together with the tail
    // of the first at frame 99.
    ASSERT_EQ(out.size(), 100u);
    for (int k = 0; k < 100; ++k) {
        // The tail keeps its full level under the new segment: frame 60 gives 1060 + 20000 =
        // 21060, and the last frame 1099 + 20039 = 21138, below the 16-bit limit.
        const int expected = 1000 + k + (k >= 60 ? 20000 + (k - 60) : 0);
        EXPECT_EQ(out[(size_t)k], expected) << k;
    }
    EXPECT_FALSE(m.cursor->HasData());
}

// Two states with an endless segment each and one rule from state 0 to 1.
MrvnWriter TwoStates(int rate, const Samples& a, const Samples& b, const MrvnRule& rule,
                     std::vector<int32_t> cuesA = {})
{
    // Only segment a can be given cues. Playlist, segment and state share an index, so state 0
    // plays segment 0 and state 1 plays segment 1.
    MrvnWriter w(MrvnWriter::kFormatPcm, 1, rate);
    w.AddSegment(a, cuesA);
    w.AddSegment(b);
    for (int pl = 0; pl < 2; ++pl) {
        w.AddPlaylist();
        w.AddGroup(pl);
        // A pass count of -1 repeats the segment without end, so a state is left only through a
        // change and the music does not run out in the meantime.
        w.AddElement(pl, 0, pl, 0, 0, -1);
    }
    w.AddState("calm", 0);
    w.AddState("busy", 1);
    // Only the way from 0 to 1 gets a rule. Tests that also go back must add theirs, or rely on
    // the change waiting.
    w.SetTransition(0, 1, w.AddRule(rule));
    return w;
}

TEST(NativeDecoder, ASyncZeroRuleCrossFades)
{
    // Fade-out 1 s, fade-in 0.5 s ending 0.5 s after the switch, at 1000 Hz.
    MrvnRule rule;
    // Sync 0 switches at once: frame 0 of the first Decode after the request is already frame 0 of
    // both fades.
    rule.sync = 0;
    rule.fadeOut = 1.0f;
    rule.fadeIn = 0.5f;
    rule.fadeInEnd = 0.5f;
    struct Case {
        int16_t a, b;
    };
    // The first pair stays within 16 bits throughout. The second exceeds it, which checks that the
    // mix is clipped and does not wrap round: at frame 500 the sum is 15000 + 30000 = 45000 and
    // must come out as 32767.
    for (const Case c : {Case{10000, 8000}, Case{30000, 30000}}) {
        Music m(TwoStates(1000, Constant(c.a, 300), Constant(c.b, 300), rule).Build());
        EXPECT_EQ(m.Decode(100), Constant(c.a, 100));
        m.cursor->SetInteractiveMusicState("busy");
        const Samples out = m.Decode(1500, 100);
        ASSERT_EQ(out.size(), 1500u);
        for (int k = 0; k < 1500; k += 50) {
            // Both fades are linear. For 10000/8000, frame 250 gives 7500 + 4000 = 11500, and
            // frame 500 gives 5000 + 8000 = 13000. From frame 1000 on only the new segment is
            // left.
            const double old = k < 1000 ? c.a * (1.0 - k / 1000.0) : 0.0;
            const double fresh = c.b * std::min(1.0, k / 500.0);
            const double sum = std::min(32767.0, old + fresh);
            // The tolerance leaves room for rounding in the gains but is smaller than one frame of
            // drift in the loud pair, where the unclipped sum rises by 60 - 30 = 30 per frame at
            // the start.
            EXPECT_NEAR(out[(size_t)k], sum, 8.0) << "frame " << k << " of " << c.a << "/" << c.b;
        }
        EXPECT_EQ(out.back(), c.b);
        EXPECT_EQ(m.Player()->GetActiveSegmentCount(), 1) << "the old segment stopped after its fade";
        EXPECT_EQ(m.Player()->GetCurrentState(), 1);
    }
}

TEST(NativeDecoder, ASyncSixRuleWaitsForTheExitCue)
{
    MrvnRule rule;
    rule.sync = 6;
    Music m(TwoStates(22050, Ramp(1, 100), Ramp(2, 100), rule, {0, 60}).Build());
    // Twenty frames are consumed before the request, so k = 0 in the later loop is frame 20 of the
    // old segment and its exit cue 60 falls on k = 40.
    EXPECT_EQ(m.Decode(20), Span(1, 0, 19));
    m.cursor->SetInteractiveMusicState("busy");
    const Samples out = m.Decode(100);
    ASSERT_EQ(out.size(), 100u);
    for (int k = 0; k < 100; ++k) {
        // The segments overlap for the single frame k = 40, which is 1060 + 2000 = 3060. Neither
        // is scaled, so any fade at this hand-over would fail the comparison.
        int expected = k <= 40 ? 1000 + 20 + k : 0;  // the old segment to its exit cue 60
        if (k >= 40) expected += 2000 + (k - 40);    // the new one from there
        EXPECT_EQ(out[(size_t)k], expected) << k;
    }
}

TEST(NativeDecoder, ASyncSixRuleStartsAPreRolledSegmentEarly)
{
    // The incoming segment has its entry cue at 10 and comes pre-rolled: it
    // starts 10 frames before the outgoing exit cue so that the two cues meet.
    MrvnWriter w(MrvnWriter::kFormatPcm, 1, 22050);
    w.AddSegment(Ramp(1, 100), {0, 60});
    w.AddSegment(Ramp(2, 100), {10});
    for (int pl = 0; pl < 2; ++pl) {
        w.AddPlaylist();
        w.AddGroup(pl);
        // The pre-roll argument is pl itself, so only the segment of the second playlist is
        // pre-rolled.
        w.AddElement(pl, 0, pl, pl, 0, -1);
    }
    w.AddState("calm", 0);
    w.AddState("busy", 1);
    MrvnRule rule;
    rule.sync = 6;
    rule.preRoll = 1;
    w.SetTransition(0, 1, w.AddRule(rule));
    Music m(w.Build());
    EXPECT_EQ(m.Decode(20), Span(1, 0, 19));
    m.cursor->SetInteractiveMusicState("busy");
    const Samples out = m.Decode(100);
    ASSERT_EQ(out.size(), 100u);
    for (int k = 0; k < 100; ++k) {
        int expected = k <= 40 ? 1000 + 20 + k : 0;  // the old segment to its exit cue 60
        // k = 30 is frame 50 of the old segment, ten before its exit cue. The two sound together
        // for 11 frames, and at k = 40 the sum is 1060 + 2010 = 3070.
        if (k >= 30) expected += 2000 + (k - 30);    // the new one from frame 0, its entry cue at k = 40
        EXPECT_EQ(out[(size_t)k], expected) << k;
    }
}

TEST(NativeDecoder, WithoutARuleTheChangeWaitsForTheSegmentBoundary)
{
    // The transition table has no row for the way from state 0 to state 1.
    MrvnWriter w(MrvnWriter::kFormatPcm, 1, 22050);
    w.AddSegment(Ramp(1, 30));
    w.AddSegment(Ramp(2, 30));
    for (int pl = 0; pl < 2; ++pl) {
        w.AddPlaylist(0, 1);
        w.AddGroup(pl);
        // Two finite passes show which boundary counts: the end of the element with all its
        // passes, not the end of the pass being played.
        w.AddElement(pl, 0, pl, 0, 0, 2);
    }
    w.AddState("calm", 0);
    w.AddState("busy", 1);
    // The table is replaced at chunk level, between building the chunks and assembling the file,
    // because the test needs a row that names state 0 as its origin but not state 1 as its target.
    std::vector<tools::MrvnChunk> chunks = w.BuildChunks();
    for (tools::MrvnChunk& c : chunks) {
        if (c.id == "Trsn") c = MrvnWriter::TableChunk("Trsn", {std::vector<uint8_t>(16, 0xFF)});
    }
    for (tools::MrvnChunk& c : chunks) {
        if (c.id == "Trsn") {
            // Bytes 4 to 7 of the payload hold the row's from-state. The rest of the row keeps
            // 0xFF.
            for (int i = 0; i < 4; ++i) c.payload[4 + i] = 0;  // from state 0
        }
    }
    Music m(MrvnWriter::Assemble(chunks, w.AudioData()));
    ASSERT_TRUE(m.cursor->HasSubDecoder());
    EXPECT_EQ(m.Decode(10), Span(1, 0, 9));
    m.cursor->SetInteractiveMusicState("busy");
    // The request comes at frame 10 of the first pass. The other 20 frames and a full second pass
    // still play before the new playlist takes over, and its two passes end the music after 110
    // frames, well short of 1000.
    EXPECT_EQ(m.Decode(1000), Join({Span(1, 10, 29), Span(1, 0, 29), Span(2, 0, 29), Span(2, 0, 29)}));
}

TEST(NativeDecoder, QuickChangesKeepAtMostThreeSegmentsAndSilenceTheOldest)
{
    MrvnWriter w(MrvnWriter::kFormatPcm, 1, 1000);
    MrvnRule rule;
    // A fade-out of 2000 frames against a change every 50 frames means that no old segment can
    // finish its fade by itself, so the slots must run short.
    rule.fadeOut = 2.0f;
    rule.fadeIn = 1.0f;
    rule.fadeInEnd = 1.0f;
    const int r = w.AddRule(rule);
    const char* names[] = {"s0", "s1", "s2", "s3"};
    for (int s = 0; s < 4; ++s) {
        w.AddSegment(Constant((int16_t)(1000 * (s + 1)), 500));
        w.AddPlaylist();
        w.AddGroup(s);
        w.AddElement(s, 0, s, 0, 0, -1);
        w.AddState(names[s], s);
        for (int t = 0; t < 4; ++t) w.SetTransition(s, t, r);
    }
    Music m(w.Build());
    m.Decode(50);
    // Each change moves the current segment to the old slot and the old one to the dying slot.
    // After the third change segment 3 is current and segment 2 is old, while segment 1 was dying
    // and has been silenced within that Decode.
    for (int s = 1; s < 4; ++s) {
        m.cursor->SetInteractiveMusicState(names[s]);
        m.Decode(50);
        EXPECT_LE(m.Player()->GetActiveSegmentCount(), 3);
    }
    EXPECT_EQ(m.Player()->GetDyingSlot().segment, -1) << "the dying segment stopped within its buffer";
    EXPECT_EQ(m.Player()->GetActiveSegmentCount(), 2);
    EXPECT_EQ(m.Player()->GetCurrentSlot().segment, 3);
    EXPECT_EQ(m.Player()->GetOldSlot().segment, 2);
}

TEST(NativeDecoder, AQuickKindOneChangeBackSwapsTheSlots)
{
    // Two versions of the same music; kind-1 rules carry the position over
    // and cross-fade over one second at 1000 Hz.
    MrvnRule rule;
    rule.kind = 1;
    rule.fadeIn = 1.0f;
    rule.fadeInEnd = 1.0f;
    rule.fadeOut = 1.0f;
    MrvnWriter w = TwoStates(1000, Ramp(1, 900), Ramp(2, 900), rule);
    // Index 0 is the rule TwoStates added, so the way back cross-fades in the same manner.
    w.SetTransition(1, 0, 0);
    Music m(w.Build());
    EXPECT_EQ(m.Decode(100), Span(1, 0, 99));
    m.cursor->SetInteractiveMusicState("busy");
    m.Decode(100);
    const MurvNativeSubDecoder* p = m.Player();
    EXPECT_EQ(p->GetCurrentSlot().segment, 1);
    EXPECT_EQ(p->GetOldSlot().segment, 0);
    // 100 frames played before the change plus 100 after it. A segment started afresh would stand
    // at 100.
    EXPECT_EQ(p->GetCurrentSlot().position, 200) << "the position was carried over";
    // Only 100 of the 1000 fade frames have passed, so the new segment is still the quieter one.
    // The swap below depends on this.
    EXPECT_LT(p->GetCurrentSlot().gain, p->GetOldSlot().gain);
    // Back before the new version has become the louder one: the old
    // segment is current again.
    m.cursor->SetInteractiveMusicState("calm");
    const Samples out = m.Decode(100);
    EXPECT_EQ(p->GetCurrentState(), 0);
    EXPECT_EQ(p->GetCurrentSlot().segment, 0);
    EXPECT_LE(p->GetActiveSegmentCount(), 3);
    ASSERT_EQ(out.size(), 100u);
    // 2000 frames are twice the fade length, enough for the segment that lost its place to fade
    // out and free its slot.
    m.Decode(2000, 100);
    EXPECT_EQ(p->GetActiveSegmentCount(), 1);
    EXPECT_EQ(p->GetCurrentSlot().segment, 0);
}

TEST(NativeDecoder, AStateThatComesBackPlaysAgainWhenItsTransitionRestartsIt)
{
    // menu: an intro, then an endless loop; match: an endless loop. Going
    // back to the menu finds its playlist used up unless the transition
    // restarts it.
    for (bool reset : {false, true}) {
        MrvnWriter w(MrvnWriter::kFormatPcm, 1, 1000);
        w.AddSegment(Ramp(1, 50));
        w.AddSegment(Ramp(2, 50));
        w.AddSegment(Ramp(3, 50));
        w.AddPlaylist();
        w.AddGroup(0);
        // The intro has no pass count given and plays once; the loop after it has -1. The 120
        // frames decoded first cover the 50 of the intro and 70 of the loop, so the menu is left
        // with its intro already spent.
        w.AddElement(0, 0, 0);
        w.AddElement(0, 0, 1, 0, 0, -1);
        w.AddPlaylist();
        w.AddGroup(1);
        w.AddElement(1, 0, 2, 0, 0, -1);
        w.AddState("menu", 0);
        w.AddState("match", 1);
        MrvnRule fade;
        fade.fadeIn = 0.05f;
        fade.fadeInEnd = 0.05f;
        fade.fadeOut = 0.05f;
        const int r = w.AddRule(fade);
        // The last argument asks for the target playlist to be restarted. It is set on both ways,
        // but the result turns on the way back to the menu.
        w.SetTransition(0, 1, r, reset);
        w.SetTransition(1, 0, r, reset);
        Music m(w.Build());
        m.Decode(120);
        m.cursor->SetInteractiveMusicState("match");
        m.Decode(200);
        m.cursor->SetInteractiveMusicState("menu");
        // With a restart, 400 frames lead through the 50-frame intro well into the loop. Without
        // one, the menu has nothing left to play and Decode comes back short.
        const Samples out = m.Decode(400, 100);
        if (reset) {
            EXPECT_EQ(out.size(), 400u);
            EXPECT_EQ(m.Player()->GetCurrentSlot().segment, 1) << "through the intro into the loop again";
            EXPECT_TRUE(m.cursor->HasData());
        } else {
            EXPECT_LT(out.size(), 400u);
            EXPECT_FALSE(m.cursor->HasData()) << "the match loop played to its end and the music ended";
        }
    }
}

TEST(NativeDecoder, RequestsByNameAreQueuedAndAppliedOnePerDecode)
{
    MrvnRule rule;
    Music m(TwoStates(22050, Ramp(1, 100), Ramp(2, 100), rule).Build());
    m.cursor->SetInteractiveMusicState("nobody");
    m.cursor->SetInteractiveMusicState(nullptr);
    EXPECT_EQ(m.cursor->QueuedStates(), 0) << "unknown names change nothing";
    EXPECT_EQ(m.Decode(10), Span(1, 0, 9));
    // The log is captured around the requests alone. The capture has to be closed before the
    // checks so that their own output is not swallowed.
    testing::internal::CaptureStdout();
    // The first request is "busy" and they alternate from there. Three more than the queue holds
    // are sent, and the surplus is dropped without disturbing those already queued.
    for (int i = 0; i < DecoderNativeCursor::kMaxQueuedStates + 3; ++i)
        m.cursor->SetInteractiveMusicState(i % 2 ? "calm" : "busy");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m.cursor->QueuedStates(), (int)DecoderNativeCursor::kMaxQueuedStates);
    EXPECT_NE(log.find("[MURV W3] Interactive music state queue full, request dropped\n"), std::string::npos);
    // One frame with a step of one makes exactly one call to the cursor, which is what takes one
    // request off the queue.
    m.Decode(1, 1);
    EXPECT_EQ(m.cursor->QueuedStates(), DecoderNativeCursor::kMaxQueuedStates - 1);
    EXPECT_EQ(m.Player()->GetCurrentState(), 1);
    // The way back has no rule: it waits for the segment boundary.
    m.Decode(1, 1);
    // The request leaves the queue although the state stays the same: it has been taken over and
    // is now pending in the player.
    EXPECT_EQ(m.cursor->QueuedStates(), DecoderNativeCursor::kMaxQueuedStates - 2);
    EXPECT_EQ(m.Player()->GetCurrentState(), 1);
}

TEST(NativeDecoder, SeekIsIgnoredAndResetStartsOver)
{
    MrvnRule rule;
    Music m(TwoStates(22050, Ramp(1, 100), Ramp(2, 100), rule, {5, 90}).Build());
    EXPECT_EQ(m.Decode(10), Span(1, 5, 14));
    // Seek reports 0 but moves nothing: the next frames go on at 15, where the previous call
    // stopped.
    EXPECT_EQ(m.cursor->Seek(0u), 0);
    EXPECT_EQ(m.Decode(10), Span(1, 15, 24));
    m.cursor->SetInteractiveMusicState("busy");
    // Reset must also discard the waiting "busy". If it survived, the next Decode would take it up
    // and the final state would be 1.
    EXPECT_EQ(m.cursor->Reset(), 0);
    EXPECT_EQ(m.cursor->QueuedStates(), 0);
    EXPECT_EQ(m.Decode(10), Span(1, 5, 14));
    EXPECT_EQ(m.Player()->GetCurrentState(), 0);
}

// IMA ADPCM: one segment of 700 frames (the second block holds 195 of its
// 505), played from frame 0 and then once more from its entry cue 600,
// inside the last block.
TEST(NativeDecoder, ImaSegmentsStopAtTheirLengthAlsoAfterASeekIntoTheLastBlock)
{
    const Samples tone = murvtest::Tone(700, 1);
    // A mono block of 256 bytes has a 4-byte header holding one sample and 252 bytes with two
    // samples each, 1 + 504 = 505 frames. 700 frames therefore leave 195 for the second block.
    const std::vector<uint8_t> wav = tools::MakeImaWav(tone, 1, 22050, 256);
    // The reference: the WAV decoder over the same blocks.
    StreamMemoryBufferParams wp{wav.data(), (int)wav.size(), false};
    StreamMemoryBuffer ws(wp);
    StreamCursorInterface* wsc = ws.CreateNewCursor();
    DecoderMSWav wd;
    DecoderCursorInterface* wc = wd.CreateNewCursor(wsc);
    // ADPCM is lossy, so the output cannot be compared with the tone itself, only with another
    // decoding of the same data.
    Samples ref(700);
    ASSERT_EQ(wc->Decode(ref.data(), 1400), 1400);
    wd.DestroyCursor(wc);
    ws.DestroyCursor(wsc);

    // 33 cuts blocks into pieces, 505 asks for exactly one block, and 2000 spans both blocks and
    // the repeat in one call.
    for (int step : {33, 505, 2000}) {
        MrvnWriter w(MrvnWriter::kFormatImaAdpcm, 1, 22050, 256);
        w.AddSegment(tone, {600});
        w.AddPlaylist();
        w.AddGroup(0);
        w.AddElement(0, 0, 0, 1, 0, 2);
        w.AddState("only", 0);
        Music m(w.Build());
        ASSERT_TRUE(m.cursor->HasSubDecoder());
        Samples expected = ref;
        // The second pass adds frames 600 to 699, for 800 in all. Frame 600 lies 95 frames into
        // the second block, and ADPCM can only be decoded from a block's start, so those 95 must
        // be decoded and left out.
        expected.insert(expected.end(), ref.begin() + 600, ref.end());
        EXPECT_EQ(m.Decode(5000, step), expected) << "step " << step;
        EXPECT_FALSE(m.cursor->HasData());
    }
}

TEST(NativeDecoder, AFourthImaDecodingBufferIsRefused)
{
    MrvnWriter w(MrvnWriter::kFormatImaAdpcm, 2, 22050, 512);
    w.AddSegment(murvtest::Tone(1000, 2));
    Music m(w.Build());
    // The cast is unchecked and holds because the file was written as IMA ADPCM. The assertion
    // after it catches only a missing sub-decoder.
    auto* ima = static_cast<MurvNativeSubDecoderIMAADPCM*>(m.Player());
    ASSERT_NE(ima, nullptr);
    // A stereo block of 512 bytes has 4 header bytes per channel, leaving 252 data bytes for each:
    // 1 + 504 = 505 frames again.
    EXPECT_EQ(ima->GetSamplesPerBlock(), 505);
    EXPECT_EQ(ima->GetDecodingBuffer(), 0);
    EXPECT_EQ(ima->GetDecodingBuffer(), 1);
    EXPECT_EQ(ima->GetDecodingBuffer(), 2);
    EXPECT_EQ(ima->GetDecodingBuffer(), -1);
    // A released index is handed out again, while a request with all three taken returns -1. Reset
    // makes buffer 0 available although nobody released it.
    ima->ReleaseDecodingBuffer(1);
    EXPECT_EQ(ima->GetDecodingBuffer(), 1);
    ima->Reset();
    EXPECT_EQ(ima->GetDecodingBuffer(), 0);
}

TEST(NativeDecoder, ImaCrossFadesKeepOneBufferPerSlot)
{
    // Stereo IMA ADPCM with the quick-changes layout: the three slots never
    // need more than the three buffers, and the music keeps sounding.
    MrvnWriter w(MrvnWriter::kFormatImaAdpcm, 2, 1000, 64);
    MrvnRule rule;
    rule.fadeOut = 2.0f;
    rule.fadeIn = 0.5f;
    rule.fadeInEnd = 0.5f;
    const int r = w.AddRule(rule);
    const char* names[] = {"s0", "s1", "s2", "s3"};
    for (int s = 0; s < 4; ++s) {
        w.AddSegment(murvtest::Tone(400, 2, 50.0 * (s + 1), 1000));
        w.AddPlaylist();
        w.AddGroup(s);
        w.AddElement(s, 0, s, 0, 0, -1);
        w.AddState(names[s], s);
        // Each change restarts the target playlist, so states can come back.
        for (int t = 0; t < 4; ++t) w.SetTransition(s, t, r, true);
    }
    Music m(w.Build());
    double energy = 0;
    for (int i = 0; i < 40; ++i) {
        // Calls 1, 4, 7 and 10 ask for s1, s2, s3 and s0, and so on round. A change every 3 * 37 =
        // 111 frames is far quicker than the 2000-frame fade-out, so all three slots come under
        // pressure.
        if (i % 3 == 1) m.cursor->SetInteractiveMusicState(names[(i / 3 + 1) % 4]);
        const Samples out = m.Decode(37);
        ASSERT_EQ(out.size(), 74u) << "call " << i;
        for (int16_t s : out) energy += (double)s * s;
        const MurvNativeSubDecoder* p = m.Player();
        // A slot in use without a buffer would mean that a segment was started before the buffer
        // of a silenced one had been given back.
        for (const SegmentState* slot : {&p->GetCurrentSlot(), &p->GetOldSlot(), &p->GetDyingSlot()}) {
            if (slot->segment >= 0) {
                EXPECT_GE(slot->decodingBuffer, 0) << "call " << i;
            }
        }
    }
    // Over 40 * 74 = 2960 samples this bound is an RMS level of about 184, which silence or mere
    // rounding noise would not reach.
    EXPECT_GT(energy, 1e8);
}

// The derived fixture adds nothing but a test suite name of its own; the engine, the driver and
// the loading helper come from the base class.
class NativeEngineTest : public murvtest::EngineTest {};

TEST_F(NativeEngineTest, AnEmitterPlaysMusicAndTakesStatesByName)
{
    MrvnRule rule;
    rule.fadeOut = 0.1f;
    DataHandle d = LoadMemory(TwoStates(22050, murvtest::Tone(22050, 1), murvtest::Tone(22050, 1, 660.0), rule).Build(),
                              DECODER_TYPE_NATIVE);
    ASSERT_TRUE(engine->IsValid(d));
    EmitterHandle e = engine->CreateEmitter(d);
    ASSERT_TRUE(engine->IsValid(e));
    engine->Play(e, false, 0.0f);
    engine->Update(0.02f);
    double energy = 0;
    for (int i = 0; i < 10; ++i) {
        // 551 frames are 25 ms at 22050 Hz, so the audio pulled from the driver keeps pace with
        // the time passed to Update.
        for (int16_t s : Driver()->Mix(551)) energy += (double)s * s;
        engine->Update(0.025f);
    }
    EXPECT_GT(energy, 1e9);
    // The cast relies on the data having been loaded as DECODER_TYPE_NATIVE.
    auto* cursor = static_cast<DecoderNativeCursor*>(internal->GetEmitterObject(e)->GetDecoderCursor());
    ASSERT_NE(cursor, nullptr);
    engine->SetInteractiveMusicState(e, "busy");
    // The request is only queued here. Nothing is mixed or updated before the next check, so an
    // unknown name must leave the count at 1.
    EXPECT_EQ(cursor->QueuedStates(), 1);
    engine->SetInteractiveMusicState(e, "elsewhere");
    EXPECT_EQ(cursor->QueuedStates(), 1);
    // Half a second of mixing and updating gives the cursor enough Decode calls to take up the
    // request.
    for (int i = 0; i < 20; ++i) {
        Driver()->Mix(551);
        engine->Update(0.025f);
    }
    EXPECT_EQ(cursor->QueuedStates(), 0);
    EXPECT_EQ(cursor->GetSubDecoder()->GetCurrentState(), 1);
}

}  // namespace
