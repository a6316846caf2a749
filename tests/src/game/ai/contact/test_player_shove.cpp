// Body contact between players: the overlap split of two free players, the
// spacing of team-mates around the ball owner, the push-apart and lock of a
// challenger, the end of a pull-and-resist struggle, the long-ball shoulder
// duel and the frame's pass over the occupancy grid.
#include <cmath>

#include "../player/ContactFixture.h"
#include "src/game/ai/contact/PlayerShove.h"
#include "src/game/ai/match/input/Input.h"
#include "src/system/Keypad.h"
#include "src/system/VarsManager.h"

namespace {

class ShoveTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        shove.m_pTeamManager = tm.get();
        shove.m_pFootBall = &ball;
        for (int t = 0; t < 2; ++t) {
            for (int i = 0; i < 11; ++i) {
                CPlayer* p = P(t, i);
                p->SetAvailable(1);
                p->m_pAbility = ability[t][i];
                SetStrength(p, 50);
                // Far apart, out of everybody's way.
                Stand(p, -120000 + 20000 * i, t == 0 ? -40000 : 40000, 4);
                p->m_Move.m_nSpeedWalk = 100;
                p->m_Move.m_nSpeedRun = 250;
                p->m_Move.m_nSpeedFast = 320;
            }
        }
        BallAt(M3DXVector3(0, 0, 0));
    }
    void SetStrength(CPlayer* p, int s) { p->m_pAbility[13] = (uint8_t)s; }
    int Gap(CPlayer* a, CPlayer* b)
    {
        return CVectorHelper::Distance(b->m_Move.m_vPos.x - a->m_Move.m_vPos.x, b->m_Move.m_vPos.z - a->m_Move.m_vPos.z);
    }
    int Moved(CPlayer* p, const M3DXVector3& from)
    {
        return CVectorHelper::Distance(p->m_Move.m_vPos.x - from.x, p->m_Move.m_vPos.z - from.z);
    }
    void Own(CPlayer* p)
    {
        share->m_pBallOwner = p;
        BallAt(p->m_Move.m_vPos + M3DXVector3(300, 0, 0));
    }

    CPlayerShove shove;
    uint8_t ability[2][11][23] = {};
};

TEST_F(ShoveTest, DefaultsOfTheContactVariables)
{
    // The duel figures below are the defaults a CPU team reads.
    const struct {
        int var, value;
    } defaults[] = {{383, 30}, {384, 50}, {385, 10}, {386, 30}, {387, 40}, {395, 0}};
    for (const auto& d : defaults)
        EXPECT_EQ(d.value, t0->getDifficultySetting(d.var)) << d.var;
}

TEST_F(ShoveTest, FreePlayersSplitTheOverlapByStrength)
{
    const struct {
        int sa, sb;      // strengths
        int moveA, moveB;
    } cases[] = {
        {50, 50, 250, 250},
        {80, 20, 100, 400},  // the weaker gives way
        {20, 80, 400, 100},
        {0, 0, 250, 250},    // no strength at all: split evenly
    };
    for (const auto& c : cases) {
        CPlayer* a = P(0, 3);
        CPlayer* b = P(0, 4);
        Stand(a, 0, 0, 4);
        Stand(b, 1500, 0, 12);
        SetStrength(a, c.sa);
        SetStrength(b, c.sb);
        const M3DXVector3 pa = a->m_Move.m_vPos, pb = b->m_Move.m_vPos;
        shove.DoShoveWithoutOwner(a, b);
        EXPECT_NEAR(c.moveA, Moved(a, pa), 1) << c.sa << "/" << c.sb;
        EXPECT_NEAR(c.moveB, Moved(b, pb), 1) << c.sa << "/" << c.sb;
        EXPECT_NEAR(2000, Gap(a, b), 2);
        // Pushed apart along the line between them.
        EXPECT_LE(a->m_Move.m_vPos.x, 0);
        EXPECT_GE(b->m_Move.m_vPos.x, 1500);
        EXPECT_EQ(b, a->m_Move.m_pShovePartner);
    }
}

TEST_F(ShoveTest, PlayersOnTheSameSpotSeparateAlongTheFirstOnesFacing)
{
    CPlayer* a = P(0, 3);
    CPlayer* b = P(1, 4);
    Stand(a, 1000, 0, 4);  // facing +x
    Stand(b, 1000, 0, 8);
    shove.DoShoveWithoutOwner(a, b);
    EXPECT_NEAR(1000 - 1000, a->m_Move.m_vPos.x, 1);
    EXPECT_NEAR(1000 + 1000, b->m_Move.m_vPos.x, 1);
}

