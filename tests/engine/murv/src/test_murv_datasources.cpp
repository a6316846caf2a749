// Data sources of the sound engine and the file loaders.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/murv/src/DataObj.h"
#include "engine/murv/src/DecoderInterface.h"
#include "engine/murv/src/FileSystemInterface.h"
#include "engine/murv/src/MurvUtils.h"
#include "engine/murv/src/StreamMemoryBuffer.h"
#include "src/system/MemoryTally.h"
#include "tests/TestSupport.h"
#include "tests/engine/murv/src/MurvTestUtil.h"
#include "tools/lib/SoundPackWriter.h"
#include "tools/lib/WavWriter.h"

using namespace murv;
using murvtest::Ramp;
using murvtest::Tone;

namespace {

// Adds a temporary directory and short accessors to the engine fixture, whose engine and internal
// members the tests use for the public and the inner interface.
class DataSourceTest : public murvtest::EngineTest {
protected:
    void SetUp() override
    {
        // The base goes first, since it sets up the engine that the tests use.
        EngineTest::SetUp();
        dir = testsupport::MakeTempDir("murv_data");
        ASSERT_FALSE(dir.empty());
    }
    // Writes the bytes as given and does not tie the name to the format, which lets a test store
    // WAV data under another extension.
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = dir + name;
        EXPECT_TRUE(tools::WriteWavFile(path, bytes));
        return path;
    }
    // The pointer belongs to the engine. An Update can remove the source behind it, so fetch it
    // again afterwards.
    DataObj* Obj(DataHandle& h) { return internal->GetDataObject(h); }
    // Answers -1 for a source that is gone, so a comparison fails with a message instead of
    // crashing on a null pointer.
    int StreamType(DataHandle& h) { return Obj(h) ? Obj(h)->GetStream()->GetType() : -1; }
    int DecoderType(DataHandle& h) { return Obj(h) ? Obj(h)->GetDecoder()->GetType() : -1; }

    std::string dir;
};

TEST_F(DataSourceTest, ALoadedWavKnowsItsDuration)
{
    // 44,100 mono frames at 22,050 Hz last 2 seconds. The last argument is the group.
    DataHandle h = LoadMemory(tools::MakePcm16Wav(Tone(44100, 1), 1, 22050), DECODER_TYPE_MSWAV, nullptr, 3);
    ASSERT_TRUE(engine->IsValid(h));
    EXPECT_TRUE(engine->IsReady(h));
    EXPECT_FLOAT_EQ(engine->GetDuration(h), 2.0f);
    EXPECT_EQ(Obj(h)->GetGroup(), 3);
    EXPECT_EQ(engine->GetUid(h), -1);
    EXPECT_EQ(engine->GetUserData(h), -1);
    engine->SetUid(h, 77);
    // Uid, user data and bank id are set to three different values, so a mix-up between them would
    // show.
    DataHandleUserData ud = 1234;
    engine->SetUserData(h, ud);
    engine->SetPriorityBankId(h, 5);
    EXPECT_EQ(engine->GetUid(h), 77);
    EXPECT_EQ(engine->GetUserData(h), 1234);
    EXPECT_EQ(Obj(h)->GetPriorityBankId(), 5);
    // A missing data source answers the defaults.
    DataHandle none;
    EXPECT_EQ(engine->GetUid(none), -1);
    EXPECT_EQ(engine->GetUserData(none), -1);
    EXPECT_EQ(engine->GetDuration(none), 0.0f);
    EXPECT_FALSE(engine->IsReady(none));
}

