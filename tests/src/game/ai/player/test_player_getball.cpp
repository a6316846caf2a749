// The get-ball chooser and its action family: the turn kinds, the distance
// window, the computer's kick entry with its heel-pass refusal, the key-frame
// windows of the states and the leg and ball predicates.
#include <cstring>
#include <vector>

#include "PlayerFixture.h"
#include "../team/TeamTestFixture.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/system/Stream.h"

namespace {

// A key-frame table where the listed behaviours touch the ball at the body
// (contact distance 0) at frame 0, with a reach of 1,000 and heights 0-2,500.
void LoadTouchAtBody(const std::vector<int>& behaviors)
{
    std::vector<uint8_t> file(4 + kBehaviorCount * kKeyFrameRecordSize, 0);
    file[0] = (uint8_t)(kBehaviorCount & 0xFF);
    file[1] = (uint8_t)(kBehaviorCount >> 8);
    for (int b : behaviors) {
        uint8_t* r = &file[4 + b * kKeyFrameRecordSize];
        r[1] = 6;    // last frame
        r[4] = 10;   // reach 1,000
        r[6] = 25;   // highest 2,500
    }
    LoadKeyFrameInfoFromBuffer(file.data(), file.size());
}

class GetBallChoiceTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        ball.PutDownFootball(0, 1000);
        p->m_Move.m_vPos = M3DXVector3(0, 0, 0);
        p->m_Move.m_nDir = 0;
        p->m_Move.m_nAngle = 0;
        p->m_Move.m_nBallDist = 1000;
        p->m_Move.m_nBallDir = 8;
    }
    void TearDown() override { ClearKeyFrameInfo(); }
};

TEST_F(GetBallChoiceTest, TurnIsSortedIntoItsKind)
{
    const struct {
        int h, ballDirFromDir;
        int type, steps, angle;
    } cases[] = {
        {0, 0, TURN_NONE, 0, 0},
        {2, 0, TURN_NONE, 2, 8192},
        {-2, 0, TURN_NONE, -2, -8192},
        {3, 0, TURN_QUARTER_POS, -1, 3 * 4096 - 0x4000},
        {4, 0, TURN_QUARTER_POS, 0, 0},
        {5, 0, TURN_QUARTER_POS, 1, 5 * 4096 - 0x4000},
        {-4, 0, TURN_QUARTER_NEG, 0, 0},
        {-5, 0, TURN_QUARTER_NEG, -1, -5 * 4096 + 0x4000},
        {6, 0, TURN_HALF_B, 0, 6 * 4096 - 0x5000},
        {-6, 0, TURN_HALF_A, 0, -6 * 4096 + 0x5000},
        {7, 0, TURN_HALF_B, -1, 7 * 4096 - 0x8000},
        {-7, 0, TURN_HALF_A, 1, -7 * 4096 + 0x8000},
        {8, 3, TURN_HALF_B, 0, 0},    // the ball lies on the positive side of the wanted direction
        {8, 0, TURN_HALF_A, 0, 0},
    };
    for (const auto& c : cases) {
        const int dir = c.h & 15;
        p->m_Move.m_nBallDir = (uint16_t)((dir - c.ballDirFromDir) & 15);
        _PlayerGetBallParam param;
        TURN_INFO turn;
        p->MeasureGetBallTurn(dir, -1, 0, &param, &turn);
        EXPECT_EQ(c.type, turn.m_nTurnType) << "H " << c.h;
        EXPECT_EQ(c.steps, param.m_nTurnSteps) << "H " << c.h;
        EXPECT_EQ(c.angle, param.m_nTurnAngle) << "H " << c.h;
        // The defensive kind measures the same turn and answers no.
        _PlayerGetBallParam defend;
        defend.m_nTurnAngle = 12345;
        EXPECT_EQ(0, p->GetPlayerGetBallAction(PLAYERGETBALL_DEFEND, dir, nullptr, &defend, 0, -1)) << c.h;
        EXPECT_EQ(c.steps, defend.m_nTurnSteps) << "H " << c.h;
        EXPECT_EQ(c.angle, defend.m_nTurnAngle) << "H " << c.h;
    }
}

