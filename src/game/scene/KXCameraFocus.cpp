// The match camera's focus and look-at: what the camera is interested in by
// scene and mode, the cursor that follows it smoothly and the look-at point
// with its sideways lean toward the attacking direction.
#include <cmath>
#include <cstdint>

#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/IPlayer.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PlacementCornerKick.h"
#include "src/game/ai/setpiece/PlacementFreekick.h"
#include "src/game/ai/setpiece/PlacementGoalKick.h"
#include "src/game/ai/setpiece/PlacementReposition.h"
#include "src/game/ai/setpiece/PlacementSubstitution.h"
#include "src/game/ai/setpiece/PlacementThrowIn.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/KXCamera.h"

namespace {

// Tuning variables of the focus rules.
constexpr int kVarDribbleFix = 269;
// Zero turns the lead off, so FollowBall keeps the focus on the ball even during a long pass.
constexpr int kVarLongPassLookToward = 345;
// Zero makes the look-at cursor jump straight to the focus instead of closing a sixth of the gap
// per call.
constexpr int kVarSmooth = 346;

// Pitch limits of the ball-following focus (render units).
constexpr int kFocusLimitX = 8608;
constexpr int kFocusLimitZ = 5536;

// Sideways lean of the look-at.
constexpr int kXDisplaceMax = 400;
// Applied once per call, so a full swing from -400 to 400 takes 40 calls. A return to zero passes
// kXDisplaceMax as the step instead.
constexpr int kXDisplaceStep = 20;

// How far the focus leads the ball on a long pass, and the ease-in time.
constexpr int kLeadLength = 625;
constexpr int kLeadEaseMs = 700;

// Tests the ground plane only and counts the limits themselves as inside. Height is ignored.
bool InFocusLimits(const M3DXVector3& p)
{
    return p.x >= -kFocusLimitX && p.x <= kFocusLimitX && p.z >= -kFocusLimitZ && p.z <= kFocusLimitZ;
}

// Match coordinates are 16 times finer than render units, so 25600 becomes 1600. The shift rounds
// negative values down: -24 becomes -2, not -1. A missing ball yields a default vector, so callers
// that must tell the difference check the pointer first.
M3DXVector3 BallRenderPos(const CFootBall* ball)
{
    if (!ball)
        return M3DXVector3();
    const M3DXVector3& p = ball->m_Status.m_Position;
    return M3DXVector3(p.x >> 4, p.y >> 4, p.z >> 4);
}

// The sums are widened to 64 bits so that two large coordinates of the same sign can't overflow
// before the division.
M3DXVector3 Midpoint(const M3DXVector3& a, const M3DXVector3& b)
{
    return M3DXVector3((int32_t)(((int64_t)a.x + b.x) / 2), (int32_t)(((int64_t)a.y + b.y) / 2),
                       (int32_t)(((int64_t)a.z + b.z) / 2));
}

// Works in doubles because the squares of render coordinates can exceed an int. The fraction of
// the length is dropped.
int Length3(const M3DXVector3& d)
{
    const double x = d.x, y = d.y, z = d.z;
    return (int)std::sqrt(x * x + y * y + z * z);
}

// Takes match units, not render units, and ignores height. FollowBall divides one result by
// another, so the 2560 scale cancels out there.
double GroundMetres(const M3DXVector3& a, const M3DXVector3& b)
{
    const double dx = ((double)a.x - b.x) / 2560.0, dz = ((double)a.z - b.z) / 2560.0;
    return std::sqrt(dx * dx + dz * dz);
}

// Smoothstep weight 0-100 of u in 0..1.
int Ease(double u) { return (int)((3.0 - 2.0 * u) * u * u * 100.0); }

// Moves value toward target by at most step.
int Approach(int value, int target, int step)
{
    // Comparing the stepped value with the target prevents overshoot: 390 moving toward 400 by 20
    // gives 400, not 410.
    if (value < target)
        return value + step < target ? value + step : target;
    if (value > target)
        return value - step > target ? value - step : target;
    return value;
}

}  // namespace

