// The sound engine's file system and the sound archive "sound.pack": the
// archive writer and the index round trip, the name rules, and bad archives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/murv/src/CZipReader.h"
#include "engine/murv/src/FileLimited.h"
#include "engine/murv/src/FileSystemInterface.h"
#include "engine/murv/src/StreamCFile.h"
#include "engine/murv/src/StreamCursorInterface.h"
#include "tests/TestSupport.h"
#include "tools/lib/SoundPackWriter.h"
#include "tools/lib/WavWriter.h"

using namespace murv;

namespace {

// Copies the characters without a terminator, so Text("GOAL!") is 5 bytes and the sizes and
// checksums in the tests count the visible text alone.
std::vector<uint8_t> Text(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Gives each test an empty temporary directory and the file system singleton. The singleton holds
// the archive and the directory stack, so TearDown destroys it to keep one test's settings out of
// the next.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Names are appended to dir as they are, so it has to end in a separator.
        dir = testsupport::MakeTempDir("murv_archive");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with fs still
        // null. TearDown is called even then.
        ASSERT_FALSE(dir.empty());
        fs = FileSystemInterface::GetInstance();
    }
    void TearDown() override { FileSystemInterface::DestroyInstance(); }

    // Returns the path even when the write failed, since EXPECT_TRUE goes on. A second call with
    // the default name in one test replaces the first pack.
    std::string WritePack(const tools::SoundPackWriter& w, const std::string& name = "sound.pack")
    {
        std::string path = dir + name;
        std::string err;
        EXPECT_TRUE(w.Write(path, &err)) << err;
        return path;
    }
    // The WAV writer serves here for any bytes: damaged packs and plain text go through it too.
    std::string WriteBytes(const std::vector<uint8_t>& bytes, const std::string& name)
    {
        std::string path = dir + name;
        EXPECT_TRUE(tools::WriteWavFile(path, bytes));
        return path;
    }
    // The whole content of a file opened through the file system, or "<none>".
    std::string ReadAll(const std::string& name)
    {
        FileInterface* f = fs->OpenFile(name.c_str(), MURV_FILE_READ_BINARY);
        if (!f) return "<none>";
        std::string s;
        char buf[256];
        int n;
        while ((n = f->Read(buf, 1, sizeof buf)) > 0) s.append(buf, (size_t)n);
        fs->CloseFile(f);
        return s;
    }

    std::string dir;
    // Not owned through this pointer; DestroyInstance in TearDown ends its life.
    FileSystemInterface* fs = nullptr;
};

TEST_F(ArchiveTest, RoundTripOfStoredAndDescriptorEntries)
{
    tools::SoundPackWriter w;
    w.AddStored("whistle.wav", Text("WHISTLE-DATA"));
    // The last argument moves the sizes into a record behind the data, so the scan cannot take
    // them from the entry's header.
    w.AddStored("goal.wav", Text("GOAL!"), true);
    w.AddStored("crowd/busy.wav", Text("crowd noise"), true);
    // The three flags are ignore case, ignore paths, and look in the archive before the disk. With
    // paths ignored, the entry stored as "crowd/busy.wav" answers to "busy.wav" below.
    ASSERT_EQ(fs->SetArchive(WritePack(w).c_str(), false, true, true), 0);
    ASSERT_NE(fs->GetArchive(), nullptr);
    EXPECT_EQ(fs->GetArchive()->getFileCount(), 3);  // the central directory is not read
    EXPECT_EQ(ReadAll("whistle.wav"), "WHISTLE-DATA");
    EXPECT_EQ(ReadAll("goal.wav"), "GOAL!");  // sizes from the size record
    EXPECT_EQ(ReadAll("busy.wav"), "crowd noise");
    const SZipFileEntry* e = fs->GetArchive()->findEntry("goal.wav");
    ASSERT_NE(e, nullptr);
    // The index entry has to carry the values from the size record: 5 bytes for "GOAL!" and the
    // checksum of the same text.
    EXPECT_EQ(e->header.uncompressedSize, 5u);
    EXPECT_EQ(e->header.crc32, tools::SoundPackCrc(Text("GOAL!")));
    const SZipFileEntry* busy = fs->GetArchive()->findEntry("busy.wav");
    ASSERT_NE(busy, nullptr);
    // The directory part keeps its trailing '/', and zipFileName keeps the full stored name even
    // when lookups ignore paths.
    EXPECT_EQ(busy->path, "crowd/");
    EXPECT_EQ(busy->zipFileName, "crowd/busy.wav");
}

