/*
 * Asks whether to give up the saved game, with cursor 0 as yes, 1 as no and -1 as not yet
 * answered. Yes clears the saved flag, starts a new competition and moves on to the settings; no
 * returns to the save slots. The drawing code lights a button from the cursor or from the item
 * being held.
 */
#include "src/game/menus/competition/LoadConfirmMenu.h"

#include <cstdio>

#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"

namespace {

const int kSaveSlots = 13;
const int kSettings = 125;

}  // namespace

CLoadConfirmMenu::CLoadConfirmMenu(CMenuFactory* factory) : CMenu(factory)
{
    m_bShowNext = false;
    m_bShowBack = false;
    m_nItemCount = 2;
}

void CLoadConfirmMenu::OnEnter()
{
    // Starting with no answer means that a confirm without a choice does nothing in GoNext.
    m_nCursor = -1;
    m_nItemCount = 2;
}

void CLoadConfirmMenu::Update()
{
    CMenu::Update();
    // A phone call that started or ended leaves neither answer chosen.
    if (m_pMenuFactory && m_pMenuFactory->m_bPhoneEvent) {
        m_pMenuFactory->m_bPhoneEvent = false;
        m_nCursor = -1;
    }
}

void CLoadConfirmMenu::GoNext()
{
    if (m_nCursor == 1) {
        GoBack();
        return;
    }
    if (m_nCursor != 0)
        return;
    CTournament* t = CTournament::GetTournament();
    if (!t)
        return;
    // The flag is cleared before the new competition is made. A failure is reported, but the start
    // still goes ahead.
    if (!t->ClearSaved(t->GetCurTourType()))
        std::printf("the saved-game flag of competition %d could not be cleared in the save file\n",
                    t->GetCurTourType());
    // Without a ruler the player stays on this question, as the menu change below is skipped.
    if (!t->NewTournament()) {
        std::printf("competition %d has no ruler; it cannot be started\n", t->GetCurTourType());
        return;
    }
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kSettings, 0);
}

void CLoadConfirmMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kSaveSlots, 0);
}

void CLoadConfirmMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    g->m_color = 0x80000000u;
    // The frame lies one pixel outside the panel: at a width of 854 the panel is 486 wide from x
    // 186, and the frame 488 wide from x 185.
    g->FillRect(186, 128, W - 368, 247);
    g->m_color = 0xFF533D85u;
    g->DrawRect(185, 127, W - 366, 249);
    g->m_color = 0xFFFFFFFFu;
}

void CLoadConfirmMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 1831); }

void CLoadConfirmMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    const int H = m_pGame ? m_pGame->GetViewportHeight() : 480;
    CFont* f = Font(3);
    if (f) {
        f->SetFontColor(0);
        char* text = StringInGame::GetText(257);
        f->InitPage(text, 350);
        f->DrawPage(g, text, W / 2, H / 2 - 15, 3, 4);
    }
    g->m_color = 0xFFFFFFFFu;
    // Answer 1 is the left button and answer 0 the right one, the reverse of their numeric order.
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, (m_nCursor == 1 || m_nHeldItem == 1) ? 9 : 8, 199, 288);
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, (m_nCursor == 0 || m_nHeldItem == 0) ? 9 : 8, 537, 288);
    if (f) {
        f->SetFontColor(4);
        f->DrawString(g, 207, 265, 320, 33);
        f->DrawString(g, 206, 600, 320, 33);
    }
}
