/*
 * Offers the three entries of the play menu and opens the screen for the one pressed. OnEnter
 * loads the background sheet and resets the flow number, which OnItemPressed or a later screen
 * then sets. Paging and item drawing are left to CPagedMenu, which is given the text ids and a
 * start position.
 */
#include "src/game/menus/frontend/KickOffMenu.h"

#include <memory>

#include "engine/m3d/ScreenGeometry.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"

const int CKickOffMenu::kItemText[kItemCount] = {2261, 1830, 1642};

CKickOffMenu::CKickOffMenu(CMenuFactory* factory) : CPagedMenu(factory), m_nItemTextIds{}
{
    // Fills the array that DrawItems passes on to CPagedMenu, in the order OnItemPressed switches
    // on.
    for (int i = 0; i < kItemCount; ++i)
        m_nItemTextIds[i] = kItemText[i];
    m_nItemCount = kItemCount;
}

int CKickOffMenu::Load()
{
    m_nItemCount = kItemCount;
    return 1;
}

void CKickOffMenu::OnEnter()
{
    if (m_pMenuFactory && !m_pMenuFactory->GetMenuSprite(MENU_SPRITE_SETTINGS6))
        m_pMenuFactory->SetMenuSprite(
            std::make_unique<ASprite>("menu_2011\\MenuBG_Settings6", SCALE_LEVEL_X, 1, false).release(),
            MENU_SPRITE_SETTINGS6);
    CMenu::OnEnter();
    CPagedMenu::OnEnter();
    // Count, flow and button flags are set after both base OnEnter calls, so this screen's values
    // are the ones that hold.
    m_nItemCount = kItemCount;
    if (m_pMenuFactory)
        m_pMenuFactory->m_nFlow = -1;
    m_bShowBack = true;
    m_bShowNext = false;
}

void CKickOffMenu::OnExit()
{
    CPagedMenu::OnExit();
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS6);
}

void CKickOffMenu::OnItemPressed()
{
    m_bConfirming = false;
    if (!m_pMenuFactory)
        return;
    switch (m_nCursor) {
    case 0: {
        m_pMenuFactory->ResetMatchSetting();
        if (m_pGame)
            m_pGame->m_nAIType = 0;
        CTournament* t = CTournament::GetTournament();
        // An unfinished match goes to screen 109, otherwise to 4; having no tournament object
        // counts as nothing to continue.
        m_pMenuFactory->ChangeMenu(t && t->ReadMatchContinueFlag() ? 109 : 4);
        break;
    }
    // The match settings are not reset here, as CGameModeMenu::GoNext does that when a mode is
    // picked.
    case 1:
        if (m_pGame)
            m_pGame->m_nAIType = 0;
        m_pMenuFactory->ChangeMenu(11);
        break;
    case 2:
        m_pMenuFactory->m_nFlow = 35;
        m_pMenuFactory->ChangeMenu(111);
        break;
    default:
        break;
    }
}

void CKickOffMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(0);
}

void CKickOffMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 2260); }

void CKickOffMenu::DrawItems(CGraphics* g)
{
    int x = 0, y = 0;
    if (m_pMenuFactory)
        m_pMenuFactory->GetReferencePoint(130, 0, x, y);
    // (0, 0) means no reference point was found, and the list then starts at y 70.
    if (x == 0 && y == 0)
        y = 70;
    CPagedMenu::DrawItems(g, m_nItemTextIds, x, y);
}
