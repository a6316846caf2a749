// The commentator's call of a goal in open play: the match's first goal
// names the scorer and the minute four times in five, a goal that leaves a
// one-goal lead names the leading side half of the time, own goals and
// scorers without a recording of their name fall back as they should.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "engine/murv/src/SoundTables.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/ball/GoalRatingManager.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/modes/DataBase.h"
#include "src/system/VarsManager.h"

namespace {

constexpr int kRecordedName = 7;        // surname index the host knows
constexpr int kNameOffset = 1000;       // its stream offset
constexpr int kRisingName = kNameOffset + 463;
constexpr int kTeamIndex = 5;           // team name index of every team
constexpr int kTeamLine = 2919 + kTeamIndex;

// Knows one surname ("Tester") and a name line for every team.
class NamingHost : public CHeadlessMatchHost {
public:
    NamingHost() : CHeadlessMatchHost(33) {}
    int FindSurnameSound(const char* surname) override
    {
        return surname && std::strstr(surname, "Tester") ? kRecordedName : -1;
    }
    int GetSurnameStreamOffset(int index) override { return index == kRecordedName ? kNameOffset : 0; }
    int FindTeamNameSound(const char* name, int form) override { return name && form == 1 ? kTeamIndex : -1; }
};

// One line said: a single stream, or a sentence (with whether the running
// line was cut first).
struct Line {
    std::vector<int> slots;
    bool sentence = false;
    bool cutFirst = false;
};

class LineOutlet : public IFootBallOutlet {
public:
    void PlaySFX(CFootBall&, int) override {}
    void PlayStream(CFootBall&, int s) override
    {
        lines.push_back({{s}, false, cut});
        cut = false;
    }
    void PlayConcat(CFootBall&, const std::vector<int>& slots) override
    {
        lines.push_back({slots, true, cut});
        cut = false;
    }
    void StopStream(CFootBall&) override { cut = true; }
    void NetHit(CFootBall&, int, int, int, int, int) override {}
    void SetMatchState(CFootBall&, int, CTeam*, int, int) override {}
    std::vector<Line> lines;
    bool cut = false;
};

bool IsGeneralCall(int slot) { return slot >= CFootBall::VFX_GOAL_FIRST && slot <= CFootBall::VFX_GOAL_FIRST + 3; }

class GoalCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        VarsManager::createAllVars();
        ai = std::make_unique<CAIManager>();
        while (ai->InitializeAIManagerByStep(nullptr) != 0) {
        }
        ai->GetDevice()->InitializeNewMatchInfo(nullptr);
        ai->GetDevice()->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
        tm = ai->GetTeamManager();
        ball = ai->GetFootBall();
        ball->SetOutlet(&outlet);
        sh = &tm->m_ShareStatus;
        ball->ResetStatus();
        std::memset(&named, 0, sizeof named);
        std::memcpy(named.data + _PlayerDataBase::kName, "A. Tester", 9);
        std::memset(&unnamed, 0, sizeof unnamed);
        std::memcpy(unnamed.data + _PlayerDataBase::kName, "B. Nobody", 9);
    }
    void TearDown() override
    {
        ball->SetOutlet(nullptr);
        ai.reset();
        CGoalRatingManager::Destory();
        SetMatchHost(nullptr);
    }
    // One goal by `scorer` in the goal at +x (team 1's) at the given score
    // and minute; returns the lines it made.
    std::vector<Line> Score(CPlayer* scorer, int goals0, int goals1, int minute, uint32_t seed)
    {
        Math::SeedRandom(seed);
        tm->GetTeam(0)->m_iGoals = goals0;
        tm->GetTeam(1)->m_iGoals = goals1;
        sh->m_eMatchState = MATCH_STATE_NORMAL;
        sh->m_uMatchTime = (uint32_t)(minute * 12000 + 700);
        sh->m_pBallOwner = nullptr;
        sh->m_pLastBallOwner = scorer;
        scorer->m_Move.m_nBehavior = 120;
        scorer->m_Move.m_nPrevBehavior = 0;
        ball->m_nInGoalBits = 0;
        ball->m_Status.m_PrevPosition = ball->m_Status.m_Position = M3DXVector3(137000, 1000, 0);
        outlet.lines.clear();
        for (int u = 0; u < 4; ++u)
            ball->UpdateGoalInfo();
        EXPECT_EQ(tm->GetTeam(0)->m_iGoals + tm->GetTeam(1)->m_iGoals, goals0 + goals1 + 1);
        return outlet.lines;
    }
    NamingHost host;
    std::unique_ptr<CAIManager> ai;
    CTeamManager* tm = nullptr;
    CFootBall* ball = nullptr;
    _TeamShareStatus* sh = nullptr;
    LineOutlet outlet;
    _PlayerDataBase named, unnamed;
};

