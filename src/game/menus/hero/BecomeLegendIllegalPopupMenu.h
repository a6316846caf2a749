// The notice that a hero's name breaks the rules (screen 90); its button
// leads back to the name entry.
#pragma once

#include "src/game/menus/MenuLists.h"

class CBecomeLegendIllegalPopupMenu : public CMainMenu {
public:
    enum { kNameEntry = 89 };

    explicit CBecomeLegendIllegalPopupMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override { GoNext(); }
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