// One lookup: the name asked for, the two name flags given to SetArchive, and what ReadAll must
// return.
struct LookupCase {
    const char* query;
    bool ignoreCase;
    bool ignorePaths;
    const char* expected;  // content, or "<none>"
};

TEST_F(ArchiveTest, NameRules)
{
    // The two kick.wav entries share a name only when paths are ignored. The other two entries
    // test the backslash and mixed case.
    tools::SoundPackWriter w;
    w.AddStored("sfx/kick.wav", Text("first kick"));
    w.AddStored("music/kick.wav", Text("second kick"));
    w.AddStored("sounds\\header.wav", Text("backslash"));
    w.AddStored("Menu/Confirm.WAV", Text("confirm"));
    const std::string pack = WritePack(w);
    // With paths ignored, a query is cut after its last '/' or '\', but a stored name only at '/'.
    // So "sounds\header.wav" stays whole in the index while the query shrinks to "header.wav", and
    // the two never meet. With paths kept, both sides are compared in full and match.
    const LookupCase cases[] = {
        // The later of two entries with one name wins.
        {"kick.wav", false, true, "second kick"},
        {"data\\sounds\\kick.wav", false, true, "second kick"},
        {"a/b/kick.wav", false, true, "second kick"},
        // Only '/' splits stored names.
        {"header.wav", false, true, "<none>"},
        {"sounds\\header.wav", false, true, "<none>"},  // the query is cut at '\'
        {"Kick.wav", false, true, "<none>"},
        {"Confirm.WAV", false, true, "confirm"},
        {"confirm.wav", false, true, "<none>"},
        {"CONFIRM.wav", true, true, "confirm"},
        {"music/kick.wav", false, false, "second kick"},
        {"sfx/kick.wav", false, false, "first kick"},
        {"kick.wav", false, false, "<none>"},
        {"sounds\\header.wav", false, false, "backslash"},
        {"MENU/confirm.wav", true, false, "confirm"},
    };
    for (const LookupCase& c : cases) {
        // The name flags belong to the archive being set, so each row sets the pack again.
        ASSERT_EQ(fs->SetArchive(pack.c_str(), c.ignoreCase, c.ignorePaths, true), 0);
        EXPECT_EQ(ReadAll(c.query), c.expected) << c.query << " case " << c.ignoreCase << " paths " << c.ignorePaths;
    }
}

TEST_F(ArchiveTest, ADeflatedEntryIsIndexedButNotOpened)
{
    tools::SoundPackWriter w;
    // The entry has 5 packed bytes and claims 1000 unpacked. The scan must advance by the packed
    // size; a step of 1000 would leave the file and lose after.wav. The text is no real deflate
    // stream, so the test relies on nothing trying to unpack it.
    w.AddPacked("packed.wav", tools::SoundPackWriter::kMethodDeflated, Text("xyzzy"), 1000, 0);
    w.AddStored("after.wav", Text("after"));
    ASSERT_EQ(fs->SetArchive(WritePack(w).c_str(), false, true, true), 0);
    EXPECT_EQ(fs->GetArchive()->getFileCount(), 2);
    int offset = 0, size = 0;
    EXPECT_FALSE(fs->GetArchive()->getFileInfo("packed.wav", offset, size));
    EXPECT_EQ(ReadAll("packed.wav"), "<none>");
    EXPECT_EQ(ReadAll("after.wav"), "after");  // the scan stepped over it
}

TEST_F(ArchiveTest, ALongNameEndsTheScanWithoutOverflow)
{
    tools::SoundPackWriter w;
    w.AddStored("before.wav", Text("before"));
    // A name of 2,000 bytes does not fit the name buffer. The scan stops there, so what was
    // indexed before stays usable and everything behind it is lost, yet SetArchive still reports
    // success.
    w.AddStored(std::string(2000, 'n'), Text("long"));
    w.AddStored("after.wav", Text("after"));
    ASSERT_EQ(fs->SetArchive(WritePack(w).c_str(), false, true, true), 0);
    EXPECT_EQ(fs->GetArchive()->getFileCount(), 1);
    EXPECT_EQ(ReadAll("before.wav"), "before");
    EXPECT_EQ(ReadAll("after.wav"), "<none>");
    // 1,023 bytes still fit the name buffer.
    tools::SoundPackWriter ok;
    ok.AddStored(std::string(1023, 'm'), Text("max"));
    ASSERT_EQ(fs->SetArchive(WritePack(ok, "max.pack").c_str(), false, true, true), 0);
    EXPECT_EQ(ReadAll(std::string(1023, 'm')), "max");
}

