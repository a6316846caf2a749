// The ball's float flight simulation and the physical set-up of passes and
// shots with their maluses.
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
// Float flight simulation

int CFootBall::PhysicSimulation(M3DXVector3f velocity, float spin, M3DXVector3* target, float height,
                                float entryScale, bool searchFlag)
{
    // Integrates from m_Status.m_Position in steps of 0.025 s, with 2560 units to the metre, and
    // overwrites m_Trajectory from entry 0. With a target it may return as soon as the answer is
    // known, leaving a partial path that has not gone through FinishPath. A search therefore has
    // to be followed by one run with a null target to lay down the path to be played.
    m_nDestFrame = -1;
    m_nTargetFrame = -999;
    m_TargetPos = m_Status.m_Position;
    const M3DXVector3& pos = m_Status.m_Position;
    float px = pos.x / 2560.0f, py = pos.y / 2560.0f, pz = pos.z / 2560.0f;
    float vx = velocity.x, vy = velocity.y, vz = velocity.z;
    float s = spin;
    // Written as a negated test so that a NaN scale is replaced too, not only zero and negative
    // ones.
    if (!(entryScale > 0.0f))
        entryScale = 0.01f;
    const float T = 0.05f * entryScale;
    float acc = T;
    // A height of -1 is a mode switch, not a height. Any other height, outside searchFlag mode,
    // makes a bounce cut the horizontal speed by the restitution factor instead of by one step of
    // ground friction. Search and final run need the same choice here, or the played path bounces
    // differently from the one that was searched.
    const bool useKH = height != -1.0f && !searchFlag;
    const float kH = Var(VAR_GROUND_RESTITUTION_H) / 1000.0f;
    const float restV = Var(VAR_GROUND_RESTITUTION_V) / 1000.0f;
    const float groundF = Var(VAR_GROUND_FRICTION) / 1000.0f;
    const float airF = Var(VAR_AIR_FRICTION) / 1000.0f;
    const float gravity = Var(VAR_GRAVITY) / 100.0f;
    const float dt = 0.025f;
    // Marker 0 waits for the first ground contact, 2 asks for the next stored entry to become the
    // target frame, and 1 means that is done. A ball that starts with no vertical speed skips the
    // wait, so entry 0 is its target frame.
    int marker = vy == 0.0f ? 2 : 0;
    bool bounced = false;
    float spinAngle = 0.0f;
    const bool search = target && (searchFlag || height != -1.0f);
    int count = 0;
    // Ground distance of the target from the start; the start is entry 0
    // once written.
    auto groundDist = [](const M3DXVector3& a, const M3DXVector3& b) {
        return std::sqrt((double)(a.x - b.x) * (a.x - b.x) + (double)(a.z - b.z) * (a.z - b.z));
    };
    // A step count safely above what 300 entries need at the smallest scale.
    const int maxSteps = 1 + (int)(kMaxTrajectory * (T / dt) + 2.0f) * 2;
    for (int step = 0; step < maxSteps && count < kMaxTrajectory; ++step) {
        // The sign of the new height picks the step: below zero is a bounce, above zero is flight,
        // and exactly zero is rolling. The exact zero works because both ground branches set py to
        // 0.0f.
        const float yN = py + vy * dt;
        px += vx * dt;
        pz += vz * dt;
        if (yN < 0.0f) {
            vy = -restV * vy;
            // A rebound under 0.5 m/s is dropped. With vy and py both zero the next steps take the
            // rolling branch, where gravity is not applied, so the ball stays down instead of
            // making ever smaller hops.
            if (vy < 0.5f)
                vy = 0.0f;
            if (useKH) {
                vx *= kH;
                vz *= kH;
            } else {
                vx *= 1.0f - groundF * dt;
                vz *= 1.0f - groundF * dt;
            }
            s *= 1.0f - groundF * dt;
            py = 0.0f;
            if (search && !bounced && count > 0) {
                const M3DXVector3 here((int32_t)(px * 2560.0f), 0, (int32_t)(pz * 2560.0f));
                // If the first bounce falls more than 384 units (0.15 m) short of the target,
                // measured from entry 0, the shot or pass is too weak and the run stops with -1.
                if (groundDist(here, m_Trajectory[0]) < groundDist(*target, m_Trajectory[0]) - 384.0)
                    return -1;
            }
            bounced = true;
            if (marker == 0)
                marker = 2;
        } else if (yN > 0.0f) {
            const float k = 1.0f - airF * dt;
            vx *= k;
            vy *= k;
            vz *= k;
            s *= k;
            vy -= gravity * dt;
            py = yN;
        } else {
            const float k = 1.0f - groundF * dt;
            vx *= k;
            vy *= k;
            vz *= k;
            s *= k;
            py = 0.0f;
        }
        spinAngle += s * dt;
        // Entries are stored every T seconds, not every step. At scale 1, T is 0.05: the first
        // step stores, acc falls to 0 and then rises to 0.025, the second step only tops it up to
        // 0.05, and the third stores again. The small epsilon keeps float rounding from delaying
        // an entry by a step.
        if (acc + 1e-6f < T) {
            acc += dt;
            continue;
        }
        const int i = count;
        m_Trajectory[i] = M3DXVector3((int32_t)(px * 2560.0f), (int32_t)(py * 2560.0f), (int32_t)(pz * 2560.0f));
        m_FrameAngles[i].roll = 0;
        // The angle goes from radians to 65535 units a turn. Passing through 64 bits before
        // narrowing lets a ball that has turned many times wrap round in 16 bits. Spin feeds only
        // this angle and has no effect on the path.
        m_FrameAngles[i].tilt = (int16_t)(int32_t)(int64_t)(spinAngle * 65535.0f / kTwoPi);
        if (marker == 2) {
            m_nTargetFrame = i;
            m_TargetPos = m_Trajectory[i];
            marker = 1;
        }
        CheckDestPoint(i);
        acc -= T;
        // Snaps leftover rounding to zero so that it does not build up over a long path and shift
        // the spacing of the entries.
        if (std::fabs(acc) < 0.001f)
            acc = 0.0f;
        acc += dt;
        count = i + 1;
        if (target && i >= 2) {
            const M3DXVector3& cur = m_Trajectory[i];
            const M3DXVector3& prev = m_Trajectory[i - 1];
            const M3DXVector3& e0 = m_Trajectory[0];
            if (searchFlag) {
                // Search mode: looks for the pair of entries between which the ball passes the
                // target's distance from entry 0. Here A includes the height difference, while P
                // and C are ground distances.
                const double A = std::sqrt((double)(target->x - e0.x) * (target->x - e0.x) +
                                           (double)(target->y - e0.y) * (target->y - e0.y) +
                                           (double)(target->z - e0.z) * (target->z - e0.z));
                const double P = groundDist(prev, e0), C = groundDist(cur, e0);
                if (A < P && A < C)
                    return -1;
                if (P <= A && A <= C) {
                    // The result is how far the ball is above (positive) or below (negative) the
                    // wanted height, in units. With height 2.0 and the ball at 5632, it is 5632 -
                    // 5120 = 512, or 0.2 m too high. Since -1 means no answer, a true -1 is
                    // reported as -2.
                    int r = cur.y - (int)(height * 2560.0f);
                    return r == -1 ? -2 : r;
                }
            } else if (height == -1.0f) {
                const double gd = groundDist(cur, *target);
                // The ball is within 0.5 m of the target on the ground plane but still more than 1
                // m up. The negative height tells the speed searches that it came in too high, and
                // it cannot be confused with -1 because it is far below it.
                if (py > 1.0f && gd < 1280.0)
                    return -cur.y;
                const double dx = cur.x - target->x, dy = cur.y - target->y, dz = cur.z - target->z;
                const bool near = dx * dx + dy * dy + dz * dz < 1638400.0;
                const bool behind = groundDist(cur, e0) >= groundDist(*target, e0);
                if (near || behind) {
                    const M3DXVector3 st = cur - prev;
                    // Arrival speed as the distance between the last two entries. At scale 1 an
                    // entry is 0.05 s, so 1024 units is 0.4 m per entry, or 8 m/s.
                    return (int)std::sqrt((double)st.x * st.x + (double)st.y * st.y + (double)st.z * st.z);
                }
            } else if (vy <= 0.0f && py <= height + 0.05f) {
                // On the way down the ball has reached the wanted height, with 5 cm to spare, so
                // the result is the ground distance covered since entry 0.
                return (int)groundDist(cur, e0);
            }
        }
        // Checked only on steps that store an entry. At 1 m/s or less the path ends, and count is
        // what FinishPath gets as the number of entries written.
        if (vx * vx + vy * vy + vz * vz <= 1.0f)
            break;
    }
    FinishPath(count);
    return -1;
}

