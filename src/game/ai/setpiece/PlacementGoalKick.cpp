#include "src/game/ai/setpiece/PlacementGoalKick.h"

#include <algorithm>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/states/PlayerState_GK_RunWithBall.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/VarsManager.h"
#include "src/game/ai/setpiece/PlacementCommon.h"

CPlayer* CPlacementGoalKick::s_pKickPlayer = nullptr;
CPlayer* CPlacementGoalKick::s_pPVPlayer = nullptr;
int32_t CPlacementGoalKick::s_PV_Type = 0;
M3DXVector3 CPlacementGoalKick::s_KickerPos;
M3DXVector3 CPlacementGoalKick::s_BallPos;

using placement::Available;
using placement::Multiplayer;
using placement::ControlMode;
using placement::FacePoint;
using placement::FaceBall;
using placement::InsideGoalLines;

namespace {

void SetSceneSpot(_TeamShareStatus& s, int x, int z)
{
    if (s.m_pAnimationManager)
        s.m_pAnimationManager->m_FreeKickCircle = M3DXVector3(x / 16, 0, z / 16);
}

}  // namespace

void CPlacementGoalKick::StartTakerKick()
{
    const _TeamShareStatus* s = m_pTeam ? m_pTeam->m_pShareStatus : nullptr;
    if (!m_pTaker || !s)
        return;
    _CmdParam_Placement rec;
    rec.m_vSpot = M3DXVector3(s->m_nRestartX, 0, s->m_nRestartZ);
    rec.m_nKind = 0;
    m_pTaker->SetCommand(PLAYER_COMMAND_PLACEMENT, &rec);
}

void CPlacementGoalKick::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    if (!team || !team->m_pShareStatus)
        return;
    _TeamShareStatus& s = *team->m_pShareStatus;
    CFootBall* ball = team->GetBall();

    // 1.
    m_bKickTeam = s.m_pAwardedTeam == team;
    team->m_sTeamState = m_bKickTeam ? 1 : -1;
    m_pTaker = nullptr;

    // 2. The kicking side: spot, taker, ball and his kick.
    if (m_bKickTeam) {
        s.m_nRestartZ = s.m_nRestartZ > 0 ? kGoalAreaCornerZ : -kGoalAreaCornerZ;
        m_pTaker = team->GetPlayerNear(0);
        if (m_pTaker && !Available(m_pTaker))
            m_pTaker = nullptr;
        s_pKickPlayer = m_pTaker;
        s.m_pSetPieceTaker = m_pTaker;
        if (s.m_pBallOwner)
            s.m_pBallOwner->LoseBall();
        if (ball)
            ball->PutDownFootball(s.m_nRestartX, s.m_nRestartZ);
        SetSceneSpot(s, s.m_nRestartX, s.m_nRestartZ);
        if (m_pTaker) {
            m_pTaker->GetBall(false);
            if (ControlMode(team) == CONTROL_MODE_SIDE)
                SetPlayerInputHandle(m_pTaker);
            StartTakerKick();
        }
        s_pPVPlayer = m_pTaker;
        m_nSceneCountdown = kSceneFrames;
        s_PV_Type = 1 + Math::Random(0, 0);
    }

    // 3.
    SetPosition();

    // 4, 5. The kicking side: the scene's arrangement and the taker facing
    // the ball.
    if (m_bKickTeam) {
        s_KickerPos = m_pTaker ? m_pTaker->m_Move.m_vPos : M3DXVector3();
        s_BallPos = ball ? ball->GetPosition() : M3DXVector3(s.m_nRestartX, 0, s.m_nRestartZ);
        // The arrangement is shown only while the goal-kick scene plays: the
        // taker's kick state has already put him and the ball at the spot,
        // and the scene's end gives the kick back (see Update).
        if (s_PV_Type == 1 && s.m_ePlacementState == PLACEMENT_STATE_STOPPAGE_SCENE) {
            const int f = team->m_bSide ? -1 : 1;  // the own goal's end
            const M3DXVector3 takerAt(f * kSceneTakerX, 0, s_BallPos.z < 1 ? -kSceneTakerZ : kSceneTakerZ);
            const M3DXVector3 ballAt(f * kSceneBallX, 0, s_BallPos.z > 0 ? kSceneBallZ : -kSceneBallZ);
            if (m_pTaker)
                m_pTaker->SetPosition(takerAt);
            if (ball)
                ball->PutDownFootball(ballAt.x, ballAt.z);
        }
        const CPlayer* holder = s.m_pBallOwner;
        const M3DXVector3 point = holder ? holder->m_Move.m_vPos : (ball ? ball->GetPosition() : s_BallPos);
        s.m_vGoalKickScenePoint[0] = M3DXVector3(point.x / 16, point.y / 16, point.z / 16);
        s.m_vGoalKickScenePoint[1] = s.m_vGoalKickScenePoint[0];
        s.m_bGoalKickScene = 1;
        if (m_pTaker && ball)
            FacePoint(m_pTaker, ball->GetPosition());
    }
}

