/*
 * Keeps a pool's list of a team's players and books cells for them on the team's position grid.
 * The list and each player's own pool pointer change together, so joining one pool takes the
 * player out of his former one. InitializePool must come first, since Add and Remove refuse to
 * work without the array it creates. For placement, InitializePositionGrid rebuilds the bookings
 * of players in other pools, and SelectPosition then adds one booking per call.
 */
#include "src/game/ai/team/AIPool.h"

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"

// Column and row steps, clockwise from row - 1; even entries go straight, odd ones diagonally.
const int8_t DIR_TRANSFORM[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

CAIPool::~CAIPool() { m_ppPlayers.reset(); }

// Refuses a full list, a slot outside 0 to 10 and a player already listed, leaving everything
// unchanged.
bool CAIPool::Add(int slot)
{
    if (!m_ppPlayers || !m_pTeam || m_iCount >= m_iMaxCount || slot < 0 || slot > 10)
        return false;
    for (int i = 0; i < m_iCount; ++i)
        if (m_ppPlayers[i] && m_ppPlayers[i]->m_nSlot == slot)
            return false;
    CPlayer* p = m_pTeam->GetPlayer(slot);
    m_ppPlayers[m_iCount] = p;
    if (p->m_Move.m_pPool) {
        CAIPool* old = p->m_Move.m_pPool;
        p->m_Move.m_pPrevPool = old;
        // Remove nulls the player's pool pointer, so it has to run before that pointer is set to
        // this pool.
        old->Remove(slot);
    }
    p->m_Move.m_pPool = this;
    ++m_iCount;
    return true;
}

// Returns the index the player had, or -1 when he isn't listed.
int CAIPool::Remove(int slot)
{
    if (!m_ppPlayers || m_iCount <= 0)
        return -1;
    int index = -1;
    for (int i = 0; i < m_iCount; ++i)
        if (m_ppPlayers[i] && m_ppPlayers[i]->m_nSlot == slot) {
            index = i;
            break;
        }
    if (index < 0)
        return -1;
    m_ppPlayers[index]->m_Move.m_pPool = nullptr;
    m_ppPlayers[index] = nullptr;
    --m_iCount;
    // Closes the gap so that members stay packed in 0 to m_iCount - 1. Removing index 1 of 4
    // leaves a count of 3: i runs over 1 and 2, and entry 3 ends up null.
    for (int i = index; i < m_iCount; ++i) {
        m_ppPlayers[i] = m_ppPlayers[i + 1];
        m_ppPlayers[i + 1] = nullptr;
    }
    return index;
}

void CAIPool::Clean()
{
    m_iCount = 0;
    if (m_ppPlayers)
        for (int i = 0; i < kCapacity; ++i)
            m_ppPlayers[i] = nullptr;
    if (!m_pTeam)
        return;
    // By identity, not by type: the half-time and emotion pools answer the
    // same type, and so do the walk-out and free-kick pools.
    for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* p = m_pTeam->GetPlayer(slot);
        if (p->m_Move.m_pPool == this)
            p->m_Move.m_pPool = nullptr;
    }
}

void CAIPool::InitializePool(CTeam* team)
{
    // Set before Clean, which needs the team to release players still pointing at this pool.
    m_pTeam = team;
    m_iMaxCount = kCapacity;
    m_ppPlayers = std::make_unique<CPlayer*[]>(kCapacity);
    Clean();
}

void CAIPool::InitializeAction()
{
    // Reset ahead of the hook, so a timer value set there is kept.
    m_fTimer = 0.0f;
    OnInitializeAction();
}

// Strictly higher: pools of equal level don't cover each other.
bool CAIPool::CanCover(int level) { return GetLevel() > level; }

bool CAIPool::CanCover(AI_POOL_TYPE type)
{
    CAIPool* other = m_pTeam ? m_pTeam->GetPool(type) : nullptr;
    return other ? GetLevel() > other->GetLevel() : false;
}

int CAIPool::GetDifficult()
{
    CTeamManager* tm = (m_pTeam && m_pTeam->m_pShareStatus) ? m_pTeam->m_pShareStatus->m_pTeamManager : nullptr;
    CDevice* device = tm ? tm->m_pDevice : nullptr;
    return device ? device->GetMatchInfo()->m_nDifficulty : 0;
}

void CAIPool::SetPlayerInputHandle(CPlayer*)
{
    if (m_pTeam)
        m_pTeam->SetupPlayerInputHandle();
}

