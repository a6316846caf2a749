// Saves cut short by a kill: a child process overwrites a replay slot,
// deletes a replay, saves a new one or saves the trophy block and is killed
// at its Nth file write, for every N until the operation completes. After
// each kill the store must hold either the old or the new state of every
// slot and of the trophy block, a restart must find nothing damaged, and
// what an earlier completed save wrote must still be there.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "src/game/MyAchievement.h"
#include "src/game/ReplaySave.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/store/SaveFileIO.h"
#include "src/system/Paths.h"
#include "src/system/SafeFile.h"

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::vector<uint8_t> Record(int seed, size_t size = CReplaySave::kSlotSize)
{
    std::vector<uint8_t> r(size);
    for (size_t i = 0; i < size; ++i)
        r[i] = (uint8_t)(i * 13 + seed * 101 + (i >> 9));
    return r;
}

enum Outcome { KILLED, COMPLETED, FAILED };

// Runs op in a child that is killed before its Nth write.
Outcome RunKilledAt(long n, const std::function<void()>& op)
{
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        SafeFile::SetKillAtWrite(n);
        SaveFileIO::SetKillAtStep(n);
        op();
        fflush(stdout);
        _exit(0);
    }
    if (pid < 0)
        return FAILED;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return FAILED;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return KILLED;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? COMPLETED : FAILED;
}

class SaveKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("savekill");
        ASSERT_FALSE(m_dir.empty());
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_dir.c_str());
        CReplaySave store("REPLAY.REC");
        ASSERT_EQ(store.SaveStartUpCheck(), 1);
    }
    void TearDown() override { InitPathRoots(); }

    std::string Path(const char* name) const { return std::string(g_saveDataPath) + name; }

    // What a restarted program finds in the store: the content of every used
    // slot, read whole. A restart must find the file undamaged.
    std::map<int, std::vector<uint8_t>> Restart()
    {
        CReplaySave store("REPLAY.REC");
        store.Initialize();
        EXPECT_EQ(store.SaveStartUpCheck(), 0);
        EXPECT_FALSE(Exists(Path("REPLAY.REC.bad")));
        EXPECT_FALSE(Exists(Path("REPLAY.REC.tmp")));
        std::map<int, std::vector<uint8_t>> slots;
        unsigned map = store.GetSaveMap();
        for (int s = 0; s < CReplaySave::kSlotCount; ++s) {
            if (!(map & (1u << s)))
                continue;
            std::vector<uint8_t> r(CReplaySave::kSlotSize);
            EXPECT_EQ(store.GetReplay(s, r.data(), (unsigned)r.size()), 1);
            slots[s] = r;
        }
        return slots;
    }

    // Runs op killed at write 1, 2, ... until it completes; after each kill
    // the restarted store must equal before or after. Returns the number of
    // kills.
    int KillAtEveryWrite(const std::function<void()>& op, const std::map<int, std::vector<uint8_t>>& before,
                         const std::map<int, std::vector<uint8_t>>& after)
    {
        for (long n = 1; n < 1000; ++n) {
            Outcome o = RunKilledAt(n, op);
            if (o == FAILED) {
                ADD_FAILURE() << "the child failed at write " << n;
                return (int)n - 1;
            }
            std::map<int, std::vector<uint8_t>> now = Restart();
            if (o == COMPLETED) {
                EXPECT_TRUE(now == after) << "completed save not found whole";
                return (int)n - 1;
            }
            EXPECT_TRUE(now == before || now == after) << "torn store after a kill at write " << n;
            if (HasFailure())
                return (int)n;
        }
        ADD_FAILURE() << "the operation never completed";
        return 0;
    }

    std::string m_dir;
};

TEST_F(SaveKillTest, OverwriteDeleteAndNewSaveAreWholeAtEveryKill)
{
    // Three whole replays and a rating.
    const std::vector<uint8_t> a = Record(1), b = Record(2), c = Record(3), d = Record(4), e = Record(5);
    {
        CReplaySave store("REPLAY.REC");
        ASSERT_EQ(store.SaveReplay(0, (void*)a.data(), (unsigned)a.size()), 0);
        ASSERT_EQ(store.SaveReplay(1, (void*)b.data(), (unsigned)b.size()), 1);
        ASSERT_EQ(store.SaveReplay(2, (void*)c.data(), (unsigned)c.size()), 2);
        store.SetReplayLevel(1, 4);
    }
    std::map<int, std::vector<uint8_t>> s0 = {{0, a}, {1, b}, {2, c}};
    ASSERT_TRUE(Restart() == s0);

    // Slot 1 is re-saved with another replay.
    std::map<int, std::vector<uint8_t>> s1 = {{0, a}, {1, d}, {2, c}};
    int kills = KillAtEveryWrite(
        [&] {
            CReplaySave store("REPLAY.REC");
            store.SaveReplay(1, (void*)d.data(), (unsigned)d.size());
        },
        s0, s1);
    EXPECT_GT(kills, 10);  // the copy of a three-replay store takes many writes

    // Slot 0 is deleted; the replay saved above stays.
    std::map<int, std::vector<uint8_t>> s2 = {{1, d}, {2, c}};
    EXPECT_GT(KillAtEveryWrite(
                  [&] {
                      CReplaySave store("REPLAY.REC");
                      store.DeleteReplay(0);
                  },
                  s1, s2),
              0);

    // A new replay goes into the lowest free slot, 0.
    std::map<int, std::vector<uint8_t>> s3 = {{0, e}, {1, d}, {2, c}};
    EXPECT_GT(KillAtEveryWrite(
                  [&] {
                      CReplaySave store("REPLAY.REC");
                      store.SaveReplay((void*)e.data(), (unsigned)e.size());
                  },
                  s2, s3),
              0);

    CReplaySave store("REPLAY.REC");
    EXPECT_EQ(store.GetReplayLevel(1), 4);  // the rating survived every rewrite
    EXPECT_EQ(store.GetSaveMap(), 7u);
}

