// The corner pool: the taker's kick at the corner arc (ball position and aim
// per corner and side), the places of taker, short-corner option and
// attackers, the markers, the commentary, the computer taker's decision
// records, and the pool living on after the kick until the ball has landed
// or the defenders have won it.
#include <cstdlib>

#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/setpiece/PVManager.h"
#include "src/game/ai/setpiece/PlacementCornerKick.h"
#include "src/game/ai/team/MarkPool.h"
#include "tests/src/game/ai/setpiece/RestartPoolFixture.h"

namespace {

class CornerTest : public RestartPoolTest {
protected:
    void SetUp() override
    {
        RestartPoolTest::SetUp();
        // Named takers: the host knows "Name<k>".
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            Name(t0->GetPlayer(s), ("Name" + std::to_string(s + 1)).c_str());
            Name(t1->GetPlayer(s), ("Name" + std::to_string(s + 21)).c_str());
        }
    }
    CPlacementCornerKick* Pool(CTeam* t) { return static_cast<CPlacementCornerKick*>(t->GetPool(AI_POOL_CORNERKICK)); }
    // The team's corner players as its role choice would give them.
    void Members(CTeam* t, int first, int second)
    {
        Pool(t)->Clean();
        Pool(t)->Add(first);
        Pool(t)->Add(second);
    }
    // A corner for kicking at (x, z): taker slot 7 and option slot 6, the
    // defenders' members slots 2 and 3.
    void Corner(CTeam* kicking, int x, int z)
    {
        Restart(MATCH_STATE_CORNER, kicking, x, z);
        Members(kicking, 7, 6);
        Members(kicking->m_pOpponent, 2, 3);
        host.cues.clear();
        Stage(AI_POOL_CORNERKICK);
    }
};

TEST_F(CornerTest, TheBallLiesOnTheCornerArcAndTheAimPointsIntoThePitch)
{
    const struct {
        int team, x, z;
        int ballX, ballZ, aim;
    } cases[] = {
        // Team 0 attacks +x, team 1 attacks -x; each at both corners.
        {0, 135168, -86016, 133542, -84390, 36864},
        {0, 135168, 86016, 133542, 84390, 61440},
        {1, -135168, -86016, -133542, -84390, 28672},
        {1, -135168, 86016, -133542, 84390, 4096},
    };
    for (const auto& c : cases) {
        CTeam* kicking = c.team == 0 ? t0 : t1;
        Corner(kicking, c.x, c.z);
        const std::string what = std::to_string(c.team) + " " + std::to_string(c.z);
        CPlayer* taker = kicking->GetPlayer(7);
        EXPECT_EQ(taker, Pool(kicking)->m_pTaker) << what;
        EXPECT_EQ(taker, CPlacementCornerKick::s_pKickPlayer) << what;
        EXPECT_EQ(PLAYER_COMMAND_PLACEMENT, taker->m_Move.m_nCommand) << what;
        EXPECT_EQ(1, taker->m_CmdPlacement.m_nKind) << what;
        EXPECT_EQ(M3DXVector3(c.ballX, 0, c.ballZ), taker->m_CmdPlacement.m_vSpot) << what;
        EXPECT_EQ(M3DXVector3(c.ballX, 0, c.ballZ), ball.GetPosition()) << what;
        EXPECT_EQ(c.aim, taker->m_StatePlacement.m_nAimAngle) << what;
        // Outside a two-phone match the computer takes the corner.
        EXPECT_EQ(nullptr, taker->m_pInput) << what;
        EXPECT_EQ(1, kicking->m_sTeamState) << what;
        EXPECT_EQ(-1, kicking->m_pOpponent->m_sTeamState) << what;
    }
}

