// The club manager career in the tournament store: a new career is created
// for type 18, saved into its slot with its own database copy, and loaded
// back from the file by a store started afresh.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"
#include "src/system/StringInGame.h"
#include "tests/TestSupport.h"

namespace {

class MasterLeagueStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        ASSERT_EQ(1, m_res.Open("res.pak"));
        ASSERT_EQ(1, m_db.Open("res_db.pak"));
        m_manager.AddResFile(&m_res, 2);
        m_manager.AddResFile(&m_db, 2);
        SetGameResourceManager(&m_manager);
        m_dir = testsupport::MakeTempDir("career-store");
        ASSERT_FALSE(m_dir.empty());
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", m_dir.c_str());
        m_path = m_dir + "KX2011_kxbsav";
    }
    void TearDown() override
    {
        for (const char* suffix : {"", ".bad", "tmp", "jnl"})
            std::remove((m_path + suffix).c_str());
        ::rmdir(m_dir.c_str());
        StringInGame::Free();
        SetGameResourceManager(nullptr);
        InitPathRoots();
    }
    static std::vector<uint8_t> Record(CMasterLeague& c)
    {
        CMemoryStream out(CTournament::GetRulerSlotCapacity(CL_MASTER_LEAGUE) * 2);
        c.Save(out, false);
        return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetPosition());
    }
    std::string m_dir, m_path;
    CResFile m_res, m_db;
    CResourceManager m_manager;
};

TEST_F(MasterLeagueStoreTest, ANewCareerIsSavedInItsSlotAndLoadedBack)
{
    enum { kClub = 100 };
    std::vector<uint8_t> saved;
    std::vector<unsigned short> squad;
    uint16_t released = 0;
    {
        CTournament store;
        ASSERT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
        store.EnterTournament(CL_MASTER_LEAGUE);
        ASSERT_TRUE(store.NewTournament());
        CMasterLeague* c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
        ASSERT_NE(nullptr, c);
        c->InitTeams(kClub, CL_MASTER_LEAGUE);
        CDataBase::GetTeamPlayIDs(kClub, squad);
        ASSERT_GT(squad.size(), 16u);
        released = squad.back();
        ASSERT_TRUE(c->ReleasePlayer(released));
        saved = Record(*c);
        ASSERT_LE(saved.size(), (size_t)CTournament::GetRulerSlotCapacity(CL_MASTER_LEAGUE));
        ASSERT_TRUE(store.SaveTournament());
        EXPECT_TRUE(store.HasSaved(CL_MASTER_LEAGUE));
    }
    CTournament store;
    ASSERT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
    std::vector<unsigned short> base;
    CDataBase::GetTeamPlayIDs(kClub, base);
    EXPECT_EQ(squad, base) << "the base database keeps the squad";
    store.EnterTournament(CL_MASTER_LEAGUE);
    ASSERT_TRUE(store.LoadTournament());
    CMasterLeague* c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
    ASSERT_NE(nullptr, c);
    EXPECT_TRUE(c->LastLoadSucceeded());
    EXPECT_EQ(saved, Record(*c));
    EXPECT_EQ(kClub, c->GetMyTeamId());
    std::vector<unsigned short> now;
    CDataBase::GetTeamPlayIDs(kClub, now);
    EXPECT_EQ(squad.size() - 1, now.size()) << "the career's own database copy";
    EXPECT_EQ(now.size(), c->GetLivePlayerRecords().size());
}

// The sample database gives a new career something to buy: every club of
// 18 or more players has young players on its bench whose value is below
// the first budget, and one of them bought from another club and one let go
// from the own squad fit in that budget together (the market asks for more
// money left than the price, the release for more than half the value).
TEST_F(MasterLeagueStoreTest, EveryClubHasPlayersTheFirstBudgetPays)
{
    enum { kFirstClub = 83, kLastClub = 405, kBudget = 500, kCheapFrom = 18, kCheapPerClub = 2 };
    CTournament store;
    ASSERT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
    int clubs = 0, dearest = 0;
    for (int club = kFirstClub; club <= kLastClub; ++club) {
        std::vector<unsigned short> squad;
        CDataBase::GetTeamPlayIDs(club, squad);
        if (squad.size() < kCheapFrom)
            continue;
        ++clubs;
        int cheap = 0;
        for (unsigned short id : squad) {
            const int value = CMasterLeague::GetPlayerValue(id);
            if (value < kBudget) {
                ++cheap;
                dearest = std::max(dearest, value);
            }
        }
        EXPECT_GE(cheap, kCheapPerClub) << "club " << club;
    }
    EXPECT_GT(clubs, 250);
    EXPECT_GT(kBudget - dearest, dearest / 2) << "a purchase and a release of the dearest of them";
}

}  // namespace
