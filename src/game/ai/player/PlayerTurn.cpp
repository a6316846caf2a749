// The player's bookkeeping of turns: what the turning states leave behind
// for the presenter and the reception choices.
#include "src/game/ai/player/Player.h"

void CPlayer::SetTurnFinishedMarkers()
{
    m_nTurnSavedAngle = m_Move.m_nAngle;
    m_nTurnSavedAction = m_Action.m_nAction;
    m_bTurnFinished = 1;
}
