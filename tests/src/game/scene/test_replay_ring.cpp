// The replay ring: record layout, sampling at different frame rates, the
// interpolation between two drawn frames, the write slot wrapping, the
// cursor and its offside hold, capture and play-back of the scene, and the
// line-up swap of a replay that crossed a substitution.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/m3d/M3DGL.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KineticGoal.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/scene/PresenterTestUtil.h"

// These sizes and offsets are the byte layout of records that are saved and sent, so a changed
// field type or order must fail the build here rather than misread old data.
static_assert(sizeof(_ReplayInfo_OneFrame) == 2140, "frame record");
static_assert(sizeof(_DoorNetReplayInfo) == 1192, "goal-net record");
static_assert(sizeof(_ReplayRingBlock) == 330168, "ring block");
static_assert(sizeof(_ReplayInHalfMatch) == 334449, "saved replay");
static_assert(sizeof(_ReplayInfo_Remote) == 964, "remote picture");
// The net record fills the gap before the referees exactly: 804 + 1192 = 1996.
static_assert(offsetof(_ReplayInfo_OneFrame, m_Net) == 804 && offsetof(_ReplayInfo_OneFrame, m_Referees) == 1996,
              "frame offsets");
// 150 frames of 2140 bytes take 321000 bytes, and the line-ups begin 16 bytes after that.
static_assert(offsetof(_ReplayRingBlock, m_LineUps) == 321016 && offsetof(_ReplayRingBlock, m_FrameRate) == 330016,
              "ring offsets");
// The ring block starts at 861 and the first team record follows it directly: 861 + 330168 =
// 331029. The second goal count takes the last two bytes, 334447 and 334448, of the 334449.
static_assert(replayrec::kRing == 861 && replayrec::kTeamRecord0 == 331029 && replayrec::kGoals1 == 334447,
              "saved replay offsets");

namespace {

// The match side of the replay: records the squad members loaded into field
// slots and answers a chosen frame rate.
class FakeLink : public IReplayMatchLink {
public:
    void LoadOnePlayerData(CTeam* team, int slot, int squadRecord) override
    {
        // A null team is logged as side -1, so a load without a team shows up in a comparison
        // rather than crashing the test.
        loads.push_back({team ? team->m_iTeamIndex : -1, slot, squadRecord});
    }
    void ClearKeyPress() override { ++clears; }
    int GetMeasuredFrameRate() override { return fps; }
    // Equality lets a test compare the whole list, which checks the order and the absence of extra
    // loads as well as the values.
    struct Load {
        int side, slot, record;
        bool operator==(const Load& o) const { return side == o.side && slot == o.slot && record == o.record; }
    };
    std::vector<Load> loads;
    int clears = 0;
    // Read back by the presenter as the measured rate; a test changes it to choose how much time
    // one update adds to the sampling clock.
    int fps = 30;
};

// A ring without a match: sampling follows only the frame rate.
class RingAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        presenter = std::make_unique<CAnimationManager>();
        presenter->SetReplayMatchLink(&link);
    }
    std::unique_ptr<CAnimationManager> presenter;
    FakeLink link;
};

// A sample is due once the clock reaches 33 ms. At 30 fps an update adds 33.3 ms, so each one
// samples. At 60 fps it adds 16.7: the second update reaches 33.3 and samples without lowering the
// clock, the third stands at 50 and samples, and with 33 then taken off, the fourth has 33.7, the
// fifth 17.3 and the sixth 34. That gives the counts 0, 1, 2, 3, 3, 4.
TEST_F(RingAlone, At30FpsEveryUpdateIsASampleAt60FromTheSecond)
{
    const struct {
        int fps;
        std::vector<int> counts;  // count after each update
        uint8_t rateByte;
    } cases[] = {
        {30, {1, 2, 3, 4, 5, 6}, 30},
        {20, {1, 2, 3, 4, 5, 6}, 20},
        {60, {0, 1, 2, 3, 3, 4}, 30},
    };
    for (const auto& c : cases) {
        // Empties the ring and the clock, so the counts of one frame rate do not depend on the
        // case before it.
        presenter->ResetReplayRing();
        link.fps = c.fps;
        for (size_t i = 0; i < c.counts.size(); ++i) {
            presenter->StorageReplayInfo();
            EXPECT_EQ(c.counts[i], presenter->m_nReplayCount) << c.fps << " fps, update " << i + 1;
        }
        // The stored rate is capped at 30: 60 fps is recorded as 30, while 20 stays 20.
        EXPECT_EQ(c.rateByte, presenter->m_ReplayFrameTime[0]) << c.fps;
        // At 30 fps or less no remainder is carried over; otherwise the extra 0.3 ms of each
        // update would add up.
        if (c.fps <= 30) {
            EXPECT_EQ(0.0f, presenter->m_fReplayAccumulator) << c.fps;
        }
    }
}

