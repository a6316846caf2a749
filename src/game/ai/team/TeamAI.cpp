// The team's AI frame: the offside line, each player's job (the pool he is
// in), the ball chaser, and the pools' own frames.
#include <cstdlib>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/team/DribblePool.h"
#include "src/game/ai/team/GoForBallPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/VarsManager.h"

namespace {

// Decides each frame which pool a team's players belong to, then lets the pools act. UpdateTeamAI
// fixes the order: the human's choice of player, the pool assignment, the touch-pass request, and
// then the pools, which so work on this frame's choices. Within the assignment, defence, ball
// chaser and support come first, and computer players still without a pool can fall back to the
// formation. The chaser search reads the shared status and the ball's state, and leaves its result
// in the go-for-ball pool or in m_pDesignatedChallenger.
enum {
    kGoalLineX = 135168,
    kFocusHoldMaxMs = 4999,
    kChaserBonus = 4096,
    kNoScore = 16777215,
    kHumanMargin = 8191,
    kHumanNearBall = 4096,
    kHumanNearOwner = 16384,
    kHumanKeepsTheBall = 8192,
    kOpponentReceiverNear = 2047,
    kHumanFarFromBall = 2561,
    kCrossDownHeight = 3800,
    kLongPassDownHeight = 3000,
    kTrainingStepFirst = 26,
    kTrainingStepLast = 41,
    kMatchModeNoAssign = 5,
    kVarNewAutoSwitch = 70,
    kVarTeammatesGetBall = 79,
    kVarDelayShortPass = 389,
    kVarDelayLongPass = 390,
    kVarDelayCross = 391,
    kVarDelayCorner = 392,
    kVarDelayThroughPass = 393,
    kVarDelayOther = 394,
    kFrameMs = 33,
};

int Var(int index) { return VarsManager::isInited() ? VarsManager::getVar(index) : 0; }

bool IsFlightKind(int s)
{
    // Shots are left out, so for them the players are measured to the ball itself, not to a target
    // point.
    return s == FOOTBALL_STATE_DRIBBLE || s == FOOTBALL_STATE_PASS || s == FOOTBALL_STATE_LONG_PASS ||
           s == FOOTBALL_STATE_LONG_PASS_FIRST || s == FOOTBALL_STATE_CROSS || s == FOOTBALL_STATE_THROUGH_PASS ||
           s == FOOTBALL_STATE_REFLECT;
}

// The point where the descending ball comes down to height h; false when it
// does not.
bool BallDownAt(const CFootBall* ball, int h, M3DXVector3* out)
{
    const int n = ball->m_nFrameCount < CFootBall::kMaxTrajectory ? ball->m_nFrameCount : CFootBall::kMaxTrajectory;
    // Starts no earlier than 1 because each step looks at the point before. With h = 3,000,
    // heights of 3,200 then 2,900 give the second point; a ball that stays below h gives none.
    for (int i = (ball->m_nCurFrame < 1 ? 1 : ball->m_nCurFrame); i < n; ++i) {
        const M3DXVector3& a = ball->m_Trajectory[i - 1];
        const M3DXVector3& b = ball->m_Trajectory[i];
        if (a.y > h && b.y <= h) {
            *out = b;
            return true;
        }
    }
    return false;
}

bool BallArrived(const CFootBall* ball)
{
    return !ball->IsBallMoving() || ball->m_nCurFrame >= ball->m_nTargetFrame;
}

}  // namespace

void CTeam::UpdateTeamAI()
{
    // 1. The human-control choice, while the humans control whole sides.
    const CDevice* device = GetDevice();
    const int ms = GetMatchState();
    if (ms != MATCH_STATE_PENALTY && ms != MATCH_STATE_ENTRANCE && device &&
        device->GetControlMode() == CONTROL_MODE_SIDE)
        SetupPlayerInputHandle();
    // 2-3.
    AssignPlayerToPool();
    UpdateTouchPass();
    UpdateAIPools();
    // 4. The focus hold timer.
    CTeamManager* tm = GetTeamManager();
    // A negative count means the timer is off; in normal play it grows by the tick time and
    // returns to -1 past 4,999 ms.
    if (tm && tm->m_nFocusHoldMs >= 0) {
        if (GetMatchState() == MATCH_STATE_NORMAL) {
            tm->m_nFocusHoldMs += MatchHost()->GetTickTimeOffset(false);
            if (tm->m_nFocusHoldMs > kFocusHoldMaxMs)
                tm->m_nFocusHoldMs = -1;
        } else {
            tm->m_nFocusHoldMs = -1;
            tm->m_bFocusHoldFlag = 0;
        }
    }
}

