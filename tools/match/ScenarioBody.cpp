// Scenario "body": five players of one team, with speed and acceleration
// abilities from 50 to 100, sprint from standing along the pitch for eight
// seconds and then walk. Every second it prints each one's distance run, his
// speed, his clip (from the sample clip library) and its time, and his
// fatigue, so that the acceleration impulse, the top speeds the abilities
// allow and the run clip's loops can be followed by eye.
//   tolvane_match --scenario body [--cpu-speed PERCENT]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/m3d/M3DXAnimation.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/VarsManager.h"
#include "tools/match/Scenario.h"

namespace {

enum {
    kFrameMs = 33,
    kFramesPerSecond = 30,
    kSprintFrames = 8 * kFramesPerSecond,
    kWalkFrames = 4 * kFramesPerSecond,
    kRunners = 5,
    kBehaviorWalk = 1,
    kBehaviorRunFast = 3,
    kVarCPUSpeed = 379,
};

class CBodyArchives {
public:
    CBodyArchives()
    {
        InitPathRoots();
        m_main = std::make_unique<CResFile>();
        if (m_main->Open("res.pak"))
            m_manager.AddResFile(m_main.get(), 1);
        else
            m_main.reset();
        SetGameResourceManager(&m_manager);
    }
    ~CBodyArchives()
    {
        SetGameResourceManager(nullptr);
        if (m_main)
            m_manager.RemoveResFile(m_main.get());
    }
    bool Loaded() const { return m_main != nullptr; }

private:
    CResourceManager m_manager;
    std::unique_ptr<CResFile> m_main;
};

int RunBody(int argc, char** argv, FILE* out)
{
    int cpuSpeed = -1;
    for (int i = 0; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--cpu-speed") == 0)
            cpuSpeed = std::atoi(argv[i + 1]);

    CBodyArchives archives;
    VarsManager::createAllVars();
    if (cpuSpeed >= 0)
        VarsManager::setVarClamped(kVarCPUSpeed, cpuSpeed);
    CHeadlessMatchHost host(kFrameMs);
    SetMatchHost(&host);
    // The key-frame table and the clip library the presenter gives in the game.
    CScenarioClips clipSet;
    CPlayerAnimationLibrary& library = *clipSet.Library();

    CFootBall ball;
    auto device = std::make_unique<CDevice>();
    device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
    auto tm = std::make_unique<CTeamManager>();
    tm->m_pFootBall = &ball;
    tm->m_pDevice = device.get();
    tm->SetupStatusAndInfo();
    tm->GetShareStatus()->m_eMatchState = MATCH_STATE_NORMAL;
    CTeam* team = tm->GetTeam(0);
    team->m_bSide = 1;
    team->m_sTeamState = 1;  // in possession: the attack acceleration set

    std::fprintf(out, "body: %d runners, clips %s, CPU speed %d %%\n", kRunners,
                 archives.Loaded() ? "from res.pak" : "missing (one-frame clips)", VarsManager::getVar(kVarCPUSpeed));
    CPlayer* runners[kRunners];
    for (int i = 0; i < kRunners; ++i) {
        const int slot = i + 1;
        team->m_LineUp[slot].squadRecord = (uint8_t)slot;
        CPlayer* p = team->GetPlayer(slot);
        p->SetAvailable(1);
        p->SetupPlayerDataBaseAndStatistic(slot);
        const int ability = 50 + i * 12 + (i == kRunners - 1 ? 2 : 0);  // 50, 62, 74, 86, 100
        team->m_PlayerAbility[slot][2] = (uint8_t)ability;   // speed
        team->m_PlayerAbility[slot][6] = (uint8_t)ability;   // stamina
        team->m_PlayerAbility[slot][12] = (uint8_t)ability;  // acceleration
        p->SetAnimationLibrary(&library);
        p->UpdateRunSpeeds();
        p->m_Move.m_vPos = M3DXVector3(-120000, 0, -40000 + i * 20000);
        p->m_Move.m_vVelocity = M3DXVector3(1, 0, 0);
        p->SetRotation(16384);
        p->m_Move.m_nState = PLAYER_STATE_RUNTO;
        p->m_Move.m_nSpeed = p->m_Move.m_nSpeedFast;
        p->SetBehavior(kBehaviorRunFast, 0);
        runners[i] = p;
        std::fprintf(out, "  runner %d: ability %d, run %d, fast %d\n", slot, ability, p->m_Move.m_nSpeedRun,
                     p->m_Move.m_nSpeedFast);
    }

    for (int frame = 1; frame <= kSprintFrames + kWalkFrames; ++frame) {
        host.UpdateLogicMTime();
        for (CPlayer* p : runners) {
            if (frame == kSprintFrames + 1) {
                p->m_Move.m_nSpeed = p->m_Move.m_nSpeedWalk;
                p->SetBehavior(kBehaviorWalk, 0);
            } else if (frame <= kSprintFrames) {
                p->m_Move.m_nSpeed = p->m_Move.m_nSpeedFast;
            }
            p->UpdateFatigue();
            p->UpdatePosition();
            p->AdvanceFrame();
        }
        if (frame % kFramesPerSecond)
            continue;
        std::fprintf(out, "t=%2ds\n", frame / kFramesPerSecond);
        for (CPlayer* p : runners) {
            const int run = p->m_Move.m_vPos.x + 120000;
            std::fprintf(out, "  %d: %5.1f m  speed %4d  clip %3d time %6d loops %d  fatigue %d\n", p->m_nSlot,
                         run / 2560.0, (int)p->m_Move.m_fSpeed, p->m_Action.m_nAction, p->m_Action.m_nActionTime,
                         p->m_Action.m_nActionLoops, p->GetCurrentFatigue());
        }
    }
    SetMatchHost(nullptr);
    return 0;
}

MatchScenarioRegistrar reg("body", "five runners of rising ability sprint, then walk", RunBody);

}  // namespace