TEST_F(CornerTest, TakerOptionAndKeepersArePlacedFromTheSpot)
{
    const struct {
        int x, z;
        int takerZ, optionDir;
    } cases[] = {
        {135168, -86016, -86016 - 5120, 2},
        {135168, 86016, 86016 + 5120, 6},
    };
    for (const auto& c : cases) {
        Restart(MATCH_STATE_CORNER, t0, c.x, c.z);
        Members(t0, 7, 6);
        CPlacementCornerKick* pool = Pool(t0);
        pool->m_bKickTeam = true;
        pool->m_pTaker = t0->GetPlayer(7);
        pool->m_pTarget = t0->GetPlayer(6);
        pool->SetPosition();
        // The taker 2 m outside the touch line, facing into the pitch.
        EXPECT_EQ(M3DXVector3(c.x, 0, c.takerZ), t0->GetPlayer(7)->m_Move.m_vPos) << c.z;
        EXPECT_EQ(c.z < 0 ? 8 : 0, t0->GetPlayer(7)->m_Move.m_nDir) << c.z;
        // The option three cells in from the corner, facing it.
        const int col = t0->PosToGrid(c.x) - 3;
        const int row = t0->PosToGrid(c.z) + (t0->PosToGrid(c.z) < 1 ? 3 : -3);
        EXPECT_EQ(col, pool->m_nTargetCol) << c.z;
        EXPECT_EQ(row, pool->m_nTargetRow) << c.z;
        const M3DXVector3& o = t0->GetPlayer(6)->m_Move.m_vPos;
        EXPECT_LE(std::abs(o.x - col * 8192), 4096) << c.z;
        EXPECT_LE(std::abs(o.z - row * 8192), 4096) << c.z;
        EXPECT_EQ(c.optionDir, t0->GetPlayer(6)->m_Move.m_nDir) << c.z;
        // The own keeper on his goal line.
        EXPECT_EQ(M3DXVector3(-135168, 0, 0), t0->GetPlayer(0)->m_Move.m_vPos);
    }
}

TEST_F(CornerTest, AHoldingMidfielderStaysFurtherBackThanHisCornerPlace)
{
    Restart(MATCH_STATE_CORNER, t0, 135168, 86016);
    Members(t0, 7, 6);
    CPlacementCornerKick* pool = Pool(t0);
    pool->m_bKickTeam = true;
    pool->m_pTaker = t0->GetPlayer(7);
    pool->m_pTarget = t0->GetPlayer(6);
    Math::SeedRandom(7);
    const M3DXVector3 plain = pool->GetAttackerPosition(5);
    t0->GetPlayer(5)->m_nFormationPost = 5;
    Math::SeedRandom(7);
    const M3DXVector3 holding = pool->GetAttackerPosition(5);
    EXPECT_EQ(plain.x - 24576, holding.x);
    EXPECT_EQ(plain.z, holding.z);
    // Without a holding midfielder the last central midfielder stays back.
    t0->GetPlayer(5)->m_nFormationPost = 0;
    t0->GetPlayer(3)->m_nFormationPost = 8;
    t0->GetPlayer(8)->m_nFormationPost = 8;
    Math::SeedRandom(7);
    const M3DXVector3 central = pool->GetAttackerPosition(8);
    Math::SeedRandom(7);
    t0->GetPlayer(8)->m_nFormationPost = 0;
    t0->GetPlayer(3)->m_nFormationPost = 0;
    const M3DXVector3 base = pool->GetAttackerPosition(8);
    EXPECT_EQ(base.x - 24576, central.x);
    // The defending side's view of an attacker's place has no randomness.
    CPlacementCornerKick* defending = Pool(t1);
    defending->m_bKickTeam = false;
    EXPECT_EQ(defending->GetAttackerPosition(9), defending->GetAttackerPosition(9));
    EXPECT_EQ(M3DXVector3(14 * 8192, 0, t0->GetPlayer(9)->m_Move.m_nTargetRow == 0 ? 0 : 8192 * (t0->GetPlayer(9)->m_Move.m_nTargetRow < 0 ? -1 : 1)),
              defending->GetAttackerPosition(9));
}

TEST_F(CornerTest, TheDefendersMarkTheShortOptionAndTheAttackersOnTheirPlaces)
{
    Corner(t0, 135168, 86016);
    CMarkPool* marks = static_cast<CMarkPool*>(t1->GetPool(AI_POOL_MARK));
    // The marking pool takes a computer side's marker only for an attacker
    // inside its penalty box.
    auto expected = [&](int attacker) { return t0->GetPlayer(attacker)->IsInForbiddenZone(0) ? attacker : -1; };
    // Member 0 of the defenders (slot 2) marks the short-corner option.
    EXPECT_EQ(expected(6), marks->GetPlayerMarkID(2));
    // The others in slot order take the attackers from slot 10 down,
    // leaving out the taker (7) and the option (6), and stand on the
    // attackers' corner places.
    const int defenders[] = {1, 4, 5, 6, 7, 8, 9, 10};
    const int attackers[] = {10, 9, 8, 5, 4, 3, 2, 1};
    CPlacementCornerKick* pool = Pool(t1);
    int marked = 0;
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(expected(attackers[k]), marks->GetPlayerMarkID(defenders[k])) << k;
        marked += expected(attackers[k]) >= 0;
        EXPECT_EQ(pool->GetAttackerPosition(attackers[k]), t1->GetPlayer(defenders[k])->m_Move.m_vPos) << k;
    }
    EXPECT_GE(marked, 2);  // at least the two forwards in the box
    // Fewer attackers than defenders: only as many are marked.
    for (int s : {1, 2, 3, 4, 5})
        t0->GetPlayer(s)->SetAvailable(0);
    Corner(t0, 135168, 86016);
    EXPECT_EQ(pool->GetAttackerPosition(8), t1->GetPlayer(5)->m_Move.m_vPos);
    EXPECT_EQ(-1, marks->GetPlayerMarkID(6));
}