// With nothing sampled before, the frame is copied whole. A mix with the earlier frame, where this
// x was 0, would have given about 75 instead of 77.
TEST_F(RingAlone, TheFirstSampleCopiesTheWholeFrameAndKeepsTheClockAbove33)
{
    link.fps = 60;
    presenter->m_CurrentFrame.m_Net.m_nKind = 2;
    presenter->StorageReplayInfo();  // 16.7 ms: nothing yet
    EXPECT_EQ(0, presenter->m_nReplayCount);
    presenter->m_CurrentFrame.m_Players[3].m_nX = 77;
    // Called directly with the rate, so the 77 just written into the current frame is what gets
    // sampled.
    presenter->SampleReplayFrame(60);
    ASSERT_EQ(1, presenter->m_nReplayCount);
    EXPECT_EQ(77, presenter->m_ReplayRing[0].m_Players[3].m_nX);
    // The clock keeps its 33.3 ms after the first sample, which is why at 60 fps the very next
    // update samples again.
    EXPECT_GT(presenter->m_fReplayAccumulator, 33.0f);
}

// The head is the next slot to write. After 151 samples slot 0 has been overwritten and the head
// is 1; since the ring is full, that slot also holds the oldest sample.
TEST_F(RingAlone, TheWriteSlotWrapsAfter150AndTheCountStays)
{
    for (int i = 0; i < 151; ++i)
        presenter->SampleReplayFrame(30);
    EXPECT_EQ(150, presenter->m_nReplayCount);
    EXPECT_EQ(1, presenter->m_nReplayHead);
    EXPECT_EQ(presenter->m_nReplayHead, presenter->OldestReplaySlot());
    // 149 more make 300 samples, exactly two rounds, so the head is back at 0.
    for (int i = 0; i < 149; ++i)
        presenter->SampleReplayFrame(30);
    EXPECT_EQ(0, presenter->m_nReplayHead);
    EXPECT_EQ(0, presenter->OldestReplaySlot());
}

// The weight t belongs to the older frame a, and 1 - t to the newer frame b. For t = 0.25, x is
// 0.25 * 100 + 0.75 * 200 = 175 and the clip time 1750. A clip time that falls from a to b means
// the clip restarted, so b's time is taken as it is; a mix of 5000 and 100 would show a pose from
// the middle of the clip.
TEST(ReplayInterpolation, MixesPositionsAndClockAndTakesTheRestFromTheNewerFrame)
{
    const struct {
        float t;
        int ax, bx;
        int aClip, bClip;
        int wantX, wantClip;
    } cases[] = {
        {0.25f, 100, 200, 1000, 2000, 175, 1750},
        {0.0f, 100, 200, 1000, 2000, 200, 2000},    // on the 33 ms mark: b
        {1.0f, 100, 200, 1000, 2000, 100, 1000},    // a whole frame over: a
        {0.5f, -101, 100, 5000, 100, 0, 100},       // the clip wrapped: b's time
        {0.5f, 10, 13, 1000, 1001, 11, 1000},       // truncated toward zero
    };
    for (const auto& c : cases) {
        auto a = std::make_unique<_ReplayInfo_OneFrame>();
        auto b = std::make_unique<_ReplayInfo_OneFrame>();
        auto out = std::make_unique<_ReplayInfo_OneFrame>();
        *a = {};
        *b = {};
        *out = {};
        a->m_Players[5].m_nX = (int16_t)c.ax;
        b->m_Players[5].m_nX = (int16_t)c.bx;
        a->m_Players[5].m_nClipTime = c.aClip;
        b->m_Players[5].m_nClipTime = c.bClip;
        // The two actions differ so that the result shows which frame it came from: an action
        // number cannot be mixed, and b's 9 is expected.
        a->m_Players[5].m_nAction = 3;
        b->m_Players[5].m_nAction = 9;
        a->m_Referees[1].m_nX = (int16_t)c.ax;
        b->m_Referees[1].m_nX = (int16_t)c.bx;
        a->m_Ball.m_nPos[1] = (int16_t)c.ax;
        b->m_Ball.m_nPos[1] = (int16_t)c.bx;
        // Set in b alone, so finding these values in the output proves that the net is copied from
        // the newer frame.
        b->m_Net.m_nKind = 4;
        b->m_Net.m_nNode[2][3] = 55;
        CAnimationManager::InterplateTwoFrames(out.get(), a.get(), b.get(), c.t);
        EXPECT_EQ(c.wantX, out->m_Players[5].m_nX) << c.t;
        EXPECT_EQ(c.wantClip, out->m_Players[5].m_nClipTime) << c.t;
        EXPECT_EQ(9, out->m_Players[5].m_nAction);
        EXPECT_EQ(c.wantX, out->m_Referees[1].m_nX);
        EXPECT_EQ(c.wantX, out->m_Ball.m_nPos[1]);
        EXPECT_EQ(4, out->m_Net.m_nKind);
        EXPECT_EQ(55, out->m_Net.m_nNode[2][3]);
    }
}

