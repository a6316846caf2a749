// The goalkeeper with the ball in his hands: the release rules (kick target
// limit, receiver lead, short and long throws, pad directions), the computer
// keeper's choice of receiver, and the two states played frame by frame from
// the catch to the release and back to guarding.
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

#include "src/game/ai/Device.h"
#include "src/game/ai/match/data/AIInfo.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/system/Stream.h"
#include "tests/src/game/ai/match/data/AiBinLayout.h"
#include "tests/src/game/ai/player/KickTestFixture.h"

namespace {

using RWB = CPlayerState_GK_RunWithBall;

enum {
    kVarDMin = 134,
    kMaxKick = 180224,
    kBandOuter = 102400,
    kBandInner = 114944,
};

// An "ai.bin" image whose distance bands are the sample data's: throws from
// 4 m to 35 m, kicks from 25 m to 50 m (units of 256); every other word 0.
std::vector<uint8_t> AiImage(int throwMin, int throwMax, int kickMin, int kickMax)
{
    std::vector<uint8_t> img(CAIInfo::kAIFileSize, 0);
    const int words[][2] = {{152, throwMin}, {155, throwMax}, {160, kickMin}, {161, kickMax}};
    for (const aibin::FileRun& r : aibin::kLayout) {
        if (r.isByte)
            continue;
        for (const auto& w : words) {
            const int i = w[0] - r.firstWord;
            if (i < 0 || i >= r.count)
                continue;
            const size_t o = (size_t)(r.fileOffset + 4 * i);
            const uint32_t v = (uint32_t)w[1];
            img[o] = (uint8_t)(v >> 24);
            img[o + 1] = (uint8_t)(v >> 16);
            img[o + 2] = (uint8_t)(v >> 8);
            img[o + 3] = (uint8_t)v;
        }
    }
    return img;
}

class KeeperBallTest : public KickMatchTest {
protected:
    void SetUp() override
    {
        KickMatchTest::SetUp();
        ClearKeyFrameInfo();
        VarsManager::setVarClamped(kVarDMin, 14);
        device = std::make_unique<CDevice>();
        std::vector<uint8_t> img = AiImage(40, 350, 250, 500);
        CMemoryStream s(img.data(), (int)img.size());
        ASSERT_TRUE(device->m_AIInfo.Read(s));
        tm->m_pDevice = device.get();
        // The ball knows the match, as the match object manager links it.
        ball->m_pTeamManager = tm.get();
        // Everybody far away: the opponents deep in the other half, the
        // keeper's team-mates beside the touch line behind him.
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
            Place(Player(1, slot), 125000, -80000 + 14000 * slot);
            Place(Player(0, slot), -125000, 85000);
        }
        keeper = Player(0, 0);
        keeper->m_Move.m_nSpeedRunLow = 120;
        keeper->m_Move.m_nSpeedRun = 250;
        keeper->m_Move.m_nSpeedWalk = 100;
    }
    void TearDown() override
    {
        ClearKeyFrameInfo();
        tm->m_pDevice = nullptr;
        KickMatchTest::TearDown();
    }

    // The keeper at (x, z) facing dir with the ball in his hands.
    void Hold(int x, int z, int dir)
    {
        Place(keeper, x, z);
        Face(keeper, dir);
        ball->ResetStatus();
        PlaceBall(x, z);
        ball->SetCapture(keeper);
        Status().m_pBallOwner = keeper;
        Status().m_pLastBallOwner = keeper;
    }
    void Frame(CPlayer* p)
    {
        p->UpdateState();
        p->UpdatePosition();
        if (ball->GetCapture() == p)
            ball->UpdateBallInfo();
    }
    int State(CPlayer* p) const { return p->m_Move.m_nState; }

    std::unique_ptr<CDevice> device;
    CPlayer* keeper = nullptr;
};

