// The penalty pool: the taker of a penalty in play, the places around the
// box, the shoot-out takers in turn with their commentary lines, the two
// lines at the halfway line, the computer taker's shot power, a shoot-out
// kick nobody can take, the pads a two-phone match names for taker and
// keeper, and the pool emptying itself once the penalty is over.
#include <set>

#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/setpiece/PlacementPenaltyPool.h"
#include "tests/src/game/ai/setpiece/RestartPoolFixture.h"

namespace {

class PenaltyTest : public RestartPoolTest {
protected:
    void SetUp() override
    {
        RestartPoolTest::SetUp();
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            Name(t0->GetPlayer(s), ("Name" + std::to_string(s + 1)).c_str());
            Name(t1->GetPlayer(s), ("Name" + std::to_string(s + 21)).c_str());
        }
    }
    CPlacementPenaltyPool* Pool(CTeam* t) { return static_cast<CPlacementPenaltyPool*>(t->GetPool(AI_POOL_PENALTY)); }
    // Stages a penalty the way the team does at placement state 3: every
    // available player of both sides into the pool, team 0 first.
    void Penalty(CTeam* kicking)
    {
        Restart(MATCH_STATE_PENALTY, kicking, -1, -1);
        host.cues.clear();
        for (CTeam* t : {t0, t1}) {
            t->AssignAllPlayerToPool(AI_POOL_PENALTY, 1, 0);
            Pool(t)->InitializeAction();
        }
    }
    // The stream of the player's surname recording (the host's table).
    static int NameStream(int k) { return 1000 + 10 * k; }
};

TEST_F(PenaltyTest, ShootOutTakersGoFromSlot10DownThenFromTheTopWithTheirLines)
{
    share->m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
    t1->GetPlayer(8)->SetAvailable(0);  // sent off in the match: skipped
    // Kick k is side k % 2's kick number k / 2.
    static const int kOrder[2][13] = {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10, 9},
                                      {10, 9, 7, 6, 5, 4, 3, 2, 1, 0, 10, 9, 7}};
    std::set<int> forms;
    for (int k = 0; k < 26; ++k) {
        share->m_nShootOutKicks = k;
        CTeam* kicking = k % 2 == 0 ? t0 : t1;
        Penalty(kicking);
        const int expected = kOrder[k % 2][k / 2];
        CPlayer* taker = Pool(kicking)->m_pTaker;
        ASSERT_NE(nullptr, taker) << k;
        EXPECT_EQ(expected, taker->m_nSlot) << "kick " << k;
        EXPECT_EQ(taker, share->m_pSetPieceTaker) << k;
        EXPECT_EQ(expected, share->m_nShootOutTakers[k % 10]) << k;
        EXPECT_EQ(PLAYER_COMMAND_PLACEMENT, taker->m_Move.m_nCommand) << k;
        EXPECT_EQ(2, taker->m_CmdPlacement.m_nKind) << k;
        // Every kick goes toward the goal at +x.
        EXPECT_EQ(1, kicking->m_bSide) << k;
        EXPECT_EQ(0, kicking->m_pOpponent->m_bSide) << k;
        EXPECT_EQ(M3DXVector3(104000, 0, 0), taker->m_CmdPlacement.m_vSpot) << k;
        // One of the four lines, each with the taker's name.
        const int n = NameStream(taker->m_nSlot + (kicking == t0 ? 1 : 21));
        const std::vector<std::vector<int>> lines = Lines();
        ASSERT_EQ(1u, lines.size()) << k;
        const std::vector<std::vector<int>> allowed = {
            {4997, n + 463, 4998}, {n + 463, 4999}, {n + 463, 5000}, {5001, n + 462}};
        bool found = false;
        for (size_t f = 0; f < allowed.size(); ++f)
            if (lines[0] == allowed[f]) {
                found = true;
                forms.insert((int)f);
            }
        EXPECT_TRUE(found) << k;
    }
    EXPECT_EQ(4u, forms.size());
}

