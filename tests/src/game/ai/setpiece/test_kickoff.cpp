// The kick-off pool: who kicks off and where everybody stands, the kick-off
// scene, and when a computer kicker may kick off.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/PlayerCmd_Emotion.h"
#include "src/game/ai/setpiece/PlacementKickOffPool.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

// Key-frame records that let every listed behaviour touch a ball at the
// player's body, so that a pass can start.
void LoadTouchAtBody(const std::vector<int>& behaviors)
{
    // A header of 4 bytes, with the record count in the first two, low byte first, and then one
    // record per behaviour. Behaviours not listed keep a record of zeros.
    std::vector<uint8_t> file(4 + kBehaviorCount * kKeyFrameRecordSize, 0);
    file[0] = (uint8_t)(kBehaviorCount & 0xFF);
    file[1] = (uint8_t)(kBehaviorCount >> 8);
    for (int b : behaviors) {
        uint8_t* r = &file[4 + b * kKeyFrameRecordSize];
        r[1] = 6;
        r[4] = 10;
        r[6] = 25;
    }
    LoadKeyFrameInfoFromBuffer(file.data(), file.size());
}

// Both teams line up from formation 0 with side 0 kicking off at the centre. Stage() fills a
// team's pool and lets InitializeAction() place the players, after which tests read the positions
// or call Update() until share's placement state changes. InitializeAction() works from share's
// awarded team and placement state and from the sides, so a test sets these before it calls
// Stage().
class KickOffTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        host.SetFrameTime(33);
        t0->m_bSide = 0;  // attacks -x
        t1->m_bSide = 1;
        // Formation 0: slot i at column -(i + 2) (own half), rows spread;
        // slot 8 plays the attacking midfielder, 9 and 10 are forwards.
        _TeamFormation* f = device->m_FormationData.GetTeamFormationInfo(0);
        for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
            // Slot 1 gets column -3 and row -8, slot 10 column -12 and row 10. The keeper has no
            // entry in m_Base, hence slot - 1. Tests below repeat both formulas, so they must
            // change together.
            f->m_Base[slot - 1].m_nCol = (signed char)-(slot + 2);
            f->m_Base[slot - 1].m_nRow = (signed char)(slot * 2 - 10);
        }
        device->GetMatchInfo()->m_nFormation[0] = 0;
        device->GetMatchInfo()->m_nFormation[1] = 0;
        device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                p->m_nFormationPost = s == 8 ? 6 : (s >= 9 ? 9 : (s <= 4 ? 2 : 5));
                // Parked away from the kick-off places, so a player who was not placed is easy to
                // tell: slot 10 would still be at x 50000.
                p->SetPosition(M3DXVector3(40000 + 1000 * s, 0, 30000));
            }
        share->m_eMatchState = MATCH_STATE_KICK_OFF;
        share->m_ePlacementState = PLACEMENT_STATE_PENDING;
        share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        share->m_pAwardedTeam = t0;
        share->m_nRestartX = 0;
        share->m_nRestartZ = 0;
        chief = tm->GetReferee(REFEREE_TYPE_CHIEF);
    }
    void TearDown() override
    {
        // The key-frame records are shared by the whole program, so they are cleared here and do
        // not reach the next test.
        ClearKeyFrameInfo();
        ContactTest::TearDown();
    }
    CPlacementKickOffPool* Pool(CTeam* t) { return static_cast<CPlacementKickOffPool*>(t->GetPool(AI_POOL_KICKOFF)); }
    CPlacementKickOffPool* Stage(CTeam* t)
    {
        CPlacementKickOffPool* pool = Pool(t);
        // Some tests stage the same pool several times; emptying it first makes each case start
        // without the members of the last one.
        pool->Clean();
        t->AssignAllPlayerToPool(AI_POOL_KICKOFF, 1, 0);
        pool->InitializeAction();
        return pool;
    }
    static M3DXVector3 Pos(CPlayer* p) { return p->m_Move.m_vPos; }
    CReferee* chief = nullptr;
};

void ExpectAt(const M3DXVector3& want, const M3DXVector3& got, const char* what)
{
    EXPECT_EQ(want.x, got.x) << what;
    EXPECT_EQ(want.y, got.y) << what;
    EXPECT_EQ(want.z, got.z) << what;
}