TEST_F(DataSourceTest, RefusedLoads)
{
    const std::vector<uint8_t> wav = tools::MakePcm16Wav(Tone(100, 1), 1, 22050);
    // Holds a pointer into wav, which therefore has to outlive the loads below.
    StreamMemoryBufferParams p{wav.data(), (int)wav.size(), true};
    // In output, an empty string means that nothing may be printed, and a null pointer means that
    // only the engine's closing line is looked for.
    struct Case {
        const char* what;
        int streamType;
        int decoderType;
        const char* output;
    };
    // Initialize fills stream types 0 and 1 and decoder types 0 to 4, so 2 and 9 name empty
    // places. Such loads are refused silently, whereas a decoder that rejects the bytes ends in a
    // printed line.
    const Case cases[] = {
        {"stream type 2", 2, DECODER_TYPE_MSWAV, ""},
        {"stream type -1", -1, DECODER_TYPE_MSWAV, ""},
        {"decoder type 9", STREAM_TYPE_MEMORY_BUFFER, 9, ""},
        {"a WAV is no interactive music", STREAM_TYPE_MEMORY_BUFFER, DECODER_TYPE_NATIVE, nullptr},
        {"a WAV is no Ogg Vorbis", STREAM_TYPE_MEMORY_BUFFER, DECODER_TYPE_STB_VORBIS,
         "[MURV W3] Could not open vorbis stream, error 30\n[MURV W2] Could not create DataSource\n"},
        {"a WAV is no Musepack", STREAM_TYPE_MEMORY_BUFFER, DECODER_TYPE_MPC8, "[MURV W2] Could not create DataSource\n"},
        {"raw without parameters", STREAM_TYPE_MEMORY_BUFFER, DECODER_TYPE_RAW, ""},
    };
    for (const Case& c : cases) {
        // gtest allows one stdout capture at a time, so each round must end its own before the
        // next one starts.
        testing::internal::CaptureStdout();
        DataHandle h = engine->LoadDataSource(c.streamType, &p, c.decoderType, nullptr, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.output)
            EXPECT_EQ(out, c.output) << c.what;
        else  // the decoder says why in its own words; the load is refused
            EXPECT_NE(out.find("[MURV W2] Could not create DataSource\n"), std::string::npos) << c.what << ": " << out;
        EXPECT_FALSE(engine->IsValid(h)) << c.what;
        EXPECT_EQ(h.GetId(), -1) << c.what;
    }
    // A WAV without frames.
    testing::internal::CaptureStdout();
    DataHandle empty = LoadMemory(tools::MakePcm16Wav({}, 1, 22050), DECODER_TYPE_MSWAV);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[MURV W2] Could not create DataSource\n");
    EXPECT_FALSE(engine->IsValid(empty));
    // None of the refused loads may leave a half-built source behind.
    EXPECT_EQ(internal->GetDataSourceCount(), 0);
}

TEST_F(DataSourceTest, AsyncLoadsAreReadyAfterOneUpdate)
{
    // 2,205 stereo frames at 22,050 Hz last 0.1 seconds.
    const std::string path = WriteFile("tone.wav", tools::MakePcm16Wav(Tone(2205, 2), 2, 22050));
    // The loading flags with the stream and decoder the source must have once it is ready.
    struct Case {
        MurvSourceLoadingFlags flags;
        int streamType;
        int decoderType;
    };
    // All rows start from the same file and the WAV decoder. Loading to RAM keeps the encoded
    // bytes and so the WAV decoder; loading as raw decodes them and changes both types. The async
    // bit makes no difference here, as this call always defers.
    const Case cases[] = {
        {MURV_SOURCE_LOAD_PLAIN, STREAM_TYPE_CFILE, DECODER_TYPE_MSWAV},
        {MURV_SOURCE_LOAD_TO_RAM, STREAM_TYPE_MEMORY_BUFFER, DECODER_TYPE_MSWAV},
        {MURV_SOURCE_LOAD_AS_RAW, STREAM_TYPE_MEMORY_BUFFER, DECODER_TYPE_RAW},
        {(MurvSourceLoadingFlags)(MURV_SOURCE_LOAD_ASYNC | MURV_SOURCE_LOAD_AS_RAW), STREAM_TYPE_MEMORY_BUFFER,
         DECODER_TYPE_RAW},
    };
    for (const Case& c : cases) {
        DataHandle h = engine->LoadDataSourceAsync(STREAM_TYPE_CFILE, (void*)path.c_str(), DECODER_TYPE_MSWAV, nullptr,
                                                   1, c.flags);
        ASSERT_TRUE(engine->IsValid(h)) << c.flags;
        EXPECT_FALSE(engine->IsReady(h));
        // Asking for the duration too early is answered with 0 and a warning, not with a wait for
        // the load.
        testing::internal::CaptureStdout();
        EXPECT_EQ(engine->GetDuration(h), 0.0f);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "[MURV W4] Current data source state doesn't allow GetDuration calls\n");
        // This one update does both the load and the conversion asked for by the flags.
        engine->Update(0.0f);
        EXPECT_TRUE(engine->IsReady(h)) << c.flags;
        EXPECT_FLOAT_EQ(engine->GetDuration(h), 0.1f);
        EXPECT_EQ(StreamType(h), c.streamType) << c.flags;
        EXPECT_EQ(DecoderType(h), c.decoderType) << c.flags;
        EXPECT_EQ(Obj(h)->GetTrackParams().channels, 2);
    }
    // A file that is not there fails the deferred load.
    const std::string missing = dir + "missing.wav";
    testing::internal::CaptureStdout();
    // The call cannot know yet that the file is missing, so it hands out a valid handle. The
    // failure appears in the next Update and is kept as the source's state.
    DataHandle bad = engine->LoadDataSourceAsync(STREAM_TYPE_CFILE, (void*)missing.c_str(), DECODER_TYPE_MSWAV,
                                                 nullptr, 0, MURV_SOURCE_LOAD_PLAIN);
    engine->Update(0.0f);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[MURV W2] Unable to load data source\n"), std::string::npos) << out;
    ASSERT_TRUE(engine->IsValid(bad));
    EXPECT_EQ(Obj(bad)->GetState(), DATA_STATE_FAILED);
    EXPECT_FALSE(engine->IsReady(bad));
    // A second handle to look through after the first is dropped. A healthy source would stay
    // while this one refers to it; a failed one does not.
    DataHandle keep(bad);
    bad = DataHandle();  // queues it again: a failed source then leaves
    engine->Update(0.0f);
    EXPECT_FALSE(engine->IsValid(keep));
}

