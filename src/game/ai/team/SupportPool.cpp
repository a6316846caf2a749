// The support pool: the members' runs, their support points and the grid
// searches behind them.
#include "src/game/ai/team/SupportPool.h"

#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"

// Chooses what kind of run a supporting player makes, finds the point for it and steers him there
// until he leaves the pool. GetSupportType reads this table to pick a kind, Add stores the kind in
// the record of the player's field slot, and Update moves each member through its steps. The
// searches read and write the team's shared position grid, so the order in which members are
// handled affects the points they get. A search may also remove the player from the pool, so
// membership must be checked again after it.
const int32_t stSupportDecide[3][7][4] = {
    {{0, 5, 4, 1}, {0, 3, 3, 1}, {0, 3, 3, 3}, {0, 2, 3, 3}, {0, 5, 6, 1}, {0, 5, 1, 1}, {0, 0, 3, 3}},
    {{0, 5, 4, 1}, {0, 10, 4, 1}, {0, 2, 4, 4}, {0, 3, 3, 3}, {0, 4, 6, 1}, {0, 3, 4, 4}, {0, 0, 3, 3}},
    {{0, 4, 6, 1}, {0, 7, 4, 6}, {0, 10, 4, 4}, {0, 3, 3, 3}, {0, 4, 6, 1}, {0, 3, 5, 4}, {0, 0, 3, 3}},
};

namespace {

enum {
    kSlots = 11,
    // Formation posts.
    kPostCentreBack = 2,
    kPostDeepMidfield = 5,
    kPostCentralMidfield = 8,
    // Distances.
    kForwardRunBeyondCentre = 92160,
    kForwardRunLength = 30000,
    kBallNearAlongX = 10000,
    kArrivedCells = 8,
    kSeekFallback = 40960,
    kSeekOffsideSnap = 8191,
    kScoopStep = 12288,
    kSeekAheadFar = 16384,
    kSeekLevel = 4095,
    kSeekWide = 16383,
    kSeekSideFar = 43008,
    // Angles count 65,536 to a full circle, so these are about 5 and 22.5 degrees.
    kLineAngle = 911,
    kSideAngle = 4096,
    kBeyondMargin = 7680,
    // A point beyond a limit is put on the clamp value, 768 further inside; one between the two is
    // left alone.
    kLimitX = 134656,
    kClampX = 133888,
    kLimitZ = 85504,
    kClampZ = 84736,
    // AI parameter words.
    kAISupportNear = 173,
    kAISupportFar = 174,
    kAISupportLinks = 178,
    kSupportAreas = 9,
    kSupportLinks = 8,
    // Ability bytes compared for the side preference.
    kAbilitySideA = 11,
    kAbilitySideB = 17,
    kDataBaseForwardRunner = 50,
    // Grid.
    kGridCols = 33,
    kGridRows = 21,
    kSeekLastCol = 31,
    // Above the highest threshold the seek uses, so a cell off the grid is never taken for a free
    // one.
    kTaken = 3,
    // Ball zones and distance columns of the older kind choice.
    kZoneBack = -54066,
    kZoneFront = 54067,
};

constexpr float kWaitAfterForwardRun = 10.0f;
constexpr float kWaitArrived = 30.0f;

// Post codes that make a player prefer one side.
bool IsSidePost(int code)
{
    return code == 2 || code == 4 || code == 16 || code == 32 || code == 128 || code == 256 || code == 1024 ||
           code == 2048;
}

}  // namespace

void CSupportPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
    for (_Supporter& s : m_Supporter)
        s = _Supporter();
}

// --- membership ---------------------------------------------------------------

