// The notice shown when an entered name breaks the rules (screen 79); it
// explains the rule of the name being entered and leads back to the entry.
#pragma once

#include "src/game/menus/MenuLists.h"

class CTransferRenIllegalPopupMenu : public CMainMenu {
public:
    enum { kNameEntry = 75, kPlayerList = 70 };

    explicit CTransferRenIllegalPopupMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void OnItemMoveDown() override {}
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
