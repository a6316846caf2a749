// CGame::Initialize in a private save area: language choice, settings and
// the copy of the database archive into the save area.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "engine/murv/src/SoundManager.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/StringInGame.h"
#include "tools/lib/PakWriter.h"

namespace {

// Drives CGame::Initialize against two fresh temporary directories, one in the role of the
// installed data and one for saves, then compares the resulting game state and files. The fixture
// aims the global path buffers at those directories before each of its tests, so a test first
// places its archives or saved settings and then constructs the game. State passes from one start
// to the next through files: the first object leaves scope before the next one opens them.
// Archives are built in memory, which lets a copy be compared byte for byte with its source.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Binary mode keeps the bytes unchanged. An empty vector still creates a file of length zero,
    // which the damaged copy test relies on.
    std::ofstream f(path, std::ios::binary);
    f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

bool Exists(const std::string& path)
{
    struct stat st;
    // A failed stat counts as absence whatever the cause, and a directory counts as present.
    return stat(path.c_str(), &st) == 0;
}

std::vector<uint8_t> MakeArchive(const std::string& recordName, const std::string& content)
{
    tools::PakWriter pak;
    pak.Add(recordName, content);
    // The damaged record test builds its archive itself with 1, because it needs packed data.
    return pak.Build(0);
}

class InitializeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_data = testsupport::MakeTempDir("game_init");
        m_save = testsupport::MakeTempDir("game_init");
        ASSERT_FALSE(m_data.empty());
        ASSERT_FALSE(m_save.empty());
        std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", m_data.c_str());
        // File names are appended to both strings without a separator, so the temporary paths have
        // to end in one. The save path also carries a name prefix, giving for example
        // KX2011_res_new_db.pak.
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_save.c_str());
        m_savedLanguage = g_iLanguageIndex;
    }
    void TearDown() override
    {
        g_iLanguageIndex = m_savedLanguage;
        // Tests write their own paths into the global buffers, so the roots are set up again
        // before another test uses them.
        InitPathRoots();
    }
    std::string SavePath(const char* name) const { return std::string(g_saveDataPath) + name; }
    void SetPhoneLocale(const char* locale)
    {
        // GetPhoneLanguage reads strLang, so the locale has to be stored first. Its result is kept
        // as it is, including -1 for a locale such as pt_BR, which leaves the fallback to
        // Initialize.
        strLang = locale;
        g_iLanguageIndex = GetPhoneLanguage();
    }

    std::string m_data, m_save;
    int m_savedLanguage = 0;
};

TEST(PhoneLanguage, LocaleNamesGiveTheirIndex)
{
    // The country part makes no difference between en_US and en_GB, which both give 0. A locale
    // with no matching language gives -1 rather than English; the fallback is a separate step
    // tested below.
    const struct {
        const char* locale;
        int index;
    } cases[] = {{"en_US", 0}, {"en_GB", 0}, {"fr_FR", 1}, {"de_DE", 2}, {"it_IT", 3},
                 {"es_ES", 4}, {"ar_EG", 5}, {"pt_BR", -1}, {"C", -1}, {"", -1}};
    for (const auto& c : cases) {
        strLang = c.locale;
        EXPECT_EQ(GetPhoneLanguage(), c.index) << c.locale;
    }
}

TEST_F(InitializeTest, FirstStartTakesThePhoneLanguageAndSavesIt)
{
    // The index becomes 2 before the game exists. The fresh save area holds no earlier choice that
    // could override it.
    SetPhoneLocale("de_DE");
    {
        CGame game;
        game.Initialize();
        EXPECT_EQ(game.GetLanguageIndex(), 2);
        EXPECT_TRUE(game.IsInitialized());
        EXPECT_EQ(game.GetPendingGameState(), CGameState::GS_BRENMOOR);
        EXPECT_EQ(g_communityLanguageIdx, 2);
        EXPECT_EQ(langIdx, 2);  // German texts were loaded
        // Settings created with volume step 2: 66 each.
        EXPECT_EQ(game.GetSoundManager()->m_nMusicVolume, 66);
    }
    // The choice is in the save file.
    CTournament store;
    // The result is 0 because the game above left a save behind; in an empty save area the same
    // call gives 1.
    EXPECT_EQ(store.SaveStartUpCheck(), 0);
    EXPECT_EQ(store.GetLanguage(), 2);
}