bool CSupportPool::Add(int slot, int type)
{
    if (!m_pTeam || slot < 0 || slot >= kSlots)
        return false;
    CTeam* t = m_pTeam;
    CPlayer* p = t->GetPlayer(slot);
    // 1. Defensive posts do not go seeking space.
    if (type == SUPPORT_SEEK_SPACE) {
        if (p->m_nFormationPost == kPostDeepMidfield || p->m_nFormationPost == kPostCentreBack)
            return false;
        // Without a deep midfielder in the side, the central midfielder with the highest slot
        // stays back in his place. With centrals in slots 5 and 7, slot 7 is refused and slot 5
        // may go.
        int lastCentral = -1;
        bool deep = false;
        for (int s = 0; s < kSlots; ++s) {
            const int post = t->GetPlayer(s)->m_nFormationPost;
            if (post == kPostCentralMidfield)
                lastCentral = s;
            deep = deep || post == kPostDeepMidfield;
        }
        if (!deep && lastCentral == slot)
            return false;
    }
    // 2. A forward run far upfield, or straight at goal, becomes a seek.
    if (type == SUPPORT_FORWARD_RUN) {
        // Ball directions are in world orientation, 16 to a circle, so the attacking direction
        // depends on the side being played.
        const int attack = t->m_bSide ? 4 : 12;
        if (t->ConvertPos(p->m_Move.m_vPos.x) > kForwardRunBeyondCentre ||
            CVectorHelper::DirDiffAbsIn(1, p->m_Move.m_nBallDir & 15, attack))
            type = SUPPORT_SEEK_SPACE;
    }
    _Supporter& rec = m_Supporter[slot];
    // Also reached by a forward run that has just become a seek. A wait left from an earlier stay
    // would otherwise delay the new search.
    if (type == SUPPORT_SEEK_SPACE)
        rec.m_fWait = 0.0f;
    // 3. A member starts over with the new kind.
    if (p->m_Move.m_pPool && p->m_Move.m_pPool->GetType() == AI_POOL_SUPPORT) {
        // The base is not asked again for someone already in the pool. Step 0 makes the next frame
        // look for a new point.
        rec.m_nStep = 0;
        rec.m_nType = type;
        return true;
    }
    // 4.
    const bool added = CAIPool::Add(slot);
    // The record changes only if the base took him, so a refused call leaves his kind and step as
    // they were.
    if (added) {
        rec.m_nStep = 0;
        rec.m_nType = type;
    }
    if (rec.m_nType != SUPPORT_WAITING)
        rec.m_nPrevType = rec.m_nType;
    return added;
}

bool CSupportPool::Add(int slot, int type, int prev)
{
    if (slot >= 0 && slot < kSlots)
        m_Supporter[slot].m_nPrevType = prev;
    return Add(slot, type);
}

// The numbers are stored unchecked; GetSupportPostion tests their range when the special area is
// used.
void CSupportPool::SetSpecialArea(int slot, int set, int area)
{
    if (slot < 0 || slot >= kSlots)
        return;
    m_Supporter[slot].m_nSpecialSet = set;
    m_Supporter[slot].m_nSpecialArea = area;
}

bool CSupportPool::HavePlayerForSeekingSpace()
{
    for (int i = 0; i < m_iCount && i < kCapacity; ++i) {
        const CPlayer* p = m_ppPlayers[i];
        if (p && p->m_nSlot >= 0 && p->m_nSlot < kSlots && m_Supporter[p->m_nSlot].m_nType == SUPPORT_SEEK_SPACE)
            return true;
    }
    return false;
}

// --- the frame ------------------------------------------------------------------

void CSupportPool::Update()
{
    if (!m_pTeam || m_iCount <= 0)
        return;
    const CFootBall* ball = m_pTeam->GetBall();
    if (ball && ball->GetCapture()) {
        // The ball is in hands: everybody leaves.
        while (m_iCount > 0 && m_ppPlayers[0]) {
            CPlayer* p = m_ppPlayers[0];
            if (p->m_Move.m_nCommand == PLAYER_COMMAND_PRESS)
                p->CancelCurrentCommand();
            Remove(p->m_nSlot);
        }
        return;
    }
    // The slots are copied first because UpdateOneSupporter can remove members and shift the list
    // while it is being walked.
    int slots[kCapacity];
    int n = 0;
    for (int i = 0; i < m_iCount && i < kCapacity; ++i)
        if (m_ppPlayers[i])
            slots[n++] = m_ppPlayers[i]->m_nSlot;
    for (int i = 0; i < n; ++i) {
        const CPlayer* p = m_pTeam->GetPlayer(slots[i]);
        // Skips a player who left the pool after the list was copied.
        if (p && p->m_Move.m_pPool == this)
            UpdateOneSupporter(slots[i]);
    }
}

// Re-aims an unfinished run instead of starting it again, which would cancel the command. A scoop
// runs at the player's own speed with auto turn off, and its re-aiming goes to the running state
// directly, and only while that state is active.
void CSupportPool::RunToPoint(CPlayer* p, int kind, const M3DXVector3& point)
{
    M3DXVector3 dest = point;
    const bool running = p->m_Move.m_nCommand == PLAYER_COMMAND_RUNTO && !p->IsCommandFinished();
    if (running) {
        if (kind == SUPPORT_SCOOP) {
            if (p->m_Move.m_nState == PLAYER_STATE_RUNTO && p->m_pCurState == &p->m_StateRunTo)
                p->m_StateRunTo.ModifyDestination(&dest, p->m_Move.m_nSpeedRun, false, true);
        } else {
            p->m_CmdRunTo.ModifyDestination(&dest);
        }
        return;
    }
    p->CancelCurrentCommand();
    _CmdParam_RunTo run;
    if (kind == SUPPORT_SCOOP) {
        run.m_nRunType = 1;
        run.m_nSpeed = p->m_Move.m_nSpeedRun;
        run.m_nAutoTurn = 0;
    } else {
        run.m_nRunType = 0;
        run.m_nSpeed = 1;
        run.m_nAutoTurn = 1;
    }
    run.m_vDest = dest;
    p->SetCommand(PLAYER_COMMAND_RUNTO, &run);
}

