// The raw decoder and the WAV decoder (PCM and IMA ADPCM), against our own
// WAV writer and against an independent decoder (sox).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/murv/src/DecoderMSWav.h"
#include "engine/murv/src/DecoderMSWavCursor.h"
#include "engine/murv/src/DecoderRaw.h"
#include "engine/murv/src/MurvMemory.h"
#include "engine/murv/src/StreamMemoryBuffer.h"
#include "tests/TestSupport.h"
#include "tests/engine/murv/src/MurvTestUtil.h"
#include "tools/lib/WavWriter.h"

using namespace murv;
using murvtest::Ramp;
using murvtest::Tone;

namespace {

// Feeds the raw and WAV decoders with files built in memory and compares samples, positions,
// return codes and log text captured from standard output. A WavReader keeps a file's bytes,
// stream, decoder and cursors together and takes them down in the order they depend on each other.
// The decode helpers pull sound in small requests, so that chunk ends, block ends and loop points
// fall inside a request. Seeks count in frames while decode requests count in bytes. The last test
// compares the results with sox where that is installed.
const char kSeekOutside[] = "[MURV W4] Decoder seek failed : position is outside stream\n";

// A WAV decoder with one cursor over a memory stream of `bytes`.
struct WavReader {
    // Keeps its own copy of the file, because the stream only refers to the bytes. Callers can
    // therefore pass a temporary, and a test can alter the data under a running decoder.
    explicit WavReader(const std::vector<uint8_t>& bytes) : data(bytes)
    {
        StreamMemoryBufferParams p{data.data(), (int)data.size(), false};
        stream = MurvNew<StreamMemoryBuffer>(p);
        sc = stream->CreateNewCursor();
        decoder = static_cast<DecoderMSWav*>(DecoderMSWavFactory(nullptr));
        // The decoder was made without parameters, so the header is first read here, through the
        // stream cursor. A refused file still yields a cursor, one with zero track parameters.
        cursor = decoder->CreateNewCursor(sc);
    }
    // Each decoder cursor goes before the stream cursor it reads through, and the decoder and the
    // stream go after all their cursors.
    ~WavReader()
    {
        for (auto& extra : extras) {
            decoder->DestroyCursor(extra.second);
            stream->DestroyCursor(extra.first);
        }
        decoder->DestroyCursor(cursor);
        stream->DestroyCursor(sc);
        MurvDelete(decoder);
        MurvDelete(stream);
    }
    // Every decoder cursor needs a stream cursor of its own, since that is where the read position
    // lives. The pair is kept for the destructor, so callers must not destroy the result.
    DecoderCursorInterface* NewCursor()
    {
        StreamCursorInterface* s = stream->CreateNewCursor();
        DecoderCursorInterface* c = decoder->CreateNewCursor(s);
        extras.push_back({s, c});
        return c;
    }
    const TrackParams& Params() const { return cursor->GetTrackParams(); }

