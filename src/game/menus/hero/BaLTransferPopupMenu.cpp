/*
 * Asks at the season's end whether the hero wants a transfer. GoNext lets the base class confirm a
 * chosen entry, and OnItemPressed then acts on it. Entry 0 opens the team picker, entry 1 starts
 * the next year and returns to the hub. GoBack does nothing, so the question has to be answered.
 */
#include "src/game/menus/hero/BaLTransferPopupMenu.h"

#include "src/game/menus/hero/BaLScreens.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/system/Touchpad.h"

// ---- The transfer question (97) ----------------------------------------------------

const int CBaLTransferPopupMenu::kBaLTransferPopupMenuItem[kItemCount] = {1638, 2414};

CBaLTransferPopupMenu::CBaLTransferPopupMenu(CMenuFactory* factory) : CPagedMenu(factory) {}

void CBaLTransferPopupMenu::OnEnter()
{
    CPagedMenu::OnEnter();
    m_nItemCount = kItemCount;
    // No entry is chosen at first, and GoNext refuses until one is.
    m_nCursor = -1;
    m_bShowNext = false;
    m_bShowBack = false;
    // The season being closed keeps the club the hero played for in it.
    if (CBecomeLegend* career = BaLScreens::Career())
        career->m_nWindowClub = career->GetHero().m_nClubTeam;
}

void CBaLTransferPopupMenu::GoNext()
{
    if (m_nCursor < 0 || m_nCursor >= kItemCount)
        return;
    CPagedMenu::GoNext();
}

void CBaLTransferPopupMenu::OnItemPressed()
{
    // The confirmation flash has ended on the chosen entry.
    m_bConfirming = false;
    m_nPendingAction = kPendingNone;
    if (!m_pMenuFactory)
        return;
    if (m_nCursor == 0) {
        // The flow is set before the change of screen, so that the picker finds it in place when
        // it is entered.
        m_pMenuFactory->m_nFlow = BaLScreens::kFlowTransfer;
        m_pMenuFactory->ChangeMenu(BaLScreens::kTeamPicker);
    } else if (m_nCursor == 1) {
        // Only declining starts the next year here. After a request the year is still open, and
        // CBaLTransferResultMenu starts the next one when it is left.
        if (CBecomeLegend* career = BaLScreens::Career())
            career->InitNextYear();
        m_pMenuFactory->ChangeMenu(BaLScreens::kHub);
    }
}

void CBaLTransferPopupMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CBaLTransferPopupMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pMenuFactory)
        return;
    int x = 0, y = 0;
    // The entries start 70 pixels below the reference point the factory gives for this screen.
    m_pMenuFactory->GetReferencePoint(BaLScreens::kTransferPopup, 0, x, y);
    int texts[kItemCount] = {kBaLTransferPopupMenuItem[0], kBaLTransferPopupMenuItem[1]};
    CPagedMenu::DrawItems(g, texts, x, y + 70);
}

