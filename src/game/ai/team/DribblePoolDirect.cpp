// The dribble pool's direct decision path and its touch-pass request.
//
// The direct path is the older and simpler way to run a computer-controlled
// ball carrier: every team-mate is rated as a receiver by the shared pass
// scorers, a long shot is rated beside them, and one option is drawn only
// when it beats the carrier's own score of keeping the ball. It is kept
// apart from the weighted decision cycle (m_DirectDecision, its own delay
// counters) so that both can be used side by side.
#include <cstdlib>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/DribblePool.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

enum {
    kVarLongShootRate = 413,
    kVarDribbleDelay = 415,
    kVarDirectionDelay = 380,    // "CPU direction Delay"
    kAfterRestartFrames = 30,
    kDribbleTargetLength = 0x5000,
    kShootDirLen = 0x1000,
    kActionStrength = 100,
    kFieldAreaCentre = 2,        // in front of the attacked goal
    kFieldAreaMiddle = 3,        // the middle of the attacking third: long shots
    kOwnerBase = 5,              // keeping the ball: base of 100 + 80 x b
    kShotPerQuality = 200,       // a shot from in front of goal, per quality step
    kLongShotPerQuality = 100,
    kMinLongShotQuality = 2,     // below: the goal mouth is shut

    // Action codes of the kick test.
    kActionLongPass = 1,
    kActionShortPass = 2,
    kActionShoot = 4,
    kActionLongThroughPass = 0x8001,
    kActionThroughPass = 0x8002,
};

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool HeadsAtNearLine(const M3DXVector3& b, int dir, int limitX, int limitZ)
{
    return (b.x > limitX && InRange(dir, 1, 7)) || (b.x < -limitX && dir > 8) ||
           (b.z > limitZ && InRange(dir, 5, 11)) || (b.z < -limitZ && !InRange(dir, 4, 12));
}

bool Available(const CPlayer* p) { return p && p->m_nControl != PLAYER_CONTROL_NONE; }

}  // namespace

// --- touch pass -----------------------------------------------------------------

void CDribblePool::SetTouchPass(int slot, int8_t request)
{
    const bool valid = slot >= 0 && slot < CTeam::kFieldPlayers;
    m_iTouchPassSlot = valid ? slot : -1;
    m_bTouchPassRequest = (valid && request) ? 1 : 0;
}

bool CDribblePool::IsTouchPassAsked(const CPlayer* mate)
{
    CTeam* t = m_pTeam;
    if (!mate || !t || !m_bTouchPassRequest || m_iTouchPassSlot < 0 || mate->m_nSlot != m_iTouchPassSlot ||
        mate->m_nControl != PLAYER_CONTROL_HUMAN)
        return false;
    const CDevice* device = t->GetDevice();
    const _TeamShareStatus* s = t->m_pShareStatus;
    return device && device->GetControlMode() == CONTROL_MODE_HERO && s && s->m_eMatchState == MATCH_STATE_NORMAL &&
           t->GetMyTeamInputCount() != 0;
}

// --- candidates -----------------------------------------------------------------

void CDribblePool::DelOtherDecide(int keep)
{
    for (int k = 0; k < CPU_DECIDE_COUNT; ++k)
        if (k != keep)
            m_Candidates[k].m_nScore = 0;
}

// --- scores -----------------------------------------------------------------------

int32_t CDribblePool::GetBallOwnerScore(CPlayer* owner)
{
    CTeam* t = m_pTeam;
    const _TeamShareStatus* s = t ? t->m_pShareStatus : nullptr;
    if (!owner || !s || s->m_pBallOwner != owner)
        return 0;
    // Crowding costs; facing the attacked goal in the attack area is worth
    // more, standing in the own penalty area less.
    int b = kOwnerBase - GetOpPlayerAroundMe(owner, 0);
    if (t->IsPlayerInAttackArea(owner) && InRange(t->ConvertDir(owner->m_Move.m_nDir & 15), 2, 6))
        b += 2;
    if (owner->IsInForbiddenZone(1))
        b -= 2;
    return 100 + 80 * (b > 0 ? b : 0);
}

int32_t CDribblePool::GetLongShootScore(CPlayer* shooter, M3DXVector3* aim)
{
    CTeam* t = m_pTeam;
    const CFootBall* ball = t ? t->GetBall() : nullptr;
    if (!shooter || !ball || shooter->m_pTeam != t || t->InFieldArea(shooter) != kFieldAreaMiddle)
        return 0;
    int angle = 0, quality = 0;
    CheckBestShootAngle(shooter, &angle, &quality);
    if (quality < kMinLongShotQuality)
        return 0;
    M3DXVector3 dir = CVectorHelper::Vec3FromDegreeAndLen(kShootDirLen, angle);
    M3DXVector3 point = shooter->CovertShootDirToDest(&dir);
    if (t->HaveEnemyBlock(CPU_DECIDE_SHOOT, ball->GetPosition(), point, -1) == 0)
        return 0;
    const int rate = t->getDifficultySetting(kVarLongShootRate);
    const int score = kLongShotPerQuality * quality * rate / 100;
    if (score <= 0)
        return 0;
    point.y = Draw(50, 90);
    if (aim)
        *aim = point;
    return score;
}

