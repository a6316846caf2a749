/*
 * Walks the chief and the linesmen off at the end of a period while a timed chain of camera shots
 * plays. Initialisation gives the first walk commands and builds the chain as a next-step table
 * with a length per step. Update then sends a linesman on to the tunnel once he is near the
 * middle, adds the tick time and moves to the following step when the current one has run out.
 * SetStep hands the new step to the camera or, when the chain is over, sets the placement state
 * through Skip.
 */
#include "src/game/ai/officials/RefereePoolHalfEnd.h"

#include <cstdlib>
#include <utility>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/Audience.h"
#include "src/game/scene/AudiencesManager.h"
#include "src/game/scene/KXCamera.h"

namespace {

enum {
    kGestureWalk = 0,
    kTunnelZ = -132096,
    kTouchLineZ = -88064,
    kLinesmanX = 3584,
    kShots = 5,  // shots 3..7
};

// Step lengths in 33 ms frames, steps 0..7.
const int32_t kStepLength[HALFEND_STEP_COUNT] = {150, 60, 45, 75, 75, 75, 75, 75};
// Clips of side 0's players 10 and 9 on step 1, by the score result.
const int kForwardAction[3] = {186, 183, 180};
const int kPartnerAction[3] = {185, 182, 179};

void Walk(CReferee* r, const M3DXVector3& point)
{
    if (!r)
        return;
    _RefereeEmotionParam rec;
    rec.m_nKind = kGestureWalk;
    rec.m_nDuration = 0;
    rec.m_vPoint = point;
    rec.m_nFlag = 0;
    r->SetCommand(REFEREE_COMMAND_EMOTION, &rec);
}

}  // namespace

void CRefereePoolHalfEnd::OnInitializeAction()
{
    // The chief walks straight to the tunnel line, while the linesmen first go to a point near the
    // middle at z = -88064 and get their second leg from Update.
    Walk(m_pReferee[REFEREE_TYPE_CHIEF], M3DXVector3(0, 0, kTunnelZ));
    Walk(m_pReferee[REFEREE_TYPE_LINESMAN1], M3DXVector3(-kLinesmanX, 0, kTouchLineZ));
    Walk(m_pReferee[REFEREE_TYPE_LINESMAN2], M3DXVector3(kLinesmanX, 0, kTouchLineZ));
    const bool first = m_pTeamManager && m_pTeamManager->GetShareStatus()->m_nPeriod == MATCH_PERIOD_FIRST_HALF;
    InitialStepSeq(first);
    m_nCrowdResult = -1;
}

void CRefereePoolHalfEnd::InitialStepSeq(bool)
{
    // Every step without an entry of its own ends the sequence.
    for (int32_t& n : m_nNextStep)
        n = HALFEND_STEP_END;
    m_nNextStep[HALFEND_STEP_START] = HALFEND_STEP_PLAYERS;
    m_nNextStep[HALFEND_STEP_PLAYERS] = HALFEND_STEP_CROWD;
    // Shuffle the five shots, then pair off the positions that still hold
    // their own shot so that no shot follows itself.
    int a[kShots];
    for (int p = 0; p < kShots; ++p)
        a[p] = p + HALFEND_STEP_SHOT_FIRST;
    for (int p = 0; p < kShots; ++p)
        std::swap(a[p], a[Math::Random(0, kShots - 1)]);
    // held is a position that still has its own shot and waits for a partner; swapping two such
    // positions cures both. A single one left over swaps with its neighbour, which holds a foreign
    // shot by then. {3,4,5,7,6} becomes {4,3,5,7,6} and then {4,3,7,5,6}.
    int held = -1;
    for (int p = 0; p < kShots; ++p) {
        if (a[p] != p + HALFEND_STEP_SHOT_FIRST)
            continue;
        if (held < 0) {
            held = p;
        } else {
            std::swap(a[p], a[held]);
            held = -1;
        }
    }
    if (held >= 0)
        std::swap(a[held], a[(held + 1) % kShots]);
    const int s1 = a[0];
    m_nNextStep[HALFEND_STEP_CROWD] = s1;
    const int s2 = a[s1 - HALFEND_STEP_SHOT_FIRST];
    m_nNextStep[s1] = s2;
    const int s3 = a[s2 - HALFEND_STEP_SHOT_FIRST];
    m_nNextStep[s2] = s3;
    // This write must come last. With {4,3,7,5,6} the shots are 4, 3, 4, which would loop; ending
    // shot 4 overwrites its successor and leaves a chain of one shot. If s2 is not shot 3, three
    // different shots play.
    m_nNextStep[s3] = HALFEND_STEP_END;
    for (int i = 0; i < HALFEND_STEP_COUNT; ++i)
        m_nStepLength[i] = kStepLength[i];
    m_nHalfEndStep = HALFEND_STEP_START;
    m_nStepMs = 0;
}

