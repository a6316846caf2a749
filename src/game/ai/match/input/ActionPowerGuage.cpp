/*
 * Turns the key events of one pad into a single kick result with a kind, a power and modifiers
 * such as curl and feint. Update is a small state machine kept in two flags: m_bCharging while the
 * power climbs, and m_bReady once the kick may be taken. A charge ends through Finish, while
 * immediate kicks set both flags themselves. A ready result holds back new kick keys until
 * ClearPowerGuage, unless a one-two is asked for. Initialize has to come first: without a pad
 * there is no player, and Update then just clears the gauge.
 */
#include "src/game/ai/match/input/ActionPowerGuage.h"

#include <cstdint>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    kCameraModePlacement = 4,
    kSetPieceFreeKick = 0,
    kSetPieceCorner = 1,
    kSetPiecePenalty = 2,
    kAttacking = 1,
    kDefending = -1,
    kFreeKickKindBeside = 1,   // a second player stands beside the taker
    kRealtimeFreeKick = 1,
    kDirLeft = 12,
    kDirRight = 4,
};

bool IsLongPassFlight(CPlayer* p)
{
    CFootBall* ball = p ? p->GetShareBall() : nullptr;
    if (!ball)
        return false;
    const int s = ball->GetBallState();
    return s == FOOTBALL_STATE_LONG_PASS || s == FOOTBALL_STATE_CROSS;
}

bool IsAttacking(CPlayer* p) { return p && p->m_pTeam && p->m_pTeam->m_sTeamState == kAttacking; }

int Rate(int var) { return VarsManager::getVar(var); }

}  // namespace

void CActionPowerGuage::Initialize(CInput* input)
{
    m_pInput = input;
    m_bOneTwo = 0;
}

CPlayer* CActionPowerGuage::Player() const { return m_pInput ? m_pInput->GetAssociatePlayer() : nullptr; }

// Falls back to the raw x when the player has no team, so p itself must not be null. The zone
// limits in the header are compared with this converted value, so one set of numbers serves both
// sides.
int CActionPowerGuage::OwnX(CPlayer* p)
{
    const int x = p->m_Move.m_vPos.x;
    return p->m_pTeam ? p->m_pTeam->ConvertPos(x) : x;
}

bool CActionPowerGuage::IsInCrossingZone(CPlayer* p) { return OwnX(p) > kCrossingZoneX; }

bool CActionPowerGuage::IsOpponentNearBall(CPlayer* p)
{
    CFootBall* ball = p->GetShareBall();
    CTeam* op = p->m_pOpTeam;
    if (!ball || !op)
        return false;
    const M3DXVector3& b = ball->GetPosition();
    // Squared distances avoid a square root, and 64 bits are needed for them: a gap of 100,000 in
    // x alone squares to 10,000,000,000, beyond a 32-bit int.
    const int64_t limit = (int64_t)kOpponentNearBall * kOpponentNearBall;
    for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* o = op->GetPlayer(slot);
        // An unavailable player is far away for this test.
        if (!o || o->m_nControl == PLAYER_CONTROL_NONE)
            continue;
        const int64_t dx = (int64_t)o->m_Move.m_vPos.x - b.x;
        const int64_t dz = (int64_t)o->m_Move.m_vPos.z - b.z;
        if (dx * dx + dz * dz <= limit)
            return true;
    }
    return false;
}

// Ends a charge. A charge starts with age 0 and does not age while it runs, so the finished kick
// leaves here with age 1.
void CActionPowerGuage::Finish()
{
    m_bCharging = 0;
    m_bReady = 1;
    ++m_Result.age;
}

// A goal kick replaces the caller's variable. It gets past the set-piece test because Update
// leaves goal kicks out of setPieceKick.
void CActionPowerGuage::SetPassRate(int var, bool setPieceKick, int matchState)
{
    if (setPieceKick)
        return;
    m_nChargeRate = Rate(matchState == MATCH_STATE_GOAL_KICK ? VAR_GAUGE_GKICK : var);
}

void CActionPowerGuage::ClearPowerGuage()
{
    // A default-constructed result also drops release, clearance, curl and feint. The clearance
    // flag in the team's share is separate and keeps its value.
    m_Result = _PowerGuage();
    m_bCharging = 0;
    m_bReady = 0;
}

int CActionPowerGuage::GetPowerGuageResult(_PowerGuage* out) const
{
    if (!m_bReady)
        return 0;
    if (out)
        *out = m_Result;
    return 1;
}

void CActionPowerGuage::GetSyncPowerGuageResult(_PowerGuage* out) const
{
    if (out)
        *out = m_Result;
}