void CFootBall::PhysicSetup(int x, int z, int team, int index, int statFloor)
{
    // Fills the shared fields that the pass and shot set-ups read: receiver, start, direction,
    // distance, stat coefficients and orientation malus. It has to run again whenever the aim
    // point moves, because all the geometry comes from x and z. A team of -1 takes the receiver
    // from the shared status of the kicker's own team.
    m_pKicker = Kicker();
    m_pReceiver = nullptr;
    if (team == -1) {
        if (m_pKicker && Share()) {
            const int t = m_pKicker->GetTeamID();
            if (t == 0 || t == 1)
                m_pReceiver = Share()->m_pBallReceiver[t];
        }
    } else if (m_pTeamManager && m_pTeamManager->GetTeam(team)) {
        m_pReceiver = m_pTeamManager->GetTeam(team)->GetPlayer(index);
    }
    m_pStatus = &m_Status;
    const M3DXVector3& p = m_Status.m_Position;
    m_StartM[0] = p.x / 2560.0f;
    m_StartM[1] = 0.0f;
    m_StartM[2] = p.z / 2560.0f;
    m_TargetM[0] = x / 2560.0f;
    m_TargetM[1] = 0.0f;
    m_TargetM[2] = z / 2560.0f;
    const float dx = m_TargetM[0] - m_StartM[0], dz = m_TargetM[2] - m_StartM[2];
    m_fDistM = std::sqrt(dx * dx + dz * dz);
    m_DirM[0] = dx;
    m_DirM[1] = 0.0f;
    m_DirM[2] = dz;
    // A target on top of the ball would divide by zero, so the direction is then left unnormalised
    // and practically zero.
    if (m_fDistM >= 1e-7f) {
        m_DirM[0] = dx / m_fDistM;
        m_DirM[2] = dz / m_fDistM;
    }
    m_nDirAngle = (int32_t)(std::atan2(dz, dx) * 65535.0f / kTwoPi);
    m_fStatCoef = 0.0f;
    // Maps ability 9 from the floor up to 100 onto 0 to 1: a floor of 60 and an ability of 80 give
    // 20 / 40 = 0.5, and anything at or below the floor gives 0. A statFloor outside 1 to 99, such
    // as the -1 some callers pass, leaves the coefficient at 0.
    if (statFloor >= 1 && statFloor < 100) {
        const int ab = Ability(m_pKicker, 9);
        m_fStatCoef = (float)(Max(statFloor, ab) - statFloor) / (float)(100 - statFloor);
    }
    if (m_fStatCoef < 0.0f)
        m_fStatCoef = 0.0f;
    const int m = Var(179);
    m_fStatCoef2 = m < 100 ? (float)(Max(m, Ability(m_pKicker, 10)) - m) / (float)(100 - m) : 0.0f;
    // Comes last because it compares the kicker's facing with m_nDirAngle, which was set above.
    PhysicOrientationMalusSetup();
}

