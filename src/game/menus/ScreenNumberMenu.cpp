/*
 * Runs a two-item screen that shows its own id and leads to the next id or back. A press goes
 * through OnItemPressed, which first offers it to EndMatchBreak and LeaveHostState; a plain menu
 * change follows when neither of them took it. The id to return to is captured in OnEnter and
 * checked by BackTarget when it is used.
 */
#include "src/game/menus/ScreenNumberMenu.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/MenuRegistry.h"

CScreenNumberMenu::CScreenNumberMenu(CMenuFactory* factory, int id)
    : CMenu(factory), m_nId(id), m_nEnteredFrom(0), m_szTitle{}, m_szNext{}
{
    m_nItemCount = kItemCount;
    m_nBackLabel = 0;
    // The ticker band would cover the title of these screens.
    m_bShowTicker = false;
    // Both captions are built once here, since the id stays the same for the life of the object.
    snprintf(m_szTitle, sizeof(m_szTitle), "Screen %d", id);
    snprintf(m_szNext, sizeof(m_szNext), "Screen %d", NextScreenId(id));
}

int CScreenNumberMenu::NextScreenId(int id)
{
    // The search starts after id and ends on id itself, so a lone screen finds itself. From 41 it
    // skips 42, which has no screen, and returns 43; from 135 it wraps to 0.
    for (int k = 1; k <= CMenuFactory::kMenuCount; ++k) {
        int n = (id + k) % CMenuFactory::kMenuCount;
        // The remainder of a negative id is negative in C++, so it is moved back into range.
        if (n < 0)
            n += CMenuFactory::kMenuCount;
        if (MenuRegistry::CreatorOf(n))
            return n;
    }
    return 0;
}

int CScreenNumberMenu::BackTarget(int id, int from)
{
    // Excluding id itself keeps Back from reopening the same screen.
    if (from >= 0 && from < CMenuFactory::kMenuCount && from != id && MenuRegistry::CreatorOf(from))
        return from;
    return 0;
}

void CScreenNumberMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nEnteredFrom = m_pMenuFactory ? m_pMenuFactory->GetPreviousMenuId() : 0;
    m_uiHeldMask = 0;
}

bool CScreenNumberMenu::LeaveHostState()
{
    if (!m_pGame)
        return false;
    switch (m_pGame->GetCurrenGameState()) {
    case CGameState::GS_LANGUAGE:
    case CGameState::GS_SOUND:
        m_pGame->SetGameState(CGameState::GS_SPLASH);
        return true;
    // The state is changed before the menu, and the menu change is left out without a factory. The
    // caller still gets true, because the press has been used up.
    case CGameState::GS_TROPHY:
        m_pGame->SetGameState(CGameState::GS_MENU);
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(BackTarget(m_nId, m_nEnteredFrom));
        return true;
    default:
        return false;
    }
}

bool CScreenNumberMenu::EndMatchBreak()
{
    // The statistics screen shown over a match: either item ends the break.
    if (m_nId != kStatisticsScreen || !m_pGame || m_pGame->GetCurrenGameState() != CGameState::GS_MATCH)
        return false;
    m_pGame->EndMatchBreak();
    return true;
}

void CScreenNumberMenu::GoBack()
{
    // The order matters: each helper returns true once it has acted, which stops the chain before
    // a second transition can start.
    if (EndMatchBreak() || LeaveHostState() || !m_pMenuFactory)
        return;
    m_pMenuFactory->ChangeMenu(BackTarget(m_nId, m_nEnteredFrom));
}

void CScreenNumberMenu::OnItemPressed()
{
    if (m_nCursor == kItemBack) {
        GoBack();
        return;
    }
    if (EndMatchBreak() || LeaveHostState() || !m_pMenuFactory)
        return;
    m_pMenuFactory->ChangeMenu(NextScreenId(m_nId));
}

void CScreenNumberMenu::GoNext()
{
    // A pending "next" overrides the cursor, so OnItemPressed takes the next branch even if the
    // cursor stood on Back.
    if (m_nPendingAction == kPendingNext)
        m_nCursor = kItemNext;
    OnItemPressed();
}

void CScreenNumberMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, m_szTitle); }

void CScreenNumberMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const char* labels[kItemCount] = {m_szNext, "Back"};
    CFont* f = Font(5);
    for (int i = 0; i < kItemCount; ++i) {
        const int y = kItemY + i * kItemStep;
        // An item counts as held while its bit is set in the mask or while its click effect is
        // still running. The held colour wins over the cursor colour.
        const bool held = (m_uiHeldMask & (1u << i)) != 0 || (m_nClickEffect >= 0 && m_nPendingAction == i);
        g->m_color = held ? 0xFFF0B020 : (m_nCursor == i ? 0xFF3A78D0 : 0xFF1E4C8C);
        g->FillRect(kItemX, y, kItemW, kItemH);
        g->m_color = 0xFFFFFFFF;
        g->DrawRect(kItemX, y, kItemW, kItemH);
        if (f) {
            f->SetFontColor(0);
            // The text is placed at the middle of the rectangle: for item 0 that is x = 252 + 175
            // = 427 and y = 170 + 32 = 202.
            f->DrawString(g, const_cast<char*>(labels[i]), kItemX + kItemW / 2, y + kItemH / 2, 3);
        }
    }
    // The screen number, large, on the left.
    if (f) {
        char num[8];
        snprintf(num, sizeof(num), "%d", m_nId);
        f->SetFontColor(0);
        f->DrawString(g, num, 120, 240, 3);
    }
    g->m_color = 0xFFFFFFFF;
}
