// Half-time highlights and the saved replay record: the six-record
// rotation, what a record says about the last goal, leaving the
// highlights, the round trip through a slot of the replay file, and the
// refusal of damaged records.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/m3d/M3DGL.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/Paths.h"
#include "src/system/VarsManager.h"
#include "tests/TestSupport.h"
#include "tests/src/game/scene/PresenterTestUtil.h"
#include "src/game/ReplaySave.h"

using namespace replayrec;

namespace {

// Keeps the latest squad record loaded into a field slot, not the history of loads. A null team
// counts as side 0. The other calls of the link keep the behaviour of the interface.
class FakeLink : public IReplayMatchLink {
public:
    void LoadOnePlayerData(CTeam* team, int slot, int squadRecord) override
    {
        loaded[team ? team->m_iTeamIndex : 0][slot] = squadRecord;
    }
    int loaded[2][11] = {};
};

class SavedReplay : public presentertest::ReplayMatchTest<FakeLink> {
protected:
    void SetUp() override
    {
        // The base has to build the match first, as Status() reads from it.
        ReplayMatchTest::SetUp();
        Status()->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
    }
    void Record(int frames, int base)
    {
        for (int k = 0; k < frames; ++k) {
            // Samples lie 10 units apart, more than the one unit that mixing and truncation can
            // take off, so neighbours stay distinguishable.
            ball.m_RenderPos = M3DXVector3(base + 10 * k, 0, 0);
            for (int i = 0; i < 22; ++i)
                presenter->m_pPlayerTable[i]->m_Action.m_nAction = 1;
            presenter->StorageReplayInfo();
        }
    }
    // Keeps a highlight of `kind` made at match time `clock`.
    void Keep(int kind, uint32_t clock)
    {
        // The clock doubles as the identity of a highlight in these tests. It stays at this value
        // afterwards, so a test that needs another time must set it again.
        Status()->m_uMatchTime = clock;
        presenter->SaveReplayInfo(kind);
    }
    // A record is a plain byte block, so its fields are read through offsets and Get32 rather than
    // through members.
    uint32_t ClockOf(_ReplayInHalfMatch* r) { return Get32(r->m_Bytes + kClock); }
    std::vector<uint32_t> ListClocks()
    {
        std::vector<uint32_t> v;
        // Goals come first in the list and ordinary highlights after them, so the two counts
        // together give its length.
        const int n = presenter->m_nGoalHighlights + presenter->m_nOtherHighlights;
        for (int i = 0; i < n; ++i)
            v.push_back(ClockOf(presenter->GetHighlight(i)));
        return v;
    }
};

// The list has six places. Goals stand first, oldest to newest, then the ordinary ones in the same
// order; a goal can push out an ordinary highlight, but not the other way round.
TEST_F(SavedReplay, HighlightRotation)
{
    // Six goals, then a seventh: the oldest goal's record goes last.
    for (uint32_t c = 1; c <= 6; ++c)
        Keep(2, c);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 5, 6}), ListClocks());
    _ReplayInHalfMatch* oldest = presenter->GetHighlight(0);
    Keep(2, 7);
    EXPECT_EQ((std::vector<uint32_t>{2, 3, 4, 5, 6, 7}), ListClocks());
    // The record itself is reused: the pointer that was first is now last, holding the new goal. A
    // pointer kept across a save may therefore refer to another highlight.
    EXPECT_EQ(oldest, presenter->GetHighlight(5));
    // The highlight just kept becomes the current one.
    EXPECT_EQ(5, presenter->m_nHalfReplayIndex);
    // With six goals an ordinary highlight is not kept at all.
    Keep(0, 8);
    EXPECT_EQ((std::vector<uint32_t>{2, 3, 4, 5, 6, 7}), ListClocks());
    EXPECT_EQ(6, presenter->m_nGoalHighlights);

    // Two goals and four ordinary ones; a goal takes the oldest ordinary.
    presenter->ResetHighlights();
    Keep(2, 10);
    Keep(1, 11);
    Keep(2, 12);
    Keep(1, 13);
    Keep(1, 14);
    Keep(1, 15);
    // Kinds are grouped, not mixed by time: goals 10 and 12 precede the ordinary 11, although 11
    // was made before 12.
    EXPECT_EQ((std::vector<uint32_t>{10, 12, 11, 13, 14, 15}), ListClocks());
    Keep(2, 16);
    EXPECT_EQ(3, presenter->m_nGoalHighlights);
    EXPECT_EQ(3, presenter->m_nOtherHighlights);
    // Goal 16 took the record of 11, the oldest ordinary one, and stands at the end of the goals,
    // which makes three of each kind.
    EXPECT_EQ((std::vector<uint32_t>{10, 12, 16, 13, 14, 15}), ListClocks());
    // An ordinary one with the list full replaces the oldest ordinary one.
    Keep(1, 17);
    // 13 was the oldest ordinary one left, so it gives way and 17 is appended.
    EXPECT_EQ((std::vector<uint32_t>{10, 12, 16, 14, 15, 17}), ListClocks());
    EXPECT_EQ(5, presenter->m_nHalfReplayIndex);
}

