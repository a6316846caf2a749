// Screen 39 of the online league: an empty screen nothing enters.
#pragma once

#include "src/game/menus/Menu.h"

// Every hook it overrides has an empty body, so entering, updating, touching or painting it does
// nothing and neither back nor next leads to another screen. Load returns 1 at once.
class CKXLeagueStateMenu : public CMenu {
public:
    explicit CKXLeagueStateMenu(CMenuFactory* factory) : CMenu(factory) {}

    int Load() override { return 1; }
    void Update() override {}
    void UpdateTouchpad() override {}
    void Paint(CGraphics*) override {}
    void OnEnter() override {}
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override {}
    void DrawBG(CGraphics*) override {}
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics*) override {}
};