TEST_F(GetBallChoiceTest, AFastDribblerTurnsOneSixteenthAtATime)
{
    share.m_pBallOwner = p.get();
    p->m_Move.m_nSpeedFastBall = 300;
    p->m_Move.m_fSpeed = 300.0f;
    _PlayerGetBallParam param;
    TURN_INFO turn;
    // H = 2 asked as an angle of 8,192 (45 degrees).
    const int dir = p->MeasureGetBallTurn(2, 8192, 1, &param, &turn);
    EXPECT_EQ(TURN_NONE, turn.m_nTurnType);
    EXPECT_EQ(4096, param.m_nTurnAngle);
    EXPECT_EQ(1, param.m_nTurnSteps);
    EXPECT_EQ(1, dir);
    // Without the clamp the same turn keeps its size.
    p->MeasureGetBallTurn(2, 8192, 0, &param, &turn);
    EXPECT_EQ(8192, param.m_nTurnAngle);
    EXPECT_EQ(2, param.m_nTurnSteps);
}

TEST_F(GetBallChoiceTest, ALowBallNotPlayedToHimCountsOnlyWithin9600)
{
    // Whether the chooser got past its distance window shows in the turn
    // fields, which only a choice that goes on fills.
    const struct {
        int dist, height;
        bool receiver, considered;
    } cases[] = {
        {9600, 0, false, true},   {9601, 0, false, false}, {9601, 0, true, true},
        {50000, 0, true, true},   {50001, 0, true, false}, {9601, 2501, false, true},
    };
    for (const auto& c : cases) {
        ball.PutDownFootball(0, 1000);
        ball.m_Status.m_Position.y = c.height;
        p->m_Move.m_nBallDist = c.dist;
        share.m_pBallReceiver[0] = c.receiver ? p.get() : nullptr;
        _PlayerGetBallParam param;
        param.m_nTurnAngle = 777;
        EXPECT_EQ(0, p->GetPlayerGetBallAction(PLAYERGETBALL_DEFEND, 4, nullptr, &param, 0, -1));
        EXPECT_EQ(c.considered, param.m_nTurnAngle != 777) << c.dist << " " << c.receiver;
        if (!c.considered) {
            const int sub = 0;
            EXPECT_EQ(0, p->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, 4, (void*)&sub, &param, 0, -1));
        }
    }
}

TEST_F(GetBallChoiceTest, NothingIsChosenOutsidePlayUntilTheSetPieceIsReady)
{
    LoadTouchAtBody({28, 29, 30, 31, 32, 33, 230, 231, 235, 236, 214, 215});
    share.m_pBallReceiver[0] = p.get();
    const struct {
        int matchState, placement;
        int8_t found;
    } cases[] = {{MATCH_STATE_NORMAL, 0, 1}, {MATCH_STATE_THROW_IN, 2, 0}, {MATCH_STATE_THROW_IN, 3, 1}};
    for (const auto& c : cases) {
        share.m_eMatchState = c.matchState;
        share.m_ePlacementState = c.placement;
        _PlayerGetBallParam param;
        const int sub = GETBALL_TRAP_STOP;
        EXPECT_EQ(c.found, p->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, 0, (void*)&sub, &param, 0, -1))
            << c.matchState << "/" << c.placement;
    }
}

TEST_F(GetBallChoiceTest, TrapTriesTheStopFirstThenTheControls)
{
    // Only the high control 30 and the stop 33 are in the table; facing the
    // ball a plain trap (sub-kind 0) of a ball flying at him finds 30.
    LoadTouchAtBody({30});
    share.m_pBallReceiver[0] = p.get();
    p->m_Move.m_nBallDir = 0;   // the ball is ahead
    _PlayerGetBallParam param;
    const int plain = 0;
    EXPECT_EQ(1, p->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, 0, (void*)&plain, &param, 0, -1));
    EXPECT_EQ(30, param.m_KeyFrame.m_nBehavior);
    const int none = GETBALL_TRAP_NONE;
    EXPECT_EQ(0, p->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, 0, (void*)&none, &param, 0, -1));
    // A trap that would need a big turn is not tried.
    EXPECT_EQ(0, p->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, 8, (void*)&plain, &param, 0, -1));
}

