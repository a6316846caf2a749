#include "src/game/ai/contact/PlayerShove.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

enum {
    VAR_PRESS_DISTANCE = 383,  // contact range with the ball owner, x 100 units
    VAR_CPU_STRENGTH = 384,    // % of a CPU player's strength against a human
    VAR_SPEED_DOWN = 385,      // % of speed lost in contact with the owner
    VAR_STAGGER_VALUE = 386,   // strength gap that ends a struggle at once
    VAR_STAGGER_DELAY = 387,   // longest struggle time
    VAR_LONG_PASS = 395,       // % of a CPU player's strength in a long-ball duel
};

enum {
    kAbilityStrength = 13,
    kMateSpacing = 2000,       // team-mates and free players keep this apart
    kPressKeys = 0x10421,      // the press keys of a pad
    kPressKeyTap = 1 << 30,
    kPressKeyReach = 1000,     // a pressing human counts this much nearer
    kWaitingSlack = -200,
    kFastSpeedBonus = 20,
    kFarOwner = 2000,
    kPushUnscaled = 256,
    kLockSectors = 5,
    kHeadOnSectors = 2,
    kStruggleMinTime = 4,
    kStruggleMinLastTime = 5,
    kStruggleReach = 3000,
    kShieldingBehavior = 6,
    kStandBehavior = 0,
    kHeaderActionA = 111,
    kHeaderActionB = 112,
    kLongDuelSectors = 4,
    kLongDuelAimSectors = 3,
    kHalfTurn = 32768,
    kUnit = 4096,
    kShoveFrameMost = 1024,    // a frame's pushes carry a player at most this far (0.4 m) beyond his own step
    kPlacedStep = 1280,        // a move of half a metre or more since the last pass is a placement, not a step
};

// Turn of the loser of a long-ball duel past the winner, in radians.
const float kLongDuelTurn = 0.7758108f;

int Ability(const CPlayer* p, int index) { return (p && p->m_pAbility) ? p->m_pAbility[index] : 0; }

int Setting(const CPlayer* p, int var) { return (p && p->m_pTeam) ? p->m_pTeam->getDifficultySetting(var) : 0; }

bool Available(const CPlayer* p) { return p && p->m_nControl != 0; }

bool InOpenPlay(const CPlayer* p) { return p && p->GetShareMatchState() == MATCH_STATE_NORMAL; }

CPlayer* OwnerOf(const CPlayer* p) { return (p && p->m_pShare) ? p->m_pShare->m_pBallOwner : nullptr; }

int Distance3(const M3DXVector3& a, const M3DXVector3& b)
{
    const M3DXVector3 d = b - a;
    return d.Length();
}

int DistanceXZ(const M3DXVector3& a, const M3DXVector3& b) { return CVectorHelper::Distance(b.x - a.x, b.z - a.z); }

// A part of an overlap by the other side's share of the strength; the
// overlap is split evenly when both strengths are 0.
int ShareOf(int overlap, int otherStrength, int ownStrength)
{
    const int sum = otherStrength + ownStrength;
    if (sum <= 0)
        return overlap / 2;
    return (int)((int64_t)overlap * otherStrength / sum);
}

void SetSideByte(CPlayer* p, int side) { p->m_Move.m_nShoveWork = (p->m_Move.m_nShoveWork & ~0xFF) | (side & 0xFF); }

int PushMode(const CPlayer* p)
{
    const int speed = p->m_Move.m_nSpeed;
    if (speed <= 0)
        return kPushUnscaled;
    return (int)((int64_t)p->m_Move.m_nPushSpeed * 256 / speed);
}

bool IsKeeperInOwnArea(CPlayer* p) { return p->m_nSlot == 0 && p->IsInForbiddenZone(1); }

// Cuts back the pushes a player took this frame (he stood at `unpushed`
// before them) so that his step from where the frame found him (`from`) is
// no longer than his own step or kShoveFrameMost. A player placed since
// (a restart, a substitution, the first frame) is left as pushed.
void LimitShoveStep(CPlayer* p, const M3DXVector3& unpushed, const M3DXVector3& from)
{
    M3DXVector3& pos = p->m_Move.m_vPos;
    if (pos.x == unpushed.x && pos.z == unpushed.z)
        return;
    const int own = CVectorHelper::Distance(unpushed.x - from.x, unpushed.z - from.z);
    if (own >= kPlacedStep)
        return;
    const int most = std::max(own, (int)kShoveFrameMost);
    const int dx = pos.x - from.x, dz = pos.z - from.z;
    const int step = CVectorHelper::Distance(dx, dz);
    if (step <= most)
        return;
    pos.x = from.x + (int32_t)((int64_t)dx * most / step);
    pos.z = from.z + (int32_t)((int64_t)dz * most / step);
}

}  // namespace