// Side 0 takes slot 10 as kicker and slot 9 as partner, side 1 the reverse. Their places do not
// depend on the side, while the keeper's goal line does.
TEST_F(KickOffTest, TheKickerAndHisPartnerComeFromTheBackOfTheLineUpBySide)
{
    const struct {
        int side;  // the kicking team's side flag
        int kicker, assistant;
    } cases[] = {{0, 10, 9}, {1, 9, 10}};
    for (const auto& c : cases) {
        t0->m_bSide = (int8_t)c.side;
        t1->m_bSide = (int8_t)(1 - c.side);
        // The ball starts off the centre, so the zeros checked below show that staging put it on
        // the spot.
        ball.PutDownFootball(50000, 20000);
        CPlacementKickOffPool* pool = Stage(t0);
        ASSERT_EQ(P(0, c.kicker), pool->m_pKicker) << c.side;
        ASSERT_EQ(P(0, c.assistant), pool->m_pAssistant) << c.side;
        EXPECT_EQ(P(0, c.kicker), CPlacementKickOffPool::s_pPVPlayer_Kicker);
        EXPECT_EQ(P(0, c.assistant), CPlacementKickOffPool::s_pPVPlayer_Assist);
        EXPECT_EQ(P(0, c.kicker), share->m_pSetPieceTaker);
        ExpectAt(M3DXVector3(0, 0, -1536), Pos(P(0, c.kicker)), "kicker");
        ExpectAt(M3DXVector3(0, 0, 5120), Pos(P(0, c.assistant)), "assistant");
        EXPECT_EQ(0, ball.GetPosition().x);
        EXPECT_EQ(0, ball.GetPosition().z);
        // The goalkeeper on his own goal line.
        ExpectAt(M3DXVector3(c.side == 0 ? 135168 : -135168, 0, 0), Pos(P(0, 0)), "keeper");
        EXPECT_EQ(45, pool->m_nSceneCountdown);
        EXPECT_TRUE(pool->m_bKickTeam);
    }
}

TEST_F(KickOffTest, WithTheLastManSentOffTheTwoHighestAvailableKickOff)
{
    P(0, 10)->SetAvailable(0);
    CPlacementKickOffPool* pool = Stage(t0);
    EXPECT_EQ(P(0, 9), pool->m_pKicker);
    // Slot 8 is no forward here, so the choice goes by slot number and availability and not by
    // post.
    EXPECT_EQ(P(0, 8), pool->m_pAssistant);
    // The player sent off is neither placed nor reset.
    EXPECT_EQ(50000, Pos(P(0, 10)).x);
}

TEST_F(KickOffTest, TheDefendingTeamHasNoKickerAndItsForwardsStandOnTheCircle)
{
    share->m_pAwardedTeam = t1;  // t0 (attacking -x) defends
    CPlacementKickOffPool* pool = Stage(t0);
    EXPECT_FALSE(pool->m_bKickTeam);
    EXPECT_EQ(nullptr, pool->m_pKicker);
    EXPECT_EQ(nullptr, pool->m_pAssistant);
    EXPECT_EQ(2, pool->m_nForwardCount);  // the first forward met is slot 9
    for (int slot : {9, 10}) {
        const M3DXVector3 p = Pos(P(0, slot));
        const int formationZ = t0->GridToPos(slot * 2 - 10);
        // The side of the pitch in the formation picks the direction: a z below 1 gives 2,
        // anything else 6. Either way the forward stands 24800 from the centre.
        const int dir = formationZ < 1 ? 2 : 6;
        const M3DXVector3 want = CVectorHelper::Vec3FromDirAndLen(24800, dir);
        ExpectAt(want, p, slot == 9 ? "forward 9" : "forward 10");
        EXPECT_EQ(formationZ < 0, p.z < 0) << slot;
        EXPECT_GT(p.x, 0) << "in his own half";
    }
    // The attacking midfielder drops 16,384 toward his own goal (+x).
    const int x8 = t0->GetPlayerInitalPosX(-10, 6, 0);
    EXPECT_EQ(x8 + 16384, Pos(P(0, 8)).x);
    EXPECT_EQ(t0->GridToPos(6), Pos(P(0, 8)).z);
}

