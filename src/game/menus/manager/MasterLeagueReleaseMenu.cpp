/*
 * Shows the user's squad in line-up order and releases the selected player. BuildList joins the
 * squad from the database with the order kept in the career's strategy item, then works out the
 * position flags of the eleven starting places. The base class runs the browsing and the popups;
 * this class supplies the selected index, the check before a release and the release itself. After
 * a release both the money and the list are read again, because both may have changed.
 */
#include "src/game/menus/manager/MasterLeagueReleaseMenu.h"

#include <cstring>
#include <vector>

#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/game/modes/rulers/RulerRecords.h"

CMasterLeagueReleaseMenu::CMasterLeagueReleaseMenu(CMenuFactory* factory)
    : CMLTransferBaseMenu(factory), m_aStarterFlags()
{
}

// Adds the scroll position to the highlighted row, so first row 5 with highlight 2 is player 7.
// Gives -1 when that falls outside the list, as it does for an empty squad.
int CMasterLeagueReleaseMenu::SelectedIndex() const
{
    const int i = m_nFirstRow + m_nHighlight;
    return i >= 0 && i < (int)m_players.size() ? i : -1;
}

int CMasterLeagueReleaseMenu::FormationId() const
{
    CMasterLeague* c = Career();
    SingleRuleStrategyItem* item = c ? c->GetStrateygItemForComposeRule() : nullptr;
    const int chosen = item ? item->values[1] : -1;
    if (chosen >= 0 && chosen < kFormations)
        return chosen;
    // No formation chosen (or one the game does not know): the club's own.
    _TeamDataBase team;
    // Zeroed first, so that a field the load does not fill reads as 0 and not as stack garbage.
    std::memset(&team, 0, sizeof team);
    CDataBase::LoadTeamInfo(m_nTeam, &team);
    const int own = team.Formation();
    return own >= 0 && own < kFormations ? own : 0;
}

void CMasterLeagueReleaseMenu::BuildList()
{
    m_players.clear();
    CMasterLeague* c = Career();
    if (!c)
        return;
    m_nTeam = c->GetMyTeamId();
    std::vector<unsigned short> squad;
    CDataBase::GetTeamPlayIDs(m_nTeam, squad);
    const int n = (int)squad.size();

    // The line-up order: entry k shows squad member order[k]. An order never
    // set is the squad order and is stored as such; an order that names a
    // member twice or one past the squad is not used (the squad order is).
    std::vector<int> order((size_t)n);
    for (int k = 0; k < n; ++k)
        order[(size_t)k] = k;
    if (SingleRuleStrategyItem* item = c->GetStrateygItemForComposeRule()) {
        int32_t* stored = item->values + SingleRuleStrategyItem::kSquadOrder;
        const int slots = SingleRuleStrategyItem::kValues - SingleRuleStrategyItem::kSquadOrder;
        // This writes through to the career's strategy item, not to a copy, and fills every slot,
        // including those past the present squad size.
        if (stored[0] == -1)
            for (int k = 0; k < slots; ++k)
                stored[k] = k;
        std::vector<bool> seen((size_t)n, false);
        // A squad larger than the stored slots cannot be checked in full, so it keeps the squad
        // order. For a squad of 3, a stored 2, 0, 2 fails at the third entry because 2 was already
        // seen, and the rows stay 0, 1, 2.
        bool sound = n <= slots;
        for (int k = 0; sound && k < n; ++k) {
            const int m = stored[k];
            sound = m >= 0 && m < n && !seen[(size_t)m];
            if (sound)
                seen[(size_t)m] = true;
        }
        if (sound)
            for (int k = 0; k < n; ++k)
                order[(size_t)k] = stored[k];
    }
    for (int k = 0; k < n; ++k)
        if (const CPlayerInfo* p = PlayerById(squad[(size_t)order[(size_t)k]]))
            m_players.push_back(*p);

    // Cleared first, so the flags are 0 when the AI objects or the formation record are not there.
    std::memset(m_aStarterFlags, 0, sizeof m_aStarterFlags);
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    if (device && tm)
        if (const _TeamFormation* rec = device->GetTeamFormationInfo(FormationId()))
            tm->GetPlyDetailPosFlagFromTeamFormation(m_aStarterFlags, const_cast<_TeamFormation*>(rec));
}

void CMasterLeagueReleaseMenu::OnEnter()
{
    CMenu::OnEnter();
    BuildList();
    ResetBrowsing();
    ClosePopup();
    m_nItemCount = 2;
    ReadMoney();
    InitPlayerHexagon();
}

void CMasterLeagueReleaseMenu::OnExit() { m_players.clear(); }

// Returns 0 when the release may go ahead, otherwise the number of the message to show. Having no
// selection counts as the money message.
int CMasterLeagueReleaseMenu::CheckSelected()
{
    const CPlayerInfo* p = Selected();
    if (!p)
        return kMessageMoney;
    // The money must be more than half the value, not equal to it: a player worth 1000 cannot be
    // released with 500 left. This is tested before the squad size, so it decides the message when
    // both fail.
    if (m_nLeftMoney <= ValueOf(*p) / 2)
        return kMessageMoney;
    if ((int)m_players.size() <= kSquadMinimum)
        return kMessageSquadMin;
    return 0;
}

void CMasterLeagueReleaseMenu::CarryOut()
{
    CMasterLeague* c = Career();
    const CPlayerInfo* p = Selected();
    if (!c || !p)
        return;
    c->ReleasePlayer(IdOf(*p));
    ReadMoney();
    // Comes last because it empties m_players, after which a pointer into that list is no longer
    // valid.
    BuildList();
}

void CMasterLeagueReleaseMenu::GoBack()
{
    // The shared market code gets the first say; the screen is left only if it did not use up the
    // press itself.
    if (MarketGoBack())
        return;
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kMenuHub, 0);
}

void CMasterLeagueReleaseMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CMasterLeagueReleaseMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    // An open popup replaces the list, and the question goes before the message if both flags are
    // set.
    if (m_bConfirmOpen) {
        DrawPopup(g, {kTextQuestion, kTextMessageFirst}, true);
        return;
    }
    if (m_bMessageOpen) {
        DrawPopup(g, {kTextHeading, kTextMessageFirst + m_nMessageType, kTextQuestion}, false);
        return;
    }
    DrawFrame(g);
    const int rows = VisibleRows();
    for (int r = 0; r < rows; ++r) {
        const int i = m_nFirstRow + r;
        if (i < 0 || i >= (int)m_players.size())
            break;
        const CPlayerInfo& p = m_players[(size_t)i];
        // The first eleven rows show the place held in the formation, the rest the player's own
        // positions. Row 10 is the last starter.
        const int flags = i < kStarters ? m_aStarterFlags[i] : p.PositionFlags();
        DrawRow(g, p, flags, r == m_nHighlight, true, 104 + 28 * r);
    }
    DrawMoneyHeader(g);
    DrawPageDots(g);
    DrawPanel(g);
}
