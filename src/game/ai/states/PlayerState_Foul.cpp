/*
 * Plays a player's reaction to a contact and judges the opponent who caused it. Start copies the
 * record, reports at most one foul through DoFoul, then sets the clip, the speed and the stop and
 * end frames. Update runs to those frames and on into getting up or waiting, until the state is
 * complete. The verdict comes from random draws against thresholds that depend on the contact
 * angle, the kind of tackle, the match setting, the team's fouls and the place of the ball. The
 * helpers read the stored record and m_pFouler, so both must be set before a judgement.
 */
#include "src/game/ai/states/PlayerState_Foul.h"

#include <algorithm>
#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    kFrameMs = 50,
    kVarFoulDelay = 396,        // "Fool Dely": frames of 50 ms the victim waits
    kActionGetUp = 81,          // "081_GET_UP"
    kGetUpTrim = 5,
    kActionWallA = 111,         // the wall clips
    kActionWallB = 112,
    kFallSoundFrame = 18,
    SFX_PLAYER_FALL = 19,
    kWallReactFrames = 18,
    kBackOffDistance = 3500,
    kBackOffAngle = 9999,
    kBackOffAfterFrame = 6,
    kAbilityReaction = 4,
    kYellowCap = 70,
    kTeamFoulCap = 70,
    // The fouler's own penalty area.
    kAreaHalfWidthLow = -50432,
    kAreaHalfWidthHigh = 50431,
    kAreaNearX = 92160,
    kAreaFarX = 136191,
    kGoalLineX = 135168,
};

// The bounds may come in either order, as the run and walk speeds passed by Start might: Clamp(50,
// 200, 120) gives 120.
int Clamp(int v, int a, int b)
{
    const int lo = std::min(a, b), hi = std::max(a, b);
    return v < lo ? lo : (v > hi ? hi : v);
}

// A chance p: a new draw of 0-100 is at most p.
bool Chance(int p) { return Math::Random(100) <= p; }

// The rare-card gate of a contact in the area: passes with a draw of
// 0 to c x 200 + 20,000 at most 9,999.
bool AreaGate(int c) { return Math::Random(c * 200 + 20000) <= 9999; }

}  // namespace

// Turned reactions share the clip of the plain ones, because Start makes the turn itself. A
// reaction not listed falls to the dodge.
int CPlayerState_Foul::BehaviorOfReaction(int reaction)
{
    switch (reaction) {
    case FOOLACTION_STUMBLE: return kBehaviorStumble;
    case FOOLACTION_STAGGER:
    case FOOLACTION_STAGGER_TURNED: return kBehaviorStagger;
    case FOOLACTION_STAGGER_FAST:
    case FOOLACTION_STAGGER_FAST_TURNED: return kBehaviorStaggerFast;
    case FOOLACTION_STAGGER_BACK: return kBehaviorStaggerBack;
    case FOOLACTION_STAND: return kBehaviorStand;
    case FOOLACTION_SLOW_DOWN: return kBehaviorDecSpeed;
    case FOOLACTION_WALL:
    case FOOLACTION_WALL_REACT: return kBehaviorWall;
    case FOOLACTION_WALL_MIRRORED:
    case FOOLACTION_WALL_REACT_MIRRORED: return kBehaviorWallMirrored;
    case FOOLACTION_WALL_JUMP: return kBehaviorWallJump;
    case FOOLACTION_WALL_JUMP_MIRRORED: return kBehaviorWallJumpMirrored;
    default: return kBehaviorDodge;
    }
}

// Team fouls can raise the chance to 70 at most, but a base already above that is kept: 20 and 8
// give 28, 60 and 20 give 70, 90 and 20 give 90.
int CPlayerState_Foul::GetYellowProbality(int base, int teamFouls)
{
    if (base + teamFouls < kYellowCap + 1)
        return base + teamFouls;
    return base >= kYellowCap ? base : kYellowCap;
}

