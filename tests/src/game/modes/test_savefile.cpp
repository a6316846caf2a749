// The save file "kxbsav" of the tournament store: the fresh file's layout,
// its blocks across starts at their fixed offsets, the ruler slots, the
// conversion of an older file, damaged files kept as "kxbsav.bad", a file of
// a newer version left alone, and saves that a kill at any write, flush or
// rename leaves with the old content or the new one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/FriendlyRuler.h"
#include "src/game/modes/store/SaveFileIO.h"
#include "src/system/ResFile.h"
#include "src/system/SafeFile.h"
#include "src/system/Stream.h"
#include "src/system/StringInGame.h"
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

const long kFileLength = CTournament::kSaveFileLength;

// A ruler for the slot tests: its record is a 16-bit length and that many
// bytes; Save writes the bytes it holds.
class TestRuler : public CFriendlyRuler {
public:
    // Its record keeps no auto-save byte: the store alone switches it on.
    TestRuler() { SetAutoSave(false); }
    void Save(CStream& s, bool) override
    {
        s.WriteShortLE((int)bytes.size());
        if (!bytes.empty())
            s.Write(bytes.data(), (int)bytes.size());
    }
    void Load(CStream& s, bool, bool older) override
    {
        loadedOlder = older;
        bytes.resize(s.ReadUShortLE());
        if (!bytes.empty())
            s.Read(bytes.data(), (int)bytes.size());
    }
    std::vector<uint8_t> bytes;
    bool loadedOlder = false;
};

// A store whose competition types all get a TestRuler.
class TestStore : public CTournament {
public:
    void CreateTypeTournament(int type) override
    {
        if (type >= 0 && type < CL_TYPE_COUNT)
            SetCurRuler(std::make_unique<TestRuler>());
    }
    TestRuler* Ruler() { return static_cast<TestRuler*>(GetCurTournament()); }
};

// The older-version file that the data generator writes.
std::vector<uint8_t> ReadOlderFile()
{
    const char* data = std::getenv("TOLVANE_DATA_DIR");
    return data ? testsupport::ReadFile(std::string(data) + "saves/kxbsav_older") : std::vector<uint8_t>();
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        ASSERT_EQ(1, m_res.Open("res.pak"));
        ASSERT_EQ(1, m_db.Open("res_db.pak"));
        m_manager.AddResFile(&m_res, 2);
        m_manager.AddResFile(&m_db, 2);
        SetGameResourceManager(&m_manager);
        m_dir = testsupport::MakeTempDir("savefile");
        ASSERT_FALSE(m_dir.empty());
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", m_dir.c_str());
        m_path = m_dir + "KX2011_kxbsav";
    }
    void TearDown() override
    {
        SaveFileIO::SetKillAtStep(0);
        for (const char* suffix : {"", ".bad", ".bad.1", "tmp", "jnl", "sum"})
            std::remove((m_path + suffix).c_str());
        ::rmdir(m_dir.c_str());
        StringInGame::Free();
        SetGameResourceManager(nullptr);
        InitPathRoots();
    }
    // The header of a store with default settings.
    std::vector<uint8_t> FreshHeader()
    {
        CTournament defaults;
        std::vector<uint8_t> h(CTournament::kHeaderSize);
        defaults.BuildHeader(h.data());
        return h;
    }
    std::vector<uint8_t> Head(const std::vector<uint8_t>& f) const
    {
        return std::vector<uint8_t>(f.begin(), f.begin() + std::min<size_t>(f.size(), CTournament::kHeaderSize));
    }
    // The save file's bytes (read in one go: the file is 16.9 MB).
    std::vector<uint8_t> File() const
    {
        std::vector<uint8_t> bytes;
        FILE* f = std::fopen(m_path.c_str(), "rb");
        if (!f)
            return bytes;
        std::fseek(f, 0, SEEK_END);
        bytes.resize((size_t)std::ftell(f));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
            bytes.clear();
        std::fclose(f);
        return bytes;
    }
    std::string m_dir, m_path;
    CResFile m_res, m_db;
    CResourceManager m_manager;
};

