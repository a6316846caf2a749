// Byte streams: typed readers and writers, file open modes and path roots,
// bounds of the memory stream.
#include <gtest/gtest.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"

namespace {

// mkdtemp rewrites the six X characters in place, so the template is copied into a writable,
// null-terminated buffer first. An unset or empty variable falls back to /tmp. A failure comes
// back as an empty string, which SetUp asserts on.
std::string MakeTempDir()
{
    const char* base = std::getenv("TOLVANE_TEST_TMP");
    std::string tmpl = std::string(base && base[0] ? base : "/tmp") + "/streams-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const char* dir = mkdtemp(buf.data());
    return dir ? std::string(dir) : std::string();
}

// Callback for nftw: a nonzero result stops the walk, so the first entry that cannot be removed
// ends the clean-up. ::remove handles both files and empty directories.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

// FTW_DEPTH visits the contents before their directory, which must be empty before it can be
// removed. FTW_PHYS does not follow symbolic links, so nothing they point to is deleted.
void RemoveTree(const std::string& dir)
{
    // TearDown also runs after a failed SetUp, when no folder was made and the name is still
    // empty.
    if (!dir.empty())
        nftw(dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// The assertions leave only this helper when they fail. The calling test is marked as failed but
// carries on with its next statement.
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    // data() of an empty vector may be null, so fwrite is skipped. Opening with "wb" has already
    // created the file with length 0, which the cases without input bytes rely on.
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

// A file that cannot be opened gives the same empty result as a file of length 0, so callers
// cannot tell the two apart from this value.
std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::vector<unsigned char> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    // An int rather than a char keeps EOF distinct from the byte 0xFF.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out.push_back((unsigned char)c);
    std::fclose(f);
    return out;
}

// Points both path roots into a scratch folder for the test's lifetime.
class StreamFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The roots are saved before the first assertion, so TearDown has valid contents to put
        // back even if no folder could be made.
        std::memcpy(m_savedData, g_moudlePath, sizeof(m_savedData));
        std::memcpy(m_savedSave, g_saveDataPath, sizeof(m_savedSave));
        m_dir = MakeTempDir();
        ASSERT_FALSE(m_dir.empty());
        // The data root ends in a slash, while the save root is a prefix glued to the name:
        // "write.bin" in the save area becomes "KX_write.bin" in the scratch folder.
        std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s/", m_dir.c_str());
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%s/KX_", m_dir.c_str());
        SetGameResourceManager(nullptr);
    }
    void TearDown() override
    {
        std::memcpy(g_moudlePath, m_savedData, sizeof(m_savedData));
        std::memcpy(g_saveDataPath, m_savedSave, sizeof(m_savedSave));
        RemoveTree(m_dir);
    }
    std::string m_dir;

private:
    // Both arrays are copied whole with memcpy in each direction, so their size must not exceed
    // that of the global path buffers.
    char m_savedData[512];
    char m_savedSave[512];
};

// One typed-reader case: input bytes and the expected value.
struct ReadCase {
    const char* op;
    std::vector<unsigned char> bytes;
    // Wide enough for the full signed and unsigned 32-bit ranges, so one field serves every
    // reader.
    long long expected;
};

// Widening to long long keeps the signedness of each reader's result: four 0xFF bytes stay -1 for
// ReadIntLE and 4294967295 for ReadUIntLE. An unknown name is reported as a nonfatal failure and
// yields 0.
long long DoRead(CStream& s, const std::string& op)
{
    if (op == "ReadByte") return s.ReadByte();
    if (op == "ReadUByte") return s.ReadUByte();
    if (op == "ReadShortLE") return s.ReadShortLE();
    if (op == "ReadUShortLE") return s.ReadUShortLE();
    if (op == "ReadIntLE") return s.ReadIntLE();
    if (op == "ReadUIntLE") return s.ReadUIntLE();
    if (op == "ReadShortBE") return s.ReadShortBE();
    if (op == "ReadUShortBE") return s.ReadUShortBE();
    if (op == "ReadIntBE") return s.ReadIntBE();
    if (op == "ReadUIntBE") return s.ReadUIntBE();
    ADD_FAILURE() << "unknown op " << op;
    return 0;
}

