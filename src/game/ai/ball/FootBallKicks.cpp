// The ball's kicks: passes, dribbles, lobs, shots and deflections set off
// by the players.
#include "src/game/ai/ball/FootBall.h"

#include <cmath>
#include <cstdlib>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/MathRandom.h"
#include "engine/murv/src/SoundManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/GoalRatingManager.h"
#include "src/game/ai/match/MatchEventLog.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PVManager.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/VarsManager.h"

#include "src/game/ai/ball/FootBallHelpers.h"

using namespace football_helpers;

// ---------------------------------------------------------------------------
// Kicks

void CFootBall::SetBallOutTo(FOOTBALLSTATE s, int a, int b, int c, int d, int e, int f, int g, int h)
{
    m_pBallChaser = nullptr;
    // Somebody else holds the ball: the kick is refused.
    if (m_pHolder && m_pHolder != FocusPlayer()) {
        // A refused kick returns before the counter, the kick arguments and the path are touched,
        // and the holder keeps the ball.
        m_Status.m_State = FOOTBALL_STATE_NONE;
        SetCapture(m_pHolder);
        return;
    }
    const bool untimed = s == 0 || s == 1 || (s >= 13 && s <= 16) || (s == 12 && FocusPlayer());
    if (untimed) {
        m_bFlightTimed = 0;
    } else {
        m_bFlightTimed = 1;
        m_nFlightMs = 0;
    }
    // The sounds depend on m_pHolder, so they are chosen before the capture is released.
    PlayBallOutSound(s, a, b);
    ReleaseCapture();
    m_nTargetFrame = 0;
    m_KickArgs[0] = a;
    m_KickArgs[1] = b;
    m_KickArgs[2] = c;
    m_KickArgs[3] = d;
    m_TargetPos = m_Status.m_Position;
    // The destination is cleared before a builder runs. If it is still negative afterwards, the
    // last path entry stands in for it.
    m_nDestFrame = -1;
    m_bKickedInPlay = IsInPlay(m_Status.m_Position) ? 1 : 0;
    // The state has to be set before the builder is called: the long pass path reads m_State to
    // pick its gravity and the height limit for its target.
    SetBallState(s);
    ++m_Status.m_nKickCounter;
    switch (s) {
    case FOOTBALL_STATE_DRIBBLE: SetBallOutTo_Dribble(a, b, c, d, e); break;
    case FOOTBALL_STATE_SHOOT: SetBallOutTo_Shoot(a, b, c, d, e, f, 0); break;
    case FOOTBALL_STATE_LOB_SHOOT: SetBallOutTo_LobShoot(a, b, c, d, e, 0); break;
    case FOOTBALL_STATE_PASS:
    case FOOTBALL_STATE_PASS_10: SetBallOutTo_Pass(a, b); break;
    case FOOTBALL_STATE_LONG_PASS:
    case FOOTBALL_STATE_LONG_PASS_FIRST:
    case FOOTBALL_STATE_CROSS:
        m_bCornerLongPass = MatchState() == MATCH_STATE_CORNER ? 1 : 0;
        SetBallOutTo_LongPass(a, b, c, d, e, f != 0);
        break;
    case FOOTBALL_STATE_THROUGH_PASS: SetBallOutTo_ThroughPass(a, b, c, d); break;
    case FOOTBALL_STATE_REFLECT: SetBallOutTo_Reflect(a, b, c, d, e, f, g, h); break;
    case FOOTBALL_STATE_OVERHEAD: SetBallOutTo_Reflect_OverHead(a, b, c, d, e); break;
    default: break;  // no builder: the previous path stays
    }
    if (m_nDestFrame < 0 && m_nFrameCount > 0) {
        m_nDestFrame = m_nFrameCount - 1;
        m_DestPos = m_Trajectory[m_nDestFrame];
    }
    CalculateReachOutToParamFrameIndex();
    // The taker's kick ends a stoppage.
    const int ms = MatchState();
    const int ps = PlacementState();
    if (ms != MATCH_STATE_NORMAL && ms != MATCH_STATE_HALF_END && ms != MATCH_STATE_INJURY &&
        ms != MATCH_STATE_DECISION && ms != MATCH_STATE_REPOSITION && ms != MATCH_STATE_SUBSTITUTION && ps > 2 &&
        ps != PLACEMENT_STATE_INTERACTION_WAIT_TOUCH)
        m_pOutlet->SetMatchState(*this, MATCH_STATE_NORMAL, nullptr, -1, -1);
    if (AIType() == AI_TYPE_TRAINING && m_pDevice) {
        // Training advances one step on the kick, from 3 to 4 or from 11 to 12; other training
        // states are left alone.
        const int ts = (int)m_pDevice->GetTrainingState();
        if (ts == 3)
            m_pDevice->SetTrainingState((_TrainingState)4);
        else if (ts == 11)
            m_pDevice->SetTrainingState((_TrainingState)12);
    }
}