int CFootBall::PhysicGetOrientationDifference() const
{
    // Facing is shifted by a quarter turn to share the zero direction of m_nDirAngle. The double
    // modulo brings negative angles into 0 to 65535. Facing 0 with direction 0 gives 49152, which
    // folds to 16384, a quarter turn. The result is between 0 and 32768.
    const int facing = (((m_nKickerFacing - 16384) % 65536) + 65536) % 65536;
    const int dir = ((m_nDirAngle % 65536) + 65536) % 65536;
    int d = Abs(facing - dir);
    if (d > 32768)
        d = 65536 - d;
    return d;
}

void CFootBall::PhysicOrientationMalusSetup()
{
    const int d = PhysicGetOrientationDifference();
    // No malus up to about 85 degrees off the kicking direction, then a linear rise that reaches
    // (32768 - 15473) / 17295 = 1 when the target is straight behind.
    m_fOrientMalus = d < 15474 ? 0.0f : std::min(1.0f, (float)(d - 15473) / 17295.0f);
}

float CFootBall::ApplyMalusToCoef(float coef, float malus, int varLo, int varHi) const
{
    if (malus <= 0.0f)
        return coef;
    // The malus is added as an offset, not multiplied, so several of them stack by summing. With
    // lo 0.9, hi 0.6 and malus 0.5 the blend is 0.75, which takes a coef of 1 down to 0.75. Equal
    // lo and hi with malus 1 simply apply that one percentage.
    const float lo = Var(varLo) / 100.0f, hi = Var(varHi) / 100.0f;
    return coef + (lo + (hi - lo) * malus - 1.0f);
}

float CFootBall::ShortPassAngleMalus(float x, bool ballControlled, int varInstant, int varLo, int varHi) const
{
    // A kicker without the ball under control starts from the varInstant percentage; a negative
    // varInstant switches that part off. The orientation malus is then added to the same
    // coefficient before x is scaled.
    const float c = (ballControlled || varInstant < 0) ? 1.0f : ApplyMalusToCoef(1.0f, 1.0f, varInstant, varInstant);
    return x * ApplyMalusToCoef(c, m_fOrientMalus, varLo, varHi);
}

float CFootBall::ShortPassPowerMalus(float x, bool ballControlled, int varInstant, int varLo, int varHi) const
{
    return ShortPassAngleMalus(x, ballControlled, varInstant, varLo, varHi);
}

void CFootBall::PhysicsShootSetupOrientationMalus(float& power, float& accuracy, int p85, int a85, int p135,
                                                  int a135, int p175, int a175) const
{
    // Picks one of three bands, starting at roughly 85, 135 and 175 degrees. Both outputs are
    // assigned, not added to, so this must run before the helpers that accumulate into accuracy.
    const int d = PhysicGetOrientationDifference();
    int pv, av;
    if (d > 31856) {
        pv = p175;
        av = a175;
    } else if (d > 24575) {
        pv = p135;
        av = a135;
    } else if (d >= 15473) {
        pv = p85;
        av = a85;
    } else {
        power = 1.0f;
        accuracy = 0.0f;
        return;
    }
    power = Var(pv) / 100.0f;
    accuracy = Var(av) / 100.0f;
}

void CFootBall::PhysicsShootSetupDistanceMalus(float& accuracy, int dmin, int dmax, int atMin, int atMax) const
{
    const float DMIN = (float)Var(dmin), DMAX = (float)Var(dmax);
    if (m_fDistM < DMIN)
        return;
    // An empty distance band counts as its far end.
    const float k = DMAX > DMIN ? (std::min(m_fDistM, DMAX) - DMIN) / (DMAX - DMIN) : 1.0f;
    accuracy += (Var(atMin) + (Var(atMax) - Var(atMin)) * k) / 100.0f;
}

void CFootBall::PhysicsShootSetupAccuracyMalusFromStat(float& accuracy, int ability, int stat, int vmin,
                                                       int vmax) const
{
    const int S = Var(stat);
    float k = S < 100 ? (float)(Max(ability, S) - S) / (float)(100 - S) : 0.0f;
    if (k < 0.0f)
        k = 0.0f;
    // Adds to the running error, unlike the power helper below, which overwrites its output.
    accuracy += (Var(vmin) + (Var(vmax) - Var(vmin)) * k) / 100.0f;
}