TEST_F(KeeperBallTest, AKickTargetBeyondTheLimitIsShortenedAlongTheSameLine)
{
    const M3DXVector3 from(-110000, 0, 0);
    const struct {
        M3DXVector3 target;
        int length;  // expected distance from the keeper afterwards
    } cases[] = {
        {M3DXVector3(110000, 0, 0), kMaxKick},          // 220,000 straight ahead
        {M3DXVector3(90000, 0, 60000), kMaxKick},       // off the axis
        {M3DXVector3(-110000 + 180224, 0, 0), kMaxKick},  // exactly the limit stays
        {M3DXVector3(0, 0, 20000), 111803},             // short enough: kept
    };
    for (const auto& c : cases) {
        const M3DXVector3 t = RWB::AdjustKickTarget(from, c.target, nullptr, 1);
        const int d = CVectorHelper::Distance(t.x - from.x, t.z - from.z);
        EXPECT_NEAR(c.length, d, 2) << c.target.x << "," << c.target.z;
        EXPECT_EQ(0, t.y);
        // Same line: the direction from the keeper is unchanged.
        EXPECT_NEAR(CVectorHelper::DegreeFromCoordinate(c.target.x - from.x, c.target.z - from.z),
                    CVectorHelper::DegreeFromCoordinate(t.x - from.x, t.z - from.z), 8);
    }
}

TEST_F(KeeperBallTest, AReceiverNearTheTargetGetsTheBallAheadOfHim)
{
    const M3DXVector3 from(-110000, 0, 0);
    CPlayer* mate = Player(0, 7);
    const struct {
        int mateX, mateZ, forwardSign;
        bool led;
    } cases[] = {
        {-20000, 10000, 1, true},    // 10,000 from the target
        {-20000, 51200, 1, true},    // exactly 51,200 away: still near
        {-20000, 51300, 1, false},   // just beyond
        {-20000, 10000, -1, true},   // a team attacking -x leads toward -x
    };
    for (const auto& c : cases) {
        Place(mate, c.mateX, c.mateZ);
        const M3DXVector3 target(-20000, 0, 0);
        const M3DXVector3 t = RWB::AdjustKickTarget(from, target, mate, c.forwardSign);
        if (c.led) {
            EXPECT_EQ(c.mateX + 11000 * c.forwardSign, t.x) << c.mateZ;
            EXPECT_EQ(c.mateZ, t.z);
        } else {
            EXPECT_EQ(target, t) << c.mateZ;
        }
    }
}

TEST_F(KeeperBallTest, AThrowShorterThanDMinLessEightThousandIsAShortThrow)
{
    // DMIN 14: 14 x 2,560 - 8,000 = 27,840.
    const struct {
        int dmin, distance, kind;
    } cases[] = {
        {14, 0, 2}, {14, 27839, 2}, {14, 27840, 1}, {14, 60000, 1}, {20, 43199, 2}, {20, 43200, 1},
    };
    for (const auto& c : cases) {
        VarsManager::setVarClamped(kVarDMin, c.dmin);
        EXPECT_EQ(c.kind, RWB::ThrowKind(c.distance)) << c.dmin << " " << c.distance;
    }
}

TEST_F(KeeperBallTest, PadDirectionsAreSnappedForAKickAndFoldedForwardForAThrow)
{
    // Kick: straight, or one sixteenth toward the side the pad points to.
    const struct {
        int pad, plus, minus;
    } kicks[] = {{-1, 4, 12}, {4, 4, 12}, {12, 4, 12}, {0, 3, 13}, {2, 3, 13}, {14, 3, 13},
                 {8, 5, 11}, {6, 5, 11}, {10, 5, 11}};
    for (const auto& k : kicks) {
        EXPECT_EQ(k.plus, RWB::KickDirFromPad(k.pad, true)) << k.pad;
        EXPECT_EQ(k.minus, RWB::KickDirFromPad(k.pad, false)) << k.pad;
    }
    // Throw: the pad folded into the forward half; facing without a pad.
    const struct {
        int pad, plus, minus;
    } throws[] = {{-1, 9, 9}, {0, 2, 14}, {8, 6, 10}, {3, 3, 11}, {12, 4, 12}, {10, 2, 10}, {15, 7, 15}, {4, 4, 12}};
    for (const auto& t : throws) {
        EXPECT_EQ(t.plus, RWB::ThrowDirFromPad(t.pad, true, 9)) << t.pad;
        EXPECT_EQ(t.minus, RWB::ThrowDirFromPad(t.pad, false, 9)) << t.pad;
    }
}