static_assert(CTeam::kFieldPlayers == 11, "the pass keeps eleven places a team");

CPlayerShove::CPlayerShove() { std::memset(m_Grid, 0, sizeof m_Grid); }

CPlayerShove::~CPlayerShove() {}

CPlayer* CPlayerShove::GridPlayer(int entry, uint32_t cell) const
{
    const int v = (int)((cell >> (entry * 8)) & 0xFF);
    if (v == 0 || v > CTeam::kFieldPlayers || !m_pTeamManager)
        return nullptr;
    CTeam* team = m_pTeamManager->GetTeam(entry < 2 ? 0 : 1);
    return team ? team->GetPlayer(v - 1) : nullptr;
}

void CPlayerShove::ShoveAll()
{
    if (!m_pTeamManager)
        return;
    CTeam* teams[2] = {m_pTeamManager->GetTeam(0), m_pTeamManager->GetTeam(1)};
    // 1. Push and lock values live for one frame.
    for (CTeam* t : teams) {
        if (!t)
            continue;
        for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
            CPlayer* p = t->GetPlayer(i);
            p->m_Move.m_nShoveLock = 0;
            p->m_Move.m_nPushMode = kPushUnscaled;
            p->m_Move.m_nPushSpeed = p->m_Move.m_nSpeed;
            p->m_Move.m_pShovePartner = nullptr;
        }
    }
    _TeamShareStatus* share = m_pTeamManager->GetShareStatus();
    CPlayer* owner = share ? share->m_pBallOwner : nullptr;
    std::memset(m_Grid, 0, sizeof m_Grid);
    // Per grid column, a bit for each row (row + 10) whose cell holds anybody.
    uint32_t occupiedRows[kGridColumns] = {};
    CFootBall* ball = m_pFootBall ? m_pFootBall : (share ? share->m_pFootBall : nullptr);
    CPlayer* holder = ball ? ball->GetCapture() : nullptr;
    M3DXVector3 before[2][CTeam::kFieldPlayers];
    for (int ti = 0; ti < 2; ++ti)
        for (int i = 0; i < CTeam::kFieldPlayers; ++i)
            if (teams[ti])
                before[ti][i] = teams[ti]->GetPlayer(i)->m_Move.m_vPos;

    for (int ti = 0; ti < 2; ++ti) {
        CTeam* t = teams[ti];
        if (!t)
            continue;
        for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
            CPlayer* p = t->GetPlayer(i);
            if (p->m_nControl == 0 || p->m_Move.m_nState == PLAYER_STATE_GK_SAVE || p == holder)
                continue;
            int col = p->m_Move.m_nGridCol;
            int row = p->m_Move.m_nGridRow;
            if (t->m_bSide == 0) {
                col = -col;
                row = -row;
            }
            if (row < -10 || row > 10 || col < -16 || col > 16)
                continue;
            // 5. Everybody already recorded in the block around him, the
            // cells column by column and row by row as they come. Most cells
            // are empty: the rows of a column that hold anybody are read
            // from its mask, and most entries of the rest are empty too.
            const int rowLo = (row - 1 < -10 ? -10 : row - 1) + 10, rowHi = (row + 1 > 10 ? 10 : row + 1) + 10;
            const uint32_t rowWindow = ((2u << rowHi) - 1) & ~((1u << rowLo) - 1);
            for (int c = col - 1; c <= col + 1; ++c) {
                if (c < -16 || c > 16)
                    continue;
                for (uint32_t rows = occupiedRows[c + 16] & rowWindow; rows != 0; rows &= rows - 1) {
                    const int r = __builtin_ctz(rows) - 10;
                    for (int e = 0; e < 4; ++e) {
                        if (((m_Grid[CellIndex(c, r)] >> (e * 8)) & 0xFF) == 0)
                            continue;
                        CPlayer* q = GridPlayer(e, m_Grid[CellIndex(c, r)]);
                        if (!q || q == p)
                            continue;
                        if (owner && (q == owner || p == owner)) {
                            DoShoveWithOwner(q == owner ? p : q, (signed char)(q->m_pTeam == p->m_pTeam ? 1 : 0));
                            owner = share ? share->m_pBallOwner : nullptr;
                        } else {
                            DoShoveWithoutOwner(q, p);
                        }
                    }
                }
            }
            // 6. Record him in his cell (which holds somebody from now on).
            occupiedRows[col + 16] |= 1u << (row + 10);
            uint32_t& cell = m_Grid[CellIndex(col, row)];
            const int first = ti * 2;
            const uint32_t value = (uint32_t)(i + 1);
            if (((cell >> (first * 8)) & 0xFF) == 0) {
                cell |= value << (first * 8);
            } else if (GridPlayer(first + 1, cell) != owner || !owner) {
                const int shift = (first + 1) * 8;
                cell = (cell & ~(0xFFu << shift)) | (value << shift);
            }
        }
    }
    // A player is pushed no farther in a frame than he could move in it:
    // his step of the frame, pushes included, stays within the longer of his
    // own step and kShoveFrameMost. What is left of an overlap is pushed
    // apart over the next frames.
    for (int ti = 0; ti < 2; ++ti)
        for (int i = 0; i < CTeam::kFieldPlayers; ++i)
            if (teams[ti]) {
                CPlayer* p = teams[ti]->GetPlayer(i);
                LimitShoveStep(p, before[ti][i], m_vPassEnd[ti][i]);
                m_vPassEnd[ti][i] = p->m_Move.m_vPos;
            }
    // 7.
    if (owner && owner->m_Move.m_nShoveLock == 0)
        owner->m_Move.m_fPullResist = 0.0f;
}