void CFootBall::PhysicsShootSetupPowerCoefFromStat(float& power, int ability, int stat, int vmin, int vmax) const
{
    const int S = Var(stat);
    float k = S < 100 ? (float)(Max(ability, S) - S) / (float)(100 - S) : 0.0f;
    if (k < 0.0f)
        k = 0.0f;
    // Returned as an offset from 1, so a blended value of 110 percent gives 0.1. PhysicsShoot sums
    // these offsets before scaling the base speed.
    power = (Var(vmin) + (Var(vmax) - Var(vmin)) * k) / 100.0f - 1.0f;
}

void CFootBall::PhysicsShootSetupPowerCoefFromSpeed(float& power, int var) const
{
    // Running speed only helps when the kicker faces less than 135 degrees away from the shot.
    // Without a kicker the offset is 0 as well.
    if (PhysicGetOrientationDifference() >= 24576 || !m_pKicker) {
        power = 0.0f;
        return;
    }
    power = (Var(var) / 100.0f - 1.0f) * ((float)m_pKicker->m_Move.m_nSpeed / 1000.0f);
}

float CFootBall::PhysicsShootSetupTargetHeight(int power, int varMin, int varMax) const
{
    return Var(varMin) / 100.0f + (Var(varMax) - Var(varMin)) / 100.0f * (power / 100.0f);
}

void CFootBall::ApplyHeadAccuracy(int& x, int& z)
{
    if (m_fOrientMalus <= 0.0f)
        return;
    // The largest miss in metres is blended twice, first by the heading stat and then by how far
    // the header is turned away. x and z are then shifted independently by up to that much.
    const float r0 = (Var(188) + (Var(189) - Var(188)) * m_fStatCoef2) / 100.0f;
    const float r1 = (Var(190) + (Var(191) - Var(190)) * m_fStatCoef2) / 100.0f;
    const float r = r0 + (r1 - r0) * m_fOrientMalus;
    x += (int)(Math::Random(-100, 100) / 100.0f * r * 2560.0f);
    z += (int)(Math::Random(-100, 100) / 100.0f * r * 2560.0f);
    // Direction and distance must follow the shifted point. The -1 stat floor also resets
    // m_fStatCoef to 0, so callers have to use that coefficient before coming here.
    PhysicSetup(x, z, -1, -1, -1);
}

void CFootBall::rotateVectorAroundRightAxis(M3DXVector3f& v, float degrees)
{
    // Axis v x (0, 1, 0), normalised; Rodrigues' rotation.
    float ax = -v.z, az = v.x;
    const float al = std::sqrt(ax * ax + az * az);
    // A vertical or zero vector has no sideways axis and is returned unchanged. Otherwise positive
    // degrees lift the vector: (1, 0, 0) turned by 90 becomes (0, 1, 0).
    if (al < 1e-9f)
        return;
    ax /= al;
    az /= al;
    const float a = degrees * kTwoPi / 360.0f;
    const float c = std::cos(a), s = std::sin(a);
    // k x v with k = (ax, 0, az).
    const float cx = -az * v.y, cy = az * v.x - ax * v.z, cz = ax * v.y;
    const float kd = ax * v.x + az * v.z;
    M3DXVector3f r(v.x * c + cx * s + ax * kd * (1 - c), v.y * c + cy * s, v.z * c + cz * s + az * kd * (1 - c));
    v = r;
}

namespace {
// Bisection on [lo, hi] from start; decide(x) returns 0 to stop, -1 to take
// the lower half, 1 the upper. Ends when the interval is below tol.
template <typename F>
float Bisect(float lo, float hi, float start, float tol, F decide)
{
    // The result is the last value tried, whether decide accepted it or the interval ran out, so
    // callers get no sign of failure. The 64 rounds cap the loop should the tolerance not be
    // reached.
    float x = start;
    for (int guard = 0; guard < 64; ++guard) {
        const int d = decide(x);
        if (d == 0)
            break;
        if (d < 0)
            hi = x;
        else
            lo = x;
        if (hi - lo < tol)
            break;
        x = 0.5f * (lo + hi);
    }
    return x;
}
}  // namespace

