/*
 * Shows the career's pending bids as a paged list that can be browsed but not changed. OnEnter
 * copies the player records from the bid ids, the drawing and the index moves work on that copy,
 * and OnExit empties it. Both ways out lead to the career hub.
 */
#include "src/game/menus/manager/MasterLeagueTransferInfoMenu.h"

#include "engine/render/Graphics.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/career/MasterLeague.h"

CMasterLeagueTransferInfoMenu::CMasterLeagueTransferInfoMenu(CMenuFactory* factory) : CMLTransferBaseMenu(factory) {}

int CMasterLeagueTransferInfoMenu::SelectedIndex() const
{
    // The highlight is an index into the whole list; -1 stands for no selection, as when there are
    // no bids.
    return m_nHighlight >= 0 && m_nHighlight < (int)m_players.size() ? m_nHighlight : -1;
}

void CMasterLeagueTransferInfoMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    RunGestures(false);
}

void CMasterLeagueTransferInfoMenu::OnEnter()
{
    CMenu::OnEnter();
    ResetBrowsing();
    m_players.clear();
    CMasterLeague* c = Career();
    if (c) {
        m_nTeam = c->GetMyTeamId();
        // An id for which no player is found is skipped, so the list can be shorter than the
        // career's.
        for (uint16_t id : c->GetTodoTransfers())
            if (const CPlayerInfo* p = PlayerById(id))
                m_players.push_back(*p);
    }
    m_bShowNext = false;
    m_bShowBack = true;
    ReadMoney();
    if (!m_players.empty())
        InitPlayerHexagon();
}

void CMasterLeagueTransferInfoMenu::OnExit() { m_players.clear(); }

void CMasterLeagueTransferInfoMenu::OnItemMoveUp()
{
    // The sound plays only when the index move reports success.
    if (IndexMove(-1))
        Sound(kSoundBrowse);
}

void CMasterLeagueTransferInfoMenu::OnItemMoveDown()
{
    if (IndexMove(1))
        Sound(kSoundBrowse);
}

void CMasterLeagueTransferInfoMenu::GoNext()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kMenuHub, 0);
}

void CMasterLeagueTransferInfoMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kMenuHub, 0);
}

void CMasterLeagueTransferInfoMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CMasterLeagueTransferInfoMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    DrawFrame(g);
    DrawMoneyHeader(g);
    DrawPagedRows(g);
    DrawPageDots(g);
    // With no bids there is no selected player for the panel to describe.
    if (!m_players.empty())
        DrawPanel(g);
}