// Sources loaded into memory hold their bytes once: the sound tally grows by
// the stream's size while they live and falls back when they go.
TEST_F(DataSourceTest, MemorySourcesAreCountedOnceAndGiveTheirBytesBack)
{
    // 1,000 stereo frames of 16 bits are 4,000 bytes of PCM; the file is larger by its headers.
    const std::string path = WriteFile("tally.wav", tools::MakePcm16Wav(Tone(1000, 2), 2, 22050));
    // Other parts may already hold sound memory, so the checks compare with this starting value.
    const int64_t before = memtally::Held(memtally::kSounds);
    for (MurvSourceLoadingFlags flags : {MURV_SOURCE_LOAD_TO_RAM, MURV_SOURCE_LOAD_AS_RAW}) {
        DataHandle h = engine->LoadDataSourceAsync(STREAM_TYPE_CFILE, (void*)path.c_str(), DECODER_TYPE_MSWAV,
                                                   nullptr, 1, flags);
        engine->Update(0.0f);
        ASSERT_TRUE(engine->IsReady(h)) << flags;
        // Size is the whole file for the RAM load and the bare PCM for the raw load. A leftover
        // second copy from the conversion would push the tally above it.
        EXPECT_EQ(memtally::Held(memtally::kSounds), before + Obj(h)->GetStream()->Size()) << flags;
        // A release is only a request; the bytes return in the Update that follows.
        engine->ReleaseDatasource(h);
        engine->Update(0.0f);
        EXPECT_EQ(memtally::Held(memtally::kSounds), before) << flags;
    }
    // The file-backed source adds nothing to the tally. It stays alive to the end, and the last
    // check still finds the starting value.
    DataHandle file = engine->LoadDataSource(STREAM_TYPE_CFILE, (void*)path.c_str(), DECODER_TYPE_MSWAV, nullptr, 1);
    DataHandle raw = engine->ConvertToRawSource(file);
    DataHandle ram = engine->ConvertToRamBufferSource(file);
    ASSERT_TRUE(engine->IsValid(raw));
    ASSERT_TRUE(engine->IsValid(ram));
    // Two sources are held now: 4,000 bytes of decoded PCM and the RAM copy of the encoded file.
    EXPECT_EQ(memtally::Held(memtally::kSounds), before + 4000 + Obj(ram)->GetStream()->Size());
    engine->ReleaseDatasource(raw);
    engine->ReleaseDatasource(ram);
    engine->Update(0.0f);
    EXPECT_EQ(memtally::Held(memtally::kSounds), before);
}