// The kick's sounds. The commentary lines that name players are played by
// the commentary player of the audio layer from the players' name lines;
// the ball asks for its effects and its fixed lines, and keeps the order in
// which a named line ends the kick's sounds.
void CFootBall::PlayBallOutSound(int s, int a, int b)
{
    CPlayer* k = Kicker();
    if (k) {
        const bool header = IsHeading(Behaviour(k));
        if (header)
            m_pOutlet->PlaySFX(*this, SFX_HEAD);
        // A one-two that goes forward: the counter-attack line.
        _TeamShareStatus* sh = Share();
        const int team = k->GetTeamID();
        // The starter is cleared once the line has played, so the same one-two cannot set it off
        // again on a later kick.
        if (sh && (team == 0 || team == 1) && sh->m_pOneTwoStarter[team] == k && k->m_pTeam &&
            k->m_pTeam->ConvertPos(a) > 0 && (s == 4 || s == 5)) {
            m_pOutlet->PlayStream(*this, VFX_COUNTER_ATTACK);
            sh->m_pOneTwoStarter[team] = nullptr;
        }
        // An aerial duel with an opponent ends the kick's sounds, as does a
        // header without one.
        if (k->m_pOpTeam) {
            // The loop starts at 1 and so leaves out the opposing keeper's slot. Behaviour accepts
            // a null player, which is why q may be tested after it.
            for (int i = 1; i < CTeam::kFieldPlayers; ++i) {
                CPlayer* q = k->m_pOpTeam->GetPlayer(i);
                const int qb = Behaviour(q);
                if (q && q->m_nControl != PLAYER_CONTROL_NONE && (IsHeading(qb) || qb == 31))
                    return;
            }
        }
        if (header)
            return;
    }
    if (m_pHolder && m_pHolder->m_nSlot != 0)
        return;
    // A keeper holding the ball reaches this point too, but states 4, 6 and 10 make a sound only
    // with no holder. The shot sound plays in either case.
    if (!m_pHolder && (s == 4 || s == 6 || s == 10)) {
        const M3DXVector3& p = m_Status.m_Position;
        const bool near = GroundLength(a - p.x, b - p.z) < 35000;
        m_pOutlet->PlaySFX(*this, near ? SFX_HEAD : SFX_PASS_LOW);
    } else if (s == 5 || s == 7 || s == 8) {
        m_pOutlet->PlaySFX(*this, SFX_SHOOT_HI);
    }
}

