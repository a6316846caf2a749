// Ogg Vorbis and Musepack decoders, on files made at test time by the
// Debian encoders from generated PCM, compared with the source and with the
// Debian reference decoders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/murv/src/DecoderMPC8.h"
#include "engine/murv/src/DecoderMPC8Cursor.h"
#include "engine/murv/src/DecoderStbVorbis.h"
#include "engine/murv/src/DecoderStbVorbisCursor.h"
#include "tests/TestSupport.h"
#include "tests/engine/murv/src/MurvTestUtil.h"
#include "tools/lib/WavWriter.h"

using namespace murv;

namespace {

// Turns a generated stereo tone into a file with an external encoder, decodes it through the murv
// decoder cursors and measures the result against the tone and against the reference decoder's
// WAV. HasTool asks the shell whether a program is on the path, so tests can skip themselves where
// it is missing. Encode writes into the fixture's temporary directory, and DecodeAll drains a
// cursor into one vector of interleaved samples for SnrDb and MaxDifference. A decoder cursor sits
// on a stream cursor, so the stream cursor is created first and destroyed last. Other checks cover
// looping, truncated or damaged data, a forced sample rate and float conversion.
bool HasTool(const char* name)
{
    const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// A file that cannot be opened gives an empty vector rather than an error, so callers have to
// check for emptiness where it matters.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The samples of the data chunk of a 16-bit PCM WAV file.
std::vector<int16_t> ReadWavSamples(const std::string& path)
{
    const std::vector<uint8_t> b = ReadFile(path);
    // The first chunk follows the 12-byte RIFF header: the RIFF tag, a size and the WAVE tag.
    size_t at = 12;
    while (at + 8 <= b.size()) {
        // The size is little-endian. The top byte is widened to unsigned first, since shifting
        // 0x80 or more by 24 would reach the sign bit of an int.
        const uint32_t size = b[at + 4] | (b[at + 5] << 8) | (b[at + 6] << 16) | ((uint32_t)b[at + 7] << 24);
        if (std::string(b.begin() + at, b.begin() + at + 4) == "data") {
            // A size that claims more than the file holds is cut to the bytes left after the
            // 8-byte chunk header.
            const size_t n = std::min<size_t>(size, b.size() - at - 8);
            std::vector<uint8_t> data(b.begin() + at + 8, b.begin() + at + 8 + n);
            return murvtest::AsSamples(data, (int)n);
        }
        // RIFF chunks are padded to even lengths, so a chunk of 5 bytes advances by 8 + 5 + 1 =
        // 14.
        at += 8 + size + (size & 1);
    }
    return {};
}

// Stereo sines (440 Hz left, 660 Hz right) at 12,000.
std::vector<int16_t> Sines(int frames, int rate)
{
    std::vector<int16_t> out;
    for (int f = 0; f < frames; ++f) {
        // Left and right are pushed in turn, so the result holds 2 * frames samples.
        out.push_back((int16_t)std::lround(12000 * std::sin(2 * M_PI * 440.0 * f / rate)));
        out.push_back((int16_t)std::lround(12000 * std::sin(2 * M_PI * 660.0 * f / rate)));
    }
    return out;
}

// Signal-to-difference ratio in dB over the common length.
double SnrDb(const std::vector<int16_t>& ref, const std::vector<int16_t>& got)
{
    // The sums are doubles because one squared 16-bit sample can reach about 1.07e9, and two of
    // those already exceed an int.
    double signal = 0, noise = 0;
    const size_t n = std::min(ref.size(), got.size());
    for (size_t i = 0; i < n; ++i) {
        signal += (double)ref[i] * ref[i];
        noise += ((double)ref[i] - got[i]) * ((double)ref[i] - got[i]);
    }
    // Identical input would divide by zero, so it reports 200 dB. An empty overlap gives 200 as
    // well, which is why lengths need a check of their own. An error with a tenth of the signal's
    // amplitude gives 20 dB.
    return noise == 0 ? 200.0 : 10.0 * std::log10(signal / noise);
}

int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b)
{
    // Stays 0 when either vector is empty, so a small result means little unless the sizes are
    // checked too.
    int worst = 0;
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) worst = std::max(worst, std::abs((int)a[i] - (int)b[i]));
    return worst;
}