TEST_F(InitializeTest, UnknownLocaleFallsBackToEnglish)
{
    SetPhoneLocale("pt_BR");
    CGame game;
    game.Initialize();
    // The locale gave -1, so the 0 here comes from Initialize and not from the lookup.
    EXPECT_EQ(game.GetLanguageIndex(), 0);
}

TEST_F(InitializeTest, SavedLanguageAndVolumesWinOverThePhone)
{
    {
        CTournament store;
        // The store leaves scope before the game is made, so the values below can reach the game
        // through the save file alone.
        ASSERT_EQ(store.SaveStartUpCheck(), 1);
        store.SetLanguage(3);
        store.GetMainSetting().musicVolume = 3;
        store.GetMainSetting().timeType = 2;
        store.GetMainSetting().playerSwitch = 5;
        store.Save();
    }
    SetPhoneLocale("de_DE");
    CGame game;
    game.Initialize();
    EXPECT_EQ(game.GetLanguageIndex(), 3);
    // A step is worth 33, so the saved step 3 gives 3 * 33 = 99.
    EXPECT_EQ(game.GetSoundManager()->m_nMusicVolume, 99);
    EXPECT_EQ(game.GetMatchLength(), 2);
    // The saved 5 is not taken over and reads as 0, while the match length 2 above passes
    // unchanged.
    EXPECT_EQ(game.GetMatchPlayerSwitch(), 0);
}

TEST_F(InitializeTest, DatabaseArchiveIsCopiedOnceIntoTheSaveArea)
{
    std::vector<uint8_t> db = MakeArchive("db\\teams.bin", "teams");
    ASSERT_FALSE(db.empty());
    WriteFile(m_data + "res_db.pak", db);
    {
        CGame game;
        game.Initialize();
        ASSERT_NE(game.GetNewDBResFile(), nullptr);
        // The record was added with a backslash and is found with a forward slash, so the lookup
        // treats the two separators alike.
        EXPECT_NE(game.GetNewDBResFile()->FindRecord("db/teams.bin"), nullptr);
    }
    EXPECT_EQ(testsupport::ReadFile(SavePath("res_new_db.pak")), db);
    // The temporary name must be gone once the copy has succeeded.
    EXPECT_FALSE(Exists(SavePath("res_new_db.pak.tmp")));

    // A second start with a valid copy present does not copy again.
    WriteFile(m_data + "res_db.pak", MakeArchive("db\\other.bin", "other"));
    {
        CGame game;
        game.Initialize();
    }
    // The install now holds a different archive, so equality with the first bytes shows that the
    // second start left the copy alone.
    EXPECT_EQ(testsupport::ReadFile(SavePath("res_new_db.pak")), db);
}

TEST_F(InitializeTest, MissingSourceCreatesNoEmptyCopy)
{
    CGame game;
    game.Initialize();
    EXPECT_FALSE(Exists(SavePath("res_new_db.pak")));
    EXPECT_FALSE(Exists(SavePath("res_new_db.pak.tmp")));
    EXPECT_EQ(game.GetNewDBResFile(), nullptr);
    // With neither source nor copy the check reports 1, and the game runs on with a null database
    // archive.
    EXPECT_EQ(game.SaveStartUpCheckNewDB(), 1);
}

TEST_F(InitializeTest, DamagedCopyIsReplaced)
{
    std::vector<uint8_t> db = MakeArchive("db\\teams.bin", "teams");
    WriteFile(m_data + "res_db.pak", db);
    // The file exists but has no content, so a start that merely tested for existence would keep
    // it.
    WriteFile(SavePath("res_new_db.pak"), {});  // left by an older failed copy
    CGame game;
    game.Initialize();
    EXPECT_EQ(testsupport::ReadFile(SavePath("res_new_db.pak")), db);
    EXPECT_NE(game.GetNewDBResFile(), nullptr);
}

