/*
 * Works out where each outfield member of a side should stand for a given ball point and gives him
 * the command that takes him there. ShapeForBall turns the ball point into zones, percentages and
 * team-wide values; PlaceBeforeShift and FinishPlace then turn a player's formation entry into a
 * place on the pitch. Update ages a refresh timer per member and calls UpdateOnePlayer when it
 * runs out. In open play UpdateOnePlayer takes the target already stored in the player's move and
 * shifts it if its cell is crowded; otherwise it asks the shape. Timers and bonuses are indexed by
 * player slot, but member states, idle timers and wander points by position in the member list.
 */
#include "src/game/ai/team/FormationPool.h"

#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PlacementCommon.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    kGoalLineX = 135168,
    kTouchLineZ = 86016,
    kAttackedGoalLimitX = 130168,
    kOffsideMargin = 1000,
    kDeepWideX = 115000,
    kWideZ = 50431,
    kBallWideZ = 50432,
    kDeepOwnHalfX = -73728,
    kForwardLineLimit = 65536,
    kForwardHoldX = -8192,
    // Lies 10,000 units inside the touch line, so a place that FinishPlace caps here still leaves
    // the player room on the pitch.
    kTargetZLimit = 76016,
    kColumnClamp = 13,
    kZoneSlots = 10,
    // Posts of the central midfielders.
    kPostDeepCentre = 5,
    kPostAdvancedCentre = 6,
    kPostCentre = 8,
    // AI parameter words.
    kAIMentalityTable = 346,
    kAITacticTable = 361,
    kAIWidthTable = 374,
    // Tuning variables.
    kVarMaxGridX = 81,
    kVarWidth = 405,
    kVarDistanceGrid = 406,
    kVarSupporterDelay = 408,
    kVarSupporterDelayAdd = 409,
    // Refresh.
    kArriveOpenPlay = 1000,
    kArriveInZone = 2000,
    kArriveDeadBall = 10000,
    kSettleNearTarget = 12288,
    kFastRunDistance = 8192,
    kRunAgainDistance = 1500,
    kStandDistance = 1499,
    kWatchDistance = 1000,
    kWanderDistance = 8192,
    kWanderAnyDirection = 2048,
    kWanderArrive = 1024,
    kIdleFrames = 20,
    kGridCrowded = 2,
    kSpeedClassRun = 0,
    kSpeedClassFast = 1,
    kSpeedClassWalk = 2,
};

// Gives 0 until the variables are loaded. ShapeForBall reads a 0 distance grid as "no override",
// so the tactic table then stays in force.
int Var(int index) { return VarsManager::isInited() ? VarsManager::getVar(index) : 0; }

// The share of the way from one bound to the other in whole percent: 15,000 between 10,000 and
// 30,000 gives 25. The result is not clamped, so a caller that may pass a value beyond the upper
// bound has to cap it itself.
int Fraction(int v, int from, int to)
{
    const int width = to - from;
    return width > 0 ? (v - from) * 100 / width : 0;  // a zone of no width: fraction 0
}

// The formation record the team plays.
const _TeamFormation* RecordOf(const CDevice* d, const CTeam* team)
{
    int formation = d->GetMatchInfo()->m_nFormation[team->m_iTeamIndex == 1 ? 1 : 0];
    if (formation < 0 || formation >= kFormationCount)
        formation = 0;
    return d->GetTeamFormationInfo(formation);
}

// The entry of the formation record a player follows in the zones.
const _TeamFormation_PlayerInfo* EntryOf(const _TeamFormation* rec, const CPlayer* player, int xZone, int zZone,
                                         int half)
{
    // A cover slot comes first, then a positive attack tactic, then his own slot. A number outside
    // 1 to 10 falls straight back to his own slot: a cover slot of 0 does not go on to try the
    // attack tactic. The keeper's slot 0 is read as 1, because the record's entries start there.
    int s = player->m_nSlot;
    if (player->m_nCoverSlot != -1)
        s = player->m_nCoverSlot;
    else if (player->m_nAttackTactic > 0)
        s = player->m_nAttackTactic;
    if (s < 1 || s > kZoneSlots)
        s = player->m_nSlot < 1 ? 1 : player->m_nSlot;
    // Both zones are clamped to 0 to 4, the five zones that four grid lines make, so that a
    // caller's odd zone cannot index outside the record.
    xZone = xZone < 0 ? 0 : (xZone > 4 ? 4 : xZone);
    zZone = zZone < 0 ? 0 : (zZone > 4 ? 4 : zZone);
    half = half ? 1 : 0;
    return &rec->Entry(half, zZone, xZone, s);
}

}  // namespace

void CFormationPool::ClearMembers()
{
    // Runs over the whole capacity rather than the current count, because some of these arrays are
    // indexed by slot and a slot can be higher than the number of members.
    for (int i = 0; i < kCapacity; ++i) {
        m_iRefreshBonus[i] = 0;
        m_iMemberState[i] = 0;
        m_fRefreshTimer[i] = 0.0f;
        m_vWanderPoint[i] = M3DXVector3();
        m_fIdleTimer[i] = 0.0f;
    }
    m_iLineShift = 0;
    m_vReference = M3DXVector3();
}

void CFormationPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
    ClearMembers();
}

bool CFormationPool::Add(int slot)
{
    const bool added = CAIPool::Add(slot);
    // The slot's entries are reset only once the base class has taken the player in, so a refused
    // call leaves a running timer alone.
    if (added) {
        m_iRefreshBonus[slot] = 0;
        m_fRefreshTimer[slot] = 0.0f;
        if (m_pTeam->m_sTeamState == -1) {
            const CPlayer* p = m_pTeam->GetPlayer(slot);
            const int ab5 = p->m_pAbility ? p->m_pAbility[5] : 0;
            // The player's ability word 5 bounds the draw, so the higher it is, the less often the
            // draw comes out at 19 or below and earns the 15.
            m_iRefreshBonus[slot] = Math::Random(ab5) <= 19 ? 15 : 0;
        }
    }
    return added;
}

int CFormationPool::Remove(int slot) { return CAIPool::Remove(slot); }

void CFormationPool::ForceRefresh()
{
    const CFootBall* ball = m_pTeam ? m_pTeam->GetBall() : nullptr;
    for (int i = 0; i < m_iCount; ++i) {
        CPlayer* p = m_ppPlayers[i];
        if (!p || p->m_nSlot < 0 || p->m_nSlot >= kCapacity)
            continue;
        // The bonus stays 0 while somebody holds the ball. Otherwise it grows as the ability word
        // falls: 60 gives (100 - 60) / 2 + 10 = 30, and 100 gives 10. The word read is 0 when the
        // team state is 1, and 5 in the other states.
        int bonus = 0;
        if (!(ball && ball->GetCapture())) {
            const int ab = p->m_pAbility ? p->m_pAbility[m_pTeam->m_sTeamState == 1 ? 0 : 5] : 0;
            bonus = (100 - ab) / 2 + 10;
        }
        m_iRefreshBonus[p->m_nSlot] = bonus;
    }
}

int CFormationPool::GetFormationType(int slot)
{
    // Member states are kept by list position, so the slot has to be looked up first; -1 tells the
    // caller that the player is not in this pool.
    for (int i = 0; i < m_iCount; ++i)
        if (m_ppPlayers[i] && m_ppPlayers[i]->m_nSlot == slot)
            return m_iMemberState[i];
    return -1;
}

const _TeamFormation_PlayerInfo* CFormationPool::GetPlayerInfo(CPlayer* player, int xZone, int zZone, int half)
{
    const CDevice* d = m_pTeam ? m_pTeam->GetDevice() : nullptr;
    if (!d || !player)
        return nullptr;
    return EntryOf(RecordOf(d, m_pTeam), player, xZone, zZone, half);
}

void CFormationPool::SetupMidAndDefCenterInformation(int& midSlot, int& defSlot)
{
    // 0 can stand for "nobody" because the scan starts at slot 1. When several players hold the
    // same post, the last slot wins.
    midSlot = 0;
    defSlot = 0;
    for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
        const CPlayer* p = m_pTeam->GetPlayer(s);
        if (p->m_nFormationPost == kPostCentre)
            midSlot = s;
        if (p->m_nFormationPost == kPostDeepCentre)
            defSlot = s;
    }
}

bool CFormationPool::IsThePlayerThatNeedMoveBack(int midSlot, int defSlot, CPlayer* player)
{
    if (player->m_nFormationPost == kPostDeepCentre)
        return true;
    // The central midfielder drops back only in a side without a deep centre. With both slots 0
    // this would match the keeper, so callers have to start from slot 1, as ShapeForBall does.
    return defSlot == 0 && player->m_nSlot == midSlot;
}

const _TeamFormation_PlayerInfo* CFormationPool::GetMyPosition(CPlayer* player, int* outX, int* outZ,
                                                               M3DXVector3 ballPoint,
                                                               const _TeamFormation_PlayerInfo*, int* xZone,
                                                               int* zZone)
{
    BallShape shape;
    // On a null player or a missing shape the outputs are left as they were, so the caller has to
    // check for null before using them. The shape is built anew on each call; for several players
    // at one ball point, call ShapeForBall once and PlaceInShape for each.
    if (!player || !ShapeForBall(ballPoint, shape))
        return nullptr;
    if (xZone)
        *xZone = shape.xZone;
    if (zZone)
        *zZone = shape.zZone;
    return PlaceInShape(shape, player, outX, outZ);
}

