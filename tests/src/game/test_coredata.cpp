// Start-up check of the core data on damaged copies of the sample data
// directory: each problem gives one line naming the file, the data
// directory and how to set it; optional files may be missing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "src/game/CoreData.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"

namespace fs = std::filesystem;

namespace {

// Gives -1 when stat fails, so one test for a size of 0 or less catches both a missing and an
// empty file.
long FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

// Overwrites len bytes at offset with 0xFF.
void Spoil(const std::string& path, long offset, long len)
{
    // Opening for both reading and writing keeps the bytes outside the spoiled range and the
    // file's length; opening for writing alone would empty the file first.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    for (long i = 0; i < len; ++i)
        f.put((char)0xFF);
}

// Each test damages its own copy under a temporary directory, so the sample data stays as it was
// and the tests do not depend on each other.
class CoreDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* sample = std::getenv("TOLVANE_DATA_DIR");
        if (!sample || !*sample)
            GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
        // A missing archive (-1) and an empty one (0) both skip the test. The added slash makes
        // the path work with or without one at the end of the variable.
        if (FileSize(std::string(sample) + "/res.pak") <= 0)
            GTEST_SKIP() << "no sample data in " << sample;
        m_sample = sample;
        m_tmp = testsupport::MakeTempDir("coredata");
        ASSERT_FALSE(m_tmp.empty());
    }
    void TearDown() override
    {
        // Runs after a skipped SetUp too, when m_tmp is still empty. Use() may have left
        // g_moudlePath on a directory that is deleted just below, so the roots are set up again
        // first.
        InitPathRoots();
        if (!m_tmp.empty())
            fs::remove_all(m_tmp);
    }
    // A fresh copy of the sample data, used as the data directory.
    std::string Copy(const char* name)
    {
        // The trailing slash is part of the result: the tests append file names straight to it,
        // and the error lines are expected to show the directory with it.
        std::string dir = m_tmp + name + "/";
        // The recursive option brings the shaders folder along; without it subdirectories would be
        // left out.
        fs::copy(m_sample, dir, fs::copy_options::recursive);
        Use(dir);
        return dir;
    }
    void Use(const std::string& dir) { std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", dir.c_str()); }

    std::string m_sample, m_tmp;
};

TEST_F(CoreDataTest, SampleDataAndMissingOptionalFilesPass)
{
    std::string dir = Copy("good");
    EXPECT_EQ(CoreData::CheckFiles(), "");
    // The files go from the same copy that has just passed, so a different second answer could
    // come only from their absence.
    fs::remove(dir + "res_db.pak");
    fs::remove(dir + "touch_320_480.db");
    fs::remove(dir + "MenuLayout_480_320.bin");
    EXPECT_EQ(CoreData::CheckFiles(), "");
}