void CFootBall::ShortPassPhysicSetup(int x, int z, M3DXVector3f* velocity, float* spin, float minAngle,
                                     float maxAngle, bool malus)
{
    // Above 3840 units (1.5 m) the ball counts as a header here, whatever the kicker's behaviour
    // is.
    const bool header = m_Status.m_Position.y > 3840;
    const bool ground = !header && m_fDistM < (float)Var(94);
    const bool control = !m_pKicker || m_pKicker->m_bBallControlled != 0;
    float angle;
    if (header) {
        angle = Var(180) + (Var(181) - Var(180)) * m_fStatCoef2;
        if (malus)
            angle = ShortPassAngleMalus(angle, true, -1, 184, 185);
    } else if (ground) {
        angle = m_fDistM >= 1.5f ? 1.0f : 0.0f;
    } else {
        // The better the passing stat, the closer the launch angle gets to minAngle; a coefficient
        // of 0 gives maxAngle.
        angle = maxAngle + m_fStatCoef * (minAngle - maxAngle);
        if (malus)
            angle = ShortPassAngleMalus(angle, control, 100, 96, 97);
    }
    float wanted;
    if (header) {
        wanted = (Var(182) + (Var(183) - Var(182)) * m_fStatCoef2) / 100.0f * 8.0f;
        if (malus)
            wanted = ShortPassPowerMalus(wanted, true, -1, 186, 187);
        // Moves the local x and z and refreshes m_DirM, so it must come before dir and target are
        // built, and after the malus that uses the unshifted direction.
        ApplyHeadAccuracy(x, z);
    } else {
        // Wanted is the arrival speed in m/s, not the launch speed: 8 as the base, or 1 for a
        // ground pass under 1.5 m.
        wanted = ground ? (m_fDistM < 1.5f ? 1.0f : Var(95) / 100.0f * 8.0f) : 8.0f;
        wanted *= (Var(90) + (Var(91) - Var(90)) * m_fStatCoef) / 100.0f;
        if (malus)
            wanted = ShortPassPowerMalus(wanted, control, 101, 98, 99);
    }
    M3DXVector3f dir(m_DirM[0], m_DirM[1], m_DirM[2]);
    rotateVectorAroundRightAxis(dir, angle);
    dir.Normalize();
    M3DXVector3 target(x, 0, z);
    const float sp = Var(VAR_POW_TO_ANGULAR) / 1000.0f;
    float speed = Bisect(0.0f, header ? 20.0f : 30.0f, header ? 10.0f : 15.0f, 0.05f, [&](float v) {
        const int C = PhysicSimulation(M3DXVector3f(dir.x * v, dir.y * v, dir.z * v), sp * v, &target, -1.0f, 1.0f,
                                       false);
        // Turns units per entry into m/s and accepts a miss of up to 0.5. Arriving too fast, or
        // still too high (-2 or less), lowers the launch speed; -1 or arriving too slow raises it.
        const float D = wanted - C / 2560.0f / 0.05f;
        if (C >= 0 && std::fabs(D) <= 0.5f)
            return 0;
        return ((C >= 0 && D < 0.0f) || C <= -2) ? -1 : 1;
    });
    // Very short ground passes discard the search result and leave at a fixed 6 m/s.
    if (ground && m_fDistM < 1.5f)
        speed = 6.0f;
    m_nYawAngle = m_nDirAngle;
    *velocity = M3DXVector3f(dir.x * speed, dir.y * speed, dir.z * speed);
    *spin = sp * speed;
}

void CFootBall::TroughPassPhysicSetup(int x, int z, M3DXVector3f* velocity, float* spin, bool malus)
{
    const bool control = !m_pKicker || m_pKicker->m_bBallControlled != 0;
    float angle = Var(109) + m_fStatCoef * (Var(108) - Var(109));
    float u = 1.0f;
    if (malus) {
        angle *= control ? 1.0f : ApplyMalusToCoef(1.0f, 1.0f, 115, 115);
        u = control ? 1.0f : ApplyMalusToCoef(1.0f, 1.0f, 116, 116);
        // Var(110) switches the orientation part of the malus on or off for both angle and pace;
        // the loss for an uncontrolled ball applies either way.
        if (Var(110)) {
            angle *= ApplyMalusToCoef(1.0f, m_fOrientMalus, 111, 112);
            u *= ApplyMalusToCoef(1.0f, m_fOrientMalus, 113, 114);
        }
    }
    // Without a running receiver the ball arrives at a sprinter's pace.
    int run = m_pReceiver ? m_pReceiver->m_Move.m_nSpeed : 0;
    if (run <= 0)
        run = 1024;
    // In units per entry, the same measure PhysicSimulation returns, so the two compare directly.
    // The 16 units of tolerance below equal 0.125 m/s.
    const float wanted = run * Var(107) / 100.0f * u;
    M3DXVector3f dir(m_DirM[0], m_DirM[1], m_DirM[2]);
    rotateVectorAroundRightAxis(dir, angle);
    dir.Normalize();
    M3DXVector3 target(x, 0, z);
    const float sp = Var(VAR_POW_TO_ANGULAR) / 1000.0f;
    const float speed = Bisect(0.0f, 30.0f, 15.0f, 0.05f, [&](float v) {
        const int C = PhysicSimulation(M3DXVector3f(dir.x * v, dir.y * v, dir.z * v), sp * v, &target, -1.0f, 1.0f,
                                       false);
        if (C >= 0 && std::fabs(C - wanted) <= 16.0f)
            return 0;
        return ((C >= 0 && C > wanted) || C <= -2) ? -1 : 1;
    });
    m_nYawAngle = m_nDirAngle;
    *velocity = M3DXVector3f(dir.x * speed, dir.y * speed, dir.z * speed);
    *spin = sp * speed;
}