TEST_F(KeeperBallTest, TheComputerScoresTeamMatesByDistanceLaneAndAngle)
{
    Hold(-110000, 0, 4);
    CPlayer* mate = Player(0, 6);
    const struct {
        int dx, z, type, score;
    } cases[] = {
        {20000, 0, 1, 100},      // 7.8 m ahead: a throw
        {80000, 15000, 1, 100},  // 32 m, inside the throw band: a throw
        {110000, 0, 3, 400},     // 43 m: a kick
        {140000, 0, 0, 0},       // 55 m: too far for either
        {5000, 0, 0, 0},         // 2 m: too near
        {10000, 40000, 0, 0},    // 76 degrees off his body: not seen
        {-15000, -40000, 0, 0},  // behind him, in his own area
    };
    for (const auto& c : cases) {
        Place(mate, -110000 + c.dx, c.z);
        const _CPUDecision d = RWB::DoDecisionEX(keeper);
        EXPECT_EQ(c.type, d.m_nType) << c.dx << "," << c.z;
        EXPECT_EQ(c.score, d.m_nScore) << c.dx << "," << c.z;
        EXPECT_EQ(c.type ? mate : nullptr, d.m_pTarget) << c.dx << "," << c.z;
        if (c.type) {
            EXPECT_EQ(mate->m_Move.m_vPos, d.m_vTarget);
        }
    }
}

TEST_F(KeeperBallTest, AKickCandidateIsChosenFourTimesAsOftenAsAThrowCandidate)
{
    Hold(-110000, 0, 4);
    Place(Player(0, 5), -110000 + 20000, -3000);   // throw candidate
    Place(Player(0, 9), -110000 + 110000, 3000);   // kick candidate
    int kicks = 0, throws = 0;
    for (int seed = 1; seed <= 500; ++seed) {
        Math::SeedRandom((uint32_t)seed);
        const _CPUDecision d = RWB::DoDecisionEX(keeper);
        ASSERT_NE(0, d.m_nType);
        (d.m_nType == 3 ? kicks : throws)++;
        EXPECT_EQ(d.m_nType == 3 ? Player(0, 9) : Player(0, 5), d.m_pTarget);
    }
    EXPECT_NEAR(400, kicks, 40);
    EXPECT_NEAR(100, throws, 40);
}

TEST_F(KeeperBallTest, AComputerKeeperTurnsWalksToHisSpotAndKicksWithinTheLimit)
{
    // Caught deep in his goal mouth facing his own net: a long kick follows
    // (nobody to throw to), never longer than 180,224.
    Hold(-130000, 2000, 12);
    keeper->SetState(PLAYER_STATE_GK_RUNWITHBALL, nullptr);
    ASSERT_EQ(PLAYER_STATE_GK_RUNWITHBALL, State(keeper));
    // One sixteenth per frame toward +x.
    std::vector<int> dirs;
    for (int i = 0; i < 8; ++i) {
        Frame(keeper);
        dirs.push_back(keeper->m_Move.m_nDir);
        EXPECT_EQ(-130000, keeper->m_Move.m_vPos.x) << "no step while he turns";
    }
    EXPECT_EQ((std::vector<int>{13, 14, 15, 0, 1, 2, 3, 4}), dirs);
    // Then he walks out to the band's goal-side edge with the ball.
    int frames = 0;
    for (; frames < 200 && State(keeper) == PLAYER_STATE_GK_RUNWITHBALL; ++frames) {
        Frame(keeper);
        if (State(keeper) == PLAYER_STATE_GK_RUNWITHBALL) {
            EXPECT_EQ(162, keeper->GetBehavior());
            EXPECT_EQ(4, keeper->m_Move.m_nDir);
        }
    }
    ASSERT_EQ(PLAYER_STATE_GK_KICKOUT, State(keeper)) << frames;
    EXPECT_LE(std::abs(keeper->m_Move.m_vPos.x), kBandInner);
    EXPECT_GE(std::abs(keeper->m_Move.m_vPos.x), kBandInner - 260);
    const CPlayerState_GK_KickOut& ko = keeper->m_StateGKKickOut;
    EXPECT_EQ(0, ko.m_Param.m_nKind);
    EXPECT_EQ(153, keeper->GetBehavior());
    const M3DXVector3 from = keeper->m_Move.m_vPos;
    EXPECT_LE(CVectorHelper::Distance(ko.m_Param.m_vTarget.x - from.x, ko.m_Param.m_vTarget.z - from.z), kMaxKick + 1);
    // The kick at the key frame: a long pass with the goalkeeper flag.
    const int kicks = ball->GetStatus().m_nKickCounter;
    for (int i = 0; i < 60 && State(keeper) == PLAYER_STATE_GK_KICKOUT; ++i)
        Frame(keeper);
    EXPECT_EQ(kicks + 1, ball->GetStatus().m_nKickCounter);
    EXPECT_EQ(FOOTBALL_STATE_LONG_PASS, ball->GetBallState());
    EXPECT_EQ(ko.m_Param.m_vTarget.x, ball->m_KickArgs[0]);
    EXPECT_EQ(ko.m_Param.m_vTarget.z, ball->m_KickArgs[1]);
    EXPECT_EQ(nullptr, ball->GetCapture());
    EXPECT_EQ(keeper, Status().m_pLastKicker);
    EXPECT_EQ(PLAYER_STATE_GK_GUARDMOVE, State(keeper));
}