TEST_F(ArchiveTest, TruncatedAndLyingArchives)
{
    tools::SoundPackWriter w;
    w.AddStored("one.wav", Text("one"));
    w.AddStored("two.wav", Text("two two"));
    // Each case below damages its own copy of this intact two-entry archive.
    std::vector<uint8_t> bytes = w.Build();
    // Cut in the middle of the second entry's data: the first stays usable.
    const size_t secondData = 30 + 7 + 3 + 30 + 7;
    // The second entry's data starts at byte 77: a 30-byte header, a 7-byte name and 3 data bytes,
    // then another header and name. The cut at 79 keeps two of its seven bytes and also drops the
    // central directory.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + (long)secondData + 2);
    ASSERT_EQ(fs->SetArchive(WriteBytes(cut, "cut.pack").c_str(), false, true, true), 0);
    EXPECT_EQ(fs->GetArchive()->getFileCount(), 1);
    EXPECT_EQ(ReadAll("one.wav"), "one");
    EXPECT_EQ(ReadAll("two.wav"), "<none>");
    // A stored entry whose size reaches past the archive is left out; the
    // scan goes on from its (in-file) data size.
    std::vector<uint8_t> lying = bytes;
    // Bytes 22 to 25 of a ZIP local header are the uncompressed size, low byte first, here
    // 0x7FFFFFFF. The compressed size at 18 to 21 still says 3, which is why the scan finds the
    // second entry.
    lying[22] = 0xFF;
    lying[23] = 0xFF;
    lying[24] = 0xFF;
    lying[25] = 0x7F;
    ASSERT_EQ(fs->SetArchive(WriteBytes(lying, "lying.pack").c_str(), false, true, true), 0);
    EXPECT_EQ(ReadAll("one.wav"), "<none>");
    EXPECT_EQ(ReadAll("two.wav"), "two two");
    // A data size past the end ends the scan.
    std::vector<uint8_t> huge = bytes;
    // Bytes 18 to 21 become 0xFF0000F0: over four billion unsigned, negative as a signed 32-bit
    // int. Neither reading may move the scan to a bad place, so even the first entry is not
    // indexed.
    huge[18] = 0xF0;
    huge[21] = 0xFF;
    ASSERT_EQ(fs->SetArchive(WriteBytes(huge, "huge.pack").c_str(), false, true, true), 0);
    EXPECT_EQ(fs->GetArchive()->getFileCount(), 0);
    // "GBMP" starts an entry too; anything else ends the scan.
    std::vector<uint8_t> gbmp = bytes;
    std::memcpy(gbmp.data(), "GBMP", 4);
    ASSERT_EQ(fs->SetArchive(WriteBytes(gbmp, "gbmp.pack").c_str(), false, true, true), 0);
    EXPECT_EQ(fs->GetArchive()->getFileCount(), 2);
    std::vector<uint8_t> junk = bytes;
    // One wrong signature byte at the start leaves an empty index, but the archive itself still
    // counts as set and SetArchive returns 0.
    junk[0] = 'X';
    ASSERT_EQ(fs->SetArchive(WriteBytes(junk, "junk.pack").c_str(), false, true, true), 0);
    EXPECT_EQ(fs->GetArchive()->getFileCount(), 0);
}

