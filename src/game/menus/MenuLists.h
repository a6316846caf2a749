// Intermediate screen classes: a vertical list with a six-row scroll window
// (CMainMenu), a list shown four items a page with a confirmation flash
// (CPagedMenu), items in two columns with the same flash (CTwoColumnsMenu),
// and the small nested list a career hub shows in a panel (CMiniMenu).
#pragma once

#include <vector>

#include "src/game/menus/Menu.h"

class CImage;
class CComposeMainMenu;

class CMainMenu : public CMenu {
public:
    explicit CMainMenu(CMenuFactory* factory);

    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void UpdateCommandBar() override {}
    void UpdateMenuCursor();

    int Load() override { return 1; }
    void OnEnter() override { CMenu::OnEnter(); }
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override {}
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics*) override {}
    void CheckCheatCode() {}
    int* GetCheatRect() { return nullptr; }

    int m_nItemText[17];
    int m_nScrollTop;
    CFont* m_pItemFont;
    int m_nSpareWord0, m_nSpareWord1;
    uint8_t m_ucSpare;
};

class CPagedMenu : public CMenu {
public:
    explicit CPagedMenu(CMenuFactory* factory);
    ~CPagedMenu() override;

    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics*) override {}
    virtual void DrawItems(CGraphics* g, int* textIds, int x, int y);
    virtual void DrawItem(CGraphics* g, int* textId, int k, bool highlighted, int x, int y);

    // Pages of four items; 0 when there are no items.
    int PageCount() const { return m_nItemCount > 0 ? (m_nItemCount + 3) / 4 : 0; }
    bool IsItemHighlighted(int k) const;

    int m_nPage;
    bool m_bConfirming;
    CImage* m_pItemImage;
};

class CTwoColumnsMenu : public CMenu {
public:
    explicit CTwoColumnsMenu(CMenuFactory* factory);

    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics*) override {}
    virtual void DrawItems(CGraphics* g, int* textIds, int y);
    virtual void DrawItem(CGraphics* g, int* textId, int row, int column, bool highlighted, int y);

    int PageCount() const { return m_nItemCount > 0 ? (m_nItemCount + 3) / 4 : 0; }
    bool IsItemHighlighted(int k) const;
    // Item background and label positions of one item (x of the background,
    // label centre x, item y).
    static void ItemPlace(int row, int column, int y, int language, int& bgX, int& labelX, int& itemY);

    int m_nPage;
    bool m_bConfirming;
};

class CMiniMenu {
public:
    // `ownerWord` is the hub's display word, restored when this list goes.
    CMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory, int* ownerWord = nullptr);
    virtual ~CMiniMenu();

    virtual void GoNext(int item) = 0;
    virtual void GoBack();

    int GetMenuItemCount() const;
    std::vector<int> StrIds() const;
    bool InSubMenu() const { return m_pSubMenu != nullptr; }
    void DoGoNext(int item);
    // Opens a nested list (owned from now on); replaces an earlier one.
    void SetSubMenu(CMiniMenu* sub);

    CComposeMainMenu* m_pOwner;
    CMenuFactory* m_pMenuFactory;
    std::vector<int> m_vStrIds;
    CMiniMenu* m_pSubMenu;
    int m_nSavedOwnerWord;
    int* m_pOwnerWord;
};