TEST_F(ShoveTest, KeeperInHisAreaAndHeadersAndFarPlayersAreNotPushed)
{
    // A keeper in his own penalty area keeps his place.
    CPlayer* keeper = P(0, 0);
    CPlayer* other = P(1, 9);
    const int goalX = t0->m_bSide ? -130000 : 130000;
    const int step = t0->m_bSide ? 1500 : -1500;
    Stand(keeper, goalX, 0, 4);
    Stand(other, goalX + step, 0, 12);
    ASSERT_TRUE(keeper->IsInForbiddenZone(1));
    shove.DoShoveWithoutOwner(other, keeper);
    EXPECT_EQ(goalX, keeper->m_Move.m_vPos.x);
    EXPECT_NEAR(2000, Gap(keeper, other), 2);

    // Two players both in a heading clip (111 or 112) pass through.
    CPlayer* a = P(0, 5);
    CPlayer* b = P(1, 5);
    Stand(a, 0, 0, 4);
    Stand(b, 1000, 0, 12);
    a->m_Action.m_nAction = 111;
    b->m_Action.m_nAction = 112;
    shove.DoShoveWithoutOwner(a, b);
    EXPECT_EQ(1000, Gap(a, b));
    // One heading clip alone does not stop the push.
    b->m_Action.m_nAction = 0;
    shove.DoShoveWithoutOwner(a, b);
    EXPECT_NEAR(2000, Gap(a, b), 2);
    // Beyond 2,000 nothing moves.
    Stand(a, 0, 0, 4);
    Stand(b, 2100, 0, 12);
    shove.DoShoveWithoutOwner(a, b);
    EXPECT_EQ(2100, Gap(a, b));
}

TEST_F(ShoveTest, TeamMateOfTheOwnerIsKeptAtArmsLength)
{
    CPlayer* owner = P(0, 7);
    CPlayer* mate = P(0, 8);
    Stand(owner, 0, 0, 4);
    Own(owner);
    Stand(mate, 1200, 0, 12);
    shove.DoShoveWithOwner(mate, 1);
    EXPECT_EQ(0, owner->m_Move.m_vPos.x);
    EXPECT_NEAR(2000, Gap(owner, mate), 1);
}

TEST_F(ShoveTest, ChallengerAndOwnerArePushedApartAndLocked)
{
    CPlayer* owner = P(0, 7);
    CPlayer* rival = P(1, 6);
    Stand(owner, 0, 0, 4);
    Own(owner);
    Stand(rival, -2500, 0, 4);  // behind the owner, facing him
    SetStrength(owner, 40);
    SetStrength(rival, 60);
    owner->m_Move.m_nSpeed = 200;
    rival->m_Move.m_nSpeed = 250;
    const M3DXVector3 po = owner->m_Move.m_vPos, pr = rival->m_Move.m_vPos;
    shove.DoShoveWithOwner(rival, 0);
    // Overlap 3,000 - 2,500 = 500: the weaker owner gives two thirds.
    EXPECT_NEAR(166, Moved(rival, pr), 1);
    EXPECT_NEAR(334, Moved(owner, po), 1);
    EXPECT_LT(rival->m_Move.m_vPos.x, pr.x);
    EXPECT_GT(owner->m_Move.m_vPos.x, po.x);
    // Head-on lock, and both slowed by 10 %.
    EXPECT_EQ(4, rival->m_Move.m_nShoveLock);
    EXPECT_EQ(3, owner->m_Move.m_nShoveLock);
    EXPECT_EQ(180, owner->m_Move.m_nPushSpeed);
    EXPECT_EQ(180 * 256 / 200, owner->m_Move.m_nPushMode);
    EXPECT_EQ(225, rival->m_Move.m_nPushSpeed);
    EXPECT_EQ(owner, rival->m_Move.m_pShovePartner);
    EXPECT_EQ(rival, owner->m_Move.m_pShovePartner);

    // Out of range (3,200 > 3,000): nothing happens.
    Stand(rival, -3200, 0, 4);
    Stand(owner, 0, 0, 4);
    rival->m_Move.m_nShoveLock = 0;
    shove.DoShoveWithOwner(rival, 0);
    EXPECT_EQ(-3200, rival->m_Move.m_vPos.x);
    EXPECT_EQ(0, rival->m_Move.m_nShoveLock);
}