// Decides both whether FollowBall leads the ball and whether the look-at cursor skips its
// smoothing.
bool CKXCamera::IsLongPassInProgress() const
{
    if (!m_pFootBall)
        return false;
    const int state = m_pFootBall->m_Status.m_State;
    if (state != 5 && state != 7 && state != 8)
        return false;
    // Reaching the target frame already ends the flight, because the comparison is strict.
    return m_pFootBall->m_nCurFrame < m_pFootBall->m_nTargetFrame;
}

CPlayer* CKXCamera::GetLegendPlayer()
{
    // The hero-career following needs the players' legend flag and the
    // ball's hold-off counter, which the match model does not carry.
    return nullptr;
}

// Moves the focus 40 units over the ground per call and keeps its height until it arrives.
void CKXCamera::SmoothFocusCursorToFocus(M3DXVector3 target)
{
    const M3DXVector3 step = Vec3FromCoordinateAndLen(40, target.x - m_vFocus.x, target.z - m_vFocus.z);
    const M3DXVector3 end(m_vFocus.x + step.x, m_vFocus.y, m_vFocus.z + step.z);
    // If the target lies on the step just computed, a full step would pass it and the focus would
    // swing back and forth. Taking the target itself ends the movement and also adopts its height.
    if (IsPointBetweenTwoPoints(target, m_vFocus, end))
        m_vFocus = target;
    else
        m_vFocus = end;
}

