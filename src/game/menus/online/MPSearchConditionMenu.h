// The online lobby's match search (screen 61): two option rows of search conditions.
#pragma once

#include "src/game/menus/Menu.h"
#include "src/game/menus/online/MPLobbyCommon.h"

// Declares a screen that keeps one chosen option for each of two rows. The static tables describe
// the rows and m_nOption holds the choices, which other code can read through GetOption. A row
// outside 0 and 1 reads as 0, the same value as a first option.
class CMPSearchConditionMenu : public CMenu {
public:
    enum { kScreenId = 61, kTitleText = 1981, kRowCount = 2 };
    enum { kHeadText = 118 };

    explicit CMPSearchConditionMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    static const MPLobby::OptionRow kRows[kRowCount];
    static const int kRowTexts[];
    int GetOption(int row) const { return (row >= 0 && row < kRowCount) ? m_nOption[row] : 0; }

private:
    int m_nOption[kRowCount];
};
