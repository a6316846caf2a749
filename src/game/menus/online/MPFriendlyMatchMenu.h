// The online lobby's friendly match (screen 64): its title over two empty items.
#pragma once

#include "src/game/menus/Menu.h"

class CMPFriendlyMatchMenu : public CMenu {
public:
    enum { kScreenId = 64, kTitleText = 1983, kItemCount = 2 };

    explicit CMPFriendlyMatchMenu(CMenuFactory* factory) : CMenu(factory) {}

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
