// Overwrite question (screen 14): asked before a fresh start replaces the
// saved game of the current competition type.
#pragma once

#include "src/game/menus/Menu.h"

class CLoadConfirmMenu : public CMenu {
public:
    explicit CLoadConfirmMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void Update() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
