// The ball against the posts, the bar, the nets and the boards.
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
// Posts, bar, nets and boards

void CFootBall::GetBallPassPoint(const M3DXVector3* from, const M3DXVector3* to, M3DXVector3* out)
{
    // A move with no change in x would divide by zero below, so the start point is returned as it
    // is.
    if (from->x == to->x) {
        *out = *from;
        return;
    }
    // The line is picked from the half the move starts in. The fraction t isn't clamped, so the
    // result lies on the move only when the caller already knows that the line was crossed.
    const int line = from->x < 0 ? -kGoalLineX : kGoalLineX;
    const double t = (double)(line - from->x) / (double)(to->x - from->x);
    *out = M3DXVector3(line, from->y + (int32_t)((to->y - from->y) * t), from->z + (int32_t)((to->z - from->z) * t));
}

int CFootBall::PostHitRotation(int D, int cz)
{
    // D is the distance from the post's centre and 65536 is a full turn. A dead-centre hit (D = 0)
    // gives -32768, a half turn straight back; D = kPostRadius / 2 gives -16384, a quarter turn; D
    // = kPostRadius gives 0, so a graze passes on unturned.
    int h = (D - kPostRadius) * 32768 / kPostRadius;
    if ((cz >= -10139 && cz <= -1) || cz > kPostZ)
        h = -h;
    // The angle wraps into 16 bits. A flipped half turn of +32768 comes back as -32768, which is
    // the same direction.
    return (int)(int16_t)(uint16_t)(h & 0xFFFF);
}

