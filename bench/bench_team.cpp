// One logic frame of both teams' AI: grid coordinates, formation spots for
// the ball, the team AI frame (offside line, jobs, ball chaser, pools); and
// the same frame with the 22 players' own step (state, fatigue, movement).
// Formations and AI parameters come from the sample data's "res.pak"
// (TOLVANE_DATA_DIR, else this build's data folder).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/VarsManager.h"

namespace {

// The sample data's main archive, open for the lifetime of one benchmark.
struct SampleArchive {
    // Declared before main, so the archive object is destroyed first; the destructor body has
    // taken it out of the manager by then.
    CResourceManager manager;
    std::unique_ptr<CResFile> main = std::make_unique<CResFile>();
    SampleArchive()
    {
#ifdef TOLVANE_BENCH_DATA_DIR
        // The last argument 0 keeps a TOLVANE_DATA_DIR that is already set, so the build's folder
        // is only the fallback.
        setenv("TOLVANE_DATA_DIR", TOLVANE_BENCH_DATA_DIR, 0);
#endif
        InitPathRoots();
        if (main->Open("res.pak"))
            manager.AddResFile(main.get(), 1);
        else {
            // The run goes on without the archive, and the reset pointer tells the destructor that
            // there is nothing to remove.
            std::fprintf(stderr, "bench_team: no res.pak in the data folder; formations are empty\n");
            main.reset();
        }
        SetGameResourceManager(&manager);
    }
    ~SampleArchive()
    {
        // The global pointer is cleared first, because the manager it points to dies with this
        // object.
        SetGameResourceManager(nullptr);
        if (main)
            manager.RemoveResFile(main.get());
    }
};

// The order of the members matters: the archive is opened before the AI objects exist and closed
// after them, and tm, which holds raw pointers to ball and device, is destroyed before both.
struct TeamBenchMatch {
    SampleArchive archive;
    CHeadlessMatchHost host;
    std::unique_ptr<CDevice> device = std::make_unique<CDevice>();
    std::unique_ptr<CFootBall> ball = std::make_unique<CFootBall>();
    std::unique_ptr<CTeamManager> tm = std::make_unique<CTeamManager>();
    int frame = 0;

    TeamBenchMatch()
    {
        SetMatchHost(&host);
        VarsManager::createAllVars();
        // A fixed seed gives each run the same starting point for its random numbers.
        Math::SeedRandom(7);
        tm->m_pFootBall = ball.get();
        tm->m_pDevice = device.get();
        tm->SetupStatusAndInfo();
        device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
        for (int side = 0; side < 2; ++side) {
            CTeam* t = tm->GetTeam(side);
            // Side 0 plays formation 0 and side 1 formation 5.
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

    void Frame(bool players = false)
    {
        // The ball sweeps the pitch and back every 600 frames.
        const int f = frame++ % 1200;
        // One way takes 600 frames, the full cycle 1200: f = 0 gives -110000, 599 gives 109833,
        // 600 gives 110000 and 1199 gives -109833.
        const int bx = f < 600 ? -110000 + 367 * f : 110000 - 367 * (f - 600);
        ball->PutDownFootball(bx, 12000);
        for (int side = 0; side < 2; ++side) {
            CTeam* t = tm->GetTeam(side);
            t->m_sTeamState = t->m_sTeamStateEx = side == 0 ? 1 : -1;
            t->CalGridCoordinates();
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                // Distance on the ground plane (x and z), refreshed for both sides before either
                // team's AI runs.
                p->m_Move.m_nBallDist = CVectorHelper::Distance(bx - p->m_Move.m_vPos.x, 12000 - p->m_Move.m_vPos.z);
            }
            // The shift divides by 256 and rounds down: 12000 becomes 46 and -110000 becomes -430.
            t->SetDefaultPosition(bx >> 8, 12000 >> 8);
        }
        tm->GetTeam(0)->UpdateTeamAI();
        tm->GetTeam(1)->UpdateTeamAI();
        if (players)
            for (int side = 0; side < 2; ++side)
                for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                    CPlayer* p = tm->GetTeam(side)->GetPlayer(s);
                    p->UpdatePlayerAI();
                    p->UpdateFatigue();
                    p->UpdatePosition();
                }
        host.UpdateLogicMTime();
    }
};

void BM_TeamAIFrame(benchmark::State& state)
{
    // Built outside the loop, so set-up is not timed; players and ball carry on from one iteration
    // to the next.
    TeamBenchMatch match;
    for (auto _ : state)
        match.Frame();
    // One item is one frame, so the reported item rate reads as frames per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TeamAIFrame)->Unit(benchmark::kMicrosecond);

void BM_TeamAIAndPlayersFrame(benchmark::State& state)
{
    TeamBenchMatch match;
    for (auto _ : state)
        match.Frame(true);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TeamAIAndPlayersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