TEST_F(SavedReplay, NamesClockAndPeriodOfARecord)
{
    Record(5, 0);
    // No goal: empty names, the current clock and period.
    Status()->m_uMatchTime = 5000;
    auto rec = std::make_unique<_ReplayInHalfMatch>();
    // A filler other than zero shows that empty names are really written and not just left over
    // from a cleared buffer.
    std::memset(rec->m_Bytes, 0x55, sizeof rec->m_Bytes);
    presenter->SaveReplayInfo(rec.get(), false);
    EXPECT_EQ(0, rec->m_Bytes[kScorerName]);
    EXPECT_EQ(0, rec->m_Bytes[kAssistName]);
    EXPECT_EQ(5000u, Get32(rec->m_Bytes + kClock));
    EXPECT_EQ(1, (int8_t)rec->m_Bytes[kPeriod]);

    // A goal by squad member 3 (player id 77) of team 1 at clock 6000.
    CTeam* t1 = tm->GetTeam(1);
    // The goal record names its scorer by player id, 77, so the name has to be looked up in the
    // squad; the member's index, 3, appears nowhere in the goal record.
    t1->m_SquadPlayers[3].SetIds(5, 77);
    std::strcpy(reinterpret_cast<char*>(t1->m_SquadPlayers[3].data + _PlayerDataBase::kName), "Kovac");
    Status()->m_uMatchTime = 6000;
    t1->m_iGoals = 1;
    tm->m_GoalRecords[1][0].m_nScorer = 77;
    // 0xFFFF stands for no assist and leads to an empty name.
    tm->m_GoalRecords[1][0].m_nAssist = 0xFFFF;
    // One update lets the recorder notice the new goal and stamp it with the clock of that moment,
    // 6000. The goal must therefore be entered, and the clock set, before this call.
    Record(1, 0);
    Status()->m_uMatchTime = 9000;
    // With true the record is about the goal, so it carries the goal's clock 6000 and not the
    // current 9000.
    presenter->SaveReplayInfo(rec.get(), true);
    EXPECT_EQ(6000u, Get32(rec->m_Bytes + kClock));
    EXPECT_STREQ("Kovac", reinterpret_cast<const char*>(rec->m_Bytes + kScorerName));
    EXPECT_EQ(0, rec->m_Bytes[kAssistName]);
    // The goal count is stored twice, at the end of the record and inside the team record, and
    // both must agree.
    EXPECT_EQ(1, Get16(rec->m_Bytes + kGoals1));
    EXPECT_EQ(1u, Get32(rec->m_Bytes + kTeamRecord1 + kTeamGoals));
    EXPECT_EQ(6000u, Get32(rec->m_Bytes + kTeamRecord1 + kTeamGoalRecords + kGoalClock));
    std::string why;
    EXPECT_TRUE(ValidateSavedReplay(rec->m_Bytes, sizeof rec->m_Bytes, &why)) << why;

    // Not from the goal: the names only while the goal is recent.
    device->m_nClockStep = 10;  // recent = less than 1,000 clock units ago
    // 6999 - 6000 = 999 is still recent, while 7000 - 6000 = 1000 is not: the limit itself is
    // already too late. The record's clock is the current one in this case.
    Status()->m_uMatchTime = 6999;
    presenter->SaveReplayInfo(rec.get(), false);
    EXPECT_STREQ("Kovac", reinterpret_cast<const char*>(rec->m_Bytes + kScorerName));
    EXPECT_EQ(6999u, Get32(rec->m_Bytes + kClock));
    Status()->m_uMatchTime = 7000;
    presenter->SaveReplayInfo(rec.get(), false);
    EXPECT_EQ(0, rec->m_Bytes[kScorerName]);

    // Made while a highlight is current: that highlight's clock and names.
    Keep(2, 6500);
    Status()->m_uMatchTime = 8000;
    presenter->SaveReplayInfo(rec.get(), false);
    EXPECT_EQ(6000u, Get32(rec->m_Bytes + kClock));
    EXPECT_STREQ("Kovac", reinterpret_cast<const char*>(rec->m_Bytes + kScorerName));
}

