// The older two-item quit question (screen 34).
#pragma once

#include "src/game/menus/Menu.h"

// A press goes straight to GoNext. GoBack is empty, so a back action is not taken as either
// answer.
class CExitMenu : public CMenu {
public:
    explicit CExitMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void Update() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
