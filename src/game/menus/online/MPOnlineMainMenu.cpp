/*
 * Runs the lobby's lists on one screen, with m_nState telling which list is shown. SetState
 * switches lists and resets the item count and cursor with them, while ListTexts gives the texts
 * that DrawItems draws. GoNext acts on the pair of state and cursor, and GoBack climbs from a
 * sub-list to the main list before it leaves for the confirm screen.
 */
#include "src/game/menus/online/MPOnlineMainMenu.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/multiplayer/MPScreens.h"
#include "src/game/menus/online/MPLobbyCommon.h"
#include "src/game/menus/online/MPPlayerProfileMenu.h"

namespace {

const int kMainList[] = {1985, 1986, 1993, 2003, 2010, 2032};
const int kMatchList[] = {1987, 1988, 1989};
const int kRankList[] = {2004, 2005, 2006, 2007, 2008, 2009};

}  // namespace

CMPOnlineMainMenu::CMPOnlineMainMenu(CMenuFactory* factory) : CMenu(factory), m_nState(OL_MAIN) {}

// The match states share one list, and an unknown state gets the main list. The counts are written
// by hand and must equal the array lengths, since DrawItems reads that many texts.
const int* CMPOnlineMainMenu::ListTexts(int state, int& count)
{
    switch (state) {
    case OL_MATCH:
    case OL_MATCH2:
        count = 3;
        return kMatchList;
    case OL_RANK:
        count = 6;
        return kRankList;
    default:
        count = 6;
        return kMainList;
    }
}

void CMPOnlineMainMenu::SetState(int state)
{
    // A state outside 0 to 3 falls back to the main list.
    m_nState = (state >= OL_MAIN && state <= OL_RANK) ? state : OL_MAIN;
    int count = 0;
    ListTexts(m_nState, count);
    m_nItemCount = m_nState == OL_MAIN ? (int)kMainItemCount : count;
    // The lists differ in length: a cursor left on 5 in the main list would lie past the three
    // match items.
    m_nCursor = 0;
    m_bShowBack = true;
}

void CMPOnlineMainMenu::OnEnter()
{
    CMenu::OnEnter();
    // The lobby ends any local two-phone game.
    if (m_pGame && m_pGame->GetMultiPlayerManager())
        MPScreens::DeleteManager(m_pGame);
    // Each entry starts on the main list, so a caller that wants a sub-list must set it after
    // ChangeMenu, as CMPRankListMenu::GoBack does.
    SetState(OL_MAIN);
}

void CMPOnlineMainMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    switch (m_nState) {
    case OL_MAIN:
        // The cursor is an index into kMainList: 2 is text 1993, 3 is 2003 and 4 is 2010. Other
        // positions do nothing.
        if (m_nCursor == 2) {
            m_pMenuFactory->ChangeMenu(kProfileScreen);
            if (auto* profile = dynamic_cast<CMPPlayerProfileMenu*>(m_pMenuFactory->GetMenu(kProfileScreen)))
                profile->SetPlayerIndex(-1);
        } else if (m_nCursor == 3) {
            SetState(OL_RANK);
        } else if (m_nCursor == 4) {
            m_pMenuFactory->ChangeMenu(kFriendScreen);
        }
        break;
    case OL_MATCH:
    case OL_MATCH2:
        if (m_nCursor == 1)
            m_pMenuFactory->ChangeMenu(kSearchScreen);
        else if (m_nCursor == 2)
            m_pMenuFactory->ChangeMenu(kCreateScreen);
        break;
    default:
        break;
    }
}

void CMPOnlineMainMenu::GoBack()
{
    // Back is ignored while its button is hidden.
    if (!m_bShowBack || !m_pMenuFactory)
        return;
    if (m_nState == OL_MAIN) {
        // Set before the change, so the value is already there when the confirm screen opens.
        m_pMenuFactory->m_nFlow = -1;
        m_pMenuFactory->ChangeMenu(kConfirmScreen);
    } else {
        SetState(OL_MAIN);
    }
}

void CMPOnlineMainMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPOnlineMainMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMPOnlineMainMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    int count = 0;
    const int* texts = ListTexts(m_nState, count);
    CFont* f = Font(3);
    for (int i = 0; i < count; ++i) {
        // Rows start at 43, 78, 113 and so on; each bar is 30 high with a gap of 5, and its text
        // sits 15 below the top.
        const int y = kListY + kRowStep * i;
        const bool cursor = i == m_nCursor || i == m_nHeldItem;
        g->m_color = cursor ? 0xC0FFD040 : 0x80000000;
        g->FillRect(kListX - 100, y, 200, kRowStep - 5);
        g->m_color = 0xFFFFFFFF;
        if (f)
            f->SetFontColor(cursor ? 5 : 0);
        MPLobby::DrawText(g, f, texts[i], kListX, y + (kRowStep - 5) / 2, 3);
    }
    // The colour stays in the font, so the cursor's colour is taken back after the last row.
    if (f)
        f->SetFontColor(0);
}
