/*
 * Sets up a throw-in and keeps the throwing side moving until the ball is thrown.
 * OnInitializeAction puts the whole side at its formation places, then moves the thrower to the
 * restart spot and a receiver near the ball, and starts the commentary. Update first counts down a
 * stoppage scene if there is one. While the placement state is PENDING it then steers the receiver
 * to a point ahead of the thrower and sends a second team-mate on a short run. The runner is kept
 * between ticks and may outlast the throw-in, so his match clock and period are stored with him.
 */
#include "src/game/ai/setpiece/PlacementThrowIn.h"

#include <cstdio>
#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "engine/murv/src/SoundNameTables.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/FormationPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "src/game/ai/setpiece/PlacementCommon.h"

CPlayer* CPlacementThrowIn::s_pPVPlayer = nullptr;

namespace {

enum {
    kGoalLineX = 135168,
    kFarAway = 268435455,
    kWholeCircle = 0x8000,
    kFallbackReceiver = 6,
    kGridMaxCol = 16,
    kGridMaxRow = 9,
    kNearBehindSlack = 4095,
};

// Per-frame trace of the throw-in scene countdown (debug builds of the
// match only).
const bool kTraceScene = false;

// Turns a player at once to face a point (angle and direction).
void FacePoint(CPlayer* p, const M3DXVector3& at)
{
    const M3DXVector3& me = p->m_Move.m_vPos;
    // Two equal points give no direction, so the player keeps the one he has.
    if (me.x == at.x && me.z == at.z)
        return;
    const int a = CVectorHelper::DegreeFromCoordinate(at.x - me.x, at.z - me.z);
    if (a == (int)p->m_Move.m_nAngle)
        return;
    p->m_Move.m_nAngle = (uint16_t)a;
    p->m_Move.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(a);
}

}  // namespace

void CPlacementThrowIn::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    ResetSecondRunner();
}

void CPlacementThrowIn::ResetSecondRunner()
{
    m_pRunner = nullptr;
    m_vRunnerDest = M3DXVector3();
    m_bRunnerSent = false;
    m_uRunnerClock = 0;
    m_nRunnerPeriod = 0;
}

// Slot 0 goes to the middle of his goal line, at x = -135168 or 135168 depending on m_bSide. The
// others take their formation place for a ball at the restart spot, or keep their present place if
// there is no formation pool, in both cases held inside the goal lines.
void CPlacementThrowIn::SetPosition()
{
    CTeam* team = m_pTeam;
    if (!team)
        return;
    InitializePositionGrid();
    const _TeamShareStatus* share = team->m_pShareStatus;
    const M3DXVector3 ballPoint(share ? share->m_nRestartX : 0, 0, share ? share->m_nRestartZ : 0);
    CFormationPool* formation = static_cast<CFormationPool*>(team->GetPool(AI_POOL_FORMATION));
    for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* p = team->GetPlayer(slot);
        if (!p || p->m_nControl == PLAYER_CONTROL_NONE)
            continue;
        ResetPlayer(p);
        M3DXVector3 at;
        if (slot == 0) {
            at = M3DXVector3(team->m_bSide ? -kGoalLineX : kGoalLineX, 0, 0);
        } else {
            int x = p->m_Move.m_vPos.x, z = p->m_Move.m_vPos.z;
            if (formation)
                formation->GetMyPosition(p, &x, &z, ballPoint);
            at = M3DXVector3(placement::InsideGoalLines(x), 0, z);
        }
        p->SetPosition(at);
        // With the destination equal to the position, no earlier run target is left over.
        p->m_Move.m_vDest = at;
    }
}

int CPlacementThrowIn::ReceiverApproachAngle(int a)
{
    // A full circle is 65536, so 8192 is 45 degrees and the touch line runs along 16384 and 49152.
    // An angle of 20000 becomes 24576 and 10000 becomes 8192, while exactly 16384 is returned
    // unchanged. The mask brings negative angles into range first: -10000 is read as 55536 and
    // becomes 57344.
    a &= 0xFFFF;
    if (a >= 16385 && a <= 24575)
        return 24576;
    if (a >= 40961 && a <= 49151)
        return 40960;
    if (a >= 8193 && a <= 16383)
        return 8192;
    if (a >= 49153 && a <= 57343)
        return 57344;
    return a;
}

