/*
 * Lets the user cycle through short lists of match options and stores the choice only on
 * confirmation. m_nValue holds list positions, while m_nItem tells where each list lies in the
 * shared text table and how long it is. OnEnter sizes the lists for the competition and loads the
 * stored values, left and right step through them, and GoNext writes them out and picks the next
 * screen from the factory's flow. Going back writes nothing.
 */
#include "src/game/menus/setup/MatchSettingsMenu.h"

#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"

// Each title is directly followed by its values: 99 with four, 100 with five, 101 with three. The
// offsets in the table below depend on this order.
const int CMatchSettingsMenu::MatchSettingsStringID[kStringCount] = {99,  22, 23, 24, 25, 100, 26, 27,
                                                                     28,  29, 30, 101, 31, 256, 86};
// The last count is only a starting value, since OnEnter sets it to 1, 2 or 3 in the object's own
// copy.
const int CMatchSettingsMenu::kMatchSettingsMenuItem[kItems][2] = {{0, 4}, {5, 5}, {11, 2}};

namespace {

const int kTitleText = 1832;
const int kNewsReader = 110;
const int kFlowTeamPicker = 13;
const int kFlowCareer = 19;
const int kFlowDrawAtRandom = 7;
const int kFlowDrawByHand = 8;
const int kFlowFromTitle = 10;
const int kThreeDrawsType = 2;

// Gives null when any link of the chain is missing; callers then skip the record.
_NewMatchInfo* MatchInfo(CGame* g)
{
    CAIManager* ai = g ? g->GetAIManager() : nullptr;
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    return d ? d->GetMatchInfo() : nullptr;
}

}  // namespace

CMatchSettingsMenu::CMatchSettingsMenu(CMenuFactory* factory) : CMenu(factory), m_nValue{}, m_nItem{}, m_bLeague(false)
{
    std::memcpy(m_nItem, kMatchSettingsMenuItem, sizeof m_nItem);
    m_nItemCount = kItems;
}

int CMatchSettingsMenu::ItemTitle(int item) const
{
    if (item < 0 || item >= kItems)
        return -1;
    const int at = m_nItem[item][0];
    return (at >= 0 && at < kStringCount) ? MatchSettingsStringID[at] : -1;
}

int CMatchSettingsMenu::ItemValueText(int item) const
{
    if (item < 0 || item >= kItems || m_nValue[item] < 0 || m_nValue[item] >= m_nItem[item][1])
        return -1;
    // The extra 1 steps over the title: value 2 of item 1 is at 5 + 1 + 2 = 8, which is text 28.
    const int at = m_nItem[item][0] + 1 + m_nValue[item];
    return (at >= 0 && at < kStringCount) ? MatchSettingsStringID[at] : -1;
}

void CMatchSettingsMenu::OnEnter()
{
    // Returning from this screen keeps choices that are not yet confirmed instead of reloading
    // them.
    if (m_pMenuFactory && m_pMenuFactory->GetPreviousMenuId() == kNewsReader)
        return;
    CMenu::OnEnter();
    m_bLeague = false;
    for (int& v : m_nValue)
        v = 0;
    CTournament* store = CTournament::GetTournament();
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : -1;
    // m_bLeague is also set for these two flows, whatever the competition type, because they have
    // no draw to choose either.
    if ((store && store->IsLeague()) || flow == kFlowTeamPicker || flow == kFlowCareer) {
        m_nItem[2][1] = 1;
        m_bLeague = true;
    } else {
        m_nItem[2][1] = (store && store->GetCurTourType() == kThreeDrawsType) ? 3 : 2;
    }
    // Drawing and the left and right handlers go by this count, so the draw row is out of reach
    // when it is 2.
    m_nItemCount = m_bLeague ? 2 : 3;
    // The draw choice has no field in this record and starts at its first value on each fresh
    // entry.
    if (const _NewMatchInfo* info = MatchInfo(m_pGame)) {
        // Stored values outside the lists read as their first value.
        m_nValue[0] = (info->m_nMatchLength >= 0 && info->m_nMatchLength < m_nItem[0][1]) ? info->m_nMatchLength : 0;
        m_nValue[1] = (info->m_nDifficulty >= 0 && info->m_nDifficulty < m_nItem[1][1]) ? info->m_nDifficulty : 0;
    }
}

void CMatchSettingsMenu::OnItemMoveLeft()
{
    if (m_nCursor < 0 || m_nCursor >= m_nItemCount)
        return;
    const int n = m_nItem[m_nCursor][1];
    // Adding n first keeps the sum from going negative: from value 0 of 4 it gives 3. The count is
    // at least 1, so the modulo is valid.
    m_nValue[m_nCursor] = (m_nValue[m_nCursor] + n - 1) % n;
}

void CMatchSettingsMenu::OnItemMoveRight()
{
    if (m_nCursor < 0 || m_nCursor >= m_nItemCount)
        return;
    const int n = m_nItem[m_nCursor][1];
    m_nValue[m_nCursor] = (m_nValue[m_nCursor] + 1) % n;
}

void CMatchSettingsMenu::GoNext()
{
    if (_NewMatchInfo* info = MatchInfo(m_pGame)) {
        info->m_nMatchLength = m_nValue[0];
        info->m_nDifficulty = m_nValue[1];
    }
    if (IMatchRuler* ruler = CTournament::GetCurTournament()) {
        // List positions are cast straight to the enums here and below, so the order of the texts
        // must follow the order of the enum values.
        ruler->SetDifficult((MATCH_DIFFICULTY)m_nValue[1]);
        ruler->SetTimeType((MATCHLENGTH_TYPE)m_nValue[0]);
    }
    if (!m_pMenuFactory)
        return;
    // This is a reference: the assignment further down changes the factory's flow, which the team
    // picker reads. The two fixed flows must therefore be handled before it.
    int& flow = m_pMenuFactory->m_nFlow;
    if (flow == kFlowTeamPicker) {
        m_pMenuFactory->ChangeMenu(16, 0);
        return;
    }
    if (flow == kFlowCareer) {
        m_pMenuFactory->ChangeMenu(88, 0);
        return;
    }
    // The third draw (2) has no flow of its own: it draws the groups at
    // random like the first.
    flow = m_nValue[2] == 1 ? kFlowDrawByHand : kFlowDrawAtRandom;
    m_pMenuFactory->ChangeMenu(flow == kFlowDrawByHand ? 17 : 16, 0);
}

void CMatchSettingsMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(m_pMenuFactory->m_nFlow == kFlowFromTitle ? 0 : 13, 0);
}

void CMatchSettingsMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMatchSettingsMenu::DrawItem(CGraphics* g, int item, bool)
{
    CFont* f = Font(3);
    if (!g || !f)
        return;
    const int x0 = (854 - 390) / 2, y = 87 + 34 * item;
    g->m_color = 0xFF005000;
    f->SetFontColor(4);
    f->DrawString(g, ItemTitle(item), x0 + 16, y, 20);
    f->DrawString(g, ItemValueText(item), x0 + 275, y, 17);
}

void CMatchSettingsMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    if (CFont* f = Font(3))
        f->DrawString(g, const_cast<char*>("1/1"), 73, 47, 20);
    for (int i = 0; i < m_nItemCount; ++i)
        DrawItem(g, i, i == m_nCursor);
    g->m_color = 0xFFFFFFFF;
}