TEST_F(DataSourceTest, ReleaseByReferencesEmittersAndRequests)
{
    const std::vector<uint8_t> wav = tools::MakePcm16Wav(Tone(500, 1), 1, 22050);
    DataHandle alone = LoadMemory(wav, DECODER_TYPE_MSWAV);
    DataHandle playing = LoadMemory(wav, DECODER_TYPE_MSWAV);
    // These second handles allow a look at the sources after the first handles are dropped.
    DataHandle aloneView(alone), playingView(playing);
    EmitterHandle emitter = internal->CreateEmitter(playing);
    ASSERT_TRUE(internal->IsValid(emitter));
    // The two are playing and playingView. The emitter does not count as a reference.
    EXPECT_EQ(internal->GetDataObject(playing)->GetRefCount(), 2);
    // Dropping every handle: the source without emitters leaves at the next update.
    alone = DataHandle();
    playing = DataHandle();
    engine->Update(0.0f);
    EXPECT_TRUE(engine->IsValid(aloneView));  // one handle is still there
    // Now no handle is left to either source. The first one goes in the update, while the other is
    // kept by its emitter alone.
    aloneView = DataHandle();
    playingView = DataHandle();
    engine->Update(0.0f);
    EXPECT_EQ(internal->GetDataSourceCount(), 1);
    EXPECT_EQ(internal->GetEmitterCount(), 1);
    // The emitters go with a released source at the next update.
    DataHandle all[4];
    // With every handle dropped, this list is the way back to the source that remains.
    ASSERT_EQ(engine->GetAllDataSources(all, 4), 1);
    EmitterHandle emitters[2];
    EXPECT_EQ(engine->GetEmitterHandles(all[0], emitters, 2), 1);
    EXPECT_EQ(emitters[0].GetId(), emitter.GetId());
    // A capacity of 0 writes nothing and returns 0, although one emitter exists.
    EXPECT_EQ(engine->GetEmitterHandles(all[0], emitters, 0), 0);
    // An explicit release wins over both the handle in all[0] and the emitter. The source stops
    // being ready at once and takes no new emitters, but it is removed only by the Update.
    engine->ReleaseDatasource(all[0]);
    EXPECT_FALSE(engine->IsReady(all[0]));
    EmitterHandle refused = internal->CreateEmitter(all[0]);
    EXPECT_FALSE(internal->IsValid(refused));
    engine->Update(0.0f);
    EXPECT_FALSE(engine->IsValid(all[0]));
    EXPECT_FALSE(internal->IsValid(emitter));
    EXPECT_FALSE(internal->IsValid(emitters[0]));
    EXPECT_EQ(internal->GetEmitterCount(), 0);
    // The sources queued for checking must be taken off the list too, or later updates would meet
    // entries for sources that are gone.
    EXPECT_EQ(internal->GetCheckListSize(), 0);
    EXPECT_EQ(engine->GetAllDataSources(all, 4), 0);
}

TEST_F(DataSourceTest, ReleaseByGroupMask)
{
    const std::vector<uint8_t> wav = tools::MakePcm16Wav(Tone(100, 1), 1, 22050);
    std::vector<DataHandle> h;
    // Two sources share group 2, and 0 and 31 are the lowest and highest bits of a 32-bit mask.
    for (int group : {0, 2, 2, 3, 31}) h.push_back(LoadMemory(wav, DECODER_TYPE_MSWAV, nullptr, group));
    // An unsigned argument is a mask in which bit n selects group n: 1 << 2 is 4 and releases only
    // the two sources of group 2.
    engine->ReleaseDatasource(1u << 2);
    engine->Update(0.0f);
    const bool alive[] = {true, false, false, true, true};
    for (size_t i = 0; i < h.size(); ++i) EXPECT_EQ(engine->IsValid(h[i]), alive[i]) << i;
    // Bit 31 is the sign bit of a 32-bit int, so the test for it has to work on unsigned values.
    engine->ReleaseDatasource(0x80000000u);
    engine->Update(0.0f);
    EXPECT_FALSE(engine->IsValid(h[4]));
}