// Needs m_pReceiver set, and the thrower already on the spot, because the receiver is turned
// towards the thrower's position.
void CPlacementThrowIn::PlaceReceiver(const M3DXVector3& ball)
{
    CPlayer* r = m_pReceiver;
    const M3DXVector3& me = r->m_Move.m_vPos;
    // He stands on his side of the ball, within 45 degrees of the
    // perpendicular to the touch line.
    const int a = ReceiverApproachAngle(CVectorHelper::DegreeFromCoordinate(ball.x - me.x, ball.z - me.z));
    const int d = CVectorHelper::DirFromDegree(a);
    // The direction runs from the receiver to the ball, so subtracting it from the ball puts him
    // back on the side he came from, 16384 away unless the goal-line limit moves him.
    M3DXVector3 at = placement::InsideGoalLines(ball - CVectorHelper::Vec3FromDirAndLen(kReceiverDistance, d));
    at.y = 0;
    r->SetPosition(at);
    if (m_pThrower) {
        const M3DXVector3& t = m_pThrower->m_Move.m_vPos;
        const int dir = CVectorHelper::DirFromCoordinate(t.x - at.x, t.z - at.z) & 15;
        r->m_Move.m_nDir = (uint16_t)dir;
        // The angle is derived from the rounded direction, one of 16, so that the two fields
        // agree.
        r->m_Move.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(dir);
    }
    r->m_Move.m_vDest = at;
}

void CPlacementThrowIn::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    if (!team || !team->m_pShareStatus)
        return;
    _TeamShareStatus& s = *team->m_pShareStatus;
    // 1. (The queued commentary is the sound director's; a new sentence
    // below replaces it.)
    // 2.
    m_bKickTeam = s.m_pAwardedTeam == team;
    team->m_sTeamState = m_bKickTeam ? 1 : -1;
    // The taker has to be the pool's first member before this runs. An empty pool leaves no
    // thrower, and then the side is just placed.
    m_pThrower = (m_bKickTeam && m_iCount > 0) ? GetMember(0) : nullptr;
    m_pReceiver = nullptr;
    // A runner left from another match (the clock went back) is forgotten.
    if (m_pRunner && (s.m_nPeriod < m_nRunnerPeriod ||
                      (s.m_nPeriod == m_nRunnerPeriod && s.m_uMatchTime < m_uRunnerClock)))
        ResetSecondRunner();
    // 3.
    SetPosition();
    // 4.
    if (m_bKickTeam && m_pThrower) {
        CPlayer* thrower = m_pThrower;
        const M3DXVector3 spot(s.m_nRestartX, 0, s.m_nRestartZ);
        thrower->GetBall(false);
        s_pPVPlayer = thrower;
        const CDevice* dev = team->GetDevice();
        if (!dev || dev->GetControlMode() == 0)
            SetPlayerInputHandle(thrower);
        s.m_pSetPieceTaker = thrower;
        thrower->SetPosition(spot);

        M3DXVector3 from = spot;
        int index = team->GetPlayerByDis(&from, AI_POOL_THROWIN, -1, kFarAway, kWholeCircle, kWholeCircle);
        // A search result that is not a field slot is replaced by slot 6, so the command below
        // gets a valid receiver slot.
        if (index < 0 || index >= CTeam::kFieldPlayers)
            index = kFallbackReceiver;
        _CmdParam_ThrowIn rec;
        rec.m_nReceiverSlot = index;
        rec.m_vSpot = spot;
        thrower->SetCommand(PLAYER_COMMAND_THROWIN, &rec);

        CPlayer* receiver = team->GetPlayer(index);
        // The fallback slot may be the thrower's own. In that case there is no receiver, and
        // Update runs the second runner alone.
        if (receiver && receiver != thrower) {
            Add(index);
            ResetPlayer(receiver);
            m_pReceiver = receiver;
            const CFootBall* ball = team->GetBall();
            PlaceReceiver(ball ? ball->GetPosition() : spot);
        }
        // The countdown is loaded only for a restart that opens with the stoppage scene; otherwise
        // Update does not read it.
        if (s.m_ePlacementState == PLACEMENT_STATE_STOPPAGE_SCENE)
            m_nSceneCountdown = kSceneMs;
        // 5.
        PlayCommentary();
        // 6.
        if (!s.m_pLastKicker)
            s.m_pLastKicker = thrower;
    }
}

void CPlacementThrowIn::PlayCommentary()
{
    CPlayer* p = m_pThrower;
    if (!p || !p->m_pDataBase)
        return;
    char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
    const char* src = p->m_pDataBase->Name();
    // The copy stops at the terminator or one byte before the end of the buffer, whose zero fill
    // then ends the name.
    for (size_t i = 0; i + 1 < sizeof name && src[i]; ++i)
        name[i] = src[i];
    // The surname's index must name a row of the name table before its
    // recording is looked up.
    const int x = MatchHost()->FindSurnameSound(name);
    if (x < 0 || x >= kNameListRows)
        return;
    const int n = MatchHost()->GetSurnameStreamOffset(x);
    // The larger of the two offsets used below is tested, so the check covers both. The highest n
    // allowed is 4584, as 4584 + 464 = 5048 is the last slot below 5049.
    if (n < 0 || n + kNameFlat >= kSoundSlots)
        return;
    if (Math::PresentationRandom(100) < 70)
        PlayMatchConcat({kStreamPrepare, n + kNameFalling});
    else
        PlayMatchConcat({n + kNameFlat, kStreamReady});
}

