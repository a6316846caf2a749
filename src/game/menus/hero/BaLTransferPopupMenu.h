// The question at the end of a player career season whether the hero asks
// for a transfer (screen 97): asking leads to the club picker, declining
// closes the season.
#pragma once

#include "src/game/menus/MenuLists.h"

class CBaLTransferPopupMenu : public CPagedMenu {
public:
    enum { kItemCount = 2, kTitle = 1622 };
    static const int kBaLTransferPopupMenuItem[kItemCount];

    explicit CBaLTransferPopupMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override;
    void GoNext() override;
    void GoBack() override {}
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
