// The presser and his assistant: their Press commands and who is who.
#include "src/game/ai/team/PressPool.h"

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"

// Runs the closing down of the ball carrier by at most two players, each with a press type kept at
// his member position. The defence side fills the pool through Add, and Update then gives members
// the Press command or refreshes the one they have. The types lie beside the base's member list,
// so whatever adds, removes or clears members must change both together. When there is no ball
// owner, or a keeper holds the ball, Update empties the pool.
void CPressPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
    m_iPressType[0] = m_iPressType[1] = PRESS_TYPE_NONE;
}

void CPressPool::Clean()
{
    CAIPool::Clean();
    m_iPressType[0] = m_iPressType[1] = PRESS_TYPE_NONE;
}

bool CPressPool::Add(int slot, int pressType)
{
    // A player already in the pool keeps his place and takes the new type.
    for (int i = 0; i < m_iCount && i < kCapacity; ++i)
        if (m_ppPlayers[i] && m_ppPlayers[i]->m_nSlot == slot) {
            // Only the type changes here, and the false result means that nobody new joined, not
            // that the call had no effect.
            m_iPressType[i] = pressType;
            return false;
        }
    if (!CAIPool::Add(slot))
        return false;
    m_iPressType[m_iCount - 1] = pressType;
    return true;
}

int CPressPool::Remove(int slot)
{
    const int index = CAIPool::Remove(slot);
    if (index < 0)
        return index;
    for (int i = index; i + 1 < kCapacity; ++i)
        m_iPressType[i] = m_iPressType[i + 1];
    m_iPressType[kCapacity - 1] = PRESS_TYPE_NONE;
    return index;
}

int CPressPool::GetPressPlayerID()
{
    for (int i = 0; i < m_iCount && i < kCapacity; ++i) {
        const CPlayer* p = m_ppPlayers[i];
        if (p && m_iPressType[i] == PRESS_TYPE_PRESSER && !p->m_pInput)
            return p->m_nSlot;
    }
    return -1;
}

int CPressPool::GetAsistPlayerID()
{
    for (int i = 0; i < m_iCount && i < kCapacity; ++i)
        if (m_ppPlayers[i] && m_iPressType[i] == PRESS_TYPE_ASSIST)
            return m_ppPlayers[i]->m_nSlot;
    return -1;
}

void CPressPool::Update()
{
    if (m_iCount <= 0 || !m_pTeam)
        return;
    const _TeamShareStatus* share = m_pTeam->m_pShareStatus;
    CPlayer* owner = share ? share->m_pBallOwner : nullptr;
    CFootBall* ball = m_pTeam->GetBall();
    if (!owner || (ball && ball->GetCapture())) {
        // Nobody to press, or the ball is in a keeper's hands: everyone leaves.
        const bool held = owner != nullptr;
        // Remove moves the next member down to position 0, so reading that position again empties
        // the pool.
        while (m_iCount > 0 && m_ppPlayers[0]) {
            CPlayer* p = m_ppPlayers[0];
            if (held && p->m_Move.m_nCommand == PLAYER_COMMAND_PRESS)
                p->CancelCurrentCommand();
            Remove(p->m_nSlot);
        }
        return;
    }
    for (int i = 0; i < m_iCount && i < kCapacity; ++i) {
        CPlayer* p = m_ppPlayers[i];
        if (!p)
            continue;
        const int cmd = p->m_Move.m_nCommand;
        const bool assist = m_iPressType[i] != PRESS_TYPE_PRESSER;
        // Tackles are left to play out; any other command is replaced by Press.
        if (cmd != PLAYER_COMMAND_PRESS && cmd != PLAYER_COMMAND_SLIDETACKLE && cmd != PLAYER_COMMAND_TACKLE) {
            p->CancelCurrentCommand();
            _CmdParam_Press param;
            param.m_nTargetSlot = owner->m_nSlot;
            param.m_bAssist = assist ? 1 : 0;
            p->SetCommand(PLAYER_COMMAND_PRESS, &param);
        } else if (cmd == PLAYER_COMMAND_PRESS) {
            // With two places, 1 - i is the other one. A freshly given Press gets its partner here
            // in a later frame, once the command is running.
            const int other = 1 - i;
            p->m_CmdPress.m_bAssist = assist ? 1 : 0;
            p->m_CmdPress.m_nPartnerSlot = (m_iPressType[other] != PRESS_TYPE_NONE && other < m_iCount && m_ppPlayers[other])
                                               ? m_ppPlayers[other]->m_nSlot
                                               : -1;
        }
    }
}
