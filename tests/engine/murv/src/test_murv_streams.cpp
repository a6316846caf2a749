// Sound engine streams: memory buffers and files, their cursors.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/murv/src/DecoderRaw.h"
#include "engine/murv/src/FileSystemInterface.h"
#include "engine/murv/src/MurvMemory.h"
#include "engine/murv/src/StreamCFile.h"
#include "engine/murv/src/StreamCursorInterface.h"
#include "engine/murv/src/StreamMemoryBuffer.h"
#include "src/system/MemoryTally.h"
#include "tests/TestSupport.h"
#include "tools/lib/WavWriter.h"

using namespace murv;

namespace {

// Runs memory streams and file streams through the same kind of checks over bytes that equal their
// own offsets, so a value read back tells where it came from (a count above 256 would repeat). One
// seek table serves both kinds, though the file test takes just the rows that succeed. Streams
// hand out cursors, and each cursor goes back to its stream before the stream is deleted. The file
// tests share a fixture that writes the 100 bytes to a temporary directory and drops the file
// system instance afterwards.
std::vector<uint8_t> Bytes(int n)
{
    std::vector<uint8_t> v((size_t)n);
    for (int i = 0; i < n; ++i) v[(size_t)i] = (uint8_t)i;
    return v;
}

// In the refused rows the start and the final position are equal, which is how the table states
// that a failed seek leaves a memory cursor where it was.
struct SeekCase {
    int offset;
    // From the end, the target is 99 minus the offset: 1 gives 98, -1 gives 100, and -2 would give
    // 101 and is refused. The last row passes 7 as its origin, which returns 0 and does not move
    // the cursor.
    int origin;
    int start;     // position before the seek
    int result;    // 0 or -1
    int position;  // position after
};

// A 100-byte stream; origin 2 counts back from the last byte.
const SeekCase kSeekCases[] = {
    {0, STREAM_SEEK_END, 0, 0, 99},   {1, STREAM_SEEK_END, 0, 0, 98},   {100, STREAM_SEEK_SET, 0, 0, 100},
    {101, STREAM_SEEK_SET, 7, -1, 7}, {-1, STREAM_SEEK_SET, 7, -1, 7},  {10, STREAM_SEEK_CUR, 50, 0, 60},
    {-51, STREAM_SEEK_CUR, 50, -1, 50}, {-1, STREAM_SEEK_END, 0, 0, 100}, {-2, STREAM_SEEK_END, 3, -1, 3},
    {42, 7, 30, 0, 30},
};

TEST(MemoryStreamTest, SeekTargets)
{
    std::vector<uint8_t> data = Bytes(100);
    // The last field false makes the stream refer to the vector's bytes, so the vector must
    // outlive the stream.
    StreamMemoryBufferParams p{data.data(), 100, false};
    StreamMemoryBuffer stream(p);
    for (const SeekCase& c : kSeekCases) {
        // A new cursor for each row keeps one row's position from reaching the next.
        StreamCursorInterface* cur = stream.CreateNewCursor();
        ASSERT_EQ(cur->Seek(c.start, STREAM_SEEK_SET), 0);
        EXPECT_EQ(cur->Seek(c.offset, c.origin), c.result) << c.offset << "/" << c.origin;
        EXPECT_EQ(cur->Tell(), c.position) << c.offset << "/" << c.origin;
        stream.DestroyCursor(cur);
    }
}

TEST(MemoryStreamTest, ReadAtTheEndGivesTheRestThenEndOfStream)
{
    std::vector<uint8_t> data = Bytes(100);
    StreamMemoryBufferParams p{data.data(), 100, true};
    StreamMemoryBuffer stream(p);
    StreamCursorInterface* cur = stream.CreateNewCursor();
    ASSERT_EQ(cur->Seek(90, STREAM_SEEK_SET), 0);
    unsigned char buf[64] = {};
    EXPECT_FALSE(cur->EndOfStream());
    // From 90, only 10 of the 64 bytes asked for are left; a short count is a normal result, and 0
    // follows once nothing remains.
    EXPECT_EQ(cur->Read(buf, 64), 10);
    EXPECT_EQ(buf[0], 90);
    EXPECT_EQ(buf[9], 99);
    EXPECT_TRUE(cur->EndOfStream());
    EXPECT_EQ(cur->Read(buf, 64), 0);
    EXPECT_EQ(cur->Read(nullptr, 64), 0);
    cur->Seek(99, STREAM_SEEK_SET);
    EXPECT_FALSE(cur->EndOfStream());  // one byte is left
    EXPECT_TRUE(cur->AllowBufferReference());
    stream.DestroyCursor(cur);
    // Handing back a null cursor is accepted and does nothing the test has to account for.
    stream.DestroyCursor(nullptr);
}

TEST(MemoryStreamTest, CopyOwnsItsBytesAndReferenceDoesNot)
{
    std::vector<uint8_t> data = Bytes(16);
    {
        StreamMemoryBufferParams p{data.data(), 16, true};
        StreamMemoryBuffer copy(p);
        EXPECT_NE(copy.GetData(), data.data());
        // The caller's byte changes after the copy was made, so the copy must still show the old
        // 0.
        data[0] = 200;
        EXPECT_EQ(copy.GetData()[0], 0);
    }
    {
        StreamMemoryBufferParams p{data.data(), 16, false};
        StreamMemoryBuffer ref(p);
        EXPECT_EQ(ref.GetData(), data.data());
    }
    EXPECT_EQ(data[0], 200);  // the caller's bytes survive (the sanitizer build checks frees)
    // A stream built without parameters still gives a real cursor, one that is at its end from the
    // start.
    StreamMemoryBuffer empty;
    StreamCursorInterface* cur = empty.CreateNewCursor();
    unsigned char b[4];
    EXPECT_EQ(empty.Size(), 0);
    EXPECT_TRUE(cur->EndOfStream());
    EXPECT_EQ(cur->Read(b, 4), 0);
    empty.DestroyCursor(cur);
}

// A buffer handed over is the stream's own bytes (no second copy), counted
// once in the sound tally while the stream lives, and freed with it.
TEST(MemoryStreamTest, AnAdoptedBufferIsNotCopiedAndIsCountedOnce)
{
    // The tally is shared by the whole program, so the test compares against a starting value and
    // not against 0.
    const int64_t before = memtally::Held(memtally::kSounds);
    // The stream will free these bytes itself, so they come from the engine's own allocator and
    // the test must not free them.
    unsigned char* bytes = static_cast<unsigned char*>(MurvAlloc(4096));
    ASSERT_NE(bytes, nullptr);
    bytes[4095] = 9;
    StreamMemoryBufferParams p;
    p.data = bytes;
    p.size = 4096;
    p.adopt = true;
    StreamInterface* stream = StreamMemoryBufferFactory(&p);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(static_cast<StreamMemoryBuffer*>(stream)->GetData(), bytes);
    EXPECT_EQ(stream->Size(), 4096);
    EXPECT_EQ(memtally::Held(memtally::kSounds), before + 4096);
    {
        // This copy reads the adopted bytes, so it has to be made while their stream lives. It
        // adds a second 4096 to the tally, which must be gone again after the block.
        StreamMemoryBufferParams c{bytes, 4096, true};
        StreamMemoryBuffer copy(c);
        EXPECT_EQ(memtally::Held(memtally::kSounds), before + 2 * 4096);
        EXPECT_EQ(copy.GetData()[4095], 9);
    }
    MurvDelete(stream);  // frees the adopted bytes (the sanitizer build checks)
    EXPECT_EQ(memtally::Held(memtally::kSounds), before);
}

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testsupport::MakeTempDir("murv_streams");
        ASSERT_FALSE(dir.empty());
        path = dir + "hundred.bin";
        // The writer puts the bytes down as given, with no header added: the file is 100 bytes
        // long and offsets match values.
        ASSERT_TRUE(tools::WriteWavFile(path, Bytes(100)));
    }
    void TearDown() override { FileSystemInterface::DestroyInstance(); }
    std::string dir;
    std::string path;
};