// Picks the focus for the current scene, then on each path runs the same three steps in a fixed
// order: limit the focus, move the cursor toward it, build the look-at from the cursor. Swapping
// them would make the cursor chase an unlimited focus or the look-at use the cursor of the call
// before.
void CKXCamera::GetFocusPos()
{
    // Must be saved before any branch writes m_vFocus, since the reposition mode and FollowBall
    // return to it when they have no usable target.
    m_vPrevFocus = m_vFocus;
    const int state = MatchState(), placement = PlacementState();
    const _TeamShareStatus* share = m_pTeamManager ? &m_pTeamManager->m_ShareStatus : nullptr;

    // Coach scenes first.
    CTeam* ownTeam = m_pTeamManager ? m_pTeamManager->GetTeam(0) : nullptr;
    IPlayer* coach = ownTeam ? static_cast<IPlayer*>(ownTeam->m_pCoach.get()) : nullptr;
    // Cursor and look-at are set along with the focus, so the view cuts to the coach rather than
    // gliding there. Without a coach the old values stay and the common steps still run.
    if ((state == MATCH_STATE_INTERACTION || state == MATCH_STATE_DECISION) &&
        placement == PLACEMENT_STATE_INTERACTION_PANEL) {
        if (coach) {
            m_vFocus = RenderPos(coach);
            m_vLookAtCursor = m_vFocus;
            m_vLookAt = m_vFocus;
        }
        CalibrateFocusPos();
        GetLookAtPosByFocusPos();
        AddXDisplaceToLookAtPos();
        return;
    }
    // The card scene needs both its placement and its camera mode, while the coach preparation
    // also needs the interaction state. Both show the referee and cut to him like the scene above.
    if ((state == MATCH_STATE_INTERACTION && placement == PLACEMENT_STATE_WAITING &&
         m_eCameraMode == CAMERAMODE_COACH_PREPARE) ||
        (placement == PLACEMENT_STATE_INTERACTION_CARD && m_eCameraMode == CAMERAMODE_INTER_RAISECARD)) {
        IPlayer* referee = ChiefReferee();
        if (referee) {
            CPlayer* named = share ? share->m_pFoulOffender : nullptr;
            // With an offender named, the halfway point keeps both people in view. Otherwise the
            // referee stands alone in the centre.
            m_vFocus = named ? Midpoint(RenderPos(referee), RenderPos(named)) : RenderPos(referee);
            m_vLookAtCursor = m_vFocus;
            m_vLookAt = m_vFocus;
        }
        CalibrateFocusPos();
        GetLookAtPosByFocusPos();
        AddXDisplaceToLookAtPos();
        return;
    }
    // Here only the focus is set. The cursor is left for GetLookAtPosByFocusPos to move.
    if ((state == MATCH_STATE_INTERACTION || state == MATCH_STATE_DECISION) &&
        placement == PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH && m_eCameraMode == CAMERAMODE_OUT_PITCH) {
        if (coach)
            m_vFocus = RenderPos(coach);
        CalibrateFocusPos();
        GetLookAtPosByFocusPos();
        AddXDisplaceToLookAtPos();
        return;
    }

    // Where a mode's person or data is missing, the case leaves m_vFocus untouched, so the camera
    // holds its last focus instead of jumping to the origin.
    switch (m_eCameraMode) {
    // The focus is frozen, and GetLookAtPosByFocusPos returns early for the same two modes, so the
    // cursor stands still too.
    case CAMERAMODE_HALFMATCH:
    case CAMERAMODE_ENDMATCH:
        break;
    case CAMERAMODE_REPLAY:
        m_vFocus = GetReplayFocus();
        break;
    case CAMERAMODE_REPOSITION:
        if (CPlacementReposition::s_pPVPlayer)
            m_vFocus = RenderPos(CPlacementReposition::s_pPVPlayer);
        else
            m_vFocus = m_vPrevFocus;
        break;
    case CAMERAMODE_SUBSTITUTION:
        if (CPlayer* p = CPlacementSubstitution::GetFocusPlayer())
            m_vFocus = RenderPos(p);
        break;
    case CAMERAMODE_CORNER:
    case CAMERAMODE_FREEKICK:
    case CAMERAMODE_GOALKICK: {
        CPlayer* taker = m_eCameraMode == CAMERAMODE_CORNER     ? CPlacementCornerKick::s_pKickPlayer
                         : m_eCameraMode == CAMERAMODE_FREEKICK ? CPlacementFreekick::s_pKickPlayer
                                                                : CPlacementGoalKick::s_pKickPlayer;
        // Halfway between ball and taker, so that both fit in the picture before the kick.
        if (taker)
            m_vFocus = Midpoint(BallRenderPos(m_pFootBall), RenderPos(taker));
        break;
    }
    case CAMERAMODE_OFFSIDE_FLAG:
        if (m_pTeamManager) {
            m_vFocus = RenderPos(&m_pTeamManager->m_Referee[REFEREE_TYPE_LINESMAN2]);
            // The position is a copy, so raising the focus by 180 and shifting it by 50 doesn't
            // move the official.
            m_vFocus.y += 180;
            m_vFocus.z -= 50;
        }
        break;
    case CAMERAMODE_OFFSIDE_NOFLAG:
        if (share && share->m_pOffsideCaught) {
            m_vFocus = RenderPos(share->m_pOffsideCaught);
            m_vFocus.y += 250;
        }
        break;
    case CAMERAMODE_FOUL_COACH:
    case CAMERAMODE_REFEREE_DECISION:
        if (IPlayer* referee = ChiefReferee())
            m_vFocus = RenderPos(referee);
        break;
    case CAMERAMODE_THROWIN_SUBJECT:
    case CAMERAMODE_CORNER_SUBJECT:
    case CAMERAMODE_FREEKICK_SUBJECT:
    case CAMERAMODE_GOALKICK_SUBJECT: {
        CPlayer* p = m_eCameraMode == CAMERAMODE_THROWIN_SUBJECT  ? CPlacementThrowIn::s_pPVPlayer
                     : m_eCameraMode == CAMERAMODE_CORNER_SUBJECT ? CPlacementCornerKick::s_pPVPlayer
                     : m_eCameraMode == CAMERAMODE_FREEKICK_SUBJECT ? CPlacementFreekick::s_pPVPlayer
                                                                    : CPlacementGoalKick::s_pPVPlayer;
        if (p)
            m_vFocus = RenderPos(p);
        break;
    }
    case CAMERAMODE_CENTRE_SPOT:
        m_vFocus = M3DXVector3();
        break;
    case CAMERAMODE_INJURY:
    case CAMERAMODE_CARD:
        // The restart spot is kept in match units and needs the same shift as the ball. Height is
        // set to ground level.
        if (share)
            m_vFocus = M3DXVector3(share->m_nRestartX >> 4, 0, share->m_nRestartZ >> 4);
        break;
    case CAMERAMODE_THROWIN_CLOSEUP:
    case CAMERAMODE_KEEPER_CLOSEUP:
        if (m_pSubject)
            m_vFocus = RenderPos(m_pSubject);
        break;
    default:
        FollowBall();
        break;
    }

    CalibrateFocusPos();
    GetLookAtPosByFocusPos();
    AddXDisplaceToLookAtPos();
}

