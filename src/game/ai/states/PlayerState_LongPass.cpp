// Player state 12: the lofted pass, the long through ball, the cross and the
// fake cross, played through the kick cycle of the pass states.
#include "src/game/ai/states/PlayerState_LongPass.h"

#include <algorithm>
#include <cstdlib>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerNameSound.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    kFrameMs = 50,
    kContactTolerance = 600,
    kKindLofted = 0,
    kKindThrough = 1,
    kCurl = 13,
    kCurlAngleDivisor = 660,
    kPadLeft = 12,            // pad held this way curls the corner one way
    kPadRight = 4,            // ... and this way the other
    kHeaderPowerBonus = 200,
    kFakeCrossPushRuns = 25,  // the fake cross pushes the ball run speed x 25
    kFakeCrossArrival = 20,
    kHumanCrossCap = 100,
    kHumanCrossOver = 50,     // a gauge over the cap plays at this power
    kVarActive = 125,         // "ACTIVE": the human's cross plays at his gauge power
    kDefaultPower = -1,
    kTrainingLongPass = 7,
    kTrainingCross = 8,
    // Commentary.
    kNameFalling = 462,            // readings of a recorded name: + entry
    kNameRising = 463,
    kTeamNameBase = 2919,          // + a team name's recording
    kStreamCentering = 4771,       // "vfx_centering"
    kStreamCenters = 4772,         // "vfx_centers"
    kStreamClearedIt = 4773,       // "vfx_cleared_it"
    kStreamClearsArea = 4774,      // "vfx_clears_area"
    kStreamCross = 4778,           // "vfx_cross"
    kStreamDangerousCross = 4779,  // "vfx_dangerous_cross"
    kStreamDefenderClear = 4782,   // "vfx_defender_clear_ball"
    kStreamLongPass = 4892,        // "vfx_long_pass"
    kStreamLongPassTeam = 4893,    // "vfx_long_pass_team_a"
    kStreamFarPost = 4927,         // "vfx_pass_far_post"
    kStreamNearPost = 4928,        // "vfx_pass_near_post"
    kStreamWonderful = 5047,       // "vfx_wonderful"
    kAfterGoalKickFrames = 30,     // a goal kick's long ball is not commented
    kPostZ = 5120,                 // a cross aimed beyond this |z| goes to a post
    kAreaNearX = 92160,            // the penalty areas: |x| from here to the line
    kAreaFarX = 136191,
    kAreaMinZ = -50432,
    kAreaMaxZ = 50431,
    kClearPressure = 15999,        // an opponent this close makes a long ball a clearance
    kWideZ = 43008,                // both ends of a switch of play lie wider than this
};

bool In(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// Whether pos lies in the penalty area at the end x of sign (+1 or -1).
bool InPenaltyArea(const M3DXVector3& pos, int sign)
{
    if (pos.z < kAreaMinZ || pos.z > kAreaMaxZ)
        return false;
    return sign > 0 ? (pos.x >= kAreaNearX && pos.x <= kAreaFarX) : (pos.x >= -kAreaFarX - 1 && pos.x <= -kAreaNearX - 1);
}

// +1 when the team attacks the goal at +x, -1 at -x.
int AttackSign(const CPlayer* p) { return (p->m_pTeam && p->m_pTeam->ConvertPos(1) < 0) ? -1 : 1; }

}  // namespace

void CPlayerState_LongPass::Start(void* param)
{
    CPlayerState::Start(param);
    m_bKicked = 0;
    m_bFakeCrossPlayed = 0;
    m_nPower = 0;
    m_nBallState = 0;
    m_nElapsedMs = m_nFrame = m_nPrevFrame = 0;
    m_vFakeCrossPush = M3DXVector3();
    if (!param) {
        // A kick needs its record; without one the player stands, kicks
        // nothing and the state ends at its first update.
        m_Param = _State_Param_LongPass();
        m_Param.m_nKickDir = m_pMotion->m_nDir;
        m_KeyFrame = _PlayerKeyFrameInfo();
        m_bKicked = 1;
        m_nEndFrame = 0;
        m_pMotion->m_nSpeed = 0;
        m_pMotion->m_vVelocity = M3DXVector3();
        return;
    }
    m_Param = *static_cast<const _State_Param_LongPass*>(param);
    // The target's height carries the pass power.
    m_nPower = m_Param.m_vTarget.y;
    m_Param.m_vTarget.y = 0;
    if ((m_Param.m_nKind == kKindHumanCross && m_nPower == 0) || m_Param.m_nKind == kKindPresetCross)
        m_nPower = kFullPower;
    m_nStartMatchState = m_pPlayer->GetShareMatchState();
    const int beh = m_Param.m_nBehavior;
    if (IsFakeCross(beh)) {
        // The fake cross pushes the ball 45 degrees to the side instead.
        const int side = (beh == 100 || beh == 238) ? -2 : 2;
        m_Param.m_nKickDir = (m_pMotion->m_nDir + side) & 15;
        m_Param.m_nTurn = 0;
    }
    KickCycle::Start(*this, beh, m_Param.m_nTurn, m_Param.m_vRunUp, m_Param.m_bFlat, true, m_KeyFrame,
                     m_vRunUpVelocity, m_nEndFrame, m_nElapsedMs, m_nFrame, m_nPrevFrame, m_nStartDegree,
                     m_nTotalTurn);
}