// Gathers what is the same for every player at this ball point, so that one shape can serve many
// of them. It goes stale when the team state, the tactics, the offside line or a player's slots
// change. False means there is no team or device, and the shape is then left untouched.
bool CFormationPool::ShapeForBall(M3DXVector3 ballPoint, BallShape& shape)
{
    CTeam* t = m_pTeam;
    const CDevice* d = t ? t->GetDevice() : nullptr;
    if (!t || !d)
        return false;
    const CFootBall* ball = t->GetBall();
    // 1-2. Ball zones and the fractions within them.
    const int bx = t->ConvertPos(ballPoint.x);
    // p is the ball's zone along the pitch, from 0 at the own goal to 4 at the attacked one, and u
    // the percentage of the way through it. A ball exactly on a grid line belongs to the zone
    // beyond it, with u at 0.
    int p = 4, u = 100;
    {
        int lines[4];
        for (int i = 0; i < 4; ++i)
            lines[i] = d->GetColumnGridLine(i) * 256;
        if (bx < lines[0]) {
            p = 0;
            u = Fraction(bx, -kGoalLineX, lines[0]);
        } else {
            int i = 1;
            while (i < 4 && bx >= lines[i])
                ++i;
            if (i < 4) {
                p = i;
                u = Fraction(bx, lines[i - 1], lines[i]);
            } else {
                p = 4;
                // Past the attacked goal line the percentage is held at 100; the formula would run
                // over it and push the whole side forward with the ball.
                u = bx >= kGoalLineX ? 100 : Fraction(bx, lines[3], kGoalLineX);
            }
        }
    }
    const int bz = t->ConvertPos(ballPoint.z);
    // The same search across the pitch, between the two touch lines.
    int q = 4, tz = 100;
    {
        int lines[4];
        for (int i = 0; i < 4; ++i)
            lines[i] = d->GetRowGridLine(i) * 256;
        if (bz < lines[0]) {
            q = 0;
            tz = Fraction(bz, -kTouchLineZ, lines[0]);
        } else {
            int i = 1;
            while (i < 4 && bz >= lines[i])
                ++i;
            if (i < 4) {
                q = i;
                tz = Fraction(bz, lines[i - 1], lines[i]);
            } else {
                q = 4;
                tz = bz >= kTouchLineZ ? 100 : Fraction(bz, lines[3], kTouchLineZ);
            }
        }
    }
    const int e = t->PosToGrid(ballPoint.z);
    // 3. The half of the record and a push forward.
    const int h = t->m_sTeamStateEx == -1 ? 1 : 0;
    // With u at 100 the side moves up to the front edge of its cell blocks, as though the ball
    // were already at the end of its zone. That happens for a cross from any zone, but for a
    // running owner only in the last zone and at running speed or more toward the attacked goal.
    if (t->m_sTeamStateEx == 1 && ball) {
        const CPlayer* owner = t->m_pShareStatus->m_pBallOwner;
        const bool ownerForward = owner && t->ConvertPos(owner->m_Move.m_vVelocity.x) >= owner->m_Move.m_nSpeedRun;
        if (ball->GetBallState() == FOOTBALL_STATE_CROSS || (p == 4 && ownerForward))
            u = 100;
    }
    // 4.
    BallShape& in = shape;
    in = BallShape();
    in.record = RecordOf(d, t);
    in.xZone = p;
    in.zZone = q;
    in.half = h;
    // 5. The midfielder who drops back, and who covers him.
    in.attacking = t->m_sTeamStateEx == 1;
    in.b = u;
    // Open play fixes the sideways share at 50, so players do not sway with each small sideways
    // move of the ball; they shift across when it enters another zone. In the other match states
    // the ball's real share is used.
    in.c = t->GetMatchState() == MATCH_STATE_NORMAL ? 50 : tz;
    in.ballX = bx;
    in.ballCellZ = e;
    // The team's own values the placing reads, the same for every player.
    in.matchState = t->GetMatchState();
    // These values are filled for open play only, and PlaceBeforeShift reads them only there. A
    // new use in another match state would find the defaults.
    if (in.matchState == MATCH_STATE_NORMAL) {
        const int distanceGrid = Var(kVarDistanceGrid);
        for (int line = 1; line <= 3; ++line) {
            const int M = t->m_sTeamState == -1 ? 0 : t->AIParam(kAIMentalityTable + 3 * t->GetTeamMentality() + line);
            int T = t->AIParam(kAITacticTable + 3 * t->GetTeamTactic(11) + line);
            if (distanceGrid != 0)
                T = line == 1 ? 0 : distanceGrid;
            in.lineShift[line] = M + T;
        }
        in.holdShape = t->m_sTeamState == 1 && t->GetTeamTactic(0) <= 2;
        in.maxGridX = Var(kVarMaxGridX);
        // A setting of 100 stands for "not set" and hands the choice to the tactic's width table;
        // any other value is used directly as a percentage of the row distance from the middle.
        int width = t->getDifficultySetting(kVarWidth);
        if (width == 100) {
            width = t->AIParam(kAIWidthTable + t->GetTeamTactic(13));
            if (width <= 0)
                width = 100;  // no width table: keep the formation's width
        }
        in.width = width;
    }
    in.offside = t->ConvertPos(t->m_iOffsideLineX);
    in.ballWide = ball && std::abs(ball->GetPosition().z) > kBallWideZ;
    in.forwardHold = t->GetTeamTactic(18) == 0 && t->m_sTeamStateEx == -1;
    // Finds the midfielder who drops back, then an advanced centre whose column in this zone is
    // already behind his. If there is one, he covers and the first man keeps his place. Both
    // entries are read from half 0, whatever half the shape uses.
    if (t->m_sTeamState == 1) {
        int mid = 0, def = 0;
        SetupMidAndDefCenterInformation(mid, def);
        for (int s = 1; s < CTeam::kFieldPlayers && !in.mover; ++s)
            if (IsThePlayerThatNeedMoveBack(mid, def, t->GetPlayer(s)))
                in.mover = t->GetPlayer(s);
        if (in.mover) {
            const _TeamFormation_PlayerInfo* me = EntryOf(in.record, in.mover, p, q, 0);
            for (int s = 1; s < CTeam::kFieldPlayers && !in.cover; ++s) {
                CPlayer* c = t->GetPlayer(s);
                const _TeamFormation_PlayerInfo* ce = EntryOf(in.record, c, p, q, 0);
                if (c->m_nFormationPost == kPostAdvancedCentre && me && ce && ce->m_nCol < me->m_nCol) {
                    in.cover = true;
                    in.coverPlayer = c;
                }
            }
        }
    }
    return true;
}

