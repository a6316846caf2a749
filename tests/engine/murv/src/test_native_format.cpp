// Reading interactive-music files: the tables the decoder keeps, the cue
// lists, and the refusal of files that break the format's rules (counts,
// record sizes, offsets and indexes), written by the project's own writer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/murv/src/DecoderNative.h"
#include "engine/murv/src/DecoderNativeCursor.h"
#include "engine/murv/src/MurvNativeSubDecoder.h"
#include "engine/murv/src/StreamMemoryBuffer.h"
#include "tests/engine/murv/src/MurvTestUtil.h"
#include "tools/lib/LittleEndian.h"
#include "tools/lib/MrvnWriter.h"
#include "tools/lib/WavWriter.h"

using namespace murv;
using tools::MrvnChunk;
using tools::MrvnWriter;
using Chunks = std::vector<MrvnChunk>;

namespace {

// A decoder and its first cursor over a file in memory.
class Parsed {
public:
    // The bytes are copied into the object, so the memory handed to the stream lives as long as
    // the stream and a temporary such as w.Build() may be passed in. Creating the cursor is what
    // parses the file, so the decoder's tables are ready when the constructor returns.
    explicit Parsed(const std::vector<uint8_t>& file, std::string* log = nullptr) : m_bytes(file)
    {
        StreamMemoryBufferParams p{m_bytes.data(), (int)m_bytes.size(), false};
        m_stream = std::make_unique<StreamMemoryBuffer>(p);
        m_sc = m_stream->CreateNewCursor();
        // The capture covers only the creation of the cursor, so the log holds what parsing
        // printed and nothing from setting up the stream.
        if (log) testing::internal::CaptureStdout();
        cursor = static_cast<DecoderNativeCursor*>(decoder.CreateNewCursor(m_sc));
        if (log) *log = testing::internal::GetCapturedStdout();
    }
    ~Parsed()
    {
        // The decoder cursor was built over the stream cursor, so it has to go first. The stream
        // is a member and is released only after this body has run.
        decoder.DestroyCursor(cursor);
        m_stream->DestroyCursor(m_sc);
    }

    DecoderNative decoder;
    DecoderNativeCursor* cursor = nullptr;

private:
    // Members are destroyed in reverse order, so standing ahead of m_stream keeps these bytes
    // alive until the stream over them is gone.
    std::vector<uint8_t> m_bytes;
    std::unique_ptr<StreamMemoryBuffer> m_stream;
    StreamCursorInterface* m_sc = nullptr;
};

std::vector<int16_t> Frames(int count, int channels = 1)
{
    return std::vector<int16_t>((size_t)count * channels, 100);
}

// Two mono PCM segments (100 and 50 frames, the first with cues 10 and 80),
// two states with a playlist each, one rule from "menu" to "match".
MrvnWriter BaseWriter(int formatTag = MrvnWriter::kFormatPcm)
{
    MrvnWriter w(formatTag, 1, 22050);
    w.AddSegment(Frames(100), {10, 80});
    w.AddSegment(Frames(50));
    // Each playlist gets one group with one element, and the element of playlist pl plays segment
    // pl. Playlist 0 therefore plays the 100 frames and playlist 1 the 50, out of 150 in the file.
    for (int pl = 0; pl < 2; ++pl) {
        w.AddPlaylist(0, 1);
        w.AddGroup(pl);
        w.AddElement(pl, 0, pl);
    }
    w.AddState("menu", 0);
    w.AddState("match", 1);
    tools::MrvnRule r;
    r.fadeOut = 0.5f;
    w.SetTransition(0, 1, w.AddRule(r));
    return w;
}

// Gives the first chunk with this id, or null. The pointer leads into the vector, so it is good
// only until a chunk is added, moved or removed.
MrvnChunk* Find(Chunks& chunks, const char* id)
{
    for (MrvnChunk& c : chunks) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

// Overwrites a 32-bit field of record `record` (of `size` bytes) of a table.
void SetField(Chunks& chunks, const char* id, size_t record, size_t size, size_t offset, uint32_t v)
{
    MrvnChunk* c = Find(chunks, id);
    ASSERT_NE(c, nullptr) << id;
    // A table payload is a 32-bit record count followed by equal records, so offset 8 in record 1
    // of "Cues", at 12 bytes a record, is byte 4 + 12 + 8 = 24. "Afmt" has no count, so record 0
    // with size 0 and offset 0 reaches its byte 4, the sample rate.
    const size_t at = 4 + record * size + offset;
    // A failed ASSERT leaves only this helper, so the calling test goes on with the chunk
    // unedited.
    ASSERT_LE(at + 4, c->payload.size()) << id;
    for (int i = 0; i < 4; ++i) c->payload[at + i] = (uint8_t)(v >> (8 * i));
}

// Overwrites the record count of a table.
void SetCount(Chunks& chunks, const char* id, uint32_t v)
{
    MrvnChunk* c = Find(chunks, id);
    ASSERT_NE(c, nullptr) << id;
    for (int i = 0; i < 4; ++i) c->payload[(size_t)i] = (uint8_t)(v >> (8 * i));
}

void Remove(Chunks& chunks, const char* id)
{
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].id == id) {
            chunks.erase(chunks.begin() + (long)i);
            return;
        }
    }
}