const std::vector<ReadCase>& ReadCases()
{
    // The same bytes recur with different readers to separate sign and byte order. {0x00, 0x00,
    // 0x01, 0x02} is 0x00000102 = 258 in big-endian order and 0x02010000 = 33619968 in
    // little-endian order.
    static const std::vector<ReadCase> cases = {
        {"ReadByte", {0x80}, -128},
        {"ReadUByte", {0x80}, 128},
        {"ReadByte", {0x7F}, 127},
        {"ReadShortLE", {0xFF, 0x7F}, 32767},
        {"ReadShortLE", {0x00, 0x80}, -32768},
        {"ReadUShortLE", {0x00, 0x80}, 32768},
        {"ReadShortBE", {0x80, 0x00}, -32768},
        {"ReadUShortBE", {0xFF, 0xFE}, 65534},
        {"ReadIntBE", {0x00, 0x00, 0x01, 0x02}, 258},
        {"ReadIntLE", {0x00, 0x00, 0x01, 0x02}, 33619968},
        {"ReadIntLE", {0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {"ReadUIntLE", {0xFF, 0xFF, 0xFF, 0xFF}, 4294967295LL},
        {"ReadUIntBE", {0x80, 0x00, 0x00, 0x01}, 2147483649LL},
        {"ReadIntBE", {0x80, 0x00, 0x00, 0x00}, -2147483648LL},
        // Bytes missing at the end of the data read as 0.
        {"ReadIntLE", {0xAB, 0xCD}, 0xCDAB},
        {"ReadIntBE", {0x01}, 0x01000000},
        {"ReadUShortLE", {}, 0},
        {"ReadByte", {}, 0},
    };
    return cases;
}

struct WriteCase {
    const char* op;
    int value;
    // Serves both as the expected output and, through its size, as the expected return value and
    // the length of the memory stream.
    std::vector<unsigned char> bytes;
};

// The result is the number of bytes the stream reports as written, not a success flag: 1, 2 or 4
// when everything fits.
int DoWrite(CStream& s, const std::string& op, int v)
{
    if (op == "WriteByte") return s.WriteByte(v);
    if (op == "WriteShortLE") return s.WriteShortLE(v);
    if (op == "WriteShortBE") return s.WriteShortBE(v);
    if (op == "WriteIntLE") return s.WriteIntLE(v);
    if (op == "WriteIntBE") return s.WriteIntBE(v);
    ADD_FAILURE() << "unknown op " << op;
    return 0;
}

const std::vector<WriteCase>& WriteCases()
{
    // Values too wide for the target lose their high bits: 0x12345 written as a short keeps
    // 0x2345, and 0x1FF written as a byte keeps 0xFF.
    static const std::vector<WriteCase> cases = {
        {"WriteByte", 0x1FF, {0xFF}},
        {"WriteShortBE", 0x12345, {0x23, 0x45}},
        {"WriteShortLE", 0x12345, {0x45, 0x23}},
        {"WriteIntLE", 0x01020304, {0x04, 0x03, 0x02, 0x01}},
        {"WriteIntBE", 0x01020304, {0x01, 0x02, 0x03, 0x04}},
        {"WriteIntLE", -2, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"WriteShortLE", -1, {0xFF, 0xFF}},
    };
    return cases;
}

}  // namespace

// Both concrete streams give the same typed results, including at the end of
// the data.
TEST_F(StreamFiles, TypedReadersAndWritersAgreeOnBothStreams)
{
    for (const ReadCase& c : ReadCases()) {
        SCOPED_TRACE(std::string(c.op) + " of " + std::to_string(c.bytes.size()) + " bytes");
        // The table entry is const, so the stream is given a writable copy.
        std::vector<unsigned char> bytes = c.bytes;
        CMemoryStream mem(bytes.empty() ? nullptr : bytes.data(), (int)bytes.size());
        EXPECT_EQ(DoRead(mem, c.op), c.expected) << "memory stream";
        // A read that runs short stops at the end of the data: ReadIntLE on two bytes leaves the
        // position at 2, not 4.
        EXPECT_EQ(mem.GetPosition(), (int)bytes.size());

        WriteBytes(m_dir + "/read.bin", bytes);
        CFileStream file;
        ASSERT_EQ(file.Open("read.bin", STREAM_READ), 1);
        EXPECT_EQ(DoRead(file, c.op), c.expected) << "file stream";
    }
    for (const WriteCase& c : WriteCases()) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.value));
        unsigned char buf[8] = {0};
        // The stream is exactly as long as the expected output, so a writer that needed one byte
        // more would report a smaller count.
        CMemoryStream mem(buf, (int)c.bytes.size());
        EXPECT_EQ(DoWrite(mem, c.op, c.value), (int)c.bytes.size());
        EXPECT_EQ(std::vector<unsigned char>(buf, buf + c.bytes.size()), c.bytes);

        CFileStream file;
        ASSERT_EQ(file.OpenMacOtherPath("write.bin", STREAM_WRITE), 1);
        EXPECT_EQ(DoWrite(file, c.op, c.value), (int)c.bytes.size());
        // Closed before the read-back, which opens the file separately and could miss bytes still
        // held in a buffer.
        file.Close();
        EXPECT_EQ(ReadBytes(m_dir + "/KX_write.bin"), c.bytes);
    }
}

