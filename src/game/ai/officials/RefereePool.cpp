/*
 * Shared base for driving the four officials as a group. InitializePool fetches them from the team
 * manager, and the helpers then give commands, place officials and read the match through the
 * shared status. Missing officials are skipped, and most queries fall back to a neutral value when
 * no manager or status is there.
 */
#include "src/game/ai/officials/RefereePool.h"

#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"

void CRefereePool::InitializePool(CTeamManager* teamManager)
{
    m_pTeamManager = teamManager;
    for (int t = 0; t < REFEREE_TYPE_COUNT; ++t)
        m_pReferee[t] = teamManager ? teamManager->GetReferee((REFEREE_TYPE)t) : nullptr;
}

void CRefereePool::InitializeAction()
{
    // The step is reset before the hook, so OnInitializeAction starts from step 0 and may choose
    // another.
    m_nStep = 0;
    OnInitializeAction();
}

void CRefereePool::Clean()
{
    for (CReferee* r : m_pReferee) {
        if (!r)
            continue;
        // The old command is cancelled before the wait is given; the null parameter asks for a
        // wait without a duration.
        r->CancelCurrentCommand();
        r->SetCommand(REFEREE_COMMAND_WAIT, nullptr);
    }
}

void CRefereePool::SetPlacementState(int state)
{
    if (m_pTeamManager)
        m_pTeamManager->SetPlacementState((PLACEMENT_STATE)state);
}

_TeamShareStatus* CRefereePool::ShareStatus() const
{
    return m_pTeamManager ? m_pTeamManager->GetShareStatus() : nullptr;
}

int CRefereePool::MatchState() const
{
    const _TeamShareStatus* s = ShareStatus();
    return s ? s->m_eMatchState : MATCH_STATE_NONE;
}

int CRefereePool::PlacementState() const
{
    const _TeamShareStatus* s = ShareStatus();
    return s ? s->m_ePlacementState : PLACEMENT_STATE_ENTERED;
}

CKXCamera* CRefereePool::Camera() const
{
    if (!m_pTeamManager)
        return nullptr;
    // The manager's own camera takes precedence over the one in the shared status.
    if (m_pTeamManager->m_pKXCamera)
        return m_pTeamManager->m_pKXCamera;
    return m_pTeamManager->GetShareStatus()->m_pKXCamera;
}

CTeam* CRefereePool::SetPieceTeam() const
{
    const _TeamShareStatus* s = ShareStatus();
    return s ? s->m_pAwardedTeam : nullptr;
}

int CRefereePool::SetPieceSide() const
{
    const CTeam* t = SetPieceTeam();
    // No awarded team also gives 0, so a caller that must tell the cases apart has to ask
    // SetPieceTeam.
    return (t && t->m_bSide) ? 1 : 0;
}

int CRefereePool::FrameTime() { return MatchHost()->GetTickTimeOffset(); }

void CRefereePool::CompleteCommand(CReferee* r)
{
    // Only the flag is set; the command object stays current.
    if (r && r->m_pCurCommand)
        r->m_pCurCommand->SetComplete(1);
}

void CRefereePool::CompleteState(CReferee* r)
{
    if (r && r->m_pCurState)
        r->m_pCurState->SetComplete(true);
}

void CRefereePool::GiveGesture(CReferee* r, int kind, const M3DXVector3& point)
{
    if (!r)
        return;
    _RefereeEmotionParam param;
    param.m_nKind = kind;
    // Without a duration, a gesture kind that does not end with its state lasts until it is
    // completed or replaced from outside.
    param.m_nDuration = 0;  // none
    param.m_vPoint = point;
    param.m_nFlag = 0;
    r->SetCommand(REFEREE_COMMAND_EMOTION, &param);
}

void CRefereePool::PlaceOfficial(CReferee* r, int x, int z, int angle, bool reset)
{
    if (!r)
        return;
    // Reset comes first so that it cannot undo the position and rotation set below.
    if (reset)
        r->Reset();
    const M3DXVector3 p(x, 0, z);
    r->SetPosition(&p);
    // A negative angle keeps the present rotation.
    if (angle >= 0)
        r->SetRotation(angle);
}

void CRefereePool::GiveStandingGestures(int chiefKind)
{
    for (int t = 0; t < REFEREE_TYPE_COUNT; ++t) {
        CReferee* r = m_pReferee[t];
        if (!r)
            continue;
        // His own position serves as the point, so a kind that would go somewhere finds itself
        // already there and does not turn towards it.
        GiveGesture(r, t == REFEREE_TYPE_CHIEF ? chiefKind : REFEREE_GESTURE_STAND, r->m_Motion.m_vPos);
    }
}

void CRefereePool::LowerSignalFlagAfterGesture()
{
    CReferee* chief = m_pReferee[REFEREE_TYPE_CHIEF];
    if (!chief || !chief->m_bSignalFlag)
        return;
    CRefereeState* st = chief->m_pCurState;
    // No state counts as finished, but a state of another type does not, even when complete: the
    // flag then stays up for a later call.
    const bool finished = !st || (st->GetType() == REFEREE_STATE_EMOTION && st->IsComplete());
    if (!finished)
        return;
    chief->m_bSignalFlag = 0;
    chief->SetBehavior(REFEREE_BEHAVIOR_STAND);
}

int CRefereePool::OffsideLine(int side) const
{
    const CTeam* t = m_pTeamManager ? m_pTeamManager->GetTeam(side) : nullptr;
    // 0 is also returned when there is no team, so it does not prove a line at x 0.
    return t ? t->m_iOffsideLineX : 0;
}