// Goals the replay recorder did not see as they came (a continued match,
// two goals between two saves) keep the period and clock of their records.
TEST_F(SavedReplay, EveryGoalKeepsItsOwnClock)
{
    // No update runs between entering the goals and saving, so the recorder has no stamps of its
    // own and must use the period and time in the goal records.
    CTeam* t0 = tm->GetTeam(0);
    t0->m_iGoals = 2;
    const uint32_t clocks[2] = {3000, 4500};
    for (int g = 0; g < 2; ++g) {
        tm->m_GoalRecords[0][g].m_nScorer = (uint16_t)(60 + g);
        tm->m_GoalRecords[0][g].m_nAssist = 0xFFFF;
        tm->m_GoalRecords[0][g].m_nPeriod = g;
        tm->m_GoalRecords[0][g].m_uTime = clocks[g];
    }
    Status()->m_uMatchTime = 9000;
    auto rec = std::make_unique<_ReplayInHalfMatch>();
    presenter->SaveReplayInfo(rec.get(), false);
    ASSERT_EQ(2u, Get32(rec->m_Bytes + kTeamRecord0 + kTeamGoals));
    for (int g = 0; g < 2; ++g) {
        // Goal records lie one after another in the team record, kGoalRecordSize bytes apart.
        const uint8_t* r = rec->m_Bytes + kTeamRecord0 + kTeamGoalRecords + g * kGoalRecordSize;
        EXPECT_EQ(clocks[g], Get32(r + kGoalClock)) << g;
        EXPECT_EQ(g, (int8_t)r[kGoalPeriod]) << g;
        EXPECT_EQ(60 + g, Get16(r + kGoalScorer)) << g;
    }
}

TEST_F(SavedReplay, SwitchingCyclesAndLeavingRestoresTheLiveMatch)
{
    // Without highlights there is nothing to switch to: the call fails and the index stays at -1,
    // meaning none.
    EXPECT_FALSE(presenter->SwitchToNextReplay(true));
    EXPECT_EQ(-1, presenter->m_nHalfReplayIndex);

    // Even numbers are goals and odd ones ordinary, so the full list has three of each and
    // switching passes through both groups.
    for (int h = 0; h < 6; ++h) {
        Record(3, 1000 * h);
        Keep(h % 2 ? 1 : 2, 100 + h);
    }
    Record(4, 50000);
    // Changed after the highlights were made, so they hold another score and clock than the live
    // match, and a missing restore would be noticed.
    tm->GetTeam(0)->m_iGoals = 2;
    Status()->m_uMatchTime = 45 * 12000;
    std::vector<uint8_t> liveRing(_ReplayRingBlock::kSize);
    // A snapshot of the live ring, taken before a highlight is loaded over it.
    presenter->WriteReplayRing(liveRing.data());

    // Has to come before the first switch, since it puts the live match aside for
    // EndReplayInHalfMatch.
    presenter->StartReplayInHalfMatch();
    std::vector<int> shown;
    // One switch more than there are highlights, to see the index go from 5 back to 0.
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(presenter->SwitchToNextReplay(true));
        shown.push_back(presenter->m_nHalfReplayIndex);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 0}), shown);
    // A highlight brings its own match clock, which replaces the live one while it is shown.
    EXPECT_NE(45u * 12000u, Status()->m_uMatchTime);
    // Each highlight plays from its own oldest sample.
    EXPECT_EQ(0, presenter->m_nReplayCursorStep);

    presenter->EndReplayInHalfMatch();
    EXPECT_EQ(-1, presenter->m_nHalfReplayIndex);
    EXPECT_EQ(0, presenter->m_bLiveSaved);
    EXPECT_EQ(45u * 12000u, Status()->m_uMatchTime);
    EXPECT_EQ(1, Status()->m_nPeriod);
    EXPECT_EQ(2, tm->GetTeam(0)->m_iGoals);
    std::vector<uint8_t> ring(_ReplayRingBlock::kSize);
    presenter->WriteReplayRing(ring.data());
    // The cursor words differ (the ring is rewound); the samples do not.
    EXPECT_EQ(0, std::memcmp(liveRing.data(), ring.data(), offsetof(_ReplayRingBlock, m_nCursorSlot)));
    EXPECT_EQ(0, std::memcmp(liveRing.data() + offsetof(_ReplayRingBlock, m_LineUps),
                             ring.data() + offsetof(_ReplayRingBlock, m_LineUps),
                             _ReplayRingBlock::kSize - offsetof(_ReplayRingBlock, m_LineUps)));
    // The array starts as zeros, so the values 1 to 10 can only come from loads that put the squad
    // members back into their slots.
    for (int s = 0; s < 11; ++s)
        EXPECT_EQ(s, link.loaded[1][s]);
}