TEST_F(KickOffTest, OutfieldPlayersTakeTheirCompressedFormationPlacesFacingTheCentre)
{
    Stage(t0);
    for (int slot = 1; slot <= 8; ++slot) {
        CPlayer* p = P(0, slot);
        const int col = -(slot + 2), row = slot * 2 - 10;
        ExpectAt(M3DXVector3(t0->GetPlayerInitalPosX(col, row, 0), 0, t0->GridToPos(row)), Pos(p), "outfield");
        // The negated position is the vector from the player to the centre. The mask brings the
        // angle into the 16-bit range in which m_nAngle is stored.
        const int angle = CVectorHelper::DegreeFromCoordinate(-Pos(p).x, -Pos(p).z);
        EXPECT_EQ(angle & 0xFFFF, p->m_Move.m_nAngle) << slot;
        // The ball lies on the centre spot, so facing the centre and facing the ball are the same
        // angle.
        EXPECT_EQ(p->m_Move.m_nAngle, (uint16_t)p->m_Move.m_nBallAngle) << slot;
        EXPECT_EQ(p->m_Move.m_nDir, p->m_Move.m_nBallDir) << slot;
        EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState) << slot;
        EXPECT_EQ(PLAYER_COMMAND_WAIT, p->m_Move.m_nCommand) << slot;
    }
    // In the own half, never deeper than ten cells.
    for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
        // Zero is allowed because the kicker and his partner stand on the halfway line. Ten cells
        // are 81920, although the formation columns of slots 9 and 10 go beyond -10.
        EXPECT_GE(Pos(P(0, slot)).x, 0) << slot;
        EXPECT_LE(Pos(P(0, slot)).x, 10 * 8192) << slot;
    }
}

TEST_F(KickOffTest, TheSceneStandsKickerAndPartnerApartWithGesturesAndEndsOnThe47thUpdate)
{
    // Set before Stage(), because InitializeAction() chooses the places by this state: the kicker
    // stands at (100, 0, -150) here but at (0, 0, -1536) in the pending state.
    share->m_ePlacementState = PLACEMENT_STATE_STOPPAGE_SCENE;
    CPlacementKickOffPool* pool = Stage(t0);
    CPlayer* kicker = P(0, 10);
    CPlayer* assistant = P(0, 9);
    ExpectAt(M3DXVector3(100, 0, -150), Pos(kicker), "kicker");
    ExpectAt(M3DXVector3(768, 0, 4352), Pos(assistant), "assistant");
    EXPECT_EQ(PLAYER_COMMAND_EMOTION, kicker->m_Move.m_nCommand);
    EXPECT_EQ(66, kicker->m_CmdEmotion.m_nEmotion);
    EXPECT_EQ(PLAYER_COMMAND_EMOTION, assistant->m_Move.m_nCommand);
    EXPECT_EQ(65, assistant->m_CmdEmotion.m_nEmotion);
    // The defending side plays no part in the scene's countdown.
    Stage(t1);
    // The countdown starts at 45 and drops by one per update of the kicking side, so 46 updates
    // leave it at -1. The scene ends on the next one, which finds it below zero. If side 1's
    // updates counted too, the state would change early and the loop would fail.
    for (int i = 1; i <= 46; ++i) {
        pool->Update();
        Pool(t1)->Update();
        ASSERT_EQ(PLACEMENT_STATE_STOPPAGE_SCENE, share->m_ePlacementState) << "update " << i;
    }
    EXPECT_EQ(-1, pool->m_nSceneCountdown);
    pool->Update();
    EXPECT_EQ(PLACEMENT_STATE_PENDING, share->m_ePlacementState);
}

// Only the free case kicks, on update 46, the first past 45. A raised signal, a pending
// substitution or a human kicker each hold the ball back for all of the 120 updates tried.
TEST_F(KickOffTest, AComputerKickerWaitsMoreThan45FramesTheSignalAndTheSubstitution)
{
    // Without these records the short pass could not find a touch, and even the free case would
    // not kick.
    LoadTouchAtBody({82, 83, 86, 87, 88, 89, 90, 218, 219, 221});
    // What holds the kick-off back -> when it goes (update, 0 never).
    const struct {
        const char* name;
        bool signal;
        bool substitution;
        bool human;
        int kicksAt;
    } cases[] = {
        {"free", false, false, false, 46},
        {"signal raised", true, false, false, 0},
        {"substitution pending", false, true, false, 0},
        {"human kicker", false, false, true, 0},
    };
    for (const auto& c : cases) {
        share->m_eMatchState = MATCH_STATE_KICK_OFF;
        // A kick leaves the state at finished, which would read as a kick on the first update of
        // the next case.
        share->m_ePlacementState = PLACEMENT_STATE_PENDING;
        chief->m_bSignalFlag = c.signal ? 1 : 0;
        share->m_bSubstitutionPending = c.substitution ? 1 : 0;
        CPlacementKickOffPool* pool = Stage(t0);
        CPlayer* kicker = pool->m_pKicker;
        ASSERT_NE(nullptr, kicker);
        // The control is set after Stage(), since the kicker is known only then.
        kicker->m_nControl = c.human ? PLAYER_CONTROL_HUMAN : PLAYER_CONTROL_CPU;
        // As the match's information update leaves him: the ball at his feet.
        ball.PutDownFootball(kicker->m_Move.m_vPos.x, kicker->m_Move.m_vPos.z);
        kicker->m_Move.m_nBallDist = 0;
        kicker->m_Move.m_nBallDir = kicker->m_Move.m_nDir;
        int kickedAt = 0;
        for (int i = 1; i <= 120 && !kickedAt; ++i) {
            pool->Update();
            if (share->m_ePlacementState == PLACEMENT_STATE_FINISHED)
                kickedAt = i;
        }
        EXPECT_EQ(c.kicksAt, kickedAt) << c.name;
        if (c.kicksAt) {
            EXPECT_EQ(PLAYER_STATE_SHORTPASS, kicker->m_Move.m_nState) << c.name;
            // The pass goes to the partner chosen at staging.
            EXPECT_EQ(pool->m_pAssistant, kicker->m_StateShortPass.m_Param.m_pReceiver) << c.name;
        } else {
            EXPECT_NE(PLAYER_STATE_SHORTPASS, kicker->m_Move.m_nState) << c.name;
        }
    }
}