    std::vector<uint8_t> data;
    StreamMemoryBuffer* stream;
    StreamCursorInterface* sc;
    DecoderMSWav* decoder;
    DecoderCursorInterface* cursor;
    std::vector<std::pair<StreamCursorInterface*, DecoderCursorInterface*>> extras;
};

// Decodes `frames` frames (or until nothing comes) in requests of `step` frames.
std::vector<int16_t> Decode(DecoderCursorInterface* c, int frames, int step = 100)
{
    // The channel count divides below, so it must be at least 1. Refused files report 0, and their
    // test calls the cursor's own decode directly.
    const int channels = c->GetTrackParams().channels;
    std::vector<int16_t> out;
    std::vector<int16_t> buf((size_t)step * channels);
    while ((int)(out.size() / channels) < frames) {
        int want = frames - (int)(out.size() / channels);
        if (want > step) want = step;
        // A sample is 2 bytes, so 100 stereo frames ask for 400 bytes.
        int got = c->Decode(buf.data(), want * channels * 2);
        // A short answer does not end the loop, only one of 0 or less does. A looping cursor may
        // never give that, so the frame count is what bounds the result.
        if (got <= 0) break;
        out.insert(out.end(), buf.begin(), buf.begin() + got / 2);
    }
    return out;
}

std::vector<int16_t> DecodeAll(DecoderCursorInterface* c, int step = 100)
{
    // The limit of 16,777,216 frames is far above any file here, so decoding stops at the end of
    // the data. With looping on it would run to the limit.
    return Decode(c, 1 << 24, step);
}

// ---------------------------------------------------------------------------
// Raw decoder

TEST(RawDecoderTest, LoopingFillsTheRequestAcrossTheEnd)
{
    std::vector<uint8_t> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (uint8_t)(i * 7);
    StreamMemoryBufferParams p{bytes.data(), 1000, false};
    StreamMemoryBuffer stream(p);
    // 500 samples of 2 bytes match the 1000 bytes of the stream.
    TrackParams tp{1, 22050, 16, 500};
    DecoderInterface* raw = DecoderRawFactory(&tp);
    EXPECT_EQ(raw->GetType(), DECODER_TYPE_RAW);
    StreamCursorInterface* sc = stream.CreateNewCursor();
    DecoderCursorInterface* c = raw->CreateNewCursor(sc);
    c->SetLoop(true);
    std::vector<uint8_t> out(1500);
    // The request is one and a half times the data: all 1000 bytes, then the first 500 again in
    // the same call.
    EXPECT_EQ(c->Decode(out.data(), 1500), 1500);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), out.begin()));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 500, out.begin() + 1000));
    // Without the loop flag: what remains, then no data.
    c->SetLoop(false);
    // The looped request stopped at byte 500 of its second pass, so 500 bytes are left once
    // looping is off.
    EXPECT_EQ(c->Decode(out.data(), 1500), 500);
    EXPECT_FALSE(c->HasData());
    EXPECT_EQ(c->Decode(out.data(), 1500), 0);
    EXPECT_EQ(c->Decode(out.data(), 0), 0);
    EXPECT_TRUE(c->AllowBufferReference());
    raw->DestroyCursor(c);
    stream.DestroyCursor(sc);
    MurvDelete(raw);
    EXPECT_EQ(DecoderRawFactory(nullptr), nullptr);
}

TEST(RawDecoderTest, SeekUpToTheSampleCount)
{
    std::vector<uint8_t> bytes(200);
    StreamMemoryBufferParams p{bytes.data(), 200, false};
    StreamMemoryBuffer stream(p);
    TrackParams tp{1, 22050, 16, 100};
    DecoderRaw raw(tp);
    StreamCursorInterface* sc = stream.CreateNewCursor();
    DecoderCursorInterface* c = raw.CreateNewCursor(sc);
    EXPECT_EQ(c->Seek(40), 0);
    // Seeks count samples and the stream counts bytes: sample 40 of 16-bit mono is byte 80.
    EXPECT_EQ(sc->Tell(), 80);
    // The sample count itself is a valid target, meaning the end with nothing left; one more is
    // refused and logged.
    EXPECT_EQ(c->Seek(100), 0);
    EXPECT_FALSE(c->HasData());
    testing::internal::CaptureStdout();
    EXPECT_EQ(c->Seek(101), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kSeekOutside);
    EXPECT_EQ(c->Reset(), 0);
    EXPECT_EQ(sc->Tell(), 0);
    raw.DestroyCursor(c);
    stream.DestroyCursor(sc);
}

// ---------------------------------------------------------------------------
// WAV: PCM

TEST(WavPcmTest, ChunksAroundTheDataAreWalked)
{
    const std::vector<int16_t> tone = Tone(300, 2);
    const std::vector<uint8_t> plain = tools::MakePcm16Wav(tone, 2, 22050);
    const std::vector<uint8_t> list = tools::WavRiff({
        tools::WavChunk("fmt ", tools::WavFmtPcm(2, 22050, 16)),
        tools::WavChunk("LIST", {'I', 'N', 'F', 'O', 'x'}),  // odd size: a pad byte follows
        tools::WavChunk("junk", {1, 2, 3}),
        tools::WavChunk("data", tools::WavPcm16Bytes(tone)),
        tools::WavChunk("LIST", {'t', 'a', 'i', 'l'}),
    });
    // The second file wraps the same sound in other chunks. Missing the pad byte after an
    // odd-sized chunk would misplace every later header, and the chunk after the data must not be
    // played.
    WavReader a(plain);
    WavReader b(list);
    EXPECT_EQ(a.Params().channels, 2);
    EXPECT_EQ(a.Params().sampleRate, 22050);
    EXPECT_EQ(a.Params().bitsPerSample, 16);
    EXPECT_EQ(a.Params().samples, 300);
    EXPECT_EQ(b.Params().samples, 300);
    EXPECT_EQ(DecodeAll(a.cursor), tone);
    // 37 does not divide 300, so the last request asks for the 4 frames that remain.
    EXPECT_EQ(DecodeAll(b.cursor, 37), tone);
}

