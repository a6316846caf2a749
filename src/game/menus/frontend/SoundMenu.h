// The sound question (screen 40, sound game state): sound on or off, then
// the splash.
#pragma once

#include "src/game/menus/Menu.h"

class CSoundMenu : public CMenu {
public:
    enum { kItemOn = 0, kItemOff = 1, kOnVolume = 66, kQuestionText = 1369, kTitleText = 1388, kNoteText = 1503 };

    explicit CSoundMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override {}
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