// The states with a counter are tested on both sides of their limit. States 2, 18 and 7 block once
// the counter has passed 30, 15 and 10, whereas 5 and 9 block until it reaches 15 and 10. The last
// two columns matter for a few states: 12 is free after 11 but blocked after 1, and 18 with
// placement 3 is blocked when 7 comes next but not 8.
TEST(ReplaySampling, NoSampleWhilePlayIsNotWorthReplaying)
{
    const struct {
        int m, p, c, v, prev, next;
        bool blocked;
    } cases[] = {
        {1, 0, 0, 1, 0, 0, false},    // open play
        {1, 1, 0, 1, 0, 0, true},     // placement 1: the replay itself
        {1, 11, 0, 1, 0, 0, true},
        {2, 0, 31, 1, 0, 0, true},    // goal, counter past 30
        {2, 12, 30, 1, 0, 0, false},  // goal celebration, early
        {15, 0, 0, 1, 0, 0, true},
        {11, 2, 0, 1, 0, 0, true},
        {12, 2, 0, 1, 11, 0, false},  // injury after a card
        {12, 2, 0, 1, 1, 0, true},
        {3, 0, 0, 1, 0, 0, true},
        {18, 0, 16, 1, 0, 0, true},
        {18, 0, 15, 1, 0, 0, false},
        {5, 0, 14, 1, 0, 0, true},
        {5, 0, 15, 1, 0, 0, false},
        {4, 0, 16, 1, 0, 0, true},
        {1, 0, 0, 21, 0, 0, true},    // offside flag camera
        {9, 0, 9, 1, 0, 0, true},
        {9, 0, 10, 1, 0, 0, false},
        {7, 0, 11, 1, 0, 0, true},
        {7, 0, 10, 1, 0, 0, false},
        {18, 3, 0, 1, 0, 7, true},    // decision awards an offside free kick
        {18, 3, 0, 1, 0, 8, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.blocked, CAnimationManager::IsReplaySampleBlocked(c.m, c.p, c.c, c.v, c.prev, c.next))
            << c.m << " " << c.p << " " << c.c << " " << c.v;
}

// A match with the presenter's player table, the ball and two nets.
class RingMatch : public presentertest::ReplayMatchTest<FakeLink> {
protected:
    CPlayer* P(int i) { return presenter->m_pPlayerTable[i]; }
    // One recorded update with every player moved to x = base + slot.
    void Record(int base)
    {
        // Slot i stands i units to the right of the ball, so a test can check a player against the
        // ball: with base 1000, slot 7 is at 1007.
        for (int i = 0; i < 22; ++i) {
            P(i)->m_Action.m_vRenderPos = M3DXVector3(base + i, 0, -i);
            P(i)->m_Action.m_nAction = 1;
        }
        ball.m_RenderPos = M3DXVector3(base, 5, -base);
        presenter->StorageReplayInfo();
    }
};

// The saved turn overrides the drawn angle here: the turn is finished and its saved action, 17, is
// the action being played, so the record gets 2000 and not the render angle 1000.
TEST_F(RingMatch, CaptureTakesPeopleBallAndTheHeldFacing)
{
    CPlayer* p = P(4);
    p->m_Action.m_vRenderPos = M3DXVector3(300, 12, -700);
    p->m_Action.m_nRenderAngle = 1000;
    p->m_Action.m_nAction = 17;
    p->m_Action.m_bActionMirror = -1;
    p->m_Action.m_nActionTime = 4096;
    p->m_Action.m_nBlendFrames = 3;
    p->m_Action.m_nBlendFromAction = 5;
    p->m_nTurnSavedAction = 17;
    p->m_nTurnSavedAngle = 2000;
    p->m_bTurnFinished = 1;
    CReferee* r = tm->GetReferee(REFEREE_TYPE_LINESMAN1);
    r->m_Action.m_vRenderPos = M3DXVector3(-50, 0, 5000);
    r->m_Action.m_eAction = 7;
    r->m_Action.m_nTime = 0x12345;
    ball.m_RenderPos = M3DXVector3(10, 20, 30);
    ball.m_nYawAngle = 1234;
    auto f = std::make_unique<_ReplayInfo_OneFrame>();
    *f = {};
    // Writes straight into the given record, past the sampling clock and the interpolation, so the
    // values can be compared exactly.
    presenter->StorageReplayInfo_OneFrame(f.get());
    const _ReplayPersonRecord& rec = f->m_Players[4];
    EXPECT_EQ(300, rec.m_nX);
    EXPECT_EQ(-700, rec.m_nZ);
    EXPECT_EQ(2000, rec.m_nFacing);  // the held facing
    EXPECT_EQ(-1, rec.m_nMirror);
    EXPECT_EQ(17, rec.m_nAction);
    EXPECT_EQ(4096, rec.m_nClipTime);
    EXPECT_EQ(3, rec.m_nBlendFrames);
    EXPECT_EQ(5, rec.m_nBlendFromAction);
    EXPECT_EQ(-50, f->m_Referees[1].m_nX);
    EXPECT_EQ(7, f->m_Referees[1].m_nAction);
    EXPECT_EQ(0x2345, f->m_Referees[1].m_nClipTime);  // 16 bits, zero-extended
    EXPECT_EQ(20, f->m_Ball.m_nPos[1]);
    EXPECT_EQ(1234, f->m_Ball.m_nAngle[1]);
    EXPECT_EQ(0, f->m_Net.m_nKind);  // no net moves
}

// StartReplay captures the live scene before the recorded poses overwrite it, and EndReplay puts
// it back. Without that pair the players would stay where the last shown sample left them.
TEST_F(RingMatch, PlaybackPosesTheRecordedFramesAndEndRestoresTheLiveOne)
{
    for (int k = 0; k < 10; ++k)
        Record(1000 + 10 * k);
    ASSERT_EQ(10, presenter->m_nReplayCount);
    presenter->StartReplay();
    EXPECT_EQ(0, presenter->m_nReplayCursorStep);
    EXPECT_EQ(0, presenter->m_nReplayCursor);
    std::vector<int> shown;
    // The end is tested after showing the sample, since the cursor stands on the last sample when
    // it reports the end. Ten samples therefore need nine forward steps.
    while (true) {
        presenter->RecoverReplayInfo_OneFrame(&presenter->m_ReplayRing[presenter->m_nReplayCursor], true);
        shown.push_back(ball.m_RenderPos.x);
        // Ball and player are truncated separately when sampled, so their distance of 7 may be off
        // by one.
        EXPECT_NEAR(ball.m_RenderPos.x + 7, P(7)->m_Action.m_vRenderPos.x, 1);
        if (presenter->IsReplayCursorReachEnd())
            break;
        presenter->ForwardReplayCursor();
    }
    // The replay shows the recorded samples in order; each lies within a
    // unit of the live position (30 frames a second samples 0.3 ms past
    // each drawn frame).
    ASSERT_EQ(10u, shown.size());
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(presenter->m_ReplayRing[k].m_Ball.m_nPos[0], shown[k]) << k;
        EXPECT_NEAR(1000 + 10 * k, shown[k], 1) << k;
    }
    presenter->EndReplay();
    // This is exact because it comes from the captured scene. The ring holds 0.01 * 1080 + 0.99 *
    // 1090 = 1089.9, stored as 1089.
    EXPECT_EQ(1090, ball.m_RenderPos.x);  // the live scene captured at the start
    EXPECT_EQ(1097, P(7)->m_Action.m_vRenderPos.x);
    EXPECT_FALSE(presenter->m_bReplayPlaying);
}

