// Loading screen (screen 128), in two uses told apart by the screen the user
// came from. Loading mode, while a match loads: the music stops, a
// background animation plays and one random tip is shown, without buttons.
// Tips mode, from the title screen: ten illustrated pages of the controls
// (five per control scheme) with a page counter and a back button.
#pragma once

#include <memory>

#include "src/game/menus/Menu.h"

class CLoadingMenu : public CMenu {
public:
    enum {
        kPages = 10,
        kBackgroundFrames = 240,
        kFadeFrames = 120,
        kFirstTip = 1734,
        kLastDraw = 1894,
        kLastFirstBlockTip = 1779,
        kSecondBlockShift = 847,
        kKeptSound = 374,
        kTitleScreen = 0,
        kNewsReader = 110,
        kTitleText = 260,
        kNextLabel = 2,
        kLoadingMultiplayerState = 8,
        kWaitingText = 1510,
    };

    explicit CLoadingMenu(CMenuFactory* factory);
    ~CLoadingMenu() override;

    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveLeft() override {}
    void OnItemMoveRight() override {}
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DrawTipMap(CGraphics* g);
    void DrawRichLine(CGraphics* g, int x1, int y1, int x2, int y2);

    // The tip text of a draw r from 1734-1894: r itself up to 1779, else
    // r + 847 (texts 1734-1779 and 2627-2741).
    static int TipTextFor(int draw);
    // The tips mode is the back button's flag.
    bool IsTipsMode() const { return m_bShowBack; }

    // Headings and callout labels of the ten pages.
    struct TipPage {
        int left, right;
        int labels[8];
        int labelCount;
    };
    static const TipPage kTipPages[kPages];

    std::unique_ptr<ASprite> m_pLoading;
    int m_nBackgroundCounter;
    int m_nTipText;
    // Set by the match's loading while a two-phone match waits for the
    // other phone to confirm its loading.
    bool m_bWaitForPeers = false;
};
