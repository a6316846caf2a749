// The get-ball chooser: when the ball comes near, which animation the player
// meets it with. It filters out the moments in which he may not react,
// measures the turn he has to make, sorts it into a turn kind and hands over
// to one member of the get-ball action family, which tries behaviours in a
// fixed order against the ball's predicted path. Also the computer's kick
// entry (TestActionAvailable) and the dummy ("fake") motion of a human.
#include <cstdlib>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "engine/m3d/MathRandom.h"
#include "src/system/VarsManager.h"

namespace {

// Distances and heights are in field units and turns in 16-bit angles, where 0x10000 is a full
// circle. One of the sixteen directions is therefore 4096, a quarter turn is four directions, and
// kWideTurn is five.
enum {
    kLowBallHeight = 2500,
    kLowBallNotForMe = 9600,     // a low ball not played to him: only this near
    kFarLimit = 50000,
    kNoBallTurnFarLimit = 38400,
    kSprintKey = 0x1000000,
    kPlacementReady = 3,         // set-piece phase from which the taker may play
    kQuarterTurn = 0x4000,
    kWideTurn = 0x5000,
    kHalfTurn = 0x8000,
    kOneDirection = 4096,
    // TestActionAvailable
    kOpponentClose = 2560,
    kOpponentAtBall = 600,
    kAIWordHeelPassLimit = 153,  // AI parameter: longest heel pass of the CPU, units of 256
    kLobKeeperOffLine = 8000,
    kLobKeeperFromBall = 10000,
    kLobBallX = 100160,
    kLobKeeperCentred = 5120,
    kLobTargetLength = 10000,
    kLobSpread = 1000,
    kGoalLineX = 135168,
    // Fake
    kFakeMissLimit = 12000,
    kFakeReachHeight = 3840,
    kFakeHighHeight = 2560,
    kVarGetBallOptim = 358,
    kOptimOffPath = 5120,
    kFrameMs = 33,
};

// Gauge kinds handed to TestActionAvailable.
enum {
    kKickLongPass = 1,
    kKickShortPass = 2,
    kKickShoot = 4,
    kKickAssist = 15,
    kKickLongThrough = 0x8001,
    kKickThrough = 0x8002,
    kKickCross = 0xC001,
};

int AbsInt(int v) { return v < 0 ? -v : v; }

// Before the variables are loaded the answer is 1, which keeps the ball-path test switched on.
int GetBallOptim() { return VarsManager::isInited() ? VarsManager::getVar(kVarGetBallOptim) : 1; }

// A player without an input is not counted as sprinting; callers that want to let the computer
// through test m_pInput themselves.
bool IsHumanSprinting(const CPlayer* p) { return p->m_pInput && p->m_pInput->IsKeyHold(kSprintKey); }

}  // namespace

// The facing of the player for a reception: his own, or the aim of the turn
// state that is turning him.
static void ReceptionFacing(CPlayer* p, int* dir, int* angle)
{
    *dir = p->m_Move.m_nDir;
    *angle = p->m_Move.m_nAngle;
    // The target fields belong to the state object, so both the state number and the current state
    // pointer must agree before they are read. A player in the middle of a turn is then measured
    // from where he will end up.
    if (p->m_Move.m_nState == PLAYER_STATE_TURNON && p->m_pCurState == &p->m_StateTurnOn) {
        *dir = p->m_StateTurnOn.m_nTargetDir & 15;
        *angle = p->m_StateTurnOn.m_nTargetDegree & 0xFFFF;
    } else if (p->m_Move.m_nState == PLAYER_STATE_TURNONWITHBALL && p->m_pCurState == &p->m_StateTurnOnWithBall) {
        *dir = p->m_StateTurnOnWithBall.m_nDir & 15;
        *angle = p->m_StateTurnOnWithBall.m_nDegree & 0xFFFF;
    }
}