TEST_F(SaveFileTest, FreshFileThenLoadedHeader)
{
    {
        CTournament store;
        EXPECT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
    }
    std::vector<uint8_t> f = File();
    ASSERT_EQ(16895623u, f.size());
    EXPECT_EQ(0x02000002u, BE32(f, 0));
    EXPECT_EQ(16895623u, BE32(f, 4));
    // Settings defaults at 12.
    const uint8_t settings[22] = {255, 255, 255, 2, 2, 2, 2, 1, 0, 0, 1, 1, 1, 0, 0, 1, 16, 1, 0, 0, 2, 0};
    EXPECT_EQ(0, std::memcmp(f.data() + 12, settings, sizeof settings));
    EXPECT_EQ(28u, BE32(f, 344));
    EXPECT_EQ(20u, BE32(f, 488));
    // Zero regions: continue flag, snapshot and brief; copies and slots.
    for (size_t i = 512; i < 5861; ++i)
        ASSERT_EQ(0, f[i]) << i;
    for (size_t i = 829778; i < f.size(); ++i)
        ASSERT_EQ(0, f[i]) << i;
    // The challenge image (44 teams, results -1) and the base image (406
    // teams, 406 lists of 30, filler records after the players).
    EXPECT_EQ(44u, BE32(f, 5861));
    for (size_t i = 42165; i < 42187; ++i)
        EXPECT_EQ(0xFF, f[i]);
    EXPECT_EQ(406u, BE32(f, 42187));
    const size_t lists = 42187 + 4 + 406 * 44 + 709929;
    EXPECT_EQ(406u, BE32(f, lists));
    EXPECT_EQ(30u, BE32(f, lists + 4));
    const size_t lastRecord = 42187 + 4 + 406 * 44 + 9998 * 71;
    EXPECT_EQ(0xFF, f[lastRecord + 34]);
    EXPECT_EQ(0xFF, f[lastRecord + 35]);
    EXPECT_FALSE(Exists(m_path + "tmp"));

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
    EXPECT_EQ(0xAB, File()[66 + 5]) << "the trophy block lies at 66";
    EXPECT_EQ(-1, store.GetChallengeResult(4));
}

TEST_F(SaveFileTest, WritesKeepTheRestOfTheFile)
{
    {
        CTournament store;
        ASSERT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
    }
    // Bytes the header writes must not touch: snapshot, copies, slots.
    std::vector<uint8_t> f = File();
    for (size_t i = 513; i < 5861; ++i)
        f[i] = (uint8_t)i;
    for (size_t i = 829778; i < f.size(); i += 997)
        f[i] = (uint8_t)(i >> 3);
    WriteBytes(m_path, f);
    CTournament store;
    ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
    store.SetDifficultType(2);
    ASSERT_TRUE(store.Save());
    std::vector<uint8_t> after = File();
    ASSERT_EQ(f.size(), after.size());
    EXPECT_EQ(2, after[13]);
    after[13] = f[13];
    EXPECT_TRUE(after == f) << "only the changed setting differs";
    EXPECT_FALSE(Exists(m_path + "jnl"));
}

// Each block round-trips at its fixed offset: written by one store, found
// at its offset in the file and read back by the next start.
TEST_F(SaveFileTest, BlocksRoundTripAtTheirOffsets)
{
    {
        CTournament store;
        ASSERT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
    }
    struct Case {
        const char* what;
        std::function<bool(CTournament&)> write;
        long offset;
        std::vector<uint8_t> bytes;
        std::function<bool(CTournament&)> readBack;
    };
    std::vector<uint8_t> snapshot(5328), brief(20);
    for (size_t i = 0; i < snapshot.size(); ++i)
        snapshot[i] = (uint8_t)(i * 7 + 1);
    for (size_t i = 0; i < brief.size(); ++i)
        brief[i] = (uint8_t)(200 + i);
    std::vector<Case> cases = {
        {"settings", [](CTournament& s) { s.SetWeatherType(3); s.SetDayNightType(1); return s.SaveSetting(); }, 12 + 20,
         {1, 3}, [](CTournament& s) { return s.GetWeatherType() == 3 && s.GetDayNightType() == 1; }},
        {"trophy", [](CTournament& s) { s.SetTrophy(27, STrophyInfo{0, 0x1234, 3, 2}); return s.SaveSetting(); },
         344 + 4 + 27 * 5, {1, 0x34, 0x12, 3, 2},
         [](CTournament& s) { return s.HasTrophy(27) && s.GetTrophyInfo(27).teamId == 0x1234; }},
        {"continue flag", [](CTournament& s) { return s.WriteMatchContinueFlag(true); }, 512, {1},
         [](CTournament& s) { return s.ReadMatchContinueFlag(); }},
        {"challenge results",
         [](CTournament& s) { s.SetChallengeResult(0, 2); s.SetChallengeResult(21, -3); return s.SaveChallengeResults(); },
         42165, {2}, [](CTournament& s) { return s.GetChallengeResult(0) == 2 && s.GetChallengeResult(21) == -3; }},
        {"snapshot", [&](CTournament& s) { return s.SaveMatch(snapshot.data(), 5328); }, 513, snapshot,
         [&](CTournament& s) {
             std::vector<uint8_t> b(5328);
             return s.LoadMatch(b.data(), 5328) == 5328 && b == snapshot;
         }},
        {"brief", [&](CTournament& s) { return s.SaveMatchBrief(brief.data(), 20); }, 5841, brief,
         [&](CTournament& s) {
             std::vector<uint8_t> b(20);
             return s.LoadMatchBrief(b.data(), 20) == 20 && b == brief;
         }},
    };
    for (const Case& c : cases) {
        {
            CTournament store;
            ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck()) << c.what;
            EXPECT_TRUE(c.write(store)) << c.what;
        }
        const std::vector<uint8_t> f = File();
        ASSERT_EQ((size_t)kFileLength, f.size()) << c.what;
        EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), f.begin() + c.offset)) << c.what;
        CTournament store;
        ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck()) << c.what;
        EXPECT_TRUE(c.readBack(store)) << c.what;
    }
    // Flags: a cleared saved game is cleared in the file.
    {
        TestStore store;
        ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        store.EnterTournament(CL_ENGLAND_LEAGUE);
        ASSERT_TRUE(store.NewTournament());
        ASSERT_TRUE(store.SaveTournament());
        EXPECT_EQ(1, File()[488 + 4 + 6]);
        EXPECT_TRUE(store.ClearSaved(CL_ENGLAND_LEAGUE));
    }
    EXPECT_EQ(0, File()[488 + 4 + 6]);
    CTournament store;
    ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
    EXPECT_FALSE(store.HasSaved(CL_ENGLAND_LEAGUE));
}

