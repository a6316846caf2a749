// CPlayer: ball possession. Taking the ball (with its bookkeeping: sound,
// statistics, offside, possession and achievement trackers), giving it up,
// touching it without control, the tackle checks and the small possession
// queries the commands and states use.
#include <algorithm>
#include <cstdlib>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/ball/GoalRatingManager.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/Tournament.h"
#include "src/system/VarsManager.h"

namespace {

// Positions, distances and reaches share one scale. The values ending in Frames are compared with
// a strict less-than, so with 50 the last frame that counts is 49. The near limits use
// less-or-equal, so 2499 and 6000 themselves still count as near.
enum {
    kStreamFreeKickListTouch = 4853,
    kStreamEarlyTouchName = 4756,
    kSurnameReadingA = 462,
    kVarGaugeLostFix = 314,       // "GAUGE_LOST_FIX"
    kDeflectionLockFrames = 30,
    kFreeKickSoundFrames = 50,
    kAfterPenaltyFrames = 30,
    kAfterRestartPassFrames = 30,
    kOffsideClampX = 0x21000,
    kReflectHeightMax = 3328,
    kShotBlockReach = 1400,       // a stretched leg or the body thrown in
    kReflectOutsidePlay = 3000,
    kReflectPutAway = 1800,
    kReflectShortHuman = 4000,
    kReflectLong = 7000,
    kStruggleNear = 6000,
    kTackleFacingWindow = 12000,
    kTackleOwnerNear = 2499,
    kTackleKeysMask = 0x10421,    // press and chase keys
    kTurnAimLength = 1200,
};

// Training lesson states that a pass received in the training match moves on.
const _TrainingState kTrainingPassWaits[4] = {(_TrainingState)5, (_TrainingState)6, (_TrainingState)7,
                                              (_TrainingState)8};

// Touch-pad tutorial states during which the tutorial's wait is kept.
bool KeepsTutorialWait(int s)
{
    // When a player takes the ball in another state than these, GetBall resets the awaited
    // tutorial state to TRAINING_STATE_NONE_SET.
    switch (s) {
    case 0: case 1: case 3: case 9: case 10: case 11: case 17: case 18: case 19: case 24: case 42: return true;
    default: return false;
    }
}

// Both ends are included, so this relies on the order of the FOOTBALLSTATE values: a state
// inserted between lo and hi would count as a kick too.
bool IsKickFlight(int s, int lo, int hi) { return s >= lo && s <= hi; }

// 124 is left out on purpose of the range and the extra value, since LoseBall records it in a
// tracker of its own.
bool IsHeaderBehavior(int b) { return (b >= 93 && b <= 99) || b == 125; }

const int kBicycleKickBehavior = 124;

}  // namespace

// --- Taking and losing the ball ------------------------------------------------