void CPlacementGoalKick::SetPosition()
{
    CTeam* team = m_pTeam;
    if (!team || !team->m_pShareStatus)
        return;
    const _TeamShareStatus& s = *team->m_pShareStatus;
    // 1. A clear grid with the far penalty box kept free.
    for (auto& col : team->m_PositionGrid)
        for (int8_t& cell : col)
            cell = 0;
    const int first = m_bKickTeam ? kFreeColumnFirst : -kFreeColumnLast;
    const int last = m_bKickTeam ? kFreeColumnLast : -kFreeColumnFirst;
    const int bits = team->m_iTeamIndex + 1;
    for (int c = first; c <= last; ++c)
        for (int r = -kFreeRowLimit; r <= kFreeRowLimit; ++r)
            team->m_PositionGrid[c + 16][r + 10] |= (int8_t)bits;

    // 2. The outfield players from their default cells, one cell back.
    team->SetDefaultPosition(0, 0);
    for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* p = team->GetPlayer(slot);
        if (!Available(p) || p == m_pTaker)
            continue;
        ResetPlayer(p);
        p->SetPosition(M3DXVector3(team->GridToPos(p->m_Move.m_nTargetCol - 1), 0,
                                   team->GridToPos(p->m_Move.m_nTargetRow)));
        SelectPosition(p, 1, nullptr, nullptr);
        p->SetPosition(InsideGoalLines(p->m_Move.m_vPos));
    }

    // 3. The other side's goalkeeper on his goal line.
    if (!m_bKickTeam) {
        CPlayer* keeper = team->GetPlayer(0);
        if (Available(keeper)) {
            ResetPlayer(keeper);
            keeper->SetPosition(M3DXVector3(team->m_bSide ? -kGoalLineX : kGoalLineX, 0, 0));
            keeper->m_Move.m_vPrevPos = keeper->m_Move.m_vPos;
        }
    }

    // 4. Both sides are placed once team 1 is: the defenders mark.
    if (team->m_iTeamIndex == 1) {
        CTeam* defending = (s.m_pAwardedTeam == team) ? team->m_pOpponent : team;
        if (defending)
            SetBetterPosition(defending);
    }
}

void CPlacementGoalKick::SetBetterPosition(CTeam* T)
{
    if (!T || !T->m_pOpponent)
        return;
    CTeam* attackers = T->m_pOpponent;
    const CFootBall* ball = T->GetBall();
    const M3DXVector3 b = ball ? ball->GetPosition() : M3DXVector3();
    const int low = T->AIParam(kMarkBoundLowWord) * 256;
    const int high = T->AIParam(kMarkBoundHighWord) * 256;
    const int goalX = T->m_bSide ? -kGoalLineX : kGoalLineX;

    // 1. For each attacker within range, T's outfield players near him.
    struct Candidates {
        int count = 0;
        CPlayer* list[10] = {};
    } near[CTeam::kFieldPlayers];
    for (int a = 1; a < CTeam::kFieldPlayers; ++a) {
        CPlayer* at = attackers->GetPlayer(a);
        if (!Available(at))
            continue;
        const M3DXVector3& ap = at->m_Move.m_vPos;
        const int d = CVectorHelper::Distance(ap.x - b.x, ap.z - b.z);
        if (d < low || d > high)
            continue;
        int dist[10];
        Candidates& c = near[a];
        for (int k = 1; k < CTeam::kFieldPlayers; ++k) {
            CPlayer* q = T->GetPlayer(k);
            if (!Available(q))
                continue;
            const int dq = CVectorHelper::Distance(q->m_Move.m_vPos.x - ap.x, q->m_Move.m_vPos.z - ap.z);
            if (dq >= kMarkSearch)
                continue;
            int i = c.count++;
            while (i > 0 && dist[i - 1] > dq) {
                dist[i] = dist[i - 1];
                c.list[i] = c.list[i - 1];
                --i;
            }
            dist[i] = dq;
            c.list[i] = q;
        }
    }

    // 2. Each attacker, in slot order, takes the nearest unused defender.
    bool used[CTeam::kFieldPlayers] = {};
    for (int a = 1; a < CTeam::kFieldPlayers; ++a) {
        const Candidates& c = near[a];
        for (int i = 0; i < c.count; ++i) {
            CPlayer* q = c.list[i];
            if (used[q->m_nSlot])
                continue;
            const M3DXVector3& ap = attackers->GetPlayer(a)->m_Move.m_vPos;
            const M3DXVector3 step = CVectorHelper::Vec3FromCoordinateAndLen(kMarkDistance, goalX - ap.x, -2 * ap.z);
            q->SetPosition(InsideGoalLines(M3DXVector3(ap.x + step.x, 0, ap.z + step.z)));
            used[q->m_nSlot] = true;
            break;
        }
    }
}