void CPlayerState_Foul::Initialize(CPlayer* player)
{
    CPlayerState::Initialize(player);
    m_nGetUpFrames = 0;
    if (player && player->m_pAnimLibrary) {
        const _AnimationSetInfo* info = player->m_pAnimLibrary->GetAnimationSetInfo(kActionGetUp);
        if (info)
            m_nGetUpFrames = info->m_nFrames - kGetUpTrim;
    }
}

int CPlayerState_Foul::ClipFramesOfBehavior(int behavior) const
{
    // Unlike a fallback of one frame, 0 marks a missing clip here; Start turns it into an end at
    // frame 0.
    if (!m_pPlayer || !m_pPlayer->m_pAnimLibrary)
        return 0;
    const _AnimationSetInfo* info = m_pPlayer->m_pAnimLibrary->GetAnimationSetInfo(GetPlayerActionFromBehavior(behavior));
    return (info && info->m_nFrames > 0) ? info->m_nFrames : 0;
}

int CPlayerState_Foul::DifficultyValue(int var) const
{
    // A team linked to a device supplies its own difficulty setting; otherwise the global variable
    // of the same number is used.
    CTeam* t = m_pPlayer ? m_pPlayer->m_pTeam : nullptr;
    if (t && t->GetDevice())
        return t->getDifficultySetting(var);
    return VarsManager::getVar(var);
}

// The result compares the direction of the contact with the victim's facing: 0 is a push along his
// facing, so from behind, and 8 is head-on. A contact in direction 12 on a player facing 4 gives
// 8.
int CPlayerState_Foul::ContactAngle(int direction) const
{
    return std::abs(CVectorHelper::DirDiff(direction & 15, m_pMotion->m_nDir & 15));
}

bool CPlayerState_Foul::IsBallInMyForbiddenZone()
{
    CFootBall* ball = m_pBall ? m_pBall : (m_pPlayer ? m_pPlayer->GetShareBall() : nullptr);
    CPlayer* fouler = m_pFouler;
    // When the ball, the fouler or his team is unknown, the contact counts as outside the area.
    if (!ball || !fouler || !fouler->m_pTeam)
        return false;
    const M3DXVector3& b = ball->GetPosition();
    if (b.z < kAreaHalfWidthLow || b.z > kAreaHalfWidthHigh)
        return false;
    // The fouler's own goal line: the one his team does not attack.
    const bool ownGoalAtPlusX = fouler->m_pTeam->ConvertPos(kGoalLineX) < 0;
    if (ownGoalAtPlusX)
        return b.x >= kAreaNearX && b.x <= kAreaFarX;
    // The mirrored range is shifted by one unit and runs from -136192 to -92161, the same
    // unevenness as the -50432 to 50431 across the pitch.
    return b.x >= -kAreaFarX - 1 && b.x <= -kAreaNearX - 1;
}

// Only a stumble can injure. From behind, angled and head-on, a full slide gives 5, 10 and 15, a
// mild slide 0, 5 and 5, and a standing tackle 0, 2 and 5 whether mild or not.
int CPlayerState_Foul::GetInjuryPossibility(int direction, int slide, int behavior, int mild)
{
    if (behavior != kBehaviorStumble)
        return 0;
    const int d = ContactAngle(direction);
    if (d <= 2)
        return (slide && !mild) ? 5 : 0;
    if (d <= 6) {
        if (!slide)
            return 2;
        return mild ? 5 : 10;
    }
    return (slide && !mild) ? 15 : 5;
}