TEST_F(KeeperBallTest, AComputerKeeperThrowsShortOrLongToAFreeTeamMate)
{
    const struct {
        int mateX;
        int kind;
        int behavior;
    } cases[] = {{-110000 + 20000, 2, 171}, {-110000 + 60000, 1, 169}};
    for (const auto& c : cases) {
        for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot)
            Place(Player(0, slot), -125000, 85000);
        CPlayer* mate = Player(0, 6);
        Place(mate, c.mateX, 0);
        Hold(-110000, 0, 4);
        keeper->SetState(PLAYER_STATE_GK_RUNWITHBALL, nullptr);
        for (int i = 0; i < 5 && State(keeper) == PLAYER_STATE_GK_RUNWITHBALL; ++i)
            Frame(keeper);
        ASSERT_EQ(PLAYER_STATE_GK_KICKOUT, State(keeper)) << c.mateX;
        const CPlayerState_GK_KickOut& ko = keeper->m_StateGKKickOut;
        EXPECT_EQ(c.kind, ko.m_Param.m_nKind) << c.mateX;
        EXPECT_EQ(c.behavior, keeper->GetBehavior()) << c.mateX;
        if (c.kind == 1) {
            EXPECT_EQ(mate, ko.m_Param.m_pReceiver);
            EXPECT_EQ(mate->m_Move.m_vPos, ko.m_Param.m_vTarget);
        }
        for (int i = 0; i < 60 && State(keeper) == PLAYER_STATE_GK_KICKOUT; ++i)
            Frame(keeper);
        EXPECT_EQ(FOOTBALL_STATE_PASS, ball->GetBallState()) << c.mateX;
        EXPECT_EQ(PLAYER_STATE_GK_GUARDMOVE, State(keeper));
    }
}

TEST_F(KeeperBallTest, AHumanKeeperWaitsForTheGaugeAndIsReleasedAfterAHundredFrames)
{
    inputs->m_nHumanCount[0] = 1;
    keeper->SetInputHandle(Pad());
    Hold(-110000, 0, 4);
    keeper->SetState(PLAYER_STATE_GK_RUNWITHBALL, nullptr);
    int frames = 0;
    for (; frames < 150 && State(keeper) == PLAYER_STATE_GK_RUNWITHBALL; ++frames) {
        host.Frame(0);
        Frame(keeper);
    }
    // Turned already and inside the band: phase 2 counts 101 frames.
    EXPECT_EQ(PLAYER_STATE_GK_KICKOUT, State(keeper));
    EXPECT_EQ(101, frames);
    EXPECT_EQ(0, keeper->m_StateGKKickOut.m_Param.m_nKind);

    // A gauge result of the throw kind releases at once as a throw.
    Hold(-110000, 0, 4);
    keeper->SetState(PLAYER_STATE_GK_RUNWITHBALL, nullptr);
    Frame(keeper);
    ASSERT_EQ(PLAYER_STATE_GK_RUNWITHBALL, State(keeper));
    CActionPowerGuage* gauge = Pad()->GetPowerGuage();
    gauge->m_Result.kind = POWERGUAGE_SHORT_PASS;
    gauge->m_bReady = 1;
    Frame(keeper);
    EXPECT_EQ(PLAYER_STATE_GK_KICKOUT, State(keeper));
    const int kind = keeper->m_StateGKKickOut.m_Param.m_nKind;
    EXPECT_TRUE(kind == 1 || kind == 2) << kind;
    EXPECT_FALSE(gauge->GetPowerGuageResult(&gauge->m_Result));
}