TEST_F(PenaltyTest, TheShootOutLinesStandAtTheHalfwayLineWhicheverSideKicks)
{
    share->m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
    for (CTeam* kicking : {t0, t1}) {
        share->m_nShootOutKicks = kicking == t0 ? 4 : 5;
        Penalty(kicking);
        for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
            if (t0->GetPlayer(s) != Pool(kicking)->m_pTaker) {
                EXPECT_EQ(M3DXVector3(-2560, 0, (10 * s - 50) * 256), t0->GetPlayer(s)->m_Move.m_vPos) << s;
                EXPECT_EQ(4, t0->GetPlayer(s)->m_Move.m_nDir) << s;
            }
            if (t1->GetPlayer(s) != Pool(kicking)->m_pTaker) {
                EXPECT_EQ(M3DXVector3(2560, 0, (10 * s - 50) * 256), t1->GetPlayer(s)->m_Move.m_vPos) << s;
                EXPECT_EQ(12, t1->GetPlayer(s)->m_Move.m_nDir) << s;
            }
        }
        // The defending keeper on the goal line at +x, facing the field.
        CPlayer* keeper = kicking->m_pOpponent->GetPlayer(0);
        EXPECT_EQ(M3DXVector3(135168, 0, 0), keeper->m_Move.m_vPos);
        EXPECT_EQ(12, keeper->m_Move.m_nDir);
    }
}

TEST_F(PenaltyTest, APenaltyInPlayKeepsEverybodyOutsideTheBoxAndItsArc)
{
    // Formation places deep in the attacked half for both sides.
    _TeamFormation* rec = device->m_FormationData.GetTeamFormationInfo(0);
    for (auto& situation : rec->m_Pos)
        for (auto& row : situation)
            for (auto& col : row)
                for (int i = 0; i < kFormationFieldSlots; ++i) {
                    col[i].m_nCol = 14;
                    col[i].m_nRow = (int8_t)(i % 5 - 2);
                }
    for (int i = 0; i < kFormationFieldSlots; ++i) {
        rec->m_Base[i].m_nCol = 14;
        rec->m_Base[i].m_nRow = (int8_t)(i % 5 - 2);
    }
    for (CTeam* t : {t0, t1})
        t->SetTeamMentality(2);
    for (CTeam* kicking : {t0, t1}) {
        // Everybody crowds the goal the penalty is taken at.
        for (CTeam* t : {t0, t1})
            for (int s = 1; s < CTeam::kFieldPlayers; ++s)
                t->GetPlayer(s)->SetPosition(M3DXVector3(kicking->ConvertPos(120000), 0, 1000 * s));
        Penalty(kicking);
        const int spotX = kicking->ConvertPos(104000);
        EXPECT_EQ(spotX, share->m_nRestartX);
        EXPECT_EQ(0, share->m_nRestartZ);
        EXPECT_EQ(M3DXVector3(spotX, 0, 0), ball.GetPosition());
        // No recorded taker: the highest-numbered available player.
        EXPECT_EQ(kicking->GetPlayer(10), Pool(kicking)->m_pTaker);
        int onTheLine = 0;
        for (CTeam* t : {t0, t1})
            for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                if (p == Pool(kicking)->m_pTaker)
                    continue;
                EXPECT_LE(kicking->ConvertPos(p->m_Move.m_vPos.x), 76800) << t->m_iTeamIndex << " " << s;
                onTheLine += kicking->ConvertPos(p->m_Move.m_vPos.x) == 76800;
            }
        EXPECT_GT(onTheLine, 0);
        CPlayer* keeper = kicking->m_pOpponent->GetPlayer(0);
        EXPECT_EQ(M3DXVector3(kicking->ConvertPos(135168), 0, 0), keeper->m_Move.m_vPos);
        EXPECT_EQ(kicking == t0 ? 12 : 4, keeper->m_Move.m_nDir);
        // The exchange fields start afresh.
        EXPECT_EQ(kicking == t0 ? 1 : 0, share->m_bPenaltySetup[1]);
        EXPECT_EQ(0, share->m_bPenaltySetup[0]);
        EXPECT_EQ(1, share->m_nPenaltySetup[0]);
        EXPECT_EQ(0, share->m_nPenaltySetup[1]);
        EXPECT_EQ(-1, share->m_nPenaltySetup[2]);
        EXPECT_EQ(0, share->m_nPenaltySetup[3]);
    }
    // A recorded taker takes it.
    Restart(MATCH_STATE_PENALTY, t0, -1, -1);
    share->m_pSetPieceTaker = t0->GetPlayer(6);
    Pool(t0)->InitializeAction();
    EXPECT_EQ(t0->GetPlayer(6), Pool(t0)->m_pTaker);
}

