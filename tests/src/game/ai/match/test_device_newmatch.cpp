// The device's new-match set-up over the real match objects: the clock step
// of each match length, unset teams, the settings a non-normal match
// resets, history challenges, and the pause, replay and speed resets.
#include <gtest/gtest.h>

#include <memory>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"

namespace {

// Each test runs on a whole CAIManager that SetUp brings up over a headless host. The tests write
// their settings into info, call device->NewMatch, and then read back what it left in info, the
// device and the teams.
class NewMatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host goes in before the manager is built and is cleared only after TearDown has
        // destroyed the manager, so manager code that calls MatchHost() finds this one from first
        // to last.
        SetMatchHost(&host);
        ai = std::make_unique<CAIManager>();
        while (ai->InitializeAIManagerByStep(nullptr) != 0) {
        }
        device = ai->GetDevice();
        info = device->GetMatchInfo();
        device->InitializeNewMatchInfo(nullptr);
    }
    void TearDown() override
    {
        ai.reset();
        SetMatchHost(nullptr);
    }
    CHeadlessMatchHost host;
    std::unique_ptr<CAIManager> ai;
    // Borrowed from the manager: device and info must not be used once ai has been reset.
    CDevice* device = nullptr;
    _NewMatchInfo* info = nullptr;
};

}  // namespace

TEST_F(NewMatchTest, ClockStepFollowsTheMatchLength)
{
    struct Case {
        int length;
        int step;
    };
    // Lengths 0 to 4 are the settings with a step of their own; 7 and -1 lie outside them and get
    // 30, the same as setting 3.
    const Case cases[] = {{0, 120}, {1, 60}, {2, 40}, {3, 30}, {4, 300}, {7, 30}, {-1, 30}};
    for (const Case& c : cases) {
        info->m_nMatchLength = c.length;
        device->NewMatch(AI_TYPE_NORMAL, 0);
        EXPECT_EQ(c.step, device->GetClockStep()) << "length " << c.length;
    }
    // Setting 0 plays 90 minutes in 9,000 frames, setting 4 in 3,600.
    EXPECT_EQ(90 * 12000, 120 * 9000);
    // A match minute is 12,000 clock units, so 90 minutes are 1,080,000 units, which 120 x 9,000
    // and 300 x 3,600 both reach.
    EXPECT_EQ(90 * 12000, 300 * 3600);
}

TEST_F(NewMatchTest, UnsetTeamsPlayTwelveAgainstOne)
{
    // 0xFFFF stands for a team not chosen. NewMatch writes the defaults back into info and gives
    // the same numbers to the two CTeam objects.
    info->m_nTeamID[0] = 0xFFFF;
    info->m_nTeamID[1] = 0xFFFF;
    device->NewMatch(AI_TYPE_NORMAL, 0);
    EXPECT_EQ(12, info->m_nTeamID[0]);
    EXPECT_EQ(1, info->m_nTeamID[1]);
    EXPECT_EQ(0xFF, info->m_nChallenge);
    EXPECT_EQ(12, ai->GetTeamManager()->GetTeam(0)->m_nTeamID);
    EXPECT_EQ(1, ai->GetTeamManager()->GetTeam(1)->m_nTeamID);
    // Team 0 plays from the side flagged 1.
    EXPECT_EQ(1, ai->GetTeamManager()->GetTeam(0)->m_bSide);
    EXPECT_EQ(0, ai->GetTeamManager()->GetTeam(1)->m_bSide);
}

TEST_F(NewMatchTest, OtherKindsOfMatchResetTheirSettings)
{
    struct Case {
        int requested;
        int aiType;
        int stoppageScenes;  // byte 743 after the set-up (1 before)
        bool reset;          // night, difficulty, weather and rule flags reset
    };
    // Of these kinds, 0 alone keeps the settings. Kinds 1 and 4 reset them but keep the stoppage
    // scenes, while 5, 7 and 8 all end up as type 5 and switch the scenes off.
    const Case cases[] = {{0, 0, 1, false}, {1, 1, 1, true}, {4, 4, 1, true}, {5, 5, 0, true},
                          {7, 5, 0, true},  {8, 5, 0, true}};
    for (const Case& c : cases) {
        // Written again for each case because the case before may have reset them. The values
        // differ from the reset ones, for example difficulty 1 against 4, so a missed reset shows.
        info->m_nNight = 1;
        info->m_nDifficulty = 1;
        info->m_nWeather = 2;
        info->m_bRuleFlag[0] = info->m_bRuleFlag[1] = 1;
        info->m_bStoppageScenes = 1;
        info->m_nControlMode = CONTROL_MODE_SIDE;
        device->NewMatch((AI_TYPE)c.requested, 0);
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(c.aiType, device->GetAIType());
        EXPECT_EQ(c.stoppageScenes, info->m_bStoppageScenes);
        EXPECT_EQ(c.reset ? 0 : 1, info->m_nNight);
        EXPECT_EQ(c.reset ? 4 : 1, info->m_nDifficulty);
        EXPECT_EQ(c.reset ? 0 : 2, info->m_nWeather);
        EXPECT_EQ(c.reset ? 0 : 1, info->m_bRuleFlag[1]);
    }
}