TEST_F(KeeperBallTest, AHumanKeeperWalksWithTheBallInsideHisBoundsOnly)
{
    inputs->m_nHumanCount[0] = 1;
    keeper->SetInputHandle(Pad());
    const struct {
        unsigned key;
        int x, z;
        int behavior;   // while he moves
        int facing;     // while he moves
        bool alongX;    // which coordinate the bound stops
        int bound;      // |x| or z he may pass by one step at most
    } cases[] = {
        {KEY_UP, -110000, -27000, 162, 0, false, -29952},     // toward -z, to the touch-line bound
        {KEY_DOWN, -110000, 27000, 162, 8, false, 29952},     // toward +z
        {KEY_LEFT, -112000, 0, 163, 4, true, kBandInner},     // toward his goal: backward, facing out
        {KEY_RIGHT, -104000, 0, 162, 4, true, kBandOuter},    // away from his goal
    };
    for (const auto& c : cases) {
        Hold(c.x, c.z, 4);
        keeper->SetState(PLAYER_STATE_GK_RUNWITHBALL, nullptr);
        int moved = 0;
        for (int i = 0; i < 60; ++i) {
            host.Frame(c.key);
            const M3DXVector3 before = keeper->m_Move.m_vPos;
            const int dirBefore = keeper->m_Move.m_nDir;
            Frame(keeper);
            ASSERT_EQ(PLAYER_STATE_GK_RUNWITHBALL, State(keeper)) << c.key;
            // The body turns one sixteenth a frame at most.
            EXPECT_LE(std::abs(CVectorHelper::DirDiff(dirBefore, keeper->m_Move.m_nDir)), 1) << c.key;
            const M3DXVector3& p = keeper->m_Move.m_vPos;
            if (!(p == before)) {
                ++moved;
                EXPECT_EQ(c.behavior, keeper->GetBehavior()) << c.key;
                if (moved > 4) {
                    EXPECT_EQ(c.facing, keeper->m_Move.m_nDir) << c.key;
                }
                // He moves only while he was still inside the bound.
                if (c.alongX) {
                    EXPECT_TRUE(c.key == KEY_LEFT ? std::abs(before.x) <= c.bound : std::abs(before.x) >= c.bound);
                } else {
                    EXPECT_TRUE(c.bound < 0 ? before.z >= c.bound : before.z <= c.bound);
                }
            }
        }
        EXPECT_GT(moved, 4) << c.key;
        // Standing at the bound, facing the attack.
        EXPECT_EQ(161, keeper->GetBehavior()) << c.key;
        EXPECT_EQ(4, keeper->m_Move.m_nDir) << c.key;
        const M3DXVector3& p = keeper->m_Move.m_vPos;
        const int past = c.alongX ? std::abs(p.x) - c.bound : std::abs(p.z) - std::abs(c.bound);
        EXPECT_GT(c.key == KEY_RIGHT ? -past : past, 0) << c.key;
        EXPECT_LE(std::abs(past), 200) << c.key;
    }
}

TEST_F(KeeperBallTest, TheBallTakenFromHisHandsSendsHimBackToGuarding)
{
    const struct {
        int ballX;
        bool withRecord;
    } cases[] = {{-100000, false}, {-60000, true}};
    for (const auto& c : cases) {
        Hold(-110000, 0, 12);
        keeper->SetState(PLAYER_STATE_GK_RUNWITHBALL, nullptr);
        Frame(keeper);
        ball->ReleaseCapture();
        PlaceBall(c.ballX, 0);
        Frame(keeper);
        EXPECT_EQ(PLAYER_STATE_GK_GUARDMOVE, State(keeper)) << c.ballX;
    }
}

