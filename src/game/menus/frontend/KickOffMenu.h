// Play menu (screen 130): a match, the game modes and the editor.
#pragma once

#include "src/game/menus/MenuLists.h"

class CKickOffMenu : public CPagedMenu {
public:
    enum { kItemCount = 3 };
    static const int kItemText[kItemCount];

    explicit CKickOffMenu(CMenuFactory* factory);

    int Load() override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemPressed() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

private:
    int m_nItemTextIds[kItemCount];
};