void CPlayerShove::DoShoveWithOwner(CPlayer* player, signed char sameTeam)
{
    CPlayer* owner = OwnerOf(player);
    if (!Available(player) || !Available(owner) || owner == player || !InOpenPlay(player))
        return;
    player->m_Move.m_pShovePartner = owner;
    owner->m_Move.m_pShovePartner = player;
    const M3DXVector3 pp = player->m_Move.m_vPos;
    const M3DXVector3 op = owner->m_Move.m_vPos;
    const int L = Distance3(pp, op);
    int t = DistanceXZ(pp, op);
    const int g = CVectorHelper::DegreeFromCoordinate(op.x - pp.x, op.z - pp.z);
    const int s = CVectorHelper::DirFromCoordinate(op.x - pp.x, op.z - pp.z);

    // 3. A team-mate is only kept at arm's length.
    if (sameTeam) {
        if (t <= kMateSpacing)
            player->m_Move.m_vPos -= CVectorHelper::Vec3FromDegreeAndLen(kMateSpacing - t, g);
        return;
    }
    // 4. Contact range.
    if (CInput* in = player->m_pInput) {
        if (in->IsKeyHold(kPressKeys) || in->IsKeyPressed(kPressKeyTap))
            t -= kPressKeyReach;
    }
    const int R = Setting(player, VAR_PRESS_DISTANCE) * 100;
    const int m = t > 1 ? t : 1;
    if (m > R || player->m_Move.m_nState == PLAYER_STATE_FOUL)
        return;
    const int D = R - m;
    // 5.
    int sp = 0, so = 0;
    AdjustShoveValue(player, owner, sp, so);
    // 6. Weak contact.
    const bool w = owner->m_Move.m_nState == PLAYER_STATE_WAIT ? D < kWaitingSlack : D <= 0;
    // 7, 8. Both slow down.
    const float f = 1.0f - (float)Setting(player, VAR_SPEED_DOWN) / 100.0f;
    owner->m_Move.m_nPushSpeed = (int)((float)owner->m_Move.m_nSpeed * f);
    const int ownerPush = owner->m_Move.m_nPushSpeed;
    const int pstate = player->m_Move.m_nState;
    if ((pstate == PLAYER_STATE_RUNTO || pstate == PLAYER_STATE_RUNON) && ownerPush >= (int)owner->m_Move.m_nSpeedWalk) {
        if (so < sp && !w)
            player->m_Move.m_nPushSpeed = L > kFarOwner ? ownerPush + kFastSpeedBonus : ownerPush;
        else if (L > kFarOwner || w)
            player->m_Move.m_nPushSpeed = ownerPush + kFastSpeedBonus;
    } else {
        player->m_Move.m_nPushSpeed = (int)((float)player->m_Move.m_nSpeed * f);
    }
    // 9.
    player->m_Move.m_nPushMode = PushMode(player);
    owner->m_Move.m_nPushMode = PushMode(owner);
    // 10. Side and lock.
    const int e = CVectorHelper::DirDiff(player->m_Move.m_nDir, s);
    SetSideByte(player, e < 0 ? 1 : 0);
    SetSideByte(owner, e < 0 ? 0 : 1);
    if (e >= -kLockSectors && e <= kLockSectors) {
        if (e >= -kHeadOnSectors && e <= kHeadOnSectors) {
            player->m_Move.m_nShoveLock = 4;
            owner->m_Move.m_nShoveLock = 3;
        } else {
            player->m_Move.m_nShoveLock = 2;
            owner->m_Move.m_nShoveLock = 1;
        }
    }
    // 11.
    if (w)
        return;
    // 12. Push apart: the weaker owner gives two thirds of the overlap.
    const int c = so < sp ? D / 3 : ShareOf(D, so, sp);
    player->m_Move.m_vPos -= CVectorHelper::Vec3FromDegreeAndLen(c, g);
    if (owner->m_Move.m_nBehavior != kShieldingBehavior)
        owner->m_Move.m_vPos += CVectorHelper::Vec3FromDegreeAndLen(D, g) - CVectorHelper::Vec3FromDegreeAndLen(c, g);
    // 13.
    CheckAndDoFool(player);
}