TEST(WavPcmTest, TwoDataChunksPlayBackToBackAndSeekAcrossThem)
{
    // A mono ramp holds its own frame numbers, so a decoded sample names the frame it came from.
    const std::vector<int16_t> ramp = Ramp(150, 1);
    const std::vector<int16_t> first(ramp.begin(), ramp.begin() + 100);
    const std::vector<int16_t> second(ramp.begin() + 100, ramp.end());
    WavReader r(tools::WavRiff({tools::WavChunk("fmt ", tools::WavFmtPcm(1, 22050, 16)),
                                tools::WavChunk("data", tools::WavPcm16Bytes(first)),
                                tools::WavChunk("LIST", {'x', 'y'}),
                                tools::WavChunk("data", tools::WavPcm16Bytes(second))}));
    ASSERT_EQ(r.Params().samples, 150);
    // Three requests of 33 end at frame 99, so the fourth spans the join at 100 and must take data
    // from both chunks.
    EXPECT_EQ(DecodeAll(r.cursor, 33), ramp);
    EXPECT_FALSE(r.cursor->HasData());

    struct SeekCase {
        unsigned frame;
        int result;
        int next;  // the next frame decoded, or -1 for none
    };
    // Frames 99 and 100 lie on either side of the join. Frame 150 is the total, which is accepted
    // but leaves nothing to decode.
    const SeekCase cases[] = {{0, 0, 0}, {99, 0, 99}, {100, 0, 100}, {120, 0, 120}, {149, 0, 149}, {150, 0, -1}};
    for (const SeekCase& c : cases) {
        EXPECT_EQ(r.cursor->Seek(c.frame), c.result) << c.frame;
        // The ramp has no -1, so a decode that wrote nothing cannot pass for a frame.
        int16_t s = -1;
        int got = r.cursor->Decode(&s, 2);
        if (c.next < 0) {
            EXPECT_EQ(got, 0) << c.frame;
            EXPECT_FALSE(r.cursor->HasData());
        } else {
            EXPECT_EQ(got, 2) << c.frame;
            EXPECT_EQ(s, c.next) << c.frame;
        }
    }
    // Sets a known position, so that the read after the refused seek can show it is unchanged.
    r.cursor->Seek(10);
    testing::internal::CaptureStdout();
    EXPECT_EQ(r.cursor->Seek(151), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kSeekOutside);
    int16_t s = -1;
    EXPECT_EQ(r.cursor->Decode(&s, 2), 2);  // the refused seek left the position alone
    EXPECT_EQ(s, 10);
}

TEST(WavPcmTest, LoopingHasNoGap)
{
    const std::vector<int16_t> ramp = Ramp(100, 2);
    WavReader r(tools::MakePcm16Wav(ramp, 2, 22050));
    r.cursor->SetLoop(true);
    // Requests of 64 frames do not line up with the 100-frame loop: the second one covers frames
    // 64 to 127 and has to wrap inside.
    std::vector<int16_t> out = Decode(r.cursor, 250, 64);
    ASSERT_EQ(out.size(), 500u);
    for (int f = 0; f < 250; ++f) {
        EXPECT_EQ(out[(size_t)f * 2], (f % 100) * 2) << f;
        EXPECT_EQ(out[(size_t)f * 2 + 1], (f % 100) * 2 + 1) << f;
    }
    // Requests below one frame give nothing.
    int16_t small[2];
    // A stereo frame of 16 bits takes 4 bytes, so 3 bytes cannot hold one, even with looping on.
    EXPECT_EQ(r.cursor->Decode(small, 3), 0);
}

TEST(WavPcmTest, TwoCursorsDecodeIndependently)
{
    const std::vector<int16_t> ramp = Ramp(100, 1);
    WavReader r(tools::MakePcm16Wav(ramp, 1, 22050));
    DecoderCursorInterface* other = r.NewCursor();
    EXPECT_EQ(other->GetTrackParams().samples, 100);
    // The loop flag belongs to one cursor: this one wraps after 100 frames, while the first stops
    // after the 10 that follow its seek to 90.
    other->SetLoop(true);
    r.cursor->Seek(90);
    std::vector<int16_t> a = Decode(r.cursor, 20, 7);
    std::vector<int16_t> b = Decode(other, 120, 9);
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(a.front(), 90);
    ASSERT_EQ(b.size(), 120u);
    EXPECT_EQ(b[100], 0);
    EXPECT_EQ(b[119], 19);
}

// ---------------------------------------------------------------------------
// WAV: refused and malformed headers