int CFootBall::JudgeEnvironmentReflect()
{
    // Both positions are copied because the reflect calls below rebuild the ball's path and may
    // move it while C and the tests still need the old values.
    const M3DXVector3 prev = m_Status.m_PrevPosition;
    const M3DXVector3 cur = m_Status.m_Position;
    // The frame is tested just for moves that start inside the goal line and end beyond it. A ball
    // that is already behind the line skips the posts and the bar.
    if (Abs(cur.x) > kGoalLineX && Abs(prev.x) <= kGoalLineX - 1) {
        M3DXVector3 C;
        GetBallPassPoint(&prev, &cur, &C);
        const int az = Abs(C.z);
        bool hit = false;
        // The post and bar tests can't both match: a post needs az above kPostBandMin, the bar
        // needs az at or below it.
        if (C.y < kPostHeight && az > kPostBandMin && az <= kPostBandMax) {
            // A post: the move and its speed turn about the vertical axis.
            const int D = Abs(az - kPostZ);
            const int h = PostHitRotation(D, C.z);
            // The rest is the part of the move past the crossing point. Turning it along with the
            // speed keeps the distance travelled, so the ball doesn't lose ground on the frame of
            // the hit.
            M3DXVector3 rest = cur - C;
            M3DXVector3 vel = m_Status.m_Velocity;
            // The vertical speed is taken out before the turn and put back after it, so a post
            // changes the ball's heading but not its climb or fall.
            const int vy = vel.y;
            vel.y = 0;
            rest = CVectorHelper::Vec3FromVecAndDegree(rest, h);
            vel = CVectorHelper::Vec3FromVecAndDegree(vel, h);
            vel.y = vy;
            M3DXVector3 np = C + rest;
            SetBallOutTo_Reflect_Hit(&np, &vel);
            UpdateFootBallAnimationInfo();
            hit = true;
        } else if (az <= kPostBandMin && C.y >= kBarLow && C.y <= kBarHigh) {
            const int L = Abs(C.y - kBarHeight);
            if (L <= kBarRadius - 1) {
                // The turn grows from the bar's edge to its centre. With L = kBarRadius - 1, S is
                // 64, about a third of a degree. The middle values snap to 8192 (45 degrees) or
                // 24576 (135 degrees). S is a multiple of 64, so the 16383 between two bands can't
                // occur.
                const int S = (kBarRadius - L) * 64;
                int g;
                if (S <= 8192)
                    g = S;
                else if (S >= 8193 && S <= 16382)
                    g = 8192;
                else if (S >= 16384 && S <= 24512)
                    g = 24576;
                else
                    g = S;
                // Work toward the goal (+u); under the bar the ball turns down.
                const int sign = C.x > 0 ? 1 : -1;
                // A positive angle lifts a goalward ball, a negative one presses it down. Above
                // the centre with g = 8192, a flat vector of u = 400 becomes about 282 goalward
                // and 282 up.
                const double phi = (C.y < kBarHeight ? -1.0 : 1.0) * g * kTwoPi / 65536.0;
                const double c = std::cos(phi), s = std::sin(phi);
                auto turn = [&](M3DXVector3 v) {
                    // Multiplying x by the goal's sign on the way in and out lets one rotation
                    // serve both ends of the pitch.
                    const double u = (double)v.x * sign, y = v.y;
                    return M3DXVector3((int32_t)((u * c - y * s) * sign), (int32_t)(u * s + y * c), v.z);
                };
                M3DXVector3 rest = turn(cur - C);
                M3DXVector3 vel = turn(m_Status.m_Velocity);
                // A glancing hit gets an extra goalward push and a full one a push back to the
                // field. For g = 4096 the push is 500, for g = 24576 it is 1000 the other way, and
                // for g = 32768 it fades to 0.
                if (g <= 8192)
                    vel.x += sign * (1000 * g / 8192);
                else if (g >= 24576)
                    vel.x -= sign * (1000 * Abs(g - 32768) / 8192);
                vel = M3DXVector3(vel.x / 2 + vel.x / 4, vel.y / 2 + vel.y / 4, vel.z / 2 + vel.z / 4);
                // Integer division can round a very slow ball down to nothing. The substitute
                // speed keeps it from stopping on the bar.
                if (vel.x == 0 && vel.y == 0 && vel.z == 0)
                    vel = M3DXVector3(300, 30, 300);
                M3DXVector3 np = C + rest;
                // An end height inside the bar's own band is moved just below or just above it, so
                // the next move doesn't start level with the bar.
                if (np.y >= 6390 && np.y <= 6409)
                    np.y = np.y < kBarHeight ? 6390 : 6410;
                SetBallOutTo_Reflect_Hit(&np, &vel);
                hit = true;
            }
        }
        if (hit) {
            PostOrBarHitSounds();
            return 1;
        }
    }
    // Reached when neither post nor bar was hit. The argument tells the goal at minus x from the
    // one at plus x.
    if (Abs(cur.x) > 135424)
        ImpactDetect_GoalGate(cur.x < 1 ? 1 : 0);
    // A net rebound restarts from the move's start, so the boards see no
    // second crossing of the same move.
    if (Abs(cur.x) > kGoalLineX || Abs(cur.z) > kTouchLineZ)
        ImpactDetect_Adv();
    // The result reports a hit on the frame alone; rebounds from the nets and boards also end in
    // 0.
    return 0;
}

void CFootBall::PostOrBarHitSounds()
{
    if (CGoalRatingManager* r = CGoalRatingManager::GetInstance())
        r->AddPostHitCounter();
    m_pOutlet->PlaySFX(*this, SFX_HIT_GOALPOST);
    m_pOutlet->PlayStream(*this, Math::PresentationRandom(100) < 51 ? VFX_STRIKE_RICOCHET : VFX_GOAL_POST);
    CTeam* t0 = m_pTeamManager ? m_pTeamManager->GetTeam(0) : nullptr;
    // True when the ball is at the end team 0 defends, which picks the crowd's reaction. Without a
    // team 0 the excited sounds are used.
    const bool team0End = t0 && (DefendsPlusX(t0) == (m_Status.m_Position.x > 0));
    if (team0End)
        m_pOutlet->PlaySFX(*this, SFX_CROWD_NEGATIVE_B);
    else
        m_pOutlet->PlaySFX(*this, Math::PresentationRandom(1) ? SFX_CROWD_EXCITEMENT_B : SFX_CROWD_EXCITEMENT_A);
}