// One frame of a member's stay. A forward run goes from run to Wait command to leaving. The other
// kinds sit out any wait, search, run, then change to SUPPORT_WAITING and leave when that time is
// up. m_nStep 0 means no run has been given yet.
void CSupportPool::UpdateOneSupporter(int slot)
{
    if (!m_pTeam || slot < 0 || slot >= kSlots)
        return;
    CPlayer* p = m_pTeam->GetPlayer(slot);
    _Supporter& rec = m_Supporter[slot];
    // GetSupportPostion can remove the player when there is nobody to support, and then he must
    // not be sent running.
    auto stillMember = [&]() { return p->m_Move.m_pPool == this; };
    auto turnToBall = [&]() {
        // Lets a turn in progress finish, since this is called again in frames where he does not
        // yet face the ball.
        if (p->m_Move.m_nCommand == PLAYER_COMMAND_TURNON && !p->IsCommandFinished())
            return;
        int32_t dir = p->GetBestDirTurnToBall();
        p->SetCommand(PLAYER_COMMAND_TURNON, &dir);
    };
    switch (rec.m_nType) {
    case SUPPORT_FORWARD_RUN:
        if (rec.m_nStep == 0) {
            GetSupportPostion(slot);
            if (!stillMember())
                return;
            RunToPoint(p, SUPPORT_FORWARD_RUN, rec.m_vTarget);
            rec.m_nStep = 1;
        } else {
            const CFootBall* ball = m_pTeam->GetBall();
            // While the ball is within 10,000 along x, the target is set again from where he is
            // now, so it stays 30,000 in front of him and the run does not end.
            if (ball && std::abs(ball->GetPosition().x - p->m_Move.m_vPos.x) < kBallNearAlongX &&
                p->m_Move.m_nCommand == PLAYER_COMMAND_RUNTO && !p->IsCommandFinished()) {
                GetSupportPostion(slot);
                if (!stillMember())
                    return;
                M3DXVector3 dest = rec.m_vTarget;
                p->m_CmdRunTo.ModifyDestination(&dest);
            }
            if (p->IsCommandFinished()) {
                // The first finished command is the run, which is followed by a Wait; the second
                // is that Wait, and then he leaves.
                if (p->m_Move.m_nCommand != PLAYER_COMMAND_WAIT) {
                    float wait = kWaitAfterForwardRun;
                    p->SetCommand(PLAYER_COMMAND_WAIT, &wait);
                } else {
                    Remove(slot);
                }
            }
        }
        break;
    case SUPPORT_SCOOP:
    case SUPPORT_SEEK_SPACE:
    case SUPPORT_SPECIAL_AREA:
        if (rec.m_nStep == 0) {
            if (rec.m_fWait > 0.0f) {
                rec.m_fWait -= getTimeBasedInc();
                if (rec.m_fWait < 0.0f)
                    rec.m_fWait = 0.0f;
                return;
            }
            // A scoop starts only when he faces the ball, so he turns first and the search waits
            // for a later frame.
            if (rec.m_nType == SUPPORT_SCOOP && p->m_Move.m_nDir != p->m_Move.m_nBallDir) {
                turnToBall();
                return;
            }
            const int kind = rec.m_nType;
            GetSupportPostion(slot);
            if (!stillMember())
                return;
            const M3DXVector3& t = rec.m_vTarget;
            // Both axes are compared in cells of 256. Within 8 cells a run is not worth starting,
            // and he leaves the pool at once.
            if (std::abs((p->m_Move.m_vPos.x >> 8) - (t.x >> 8)) <= kArrivedCells &&
                std::abs((p->m_Move.m_vPos.z >> 8) - (t.z >> 8)) <= kArrivedCells) {
                Remove(slot);
                return;
            }
            RunToPoint(p, kind, t);
            rec.m_nStep = 1;
        } else if (p->IsCommandFinished()) {
            if (p->m_Move.m_nDir != p->m_Move.m_nBallDir)
                turnToBall();
            rec.m_nType = SUPPORT_WAITING;
            rec.m_fWait = kWaitArrived;
        }
        break;
    case SUPPORT_WAITING:
        // The time starts to count only after the turn to the ball has finished.
        if (p->IsCommandFinished()) {
            rec.m_fWait -= getTimeBasedInc();
            if (rec.m_fWait <= 0.0f) {
                rec.m_fWait = 0.0f;
                Remove(slot);
            }
        }
        break;
    default:
        // A member without a support kind has nothing to do here.
        Remove(slot);
        break;
    }
}

