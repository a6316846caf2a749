// Replay store: the replay file in a private save area, slot map, levels,
// slot records, refused slot numbers and failed writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "src/game/ReplaySave.h"
#include "src/system/Paths.h"

namespace {

// Runs CReplaySave on real files in a temporary directory and compares its answers with the bytes
// on disk. The file begins with a little-endian map word, one bit per slot, and its records start
// at byte 36, one full record size apart. A slot counts as used through its map bit, so the tests
// look at the bit and the record bytes separately. The fixture creates the store before each test,
// and the later tests damage the file, limit its size or make its location unreachable.
long FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

// A replay record whose bytes tell the slot and position apart.
std::vector<uint8_t> Record(int seed, size_t size = CReplaySave::kSlotSize)
{
    std::vector<uint8_t> r(size);
    // i * 31 repeats every 256 bytes, so i >> 8 is added to tell the blocks apart: with seed 1,
    // byte 0 is 7 and byte 256 is 8. The seed shifts the whole pattern, so records of different
    // slots differ.
    for (size_t i = 0; i < size; ++i)
        r[i] = (uint8_t)(i * 31 + seed * 7 + (i >> 8));
    return r;
}

class ReplayStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("replay");
        ASSERT_FALSE(m_dir.empty());
        // The save path is a prefix, not a directory: file names are appended straight to it.
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_dir.c_str());
        m_store.SaveStartUpCheck();
    }
    void TearDown() override { InitPathRoots(); }
    std::string SavePath(const char* name) const { return std::string(g_saveDataPath) + name; }
    std::string ReplayPath() const { return SavePath("REPLAY.REC"); }

    std::string m_dir;
    // Constructed before SetUp sets g_saveDataPath, so it is given the bare file name and the
    // prefix has to be applied when the file is opened.
    CReplaySave m_store{"REPLAY.REC"};
};

TEST_F(ReplayStoreTest, FirstStartCreatesBothFilesOnce)
{
    // A new store is just the empty four-byte map word; the file grows when levels or records are
    // written.
    const std::vector<uint8_t> zero4(4, 0);
    EXPECT_EQ(testsupport::ReadFile(ReplayPath()), zero4);
    EXPECT_EQ(testsupport::ReadFile(SavePath("REPLAY_UPLOAD.REC")), zero4);
    EXPECT_EQ(m_store.GetSaveMap(), 0u);
    EXPECT_EQ(m_store.GetReplayCount(), 0);
    EXPECT_EQ(m_store.IsFileExist("REPLAY.REC"), 1);
    EXPECT_EQ(m_store.IsFileExist("NOPE.REC"), 0);

    // A second start changes neither file.
    std::vector<uint8_t> rec = Record(1, 100);
    ASSERT_EQ(m_store.SaveReplay(0, rec.data(), (unsigned)rec.size()), 0);
    const std::vector<uint8_t> before = testsupport::ReadFile(ReplayPath());
    CReplaySave again("REPLAY.REC");
    again.Initialize();
    // 0 means that the check created and repaired nothing.
    EXPECT_EQ(again.SaveStartUpCheck(), 0);
    EXPECT_EQ(testsupport::ReadFile(ReplayPath()), before);
    EXPECT_EQ(testsupport::ReadFile(SavePath("REPLAY_UPLOAD.REC")), zero4);
}

TEST_F(ReplayStoreTest, SaveIntoSlotThreeAndReadItBack)
{
    std::vector<uint8_t> rec = Record(3);
    EXPECT_EQ(m_store.SaveReplay(3, rec.data(), (unsigned)rec.size()), 3);
    EXPECT_EQ(m_store.GetSaveMap(), 1u << 3);
    // Saving into slot 3 alone still makes the file reach to the end of that slot, with room for
    // slots 0 to 2 before it.
    EXPECT_EQ(FileSize(ReplayPath()), 36L + 4L * 334449L);  // 1,337,832

    std::vector<uint8_t> back(rec.size());
    EXPECT_EQ(m_store.GetReplay(3, back.data(), (unsigned)back.size()), 1);
    EXPECT_EQ(back, rec);
    std::vector<uint8_t> file = testsupport::ReadFile(ReplayPath());
    ASSERT_EQ(file.size(), 1337832u);
    // Slot 3 starts at 36 + 3 x 334449 = 1,003,383.
    EXPECT_TRUE(std::equal(rec.begin(), rec.end(), file.begin() + CReplaySave::SlotOffset(3)));
    // Little-endian map word.
    EXPECT_EQ(file[0], 8);
    EXPECT_EQ(file[1] | file[2] | file[3], 0);
}