// Adds a replay file in a temporary directory, so saving and loading go through the real store.
class SavedReplaySlot : public SavedReplay {
protected:
    void SetUp() override
    {
        SavedReplay::SetUp();
        m_dir = testsupport::MakeTempDir("replayrec");
        ASSERT_FALSE(m_dir.empty());
        // The save path is a global prefix put in front of the file name. It must be set before
        // the store is first used on the next line.
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_dir.c_str());
        m_store.SaveStartUpCheck();
    }
    void TearDown() override
    {
        // The path is global and outlives the fixture, so it is set up again for the tests that
        // follow.
        InitPathRoots();
        SavedReplay::TearDown();
    }
    std::string m_dir;
    CReplaySave m_store{"REPLAY.REC"};
};

TEST_F(SavedReplaySlot, SavedToASlotAndLoadedPlaysTheSameFrames)
{
    // Set before recording, because the line-up is kept along with the samples.
    tm->GetTeam(1)->m_LineUp[6].squadRecord = 17;
    Record(40, 300);
    Status()->m_uMatchTime = 33333;
    auto rec = std::make_unique<_ReplayInHalfMatch>();
    std::memset(rec->m_Bytes, 0, sizeof rec->m_Bytes);
    presenter->SaveReplayInfo(rec.get(), false);
    // The caller fills in the date fields after SaveReplayInfo, and before the bytes go to the
    // store.
    Put16(rec->m_Bytes + kYear, 2026);
    rec->m_Bytes[kMonth] = 12;
    // Success is reported as the number of the slot written, here 4.
    ASSERT_EQ(4, m_store.SaveReplay(4, rec->m_Bytes, sizeof rec->m_Bytes));

    // The recorded ball positions, oldest first.
    std::vector<int> recorded;
    // The reference is taken from a play-back and not from the positions given to Record, since
    // samples are truncated and may differ from those by one.
    presenter->StartReplay();
    for (;;) {
        presenter->RecoverReplayInfo_OneFrame(&presenter->m_ReplayRing[presenter->m_nReplayCursor], true);
        recorded.push_back(ball.m_RenderPos.x);
        if (presenter->IsReplayCursorReachEnd())
            break;
        presenter->ForwardReplayCursor();
    }
    presenter->EndReplay();

    // Another match's ring, then the slot is watched.
    presenter->ResetReplayRing();
    Record(7, -900);
    // No highlight was kept, so the first record of the list is free to serve as the buffer for
    // the loaded slot.
    _ReplayInHalfMatch* watched = presenter->GetHighlight(0);
    ASSERT_EQ(1, m_store.GetReplay(4, watched->m_Bytes, sizeof watched->m_Bytes));
    EXPECT_EQ(0, std::memcmp(watched->m_Bytes, rec->m_Bytes, sizeof rec->m_Bytes));
    presenter->StartReplayInHalfMatch();
    ASSERT_TRUE(presenter->ApplaySavedReplay(watched, true));
    EXPECT_EQ(33333u, Status()->m_uMatchTime);
    // The squad member recorded for slot 6 of team 1 is loaded along with the replay.
    EXPECT_EQ(17, link.loaded[1][6]);
    std::vector<int> replayed;
    presenter->StartReplay();
    for (;;) {
        presenter->RecoverReplayInfo_OneFrame(&presenter->m_ReplayRing[presenter->m_nReplayCursor], true);
        replayed.push_back(ball.m_RenderPos.x);
        if (presenter->IsReplayCursorReachEnd())
            break;
        presenter->ForwardReplayCursor();
    }
    EXPECT_EQ(40u, replayed.size());
    EXPECT_EQ(recorded, replayed);
}

