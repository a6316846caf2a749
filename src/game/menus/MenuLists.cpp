/*
 * Keeps the cursor, scroll and page state of the list screens and paints their rows from text ids
 * passed in by the caller. In the two paged classes a choice runs over several frames: GoNext
 * restarts background animation 0 and sets m_bConfirming, DrawItem advances the animation while
 * painting the chosen row, and UpdateTouchpad calls OnItemPressed once it is done. OnEnter resets
 * that state, so it has to run before a screen is used again. CMiniMenu stands apart: it owns a
 * nested list and passes requests on to it while one is open.
 */
#include "src/game/menus/MenuLists.h"

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/system/StringInGame.h"

namespace {

ASprite* MenuBG(CMenuFactory* f) { return f ? f->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr; }

// A missing sprite or a frame number outside the sprite draws nothing, so callers pass MenuBG's
// result without testing it.
void Frame(ASprite* s, CGraphics* g, int frame, int x, int y, int flags = 0)
{
    if (s && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(g, frame, x, y, flags, 0, 0);
}

int Language(CGame* game) { return game ? game->GetLanguageIndex() : 0; }

}  // namespace

// --- CMainMenu ----------------------------------------------------------------------

CMainMenu::CMainMenu(CMenuFactory* factory)
    : CMenu(factory), m_nItemText{}, m_nScrollTop(0), m_pItemFont(Font(3)), m_nSpareWord0(0), m_nSpareWord1(0),
      m_ucSpare(0)
{
    m_nMenuTag = 99;
    m_bShowBack = false;
    m_bShowNext = false;
    m_nItemCount = 7;
}

void CMainMenu::OnItemMoveUp()
{
    if (m_nCursor > 0)
        --m_nCursor;
    UpdateMenuCursor();
}

void CMainMenu::OnItemMoveDown()
{
    if (m_nCursor < m_nItemCount - 1)
        ++m_nCursor;
    UpdateMenuCursor();
}

void CMainMenu::UpdateMenuCursor()
{
    // Scrolls just far enough to keep the cursor among the six rows from m_nScrollTop on. With
    // seven items, moving to item 6 while the top is 0 gives a top of 1, so items 1 to 6 show;
    // moving back up to item 0 then pulls the top to 0.
    if (m_nCursor > m_nScrollTop + 5)
        m_nScrollTop = m_nCursor - 5;
    if (m_nCursor < m_nScrollTop)
        m_nScrollTop = m_nCursor;
}

// --- CPagedMenu ---------------------------------------------------------------------

CPagedMenu::CPagedMenu(CMenuFactory* factory) : CMenu(factory), m_nPage(0), m_bConfirming(false), m_pItemImage(nullptr)
{
}

// The item image belongs to this screen once m_pItemImage is set; deleting null is harmless when
// none was.
CPagedMenu::~CPagedMenu() { delete m_pItemImage; }

void CPagedMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    ASprite* bg = MenuBG(m_pMenuFactory);
    // Without a background sprite there is no flash to wait for, so the press goes through on the
    // first update after GoNext.
    if (m_bConfirming && (!bg || bg->IsAnimationDone(0)))
        OnItemPressed();
}

void CPagedMenu::OnEnter()
{
    m_uiHeldMask = 0;
    // No row is chosen yet: rows count from 0, so -1 matches none in IsItemHighlighted.
    m_nCursor = -1;
    m_nPage = 0;
    m_bConfirming = false;
    if (ASprite* bg = MenuBG(m_pMenuFactory))
        bg->SetCurrentAnimation(0, 0, true);
    m_bShowBack = false;
}

void CPagedMenu::OnItemPageUp()
{
    const int pages = PageCount();
    if (pages == 0)
        return;  // nothing to page through
    // Adding pages before the remainder keeps the value from going negative, as % keeps the sign
    // in C++. With 9 items there are 3 pages, and going up from page 0 gives (0 - 1 + 3) % 3 = 2.
    m_nPage = (m_nPage - 1 + pages) % pages;
}

void CPagedMenu::OnItemPageDown()
{
    const int pages = PageCount();
    if (pages == 0)
        return;
    m_nPage = (m_nPage + 1) % pages;
    m_bShowBack = m_nPage == 1;
}

void CPagedMenu::GoNext()
{
    if (ASprite* bg = MenuBG(m_pMenuFactory))
        bg->SetCurrentAnimation(0, 0, false);
    m_bConfirming = true;
}