int CFootBall::BallCollideGoalNetFirstPlane(const M3DXVector3& from, const M3DXVector3& to, M3DXVector3& hit)
{
    hit = M3DXVector3();
    struct Cut {
        int plane;
        double t;
        double x, y, z;
    };
    // Four slots are enough, since back, two sides and roof are each tried at most once. The
    // planes are those of the goal at plus x, so the caller has to mirror the move first.
    Cut cuts[4];
    int n = 0;
    const double fx = from.x, fy = from.y, fz = from.z;
    const double dx = (double)to.x - fx, dy = (double)to.y - fy, dz = (double)to.z - fz;
    auto at = [&](int plane, double t) {
        // Only crossings within the move itself count, both ends included. Without the check a
        // plane far ahead of the ball would be taken for a hit.
        if (t < 0.0 || t > 1.0)
            return;
        const double x = fx + dx * t, y = fy + dy * t, z = fz + dz * t;
        bool ok = false;
        switch (plane) {
        case NET_PLANE_BACK: ok = std::fabs(z) < 10141.0 && y >= 0.0 && y <= kBarHeight; break;
        case NET_PLANE_SIDE_MINUS_Z:
        case NET_PLANE_SIDE_PLUS_Z: ok = x >= kGoalLineX && x <= kNetBackX && y >= 0.0 && y <= kBarHeight; break;
        case NET_PLANE_ROOF: ok = x >= kGoalLineX && x <= kNetBackX && std::fabs(z) <= kPostZ; break;
        }
        if (ok)
            cuts[n++] = Cut{plane, t, x, y, z};
    };
    // A move parallel to a plane can't cross it, and skipping it avoids a division by zero. The
    // same holds for the z and y tests below.
    if (dx != 0.0)
        at(NET_PLANE_BACK, (kNetBackX - fx) / dx);
    if (dz != 0.0) {
        at(NET_PLANE_SIDE_MINUS_Z, (-kPostZ - fz) / dz);
        at(NET_PLANE_SIDE_PLUS_Z, (kPostZ - fz) / dz);
    }
    if (dy != 0.0)
        at(NET_PLANE_ROOF, (kBarHeight - fy) / dy);
    if (n == 0)
        return NET_PLANE_NONE;
    // The smallest t is the first plane the ball reaches.
    int a = 0;
    for (int i = 1; i < n; ++i)
        if (cuts[i].t < cuts[a].t)
            a = i;
    // The runner-up is needed to notice a ball that reaches two planes at once, which means a seam
    // of the net.
    int b = -1;
    for (int i = 0; i < n; ++i)
        if (i != a && (b < 0 || cuts[i].t < cuts[b].t))
            b = i;
    hit = M3DXVector3((int32_t)cuts[a].x, (int32_t)cuts[a].y, (int32_t)cuts[a].z);
    if (b >= 0 && std::fabs(cuts[b].t - cuts[a].t) < 1e-9) {
        int p = cuts[a].plane, q = cuts[b].plane;
        // Sorting the pair lets one test cover both orders. It relies on the NET_PLANE values
        // rising from back through the minus z side and the plus z side to the roof.
        if (p > q)
            std::swap(p, q);
        if (p == NET_PLANE_BACK && q == NET_PLANE_SIDE_MINUS_Z)
            return NET_EDGE_BACK_MINUS_Z;
        if (p == NET_PLANE_BACK && q == NET_PLANE_SIDE_PLUS_Z)
            return NET_EDGE_BACK_PLUS_Z;
        if (p == NET_PLANE_BACK && q == NET_PLANE_ROOF)
            return NET_EDGE_BACK_ROOF;
        if (p == NET_PLANE_SIDE_MINUS_Z && q == NET_PLANE_ROOF)
            return NET_EDGE_MINUS_Z_ROOF;
        if (p == NET_PLANE_SIDE_PLUS_Z && q == NET_PLANE_ROOF)
            return NET_EDGE_PLUS_Z_ROOF;
    }
    return cuts[a].plane;
}