void CFootBall::SetBallOutTo_Dribble(int x, int z, int, int speedArg, int decel)
{
    m_bLastTouchNotFoot = 0;
    // The arguments are scaled before use: a speedArg of 100 moves the ball 130 in the first step,
    // and a decel of 20 takes 9 off each frame. A negative speed skips the loop and finishes with
    // an empty path.
    int speed = speedArg * 13 / 10;
    const int dec = decel * 45 / 100;
    const M3DXVector3 start(m_Status.m_Position.x, 0, m_Status.m_Position.z);
    const M3DXVector3 dir = GroundDir(x - start.x, z - start.z);
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(x - start.x, z - start.z);
    int count = 0;
    if (speed >= 0) {
        // The start is shifted by the time offset within the tick, so the first entry need not be
        // a full step away. With speedArg = 100 and an offset of 25 it is -50 + 130 = 80 along the
        // path.
        int dist = speedArg * (GetTickTimeOffset() - 50) / 50;
        // Height is kept with 8 fraction bits here, so the fall of 11520 per frame is 45 units.
        int hgt = m_Status.m_Position.y << 8;
        int v = 0;
        for (int i = 0; i < kMaxTrajectory; ++i) {
            dist += speed;
            hgt += v;
            if (hgt >= 0)
                v -= 11520;
            if (hgt < 0) {
                hgt = 0;
                // A hard landing returns the fall speed less 28672, so -40000 becomes 11328
                // upward. A gentle one leaves v at -11520, which pulls the ball below zero each
                // frame and has it set back to 0, keeping it on the ground.
                v = Abs(v) > 11520 ? -v - 28672 : -11520;
            }
            M3DXVector3 e = start + Along(dir, dist);
            e.y = hgt >> 8;
            const int next = speed - dec;
            if (i > 0) {
                m_FrameAngles[i].roll = (int16_t)(m_FrameAngles[i - 1].roll + 16 * (next > 0 ? next : 0));
                m_FrameAngles[i].tilt = 0;
            }
            WriteEntry(i, e);
            count = i + 1;
            // Each grounded entry overwrites the target, so it ends up as the last frame on which
            // the ball touches the ground.
            if (e.y == 0) {
                m_nTargetFrame = i;
                m_TargetPos = e;
            }
            speed = next;
            if (speed < 0)
                break;
        }
    }
    FinishPath(count);
}