void CPlayer::GetBall(bool controlled)
{
    // Works in a fixed order: sound, lessons and statistics read the old owner, receivers and team
    // states first, and the later steps overwrite them. Moving a step up or down changes what the
    // others see. CheckAndReflectBall also runs through here for a mere touch and calls LoseBall
    // right after.
    CFootBall* ball = GetShareBall();
    if (!ball || !m_pShare)
        return;
    _TeamShareStatus& s = *m_pShare;
    ball->m_pBallChaser = nullptr;
    // Outside normal play the ball can be taken once the placement has reached
    // PLACEMENT_STATE_WAITING; before that the call ends with just the chaser cleared.
    if (GetShareMatchState() != MATCH_STATE_NORMAL && GetSharePlacementState() < PLACEMENT_STATE_WAITING)
        return;
    // Any capture stops the taking, even one by this player himself.
    if (ball->GetCapture())
        return;
    CTeamManager* tm = s.m_pTeamManager;
    CDevice* device = tm ? tm->m_pDevice : nullptr;
    IMatchHost* host = MatchHost();
    const int team = GetTeamID();

    // 2. Sound. The eleven-entry free-kick list is the wall of the last free
    // kick after a foul: a wall player who takes the ball is commented.
    if (s.m_ePrevMatchState == MATCH_STATE_FOUL_FREE_KICK && s.m_nFramesSinceSetMatchState < kFreeKickSoundFrames) {
        // The list is emptied after the comment, so one free kick gives at most one such comment.
        // If a player outside the wall takes the ball within the 50 frames the list stays, and a
        // wall player may still be commented after him.
        const bool listed = std::find(std::begin(s.m_pWall), std::end(s.m_pWall), this) != std::end(s.m_pWall);
        if (listed) {
            host->PlayMatchStream(kStreamFreeKickListTouch);
            std::fill(std::begin(s.m_pWall), std::end(s.m_pWall), nullptr);
        }
    } else if (s.m_eMatchState != MATCH_STATE_FOUL_FREE_KICK) {
        // Past the 50 frames, or after another kind of restart, the wall is forgotten. While the
        // free kick itself is the current state it is kept.
        std::fill(std::begin(s.m_pWall), std::end(s.m_pWall), nullptr);
    }
    // Read before step 12 sets the team state to 1. Read later, it would hold for every taker and
    // no interception would be commented.
    const bool inPossession = m_pTeam && m_pTeam->m_sTeamState == 1;
    const int comment = (GetShareMatchState() == MATCH_STATE_NORMAL && !inPossession) ? PlayerInterceptionSound()
                                                                                      : PlayerGetBallSound();
    s.m_ucGetBallCommentResult = (uint8_t)comment;
    PlayerGetBallSfx();

    // 3. The training match's lessons.
    if (device) {
        // Applies to a ball received by team 0 in normal play. The step from lesson to lesson also
        // needs a last kicker of team 0, while the result for 38 and 41 does not ask who kicked.
        if (device->GetAIType() == AI_TYPE_TRAINING_MATCH && team == 0 && GetShareMatchState() == MATCH_STATE_NORMAL) {
            CPlayer* kicker = s.m_pLastKicker;
            if (kicker && kicker->GetTeamID() == 0) {
                bool advanced = false;
                for (int i = 0; i < 4 && !advanced; ++i) {
                    // One touch moves the training on by one lesson at most: a completed wait in 5
                    // sets 6, and the flag then ends the loop before 6 can be tested. The step
                    // from 12 to 13 is tried when none of the four matched.
                    if (device->IsWaitingStateComplete(kTrainingPassWaits[i], 0)) {
                        device->SetNextTrainingState((_TrainingState)(kTrainingPassWaits[i] + 1));
                        advanced = true;
                    }
                }
                if (!advanced && device->IsWaitingStateComplete((_TrainingState)12, 0))
                    device->SetNextTrainingState((_TrainingState)13);
            }
            if (device->IsWaitingStateComplete((_TrainingState)38, 0) ||
                device->IsWaitingStateComplete((_TrainingState)41, 0))
                device->SetResult(1);
        } else if (!KeepsTutorialWait(device->GetTrainingState())) {
            device->m_nWaitedTrainingState = TRAINING_STATE_NONE_SET;
        }
    }

    // 4.
    if (m_Move.m_nCommand == PLAYER_COMMAND_LOSEBALLINERTIA)
        CancelCurrentCommand();

    // 5. Statistics and the old owner.
    CPlayer* owner = s.m_pBallOwner;
    // The owner and kicker are kept in locals because LoseBall and step 9 change the shared owner,
    // while the steps below still have to tell a new owner from the same one.
    CPlayer* kicker = s.m_pLastKicker;
    const FOOTBALLSTATE flight = ball->GetBallState();
    if (!owner) {
        // Counts as a received pass if the ball was free, this player was the intended receiver
        // and another player of his team kicked it. It has to come before ClearBallReceivers,
        // after which IsBallReceiver is false.
        if (IsBallReceiver() && kicker && kicker != this && kicker->m_pTeam == m_pTeam &&
            IsKickFlight(flight, FOOTBALL_STATE_PASS, FOOTBALL_STATE_11) && m_pTeam)
            m_pTeam->IncOnFieldPlyScoreInfo(m_nSlot, PLY_SCORE_PASS_RECEIVED);
    } else if (owner != this) {
        // A presser also puts the old owner into the lose-ball inertia, unless he is in it
        // already. Other takers leave the old owner's command alone here; CheckAndReflectBall sets
        // it itself for a touch without pressing.
        const bool pressing = m_Move.m_nCommand == PLAYER_COMMAND_PRESS;
        if (pressing && owner->m_Move.m_nCommand != PLAYER_COMMAND_LOSEBALLINERTIA)
            owner->SetCommand(PLAYER_COMMAND_LOSEBALLINERTIA, nullptr);
        // The old owner has to let go before step 9 stores the new one, since LoseBall leaves
        // possession alone when another player owns the ball. It also makes him m_pLastBallOwner,
        // which the team test below reads.
        owner->LoseBall();
        CPlayer* last = s.m_pLastBallOwner;
        // A human who presses the ball off an opponent with an action still cached loses that
        // action and its gauge, so it isn't carried over into his own possession.
        if (m_pInput && last && last->m_pTeam != m_pTeam && m_pInput->GetActionCache() != -1 && pressing)
            ClearPowerGuage();
    }
    // Still sees the team state from before step 12: -1 means the opponents had the ball. The
    // keeper (slot 0) gets no ball-won entry.
    if (m_nSlot != 0 && m_pTeam && m_pTeam->m_sTeamState == -1 && GetShareMatchState() == MATCH_STATE_NORMAL &&
        kicker && kicker->m_pTeam != m_pTeam)
        m_pTeam->IncOnFieldPlyScoreInfo(m_nSlot, PLY_SCORE_BALL_WON);

    // 6, 7.
    if (owner != this)
        ClearOneTwoPass();
    if (CGoalRatingManager* rating = CGoalRatingManager::GetInstance())
        rating->UpdateGetBallPosition(m_Move.m_vPos, this);

    // 8. Whether this possession began under control.
    if (owner != this)
        s.m_fOwnerPossessionTime = 0.0f;
    // Restarts count as controlled. In normal play an owner who takes the ball again keeps his
    // control once he has it and can gain it, but not lose it: 1 with controlled false stays 1, 0
    // with controlled true becomes 1. A new owner starts with the argument as given.
    if (GetShareMatchState() != MATCH_STATE_NORMAL)
        m_bBallControlled = 1;
    else if (owner == this)
        m_bBallControlled = (m_bBallControlled == 1 || controlled) ? 1 : 0;
    else
        m_bBallControlled = controlled ? 1 : 0;

    // 9.
    s.m_pBallOwner = this;
    ClearBallReceivers();
    if (m_CoachPreset.m_nKind != 0)
        m_CoachPreset = _CoachPreset();

    // 10. Offside.
    if (tm && GetShareMatchState() == MATCH_STATE_NORMAL && owner != this && tm->IsInOffsidePlayerList(this)) {
        s.m_pOffsideCaught = this;
        // Keeps the spot of the free kick within 0x21000 (135168) on either side of the centre in
        // x: 140000 becomes 135168. z is passed on as it is.
        const int x = std::min(std::max((int)m_Move.m_vPos.x, -kOffsideClampX), (int)kOffsideClampX);
        const int z = m_Move.m_vPos.z;
        ++tm->GetFigures(team).m_nOffsides;
        const _NewMatchInfo* info = device ? device->GetMatchInfo() : nullptr;
        // With stoppage scenes on a high quality device the match goes through the decision state
        // first, and the free kick waits in m_PendingDecision. That record is filled before
        // SetMatchState so that it is complete when the decision state starts. Otherwise the free
        // kick is set directly.
        if (info && info->m_bStoppageScenes && host->m_flags.highQualityDevice) {
            tm->m_PendingDecision.m_eNextState = MATCH_STATE_OFFSIDE_FREE_KICK;
            tm->m_PendingDecision.m_pTeam = m_pOpTeam;
            tm->m_PendingDecision.m_nX = x;
            tm->m_PendingDecision.m_nZ = z;
            tm->SetMatchState(MATCH_STATE_DECISION, m_pOpTeam, x, z);
        } else {
            tm->SetMatchState(MATCH_STATE_OFFSIDE_FREE_KICK, m_pOpTeam, x, z);
        }
    }
    // 11.
    if (tm)
        tm->ClearPotentialOffsidePlayerList();

    // 12. Possession.
    if (m_pTeam) {
        // Must be tested before the line below sets the state to 1. A taker whose team already had
        // the ball doesn't restart the count of frames since the change.
        if (m_pTeam->m_sTeamState != 1 && GetShareMatchState() == MATCH_STATE_NORMAL) {
            s.m_bPossessionChanged = 1;
            s.m_nPossessionChangedFrames = 0;
        }
        m_pTeam->m_sTeamState = 1;
    }
    // The two team states are kept as a pair, 1 for the side with the ball and -1 for the other;
    // the interception and ball-won tests above rely on it.
    if (m_pOpTeam)
        m_pOpTeam->m_sTeamState = -1;

    // 13. Achievement trackers of the controlled team.
    const bool controlledTeam = team == CTRL_TEAM_GAMEPLAY();
    const bool cpuTeam = team == CPU_TEAM_GAMEPLAY();
    const int matchState = GetShareMatchState();
    if (matchState == MATCH_STATE_FOUL_FREE_KICK) {
        // Each taker of the controlled team during the free kick replaces the one before; the
        // first computer player to take the ball in another state clears him.
        if (controlledTeam)
            s.m_pFoulFreeKickReceiver = this;
    } else if (cpuTeam) {
        s.m_pFoulFreeKickReceiver = nullptr;
    }
    // A tracked kick is followed by its first controlled toucher; the track
    // ends when the computer's outfield player or a second controlled player
    // takes the ball.
    auto follow = [&](CPlayer*& firstToucher) -> bool {
        // Returns true when the track is over. After a corner taken by A, the next controlled
        // player B is stored and the track goes on; if B touches again nothing changes, and if C
        // takes the ball it ends. The computer's keeper (slot 0) does not end it.
        if (controlledTeam && !firstToucher)
            firstToucher = this;
        return (cpuTeam && m_nSlot != 0) || (controlledTeam && firstToucher != this);
    };
    if (matchState == MATCH_STATE_CORNER) {
        // While the corner state lasts each controlled taker starts the track afresh, so the next
        // receiver is emptied with him.
        if (controlledTeam) {
            s.m_pCornerFirstReceiver = this;
            s.m_pCornerNextReceiver = nullptr;
        }
    } else if (s.m_pCornerFirstReceiver) {
        if (follow(s.m_pCornerNextReceiver)) {
            s.m_pCornerFirstReceiver = nullptr;
            s.m_pCornerNextReceiver = nullptr;
        }
    }
    // The flag comes from LoseBall, when the controlled team's keeper lets the ball go in a long
    // pass.
    if (s.m_bKeeperLostLongKick) {
        if (follow(s.m_pGoalKickReceiver)) {
            s.m_bKeeperLostLongKick = 0;
            s.m_pGoalKickReceiver = nullptr;
        }
    }
    // Both marks are set in LoseBall and last until somebody else takes the ball. A player who
    // regains his own ball keeps them.
    if (s.m_pLostBallHeading != this)
        s.m_pLostBallHeading = nullptr;
    if (s.m_pLostBallBehavior124 != this)
        s.m_pLostBallBehavior124 = nullptr;
}