int CPlayer::MeasureGetBallTurn(int dir, int degree, int8_t fastClamp, _PlayerGetBallParam* param, TURN_INFO* turn)
{
    int facingDir = 0, facingAngle = 0;
    ReceptionFacing(this, &facingDir, &facingAngle);
    int h = 0;
    // Without an exact angle the turn is counted in whole directions, 4096 per step, and a
    // negative degree marks this case. Otherwise the angle is kept exactly and the direction count
    // is taken from its size, with the sign put back afterwards.
    if (degree < 0) {
        h = CVectorHelper::DirDiff(facingDir, dir);
        param->m_nTurnAngle = h * kOneDirection;
    } else {
        param->m_nTurnAngle = CVectorHelper::DegreeDiff(facingAngle, degree);
        h = CVectorHelper::DirFromDegree(AbsInt(param->m_nTurnAngle));
        if (param->m_nTurnAngle < 0)
            h = -h;
    }
    // Turns of up to five directions are cut down to one, and the return value becomes the
    // direction really reached. Facing 4 with 7 wanted, 12288 is cut to 4096 and 5 is returned, so
    // the caller must go on with the result and not with its own dir.
    if (fastClamp && AbsInt(h) <= 5 && AbsInt(param->m_nTurnAngle) >= kOneDirection) {
        // A fast dribbler turns one sixteenth at a time.
        const bool negative = param->m_nTurnAngle <= 0;
        param->m_nTurnAngle = negative ? -kOneDirection : kOneDirection;
        param->m_nTurnSteps = negative ? -1 : 1;
        turn->m_nTurnType = TURN_NONE;
        return CVectorHelper::DirFromDegree((facingAngle + param->m_nTurnAngle) & 0xFFFF);
    }
    // The turn splits into a kind of clip and a remainder that is left in param. Up to two
    // directions need no turn clip and are all remainder.
    if (h >= -2 && h <= 2) {
        turn->m_nTurnType = TURN_NONE;
        param->m_nTurnSteps = h;
    } else if (h >= 3 && h <= 5) {
        // The clip covers four directions. A turn of 5 leaves 1 step and 20480 - 16384 = 4096.
        turn->m_nTurnType = TURN_QUARTER_POS;
        param->m_nTurnSteps = h - 4;
        param->m_nTurnAngle -= kQuarterTurn;
    } else if (h >= -5 && h <= -3) {
        turn->m_nTurnType = TURN_QUARTER_NEG;
        param->m_nTurnSteps = h + 4;
        param->m_nTurnAngle += kQuarterTurn;
    } else if (h == 8) {
        // Straight behind, both ways round are equally long, so the ball's side of the wanted
        // direction picks the clip; nothing remains to be corrected.
        turn->m_nTurnType = CVectorHelper::DirDiff(m_Move.m_nBallDir, dir) > 0 ? TURN_HALF_B : TURN_HALF_A;
        param->m_nTurnSteps = 0;
        param->m_nTurnAngle = 0;
    } else if (h == 6) {
        // Here the clip is taken to cover five directions: 24576 - 20480 leaves 4096, though no
        // step is counted.
        turn->m_nTurnType = TURN_HALF_B;
        param->m_nTurnSteps = 0;
        param->m_nTurnAngle -= kWideTurn;
    } else if (h == -6) {
        turn->m_nTurnType = TURN_HALF_A;
        param->m_nTurnSteps = 0;
        param->m_nTurnAngle += kWideTurn;
    } else if (h == 7) {
        // The clip covers the full half turn, so a turn of 7 overshoots and the remainder points
        // back: -1 step and 28672 - 32768 = -4096.
        turn->m_nTurnType = TURN_HALF_B;
        param->m_nTurnSteps = -1;
        param->m_nTurnAngle -= kHalfTurn;
    } else {  // -7
        turn->m_nTurnType = TURN_HALF_A;
        param->m_nTurnSteps = 1;
        param->m_nTurnAngle += kHalfTurn;
    }
    return dir;
}

// The refusals shared by both choosers that do not depend on how far
// ahead the query looks: 0 when the player may not react to the ball now,
// 1 when he may, 2 when he may if he stands by the ball's path.
static int ReceiveVerdict(CPlayer* p, CFootBall* ball, int kind, bool noBallTurn)
{
    // 2. Open play, or a set piece ready to be taken.
    if (p->GetShareMatchState() != PLAYER_MATCHSTATE_OPENPLAY && p->GetSharePlacementState() < kPlacementReady)
        return 0;
    // 4. Distance window.
    const bool low = ball->GetPosition().y <= kLowBallHeight;
    // The short limit of 9600 holds for a low ball meant for someone else. The receiver, or a
    // player under a high ball, gets the wide limit.
    const bool receiver = p->IsBallReceiver();
    const int far = noBallTurn ? kNoBallTurnFarLimit : kFarLimit;
    if (p->m_Move.m_nBallDist > ((low && !receiver) ? kLowBallNotForMe : far))
        return 0;
    // 5. Reaction rights.
    const int bs = ball->GetBallState();
    CPlayer* owner = p->GetShareBallOwner();
    const bool isOwner = owner == p;
    bool ownerCheck = false;
    // The owner of a dribbled ball needs no right to react. Others, and the owner in other ball
    // states, have to pass the test below.
    if (bs == FOOTBALL_STATE_DRIBBLE && isOwner) {
        ownerCheck = true;
    } else {
        if (!p->CanReactionByBallStateChange()) {
            // Without the right to react a pressing player may still go for the ball, and so may a
            // defending query of the with-ball chooser. Even they are refused while the ball is in
            // state none, dribble or reflect.
            const bool press = p->m_Move.m_nCommand == PLAYER_COMMAND_PRESS;
            if (noBallTurn ? !press : (kind != PLAYERGETBALL_DEFEND && !press))
                return 0;
            if (bs == FOOTBALL_STATE_NONE || bs == FOOTBALL_STATE_DRIBBLE || bs == FOOTBALL_STATE_REFLECT)
                return 0;
        }
        ownerCheck = isOwner;
    }
    (void)ownerCheck;  // the owner check needs the wanted direction: done by the caller
    // 7. Contest for a low ball.
    const bool contest = noBallTurn ? low : (low && kind != PLAYERGETBALL_DEFEND && kind != PLAYERGETBALL_SLIDE);
    if (contest) {
        // This covers team-mates as well: a low ball that belongs to someone else is not taken.
        if (owner && owner != p)
            return 0;
        if (CTeam* op = p->m_pOpTeam) {
            // Starts at slot 0, so the opposing goalkeeper counts as well.
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* o = op->GetPlayer(s);
                if (!o || !o->m_pCurState)
                    continue;
                const int st = o->m_Move.m_nState;
                if (st == PLAYER_STATE_TRAP || st == PLAYER_STATE_TURNONWITHBALL || st == PLAYER_STATE_RUNTOWITHBALL)
                    return 0;
                // A kicking opponent blocks the ball only if a get-ball command brought him to the
                // kick.
                if ((st == PLAYER_STATE_SHORTPASS || st == PLAYER_STATE_LONGPASS || st == PLAYER_STATE_SHOOT) &&
                    o->m_Move.m_nCommand == PLAYER_COMMAND_GETBALL)
                    return 0;
            }
        }
    }
    // A player who is neither the goalkeeper, the owner nor the receiver
    // only reacts to a moving ball that comes his way: he must stand within
    // 2 m of the stretch the ball covers in the next second and not behind it.
    if (GetBallOptim() != 0 && p->m_nSlot != 0 && !isOwner && !receiver) {
        // Only movement along the ground counts. A ball at rest, or one going straight up or down,
        // has no path to stand by and is accepted.
        const M3DXVector3& v = ball->GetStatus().m_Velocity;
        if (v.x != 0 || v.z != 0)
            return 2;
    }
    return 1;
}