// Solves for the missing parts of a slowing roll. L is the distance, c the starting speed, d the
// speed wanted at the end and e the number of frames, with 0 meaning not given; dy is the downward
// speed at the start. A g of 1 or more, without d and e, overrides c and sets the ground loss as a
// percentage of 51.
void CFootBall::SetBallOutTo_Reflect(int x, int z, int c, int d, int e, int dy, int g, int h)
{
    CPlayer* k = Kicker();
    const int kb = Behaviour(k);
    m_bLastTouchNotFoot =
        (!k || (IsKeeper(k) && k->IsInForbiddenZone(1)) || IsHeading(kb) || kb == 30 || kb == 31) ? 1 : 0;
    const M3DXVector3 start(m_Status.m_Position.x, 0, m_Status.m_Position.z);
    const int L = GroundLength(x - start.x, z - start.z);
    int speed = 0, G = 51;
    bool flagged = false;
    if (g >= 1 && d == 0 && e == 0) {
        G = g * 51 / 100;
        speed = L / 7;
    } else if (c == 0) {
        if (e != 0 && d == 0) {
            // With only the frame count given, the ball covers L at an even pace: L = 10000 and e
            // = 20 give 500 a frame. The flag holds off the ground loss until e entries are
            // written.
            speed = L / e;
            G = 51;
            flagged = true;
        } else if (e == 0) {
            // This comes from v * v = d * d + 2 * 51 * L, the speed that leaves d after rolling L
            // at a loss of 51. For L = 10000 and d = 0 it is 1009.
            speed = SqrtSum((int64_t)102 * L, (int64_t)d * d);
            G = 51;
        } else {
            // The mean of the first and last speed must be L / e. With L = 10000, e = 20 and d =
            // 300 the ball starts at 700 and loses 20 a frame, reaching 300 after 20 frames.
            speed = 2 * L / e - d;
            G = 2 * (L / e - d) / e;
        }
    } else {
        speed = c;
        if (d != 0) {
            // A target at the ball gives no distance to slow down over.
            if (L == 0) {
                speed = 0;
                G = 51;
            } else {
                // The same relation solved for the loss: c = 1000, d = 600 and L = 10000 give
                // 640000 / 2 / 10000 = 32.
                G = (int)((((int64_t)c * c - (int64_t)d * d) / 2) / L);
            }
            flagged = true;
        } else if (e != 0) {
            G = (int)(2 * ((int64_t)L - (int64_t)c * c) / ((int64_t)e * e));
        }
    }
    const M3DXVector3 dir = GroundDir(x - start.x, z - start.z);
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(x - start.x, z - start.z);
    // A tick counts as 32 in this builder, so an offset of 0 puts the first entry at the starting
    // point and 32 puts it one full step ahead.
    int dist = (speed * (GetTickTimeOffset() - 32)) >> 5;
    int hgt = m_Status.m_Position.y;
    int v = dy;
    // A ball touched on the ground without vertical motion rolls at once.
    bool bounced = hgt <= 0 && v == 0, rolling = bounced;
    int count = 0;
    for (int i = 0; i < kMaxTrajectory; ++i) {
        dist += speed;
        if (!rolling) {
            hgt -= v;
            if (hgt < 0) {
                // The bounce is judged on the downward speed that met the ground.
                hgt = 0;
                // A landing at 76 or faster rebounds with 7/12 of its speed, so 120 down becomes
                // 70 up. Anything slower starts the roll.
                v = v >= 76 ? -7 * v / 12 : 0;
                rolling = v == 0;
                bounced = true;
            } else {
                v += 67;
            }
        }
        M3DXVector3 en = start + Along(dir, dist);
        en.y = hgt;
        if (bounced && i > 0) {
            m_FrameAngles[i].tilt = 0;
            m_FrameAngles[i].roll = (int16_t)(m_FrameAngles[i - 1].roll + Min(50 * speed, 9000));
        }
        WriteEntry(i, en);
        count = i + 1;
        if (i == kMaxTrajectory - 1)
            break;
        int D;
        // An h of -1 selects the built-in air drag. Other values take h thousandths of the speed
        // per frame, and nothing at 250 or below.
        if (h == -1) {
            if (speed >= 101)
                D = 45;
            else if (speed >= 21)
                D = (speed / 15) * 9 / 4;
            else
                D = hgt == 0 ? 1 : 0;
            if (flagged)
                G = speed < d ? 51 : 0;
        } else {
            D = speed >= 251 ? h * speed / 1000 : 0;
        }
        // Air drag applies above the ground and the ground loss only once the vertical speed is
        // gone, so a frame that ends in a bounce costs no ground speed.
        if (hgt > 0)
            speed -= D;
        else if (!(v != 0 || (flagged && count < e)))
            speed -= G;
        if (speed < 0)
            speed = 0;
        if (speed == 0 && hgt == 0 && v == 0)
            break;
    }
    m_nTargetFrame = count - 1;
    m_TargetPos = m_Trajectory[count - 1];
    FinishPath(count);
}

// Ground loss of a rolling ball by the weather (overhead deflection, pass).
static int WeatherGroundLoss(int s, int weather)
{
    // All three lines start at a loss of 2 for speed 10 and rise with speed. Extended to 800 they
    // would reach 32 for weather 1, 17 for weather 2 and 21 otherwise; callers use them below 800.
    if (weather == 1)
        return (30 * s - 300) / 790 + 2;
    if (weather == 2)
        return (15 * s - 150) / 790 + 2;
    return (19 * s - 190) / 790 + 2;
}

