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
#include "src/game/ai/team/SupportPool.h"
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
    // Then 12 s at rest. The ball stops at the feet of side 0's chaser, who
    // takes it and holds it for about a second before he shoots; a forward
    // run to the offside line that a supporter starts meanwhile, his wait
    // there and his walk back to his spot take about 10 s.
    kRestFrames = 360,
    kBallZ = 12000,
    kDefaultFormation0 = 0,
    kDefaultFormation1 = 5,
};


const char* StateName(int state)
{
    switch (state) {
    case PLAYER_STATE_WAIT: return "stand";
    case PLAYER_STATE_TURNON: return "turn";
    case PLAYER_STATE_RUNTO: return "run";
    default: return "other";
    }
}

const char* JobName(CPlayer* p)
{
    CAIPool* pool = p->m_Move.m_pPool;
    if (!pool)
        return "-";
    switch (pool->GetType()) {
    case AI_POOL_FORMATION: return "F";
    case AI_POOL_GOFORBALL: return "G";
    case AI_POOL_DRIBBLE: return "D";
    case AI_POOL_MARK: return "M";
    case AI_POOL_PRESS: return "P";
    case AI_POOL_SUPPORT: return "S";
    default: return "?";
    }
}

int OffSpot(const CPlayer* p)
{
    return CVectorHelper::Distance(p->m_Move.m_nTargetX - p->m_Move.m_vPos.x, p->m_Move.m_nTargetZ - p->m_Move.m_vPos.z);
}

// What one outfield player did, measured from his positions frame by frame.
struct Track {
    int step = 0;       // this frame's movement, units per 50 ms
    int topStep = 0;    // the fastest frame so far
    int overFast = 0;   // frames faster than his fast speed allows
    int stuckTurn = 0;  // frames in a turn that has not moved on
    int topSnap = 0;    // the longest placement onto a destination on arrival
};

// One line per player: job, state, formation spot, position, distance from
// the spot and speed against his run and fast speeds (all in units / 256,
// speeds in units per 50 ms).
void PrintTeamTable(FILE* out, const char* name, CTeam* t, const Track* track)
{
    std::fprintf(out, "  %s  slot job state  spot         at           off  speed (run/fast)\n", name);
    for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
        CPlayer* p = t->GetPlayer(s);
        std::fprintf(out, "  %s  %4d  %s  %-5s (%4d,%4d)  (%4d,%4d)  %4d  %3d (%d/%d)\n", name, s, JobName(p),
                     StateName(p->m_Move.m_nState), p->m_Move.m_nTargetX / 256, p->m_Move.m_nTargetZ / 256,
                     p->m_Move.m_vPos.x / 256, p->m_Move.m_vPos.z / 256, OffSpot(p) / 256, track[s].step,
                     p->m_Move.m_nSpeedRun, p->m_Move.m_nSpeedFast);
    }
}

// One line per team: how many run, turn and stand, the mean distance from
// the spots and the fastest player this frame.
void PrintTeamLine(FILE* out, const char* name, CTeam* t, const Track* track)
{
    int n[3] = {0, 0, 0};
    int off = 0, top = 0, topSlot = 0;
    for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
        CPlayer* p = t->GetPlayer(s);
        const int st = p->m_Move.m_nState;
        ++n[st == PLAYER_STATE_RUNTO ? 0 : st == PLAYER_STATE_TURNON ? 1 : 2];
        off += OffSpot(p) / 256;
        if (track[s].step > top) {
            top = track[s].step;
            topSlot = s;
        }
    }
    std::fprintf(out, "  %s: %d running, %d turning, %d standing; mean off-spot %d; fastest #%d at %d (fast %d)\n",
                 name, n[0], n[1], n[2], off / (CTeam::kFieldPlayers - 1), topSlot, top,
                 t->GetPlayer(topSlot > 0 ? topSlot : 1)->m_Move.m_nSpeedFast);
}

// A safety net for the turn state: a turn that has not moved on for this
// long is finished here (facing turned, the paused run resumed), counted and
// reported, so that a stuck turn shows in the summary instead of hiding runs.
enum { kStuckTurnFrames = 45 };

