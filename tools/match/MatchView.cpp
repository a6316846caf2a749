#include "tools/match/MatchView.h"

#include <cstring>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerCommand.h"
#include "src/game/ai/states/PlayerState.h"
#include "src/game/modes/DataBase.h"

namespace {

const char* const kSideName[2] = {"home", "away"};

// The teams the device plays when the set-up names none.
enum { kDefaultHome = 12, kDefaultAway = 1 };

const char* TeamName(int id)
{
    const char* name = (id >= 0 && id <= 0xFFFF) ? CDataBase::GetTeamName((unsigned short)id) : nullptr;
    return (name && *name) ? name : "?";
}

}  // namespace

void CMatchView::SetUpMatch(int home, int away, int aiType, int length, bool cup, bool humanSide, int homeFormation,
                            int awayFormation)
{
    CDevice* device = m_pAI->GetDevice();
    _NewMatchInfo* info = device->GetMatchInfo();
    // What the match set-up screens write for a match the user watches:
    // both teams from the database with their own formations and the
    // formations' default tactics. Unset teams are the device's defaults.
    device->InitializeNewMatchInfo(nullptr);
    const int ids[2] = {home < 0 ? kDefaultHome : home, away < 0 ? kDefaultAway : away};
    CTeamManager* tm = m_pAI->GetTeamManager();
    device->LoadSidesFromDatabase(tm, ids);
    const int formations[2] = {homeFormation, awayFormation};
    for (int side = 0; side < kSides; ++side) {
        if (formations[side] < 0 || formations[side] >= kFormationCount)
            continue;
        CTeam* team = tm->GetTeam(side);
        info->m_nFormation[side] = (uint16_t)formations[side];
        team->m_iFormation = formations[side];
        device->LoadDefaultTeamTactic(team, formations[side]);
    }
    info->m_nControlMode = humanSide ? CONTROL_MODE_SIDE : CONTROL_MODE_CPU_VS_CPU;
    info->m_nAIType = aiType;
    info->m_nMatchLength = length;
    info->m_nDifficulty = 2;
    // A cup tie: extra time when level after the second half, then the
    // shoot-out rule (which the new match keeps from the status).
    info->m_nExtraTimeRule = cup ? 1 : 0;
    tm->GetShareStatus()->m_bShootOutRule = cup ? 1 : 0;
    // The match state's first load stage starts the match.
    device->NewMatch((AI_TYPE)aiType, 0);
    // A match that begins with the walk-out has its players placed by it, as
    // in the program; any other is started from the formation's spots.
    if (tm->GetShareStatus()->m_eMatchState != MATCH_STATE_ENTRANCE)
        PlaceOnFormationSpots();
}

void CMatchView::PlaceOnFormationSpots()
{
    // The team code gives every player his formation cell and the
    // set-piece code walks them to their places. A side whose players have
    // no cell yet takes its formation's base cells (the goalkeeper on his
    // goal line); a side whose players all still stand on one spot is put
    // on its kick-off places, at the depth the team manager gives.
    CDevice* device = m_pAI->GetDevice();
    CTeamManager* tm = m_pAI->GetTeamManager();
    const _NewMatchInfo* info = device->GetMatchInfo();
    enum { kCell = 8192, kKeeperColumn = -16 };
    for (int side = 0; side < kSides; ++side) {
        CTeam* team = tm->GetTeam(side);
        bool hasCells = false;
        bool spread = false;
        const CPlayer* first = team->GetPlayer(0);
        for (int i = 1; i < kFieldPlayers; ++i) {
            const CPlayer* p = team->GetPlayer(i);
            if (!p || !first)
                continue;
            hasCells = hasCells || p->m_nBaseCol != 0 || p->m_nBaseRow != 0;
            spread = spread || p->m_Move.m_vPos != first->m_Move.m_vPos;
        }
        if (spread)
            continue;
        m_bRunnerPlacement = true;
        const _TeamFormation* f = device->GetTeamFormationInfo(info->m_nFormation[side]);
        for (int i = 0; i < kFieldPlayers; ++i) {
            CPlayer* p = team->GetPlayer(i);
            if (!p)
                continue;
            if (!hasCells) {
                p->m_nBaseCol = (int8_t)(i == 0 ? (int)kKeeperColumn : (int)f->Base(i).m_nCol);
                p->m_nBaseRow = (int8_t)(i == 0 ? 0 : (int)f->Base(i).m_nRow);
            }
            p->SetPosition(M3DXVector3(tm->GetPlayerInitalPosX(p), 0, team->ConvertPos(p->m_nBaseRow * kCell)));
        }
    }
}