TEST_F(CornerTest, TheTakersNameIsCalledAtStagingAndAtTheHundredthPhaseFrame)
{
    Corner(t0, 135168, 86016);
    ASSERT_EQ(1u, Lines().size());
    EXPECT_EQ((std::vector<int>{1000 + 10 * 8 + 463, 5021}), Lines()[0]);
    CPlacementCornerKick* pool = Pool(t0);
    for (int frame = 1; frame <= 120; ++frame) {
        share->m_nFramesSinceSetMatchState = frame;
        pool->Update();
    }
    ASSERT_EQ(2u, Lines().size());
    EXPECT_EQ((std::vector<int>{1000 + 10 * 8 + 464, 4925}), Lines()[1]);

    // A taker without a recorded name is not called.
    Name(t1->GetPlayer(7), "Nobody");
    Corner(t1, -135168, 86016);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(CornerTest, WhileTheKickWaitsTheAttackersMoveAboutAndEverybodyWatchesTheBall)
{
    Corner(t0, 135168, 86016);
    t0->AssignAllPlayerToPool(AI_POOL_CORNERKICK, 0, 0);
    CPlacementCornerKick* kickers = Pool(t0);
    CPlacementCornerKick* defenders = Pool(t1);
    CPlayer* taker = t0->GetPlayer(7);
    int moves = 0;
    for (int frame = 0; frame < 200; ++frame) {
        for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* p = t0->GetPlayer(s);
            if (p == taker)
                continue;
            // Back to standing and waiting, turned away from the ball.
            p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
            p->m_StateWait.SetComplete(true);
            p->m_Move.m_nState = PLAYER_STATE_WAIT;
            p->m_pCurState = &p->m_StateWait;
            p->SetRotation(0);
        }
        RefreshBallRelations();
        kickers->Update();
        defenders->Update();
        for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* p = t0->GetPlayer(s);
            if (p == taker || p->m_Move.m_nCommand != PLAYER_COMMAND_RUNTO)
                continue;
            ++moves;
            const int speed = p->m_CmdRunTo.m_nSpeed;
            EXPECT_TRUE(speed == 250 || speed == 100) << speed;
        }
        EXPECT_NE(PLAYER_COMMAND_RUNTO, taker->m_Move.m_nCommand);
        for (int s = 1; s < CTeam::kFieldPlayers; ++s)
            EXPECT_NE(PLAYER_COMMAND_RUNTO, t1->GetPlayer(s)->m_Move.m_nCommand) << s;
    }
    // Nine movers at 10 in 101 over 200 frames: about 178 runs.
    EXPECT_GT(moves, 120);
    EXPECT_LT(moves, 240);
    // The waiting members face the ball.
    CPlayer* p = t0->GetPlayer(9);
    p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    p->m_Move.m_nState = PLAYER_STATE_WAIT;
    p->SetRotation(0);
    RefreshBallRelations();
    kickers->Update();
    EXPECT_EQ((uint16_t)p->m_Move.m_nBallAngle, p->m_Move.m_nAngle);
}

