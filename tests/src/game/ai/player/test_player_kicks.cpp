// Kick launchers, one-two passes and coach presets.
#include "KickTestFixture.h"

namespace {

// Builds one ready-made ball contact that the launchers turn into a state record. Its fields hold
// distinct values, so a field copied to the wrong place shows up in the checks.
class Kicks : public KickMatchTest {
protected:
    void SetUp() override
    {
        KickMatchTest::SetUp();
        // Shoot writes its rating conditions into this single instance, so it must exist before
        // any shot is launched.
        CGoalRatingManager::Create();
        contact.m_KeyFrame.m_nBehavior = 61;
        contact.m_KeyFrame.m_nLowHeight = -120;
        contact.m_KeyFrame.m_nHighHeight = 900;
        contact.m_vContactOffset = M3DXVector3(300, 0, -200);
        contact.m_nTurnSteps = -2;
        contact.m_bFake = 1;
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, before the match fixture it was created on top
        // of.
        CGoalRatingManager::Destory();
        KickMatchTest::TearDown();
    }
    _PlayerGetBallParam contact;
};

TEST_F(Kicks, ShortPassRecordFromTheContact)
{
    CPlayer* p = Passer(1000, 1000);
    CPlayer* r = Player(0, 9);
    Place(r, 20000, 30000);
    M3DXVector3 target(21000, 0, 31000);
    p->ShortPass(&contact, 77, &target, r, 1);
    ASSERT_EQ(PLAYER_STATE_SHORTPASS, p->m_Move.m_nState);
    const _State_Param_ShortPass& rec = p->m_StateShortPass.m_Param;
    EXPECT_EQ(61, rec.m_nBehavior);
    // The kick direction follows the target, not the receiver: 21000 - 1000 and 31000 - 1000 give
    // (20000, 30000), while the receiver would give (19000, 29000).
    EXPECT_EQ(CVectorHelper::DirFromCoordinate(20000, 30000), rec.m_nKickDir);
    EXPECT_EQ(-2, rec.m_nTurn);
    EXPECT_EQ(M3DXVector3(300, 0, -200), rec.m_vRunUp);
    EXPECT_EQ(-120, rec.m_nContactLow);
    EXPECT_EQ(900, rec.m_nContactHigh);
    EXPECT_EQ(0, rec.m_nResumeState);
    EXPECT_EQ(target, rec.m_vTarget);
    EXPECT_EQ(1, rec.m_bThrough);
    EXPECT_EQ(r, rec.m_pReceiver);
    EXPECT_EQ(77, rec.m_nPower);
    EXPECT_EQ(1, rec.m_bFlat);

    // The kick-off pass goes to the partner's feet with no turn or extras.
    Status().m_eMatchState = MATCH_STATE_KICK_OFF;
    // The same arguments as before, so each difference in the record comes from the kick-off state
    // alone.
    p->ShortPass(&contact, 77, &target, r, 1);
    // This is the same object as rec above, now overwritten, so the checks on the first pass have
    // to come before the second call.
    const _State_Param_ShortPass& ko = p->m_StateShortPass.m_Param;
    EXPECT_EQ(61, ko.m_nBehavior);
    EXPECT_EQ(0, ko.m_nTurn);
    EXPECT_EQ(r->m_Move.m_vPos, ko.m_vTarget);
    EXPECT_EQ(0, ko.m_bThrough);
    EXPECT_EQ(0, ko.m_nPower);
    EXPECT_EQ(0, ko.m_bFlat);
    EXPECT_EQ(-120, ko.m_nContactLow);
}

TEST_F(Kicks, LongPassRecordCarriesTheStyle)
{
    CPlayer* p = Passer();
    // The y of 60 is not a height here but the pass power, which travels inside the target until
    // the state takes it out.
    M3DXVector3 target(-30000, 60, 0);
    p->LongPass(&contact, &target, Player(0, 9), 1);
    ASSERT_EQ(PLAYER_STATE_LONGPASS, p->m_Move.m_nState);
    const _State_Param_LongPass& rec = p->m_StateLongPass.m_Param;
    EXPECT_EQ(12, rec.m_nKickDir);
    // The state takes the pass power out of the target's height.
    EXPECT_EQ(M3DXVector3(-30000, 0, 0), rec.m_vTarget);
    EXPECT_EQ(60, p->m_StateLongPass.m_nPower);
    EXPECT_EQ(Player(0, 9), rec.m_pReceiver);
    EXPECT_EQ(1, rec.m_nKind);
    EXPECT_EQ(1, rec.m_bFlat);
    EXPECT_EQ(900, rec.m_nContactHigh);
}

// A human's curl takes its sign from the held left or right key, and its size is 30, or 45 with
// the skill. The computer's is 20, or 50 with the skill, and its sign comes from the side and the
// aim.
TEST_F(Kicks, FreeKickCurlOfHumanAndComputer)
{
    Status().m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    const struct {
        bool human;
        unsigned keys;   // held by the human
        bool skill;      // database curling skill
        int side;
        // Used for the computer's sign: on side 1 an aim of 5000 gives -20, while -5000 and 0 both
        // give 20. Side 0 mirrors this, so 0 gives -20 there.
        int aimZ;
        int curl;
    } cases[] = {
        {true, KEY_RIGHT, false, 1, 0, 30},     {true, KEY_RIGHT, true, 1, 0, 45},
        {true, KEY_LEFT, false, 1, 0, -30},     {true, KEY_LEFT, true, 1, 0, -45},
        {true, KEY_UP, false, 1, 0, 0},         {true, 0, true, 1, 0, 0},
        {false, 0, false, 1, 5000, -20},        {false, 0, true, 1, 5000, -50},
        {false, 0, false, 1, -5000, 20},        {false, 0, false, 1, 0, 20},
        {false, 0, false, 0, 0, -20},           {false, 0, true, 0, 5000, 50},
    };
    for (const auto& c : cases) {
        CPlayer* p = c.human ? Control(9) : Player(0, 9);
        // All rows share one match, so a pad given out by an earlier human row must be removed or
        // the computer's curl would not be tested.
        if (!c.human)
            p->SetInputHandle(nullptr);
        _PlayerDataBase db{};
        db.data[48] = c.skill ? 1 : 0;
        p->m_pDataBase = &db;
        tm->GetTeam(0)->m_bSide = (int8_t)c.side;
        // The keys must be held before the shot, since the curl is fixed in the record when Shoot
        // is called.
        host.Frame(c.keys);
        M3DXVector3 target(c.side ? 135168 : -135168, 0, c.aimZ);
        p->Shoot(&contact, 80, &target);
        EXPECT_EQ(c.curl, p->m_StateShoot.m_Param.m_nCurve) << c.human << " " << c.keys << " " << c.skill << " "
                                                            << c.side << " " << c.aimZ;
        EXPECT_EQ(80, p->m_StateShoot.m_Param.m_nPower);
        EXPECT_EQ(target, p->m_StateShoot.m_Param.m_vAim);
        // db lives only for this row; the player must not keep a pointer to it after the loop body
        // ends.
        p->m_pDataBase = nullptr;
    }
}

TEST_F(Kicks, ShotRecordsTheGoalRatingConditions)
{
    CGoalRatingManager* rating = CGoalRatingManager::GetInstance();
    CPlayer* p = Passer(100000, 0);
    M3DXVector3 target(135168, 0, 0);
    // The owner's own shot: neither condition.
    Status().m_pBallOwner = p;
    p->Shoot(&contact, 60, &target);
    EXPECT_EQ(0u, rating->m_uInstantShot);
    EXPECT_EQ(0u, rating->m_uDirectFreeKick);
    // A first-time shot.
    Status().m_pBallOwner = nullptr;
    // With nobody owning the ball the same call counts as a first-time shot, which is the only
    // change from the shot before.
    p->Shoot(&contact, 60, &target);
    EXPECT_EQ(1u, rating->m_uInstantShot);
    // A free kick after offside: the direct-free-kick condition, no curl.
    rating->m_uInstantShot = 0;
    // Owning the ball again rules out the first-time condition, so only the free kick can set a
    // flag in this shot.
    Status().m_pBallOwner = p;
    Status().m_eMatchState = MATCH_STATE_OFFSIDE_FREE_KICK;
    p->Shoot(&contact, 60, &target);
    EXPECT_EQ(0u, rating->m_uInstantShot);
    EXPECT_EQ(1u, rating->m_uDirectFreeKick);
    // Curl belongs to the foul free kick; the offside one sets the rating condition but leaves the
    // shot straight.
    EXPECT_EQ(0, p->m_StateShoot.m_Param.m_nCurve);
}

TEST_F(Kicks, OneTwoRunLengthFollowsTheDistanceToTheWall)
{
    const struct {
        // The run equals the distance to the wall, held between 25600 and 38400: 10240 is raised
        // to 25600, 76800 is cut to 38400 and 30000 passes unchanged.
        int wallDist, run;
    } cases[] = {{10240, 25600}, {76800, 38400}, {30000, 30000}};
    for (const auto& c : cases) {
        CPlayer* p = Control(5);
        Place(p, 0, 5000);
        CPlayer* wall = Player(0, 9);
        Place(wall, c.wallDist, 5000);
        // The run starts only from the pad command; the next test shows that another command
        // leaves the player where he is.
        p->m_Move.m_nCommand = PLAYER_COMMAND_INPUTHANDLE;
        p->SetOneTwoPass(wall);
        EXPECT_EQ(p, Status().m_pOneTwoStarter[0]);
        EXPECT_EQ(wall, Status().m_pOneTwoWall[0]);
        EXPECT_EQ(Pad(), Status().m_pOneTwoInput[0]);
        // The starter stands at x 0, so the run length is the x itself, and he keeps his own z of
        // 5000.
        const M3DXVector3 back(c.run, 0, 5000);
        EXPECT_EQ(back, Status().m_vOneTwoReturnDest[0]) << c.wallDist;
        EXPECT_EQ(PLAYER_COMMAND_RUNTO, p->m_Move.m_nCommand);
        EXPECT_EQ(back, p->m_CmdRunTo.m_vDest);
        EXPECT_EQ(1, p->m_CmdRunTo.m_nSpeed);
        EXPECT_EQ(1, p->m_CmdRunTo.m_nAutoTurn);
        // The wall is given his return pass in advance: a through ball of 100 to the starter,
        // aimed at the point he is running to.
        EXPECT_EQ(POWERGUAGE_THROUGH, wall->m_CoachPreset.m_nKind);
        EXPECT_EQ(100, wall->m_CoachPreset.m_nParam);
        EXPECT_EQ(p, wall->m_CoachPreset.m_pTarget);
        EXPECT_EQ(back, wall->m_CoachPreset.m_vPoint);
        EXPECT_TRUE(wall->IsOneTwoPassWall());
        EXPECT_FALSE(p->IsOneTwoPassWall());
        EXPECT_FALSE(Player(1, 9)->IsOneTwoPassWall());
    }
    // Side 1 runs toward -x.
    tm->GetTeam(0)->m_bSide = 0;
    CPlayer* p = Control(5);
    Place(p, 0, 0);
    Place(Player(0, 9), -5000, 0);
    p->m_Move.m_nCommand = PLAYER_COMMAND_INPUTHANDLE;
    p->SetOneTwoPass(Player(0, 9));
    EXPECT_EQ(M3DXVector3(-25600, 0, 0), Status().m_vOneTwoReturnDest[0]);
}

TEST_F(Kicks, OneTwoOfAComputerPlayerOrOutsideThePadCommand)
{
    CPlayer* cpu = Passer();
    CPlayer* wall = Player(0, 9);
    // Without a pad the call leaves starter, wall and preset untouched.
    cpu->SetOneTwoPass(wall);
    EXPECT_EQ(nullptr, Status().m_pOneTwoStarter[0]);
    EXPECT_EQ(nullptr, Status().m_pOneTwoWall[0]);
    EXPECT_EQ(0, wall->m_CoachPreset.m_nKind);

    CPlayer* p = Control(5);
    Place(wall, 10240, 0);
    // A recognisable value, so the check at the end can tell that the return point was not
    // written.
    Status().m_vOneTwoReturnDest[0] = M3DXVector3(1, 2, 3);
    // Outside the pad command the pair and the wall's preset are still stored; only the run and
    // the return point are left out.
    p->m_Move.m_nCommand = PLAYER_COMMAND_WAIT;
    p->SetOneTwoPass(wall);
    EXPECT_EQ(p, Status().m_pOneTwoStarter[0]);
    EXPECT_EQ(wall, Status().m_pOneTwoWall[0]);
    EXPECT_EQ(POWERGUAGE_THROUGH, wall->m_CoachPreset.m_nKind);
    EXPECT_EQ(PLAYER_COMMAND_WAIT, p->m_Move.m_nCommand);
    EXPECT_EQ(M3DXVector3(1, 2, 3), Status().m_vOneTwoReturnDest[0]);
}

TEST_F(Kicks, CoachPresetStoresAndChecks)
{
    CPlayer* p = Player(0, 7);
    EXPECT_EQ(0, p->CheckCoachPresetAction());
    M3DXVector3 point(5, 6, 7);
    p->SetCoachPresetAction(1, 80, Player(0, 9), &point);
    EXPECT_EQ(1, p->m_CoachPreset.m_nKind);
    EXPECT_EQ(80, p->m_CoachPreset.m_nParam);
    EXPECT_EQ(Player(0, 9), p->m_CoachPreset.m_pTarget);
    EXPECT_EQ(point, p->m_CoachPreset.m_vPoint);
    // A null point is accepted and stored as the zero vector, replacing the point of the earlier
    // preset.
    p->SetCoachPresetAction(2, 100, nullptr, nullptr);
    EXPECT_EQ(M3DXVector3(), p->m_CoachPreset.m_vPoint);
    // Kind 0 answers 0 without starting anything.
    p->SetCoachPresetAction(0, 100, Player(0, 9), &point);
    // Taken before the check, so that a kick started despite kind 0 would show as a changed state.
    const int state = p->m_Move.m_nState;
    EXPECT_EQ(0, p->CheckCoachPresetAction());
    EXPECT_EQ(state, p->m_Move.m_nState);
}

}  // namespace
