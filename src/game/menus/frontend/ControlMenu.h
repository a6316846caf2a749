// The touch-controls explanation (screen 29): a picture of the virtual pad
// with its four parts named, then a scrolling list of the controls, each
// with its icon and description, in two sections. Dragging scrolls it;
// left alone it rises a pixel a frame.
#pragma once

#include "src/game/menus/Menu.h"

class ASprite;

class CControlMenu : public CMenu {
public:
    enum {
        kRows = 21,
        kHeading = 237,
        kScrollTop = 60,
        kScrollBottom = -1300,
        kRowStep = 60,
        kOptionsScreen = 23,
        kTitleText = 1403,
    };
    // Name text, font, anchor, icon frame, description text, icon dx, icon dy.
    static const int kControlRows[kRows][7];

    explicit CControlMenu(CMenuFactory* factory);
    ~CControlMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void UpdateTouchpad() override;
    void OnItemMoveUp() override {}
    void OnItemMoveDown() override {}
    void OnItemPageUp() override {}
    void OnItemPageDown() override {}
    void OnItemPressed() override {}
    void GoNext() override {}
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    // The next button in the landscape layout the page is drawn in.
    void DrawCommandBar(CGraphics* g) override;

    // One frame of the scroll: touch state in, scroll clamped.
    void StepScroll(bool pressed, int x, int y);
    int GetScroll() const { return m_nScroll; }
    bool IsDragging() const { return m_bDragging; }

private:
    ASprite* m_pControlSprite;
    int m_nScroll;
    bool m_bDragging;
    int m_nLastX, m_nLastY;
};