TEST_F(KeeperBallTest, ABookedKeeperOrATrainingMatchHoldsTheBallStill)
{
    const struct {
        int cardSlot, aiType;
        bool holds;
    } cases[] = {{0, AI_TYPE_NORMAL, true}, {-1, AI_TYPE_TRAINING_MATCH, true}, {3, AI_TYPE_NORMAL, false}};
    for (const auto& c : cases) {
        tm->GetTeam(0)->m_iCardPlayer = c.cardSlot;
        device->GetMatchInfo()->m_nAIType = c.aiType;
        Hold(-130000, 0, 12);
        keeper->m_Move.m_nSpeed = 60;
        keeper->SetState(PLAYER_STATE_GK_RUNWITHBALL, nullptr);
        for (int i = 0; i < 30; ++i)
            Frame(keeper);
        if (c.holds) {
            EXPECT_EQ(PLAYER_STATE_GK_RUNWITHBALL, State(keeper)) << c.cardSlot;
            EXPECT_EQ(12, keeper->m_Move.m_nDir) << c.cardSlot;
            EXPECT_EQ(0, keeper->m_Move.m_nSpeed) << c.cardSlot;
            EXPECT_EQ(-130000, keeper->m_Move.m_vPos.x) << c.cardSlot;
        } else {
            EXPECT_EQ(4, keeper->m_Move.m_nDir) << c.cardSlot;
            EXPECT_GT(keeper->m_Move.m_vPos.x, -130000) << c.cardSlot;
        }
    }
}

// Key-frame records for behaviours: key frame and entry frame.
void LoadKeys(std::initializer_list<std::array<int, 3>> rows)
{
    std::vector<uint8_t> buf(4 + (size_t)kBehaviorActionCount * kKeyFrameRecordSize, 0);
    buf[0] = (uint8_t)kBehaviorActionCount;
    buf[1] = (uint8_t)(kBehaviorActionCount >> 8);
    for (const auto& r : rows) {
        uint8_t* rec = buf.data() + 4 + (size_t)r[0] * kKeyFrameRecordSize;
        rec[0] = (uint8_t)r[1];
        rec[1] = (uint8_t)(r[1] + 2);
        rec[7] = (uint8_t)r[2];
    }
    ASSERT_EQ(1, LoadKeyFrameInfoFromBuffer(buf.data(), buf.size()));
}

