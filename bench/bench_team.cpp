// One logic frame of both teams' AI: grid coordinates, formation spots for
// the ball, the team AI frame (offside line, jobs, ball chaser, pools).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/VarsManager.h"

namespace {

struct TeamBenchMatch {
    CHeadlessMatchHost host;
    std::unique_ptr<CDevice> device = std::make_unique<CDevice>();
    std::unique_ptr<CFootBall> ball = std::make_unique<CFootBall>();
    std::unique_ptr<CTeamManager> tm = std::make_unique<CTeamManager>();
    int frame = 0;

    TeamBenchMatch()
    {
        SetMatchHost(&host);
        VarsManager::createAllVars();
        Math::SeedRandom(7);
        tm->m_pFootBall = ball.get();
        tm->m_pDevice = device.get();
        tm->SetupStatusAndInfo();
        device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
        for (int side = 0; side < 2; ++side) {
            CTeam* t = tm->GetTeam(side);
            device->GetMatchInfo()->m_nFormation[side] = (uint16_t)(side * 5);
            device->LoadDefaultTeamTactic(t, side * 5);
            t->LoadFormationInfo(side * 5);
            t->SetupPlayersAvailableStatus(AI_TYPE_NORMAL, 1);
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetPosition(M3DXVector3(t->GridToPos(p->m_nBaseCol), 0, t->GridToPos(p->m_nBaseRow)));
            }
        }
        tm->GetShareStatus()->m_eMatchState = MATCH_STATE_NORMAL;
    }
    ~TeamBenchMatch() { SetMatchHost(nullptr); }

    void Frame()
    {
        // The ball sweeps the pitch and back every 600 frames.
        const int f = frame++ % 1200;
        const int bx = f < 600 ? -110000 + 367 * f : 110000 - 367 * (f - 600);
        ball->PutDownFootball(bx, 12000);
        for (int side = 0; side < 2; ++side) {
            CTeam* t = tm->GetTeam(side);
            t->m_sTeamState = t->m_sTeamStateEx = side == 0 ? 1 : -1;
            t->CalGridCoordinates();
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->m_Move.m_nBallDist = CVectorHelper::Distance(bx - p->m_Move.m_vPos.x, 12000 - p->m_Move.m_vPos.z);
            }
            t->SetDefaultPosition(bx >> 8, 12000 >> 8);
        }
        tm->GetTeam(0)->UpdateTeamAI();
        tm->GetTeam(1)->UpdateTeamAI();
        host.UpdateLogicMTime();
    }
};

void BM_TeamAIFrame(benchmark::State& state)
{
    TeamBenchMatch match;
    for (auto _ : state)
        match.Frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TeamAIFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