TEST_F(CoreDataTest, EachProblemGivesOneLineNamingItAndTheDirectory)
{
    // damage receives the directory with its trailing slash. The @ in expected stands for that
    // same directory, which is not known until the copy is made.
    struct Case {
        const char* name;
        std::function<void(const std::string& dir)> damage;
        const char* expected;  // the line after "Tolvane2011 cannot start: "
    } cases[] = {
        {"nodir", [](const std::string& dir) { fs::remove_all(dir); }, "the data directory @ is missing"},
        {"dirisfile",
         [](const std::string& dir) {
             // The directory gives way to a plain file of the same name. The last character is cut
             // off because a path ending in a slash cannot be opened as a file.
             fs::remove_all(dir);
             std::ofstream(dir.substr(0, dir.size() - 1)) << "x";
         },
         "the data directory @ is not a directory"},
        {"nopak", [](const std::string& dir) { fs::remove(dir + "res.pak"); }, "res.pak in the data directory @ is missing"},
        {"emptypak", [](const std::string& dir) { fs::resize_file(dir + "res.pak", 0); },
         "res.pak in the data directory @ is empty"},
        {"garbagepak", [](const std::string& dir) { Spoil(dir + "res.pak", 0, 64); },
         "res.pak in the data directory @ is damaged: its index does not fit the file"},
        {"cutpak",
         [](const std::string& dir) { fs::resize_file(dir + "res.pak", FileSize(dir + "res.pak") / 2); },
         "res.pak in the data directory @ is damaged: its index does not fit the file"},
        {"noshaders", [](const std::string& dir) { fs::remove_all(dir + "shaders"); },
         "the shader folder shaders/ in the data directory @ is missing"},
        {"emptyshaders",
         [](const std::string& dir) {
             // The folder is made again but left empty, so the check gets past the missing-folder
             // case and names the first shader it looks for.
             fs::remove_all(dir + "shaders");
             fs::create_directory(dir + "shaders");
         },
         "shaders/main.vert in the data directory @ is missing"},
        {"onemissing", [](const std::string& dir) { fs::remove(dir + "shaders/texture2.frag"); },
         "shaders/texture2.frag in the data directory @ is missing"},
        {"oneempty", [](const std::string& dir) { fs::resize_file(dir + "shaders/fog.glsl", 0); },
         "shaders/fog.glsl in the data directory @ is empty"},
    };
    // The case name is also the name of the copy's directory, so names must differ: copying onto
    // files that already exist would throw.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = Copy(c.name);
        c.damage(dir);
        std::string expected = c.expected;
        // Replaces one @, so each expected text must hold exactly one; without any, find gives
        // npos and replace throws.
        expected.replace(expected.find('@'), 1, dir);
        EXPECT_EQ(CoreData::CheckFiles(),
                  "Tolvane2011 cannot start: " + expected + " (TOLVANE_DATA_DIR sets the data directory)");
    }
}

// The last record of a packed archive overwritten: the index still fits,
// but the record does not unpack.
TEST_F(CoreDataTest, ARecordThatDoesNotUnpackIsFound)
{
    std::string dir = Copy("badrecord");
    CResFile archive;
    ASSERT_EQ(archive.Open("res.pak"), 1);
    const int count = archive.GetRecordCount();
    const int method = archive.GetMethod();
    // Indexes run from 0 but the error line counts from 1, so the entry at count - 1 is reported
    // as record count of count.
    stResEntry* last = archive.GetRecordEntry(count - 1);
    const long offset = last->offset, packed = archive.GetRecordPackedSize(last);
    archive.Close();
    if (method == CResFile::METHOD_STORED)
        GTEST_SKIP() << "stored records carry nothing to check";
    // Guards the length below: packed - 4 has to stay positive for any byte to be overwritten.
    ASSERT_GT(packed, 8);
    // The first four bytes of the record stay and the rest is overwritten up to its end. With
    // packed 100, that is 96 bytes from offset + 4, and nothing beyond the record changes.
    Spoil(dir + "res.pak", offset + 4, packed - 4);
    const std::string line = CoreData::CheckFiles();
    EXPECT_EQ(line, "Tolvane2011 cannot start: res.pak in the data directory " + dir + " is damaged: record " +
                        std::to_string(count) + " of " + std::to_string(count) +
                        " does not unpack (TOLVANE_DATA_DIR sets the data directory)");
}


// The key-frame record of the archive overwritten: the archive's own sample
// of records still unpacks, but no kick could be played.
TEST_F(CoreDataTest, ADamagedKeyFrameTableIsFound)
{
    std::string dir = Copy("badkeyframes");
    // The untouched copy must pass first, so that the failure further down can be put down to the
    // overwritten record.
    EXPECT_EQ(CoreData::CheckMatchData(), "");
    CResFile archive;
    ASSERT_EQ(archive.Open("res.pak"), 1);
    stResEntry* entry = archive.FindRecord("KeyFrameInfo.dat");
    ASSERT_NE(entry, nullptr);
    const long offset = entry->offset, packed = archive.GetRecordPackedSize(entry);
    archive.Close();
    ASSERT_GT(packed, 8);
    Spoil(dir + "res.pak", offset, packed);
    const std::string line = CoreData::CheckFiles();
    // rfind with position 0 matches at the start or not at all, which makes this a prefix test.
    // The end of the line, which tells the kind of damage, is left open.
    EXPECT_EQ(line.rfind("Tolvane2011 cannot start: res.pak (KeyFrameInfo.dat) in the data directory " + dir, 0), 0u)
        << line;
    // Both checks must give the very same line, so it makes no difference to the user which of
    // them meets the damage first.
    EXPECT_EQ(CoreData::CheckMatchData(), line);
}