void MoveBefore(Chunks& chunks, const char* id, const char* before)
{
    // Taken as a copy because Remove shifts the vector under the pointer that Find gives. Both ids
    // must be present: without the second one the moved chunk is not put back.
    MrvnChunk moved = *Find(chunks, id);
    Remove(chunks, id);
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].id == before) {
            chunks.insert(chunks.begin() + (long)i, moved);
            return;
        }
    }
}

void PutLE32At(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

size_t FindId(const std::vector<uint8_t>& b, const char* id)
{
    // Compares at each byte position with no regard to chunk limits, so the first place where the
    // four letters occur wins. An id that is missing gives 0, the same as a match at the very
    // start.
    for (size_t i = 0; i + 4 <= b.size(); ++i) {
        if (std::memcmp(&b[i], id, 4) == 0) return i;
    }
    return 0;
}

// A finished list starts at frame 0, ends at the last frame, here 59 of 60, and has at least four
// entries. With no cues the second entry becomes 0 and the third 59; with {12} only the third is
// filled in. Cues on a boundary are kept beside the added ones, so {0, 59} gives 0, 0, 59, 59.
TEST(NativeFormat, CueListsAreCompletedWithTheirFixedRoles)
{
    struct Case {
        std::vector<int32_t> cues;
        std::vector<int32_t> list;
    };
    const Case cases[] = {
        {{}, {0, 0, 59, 59}},        {{12}, {0, 12, 59, 59}},
        {{12, 40}, {0, 12, 40, 59}}, {{12, 40, 50}, {0, 12, 40, 50, 59}},
        {{0, 59}, {0, 0, 59, 59}},
    };
    MrvnWriter w(MrvnWriter::kFormatPcm, 1, 22050);
    for (const Case& c : cases) w.AddSegment(Frames(60), c.cues);
    Parsed p(w.Build());
    ASSERT_TRUE(p.cursor->HasSubDecoder());
    ASSERT_EQ(p.decoder.cues.size(), sizeof(cases) / sizeof(cases[0]));
    for (size_t i = 0; i < p.decoder.cues.size(); ++i) {
        EXPECT_EQ(std::vector<int32_t>(p.decoder.cues[i].begin(), p.decoder.cues[i].end()), cases[i].list) << i;
    }
}

TEST(NativeFormat, TablesFormatAndTrackLength)
{
    MrvnWriter w(MrvnWriter::kFormatImaAdpcm, 2, 32000, 512);
    // The track length is the sum of the segments, 1000 + 333 = 1333 frames, counted per frame and
    // not as 2666 single samples.
    w.AddSegment(Frames(1000, 2));
    w.AddSegment(Frames(333, 2), {5});
    w.AddPlaylist(1, 3);
    w.AddGroup(0, 1, -1, 2, 7);
    w.AddElement(0, 0, 1, 1, 0, 4, 9);
    w.AddState("a", 0);
    w.AddState("b", -1);
    tools::MrvnRule r;
    r.kind = 1;
    r.sync = 6;
    r.fadeIn = 0.25f;
    w.SetTransition(1, 0, w.AddRule(r), true);
    Parsed p(w.Build());
    ASSERT_TRUE(p.cursor->HasSubDecoder());
    const TrackParams& t = p.cursor->GetTrackParams();
    EXPECT_EQ(t.channels, 2);
    EXPECT_EQ(t.sampleRate, 32000);
    EXPECT_EQ(t.bitsPerSample, 16);
    EXPECT_EQ(t.samples, 1333);
    EXPECT_EQ(p.decoder.chunks.formatTag, NATIVE_FORMAT_IMA_ADPCM);
    EXPECT_EQ(p.decoder.chunks.bitsPerSample, 16) << "the file says 4";
    EXPECT_EQ(p.decoder.chunks.blockAlign, 512);
    EXPECT_EQ(p.decoder.segments.count, 2);
    EXPECT_EQ(p.decoder.states.count, 2);
    // A playlist of -1 is accepted for a state, unlike -2, which the refusal cases below expect to
    // be rejected.
    EXPECT_EQ(p.decoder.states.playlists[1], -1);
    ASSERT_EQ(p.decoder.rules.count, 1);
    EXPECT_EQ(p.decoder.rules.rules[0].sync, 6);
    EXPECT_FLOAT_EQ(p.decoder.rules.rules[0].fadeIn, 0.25f);
    // The transitions form a square table indexed by the state left and then the state entered.
    // Two states give two rows of two, and a pair without a rule holds -1.
    ASSERT_EQ(p.decoder.transitions.size(), 2u);
    ASSERT_EQ(p.decoder.transitions[1].size(), 2u);
    EXPECT_EQ(p.decoder.transitions[1][0].rule, 0);
    EXPECT_EQ(p.decoder.transitions[1][0].reset, 1);
    EXPECT_EQ(p.decoder.transitions[0][1].rule, -1);
    NativePlaylist* pl = p.decoder.playlists.GetPlaylist(0);
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(pl->GetSwitchMode(), 1);
    EXPECT_EQ(pl->GetPassesLeft(), 3);
    ASSERT_EQ(pl->GetGroupCount(), 1u);
    EXPECT_TRUE(pl->GetGroup(0)->IsRandom());
    EXPECT_EQ(pl->GetGroup(0)->GetPassesLeft(), 1) << "a group's passes count only in switch mode 0";
    EXPECT_EQ(pl->GetGroup(0)->GetBudgetLeft(), 7);
    const PlaylistElement* e = pl->GetElement(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->segment, 1);
    EXPECT_EQ(e->preRoll, 1);
    EXPECT_EQ(e->passes, 4);
}

// All three states stay in the table, but the name map has one entry for each name and the last
// state read takes it, so "menu" leads to 2 and no longer to 0.
TEST(NativeFormat, ARepeatedStateNameMeansTheLaterState)
{
    MrvnWriter w = BaseWriter();
    w.AddState("menu", 1);
    Parsed p(w.Build());
    ASSERT_EQ(p.decoder.states.count, 3);
    EXPECT_EQ(p.decoder.states.names.at("menu"), 2);
    EXPECT_EQ(p.decoder.states.names.at("match"), 1);
}

TEST(NativeFormat, UnknownChunksAreSkipped)
{
    Chunks chunks = BaseWriter().BuildChunks();
    // The 13 bytes are no multiple of four and hold no sensible table, so the reader has to step
    // over them by the stated size. The chunk goes just ahead of "Cues", so a wrong step would
    // spoil the tables that follow.
    MrvnChunk extra{"Xtra", std::vector<uint8_t>(13, 0xEE)};
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].id == "Cues") {
            chunks.insert(chunks.begin() + (long)i, extra);
            break;
        }
    }
    Parsed p(MrvnWriter::Assemble(chunks, BaseWriter().AudioData()));
    ASSERT_TRUE(p.cursor->HasSubDecoder());
    EXPECT_EQ(std::vector<int32_t>(p.decoder.cues[0].begin(), p.decoder.cues[0].end()),
              (std::vector<int32_t>{0, 10, 80, 99}));
    EXPECT_EQ(p.decoder.states.count, 2);
}