// Whether he stands by the stretch of the ball's path up to the frames the
// query looks ahead (the test of ReceiveVerdict's answer 2).
static bool ByBallPath(CPlayer* p, CFootBall* ball, int frames)
{
    // The tick offset is turned from steps of 20 ms into frames of 33 ms: 3 ticks add 60 / 33,
    // about 1.8 frames. The sum stays a fraction.
    const int tick = p->GetTickTimeOffset(false);
    const float ahead = (float)frames + (float)(tick * 20) / (float)kFrameMs;
    M3DXVector3 to;
    ball->GetFutureFramePos(ahead, &to);
    M3DXVector3 from = ball->GetPosition();
    from.y = 0;
    to.y = 0;
    M3DXVector3 me = p->m_Move.m_vPos;
    me.y = 0;
    // If both ends fall together there is no stretch to measure against, and he passes.
    if (from.x != to.x || from.z != to.z) {
        // A negative side means that he is behind the ball's start and the ball is moving away
        // from him. Beyond the far end the distance is taken to that end, and in between to the
        // nearest point of the line.
        const int side = CVectorHelper::CalculateShadowPointSideInfo(from, to, me);
        if (side < 0)
            return false;
        const M3DXVector3 onPath = side > 0 ? to : CVectorHelper::CalculateShadowPoint(from, to, me);
        if (CVectorHelper::Distance(me.x - onPath.x, me.z - onPath.z) > kOptimOffPath)
            return false;
    }
    return true;
}

// The refusals shared by both choosers. Returns false when the player may
// not react to the ball now. Within a get-ball query the part that does not
// depend on the frames looked ahead is worked out once for each kind.
static bool MayReceive(CPlayer* p, int kind, bool noBallTurn, int frames)
{
    CFootBall* ball = p->GetShareBall();
    if (!ball)
        return false;
    _GetBallSearch& s = p->m_GetBallSearch;
    // The two choosers get different keys for one kind, 2k and 2k + 1, because their distance
    // limits and reaction rules differ.
    const int key = kind * 2 + (noBallTurn ? 1 : 0);
    int verdict;
    // The stored verdict is used only inside a running query. The frames are not part of the key,
    // so whatever depends on them must stay in ByBallPath and out of ReceiveVerdict.
    if (s.m_nQueryDepth > 0 && s.m_nReceiveKey == key) {
        verdict = s.m_nReceiveVerdict;
    } else {
        verdict = ReceiveVerdict(p, ball, kind, noBallTurn);
        if (s.m_nQueryDepth > 0) {
            s.m_nReceiveKey = key;
            s.m_nReceiveVerdict = (int8_t)verdict;
        }
    }
    if (verdict == 0)
        return false;
    // Verdict 2 is tested again for the frames of this call, even when the verdict itself came
    // from the store.
    return verdict == 1 || ByBallPath(p, ball, frames);
}

// 6. While the player turns with the ball he may only go on in the turn's
// direction, and not while a turn or control clip is still running.
static bool OwnerMayTurn(CPlayer* p, int dir)
{
    // The restriction concerns the ball's owner in the middle of a turn; everyone else passes.
    if (p->GetShareBallOwner() != p || p->m_Move.m_nState != PLAYER_STATE_TURNONWITHBALL)
        return true;
    const CPlayerState_TurnOnWithBall& t = p->m_StateTurnOnWithBall;
    // One direction to either side of the turn's aim is accepted, also after its clip has ended.
    if (!CVectorHelper::DirDiffAbsIn(1, t.m_nDir & 15, dir))
        return false;
    // While the state is unfinished the listed behaviours have to play out; others may be broken
    // off.
    if (!p->m_StateTurnOnWithBall.IsComplete()) {
        const int b = p->m_Move.m_nBehavior;
        if ((b >= 49 && b <= 70) || b == 80 || b == 81 || b == 204 || b == 205)
            return false;
    }
    return true;
}