TEST_F(SaveFileTest, RulerSlotsLieWhereTheTableSays)
{
    // Slots follow one another from 16,581,598 to the end of the file, type
    // 9 before type 8.
    const int order[20] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    long at = CTournament::kRulerAreaOffset;
    for (int t : order) {
        EXPECT_EQ(at, CTournament::GetRulerSlotOffset(t)) << t;
        at += CTournament::GetRulerSlotCapacity(t);
    }
    EXPECT_EQ(kFileLength, at);
    EXPECT_EQ(0, CTournament::GetRulerSlotOffset(-1));
    CTournament store;
    EXPECT_EQ(0, store.GetMatcherBegin());
}

TEST_F(SaveFileTest, CompetitionSavesItsCopyFlagAndSlot)
{
    {
        TestStore store;
        ASSERT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
    }
    const std::vector<uint8_t> fresh = File();
    const long copy6 = CTournament::kCopyOffset + 6L * CTournament::kImageSize;
    const long slot6 = CTournament::GetRulerSlotOffset(6);
    {
        TestStore store;
        ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        store.EnterTournament(CL_ENGLAND_LEAGUE);
        ASSERT_TRUE(store.NewTournament());
        EXPECT_TRUE(store.Ruler()->GetAutoSave());
        store.RenameTeam(3, "Edited");
        store.Ruler()->bytes = {9, 8, 7};
        ASSERT_TRUE(store.SaveTournament());
        const std::vector<uint8_t> f = File();
        EXPECT_EQ(1, f[488 + 4 + 6]);
        EXPECT_EQ(406u, BE32(f, copy6)) << "the copy of league 6 is written";
        EXPECT_EQ(3, f[slot6]);
        EXPECT_EQ(9, f[slot6 + 2]);
        // The second save writes the slot only.
        store.RenameTeam(3, "Again");
        store.Ruler()->bytes = {1, 2, 3, 4};
        ASSERT_TRUE(store.SaveTournament());
        const std::vector<uint8_t> g = File();
        EXPECT_TRUE(std::equal(g.begin() + copy6, g.begin() + copy6 + CTournament::kImageSize, f.begin() + copy6));
        EXPECT_EQ(4, g[slot6]);
        // A record larger than the slot is refused and the slot kept.
        store.Ruler()->bytes.assign(CTournament::GetRulerSlotCapacity(6), 0x55);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(store.SaveTournament());
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("does not fit"));
        EXPECT_TRUE(g == File());
        // Exactly full still fits.
        store.Ruler()->bytes.assign(CTournament::GetRulerSlotCapacity(6) - 2, 0x66);
        EXPECT_TRUE(store.SaveTournament());
        EXPECT_EQ(0, File()[slot6 + CTournament::GetRulerSlotCapacity(6)]) << "the next slot is untouched";
        store.Ruler()->bytes = {1, 2, 3, 4};
        ASSERT_TRUE(store.SaveTournament());
        // The online league writes no copy.
        store.ExitTournament();
        store.EnterTournament(CL_ONLINE_LEAGUE);
        ASSERT_TRUE(store.NewTournament());
        ASSERT_TRUE(store.SaveTournament());
        const std::vector<uint8_t> h = File();
        EXPECT_EQ(1, h[488 + 4 + 17]);
        const long copy17 = CTournament::kCopyOffset + 17L * CTournament::kImageSize;
        EXPECT_TRUE(std::all_of(h.begin() + copy17, h.begin() + copy17 + CTournament::kImageSize,
                                [](uint8_t b) { return b == 0; }));
    }
    TestStore store;
    ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
    EXPECT_STRNE("Edited", store.GetTeamInfo(3)->UserName()) << "the base image keeps the unedited team";
    store.EnterTournament(CL_ENGLAND_LEAGUE);
    ASSERT_TRUE(store.LoadTournament());
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), store.Ruler()->bytes);
    EXPECT_FALSE(store.Ruler()->GetAutoSave());
    EXPECT_STREQ("Edited", store.GetTeamInfo(3)->UserName()) << "the league's own copy";
    // Leaving the competition goes back to the base database.
    store.ExitTournament();
    EXPECT_STRNE("Edited", store.GetTeamInfo(3)->UserName());
    // A type without a saved game reads the base image, not a zero copy.
    store.RenameTeam(3, "Scratch");
    store.EnterTournament(CL_ITALY_LEAGUE);
    ASSERT_TRUE(store.LoadTournament());
    EXPECT_STRNE("Scratch", store.GetTeamInfo(3)->UserName());
    EXPECT_GT(store.GetPlayerCount(), 0) << "the database is not emptied";
    EXPECT_TRUE(store.Ruler()->GetAutoSave());
}