TEST_F(ArchiveTest, ArchiveFirstOrDiskFirst)
{
    tools::SoundPackWriter w;
    w.AddStored("both.wav", Text("from the archive"));
    const std::string pack = WritePack(w);
    WriteBytes(Text("from the disk"), "both.wav");
    const std::string onDisk = dir + "both.wav";
    ASSERT_EQ(fs->SetArchive(pack.c_str(), false, true, true), 0);
    EXPECT_EQ(ReadAll(onDisk), "from the archive");  // looked up by its last component
    // Same pack, with only the last flag changed: the disk is now tried first and the archive is
    // the fallback.
    ASSERT_EQ(fs->SetArchive(pack.c_str(), false, true, false), 0);
    EXPECT_EQ(ReadAll(onDisk), "from the disk");
    EXPECT_EQ(ReadAll("both.wav"), "from the archive");  // not on disk under this name
    // A failed SetArchive also drops the archive set before, so "both.wav" is gone afterwards
    // while the full disk path still opens.
    EXPECT_EQ(fs->SetArchive((dir + "missing.pack").c_str(), false, true, true), -1);
    EXPECT_EQ(fs->GetArchive(), nullptr);
    EXPECT_EQ(ReadAll("both.wav"), "<none>");
    EXPECT_EQ(ReadAll(onDisk), "from the disk");
}

TEST_F(ArchiveTest, EntriesOpenedTogetherKeepTheirPositions)
{
    tools::SoundPackWriter w;
    // Each entry repeats its own letter, so a read that strayed into the other entry would show.
    w.AddStored("a.wav", Text("AAAAAAAAAA"));
    w.AddStored("b.wav", Text("BBBBBBBBBB"));
    ASSERT_EQ(fs->SetArchive(WritePack(w).c_str(), false, true, true), 0);
    FileInterface* a = fs->OpenFile("a.wav", MURV_FILE_READ_BINARY);
    FileInterface* b = fs->OpenFile("b.wav", MURV_FILE_READ_BINARY);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    char x[4] = {}, y[4] = {};
    EXPECT_EQ(a->Read(x, 1, 3), 3);
    EXPECT_EQ(b->Read(y, 1, 3), 3);
    // Reads of a and b alternate. A shared position would be moved by b's read; a instead goes on
    // from 3 and stands at 6.
    EXPECT_EQ(a->Read(x, 1, 3), 3);
    EXPECT_EQ(std::string(x, 3), "AAA");
    EXPECT_EQ(std::string(y, 3), "BBB");
    EXPECT_EQ(a->Tell(), 6);
    fs->CloseFile(a);
    fs->CloseFile(b);
    EXPECT_EQ(fs->CloseFile(nullptr), -1);
}

TEST_F(ArchiveTest, WindowReadsAndSeeks)
{
    tools::SoundPackWriter w;
    // Puts thirty.wav behind other data, so positions that were counted from the archive's start
    // would come out wrong.
    w.AddStored("pad.wav", Text("padding"));
    std::vector<uint8_t> thirty(30);
    // Each byte holds its own index, so a value read back tells where it came from.
    for (int i = 0; i < 30; ++i) thirty[(size_t)i] = (uint8_t)i;
    w.AddStored("thirty.wav", thirty);
    ASSERT_EQ(fs->SetArchive(WritePack(w).c_str(), false, true, true), 0);
    FileInterface* f = fs->OpenFile("thirty.wav", MURV_FILE_READ_BINARY);
    ASSERT_NE(f, nullptr);
    uint8_t buf[40];
    // Only whole elements count: 30 bytes hold 7 elements of 4, which is 28 bytes. The last 2 are
    // not consumed, so Tell gives 28 and the next read of 4-byte elements returns 0.
    EXPECT_EQ(f->Read(buf, 4, 10), 7);
    EXPECT_EQ(f->Tell(), 28);
    EXPECT_EQ(buf[27], 27);
    EXPECT_EQ(f->Read(buf, 4, 10), 0);
    EXPECT_EQ(f->Seek(0, MURV_SEEK_END), 0);
    EXPECT_EQ(f->Tell(), 30);
    // Lands on 30 - 5 = 25, so a request for 10 bytes gets the last 5.
    EXPECT_EQ(f->Seek(-5, MURV_SEEK_END), 0);
    EXPECT_EQ(f->Read(buf, 1, 10), 5);
    EXPECT_EQ(buf[0], 25);
    // The end itself, 30, is a valid position, but 31 is refused and the position stays where the
    // last read left it.
    EXPECT_EQ(f->Seek(31, MURV_SEEK_SET), -1);
    EXPECT_EQ(f->Tell(), 30);
    // Unlike a seek past the end, a seek before the start leaves the position at -1, and reads
    // give nothing from there.
    EXPECT_EQ(f->Seek(-1, MURV_SEEK_SET), -1);
    EXPECT_EQ(f->Tell(), -1);
    EXPECT_EQ(f->Read(buf, 1, 1), 0);
    // An unknown origin is refused and leaves the position as it was.
    EXPECT_EQ(f->Seek(3, (MurvFileSeekOrigin)9), -1);
    EXPECT_EQ(f->Tell(), -1);
    EXPECT_EQ(f->Write(buf, 1, 1), 0);
    fs->CloseFile(f);
}

