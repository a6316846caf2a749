// A three-item entry of the transfer editor (screen 76) that sets the
// editor mode; the third item opens the empty-team squad screen. No screen
// opens it.
#pragma once

#include "src/game/menus/MenuLists.h"

extern const int transferTransMenuItem[3];

class CTransferTransMenu : public CMainMenu {
public:
    enum { kItemCount = 3, kEmptyTeamScreen = 77, kTransferEditor = 69 };
    // The editor mode each item sets.
    static const int kItemMode[kItemCount];

    explicit CTransferTransMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
