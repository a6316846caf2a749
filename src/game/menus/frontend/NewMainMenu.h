// Title menu (screen 0): two pages of four items (play, multiplayer,
// options, more games; about, two web pages, tips), the community button,
// the page arrows and the exit button, over an animated title band.
#pragma once

#include <memory>

#include "src/game/menus/MenuLists.h"

class CGLImage;

// Title-screen flags shared with the web-page state and the shell.
extern bool m_isPressedIGP;   // the more-games page was opened
extern bool g_isLoadingURL;   // a web page is loading: the title ignores presses

class CNewMainMenu : public CPagedMenu {
public:
    enum {
        kItemCount = 8,
        kItemCommunity = 9,
        kItemNextPage = 10,
        kItemPrevPage = 11,
        kItemExit = 12,
        // Touch rectangles of the title's extra buttons.
        kRectPageArrow = 4,
        kRectCommunity = 5,
        kRectExit = 7,
    };
    static const int kItemText[kItemCount];

    explicit CNewMainMenu(CMenuFactory* factory);
    ~CNewMainMenu() override;

    int Load() override { return 1; }
    void Update() override;
    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    bool IsLeaving() const { return m_bConfirming; }

private:
    int m_nItemTextIds[kItemCount];
    std::unique_ptr<CGLImage> m_pTwitterImage;
    bool m_bTouchSelecting;  // the framework's touch handling is choosing an item
};
