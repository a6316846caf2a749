/*
 * Stages a kick-off and, for a computer kicker, takes it. Setup picks the kicker and his partner,
 * puts the ball down and then places every available player of the side. Update first lets the
 * scene's countdown run out, then turns waiting players to the ball, and finally tries the kick
 * once the wait is over and nothing holds up the restart. The kicking side alone handles the ball,
 * the countdown and the kick; the other side only places its players and watches.
 */
#include "src/game/ai/setpiece/PlacementKickOffPool.h"

#include <cstdlib>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerCmd_Emotion.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/ai/setpiece/PlacementCommon.h"

CPlayer* CPlacementKickOffPool::s_pPVPlayer_Kicker = nullptr;
CPlayer* CPlacementKickOffPool::s_pPVPlayer_Assist = nullptr;

using placement::Available;
using placement::ControlMode;
using placement::FaceBall;

namespace {

// The scene's gesture: the current command ends and the Emotion command of
// the kind starts with the player's own spot as its point.
void Gesture(CPlayer* p, int kind)
{
    // The running command is closed first, so the gesture replaces it instead of meeting an
    // unfinished one.
    if (p->m_pCurCommand)
        p->m_pCurCommand->SetComplete(true);
    _CmdParam_Emotion rec;
    rec.m_nEmotion = kind;
    rec.m_nDuration = 0;
    rec.m_vTarget = p->m_Move.m_vPos;
    p->SetCommand(PLAYER_COMMAND_EMOTION, &rec);
}

// The formation entry (grid column and row in the team's own orientation)
// of an outfield slot; without a formation record the player's base cell.
void FormationCell(CTeam* team, CPlayer* p, int* col, int* row)
{
    *col = p->m_nBaseCol;
    *row = p->m_nBaseRow;
    const CDevice* d = team->GetDevice();
    // The goalkeeper and out-of-range slots keep the base cell set above.
    if (!d || p->m_nSlot < 1 || p->m_nSlot >= CTeam::kFieldPlayers)
        return;
    const int side = team->m_iTeamIndex == 1 ? 1 : 0;
    const _TeamFormation* f = d->GetTeamFormationInfo(d->GetMatchInfo()->m_nFormation[side]);
    if (!f)
        return;
    *col = f->Base(p->m_nSlot).m_nCol;
    *row = f->Base(p->m_nSlot).m_nRow;
}

}  // namespace

void CPlacementKickOffPool::InitializePool(CTeam* team) { CAIPool::InitializePool(team); }

M3DXVector3 CPlacementKickOffPool::ForwardSpot(CPlayer* p, const M3DXVector3& spot)
{
    const int side = m_pTeam->m_bSide;
    // Worked out once per staging, from the first forward placed. Slots are visited in rising
    // order and the forwards are taken to fill the last ones: with eleven slots, a first forward
    // in slot 9 gives 2.
    if (m_nForwardCount < 0)
        m_nForwardCount = CTeam::kFieldPlayers - p->m_nSlot;
    // Directions count in sixteenths of a turn; 4 and 12 are opposite, one for each side.
    const int b = side == 0 ? 4 : 12;
    const int sign = side == 0 ? 1 : -1;  // mirrored for a side attacking +x
    int dir;
    switch (m_nForwardCount) {
    case 1:
        dir = b;
        break;
    case 2:
        // The two split evenly about the base direction by their z: side 0 gets 2 or 6, side 1
        // gets 14 or 10.
        dir = spot.z < 1 ? b - 2 * sign : b + 2 * sign;
        break;
    case 3:
        // The forward within 1000 of the middle line stands in the centre; the outer two go three
        // steps to either side, 1 or 7 for side 0.
        if (std::abs(spot.z) < 1000)
            dir = b;
        else
            dir = spot.z < 1 ? b - 3 * sign : b + 3 * sign;
        break;
    default: {
        // Keeps his direction from the centre at the circle's distance.
        if (spot.x == 0 && spot.z == 0)
            return CVectorHelper::Vec3FromDirAndLen(kForwardCircle, b);
        // Only the length changes; a spot exactly at the centre has no direction to keep, hence
        // the fallback above.
        return CVectorHelper::Vec3FromCoordinateAndLen(kForwardCircle, spot.x, spot.z);
    }
    }
    return CVectorHelper::Vec3FromDirAndLen(kForwardCircle, dir & 15);
}

