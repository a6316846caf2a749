// A yes/no question of the online league (screen 44): both answers go back
// to the league hub.
#pragma once

#include "src/game/menus/Menu.h"

class CSubmitConfirmMenu : public CMenu {
public:
    enum { kItems = 2, kQuestionText = 1426, kYesText = 206, kNoText = 207, kTitleText = 1500 };

    explicit CSubmitConfirmMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void Update() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