// --- support points ---------------------------------------------------------------

void CSupportPool::GetSupportPostion(int slot)
{
    if (!m_pTeam || slot < 0 || slot >= kSlots)
        return;
    CTeam* t = m_pTeam;
    CPlayer* p = t->GetPlayer(slot);
    _Supporter& rec = m_Supporter[slot];
    // His own position is the default. A special area out of range therefore leaves him at his
    // target, and UpdateOneSupporter removes him as arrived unless the limits below move the
    // point.
    M3DXVector3 point = p->m_Move.m_vPos;
    switch (rec.m_nType) {
    case SUPPORT_FORWARD_RUN:
        point.x += t->ConvertPos(kForwardRunLength);
        break;
    case SUPPORT_SCOOP:
        GetBestScoopPositionEX(slot, &point);
        break;
    case SUPPORT_SEEK_SPACE:
        GetBestSeekPositionEX(slot, &point);
        break;
    case SUPPORT_SPECIAL_AREA:
        if (rec.m_nSpecialSet >= 0 && rec.m_nSpecialSet < kSupportAreas && rec.m_nSpecialArea >= 0 &&
            rec.m_nSpecialArea < kSupportLinks) {
            // Each set takes 16 words and each area two of them, x and then z. Set 2, area 3 reads
            // words 216 and 217.
            const int word = kAISupportLinks + 16 * rec.m_nSpecialSet + 2 * rec.m_nSpecialArea;
            point = M3DXVector3(t->ConvertPos(t->AIParam(word) * 256), 0, t->ConvertPos(t->AIParam(word + 1) * 256));
        }
        break;
    default:
        break;
    }
    if (point.x > kLimitX)
        point.x = kClampX;
    else if (point.x < -kLimitX)
        point.x = -kClampX;
    if (point.z > kLimitZ)
        point.z = kClampZ;
    else if (point.z < -kLimitZ)
        point.z = -kClampZ;
    // Done after the pitch limits so that the offside line has the last word. The comparison is in
    // the team's frame, where further forward is larger for both sides.
    if (t->ConvertPos(point.x) > t->ConvertPos(t->m_iOffsideLineX))
        point.x = t->m_iOffsideLineX;
    rec.m_vTarget = point;
}

// Support is given to whoever has the ball or, while nobody has it, to this team's receiver. The
// searches give up on null.
CPlayer* CSupportPool::SupportReference() const
{
    if (!m_pTeam || !m_pTeam->m_pShareStatus)
        return nullptr;
    const _TeamShareStatus* s = m_pTeam->m_pShareStatus;
    if (s->m_pBallOwner)
        return s->m_pBallOwner;
    const int side = m_pTeam->m_iTeamIndex == 1 ? 1 : 0;
    return s->m_pBallReceiver[side];
}

int CSupportPool::CellValue(int col, int row) const
{
    if (!m_pTeam || col < 0 || col >= kGridCols || row < 0 || row >= kGridRows)
        return kTaken;
    return m_pTeam->m_PosGrid[row][col];
}

// Covers 22 cells: four in the row itself, four in each of the two rows on either side, and two
// more at column c + 2. The centre cell is left out. The same shape serves for marking and for
// clearing.
void CSupportPool::MarkSeekPattern(int c, int r, bool set)
{
    CTeam* t = m_pTeam;
    auto mark = [&](int col, int row) {
        if (set)
            t->SetMyPosGrid(col, row);
        else
            t->DelMyPosGrid(col, row);
    };
    for (int dc : {-1, 1, 2, 3})
        mark(c + dc, r);
    for (int dr : {-2, -1, 1, 2})
        for (int dc = -2; dc <= 1; ++dc)
            mark(c + dc, r + dr);
    mark(c + 2, r - 1);
    mark(c + 2, r + 1);
}

