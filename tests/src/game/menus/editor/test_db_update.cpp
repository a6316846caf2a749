// The roster update screens (117 check, 118 download) in the booted game
// against the local online service over HTTPS: the version answer decides
// the offer, a whole archive replaces the save area's database archive and
// the database is rebuilt and saved, and any broken download leaves the
// archive, the database and the save file as they were.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "src/Online/IPhoneSocket.h"
#include "src/Online/OnlineManager.h"
#include "src/Online/TarnPlayerSereverConfig.h"
#include "src/game/menus/editor/EditorDBCheckingMenu.h"
#include "src/game/menus/editor/EditorDBUpdatingMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/system/ResFile.h"
#include "tests/online_service/ServiceProcess.h"
#include "tools/lib/PakWriter.h"

namespace {

using editortest::EditorFixture;

// The service is set up with this text as download_user, and the first DbUpdate test looks for the
// same text in the u field of the logged request, so both sides must take it from here.
const char kCredential[] = "q7rwzp3bn0tkhd5vajx2mc9sle";
const char* const kDbFiles[] = {"db_team_MEA.bin",       "TeamRank.bin",           "db_player_MEA.bin",
                                "db_name_MEA.bin",       "db_team_challenge.bin", "db_player_challenge.bin",
                                "db_name_challenge.bin"};

// A file that cannot be opened reads as an empty string. Comparing two missing files would
// therefore succeed, which is why ABrokenDownloadChangesNothing first asserts that the old archive
// is not empty.
std::string ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The version answer for an archive of `bytes` bytes (size rounded up to
// thousands, as the service does).
std::string Answer(int unlock, size_t bytes, int version)
{
    char text[32];
    // One digit for unlock, three for the size, the rest for the version: Answer(1, 224351, 101)
    // gives 225350 / 1000 = 225 and so "1225101". %03d pads small sizes but does not cut large
    // ones, so an archive must stay within 999 thousand bytes or the version digits shift.
    std::snprintf(text, sizeof text, "%d%03d%d", unlock, (int)((bytes + 999) / 1000), version);
    return text;
}

class DbUpdate : public EditorFixture {
protected:
    void SetUp() override
    {
        // The service has to run before its address and CA file can be handed out, and both must
        // be in place before EditorFixture::SetUp() boots the game. When this assertion fails the
        // game is never created; TearDown() still runs and copes with the null pointers.
        ASSERT_TRUE(svc.Start()) << svc.Failure();
        svc.Set("ggi", "52811");
        svc.Set("urls", "https");
        svc.Set("download_user", kCredential);
        ::setenv("TOLVANE_CONFIG_URL", svc.BaseUrl("https").c_str(), 1);
        ::setenv("TOLVANE_ONLINE_CA_FILE", svc.CaFile().c_str(), 1);
        CIPhoneSocket::SetCAFile(svc.CaFile().c_str());
        TarnPlayerSereverConfig::ResetAll();
        EditorFixture::SetUp();
    }
    void TearDown() override
    {
        // The game is deleted first, while the online manager and its settings still exist; then
        // those are taken down. The service's error list is read last so that it also covers
        // requests sent during shutdown.
        EditorFixture::TearDown();
        COnlineManager::Destory();
        TarnPlayerSereverConfig::ResetAll();
        CIPhoneSocket::SetCAFile(nullptr);
        ::unsetenv("TOLVANE_CONFIG_URL");
        ::unsetenv("TOLVANE_ONLINE_CA_FILE");
        EXPECT_TRUE(svc.Errors().empty()) << "the service found malformed requests";
    }
    // The prefix must stay the one EditorFixture::SetUp() writes to g_saveDataPath, otherwise
    // these tests would look at files the game never touches.
    std::string SavePath(const char* name) const { return m_save + "KX2011_" + name; }
    // The database archive of the data directory, with team 0's rank byte
    // changed so that a rebuild from it can be told apart.
    std::string NewArchive(int rank0, const char* leaveOut = nullptr)
    {
        CResFile source;
        EXPECT_TRUE(source.Open("res_db.pak"));
        tools::PakWriter pak;
        for (const char* name : kDbFiles) {
            stResEntry* e = source.FindRecord(name);
            EXPECT_NE(e, nullptr) << name;
            // A function that returns a value cannot use the fatal ASSERT macros, so a missing
            // record is reported above and then skipped instead of being dereferenced.
            if (!e)
                continue;
            std::vector<uint8_t> bytes(source.GetRecordSize(e));
            EXPECT_EQ(source.ReadRecord(e, bytes.data(), (unsigned)bytes.size()), 0);
            if (std::string(name) == "TeamRank.bin" && bytes.size() > 4)
                bytes[4] = (uint8_t)rank0;
            // The record left out is still read and checked; it is only kept out of the new
            // archive. The result is a readable archive that lacks one table.
            if (!leaveOut || std::string(name) != leaveOut)
                pak.Add(name, bytes);
        }
        const std::vector<uint8_t> image = pak.Build(tools::kPakZlib);
        return std::string(image.begin(), image.end());
    }
    int Rank0() const
    {
        // Reads the rank from the live database, not from a file, so it changes only after a
        // rebuild. Without a store or a team record it gives -1, which no rank byte written by
        // NewArchive() can equal.
        CTournament* t = CTournament::GetTournament();
        STeamExDatabase* team = t ? t->GetTeamInfo(0) : nullptr;
        return team ? team->Rank() : -1;
    }
    // Frames (with the loopback's few milliseconds between them) while the
    // check waits for the configuration or the answer.
    CEditorDBCheckingMenu* Check()
    {
        Show(CEditorDBCheckingMenu::kScreenId);
        auto* m = Current<CEditorDBCheckingMenu>();
        EXPECT_NE(m, nullptr);
        // The comparison relies on the waiting states being numbered up to EDITOR_DB_CHECK_CONFIG.
        // The loop gives up after 3000 passes of at least a millisecond each without reporting
        // anything, so callers must check the state they get back.
        for (int i = 0; m && i < 3000 && m->GetState() <= EDITOR_DB_CHECK_CONFIG; ++i) {
            Frame();
            ::usleep(1000);
        }
        return m;
    }
    CEditorDBUpdatingMenu* Download(CEditorDBCheckingMenu* check)
    {
        // The check screen must not be null and must be showing the offer. Value 1 is the offer's
        // "yes", and TapRect() returns the screen reached, so the second line proves the move to
        // the download screen.
        EXPECT_EQ(check->GetState(), EDITOR_DB_CHECK_NEWER);
        EXPECT_EQ(TapRect(0, 1, 0), CEditorDBUpdatingMenu::kScreenId);
        auto* m = Current<CEditorDBUpdatingMenu>();
        EXPECT_NE(m, nullptr);
        for (int i = 0; m && i < 3000 && m->GetState() == EDITOR_DB_UPDATE_DOWNLOADING; ++i) {
            Frame();
            ::usleep(1000);
        }
        return m;
    }

    // As a member it outlives TearDown(), so the service still answers while the game and the
    // online manager are being shut down.
    testsupport::ServiceProcess svc;
};

// Needs no booted game, because the parser and the length check are static. "1250101" splits into
// 1, 250 and 101; "1250" ends where the version should begin; 9999999999 does not fit an int,
// whose largest value is 2147483647.
TEST(VersionAnswer, DigitsAreCheckedAndBounded)
{
    struct Case {
        const char* text;
        bool ok;
        int unlock, sizeK, version;
    } cases[] = {
        {"1250101", true, 1, 250, 101},
        {"0000100", true, 0, 0, 100},
        {"9999123456789", true, 9, 999, 123456789},
        {"1250", false, 0, 0, 0},             // no version
        {"12x0101", false, 0, 0, 0},          // not a digit
        {"1250101 ", false, 0, 0, 0},         // trailing blank
        {"12509999999999", false, 0, 0, 0},   // version beyond an int
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int unlock = -1, sizeK = -1, version = -1;
        EXPECT_EQ(CEditorDBCheckingMenu::ParseVersionAnswer(c.text, (int)std::strlen(c.text), unlock, sizeK, version),
                  c.ok)
            << c.text;
        if (c.ok) {
            EXPECT_EQ(unlock, c.unlock) << c.text;
            EXPECT_EQ(sizeK, c.sizeK) << c.text;
            EXPECT_EQ(version, c.version) << c.text;
        }
    }
    // 224351 bytes may be announced as 225 (rounded up) or 224 (rounded down), but 124351 is far
    // from 225. An empty file is refused even when 0 was announced.
    EXPECT_TRUE(CEditorDBUpdatingMenu::LengthMatchesAnnounced(250000, 250));
    EXPECT_TRUE(CEditorDBUpdatingMenu::LengthMatchesAnnounced(224351, 225));
    EXPECT_TRUE(CEditorDBUpdatingMenu::LengthMatchesAnnounced(224351, 224));
    EXPECT_FALSE(CEditorDBUpdatingMenu::LengthMatchesAnnounced(124351, 225));
    EXPECT_FALSE(CEditorDBUpdatingMenu::LengthMatchesAnnounced(0, 0));
}

TEST_F(DbUpdate, TheVersionAnswerDecidesTheOffer)
{
    // The database starts at version 100, as the broken-download test confirms through GetDBVer().
    // Hence 101 is an offer and 100 is up to date, while a non-digit or an answer too short to
    // hold a version is an error.
    struct Case {
        const char* answer;
        int state;
    } cases[] = {
        {"1250101", EDITOR_DB_CHECK_NEWER},
        {"0000100", EDITOR_DB_CHECK_UP_TO_DATE},
        {"12x0101", EDITOR_DB_CHECK_ERROR},
        {"125", EDITOR_DB_CHECK_ERROR},
    };
    for (const Case& c : cases) {
        svc.SetFile("zi2011_zuruvo_vi_dad", c.answer);
        CEditorDBCheckingMenu* m = Check();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetState(), c.state) << c.answer;
        EXPECT_FALSE(m_f->m_bChangeLocked) << c.answer;
        if (c.state == EDITOR_DB_CHECK_NEWER) {
            EXPECT_EQ(m_f->m_nRosterNewTeam, 1);
            EXPECT_EQ(m_f->m_nRosterSizeK * 1000, 250000);
            EXPECT_EQ(m_f->m_nRosterVersion, 101);
        }
        // Every state leaves to the editor hub: "no" in the offer, the
        // confirming button otherwise.
        EXPECT_EQ(TapRect(0, c.state == EDITOR_DB_CHECK_NEWER ? 0 : 1, m->m_nTouchVariant), 111) << c.answer;
        // Leaving for the hub must also drop the online manager, so each case begins with a
        // connection of its own.
        EXPECT_EQ(COnlineManager::GetInstance(), nullptr);
    }
    // The request carried the configured credential.
    bool seen = false;
    for (const auto& r : svc.Log())
        seen = seen || r.text == std::string("f|5|i|52811|u|") + kCredential + "|p|zi2011_zuruvo_vi_dad|";
    EXPECT_TRUE(seen);
}

TEST_F(DbUpdate, CancellingThePendingCheckLeavesToTheHub)
{
    svc.SetFile("zi2011_zuruvo_vi_dad", "1250101");
    // The hold is set before the screen opens, so the answer cannot arrive before the loop below
    // has seen the waiting state. "5" is the f value of the download requests in the service's
    // log.
    svc.Hold("5");
    Show(CEditorDBCheckingMenu::kScreenId);
    auto* m = Current<CEditorDBCheckingMenu>();
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 3000 && m->GetState() != EDITOR_DB_CHECK_WAITING; ++i) {
        Frame();
        ::usleep(1000);
    }
    ASSERT_EQ(m->GetState(), EDITOR_DB_CHECK_WAITING);
    EXPECT_TRUE(m_f->m_bChangeLocked);
    EXPECT_EQ(TapRect(0, 1, m->m_nTouchVariant), 111);
    svc.Release("5");
}

