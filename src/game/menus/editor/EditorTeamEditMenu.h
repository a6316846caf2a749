// A four-item team list of the editor (screen 114): line-up, formation and
// strategy, the team's name and its abbreviation.
#pragma once

#include "src/game/menus/MenuLists.h"

class CEditorTeamEditMenu : public CMainMenu {
public:
    enum { kItemCount = 4 };
    static const int editorTeamEditMenuItem[kItemCount];

    explicit CEditorTeamEditMenu(CMenuFactory* factory);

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