void CPlayerState_LongPass::Update()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const int K = m_KeyFrame.m_nKeyFrame;
    const int beh = m_Param.m_nBehavior;
    // 1. The contact attempt inside the key-frame window.
    if (!m_bKicked && pl->IsCanEnterKeyFrame(m_nElapsedMs, K * kFrameMs, pl->GetTickTimeOffset(false)))
        m_bKicked = TryKick() ? 1 : 0;
    // 2. The speed after the key frame.
    if (m_nFrame >= K) {
        int speed = 10;
        int degree = mv.m_nAngle;
        if (beh == 82 || beh == 83) {
            speed = mv.m_nSpeedRun / 2;
        } else if (IsFakeCross(beh)) {
            speed = mv.m_nSpeedRun;
            degree = CVectorHelper::DegreeFromDir(m_Param.m_nKickDir & 15);
        } else if ((beh >= 104 && beh <= 107) || (beh >= 110 && beh <= 113)) {
            speed = mv.m_nSpeedRunLow;
        }
        KickCycle::AfterKeyFrame(*this, speed, degree);
    }
    // 3.
    m_nPrevFrame = m_nFrame;
    m_nFrame = KickCycle::AdvanceClock(*this, m_nElapsedMs, m_nFrame, K, m_nStartDegree, m_nTotalTurn);
    // 4. The end of the clip.
    if (m_nFrame < m_nEndFrame)
        return;
    if (!In(beh, {97, 98, 99})) {
        const int d = m_Param.m_nKickDir & 15;
        mv.m_nDir = (uint16_t)d;
        mv.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(d);
    }
    mv.m_nSpeed = 0;
    mv.m_vVelocity = M3DXVector3();
    SetComplete(true);
    pl->CancelGetBallCommandAfterDirect();
    pl->ClearPowerGuage();
    if (m_Param.m_nResumeState != 0) {
        pl->ResumeState((PLAYER_STATE)m_Param.m_nResumeState);
    } else if (m_bFakeCrossPlayed) {
        // Run after the ball the fake cross pushed.
        _State_Param_RunToWithBall rec;
        rec.m_bFast = 1;
        rec.m_vDest = m_vFakeCrossPush;
        pl->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
    }
}

int CPlayerState_LongPass::CornerCurl()
{
    CPlayer* pl = m_pPlayer;
    if (pl->m_pInput && pl->m_nControl != PLAYER_CONTROL_CPU) {
        const int held = pl->m_pInput->GetHoldDirection();
        if (held == kPadLeft)
            return kCurl;
        if (held == kPadRight)
            return -kCurl;
        return 0;
    }
    switch (Math::Random(0, 2)) {
    case 0: return -kCurl;
    case 1: return kCurl;
    default: return 0;
    }
}