// Sets the focus on the ground under the ball, or ahead of it during a long pass. Candidates
// outside the focus limits are dropped, so the camera stops at its last good point when the ball
// leaves the area.
void CKXCamera::FollowBall()
{
    if (!m_pFootBall)
        return;
    const M3DXVector3 ball = BallRenderPos(m_pFootBall);
    if (Var(kVarLongPassLookToward) != 0 && IsLongPassInProgress()) {
        // Lead the ball along its flight: ease in over the first 700 ms,
        // ease out over the last half of the flight.
        const M3DXVector3& v = m_pFootBall->m_Status.m_Velocity;
        // Only the horizontal velocity counts, so the lead has the same length for a high ball and
        // a flat one.
        const M3DXVector3 d = Vec3FromCoordinateAndLen(kLeadLength, v.x, v.z);
        const M3DXVector3& now = m_pFootBall->m_Status.m_Position;
        const M3DXVector3& target = m_pFootBall->m_TargetPos;
        const M3DXVector3& first = m_pFootBall->m_Trajectory[0];
        const double whole = GroundMetres(first, target);
        // Share of the ground distance still to fly: 1 at the start, 0 at the target. A flight
        // without ground length would divide by zero, so it counts as finished.
        double k = whole > 0.0 ? GroundMetres(now, target) / whole : 0.0;
        k = k < 0.0 ? 0.0 : (k > 1.0 ? 1.0 : k);
        int w;
        // The ease-in takes precedence while it lasts. At 350 ms the weight is Ease(0.5) = 50.
        // Later the weight is 100 until half the distance is left, then falls: with a quarter
        // left, Ease(0.5) gives 50 again.
        if (s_cpt < kLeadEaseMs + 1)
            w = Ease((double)s_cpt / kLeadEaseMs);
        else if (k > 0.5)
            w = 100;
        else
            w = Ease(2.0 * k);
        // The weight is a percentage: a lead of 625 along x at weight 50 adds 312 units.
        const M3DXVector3 candidate(ball.x + d.x * w / 100, 0, ball.z + d.z * w / 100);
        if (InFocusLimits(candidate))
            m_vFocus = candidate;
        CGame* game = Game();
        // The time is added after use, so the first call of a pass has weight 0 and the focus
        // starts from the ball itself.
        s_cpt += game ? game->GetTickTimeOffset(false) : 0;
        return;
    }
    // Restarts the ease-in clock, so the next long pass begins its lead from zero.
    s_cpt = 0;
    const M3DXVector3 candidate(ball.x, 0, ball.z);
    if (InFocusLimits(candidate))
        m_vFocus = candidate;
    else
        m_vFocus = m_vPrevFocus;
}

// Narrows the focus to a box that depends on the play mode, but only in play and replay. Other
// modes may focus on people beyond these limits, such as the coach.
void CKXCamera::CalibrateFocusPos()
{
    if (m_eCameraMode != CAMERAMODE_PLAY && m_eCameraMode != CAMERAMODE_REPLAY)
        return;
    // The z range is lopsided in most play modes, reaching further on the positive side. Modes
    // without a case of their own keep these values.
    int x = 8000, zMin = -3200, zMax = 4200;
    switch (m_ePlayMode) {
    case CAMERA_PLAY_MODE_1:
    case CAMERA_PLAY_MODE_3:
    case CAMERA_PLAY_MODE_4:
    case CAMERA_PLAY_MODE_7: x = 8400; zMin = -3500; zMax = 4500; break;
    case CAMERA_PLAY_MODE_2:
    case CAMERA_PLAY_MODE_6: zMin = -3000; zMax = 4000; break;
    case CAMERA_PLAY_MODE_8: zMin = -4800; zMax = 4800; break;
    default: break;
    }
    if (m_vFocus.x < -x) m_vFocus.x = -x;
    if (m_vFocus.x > x) m_vFocus.x = x;
    if (m_vFocus.z < zMin) m_vFocus.z = zMin;
    if (m_vFocus.z > zMax) m_vFocus.z = zMax;
}

