// The tactic pool's delays, tactic values and the members' runs.
#include "src/game/ai/team/TacticPool.h"

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

// Sends the members of the running tactic to their target points, lets each wait there, and ends
// the tactic once the waits have run out. SetTacticPoolType must come before Add, since a new
// member's wait depends on the type running at that moment. Update then counts the delays down,
// moves the members and tests for the end. m_Members is matched with m_ppPlayers by index, so the
// two must keep the same order.
enum {
    kDelayTactic0 = 1000,
    kDelayTactic3 = 500,
    kDelayOther = 300,
    kFastRunDistance = 15000,
    kArrivedDistance = 2500,
    kSpeedClassRun = 0,
    kSpeedClassFast = 1,
};

}  // namespace

void CTacticPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
    m_iTacticType = kNoTactic;
    for (int t = 0; t < kTactics; ++t) {
        m_iTacticValue[t] = 0;
        m_iTacticDelay[t] = 0;
    }
    Clean();
}

// Leaves the type, values and delays alone, so the delay that SetTacticPoolType has just set
// survives its call here.
void CTacticPool::Clean()
{
    CAIPool::Clean();
    for (_TacticMember& m : m_Members)
        m = _TacticMember();
}

int CTacticPool::Remove(int slot)
{
    const int index = CAIPool::Remove(slot);
    if (index < 0)
        return index;
    // Closes the gap so that each target and wait stays with its player: when index 3 goes, entry
    // 4 becomes 3 and so on.
    for (int i = index; i + 1 < kCapacity; ++i)
        m_Members[i] = m_Members[i + 1];
    m_Members[kCapacity - 1] = _TacticMember();
    return index;
}

bool CTacticPool::Add(int slot, const _TacticPlayerParam* param)
{
    if (!CAIPool::Add(slot))
        return false;
    _TacticMember& m = m_Members[m_iCount - 1];
    m = _TacticMember();
    // A wait of -1 is not counted down and never equals 0, so IsTacticComplete stays false while
    // such a member is in.
    if (m_iTacticType == 2 || m_iTacticType == 5)
        m.m_fWait = -1.0f;
    else if (m_iTacticType == 4)
        m.m_fWait = 20.0f;
    else
        m.m_fWait = 50.0f;
    const CPlayer* p = m_ppPlayers[m_iCount - 1];
    m.m_vTarget = param ? param->m_vPoint : (p ? p->m_Move.m_vPos : M3DXVector3());
    return true;
}

void CTacticPool::UpdateTacticDelay()
{
    for (int t = 0; t < kTactics; ++t)
        if (t != m_iTacticType && m_iTacticDelay[t] > 0)
            --m_iTacticDelay[t];
}

void CTacticPool::SetTacticDelay(int tactic)
{
    if (tactic < 0 || tactic >= kTactics)
        return;
    m_iTacticDelay[tactic] = tactic == 0 ? kDelayTactic0 : tactic == 3 ? kDelayTactic3 : kDelayOther;
}

void CTacticPool::SetTacticPoolType(int type)
{
    // The ending tactic gets its delay before the type changes; with none running the call
    // receives -1 and does nothing.
    SetTacticDelay(m_iTacticType);
    m_iTacticType = (type >= 0 && type < kTactics) ? type : kNoTactic;
    if (m_iTacticType == kNoTactic) {
        while (m_iCount > 0 && m_ppPlayers[0])
            Remove(m_ppPlayers[0]->m_nSlot);
        Clean();
    }
}

bool CTacticPool::IsTacticComplete() const
{
    // The exact test against 0 works because UpdateTacticPlayer clamps the countdown to 0.
    for (int i = 0; i < m_iCount && i < kCapacity; ++i)
        if (m_Members[i].m_fWait != 0.0f)
            return false;
    return true;
}

bool CTacticPool::CanActivceTactic(int t)
{
    if (t < 0 || t >= kTactics || m_iTacticValue[t] != kTacticAllowed)
        return false;
    return m_iTacticDelay[t] == 0 || (m_pTeam && m_pTeam->GetMyTeamInputCount() > 0);
}