CMatchView::Snapshot CMatchView::Take() const { return MatchFrameHash::Take(m_pAI); }

void CMatchView::PrintHeader(FILE* out) const
{
    const CDevice* device = m_pAI->GetDevice();
    const _NewMatchInfo* info = device->GetMatchInfo();
    std::fprintf(out, "match: home %d \"%s\" (formation %d) v away %d \"%s\" (formation %d), AI type %d, clock step %d\n",
                 info->m_nTeamID[0], TeamName(info->m_nTeamID[0]), info->m_nFormation[0], info->m_nTeamID[1],
                 TeamName(info->m_nTeamID[1]), info->m_nFormation[1], info->m_nAIType, device->GetClockStep());
    if (m_bRunnerPlacement)
        std::fprintf(out, "note: the runner put the players on their kick-off places\n");
}

void CMatchView::PrintSecond(FILE* out, int second, const Snapshot& s) const
{
    std::fprintf(out, "t=%ds state=%d placement=%d period=%d clock=%d score=%d-%d ball=(%d,%d,%d) kind=%d", second,
                 s.matchState, s.placementState, s.period, s.clock, s.score[0], s.score[1], s.ballX, s.ballY,
                 s.ballZ, s.ballState);
    if (s.ownerSide >= 0)
        std::fprintf(out, " owner=%s%d", kSideName[s.ownerSide], s.ownerSlot);
    std::fprintf(out, "\n");
    for (int side = 0; side < kSides; ++side) {
        for (int i = 0; i < kFieldPlayers; ++i) {
            const Person& p = s.players[side][i];
            std::fprintf(out, "  %s%-2d pos=(%d,%d) state=%d cmd=%d%s\n", kSideName[side], i, p.x, p.z, p.state,
                         p.command, p.available ? "" : " off");
        }
    }
}

void CMatchView::PrintEvents(FILE* out, const char* clock, const Snapshot& a, const Snapshot& b) const
{
    if (a.period != b.period)
        std::fprintf(out, "%s event period %d -> %d\n", clock, a.period, b.period);
    if (a.matchState != b.matchState)
        std::fprintf(out, "%s event match state %d -> %d\n", clock, a.matchState, b.matchState);
    if (a.placementState != b.placementState)
        std::fprintf(out, "%s event placement %d -> %d\n", clock, a.placementState, b.placementState);
    for (int side = 0; side < kSides; ++side) {
        if (a.score[side] != b.score[side])
            std::fprintf(out, "%s event goal %s: %d-%d\n", clock, kSideName[side], b.score[0], b.score[1]);
    }
    if (a.ownerSide != b.ownerSide || a.ownerSlot != b.ownerSlot) {
        if (b.ownerSide >= 0)
            std::fprintf(out, "%s event ball owner %s%d\n", clock, kSideName[b.ownerSide], b.ownerSlot);
        else
            std::fprintf(out, "%s event ball loose\n", clock);
    }
}

void CMatchView::PrintEnd(FILE* out, const Snapshot& s) const
{
    std::fprintf(out, "end state: state=%d placement=%d period=%d clock=%d score=%d-%d ball=(%d,%d,%d)\n",
                 s.matchState, s.placementState, s.period, s.clock, s.score[0], s.score[1], s.ballX, s.ballY,
                 s.ballZ);
    int offPitch = 0;
    for (int side = 0; side < kSides; ++side) {
        for (int i = 0; i < kFieldPlayers; ++i) {
            const Person& p = s.players[side][i];
            if (p.x < -135168 || p.x > 135168 || p.z < -86016 || p.z > 86016)
                ++offPitch;
        }
    }
    std::fprintf(out, "players off the pitch: %d\n", offPitch);
}