TEST(GoalMinuteLine, MinutesAreTheMarkedOrdinalRecordings)
{
    const struct {
        int minute;
        const char* name;
    } cases[] = {{1, "vfx_current_time_1st_mark"},    {2, "vfx_current_time_2nd_mark"},
                 {3, "vfx_current_time_3rd_mark"},    {4, "vfx_current_time_4th_mark"},
                 {11, "vfx_current_time_11th_mark"},  {12, "vfx_current_time_12th_mark"},
                 {13, "vfx_current_time_13th_mark"},  {21, "vfx_current_time_21st_mark"},
                 {22, "vfx_current_time_22nd_mark"},  {23, "vfx_current_time_23rd_mark"},
                 {45, "vfx_current_time_45th_mark"},  {101, "vfx_current_time_101st_mark"},
                 {111, "vfx_current_time_111th_mark"}, {112, "vfx_current_time_112th_mark"},
                 {120, "vfx_current_time_120th_mark"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minute);
        const int slot = CFootBall::GoalMinuteSlot(c.minute);
        ASSERT_GE(slot, 0);
        EXPECT_STREQ(kcSFXFiles[slot], c.name);
    }
    EXPECT_EQ(CFootBall::GoalMinuteSlot(1), 148);
    EXPECT_EQ(CFootBall::GoalMinuteSlot(2), 170);
    EXPECT_EQ(CFootBall::GoalMinuteSlot(3), 192);
    EXPECT_EQ(CFootBall::GoalMinuteSlot(4), 214);
    EXPECT_EQ(CFootBall::GoalMinuteSlot(11), 128);
    EXPECT_EQ(CFootBall::GoalMinuteSlot(0), -1);
    EXPECT_EQ(CFootBall::GoalMinuteSlot(121), -1);
}

// The first goal of the match: [4830, scorer's rising name, 4831, minute]
// for draws below 80, else a general call; one line per goal either way.
TEST_F(GoalCallTest, TheFirstGoalNamesTheScorerAndTheMinuteFourTimesInFive)
{
    CPlayer* scorer = tm->GetTeam(0)->GetPlayer(9);
    scorer->m_pDataBase = &named;
    const std::vector<int> expected = {4830, kRisingName, 4831, CFootBall::GoalMinuteSlot(37)};
    int namedCalls = 0, general = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        const std::vector<Line> lines = Score(scorer, 0, 0, 37, seed);
        ASSERT_EQ(lines.size(), 1u) << seed;
        if (lines[0].sentence) {
            EXPECT_EQ(lines[0].slots, expected) << seed;
            ++namedCalls;
        } else {
            EXPECT_TRUE(IsGeneralCall(lines[0].slots[0])) << lines[0].slots[0];
            ++general;
        }
    }
    EXPECT_GE(namedCalls, 36);   // about 48 of 60
    EXPECT_GE(general, 3);  // about 12 of 60
    scorer->m_pDataBase = nullptr;
}

// A goal that leaves a one-goal lead: [general call, leading side's line,
// 5022, leader's goals, trailer's goals] after cutting the running line,
// half of the time; a goal that leaves any other score a general call.
TEST_F(GoalCallTest, AOneGoalLeadNamesTheLeadingSideHalfOfTheTime)
{
    CPlayer* scorer = tm->GetTeam(0)->GetPlayer(9);
    scorer->m_pDataBase = &named;
    const struct {
        int goals0, goals1;
        bool lead;
        int leader, trailer;
    } cases[] = {{1, 1, true, 2, 1}, {0, 1, false, 0, 0}, {1, 0, false, 0, 0}, {3, 3, true, 4, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.goals0) + "-" + std::to_string(c.goals1));
        int sentences = 0, general = 0;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            const std::vector<Line> lines = Score(scorer, c.goals0, c.goals1, 60, seed);
            ASSERT_EQ(lines.size(), 1u) << seed;
            if (lines[0].sentence) {
                ++sentences;
                ASSERT_EQ(lines[0].slots.size(), 5u);
                EXPECT_TRUE(IsGeneralCall(lines[0].slots[0]));
                EXPECT_EQ(lines[0].slots[1], kTeamLine);
                EXPECT_EQ(lines[0].slots[2], 5022);
                EXPECT_EQ(lines[0].slots[3], 380 + 2 * c.leader);
                EXPECT_EQ(lines[0].slots[4], 381 + 2 * c.trailer);
                EXPECT_TRUE(lines[0].cutFirst);
            } else {
                EXPECT_TRUE(IsGeneralCall(lines[0].slots[0])) << lines[0].slots[0];
                ++general;
            }
        }
        if (c.lead) {
            EXPECT_GE(sentences, 18);  // about 30 of 60
            EXPECT_GE(general, 18);
        } else {
            EXPECT_EQ(sentences, 0);
            EXPECT_EQ(general, 60);
        }
    }
    scorer->m_pDataBase = nullptr;
}

// The cases in which the first goal has no named call: a scorer whose
// surname has no recording, a minute with no line (the 0th), and an own goal
// (which has no call at all).
TEST_F(GoalCallTest, FirstGoalsWithoutANamedCall)
{
    CPlayer* scorer = tm->GetTeam(0)->GetPlayer(9);
    scorer->m_pDataBase = &unnamed;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const std::vector<Line> lines = Score(scorer, 0, 0, 30, seed);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_FALSE(lines[0].sentence);
        EXPECT_TRUE(IsGeneralCall(lines[0].slots[0]));
    }
    scorer->m_pDataBase = &named;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const std::vector<Line> lines = Score(scorer, 0, 0, 0, seed);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_FALSE(lines[0].sentence);
    }
    scorer->m_pDataBase = nullptr;
    // Team 1's defender puts the ball into his own goal at +x.
    CPlayer* defender = tm->GetTeam(1)->GetPlayer(4);
    defender->m_pDataBase = &named;
    for (uint32_t seed = 1; seed <= 10; ++seed)
        EXPECT_TRUE(Score(defender, 0, 0, 30, seed).empty());
    defender->m_pDataBase = nullptr;
}

}  // namespace
