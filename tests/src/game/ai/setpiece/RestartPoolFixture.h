// Two full computer-run teams, a recording host and the helpers the
// goal-kick, corner and penalty pool tests share: team 0 attacks +x, team 1
// attacks -x; a restart is staged the way the team does it (team 0's pool
// first, then team 1's).
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "src/game/ai/match/TeamShareStatus.h"
#include "tests/src/game/ai/player/ContactFixture.h"

class RestartPoolTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        host.SetFrameTime(33);
        device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
        device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_SIDE;
        t0->m_bSide = 1;
        t1->m_bSide = 0;
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
                p->m_nFormationPost = 0;
                p->m_Move.m_nSpeedRun = 250;
                p->m_Move.m_nSpeedWalk = 100;
                // Spread over the team's own half, in its own frame.
                p->SetPosition(M3DXVector3(t->ConvertPos(-8000 - 9000 * (s % 5)), 0, -30000 + 6000 * s));
            }
        share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
    }

    // Gives the player a surname the recording host knows ("Name<k>").
    void Name(CPlayer* p, const char* name)
    {
        const int k = p->GetTeamID() * 11 + p->m_nSlot;
        std::fill(std::begin(records[k].data), std::end(records[k].data), 0);
        std::copy(name, name + std::min<size_t>(std::strlen(name), 16), records[k].data + _PlayerDataBase::kName);
        p->m_pDataBase = &records[k];
    }

    // The restart as the match driver leaves it before the pools stage it.
    void Restart(MATCH_STATE state, CTeam* awarded, int x, int z, PLACEMENT_STATE placement = PLACEMENT_STATE_PENDING)
    {
        share->m_eMatchState = state;
        share->m_ePlacementState = placement;
        share->m_pAwardedTeam = awarded;
        share->m_pSetPieceTaker = nullptr;
        share->m_nRestartX = x;
        share->m_nRestartZ = z;
        share->m_nFramesSinceSetMatchState = 0;
    }

    // Stages the pool of the given type in both teams, team 0 first.
    void Stage(AI_POOL_TYPE type)
    {
        t0->GetPool(type)->InitializeAction();
        t1->GetPool(type)->InitializeAction();
    }

    // Refreshes every player's direction, angle and distance to the ball,
    // as the match driver does each frame.
    void RefreshBallRelations()
    {
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s)
                UpdateBallRelation(t->GetPlayer(s));
    }

    // The stream slots of every concatenated line played so far.
    std::vector<std::vector<int>> Lines() const
    {
        std::vector<std::vector<int>> out;
        for (const auto& c : host.cues)
            if (c.kind == 'c')
                out.push_back(c.slots);
        return out;
    }

    _PlayerDataBase records[22];
};