TEST_F(PenaltyTest, AComputerTakerShootsWithPower40To80AsTheKickStarts)
{
    int lowest = 1000, highest = -1;
    for (int seed = 1; seed <= 200; ++seed) {
        Penalty(t0);
        Math::SeedRandom(seed);
        share->m_ePlacementState = PLACEMENT_STATE_FINISHED;
        Pool(t1)->OnPlacementStateChange();  // the defending side shoots nothing
        Pool(t0)->OnPlacementStateChange();
        CPlayer* taker = t0->GetPlayer(10);
        ASSERT_EQ(PLAYER_COMMAND_SHOOT, taker->m_Move.m_nCommand) << seed;
        const int power = taker->m_CmdShoot.m_nPower;
        lowest = std::min(lowest, power);
        highest = std::max(highest, power);
        EXPECT_EQ(135168, taker->m_CmdShoot.m_vTarget.x) << seed;
    }
    EXPECT_GE(lowest, 40);
    EXPECT_LE(highest, 80);
    EXPECT_LT(lowest, 45);
    EXPECT_GT(highest, 75);
    // Not before the kick starts, and not for a human outside a two-phone
    // match.
    Penalty(t0);
    Pool(t0)->OnPlacementStateChange();
    EXPECT_EQ(PLAYER_COMMAND_PLACEMENT, t0->GetPlayer(10)->m_Move.m_nCommand);
    t0->GetPlayer(10)->m_nControl = PLAYER_CONTROL_HUMAN;
    share->m_ePlacementState = PLACEMENT_STATE_FINISHED;
    Pool(t0)->OnPlacementStateChange();
    EXPECT_EQ(PLAYER_COMMAND_PLACEMENT, t0->GetPlayer(10)->m_Move.m_nCommand);
}

TEST_F(PenaltyTest, AShootOutKickWithNobodyToTakeItIsAMissAndPlayMovesOn)
{
    share->m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
    share->m_nShootOutKicks = 3;
    share->m_nShootOutResults[3] = 0;
    for (int s = 0; s < CTeam::kFieldPlayers; ++s)
        t1->GetPlayer(s)->SetAvailable(0);
    Penalty(t1);
    EXPECT_EQ(nullptr, Pool(t1)->m_pTaker);
    EXPECT_EQ(nullptr, share->m_pSetPieceTaker);
    EXPECT_EQ(-1, share->m_nShootOutResults[3]);
    EXPECT_EQ(-1, share->m_nShootOutTakers[3]);
    EXPECT_EQ(0, Pool(t1)->m_iCount);
    // The next update ends the kick; the team manager then judges it.
    Pool(t0)->Update();
    Pool(t1)->Update();
    EXPECT_EQ(MATCH_STATE_NORMAL, share->m_eMatchState);
    EXPECT_EQ(-1, share->m_nShootOutResults[3]);
}

class MultiplayerHost : public RecordingMatchHost {
public:
    bool HasMultiPlayerManager() const override { return true; }
};