int CSupportPool::PostSideBit(CPlayer* p) const
{
    CTeamManager* tm = m_pTeam ? m_pTeam->GetTeamManager() : nullptr;
    const int code = tm ? tm->GetPlayerDetailPos(m_pTeam->m_iTeamIndex, p->m_nSlot) : 0;
    // The answer stays 0 for a player without a side post or without ability data, and also when
    // the two abilities are equal.
    if (!IsSidePost(code) || !p->m_pAbility)
        return 0;
    return p->m_pAbility[kAbilitySideA] < p->m_pAbility[kAbilitySideB] ? 1 : 0;
}

// Fills entries 1 to 3 with the lanes worth searching, 2 being straight on. It only writes ones,
// so the caller must pass a zeroed array. A player 20,000 ahead of the carrier and 10,000 to the
// side gets all three; one 10,000 ahead and 2,000 to the side gets none and the result is false.
bool CSupportPool::GetSeekDir(CPlayer* player, CPlayer* carrier, int8_t* dirs)
{
    if (!player || !carrier || !dirs || !player->m_pTeam)
        return false;
    const CTeam* t = player->m_pTeam;
    const int px = t->ConvertPos(player->m_Move.m_vPos.x), pz = t->ConvertPos(player->m_Move.m_vPos.z);
    const int cx = t->ConvertPos(carrier->m_Move.m_vPos.x), cz = t->ConvertPos(carrier->m_Move.m_vPos.z);
    const int dz = pz - cz;
    const int adz = std::abs(dz);
    const int side = pz < cz ? 3 : 1;
    if (cx < px) {
        if (px - cx > kSeekAheadFar) {
            if (adz <= kSeekLevel) {
                dirs[1] = dirs[3] = 1;
            } else if (adz > kSeekWide) {
                dirs[2] = 1;
                dirs[side] = 1;
            } else {
                dirs[1] = dirs[2] = dirs[3] = 1;
            }
        } else if (adz > kSeekWide) {
            dirs[2] = 1;
            dirs[side] = 1;
        } else if (adz > kSeekLevel) {
            dirs[2] = 1;
        }
    } else if (adz > kSeekLevel) {
        dirs[2] = 1;
    }
    return dirs[1] || dirs[2] || dirs[3];
}

// Looks for a free grid cell, furthest forward first, and returns 1 when it finds one. With 0 the
// point is still usable, except when there is nobody to support and the player has been removed.
int CSupportPool::GetBestSeekPositionEX(int slot, M3DXVector3* out)
{
    if (!m_pTeam || !out || slot < 0 || slot >= kSlots)
        return 0;
    CTeam* t = m_pTeam;
    CPlayer* p = t->GetPlayer(slot);
    // 1.
    CPlayer* R = SupportReference();
    if (!R) {
        *out = p->m_Move.m_vPos;
        Remove(slot);
        return 0;
    }
    // A player's grid numbers are counted from the pitch centre in his team's orientation.
    // Multiplying by s and adding 16 or 10 gives array indices: column 3 becomes 19 for one side
    // and 13 for the other.
    const int s = t->m_bSide ? 1 : -1;
    const int c = s * p->m_Move.m_nGridCol + 16;
    const int r = s * p->m_Move.m_nGridRow + 10;
    // 2. Allowed lanes.
    int8_t dirs[8] = {};
    GetSeekDir(p, R, dirs);
    bool laneAllowed[5];
    // If GetSeekDir names no lane, all five are open. Otherwise lanes 0 and 1 follow entry 1, lane
    // 2 follows entry 2, and lanes 3 and 4 follow entry 3.
    const bool any = dirs[1] || dirs[2] || dirs[3];
    for (int k = 0; k < 5; ++k)
        laneAllowed[k] = !any || (k <= 1 ? dirs[1] : k == 2 ? dirs[2] : dirs[3]);
    // 3. Keep the search away from where he already stands.
    MarkSeekPattern(c, r, true);
    // 4. Side preference.
    int b = PostSideBit(p);
    // Far from the reference in z, or out of his formation area, his own preference no longer
    // counts and only the half he stands in decides.
    if (std::abs(t->ConvertPos(p->m_Move.m_vPos.z) - t->ConvertPos(R->m_Move.m_vPos.z)) > kSeekSideFar ||
        t->InFormationArea(p, true) == 0)
        b = 0;
    if (p->m_Move.m_vPos.z >= 0)
        b ^= 1;
    if (!dirs[1] && dirs[2])
        b = 0;
    // 5. Lane order.
    const int area = t->InFieldArea(p);
    // The offset from his target row in the areas above 3, otherwise from the middle row. The
    // orders try first the lanes that lead back toward it: on row 5 with target row 4 in such an
    // area, w is 1 and lane 1 comes first. The side bit matters only at w 0.
    const int w = p->m_Move.m_nGridRow - (area > 3 ? p->m_Move.m_nTargetRow : 0);
    static const int kOrders[6][5] = {
        {0, 1, 2, 3, 4}, {1, 2, 0, 3, 4}, {2, 3, 1, 4, 0}, {2, 1, 3, 0, 4}, {3, 2, 4, 1, 0}, {4, 3, 2, 1, 0},
    };
    const int* order = w >= 2 ? kOrders[0] : w == 1 ? kOrders[1] : w == 0 ? kOrders[b ? 3 : 2] : w == -1 ? kOrders[4]
                                                                                                           : kOrders[5];
    // 6.
    const int threshold = area == 2 ? 2 : area == 3 ? 1 : 0;
    // 7. Ten columns from seven ahead to two behind.
    const int line = t->ConvertPos(t->m_iOffsideLineX);
    // A point beyond the line, or less than 8,192 short of it, is put exactly on it, so he stays
    // level with the last defenders.
    auto snapToLine = [&](M3DXVector3* v) {
        if (line - t->ConvertPos(v->x) <= kSeekOffsideSnap)
            v->x = t->m_iOffsideLineX;
    };
    int found = 0;
    for (int i = 0; i < 10 && !found; ++i) {
        // Starts seven columns ahead and ends two behind. The five lanes of a column are tried
        // before the next one, so depth counts for more than lane.
        const int col = c + s * (7 - i);
        for (int n = 0; n < 5; ++n) {
            const int k = order[n];
            const int row = r + s * (k - 2);
            if (!laneAllowed[k])
                continue;
            const int value = (col < 0 || col > kSeekLastCol || row < 0 || row >= kGridRows) ? (int)kTaken
                                                                                                 : t->m_PosGrid[row][col];
            // Areas 2 and 3 accept cells with a value up to 2 and 1; elsewhere only an empty cell
            // will do.
            if (value <= threshold) {
                *out = M3DXVector3(t->GridToPos(s * (col - 16)), 0, t->GridToPos(s * (row - 10)));
                found = 1;
                break;
            }
        }
    }
    // 8. No free cell: straight ahead.
    if (!found) {
        *out = p->m_Move.m_vPos;
        // May reach past the offside line or the pitch; the snap below and the limits in
        // GetSupportPostion bring it back.
        out->x += t->ConvertPos(kSeekFallback);
        out->y = 0;
    }
    snapToLine(out);
    // 9.
    MarkSeekPattern(s * t->PosToGrid(out->x) + 16, s * t->PosToGrid(out->z) + 10, false);
    return found;
}

