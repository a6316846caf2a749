/*
 * Steers the goalkeeper out of his goal by rewriting his move destination on each update.
 * OnCommand clears the toward type and runs a first update; once the state in hand has ended,
 * CheckTowardType picks one of five targets and stores the points that go with it. Later updates
 * ask whether the rush still holds and let the handler of the current type set the destination.
 * The handlers change the type themselves as play develops, and TOWARD_BALL is the last stop,
 * since its handler never leaves it.
 */
#include "src/game/ai/player/PlayerCmd_GK_RushOut.h"

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

enum {
    kGoalLineX = 0x21000,
    kFallHeight = 5000,
    // This limit stays 100 short of the goal line (0x21000 is 135,168), while kFallClampX,
    // 133,120, stays 2,048 short of it.
    kLongFallClampX = 135068,
    kFallClampX = 0x20800,
    kNearOwner = 4001,
    kHighBall = 1000,
    kArrived = 1200,
    kOwnerLeadMax = 5,
    kNearBall = 0x1200,        // 4,608
    kSlowBall = 200,
    kTrainingRushStep = 41,
};

int Abs(int v) { return v < 0 ? -v : v; }

M3DXVector3 Ground(M3DXVector3 v)
{
    v.y = 0;
    return v;
}

int GroundDistance(const M3DXVector3& a, const M3DXVector3& b)
{
    return CVectorHelper::Distance(a.x - b.x, a.z - b.z);
}

int ClampX(int x, int limit) { return x > limit ? limit : (x < -limit ? -limit : x); }

}  // namespace

void CPlayerCmd_GK_RushOut::OnCommand(void* param)
{
    // Stored before the UpdateCommand call below, because that call may already classify the rush
    // and read the flag.
    m_bGoToBall = param ? static_cast<const _CmdParam_GK_RushOut*>(param)->m_bGoToBall : 0;
    CPlayerCommand::OnCommand(param);
    m_nTowardType = TOWARD_NONE;
    UpdateCommand();
    CPlayer* pl = m_pPlayer;
    CDevice* device = (pl && pl->m_pTeam) ? pl->m_pTeam->GetDevice() : nullptr;
    if (device && device->GetAIType() == AI_TYPE_TRAINING)
        device->WaitTrainingStateComplete((_TrainingState)kTrainingRushStep);
}

void CPlayerCmd_GK_RushOut::UpdateCommand()
{
    CPlayer* pl = m_pPlayer;
    if (!pl)
        return;
    // The update that classifies writes no destination. CheckTowardType always leaves a type other
    // than TOWARD_NONE, so the handlers take over from the next update.
    if (m_nTowardType == TOWARD_NONE) {
        if (pl->IsStateFinished()) {
            CheckTowardType();
            if (pl->m_Move.m_nState != PLAYER_STATE_GK_GUARDMOVE)
                pl->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
        }
    } else if (!CheckWhetherGoonRushOut()) {
        SetComplete(true);
    } else {
        switch (m_nTowardType) {
        case TOWARD_BALL_OWNER: UpdateGuardDest_TowardBallOwner(); break;
        case TOWARD_FALL_POINT: UpdateGuardDest_TowardFallPoint(); break;
        case TOWARD_INTERSECT_POINT: UpdateGuardDest_TowardIntersectPoint(); break;
        case TOWARD_BALL_STOP_POINT: UpdateGuardDest_TowardBallStopPoint(); break;
        case TOWARD_BALL: UpdateGuardDest_TowardBall(); break;
        default: break;
        }
    }
    // Never beyond a goal line.
    pl->m_Move.m_vDest.x = ClampX(pl->m_Move.m_vDest.x, kGoalLineX);
}

// Both nonzero answers, the 1 and 2 that CPlayerCmd_GK_Wait tells apart, keep the rush going.
bool CPlayerCmd_GK_RushOut::CheckWhetherGoonRushOut() { return m_pPlayer && m_pPlayer->IsGKNeedRushOut() != 0; }