TEST_F(ReplayStoreTest, CountEmptySlotsAndDelete)
{
    std::vector<uint8_t> a = Record(10, 2000), b = Record(11, 2000);
    ASSERT_EQ(m_store.SaveReplay(0, a.data(), (unsigned)a.size()), 0);
    ASSERT_EQ(m_store.SaveReplay(31, b.data(), (unsigned)b.size()), 31);
    EXPECT_EQ(m_store.GetReplayCount(), 2);
    // Slot 31 is the top bit of the map, which therefore has to be handled as unsigned.
    EXPECT_EQ(m_store.GetSaveMap(), 0x80000001u);

    // An empty slot or a null buffer reads nothing.
    std::vector<uint8_t> buffer(861, 0xAB);
    EXPECT_EQ(m_store.GetReplay(5, buffer.data(), 861), 0);
    EXPECT_EQ(buffer, std::vector<uint8_t>(861, 0xAB));
    EXPECT_EQ(m_store.GetReplay(0, nullptr, 861), 0);

    // The list reads the first 861 bytes of a used slot.
    EXPECT_EQ(m_store.GetReplay(31, buffer.data(), 861), 1);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), b.begin()));

    // Deleting clears the bit only; saving again overwrites the bytes.
    m_store.DeleteReplay(0);
    EXPECT_EQ(m_store.GetSaveMap(), 0x80000000u);
    EXPECT_EQ(m_store.GetReplay(0, buffer.data(), 861), 0);
    std::vector<uint8_t> file = testsupport::ReadFile(ReplayPath());
    // The deleted record's bytes are still at offset 36, the start of slot 0, although GetReplay
    // now refuses the slot.
    EXPECT_TRUE(std::equal(a.begin(), a.end(), file.begin() + 36));
    std::vector<uint8_t> c = Record(12, 2000);
    ASSERT_EQ(m_store.SaveReplay(0, c.data(), (unsigned)c.size()), 0);
    EXPECT_EQ(m_store.GetReplay(0, buffer.data(), 861), 1);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), c.begin()));
}

TEST_F(ReplayStoreTest, LevelsAndLowestFreeSlot)
{
    // A level can be set for a slot without a replay; 200 also shows that the byte is read back
    // unsigned.
    m_store.SetReplayLevel(7, 200);
    EXPECT_EQ(m_store.GetReplayLevel(7), 200);
    EXPECT_EQ(m_store.GetReplayLevel(8), 0);    // never written
    EXPECT_EQ(m_store.GetReplayLevel(31), 0);   // beyond the end of the file
    EXPECT_EQ(m_store.GetSaveMap(), 0u);        // levels do not touch the map

    uint8_t rec[16] = {1, 2, 3};
    // Slot 1 is taken first, so the calls without a slot number must fill 0, then skip to 2.
    ASSERT_EQ(m_store.SaveReplay(1, rec, sizeof(rec)), 1);
    EXPECT_EQ(m_store.SaveReplay(rec, sizeof(rec)), 0);
    EXPECT_EQ(m_store.SaveReplay(rec, sizeof(rec)), 2);
    for (int s = 3; s < 32; ++s)
        ASSERT_EQ(m_store.SaveReplay(rec, sizeof(rec)), s);
    EXPECT_EQ(m_store.GetReplayCount(), 32);
    const std::vector<uint8_t> full = testsupport::ReadFile(ReplayPath());
    // With 32 slots used there is no free one: the save returns -1 and must not touch the file.
    EXPECT_EQ(m_store.SaveReplay(rec, sizeof(rec)), -1);
    EXPECT_EQ(testsupport::ReadFile(ReplayPath()), full);
    // Slot 7 was filled by the loop above, and its earlier level survived that save.
    EXPECT_EQ(m_store.GetReplayLevel(7), 200);
}

