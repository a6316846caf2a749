// A match camera linked to a fresh match (device, team manager, ball) for
// the camera tests, with the tuning variables and the set-piece statics
// the camera reads put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PlacementCornerKick.h"
#include "src/game/ai/setpiece/PlacementFreekick.h"
#include "src/game/ai/setpiece/PlacementGoalKick.h"
#include "src/game/ai/setpiece/PlacementThrowIn.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/scene/PresenterTestUtil.h"

namespace cameratest {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        presentertest::MakeMatch(ball, device, tm, presenter);
        cam.m_pDevice = device.get();
        cam.m_pTeamManager = tm.get();
        cam.m_pFootBall = &ball;
        tm->m_ShareStatus.m_pBallOwner = nullptr;
        tm->m_ShareStatus.m_pLastBallOwner = nullptr;
        ball.m_Status.m_Velocity = M3DXVector3();
        ClearStatics();
    }
    void TearDown() override { ClearStatics(); }

    static void ClearStatics()
    {
        CPlacementCornerKick::s_pKickPlayer = nullptr;
        CPlacementCornerKick::s_pPVPlayer = nullptr;
        CPlacementFreekick::s_pKickPlayer = nullptr;
        CPlacementFreekick::s_pPVPlayer = nullptr;
        CPlacementGoalKick::s_pKickPlayer = nullptr;
        CPlacementGoalKick::s_pPVPlayer = nullptr;
        CPlacementThrowIn::s_pPVPlayer = nullptr;
        CKXCamera::s_cpt = 0;
    }

    static void SetVar(int index, int value) { VarsManager::m_Vars[index].value = value; }

    // Player slot of a side, placed at a render position.
    CPlayer* PlayerAt(int side, int slot, int x, int z, int facing = 0)
    {
        CPlayer* p = &tm->GetTeam(side)->m_Players[slot];
        p->m_Action.m_vRenderPos = M3DXVector3(x, 0, z);
        p->m_Move.m_vPos = M3DXVector3(x * 16, 0, z * 16);
        p->m_Move.m_nAngle = (uint16_t)facing;
        return p;
    }

    // Ball at a render position (match units x 16).
    void BallAt(int x, int y, int z) { ball.m_Status.m_Position = M3DXVector3(x * 16, y * 16, z * 16); }

    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CAnimationManager> presenter;
    CKXCamera cam;
};

}  // namespace cameratest
