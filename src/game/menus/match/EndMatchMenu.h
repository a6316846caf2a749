// The end-the-match question (screen 28): two items, end the match or go
// on. No screen opens it today; it acts consistently if one does.
#pragma once

#include "src/game/menus/Menu.h"

class CEndMatchMenu : public CMenu {
public:
    enum { kTitleText = 153, kQuestionText = 259, kItemCount = 2 };
    static const int kEndMatchMenuText[4];
    // Panel x, panel y, item x and first item y by orientation 0-3.
    static const int kPanel[4][4];

    explicit CEndMatchMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void Update() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override { CMenu::DrawTitle(g, kTitleText); }
    void DrawItems(CGraphics* g) override;

    int GetItemOffset() const { return m_nOffset; }

private:
    int m_nOffset = 0;
};