// Returns 0 for no foul, otherwise a number that is passed on as a FOUL_TYPE. It is not a pure
// query: it makes new draws and raises the fouler's own count, so it must run once for a contact.
int CPlayerState_Foul::GetFoulType(int direction, int slide, int behavior, int mild)
{
    CPlayer* fouler = m_pFouler;
    if (!fouler)
        return 0;
    // 1. A goalkeeper's contact is rarely judged.
    if (fouler->m_nSlot == 0 && Math::Random(100) < 90)
        return 0;
    // 2. Only a tackle can be a foul.
    const int state = fouler->m_Move.m_nState;
    if (state != PLAYER_STATE_TACKLE && state != PLAYER_STATE_SLIDETACKLE)
        return 0;
    // 3. The tackle counts for him. His team's count is kept by DoFoul,
    // once per foul given; the judgement treats the contact it judges as
    // one more of the team's fouls (counting it here as well would count
    // every foul given twice, and every tackle let go as a foul).
    ++fouler->m_nFoulCount;
    CTeam* team = fouler->m_pTeam;
    const int F = team ? team->m_iFoulCount + 1 : 0;
    const CDevice* device = team ? team->GetDevice() : nullptr;
    // A larger c lowers each threshold it is subtracted from and makes AreaGate harder to pass, so
    // fewer or milder fouls result. With the fallback of 10 the gate passes about 10,000 of 22,001
    // draws, some 45 percent.
    const int c = device ? device->GetMatchInfo()->m_nSetupValue : 10;
    // Four fouls already given make F 5 and y 10. The addition stops at 70, which 35 fouls reach,
    // and without a team it is 0. Only the sliding branches use it, through Y.
    const int y = F < 1 ? 0 : std::min(2 * F, (int)kTeamFoulCap);
    auto Y = [y](int b) { return GetYellowProbality(b, y); };
    const int d = ContactAngle(direction);
    const bool Z = IsBallInMyForbiddenZone();
    const bool S = behavior == kBehaviorStagger || behavior == kBehaviorStaggerFast;
    const bool T = behavior == kBehaviorStumble;
    if (!S && !T)
        return 0;
    const bool headOn = d >= 7, angled = d >= 3 && d <= 6;

    // In the area, draws of 0 to 89 let a standing tackle go before the angle is looked at, so the
    // area thresholds further down apply only to the few that remain.
    if (!slide) {
        // 4. Standing tackle.
        if (Z && Math::Random(100) < 90)
            return 0;
        if (!headOn && !angled) {  // 0-2, from behind
            if (mild)
                return 0;
            if (S)
                return Chance(Z ? 50 - c : 100 - c) ? 1 : 0;
            if (Z && !AreaGate(c))
                return 0;
            // The foul is certain by now and the draw picks its kind: with c at 10, 0 to 20 give 2
            // and the rest give 1.
            return Chance(30 - c) ? 2 : 1;
        }
        if (angled) {
            if (S) {
                if (mild)
                    return 0;
                // Two separate draws: this one decides whether there is a foul, the next one which
                // kind.
                if (Math::Random(100) > (Z ? 60 - c : 100 - c))
                    return 0;
                return Chance(20 - c) ? 2 : 1;
            }
            if (!mild) {
                if (Z && Math::Random(100) > 85 - c)
                    return 0;
                return Chance(50 - c) ? 2 : 1;
            }
            if (Z && !AreaGate(c))
                return 0;
            return Chance(50 - c) ? 1 : 0;
        }
        // 7-8, head-on.
        if (S) {
            if (!mild)
                return Chance(60 - c) ? 2 : 1;
            return Chance(60 - c) ? 1 : 0;
        }
        if (!mild)
            return 2;
        return Chance(70 - c) ? 2 : 1;
    }

    // 5. Sliding tackle: g is the first draw after the counts.
    const int g = Math::Random(100);
    if (!headOn && !angled) {
        if (mild)
            return 0;
        // One draw is cut into bands. With c and y both 10 and the ball outside the area, 0 to 9
        // give 2, 10 to 90 give 1 and 91 to 100 give nothing.
        if (S) {
            if (g < Y(0))
                return 2;
            return g <= (Z ? 50 - c : 100 - c) ? 1 : 0;
        }
        if (Z && !AreaGate(c))
            return 0;
        return g <= Y(30 - c) ? 2 : 1;
    }
    if (angled) {
        if (S) {
            if (mild)
                return 0;
            int h;
            if (!Z) {
                if (g > 100 - c)
                    return 0;
                h = Math::Random(100);
            } else {
                if (g > 60 - c)
                    return 0;
                // In the area the draw that passed the gate is used again, so it is known to be
                // low. With c and y both 10, g up to 50 is a foul, and up to 20 it is the harsher
                // kind.
                h = g;
            }
            return h <= Y(20 - c) ? 2 : 1;
        }
        if (!mild) {
            if (Z && g > 85 - c)
                return 0;
            // A new draw, independent of the gate above. With c and y both 10, 0 to 5 give 3, 6 to
            // 50 give 2 and the rest give 1.
            const int h = Math::Random(100);
            if (h <= 15 - c)
                return 3;
            return h <= Y(50 - c) ? 2 : 1;
        }
        if (Z && !AreaGate(c))
            return 0;
        if (g < Y(0))
            return 2;
        return g <= 50 - c ? 1 : 0;
    }
    // 7-8, head-on.
    if (S) {
        if (!mild) {
            if (g <= 20 - c)
                return 3;
            return g <= Y(60 - c) ? 2 : 1;
        }
        if (g < Y(0))
            return 2;
        return g <= 60 - c ? 1 : 0;
    }
    // A full slide from the front that brings him down is never judged below 2; with c at 10,
    // draws up to 70 give 3.
    if (!mild)
        return g <= 80 - c ? 3 : 2;
    return g <= Y(70 - c) ? 2 : 1;
}