int CFootBall::ImpactDetect_GoalGate(int minusX)
{
    // Work in the +x goal.
    const int m = minusX ? -1 : 1;
    const M3DXVector3 rp = m_Status.m_PrevPosition, rc = m_Status.m_Position;
    // The move is mirrored in x for the goal at minus x; rebuild mirrors the results back before
    // they reach the ball.
    const M3DXVector3 prev(rp.x * m, rp.y, rp.z), cur(rc.x * m, rc.y, rc.z);
    if (cur.x < kGoalLineX)
        return 0;
    // The velocity is the last update's displacement: after a long frame it
    // spans many path entries, while the rebound path below steps it once per
    // entry. Bound it to the fastest ball the kicks can give, so the rebound
    // stays inside the stadium whatever the frame time was.
    const auto bound = [](int32_t v) { return Min(Max(v, -kMaxNetInSpeed), kMaxNetInSpeed); };
    M3DXVector3 vel(bound(m_Status.m_Velocity.x * m), bound(m_Status.m_Velocity.y), bound(m_Status.m_Velocity.z));
    M3DXVector3 hit;
    const int plane = BallCollideGoalNetFirstPlane(prev, cur, hit);
    auto rebuild = [&](M3DXVector3 pos, M3DXVector3 v, signed char onRoof, signed char friction) {
        M3DXVector3 rpos(pos.x * m, pos.y, pos.z);
        M3DXVector3 rv(v.x * m, v.y, v.z);
        SetBallOutTo_Reflect_Net(&rpos, &rv, onRoof, friction);
        return 1;
    };
    switch (plane) {
    case NET_PLANE_BACK: {
        // The limits here are a little tighter than those of the plane search, so a hit right at a
        // seam is let through without a rebound.
        if (Abs(hit.z) > 10139 || hit.y >= kBarHeight)
            return 0;
        m_pOutlet->NetHit(*this, minusX, NET_BACK, hit.y, hit.z, cur.x - prev.x);
        // Close to a side net and still heading for it, the ball is turned inward. The 64-bit
        // product can't overflow.
        if (Abs(cur.z) > 9471 && (int64_t)vel.z * cur.z > 0)
            vel.z = -vel.z;
        // The back net swallows the pace: a speed of 5000 is cut to 300, reversed to -300 and
        // quartered below to -75.
        vel.x = Min(Max(vel.x, -300), 300);
        vel.x = -vel.x;
        // A ball that started near a side net is sent to the middle, and below, one that started
        // just under the roof is sent down, so that the rebound doesn't run into the next net.
        if (Abs(prev.z) >= 9497)
            vel.z = prev.z > 0 ? -Abs(vel.z) : Abs(vel.z);
        if (prev.y >= 5401)
            vel.y = -Abs(vel.y);
        vel /= 4;
        // The rebound starts from the move's start and not from the hit point, which keeps the
        // ball on the side of the net it came from.
        return rebuild(prev, vel, 0, 1);
    }
    case NET_PLANE_SIDE_MINUS_Z:
    case NET_PLANE_SIDE_PLUS_Z: {
        if (hit.x > kNetBackX - 1 || hit.y >= kBarHeight)
            return 0;
        m_pOutlet->NetHit(*this, minusX, plane == NET_PLANE_SIDE_MINUS_Z ? NET_SIDE_MINUS_Z : NET_SIDE_PLUS_Z, hit.x,
                          hit.y, cur.z - prev.z);
        vel.z = -vel.z;
        if (prev.y >= 5401)
            vel.y = -Abs(vel.y);
        vel /= 2;
        return rebuild(prev, vel, 0, 1);
    }
    case NET_PLANE_ROOF: {
        if (Abs(prev.z) > 10139 || prev.x > kNetBackX - 1)
            return 0;
        const bool fromBelow =
            prev.y < kBarHeight || vel.y > 0 || (prev.y == kBarHeight && cur.y > kBarHeight);
        // Bit 0 is the newest sample pushed by UpdateGoalInfo. Both conditions must hold for a hit
        // from inside; otherwise the ball is treated as lying on top of the net.
        if ((m_nInGoalBits & 1) && fromBelow) {
            m_pOutlet->NetHit(*this, minusX, NET_ROOF, hit.x, hit.z, cur.y - prev.y);
            // Near a side net the ball is driven down and inward. In the middle the climb is
            // halved and reversed, so 400 becomes -200, and the halving below leaves -100.
            if (prev.z >= 9497)
                vel = M3DXVector3(vel.x, -Abs(vel.y), -Abs(vel.z));
            else if (prev.z <= -9497)
                vel = M3DXVector3(vel.x, -Abs(vel.y), Abs(vel.z));
            else
                vel = M3DXVector3(vel.x, -(vel.y >> 1), vel.z);
            vel /= 2;
            return rebuild(M3DXVector3(prev.x, kBarHeight - 1, prev.z), vel, 0, 1);
        }
        // The height 6401 is where this branch restarts the ball. Leaving it out, together with
        // small moves, keeps a ball already resting on the roof from shaking the net again and
        // again.
        if (Abs(cur.y - prev.y) > 90 && prev.y != 6401 && cur.y != 6401)
            m_pOutlet->NetHit(*this, minusX, NET_ROOF, hit.x, hit.z, cur.y - prev.y);
        // Slide on the roof along the path's current heading.
        M3DXVector3 seg;
        const int i = m_nCurFrame;
        // A step needs two path entries. At the path's start or past its end there is no earlier
        // entry to subtract, so the first step stands in.
        if (m_nFrameCount >= 2) {
            if (i <= 0 || i >= m_nFrameCount)
                seg = m_Trajectory[1] - m_Trajectory[0];
            else
                seg = m_Trajectory[i] - m_Trajectory[i - 1];
        }
        seg = M3DXVector3(seg.x * m, 0, seg.z);
        // The slide speed is held between 300 and 1000 without changing the heading. A step of
        // length 150 is doubled, one of 2000 is halved, and a ball with no heading slides at 300
        // toward the back.
        const int len = GroundLength(seg.x, seg.z);
        M3DXVector3 sv;
        if (len == 0)
            sv = M3DXVector3(300, 0, 0);
        else if (len < 300)
            sv = M3DXVector3(seg.x * 300 / len, 0, seg.z * 300 / len);
        else if (len > 1000)
            sv = M3DXVector3((int32_t)((int64_t)seg.x * 1000 / len), 0, (int32_t)((int64_t)seg.z * 1000 / len));
        else
            sv = seg;
        // Within 256 units of x 135424 the speed along x is replaced by a slow drift toward that
        // value: +128 from 135300, -128 from 135500.
        const int apx = Abs(prev.x);
        if (apx >= 135169 && apx <= 135423)
            sv.x = 128;
        else if (apx >= 135424 && apx <= 135679)
            sv.x = -128;
        // A quarter of the fall is returned as a small hop: a vertical speed of -400 gives 100
        // upward.
        sv.y = -(vel.y >> 1) / 2;
        return rebuild(M3DXVector3(prev.x, 6401, prev.z), sv, 1, 0);
    }
    case NET_EDGE_BACK_MINUS_Z:
    case NET_EDGE_BACK_PLUS_Z:
    case NET_EDGE_BACK_ROOF:
    case NET_EDGE_MINUS_Z_ROOF:
    case NET_EDGE_PLUS_Z_ROOF: {
        // On a seam the ball is turned only when it started within 255 units of the hit; from
        // further away the move goes on unchanged.
        const M3DXVector3 d = hit - prev;
        if (std::sqrt((double)d.x * d.x + (double)d.y * d.y + (double)d.z * d.z) > 255.0)
            return 0;
        // With two nets meeting there is no single plane to mirror in, so the ball is aimed at a
        // ground point inside the goal at speed 200, or straight away from that point when it came
        // from outside.
        const M3DXVector3 to = M3DXVector3(139136, 0, 0) - prev;
        const double l = std::sqrt((double)to.x * to.x + (double)to.y * to.y + (double)to.z * to.z);
        M3DXVector3 v;
        if (l > 0.0)
            v = M3DXVector3((int32_t)(to.x * 200.0 / l), (int32_t)(to.y * 200.0 / l), (int32_t)(to.z * 200.0 / l));
        if (!(m_nInGoalBits & 1))
            v = -v;
        return rebuild(prev, v, 0, 1);
    }
    default: return 0;
    }
}