static bool IsWaitingForBall(CPlayer* p)
{
    // Decides between the standing and the running family of turns. The behaviour numbers count
    // whatever the state is.
    const int st = p->m_Move.m_nState;
    const int b = p->m_Move.m_nBehavior;
    return st == PLAYER_STATE_WAIT || st == PLAYER_STATE_TRAP || b == 1 || (b >= 11 && b <= 15);
}

static void ResetFakeCandidates(_GetBallSearch& s)
{
    // 0xFFFF stands for no candidate yet. It is above kFakeMissLimit, so untouched entries make
    // IsFakeActionAvailable refuse.
    s.m_nBestLowDist = 0xFFFF;
    s.m_nBestHighDist = 0xFFFF;
    s.m_nBestLowBehavior = 0;
    s.m_nBestHighBehavior = 0;
    s.m_nBestReachHeight = 0;
    s.m_nBestReachBehavior = 0;
}

// Returns 1 with param filled for the behaviour found, otherwise 0; param may have been partly
// written in that case. The refusals come first because the behaviour searches behind them follow
// the ball's path. The meaning of extra depends on kind.
int8_t CPlayer::GetPlayerGetBallAction(PLAYERGETBALL_ACTIONTYPE kind, int dir, void* extra, _PlayerGetBallParam* param,
                                       int frames, int degree)
{
    if (!param)
        return 0;
    // Lives until the method returns, so the verdict stored by MayReceive is shared by the calls
    // made within this query.
    const GetBallQueryScope queryScope(this);
    _GetBallSearch& search = m_GetBallSearch;
    // 1.
    if (search.m_bRecordBest)
        ResetFakeCandidates(search);
    CFootBall* ball = GetShareBall();
    if (!ball)
        return 0;
    // 3.
    if (degree >= 0)
        dir = CVectorHelper::DirFromDegree(degree & 0xFFFF);
    dir &= 15;
    // 2, 4, 5, 7.
    if (!MayReceive(this, kind, false, frames))
        return 0;
    // 6.
    if (!OwnerMayTurn(this, dir))
        return 0;
    // 8-11.
    const bool owner = GetShareBallOwner() == this;
    // For the computer the speed alone decides; a human must also hold the sprint key.
    const bool fast = m_Move.m_fSpeed >= (float)m_Move.m_nSpeedFastBall && (!m_pInput || IsHumanSprinting(this));
    TURN_INFO turn;
    // dir may come back changed for a fast dribbler, and the searches below use the new value. The
    // limit to one sixteenth is asked for only when the owner receives the ball.
    dir = MeasureGetBallTurn(dir, degree, (owner && fast && kind == PLAYERGETBALL_RECEIVE) ? 1 : 0, param, &turn);
    const int8_t fast8 = fast ? 1 : 0;
    const bool openPlay = GetShareMatchState() == PLAYER_MATCHSTATE_OPENPLAY;
    // Only the kick kinds hand over a kick record; the others pass an int.
    const bool kickKind =
        kind == PLAYERGETBALL_LONGPASS || kind == PLAYERGETBALL_LONGPASS2 || kind == PLAYERGETBALL_SHOOT;
    // The cast is valid only for the kick kinds. Trap and receive read extra as an int, so a
    // caller that passes the wrong type would have its memory misread.
    const _GetBallKick* kick = kickKind ? static_cast<const _GetBallKick*>(extra) : nullptr;
    const int power = kick ? (int)kick->m_fPower : 0;
    int8_t found = 0;
    // 12.
    switch (kind) {
    case PLAYERGETBALL_TRAP: {
        const int sub = extra ? *static_cast<const int*>(extra) : 0;
        // Trapping has no big-turn version: if he would have to turn by three directions or more,
        // nothing is found.
        if (turn.m_nTurnType == TURN_NONE)
            found = GetBallToTrapAction(param, dir, sub);
        break;
    }
    case PLAYERGETBALL_RECEIVE: {
        const int sub = extra ? *static_cast<const int*>(extra) : 0;
        // The sub-kinds for dribbling are tried before the general reception and do not depend on
        // the measured turn kind.
        if (sub == GETBALL_RECEIVE_SIDE_A || sub == GETBALL_RECEIVE_SIDE_B) {
            found = GetBallDribbleSideToFrontAction(param, sub == GETBALL_RECEIVE_SIDE_A ? 1 : 0);
        } else if (sub == GETBALL_RECEIVE_FORWARD || sub == GETBALL_RECEIVE_FORWARD_FAST) {
            found = GetBallDribbleForwardAction(param, sub == GETBALL_RECEIVE_FORWARD_FAST ? 1 : 0);
        } else if (IsWaitingForBall(this)) {
            found = turn.m_nTurnType == TURN_NONE ? GetBallWaitToRunAction(param, dir, frames)
                                                  : GetBallWaitToTurnAction(param, dir, turn, frames, nullptr);
        } else if (turn.m_nTurnType == TURN_NONE) {
            found = GetBallRunWithoutBigTurnAction(param, dir, frames, fast8);
        } else {
            // The flag changes the search only for this call and must be cleared again, as
            // m_GetBallSearch outlives the query.
            search.m_bLimitBySpeed = 1;
            found = GetBallRunToTurnAction(param, dir, turn, frames, nullptr, fast8);
            search.m_bLimitBySpeed = 0;
        }
        break;
    }
    case PLAYERGETBALL_SHORTPASS:
        // Set around the search so that it knows a kick is being decided; a return placed between
        // the two lines would leave it set.
        search.m_bDecidingKick = 1;
        found = turn.m_nTurnType == TURN_NONE ? GetBallShortPassWithoutBigTurnAction(param, dir)
                                              : GetBallShortPassWithTurnAction(param, dir, turn);
        search.m_bDecidingKick = 0;
        break;
    case PLAYERGETBALL_LONGPASS:
    case PLAYERGETBALL_LONGPASS2:
        search.m_bDecidingKick = 1;
        // Outside open play the set-piece search takes over, and the fake flag is not looked at.
        if (openPlay) {
            if (kick && kick->m_bFake)
                found = GetBallFakeShootOrPassAction(param, dir);
            else if (turn.m_nTurnType == TURN_NONE)
                found = GetBallLongPassWithoutBigTurnAction(param, dir, power, kind == PLAYERGETBALL_LONGPASS2 ? 1 : 0);
            else
                found = GetBallLongPassWithTurnAction(param, dir, turn);
        } else {
            found = GetBallLongPassInPlacementAction(param, dir, turn, power);
        }
        search.m_bDecidingKick = 0;
        break;
    case PLAYERGETBALL_SHOOT:
        search.m_bDecidingKick = 1;
        if (!openPlay) {
            // Set piece, fake and lob are asked in this order, so a record with both flags set
            // gives a fake.
            found = GetBallShootInPlacementAction(param, dir, turn, power);
        } else if (kick && kick->m_bFake) {
            found = GetBallFakeShootOrPassAction(param, dir);
        } else if (kick && kick->m_bLob) {
            found = GetBallLobShootAction(param, turn);
        } else {
            // Slide shots are allowed when the record forces them or when nobody owns the ball.
            const int8_t slide = (kick && kick->m_bForceSlideShot) ? 1 : (GetShareBallOwner() ? 0 : 1);
            found = turn.m_nTurnType == TURN_NONE ? GetBallShootWithoutBigTurnAction(param, dir, power, slide)
                                                  : GetBallShootWithTurnAction(param, dir, turn, power, slide);
        }
        search.m_bDecidingKick = 0;
        break;
    case PLAYERGETBALL_DEFEND:
        found = 0;
        break;
    case PLAYERGETBALL_SLIDE: {
        // Measured from his own facing to the ball, in contrast to the turn above, which runs to
        // the wanted direction. Up to four steps either way he may slide: 0 gives behaviour 147, a
        // negative difference 148 and a positive one 149.
        const int d = CVectorHelper::DirDiff(m_Move.m_nDir, m_Move.m_nBallDir);
        if (turn.m_nTurnType == TURN_NONE && AbsInt(d) <= 4) {
            const int b = d == 0 ? 147 : (d < 0 ? 148 : 149);
            GetPlayerKeyFrameInfo(b, &param->m_KeyFrame);
            // The key frame has to be loaded first, since the collision test works on the one in
            // param.
            found = CheckCanCollideBallInFuture(param, 0) ? 1 : 0;
        }
        break;
    }
    default:
        break;
    }
    return found ? 1 : 0;
}