// Picks one of the eight neighbouring cells and sends him a single step of 12,288 that way. It
// always yields a point, so a player with no good direction still moves.
void CSupportPool::GetBestScoopPositionEX(int slot, M3DXVector3* out)
{
    if (!m_pTeam || !out || slot < 0 || slot >= kSlots)
        return;
    CTeam* t = m_pTeam;
    CPlayer* p = t->GetPlayer(slot);
    // 1.
    CPlayer* R = SupportReference();
    if (!R) {
        Remove(slot);
        *out = p->m_Move.m_vPos;
        return;
    }
    const int s = t->m_bSide ? 1 : -1;
    const int c = s * p->m_Move.m_nGridCol + 16;
    const int r = s * p->m_Move.m_nGridRow + 10;
    // 2.
    int8_t allowed[8];
    GetSupportDir(slot, allowed, SUPPORT_SCOOP);
    // Releases his own cell; the one he steps to is claimed at the end.
    t->DelMyPosGrid(c, r);
    // 3. Side preference and the direction of the goal.
    int b0 = PostSideBit(p);
    if (t->InFormationArea(p, true) == 0)
        b0 = 0;
    int b = p->m_Move.m_nGridRow >= 0 ? b0 ^ 1 : b0;
    if (!allowed[1] && allowed[2])
        b = 0;
    const int g = CVectorHelper::DirFromDegree(t->ConvertDegree(t->DegreeToGoal(p->m_Move.m_vPos))) & 15;
    // 4. The neighbours in order of preference (team orientation).
    int dirs[8] = {4, b ? 2 : 6, b ? 6 : 2, b ? 0 : 8, b ? 8 : 0, b ? 14 : 10, b ? 10 : 14, 12};
    // Where the goal lies diagonally ahead, that diagonal moves up to first or second place. With
    // g 6 and the side ability set the order starts 6, 4, 2; without it, 4, 6, 2.
    if (t->InFieldArea(p) < 4 && (g == 2 || g == 6)) {
        const int other = 8 - g;
        if (b0) {
            dirs[0] = g;
            dirs[1] = 4;
        } else {
            dirs[0] = 4;
            dirs[1] = g;
        }
        dirs[2] = other;
    }
    // The cell one step in team direction d from his cell.
    auto cellOf = [&](int d, int* col, int* row) {
        // Direction 4 gives one column forward in the same row, and 2 gives one column forward and
        // one row down. The factor s then turns the step to grid orientation.
        const int dc = (d >= 2 && d <= 6) ? 1 : (d >= 10 && d <= 14) ? -1 : 0;
        const int dr = (d >= 6 && d <= 10) ? 1 : (d <= 2 || d >= 14) ? -1 : 0;
        *col = c + s * dc;
        *row = r + s * dr;
    };
    auto freeAndAllowed = [&](int d) {
        int col, row;
        cellOf(d, &col, &row);
        // The allowed array has one entry for each even direction, so direction d is looked up at
        // d / 2.
        return CellValue(col, row) <= 0 && allowed[(d / 2) & 7];
    };
    // 5.
    int chosen = -1;
    for (int i = 0; i < 8 && chosen < 0; ++i)
        if (freeAndAllowed(dirs[i]))
            chosen = dirs[i];
    // When all eight fail he goes forward, even if that cell is taken or barred.
    if (chosen < 0)
        chosen = freeAndAllowed(12) ? 12 : 4;
    // 6.
    const M3DXVector3 step = CVectorHelper::Vec3FromDirAndLen(kScoopStep, t->ConvertDir(chosen));
    *out = M3DXVector3(p->m_Move.m_vPos.x + step.x, 0, p->m_Move.m_vPos.z + step.z);
    t->SetMyPosGrid(s * t->PosToGrid(out->x) + 16, s * t->PosToGrid(out->z) + 10);
}

