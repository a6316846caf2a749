// A match with two linked teams, a device and a ball, for the team tests.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/system/VarsManager.h"

// Builds a fresh manager and device around one ball for each test, then caches the manager's teams
// and shared status, which stay null until SetUp has run.
class TeamMatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VarsManager::createAllVars();
        device = std::make_unique<CDevice>();
        tm = std::make_unique<CTeamManager>();
        tm->m_pFootBall = &ball;
        tm->m_pDevice = device.get();
        tm->SetupStatusAndInfo();
        t0 = tm->GetTeam(0);
        t1 = tm->GetTeam(1);
        share = tm->GetShareStatus();
    }
    // Moves the position only; direction, ball distance and ball angle keep their old values.
    void Place(CTeam* t, int slot, int x, int z)
    {
        t->GetPlayer(slot)->m_Move.m_vPos = M3DXVector3(x, 0, z);
    }
    // Members are destroyed in reverse order, so tm goes before the device and ball it points to.
    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    CTeam* t0 = nullptr;
    CTeam* t1 = nullptr;
    _TeamShareStatus* share = nullptr;
};
