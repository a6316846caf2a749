// The ball's integer flight paths and deflections.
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
// Integer flight paths and deflections

void CFootBall::CalFuturePhysicalInfo(M3DXVector3* position, M3DXVector3* velocity, int degrees)
{
    // The path is written from the current frame onward, so callers set m_nCurFrame first: 0 for a
    // fresh deflection, the last curve frame for a long pass.
    const int first = Min(Max(m_nCurFrame, 0), kMaxTrajectory - 1);
    const M3DXVector3 start = *position;
    const M3DXVector3 vel = *velocity;
    const int weather = Weather();
    // The sum of squares is capped at the largest 32-bit value, since a fast ball could overflow
    // it before the root is taken.
    const int hs = CVectorHelper::Sqrt((int)std::min<int64_t>((int64_t)vel.x * vel.x + (int64_t)vel.z * vel.z,
                                                               0x7FFFFFFF));
    int speed = hs * (weather == 1 ? 16 : (weather == 2 ? 19 : 21)) / 32;
    int v = -(vel.y * (weather == 0 ? 10 : 9) / 16);  // downward
    const bool longPass = m_Status.m_State == FOOTBALL_STATE_LONG_PASS;
    // Negative v is upward. A slow long pass takes its lift from its ground speed instead of from
    // vel.y: 390 up at speed 0, 600 at 808, and close to 840 just below 1731.
    if (longPass && speed < 1731)
        v = -600 - (240 * speed - 193920) / 923;
    const M3DXVector3 hdir = CVectorHelper::Vec3FromVecAndDegree(M3DXVector3(vel.x, 0, vel.z),
                                                                 (int)((int64_t)(360 - degrees) * 65536 / 360));
    const M3DXVector3 dir = GroundDir(hdir.x, hdir.z);
    const int kb = weather == 1 ? 10 : (weather == 2 ? 12 : 14);
    const int kg = weather == 1 ? 66 : (weather == 2 ? 45 : 51);
    const int kg750 = weather == 1 ? 106 : (weather == 2 ? 85 : 91);
    // A target frame from 0 to first + 1 is kept, as the long pass needs because it has already
    // chosen one on its curve. A later value, such as the kMaxTrajectory set for a hit, gives way
    // to the first bounce.
    const int heldTarget = m_nTargetFrame;
    bool bounced = false, rolling = false;
    int hgt = start.y;
    int64_t dist = 0;
    m_Trajectory[first] = start;
    CheckDestPoint(first);
    int count = first + 1;
    for (int j = first + 1; j < kMaxTrajectory; ++j) {
        if (!rolling)
            hgt -= v;
        dist += speed;
        if (hgt < 0) {
            hgt = 0;
            if (speed != 0 && v > 1) {
                // The bounce keeps kb sixteenths of the fall speed, so v = 160 with kb = 14
                // becomes -140. Without ground speed, or with v at 1 or less, the ball rolls for
                // the rest of the path.
                v = -((kb * v) >> 4);
            } else {
                v = 0;
                rolling = true;
            }
            if (!bounced) {
                bounced = true;
                if (!(heldTarget >= 0 && heldTarget <= first + 1)) {
                    m_nTargetFrame = j;
                    // This zero is a placeholder: the position for frame j is worked out further
                    // down, and the target is filled in from it there.
                    m_TargetPos = M3DXVector3(0, 0, 0);
                }
            }
        }
        m_FrameAngles[j].roll = (int16_t)(m_FrameAngles[j - 1].roll + Min(22 * speed, 9000));
        m_FrameAngles[j].tilt = 0;
        M3DXVector3 e = start + Along(dir, (int)dist);
        e.y = hgt;
        m_Trajectory[j] = e;
        if (bounced && m_nTargetFrame == j)
            m_TargetPos = M3DXVector3(e.x, 0, e.z);
        CheckDestPoint(j);
        count = j + 1;
        // Ground loss grows with speed: with kg = 51, a speed of 400 loses 2 + 27 = 29 a frame,
        // while 750 and above lose the flat kg750. In the air the loss is 22.
        if (hgt == 0)
            speed -= speed < 750 ? 2 + kg * (speed - 1) / 749 : kg750;
        else
            speed -= 22;
        if (speed < 0)
            speed = 0;
        // Rising costs about twice the speed that falling adds, so the climb is shorter in time
        // than the drop from the same height.
        if (!rolling)
            v += v < 0 ? (longPass ? 134 : 201) : (longPass ? 68 : 102);
        if (speed == 0 && hgt == 0 && (v == 0 || rolling))
            break;
    }
    m_nFrameCount = count;
    if (!bounced && m_nTargetFrame > count - 1) {
        m_nTargetFrame = count - 1;
        m_TargetPos = m_Trajectory[count - 1];
    }
}

