// The online lobby's room (screen 56): an empty room of eight places.
#pragma once

#include "src/game/menus/Menu.h"

class CMPRoomMenu : public CMenu {
public:
    enum { kScreenId = 56, kTitleText = 1522, kItemCount = 8 };

    explicit CMPRoomMenu(CMenuFactory* factory) : CMenu(factory) {}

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