TEST_F(FileStreamTest, SeekReadAndTell)
{
    // The factory takes its path as an untyped pointer, hence the cast from the string's
    // characters.
    StreamInterface* stream = StreamCFileFactory((void*)path.c_str());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Size(), 100);
    EXPECT_EQ(stream->GetType(), STREAM_TYPE_CFILE);
    StreamCursorInterface* cur = stream->CreateNewCursor();
    ASSERT_NE(cur, nullptr);
    for (const SeekCase& c : kSeekCases) {
        if (c.result != 0) continue;  // a failed file seek forgets the position
        ASSERT_EQ(cur->Seek(c.start, STREAM_SEEK_SET), 0);
        EXPECT_EQ(cur->Seek(c.offset, c.origin), 0) << c.offset << "/" << c.origin;
        EXPECT_EQ(cur->Tell(), c.position) << c.offset << "/" << c.origin;
    }
    EXPECT_EQ(cur->Seek(101, STREAM_SEEK_SET), -1);
    unsigned char buf[64];
    // After the refused seek above, a file cursor has no position to go on from, so an absolute
    // seek comes before the read.
    ASSERT_EQ(cur->Seek(90, STREAM_SEEK_SET), 0);
    EXPECT_EQ(cur->Read(buf, 64), 10);
    EXPECT_EQ(buf[9], 99);
    EXPECT_EQ(cur->Tell(), 100);
    EXPECT_FALSE(cur->AllowBufferReference());
    stream->DestroyCursor(cur);
    MurvDelete(stream);
}

