/*
 * Ends or renews a game's multiplayer manager and keeps the menus' static pointer in step, so that
 * it does not dangle after a delete.
 */
#include "src/game/menus/multiplayer/MPScreens.h"

#include "src/game/Game.h"
#include "src/game/menus/Menu.h"

namespace MPScreens {

void DeleteManager(CGame* game)
{
    if (game)
        game->DeleteMultiPlayerManager();
    CMenu::m_pMPManager = nullptr;
}

void NewManager(CGame* game)
{
    DeleteManager(game);
    if (!game)
        return;
    game->InitializeMultiPlayerManager();
    CMenu::m_pMPManager = game->GetMultiPlayerManager();
}

}  // namespace MPScreens