// Entry k of allowed stands for direction 2k in the team's orientation. All entries start open,
// and the steps below only close them, so their order does not affect the result. False means that
// nothing is left open. The scoop search ignores the result and falls back on its own default.
bool CSupportPool::GetSupportDir(int slot, int8_t* allowed, int)
{
    if (!allowed)
        return false;
    // 1.
    for (int k = 0; k < 8; ++k)
        allowed[k] = 1;
    CPlayer* R = SupportReference();
    // Without a reference there is nothing to judge by, and all directions stay open.
    if (!m_pTeam || !R || slot < 0 || slot >= kSlots)
        return true;
    CTeam* t = m_pTeam;
    CPlayer* p = t->GetPlayer(slot);
    const int dxP = p->m_Move.m_vPos.x - R->m_Move.m_vPos.x, dzP = p->m_Move.m_vPos.z - R->m_Move.m_vPos.z;
    const int angleP = CVectorHelper::DegreeFromCoordinate(dxP, dzP);
    const int distP = CVectorHelper::Distance(dxP, dzP);
    // 2. Opponents on the line from R through P, or beside it.
    bool onLine = false, sideA = false, sideB = false;
    if (t->m_pOpponent) {
        // Starts at 1, so the opponent in slot 0 is not counted as blocking.
        for (int s = 1; s < kSlots; ++s) {
            const CPlayer* o = t->m_pOpponent->GetPlayer(s);
            if (o->m_nControl == PLAYER_CONTROL_NONE)
                continue;
            const int dx = o->m_Move.m_vPos.x - R->m_Move.m_vPos.x, dz = o->m_Move.m_vPos.z - R->m_Move.m_vPos.z;
            const int angle = CVectorHelper::DegreeFromCoordinate(dx, dz);
            const int dist = CVectorHelper::Distance(dx, dz);
            // An opponent more than 7,680 further from R than the player is cannot disturb this
            // pass, so he is ignored.
            if (dist - distP > kBeyondMargin)
                continue;
            const int diff = std::abs(CVectorHelper::DegreeDiff(angleP, angle));
            if (diff < kLineAngle) {
                onLine = true;
            } else if (diff <= kSideAngle) {
                if (angle < angleP || angle > angleP + kSideAngle)
                    sideA = true;
                else
                    sideB = true;
            }
        }
    }
    // 3. Bar the directions those opponents block.
    const int d = t->ConvertDir(CVectorHelper::DirFromCoordinate(dxP, dzP)) & 15;
    // Turns the numbering so that entry k0 + 2 points from R on through the player and k0 + 6
    // points back to R; k0 and k0 + 4 lie across that line. With the player straight ahead of R, d
    // is 4 and k0 is 0; with d 8, k0 is 2 and k0 + 2 is entry 4, which is direction 8 again.
    const int k0 = (((8 - ((4 - d) >> 1)) % 8) + 8) % 8;
    auto bar = [&](int i) { allowed[(k0 + i) & 7] = 0; };
    if (onLine) {
        // An opponent on the line makes both ways along it useless, so only directions that leave
        // the line remain.
        bar(2);
        bar(6);
    }
    if (sideA) {
        // Closes the three directions on that side and the one straight on; the sideB case mirrors
        // it.
        bar(0);
        bar(1);
        bar(7);
        bar(2);
    }
    if (sideB) {
        bar(3);
        bar(4);
        bar(5);
        bar(2);
    }
    // 4. Too near: only away from R; too far: only back toward him.
    if (distP < t->AIParam(kAISupportNear) * 256) {
        // Leaves i 1 to 3, the three directions leading away from R. The far case leaves 5 to 7.
        for (int i : {0, 4, 5, 6, 7})
            bar(i);
    } else if (distP >= t->AIParam(kAISupportFar) * 256) {
        for (int i : {0, 1, 2, 3, 4})
            bar(i);
    }
    // 5. Not behind R's back.
    const int opposite = (t->ConvertDir(R->m_Move.m_nDir & 15) + 8) & 15;
    // With R facing 4 the opposite is 12, so entry 6 is closed.
    allowed[opposite / 2] = 0;
    // 6.
    for (int k = 0; k < 8; ++k)
        if (allowed[k])
            return true;
    return false;
}

