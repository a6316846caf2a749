// The online lobby's quick match (screen 63): its title only.
#pragma once

#include "src/game/menus/Menu.h"

// Declares a screen with no items, whose handlers for press, next and back have empty bodies, so
// none of them leaves it; Load has nothing to do and returns 1.
class CMPQuickModeMenu : public CMenu {
public:
    enum { kScreenId = 63, kTitleText = 1983, kItemCount = 0 };

    explicit CMPQuickModeMenu(CMenuFactory* factory) : CMenu(factory) {}

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override {}
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
