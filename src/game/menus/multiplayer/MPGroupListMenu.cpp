/*
 * Lists the hosts that can still be joined and turns the chosen slot into a join or, on the local
 * network, a new game. DrawItems rebuilds the rows from the manager's host table each frame, and
 * GoNext acts on the rows of the latest rebuild. Both add the visible slot to m_nFirstShown to
 * find a row. That start value is -1 on the local network, which puts the create slot before host
 * row 0, and 0 with Bluetooth.
 */
#include "src/game/menus/multiplayer/MPGroupListMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/menus/multiplayer/MPScreens.h"

namespace {

const unsigned kLineColour = 0xff533d85;

}  // namespace

CMPGroupListMenu::CMPGroupListMenu(CMenuFactory* factory)
    : CMenu(factory), m_Rows{}, m_nRowCount(0), m_nFirstShown(-1), m_nPageNo(0), m_nPageCount(0),
      m_bBluetooth(false), m_nMarquee{}
{
    for (Row& r : m_Rows)
        r.index = -1;
    m_bShowBack = true;
    m_bShowNext = false;
}

void CMPGroupListMenu::OnEnter()
{
    CMenu::OnEnter();
    m_bBluetooth = CGameNetwork::m_iNetworkMode == 2;
    m_nCursor = -1;
    m_nItemCount = 5;
    if (m_pMenuFactory)
        m_pMenuFactory->m_nPageTick = 0;
    if (m_pMPManager)
        m_pMPManager->SetReceiveTimeOut(kMPTimeOutDefault);
    m_nPageNo = 0;
    m_nPageCount = 0;
    m_nFirstShown = m_bBluetooth ? 0 : -1;
    // Each visible slot gets its own animation, slot 0 playing animation 0 and so on; DrawRow
    // paints it where the slot has no host.
    if (m_pMenuFactory)
        for (int a = 0; a < kRowsShown; ++a)
            m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_MENUBG_02, a, a, true);
    for (int& m : m_nMarquee)
        m = 0;
}

void CMPGroupListMenu::DrawDiscoverParentsList()
{
    for (Row& r : m_Rows)
        r.index = -1;
    // The rows are packed while the host table has gaps, so each row keeps its table index for the
    // connect. If entry 0 has expired and entries 1 and 4 are open, rows 0 and 1 hold indexes 1
    // and 4.
    m_nRowCount = 0;
    if (m_pMPManager) {
        for (int i = 0; i < kNetHostCount && m_nRowCount < kRowCount; ++i) {
            const _Network_Discover_ParentInfo& e = m_pMPManager->GetParentInfo(i);
            if (e.timeToLive == 0 || e.playerCount > 1 || e.lobbyClosed != 0)
                continue;
            Row& r = m_Rows[m_nRowCount++];
            r.index = i;
            // A name from the other device need not end inside its field.
            std::snprintf(r.name, sizeof(r.name), "%.*s", (int)sizeof(e.name) - 1, e.name);
            r.playerCount = e.playerCount;
        }
    }
    // n counts the create slot. On the local network with 4 hosts, the first page starts at -1 and
    // gives (-1 + 1) / 4 + 1 = 1, and the count is (4 + 1 - 1) / 4 + 1 = 2. With Bluetooth and no
    // hosts, -1 / 4 truncates to 0, so the count is still 1.
    const int n = m_bBluetooth ? 0 : 1;
    m_nPageNo = (m_nFirstShown + n) / kRowsShown + 1;
    m_nPageCount = (m_nRowCount + n - 1) / kRowsShown + 1;
}

int CMPGroupListMenu::RowLabel(int i) const
{
    const int j = m_nFirstShown + i;
    if (j >= 0 && j < m_nRowCount)
        return 1516;
    // On the local network each slot without a host reads as create, not just the one before the
    // first host; GoNext treats those slots the same way.
    return m_bBluetooth ? 1516 : 209;
}

void CMPGroupListMenu::StepMarquee(int& offset, int nameWidth)
{
    if (nameWidth <= kNameBoxWidth) {
        offset = 0;
        return;
    }
    // A name 300 wide scrolls from 0 to 300, then jumps from 301 to -270, which draws it starting
    // at the right edge of the box.
    ++offset;
    if (offset > nameWidth)
        offset = -kNameBoxWidth;
}

void CMPGroupListMenu::OnItemPageUp()
{
    // Moves on only if the next page has a host. On the local network, 4 hosts allow the step from
    // -1 to 3, while 3 hosts fit beside the create slot and allow none.
    if (m_nFirstShown + kRowsShown < m_nRowCount)
        m_nFirstShown += kRowsShown;
    // The offsets belong to slots, not hosts, so a new page starts its names unscrolled.
    for (int& m : m_nMarquee)
        m = 0;
}

void CMPGroupListMenu::OnItemPageDown()
{
    // The bound of -1 serves both modes, because steps of four keep the start value's alignment: 3
    // returns to -1 on the local network and 4 returns to 0 with Bluetooth, where 0 - 4 is
    // refused.
    if (m_nFirstShown - kRowsShown >= -1)
        m_nFirstShown -= kRowsShown;
    for (int& m : m_nMarquee)
        m = 0;
}

void CMPGroupListMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    const int c = m_nCursor, t = m_nFirstShown;
    // On the first local page t is -1, so cursor 0 gives -1 and falls through to hosting, while
    // cursor 1 gives host row 0.
    if (c < m_nRowCount - t && t + c >= 0) {
        const int j = t + c;
        if (j >= kRowCount || !m_pMPManager)
            return;
        if (m_bBluetooth) {
            // The player list waits for the link; a failed attempt opens the
            // error screen from the connect, so the list is shown first.
            CMultiPlayerManager3* mp = m_pMPManager;
            // The manager and the index are held in locals, so the connect after ChangeMenu reads
            // nothing from this screen.
            const int index = m_Rows[j].index;
            m_pMenuFactory->ChangeMenu(46);
            mp->StartConnectBT(index);
        } else if (m_pMPManager->StartConnect(m_Rows[j].index) == 0) {
            // The local connect runs first and the lobby opens only when it returns 0; otherwise
            // the list stays up for another choice.
            m_pMenuFactory->ChangeMenu(46);
        }
        return;
    }
    if (c < 0 || c >= kRowsShown) {
        m_nPendingAction = kPendingNone;
        return;
    }
    if (m_bBluetooth) {
        // A Bluetooth host is created from the entry screen.
        m_nCursor = -1;
        return;
    }
    if (m_pMPManager && m_pMPManager->StartHost() == 0)
        m_pMenuFactory->ChangeMenu(46);
}

void CMPGroupListMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    m_pMenuFactory->m_nFlow = -1;
    // Copied before the manager is deleted, as the choice of flow value below still depends on it.
    const int mode = CGameNetwork::m_iNetworkMode;
    if (mode != 1 && mode != 2)
        return;
    MPScreens::DeleteManager(m_pGame);
    // Flow value 73 makes CMPMenu open on its Bluetooth role page instead of the play-mode page.
    if (mode == 2)
        m_pMenuFactory->m_nFlow = 73;
    m_pMenuFactory->ChangeMenu(51);
}

void CMPGroupListMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 2044); }

void CMPGroupListMenu::DrawItems(CGraphics* g)
{
    // Runs ahead of the null check, so the rows and page numbers are refreshed even when there is
    // nothing to draw on.
    DrawDiscoverParentsList();
    if (!g)
        return;
    const int w = m_pGame ? m_pGame->GetViewportWidth() : 854;
    g->m_color = kLineColour;
    g->DrawRect(8, 63, w - 16, 367);
    g->DrawLine(8, 105, w - 8, 105);
    for (int y : {165, 219, 273, 327, 381})
        g->DrawLine(42, y, w - 42, y);
    g->m_color = 0xFFFFFFFF;

    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 19, 134, 76);
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        f->DrawString(g, 2040, 185, 93, 0);
    }
    if (ASprite* arrows = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr) {
        // The arrows show only where a page lies in that direction; the count tests keep animation
        // numbers 2 and 3 within the sprite.
        if (m_nPageNo > 1 && arrows->GetAnimationCount() > 2)
            arrows->PaintAFrame(g, 2, 0, 385, 105, 0, 0, 0);
        if (m_nPageNo < m_nPageCount && arrows->GetAnimationCount() > 3)
            arrows->PaintAFrame(g, 3, 0, 505, 105, 0, 0, 0);
    }
    if (CFont* f = Font(3)) {
        char page[32];
        std::snprintf(page, sizeof(page), "%d/%d", m_nPageNo, m_nPageCount);
        f->SetFontColor(0);
        f->DrawString(g, page, 570, 94, 1);
    }
    for (int i = 0; i < kRowsShown; ++i) {
        // The last page can reach past the row table, so drawing stops after row 99.
        if (m_nFirstShown + i > kRowCount - 1)
            break;
        DrawRow(g, i, w);
    }
    if (m_pMenuFactory)
        ++m_pMenuFactory->m_nPageTick;
}

void CMPGroupListMenu::DrawRow(CGraphics* g, int i, int w)
{
    const int baseX = (w - 676) / 2;
    const int d = 54 * i;
    const int j = m_nFirstShown + i;
    CFont* f = Font(3);
    if (j >= 0 && j < m_nRowCount) {
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 5, 125, d + 175);
        char* name = m_Rows[j].name;
        int width = 0;
        if (f) {
            f->UpdateStringSize(name, false);
            width = f->GetMeasuredWidth();
        }
        // Without a font the width stays 0, which StepMarquee takes as a name that fits.
        StepMarquee(m_nMarquee[i], width);
        if (f) {
            f->SetFontColor(0);
            g->SetClip(baseX + 106, d + 180, kNameBoxWidth, 20);
            // A name that fits is drawn about the middle of the box, 106 + 270 / 2 = 241. A longer
            // one is drawn from the left edge less its offset, and the clip cuts off what sticks
            // out.
            if (m_nMarquee[i] == 0 && width <= kNameBoxWidth)
                f->DrawString(g, name, baseX + 241, d + 180, 1);
            else
                f->DrawString(g, name, baseX + 106 - m_nMarquee[i], d + 180, 0);
            g->ResetClip();
        }
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 3, w - 345, d + 174);
    } else {
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 6, 125, d + 173);
        if (ASprite* s = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG_02) : nullptr)
            s->PaintAndUpdateCurrentAnimation(g, i, baseX + 229, d + 172, 0, 0, 0);
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 4, w - 345, d + 174);
    }
    if (!f)
        return;
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    const int dy = lang == 1 ? 12 : lang == 5 ? 14 : 10;
    if (i == m_nCursor) {
        g->m_color = 0x80f0a000;
        f->SetFontColor(4);
    } else {
        f->SetFontColor(0);
    }
    f->DrawString(g, RowLabel(i), w - 214, d + 172 + dy, 1);
    g->m_color = 0xFFFFFFFF;
}