TEST_F(ArchiveTest, FileStreamsReadArchiveEntries)
{
    tools::SoundPackWriter w;
    // The sizes lie behind the data here as well, so Size must come from the index.
    w.AddStored("hundred.wav", std::vector<uint8_t>(100, 7), true);
    ASSERT_EQ(fs->SetArchive(WritePack(w).c_str(), false, true, true), 0);
    StreamCFile stream("sounds/hundred.wav");
    EXPECT_EQ(stream.Size(), 100);
    StreamCursorInterface* cur = stream.CreateNewCursor();
    ASSERT_NE(cur, nullptr);
    unsigned char buf[128];
    EXPECT_EQ(cur->Read(buf, 128), 100);
    EXPECT_TRUE(cur->EndOfStream());
    // A stream cursor counts its end differently from a FileInterface: offset 0 from the end is
    // the last byte, 99 of 100, where the file above went to 30 of 30.
    EXPECT_EQ(cur->Seek(0, STREAM_SEEK_END), 0);
    EXPECT_EQ(cur->Tell(), 99);
    // The stream takes back the cursor it made, before it goes out of scope itself.
    stream.DestroyCursor(cur);
}

TEST_F(ArchiveTest, DirectoriesAndAccessModes)
{
    WriteBytes(Text("in dir"), "indir.wav");
    // No archive is set in this test and nothing is pushed yet, so a bare name does not reach the
    // temporary directory.
    EXPECT_EQ(ReadAll("indir.wav"), "<none>");
    EXPECT_EQ(fs->PushDirectory(dir.c_str()), 0);
    EXPECT_EQ(ReadAll("indir.wav"), "in dir");
    // Pushing does not check that the directory exists. Only the top of the stack is searched, so
    // the good directory below it no longer helps until the pop.
    EXPECT_EQ(fs->PushDirectory("/nowhere/"), 0);
    EXPECT_EQ(ReadAll("indir.wav"), "<none>");
    fs->PopDirectory();
    EXPECT_EQ(ReadAll("indir.wav"), "in dir");
    fs->PopDirectory();
    fs->PopDirectory();  // an empty stack is left alone
    EXPECT_EQ(fs->PushDirectory(nullptr), -1);
    // The file exists, so the null result comes from the access mode 12 alone.
    EXPECT_EQ(fs->OpenFile((dir + "indir.wav").c_str(), (MurvFileAccessMode)12), nullptr);
    FileInterface* text = fs->OpenFile((dir + "indir.wav").c_str(), MURV_FILE_READ_TEXT);
    ASSERT_NE(text, nullptr);
    fs->CloseFile(text);
}

// One call of GetDirectory. The capacity includes the terminator.
struct DirectoryCase {
    const char* path;
    int capacity;
    int result;
    const char* destination;  // after the call (starts as "old")
};

TEST(FileSystemTest, GetDirectory)
{
    // A path without a separator fails but empties the destination, while a buffer that is too
    // small fails and leaves the destination untouched.
    const DirectoryCase cases[] = {
        {"sounds/sfx/kick.wav", 64, 0, "sounds/sfx/"},
        {"kick.wav", 64, -1, ""},
        {"/kick.wav", 64, 0, "/"},
        {"abc/d", 4, -1, "old"},  // "abc/" needs 5 bytes
        {"abc/d", 5, 0, "abc/"},
    };
    for (const DirectoryCase& c : cases) {
        // Filled afresh for each row, so "old" afterwards proves that nothing was written.
        char dest[64] = "old";
        EXPECT_EQ(FileSystemInterface::GetDirectory(dest, c.capacity, c.path), c.result) << c.path;
        EXPECT_STREQ(dest, c.destination) << c.path;
    }
    char dest[8];
    EXPECT_EQ(FileSystemInterface::GetDirectory(nullptr, 8, "a/b"), -1);
    EXPECT_EQ(FileSystemInterface::GetDirectory(dest, 8, nullptr), -1);
}

}  // namespace