// A host whose first keypad the test holds keys on.
class PadHost : public CHeadlessMatchHost {
public:
    CKeypad* GetKeypad(int i) override { return i == 0 ? &m_pad : nullptr; }
    CKeypad m_pad{nullptr};
};

TEST_F(ShoveTest, HumanHoldingAPressKeyReachesFurther)
{
    PadHost padHost;
    SetMatchHost(&padHost);
    CInput pad(nullptr, 0, 0, 0);
    CPlayer* owner = P(0, 7);
    CPlayer* rival = P(1, 6);
    Stand(owner, 0, 0, 4);
    Own(owner);
    rival->m_pInput = &pad;
    const struct {
        unsigned keys;
        int lock;  // 3,200 apart: only a pressing human is in contact
    } cases[] = {{0u, 0}, {0x1u, 4}, {0x20u, 4}, {0x400u, 4}, {0x10000u, 4}, {0x2u, 0}};
    for (const auto& c : cases) {
        padHost.m_pad.UpdateKeyStatusRemote(c.keys);
        Stand(rival, -3200, 0, 4);
        Stand(owner, 0, 0, 4);
        rival->m_Move.m_nShoveLock = 0;
        shove.DoShoveWithOwner(rival, 0);
        EXPECT_EQ(c.lock, rival->m_Move.m_nShoveLock) << std::hex << c.keys;
    }
    rival->m_pInput = nullptr;
    SetMatchHost(&host);
}

TEST_F(ShoveTest, StrengthlessHumansSplitTheOverlapEvenly)
{
    // With variable 384 at 0 two humans both count 0 strength.
    VarsManager::setVarClamped(384, 0);
    CInput padA(nullptr, 0, 0, 0), padB(nullptr, 0, 1, 1);
    CPlayer* owner = P(0, 7);
    CPlayer* rival = P(1, 6);
    owner->m_pInput = &padA;
    rival->m_pInput = &padB;
    int sa = -1, sb = -1;
    shove.AdjustShoveValue(rival, owner, sa, sb);
    EXPECT_EQ(0, sa);
    EXPECT_EQ(0, sb);
    Stand(owner, 0, 0, 4);
    Own(owner);
    Stand(rival, -2500, 0, 4);
    const M3DXVector3 po = owner->m_Move.m_vPos, pr = rival->m_Move.m_vPos;
    shove.DoShoveWithOwner(rival, 0);
    EXPECT_NEAR(250, Moved(rival, pr), 1);
    EXPECT_NEAR(250, Moved(owner, po), 1);
    owner->m_pInput = nullptr;
    rival->m_pInput = nullptr;
    VarsManager::setVarClamped(384, 50);
}

TEST_F(ShoveTest, HumanStrengthScalesTheComputersStrength)
{
    CInput pad(nullptr, 0, 0, 0);
    CPlayer* human = P(0, 7);
    CPlayer* cpu = P(1, 6);
    SetStrength(human, 60);
    SetStrength(cpu, 80);
    human->m_pInput = &pad;
    int sh = 0, sc = 0;
    shove.AdjustShoveValue(human, cpu, sh, sc);
    EXPECT_EQ(60, sh);
    EXPECT_EQ(40, sc);  // 80 x 50 / 100
    shove.AdjustShoveValue(cpu, human, sc, sh);
    EXPECT_EQ(40, sc);
    EXPECT_EQ(60, sh);
    human->m_pInput = nullptr;
}

// A struggle with the owner: the challenger's struggle time decides when it
// ends and the strength gap how.
class StruggleTest : public ShoveTest {
protected:
    void SetUp() override
    {
        ShoveTest::SetUp();
        owner = P(0, 7);
        rival = P(1, 6);
        Stand(owner, 0, 0, 4);
        Own(owner);
        Stand(rival, -2000, 0, 4);
        owner->m_Move.m_nSpeed = 300;  // running fast
        owner->m_Move.m_nBehavior = 3;
        owner->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        rival->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    }
    CPlayer* owner = nullptr;
    CPlayer* rival = nullptr;
};