void CFootBall::LongPassPhysicSetup(int x, int z, M3DXVector3f* velocity, float* spin, bool malus, int power)
{
    const bool control = !m_pKicker || m_pKicker->m_bBallControlled != 0;
    float angle;
    // A negative power selects the stat-driven pass, split at 1.5 m into foot and header. Zero or
    // more sets the angle from power, as a percentage of the way from Var(118) to Var(119).
    if (power < 0 && m_Status.m_Position.y < 3841) {
        angle = Var(128) + m_fStatCoef * (Var(127) - Var(128));
        if (malus) {
            const float c = control ? 1.0f : ApplyMalusToCoef(1.0f, 1.0f, 146, 146);
            angle *= ApplyMalusToCoef(c, m_fOrientMalus, 144, 145);
        }
    } else if (power < 0) {
        angle = Var(128) + m_fStatCoef2 * (Var(127) - Var(128));
        if (malus)
            angle = ShortPassAngleMalus(angle, true, -1, 184, 185);
        ApplyHeadAccuracy(x, z);
    } else {
        angle = Var(118) + (Var(119) - Var(118)) * power / 100.0f;
    }
    // A flat or negative elevation has no vacuum range: at least 1 degree.
    const float elev = std::max(angle, 1.0f) * kTwoPi / 360.0f;
    // Horizontal launch speed for this range and angle without air drag. It only seeds the search,
    // after m_fDistM has taken in any header error.
    float estimate = std::sqrt(Var(VAR_GRAVITY) / 100.0f * 0.5f * m_fDistM / std::tan(elev));
    float height = 0.0f;
    if (power < 0) {
        const int s131 = Var(131);
        float k = s131 < 100 ? (float)(Max(s131, Ability(m_pKicker, 9)) - s131) / (float)(100 - s131) : 0.0f;
        if (k < 0.0f)
            k = 0.0f;
        height = (Var(132) + (Var(133) - Var(132)) * k) / 100.0f;
    } else if (m_pReceiver) {
        bool marked = false;
        CTeam* opp = m_pReceiver->m_pOpTeam;
        if (opp && m_pKicker) {
            const float lim = Var(120) * 2560.0f;
            for (int i = 0; i < CTeam::kFieldPlayers && !marked; ++i) {
                CPlayer* q = opp->GetPlayer(i);
                if (!q)
                    continue;
                // The distance is taken from the kicker's position, on the ground plane, to each
                // of the receiver's opponents; the first one within the limit ends the loop.
                const M3DXVector3 d = q->m_Move.m_vPos - m_pKicker->m_Move.m_vPos;
                marked = std::sqrt((double)d.x * d.x + (double)d.z * d.z) <= lim;
            }
        }
        const int hb = m_pReceiver->m_pDataBase ? m_pReceiver->m_pDataBase->data[_PlayerDataBase::kHeight] : 0;
        // With an opponent near, the ball is aimed at 98 percent of the receiver's height: 180
        // gives 1.764 m.
        height = marked ? 0.98f * hb / 100.0f : Var(121) / 100.0f;
    }
    // Besides ruling out targets below ground, this keeps the height from ever being -1, which
    // would switch PhysicSimulation to returning speeds instead of distances.
    if (height < 0.0f)
        height = 0.0f;
    M3DXVector3f dir(m_DirM[0], m_DirM[1], m_DirM[2]);
    rotateVectorAroundRightAxis(dir, angle);
    dir.Normalize();
    M3DXVector3 target(x, 0, z);
    const float sp = Var(VAR_POW_TO_ANGULAR) / 1000.0f;
    // A NaN or a guess outside the search range falls back to the middle.
    if (!(estimate >= 0.0f && estimate <= 36.0f))
        estimate = 18.0f;
    const float speed = Bisect(0.0f, 36.0f, estimate, 0.05f, [&](float v) {
        const int r = PhysicSimulation(M3DXVector3f(dir.x * v, dir.y * v, dir.z * v), sp * v, &target, height, 1.0f,
                                       false);
        // A run that drops short returns -1 and counts as 300 m short, which pushes the speed up.
        // Otherwise the difference is in metres, and 5 cm is close enough.
        const float d = r == -1 ? -300.0f : r / 2560.0f - m_fDistM;
        if (std::fabs(d) < 0.05f)
            return 0;
        return d > 0.0f ? -1 : 1;
    });
    m_nYawAngle = m_nDirAngle;
    *velocity = M3DXVector3f(dir.x * speed, dir.y * speed, dir.z * speed);
    *spin = sp * speed;
}

void CFootBall::SetBallOutTo_Pass(int x, int z)
{
    CPlayer* k = Kicker();
    m_bLastTouchNotFoot = (!k || IsHeading(Behaviour(k))) ? 1 : 0;
    if (Var(VAR_PASS_ACTIVE) == 0 || MatchState() == MATCH_STATE_THROW_IN) {
        SetBallOutTo_PassInteger(x, z);
        return;
    }
    // Must precede ShortPassPhysicSetup, which reads the distance, direction and coefficients set
    // here.
    PhysicSetup(x, z, -1, -1, Var(89));
    M3DXVector3f v;
    float s = 0.0f;
    ShortPassPhysicSetup(x, z, &v, &s, (float)Var(92), (float)Var(93), true);
    PhysicSimulation(v, s, nullptr, -1.0f, 1.0f, false);
}