// Decodes a whole cursor in 250 ms requests (at most `limit` calls).
std::vector<int16_t> DecodeAll(DecoderCursorInterface& c, int limit = 1000)
{
    std::vector<int16_t> out;
    const TrackParams& p = c.GetTrackParams();
    // For 44100 Hz stereo this is 44100 / 4 = 11025 frames, or 22050 samples and 44100 bytes, so
    // one second of sound takes four calls.
    std::vector<int16_t> block((size_t)(p.sampleRate / 4) * p.channels);
    for (int i = 0; i < limit && c.HasData(); ++i) {
        const int bytes = c.Decode(block.data(), (int)block.size() * 2);
        if (bytes <= 0) break;
        // Decode answers in bytes, so half that number is the count of 16-bit samples, and a short
        // last block adds just its filled part.
        out.insert(out.end(), block.begin(), block.begin() + bytes / 2);
    }
    return out;
}

// gtest runs SetUp before each test, and the fatal assertion in it keeps the test body from
// running when no directory could be made.
class DecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testsupport::MakeTempDir("murv_codec");
        ASSERT_FALSE(dir.empty());
    }
    // Writes `samples` as a WAV and encodes it; empty when the tool is missing or fails.
    std::string Encode(const char* tool, const std::string& args, const std::vector<int16_t>& samples, int rate,
                       const std::string& name)
    {
        // The name is appended straight to dir, so dir has to bring its own separator. The samples
        // are taken as interleaved stereo.
        const std::string wav = dir + name + ".wav";
        EXPECT_TRUE(tools::WriteWavFile(wav, tools::MakePcm16Wav(samples, 2, rate)));
        const std::string out = dir + name + "." + (std::string(tool) == "oggenc" ? "ogg" : "mpc");
        // oggenc gets its output through -o ahead of the input, while mpcenc takes the input and
        // then the output. The single quotes keep each path one shell word.
        const std::string cmd = std::string(tool) + " " + args + " " +
                                (std::string(tool) == "oggenc" ? "-Q -o '" + out + "' '" + wav + "'"
                                                               : "--silent --overwrite '" + wav + "' '" + out + "'") +
                                " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return "";
        return out;
    }
    std::string dir;
};