TEST_F(SaveFileTest, AutoSaveWritesTheCompetitionAndTheSettingsWhenTheRulerAsks)
{
    TestStore store;
    ASSERT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
    store.EnterTournament(CL_SPAIN_LEAGUE);
    ASSERT_TRUE(store.NewTournament());
    store.Ruler()->bytes = {4, 4};
    store.SetWeatherType(1);
    store.Ruler()->SetAutoSave(false);
    const std::vector<uint8_t> before = File();
    EXPECT_FALSE(store.AutoSaveTournament());
    EXPECT_TRUE(before == File());
    EXPECT_FALSE(store.HasSaved(CL_SPAIN_LEAGUE));
    store.Ruler()->SetAutoSave(true);
    EXPECT_TRUE(store.AutoSaveTournament());
    const std::vector<uint8_t> f = File();
    EXPECT_EQ(1, f[488 + 4 + 8]);
    EXPECT_EQ(1, f[12 + 21]);
    EXPECT_EQ(2, f[CTournament::GetRulerSlotOffset(8)]);
}

TEST_F(SaveFileTest, OlderFileIsConverted)
{
    const std::vector<uint8_t> old = ReadOlderFile();
    ASSERT_EQ(15596948u, old.size()) << "written by the data generator";
    WriteBytes(m_path, old);
    {
        TestStore store;
        testing::internal::CaptureStdout();
        EXPECT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("converted"));
        EXPECT_FALSE(store.IsSaveDisabled());
    }
    const std::vector<uint8_t> f = File();
    ASSERT_EQ((size_t)kFileLength, f.size());
    EXPECT_EQ(0x02000002u, BE32(f, 0));
    EXPECT_EQ(16895623u, BE32(f, 4));
    // Unlock, settings, achievements, trophies and flags are kept.
    EXPECT_TRUE(std::equal(old.begin() + 8, old.begin() + 512, f.begin() + 8));
    EXPECT_FALSE(Exists(m_path + "tmp"));
    EXPECT_FALSE(Exists(m_path + ".bad"));
    // Continue flag as 0/1, snapshot moved by its table, brief.
    EXPECT_EQ(1, f[512]);
    const uint8_t* o = old.data() + 513;
    const uint8_t* n = f.data() + 513;
    struct Move {
        int from, to, length;
    };
    for (const Move& m : {Move{0, 0, 748}, Move{748, 972, 928}, Move{1676, 1900, 1700}, Move{3380, 3604, 4},
                          Move{3384, 3608, 1700}, Move{5088, 5312, 16}})
        EXPECT_EQ(0, std::memcmp(o + m.from, n + m.to, (size_t)m.length)) << m.from;
    for (int i = 748; i < 972; ++i)
        ASSERT_EQ(0, n[i]) << i;
    EXPECT_EQ(o[3376] != 0, n[3600]);
    EXPECT_EQ(o[5085] != 0, n[5309]);
    EXPECT_EQ(0, std::memcmp(old.data() + 5617, f.data() + 5841, 20));
    // Challenge image and results.
    EXPECT_EQ(0, std::memcmp(old.data() + 5637, f.data() + 5861, 36326));
    // The converted league copy: the hero renumbered to 9999; unsaved copies zero.
    const long copy6 = CTournament::kCopyOffset + 6L * CTournament::kImageSize;
    EXPECT_EQ(406u, BE32(f, copy6));
    EXPECT_EQ('L', f[copy6 + 4 + 21]);
    const long lists6 = copy6 + 4 + 406 * 44 + 709929;
    EXPECT_EQ(9999, f[lists6 + 8 + 14] | f[lists6 + 8 + 15] << 8);
    const long copy7 = CTournament::kCopyOffset + 7L * CTournament::kImageSize;
    EXPECT_TRUE(std::all_of(f.begin() + copy7, f.begin() + copy7 + CTournament::kImageSize, [](uint8_t b) { return b == 0; }));
    // Ruler records rewritten by their rulers in the new slots.
    const long slot6 = CTournament::GetRulerSlotOffset(6), slot17 = CTournament::GetRulerSlotOffset(17);
    EXPECT_EQ(0, std::memcmp(f.data() + slot6, "\x05\x00LEAGU", 7));
    EXPECT_EQ(0, std::memcmp(f.data() + slot17, "\x03\x00KXL", 5));

    TestStore store;
    ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
    EXPECT_EQ(3, store.IsNewTeamUnlock());
    EXPECT_STREQ("older player", store.GetBMUserName());
    EXPECT_TRUE(store.HasTrophy(6));
    EXPECT_TRUE(store.HasSaved(6));
    EXPECT_TRUE(store.HasSaved(17));
    EXPECT_FALSE(store.HasSaved(7));
    EXPECT_EQ(-1, store.GetChallengeResult(0));
    EXPECT_EQ(20, store.GetChallengeResult(21));
    store.EnterTournament(CL_ENGLAND_LEAGUE);
    ASSERT_TRUE(store.LoadTournament());
    EXPECT_EQ((std::vector<uint8_t>{'L', 'E', 'A', 'G', 'U'}), store.Ruler()->bytes);
}