void CActionPowerGuage::JustShoot(int power)
{
    // The power comes from the peer phone in a networked penalty: only a
    // real power is taken.
    if (power < 0 || power > (int)kFullPower)
        return;
    // Both 0 and 100 are accepted. Release, clearance, curl and feint keep whatever the result
    // held before.
    m_Result.kind = POWERGUAGE_SHOOT;
    m_Result.power = (float)power;
    m_bCharging = 0;
    m_Result.age = 0;
    m_bReady = 1;
}

void CActionPowerGuage::FreekickSingleShoot() { (void)Player(); }

// A one-two is not a kind of its own: the flag is raised and the code below still writes an
// ordinary short pass. Outside normal play, or when no one-two is asked for, the flag is dropped,
// so an old request does not carry over to this pass.
void CActionPowerGuage::DoShortPass()
{
    CPlayer* p = Player();
    const int matchState = p ? p->GetShareMatchState() : MATCH_STATE_NONE;
    const bool oneTwoAsked = m_bOneTwo || (m_pInput && m_pInput->IsKeyDoublePressed(KEY_PASS_TAP));
    if (oneTwoAsked && p && matchState == MATCH_STATE_NORMAL)
        DoOneTwoPass();
    else
        m_bOneTwo = 0;

    _TeamShareStatus* share = p ? p->m_pShare : nullptr;
    if (p && share) {
        CPlayer* last = share->m_pLastBallOwner;
        // Slot 0 is the goalkeeper. When his long ball is still in flight and the player defends
        // deep in his own half, the pass key gives a full-power clearance instead of a pass, and
        // the share's flag is raised with it.
        const bool opponentKeeper = last && p->m_pOpTeam && last->m_pTeam == p->m_pOpTeam && last->m_nSlot == 0;
        if (opponentKeeper && matchState == MATCH_STATE_NORMAL && p->m_pTeam &&
            p->m_pTeam->m_sTeamState == kDefending && IsLongPassFlight(p) && OwnX(p) < kDeepOwnHalf) {
            m_Result.clearance = POWERGUAGE_CLEARANCE_IMMEDIATE;
            m_Result.kind = POWERGUAGE_SHOOT;
            m_Result.power = kFullPower;
            m_Result.age = 0;
            share->m_nClearance = 1;
            m_bCharging = 0;
            m_bReady = 1;
            return;
        }
    }

    m_Result.kind = POWERGUAGE_SHORT_PASS;
    m_Result.power = kFullPower;
    m_Result.age = 0;
    m_bCharging = 0;
    m_bReady = 1;
    // Only the kind changes here; the full-power short pass written above stays. Down is tested
    // last, so it wins when both keys are held.
    if (share && matchState == MATCH_STATE_FOUL_FREE_KICK && share->m_nFreeKickKind == kFreeKickKindBeside &&
        share->m_nRealtimeFreeKickType == kRealtimeFreeKick && m_pInput) {
        if (m_pInput->IsKeyHold(KEY_UP))
            m_Result.kind = POWERGUAGE_FREEKICK_PASS_UP;
        if (m_pInput->IsKeyHold(KEY_DOWN))
            m_Result.kind = POWERGUAGE_FREEKICK_PASS_DOWN;
    }
}

