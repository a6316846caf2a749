/*
 * Puts the player into the wait state and completes when that state is finished and the countdown
 * has run out. The countdown also runs during step 0, while an earlier state is still finishing.
 */
#include "src/game/ai/player/PlayerCmd_Wait.h"

#include "src/game/ai/Device.h"
#include "src/game/ai/player/Player.h"

void CPlayerCmd_Wait::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    if (param) {
        m_fWaitFrames = *static_cast<const float*>(param);
        SetComplete(false);
    } else {
        // Without a duration the command counts as complete from the start.
        m_fWaitFrames = -1.0f;
        SetComplete(true);
    }
    m_nStep = 0;
}

void CPlayerCmd_Wait::UpdateCommand()
{
    if (m_nStep == 0) {
        if (m_pPlayer->IsStateFinished()) {
            m_nStep = 1;
            m_pPlayer->SetState(PLAYER_STATE_WAIT, nullptr);
        }
    } else if (m_nStep == 1) {
        // This test comes before the countdown below. With a wait of 2 and a frame step of 1, the
        // calls leave 1, 0 and -1, and the fourth call can complete.
        if (m_pPlayer->IsStateFinished() && m_fWaitFrames < 0.0f) {
            SetComplete(true);
            m_nStep = 2;
        }
    }
    // The wait runs down by the frame step; it reads -1 once it has run out.
    if (m_fWaitFrames > 0.0f) {
        m_fWaitFrames -= getTimeBasedInc();
        // Stopping at exactly 0 makes the equality test below reliable and gives one more call
        // before -1.
        if (m_fWaitFrames < 0.0f)
            m_fWaitFrames = 0.0f;
    } else if (m_fWaitFrames == 0.0f) {
        m_fWaitFrames = -1.0f;
    }
}