// A whole table of plausible records, then one damage at a time.
TEST(KeyFrameCheck, EveryDamageKindIsNamed)
{
    // A 4-byte count, then fixed-size records: 4 + 346 * 10 = 3464 bytes, the size the messages
    // below expect.
    const size_t size = 4 + (size_t)kBehaviorCount * kKeyFrameRecordSize;
    std::vector<uint8_t> good(size, 0);
    // The count is stored low byte first: 346 is 0x15A, so the bytes are 0x5A, 0x01, 0, 0.
    good[0] = (uint8_t)(kBehaviorCount & 0xFF);
    good[1] = (uint8_t)(kBehaviorCount >> 8);
    for (int i = 0; i < kBehaviorCount; ++i) {
        uint8_t* r = good.data() + 4 + (size_t)i * kKeyFrameRecordSize;
        // Going by the cases below, byte 0 is the contact frame, 1 the last frame, 4 the reach, 5
        // and 6 the lower and upper height, and 7 the entry frame. The values are in order: 6 and
        // 2 do not pass 14, and 0 does not pass 8.
        r[0] = 6, r[1] = 14, r[2] = 3, r[4] = 5, r[5] = 0, r[6] = 8, r[7] = 2;
    }
    EXPECT_EQ(CheckKeyFrameInfo(good.data(), good.size()), "");
    const auto record = [](std::vector<uint8_t>& b, int i) { return b.data() + 4 + (size_t)i * kKeyFrameRecordSize; };
    // The bytes are chosen for how they are read. 0xFF in the count's top byte gives 0xFF00015A,
    // which is -16776870 as a signed number; 0xF0 as a frame is -16 and 0x80 as a reach is -128.
    // The entry byte 200 is expected to be reported as late, not as negative.
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* expected;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "is empty"},
        {"three bytes", [](std::vector<uint8_t>& b) { b.resize(3); }, "is cut short: no record count"},
        {"zeroed", [](std::vector<uint8_t>& b) { std::fill(b.begin(), b.end(), 0); },
         "holds 0 records instead of 346"},
        {"negative count", [](std::vector<uint8_t>& b) { b[3] = 0xFF; }, "holds -16776870 records instead of 346"},
        {"cut", [](std::vector<uint8_t>& b) { b.resize(b.size() - 7); }, "is 3457 bytes instead of 3464"},
        {"longer", [](std::vector<uint8_t>& b) { b.push_back(0); }, "is 3465 bytes instead of 3464"},
        {"negative frame", [&](std::vector<uint8_t>& b) { record(b, 200)[1] = 0xF0; },
         "is damaged: behaviour 200 has a negative frame"},
        {"contact late", [&](std::vector<uint8_t>& b) { record(b, 7)[0] = 20; },
         "is damaged: behaviour 7 has its contact after its last frame"},
        {"entry late", [&](std::vector<uint8_t>& b) { record(b, 345)[7] = 200; },
         "is damaged: behaviour 345 has its entry after its last frame"},
        {"negative reach", [&](std::vector<uint8_t>& b) { record(b, 0)[4] = 0x80; },
         "is damaged: behaviour 0 has a negative reach"},
        {"heights", [&](std::vector<uint8_t>& b) { record(b, 90)[5] = 9; },
         "is damaged: behaviour 90 has a height range out of order"},
    };
    for (const Case& c : cases) {
        // Each damage starts from a new copy of the good table, so one case cannot hide or cause
        // the message of another.
        std::vector<uint8_t> b = good;
        c.damage(b);
        EXPECT_EQ(CheckKeyFrameInfo(b.data(), b.size()), c.expected) << c.name;
    }
}

}  // namespace