// Works in a fixed order: aim, set-piece rate, running charge, waiting result, then new keys. The
// charge step returns on each of its paths, so a kick key cannot restart a gauge that is still
// climbing.
void CActionPowerGuage::Update()
{
    CPlayer* p = Player();
    if (!p) {
        // Losing the player throws away a running charge and a finished kick alike, so neither
        // passes to the next player of this pad.
        ClearPowerGuage();
        return;
    }
    CInput* in = m_pInput;
    _TeamShareStatus* share = p->m_pShare;
    const int matchState = p->GetShareMatchState();
    const int command = p->m_Move.m_nCommand;

    // Aiming of a penalty or a direct free kick.
    if (matchState == MATCH_STATE_PENALTY) {
        const int h = in->GetHoldDirection();
        // With no direction held the last aim stays, so the user may let go of the pad before
        // kicking.
        if (h != -1)
            m_nAimDir = (int16_t)h;
    }
    CKXCamera* camera = share ? share->m_pKXCamera : nullptr;
    if (m_bAimMode == 1 && matchState == MATCH_STATE_FOUL_FREE_KICK && camera &&
        camera->GetCameraMode() == kCameraModePlacement) {
        if (in->IsKeyHold(KEY_LEFT))
            m_nAimDir = kDirLeft;
        else if (in->IsKeyHold(KEY_RIGHT))
            m_nAimDir = kDirRight;
    }

    // The kick of a set piece charges at the set piece's own rate.
    bool setPieceKick = false;
    // Chosen anew each frame of the placement and ahead of the charge step, so the rate already
    // applies to this frame's power. setPieceKick then keeps the key branches below from
    // overwriting it.
    if (p->m_pInput && p->m_Move.m_nState == PLAYER_STATE_PLACEMENT && matchState != MATCH_STATE_GOAL_KICK) {
        switch (p->m_StatePlacement.m_nKind) {
        case kSetPieceFreeKick: m_nChargeRate = Rate(VAR_GAUGE_FREE_KICK); break;
        case kSetPieceCorner: m_nChargeRate = Rate(VAR_GAUGE_CORNER); break;
        case kSetPiecePenalty: m_nChargeRate = Rate(VAR_GAUGE_PENALTY); break;
        default: m_nChargeRate = Rate(VAR_GAUGE_SHOOT); break;
        }
        setPieceKick = true;
    }

    if (m_bCharging) {
        const uint16_t kind = m_Result.kind;
        // The key that ends a charge depends on the kind it started with. A long pass has two such
        // keys, because a goal kick can also be started with the shoot key; that release counts
        // only while the placement command is active.
        const bool released =
            (kind == POWERGUAGE_THROUGH && in->IsKeyReleased(KEY_THROUGH_CHARGE)) ||
            (kind == POWERGUAGE_LONG_PASS && in->IsKeyReleased(KEY_LONG_PASS)) ||
            (kind == POWERGUAGE_CROSS && in->IsKeyReleased(KEY_LONG_PASS)) ||
            (kind == POWERGUAGE_LONG_THROUGH && in->IsKeyReleased(KEY_LONG_THROUGH)) ||
            (kind == POWERGUAGE_SHOOT && in->IsKeyReleased(KEY_SHOOT)) ||
            (kind == POWERGUAGE_LONG_PASS && in->IsKeyReleased(KEY_SHOOT) && command == PLAYER_COMMAND_PLACEMENT);
        if (released) {
            m_Result.release = 1;
            m_Result.feint = 0;
            // A shot nobody contests is not a released shot.
            if (kind == POWERGUAGE_SHOOT && !IsOpponentNearBall(p))
                m_Result.release = 0;
            Finish();
            return;
        }
        bool feint = false;
        if (kind == POWERGUAGE_SHOOT) {
            // Curl latches: pressing the key at some point during the charge is enough, and
            // letting it go does not take it back.
            if (in->IsKeyHold(KEY_CURL))
                m_Result.curl = 1;
            feint = in->IsKeyPressed(KEY_SHOOT_FEINT);
        } else if (kind == POWERGUAGE_LONG_PASS) {
            feint = in->IsKeyPressed(KEY_LONG_FEINT);
        }
        if (feint) {
            m_Result.feint = 1;
            m_Result.release = 0;
            Finish();
            return;
        }
        // Tested before the power is raised, so a gauge that reaches 100 in one frame is finished
        // in the next. In between, a release or a feint can still decide how the kick ends.
        if (m_Result.power >= kFullPower) {
            m_Result.feint = 0;
            Finish();
            return;
        }
        const int ms = p->GetTickTimeOffset(false);
        // The float division matters: with a rate of 5 and a 33 ms tick the power grows by 5 * 33
        // / 50 = 3.3, whereas the integer division 33 / 50 would give 0.
        m_Result.power += (float)m_nChargeRate * ((float)ms / (float)kRateMs);
        if (m_Result.power > kFullPower)
            m_Result.power = kFullPower;
        return;
    }

    // A result waits for the player: no new kick unless a one-two is asked for.
    if (!m_bOneTwo && !in->IsKeyDoublePressed(KEY_PASS_TAP) && m_bReady)
        return;

    if (matchState != MATCH_STATE_PENALTY) {
        const bool attacking = IsAttacking(p);
        const bool longFlight = IsLongPassFlight(p);
        if (in->IsKeyPressed(KEY_PASS)) {
            // The first pass press marks the shot or long pass as a feint and leaves it ready;
            // another press finds the feint set and makes a short pass. This path does not ask
            // whether the team is attacking.
            const uint16_t last = m_Result.kind;
            if (last == POWERGUAGE_SHOOT || last == POWERGUAGE_LONG_PASS) {
                if (m_Result.feint) {
                    DoShortPass();
                } else {
                    // The pass key turns the last kick into a feint.
                    m_bReady = 1;
                    m_Result.feint = 1;
                    m_bCharging = 0;
                    m_Result.release = 0;
                }
            } else if (attacking || longFlight) {
                DoShortPass();
            }
        } else if (in->IsKeyPressed(KEY_LONG_PASS) && (attacking || longFlight)) {
            m_Result.power = 0.0f;
            m_Result.age = 0;
            m_Result.feint = 0;
            SetPassRate(VAR_GAUGE_LPASS, setPieceKick, matchState);
            bool cross = false;
            if (matchState == MATCH_STATE_NORMAL) {
                CTeamManager* tm = share ? share->m_pTeamManager : nullptr;
                const int x = p->m_Move.m_vPos.x;
                const int z = p->m_Move.m_vPos.z;
                // Two ways lead to a cross in normal play: an own-orientation x above 74751, or a
                // place inside the area the side attacks with z beyond 22784 on either flank. The
                // area test takes raw coordinates plus the side, not the converted x.
                const bool inAttackedArea =
                    tm && p->m_pTeam && tm->bInForbiddenZone(p->m_pTeam->m_bSide == 0, x, z) && (z > kCrossWideZ || z < -kCrossWideZ);
                cross = IsInCrossingZone(p) || inAttackedArea;
            }
            m_Result.kind = cross ? POWERGUAGE_CROSS : POWERGUAGE_LONG_PASS;
            CFootBall* ball = p->GetShareBall();
            if (p->m_nSlot == 0 && ball && ball->GetCapture() == p) {
                // A goalkeeper with the ball in his hands kicks at once.
                m_bCharging = 0;
                m_bReady = 1;
                m_Result.power = 0.0f;
            } else {
                m_bCharging = 1;
                m_bReady = 0;
            }
        } else if (in->IsKeyPressed(KEY_THROUGH_CHARGE) && attacking) {
            m_bCharging = 1;
            m_Result.kind = POWERGUAGE_THROUGH;
            m_bReady = 0;
            m_Result.power = 0.0f;
            m_Result.age = 0;
            SetPassRate(VAR_GAUGE_TPASS, setPieceKick, matchState);
        } else if (in->IsKeyPressed(KEY_LONG_THROUGH)) {
            m_bCharging = 0;
            m_Result.power = kFullPower;
            m_Result.age = 0;
            m_Result.kind = POWERGUAGE_LONG_THROUGH;
            m_bReady = 1;
            SetPassRate(VAR_GAUGE_TPASS, setPieceKick, matchState);
        }
    }

    // Stands outside the penalty test above, so a penalty can be charged with this key alone. It
    // also runs after the pass keys, so a shot pressed in the same frame overrides them.
    if (in->IsKeyPressed(KEY_SHOOT)) {
        m_Result.clearance = POWERGUAGE_CLEARANCE_NONE;
        if (share)
            share->m_nClearance = 0;
        m_Result.curl = in->IsKeyHold(KEY_CURL) ? 1 : 0;
        if (!setPieceKick)
            m_nChargeRate = Rate(VAR_GAUGE_SHOOT);
        // The position picks the kick: x = -70000 is deep and clears at once, x = -1 charges as an
        // own-half clearance, and x = 0 or more charges a normal shot.
        const int ownX = OwnX(p);
        if (ownX < kDeepOwnHalf) {
            if (command != PLAYER_COMMAND_PLACEMENT) {
                // Deep in the own half the shoot key clears the ball at once.
                m_Result.clearance = POWERGUAGE_CLEARANCE_IMMEDIATE;
                m_Result.age = 0;
                m_Result.kind = POWERGUAGE_SHOOT;
                m_Result.power = kFullPower;
                if (share)
                    share->m_nClearance = 1;
                m_bReady = 1;
                m_bCharging = 0;
            } else if (matchState == MATCH_STATE_GOAL_KICK) {
                // A goal kick taken with the shoot key is a charged long pass.
                m_Result.feint = 0;
                m_Result.power = 0.0f;
                m_Result.age = 0;
                m_bReady = 0;
                m_bCharging = 1;
                m_nChargeRate = Rate(VAR_GAUGE_GKICK);
                m_Result.kind = POWERGUAGE_LONG_PASS;
            } else {
                // A placement this deep that is not a goal kick has no shot, so the press leaves
                // an empty gauge.
                ClearPowerGuage();
            }
            return;
        }
        m_Result.kind = POWERGUAGE_SHOOT;
        if (ownX < 0) {
            m_Result.age = 0;
            m_Result.power = 0.0f;
            m_Result.clearance = POWERGUAGE_CLEARANCE_OWN_HALF;
            if (share)
                share->m_nClearance = 1;
            m_bReady = 0;
            m_bCharging = 1;
            return;
        }
        m_bReady = 0;
        m_Result.power = 0.0f;
        m_bCharging = 1;
        m_bAimMode = 1;
        m_Result.feint = 0;
        m_Result.age = 0;
        // A penalty keeps its aim because it was read at the top of this same call; other shots
        // start without a direction.
        if (matchState != MATCH_STATE_PENALTY)
            m_nAimDir = -1;
    }

    // Immediate passes made above reach this line and leave with age 1, like a charge that went
    // through Finish. The deep clearance has already returned and stays at 0.
    if (m_bReady)
        ++m_Result.age;
}