void CFootBall::SetBallOutTo_Reflect_Hit(M3DXVector3* position, M3DXVector3* velocity)
{
    m_pBallChaser = nullptr;
    m_bLastTouchNotFoot = 1;
    SetBallState(FOOTBALL_STATE_REFLECT);
    // A negative destination frame means none is known yet. If it is still negative once the path
    // is built, the last entry is used below.
    m_nDestFrame = -1;
    m_nCurFrame = 0;
    m_nTargetFrame = kMaxTrajectory;
    M3DXVector3 p = position ? *position : m_Status.m_Position;
    M3DXVector3 v = velocity ? *velocity : M3DXVector3();
    CalFuturePhysicalInfo(&p, &v, 0);
    m_nCurFrame = 0;
    m_nFrameMs = 0;
    m_Status.m_Position = m_Trajectory[0];
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(v.x, v.z);
    if (m_nDestFrame < 0 && m_nFrameCount > 0) {
        m_nDestFrame = m_nFrameCount - 1;
        m_DestPos = m_Trajectory[m_nDestFrame];
    }
}

// Builds the pass in two joined parts: a Bezier curve of m steps, then the bounce and roll from
// CalFuturePhysicalInfo, which takes over at the curve's last entry. Here c adds to the base value
// for the arc, d bends the departure and e the arrival, both in degrees.
bool CFootBall::SetBallOutTo_LongPassInteger(int x, int z, int c, int d, int e, bool f)
{
    const M3DXVector3 ball = m_Status.m_Position;
    const M3DXVector3 A(x - ball.x, 0, z - ball.z);
    const int L = GroundLength(A.x, A.z);
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(A.x, A.z);
    CPlayer* passer = Share() ? Share()->m_pLastKicker : nullptr;
    if (!passer)
        passer = Kicker();
    const int pb = Behaviour(passer);
    const bool longThrow = pb == 169 || pb == 170;
    int t = Min(Max(L / 7, 3000), 20000) + c;
    if (f && longThrow)
        t = 3 * t / 4;
    if (t < 0)
        t = 0;
    // n is the flight time in 1/256 of a frame, a rise term plus a fall term. For L = 70000 and c
    // = 0, t is 10000 and the terms are about 3210 and 4655, which gives m = 30 steps.
    int n = CVectorHelper::Sqrt((t / 134) * 139264) + CVectorHelper::Sqrt((t / 68) * 147456);
    // Short passes hang longer, by one whole frame for each full 10000 that 3 * L / 2 lies below
    // 100000: L = 20000 adds 7 frames.
    if (3 * L / 2 < 100000)
        n += ((100000 - 3 * L / 2) / 10000) * 256;
    if (IsKeeper(passer) && longThrow)
        n = 2 * n / 3;
    int n2 = n;
    if (f && !longThrow) {
        const int t2 = 5 * t / 3;
        // Only the arc height uses n2; the number of frames still comes from n. With t = 10000 the
        // height H falls from about 14000 to about 7400, a flatter ball with the same flight time.
        n2 = CVectorHelper::Sqrt((t2 / 134) * 139264);
    }
    const int H = n2 * 134 / 75;
    const auto rot = [](const M3DXVector3& v, int deg) {
        return CVectorHelper::Vec3FromVecAndDegree(v, (int)((int64_t)deg * 65536 / 360));
    };
    const M3DXVector3 a1 = rot(A, d), a2 = rot(A, 360 - e);
    m_BezierCtrl[0] = ball;
    m_BezierCtrl[1] = M3DXVector3(ball.x + ((a1.x * 80) >> 8), H, ball.z + ((a1.z * 80) >> 8));
    m_BezierCtrl[2] = M3DXVector3(x - ((a2.x * 70) >> 8), H, z - ((a2.z * 70) >> 8));
    m_BezierCtrl[3] = M3DXVector3(x, 0, z);
    m_nFrameCount = 0;
    m_nCurFrame = 0;
    const int m = Max(n >> 8, 1);
    m_Bezier[0].InitializeBezier(m_BezierCtrl, m);
    m_nCurFrame = m_Bezier[0].ComputeBezierPoints(m_Trajectory, 0, kMaxTrajectory);
    if (m_nCurFrame == 0) {
        // The curve does not fit the table: the ball stays where it is.
        m_Trajectory[0] = ball;
        FinishPath(1);
        return false;
    }
    const int cs = FX_CosIdx((int)((int64_t)d * 65536 / 360) & 0xFFFF);
    for (int i = 1; i <= m; ++i) {
        // A curve angle with no cosine adds no roll.
        const int add = cs != 0 ? 24576000 / cs : 0;
        m_FrameAngles[i].roll = (int16_t)(m_FrameAngles[i - 1].roll + add);
        m_FrameAngles[i].tilt = (int16_t)(d == 0 ? -32768 : (d > 0 ? -10000 : 10000));
        CheckDestPoint(i);
    }
    // Searching back from the landing finds the last stretch in which the ball stays at or below
    // limitH, and its first frame becomes the target. If no searched entry is higher, the target
    // is the landing frame m.
    const int limitH = m_Status.m_State == FOOTBALL_STATE_CROSS ? 5500 : 2500;
    int tf = m;
    for (int i = m - 2; i >= 0; --i)
        if (m_Trajectory[i].y > limitH) {
            tf = i + 1;
            break;
        }
    m_nTargetFrame = tf;
    m_TargetPos = M3DXVector3(m_Trajectory[tf].x, 0, m_Trajectory[tf].z);
    m_CurveExitStep = m_Trajectory[m] - m_Trajectory[m - 1];
    M3DXVector3 endPos = m_Trajectory[m];
    M3DXVector3 exitStep = m_CurveExitStep;
    // The current frame must be m here: CalFuturePhysicalInfo starts writing there and leaves the
    // target alone because tf is not beyond m. It goes back to 0 once the roll is added.
    m_nCurFrame = m;
    CalFuturePhysicalInfo(&endPos, &exitStep, e);
    m_Status.m_Position = m_Trajectory[1];
    m_nCurFrame = 0;
    m_nFrameMs = GetTickTimeOffset();
    if (m_nDestFrame < 0 && m_nFrameCount > 0) {
        m_nDestFrame = m_nFrameCount - 1;
        m_DestPos = m_Trajectory[m_nDestFrame];
    }
    return true;
}