void CFootBall::SetBallOutTo_ThroughPass(int x, int z, int team, int index)
{
    CPlayer* k = Kicker();
    const int kb = Behaviour(k);
    m_bLastTouchNotFoot = (!k || IsHeading(kb) || kb == 30 || kb == 31) ? 1 : 0;
    PhysicSetup(x, z, team, index, -1);
    M3DXVector3f v;
    float s = 0.0f;
    TroughPassPhysicSetup(x, z, &v, &s, true);
    PhysicSimulation(v, s, nullptr, -1.0f, 1.0f, false);
}

void CFootBall::SetBallOutTo_LongPass(int x, int z, int power, int curve, int exitAngle, bool goalkeeperFlag)
{
    m_pBallChaser = nullptr;
    CPlayer* k = Kicker();
    m_bLastTouchNotFoot = (!k || IsHeading(Behaviour(k))) ? 1 : 0;
    m_nDestFrame = -1;
    if (Var(VAR_LONGPASS_ACTIVE) == 0) {
        SetBallOutTo_LongPassInteger(x, z, power, curve, exitAngle, goalkeeperFlag);
        return;
    }
    if (Var(141) != 0 || Var(142) != 0 || Var(143) != 0) {
        // This first set-up only supplies the stat coefficient and orientation malus for the
        // error; the second one below works from the shifted landing point.
        PhysicSetup(x, z, -1, -1, 126);
        const float r = (Var(139) + (Var(138) - Var(139)) * m_fStatCoef) / 100.0f;
        const bool control = !m_pKicker || m_pKicker->m_bBallControlled != 0;
        float err = control ? 0.0f : Var(143) / 100.0f * r;
        if (m_fOrientMalus > 0.0f)
            err += (Var(141) + (Var(142) - Var(141)) * m_fOrientMalus) / 100.0f * r;
        // The higher Var(140), the more often a pass escapes the error. When it applies, the
        // landing point moves by exactly err metres in a random direction.
        if (err > 0.0f && Math::Random(0, 100) >= Var(140)) {
            const float a = Math::Random(0, 360) * kTwoPi / 360.0f;
            x += (int)(std::cos(a) * err * 2560.0f);
            z += (int)(std::sin(a) * err * 2560.0f);
        }
    }
    PhysicSetup(x, z, -1, -1, 126);
    M3DXVector3f v;
    float s = 0.0f;
    LongPassPhysicSetup(x, z, &v, &s, true, power);
    const float scale = (power < 0 ? Var(130) : Var(122)) / 100.0f;
    // Height 1.0 does not stop the run, since there is no target; it keeps the bounce rule used
    // during the search. Scale changes only the time between entries, so 2 would store one every
    // 0.1 s.
    PhysicSimulation(v, s, nullptr, 1.0f, scale, false);
}

void CFootBall::SetBallOutTo_Shoot(int x, int z, int power, int angleAdd, int speedAdd, int curve,
                                   signed char retry)
{
    m_pBallChaser = nullptr;
    CPlayer* k = Kicker();
    m_bLastTouchNotFoot = (!k || IsHeading(Behaviour(k))) ? 1 : 0;
    m_nDestFrame = -1;
    if (Var(VAR_SHOOT_ACTIVE) == 0) {
        SetBallOutTo_ShootInteger(x, z, power, angleAdd, speedAdd, curve, retry);
        return;
    }
    PhysicsShoot(x, z, power);
}

