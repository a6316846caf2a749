// The save file "kxbsav" of the tournament store: its header on a fresh
// start and across starts, damaged files kept as "kxbsav.bad", a file of a
// newer version left alone, and writes that a kill at any write leaves
// either the old file or the new one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "src/game/modes/Tournament.h"
#include "src/system/Paths.h"
#include "src/system/SafeFile.h"
#include "tests/TestSupport.h"

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ASSERT_EQ(bytes.size(), written);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

uint32_t BE32(const std::vector<uint8_t>& b, size_t at)
{
    return (uint32_t)b[at] << 24 | (uint32_t)b[at + 1] << 16 | (uint32_t)b[at + 2] << 8 | b[at + 3];
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        m_dir = testsupport::MakeTempDir("savefile");
        ASSERT_FALSE(m_dir.empty());
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", m_dir.c_str());
        m_path = m_dir + "KX2011_kxbsav";
    }
    void TearDown() override
    {
        for (const char* suffix : {"", ".bad", ".tmp"})
            std::remove((m_path + suffix).c_str());
        ::rmdir(m_dir.c_str());
        InitPathRoots();
    }
    // The header of a store with default settings and the given changes.
    std::vector<uint8_t> FreshHeader()
    {
        CTournament defaults;
        std::vector<uint8_t> h(CTournament::kHeaderSize);
        defaults.BuildHeader(h.data());
        return h;
    }
    std::string m_dir, m_path;
};

TEST_F(SaveFileTest, FreshFileThenLoadedHeader)
{
    {
        CTournament store;
        EXPECT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
    }
    std::vector<uint8_t> f = testsupport::ReadFile(m_path);
    ASSERT_EQ(512u, f.size());
    EXPECT_EQ(0x02000002u, BE32(f, 0));
    EXPECT_EQ(16895623u, BE32(f, 4));
    // Settings defaults at 12.
    const uint8_t settings[22] = {255, 255, 255, 2, 2, 2, 2, 1, 0, 0, 1, 1, 1, 0, 0, 1, 16, 1, 0, 0, 2, 0};
    EXPECT_EQ(0, std::memcmp(f.data() + 12, settings, sizeof settings));
    EXPECT_EQ(28u, BE32(f, 344));
    EXPECT_EQ(20u, BE32(f, 488));
    EXPECT_FALSE(Exists(m_path + ".tmp"));

    {
        CTournament store;
        ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        store.SetLanguage(3);
        store.GetMainSetting().musicVolume = 1;
        store.SetBMUserName("someone");
        store.UnlockNewTeam(7);
        STrophyInfo trophy = {0, 321, 2, 1};
        store.SetTrophy(9, trophy);
        store.GetAchievementBlock()[5] = 0xAB;
        EXPECT_TRUE(store.SaveSetting());
    }
    CTournament store;
    EXPECT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
    EXPECT_EQ(3, store.GetLanguage());
    EXPECT_EQ(1, store.GetMainSetting().musicVolume);
    EXPECT_STREQ("someone", store.GetBMUserName());
    EXPECT_EQ(7, store.IsNewTeamUnlock());
    EXPECT_TRUE(store.HasTrophy(9));
    EXPECT_EQ(321, (int)store.GetTrophyInfo(9).teamId);
    EXPECT_EQ(0xAB, store.GetAchievementBlock()[5]);
    EXPECT_EQ(0xAB, testsupport::ReadFile(m_path)[66 + 5]) << "the trophy block lies at 66";
}

TEST_F(SaveFileTest, WritesKeepTheRestOfALongerFile)
{
    // A file of the full layout keeps everything past the header.
    std::vector<uint8_t> f = FreshHeader();
    f.resize(600);
    for (size_t i = 512; i < f.size(); ++i)
        f[i] = (uint8_t)i;
    WriteBytes(m_path, f);
    CTournament store;
    ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
    store.SetDifficultType(2);
    ASSERT_TRUE(store.Save());
    std::vector<uint8_t> after = testsupport::ReadFile(m_path);
    ASSERT_EQ(600u, after.size());
    EXPECT_EQ(2, after[13]);
    for (size_t i = 512; i < after.size(); ++i)
        ASSERT_EQ((uint8_t)i, after[i]) << i;
}