bool CPlayerState_LongPass::TryKick()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    CFootBall* ball = m_pBall;
    if (!ball)
        return false;
    const int K = m_KeyFrame.m_nKeyFrame;
    const int beh = m_Param.m_nBehavior;
    // 1. The contact test. The contact lies along the facing the run-up's
    // turn ends in: the start facing plus the turn. The facing itself turns
    // with the body during the run-up, so adding the turn to it would count
    // the turn twice and put the contact point beside a ball that comes
    // straight to the kicker's foot.
    const bool holds = ball->GetCapture() == pl;
    const int startDir = CVectorHelper::DirFromDegree((uint16_t)(m_nStartDegree & 0xFFFF));
    if (!holds && !pl->CheckCanCollideBall(m_KeyFrame.m_nContactDist,
                                           (m_KeyFrame.m_nContactDir + startDir + m_Param.m_nTurn) & 15,
                                           m_Param.m_nContactLow, m_Param.m_nContactHigh, kContactTolerance, K,
                                           m_nElapsedMs))
        return false;
    CPlayer* focus = pl->GetShareBallOwner();
    if (focus && focus != pl)
        return false;
    // 2. The fake cross: a soft push to the side.
    if (IsFakeCross(beh)) {
        pl->GetBall(false);
        m_vFakeCrossPush =
            mv.m_vPos + CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeedRun * kFakeCrossPushRuns, m_Param.m_nKickDir & 15);
        m_vFakeCrossPush.y = 0;
        ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, m_vFakeCrossPush.x, m_vFakeCrossPush.z, 0, kFakeCrossArrival, 0, 0,
                           -1, -1);
        m_bFakeCrossPlayed = 1;
        pl->ClearInputCache(1, 0);
        return true;
    }
    // 3. (How the ball came: the commentary remarks on a pass after a cross.)
    const int ballBefore = ball->GetBallState();
    CPlayer* ownerBefore = pl->m_pShare ? pl->m_pShare->m_pLastBallOwner : nullptr;
    pl->GetBall(false);
    pl->LoseBall();
    M3DXVector3 target = m_Param.m_vTarget;
    target.y = 0;
    CPlayer* receiver = m_Param.m_pReceiver;
    if (beh >= 93 && beh <= 99) {
        const int dir = CVectorHelper::DirFromCoordinate(target.x - mv.m_vPos.x, target.z - mv.m_vPos.z);
        M3DXVector3 point = target;
        CPlayer* chosen = receiver;
        if (pl->SelectPassPoint(dir, (SELECTPASSPOINT_TYPE)1, m_nPower + kHeaderPowerBonus, &point, &chosen)) {
            target = M3DXVector3(point.x, 0, point.z);
            receiver = chosen;
            m_Param.m_pReceiver = receiver;
        }
    }
    // 4. The kind of flight.
    int state = FOOTBALL_STATE_LONG_PASS;
    if (m_Param.m_nKind == kKindThrough)
        state = FOOTBALL_STATE_LONG_PASS_FIRST;
    else if ((m_Param.m_nKind == kKindHumanCross || m_Param.m_nKind == kKindPresetCross) && pl->m_pTeam &&
             pl->m_pTeam->IsPlayerInAttackArea(pl))
        state = FOOTBALL_STATE_CROSS;
    // 5. The corner's curl turns the target about the ball.
    if (m_Param.m_nKind != kKindLofted && m_Param.m_nKind != kKindThrough &&
        pl->GetShareMatchState() == MATCH_STATE_CORNER) {
        const int c = CornerCurl();
        const int m = m_nPower * c / 100;
        if (m != 0) {
            const M3DXVector3 from = ball->GetPosition();
            // Turned with the full precision of the sine table: the target
            // lies far from the ball and a coarse turn would miss it.
            const int a = (m * 65535 / kCurlAngleDivisor) & 0xFFFF;
            const int64_t c = FX_CosIdx(a), s = FX_SinIdx(a);
            const int64_t dx = target.x - from.x, dz = target.z - from.z;
            target = M3DXVector3(from.x + (int32_t)((dx * c - dz * s) / 4096), 0,
                                 from.z + (int32_t)((dx * s + dz * c) / 4096));
        }
    }
    // 6.
    KickCycle::WriteKickRecord(pl, ownerBefore);
    // 7. The power: the ball's own unless a human plays a cross.
    int power = kDefaultPower;
    if (VarsManager::getVar(kVarActive) != 0 && pl->m_pInput && state == FOOTBALL_STATE_CROSS) {
        _PowerGuage g;
        CActionPowerGuage* gauge = pl->m_pInput->GetPowerGuage();
        if (gauge && !gauge->GetPowerGuageResult(&g))
            gauge->GetSyncPowerGuageResult(&g);
        power = (int)g.power;
        if (power > kHumanCrossCap)
            power = kHumanCrossOver;
        if (receiver)
            receiver->SetBallReceiver();
    }
    // 8. The kick.
    m_nBallState = state;
    ball->SetBallOutTo((FOOTBALLSTATE)state, target.x, target.z, power, -1, -1, pl->m_nSlot == 0 ? 1 : 0, -1, -1);
    // 9.
    if (beh == 108 || beh == 109)
        ball->UpdateBallInfo();
    if (pl->m_pShare && pl->m_pShare->m_pTeamManager && pl->m_pTeam)
        pl->m_pShare->m_pTeamManager->FindAllOffsidePlayer(pl->m_pTeam);
    if (m_nStartMatchState == MATCH_STATE_NORMAL) {
        if (state == FOOTBALL_STATE_LONG_PASS)
            KickCycle::TrainingStep(pl, kTrainingLongPass);
        else if (state == FOOTBALL_STATE_CROSS)
            KickCycle::TrainingStep(pl, kTrainingCross);
    }
    // 10.
    PlayPassCommentary(state, ballBefore, target);
    pl->ClearInputCache(1, 0);
    if (receiver) {
        receiver->m_Move.m_vVelocity = M3DXVector3();
        receiver->m_Move.m_nSpeed = 0;
        receiver->SetBallReceiver();
    }
    return true;
}