void CFootBall::PhysicsShoot(int x, int z, int power)
{
    // The shot flies under its own gravity and frictions.
    const int saved[3] = {Var(VAR_GRAVITY), Var(VAR_AIR_FRICTION), Var(VAR_GROUND_FRICTION)};
    // PhysicSimulation reads these variables afresh on each call, so the shot's values must stay
    // in place through both the search and the final run, and be put back before returning.
    VarsManager::setVarClamped(VAR_GRAVITY, Var(149));
    VarsManager::setVarClamped(VAR_AIR_FRICTION, Var(150));
    VarsManager::setVarClamped(VAR_GROUND_FRICTION, Var(151));

    PhysicSetup(x, z, -1, -1, -1);
    const bool header = m_pKicker && IsHeading(Behaviour(m_pKicker));
    const bool control = !m_pKicker || m_pKicker->m_bBallControlled != 0;
    float O = 1.0f, acc = 0.0f, P = 0.0f, S = 0.0f, speed, tgtH;
    if (header) {
        // Goes first because it assigns acc; the calls after it add to it.
        PhysicsShootSetupOrientationMalus(O, acc, 195, 196, 197, 198, 199, 200);
        PhysicsShootSetupAccuracyMalusFromStat(acc, Ability(m_pKicker, 14), 204, 205, 206);
        PhysicsShootSetupPowerCoefFromStat(P, Ability(m_pKicker, 10), 201, 202, 203);
        PhysicsShootSetupPowerCoefFromSpeed(S, 207);
        speed = Var(192) / 100.0f * (1.0f + P + S + (O - 1.0f));
        tgtH = PhysicsShootSetupTargetHeight(power, 193, 194);
    } else {
        PhysicsShootSetupOrientationMalus(O, acc, 159, 160, 161, 162, 163, 164);
        PhysicsShootSetupDistanceMalus(acc, 155, 156, 157, 158);
        if (!control)
            acc += Var(166) / 100.0f;
        PhysicsShootSetupAccuracyMalusFromStat(acc, Ability(m_pKicker, 14), 170, 171, 172);
        PhysicsShootSetupPowerCoefFromStat(P, Ability(m_pKicker, 0), 167, 168, 169);
        PhysicsShootSetupPowerCoefFromSpeed(S, 177);
        const float I = control ? 1.0f : Var(165) / 100.0f;
        // Every effect is an offset on the base speed: a base of 30 with P 0.1, S 0.05, O 0.8 and
        // I 1 gives 30 * 0.95 = 28.5.
        speed = Var(148) / 100.0f * (1.0f + P + S + (O - 1.0f) + (I - 1.0f));
        tgtH = PhysicsShootSetupTargetHeight(power, 153, 154);
    }
    // Side error of the aim.
    int k;
    const int side = m_pKicker ? m_pKicker->m_nShootSide : 0;
    // Without a chosen side the miss can go either way along z. With one it goes to that side
    // only, and the sign flips for a team whose m_bSide is 1. With k 50 and acc 2 the aim moves by
    // 1 m.
    if (side == 0) {
        k = Math::Random(0, 200) - 100;
    } else {
        k = Math::Random(0, 100);
        if (side > 0)
            k = -k;
        if (m_pKicker && m_pKicker->m_pTeam && m_pKicker->m_pTeam->m_bSide == 1)
            k = -k;
    }
    z += (int)(k / 100.0f * acc * 2560.0f);
    // Direction and distance are taken again from the shifted aim before the elevation is worked
    // out.
    PhysicSetup(x, z, -1, -1, -1);

    const float ballH = m_Status.m_Position.y / 2560.0f;
    // A header starts from the straight line between ball and target height; a foot shot measures
    // from the ground and adds a quarter. This is just the starting guess for the search.
    float elev = header ? std::atan2(-(ballH - tgtH), m_fDistM) : std::atan2(tgtH, m_fDistM) * 1.25f;
    const M3DXVector3f flat(m_DirM[0], m_DirM[1], m_DirM[2]);
    auto lifted = [&](float rad) {
        M3DXVector3f d = flat;
        rotateVectorAroundRightAxis(d, rad * 360.0f / kTwoPi);
        d.Normalize();
        return d;
    };
    M3DXVector3 target(x, (int32_t)(tgtH * 2560.0f), z);
    if (header || power >= Var(152)) {
        const float lo = header ? -kTwoPi / 8.0f : 0.0f, hi = kTwoPi / 16.0f;
        if (elev < lo)
            elev = lo;
        if (elev > hi)
            elev = hi;
        elev = Bisect(lo, hi, elev, 0.00017453294f, [&](float a) {
            const M3DXVector3f d = lifted(a);
            const int r = PhysicSimulation(M3DXVector3f(d.x * speed, d.y * speed, d.z * speed), 0.0f, &target, tgtH,
                                           1.0f, true);
            // Within 512 units (0.2 m) of the wanted height is a hit. A negative result, including
            // -1 for a ball that never gets there, raises the angle, and a positive one lowers it.
            if (r != -1 && Abs(r) < 513)
                return 0;
            return r < 0 ? 1 : -1;
        });
    } else {
        // Foot shots below the Var(152) power skip the search and leave at 1 degree.
        elev = kTwoPi / 360.0f;
    }
    const M3DXVector3f d = lifted(elev);
    m_nYawAngle = m_nDirAngle;
    PhysicSimulation(M3DXVector3f(d.x * speed, d.y * speed, d.z * speed), Var(VAR_POW_TO_ANGULAR) / 1000.0f * speed,
                     nullptr, -1.0f, 1.0f, false);
    // Has to be read before the restore below, while the shot's values are still active: the flag
    // records whether this path was built under different gravity or friction than normal play.
    m_bLooseRollPath = (Var(VAR_GRAVITY) != saved[0] || Var(VAR_AIR_FRICTION) != saved[1] ||
                          Var(VAR_GROUND_FRICTION) != saved[2])
                             ? 1
                             : 0;
    VarsManager::setVarClamped(VAR_GRAVITY, saved[0]);
    VarsManager::setVarClamped(VAR_AIR_FRICTION, saved[1]);
    VarsManager::setVarClamped(VAR_GROUND_FRICTION, saved[2]);
}

bool CFootBall::SettleAfterWhistle()
{
    // Replaces the rest of a shot path with one flown under the current variables. It acts only on
    // a moving, unheld ball that is not on the net, and returns true only when the path was
    // rebuilt.
    if (!m_bLooseRollPath || !IsBallMoving() || m_pHolder || IsBallOnNet())
        return false;
    // Cleared before the length check, so a path is considered once even if too few entries are
    // left.
    m_bLooseRollPath = 0;
    const int i = Max(m_nCurFrame, 0);
    if (i + 1 >= m_nFrameCount)
        return false;
    // The speed of the entry being played, in metres per second.
    const M3DXVector3 step = m_Trajectory[i + 1] - m_Trajectory[i];
    const float perSecond = 1000.0f / (kEntryMs * 2560.0f);
    const M3DXVector3f v(step.x * perSecond, step.y * perSecond, step.z * perSecond);
    const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    PhysicSimulation(v, Var(VAR_POW_TO_ANGULAR) / 1000.0f * speed, nullptr, -1.0f, 1.0f, false);
    CalculateReachOutToParamFrameIndex();
    return true;
}