TEST(NativeFormat, ShortRecordsTakeDefaultsLongRecordsAreRead)
{
    // "Stat" records of 4 bytes (no name) and "Plst" records of 4 bytes (no
    // pass count); "Segm" records of 28 bytes.
    MrvnWriter w = BaseWriter();
    Chunks chunks = w.BuildChunks();
    auto reshape = [&](const char* id, size_t from, size_t to) {
        MrvnChunk* c = Find(chunks, id);
        const uint32_t n = c->payload[0] | (c->payload[1] << 8);
        std::vector<std::vector<uint8_t>> records;
        for (uint32_t i = 0; i < n; ++i) {
            // Record i begins at 4 + i * from, and only the bytes that both sizes share are
            // copied. For "Segm", 24 to 28, record 1 is read from byte 28 and gets four bytes of
            // 0xAB behind it, a filler that shows up if it is taken for data.
            std::vector<uint8_t> r(c->payload.begin() + 4 + i * from,
                                   c->payload.begin() + 4 + i * from + std::min(from, to));
            r.resize(to, 0xAB);
            records.push_back(r);
        }
        *c = MrvnWriter::TableChunk(id, records);
    };
    reshape("Stat", 32, 4);
    reshape("Plst", 8, 4);
    reshape("Segm", 24, 28);
    Parsed p(MrvnWriter::Assemble(chunks, w.AudioData()));
    ASSERT_TRUE(p.cursor->HasSubDecoder());
    EXPECT_EQ(p.decoder.states.playlists[1], 1);
    // Both names are gone, so both states are called "" and the later one takes the single entry,
    // as with a repeated name.
    EXPECT_EQ(p.decoder.states.names.size(), 1u);
    EXPECT_EQ(p.decoder.states.names.at(""), 1);
    EXPECT_EQ(p.decoder.playlists.GetPlaylist(0)->GetPassesLeft(), 1);
    // The reader has to step by the record size found in the file. Stepping by 24 would land four
    // bytes early and give the audio size of record 1, 50 frames x 2 bytes = 100, instead of its
    // length.
    EXPECT_EQ(p.decoder.segments.segments[1].length, 50u);
}