void CPlayerShove::DoShoveWithoutOwner(CPlayer* a, CPlayer* b)
{
    if (!Available(a) || !Available(b) || a == b || !InOpenPlay(a))
        return;
    auto header = [](const CPlayer* p) {
        return p->m_Action.m_nAction == kHeaderActionA || p->m_Action.m_nAction == kHeaderActionB;
    };
    if (header(a) && header(b))
        return;
    const int dx = b->m_Move.m_vPos.x - a->m_Move.m_vPos.x;
    const int dz = b->m_Move.m_vPos.z - a->m_Move.m_vPos.z;
    const int r = CVectorHelper::Distance(dx, dz);
    a->m_Move.m_pShovePartner = b;
    b->m_Move.m_pShovePartner = a;
    const int o = kMateSpacing - r;
    if (o < 0)
        return;
    // 3. Two players going for the same long ball.
    CFootBall* ball = a->GetShareBall();
    const int flight = ball ? (int)ball->GetBallState() : -1;
    if (a->m_Move.m_nCommand == PLAYER_COMMAND_GETBALL && b->m_Move.m_nCommand == PLAYER_COMMAND_GETBALL &&
        IsPlayerRunningOrStand(a) && IsPlayerRunningOrStand(b) &&
        (flight == FOOTBALL_STATE_CROSS || flight == FOOTBALL_STATE_LONG_PASS) && a->m_nSlot != 0 && b->m_nSlot != 0) {
        UpdateShoveFacingLongPass(a, b, o);
        return;
    }
    // 4. Split the overlap; a keeper in his own area does not give way.
    int shareA, shareB;
    if (IsKeeperInOwnArea(a)) {
        shareA = 0;
        shareB = o;
    } else if (IsKeeperInOwnArea(b)) {
        shareA = o;
        shareB = 0;
    } else {
        shareA = ShareOf(o, Ability(b, kAbilityStrength), Ability(a, kAbilityStrength));
        shareB = o - shareA;
    }
    // 5.
    if (r == 0) {
        const int dir = a->m_Move.m_nDir;
        a->m_Move.m_vPos -= CVectorHelper::Vec3FromDirAndLen(shareA, dir);
        b->m_Move.m_vPos += CVectorHelper::Vec3FromDirAndLen(shareB, dir);
        return;
    }
    a->m_Move.m_vPos -= CVectorHelper::Vec3FromCoordinateAndLen(shareA, dx, dz);
    const int ex = b->m_Move.m_vPos.x - a->m_Move.m_vPos.x;
    const int ez = b->m_Move.m_vPos.z - a->m_Move.m_vPos.z;
    b->m_Move.m_vPos += CVectorHelper::Vec3FromCoordinateAndLen(shareB, ex, ez);
}

void CPlayerShove::UpdateShoveFacingLongPass(CPlayer* a, CPlayer* b, int overlap)
{
    if (!a || !b)
        return;
    auto strength = [](const CPlayer* p) {
        int v = Ability(p, kAbilityStrength);
        if (!p->m_pInput)
            v = v * Setting(p, VAR_LONG_PASS) / 100;
        return v;
    };
    const int sa = strength(a);
    const int sb = strength(b);
    CPlayer* W = sa <= sb ? a : b;
    CPlayer* S = W == a ? b : a;
    S->m_Move.m_nShoveLock = 5;
    M3DXVector3 d = W->m_Move.m_vPos - S->m_Move.m_vPos;
    M3DXVector3 move;
    auto scaled = [overlap](M3DXVector3 v) {
        v.Normalize();
        return M3DXVector3(v.x * overlap / kUnit, v.y * overlap / kUnit, v.z * overlap / kUnit);
    };
    if (CVectorHelper::DirDiffAbsIn(kLongDuelSectors, W->m_Move.m_nDir, S->m_Move.m_nDir)) {
        const int u = CVectorHelper::DirFromCoordinate(d.x, -d.z);
        if (CVectorHelper::DirDiffAbsIn(kLongDuelAimSectors, S->m_Move.m_nDir, u)) {
            M3DXMatrix rot;
            rot.DefRotateY(CVectorHelper::DirDiff(S->m_Move.m_nDir, u) > 0 ? kLongDuelTurn : -kLongDuelTurn);
            M3DXVector3 turned;
            rot.TransformVector(d, turned);
            move = scaled(turned);
        } else {
            move = CVectorHelper::Vec3FromDegreeAndLen(overlap, (S->m_Move.m_nBallAngle + kHalfTurn) & 0xFFFF);
        }
    } else {
        move = scaled(d);
    }
    W->m_Move.m_vPos += move;
}