TEST_F(DataSourceTest, ConversionsToMemory)
{
    // 1,000 frames of 2 channels and 2 bytes each make the 4,000 bytes expected below.
    const std::vector<int16_t> tone = Tone(1000, 2);
    const std::string path = WriteFile("stereo.wav", tools::MakePcm16Wav(tone, 2, 22050));
    DataHandle file = engine->LoadDataSource(STREAM_TYPE_CFILE, (void*)path.c_str(), DECODER_TYPE_MSWAV, nullptr, 4);
    ASSERT_TRUE(engine->IsValid(file));

    // Decodes the whole source into memory. The result has its own stream and decoder but takes
    // over the group and the format of the source.
    DataHandle raw = engine->ConvertToRawSource(file);
    ASSERT_TRUE(engine->IsValid(raw));
    EXPECT_EQ(DecoderType(raw), DECODER_TYPE_RAW);
    EXPECT_EQ(StreamType(raw), STREAM_TYPE_MEMORY_BUFFER);
    EXPECT_EQ(Obj(raw)->GetStream()->Size(), 4000);
    EXPECT_EQ(Obj(raw)->GetGroup(), 4);
    const TrackParams& p = Obj(raw)->GetTrackParams();
    EXPECT_EQ(p.channels, 2);
    EXPECT_EQ(p.sampleRate, 22050);
    EXPECT_EQ(p.bitsPerSample, 16);
    EXPECT_EQ(p.samples, 1000);
    // The cast holds only for a memory buffer stream, which the stream type check above stands
    // for.
    const auto* bytes = static_cast<StreamMemoryBuffer*>(Obj(raw)->GetStream())->GetData();
    // The WAV already held 16-bit PCM, so decoding must give back exactly the samples put in.
    EXPECT_EQ(murvtest::AsSamples(std::vector<uint8_t>(bytes, bytes + 4000), 4000), tone);

    // Copies the encoded bytes without decoding them, so the WAV decoder stays and only the stream
    // type changes.
    DataHandle ram = engine->ConvertToRamBufferSource(file);
    ASSERT_TRUE(engine->IsValid(ram));
    EXPECT_EQ(DecoderType(ram), DECODER_TYPE_MSWAV);
    EXPECT_EQ(StreamType(ram), STREAM_TYPE_MEMORY_BUFFER);
    EXPECT_EQ(Obj(ram)->GetTrackParams().samples, 1000);
    EXPECT_TRUE(engine->IsValid(file));  // the old source stays

    // Converting an empty handle gives an empty handle back.
    DataHandle none;
    DataHandle rawOfNone = engine->ConvertToRawSource(none);
    DataHandle ramOfNone = engine->ConvertToRamBufferSource(none);
    EXPECT_FALSE(engine->IsValid(rawOfNone));
    EXPECT_FALSE(engine->IsValid(ramOfNone));
}

TEST_F(DataSourceTest, AShortReadGivesNoMemoryCopy)
{
    const std::vector<uint8_t> wav = tools::MakePcm16Wav(Tone(1000, 1), 1, 22050);
    const std::string path = WriteFile("shrinks.wav", wav);
    DataHandle file = engine->LoadDataSource(STREAM_TYPE_CFILE, (void*)path.c_str(), DECODER_TYPE_MSWAV, nullptr, 0);
    ASSERT_TRUE(engine->IsValid(file));
    // The file is cut after it was opened. The source still expects over 2,000 bytes and the file
    // has only 1,000, so the copy comes up short.
    ASSERT_EQ(truncate(path.c_str(), 1000), 0);
    testing::internal::CaptureStdout();
    DataHandle ram = engine->ConvertToRamBufferSource(file);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Stream conversion error\n"), std::string::npos) << out;
    EXPECT_FALSE(engine->IsValid(ram));
    // Only the file source remains; the failed copy was not registered.
    EXPECT_EQ(internal->GetDataSourceCount(), 1);
}