void CPlayerState_LongPass::PlayPassCommentary(int state, int ballBefore, const M3DXVector3& target)
{
    CPlayer* pl = m_pPlayer;
    _TeamShareStatus* share = pl->m_pShare;
    CFootBall* ball = m_pBall;
    if (!share || !ball)
        return;
    IMatchHost* host = MatchHost();
    const _PlayerMove& mv = pl->m_Move;
    const int attack = AttackSign(pl);
    const int name = PlayerNameStreamEntry(pl);
    if (state == FOOTBALL_STATE_LONG_PASS && share->m_ePrevMatchState == MATCH_STATE_GOAL_KICK &&
        share->m_nFramesSinceSetMatchState <= kAfterGoalKickFrames)
        return;
    if (state == FOOTBALL_STATE_CROSS) {
        if (Math::PresentationRandom(100) < 30) {
            host->PlayMatchStream(kStreamCross);
        } else if (InPenaltyArea(mv.m_vPos, attack) && Math::PresentationRandom(100) < 50) {
            host->PlayMatchStream(kStreamDangerousCross);
        } else if (target.z < -kPostZ && mv.m_vPos.z != 0) {
            host->PlayMatchStream(mv.m_vPos.z > 0 ? kStreamFarPost : kStreamNearPost);
        } else if (target.z > kPostZ && mv.m_vPos.z != 0) {
            host->PlayMatchStream(mv.m_vPos.z < 0 ? kStreamFarPost : kStreamNearPost);
        } else if (name >= 0) {
            PlayMatchConcat({name + kNameRising, kStreamCenters});
        }
        return;
    }
    if (state != FOOTBALL_STATE_LONG_PASS)
        return;
    if (ballBefore == FOOTBALL_STATE_CROSS) {
        CPlayer* crosser = share->m_pLastBallOwner == pl ? share->m_pPrevBallOwner : share->m_pLastBallOwner;
        if (crosser && crosser != pl && Math::PresentationRandom(100) > 40) {
            const int other = PlayerNameStreamEntry(crosser);
            if (name >= 0 && other >= 0)
                PlayMatchConcat({name + kNameRising, kStreamCentering, other + kNameFalling});
        }
        return;
    }
    const M3DXVector3 at = ball->GetPosition();
    bool pressed = false;
    if (pl->m_pOpTeam)
        for (int slot = 1; slot <= 10 && !pressed; ++slot) {
            const CPlayer* o = pl->m_pOpTeam->GetPlayer(slot);
            if (!o)
                continue;
            const int64_t dx = o->m_Move.m_vPos.x - at.x, dz = o->m_Move.m_vPos.z - at.z;
            pressed = dx * dx + dz * dz <= (int64_t)kClearPressure * kClearPressure;
        }
    if (InPenaltyArea(at, -attack) && pl->GetShareMatchState() == MATCH_STATE_NORMAL && pressed) {
        const int r = Math::PresentationRandom(100);
        if (r < 33) {
            if (name >= 0)
                PlayMatchConcat({kStreamDefenderClear, name + kNameFalling});
            host->PlayMatchStream(kStreamClearedIt);
        } else if (r <= 65) {
            host->PlayMatchStream(kStreamClearedIt);
        } else {
            const char* teamName = pl->m_pTeam ? CDataBase::GetTeamName((unsigned short)pl->m_pTeam->m_iTeamID) : nullptr;
            const int city = teamName ? host->FindTeamNameSound(teamName, 0) : -1;
            if (name >= 0 && city >= 0)
                PlayMatchConcat({name + kNameRising, kStreamClearsArea, city + kTeamNameBase});
            else
                host->PlayMatchStream(kStreamClearedIt);
        }
        return;
    }
    if (std::abs(at.z) > kWideZ && std::abs(target.z) > kWideZ && (at.z > 0) != (target.z > 0)) {
        host->PlayMatchStream(kStreamWonderful);
        return;
    }
    const int b = m_Param.m_nBehavior;
    if (b >= 93 && b <= 99)
        return;
    if (InPenaltyArea(mv.m_vPos, attack) && Math::PresentationRandom(100) <= 29) {
        host->PlayMatchStream(kStreamDangerousCross);
    } else if (Math::PresentationRandom(100) < 50) {
        host->PlayMatchStream(kStreamLongPass);
    } else if (Math::PresentationRandom(100) < 40) {
        if (name >= 0)
            PlayMatchConcat({kStreamLongPassTeam, name + kNameFalling});
        else
            host->PlayMatchStream(kStreamLongPass);
    }
}
