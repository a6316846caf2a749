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
        // Loading mode draws the control map this much lower, under the title.
        kMapDrop = 65,
        // The progress bar right of the title bar, and the tip under the map.
        kBarX = 638,
        kBarY = 12,
        kBarWidth = 198,
        kBarHeight = 20,
        kTipX = 427,
        kTipY = 450,
        kTipWidth = 800,
        // The tips pages' arrows either side of the page counter (their
        // points), how far around them a tap counts, and the sideways drag
        // that turns a page.
        kArrowLeftX = 734,
        kArrowRightX = 834,
        kArrowY = 75,
        kArrowReach = 22,
        kSwipeDistance = 60,
    };

    explicit CLoadingMenu(CMenuFactory* factory);
    ~CLoadingMenu() override;

    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    // The tips pages: left a page back, right a page on.
    void OnItemMoveLeft() override { TurnPage(-1); }
    void OnItemMoveRight() override { TurnPage(1); }
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DrawTipMap(CGraphics* g);
    // Turns the tips pages by `step`, round from the last to the first and
    // back (tips mode only).
    void TurnPage(int step);
    void DrawRichLine(CGraphics* g, int x1, int y1, int x2, int y2);

    // The tip text of a draw r from 1734-1894: r itself up to 1779, else
    // r + 847 (texts 1734-1779 and 2627-2741).
    static int TipTextFor(int draw);
    // The tips mode is the back button's flag.
    bool IsTipsMode() const { return m_bShowBack; }
    // The control map a loading screen shows for the touch screen's control
    // scheme and a draw 0-4: the first scheme's pages 0-4 for scheme 1, the
    // second scheme's pages 5-9 otherwise.
    static int MapPageFor(int scheme, int draw);
    // The page of the control map drawn now: the tips page, or the map
    // drawn for this load.
    int MapPage() const;
    // How far the match's load has come, as the match state reports it
    // while it loads: value out of full (full 0: nothing known, no bar).
    void SetLoadingProgress(int value, int full);
    // The filled width of the progress bar's inside for the reported value.
    int ProgressFillWidth() const;
    void DrawProgress(CGraphics* g);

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
    int m_nMapPage = 0;
    int m_nProgress = 0;
    int m_nProgressFull = 0;
    // Set by the match's loading while a two-phone match waits for the
    // other phone to confirm its loading.
    bool m_bWaitForPeers = false;
    // Where the finger went down on a tips page.
    int m_nPressX = 0, m_nPressY = 0;
};