void CPlacementThrowIn::Update()
{
    CTeam* team = m_pTeam;
    if (m_iCount == 0 || !team || !team->m_pShareStatus)
        return;
    _TeamShareStatus& s = *team->m_pShareStatus;
    if (s.m_eMatchState != MATCH_STATE_THROW_IN) {
        // The throw-in is over: a runner whose run was never given is
        // forgotten with it.
        if (!m_pRunner || !m_bRunnerSent)
            ResetSecondRunner();
        Clean();
        return;
    }
    if (s.m_ePlacementState == PLACEMENT_STATE_STOPPAGE_SCENE) {
        if (!m_bKickTeam)
            return;
        if (kTraceScene)
            std::printf("m_PV_time %d\n", m_nSceneCountdown);
        if (m_nSceneCountdown >= 0)
            m_nSceneCountdown -= MatchHost()->GetTickTimeOffset(false);
        // The scene ends below zero, not at zero: from 660 with ticks of 20 ms, the 33rd tick
        // reaches 0 and the 34th ends it. The work of the PENDING state starts on the tick after
        // that.
        if (m_nSceneCountdown < 0) {
            SetPlacementState(PLACEMENT_STATE_PENDING);
            s_pPVPlayer = nullptr;
        }
        return;
    }
    if (s.m_ePlacementState != PLACEMENT_STATE_PENDING || !m_bKickTeam || !m_pThrower)
        return;
    // This return also skips the second runner, so with slot 0 as receiver nobody is sent.
    if (m_pReceiver && m_pReceiver->m_nSlot == 0)
        return;  // the goalkeeper is never moved
    if (m_pReceiver)
        UpdateNearReceiver();
    UpdateSecondRunner();
}

// The wanted point lies 17920 from the spot along the thrower's angle, so it swings round as he
// turns. Snapping it to the team grid keeps small turns from producing a new run on each tick.
void CPlacementThrowIn::UpdateNearReceiver()
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus& s = *team->m_pShareStatus;
    CPlayer* r = m_pReceiver;
    const M3DXVector3 spot(s.m_nRestartX, 0, s.m_nRestartZ);
    const M3DXVector3 wanted =
        spot + CVectorHelper::Vec3FromDegreeAndLen(kWantedDistance, m_pThrower->m_Move.m_nAngle);
    int gx = team->PosToGrid(wanted.x), gz = team->PosToGrid(wanted.z);
    gx = gx < -kGridMaxCol ? -kGridMaxCol : (gx > kGridMaxCol ? kGridMaxCol : gx);
    gz = gz < -kGridMaxRow ? -kGridMaxRow : (gz > kGridMaxRow ? kGridMaxRow : gz);
    const M3DXVector3& dest = r->m_Move.m_vDest;
    const int cmd = r->m_Move.m_nCommand;
    // An idle receiver whose destination is already in the wanted cell gets no new run and is just
    // turned to the ball.
    if (team->PosToGrid(dest.x) == gx && team->PosToGrid(dest.z) == gz &&
        (cmd == PLAYER_COMMAND_WAIT || cmd == PLAYER_COMMAND_NONE)) {
        const CFootBall* ball = team->GetBall();
        FacePoint(r, ball ? ball->GetPosition() : spot);
        return;
    }
    M3DXVector3 target(team->GridToPos(gx), 0, team->GridToPos(gz));
    if (target.z > kReceiverMaxZ)
        target.z = kReceiverMaxZ;
    else if (target.z < -kReceiverMaxZ)
        target.z = -kReceiverMaxZ;
    // Away from opponents standing between the ball and the point.
    const int targetDist = CVectorHelper::Distance(target.x - spot.x, target.z - spot.z);
    const int targetDir = CVectorHelper::DirFromCoordinate(target.x - spot.x, target.z - spot.z);
    if (CTeam* op = team->m_pOpponent) {
        // The count starts at 1, so the opponents' slot 0 does not push the target away.
        for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
            CPlayer* o = op->GetPlayer(slot);
            if (!o || o->m_nControl == PLAYER_CONTROL_NONE)
                continue;
            const M3DXVector3& at = o->m_Move.m_vPos;
            if (CVectorHelper::Distance(at.x - spot.x, at.z - spot.z) > targetDist + kNearBehindSlack)
                continue;
            const int dir = CVectorHelper::DirFromCoordinate(at.x - spot.x, at.z - spot.z);
            if (!CVectorHelper::DirDiffAbsIn(0, dir, targetDir))
                continue;
            // The shifts add up, each compared with the target as already moved. A target x of
            // 20000 with an opponent at 18000 becomes 28192, and a second one at 25000 pushes it
            // on to 36384. At equal x the shift is negative.
            target.x += at.x < target.x ? kOpponentShift : -kOpponentShift;
        }
    }
    // The shifts may have carried the target past a goal line, so the limit is applied after the
    // loop.
    target = placement::InsideGoalLines(target);
    // A run already under way to the same point goes on undisturbed.
    if (cmd == PLAYER_COMMAND_RUNTO && !r->m_CmdRunTo.IsComplete() && r->m_CmdRunTo.m_vDest == target)
        return;
    _CmdParam_RunTo rec;
    rec.m_nRunType = 0;
    rec.m_nSpeed = 0;
    rec.m_nAutoTurn = 1;
    rec.m_vDest = target;
    r->SetCommand(PLAYER_COMMAND_RUNTO, &rec);
}