// A two-phone match.
class NetworkHost : public RecordingMatchHost {
public:
    bool HasMultiPlayerManager() const override { return true; }
};

TEST_F(KickOffTest, ANetworkedHumanKickerIsHelpedAfter900Frames)
{
    NetworkHost network;
    // The host is held by pointer and this one is local, so the fixture's host must be put back
    // before the test ends.
    SetMatchHost(&network);
    LoadTouchAtBody({82, 83, 86, 87, 88, 89, 90, 218, 219, 221});
    CPlacementKickOffPool* pool = Stage(t0);
    CPlayer* kicker = pool->m_pKicker;
    kicker->m_nControl = PLAYER_CONTROL_HUMAN;
    ball.PutDownFootball(kicker->m_Move.m_vPos.x, kicker->m_Move.m_vPos.z);
    kicker->m_Move.m_nBallDist = 0;
    kicker->m_Move.m_nBallDir = kicker->m_Move.m_nDir;
    int kickedAt = 0;
    // The limit leaves room past 900, so a late kick shows its real number and a missing one shows
    // 0.
    for (int i = 1; i <= 1000 && !kickedAt; ++i) {
        pool->Update();
        if (share->m_ePlacementState == PLACEMENT_STATE_FINISHED)
            kickedAt = i;
    }
    // The help needs more than 900 updates, so the pass starts on the next one.
    EXPECT_EQ(901, kickedAt);
    SetMatchHost(&host);
}

TEST_F(KickOffTest, ThePoolDoesNothingWithoutMembersAndEmptiesItselfInOpenPlay)
{
    CPlacementKickOffPool* pool = Pool(t0);
    pool->Clean();
    // An update of an empty pool returns before the timer moves.
    pool->Update();
    EXPECT_EQ(0.0f, pool->m_fTimer);
    Stage(t0);
    // Goal and kick-off states keep all eleven members; only the change to normal play below
    // empties the pool, which also clears each player's link to it.
    for (int state : {MATCH_STATE_GOAL, MATCH_STATE_KICK_OFF}) {
        share->m_eMatchState = state;
        pool->Update();
        EXPECT_EQ(11, pool->m_iCount) << state;
    }
    share->m_eMatchState = MATCH_STATE_NORMAL;
    pool->Update();
    EXPECT_EQ(0, pool->m_iCount);
    for (int s = 0; s < CTeam::kFieldPlayers; ++s)
        EXPECT_EQ(nullptr, P(0, s)->m_Move.m_pPool) << s;
}

TEST_F(KickOffTest, WaitingPlayersTurnToTheBall)
{
    CPlacementKickOffPool* pool = Stage(t1);
    CPlayer* p = P(1, 4);
    // Angle and direction are set by hand, as nothing in this test recomputes them from the ball.
    // Slot 4 is waiting and must take over both.
    p->m_Move.m_nBallAngle = 0x3000;
    p->m_Move.m_nBallDir = 3;
    P(1, 5)->m_Move.m_nBallAngle = 0x5000;
    // Slot 5 gets a different ball angle but is running, so the pool must leave his facing alone.
    P(1, 5)->SetState(PLAYER_STATE_RUNON, nullptr);
    // Read after SetState(), so a turn made by the state change itself would not be blamed on the
    // pool.
    const uint16_t before = P(1, 5)->m_Move.m_nAngle;
    pool->Update();
    EXPECT_EQ(0x3000, p->m_Move.m_nAngle);
    EXPECT_EQ(3, p->m_Move.m_nDir);
    EXPECT_EQ(before, P(1, 5)->m_Move.m_nAngle);
}

}  // namespace