TEST(OpenFlags, ModeFollowsFlagPriority)
{
    // The combined flags show the priority: 6 (4 and 2) gives "wb", 12 (8 and 4) gives "wb", and
    // 10 (8 and 2) gives "rb+". So 4 wins over 2, and 2 over 8. With none of these bits set, as
    // for 0 and 16, the mode is "rb".
    const struct {
        int flags;
        const char* mode;
    } cases[] = {
        {1, "rb"}, {2, "rb+"}, {4, "wb"}, {8, "ab"}, {6, "wb"}, {10, "rb+"}, {12, "wb"}, {0, "rb"}, {16, "rb"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CRawFile::ModeFromFlags(c.flags), c.mode) << "flags " << c.flags;
}

// Opening under the save-area prefix with each flag set really behaves like
// the mode it maps to, and only flags 1 report read-only.
TEST_F(StreamFiles, SaveAreaOpenModes)
{
    // The blocks below share this one file and depend on their order: {1, 2, 3, 4} becomes {7, 2,
    // 3, 4}, then gains a 5, and is finally emptied.
    const std::string path = m_dir + "/KX_kxbsav";
    WriteBytes(path, {1, 2, 3, 4});

    CFileStream rd;
    ASSERT_EQ(rd.OpenMacOtherPath("kxbsav", 1), 1);
    EXPECT_TRUE(rd.IsReadOnly());
    EXPECT_EQ(rd.GetLength(), 4);
    EXPECT_EQ(rd.WriteByte(9), 0);  // "rb" cannot write
    rd.Close();

    CFileStream rw;
    ASSERT_EQ(rw.OpenNewDB("kxbsav", 10), 1);  // "rb+": keeps the content
    EXPECT_FALSE(rw.IsReadOnly());
    EXPECT_EQ(rw.ReadUByte(), 1);
    // Goes back to the start so that the write replaces the byte just read. C streams opened for
    // update also need a reposition between a read and a following write.
    EXPECT_EQ(rw.SetPosition(0), 1);
    EXPECT_EQ(rw.WriteByte(7), 1);
    rw.Close();
    EXPECT_EQ(ReadBytes(path), (std::vector<unsigned char>{7, 2, 3, 4}));

    CFileStream flags2;
    ASSERT_EQ(flags2.OpenMacOtherPath("kxbsav", 2), 1);
    EXPECT_FALSE(flags2.IsReadOnly());
    flags2.Close();

    CFileStream app;
    ASSERT_EQ(app.OpenMacOtherPath("kxbsav", 8), 1);  // "ab"
    EXPECT_EQ(app.WriteByte(5), 1);
    app.Close();
    EXPECT_EQ(ReadBytes(path), (std::vector<unsigned char>{7, 2, 3, 4, 5}));

    CFileStream wr;
    ASSERT_EQ(wr.OpenMacOtherPath("kxbsav", 6), 1);  // "wb": truncates
    wr.Close();
    EXPECT_TRUE(ReadBytes(path).empty());

    CFileStream missing;
    EXPECT_EQ(missing.OpenMacOtherPath("nothere", 10), 0);  // "rb+" does not create
    // After a failed open the object can still be used: its length, Close and the typed readers
    // all give 0.
    EXPECT_EQ(missing.GetLength(), 0);
    EXPECT_EQ(missing.Close(), 0);
    EXPECT_EQ(missing.ReadIntLE(), 0);
}

TEST_F(StreamFiles, FileStreamSeeks)
{
    WriteBytes(m_dir + "/seek.bin", {10, 11, 12, 13, 14});
    CFileStream f;
    ASSERT_EQ(f.Open("seek.bin", STREAM_READ), 1);
    // From 0 the skip reaches 3, the read there returns 13 and moves to 4. Both refused moves
    // below leave the position at that 4.
    EXPECT_EQ(f.Skip(3), 1);
    EXPECT_EQ(f.GetPosition(), 3);
    EXPECT_EQ(f.ReadUByte(), 13);
    EXPECT_EQ(f.SetPosition(-1), 0);  // fseek before the start fails
    EXPECT_EQ(f.Skip(-100), 0);
    EXPECT_EQ(f.GetPosition(), 4);
    // GetLength leaves the position where it was.
    EXPECT_EQ(f.GetLength(), 5);
    EXPECT_EQ(f.GetPosition(), 4);
    // Filled with 0xEE so that bytes zeroed by the read differ from bytes left alone. One byte
    // remains at position 4 of 5, so the request for four moves only one.
    unsigned char buf[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(f.Read(buf, 4), 1);  // short read: count read, rest zeroed
    EXPECT_EQ(buf[0], 14);
    EXPECT_EQ(buf[1], 0);
    EXPECT_EQ(buf[3], 0);
}

// Names that could leave their root, and paths that do not fit, are refused.
TEST_F(StreamFiles, PathsStayUnderTheirRoot)
{
    WriteBytes(m_dir + "/a..b", {1});
    ::mkdir((m_dir + "/sub").c_str(), 0755);
    WriteBytes(m_dir + "/sub/f", {2});

    CFileStream f;
    EXPECT_EQ(f.Open("a..b", 1), 1);  // ".." only inside a part is a plain name
    EXPECT_EQ(f.Open("sub/f", 1), 1);
    // Taken literally, this path leads to the existing file "a..b", so the 0 comes from refusing
    // the name and not from a missing file. The absolute name below points to the same file.
    EXPECT_EQ(f.Open("sub/../a..b", 1), 0);
    EXPECT_EQ(f.Open("..\\x", 1), 0);
    EXPECT_EQ(f.Open("..", 1), 0);
    EXPECT_EQ(f.Open((m_dir + "/a..b").c_str(), 1), 0);  // absolute name
    EXPECT_EQ(f.Open("", 1), 0);
    EXPECT_EQ(f.OpenMacOtherPath("../escape", 4), 0);

    // Root plus name must stay below 256 characters.
    char path[256];
    // 200 + 55 = 255 characters plus the terminator fill the 256-byte buffer exactly. With 56 the
    // result would need 257 bytes and is refused.
    std::string root(200, 'r');
    EXPECT_EQ(CRawFile::BuildPath(path, sizeof(path), root.c_str(), std::string(55, 'n').c_str()), 1);
    EXPECT_EQ(std::strlen(path), 255u);
    EXPECT_EQ(CRawFile::BuildPath(path, sizeof(path), root.c_str(), std::string(56, 'n').c_str()), 0);
    std::string longName(300, 'x');
    EXPECT_EQ(f.Open(longName.c_str(), 1), 0);
    EXPECT_EQ(f.OpenMacOtherPath(longName.c_str(), 4), 0);
}

// The memory stream stops at the end of its buffer: reads and writes report
// what they moved, out-of-range moves report 0.
TEST(MemoryStream, StaysInsideItsBuffer)
{
    unsigned char data[6] = {1, 2, 3, 4, 5, 6};
    CMemoryStream s(data, 6);
    EXPECT_FALSE(s.IsReadOnly());
    EXPECT_EQ(s.GetLength(), 6);

    unsigned char out[10];
    std::memset(out, 0xEE, sizeof(out));
    EXPECT_EQ(s.Read(out, 4), 4);
    EXPECT_EQ(s.GetPosition(), 4);
    // Ten bytes are asked for with two left: the call returns 2 and clears the other eight,
    // replacing the 0xEE filling.
    EXPECT_EQ(s.Read(out, 10), 2);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 6);
    EXPECT_EQ(out[2], 0);  // the part not read is zeroed
    EXPECT_EQ(out[9], 0);
    EXPECT_EQ(s.GetPosition(), 6);
    EXPECT_EQ(s.Read(out, 1), 0);
    EXPECT_EQ(s.Read(out, -5), 0);

    EXPECT_EQ(s.SetPosition(6), 1);  // the end itself is a valid position
    EXPECT_EQ(s.SetPosition(2), 1);
    EXPECT_EQ(s.Skip(3), 1);
    EXPECT_EQ(s.GetPosition(), 5);
    EXPECT_EQ(s.Skip(-5), 1);
    EXPECT_EQ(s.GetPosition(), 0);
    EXPECT_EQ(s.Skip(-1), 0);
    EXPECT_EQ(s.GetPosition(), 0);
    // A move past the end returns 0 but still leaves the stream at its end, here 6. A file
    // stream's refused seek, by contrast, keeps the old position.
    EXPECT_EQ(s.SetPosition(7), 0);
    EXPECT_EQ(s.GetPosition(), 6);
    EXPECT_EQ(s.SetPosition(3), 1);
    // 3 + 0x7FFFFFFF does not fit a 32-bit int, yet the move must count as past the end and not
    // wrap to a negative position.
    EXPECT_EQ(s.Skip(0x7FFFFFFF), 0);
    EXPECT_EQ(s.GetPosition(), 6);

    EXPECT_EQ(s.SetPosition(4), 1);
    EXPECT_EQ(s.WriteIntBE(0x0A0B0C0D), 2);  // only two bytes fit
    EXPECT_EQ(data[4], 0x0A);
    EXPECT_EQ(data[5], 0x0B);
    EXPECT_EQ(s.WriteByte(1), 0);

    // Once closed, the stream behaves as an empty one: length, position and reads all give 0.
    EXPECT_EQ(s.Close(), 0);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetPosition(), 0);
    EXPECT_EQ(s.ReadIntLE(), 0);
    EXPECT_EQ(data[0], 1);  // a wrapped buffer is not the stream's to free

    // Given only a size, the stream provides its own buffer. The -1 is stored as four 0xFF bytes
    // and read back unsigned as 4294967295.
    CMemoryStream owned(16);
    EXPECT_EQ(owned.GetLength(), 16);
    EXPECT_EQ(owned.WriteIntLE(-1), 4);
    EXPECT_EQ(owned.SetPosition(0), 1);
    EXPECT_EQ(owned.ReadUIntLE(), 4294967295u);

    // A negative size gives an empty stream.
    CMemoryStream none(-4);
    EXPECT_EQ(none.GetLength(), 0);
    EXPECT_EQ(none.ReadUByte(), 0);
}