HALFEND_STEP CRefereePoolHalfEnd::GetNextStep(HALFEND_STEP s) const
{
    return (s >= 0 && s < HALFEND_STEP_COUNT) ? m_nNextStep[s] : HALFEND_STEP_END;
}

void CRefereePoolHalfEnd::SetStep(HALFEND_STEP s)
{
    m_nStepMs = 0;
    // The step is stored before Skip is called, because Skip reads it to tell the end of the chain
    // from a skip in the middle.
    m_nHalfEndStep = s;
    if (s >= HALFEND_STEP_END) {
        Skip();
        return;
    }
    // The camera's shot: half time after the first period, otherwise the
    // end-of-match set.
    m_nCameraShot = s;
    m_bEndMatchShot = !(m_pTeamManager && m_pTeamManager->GetShareStatus()->m_nPeriod == MATCH_PERIOD_FIRST_HALF);
    if (CKXCamera* camera = Camera()) {
        if (m_bEndMatchShot)
            camera->SetEndMatchMode(s);
        else
            camera->SetHalfMatchMode(s);
    }
}

void CRefereePoolHalfEnd::Skip()
{
    SetPlacementState(m_nHalfEndStep > HALFEND_STEP_SHOT_LAST ? PLACEMENT_STATE_FINISHED : PLACEMENT_STATE_ENTERED);
}

int CRefereePoolHalfEnd::ScoreResult() const
{
    if (!m_pTeamManager)
        return 2;
    const int g0 = m_pTeamManager->m_Team[0].m_iGoals, g1 = m_pTeamManager->m_Team[1].m_iGoals;
    return g0 > g1 ? 0 : (g1 > g0 ? 1 : 2);
}

void CRefereePoolHalfEnd::Update()
{
    if (!m_pTeamManager || m_pTeamManager->GetShareStatus()->m_eMatchState != MATCH_STATE_HALF_END)
        return;
    // 1. A linesman who has reached the middle strip heads for the tunnel.
    for (int t = REFEREE_TYPE_LINESMAN1; t <= REFEREE_TYPE_LINESMAN2; ++t) {
        CReferee* r = m_pReferee[t];
        // Passed over are a linesman whose destination is already the tunnel line and one still
        // more than 3584 from the middle in x.
        if (!r || r->m_Motion.m_vDest.z <= kTunnelZ || std::abs(r->m_Motion.m_vPos.x) > kLinesmanX)
            continue;
        if (r->m_pCurState)
            r->m_pCurState->SetComplete(true);
        r->CancelCurrentCommand();
        Walk(r, M3DXVector3(t == REFEREE_TYPE_LINESMAN1 ? -kLinesmanX : kLinesmanX, 0, kTunnelZ));
    }
    // 2. The shots.
    m_nStepMs += MatchHost()->GetTickTimeOffset(false);
    const HALFEND_STEP cur = m_nHalfEndStep;
    const int length = (cur >= 0 && cur < HALFEND_STEP_COUNT) ? m_nStepLength[cur] : 0;
    // Lengths are frames of 33 ms, so step 0 lasts 150 * 33 = 4950 ms. Time beyond that is not
    // carried over, since SetStep zeroes the clock, and one update moves on by at most one step.
    if (m_nStepMs < length * 33)
        return;
    const HALFEND_STEP next = GetNextStep(cur);
    SetStep(next);
    if (next >= HALFEND_STEP_END)
        return;  // the scene has ended (placement state 5)
    const int r = ScoreResult();
    if (next == HALFEND_STEP_PLAYERS) {
        CTeam& home = m_pTeamManager->m_Team[0];
        CPlayer* forward = home.GetPlayer(10);
        m_pTeamManager->m_pEntranceFocusPlayer = forward;
        forward->SetCurrentAction(kForwardAction[r], 0, 0, 1);
        home.GetPlayer(9)->SetCurrentAction(kPartnerAction[r], 0, 0, 1);
    }
    // Step 2: the close-up spectators of the stadium scene take their
    // reaction from the recorded result (CrowdAction).
    if (next == HALFEND_STEP_CROWD) {
        m_nCrowdResult = r;
        CAnimationManager* presenter = m_pTeamManager->GetShareStatus()->m_pAnimationManager;
        if (CAudiencesManager* crowd = presenter ? presenter->GetAudiencesManager() : nullptr) {
            for (int i = 0; i < CAudiencesManager::kSlots; ++i)
                if (CAudience* fan = crowd->GetAudience(i))
                    fan->StartAction(static_cast<AudienceAction>(CrowdAction(r, fan->GetAudienceType())));
        }
    }
}

int CRefereePoolHalfEnd::CrowdAction(int result, int audienceType)
{
    static const int kHome[3] = {3, 4, 6};
    static const int kAway[3] = {9, 10, 12};
    // A result outside 0..2 counts as level. Result 1 gives a home member action 4 and a member of
    // another type action 10.
    const int r = (result >= 0 && result <= 2) ? result : 2;
    return (audienceType == 0 || audienceType == 1) ? kHome[r] : kAway[r];
}