// Chooses a kind of run from three things: where the ball is, the player's post, and his distance
// from the ball. The database flag overrides them all.
int CSupportPool::GetSupportType(int slot)
{
    if (!m_pTeam || slot < 0 || slot >= kSlots)
        return SUPPORT_NONE;
    CTeam* t = m_pTeam;
    CPlayer* p = t->GetPlayer(slot);
    // 1.
    if (p->m_pDataBase && p->m_pDataBase->data[kDataBaseForwardRunner])
        return SUPPORT_FORWARD_RUN;
    const CFootBall* ball = t->GetBall();
    // Without a ball, 0 puts the play in the middle zone.
    const int bx = ball ? t->ConvertPos(ball->GetPosition().x) : 0;
    // 2.
    CTeamManager* tm = t->GetTeamManager();
    const int code = tm ? tm->GetPlayerDetailPos(t->m_iTeamIndex, slot) : 0;
    int row;
    switch (code) {
    case 2: case 4: case 16: case 32: row = 5; break;
    case 64: row = 3; break;
    case 128: case 256: case 1024: case 2048: row = 4; break;
    case 512: row = 2; break;
    case 4096: row = 1; break;
    case 8192: row = 0; break;
    default:
        row = 6;
        // A post not listed above gives support only while the ball is not beyond the halfway
        // line.
        if (bx > 0)
            return SUPPORT_NONE;
        break;
    }
    // 3.
    const int dist = p->m_Move.m_nBallDist;
    // The limits halve from column to column. Column 0 of the table holds only 0, so a player more
    // than 86,016 from the ball gets no run.
    const int column = dist > 86016 ? 0 : dist > 43008 ? 1 : dist > 21504 ? 2 : 3;
    const int zone = bx < kZoneBack ? 0 : bx <= kZoneFront ? 1 : 2;
    // 4.
    switch (stSupportDecide[zone][row][column]) {
    // With the ball at 60,000, post code 4096 and a distance of 30,000, zone 2, row 1 and column 2
    // give entry 4. The random draw then decides between a forward run and a seek.
    case 1: return SUPPORT_FORWARD_RUN;
    case 2: return SUPPORT_SCOOP;
    case 3: return SUPPORT_SEEK_SPACE;
    case 4: return Math::Random(10) <= 4 ? SUPPORT_FORWARD_RUN : SUPPORT_SEEK_SPACE;
    case 5: return Math::Random(10) <= 2 ? SUPPORT_FORWARD_RUN : SUPPORT_SEEK_SPACE;
    case 6: return Math::Random(10) <= 6 ? SUPPORT_FORWARD_RUN : SUPPORT_SEEK_SPACE;
    case 7: return Math::Random(10) <= 4 ? SUPPORT_FORWARD_RUN : SUPPORT_SCOOP;
    case 8: return Math::Random(10) <= 2 ? SUPPORT_FORWARD_RUN : SUPPORT_SCOOP;
    case 9: return Math::Random(10) <= 6 ? SUPPORT_FORWARD_RUN : SUPPORT_SCOOP;
    case 10: return Math::Random(10) <= 4 ? SUPPORT_SCOOP : SUPPORT_SEEK_SPACE;
    default: return SUPPORT_NONE;
    }
}
