// Developer screen 20: one option, the player-speed adjustment.
#pragma once

#include "src/game/menus/Menu.h"

// The cursor has ten places but only kSpeedItem reacts. Press, left and right all call Toggle,
// since the option has just two states.
class CDebugMenu : public CMenu {
public:
    enum { kItemCount = 10, kSpeedItem = 3 };

    explicit CDebugMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { Toggle(); }
    void OnItemMoveLeft() override { Toggle(); }
    void OnItemMoveRight() override { Toggle(); }
    void GoBack() override {}
    void GoNext() override {}
    void DrawBG(CGraphics*) override {}
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;

    // Reads the flag as last toggled; OnEnter sets it back to false.
    bool GetPlayerSpeedFlag() const { return m_bPlayerSpeed; }

private:
    void Toggle();

    bool m_bPlayerSpeed;
};
