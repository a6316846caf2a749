/*
 * Shows a player's profile around one edit box that exists only between OnEnter and OnExit, which
 * is why the other methods test the pointer. Update sets the box's active state again on each call
 * from three things: the player index, the cursor and m_bDeactivated. GoNext sets that flag and
 * entering the screen clears it. An index other than -1 keeps the box inactive.
 */
#include "src/game/menus/online/MPPlayerProfileMenu.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/menus/CustomEditBox.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/online/MPLobbyCommon.h"
#include "src/system/StringInGame.h"

namespace {

const int kHeadings[4] = {1996, 1997, 1998, 1999};

}  // namespace

CMPPlayerProfileMenu::CMPPlayerProfileMenu(CMenuFactory* factory) : CMenu(factory), m_nPlayerIndex(-1), m_bDeactivated(false) {}

// Defined here because the header only declares CCustomEditBox, and deleting it through unique_ptr
// needs the full type.
CMPPlayerProfileMenu::~CMPPlayerProfileMenu() = default;

void CMPPlayerProfileMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nItemCount = 1;
    // Each entry makes a new box; assigning it also destroys one that is still held.
    m_pEditBox = std::make_unique<CCustomEditBox>(kBoxX, kBoxY, kBoxW, kBoxH, true);
    m_pEditBox->SetTextLengthMax(kBoxMax);
    m_bDeactivated = false;
}

void CMPPlayerProfileMenu::OnExit() { m_pEditBox.reset(); }

void CMPPlayerProfileMenu::Update()
{
    CMenu::Update();
    // The own profile's box is active while the cursor is on it.
    if (m_pEditBox)
        m_pEditBox->SetActive(!m_bDeactivated && m_nPlayerIndex == -1 && m_nCursor == 0);
}

void CMPPlayerProfileMenu::GoNext()
{
    // The box stays inactive until the screen is entered again.
    if (m_pEditBox)
        m_pEditBox->SetActive(false);
    // Without the flag the next Update would make the box active again.
    m_bDeactivated = true;
}

void CMPPlayerProfileMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kBackScreen);
}

void CMPPlayerProfileMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPPlayerProfileMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMPPlayerProfileMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    CFont* f = Font(3);
    if (f)
        f->SetFontColor(0);
    MPLobby::DrawText(g, f, 1993, 60, 44, 0);
    // The signature box: its text, or a hint while it is empty.
    g->m_color = m_pEditBox && m_pEditBox->IsActive() ? 0xFFFFD040 : 0xFFE0E0E8;
    // The frame and the text are both drawn at y 83, 20 below the position given to the box
    // itself, so they must move together.
    g->DrawRect(kBoxX, kBoxY + 20, kBoxW, kBoxH);
    g->m_color = 0xFFFFFFFF;
    char text[CCustomEditBox::kValueMax + 2];
    const char* value = m_pEditBox ? m_pEditBox->GetText() : "";
    // A text longer than the buffer is cut, and the result is still terminated.
    std::snprintf(text, sizeof text, "%s", value[0] ? value : StringInGame::GetText(kEmptyText));
    if (m_pMenuFactory && f)
        m_pMenuFactory->DrawScrollingName(g, text, kBoxX + 4, kBoxY + 20, kScrollWidth, kBoxH, f, 0, 2, false, 0);
    // Rating and ranking, then the record; the values are empty.
    MPLobby::DrawText(g, f, 2003, 60, 140, 0);
    MPLobby::DrawText(g, f, 2012, 60, 170, 0);
    for (int i = 0; i < 4; ++i) {
        // Columns stand at x 100, 190, 280 and 370, with each value 30 below its heading.
        const int x = 100 + 90 * i;
        MPLobby::DrawText(g, f, kHeadings[i], x, 210, 1);
        MPLobby::DrawText(g, f, i == 3 ? "--%" : "", x, 240, 1);
    }
}