void CFootBall::SetBallOutTo_Reflect_Net(M3DXVector3* position, M3DXVector3* velocity, signed char onRoof,
                                         signed char applyFriction)
{
    m_bLastTouchNotFoot = 1;
    m_pBallChaser = nullptr;
    // The old path is still in place here, so the sound has to be decided before the loop
    // overwrites it. A path that began beyond the goal line, such as an earlier rebound, stays
    // silent.
    if (Abs(m_Trajectory[0].x) <= kGoalLineX - 1)
        m_pOutlet->PlaySFX(*this, SFX_NET);
    // A negative value means no destination yet; the end of the function falls back to the last
    // entry if it is still negative then.
    m_nDestFrame = -1;
    const M3DXVector3 start = position ? *position : m_Status.m_Position;
    const M3DXVector3 v0 = velocity ? *velocity : M3DXVector3();
    SetBallState(FOOTBALL_STATE_REFLECT);
    m_bLooseRollPath = applyFriction ? 0 : 1;
    m_nFrameCount = 0;
    // Positions and speeds are 64-bit values with 32 fraction bits, so small friction steps add up
    // without rounding drift.
    const int64_t one = (int64_t)1 << 32;
    int64_t X = (int64_t)start.x * one, Y = (int64_t)start.y * one, Z = (int64_t)start.z * one;
    int64_t VX = (int64_t)v0.x * one, VY = (int64_t)v0.y * one, VZ = (int64_t)v0.z * one;
    const int weather = Weather();
    // The friction kept outside the middle band, in whole units.
    const int64_t wf = (int64_t)(weather == 1 ? 109 : (weather == 2 ? 81 : 87)) * one;
    int64_t fX = wf, fZ = wf;
    bool bounced = false;
    int count = 0;
    auto whole = [](int64_t v) { return (int32_t)(v >> 32); };
    for (int i = 0; i < kMaxTrajectory; ++i) {
        M3DXVector3 e(whole(X), whole(Y), whole(Z));
        // Only the recorded entry is lifted onto the roof; the simulated height Y goes on falling
        // underneath.
        if (onRoof && Abs(e.x) >= kGoalLineX && Abs(e.x) <= 143616 && Abs(e.z) <= 11264 && e.y < 6405)
            e.y = 6405;
        m_FrameAngles[i].tilt = 0;
        m_FrameAngles[i].roll = (int16_t)((i > 0 ? m_FrameAngles[i - 1].roll : 0) + 44 * whole(VX + VZ));
        // The ground step at the end of the pass uses the speed from before this pass's bounce and
        // friction.
        const int64_t vx0 = VX, vz0 = VZ;
        Y += VY;
        bool ground = Y == 0;
        if (Y < 0) {
            const int64_t prevFX = fX, prevFZ = fZ;
            // A bounce keeps three quarters of the fall: -400 becomes 300. A ball that is barely
            // falling or has no ground speed stops bouncing.
            if ((VY < 0 ? -VY : VY) <= one || (VX == 0 && VZ == 0))
                VY = 0;
            else
                VY = -((6 * VY) >> 3);
            Y = 0;
            ground = true;
            if (applyFriction) {
                // The shifts add up to fifteen sixteenths, so each landing takes 1600 down to
                // 1500.
                VX = VX + (VX >> 3) + (VX >> 4) - (VX >> 2);
                VZ = VZ + (VZ >> 3) + (VZ >> 4) - (VZ >> 2);
            }
            // The first landing becomes the target point. It uses the entry from just before the
            // ground was reached.
            if (!bounced) {
                bounced = true;
                m_nTargetFrame = i;
                m_TargetPos = e;
            }
            // The ball is at rest once speed and friction are both small. Friction starts at 81 or
            // more, so the first pass can't end the path, and without applyFriction it keeps that
            // value and the path runs to kMaxTrajectory.
            if (whole(VY) < 10 && Abs(whole(prevFX)) <= 6 && Abs(whole(prevFZ)) <= 6 && Abs(whole(VX)) <= 10 &&
                Abs(whole(VZ)) <= 10) {
                count = i;
                break;
            }
        }
        if (applyFriction) {
            if (ground) {
                auto fr = [&](int64_t v, int64_t& f) {
                    const int w = whole(v);
                    // Friction grows with speed: 500 loses 2.25 + 17 = 19.25 per entry, and below
                    // 10 the loss is 2. Outside these bands f keeps its previous value.
                    if ((w >= 10 && w <= 800) || (w <= -9 && w >= -799)) {
                        const int64_t av = v < 0 ? -v : v;
                        f = 2 * one + one / 4 + (((av - one) & ~(int64_t)0xFFFF) * 17) / 499;
                    } else if (w > -10 && w < 10) {
                        f = 2 * one;
                    }
                    // The loss stops at zero, so friction can't push the ball backward.
                    if (v > 0)
                        v = v - f < 0 ? 0 : v - f;
                    else if (v < 0)
                        v = v + f > 0 ? 0 : v + f;
                    return v;
                };
                VX = fr(VX, fX);
                VZ = fr(VZ, fZ);
            } else {
                fX = fZ = 0;
            }
        }
        // A rising ball is slowed by 135 per entry, while a falling or level one gains 90, which
        // makes the climb shorter than the drop.
        VY -= (VY > 0 ? 135 : 90) * one;
        X += vx0;
        Z += vz0;
        m_Trajectory[i] = e;
        CheckDestPoint(i);
        count = i + 1;
    }
    m_nFrameCount = count;
    m_nCurFrame = 0;
    m_nFrameMs = 0;
    if (count > 0)
        m_Status.m_Position = m_Trajectory[0];
    if (m_nDestFrame < 0 && count > 0) {
        m_nDestFrame = count - 1;
        m_DestPos = m_Trajectory[count - 1];
    }
    // A path without a landing uses its last entry as the target, so the target fields don't keep
    // values from the previous path.
    if (!bounced && count > 0) {
        m_nTargetFrame = count - 1;
        m_TargetPos = m_Trajectory[count - 1];
    }
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(v0.x, v0.z);
}