bool CPagedMenu::IsItemHighlighted(int k) const
{
    // k is a row on the current page, not an index into the whole list, and both the held mask and
    // m_nCursor use it that way. The bound of 32 comes before the shift because shifting a 32-bit
    // value by 32 or more is undefined.
    return (k >= 0 && k < 32 && (m_uiHeldMask & (1u << k)) != 0) || (m_bConfirming && m_nCursor == k);
}

void CPagedMenu::DrawItems(CGraphics* g, int* textIds, int x, int y)
{
    if (!g || !textIds)
        return;
    for (int k = 0; k < 4; ++k) {
        // Turns the page row into a list index. With 6 items, page 1 draws indexes 4 and 5 and
        // stops at 6, so textIds needs m_nItemCount entries.
        const int i = 4 * m_nPage + k;
        if (i < 0 || i >= m_nItemCount)
            break;
        DrawItem(g, &textIds[i], k, IsItemHighlighted(k), x, y);
    }
    // Painted after the rows, so it lies over them where they overlap.
    Frame(MenuBG(m_pMenuFactory), g, 3, x, y - 70);
}

void CPagedMenu::DrawItem(CGraphics* g, int* textId, int k, bool highlighted, int x, int y)
{
    if (!g || !textId)
        return;
    ASprite* bg = MenuBG(m_pMenuFactory);
    // Each row sits 25 to the right of and 70 below the one before, which gives the list its
    // slant: row 2 starts at x + 70, y + 180.
    const int bx = x + 25 * k + 20;
    const int by = y + 70 * k + 40;
    g->m_color = 0xFFFFFFFF;
    if (highlighted && m_bConfirming && bg)
        bg->PaintAndUpdateCurrentAnimation(g, 0, bx + 12, by, 0, 0, 0);
    else
        Frame(bg, g, highlighted ? 5 : 4, bx + 12, by);
    // This one item shows a picture in place of its label, at a fixed position that does not
    // follow the row. If the image is not loaded, the item falls back to its text.
    if (*textId == 2409 && m_pItemImage) {
        g->DrawRegion(m_pItemImage, 0, 0, 140, 42, 0, 291, 190, 0);
        return;
    }
    if (CFont* f = Font(5)) {
        f->SetFontColor(0);
        f->DrawString(g, *textId, bx + 305, by + (Language(m_pGame) == 5 ? 23 : 15), 1);
    }
}

// --- CTwoColumnsMenu ----------------------------------------------------------------

CTwoColumnsMenu::CTwoColumnsMenu(CMenuFactory* factory) : CMenu(factory), m_nPage(0), m_bConfirming(false) {}

void CTwoColumnsMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    ASprite* bg = MenuBG(m_pMenuFactory);
    // Unlike CPagedMenu, this also waits for a chosen row, so a GoNext with the cursor at -1
    // presses nothing.
    if (m_bConfirming && (!bg || bg->IsAnimationDone(0)) && m_nCursor != -1)
        OnItemPressed();
}

void CTwoColumnsMenu::OnEnter()
{
    m_uiHeldMask = 0;
    m_nPage = 0;
    m_nCursor = -1;
    m_bConfirming = false;
    if (ASprite* bg = MenuBG(m_pMenuFactory))
        bg->SetCurrentAnimation(0, 0, true);
}

void CTwoColumnsMenu::OnItemPageUp()
{
    const int pages = PageCount();
    if (pages == 0)
        return;
    m_nPage = (m_nPage - 1 + pages) % pages;
}

void CTwoColumnsMenu::OnItemPageDown()
{
    const int pages = PageCount();
    if (pages == 0)
        return;
    m_nPage = (m_nPage + 1) % pages;
}

void CTwoColumnsMenu::GoNext()
{
    if (ASprite* bg = MenuBG(m_pMenuFactory))
        bg->SetCurrentAnimation(0, 0, false);
    m_bConfirming = true;
}

bool CTwoColumnsMenu::IsItemHighlighted(int k) const
{
    return (k >= 0 && k < 32 && (m_uiHeldMask & (1u << k)) != 0) || (m_bConfirming && m_nCursor == k);
}