TEST_F(DbUpdate, AWholeArchiveReplacesTheOldOneAndIsSaved)
{
    const int before = Rank0();
    // The new rank is 7 unless the team already has 7, then 8, so the rank read after the update
    // proves that the rebuild used the new archive.
    const std::string archive = NewArchive(before == 7 ? 8 : 7);
    svc.SetRoster(101, 1, archive);
    const std::string oldSave = ReadAll(SavePath("kxbsav"));
    CEditorDBUpdatingMenu* m = Download(Check());
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetState(), EDITOR_DB_UPDATE_DONE) << "error " << m->GetErrorCode();
    EXPECT_EQ(ReadAll(SavePath("res_new_db.pak")), archive);
    EXPECT_FALSE(std::ifstream(SavePath("res_new_db.pak.part")).good());
    CTournament* t = CTournament::GetTournament();
    EXPECT_EQ(Rank0(), before == 7 ? 8 : 7);
    EXPECT_EQ(t->GetDBVer(), 101);
    EXPECT_EQ(t->IsNewTeamUnlock(), 1);
    EXPECT_EQ(m_game->GetNewTeamUnlock(), 1);
    EXPECT_NE(ReadAll(SavePath("kxbsav")), oldSave);
    // The installed version outlives the session; an older archive resets it.
    EXPECT_EQ(t->LoadInstalledDBVer(), 101);
    EXPECT_EQ(m_game->GetNewDBResFile() != nullptr, true);
    EXPECT_EQ(TapRect(0, 0, m->m_nTouchVariant), 111);
    // Another archive of the same size copied over it resets the version;
    // the very archive that was installed brings it back.
    std::string recopied = archive;
    // XOR with a nonzero value is sure to change the byte while the length stays the same, so the
    // version must depend on the content and not only on the size. Putting the original back then
    // shows that the mismatch did not erase the installed record.
    recopied[recopied.size() / 2] = (char)(recopied[recopied.size() / 2] ^ 0x5a);
    std::ofstream(SavePath("res_new_db.pak"), std::ios::binary | std::ios::trunc) << recopied;
    EXPECT_EQ(t->LoadInstalledDBVer(), 100);
    std::ofstream(SavePath("res_new_db.pak"), std::ios::binary | std::ios::trunc) << archive;
    EXPECT_EQ(t->LoadInstalledDBVer(), 101);
    std::ofstream(SavePath("res_new_db.pak"), std::ios::app) << "x";
    EXPECT_EQ(t->LoadInstalledDBVer(), 100);
}