TEST_F(DataSourceTest, AShortRawDecodeEndsInSilence)
{
    // The fact chunk promises 1,000 frames; the data holds one block of 505.
    std::vector<uint8_t> data = tools::ImaEncode(Tone(505, 1), 1, 256);
    // A mono IMA block of 256 bytes has one sample in its 4-byte header and two in each of the
    // other 252 bytes: 1 + 504 = 505 frames.
    const std::vector<uint8_t> wav = tools::WavRiff({tools::WavChunk("fmt ", tools::WavFmtIma(1, 22050, 256)),
                                                     tools::WavChunk("fact", tools::WavFact(1000)),
                                                     tools::WavChunk("data", data)});
    StreamMemoryBufferParams p{wav.data(), (int)wav.size(), true};
    // The load runs in the Update below, with p and wav still in scope.
    DataHandle h = engine->LoadDataSourceAsync(STREAM_TYPE_MEMORY_BUFFER, &p, DECODER_TYPE_MSWAV, nullptr, 0,
                                               MURV_SOURCE_LOAD_AS_RAW);
    engine->Update(0.0f);
    ASSERT_TRUE(engine->IsReady(h));
    StreamMemoryBuffer* s = static_cast<StreamMemoryBuffer*>(Obj(h)->GetStream());
    // The buffer is sized from the promised 1,000 frames at 2 bytes each, not from what the
    // decoder delivers.
    ASSERT_EQ(s->Size(), 2000);
    int nonZeroTail = 0;
    // The one block fills 505 * 2 = 1,010 bytes. The rest must be zero, or memory that was never
    // written would be played as noise.
    for (int i = 1010; i < 2000; ++i) nonZeroTail += s->GetData()[i] != 0;
    EXPECT_EQ(nonZeroTail, 0);
}

TEST_F(DataSourceTest, AHugeDecodedSizeIsRefused)
{
    // Stereo, 2^31 - 1 frames: 8 GiB of PCM.
    std::vector<uint8_t> data = tools::ImaEncode(Tone(505, 2), 2, 512);
    // The data is one ordinary block; only the frame count in the fact chunk is huge.
    const std::vector<uint8_t> wav = tools::WavRiff({tools::WavChunk("fmt ", tools::WavFmtIma(2, 22050, 512)),
                                                     tools::WavChunk("fact", tools::WavFact(0x7FFFFFFF)),
                                                     tools::WavChunk("data", data)});
    DataHandle h = LoadMemory(wav, DECODER_TYPE_MSWAV);
    // Loading is allowed, because it does not decode the whole sound. Only a conversion needs
    // memory for all of it.
    ASSERT_TRUE(engine->IsValid(h));
    // At 4 bytes a frame the size is 8,589,934,588 bytes. In 32 bits this wraps to -4, so the size
    // must be checked before it is narrowed or allocated.
    DataHandle converted = engine->ConvertToRawSource(h);
    EXPECT_FALSE(engine->IsValid(converted));
    StreamMemoryBufferParams p{wav.data(), (int)wav.size(), true};
    DataHandle a = engine->LoadDataSourceAsync(STREAM_TYPE_MEMORY_BUFFER, &p, DECODER_TYPE_MSWAV, nullptr, 0,
                                               MURV_SOURCE_LOAD_AS_RAW);
    engine->Update(0.0f);
    // The deferred load meets the same limit in Update: the handle stays valid and the refusal
    // shows as the failed state.
    ASSERT_TRUE(engine->IsValid(a));
    EXPECT_EQ(Obj(a)->GetState(), DATA_STATE_FAILED);
}

// ---------------------------------------------------------------------------
// File loaders