void CFootBall::SetBallOutTo_ShootInteger(int x, int z, int c, int d, int e, int f, signed char retry)
{
    const M3DXVector3 ball = m_Status.m_Position;
    const int line = x > 0 ? kGoalLineX : -kGoalLineX;
    int aimX = line;
    if ((line > 0 && ball.x > line) || (line < 0 && ball.x < line))
        aimX = 2 * ball.x - line;
    M3DXVector3 dir = GroundDir(aimX - ball.x, z - ball.z);
    if (dir.x == 0 && dir.z == 0)
        dir = M3DXVector3(line > 0 ? 4096 : -4096, 0, 0);
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(dir.x, dir.z);
    int elevDeg;
    if (d <= 0) {
        elevDeg = d;
    } else if (c < 20) {
        elevDeg = 0;
    } else {
        const int mm = MatchState() == MATCH_STATE_PENALTY ? 19 : 24;
        elevDeg = ((c - 25 + d) * mm) / 80;
    }
    int elev = (int)((int64_t)elevDeg * 65536 / 360) & 0xFFFF;
    // A lifted shot of enough power leaves at no less than 6 degrees, which is 1092 in units of
    // 65536 to the circle.
    if (d > 0 && c >= 20 && elevDeg < 6)
        elev = 1092;
    CPlayer* k = Kicker();
    int K = 5000;
    if (k) {
        const int b1 = Ability(k, 1);
        // Ability 60 gives 4000 by the formula too, so the floor joins it without a jump. A
        // missing kicker counts like ability 80, which gives 5000.
        K = b1 < 60 ? 4000 : 50 * b1 + 1000;
    }
    const int W = 2 * CVectorHelper::Sqrt((c + 70) * K);
    const int cs = FX_CosIdx(elev), sn = FX_SinIdx(elev);
    const int F0 = (3 * (int)(((int64_t)cs * ((((3 * e) >> 1) + 100) * W / 100)) >> 12)) >> 1;
    // Slower shots bend more: f = 500 with F0 = 1900 gives 500 * 1000 / 1000 = 500, then 750 after
    // the 3/2 scale. From F0 = 2900 up there is no side speed at the start.
    int S = (f == 0 || F0 > 2899) ? 0 : (3 * (Abs(f) * (2900 - F0) / 1000)) >> 1;
    int F = (3 * F0) >> 1;
    int v = -((3 * ((3 * ((W * sn) >> 12)) >> 1)) >> 1);
    int R = 2475, G = 69;
    int curve = f;
    bool bounced = false, rolling = false;
    int hgt = ball.y;
    M3DXVector3 prev(ball.x, 0, ball.z);
    const bool cpu = k && !k->m_pInput;
    int count = 0;
    for (int i = 0; i < kMaxTrajectory; ++i) {
        const int g = v < 0 ? 45 - v / 15 : 45 + v / 12;
        const int sx = curve > 0 ? -dir.z : dir.z, sz = curve > 0 ? dir.x : -dir.x;
        M3DXVector3 nd((int32_t)(((int64_t)dir.x * F + (int64_t)sx * S) / 4096), 0,
                       (int32_t)(((int64_t)dir.z * F + (int64_t)sz * S) / 4096));
        // A curved shot without player input is checked as it passes the aim line, between the two
        // entries before this one. It is then rebuilt once with a shifted aim; retry = 1 stops a
        // second correction.
        if (cpu && curve != 0 && retry == 0 && i >= 2) {
            const int a = Abs(m_Trajectory[i - 2].x), b = Abs(m_Trajectory[i - 1].x);
            if (a < Abs(aimX) && Abs(aimX) < b) {
                // The aim moves 3/5 of the miss to the other side: with z = 0 and a crossing at z
                // = 1000, the new aim is -600.
                const int nz = z + 3 * (z - m_Trajectory[i - 1].z) / 5;
                SetBallOutTo_ShootInteger(aimX, nz, c, d, (3 * e) >> 1, f, 1);
                return;
            }
        }
        if (!rolling)
            hgt -= v;
        if (hgt < 0) {
            v = (F != 0 && v > 1) ? -(v >> 1) : 0;
            rolling = v == 0;
            if (!bounced) {
                bounced = true;
                F = 25 * F / 32;
                m_nTargetFrame = i;
            }
            hgt = 0;
            curve = 0;
            if (i >= 1) {
                // The first ground contact turns the roll backward, since R goes from 2475 to a
                // negative value, held at -9000 for fast balls.
                R = (-81 * F) >> 2;
                if (Abs(R) > 9000)
                    R = -9000;
            }
        }
        if (i >= 1) {
            m_FrameAngles[i].roll = (int16_t)(m_FrameAngles[i - 1].roll + R);
            m_FrameAngles[i].tilt = (int16_t)(curve == 0 ? -32768 : (curve < 0 ? 10000 : -10000));
        }
        M3DXVector3 ndir = GroundDir(nd.x, nd.z);
        if (ndir.x == 0 && ndir.z == 0)
            ndir = dir;
        M3DXVector3 en = prev + Along(ndir, F);
        en.y = hgt;
        WriteEntry(i, en);
        if (bounced && m_nTargetFrame == i)
            m_TargetPos = en;
        count = i + 1;
        prev = M3DXVector3(en.x, 0, en.z);
        dir = ndir;
        const int T = SqrtSum((int64_t)F * F, (int64_t)S * S);
        if (T <= 9)
            G = 1;
        else if (T <= 1199)
            G = (29 * T - 290) / 790 + 2;
        int T2 = hgt == 0 ? T - G : T - 33;
        if (T2 < 0)
            T2 = 0;
        if ((v == 0 || rolling) && hgt == 0 && T2 == 0)
            break;
        F = SqrtSum((int64_t)T2 * T2, (int64_t)S * S);
        // This is the starting side speed rule again for the larger F: 4350 is 2900 times the 3/2
        // that turned F0 into F. So a shot too fast to bend at first can start to curve as it
        // slows.
        S = (curve == 0 || F > 4349) ? 0 : Abs(curve) * (4350 - F) / 1000;
        if (!rolling)
            v += g;
    }
    if (!bounced && count > 0) {
        m_nTargetFrame = count - 1;
        m_TargetPos = m_Trajectory[count - 1];
    }
    FinishPath(count);
}