void CPlayerState_Foul::RollInjury()
{
    const int chance = GetInjuryPossibility(m_Param.m_nDir, m_Param.m_bSlide, kBehaviorStumble, m_Param.m_bMild);
    m_pPlayer->CheckInjury(chance);
}

void CPlayerState_Foul::JudgeAndReport(int behavior, bool injury)
{
    // Judged even when m_bNoCall is set, so the fouler's count and m_nLastFoulType change although
    // nothing is reported.
    const int type = GetFoulType(m_Param.m_nDir, m_Param.m_bSlide, behavior, m_Param.m_bMild);
    m_nLastFoulType = type;
    if (type == 0 || m_Param.m_bNoCall || !m_pFouler)
        return;
    // With a multiplayer manager, only fouls of at least FOUL_TYPE_YELLOW can injure. The roll
    // comes before DoFoul, so the injury is settled when the foul is reported.
    if (injury && !m_pPlayer->m_bInjured && (type >= FOUL_TYPE_YELLOW || !MatchHost()->HasMultiPlayerManager()))
        RollInjury();
    m_pFouler->DoFoul((FOUL_TYPE)type, m_pPlayer);
}

void CPlayerState_Foul::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    // Copied, since the caller's record lives on its stack while the judgement and Update still
    // need the values; a null param gives a default record.
    m_Param = param ? *static_cast<const _State_Param_Foul*>(param) : _State_Param_Foul();
    // 1.
    m_bWaiting = 0;
    m_nWaitMs = 0;
    m_bBackingOff = 0;
    m_nLastFoulType = 0;
    m_pFouler = m_Param.m_pFouler;
    if (m_pFouler == pl)
        m_pFouler = nullptr;  // his own momentum: nobody to judge
    // Repeats the lookup of Initialize, so a library linked later still supplies the length.
    // Without one the earlier value stays.
    if (pl->m_pAnimLibrary) {
        const _AnimationSetInfo* info = pl->m_pAnimLibrary->GetAnimationSetInfo(kActionGetUp);
        if (info)
            m_nGetUpFrames = info->m_nFrames - kGetUpTrim;
    }
    const int reaction = m_Param.m_nReaction;
    // 2. A contact to be punished at once with a red card; it is reported
    // once and not judged again below.
    bool reported = false;
    if (m_Param.m_bSendingOff) {
        if (reaction == FOOLACTION_STUMBLE && !pl->m_bInjured)
            RollInjury();
        if (!m_Param.m_bNoCall && m_pFouler) {
            m_nLastFoulType = FOUL_TYPE_RED;
            m_pFouler->DoFoul(FOUL_TYPE_RED, pl);
        }
        // Set even if the call was suppressed or there is no fouler, so this contact never reaches
        // the ordinary judgement.
        reported = true;
    }
    // 3. The reaction's clip, and the judgement of a tackle.
    const int behavior = BehaviorOfReaction(reaction);
    pl->SetBehavior(behavior, 1);
    if (!reported) {
        if (reaction == FOOLACTION_STUMBLE)
            JudgeAndReport(kBehaviorStumble, true);
        else if (reaction == FOOLACTION_STAGGER)
            JudgeAndReport(kBehaviorStagger, false);
        else if (reaction == FOOLACTION_STAGGER_FAST)
            JudgeAndReport(kBehaviorStaggerFast, false);
    }
    // Starts the wall clip at a random multiple of 512, so that neighbours do not move in step: a
    // draw of 20000 shifts down to 4 and gives 2048.
    if (reaction == FOOLACTION_WALL || reaction == FOOLACTION_WALL_MIRRORED)
        m_pAction->m_nActionTime = (Math::Random(65536) >> 12) << 9;

    // 4. Movement.
    int speed;
    switch (reaction) {
    case FOOLACTION_STAGGER_FAST_TURNED: speed = mv.m_nSpeedRun * 7 / 10; break;
    // For this reaction m_nDir serves as an amount, not as a direction: 600 gives a speed of 100.
    case FOOLACTION_STAGGER_BACK: speed = m_Param.m_nDir / 6; break;
    case FOOLACTION_SLOW_DOWN: speed = mv.m_nSpeedWalk; break;
    case FOOLACTION_STAND:
    case FOOLACTION_WALL:
    case FOOLACTION_WALL_MIRRORED:
    case FOOLACTION_WALL_REACT:
    case FOOLACTION_WALL_JUMP:
    case FOOLACTION_WALL_JUMP_MIRRORED: speed = 0; break;
    default: speed = Clamp(mv.m_nSpeed, mv.m_nSpeedRunLow, mv.m_nSpeedWalk); break;
    }
    if (reaction == FOOLACTION_STAGGER_FAST_TURNED || reaction == FOOLACTION_STAGGER_TURNED) {
        // Only the low byte of m_nShoveWork picks the side. The turn is one direction step and
        // comes before the velocity is built, so he moves along his new facing.
        const int side = (mv.m_nShoveWork & 0xFF) ? 1 : -1;
        mv.m_nDir = (uint16_t)((mv.m_nDir + side) & 15);
        // Sixteen directions share a circle of 65536 units, so direction 4 becomes 16384.
        mv.m_nAngle = (uint16_t)(mv.m_nDir << 12);
    }
    mv.m_nSpeed = speed;
    mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(speed, mv.m_nDir);
    m_vStartVelocity = mv.m_vVelocity;

    // 5. Stop and end frames.
    int last = ClipFramesOfBehavior(pl->GetBehavior()) - 1;
    if (last < 0)
        last = 0;
    // By default both frames are the last of the clip; the reactions below replace them.
    m_nStopFrame = m_nEndFrame = last;
    if (reaction == FOOLACTION_STAND || reaction == FOOLACTION_SLOW_DOWN) {
        const int a = pl->m_pAbility ? pl->m_pAbility[kAbilityReaction] : 0;
        // A higher ability value recovers sooner: 80 gives 20 frames, while 0 or a missing table
        // gives 60. When slowing down, the stop frame stays at the clip's end.
        m_nEndFrame = (100 - a) / 2 + 10;
        if (reaction == FOOLACTION_STAND)
            m_nStopFrame = m_nEndFrame;
    } else if (reaction == FOOLACTION_WALL_REACT || reaction == FOOLACTION_WALL_REACT_MIRRORED) {
        m_nStopFrame = m_nEndFrame = kWallReactFrames;
    }
    m_bEndEnabled = (reaction == FOOLACTION_WALL || reaction == FOOLACTION_WALL_MIRRORED) ? 0 : 1;
    m_nElapsedMs = 0;
    m_nFrame = m_nPrevFrame = 0;
}