const _TeamFormation_PlayerInfo* CFormationPool::PlaceInShape(const BallShape& shape, CPlayer* player, int* outX,
                                                              int* outZ)
{
    if (!player)
        return nullptr;
    const _TeamFormation_PlayerInfo* entry = EntryOf(shape.record, player, shape.xZone, shape.zZone, shape.half);
    InnerPosition(player, entry, shape, outX, outZ);
    return entry;
}

const _TeamFormation_PlayerInfo* CFormationPool::PlaceInShapeBeforeShift(const BallShape& shape, CPlayer* player,
                                                                         Placed* placed)
{
    // Corners are refused because their places are drawn at random, so a place taken here would
    // not match the one InnerPosition draws later.
    if (!player || !placed || shape.matchState == MATCH_STATE_CORNER)
        return nullptr;
    const _TeamFormation_PlayerInfo* entry = EntryOf(shape.record, player, shape.xZone, shape.zZone, shape.half);
    *placed = PlaceBeforeShift(player, entry, shape);
    return entry;
}

void CFormationPool::InnerPosition(CPlayer* player, const _TeamFormation_PlayerInfo* entry, const BallShape& in,
                                   int* outX, int* outZ)
{
    FinishPlace(player, in, PlaceBeforeShift(player, entry, in), outX, outZ);
}