// Three samples give the steps 0 to 2. Stepping back at 0 or forward at 2 leaves step and slot
// alone, so callers may step without checking first.
TEST_F(RingMatch, CursorEdgesChangeNothing)
{
    for (int k = 0; k < 3; ++k)
        Record(k);
    presenter->StartReplay();
    presenter->BackwardReplayCursor();
    EXPECT_EQ(0, presenter->m_nReplayCursorStep);
    EXPECT_EQ(0, presenter->m_nReplayCursor);
    presenter->ForwardReplayCursor();
    presenter->ForwardReplayCursor();
    EXPECT_TRUE(presenter->IsReplayCursorReachEnd());
    presenter->ForwardReplayCursor();
    EXPECT_EQ(2, presenter->m_nReplayCursorStep);
    presenter->BackwardReplayCursor();
    EXPECT_EQ(1, presenter->m_nReplayCursor);

    presenter->ResetReplayRing();
    EXPECT_TRUE(presenter->IsReplayCursorReachEnd());  // an empty ring ends at once
    presenter->ForwardReplayCursor();
    EXPECT_EQ(0, presenter->m_nReplayCursorStep);
}

// The hold begins when the cursor leaves the slot of the offside check. Five calls go from 0 to 5,
// the sixth moves to 6 and starts the hold, 51 more stay on 6, and the next one moves to 7. The
// line is hidden in calls 5 to 9 of the hold, so it is drawn in 51 - 5 = 46 of them.
TEST_F(RingMatch, OffsideHoldShowsTheNextSampleFor51CallsAndDrawsTheLineOn46)
{
    // Twenty samples keep the end of the ring well away from slot 7, so a stopped cursor can be
    // due to nothing but the hold.
    for (int k = 0; k < 20; ++k)
        Record(k * 10);
    presenter->StartReplay();
    Status()->m_eMatchState = MATCH_STATE_OFFSIDE_FREE_KICK;
    Status()->m_nLastOffsideCheck = 5;
    // Up to the recorded slot the cursor moves each call.
    for (int i = 0; i < 5; ++i)
        presenter->ForwardReplayCursor();
    ASSERT_EQ(5, presenter->m_nReplayCursor);
    presenter->ForwardReplayCursor();  // starts the hold and moves once more
    EXPECT_EQ(6, presenter->m_nReplayCursor);
    int drawn = 0;
    std::vector<int> hidden;
    for (int call = 1; call <= 51; ++call) {
        presenter->ForwardReplayCursor();
        EXPECT_EQ(6, presenter->m_nReplayCursor) << call;
        if (presenter->IsReplayOffsideLineShown())
            ++drawn;
        else
            hidden.push_back(call);
    }
    EXPECT_EQ(46, drawn);
    EXPECT_EQ((std::vector<int>{5, 6, 7, 8, 9}), hidden);
    presenter->ForwardReplayCursor();
    EXPECT_EQ(7, presenter->m_nReplayCursor);
}