TEST_F(ReplayStoreTest, SlotNumbersOutsideTheStoreAreRefused)
{
    std::vector<uint8_t> rec = Record(5, 1000);
    ASSERT_EQ(m_store.SaveReplay(2, rec.data(), (unsigned)rec.size()), 2);
    const std::vector<uint8_t> before = testsupport::ReadFile(ReplayPath());
    std::vector<uint8_t> buffer(100, 0x5A);
    // If a slot number wrapped at 32 bits, 32 and -32 would hit slot 0, 33 slot 1 and -1 slot 31;
    // comparing the file in each round would show such a write.
    for (int slot : {32, 33, 100, -1, -32}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(m_store.SaveReplay(slot, rec.data(), (unsigned)rec.size()), -1);
        EXPECT_EQ(m_store.GetReplay(slot, buffer.data(), 100), 0);
        EXPECT_EQ(m_store.GetReplayLevel(slot), 0);
        // These two calls return no result, so the file comparison is what checks them.
        m_store.SetReplayLevel(slot, 9);
        m_store.DeleteReplay(slot);
        EXPECT_EQ(testsupport::ReadFile(ReplayPath()), before);
    }
    EXPECT_EQ(buffer, std::vector<uint8_t>(100, 0x5A));

    // A length beyond one record is cut to one record: the last slot ends
    // the full file.
    std::vector<uint8_t> big = Record(6, CReplaySave::kSlotSize + 5000);
    ASSERT_EQ(m_store.SaveReplay(31, big.data(), (unsigned)big.size()), 31);
    // 36 + 32 x 334449 = 10,702,404, the size of a store whose last slot is written in full.
    EXPECT_EQ(FileSize(ReplayPath()), 10702404L);
    std::vector<uint8_t> back(big.size(), 0xEE);
    EXPECT_EQ(m_store.GetReplay(31, back.data(), (unsigned)back.size()), 1);
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + CReplaySave::kSlotSize, big.begin()));
    EXPECT_EQ(back[CReplaySave::kSlotSize], 0xEE);  // nothing read past one record
}

TEST_F(ReplayStoreTest, ShortFileReadsAsEmpty)
{
    std::ofstream(ReplayPath(), std::ios::binary | std::ios::trunc).write("\x04\x00", 2);
    // The start-up check is not run after the file is cut, so the map bit is taken as it stands:
    // slot 2 counts as used and its absent record reads as zeros.
    EXPECT_EQ(m_store.GetSaveMap(), 4u);  // missing bytes read as 0
    std::vector<uint8_t> buffer(50, 0x11);
    EXPECT_EQ(m_store.GetReplay(2, buffer.data(), 50), 1);
    EXPECT_EQ(buffer, std::vector<uint8_t>(50, 0));
    EXPECT_EQ(m_store.GetReplayLevel(2), 0);
}

// The disk fills while a record is written: a file-size limit makes the
// write fail for any user, root included.
TEST_F(ReplayStoreTest, FailedWriteLeavesTheMapUnchanged)
{
    std::vector<uint8_t> rec = Record(7);
    ASSERT_EQ(m_store.SaveReplay(0, rec.data(), (unsigned)rec.size()), 0);

    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // A write past the limit raises SIGXFSZ, which by default ends the process; when it is
    // ignored, the write fails with an error that SaveReplay can report.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = old;
    // Slot 0 ends at 334,485 and still fits, while slot 3 would start at 1,003,383. Lowering just
    // the soft limit lets the old value be restored without extra rights.
    lim.rlim_cur = 1000000;  // below the end of slot 3
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    int result = m_store.SaveReplay(3, rec.data(), (unsigned)rec.size());
    // The limit and the handler apply to the whole process, so they are put back before the
    // checks, which may write output or read files.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, -1);
    // Bit 3 must stay clear, otherwise a partly written record would be offered as a replay.
    EXPECT_EQ(m_store.GetSaveMap(), 1u);
    EXPECT_EQ(m_store.GetReplayCount(), 1);
    std::vector<uint8_t> buffer(16);
    EXPECT_EQ(m_store.GetReplay(3, buffer.data(), 16), 0);
}

