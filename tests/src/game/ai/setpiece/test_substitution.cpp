// The substitution scene: only side 0's pool stages it, which change is
// shown, the figure of the incoming player (none for an index that names
// nobody), the time limits, the pending byte, and the announcement.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/setpiece/PlacementSubstitution.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

using Sub = CPlacementSubstitution;

class SubstitutionTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        host.SetFrameTime(33);
        for (CTeam* t : {t0, t1}) {
            t->m_TeamInfo.data[_TeamDataBase::kPlayerCount] = 18;
            for (int k = 0; k < CTeam::kSquadSize; ++k) {
                t->m_LineUp[k].squadRecord = (uint8_t)k;
                t->m_LineUp[k].member = (uint8_t)k;
                t->m_LineUp[k].chosen = 0;
                Name(t, k, "Nobody");
            }
            for (int s = 0; s < CTeam::kFieldPlayers; ++s)
                t->GetPlayer(s)->SetAvailable(1);
        }
        Sub::ReleaseFigure();
        Sub::s_nTeamId = 0;
        Sub::s_nDownPlayerId = Sub::kNoPlayer;
        Sub::s_nUpPlayerId = Sub::kNoPlayer;
        share->m_eMatchState = MATCH_STATE_SUBSTITUTION;
        share->m_ePlacementState = PLACEMENT_STATE_ENTERED;
    }
    void TearDown() override
    {
        Sub::ReleaseFigure();
        Sub::s_pToDownPlayer = nullptr;
        ContactTest::TearDown();
    }
    static void Name(CTeam* t, int k, const char* name)
    {
        std::memset(t->m_SquadPlayers[k].data + _PlayerDataBase::kName, 0, 16);
        std::memcpy(t->m_SquadPlayers[k].data + _PlayerDataBase::kName, name, std::strlen(name));
    }
    // Plans the change of field slot k to bench member `in` for a side.
    static void Plan(CTeam* t, int k, int in)
    {
        t->m_LineUp[k].member = (uint8_t)in;
        t->m_LineUp[in].member = (uint8_t)k;
    }
    Sub* Pool(CTeam* t) { return static_cast<Sub*>(t->GetPool(AI_POOL_SUBSTITUTION)); }
    // Stages the scene from a seed that gives the wanted variant.
    void StageVariant(int variant)
    {
        for (uint32_t seed = 1; seed < 200; ++seed) {
            Math::SeedRandom(seed);
            Pool(t0)->InitializeAction();
            if (Sub::s_PV_Type == variant)
                break;
        }
        ASSERT_EQ(variant, Sub::s_PV_Type);
        share->m_ePlacementState = PLACEMENT_STATE_WAITING;
    }
    // One frame; the clips are held at the variant's behaviours and the
    // incoming clip never completes unless `incomingDone`.
    void Frame(bool incomingDone)
    {
        const int v = Sub::s_PV_Type;
        if (Sub::s_pToDownPlayer)
            Sub::s_pToDownPlayer->m_Move.m_nBehavior = Sub::BehaviorOfKind(Sub::OutgoingKind(v));
        if (CPlayer* up = Sub::s_pToUpPlayer.get()) {
            up->m_Move.m_nBehavior = Sub::BehaviorOfKind(Sub::IncomingKind(v));
            if (!up->m_pCurState)
                up->SetState(PLAYER_STATE_WAIT, nullptr);
            up->m_pCurState->SetComplete(incomingDone);
        }
        Pool(t0)->Update();
        Pool(t1)->Update();
    }
    // Frames until the scene ends (placement state 5), at most limit. With
    // pending 0 or 1 the pending byte is held at that value every frame.
    int RunToEnd(bool incomingDone, int limit, int pending = -1)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            if (pending >= 0)
                share->m_bSubstitutionPending = (uint8_t)pending;
            Frame(incomingDone);
            if (share->m_ePlacementState == PLACEMENT_STATE_FINISHED)
                return frame;
        }
        return -1;
    }
    // A seed whose first presentation draw (the commentary's) of 100 lies in [lo, hi].
    static uint32_t SeedFor(int lo, int hi)
    {
        for (uint32_t seed = 1; seed < 10000; ++seed) {
            Math::SeedRandom(seed);
            const int r = Math::PresentationRandom(100);
            if (r >= lo && r <= hi)
                return seed;
        }
        return 0;
    }
    // The cues of the announcement at frame 10 with a draw in [lo, hi].
    std::vector<RecordingMatchHost::Cue> Announcement(int lo, int hi)
    {
        for (int frame = 1; frame <= 9; ++frame)
            Frame(false);
        host.cues.clear();
        Math::SeedRandom(SeedFor(lo, hi));
        Frame(false);
        return host.cues;
    }
};