void CFootBall::SetBallOutTo_Reflect_OverHead(int x, int z, int c, int d, int e)
{
    m_bLastTouchNotFoot = 1;
    const M3DXVector3 start(m_Status.m_Position.x, 0, m_Status.m_Position.z);
    const int L = GroundLength(x - start.x, z - start.z);
    // Without a given speed, the ball gets the one that would leave d after L at a loss of 51 a
    // frame, as in SetBallOutTo_Reflect.
    int speed = c == 0 ? SqrtSum((int64_t)102 * L, (int64_t)d * d) : c;
    const M3DXVector3 dir = GroundDir(x - start.x, z - start.z);
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(x - start.x, z - start.z);
    int hgt = m_Status.m_Position.y;
    // The lift depends on the height difference to e and is upward even when e lies below the
    // ball, because of the absolute value. A difference of 1000 gives about 366.
    int v = -CVectorHelper::Sqrt(134 * Abs(e - hgt));
    int dist = speed * (GetTickTimeOffset() - 50) / 50 + speed;
    const int weather = Weather();
    int G = 51;
    int count = 0;
    bool rolling = false;
    for (int i = 0; i < kMaxTrajectory; ++i) {
        if (!rolling) {
            hgt -= v;
            v += 112;
            if (hgt < 0) {
                hgt = 0;
                if (v < 76)
                    v = 0;
                else
                    v = weather == 1 ? -7 * v / 16 : -v / 2;
                rolling = v == 0;
            }
        }
        M3DXVector3 en = start + Along(dir, dist);
        en.y = hgt;
        if (i > 0) {
            if (hgt == 0) {
                m_FrameAngles[i].roll = (int16_t)(m_FrameAngles[i - 1].roll + Min(10 * speed, 9000));
                m_FrameAngles[i].tilt = 0;
            } else {
                // In the air the ball keeps the angles of the frame before; it turns only on
                // ground frames.
                m_FrameAngles[i] = m_FrameAngles[i - 1];
            }
        }
        WriteEntry(i, en);
        count = i + 1;
        dist += speed;
        if (hgt > 0) {
            if (speed >= 101)
                speed -= 2;
            else if (speed >= 21)
                speed -= speed / 30;
        } else {
            // Outside 11 to 799 the loss keeps its last value, so a fast ball loses 51 a frame
            // until it drops below 800.
            if (speed >= 11 && speed <= 799)
                G = WeatherGroundLoss(speed, weather);
            speed -= G;
        }
        if (speed < 0)
            speed = 0;
        if (speed == 0 && hgt == 0 && v == 0)
            break;
        if (d != 0 && c != 0 && i == kMaxTrajectory - 2) {
            count = i + 1;
            break;
        }
    }
    m_nTargetFrame = count - 1;
    m_TargetPos = m_Trajectory[count - 1];
    FinishPath(count);
}