TEST_F(StruggleTest, EqualStrengthsEndAfterTheLongestTime)
{
    rival->m_Move.m_fPullResist = 40.0f;
    shove.CheckAndDoFool(rival);
    EXPECT_EQ(owner, share->m_pBallOwner);
    EXPECT_NE(PLAYER_COMMAND_FOUL, owner->m_Move.m_nCommand);
    rival->m_Move.m_fPullResist = 40.5f;
    shove.CheckAndDoFool(rival);
    // The ball is knocked loose and the owner reacts.
    EXPECT_NE(owner, share->m_pBallOwner);
    EXPECT_EQ(PLAYER_COMMAND_FOUL, owner->m_Move.m_nCommand);
    EXPECT_EQ(rival, owner->m_CmdFoul.m_FoulParam.m_pOther);
    EXPECT_EQ(1, owner->m_CmdFoul.m_FoulParam.m_bReactionGiven);
    const int r = owner->m_CmdFoul.m_FoulParam.m_nReaction;
    EXPECT_TRUE(r == 1 || r == 7) << r;  // running fast
}

TEST_F(StruggleTest, ClearlyStrongerChallengerWinsAtOnce)
{
    SetStrength(owner, 40);
    SetStrength(rival, 71);  // 31 stronger
    rival->m_Move.m_fPullResist = 3.9f;
    shove.CheckAndDoFool(rival);
    EXPECT_EQ(owner, share->m_pBallOwner);
    rival->m_Move.m_fPullResist = 4.0f;
    shove.CheckAndDoFool(rival);
    EXPECT_NE(owner, share->m_pBallOwner);
    EXPECT_EQ(PLAYER_COMMAND_FOUL, owner->m_Move.m_nCommand);
}

TEST_F(StruggleTest, StrongerOwnerMakesTheChallengerStagger)
{
    SetStrength(owner, 60);
    SetStrength(rival, 50);
    // Gap 10 of 30: T = 5 + 35 x 2/3 = 28.
    rival->m_Move.m_fPullResist = 28.0f;
    shove.CheckAndDoFool(rival);
    EXPECT_NE(PLAYER_COMMAND_FOUL, rival->m_Move.m_nCommand);
    rival->m_Move.m_fPullResist = 28.5f;
    shove.CheckAndDoFool(rival);
    EXPECT_EQ(owner, share->m_pBallOwner);
    EXPECT_EQ(PLAYER_COMMAND_FOUL, rival->m_Move.m_nCommand);
    EXPECT_EQ(9, rival->m_CmdFoul.m_FoulParam.m_nReaction);
    EXPECT_EQ(owner, rival->m_CmdFoul.m_FoulParam.m_pOther);
    EXPECT_EQ(0.0f, rival->m_Move.m_fPullResist);
}

TEST_F(StruggleTest, OwnersReactionFollowsHisSpeed)
{
    const struct {
        int speed, behavior, reaction;
    } cases[] = {
        {50, 2, 8},    // below walking
        {300, 6, 8},   // shielding
        {200, 2, 6},   // running, below run speed
    };
    for (const auto& c : cases) {
        SetUp();
        owner->m_Move.m_nSpeed = c.speed;
        owner->m_Move.m_nBehavior = c.behavior;
        SetStrength(rival, 90);
        rival->m_Move.m_fPullResist = 4.0f;
        shove.CheckAndDoFool(rival);
        ASSERT_EQ(PLAYER_COMMAND_FOUL, owner->m_Move.m_nCommand) << c.speed;
        EXPECT_EQ(c.reaction, owner->m_CmdFoul.m_FoulParam.m_nReaction) << c.speed;
    }
}

TEST_F(ShoveTest, LongBallDuelLetsTheWeakerGiveWay)
{
    CPlayer* a = P(0, 9);
    CPlayer* b = P(1, 9);
    Stand(a, 0, 0, 4);
    Stand(b, 1500, 0, 12);  // facing each other
    a->m_Move.m_nCommand = PLAYER_COMMAND_GETBALL;
    b->m_Move.m_nCommand = PLAYER_COMMAND_GETBALL;
    a->m_Move.m_nState = PLAYER_STATE_RUNTO;
    b->m_Move.m_nState = PLAYER_STATE_WAIT;
    BallPath(FOOTBALL_STATE_LONG_PASS, {M3DXVector3(800, 500, 0), M3DXVector3(800, 400, 0)});
    shove.DoShoveWithoutOwner(a, b);
    // Both count 0 by default: a gives way by the whole overlap, b holds.
    EXPECT_EQ(5, b->m_Move.m_nShoveLock);
    EXPECT_EQ(0, a->m_Move.m_nShoveLock);
    EXPECT_NEAR(-500, a->m_Move.m_vPos.x, 1);
    EXPECT_EQ(1500, b->m_Move.m_vPos.x);
}