void CTeam::ComputeOffsidePos()
{
    // Starting at 0 in team orientation keeps the line out of the team's own half. Slot 0 is
    // skipped, so the line lies at the opponent's deepest field player, or at the ball if that is
    // further on: players at 40,000 and 52,000 with the ball at 60,000 give 60,000.
    int line = 0;
    if (m_pOpponent) {
        for (int s = 1; s < kFieldPlayers; ++s) {
            const CPlayer* o = m_pOpponent->GetPlayer(s);
            if (o->m_nControl == PLAYER_CONTROL_NONE)
                continue;
            const int x = ConvertPos(o->m_Move.m_vPos.x);
            if (s == 1) {
                if (x > 0 && x < kGoalLineX && x > line)
                    line = x;
            } else if (x < kGoalLineX && x > line) {
                line = x;
            }
        }
    }
    if (const CFootBall* ball = GetBall()) {
        const int bx = ConvertPos(ball->GetPosition().x);
        if (bx > line)
            line = bx;
    }
    const CDevice* d = GetDevice();
    if (d && d->GetAIType() == AI_TYPE_TRAINING_MATCH)
        line = kGoalLineX;
    m_iOffsideLineX = ConvertPos(line);
}

void CTeam::AssignPlayerToPool()
{
    // Comes before the returns below, so the line stays current even when no jobs are given out.
    ComputeOffsidePos();
    if (GetMatchState() != MATCH_STATE_NORMAL) {
        for (int s = 1; s < kFieldPlayers; ++s)
            m_Players[s].m_nCoverSlot = -1;
        return;
    }
    const CDevice* d = GetDevice();
    if (d) {
        const int step = d->GetTrainingState();
        if (step >= kTrainingStepFirst && step <= kTrainingStepLast)
            return;
    }
    // (The match mode that stops the assignment is not kept by the match
    // control yet.)
    // a. The defending team marks, presses and covers.
    if (m_sTeamStateEx == -1)
        AssignDefencPlayerEX();
    // b.
    m_pDesignatedChallenger = nullptr;
    // Can return early, which is why the challenger is cleared just before: last frame's choice
    // would otherwise stand.
    AssignGetBallPlayerEX();
    AssignSupportPlayerEX();
    // c. A team with the ball does not mark or press.
    if (m_sTeamState != -1) {
        for (int s = 1; s < kFieldPlayers; ++s) {
            CPlayer& p = m_Players[s];
            CAIPool* pool = p.m_Move.m_pPool;
            if (pool && (pool->GetType() == AI_POOL_MARK || pool->GetType() == AI_POOL_PRESS)) {
                pool->Remove(s);
                p.m_nCoverSlot = -1;
            }
        }
    }
    // d.
    const CFootBall* ball = GetBall();
    const CPlayer* holder = ball ? ball->GetCapture() : nullptr;
    const bool opponentHasBall = holder && holder->m_pTeam != this;
    const int side = m_iTeamIndex == 1 ? 1 : 0;
    const CPlayer* oneTwo = m_pShareStatus ? m_pShareStatus->m_pOneTwoStarter[side] : nullptr;
    const CPlayer* focus = m_pShareStatus ? m_pShareStatus->m_pBallOwner : nullptr;
    for (int s = 1; s < kFieldPlayers; ++s) {
        CPlayer& p = m_Players[s];
        CAIPool* pool = p.m_Move.m_pPool;
        const bool human = p.m_pInput && p.m_nControl != PLAYER_CONTROL_CPU;
        // A human's player leaves any pool but the ball chase, so that no other pool steers him;
        // while an opponent holds the ball he may keep his pool.
        if (human && !opponentHasBall) {
            if (pool && pool->GetType() != AI_POOL_GOFORBALL)
                pool->Remove(s);
            continue;
        }
        // The starter of a one-two is taken out of his pool and skips the formation fallback, so
        // no pool's frame replaces his run.
        if (&p == oneTwo) {
            if (pool)
                pool->Remove(s);
            continue;
        }
        // Comes before the formation test, so that the ball owner is not taken for a player
        // without a job.
        if (&p == focus && p.m_nControl == PLAYER_CONTROL_CPU)
            GetPool(AI_POOL_DRIBBLE)->Add(s);
        if (!p.m_Move.m_pPool && p.m_nControl != PLAYER_CONTROL_NONE && p.m_pCurCommand &&
            p.m_Move.m_nCommand != PLAYER_COMMAND_GETBALL && p.m_nControl == PLAYER_CONTROL_CPU)
            GetPool(AI_POOL_FORMATION)->Add(s);
    }
}

