/*
 * Leads the player from the choice of play mode to the screen that hosts, searches or asks for an
 * address. ResetMenu sets up a page and m_nState records it; GoNext reads that state with the
 * cursor to move to another page or screen. Arriving deletes the manager of the last session, and
 * GoNext makes a new one for local or Bluetooth play, while direct IP leaves that to the address
 * screen. Flow values carry the choice to the next screen, so they are set before ChangeMenu.
 */
#include "src/game/menus/multiplayer/MPMenu.h"

#include <memory>

#include "engine/m3d/ScreenGeometry.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/BT_Function.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/GSMenu.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/multiplayer/MPIPAddrMenu.h"
#include "src/game/menus/multiplayer/MPScreens.h"
#include "src/system/StringInGame.h"

const int CMPMenu::kPlayModeTextID[3] = {2407, 2408, 2277};
const int CMPMenu::kNetworkModeTextID[2] = {209, 1516};
int (*CMPMenu::s_pfnIsPhoneOnline)(int) = nullptr;
int (*CMPMenu::s_pfnIsBluetoothAvailable)() = nullptr;

namespace {

int PhoneOnline(int flag) { return CMPMenu::s_pfnIsPhoneOnline ? CMPMenu::s_pfnIsPhoneOnline(flag) : 1; }

bool BluetoothAvailable()
{
    return CMPMenu::s_pfnIsBluetoothAvailable ? CMPMenu::s_pfnIsBluetoothAvailable() != 0 : isBluetoothAvailable();
}

// Without Bluetooth the error popup says so, instead of a host that waits
// for ever or a search that finds nothing.
bool ShowNoBluetooth(CMenuFactory* factory)
{
    if (BluetoothAvailable())
        return false;
    // The error popup uses this flow value directly as its text id.
    factory->m_nFlow = CMPMenu::kFlowNoBluetooth;
    factory->ChangeMenu(47);
    return true;
}

}  // namespace

CMPMenu::CMPMenu(CMenuFactory* factory) : CPagedMenu(factory), m_nState(kPagePlayMode), m_nItemTextIds{}
{
    m_bShowBack = true;
    m_nCursor = -1;
}

void CMPMenu::OnEnter()
{
    g_bEnableScreenSaverRequest = true;
    // Loaded only when the slot is empty. release() gives up the unique_ptr's hold, so the sprite
    // lives on in the factory's slot until OnExit releases it.
    if (m_pMenuFactory && !m_pMenuFactory->GetMenuSprite(MENU_SPRITE_SETTINGS6))
        m_pMenuFactory->SetMenuSprite(
            std::make_unique<ASprite>("menu_2011\\MenuBG_Settings6", SCALE_LEVEL_X, 1, false).release(),
            MENU_SPRITE_SETTINGS6);
    CMenu::OnEnter();
    CPagedMenu::OnEnter();
    // Flow value 73 is left by CMPGroupListMenu::GoBack, so backing out of a Bluetooth search
    // returns to the role choice.
    ResetMenu(m_pMenuFactory && m_pMenuFactory->m_nFlow == kFlowBTRole ? kPageBTRole : kPagePlayMode);
    // Whatever session was left behind ends here, closing its connection.
    MPScreens::DeleteManager(m_pGame);
    m_nCursor = -1;
}

void CMPMenu::OnExit()
{
    CPagedMenu::OnExit();
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS6);
}

void CMPMenu::ResetMenu(int page)
{
    switch (page) {
    case kPagePlayMode:
        m_nItemTextIds[0] = kPlayModeTextID[0];
        m_nItemTextIds[1] = kPlayModeTextID[1];
        m_nItemTextIds[2] = kPlayModeTextID[2];
        // Without Bluetooth support only the first text counts as an item, so the page offers
        // local play alone.
        m_nItemCount = g_bSupportBT ? 3 : 1;
        m_nTouchVariant = g_bSupportBT ? 0 : 1;
        m_bShowNext = false;
        m_bShowBack = true;
        break;
    // A page with text and no items: the next button is the way on, and GoNext ignores the cursor
    // here.
    case kPageBTNotice:
        m_nItemCount = 0;
        m_nTouchVariant = 2;
        m_bShowNext = true;
        break;
    case kPageBTRole:
    case kPageDirectRole:
        m_nItemTextIds[0] = kNetworkModeTextID[0];
        m_nItemTextIds[1] = kNetworkModeTextID[1];
        m_nItemCount = 2;
        m_nTouchVariant = 1;
        m_bShowNext = false;
        m_bShowBack = true;
        break;
    default:
        // An unknown page changes neither the state nor the cursor.
        return;
    }
    // The cursor is cleared so that a choice made on one page isn't taken as a choice on the next;
    // GoNext matches no item for -1.
    m_nCursor = -1;
    m_nState = page;
}