TEST_F(SaveFileTest, DamagedFileIsKeptAndAFreshOneWritten)
{
    std::vector<uint8_t> good;
    {
        CTournament store;
        ASSERT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
        store.SetLanguage(4);  // a language the fresh file does not have
        ASSERT_TRUE(store.SaveSetting());
        good = File();
    }
    const std::vector<uint8_t> fresh = FreshHeader();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 300)});
    cases.push_back({"short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    cases.push_back({"zeroed", std::vector<uint8_t>(512, 0)});
    std::vector<uint8_t> garbage(4096);
    uint32_t x = 12345;
    for (uint8_t& b : garbage) {
        x = x * 1103515245u + 12345u;
        b = (uint8_t)(x >> 16);
    }
    cases.push_back({"garbage", garbage});
    std::vector<uint8_t> oversized = good;
    oversized.push_back(0x5A);
    cases.push_back({"oversized", oversized});
    std::vector<uint8_t> older = Head(good);
    older[3] = 0x01;
    cases.push_back({"older version, short", older});
    std::vector<uint8_t> lower = good;
    lower[3] = 0x00;
    cases.push_back({"lower version", lower});
    std::vector<uint8_t> garbled = good;
    garbled[347] = 29;  // 29 trophies
    cases.push_back({"garbled counts", garbled});
    std::vector<uint8_t> teams = good;
    teams[42187 + 3] = 0xFF;  // a base image of 0x1FF teams
    cases.push_back({"team count", teams});
    std::vector<uint8_t> list = good;
    list[42187 + 4 + 406 * 44 + 709929 + 4 + 3] = 31;  // a roster of 31
    cases.push_back({"list length", list});

    for (const Case& c : cases) {
        WriteBytes(m_path, c.bytes);
        // Files without checksums: the counts alone show the damage.
        std::remove((m_path + "sum").c_str());
        WriteBytes(m_path + ".bad", {1, 2, 3});  // an older kept file
        std::remove((m_path + ".bad.1").c_str());
        testing::internal::CaptureStdout();
        int result;
        {
            CTournament store;
            result = store.SaveStartUpCheck();
            EXPECT_EQ(-1, store.GetLanguage()) << c.what << ": defaults in memory";
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(CTournament::kStartCreated, result) << c.what;
        // The older kept file stays; this one is kept beside it.
        EXPECT_TRUE(std::vector<uint8_t>({1, 2, 3}) == testsupport::ReadFile(m_path + ".bad")) << c.what;
        EXPECT_TRUE(c.bytes == testsupport::ReadFile(m_path + ".bad.1")) << c.what;
        const std::vector<uint8_t> f = File();
        EXPECT_EQ((size_t)kFileLength, f.size()) << c.what;
        EXPECT_EQ(fresh, Head(f)) << c.what;
        EXPECT_FALSE(Exists(m_path + "tmp")) << c.what;
        int lines = 0;
        for (size_t at = out.find("kxbsav.bad"); at != std::string::npos; at = out.find("kxbsav.bad", at + 1))
            ++lines;
        EXPECT_EQ(1, lines) << c.what << ": " << out;
        // The next start loads the fresh file.
        CTournament again;
        EXPECT_EQ(CTournament::kStartLoaded, again.SaveStartUpCheck()) << c.what;
    }
}

// A damaged file that cannot be kept, because every name a kept copy may
// take is taken, or because keeping it fails (a kept name the file system
// refuses), stays as it is: the store starts without saving, on the
// database files.
TEST_F(SaveFileTest, DamagedFileThatCannotBeKeptIsLeftAndNothingIsSaved)
{
    const std::vector<uint8_t> damaged = {1, 2, 3, 4};
    for (int allTaken = 0; allTaken < 2; ++allTaken) {
        std::string path = m_path;
        if (!allTaken) {
            // "kxbsav" 252 characters long: "kxbsav.bad" is too long a name.
            const std::string prefix = m_dir + std::string(245, 'K') + "_";
            std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%s", prefix.c_str());
            path = prefix + "kxbsav";
        }
        for (int n = 0; allTaken && n <= SafeFile::kMaxKept; ++n)
            WriteBytes(SafeFile::KeptName(path.c_str(), n), {9});
        WriteBytes(path, damaged);
        testing::internal::CaptureStdout();
        int result;
        bool disabled;
        int players;
        {
            CTournament store;
            result = store.SaveStartUpCheck();
            disabled = store.IsSaveDisabled();
            players = store.GetPlayerCount();
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(CTournament::kStartFailed, result) << allTaken;
        EXPECT_TRUE(disabled) << allTaken;
        EXPECT_GT(players, 0) << allTaken;
        EXPECT_TRUE(damaged == testsupport::ReadFile(path)) << allTaken;
        EXPECT_NE(std::string::npos, out.find("could not be kept")) << allTaken << ": " << out;
        EXPECT_FALSE(Exists(path + "tmp")) << allTaken;
        for (int n = 0; allTaken && n <= SafeFile::kMaxKept; ++n) {
            EXPECT_TRUE(std::vector<uint8_t>{9} == testsupport::ReadFile(SafeFile::KeptName(path.c_str(), n))) << n;
            std::remove(SafeFile::KeptName(path.c_str(), n).c_str());
        }
        std::remove(path.c_str());
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", m_dir.c_str());
    }
}

// Load takes the challenge database and the base database together or
// neither: a refused image, challenge or base, leaves the store's tables as
// they were.
TEST_F(SaveFileTest, LoadTakesBothImagesOrNeither)
{
    {
        CTournament store;
        ASSERT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
        store.SetChallengeResult(2, 7);
        ASSERT_TRUE(store.SaveChallengeResults());
    }
    const std::vector<uint8_t> good = File();
    const struct {
        const char* what;
        long offset;  // byte set to 0xFF; -1 none
        bool loads;
    } cases[] = {
        {"whole file", -1, true},
        {"challenge team count", CTournament::kChallengeImageOffset + 3, false},
        {"base team count", CTournament::kBaseImageOffset + 3, false},
        {"base roster length", CTournament::kBaseImageOffset + 4 + 406 * 44 + 709929 + 4 + 3, false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.offset >= 0)
            bytes[(size_t)c.offset] = 0xFF;
        WriteBytes(m_path, bytes);
        CTournament store;
        store.SetChallengeResult(2, 5);
        const int challengeTeams = store.GetChallengeTeamCount();
        EXPECT_EQ(c.loads, store.Load()) << c.what;
        EXPECT_EQ(c.loads ? 7 : 5, store.GetChallengeResult(2)) << c.what;
        EXPECT_EQ(c.loads ? 44 : challengeTeams, store.GetChallengeTeamCount()) << c.what;
    }
}

TEST_F(SaveFileTest, NewerFileIsLeftAsItIs)
{
    std::vector<uint8_t> newer = FreshHeader();
    newer[3] = 0x03;  // 0x02000003
    newer[12 + 2] = 1;
    WriteBytes(m_path, newer);
    TestStore store;
    testing::internal::CaptureStdout();
    EXPECT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("newer version"));
    store.SetLanguage(2);
    EXPECT_FALSE(store.SaveSetting());
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.WriteMatchContinueFlag(true));
    EXPECT_FALSE(store.SaveChallengeResults());
    store.EnterTournament(CL_ENGLAND_LEAGUE);
    EXPECT_TRUE(store.NewTournament());
    EXPECT_FALSE(store.SaveTournament());
    EXPECT_EQ(newer, File());
    EXPECT_FALSE(Exists(m_path + ".bad"));
    EXPECT_FALSE(Exists(m_path + "jnl"));
}

TEST_F(SaveFileTest, InterruptedPatchIsCompletedOrDropped)
{
    {
        CTournament store;
        ASSERT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
    }
    const std::vector<uint8_t> old = File();
    // A whole journal for this file is replayed; a torn one is dropped.
    std::vector<uint8_t> target = old;
    target[12 + 2] = 6;
    {
        CTournament store;
        ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        store.SetLanguage(6);
        // Stop after the journal is flushed: the checksums' four steps
        // (create, write, flush, rename), the journal's write and flush,
        // then the kill at the file's write is simulated by a child.
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            SaveFileIO::SetKillAtStep(7);
            store.SaveSetting();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    ASSERT_TRUE(Exists(m_path + "jnl"));
    const std::vector<uint8_t> journal = testsupport::ReadFile(m_path + "jnl");
    {
        CTournament store;
        ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        EXPECT_EQ(6, store.GetLanguage()) << "replayed";
    }
    EXPECT_TRUE(target == File());
    EXPECT_FALSE(Exists(m_path + "jnl"));
    WriteBytes(m_path, old);
    for (size_t cut : {journal.size() - 1, journal.size() / 2, (size_t)3}) {
        WriteBytes(m_path + "jnl", std::vector<uint8_t>(journal.begin(), journal.begin() + (long)cut));
        CTournament store;
        ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        EXPECT_EQ(-1, store.GetLanguage()) << "dropped at " << cut;
        EXPECT_TRUE(old == File());
        EXPECT_FALSE(Exists(m_path + "jnl"));
    }
}

// Kill tests. A child process runs one save with the kill hook at step n (a
// write, flush, truncation, rename or removal; a killed write first writes
// half its bytes); the next start must find the old content or the new one.
enum Operation { kSaveSetting, kSaveAll, kFirstCompetitionSave, kSecondCompetitionSave, kCreate, kUpgrade };

void RunOperation(Operation op, long killAt, int readyFd)
{
    TestStore store;
    store.SaveStartUpCheck();
    if (op == kCreate || op == kUpgrade)
        return;  // the start-up itself is the operation (hooked by the caller)
    store.EnterTournament(CL_ENGLAND_LEAGUE);
    if (op == kFirstCompetitionSave || op == kSecondCompetitionSave) {
        if (op == kSecondCompetitionSave)
            store.LoadTournament();
        else
            store.NewTournament();
        store.Ruler()->bytes.assign(600, (uint8_t)(op == kFirstCompetitionSave ? 0x11 : 0x22));
        store.RenameTeam(5, "Killed");
    }
    store.SetLanguage(5);
    store.GetAchievementBlock()[200] = 0x77;
    store.SetChallengeResult(3, 9);
    if (readyFd >= 0) {
        char c = 1;
        (void)!write(readyFd, &c, 1);
    }
    SaveFileIO::SetKillAtStep(killAt);
    if (op == kSaveSetting)
        store.SaveSetting();
    else if (op == kSaveAll)
        store.Save();
    else
        store.SaveTournament();
}

// Returns true when the child finished without being killed; steps (when
// given) receives the count of steps the operation took.
bool RunChild(Operation op, long killAt, long* steps = nullptr)
{
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        if (op == kCreate || op == kUpgrade)
            SaveFileIO::SetKillAtStep(killAt);
        RunOperation(op, op == kCreate || op == kUpgrade ? 0 : killAt, -1);
        std::fflush(stdout);
        _exit((int)std::min(SaveFileIO::StepCount(), 255L));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(SIGKILL, WTERMSIG(status));
        return false;
    }
    EXPECT_TRUE(WIFEXITED(status));
    if (steps)
        *steps = WEXITSTATUS(status);
    return true;
}

class SaveFileKillTest : public SaveFileTest {
protected:
    // The file as the next start sees it: an interrupted patch completed or
    // dropped, a temporary file ignored.
    std::vector<uint8_t> AfterRecovery()
    {
        SaveFileIO::RecoverJournal(m_path, m_path + "jnl", kFileLength);
        std::remove((m_path + "tmp").c_str());
        return Exists(m_path) ? File() : std::vector<uint8_t>();
    }
    // Puts the file back to old. Only the bytes that differ are rewritten,
    // so that the next save's flush does not have to write the whole file.
    void Reset(const std::vector<uint8_t>& old)
    {
        std::remove((m_path + "jnl").c_str());
        std::remove((m_path + "tmp").c_str());
        // The checksums go back with the file.
        if (m_oldSums.empty())
            std::remove((m_path + "sum").c_str());
        else
            WriteBytes(m_path + "sum", m_oldSums);
        if (old.empty()) {
            std::remove(m_path.c_str());
            return;
        }
        const std::vector<uint8_t> f = Exists(m_path) ? File() : std::vector<uint8_t>();
        if (f.size() != old.size()) {
            WriteBytes(m_path, old);
            return;
        }
        FILE* out = std::fopen(m_path.c_str(), "r+b");
        ASSERT_NE(nullptr, out);
        for (size_t i = 0; i < f.size();) {
            if (f[i] == old[i]) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < f.size() && f[end] != old[end])
                ++end;
            std::fseek(out, (long)i, SEEK_SET);
            std::fwrite(old.data() + i, 1, end - i, out);
            i = end;
        }
        std::fclose(out);
    }
    // The file before and after an operation run without a kill.
    long Prepare(Operation op, std::vector<uint8_t>& old, std::vector<uint8_t>& now)
    {
        std::remove(m_path.c_str());
        if (op == kUpgrade) {
            old = ReadOlderFile();
        } else if (op != kCreate) {
            {
                TestStore store;
                store.SaveStartUpCheck();
                if (op == kSecondCompetitionSave) {
                    store.EnterTournament(CL_ENGLAND_LEAGUE);
                    store.NewTournament();
                    store.Ruler()->bytes = {1, 2, 3};
                    store.SaveTournament();
                }
            }
            old = File();
        }
        m_oldSums = Exists(m_path + "sum") ? testsupport::ReadFile(m_path + "sum") : std::vector<uint8_t>();
        Reset(old);
        long steps = 0;
        EXPECT_TRUE(RunChild(op, 0, &steps));
        now = File();
        EXPECT_EQ((size_t)kFileLength, now.size());
        EXPECT_TRUE(now != old);
        return steps;
    }
    std::vector<uint8_t> m_oldSums;
};