struct RefusedCase {
    const char* what;
    std::vector<uint8_t> bytes;
};

// Starts from a valid PCM format chunk and overwrites single fields, low byte first: a block align
// of 512 becomes 0 and 2. Only the low byte of the bit count is written, so it must stay below
// 256. A size of 14 cuts that field off altogether.
std::vector<uint8_t> FmtWith(int tag, int channels, int rate, int blockAlign, int bits, size_t size = 16)
{
    std::vector<uint8_t> fmt = tools::WavFmtPcm(1, rate, 16);
    fmt[0] = (uint8_t)tag;
    fmt[1] = (uint8_t)(tag >> 8);
    fmt[2] = (uint8_t)channels;
    fmt[3] = (uint8_t)(channels >> 8);
    fmt[12] = (uint8_t)blockAlign;
    fmt[13] = (uint8_t)(blockAlign >> 8);
    fmt[14] = (uint8_t)bits;
    fmt.resize(size, 0);
    return fmt;
}

TEST(WavRefusedTest, ZeroTrackParametersAndTheMessage)
{
    const std::vector<uint8_t> data = tools::WavPcm16Bytes(Ramp(64, 2));
    std::vector<uint8_t> notRiff = tools::MakePcm16Wav(Ramp(64, 2), 2, 22050);
    std::memcpy(notRiff.data(), "RIFX", 4);
    std::vector<uint8_t> notWave = tools::MakePcm16Wav(Ramp(64, 2), 2, 22050);
    // The form name sits at byte 8, behind the 4-byte tag and the 4-byte size.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    auto wav = [&](const std::vector<uint8_t>& fmt, const std::vector<uint8_t>& extra = {}) {
        std::vector<std::vector<uint8_t>> chunks = {tools::WavChunk("fmt ", fmt)};
        if (!extra.empty()) chunks.push_back(extra);
        chunks.push_back(tools::WavChunk("data", data));
        return tools::WavRiff(chunks);
    };
    // Gives the IMA rows a frame count, so that the block align is what gets them refused. In
    // stereo the two 4-byte channel headers fill a block of 8, leaving no room for sound.
    const std::vector<uint8_t> fact = tools::WavChunk("fact", tools::WavFact(64));
    const RefusedCase cases[] = {
        {"not RIFF", notRiff},
        {"not WAVE", notWave},
        {"empty", {}},
        {"float (tag 3)", wav(FmtWith(3, 2, 22050, 8, 32))},
        {"MS ADPCM (tag 2)", wav(FmtWith(2, 2, 22050, 512, 4))},
        {"0 channels", wav(FmtWith(1, 0, 22050, 4, 16))},
        {"9 channels", wav(FmtWith(1, 9, 22050, 18, 16))},
        {"block align 0", wav(FmtWith(1, 2, 22050, 0, 16))},
        {"bits 0", wav(FmtWith(1, 2, 22050, 4, 0))},
        {"bits 12", wav(FmtWith(1, 1, 22050, 2, 12))},
        {"fmt of 14 bytes", wav(FmtWith(1, 2, 22050, 4, 16, 14))},
        {"IMA block align 0", wav(FmtWith(17, 1, 22050, 0, 4), fact)},
        {"IMA block align 8 stereo", wav(FmtWith(17, 2, 22050, 8, 4), fact)},
        {"no fmt", tools::WavRiff({tools::WavChunk("data", data)})},
    };
    for (const RefusedCase& c : cases) {
        // Capturing starts before the reader is built, because the refusal is logged while its
        // cursor is created.
        testing::internal::CaptureStdout();
        WavReader r(c.bytes);
        std::string out = testing::internal::GetCapturedStdout();
        // The text between the two parts is left open, so the test does not depend on what the
        // assertion prints there.
        EXPECT_NE(out.find("[MURV W1] Assertion failed ("), std::string::npos) << c.what;
        EXPECT_NE(out.find("): Could not initialize MSWav subdecoder\n"), std::string::npos) << c.what;
        const TrackParams& p = r.Params();
        EXPECT_EQ(p.channels + p.sampleRate + p.bitsPerSample + p.samples, 0) << c.what;
        testing::internal::CaptureStdout();
        int16_t buf[8];
        EXPECT_EQ(r.cursor->Decode(buf, 16), 0);
        // Even frame 0, valid in any accepted file, is refused. The calls on such a cursor must
        // log and return rather than touch a decoder that was never set up.
        EXPECT_EQ(r.cursor->Seek(0), -1);
        r.cursor->SetLoop(true);
        EXPECT_FALSE(r.cursor->HasData());
        out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Not MSWav subdecoder, cannot decode\n\n"), std::string::npos) << c.what;
        EXPECT_NE(out.find("Not MSWav subdecoder, cannot Seek\n\n"), std::string::npos) << c.what;
        EXPECT_NE(out.find("Not MSWav subdecoder, cannot SetLoop\n\n"), std::string::npos) << c.what;
    }
}

