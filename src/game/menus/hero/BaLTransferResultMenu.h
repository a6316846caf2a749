// The answer to the hero's transfer request (screen 98); its button closes
// the season.
#pragma once

#include "src/game/menus/MenuLists.h"

class CBaLTransferResultMenu : public CMainMenu {
public:
    enum { kTitle = 1622, kHeader = 1580, kDone = 1609, kRefused = 1610, kOk = 238 };

    explicit CBaLTransferResultMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override {}
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    bool m_bTransferDone;
};
