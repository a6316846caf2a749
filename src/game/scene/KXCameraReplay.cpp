// The replay camera (camera mode 11): 26 presets that film the recorded scene,
// from the key-driven free orbit of preset 0 through fixed and ball-following
// views to the goal presets that keep their last good view in memories, and
// the replay focus the replay screen lets the user move between people.
#include <cmath>
#include <cstdint>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/KXCamera.h"

namespace {

// Replay focus index of the ball; 0-10 are player slots.
constexpr int kFocusBall = 11;

// Keys of the free orbit of preset 0.
enum {
    kKeyZoomIn = 0x4,
    kKeyZoomOut = 0x100,
    kKeyTurnLeft = 0x2,
    kKeyTurnRight = 0x8,
    kKeyRaise = 0x80,
    kKeyLower = 0x200,
};

// Pitch limits (render units).
constexpr int kGoalLineX = 8448;
constexpr int kTouchLineZ = 5376;
// The ball look-at of the ball-following presets keeps x within this.
constexpr int kBallLookAtX = 8464;
// Every preset's eye stays within these.
constexpr int kEyeLimitX = 9472;
constexpr int kEyeLimitZ = 6400;

// Match kinds of the trainings, in which team 1 offers only its player 0.
bool IsTrainingKind(int kind) { return kind == 5 || kind == 7 || kind == 8; }

// Expects lo to be no greater than hi. Both bounds are allowed results.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Zero counts as positive, so a mirrored offset never collapses to zero when the ball is on the
// halfway line.
int SignOf(int v) { return v >= 0 ? 1 : -1; }

// One float unit is 4096 render units, so the goal line at 8448 lies at 2.0625. Presets 22 to 24
// calculate in these units.
M3DXVector3f ToUnits(const M3DXVector3& v) { return M3DXVector3f(v.x / 4096.0f, v.y / 4096.0f, v.z / 4096.0f); }
M3DXVector3 FromUnits(const M3DXVector3f& f)
{
    M3DXVector3 v;
    v = f;
    return v;
}
float Dot(const M3DXVector3f& a, const M3DXVector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
M3DXVector3f Sub(const M3DXVector3f& a, const M3DXVector3f& b) { return M3DXVector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
M3DXVector3f Add(const M3DXVector3f& a, const M3DXVector3f& b) { return M3DXVector3f(a.x + b.x, a.y + b.y, a.z + b.z); }
M3DXVector3f Scale(const M3DXVector3f& a, float k) { return M3DXVector3f(a.x * k, a.y * k, a.z * k); }

int Dot(const M3DXVector3& a, const M3DXVector3& b) { return VEC_DotProduct(&a, &b); }

// The player in a side's slot, or null.
CPlayer* SlotPlayer(CTeamManager* tm, int side, int slot)
{
    // Slots start at 0. The ball's focus index isn't meant for this function, and an index outside
    // the range gives null rather than a pointer past the team's array.
    if (!tm || slot < 0 || slot >= CTeam::kFieldPlayers)
        return nullptr;
    CTeam* team = tm->GetTeam(side);
    return team ? &team->m_Players[slot] : nullptr;
}

// The player of the current stoppage: the card player that the side which did
// not get the restart names.
CPlayer* StoppagePlayer(CTeamManager* tm)
{
    // The restart goes to the side that was fouled, so the other side is searched. With no awarded
    // team, the last ball owner's team is used, and without that the result is null.
    if (!tm)
        return nullptr;
    _TeamShareStatus* st = tm->GetShareStatus();
    CTeam* booked = nullptr;
    if (st->m_pAwardedTeam == tm->GetTeam(0))
        booked = tm->GetTeam(1);
    else if (st->m_pAwardedTeam == tm->GetTeam(1))
        booked = tm->GetTeam(0);
    else if (st->m_pLastBallOwner)
        booked = st->m_pLastBallOwner->m_pTeam;
    // The index is checked on both sides before use, so a team with no valid card player yields
    // null.
    if (!booked || booked->m_iCardPlayer < 0 || booked->m_iCardPlayer >= CTeam::kFieldPlayers)
        return nullptr;
    return &booked->m_Players[booked->m_iCardPlayer];
}

// Four eyes around the person, 3000 units away at 45 degrees, 600 up.
constexpr int kCornerOffset = 2121;
// Indexed by m_nReplayVariant. The first sign applies to x and the second to z.
const int kCornerSign[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

}  // namespace

// Selects a preset and prepares what it needs before the first UpdateReplayCamera call.
void CKXCamera::SetReplayCameraMode(CAMERAREPLAYMODE preset)
{
    m_eReplayMode = preset;
    m_nReplayVariant = 0;
    // Reloads distance, elevation and yaw from the play camera, so the free orbit doesn't resume
    // from an earlier replay's key input.
    GetPlayCameraParameters(m_nDistance, m_nElevation, m_nYaw);
    // The corner is drawn once here and not on each update, because a new draw per frame would
    // make the eye jump around the person.
    if (preset == 18 || preset == 19)
        m_nReplayVariant = Math::PresentationRandom(3);
}

void CKXCamera::SetReplayFocus()
{
    m_nReplayFocusIndex = kFocusBall;
    m_nReplayFocusTeam = 0;
}

void CKXCamera::GetReplayFocusInfo(int& team, int& index) const
{
    team = m_nReplayFocusTeam;
    index = m_nReplayFocusIndex;
}

// Steps through a ring of 12 entries per side, the ball being the last. Going forward from the
// ball of side 0 leads to slot 0 of side 1, and going back from slot 0 leads to the other side's
// ball entry.
void CKXCamera::SwitchReplayFocus(bool forward)
{
    m_nReplayFocusIndex += forward ? 1 : -1;
    if (m_nReplayFocusIndex == 12) {
        m_nReplayFocusIndex = 0;
        m_nReplayFocusTeam = m_nReplayFocusTeam == 0 ? 1 : 0;
    } else if (m_nReplayFocusIndex == -1) {
        m_nReplayFocusIndex = kFocusBall;
        m_nReplayFocusTeam = m_nReplayFocusTeam == 0 ? 1 : 0;
    }
    IMatchHost* host = m_pDevice ? m_pDevice->m_pGame : nullptr;
    // Skips side 1's slots 1 to 10 in the trainings. Forward from slot 0 reaches 1 and moves on to
    // side 0's slot 0. Backward from the ball reaches 10 and moves on to side 0's ball entry.
    if (host && IsTrainingKind(host->m_flags.requestedAIType) && m_nReplayFocusTeam == 1) {
        if (m_nReplayFocusIndex == 1) {
            m_nReplayFocusTeam = 0;
            m_nReplayFocusIndex = 0;
        } else if (m_nReplayFocusIndex == 10) {
            m_nReplayFocusTeam = 0;
            m_nReplayFocusIndex = kFocusBall;
        }
    }
}

// Returns the chosen player's position, or the ball's if the ball is chosen, the player focus is
// off or the slot has no player.
M3DXVector3 CKXCamera::GetReplayFocus()
{
    if (m_bReplayFocusOn && m_nReplayFocusIndex != kFocusBall) {
        if (CPlayer* p = SlotPlayer(m_pTeamManager, m_nReplayFocusTeam, m_nReplayFocusIndex)) {
            M3DXVector3 f = p->GetCommonPosition();
            // A fixed height keeps the view from bobbing with the player's own vertical movement.
            f.y = 140;
            return f;
        }
    }
    // With neither player nor ball, the current focus is returned, so the caller's assignment
    // changes nothing.
    if (!m_pFootBall)
        return m_vFocus;
    M3DXVector3 f = m_pFootBall->m_RenderPos;
    f.y += 150;
    return f;
}

// Writes the look-at and the eye for the current preset on each call, then limits the eye. Presets
// that lack their player keep the view of the call before.
void CKXCamera::UpdateReplayCamera()
{
    if (!m_pFootBall)
        return;
    CFootBall* ball = m_pFootBall;
    const M3DXVector3 B = ball->m_RenderPos;
    // Presets 1 to 8, 16 and 17 mirror by the sign of GetPosition, while 9 to 15 use that of the
    // rendered position.
    const int sMatch = SignOf(ball->GetPosition().x);
    const int sRender = SignOf(B.x);
    // The fixed height of 40 keeps the camera from tilting when the ball bounces. The clamped
    // variant below keeps the ball's own height.
    const M3DXVector3 ballLookAt(B.x, 40, B.z);
    const M3DXVector3 clampedBall(Clamp(B.x, -kBallLookAtX, kBallLookAtX), B.y, B.z);
    _TeamShareStatus* share = m_pTeamManager ? m_pTeamManager->GetShareStatus() : nullptr;
    const int mode = m_eReplayMode;

    // The shot record: the ball's last shooter, else the last kicker, and the
    // spot (render units) of that last kick.
    CPlayer* shooter = ball->m_Status.m_pShooter;
    // Presets 21 and 22 give up without a shooter, so the last kicker serves as a substitute.
    if (!shooter && share)
        shooter = share->m_pLastKicker;
    M3DXVector3 K;
    if (share)
        K = M3DXVector3(share->m_vLastKickBallPos.x >> 4, share->m_vLastKickBallPos.y >> 4, share->m_vLastKickBallPos.z >> 4);

    // Both names refer to the members themselves. A preset that sets only one of them leaves the
    // other as the last call had it.
    M3DXVector3& L = m_vLookAt;
    M3DXVector3& eye = m_vEye;
    switch (mode) {
    case 0: {
        L.x = Clamp(L.x, -kGoalLineX, kGoalLineX);
        L.z = Clamp(L.z, -kTouchLineZ, kTouchLineZ);
        IMatchHost* host = m_pDevice ? m_pDevice->m_pGame : nullptr;
        if (host) {
            // Opposite keys are tested as a pair, so with both held the first one wins.
            if (host->IsKeyHold(kKeyZoomIn))
                m_nDistance -= 100;
            else if (host->IsKeyHold(kKeyZoomOut))
                m_nDistance += 100;
            // A full turn is 65536, so each call turns 5.625 degrees. The remainder keeps its
            // sign: turning right from 0 gives -1024, not 64512.
            if (host->IsKeyHold(kKeyTurnLeft))
                m_nYaw = (m_nYaw + 1024) % 65536;
            else if (host->IsKeyHold(kKeyTurnRight))
                m_nYaw = (m_nYaw - 1024) % 65536;
            if (host->IsKeyHold(kKeyRaise))
                m_nElevation += 512;
            else if (host->IsKeyHold(kKeyLower))
                m_nElevation -= 512;
        }
        // The limits follow the key input and precede OrbitA, so the orbit is built from values
        // already in range.
        m_nDistance = Clamp(m_nDistance, 1000, 8000);
        m_nElevation = Clamp(m_nElevation, 200, 12000);
        OrbitA(m_nDistance, m_nElevation, m_nYaw);
        break;
    }
    // A fixed eye at the touchline, in the ball's half: with the ball at negative x it stands at x
    // -3700.
    case 1: L = ballLookAt; eye = M3DXVector3(3700 * sMatch, 1600, 5376); break;
    // The eye travels with the ball on the side toward the centre: a ball at x 2000 is filmed from
    // x -1600.
    case 2: L = ballLookAt; eye = L + M3DXVector3(-3600 * sMatch, 3000, 0); break;
    case 3: L = ballLookAt; eye = M3DXVector3(9248 * sMatch, 600, 0); break;
    case 4: L = ballLookAt; eye = M3DXVector3(7500 * sMatch, 600, 4000 * sMatch); break;
    case 5: L = ballLookAt; eye = L + M3DXVector3(-3400 * sMatch, 1100, 0); break;
    case 6: L = ballLookAt; eye = L + M3DXVector3(-2200 * sMatch, 1100, -2200 * sMatch); break;
    case 7: L = ballLookAt; eye = L + M3DXVector3(2600 * sMatch, 2400, 2600 * sMatch); break;
    case 8: L = ballLookAt; eye = L + M3DXVector3(-4100 * sMatch, 2900, 1900 * sMatch); break;
    // Looks at the goal rather than the ball, whose position only decides which end is shown.
    case 9: L = M3DXVector3(8464 * sRender, 160, 0); eye = M3DXVector3(5000 * sRender, 2000, 5376 * sRender); break;
    // The sign of x mirrors z as well, so the other end gets this view turned by 180 degrees about
    // the centre.
    case 10: L = clampedBall; eye = M3DXVector3(8800 * sRender, 800, -700 * sRender); break;
    case 11: L = clampedBall; eye = M3DXVector3(5000 * sRender, 100, 700 * sRender); break;
    case 12: L = clampedBall; eye = M3DXVector3(5000 * sRender, 100, -700 * sRender); break;
    case 13: L = clampedBall; eye = M3DXVector3(8800 * sRender, 2000, 0); break;
    case 14: L = clampedBall; eye = M3DXVector3(11200 * sRender, 2000, 0); break;
    case 15: L = clampedBall; eye = M3DXVector3(9200 * sRender, 50, 0); break;
    case 16:
        // With no player caught offside, look-at and eye both keep their previous values.
        if (share && share->m_pOffsideCaught) {
            L = share->m_pOffsideCaught->GetCommonPosition();
            L.y = 20;
            eye = L + M3DXVector3(-120 * sMatch, 1600, 6400);
            if (eye.z > 7876)
                eye.z = 7876;
        }
        break;
    case 17:
        if (share && share->m_pOffsideCaught) {
            L = share->m_pOffsideCaught->GetCommonPosition();
            L.y = 20;
            eye = M3DXVector3(L.x, 620, 6776);
        } else {
            // Only the eye is placed here; the look-at stays as it was.
            eye = M3DXVector3(4320 * sMatch, 1400, 7776);
        }
        break;
    case 18:
    case 19: {
        CPlayer* p = nullptr;
        if (mode == 18)
            p = share ? share->m_pCelebratingPlayer : nullptr;
        else
            p = StoppagePlayer(m_pTeamManager);
        if (p) {
            // An index outside the table falls back to the first corner, which keeps the read
            // below in bounds.
            const int v = (m_nReplayVariant >= 0 && m_nReplayVariant < 4) ? m_nReplayVariant : 0;
            L = p->GetCommonPosition();
            L.y = 40;
            // Variant 1, for example, places the eye 2121 toward negative x, 2121 toward positive
            // z and 600 up.
            eye = L + M3DXVector3(kCornerSign[v][0] * kCornerOffset, 600, kCornerSign[v][1] * kCornerOffset);
        }
        break;
    }
    case 20: {
        // Behind the shot, drawn toward the kicker while the ball is near the
        // kick spot and toward the ball as it flies on.
        const int kx = SignOf(K.x), kz = SignOf(K.z);
        M3DXVector3 look(7000 * kx, 0, 0);
        // The eye stays fixed on the opposite z side from the kick spot.
        eye = M3DXVector3(6000 * kx, 2500, -3000 * kz);
        const M3DXVector3 bk = B - K;
        const int a = Dot(bk, bk);
        const int w = (int)((int64_t)(a < 156 ? 156 - a : 0) * 4096 / 640000);
        M3DXVector3 P = B;
        if (share && share->m_pLastKicker) {
            const M3DXVector3 half = (share->m_pLastKicker->GetCommonPosition() - B) / 2;
            P = B + M3DXVector3((int)((int64_t)half.x * w / 4096), (int)((int64_t)half.y * w / 4096),
                                (int)((int64_t)half.z * w / 4096));
        }
        const M3DXVector3 d = P - look;
        const int e = Dot(d, d);
        if (e > 506) {
            const int f = (int)((int64_t)(e - 506) * 4096 / 2500);
            if (f < 4096)
                look += M3DXVector3((int)((int64_t)d.x * f / 4096), (int)((int64_t)d.y * f / 4096),
                                    (int)((int64_t)d.z * f / 4096));
        }
        // The check comes before the store, so a rejected look-at never enters the memory and the
        // last accepted one can be reused over many calls.
        if (look.x < -kGoalLineX || look.x > kGoalLineX || look.z < -3152 || look.z > 3152)
            look = m_aReplayLastFocus[20];
        m_aReplayLastFocus[20] = look;
        L = look;
        break;
    }
    case 21: {
        // Returns past the eye limits at the end, leaving the view as it was.
        if (!shooter)
            return;
        const M3DXVector3 S = shooter->GetCommonPosition();
        // A point behind the goal at the kick's end, on the opposite z side. The eye is placed on
        // the line toward it.
        const M3DXVector3 G(9448 * SignOf(K.x), 800, -1424 * SignOf(K.z));
        const M3DXVector3 sb = S - B;
        const int64_t near = (int64_t)Dot(sb, sb) * 4096 / 87;
        // Weight of the shooter against the ball, 4096 being all shooter. It falls to 0 once the
        // product reaches 87: at 43 it is 4096 - 2024 = 2072, about halfway between them.
        const int u = near < 4096 ? (int)(4096 - near) : 0;
        const M3DXVector3 look = B + M3DXVector3((int)((int64_t)(S.x - B.x) * u / 4096), (int)((int64_t)(100 - B.y) * u / 4096),
                                                 (int)((int64_t)(S.z - B.z) * u / 4096));
        M3DXVector3 toG = G - look;
        const float gDist = M3DXVector3f((float)toG.x, (float)toG.y, (float)toG.z).Length();
        M3DXVector3 newEye = G;
        // The eye stands 1000 units from the look-at toward G. If G is nearer than that, G itself
        // is used, so the eye doesn't pass it.
        if (gDist >= 1000.0f) {
            // Normalize overwrites toG, so the distance had to be taken beforehand. The result is
            // scaled to 4096, which the division below removes.
            toG.Normalize();
            newEye = look + M3DXVector3(toG.x * 1000 / 4096, toG.y * 1000 / 4096, toG.z * 1000 / 4096);
        }
        L = look;
        eye = newEye;
        const int d = L.x - eye.x;
        // The eye must stand at least 100 units nearer the goal end than the look-at. With the
        // ball at negative x, a d of -300 puts it on the centre side, so the remembered view is
        // used instead.
        if ((d <= -100 && B.x < 0) || (d >= -99 && d <= 99 && B.x != 0) || (d >= 100 && B.x > 0)) {
            L = m_aReplayLastFocus[21];
            eye = m_aReplayLastPos[21];
        }
        m_aReplayLastFocus[21] = L;
        m_aReplayLastPos[21] = eye;
        break;
    }
    case 22: {
        if (!shooter)
            return;
        // Kicks from beyond 951 on either side use a base point one unit (4096) out on that side,
        // others the middle.
        const float z0 = K.z >= 951 ? 1.0f : (K.z <= -951 ? -1.0f : 0.0f);
        const M3DXVector3f E0(0.0f, 0.45f, z0);
        L = B;
        M3DXVector3f v = Sub(ToUnits(L), E0);
        const float len = v.Length();
        // The eye moves from its base point toward the ball but stays half a unit short and
        // travels 1.58 at most: a distance of 1 gives 0.5, a distance of 3 gives 1.58. Nearer than
        // half a unit it stays at the base, which also avoids normalizing a zero vector.
        if (len > 0.5f) {
            v.Normalize();
            eye = FromUnits(Add(E0, Scale(v, std::fmin(len - 0.5f, 1.58f))));
        } else {
            eye = FromUnits(E0);
        }
        break;
    }
    case 23:
    case 24: {
        const M3DXVector3f Bf = ToUnits(B);
        M3DXVector3f Lf;
        M3DXVector3f E0;
        float eyeLimit;
        if (mode == 23) {
            const M3DXVector3f Kf = ToUnits(K);
            const float f = std::fmax(0.0f, 1.0f - Dot(Kf, Bf));
            Lf = Add(Bf, Scale(Sub(Kf, Bf), f));
            E0 = M3DXVector3f(2.428711f * (B.x > 0 ? 1.0f : -1.0f), 0.43f, 0.0f);
            eyeLimit = 9948.0f;
        } else {
            const M3DXVector3f P0(1.8320312f * (B.x >= 1 ? 1.0f : -1.0f), 0.0f, 0.0f);
            const M3DXVector3f bp = Sub(Bf, P0);
            // The look-at slides from P0 to the ball as their distance grows. A squared distance
            // of 0.34765625 gives k = 0.5, and from 0.6953125 on the ball itself is looked at.
            const float k = std::fmin(Dot(bp, bp) / 0.6953125f, 1.0f);
            Lf = Add(P0, Scale(bp, k));
            E0 = M3DXVector3f(2.599609f * (B.x > 0 ? 1.0f : -1.0f), 0.4f, 0.0f);
            eyeLimit = 10648.0f;
        }
        // The eye stands 5376 units back from the look-at on the line from
        // the camera's base point.
        M3DXVector3f dir = Sub(Lf, E0);
        dir.Normalize();
        M3DXVector3f eyeF = Sub(Lf, Scale(dir, 5376.0f / 4096.0f));
        // An eye that ends up further out than the base point's own x returns to the base point.
        if (std::fabs(eyeF.x * 4096.0f) > eyeLimit)
            eyeF = E0;
        L = FromUnits(Lf);
        eye = FromUnits(eyeF);
        // A look-at past either goal line is replaced by this preset's last stored view, with
        // look-at and eye taken together so that they match.
        if (L.x < -kGoalLineX || L.x > kGoalLineX) {
            L = m_aReplayLastFocus[mode];
            eye = m_aReplayLastPos[mode];
        }
        m_aReplayLastFocus[mode] = L;
        m_aReplayLastPos[mode] = eye;
        break;
    }
    case 25: {
        const int s = B.x > 0 ? 1 : -1;
        eye = M3DXVector3(9248 * s, 213, 0);
        L = B;
        // Once the ball crosses the goal line, the camera stays on the last remembered look-at. If
        // that is above the eye height of 213 it sinks by 10 per call, for example 240, 230, 220,
        // 210. Storing it again below is what lets the sinking continue.
        if ((L.x > kGoalLineX && s == 1) || (L.x < -kGoalLineX && s == -1)) {
            L = m_aReplayLastFocus[25];
            if (L.y > 213)
                L.y -= 10;
        }
        m_aReplayLastFocus[25] = L;
        break;
    }
    default:
        break;
    }
    // Applies to the presets that reach the end of the switch and overrides their own numbers:
    // preset 14 asks for x 11200 and gets 9472, and a z of 7776 becomes 6400. Height isn't
    // limited.
    eye.x = Clamp(eye.x, -kEyeLimitX, kEyeLimitX);
    eye.z = Clamp(eye.z, -kEyeLimitZ, kEyeLimitZ);
}