// Moves m_vLookAtCursor toward m_vFocus, either at once or by a sixth of the remaining distance. A
// gap of 600 shrinks by 100, then by 83, so the movement slows as it arrives. It can also replace
// the focus with the ball owner's position.
void CKXCamera::GetLookAtPosByFocusPos()
{
    if (m_eCameraMode == CAMERAMODE_HALFMATCH || m_eCameraMode == CAMERAMODE_ENDMATCH)
        return;
    M3DXVector3 d = m_vFocus - m_vLookAtCursor;
    int len = Length3(d);
    const bool smooth = Var(kVarSmooth) != 0;
    if (Var(kVarDribbleFix) == 0 || IsReplayPlaying()) {
        // During a long pass the focus already eases by itself, so the cursor follows it directly
        // instead of lagging behind.
        if (!smooth || IsLongPassInProgress()) {
            m_vLookAtCursor = m_vFocus;
            m_nLookAtStep = 0;
            return;
        }
        const M3DXVector3 step = Vec3FromCoordinateAndLen(len / 6, d.x, d.z);
        m_vLookAtCursor.x += step.x;
        m_vLookAtCursor.z += step.z;
        m_vLookAtCursor.y = m_vFocus.y;
        m_nLookAtStep = len / 6;
        // Integer division would stall the approach: with 5 units left, a sixth is 0. Below 10
        // units the cursor therefore takes the focus exactly.
        if (len < 10) {
            m_vLookAtCursor = m_vFocus;
            m_nLookAtStep = 0;
        }
        return;
    }
    CPlayer* owner = m_pTeamManager ? m_pTeamManager->m_ShareStatus.m_pBallOwner : nullptr;
    bool ownerFollowed = owner != nullptr;
    // These modes have a subject of their own, which the ball owner must not displace.
    switch (m_eCameraMode) {
    case CAMERAMODE_REPOSITION:
    case CAMERAMODE_OFFSIDE_FLAG:
    case CAMERAMODE_OFFSIDE_NOFLAG:
    case CAMERAMODE_THROWIN_SUBJECT:
    case CAMERAMODE_CENTRE_SPOT:
    case CAMERAMODE_CORNER_SUBJECT:
    case CAMERAMODE_FREEKICK_SUBJECT:
    case CAMERAMODE_GOALKICK_SUBJECT:
    case CAMERAMODE_CARD:
    case CAMERAMODE_REFEREE_DECISION:
        ownerFollowed = false;
        break;
    default:
        break;
    }
    if (ownerFollowed) {
        // The new focus hasn't passed the limits yet, and d and len still measure the gap to the
        // old one, so all three are worked out again.
        m_vFocus = RenderPos(owner);
        CalibrateFocusPos();
        d = m_vFocus - m_vLookAtCursor;
        len = Length3(d);
    }
    m_nLookAtStep = len / 6;
    if (!smooth) {
        m_vLookAtCursor = m_vFocus;
        return;
    }
    const M3DXVector3 step = Vec3FromCoordinateAndLen(len / 6, d.x, d.z);
    m_vLookAtCursor.x += step.x;
    m_vLookAtCursor.z += step.z;
    m_vLookAtCursor.y = m_vFocus.y + (int)((int64_t)d.y * (len / 6) / 4096);
}

