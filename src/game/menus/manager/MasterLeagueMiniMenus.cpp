/*
 * Turns the item picked in one of the hub's sub-lists into a change of screen, with the factory's
 * m_nFlow telling what comes next which competition or task it serves. The competition list goes
 * one level deeper: it stores the flow, then opens a second list that reads it for its first label
 * and for the choice between table and bracket. While it exists, the competition list also borrows
 * two fields of its owner to grey an item.
 */
#include "src/game/menus/manager/MasterLeagueMiniMenus.h"

#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/ComposeMainMenu.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/career/MasterLeague.h"

using namespace ManagerScreens;

namespace {

int* GreyItemOf(CComposeMainMenu* owner) { return owner ? &owner->m_nSilentItem : nullptr; }

// A flow of -100 leaves m_nFlow as it is. Another value is stored before the change of screen,
// since screens read m_nFlow when they are entered.
void Open(CMenuFactory* f, int screen, int flow = -100)
{
    if (!f)
        return;
    if (flow != -100)
        f->m_nFlow = flow;
    f->ChangeMenu(screen, 0);
}

}  // namespace

const int CMLMyInfoMiniMenu::kMyInfoMinuMenuTextID[3] = {2066, 2067, 2082};
const int CMLLeagueInfoMiniMenu::MLLeagueInfoMenuTextID[3] = {82, 71, 2105};
const int CMLRankMiniMenu::MLRankMenuTextID[3] = {1554, 1555, 1545};
const int CMLTransferMiniMenu::MLTransferMenuTextID[3] = {1632, 1637, 1602};

CMLMyInfoMiniMenu::CMLMyInfoMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory)
    : CMiniMenu(owner, factory, GreyItemOf(owner))
{
    m_vStrIds.assign(kMyInfoMinuMenuTextID, kMyInfoMinuMenuTextID + 3);
}

void CMLMyInfoMiniMenu::GoNext(int item)
{
    static const int kTargets[3] = {kSeasonResult, kMyTeamInfo, kTrophies};
    if (item >= 0 && item < 3)
        Open(m_pMenuFactory, kTargets[item]);
}

CMLLeagueInfoMiniMenu::CMLLeagueInfoMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory)
    : CMiniMenu(owner, factory, GreyItemOf(owner)), m_nSavedGreyText(-1), m_nSavedGreyItem(-2)
{
    m_vStrIds.assign(MLLeagueInfoMenuTextID, MLLeagueInfoMenuTextID + 3);
    if (!owner)
        return;
    // Kept before they are overwritten below, so that the destructor can give the owner back its
    // own values. The -1 and -2 used below are the hub's kNoGreyText and kNoGreyItem.
    m_nSavedGreyText = owner->m_nHighlightTextId;
    m_nSavedGreyItem = owner->m_nSilentItem;
    // A season without the champions cup shows its item greyed.
    CMasterLeague* career = MasterLeague();
    const bool inCup = career && career->IsInChampionCup();
    owner->m_nHighlightTextId = inCup ? -1 : kChampionText;
    owner->m_nSilentItem = inCup ? -2 : kChampionItem;
}

CMLLeagueInfoMiniMenu::~CMLLeagueInfoMiniMenu()
{
    if (!m_pOwner)
        return;
    m_pOwner->m_nHighlightTextId = m_nSavedGreyText;
    m_pOwner->m_nSilentItem = m_nSavedGreyItem;
}

void CMLLeagueInfoMiniMenu::GoNext(int item)
{
    if (item < 0 || item > 2 || !m_pMenuFactory)
        return;
    // The cup is asked for again here, so the list does not rely on the greying alone to keep this
    // item shut.
    if (item == kChampionItem) {
        CMasterLeague* career = MasterLeague();
        if (!career || !career->IsInChampionCup())
            return;
    }
    // Adding the item needs the three competition flows to be consecutive and in list order: item
    // 2 gives kFlowLeague + 2. The flow must be set before the new list is made, because its
    // constructor reads it.
    m_pMenuFactory->m_nFlow = kFlowLeague + item;
    SetSubMenu(new CMLRankMiniMenu(m_pOwner, m_pMenuFactory));
}

CMLRankMiniMenu::CMLRankMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory) : CMiniMenu(owner, factory)
{
    m_vStrIds.assign(MLRankMenuTextID, MLRankMenuTextID + 3);
    const int flow = factory ? factory->m_nFlow : 0;
    m_vStrIds[0] = flow == kFlowLeague ? 2111 : flow == kFlowLeagueCup ? 2114 : flow == kFlowChampionCup ? 2116 : 1554;
}

void CMLRankMiniMenu::GoNext(int item)
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    switch (item) {
    case 0:
        if (f->m_nFlow == kFlowLeague) {
            Open(f, kTable);
        } else if (f->m_nFlow == kFlowLeagueCup) {
            Open(f, kBracket);
        } else if (f->m_nFlow == kFlowChampionCup) {
            // The cup opens its bracket while its ruler is an elimination, and its table
            // otherwise, also when there is no career or no cup ruler.
            CMasterLeague* career = MasterLeague();
            IMatchRuler* cup = career ? career->GetTypeRuler(CCalendar::MATCH_CHAMPION_CUP) : nullptr;
            Open(f, cup && cup->IsElimination() ? kBracket : kTable);
        }
        break;
    case 1: Open(f, kTopTen); break;
    case 2: Open(f, kTeamInfo); break;
    default: break;
    }
}

CMLTransferMiniMenu::CMLTransferMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory)
    : CMiniMenu(owner, factory, GreyItemOf(owner))
{
    m_vStrIds.assign(MLTransferMenuTextID, MLTransferMenuTextID + 3);
}

void CMLTransferMiniMenu::GoNext(int item)
{
    switch (item) {
    case 0: Open(m_pMenuFactory, kTeamPicker, kFlowMLBuy); break;
    case 1: Open(m_pMenuFactory, kRelease, kFlowRelease); break;
    case 2: Open(m_pMenuFactory, kTransferList); break;
    default: break;
    }
}