// Gives up possession and records how the ball was lost. If another player owns the ball just the
// chaser is cleared; if nobody owns it, the owner history stays but the keeper and header marks
// below are still set.
void CPlayer::LoseBall()
{
    CFootBall* ball = GetShareBall();
    if (ball)
        ball->m_pBallChaser = nullptr;
    if (!m_pShare)
        return;
    _TeamShareStatus& s = *m_pShare;
    CPlayer* owner = s.m_pBallOwner;
    if (owner && owner != this)
        return;
    if (owner == this) {
        // Shifts the history by one: with A as last owner, B losing the ball leaves B as last and
        // A as previous. With no last owner yet the previous one is left as it was.
        if (s.m_pLastBallOwner)
            s.m_pPrevBallOwner = s.m_pLastBallOwner;
        s.m_pLastBallOwner = this;
    }

    // A computer player's kick while the touch control runs: the human's
    // pending kick action is dropped.
    const int state = m_Move.m_nState;
    CTeamManager* tm = s.m_pTeamManager;
    CDevice* device = tm ? tm->m_pDevice : nullptr;
    // The state test is a range from SHORTPASS to SHOOT, so it depends on the order of the player
    // states. An action cache of -1 means nothing is pending on the pad.
    if (!m_pInput && owner == this && state >= PLAYER_STATE_SHORTPASS && state <= PLAYER_STATE_SHOOT && device &&
        device->GetControlMode() == CONTROL_MODE_HERO && m_pTeam && m_pTeam->m_pInputManager &&
        m_pTeam->m_pInputManager->GetInputCount() >= 1) {
        CInput* pad = m_pTeam->m_pInputManager->GetInput(0);
        if (pad && pad->GetActionCache() != -1) {
            if (CActionPowerGuage* gauge = pad->GetPowerGuage())
                gauge->ClearPowerGuage();
            pad->ClearCache(1, 0);
        }
    }

    s.m_pBallOwner = nullptr;
    s.m_fOwnerPossessionTime = 0.0f;

    // GetBall uses this flag to follow the long ball to its first controlled receiver.
    if (m_nSlot == 0 && state == PLAYER_STATE_LONGPASS && GetTeamID() == CTRL_TEAM_GAMEPLAY())
        s.m_bKeeperLostLongKick = 1;
    const int b = m_Move.m_nBehavior;
    if (IsHeaderBehavior(b))
        s.m_pLostBallHeading = this;
    else if (b == kBicycleKickBehavior)
        s.m_pLostBallBehavior124 = this;
}