void CPlacementKickOffPool::PlacePlayer(CPlayer* p, bool scene)
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus& s = *team->m_pShareStatus;
    const int sx = s.m_nRestartX, sz = s.m_nRestartZ;
    M3DXVector3 spot;
    if (m_bKickTeam && p == m_pKicker) {
        // The scene uses fixed spots near the centre, while a plain kick-off places him relative
        // to the restart point. Testing the kicker and partner before slot 0 lets a goalkeeper who
        // has to kick off leave his line.
        spot = scene ? M3DXVector3(100, 0, -150) : M3DXVector3(sx, 0, sz - kKickerBack);
    } else if (m_bKickTeam && p == m_pAssistant) {
        spot = scene ? M3DXVector3(768, 0, 4352) : M3DXVector3(sx, 0, sz + kAssistantAside);
    } else if (p->m_nSlot == 0) {
        // The goalkeeper on his goal line; his facing stays as it is.
        p->SetPosition(M3DXVector3(team->m_bSide == 0 ? kGoalLineX : -kGoalLineX, 0, 0));
        p->UpdatePosition();
        return;
    } else {
        int col = 0, row = 0;
        FormationCell(team, p, &col, &row);
        // Only the side without the kick is adjusted below, its forwards being moved out to the
        // circle distance.
        spot = M3DXVector3(team->GetPlayerInitalPosX(col, row, 0), 0, team->GridToPos(row));
        if (!m_bKickTeam) {
            if (p->m_nFormationPost == kRoleAttackingMidfielder)
                spot.x += team->ConvertPos(-kPlaymakerBack);
            else if (p->m_nFormationPost == kRoleForward)
                spot = ForwardSpot(p, spot);
        }
    }
    // Must come before the gesture, which takes the player's current position as its target point.
    p->SetPosition(spot);
    if (scene && m_bKickTeam && (p == m_pKicker || p == m_pAssistant))
        Gesture(p, p == m_pKicker ? kEmotionKicker : kEmotionAssistant);
    // Everybody faces the centre spot.
    const int angle = CVectorHelper::DegreeFromCoordinate(-spot.x, -spot.z);
    p->SetRotation(angle);
    p->UpdatePosition();
    // Copied after the rotation and update, so the ball heading starts out equal to the new
    // facing.
    p->m_Move.m_nBallAngle = p->m_Move.m_nAngle;
    p->m_Move.m_nBallDir = p->m_Move.m_nDir;
}

void CPlacementKickOffPool::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    if (!team || !team->m_pShareStatus)
        return;
    _TeamShareStatus& s = *team->m_pShareStatus;

    // 1.
    m_fTimer = 0.0f;
    // Negative means not yet counted; without this reset the forwards would be spread by the
    // previous kick-off's number.
    m_nForwardCount = -1;
    m_pKicker = nullptr;
    m_pAssistant = nullptr;
    m_bKickTeam = s.m_pAwardedTeam == team;
    const bool scene = s.m_ePlacementState == PLACEMENT_STATE_STOPPAGE_SCENE;

    // 2. The kicking side: kicker, partner and the ball.
    if (m_bKickTeam) {
        if (s.m_nPeriod == MATCH_PERIOD_SECOND_HALF)
            MatchHost()->StartMatchAmbience();
        CPlayer* last = team->GetPlayerByOffset(10);
        CPlayer* nextToLast = team->GetPlayerByOffset(9);
        // The two roles swap with the side of the pitch. If the chosen kicker is absent the other
        // takes over; if both are absent the kicker stays null and Update never tries a kick.
        m_pKicker = team->m_bSide == 0 ? last : nextToLast;
        m_pAssistant = team->m_bSide == 0 ? nextToLast : last;
        if (!m_pKicker) {
            // Only one player left: he kicks off alone.
            m_pKicker = m_pAssistant;
            m_pAssistant = nullptr;
        }
        s_pPVPlayer_Kicker = m_pKicker;
        s_pPVPlayer_Assist = m_pAssistant;
        if (CFootBall* ball = team->GetBall()) {
            // The old holder lets go before the ball is moved, so he does not keep possession of a
            // ball lying at the restart point.
            if (CPlayer* holder = ball->GetCapture())
                holder->LoseBall();
            ball->PutDownFootball(s.m_nRestartX, s.m_nRestartZ);
            ball->UpdateBallInfo();
        }
        if (m_pKicker) {
            m_pKicker->GetBall(false);
            if (ControlMode(team) == CONTROL_MODE_SIDE)
                SetPlayerInputHandle(m_pKicker);
        }
        s.m_pSetPieceTaker = m_pKicker;
        m_nSceneCountdown = kSceneFrames;
    }

    // 3. Both sides in kick-off formation.
    for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* p = team->GetPlayer(slot);
        if (!Available(p))
            continue;
        ResetPlayer(p);
        PlacePlayer(p, scene);
    }
}