void CTwoColumnsMenu::ItemPlace(int row, int column, int y, int language, int& bgX, int& labelX, int& itemY)
{
    itemY = y + 69 * row;
    if (column == 0) {
        // Both columns shift right by 10 per row, but e is added on the left and subtracted on the
        // right. Row 0 gives bgX -142 and labelX 163 on the left, 986 and 681 on the right; row 1
        // gives -132 and 173, then 996 and 691. Language 1 moves the right label 8 further left.
        const int e = 10 * (row + 1);
        bgX = e - 152;
        labelX = e + 153;
    } else {
        const int e = 20 - 10 * row;
        bgX = 1006 - e;
        labelX = (language == 1 ? 693 : 701) - e;
    }
}

void CTwoColumnsMenu::DrawItems(CGraphics* g, int* textIds, int y)
{
    if (!g || !textIds)
        return;
    for (int i = 4 * m_nPage; i >= 0 && i < m_nItemCount; ++i) {
        // Items fill row by row: k values 0, 1, 2 and 3 land at row and column (0,0), (0,1), (1,0)
        // and (1,1).
        const int k = i - 4 * m_nPage;
        DrawItem(g, &textIds[i], k / 2, k % 2, IsItemHighlighted(k), y);
    }
}

void CTwoColumnsMenu::DrawItem(CGraphics* g, int* textId, int row, int column, bool highlighted, int y)
{
    if (!g || !textId)
        return;
    ASprite* bg = MenuBG(m_pMenuFactory);
    int bgX, labelX, itemY;
    ItemPlace(row, column, y, Language(m_pGame), bgX, labelX, itemY);
    const int flags = column == 1 ? 1 : 0;
    const bool grey = *textId == 2269;  // needs a recorded replay; the scene keeps none here
    g->m_color = grey ? 0xB0808080 : 0xFFFFFFFF;
    // A grey item takes neither the flash nor the highlight frame, even when it is held or chosen.
    if (highlighted && m_bConfirming && bg && !grey)
        bg->PaintAndUpdateCurrentAnimation(g, 0, bgX, itemY, flags, 0, 0);
    else
        Frame(bg, g, (highlighted && !grey) ? 5 : 4, bgX, itemY, flags);
    if (CFont* f = Font(5)) {
        f->SetFontColor(grey ? 4 : 0);
        f->DrawString(g, *textId, labelX, itemY + 15, 1);
    }
    // Puts the shared drawing colour back, so the grey tint does not carry over to whatever is
    // drawn next.
    g->m_color = 0xFFFFFFFF;
}

// --- CMiniMenu ----------------------------------------------------------------------

CMiniMenu::CMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory, int* ownerWord)
    : m_pOwner(owner), m_pMenuFactory(factory), m_pSubMenu(nullptr), m_nSavedOwnerWord(-2), m_pOwnerWord(ownerWord)
{
    // Taken before a derived constructor or a nested list can change the word, so the destructor
    // can put this value back. The word must outlive the list.
    if (m_pOwnerWord)
        m_nSavedOwnerWord = *m_pOwnerWord;
}

CMiniMenu::~CMiniMenu()
{
    // The nested list goes first because it may have saved the same word later. If this list saved
    // 1 and the nested one 2, the word becomes 2 and then ends at 1.
    delete m_pSubMenu;
    m_pSubMenu = nullptr;
    if (m_pOwnerWord)
        *m_pOwnerWord = m_nSavedOwnerWord;
}

void CMiniMenu::GoBack()
{
    delete m_pSubMenu;
    m_pSubMenu = nullptr;
}

int CMiniMenu::GetMenuItemCount() const
{
    // The count and StrIds both come from the innermost open list, so they describe the same
    // items.
    return m_pSubMenu ? m_pSubMenu->GetMenuItemCount() : (int)m_vStrIds.size();
}

std::vector<int> CMiniMenu::StrIds() const { return m_pSubMenu ? m_pSubMenu->StrIds() : m_vStrIds; }

void CMiniMenu::DoGoNext(int item)
{
    // While a nested list is open the item number belongs to it, so this list's own GoNext does
    // not run.
    if (m_pSubMenu)
        m_pSubMenu->GoNext(item);
    else
        GoNext(item);
}

void CMiniMenu::SetSubMenu(CMiniMenu* sub)
{
    // Setting the same list again must stop here, or the delete below would destroy the object
    // that is then kept. Passing null closes the nested list.
    if (sub == m_pSubMenu)
        return;
    delete m_pSubMenu;
    m_pSubMenu = sub;
}