TEST_F(SaveFileTest, DamagedFileIsKeptAndAFreshOneWritten)
{
    std::vector<uint8_t> good = FreshHeader();
    good[12 + 2] = 4;  // a language the fresh file does not have
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 300)});
    cases.push_back({"zeroed", std::vector<uint8_t>(512, 0)});
    std::vector<uint8_t> garbage(4096);
    uint32_t x = 12345;
    for (uint8_t& b : garbage) {
        x = x * 1103515245u + 12345u;
        b = (uint8_t)(x >> 16);
    }
    cases.push_back({"garbage", garbage});
    std::vector<uint8_t> oversized = good;
    oversized.resize((size_t)CTournament::kSaveFileLength + 1, 0x5A);
    cases.push_back({"oversized", oversized});
    std::vector<uint8_t> older = good;
    older[3] = 0x01;
    cases.push_back({"older version", older});
    std::vector<uint8_t> garbled = good;
    garbled[347] = 29;  // 29 trophies
    cases.push_back({"garbled counts", garbled});

    for (const Case& c : cases) {
        WriteBytes(m_path, c.bytes);
        WriteBytes(m_path + ".bad", {1, 2, 3});  // an older kept file
        testing::internal::CaptureStdout();
        int result;
        {
            CTournament store;
            result = store.SaveStartUpCheck();
            EXPECT_EQ(-1, store.GetLanguage()) << c.what << ": defaults in memory";
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(CTournament::kStartCreated, result) << c.what;
        EXPECT_EQ(c.bytes, testsupport::ReadFile(m_path + ".bad")) << c.what;
        EXPECT_EQ(FreshHeader(), testsupport::ReadFile(m_path)) << c.what;
        EXPECT_FALSE(Exists(m_path + ".tmp")) << c.what;
        int lines = 0;
        for (size_t at = out.find("kxbsav.bad"); at != std::string::npos; at = out.find("kxbsav.bad", at + 1))
            ++lines;
        EXPECT_EQ(1, lines) << c.what << ": " << out;
        // The next start loads the fresh file.
        CTournament again;
        EXPECT_EQ(CTournament::kStartLoaded, again.SaveStartUpCheck()) << c.what;
    }
}

TEST_F(SaveFileTest, NewerFileIsLeftAsItIs)
{
    std::vector<uint8_t> newer = FreshHeader();
    newer[3] = 0x03;  // 0x02000003
    newer[12 + 2] = 1;
    WriteBytes(m_path, newer);
    CTournament store;
    EXPECT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
    store.SetLanguage(2);
    EXPECT_FALSE(store.SaveSetting());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(newer, testsupport::ReadFile(m_path));
    EXPECT_FALSE(Exists(m_path + ".bad"));
}

// A child process saves with the kill hook at write n; after each kill the
// file is the old one or the new one, whole. Returns true when the child
// finished without being killed.
enum Operation { kSaveSetting, kClearSaved, kRepairDamaged };

bool RunChild(Operation op, long n)
{
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        CTournament store;
        if (op == kRepairDamaged)
            SafeFile::SetKillAtWrite(n);
        store.SaveStartUpCheck();
        if (op == kSaveSetting) {
            store.SetLanguage(5);
            store.GetMainSetting().sfxVolume = 0;
            store.GetAchievementBlock()[200] = 0x77;
            SafeFile::SetKillAtWrite(n);
            store.SaveSetting();
        } else if (op == kClearSaved) {
            SafeFile::SetKillAtWrite(n);
            store.ClearSaved(6);
        }
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(SIGKILL, WTERMSIG(status));
        return false;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return true;
}

TEST_F(SaveFileTest, KilledWritesLeaveTheOldOrTheNewFile)
{
    std::vector<uint8_t> old = FreshHeader();
    old[488 + 4 + 6] = 1;  // league 6 has a saved game
    old.resize(2000, 0x42);
    std::vector<uint8_t> expectSettings = old, expectCleared = old;
    {
        WriteBytes(m_path, old);
        CTournament store;
        ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        store.SetLanguage(5);
        store.GetMainSetting().sfxVolume = 0;
        store.GetAchievementBlock()[200] = 0x77;
        store.BuildHeader(expectSettings.data());
        CTournament cleared;
        ASSERT_EQ(CTournament::kStartLoaded, cleared.SaveStartUpCheck());
        cleared.ClearSaved(6);  // writes: only its result is wanted
        expectCleared = testsupport::ReadFile(m_path);
        ASSERT_EQ(0, expectCleared[488 + 4 + 6]);
    }
    struct Run {
        Operation op;
        const std::vector<uint8_t>* now;
    };
    for (const Run& r : {Run{kSaveSetting, &expectSettings}, Run{kClearSaved, &expectCleared}}) {
        bool finished = false;
        int kills = 0;
        for (long n = 1; n <= 64 && !finished; ++n) {
            WriteBytes(m_path, old);
            finished = RunChild(r.op, n);
            kills += !finished;
            const std::vector<uint8_t> f = testsupport::ReadFile(m_path);
            if (finished)
                EXPECT_EQ(*r.now, f) << "operation " << r.op << " completed";
            else
                EXPECT_TRUE(f == old || f == *r.now) << "operation " << r.op << " killed at write " << n;
            std::remove((m_path + ".tmp").c_str());
        }
        EXPECT_TRUE(finished);
        EXPECT_GE(kills, 2) << "the copy and the header are separate writes";
    }

    // Repairing a damaged file: killed at any write, the damaged bytes are
    // kept and the save file is either absent (the next start creates it)
    // or fresh and whole.
    const std::vector<uint8_t> damaged(300, 0xEE);
    bool finished = false;
    for (long n = 1; n <= 64 && !finished; ++n) {
        WriteBytes(m_path, damaged);
        std::remove((m_path + ".bad").c_str());
        finished = RunChild(kRepairDamaged, n);
        EXPECT_EQ(damaged, testsupport::ReadFile(m_path + ".bad")) << n;
        if (Exists(m_path))
            EXPECT_EQ(FreshHeader(), testsupport::ReadFile(m_path)) << n;
        else
            EXPECT_FALSE(finished);
        std::remove((m_path + ".tmp").c_str());
    }
    EXPECT_TRUE(finished);
}

}  // namespace
