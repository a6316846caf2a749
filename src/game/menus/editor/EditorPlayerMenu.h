// The editor's player list (screen 113): one item that opens the team picker
// to rename a player.
#pragma once

#include "src/game/menus/MenuLists.h"

class CEditorPlayerMenu : public CMainMenu {
public:
    enum { kItemCount = 1 };
    static const int editorPlayerMenuItem[kItemCount];

    explicit CEditorPlayerMenu(CMenuFactory* factory);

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

    int GetEntryFrame() const { return m_nEntryFrame; }

private:
    int m_nEntryFrame;
};