namespace {

// Ends the struggle of a player who lost the ball to a presser's touch.
// A presser's touch that knocks the ball off its owner ends their duel: the
// old owner loses the ball or staggers as the pull-and-resist reaction of
// the kind says.
void EndStruggleAfterDeflection(CPlayer* oldOwner, CPlayer* presser, int kind)
{
    if (oldOwner)
        oldOwner->DoLoseBallOrStaggerByPullAndResist(oldOwner, presser, kind);
}

}  // namespace

// Returns 1 if the shot was touched and deflected, 0 otherwise. The ball must be free, in one of
// the two shot flights and last kicked by the other team.
int CPlayer::CheckBlockShot()
{
    // The states touch a ball that comes by only close to the body (at most
    // 1,000 toward it), and some not at all, so a shot passed through most
    // defenders in its way. Against a shot by the other side an outfield
    // player throws a leg or his body in, whatever his state: his contact
    // point lies 1,400 toward the ball.
    if (m_nSlot == 0 || !m_pShare || GetShareMatchState() != MATCH_STATE_NORMAL)
        return 0;
    CFootBall* ball = GetShareBall();
    if (!ball || ball->GetCapture() || GetShareBallOwner())
        return 0;
    const FOOTBALLSTATE state = ball->GetBallState();
    if (state != FOOTBALL_STATE_SHOOT && state != FOOTBALL_STATE_LOB_SHOOT)
        return 0;
    const CPlayer* kicker = m_pShare->m_pLastKicker;
    if (!kicker || kicker->m_pTeam == m_pTeam)
        return 0;
    // The -1 makes the contact direction this player's own direction to the ball.
    return CheckAndReflectBall(kShotBlockReach, -1);
}

