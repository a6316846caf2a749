/*
 * Offers the squad of the club in the first team panel for purchase and turns a chosen row into a
 * bid of the career. OnEnter builds the list without players already bid for. CheckSelected then
 * names the obstacle, if there is one, and CarryOut places the bid; both work on the row that
 * SelectedIndex derives from the scroll position. The shared base class provides browsing, popups
 * and the player panel.
 */
#include "src/game/menus/manager/MasterLeagueTeamValueMenu.h"

#include <vector>

#include "engine/render/Graphics.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/career/MasterLeague.h"

CMasterLeagueTeamValueMenu::CMasterLeagueTeamValueMenu(CMenuFactory* factory) : CMLTransferBaseMenu(factory) {}

int CMasterLeagueTeamValueMenu::SelectedIndex() const
{
    // The highlight counts from the first visible row: first row 5 and highlight 3 give player 8.
    // An index outside the list, as with an empty one, becomes -1.
    const int i = m_nFirstRow + m_nHighlight;
    return i >= 0 && i < (int)m_players.size() ? i : -1;
}

void CMasterLeagueTeamValueMenu::BuildList()
{
    m_players.clear();
    // The picker leaves the chosen club in the first team panel.
    const int team = m_pMenuFactory ? m_pMenuFactory->GetTeamPanel(0).team : -1;
    if (team < 0 || team >= DataBaseLayout::kTeamCount)
        return;
    m_nTeam = team;
    CMasterLeague* c = Career();
    std::vector<unsigned short> squad;
    CDataBase::GetTeamPlayIDs(m_nTeam, squad);
    for (unsigned short id : squad) {
        // A bid stands once: a player already on the list is not offered.
        if (c && c->IsInTodoTransfer(id))
            continue;
        if (const CPlayerInfo* p = PlayerById(id))
            m_players.push_back(*p);
    }
}

void CMasterLeagueTeamValueMenu::OnEnter()
{
    CMenu::OnEnter();
    // Back from the news reader the screen is as it was left.
    if (m_pMenuFactory && m_pMenuFactory->GetPreviousMenuId() == kMenuNews)
        return;
    BuildList();
    ResetBrowsing();
    ClosePopup();
    m_nItemCount = 2;
    ReadMoney();
    InitPlayerHexagon();
}

void CMasterLeagueTeamValueMenu::OnExit() {}

int CMasterLeagueTeamValueMenu::CheckSelected()
{
    const CPlayerInfo* p = Selected();
    CMasterLeague* c = Career();
    if (!p || !c)
        return kMessageMoney;
    // The money left must exceed the value; an equal amount is refused as well.
    if (m_nLeftMoney <= ValueOf(*p))
        return kMessageMoney;
    // The list already lacks the players bid for, so earlier bids count against the club's
    // minimum: 20 players with 3 bids count as 17.
    if ((int)m_players.size() <= kSquadMinimum)
        return kMessageSquadMin;
    if (c->IsTodoTransferTeamFull())
        return kMessageSquadFull;
    return 0;
}

void CMasterLeagueTeamValueMenu::CarryOut()
{
    CMasterLeague* c = Career();
    const int i = SelectedIndex();
    if (!c || i < 0)
        return;
    // The career keeps ten bids at most; a bid it refuses stays offered.
    if (!c->AddTodoTransfer(IdOf(m_players[(size_t)i])))
        return;
    ReadMoney();
    // Removing the row keeps the player from being offered twice and lowers the count that
    // CheckSelected holds against the minimum.
    m_players.erase(m_players.begin() + i);
}

void CMasterLeagueTeamValueMenu::GoBack()
{
    // True means the base class has handled the step back, so the screen must not change.
    if (MarketGoBack())
        return;
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kMenuPicker, 0);
}

void CMasterLeagueTeamValueMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CMasterLeagueTeamValueMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    if (m_bConfirmOpen) {
        DrawPopup(g, {kTextMessageFirst}, true);
        return;
    }
    if (m_bMessageOpen) {
        // Message type 0 would be the confirmation question above, which is why CheckSelected can
        // use 0 for no objection.
        DrawPopup(g, {kTextMessageFirst + m_nMessageType}, false);
        return;
    }
    DrawFrame(g);
    const int rows = VisibleRows();
    for (int r = 0; r < rows; ++r) {
        const int i = m_nFirstRow + r;
        if (i < 0 || i >= (int)m_players.size())
            break;
        const CPlayerInfo& p = m_players[(size_t)i];
        DrawRow(g, p, p.PositionFlags(), r == m_nHighlight, true, 104 + 28 * r);
    }
    DrawMoneyHeader(g);
    DrawPageDots(g);
    DrawPanel(g);
}
