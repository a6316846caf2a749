// The online lobby's friend list (screen 68): its English column headings
// over an empty list.
#pragma once

#include "src/game/menus/Menu.h"

class CMPFriendListMenu : public CMenu {
public:
    enum { kScreenId = 68, kBackScreen = 58 };

    explicit CMPFriendListMenu(CMenuFactory* factory) : CMenu(factory) {}

    int Load() override { return 1; }
    void OnEnter() override { CMenu::OnEnter(); }
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override { GoBack(); }
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