TEST_F(KeeperBallTest, TheReleaseComesAtTheKeyFrameAfterTheTurnTowardTheTarget)
{
    // Key frame 8, entry frame 2: K' = 5 for the kick and the long throw
    // (one frame earlier), 6 for the short throw.
    LoadKeys({{153, 8, 2}, {169, 8, 2}, {170, 8, 2}, {171, 8, 2}, {172, 8, 2}});
    const struct {
        int kind, behavior, keyFrame;
        FOOTBALLSTATE ball;
    } cases[] = {{0, 153, 5, FOOTBALL_STATE_LONG_PASS}, {1, 169, 5, FOOTBALL_STATE_PASS},
                 {2, 171, 6, FOOTBALL_STATE_PASS}};
    for (const auto& c : cases) {
        Hold(-110000, 0, 4);
        _State_Param_GK_KickOut rec;
        rec.m_nKind = c.kind;
        rec.m_vTarget = M3DXVector3(-60000, 0, -30000);  // to his right: a turn of about 31 degrees
        keeper->SetState(PLAYER_STATE_GK_KICKOUT, &rec);
        const CPlayerState_GK_KickOut& ko = keeper->m_StateGKKickOut;
        EXPECT_EQ(c.behavior, keeper->GetBehavior()) << c.kind;
        EXPECT_EQ(c.keyFrame, ko.m_nKeyFrame) << c.kind;
        const int kicks = ball->GetStatus().m_nKickCounter;
        int ms = ko.m_nElapsedMs;
        EXPECT_EQ(2 * 50, ms);
        for (int i = 0; i < 40 && State(keeper) == PLAYER_STATE_GK_KICKOUT; ++i) {
            const bool sentBefore = ball->GetStatus().m_nKickCounter != kicks;
            ms = ko.m_nElapsedMs;
            Frame(keeper);
            if (!sentBefore && ball->GetStatus().m_nKickCounter != kicks) {
                // Inside the key frame's window (half a frame before to a
                // frame and a half after).
                EXPECT_GE(ms, (2 + c.keyFrame) * 50 - 16) << c.kind;
                EXPECT_LE(ms, (2 + c.keyFrame) * 50 + 49) << c.kind;
                EXPECT_EQ(c.ball, ball->GetBallState());
            }
        }
        EXPECT_NE(kicks, ball->GetStatus().m_nKickCounter) << c.kind;
        EXPECT_EQ(PLAYER_STATE_GK_GUARDMOVE, State(keeper)) << c.kind;
        // Facing the target by the key frame (a short throw chooses its
        // target again at the release).
        if (c.kind == 2)
            continue;
        const int toTarget = CVectorHelper::DirFromCoordinate(rec.m_vTarget.x + 110000, rec.m_vTarget.z);
        EXPECT_LE(std::abs(CVectorHelper::DirDiff(toTarget, keeper->m_Move.m_nDir)), 1) << c.kind;
    }
    // Toward the negative side of his facing: the mirrored throws.
    const struct {
        int kind, receiverZ, behavior;
    } sides[] = {{1, -20000, 170}, {1, 20000, 169}, {2, -20000, 172}, {2, 20000, 171}};
    for (const auto& c : sides) {
        Hold(-110000, 0, 4);
        CPlayer* mate = Player(0, 4);
        Place(mate, -90000, c.receiverZ);
        _State_Param_GK_KickOut rec;
        rec.m_nKind = c.kind;
        rec.m_pReceiver = mate;
        rec.m_vTarget = mate->m_Move.m_vPos;
        keeper->SetState(PLAYER_STATE_GK_KICKOUT, &rec);
        EXPECT_EQ(c.behavior, keeper->GetBehavior()) << c.kind << " " << c.receiverZ;
    }
}

TEST_F(KeeperBallTest, AKickWhoseClipStartsLateStillReleasesTheBall)
{
    // Entry frame 12, key frame 20: K' = 7 counted from the entry frame.
    LoadKeys({{153, 20, 12}});
    Hold(-110000, 0, 4);
    _State_Param_GK_KickOut rec;
    rec.m_vTarget = M3DXVector3(40000, 0, 0);
    keeper->SetState(PLAYER_STATE_GK_KICKOUT, &rec);
    EXPECT_EQ(7, keeper->m_StateGKKickOut.m_nKeyFrame);
    const int kicks = ball->GetStatus().m_nKickCounter;
    int frames = 0;
    for (; frames < 60 && State(keeper) == PLAYER_STATE_GK_KICKOUT; ++frames)
        Frame(keeper);
    EXPECT_EQ(kicks + 1, ball->GetStatus().m_nKickCounter);
    EXPECT_EQ(19, keeper->m_StateGKKickOut.m_nReleaseFrame);  // one frame before the key frame
    EXPECT_EQ(nullptr, ball->GetCapture());
    EXPECT_EQ(PLAYER_STATE_GK_GUARDMOVE, State(keeper));
}

TEST_F(KeeperBallTest, AnUnknownReleaseKindIsKicked)
{
    Hold(-110000, 0, 4);
    _State_Param_GK_KickOut rec;
    rec.m_nKind = 7;
    rec.m_vTarget = M3DXVector3(0, 0, 0);
    keeper->SetState(PLAYER_STATE_GK_KICKOUT, &rec);
    EXPECT_EQ(0, keeper->m_StateGKKickOut.m_Param.m_nKind);
    EXPECT_EQ(153, keeper->GetBehavior());
    for (int i = 0; i < 60 && State(keeper) == PLAYER_STATE_GK_KICKOUT; ++i)
        Frame(keeper);
    EXPECT_EQ(FOOTBALL_STATE_LONG_PASS, ball->GetBallState());
}

}  // namespace