// Each case damages one value in a copy of a good record. ApplaySavedReplay must refuse it before
// changing anything, so the ring counters and the clock are compared afterwards.
TEST_F(SavedReplay, DamagedRecordsAreRefusedAndChangeNothing)
{
    Record(20, 0);
    auto good = std::make_unique<_ReplayInHalfMatch>();
    std::memset(good->m_Bytes, 0, sizeof good->m_Bytes);
    presenter->SaveReplayInfo(good.get(), false);
    std::string why;
    // Asserted first, so that a refusal further down can be put down to the damage alone.
    ASSERT_TRUE(ValidateSavedReplay(good->m_Bytes, sizeof good->m_Bytes, &why)) << why;

    // Slot 7 starts at 861 + 7 * 2140 = 15841 and lies within the 20 recorded samples.
    const int frame = kRing + 7 * (int)sizeof(_ReplayInfo_OneFrame);  // ring slot 7
    const int player = frame + 3 * (int)sizeof(_ReplayPersonRecord);
    const int referee = frame + (int)offsetof(_ReplayInfo_OneFrame, m_Referees);
    const int net = frame + (int)offsetof(_ReplayInfo_OneFrame, m_Net);
    // Many values sit just past their limit: write slot 150 where 149 is the last, a cursor step
    // equal to the 20 samples, frame rate 31 where 30 is the cap.
    const struct {
        const char* what;
        int offset;
        int bytes;  // 1, 2 or 4
        uint32_t value;
    } cases[] = {
        {"frame count 200", kRing + (int)offsetof(_ReplayRingBlock, m_nCount), 4, 200},
        {"write slot 150", kRing + (int)offsetof(_ReplayRingBlock, m_nWriteSlot), 4, 150},
        {"cursor slot -1", kRing + (int)offsetof(_ReplayRingBlock, m_nCursorSlot), 4, 0xFFFFFFFFu},
        {"cursor step = count", kRing + (int)offsetof(_ReplayRingBlock, m_nCursorStep), 4, 20},
        {"player action 999", player + 10, 2, 999},
        {"player action 237", player + 10, 2, 237},
        {"blend-from action 400", player + 24, 4, 400},
        {"referee action 36", referee + 10, 2, 36},
        {"net rows 99", net + 4, 4, 99},
        {"net columns 15", net + 0, 4, 15},
        {"net kind 5", net + 8, 4, 5},
        {"net id 2", net + 12, 1, 2},
        {"ring line-up 30", kRing + (int)offsetof(_ReplayRingBlock, m_LineUps) + 5, 1, 30},
        {"frame rate 31", kRing + (int)offsetof(_ReplayRingBlock, m_FrameRate) + 3, 1, 31},
        {"goal records 50", kTeamRecord0 + kTeamGoals, 4, 50},
        {"team line-up 30", kTeamRecord1 + kTeamLineUp + kLineUpHead + 3 * 4, 1, 30},
        {"goals 200", kGoals1, 2, 200},
        {"goalkeeper kit 9", kGoalkeeperKit0, 2, 9},
        {"referee kit 3", kRefereeKit, 1, 3},
        {"referee face -1", kRefereeLooks + 2, 1, 0xFF},
        {"period 9", kPeriod, 1, 9},
    };
    auto bad = std::make_unique<_ReplayInHalfMatch>();
    for (const auto& c : cases) {
        if (c.what == std::string("net rows 99") || c.what == std::string("net columns 15") ||
            c.what == std::string("net id 2"))
            Put32(good->m_Bytes + net + 8, 2);  // a back panel, so the sizes count
        *bad = *good;
        uint8_t* p = bad->m_Bytes + c.offset;
        if (c.bytes == 1)
            *p = (uint8_t)c.value;
        else if (c.bytes == 2)
            Put16(p, (uint16_t)c.value);
        else
            Put32(p, c.value);
        if (c.what == std::string("player action 999") || c.what == std::string("blend-from action 400"))
            Put32(bad->m_Bytes + player + 16, 2);  // blending, so the blend source counts
        std::string reason;
        EXPECT_FALSE(ValidateSavedReplay(bad->m_Bytes, sizeof bad->m_Bytes, &reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
        const int count = presenter->m_nReplayCount, head = presenter->m_nReplayHead;
        Status()->m_uMatchTime = 1234;
        EXPECT_FALSE(presenter->ApplaySavedReplay(bad.get(), true)) << c.what;
        EXPECT_EQ(count, presenter->m_nReplayCount) << c.what;
        EXPECT_EQ(head, presenter->m_nReplayHead) << c.what;
        EXPECT_EQ(1234u, Status()->m_uMatchTime) << c.what;
    }
    // Unterminated name and a short buffer.
    *bad = *good;
    // Fills the whole name field, which leaves no room for the terminating zero.
    std::memset(bad->m_Bytes + kScorerName, 'A', kNameSize);
    EXPECT_FALSE(ValidateSavedReplay(bad->m_Bytes, sizeof bad->m_Bytes, nullptr));
    EXPECT_FALSE(ValidateSavedReplay(good->m_Bytes, sizeof good->m_Bytes - 1, nullptr));
    EXPECT_FALSE(ValidateSavedReplay(nullptr, sizeof good->m_Bytes, nullptr));
    // The record from which the damaged copies were made is still accepted.
    EXPECT_TRUE(presenter->ApplaySavedReplay(good.get(), false));
}

}  // namespace