void CFootBall::SetBallOutTo_PassInteger(int x, int z)
{
    CPlayer* k = Kicker();
    m_bLastTouchNotFoot = (!k || IsHeading(Behaviour(k))) ? 1 : 0;
    const M3DXVector3 start(m_Status.m_Position.x, 0, m_Status.m_Position.z);
    const int distance = GroundLength(x - start.x, z - start.z);
    const int L = Min(3 * distance / 2, 100000);
    // This is the speed that rolls L at a loss of 51 a frame. For a distance of 10000, L is 15000
    // and the speed 1236, so the pass has pace left at its target.
    int speed = CVectorHelper::Sqrt(102 * L);
    CPlayer* passer = Share() ? Share()->m_pLastKicker : nullptr;
    if (!passer)
        passer = k;
    const bool keeperThrow = IsKeeper(passer) && (Behaviour(passer) == 171 || Behaviour(passer) == 172);
    if (keeperThrow)
        speed = speed * 6 / 5;
    if (passer && passer->m_pAbility) {
        const int ab = Ability(passer, 9);
        // Ability 60 also gives -104, so there is no jump at the limit; 73 is neutral and 80 adds
        // 56.
        speed += ab < 60 ? -104 : (ab - 73) * 8;
    }
    if (speed < 0)
        speed = 0;
    const int weather = Weather();
    int decel = weather == 1 ? 73 : (weather == 2 ? 45 : 51);
    // The loss is held to the rate that would stop the ball at the target, if that is smaller than
    // the weather value. The zero test avoids dividing by a target at the ball.
    if (distance > 0)
        decel = Min((int)((int64_t)speed * speed / 2 / distance), decel);
    decel += 36;
    const M3DXVector3 dir = GroundDir(x - start.x, z - start.z);
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(x - start.x, z - start.z);
    int dist = speed * (GetTickTimeOffset() - 50) / 50;
    int hgt = m_Status.m_Position.y;
    // Longer passes leave the ground faster: L = 15000 gives 90. Unlike the shot builders, v here
    // is positive upward.
    int vu = (L / 250) * 3 / 2;  // upward
    bool landed = false, bouncing = true;
    int count = 0;
    for (int i = 0; i < kMaxTrajectory; ++i) {
        dist += speed;
        hgt += vu;
        vu -= vu > 0 ? 134 : 68;
        if (hgt < 0) {
            hgt = 0;
            const int down = -vu;
            if (bouncing && speed != 0 && down > 1) {
                const int k16 = weather == 1 ? 10 : (weather == 2 ? 12 : 14);
                vu = (k16 * down) >> 4;
            } else {
                vu = 0;
                bouncing = false;
            }
            if (!landed) {
                landed = true;
                m_nTargetFrame = i;
            }
        }
        if (!bouncing && hgt == 0)
            vu = 0;
        M3DXVector3 en = start + Along(dir, dist);
        // Only the stored height is halved for a keeper's throw. The bounces run on the full
        // height, so the landing frame does not change.
        en.y = keeperThrow ? hgt / 2 : hgt;
        if (landed && m_nTargetFrame == i)
            m_TargetPos = en;
        if (i > 0) {
            m_FrameAngles[i].roll =
                (int16_t)(m_FrameAngles[i - 1].roll + Min((landed ? 22 : 11) * speed, 9000));
            m_FrameAngles[i].tilt = 0;
        }
        WriteEntry(i, en);
        count = i + 1;
        if (hgt == 0) {
            // From 800 up the ball keeps the loss worked out before the loop; below that the
            // weather rule replaces it. In the air the loss is a flat 40.
            if (speed >= 10 && speed <= 799)
                decel = WeatherGroundLoss(speed, weather);
            speed -= decel;
        } else {
            speed -= 40;
        }
        // Without this cut the last few units of speed would drag the path out; the ball stops as
        // soon as it is also on the ground with no vertical speed.
        if (speed < 10) {
            speed = 0;
            decel = 0;
        }
        if (speed == 0 && hgt == 0 && vu == 0)
            break;
    }
    if (!landed && count > 0) {
        m_nTargetFrame = count - 1;
        m_TargetPos = m_Trajectory[count - 1];
    }
    FinishPath(count);
}