// The radius is 0 only once placement is entered outside normal play, or without a team or shared
// status.
int CAIPool::ReserveRadius() const
{
    if (!m_pTeam || !m_pTeam->m_pShareStatus)
        return 0;
    const _TeamShareStatus* s = m_pTeam->m_pShareStatus;
    if (s->m_ePlacementState != PLACEMENT_STATE_ENTERED || s->m_eMatchState == MATCH_STATE_NORMAL)
        return m_pTeam->m_sTeamState == -1 ? kReserveRadiusDefending : kReserveRadiusOther;
    return 0;
}

void CAIPool::SelectPosition(CPlayer* player, int8_t move, int*, int*)
{
    if (!player || !m_pTeam)
        return;
    CTeam* t = m_pTeam;
    const int state = t->GetMatchState();
    const int radius = state == MATCH_STATE_DECISION ? kReserveRadiusOther : ReserveRadius();
    // Team index 0 gives 1, because a cell holding 0 reads as free.
    const int bits = t->m_iTeamIndex + 1;
    const int c = t->PosToGrid(player->m_Move.m_vPos.x);
    const int r = t->PosToGrid(player->m_Move.m_vPos.z);
    // A cell outside the grid (beyond a goal or touch line) counts as taken.
    auto freeCell = [t](int col, int row) {
        return col >= -16 && col <= 16 && row >= -10 && row <= 10 && t->m_PositionGrid[col + 16][row + 10] == 0;
    };
    if (freeCell(c, r)) {
        t->SetGridValue(c, r, radius, bits, -1, false);
        return;
    }
    const int rings = state == MATCH_STATE_NORMAL ? kRingsOpenPlay : kRingsDeadBall;
    // Each ring walks its perimeter from (c, r - k): k steps east, 2k south,
    // 2k west, 2k north, k east.
    static const int kLegs[5] = {2, 4, 6, 0, 2};  // DIR_TRANSFORM entries
    // Ring k has 8k cells, each tried once: for k = 1 the legs are 1 + 2 + 2 + 2 + 1 = 8.
    for (int k = 1; k <= rings; ++k) {
        int col = c, row = r - k;
        for (int leg = 0; leg < 5; ++leg) {
            const int steps = (leg == 0 || leg == 4) ? k : 2 * k;
            for (int s = 0; s < steps; ++s) {
                if (CTeam::IsInPlayfield(t->GridToPos(col), t->GridToPos(row)) && freeCell(col, row)) {
                    t->SetGridValue(col, row, radius, bits, -1, false);
                    // Without move the cell found is still booked, but the player stays where he
                    // is.
                    if (move) {
                        // The two draws in a fixed order (z, then x): the order
                        // in which a call's arguments are evaluated is not.
                        const int z = t->GridToPosRandom(row);
                        const int x = t->GridToPosRandom(col);
                        player->SetPosition(M3DXVector3(x, 0, z));
                    }
                    return;
                }
                col += DIR_TRANSFORM[kLegs[leg]][0];
                row += DIR_TRANSFORM[kLegs[leg]][1];
            }
        }
    }
    // No free cell within the rings: his own cell is booked although taken, and he isn't moved.
    t->SetGridValue(c, r, radius, bits, -1, false);
}

void CAIPool::InitializePositionGrid()
{
    if (!m_pTeam)
        return;
    CTeam* t = m_pTeam;
    for (auto& col : t->m_PositionGrid)
        for (int8_t& cell : col)
            cell = 0;
    const int radius = ReserveRadius();
    // Starts at 1, so slot 0 books nothing; this pool's own members are left out too, which keeps
    // their old cells free for SelectPosition.
    for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* p = t->GetPlayer(slot);
        if (p->m_nControl == PLAYER_CONTROL_NONE || !p->m_Move.m_pPool || p->m_Move.m_pPool == this)
            continue;
        t->SetGridValue(p->m_Move.m_nGridCol, p->m_Move.m_nGridRow, radius, t->m_iTeamIndex + 1, -1, false);
    }
}

void CAIPool::SetPlacementState(int state)
{
    CTeamManager* tm = (m_pTeam && m_pTeam->m_pShareStatus) ? m_pTeam->m_pShareStatus->m_pTeamManager : nullptr;
    if (tm)
        tm->SetPlacementState((PLACEMENT_STATE)state);
}

void CAIPool::ResetPlayer(CPlayer* player)
{
    if (!player)
        return;
    player->SetBehavior(0, 1);
    player->CancelCurrentCommand();
    player->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    if (player->m_pCurState)
        player->m_pCurState->SetComplete(true);
    player->SetState(PLAYER_STATE_WAIT, nullptr);
    // Cleared after the state change, so nothing the calls above set survives. A shove lock of 0
    // also keeps Wait from starting its cover stance.
    player->m_Move.m_vVelocity = M3DXVector3();
    player->m_Move.m_nSpeed = 0;
    player->m_Move.m_nShoveLock = 0;
}
