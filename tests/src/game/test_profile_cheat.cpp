// Timing profiler and cheat key sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/Cheat.h"
#include "src/game/Profile.h"
#include "src/game/ShellGlobals.h"

namespace {

// Checks a section timer against a clock moved by hand, and a recogniser of key sequences fed one
// key at a time. ProfileTest installs FakeClock as the tick source, so Begin and End record
// whatever s_now holds at that moment. CheatTest works on global cheat state, which it resets
// before a test and again before each table case.
int s_now = 0;
int FakeClock() { return s_now; }

class ProfileTest : public ::testing::Test {
protected:
    // s_now keeps its value from one test to the next, so a test that checks times sets it first.
    void SetUp() override { OS_SetTickSource(FakeClock); }
    void TearDown() override
    {
        OS_SetTickSource(nullptr);
        g_nIsPIPMode = 0;
    }
    CProfile m_profile;
};

TEST_F(ProfileTest, FirstBeginOfANameWins)
{
    s_now = 100;
    m_profile.Begin("A");
    s_now = 120;
    // This second Begin at 120 is ignored: the section still runs from 100 to 150.
    m_profile.Begin("A");
    s_now = 150;
    m_profile.End("A");
    ASSERT_EQ(m_profile.GetCount(), 1);
    EXPECT_STREQ(m_profile.GetSection(0).name, "A");
    EXPECT_EQ(m_profile.GetSection(0).begin, 100);
    EXPECT_EQ(m_profile.GetSection(0).end, 150);

    // Ending a name that was not begun adds no entry.
    m_profile.End("B");
    EXPECT_EQ(m_profile.GetCount(), 1);
}

TEST_F(ProfileTest, PictureInPictureRecordsNothing)
{
    g_nIsPIPMode = 1;
    m_profile.Begin("A");
    EXPECT_EQ(m_profile.GetCount(), 0);
    g_nIsPIPMode = 0;
    s_now = 10;
    m_profile.Begin("A");
    // The mode is checked in End as well: the section begun at 10 does not get 30 as its end.
    g_nIsPIPMode = 1;
    s_now = 30;
    m_profile.End("A");
    EXPECT_NE(m_profile.GetSection(0).end, 30);
}

TEST_F(ProfileTest, ClearReusesEntryZeroAndAFullTableIgnoresNewNames)
{
    m_profile.Begin("A");
    m_profile.Clear();
    s_now = 7;
    m_profile.Begin("B");
    ASSERT_EQ(m_profile.GetCount(), 1);
    EXPECT_STREQ(m_profile.GetSection(0).name, "B");
    EXPECT_EQ(m_profile.GetSection(0).begin, 7);

    m_profile.Clear();
    // Names are numbered from 0 in order, so entry 255 must hold S255; names past the limit are
    // dropped without displacing earlier ones.
    for (int i = 0; i < 300; ++i)
        m_profile.Begin(("S" + std::to_string(i)).c_str());
    EXPECT_EQ(m_profile.GetCount(), CProfile::kMaxSections);
    EXPECT_STREQ(m_profile.GetSection(255).name, "S255");

    std::string longName(400, 'n');
    m_profile.Clear();
    m_profile.Begin(longName.c_str());
    EXPECT_EQ(std::string(m_profile.GetSection(0).name).size(), 255u);
}

class CheatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CheatInitialize();
        // Clears the progress within each sequence, so that keys from an earlier case cannot
        // complete a later one.
        for (int& p : g_cheatInputPos)
            p = 0;
    }
    void Feed(const std::vector<int>& keys)
    {
        for (int k : keys)
            CheatInput((unsigned short)k);
    }
};

TEST_F(CheatTest, SequencesOfCodeZero)
{
    // Code 0 is 3, 1, 5, 2. In the third case the second 3 arrives where 5 is expected: it resets
    // the progress but is not taken as a new first key, so the 1, 5, 2 after it match nothing.
    const struct {
        const char* name;
        std::vector<int> keys;
        unsigned char flag0;
    } cases[] = {
        {"in order", {3, 1, 5, 2}, 1},
        {"mismatch restarts", {3, 1, 4, 3, 1, 5, 2}, 1},
        {"mismatching first key does not count", {3, 1, 3, 1, 5, 2}, 0},
        {"zero keys are neutral", {0, 3, 0, 1, 5, 0, 2}, 1},
        {"non-zero key after completion clears", {3, 1, 5, 2, 9}, 0},
        {"zero key after completion keeps it", {3, 1, 5, 2, 0}, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        Feed(c.keys);
        EXPECT_EQ(TestCheat(CHEAT_CODE_0), c.flag0) << c.name;
    }
}

TEST_F(CheatTest, OtherCodesAndCodeThree)
{
    Feed({7, 3, 4, 0});
    EXPECT_EQ(TestCheat(CHEAT_CODE_1), 1);
    // Key 0 here is the last key of code 1 and also neutral for code 0.
    Feed({5, 5, 1, 3});
    EXPECT_EQ(TestCheat(CHEAT_CODE_2), 1);
    EXPECT_EQ(TestCheat(CHEAT_CODE_3), 0);
    // Code 3 is switched on directly here; a zero key keeps it, while a non-zero key clears it
    // like an entered code.
    CheatEnable(CHEAT_CODE_3);
    EXPECT_EQ(TestCheat(CHEAT_CODE_3), 1);
    CheatInput(0);
    EXPECT_EQ(TestCheat(CHEAT_CODE_3), 1);
    CheatInput(8);
    EXPECT_EQ(TestCheat(CHEAT_CODE_3), 0);
    CheatEnable(CHEAT_CODE_0);
    CheatDisable(CHEAT_CODE_0);
    EXPECT_EQ(TestCheat(CHEAT_CODE_0), 0);
}

}  // namespace