TEST_F(ShoveTest, FramePassMeetsNeighboursOnceAndSkipsKeepersSaving)
{
    CPlayer* a = P(0, 3);
    CPlayer* b = P(0, 4);
    CPlayer* keeper = P(1, 0);
    CPlayer* c = P(1, 8);
    Stand(a, 0, 0, 4);
    Stand(b, 1500, 0, 12);
    a->m_Move.m_nGridCol = 0;
    a->m_Move.m_nGridRow = 0;
    b->m_Move.m_nGridCol = 0;
    b->m_Move.m_nGridRow = 0;
    // A keeper in a save and a player next to him.
    Stand(keeper, 50000, 0, 4);
    Stand(c, 51000, 0, 12);
    keeper->m_Move.m_nGridCol = 6;
    c->m_Move.m_nGridCol = 6;
    keeper->m_Move.m_nState = PLAYER_STATE_GK_SAVE;
    shove.ShoveAll();
    EXPECT_NEAR(2000, Gap(a, b), 2);
    EXPECT_EQ(50000, keeper->m_Move.m_vPos.x);
    EXPECT_EQ(51000, c->m_Move.m_vPos.x);
    // Every player's push values are reset for the frame.
    EXPECT_EQ(256, a->m_Move.m_nPushMode);
    EXPECT_EQ(a->m_Move.m_nSpeed, a->m_Move.m_nPushSpeed);
    // Team 1's cell is mirrored: its column 6 is the grid's column -6.
    const uint32_t cell = shove.m_Grid[CPlayerShove::CellIndex(t1->m_bSide ? 6 : -6, 0)];
    EXPECT_EQ(c, shove.GridPlayer(2, cell));
    // The goalkeeper was recorded as slot 0 in no entry (he was skipped).
    EXPECT_EQ(nullptr, shove.GridPlayer(3, cell));
}

TEST_F(ShoveTest, FramePassLocksTheOwnersChallengerAndResetsAFreeOwner)
{
    CPlayer* owner = P(0, 7);
    CPlayer* rival = P(1, 6);
    Stand(owner, 0, 0, 4);
    Own(owner);
    Stand(rival, -2500, 0, 4);
    owner->m_Move.m_nGridCol = 0;
    rival->m_Move.m_nGridCol = t1->m_bSide ? -1 : 1;  // the neighbouring column
    owner->m_Move.m_fPullResist = 7.0f;
    shove.ShoveAll();
    EXPECT_EQ(3, owner->m_Move.m_nShoveLock);
    EXPECT_EQ(4, rival->m_Move.m_nShoveLock);
    EXPECT_FLOAT_EQ(7.0f, owner->m_Move.m_fPullResist);
    // Pushed apart to the edge of the contact range.
    EXPECT_NEAR(3000, Gap(owner, rival), 2);
    // Two cells apart they never meet: the owner's struggle time is reset.
    rival->m_Move.m_nGridCol = t1->m_bSide ? -2 : 2;
    shove.ShoveAll();
    EXPECT_EQ(0, owner->m_Move.m_nShoveLock);
    EXPECT_EQ(0.0f, owner->m_Move.m_fPullResist);
}

TEST_F(ShoveTest, SecondEntryOfACellIsReplacedUnlessItHoldsTheOwner)
{
    CPlayer* x = P(1, 2);
    CPlayer* y = P(1, 3);
    CPlayer* z = P(1, 4);
    for (CPlayer* p : {x, y, z}) {
        p->m_Move.m_nGridCol = 2;
        p->m_Move.m_nGridRow = 1;
    }
    Stand(x, 10000, 0, 4);
    Stand(y, 16000, 0, 4);
    Stand(z, 22000, 0, 4);
    const int col = t1->m_bSide ? 2 : -2, row = t1->m_bSide ? 1 : -1;
    shove.ShoveAll();
    uint32_t cell = shove.m_Grid[CPlayerShove::CellIndex(col, row)];
    EXPECT_EQ(x, shove.GridPlayer(2, cell));
    EXPECT_EQ(z, shove.GridPlayer(3, cell));
    // With y owning the ball he stays in the second entry.
    Own(y);
    BallAt(M3DXVector3(90000, 0, 0));
    shove.ShoveAll();
    cell = shove.m_Grid[CPlayerShove::CellIndex(col, row)];
    EXPECT_EQ(x, shove.GridPlayer(2, cell));
    EXPECT_EQ(y, shove.GridPlayer(3, cell));
}