void CPlayerCmd_GK_RushOut::CheckTowardType()
{
    CPlayer* pl = m_pPlayer;
    CFootBall* ball = Ball();
    if (!pl || !ball) {
        m_nTowardType = TOWARD_BALL;
        return;
    }
    CPlayer* owner = pl->GetShareBallOwner();
    const int d = pl->m_Move.m_nBallDist;
    const int kind = (int)ball->GetBallState();
    const M3DXVector3 bp = ball->GetPosition();

    // The cases are tried in order of priority: the explicit order, then an owner, then the kind
    // of ball movement. With an owner, a ball 4,000 away is run at directly and one 4,001 away
    // sends him toward the owner.
    if (m_bGoToBall) {
        m_nTowardType = TOWARD_BALL;
    } else if (owner) {
        m_nTowardType = d < kNearOwner ? TOWARD_BALL : TOWARD_BALL_OWNER;
    } else if (kind == FOOTBALL_STATE_NONE) {
        m_nTowardType = TOWARD_BALL;
    } else if (kind == FOOTBALL_STATE_LONG_PASS || kind == FOOTBALL_STATE_LONG_PASS_FIRST ||
               kind == FOOTBALL_STATE_CROSS) {
        // A long ball: run to where it comes down.
        ball->GetBallStartPosition(&m_vStart);
        ball->GetBallCurrentDest(&m_vEnd, nullptr);
        // Preset to the path's end because the result of the height query is not tested here.
        M3DXVector3 fall = m_vEnd;
        ball->GetBallInfoByHeight(kFallHeight, &fall, nullptr);
        fall.x = ClampX(fall.x, kLongFallClampX);
        m_vIntercept = Ground(fall);
        m_nTowardType = ball->IsBallArriveTarget() ? TOWARD_BALL : TOWARD_FALL_POINT;
    } else {
        m_vStart = bp;
        ball->GetBallCurrentDest(&m_vEnd, nullptr);
        const M3DXVector3 a = Ground(m_vStart), b = Ground(m_vEnd);
        M3DXVector3 I = Ground(CVectorHelper::CalculateShadowPoint(a, b, Ground(pl->m_Move.m_vPos)));
        M3DXVector3 fall;
        if (ball->GetBallInfoByHeight(kFallHeight, &fall, nullptr)) {
            fall.x = ClampX(fall.x, kFallClampX);
            // The point nearer the goal line wins: with I.x at 120,000 and a fall point at
            // 130,000, he goes to the fall point.
            if (Abs(I.x) < Abs(fall.x))
                I = Ground(fall);
        }
        const int side = CVectorHelper::CalculateShadowPointSideInfo(a, b, I);
        // The meeting point lies past the end of the path. A ball that is fast or at least 1,000
        // high is awaited where it stops; a slow, low one is fetched directly.
        if (side == 1) {
            const int speed = ball->m_Status.m_Velocity.Length();
            m_nTowardType = (speed >= (int)pl->m_Move.m_nSpeedWalk || bp.y >= kHighBall) ? TOWARD_BALL_STOP_POINT
                                                                                           : TOWARD_BALL;
        } else if (side == -1) {
            m_nTowardType = TOWARD_BALL;
        } else {
            const M3DXVector3 below(bp.x, 0, bp.z);
            m_nTowardType =
                CVectorHelper::IsPointBetweenTwoPoints(I, bp, below) ? TOWARD_BALL : TOWARD_INTERSECT_POINT;
        }
        // A shot: meet it where it is low enough to reach.
        if (kind == FOOTBALL_STATE_SHOOT || kind == FOOTBALL_STATE_LOB_SHOOT) {
            int destFrame = 0;
            M3DXVector3 dest;
            ball->GetBallCurrentDest(&dest, &destFrame);
            if (destFrame > ball->m_nFrameCount - 1)
                destFrame = ball->m_nFrameCount - 1;
            const int F = ball->GetBallFrameByPositionShadow(I.x, I.z);
            // F is used only if the ball has yet to reach that spot, it comes no later than the
            // destination frame, and it is a legal index.
            if (F >= ball->m_nCurFrame && F <= destFrame && F >= 0 && F < CFootBall::kMaxTrajectory) {
                if (ball->m_Trajectory[F].y < kFallHeight) {
                    I = ball->m_Trajectory[F];
                } else {
                    for (int k = F + 1; k <= destFrame; ++k) {
                        if (ball->m_Trajectory[k].y < kFallHeight) {
                            I = ball->m_Trajectory[k];
                            break;
                        }
                    }
                }
            }
        }
        m_vIntercept = I;
    }
    m_pBallOwner = owner;
}

CFootBall* CPlayerCmd_GK_RushOut::Ball() const
{
    return m_pBall ? m_pBall : (m_pPlayer ? m_pPlayer->GetShareBall() : nullptr);
}

CPlayer* CPlayerCmd_GK_RushOut::Owner() const
{
    CPlayer* shared = m_pPlayer ? m_pPlayer->GetShareBallOwner() : nullptr;
    return shared ? shared : m_pBallOwner;
}

bool CPlayerCmd_GK_RushOut::SwitchForOwner()
{
    // Run first by the handlers that head for a fixed point, so that a player gaining the ball
    // overrides that point.
    if (!m_pPlayer || !m_pPlayer->GetShareBallOwner())
        return false;
    m_nTowardType = m_pPlayer->m_Move.m_nBallDist < kNearOwner ? TOWARD_BALL : TOWARD_BALL_OWNER;
    return true;
}

void CPlayerCmd_GK_RushOut::SetDest(const M3DXVector3& p)
{
    if (m_pPlayer)
        m_pPlayer->m_Move.m_vDest = Ground(p);
}