// Needs a non-null entry. The x it returns is in the team's view, where larger means nearer the
// attacked goal, while Z is still a world coordinate; FinishPlace relies on this and turns only x
// back.
CFormationPool::Placed CFormationPool::PlaceBeforeShift(CPlayer* player, const _TeamFormation_PlayerInfo* entry,
                                                        const BallShape& in)
{
    CTeam* t = m_pTeam;
    const int state = in.matchState;
    const bool openPlay = state == MATCH_STATE_NORMAL;
    int b = in.b, c = in.c;
    // 1. Column.
    int g = entry->m_nCol;
    bool clamp = true;
    if (openPlay && player->m_nFormationLine >= 1 && player->m_nFormationLine <= 3) {
        const int line = player->m_nFormationLine;
        g = entry->m_nCol + in.lineShift[line];
        // The drop back applies only while the player himself is in the attacking half; once
        // behind the halfway line he takes his normal column again.
        const bool inAttackHalf = t->ConvertPos(player->m_Move.m_vPos.x) > 0;
        if (in.holdShape && inAttackHalf) {
            if (in.cover && player == in.coverPlayer) {
                // The covering player stands six columns behind his entry: column 8 with a line
                // shift of 1 gives 3. The tuning variable then caps how far forward that may be.
                g = entry->m_nCol - 6 + in.lineShift[line];
                if (g > in.maxGridX)
                    g = in.maxGridX;
            } else if (!in.cover && player == in.mover) {
                g = 0;
                clamp = false;
            }
        }
    }
    if (clamp)
        g = g < -kColumnClamp ? -kColumnClamp : (g > kColumnClamp ? kColumnClamp : g);
    // 2. Row.
    const int k = entry->m_nRow + player->m_nStrategyRow / 2;
    // Tells on which side of the ball his row lies: 1 when it is above the ball's row, otherwise
    // -1 from row -2 upward and 0 below that. It matters only for a defending side outside open
    // play, where -1 leaves c unchanged.
    const int o = (k - 1 > in.ballCellZ) ? 1 : (k >= -2 ? -1 : 0);
    // 3. World point of the cell.
    int X = t->GridToPos(player->m_nStrategyCol / 2 - 2 + g);
    int Z = t->GridToPos(k - 1);
    // 4. Fractions outside open play.
    if (!openPlay) {
        if (in.attacking) {
            // An attacking side keeps at least a quarter of the block's depth. The sideways share
            // is squeezed into the half on the player's own side: a c of 60 becomes 30 for a
            // negative row and 80 for the others.
            if (b < 25)
                b = 25;
            c = k < 0 ? c / 2 : c / 2 + 50;
        } else {
            // A defending side uses only the rear half of the block's depth, which keeps it nearer
            // its own goal.
            b /= 2;
            if (o == 1)
                c = c / 2;
            else if (o == 0)
                c = c / 2 + 50;
        }
    }
    // 5. Within the cell block.
    if (state == MATCH_STATE_CORNER) {
        // Corner places are spread at random inside the block, deeper for the attackers, so that
        // players do not line up. Each call draws again: asking twice gives two places and moves
        // the random sequence on.
        if (in.attacking) {
            X += t->GridToPos(5) * (Math::Random(50) + 50) / 100;
            Z += t->GridToPos(3) * (Math::Random(70) + 25) / 100;
        } else {
            X += t->GridToPos(5) * (Math::Random(40) + 30) / 100;
            Z += t->GridToPos(3) * (Math::Random(40) + 25) / 100;
        }
    } else {
        // The block is four columns deep, so a b of 50 adds two columns and makes up for the two
        // taken off above. With the ball deep in the own half it shrinks to one column, and the
        // side hardly moves up as the ball advances within its zone.
        X += b * t->GridToPos(in.ballX <= kDeepOwnHalfX ? 1 : 4) / 100;
        Z += c * t->GridToPos(3) / 100;
    }
    // 6. Width.
    if (openPlay)
        Z = Z * in.width / 100;
    // 7-9. Limits, in the team's orientation.
    int x = t->ConvertPos(X);
    if (x > kGoalLineX)
        x = kAttackedGoalLimitX;
    const int offside = in.offside;
    // A place past the offside line goes 1,000 units behind it: with the line at 60,000, a place
    // at 64,000 becomes 59,000. Penalties are exempt.
    if (x > offside && state != MATCH_STATE_PENALTY)
        x = offside - kOffsideMargin;
    // With the ball out wide in attack, central players wait at this depth instead of running on
    // to the goal line.
    if (t->m_sTeamStateEx == 1 && x > kDeepWideX && std::abs(Z) <= kWideZ && in.ballWide)
        x = kDeepWideX;
    return Placed{x, Z};
}

void CFormationPool::FinishPlace(CPlayer* player, const BallShape& in, Placed placed, int* outX, int* outZ)
{
    CTeam* t = m_pTeam;
    const int state = in.matchState;
    const bool openPlay = state == MATCH_STATE_NORMAL;
    const int offside = in.offside;
    int x = placed.x;
    const int Z = placed.Z;
    // The shift is a world distance, so it is turned into the team's view before it is added to x.
    x += t->ConvertPos(m_iLineShift);
    // The shift that keeps the team from standing too deep must not carry a
    // place past the offside line again: the forwards hold the line.
    if (x > offside && state != MATCH_STATE_PENALTY)
        x = offside - kOffsideMargin;
    // The held forward in slot 10 stands on the offside line itself, without the margin, so this
    // has to follow the offside test above. A line at 65,536 or beyond leaves his place alone.
    // Outside open play he is brought up to -8,192 only when he is standing deeper than that.
    if (in.forwardHold && player->m_nSlot == 10) {
        if (openPlay) {
            if (offside < kForwardLineLimit)
                x = offside;
        } else if (t->ConvertPos(player->m_Move.m_vPos.x) < kForwardHoldX) {
            x = kForwardHoldX;
        }
    }
    // The line shift and the forward's hold may still carry the place past
    // a goal line: it stays inside both.
    x = placement::InsideGoalLines(x);
    if (outX)
        *outX = t->ConvertPos(x);
    if (outZ)
        *outZ = Z < -kTargetZLimit ? -kTargetZLimit : (Z > kTargetZLimit ? kTargetZLimit : Z);
}