int8_t CPlayer::GetPlayerNoBallTurnAction(int8_t* out, int dir, void* extra, _PlayerGetBallParam* param, int frames,
                                          int degree)
{
    if (!param)
        return 0;
    const GetBallQueryScope queryScope(this);
    if (degree >= 0)
        dir = CVectorHelper::DirFromDegree(degree & 0xFFFF);
    dir &= 15;
    // Comes before the ball tests: a turn that would not let the ball pass is refused whatever the
    // ball does.
    if (!IsCanTurnLetBallPass(dir, CVectorHelper::DegreeFromDir(dir)))
        return 0;
    // Asks as a reception, but with the flag that shortens the far limit to 38400 and applies the
    // contest to a low ball.
    if (!GetShareBall() || !MayReceive(this, PLAYERGETBALL_RECEIVE, true, frames))
        return 0;
    if (!OwnerMayTurn(this, dir))
        return 0;
    const bool owner = GetShareBallOwner() == this;
    const bool fast = m_Move.m_nSpeed >= (int)m_Move.m_nSpeedFastBall && (!m_pInput || IsHumanSprinting(this));
    TURN_INFO turn;
    dir = MeasureGetBallTurn(dir, degree, (owner && fast) ? 1 : 0, param, &turn);
    // extra is read as an int here; null means 0.
    const int sub = extra ? *static_cast<const int*>(extra) : 0;
    if (sub == GETBALL_RECEIVE_SIDE_A || sub == GETBALL_RECEIVE_SIDE_B)
        return GetBallDribbleSideToFrontAction(param, sub == GETBALL_RECEIVE_SIDE_A ? 1 : 0) ? 1 : 0;
    if (sub == GETBALL_RECEIVE_FORWARD || sub == GETBALL_RECEIVE_FORWARD_FAST)
        return GetBallDribbleForwardAction(param, sub == GETBALL_RECEIVE_FORWARD_FAST ? 1 : 0) ? 1 : 0;
    // Without a big turn there is no turn action to offer, so small corrections end here with 0.
    if (turn.m_nTurnType == TURN_NONE)
        return 0;
    if (!IsWaitingForBall(this))
        return GetBallRunToTurnAction(param, dir, turn, frames, out, fast ? 1 : 0) ? 1 : 0;
    return GetBallWaitToTurnAction(param, dir, turn, frames, out) ? 1 : 0;
}

