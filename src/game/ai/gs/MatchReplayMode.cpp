#include "src/game/ai/GSMatchPlaying.h"

#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"

void CGSMatchPlaying::StartReplay()
{
    if (CAIManager* ai = m_pGame->GetAIManager())
        ai->m_bReplayPlaying = 1;
}
void CGSMatchPlaying::UpdateReplay() {}
void CGSMatchPlaying::RenderReplayInterface() {}