void CFootBall::ImpactDetect_Adv()
{
    if (m_pDevice && m_pDevice->GetMatchInfo()->m_nField44 == 16) {
        ImpactDetect_WallInTraining();
        return;
    }
    const M3DXVector3 p = m_Status.m_PrevPosition, c = m_Status.m_Position;
    if (c.y >= kBoardHeight)
        return;
    M3DXVector3 v = m_Status.m_Velocity;
    bool hit = false;
    // Ending exactly on the line counts as a crossing but starting on it doesn't, so a ball that
    // stopped on a board isn't turned twice. The 64-bit product avoids overflow.
    auto crossZ = [&](int line) { return (p.z - line) * (int64_t)(c.z - line) < 0 || (c.z == line && p.z != line); };
    auto crossX = [&](int line) { return (p.x - line) * (int64_t)(c.x - line) < 0 || (c.x == line && p.x != line); };
    const int ax = Abs(c.x), az = Abs(c.z);
    // The board at minus z runs the whole length, while the one at plus z has a gap where abs x is
    // below 65793. The end boards leave out the stretch around the goal.
    if ((crossZ(-kSideBoardZ) && ax <= 131071) || (crossZ(kSideBoardZ) && ax >= 65793 && ax <= 131071)) {
        v.z = -v.z;
        hit = true;
    } else if ((crossX(kEndBoardX) || crossX(-kEndBoardX)) && az >= 16641 && az <= 81919) {
        v.x = -v.x;
        hit = true;
    }
    if (!hit)
        return;
    // Half the speed is lost on a board; only the component across it was reversed.
    v /= 2;
    SetBallOutTo_Reflect_Hit(nullptr, &v);
}

void CFootBall::ImpactDetect_WallInTraining()
{
    const M3DXVector3 p = m_Status.m_PrevPosition, c = m_Status.m_Position;
    if (c.y >= kTrainingWallHeight)
        return;
    M3DXVector3 v = m_Status.m_Velocity;
    bool hit = false;
    auto crossZ = [&](int line) { return (p.z - line) * (int64_t)(c.z - line) < 0 || (c.z == line && p.z != line); };
    auto crossX = [&](int line) { return (p.x - line) * (int64_t)(c.x - line) < 0 || (c.x == line && p.x != line); };
    // The walls differ from the boards in their openings: here the minus z wall is open where abs
    // x is below 58625, and the other three have no gap.
    if ((crossZ(-kTrainingWallZ) && Abs(c.x) >= 58625) || crossZ(kTrainingWallZ)) {
        v.z = -v.z;
        hit = true;
    } else if (crossX(kTrainingWallX) || crossX(-kTrainingWallX)) {
        v.x = -v.x;
        hit = true;
    }
    if (!hit)
        return;
    v /= 2;
    SetBallOutTo_Reflect_Hit(nullptr, &v);
}