// Handles one runner in steps over several ticks: choose him and fix his destination, send him
// once he is waiting, and return him to the formation when he waits again. If no suitable mate is
// found, the choice is tried again on the next tick.
void CPlacementThrowIn::UpdateSecondRunner()
{
    CTeam* team = m_pTeam;
    CPlayer* thrower = m_pThrower;
    if (!m_pRunner) {
        M3DXVector3 point;
        CPlayer* mate = nullptr;
        if (!thrower->SelectPassPoint(thrower->m_Move.m_nDir & 15, (SELECTPASSPOINT_TYPE)0, 100, &point, &mate))
            mate = nullptr;
        if (!mate || mate == m_pReceiver || mate == thrower || mate->m_pTeam != team)
            return;
        m_pRunner = mate;
        m_bRunnerSent = false;
        const _TeamShareStatus& s = *team->m_pShareStatus;
        m_uRunnerClock = s.m_uMatchTime;
        m_nRunnerPeriod = s.m_nPeriod;
        const int len = Math::Random(4000, 6000);
        // Draws of 2 and 3 out of 0 to 3 reverse the run, an even chance. It counts only for a
        // ball distance from 8000 to 30000; nearer men are always reversed and farther ones never.
        const bool turnDraw = Math::Random(4) > 1;
        const int dist = mate->m_Move.m_nBallDist;
        bool reverse = turnDraw;
        if (dist < kRunnerNear)
            reverse = true;
        else if (dist > kRunnerFar)
            reverse = false;
        int e = mate->m_Move.m_nBallDir & 15;
        // Half a turn on the circle of 16 directions: 3 becomes 11, and 12 wraps round to 4.
        if (reverse)
            e = (e + 8) & 15;
        m_vRunnerDest = placement::InsideGoalLines(mate->m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(len, e));
        m_vRunnerDest.y = 0;
    }
    CPlayer* runner = m_pRunner;
    // Waiting has two meanings here, told apart by m_bRunnerSent: ready to start before the run,
    // arrived after it.
    if (runner->m_Move.m_nState != PLAYER_STATE_WAIT)
        return;
    if (!m_bRunnerSent) {
        // He leaves his pool before the run and belongs to none until the formation pool takes him
        // back on arrival.
        if (CAIPool* pool = runner->m_Move.m_pPool)
            pool->Remove(runner->m_nSlot);
        runner->m_Move.m_pPool = nullptr;
        _CmdParam_RunTo rec;
        const bool computerTeam = GetDifficult() > 0 && team->GetMyTeamInputCount() == 0;
        rec.m_nRunType = computerTeam ? 0 : 1;
        rec.m_nSpeed = computerTeam ? 0 : runner->m_Move.m_nSpeedWalk;
        rec.m_nAutoTurn = 0;
        rec.m_vDest = m_vRunnerDest;
        runner->SetCommand(PLAYER_COMMAND_RUNTO, &rec);
        // The flag follows the command he really holds, so a run that was not accepted is given
        // again on a later tick.
        m_bRunnerSent = runner->m_Move.m_nCommand == PLAYER_COMMAND_RUNTO;
    } else {
        // He has arrived: back to the formation.
        runner->m_nCommandLock = kRunnerCommandLock;
        if (CAIPool* formation = team->GetPool(AI_POOL_FORMATION))
            formation->Add(runner->m_nSlot);
        // Clearing the pointer lets the next tick choose a new runner while the throw is still
        // pending; m_bRunnerSent is reset at that choice.
        m_pRunner = nullptr;
    }
}
