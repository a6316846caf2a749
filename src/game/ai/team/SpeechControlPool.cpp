// The speech-control pool: the called player's run.
#include "src/game/ai/team/SpeechControlPool.h"

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

// The three ahead distances halve from far to near, which GetPlayerPos relies on when it shortens
// a call.
enum {
    kAheadNear = 10000,
    kAheadMiddle = 20000,
    kAheadFar = 40000,
    kAcross = 20000,
    kGoalLineX = 135168,
    kFastRunDistance = 15000,
    kArrivedDistance = 2500,
    kSpeedClassRun = 0,
    kSpeedClassFast = 1,
};

}  // namespace

void CSpeechControlPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
    m_vPoint = M3DXVector3();
    m_iFrames = 0;
}

// The pool is emptied first, so a new call replaces the old one and there is at most one member.
// If the base refuses the player, the pool stays empty.
bool CSpeechControlPool::Add(int slot, int type)
{
    while (m_iCount > 0 && m_ppPlayers && m_ppPlayers[0])
        Remove(m_ppPlayers[0]->m_nSlot);
    if (!CAIPool::Add(slot))
        return false;
    m_iType = type;
    m_iFrames = kCallFrames;
    return true;
}

// The point is worked out in the team's frame, where ahead is positive x, and turned back at the
// end.
M3DXVector3 CSpeechControlPool::GetPlayerPos(CPlayer* p) const
{
    const CFootBall* ball = m_pTeam ? m_pTeam->GetBall() : nullptr;
    if (!ball || !p)
        return p ? p->m_Move.m_vPos : M3DXVector3();
    const CTeam* t = m_pTeam;
    const int bx = t->ConvertPos(ball->GetPosition().x), bz = t->ConvertPos(ball->GetPosition().z);
    const int pz = t->ConvertPos(p->m_Move.m_vPos.z);
    // The called distance ahead, shortened when the attacked goal line is
    // nearer than that to the player.
    int ahead = m_iType == SPEECHCONTROL_NEAR ? kAheadNear : m_iType == SPEECHCONTROL_MIDDLE ? kAheadMiddle : kAheadFar;
    const int room = kGoalLineX - t->ConvertPos(p->m_Move.m_vPos.x);
    // With 15,000 left to the goal line, a far call goes from 40,000 to 20,000 and then 10,000. It
    // stops there even if the room is smaller still.
    while (ahead > kAheadNear && room < ahead)
        ahead /= 2;
    const int x = bx + ahead;
    // He stays on his own side of the ball; level with it, he goes to the positive side.
    const int z = bz + (pz >= bz ? kAcross : -kAcross);
    return M3DXVector3(t->ConvertPos(x), 0, t->ConvertPos(z));
}

void CSpeechControlPool::Update()
{
    if (m_iCount <= 0 || !m_pTeam || !m_ppPlayers || !m_ppPlayers[0])
        return;
    CPlayer* p = m_ppPlayers[0];
    if (m_pTeam->m_sTeamState == -1 || m_iFrames <= 0) {
        Remove(p->m_nSlot);
        return;
    }
    --m_iFrames;
    // The point is found anew each frame because it moves with the ball.
    m_vPoint = GetPlayerPos(p);
    const M3DXVector3 pos = p->m_Move.m_vPos;
    const int d = CVectorHelper::Distance(m_vPoint.x - pos.x, m_vPoint.z - pos.z);
    // Near the point he finishes his run, then turns to the ball, and waits only once he faces it.
    if (d <= kArrivedDistance) {
        if (p->IsCommandFinished()) {
            if (p->m_Move.m_nDir != p->m_Move.m_nBallDir) {
                int32_t dir = p->GetBestDirTurnToBall();
                p->SetCommand(PLAYER_COMMAND_TURNON, &dir);
            } else {
                p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
            }
        }
        return;
    }
    M3DXVector3 dest = m_vPoint;
    // A live run is re-aimed rather than started again.
    if (p->m_Move.m_nCommand == PLAYER_COMMAND_RUNTO && !p->IsCommandFinished()) {
        p->m_CmdRunTo.ModifyDestination(&dest);
        return;
    }
    p->CancelCurrentCommand();
    _CmdParam_RunTo run;
    run.m_nRunType = 0;
    run.m_nSpeed = d > kFastRunDistance ? kSpeedClassFast : kSpeedClassRun;
    run.m_nAutoTurn = 1;
    run.m_vDest = dest;
    p->SetCommand(PLAYER_COMMAND_RUNTO, &run);
}