void CPlacementGoalKick::DecideKick()
{
    CPlayer* taker = m_pTaker;
    CTeam* team = m_pTeam;
    if (!taker || !team)
        return;
    const _CPUDecision d = CPlayerState_GK_RunWithBall::DoDecisionEX(taker);
    _CmdParam_Pass rec;
    if (d.m_nScore < 1) {
        CPlayer* r = team->GetPlayerNear(kShortPassSlot);
        rec.m_pReceiver = r;
        rec.m_vTarget = r ? r->m_Move.m_vPos : M3DXVector3();
        taker->SetCommand(PLAYER_COMMAND_SHORTPASS, &rec);
        return;
    }
    if (!d.m_pTarget)
        return;
    rec.m_pReceiver = d.m_pTarget;
    rec.m_vTarget = d.m_vTarget;
    if (d.m_nType == CPU_DECIDE_SHORTPASS) {
        taker->SetCommand(PLAYER_COMMAND_SHORTPASS, &rec);
    } else if (d.m_nType == CPU_DECIDE_LONGPASS) {
        const CFootBall* ball = team->GetBall();
        const M3DXVector3 b = ball ? ball->GetPosition() : taker->m_Move.m_vPos;
        const M3DXVector3& r = d.m_pTarget->m_Move.m_vPos;
        const int dist = CVectorHelper::Distance(r.x - b.x, r.z - b.z);
        const bool longBall = dist > VarsManager::getVar(kVarDMin) * 2560 + kLongPassExtra;
        taker->SetCommand(longBall ? PLAYER_COMMAND_LONGPASS : PLAYER_COMMAND_SHORTPASS, &rec);
    }
}

void CPlacementGoalKick::DecideUnkickedTwoPhoneKick()
{
    // In a two-phone match the pool is empty unless a scene staged the kick,
    // and the host's taker may hold the other phone's pad. When his kick
    // started without a kick from that pad (nothing in its gauge, or a kind
    // a goal kick cannot use), his placement command ends without a kick and
    // he would stand at the spot for good: the kick is decided here, as for
    // a computer taker, on the first frame after it started.
    const _TeamShareStatus* s = m_pTeam ? m_pTeam->m_pShareStatus : nullptr;
    if (!s || !Multiplayer() || !m_bKickTeam || !m_pTaker || s->m_eMatchState != MATCH_STATE_GOAL_KICK ||
        s->m_ePlacementState != PLACEMENT_STATE_FINISHED || m_pTaker->m_Move.m_nCommand != PLAYER_COMMAND_PLACEMENT)
        return;
    DecideKick();
    if (m_pTaker->m_Move.m_nCommand != PLAYER_COMMAND_PLACEMENT)
        return;
    // No target the decision could use: the short pass of a keeper without
    // a good target.
    _CmdParam_Pass rec;
    CPlayer* r = m_pTeam->GetPlayerNear(kShortPassSlot);
    rec.m_pReceiver = r;
    rec.m_vTarget = r ? r->m_Move.m_vPos : M3DXVector3();
    m_pTaker->SetCommand(PLAYER_COMMAND_SHORTPASS, &rec);
}

void CPlacementGoalKick::Update()
{
    CTeam* team = m_pTeam;
    if (!team || !team->m_pShareStatus)
        return;
    _TeamShareStatus& s = *team->m_pShareStatus;
    // The camera's goal-kick scene ends when the kick starts (or the match
    // has moved on), with or without members in the pool.
    if (m_bKickTeam && (s.m_eMatchState != MATCH_STATE_GOAL_KICK || s.m_ePlacementState == PLACEMENT_STATE_FINISHED))
        s.m_bGoalKickScene = 0;
    // 1.
    if (m_iCount == 0) {
        DecideUnkickedTwoPhoneKick();
        return;
    }
    if (s.m_eMatchState != MATCH_STATE_GOAL_KICK) {
        Clean();
        return;
    }
    switch (s.m_ePlacementState) {
    case PLACEMENT_STATE_STOPPAGE_SCENE:
        // 2. The scene's time; at its end the kick is staged at the spot
        // again (the taker back behind the ball).
        if (m_bKickTeam) {
            if (m_nSceneCountdown >= 0)
                --m_nSceneCountdown;
            if (m_nSceneCountdown < 0) {
                SetPlacementState(PLACEMENT_STATE_PENDING);
                StartTakerKick();
            }
        }
        break;
    case PLACEMENT_STATE_PENDING:
        // 3.
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
            CPlayer* p = team->GetPlayer(slot);
            if (Available(p))
                FaceBall(p);
        }
        break;
    case PLACEMENT_STATE_FINISHED:
        // 4. A computer taker (or any taker of a two-phone match) decides
        // as the kick starts.
        if (m_bKickTeam) {
            if (m_pTaker && (m_pTaker->m_nControl == PLAYER_CONTROL_CPU || Multiplayer()) &&
                m_pTaker->m_Move.m_nCommand == PLAYER_COMMAND_PLACEMENT)
                DecideKick();
        }
        break;
    default:
        break;
    }
}