TEST_F(PenaltyTest, PadsNamedForATwoPhonePenaltyAreBoundOnlyToThisSidesTakerAndKeeper)
{
    MultiplayerHost mp;
    SetMatchHost(&mp);
    CInputManager inputs(nullptr);
    inputs.InitializeInput(2);
    ASSERT_NE(nullptr, inputs.GetInput(1));
    inputs.GetInput(0)->ModifyTeamID(0);
    inputs.GetInput(1)->ModifyTeamID(1);
    inputs.m_nHumanCount[0] = 1;
    inputs.m_nHumanCount[1] = 1;
    t0->m_pInputManager = &inputs;
    t1->m_pInputManager = &inputs;
    const struct {
        int takerPad, keeperPad;
        bool takerBound, keeperBound;
    } cases[] = {
        {0, 1, true, true},
        {1, 0, false, false},    // the other side's pads
        {7, -9, false, false},   // no such pads
        {-1, -1, false, false},  // none named
        {0, 77, true, false},
    };
    for (const auto& c : cases) {
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s)
                t->GetPlayer(s)->SetInputHandle(nullptr);
        share->m_nPenaltyTakerPad = c.takerPad;
        share->m_nPenaltyKeeperPad = c.keeperPad;
        Penalty(t0);
        CPlayer* taker = t0->GetPlayer(10);
        CPlayer* keeper = t1->GetPlayer(0);
        const std::string what = std::to_string(c.takerPad) + "/" + std::to_string(c.keeperPad);
        EXPECT_EQ(c.takerBound ? inputs.GetInput(0) : nullptr, taker->m_pInput) << what;
        EXPECT_EQ(c.keeperBound ? inputs.GetInput(1) : nullptr, keeper->m_pInput) << what;
        // The taker kicks in any case; the keeper waits only with his pad.
        EXPECT_EQ(PLAYER_COMMAND_PLACEMENT, taker->m_Move.m_nCommand) << what;
        EXPECT_EQ(c.keeperBound ? PLAYER_COMMAND_GK_WAIT : PLAYER_COMMAND_WAIT, keeper->m_Move.m_nCommand) << what;
        // Nobody else of either side holds a pad.
        for (CTeam* t : {t0, t1})
            for (int s = 1; s < CTeam::kFieldPlayers; ++s)
                if (t->GetPlayer(s) != taker) {
                    EXPECT_EQ(nullptr, t->GetPlayer(s)->m_pInput) << what << " " << s;
                }
    }
    // In a two-phone match a human taker's shot is given too.
    share->m_nPenaltyTakerPad = 0;
    Penalty(t0);
    share->m_ePlacementState = PLACEMENT_STATE_FINISHED;
    Pool(t0)->OnPlacementStateChange();
    EXPECT_EQ(PLAYER_COMMAND_SHOOT, t0->GetPlayer(10)->m_Move.m_nCommand);
    for (CTeam* t : {t0, t1})
        for (int s = 0; s < CTeam::kFieldPlayers; ++s)
            t->GetPlayer(s)->SetInputHandle(nullptr);
    t0->m_pInputManager = nullptr;
    t1->m_pInputManager = nullptr;
    SetMatchHost(&host);
}

TEST_F(PenaltyTest, ThePoolEmptiesItselfOnceThePenaltyIsOverButNotDuringTheShootOut)
{
    Penalty(t0);
    CPlacementPenaltyPool* pool = Pool(t1);
    ASSERT_EQ(CTeam::kFieldPlayers, pool->m_iCount);
    share->m_eMatchState = MATCH_STATE_NORMAL;
    pool->Update();
    EXPECT_EQ(0, pool->m_iCount);
    pool->Update();  // nothing left to do
    EXPECT_EQ(0, pool->m_iCount);

    share->m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
    Penalty(t0);
    share->m_eMatchState = MATCH_STATE_NORMAL;
    pool->Update();
    EXPECT_EQ(CTeam::kFieldPlayers, pool->m_iCount);
}

}  // namespace

namespace {

TEST_F(PenaltyTest, TheTeamManagerStagesEachShootOutKickThroughThePool)
{
    share->m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
    share->m_nShootOutKicks = 0;
    share->m_eMatchState = MATCH_STATE_NORMAL;
    tm->SetMatchState(MATCH_STATE_PENALTY, t0, -1, -1);
    tm->SetPlacementState(PLACEMENT_STATE_PENDING);
    CPlayer* taker = Pool(t0)->m_pTaker;
    ASSERT_NE(nullptr, taker);
    EXPECT_EQ(10, taker->m_nSlot);
    EXPECT_EQ(PLAYER_COMMAND_PLACEMENT, taker->m_Move.m_nCommand);
    EXPECT_EQ(M3DXVector3(104000, 0, 0), ball.GetPosition());
    EXPECT_EQ(CTeam::kFieldPlayers, Pool(t1)->m_iCount);
    // The kick starts: the computer taker shoots at once.
    tm->SetPlacementState(PLACEMENT_STATE_FINISHED);
    EXPECT_EQ(PLAYER_COMMAND_SHOOT, taker->m_Move.m_nCommand);
    const int power = taker->m_CmdShoot.m_nPower;
    EXPECT_GE(power, 40);
    EXPECT_LE(power, 80);
}

}  // namespace