TEST(WavRefusedTest, ADataChunkLongerThanTheFileIsCut)
{
    std::vector<uint8_t> bytes = tools::MakePcm16Wav(Ramp(50, 1), 1, 22050);
    // Claim 2 GiB of data.
    bytes[40] = 0x00;
    bytes[41] = 0x00;
    bytes[42] = 0x00;
    // With this high byte the size reads 0x80000000, or 2147483648, which no longer fits a signed
    // 32-bit integer and would turn negative in one.
    bytes[43] = 0x80;
    WavReader r(bytes);
    // The length follows the 100 bytes that are really there, giving 50 mono samples.
    EXPECT_EQ(r.Params().samples, 50);
    EXPECT_EQ(DecodeAll(r.cursor), Ramp(50, 1));
}

// ---------------------------------------------------------------------------
// WAV: IMA ADPCM

TEST(WavImaTest, SamplesPerBlockAndBlockHeaders)
{
    struct Case {
        int channels;
        int blockAlign;
        int samplesPerBlock;
    };
    // Each channel spends 4 bytes of a block on its header, which carries one sample, and every
    // other byte holds two. For 256 mono that is 252 * 2 + 1 = 505; for 512 stereo, 504 bytes
    // shared by two channels again give 505.
    const Case cases[] = {{1, 256, 505}, {2, 512, 505}, {1, 512, 1017}, {2, 1024, 1017}, {1, 36, 65}};
    for (const Case& c : cases) {
        const int frames = c.samplesPerBlock * 3;
        const std::vector<int16_t> tone = Tone(frames, c.channels);
        std::vector<uint8_t> bytes = tools::MakeImaWav(tone, c.channels, 22050, c.blockAlign);
        WavReader r(bytes);
        ASSERT_EQ(r.Params().samples, frames);
        EXPECT_EQ(r.Params().bitsPerSample, 16);
        EXPECT_EQ(r.Params().channels, c.channels);
        // 111 does not divide any of these block lengths, so requests run across block ends.
        std::vector<int16_t> out = DecodeAll(r.cursor, 111);
        ASSERT_EQ(out.size(), tone.size());
        // Frame 0 of each block is the block header's predictor.
        const size_t dataStart = bytes.size() - (size_t)c.blockAlign * 3;
        for (int b = 0; b < 3; ++b) {
            for (int ch = 0; ch < c.channels; ++ch) {
                // Channel headers follow one another at the start of a block, 4 bytes each, so
                // channel 1 of a stereo block begins at byte 4.
                const uint8_t* h = bytes.data() + dataStart + (size_t)b * c.blockAlign + (size_t)ch * 4;
                int16_t predictor = (int16_t)(h[0] | (h[1] << 8));
                EXPECT_EQ(out[((size_t)b * c.samplesPerBlock) * c.channels + ch], predictor);
            }
        }
        // A lossy codec, but close to the source.
        long long err = 0;
        for (size_t i = 0; i < out.size(); ++i) err += std::abs(out[i] - tone[i]);
        // Bounds the average error per sample, not the largest one, since the codec needs a few
        // samples to catch up with a steep change.
        EXPECT_LT(err / (long long)out.size(), 400) << c.channels << "/" << c.blockAlign;
    }
}