int32_t CDribblePool::GetShootScore(CPlayer* shooter, M3DXVector3* aim)
{
    CTeam* t = m_pTeam;
    const CFootBall* ball = t ? t->GetBall() : nullptr;
    if (!shooter || !ball || shooter->m_pTeam != t)
        return 0;
    M3DXVector3 point;
    int shot = 0;
    const int area = t->InFieldArea(shooter);
    if (area == kFieldAreaCentre) {
        int angle = 0, quality = 0;
        CheckBestShootAngle(shooter, &angle, &quality);
        M3DXVector3 dir = CVectorHelper::Vec3FromDegreeAndLen(kShootDirLen, angle);
        point = shooter->CovertShootDirToDest(&dir);
        if (t->HaveEnemyBlock(CPU_DECIDE_SHOOT, ball->GetPosition(), point, -1) != 0) {
            shot = kShotPerQuality * quality;
            point.y = Draw(10, 70);
        }
    } else if (area == kFieldAreaMiddle) {
        shot = GetLongShootScore(shooter, &point);
    }
    if (shot <= 0)
        return 0;
    // A team-mate in a better place to be passed to (or sent through) wins.
    for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
        CPlayer* mate = t->GetPlayer(s);
        if (mate == shooter || !Available(mate))
            continue;
        M3DXVector3 dest;
        if (GetShortPassScore(mate, -1) > shot || GetThroughPassScore(mate, &dest) > shot)
            return 0;
    }
    if (aim)
        *aim = point;
    return shot;
}

int8_t CDribblePool::CheckShoot(CPlayer* carrier)
{
    M3DXVector3 aim;
    const int score = GetShootScore(carrier, &aim);
    if (score <= 0)
        return 0;
    m_DirectDecision = _CPUDecision();
    m_DirectDecision.m_nType = CPU_DECIDE_SHOOT;
    m_DirectDecision.m_nScore = score;
    m_DirectDecision.m_vTarget = aim;
    m_nDirectAction = kActionShoot;
    return 1;
}

// --- choice and execution ---------------------------------------------------------

int32_t CDribblePool::CheckPosition(CPlayer* carrier)
{
    CTeam* t = m_pTeam;
    if (!carrier || !t || carrier->m_pTeam != t)
        return -1;
    if (m_nDecisionDelayFrames > 0) {
        --m_nDecisionDelayFrames;
        return m_DirectDecision.m_nType;
    }
    const int keep = GetBallOwnerScore(carrier);
    if (keep <= 0)
        return -1;
    const int delay = t->getDifficultySetting(kVarDribbleDelay);
    m_nDecisionDelayFrames = delay > 0 ? delay : 0;

    // Entry 0 keeps the ball (never drawn: its score is the bar to beat),
    // entries 1-10 are the team-mates' best passes, entry 11 the long shot.
    _CPUDecision list[kDirectDecideCount];
    int action[kDirectDecideCount] = {};
    list[0].m_nType = CPU_DECIDE_DRIBBLE;
    list[0].m_nScore = keep;
    for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
        CPlayer* mate = t->GetPlayer(s);
        if (mate == carrier || !Available(mate))
            continue;
        M3DXVector3 through, longThrough;
        const struct {
            int type, action, score;
            M3DXVector3 point;
        } options[] = {
            {CPU_DECIDE_SHORTPASS, kActionShortPass, GetShortPassScore(mate, -1), mate->m_Move.m_vPos},
            {CPU_DECIDE_LONGPASS, kActionLongPass, GetLongPassScore(mate, -1), mate->m_Move.m_vPos},
            {CPU_DECIDE_THROUGHPASS, kActionThroughPass, GetThroughPassScore(mate, &through), through},
            {CPU_DECIDE_THROUGHPASS, kActionLongThroughPass, GetLongThroughPassScore(mate, &longThrough),
             longThrough},
        };
        _CPUDecision& e = list[s];
        for (const auto& o : options) {
            if (o.score <= 0 || o.score <= e.m_nScore)
                continue;
            e.m_nType = o.type;
            e.m_nScore = o.score;
            e.m_pTarget = mate;
            e.m_vTarget = o.point;
            e.m_nTargetThreat = mate->m_Move.m_nThreat;
            e.m_nDirection = CVectorHelper::DirFromDegree(CVectorHelper::DegreeFromCoordinate(
                o.point.x - carrier->m_Move.m_vPos.x, o.point.z - carrier->m_Move.m_vPos.z));
            e.m_nTeamDir = t->ConvertDir(e.m_nDirection);
            action[s] = o.action;
        }
    }
    M3DXVector3 aim;
    const int shot = GetLongShootScore(carrier, &aim);
    if (shot > 0) {
        _CPUDecision& e = list[kDirectDecideCount - 1];
        e.m_nType = CPU_DECIDE_SHOOT;
        e.m_nScore = shot;
        e.m_vTarget = aim;
        action[kDirectDecideCount - 1] = kActionShoot;
    }

    const int k = SelectOneDecision(list, kDirectDecideCount, keep, 0, m_pDraw);
    if (k < 0) {
        m_DirectDecision = list[0];
        m_nDirectAction = 0;
    } else {
        m_DirectDecision = list[k];
        m_nDirectAction = action[k];
    }
    return m_DirectDecision.m_nType;
}