TEST_F(SubstitutionTest, OnlySide0sPoolStagesTheSceneEvenForSide1sChange)
{
    Plan(t1, 4, 14);
    share->m_bSubstitutionPending = 1;
    Pool(t1)->InitializeAction();
    EXPECT_EQ(nullptr, Sub::s_pToUpPlayer.get());
    EXPECT_EQ(1, share->m_bSubstitutionPending);
    Pool(t0)->InitializeAction();
    EXPECT_EQ(0, share->m_bSubstitutionPending);
    EXPECT_EQ(1, Sub::s_nTeamId);
    EXPECT_EQ(4, Sub::s_nDownPlayerId);
    EXPECT_EQ(14, Sub::s_nUpPlayerId);
    EXPECT_EQ(P(1, 4), Sub::s_pToDownPlayer);
    ASSERT_NE(nullptr, Sub::s_pToUpPlayer.get());
    CPlayer* up = Sub::s_pToUpPlayer.get();
    EXPECT_EQ(t1, up->m_pTeam);
    EXPECT_EQ(4, up->m_nSlot);
    EXPECT_EQ(&ToUpPlayerDataBase, up->m_pDataBase);
    EXPECT_EQ(0, std::memcmp(&ToUpPlayerDataBase, &t1->m_SquadPlayers[14], sizeof ToUpPlayerDataBase));
    EXPECT_EQ(M3DXVector3(0, 0, 86016), Sub::vecPos);
    // Side 1's pool never moves the scene on.
    share->m_ePlacementState = PLACEMENT_STATE_WAITING;
    for (int i = 0; i < 700; ++i)
        Pool(t1)->Update();
    EXPECT_EQ(PLACEMENT_STATE_WAITING, share->m_ePlacementState);
}

TEST_F(SubstitutionTest, WithBothSidesChangingSide1sFirstChangedSlotIsShown)
{
    Plan(t0, 2, 12);
    Plan(t1, 7, 16);
    Plan(t1, 9, 17);
    Pool(t0)->InitializeAction();
    EXPECT_EQ(1, Sub::s_nTeamId);
    EXPECT_EQ(7, Sub::s_nDownPlayerId);
    EXPECT_EQ(16, Sub::s_nUpPlayerId);
    EXPECT_EQ(SUBSTITUTION_BOTH_SIDES, tm->m_nSubstitutionSummary);
}

// The scene timer counts nominal frames; it jumps from 10 to 11 when the
// change is announced, so it runs one ahead of the frame count from then on.
TEST_F(SubstitutionTest, TheSceneEndsAfter300FramesWhenTheIncomingClipNeverCompletes)
{
    Plan(t0, 5, 15);
    StageVariant(0);
    EXPECT_EQ(300, Pool(t0)->m_nTimeLimit);
    EXPECT_EQ(P(0, 5), Sub::GetFocusPlayer());
    int frame = 1;
    for (; frame <= 58; ++frame)
        Frame(false);
    // Timer 59: the outgoing clip's cue, the incoming player is shown.
    EXPECT_EQ(PLACEMENT_STATE_SUBSTITUTING, share->m_ePlacementState);
    EXPECT_EQ(Sub::s_pToUpPlayer.get(), Sub::GetFocusPlayer());
    EXPECT_FLOAT_EQ(60.0f, Pool(t0)->m_fTimer);
    for (; frame < 299; ++frame) {
        Frame(false);
        ASSERT_EQ(PLACEMENT_STATE_SUBSTITUTING, share->m_ePlacementState) << frame;
    }
    EXPECT_FLOAT_EQ(300.0f, Pool(t0)->m_fTimer);
    Frame(false);  // the timer passes 300
    EXPECT_GT(Pool(t0)->m_fTimer, 300.0f);
    EXPECT_EQ(PLACEMENT_STATE_FINISHED, share->m_ePlacementState);
    EXPECT_EQ(0, share->m_bSubstitutionPending);
    // The line-up change is applied.
    EXPECT_EQ(15, t0->m_LineUp[5].squadRecord);
}

TEST_F(SubstitutionTest, AFinishedIncomingClipEndsTheSceneEarly)
{
    Plan(t0, 5, 15);
    StageVariant(0);
    EXPECT_EQ(58, RunToEnd(true, 400));
}