TEST(NativeFormat, AStateNameFillingItsFieldIsCutThere)
{
    const std::string name28(28, 'n');
    MrvnWriter w = BaseWriter();
    Chunks chunks = w.BuildChunks();
    MrvnChunk* stat = Find(chunks, "Stat");
    // The name of state 1 starts at byte 40: 4 for the count, 32 for state 0 and 4 for the
    // playlist number. Its 28 bytes run to the end of the record, so only the size of the field
    // can end the name.
    std::memcpy(&stat->payload[4 + 32 + 4], name28.data(), 28);  // state 1, no NUL
    Parsed p(MrvnWriter::Assemble(chunks, w.AudioData()));
    ASSERT_TRUE(p.cursor->HasSubDecoder());
    EXPECT_EQ(p.decoder.states.names.count(name28), 1u);
    // One letter more than the stored name must not match on the first 28 letters, and an unknown
    // name queues nothing.
    p.cursor->SetInteractiveMusicState((name28 + "x").c_str());
    EXPECT_EQ(p.cursor->QueuedStates(), 0);
    p.cursor->SetInteractiveMusicState(name28.c_str());
    EXPECT_EQ(p.cursor->QueuedStates(), 1);
}

TEST(NativeFormat, MalformedFilesAreRefused)
{
    using ChunkEdit = std::function<void(Chunks&)>;
    using ByteEdit = std::function<void(std::vector<uint8_t>&)>;
    // A case edits either the chunks, before they are put together, or the finished bytes, for
    // damage to the header and chunk sizes that a chunk list cannot express. An empty function
    // leaves that stage alone.
    struct Case {
        const char* reason;
        ChunkEdit chunks;
        ByteEdit bytes;
        int formatTag;
    };
    const int pcm = MrvnWriter::kFormatPcm;
    // Several values sit right at a limit. An audio size of 198 is one frame short of 100 mono
    // 16-bit frames, which need 200 bytes. Cue 1 at 100 lies past the last frame, 99, and at 5 it
    // comes before cue 0 at 10. A "Stat" count of 0x40000000 times 32 bytes is 0 in 32-bit
    // arithmetic, so a wrapped product must not pass for a match. Moving "Plst" behind "Grps"
    // shows that groups need a playlist already read.
    const Case cases[] = {
        {"no \"MrvN\" magic", nullptr, [](std::vector<uint8_t>& b) { b[0] = 'X'; }, pcm},
        {"shorter than its header", nullptr, [](std::vector<uint8_t>& b) { b.resize(6); }, pcm},
        {"header size is not 16", nullptr, [](std::vector<uint8_t>& b) { b[4] = 12; }, pcm},
        {"audio data offset outside the file", nullptr,
         [](std::vector<uint8_t>& b) { PutLE32At(b, 20, (uint32_t)b.size() + 1); }, pcm},
        {"audio data offset outside the file", nullptr, [](std::vector<uint8_t>& b) { PutLE32At(b, 20, 31); }, pcm},
        {"a chunk runs past the chunk area", nullptr,
         [](std::vector<uint8_t>& b) { PutLE32At(b, FindId(b, "Segm") + 4, 0xFFFFFFF0u); }, pcm},
        {"a table chunk with no records", [](Chunks& c) { SetCount(c, "Segm", 0); }, nullptr, pcm},
        {"a table chunk whose size is not a whole number of records",
         [](Chunks& c) { Find(c, "Cues")->payload.push_back(0); }, nullptr, pcm},
        {"a table chunk whose size is not a whole number of records",
         [](Chunks& c) { SetCount(c, "Stat", 0x40000000u); }, nullptr, pcm},
        {"a table chunk with records too short",
         [](Chunks& c) {
             // Both records are cut from 24 to 20 bytes and the table is rebuilt around them, so
             // the payload is still a whole number of records and only the record length is at
             // fault.
             MrvnChunk* s = Find(c, "Segm");
             std::vector<std::vector<uint8_t>> r = {
                 std::vector<uint8_t>(s->payload.begin() + 4, s->payload.begin() + 24),
                 std::vector<uint8_t>(s->payload.begin() + 28, s->payload.begin() + 48)};
             *s = MrvnWriter::TableChunk("Segm", r);
         },
         nullptr, pcm},
        {"a table chunk appears twice", [](Chunks& c) { c.push_back(*Find(c, "Segm")); }, nullptr, pcm},
        {"a segment length out of range", [](Chunks& c) { SetField(c, "Segm", 1, 24, 8, 0); }, nullptr, pcm},
        {"segment audio outside the file", [](Chunks& c) { SetField(c, "Segm", 1, 24, 0, 0x7FFFFF00u); }, nullptr, pcm},
        {"segment audio shorter than its length", [](Chunks& c) { SetField(c, "Segm", 0, 24, 4, 198); }, nullptr, pcm},
        {"a cue names a segment that does not exist", [](Chunks& c) { SetField(c, "Cues", 0, 12, 4, 5); }, nullptr,
         pcm},
        {"a cue names a segment that does not exist", [](Chunks& c) { SetField(c, "Cues", 1, 12, 4, 0xFFFFFFFFu); },
         nullptr, pcm},
        {"a cue out of order or outside its segment", [](Chunks& c) { SetField(c, "Cues", 1, 12, 8, 100); }, nullptr,
         pcm},
        {"a cue out of order or outside its segment", [](Chunks& c) { SetField(c, "Cues", 1, 12, 8, 5); }, nullptr,
         pcm},
        {"a cue out of order or outside its segment", [](Chunks& c) { SetField(c, "Cues", 0, 12, 8, 0xFFFFFFFFu); },
         nullptr, pcm},
        {"a state plays a playlist that does not exist", [](Chunks& c) { SetField(c, "Stat", 1, 32, 0, 7); }, nullptr,
         pcm},
        {"a state plays a playlist that does not exist", [](Chunks& c) { SetField(c, "Stat", 1, 32, 0, 0xFFFFFFFEu); },
         nullptr, pcm},
        {"\"Trsn\" before \"Stat\"", [](Chunks& c) { MoveBefore(c, "Trsn", "Stat"); }, nullptr, pcm},
        {"a transition from a state that does not exist", [](Chunks& c) { SetField(c, "Trsn", 2, 16, 0, 9); }, nullptr,
         pcm},
        {"a transition names a rule that does not exist", [](Chunks& c) { SetField(c, "Trsn", 1, 16, 8, 4); }, nullptr,
         pcm},
        {"a group of a playlist that does not exist", [](Chunks& c) { SetField(c, "Grps", 1, 24, 0, 3); }, nullptr,
         pcm},
        {"a group of a playlist that does not exist", [](Chunks& c) { MoveBefore(c, "Plst", "Grpe"); }, nullptr, pcm},
        {"an element of a playlist that does not exist", [](Chunks& c) { SetField(c, "Grpe", 0, 32, 0, 0xFFFFFFFFu); },
         nullptr, pcm},
        {"an element of a group that does not exist", [](Chunks& c) { SetField(c, "Grpe", 1, 32, 8, 2); }, nullptr,
         pcm},
        {"an element index out of sequence", [](Chunks& c) { SetField(c, "Grpe", 1, 32, 4, 5); }, nullptr, pcm},
        {"an element names a segment that does not exist", [](Chunks& c) { SetField(c, "Grpe", 1, 32, 12, 9); },
         nullptr, pcm},
        {"a negative element weight", [](Chunks& c) { SetField(c, "Grpe", 0, 32, 28, 0xFFFFFFFFu); }, nullptr, pcm},
        {"no \"Afmt\" chunk", [](Chunks& c) { Remove(c, "Afmt"); }, nullptr, pcm},
        {"\"Afmt\" chunk too short", [](Chunks& c) { Find(c, "Afmt")->payload.resize(10); }, nullptr, pcm},
        {"a second \"Afmt\" chunk", [](Chunks& c) { c.push_back(*Find(c, "Afmt")); }, nullptr, pcm},
        {"unknown format tag", [](Chunks& c) { Find(c, "Afmt")->payload[0] = 3; }, nullptr, pcm},
        {"channel count out of range", [](Chunks& c) { Find(c, "Afmt")->payload[2] = 0; }, nullptr, pcm},
        {"channel count out of range", [](Chunks& c) { Find(c, "Afmt")->payload[2] = 9; }, nullptr, pcm},
        {"sample rate out of range", [](Chunks& c) { SetField(c, "Afmt", 0, 0, 0, 0); }, nullptr, pcm},
        {"PCM block align is not channels x 2", [](Chunks& c) { Find(c, "Afmt")->payload[8] = 3; }, nullptr, pcm},
        {"IMA ADPCM block align too small",
         [](Chunks& c) {
             // The block align is a 16-bit value in bytes 8 and 9, set here to 4. A mono IMA ADPCM
             // block starts with a 4-byte header, so nothing would be left for the codes.
             Find(c, "Afmt")->payload[8] = 4;
             Find(c, "Afmt")->payload[9] = 0;
         },
         nullptr, MrvnWriter::kFormatImaAdpcm},
    };
    for (const Case& c : cases) {
        MrvnWriter w = BaseWriter(c.formatTag);
        Chunks chunks = w.BuildChunks();
        if (c.chunks) c.chunks(chunks);
        std::vector<uint8_t> bytes = MrvnWriter::Assemble(chunks, w.AudioData());
        if (c.bytes) c.bytes(bytes);
        std::string log;
        Parsed p(bytes, &log);
        EXPECT_FALSE(p.cursor->HasSubDecoder()) << c.reason;
        EXPECT_EQ(p.cursor->GetTrackParams().samples, 0) << c.reason;
        EXPECT_EQ(p.cursor->GetTrackParams().channels, 0) << c.reason;
        // The search text runs from the prefix to the line break, so a longer reason that merely
        // begins the same way does not pass.
        EXPECT_NE(log.find(std::string("[MURV W2] Interactive music file refused: ") + c.reason + "\n"),
                  std::string::npos)
            << c.reason << "\n"
            << log;
        EXPECT_NE(log.find("Could not initialize Murv native subdecoder\n"), std::string::npos) << c.reason;
        // Every table is left empty.
        EXPECT_EQ(p.decoder.segments.count, 0) << c.reason;
        EXPECT_TRUE(p.decoder.cues.empty()) << c.reason;
        EXPECT_EQ(p.decoder.states.count, 0) << c.reason;
        EXPECT_EQ(p.decoder.playlists.GetNbPlaylists(), 0) << c.reason;
        // A refused cursor answers without crashing.
        char buffer[64];
        // gtest allows one capture of stdout at a time, so this one can start only because Parsed
        // has already ended its own. The text is thrown away.
        testing::internal::CaptureStdout();
        EXPECT_EQ(p.cursor->Decode(buffer, sizeof(buffer)), 0);
        EXPECT_FALSE(p.cursor->HasData());
        EXPECT_EQ(p.cursor->Seek(3u), -1);
        testing::internal::GetCapturedStdout();
    }
}