TEST_F(GetBallChoiceTest, KeyFrameWindowDependsOnTheStateAndTheBall)
{
    // key 500 ms, window 40 ms: trap [440, 560]; long ball [460, 560]; else [480, 560].
    const struct {
        int state;
        FOOTBALLSTATE ballState;
        int now;
        int8_t inside;
    } cases[] = {
        {PLAYER_STATE_TRAP, FOOTBALL_STATE_PASS, 440, 1},   {PLAYER_STATE_TRAP, FOOTBALL_STATE_PASS, 439, 0},
        {PLAYER_STATE_TRAP, FOOTBALL_STATE_PASS, 560, 1},   {PLAYER_STATE_TRAP, FOOTBALL_STATE_PASS, 561, 0},
        {PLAYER_STATE_WAIT, FOOTBALL_STATE_CROSS, 460, 1},  {PLAYER_STATE_WAIT, FOOTBALL_STATE_CROSS, 459, 0},
        {PLAYER_STATE_WAIT, FOOTBALL_STATE_LONG_PASS, 460, 1},
        {PLAYER_STATE_SHOOT, FOOTBALL_STATE_PASS, 480, 1},  {PLAYER_STATE_SHOOT, FOOTBALL_STATE_PASS, 479, 0},
        {PLAYER_STATE_SHOOT, FOOTBALL_STATE_PASS, 560, 1},
    };
    for (const auto& c : cases) {
        p->m_Move.m_nState = c.state;
        ball.m_Status.m_State = c.ballState;
        EXPECT_EQ(c.inside, p->IsCanEnterKeyFrame(c.now, 500, 40)) << c.state << " " << c.ballState << " " << c.now;
    }
    // The turn with the ball widens the window only for the receiver.
    p->m_Move.m_nState = PLAYER_STATE_TURNONWITHBALL;
    ball.m_Status.m_State = FOOTBALL_STATE_PASS;
    EXPECT_EQ(0, p->IsCanEnterKeyFrame(440, 500, 40));
    share.m_pBallReceiver[0] = p.get();
    EXPECT_EQ(1, p->IsCanEnterKeyFrame(440, 500, 40));
}

TEST_F(GetBallChoiceTest, BallAndBodyPredicates)
{
    ball.m_Status.m_State = FOOTBALL_STATE_PASS;
    ball.m_Status.m_Velocity = M3DXVector3(0, 0, -200);   // toward -z, at the player
    p->m_Move.m_nDir = 8;                                  // facing +z, toward the ball
    p->m_Move.m_nBallDir = 8;
    EXPECT_EQ(1, p->IsPlayerFaceBall());
    EXPECT_EQ(1, p->IsBallFlyToPlayer());
    EXPECT_EQ(1, p->IsBallFlyToPlayerAndPlayerFaceBall());
    EXPECT_EQ(1, p->IsBallArrivingAtPlayer());
    ball.m_Status.m_Velocity = M3DXVector3(0, 0, -100);   // too slow to count as flying at him
    EXPECT_EQ(0, p->IsBallFlyToPlayer());
    p->m_Move.m_nBallDir = 12;
    EXPECT_EQ(0, p->IsPlayerFaceBall());
    // Air actions and the bicycle kick's zone (7 m from a goal line by default).
    EXPECT_EQ(1, p->IsAirAction(91));
    EXPECT_EQ(1, p->IsAirAction(127));
    EXPECT_EQ(0, p->IsAirAction(100));
    p->m_Move.m_vPos.x = -(135168 - 7 * 2560) - 1;
    EXPECT_EQ(1, p->CanDoBikeBehavior());
    p->m_Move.m_vPos.x = 135168 - 7 * 2560;
    EXPECT_EQ(0, p->CanDoBikeBehavior());
    // Only a human holding sprint lets the ball run past him.
    ball.m_Status.m_PrevPosition = M3DXVector3(0, 0, 0);
    ball.m_Status.m_Position = M3DXVector3(1000, 0, 0);
    EXPECT_EQ(0, p->IsCanTurnLetBallPass(4, 16384));
}

TEST_F(GetBallChoiceTest, AClipAtZeroSpeedCountsItsFramesAsTheyAre)
{
    EXPECT_FLOAT_EQ(12.0f, p->GetAnimRealFrame(-1, 12.0f));
}

TEST_F(GetBallChoiceTest, TheDummyPlaysTheNearestMissAndIsStartedAsATrap)
{
    LoadTouchAtBody({28});
    ball.PutDownFootball(4000, 0);
    _GetBallSearch& s = p->m_GetBallSearch;
    _PlayerGetBallParam param;
    s.m_nBestLowBehavior = 28;
    s.m_nBestLowDist = 3000;
    s.m_bRecordBest = 0;
    EXPECT_EQ(0, p->IsFakeActionAvailable(&param));   // no fake active
    s.m_bRecordBest = 1;
    s.m_nBestLowDist = s.m_nBestHighDist = 12001;
    EXPECT_EQ(0, p->IsFakeActionAvailable(&param));   // both misses too wide
    s.m_nBestLowDist = 3000;
    ASSERT_EQ(1, p->IsFakeActionAvailable(&param));
    EXPECT_EQ(28, param.m_KeyFrame.m_nBehavior);
    // Toward the ball, shortened to the record's reach.
    EXPECT_EQ(M3DXVector3(1000, 0, 0), param.m_vContactOffset);
    EXPECT_EQ(1, p->DoFakeTrap(param, 4, 0));
    EXPECT_EQ(PLAYER_STATE_TRAP, p->m_Move.m_nState);
    EXPECT_EQ(28, p->m_StateTrap.m_Param.m_nBehavior);
    EXPECT_EQ(1, param.m_bFake);
    EXPECT_EQ(0, s.m_bRecordBest);
    EXPECT_EQ(0, s.m_bFakeRequested);
}