TEST_F(DataSourceTest, LoadersChooseTheDecoderByExtension)
{
    // The same good WAV is stored under each name, so the name alone decides the result.
    const std::vector<uint8_t> wav = tools::MakePcm16Wav(Tone(300, 1), 1, 22050);
    struct Case {
        const char* name;
        bool valid;
    };
    // The last three letters are compared without regard to case, and no dot is needed, so "xwav"
    // counts as a WAV. "wa" is too short, "mp3" has no decoder, and "ogg" picks the Vorbis
    // decoder, which rejects the WAV bytes.
    const Case cases[] = {{"SONG.WAV", true}, {"song.wav", true}, {"xwav", true}, {"song.mp3", false},
                          {"song.ogg", false}, {"wa", false}};
    for (const Case& c : cases) {
        const std::string path = WriteFile(c.name, wav);
        DataHandle h = MurvUtils::LoadDataSourceFromFileAutoDetectDecoder(path.c_str(), 2);
        EXPECT_EQ(engine->IsValid(h), c.valid) << c.name;
        // A refused load has no stream or decoder to ask about.
        if (c.valid) {
            EXPECT_EQ(DecoderType(h), DECODER_TYPE_MSWAV) << c.name;
            EXPECT_EQ(StreamType(h), STREAM_TYPE_CFILE) << c.name;
        }
    }
    EXPECT_EQ(MurvUtils::DecoderTypeFromExtension("a.Ogg"), DECODER_TYPE_STB_VORBIS);
    EXPECT_EQ(MurvUtils::DecoderTypeFromExtension("a.MPC"), DECODER_TYPE_MPC8);
    // Three letters on their own are enough, and a null name answers -1.
    EXPECT_EQ(MurvUtils::DecoderTypeFromExtension("mvn"), DECODER_TYPE_NATIVE);
    EXPECT_EQ(MurvUtils::DecoderTypeFromExtension(nullptr), -1);
    DataHandle nullPath = MurvUtils::LoadDataSourceFromFileAutoDetectDecoder(nullptr, 0);
    EXPECT_FALSE(engine->IsValid(nullPath));
}

TEST_F(DataSourceTest, LoaderFlags)
{
    const std::string path = WriteFile("flags.wav", tools::MakePcm16Wav(Tone(300, 2), 2, 22050));
    // Flags for the loader, the types they must lead to, and whether the source is ready before
    // any Update.
    struct Case {
        unsigned flags;
        int streamType;
        int decoderType;
        bool readyAtOnce;
    };
    // Bit 0 is tested first, so 3 acts like 1. Raw needs the value to be exactly 2, so 6 falls
    // through to a plain file source. 0x10000 is the async bit, which puts the load off until the
    // next Update.
    const Case cases[] = {
        {0, STREAM_TYPE_CFILE, DECODER_TYPE_MSWAV, true},
        {1, STREAM_TYPE_MEMORY_BUFFER, DECODER_TYPE_MSWAV, true},
        {2, STREAM_TYPE_MEMORY_BUFFER, DECODER_TYPE_RAW, true},
        {3, STREAM_TYPE_MEMORY_BUFFER, DECODER_TYPE_MSWAV, true},  // bit 0 wins
        {6, STREAM_TYPE_CFILE, DECODER_TYPE_MSWAV, true},          // not exactly 2
        {0x10001, STREAM_TYPE_MEMORY_BUFFER, DECODER_TYPE_MSWAV, false},
    };
    for (const Case& c : cases) {
        DataHandle h = MurvUtils::LoadDataSourceFromFileEx(path.c_str(), DECODER_TYPE_MSWAV,
                                                           (MurvSourceLoadingFlags)c.flags, 6);
        ASSERT_TRUE(engine->IsValid(h)) << c.flags;
        EXPECT_EQ(engine->IsReady(h), c.readyAtOnce) << c.flags;
        // Completes the async row. For the converted rows it also removes the released first
        // source, which has to happen before the count below.
        engine->Update(0.0f);
        EXPECT_TRUE(engine->IsReady(h)) << c.flags;
        EXPECT_EQ(StreamType(h), c.streamType) << c.flags;
        EXPECT_EQ(DecoderType(h), c.decoderType) << c.flags;
        EXPECT_EQ(Obj(h)->GetGroup(), 6);
        // The file-backed first load of a conversion is released.
        EXPECT_EQ(internal->GetDataSourceCount(), 1) << c.flags;
        // Clears the engine so that the next row again expects a count of 1.
        engine->ReleaseDatasource(h);
        engine->Update(0.0f);
    }
    // Passed by address, so that a null pointer can mean no user data. The value has to reach the
    // converted source, not just the file source it was made from.
    DataHandleUserData ud = 99;
    DataHandle h = MurvUtils::LoadDataSourceFromFileAutoDetectDecoderEx(path.c_str(), 0, MURV_SOURCE_LOAD_AS_RAW, &ud);
    EXPECT_EQ(DecoderType(h), DECODER_TYPE_RAW);
    EXPECT_EQ(engine->GetUserData(h), 99);
}

