// The online lobby's registration form (screen 66): the frames and labels
// of its six fields in English; back returns to the title.
#pragma once

#include "src/game/menus/Menu.h"

class CMPRegisterMenu : public CMenu {
public:
    enum { kScreenId = 66, kBackScreen = 0 };

    explicit CMPRegisterMenu(CMenuFactory* factory) : CMenu(factory) {}

    int Load() override { return 1; }
    void OnEnter() override { CMenu::OnEnter(); }
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override {}
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    static const char* const kLabels[6];
};