TEST_F(ShoveTest, StruggleTimerRunsOnlyWhileLockedAndRunning)
{
    CPlayer* p = P(0, 6);
    p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    p->m_Move.m_nState = PLAYER_STATE_RUNTO;
    p->m_Move.m_nShoveLock = 2;
    p->m_Move.m_nShoveWork = 1;
    p->m_Move.m_fPullResist = 0.0f;
    p->UpdateStrugglePullAndResist();
    EXPECT_FLOAT_EQ(1.0f, p->m_Move.m_fPullResist);
    EXPECT_EQ(9, p->m_Move.m_nBehavior);
    p->m_Move.m_nShoveLock = 4;
    p->m_Move.m_nShoveWork = 0;
    p->UpdateStrugglePullAndResist();
    EXPECT_FLOAT_EQ(2.0f, p->m_Move.m_fPullResist);
    EXPECT_EQ(8, p->m_Move.m_nBehavior);
    // Standing (Wait) the timer holds even while locked.
    p->m_Move.m_nState = PLAYER_STATE_WAIT;
    p->UpdateStrugglePullAndResist();
    EXPECT_FLOAT_EQ(2.0f, p->m_Move.m_fPullResist);
    // Not locked: nothing.
    p->m_Move.m_nState = PLAYER_STATE_RUNTO;
    p->m_Move.m_nShoveLock = 0;
    p->UpdateStrugglePullAndResist();
    EXPECT_FLOAT_EQ(2.0f, p->m_Move.m_fPullResist);
}

}  // namespace

// A frame's pushes move nobody farther than a sprint's step (0.4 m) beyond
// his own step: two players run deep into each other are pushed apart over
// a few frames instead of leaping apart in one.
TEST_F(ShoveTest, FramePassSpreadsADeepOverlapOverFrames)
{
    const int kMostAFrame = 1024;
    const struct {
        bool owner;     // the first holds the ball
        int gap;        // how far apart they start
        int apart;      // where the passes leave them
        int strengths[2];
        int frames;     // the passes that take
    } cases[] = {
        {false, 100, 2000, {0, 100}, 2},  // the weaker would give 1,900 in one frame
        {false, 0, 2000, {50, 50}, 1},    // 1,000 each: within a frame's push
        {true, 200, 3000, {50, 50}, 2},   // a challenger on top of the owner
    };
    for (const auto& c : cases) {
        SetUp();
        CPlayer* a = P(0, 7);
        CPlayer* b = P(1, 6);
        SetStrength(a, c.strengths[0]);
        SetStrength(b, c.strengths[1]);
        Stand(a, 0, 0, 4);
        Stand(b, -c.gap, 0, 4);
        if (c.owner)
            Own(a);
        // Everybody else far from them on the grid too.
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
                P(t, i)->m_Move.m_nGridCol = 12;
        a->m_Move.m_nGridCol = 0;
        b->m_Move.m_nGridCol = 0;
        // Nobody has moved this frame yet.
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
                shove.m_vPassEnd[t][i] = P(t, i)->m_Move.m_vPos;
        int frames = 0;
        while (Gap(a, b) < c.apart - 2 && frames++ < 10) {
            const M3DXVector3 fromA = a->m_Move.m_vPos, fromB = b->m_Move.m_vPos;
            shove.ShoveAll();
            EXPECT_LE(Moved(a, fromA), kMostAFrame) << c.gap << " frame " << frames;
            EXPECT_LE(Moved(b, fromB), kMostAFrame) << c.gap << " frame " << frames;
        }
        EXPECT_NEAR(c.apart, Gap(a, b), 2) << c.gap;
        EXPECT_EQ(c.frames, frames) << c.gap;
        TearDown();
    }
    SetUp();
}