TEST_F(DecoderTest, OggVorbisAgainstTheSourceAndOggdec)
{
    if (!HasTool("oggenc") || !HasTool("oggdec")) GTEST_SKIP() << "oggenc/oggdec (vorbis-tools) not installed";
    const std::vector<int16_t> source = Sines(44100, 44100);
    const std::string ogg = Encode("oggenc", "-q 6", source, 44100, "sines");
    ASSERT_FALSE(ogg.empty());
    const std::vector<uint8_t> bytes = ReadFile(ogg);
    StreamMemoryBuffer stream = murvtest::MemoryStream(bytes);
    DecoderStbVorbis decoder;
    StreamCursorInterface* sc = stream.CreateNewCursor();
    DecoderCursorInterface* dc = decoder.CreateNewCursor(sc);
    const TrackParams& p = dc->GetTrackParams();
    EXPECT_EQ(p.channels, 2);
    EXPECT_EQ(p.sampleRate, 44100);
    EXPECT_EQ(p.bitsPerSample, 16);
    EXPECT_EQ(p.samples, 44100);
    const std::vector<int16_t> got = DecodeAll(*dc);
    EXPECT_EQ(got.size(), source.size());
    EXPECT_FALSE(dc->HasData());
    // Vorbis is lossy, so the source is matched by ratio: at 30 dB the error's RMS is about 1/32
    // of the signal's.
    EXPECT_GT(SnrDb(source, got), 30.0);
    const std::string ref = dir + "ref.wav";
    ASSERT_EQ(std::system(("oggdec -Q -o '" + ref + "' '" + ogg + "' >/dev/null 2>&1").c_str()), 0);
    const std::vector<int16_t> reference = ReadWavSamples(ref);
    EXPECT_EQ(reference.size(), got.size());
    EXPECT_LE(MaxDifference(reference, got), 2) << "two float decoders differ only in rounding";
    std::printf("vorbis: SNR vs source %.1f dB, vs oggdec %.1f dB\n", SnrDb(source, got), SnrDb(reference, got));

    // Only frame 0 can be sought.
    testing::internal::CaptureStdout();
    // Both calls fail and log the assertion. The second position also lies past the 44100 frames
    // of the stream, which adds the W4 line.
    EXPECT_EQ(dc->Seek(100), -1);
    EXPECT_EQ(dc->Seek(100000), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[MURV W1] Assertion failed (Seek:225): Vorbis decoder can only seek to 0\n"
              "[MURV W1] Assertion failed (Seek:225): Vorbis decoder can only seek to 0\n"
              "[MURV W4] Decoder seek failed : position is outside stream\n");
    // DecodeAll has run the cursor to its end, so this rewind is what makes data available again
    // for the looping check.
    EXPECT_EQ(dc->Seek(0), 0);
    EXPECT_TRUE(dc->HasData());

    // Looping: a request beyond the end returns only the rest; the next one starts over.
    dc->SetLoop(true);
    std::vector<int16_t> block(2 * 30000);
    // Sizes are in bytes, 4 to a stereo frame. The first request leaves 44100 - 30000 = 14100
    // frames for the second.
    EXPECT_EQ(dc->Decode(block.data(), 30000 * 4), 30000 * 4);
    EXPECT_EQ(dc->Decode(block.data(), 30000 * 4), 14100 * 4);
    EXPECT_EQ(dc->Decode(block.data(), 1000 * 4), 1000 * 4);
    EXPECT_EQ(std::vector<int16_t>(block.begin(), block.begin() + 2000),
              std::vector<int16_t>(got.begin(), got.begin() + 2000));
    decoder.DestroyCursor(dc);
    stream.DestroyCursor(sc);

    // Two streams open at once (the first takes the block the closed cursor
    // left, the second a block of its own), decoded in turns: neither
    // disturbs the other, and both give what the single cursor gave.
    {
        StreamCursorInterface* sa = stream.CreateNewCursor();
        StreamCursorInterface* sb = stream.CreateNewCursor();
        DecoderCursorInterface* a = decoder.CreateNewCursor(sa);
        DecoderCursorInterface* b = decoder.CreateNewCursor(sb);
        std::vector<int16_t> outA, outB;
        std::vector<int16_t> chunk(2 * 1500);
        // Requests alternate between 700 and 1500 frames, 2200 for two turns. Twenty such pairs
        // give 44000 frames and turn 40 the last 100, so the 200 is just a bound on a cursor that
        // does not end.
        for (int turn = 0; turn < 200 && (a->HasData() || b->HasData()); ++turn) {
            // The pairs carry pointers to the output vectors, so copying them out of the list
            // still appends to outA and outB.
            for (auto [c, out] : {std::make_pair(a, &outA), std::make_pair(b, &outB)}) {
                const int n = c->Decode(chunk.data(), (turn % 2 ? 1500 : 700) * 4);
                out->insert(out->end(), chunk.begin(), chunk.begin() + n / 2);
            }
        }
        EXPECT_EQ(outA, got);
        EXPECT_EQ(outB, got);
        decoder.DestroyCursor(b);
        decoder.DestroyCursor(a);
        stream.DestroyCursor(sb);
        stream.DestroyCursor(sa);
    }

    // A truncated file ends early and cleanly.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() * 2 / 3);
    StreamMemoryBuffer cutStream = murvtest::MemoryStream(cut);
    sc = cutStream.CreateNewCursor();
    testing::internal::CaptureStdout();
    dc = decoder.CreateNewCursor(sc);
    // Whatever the opening prints about the missing end is not part of the check, so the text is
    // dropped.
    testing::internal::GetCapturedStdout();
    const std::vector<int16_t> part = DecodeAll(*dc);
    EXPECT_LT(part.size(), source.size());
    EXPECT_FALSE(dc->HasData());
    decoder.DestroyCursor(dc);
    cutStream.DestroyCursor(sc);

    // A comment header whose vendor length runs past its packet is refused
    // before the library sizes an allocation by it.
    std::vector<uint8_t> bad = bytes;
    // A Vorbis comment header starts with packet type 3 and the word vorbis, followed by the
    // vendor length in four little-endian bytes. The hex escape stops before the v, which is no
    // hex digit.
    const std::string marker = "\x03vorbis";
    auto at = std::search(bad.begin(), bad.end(), marker.begin(), marker.end());
    ASSERT_NE(at, bad.end());
    at += (long)marker.size();
    // Read as little-endian this is 0xFFFFFFF0, a length of 4294967280 bytes.
    at[0] = 0xF0, at[1] = 0xFF, at[2] = 0xFF, at[3] = 0xFF;
    StreamMemoryBuffer badStream = murvtest::MemoryStream(bad);
    sc = badStream.CreateNewCursor();
    testing::internal::CaptureStdout();
    dc = decoder.CreateNewCursor(sc);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[MURV W3] Could not open vorbis stream, error 20\n");
    // A refused stream still yields a cursor object. It has no samples, decodes 0 bytes and is
    // destroyed like an open one.
    EXPECT_EQ(dc->GetTrackParams().samples, 0);
    EXPECT_EQ(dc->Decode(block.data(), 400), 0);
    EXPECT_FALSE(dc->HasData());
    decoder.DestroyCursor(dc);
    badStream.DestroyCursor(sc);
}

