/*
 * Plays the walk-out as a chain of timed steps. GetNextEntranceMode picks the following step,
 * OnInitializeAction places the officials and gives the step its gestures, sounds and length, and
 * Update adds up time until that length has passed and then calls Skip. Skip only changes the
 * placement state; the step itself moves on in OnPlacementStateChange, which has to come before
 * OnInitializeAction because the latter works from m_nEntranceStep. In this pool m_nStep holds
 * elapsed time, not a count.
 */
#include "src/game/ai/officials/RefereePoolEntrance.h"

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/CoachAnimManager.h"

namespace {

enum {
    kGestureWalk = 0,
    kGestureLineUp = 3,
    kSfxCrowdExcitement = 72,
    kSfxCrowdCheer = 69,       // 69..71
    kTunnelZ = -132096,
    kTunnelLinesmanZ = -132608,
    kTunnelLinesmanX = 3584,
    kWalkStartZ = -86016,
    kWalkLinesmanX = 2304,
    kWalkEndZ = 43008,
    kLineUpZ = -28672,
    kFacingPlusZ = 32768,
    // Commands and states advanced at once when a walk starts: a turn, the
    // gesture's preparation and its start need a handful of calls at most.
    kMaxPrepareCalls = 8,
};

bool Between(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The point each walker heads for: chief, linesman 1, linesman 2.
const M3DXVector3 kWalkTarget[CRefereePoolEntrance::kWalkers] = {
    M3DXVector3(0, 0, kWalkEndZ),
    M3DXVector3(-kTunnelLinesmanX, 0, kWalkEndZ),
    M3DXVector3(kTunnelLinesmanX, 0, kWalkEndZ),
};

void Gesture(CReferee* r, int kind, const M3DXVector3& point)
{
    _RefereeEmotionParam rec;
    rec.m_nKind = kind;
    rec.m_nDuration = 0;
    rec.m_vPoint = point;
    rec.m_nFlag = 0;
    r->SetCommand(REFEREE_COMMAND_EMOTION, &rec);
}

}  // namespace

// The views lead to the tunnel or alternative shots, then come the tunnel step, the walk, the
// line-up shots, the line-up, the coaches' return and a final shot. Where a group has several
// steps one is drawn at random, so a walk-out shows one step of each group it passes through.
ENTRANCE_STEP CRefereePoolEntrance::GetNextEntranceMode(ENTRANCE_STEP s)
{
    if (s == ENTRANCE_STEP_WAITING)
        return Math::Random(ENTRANCE_STEP_FIRST_VIEW, ENTRANCE_STEP_LAST_VIEW);
    if (Between(s, ENTRANCE_STEP_FIRST_VIEW, ENTRANCE_STEP_LAST_VIEW)) {
        // A draw of 0 to 5 takes a tunnel shot, 6 or 7 an alternative one, so about three
        // walk-outs in four use the tunnel shots.
        const int r = Math::Random(0, 7);
        return r <= 5 ? Math::Random(ENTRANCE_STEP_TUNNEL_FIRST, ENTRANCE_STEP_TUNNEL_LAST)
                      : Math::Random(ENTRANCE_STEP_ALT_FIRST, ENTRANCE_STEP_ALT_LAST);
    }
    if (Between(s, ENTRANCE_STEP_TUNNEL_FIRST, ENTRANCE_STEP_TUNNEL_LAST) ||
        Between(s, ENTRANCE_STEP_ALT_FIRST, ENTRANCE_STEP_ALT_LAST))
        return ENTRANCE_STEP_TUNNEL;
    if (s == ENTRANCE_STEP_TUNNEL)
        return Math::Random(ENTRANCE_STEP_WALK_FIRST, ENTRANCE_STEP_WALK_LAST);
    if (Between(s, ENTRANCE_STEP_WALK_FIRST, ENTRANCE_STEP_WALK_LAST))
        return Math::Random(ENTRANCE_STEP_LINE_UP_FIRST_SHOT, ENTRANCE_STEP_LINE_UP_LAST);
    if (Between(s, ENTRANCE_STEP_LINE_UP_FIRST_SHOT, ENTRANCE_STEP_LINE_UP_LAST))
        return ENTRANCE_STEP_LINE_UP;
    if (s == ENTRANCE_STEP_LINE_UP)
        return ENTRANCE_STEP_COACHES_BACK;
    if (s == ENTRANCE_STEP_COACHES_BACK)
        return Math::Random(ENTRANCE_STEP_FINAL_FIRST, ENTRANCE_STEP_FINAL_LAST);
    // 36..40 end the sequence; a step that never occurs in a match ends it
    // too, so the walk-out cannot stall.
    return ENTRANCE_STEP_WAITING;
}

void CRefereePoolEntrance::SwitchToNextEntranceMode()
{
    // The new step is stored before Skip runs, because Skip chooses the placement state from it.
    m_nEntranceStep = GetNextEntranceMode(m_nEntranceStep);
    if (m_nEntranceStep == ENTRANCE_STEP_WAITING)
        Skip();
}

void CRefereePoolEntrance::OnPlacementStateChange()
{
    SwitchToNextEntranceMode();
    // Elapsed time has to restart with the step; otherwise Update would find the new step's time
    // already used up.
    m_nStep = 0;
    // The camera follows the step the pool has just moved to.
    if (m_pTeamManager && m_pTeamManager->GetShareStatus()->m_eMatchState == MATCH_STATE_ENTRANCE)
        m_pTeamManager->m_nEntranceCameraStep = m_nEntranceStep;
}

// Draws an opening view only from the waiting step, so a repeated call leaves a running sequence
// as it is.
void CRefereePoolEntrance::Start()
{
    if (m_nEntranceStep == ENTRANCE_STEP_WAITING)
        m_nEntranceStep = GetNextEntranceMode(ENTRANCE_STEP_WAITING);
}

// Serves the end of a step's time and the end of the sequence as well as the user's skip. Steps
// above 39 finish the placement; lower ones set the entered state again.
void CRefereePoolEntrance::Skip()
{
    SetPlacementState(m_nEntranceStep > 39 ? PLACEMENT_STATE_FINISHED : PLACEMENT_STATE_ENTERED);
}

// Update multiplies the length by 33: a view's 120 becomes a limit of 3,960, a final shot's 760
// one of 25,080.
int CRefereePoolEntrance::StepLength(ENTRANCE_STEP s)
{
    if (Between(s, ENTRANCE_STEP_FIRST_VIEW, ENTRANCE_STEP_TUNNEL_LAST) ||
        Between(s, ENTRANCE_STEP_ALT_FIRST, ENTRANCE_STEP_ALT_LAST))
        return 120;
    if (s == ENTRANCE_STEP_TUNNEL)
        return 60;
    if (Between(s, ENTRANCE_STEP_WALK_FIRST, ENTRANCE_STEP_WALK_LAST))
        return 90;
    if (s == ENTRANCE_STEP_LINE_UP)
        return 350;
    if (Between(s, ENTRANCE_STEP_LINE_UP_FIRST_SHOT, ENTRANCE_STEP_LINE_UP_LAST))
        return 90;
    if (s == ENTRANCE_STEP_COACHES_BACK)
        return 270;
    if (Between(s, ENTRANCE_STEP_FINAL_FIRST, ENTRANCE_STEP_FINAL_LAST))
        return 760;
    return kDefaultStepLength;
}

void CRefereePoolEntrance::StartWalk(int t, const M3DXVector3& point)
{
    CReferee* r = m_pReferee[t];
    if (!r)
        return;
    Gesture(r, kGestureWalk, point);
    // The walk is under way in the first frame: run the command and state
    // until the gesture has left its preparing phases.
    for (int i = 0; i < kMaxPrepareCalls && r->m_pCurCommand == &r->m_CmdEmotion && r->m_CmdEmotion.m_nStep <= 1;
         ++i) {
        r->UpdateCommand();
        r->UpdateState();
    }
}

void CRefereePoolEntrance::SetPosition()
{
    // The reset is done in every step, even in those that place nobody. It comes first so that it
    // cannot disturb the positions, facings and walks set below.
    for (CReferee* r : m_pReferee)
        if (r)
            r->Reset();
    const ENTRANCE_STEP s = m_nEntranceStep;
    auto place = [this](int t, int x, int z) {
        if (CReferee* r = m_pReferee[t]) {
            const M3DXVector3 p(x, 0, z);
            r->SetPosition(&p);
        }
    };
    if (s == ENTRANCE_STEP_TUNNEL) {
        place(REFEREE_TYPE_CHIEF, 0, kTunnelZ);
        place(REFEREE_TYPE_LINESMAN1, -kTunnelLinesmanX, kTunnelLinesmanZ);
        place(REFEREE_TYPE_LINESMAN2, kTunnelLinesmanX, kTunnelLinesmanZ);
        place(REFEREE_TYPE_FOURTH, 0, kTunnelZ);
        for (CReferee* r : m_pReferee)
            if (r)
                r->SetRotation(kFacingPlusZ);
    } else if (Between(s, ENTRANCE_STEP_WALK_FIRST, ENTRANCE_STEP_WALK_LAST)) {
        place(REFEREE_TYPE_CHIEF, 0, kWalkStartZ);
        place(REFEREE_TYPE_LINESMAN1, -kWalkLinesmanX, kWalkStartZ);
        place(REFEREE_TYPE_LINESMAN2, kWalkLinesmanX, kWalkStartZ);
        for (int t = 0; t < kWalkers; ++t)
            StartWalk(t, kWalkTarget[t]);
        // The fourth official does not join the walk: he is centred on x 0, keeps his present z
        // and gets no gesture.
        if (CReferee* fourth = m_pReferee[REFEREE_TYPE_FOURTH]) {
            const M3DXVector3 p(0, 0, fourth->m_Motion.m_vPos.z);
            fourth->SetPosition(&p);
        }
    } else if (Between(s, ENTRANCE_STEP_LINE_UP, ENTRANCE_STEP_LINE_UP_LAST)) {
        place(REFEREE_TYPE_CHIEF, 0, kLineUpZ);
        place(REFEREE_TYPE_LINESMAN1, -kWalkLinesmanX, kLineUpZ);
        place(REFEREE_TYPE_LINESMAN2, kWalkLinesmanX, kLineUpZ);
        for (int t = 0; t < kWalkers; ++t)
            if (CReferee* r = m_pReferee[t])
                r->SetRotation(0);
    }
    // Every other step: the officials stay where they stand.
}

void CRefereePoolEntrance::OnInitializeAction()
{
    SetPosition();
    const ENTRANCE_STEP s = m_nEntranceStep;
    m_nStepLength = StepLength(s);
    if (s == ENTRANCE_STEP_TUNNEL) {
        MatchHost()->PlayMatchSFX(kSfxCrowdExcitement);
        // Each walker draws a delay of his own, so the three need not set off together.
        for (int32_t& c : m_nWalkCountdown)
            c = Math::Random(10);
    } else if (Between(s, ENTRANCE_STEP_LINE_UP, ENTRANCE_STEP_LINE_UP_LAST)) {
        // SetPosition has already run, so each gesture is aimed at the official's new place in the
        // line and not at the one he left.
        for (int t = 0; t < kWalkers; ++t)
            if (CReferee* r = m_pReferee[t])
                Gesture(r, kGestureLineUp, r->m_Motion.m_vPos);
    } else if (s == ENTRANCE_STEP_COACHES_BACK) {
        if (m_pTeamManager) {
            for (int side = 0; side < CTeamManager::kSides; ++side) {
                CTeam* team = m_pTeamManager->GetTeam(side);
                CCoach* coach = team ? team->m_pCoach.get() : nullptr;
                if (!coach)
                    continue;
                // Back to the bench: the technical-area spot the coaches'
                // bodies were set up at (without them, his own home spot).
                const M3DXVector3& listed = g_vecCoachPosList[side];
                // A listed spot of all zeros counts as not set up; a single coordinate other than
                // zero is enough for it to be used.
                const bool placed = listed.x != 0 || listed.y != 0 || listed.z != 0;
                const M3DXVector3 home = placed ? listed : coach->GetOriginalPosition();
                coach->SetOriginalPosition(home);
                coach->SetPosition(home);
                coach->Reset();
            }
            m_pTeamManager->m_pEntranceFocusPlayer = m_pTeamManager->GetTeam(0)->GetPlayer(10);
        }
        MatchHost()->PlayMatchSFX(kSfxCrowdCheer + Math::PresentationRandom(2));
    }
}

void CRefereePoolEntrance::Update()
{
    if (!m_pTeamManager)
        return;
    if (m_pTeamManager->GetShareStatus()->m_eMatchState != MATCH_STATE_ENTRANCE) {
        Clean();
        return;
    }
    // The officials leave the tunnel ahead of the teams.
    if (m_nEntranceStep == ENTRANCE_STEP_TUNNEL) {
        for (int t = 0; t < kWalkers; ++t) {
            // A delay of 3 reaches 0 on the third update and starts the walk there; delays of 0
            // and 1 both start it on the first. The -1 stored afterwards matches neither test, so
            // the walk is given once.
            int32_t& c = m_nWalkCountdown[t];
            if (c > 0)
                --c;
            if (c == 0) {
                if (CReferee* r = m_pReferee[t])
                    Gesture(r, kGestureWalk, kWalkTarget[t]);
                c = -1;
            }
        }
    }
    m_nStep += MatchHost()->GetTickTimeOffset(false);
    // The tunnel step's limit is 60 * 33 = 1,980, and the sum has to exceed it. Skip leaves the
    // sum as it is; it is cleared when the step changes.
    if (m_nStep > m_nStepLength * 33)
        Skip();
}