// Ends the current state before a kick state starts.
static void EndCurrentState(CPlayer* p)
{
    // The kick methods start a new state right after this, so the old one is marked as finished
    // first.
    if (p->m_pCurState)
        p->m_pCurState->SetComplete(true);
}

// Does more than test: on success the current state is ended and the kick has been started when 1
// is returned. A caller must therefore not use it as a mere query. *target can be changed for a
// through pass or a lob shot.
int8_t CPlayer::TestActionAvailable(int kind, int power, CPlayer* receiver, M3DXVector3* target, int8_t fake)
{
    CFootBall* ball = GetShareBall();
    if (!ball || !target)
        return 0;
    const int st = m_Move.m_nState;
    const M3DXVector3 bp = ball->GetPosition();
    // 1. An opponent about to take the ball first.
    if ((st == PLAYER_STATE_TURNON || st == PLAYER_STATE_RUNON || st == PLAYER_STATE_RUNTO ||
         st == PLAYER_STATE_RUNTOWITHBALL) &&
        m_pOpTeam) {
        // Only while he moves or turns without having a kick running; the opposing goalkeeper is
        // included and players without control are skipped.
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* o = m_pOpTeam->GetPlayer(s);
            if (!o || o->m_nControl == PLAYER_CONTROL_NONE)
                continue;
            const int near = CVectorHelper::Distance(o->m_Move.m_vPos.x - m_Move.m_vPos.x,
                                                     o->m_Move.m_vPos.z - m_Move.m_vPos.z);
            // The opponent must be nearer to the ball, within 2560 of this player and have the
            // ball in about the same direction. Being near on the other side of the ball does not
            // count.
            if (o->m_Move.m_nBallDist < m_Move.m_nBallDist && near <= kOpponentClose &&
                CVectorHelper::DirDiffAbsIn(3, o->m_Move.m_nBallDir, m_Move.m_nBallDir))
                return 0;
            // An opponent within 600 of the ball stops the kick wherever this player is.
            if (o->m_Move.m_nBallDist < kOpponentAtBall)
                return 0;
        }
    }
    // 2. Kick direction and length.
    const M3DXVector3 from = GetShareMatchState() == MATCH_STATE_GOAL_KICK ? bp : m_Move.m_vPos;
    // For a goal kick the line starts at the ball, otherwise at the player.
    const int dx = target->x - from.x, dz = target->z - from.z;
    const int dir = CVectorHelper::DirFromCoordinate(dx, dz);
    const int length = CVectorHelper::Distance(dx, dz);
    _PlayerGetBallParam param;
    // 3. First-time pass of an assisted kick.
    if (kind == kKickAssist) {
        // Placed before the check of the state, so an assisted kick can follow from states that
        // the other kinds refuse. The receiver must exist but is not handed on to ShortPass.
        if (!receiver)
            return 0;
        int len = length;
        if (!GetPlayerGetBallAction(PLAYERGETBALL_SHORTPASS, dir, &len, &param, 0, -1))
            return 0;
        EndCurrentState(this);
        ShortPass(&param, power, target, nullptr, 1);
        return 1;
    }
    // 4.
    if (st != PLAYER_STATE_WAIT && st != PLAYER_STATE_RUNON && st != PLAYER_STATE_RUNTO &&
        st != PLAYER_STATE_RUNTOWITHBALL && st != PLAYER_STATE_GK_GUARDMOVE && st != PLAYER_STATE_PLACEMENT)
        return 0;
    switch (kind) {
    case kKickShortPass: {
        if (!receiver)
            return 0;
        int len = length;
        if (!GetPlayerGetBallAction(PLAYERGETBALL_SHORTPASS, dir, &len, &param, 0, -1))
            return 0;
        // Only now is the behaviour known, so the heel-pass limit cannot be tested earlier;
        // nothing has been started yet.
        if (IsHeelPassRefused(param.m_KeyFrame.m_nBehavior, length))
            return 0;
        EndCurrentState(this);
        ShortPass(&param, power, target, receiver, 0);
        return 1;
    }
    case kKickThrough: {
        if (!receiver)
            return 0;
        // Works on a copy, so the caller's target changes only once an action has been found. For
        // the wall of a one-two the destination is worked out anew, and direction and length have
        // to follow from it.
        M3DXVector3 aim = *target;
        if (IsOneTwoPassWall())
            GetThroughPassDestination(receiver, this, power, &aim, 0);
        const int tdir = CVectorHelper::DirFromCoordinate(aim.x - from.x, aim.z - from.z);
        int len = CVectorHelper::Distance(aim.x - from.x, aim.z - from.z);
        if (!GetPlayerGetBallAction(PLAYERGETBALL_SHORTPASS, tdir, &len, &param, 0, -1))
            return 0;
        EndCurrentState(this);
        *target = aim;
        ShortPass(&param, power, target, receiver, 1);
        return 1;
    }
    case kKickLongPass:
    case kKickLongThrough:
    case kKickCross: {
        _GetBallKick rec;
        rec.m_fPower = (float)power;
        rec.m_bFake = fake;
        const PLAYERGETBALL_ACTIONTYPE k = kind == kKickCross ? PLAYERGETBALL_LONGPASS2 : PLAYERGETBALL_LONGPASS;
        if (!GetPlayerGetBallAction(k, dir, &rec, &param, 0, -1))
            return 0;
        EndCurrentState(this);
        // The last argument tells LongPass the variant: 0 for a plain long pass, 1 for a long
        // through ball and 8 for a cross.
        LongPass(&param, target, receiver, kind == kKickLongPass ? 0 : (kind == kKickLongThrough ? 1 : 8));
        return 1;
    }
    case kKickShoot: {
        _GetBallKick rec;
        rec.m_fPower = (float)power;
        // The computer may use a slide shot even when the ball has an owner; for a human the ball
        // must be free.
        rec.m_bForceSlideShot = m_pInput ? 0 : 1;
        rec.m_bFake = fake;
        // Has to run before the direction is worked out, because a lob can move the target.
        ChooseLobShot(&rec, target);
        const int sdir = CVectorHelper::DirFromCoordinate(target->x - from.x, target->z - from.z);
        if (!GetPlayerGetBallAction(PLAYERGETBALL_SHOOT, sdir, &rec, &param, 0, -1))
            return 0;
        EndCurrentState(this);
        Shoot(&param, power, target);
        return 1;
    }
    default:
        return 0;
    }
}

