/*
 * Runs a four-entry list whose cursor row decides the next screen, with some rows first leaving a
 * value in the menu factory for the screen they open. Entering puts the background sprite into a
 * factory slot and leaving releases it, so the two calls must stay paired.
 */
#include "src/game/menus/editor/EditorMenu.h"

#include <memory>

#include "engine/m3d/ScreenGeometry.h"
#include "engine/render/ASprite.h"
#include "src/game/menus/MenuFactory.h"

const int CEditorMenu::editorMenuItem[kItemCount] = {2395, 1939, 2396, 1674};

CEditorMenu::CEditorMenu(CMenuFactory* factory) : CPagedMenu(factory), m_nItemTextIds{}
{
    for (int i = 0; i < kItemCount; ++i)
        m_nItemTextIds[i] = editorMenuItem[i];
    m_nItemCount = kItemCount;
    m_bShowBack = true;
    m_bShowNext = false;
}

void CEditorMenu::OnEnter()
{
    // The framework draws this screen's background from slot 17.
    if (m_pMenuFactory && !m_pMenuFactory->GetMenuSprite(MENU_SPRITE_SETTINGS6))
        m_pMenuFactory->SetMenuSprite(
            std::make_unique<ASprite>("menu_2011\\MenuBG_Settings6", SCALE_LEVEL_X, 1, false).release(),
            MENU_SPRITE_SETTINGS6);
    // The sprite is in its slot before the base classes enter. The count, cursor and buttons are
    // set after them, so these values stand whatever the base calls did.
    CMenu::OnEnter();
    CPagedMenu::OnEnter();
    m_nItemCount = kItemCount;
    m_nCursor = -1;
    m_bShowBack = true;
    m_bShowNext = false;
}

void CEditorMenu::OnExit()
{
    CPagedMenu::OnExit();
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS6);
}

void CEditorMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    // Rows 1 and 3 store their value before changing screen; a cursor of -1, as set on entry,
    // falls to the default and does nothing.
    switch (m_nCursor) {
    case 0:
        f->ChangeMenu(112);
        break;
    case 1:
        f->m_nFlow = 40;
        f->ChangeMenu(16);
        break;
    case 2:
        f->ChangeMenu(117);
        break;
    case 3:
        f->m_nTransferMode = 8;
        f->ChangeMenu(78);
        break;
    default:
        break;
    }
}

void CEditorMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(130);
}

void CEditorMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 1642); }

void CEditorMenu::DrawItems(CGraphics* g)
{
    int x = 0, y = 0;
    if (m_pMenuFactory)
        m_pMenuFactory->GetReferencePoint(111, 0, x, y);
    // A reference point of (0, 0) is taken as not set, and the list then starts at y = 70.
    if (x == 0 && y == 0)
        y = 70;
    CPagedMenu::DrawItems(g, m_nItemTextIds, x, y);
}