// A touch without control: takes the ball through GetBall for the bookkeeping, gives it up at
// once, makes this player the receiver and sends the ball off. Returns 1 on a touch and 0 if a
// condition fails, in which case nothing has been changed yet.
int CPlayer::CheckAndReflectBall(int reach, int dir)
{
    CFootBall* ball = GetShareBall();
    if (!ball || !m_pShare)
        return 0;
    _TeamShareStatus& s = *m_pShare;
    if (ball->GetCapture() && ball->GetCapture() != this)
        return 0;
    CPlayer* owner = s.m_pBallOwner;
    const int command = m_Move.m_nCommand;
    // Kept in a local because SetBallReceiver below may replace the press command with
    // PLAYER_COMMAND_GETBALL.
    const bool pressing = command == PLAYER_COMMAND_PRESS;
    // A presser has to be strictly nearer to the ball than its owner; at equal distance the owner
    // keeps it.
    if (owner && owner != this && pressing && owner->m_Move.m_nBallDist <= m_Move.m_nBallDist)
        return 0;

    const int d = dir == -1 ? (int)m_Move.m_nBallDir : dir;
    if (!CheckCanCollideBall(reach, d, 0, kReflectHeightMax, 0, -1, -1))
        return 0;
    // The countdown is in the shared status, so a deflection by one player holds off those of all
    // the others too while it runs.
    if (s.m_sDeflectionCountdown > 0)
        return 0;
    if (pressing && owner && owner != this) {
        if (owner->m_Move.m_nBallDist < m_Move.m_nBallDist)
            return 0;
        // Against an owner in behavior 6 being nearer is not enough; the presser must be within
        // 400 of the ball.
        if (owner->m_Move.m_nBehavior == 6 && m_Move.m_nBallDist > 400)
            return 0;
    }
    if (command == PLAYER_COMMAND_LOSEBALLINERTIA)
        return 0;

    const bool wasOwner = owner == this;
    // This and the two owners below must be read before the taking: GetBall clears the receivers,
    // and LoseBall moves the owner history on to this player.
    const bool wasReceiver = IsBallReceiver();
    CPlayer* lastOwnerBefore = s.m_pLastBallOwner;
    CPlayer* prevOwnerBefore = s.m_pPrevBallOwner;
    if (!wasOwner) {
        GetBall(false);
        // GetBall has already done this for a presser, so here it is left to touches without
        // pressing.
        if (!pressing && owner && owner != this && owner->m_Move.m_nCommand != PLAYER_COMMAND_LOSEBALLINERTIA)
            owner->SetCommand(PLAYER_COMMAND_LOSEBALLINERTIA, nullptr);
    }
    // The touch ends the possession at once.
    LoseBall();
    // Makes the toucher his team's receiver, and as a rule sends him after the ball he has just
    // knocked away.
    SetBallReceiver();
    if (!wasReceiver && pressing && owner && owner != this) {
        // Chosen from top to bottom: an owner in behavior 0 or 6 or slower than a walk gives 8. Of
        // the others, one within 6000 gives 7 if faster than his run speed and 6 if not, and one
        // farther off gives 9. An owner 5000 away moving between walk and run speed gives 6.
        int kind;
        if (owner->m_Move.m_nBehavior == 6 || owner->m_Move.m_nBehavior == 0 ||
            owner->m_Move.m_nSpeed < (int)owner->m_Move.m_nSpeedWalk)
            kind = 8;
        else if (CVectorHelper::Distance(owner->m_Move.m_vPos.x - m_Move.m_vPos.x,
                                         owner->m_Move.m_vPos.z - m_Move.m_vPos.z) <= kStruggleNear)
            kind = owner->m_Move.m_nSpeed > (int)owner->m_Move.m_nSpeedRun ? 7 : 6;
        else
            kind = 9;
        EndStruggleAfterDeflection(owner, this, kind);
    }

    // 5. Where the ball goes.
    const M3DXVector3 pos = m_Move.m_vPos;
    const FOOTBALLSTATE flight = ball->GetBallState();
    bool leaves = true;
    M3DXVector3 target;
    if (GetShareMatchState() != MATCH_STATE_NORMAL) {
        // While play is stopped the ball goes a fixed 3000, whatever its flight or speed was.
        target = pos + CVectorHelper::Vec3FromDirAndLen(kReflectOutsidePlay, d);
    } else if (lastOwnerBefore == this || ball->m_nCurFrame > 14 ||
               !(flight == FOOTBALL_STATE_SHOOT || flight == FOOTBALL_STATE_LONG_PASS ||
                 flight == FOOTBALL_STATE_LONG_PASS_FIRST || flight == FOOTBALL_STATE_CROSS)) {
        // For 30 frames after a goal or kick-off a pass is not turned aside. The toucher still
        // becomes receiver and the deflection lock still starts, but the ball keeps its flight.
        const bool restartPass = (s.m_ePrevMatchState == MATCH_STATE_GOAL || s.m_ePrevMatchState == MATCH_STATE_KICK_OFF) &&
                                 s.m_nFramesSinceSetMatchState < kAfterRestartPassFrames &&
                                 flight == FOOTBALL_STATE_PASS;
        if (restartPass) {
            leaves = false;
        } else if (pressing && !CVectorHelper::DirDiffAbsIn(2, m_Move.m_nDir, m_Move.m_nBallDir)) {
            // For a presser who runs more than 2 direction steps off the ball. The target goes
            // back four frames of the ball's own movement and adds four of his: with a ball speed
            // of 300 and his at 200 it lies 1200 back and 800 along his angle.
            const M3DXVector3 v = ball->m_Status.m_Velocity;
            target = ball->GetPosition() - M3DXVector3(v.x * 4, 0, v.z * 4) +
                     CVectorHelper::Vec3FromDegreeAndLen(4 * m_Move.m_nSpeed, m_Move.m_nAngle);
        } else {
            M3DXVector3 away = ball->GetPosition() - pos;
            // Sets the ball 1800 from the body on the line through its present place, keeping its
            // height, so it starts clear of him.
            M3DXVector3 put = pos + CVectorHelper::Vec3FromCoordinateAndLen(kReflectPutAway, away.x, away.z);
            put.y = ball->GetPosition().y;
            ball->SetPosition(put);
            const bool padIdle = m_pInput && m_pInput->GetHoldDirection() == -1;
            // The short 4000 is for an owner with a pad and no direction held who isn't pressing.
            // A computer player has no pad, so he gets the full 7000.
            const int L = (wasOwner && padIdle && !pressing) ? kReflectShortHuman : kReflectLong;
            target = pos + CVectorHelper::Vec3FromDirAndLen(L, d);
        }
    } else {
        // An early touch on a shot or a long ball.
        CPlayer* from = lastOwnerBefore == this ? prevOwnerBefore : lastOwnerBefore;
        if (from && from->m_pTeam != m_pTeam && m_pDataBase) {
            // Zeroed and one longer than the name field, so a name that fills the whole field
            // still ends in a zero.
            char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
            std::copy(m_pDataBase->Name(), m_pDataBase->Name() + sizeof name - 1, name);
            const int i = MatchHost()->FindSurnameSound(name);
            if (i >= 0) {
                // Joins a fixed line and the surname in one reading. With no recording for the
                // name, a negative index, nothing is played.
                const int slots[2] = {kStreamEarlyTouchName, MatchHost()->GetSurnameStreamOffset(i) + kSurnameReadingA};
                MatchHost()->PlayMatchConcat(slots, 2);
            }
        }
        // The ball goes 12 times its speed but at least 12000: a speed of 500 gives 12000, 1000
        // also 12000 and 1500 gives 18000.
        const int speed = ball->m_Status.m_Velocity.Length();
        target = pos + CVectorHelper::Vec3FromDirAndLen(speed < 1000 ? 12000 : speed * 12, d);
        // Uses the value from before the touch, since SetBallReceiver has made him receiver by
        // now. A player who was not expecting the ball drops the command he was just given and
        // shows a reaction through the foul command, with no other player involved.
        if (m_Move.m_nState != PLAYER_STATE_FOUL && !wasReceiver) {
            CancelCurrentCommand();
            _CmdParam_Foul rec;
            rec.m_bSlide = 0;
            rec.m_pOther = nullptr;
            rec.m_bReactionGiven = 1;
            rec.m_nReaction = (m_Move.m_nBehavior == 2 || m_Move.m_nBehavior == 3) ? 9 : 8;
            rec.m_bFlag = 0;
            rec.m_nDir = 0;
            rec.m_bFlag2 = 0;
            SetCommand(PLAYER_COMMAND_FOUL, &rec);
        }
    }
    if (leaves)
        ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, target.x, target.z, 0, 0, 0, 0, -1, -1);

    // 6.
    s.m_sDeflectionCountdown = kDeflectionLockFrames;
    // A keeper's touch leaves the recorded owner before the kick unchanged.
    if (m_nSlot != 0)
        s.m_pOwnerBeforeKick = this;
    return 1;
}