TEST_F(RingMatch, NetRecordsAreCapturedAndPutBackAndBadOnesIgnored)
{
    presenter->m_pGoalNet[0] = new CKineticGoal(0, CKineticGoal::DefaultOrigin(0));
    presenter->m_pGoalNet[1] = new CKineticGoal(1, CKineticGoal::DefaultOrigin(0));
    CKineticGoal* net = presenter->m_pGoalNet[1];
    // Marks this panel as moving; capture then takes it, which is why the record names the back
    // panel of net 1.
    net->m_pBack->SetUpdate();
    net->m_pBack->At(2, 3).m_fDisplacement = -7.9f;
    auto rec = std::make_unique<_DoorNetReplayInfo>();
    *rec = {};
    presenter->StorageReplayInfo_OneFrame_Goal(rec.get());
    EXPECT_EQ(_DoorNetReplayInfo::kBack, rec->m_nKind);
    EXPECT_EQ(1, rec->m_nNetId);
    EXPECT_EQ(net->m_pBack->Rows(), rec->m_nRows);
    EXPECT_EQ(net->m_pBack->Columns(), rec->m_nColumns);
    EXPECT_EQ(-7, rec->m_nNode[2][3]);  // truncated toward zero

    // Stops and flattens the panel, so that the displacement and the update flag seen next must
    // both come from the record.
    net->m_pBack->EndUpdate();
    net->m_pBack->At(2, 3).m_fDisplacement = 0.0f;
    presenter->RecoverReplayInfo_OneFrame_Goal(rec.get());
    // The fraction is lost on the way: -7.9 is recorded as -7 and comes back as -7.0.
    EXPECT_EQ(-7.0f, net->m_pBack->At(2, 3).m_fDisplacement);
    EXPECT_TRUE(net->m_pBack->NeedUpdate());

    // Kind 0, an unknown net id and too many rows change nothing.
    const struct {
        int kind, id, rows;
    } bad[] = {{0, 1, 10}, {2, 7, 10}, {9, 1, 10}};
    for (const auto& b : bad) {
        // The record still holds -7 for this node, so a record wrongly applied would replace the
        // 1.0.
        net->m_pBack->At(2, 3).m_fDisplacement = 1.0f;
        rec->m_nKind = b.kind;
        rec->m_nNetId = (uint8_t)b.id;
        rec->m_nRows = b.rows;
        presenter->RecoverReplayInfo_OneFrame_Goal(rec.get());
        EXPECT_EQ(1.0f, net->m_pBack->At(2, 3).m_fDisplacement) << b.kind << " " << b.id;
    }
    rec->m_nKind = 2;
    rec->m_nNetId = 1;
    // An oversized count is not a reason to drop the record: the rows that exist are still
    // restored, and the 1.0 left by the loop becomes -7.
    rec->m_nRows = 99;  // bounded by the panel's grid
    presenter->RecoverReplayInfo_OneFrame_Goal(rec.get());
    EXPECT_EQ(-7.0f, net->m_pBack->At(2, 3).m_fDisplacement);
}

