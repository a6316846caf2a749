#include "src/game/menus/editor/TransferResetMenu.h"

#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"

namespace {

enum { kSoundReset = 374, kSoundKeep = 372 };
enum { kTitleText = 1674, kQuestionText = 257, kHeaderText = 1614, kKeepText = 207, kResetText = 206 };
enum : unsigned { kBorder = 0xFF533D85, kShade = 0x80000000 };

}  // namespace

CTransferResetMenu::CTransferResetMenu(CMenuFactory* factory) : CMenu(factory)
{
    m_nItemCount = kItemCount;
    m_bShowNext = false;
    m_bShowBack = false;
}

void CTransferResetMenu::OnEnter()
{
    m_nCursor = -1;
    m_nItemCount = kItemCount;
}

void CTransferResetMenu::GoNext()
{
    if (m_nCursor == kItemReset) {
        FrontDraw::Sound(m_pGame, kSoundReset);
        // The database comes back from the resources first; the flags of
        // the edited formations, strategies and names are then cleared and
        // the whole save file written before the screen changes.
        if (CTournament* store = CTournament::GetTournament()) {
            store->ResetTeamPlayerInfo();
            store->ResetTeamFormation();
            store->ResetPlayerRename();
            store->ResetTeamRename();
            store->ResetTeamAbbrRename();
            store->Save();
        }
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(kEditorMenu);
    } else if (m_nCursor == kItemKeep) {
        FrontDraw::Sound(m_pGame, kSoundKeep);
        GoBack();
    }
}

void CTransferResetMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kEditorMenu);
}

void CTransferResetMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g || !m_pMenuFactory)
        return;
    g->m_color = kShade;
    g->FillRect(263, 105, 386, 245);
    g->m_color = kBorder;
    g->DrawRect(263, 105, 386, 245);
}

void CTransferResetMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CTransferResetMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    const int W = m_pGame->GetViewportWidth();
    const int H = m_pGame->GetViewportHeight();
    CFont* f = Font(3);
    if (f) {
        char* text = StringInGame::GetText(kQuestionText);
        f->SetFontColor(0);
        f->InitPage(text, 360);
        f->DrawPage(g, text, W / 2 + 26, H / 2 - 70, 17, 4);
    }
    m_nNextLabel = 4;
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 20, 260, 100);
    if (f)
        f->DrawString(g, kHeaderText, 460, 130, 33);
    // Keep (item 1) at the left, reset (item 0) at the right; a button is lit
    // while it is the cursor or while the finger is on its rectangle.
    struct Button {
        int item, x, textId, textX;
    };
    static const Button kButtons[2] = {{kItemKeep, 285, kKeepText, 353}, {kItemReset, 490, kResetText, 558}};
    for (const Button& b : kButtons) {
        const bool lit = m_nCursor == b.item || (m_nHeldKind == 2 && m_nHeldItem == b.item && m_nTouchVariant == 0);
        g->m_color = 0xFFFFFFFF;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, lit ? 9 : 8, b.x, 286);
        if (f)
            f->DrawString(g, b.textId, b.textX, 319, 33);
    }
}