// The second cursor reads through a stream of its own, yet the tables must not be loaded twice:
// there are still two playlists, not four, and the new cursor knows the length of 150 as well.
TEST(NativeFormat, ASecondCursorSharesTheParsedTables)
{
    const std::vector<uint8_t> file = BaseWriter().Build();
    Parsed p(file);
    StreamMemoryBufferParams params{file.data(), (int)file.size(), false};
    StreamMemoryBuffer stream(params);
    StreamCursorInterface* sc = stream.CreateNewCursor();
    DecoderCursorInterface* second = p.decoder.CreateNewCursor(sc);
    EXPECT_EQ(second->GetTrackParams().samples, 150);
    EXPECT_EQ(p.decoder.playlists.GetNbPlaylists(), 2);
    p.decoder.DestroyCursor(second);
    stream.DestroyCursor(sc);
}

class NativeEngineTest : public murvtest::EngineTest {};

TEST_F(NativeEngineTest, TheEngineLoadsInteractiveMusicAsDecoderType4)
{
    DataHandle music = LoadMemory(BaseWriter().Build(), DECODER_TYPE_NATIVE);
    ASSERT_TRUE(engine->IsValid(music));
    EXPECT_FLOAT_EQ(engine->GetDuration(music), 150.0f / 22050.0f);

    testing::internal::CaptureStdout();
    // The WAV is well formed and is refused only because the caller names the decoder type: the
    // native decoder looks for its own magic. The engine then has no data source, so the handle is
    // not valid.
    DataHandle wav = LoadMemory(tools::MakePcm16Wav(Frames(100), 1, 22050), DECODER_TYPE_NATIVE);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(engine->IsValid(wav));
    EXPECT_NE(log.find("[MURV W2] Interactive music file refused: no \"MrvN\" magic\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[MURV W2] Could not create DataSource\n"), std::string::npos) << log;
}

}  // namespace