// ---- the computer's kick entry -------------------------------------------------------

class KickEntryTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        TeamMatchTest::SetUp();
        // AI parameter 153: the computer's longest heel pass, 20 x 256.
        std::vector<uint8_t> ai(CAIInfo::kAIFileSize, 0);
        const int at = 264 + (153 - 102) * 4;
        ai[at + 3] = 20;
        CMemoryStream s(ai.data(), (int)ai.size());
        device->m_AIInfo.Read(s);
        for (CTeam* t : {t0, t1})
            for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
                t->GetPlayer(i)->SetAvailable(1);
                Place(t, i, t == t0 ? -60000 : 60000, -40000 + 8000 * i);
            }
        share->m_eMatchState = MATCH_STATE_NORMAL;
        p = t0->GetPlayer(6);
        mate = t0->GetPlayer(7);
        Place(t0, 6, 0, 0);
        p->m_Move.m_nDir = 4;    // facing +x
        p->m_Move.m_nAngle = 4 * 4096;
        p->m_Move.m_nBallDist = 0;
        p->m_Move.m_nBallDir = 4;
        ball.PutDownFootball(0, 0);
        share->m_pBallOwner = p;
        p->SetState(PLAYER_STATE_WAIT, nullptr);
        LoadTouchAtBody({82, 83, 86, 87, 88, 89, 90, 218, 219, 221});
    }
    void TearDown() override { ClearKeyFrameInfo(); }
    CPlayer* p = nullptr;
    CPlayer* mate = nullptr;
};

TEST_F(KickEntryTest, ComputerHeelPassBeyondTheLimitIsRefusedAndAHumansAccepted)
{
    const struct {
        const char* name;
        bool human;
        int targetX;
        int8_t started;
    } cases[] = {
        {"cpu heel pass 5121 back", false, -5121, 0},
        {"cpu heel pass 5120 back", false, -5120, 1},
        {"human heel pass 30000 back", true, -30000, 1},
        {"cpu pass ahead", false, 30000, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        CInput pad(nullptr, 0, 0, 0);
        if (c.human)
            p->SetInputHandle(&pad);
        M3DXVector3 target(c.targetX, 0, 0);
        Place(t0, 7, c.targetX, 0);
        EXPECT_EQ(c.started, p->TestActionAvailable(2, 50, mate, &target, 0)) << c.name;
        if (c.started) {
            EXPECT_EQ(PLAYER_STATE_SHORTPASS, p->m_Move.m_nState) << c.name;
            const int b = p->m_StateShortPass.m_Param.m_nBehavior;
            if (c.targetX < 0) {
                EXPECT_TRUE(b == 89 || b == 90) << c.name << " " << b;
            }
            EXPECT_EQ(mate, p->m_StateShortPass.m_Param.m_pReceiver) << c.name;
        } else {
            EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState) << c.name;
        }
        p->SetInputHandle(nullptr);
    }
}

TEST_F(KickEntryTest, NoKickFromAStateThatCannotKickOrWithoutAReceiver)
{
    M3DXVector3 target(30000, 0, 0);
    EXPECT_EQ(0, p->TestActionAvailable(2, 50, nullptr, &target, 0));
    p->SetState(PLAYER_STATE_TRAP, nullptr);
    EXPECT_EQ(0, p->TestActionAvailable(2, 50, mate, &target, 0));
    EXPECT_EQ(0, p->TestActionAvailable(99, 50, mate, &target, 0));
    EXPECT_EQ(0, p->TestActionAvailable(2, 50, mate, nullptr, 0));
}