TEST_F(DataSourceTest, SoundsLoadFromTheArchiveByName)
{
    tools::SoundPackWriter w;
    // 441 frames at 22,050 Hz last 0.02 seconds and decode to 882 bytes. The sizes of this entry
    // follow its data, so the WAV loader depends on the index for them.
    w.AddStored("sfx_kick.wav", tools::MakePcm16Wav(Ramp(441, 1), 1, 22050), true);
    // 1,010 frames fill exactly two blocks of 505.
    w.AddStored("vfx_goal1.wav", tools::MakeImaWav(Tone(1010, 1), 1, 22050, 256));
    std::string err;
    const std::string pack = dir + "sound.pack";
    ASSERT_TRUE(w.Write(pack, &err)) << err;
    // Case matters with these flags, which is why "Sfx_kick.wav" is not found at the end. The
    // loaders are given bare names and reach the pack through this shared file system.
    ASSERT_EQ(FileSystemInterface::GetInstance()->SetArchive(pack.c_str(), false, true, true), 0);
    DataHandle kick = MurvUtils::LoadDataSourceFromFile("sfx_kick.wav", DECODER_TYPE_MSWAV, 2);
    ASSERT_TRUE(engine->IsReady(kick));
    EXPECT_FLOAT_EQ(engine->GetDuration(kick), 0.02f);
    DataHandle raw = engine->ConvertToRawSource(kick);
    ASSERT_TRUE(engine->IsValid(raw));
    const auto* bytes = static_cast<StreamMemoryBuffer*>(Obj(raw)->GetStream())->GetData();
    EXPECT_EQ(murvtest::AsSamples(std::vector<uint8_t>(bytes, bytes + 882), 882), Ramp(441, 1));
    DataHandle goal = MurvUtils::LoadDataSourceFromFile("vfx_goal1.wav", DECODER_TYPE_MSWAV, 3);
    ASSERT_TRUE(engine->IsReady(goal));
    EXPECT_EQ(Obj(goal)->GetTrackParams().samples, 1010);
    // The output is captured just to keep it out of the test log; the invalid handle is what
    // counts.
    testing::internal::CaptureStdout();
    DataHandle missing = MurvUtils::LoadDataSourceFromFile("Sfx_kick.wav", DECODER_TYPE_MSWAV, 2);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(engine->IsValid(missing));
}

// Uses no fixture, because the first half needs an engine before Initialize, while its type tables
// are still empty.
TEST(DataSourceNoEngineTest, TypeTablesHoldThirtyOneTypes)
{
    MurvEngine* engine = MurvEngine::GetMurvEngine();
    EXPECT_EQ(MurvEngine::GetMurvEngine(), engine);
    // A null factory takes a place like any other, so ids 0 to 30 are handed out in order and the
    // next call finds the table full.
    for (int i = 0; i < 31; ++i) EXPECT_EQ(engine->RegisterDecoderType(nullptr), i);
    testing::internal::CaptureStdout();
    EXPECT_EQ(engine->RegisterDecoderType(nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[MURV W2] Maximum decoder type reached, cannot add new decoder type\n");
    // Destroying the engine drops the full table, and the next GetMurvEngine call starts with a
    // new one.
    MurvEngine::DestroyMurvEngine();
    engine = MurvEngine::GetMurvEngine();
    engine->Initialize();
    // The first free ids after Initialize show what it registered: two stream types and five
    // decoder types. Adding a built-in type changes these numbers.
    EXPECT_EQ(engine->RegisterStreamType(StreamMemoryBufferFactory), 2);
    EXPECT_EQ(engine->RegisterDecoderType(nullptr), 5);
    // Leaves no engine behind for the tests that follow.
    MurvEngine::DestroyMurvEngine();
}

}  // namespace