TEST_F(NewMatchTest, HistoryChallengesSetTheirRules)
{
    struct Case {
        int n;
        int side0Team, side1Team;
        int clockStep;
        int extraTime;
        int difficulty;
        int sentOffSide, sentOffSlot;  // squad record flagged to start sent off (-1 none)
        int team0Side;                 // ends: 0 when swapped for a second-half start
        int goals0, goals1;
    };
    // The teams are n and n + 22, with the sides exchanged in challenges 0 and 6. Challenge 3
    // reads: team 3 against 25, ends swapped, 0-1 down, record 9 of side 1 flagged.
    const Case cases[] = {
        {0, 22, 0, 60, 0, 2, -1, -1, 1, 1, 0},
        {2, 2, 24, 120, 1, 3, -1, -1, 1, 0, 0},
        {3, 3, 25, 60, 0, 3, 1, 9, 0, 0, 1},
        {5, 5, 27, 60, 0, 3, 0, 5, 0, 0, 0},
        {6, 28, 6, 120, 1, 3, 1, 6, 0, 1, 1},
        {12, 12, 34, 60, 0, 3, 0, 3, 0, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        host.m_flags.historyChallenge = 1;
        host.m_flags.challengeIndex = c.n;
        device->InitializeNewMatchInfo(nullptr);
        device->NewMatch(AI_TYPE_NORMAL, 0);
        CTeamManager* tm = ai->GetTeamManager();
        EXPECT_EQ(c.n, info->m_nChallenge);
        EXPECT_EQ(c.side0Team, info->m_nTeamID[0]);
        EXPECT_EQ(c.side1Team, info->m_nTeamID[1]);
        EXPECT_EQ(c.clockStep, device->GetClockStep());
        EXPECT_EQ(c.extraTime, info->m_nExtraTimeRule);
        EXPECT_EQ(c.difficulty, info->m_nDifficulty);
        for (int side = 0; side < 2; ++side) {
            // Walks all 30 records of both sides, so a flag left behind by the challenge before
            // fails here as well as a missing one.
            for (int i = 0; i < 30; ++i) {
                const bool flagged = side == c.sentOffSide && i == c.sentOffSlot;
                EXPECT_EQ(flagged ? 1 : 0, info->m_Squad[side][i].m_Bytes[4]) << side << " " << i;
            }
        }
        EXPECT_EQ(c.team0Side, tm->GetTeam(0)->m_bSide);
        EXPECT_EQ(c.goals0, tm->GetTeam(0)->m_iGoals);
        EXPECT_EQ(c.goals1, tm->GetTeam(1)->m_iGoals);
        // Only challenge 5 starts with added time: 36,000 units, which is three minutes.
        EXPECT_EQ(c.n == 5 ? 36000 : 0, tm->GetShareStatus()->m_nAddedTime);
    }
    host.m_flags.historyChallenge = 0;
}

TEST_F(NewMatchTest, StartsRunningWithoutReplayAtNormalSpeed)
{
    info->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
    // Leaves the manager at ratio 8, paused and replaying, so the checks after NewMatch can pass
    // only if it cleared all three.
    ai->SetCvCUpdateRatio(8);
    ai->SetPaused(1, 0);
    ai->StartReplay(0);
    device->NewMatch(AI_TYPE_NORMAL, 1);
    EXPECT_TRUE(device->IsClient());
    EXPECT_FALSE(ai->IsPaused());
    EXPECT_EQ(0, ai->m_bReplayPlaying);
    EXPECT_EQ(1, ai->GetCvCUpdateRatio());
    device->NewMatch(AI_TYPE_NORMAL, 0);
    EXPECT_FALSE(device->IsClient());
}

TEST_F(NewMatchTest, LineUpSlotsOutsideTheSquadKeepTheirEntry)
{
    // 30 is the first index past the 30 squad records and 255 is far past them, so both entries
    // fall back to their own index, 3 and 29. Slot 17 is valid and is kept.
    info->m_LineUp[0][3].m_nSlot = 30;
    info->m_LineUp[1][29].m_nSlot = 255;
    info->m_LineUp[1][4].m_nSlot = 17;
    device->NewMatch(AI_TYPE_NORMAL, 0);
    CTeamManager* tm = ai->GetTeamManager();
    EXPECT_EQ(3, info->m_LineUp[0][3].m_nSlot);
    EXPECT_EQ(3, tm->GetTeam(0)->m_LineUp[3].squadRecord);
    EXPECT_EQ(29, tm->GetTeam(1)->m_LineUp[29].squadRecord);
    EXPECT_EQ(17, tm->GetTeam(1)->m_LineUp[4].squadRecord);
}
