// A small page for a player without trophies (screen 24): a picture, four
// lines of text and one button back to the game modes.
#pragma once

#include "src/game/menus/MenuLists.h"

class CTrophyNoneMenu : public CMainMenu {
public:
    enum { kGameModeScreen = 11, kTitleText = 2372, kButtonText = 238 };

    explicit CTrophyNoneMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void UpdateTouchpad() override;
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