TEST(WavImaTest, TheFactCountEndsInsideTheLastBlock)
{
    // Two full blocks and 100 frames of a third, which is stored whole. The other 405 frames of
    // that block are filler and must not be heard.
    const int frames = 505 * 2 + 100;
    const std::vector<int16_t> tone = Tone(frames, 1);
    WavReader r(tools::MakeImaWav(tone, 1, 22050, 256));
    ASSERT_EQ(r.Params().samples, frames);
    std::vector<int16_t> all = DecodeAll(r.cursor, 64);
    EXPECT_EQ((int)all.size(), frames);
    EXPECT_FALSE(r.cursor->HasData());
    // After a seek into the last block too.
    ASSERT_EQ(r.cursor->Seek(1010 + 50), 0);
    // From frame 1060 of 1110 there are 50 left, although the block itself goes on for longer.
    std::vector<int16_t> tail = DecodeAll(r.cursor, 64);
    ASSERT_EQ(tail.size(), 50u);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), all.begin() + 1060));
    // Seeks into other blocks land on the same samples.
    for (int frame : {0, 1, 504, 505, 506, 777}) {
        // An IMA sample builds on the ones before it, so a seek into a block has to decode from
        // the block's start. Comparing with the straight run shows that this state was rebuilt
        // correctly; 504 and 505 lie on either side of a block boundary.
        ASSERT_EQ(r.cursor->Seek((unsigned)frame), 0) << frame;
        int16_t s;
        ASSERT_EQ(r.cursor->Decode(&s, 2), 2);
        EXPECT_EQ(s, all[(size_t)frame]) << frame;
    }
    testing::internal::CaptureStdout();
    // PCM cursors accept a seek to the total, but IMA cursors do not; just the step beyond it is
    // logged.
    EXPECT_EQ(r.cursor->Seek(frames), -1);  // the total itself: refused silently
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    EXPECT_EQ(r.cursor->Seek(frames + 1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kSeekOutside);
}

TEST(WavImaTest, LoopingHasNoGap)
{
    // The second block is used for 200 of its 505 frames, so the loop has to jump back from the
    // middle of a block.
    const int frames = 505 + 200;
    WavReader r(tools::MakeImaWav(Tone(frames, 2), 2, 22050, 512));
    std::vector<int16_t> once = DecodeAll(r.cursor, 128);
    ASSERT_EQ((int)once.size(), frames * 2);
    r.cursor->Seek(0);
    r.cursor->SetLoop(true);
    // 1440 frames are two passes of 705 and 30 more, which puts two loop points inside the run.
    std::vector<int16_t> looped = Decode(r.cursor, frames * 2 + 30, 97);
    ASSERT_EQ(looped.size(), (size_t)(frames * 2 + 30) * 2);
    // Both vectors are interleaved, and one pass has an even number of samples, so the remainder
    // keeps left and right in place.
    for (size_t i = 0; i < looped.size(); ++i) EXPECT_EQ(looped[i], once[i % once.size()]) << i;
}

TEST(WavImaTest, ALoopOverOneBlockDecodesTheBlockOnce)
{
    // One frame of sound in a 4,096-byte block: each restart of the loop
    // seeks back into the block the decoder holds. Decoding the block again
    // for each frame made a damaged sound cost seconds of decoding.
    const std::vector<uint8_t> block = tools::ImaEncode(Tone(8185, 1), 1, 4096);
    WavReader r(tools::WavRiff({tools::WavChunk("fmt ", tools::WavFmtIma(1, 22050, 4096)),
                                tools::WavChunk("fact", tools::WavFact(1)), tools::WavChunk("data", block)}));
    ASSERT_EQ(r.Params().samples, 1);
    // This first decode loads the block that the loop is expected to keep using.
    const std::vector<int16_t> first = Decode(r.cursor, 1);
    ASSERT_EQ(first.size(), 1u);
    // The stream's bytes change under the decoder: a restart that read the
    // block again would give the new predictor.
    const std::string bytes(r.data.begin(), r.data.end());
    // The payload starts 8 bytes after the tag is found: 4 for the tag and 4 for the size. Its
    // first two bytes are the predictor, which is also the only frame played.
    const size_t payload = bytes.find("data") + 8;
    ASSERT_LT(payload, r.data.size());
    // The stream refers to this vector, so the change is visible to any new read. Flipping bits
    // guarantees a different value whatever was there.
    r.data[payload] ^= 0x55;
    r.data[payload + 1] ^= 0x55;
    r.cursor->SetLoop(true);
    const std::vector<int16_t> looped = Decode(r.cursor, 20000, 997);
    ASSERT_EQ(looped.size(), 20000u);
    // Stops at the first wrong sample, as a failure would otherwise be reported up to 20,000
    // times.
    for (size_t i = 0; i < looped.size(); ++i) ASSERT_EQ(looped[i], first[0]) << i;
    // A seek elsewhere still reads the stream: the file's other cursor sees the change.
    DecoderCursorInterface* other = r.NewCursor();
    const std::vector<int16_t> fresh = Decode(other, 1);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_NE(fresh[0], first[0]);
}