TEST_F(DbUpdate, ABrokenDownloadChangesNothing)
{
    const std::string good = NewArchive(Rank0() == 7 ? 8 : 7);
    std::string garbage = good;
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = (char)(i * 131u + 17u);
    struct Case {
        const char* what;
        std::string body;
        std::string answer;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 3000), Answer(1, good.size() - 3000, 101)},
        {"garbage", garbage, Answer(1, garbage.size(), 101)},
        {"no rank file", NewArchive(3, "TeamRank.bin"), ""},
        {"size not the announced one", good, Answer(1, good.size() + 5000, 101)},
    };
    // Filled in afterwards because the answer depends on the body built in the same entry. The
    // first three answers agree with their bodies' lengths, so those cases must fail on the
    // content; only the last one fails on the length.
    cases[2].answer = Answer(1, cases[2].body.size(), 101);
    const std::string oldArchive = ReadAll(SavePath("res_new_db.pak"));
    const std::string oldSave = ReadAll(SavePath("kxbsav"));
    const int rank = Rank0();
    ASSERT_FALSE(oldArchive.empty());
    for (const Case& c : cases) {
        // Answer and archive are set separately, unlike SetRoster() above, so that they can
        // disagree. All cases run in one game, so each failure must leave the state the next one
        // is compared with.
        svc.SetFile("zi2011_zuruvo_vi_dad", c.answer);
        svc.SetFile("kx2011_update_res_db", c.body);
        CEditorDBUpdatingMenu* m = Download(Check());
        ASSERT_NE(m, nullptr) << c.what;
        EXPECT_EQ(m->GetState(), EDITOR_DB_UPDATE_FAILED) << c.what;
        EXPECT_EQ(ReadAll(SavePath("res_new_db.pak")), oldArchive) << c.what;
        EXPECT_EQ(ReadAll(SavePath("kxbsav")), oldSave) << c.what;
        EXPECT_EQ(Rank0(), rank) << c.what;
        EXPECT_EQ(CTournament::GetTournament()->GetDBVer(), 100) << c.what;
        EXPECT_FALSE(std::ifstream(SavePath("res_new_db.pak.part")).good()) << c.what;
        EXPECT_EQ(TapRect(0, 0, m->m_nTouchVariant), 111) << c.what;
    }
}

}  // namespace