TEST_F(SubstitutionTest, EachVariantHasItsTimeLimitAndCue)
{
    // Frames to the end: the timer passes the limit (variants 1 and 2 jump
    // their timer once more, at 120 and 200).
    const struct {
        int variant, limit, end;
    } cases[] = {{0, 300, 299}, {1, 600, 598}, {2, 600, 598}};
    for (const auto& c : cases) {
        Plan(t0, 5, 15);
        StageVariant(c.variant);
        EXPECT_EQ(c.limit, Pool(t0)->m_nTimeLimit);
        EXPECT_EQ(c.end, RunToEnd(false, 800)) << c.variant;
        EXPECT_GT(Pool(t0)->m_fTimer, (float)c.limit);
        // Reset the line-up for the next case.
        t0->m_LineUp[5].squadRecord = 5;
        t0->m_LineUp[15].squadRecord = 15;
    }
    // Variant 1 places the fourth official beside the point.
    Plan(t0, 5, 15);
    StageVariant(1);
    EXPECT_EQ(M3DXVector3(-8192, 0, 93696), tm->GetReferee(REFEREE_TYPE_FOURTH)->m_Motion.m_vPos);
    EXPECT_EQ(Sub::s_pToUpPlayer.get(), Sub::GetFocusPlayer());
}

TEST_F(SubstitutionTest, Variant2EndsAtItsLimitEvenWhenAChangeBecomesPendingAgain)
{
    Plan(t0, 5, 15);
    StageVariant(2);
    // Pending clear: the finished incoming clip ends the scene once he is shown.
    EXPECT_EQ(198, RunToEnd(true, 800, 0));
    Plan(t0, 5, 15);
    t0->m_LineUp[5].squadRecord = 5;
    t0->m_LineUp[15].squadRecord = 15;
    StageVariant(2);
    // A change pending again holds the clip's end back but not the limit.
    EXPECT_EQ(598, RunToEnd(true, 800, 1));
}

TEST_F(SubstitutionTest, AnIndexThatNamesNobodyGivesABlankRecordAndNoFigure)
{
    std::memset(&ToUpPlayerDataBase, 0xAB, sizeof ToUpPlayerDataBase);
    // No change planned: the indexes keep 65535.
    StageVariant(0);
    EXPECT_EQ(Sub::kNoPlayer, Sub::s_nUpPlayerId);
    EXPECT_EQ(nullptr, Sub::s_pToUpPlayer.get());
    const _PlayerDataBase blank{};
    EXPECT_EQ(0, std::memcmp(&blank, &ToUpPlayerDataBase, sizeof blank));
    EXPECT_EQ(P(0, 0), Sub::s_pToDownPlayer);
    EXPECT_EQ(299, RunToEnd(false, 800));
}

TEST_F(SubstitutionTest, TheAnnouncementNamesBothPlayersIncludingRecordingIndex0)
{
    Name(t0, 5, "Name3");
    Name(t0, 15, "Name0");
    const int in0 = 1000, out3 = 1030;
    const struct {
        int lo, hi;
        std::vector<int> slots;
    } cases[] = {
        {0, 39, {5016, in0 + 463, 5017, out3 + 462}},
        {40, 69, {out3 + 463, 5015, in0 + 462}},
        {70, 100, {5014}},
    };
    for (const auto& c : cases) {
        Plan(t0, 5, 15);
        t0->m_LineUp[5].squadRecord = 5;
        t0->m_LineUp[15].squadRecord = 15;
        StageVariant(0);
        const auto cues = Announcement(c.lo, c.hi);
        ASSERT_EQ(1u, cues.size()) << c.lo;
        EXPECT_EQ(c.slots, cues[0].slots) << c.lo;
    }
}

TEST_F(SubstitutionTest, WithoutRecordedNamesTheTeamOrTheGenericLineIsSaid)
{
    Plan(t0, 5, 15);
    host.teamSound = 7;
    StageVariant(0);
    auto cues = Announcement(0, 59);
    ASSERT_EQ(1u, cues.size());
    EXPECT_EQ((std::vector<int>{5018, 2926}), cues[0].slots);
    // Both sides changing: always the generic line.
    Plan(t1, 3, 13);
    t0->m_LineUp[5].squadRecord = 5;
    t0->m_LineUp[15].squadRecord = 15;
    StageVariant(0);
    cues = Announcement(0, 10);
    ASSERT_EQ(1u, cues.size());
    EXPECT_EQ((std::vector<int>{5014}), cues[0].slots);
}

TEST_F(SubstitutionTest, OutsideTheSubstitutionThePoolOnlyCleansItself)
{
    Plan(t0, 5, 15);
    StageVariant(0);
    CPlayer* figure = Sub::s_pToUpPlayer.get();
    share->m_eMatchState = MATCH_STATE_NORMAL;
    for (int i = 0; i < 400; ++i)
        Frame(true);
    EXPECT_EQ(PLACEMENT_STATE_WAITING, share->m_ePlacementState);
    EXPECT_EQ(figure, Sub::s_pToUpPlayer.get());  // still allocated
}

}  // namespace