void CPlayerCmd_GK_RushOut::UpdateGuardDest_TowardBallOwner()
{
    CFootBall* ball = Ball();
    CPlayer* pl = m_pPlayer;
    CPlayer* owner = Owner();
    if (!pl || !ball || !m_pBallOwner || !owner) {
        m_nTowardType = TOWARD_BALL;
        return;
    }
    const M3DXVector3 bp = ball->GetPosition();
    // Side 0 means the ball lies between owner and keeper, and then its own position is the
    // target.
    const int side = CVectorHelper::CalculateShadowPointSideInfo(Ground(owner->m_Move.m_vPos),
                                                                 Ground(pl->m_Move.m_vPos), Ground(bp));
    if (side != 0) {
        // The ball runs ahead of its owner: meet it where he will carry it.
        int lead = pl->m_Move.m_nBallDist / kArrived;
        if (lead > kOwnerLeadMax)
            lead = kOwnerLeadMax;
        const M3DXVector3& v = owner->m_Move.m_vVelocity;
        SetDest(M3DXVector3(bp.x + v.x * lead, 0, bp.z + v.z * lead));
    } else {
        SetDest(bp);
    }
}

void CPlayerCmd_GK_RushOut::UpdateGuardDest_TowardFallPoint()
{
    CFootBall* ball = Ball();
    if (SwitchForOwner() || !ball)
        return;
    SetDest(m_vIntercept);
    const M3DXVector3 a = Ground(m_vStart);
    // The clamped intercept may lie off the kick's line, so it is projected back before testing
    // whether the ball has gone past it.
    const M3DXVector3 proj = Ground(CVectorHelper::CalculateShadowPoint(a, Ground(m_vEnd), m_vIntercept));
    if (CVectorHelper::CalculateShadowPointSideInfo(a, proj, Ground(ball->GetPosition())) == 1)
        m_nTowardType = TOWARD_BALL;
}

void CPlayerCmd_GK_RushOut::UpdateGuardDest_TowardIntersectPoint()
{
    CFootBall* ball = Ball();
    if (SwitchForOwner() || !ball)
        return;
    SetDest(m_vIntercept);
    const bool passed = CVectorHelper::CalculateShadowPointSideInfo(Ground(m_vStart), Ground(m_vIntercept),
                                                                    Ground(ball->GetPosition())) == 1;
    // The fixed point has served its purpose once the ball is past it or the keeper is within
    // 1,200 of it.
    if (passed || GroundDistance(m_pPlayer->m_Move.m_vPos, m_vIntercept) < kArrived)
        m_nTowardType = TOWARD_BALL;
}

void CPlayerCmd_GK_RushOut::UpdateGuardDest_TowardBallStopPoint()
{
    CFootBall* ball = Ball();
    if (SwitchForOwner() || !ball)
        return;
    SetDest(m_vEnd);
    if (GroundDistance(m_pPlayer->m_Move.m_vPos, m_vEnd) < kArrived)
        m_nTowardType = TOWARD_BALL;
}

void CPlayerCmd_GK_RushOut::UpdateGuardDest_TowardBall()
{
    CFootBall* ball = Ball();
    CPlayer* pl = m_pPlayer;
    if (!pl || !ball)
        return;
    // During a save or while off the ground the destination and the facing stay as they are.
    if (pl->m_Move.m_nState == PLAYER_STATE_GK_SAVE || pl->m_Move.m_vPos.y > 0)
        return;
    const M3DXVector3 kp = pl->m_Move.m_vPos;
    const M3DXVector3 bp = ball->GetPosition();
    M3DXVector3 point = bp;
    if (pl->m_Move.m_nBallDist >= kNearBall) {
        const int n = ball->m_nFrameCount;
        bool onPath = true;
        if (n > 0) {
            const M3DXVector3 first = Ground(ball->m_Trajectory[0]);
            const M3DXVector3 last = Ground(ball->m_Trajectory[n - 1]);
            const M3DXVector3 proj = Ground(CVectorHelper::CalculateShadowPoint(first, last, Ground(kp)));
            // A keeper less than 4,608 from the line of the whole path can go straight at the
            // ball, so the search below is for one standing off to the side.
            onPath = GroundDistance(kp, proj) < kNearBall;
        }
        if (!onPath && ball->m_Status.m_Velocity.Length() >= kSlowBall) {
            // The first future entry he can reach at his sprint speed.
            int destFrame = 0;
            M3DXVector3 dest;
            ball->GetBallCurrentDest(&dest, &destFrame);
            const int ahead = destFrame - ball->m_nCurFrame;
            // The ball is already past its destination frame, so he holds his ground.
            if (ahead < 0) {
                point = kp;
            } else {
                const int sprint = pl->m_Move.m_nSpeedFast;
                // With 3,000 to run at a sprint speed of 300 he needs 10 frames, so the first
                // entry that fits its own distance is taken. If none fits, the last entry looked
                // at remains the target.
                for (int i = 0; i <= ahead; ++i) {
                    M3DXVector3 pos;
                    ball->GetFutureFramePos(i, &pos);
                    point = pos;
                    const int dist = GroundDistance(kp, pos);
                    // Frames needed at sprint speed; a keeper who cannot run
                    // reaches only the point he stands on.
                    const bool inTime = sprint > 0 ? i >= dist / sprint : dist == 0;
                    if (inTime)
                        break;
                }
            }
        }
    }
    point = Ground(point);
    SetDest(point);
    const int dx = point.x - kp.x, dz = point.z - kp.z;
    // A zero offset has no direction, so the old facing is kept.
    if (dx != 0 || dz != 0)
        pl->SetRotation(CVectorHelper::DegreeFromCoordinate(dx, dz));
}