TEST_F(ReplayStoreTest, UnreachableSaveAreaFails)
{
    // The save prefix lies below a regular file: nothing can be opened.
    std::ofstream(m_dir + "plainfile") << "x";
    std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%splainfile/KX2011_", m_dir.c_str());
    CReplaySave store("REPLAY.REC");
    // 0 is also the answer when the files cannot be created, so it does not prove that a store
    // exists.
    EXPECT_EQ(store.SaveStartUpCheck(), 0);
    uint8_t rec[8] = {0};
    EXPECT_EQ(store.SaveReplay(3, rec, sizeof(rec)), -1);
    EXPECT_EQ(store.SaveReplay(rec, sizeof(rec)), -1);
    EXPECT_EQ(store.GetSaveMap(), 0u);
    EXPECT_EQ(store.GetReplayCount(), 0);
    EXPECT_EQ(store.GetReplay(3, rec, sizeof(rec)), 0);
    EXPECT_EQ(store.GetReplayLevel(3), 0);
    EXPECT_EQ(store.IsFileExist("REPLAY.REC"), 0);
}


// One bad bit of the slot map (a slot the file does not reach) loses no
// whole replay, and each damage is kept beside the earlier ones.
TEST_F(ReplayStoreTest, ABadMapWordKeepsTheWholeReplaysAndEveryDamagedCopy)
{
    const std::vector<uint8_t> r0 = Record(1), r2 = Record(2);
    ASSERT_EQ(m_store.SaveReplay(0, const_cast<uint8_t*>(r0.data()), (unsigned)r0.size()), 0);
    ASSERT_EQ(m_store.SaveReplay(2, const_cast<uint8_t*>(r2.data()), (unsigned)r2.size()), 2);
    // Each round damages the store that the previous round repaired, so a further copy must be
    // kept under a new name.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Slot 30 marked used: it lies far beyond the file's end.
        {
            // Opening for both input and output keeps the existing content; output alone would
            // empty the file.
            std::fstream f(ReplayPath(), std::ios::in | std::ios::out | std::ios::binary);
            // Read as little-endian this is 0x40000005: bits 0, 2 and 30. The file ends after slot
            // 2, at 1,003,383 bytes.
            const unsigned char map[4] = {0x05, 0x00, 0x00, 0x40};
            f.write((const char*)map, 4);
        }
        // Read before the check, because the check writes the store again.
        const std::vector<uint8_t> damaged = testsupport::ReadFile(ReplayPath());
        CReplaySave store("REPLAY.REC");
        testing::internal::CaptureStdout();
        EXPECT_EQ(store.SaveStartUpCheck(), 1);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("2 whole replays kept"), std::string::npos) << out;
        // The names run .bad, .bad.1, .bad.2 over the three rounds.
        const std::string kept = ReplayPath() + (round == 0 ? ".bad" : ".bad." + std::to_string(round));
        EXPECT_TRUE(damaged == testsupport::ReadFile(kept)) << kept;
        // Bit 30 is dropped and bits 0 and 2 remain, giving 5.
        EXPECT_EQ(store.GetSaveMap(), 5u);
        std::vector<uint8_t> back(r0.size());
        EXPECT_EQ(store.GetReplay(0, back.data(), (unsigned)back.size()), 1);
        EXPECT_TRUE(back == r0);
        EXPECT_EQ(store.GetReplay(2, back.data(), (unsigned)back.size()), 1);
        EXPECT_TRUE(back == r2);
    }
    EXPECT_TRUE(testsupport::ReadFile(ReplayPath() + ".bad.3").empty());
}

}  // namespace
