/*
 * Brings the chief to the punished player, or puts him in front of the user's coach, and has him
 * show a card. The placement state selects the stage: OnInitializeAction sets it up and Update
 * advances it. An approach starts with a walk or run command and an expected frame count in the
 * globals; UpdateRefereePosition then watches the distance to the player and chooses the gesture
 * and the stop. m_nStep times the wait at the coach.
 */
#include "src/game/ai/officials/RefereePoolInteraction.h"

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/Coach.h"

int32_t g_nCurRefereeFrame = 0;
int32_t g_nRefereeWalkFrame = 0;

namespace {

enum {
    kGestureWalk = 1,
    kGestureRun = 2,
    kBehaviorStand = 0,
    kBehaviorShowCard = 27,
    kBehaviorPointWalk = 28,   // 28 or 29
    kBehaviorPointRun = 30,    // 30 or 31
    kCoachCommandRebuke = 2,
    kCoachOffsetZ = 10000,
    kCoachSideX = -500,
};

int GroundDistance(const M3DXVector3& a, const M3DXVector3& b) { return CVectorHelper::Distance(b.x - a.x, b.z - a.z); }

}  // namespace

// Adds to the plain travel time d / h 35 frames for every block of 90 frames begun. With d = 41200
// and h = 412, q is 100 and the result 100 + 35 * 2 = 170. Raising h to at least 1 keeps a zero
// speed from dividing by zero.
int32_t CRefereePoolInteraction::ApproachFrames(int d, int h)
{
    if (h < 1)
        h = 1;
    const int32_t q = d / h;
    return q + 35 * (q / 90 + 1);
}

CPlayer* CRefereePoolInteraction::GetPunishedPlayer(CTeamManager* tm)
{
    if (!tm)
        return nullptr;
    CTeam* awarded = tm->GetShareStatus()->m_pAwardedTeam;
    CTeam* punished = awarded ? awarded->m_pOpponent : nullptr;
    if (!punished)
        return nullptr;
    // An index outside 0..kFieldPlayers - 1 means there is nobody to punish, so callers must cope
    // with null.
    const int k = punished->m_iCardPlayer;
    return (k >= 0 && k < CTeam::kFieldPlayers) ? punished->GetPlayer(k) : nullptr;
}

void CRefereePoolInteraction::ResetPlayer(CPlayer* player)
{
    if (!player)
        return;
    player->SetBehavior(0, 1);
    player->CancelCurrentCommand();
    player->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    if (player->m_pCurState)
        player->m_pCurState->SetComplete(true);
    player->SetState(PLAYER_STATE_WAIT, nullptr);
    player->m_Move.m_vVelocity = M3DXVector3();
    player->m_Move.m_nSpeed = 0;
    player->m_Move.m_nSpeedWord = 0;
}

void CRefereePoolInteraction::FaceEachOther(CPlayer* p)
{
    CReferee* chief = m_pReferee[REFEREE_TYPE_CHIEF];
    if (!chief || !p)
        return;
    const M3DXVector3 d = p->m_Move.m_vPos - chief->m_Motion.m_vPos;
    const int a = CVectorHelper::DegreeFromCoordinate(d.x, d.z);
    chief->m_Motion.m_nAngle = (uint16_t)a;
    chief->m_Motion.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(a);
    // The player gets the opposite angle, half a turn of 32768 steps further and wrapped into 16
    // bits: a chief at 40000 leaves the player at 7232.
    const int back = (a + 32768) & 0xFFFF;
    p->m_Move.m_nAngle = (uint16_t)back;
    p->m_Move.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(back);
}

void CRefereePoolInteraction::StopChief()
{
    if (CReferee* chief = m_pReferee[REFEREE_TYPE_CHIEF]) {
        chief->m_Motion.m_nTargetSpeed = 0;
        chief->m_Motion.m_nSpeed = 0;
        chief->m_Motion.m_vVelocity = M3DXVector3();
    }
}