// A copy that opens but holds a record that does not unpack is not used:
// the database is copied again.
TEST_F(InitializeTest, ACopyWithADamagedRecordIsCopiedAgain)
{
    tools::PakWriter pak;
    pak.Add("db\\teams.bin", std::string(2000, 't'));
    const std::vector<uint8_t> db = pak.Build(1);  // packed: a damaged record does not unpack
    WriteFile(m_data + "res_db.pak", db);
    std::vector<uint8_t> damaged = db;
    // Changing just the last eight bytes keeps the length and the front of the file intact, so the
    // fault shows when the record is unpacked. Xor with a nonzero mask is certain to change each
    // byte touched.
    for (size_t i = damaged.size() - 8; i < damaged.size(); ++i)
        damaged[i] ^= 0x5A;
    WriteFile(SavePath("res_new_db.pak"), damaged);
    testing::internal::CaptureStdout();
    {
        CGame game;
        game.Initialize();
        EXPECT_NE(game.GetNewDBResFile(), nullptr);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("res_new_db.pak is damaged (record 1 does not unpack), copying the database again"),
              std::string::npos)
        << out;
    EXPECT_EQ(testsupport::ReadFile(SavePath("res_new_db.pak")), db);
}

// No copy can be made (the save area lies below a plain file): the game
// reads the install's archive and says so in one line.
TEST_F(InitializeTest, AnUnusableSaveAreaReadsTheInstallDatabase)
{
    std::vector<uint8_t> db = MakeArchive("db\\teams.bin", "teams");
    WriteFile(m_data + "res_db.pak", db);
    WriteFile(m_save + "plain", {1});
    // Names now resolve below the plain file written above. The system refuses to create entries
    // there whatever the user's permissions, so the copy fails reliably.
    std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%splain/KX2011_", m_save.c_str());
    testing::internal::CaptureStdout();
    {
        CGame game;
        game.Initialize();
        ASSERT_NE(game.GetNewDBResFile(), nullptr);
        EXPECT_NE(game.GetNewDBResFile()->FindRecord("db/teams.bin"), nullptr);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("the game reads res_db.pak from the data directory and keeps no edits"), std::string::npos)
        << out;
    // The fallback to the install is set through a static call and would outlast the game, so it
    // is cleared for later tests.
    CRawFile::ReadNewDBFromInstall(nullptr, nullptr);
}

TEST_F(InitializeTest, MainArchiveIsSearchedBeforeTheDatabase)
{
    // Both archives hold the same record name, the case in which slot order decides which content
    // is found.
    WriteFile(m_data + "res.pak", MakeArchive("same.bin", "main"));
    WriteFile(m_data + "res_db.pak", MakeArchive("same.bin", "db"));
    CGame game;
    game.Initialize();
    ASSERT_NE(game.GetResourceManager(), nullptr);
    EXPECT_EQ(GetGameResourceManager(), game.GetResourceManager());
    EXPECT_EQ(game.GetResourceManager()->GetSlot(0), game.GetResFile());
    EXPECT_EQ(game.GetResourceManager()->GetSlot(1), game.GetNewDBResFile());
}

}  // namespace

namespace {

TEST(SavePaths, PathsAreBuiltWithinTheBuffer)
{
    // The prefix has 9 characters and cfg.txt has 7, so the path needs 17 bytes with its
    // terminator: it fits in 32 but not in 12.
    std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%s", "/save/KX_");
    char buf[32];
    EXPECT_TRUE(GetSaveFilePath(buf, sizeof(buf), "cfg.txt"));
    EXPECT_STREQ(buf, "/save/KX_cfg.txt");
    char small[12];
    EXPECT_FALSE(GetSaveFilePath(small, sizeof(small), "cfg.txt"));
    // A path that does not fit leaves an empty string, not a shortened path that could name
    // another file.
    EXPECT_STREQ(small, "");
    // A size of zero leaves no room even for the terminator, so the call has to fail without
    // writing.
    EXPECT_FALSE(GetSaveFilePath(buf, 0, "x"));
    std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", "/data/");
    EXPECT_TRUE(GetConfigFilePath(buf, sizeof(buf), "server.cfg"));
    EXPECT_STREQ(buf, "/data/server.cfg");
    InitPathRoots();
}

}  // namespace