// The fixture has cleared the resource manager, so the names are looked up in the data directory.
// A missing file and an empty one both give length 0.
TEST_F(StreamFiles, MemoryStreamByNameFromDataDirectory)
{
    WriteBytes(m_dir + "/plain.bin", {9, 8, 7});
    CMemoryStream found("plain.bin");
    EXPECT_EQ(found.GetLength(), 3);
    EXPECT_EQ(found.ReadUByte(), 9);

    CMemoryStream missing("not_anywhere.bin");
    EXPECT_EQ(missing.GetLength(), 0);
    EXPECT_EQ(missing.GetPosition(), 0);

    WriteBytes(m_dir + "/empty.bin", {});
    CMemoryStream empty("empty.bin");
    EXPECT_EQ(empty.GetLength(), 0);

    // Nothing outside the data directory is loaded.
    ::mkdir((m_dir + "/data").c_str(), 0755);
    // With the root moved one level down, "../plain.bin" would lead to the file written above, so
    // a length of 0 shows the name was refused. TearDown restores the root.
    std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s/data/", m_dir.c_str());
    CMemoryStream outside("../plain.bin");
    EXPECT_EQ(outside.GetLength(), 0);
}

TEST(PathRoots, FromEnvironmentOrDefaults)
{
    // This test does not use the fixture, so it saves and restores both the roots and the
    // environment itself.
    char savedData[512], savedSave[512];
    std::memcpy(savedData, g_moudlePath, sizeof(savedData));
    std::memcpy(savedSave, g_saveDataPath, sizeof(savedSave));
    const char* envData = std::getenv("TOLVANE_DATA_DIR");
    const char* envSave = std::getenv("TOLVANE_SAVE_PREFIX");
    // Copied because later setenv calls may invalidate the pointers from getenv. Afterwards those
    // pointers are only compared with null.
    std::string oldData = envData ? envData : "";
    std::string oldSave = envSave ? envSave : "";

    // The data directory gets the slash it lacks, while the save prefix is taken as it stands. The
    // next step shows that an existing slash is not doubled.
    setenv("TOLVANE_DATA_DIR", "/tmp/somewhere", 1);
    setenv("TOLVANE_SAVE_PREFIX", "/tmp/prefix_", 1);
    InitPathRoots();
    EXPECT_STREQ(g_moudlePath, "/tmp/somewhere/");
    EXPECT_STREQ(g_saveDataPath, "/tmp/prefix_");

    setenv("TOLVANE_DATA_DIR", "/tmp/withslash/", 1);
    InitPathRoots();
    EXPECT_STREQ(g_moudlePath, "/tmp/withslash/");

    unsetenv("TOLVANE_DATA_DIR");
    unsetenv("TOLVANE_SAVE_PREFIX");
    InitPathRoots();
    EXPECT_STREQ(g_moudlePath, "/opt/Tolvane2011/data/");
    EXPECT_STREQ(g_saveDataPath, "/home/user/KX2011_");

    // Only variables that were set before are set again; the others are already unset at this
    // point, as they were at the start.
    if (envData)
        setenv("TOLVANE_DATA_DIR", oldData.c_str(), 1);
    if (envSave)
        setenv("TOLVANE_SAVE_PREFIX", oldSave.c_str(), 1);
    std::memcpy(g_moudlePath, savedData, sizeof(savedData));
    std::memcpy(g_saveDataPath, savedSave, sizeof(savedSave));
}