TEST_F(CornerTest, ThePoolKeepsItsPlayersWhileTheCornerFliesAndEmptiesItselfOnceItLands)
{
    Corner(t0, 135168, 86016);
    CPlacementCornerKick* kickers = Pool(t0);
    CPlacementCornerKick* defenders = Pool(t1);
    t0->AssignAllPlayerToPool(AI_POOL_CORNERKICK, 0, 0);
    ASSERT_GT(kickers->m_iCount, 2);
    // The cross is in the air in open play.
    share->m_eMatchState = MATCH_STATE_NORMAL;
    BallPath(FOOTBALL_STATE_CROSS, {M3DXVector3(133542, 0, 84390), M3DXVector3(120000, 800, 50000),
                                    M3DXVector3(110000, 600, 10000)});
    ball.m_nTargetFrame = 2;
    const int kept = kickers->m_iCount, keptDefenders = defenders->m_iCount;
    ASSERT_GT(keptDefenders, 0);
    kickers->Update();
    defenders->Update();
    EXPECT_EQ(kept, kickers->m_iCount);
    EXPECT_EQ(keptDefenders, defenders->m_iCount);
    // It has landed (the path is played out).
    ball.m_nCurFrame = ball.m_nDestFrame;
    ball.m_Status.m_State = FOOTBALL_STATE_NONE;
    kickers->Update();
    defenders->Update();
    EXPECT_EQ(0, kickers->m_iCount);
    EXPECT_EQ(0, defenders->m_iCount);
}

TEST_F(CornerTest, ADefenderWinningTheBallEmptiesBothPoolsAndTheMarkers)
{
    Corner(t0, 135168, 86016);
    CMarkPool* marks = static_cast<CMarkPool*>(t1->GetPool(AI_POOL_MARK));
    ASSERT_GT(marks->m_iCount, 0);
    share->m_eMatchState = MATCH_STATE_NORMAL;
    ball.ReleaseCapture();
    ball.SetCapture(t1->GetPlayer(4));
    share->m_pBallOwner = t1->GetPlayer(4);
    Pool(t0)->Update();
    Pool(t1)->Update();
    EXPECT_EQ(0, Pool(t0)->m_iCount);
    EXPECT_EQ(0, Pool(t1)->m_iCount);
    EXPECT_EQ(0, marks->m_iCount);
}

TEST_F(CornerTest, EverySlotsDecisionRecordNamesOnlyThatPlayer)
{
    Corner(t0, 135168, 86016);
    CPlacementCornerKick* pool = Pool(t0);
    BallAt(M3DXVector3(133542, 0, 84390));
    // Slot 9 within short-pass range of the ball, slot 10 in front of the
    // goal but too far for any kick, slot 4 out of the match.
    t0->GetPlayer(9)->SetPosition(M3DXVector3(110000, 0, 65000));
    t0->GetPlayer(10)->SetPosition(M3DXVector3(40000, 0, 0));
    t0->GetPlayer(4)->SetAvailable(0);
    for (int seed = 1; seed <= 20; ++seed) {
        Math::SeedRandom(seed);
        pool->DoDecision();
        for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
            const _CPUDecision& r = pool->m_Records[s];
            if (r.m_pTarget) {
                EXPECT_EQ(t0->GetPlayer(s), r.m_pTarget) << "slot " << s;
            }
        }
        for (int s : {4, 7, 10}) {
            EXPECT_EQ(-1, pool->m_Records[s].m_nType) << "slot " << s;
            EXPECT_EQ(0, pool->m_Records[s].m_nScore) << "slot " << s;
        }
    }
}

TEST_F(CornerTest, TheCornerSceneMovesTheLinesmanAndEndsWithTheKick)
{
    tm->GetPVManager()->SetPVConditionEnable(PV_CONDITION_CORNER, true);
    CReferee* linesman = tm->GetReferee(REFEREE_TYPE_LINESMAN2);
    linesman->m_Motion.m_vPos = M3DXVector3(60000, 0, 90000);
    Restart(MATCH_STATE_CORNER, t0, 135168, 86016, PLACEMENT_STATE_STOPPAGE_SCENE);
    Members(t0, 7, 6);
    Members(t1, 2, 3);
    Stage(AI_POOL_CORNERKICK);
    CPlayer* taker = t0->GetPlayer(7);
    const M3DXVector3 kickFrom = CPlacementCornerKick::s_KickerPos;
    // The scene's place of the taker, beside the flag.
    EXPECT_EQ(M3DXVector3(135168 - 4500, 0, 86016 + 2000), taker->m_Move.m_vPos);
    EXPECT_EQ(taker, CPlacementCornerKick::s_pPVPlayer);
    int frames = 0;
    while (share->m_ePlacementState == PLACEMENT_STATE_STOPPAGE_SCENE && frames < 100) {
        Pool(t0)->Update();
        if (share->m_ePlacementState == PLACEMENT_STATE_STOPPAGE_SCENE) {
            EXPECT_EQ(M3DXVector3(135168, 0, 91136), linesman->m_Motion.m_vPos) << frames;
        }
        Pool(t1)->Update();
        ++frames;
    }
    EXPECT_EQ(46, frames);
    EXPECT_EQ(PLACEMENT_STATE_FINISHED, share->m_ePlacementState);
    EXPECT_EQ(M3DXVector3(60000, 0, 90000), linesman->m_Motion.m_vPos);
    EXPECT_EQ(kickFrom, taker->m_Move.m_vPos);
    EXPECT_EQ(nullptr, CPlacementCornerKick::s_pPVPlayer);
    EXPECT_EQ(M3DXVector3(), CPlacementCornerKick::s_KickerPos);
}