TEST_F(SaveFileKillTest, KillAtEveryStepLeavesTheOldOrTheNewContent)
{
    for (Operation op : {kSaveSetting, kSaveAll, kFirstCompetitionSave, kSecondCompetitionSave, kCreate, kUpgrade}) {
        std::vector<uint8_t> old, now;
        const long steps = Prepare(op, old, now);
        EXPECT_LT(steps, 40) << op << ": a save is a few writes, flushes and renames";
        bool finished = false;
        int kills = 0, sawOld = 0, sawNew = 0;
        for (long n = 1; n <= steps + 1; ++n) {
            Reset(old);
            finished = RunChild(op, n);
            kills += !finished;
            const std::vector<uint8_t> f = AfterRecovery();
            const bool isOld = f == old, isNew = f == now;
            EXPECT_TRUE(isOld || isNew) << "operation " << op << " killed at step " << n;
            sawOld += isOld;
            sawNew += isNew;
        }
        EXPECT_TRUE(finished) << op;
        EXPECT_EQ(steps, kills) << op << ": every step was a kill point";
        EXPECT_GT(sawOld, 0) << op;
        // Kills after a journal is flushed find the new content; a whole
        // file is new only once renamed, the last step.
        EXPECT_GT(sawNew, op == kCreate || op == kUpgrade ? 0 : 1) << op;
    }
}