// Builds the final m_vLookAt from the cursor or the focus. It must run last, because it reads what
// the two earlier steps left behind.
void CKXCamera::AddXDisplaceToLookAtPos()
{
    const int state = MatchState(), placement = PlacementState();
    const CAMERAMODE mode = m_eCameraMode;
    const bool kickOffOrGoal = state == MATCH_STATE_GOAL || state == MATCH_STATE_KICK_OFF;
    // Puts focus, cursor and look-at on the ball together, so no remaining gap is smoothed out on
    // later calls.
    if (placement >= PLACEMENT_STATE_PENDING && mode != CAMERAMODE_REPLAY && kickOffOrGoal) {
        m_vFocus = BallRenderPos(m_pFootBall);
        m_vLookAtCursor = m_vFocus;
        m_vLookAt = m_vLookAtCursor;
    }
    // These modes look straight at the focus, without cursor lag or lean. The lean value is kept
    // for later.
    if (mode == CAMERAMODE_REPOSITION || mode == CAMERAMODE_THROWIN_CLOSEUP || mode == CAMERAMODE_KEEPER_CLOSEUP) {
        m_vLookAt = m_vFocus;
    } else if (kickOffOrGoal ||
               (state == MATCH_STATE_THROW_IN && placement != PLACEMENT_STATE_ENTERED &&
                placement != PLACEMENT_STATE_REPLAY && placement != PLACEMENT_STATE_WAITING &&
                placement != PLACEMENT_STATE_STOPPAGE_SCENE) ||
               mode == CAMERAMODE_COACH_INTERACTION || mode == CAMERAMODE_OUT_PITCH) {
        // The step equals the largest lean, so one call removes a lean of up to 400 either way.
        m_nXDisplace = Approach(m_nXDisplace, 0, kXDisplaceMax);
        m_vLookAt = m_vLookAtCursor;
        m_vLookAt.x += m_nXDisplace;
    } else if (mode == CAMERAMODE_COACH_PREPARE || mode == CAMERAMODE_INTER_RAISECARD) {
        m_vLookAt = m_vLookAtCursor;
    } else if ((mode >= CAMERAMODE_SUBSTITUTION && mode <= CAMERAMODE_THROWIN_SUBJECT) ||
               (mode >= CAMERAMODE_CORNER_SUBJECT && mode <= CAMERAMODE_CARD) || mode == CAMERAMODE_REFEREE_DECISION) {
        m_vLookAt = m_vFocus;
    } else if (CPlayer* legend = GetLegendPlayer()) {
        m_vLookAt = RenderPos(legend);
    } else if (mode == CAMERAMODE_REPLAY) {
        m_vLookAt = m_vLookAtCursor;
    } else {
        const _TeamShareStatus* share = m_pTeamManager ? &m_pTeamManager->m_ShareStatus : nullptr;
        // While nobody has the ball, the last owner still decides the lean, so it doesn't collapse
        // during each pass.
        CPlayer* owner = share ? (share->m_pBallOwner ? share->m_pBallOwner : share->m_pLastBallOwner) : nullptr;
        if (owner)
            m_nXDisplace = Approach(m_nXDisplace, AttackFlag(owner) ? kXDisplaceMax : -kXDisplaceMax, kXDisplaceStep);
        else
            m_nXDisplace = Approach(m_nXDisplace, 0, kXDisplaceMax);
        m_vLookAt = m_vLookAtCursor;
        m_vLookAt.x += m_nXDisplace;
    }

    // Limits the look-at after the lean is added: a cursor at x 7600 with a lean of 400 would give
    // 8000 and is cut to 7800, or kept in the play modes that allow 8200.
    if (mode == CAMERAMODE_PLAY || mode == CAMERAMODE_REPLAY) {
        int limit = 7800;
        switch (m_ePlayMode) {
        case CAMERA_PLAY_MODE_1:
        case CAMERA_PLAY_MODE_3:
        case CAMERA_PLAY_MODE_4:
        case CAMERA_PLAY_MODE_7: limit = 8200; break;
        default: break;
        }
        if (m_vLookAt.x < -limit) m_vLookAt.x = -limit;
        if (m_vLookAt.x > limit) m_vLookAt.x = limit;
    }
}