class CornerMultiplayerHost : public RecordingMatchHost {
public:
    bool HasMultiPlayerManager() const override { return true; }
};

TEST_F(CornerTest, OnlyInATwoPhoneMatchDoesAHumanTakerKeepHisPad)
{
    CInputManager inputs(nullptr);
    inputs.InitializeInput(1);
    ASSERT_NE(nullptr, inputs.GetInput(0));
    inputs.GetInput(0)->ModifyTeamID(0);
    t0->m_pInputManager = &inputs;
    CornerMultiplayerHost mp;
    for (bool twoPhones : {false, true}) {
        SetMatchHost(twoPhones ? static_cast<IMatchHost*>(&mp) : &host);
        CPlayer* taker = t0->GetPlayer(7);
        taker->SetInputHandle(inputs.GetInput(0));
        ASSERT_EQ(inputs.GetInput(0), taker->m_pInput);
        Corner(t0, 135168, -86016);
        EXPECT_EQ(twoPhones ? inputs.GetInput(0) : nullptr, taker->m_pInput) << twoPhones;
        taker->SetInputHandle(nullptr);
    }
    SetMatchHost(&host);
    t0->m_pInputManager = nullptr;
}

TEST_F(CornerTest, ATwoPhoneTakerLeftUnderThePadWithTheBallAtTheSpotGetsTheComputersKick)
{
    // The kick started (placement state 5) but the other phone's pad gave
    // no kick: the taker stands at his run-up point under that pad and the
    // ball lies at the spot.
    CornerMultiplayerHost mp;
    const struct {
        bool twoPhones;
        PLAYER_COMMAND command;
        FOOTBALLSTATE ball;
        bool decided;
    } cases[] = {
        {true, PLAYER_COMMAND_INPUTHANDLE, FOOTBALL_STATE_NONE, true},
        {true, PLAYER_COMMAND_INPUTHANDLE, FOOTBALL_STATE_PASS, false},  // his kick is on its way
        {true, PLAYER_COMMAND_PLACEMENT, FOOTBALL_STATE_NONE, false},    // still placing
        {false, PLAYER_COMMAND_INPUTHANDLE, FOOTBALL_STATE_NONE, false}, // one phone: the person plays on
    };
    for (const auto& c : cases) {
        SetMatchHost(c.twoPhones ? static_cast<IMatchHost*>(&mp) : &host);
        Corner(t0, 135168, -86016);
        CPlayer* taker = Pool(t0)->m_pTaker;
        ASSERT_NE(nullptr, taker);
        share->m_ePlacementState = PLACEMENT_STATE_FINISHED;
        share->m_pBallOwner = nullptr;
        taker->m_Move.m_nCommand = c.command;
        ball.m_Status.m_State = c.ball;
        int frames = 0;
        auto decided = [&] {
            const int cmd = taker->m_Move.m_nCommand;
            return cmd == PLAYER_COMMAND_SHORTPASS || cmd == PLAYER_COMMAND_LONGPASS;
        };
        for (; frames < 100 && !decided(); ++frames) {
            Pool(t1)->Update();
            Pool(t0)->Update();
            if (!decided())
                taker->m_Move.m_nCommand = c.command;  // nothing else runs his command here
        }
        EXPECT_EQ(c.decided, decided()) << c.twoPhones << " " << c.command << " " << c.ball;
        if (c.decided) {
            EXPECT_EQ(CPlacementCornerKick::kUnkickedTwoPhoneFrames, frames);
        }
        ball.m_Status.m_State = FOOTBALL_STATE_NONE;
    }
    SetMatchHost(&host);
}

}  // namespace