void CRefereePoolInteraction::OnInitializeAction()
{
    CReferee* chief = m_pReferee[REFEREE_TYPE_CHIEF];
    if (!m_pTeamManager || !chief)
        return;
    const int ps = m_pTeamManager->GetShareStatus()->m_ePlacementState;
    CPlayer* p = GetPunishedPlayer(m_pTeamManager);
    switch (ps) {
    case PLACEMENT_STATE_ENTERED:
    case PLACEMENT_STATE_WAITING:
    case PLACEMENT_STATE_INTERACTION_CARD: {
        if (!p)
            break;
        const int d = GroundDistance(chief->m_Motion.m_vPos, p->m_Move.m_vPos);
        ResetPlayer(p);
        FaceEachOther(p);
        // UpdateRefereePosition falls back on this destination if the punished player can no
        // longer be found.
        chief->m_Motion.m_vDest = M3DXVector3(p->m_Move.m_vPos.x, 0, p->m_Move.m_vPos.z);
        _RefereeEmotionParam rec;
        rec.m_nDuration = 0;
        rec.m_vPoint = p->m_Move.m_vPos;
        rec.m_nFlag = 1;
        int h;
        if (d > kRunDistance) {
            rec.m_nKind = kGestureRun;
            m_bApproachRun = 1;
            // The speed chosen along with the gesture also sets the expected frame count below, so
            // the two must change together.
            h = chief->m_Motion.m_nSpeedRun;
        } else {
            rec.m_nKind = kGestureWalk;
            m_bApproachRun = 0;
            h = kBriskWalkSpeed;
        }
        chief->SetCommand(REFEREE_COMMAND_EMOTION, &rec);
        m_bApproachGesture = 0;
        g_nCurRefereeFrame = 0;
        g_nRefereeWalkFrame = ApproachFrames(d, h);
        break;
    }
    case PLACEMENT_STATE_INTERACTION_WAIT_TOUCH:
        m_nStep = 0;
        FaceEachOther(p);
        StopChief();
        chief->SetBehavior(kBehaviorShowCard);
        break;
    case PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH: {
        CTeam* user = m_pTeamManager->GetTeam(CTRL_TEAM_GAMEPLAY());
        CCoach* coach = user ? user->m_pCoach.get() : nullptr;
        const M3DXVector3 c = coach ? coach->GetPosition() : M3DXVector3();
        // Without a coach c is the origin, and the chief still gets a defined place at x = -500, z
        // = 10000.
        const M3DXVector3 spot(kCoachSideX, 0, c.z + kCoachOffsetZ);
        chief->SetPosition(&spot);
        if (coach) {
            COACH_COMMAND cmd;
            cmd.m_nCommand = kCoachCommandRebuke;
            coach->SetCommand(cmd);
        }
        chief->SetBehavior(kBehaviorStand);
        StopChief();
        chief->SetRotation(CVectorHelper::DegreeFromCoordinate(c.x - spot.x, c.z - spot.z));
        m_nStep = 0;
        break;
    }
    default:
        break;
    }
}

void CRefereePoolInteraction::Update()
{
    if (!m_pTeamManager)
        return;
    switch (m_pTeamManager->GetShareStatus()->m_ePlacementState) {
    case PLACEMENT_STATE_WAITING:
    case PLACEMENT_STATE_INTERACTION_PANEL:
    case PLACEMENT_STATE_INTERACTION_CARD:
        UpdateRefereePosition();
        break;
    case PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH:
        // Testing for equality rather than a lower bound starts the card once, on the 120th update
        // after m_nStep was zeroed.
        if (++m_nStep == kCoachWaitFrames) {
            if (CReferee* chief = m_pReferee[REFEREE_TYPE_CHIEF]) {
                chief->SetBehavior(kBehaviorShowCard);
                StopChief();
            }
        }
        break;
    default:
        break;
    }
}

void CRefereePoolInteraction::UpdateRefereePosition()
{
    CReferee* chief = m_pReferee[REFEREE_TYPE_CHIEF];
    if (!chief)
        return;
    CPlayer* p = GetPunishedPlayer(m_pTeamManager);
    const M3DXVector3 target = p ? p->m_Move.m_vPos : chief->m_Motion.m_vDest;
    const int e = GroundDistance(chief->m_Motion.m_vPos, target);
    if (e > kStopDistance) {
        // The gesture is made once per approach, between 5000 and 10000 from the target; the flag
        // is cleared when the approach is set up.
        if (e <= kGestureDistance && !m_bApproachGesture) {
            const int base = m_bApproachRun ? kBehaviorPointRun : kBehaviorPointWalk;
            chief->SetBehavior(base + Math::Random(1));
            m_bApproachGesture = 1;
        }
    } else {
        StopChief();
        chief->SetBehavior(kBehaviorStand);
    }
    // Counts on after he has stopped, so the frame count still passes the expected length when he
    // arrives early.
    ++g_nCurRefereeFrame;
}