// --- Tackle checks -------------------------------------------------------------

bool CPlayer::CanSlideTackle()
{
    // A free ball, one at a teammate's feet and a stopped match all rule the tackle out.
    CPlayer* owner = GetShareBallOwner();
    return GetShareMatchState() == MATCH_STATE_NORMAL && owner && owner->m_pTeam != m_pTeam;
}

bool CPlayer::CanTackle()
{
    if (!CanSlideTackle())
        return false;
    CFootBall* ball = GetShareBall();
    // CanSlideTackle has made sure there is an owner, so he can be used without a null test. A
    // captured ball rules out a tackle when the owner is the keeper.
    if (ball && ball->m_Status.m_bCaptured)
        return GetShareBallOwner()->m_nSlot != 0;
    return true;
}

// Runs the refusals one after the other and starts the tackle state when none applies. Returns 1
// if the tackle has begun.
int CPlayer::CheckForTackleAction()
{
    CPlayer* owner = GetShareBallOwner();
    CFootBall* ball = GetShareBall();
    if (!owner || !ball || owner->m_pTeam == m_pTeam)
        return 0;
    const M3DXVector3& pos = m_Move.m_vPos;
    const M3DXVector3 ballPos = ball->GetPosition();
    const bool ownerTurning = owner->m_Move.m_nState == PLAYER_STATE_TURNONWITHBALL;

    // 2. An owner turning with the ball in the area: not from the side he turns away from.
    if (ownerTurning && owner->IsInForbiddenZone(0)) {
        const M3DXVector3 a =
            owner->m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(kTurnAimLength, owner->m_StateTurnOnWithBall.m_nDir);
        if (CVectorHelper::CalculateShadowPointSideInfo(pos, a, owner->m_Move.m_vPos) == 0)
            return 0;
    }
    // 3.
    const M3DXVector3 shadow = CVectorHelper::CalculateShadowPoint(pos, ballPos, owner->m_Move.m_vPos);
    // A player standing in PLAYER_STATE_WAIT is let through even when the owner's shadow point
    // gives -1.
    if (CVectorHelper::CalculateShadowPointSideInfo(pos, ballPos, shadow) == -1 &&
        m_Move.m_nState != PLAYER_STATE_WAIT)
        return 0;
    // 4, 5. Not from behind the owner's facing; the ball ahead.
    const int dd = CVectorHelper::DirDiff(m_Move.m_nDir, owner->m_Move.m_nDir);
    // The difference in facing is used three times: up to 2 steps is always refused, 3 is refused
    // close to an owner who is nearer to the ball, and up to 5 is refused to a pad player for whom
    // the press and chase key test fails. From 6 on it no longer matters.
    if (std::abs(dd) <= 2)
        return 0;
    if (!CVectorHelper::DirDiffAbsIn(4, m_Move.m_nDir, m_Move.m_nBallDir))
        return 0;
    // 6.
    const M3DXVector3 between = owner->m_Move.m_vPos - pos;
    // Differences up to 2 have already returned, so this catches exactly 3.
    if (between.Length() <= kTackleOwnerNear && std::abs(dd) <= 3 && m_Move.m_nBallDist > owner->m_Move.m_nBallDist)
        return 0;
    // 7.
    if (m_pInput && !m_pInput->IsKeyHold(kTackleKeysMask) && std::abs(dd) <= 5)
        return 0;
    // 8.
    _PlayerGetBallParam p;
    // Fills p with the predicted contact, from which the tackle record below is built.
    if (!CheckCanTackleBallInFuture(&p))
        return 0;
    const int state = m_Move.m_nState;
    if (state == PLAYER_STATE_TURNONWITHBALL || state == PLAYER_STATE_TACKLE)
        return 0;
    const M3DXVector3 toBall = ballPos - pos;
    if (!CVectorHelper::DegreeDiffAbsIn(kTackleFacingWindow, m_Move.m_nAngle,
                                        CVectorHelper::DegreeFromCoordinate(toBall.x, toBall.z)))
        return 0;
    // 9.
    if (state != PLAYER_STATE_WAIT && state != PLAYER_STATE_RUNON && state != PLAYER_STATE_RUNTO)
        return 0;
    // The refusals are all behind us here, so the running state is closed just when the tackle
    // really replaces it.
    if (m_pCurState)
        m_pCurState->SetComplete(true);
    _State_Param_Tackle rec;
    rec.m_nBehavior = p.m_KeyFrame.m_nBehavior;
    // The direction is his present facing; the turn, run-up and contact heights come from the
    // predicted contact.
    rec.m_nDir = m_Move.m_nDir;
    rec.m_nTurn = p.m_nTurnSteps;
    rec.m_vRunUp = p.m_vContactOffset;
    rec.m_nContactLow = p.m_KeyFrame.m_nLowHeight;
    rec.m_nContactHigh = p.m_KeyFrame.m_nHighHeight;
    SetState(PLAYER_STATE_TACKLE, &rec);
    return 1;
}

