// A damaged save is never taken for a good one, and a failed save never
// stays torn: a saved competition or career whose bytes fail their checksum
// or whose record its ruler refuses is reported, kept beside the save file
// and left as it is; a damaged header or image found at the start is kept
// and made afresh; a patch left half applied by a failing write is
// completed before the next save writes; and a real career and a real
// league killed at every step of their save come back old or new.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/game/modes/store/SaveFileIO.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"
#include "src/system/StringInGame.h"
#include "tests/TestSupport.h"

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(bytes.size(), std::fwrite(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
}

// Puts the file back to bytes, rewriting only the runs that differ: a
// whole 16.9 MB rewrite would make the next save's flush write it all.
void Restore(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::vector<uint8_t> f = testsupport::ReadFile(path);
    if (f.size() != bytes.size()) {
        WriteBytes(path, bytes);
        return;
    }
    FILE* out = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(nullptr, out);
    for (size_t i = 0; i < f.size();) {
        if (f[i] == bytes[i]) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < f.size() && f[end] != bytes[end])
            ++end;
        std::fseek(out, (long)i, SEEK_SET);
        std::fwrite(bytes.data() + i, 1, end - i, out);
        i = end;
    }
    std::fclose(out);
}

// Flips the bits of one byte of the file in place.
void FlipByte(const std::string& path, long offset)
{
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(nullptr, f);
    std::fseek(f, offset, SEEK_SET);
    const int c = std::fgetc(f);
    std::fseek(f, offset, SEEK_SET);
    std::fputc(c ^ 0x5A, f);
    std::fclose(f);
}

std::vector<uint8_t> ReadRange(const std::string& path, long offset, long n)
{
    std::vector<uint8_t> b((size_t)n);
    EXPECT_TRUE(SaveFileIO::ReadAt(path, offset, b.data(), b.size()));
    return b;
}

std::vector<uint8_t> Record(IMatchRuler* r)
{
    CMemoryStream out(CTournament::GetRulerSlotCapacity(CL_MASTER_LEAGUE) * 2);
    if (r)
        r->Save(out, false);
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetPosition());
}

// Names of the kept files ("*.bad*") in the folder.
std::vector<std::string> KeptFiles(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strstr(e->d_name, ".bad"))
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SaveDamageTest : public ::testing::Test {
protected:
    enum { kClub = 100 };
    void SetUp() override
    {
        InitPathRoots();
        ASSERT_EQ(1, m_res.Open("res.pak"));
        ASSERT_EQ(1, m_db.Open("res_db.pak"));
        m_manager.AddResFile(&m_res, 2);
        m_manager.AddResFile(&m_db, 2);
        SetGameResourceManager(&m_manager);
        m_dir = testsupport::MakeTempDir("savedamage");
        ASSERT_FALSE(m_dir.empty());
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", m_dir.c_str());
        m_path = m_dir + "KX2011_kxbsav";
    }
    void TearDown() override
    {
        SaveFileIO::SetKillAtStep(0);
        SaveFileIO::SetFailAtStep(0);
        for (const std::string& n : KeptFiles(m_dir))
            std::remove((m_dir + n).c_str());
        for (const char* suffix : {"", "tmp", "jnl", "sum", "stp"})
            std::remove((m_path + suffix).c_str());
        ::rmdir(m_dir.c_str());
        StringInGame::Free();
        SetGameResourceManager(nullptr);
        InitPathRoots();
    }
    std::vector<uint8_t> File() const { return testsupport::ReadFile(m_path); }

    // A file with a club manager career (type 18) in its second season with
    // a budget spent, and an English league (type 6), both saved.
    std::vector<uint8_t> SaveCareerAndLeague()
    {
        CTournament store;
        EXPECT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
        store.EnterTournament(CL_MASTER_LEAGUE);
        EXPECT_TRUE(store.NewTournament());
        CMasterLeague* c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
        EXPECT_NE(nullptr, c);
        if (!c)
            return {};
        c->InitTeams(kClub, CL_MASTER_LEAGUE);
        std::vector<unsigned short> squad;
        CDataBase::GetTeamPlayIDs(kClub, squad);
        EXPECT_TRUE(c->ReleasePlayer(squad.back()));
        const std::vector<uint8_t> career = Record(c);
        EXPECT_TRUE(store.SaveTournament());
        store.ExitTournament();
        store.EnterTournament(CL_ENGLAND_LEAGUE);
        EXPECT_TRUE(store.NewTournament());
        store.InitTournament(3);
        EXPECT_TRUE(store.SaveTournament());
        store.ExitTournament();
        return career;
    }

    std::string m_dir, m_path;
    CResFile m_res, m_db;
    CResourceManager m_manager;
};