int CTacticPool::GetAttackTacticValue(int t) const
{
    return (t >= 0 && t < kTactics) ? m_iTacticValue[t] : kTacticNotApplicable;
}

void CTacticPool::SetAttackTacticValue(int t)
{
    const int r = Math::Random(100);
    if (m_pTeam && m_pTeam->GetMyTeamInputCount() > 0) {
        for (int k = 0; k < kTactics; ++k)
            m_iTacticValue[k] = kTacticNotAllowed;
        if (t >= 0 && t < kTactics)
            m_iTacticValue[t] = kTacticAllowed;
        return;
    }
    auto allowIf = [](bool yes) { return yes ? (int32_t)kTacticAllowed : (int32_t)kTacticNotAllowed; };
    // The bands do not overlap, so one draw allows at most one tactic: here 35 allows tactic 0
    // alone, and 55 or more allows none.
    if (m_pTeam && m_pTeam->m_sTeamState == 1) {
        m_iTacticValue[0] = allowIf(r >= 30 && r <= 39);
        m_iTacticValue[1] = allowIf(r >= 40 && r <= 49);
        m_iTacticValue[2] = allowIf(r >= 50 && r <= 54);
        m_iTacticValue[3] = allowIf(r <= 29);
        m_iTacticValue[4] = m_iTacticValue[5] = kTacticNotApplicable;
    } else {
        for (int k = 0; k < 4; ++k)
            m_iTacticValue[k] = kTacticNotApplicable;
        m_iTacticValue[4] = allowIf(r <= 9);
        m_iTacticValue[5] = allowIf(r >= 10 && r <= 39);
    }
}

bool CTacticPool::UpdateTacticPlayer(int i)
{
    CPlayer* p = m_ppPlayers[i];
    _TacticMember& m = m_Members[i];
    const M3DXVector3 pos = p->m_Move.m_vPos;
    const int d = CVectorHelper::Distance(m.m_vTarget.x - pos.x, m.m_vTarget.z - pos.z);
    if (d <= kArrivedDistance) {
        m.m_bArrived = 1;
        if (p->IsCommandFinished() && p->m_Move.m_nDir != p->m_Move.m_nBallDir) {
            int32_t dir = p->GetBestDirTurnToBall();
            p->SetCommand(PLAYER_COMMAND_TURNON, &dir);
        }
        if (m.m_fWait > 0.0f) {
            m.m_fWait -= getTimeBasedInc();
            // Without the clamp a wait of 0.4 less 1 would stop at -0.6, which never equals 0 and
            // would hold the tactic open.
            if (m.m_fWait < 0.0f)
                m.m_fWait = 0.0f;
        }
        return true;
    }
    M3DXVector3 dest = m.m_vTarget;
    // A run under way is re-aimed, not restarted; the speed class is picked below only when a new
    // run starts.
    if (p->m_Move.m_nCommand == PLAYER_COMMAND_RUNTO && !p->IsCommandFinished()) {
        p->m_CmdRunTo.ModifyDestination(&dest);
        return false;
    }
    p->CancelCurrentCommand();
    _CmdParam_RunTo run;
    run.m_nRunType = 0;
    run.m_nSpeed = d > kFastRunDistance ? kSpeedClassFast : kSpeedClassRun;
    run.m_nAutoTurn = 1;
    run.m_vDest = dest;
    p->SetCommand(PLAYER_COMMAND_RUNTO, &run);
    return false;
}

void CTacticPool::Update()
{
    UpdateTacticDelay();
    if (m_iTacticType == kNoTactic || !m_pTeam)
        return;
    for (int i = 0; i < m_iCount && i < kCapacity; ++i)
        if (m_ppPlayers[i])
            UpdateTacticPlayer(i);
    // Tested after the loop because ending the tactic removes the members. Tactic 2 goes on even
    // with an empty pool, while tactic 5 ends once it has no members.
    if (m_iTacticType != 2 && IsTacticComplete())
        SetTacticPoolType(kNoTactic);
}