void CFootBall::SetBallOutTo_LobShoot(int a, int b, int power, int angleAdd, int, int)
{
    const M3DXVector3 ball = m_Status.m_Position;
    const int line = a > 0 ? kGoalLineX : -kGoalLineX;
    int aimX = line;
    if ((line > 0 && ball.x > line) || (line < 0 && ball.x < line))
        aimX = 2 * line - ball.x;
    const int aimZ = b;
    M3DXVector3 dir = GroundDir(aimX - ball.x, aimZ - ball.z);
    if (dir.x == 0 && dir.z == 0)
        dir = M3DXVector3(line > 0 ? 4096 : -4096, 0, 0);
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(dir.x, dir.z);
    m_bLastTouchNotFoot = 0;
    // 6371 is about 35 degrees in units of 65536 to the circle. The angle is fixed, so power alone
    // decides how high and how far the lob goes.
    const int kElevation = 6371;
    const int cs = FX_CosIdx(kElevation), sn = FX_SinIdx(kElevation);
    const int w = CVectorHelper::Sqrt(18000 * power + 270000) * 8 / 7;
    const int F0 = (3 * ((w * cs) >> 12)) >> 1;
    int F = (3 * F0) >> 1;
    int v = -((3 * ((3 * ((w * sn) >> 12)) >> 1)) >> 1);
    int d = angleAdd;
    int S = 0;
    // The sign of the angle add carries over to the side speed. With F0 = 1100, d = 100 gives 307
    // - 256 = 51, then 76 after the 3/2 scale, while d = -100 gives -65.
    if (d != 0) {
        // The side speed grows without bound as the forward speed nears the
        // angle add: the curve ends there.
        if (F0 - d <= 0)
            d = 0;
        else
            S = (int)std::min<int64_t>((3 * (((int64_t)F0 + d) * 256 / (F0 - d) - 256)) >> 1, 1 << 20);
    }
    int hgt = ball.y;
    M3DXVector3 prev(ball.x, 0, ball.z);
    int R = 4500, G = 40;
    bool bounced = false, rolling = false;
    int count = 0;
    for (int i = 0; i < kMaxTrajectory; ++i) {
        // Bend the direction by the side step.
        const bool sideA = (int64_t)dir.x * dir.z <= 0;
        // The side vector is picked by quadrant so that a positive S turns the ball toward the
        // line straight along x, and a negative S away from it, whichever goal is attacked.
        const int sx = sideA ? -dir.z : dir.z, sz = sideA ? dir.x : -dir.x;
        M3DXVector3 nd((int32_t)(((int64_t)dir.x * F + (int64_t)sx * S) / 4096), 0,
                       (int32_t)(((int64_t)dir.z * F + (int64_t)sz * S) / 4096));
        const int vStart = v;
        hgt -= v;
        bool ground = false;
        if (hgt < 0) {
            hgt = 0;
            ground = true;
            // The bounce keeps two thirds of the fall speed, so 600 down becomes 400 up. Touching
            // the ground also ends the curve for good.
            v = (F != 0 && v > 1) ? -(2 * v / 3) : 0;
            rolling = v == 0;
            d = 0;
            S = 0;
            if (!bounced) {
                bounced = true;
                F = 25 * F / 32;
                m_nTargetFrame = i;
            }
            if (i >= 1) {
                // After landing the ball spins backward at nine times its forward speed, held at
                // -9000, which is reached from a speed of 1000.
                R = -9 * F;
                if (Abs(R) > 9000)
                    R = -9000;
            }
        } else if (hgt == 0) {
            ground = true;
        }
        M3DXVector3 ndir = GroundDir(nd.x, nd.z);
        if (ndir.x == 0 && ndir.z == 0)
            ndir = dir;
        M3DXVector3 en = prev + Along(ndir, F);
        en.y = hgt;
        if (i >= 1) {
            m_FrameAngles[i].roll = (int16_t)(m_FrameAngles[i - 1].roll + R);
            m_FrameAngles[i].tilt = (int16_t)(d == 0 ? -32768 : (d < 0 ? 10000 : -10000));
        }
        WriteEntry(i, en);
        if (bounced && m_nTargetFrame == i)
            m_TargetPos = en;
        count = i + 1;
        prev = M3DXVector3(en.x, 0, en.z);
        dir = ndir;
        // Gravity is judged on vStart, the speed before any bounce in this frame. A rise at 300
        // loses 67 + 20 = 87, and a fall at 300 gains 135 - 15 = 120, so the gain shrinks as the
        // fall gets faster.
        v = rolling ? 0 : v + (vStart < 0 ? 67 - vStart / 15 : 135 - vStart / 20);
        const int T = SqrtSum((int64_t)F * F, (int64_t)S * S);
        if (T < 10)
            G = 1;
        else if (T <= 799)
            G = (31 * T - 310) / 790 + 1;
        // The loss applies to the combined forward and side speed: 10 in the air, and on the
        // ground G, which stays at 40 until the speed drops below 800.
        int T2 = ground ? T - G : T - 10;
        if (T2 < 0)
            T2 = 0;
        if (v == 0 && hgt == 0 && T2 == 0)
            break;
        F = SqrtSum((int64_t)T2 * T2, (int64_t)S * S);
        // The side speed is worked out anew from the slower F, so the curve tightens as the ball
        // slows. For a positive d it ends once F is no longer above d.
        if (d != 0 && F - d > 0)
            S = (int)std::min<int64_t>(((int64_t)F + d) * 256 / (F - d) - 256, 1 << 20);
        else {
            d = 0;
            S = 0;
        }
    }
    // A lob still in the air when the table is full has no landing frame, so its last entry
    // becomes the target.
    if (!bounced && count > 0) {
        m_nTargetFrame = count - 1;
        m_TargetPos = m_Trajectory[count - 1];
    }
    FinishPath(count);
}
