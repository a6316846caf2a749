/*
 * Carries out a run order over many frames. OnCommand copies the record, and UpdateCommand
 * translates it once into a RunTo state and then waits for that state to finish. The step goes
 * from 0 (waiting to start) over 1 (running) to 2 (done), after which UpdateCommand does nothing
 * until the next order. ModifyDestination acts on the player's RunTo state, not on the copy kept
 * here.
 */
#include "src/game/ai/player/PlayerCmd_RunTo.h"

#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"

namespace {

enum {
    kRunTypeClass = 0,  // the speed field is a class: 0 run, 1 fast, 2 walk
    kRunTypeSpeed = 1,  // the speed field is a speed in units per 50 ms
    kSpeedClassRun = 0,
};

}  // namespace

void CPlayerCmd_RunTo::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    // Without a record only the completion flag is cleared; the step and the previous order stay
    // as they were.
    if (!param)
        return;
    const _CmdParam_RunTo& rec = *static_cast<const _CmdParam_RunTo*>(param);
    m_nRunType = rec.m_nRunType;
    m_nSpeed = rec.m_nSpeed;
    m_nAutoTurn = rec.m_nAutoTurn;
    m_vDest = rec.m_vDest;
    SetComplete(false);
    m_nStep = 0;
}

void CPlayerCmd_RunTo::UpdateCommand()
{
    if (m_nStep == 0) {
        if (m_pPlayer->IsStateFinished()) {
            m_nStep = 1;
            _State_Param_RunTo rec;
            if (m_nRunType == kRunTypeClass) {
                rec.m_nSpeedMode = kRunTypeClass;
                // Class 1 is started as class 0 here, while 0 and 2 pass unchanged.
                rec.m_nGait = m_nSpeed == 1 ? kSpeedClassRun : m_nSpeed;
            } else if (m_nRunType == kRunTypeSpeed) {
                // A speed above the player's run speed becomes the run class: with a run speed of
                // 200, a request for 250 gives class 0, while 200 or 150 stays a speed.
                if (m_nSpeed > m_pMove->m_nSpeedRun) {
                    rec.m_nSpeedMode = kRunTypeClass;
                    rec.m_nGait = kSpeedClassRun;
                } else {
                    rec.m_nSpeedMode = kRunTypeSpeed;
                    rec.m_nGait = m_nSpeed;
                }
            } else {
                rec.m_nSpeedMode = m_nRunType;
                rec.m_nGait = m_nSpeed;
            }
            rec.m_bAutoTurn = m_nAutoTurn;
            rec.m_vDest = m_vDest;
            rec.m_bPadMayCancel = 1;
            const _TeamShareStatus* share = m_pPlayer->m_pShare;
            const int team = m_pPlayer->GetTeamID();
            // The team number indexes a table of two, so its range is checked before the lookup.
            if (share && team >= 0 && team < 2 && share->m_pOneTwoStarter[team] == m_pPlayer)
                rec.m_bPadMayCancel = 0;
            m_pPlayer->SetState(PLAYER_STATE_RUNTO, &rec);
        } else if (m_pMove->m_nState == PLAYER_STATE_RUNTO &&
                   m_pPlayer->GetShareMatchState() != PLAYER_MATCHSTATE_THROWIN) {
            // A run already under way is adopted.
            m_nStep = 1;
        }
    } else if (m_nStep == 1) {
        if (m_pPlayer->IsStateFinished()) {
            if (m_pPlayer->IsOneTwoPassPlayer() && m_pPlayer->m_pShare) {
                // The entries of both teams are cleared, not only his own.
                m_pPlayer->m_pShare->m_pOneTwoStarter[0] = nullptr;
                m_pPlayer->m_pShare->m_pOneTwoStarter[1] = nullptr;
            }
            SetComplete(true);
            m_nStep = 2;
        }
    }
}

void CPlayerCmd_RunTo::ModifyDestination(M3DXVector3* dest)
{
    // The state number and the state object must both agree, since another command may have
    // started the run or replaced it.
    if (m_pMove->m_nState == PLAYER_STATE_RUNTO && m_pPlayer->m_pCurState == &m_pPlayer->m_StateRunTo)
        m_pPlayer->m_StateRunTo.ModifyDestination(dest);
}