// A C file reports its end only once a read has gone past it. The cursor has to report it as soon
// as byte 99 is consumed, and not before, or a loop would lose or repeat data.
TEST_F(FileStreamTest, EndOfStreamOnlyAfterTheLastByte)
{
    StreamInterface* stream = StreamCFileFactory((void*)path.c_str());
    StreamCursorInterface* cur = stream->CreateNewCursor();
    ASSERT_EQ(cur->Seek(99, STREAM_SEEK_SET), 0);
    EXPECT_FALSE(cur->EndOfStream());  // the last byte is still there
    unsigned char b = 0;
    EXPECT_EQ(cur->Read(&b, 1), 1);
    EXPECT_EQ(b, 99);
    EXPECT_TRUE(cur->EndOfStream());
    stream->DestroyCursor(cur);
    MurvDelete(stream);
}

TEST_F(FileStreamTest, ALoopingRawCursorOverAFileKeepsTheLastByte)
{
    StreamInterface* stream = StreamCFileFactory((void*)path.c_str());
    // One channel of 8 bits makes a frame one byte, so 100 samples cover the file exactly.
    TrackParams tp{1, 22050, 8, 100};
    DecoderRaw raw(tp);
    StreamCursorInterface* sc = stream->CreateNewCursor();
    DecoderCursorInterface* c = raw.CreateNewCursor(sc);
    c->SetLoop(true);
    unsigned char out[150];
    // The request takes the 100 bytes and then the first 50 again. If the end were noticed one
    // byte early, index 99 would hold 0.
    ASSERT_EQ(c->Decode(out, 150), 150);
    for (int i = 0; i < 150; ++i) EXPECT_EQ(out[i], i % 100) << i;
    // The decoder's cursor reads through the stream's cursor, so it is destroyed first.
    raw.DestroyCursor(c);
    stream->DestroyCursor(sc);
    MurvDelete(stream);
}

TEST_F(FileStreamTest, TwoCursorsKeepTheirOwnPositions)
{
    StreamInterface* stream = StreamCFileFactory((void*)path.c_str());
    StreamCursorInterface* a = stream->CreateNewCursor();
    StreamCursorInterface* b = stream->CreateNewCursor();
    unsigned char x[3], y[3];
    a->Seek(10, STREAM_SEEK_SET);
    // The other cursor has already moved to 10. With a shared file position this read would start
    // there and not at 0.
    EXPECT_EQ(b->Read(y, 3), 3);
    EXPECT_EQ(a->Read(x, 3), 3);
    EXPECT_EQ(x[0], 10);
    EXPECT_EQ(y[0], 0);
    EXPECT_EQ(b->Tell(), 3);
    EXPECT_EQ(a->Tell(), 13);
    stream->DestroyCursor(a);
    stream->DestroyCursor(b);
    MurvDelete(stream);
}

TEST_F(FileStreamTest, AMissingFileHasSizeZeroAndNoCursor)
{
    std::string missing = dir + "missing.wav";
    testing::internal::CaptureStdout();
    StreamInterface* stream = StreamCFileFactory((void*)missing.c_str());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[MURV W1] Init could not access " + missing + "\n");
    EXPECT_EQ(stream->Size(), 0);
    // The factory gives a stream object even for a missing file, so the null shows up here, and
    // the stream still has to be deleted.
    EXPECT_EQ(stream->CreateNewCursor(), nullptr);
    MurvDelete(stream);
}

TEST_F(FileStreamTest, AFileGoneBeforeTheCursorGivesACursorWithoutData)
{
    StreamInterface* stream = StreamCFileFactory((void*)path.c_str());
    // The file is opened when a cursor is created, not by the factory. Removing it in between
    // makes that opening fail while the stream exists.
    std::remove(path.c_str());
    testing::internal::CaptureStdout();
    StreamCursorInterface* cur = stream->CreateNewCursor();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[MURV W2] Could not load file " + path + "\n\n");
    ASSERT_NE(cur, nullptr);
    unsigned char b[4];
    EXPECT_EQ(cur->Read(b, 4), 0);
    EXPECT_EQ(cur->Tell(), -1);
    EXPECT_TRUE(cur->EndOfStream());
    EXPECT_EQ(cur->Seek(0, STREAM_SEEK_SET), -1);
    // A cursor without a file is still an object that has to be handed back.
    stream->DestroyCursor(cur);
    MurvDelete(stream);
}

}  // namespace