void CPlacementKickOffPool::Update()
{
    // 1.
    if (m_iCount <= 0 || !m_pTeam || !m_pTeam->m_pShareStatus)
        return;
    _TeamShareStatus& s = *m_pTeam->m_pShareStatus;
    // Both states count as valid, since the pool may already be staged while the match is still in
    // the goal state.
    if (s.m_eMatchState != MATCH_STATE_GOAL && s.m_eMatchState != MATCH_STATE_KICK_OFF) {
        Clean();
        return;
    }
    const int ps = s.m_ePlacementState;

    // 2. The kick-off scene plays.
    if (ps == PLACEMENT_STATE_STOPPAGE_SCENE) {
        if (m_bKickTeam) {
            // Cleared every frame of the scene, so power built up during it does not carry into
            // the kick.
            if (m_pKicker)
                m_pKicker->ClearPowerGuage();
            if (m_pAssistant)
                m_pAssistant->ClearPowerGuage();
            // The change comes one update after the counter reaches -1: from 2 it goes 1, 0, -1,
            // and the fourth update sets the pending state.
            if (m_nSceneCountdown >= 0)
                --m_nSceneCountdown;
            else
                SetPlacementState(PLACEMENT_STATE_PENDING);
        }
        return;
    }

    // 3. Staged: the players watch the ball; a computer kicker kicks off.
    if (ps != PLACEMENT_STATE_PENDING && ps != PLACEMENT_STATE_FINISHED)
        return;
    for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* p = m_pTeam->GetPlayer(slot);
        // Players already busy with another state are not turned, which would disturb their
        // movement.
        if (Available(p) && p->m_Move.m_nState == PLAYER_STATE_WAIT)
            FaceBall(p);
    }
    if (!m_bKickTeam)
        return;
    // Runs only after the scene, because the scene branch returns earlier; the wait is therefore
    // counted from the staged kick-off.
    m_fTimer += getTimeBasedInc();
    // Once the kick has started (placement state 5) it is not tried again.
    if (ps != PLACEMENT_STATE_PENDING || !m_pKicker || !Available(m_pKicker))
        return;
    // A pending substitution or a signalling referee only delays the kick. The timer keeps
    // running, so the kick can follow as soon as they clear.
    if (m_fTimer <= kKickOffWaitFrames || s.m_bSubstitutionPending)
        return;
    CTeamManager* tm = m_pTeam->GetTeamManager();
    const CReferee* chief = tm ? tm->GetReferee(REFEREE_TYPE_CHIEF) : nullptr;
    if (chief && chief->m_bSignalFlag)
        return;
    const bool computer = m_pKicker->m_nControl == PLAYER_CONTROL_CPU;
    // In a multiplayer match a human kicker who waits too long has the kick taken for him.
    const bool networkHelp = MatchHost()->HasMultiPlayerManager() && m_fTimer > kMultiplayerWaitFrames;
    if (!computer && !networkHelp)
        return;
    M3DXVector3 target(0, 0, 0);
    // When the action is not available the state stays pending and the next frame tries again;
    // success moves the state on, which prevents a second kick.
    if (m_pKicker->TestActionAvailable(2, 100, m_pAssistant, &target, 0))
        SetPlacementState(PLACEMENT_STATE_FINISHED);
}