TEST_F(SaveKillTest, RatingIsOldOrNewAtEveryKill)
{
    const std::vector<uint8_t> a = Record(7);
    CReplaySave store("REPLAY.REC");
    ASSERT_EQ(store.SaveReplay(0, (void*)a.data(), (unsigned)a.size()), 0);
    store.SetReplayLevel(0, 2);
    for (long n = 1; n < 100; ++n) {
        Outcome o = RunKilledAt(n, [] {
            CReplaySave s("REPLAY.REC");
            s.SetReplayLevel(0, 5);
        });
        ASSERT_NE(o, FAILED);
        std::map<int, std::vector<uint8_t>> now = Restart();
        EXPECT_TRUE(now.size() == 1 && now[0] == a);
        int level = store.GetReplayLevel(0);
        if (o == COMPLETED) {
            EXPECT_EQ(level, 5);
            break;
        }
        EXPECT_TRUE(level == 2 || level == 5) << level;
    }
}

// The trophy block of the save file: a kill leaves the old block or the new
// one, and the rest of the save file as it was.
TEST_F(SaveKillTest, TrophyBlockIsOldOrNewAtEveryKill)
{
    std::vector<uint8_t> oldFile;
    {
        CTournament t;
        ASSERT_EQ(t.SaveStartUpCheck(), 1);
        t.GetMainSetting().musicVolume = 3;
        t.SaveSetting();
        CMyAchievement ach(nullptr);
        ach.Initialize();
        ach.Load();
        ach.SetAchievement(ACHIEVEMENT_GOAL, false);
        ach.Save();
    }
    oldFile = testsupport::ReadFile(Path("kxbsav"));
    ASSERT_GE(oldFile.size(), (size_t)CTournament::kHeaderSize);

    int kills = 0;
    for (long n = 1; n < 100; ++n) {
        Outcome o = RunKilledAt(n, [] {
            CTournament t;
            t.SaveStartUpCheck();
            CMyAchievement ach(nullptr);
            ach.Initialize();
            ach.Load();
            ach.SetAchievement(ACHIEVEMENT_HAT_TRICK, true);
            ach.Save();
        });
        ASSERT_NE(o, FAILED);
        std::vector<uint8_t> now = testsupport::ReadFile(Path("kxbsav"));
        ASSERT_EQ(now.size(), oldFile.size()) << "at write " << n;
        // Everything outside the trophy block is as it was.
        EXPECT_TRUE(std::equal(now.begin(), now.begin() + CTournament::kAchievementOffset, oldFile.begin()));
        const size_t end = CTournament::kAchievementOffset + CTournament::kAchievementSize;
        EXPECT_TRUE(std::equal(now.begin() + end, now.end(), oldFile.begin() + end));

        CTournament t;
        ASSERT_EQ(t.SaveStartUpCheck(), 0);
        EXPECT_EQ(t.GetMainSetting().musicVolume, 3);
        CMyAchievement ach(nullptr);
        ach.Initialize();
        ach.Load();
        EXPECT_TRUE(ach.GetAchievement(ACHIEVEMENT_GOAL, false));
        const bool newOne = ach.GetAchievement(ACHIEVEMENT_HAT_TRICK, true);
        if (o == COMPLETED) {
            EXPECT_TRUE(newOne);
            break;
        }
        // The save file is patched through a journal: a save killed before
        // its journal was whole changed nothing at all; one killed later is
        // completed by the restart. Either way only the block differs.
        now = testsupport::ReadFile(Path("kxbsav"));
        if (!newOne) {
            EXPECT_EQ(now, oldFile) << "at write " << n;
        }
        EXPECT_TRUE(std::equal(now.begin(), now.begin() + CTournament::kAchievementOffset, oldFile.begin()));
        EXPECT_TRUE(std::equal(now.begin() + end, now.end(), oldFile.begin() + end));
        EXPECT_FALSE(Exists(Path("kxbsavjnl")));
        ++kills;
    }
    EXPECT_GT(kills, 0);
    EXPECT_FALSE(Exists(Path("kxbsav.bad")));
}

