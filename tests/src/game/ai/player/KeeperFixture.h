// A match for the goalkeeper tests: two teams (team 0 defends the goal at -x,
// team 1 the goal at +x), a device, a ball the test scripts, scripted pads
// and a host that records commentary streams. Every player starts parked
// out of the way near the halfway line, so each test places only the
// players it looks at.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/team/GoForBallPool.h"
#include "src/game/ai/team/MarkPool.h"
#include "src/game/ai/team/PressPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "tests/src/game/ai/match/input/PadTestHost.h"

class KeeperHost : public ScriptedPadHost {
public:
    void PlayMatchStream(int slot) override { streams.push_back(slot); }
    std::vector<int> streams;
};

class KeeperTest : public ::testing::Test {
protected:
    enum { kGoalLineX = 135168 };

    void SetUp() override
    {
        SetMatchHost(&host);
        MatchHost()->m_flags = IMatchHost::Flags();
        VarsManager::createAllVars();
        device = std::make_unique<CDevice>();
        tm = std::make_unique<CTeamManager>();
        ball = std::make_unique<CFootBall>();
        presenter = std::make_unique<CAnimationManager>();
        camera = std::make_unique<CKXCamera>();
        inputs = std::make_unique<CInputManager>(nullptr);
        CAIBase links;
        links.m_pDevice = device.get();
        links.m_pFootBall = ball.get();
        links.m_pTeamManager = tm.get();
        links.m_pAnimationManager = presenter.get();
        links.m_pKXCamera = camera.get();
        links.m_pInputManager = inputs.get();
        tm->CopyLinks(links);
        tm->m_pDevice = device.get();
        device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
        device->GetMatchInfo()->m_nControlMode = 0;
        tm->SetupStatusAndInfo();
        Team(0)->m_bSide = 1;  // attacks +x: own goal at -x
        Team(1)->m_bSide = 0;  // own goal at +x
        for (int side = 0; side < 2; ++side) {
            Team(side)->m_pInputManager = inputs.get();
            for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
                CPlayer* p = Player(side, slot);
                p->SetAvailable(1);
                p->SetPosition(M3DXVector3(-4000 + 8000 * side, 0, -60000 + 11000 * slot));
                p->m_Move.m_nSpeedWalk = 100;
                p->m_Move.m_nSpeedRun = 250;
                p->m_Move.m_nSpeedFast = 320;
            }
            Team(side)->m_bKeeperRushFlag = 1;
            Team(side)->m_sTeamState = 0;
            Team(side)->m_sTeamStateEx = 0;
        }
        Status().m_eMatchState = MATCH_STATE_NORMAL;
        Status().m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        for (uint8_t& a : abilities)
            a = 70;
        BallAt(0, 0, 0);
        Math::SeedRandom(77);
    }
    void TearDown() override
    {
        inputs.reset();
        SetMatchHost(nullptr);
    }

    CTeam* Team(int side) { return tm->GetTeam(side); }
    CPlayer* Player(int side, int slot) { return Team(side)->GetPlayer(slot); }
    _TeamShareStatus& Status() { return *tm->GetShareStatus(); }

    // The keeper of a side at (x, z), with his own ability bytes, guarding.
    CPlayer* Keeper(int side, int x, int z)
    {
        CPlayer* k = Player(side, 0);
        k->m_pAbility = abilities;
        k->SetPosition(M3DXVector3(x, 0, z));
        k->m_Move.m_vVelocity = M3DXVector3();
        Relate(k);
        return k;
    }
    // Refreshes a player's direction, angle and distance to the ball, as
    // the team manager does every frame.
    void Relate(CPlayer* p)
    {
        const M3DXVector3 d = ball->GetPosition() - p->m_Move.m_vPos;
        p->m_Move.m_nBallDist = CVectorHelper::Distance(d.x, d.z);
        p->m_Move.m_nBallAngle = CVectorHelper::DegreeFromCoordinate(d.x, d.z);
        p->m_Move.m_nBallDir = (uint16_t)CVectorHelper::DirFromCoordinate(d.x, d.z);
    }
    void RelateAll()
    {
        for (int side = 0; side < 2; ++side)
            for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
                Relate(Player(side, slot));
    }
    void Place(CPlayer* p, int x, int z)
    {
        p->SetPosition(M3DXVector3(x, 0, z));
        Relate(p);
    }
    // Every outfield player of a side out of the match.
    void Unavailable(int side)
    {
        for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot)
            Player(side, slot)->SetAvailable(0);
    }

    // The ball at rest at (x, y, z).
    void BallAt(int x, int y, int z)
    {
        ball->ResetStatus();
        ball->m_Status.m_Position = M3DXVector3(x, y, z);
        ball->m_Status.m_PrevPosition = ball->m_Status.m_Position;
        ball->m_nFrameCount = 0;
        ball->m_nCurFrame = 0;
        ball->m_nDestFrame = -1;
        Status().m_pBallOwner = nullptr;
    }
    // The ball moving as kind s along a straight path from a to b in n
    // entries (height h at every entry), now at entry `at`; its target is
    // the last entry.
    void BallLine(FOOTBALLSTATE s, const M3DXVector3& a, const M3DXVector3& b, int n, int at = 0)
    {
        ball->ResetStatus();
        for (int i = 0; i < n; ++i) {
            const int64_t t = n > 1 ? i : 0, d = n > 1 ? n - 1 : 1;
            ball->m_Trajectory[i] = M3DXVector3((int32_t)(a.x + (b.x - a.x) * t / d),
                                                (int32_t)(a.y + (b.y - a.y) * t / d),
                                                (int32_t)(a.z + (b.z - a.z) * t / d));
        }
        ball->m_nFrameCount = n;
        ball->m_nCurFrame = at;
        ball->m_nPrevFrame = at;
        ball->m_nFrameMs = 0;
        ball->m_nPrevFrameMs = 0;
        ball->m_nDestFrame = n - 1;
        ball->m_DestPos = ball->m_Trajectory[n - 1];
        ball->m_nTargetFrame = n - 1;
        ball->m_TargetPos = ball->m_Trajectory[n - 1];
        ball->m_nReachFrame = n - 1;
        ball->m_Status.m_State = s;
        ball->m_Status.m_Position = ball->m_Trajectory[at];
        ball->m_Status.m_PrevPosition = ball->m_Trajectory[at];
        ball->m_Status.m_Velocity =
            n > 1 ? ball->m_Trajectory[at + 1 < n ? at + 1 : at] - ball->m_Trajectory[at > 0 && at + 1 >= n ? at - 1 : at]
                  : M3DXVector3();
        Status().m_pBallOwner = nullptr;
    }
    // Gives the ball to p at his feet.
    void Own(CPlayer* p)
    {
        BallAt(p->m_Move.m_vPos.x + 300, 0, p->m_Move.m_vPos.z);
        Status().m_pBallOwner = p;
    }

    KeeperHost host;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CFootBall> ball;
    std::unique_ptr<CAnimationManager> presenter;
    std::unique_ptr<CKXCamera> camera;
    std::unique_ptr<CInputManager> inputs;
    uint8_t abilities[CTeam::kAbilityBytes] = {};
};