TEST_F(SaveFileKillTest, KillsAtRandomMomentsLeaveTheOldOrTheNewContent)
{
    uint32_t x = 20111;
    auto next = [&x]() {
        x = x * 1103515245u + 12345u;
        return x >> 8;
    };
    int torn = 0, runs = 0, sawOld = 0, sawNew = 0;
    for (Operation op : {kSaveSetting, kFirstCompetitionSave, kSecondCompetitionSave, kSaveAll}) {
        std::vector<uint8_t> old, now;
        Prepare(op, old, now);
        for (int k = 0; k < 50; ++k, ++runs) {
            Reset(old);
            int fds[2];
            ASSERT_EQ(0, pipe(fds));
            std::fflush(stdout);
            pid_t pid = fork();
            if (pid == 0) {
                ::close(fds[0]);
                RunOperation(op, 0, fds[1]);
                _exit(0);
            }
            ::close(fds[1]);
            char c;
            (void)!read(fds[0], &c, 1);
            ::close(fds[0]);
            usleep((useconds_t)(next() % 3000));
            ::kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            const std::vector<uint8_t> f = AfterRecovery();
            const bool ok = f == old || f == now;
            torn += !ok;
            sawOld += f == old;
            sawNew += f == now;
            EXPECT_TRUE(ok) << "operation " << op << " run " << k;
        }
    }
    EXPECT_EQ(200, runs);
    EXPECT_EQ(0, torn);
    // Kills landed before and after saves completed.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
    std::printf("random kills: %d found the old content, %d the new\n", sawOld, sawNew);
}

}  // namespace
