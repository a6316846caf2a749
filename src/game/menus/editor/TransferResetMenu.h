// The editor's reset question (screen 78): undo every edit of the team and
// player database (transfers, line-ups, formations, strategies and names),
// or keep them. Both answers return to the editor's main list.
#pragma once

#include "src/game/menus/Menu.h"

class CTransferResetMenu : public CMenu {
public:
    enum { kItemReset = 0, kItemKeep = 1, kItemCount = 2 };
    enum { kEditorMenu = 111 };

    explicit CTransferResetMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
