// The combined team and player list of the editor (screen 69): transfers,
// line-up, formation and strategy, renaming a player, a team or its
// abbreviation, and resetting the edited database.
#pragma once

#include "src/game/menus/MenuLists.h"

class CTransferEditorMenu : public CMainMenu {
public:
    enum { kItemCount = 7, kRowY = 35, kRowStep = 40 };
    static const int transferEditorMenuItem[kItemCount];

    explicit CTransferEditorMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    // The framework draws no background for these older-style lists.
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