TEST_F(RingMatch, AReplayAcrossASubstitutionSwapsExactlyTheChangedSlots)
{
    // Recorded with squad member 20 in team 1's slot 4, then substituted.
    tm->GetTeam(1)->m_LineUp[4].squadRecord = 20;
    for (int k = 0; k < 5; ++k)
        Record(k);
    tm->GetTeam(1)->m_LineUp[4].squadRecord = 4;
    // Forgets earlier loads, so the comparison sees just those made by StartReplay.
    link.loads.clear();
    presenter->StartReplay();
    // The line-up recorded with the sample is compared with the one on the pitch, and the one slot
    // that differs is loaded: team 1, slot 4, member 20.
    EXPECT_EQ((std::vector<FakeLink::Load>{{1, 4, 20}}), link.loads);
    link.loads.clear();
    presenter->RecoverReplayInfo_OneFrame(&presenter->m_ReplayRing[presenter->m_nReplayCursor], true);
    EXPECT_TRUE(link.loads.empty());  // already loaded
    presenter->EndReplay();
    // Ending the replay brings member 4 back into the same slot, again without touching the
    // others.
    EXPECT_EQ((std::vector<FakeLink::Load>{{1, 4, 4}}), link.loads);
    EXPECT_GE(link.clears, 2);
}

TEST_F(RingMatch, AReplayOfAnEmptyRingKeepsThePlayersOnThePitch)
{
    // A match played without recording: nothing to show, and every field
    // slot keeps its own squad member (none falls back to the keeper's).
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < 11; ++slot)
            tm->GetTeam(side)->m_LineUp[slot].squadRecord = (uint8_t)slot;
    // With record equal to slot, a fallback to record 0 would differ from slots 1 to 10 and so
    // cause loads that the checks below would catch.
    link.loads.clear();
    presenter->StartReplay();
    EXPECT_TRUE(link.loads.empty());
    presenter->EndReplay();
    EXPECT_TRUE(link.loads.empty());
}

}  // namespace