int8_t CDribblePool::DoDecision(CPlayer* carrier)
{
    CTeam* t = m_pTeam;
    if (!carrier || !t)
        return 0;
    const _TeamShareStatus* s = t->m_pShareStatus;
    int8_t started = 0;
    if (m_nDirectAction != 0 && m_DirectDecision.m_nScore > 0 && (GetDifficult() >= 1 || Draw(0, 1) == 1)) {
        M3DXVector3 point = m_DirectDecision.m_vTarget;
        int strength = kActionStrength;
        if (m_nDirectAction == kActionShoot) {
            strength = point.y;
            point.y = 0;
        }
        started = carrier->TestActionAvailable(m_nDirectAction, strength, m_DirectDecision.m_pTarget, &point, 0);
    }
    if (started) {
        m_bActionStarted = 1;
        m_fActionTimer = 0.0f;
        m_DirectDecision = _CPUDecision();
        m_nDirectAction = 0;
        m_nDecisionDelayFrames = 0;
        return 1;
    }
    if (s && s->m_pBallOwner == carrier)
        DoDribble(carrier);
    return 0;
}

void CDribblePool::DoDribble(CPlayer* carrier)
{
    CTeam* t = m_pTeam;
    if (!carrier || !t || AfterRestart(kAfterRestartFrames))
        return;
    const CFootBall* ball = t->GetBall();
    const M3DXVector3 b = ball ? ball->GetPosition() : carrier->m_Move.m_vPos;

    // The direction holds for the direction delay, then follows the dribble
    // candidate when there is one, else the way to the attacked goal.
    if (m_nDribbleDirChangeDelayFrames > 0 && m_nDirectDribbleDir >= 0) {
        --m_nDribbleDirChangeDelayFrames;
    } else {
        const _CPUDecision& cand = m_Candidates[CPU_DECIDE_DRIBBLE];
        m_nDirectDribbleDir = cand.m_nScore >= 1
                                  ? (cand.m_nDirection & 15)
                                  : CVectorHelper::DirFromDegree(t->DegreeToGoal(carrier->m_Move.m_vPos)) & 15;
        const int delay = t->getDifficultySetting(kVarDirectionDelay);
        m_nDribbleDirChangeDelayFrames = delay > 0 ? delay : 0;
    }
    const int dir = m_nDirectDribbleDir;

    // Heading at a line the ball is near: stop with the ball.
    if (HeadsAtNearLine(b, dir, AIParam(28) * 256, AIParam(29) * 256)) {
        if (carrier->m_Move.m_nState != PLAYER_STATE_WAIT && carrier->m_Move.m_nCommand != PLAYER_COMMAND_WAIT)
            carrier->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        return;
    }
    M3DXVector3 dest = b + CVectorHelper::Vec3FromDirAndLen(kDribbleTargetLength, dir);
    const int8_t fast = (GetDifficult() >= 1 && bFastDribble(carrier, CVectorHelper::DegreeFromDir(dir))) ? 1 : 0;
    m_bFastRun = fast;
    CPlayerCommand* cmd = carrier->m_pCurCommand;
    if (cmd && cmd->GetType() == PLAYER_COMMAND_DRIBBLE && !cmd->IsComplete()) {
        CPlayerCmd_Dribble& d = carrier->m_CmdDribble;
        if (d.m_vDest.x != dest.x || d.m_vDest.z != dest.z) {
            d.ModifyRunType(fast);
            d.ModifyDestination(&dest);
        }
    } else {
        if (cmd)
            carrier->CancelCurrentCommand();
        _CmdParam_Dribble param;
        param.m_nRunType = fast;
        param.m_vDest = dest;
        carrier->SetCommand(PLAYER_COMMAND_DRIBBLE, &param);
        carrier->m_Move.m_vDest = dest;
    }
    m_vDribbleDest = dest;
}
