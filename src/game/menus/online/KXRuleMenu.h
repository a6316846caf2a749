// The online league's rules (screen 43): the rules text scrolling upwards
// in a seamless loop, draggable; next goes on to the club choice, back to
// the game modes.
#pragma once

#include "src/game/menus/Menu.h"

class CKXRuleMenu : public CMenu {
public:
    enum { kStartScroll = 150, kLineHeight = 16, kTextId = 1417, kTitleText = 1838 };

    explicit CKXRuleMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int m_nScroll;
    int m_nLines;

private:
    int m_nLastTouchY;
};