bool FinishStuckTurn(CPlayer* p, Track& tr)
{
    if (p->m_Move.m_nState != PLAYER_STATE_TURNON || p->m_pCurState != &p->m_StateTurnOn ||
        p->m_StateTurnOn.IsComplete() || p->m_StateTurnOn.m_nElapsedMs != 0) {
        tr.stuckTurn = 0;
        return false;
    }
    if (++tr.stuckTurn < kStuckTurnFrames)
        return false;
    tr.stuckTurn = 0;
    const int dir = p->m_StateTurnOn.m_nTargetDir >= 0 ? p->m_StateTurnOn.m_nTargetDir & 15 : p->m_Move.m_nBallDir;
    p->SetRotation(dir << 12);
    p->m_StateTurnOn.SetComplete(true);
    if (p->m_StateTurnOn.m_nResumeState == PLAYER_STATE_RUNTO)
        p->ResumeState(PLAYER_STATE_RUNTO);
    return true;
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
    CScenarioArchives archives;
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
    std::fprintf(out, "units / 256; speeds in units per 50 ms; off = distance from the formation spot\n");
    CTeam* teams[2] = {tm->GetTeam(0), tm->GetTeam(1)};
    Track track[2][CTeam::kFieldPlayers];
    int finishedTurns = 0;
    int lastCell = 99;
    for (int frame = 0; frame <= kTravelFrames + kRestFrames; ++frame) {
        const int f = frame < kTravelFrames ? frame : kTravelFrames;
        const int bx = kStartX + (int)((int64_t)(kEndX - kStartX) * f / kTravelFrames);
        const M3DXVector3 was = ball->GetPosition();
        ball->PutDownFootball(bx, kBallZ);
        // The scripted ball's last step is the one it was moved by, as for a
        // ball rolling along that path: the players read it to judge how
        // soon the ball reaches them and how far it bounces off them.
        ball->GetStatus().m_PrevPosition = frame > 0 ? was : ball->GetPosition();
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
        for (int side = 0; side < 2; ++side)
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = teams[side]->GetPlayer(s);
                Track& tr = track[side][s];
                const M3DXVector3 beforeAI = p->m_Move.m_vPos;
                p->UpdatePlayerAI();
                if (FinishStuckTurn(p, tr))
                    ++finishedTurns;
                p->UpdateFatigue();
                // A run that arrives puts the player on its destination.
                const int snap = CVectorHelper::Distance(p->m_Move.m_vPos.x - beforeAI.x, p->m_Move.m_vPos.z - beforeAI.z);
                if (snap > tr.topSnap)
                    tr.topSnap = snap;
                const M3DXVector3 before = p->m_Move.m_vPos;
                p->UpdatePosition();
                tr.step = CVectorHelper::Distance(p->m_Move.m_vPos.x - before.x, p->m_Move.m_vPos.z - before.z) *
                          50 / kFrameMs;
                if (tr.step > tr.topStep)
                    tr.topStep = tr.step;
                // Rounding of the position allows a unit or two per frame.
                if (tr.step > p->m_Move.m_nSpeedFast + 3)
                    ++tr.overFast;
            }
        host.UpdateLogicMTime();
        // TOLVANE_FORMATION_TRACE=F prints, from frame F on, the ball's
        // owners, a few cells of side 0's occupancy grid around its
        // midfield, and each outfield player's job, support kind, command,
        // state, behaviour, position, formation spot and step.
        if (const char* tr = std::getenv("TOLVANE_FORMATION_TRACE"); tr && frame >= std::atoi(tr)) {
            auto slotOf = [](CPlayer* q) { return q ? q->m_pTeam->m_iTeamIndex * 100 + q->m_nSlot : -1; };
            std::fprintf(out, "TR %d owner %d last %d recv %d,%d pot %d ball st %d cap %d off %d/%d\n", frame,
                         slotOf(share->m_pBallOwner), slotOf(share->m_pLastBallOwner), slotOf(share->m_pBallReceiver[0]),
                         slotOf(share->m_pBallReceiver[1]), slotOf(share->m_pPotentialPlayer), (int)ball->GetBallState(),
                         slotOf(ball->GetCapture()), teams[0]->m_iOffsideLineX / 256, teams[1]->m_iOffsideLineX / 256);
            std::fprintf(out, "TR %d grid0", frame);
            for (int r = 8; r <= 12; ++r) {
                std::fprintf(out, " |");
                for (int c = 24; c <= 27; ++c)
                    std::fprintf(out, " %d", teams[0]->m_PosGrid[r][c]);
            }
            std::fprintf(out, "\n");
            for (int side = 0; side < 2; ++side)
                for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
                    CPlayer* p = teams[side]->GetPlayer(s);
                    const CSupportPool* sp = static_cast<const CSupportPool*>(teams[side]->GetPool(AI_POOL_SUPPORT));
                    std::fprintf(out, "TR %d  %d.%d %s kind %d cmd %d st %d beh %d at (%d,%d) tgt (%d,%d) step %d\n", frame,
                                 side, s, JobName(p), sp ? sp->m_Supporter[s].m_nType : -1, p->m_Move.m_nCommand,
                                 p->m_Move.m_nState, p->m_Move.m_nBehavior, p->m_Move.m_vPos.x / 256,
                                 p->m_Move.m_vPos.z / 256, p->m_Move.m_nTargetX / 256, p->m_Move.m_nTargetZ / 256,
                                 track[side][s].step);
                }
        }
        const int cell = teams[0]->PosToGrid(bx);
        if (cell != lastCell || frame == kTravelFrames + kRestFrames) {
            std::fprintf(out, "t=%5.1fs ball x=%d z=%d cell %d%s\n", frame * kFrameMs / 1000.0, bx / 256, kBallZ / 256,
                         cell, frame < kTravelFrames ? " (new cell)" : " (ball at rest)");
            PrintTeamTable(out, "team0", teams[0], track[0]);
            PrintTeamTable(out, "team1", teams[1], track[1]);
            lastCell = cell;
        } else if (frame % kFramesPerSecond == 0) {
            std::fprintf(out, "t=%5.1fs ball x=%d z=%d cell %d%s\n", frame * kFrameMs / 1000.0, bx / 256, kBallZ / 256,
                         cell, frame < kTravelFrames ? "" : " (ball at rest)");
            PrintTeamLine(out, "team0", teams[0], track[0]);
            PrintTeamLine(out, "team1", teams[1], track[1]);
        }
    }
    std::fprintf(out, "summary (after %d s at rest):\n", kRestFrames / kFramesPerSecond);
    for (int side = 0; side < 2; ++side) {
        // Players on a formation job should stand on their spots; a player on
        // another job (the ball chaser) is counted apart.
        int standing = 0, moving = 0, overFast = 0, top = 0, topFast = 0, maxOff = 0, snap = 0, others = 0;
        for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* p = teams[side]->GetPlayer(s);
            overFast += track[side][s].overFast;
            if (track[side][s].topStep > top) {
                top = track[side][s].topStep;
                topFast = p->m_Move.m_nSpeedFast;
            }
            if (track[side][s].topSnap > snap)
                snap = track[side][s].topSnap;
            if (JobName(p)[0] != 'F') {
                ++others;
                continue;
            }
            const bool still = track[side][s].step == 0;
            standing += still ? 1 : 0;
            moving += still ? 0 : 1;
            if (OffSpot(p) > maxOff)
                maxOff = OffSpot(p);
        }
        std::fprintf(out,
                     "  team%d: %d formation players at rest, %d still moving, %d on other jobs; largest distance "
                     "from a spot %d; top speed %d (his fast speed %d); frames above a player's fast speed: %d; "
                     "longest step onto a spot on arrival %d\n",
                     side, standing, moving, others, maxOff / 256, top, topFast, overFast, snap / 256);
    }
    std::fprintf(out, "  turns that did not move on and were finished by the scenario: %d\n", finishedTurns);
    SetMatchHost(nullptr);
    return 0;
}

MatchScenarioRegistrar reg("formation",
                           "both teams keep their formation spots while a scripted ball crosses the pitch "
                           "[--formations F0 F1]",
                           RunFormation);

}  // namespace
