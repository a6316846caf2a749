// A match set up for the defending team's tests: team 0 (attacking +x, its
// own goal at -x) defends against team 1; both teams are computer-run unless
// a test gives a side human pads; team 0's five defence lines are used.
#pragma once

#include <memory>

#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/team/MarkPool.h"
#include "src/game/ai/team/PressPool.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

class DefenceTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        TeamMatchTest::SetUp();
        inputs = std::make_unique<CInputManager>(nullptr);
        inputs->m_nHumanCount[0] = inputs->m_nHumanCount[1] = 0;
        for (CTeam* t : {t0, t1}) {
            t->m_pInputManager = inputs.get();
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
                p->m_Move.m_nState = PLAYER_STATE_WAIT;
                p->m_nCoverSlot = -1;
            }
        }
        // Team 0 deep in its half, team 1 spread in midfield.
        for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
            Place(t0, s, -110000 + 2000 * s, -40000 + 8000 * s);
            Place(t1, s, 20000 + 3000 * s, -40000 + 8000 * s);
            t0->GetPlayer(s)->m_Move.m_nBallDist = 100000;
            t1->GetPlayer(s)->m_Move.m_nBallDist = 100000;
        }
        Place(t0, 0, -130000, 0);
        Place(t1, 0, 130000, 0);
        share->m_eMatchState = MATCH_STATE_NORMAL;
        ball.PutDownFootball(0, 0);
        const int lines[CTeam::kDefenceLines] = {-120000, -100000, -80000, -60000, -40000, -20000};
        for (int k = 0; k < CTeam::kDefenceLines; ++k)
            t0->m_iDefenceLineX[k] = lines[k];
        // The attackers' offside line far up, so nobody stands offside.
        t1->m_iOffsideLineX = -130000;
        t0->m_iOffsideLineX = 130000;
        // The offside trap off, as the default tactics have it.
        t0->SetTeamTactic(19, 1);
        t1->SetTeamTactic(19, 1);
        // Field area 2 (attacking centre) out of reach of every column.
        SetAIParam(0, 20);
        M0 = static_cast<CMarkPool*>(t0->GetPool(AI_POOL_MARK));
        P0 = static_cast<CPressPool*>(t0->GetPool(AI_POOL_PRESS));
    }
    void TearDown() override
    {
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s)
                t->GetPlayer(s)->SetInputHandle(nullptr);
        for (CTeam* t : {t0, t1})
            t->m_pInputManager = nullptr;
        inputs.reset();
    }

    void SetAIParam(int word, int value) { const_cast<int*>(device->m_AIInfo.GetAIParamBlock())[word] = value; }
    void Humans(CTeam* t, int n) { inputs->m_nHumanCount[t->m_iTeamIndex] = n; }
    static void Var(int index, int value) { VarsManager::setVarClamped(index, value); }
    CPlayer* A(int slot) { return t1->GetPlayer(slot); }  // an attacker
    CPlayer* D(int slot) { return t0->GetPlayer(slot); }  // a defender
    void Put(CPlayer* p, int x, int z, int dir = 0)
    {
        p->m_Move.m_vPos = M3DXVector3(x, 0, z);
        p->m_Move.m_nDir = (uint16_t)dir;
        p->m_Move.m_nAngle = (uint16_t)(dir * 4096);
    }
    void Owner(CPlayer* p) { share->m_pBallOwner = p; }
    // Every outfield player of team 0 far from the action, at x.
    void ClearDefenders(int x = -20000)
    {
        for (int s = 1; s < CTeam::kFieldPlayers; ++s)
            Put(D(s), x, -80000 + 16000 * (s % 10));
    }

    std::unique_ptr<CInputManager> inputs;
    CMarkPool* M0 = nullptr;
    CPressPool* P0 = nullptr;
};