void CFormationPool::Update()
{
    CTeam* t = m_pTeam;
    if (!t || !t->m_pShareStatus)
        return;
    // Members under user input are normally skipped; while a goalkeeper holds the ball they are
    // placed like the others.
    const CPlayer* keeperHolder = nullptr;
    if (const CFootBall* ball = t->GetBall()) {
        const CPlayer* h = ball->GetCapture();
        if (h && h->m_nSlot == 0)
            keeperHolder = h;
    }
    // The shape for the reference point is the team's, not the member's:
    // it is worked out once for the members refreshed this frame. Only the
    // ball owner's own commands could move what it reads (his run forward
    // when the team attacks), so the owner gets a fresh one and the next
    // member after him another.
    BallShape shape;
    bool shaped = false, shapeKnown = false;
    const CPlayer* owner = t->m_pShareStatus->m_pBallOwner;
    // The refresh delays are the side's difficulty settings, read once for
    // all the members: the members' commands do not change who plays the
    // sides, which is all the settings depend on.
    const int delayBase = t->getDifficultySetting(kVarSupporterDelay);
    const int delayAdd = t->getDifficultySetting(kVarSupporterDelayAdd);
    for (int i = 0; i < m_iCount; ++i) {
        CPlayer* p = m_ppPlayers[i];
        if (!p)
            continue;
        if (p == owner)
            shapeKnown = false;
        // The keeper and a player going for the ball do not belong in the formation. Stepping i
        // back visits the same position again for whoever now fills it, which relies on Remove
        // taking the player out of the list.
        if (p->m_nSlot == 0 || p->m_Move.m_nCommand == PLAYER_COMMAND_GETBALL) {
            Remove(p->m_nSlot);
            --i;
            continue;
        }
        if (p->m_Move.m_nCommand == PLAYER_COMMAND_INPUTHANDLE && !keeperHolder)
            continue;
        // A player who has finished his command first turns to the ball. His refresh timer stands
        // still for that frame.
        if (p->m_pCurCommand && p->m_pCurCommand->IsComplete() && p->m_Move.m_nDir != p->m_Move.m_nBallDir) {
            int32_t dir = p->m_Move.m_nBallDir;
            p->SetCommand(PLAYER_COMMAND_TURNON, &dir);
            continue;
        }
        const int slot = p->m_nSlot;
        m_fRefreshTimer[slot] += getTimeBasedInc();
        // Spreads the refreshes so that the whole side does not move at once: with a base of 10
        // and a step of 5, slots 1 to 4 wait 10, 15, 20 and 25, and slot 5 starts again at 10.
        const int delay = delayBase + ((slot - 1) % 4) * delayAdd;
        if ((int)m_fRefreshTimer[slot] >= delay || t->m_sTeamState == 1) {
            m_fRefreshTimer[slot] = 0.0f;
            // A player still carried on by losing the ball gets no new order, but his timer has
            // already been reset, so he waits a full delay again unless the team state is 1.
            if (p->m_Move.m_nCommand != PLAYER_COMMAND_LOSEBALLINERTIA) {
                if (p == owner) {
                    UpdateOnePlayer(p, i, m_vReference);
                } else {
                    if (!shapeKnown) {
                        shaped = ShapeForBall(m_vReference, shape);
                        shapeKnown = true;
                    }
                    UpdateOnePlayer(p, i, shaped ? &shape : nullptr);
                }
                m_iRefreshBonus[slot] = 0;
            }
        }
    }
}

void CFormationPool::UpdateOnePlayer(CPlayer* player, int index, const M3DXVector3& reference)
{
    // The shape is read after the commands he gives up below, as before.
    UpdateOnePlayer(player, index, nullptr, &reference);
}