void CPlayerShove::CheckAndDoFool(CPlayer* player)
{
    CPlayer* owner = OwnerOf(player);
    if (!player || !owner || owner == player)
        return;
    if (player->m_Move.m_fPullResist < (float)kStruggleMinTime ||
        Distance3(player->m_Move.m_vPos, owner->m_Move.m_vPos) > kStruggleReach)
        return;
    int sp = 0, so = 0;
    AdjustShoveValue(player, owner, sp, so);
    const int gap = so - sp;
    const int V = Setting(player, VAR_STAGGER_VALUE);
    const int S = Setting(player, VAR_STAGGER_DELAY);
    const int absGap = std::abs(gap);
    // A stagger value of 0 or less counts every gap as the full one.
    float q = V > 0 ? (float)absGap / (float)V : 1.0f;
    if (q > 1.0f)
        q = 1.0f;
    const int T = (int)((float)kStruggleMinLastTime + (float)(S - kStruggleMinLastTime) * (1.0f - q));
    if (gap <= 0 && absGap > V)
        DoFool(player, gap);
    else if (player->m_Move.m_fPullResist > (float)T)
        DoFool(player, gap);
}

void CPlayerShove::DoFool(CPlayer* player, int strengthGap)
{
    CPlayer* owner = OwnerOf(player);
    if (!player || !owner || owner == player)
        return;
    if (strengthGap > 0) {
        // The owner holds on: the challenger staggers.
        owner->DoLoseBallOrStaggerByPullAndResist(player, owner, 9);
        return;
    }
    // The ball is knocked loose.
    player->GetBall(false);
    player->LoseBall();
    const int b = owner->m_Move.m_nBehavior;
    int reaction;
    if (b == kShieldingBehavior || b == kStandBehavior || owner->m_Move.m_nSpeed < (int)owner->m_Move.m_nSpeedWalk)
        reaction = 8;
    else if (owner->m_Move.m_nSpeed < (int)owner->m_Move.m_nSpeedRun)
        reaction = 6;
    else
        reaction = (Ability(owner, 4) + Ability(owner, 1) - 100) / 2 >= Math::Random(100) ? 7 : 1;
    owner->DoLoseBallOrStaggerByPullAndResist(owner, player, reaction);
}

void CPlayerShove::AdjustShoveValue(CPlayer* a, CPlayer* b, int& strengthA, int& strengthB)
{
    strengthA = Ability(a, kAbilityStrength);
    strengthB = Ability(b, kAbilityStrength);
    if (a && a->m_pInput)
        strengthB = strengthB * Setting(a, VAR_CPU_STRENGTH) / 100;
    if (b && b->m_pInput)
        strengthA = strengthA * Setting(b, VAR_CPU_STRENGTH) / 100;
}

bool CPlayerShove::IsPlayerRunningOrStand(CPlayer* p)
{
    if (!p)
        return false;
    switch (p->m_Move.m_nState) {
    case PLAYER_STATE_WAIT:
    case PLAYER_STATE_TURNON:
    case PLAYER_STATE_RUNON:
    case PLAYER_STATE_RUNTO:
    case PLAYER_STATE_TRAP:
    case PLAYER_STATE_TURNONWITHBALL:
        return true;
    default:
        return false;
    }
}

// Kept for the data layout's sake: no caller paints or reads the grid this
// way.
void CPlayerShove::SetGridValue(int column, int row, int value, int key)
{
    for (int c = column - 1; c <= column + 1; ++c) {
        for (int r = row - 1; r <= row + 1; ++r) {
            if ((c == column && r == row) || c < -16 || c > 16 || r < -10 || r > 10)
                continue;
            uint32_t& cell = m_Grid[CellIndex(c, r)];
            if ((int)cell != key)
                cell = (uint32_t)value;
        }
    }
}

bool CPlayerShove::IsGridClosed(int, int) const { return false; }