// A career or league slot that fails its checksum, or whose record the ruler
// refuses, is not loaded: the store says so, keeps the slot's bytes and
// changes nothing in the file; a later save of another type leaves it, and
// the other competition still loads.
TEST_F(SaveDamageTest, DamagedCompetitionIsReportedKeptAndNotLoaded)
{
    const std::vector<uint8_t> career = SaveCareerAndLeague();
    ASSERT_FALSE(career.empty());
    const std::vector<uint8_t> good = File(), goodSums = testsupport::ReadFile(m_path + "sum");
    const long slot18 = CTournament::GetRulerSlotOffset(CL_MASTER_LEAGUE);
    const long copy18 = CTournament::kCopyOffset + 18L * CTournament::kImageSize;
    const long slot6 = CTournament::GetRulerSlotOffset(CL_ENGLAND_LEAGUE);
    struct Case {
        const char* what;
        int type;
        long offset;      // byte flipped
        bool sums;        // the checksums are there (else a file from before them)
        const char* kept;  // the kept file that must hold the bytes
        long keptFrom, keptLength;
    } cases[] = {
        {"middle of the career's record", CL_MASTER_LEAGUE, slot18 + (long)career.size() / 2, true, "slot18",
         slot18, CTournament::GetRulerSlotCapacity(CL_MASTER_LEAGUE)},
        {"career's database copy", CL_MASTER_LEAGUE, copy18 + 30000, true, "copy18", copy18,
         CTournament::kImageSize},
        {"career's date, no checksums", CL_MASTER_LEAGUE, slot18 + 4, false, "slot18", slot18,
         CTournament::GetRulerSlotCapacity(CL_MASTER_LEAGUE)},
        {"league's record", CL_ENGLAND_LEAGUE, slot6 + 40, true, "slot06", slot6,
         CTournament::GetRulerSlotCapacity(CL_ENGLAND_LEAGUE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restore(m_path, good);
        if (c.sums)
            WriteBytes(m_path + "sum", goodSums);
        else
            std::remove((m_path + "sum").c_str());
        for (const std::string& n : KeptFiles(m_dir))
            std::remove((m_dir + n).c_str());
        FlipByte(m_path, c.offset);
        const std::vector<uint8_t> damaged = File();
        CTournament store;
        ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        store.EnterTournament(c.type);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(store.LoadTournament());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(store.LastLoadDamaged());
        EXPECT_EQ(nullptr, CTournament::GetCurTournament()) << "no fresh game stands in for it";
        EXPECT_NE(std::string::npos, out.find("is damaged")) << out;
        EXPECT_EQ(ReadRange(m_path, c.keptFrom, c.keptLength),
                  testsupport::ReadFile(m_path + "." + c.kept + ".bad"));
        // Nothing is saved over it, and a second attempt keeps no second copy.
        EXPECT_FALSE(store.AutoSaveTournament());
        testing::internal::CaptureStdout();
        EXPECT_FALSE(store.LoadTournament());
        testing::internal::GetCapturedStdout();
        store.ExitTournament();
        EXPECT_FALSE(Exists(m_path + "." + c.kept + ".bad.1"));
        EXPECT_TRUE(damaged == File());
        // The other competition is sound and loads.
        const int other = c.type == CL_MASTER_LEAGUE ? CL_ENGLAND_LEAGUE : CL_MASTER_LEAGUE;
        store.EnterTournament(other);
        EXPECT_TRUE(store.LoadTournament());
        EXPECT_FALSE(store.LastLoadDamaged());
        if (other == CL_MASTER_LEAGUE) {
            EXPECT_EQ(career, Record(CTournament::GetCurTournament()));
        }
        store.ExitTournament();
    }
}

// The header's settings, the challenge image and the base image are checked
// at the start: a damaged one is kept and made afresh, the saved games stay.
// A file without checksums loads as it is and is checked from then on.
TEST_F(SaveDamageTest, DamagedStartPartsAreKeptAndMadeAfresh)
{
    SaveCareerAndLeague();
    {
        CTournament store;
        ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        store.SetLanguage(4);
        store.RenameTeam(7, "Edited");
        ASSERT_TRUE(store.Save());
    }
    const std::vector<uint8_t> good = File(), goodSums = testsupport::ReadFile(m_path + "sum");
    struct Case {
        const char* what;
        long offset;
        const char* kept;
        long keptFrom, keptLength;
    } cases[] = {
        {"settings", CTournament::kSettingOffset + 3, "settings", 0, CTournament::kHeaderSize},
        {"challenge image", CTournament::kChallengeImageOffset + 1000, "challenges",
         CTournament::kChallengeImageOffset, CTournament::kChallengeImageSize},
        {"base image", CTournament::kBaseImageOffset + 4 + 7 * 44 + 2, "database", CTournament::kBaseImageOffset,
         CTournament::kImageSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restore(m_path, good);
        WriteBytes(m_path + "sum", goodSums);
        for (const std::string& n : KeptFiles(m_dir))
            std::remove((m_dir + n).c_str());
        FlipByte(m_path, c.offset);
        const std::vector<uint8_t> damaged = ReadRange(m_path, c.keptFrom, c.keptLength);
        {
            CTournament store;
            testing::internal::CaptureStdout();
            ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_NE(std::string::npos, out.find("damaged")) << out;
            EXPECT_EQ(damaged, testsupport::ReadFile(m_path + "." + c.kept + ".bad"));
            EXPECT_EQ((std::vector<std::string>{"KX2011_kxbsav." + std::string(c.kept) + ".bad"}), KeptFiles(m_dir));
            const int language = c.offset < CTournament::kHeaderSize ? -1 : 4;  // settings made afresh: defaults
            EXPECT_EQ(language, store.GetLanguage());
            EXPECT_TRUE(store.HasSaved(CL_MASTER_LEAGUE));
            store.EnterTournament(CL_MASTER_LEAGUE);
            EXPECT_TRUE(store.LoadTournament()) << "the career stays";
            store.ExitTournament();
        }
        // The part made afresh passes the next start without a word.
        CTournament store;
        testing::internal::CaptureStdout();
        ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        EXPECT_EQ("", testing::internal::GetCapturedStdout());
    }
    // A file written before the checksums loads as it is, and they are made.
    Restore(m_path, good);
    std::remove((m_path + "sum").c_str());
    for (const std::string& n : KeptFiles(m_dir))
        std::remove((m_dir + n).c_str());
    {
        CTournament store;
        testing::internal::CaptureStdout();
        ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        EXPECT_EQ("", testing::internal::GetCapturedStdout());
        EXPECT_EQ(4, store.GetLanguage());
        EXPECT_STREQ("Edited", store.GetTeamInfo(7)->UserName());
    }
    EXPECT_TRUE(good == File());
    EXPECT_EQ(goodSums, testsupport::ReadFile(m_path + "sum"));
    EXPECT_TRUE(KeptFiles(m_dir).empty());
}

// A save whose patch fails half way (the second range cannot be written)
// leaves its journal; the next save of other bytes completes it before
// writing, so the file ends with both saves whole. The failed save says
// what becomes of it.
TEST_F(SaveDamageTest, HalfAppliedSaveIsCompletedBeforeTheNextSave)
{
    {
        CTournament store;
        ASSERT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
    }
    const std::vector<uint8_t> old = File(), oldSums = testsupport::ReadFile(m_path + "sum");
    // The two saves: the header and base image (two ranges far apart), then
    // the challenge results.
    auto first = [](CTournament& s) {
        s.SetLanguage(3);
        s.RenameTeam(9, "Half");
        return s.Save();
    };
    auto second = [](CTournament& s) {
        s.SetChallengeResult(2, 5);
        return s.SaveChallengeResults();
    };
    std::vector<uint8_t> both;
    long steps = 0;
    {
        CTournament store;
        ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        SaveFileIO::SetFailAtStep(1000);
        ASSERT_TRUE(first(store));
        steps = SaveFileIO::StepCount();
        SaveFileIO::SetFailAtStep(0);
        ASSERT_TRUE(second(store));
        both = File();
    }
    int torn = 0;
    ASSERT_GT(steps, 6);
    for (long n = 1; n <= steps; ++n) {
        Restore(m_path, old);
        WriteBytes(m_path + "sum", oldSums);
        std::remove((m_path + "jnl").c_str());
        CTournament store;
        ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        SaveFileIO::SetFailAtStep(n);
        testing::internal::CaptureStdout();
        const bool saved = first(store);
        const std::string out = testing::internal::GetCapturedStdout();
        SaveFileIO::SetFailAtStep(0);
        if (saved)
            continue;  // the checksums' last write: the parts match their pending hash
        EXPECT_EQ(std::string::npos, out.find("lost")) << out;
        const bool pending = Exists(m_path + "jnl");
        if (pending) {
            EXPECT_NE(std::string::npos, out.find("completed before the next save or at the next start")) << out;
            torn += File() != old;
        } else {
            EXPECT_NE(std::string::npos, out.find("keeps the previous one")) << out;
            EXPECT_TRUE(old == File()) << "a failure before the journal is whole changes nothing, step " << n;
        }
        // The next save in the same run.
        ASSERT_TRUE(second(store)) << "step " << n;
        EXPECT_FALSE(Exists(m_path + "jnl"));
        const std::vector<uint8_t> now = File();
        if (pending) {
            EXPECT_TRUE(now == both) << "the half-applied save is completed, step " << n;
        } else {
            // Only the second save's bytes changed.
            EXPECT_EQ(5, now[CTournament::kChallengeResultOffset + 2]);
            EXPECT_TRUE(std::equal(now.begin(), now.begin() + CTournament::kChallengeResultOffset, old.begin()));
        }
        // Either way the next start finds nothing damaged.
        CTournament again;
        testing::internal::CaptureStdout();
        EXPECT_EQ(CTournament::kStartLoaded, again.SaveStartUpCheck());
        EXPECT_EQ(std::string::npos, testing::internal::GetCapturedStdout().find("damaged")) << "step " << n;
    }
    EXPECT_GT(torn, 0) << "some failure left the file half patched";
}

// The game's own save path killed at every write, flush, rename and removal:
// a club manager career's autosave and a league's first save. The next start
// must load the career or league old or new: 0 torn, 0 silently replaced by
// a fresh one, nothing reported damaged.
TEST_F(SaveDamageTest, CareerAndLeagueSavesKilledAtEveryStepComeBackOldOrNew)
{
    SaveCareerAndLeague();
    const std::vector<uint8_t> baseFile = File(), baseSums = testsupport::ReadFile(m_path + "sum");
    struct Op {
        const char* what;
        int type;
        std::function<void(CTournament&)> change;
    } ops[] = {
        {"career autosave", CL_MASTER_LEAGUE,
         [](CTournament& s) {
             CMasterLeague* c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
             std::vector<unsigned short> squad;
             CDataBase::GetTeamPlayIDs(kClub, squad);
             if (c && !squad.empty())
                 c->ReleasePlayer(squad.back());
             s.SetLanguage(2);
             if (c)
                 c->SetAutoSave(true);
             s.AutoSaveTournament();
         }},
        {"league first save", CL_ITALY_LEAGUE,
         [](CTournament& s) {
             s.InitTournament(4);
             s.RenameTeam(11, "Killed");
             s.SaveTournament();
         }},
    };
    // What a start finds: its kept files, whether it loaded, and the record.
    struct Found {
        int start;
        bool loaded, saved;
        std::vector<uint8_t> record;
        std::vector<std::string> kept;
    };
    auto restart = [&](int type) {
        Found f;
        CTournament store;
        testing::internal::CaptureStdout();
        f.start = store.SaveStartUpCheck();
        f.saved = store.HasSaved(type);
        store.EnterTournament(type);
        f.loaded = store.LoadTournament() && !store.LastLoadDamaged();
        f.record = Record(CTournament::GetCurTournament());
        store.ExitTournament();
        testing::internal::GetCapturedStdout();
        f.kept = KeptFiles(m_dir);
        return f;
    };
    auto run = [&](const Op& op, long killAt) {
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            CTournament store;
            store.SaveStartUpCheck();
            store.EnterTournament(op.type);
            if (store.HasSaved(op.type))
                store.LoadTournament();
            else
                store.NewTournament();
            SaveFileIO::SetKillAtStep(killAt);
            op.change(store);
            std::fflush(stdout);
            _exit(SaveFileIO::StepCount() > 200 ? 200 : (int)SaveFileIO::StepCount());
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.what);
        auto reset = [&] {
            Restore(m_path, baseFile);
            WriteBytes(m_path + "sum", baseSums);
            std::remove((m_path + "jnl").c_str());
            std::remove((m_path + "tmp").c_str());
            std::remove((m_path + "stp").c_str());
        };
        reset();
        const Found before = restart(op.type);
        ASSERT_TRUE(before.loaded);
        const int status = run(op, 0);
        ASSERT_TRUE(WIFEXITED(status));
        const long steps = WEXITSTATUS(status);
        const Found after = restart(op.type);
        ASSERT_TRUE(after.loaded && after.saved);
        ASSERT_NE(before.record, after.record);
        ASSERT_GT(steps, 4);
        int torn = 0, replaced = 0, sawOld = 0, sawNew = 0;
        for (long n = 1; n <= steps; ++n) {
            reset();
            const int s = run(op, n);
            EXPECT_TRUE(WIFSIGNALED(s) && WTERMSIG(s) == SIGKILL) << "step " << n;
            const Found f = restart(op.type);
            const bool isOld = f.saved == before.saved && f.record == before.record;
            const bool isNew = f.saved && f.record == after.record;
            replaced += f.start != CTournament::kStartLoaded || !f.loaded || !f.kept.empty();
            torn += !isOld && !isNew;
            sawOld += isOld;
            sawNew += isNew;
            EXPECT_TRUE(f.loaded && f.kept.empty() && (isOld || isNew)) << "killed at step " << n;
        }
        EXPECT_EQ(0, torn);
        EXPECT_EQ(0, replaced);
        EXPECT_GT(sawOld, 0);
        EXPECT_GT(sawNew, 0);
        std::printf("%s: %ld kill points, %d old, %d new, %d torn, %d replaced\n", op.what, steps, sawOld, sawNew,
                    torn, replaced);
    }
}

}  // namespace