bool CPlayer::IsHeelPassRefused(int behavior, int length)
{
    // A human's choice stands. For the computer the limit applies to behaviours 89 and 90 only.
    if (m_pInput || (behavior != 89 && behavior != 90))
        return false;
    const int limit = m_pTeam ? m_pTeam->AIParam(kAIWordHeelPassLimit) : 0;
    // With a limit of 40 a length of 10240 still passes and 10241 is refused. The 64-bit product
    // keeps a large parameter from overflowing.
    return (int64_t)length > (int64_t)limit * 256;
}

void CPlayer::ChooseLobShot(_GetBallKick* rec, M3DXVector3* target)
{
    CFootBall* ball = GetShareBall();
    if (!ball || !m_pShare || !m_pOpTeam || !m_pTeam)
        return;
    // The abilities read below are those of the ball's owner or, for a free ball, of its last
    // owner, who need not be this player.
    CPlayer* owner = m_pShare->m_pBallOwner ? m_pShare->m_pBallOwner : m_pShare->m_pLastBallOwner;
    if (!owner || !owner->m_pDataBase)
        return;
    CPlayer* g = m_pOpTeam->GetPlayer(0);
    if (!g)
        return;
    const M3DXVector3 bp = ball->GetPosition();
    const M3DXVector3 gp = g->m_Move.m_vPos;
    const int lineX = m_pTeam->m_bSide ? kGoalLineX : -kGoalLineX;
    if (gp.x == bp.x)
        return;  // the line from the keeper through the ball never meets the goal line
    // Finds where the line from the keeper through the ball meets the goal line under attack.
    const int pz = CVectorHelper::CalculateIntersectYByLine(gp.x, gp.z, bp.x, bp.z, lineX);
    if (pz == CVectorHelper::kNoIntersection)
        return;
    // The distance from the keeper to that point tells how far he has come out along the line.
    const int off = CVectorHelper::Distance(lineX - gp.x, pz - gp.z);
    const uint8_t* db = owner->m_pDataBase->data;
    const bool lobber = db[47] || db[48] || db[51] || db[52];
    // The random number stands last, so it is drawn only when the rest already fits. Moving it
    // forward would change the sequence of draws for everything after it.
    if (off > kLobKeeperOffLine && g->m_Move.m_nBallDist > kLobKeeperFromBall && AbsInt(bp.x) > kLobBallX &&
        g->IsBlockDoor() && lobber && Math::Random(100) < 50) {
        rec->m_bLob = 1;
        // With the keeper fairly central the target is set 10000 units from the ball, back along
        // the keeper's own line to it, with up to 1000 angle units (about 5.5 degrees) of spread
        // either way. Otherwise the given target stays and only its height is cleared.
        if (AbsInt(gp.z) < kLobKeeperCentred) {
            const int a = (g->m_Move.m_nBallAngle + 0x8000 - kLobSpread + Math::Random(2 * kLobSpread)) & 0xFFFF;
            const M3DXVector3 v = CVectorHelper::Vec3FromDegreeAndLen(kLobTargetLength, a);
            *target = M3DXVector3(bp.x + v.x, 0, bp.z + v.z);
        }
        target->y = 0;
    }
}

