// Scenario "formation": both teams keep their formation while a scripted ball
// travels from one penalty area to the other and then stops. Every second it
// prints the ball's cell and, per team, each outfield player's formation
// spot and where he stands, so that the shape can be followed by eye.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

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
#include "tools/match/Scenario.h"

namespace {

enum {
    kFrameMs = 33,
    kFramesPerSecond = 30,
    kStartX = -110000,      // inside team 0's penalty area
    kEndX = 110000,         // inside team 1's penalty area
    kTravelFrames = 600,    // 20 s of travel
    kRestFrames = 300,      // then 10 s at rest
    kBallZ = 12000,
    kDefaultFormation0 = 0,
    kDefaultFormation1 = 5,
};

// The archives the device reads "form.bin" and "ai.bin" from.
class CFormationArchives {
public:
    CFormationArchives()
    {
        InitPathRoots();
        m_main = std::make_unique<CResFile>();
        if (m_main->Open("res.pak"))
            m_manager.AddResFile(m_main.get(), 1);
        else
            m_main.reset();
        SetGameResourceManager(&m_manager);
    }
    ~CFormationArchives()
    {
        SetGameResourceManager(nullptr);
        if (m_main)
            m_manager.RemoveResFile(m_main.get());
    }

private:
    CResourceManager m_manager;
    std::unique_ptr<CResFile> m_main;
};

void PrintTeam(FILE* out, const char* name, CTeam* t)
{
    std::fprintf(out, "  %s", name);
    for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
        const CPlayer* p = t->GetPlayer(s);
        const char* job = "-";
        if (const CAIPool* pool = p->m_Move.m_pPool) {
            switch (const_cast<CAIPool*>(pool)->GetType()) {
            case AI_POOL_FORMATION: job = "F"; break;
            case AI_POOL_GOFORBALL: job = "G"; break;
            case AI_POOL_DRIBBLE: job = "D"; break;
            default: job = "?"; break;
            }
        }
        std::fprintf(out, " %d%s c%d s%d spot(%d,%d) at(%d,%d) v%d", s, job, p->m_Move.m_nCommand, p->m_Move.m_nState, p->m_Move.m_nTargetX / 256, p->m_Move.m_nTargetZ / 256,
                     p->m_Move.m_vPos.x / 256, p->m_Move.m_vPos.z / 256,
                     CVectorHelper::Distance(p->m_Move.m_vVelocity.x, p->m_Move.m_vVelocity.z));
    }
    std::fprintf(out, "\n");
}

int RunFormation(int argc, char** argv, FILE* out)
{
    int formation[2] = {kDefaultFormation0, kDefaultFormation1};
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--formations") {
            formation[0] = std::atoi(argv[i + 1]);
            if (i + 2 < argc)
                formation[1] = std::atoi(argv[i + 2]);
        }
    }
    for (int& f : formation)
        if (f < 0 || f >= kFormationCount)
            f = 0;
    CFormationArchives archives;
    CHeadlessMatchHost host(kFrameMs);
    SetMatchHost(&host);
    VarsManager::createAllVars();
    Math::SeedRandom(1);
    auto device = std::make_unique<CDevice>();
    auto ball = std::make_unique<CFootBall>();
    auto tm = std::make_unique<CTeamManager>();
    tm->m_pFootBall = ball.get();
    tm->m_pDevice = device.get();
    tm->SetupStatusAndInfo();
    _TeamShareStatus* share = tm->GetShareStatus();
    _NewMatchInfo* info = device->GetMatchInfo();
    info->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
    for (int side = 0; side < 2; ++side) {
        CTeam* t = tm->GetTeam(side);
        info->m_nFormation[side] = (uint16_t)formation[side];
        device->LoadDefaultTeamTactic(t, formation[side]);
        // A squad of plain players (no database is read here): attributes
        // around 70, a keeper in squad record 0.
        t->m_TeamInfo.data[_TeamDataBase::kPlayerCount] = CTeam::kFieldPlayers;
        for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
            _PlayerDataBase& rec = t->m_SquadPlayers[k];
            for (int a = 0; a < 14; ++a)
                rec.data[_PlayerDataBase::kAbilities + a] = (uint8_t)(64 + (k * 3 + a) % 12);
            rec.data[_PlayerDataBase::kAbilities + 11] = 180;
            DataBaseLayout::PutU16(rec.data + _PlayerDataBase::kPositionFlags, k == 0 ? 1 : 2);
            t->m_LineUp[k].squadRecord = (uint8_t)k;
        }
        t->BackupPlayerAbility();
        t->UpdatePlayerStatisticBySubstitutions();
        t->LoadFormationInfo(formation[side]);
        t->SetupPlayersAvailableStatus(AI_TYPE_NORMAL, 1);
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* p = t->GetPlayer(s);
            p->SetPosition(M3DXVector3(t->GridToPos(p->m_nBaseCol), 0, t->GridToPos(p->m_nBaseRow)));
        }
    }
    share->m_eMatchState = MATCH_STATE_NORMAL;
    share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
    std::fprintf(out, "formation scenario: team 0 formation %d, team 1 formation %d; ball %d -> %d in %d s, then rests\n",
                 formation[0], formation[1], kStartX / 256, kEndX / 256, kTravelFrames / kFramesPerSecond);
    CTeam* teams[2] = {tm->GetTeam(0), tm->GetTeam(1)};
    int lastCell = 99;
    for (int frame = 0; frame <= kTravelFrames + kRestFrames; ++frame) {
        const int f = frame < kTravelFrames ? frame : kTravelFrames;
        const int bx = kStartX + (int)((int64_t)(kEndX - kStartX) * f / kTravelFrames);
        ball->PutDownFootball(bx, kBallZ);
        // Team 0 plays toward +x with the ball; team 1 defends.
        teams[0]->m_sTeamState = teams[0]->m_sTeamStateEx = 1;
        teams[1]->m_sTeamState = teams[1]->m_sTeamStateEx = -1;
        for (CTeam* t : teams) {
            t->CalGridCoordinates();
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->m_Move.m_nBallDist = CVectorHelper::Distance(bx - p->m_Move.m_vPos.x, kBallZ - p->m_Move.m_vPos.z);
                p->m_Move.m_nBallDir =
                    (uint16_t)CVectorHelper::DirFromCoordinate(bx - p->m_Move.m_vPos.x, kBallZ - p->m_Move.m_vPos.z);
            }
        }
        for (CTeam* t : teams)
            t->SetDefaultPosition(bx >> 8, kBallZ >> 8);
        for (CTeam* t : teams)
            t->UpdateTeamAI();
        for (CTeam* t : teams)
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->UpdatePlayerAI();
                p->UpdateFatigue();
                p->UpdatePosition();
            }
        host.UpdateLogicMTime();
        const int cell = teams[0]->PosToGrid(bx);
        if (frame % kFramesPerSecond == 0 || cell != lastCell) {
            std::fprintf(out, "t=%5.1fs ball x=%d z=%d cell %d%s\n", frame * kFrameMs / 1000.0, bx / 256, kBallZ / 256,
                         cell, cell != lastCell ? " (new cell)" : "");
            PrintTeam(out, "team0", teams[0]);
            PrintTeam(out, "team1", teams[1]);
            lastCell = cell;
        }
    }
    SetMatchHost(nullptr);
    return 0;
}

MatchScenarioRegistrar reg("formation",
                           "both teams keep their formation spots while a scripted ball crosses the pitch "
                           "[--formations F0 F1]",
                           RunFormation);

}  // namespace
