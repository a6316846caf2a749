/*
 * Implements the career hub's nested mini menus, where each class pairs a table of text ids with a
 * GoNext that maps the item number to a screen or a further submenu. What was picked higher up
 * travels in the factory's m_nFlow, written before the submenu or screen opens. CBaLRankMiniMenu
 * also keeps its own copy, because its entries and targets depend on it.
 */
#include "src/game/menus/hero/BaLMiniMenus.h"

#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/hero/BecomeLegendMenu.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/career/Calendar.h"
#include "src/game/modes/career/ComposeMatchRuler.h"

// In these tables the position is the item number GoNext receives, so reordering one means
// changing the matching switch or tests.
const int CBalPlayerInfoMiniMenu::BalPlayerInfoMenuTextID[5] = {2127, 2077, 2068, 1624, 1625};
const int CBaLIndividualMiniMenu::BaLIndividualMenuTextID[2] = {1630, 1553};
const int CBalTeamInfoMiniMenu::BalTeamInfoMenuTextID[2] = {1630, 1553};
const int CBaLClubInfoMiniMenu::BaLClubInfoMenuTextID[2] = {2066, 2067};
const int CBaLLeagueInfoMiniMenu::BaLLeagueInfoMenuTextID[4] = {82, 71, 2105, 1553};
const int CBaLRankMiniMenu::BaLAwardMenuTextID[5] = {1554, 1555, 2393, 2394, 232};
const int CBaLRankMiniMenu::BaLRankMenuTextID[2] = {1554, 1555};

namespace {

enum {
    kShowHero = 92, kTransferInfo = 99, kTrophies = 25, kGrowth = 96, kStatistics = 129, kSeasonResults = 115,
    kTeamInfo = 80, kTable = 84, kBracket = 31, kTopTen = 30, kAwards = 131,
};

}  // namespace

CBaLMiniMenu::CBaLMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory, const int* texts, int count)
    : CMiniMenu(owner, factory)
{
    // Each menu has its own copy of the ids, which lets CBaLRankMiniMenu replace its first entry
    // without changing the static table.
    m_vStrIds.assign(texts, texts + count);
}

bool CBaLMiniMenu::Greyed(int item) const
{
    // An item out of range counts as greyed, so callers that test Greyed first reject bad numbers
    // as well.
    if (item < 0 || item >= (int)m_vStrIds.size())
        return true;
    return m_pOwner && m_vStrIds[item] == m_pOwner->m_nHighlightTextId;
}

void CBaLMiniMenu::Open(int screen, int flow)
{
    if (!m_pMenuFactory)
        return;
    // A negative flow keeps the value a parent menu set. The write comes before ChangeMenu so that
    // the new screen finds it on entry.
    if (flow >= 0)
        m_pMenuFactory->m_nFlow = flow;
    m_pMenuFactory->ChangeMenu(screen);
}

CBalPlayerInfoMiniMenu::CBalPlayerInfoMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory)
    : CBaLMiniMenu(owner, factory, BalPlayerInfoMenuTextID, 5)
{
}

void CBalPlayerInfoMiniMenu::GoNext(int item)
{
    switch (item) {
    case 0: Open(kShowHero, 23); break;
    case 1: Open(kTransferInfo); break;
    case 2: SetSubMenu(new CBaLIndividualMiniMenu(m_pOwner, m_pMenuFactory)); break;
    case 3: Open(kTrophies); break;
    case 4: Open(kGrowth); break;
    default: break;
    }
}

CBaLIndividualMiniMenu::CBaLIndividualMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory)
    : CBaLMiniMenu(owner, factory, BaLIndividualMenuTextID, 2)
{
}

void CBaLIndividualMiniMenu::GoNext(int item)
{
    if (Greyed(item))
        return;
    // The values are the statistics screen's kFlowClub and kFlowNational.
    Open(kStatistics, item == 0 ? 62 : 63);
}

CBalTeamInfoMiniMenu::CBalTeamInfoMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory)
    : CBaLMiniMenu(owner, factory, BalTeamInfoMenuTextID, 2)
{
}

void CBalTeamInfoMiniMenu::GoNext(int item)
{
    if (Greyed(item) || !m_pMenuFactory)
        return;
    // The submenu opens its screens without a flow of its own, so this value is what tells them
    // which of the two teams was picked.
    m_pMenuFactory->m_nFlow = item == 0 ? 25 : 26;
    SetSubMenu(new CBaLClubInfoMiniMenu(m_pOwner, m_pMenuFactory));
}

CBaLClubInfoMiniMenu::CBaLClubInfoMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory)
    : CBaLMiniMenu(owner, factory, BaLClubInfoMenuTextID, 2)
{
}

void CBaLClubInfoMiniMenu::GoNext(int item)
{
    if (item == 0)
        Open(kSeasonResults);
    else if (item == 1)
        Open(kTeamInfo);
}

CBaLLeagueInfoMiniMenu::CBaLLeagueInfoMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory)
    : CBaLMiniMenu(owner, factory, BaLLeagueInfoMenuTextID, 4)
{
}

void CBaLLeagueInfoMiniMenu::GoNext(int item)
{
    if (Greyed(item) || !m_pMenuFactory)
        return;
    // Items 0 to 3 become flows 27 to 30; the rank menu's choices rest on this numbering.
    const int flow = 27 + item;
    m_pMenuFactory->m_nFlow = flow;
    SetSubMenu(new CBaLRankMiniMenu(m_pOwner, m_pMenuFactory, flow));
}

CBaLRankMiniMenu::CBaLRankMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory, int flow)
    : CBaLMiniMenu(owner, factory, flow == 27 ? BaLAwardMenuTextID : BaLRankMenuTextID, flow == 27 ? 5 : 2),
      m_nFlow(flow)
{
    // The first entry is renamed for the competition: 2111 for flow 27, 2114 for 28, and 2116 for
    // both 29 and 30.
    m_vStrIds[0] = flow == 27 ? 2111 : flow == 28 ? 2114 : 2116;
}

void CBaLRankMiniMenu::GoNext(int item)
{
    if (item == 1) {
        Open(kTopTen);
        return;
    }
    if (item == 0) {
        if (m_nFlow == 27) {
            Open(kTable);
        } else if (m_nFlow == 28) {
            Open(kBracket);
        } else {
            CComposeMatchRuler* r = CComposeMainMenu::ComposeRuler();
            // The two remaining cups may be in a table or a knockout stage, so their ruler is
            // asked each time. Without a ruler the table opens.
            IMatchRuler* cup = r ? r->GetTypeRuler(m_nFlow == 29 ? CCalendar::MATCH_CHAMPION_CUP
                                                                 : CCalendar::MATCH_NATIONAL_CUP)
                                 : nullptr;
            Open(cup && cup->IsElimination() ? kBracket : kTable);
        }
        return;
    }
    // Items 2, 3 and 4 give 64, 65 and 66, the three flow values CBaLAwardMenu tells apart. The
    // other flows have two entries, hence the test for 27.
    if (m_nFlow == 27 && item >= 2 && item <= 4)
        Open(kAwards, 62 + item);
}