int CPlayer::IsFakeActionAvailable(_PlayerGetBallParam* param)
{
    const _GetBallSearch& s = m_GetBallSearch;
    // The candidates are valid only while recording is on.
    if (!param || !s.m_bRecordBest)
        return 0;
    if (!s.m_nBestReachBehavior && !s.m_nBestHighBehavior && !s.m_nBestLowBehavior)
        return 0;
    // One of the two distances within the limit is enough; the reach candidate does not replace
    // them here.
    if (s.m_nBestHighDist > kFakeMissLimit && s.m_nBestLowDist > kFakeMissLimit)
        return 0;
    M3DXVector3 at;
    bool chosen = false;
    // Tried from the highest contact to the lowest, and a candidate counts only if the ball really
    // has the fitting height at its key frame. The call also leaves that key frame in param, so
    // after a match it belongs to the chosen behaviour.
    if (s.m_nBestReachBehavior) {
        GetBallPosAtKeyFrame(s.m_nBestReachBehavior, &at, param->m_KeyFrame);
        chosen = at.y > kFakeReachHeight;
    }
    if (!chosen && s.m_nBestHighBehavior) {
        GetBallPosAtKeyFrame(s.m_nBestHighBehavior, &at, param->m_KeyFrame);
        chosen = at.y > kFakeHighHeight;
    }
    // A ball at exactly 2560 fits neither the high nor the low candidate.
    if (!chosen && s.m_nBestLowBehavior) {
        GetBallPosAtKeyFrame(s.m_nBestLowBehavior, &at, param->m_KeyFrame);
        chosen = at.y < kFakeHighHeight;
    }
    if (!chosen)
        return 0;
    const int dx = at.x - m_Move.m_vPos.x, dz = at.z - m_Move.m_vPos.z;
    const int len = CVectorHelper::Distance(dx, dz);
    // The run-up is cut to the behaviour's reach in the same direction: 3000 units with a reach of
    // 2000 become 2000. A negative reach means no limit.
    const int reach = param->m_KeyFrame.m_nReach;
    param->m_vContactOffset =
        (len > reach && reach >= 0) ? CVectorHelper::Vec3FromCoordinateAndLen(reach, dx, dz) : M3DXVector3(dx, 0, dz);
    param->m_vContactOffset.y = 0;
    return 1;
}

int CPlayer::DoFakeTrap(_PlayerGetBallParam& param, int dir, int8_t withBall)
{
    // Fills param with the chosen key frame and contact offset, from which both state records
    // below are built.
    const int ok = IsFakeActionAvailable(&param);
    if (ok) {
        EndCurrentState(this);
        const _PlayerKeyFrameInfo& k = param.m_KeyFrame;
        if (!withBall) {
            // Without the ball the fake is played as a trap and marked as a fake in param.
            param.m_bFake = 1;
            _State_Param_Trap rec;
            rec.m_nBehavior = k.m_nBehavior;
            rec.m_nEndDir = dir;
            rec.m_nTurn = param.m_nTurnSteps;
            rec.m_vRunUp = param.m_vContactOffset;
            rec.m_nContactLow = k.m_nLowHeight;
            rec.m_nContactHigh = k.m_nHighHeight;
            rec.m_bFlat = 1;
            SetState(PLAYER_STATE_TRAP, &rec);
        } else {
            _State_Param_TurnOnWithBall rec;
            rec.m_nBehavior = k.m_nBehavior;
            // Behaviours 2 and 3 keep his present facing; the rest end in the wanted direction.
            // The angle below is derived from this result so that both agree.
            rec.m_nDir = (k.m_nBehavior == 2 || k.m_nBehavior == 3) ? m_Move.m_nDir : dir;
            rec.m_nDegree = CVectorHelper::DegreeFromDir(rec.m_nDir);
            rec.m_nTurnDirs = param.m_nTurnSteps;
            rec.m_nTurnDegree = param.m_nTurnAngle;
            rec.m_vContact = param.m_vContactOffset;
            rec.m_nContactLow = k.m_nLowHeight;
            rec.m_nContactHigh = k.m_nHighHeight;
            rec.m_KeyFrame = k;
            // Here the flag is taken over from the caller's param and not set, unlike in the trap
            // case.
            rec.m_bStopAtContact = param.m_bFake;
            rec.m_nResumeState = PLAYER_STATE_RUNTOWITHBALL;
            SetState(PLAYER_STATE_TURNONWITHBALL, &rec);
        }
    }
    // Cleared on failure as well, so a fake has to be requested and recorded anew before the next
    // attempt.
    m_GetBallSearch.m_bFakeRequested = 0;
    m_GetBallSearch.m_bRecordBest = 0;
    return ok;
}