void CTeam::AssignGetBallPlayerEX()
{
    CFootBall* ball = GetBall();
    if (!ball || !m_pShareStatus)
        return;
    const int side = m_iTeamIndex == 1 ? 1 : 0;
    const CPlayer* focus = m_pShareStatus->m_pBallOwner;
    const CPlayer* oneTwo = m_pShareStatus->m_pOneTwoStarter[side];
    const int pads = GetMyTeamInputCount();
    const int state = ball->GetBallState();
    // 1.
    if (Var(kVarTeammatesGetBall) == 0 && Var(kVarNewAutoSwitch) != 0 && m_iTeamIndex == 0)
        return;
    // Like the other returns of this step, this leaves the go-for-ball pool as it stands: a chaser
    // already in it stays.
    if (focus && focus->m_pTeam == this)
        return;
    if (oneTwo && oneTwo->m_Move.m_nCommand == PLAYER_COMMAND_RUNTO)
        return;
    const M3DXVector3 bp = ball->GetPosition();
    if (!IsInPlayfield(bp.x, bp.z))
        return;
    const CPlayer* receiver = m_pShareStatus->m_pBallReceiver[side];
    if (pads > 0 && receiver && receiver->m_Move.m_nCommand == PLAYER_COMMAND_GETBALL && m_sTeamStateEx != -1 &&
        state == FOOTBALL_STATE_PASS)
        return;
    // 2. What the players are measured to.
    bool toPoint = false;
    M3DXVector3 target = bp;
    if (IsFlightKind(state) && !BallArrived(ball)) {
        toPoint = true;
        target = ball->m_TargetPos;
        // These balls drop from a height, so the players are measured to where the ball falls
        // through 3,800 (cross) or 3,000 (long pass); with no such point the target position
        // stands.
        if (state == FOOTBALL_STATE_CROSS || state == FOOTBALL_STATE_LONG_PASS) {
            M3DXVector3 down;
            if (BallDownAt(ball, state == FOOTBALL_STATE_CROSS ? kCrossDownHeight : kLongPassDownHeight, &down))
                target = down;
        }
    }
    auto measure = [&](const CPlayer* p) {
        return toPoint ? CVectorHelper::Distance(target.x - p->m_Move.m_vPos.x, target.z - p->m_Move.m_vPos.z)
                       : p->m_Move.m_nBallDist;
    };
    // 3. The candidates.
    CGoForBallPool* chase = static_cast<CGoForBallPool*>(GetPool(AI_POOL_GOFORBALL));
    const int current = chase ? chase->GetPlayerID() : -1;
    const CPlayer* last = m_pShareStatus->m_pLastBallOwner;
    // The keeper is a candidate only if the last owner was a field player of his own team.
    const bool keeperMay = last && last->m_pTeam == this && last->m_nSlot > 0;
    int best = -1, bestScore = kNoScore;
    for (int s = 0; s < kFieldPlayers; ++s) {
        const CPlayer& p = m_Players[s];
        if (p.m_nControl == PLAYER_CONTROL_NONE || (s == 0 && !keeperMay))
            continue;
        int score = measure(&p);
        // Keeps two players at similar distances from swapping the chase back and forth. A chaser
        // 10,000 away scores 5,904, so a rival at 6,000 does not replace him but one at 5,900
        // does.
        if (s == current)
            score -= kChaserBonus;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    // 4. A shot: a human side that defends keeps its chaser.
    if ((state == FOOTBALL_STATE_SHOOT || state == FOOTBALL_STATE_LOB_SHOOT) && pads > 0 && m_sTeamStateEx == -1)
        best = current;
    // 5. The human's own player.
    CInput* pad0 = m_pInputManager ? m_pInputManager->GetInput(0) : nullptr;
    CPlayer* h = (pads > 0 && pad0) ? pad0->GetAssociatePlayer() : nullptr;
    if (h && h->m_pTeam != this)
        h = nullptr;
    if (h && best >= 0 && h != &m_Players[best]) {
        const CPlayer* w = &m_Players[best];
        if (!focus) {
            // The human is favoured: with the best player 5,000 away he gets the job at up to
            // 13,191. Both distances are plain ones, without the chaser's bonus.
            if (measure(w) + kHumanMargin >= measure(h)) {
                best = h->m_nSlot;
            } else if (toPoint && target.x != bp.x && target.z != bp.z) {
                const int hd = CVectorHelper::Distance(bp.x - h->m_Move.m_vPos.x, bp.z - h->m_Move.m_vPos.z);
                const int dirH = CVectorHelper::DirFromCoordinate(bp.x - h->m_Move.m_vPos.x, bp.z - h->m_Move.m_vPos.z);
                const int dirT = CVectorHelper::DirFromCoordinate(bp.x - target.x, bp.z - target.z);
                // Both directions point to the ball, one from the human and one from the target,
                // so when they nearly agree he stands on the side the ball is flying to.
                if (hd <= kHumanNearBall && CVectorHelper::DirDiffAbsIn(1, dirH, dirT))
                    best = h->m_nSlot;
            }
        } else if (h->m_Move.m_nBallDist < kHumanNearOwner) {
            best = h->m_nSlot;
        }
    }
    // 6. The computer's reaction delay.
    if (pads == 0 && m_sTeamState != 1 && ball->IsBallMoving()) {
        int var = kVarDelayOther;
        switch (state) {
        case FOOTBALL_STATE_PASS: var = kVarDelayShortPass; break;
        case FOOTBALL_STATE_LONG_PASS: var = ball->m_bCornerLongPass ? kVarDelayCorner : kVarDelayLongPass; break;
        case FOOTBALL_STATE_CROSS: var = kVarDelayCross; break;
        case FOOTBALL_STATE_THROUGH_PASS: var = kVarDelayThroughPass; break;
        default: break;
        }
        // A setting of 10 holds the computer back until the ball has flown 330 ms. Until then, if
        // the ball is free, step 7 also takes out a chaser already in the pool.
        if (ball->m_nFlightMs < getDifficultySetting(var) * kFrameMs)
            best = -1;
    }
    // 7. A free ball.
    if (!focus) {
        if (best < 0) {
            if (current >= 0 && chase)
                chase->Remove(current);
            return;
        }
        CPlayer* chosen = &m_Players[best];
        if (h && chosen == h && m_sTeamState == -1 &&
            (state == FOOTBALL_STATE_PASS || state == FOOTBALL_STATE_REFLECT)) {
            const CPlayer* their = m_pShareStatus->m_pBallReceiver[1 - side];
            const bool near = their && their->m_Move.m_nBallDist <= kOpponentReceiverNear;
            // The opponent's receiver is almost on the ball and the human is further off, so he is
            // not sent after it; nobody else is picked in his place this frame.
            if (near && h->m_Move.m_nBallDist >= kHumanFarFromBall) {
                if (h->m_nSlot == current && chase)
                    chase->Remove(current);
                return;
            }
        }
        // An unchanged choice is left alone, so a running chase is not started over. The old
        // chaser leaves before the new one joins, as the pool reports a single player.
        if (best != current && chase) {
            if (current >= 0)
                chase->Remove(current);
            chase->Add(best);
        }
        return;
    }
    // 8. The opponent holds the ball: the designated challenger.
    if (best <= 0)
        return;
    // From here best is a field player: the keeper in slot 0 never becomes the challenger. The
    // go-for-ball pool is not touched in this case.
    CPlayer* chosen = &m_Players[best];
    // Also true when the human himself is the choice, so he is never designated here. With the
    // chosen player at 6,000, no challenger is named while the human is within 14,192.
    if (h && h->m_Move.m_nBallDist <= chosen->m_Move.m_nBallDist + kHumanKeepsTheBall)
        return;  // (passed-by-the-owner test joins with the field tests)
    m_pDesignatedChallenger = chosen;
}

void CTeam::UpdateAIPools()
{
    m_iDribbleDecideFlag = 1;
    for (std::unique_ptr<CAIPool>& pool : m_pAIPool)
        if (pool)
            pool->Update();
}

void CTeam::UpdateTouchPass()
{
    CDribblePool* pool = static_cast<CDribblePool*>(GetPool(AI_POOL_DRIBBLE));
    const CDevice* device = GetDevice();
    if (!pool)
        return;
    if (!device || device->GetControlMode() != CONTROL_MODE_HERO || !m_pShareStatus) {
        // Slot -1 without a request clears a touched player left over from hero control.
        pool->SetTouchPass(-1, 0);
        return;
    }
    // The player under the user's control touches for the ball: he is the
    // touched player, and holding pass while a team-mate has the ball is the
    // request.
    const CPlayer* owner = m_pShareStatus->m_pBallOwner;
    for (int s = 0; s < kFieldPlayers; ++s) {
        CPlayer* p = &m_Players[s];
        if (!p->m_pInput || p->m_nControl != PLAYER_CONTROL_HUMAN)
            continue;
        const bool mateOnBall = owner && owner != p && owner->m_pTeam == this;
        pool->SetTouchPass(s, (mateOnBall && p->m_pInput->IsKeyHold(KEY_PASS)) ? 1 : 0);
        // Stops at the first player under human control; later ones are not looked at.
        return;
    }
    // With no such player the touched slot is kept and only the request is dropped.
    pool->SetTouchPass(pool->m_iTouchPassSlot, 0);
}