// Takes either a finished shape or a reference point to build one from; the finished shape wins.
// With neither, the player has no formation entry and cannot count as being in his zone.
void CFormationPool::UpdateOnePlayer(CPlayer* player, int index, const BallShape* known,
                                     const M3DXVector3* reference)
{
    CTeam* t = m_pTeam;
    const int state = t->GetMatchState();
    const bool openPlay = state == MATCH_STATE_NORMAL;
    if (index < 0 || index >= kCapacity)
        return;
    // 1-2.
    if (state != MATCH_STATE_THROW_IN)
        player->m_nCommandLock = -1;
    if (state == MATCH_STATE_SUBSTITUTION)
        return;
    // Holds the command from before the cancel below. The turn-round test further down needs this
    // value; the later steps read the player's command afresh.
    const int cmd = player->m_Move.m_nCommand;
    if (player->m_pCurCommand && !player->m_pCurCommand->IsComplete() && cmd != PLAYER_COMMAND_RUNTO &&
        cmd != PLAYER_COMMAND_TURNON && cmd != PLAYER_COMMAND_SHORTPASS && cmd != PLAYER_COMMAND_LONGPASS)
        player->CancelCurrentCommand();
    // 3. Target. The shape for the reference serves both his target and
    // his zone below.
    BallShape fresh;
    const bool shaped = known ? true : (reference && ShapeForBall(*reference, fresh));
    const BallShape& shape = known ? *known : fresh;
    int tx = 0, tz = 0;
    if (!openPlay) {
        if (shaped)
            PlaceInShape(shape, player, &tx, &tz);
    } else {
        // The occupancy grid is kept in world orientation (the support
        // assignment builds it so): a cell in the team's view (c, r) is grid
        // column s*c + 16, row s*r + 10, and "back toward the own goal" is
        // one grid column in the direction -s.
        // His own mark is where the grid was built with him: on the cell he
        // stands in. It comes off before his spot is judged (else a player
        // standing next to his spot would crowd it himself), and goes onto
        // the spot he is given.
        _PlayerMove& m = player->m_Move;
        const int sg = t->m_bSide ? 1 : -1;
        t->DelMyPosGrid(sg * m.m_nGridCol + 16, sg * m.m_nGridRow + 10);
        const int oldCol = sg * m.m_nTargetCol + 16, oldRow = sg * m.m_nTargetRow + 10;
        auto at = [t](int col, int row) { return t->m_PosGrid[row][col]; };
        int col = oldCol, row = oldRow;
        // Crowded means three or more other players on the cell, since his own mark has just been
        // taken off.
        if (col >= 0 && col < CTeam::kGridColumns && row >= 0 && row < CTeam::kGridRows && at(col, row) > kGridCrowded) {
            const int towardCentre = row > 10 ? -1 : 1;
            bool found = false;
            // Looks up to 12 columns back toward the own goal, trying in each the same row, then
            // the one nearer the middle, then the one farther out. For a side with sg = 1 and a
            // target at column 20, row 12, it tries (19,12), (19,11), (19,13), then (18,12). If
            // nothing is free he keeps the crowded spot.
            for (int back = 1; back <= 12 && !found; ++back) {
                const int cc = oldCol - sg * back;
                if (cc < 1 || cc > 31)
                    continue;
                const int rows[3] = {oldRow, oldRow + towardCentre, oldRow - towardCentre};
                for (int rr : rows) {
                    if (rr < 1 || rr > 19)
                        continue;
                    if (at(cc, rr) <= kGridCrowded) {
                        col = cc;
                        row = rr;
                        found = true;
                        break;
                    }
                }
            }
            if (found) {
                // Undoes the mapping to the grid; as sg is 1 or -1, multiplying by it again
                // restores the team's view. Cell and coordinates have to change together, because
                // the mark is set from the cell and the run goes to the coordinates.
                const int tc = sg * (col - 16), tr = sg * (row - 10);
                m.m_nTargetCol = (int8_t)tc;
                m.m_nTargetRow = (int8_t)tr;
                m.m_nTargetX = t->GridToPos(tc);
                m.m_nTargetZ = t->GridToPos(tr);
            }
        }
        t->SetMyPosGrid(sg * m.m_nTargetCol + 16, sg * m.m_nTargetRow + 10);
        tx = m.m_nTargetX;
        tz = m.m_nTargetZ;
    }
    const M3DXVector3 target(tx, 0, tz);
    const M3DXVector3& pos = player->m_Move.m_vPos;
    const int dist = CVectorHelper::Distance(tx - pos.x, tz - pos.z);
    // 4. Arrival.
    const CDevice* d = t->GetDevice();
    bool inZone = false;
    if (d) {
        // Only his formation entry is read here. A corner's placing draws
        // random numbers, so there the whole placing runs again as it always
        // did; elsewhere it has no effect beyond its answers.
        const _TeamFormation_PlayerInfo* e = nullptr;
        if (shaped)
            e = state == MATCH_STATE_CORNER ? PlaceInShape(shape, player, nullptr, nullptr)
                                            : EntryOf(shape.record, player, shape.xZone, shape.zZone, shape.half);
        if (e) {
            int s = player->m_nSlot;
            if (player->m_nCoverSlot != -1)
                s = player->m_nCoverSlot;
            else if (player->m_nAttackTactic > 0)
                s = player->m_nAttackTactic;
            inZone = t->isPlayerInNextActiveZone(s >= 1 && s <= 10 ? s : player->m_nSlot, e) == -1;
        }
    }
    // A player 1,500 units away in open play has arrived if he is in his zone, but must come
    // within 1,000 if he is not. At a dead ball 10,000 is near enough.
    const int arriveDist = openPlay ? (inZone ? kArriveInZone : kArriveOpenPlay) : kArriveDeadBall;
    bool arrived = dist < arriveDist;
    const M3DXVector3& runDest = player->m_CmdRunTo.m_vDest;
    // Catches a run that now leads the wrong way: the new target lies on the other side of him
    // along the pitch from where he is running. The run is ended and its state completed so that a
    // new one can start. A target in his own grid column does not trigger it, so small changes
    // cause no about-turn.
    if (cmd == PLAYER_COMMAND_RUNTO && t->PosToGrid(tx) != t->PosToGrid(pos.x) &&
        ((t->ConvertPos(tx) > t->ConvertPos(pos.x)) != (t->ConvertPos(runDest.x) > t->ConvertPos(pos.x)))) {
        player->CancelCurrentCommand();
        if (player->m_pCurState && player->m_Move.m_nState == PLAYER_STATE_RUNTO)
            player->m_pCurState->SetComplete(true);
        arrived = false;
    }
    // 5. Member state.
    int& ms = m_iMemberState[index];
    // Anyone not arrived, pressing or out of his zone goes back to moving. The next test can
    // overrule that: while his side attacks with an owner on the ball, a player within 12,288
    // units counts as settled and is not sent on to his exact spot.
    if (!(arrived && player->m_Move.m_nCommand != PLAYER_COMMAND_PRESS && inZone))
        ms = kMemberMoving;
    if (dist < kSettleNearTarget && t->m_sTeamStateEx == 1 && t->m_pShareStatus->m_pBallOwner)
        ms = kMemberSettled;
    // 6. Commands.
    const int runDestDist = CVectorHelper::Distance(runDest.x - pos.x, runDest.z - pos.z);
    auto turnOrWait = [player]() {
        if (player->m_Move.m_nDir != player->m_Move.m_nBallDir) {
            int32_t dir = player->m_Move.m_nBallDir;
            player->SetCommand(PLAYER_COMMAND_TURNON, &dir);
        } else {
            player->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        }
    };
    if (ms == kMemberMoving && !arrived) {
        _CmdParam_RunTo run;
        run.m_nRunType = 0;
        run.m_nSpeed = kSpeedClassRun;
        run.m_nAutoTurn = dist >= kFastRunDistance ? 1 : 0;
        run.m_vDest = target;
        if (openPlay && dist >= kFastRunDistance && t->GetMyTeamInputCount() > 0)
            run.m_nSpeed = kSpeedClassFast;
        // Coming back behind the play he walks, unless he stands offside:
        // then he runs back onside so that he can be passed to.
        const bool offside = openPlay && t->ConvertPos(pos.x) > t->ConvertPos(t->m_iOffsideLineX);
        // With run type 1 the speed field carries the player's own walking speed, not one of the
        // speed classes.
        if (t->m_sTeamStateEx == 1 && t->ConvertPos(tx) < t->ConvertPos(pos.x) && !offside) {
            run.m_nRunType = 1;
            run.m_nSpeed = player->m_Move.m_nSpeedWalk;
            run.m_nAutoTurn = 1;
        }
        // A run already under way just gets a new destination, so the movement does not start
        // over. The order is given again only if he is not in the running state and was more than
        // 1,500 from his former destination; that distance was measured before the change.
        if (player->m_Move.m_nCommand == PLAYER_COMMAND_RUNTO && state != MATCH_STATE_THROW_IN &&
            player->m_pCurCommand && !player->m_pCurCommand->IsComplete()) {
            M3DXVector3 dest = target;
            player->m_CmdRunTo.ModifyDestination(&dest);
            if (player->m_Move.m_nState != PLAYER_STATE_RUNTO && runDestDist > kRunAgainDistance)
                player->SetCommand(PLAYER_COMMAND_RUNTO, &run);
        } else {
            player->SetCommand(PLAYER_COMMAND_RUNTO, &run);
        }
    } else if (ms == kMemberMoving) {
        // Being near the target is not enough to stop: he runs on until he is also close to the
        // end of his current run, and then settles.
        if (runDestDist <= kStandDistance) {
            turnOrWait();
            ms = kMemberSettled;
        }
    } else if (ms == kMemberWatching) {
        if (runDestDist < kWatchDistance) {
            turnOrWait();
            ms = kMemberSettled;
        }
    } else {
        // Time is added on each refresh, before the facing test, so it also grows while he is
        // still turned away from the ball.
        m_fIdleTimer[index] += getTimeBasedInc();
        if (player->m_Move.m_nDir != player->m_Move.m_nBallDir)
            return;
        if (player->m_Move.m_nState == PLAYER_STATE_WAIT && (int)m_fIdleTimer[index] > kIdleFrames) {
            const int fromTarget = CVectorHelper::DirFromCoordinate(pos.x - tx, pos.z - tz);
            // Directions within two steps of the side of the target he already stands on are
            // refused, so that he crosses over. Steps of 5 reach all 16 directions: if he stands
            // in direction 4, a draw of 3 is refused and becomes 8. Close to the target any
            // direction will do.
            const bool any = dist < kWanderAnyDirection;
            int dir = Math::Random(15);
            for (int tries = 0; tries < 16 && !any && std::abs(CVectorHelper::DirDiff(dir, fromTarget)) <= 2; ++tries)
                dir = (dir + 5) & 15;
            // The point is measured from his target, not from where he stands, so repeated
            // wandering does not carry him away from his place.
            m_vWanderPoint[index] = target + CVectorHelper::Vec3FromDirAndLen(kWanderDistance, dir);
            // A place near a goal line does not send him wandering past it.
            m_vWanderPoint[index] = placement::InsideGoalLines(m_vWanderPoint[index]);
            _CmdParam_RunTo run;
            run.m_nRunType = 0;
            run.m_nSpeed = kSpeedClassWalk;
            run.m_vDest = m_vWanderPoint[index];
            player->SetCommand(PLAYER_COMMAND_RUNTO, &run);
        } else if (player->m_Move.m_nState == PLAYER_STATE_RUNTO) {
            const M3DXVector3& w = m_vWanderPoint[index];
            // Clearing the timer here starts a new waiting spell; without it he would set off
            // again at the next refresh that finds him waiting and facing the ball.
            if (CVectorHelper::Distance(w.x - pos.x, w.z - pos.z) <= kWanderArrive) {
                m_fIdleTimer[index] = 0.0f;
                player->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
            }
        }
    }
}