TEST_F(DecoderTest, MusepackAgainstTheSourceAndMpcdec)
{
    if (!HasTool("mpcenc") || !HasTool("mpcdec")) GTEST_SKIP() << "mpcenc/mpcdec (musepack-tools) not installed";
    const std::vector<int16_t> source = Sines(44100, 44100);
    const std::string mpc = Encode("mpcenc", "--standard", source, 44100, "sines");
    ASSERT_FALSE(mpc.empty());
    const std::vector<uint8_t> bytes = ReadFile(mpc);
    StreamMemoryBuffer stream = murvtest::MemoryStream(bytes);
    // Null parameters leave the sample rate to the file.
    DecoderMPC8 decoder(nullptr);
    StreamCursorInterface* sc = stream.CreateNewCursor();
    DecoderCursorInterface* dc = decoder.CreateNewCursor(sc);
    const TrackParams& p = dc->GetTrackParams();
    EXPECT_EQ(p.channels, 2);
    EXPECT_EQ(p.sampleRate, 44100);
    EXPECT_EQ(p.bitsPerSample, 16);
    // The reported length may exceed the source, so this is a lower bound, and the decoded size is
    // checked against p.samples instead of the source.
    EXPECT_GE(p.samples, 44100);
    const std::vector<int16_t> got = DecodeAll(*dc);
    EXPECT_EQ(got.size(), (size_t)p.samples * 2);
    EXPECT_FALSE(dc->HasData());
    // This decoder refuses even frame 0, so the looping check below opens a new decoder cursor
    // instead of rewinding.
    EXPECT_EQ(dc->Seek(0), -1);
    const std::string ref = dir + "ref.wav";
    ASSERT_EQ(std::system(("mpcdec '" + mpc + "' '" + ref + "' >/dev/null 2>&1").c_str()), 0);
    const std::vector<int16_t> reference = ReadWavSamples(ref);
    ASSERT_FALSE(reference.empty());
    EXPECT_LE(MaxDifference(reference, got), 1) << "same library, conversion differs by rounding only";
    // The source again, within the codec's tolerance (the decoder's output
    // may lead the source by the encoder's delay; compare at the best shift).
    double best = -100;
    for (int shift = 0; shift <= 2000; ++shift) {
        // Two samples are dropped for each frame of shift, which keeps left and right paired. The
        // min keeps the start iterator inside got when the output is shorter than the shift.
        std::vector<int16_t> aligned(got.begin() + std::min<size_t>(got.size(), 2 * shift), got.end());
        best = std::max(best, SnrDb(source, aligned));
    }
    EXPECT_GT(best, 25.0);
    std::printf("musepack: %d frames, SNR vs source %.1f dB, vs mpcdec %.1f dB\n", p.samples, best,
                SnrDb(reference, got));

    // Looping continues from the start within the same call.
    decoder.DestroyCursor(dc);
    dc = decoder.CreateNewCursor(sc);
    dc->SetLoop(true);
    // The length is read again from the new cursor, since p came from the one just destroyed.
    const int total = dc->GetTrackParams().samples;
    // There is room for the whole track and 1000 frames more, so a full return shows that the
    // decoder wrapped around. The 100 frames after the wrap, 200 samples, are then matched with
    // the track's opening.
    std::vector<int16_t> block((size_t)(total + 1000) * 2);
    EXPECT_EQ(dc->Decode(block.data(), (int)block.size() * 2), (int)block.size() * 2);
    EXPECT_EQ(std::vector<int16_t>(block.begin() + total * 2, block.begin() + total * 2 + 200),
              std::vector<int16_t>(got.begin(), got.begin() + 200));
    decoder.DestroyCursor(dc);
    stream.DestroyCursor(sc);

    // A truncated file ends within the call.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() / 2);
    StreamMemoryBuffer cutStream = murvtest::MemoryStream(cut);
    sc = cutStream.CreateNewCursor();
    dc = decoder.CreateNewCursor(sc);
    // A hundred requests of 250 ms allow 25 seconds, ample for half of a track of about one
    // second.
    const std::vector<int16_t> part = DecodeAll(*dc, 100);
    EXPECT_LT(part.size(), got.size());
    EXPECT_FALSE(dc->HasData());
    decoder.DestroyCursor(dc);
    cutStream.DestroyCursor(sc);
}