void CMPMenu::GoNext()
{
    g_bDisableScreenSaverRequest = true;
    if (!m_pMenuFactory)
        return;
    switch (m_nState) {
    case kPagePlayMode:
        if (m_nCursor == 0) {
            if (PhoneOnline(1)) {
                MPScreens::NewManager(m_pGame);
                m_pMenuFactory->ChangeMenu(45);
            } else {
                // The second question, asked with 0, lets the platform offer its connection
                // dialog; its answer is not used, and the error popup opens either way.
                PhoneOnline(0);
                CGameNetwork::m_iNetworkMode = 1;
                m_pMenuFactory->m_nFlow = kFlowNoNetwork;
                m_pMenuFactory->ChangeMenu(47);
            }
        } else if (m_nCursor == 1) {
            if (!ShowNoBluetooth(m_pMenuFactory))
                ResetMenu(kPageBTNotice);
        } else if (m_nCursor == 2) {
            ResetMenu(kPageDirectRole);
        }
        break;
    case kPageBTNotice:
        ResetMenu(kPageBTRole);
        break;
    case kPageBTRole:
        // Bluetooth is checked again because flow value 73 opens this page directly, without
        // passing the check on the play-mode page.
        if ((m_nCursor == 0 || m_nCursor == 1) && ShowNoBluetooth(m_pMenuFactory))
            break;
        if (m_nCursor == 0) {
            MPScreens::NewManager(m_pGame);
            // The lobby is opened first and hosting starts after it, so the lobby is already the
            // chosen screen if the start has to report something.
            m_pMenuFactory->ChangeMenu(46);
            if (CMultiPlayerManager3* mp = m_pGame ? m_pGame->GetMultiPlayerManager() : nullptr) {
                mp->StartBluetooth(true);
                mp->StartBluetoothHost();
            }
        } else if (m_nCursor == 1) {
            MPScreens::NewManager(m_pGame);
            if (CMultiPlayerManager3* mp = m_pGame ? m_pGame->GetMultiPlayerManager() : nullptr)
                mp->StartBluetooth(false);
            // Changed last, unlike the host's path: CMPGroupListMenu::OnEnter reads the network
            // mode once, on arrival, to decide whether to offer a create slot.
            m_pMenuFactory->ChangeMenu(45);
        }
        break;
    case kPageDirectRole:
        // The address screen hosts (create) or joins (join) by the flow value.
        if (m_nCursor == 0 || m_nCursor == 1) {
            // CMPIPAddrMenu::OnEnter picks the default address by this value and its GoNext picks
            // hosting or joining, so it must be set before the screen changes.
            m_pMenuFactory->m_nFlow = m_nCursor == 0 ? CMPIPAddrMenu::kFlowServer : CMPIPAddrMenu::kFlowClient;
            m_pMenuFactory->ChangeMenu(57);
        }
        break;
    default:
        break;
    }
}

void CMPMenu::GoBack()
{
    g_bEnableScreenSaverRequest = true;
    // Only the play-mode page leaves for the title; the other pages step back to it and keep the
    // screen open.
    if (m_nState == kPagePlayMode) {
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(0);
    } else {
        // The notice is passed on the way in only.
        ResetMenu(kPagePlayMode);
    }
    m_nPendingAction = kPendingNone;
}

void CMPMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 2042); }

void CMPMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    if (m_nState == kPageBTNotice) {
        const int w = m_pGame ? m_pGame->GetViewportWidth() : 854;
        g->m_color = 0xff533d85;
        g->DrawRect(40, 60, w - 80, 370);
        g->m_color = 0x60000000;
        g->FillRect(41, 61, w - 81, 369);
        if (CFont* f = Font(3)) {
            f->SetFontColor(0);
            f->InitPage(StringInGame::GetText(2041), 400);
            f->DrawPage(g, StringInGame::GetText(2041), 432, 240, 3, 0);
        }
        return;
    }
    int x = 0, y = 0;
    if (m_pMenuFactory)
        m_pMenuFactory->GetReferencePoint(51, 0, x, y);
    // A reference point of 0, 0, which is also what a missing factory leaves, counts as unset, and
    // the items then start at y 70.
    if (x == 0 && y == 0)
        y = 70;
    CPagedMenu::DrawItems(g, m_nItemTextIds, x, y);
    // Both role pages share the explanatory text 2051 under their two items.
    if (m_nState == kPageBTRole || m_nState == kPageDirectRole) {
        if (CFont* f = Font(3)) {
            f->SetFontColor(0);
            f->InitPage(StringInGame::GetText(2051), 400);
            f->DrawPage(g, StringInGame::GetText(2051), 432, 354, 1, 0);
        }
    }
}
