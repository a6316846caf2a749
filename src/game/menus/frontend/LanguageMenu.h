// The language choice (screen 41, language game state): six languages in two
// columns, each with the flag of a representative team; the choice is kept in
// the save file and the game goes on to the splash.
#pragma once

#include "src/game/menus/Menu.h"

class CLanguageMenu : public CMenu {
public:
    enum { kItems = 6, kRowStep = 75, kRowW = 360, kRowH = 60, kOnVolume = 66 };
    static const int kNameText[kItems];
    static const int kFlagTeam[kItems];

    explicit CLanguageMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override {}
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;

    // Top-left corner of item i's row.
    void RowPlace(int item, int& x, int& y) const;
};