// Counts the bytes its decoder reads through it.
class CountingCursor : public StreamCursorInterface {
public:
    // Borrows the inner cursor and does not destroy it; the test hands it back to the stream.
    explicit CountingCursor(StreamCursorInterface* inner) : m_inner(inner) {}
    int Seek(int offset, int origin) override { return m_inner->Seek(offset, origin); }
    bool IsSeekable() override { return m_inner->IsSeekable(); }
    int Tell() override { return m_inner->Tell(); }
    int Read(unsigned char* buffer, int count) override
    {
        const int n = m_inner->Read(buffer, count);
        // Failed or empty reads add nothing, so the total cannot go down.
        if (n > 0) bytesRead += n;
        return n;
    }
    bool EndOfStream() override { return m_inner->EndOfStream(); }
    long long bytesRead = 0;

private:
    StreamCursorInterface* m_inner;
};

TEST(WavImaTest, TheFuzzersSlowLoopReadsItsFileAFewTimesAtMost)
{
    // A damaged IMA file the fuzzer found: one frame of sound, a block
    // longer than the file. Looping it once took 16 s of decoding.
    std::FILE* f = std::fopen(TOLVANE_SOURCE_ROOT "tests/fuzz/regressions/fuzz_wav/ima-one-frame-loop-over-a-long-block", "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> bytes(1 << 16);
    // Trims the 65,536-byte buffer to what was read, so the stream's size is the file's size.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    ASSERT_GT(bytes.size(), 1000u);
    StreamMemoryBufferParams p{bytes.data(), (int)bytes.size(), false};
    StreamMemoryBuffer stream(p);
    StreamCursorInterface* inner = stream.CreateNewCursor();
    CountingCursor counted(inner);
    DecoderMSWav decoder;
    DecoderCursorInterface* c = decoder.CreateNewCursor(&counted);
    // The header has to be accepted despite the damage, or the loop below would have nothing to
    // repeat.
    ASSERT_GT(c->GetTrackParams().samples, 0);
    c->SetLoop(true);
    EXPECT_EQ(Decode(c, 8192, 997).size(), 8192u * c->GetTrackParams().channels);
    // Allows for the header and a few passes over the data. Reading the block anew at each restart
    // would go far beyond four times the file size.
    EXPECT_LE(counted.bytesRead, 4 * (long long)bytes.size());
    // The decoder's cursor reads through the counting one, which wraps the inner one, so it goes
    // first.
    decoder.DestroyCursor(c);
    stream.DestroyCursor(inner);
}

TEST(WavImaTest, AStepIndexOutsideTheTableIsClamped)
{
    const std::vector<int16_t> tone = Tone(505, 1);
    std::vector<uint8_t> bytes = tools::MakeImaWav(tone, 1, 22050, 256);
    // The file ends with its single 256-byte block, so the block's header begins 256 bytes from
    // the end.
    const size_t header = bytes.size() - 256;
    std::vector<uint8_t> at88 = bytes;
    // Byte 2 of an IMA block header, behind the predictor, is the step index. The step table has
    // 89 entries, so 88 is the last valid one and 200 has to decode just like it.
    at88[header + 2] = 88;
    std::vector<uint8_t> at200 = bytes;
    at200[header + 2] = 200;
    WavReader a(at88);
    WavReader b(at200);
    EXPECT_EQ(DecodeAll(b.cursor), DecodeAll(a.cursor));
}

TEST(WavImaTest, WithoutAFactChunkThereAreNoFrames)
{
    std::vector<uint8_t> data = tools::ImaEncode(Tone(505, 1), 1, 256);
    WavReader r(tools::WavRiff({tools::WavChunk("fmt ", tools::WavFmtIma(1, 22050, 256)), tools::WavChunk("data", data)}));
    // The data holds 505 frames, but for IMA the length is taken from the fact chunk, and without
    // one it is 0.
    EXPECT_EQ(r.Params().samples, 0);
    int16_t buf[4];
    // Looping over nothing must still return: a restart that yields no frames must not be tried
    // forever.
    r.cursor->SetLoop(true);
    EXPECT_EQ(r.cursor->Decode(buf, 8), 0);
}

TEST(WavImaTest, AFactCountBeyondTheDataStopsAtTheData)
{
    std::vector<uint8_t> data = tools::ImaEncode(Tone(505, 1), 1, 256);
    WavReader r(tools::WavRiff({tools::WavChunk("fmt ", tools::WavFmtIma(1, 22050, 256)),
                                tools::WavChunk("fact", tools::WavFact(100000)), tools::WavChunk("data", data)}));
    // The fact chunk promises 100,000 frames and the single block gives 505, so decoding ends
    // early without an error.
    EXPECT_EQ(DecodeAll(r.cursor).size(), 505u);
    EXPECT_FALSE(r.cursor->HasData());
    // The seek is checked against the promised count and succeeds, yet it lands beyond the data,
    // so there is nothing to decode.
    EXPECT_EQ(r.cursor->Seek(50000), 0);
    EXPECT_FALSE(r.cursor->HasData());
    r.cursor->SetLoop(true);
    // Starting past the data, the loop goes back to the beginning and repeats the 505 real frames
    // until 1000 are delivered.
    EXPECT_EQ(Decode(r.cursor, 1000).size(), 1000u);  // loops over what there is
}

// ---------------------------------------------------------------------------
// Against sox

bool HaveSox()
{
    // The shell's lookup exits with 0 only when the program is found; its output is thrown away.
    return std::system("command -v sox >/dev/null 2>&1") == 0;
}

// sox's decoding of `wav` as signed 16-bit samples.
std::vector<int16_t> SoxDecode(const std::vector<uint8_t>& wav, const std::string& dir, const std::string& name)
{
    const std::string in = dir + name + ".wav";
    const std::string out = dir + name + ".raw";
    EXPECT_TRUE(tools::WriteWavFile(in, wav));
    // Asks for headerless, little-endian samples so the bytes can be compared directly. The single
    // quotes allow spaces in the path but not a quote character.
    const std::string cmd = "sox '" + in + "' -t raw -e signed -b 16 -L '" + out + "' 2>/dev/null";
    // The fatal kind of check cannot be used in a function that returns a value, so after a
    // failure the code goes on to read whatever output exists.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<uint8_t> raw = testsupport::ReadFile(out);
    return murvtest::AsSamples(raw, (int)raw.size());
}

TEST(WavSoxTest, PcmAndImaDecodeLikeSox)
{
    if (!HaveSox()) GTEST_SKIP() << "sox is not installed; the comparison with an independent decoder is skipped";
    const std::string dir = testsupport::MakeTempDir("murv_sox");
    ASSERT_FALSE(dir.empty());
    struct Case {
        const char* name;
        bool ima;
        int channels;
        // 0 in the PCM rows, which do not use it.
        int blockAlign;
        int frames;
    };
    const Case cases[] = {
        {"pcm_mono", false, 1, 0, 3000},  {"pcm_stereo", false, 2, 0, 2999},
        {"ima_mono", true, 1, 256, 505 * 6}, {"ima_stereo", true, 2, 512, 505 * 4},
        {"ima_mono_1024", true, 1, 1024, 2041 * 3}, {"ima_stereo_2048", true, 2, 2048, 2041 * 2},
        // The fact count ends inside the last block.
        {"ima_mono_partial", true, 1, 256, 505 * 3 + 123}, {"ima_stereo_partial", true, 2, 512, 505 * 2 + 7},
    };
    for (const Case& c : cases) {
        const std::vector<int16_t> tone = Tone(c.frames, c.channels, 310.0);
        const std::vector<uint8_t> wav = c.ima ? tools::MakeImaWav(tone, c.channels, 22050, c.blockAlign)
                                               : tools::MakePcm16Wav(tone, c.channels, 22050);
        WavReader r(wav);
        ASSERT_EQ(r.Params().samples, c.frames) << c.name;
        const std::vector<int16_t> ours = DecodeAll(r.cursor, 250);
        std::vector<int16_t> sox = SoxDecode(wav, dir, c.name);
        // Our decoder must stop exactly at the fact count, also in the partial rows; only sox's
        // output is trimmed to match below.
        ASSERT_EQ(ours.size(), (size_t)c.frames * c.channels) << c.name;
        // Whether a decoder stops at the fact count or plays the last block
        // out is its own choice; the frames both give must agree.
        if (c.ima && sox.size() > ours.size()) sox.resize(ours.size());
        ASSERT_EQ(ours.size(), sox.size()) << c.name;
        // The sample count stands for no difference, so a mismatch is reported once, by its index,
        // and not for each sample that follows it.
        size_t firstDiff = ours.size();
        for (size_t i = 0; i < ours.size(); ++i) {
            if (ours[i] != sox[i]) {
                firstDiff = i;
                break;
            }
        }
        EXPECT_EQ(firstDiff, ours.size()) << c.name << ": first differing sample";
        // PCM is stored without loss and has to match the source exactly. IMA can only be held
        // against the other decoder.
        if (!c.ima) {
            EXPECT_EQ(ours, tone) << c.name;
        }
    }
}

}  // namespace
