// The online lobby's room list (screen 55): its two column headings over an empty list of ten rooms.
#pragma once

#include "src/game/menus/Menu.h"

class CMPRoomListMenu : public CMenu {
public:
    enum { kScreenId = 55, kTitleText = 2029, kItemCount = 10 };

    explicit CMPRoomListMenu(CMenuFactory* factory) : CMenu(factory) {}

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
