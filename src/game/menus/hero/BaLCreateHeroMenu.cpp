/*
 * Offers two entries whose texts and effects depend on the factory's flow value: first how the
 * hero is made, later where a chosen real player starts. ItemTexts maps the flow to its text
 * table, and its null result makes both GoNext and DrawItems do nothing. OnItemPressed acts on the
 * chosen entry, either by changing screen or through StartAtOwnClub, which sets up and saves the
 * whole career.
 */
#include "src/game/menus/hero/BaLCreateHeroMenu.h"

#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/rulers/TeamGroup.h"

// The order in both tables must match the cursor tests in OnItemPressed, where entry 0 is name
// entry or the own club.
const int CBaLCreateHeroMenu::BaLCreateHeroMenuItem[kItemCount] = {2399, 2400};
const int CBaLCreateHeroMenu::BaLTemplateHeroOfferMenuItem[kItemCount] = {2401, 2402};

namespace {

const int kTitle = 2326;
const int kListX = 90, kListY = 70;

}  // namespace

CBaLCreateHeroMenu::CBaLCreateHeroMenu(CMenuFactory* factory) : CPagedMenu(factory) { m_nItemCount = kItemCount; }

const int* CBaLCreateHeroMenu::ItemTexts(int flow)
{
    if (flow == kFlowNewHero)
        return BaLCreateHeroMenuItem;
    if (flow == kFlowTemplateHero)
        return BaLTemplateHeroOfferMenuItem;
    return nullptr;
}

void CBaLCreateHeroMenu::OnEnter()
{
    CPagedMenu::OnEnter();
    m_bShowNext = false;
    m_bShowBack = true;
    m_nItemCount = kItemCount;
    // Set after the base class's entry code so that nothing starts out selected; GoNext refuses to
    // act until an entry is chosen.
    m_nCursor = -1;
}

void CBaLCreateHeroMenu::OnItemPressed()
{
    // The confirmation flash has ended on the tapped entry.
    m_bConfirming = false;
    // The confirmation state is reset ahead of the checks, so an early return leaves nothing
    // pending.
    m_nPendingAction = kPendingNone;
    if (!m_pMenuFactory || m_nCursor < 0 || m_nCursor >= kItemCount)
        return;
    const int flow = m_pMenuFactory->m_nFlow;
    if (flow == kFlowNewHero) {
        if (m_nCursor == 0) {
            m_pMenuFactory->ChangeMenu(kNameEntry);
        } else {
            // The team picker and then its player list choose the real player.
            m_pMenuFactory->ChangeMenu(kTeamPicker);
        }
    } else if (flow == kFlowTemplateHero) {
        if (m_nCursor == 0)
            StartAtOwnClub();
        else
            m_pMenuFactory->ChangeMenu(kLeagueChoice);
    }
}

void CBaLCreateHeroMenu::StartAtOwnClub()
{
    CTournament* store = CTournament::GetTournament();
    CBecomeLegend* career = store ? store->GetBecomeLegend() : nullptr;
    if (!career || !m_pMenuFactory)
        return;
    const int club = m_pMenuFactory->m_nHeroModelTeam;
    const int index = m_pMenuFactory->m_nHeroModelSlot;
    // Checked before any change is made and before the id is narrowed to 16 bits, so a bad club
    // leaves the career untouched.
    if (club < 0 || club >= DataBaseLayout::kTeamCount)
        return;
    const int league = GetLeagueTypeFromeId((unsigned short)club);
    // ChooseLeague takes the league counted from zero, while Init below takes the type as it is:
    // type 3 means ChooseLeague(2) and Init(3).
    career->ChooseLeague(league - 1);
    const int slot = store->InsertTemplateHeroToOriginalTeam(club, index);
    CBecomeLegendPlayer& hero = career->GetHero();
    hero.m_nClubTeam = club;
    hero.GetPlayerInfo()->SetCurTeam(club);
    hero.GetPlayerInfo()->SetDbTeam(club);
    hero.GetPlayerInfo()->SetId(CBecomeLegend::kHeroId);
    hero.m_nClubSlot = (uint8_t)slot;
    career->Init(league, (unsigned short)club);
    // Saving comes after the club, slot and id are set and Init has run, so the stored career
    // holds them all.
    store->SaveTournament();
    m_pMenuFactory->ChangeMenu(kHub);
}

void CBaLCreateHeroMenu::GoNext()
{
    if (m_nCursor < 0 || m_nCursor >= kItemCount || !ItemTexts(m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0))
        return;
    CPagedMenu::GoNext();
}

void CBaLCreateHeroMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kRules);
}

void CBaLCreateHeroMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CBaLCreateHeroMenu::DrawItems(CGraphics* g)
{
    const int* texts = ItemTexts(m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0);
    if (!g || !texts)
        return;
    // The text tables are const and shared, so the base class gets a local copy.
    int copy[kItemCount] = {texts[0], texts[1]};
    CPagedMenu::DrawItems(g, copy, kListX, kListY);
}
