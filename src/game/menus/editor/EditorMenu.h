// The editor's main list (screen 111): edit a team, rename a player, update
// the database, reset the edited database.
#pragma once

#include "src/game/menus/MenuLists.h"

class CEditorMenu : public CPagedMenu {
public:
    enum { kItemCount = 4 };
    static const int editorMenuItem[kItemCount];

    explicit CEditorMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

private:
    int m_nItemTextIds[kItemCount];
};