TEST_F(DecoderTest, MusepackRateOverride)
{
    if (!HasTool("mpcenc")) GTEST_SKIP() << "mpcenc (musepack-tools) not installed";
    const std::string mpc = Encode("mpcenc", "--standard", Sines(24000, 48000), 48000, "rate48");
    ASSERT_FALSE(mpc.empty());
    const std::vector<uint8_t> bytes = ReadFile(mpc);
    StreamMemoryBuffer stream = murvtest::MemoryStream(bytes);
    // A null rate stands for a factory called without parameters, unlike a pointer to 0, which
    // passes a parameter block holding 0.
    struct Case {
        int32_t* rate;
        int expected;
    };
    int32_t r44 = 44100, r0 = 0;
    // A rate of 44100 replaces the file's 48000, while 0 and absent parameters both keep it.
    const Case cases[] = {{&r44, 44100}, {&r0, 48000}, {nullptr, 48000}};
    for (const Case& c : cases) {
        DecoderMPC8Params params{c.rate ? *c.rate : 0};
        DecoderInterface* d = DecoderMPC8Factory(c.rate ? &params : nullptr);
        StreamCursorInterface* sc = stream.CreateNewCursor();
        DecoderCursorInterface* dc = d->CreateNewCursor(sc);
        EXPECT_EQ(dc->GetTrackParams().sampleRate, c.expected);
        d->DestroyCursor(dc);
        stream.DestroyCursor(sc);
        MurvDelete(d);
    }
}

TEST(DecoderStbVorbisTest, ASetupAskingForMoreThanTheDecodersBlockIsRefusedWithoutTakingIt)
{
    // A damaged 3 KB stream (kept from a fuzzing run) whose setup header
    // made the library ask the system for 853 MB in one piece, then refuse
    // the stream as an invalid setup. Within the decoder's own block it is
    // refused as out of memory before that.
    const std::vector<uint8_t> bytes =
        ReadFile(std::string(TOLVANE_SOURCE_ROOT) + "tests/fuzz/regressions/fuzz_ogg/setup-asking-for-853-MB");
    // An empty vector here would mean the file was not found, and the test would then not reach
    // the damaged setup header at all.
    ASSERT_FALSE(bytes.empty());
    StreamMemoryBuffer stream = murvtest::MemoryStream(bytes);
    DecoderStbVorbis decoder;
    StreamCursorInterface* sc = stream.CreateNewCursor();
    testing::internal::CaptureStdout();
    DecoderCursorInterface* dc = decoder.CreateNewCursor(sc);
    const std::string out = testing::internal::GetCapturedStdout();
    // IsOpen and OpenError are called on the concrete class, so the interface pointer is cast back
    // and the cast is checked.
    auto* vorbis = dynamic_cast<DecoderStbVorbisCursor*>(dc);
    ASSERT_NE(vorbis, nullptr);
    EXPECT_FALSE(vorbis->IsOpen());
    EXPECT_EQ(vorbis->OpenError(), 3);  // the library's out-of-memory code
    EXPECT_NE(out.find("Could not open vorbis stream, error 3"), std::string::npos) << out;
    EXPECT_FALSE(dc->HasData());
    decoder.DestroyCursor(dc);
    stream.DestroyCursor(sc);
}

TEST(DecoderConversionTest, FloatToShort)
{
    // Full scale is 32768, so 0.5 becomes 16384 and -1.0 fits as -32768, while 1.0 would be 32768
    // and is held at 32767. The 1e30 values lie far outside an int, so clamping has to come before
    // the conversion to an integer.
    const float in[] = {1.0f, -1.0f, 0.5f, -0.5f, 2.0f, -3.0f, 0.99999f, 0.0f, 1e30f, -1e30f};
    const short expected[] = {32767, -32768, 16384, -16384, 32767, -32768, 32767, 0, 32767, -32768};
    short out[10];
    ConvertFloatToShort(in, out, 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], expected[i]) << in[i];
}

class DecoderEngineTest : public murvtest::EngineTest {};

TEST_F(DecoderEngineTest, LoadersPickTheDecodersAndRefuseOtherData)
{
    // The repeated byte forms neither format's header, and both loaders must then answer with an
    // invalid handle.
    std::vector<uint8_t> garbage(5000, 0x55);
    testing::internal::CaptureStdout();
    DataHandle ogg = LoadMemory(garbage, DECODER_TYPE_STB_VORBIS);
    DataHandle mpc = LoadMemory(garbage, DECODER_TYPE_MPC8);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(engine->IsValid(ogg));
    EXPECT_FALSE(engine->IsValid(mpc));
    EXPECT_NE(out.find("Could not open vorbis stream"), std::string::npos);
}

}  // namespace