// --- Receivers and small queries -------------------------------------------------

void CPlayer::SetBallReceiver()
{
    if (!m_pShare)
        return;
    const int command = m_Move.m_nCommand;
    // A receiver already on his way to the ball is left undisturbed, and a player in the lose-ball
    // inertia cannot become one.
    if ((IsBallReceiver() && command == PLAYER_COMMAND_GETBALL) || command == PLAYER_COMMAND_LOSEBALLINERTIA)
        return;
    const int team = GetTeamID();
    // Each team has one receiver, with team 1 in entry 1 and otherwise entry 0. The new one
    // replaces the old, whose command isn't cancelled here. It is stored before the command is
    // set, so IsBallReceiver already holds when that starts.
    m_pShare->m_pBallReceiver[team == 1 ? 1 : 0] = this;
    const bool runningGetBall = command == PLAYER_COMMAND_GETBALL && !IsCommandFinished();
    if (!runningGetBall) {
        // In a shoot-out, and for 30 frames after a penalty, the keeper is noted as receiver but
        // isn't sent after the ball.
        const bool keeperHeldOff =
            m_nSlot == 0 && (m_pShare->m_nPeriod == MATCH_PERIOD_SHOOT_OUT ||
                             (m_pShare->m_ePrevMatchState == MATCH_STATE_PENALTY &&
                              m_pShare->m_nFramesSinceSetMatchState < kAfterPenaltyFrames));
        if (!keeperHeldOff) {
            CancelCurrentCommand();
            SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
        }
    }
    // With the variable at 0 a human's gauge is emptied when he becomes receiver, unless he came
    // from getting the ball or from direct input. Just the gauge is cleared; the cached action
    // stays, unlike in ClearPowerGuage.
    if (VarsManager::getVar(kVarGaugeLostFix) == 0 &&
        (m_nControl == PLAYER_CONTROL_HUMAN || m_nControl == PLAYER_CONTROL_HUMAN_OTHER) && m_pInput) {
        const int prev = m_Move.m_nPrevCommand;
        if (prev != PLAYER_COMMAND_GETBALL && prev != PLAYER_COMMAND_INPUTHANDLE)
            if (CActionPowerGuage* gauge = m_pInput->GetPowerGuage())
                gauge->ClearPowerGuage();
    }
}