TEST_F(KickEntryTest, AnOpponentAtTheBallStopsARunningKick)
{
    M3DXVector3 target(30000, 0, 0);
    _State_Param_RunTo run;
    run.m_vDest = M3DXVector3(20000, 0, 0);
    p->SetState(PLAYER_STATE_RUNTO, &run);
    for (int i = 0; i < CTeam::kFieldPlayers; ++i)
        t1->GetPlayer(i)->m_Move.m_nBallDist = 30000;
    CPlayer* o = t1->GetPlayer(4);
    o->m_Move.m_nBallDist = 599;
    EXPECT_EQ(0, p->TestActionAvailable(2, 50, mate, &target, 0));
    o->m_Move.m_nBallDist = 30000;
    EXPECT_EQ(1, p->TestActionAvailable(2, 50, mate, &target, 0));
}

// Within a query scope the chooser works out once what every behaviour it
// tries reads alike (the free leg, whether he faces a ball coming, whether
// somebody keeps him from it, whether he may react at all): a run of
// queries inside one scope answers as the same run without it, for balls
// around him, moving and still, and facings all round.
TEST_F(GetBallChoiceTest, ARunOfQueriesInOneScopeAnswersAsTheSameRunWithoutIt)
{
    std::vector<int> all;
    for (int b = 0; b < kBehaviorCount; ++b)
        all.push_back(b);
    LoadTouchAtBody(all);
    struct Answer {
        int found, turnSteps, turnAngle, behavior, x, z;
        bool operator==(const Answer& o) const
        {
            return found == o.found && turnSteps == o.turnSteps && turnAngle == o.turnAngle &&
                   behavior == o.behavior && x == o.x && z == o.z;
        }
    };
    auto ask = [this](PLAYERGETBALL_ACTIONTYPE kind, int dir, int frames) {
        _PlayerGetBallParam param;
        const int found = p->GetPlayerGetBallAction(kind, dir, nullptr, &param, frames, -1);
        return Answer{found, param.m_nTurnSteps, param.m_nTurnAngle, param.m_KeyFrame.m_nBehavior,
                      param.m_vContactOffset.x, param.m_vContactOffset.z};
    };
    // The same start for both runs (a query may leave the ball's chaser
    // and the search record changed).
    auto place = [this](int ballAt, int facing) {
        ball.PutDownFootball(ballAt * 300 - 1000, 600 + ballAt * 150);
        ball.m_pBallChaser = nullptr;
        if (ballAt % 2)
            ball.m_Status.m_Velocity = M3DXVector3(ballAt * 40, 0, -ballAt * 30);
        share.m_pBallReceiver[0] = ballAt % 3 == 0 ? p.get() : nullptr;
        p->m_GetBallSearch = _GetBallSearch();
        p->m_Move.m_nDir = (uint16_t)facing;
        p->m_Move.m_nAngle = (uint16_t)(facing * 4096);
        p->m_Move.m_nBallDist = 600 + ballAt * 150;
        p->m_Move.m_vVelocity = M3DXVector3(0, 0, facing % 2 ? -200 : 0);
        p->m_Move.m_nSpeed = facing % 2 ? 200 : 0;
        p->m_Move.m_fSpeed = (float)p->m_Move.m_nSpeed;
    };
    int found = 0, asked = 0;
    for (int ballAt = 0; ballAt < 8; ++ballAt) {
        for (int facing = 0; facing < 16; facing += 3) {
            place(ballAt, facing);
            std::vector<Answer> alone;
            for (PLAYERGETBALL_ACTIONTYPE kind : {PLAYERGETBALL_TRAP, PLAYERGETBALL_RECEIVE})
                for (int dir = 0; dir < 16; dir += 2)
                    for (int frames = 0; frames <= 29; frames += 7)
                        alone.push_back(ask(kind, dir, frames));
            place(ballAt, facing);
            const int leg = p->GetLegTypeToDoAction();
            const int faces = p->IsBallFlyToPlayerAndPlayerFaceBall();
            size_t k = 0;
            {
                CPlayer::GetBallQueryScope scope(p.get());
                for (PLAYERGETBALL_ACTIONTYPE kind : {PLAYERGETBALL_TRAP, PLAYERGETBALL_RECEIVE})
                    for (int dir = 0; dir < 16; dir += 2)
                        for (int frames = 0; frames <= 29; frames += 7) {
                            const Answer a = ask(kind, dir, frames);
                            ASSERT_TRUE(a == alone[k])
                                << "ball " << ballAt << " facing " << facing << " kind " << kind << " dir " << dir
                                << " frames " << frames;
                            found += a.found;
                            ++asked;
                            ++k;
                        }
                EXPECT_EQ(leg, p->GetLegTypeToDoAction());
                EXPECT_EQ(faces, p->IsBallFlyToPlayerAndPlayerFaceBall());
            }
        }
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(asked - found, 0);
}

}  // namespace
