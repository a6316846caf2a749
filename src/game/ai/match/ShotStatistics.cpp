#include "src/game/ai/match/ShotStatistics.h"

#include <cstdlib>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"

namespace {

_MatchFigures* FiguresOf(const CPlayer& p)
{
    CTeam* team = p.m_pTeam;
    CTeamManager* tm = p.m_pShare ? p.m_pShare->m_pTeamManager : nullptr;
    if (!team || !tm)
        return nullptr;
    return &tm->GetFigures(team->m_iTeamIndex);
}

// The goal line x of the goal a team attacks.
int AttackedGoalX(const CTeam& team) { return team.ConvertPos(CFootBall::kGoalLineX); }

}  // namespace

bool CShotStatistics::IsPathOnTarget(const CFootBall& ball, int goalX)
{
    const int first = ball.m_nCurFrame < 0 ? 0 : ball.m_nCurFrame;
    const int count = ball.m_nFrameCount < CFootBall::kMaxTrajectory ? ball.m_nFrameCount : CFootBall::kMaxTrajectory;
    if (goalX == 0 || first >= count)
        return false;
    const int sign = goalX > 0 ? 1 : -1;
    const double line = std::abs(goalX);
    // From the ball where it is now along the rest of its path: the first
    // move that reaches the line, and where on the line it does.
    M3DXVector3 a = ball.GetPosition();
    if (a.x * sign >= line)
        return false;
    for (int i = first; i < count; ++i) {
        const M3DXVector3& b = ball.m_Trajectory[i];
        const double ax = (double)a.x * sign, bx = (double)b.x * sign;
        if (bx >= line) {
            const double t = bx > ax ? (line - ax) / (bx - ax) : 1.0;
            const double z = a.z + (b.z - a.z) * t;
            const double y = a.y + (b.y - a.y) * t;
            return std::abs(z) < CFootBall::kPostZ && y >= 0.0 && y < CFootBall::kBarHeight;
        }
        a = b;
    }
    return false;
}

void CShotStatistics::BookShot(CPlayer& shooter)
{
    _TeamShareStatus* share = shooter.m_pShare;
    _MatchFigures* f = FiguresOf(shooter);
    CFootBall* ball = share ? share->m_pFootBall : nullptr;
    if (!f || !ball || share->m_nPeriod == MATCH_PERIOD_SHOOT_OUT)
        return;
    ++f->m_nShots;
    f->m_uLastShotClock = share->m_uMatchTime;
    f->m_nOpenShotKick = -1;
    f->m_pOpenShotOwner = nullptr;
    if (!IsPathOnTarget(*ball, AttackedGoalX(*shooter.m_pTeam)))
        return;
    ++f->m_nShotsOnTarget;
    f->m_nOpenShotKick = ball->GetStatus().m_nKickCounter;
    f->m_pOpenShotOwner = share->m_pLastBallOwner;
}

bool CShotStatistics::IsOpenShotOnTarget(const CPlayer& keeper)
{
    _TeamShareStatus* share = keeper.m_pShare;
    CFootBall* ball = share ? share->m_pFootBall : nullptr;
    if (!ball || !keeper.m_pOpTeam || !share->m_pTeamManager)
        return false;
    const _MatchFigures& f = share->m_pTeamManager->GetFigures(keeper.m_pOpTeam->m_iTeamIndex);
    // Untouched since it was struck: no kick since, nobody holding it, and
    // nobody else has had it; and still in play: a ball he gathers after a
    // whistle (a foul on the shooter) was not stopped by him.
    return share->m_eMatchState == MATCH_STATE_NORMAL && f.m_nOpenShotKick >= 0 &&
           f.m_nOpenShotKick == ball->GetStatus().m_nKickCounter && !share->m_pBallOwner && !ball->GetCapture() &&
           share->m_pLastBallOwner == f.m_pOpenShotOwner;
}

void CShotStatistics::BookSave(CPlayer& keeper, bool wasShot)
{
    _TeamShareStatus* share = keeper.m_pShare;
    CFootBall* ball = share ? share->m_pFootBall : nullptr;
    if (!wasShot || !ball || !keeper.m_pTeam || !keeper.m_pOpTeam || !share->m_pTeamManager)
        return;
    _MatchFigures& f = share->m_pTeamManager->GetFigures(keeper.m_pOpTeam->m_iTeamIndex);
    f.m_nOpenShotKick = -1;
    f.m_pOpenShotOwner = nullptr;
    // A ball he reaches only once it is over his own line (in the net, or
    // out) was not stopped.
    const int ownGoalX = keeper.m_pTeam->ConvertPos(-CFootBall::kGoalLineX);
    if ((int64_t)ball->GetPosition().x * (ownGoalX > 0 ? 1 : -1) >= std::abs(ownGoalX))
        return;
    const bool loose = !share->m_pBallOwner && !ball->GetCapture();
    if (loose && IsPathOnTarget(*ball, ownGoalX)) {
        // Not stopped: the ball still goes in. The shot stays open on the
        // path he gave it.
        f.m_nOpenShotKick = ball->GetStatus().m_nKickCounter;
        f.m_pOpenShotOwner = share->m_pLastBallOwner;
        return;
    }
    keeper.m_pTeam->IncOnFieldPlyScoreInfo(keeper.m_nSlot, PLY_SCORE_SAVE);
}