void CPlayerState_Foul::Update()
{
    if (IsComplete())
        return;
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    _TeamShareStatus* share = pl->m_pShare;
    // 1. A wall player deflects a loose ball that touches him.
    if (share && !share->m_pBallOwner) {
        const int action = m_pAction->m_nAction;
        if (action == kActionWallA || action == kActionWallB)
            pl->CheckAndReflectBall(0, -1);
    }
    // 2. Clock and the fall sound.
    m_nElapsedMs += pl->GetTickTimeOffset(true);
    // Saved before the new frame is computed, so the fall sound plays on the one update that
    // crosses frame 18, even if the count jumps from 17 to 19.
    m_nPrevFrame = m_nFrame;
    m_nFrame = m_nElapsedMs / kFrameMs;
    if (pl->GetBehavior() == kBehaviorStumble && m_nPrevFrame < kFallSoundFrame && m_nFrame >= kFallSoundFrame)
        MatchHost()->PlayMatchSFX(SFX_PLAYER_FALL);
    // A setting of 40 makes the wait 2000 ms. It is read on each update and also serves the
    // stagger-back case.
    const int delayMs = kFrameMs * DifficultyValue(kVarFoulDelay);
    // 3. Waiting before the state ends.
    if (m_bWaiting) {
        // Waiting has its own counter because the clip clock is set back to zero at the end frame.
        m_nWaitMs += pl->GetTickTimeOffset(false);
        if (m_nWaitMs >= delayMs)
            SetComplete(true);
        return;
    }
    // 4. The stagger-back victim keeps facing his opponent, or gives up.
    if ((pl->GetBehavior() == kBehaviorStaggerBack || m_bBackingOff) && m_nFrame > kBackOffAfterFrame) {
        // Stays true when there is no opponent to watch or he has already given up, so in both
        // cases the wait below runs.
        bool giveUp = true;
        if (m_pFouler && !m_bBackingOff) {
            const M3DXVector3 d = m_pFouler->m_Move.m_vPos - mv.m_vPos;
            const int dist = CVectorHelper::Distance(d.x, d.z);
            const int toHim = CVectorHelper::DegreeFromCoordinate(d.x, d.z);
            // He gives up once the opponent is 3500 or more away, or more than 9999 angle units
            // off his facing, about 55 degrees.
            giveUp = dist >= kBackOffDistance || std::abs(CVectorHelper::DegreeDiff(mv.m_nAngle, toHim)) > kBackOffAngle;
        }
        mv.m_nSpeed = 0;
        mv.m_vVelocity = M3DXVector3();
        if (giveUp) {
            if (!m_bBackingOff)
                pl->SetBehavior(kBehaviorStand, 1);
            // Keeps this branch active on later updates, when the behaviour is no longer the
            // stagger that first led here.
            m_bBackingOff = 1;
            m_nWaitMs += pl->GetTickTimeOffset(false);
            if (m_nWaitMs >= delayMs) {
                SetComplete(true);
                // This path moves him to the waiting state itself, whereas the ordinary wait above
                // only sets the complete flag.
                pl->SetState(PLAYER_STATE_WAIT, nullptr);
            }
        }
        return;
    }
    // 5. The wall stands until it is replaced.
    if (!m_bEndEnabled)
        return;
    // 6. From the stop frame he stands.
    if (m_nFrame >= m_nStopFrame) {
        mv.m_nSpeed = 0;
        mv.m_vVelocity = M3DXVector3();
        if (pl->GetBehavior() == kBehaviorDecSpeed)
            pl->SetBehavior(kBehaviorStand, 1);
    }
    // 7. At the end frame: get up after a fall, else wait and end.
    if (m_nFrame >= m_nEndFrame) {
        mv.m_nSpeed = 0;
        mv.m_vVelocity = M3DXVector3();
        m_nElapsedMs = 0;
        if (pl->GetBehavior() == kBehaviorStumble) {
            // A fallen player meets the end frame twice: now, to start the next clip, and again
            // once that has run, when the other branch starts the wait. An injured player uses the
            // same get-up length.
            pl->SetBehavior(pl->m_bInjured ? kBehaviorInjured : kBehaviorGetUp, 1);
            m_nFrame = m_nPrevFrame = 0;
            // A get-up clip no longer than the trimmed frames gives 0, and the wait then begins on
            // the next update.
            m_nEndFrame = m_nGetUpFrames > 0 ? m_nGetUpFrames : 0;
        } else {
            m_bWaiting = 1;
            pl->SetBehavior(kBehaviorStand, 1);
        }
    }
}