// Uses the same entry rule as SetBallReceiver; the two have to agree or IsBallReceiver would look
// in the wrong place.
CPlayer* CPlayer::GetMyTeamReceiver() { return m_pShare ? m_pShare->m_pBallReceiver[GetTeamID() == 1 ? 1 : 0] : nullptr; }

// The same entries the other way round: team 1 reads entry 0, the other team entry 1.
CPlayer* CPlayer::GetOpTeamReceiver() { return m_pShare ? m_pShare->m_pBallReceiver[GetTeamID() == 1 ? 0 : 1] : nullptr; }

// Without a shared status the receiver is null, so this is false.
bool CPlayer::IsBallReceiver() { return GetMyTeamReceiver() == this; }

// Clears the receivers of both teams, not just this player's own.
void CPlayer::ClearBallReceivers()
{
    if (!m_pShare)
        return;
    if (m_pShare->m_pTeamManager)
        m_pShare->m_pTeamManager->ClearBallReceivers();
    else
        m_pShare->m_pBallReceiver[0] = m_pShare->m_pBallReceiver[1] = nullptr;
}

void CPlayer::ClearOneTwoPass()
{
    if (!m_pShare)
        return;
    const int team = GetTeamID();
    // The starter is compared before the team manager clears the one-two. The rating hears of it
    // just when the starter himself, from the controlled team, ends it.
    if (team == CTRL_TEAM_GAMEPLAY() && m_pShare->m_pOneTwoStarter[team == 1 ? 1 : 0] == this)
        if (CGoalRatingManager* rating = CGoalRatingManager::GetInstance())
            rating->SetOneTwoCondition();
    if (m_pShare->m_pTeamManager)
        m_pShare->m_pTeamManager->ClearOneTwoPass();
}

// Holds a player's reaction back for the first frames of a kick. Without a ball, or in a state
// that is not one of the listed flights, he may react at once.
bool CPlayer::CanReactionByBallStateChange()
{
    CFootBall* ball = GetShareBall();
    if (!ball)
        return true;
    const int st = ball->GetBallState();
    const bool kickFlight = st == FOOTBALL_STATE_DRIBBLE || st == FOOTBALL_STATE_SHOOT || st == FOOTBALL_STATE_PASS ||
                            st == FOOTBALL_STATE_LONG_PASS || st == FOOTBALL_STATE_THROUGH_PASS ||
                            st == FOOTBALL_STATE_LONG_PASS_FIRST || st == FOOTBALL_STATE_CROSS;
    if (!kickFlight)
        return true;
    // Frames 0 to 3 still hold him back; from frame 4 on he may react.
    if (ball->m_nCurFrame > 3)
        return true;
    // A pass in the 30 frames after a goal or kick-off is exempt from the delay, the same window
    // in which CheckAndReflectBall leaves such a pass alone.
    if (st == FOOTBALL_STATE_PASS && m_pShare &&
        (m_pShare->m_ePrevMatchState == MATCH_STATE_GOAL || m_pShare->m_ePrevMatchState == MATCH_STATE_KICK_OFF) &&
        m_pShare->m_nFramesSinceSetMatchState <= 29)
        return true;
    return false;
}

// True while the player is going for a long pass or cross that nobody owns yet.
bool CPlayer::IsDirectFakeAtCrossLongPass()
{
    CFootBall* ball = GetShareBall();
    if (!ball)
        return false;
    const int st = ball->GetBallState();
    return (st == FOOTBALL_STATE_LONG_PASS || st == FOOTBALL_STATE_CROSS) && !GetShareBallOwner() &&
           m_Move.m_nCommand == PLAYER_COMMAND_GETBALL;
}

void CPlayer::SetCoachPresetSpecialDribble(int kind, int param)
{
    // Both values are stored in 16 bits, so they have to fit that range.
    m_nPresetDribbleKind = (int16_t)kind;
    m_nPresetDribbleParam = (int16_t)param;
}

// Drops both the charged power and the cached action. Without a pad there is nothing to clear.
void CPlayer::ClearPowerGuage()
{
    if (!m_pInput)
        return;
    if (CActionPowerGuage* gauge = m_pInput->GetPowerGuage())
        gauge->ClearPowerGuage();
    m_pInput->ClearCache(1, 0);
}

void CPlayer::ClearInputCache(int a, int b)
{
    // The arguments are cut to 8 bits for the pad.
    if (m_pInput)
        m_pInput->ClearCache((int8_t)a, (int8_t)b);
}