// A replay file that no save of this store can have left is kept for the
// user as "<name>.bad", with one line, before a fresh store takes its name;
// files a save can leave are taken as they are.
TEST_F(SaveKillTest, DamagedReplayFileIsKeptBeforeAFreshOne)
{
    auto bytes = [](std::initializer_list<uint8_t> l) { return std::vector<uint8_t>(l); };
    std::vector<uint8_t> oversized(CReplaySave::FullLength() + 1, 0);
    std::vector<uint8_t> slotBeyondEnd(40, 0);
    slotBeyondEnd[0] = 0x02;  // slot 1 used, but the file ends inside slot 0
    std::vector<uint8_t> zeroedFull(CReplaySave::FullLength(), 0);
    std::vector<uint8_t> shortRecord(36 + 861, 0x33);
    shortRecord[0] = 1;
    shortRecord[1] = shortRecord[2] = shortRecord[3] = 0;
    // A store the file still is gets written again with what it holds whole:
    // the bytes past the last slot cut, the slots it does not reach dropped.
    std::vector<uint8_t> slotBeyondEndRepaired = slotBeyondEnd;
    slotBeyondEndRepaired[0] = 0;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool damaged;
        std::vector<uint8_t> after;  // the store after the check, when damaged
    } cases[] = {
        {"empty", {}, true, bytes({0, 0, 0, 0})},
        {"two bytes", bytes({1, 0}), true, bytes({0, 0, 0, 0})},
        {"oversized", oversized, true, zeroedFull},
        {"used slot beyond the end", slotBeyondEnd, true, slotBeyondEndRepaired},
        {"fresh store", bytes({0, 0, 0, 0}), false, {}},
        {"zeroed full store", zeroedFull, false, {}},
        {"short record in slot 0", shortRecord, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(Path("REPLAY.REC.bad").c_str());
        FILE* f = std::fopen(Path("REPLAY.REC").c_str(), "wb");
        ASSERT_TRUE(f);
        if (!c.file.empty()) {
            ASSERT_EQ(std::fwrite(c.file.data(), 1, c.file.size(), f), c.file.size());
        }
        std::fclose(f);

        CReplaySave store("REPLAY.REC");
        testing::internal::CaptureStdout();
        int created = store.SaveStartUpCheck();
        std::string out = testing::internal::GetCapturedStdout();
        if (c.damaged) {
            EXPECT_EQ(created, 1);
            EXPECT_EQ(testsupport::ReadFile(Path("REPLAY.REC.bad")), c.file);
            EXPECT_TRUE(testsupport::ReadFile(Path("REPLAY.REC")) == c.after);
            EXPECT_NE(out.find("REPLAY.REC.bad"), std::string::npos) << out;
            // One line for the kept file, and one for the kept replays when
            // the store was written again from it.
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.file.size() >= 4 ? 2 : 1) << out;
        } else {
            EXPECT_EQ(created, 0);
            EXPECT_FALSE(Exists(Path("REPLAY.REC.bad")));
            EXPECT_EQ(testsupport::ReadFile(Path("REPLAY.REC")), c.file);
            EXPECT_EQ(out, "");
        }
    }
    // A second damaged file is kept beside the older ".bad", which stays.
    const std::vector<uint8_t> older = bytes({9, 9});
    FILE* f = std::fopen(Path("REPLAY.REC.bad").c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(older.data(), 1, older.size(), f);
    std::fclose(f);
    f = std::fopen(Path("REPLAY.REC").c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputc(7, f);
    std::fclose(f);
    CReplaySave store("REPLAY.REC");
    testing::internal::CaptureStdout();
    EXPECT_EQ(store.SaveStartUpCheck(), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testsupport::ReadFile(Path("REPLAY.REC.bad")), older);
    EXPECT_EQ(testsupport::ReadFile(Path("REPLAY.REC.bad.1")), bytes({7}));
}

// A re-save into a used slot whose write fails part way (the disk is full)
// leaves the old replay readable.
TEST_F(SaveKillTest, FailedOverwriteKeepsTheOldReplay)
{
    const std::vector<uint8_t> a = Record(8), b = Record(9);
    CReplaySave store("REPLAY.REC");
    ASSERT_EQ(store.SaveReplay(0, (void*)a.data(), (unsigned)a.size()), 0);
    std::vector<uint8_t> empty;
    // A directory in the way of the temporary copy makes the save fail.
    ASSERT_EQ(mkdir(Path("REPLAY.REC.tmp").c_str(), 0755), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(store.SaveReplay(0, (void*)b.data(), (unsigned)b.size()), -1);
    store.DeleteReplay(0);
    testing::internal::GetCapturedStdout();
    rmdir(Path("REPLAY.REC.tmp").c_str());
    std::vector<uint8_t> back(a.size());
    EXPECT_EQ(store.GetReplay(0, back.data(), (unsigned)back.size()), 1);
    EXPECT_EQ(back, a);
}

}  // namespace
